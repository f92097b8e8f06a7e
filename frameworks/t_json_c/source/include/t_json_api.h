/* Export and linkage of the libjot C interface. */
#ifndef T_JSON_API_H
#define T_JSON_API_H

#define TJSON_API __attribute__((visibility("default")))

#ifdef __cplusplus
#define TJSON_BEGIN_DECLS extern "C" {
#define TJSON_END_DECLS }
#else
#define TJSON_BEGIN_DECLS
#define TJSON_END_DECLS
#endif

/* Containers nest at most this deep: deeper text is refused by the reader, deeper trees by the
 * writer and by TJsonValue_clone. */
#define TJSON_DEPTH_MAX 512

#endif

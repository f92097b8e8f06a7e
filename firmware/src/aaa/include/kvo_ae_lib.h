/* The built-in AE library: the adapter between the AE library interface and the 3A layer. */
#ifndef KVO_AE_LIB_H
#define KVO_AE_LIB_H

#include "aei.h"
#include "kvo3a.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KvoAeLibContext_s {
  Kvo3AInstance_t *hInstance;
  Kvo3AEventData_t event; /* passed to the algorithm on every run; kept between runs */
  uint8_t expTableNum;
} KvoAeLibContext_t;

/* 13 for an index above 96 or a NULL out handle, 5 without memory, 1 when the 3A layer gives
 * no instance. */
RESULT KvoAeLibCreate(void **handle, uint8_t index);
/* 13 for a handle without an instance. */
RESULT KvoAeLibRelease(void *handle, uint8_t index);
/* One run of the algorithm on the input block's frame: 13 without an instance, 1 for any
 * failing step. */
RESULT KvoAeLibExcute(void *handle, const AeiInput_t *input, AeiOutput_t *output);
RESULT KvoAeLibMetaDataExcute(void *handle, const AeiMetaDataInput_t *input, AeiMetaDataOutput_t *output);

#ifdef __cplusplus
}
#endif

#endif

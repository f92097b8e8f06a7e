/* The built-in AWB library: the adapter between the AWB library interface and the 3A layer. */
#ifndef KVO_AWB_LIB_H
#define KVO_AWB_LIB_H

#include "awb.h"
#include "awbi.h"
#include "kvo3a.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct KvoAwbLibContext_s {
  Kvo3AInstance_t *hInstance;
  Kvo3AEventData_t event; /* passed to the algorithm on every run; kept between runs */
  KvoAwbConfig_t config;  /* rebuilt on every run; what a run does not rebuild stays */
} KvoAwbLibContext_t;

/* 13 for an index above 96 or a NULL out handle, 5 without memory, 1 when the 3A layer gives
 * no instance. */
RESULT KvoAwbLibCreate(void **handle, uint8_t index);
/* 13 for a handle without an instance. */
RESULT KvoAwbLibRelease(void *handle, uint8_t index);
/* One run of the algorithm on the input block's frame: 13 without an instance, 1 for any
 * failing step. */
RESULT KvoAwbLibExcute(void *handle, const AwbiInput_t *input, AwbiOutput_t *output);
RESULT KvoAwbLibMetaDataExcute(void *handle, const AwbiMetaDataInput_t *input, AwbiMetaDataOutput_t *output);

#ifdef __cplusplus
}
#endif

#endif

/* The framework libraries' tracer for fuzz targets. */
#ifndef TALVERN_FUZZ_TRACER_H
#define TALVERN_FUZZ_TRACER_H

#include <stdio.h>

#include "t_common_tracer.h"

/* The libraries' traces still format every argument (a bad one is a finding), but go to
 * /dev/null: a refused input is the common case here. */
static inline void fuzz_quiet_tracer(void) {
  static TCommonTracerHandle_t handle = 0;
  if (handle != 0) return;
  FILE* pNull = fopen("/dev/null", "w");
  TCommonTracerOpenParam_t param = {TCommonTracerLevel_Debug, false, pNull, false, false};
  if (pNull != NULL && TCommonTracer_open(&param, &handle) == RET_SUCCESS) hTracer = handle;
}

#endif

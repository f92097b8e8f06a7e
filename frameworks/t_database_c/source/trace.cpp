/*
 * Prints a result code to the tracer's file, located at the caller's site.
 */
#include "trace.h"

#include <cstdio>

namespace tunebank {

void traceResult(const Site& site, int code, TCommonTracerLevel_t level) {
  // Unless this succeeds, the code goes unprinted and the caller is not told.
  if (TCommonTracer_prefixSet(hTracer, level, site.pFile, site.line, site.pFunction) == RET_SUCCESS) {
    fprintf(TCommonTracer_file(hTracer), "%s(%d)\n", TCommonError_text(code), code);
  }
}

}  // namespace tunebank

#include "bridge.h"

#include <cstdio>

#include "t_common_tracer.h"

namespace tunebankx {

void traceResult(const Site& site, int code) {
  if (TCommonTracer_prefixSet(hTracer, TCommonTracerLevel_Error, site.pFile, site.line, site.pFunction) ==
      RET_SUCCESS) {
    fprintf(TCommonTracer_file(hTracer), "%s(%d)\n", TCommonError_text(code), code);
  }
}

}  // namespace tunebankx

// Failure lines of the database through hTracer, naming the function a caller chooses: the
// generic walkers trace on behalf of the exported function that called them.
#ifndef TUNEBANK_TRACE_H
#define TUNEBANK_TRACE_H

#include "t_common_tracer.h"

namespace tunebank {

struct Site {
  const char* pFile;
  int line;
  const char* pFunction;
};

// "NAME(code)" at the level, with the site as its location.
void traceResult(const Site& site, int code, TCommonTracerLevel_t level = TCommonTracerLevel_Error);

}  // namespace tunebank

#define TB_SITE (::tunebank::Site{__FILE__, __LINE__, __func__})

#endif

// Number parsing that traces numbers out of range and gives 0 for them.
#include <cerrno>
#include <cstdlib>

#include "t_common_stdlib.h"
#include "t_common_tracer.h"

namespace {

template <class Number, class Convert>
Number parse(const char* pBegin, char** ppEnd, Convert convert) {
  if (pBegin == nullptr) {
    if (ppEnd != nullptr) {
      *ppEnd = nullptr;
    }
    return 0;
  }
  char* pEnd = nullptr;
  errno = 0;
  Number value = convert(pBegin, &pEnd);
  int error = errno;
  if (ppEnd != nullptr) {
    *ppEnd = pEnd;
  }
  if (error != 0) {
    char text[256] = {0};
    TCOMMON_TRACE(TCommonTracerLevel_Error, "convert string(%s): %s\n", pBegin,
                  TCommonTracer_errorMessage2(error, text, sizeof text));
    return 0;
  }
  return value;
}

}  // namespace

long TCommonStdlib_strtol(const char* pBegin, char** ppEnd, int32_t base) {
  return parse<long>(pBegin, ppEnd, [base](const char* p, char** pp) { return strtol(p, pp, base); });
}

float TCommonStdlib_strtof(const char* pBegin, char** ppEnd) {
  return parse<float>(pBegin, ppEnd, [](const char* p, char** pp) { return strtof(p, pp); });
}

double TCommonStdlib_strtod(const char* pBegin, char** ppEnd) {
  return parse<double>(pBegin, ppEnd, [](const char* p, char** pp) { return strtod(p, pp); });
}

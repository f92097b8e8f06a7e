// Number parsing that traces numbers out of range and gives 0 for them.
#include <cerrno>
#include <cstdlib>

#include "t_common_stdlib.h"
#include "t_common_tracer.h"

namespace {

struct Site {
  const char* pFunction;
  int line;
};

template <class Number, class Convert>
Number parse(const char* pBegin, char** ppEnd, Site site, Convert convert) {
  if (pBegin == nullptr) {
    if (ppEnd != nullptr) {
      *ppEnd = nullptr;
    }
    return 0;
  }
  char* pEnd = const_cast<char*>(pBegin);
  errno = 0;
  Number value = convert(pBegin, &pEnd);
  int error = errno;
  if (ppEnd != nullptr) {
    *ppEnd = pEnd;
  }
  if (error == 0) {
    return value;
  }
  if (TCommonTracer_prefixSet(hTracer, TCommonTracerLevel_Error, __FILE__, site.line, site.pFunction) == RET_SUCCESS) {
    char text[256] = {0};
    fprintf(TCommonTracer_file(hTracer), "convert string(%s): %s\n", pBegin,
            TCommonTracer_errorMessage2(error, text, sizeof text));
  }
  return 0;
}

}  // namespace

long TCommonStdlib_strtol(const char* pBegin, char** ppEnd, int32_t base) {
  return parse<long>(pBegin, ppEnd, {__func__, __LINE__}, [base](const char* p, char** pp) {
    // The end position the C library gives for a base it refuses is unspecified.
    if (base < 0 || base == 1 || base > 36) {
      errno = EINVAL;
      return 0L;
    }
    return strtol(p, pp, base);
  });
}

float TCommonStdlib_strtof(const char* pBegin, char** ppEnd) {
  return parse<float>(pBegin, ppEnd, {__func__, __LINE__}, [](const char* p, char** pp) { return strtof(p, pp); });
}

double TCommonStdlib_strtod(const char* pBegin, char** ppEnd) {
  return parse<double>(pBegin, ppEnd, {__func__, __LINE__}, [](const char* p, char** pp) { return strtod(p, pp); });
}

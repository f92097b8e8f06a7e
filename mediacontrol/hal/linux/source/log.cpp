// The log line of every media library: ESC, colour and level text, "[tag] ", the message, the
// reset sequence and the line break, as one printf so that lines of several threads do not mix.
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "media_hal_log.h"

namespace {

long isp_log_level() {
  const char *v = getenv("ISP_LOG_LEVEL");
  return v ? strtol(v, nullptr, 10) : long{ISP_LOG_LEVEL_INFO};
}

const char *levelText(MediaLogKind_e kind) {
  switch (kind) {
    case MEDIA_LOG_ERROR: return "[1;30;31mERROR  : ";
    case MEDIA_LOG_INFO: return "[1;30;32mINFO   : ";
    case MEDIA_LOG_DEBUG: return "[1;30;37mDEBUG  : ";
  }
  return "";
}

}  // namespace

extern "C" void media_log(MediaLogKind_e kind, const char *tag, const char *fmt, ...) {
  if (isp_log_level() < kind) return;
  char small[512];
  va_list ap;
  va_start(ap, fmt);
  const int n = vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  std::string big;
  const char *msg = small;
  if (static_cast<size_t>(n) >= sizeof small) {
    big.resize(static_cast<size_t>(n) + 1);
    va_start(ap, fmt);
    vsnprintf(big.data(), big.size(), fmt, ap);
    va_end(ap);
    msg = big.c_str();
  }
  printf("\033%s[%s] %s\033[0m%s", levelText(kind), tag, msg, "\n");
}

// Real-time clock, sleeps and timestamps.
#include <cstdio>
#include <ctime>

#include "t_common_time.h"

namespace {

constexpr int64_t kNsPerMs = 1000000;

}  // namespace

void TCommonTime_now(struct timespec* pNow) {
  if (pNow != nullptr) {
    clock_gettime(CLOCK_REALTIME, pNow);
  }
}

void TCommonTime_sleepMs(int64_t ms) {
  if (ms < 0) {
    return;
  }
  struct timespec duration {};
  duration.tv_sec = static_cast<time_t>(ms / 1000);
  duration.tv_nsec = static_cast<long>((ms % 1000) * kNsPerMs);
  nanosleep(&duration, nullptr);
}

void TCommonTime_sleepSinceMs(const struct timespec* pSince, int64_t ms) {
  if (pSince == nullptr) {
    return;
  }
  struct timespec now {};
  TCommonTime_now(&now);
  int64_t elapsed = TCommonTime_timespecToMs(&now) - TCommonTime_timespecToMs(pSince);
  if (ms >= elapsed) {
    TCommonTime_sleepMs(ms - elapsed);
  }
}

int64_t TCommonTime_timespecToMs(const struct timespec* pTs) {
  return static_cast<int64_t>(pTs->tv_sec) * 1000 + pTs->tv_nsec / kNsPerMs;
}

int64_t TCommonTime_timespecDiffNs(const struct timespec* pEnd, const struct timespec* pBegin) {
  return (static_cast<int64_t>(pEnd->tv_sec) * 1000000000 + pEnd->tv_nsec) -
         (static_cast<int64_t>(pBegin->tv_sec) * 1000000000 + pBegin->tv_nsec);
}

char* TCommonTime_timestampWithFormat(char* pBuffer, size_t size, TCommonTimeTimestampStyle_t style) {
  if (pBuffer == nullptr || size == 0) {
    return nullptr;
  }
  // One reading gives both the seconds and the microseconds, so a stamp taken at the turn of a
  // second cannot pair the old second with the new microseconds.
  struct timespec now {};
  struct tm local {};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0 || localtime_r(&now.tv_sec, &local) == nullptr) {
    return nullptr;
  }
  const char* pFormat = style == TCommonTimeTimestampStyle_HumanReadable ? "%Y-%m-%d %H:%M:%S" : "%Y%m%d_%H%M%S";
  size_t length = strftime(pBuffer, size, pFormat, &local);
  if (length == 0) {
    pBuffer[0] = '\0';
    return pBuffer;
  }
  if (length < size) {
    snprintf(pBuffer + length, size - length, ".%06ld", now.tv_nsec / 1000);
  }
  return pBuffer;
}

char* TCommonTime_timestamp(char* pBuffer, size_t size) {
  return TCommonTime_timestampWithFormat(pBuffer, size, TCommonTimeTimestampStyle_HumanReadable);
}

char* TCommonTime_timestamp2(char* pBuffer, size_t size) {
  return TCommonTime_timestampWithFormat(pBuffer, size, TCommonTimeTimestampStyle_Filename);
}

// Simulated time: host monotonic time scaled by the tick setting.
#include "soc_time.h"

#include <stdlib.h>
#include <time.h>

namespace {

constexpr uint32_t kNominalTickUs = 10000;  // one 10 ms tick in real time

uint32_t read_tick_us() {
  const char *text = getenv(SOC_TICK_US_ENV);
  if (!text || !*text) return kNominalTickUs;
  char *end = nullptr;
  unsigned long v = strtoul(text, &end, 10);
  // The whole text must be a number from 1 to 1000000; "500x" and "0" fall back to the nominal
  // tick.
  if (*end != '\0' || v == 0 || v > 1000000) return kNominalTickUs;
  return static_cast<uint32_t>(v);
}

uint64_t host_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

}  // namespace

extern "C" uint32_t soc_time_tick_us(void) {
  // Read once, so later changes to the environment have no effect.
  static const uint32_t tick_us = read_tick_us();
  return tick_us;
}

extern "C" uint64_t soc_time_ns(void) {
  // Must be taken before the second reading, or the difference could wrap below zero.
  static const uint64_t epoch = host_ns();
  const unsigned __int128 elapsed = host_ns() - epoch;
  // With a tick of 1000 us, 1 ms of host time becomes 10 ms simulated. The 128-bit product cannot
  // overflow.
  return static_cast<uint64_t>(elapsed * kNominalTickUs / soc_time_tick_us());
}

extern "C" uint64_t soc_time_counts(uint64_t hz) {
  return static_cast<uint64_t>(static_cast<unsigned __int128>(soc_time_ns()) * hz / 1000000000ull);
}

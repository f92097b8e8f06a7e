// Random records within ranges, byte comparisons and heap failure for the module family's tests.
#pragma once

#include <string.h>

#include <random>
#include <type_traits>

#include "cam_device_fixture.h"
#include "rtos_host.h"

namespace moduletest {

// The call in a task with the task's first heap allocation failing.
template <class F>
RESULT failingFirstAllocation(F f) {
  return camdevtest::inTask([&] {
    rtos_host_heap_fail(0, 1);
    const RESULT rc = f();
    rtos_host_heap_fail(0, 0);
    return rc;
  });
}

template <class T>
T pick(std::mt19937 &g, T lo, T hi) {
  if constexpr (std::is_floating_point_v<T>)
    return std::uniform_real_distribution<T>(lo, hi)(g);
  else
    return static_cast<T>(std::uniform_int_distribution<long>(lo, hi)(g));
}
template <class T, size_t N>
void fill(std::mt19937 &g, T (&a)[N], T lo, T hi) {
  for (T &v : a) v = pick(g, lo, hi);
}
// An auto table of n strictly increasing gains.
template <size_t N>
void gains(std::mt19937 &g, float (&a)[N], uint8_t n) {
  float v = 1.0f;
  for (size_t i = 0; i < N; i++) a[i] = i < n ? (v += pick(g, 0.5f, 4.0f)) : 0.0f;
}
template <class T>
bool sameBytes(const T &a, const T &b) {
  return memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace moduletest

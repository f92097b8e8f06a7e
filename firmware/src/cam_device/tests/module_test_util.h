// Random records within ranges, byte comparisons and heap failure for the module family's tests.
#pragma once

#include <string.h>

#include <random>
#include <type_traits>

#include "cam_device_fixture.h"
#include "module_random.h"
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

using camdevtest::fill;
using camdevtest::pick;
using camdevtest::sameBytes;

// An auto table of n strictly increasing gains.
template <size_t N>
void gains(std::mt19937 &g, float (&a)[N], uint8_t n) {
  float v = 1.0f;
  for (size_t i = 0; i < N; i++) a[i] = i < n ? (v += pick(g, 0.5f, 4.0f)) : 0.0f;
}

}  // namespace moduletest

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

// The call in a task with its k-th heap allocation failing, for k = 0, 1, ... until the call
// goes through: each failure answers 5 and `unchanged` then checks that nothing was applied.
// The number of allocations that failed the call.
template <class F, class C>
int failingEachAllocation(F f, C unchanged) {
  for (uint32_t k = 0; k < 64; k++) {
    const RESULT rc = camdevtest::inTask([&] {
      rtos_host_heap_fail(k, 1);
      const RESULT r = f();
      rtos_host_heap_fail(0, 0);
      return r;
    });
    if (rc == RET_SUCCESS) return static_cast<int>(k);
    EXPECT_EQ(rc, RET_OUT_OF_MEMORY) << "allocation " << k;
    unchanged();
  }
  ADD_FAILURE() << "the call failed at every allocation";
  return 64;
}

using camdevtest::clearPadding;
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

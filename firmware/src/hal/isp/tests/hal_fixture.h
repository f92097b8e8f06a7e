// The models of core 9 for the HAL tests, and helpers to run firmware calls as kernel tasks.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "rtos_host.h"
#include "soc/gic.h"

namespace haltest {

// Runs on the interrupt thread after everything queued there before.
inline void flush() {
  rtosRunAsIsr([] {});
}

// A guard against a hung chain, not a timing check.
template <class Pred>
bool eventually(Pred pred) {
  for (int i = 0; i < 200000 && !pred(); i++) std::this_thread::sleep_for(std::chrono::microseconds(50));
  return pred();
}

inline SocGicIrqView gicView(unsigned id) {
  SocGicIrqView v = {};
  soc_gic_irq_view(id, &v);
  return v;
}

// Runs f in a kernel task and returns its result.
template <class F>
auto inTask(F f) {
  decltype(f()) r{};
  rtosRunAsTask([&] { r = f(); });
  return r;
}

}  // namespace haltest

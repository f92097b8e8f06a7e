// Shared by the bus layer and the controller kinds.
#pragma once

#include <stdint.h>

#include "brn_sysreg.h"
#include "brn_timer.h"
#include "brn_wait_bound.h"
#include "hal_i2c.h"
#include "oslayer.h"
#include "trace.h"

USE_TRACER(HALI2C_INFO);
USE_TRACER(HALI2C_ERROR);

namespace hal_i2c {

// Bound of a wait for a controller or for the bus to free, in rounds of checking and
// yielding the processor: at about a microsecond a round, far beyond a transfer of the
// largest frame at 100 kHz.
constexpr uint32_t kWaitRounds = 200000;
// Rounds while the controller has an interrupt raised and not yet taken do not count: the
// transfer is not stuck, its handler has not run yet (on a busy host, for long). Such rounds
// are bounded by time on the generic count instead, in case the interrupt is never taken (by
// the rounds again while that count does not move: the timestamp counter not started).
constexpr uint64_t kRaisedWaitCounts = 10ull * BN_TIMESTAMP_CLOCK_HZ;

// Flags and counts that the controller's interrupt and the waiting thread share: single
// accesses the compiler must not cache or tear.
template <class T>
T load(volatile T &v) {
  return __atomic_load_n(&v, __ATOMIC_SEQ_CST);
}
template <class T, class U>
void store(volatile T &v, U value) {
  __atomic_store_n(&v, static_cast<T>(value), __ATOMIC_SEQ_CST);
}

// Counts the rounds of one wait; spent once the bound is reached. The bound is on a wait
// without progress: a transfer of many interrupts, each taken late on a busy host, may take
// longer as a whole, and each interrupt taken (the count given moving) starts it again.
class Deadline {
 public:
  bool passed(bool raised = false, uint32_t progress = 0) {
    if (progress != progress_) {
      progress_ = progress;
      start_ = brn::sysreg::CNTVCT::read();
      bound_.progress();
      return false;
    }
    if (raised) {
      raisedBefore_ = true;
      const uint64_t now = brn::sysreg::CNTVCT::read();
      if (now != start_) return now - start_ >= kRaisedWaitCounts;
      return bound_.spent();  // the count stands: the rounds alone
    }
    // The unraised rounds' time counts from the end of the raised ones.
    if (raisedBefore_) bound_.restart_time();
    raisedBefore_ = false;
    return bound_.spent();
  }

 private:
  brn::WaitBound bound_{kWaitRounds + 1};
  uint32_t progress_ = 0;
  bool raisedBefore_ = false;
  uint64_t start_ = brn::sysreg::CNTVCT::read();
};

}  // namespace hal_i2c

/* The bound of a polling wait without progress: a number of rounds (each a status read,
 * maybe a yield), or a time on the processor's generic count, whichever ends first. A round
 * takes about a microsecond on the core; on a host busy with other work each yield may give
 * the processor away for milliseconds, and the time keeps such a wait within seconds. The
 * time is far beyond the rounds on the core (20 s of the count; a host test's tick at ten
 * times the speed makes it 2 s). A count that does not move (the timestamp counter not
 * started) leaves the rounds alone. */
#ifndef BRN_WAIT_BOUND_H
#define BRN_WAIT_BOUND_H

#include <stdint.h>

#include "brn_sysreg.h"
#include "brn_timer.h"

#ifdef __cplusplus
namespace brn {

class WaitBound {
 public:
  static constexpr uint64_t kDefaultCounts = 20ull * BN_TIMESTAMP_CLOCK_HZ;

  explicit WaitBound(uint32_t rounds, uint64_t counts = kDefaultCounts) : limit_(rounds), counts_(counts) {}

  /* One more round without progress; true once the bound is reached. */
  bool spent() {
    if (++rounds_ >= limit_) return true;
    const uint64_t now = sysreg::CNTVCT::read();
    return now != start_ && now - start_ >= counts_;
  }
  /* Progress: the wait starts again. */
  void progress() {
    rounds_ = 0;
    start_ = sysreg::CNTVCT::read();
  }
  /* The time starts again, the rounds go on: after rounds that were bounded otherwise. */
  void restart_time() { start_ = sysreg::CNTVCT::read(); }

 private:
  uint32_t limit_;
  uint64_t counts_;
  uint32_t rounds_ = 0;
  uint64_t start_ = sysreg::CNTVCT::read();
};

}  // namespace brn
#endif

#endif

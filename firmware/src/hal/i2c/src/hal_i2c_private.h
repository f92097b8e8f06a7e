// Shared by the bus layer and the controller kinds.
#pragma once

#include <stdint.h>

#include "hal_i2c.h"
#include "oslayer.h"
#include "trace.h"

USE_TRACER(HALI2C_INFO);
USE_TRACER(HALI2C_ERROR);

namespace hal_i2c {

// Bound of a wait for a controller or for the bus to free, in kernel ticks: far beyond a
// transfer of the largest frame at 100 kHz.
constexpr uint64_t kWaitTicks = 50;

// Counts kernel ticks from its creation; spent once the bound has passed.
class Deadline {
 public:
  Deadline() : start_(osGetTick()) {}
  bool passed() const { return osGetTick() - start_ > kWaitTicks; }

 private:
  uint64_t start_;
};

}  // namespace hal_i2c

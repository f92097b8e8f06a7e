// Shared by the bus layer and the controller kinds.
#pragma once

#include <stdint.h>

#include "hal_i2c.h"
#include "oslayer.h"
#include "trace.h"

USE_TRACER(HALI2C_INFO);
USE_TRACER(HALI2C_ERROR);

namespace hal_i2c {

// Bound of a wait for a controller or for the bus to free, in rounds of checking and
// yielding the processor: far beyond a transfer of the largest frame at 100 kHz.
constexpr uint32_t kWaitRounds = 1000000;

// Counts the rounds of one wait; spent once the bound is reached.
class Deadline {
 public:
  bool passed() { return ++rounds_ > kWaitRounds; }

 private:
  uint32_t rounds_ = 0;
};

}  // namespace hal_i2c

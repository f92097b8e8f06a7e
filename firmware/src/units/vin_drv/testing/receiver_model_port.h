// Test support: the receiver HAL's port onto the SoC's receiver model, so the receivers the
// firmware opens, sets up and streams can be read at the model. A refusal of the model
// answers 1 (failure) at the HAL.
#pragma once

#include "hal_mipi.h"

namespace receiver_model {

const HalMipiPort_t *port();

// Sets the port on the HAL for a scope, with every receiver of the model cleared before
// and after.
class Attached {
 public:
  Attached();
  ~Attached();
  Attached(const Attached &) = delete;
  Attached &operator=(const Attached &) = delete;
};

}  // namespace receiver_model

// Every module of the firmware's tuning on one driver, driven by arbitrary bytes: tables,
// configurations, modes, gains and frames in any order and of any content. Used by the
// property test with seeded bytes; a fuzz target can feed it as it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lumic_drv_api.h"

namespace tuningframes {

// Runs the steps the bytes describe on modules created on `driver` (and released at the end).
// Returns "" when every call answered a code of the modules and every reported value was
// finite, else what went wrong. Calls must run in a kernel task.
// counts (optional) gets the number of calls per result code, 0..15.
std::string run(LumicDrvHandle_t driver, const uint8_t *data, size_t size, uint32_t *counts = nullptr);

// The modules run drives; a step's first byte picks module (byte >> 3) % moduleCount().
size_t moduleCount();

}  // namespace tuningframes

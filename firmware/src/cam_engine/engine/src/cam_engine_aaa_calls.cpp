// The auto-exposure and auto-white-balance calls' rows (the controller's calls are the lower
// layer; the controller handle is the one tested).
#include "cam_engine_calls.h"

namespace cam_engine::calls {
Entries aaaEntries() { return {nullptr, 0}; }
}  // namespace cam_engine::calls

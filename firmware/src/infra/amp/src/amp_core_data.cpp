#include "amp_core_data.h"

// Nothing points into the shared area yet: its status words and lock records come with the
// inter-core locks and are bound here.
extern "C" void amp_core_data_init(void) {}

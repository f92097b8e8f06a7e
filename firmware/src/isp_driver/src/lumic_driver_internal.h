// The binder records the driver builds at creation, and a failure injector for the
// initialisation chain, for the driver and its tests.
#pragma once

#include "binder_hal_api.h"
#include "lumic_drv_api.h"

namespace lumic_drv {

// The multi-camera record from the context's work-mode words: 1 or 2 for a bad option or
// selection, 2 for a bad priority.
RESULT SetWorkMode(LumicDrvHandle_t h, BinderWorkModeConfig_t *mcm);
// The tile record: 0xffff for a bad tile process or (in tile mode) joint mode.
RESULT SetTileConfiguration(LumicDrvHandle_t h, KvoMmbHandle_t *mmb, uint32_t tileProcess, uint32_t jointMode,
                            const uint8_t pices[2], BinderTileConfig_t *tile);

// Test tool: the chain's step `step` (1..27) answers `result` instead of running, once.
void injectChainFailure(uint8_t step, RESULT result);

}  // namespace lumic_drv

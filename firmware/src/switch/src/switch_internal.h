// What the switch's files share: the device look-up and the run-list preparation.
#pragma once

#include "isp_switch_api.h"

namespace switch_internal {

// pendingMis while no frame of the device is outstanding.
constexpr uint32_t kNoFrame = 0xff;
// Steps of the bounded wait for a configuration-ready mark.
constexpr uint32_t kCfgWaitStepMs = 10;

SwitchDevInfo_t *devOf(SwitchContext_t *ctx, void *hDev);
// Builds the device's run list and merges the common registers (SwitchCmdBufferUpdate).
RESULT prepare(SwitchContext_t *ctx, SwitchDevInfo_t *dev);
// Option 0: the fetch of device id's list has ended.
void fetchEnded(SwitchContext_t *ctx, uint32_t id);
// Option 0: a list is about to be started; its frame completes only after its fetch.
void fetchStarting(SwitchContext_t *ctx);

}  // namespace switch_internal

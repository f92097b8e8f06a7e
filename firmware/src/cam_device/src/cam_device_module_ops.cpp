// The bound per-block operation tables of the bring-up. The module interface defines each
// block's Reset, Enable and Disable here; until it does a slot is empty.
#include <atomic>

#include "cam_device_module_ops.h"

extern "C" {

const CamDeviceModuleOps_t gCamDeviceModuleOps[ISP_BLOCK_COUNT] = {};

}

namespace {
std::atomic<const CamDeviceModuleOps_t *> gBound{nullptr};
}

extern "C" {

const CamDeviceModuleOps_t *CamDeviceGetModuleOps(void) {
  const CamDeviceModuleOps_t *ops = gBound.load(std::memory_order_acquire);
  return ops ? ops : gCamDeviceModuleOps;
}

void CamDeviceSetModuleOps(const CamDeviceModuleOps_t *pOps) { gBound.store(pOps, std::memory_order_release); }

}  // extern "C"

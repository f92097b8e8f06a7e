// The bound per-block operation tables of the bring-up; the module interface's own table is
// defined beside its calls (cam_device_modules.cpp).
#include <atomic>

#include "cam_device_module_ops.h"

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

// The bus-monitor step of path streaming: the system-control set-up reads its own small
// record of a device (the ISP and the work mode), built here from the device's values.
#include "control_atm.h"
#include "hal_atm_slcr.h"

namespace control {

int busMonitor(uint32_t ispHwId, uint32_t workMode, uint32_t highAddr, uint32_t is64Bit, bool start) {
  CamDeviceCtx_t d = {static_cast<uint8_t>(ispHwId), workMode};
  return configure_atm_slcr_reg(&d, highAddr, is64Bit, start ? ATM_SLCR_START : ATM_SLCR_STOP);
}

}  // namespace control

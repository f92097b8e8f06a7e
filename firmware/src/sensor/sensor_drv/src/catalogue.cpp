// The firmware's driver catalogue. Drivers add their rows here as they land; the others'
// names stay unselectable until then.
#include "sensor_drv_catalogue.h"

#include "imx623.h"
#include "imx728.h"
#include "ox03f10.h"
#include "ox05b1s.h"
#include "ox08b40.h"
#include "sensor_emu.h"
#include "virtual_sensor.h"

namespace {
const SensorDrvEntry_t kRows[] = {
    {"ox03f10", "ox03f10", &Ox03f10_IsiCamDrvConfig, Ox03f10_IsiGetSensorIss, pox03f10_mode_info, OX03F10_MODES, 0},
    {"ox08b40", "ox08b40", &Ox08b40_IsiCamDrvConfig, Ox08b40_IsiGetSensorIss, pox08b40_mode_info, OX08B40_MODES, 2},
    {"ox05b1s", "ox05b1s", &Ox05b1s_IsiCamDrvConfig, Ox05b1s_IsiGetSensorIss, pox05b1s_mode_info, OX05B1S_MODES, 1},
    {"imx728", "imx728", &IMX728_IsiCamDrvConfig, IMX728_IsiGetSensorIss, pimx728_mode_info, IMX728_MODES, 3},
    {"imx623", "imx623", &IMX623_IsiCamDrvConfig, IMX623_IsiGetSensorIss, pimx623_mode_info, IMX623_MODES, 4},
    {"semu", "semu", &Semu_IsiCamDrvConfig, Semu_IsiGetSensorIss, psemu_mode_info, SEMU_MODES, SENSOR_DRV_NOT_LISTED},
    {nullptr, nullptr, &virtualSensor_IsiCamDrvConfig, virtualSensor_IsiGetSensorIss, nullptr, 0, SENSOR_DRV_NOT_LISTED},
};
}  // namespace

extern "C" {
const SensorDrvEntry_t *const SensorDrvCatalogue = kRows;
const uint32_t SensorDrvCatalogueSize = sizeof kRows / sizeof kRows[0];
}

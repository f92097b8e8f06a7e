/*
 * Copies green-equilibration settings between the tuning records and the camera device. The getter
 * fills the manual threshold from one record and the automatic part from the other; the setter
 * writes the manual threshold.
 */
#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseGreenEquilibration_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                    CamDeviceGeConfig_t* pConfig2) {
  return manualAndAuto<TDatabaseGreenEquilibration_t, TDatabaseAutoGreenEquilibration_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabaseGreenEquilibration_t& record) {
        assign(*pEnable, record.enable);
        maps::greenEquilibration(ToDevice{}, record, pConfig2->manualCfg);
      },
      [&](TDatabaseAutoGreenEquilibration_t& record) {
        autoTable(record, pHdr, pConfig2->mode, pConfig2->autoCfg, TBX_MAP(greenEquilibrationTable));
      },
      pEnable, pHdr, pConfig2);
}

int TDatabaseGreenEquilibration_set(TDatabaseHandle_t handle, CamDeviceGeManualConfig_t* pConfig3) {
  // The map holds the threshold alone, so enable keeps its value.
  return configInto<TDatabaseGreenEquilibration_t>(TCOMMON_TRACER_SITE, handle, TBX_MAP(greenEquilibration), pConfig3);
}

/*
 * Copies gamma settings between the tuning records and the camera device. The getter fills
 * manualCfg from the manual record and autoCfg from the automatic one; the setter writes the
 * manual record.
 */
#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseGammaCorrection_2_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                   CamDeviceGcConfig_t* pConfig2) {
  return manualAndAuto<TDatabaseGammaCorrection_2_t, TDatabaseAutoGammaCorrection_2_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabaseGammaCorrection_2_t& record) {
        assign(*pEnable, record.enable);
        maps::gamma(ToDevice{}, record, pConfig2->manualCfg);
      },
      [&](TDatabaseAutoGammaCorrection_2_t& record) {
        // This block's device structure calls the field mode, not configMode.
        autoTable(record, pHdr, pConfig2->mode, pConfig2->autoCfg, TBX_MAP(gammaTable));
      },
      pEnable, pHdr, pConfig2);
}

int TDatabaseGammaCorrection_2_set(TDatabaseHandle_t handle, CamDeviceGcManualConfig_t* pConfig3) {
  return withRecord<TDatabaseGammaCorrection_2_t>(
      TCOMMON_TRACER_SITE, handle, [&](auto& record) { maps::gamma(ToRecord{}, record, *pConfig3); }, pConfig3);
}

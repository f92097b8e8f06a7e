/*
 * Copies defect-pixel settings between the tuning records and the camera device. The getter fills
 * manualCfg from the manual record and the mode and preset from the automatic one. The setter
 * walks the same manual map backwards.
 */
#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseDefectPixelClusterCorrection_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                              CamDeviceDpccConfig_t* pConfig2) {
  return manualAndAuto<TDatabaseDefectPixelClusterCorrection_t, TDatabaseAutoDefectPixelClusterCorrection_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabaseDefectPixelClusterCorrection_t& record) {
        assign(*pEnable, record.enable);
        maps::defectPixel(ToDevice{}, record, pConfig2->manualCfg);
      },
      // No tables: only the mode and the preset; tableIdx stays as it is.
      [&](TDatabaseAutoDefectPixelClusterCorrection_t& record) {
        // A non-zero enable in the automatic record selects automatic mode, zero selects manual
        // mode.
        pConfig2->configMode = record.enable ? CAMDEV_CFG_MODE_AUTO : CAMDEV_CFG_MODE_MANUAL;
        pConfig2->autoCfg.autoModeSelect = record.autoModeSelect;
      },
      pEnable, pHdr, pConfig2);
}

int TDatabaseDefectPixelClusterCorrection_set(TDatabaseHandle_t handle, CamDeviceDpccManualConfig_t* pConfig3) {
  // The map has no enable row, so the record's enable survives a set.
  return withRecord<TDatabaseDefectPixelClusterCorrection_t>(
      TCOMMON_TRACER_SITE, handle, [&](auto& record) { maps::defectPixel(ToRecord{}, record, *pConfig3); }, pConfig3);
}

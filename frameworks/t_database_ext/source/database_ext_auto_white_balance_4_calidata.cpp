#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

int TDatabaseAutoWhiteBalance_4_CaliData_get(TDatabaseHandle_t handle, CamDeviceAwbCalibData_t* pConfig2) {
  return withRecord<TDatabaseAutoWhiteBalance_4_CalibData_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](auto& record) {
        // What the bridge hands out is always a manual calibration.
        pConfig2->useManualCalib = BOOL_TRUE;
        maps::awbCalibData(ToDevice{}, record, *pConfig2);
      },
      pConfig2);
}

int TDatabaseAutoWhiteBalance_4_CaliData_set(TDatabaseHandle_t handle, CamDeviceAwbCalibData_t* pConfig2) {
  TDatabaseAutoWhiteBalance_4_CalibData_t* pData = nullptr;
  return manualAndAuto<TDatabaseAutoWhiteBalance_4_CalibData_t, TDatabaseCalibration_t>(
      TCOMMON_TRACER_SITE, handle,
      [&](TDatabaseAutoWhiteBalance_4_CalibData_t& record) {
        assign(record.useManualCalib, pConfig2->useManualCalib);
        maps::awbCalibData(ToRecord{}, record, *pConfig2);
        pData = &record;
      },
      // Loaded or not, the calibration's first global entry follows the data just stored.
      [&](TDatabaseCalibration_t& calibration) { maps::awbCalibGlobal(ToRecord{}, *pData, calibration.sensor.awb.globals[0]); },
      pConfig2);
}

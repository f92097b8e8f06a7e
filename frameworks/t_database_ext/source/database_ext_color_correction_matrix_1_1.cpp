#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

namespace {

// The calibration's first colour-correction profile.
constexpr CalibrationProfile kProfile = {0, &TDatabaseCalibrationSensor_t::ccNumber};

}  // namespace

int TDatabaseColorCorrectionMatrix_1_1_get(TDatabaseHandle_t handle, bool_t* pEnable, CamDeviceCcmConfig_t* pConfig2) {
  const TCommonTracerSite_t site = TCOMMON_TRACER_SITE;
  return manualAndAuto<TDatabaseColorCorrectionMatrix_1_1_t, TDatabaseAutoColorCorrectionMatrix_1_1_t>(
      site, handle,
      [&](TDatabaseColorCorrectionMatrix_1_1_t& record) {
        assign(*pEnable, record.enable);
        return calibrated(
            handle, record.overrideCaliEn, kProfile, site,
            [&] { maps::colorCorrection(ToDevice{}, record, pConfig2->manualCfg); },
            [&](TDatabaseCalibration_t& calibration) {
              assign(pConfig2->manualCfg.ccMatrix, calibration.sensor.cc[0].ccMatrix);
              assign(pConfig2->manualCfg.ccOffset, calibration.sensor.cc[0].ccOffset);
            });
      },
      [&](TDatabaseAutoColorCorrectionMatrix_1_1_t& record) {
        // No HDR flag: always the linear table; damping belongs to the record, not a table.
        autoTable(record, nullptr, pConfig2->configMode, pConfig2->autoCfg, TBX_MAP(colorCorrectionTable));
        pConfig2->autoCfg.damping = record.damping;
      },
      pEnable, pConfig2);
}

int TDatabaseColorCorrectionMatrix_1_1_set(TDatabaseHandle_t handle, CamDeviceCcmManualConfig_t* pConfig3) {
  return withRecord<TDatabaseColorCorrectionMatrix_1_1_t>(
      TCOMMON_TRACER_SITE, handle, [&](auto& record) { maps::colorCorrection(ToRecord{}, record, *pConfig3); },
      pConfig3);
}

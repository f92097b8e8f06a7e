#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

namespace {

// The calibration's first black-level profile, which holds the sensor's signed levels.
constexpr CalibrationProfile kProfile = {0, &TDatabaseCalibrationSensor_t::blsNumber};

}  // namespace

int TDatabaseBlackLevelSubtraction_get(TDatabaseHandle_t handle, bool_t* pHdr, CamDeviceBlsConfig_t* pConfig2,
                                       uint8_t* pBitWidth) {
  const TCommonTracerSite_t site = TCOMMON_TRACER_SITE;
  return manualAndAuto<TDatabaseBlackLevelSubtraction_t, TDatabaseAutoBlackLevelSubtraction_t>(
      site, handle,
      [&](TDatabaseBlackLevelSubtraction_t& record) {
        return calibrated(
            handle, record.overrideCaliEn, kProfile, site,
            [&] {
              maps::blackLevel(ToDevice{}, record, pConfig2->manualCfg);
              *pBitWidth = record.bitWidth;
            },
            [&](TDatabaseCalibration_t& calibration) {
              assign(pConfig2->manualCfg.bls, calibration.sensor.bls[0].data);
              *pBitWidth = calibration.sensor.bls[0].bitWidth;
            });
      },
      [&](TDatabaseAutoBlackLevelSubtraction_t& record) {
        autoTable(record, pHdr, pConfig2->configMode, pConfig2->autoCfg, TBX_MAP(blackLevelTable));
      },
      pHdr, pConfig2, pBitWidth);
}

int TDatabaseBlackLevelSubtraction_set(TDatabaseHandle_t handle, CamDeviceBlsManualConfig_t* pConfig3) {
  return withRecord<TDatabaseBlackLevelSubtraction_t>(
      TCOMMON_TRACER_SITE, handle, [&](auto& record) { maps::blackLevel(ToRecord{}, record, *pConfig3); }, pConfig3);
}

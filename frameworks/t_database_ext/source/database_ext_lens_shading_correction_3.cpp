/*
 * Copies lens-shading settings between the tuning records and the camera device. For the manual
 * part the getter has two sources, the record itself and a calibration profile, and passes both to
 * calibrated with the record's override flag. The setter writes the record's own grids and sizes.
 */
#include "database_ext_maps.h"
#include "t_database_ext.h"

using namespace tunebankx;

namespace {

// The calibration's second lens-shading profile.
constexpr CalibrationProfile kProfile = {1, &TDatabaseCalibrationSensor_t::lscNumber};

}  // namespace

int TDatabaseLensShadingCorrection_3_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                         CamDeviceLscConfig_t* pConfig2) {
  // Taken once so that manualAndAuto and calibrated receive the same site.
  const TCommonTracerSite_t site = TCOMMON_TRACER_SITE;
  return manualAndAuto<TDatabaseLensShadingCorrection_3_t, TDatabaseAutoLensShadingCorrection_3_t>(
      site, handle,
      [&](TDatabaseLensShadingCorrection_3_t& record) {
        assign(*pEnable, record.enable);
        // The result is returned, not dropped, so that the outcome of the calibration step reaches
        // manualAndAuto.
        return calibrated(
            handle, record.overrideCaliEn, kProfile, site,
            [&] { maps::lensShading(ToDevice{}, record, pConfig2->manualCfg); },
            [&](TDatabaseCalibration_t& calibration) {
              const TDatabaseCalibrationSensorLsc_t& profile = calibration.sensor.lsc[kProfile.index];
              CamDeviceLscManualConfig_t& manual = pConfig2->manualCfg;
              // The planes run red, green-red, green-blue, blue; the record's matrix must follow
              // the same order, since lensShading copies it without reordering.
              assign(manual.matrix[0], profile.sampleRed);
              assign(manual.matrix[1], profile.sampleGreenR);
              assign(manual.matrix[2], profile.sampleGreenB);
              assign(manual.matrix[3], profile.sampleBlue);
              assign(manual.xSize, profile.sectSizeX);
              // The calibration keeps 32 sector heights; the block uses the first 16.
              for (size_t i = 0; i < std::size(manual.ySize); ++i) assign(manual.ySize[i], profile.sectSizeY[i]);
            });
      },
      [&](TDatabaseAutoLensShadingCorrection_3_t& record) {
        autoTable(record, pHdr, pConfig2->configMode, pConfig2->autoCfg, TBX_MAP(lensShadingTable));
        // Both belong to the record, not to a table.
        assign(pConfig2->autoCfg.damping, record.damping);
        assign(pConfig2->autoCfg.interMode, record.interMode);
      },
      pEnable, pHdr, pConfig2);
}

int TDatabaseLensShadingCorrection_3_set(TDatabaseHandle_t handle, CamDeviceLscManualConfig_t* pConfig3) {
  // overrideCaliEn is not changed by a set.
  return withRecord<TDatabaseLensShadingCorrection_3_t>(
      TCOMMON_TRACER_SITE, handle, [&](auto& record) { maps::lensShading(ToRecord{}, record, *pConfig3); }, pConfig3);
}

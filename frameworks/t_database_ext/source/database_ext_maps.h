// The facts of every block: which record field travels to which camera-device field. Each map is
// written once, rows (record field, camera-device field), and walked with ToDevice by the getter
// and with ToRecord by the setter, so both directions agree by construction. Maps of parts that
// only one direction carries say so.
#ifndef TUNEBANKX_DATABASE_EXT_MAPS_H
#define TUNEBANKX_DATABASE_EXT_MAPS_H

#include "bridge.h"

namespace tunebankx::maps {

// ---- Shared shapes ----------------------------------------------------------------------

// A record rectangle and a camera-device window: the same four values in another order.
template <class Move>
void rectangleWindow(Move move, TDatabaseRectangle_t& rectangle, CamDeviceWindow_t& window) {
  // Pairs are made by name, so the two structures may order their members differently. Offset (8,
  // 4) with size 640 x 480 becomes hOffset 8, vOffset 4, width 640, height 480. Both parameters
  // are non-const references because the direction tag decides which one is written.
  move(rectangle.offset.x, window.hOffset);
  move(rectangle.offset.y, window.vOffset);
  move(rectangle.width, window.width);
  move(rectangle.height, window.height);
}

// A window row of five floats (horizontal and vertical offset, width, height, weight) and a
// camera-device region window; the four coordinates are truncated and saturated into 16 bits.
template <class Move>
void roiWindow(Move move, float (&row)[5], CamDeviceRoiWindow_t& window) {
  // The position in the row is the only key. With ToDevice, {16, 8, 320.7, 240, 1} gives offsets
  // 16 and 8, width 320, height 240 and weight 1. The array reference fixes the length at five, so
  // a row of another length does not compile.
  move(row[0], window.window.hOffset);
  move(row[1], window.window.vOffset);
  move(row[2], window.window.width);
  move(row[3], window.window.height);
  move(row[4], window.weight);
}

// Getter only. A region of interest: its count and weight as the record holds them, the first
// `used` windows from the record's rows and the windows after them cleared, so none keeps the
// caller's bytes.
inline void region(uint8_t number, float weight, float (&rows)[25][5], size_t used, CamDeviceRoi_t& roi) {
  // The count is copied without comparing it to used: number = 5 with used = 2 reports five
  // regions while two windows are filled from rows.
  assign(roi.roiNum, number);
  assign(roi.roiWeight, weight);
  // Bounded by the device's window array, so a larger used ends at its last window. Rows are read
  // below both limits, and the smaller of the two must not exceed the 25 rows available.
  for (size_t i = 0; i < std::size(roi.roiWindow); ++i) {
    // With used = 2, windows 0 and 1 are filled and the rest cleared; with used = 0 no row is read
    // and the whole array is cleared.
    if (i < used) {
      roiWindow(ToDevice{}, rows[i], roi.roiWindow[i]);
    } else {
      roi.roiWindow[i] = CamDeviceRoiWindow_t{};
    }
  }
}

// ---- Auto work mode "AWM", miscellaneous record "MISC" --------------------------------------

template <class Move>
void autoWorkMode(Move move, TDatabaseAutoWorkMode_t& record, CamDeviceModuleAutoCtrlConfig_t& config) {
  // Writes workMode and nothing else in config, so a getter's caller has to fill the remaining
  // members by other means.
  move(record.autoWorkMode, config.workMode);
}

// Getter only.
template <class Move>
void misc(Move move, TDatabaseMisc_t& record, bool_t& nrReloc) {
  // The device side is a bare flag passed by reference, not a member of a configuration structure.
  move(record.nrReloc, nrReloc);
}

// ---- Black level subtraction "BLS", "ABLS" ---------------------------------------------------

template <class Move>
void blackLevel(Move move, TDatabaseBlackLevelSubtraction_t& record, CamDeviceBlsManualConfig_t& config) {
  move(record.bls, config.bls);
}

// Takes one table, not the automatic record that holds it. The choice of table is therefore made
// before this map runs, and values that belong to the whole record need another route.
template <class Move>
void blackLevelTable(Move move, TDatabaseAutoBlackLevelSubtractionTable_t& table, CamDeviceBlsAutoConfig_t& config) {
  move(table.gains, config.gains);
  move(table.bls, config.bls);
}

// ---- 2D noise reduction "2DNR_5_2", "A2DNR_5_2" ------------------------------------------

template <class Move>
void noiseReduction(Move move, TDatabase2DNoiseReduction_5_2_t& record, CamDevice2DnrManualConfig_t& config) {
  move(record.preGammaStrength, config.pregammaStrength);
  move(record.strength, config.strength);
  move(record.sigma, config.sigma);
  move(record.sigmaRange, config.sigmaRange);
  move(record.sigmaOffset, config.sigmaOffset);
  // The manual configuration nests the luma curve in curveCfg, while the automatic one in
  // noiseReductionTable holds it at the top level. The X and Y arrays describe one curve and have
  // to move together.
  move(record.lumaCurveX, config.curveCfg.lumaCurveX);
  move(record.lumaCurveY, config.curveCfg.lumaCurveY);
}

// Has no rows for sigmaRange and sigmaOffset, which noiseReduction carries, so a new manual field
// does not reach the automatic side until a row is added here too.
template <class Move>
void noiseReductionTable(Move move, TDatabaseAuto2DNoiseReduction_5_2_Table_t& table,
                         CamDevice2DnrAutoConfig_t& config) {
  move(table.gain, config.gain);
  move(table.sigma, config.sigma);
  move(table.strength, config.strength);
  move(table.preGammaStrength, config.pregammaStrength);
  move(table.lumaCurveX, config.lumaCurveX);
  move(table.lumaCurveY, config.lumaCurveY);
}

// ---- Auto exposure "AE_4", exposure statistics "AES_2" -------------------------------------

// Getter only: the controller's settings.
template <class Move>
void autoExposure(Move move, TDatabaseAutoExposure_4_t& record, CamDeviceAeConfig_t& config) {
  // Settings are copied as they stand, with no range check and no test of the switches among them.
  // Damping values, for example, travel whether or not the controller will use them.
  move(record.setPoint, config.setPoint);
  move(record.tolerance, config.tolerance);
  move(record.dampOver, config.dampOver);
  move(record.dampUnder, config.dampUnder);
  move(record.dampUnderRatio, config.dampUnderRatio);
  move(record.dampUnderGain, config.dampUnderGain);
  move(record.dampOverRatio, config.dampOverRatio);
  move(record.dampOverGain, config.dampOverGain);
  move(record.motionFilter, config.motionFilter);
  move(record.motionThr, config.motionThreshold);
  move(record.targetFilter, config.targetFilter);
  // The low-light settings come as two triples, linear and HDR. Both are copied, and nothing here
  // decides which one applies.
  move(record.lowlightLinearRepress, config.lowlightLinearRepress);
  move(record.lowlightLinearGain, config.lowlightLinearGain);
  move(record.lowlightLinearLevel, config.lowlightLinearLevel);
  move(record.lowlightHdrRepress, config.lowlightHdrRepress);
  move(record.lowlightHdrGain, config.lowlightHdrGain);
  move(record.lowlightHdrLevel, config.lowlightHdrLevel);
  move(record.wdrContrastMin, config.wdrContrastMin);
  move(record.wdrContrastMax, config.wdrContrastMax);
  move(record.expv2WindowWeight, config.expv2WindowWeight);
  move(record.frameCalEnable, config.frameCalEnable);
  move(record.expDecomposeCustom, config.expDecomposeCustom);
  move(record.performanceOptiMode, config.performanceOptiMode);
  move(record.exLightEnable, config.exLightEnable);
  move(record.exLightType, config.exLightType);
  // The record puts Max and Min at the end of the name, the device puts them at the front. Keep
  // the pairs crossed this way, or the upper and lower limits change places.
  move(record.expForExlightMax, config.maxExpForExlight);
  move(record.expForExlightMin, config.minExpForExlight);
  move(record.aeStrategyMode, config.aeStrategyMode);
  move(record.highLightLumathr, config.highLightLumathr);
  move(record.histRatioSlope, config.histRatioSlope);
  move(record.maxHistOffset, config.maxHistOffset);
  move(record.lowLightLumathr, config.lowLightLumathr);
  move(record.lumindexCalib, config.lumindexCalib);
}

// Getter only.
template <class Move>
void autoExposureMode(Move move, TDatabaseAutoExposure_4_t& record, CamDeviceAeMode_t& mode) {
  // The record is flat where the device nests the flicker settings in antiFlickerMode. The
  // user-defined period is copied whatever flickerPeriod holds, so the reader of the mode has to
  // decide whether it counts.
  move(record.antiFlickerModePeriod, mode.antiFlickerMode.flickerPeriod);
  move(record.antiFlickerModeUserDef, mode.antiFlickerMode.userDefinedPeriodus);
  move(record.semMode, mode.semMode);
}

// Getter only: all eight rows, whatever expTableNum says.
template <class Move>
void exposureTable(Move move, TDatabaseAutoExposure_4_t& record, CamDeviceExpTable_t& table) {
  move(record.expTableNum, table.expTableNum);
  // The record stores columns and the device stores rows: entry 3 is gathered from
  // exposureTime[3], aGain[3], dGain[3] and ispGain[3]. The bound comes from the device array, so
  // each record column needs at least that many elements.
  for (size_t i = 0; i < std::size(table.expTable); ++i) {
    move(record.exposureTime[i], table.expTable[i].exposureTime);
    move(record.aGain[i], table.expTable[i].aGain);
    move(record.dGain[i], table.expTable[i].dGain);
    move(record.ispGain[i], table.expTable[i].ispGain);
  }
}

// Getter only.
template <class Move>
void frontGround(Move move, TDatabaseAutoExposure_4_t& record, CamDeviceAeFrontGroundConfig_t& config) {
  // These fields sit in the same record as the controller's settings but leave in a structure of
  // their own, so autoExposure does not fill them.
  move(record.aeFrontGroundType, config.aeFrontGroundType);
  move(record.aeFaceWeight, config.aeFaceWeight);
  move(record.aeTouchWeight, config.aeTouchWeight);
}

// Setter only: the controller's last result.
template <class Move>
void autoExposureResult(Move move, TDatabaseAutoExposure_4_t& record, CamDeviceAeResult_t& result) {
  // Touches two result fields and none of the settings that autoExposure reads from the same
  // record, so storing a result cannot alter the tuning.
  move(record.meanluma, result.meanluma);
  move(record.lumaIndex, result.lumaIndex);
}

// Covers the unit's settings. The measured data passes through exposureStatistics, which works on
// another record type, so neither map overwrites what the other one stores.
template <class Move>
void exposureStatisticsConfig(Move move, TDatabaseAutoExposureStatistics_2_t& record, CamDeviceExpV2Config_t& config) {
  move(record.windowSetCustomEnable, config.windowSetCustomEnable);
  move(record.inputSelect, config.inputSelect);
}

// Setter only.
template <class Move>
void exposureStatistics(Move move, TDatabaseAutoExposureStatistics_2_Statistics_t& record,
                        CamDeviceExpV2Statistics_t& statistics) {
  // The data and its type describe one measurement. Storing the first without the second would
  // leave new values beside the type of an earlier one.
  move(record.data, statistics.statistics);
  move(record.type, statistics.type);
}

// ---- Auto white balance "AWB_4", its calibration data "AWB_4_CD" ----------------------------

// A confusion point or calibration point: the custom ones keep a one-byte flag, the others bool_t.
template <class Move, class Point>
void awbPosition(Move move, TDatabaseAutoWhiteBalance_4_ConfoundPositionCustom_t& record, Point& point) {
  // Point is a template parameter because autoWhiteBalance passes entries of two arrays,
  // confoundPointCustom and calibPoint. A type fits if it has these five members; the record side
  // is the same structure for both.
  move(record.customPositionEnable, point.customPositionEnable);
  move(record.rg, point.rg);
  move(record.bg, point.bg);
  move(record.threshold, point.threshold);
  move(record.weight, point.weight);
}

// The record holds each illuminant's values as separate flat fields, so they are passed one by
// one. bg comes before rg, the reverse of awbPosition, and both are floats: a call with the two
// swapped compiles and exchanges the coordinates. There is no weight row here.
template <class Move>
void awbIlluminant(Move move, bool& enable, float& bg, float& rg, float& threshold, CamDeviceAwbConfoundPosition_t& point) {
  move(enable, point.customPositionEnable);
  move(bg, point.bg);
  move(rg, point.rg);
  move(threshold, point.threshold);
}

// Getter only: the controller's tuning, every element of the fixed arrays whatever the counts say.
template <class Move>
void autoWhiteBalance(Move move, TDatabaseAutoWhiteBalance_4_t& record, CamDeviceAwbConfig_t& config) {
  move(record.confidenceThr, config.confidenceThreshold);
  move(record.temPreferenceA, config.temPreference.preferenceA);
  move(record.temPreferenceCwf, config.temPreference.preferenceCwf);
  move(record.temPreferenceD65, config.temPreference.preferenceD65);
  // The device structure spells this member temptureEnbale, so a tidied spelling in this row would
  // not compile.
  move(record.temPreferenceTemptureEnable, config.temPreference.temptureEnbale);
  awbIlluminant(move, record.confoundPointCwfCustomPosEn, record.confoundPointCwfBg, record.confoundPointCwfRg,
                record.confoundPointCwfThr, config.confoundPointCwf);
  awbIlluminant(move, record.confoundPointTl84CustomPosEn, record.confoundPointTl84Bg, record.confoundPointTl84Rg,
                record.confoundPointTl84Thr, config.confoundPointTl84);
  awbIlluminant(move, record.confoundPointD65CustomPosEn, record.confoundPointD65Bg, record.confoundPointD65Rg,
                record.confoundPointD65Thr, config.confoundPointD65);
  // The device array sets the number of rounds, so the record's array must be at least as long.
  // The same holds for the other loops in this map.
  for (size_t i = 0; i < std::size(config.lightWeightLevel); ++i) {
    move(record.lightWeightLevel[i].brightnessLevel, config.lightWeightLevel[i].brightnessLevel);
    move(record.lightWeightLevel[i].weight, config.lightWeightLevel[i].weight);
    move(record.lightWeightLevel[i].lightWeightLevelEnable, config.lightWeightLevel[i].lightWeightLevelEnable);
  }
  move(record.confoundPointCustomEn, config.confoundPointCustomEnable);
  // The count is passed on as data and does not limit the loop below. With a count of 2, entries
  // from index 2 on are still overwritten with the record's values, and it is the reader who must
  // stop at 2.
  move(record.confoundPointNum, config.confoundPointNum);
  for (size_t i = 0; i < std::size(config.confoundPointCustom); ++i) {
    awbPosition(move, record.confoundPositionCustom[i], config.confoundPointCustom[i]);
  }
  for (size_t i = 0; i < std::size(config.grayPreference); ++i) {
    move(record.grayPreference[i].brightnessLevel, config.grayPreference[i].brightnessLevel);
    move(record.grayPreference[i].grayBgain, config.grayPreference[i].grayBgain);
    move(record.grayPreference[i].grayRgain, config.grayPreference[i].grayRgain);
    move(record.grayPreference[i].preferenceGainEnable, config.grayPreference[i].preferenceGainEnable);
  }
  move(record.performanceOptiMode, config.performanceOptiMode);
  move(record.awbEnterLockThr, config.awbEnterLockThreshold);
  move(record.awbEnterUnlockThr, config.awbEnterUnlockThreshold);
  // The manual coefficient is copied even when useManualDampCoff is off; the flags beside it tell
  // the controller what to apply.
  move(record.awbDampingCfgManualDampCoff, config.awbDampingCfg.manualDampCoff);
  move(record.awbDampingCfgUseDamping, config.awbDampingCfg.useDamping);
  move(record.awbDampingCfgUseManualDampCoff, config.awbDampingCfg.useManualDampCoff);
  move(record.awbFrameCal, config.awbFrameCal);
  move(record.nonLinearThd, config.nonLinearThd);
  move(record.calibPointCustomEnable, config.calibPointCustomEnable);
  move(record.calibPointNum, config.calibPointNum);
  // Calibration points use the same record structure as the custom confusion points, so a field
  // added to awbPosition has to exist in both device types.
  for (size_t i = 0; i < std::size(config.calibPoint); ++i) awbPosition(move, record.calibPoint[i], config.calibPoint[i]);
}

// Getter only.
template <class Move>
void autoWhiteBalanceFace(Move move, TDatabaseAutoWhiteBalance_4_t& record, CamDeviceAwbFrontGroundConfig_t& face) {
  // The device names drop the face prefix, and both ratios have to keep their sides: faceAwbBg
  // goes to bg and faceAwbRg to rg. Of the regions, this map carries the count alone.
  move(record.faceAwbBg, face.bg);
  move(record.faceAwbEnable, face.faceAwbEnable);
  move(record.faceWeight, face.faceWeight);
  move(record.faceAwbRg, face.rg);
  move(record.faceAwbRoiNum, face.roiNum);
}

// Every field but useManualCalib, which each direction treats on its own.
template <class Move>
void awbCalibData(Move move, TDatabaseAutoWhiteBalance_4_CalibData_t& record, CamDeviceAwbCalibData_t& config) {
  move(record.rgProjIndoorMin, config.rgProjIndoorMin);
  move(record.rgProjMax, config.rgProjMax);
  move(record.kFactor, config.kFactor);
  move(record.centerLineRg, config.centerLineRg);
  move(record.centerLineBg, config.centerLineBg);
  move(record.centerLineD, config.centerLineD);
  // Each fade array belongs with the GainDist array of the same number. Moving one without its
  // partner would attach the old distances to a new curve.
  move(record.fade1, config.fade1);
  move(record.fade1GainDist, config.fade1GainDist);
  move(record.fade2, config.fade2);
  move(record.fade2GainDist, config.fade2GainDist);
  move(record.fIIRDampCoefAdd, config.fIIRDampCoefAdd);
  move(record.fIIRDampCoefSub, config.fIIRDampCoefSub);
  move(record.fIIRDampFilterThreshold, config.fIIRDampFilterThreshold);
  // The fIIRDampingCoef limits and start value are separate from the fIIRDampCoef steps above,
  // although the names differ by three letters. No check is made here that the start value lies
  // between the limits.
  move(record.fIIRDampingCoefMin, config.fIIRDampingCoefMin);
  move(record.fIIRDampingCoefMax, config.fIIRDampingCoefMax);
  move(record.fIIRDampingCoefInit, config.fIIRDampingCoefInit);
  move(record.expPriorFilterSizeMax, config.expPriorFilterSizeMax);
}

// Setter only: the projection limits and fade curves mirrored into the calibration's first
// global AWB entry.
template <class Move>
void awbCalibGlobal(Move move, TDatabaseAutoWhiteBalance_4_CalibData_t& record, TDatabaseCalibrationSensorAwbGlobal_t& global) {
  // Both sides are stored data here. The calibration stands in the record's place and the
  // calibration record in the device's, so ToRecord copies from the second argument to the first.
  // awbCalibData has to fill the record beforehand, or the previous limits and curves are
  // mirrored.
  move(global.fRgProjIndoorMin, record.rgProjIndoorMin);
  move(global.fRgProjMax, record.rgProjMax);
  move(global.afGlobalFade1, record.fade1);
  move(global.afGlobalGainDistance1, record.fade1GainDist);
  move(global.afGlobalFade2, record.fade2);
  move(global.afGlobalGainDistance2, record.fade2GainDist);
}

// ---- Colour correction "CCM_1_1", "ACCM_1_1" ----------------------------------------------

template <class Move>
void colorCorrection(Move move, TDatabaseColorCorrectionMatrix_1_1_t& record, CamDeviceCcmManualConfig_t& config) {
  // The matrix and the offset form one transform. They move in the same call so that a set does
  // not pair a new matrix with an old offset.
  move(record.ccMatrix, config.ccMatrix);
  move(record.ccOffset, config.ccOffset);
}

// A table carries gains and strength, with no matrix or offset, so an automatic get through this
// map leaves the manual transform alone.
template <class Move>
void colorCorrectionTable(Move move, TDatabaseAutoColorCorrectionMatrix_1_1_Table_t& table,
                          CamDeviceCcmAutoConfig_t& config) {
  move(table.gains, config.gains);
  move(table.strength, config.strength);
}

// ---- Colour processing "CP_1_0", "ACP_1_0" ------------------------------------------------

template <class Move>
void colorProcess(Move move, TDatabaseColorProcess_1_0_t& record, CamDeviceCprocManualConfig_t& config) {
  // The four adjustments are the whole map. The block's enable is absent, which is why the getter
  // assigns it separately and the setter cannot change it.
  move(record.contrast, config.contrast);
  move(record.bright, config.bright);
  move(record.saturation, config.saturation);
  move(record.hue, config.hue);
}

// Kept apart from colorProcess because the device passes these values in their own structure. The
// two maps write different fields of the same record, so they can run in either order.
template <class Move>
void colorProcessRange(Move move, TDatabaseColorProcess_1_0_t& record, CamDeviceCprocYuvRangeS_t& config) {
  move(record.useOutConvMatrix, config.useOutConvMatrix);
  move(record.rgbToyuvMatrix, config.rgbToyuvMatrix);
  move(record.yuvRange, config.yuvRange);
  move(record.gamut, config.gamut);
}

// Carries the same four adjustments as colorProcess plus the gains. The range and matrix settings
// have no row here, so they come from the manual record even when the automatic mode is active.
template <class Move>
void colorProcessTable(Move move, TDatabaseAutoColorProcess_1_0_Table_t& table, CamDeviceCprocAutoConfig_t& config) {
  move(table.gains, config.gains);
  move(table.contrast, config.contrast);
  move(table.bright, config.bright);
  move(table.saturation, config.saturation);
  move(table.hue, config.hue);
}

// ---- Compand "CPD_1_1", digital gain "DG" -----------------------------------------------

template <class Move>
void compand(Move move, TDatabaseCompand_1_1_t& record, CamDeviceExpandConfig_t& config) {
  // The two arrays hold the coordinates of one curve and must be replaced together. The
  // output-curve switch has no row: the getter sets it after this map has run.
  move(record.expandCurveX, config.expandCurveX);
  move(record.expandCurveY, config.expandCurveY);
}

// Serves both directions, each channel in a row of its own. The channels are not assumed equal:
// gains of 1, 2, 2 and 1 come back as the same four values.
template <class Move>
void digitalGain(Move move, TDatabaseDigitalGain_t& record, CamDeviceDgManualConfig_t& config) {
  move(record.digitalGainB, config.digitalGainB);
  move(record.digitalGainGb, config.digitalGainGb);
  move(record.digitalGainGr, config.digitalGainGr);
  move(record.digitalGainR, config.digitalGainR);
}

// ---- Defect pixel cluster correction "DPCC", "ADPCC" ------------------------------------

template <class Move>
void defectPixel(Move move, TDatabaseDefectPixelClusterCorrection_t& record, CamDeviceDpccManualConfig_t& config) {
  move(record.bptEnable, config.bptEnable);
  move(record.bptNum, config.bptNum);
  move(record.bptOutMode, config.bptOutMode);
  // The whole bad-pixel table, whatever bptNum says: both sides hold 2048 entries.
  move(record.bptPosX, config.bptPosX);
  // Entry i of the X array and entry i of the Y array belong to one pixel. Both must be copied to
  // the same length, or positions past the shorter one would mix old and new coordinates.
  move(record.bptPosY, config.bptPosY);
  // From here on the rows hold the detection parameters. They are copied unchanged, with no check
  // of setUse or methodsSet, so sets not in use travel as well.
  move(record.lineMadFac, config.lineMadFac);
  move(record.lineThresh, config.lineThresh);
  move(record.methodsSet, config.methodsSet);
  move(record.outMode, config.outMode);
  move(record.pgFac, config.pgFac);
  move(record.rgFac, config.rgFac);
  move(record.rndOffs, config.rndOffs);
  move(record.rndThresh, config.rndThresh);
  move(record.roLimits, config.roLimits);
  move(record.setUse, config.setUse);
}

// ---- Demosaic "DMSC_2", "ADMSC_2" --------------------------------------------------------

template <class Move>
void demosaic(Move move, TDatabaseDeMosaic_2_t& record, CamDeviceDmscManualConfig_t& config) {
  // Carries parameters only. The switches and the aberration coefficients have no row, so a caller
  // that needs them copies the former by hand and runs demosaicAberration for the latter.
  move(record.demosaicThr, config.demosaicThr);
  move(record.dmscDirThrMax, config.dmscDirThrMax);
  move(record.dmscDirThrMin, config.dmscDirThrMin);
  // The local references shorten the paths into the nested device structures. They must stay
  // references: with a copy, ToDevice would fill the local object and the caller's configuration
  // would not change.
  CamDeviceDmscDemoireConfig_t& demoire = config.demoireCfg;
  move(record.dmscDemoireT1, demoire.dmscDemoireT1);
  move(record.dmscDemoireT2Shift, demoire.dmscDemoireT2Shift);
  move(record.dmscDemoireR1, demoire.dmscDemoireR1);
  move(record.dmscDemoireR2, demoire.dmscDemoireR2);
  move(record.demoireEdgeR1, demoire.demoireEdgeR1);
  move(record.demoireEdgeR2, demoire.demoireEdgeR2);
  move(record.demoireEdgeT1, demoire.demoireEdgeT1);
  move(record.demoireEdgeT2Shift, demoire.demoireEdgeT2Shift);
  move(record.dmscDemoireAreaThr, demoire.dmscDemoireAreaThr);
  move(record.dmscDemoireSatShrink, demoire.dmscDemoireSatShrink);
  // Black and white each have a clip and a factor, and the row names keep the sides apart. An
  // exchange of the two would survive a set followed by a get, because both directions share the
  // row.
  CamDeviceDmscSharpenConfig_t& sharpen = config.sharpenCfg;
  move(record.dmscSharpenClipBlack, sharpen.dmscSharpenClipBlack);
  move(record.dmscSharpenClipWhite, sharpen.dmscSharpenClipWhite);
  move(record.dmscSharpenFactorBlack, sharpen.dmscSharpenFactorBlack);
  move(record.dmscSharpenFactorWhite, sharpen.dmscSharpenFactorWhite);
  move(record.dmscSharpenR1, sharpen.dmscSharpenR1);
  move(record.dmscSharpenR2, sharpen.dmscSharpenR2);
  move(record.dmscSharpenR3, sharpen.dmscSharpenR3);
  move(record.dmscSharpenT1, sharpen.dmscSharpenT1);
  move(record.dmscSharpenT3, sharpen.dmscSharpenT3);
  move(record.dmscSharpenSize, sharpen.dmscSharpenSize);
  // T2 and T4 are stored as shifts, unlike T1 and T3. A shift of 3 is carried as 3, and no
  // threshold is worked out from it here.
  move(record.dmscSharpenT2Shift, sharpen.dmscSharpenT2Shift);
  move(record.dmscSharpenT4Shift, sharpen.dmscSharpenT4Shift);
  move(record.dmscDenoiseStrength, sharpen.dmscDenoiseStrength);
  CamDeviceDmscSharpenLineConfig_t& line = config.sharpenLineCfg;
  move(record.dmscSharpenLineR1, line.dmscSharpenLineR1);
  move(record.dmscSharpenLineR2, line.dmscSharpenLineR2);
  move(record.dmscSharpenLineStrength, line.dmscSharpenLineStrength);
  move(record.dmscSharpenLineThr, line.dmscSharpenLineThr);
  move(record.dmscSharpenLineThrShift1, line.dmscSharpenLineThrShift1);
  // Three channels, Cb, Cr and Y, each have an upper and a lower threshold, with the upper one
  // listed first. Nothing here makes sure that the lower one is smaller.
  CamDeviceDmscSkinConfig_t& skin = config.skinCfg;
  move(record.dmscSkinCbThrMax, skin.dmscSkinCbThrMax);
  move(record.dmscSkinCbThrMin, skin.dmscSkinCbThrMin);
  move(record.dmscSkinCrThrMax, skin.dmscSkinCrThrMax);
  move(record.dmscSkinCrThrMin, skin.dmscSkinCrThrMin);
  move(record.dmscSkinYThrMax, skin.dmscSkinYThrMax);
  move(record.dmscSkinYThrMin, skin.dmscSkinYThrMin);
  CamDeviceDmscDepurpleConfig_t& depurple = config.depurpleCfg;
  move(record.dmscDepurpleCbcrMode, depurple.dmscDepurpleCbcrMode);
  move(record.dmscDepurpleSatShrink, depurple.dmscDepurpleSatShrink);
  move(record.dmscDepurpleThr, depurple.dmscDepurpleThr);
}

// Takes cacCfg, not the whole manual configuration, and the caller chooses when to run it.
// demosaic does not call it, so running demosaic alone leaves all aberration values as they were.
template <class Move>
void demosaicAberration(Move move, TDatabaseDeMosaic_2_t& record, CamDeviceDmscCacConfig_t& config) {
  // The coefficients a, b and c exist once for blue and once for red, followed by the centre
  // offsets. They belong together: replacing one colour or the centre alone would mix two
  // corrections.
  move(record.cacCfgABlue, config.aBlue);
  move(record.cacCfgARed, config.aRed);
  move(record.cacCfgBBlue, config.bBlue);
  move(record.cacCfgBRed, config.bRed);
  move(record.cacCfgCBlue, config.cBlue);
  move(record.cacCfgCRed, config.cRed);
  move(record.cacCfgCenterHoffs, config.centerHoffs);
  move(record.cacCfgCenterVoffs, config.centerVoffs);
}

// Covers the sharpening, denoising and purple-fringe values. The demoire, sharpen-line and skin
// settings have no rows here, so they reach the device through the manual record alone.
template <class Move>
void demosaicTable(Move move, TDatabaseAutoDeMosaic_2_Table_t& table, CamDeviceDmscAutoConfig_t& config) {
  move(table.gains, config.gains);
  // In a table these switches can differ from one table to the next, so they travel with its
  // values. For the manual record the same switches leave through the getter's separate pointers.
  move(table.dmscSharpenEnable, config.dmscSharpenEnable);
  // The table writes DePurple and the device Depurple, so this pair cannot be found by searching
  // for one spelling.
  move(table.dmscDePurpleEnable, config.dmscDepurpleEnable);
  move(table.dmscSharpenFactorBlack, config.dmscSharpenFactorBlack);
  move(table.dmscSharpenFactorWhite, config.dmscSharpenFactorWhite);
  move(table.dmscSharpenClipBlack, config.dmscSharpenClipBlack);
  move(table.dmscSharpenClipWhite, config.dmscSharpenClipWhite);
  move(table.dmscSharpenT1, config.dmscSharpenT1);
  move(table.dmscSharpenT2Shift, config.dmscSharpenT2Shift);
  move(table.dmscSharpenT3, config.dmscSharpenT3);
  move(table.dmscSharpenT4Shift, config.dmscSharpenT4Shift);
  move(table.dmscDenoiseStrength, config.dmscDenoiseStrength);
  move(table.dmscSharpenSize, config.dmscSharpenSize);
  move(table.dmscSharpenR1, config.dmscSharpenR1);
  move(table.dmscSharpenR2, config.dmscSharpenR2);
  move(table.dmscSharpenR3, config.dmscSharpenR3);
  move(table.dmscDepurpleSatShrink, config.dmscDepurpleSatShrink);
  move(table.dmscDepurpleCbcrMode, config.dmscDepurpleCbcrMode);
  move(table.dmscDepurpleThr, config.dmscDepurpleThr);
}

// ---- Edge enhancement "EE_2", "AEE_2" ----------------------------------------------------

template <class Move>
void edgeEnhance(Move move, TDatabaseEdgeEnhance_2_t& record, CamDeviceEeManualConfig_t& config) {
  move(record.eeEdgeGain, config.eeEdgeGain);
  move(record.eeSrcStrength, config.eeSrcStrength);
  move(record.eeStrength, config.eeStrength);
  move(record.eeUvGain, config.eeUvGain);
  move(record.eeYDownGain, config.eeYDownGain);
  move(record.eeYUpGain, config.eeYUpGain);
  move(record.caMode, config.caCfg.caMode);
  // The curve is copied whatever the record's caEnable says. That switch is not part of this map,
  // so turning the feature off does not lose its curve.
  move(record.caCurve, config.caCfg.caCurve);
  // dciCurve goes to dciCfg, while the settings with the dciCurveCfg prefix go to dciCurveCfg. The
  // names are close but the targets are two different structures.
  move(record.dciCurve, config.dciCfg.dciCurve);
  CamDeviceEeDciCurveConfig_t& curve = config.dciCurveCfg;
  move(record.dciCurveCfgDegamma, curve.degamma);
  move(record.dciCurveCfgDciMode, curve.dciMode);
  move(record.dciCurveCfgLowlumaIdx, curve.lowlumaIndex);
  move(record.dciCurveCfgMiddlelumaIdx, curve.middlelumaIndex);
  move(record.dciCurveCfgHighlumaIdx, curve.highlumaIndex);
  // The start and the stop have a Y value alone, while the two points between them have X and Y.
  // The rows do not check that inflct1X comes before inflct2X.
  move(record.dciCurveCfgInflctStartY, curve.inflctStartY);
  move(record.dciCurveCfgInflct1X, curve.inflct1X);
  move(record.dciCurveCfgInflct1Y, curve.inflct1Y);
  move(record.dciCurveCfgInflct2X, curve.inflct2X);
  move(record.dciCurveCfgInflct2Y, curve.inflct2Y);
  move(record.dciCurveCfgInflctStopY, curve.inflctStopY);
}

// Unlike edgeEnhance, this map carries caEnable and dciEnable, because they belong to the table.
// It has no caMode and no dciCurveCfg values. The table spells eeUVGain where the manual record
// has eeUvGain.
template <class Move>
void edgeEnhanceTable(Move move, TDatabaseAutoEdgeEnhance_2_Table_t& table, CamDeviceEeAutoConfig_t& config) {
  move(table.gains, config.gains);
  move(table.eeStrength, config.eeStrength);
  move(table.eeSrcStrength, config.eeSrcStrength);
  move(table.eeYUpGain, config.eeYUpGain);
  move(table.eeYDownGain, config.eeYDownGain);
  move(table.eeUVGain, config.eeUVGain);
  move(table.eeEdgeGain, config.eeEdgeGain);
  move(table.caEnable, config.caEnable);
  move(table.caCurve, config.caCurve);
  move(table.dciEnable, config.dciEnable);
  move(table.dciCurve, config.dciCurve);
}

// ---- Exposure control "EC_2", focus control "FC" -------------------------------------------

template <class Move>
void sensorGain(Move move, TDatabaseExposureControl_2_Gain_t& record, CamDeviceSensorGain_t& gain) {
  // Takes the record's gain part, not the whole record. The integration time stays with the
  // callers because it comes from a sensor status on a set and goes to an exposure control on a
  // get.
  move(record.analog, gain.aGain);
  move(record.digital, gain.dGain);
}

// Mode and position move together, so a stored position is not left beside the mode of an earlier
// one. The record's enable has no row.
template <class Move>
void focus(Move move, TDatabaseFocusControl_t& record, CamDeviceSensorFocusPos_t& position) {
  move(record.mode, position.posMode);
  move(record.position, position.position);
}

// ---- Gamma correction "GC_2", "AGC_2" ----------------------------------------------------

template <class Move>
void gamma(Move move, TDatabaseGammaCorrection_2_t& record, CamDeviceGcManualConfig_t& config) {
  // The standard values and the user curve are both copied, whatever standard says. Switching
  // between them therefore does not need the curve to be supplied again.
  move(record.standard, config.standard);
  move(record.standardVal, config.standardVal);
  move(record.curve, config.curve);
  // userCurveX and curvePx go with curve, so a set has to supply all three in matching form; a new
  // curve over old X values would have another shape.
  move(record.userCurveX, config.userCurveX);
  move(record.curvePx, config.curvePx);
}

// A table carries the gain and curve rows alone; the standard settings and the X values of the
// manual map have no counterpart.
template <class Move>
void gammaTable(Move move, TDatabaseAutoGammaCorrection_2_Table_t& table, CamDeviceGcAutoConfig_t& config) {
  move(table.gain, config.gain);
  move(table.curve, config.curve);
}

// ---- Green equilibration "GE", "AGE"; white balance gains "WB_1_1" ------------------------

template <class Move>
void greenEquilibration(Move move, TDatabaseGreenEquilibration_t& record, CamDeviceGeManualConfig_t& config) {
  move(record.threshold, config.threshold);
}

// The table says gains and the device says gain, while the gamma table has gain on both sides. The
// names therefore have to be checked for each block.
template <class Move>
void greenEquilibrationTable(Move move, TDatabaseAutoGreenEquilibration_Table_t& table, CamDeviceGeAutoConfig_t& config) {
  move(table.gains, config.gain);
  move(table.threshold, config.threshold);
}

// One row moves all channel gains, so the record and the device must agree on the channel order:
// nothing here names the channels.
template <class Move>
void whiteBalance(Move move, TDatabaseWhiteBalance_1_1_t& record, CamDeviceManualWbConfig_t& config) {
  move(record.gain, config.gain);
}

// ---- Lens shading correction "LSC_3", "ALSC_3" -------------------------------------------

// The record's flat 1089-value rows and the camera device's 33 x 33 grids, value for value.
template <class Move>
void lensShading(Move move, TDatabaseLensShadingCorrection_3_t& record, CamDeviceLscManualConfig_t& config) {
  // Since 33 x 33 = 1089, each flat row fills one grid exactly. In C's row-major order flat value
  // 40 lies at [1][7], because 40 = 33 + 7. A grid of another size would need a change on both
  // sides.
  move(record.matrix, config.matrix);
  // The sector sizes belong to the grids above. They are copied in the same call so that the
  // samples are not applied at the spacing of an earlier grid.
  move(record.xSize, config.xSize);
  move(record.ySize, config.ySize);
}

// Carries what differs between tables. Damping and the interpolation mode are fields of the
// automatic record, and the getter adds them after this map has run.
template <class Move>
void lensShadingTable(Move move, TDatabaseAutoLensShadingCorrection_3_Table_t& table, CamDeviceLscAutoConfig_t& config) {
  move(table.gains, config.gains);
  move(table.strength, config.strength);
}

// ---- Wide dynamic range "WDR_5_2", "AWDR_5_2" ---------------------------------------------

template <class Move>
void wideDynamicRange(Move move, TDatabaseWideDynamicRange_5_2_t& record, CamDeviceWdrManualConfig_t& config) {
  // The record is flat, with the device structure's name as a prefix, so strengthCfgStrength
  // belongs in strengthCfg.strength. The references save repeating the nested path, and they write
  // straight into config. The block's enable and the gamma-up curve have no rows in this map.
  CamDeviceWdrStrengthConfig_t& strength = config.strengthCfg;
  move(record.strengthCfgStrength, strength.strength);
  move(record.strengthCfgHighStrength, strength.highStrength);
  move(record.strengthCfgLowStrength, strength.lowStrength);
  CamDeviceWdrLtmWeightConfig_t& ltmWeight = config.ltmWeightCfg;
  move(record.ltmWeightCfgContrast, ltmWeight.contrast);
  move(record.ltmWeightCfgEntropyEnable, ltmWeight.entropyEnable);
  // The entropy values and the switch are separate rows, so the base and slope are kept even while
  // entropyEnable is off.
  move(record.ltmWeightCfgEntropyBase, ltmWeight.entropyBase);
  move(record.ltmWeightCfgEntropySlope, ltmWeight.entropySlope);
  move(record.ltmWeightCfgWdrLumaThr, ltmWeight.wdrLumaThr);
  CamDeviceWdrLtmConfig_t& ltm = config.ltmCfg;
  move(record.ltmCfgFlatMode, ltm.flatMode);
  move(record.ltmCfgFlatLevel, ltm.flatLevel);
  move(record.ltmCfgFlatLevelInc, ltm.flatLevelInc);
  move(record.ltmCfgDarkAttentionLevel, ltm.darkAttentionLevel);
  move(record.gtmWeightCfgFixedWeight, config.gtmWeightCfg.fixedWeight);
  CamDeviceWdrGtmConfig_t& gtm = config.gtmCfg;
  // wdrCurveSelect is copied as one more value. The log anchors and the curve2 values all travel,
  // whichever curve is selected.
  move(record.gtmCfgWdrCurveSelect, gtm.wdrCurveSelect);
  move(record.gtmCfgLogWeight, gtm.logWeight);
  move(record.gtmCfgLogAnchorXLog, gtm.logAnchorXLog);
  move(record.gtmCfgLogAnchorSlope, gtm.logAnchorSlope);
  move(record.gtmCfgRatioActual, gtm.ratioActual);
  move(record.gtmCfgCurve2Thr, gtm.curve2Thr);
  move(record.gtmCfgCurve2LoSat, gtm.curve2Losat);
  move(record.gtmCfgCurve2LoFactor, gtm.curve2Lofactor);
  move(record.gtmCfgCurve2HiFactor, gtm.curve2Hifactor);
  move(record.gtmCfgFlatLevelGlobal, gtm.flatLevelGlobal);
  move(record.degammaCfgdeGamma, config.degammaCfg.degamma);
  // The upper limit comes first here and in the two defringe rows below. The maps do not compare
  // the limits, so a minimum above the maximum is passed on unchanged.
  move(record.gainLimitCfgMaxGain, config.gainLimitationCfg.maxGain);
  move(record.gainLimitCfgMinGain, config.gainLimitationCfg.minGain);
  move(record.defringeCfgDiffHigh, config.defringeCfg.diffHigh);
  move(record.defringeCfgDiffLow, config.defringeCfg.diffLow);
  CamDeviceWdrSaturationAdjustmentConfig_t& saturation = config.saturationAdjustmentCfg;
  move(record.satAdjustCfgSatRange, saturation.satRange);
  move(record.satAdjustCfgSatThrGainDown, saturation.satThrGainDown);
  move(record.satAdjustCfgSatThrGainUp, saturation.satThrGainUp);
  CamDeviceWdrHaloColorFadingConfig_t& halo = config.haloColorFadingCfg;
  // Two saturation limits apply to the block as a whole, followed by one logarithmic threshold for
  // each of six colours. The thresholds are copied as stored: no logarithm is taken in either
  // direction.
  move(record.haloColCfgLightSatLoThr, halo.lightSatLothr);
  move(record.haloColCfgLightSatHiThr, halo.lightSatHithr);
  move(record.haloColCfgLightRedThrLog, halo.lightRedThrLog);
  move(record.haloColCfgLightGreenThrLog, halo.lightGreenThrLog);
  move(record.haloColCfgLightBlueThrLog, halo.lightBlueThrLog);
  move(record.haloColCfgLightYellowThrLog, halo.lightYellowThrLog);
  move(record.haloColCfgLightCyanThrLog, halo.lightCyanThrLog);
  move(record.haloColCfgLightMagentaThrLog, halo.lightMagentaThrLog);
  move(record.highLightCfgBaseLog, config.highLightCfg.hlcBaseLog);
  move(record.highLightCfgSlope, config.highLightCfg.hlcSlope);
  move(record.lightEn, config.lightEn);
  // The curve and the average each have a coefficient, a maximum and a minimum. They are easily
  // confused because the names differ in one word, so check the middle part of a name before
  // changing a row.
  CamDeviceWdrDampConfig_t& damp = config.dampCfg;
  move(record.dampCfgDampMode, damp.dampMode);
  move(record.dampCfgDampCurveCoef, damp.dampCurveCoef);
  move(record.dampCfgDampCurveMax, damp.dampCurveMax);
  move(record.dampCfgDampCurveMin, damp.dampCurveMin);
  move(record.dampCfgDampAvgCoef, damp.dampAvgCoef);
  move(record.dampCfgDampAvgMax, damp.dampAvgMax);
  move(record.dampCfgDampAvgMin, damp.dampAvgMin);
  move(record.dampCfgDampCoefDecLimit, damp.dampCoefDecLimit);
  move(record.dampCfgDampCoefIncLimit, damp.dampCoefIncLimit);
  move(record.dampCfgDampFilterSize, damp.dampFilterSize);
  move(record.dampCfgDampHiThrLog, damp.dampHithrLog);
  move(record.dampCfgDampLoThrLog, damp.dampLothrLog);
  CamDeviceWdrColorWeightConfig_t& color = config.colorWeightCfg;
  // The coefficient, lightness weight and colour weight are manual values. wideDynamicRangeTable
  // has a row for the last one alone.
  move(record.colorWeiCfgWdrRgbCoef, color.wdrRgbCoef);
  move(record.colorWeiCfgWdrLightnessWeight, color.wdrLightnessWeight);
  move(record.colorWeiCfgWdrColorWeight, color.wdrColorWeight);
}

// The curve has a device structure of its own outside the manual configuration, so a caller has to
// run this map besides wideDynamicRange. X and Y belong to one curve and are moved together.
template <class Move>
void wideDynamicRangeGammaUp(Move move, TDatabaseWideDynamicRange_5_2_t& record, CamDeviceWdrGammaUpConfig_t& config) {
  move(record.gammaUpCurveX, config.gammaUpCurveX);
  move(record.gammaUpCurveY, config.gammaUpCurveY);
}

// Getter only: the table's float gain limits widen to doubles, its flags to bool_t.
template <class Move>
void wideDynamicRangeTable(Move move, TDatabaseAutoWideDynamicRange_5_2_Table_t& table, CamDeviceWdrAutoConfig_t& config) {
  move(table.gain, config.gain);
  // The table has the high and low strengths but no row for the overall strength that the manual
  // map carries.
  move(table.strengthCfgHighStrength, config.highStrength);
  move(table.strengthCfgLowStrength, config.lowStrength);
  move(table.ltmWeightCfgEntropyBase, config.entropyBase);
  move(table.ltmWeightCfgWdrLumaThr, config.wdrLumaThr);
  move(table.ltmWeightCfgEntropySlope, config.entropySlope);
  move(table.ltmCfgFlatLevel, config.flatLevel);
  move(table.gtmCfgFlatLevelGlobal, config.flatLevelGlobal);
  move(table.satAdjustCfgSatRange, config.satRange);
  // The device's automatic structure writes satThrGaindown, its manual one satThrGainDown. The two
  // maps need different spellings for the same quantity.
  move(table.satAdjustCfgSatThrGainDown, config.satThrGaindown);
  move(table.satAdjustCfgSatThrGainUp, config.satThrGainup);
  move(table.degammaCfgdeGamma, config.degamma);
  move(table.highLightCfgBaseLog, config.hlcBaseLog);
  move(table.haloColCfgLightSatLoThr, config.lightSatLothr);
  move(table.haloColCfgLightSatHiThr, config.lightSatHithr);
  move(table.haloColCfgLightRedThrLog, config.lightRedThrLog);
  move(table.haloColCfgLightGreenThrLog, config.lightGreenThrLog);
  move(table.haloColCfgLightBlueThrLog, config.lightBlueThrLog);
  move(table.haloColCfgLightYellowThrLog, config.lightYellowThrLog);
  move(table.haloColCfgLightCyanThrLog, config.lightCyanThrLog);
  move(table.haloColCfgLightMagentaThrLog, config.lightMagentaThrLog);
  // edr is found in the table alone; the manual map has no such row.
  move(table.edr, config.edr);
  move(table.ltmWeightCfgContrast, config.contrast);
  move(table.gtmWeightCfgFixedWeight, config.fixedWeight);
  move(table.gtmCfgLogWeight, config.logWeight);
  move(table.gtmCfgLogAnchorXLog, config.logAnchorXLog);
  move(table.gtmCfgLogAnchorSlope, config.logAnchorSlope);
  // Just the upper gain limit is carried; the manual map also has gainLimitCfgMinGain. The damping
  // and defringe settings likewise have no rows in this map.
  move(table.gainLimitCfgMaxGain, config.maxGain);
  move(table.highLightCfgSlope, config.hlcSlope);
  move(table.lightEn, config.lightEn);
  move(table.colorWeiCfgWdrColorWeight, config.wdrColorWeight);
}

// ---- Global tone mapping "GTM", "AGTM" ------------------------------------------------------

// The manual part; the block's enable and the black-white correction switch travel apart.
template <class Move>
void toneMapping(Move move, TDatabaseGlobalToneMapping_t& record, CamDeviceGtmManualConfig_t& config) {
  move(record.colorWeiCfgGtmRgbCoef, config.colorWeightCfg.gtmRgbCoef);
  move(record.colorWeiCfgGtmLightnessWeight, config.colorWeightCfg.gtmLightnessWeight);
  move(record.colorWeiCfgGtmColorWeight, config.colorWeightCfg.gtmColorWeight);
  // The correction's mode and limits are copied even while its switch is off, because that switch
  // does not pass through here. Turning it on later finds the stored values in place.
  move(record.blackWhiteCorCfgMode, config.blackWhiteCorrectionCfg.bwcorMode);
  move(record.blackWhiteCorCfgMinLog, config.blackWhiteCorrectionCfg.bwcorMinLog);
  move(record.blackWhiteCorCfgMaxLog, config.blackWhiteCorrectionCfg.bwcorMaxLog);
  move(record.blackWhiteCorCfgDampCoef, config.blackWhiteCorrectionCfg.bwcorDampCoef);
  // The selector and the parameters of the piecewise-linear, logarithmic and user curves are all
  // copied. The map does not act on the selector, so values of curves not in use survive as well.
  move(record.curveCfgGtmCurveSelect, config.curveCfg.gtmCurveSelect);
  move(record.curveCfgShiftBit, config.curveCfg.shiftBit);
  move(record.curveCfgPwlKneeXLog, config.curveCfg.pwlKneeXLog);
  move(record.curveCfgPwlKneeYLog, config.curveCfg.pwlKneeYLog);
  move(record.curveCfgPwlMaxLog, config.curveCfg.pwlMaxLog);
  move(record.curveCfgPwlMinLog, config.curveCfg.pwlMinLog);
  move(record.curveCfgLogKneeXLog, config.curveCfg.logKneeXLog);
  move(record.curveCfgLogKneeSlope, config.curveCfg.logKneeSlope);
  move(record.curveCfgUserCurve, config.curveCfg.userCurve);
}

// Getter only. The table's own edrLevel is not used: the getter derives the level from edr.
template <class Move>
void toneMappingTable(Move move, TDatabaseAutoGlobalToneMappingTable_t& table, CamDeviceGtmAutoConfig_t& config) {
  move(table.gain, config.gain);
  // The automatic configuration is flat and shortens the prefix to bwcor, where the manual one
  // nests these limits in blackWhiteCorrectionCfg.
  move(table.blackWhiteCorCfgMinLog, config.bwcorMinLog);
  move(table.blackWhiteCorCfgMaxLog, config.bwcorMaxLog);
  move(table.histContrastLimitLevel, config.histContrastLimitLevel);
  move(table.histHlcFactor, config.histHlcFactor);
  move(table.histLumaPreserveWeight, config.histLumaPreserveWeight);
  move(table.histMaxGain, config.histMaxGain);
  move(table.histMinGain, config.histMinGain);
  move(table.histStrength, config.histStrength);
  move(table.colorWeiCfgGtmColorWeight, config.gtmColorWeight);
  move(table.histLumaWeight, config.histLumaWeight);
  move(table.curveCfgUserCurve, config.userCurve);
  // The getter calls edrLevel with this same table value after the map has run, so edr and the
  // derived level describe one table.
  move(table.edr, config.edr);
}

// Getter only: one set for the whole auto record, whichever table is chosen.
template <class Move>
void toneMappingCurveInfo(Move move, TDatabaseAutoGlobalToneMappingCurveInfoConfig_t& info,
                          CamDeviceGtmCurveInfoConfig_t& config) {
  // Several names, such as histStrength and histMaxGain, also occur in toneMappingTable. They do
  // not collide: the getter passes config.gtmCurveInfo here, so these values land in the nested
  // structure and the table's at the top level of autoCfg.
  move(info.gtmCurveMode, config.gtmCurveMode);
  move(info.curveCfgUserCurveEn, config.userCurveEn);
  move(info.histContrastLimitLevel, config.histContrastLimitLevel);
  move(info.histLumaThrLog, config.histLumaThrLog);
  move(info.histLumaWeight, config.histLumaWeight);
  move(info.histHlcFactor, config.histHlcFactor);
  // This structure shortens the name to histLumaPresWeight, while the table and its target write
  // histLumaPreserveWeight.
  move(info.histLumaPresWeight, config.histLumaPresWeight);
  move(info.histCompressWeight, config.histCompressWeight);
  move(info.histMaxGain, config.histMaxGain);
  move(info.histMinGain, config.histMinGain);
  move(info.histStrength, config.histStrength);
  move(info.histDampCoef, config.histDampCoef);
}

// ---- Histograms "HTG", "HTG_2" ---------------------------------------------------------------

// The record's window is (horizontal offset, vertical offset, width, height), the device's order.
template <class Move>
void histogramWindow(Move move, uint16_t (&window)[4], CamDeviceWindow_t& config) {
  // Window {0, 60, 1920, 960} becomes hOffset 0, vOffset 60, width 1920, height 960. The third and
  // fourth values are sizes, not end positions. All four record values are 16-bit unsigned, so
  // none can be negative.
  move(window[0], config.hOffset);
  move(window[1], config.vOffset);
  move(window[2], config.width);
  move(window[3], config.height);
}

// Getter only: the unit's settings.
template <class Move>
void histogram(Move move, TDatabaseHistogram_t& record, CamDeviceHist64Config_t& config) {
  // Bins are left out because the record holds settings and measurements side by side, and the
  // setter stores the latter through histogramBins.
  move(record.mode, config.mode);
  move(record.channel, config.channel);
  histogramWindow(move, record.window, config.window);
  // The coefficients are copied whatever mode and channel say; they are not checked or scaled to a
  // common sum.
  move(record.rCoeff, config.rCoeff);
  move(record.gCoeff, config.gCoeff);
  move(record.bCoeff, config.bCoeff);
}

// Has a mode and a window but no channel or coefficients. It shares histogramWindow with the other
// unit, so a change in the window's order affects both.
template <class Move>
void histogram2(Move move, TDatabaseHistogram_2_t& record, CamDeviceHist256Config_t& config) {
  move(record.mode, config.mode);
  histogramWindow(move, record.window, config.window);
}

// Setter only: a measurement's bins.
template <class Move, class Record, class Bins>
void histogramBins(Move move, Record& record, Bins& bins) {
  // Both types are template parameters because the two histogram setters use different records and
  // bin structures. A pair fits if it has members bin and bins that move can assign; the number of
  // bins comes from those types.
  move(record.bin, bins.bins);
}

// ---- RGB-IR "RGBIR_2_1" ----------------------------------------------------------------------

template <class Move>
void rgbInfrared(Move move, TDatabaseRgbInfraredRadiation_2_1_t& record, CamDeviceRgbirConfig_t& config) {
  // The device spells out Threshold for the infrared and l values but keeps Th for the two
  // defect-pixel ones. The record's enable is not carried here.
  move(record.ccMatrix, config.ccMatrix);
  move(record.dpccMidTh, config.dpccMidTh);
  move(record.dpccTh, config.dpccTh);
  move(record.irThr, config.irThreshold);
  move(record.lThr, config.lThreshold);
}

// The values that travel as separate arguments, but for the getter's enable.
template <class Move>
void rgbInfraredSwitches(Move move, TDatabaseRgbInfraredRadiation_2_1_t& record, uint16_t& irBayerPattern,
                         uint16_t& irPathSelect, bool_t& irRawEnable, uint16_t& outRgbPattern, bool_t& rcccEnable) {
  // irBayerPattern, irPathSelect and outRgbPattern are all uint16_t references, and the two flags
  // share a type as well. A call with two of them exchanged compiles and stores the values in the
  // wrong fields, so keep the argument order.
  move(record.irBayerPattern, irBayerPattern);
  move(record.irPathSelect, irPathSelect);
  move(record.irRawEnable, irRawEnable);
  move(record.outRgbPattern, outRgbPattern);
  move(record.rcccEnable, rcccEnable);
}

// ---- Frame metadata "MT" ----------------------------------------------------------------

template <class Move>
void meanLuma(Move move, TDatabaseMetaMeanLuma_t& record, CamDeviceMetadataMeanLuma_t& config) {
  // The window count is passed on for the reader. Because the arrays below are complete, a count
  // of 9 comes with 25 windows, of which the first 9 matter.
  move(record.meanWinNum, config.meanWinNum);
  // All 25 windows and means, whatever meanWinNum says: both sides hold 25.
  for (size_t w = 0; w < 25; ++w) rectangleWindow(move, record.meanRoiWin[w], config.meanRoiWin[w]);
  // The four channel means and the total are measured values and are copied as given. The total is
  // not recomputed from the channels, so a caller that changes one has to update the other.
  move(record.redChannelMean, config.redChannelMean);
  move(record.grChannelMean, config.grChannelMean);
  move(record.gbChannelMean, config.gbChannelMean);
  move(record.blueChannelMean, config.blueChannelMean);
  move(record.totalMean, config.totalMean);
}

// Both types are open because meta uses this map for integration times and for analogue and
// digital gains. A type fits if it has max, min and step. Nothing is clamped: a minimum above the
// maximum passes through.
template <class Move, class RecordRange, class DeviceRange>
void range(Move move, RecordRange& record, DeviceRange& config) {
  move(record.max, config.max);
  move(record.min, config.min);
  move(record.step, config.step);
}

// Pairs the channels by name, so the member order of the two structures does not matter. meta uses
// it for the four white-balance sets and for the two sets of ISP gains.
template <class Move>
void channels(Move move, TDatabaseRawChannelFloat_t& record, CamDeviceRawChannelFloat_t& config) {
  move(record.redChannel, config.redChannel);
  move(record.grChannel, config.grChannel);
  move(record.gbChannel, config.gbChannel);
  move(record.blueChannel, config.blueChannel);
}

template <class Move>
void meta(Move move, TDatabaseMeta_t& record, CamDeviceMetadataConfig_t& config) {
  // The two modes sit directly in config, while the remaining values go into its metaInfo, reached
  // through the reference below.
  move(record.modeAwb, config.modeAwb);
  move(record.modeAe, config.modeAe);
  CamDeviceMetadataInfo_t& info = config.metaInfo;
  move(record.chipId, info.chipId);
  move(record.frameCount, info.frameCount);
  move(record.apertureSize, info.apertureSize);
  move(record.isoStrength, info.isoStrength);
  move(record.junctionTemperature, info.junctionTemperature);
  move(record.blackLevelPedestal, info.blackLevelPedestal);
  move(record.exposureNum, info.exposureNum);
  move(record.integrationTime, info.integrationTime);
  // Four entries of each array are copied, whatever exposureNum says. With exposureNum = 1,
  // entries 1 to 3 still receive the source's contents, so the reader has to stop at the count.
  for (size_t i = 0; i < 4; ++i) {
    range(move, record.integrationTimeRange[i], info.integrationTimeRange[i]);
    range(move, record.sensorAnalogGainRange[i], info.analogGainRange[i]);
    range(move, record.sensorDigitalGainRange[i], info.digitalGainRange[i]);
    channels(move, record.wbGain[i], info.wbGain[i]);
  }
  // The device drops the sensor prefix: sensorAnalogGain becomes analogGain. The ranges in the
  // loop above follow the same pattern.
  move(record.sensorAnalogGain, info.analogGain);
  move(record.sensorDigitalGain, info.digitalGain);
  move(record.dualConvGain, info.dualConvGain);
  // The ISP gains exist once for the frame, unlike the four wbGain sets, so they stay outside the
  // loop.
  channels(move, record.ispDgain, info.ispDgain);
  channels(move, record.ispWbGain, info.ispWbGain);
  move(record.luxIndex, info.luxIndex);
  move(record.totalGain, info.totalGain);
  move(record.ccmConfig.enable, info.ccmConfig.enable);
  // The enable lies directly in the device's ccmConfig, but the matrix and offset are one level
  // deeper, in currentCfg. The record holds all three side by side.
  move(record.ccmConfig.ccmMatrix, info.ccmConfig.currentCfg.ccMatrix);
  move(record.ccmConfig.ccmOffset, info.ccmConfig.currentCfg.ccOffset);
  // Four sets of 25 windows each, so a full pass copies 100 windows with their means.
  for (size_t m = 0; m < 4; ++m) meanLuma(move, record.meanLuma[m], info.meanLuma[m]);
}

}  // namespace tunebankx::maps

#endif

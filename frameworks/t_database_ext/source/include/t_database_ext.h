/* libtunebankx: the database bridge. For each ISP block a getter that fills the camera-device
 * configuration structures of cam_device_api.h from the block's records in an open tuning
 * database, and a setter that writes camera-device values back into them.
 *
 * Every call finds its records afresh by key (TDatabase_query) and keeps no state; it reads and
 * writes the live records, which nothing locks, so one database is used from one thread.
 *
 * Results: 0 success; 13 (RET_INVALID_PARM) for a zero handle or any NULL pointer argument,
 * before anything is read or written; otherwise the unchanged result of a failing query, traced
 * at Error naming the call. A getter that fails at a later query leaves what its earlier steps
 * wrote (each call says what); a getter that answers 0 has written every out-argument.
 *
 * Conversions: a record flag (one byte) widens to bool_t 0 or 1, a bool_t is stored as 1 when not
 * 0; record enumerations (uint8/uint16) widen to the four-byte enumerations, which keep their low
 * bits on the way back, without range checks; float values into integer fields are truncated
 * toward zero and saturated at the field's limits, NaN giving 0; loops over counts a record
 * holds stop at the capacity of the structure they fill.
 *
 * Auto tables: a getter of a block with gain tables stores 0 into the auto record's tableIdx,
 * reads tables[0], or tables[1] when *pHdr is BOOL_TRUE (exactly 1), sets the mode from the auto
 * record's enable and autoLevel to the number of the table's 20 gains that are not 0. */
#ifndef T_DATABASE_EXT_H
#define T_DATABASE_EXT_H

#include <stdint.h>

#include "cam_device_api.h"
#include "t_database_core.h"

#define TDATABASE_EXT_API __attribute__((visibility("default")))

TCOMMON_BEGIN_DECLS

/* ---- Auto work mode ("AWM") -------------------------------------------------------------- */

/* workMode = the record's autoWorkMode. */
TDATABASE_EXT_API int TDatabaseAutoWorkMode_get(TDatabaseHandle_t handle, CamDeviceModuleAutoCtrlConfig_t* pConfig2);
/* autoWorkMode = the low 8 bits of workMode. */
TDATABASE_EXT_API int TDatabaseAutoWorkMode_set(TDatabaseHandle_t handle, CamDeviceModuleAutoCtrlConfig_t* pConfig3);

/* ---- Auto white balance 4 ("AWB_4", 3A interface "3AI_2"), its calibration data ("AWB_4_CD") */

/* The configuration, region, face settings and mode from "AWB_4": every element of the fixed
 * arrays, the region's windows up to its count (at most 25) and the others cleared. *pAwbEnable,
 * analogGain[0] and integrationTime[0] of the metadata's metaInfo from the 3A interface record.
 * Both records are queried before the first write. */
TDATABASE_EXT_API int TDatabaseAutoWhiteBalance_4_get(TDatabaseHandle_t handle, bool_t* pEnable,
                                                      CamDeviceAwbConfig_t* pConfig2, CamDeviceRoi_t* pConfig3,
                                                      CamDeviceAwbFrontGroundConfig_t* pConfig4,
                                                      CamDeviceMetadataConfig_t* pImageMetadataCfg, bool_t* pAwbEnable,
                                                      CamDeviceAwbMode_t* pAwbMode);
/* The ten colour-temperature weights; nothing else changes. */
TDATABASE_EXT_API int TDatabaseAutoWhiteBalance_4_set(TDatabaseHandle_t handle, CamDeviceAwbTemWeight_t* pConfig2);
/* Every field from the record, useManualCalib always BOOL_TRUE. */
TDATABASE_EXT_API int TDatabaseAutoWhiteBalance_4_CaliData_get(TDatabaseHandle_t handle, CamDeviceAwbCalibData_t* pConfig2);
/* Every field into the record, then its projection limits and fade curves into the first global
 * AWB entry of the calibration record, loaded or not. A failing "CLB" query leaves "AWB_4_CD"
 * written. */
TDATABASE_EXT_API int TDatabaseAutoWhiteBalance_4_CaliData_set(TDatabaseHandle_t handle, CamDeviceAwbCalibData_t* pConfig2);

/* ---- Miscellaneous record ("MISC") ------------------------------------------------------- */

/* *pNrReloc = the record's nrReloc. */
TDATABASE_EXT_API int TDatabaseMisc_get(TDatabaseHandle_t handle, bool_t* pNrReloc);

/* ---- Black level subtraction ("BLS", "ABLS", calibration "CLB") -------------------------- */

/* manualCfg.bls and *pBitWidth: the record's own when it overrides the calibration, else the
 * first black-level profile of a loaded calibration (signed levels bit for bit), else the
 * record's again. A failing "CLB" query leaves everything unwritten; a failing "ABLS" query
 * leaves the manual levels and *pBitWidth written. */
TDATABASE_EXT_API int TDatabaseBlackLevelSubtraction_get(TDatabaseHandle_t handle, bool_t* pHdr,
                                                         CamDeviceBlsConfig_t* pConfig2, uint8_t* pBitWidth);
/* The four levels; overrideCaliEn and bitWidth keep their values. */
TDATABASE_EXT_API int TDatabaseBlackLevelSubtraction_set(TDatabaseHandle_t handle, CamDeviceBlsManualConfig_t* pConfig3);

/* ---- 2D noise reduction 5.2 ("2DNR_5_2", "A2DNR_5_2") ----------------------------------- */

/* A failing auto query leaves *pEnable, *pLumaCtrolEnable and manualCfg written. */
TDATABASE_EXT_API int TDatabase2DNoiseReduction_5_2_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                                        bool_t* pLumaCtrolEnable, CamDevice2DnrConfig_t* pConfig2);
/* enable and lumaCtrolEnable keep their values. */
TDATABASE_EXT_API int TDatabase2DNoiseReduction_5_2_set(TDatabaseHandle_t handle, CamDevice2DnrManualConfig_t* pConfig2);

/* ---- Auto exposure 4 ("AE_4") ------------------------------------------------------------- */

/* The controller's settings, anti-flicker and scene modes, the exposure region (pConfig4: roiNum
 * and roiWeight as stored, the first roiNum windows, at most 25, from the record and the others
 * cleared), the second region (pConfig5: all 25 windows, from expV3RoiNum, expV3RoiWeight and
 * expV3RoiWindow), the exposure table (all 8 rows and expTableNum) and the foreground weights.
 * Window rows are {hOffset, vOffset, width, height, weight}; the four coordinates are truncated
 * and saturated into 16 bits, NaN giving 0. The stored result is not handed out. */
TDATABASE_EXT_API int TDatabaseAutoExposure_4_get(TDatabaseHandle_t handle, bool_t* pEnable, CamDeviceAeConfig_t* pConfig2,
                                                  CamDeviceAeMode_t* pConfig3, CamDeviceRoi_t* pConfig4,
                                                  CamDeviceRoi_t* pConfig5, CamDeviceExpTable_t* pConfig6,
                                                  CamDeviceAeFrontGroundConfig_t* pConfig7);
/* The controller's result: meanluma and lumaIndex; nothing else of the record changes. */
TDATABASE_EXT_API int TDatabaseAutoExposure_4_set(TDatabaseHandle_t handle, CamDeviceAeResult_t* pConfig8);

/* ---- Exposure statistics 2 ("AES_2") ------------------------------------------------------ */

/* The set-up and the window; the stored statistics are not handed out. */
TDATABASE_EXT_API int TDatabaseAutoExposureStatistics_2_get(TDatabaseHandle_t handle, bool_t* pEnable,
                                                            CamDeviceExpV2Config_t* pConfig2, CamDeviceWindow_t* pConfig3);
/* The 4096 statistics words, the low 16 bits of their type, and the window; enable,
 * windowSetCustomEnable and inputSelect keep their values. */
TDATABASE_EXT_API int TDatabaseAutoExposureStatistics_2_set(TDatabaseHandle_t handle, CamDeviceExpV2Statistics_t* pConfig2,
                                                            CamDeviceWindow_t* pConfig3);

/* ---- Colour correction 1.1 ("CCM_1_1", "ACCM_1_1", calibration "CLB") -------------------- */

/* manualCfg as for the black levels, from the first colour-correction profile; the table is
 * always tables[0], damping the record's own. */
TDATABASE_EXT_API int TDatabaseColorCorrectionMatrix_1_1_get(TDatabaseHandle_t handle, bool_t* pEnable,
                                                             CamDeviceCcmConfig_t* pConfig2);
TDATABASE_EXT_API int TDatabaseColorCorrectionMatrix_1_1_set(TDatabaseHandle_t handle, CamDeviceCcmManualConfig_t* pConfig3);

/* ---- Colour processing 1.0 ("CP_1_0", "ACP_1_0") ----------------------------------------- */

TDATABASE_EXT_API int TDatabaseColorProcess_1_0_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                                    CamDeviceCprocConfig_t* pConfig2, CamDeviceCprocYuvRangeS_t* pYuvRange);
TDATABASE_EXT_API int TDatabaseColorProcess_1_0_set(TDatabaseHandle_t handle, CamDeviceCprocManualConfig_t* pConfig3,
                                                    CamDeviceCprocYuvRangeS_t* pConfig4);

/* ---- Compand 1.1 ("CPD_1_1") --------------------------------------------------------------- */

/* The 64 + 64 curve points; expandUseOutYcurve, which the record does not keep, is BOOL_FALSE. */
TDATABASE_EXT_API int TDatabaseCompand_1_1_get(TDatabaseHandle_t handle, bool_t* pEnable, CamDeviceCpdConfig_t* pConfig2);
/* The curve points; enable keeps its value, expandUseOutYcurve is not stored. */
TDATABASE_EXT_API int TDatabaseCompand_1_1_set(TDatabaseHandle_t handle, CamDeviceExpandConfig_t* pConfig3);

/* ---- Defect pixel cluster correction ("DPCC", "ADPCC") ------------------------------------ */

/* The whole 2048-entry bad-pixel table in both directions, whatever bptNum says; pHdr is only
 * checked; the auto record has no tables and its tableIdx is not written. */
TDATABASE_EXT_API int TDatabaseDefectPixelClusterCorrection_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                                                CamDeviceDpccConfig_t* pConfig2);
TDATABASE_EXT_API int TDatabaseDefectPixelClusterCorrection_set(TDatabaseHandle_t handle,
                                                                CamDeviceDpccManualConfig_t* pConfig3);

/* ---- Demosaic 2 ("DMSC_2", "ADMSC_2") ------------------------------------------------------ */

/* The calibration holds no aberration coefficients: cacCfg comes from the record. */
TDATABASE_EXT_API int TDatabaseDemosaic_2_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                              CamDeviceDmscConfig_t* pConfig2, bool_t* pCacEnable,
                                              bool_t* pDeMoireEnable, bool_t* pDePurpleEnable, bool_t* pSharpenEnable,
                                              bool_t* pSharpenLineEnable, bool_t* pSkinEnable);
/* The block's enable and manual part into "DMSC_2", then *mode into the enable of "ADMSC_2"; a
 * failing "ADMSC_2" query leaves "DMSC_2" written. The sub-block flags keep their values. */
TDATABASE_EXT_API int TDatabaseDemosaic_2_set(TDatabaseHandle_t handle, bool_t* enable, bool_t* mode,
                                              CamDeviceDmscManualConfig_t* pConfig3);

/* ---- Digital gain ("DG") ------------------------------------------------------------------ */

TDATABASE_EXT_API int TDatabaseDigitalGain_get(TDatabaseHandle_t handle, bool_t* pEnable, CamDeviceDgConfig_t* pConfig2);
/* The four gains; enable keeps its value. */
TDATABASE_EXT_API int TDatabaseDigitalGain_set(TDatabaseHandle_t handle, CamDeviceDgManualConfig_t* pConfig3);

/* ---- Edge enhancement 2 ("EE_2", "AEE_2") --------------------------------------------------- */

TDATABASE_EXT_API int TDatabaseEdgeEnhance_2_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                                 CamDeviceEeConfig_t* pConfig2, bool_t* pCaEn, bool_t* pCurveEn,
                                                 bool_t* pDciEn);
/* The four enable flags keep their values. */
TDATABASE_EXT_API int TDatabaseEdgeEnhance_2_set(TDatabaseHandle_t handle, CamDeviceEeManualConfig_t* pConfig3);

/* ---- Exposure control 2 ("EC_2") ---------------------------------------------------------- */

/* The four analog and digital gains and integration times; the total gain is not handed out. */
TDATABASE_EXT_API int TDatabaseExposureControl_2_get(TDatabaseHandle_t handle, CamDeviceSensorGain_t* pConfig2,
                                                     CamDeviceSensorExposureControl_t* pConfig3);
/* Gains from pConfig3, integration times from pConfig2's currIntTime, and the total gain
 * currIntTime[0] / intTimeRange[0].max * aGain[0] * dGain[0] * digitalGainB of pConfig4, in single
 * precision. A zero maximum integration time is refused with 13 and the record keeps its values. */
TDATABASE_EXT_API int TDatabaseExposureControl_2_set(TDatabaseHandle_t handle, CamDeviceSensorStatus_t* pConfig2,
                                                     CamDeviceSensorGain_t* pConfig3, CamDeviceDgStatus_t* pConfig4,
                                                     CamDeviceSensorInfo_t* pConfig5);

/* ---- Focus control ("FC") ------------------------------------------------------------------ */

/* posMode = mode (widened), position. */
TDATABASE_EXT_API int TDatabaseFocusControl_get(TDatabaseHandle_t handle, CamDeviceSensorFocusPos_t* pConfig2);
/* mode = the low 16 bits of posMode, position; the record's enable keeps its value. */
TDATABASE_EXT_API int TDatabaseFocusControl_set(TDatabaseHandle_t handle, CamDeviceSensorFocusPos_t* pConfig2);

/* ---- Gamma correction 2 ("GC_2", "AGC_2") --------------------------------------------------- */

TDATABASE_EXT_API int TDatabaseGammaCorrection_2_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                                     CamDeviceGcConfig_t* pConfig2);
TDATABASE_EXT_API int TDatabaseGammaCorrection_2_set(TDatabaseHandle_t handle, CamDeviceGcManualConfig_t* pConfig3);

/* ---- Lens shading correction 3 ("LSC_3", "ALSC_3", calibration "CLB") ------------------- */

/* manualCfg (the four 33 x 33 grids, red, green-red, green-blue, blue, and the sector sizes): the
 * record's own when it overrides the calibration, else the second lens-shading profile of a
 * loaded calibration that holds one (its first 16 sector heights), else the record's again. A
 * failing "CLB" query leaves *pEnable written only; a failing "ALSC_3" query leaves *pEnable and
 * manualCfg written. damping and interMode are the auto record's own, whichever table. */
TDATABASE_EXT_API int TDatabaseLensShadingCorrection_3_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                                           CamDeviceLscConfig_t* pConfig2);
/* The grids and sector sizes; enable and overrideCaliEn keep their values. */
TDATABASE_EXT_API int TDatabaseLensShadingCorrection_3_set(TDatabaseHandle_t handle, CamDeviceLscManualConfig_t* pConfig3);

/* ---- Wide dynamic range 5.2 ("WDR_5_2", "AWDR_5_2") ----------------------------------------- */

/* manualCfg and the gamma-up curve from the manual record; the chosen table's arrays whole into
 * autoCfg (the float gain limits as doubles), edrLevel 0 when all its EDR values are 0, else 1
 * plus the leading strictly rising steps. A failing "AWDR_5_2" query leaves *pEnable, manualCfg
 * and the gamma-up curve written. */
TDATABASE_EXT_API int TDatabaseWideDynamicRange_5_2_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                                        CamDeviceWdrConfig_t* pConfig2,
                                                        CamDeviceWdrGammaUpConfig_t* pConfigGammaUp);
/* The manual configuration and the gamma-up curve; enable and the auto record keep theirs. */
TDATABASE_EXT_API int TDatabaseWideDynamicRange_5_2_set(TDatabaseHandle_t handle, CamDeviceWdrManualConfig_t* pConfig3,
                                                        CamDeviceWdrGammaUpConfig_t* pConfigGammaUp);

/* ---- Global tone mapping ("GTM", "AGTM") ---------------------------------------------------- */

/* autoCfg.edrLevel is derived from the chosen table's edr (0 when all are zero, else 1 plus the
 * leading strictly rising steps), not taken from the table; autoCfg.gtmCurveInfo is the auto
 * record's own, the same for every table. A failing "AGTM" query leaves *pEnable, *bwCorEnable
 * and manualCfg written. */
TDATABASE_EXT_API int TDatabaseGlobalToneMapping_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                                     bool_t* bwCorEnable, CamDeviceGtmConfig_t* pConfig2);
/* The manual part and the black-white correction switch; enable keeps its value. */
TDATABASE_EXT_API int TDatabaseGlobalToneMapping_set(TDatabaseHandle_t handle, bool_t* bwCorEnable,
                                                     CamDeviceGtmManualConfig_t* pConfig3);

/* ---- Histograms ("HTG": 32 bins, "HTG_2": 256 bins) ---------------------------------------- */

/* Getters hand out the unit's settings, never the stored bins; setters store a measurement's
 * bins and nothing else. */
TDATABASE_EXT_API int TDatabaseHistogram_get(TDatabaseHandle_t handle, bool_t* pEnable, CamDeviceHist64Config_t* pConfig2);
TDATABASE_EXT_API int TDatabaseHistogram_set(TDatabaseHandle_t handle, CamDeviceHist64Bins_t* pConfig3);
TDATABASE_EXT_API int TDatabaseHistogram_2_get(TDatabaseHandle_t handle, bool_t* pEnable,
                                               CamDeviceHist256Config_t* pConfig2);
TDATABASE_EXT_API int TDatabaseHistogram_2_set(TDatabaseHandle_t handle, CamDeviceHist256Bins_t* pConfig3);

/* ---- RGB-IR 2.1 ("RGBIR_2_1") -------------------------------------------------------------- */

/* Every pointer is required. The patterns and the path are plain 16-bit numbers, not tested. */
TDATABASE_EXT_API int TDatabaseRgbInfraredRadiation_2_1_get(TDatabaseHandle_t handle, bool_t* pEnable,
                                                            uint16_t* pIrBayerPattern, uint16_t* pIrPathSelect,
                                                            bool_t* pIrRawEnable, uint16_t* pOutRgbPattern,
                                                            bool_t* pRcccEnable, CamDeviceRgbirConfig_t* pConfig2);
/* The record's enable keeps its value. */
TDATABASE_EXT_API int TDatabaseRgbInfraredRadiation_2_1_set(TDatabaseHandle_t handle, uint16_t* pIrBayerPattern,
                                                            uint16_t* pIrPathSelect, bool_t* pIrRawEnable,
                                                            uint16_t* pOutRgbPattern, bool_t* pRcccEnable,
                                                            CamDeviceRgbirConfig_t* pConfig2);

/* ---- Green equilibration ("GE", "AGE") ----------------------------------------------------- */

/* A failing auto query leaves *pEnable and manualCfg written. */
TDATABASE_EXT_API int TDatabaseGreenEquilibration_get(TDatabaseHandle_t handle, bool_t* pEnable, bool_t* pHdr,
                                                      CamDeviceGeConfig_t* pConfig2);
/* The threshold; enable keeps its value. */
TDATABASE_EXT_API int TDatabaseGreenEquilibration_set(TDatabaseHandle_t handle, CamDeviceGeManualConfig_t* pConfig3);

/* ---- White balance gains 1.1 ("WB_1_1") ---------------------------------------------------- */

TDATABASE_EXT_API int TDatabaseWhiteBalance_1_1_get(TDatabaseHandle_t handle, bool_t* pEnable, CamDeviceWbConfig_t* pConfig2);
/* The four gains; enable keeps its value. */
TDATABASE_EXT_API int TDatabaseWhiteBalance_1_1_set(TDatabaseHandle_t handle, CamDeviceManualWbConfig_t* pConfig3);

/* ---- Frame metadata ("MT") ---------------------------------------------------------------- */

/* With a file name, the record is first loaded from that metadata file (TDatabase_metaLoad; its
 * failure is answered, pConfig2 untouched). The record's fields into pConfig2; the parts it does
 * not keep (ccmConfig.currentMode, histBins) are cleared. pFilename may be NULL. */
TDATABASE_EXT_API int TDatabaseMeta_get(TDatabaseHandle_t handle, const char* pFilename,
                                        CamDeviceMetadataConfig_t* pConfig2);
/* pConfig2 into the record, then, with a file name, the record saved to that file
 * (TDatabase_metaSave; its failure is answered, the record already updated). */
TDATABASE_EXT_API int TDatabaseMeta_set(TDatabaseHandle_t handle, const char* pFilename,
                                        CamDeviceMetadataConfig_t* pConfig2);

TCOMMON_END_DECLS

#endif

// The bridge calls through the shared library: auto white balance and its calibration data,
// green equilibration, the small blocks, demosaic, the metadata, tone mapping, histograms and
// RGB-IR.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tunebankx_testing.h"
#include "tunebank_testing.h"
#include "t_database_ext.h"

using tunebank_test::Database;
using namespace tunebankx_test;

namespace {

// ---- Auto white balance, its calibration data ---------------------------------------------------

struct AwbCall {
  // Outputs start at the pattern 0xee, neither BOOL_TRUE nor BOOL_FALSE, so an output the getter
  // leaves unwritten fails its expectation instead of matching by chance.
  bool_t enable = static_cast<bool_t>(0xee);
  // This one starts at a valid flag; the test of the 3A interface sets it to the opposite of the
  // expected value before it calls run.
  bool_t awbEnable = BOOL_TRUE;
  CamDeviceAwbMode_t mode = static_cast<CamDeviceAwbMode_t>(0xee);
  Box<CamDeviceAwbConfig_t> pConfig = filledBox<CamDeviceAwbConfig_t>(0xee);
  Box<CamDeviceRoi_t> pRegion = filledBox<CamDeviceRoi_t>(0xee);
  Box<CamDeviceAwbFrontGroundConfig_t> pFace = filledBox<CamDeviceAwbFrontGroundConfig_t>(0xee);
  Box<CamDeviceMetadataConfig_t> pMeta = filledBox<CamDeviceMetadataConfig_t>(0xee);
  // Hands the members to one get as its outputs. The boxes belong to the AwbCall, so the results
  // stay readable for as long as it lives. The call takes awbEnable and mode last, unlike the
  // order of the members.
  int run(Database& database) {
    return TDatabaseAutoWhiteBalance_4_get(database.handle(), &enable, pConfig.get(), pRegion.get(), pFace.get(),
                                           pMeta.get(), &awbEnable, &mode);
  }
};

TEST(AutoWhiteBalance, SpreadsTheRecordOverTheConfigurationFaceAndMode) {
  Database database;
  // The query gives a pointer to the record the bridge itself reads, so plain assignments through
  // it are the whole setup and no store step follows.
  auto* pRecord = database.query<TDatabaseAutoWhiteBalance_4_t>("AWB_4");
  pRecord->enable = true;
  // 0x101 does not fit in one byte: a copy through 8 bits would hand out 1, so the expectation on
  // the mode demands the full value.
  pRecord->mode = 0x101;
  pRecord->confoundPointTl84CustomPosEn = true;
  pRecord->confoundPointTl84Bg = 0.5f;
  pRecord->confoundPointTl84Rg = 0.75f;
  pRecord->confoundPointD65Thr = 0.125f;
  pRecord->temPreferenceCwf = 4100;
  pRecord->confoundPointNum = 2;
  // Slot 24 is the last one and lies beyond the count of 2. A copy that stopped at the count would
  // leave the 0xee fill there, and the expectations on slot 24 would fail.
  pRecord->confoundPositionCustom[24] = {true, 1, 2, 3, 4};
  pRecord->calibPointNum = 2;
  pRecord->calibPoint[24] = {true, 5, 6, 7, 8};
  // The last row with a column other than the row number: a copy that stops early or swaps the two
  // indices misses the 900.
  pRecord->grayPreference[9].grayBgain[17] = 900;
  pRecord->grayPreference[9].preferenceGainEnable = true;
  pRecord->lightWeightLevel[9].weight[17] = 0.25f;
  pRecord->performanceOptiMode = 2;
  pRecord->awbDampingCfgUseManualDampCoff = true;
  pRecord->faceAwbEnable = true;
  pRecord->faceAwbRoiNum = 3;
  pRecord->faceAwbRg = 1.5f;
  pRecord->awbTemWeight[0] = 9;
  AwbCall call;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  EXPECT_EQ(BOOL_TRUE, call.enable);
  EXPECT_EQ(static_cast<CamDeviceAwbMode_t>(0x101), call.mode);
  const CamDeviceAwbConfig_t& config = *call.pConfig;
  EXPECT_EQ(BOOL_TRUE, config.confoundPointTl84.customPositionEnable);
  EXPECT_EQ(0.5f, config.confoundPointTl84.bg);
  EXPECT_EQ(0.75f, config.confoundPointTl84.rg);
  EXPECT_EQ(0.125f, config.confoundPointD65.threshold);
  // The record's Cwf flag was not set, so this shows that a false flag is written over the fill
  // too, and that the Tl84 values do not spill into the neighbouring point.
  EXPECT_EQ(BOOL_FALSE, config.confoundPointCwf.customPositionEnable);
  EXPECT_EQ(4100, config.temPreference.preferenceCwf);
  // All 25 custom positions and calibration points, whatever the counts say.
  EXPECT_EQ(2, config.confoundPointNum);
  EXPECT_EQ(1, config.confoundPointCustom[24].customPositionEnable);
  // The record's initialiser {true, 1, 2, 3, 4} ends in the weight, hence 4. In {true, 5, 6, 7, 8}
  // below, the threshold is the fourth member, hence 7.
  EXPECT_EQ(4.0f, config.confoundPointCustom[24].weight);
  EXPECT_EQ(BOOL_TRUE, config.calibPoint[24].customPositionEnable);
  EXPECT_EQ(7.0f, config.calibPoint[24].threshold);
  EXPECT_EQ(900, config.grayPreference[9].grayBgain[17]);
  EXPECT_EQ(BOOL_TRUE, config.grayPreference[9].preferenceGainEnable);
  EXPECT_EQ(0.25f, config.lightWeightLevel[9].weight[17]);
  EXPECT_EQ(CAMDEV_AWB_PERFORMANCE_FAST_OPTIMIZATION, config.performanceOptiMode);
  EXPECT_EQ(BOOL_TRUE, config.awbDampingCfg.useManualDampCoff);
  EXPECT_EQ(BOOL_TRUE, call.pFace->faceAwbEnable);
  EXPECT_EQ(3, call.pFace->roiNum);
  EXPECT_EQ(1.5f, call.pFace->rg);
}

TEST(AutoWhiteBalance, TheRegionWritesItsCountOfWindowsWithinTheStructureAndClearsTheRest) {
  struct Case {
    uint8_t roiNum;
    size_t written;  // windows written; the others are cleared
  };
  // Below the limit, exactly at it and far beyond it: a count of 200 still writes only the 25
  // windows the structure has room for.
  for (const Case& c : {Case{2, 2}, Case{25, 25}, Case{200, 25}}) {
    // A new database and a newly filled AwbCall for each case, so no window of one case can pass
    // for a result of the next.
    Database database;
    auto* pRecord = database.query<TDatabaseAutoWhiteBalance_4_t>("AWB_4");
    pRecord->roiNum = c.roiNum;
    pRecord->roiWeight = 0.5f;
    // Every row of the record gets the values, not just the counted ones. Windows found cleared
    // after the call are therefore the getter's work and not copies of empty rows.
    for (auto& row : pRecord->roiWindow) {
      // The order is horizontal offset, vertical offset, width, height, weight. The first four
      // become 16-bit integers: 10.9 gives 10, -3 gives 0, 70000 gives 65535 and NaN gives 0. The
      // weight stays a float.
      const float window[5] = {10.9f, -3, 70000, std::numeric_limits<float>::quiet_NaN(), 0.25f};
      memcpy(row, window, sizeof window);
    }
    AwbCall call;
    ASSERT_EQ(RET_SUCCESS, call.run(database));
    // The count is handed out as stored, 200 included; only the number of windows written is
    // limited to 25.
    EXPECT_EQ(c.roiNum, call.pRegion->roiNum);
    EXPECT_EQ(0.5f, call.pRegion->roiWeight);
    for (size_t i = 0; i < 25; ++i) {
      const CamDeviceRoiWindow_t& window = call.pRegion->roiWindow[i];
      if (i < c.written) {
        // Truncated toward zero and saturated; NaN gives 0.
        EXPECT_EQ(10, window.window.hOffset) << i;
        EXPECT_EQ(0, window.window.vOffset) << i;
        EXPECT_EQ(65535, window.window.width) << i;
        EXPECT_EQ(0, window.window.height) << i;
        EXPECT_EQ(0.25f, window.weight) << i;
      } else {
        // Cleared means zero in every byte. The comparison is on raw bytes, so leftovers of the
        // 0xee fill show in whichever member they lie.
        EXPECT_EQ(bytes(CamDeviceRoiWindow_t{}), bytes(window)) << i;
      }
    }
  }
}

TEST(AutoWhiteBalance, TheThreeAInterfaceGivesTheMetadataGainAndTime) {
  struct Case {
    bool awbEnable;
    float integrationTime;
    uint32_t expected;
  };
  // Each row gives the stored time and the unsigned 32-bit time expected: 33333.9 is cut to 33333,
  // a negative time gives 0, 1e20 stops at the largest value and NaN gives 0. A plain cast is
  // undefined in C++ for the last three inputs, so the conversion has to check the range first.
  const Case cases[] = {
      {true, 33333.9f, 33333},
      {true, -5, 0},
      {true, 1e20f, 4294967295u},
      {true, std::numeric_limits<float>::quiet_NaN(), 0},
      // Also without the 3A interface driving the white balance, every output is written.
      {false, 100.5f, 100},
  };
  for (const Case& c : cases) {
    Database database;
    auto* pInterface = database.query<TDatabase3AInterface_2_t>("3AI_2");
    pInterface->awbEnable = c.awbEnable;
    pInterface->sensorGain = 2.5f;
    pInterface->integrationTime = c.integrationTime;
    AwbCall call;
    // Starts at the opposite of the expected flag, so the check below passes only if the getter
    // writes it.
    call.awbEnable = c.awbEnable ? BOOL_FALSE : BOOL_TRUE;
    ASSERT_EQ(RET_SUCCESS, call.run(database));
    EXPECT_EQ(c.awbEnable ? BOOL_TRUE : BOOL_FALSE, call.awbEnable) << c.integrationTime;
    EXPECT_EQ(2.5f, call.pMeta->metaInfo.analogGain[0]);
    EXPECT_EQ(c.expected, call.pMeta->metaInfo.integrationTime[0]) << c.integrationTime;
    // Only the first of each is the bridge's.
    EXPECT_EQ(bytes(*filledBox<uint32_t>(0xee)), bytes(call.pMeta->metaInfo.integrationTime[1]));
  }
}

TEST(AutoWhiteBalance, TheSetterStoresTheTemperatureWeightsOnly) {
  Database database;
  auto* pRecord = database.query<TDatabaseAutoWhiteBalance_4_t>("AWB_4");
  pRecord->enable = true;
  CamDeviceAwbTemWeight_t weights = {0.5f, 1, 2, 3, 4, 5, 6, 7, 8, 9.25f};
  // A copy of the whole record from before the set. The new weights are patched into it further
  // down, and it must then equal the stored record byte for byte, which covers the enable flag and
  // every other field at once.
  TDatabaseAutoWhiteBalance_4_t before = *pRecord;
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoWhiteBalance_4_set(database.handle(), &weights));
  // The weights are an array here, so sizeof covers all ten floats and not the size of a pointer.
  EXPECT_EQ(0, memcmp(weights, pRecord->awbTemWeight, sizeof weights));
  memcpy(before.awbTemWeight, weights, sizeof weights);
  EXPECT_EQ(bytes(before), bytes(*pRecord));
}

TEST(AutoWhiteBalanceCalibData, TheSetMirrorsLimitsAndFadesIntoTheCalibrationLoadedOrNot) {
  // The loaded flag must not decide whether the values are mirrored: both rounds expect the same
  // numbers, and the flag itself must come out as it went in.
  for (bool isLoaded : {false, true}) {
    Database database;
    auto* pCalibration = database.query<TDatabaseCalibration_t>("CLB");
    pCalibration->isLoaded = isLoaded;
    pCalibration->sensor.awb.globalNumber = 1;
    // A marker: the data set below carries a kFactor of 1.25, and this 3 has to survive in the
    // calibration.
    pCalibration->sensor.awb.globals[0].kFactor = 3;
    auto pData = zeroedBox<CamDeviceAwbCalibData_t>();
    // A flag of 2 must be stored as true, not lost in the narrowing.
    pData->useManualCalib = static_cast<bool_t>(2);
    pData->rgProjMax = 1.75f;
    pData->rgProjIndoorMin = 0.5f;
    // The last entry of one fade table and the first of another. In the calibration they go by
    // other names: fade1 lands in afGlobalFade1, fade2GainDist in afGlobalGainDistance2.
    pData->fade1[15] = 6;
    pData->fade2GainDist[0] = 7;
    pData->kFactor = 1.25f;
    // A negative size shows that the field stays signed on the way into the record and back out of
    // it.
    pData->expPriorFilterSizeMax = -3;
    ASSERT_EQ(RET_SUCCESS, TDatabaseAutoWhiteBalance_4_CaliData_set(database.handle(), pData.get()));
    auto* pRecord = database.query<TDatabaseAutoWhiteBalance_4_CalibData_t>("AWB_4_CD");
    EXPECT_TRUE(pRecord->useManualCalib);
    EXPECT_EQ(1.75f, pRecord->rgProjMax);
    EXPECT_EQ(-3, pRecord->expPriorFilterSizeMax);
    const TDatabaseCalibrationSensorAwbGlobal_t& global = pCalibration->sensor.awb.globals[0];
    EXPECT_EQ(1.75f, global.fRgProjMax);
    EXPECT_EQ(0.5f, global.fRgProjIndoorMin);
    EXPECT_EQ(6.0f, global.afGlobalFade1[15]);
    EXPECT_EQ(7.0f, global.afGlobalGainDistance2[0]);
    // Only the limits and fades reach the calibration.
    EXPECT_EQ(3.0f, global.kFactor);
    EXPECT_EQ(isLoaded, pCalibration->isLoaded);
    // A get hands the whole record back, always as a manual calibration.
    pData->useManualCalib = BOOL_FALSE;
    // The second set stores a false flag, so the BOOL_TRUE expected from the get below cannot come
    // from the record.
    ASSERT_EQ(RET_SUCCESS, TDatabaseAutoWhiteBalance_4_CaliData_set(database.handle(), pData.get()));
    auto pOut = filledBox<CamDeviceAwbCalibData_t>(0xee);
    ASSERT_EQ(RET_SUCCESS, TDatabaseAutoWhiteBalance_4_CaliData_get(database.handle(), pOut.get()));
    EXPECT_EQ(BOOL_TRUE, pOut->useManualCalib);
    // 1.25 is the record's value while the calibration still holds 3, so the get reads the record
    // and not the mirrored calibration.
    EXPECT_EQ(1.25f, pOut->kFactor);
    EXPECT_EQ(-3, pOut->expPriorFilterSizeMax);
  }
}

// ---- Green equilibration, compand, digital gain, white balance ------------------------------

TEST(GreenEquilibration, TheTableFollowsHdrAndCountsItsGains) {
  Database database;
  auto* pAuto = database.query<TDatabaseAutoGreenEquilibration_t>("AGE");
  pAuto->enable = true;
  // The level counts the gains that are not zero, wherever they stand: 1, 2 and 4 give level 3.
  // Stopping at the first zero would give 2. The second table holds a single gain and gives level
  // 1.
  const float gains[] = {1, 2, 0, 4};
  memcpy(pAuto->tables[0].gains, gains, sizeof gains);
  pAuto->tables[0].threshold[0] = 1;
  pAuto->tables[0].threshold[19] = 0.5f;
  pAuto->tables[1].gains[0] = 8;
  pAuto->tables[1].threshold[0] = 0.25f;
  database.query<TDatabaseGreenEquilibration_t>("GE")->threshold = 0.125f;
  struct Case {
    bool_t hdr;
    uint8_t level;
    float firstGain;
  };
  // Only the exact value BOOL_TRUE selects the second table. A flag of 2 counts as not HDR and
  // expects the same level and gain as BOOL_FALSE.
  for (const Case& c : {Case{BOOL_FALSE, 3, 1}, Case{BOOL_TRUE, 1, 8}, Case{static_cast<bool_t>(2), 3, 1}}) {
    // The get resets the index to 0, so it is put out of place again in every round. It ends at 0
    // also when the values came from the second table.
    pAuto->tableIdx = 7;
    // Two enable flags are in play. This output follows the manual record GE, which was not
    // enabled, so it must turn to BOOL_FALSE. The enabled automatic record AGE shows only in the
    // mode.
    bool_t enable = BOOL_TRUE;
    bool_t hdr = c.hdr;
    auto pConfig = filledBox<CamDeviceGeConfig_t>(0xee);
    ASSERT_EQ(RET_SUCCESS, TDatabaseGreenEquilibration_get(database.handle(), &enable, &hdr, pConfig.get()));
    EXPECT_EQ(BOOL_FALSE, enable);
    EXPECT_EQ(0.125f, pConfig->manualCfg.threshold);
    EXPECT_EQ(0u, pAuto->tableIdx);
    EXPECT_EQ(CAMDEV_CFG_MODE_AUTO, pConfig->mode);
    EXPECT_EQ(c.level, pConfig->autoCfg.autoLevel) << c.hdr;
    EXPECT_EQ(c.firstGain, pConfig->autoCfg.gain[0]);
    EXPECT_EQ(c.hdr == BOOL_TRUE ? 0.25f : 1.0f, pConfig->autoCfg.threshold[0]);
    EXPECT_EQ(c.hdr == BOOL_TRUE ? 0.0f : 0.5f, pConfig->autoCfg.threshold[19]);
  }
}

TEST(SmallBlocks, SettersKeepTheEnableFlagAndTheCompandSwitchIsNotStored) {
  Database database;
  // The four setters take no enable argument. The flags are raised beforehand so that a setter
  // which rebuilt its record from nothing would be caught.
  database.query<TDatabaseCompand_1_1_t>("CPD_1_1")->enable = true;
  database.query<TDatabaseDigitalGain_t>("DG")->enable = true;
  database.query<TDatabaseWhiteBalance_1_1_t>("WB_1_1")->enable = true;
  database.query<TDatabaseGreenEquilibration_t>("GE")->enable = true;
  auto pExpand = zeroedBox<CamDeviceExpandConfig_t>();
  pExpand->expandCurveX[63] = 31;
  // Raised in the input, yet the getter must answer BOOL_FALSE at the end. That value also differs
  // from the 0xee fill, so the getter has to write it.
  pExpand->expandUseOutYcurve = BOOL_TRUE;
  ASSERT_EQ(RET_SUCCESS, TDatabaseCompand_1_1_set(database.handle(), pExpand.get()));
  CamDeviceDgManualConfig_t gains = {1, 2, 3, 4};
  ASSERT_EQ(RET_SUCCESS, TDatabaseDigitalGain_set(database.handle(), &gains));
  CamDeviceManualWbConfig_t wb = {{1.5f, 1, 1, 2}};
  ASSERT_EQ(RET_SUCCESS, TDatabaseWhiteBalance_1_1_set(database.handle(), &wb));
  CamDeviceGeManualConfig_t ge = {0.5f};
  ASSERT_EQ(RET_SUCCESS, TDatabaseGreenEquilibration_set(database.handle(), &ge));
  EXPECT_TRUE(database.query<TDatabaseCompand_1_1_t>("CPD_1_1")->enable);
  EXPECT_TRUE(database.query<TDatabaseDigitalGain_t>("DG")->enable);
  EXPECT_TRUE(database.query<TDatabaseWhiteBalance_1_1_t>("WB_1_1")->enable);
  EXPECT_TRUE(database.query<TDatabaseGreenEquilibration_t>("GE")->enable);
  // The last of the four gains 1, 2, 3, 4 is the one for R.
  EXPECT_EQ(4.0f, database.query<TDatabaseDigitalGain_t>("DG")->digitalGainR);
  bool_t enable = BOOL_FALSE;
  auto pConfig = filledBox<CamDeviceCpdConfig_t>(0xee);
  ASSERT_EQ(RET_SUCCESS, TDatabaseCompand_1_1_get(database.handle(), &enable, pConfig.get()));
  EXPECT_EQ(BOOL_TRUE, enable);
  EXPECT_EQ(31u, pConfig->expandCfg.expandCurveX[63]);
  // The Y curve was left at zero in the input, and zero must replace the 0xee fill as well.
  EXPECT_EQ(0u, pConfig->expandCfg.expandCurveY[0]);
  EXPECT_EQ(BOOL_FALSE, pConfig->expandCfg.expandUseOutYcurve);
}

// ---- The other blocks' worked examples ------------------------------------------------------

TEST(Narrowing, FlagsAndEnumerationsOfTheSetters) {
  Database database;
  auto pDpcc = zeroedBox<CamDeviceDpccManualConfig_t>();
  pDpcc->bptEnable = static_cast<bool_t>(7);
  pDpcc->bptNum = 3;
  // The last position lies far beyond the count of 3 and must still be stored: the setter copies
  // the whole table, not just the counted entries.
  pDpcc->bptPosX[2047] = 5;
  ASSERT_EQ(RET_SUCCESS, TDatabaseDefectPixelClusterCorrection_set(database.handle(), pDpcc.get()));
  auto* pDpccRecord = database.query<TDatabaseDefectPixelClusterCorrection_t>("DPCC");
  EXPECT_TRUE(pDpccRecord->bptEnable);
  EXPECT_EQ(5, pDpccRecord->bptPosX[2047]);

  CamDeviceCprocManualConfig_t cproc = {1, 2, 3, 4};
  CamDeviceCprocYuvRangeS_t range = {};
  // The record keeps the gamut in a narrow field, so 0x102 loses its upper byte and becomes 2. The
  // range below is kept whole: 0x10002 arrives unchanged.
  range.gamut = static_cast<CamDeviceCprocColorGamutType_t>(0x102);
  range.yuvRange = static_cast<CamDeviceCprocYuvRangeType_t>(0x10002);
  ASSERT_EQ(RET_SUCCESS, TDatabaseColorProcess_1_0_set(database.handle(), &cproc, &range));
  auto* pCproc = database.query<TDatabaseColorProcess_1_0_t>("CP_1_0");
  EXPECT_EQ(2, pCproc->gamut);
  EXPECT_EQ(0x10002u, pCproc->yuvRange);

  auto pEe = zeroedBox<CamDeviceEeManualConfig_t>();
  pEe->caCfg.caMode = CAMDEV_EE_CA_MODE2;
  pEe->dciCurveCfg.dciMode = CAMDEV_EE_DCI_CURVE_3SEC_MODE;
  auto* pEeRecord = database.query<TDatabaseEdgeEnhance_2_t>("EE_2");
  // The manual configuration carries the mode but the enable is the record's own, so a set must
  // leave it raised.
  pEeRecord->caEnable = true;
  ASSERT_EQ(RET_SUCCESS, TDatabaseEdgeEnhance_2_set(database.handle(), pEe.get()));
  EXPECT_EQ(2, pEeRecord->caMode);
  EXPECT_EQ(2, pEeRecord->dciCurveCfgDciMode);
  EXPECT_TRUE(pEeRecord->caEnable);

  auto pGc = zeroedBox<CamDeviceGcManualConfig_t>();
  pGc->standard = static_cast<bool_t>(5);
  ASSERT_EQ(RET_SUCCESS, TDatabaseGammaCorrection_2_set(database.handle(), pGc.get()));
  EXPECT_TRUE(database.query<TDatabaseGammaCorrection_2_t>("GC_2")->standard);

}

TEST(Demosaic, ModeReachesTheAutoRecordAndAberrationComesFromTheRecord) {
  Database database;
  auto* pRecord = database.query<TDatabaseDeMosaic_2_t>("DMSC_2");
  // Without the override the skin settings, the switches and the aberration coefficients are still
  // expected from the record.
  pRecord->overrideCaliEn = false;
  pRecord->dmscSkinEnable = true;
  auto pManual = zeroedBox<CamDeviceDmscManualConfig_t>();
  pManual->skinCfg.dmscSkinCbThrMin = -100;
  pManual->cacCfg.aBlue = 0.5f;
  // The two flags differ on purpose: enable belongs to the record DMSC_2 and mode to the enable of
  // the automatic record ADMSC_2. Swapped, both the check on that record and the one on outEnable
  // would fail.
  bool_t enable = BOOL_FALSE, mode = BOOL_TRUE;
  ASSERT_EQ(RET_SUCCESS, TDatabaseDemosaic_2_set(database.handle(), &enable, &mode, pManual.get()));
  EXPECT_TRUE(database.query<TDatabaseAutoDeMosaic_2_t>("ADMSC_2")->enable);
  EXPECT_TRUE(pRecord->dmscSkinEnable);
  auto* pAuto = database.query<TDatabaseAutoDeMosaic_2_t>("ADMSC_2");
  // True, false, true: the gap at index 1 shows that the flags are copied one by one and not
  // derived from a count.
  pAuto->tables[0].dmscDePurpleEnable[0] = true;
  pAuto->tables[0].dmscDePurpleEnable[2] = true;
  bool_t outEnable, hdr = BOOL_FALSE, flags[6];
  auto pConfig = filledBox<CamDeviceDmscConfig_t>(0xee);
  ASSERT_EQ(RET_SUCCESS, TDatabaseDemosaic_2_get(database.handle(), &outEnable, &hdr, pConfig.get(), flags, flags + 1,
                                                 flags + 2, flags + 3, flags + 4, flags + 5));
  EXPECT_EQ(BOOL_FALSE, outEnable);
  EXPECT_EQ(CAMDEV_CFG_MODE_AUTO, pConfig->configMode);
  // The sixth switch is the skin switch, raised in the record before the set and untouched by it.
  EXPECT_EQ(BOOL_TRUE, flags[5]);
  EXPECT_EQ(-100, pConfig->manualCfg.skinCfg.dmscSkinCbThrMin);
  // No calibration source exists for the coefficients: the record's, also without override.
  EXPECT_EQ(0.5f, pConfig->manualCfg.cacCfg.aBlue);
  EXPECT_EQ(BOOL_TRUE, pConfig->autoCfg.dmscDepurpleEnable[0]);
  EXPECT_EQ(BOOL_FALSE, pConfig->autoCfg.dmscDepurpleEnable[1]);
  EXPECT_EQ(BOOL_TRUE, pConfig->autoCfg.dmscDepurpleEnable[2]);
}

TEST(Meta, WindowsLandInTheRectanglesMembersAndFlagsNarrow) {
  Database database;
  auto pConfig = zeroedBox<CamDeviceMetadataConfig_t>();
  // The record keeps one byte of the mode: 0x101 becomes 1, which the getter hands out as the
  // metadata control mode.
  pConfig->modeAe = static_cast<CamDeviceAeWorkMode_t>(0x101);
  pConfig->metaInfo.ccmConfig.enable = static_cast<bool_t>(5);
  // The last window of the last entry, with four different numbers, so that a swapped offset or
  // size cannot go unnoticed.
  pConfig->metaInfo.meanLuma[3].meanRoiWin[24] = {10, 20, 30, 40};
  // With a null path the call exchanges values with the record and touches no file; the next test
  // passes a path to save and load.
  ASSERT_EQ(RET_SUCCESS, TDatabaseMeta_set(database.handle(), nullptr, pConfig.get()));
  auto* pRecord = database.query<TDatabaseMeta_t>("MT");
  EXPECT_EQ(1, pRecord->modeAe);
  EXPECT_TRUE(pRecord->ccmConfig.enable);
  const TDatabaseRectangle_t& rectangle = pRecord->meanLuma[3].meanRoiWin[24];
  EXPECT_EQ(10, rectangle.offset.x);
  EXPECT_EQ(20, rectangle.offset.y);
  EXPECT_EQ(30, rectangle.width);
  EXPECT_EQ(40, rectangle.height);
  auto pOut = filledBox<CamDeviceMetadataConfig_t>(0xee);
  ASSERT_EQ(RET_SUCCESS, TDatabaseMeta_get(database.handle(), nullptr, pOut.get()));
  EXPECT_EQ(CAMDEV_AE_WORK_MODE_METADATA_CTRL, pOut->modeAe);
  EXPECT_EQ(BOOL_TRUE, pOut->metaInfo.ccmConfig.enable);
  // What the record does not keep is cleared.
  EXPECT_EQ(CAMDEV_CFG_MODE_MANUAL, pOut->metaInfo.ccmConfig.currentMode);
  // The last bin of the last window: clearing has to reach the end of the structure, where the
  // 0xee fill would otherwise remain.
  EXPECT_EQ(0u, pOut->metaInfo.histBins[3].totalBins[24].bins[255]);
}

TEST(Meta, ASavedFileLoadsIntoAnotherDatabase) {
  // mkdtemp replaces the six X in place, so this must be a writable array and not a pointer to a
  // literal.
  char folder[] = "/tmp/tunebankx_metaXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(folder));
  const std::string path = std::string(folder) + "/meta.json";
  auto pConfig = zeroedBox<CamDeviceMetadataConfig_t>();
  pConfig->metaInfo.frameCount = 1234567;
  pConfig->metaInfo.integrationTime[3] = 33333;
  pConfig->metaInfo.digitalGain[1] = 1.5f;
  {
    // The scope ends this database before the other one is created, so the values read back can
    // only have travelled through the file.
    Database database;
    ASSERT_EQ(RET_SUCCESS, TDatabaseMeta_set(database.handle(), path.c_str(), pConfig.get()));
  }
  Database other;
  auto pOut = zeroedBox<CamDeviceMetadataConfig_t>();
  ASSERT_EQ(RET_SUCCESS, TDatabaseMeta_get(other.handle(), path.c_str(), pOut.get()));
  EXPECT_EQ(1234567u, pOut->metaInfo.frameCount);
  EXPECT_EQ(33333u, pOut->metaInfo.integrationTime[3]);
  EXPECT_EQ(1.5f, pOut->metaInfo.digitalGain[1]);
  // The file goes first, since rmdir removes only an empty folder.
  unlink(path.c_str());
  rmdir(folder);
}

TEST(Meta, FileErrorsAreAnsweredAndTheSetKeepsTheRecord) {
  Database database;
  auto pConfig = zeroedBox<CamDeviceMetadataConfig_t>();
  pConfig->metaInfo.chipId = 42;
  // A folder that cannot exist: its parent is a plain file.
  char parent[] = "/tmp/tunebankx_metaXXXXXX";
  // mkstemp creates the file and returns it opened. Only its name is needed, so the descriptor is
  // closed at once.
  const int descriptor = mkstemp(parent);
  ASSERT_LE(0, descriptor);
  close(descriptor);
  const std::string path = std::string(parent) + "/meta.json";
  EXPECT_EQ(RET_FAILURE, TDatabaseMeta_set(database.handle(), path.c_str(), pConfig.get()));
  unlink(parent);
  // The set reported a failure, but the record already holds the new value: RET_FAILURE from a set
  // with a path does not mean that nothing was stored.
  EXPECT_EQ(42u, database.query<TDatabaseMeta_t>("MT")->chipId);
  // A pattern other than zero, so that a get which cleared or partly wrote its output before
  // failing would be caught by the comparison of all bytes.
  auto pOut = filledBox<CamDeviceMetadataConfig_t>(0x5a);
  EXPECT_EQ(RET_FAILURE, TDatabaseMeta_get(database.handle(), "", pOut.get()));
  EXPECT_EQ(bytes(*filledBox<CamDeviceMetadataConfig_t>(0x5a)), bytes(*pOut));
}

// ---- Global tone mapping, histograms, RGB-IR -------------------------------------------------

struct GtmCall {
  bool_t enable = static_cast<bool_t>(0xee);
  // An input, unlike the 0xee members around it, so it starts at a defined value: the first table
  // unless a test says otherwise.
  bool_t hdr = BOOL_FALSE;
  bool_t bwCorEnable = static_cast<bool_t>(0xee);
  Box<CamDeviceGtmConfig_t> pConfig = filledBox<CamDeviceGtmConfig_t>(0xee);
  int run(Database& database) {
    return TDatabaseGlobalToneMapping_get(database.handle(), &enable, &hdr, &bwCorEnable, pConfig.get());
  }
};

// The level is the length of the strictly rising run at the start of the table, or 0 when the
// whole table is zero. For 0, 10, 20, 30 the next entry is 0, which is no rise, so the run ends at
// 4 entries. For 5, 5, 6 the first step does not rise, so only the first entry counts. Any
// comparison with NaN is false, so 1, 2, NaN gives 2.
TEST(GlobalToneMapping, EdrLevelsComeFromTheLeadingRisingSteps) {
  struct Case {
    const char* pName;
    std::vector<float> edr;  // the rest 0
    uint8_t level;
  };
  // The rising table has no step that ends the run, so the count has to stop at the end of the
  // table, at 20.
  std::vector<float> rising(20), allEqual(20, 3.0f);
  for (int i = 0; i < 20; ++i) rising[i] = static_cast<float>(i + 1);
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"three rising steps", {0, 10, 20, 30}, 4},
      {"no rise at the start", {5, 5, 6}, 1},
      {"all twenty rising", rising, 20},
      {"all zero", {}, 0},
      {"all equal, not zero", allEqual, 1},
      {"a NaN ends the run", {1, 2, kNaN, 4}, 2},
  };
  for (const Case& c : cases) {
    Database database;
    auto* pAuto = database.query<TDatabaseAutoGlobalToneMapping_t>("AGTM");
    // Copies just the listed steps; the entries behind them stay at the zeros of the new record.
    std::copy(c.edr.begin(), c.edr.end(), pAuto->tables[0].edr);
    pAuto->tables[0].edrLevel = 9;  // plays no part
    GtmCall call;
    ASSERT_EQ(RET_SUCCESS, call.run(database)) << c.pName;
    EXPECT_EQ(c.level, call.pConfig->autoCfg.edrLevel) << c.pName;
    // Compared as bytes because one table holds a NaN, which equals nothing, not even itself.
    EXPECT_EQ(0, memcmp(pAuto->tables[0].edr, call.pConfig->autoCfg.edr, sizeof pAuto->tables[0].edr)) << c.pName;
  }
  Database database;
  // Only the last entry differs from zero: a check for an all-zero table has to look at all
  // twenty, or the level would come out as 0.
  database.query<TDatabaseAutoGlobalToneMapping_t>("AGTM")->tables[0].edr[19] = 7;
  GtmCall call;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  EXPECT_EQ(1, call.pConfig->autoCfg.edrLevel) << "not all zero, no rise at the start";
}

TEST(GlobalToneMapping, TheCurveInformationIsTheRecordsWhicheverTableIsChosen) {
  Database database;
  auto* pAuto = database.query<TDatabaseAutoGlobalToneMapping_t>("AGTM");
  pAuto->enable = true;
  pAuto->tableIdx = 7;
  pAuto->gtmCurveInfo.gtmCurveMode = 2;
  pAuto->gtmCurveInfo.curveCfgUserCurveEn = true;
  pAuto->gtmCurveInfo.histLumaWeight[3] = 900;
  pAuto->gtmCurveInfo.histDampCoef = 0.75f;
  // Zeros between the gains are skipped: 1, 2 and 3 give level 3. The other table has one gain,
  // hence level 1 with HDR.
  const float gains[] = {1, 0, 2, 0, 3};
  memcpy(pAuto->tables[0].gain, gains, sizeof gains);
  // Each table gets one value the other lacks, so the zeros expected below show that the two are
  // not mixed.
  pAuto->tables[0].curveCfgUserCurve[19][128] = 11;
  pAuto->tables[1].gain[0] = 8;
  pAuto->tables[1].histStrength[19][19] = 0.5f;
  for (bool_t hdr : {BOOL_FALSE, BOOL_TRUE}) {
    pAuto->tableIdx = 7;
    GtmCall call;
    call.hdr = hdr;
    ASSERT_EQ(RET_SUCCESS, call.run(database));
    const CamDeviceGtmAutoConfig_t& config = call.pConfig->autoCfg;
    EXPECT_EQ(0u, pAuto->tableIdx);
    EXPECT_EQ(CAMDEV_CFG_MODE_AUTO, call.pConfig->configMode);
    EXPECT_EQ(hdr == BOOL_TRUE ? 1 : 3, config.autoLevel);
    EXPECT_EQ(hdr == BOOL_TRUE ? 0u : 11u, config.userCurve[19][128]);
    EXPECT_EQ(hdr == BOOL_TRUE ? 0.5f : 0.0f, config.histStrength[19][19]);
    EXPECT_EQ(CAMDEV_GTM_INTERPOLATION_HISTOGRAM_CURVE_MODE, config.gtmCurveInfo.gtmCurveMode);
    EXPECT_EQ(BOOL_TRUE, config.gtmCurveInfo.userCurveEn);
    EXPECT_EQ(900, config.gtmCurveInfo.histLumaWeight[3]);
    EXPECT_EQ(0.75f, config.gtmCurveInfo.histDampCoef);
  }
}

TEST(GlobalToneMapping, TheSetterNarrowsAndLeavesTheEnableAlone) {
  Database database;
  auto* pRecord = database.query<TDatabaseGlobalToneMapping_t>("GTM");
  pRecord->enable = true;
  auto pManual = zeroedBox<CamDeviceGtmManualConfig_t>();
  pManual->curveCfg.gtmCurveSelect = CAMDEV_GTM_USER_CURVE;
  pManual->curveCfg.shiftBit = static_cast<CamDeviceLinearShiftBit_t>(0x10004);
  // Exact equality is expected further down. Rounded to a float on the way this number would
  // change, so it must be stored as a double.
  pManual->blackWhiteCorrectionCfg.bwcorMinLog = -0.123456789;
  bool_t bwCorEnable = static_cast<bool_t>(7);
  ASSERT_EQ(RET_SUCCESS, TDatabaseGlobalToneMapping_set(database.handle(), &bwCorEnable, pManual.get()));
  EXPECT_EQ(3, pRecord->curveCfgGtmCurveSelect);
  EXPECT_EQ(4, pRecord->curveCfgShiftBit);
  // Reads the stored byte itself. The input flag was 7, and a bool must hold 1 and not a copied 7,
  // which an EXPECT_TRUE could miss.
  EXPECT_EQ(1, reinterpret_cast<const unsigned char&>(pRecord->bwCorEnable));
  EXPECT_EQ(-0.123456789, pRecord->blackWhiteCorCfgMinLog);
  EXPECT_TRUE(pRecord->enable);
  // A record value outside the enumeration reaches the device as it is.
  pRecord->curveCfgGtmCurveSelect = 0x0105;
  GtmCall call;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  EXPECT_EQ(BOOL_TRUE, call.enable);
  EXPECT_EQ(BOOL_TRUE, call.bwCorEnable);
  // 0x0105 is 256 + 5 = 261: neither cut to its low byte nor replaced by a known curve.
  EXPECT_EQ(261, static_cast<int>(call.pConfig->manualCfg.curveCfg.gtmCurveSelect));
}

// The histogram records as a test sees them: settings and bins.
template <class Record, class Config, class Bins>
struct HistogramCase {
  // The key also names the trace. Record appears in no member: it is given so that checkHistogram
  // knows the type to query under this key.
  const char* pKey;
  int (*pGet)(TDatabaseHandle_t, bool_t*, Config*);
  int (*pSet)(TDatabaseHandle_t, Bins*);
};

template <class Record, class Config, class Bins>
void checkHistogram(const HistogramCase<Record, Config, Bins>& c) {
  // Both histogram records run through the same lines, so the key in the trace tells which of them
  // failed.
  SCOPED_TRACE(c.pKey);
  Database database;
  auto* pRecord = database.query<Record>(c.pKey);
  pRecord->enable = true;
  pRecord->mode = 0x0105;
  const uint16_t window[4] = {10, 20, 640, 480};
  memcpy(pRecord->window, window, sizeof window);
  // The bytes in front of the bins, taken before the set. This relies on the settings lying ahead
  // of bin in the record; fields behind it would not be compared.
  const std::string settings = bytes(*pRecord).substr(0, offsetof(Record, bin));
  auto pBins = zeroedBox<Bins>();
  // Each bin holds its own index, so a shifted or shortened copy shows.
  for (size_t i = 0; i < std::size(pBins->bins); ++i) pBins->bins[i] = static_cast<uint32_t>(i);
  ASSERT_EQ(RET_SUCCESS, c.pSet(database.handle(), pBins.get()));
  EXPECT_EQ(0, memcmp(pBins->bins, pRecord->bin, sizeof pRecord->bin));
  EXPECT_EQ(settings, bytes(*pRecord).substr(0, offsetof(Record, bin))) << "the setter stores bins only";
  bool_t enable = BOOL_FALSE;
  auto pConfig = filledBox<Config>(0xee);
  ASSERT_EQ(RET_SUCCESS, c.pGet(database.handle(), &enable, pConfig.get()));
  EXPECT_EQ(BOOL_TRUE, enable);
  // 0x0105 is 261, so the mode passes through with its upper byte.
  EXPECT_EQ(261, static_cast<int>(pConfig->mode));
  EXPECT_EQ(10, pConfig->window.hOffset);
  EXPECT_EQ(20, pConfig->window.vOffset);
  EXPECT_EQ(640, pConfig->window.width);
  EXPECT_EQ(480, pConfig->window.height);
}

TEST(Histograms, GettersHandOutTheSettingsAndSettersStoreTheBins) {
  checkHistogram(HistogramCase<TDatabaseHistogram_t, CamDeviceHist64Config_t, CamDeviceHist64Bins_t>{
      "HTG", TDatabaseHistogram_get, TDatabaseHistogram_set});
  checkHistogram(HistogramCase<TDatabaseHistogram_2_t, CamDeviceHist256Config_t, CamDeviceHist256Bins_t>{
      "HTG_2", TDatabaseHistogram_2_get, TDatabaseHistogram_2_set});
  // The channel and the coefficients are not part of the shared check, so they are tested here on
  // the 64-bin record alone. The new database also covers the disabled state.
  Database database;
  auto* pRecord = database.query<TDatabaseHistogram_t>("HTG");
  pRecord->channel = 7;
  pRecord->gCoeff = 0.5f;
  bool_t enable = BOOL_TRUE;
  auto pConfig = filledBox<CamDeviceHist64Config_t>(0xee);
  ASSERT_EQ(RET_SUCCESS, TDatabaseHistogram_get(database.handle(), &enable, pConfig.get()));
  EXPECT_EQ(BOOL_FALSE, enable);
  EXPECT_EQ(CAMDEV_HIST64_CHANNEL_7, pConfig->channel);
  EXPECT_EQ(0.5f, pConfig->gCoeff);
  EXPECT_EQ(0.0f, pConfig->bCoeff);
}

TEST(RgbInfrared, SwitchesNarrowToOneAndTheEnableIsTheDatabases) {
  Database database;
  auto* pRecord = database.query<TDatabaseRgbInfraredRadiation_2_1_t>("RGBIR_2_1");
  pRecord->enable = true;
  // The setter has no argument for this flag nor for the enable, and both must survive it.
  pRecord->isAlreadyEnabled = true;
  uint16_t bayer = 0xffff, path = 1, outPattern = 9;
  bool_t raw = static_cast<bool_t>(2), rccc = BOOL_FALSE;
  auto pConfig = zeroedBox<CamDeviceRgbirConfig_t>();
  // The largest 32-bit value would not survive a detour through a float, which rounds it up to
  // 4294967296.
  pConfig->irThreshold = 4294967295u;
  pConfig->ccMatrix[11] = -1.5f;
  ASSERT_EQ(RET_SUCCESS,
            TDatabaseRgbInfraredRadiation_2_1_set(database.handle(), &bayer, &path, &raw, &outPattern, &rccc, pConfig.get()));
  // The input was 2; the byte in the record must be exactly 1.
  EXPECT_EQ(1, reinterpret_cast<const unsigned char&>(pRecord->irRawEnable));
  EXPECT_TRUE(pRecord->enable);
  EXPECT_TRUE(pRecord->isAlreadyEnabled);
  bool_t enable = BOOL_FALSE;
  // The same variables served as inputs, so they are overwritten first. Otherwise the values
  // expected below could simply be left over from the set.
  bayer = path = outPattern = 0;
  raw = rccc = static_cast<bool_t>(0xee);
  auto pOut = filledBox<CamDeviceRgbirConfig_t>(0xee);
  ASSERT_EQ(RET_SUCCESS,
            TDatabaseRgbInfraredRadiation_2_1_get(database.handle(), &enable, &bayer, &path, &raw, &outPattern, &rccc, pOut.get()));
  EXPECT_EQ(BOOL_TRUE, enable);
  EXPECT_EQ(BOOL_TRUE, raw);
  EXPECT_EQ(BOOL_FALSE, rccc);
  EXPECT_EQ(0xffff, bayer);
  EXPECT_EQ(9, outPattern);
  EXPECT_EQ(4294967295u, pOut->irThreshold);
  EXPECT_EQ(-1.5f, pOut->ccMatrix[11]);
}

}  // namespace

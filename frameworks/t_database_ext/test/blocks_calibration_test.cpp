// The bridge calls through the shared library: black level and the auto-table steps, the
// calibration fallbacks, lens shading and wide dynamic range.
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

// ---- Black level and the auto-table steps --------------------------------------------------

struct BlsCall {
  // The out-parameters start at 0xee, a value none of the tests expect, so a field that the get
  // leaves untouched shows up as a mismatch and cannot pass for a written zero. hdr is an input
  // although it goes in by pointer.
  bool_t hdr = BOOL_FALSE;
  uint8_t bitWidth = 0xee;
  Box<CamDeviceBlsConfig_t> pConfig = filledBox<CamDeviceBlsConfig_t>(0xee);
  int run(Database& database) {
    return TDatabaseBlackLevelSubtraction_get(database.handle(), &hdr, pConfig.get(), &bitWidth);
  }
};

// Neither overrideCaliEn nor the record's levels are set here, so the test pins how a new database
// behaves. The loaded calibration holds 99, which makes the zeros proof that the record won, and
// 12 is the bit width the record starts with.
TEST(BlackLevel, ResetRecordOverridesTheCalibration) {
  Database database;
  auto* pCalibration = database.query<TDatabaseCalibration_t>("CLB");
  pCalibration->isLoaded = true;
  pCalibration->sensor.blsNumber = 1;
  pCalibration->sensor.bls[0].data[0] = 99;
  BlsCall call;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  const uint32_t zero[4] = {};
  EXPECT_EQ(0, memcmp(zero, call.pConfig->manualCfg.bls, sizeof zero));
  EXPECT_EQ(12, call.bitWidth);
}

TEST(BlackLevel, SignedCalibrationLevelsArriveBitForBit) {
  Database database;
  database.query<TDatabaseBlackLevelSubtraction_t>("BLS")->overrideCaliEn = false;
  auto* pCalibration = database.query<TDatabaseCalibration_t>("CLB");
  pCalibration->isLoaded = true;
  pCalibration->sensor.blsNumber = 1;
  // The calibration level is signed and the device field is unsigned 32-bit. -1 has to arrive as
  // 2^32 - 1 = 4294967295, so a clamp to zero on the way would fail the comparison below.
  pCalibration->sensor.bls[0] = {"bls", "1920x1080", {-1, 64, 64, 64}, 10, 1.0f};
  BlsCall call;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  const uint32_t expected[4] = {4294967295u, 64, 64, 64};
  EXPECT_EQ(0, memcmp(expected, call.pConfig->manualCfg.bls, sizeof expected));
  EXPECT_EQ(10, call.bitWidth);
}

TEST(BlackLevel, TheTableFollowsHdrAndTheIndexIsReset) {
  Database database;
  auto* pAuto = database.query<TDatabaseAutoBlackLevelSubtraction_t>("ABLS");
  pAuto->enable = false;
  pAuto->tableIdx = 5;
  // The zero in the middle tells counting rules apart. The expected level 3 is the number of
  // nonzero gains (1, 2 and 4), where the length of the leading run would give 2 and the position
  // of the last nonzero gain would give 4.
  const float gains[] = {1, 2, 0, 4};
  memcpy(pAuto->tables[0].gains, gains, sizeof gains);
  pAuto->tables[0].bls[19][3] = 7;
  pAuto->tables[1].gains[0] = 8;
  // Table 5 is the one tableIdx points to. Its gain of 9 would appear in the output if the get
  // followed the stored index and not hdr.
  pAuto->tables[5].gains[0] = 9;
  struct Case {
    bool_t hdr;
    uint8_t level;
    float firstGain;
  };
  // Only a value equal to BOOL_TRUE selects table 1. The third case passes 2, which is nonzero but
  // not BOOL_TRUE, and must give the same result as BOOL_FALSE.
  for (const Case& c : {Case{BOOL_FALSE, 3, 1}, Case{BOOL_TRUE, 1, 8}, Case{static_cast<bool_t>(2), 3, 1}}) {
    // Each get leaves the index at 0, so it is set to 5 again. Without this the later cases would
    // pass even if the get no longer reset it.
    pAuto->tableIdx = 5;
    BlsCall call;
    call.hdr = c.hdr;
    ASSERT_EQ(RET_SUCCESS, call.run(database));
    EXPECT_EQ(0u, pAuto->tableIdx);
    // The automatic block is disabled, which selects the manual mode, yet the automatic part is
    // still filled in, as the checks below show.
    EXPECT_EQ(CAMDEV_CFG_MODE_MANUAL, call.pConfig->configMode);
    EXPECT_EQ(c.level, call.pConfig->autoCfg.autoLevel) << c.hdr;
    EXPECT_EQ(c.firstGain, call.pConfig->autoCfg.gains[0]);
    // Every level is copied, the zero gains included.
    EXPECT_EQ(c.hdr == BOOL_TRUE ? 0u : 7u, call.pConfig->autoCfg.bls[19][3]);
  }
}

// ---- Calibration fallbacks -------------------------------------------------------------------

enum class Source { Overridden, Loaded, NotLoaded, ProfileMissing };

// The calibration of the fallback cases: loaded or not, with the profile counts given, and
// values that differ from the records'.
void prepareCalibration(Database& database, Source source, uint8_t lscProfiles) {
  auto* pCalibration = database.query<TDatabaseCalibration_t>("CLB");
  pCalibration->isLoaded = source != Source::NotLoaded;
  pCalibration->sensor.blsNumber = source == Source::ProfileMissing ? 0 : 1;
  pCalibration->sensor.ccNumber = source == Source::ProfileMissing ? 0 : 1;
  // Lens shading reads the second profile, so a count of 1 is already too few for it. The other
  // two blocks read profile 0 and need a count of 0 to count as missing.
  pCalibration->sensor.lscNumber = source == Source::ProfileMissing ? 1 : lscProfiles;
  pCalibration->sensor.bls[0] = {"", "", {200, 201, 202, 203}, 10, 1};
  // Indices 0, 4 and 8 are the diagonal of the 3x3 matrix stored row after row, so this is the
  // identity.
  for (int i = 0; i < 9; ++i) pCalibration->sensor.cc[0].ccMatrix[i] = i % 4 == 0 ? 1.0f : 0.0f;
  const float offsets[3] = {1, 2, 3};
  memcpy(pCalibration->sensor.cc[0].ccOffset, offsets, sizeof offsets);
  // The two profiles differ by p in the sampled cells and the last width, so 1001, 2001 or 401 in
  // a result names the second profile. The heights are the same in both, running from 300 to 331.
  for (int p = 0; p < 2; ++p) {
    TDatabaseCalibrationSensorLsc_t& profile = pCalibration->sensor.lsc[p];
    profile.sampleRed[32][32] = static_cast<uint16_t>(1000 + p);
    profile.sampleBlue[0][1] = static_cast<uint16_t>(2000 + p);
    for (int i = 0; i < 32; ++i) profile.sectSizeY[i] = static_cast<uint16_t>(300 + i);
    profile.sectSizeX[31] = static_cast<uint16_t>(400 + p);
  }
}

// One block paired with one source. The pair gives both the behaviour under test and, through
// pName and sourceName, the readable test name.
struct FallbackRow {
  const char* pName;
  Source source;
  // Prepares the block's record (its own values, overrideCaliEn as the source says), gets, and
  // checks where the manual part came from.
  std::function<void(Database&, Source)> run;
};

std::string sourceName(Source source) {
  switch (source) {
    case Source::Overridden:
      return "Overridden";
    case Source::Loaded:
      return "Loaded";
    case Source::NotLoaded:
      return "NotLoaded";
    case Source::ProfileMissing:
      return "ProfileMissing";
  }
  // Reached only for a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new Source is not handled.
  return "";
}

// Only Overridden sets overrideCaliEn. For NotLoaded and ProfileMissing the record gives way to
// the calibration, and its values must still come back because the calibration has nothing to
// offer. The function returns void because ASSERT_EQ leaves it with a plain return.
void blackLevelFallback(Database& database, Source source) {
  auto* pRecord = database.query<TDatabaseBlackLevelSubtraction_t>("BLS");
  pRecord->overrideCaliEn = source == Source::Overridden;
  const uint32_t own[4] = {16, 17, 18, 19};
  memcpy(pRecord->bls, own, sizeof own);
  pRecord->bitWidth = 14;
  BlsCall call;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  if (source == Source::Loaded) {
    EXPECT_EQ(200u, call.pConfig->manualCfg.bls[0]);
    EXPECT_EQ(203u, call.pConfig->manualCfg.bls[3]);
    EXPECT_EQ(10, call.bitWidth);
  } else {
    EXPECT_EQ(0, memcmp(own, call.pConfig->manualCfg.bls, sizeof own));
    EXPECT_EQ(14, call.bitWidth);
  }
}

void colorCorrectionFallback(Database& database, Source source) {
  auto* pRecord = database.query<TDatabaseColorCorrectionMatrix_1_1_t>("CCM_1_1");
  pRecord->overrideCaliEn = source == Source::Overridden;
  // The record's matrix runs from 5 to 13, so no element equals the identity's 0 or 1 and the
  // first and last elements are enough to tell the source.
  for (int i = 0; i < 9; ++i) pRecord->ccMatrix[i] = 5.0f + static_cast<float>(i);
  pRecord->ccOffset[2] = -4;
  bool_t enable = BOOL_TRUE;
  auto pConfig = filledBox<CamDeviceCcmConfig_t>(0xee);
  ASSERT_EQ(RET_SUCCESS, TDatabaseColorCorrectionMatrix_1_1_get(database.handle(), &enable, pConfig.get()));
  if (source == Source::Loaded) {
    EXPECT_EQ(1.0f, pConfig->manualCfg.ccMatrix[0]);
    EXPECT_EQ(0.0f, pConfig->manualCfg.ccMatrix[1]);
    EXPECT_EQ(1.0f, pConfig->manualCfg.ccMatrix[8]);
    EXPECT_EQ(3.0f, pConfig->manualCfg.ccOffset[2]);
  } else {
    EXPECT_EQ(5.0f, pConfig->manualCfg.ccMatrix[0]);
    EXPECT_EQ(13.0f, pConfig->manualCfg.ccMatrix[8]);
    EXPECT_EQ(-4.0f, pConfig->manualCfg.ccOffset[2]);
  }
}

void lensShadingFallback(Database& database, Source source) {
  auto* pRecord = database.query<TDatabaseLensShadingCorrection_3_t>("LSC_3");
  pRecord->overrideCaliEn = source == Source::Overridden;
  // The record keeps each channel as one flat row-major run of 33x33 cells. Index 1088 = 32 * 33 +
  // 32 must come out as [32][32], and index 1 as [0][1].
  pRecord->matrix[0][1088] = 11;
  pRecord->matrix[3][1] = 12;
  pRecord->xSize[31] = 13;
  for (int i = 0; i < 16; ++i) pRecord->ySize[i] = static_cast<uint16_t>(20 + i);
  bool_t enable = BOOL_TRUE, hdr = BOOL_FALSE;
  auto pConfig = filledBox<CamDeviceLscConfig_t>(0xee);
  ASSERT_EQ(RET_SUCCESS, TDatabaseLensShadingCorrection_3_get(database.handle(), &enable, &hdr, pConfig.get()));
  const CamDeviceLscManualConfig_t& manual = pConfig->manualCfg;
  if (source == Source::Loaded) {
    // The second profile, and only its first 16 sector heights.
    EXPECT_EQ(1001, manual.matrix[0][32][32]);
    // Red samples land in channel 0 and blue ones in channel 3. The zero expected in channel 1
    // shows that a cell left unset in the source is still copied over the 0xee fill.
    EXPECT_EQ(2001, manual.matrix[3][0][1]);
    EXPECT_EQ(0, manual.matrix[1][0][0]);
    EXPECT_EQ(401, manual.xSize[31]);
    EXPECT_EQ(300, manual.ySize[0]);
    EXPECT_EQ(315, manual.ySize[15]);
  } else {
    EXPECT_EQ(11, manual.matrix[0][32][32]);
    EXPECT_EQ(12, manual.matrix[3][0][1]);
    EXPECT_EQ(0, manual.matrix[1][0][0]);
    EXPECT_EQ(13, manual.xSize[31]);
    EXPECT_EQ(35, manual.ySize[15]);
  }
  // enable went in as BOOL_TRUE, so BOOL_FALSE here proves it was written. It comes from the
  // record, whose switch this case leaves alone, whatever the source of the grid.
  EXPECT_EQ(BOOL_FALSE, enable);
  EXPECT_EQ(CAMDEV_CFG_MODE_MANUAL, pConfig->configMode);
}

// The order must be the same on each call, because the test body and the name generator build the
// list separately and look up the same index. With three blocks per source, index 7 is sources[2]
// with the second block: ColorCorrectionNotLoaded.
std::vector<FallbackRow> fallbackRows() {
  std::vector<FallbackRow> rows;
  const Source sources[] = {Source::Overridden, Source::Loaded, Source::NotLoaded, Source::ProfileMissing};
  for (Source source : sources) {
    rows.push_back({"BlackLevel", source, blackLevelFallback});
    rows.push_back({"ColorCorrection", source, colorCorrectionFallback});
    rows.push_back({"LensShading", source, lensShadingFallback});
  }
  return rows;
}

// The parameter is an index into fallbackRows() and not the row itself, whose std::function has no
// useful printed form.
class FallbackTest : public ::testing::TestWithParam<size_t> {};

// The calibration is filled in first and then left alone by the row, which sets up only its own
// record. Two lens shading profiles are requested so that the second one exists in the Loaded
// case.
TEST_P(FallbackTest, ManualPartComesFromTheRecordUnlessACalibrationHoldsTheProfile) {
  const FallbackRow row = fallbackRows()[GetParam()];
  Database database;
  prepareCalibration(database, row.source, 2);
  row.run(database, row.source);
}

// Range excludes its end, so the indices run from 0 to 11 for the twelve rows, and a row added to
// the list is picked up here without a change.
INSTANTIATE_TEST_SUITE_P(CalibratedBlocks, FallbackTest, ::testing::Range<size_t>(0, fallbackRows().size()),
                         [](const auto& info) {
                           const FallbackRow row = fallbackRows()[info.param];
                           return std::string(row.pName) + sourceName(row.source);
                         });

// ---- Lens shading and wide dynamic range ---------------------------------------------------

TEST(LensShading, TheCalibrationIsNotQueriedWhileTheRecordOverridesIt) {
  Database database;
  // The calibration is made fully usable, with two profiles and 77 in the second one. Only the
  // record's override then keeps 77 out of the first get.
  database.query<TDatabaseCalibration_t>("CLB")->isLoaded = true;
  database.query<TDatabaseCalibration_t>("CLB")->sensor.lscNumber = 2;
  database.query<TDatabaseCalibration_t>("CLB")->sensor.lsc[1].sampleRed[0][0] = 77;
  auto pSet = zeroedBox<CamDeviceLscManualConfig_t>();
  pSet->matrix[0][0][0] = 5;
  pSet->matrix[2][32][0] = 6;
  pSet->ySize[15] = 7;
  // The pointer is taken before the set and read after it, so it must keep referring to the live
  // record. The checks below and the later change of overrideCaliEn depend on that.
  auto* pRecord = database.query<TDatabaseLensShadingCorrection_3_t>("LSC_3");
  pRecord->enable = true;
  ASSERT_EQ(RET_SUCCESS, TDatabaseLensShadingCorrection_3_set(database.handle(), pSet.get()));
  // The setter keeps the switches and stores the grid row after row.
  EXPECT_TRUE(pRecord->enable);
  EXPECT_TRUE(pRecord->overrideCaliEn);
  // Row 32, column 0 of the 33-wide grid is flat index 32 * 33 = 1056.
  EXPECT_EQ(6, pRecord->matrix[2][32 * 33]);
  bool_t enable = BOOL_FALSE, hdr = BOOL_FALSE;
  auto pConfig = zeroedBox<CamDeviceLscConfig_t>();
  ASSERT_EQ(RET_SUCCESS, TDatabaseLensShadingCorrection_3_get(database.handle(), &enable, &hdr, pConfig.get()));
  EXPECT_EQ(BOOL_TRUE, enable);
  EXPECT_EQ(5, pConfig->manualCfg.matrix[0][0][0]);
  EXPECT_EQ(7, pConfig->manualCfg.ySize[15]);
  // Without the override the calibration's grid wins over the one just set.
  pRecord->overrideCaliEn = false;
  ASSERT_EQ(RET_SUCCESS, TDatabaseLensShadingCorrection_3_get(database.handle(), &enable, &hdr, pConfig.get()));
  EXPECT_EQ(77, pConfig->manualCfg.matrix[0][0][0]);
  // The 6 that was set has gone as well: the grid is replaced as a whole and not merged cell by
  // cell.
  EXPECT_EQ(0, pConfig->manualCfg.matrix[2][32][0]);
}

TEST(LensShading, DampingAndInterpolationModeAreTheRecordsWhicheverTable) {
  Database database;
  auto* pAuto = database.query<TDatabaseAutoLensShadingCorrection_3_t>("ALSC_3");
  pAuto->enable = true;
  // Damping and interpolation mode sit beside the tables and not inside them, so they must be the
  // same for each hdr value, while gains and strength change with the table.
  pAuto->damping = 0.75f;
  pAuto->interMode = 3;
  pAuto->tableIdx = 7;
  const float gains[] = {1, 0, 4, 8};
  memcpy(pAuto->tables[0].gains, gains, sizeof gains);
  pAuto->tables[0].strength[19] = 0.5f;
  pAuto->tables[1].gains[0] = 2;
  pAuto->tables[1].strength[19] = 0.25f;
  struct Case {
    bool_t hdr;
    uint8_t level;
    float firstGain;
    float lastStrength;
  };
  // With gains 1, 0, 4, 8 the level is 3, the number of nonzero gains. As for black level, the
  // value 2 selects table 0 because it is not equal to BOOL_TRUE.
  for (const Case& c : {Case{BOOL_FALSE, 3, 1, 0.5f}, Case{BOOL_TRUE, 1, 2, 0.25f}, Case{static_cast<bool_t>(2), 3, 1, 0.5f}}) {
    bool_t enable = BOOL_TRUE, hdr = c.hdr;
    auto pConfig = filledBox<CamDeviceLscConfig_t>(0xee);
    ASSERT_EQ(RET_SUCCESS, TDatabaseLensShadingCorrection_3_get(database.handle(), &enable, &hdr, pConfig.get()));
    // Adds the hdr value to the message of any check that fails in the rest of this pass.
    SCOPED_TRACE(c.hdr);
    EXPECT_EQ(0u, pAuto->tableIdx);
    EXPECT_EQ(CAMDEV_CFG_MODE_AUTO, pConfig->configMode);
    EXPECT_EQ(c.level, pConfig->autoCfg.autoLevel);
    EXPECT_EQ(c.firstGain, pConfig->autoCfg.gains[0]);
    EXPECT_EQ(c.lastStrength, pConfig->autoCfg.strength[19]);
    EXPECT_EQ(0.75f, pConfig->autoCfg.damping);
    EXPECT_EQ(CAMDEV_LSC_INTER_MAX, pConfig->autoCfg.interMode);
  }
}

// Holds the arguments of one get, with hdr as the input and the rest as outputs. The 0xee start of
// enable is neither BOOL_FALSE nor BOOL_TRUE, so a test that checks it sees whether it was
// written. One object may be used for several gets.
struct WdrCall {
  bool_t enable = static_cast<bool_t>(0xee);
  bool_t hdr = BOOL_FALSE;
  Box<CamDeviceWdrConfig_t> pConfig = filledBox<CamDeviceWdrConfig_t>(0xee);
  Box<CamDeviceWdrGammaUpConfig_t> pGammaUp = filledBox<CamDeviceWdrGammaUpConfig_t>(0xee);
  int run(Database& database) {
    return TDatabaseWideDynamicRange_5_2_get(database.handle(), &enable, &hdr, pConfig.get(), pGammaUp.get());
  }
};

TEST(WideDynamicRange, TheTableArrivesWholeWidenedWhereTheDeviceIsWider) {
  Database database;
  auto* pAuto = database.query<TDatabaseAutoWideDynamicRange_5_2_t>("AWDR_5_2");
  TDatabaseAutoWideDynamicRange_5_2_Table_t& table = pAuto->tables[0];
  // The indices are deliberately lopsided: [3][7] is set and [7][3] is later expected to be zero,
  // which catches swapped dimensions. 1.5 is exact in both float and double, so the widened value
  // can be compared for equality.
  table.gainLimitCfgMaxGain[3][7] = 1.5f;
  table.lightEn[0][19] = true;
  // -300 does not fit in eight bits and is negative, so both a narrowing and a lost sign would
  // show.
  table.ltmWeightCfgContrast[19][0] = -300;
  table.colorWeiCfgWdrColorWeight[19][19][2] = 9;
  table.haloColCfgLightMagentaThrLog[19][3] = -2.5f;
  table.gain[0] = 1;
  table.gain[5] = 2;
  pAuto->tables[1].gain[0] = 3;
  WdrCall call;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  const CamDeviceWdrAutoConfig_t& config = call.pConfig->autoCfg;
  EXPECT_EQ(1.5, config.maxGain[3][7]);
  EXPECT_EQ(0.0, config.maxGain[7][3]);
  EXPECT_EQ(BOOL_TRUE, config.lightEn[0][19]);
  EXPECT_EQ(BOOL_FALSE, config.lightEn[19][0]);
  EXPECT_EQ(-300, config.contrast[19][0]);
  EXPECT_EQ(9, config.wdrColorWeight[19][19][2]);
  EXPECT_EQ(-2.5f, config.lightMagentaThrLog[19][3]);
  EXPECT_EQ(2, config.autoLevel);
  EXPECT_EQ(CAMDEV_CFG_MODE_MANUAL, call.pConfig->configMode);
  // The same buffers are used again, still holding table 0's values. The zero expected in
  // maxGain[3][7] shows that the second get overwrites them with table 1's zeros.
  call.hdr = BOOL_TRUE;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  EXPECT_EQ(3.0f, call.pConfig->autoCfg.gain[0]);
  EXPECT_EQ(0.0, call.pConfig->autoCfg.maxGain[3][7]);
}

TEST(WideDynamicRange, TheEdrLevelCountsTheLeadingRisingSteps) {
  struct Case {
    std::vector<float> edr;  // the rest zero
    uint8_t level;
  };
  // Counting starts at the first entry and stops at the first one not greater than its
  // predecessor. In the first row -6, 0, 6, 12 count, the repeated 12 ends the run and 20 is
  // ignored, giving 4. A table of nothing but zeros gives 0, whereas 0, 0, 5 gives 1. The last row
  // rises through all 20 entries.
  const Case cases[] = {
      {{-6, 0, 6, 12, 12, 20}, 4},
      {{}, 0},
      {{0, 0, 5}, 1},
      {{5}, 1},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 20},
  };
  for (const Case& c : cases) {
    // A new database for each row leaves the entries after the copied ones at zero, as the
    // expected levels assume. std::copy does not check bounds, so a row must not be longer than
    // table.edr.
    Database database;
    auto& table = database.query<TDatabaseAutoWideDynamicRange_5_2_t>("AWDR_5_2")->tables[0];
    std::copy(c.edr.begin(), c.edr.end(), table.edr);
    WdrCall call;
    ASSERT_EQ(RET_SUCCESS, call.run(database));
    // The row sizes 6, 0, 3, 1 and 20 all differ, so the printed size identifies the failing row.
    EXPECT_EQ(c.level, call.pConfig->autoCfg.edrLevel) << c.edr.size();
  }
}

TEST(WideDynamicRange, TheSetterStoresFlagsAsOneAndZeroAndKeepsTheSignOfTheContrast) {
  Database database;
  auto pManual = zeroedBox<CamDeviceWdrManualConfig_t>();
  pManual->ltmWeightCfg.entropyEnable = static_cast<bool_t>(4);
  pManual->ltmCfg.flatMode = BOOL_FALSE;
  pManual->lightEn = static_cast<bool_t>(2);
  pManual->ltmWeightCfg.contrast = -5;
  // The nearest float to this number is 16, so its unchanged return at the end of the test shows
  // that the gain stays a double both in the record and on the way back.
  pManual->gainLimitationCfg.maxGain = 16.0000001;
  auto pGammaUp = zeroedBox<CamDeviceWdrGammaUpConfig_t>();
  // 4000000000 is above the signed 32-bit maximum of 2147483647, so the curve has to stay unsigned
  // throughout.
  pGammaUp->gammaUpCurveX[64] = 4000000000u;
  pGammaUp->gammaUpCurveY[0] = 3;
  auto* pRecord = database.query<TDatabaseWideDynamicRange_5_2_t>("WDR_5_2");
  pRecord->enable = true;
  // Starts as true so that the zero checked below can only come from the setter.
  pRecord->ltmCfgFlatMode = true;
  ASSERT_EQ(RET_SUCCESS, TDatabaseWideDynamicRange_5_2_set(database.handle(), pManual.get(), pGammaUp.get()));
  // The stored byte is read directly because a comparison through bool could hide a raw 4 or 2
  // copied from the device's flag. Nonzero inputs must be stored as exactly 1.
  EXPECT_EQ(1, reinterpret_cast<const uint8_t&>(pRecord->ltmWeightCfgEntropyEnable));
  EXPECT_EQ(0, reinterpret_cast<const uint8_t&>(pRecord->ltmCfgFlatMode));
  EXPECT_EQ(1, reinterpret_cast<const uint8_t&>(pRecord->lightEn));
  EXPECT_EQ(-5, pRecord->ltmWeightCfgContrast);
  EXPECT_TRUE(pRecord->enable);
  EXPECT_EQ(4000000000u, pRecord->gammaUpCurveX[64]);
  // A NULL gamma-up curve is refused before anything is stored.
  pManual->ltmWeightCfg.contrast = 9;
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseWideDynamicRange_5_2_set(database.handle(), pManual.get(), nullptr));
  // The manual contrast is now 9, so a setter that stored some fields before checking the curve
  // would leave 9 here.
  EXPECT_EQ(-5, pRecord->ltmWeightCfgContrast);
  // Unlike the automatic tables, the manual part and the gamma-up curve do not depend on hdr, so
  // both passes expect the same values.
  for (bool_t hdr : {BOOL_FALSE, BOOL_TRUE}) {
    WdrCall call;
    call.hdr = hdr;
    ASSERT_EQ(RET_SUCCESS, call.run(database));
    EXPECT_EQ(BOOL_TRUE, call.enable);
    EXPECT_EQ(-5, call.pConfig->manualCfg.ltmWeightCfg.contrast);
    EXPECT_EQ(BOOL_TRUE, call.pConfig->manualCfg.lightEn);
    EXPECT_EQ(16.0000001, call.pConfig->manualCfg.gainLimitationCfg.maxGain);
    EXPECT_EQ(4000000000u, call.pGammaUp->gammaUpCurveX[64]);
    EXPECT_EQ(3u, call.pGammaUp->gammaUpCurveY[0]);
  }
}

}  // namespace

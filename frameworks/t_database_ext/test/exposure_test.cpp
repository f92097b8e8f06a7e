// The bridges of the exposure side: auto exposure "AE_4", exposure statistics "AES_2", exposure
// control "EC_2" and focus control "FC". Their worked examples (window truncation, region
// counts, the exposure table, total gain, position mode), what their setters store that the
// getters do not hand out, and getters that write every byte they hand out.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cam_device_word.h"
#include "tunebankx_testing.h"
#include "tunebank_testing.h"
#include "t_database_ext.h"

using tunebank_test::Database;
using namespace tunebankx_test;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The outputs of the auto exposure getter, each on the heap.
struct AeCall {
  bool_t enable = static_cast<bool_t>(0x5a);
  Box<CamDeviceAeConfig_t> pConfig;
  Box<CamDeviceAeMode_t> pMode;
  Box<CamDeviceRoi_t> pRegion;
  Box<CamDeviceRoi_t> pSecond;
  Box<CamDeviceExpTable_t> pTable;
  Box<CamDeviceAeFrontGroundConfig_t> pFront;

  explicit AeCall(unsigned char fill = 0xee)
      : pConfig(filledBox<CamDeviceAeConfig_t>(fill)),
        pMode(filledBox<CamDeviceAeMode_t>(fill)),
        pRegion(filledBox<CamDeviceRoi_t>(fill)),
        pSecond(filledBox<CamDeviceRoi_t>(fill)),
        pTable(filledBox<CamDeviceExpTable_t>(fill)),
        pFront(filledBox<CamDeviceAeFrontGroundConfig_t>(fill)) {}
  int run(const Database& database) {
    return TDatabaseAutoExposure_4_get(database.handle(), &enable, pConfig.get(), pMode.get(), pRegion.get(),
                                       pSecond.get(), pTable.get(), pFront.get());
  }
};

void setRow(float (&row)[5], std::initializer_list<float> values) {
  std::copy(values.begin(), values.end(), row);
}

TEST(AutoExposure, WindowRowsAreTruncatedAndSaturatedIntoSixteenBits) {
  struct Case {
    std::vector<float> row;
    CamDeviceWindow_t window;
    float weight;
  };
  const Case cases[] = {
      {{10.9f, 20.2f, 640.0f, 480.5f, 0.5f}, {10, 20, 640, 480}, 0.5f},
      {{-3.0f, 65535.9f, 70000.0f, kInf, -1.5f}, {0, 65535, 65535, 65535}, -1.5f},
      {{kNaN, -kInf, 1e30f, 0.99f, 2.0f}, {0, 0, 65535, 0}, 2.0f},
  };
  for (const Case& c : cases) {
    Database database;
    auto* pRecord = database.query<TDatabaseAutoExposure_4_t>("AE_4");
    pRecord->roiNum = 1;
    std::copy(c.row.begin(), c.row.end(), pRecord->roiWindow[0]);
    std::copy(c.row.begin(), c.row.end(), pRecord->expV3RoiWindow[24]);
    AeCall call;
    ASSERT_EQ(RET_SUCCESS, call.run(database));
    for (const CamDeviceRoiWindow_t* pWindow : {&call.pRegion->roiWindow[0], &call.pSecond->roiWindow[24]}) {
      SCOPED_TRACE(c.row[0]);
      EXPECT_EQ(c.window.hOffset, pWindow->window.hOffset);
      EXPECT_EQ(c.window.vOffset, pWindow->window.vOffset);
      EXPECT_EQ(c.window.width, pWindow->window.width);
      EXPECT_EQ(c.window.height, pWindow->window.height);
      EXPECT_EQ(c.weight, pWindow->weight);
    }
  }
}

// The exposure region takes roiNum windows, at most its 25, and clears the rest; the second
// region always takes all 25; the counts themselves pass as stored.
TEST(AutoExposure, RegionsTakeTheirWindowsUpToTheirCapacity) {
  struct Case {
    uint8_t roiNum;
    uint8_t expV3RoiNum;
    size_t used;  // windows of the exposure region from the record
  };
  const Case cases[] = {{2, 0, 2}, {0, 3, 0}, {25, 25, 25}, {200, 255, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.roiNum));
    Database database;
    auto* pRecord = database.query<TDatabaseAutoExposure_4_t>("AE_4");
    pRecord->roiNum = c.roiNum;
    pRecord->roiWeight = 0.75f;
    pRecord->expV3RoiNum = c.expV3RoiNum;
    pRecord->expV3RoiWeight = 0.25f;
    for (int i = 0; i < 25; ++i) {
      const auto f = static_cast<float>(i);
      setRow(pRecord->roiWindow[i], {f, f + 1, 100 + f, 200 + f, f / 4});
      setRow(pRecord->expV3RoiWindow[i], {2 * f, 2 * f + 1, 300 + f, 400 + f, f / 8});
    }
    AeCall call;
    ASSERT_EQ(RET_SUCCESS, call.run(database));
    EXPECT_EQ(c.roiNum, call.pRegion->roiNum);
    EXPECT_EQ(0.75f, call.pRegion->roiWeight);
    EXPECT_EQ(c.expV3RoiNum, call.pSecond->roiNum);
    EXPECT_EQ(0.25f, call.pSecond->roiWeight);
    for (size_t i = 0; i < 25; ++i) {
      const CamDeviceRoiWindow_t& window = call.pRegion->roiWindow[i];
      const auto expected = static_cast<uint16_t>(i < c.used ? 100 + i : 0);
      EXPECT_EQ(expected, window.window.width) << i;
      EXPECT_EQ(i < c.used ? static_cast<float>(i) / 4 : 0.0f, window.weight) << i;
      EXPECT_EQ(300 + i, call.pSecond->roiWindow[i].window.width) << i;
      EXPECT_EQ(2 * i + 1, call.pSecond->roiWindow[i].window.vOffset) << i;
    }
  }
}

TEST(AutoExposure, SpreadsTheRecordOverItsStructures) {
  Database database;
  auto* pRecord = database.query<TDatabaseAutoExposure_4_t>("AE_4");
  pRecord->enable = true;
  pRecord->setPoint = 45;
  pRecord->motionThr = 0.5f;
  pRecord->expForExlightMax = 8;
  pRecord->expForExlightMin = 2;
  pRecord->performanceOptiMode = 0x102;  // any stored value passes, widened
  pRecord->exLightType = 0xff;
  pRecord->aeStrategyMode = 2;
  pRecord->frameCalEnable = true;
  pRecord->lowlightHdrLevel = 4000000000u;
  pRecord->expv2WindowWeight[1023] = 3;
  pRecord->semMode = 1;
  pRecord->antiFlickerModePeriod = 3;
  pRecord->antiFlickerModeUserDef = 8333.5f;
  pRecord->expTableNum = 3;
  for (int i = 0; i < 8; ++i) {
    pRecord->exposureTime[i] = 1000.0f * static_cast<float>(i + 1);
    pRecord->ispGain[i] = static_cast<float>(i);
  }
  pRecord->aeFrontGroundType = 2;
  pRecord->aeTouchWeight = 0.125f;
  pRecord->meanluma = 99;
  AeCall call;
  ASSERT_EQ(RET_SUCCESS, call.run(database));
  EXPECT_EQ(BOOL_TRUE, call.enable);
  EXPECT_EQ(45.0f, call.pConfig->setPoint);
  EXPECT_EQ(0.5f, call.pConfig->motionThreshold);
  EXPECT_EQ(8.0f, call.pConfig->maxExpForExlight);
  EXPECT_EQ(2.0f, call.pConfig->minExpForExlight);
  // Words no enumerator names: read as their numbers.
  EXPECT_EQ(0x102u, camdev_word(call.pConfig->performanceOptiMode));
  EXPECT_EQ(0xffu, camdev_word(call.pConfig->exLightType));
  EXPECT_EQ(CAMDEV_AE_STRATEGY_LOWLIGHT_PRIOR, call.pConfig->aeStrategyMode);
  EXPECT_EQ(BOOL_TRUE, call.pConfig->frameCalEnable);
  EXPECT_EQ(BOOL_FALSE, call.pConfig->expDecomposeCustom);
  EXPECT_EQ(4000000000u, call.pConfig->lowlightHdrLevel);
  EXPECT_EQ(3.0f, call.pConfig->expv2WindowWeight[1023]);
  EXPECT_EQ(CAMDEV_AE_SCENE_EVALUATION_ADAPTIVE, call.pMode->semMode);
  EXPECT_EQ(CAMDEV_AE_FLICKER_PERIOD_USER_DEFINED, call.pMode->antiFlickerMode.flickerPeriod);
  EXPECT_EQ(8333.5f, call.pMode->antiFlickerMode.userDefinedPeriodus);
  // All eight rows of the exposure table, whatever expTableNum says.
  EXPECT_EQ(3, call.pTable->expTableNum);
  EXPECT_EQ(8000.0f, call.pTable->expTable[7].exposureTime);
  EXPECT_EQ(7.0f, call.pTable->expTable[7].ispGain);
  EXPECT_EQ(0.0f, call.pTable->expTable[7].aGain);
  EXPECT_EQ(CAMDEV_AE_TOUCH_MODE, call.pFront->aeFrontGroundType);
  EXPECT_EQ(0.125f, call.pFront->aeTouchWeight);
}

// The bytes of a structure with its padding set to 0, so that two fills compare.
template <class T>
std::string withoutPadding(const T& value, std::initializer_list<std::pair<size_t, size_t>> padding) {
  std::string text = bytes(value);
  for (const auto& [from, to] : padding) std::fill(text.begin() + static_cast<std::ptrdiff_t>(from), text.begin() + static_cast<std::ptrdiff_t>(to), '\0');
  return text;
}

// Outputs that started all zero and all ones come back the same: no byte of a field keeps the
// caller's value. Padding is nobody's.
TEST(AutoExposure, TheGettersWriteEveryFieldTheyHandOut) {
  Database database;
  auto* pRecord = database.query<TDatabaseAutoExposure_4_t>("AE_4");
  pRecord->roiNum = 4;
  pRecord->expTableNum = 1;
  AeCall zeros(0x00), ones(0xff);
  ASSERT_EQ(RET_SUCCESS, zeros.run(database));
  ASSERT_EQ(RET_SUCCESS, ones.run(database));
  EXPECT_EQ(zeros.enable, ones.enable);
  EXPECT_EQ(bytes(*zeros.pConfig), bytes(*ones.pConfig));
  EXPECT_EQ(bytes(*zeros.pMode), bytes(*ones.pMode));
  const std::pair<size_t, size_t> roiPadding = {offsetof(CamDeviceRoi_t, roiNum) + 1, offsetof(CamDeviceRoi_t, roiWeight)};
  EXPECT_EQ(withoutPadding(*zeros.pRegion, {roiPadding}), withoutPadding(*ones.pRegion, {roiPadding}));
  EXPECT_EQ(withoutPadding(*zeros.pSecond, {roiPadding}), withoutPadding(*ones.pSecond, {roiPadding}));
  const std::pair<size_t, size_t> tablePadding = {offsetof(CamDeviceExpTable_t, expTableNum) + 1, sizeof(CamDeviceExpTable_t)};
  EXPECT_EQ(withoutPadding(*zeros.pTable, {tablePadding}), withoutPadding(*ones.pTable, {tablePadding}));
  EXPECT_EQ(bytes(*zeros.pFront), bytes(*ones.pFront));

  struct Statistics {
    bool_t enable;
    CamDeviceExpV2Config_t config;
    CamDeviceWindow_t window;
  };
  std::string images[2];
  for (int k = 0; k < 2; ++k) {
    auto pOut = filledBox<Statistics>(k == 0 ? 0x00 : 0xff);
    ASSERT_EQ(RET_SUCCESS, TDatabaseAutoExposureStatistics_2_get(database.handle(), &pOut->enable, &pOut->config, &pOut->window));
    images[k] = bytes(*pOut);
  }
  EXPECT_EQ(images[0], images[1]);
}

// The setters of both records store what the getters do not hand out: the record holds it.
TEST(AutoExposure, TheResultChangesOnlyTheStoredResult) {
  Database database;
  auto* pRecord = database.query<TDatabaseAutoExposure_4_t>("AE_4");
  pRecord->roiNum = 25;
  pRecord->setPoint = 30;
  pRecord->roiWindow[24][2] = 33;
  const std::string before = bytes(*pRecord);
  AeCall first(0x00);
  ASSERT_EQ(RET_SUCCESS, first.run(database));
  CamDeviceAeResult_t result = {118.5f, 2.25f};
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoExposure_4_set(database.handle(), &result));
  EXPECT_EQ(118.5f, pRecord->meanluma);
  EXPECT_EQ(2.25f, pRecord->lumaIndex);
  // Every other byte is as it was, and a get hands out the same as before the set.
  auto expected = filledBox<TDatabaseAutoExposure_4_t>(0);
  memcpy(static_cast<void*>(expected.get()), before.data(), before.size());
  expected->meanluma = 118.5f;
  expected->lumaIndex = 2.25f;
  EXPECT_EQ(bytes(*expected), bytes(*pRecord));
  AeCall second(0x00);
  ASSERT_EQ(RET_SUCCESS, second.run(database));
  EXPECT_EQ(bytes(*first.pConfig), bytes(*second.pConfig));
  EXPECT_EQ(bytes(*first.pRegion), bytes(*second.pRegion));
  EXPECT_EQ(bytes(*first.pTable), bytes(*second.pTable));
}

TEST(ExposureStatistics, TheSetStoresStatisticsAndWindowAndKeepsTheSetUp) {
  Database database;
  auto* pRecord = database.query<TDatabaseAutoExposureStatistics_2_t>("AES_2");
  pRecord->enable = true;
  pRecord->inputSelect = 3;
  auto pStatistics = zeroedBox<CamDeviceExpV2Statistics_t>();
  pStatistics->statistics[0] = 4294967295u;
  pStatistics->statistics[4095] = 12345;
  struct Case {
    uint32_t type;  // the caller's word: 0x10001 is no type
    uint16_t stored;
  };
  for (const Case& c : {Case{CAMDEV_EXP_24BIT_DATA, 2}, Case{0x10001, 1}}) {
    memcpy(&pStatistics->type, &c.type, sizeof c.type);
    CamDeviceWindow_t window = {16, 32, 1920, 1080};
    ASSERT_EQ(RET_SUCCESS, TDatabaseAutoExposureStatistics_2_set(database.handle(), pStatistics.get(), &window));
    EXPECT_EQ(c.stored, pRecord->statistics.type);
  }
  EXPECT_EQ(4294967295u, pRecord->statistics.data[0]);
  EXPECT_EQ(12345u, pRecord->statistics.data[4095]);
  EXPECT_EQ(16, pRecord->rectangle.offset.x);
  EXPECT_EQ(32, pRecord->rectangle.offset.y);
  EXPECT_EQ(1920, pRecord->rectangle.width);
  EXPECT_EQ(1080, pRecord->rectangle.height);
  EXPECT_TRUE(pRecord->enable);
  EXPECT_FALSE(pRecord->windowSetCustomEnable);
  EXPECT_EQ(3, pRecord->inputSelect);

  bool_t enable = BOOL_FALSE;
  CamDeviceExpV2Config_t config = {CAMDEV_EXP_STATE_MAX, BOOL_TRUE};
  CamDeviceWindow_t window = {};
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoExposureStatistics_2_get(database.handle(), &enable, &config, &window));
  EXPECT_EQ(BOOL_TRUE, enable);
  EXPECT_EQ(CAMDEV_EXP_INPUT_SEL_LSC, config.inputSelect);
  EXPECT_EQ(BOOL_FALSE, config.windowSetCustomEnable);
  EXPECT_EQ(16, window.hOffset);
  EXPECT_EQ(1080, window.height);
}

// ---- Exposure control and focus control -----------------------------------------------------

struct EcInputs {
  CamDeviceSensorStatus_t status = {};
  CamDeviceSensorGain_t gain = {};
  CamDeviceDgStatus_t dg = {};
  CamDeviceSensorInfo_t info = {};
  int run(const Database& database) {
    return TDatabaseExposureControl_2_set(database.handle(), &status, &gain, &dg, &info);
  }
};

TEST(ExposureControl, TheTotalGainIsTheTimeFractionTimesTheFirstGains) {
  Database database;
  EcInputs in;
  const float times[4] = {0.125f, 0.25f, 0.375f, 0.5f};
  memcpy(in.status.currIntTime, times, sizeof times);
  in.status.currGain = {{9, 9, 9, 9}, {9, 9, 9, 9}};  // the sensor's own gains take no part
  in.info.intTimeRange[0].max = 0.5f;
  in.info.intTimeRange[1].max = 100;
  in.gain = {{2, 3, 4, 5}, {1.5f, 6, 7, 8}};
  in.dg.currentCfg.digitalGainB = 1.25f;
  in.dg.currentCfg.digitalGainR = 100;
  ASSERT_EQ(RET_SUCCESS, in.run(database));
  auto* pRecord = database.query<TDatabaseExposureControl_2_t>("EC_2");
  EXPECT_EQ(0.9375f, pRecord->totalGain);  // 0.25 x 2 x 1.5 x 1.25
  EXPECT_EQ(0, memcmp(times, pRecord->integrationTime, sizeof times));
  EXPECT_EQ(5.0f, pRecord->gain.analog[3]);
  EXPECT_EQ(8.0f, pRecord->gain.digital[3]);
  EXPECT_FALSE(pRecord->isParse);

  CamDeviceSensorGain_t gain = {};
  CamDeviceSensorExposureControl_t exposure = {};
  ASSERT_EQ(RET_SUCCESS, TDatabaseExposureControl_2_get(database.handle(), &gain, &exposure));
  EXPECT_EQ(bytes(in.gain), bytes(gain));
  EXPECT_EQ(0, memcmp(times, exposure.integrationTime, sizeof times));
}

// A maximum integration time of zero gives no ratio: 13, and the record keeps its values
// instead of taking an infinite (or undefined) total gain.
TEST(ExposureControl, AZeroMaximumIntegrationTimeIsRefused) {
  for (float maximum : {0.0f, -0.0f}) {
    Database database;
    auto* pRecord = database.query<TDatabaseExposureControl_2_t>("EC_2");
    pRecord->totalGain = 7;
    const std::string before = bytes(*pRecord);
    EcInputs in;
    in.status.currIntTime[0] = 0.125f;
    in.gain = {{2, 2, 2, 2}, {2, 2, 2, 2}};
    in.dg.currentCfg.digitalGainB = 1;
    in.info.intTimeRange[0].max = maximum;
    EXPECT_EQ(RET_INVALID_PARM, in.run(database)) << maximum;
    EXPECT_EQ(before, bytes(*pRecord)) << maximum;
    in.info.intTimeRange[0].max = 1;
    EXPECT_EQ(RET_SUCCESS, in.run(database));
    EXPECT_TRUE(std::isfinite(pRecord->totalGain));
  }
}

TEST(FocusControl, PositionModeKeepsItsLowBitsAndTheEnableStays) {
  Database database;
  auto* pRecord = database.query<TDatabaseFocusControl_t>("FC");
  pRecord->enable = true;
  CamDeviceSensorFocusPos_t position = {CAMDEV_SENSOR_FOCUS_POS_MAX, 4000000000u};
  const uint32_t mode = 0x10001;  // no mode: set as its word
  memcpy(&position.posMode, &mode, sizeof mode);
  ASSERT_EQ(RET_SUCCESS, TDatabaseFocusControl_set(database.handle(), &position));
  EXPECT_EQ(1, pRecord->mode);
  EXPECT_EQ(4000000000u, pRecord->position);
  EXPECT_TRUE(pRecord->enable);
  CamDeviceSensorFocusPos_t out = {CAMDEV_SENSOR_FOCUS_POS_MAX, 0};
  ASSERT_EQ(RET_SUCCESS, TDatabaseFocusControl_get(database.handle(), &out));
  EXPECT_EQ(CAMDEV_SENSOR_FOCUS_POS_RELATIVE, out.posMode);
  EXPECT_EQ(4000000000u, out.position);
  // A stored mode outside the enumeration passes widened.
  pRecord->mode = 0xffff;
  ASSERT_EQ(RET_SUCCESS, TDatabaseFocusControl_get(database.handle(), &out));
  EXPECT_EQ(0xffffu, camdev_word(out.posMode));
}

}  // namespace

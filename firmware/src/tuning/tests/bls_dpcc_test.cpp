// Black level and defect pixel correction on their drivers over the ISP model: the pattern's
// cases, the three destinations of the black levels, the presets and the table packing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "abls.h"
#include "adpcc.h"
#include "isi.h"
#include "module_harness.h"

namespace moduletest {

// A sensor as the interface sees it (its context starts with its table) that says whether it
// corrects the black level itself and keeps the levels it is given.
struct Sensor {
  IsiSensor_t *table;
  uint32_t correctsItself = 0;
  IsiSensorBlc_t levels = {};
  int setCalls = 0;
  static RESULT status(IsiSensorHandle_t h, IsiSensorIspStatus_t *s) {
    *s = IsiSensorIspStatus_t{0, static_cast<Sensor *>(h)->correctsItself, ISI_USE_ISP_WB_GAIN};
    return RET_SUCCESS;
  }
  static RESULT set(IsiSensorHandle_t h, const IsiSensorBlc_t *b) {
    static_cast<Sensor *>(h)->levels = *b;
    static_cast<Sensor *>(h)->setCalls++;
    return RET_SUCCESS;
  }
  static RESULT get(IsiSensorHandle_t h, IsiSensorBlc_t *b) {
    *b = static_cast<Sensor *>(h)->levels;
    return RET_SUCCESS;
  }
  IsiSensor_t ops = {};
  Sensor() : table(&ops) {
    ops.pIsiGetIspStatusIss = status;
    ops.pIsiSetBlcIss = set;
    ops.pIsiGetBlcIss = get;
  }
};

struct BlsHarness : DriverHarness {
  MODULE_HARNESS_CALLS(ABls, ABlsHandle_t, ABlsRelease)
  MODULE_HARNESS_FRAME(ABls, ABlsHandle_t)
  static constexpr tuning::HandleWord handleWord = tuning::HandleWord::Module;
  static constexpr bool deinitRefusedRunning = false, checksIncrease = true;
  static constexpr bool hasEnable = false, followsGain = true;
  static constexpr RESULT idleResult = RET_CANCELED, levelZeroResult = RET_INVALID_PARM;
  // 12-bit linear sensor: the compander is the destination.
  void configure(void *h) {
    const ABlsConfig_t c = {{64, 64, 64, 64}, 12, 0, nullptr};
    ABlsSetConfigure(static_cast<ABlsHandle_t>(h), &c);
    ABlsSetMode(static_cast<ABlsHandle_t>(h), MANUAL_MODE);
  }
  RESULT enable(void *) { return RET_SUCCESS; }
  RESULT disable(void *) { return RET_SUCCESS; }
  RESULT setTable(void *h, uint8_t n, const float *g, float scale) {
    ABlsAutoParamTable_t t = {};
    t.autoLevel = n;
    for (uint8_t i = 0; i < n; i++) {
      t.gains[i] = g[i];
      for (int j = 0; j < 4; j++) t.bls[i][j] = static_cast<uint32_t>(100 * g[i] * scale) + j;
    }
    return ABlsSetAutoParamTable(static_cast<ABlsHandle_t>(h), &t);
  }
  RESULT statusUntouched(void *h, uint32_t *running, uint32_t *mode, bool *untouched) {
    ABlsConfig_t c = {};
    const RESULT rc = ABlsGetStatus(static_cast<ABlsHandle_t>(h), running, mode, &c);
    *untouched = c.bls[0] == 0;
    return rc;
  }
};

struct DpccHarness : DriverHarness {
  MODULE_HARNESS_CALLS(ADpcc, ADpccHandle_t, ADpccRelease)
  static constexpr tuning::HandleWord handleWord = tuning::HandleWord::Module;
  static constexpr bool deinitRefusedRunning = false, checksIncrease = false;
  static constexpr bool hasEnable = true, followsGain = false;
  static constexpr RESULT idleResult = RET_CANCELED, levelZeroResult = RET_FAILURE;
  void configure(void *) {}
  RESULT process(void *h, float) { return ADpccProcessFrame(static_cast<ADpccHandle_t>(h)); }
  RESULT enable(void *h) { return ADpccEnable(static_cast<ADpccHandle_t>(h)); }
  RESULT disable(void *h) { return ADpccDisable(static_cast<ADpccHandle_t>(h)); }
  // The preset select stands for the table: no points is a select past the presets.
  RESULT setTable(void *h, uint8_t n, const float *, float scale) {
    const uint8_t select = n == 0 ? 6 : static_cast<uint8_t>(scale < 1 ? 4 : 2);
    return ADpccSetAutoParamTable(static_cast<ADpccHandle_t>(h), &select);
  }
  RESULT statusUntouched(void *h, uint32_t *running, uint32_t *mode, bool *untouched) {
    auto c = std::make_unique<ADpccConfig_t>();
    c->setUse = 0xee;
    const RESULT rc = ADpccGetStatus(static_cast<ADpccHandle_t>(h), running, mode, c.get());
    *untouched = c->setUse == 0xee;
    return rc;
  }
};

}  // namespace moduletest

namespace patterntest {
using Blocks = testing::Types<moduletest::BlsHarness, moduletest::DpccHarness>;
INSTANTIATE_TYPED_TEST_SUITE_P(Blocks, Pattern, Blocks);
}  // namespace patterntest

namespace moduletest {
namespace {

using Bls = On<BlsHarness>;

LumicIspCmpdBls_t compander(LumicDrvHandle_t d) {
  LumicIspCmpdBls_t b = {};
  EXPECT_EQ(inTask([&] { return LumicIspCmpdBlsGetBlackLevel(d, &b); }), RET_SUCCESS);
  return b;
}

TEST_F(Bls, DestinationsAndScaling) {
  auto h = static_cast<ABlsHandle_t>(mod_);
  Sensor correcting, plain;
  correcting.correctsItself = 1;
  const struct {
    const char *what;
    ABlsConfig_t c;
    RESULT rc;
    uint32_t cmpd0;  // the compander's level 0 afterwards
    bool ispWritten;
    int sensorCalls;
  } cases[] = {
      {"linear, 12 bits", {{256, 1, 2, 3}, 12, 0, nullptr}, RET_SUCCESS, 256u << 12, true, 0},
      {"stitched: already 24 bits", {{0x123456, 1, 2, 3}, 24, 1, nullptr}, RET_SUCCESS, 0x123456, true, 0},
      {"native HDR, the sensor corrects", {{500, 1, 2, 3}, 12, 2, &correcting}, RET_SUCCESS, 0x123456, false, 1},
      {"native HDR, the ISP corrects", {{16, 1, 2, 3}, 12, 2, &plain}, RET_SUCCESS, 16u << 12, true, 0},
      {"level above 24 bits", {{0x1000000, 1, 2, 3}, 24, 1, nullptr}, RET_OUT_OF_RANGE, 16u << 12, false, 0},
      {"too wide for its 8 bits", {{0x10000, 0, 0, 0}, 8, 0, nullptr}, RET_OUT_OF_RANGE, 16u << 12, false, 0},
      {"width above 24", {{1, 1, 1, 1}, 25, 0, nullptr}, RET_INVALID_PARM, 16u << 12, false, 0},
      {"unknown sensor mode", {{1, 1, 1, 1}, 12, 3, nullptr}, RET_INVALID_PARM, 16u << 12, false, 0},
  };
  for (const auto &c : cases) {
    ASSERT_EQ(ABlsSetConfigure(h, &c.c), RET_SUCCESS);
    h_.clearWrites();
    EXPECT_EQ(run([&] { return ABlsSetMode(h, MANUAL_MODE); }), c.rc) << c.what;
    EXPECT_EQ(h_.writes() > 0, c.ispWritten) << c.what;
    EXPECT_EQ(compander(h_.drv).bls[0], c.cmpd0) << c.what;
    EXPECT_EQ(correcting.setCalls, c.sensorCalls) << c.what;
    if (c.rc != RET_SUCCESS) continue;
    // The status reads the levels back from where they went, at the sensor's width.
    uint32_t running = 0, mode = 0;
    ABlsConfig_t back = {};
    back.hSensor = c.c.hSensor;
    ASSERT_EQ(run([&] { return ABlsGetStatus(h, &running, &mode, &back); }), RET_SUCCESS) << c.what;
    EXPECT_EQ(back.bls[0], c.c.bls[0]) << c.what;
    correcting.setCalls = 0;
  }
  ABlsConfig_t out;
  EXPECT_EQ(ABlsGetConfigure(h, nullptr), RET_NULL_POINTER);
  EXPECT_EQ(ABlsGetConfigure(h, &out), RET_SUCCESS);
}

TEST_F(Bls, RgbirTakesTheLevelsAndTheCompanderZeros) {
  auto h = static_cast<ABlsHandle_t>(mod_);
  ASSERT_EQ(run([&] { return LumicIspRgbirEnable(h_.drv); }), RET_SUCCESS);
  uint32_t on = 0;
  ASSERT_EQ(run([&] { return LumicIspRgbirIsEnabled(h_.drv, &on); }), RET_SUCCESS);
  if (!on) GTEST_SKIP() << "this core has no RGB-IR unit";
  const ABlsConfig_t c = {{300, 301, 302, 303}, 12, 0, nullptr};
  ASSERT_EQ(ABlsSetConfigure(h, &c), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ABlsSetMode(h, MANUAL_MODE); }), RET_SUCCESS);
  LumicIspRgbirBls_t levels = {};
  ASSERT_EQ(run([&] { return LumicIspRgbirBlsGetBlackLevel(h_.drv, &levels); }), RET_SUCCESS);
  EXPECT_EQ(levels.bls[3], 303u);
  EXPECT_EQ(compander(h_.drv).bls[0], 0u);
}

TEST_F(Bls, InterpolatedLevelsAreTruncated) {
  auto h = static_cast<ABlsHandle_t>(mod_);
  ABlsAutoParamTable_t t = {};
  t.autoLevel = 2;
  t.gains[0] = 1;
  t.gains[1] = 2;
  for (int j = 0; j < 4; j++) {
    t.bls[0][j] = 255;
    t.bls[1][j] = 256;
  }
  const ABlsConfig_t c = {{0, 0, 0, 0}, 24, 1, nullptr};
  ASSERT_EQ(ABlsSetConfigure(h, &c), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ABlsSetMode(h, MANUAL_MODE); }), RET_SUCCESS);
  ASSERT_EQ(ABlsSetAutoParamTable(h, &t), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ABlsSetMode(h, AUTO_MODE); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return ABlsProcessFrame(h, 1.9f); }), RET_SUCCESS);
  EXPECT_EQ(compander(h_.drv).bls[0], 255u);
  // A level out of the 32-bit range in the table saturates and is refused, not wrapped.
  t.bls[1][2] = 0xffffffffu;
  ASSERT_EQ(ABlsSetAutoParamTable(h, &t), RET_SUCCESS);
  EXPECT_EQ(run([&] { return ABlsProcessFrame(h, 1.95f); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(compander(h_.drv).bls[0], 255u);
}

using Dpcc = On<DpccHarness>;

std::unique_ptr<ADpccConfig_t> validConfig() {
  auto c = std::make_unique<ADpccConfig_t>();
  c->bptEnable = BOOL_TRUE;
  c->bptNum = 3;
  c->bptOutMode = 2;
  for (int i = 0; i < 3; i++) {
    c->bptPosX[i] = static_cast<uint16_t>(100 + i);
    c->bptPosY[i] = static_cast<uint16_t>(200 + i);
  }
  const uint8_t ro[2][3] = {{2, 3, 2}, {2, 3, 2}};
  std::memcpy(c->roLimits, ro, sizeof ro);
  c->methodsSet[0] = 0x1f1f;
  c->setUse = 1;
  c->outMode = 3;
  c->lineThresh[0][1] = 0x12;
  c->lineThresh[1][1] = 0x34;
  return c;
}

TEST_F(Dpcc, PackingAndTheStatusReadBack) {
  auto h = static_cast<ADpccHandle_t>(mod_);
  auto c = validConfig();
  ASSERT_EQ(ADpccSetConfig(h, c.get()), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ADpccEnable(h); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ADpccSetMode(h, MANUAL_MODE); }), RET_SUCCESS);
  LumicIspDpccStaticConfig_t st = {};
  ASSERT_EQ(run([&] { return LumicIspDpccGetStaticConfig(h_.drv, &st); }), RET_SUCCESS);
  EXPECT_EQ(st.mode, 5u);
  EXPECT_EQ(st.roLimits, 0xafau);
  EXPECT_EQ(st.set[1][0], 0x1234u);  // lineThresh of set 1
  EXPECT_EQ(st.methodsSet[0], 0x1f1fu);
  auto back = std::make_unique<ADpccConfig_t>();
  uint32_t running = 0, mode = 0;
  ASSERT_EQ(run([&] { return ADpccGetStatus(h, &running, &mode, back.get()); }), RET_SUCCESS);
  EXPECT_EQ(std::memcmp(back.get(), c.get(), sizeof *c), 0);
  // Someone else's limits in the block: the packed words differ, 1.
  st.roLimits = 0;
  ASSERT_EQ(run([&] { return LumicIspDpccSetStaticConfig(h_.drv, &st); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return ADpccGetStatus(h, &running, &mode, back.get()); }), RET_FAILURE);
  EXPECT_EQ(ADpccGetStatus(h, &running, &mode, nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(ADpccGetConfig(h, nullptr), RET_WRONG_HANDLE);
}

TEST_F(Dpcc, AnEnableWordOtherThanOneLeavesTheTableOff) {
  auto h = static_cast<ADpccHandle_t>(mod_);
  // Linux's record carries any 32 bits in the flag: 1 alone turns the table on.
  for (const uint32_t word : {0u, 2u, 256u, 0xffffffffu}) {
    auto c = validConfig();
    std::memcpy(&c->bptEnable, &word, sizeof word);
    ASSERT_EQ(ADpccSetConfig(h, c.get()), RET_SUCCESS) << word;
    ASSERT_EQ(run([&] { return ADpccSetMode(h, MANUAL_MODE); }), RET_SUCCESS) << word;
    LumicIspDpccBpt_t bpt = {};
    ASSERT_EQ(run([&] { return LumicIspDpccGetBptConfig(h_.drv, &bpt); }), RET_SUCCESS);
    EXPECT_EQ(bpt.bptEnable, 0u) << word;
    EXPECT_EQ(bpt.bptNum, 3u) << word;
    auto back = std::make_unique<ADpccConfig_t>();
    uint32_t running = 0, mode = 0, flag = 1;
    ASSERT_EQ(run([&] { return ADpccGetStatus(h, &running, &mode, back.get()); }), RET_SUCCESS);
    std::memcpy(&flag, &back->bptEnable, sizeof flag);
    EXPECT_EQ(flag, uint32_t{BOOL_FALSE}) << word;
  }
}

TEST_F(Dpcc, RangeChecksWriteNothing) {
  auto h = static_cast<ADpccHandle_t>(mod_);
  const struct {
    const char *what;
    void (*spoil)(ADpccConfig_t &);
  } cases[] = {
      {"bptNum 2048", [](ADpccConfig_t &c) { c.bptNum = 2048; }},
      {"bptOutMode 16", [](ADpccConfig_t &c) { c.bptOutMode = 16; }},
      {"a used position past the columns", [](ADpccConfig_t &c) { c.bptPosX[2] = 4096; }},
      {"methodsSet past 13 bits", [](ADpccConfig_t &c) { c.methodsSet[2] = 8192; }},
      {"rndOffs past 2 bits", [](ADpccConfig_t &c) { c.rndOffs[1][2] = 4; }},
      {"pgFac past 6 bits", [](ADpccConfig_t &c) { c.pgFac[0][0] = 64; }},
  };
  for (const auto &k : cases) {
    auto c = validConfig();
    k.spoil(*c);
    ASSERT_EQ(ADpccSetConfig(h, c.get()), RET_SUCCESS);
    h_.clearWrites();
    EXPECT_EQ(run([&] { return ADpccSetMode(h, MANUAL_MODE); }), RET_OUT_OF_RANGE) << k.what;
    EXPECT_EQ(h_.writes(), 0u) << k.what;
  }
  // A position past the count is not looked at.
  auto c = validConfig();
  c->bptPosX[3] = 0xffff;
  ASSERT_EQ(ADpccSetConfig(h, c.get()), RET_SUCCESS);
  EXPECT_EQ(run([&] { return ADpccSetMode(h, MANUAL_MODE); }), RET_SUCCESS);
}

TEST_F(Dpcc, PresetsOncePerAutoModeWithTheLastAppliedTable) {
  auto h = static_cast<ADpccHandle_t>(mod_);
  auto c = validConfig();
  ASSERT_EQ(ADpccSetConfig(h, c.get()), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ADpccEnable(h); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ADpccSetMode(h, MANUAL_MODE); }), RET_SUCCESS);
  const struct {
    uint8_t accepted, storedBeforeFrame;
    uint32_t setUse, methods0;
  } cases[] = {{4, 4, 15, 0x1d1d}, {2, 9, 7, 0x1d1d}, {0, 0, 3, 0x1f1f}};
  for (const auto &k : cases) {
    ASSERT_EQ(ADpccSetAutoParamTable(h, &k.accepted), RET_SUCCESS);
    ASSERT_EQ(run([&] { return ADpccSetMode(h, AUTO_MODE); }), RET_SUCCESS);
    ASSERT_EQ(ADpccSetAutoParamTable(h, &k.storedBeforeFrame), RET_SUCCESS);  // 9 falls back to 3
    EXPECT_EQ(run([&] { return ADpccProcessFrame(h); }), RET_SUCCESS);
    EXPECT_EQ(run([&] { return ADpccProcessFrame(h); }), RET_CANCELED);
    LumicIspDpccStaticConfig_t st = {};
    ASSERT_EQ(run([&] { return LumicIspDpccGetStaticConfig(h_.drv, &st); }), RET_SUCCESS);
    EXPECT_EQ(st.setUse, k.setUse);
    EXPECT_EQ(st.methodsSet[0], k.methods0);
    EXPECT_EQ(st.outMode, 3u);
    // The bad-pixel table of the manual configuration stays in force, positions and all.
    LumicIspDpccBpt_t bpt = {};
    ASSERT_EQ(run([&] { return LumicIspDpccGetBptConfig(h_.drv, &bpt); }), RET_SUCCESS);
    EXPECT_EQ(bpt.bptNum, 3u);
    EXPECT_EQ(bpt.bptPosX[2], 102u);
    EXPECT_EQ(bpt.bptPosY[0], 200u);
  }
  // A select past the presets: 1, the mode kept, the mutex free for the next call.
  const uint8_t six = 6;
  ASSERT_EQ(ADpccSetAutoParamTable(h, &six), RET_SUCCESS);
  ASSERT_EQ(run([&] { return ADpccSetMode(h, MANUAL_MODE); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return ADpccSetMode(h, AUTO_MODE); }), RET_FAILURE);
  uint32_t m = 0;
  EXPECT_EQ(ADpccGetMode(h, &m), RET_SUCCESS);
  EXPECT_EQ(m, uint32_t{MANUAL_MODE});
  uint8_t sel = 0;
  EXPECT_EQ(run([&] { return ADpccGetAutoParamTable(h, &sel); }), RET_SUCCESS);
  EXPECT_EQ(sel, 6u);
}

}  // namespace
}  // namespace moduletest

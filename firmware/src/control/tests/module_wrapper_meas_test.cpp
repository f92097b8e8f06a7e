// The measurement and small blocks' commands (FuSa, TPG, BLS, CCM, CPD, CPROC, EXPV2, GC, the
// histograms, LSC, WB) through the module wrappers on a connected test-pattern device:
// versions, round trips after each block's reset, the switches read back, the special shapes.
#include <stddef.h>
#include <string.h>

#include <vector>

#include "module_wrapper_fixture.h"

namespace {

using namespace wrappertest;

class MeasWrappers : public ModuleWrappers {
 protected:
  // A block's Reset command; for the histograms, whose defaults measure a window larger than
  // the fixture's 64 x 64 input, a set of a window inside it.
  void prepare(uint32_t id) {
    Packet k(0, 4);
    if (id == APU_2_RPU_MB_CMD_HIST256_SET_CONFIG) {
      const CamDeviceHist256Config_t h = {CAMDEV_HIST256_MODE_Y, {0, 0, 64, 64}};
      k.p->payload_size = 4 + sizeof h;
      memcpy(k.p->payload + 4, &h, sizeof h);
    } else if (id == APU_2_RPU_MB_CMD_HIST64_SET_CONFIG) {
      const CamDeviceHist64Config_t h = {CAMDEV_HIST64_MODE_ONE_FROM_YRGB, CAMDEV_HIST64_CHANNEL_1, {0, 0, 64, 64},
                                         1.0f, 1.0f, 1.0f};
      k.p->payload_size = 4 + sizeof h;
      memcpy(k.p->payload + 4, &h, sizeof h);
    }
    ASSERT_EQ(dispatch(k, id), RET_SUCCESS) << id;
  }
};

TEST_F(MeasWrappers, MeasVersionsWrittenOnSuccessAtOffsetFour) {
  const struct {
    uint32_t id, version;
  } kCases[] = {{APU_2_RPU_MB_CMD_TPG_GetVersion, 0x10000u},       {APU_2_RPU_MB_CMD_BLS_GET_VERSION, 0x10000u},
                {APU_2_RPU_MB_CMD_CCM_GET_VERSION, 0x10100u},      {APU_2_RPU_MB_CMD_CPD_GET_VERSION, 0x10100u},
                {APU_2_RPU_MB_CMD_CPROC_GET_VERSION, 0x10000u},    {APU_2_RPU_MB_CMD_EXP_V2_GET_VERSION, 0x20000u},
                {APU_2_RPU_MB_CMD_GC_GET_VERSION, 0x10000u},       {APU_2_RPU_MB_CMD_HIST256_GET_VERSION, 0x10000u},
                {APU_2_RPU_MB_CMD_HIST64_GET_VERSION, 0x10000u},   {APU_2_RPU_MB_CMD_LSC_GET_VERSION, 0x30000u},
                {APU_2_RPU_MB_CMD_WB_GET_VERSION, 0x10100u}};
  for (const auto &c : kCases) expectVersion(c.id, c.version);
}

// After the block's Reset command: get, set back, get again gives the same bytes.
TEST_F(MeasWrappers, MeasBlocksTakeWhatTheyAnsweredAfterTheirReset) {
  const struct {
    uint32_t reset, get, set;
  } kCases[] = {
      {APU_2_RPU_MB_CMD_BLS_RESET, APU_2_RPU_MB_CMD_BLS_GET_CONFIG, APU_2_RPU_MB_CMD_BLS_SET_CONFIG},
      {APU_2_RPU_MB_CMD_BLS_RESET, APU_2_RPU_MB_CMD_BLS_GET_BIT_WIDTH, APU_2_RPU_MB_CMD_BLS_SET_BIT_WIDTH},
      {APU_2_RPU_MB_CMD_CCM_RESET, APU_2_RPU_MB_CMD_CCM_GET_CONFIG, APU_2_RPU_MB_CMD_CCM_SET_CONFIG},
      {APU_2_RPU_MB_CMD_CPROC_RESET, APU_2_RPU_MB_CMD_CPROC_GET_CONFIG, APU_2_RPU_MB_CMD_CPROC_SET_CONFIG},
      {APU_2_RPU_MB_CMD_CPROC_RESET, APU_2_RPU_MB_CMD_CPROC_GET_RANGE, APU_2_RPU_MB_CMD_CPROC_SET_RANGE},
      {APU_2_RPU_MB_CMD_EXP_V2_RESET, APU_2_RPU_MB_CMD_EXP_V2_GET_CONFIG, APU_2_RPU_MB_CMD_EXP_V2_SET_CONFIG},
      {APU_2_RPU_MB_CMD_EXP_V2_RESET, APU_2_RPU_MB_CMD_EXP_V2_GET_MEASURE_WINDOW,
       APU_2_RPU_MB_CMD_EXP_V2_SET_MEASURE_WINDOW},
      {APU_2_RPU_MB_CMD_GC_RESET, APU_2_RPU_MB_CMD_GC_GET_CONFIG, APU_2_RPU_MB_CMD_GC_SET_CONFIG},
      {APU_2_RPU_MB_CMD_HIST256_SET_CONFIG, APU_2_RPU_MB_CMD_HIST256_GET_CONFIG, APU_2_RPU_MB_CMD_HIST256_SET_CONFIG},
      {APU_2_RPU_MB_CMD_HIST64_SET_CONFIG, APU_2_RPU_MB_CMD_HIST64_GET_CONFIG, APU_2_RPU_MB_CMD_HIST64_SET_CONFIG},
      {APU_2_RPU_MB_CMD_WB_RESET, APU_2_RPU_MB_CMD_WB_GET_CONFIG, APU_2_RPU_MB_CMD_WB_SET_CONFIG},
  };
  for (const auto &c : kCases) {
    prepare(c.reset);
    expectRoundTrip(c.get, c.set);
  }
}

// Every switch of a block read back at the enable word its status command answers.
TEST_F(MeasWrappers, MeasSwitchesReadBackInTheirStatus) {
  const struct {
    uint32_t reset, on, off, status;
  } kCases[] = {
      {APU_2_RPU_MB_CMD_CCM_RESET, APU_2_RPU_MB_CMD_CCM_ENABLE, APU_2_RPU_MB_CMD_CCM_DISABLE,
       APU_2_RPU_MB_CMD_CCM_GET_STATUS},
      {APU_2_RPU_MB_CMD_CPD_RESET, APU_2_RPU_MB_CMD_CPD_EXPAND_ENABLE, APU_2_RPU_MB_CMD_CPD_EXPAND_DISABLE,
       APU_2_RPU_MB_CMD_CPD_EXPAND_GET_STATUS},
      {APU_2_RPU_MB_CMD_CPROC_RESET, APU_2_RPU_MB_CMD_CPROC_ENABLE, APU_2_RPU_MB_CMD_CPROC_DISABLE,
       APU_2_RPU_MB_CMD_CPROC_GET_STATUS},
      {APU_2_RPU_MB_CMD_EXP_V2_RESET, APU_2_RPU_MB_CMD_EXP_V2_ENABLE, APU_2_RPU_MB_CMD_EXP_V2_DISABLE,
       APU_2_RPU_MB_CMD_EXP_V2_GET_STATUS},
      {APU_2_RPU_MB_CMD_GC_RESET, APU_2_RPU_MB_CMD_GC_ENABLE, APU_2_RPU_MB_CMD_GC_DISABLE,
       APU_2_RPU_MB_CMD_GC_GET_STATUS},
      {APU_2_RPU_MB_CMD_HIST256_SET_CONFIG, APU_2_RPU_MB_CMD_HIST256_ENABLE, APU_2_RPU_MB_CMD_HIST256_DISABLE,
       APU_2_RPU_MB_CMD_HIST256_GET_STATUS},
      {APU_2_RPU_MB_CMD_HIST64_SET_CONFIG, APU_2_RPU_MB_CMD_HIST64_ENABLE, APU_2_RPU_MB_CMD_HIST64_DISABLE,
       APU_2_RPU_MB_CMD_HIST64_GET_STATUS},
      {APU_2_RPU_MB_CMD_LSC_RESET, APU_2_RPU_MB_CMD_LSC_ENABLE, APU_2_RPU_MB_CMD_LSC_DISABLE,
       APU_2_RPU_MB_CMD_LSC_GET_STATUS},
      {APU_2_RPU_MB_CMD_WB_RESET, APU_2_RPU_MB_CMD_WB_ENABLE, APU_2_RPU_MB_CMD_WB_DISABLE,
       APU_2_RPU_MB_CMD_WB_GET_STATUS},
  };
  for (const auto &c : kCases) {
    prepare(c.reset);
    for (bool on : {true, false}) {
      Packet s(0, 4);
      EXPECT_EQ(dispatch(s, on ? c.on : c.off), RET_SUCCESS) << c.on;
      EXPECT_TRUE(s.changed().empty()) << c.on;
      Packet k(0, 4 + control::module::rowOf(c.status)->size);
      ASSERT_EQ(dispatch(k, c.status), RET_SUCCESS) << c.status;
      EXPECT_EQ(k.word(4), on ? 1u : 0u) << c.status << (on ? " on" : " off");
    }
  }
}

// Each histogram's statistics and status commands answer their own records: the bins, then the
// enable word, and nothing past either.
TEST_F(MeasWrappers, HistogramsAnswerStatisticsAndStatusApart) {
  const struct {
    uint32_t prepare, enable, id, size;
  } kCases[] = {
#define HIST_CASE_(B, ID, T) \
  {APU_2_RPU_MB_CMD_##B##_SET_CONFIG, APU_2_RPU_MB_CMD_##B##_ENABLE, APU_2_RPU_MB_CMD_##B##_##ID, sizeof(T)}
      HIST_CASE_(HIST256, GET_STATISTIC, CamDeviceHist256Bins_t),
      HIST_CASE_(HIST256, GET_STATUS, CamDeviceHist256Status_t),
      HIST_CASE_(HIST64, GET_STATISTIC, CamDeviceHist64Bins_t),
      HIST_CASE_(HIST64, GET_STATUS, CamDeviceHist64Status_t),
#undef HIST_CASE_
  };
  for (const auto &c : kCases) {
    EXPECT_EQ(control::module::rowOf(c.id)->size, c.size) << c.id;
    prepare(c.prepare);
    Packet e(0, 4);
    ASSERT_EQ(dispatch(e, c.enable), RET_SUCCESS) << c.enable;
    // A payload one byte short of the record: refused, nothing written.
    Packet shortOne(0, 4 + c.size - 1);
    EXPECT_EQ(dispatch(shortOne, c.id), RET_WRONG_CONFIG) << c.id;
    EXPECT_TRUE(shortOne.changed().empty()) << c.id;
    Packet k(0, 4 + c.size);
    ASSERT_EQ(dispatch(k, c.id), RET_SUCCESS) << c.id;
    const std::vector<uint32_t> ch = k.changed();
    ASSERT_FALSE(ch.empty()) << c.id;
    EXPECT_LT(ch.back(), 4 + c.size) << c.id;
  }
}

// The exposure statistics fill 16388 bytes after the instance word: a shorter payload is
// refused before the call, the full one is answered on success only.
TEST_F(MeasWrappers, ExposureStatisticsNeedTheirWholePayload) {
  constexpr uint32_t kSize = sizeof(CamDeviceExpV2Statistics_t);
  static_assert(kSize == 16388);
  Packet shortOne(0, 4 + kSize - 1);
  EXPECT_EQ(dispatch(shortOne, APU_2_RPU_MB_CMD_EXP_V2_GET_STATISTICS), RET_WRONG_CONFIG);
  EXPECT_TRUE(shortOne.changed().empty());
  Packet k(0, 4 + kSize);
  const RESULT rc = dispatch(k, APU_2_RPU_MB_CMD_EXP_V2_GET_STATISTICS);
  if (rc == RET_SUCCESS) {
    EXPECT_LT(k.changed().back(), 4 + kSize);
  } else {
    EXPECT_TRUE(k.changed().empty()) << rc;
  }
  EXPECT_EQ(CtrlKvoCamDeviceExpV2GetStatistics(nullptr), RET_NULL_POINTER);
}

// Companding: the type word at offset 4 goes in with both commands; the expand record follows
// at offset 8. A type other than the expand stage is refused and the get copies zeros.
TEST_F(MeasWrappers, CompandingTakesItsTypeWord) {
  constexpr uint32_t kSize = 4 + sizeof(CamDeviceExpandConfig_t);
  Packet r(0, 4);
  ASSERT_EQ(dispatch(r, APU_2_RPU_MB_CMD_CPD_RESET), RET_SUCCESS);
  Packet g(0, 4 + kSize);
  const uint32_t expand = CAMDEV_CPD_TYPE_EXPAND;
  memcpy(g.p->payload + 4, &expand, 4);
  ASSERT_EQ(dispatch(g, APU_2_RPU_MB_CMD_CPD_GET_CONFIG), RET_SUCCESS);
  EXPECT_EQ(g.word(4), expand);
  std::vector<uint8_t> first(g.p->payload + 8, g.p->payload + 4 + kSize);
  // A changed curve point goes in at offset 8 and comes back.
  CamDeviceExpandConfig_t cfg;
  memcpy(&cfg, first.data(), sizeof cfg);
  cfg.expandCurveY[5] ^= 1;
  Packet s(0, 4 + kSize);
  memcpy(s.p->payload + 4, &expand, 4);
  memcpy(s.p->payload + 8, &cfg, sizeof cfg);
  ASSERT_EQ(dispatch(s, APU_2_RPU_MB_CMD_CPD_SET_CONFIG), RET_SUCCESS);
  Packet g2(0, 4 + kSize);
  memcpy(g2.p->payload + 4, &expand, 4);
  ASSERT_EQ(dispatch(g2, APU_2_RPU_MB_CMD_CPD_GET_CONFIG), RET_SUCCESS);
  EXPECT_EQ(memcmp(g2.p->payload + 8, &cfg, sizeof cfg), 0);
  for (uint32_t type : {uint32_t{CAMDEV_CPD_TYPE_INAVLID}, 7u}) {
    Packet bad(0, 4 + kSize);
    memcpy(bad.p->payload + 4, &type, 4);
    EXPECT_NE(dispatch(bad, APU_2_RPU_MB_CMD_CPD_GET_CONFIG), RET_SUCCESS) << type;
    EXPECT_EQ(bad.word(4), type);
    for (uint32_t i = 8; i < 4 + kSize; i++) ASSERT_EQ(bad.p->payload[i], 0) << i;
    Packet badSet(0, 4 + kSize);
    memcpy(badSet.p->payload + 4, &type, 4);
    memcpy(badSet.p->payload + 8, &cfg, sizeof cfg);
    EXPECT_NE(dispatch(badSet, APU_2_RPU_MB_CMD_CPD_SET_CONFIG), RET_SUCCESS) << type;
  }
}

// The test pattern's configuration reads back as last set on that device, zeros before; a
// refused set leaves the last one; a destroyed or new device reads zeros again.
TEST_F(MeasWrappers, TestPatternReadsBackWhatWasSet) {
  constexpr uint32_t kSize = sizeof(CamDeviceTpgConfig_t);
  auto get = [&] {
    Packet g(0, 4 + kSize);
    EXPECT_EQ(dispatch(g, APU_2_RPU_MB_CMD_TPG_GetCfg), RET_SUCCESS);
    CamDeviceTpgConfig_t out;
    memcpy(&out, g.p->payload + 4, kSize);
    return out;
  };
  auto set = [&](const CamDeviceTpgConfig_t &cfg) {
    Packet s(0, 4 + kSize);
    memcpy(s.p->payload + 4, &cfg, kSize);
    return dispatch(s, APU_2_RPU_MB_CMD_TPG_SetCfg);
  };
  const CamDeviceTpgConfig_t zeros{};
  CamDeviceTpgConfig_t first = get();
  EXPECT_EQ(memcmp(&first, &zeros, kSize), 0);
  CamDeviceTpgConfig_t cfg{};
  cfg.imageType = 2, cfg.bayerPattern = 1, cfg.colorDepth = 1, cfg.resolution = 1;
  cfg.pixleGap = 16, cfg.lineGap = 8, cfg.gapStandard = 1, cfg.tpgParam0 = 3, cfg.tpgParam1 = 9;
  ASSERT_EQ(set(cfg), RET_SUCCESS);
  CamDeviceTpgConfig_t back = get();
  EXPECT_EQ(memcmp(&back, &cfg, kSize), 0);
  CamDeviceTpgConfig_t wrong = cfg;
  wrong.resolution = 3;
  EXPECT_NE(set(wrong), RET_SUCCESS);
  back = get();
  EXPECT_EQ(memcmp(&back, &cfg, kSize), 0);
  // The destroy command forgets it; a new device in the slot reads zeros as well.
  control::module::forgetTestPattern(0);
  back = get();
  EXPECT_EQ(memcmp(&back, &zeros, kSize), 0);
  ASSERT_EQ(set(cfg), RET_SUCCESS);
  gInst[0] = connectedTpg();
  back = get();
  EXPECT_EQ(memcmp(&back, &zeros, kSize), 0);
  for (uint32_t id : {APU_2_RPU_MB_CMD_TPG_Enable, APU_2_RPU_MB_CMD_TPG_Disable}) {
    Packet k(0, 4);
    EXPECT_EQ(dispatch(k, id), RET_SUCCESS) << id;
  }
}

// HIST64's reset applies its fixed defaults (a 1920 x 1080 window): on the fixture's 64 x 64
// input the engine refuses the window (6) and the window set before stays; on a 1920 x 1080
// input the defaults apply and a get, set, get round trip holds.
TEST_F(MeasWrappers, Hist64ResetByInputSize) {
  constexpr uint32_t kSize = sizeof(CamDeviceHist64Config_t);
  auto config = [&](uint32_t instance) {
    Packet g(instance, 4 + kSize);
    EXPECT_EQ(dispatch(g, APU_2_RPU_MB_CMD_HIST64_GET_CONFIG), RET_SUCCESS);
    CamDeviceHist64Config_t c;
    memcpy(&c, g.p->payload + 4, kSize);
    return c;
  };
  prepare(APU_2_RPU_MB_CMD_HIST64_SET_CONFIG);  // a 64 x 64 window
  Packet reset(0, 4);
  EXPECT_EQ(dispatch(reset, APU_2_RPU_MB_CMD_HIST64_RESET), RET_OUT_OF_RANGE);
  EXPECT_EQ(config(0).window.width, 64u);
  EXPECT_EQ(config(0).window.height, 64u);

  CamDeviceCtx_t *big = make();
  ASSERT_NE(big, nullptr);
  rtosRunAsTask([&] {
    const CamDevicePipeInFmt_t in = camdevtest::tpgFormat(1920, 1080);
    const uint32_t none = 0;
    const CamDevicePipeOutFmt_t out = camdevtest::yuvFormat(1920, 1080);
    EXPECT_EQ(KvoCamDeviceSetInFormat(big, 2, &in), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceConnectCamera(big, &none), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceSetOutFormat(big, 0, &out), RET_SUCCESS);
  });
  gInst[1] = big;
  Packet resetBig(1, 4);
  ASSERT_EQ(dispatch(resetBig, APU_2_RPU_MB_CMD_HIST64_RESET), RET_SUCCESS);
  const CamDeviceHist64Config_t d = config(1);
  EXPECT_EQ(d.window.width, 1920u);
  EXPECT_EQ(d.window.height, 1080u);
  EXPECT_EQ(d.mode, CAMDEV_HIST64_MODE_ONE_FROM_YRGB);
  Packet k(1, 4 + kSize);
  memcpy(k.p->payload + 4, &d, kSize);
  EXPECT_EQ(dispatch(k, APU_2_RPU_MB_CMD_HIST64_SET_CONFIG), RET_SUCCESS);
  const CamDeviceHist64Config_t again = config(1);
  EXPECT_EQ(memcmp(&again, &d, kSize), 0);
  gInst[1] = nullptr;
}

// The named special wrappers reach their rows; a failing special get leaves the data as sent.
TEST_F(MeasWrappers, MeasSpecialWrappersByName) {
  prepare(APU_2_RPU_MB_CMD_CPROC_RESET);
  using Own = RESULT (*)(payload_template *);
  const struct {
    Own fn;
    uint32_t size;
    bool get;
  } kCases[] = {
      {ControlKvoCamDeviceCprocSetRange, sizeof(CamDeviceCprocYuvRangeS_t), false},
      {ControlKvoCamDeviceCprocGetRange, sizeof(CamDeviceCprocYuvRangeS_t), true},
      {CtrlKvoCamDeviceExpV2SetMeasureWindow, sizeof(CamDeviceWindow_t), false},
      {CtrlKvoCamDeviceExpV2GetMeasureWindow, sizeof(CamDeviceWindow_t), true},
  };
  for (const auto &c : kCases) {
    Packet none(1, 4 + c.size);
    EXPECT_EQ(inTask([&] { return c.fn(none.p.get()); }), RET_WRONG_HANDLE);
    EXPECT_TRUE(none.changed().empty());
    EXPECT_EQ(c.fn(nullptr), RET_NULL_POINTER);
    if (!c.get) continue;
    Packet dev(0, 4 + c.size);
    memset(dev.p->payload + 4, 0, c.size);
    EXPECT_EQ(inTask([&] { return c.fn(dev.p.get()); }), RET_SUCCESS);
  }
}

// FuSa: the sub-function wrapper serves FuSa's switches only (the timeout's enable takes its
// path mask and has a wrapper of its own); the timeout mask is a byte at offset 4; the event
// callback registers and deregisters on the device; the version is written on success.
TEST_F(MeasWrappers, FusaCommandsByTheirShapes) {
  const struct {
    uint32_t id;
    bool served;
  } kSub[] = {{APU_2_RPU_MB_CMD_Fusa_Ecc_Enable, true},       {APU_2_RPU_MB_CMD_Fusa_Crc_Disable, true},
              {APU_2_RPU_MB_CMD_Fusa_Timeout_Disable, true},  {APU_2_RPU_MB_CMD_Fusa_Timeout_Enable, false},
              {APU_2_RPU_MB_CMD_Fusa_Register_EventCb, false}, {APU_2_RPU_MB_CMD_DMSC_CAC_ENABLE, false}};
  for (const auto &c : kSub) {
    Packet k(1, 8);
    EXPECT_EQ(inTask([&] { return ControlKvoCamDeviceFusaSubFuncEnaDisable(k.p.get(), c.id); }),
              c.served ? RET_WRONG_HANDLE : RET_SUCCESS)
        << c.id;
    EXPECT_TRUE(k.changed().empty()) << c.id;
  }
  EXPECT_EQ(control::module::rowOf(APU_2_RPU_MB_CMD_Fusa_Timeout_Enable)->size, 1u);
  Packet shortOne(0, 4);
  EXPECT_EQ(inTask([&] { return ControlKvoCamDeviceFusaTimeoutEnable(shortOne.p.get()); }), RET_WRONG_CONFIG);
  Packet mask(0, 5);
  mask.p->payload[4] = 0x3;
  EXPECT_EQ(inTask([&] { return ControlKvoCamDeviceFusaTimeoutEnable(mask.p.get()); }), RET_SUCCESS);
  using Own = RESULT (*)(payload_template *);
  for (Own fn : {ControlKvoCamDeviceFusaRegisterEventCb, ControlKvoCamDeviceFusaDeRegisterEventCb}) {
    Packet none(1, 4), dev(0, 4);
    EXPECT_EQ(inTask([&] { return fn(none.p.get()); }), RET_WRONG_HANDLE);
    EXPECT_EQ(inTask([&] { return fn(dev.p.get()); }), RET_SUCCESS);
    EXPECT_TRUE(dev.changed().empty());
    EXPECT_EQ(fn(nullptr), RET_NULL_POINTER);
  }
  expectVersion(APU_2_RPU_MB_CMD_Fusa_GET_VERSION, 0x10000u);
}

}  // namespace

// The module calls on the real tuning modules and ISP driver over the ISP model: the
// conventions over every row of the call table, then each group's own cases.
#include <math.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ae_ctrl.h"
#include "awb_ctrl.h"
#include "awb_store.h"
#include "cam_engine_calls.h"
#include "cam_engine_ctx.h"
#include "engine_fixture.h"
#include "fw_console_capture.h"
#include "soc_isp.h"

namespace {

using namespace enginetest;
using namespace cam_engine::calls;

std::vector<Entry> everyRow() {
  std::vector<Entry> all;
  for (const Entries g : {tuningEntries(), driverEntries(), aaaEntries(), ispEntries(), ownEntries()})
    all.insert(all.end(), g.e, g.e + g.n);
  return all;
}

const Entry *row(const std::string &name) {
  static const std::vector<Entry> all = everyRow();
  for (const Entry &e : all)
    if (name == e.name) return &e;
  return nullptr;
}

// The row that reads back what a Set row stores, if any.
const Entry *getterOf(const Entry &set) {
  std::string n = set.name;
  const size_t at = n.rfind("Set");
  if (at == std::string::npos) return nullptr;
  n.replace(at, 3, "Get");
  const Entry *g = row(n);
  return g && g->op == Op::kGet ? g : nullptr;
}

size_t registerWrites() {
  size_t n = 0;
  for (size_t i = 0; i < soc_isp_access_count(); i++) {
    SocIspAccess a{};
    if (soc_isp_access_entry(i, &a) == 0 && a.write) n++;
  }
  return n;
}

// Three argument buffers large enough for any row.
struct Args {
  std::vector<uint8_t> a, b, c;
  explicit Args(size_t n, uint8_t fill = 0) : a(n < 64 ? 64 : n, fill), b(a.size(), fill), c(a.size(), fill) {}
  RESULT call(const Entry &e, CamEngineHandle_t h) {
    return e.op == Op::kStatus ? e.invoke(h, a.data(), b.data(), c.data()) : e.invoke(h, a.data(), b.data(), c.data());
  }
};

class Calls : public Engine {
 protected:
  RESULT call(const Entry &e, Args &a) {
    return inTask([&] { return a.call(e, e_); });
  }
  template <class F>
  RESULT run(F f) {
    return inTask(f);
  }
  void window(uint16_t w, uint16_t h) { e_->outFormWindow = CamEngineWindow_t{0, 0, w, h}; }
};

TEST_F(Calls, EveryRowAnswersANullHandleFirstThenItsNullPointerCode) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_RUNNING));
  const auto all = everyRow();
  ASSERT_GT(all.size(), 300u);
  for (const Entry &e : all) {
    SCOPED_TRACE(e.name);
    // The AE and AWB calls answer a null engine as their registration does.
    // The AE and AWB calls answer a null engine as their registration does, the GTM module's
    // creation and release with 13.
    const bool aaa = e.block == ISP_BLOCK_AE || e.block == ISP_BLOCK_AWB;
    const bool gtm = std::string(e.name) == "CamEngineGtmInit" || std::string(e.name) == "CamEngineGtmRelease";
    EXPECT_EQ(run([&] { return e.invoke(nullptr, nullptr, nullptr, nullptr); }),
              aaa ? RET_NULL_POINTER : gtm ? RET_INVALID_PARM : RET_WRONG_HANDLE);
    if (e.nullCode == 0) continue;
    EXPECT_EQ(run([&] { return e.invoke(e_, nullptr, nullptr, nullptr); }), e.nullCode);
  }
}

TEST_F(Calls, AnInitialisedEngineRefusesEveryRunningRowWithNothingWrittenBelow) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_INITIALIZED));
  for (const Entry &e : everyRow()) {
    if (e.rule != Rule::kRun) continue;
    SCOPED_TRACE(e.name);
    Args a(e.recordSize, 1);
    soc_isp_log_clear();
    EXPECT_EQ(call(e, a), RET_WRONG_STATE);
    EXPECT_EQ(registerWrites(), 0u);
  }
}

TEST_F(Calls, SetModeOutOfRangeIsRefusedAndTheModeKept) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_RUNNING));
  for (const Entry &e : everyRow()) {
    if (e.op != Op::kSetMode) continue;
    SCOPED_TRACE(e.name);
    std::string getName = e.name;
    getName.replace(getName.rfind("Set"), 3, "Get");
    const Entry *get = row(getName);
    ASSERT_NE(get, nullptr);
    uint32_t before = 0, after = 0;
    ASSERT_EQ(run([&] { return get->invoke(e_, &before, nullptr, nullptr); }), RET_SUCCESS);
    for (uint32_t bad : {0u, 3u, 0xffffffffu}) {
      EXPECT_EQ(run([&] { return e.invoke(e_, &bad, nullptr, nullptr); }), RET_WRONG_CONFIG);
    }
    ASSERT_EQ(run([&] { return get->invoke(e_, &after, nullptr, nullptr); }), RET_SUCCESS);
    EXPECT_EQ(after, before);
  }
}

// The enumerations a row maps (values beyond them are mapped or skipped, not kept): in-range
// records hold them below their bound.
struct EnumField {
  const char *row;
  size_t offset;
  uint32_t count;
};
const EnumField kEnums[] = {
    {"CamEngineEeCaSetConfig", offsetof(CamEngineEeCaConfig_t, caMode), 3},
    {"CamEngineEeDciCurveSetConfig", offsetof(CamEngineEeDciCurveConfig_t, dciMode), 3},
    {"CamEngineLscSetAutoConfig", offsetof(CamEngineLscAutoConfig_t, interMode), 3},
    {"CamEngineGtmBlackWhiteCorrectionSetConfig", offsetof(CamEngineGtmBlackWhiteCorrectionConfig_t, bwcorMode), 3},
};
void inRange(const Entry &e, std::vector<uint8_t> &rec) {
  for (const EnumField &f : kEnums) {
    if (std::string(f.row) != e.name) continue;
    uint32_t v;
    memcpy(&v, &rec[f.offset], 4);
    v %= f.count;
    memcpy(&rec[f.offset], &v, 4);
  }
}

// Records of 0 and 1 bytes lie inside every field's range far more often than random ones;
// whatever a Set accepts, its Get returns bit for bit.
TEST_F(Calls, GetAfterSetReturnsTheRecordBitForBit) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_RUNNING));
  window(1920, 1080);
  std::mt19937 rng(37);
  size_t accepted = 0, pairs = 0;
  std::map<std::string, int> perRow;
  for (const Entry &e : everyRow()) {
    if (e.op != Op::kSet) continue;
    const Entry *get = getterOf(e);
    if (!get) continue;
    pairs++;
    SCOPED_TRACE(e.name);
    ASSERT_EQ(get->recordSize, e.recordSize);
    for (int i = 0; i < 8; i++) {
      std::vector<uint8_t> in(e.recordSize);
      for (uint8_t &b : in) b = static_cast<uint8_t>(rng() & 1u);
      inRange(e, in);
      if (run([&] { return e.invoke(e_, in.data(), nullptr, nullptr); }) != RET_SUCCESS) continue;
      accepted++;
      perRow[e.name]++;
      std::vector<uint8_t> out = in;  // padding bytes as the input's
      ASSERT_EQ(run([&] { return get->invoke(e_, out.data(), nullptr, nullptr); }), RET_SUCCESS);
      EXPECT_EQ(out, in);
    }
  }
  for (const Entry &e : everyRow())
    if (e.op == Op::kSet && getterOf(e)) {
      EXPECT_TRUE(perRow.count(e.name)) << e.name << " never accepted a record";
    }
  EXPECT_GE(pairs, 50u);
  EXPECT_GT(accepted, pairs * 2);
}

TEST_F(Calls, AFailingLowerGetOrAStoppedBlockLeavesTheCallersRecord) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_RUNNING));
  for (const Entry &e : everyRow()) {
    if (e.op != Op::kStatus) continue;
    SCOPED_TRACE(e.name);
    Args a(e.recordSize, 0xa5);
    const auto before = a.c;
    ASSERT_EQ(call(e, a), RET_SUCCESS);
    uint32_t enable = 0;
    memcpy(&enable, a.a.data(), 4);
    if (enable == 0) {
      EXPECT_EQ(a.c, before);
    }
  }
  // Every module handle and the driver handle gone: each lower Get fails.
  const CamEngineModules_t modules = e_->modules;
  const LumicDrvHandle_t lumic = e_->hLumic;
  e_->modules = CamEngineModules_t{};
  e_->hLumic = nullptr;
  for (const Entry &e : everyRow()) {
    if (e.op != Op::kGet && e.op != Op::kStatus && e.op != Op::kGetMode) continue;
    SCOPED_TRACE(e.name);
    Args a(e.recordSize, 0x5a);
    const Args before = a;
    EXPECT_NE(call(e, a), RET_SUCCESS);
    EXPECT_EQ(a.a, before.a);
    EXPECT_EQ(a.c, before.c);
  }
  e_->modules = modules;
  e_->hLumic = lumic;
}

// ---- each group's own cases ----

TEST_F(Calls, DemosaicAndNoiseReductionCases) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_INITIALIZED));
  CamEngineDmscv2SubEnableConfig_t sub{};
  EXPECT_EQ(run([&] { return CamEngineDmsc2SubEnableGetConfigure(e_, &sub); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return CamEngine2DnrRelease(e_); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return CamEngine2DnrRelease(e_); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return CamEngine2DnrInit(e_); }), RET_SUCCESS);
  ASSERT_EQ(send(CAM_ENGINE_CMD_START), RET_SUCCESS);
  ASSERT_EQ(done_.wait(1).back().second, RET_SUCCESS);
  window(1920, 1080);
  CamEngineDmscv2CacConfig_t cac{};
  for (const auto &[h, rc] : std::vector<std::pair<int16_t, RESULT>>{{960, RET_SUCCESS}, {961, RET_OUT_OF_RANGE},
                                                                     {-1, RET_OUT_OF_RANGE}}) {
    cac.centerHoffs = h;
    EXPECT_EQ(run([&] { return CamEngineDmscv2CacSetConfig(e_, &cac); }), rc) << h;
  }
  CamEngine2DnrConfig_t nr{200, 10, 2.0f, 1, 100}, back{};
  ASSERT_EQ(run([&] { return CamEngine2DnrSetConfig(e_, &nr); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return CamEngine2DnrGetConfig(e_, &back); }), RET_SUCCESS);
  EXPECT_EQ(back.pregammaStrength, 200);
  EXPECT_EQ(back.sigmaOffset, 100);
  CamEngineDmscv2SharpenConfig_t sh{}, shBack{};
  sh.dmscSharpenClipBlack = 1;
  sh.dmscSharpenClipWhite = 2;
  sh.dmscSharpenFactorBlack = 3;
  sh.dmscSharpenFactorWhite = 4;
  sh.dmscSharpenR1 = 5;
  sh.dmscSharpenR2 = 6;
  sh.dmscSharpenR3 = 7;
  sh.dmscSharpenT1 = 8;
  sh.dmscSharpenT3 = 9;
  sh.dmscSharpenSize = 10;
  sh.dmscSharpenT2Shift = 11;
  sh.dmscSharpenT4Shift = 3;
  sh.dmscDenoiseStrength = 13;
  ASSERT_EQ(run([&] { return CamEngineDmscv2SharpenSetConfig(e_, &sh); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return CamEngineDmscv2SharpenGetConfig(e_, &shBack); }), RET_SUCCESS);
  EXPECT_EQ(memcmp(&sh, &shBack, sizeof sh), 0);
}

TEST_F(Calls, DigitalGainBoundsAndChannels) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_RUNNING));
  CamEngineDgConfig_t g{1.0f, 1.0f, 1.0f, 1.0f}, out{};
  ASSERT_EQ(run([&] { return CamEngineDgGetConfig(e_, &out); }), RET_SUCCESS);
  EXPECT_EQ(out.digitalGainR, 0.0f);
  struct Case {
    float r, b;
    RESULT rc;
  };
  const float nan = NAN, inf = INFINITY;
  for (const Case &c : {Case{255.998f, 1.0f, RET_SUCCESS}, Case{256.0f, 1.0f, RET_OUT_OF_RANGE},
                        Case{-0.01f, -5.0f, RET_OUT_OF_RANGE}, Case{0.0f, 1.0f, RET_SUCCESS},
                        Case{nan, 1.0f, RET_OUT_OF_RANGE}, Case{inf, 1.0f, RET_OUT_OF_RANGE},
                        Case{1.0f, -inf, RET_OUT_OF_RANGE}, Case{-0.0000005f, 255.9980005f, RET_SUCCESS}}) {
    g.digitalGainR = c.r;
    g.digitalGainB = c.b;
    EXPECT_EQ(run([&] { return CamEngineDgSetConfig(e_, &g); }), c.rc) << c.r << " " << c.b;
  }
  // Each green channel in its own place, through the driver and back.
  g = CamEngineDgConfig_t{4.0f, 3.0f, 2.0f, 1.0f};
  ASSERT_EQ(run([&] { return CamEngineDgSetConfig(e_, &g); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return CamEngineDgEnable(e_); }), RET_SUCCESS);
  uint32_t on = 0;
  ASSERT_EQ(run([&] { return CamEngineDgGetStatus(e_, &on, &out); }), RET_SUCCESS);
  EXPECT_EQ(on, 1u);
  EXPECT_EQ(out.digitalGainB, 4.0f);
  EXPECT_EQ(out.digitalGainGb, 3.0f);
  EXPECT_EQ(out.digitalGainGr, 2.0f);
  EXPECT_EQ(out.digitalGainR, 1.0f);
  // A refused set leaves the copy.
  CamEngineDgConfig_t bad = g;
  bad.digitalGainGb = 300.0f;
  EXPECT_EQ(run([&] { return CamEngineDgSetConfig(e_, &bad); }), RET_OUT_OF_RANGE);
  ASSERT_EQ(run([&] { return CamEngineDgGetConfig(e_, &out); }), RET_SUCCESS);
  EXPECT_EQ(memcmp(&out, &g, sizeof g), 0);
}

TEST_F(Calls, WhiteBalanceRangeAndExactReadBack) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_RUNNING));
  float set[4] = {1.2345f, 1.0f, 1.0f, 2.7182f};
  ASSERT_EQ(run([&] { return CamEngineWbSetConfig(e_, set); }), RET_SUCCESS);
  float back[4] = {};
  ASSERT_EQ(run([&] { return CamEngineWbGetCurentConfig(e_, back); }), RET_SUCCESS);
  EXPECT_EQ(memcmp(back, set, sizeof set), 0);
  for (const float bad : {16.0f, 0.0f, -1.0f, static_cast<float>(NAN), static_cast<float>(INFINITY)}) {
    float g[4] = {1.0f, 1.0f, 1.0f, bad};
    EXPECT_EQ(run([&] { return CamEngineWbSetConfig(e_, g); }), RET_OUT_OF_RANGE) << bad;
  }
  ASSERT_EQ(run([&] { return CamEngineWbGetConfig(e_, back); }), RET_SUCCESS);
  EXPECT_EQ(memcmp(back, set, sizeof set), 0);
  float g15[4] = {15.999f, 1.5f, 0.0009f, 1.0f};
  ASSERT_EQ(run([&] { return CamEngineWbSetConfig(e_, g15); }), RET_SUCCESS);
  LumicIspWbGains_t fix{};
  ASSERT_EQ(run([&] { return LumicIspWbGetGains(e_->hLumic, &fix); }), RET_SUCCESS);
  EXPECT_EQ(fix.gainGr, 1536);
  EXPECT_EQ(fix.gainGb, 0);
  uint32_t on = 7;
  EXPECT_EQ(run([&] { return CamEngineWbGetStatus(e_, &on, back); }), RET_SUCCESS);
  EXPECT_EQ(on, 0u);
  EXPECT_EQ(run([&] { return CamEngineWbSetConfig(e_, nullptr); }), RET_INVALID_PARM);
}

TEST_F(Calls, ExposureWindowIsRaisedAndARaisedWindowMustStillFit) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_RUNNING));
  window(1920, 1080);
  struct Case {
    CamEngineWindow_t in, out;
    RESULT rc;
  };
  for (const Case &c : {Case{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, RET_SUCCESS},
                        Case{{1, 0, 1920, 1080}, {1, 0, 1920, 1080}, RET_OUT_OF_RANGE},
                        Case{{0, 0, 100, 100}, {0, 0, 450, 129}, RET_SUCCESS},
                        Case{{0, 0, 449, 128}, {0, 0, 450, 129}, RET_SUCCESS},
                        Case{{0, 0, 450, 129}, {0, 0, 450, 129}, RET_SUCCESS},
                        Case{{1800, 0, 100, 100}, {1800, 0, 100, 100}, RET_OUT_OF_RANGE},
                        Case{{0, 1000, 500, 50}, {0, 1000, 500, 50}, RET_OUT_OF_RANGE}}) {
    CamEngineWindow_t w = c.in, held{};
    ASSERT_EQ(run([&] { return CamEngineExpv2GetMeasuringWindow(e_, &held); }), RET_SUCCESS);
    EXPECT_EQ(run([&] { return CamEngineExpv2SetMeasuringWindow(e_, &w); }), c.rc);
    EXPECT_EQ(memcmp(&w, &c.out, sizeof w), 0) << c.in.hOffset << " " << c.in.width;
    CamEngineWindow_t now{};
    ASSERT_EQ(run([&] { return CamEngineExpv2GetMeasuringWindow(e_, &now); }), RET_SUCCESS);
    EXPECT_EQ(memcmp(&now, c.rc == RET_SUCCESS ? &c.out : &held, sizeof now), 0);
  }
  EXPECT_EQ(run([&] { return CamEngineExpV2SetInputSel(e_, 4); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(run([&] { return CamEngineExpV2SetInputSel(e_, 3); }), RET_SUCCESS);
}

TEST_F(Calls, ConverterBoundFloatsAreRefusedBeforeTheDriver) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_RUNNING));
  window(1920, 1080);
  const float nan = NAN, inf = INFINITY;
  CamEngineHist64Config_t h{};
  h.mode = static_cast<CamDeviceHist64Mode_t>(1);
  h.window = {0, 0, 1920, 1080};
  for (const auto &[r, rc] : std::vector<std::pair<float, RESULT>>{
           {1.992f, RET_SUCCESS}, {1.993f, RET_OUT_OF_RANGE}, {nan, RET_OUT_OF_RANGE}, {-inf, RET_OUT_OF_RANGE}}) {
    h.rCoeff = r;
    EXPECT_EQ(run([&] { return CamEngineHist64SetConfig(e_, &h); }), rc) << r;
  }
  h.channel = static_cast<CamDeviceHist64Channel_t>(6);
  EXPECT_EQ(run([&] { return CamEngineHist64SetConfig(e_, &h); }), RET_NOT_SUPPORT);
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(run([&] { return CamEngineCsmSetConfig(e_, identity); }), RET_SUCCESS);
  for (const float bad : {2.5f, -2.01f, nan, inf}) {
    float m[9] = {0.5f, -1.0f, 0, 0, 1, 0, 0, 0, 1};
    m[8] = bad;
    soc_isp_log_clear();
    EXPECT_EQ(run([&] { return CamEngineCsmSetConfig(e_, m); }), RET_OUT_OF_RANGE) << bad;
    EXPECT_EQ(registerWrites(), 0u);
  }
}

// The CRC sequence: reverse, XOR, then the self-test preset, then level and regions.
TEST_F(Calls, CrcSequenceWithTheSelfTestOffAndOn) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_RUNNING));
  const uint32_t level = glb_level;
  glb_level = TRACE_LEVEL_ERROR;
  CamEngineFuSaCrcConfig_t k{}, back{};
  // Level 1: the record's regions are not written; the driver keeps its own.
  ASSERT_EQ(run([&] { return CamEngineIspFuSaCrcGetConfig(e_, &back); }), RET_SUCCESS);
  const CamDeviceFusaCrcRoiConfig_t mpBefore = back.crcMpRoi;
  k.crcLevel = static_cast<CamDeviceFusaCrcLevel_t>(1);
  k.crcMpRoi = CamDeviceFusaCrcRoiConfig_t{40, 30};
  ASSERT_EQ(run([&] { return CamEngineIspFuSaCrcSetConfig(e_, &k); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return CamEngineIspFuSaCrcGetConfig(e_, &back); }), RET_SUCCESS);
  EXPECT_EQ(uint32_t{back.crcLevel}, 1u);
  EXPECT_EQ(back.crcMpRoi.crcRoiH, mpBefore.crcRoiH);
  EXPECT_EQ(back.crcMpRoi.crcRoiV, mpBefore.crcRoiV);
  // Self-test off: an input reverse mode of 5 is sent as 0.
  k.crcInRevEnMode = static_cast<CamDeviceFusaCrcReverseMode_t>(5);
  ASSERT_EQ(run([&] { return CamEngineIspFuSaCrcSetConfig(e_, &k); }), RET_SUCCESS);
  back.crcInRevEnMode = static_cast<CamDeviceFusaCrcReverseMode_t>(7);
  ASSERT_EQ(run([&] { return CamEngineIspFuSaCrcGetConfig(e_, &back); }), RET_SUCCESS);
  EXPECT_EQ(uint32_t{back.crcInRevEnMode}, 0u);
  // Self-test on: the preset of mode 5 is refused with 2 after reverse and XOR were written.
  ASSERT_EQ(run([&] { return CamEngineIspFuSaBistEnable(e_); }), RET_SUCCESS);
  k.crcOutRevEn = BOOL_TRUE;
  k.crcXorEn = BOOL_TRUE;
  fwtest::consoleTake();
  EXPECT_EQ(run([&] { return CamEngineIspFuSaCrcSetConfig(e_, &k); }), RET_NOT_SUPPORT);
  EXPECT_NE(fwtest::consoleTake().find("LumicIspFuSaBistSetConfig failed"), std::string::npos);
  ASSERT_EQ(run([&] { return CamEngineIspFuSaCrcGetConfig(e_, &back); }), RET_SUCCESS);
  EXPECT_EQ(back.crcOutRevEn, BOOL_TRUE);
  EXPECT_EQ(back.crcXorEn, BOOL_TRUE);
  // A mode the presets know passes with the self-test on.
  k.crcInRevEnMode = static_cast<CamDeviceFusaCrcReverseMode_t>(2);
  EXPECT_EQ(run([&] { return CamEngineIspFuSaCrcSetConfig(e_, &k); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return CamEngineIspFuSaBistDisable(e_); }), RET_SUCCESS);
  // Level 3: 8, traced, after the earlier steps.
  k.crcLevel = static_cast<CamDeviceFusaCrcLevel_t>(3);
  k.crcXorEn = BOOL_FALSE;
  EXPECT_EQ(run([&] { return CamEngineIspFuSaCrcSetConfig(e_, &k); }), RET_WRONG_HANDLE);
  EXPECT_NE(fwtest::consoleTake().find("Crc Level Error, crcLevel: 3"), std::string::npos);
  ASSERT_EQ(run([&] { return CamEngineIspFuSaCrcGetConfig(e_, &back); }), RET_SUCCESS);
  EXPECT_EQ(back.crcXorEn, BOOL_FALSE);
  EXPECT_EQ(uint32_t{back.crcLevel}, 1u);
  // Inner steps: 8 without an engine, 9 without a record.
  EXPECT_EQ(run([&] { return CamEngineIspFuSaCrcSetXor(nullptr, &k); }), RET_WRONG_HANDLE);
  EXPECT_EQ(run([&] { return CamEngineIspFuSaCrcSetXor(e_, nullptr); }), RET_NULL_POINTER);
  glb_level = level;
}

// A module holding a mode other than 1 or 2 (the modules never do; a lower call stands in for
// one): the GetMode runner every row uses answers as its row says.
RESULT badLowerMode(void *, void *p) {
  *static_cast<uint32_t *>(p) = 7;
  return RET_SUCCESS;
}
RESULT neverSet(void *, uint32_t) { return RET_FAILURE; }
TEST_F(Calls, ABadModuleModeOnGetModeIsAnsweredAsTheRowSays) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_RUNNING));
  struct Case {
    BadMode bad;
    RESULT rc;
    uint32_t written;
  };
  for (const Case k : {Case{BadMode::kZeroOne, RET_FAILURE, 0u}, Case{BadMode::kKeep15, RET_WRONG_CONFIG, 5u},
                       Case{BadMode::kZero15, RET_WRONG_CONFIG, 0u}}) {
    const ModeRow row{{"CamEngineTestGetMode", ISP_BLOCK_EE, Op::kGetMode, Rule::kRun, CE_LUMIC, "Lower", nullptr},
                      neverSet, badLowerMode, "%s wrong mode:%d\n", k.bad, nullptr};
    uint32_t mode = 5;
    EXPECT_EQ(run([&] { return runGetMode(row, e_, &mode); }), k.rc);
    EXPECT_EQ(mode, k.written);
  }
}

// GTM status: nothing written while GTM is off; in manual mode only the selected curve kind.
TEST_F(Calls, GtmStatusReportsTheCurveTheHardwareHolds) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_RUNNING));
  uint32_t on = 9, mode = 9;
  CamEngineGtmStatus_t st;
  memset(&st, 0x5a, sizeof st);
  const CamEngineGtmStatus_t before = st;
  ASSERT_EQ(run([&] { return CamEngineGtmGetStatus(e_, &on, &mode, &st); }), RET_SUCCESS);
  EXPECT_EQ(on, 0u);
  EXPECT_NE(mode, 9u);
  EXPECT_EQ(memcmp(&st, &before, sizeof st), 0);
  CamEngineGtmCurveConfig_t curve{};
  curve.gtmCurveSelect = static_cast<CamDeviceGtmCurveSelect_t>(1);
  curve.pwlMinLog = 1.0f;
  curve.pwlMaxLog = 20.0f;
  curve.pwlKneeXLog = 8.0f;
  curve.pwlKneeYLog = 12.0f;
  CamEngineGtmColorWeightConfig_t weights{};
  weights.gtmRgbCoef[0] = weights.gtmColorWeight[0] = 64;
  weights.gtmRgbCoef[1] = weights.gtmColorWeight[1] = 32;
  weights.gtmRgbCoef[2] = weights.gtmColorWeight[2] = 32;
  weights.gtmLightnessWeight = 64;
  ASSERT_EQ(run([&] { return CamEngineGtmColorWeightSetConfig(e_, &weights); }), RET_SUCCESS);
  CamEngineGtmBlackWhiteCorrectionConfig_t bw{};
  bw.bwcorMinLog = 1.0;
  bw.bwcorMaxLog = 20.0;
  bw.bwcorDampCoef = 0.5;
  ASSERT_EQ(run([&] { return CamEngineGtmBlackWhiteCorrectionSetConfig(e_, &bw); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return CamEngineGtmCurveSetConfig(e_, &curve); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return CamEngineGtmSetMode(e_, 1); }), RET_SUCCESS);  // the manual curve to the hardware
  ASSERT_EQ(run([&] { return CamEngineGtmEnable(e_); }), RET_SUCCESS);
  memset(&st, 0x5a, sizeof st);
  const RESULT rc = run([&] { return CamEngineGtmGetStatus(e_, &on, &mode, &st); });
  ASSERT_EQ(rc, RET_SUCCESS) << "mode " << mode << " on " << on;
  EXPECT_EQ(on, 1u);
  EXPECT_EQ(mode, 1u);
  EXPECT_EQ(uint32_t{st.curveCfg.gtmCurveSelect}, 1u);
  EXPECT_EQ(st.curveCfg.pwlKneeYLog, 12.0f);
  uint32_t untouched;
  memcpy(&untouched, &st.curveCfg.logKneeSlope, 4);
  EXPECT_EQ(untouched, 0x5a5a5a5au);  // another kind's fields stay
  // The inner steps answer 8 and 9 for themselves.
  EXPECT_EQ(run([&] { return CamEngineGtmCurveGetCurrentShiftBit(nullptr, &curve); }), RET_WRONG_HANDLE);
  EXPECT_EQ(run([&] { return CamEngineGtmCurveGetCurrentCurveSelect(e_, nullptr); }), RET_NULL_POINTER);
}

TEST_F(Calls, IspWideRegisterAndTestPatternCases) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_RUNNING));
  uint32_t v = 0;
  for (const uint32_t off : {2u, 0x10000u, 0xfffeu, 0xffffffffu}) {
    soc_isp_log_clear();
    EXPECT_EQ(run([&] { return CamEngineReadRegister(e_, off, &v); }), RET_OUT_OF_RANGE) << off;
    EXPECT_EQ(run([&] { return CamEngineWriteRegister(e_, off, 1); }), RET_OUT_OF_RANGE) << off;
    EXPECT_EQ(soc_isp_access_count(), 0u);
  }
  // The last word of the window reaches the driver, which takes it only while it streams.
  EXPECT_EQ(run([&] { return CamEngineReadRegister(e_, 0xfffc, &v); }), RET_WRONG_STATE);
  CamEngineTpgConfig_t tpg{};
  tpg.pixleGap = 0x4000;
  EXPECT_EQ(run([&] { return CamEngineTpgConfig(e_, &tpg); }), RET_OUT_OF_RANGE);
  tpg.pixleGap = 0x3fff;
  EXPECT_EQ(run([&] { return CamEngineTpgConfig(e_, &tpg); }), RET_SUCCESS);
  tpg.imageType = 5;
  EXPECT_EQ(run([&] { return CamEngineTpgConfig(e_, &tpg); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(run([&] { return CamEngineTpgConfig(e_, nullptr); }), RET_INVALID_PARM);
  CamEngineYuvRangeConfig_t y{2, 2, 1, BOOL_TRUE, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 3};
  EXPECT_EQ(run([&] { return CamEngineSetYuvRangeConfig(e_, &y); }), RET_WRONG_CONFIG);
  y.lumaOut = 2;
  CamEngineYuvRangeConfig_t three = y;
  three.chromaOut = three.lumaIn = three.lumaOut = 3;
  EXPECT_EQ(run([&] { return CamEngineSetYuvRangeConfig(e_, &three); }), RET_WRONG_CONFIG);
  ASSERT_EQ(run([&] { return CamEngineSetYuvRangeConfig(e_, &y); }), RET_SUCCESS);
  CamEngineYuvRangeConfig_t back{};
  ASSERT_EQ(run([&] { return CamEngineGetYuvRangeConfig(e_, &back); }), RET_SUCCESS);
  EXPECT_EQ(memcmp(&back, &y, sizeof y), 0);
  EXPECT_EQ(run([&] { return CamEngineSetAutoWorkMode(e_, 7); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return CamEngineGetAutoWorkMode(e_, &v); }), RET_SUCCESS);
  EXPECT_EQ(v, 7u);
}

TEST_F(Calls, ToneColourBlackLevelAndCompanderCodes) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_INITIALIZED));
  EXPECT_EQ(run([&] { return CamEngineBlsSetBitWidth(e_, 0); }), RET_INVALID_PARM);
  EXPECT_EQ(run([&] { return CamEngineBlsSetBitWidth(e_, 12); }), RET_SUCCESS);
  CamEngineGtmCurveConfig_t curve{};
  curve.gtmCurveSelect = static_cast<CamDeviceGtmCurveSelect_t>(2);
  curve.shiftBit = static_cast<CamDeviceLinearShiftBit_t>(5);
  EXPECT_EQ(run([&] { return CamEngineGtmCurveSetConfig(e_, &curve); }), RET_INVALID_PARM);
  curve.shiftBit = static_cast<CamDeviceLinearShiftBit_t>(0);
  EXPECT_EQ(run([&] { return CamEngineGtmCurveGetConfig(e_, &curve); }), RET_SUCCESS);
  EXPECT_EQ(curve.gtmCurveSelect, 2u);
  float threshold = 0.5f;
  EXPECT_EQ(run([&] { return CamEngineGeSetConfig(e_, &threshold); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return CamEngineGeSetMode(e_, 1); }), RET_WRONG_STATE);
  uint32_t on = 0, mode = 0;
  EXPECT_EQ(run([&] { return CamEngineGeGetStatus(e_, &on, nullptr, &threshold); }), RET_WRONG_HANDLE);
  CamEngineCcmConfig_t ccm{};
  EXPECT_EQ(run([&] { return CamEngineCcmGetStatus(e_, nullptr, &mode, &ccm); }), RET_WRONG_HANDLE);
  EXPECT_EQ(run([&] { return CamEngineCprocEnable(e_); }), RET_WRONG_STATE);
  EXPECT_EQ(run([&] { return CamEngineRgbirSetSp1IrSel(e_, 2); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(run([&] { return CamEngineRgbirSetOutBpt(e_, 4); }), RET_OUT_OF_RANGE);
  ASSERT_EQ(send(CAM_ENGINE_CMD_START), RET_SUCCESS);
  ASSERT_EQ(done_.wait(1).back().second, RET_SUCCESS);
  CamEngineLscAutoConfig_t lsc{};
  lsc.interMode = static_cast<CamDeviceLscInterMode_t>(3);
  EXPECT_EQ(run([&] { return CamEngineLscSetAutoConfig(e_, &lsc); }), RET_FAILURE);
  EXPECT_EQ(run([&] { return CamEngineLscSetAutoConfig(e_, nullptr); }), RET_WRONG_HANDLE);
  CamEngineGcConfig_t gc{};
  EXPECT_EQ(run([&] { return CamEngineGcGetStatus(e_, &on, nullptr, &gc); }), RET_NULL_POINTER);
  CamEngineCmpdExpandConfig_t cmpd{}, held{};
  cmpd.expandCurvePx[5] = 32;
  EXPECT_EQ(run([&] { return CamEngineCmpdExpandSetConfig(e_, &cmpd); }), RET_OUT_OF_RANGE);
  ASSERT_EQ(run([&] { return CamEngineCmpdExpandGetConfig(e_, &held); }), RET_SUCCESS);
  EXPECT_EQ(held.expandCurvePx[5], 0);
  cmpd.expandCurvePx[5] = 31;
  cmpd.expandCurveY[7] = 0x1000000u;
  ASSERT_EQ(run([&] { return CamEngineCmpdExpandSetConfig(e_, &cmpd); }), RET_SUCCESS);
  EXPECT_EQ(cmpd.expandCurveY[7], 0xffffffu);
  ASSERT_EQ(run([&] { return CamEngineCmpdExpandGetConfig(e_, &held); }), RET_SUCCESS);
  EXPECT_EQ(held.expandCurveY[7], 0xffffffu);
}

// Every Set row and SetMode fed random records (NaN and infinite floats, enumerations and
// counts out of range, fixed seed): a result code and no halt; the engine still answers.
TEST_F(Calls, EngineCallsNumericProperty) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_RUNNING));
  window(1920, 1080);
  std::mt19937 rng(3711);
  const float specials[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 256.0f, 16.0f, -0.0f};
  for (const Entry &e : everyRow()) {
    // The table's Set rows and the hand-written calls that take a record or a value in.
    const bool handSet = e.op == Op::kOther && std::string(e.name).find("Set") != std::string::npos;
    if (e.op != Op::kSet && e.op != Op::kSetMode && !handSet) continue;
    SCOPED_TRACE(e.name);
    for (int i = 0; i < 12; i++) {
      std::vector<uint8_t> in(e.recordSize < 4 ? 4 : e.recordSize);
      for (uint8_t &b : in) b = static_cast<uint8_t>(rng());
      for (size_t w = 0; w + 4 <= in.size(); w += 4)
        if (rng() % 3 == 0) memcpy(&in[w], &specials[rng() % 8], 4);
      const RESULT rc = run([&] { return e.invoke(e_, in.data(), nullptr, nullptr); });
      EXPECT_LT(rc, 32u);
    }
  }
  EXPECT_EQ(CamEngineGetState(e_), CAM_ENGINE_STATE_RUNNING);
}

// ---- auto exposure and auto white balance: the controller the engine holds is the handle ----
class AaaCalls : public Calls {
 protected:
  void SetUp() override {
    Calls::SetUp();
    level_ = glb_level;
    glb_level = TRACE_LEVEL_ERROR;  // the refusals' traces, not every entry and exit
  }
  void TearDown() override {
    glb_level = level_;
    if (ae_) {
      EXPECT_EQ(run([&] { return AeCtrlUnRegister(ae_, 7); }), RET_SUCCESS);
    }
    if (awb_) {
      EXPECT_EQ(run([&] { return AwbCtrlUnRegister(awb_, 7); }), RET_SUCCESS);
    }
    if (e_) e_->hAeCtrlHandle = e_->hAwbCtrlHandle = nullptr;
    store_.reset();
    Calls::TearDown();
  }
  void withAe() {
    AeCtrlConfig_t c{};
    c.index = 7;
    c.pAeiLib = &Kvo3aAeLib;
    c.hLumic = e_->hLumic;
    c.hSensor = static_cast<IsiSensorHandle_t>(e_->hSensor.load());
    ASSERT_EQ(run([&] { return AeCtrlRegister(&c); }), RET_SUCCESS);
    ae_ = c.hAeCtrl;
    e_->hAeCtrlHandle = ae_;
  }
  void withAwb() {
    AwbCtrlConfig_t c{};
    c.index = 7;
    c.pAwbiLib = &Kvo3aAwbLib;
    c.hLumic = e_->hLumic;
    c.hSensor = static_cast<IsiSensorHandle_t>(e_->hSensor.load());
    ASSERT_EQ(run([&] { return AwbCtrlRegister(&c); }), RET_SUCCESS);
    awb_ = c.hAwbCtrl;
    e_->hAwbCtrlHandle = awb_;
  }
  void withStore() {
    store_ = std::make_unique<aaatest::AwbStore>(std::vector<aaatest::AwbStoreIlluminant>{{"A", 1.2f, 2.4f}, {"D65", 1.9f, 1.5f}});
    e_->hCamCalibDb = store_->h;
    window(1920, 1080);
  }
  AeCtrlContext_t *ae_ = nullptr;
  AwbCtrlContext_t *awb_ = nullptr;
  std::unique_ptr<aaatest::AwbStore> store_;
  uint32_t level_ = 0;
};

TEST_F(AaaCalls, WithoutAControllerEveryCallAnswers9) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_INITIALIZED));
  for (const Entry &e : everyRow()) {
    if (e.block != ISP_BLOCK_AE && e.block != ISP_BLOCK_AWB) continue;
    SCOPED_TRACE(e.name);
    Args a(e.recordSize, 0);
    fwtest::consoleTake();
    EXPECT_EQ(call(e, a), RET_NULL_POINTER);
    const std::string said = fwtest::consoleTake();
    EXPECT_NE(said.find(e.block == ISP_BLOCK_AE ? " AE ctrl handle is NULL" : " AWB hAwbCtrlHandle handle is NULL"),
              std::string::npos)
        << said;
  }
}

TEST_F(AaaCalls, AutoExposureCallsBeforeTheEngineStarts) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_INITIALIZED));
  ASSERT_NO_FATAL_FAILURE(withAe());
  // Exposure table: nine rows refused before the controller; none passed on as empty.
  CamEngineExpTable_t t{}, held{};
  for (auto &r : t.expTable) r = CamDeviceEsTable_t{0.01f, 2.0f, 1.0f, 1.0f};
  t.expTableNum = 9;
  EXPECT_EQ(run([&] { return CamEnginSetExpTable(e_, &t); }), RET_OUT_OF_RANGE);
  ASSERT_EQ(run([&] { return AeCtrlGetExpTable(ae_, &held); }), RET_SUCCESS);
  EXPECT_EQ(held.expTableNum, 0u);
  t.expTableNum = 0;
  CamDeviceExpTable_t empty{};
  const RESULT direct = run([&] { return AeCtrlSetExpTable(ae_, &empty); });
  EXPECT_EQ(run([&] { return CamEnginSetExpTable(e_, &t); }), direct);
  // Regions: 26 windows refused without a trace.
  CamEngineRoi_t roi{};
  roi.roiNum = 26;
  fwtest::consoleTake();
  EXPECT_EQ(run([&] { return CamEngineAeSetRoi(e_, &roi); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(fwtest::consoleTake(), "");
  EXPECT_EQ(run([&] { return CamEngineAeSetRoi(e_, nullptr); }), RET_NULL_POINTER);
  // Modes: unknown scene or flicker 2; a fixed period passes user period 0.
  CamEngineAeMode_t m{};
  m.semMode = static_cast<CamDeviceAeSemMode_t>(3);
  EXPECT_EQ(run([&] { return CamEngineAeSetMode(e_, &m); }), RET_NOT_SUPPORT);
  m.semMode = CAMDEV_AE_SCENE_EVALUATION_ADAPTIVE;
  m.antiFlickerMode.flickerPeriod = static_cast<CamDeviceAeFlickerPeriod_t>(4);
  EXPECT_EQ(run([&] { return CamEngineAeSetMode(e_, &m); }), RET_NOT_SUPPORT);
  m.antiFlickerMode.flickerPeriod = static_cast<CamDeviceAeFlickerPeriod_t>(1);
  m.antiFlickerMode.userDefinedPeriodus = 8333.0f;
  ASSERT_EQ(run([&] { return CamEngineAeSetMode(e_, &m); }), RET_SUCCESS);
  CamDeviceAeMode_t below{};
  ASSERT_EQ(run([&] { return AeCtrlGetMode(ae_, &below); }), RET_SUCCESS);
  EXPECT_EQ(below.antiFlickerMode.userDefinedPeriodus, 0.0f);
  EXPECT_EQ(below.semMode, CAMDEV_AE_SCENE_EVALUATION_ADAPTIVE);
  CamEngineAeMode_t back = m;
  ASSERT_EQ(run([&] { return CamEngineAeGetMode(e_, &back); }), RET_SUCCESS);
  EXPECT_EQ(back.antiFlickerMode.userDefinedPeriodus, 8333.0f);  // the caller's, for a fixed period
  EXPECT_EQ(uint32_t{back.antiFlickerMode.flickerPeriod}, 1u);
  // Status: started and converging both 3, locked 4, unknown 0.
  uint32_t st = 9;
  ASSERT_EQ(run([&] { return CamEngineAeGetStatus(e_, &st); }), RET_SUCCESS);
  EXPECT_EQ(st, 1u);
  ASSERT_EQ(run([&] { return CamEngineAeStart(e_); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return CamEngineAeGetStatus(e_, &st); }), RET_SUCCESS);
  EXPECT_EQ(st, 3u);
  for (const auto &[ctrl, engine] : {std::pair<uint32_t, uint32_t>{4, 3}, {5, 4}, {7, 0}, {2, 2}}) {
    ae_->state = ctrl;
    ASSERT_EQ(run([&] { return CamEngineAeGetStatus(e_, &st); }), RET_SUCCESS);
    EXPECT_EQ(st, engine) << ctrl;
  }
  ae_->state = AE_CTRL_STATE_STARTED;
  ASSERT_EQ(run([&] { return CamEngineAeStop(e_); }), RET_SUCCESS);
  CamEngineAeResult_t r{-1.0f, -1.0f};
  const RESULT rr = run([&] { return CamEngineAeGetResult(e_, &r); });
  if (rr != RET_SUCCESS) {
    EXPECT_EQ(r.meanluma, -1.0f);
  }
}

TEST_F(AaaCalls, AutoExposureConfigurationChecksInOrderAndRoundTrips) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_INITIALIZED));
  ASSERT_NO_FATAL_FAILURE(withAe());
  auto cfg = std::make_unique<CamEngineAeConfig_t>();
  ASSERT_EQ(run([&] { return CamEngineAeGetConfig(e_, cfg.get()); }), RET_SUCCESS);
  auto bad = std::make_unique<CamEngineAeConfig_t>(*cfg);
  bad->exLightType = 1;
  fwtest::consoleTake();
  EXPECT_EQ(run([&] { return CamEngineAeSetConfig(e_, bad.get()); }), RET_OUT_OF_RANGE);
  EXPECT_NE(fwtest::consoleTake().find("unsupport external light type"), std::string::npos);
  bad->performanceOptiMode = 3;
  EXPECT_EQ(run([&] { return CamEngineAeSetConfig(e_, bad.get()); }), RET_OUT_OF_RANGE);
  EXPECT_NE(fwtest::consoleTake().find("The ae set performance fail"), std::string::npos);
  *bad = *cfg;
  bad->aeStrategyMode = 3;
  EXPECT_EQ(run([&] { return CamEngineAeSetConfig(e_, bad.get()); }), RET_OUT_OF_RANGE);
  // A changed configuration comes back field for field, in the engine record's order.
  cfg->performanceOptiMode = 2;
  cfg->expDecomposeCustom = BOOL_TRUE;
  cfg->aeStrategyMode = 1;
  cfg->expv2WindowWeight[1023] = 0.5f;
  cfg->lumindexCalib = cfg->lumindexCalib + 1.0f;
  cfg->minExpForExlight = 0.001f;
  cfg->maxExpForExlight = 0.03f;
  fwtest::consoleTake();
  ASSERT_EQ(run([&] { return CamEngineAeSetConfig(e_, cfg.get()); }), RET_SUCCESS) << fwtest::consoleTake();
  AeCtrlSettings_t below{};
  ASSERT_EQ(run([&] { return AeCtrlGetConfig(ae_, &below); }), RET_SUCCESS);
  EXPECT_EQ(uint32_t{below.performanceOptiMode}, 2u);
  EXPECT_EQ(below.expDecomposeCustom, BOOL_TRUE);
  auto back = std::make_unique<CamEngineAeConfig_t>();
  memset(back.get(), 0x77, sizeof *back);
  ASSERT_EQ(run([&] { return CamEngineAeGetConfig(e_, back.get()); }), RET_SUCCESS);
  EXPECT_EQ(memcmp(back.get(), cfg.get(), sizeof *cfg), 0);
  EXPECT_EQ(run([&] { return CamEngineAeSetConfig(e_, nullptr); }), RET_NULL_POINTER);
  // Gone again: 9.
  ASSERT_EQ(run([&] { return AeCtrlUnRegister(ae_, 7); }), RET_SUCCESS);
  ae_ = nullptr;
  e_->hAeCtrlHandle = nullptr;
  EXPECT_EQ(run([&] { return CamEngineAeStart(e_); }), RET_NULL_POINTER);
}

TEST_F(AaaCalls, AutoWhiteBalanceModeRegionsAndState) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_INITIALIZED));
  ASSERT_NO_FATAL_FAILURE(withAwb());
  uint32_t mode = 1, held = 9;
  ASSERT_EQ(run([&] { return CamEngineAwbSetMode(e_, &mode); }), RET_SUCCESS);
  mode = 2;
  fwtest::consoleTake();
  EXPECT_EQ(run([&] { return CamEngineAwbSetMode(e_, &mode); }), RET_OUT_OF_RANGE);
  EXPECT_NE(fwtest::consoleTake().find("awb ctrl mode out of range"), std::string::npos);
  ASSERT_EQ(run([&] { return CamEngineAwbGetMode(e_, &held); }), RET_SUCCESS);
  EXPECT_EQ(held, 1u);
  CamEngineRoi_t roi{};
  roi.roiNum = 26;
  EXPECT_EQ(run([&] { return CamEngineAwbSetRoi(e_, &roi); }), RET_OUT_OF_RANGE);
  uint32_t st = 0;
  ASSERT_EQ(run([&] { return CamEngineAwbGetStatus(e_, &st); }), RET_SUCCESS);
  EXPECT_EQ(st, 1u);
  awb_->state = 9;
  ASSERT_EQ(run([&] { return CamEngineAwbGetStatus(e_, &st); }), RET_SUCCESS);
  EXPECT_EQ(st, 0u);
  awb_->state = AWB_CTRL_STATE_INITIALIZED;
  EXPECT_EQ(run([&] { return CamEngineAwbGetStatus(e_, nullptr); }), RET_NULL_POINTER);
  // Stopped: the weights are not computed and the caller's stay.
  ASSERT_EQ(run([&] { return CamEngineAwbStart(e_); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return CamEngineAwbStop(e_); }), RET_SUCCESS);
  float w[10];
  for (float &v : w) v = 4.5f;
  EXPECT_EQ(run([&] { return CamEngineAwbGetColorTempWeight(e_, w); }), RET_INVALID_PARM);
  for (const float v : w) EXPECT_EQ(v, 4.5f);
  uint16_t cct = 77;
  EXPECT_EQ(run([&] { return CamEngineAwbGetResult(e_, &cct); }), RET_INVALID_PARM);
  EXPECT_EQ(cct, 77u);
}

TEST_F(AaaCalls, AutoWhiteBalanceConfigurationAndCalibration) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_INITIALIZED));
  ASSERT_NO_FATAL_FAILURE(withAwb());
  auto cfg = std::make_unique<CamEngineAwbConfig_t>();
  ASSERT_EQ(run([&] { return CamEngineAwbGetConfig(e_, cfg.get()); }), RET_SUCCESS);
  // No calibration store: 8 before any check of the record.
  auto bad = std::make_unique<CamEngineAwbConfig_t>(*cfg);
  bad->confoundPointNum = 26;
  EXPECT_EQ(run([&] { return CamEngineAwbSetConfig(e_, bad.get()); }), RET_WRONG_HANDLE);
  withStore();
  EXPECT_EQ(run([&] { return CamEngineAwbSetConfig(e_, bad.get()); }), RET_OUT_OF_RANGE);
  bad->confoundPointNum = 25;
  bad->calibPointNum = 26;
  EXPECT_EQ(run([&] { return CamEngineAwbSetConfig(e_, bad.get()); }), RET_OUT_OF_RANGE);
  *bad = *cfg;
  bad->performanceOptiMode = 3;
  EXPECT_EQ(run([&] { return CamEngineAwbSetConfig(e_, bad.get()); }), RET_OUT_OF_RANGE);
  // Set and read back; enable bytes other than 0 or 1 come back as 1.
  cfg->confoundPointNum = 25;
  cfg->temptureEnbale = 2;
  cfg->confoundPointTl84.customPositionEnable = 0xff;
  cfg->lightWeightLevel[9].lightWeightLevelEnable = 3;
  cfg->performanceOptiMode = 1;
  ASSERT_EQ(run([&] { return CamEngineAwbSetConfig(e_, cfg.get()); }), RET_SUCCESS);
  auto back = std::make_unique<CamEngineAwbConfig_t>();
  memset(back.get(), 0, sizeof *back);
  ASSERT_EQ(run([&] { return CamEngineAwbGetConfig(e_, back.get()); }), RET_SUCCESS);
  cfg->temptureEnbale = 1;
  cfg->confoundPointTl84.customPositionEnable = 1;
  cfg->lightWeightLevel[9].lightWeightLevelEnable = 1;
  EXPECT_EQ(memcmp(back.get(), cfg.get(), sizeof *cfg), 0);
  // The controller's calibration for the output-formatter window.
  CamEngineAwbCalibData_t calib{};
  calib.useManualCalib = BOOL_TRUE;
  ASSERT_EQ(run([&] { return CamEngineAwbGetCalibData(e_, &calib); }), RET_SUCCESS);
  EXPECT_EQ(calib.useManualCalib, BOOL_TRUE);  // not written
  EXPECT_EQ(calib.kFactor, 1.0f);
  EXPECT_EQ(calib.rgProjMax, 10.0f);
  EXPECT_EQ(calib.fade1[15], 15.0f);
  EXPECT_EQ(calib.expPriorFilterSizeMax, 4);
  // A window the store does not know: the controller's failure, its configuration kept.
  window(640, 480);
  auto other = std::make_unique<CamEngineAwbConfig_t>(*cfg);
  other->nonLinearThd = cfg->nonLinearThd + 1.0f;
  EXPECT_NE(run([&] { return CamEngineAwbSetConfig(e_, other.get()); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return CamEngineAwbGetConfig(e_, back.get()); }), RET_SUCCESS);
  EXPECT_EQ(back->nonLinearThd, cfg->nonLinearThd);
  EXPECT_EQ(run([&] { return CamEngineAwbGetCalibData(e_, nullptr); }), RET_NULL_POINTER);
}

// The AE and AWB Set calls fed random records (NaN, infinities, counts out of range): a result
// code and no halt.
TEST_F(AaaCalls, EngineCallsNumericPropertyOnTheControllers) {
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_INITIALIZED));
  ASSERT_NO_FATAL_FAILURE(withAe());
  ASSERT_NO_FATAL_FAILURE(withAwb());
  withStore();
  std::mt19937 rng(3712);
  const float specials[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 0.0f, 1.0f, -0.0f};
  for (const Entry &e : everyRow()) {
    if ((e.block != ISP_BLOCK_AE && e.block != ISP_BLOCK_AWB) || std::string(e.name).find("Set") == std::string::npos)
      continue;
    SCOPED_TRACE(e.name);
    for (int i = 0; i < 12; i++) {
      std::vector<uint8_t> in(e.recordSize < 4 ? 4 : e.recordSize);
      for (uint8_t &b : in) b = static_cast<uint8_t>(rng() % (i < 6 ? 3 : 256));
      for (size_t w = 0; w + 4 <= in.size(); w += 4)
        if (rng() % 3 == 0) memcpy(&in[w], &specials[rng() % 8], 4);
      EXPECT_LT(run([&] { return e.invoke(e_, in.data(), nullptr, nullptr); }), 32u);
    }
  }
  uint32_t st = 0;
  EXPECT_EQ(run([&] { return CamEngineAeGetStatus(e_, &st); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return CamEngineAwbGetStatus(e_, &st); }), RET_SUCCESS);
}

}  // namespace

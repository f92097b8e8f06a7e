// The measurement and small blocks on the real engine over the ISP model: the calls outside
// the family's common shape as one table of null, state and version rules, round trips,
// the Reset records, each Part's edge cases, the calibration-sourced BLS Reset, and the heap
// failure at every heap record of every module's descriptor.
#include <string.h>

#include <bit>
#include <functional>
#include <mutex>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cam_calibdb_api.h"
#include "cam_device_fixture.h"
#include "cam_device_module.h"
#include "cam_device_module_api.h"
#include "cam_engine_ctx.h"
#include "isp_drv_priv.h"
#include "module_random.h"
#include "module_test_util.h"
#include "soc_isp.h"
#include "soc_memory.h"

// Host-side heap control. As the tests use it, the first number is how many allocations still
// succeed and the second how many fail after that; two zeros switch it off.
extern "C" void rtos_host_heap_fail(uint32_t after, uint32_t count);

namespace {

using camdevtest::Device;
using camdevtest::inTask;
using camdevtest::pick;
using camdevtest::sameBytes;
using Bytes = std::vector<uint8_t>;

// Fixture of the measurement tests. It adds a short form for running one call in a task and a way
// to connect on a chosen input size, which some blocks need because their windows do not fit the
// 64 by 64 default.
class Meas : public Device {
 protected:
  // Runs any callable that takes no arguments and hands back its result, so table entries stored
  // as std::function can be passed as they are.
  template <class F>
  RESULT run(F f) {
    return inTask([&] { return f(); });
  }
  // A test-pattern device connected on a w by h input.
  CamDeviceCtx_t *connectedOn(uint32_t w, uint32_t h) {
    CamDeviceCtx_t *c = make();
    if (!c) return nullptr;
    const CamDevicePipeInFmt_t in = camdevtest::tpgFormat(w, h);
    const CamDevicePipeOutFmt_t out = camdevtest::yuvFormat(w, h);
    uint32_t mask = 0;
    // The order matters: the input format must be known before the connect, and the output format
    // is set on the connected device. A failing step is reported, but the device is still
    // returned.
    EXPECT_EQ(run([&] { return KvoCamDeviceSetInFormat(c, 2, &in); }), RET_SUCCESS);
    EXPECT_EQ(run([&] { return KvoCamDeviceConnectCamera(c, &mask); }), RET_SUCCESS);
    EXPECT_EQ(run([&] { return KvoCamDeviceSetOutFormat(c, 0, &out); }), RET_SUCCESS);
    return c;
  }
};

// One call outside the family's shape with its null-handle, null-record and before-connect
// answers (0 where the call does not reach the engine).
struct CallRule {
  const char *name;
  // The flag, not a pointer, tells the entry to pass null. Each entry can then make a record of
  // its own type and the table needs no untyped buffer.
  std::function<RESULT(CamDeviceHandle_t, bool nullRecord)> call;
  RESULT nullRecord;  // RET_SUCCESS: the call takes no record
  RESULT beforeConnect;
  // The default suits nearly every row; FusaReset overrides it because it succeeds without a
  // device.
  RESULT nullHandle = RET_WRONG_HANDLE;
  // The default is success; Hist64Reset overrides it because its default window is larger than the
  // connected input.
  RESULT connected = RET_SUCCESS;
};

template <class T>
std::function<RESULT(CamDeviceHandle_t, bool)> with(RESULT (*f)(CamDeviceHandle_t, T *)) {
  // The returned function makes a new zero record at each call, so nothing carries over from one
  // row or device to the next. It suits the gets, where the content is only output.
  return [f](CamDeviceHandle_t h, bool null) {
    // const is removed because T may be a const record when the call only reads it.
    std::remove_const_t<T> rec{};
    return f(h, null ? nullptr : &rec);
  };
}
std::function<RESULT(CamDeviceHandle_t, bool)> plain(RESULT (*f)(CamDeviceHandle_t)) {
  return [f](CamDeviceHandle_t h, bool) { return f(h); };
}

// A valid record for the set calls of the table.
RESULT expSet(CamDeviceHandle_t h, bool null) {
  // A set needs a record that passes the value checks, or the row would test the refusal of the
  // value instead of the state of the engine.
  const CamDeviceExpV2Config_t k = {CAMDEV_EXP_INPUT_SEL_LSC, BOOL_TRUE};
  return KvoCamDeviceExpV2SetConfig(h, null ? nullptr : &k);
}
RESULT crcSet(CamDeviceHandle_t h, bool null) {
  const CamDeviceFusaCrcConfig_t k = {};
  return KvoCamDeviceFusaCrcSetConfig(h, null ? nullptr : &k);
}
RESULT tpgSet(CamDeviceHandle_t h, bool null) {
  const CamDeviceTpgConfig_t k = {};
  return KvoCamDeviceTpgSetConfig(h, null ? nullptr : &k);
}
RESULT rangeSet(CamDeviceHandle_t h, bool null) {
  // The range must be named here because a zero record has range 0, which EdgeCases expects to be
  // refused with RET_WRONG_CONFIG.
  const CamDeviceCprocYuvRangeS_t k = {BOOL_FALSE, {}, CAMDEV_CPROC_YUV_RANGE_FULL_RANGE, CAMDEV_CPROC_COLOR_GAMUT_BT709};
  return KvoCamDeviceCprocSetRange(h, null ? nullptr : &k);
}
RESULT histSet(CamDeviceHandle_t h, bool null) {
  // Mode 0 is refused, so a mode is given. The 32 by 32 window fits inside the 64 by 64 input of
  // the connected device.
  const CamDeviceHist256Config_t k = {CAMDEV_HIST256_MODE_Y, {0, 0, 32, 32}};
  return KvoCamDeviceHist256SetConfig(h, null ? nullptr : &k);
}
RESULT hist64Set(CamDeviceHandle_t h, bool null) {
  // Channel 7 is accepted although 6 is refused, so the accepted channels are not one unbroken
  // range. The mode must not be 0 either.
  const CamDeviceHist64Config_t k = {CAMDEV_HIST64_MODE_R, CAMDEV_HIST64_CHANNEL_7, {0, 0, 32, 32}, 1, 1, 1};
  return KvoCamDeviceHist64SetConfig(h, null ? nullptr : &k);
}
RESULT blsSet(CamDeviceHandle_t h, bool null) {
  CamDeviceBlsConfig_t k = {};
  return KvoCamDeviceBlsSetConfig(h, null ? nullptr : &k);
}
RESULT faultInject(CamDeviceHandle_t h, bool null) {
  const CamDeviceFaultInjectConfig_t k = {};
  return KvoCamDeviceFusaFaultInjectEnable(h, null ? nullptr : &k);
}

const std::vector<CallRule> &callRules() {
  // ok has two meanings, depending on the column. As the null-record answer it says that the call
  // takes no record, and in the other columns it is the expected result.
  constexpr RESULT ok = RET_SUCCESS, st = RET_WRONG_STATE, np = RET_NULL_POINTER;
  // The columns are the null-record answer, the answer before connect, and then, where they differ
  // from the defaults, the null-handle and the connected answers. The rows run in this order on
  // the same two devices, so an enable row is followed by its disable row before the next block is
  // tried.
  static const std::vector<CallRule> v = {
      // The engine's test-pattern calls work from its creation.
      {"TpgSetConfig", tpgSet, np, ok},
      {"TpgEnable", plain(KvoCamDeviceTpgEnable), ok, ok},
      {"TpgDisable", plain(KvoCamDeviceTpgDisable), ok, ok},
      {"Hist256SetConfig", histSet, np, st},
      {"Hist256GetConfig", with(KvoCamDeviceHist256GetConfig), np, st},
      {"Hist256Enable", plain(KvoCamDeviceHist256Enable), ok, st},
      {"Hist256Disable", plain(KvoCamDeviceHist256Disable), ok, st},
      {"Hist256GetStatistic", with(KvoCamDeviceHist256GetStatistic), np, st},
      {"Hist256GetStatus", with(KvoCamDeviceHist256GetStatus), np, st},
      {"Hist256Reset", plain(KvoCamDeviceHist256Reset), ok, ok},
      {"Hist64SetConfig", hist64Set, np, st},
      {"Hist64GetConfig", with(KvoCamDeviceHist64GetConfig), np, st},
      {"Hist64Enable", plain(KvoCamDeviceHist64Enable), ok, st},
      {"Hist64Disable", plain(KvoCamDeviceHist64Disable), ok, st},
      {"Hist64GetStatistic", with(KvoCamDeviceHist64GetStatistic), np, st},
      {"Hist64GetStatus", with(KvoCamDeviceHist64GetStatus), np, st},
      // The 1920 by 1080 window does not fit the 64 by 64 acquisition.
      {"Hist64Reset", plain(KvoCamDeviceHist64Reset), ok, st, RET_WRONG_HANDLE, RET_OUT_OF_RANGE},
      {"FusaFaultInjectEnable", faultInject, np, st},
      {"FusaEccEnable", plain(KvoCamDeviceFusaEccEnable), ok, st},
      {"FusaEccDisable", plain(KvoCamDeviceFusaEccDisable), ok, st},
      {"FusaPixelCountEnable", plain(KvoCamDeviceFusaPixelCountEnable), ok, st},
      {"FusaPixelCountDisable", plain(KvoCamDeviceFusaPixelCountDisable), ok, st},
      {"FusaPixelCountSetConfig", plain(KvoCamDeviceFusaPixelCountSetConfig), ok, st},
      {"FusaPixelCountGetConfig", with(KvoCamDeviceFusaPixelCountGetConfig), np, st},
      {"FusaTimeoutEnable", [](CamDeviceHandle_t h, bool) { return KvoCamDeviceFusaTimeoutEnable(h, 0x7); }, ok, st},
      {"FusaTimeoutDisable", plain(KvoCamDeviceFusaTimeoutDisable), ok, st},
      {"FusaBistEnable", plain(KvoCamDeviceFusaBistEnable), ok, st},
      {"FusaBistDisable", plain(KvoCamDeviceFusaBistDisable), ok, st},
      {"FuSaBistPowerUpEnable", plain(KvoCamDeviceFuSaBistPowerUpEnable), ok, st},
      {"FuSaBistPowerUpDisable", plain(KvoCamDeviceFuSaBistPowerUpDisable), ok, st},
      {"FusaCrcEnable", plain(KvoCamDeviceFusaCrcEnable), ok, st},
      {"FusaCrcDisable", plain(KvoCamDeviceFusaCrcDisable), ok, st},
      {"FusaCrcSetConfig", crcSet, np, st},
      {"FusaCrcGetConfig", with(KvoCamDeviceFusaCrcGetConfig), np, st},
      {"FusaBistGetConfig", with(KvoCamDeviceFusaBistGetConfig), np, st},
      {"FusaDeRegisterEventCb", plain(KvoCamDeviceFusaDeRegisterEventCb), ok, ok},
      {"FusaReset", plain(KvoCamDeviceFusaReset), ok, ok, ok},
      {"ExpV2SetConfig", expSet, np, st},
      {"ExpV2GetConfig", with(KvoCamDeviceExpV2GetConfig), np, st},
      {"ExpV2Enable", plain(KvoCamDeviceExpV2Enable), ok, st},
      {"ExpV2Disable", plain(KvoCamDeviceExpV2Disable), ok, st},
      {"ExpV2GetMeasureWindow", with(KvoCamDeviceExpV2GetMeasureWindow), np, st},
      {"ExpV2GetStatistics",
       [](CamDeviceHandle_t h, bool null) {
         // The statistics record is allocated on the heap, where with() would put it on the stack
         // of the task that makes the call.
         auto rec = std::make_unique<CamDeviceExpV2Statistics_t>();
         return KvoCamDeviceExpV2GetStatistics(h, null ? nullptr : rec.get());
       },
       np, st},
      {"ExpV2GetStatus", with(KvoCamDeviceExpV2GetStatus), np, st},
      {"ExpV2Reset", plain(KvoCamDeviceExpV2Reset), ok, st},
      {"CprocSetRange", rangeSet, np, st},
      {"CprocGetRange", with(KvoCamDeviceCprocGetRange), np, ok},
      {"CprocGetRangeStatus", with(KvoCamDeviceCprocGetRangeStatus), np, ok},
      // The bit width works in any engine state; the levels need one.
      {"BlsSetBitWidth", [](CamDeviceHandle_t h, bool) { return KvoCamDeviceBlsSetBitWidth(h, 10); }, ok, ok},
      {"BlsSetConfig", blsSet, np, st},
      {"BlsGetConfig", with(KvoCamDeviceBlsGetConfig), np, st},
      {"BlsGetStatus", with(KvoCamDeviceBlsGetStatus), np, st},
      {"BlsGetBitWidth", with(KvoCamDeviceBlsGetBitWidth), np, ok},
      {"BlsReset", plain(KvoCamDeviceBlsReset), ok, st},
  };
  return v;
}

// Null handle first, then the record, then the engine's answer before connect (the device's
// input set, so BLS's open-input rule passes) and on a connected device.
TEST_F(Meas, CallRules) {
  // The idle device gives the before-connect column and the other one the connected column, so a
  // single pass over the table covers both states.
  CamDeviceCtx_t *idle = make();
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(idle && c);
  const CamDevicePipeInFmt_t in = camdevtest::tpgFormat();
  // Only the input is configured. The engine is still unconnected, which is what the
  // RET_WRONG_STATE rows depend on.
  ASSERT_EQ(run([&] { return KvoCamDeviceSetInFormat(idle, 2, &in); }), RET_SUCCESS);
  for (const CallRule &r : callRules()) {
    SCOPED_TRACE(r.name);
    // The record is null as well, so an answer of 8 also shows that the handle is checked before
    // the record.
    EXPECT_EQ(run([&] { return r.call(nullptr, true); }), r.nullHandle);
    // RET_SUCCESS marks a call without a record, for which a null record cannot be tried.
    if (r.nullRecord != RET_SUCCESS) {
      EXPECT_EQ(run([&] { return r.call(c, true); }), r.nullRecord);
    }
    EXPECT_EQ(run([&] { return r.call(idle, false); }), r.beforeConnect);
    EXPECT_EQ(run([&] { return r.call(c, false); }), r.connected);
  }
}

// GetVersion of every block here: the Part's number, 8 before 9.
TEST_F(Meas, Versions) {
  // The device is not connected, which shows that a version can be read in any state.
  CamDeviceCtx_t *c = make();
  ASSERT_TRUE(c);
  const struct {
    const char *name;
    RESULT (*get)(CamDeviceHandle_t, uint32_t *);
    // EXPV2 is the one row that differs, with 0x20000 against 0x10000, so a block wired to another
    // block's version would show there.
    uint32_t version;
  } rows[] = {{"TPG", KvoCamDeviceTpgGetVersion, 0x10000},     {"HIST256", KvoCamDeviceHist256GetVersion, 0x10000},
              {"HIST64", KvoCamDeviceHist64GetVersion, 0x10000}, {"FuSa", KvoCamDeviceFusaGetVersion, 0x10000},
              {"EXPV2", KvoCamDeviceExpV2GetVersion, 0x20000},   {"CPROC", KvoCamDeviceCprocGetVersion, 0x10000},
              {"BLS", KvoCamDeviceBlsGetVersion, 0x10000}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    uint32_t v = 0;
    // Both arguments are null, so the handle's code must win over the record's.
    EXPECT_EQ(r.get(nullptr, nullptr), RET_WRONG_HANDLE);
    EXPECT_EQ(r.get(c, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(r.get(c, &v), RET_SUCCESS);
    EXPECT_EQ(v, r.version);
  }
}

void randomBls(std::mt19937 &g, CamDeviceBlsConfig_t &c) {
  c.configMode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  // 4095 is the largest 12-bit value, so the caller must have set a bit width of 12 before using
  // the record.
  for (uint32_t &v : c.manualCfg.bls) v = pick(g, 0u, 4095u);
  c.autoCfg.autoLevel = pick<uint8_t>(g, 1, 20);
  float gain = 1.0f;
  // The used gains rise strictly and the unused ones are 0. With autoLevel 3 and steps of 1.0, 2.0
  // and 0.5 the list is 2.0, 4.0, 4.5 and then seventeen zeros.
  for (int i = 0; i < 20; i++) c.autoCfg.gains[i] = i < c.autoCfg.autoLevel ? (gain += pick(g, 0.5f, 4.0f)) : 0.0f;
  // All rows get levels, even those beyond autoLevel, so the round trip also covers the rows that
  // are not in use.
  for (auto &row : c.autoCfg.bls)
    for (uint32_t &v : row) v = pick(g, 0u, 4095u);
}

// Random in-range records set then read back byte for byte, with every input pattern for the
// black levels; the status after a set reports what was applied.
TEST_F(Meas, RoundTrips) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  std::mt19937 g(114);
  // The records hold levels up to 4095, so the width is set first.
  ASSERT_EQ(run([&] { return KvoCamDeviceBlsSetBitWidth(c, 12); }), RET_SUCCESS);
  // 0 to 3 are the four Bayer orders and 7 lies outside them, so both the rearranged and the
  // unchanged path are taken, with 8 records each.
  for (uint32_t pattern : {0u, 1u, 2u, 3u, 7u}) {
    // The pattern is written straight into the context, which is where the black-level calls look
    // it up. This saves a new connect for each pattern.
    c->inputBayerPattern = static_cast<CamDeviceRawPattern_t>(pattern);
    for (int i = 0; i < 8; i++) {
      SCOPED_TRACE("BLS pattern " + std::to_string(pattern) + " record " + std::to_string(i));
      CamDeviceBlsConfig_t want = {}, got = {};
      randomBls(g, want);
      ASSERT_EQ(run([&] { return KvoCamDeviceBlsSetConfig(c, &want); }), RET_SUCCESS);
      ASSERT_EQ(run([&] { return KvoCamDeviceBlsGetConfig(c, &got); }), RET_SUCCESS);
      // A get must undo the rearrangement of the set. The engine may hold the levels in another
      // order, but the caller gets its own order back.
      EXPECT_TRUE(sameBytes(want, got));
      CamDeviceBlsStatus_t st = {};
      ASSERT_EQ(run([&] { return KvoCamDeviceBlsGetStatus(c, &st); }), RET_SUCCESS);
      EXPECT_EQ(st.currentMode, want.configMode);
      // The applied levels can be foretold only in manual mode, where they are the record's own;
      // in automatic mode only the mode is checked.
      if (want.configMode == CAMDEV_CFG_MODE_MANUAL) {
        EXPECT_TRUE(sameBytes(st.currentCfg, want.manualCfg));
      }
    }
  }
  // The last pattern tried was 7, so a normal one is put back before the other blocks are tested.
  c->inputBayerPattern = CAMDEV_RAW_RGB_PAT_RGGB;
  for (int i = 0; i < 20; i++) {
    SCOPED_TRACE("record " + std::to_string(i));
    const uint16_t w = pick<uint16_t>(g, 8, 64), h = pick<uint16_t>(g, 8, 64);
    // The start is limited by the size already drawn, so the window stays inside 64 by 64: a width
    // of 40 allows a start of at most 24, and 24 + 40 = 64.
    const CamDeviceWindow_t win = {pick<uint16_t>(g, 0, static_cast<uint16_t>(64 - w)),
                                   pick<uint16_t>(g, 0, static_cast<uint16_t>(64 - h)), w, h};
    // Modes 2 to 5 are drawn because EdgeCases expects 0, 1 and 6 to be refused.
    const CamDeviceHist256Config_t h256 = {static_cast<CamDeviceHist256Mode_t>(pick(g, 2, 5)), win};
    CamDeviceHist256Config_t h256Got = {};
    ASSERT_EQ(run([&] { return KvoCamDeviceHist256SetConfig(c, &h256); }), RET_SUCCESS);
    ASSERT_EQ(run([&] { return KvoCamDeviceHist256GetConfig(c, &h256Got); }), RET_SUCCESS);
    EXPECT_TRUE(sameBytes(h256, h256Got));
    uint32_t channel = pick(g, 0u, 6u);
    // Channel 6 is refused while 7 is accepted, so a drawn 6 is turned into 7 and the accepted
    // channels 0 to 5 and 7 are all covered.
    channel = channel == 6 ? 7 : channel;
    const CamDeviceHist64Config_t h64 = {static_cast<CamDeviceHist64Mode_t>(pick(g, 1, 5)),
                                         static_cast<CamDeviceHist64Channel_t>(channel), win, pick(g, 0.0f, 1.0f),
                                         pick(g, 0.0f, 1.0f), pick(g, 0.0f, 1.0f)};
    CamDeviceHist64Config_t h64Got = {};
    ASSERT_EQ(run([&] { return KvoCamDeviceHist64SetConfig(c, &h64); }), RET_SUCCESS);
    ASSERT_EQ(run([&] { return KvoCamDeviceHist64GetConfig(c, &h64Got); }), RET_SUCCESS);
    // The record is compared field by field because the weights do not come back exactly; mode,
    // channel and window must still match in full.
    EXPECT_EQ(h64Got.mode, h64.mode);
    EXPECT_EQ(h64Got.channel, h64.channel);
    EXPECT_TRUE(sameBytes(h64Got.window, h64.window));
    // The weights return within a step of 1/16, so a 0.30 may come back as anything from 0.2375 to
    // 0.3625.
    EXPECT_NEAR(h64Got.rCoeff, h64.rCoeff, 1.0f / 16);
    EXPECT_NEAR(h64Got.gCoeff, h64.gCoeff, 1.0f / 16);
    EXPECT_NEAR(h64Got.bCoeff, h64.bCoeff, 1.0f / 16);

    // Inputs 0 to 3 are the accepted ones; EdgeCases covers the refusal of the next value.
    const CamDeviceExpV2Config_t exp = {static_cast<CamDeviceExpV2Sel_t>(pick(g, 0, 3)),
                                        static_cast<bool_t>(pick(g, 0, 1))};
    CamDeviceExpV2Config_t expGot = {};
    ASSERT_EQ(run([&] { return KvoCamDeviceExpV2SetConfig(c, &exp); }), RET_SUCCESS);
    ASSERT_EQ(run([&] { return KvoCamDeviceExpV2GetConfig(c, &expGot); }), RET_SUCCESS);
    EXPECT_TRUE(sameBytes(exp, expGot));

    // The ROIs are programmed at line level, each within its path's output (the self paths
    // have none here).
    CamDeviceFusaCrcConfig_t crc = {};
    crc.crcMpRoi = {pick(g, 0u, 64u), pick(g, 0u, 64u)};
    crc.crcLevel = CAMDEV_FUSA_CRC_LINE_ROI_LEVEL;
    // Reverse modes 0 to 2 are accepted and 3 is refused, as EdgeCases shows.
    crc.crcInRevEnMode = static_cast<CamDeviceFusaCrcReverseMode_t>(pick(g, 0, 2));
    crc.crcOutRevEn = static_cast<bool_t>(pick(g, 0, 1)), crc.crcXorEn = static_cast<bool_t>(pick(g, 0, 1));
    CamDeviceFusaCrcConfig_t crcGot = {};
    ASSERT_EQ(run([&] { return KvoCamDeviceFusaCrcSetConfig(c, &crc); }), RET_SUCCESS);
    ASSERT_EQ(run([&] { return KvoCamDeviceFusaCrcGetConfig(c, &crcGot); }), RET_SUCCESS);
    EXPECT_TRUE(sameBytes(crc, crcGot));

    CamDeviceCprocYuvRangeS_t range = {static_cast<bool_t>(pick(g, 0, 1)), {},
                                       static_cast<CamDeviceCprocYuvRangeType_t>(pick(g, 1, 2)),
                                       static_cast<CamDeviceCprocColorGamutType_t>(pick(g, 0, 2))};
    // The entries stay between -1 and 1 because the matrix is really programmed when the custom
    // flag is drawn as true. Entries around 1000 are answered with RET_OUT_OF_RANGE, as EdgeCases
    // shows.
    for (float &m : range.rgbToyuvMatrix) m = pick(g, -1.0f, 1.0f);
    CamDeviceCprocYuvRangeS_t rangeGot = {};
    ASSERT_EQ(run([&] { return KvoCamDeviceCprocSetRange(c, &range); }), RET_SUCCESS);
    ASSERT_EQ(run([&] { return KvoCamDeviceCprocGetRange(c, &rangeGot); }), RET_SUCCESS);
    // The matrix must come back even when the custom flag is false, since the caller's record is
    // stored whole whichever matrix is in use.
    EXPECT_TRUE(sameBytes(range, rangeGot));
  }
}

// The black levels reach the engine in RGGB order whatever the input's pattern; RGB-IR
// patterns pass them unchanged.
TEST_F(Meas, BlsRearrangementByPattern) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  // The caller gives the levels in the order of the input's own pixels. For GRBG, {10, 20, 30, 40}
  // means 20 for red, 10 and 40 for the two greens and 30 for blue, which in RGGB order is {20,
  // 10, 40, 30}. Patterns 4 and 9 are no Bayer order and leave the four values alone.
  const struct {
    uint32_t pattern;
    uint32_t engine[4];
  } rows[] = {{CAMDEV_RAW_RGB_PAT_RGGB, {10, 20, 30, 40}}, {CAMDEV_RAW_RGB_PAT_GRBG, {20, 10, 40, 30}},
              {CAMDEV_RAW_RGB_PAT_GBRG, {30, 40, 10, 20}}, {CAMDEV_RAW_RGB_PAT_BGGR, {40, 30, 20, 10}},
              {4, {10, 20, 30, 40}},                       {9, {10, 20, 30, 40}}};
  ASSERT_EQ(run([&] { return KvoCamDeviceBlsSetBitWidth(c, 12); }), RET_SUCCESS);
  for (const auto &r : rows) {
    SCOPED_TRACE(r.pattern);
    c->inputBayerPattern = static_cast<CamDeviceRawPattern_t>(r.pattern);
    CamDeviceBlsConfig_t k = {};
    k.manualCfg = {{10, 20, 30, 40}};
    // Every automatic row gets the same four values, so a single expected order serves for each
    // row that is checked.
    for (auto &row : k.autoCfg.bls) row[0] = 10, row[1] = 20, row[2] = 30, row[3] = 40;
    ASSERT_EQ(run([&] { return KvoCamDeviceBlsSetConfig(c, &k); }), RET_SUCCESS);
    CamEngineBlsConfig_t e = {};
    auto a = std::make_unique<CamEngineBlsAutoConfig_t>();
    // The engine's own get calls are used because the device's get turns the levels back and would
    // hide the order in which they were stored.
    ASSERT_EQ(run([&] { return CamEngineBlsGetConfig(c->hCamEngine, &e); }), RET_SUCCESS);
    ASSERT_EQ(run([&] { return CamEngineBlsGetAutoConfig(c->hCamEngine, a.get()); }), RET_SUCCESS);
    EXPECT_EQ(memcmp(e.bls, r.engine, sizeof r.engine), 0);
    EXPECT_EQ(memcmp(a->bls[0], r.engine, sizeof r.engine), 0);
    // Rows 0 and 19 are the first and last of the 20, so a loop that stops short would be seen.
    EXPECT_EQ(memcmp(a->bls[19], r.engine, sizeof r.engine), 0);
    CamDeviceBlsConfig_t got = {};
    ASSERT_EQ(run([&] { return KvoCamDeviceBlsGetConfig(c, &got); }), RET_SUCCESS);
    // The way back restores the caller's order in both the manual and the automatic part.
    EXPECT_TRUE(sameBytes(got, k));
  }
}

// Reset right after connect, then the gets: the Parts' defaults typed in here.
TEST_F(Meas, ResetAfterConnect) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  inTask([&] {
    CamDeviceCprocConfig_t cp = {};
    EXPECT_EQ(KvoCamDeviceCprocReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceCprocGetConfig(c, &cp), RET_SUCCESS);
    CamDeviceCprocConfig_t want = {};
    want.manualCfg.contrast = 1.2f, want.manualCfg.saturation = 1.2f;
    // The value is given as its bits because the records are compared byte for byte and a rounded
    // decimal could differ in the last place.
    want.manualCfg.bright = std::bit_cast<float>(0xC09999A0u);
    // The whole record is compared, so every field not named above must be zero after the Reset.
    EXPECT_TRUE(sameBytes(cp, want));
    CamDeviceCprocYuvRangeS_t range = {}, rangeStatus = {};
    EXPECT_EQ(KvoCamDeviceCprocGetRange(c, &range), RET_SUCCESS);
    EXPECT_EQ(range.yuvRange, CAMDEV_CPROC_YUV_RANGE_LIMIT_RANGE);
    EXPECT_EQ(range.gamut, CAMDEV_CPROC_COLOR_GAMUT_BT601);
    EXPECT_EQ(range.useOutConvMatrix, BOOL_FALSE);
    // The range get returns the stored record, while the status shows the matrix in use, here the
    // built-in one for BT.601 limited range.
    EXPECT_EQ(KvoCamDeviceCprocGetRangeStatus(c, &rangeStatus), RET_SUCCESS);
    // The first row adds up to about 0.8588, which is 219/255, the luma span of limited range, and
    // the two chroma rows add up to about 0. The comparison is exact, so the digits must be those
    // of the driver's table.
    const float bt601Limited[9] = {0.256788f, 0.504129f,  0.097906f,  -0.148223f, -0.290993f,
                                   0.439216f, 0.439216f, -0.367788f, -0.071427f};
    EXPECT_EQ(memcmp(rangeStatus.rgbToyuvMatrix, bt601Limited, sizeof bt601Limited), 0);

    CamDeviceBlsConfig_t b = {};
    uint8_t width = 0;
    // The width is set to 8 first so that the 12 read back below can only come from the Reset.
    EXPECT_EQ(KvoCamDeviceBlsSetBitWidth(c, 8), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceBlsReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceBlsGetConfig(c, &b), RET_SUCCESS);
    CamDeviceBlsConfig_t blsWant = {};
    blsWant.manualCfg = {{64, 64, 64, 64}};
    EXPECT_TRUE(sameBytes(b, blsWant));
    EXPECT_EQ(KvoCamDeviceBlsGetBitWidth(c, &width), RET_SUCCESS);
    EXPECT_EQ(width, 12);

    // Both fields are set away from their defaults; otherwise a Reset that does nothing would pass
    // the checks below.
    CamDeviceExpV2Config_t e = {CAMDEV_EXP_INPUT_SEL_LSC, BOOL_TRUE};
    EXPECT_EQ(KvoCamDeviceExpV2SetConfig(c, &e), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceExpV2Reset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceExpV2GetConfig(c, &e), RET_SUCCESS);
    EXPECT_EQ(e.inputSelect, CAMDEV_EXP_INPUT_SEL_AWBGAIN);
    EXPECT_EQ(e.windowSetCustomEnable, BOOL_FALSE);
    EXPECT_EQ(KvoCamDeviceExpV2Reset(nullptr), RET_WRONG_HANDLE);

    // The 64 by 64 acquisition cannot hold the 1920 by 1080 window: the engine's 6.
    EXPECT_EQ(KvoCamDeviceHist64Reset(c), RET_OUT_OF_RANGE);
    EXPECT_EQ(KvoCamDeviceHist256Reset(c), RET_SUCCESS);
    // FusaReset answers success even without a device, so a caller cannot use its result to detect
    // a bad handle.
    EXPECT_EQ(KvoCamDeviceFusaReset(nullptr), RET_SUCCESS);
    return RET_SUCCESS;
  });
  // On a 1920 by 1080 input the HIST64 Reset applies.
  c = connectedOn(1920, 1080);
  ASSERT_TRUE(c);
  CamDeviceHist64Config_t h = {};
  EXPECT_EQ(run([&] { return KvoCamDeviceHist64Reset(c); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return KvoCamDeviceHist64GetConfig(c, &h); }), RET_SUCCESS);
  EXPECT_EQ(h.mode, CAMDEV_HIST64_MODE_ONE_FROM_YRGB);
  EXPECT_EQ(h.channel, CAMDEV_HIST64_CHANNEL_1);
  // This is the window that the 64 by 64 device refused above; it fits here because the input has
  // exactly its size.
  const CamDeviceWindow_t full = {0, 0, 1920, 1080};
  EXPECT_TRUE(sameBytes(h.window, full));
  EXPECT_EQ(h.rCoeff, 1.0f);
  EXPECT_EQ(h.gCoeff, 1.0f);
  EXPECT_EQ(h.bCoeff, 1.0f);
}

// The BLS Reset with calibration: the profile of the connect's resolution, each level at most
// 255; without calibration, or with no profile of that resolution, 64 in every place.
TEST_F(Meas, BlsResetFromCalibration) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  // The test needs a calibration store to add its profile to, so it makes one only if the connect
  // has not already left one in the context.
  if (!c->hCamCalibDb) {
    ASSERT_EQ(run([&] { return CamCalibDbCreate(&c->hCamCalibDb); }), RET_SUCCESS);
  }
  CamCalibDbBlsProfile_t profile = {};
  strcpy(profile.name, "bls_64x64");
  // This text is the key: the Reset looks for the profile whose resolution equals the name held in
  // the context's calibration record.
  strcpy(profile.resolution, "64x64");
  // The levels lie on both sides of the limit. 300 and 260 are cut to 255, 255 is just allowed and
  // 64 passes unchanged.
  const uint16_t levels[4] = {300, 260, 255, 64};
  memcpy(profile.data, levels, sizeof levels);
  ASSERT_EQ(run([&] { return CamCalibDbAddBlsProfile(c->hCamCalibDb, &profile); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return KvoCamDeviceBlsSetBitWidth(c, 12); }), RET_SUCCESS);
  // The first row has a matching profile that must be ignored because calibration is not loaded,
  // the second uses it, and the third is loaded but has no profile for its resolution. The first
  // and last must give the built-in 64.
  const struct {
    uint32_t loaded;
    const char *resolution;
    RESULT result;
    uint32_t bls[4];
  } rows[] = {{0, "64x64", RET_SUCCESS, {64, 64, 64, 64}},
              {1, "64x64", RET_SUCCESS, {255, 255, 255, 64}},
              {1, "1920x1080", RET_SUCCESS, {64, 64, 64, 64}}};
  for (const auto &r : rows) {
    SCOPED_TRACE(std::string(r.resolution) + (r.loaded ? " loaded" : " not loaded"));
    // The flag and the resolution name are set by hand, since they are all that differs between
    // the rows.
    c->calibLoaded = r.loaded;
    // The whole name is cleared first so that nothing of a previous, longer name stays behind the
    // new one.
    memset(c->calibCtx.resolutionName, 0, sizeof c->calibCtx.resolutionName);
    strcpy(c->calibCtx.resolutionName, r.resolution);
    CamDeviceBlsConfig_t scratch = {};
    // The levels 1 to 4 are no expected result in any row, so the Reset must replace them; without
    // this, a row could pass on what the row before left.
    scratch.manualCfg = {{1, 2, 3, 4}};
    scratch.configMode = CAMDEV_CFG_MODE_MANUAL;
    ASSERT_EQ(run([&] { return KvoCamDeviceBlsSetConfig(c, &scratch); }), RET_SUCCESS);
    EXPECT_EQ(run([&] { return KvoCamDeviceBlsReset(c); }), r.result);
    CamDeviceBlsConfig_t got = {};
    ASSERT_EQ(run([&] { return KvoCamDeviceBlsGetConfig(c, &got); }), RET_SUCCESS);
    EXPECT_EQ(memcmp(got.manualCfg.bls, r.bls, sizeof r.bls), 0);
    EXPECT_EQ(got.configMode, CAMDEV_CFG_MODE_MANUAL);
  }
  // The flag was set by hand, so it is put back to 0 before the fixture takes the device down.
  c->calibLoaded = 0;
}

// The acquisition the engine programmed into the driver: pattern, depth selection, window.
LumicIspInputCfg_t acquisitionOf(CamDeviceCtx_t *c) { return c->hCamEngine->hLumic->ic_dev.input; }

// Each Part's edge cases, one row each.
TEST_F(Meas, EdgeCases) {
  CamDeviceCtx_t *c = connectedTpg();
  CamDeviceCtx_t *big = connectedOn(640, 480);  // the exposure grid needs at least 450 by 129
  ASSERT_TRUE(c && big);
  ASSERT_EQ(run([&] { return KvoCamDeviceBlsSetBitWidth(c, 12); }), RET_SUCCESS);
  // Each row is a closure over the two devices and the rows run in table order on them. A row that
  // changes the context must put it back, because later rows use the same device.
  const struct {
    const char *name;
    std::function<void()> check;
  } rows[] = {
      {"TPG resolution 1: a 1280 by 720 acquisition with the pattern and depth",
       [&] {
         const CamDeviceTpgConfig_t t = {2, CAMDEV_RAW_RGB_PAT_GBRG, 1, 1, 16, 16, 16, 7, 9};
         EXPECT_EQ(KvoCamDeviceTpgSetConfig(c, &t), RET_SUCCESS);
         // The acquisition is read from the driver, below the engine, so the checks show what was
         // really programmed rather than what the module remembers.
         const LumicIspInputCfg_t a = acquisitionOf(c);
         EXPECT_EQ(a.acqWindow.width, 1280);
         EXPECT_EQ(a.acqWindow.height, 720);
         EXPECT_EQ(a.bayerPattern, static_cast<uint32_t>(CAMDEV_RAW_RGB_PAT_GBRG));
       }},
      {"TPG on a device of sensor input: 15, nothing configured",
       [&] {
         const LumicIspInputCfg_t before = acquisitionOf(c);
         const CamDeviceTpgConfig_t t = {0, 0, 0, 1, 0, 0, 0, 0, 0};
         // Changing the type by hand turns the same connected device into one of sensor input for
         // a single call. It is put back at once because the later rows need a test-pattern
         // device.
         c->inputType = CAMDEV_INPUT_TYPE_SENSOR;
         EXPECT_EQ(KvoCamDeviceTpgSetConfig(c, &t), RET_WRONG_CONFIG);
         c->inputType = CAMDEV_INPUT_TYPE_TPG;
         EXPECT_TRUE(sameBytes(before.acqWindow, acquisitionOf(c).acqWindow));
       }},
      {"TPG: image type 5, pattern 4, depth 3, resolution 3 refused; a gap of 0x4000 is the engine's 6, "
       "the acquisition unchanged",
       [&] {
         const LumicIspInputCfg_t before = acquisitionOf(c);
         // Each step repairs the last bad value before it spoils the next, so every refusal has
         // one cause.
         CamDeviceTpgConfig_t t = {5, 0, 0, 2, 0, 0, 0, 0, 0};
         EXPECT_EQ(KvoCamDeviceTpgSetConfig(c, &t), RET_WRONG_CONFIG);
         t.imageType = 0, t.bayerPattern = 4;
         EXPECT_EQ(KvoCamDeviceTpgSetConfig(c, &t), RET_WRONG_CONFIG);
         t.bayerPattern = 0, t.colorDepth = 3;
         EXPECT_EQ(KvoCamDeviceTpgSetConfig(c, &t), RET_WRONG_CONFIG);
         t.colorDepth = 0, t.resolution = 3;
         EXPECT_EQ(KvoCamDeviceTpgSetConfig(c, &t), RET_WRONG_CONFIG);
         t.resolution = 2, t.pixleGap = 0x4000;
         // The gap is not checked by the module, so the call gets as far as the engine, whose code
         // differs from the module's RET_WRONG_CONFIG. The resolution is valid by now, so an
         // acquisition changed before the refusal would show below.
         EXPECT_EQ(KvoCamDeviceTpgSetConfig(c, &t), RET_OUT_OF_RANGE);
         const LumicIspInputCfg_t after = acquisitionOf(c);
         EXPECT_TRUE(sameBytes(before.acqWindow, after.acqWindow));
         EXPECT_EQ(before.bayerPattern, after.bayerPattern);
       }},
      {"HIST256: disable and RGB combined refused, the configuration kept; GetStatistic without output",
       [&] {
         const CamDeviceHist256Config_t good = {CAMDEV_HIST256_MODE_G, {0, 0, 16, 16}};
         EXPECT_EQ(KvoCamDeviceHist256SetConfig(c, &good), RET_SUCCESS);
         for (uint32_t m : {0u, 1u, 6u}) {
           // The refused record has a different window from the accepted one, so a partly stored
           // record would be noticed in the get below.
           const CamDeviceHist256Config_t bad = {static_cast<CamDeviceHist256Mode_t>(m), {0, 0, 8, 8}};
           EXPECT_EQ(KvoCamDeviceHist256SetConfig(c, &bad), RET_WRONG_CONFIG) << m;
         }
         CamDeviceHist256Config_t got = {};
         EXPECT_EQ(KvoCamDeviceHist256GetConfig(c, &got), RET_SUCCESS);
         EXPECT_TRUE(sameBytes(got, good));
         EXPECT_EQ(KvoCamDeviceHist256GetStatistic(c, nullptr), RET_NULL_POINTER);
         EXPECT_EQ(KvoCamDeviceHist256GetStatistic(nullptr, nullptr), RET_WRONG_HANDLE);
         // A width of 65 is one more than the 64 of the input. The mode is valid, so the refusal
         // is about the window and has its own code.
         const CamDeviceHist256Config_t wide = {CAMDEV_HIST256_MODE_G, {0, 0, 65, 16}};
         EXPECT_EQ(KvoCamDeviceHist256SetConfig(c, &wide), RET_OUT_OF_RANGE);
       }},
      {"HIST64: channel 6 refused, 7 accepted; mode 0 refused; the switch reaches the status",
       [&] {
         CamDeviceHist64Config_t k = {CAMDEV_HIST64_MODE_GB, CAMDEV_HIST64_CHANNEL_6, {0, 0, 16, 16}, 1, 1, 1};
         EXPECT_EQ(KvoCamDeviceHist64SetConfig(c, &k), RET_WRONG_CONFIG);
         k.channel = CAMDEV_HIST64_CHANNEL_7;
         EXPECT_EQ(KvoCamDeviceHist64SetConfig(c, &k), RET_SUCCESS);
         // The channel is valid now, so only the mode can cause the second refusal.
         k.mode = CAMDEV_HIST64_MODE_DISABLE;
         EXPECT_EQ(KvoCamDeviceHist64SetConfig(c, &k), RET_WRONG_CONFIG);
         CamDeviceHist64Status_t st = {};
         EXPECT_EQ(KvoCamDeviceHist64Enable(c), RET_SUCCESS);
         EXPECT_EQ(KvoCamDeviceHist64GetStatus(c, &st), RET_SUCCESS);
         // The block is switched on and off again, and the status is read after each, so a status
         // that reports a fixed value cannot pass.
         EXPECT_EQ(st.enable, BOOL_TRUE);
         EXPECT_EQ(KvoCamDeviceHist64Disable(c), RET_SUCCESS);
         EXPECT_EQ(KvoCamDeviceHist64GetStatus(c, &st), RET_SUCCESS);
         EXPECT_EQ(st.enable, BOOL_FALSE);
         EXPECT_EQ(KvoCamDeviceHist64GetStatistic(c, nullptr), RET_NULL_POINTER);
       }},
      {"FuSa: CRC level 2 and input reverse mode 3 refused before the engine",
       [&] {
         CamDeviceFusaCrcConfig_t k = {}, got = {};
         k.crcMpRoi = {5, 6}, k.crcLevel = CAMDEV_FUSA_CRC_LINE_ROI_LEVEL;
         EXPECT_EQ(KvoCamDeviceFusaCrcSetConfig(c, &k), RET_SUCCESS);
         CamDeviceFusaCrcConfig_t bad = k;
         // The refused records carry the region {9, 9} against the stored {5, 6}. If the get at
         // the end still returns 5 and 6, nothing of them was taken over.
         bad.crcMpRoi = {9, 9}, bad.crcLevel = CAMDEV_FUSA_CRC_MAX;
         EXPECT_EQ(KvoCamDeviceFusaCrcSetConfig(c, &bad), RET_WRONG_CONFIG);
         // The level is valid again, so the reverse mode is now the only bad value.
         bad.crcLevel = CAMDEV_FUSA_CRC_LINE_ROI_LEVEL;
         bad.crcInRevEnMode = static_cast<CamDeviceFusaCrcReverseMode_t>(3);
         EXPECT_EQ(KvoCamDeviceFusaCrcSetConfig(c, &bad), RET_WRONG_CONFIG);
         EXPECT_EQ(KvoCamDeviceFusaCrcGetConfig(c, &got), RET_SUCCESS);
         EXPECT_TRUE(sameBytes(got, k));
         EXPECT_EQ(KvoCamDeviceFusaReset(nullptr), RET_SUCCESS);
       }},
      {"EXPV2: without the custom-window flag the window is not set; input 4 keeps the flag",
       [&] {
         CamDeviceExpV2Config_t k = {CAMDEV_EXP_INPUT_SEL_DEGAMMA, BOOL_TRUE};
         EXPECT_EQ(KvoCamDeviceExpV2SetConfig(big, &k), RET_SUCCESS);
         // Both windows fit the 640 by 480 input and the grid's minimum size, since 8 + 500 = 508
         // and 8 + 300 = 308. The second one is therefore ignored because of the flag and not
         // refused for its size.
         const CamDeviceWindow_t first = {0, 0, 480, 240}, second = {8, 8, 500, 300};
         CamDeviceWindow_t got = {};
         EXPECT_EQ(KvoCamDeviceExpV2SetMeasureWindow(big, &first), RET_SUCCESS);
         k.windowSetCustomEnable = BOOL_FALSE;
         EXPECT_EQ(KvoCamDeviceExpV2SetConfig(big, &k), RET_SUCCESS);
         // The call succeeds without doing anything when the flag is off, so a caller cannot tell
         // from the result that its window was not taken.
         EXPECT_EQ(KvoCamDeviceExpV2SetMeasureWindow(big, &second), RET_SUCCESS);
         EXPECT_EQ(KvoCamDeviceExpV2GetMeasureWindow(big, &got), RET_SUCCESS);
         EXPECT_TRUE(sameBytes(got, first));
         // The flag differs from the stored one, so the refusal must leave both fields as they
         // were, which the next get checks.
         const CamDeviceExpV2Config_t bad = {CAMDEV_EXP_STATE_MAX, BOOL_TRUE};
         EXPECT_EQ(KvoCamDeviceExpV2SetConfig(big, &bad), RET_WRONG_CONFIG);
         EXPECT_EQ(KvoCamDeviceExpV2GetConfig(big, &k), RET_SUCCESS);
         EXPECT_EQ(k.windowSetCustomEnable, BOOL_FALSE);
         EXPECT_EQ(k.inputSelect, CAMDEV_EXP_INPUT_SEL_DEGAMMA);
         auto stats = std::make_unique<CamDeviceExpV2Statistics_t>();
         // 9 is no valid type. The check below for a value under 3 shows that the call fills in
         // the type itself and does not read it from the caller.
         stats->type = static_cast<CamDeviceExpV2StatisticsType_t>(9);
         EXPECT_EQ(KvoCamDeviceExpV2GetStatistics(big, stats.get()), RET_SUCCESS);
         EXPECT_LT(static_cast<uint32_t>(stats->type), 3u);
       }},
      {"CPROC range: 0 and 3 refused; a garbage matrix is stored but the built-in one programmed",
       [&] {
         CamDeviceCprocYuvRangeS_t k = {BOOL_FALSE, {}, CAMDEV_CPROC_YUV_RANGE_FULL_RANGE, CAMDEV_CPROC_COLOR_GAMUT_BT709};
         // The entries 1000 to 1008 are far outside what the converter takes, but with the custom
         // flag off they are only stored, so the set succeeds.
         for (int i = 0; i < 9; i++) k.rgbToyuvMatrix[i] = 1000.0f + i;
         EXPECT_EQ(KvoCamDeviceCprocSetRange(c, &k), RET_SUCCESS);
         CamDeviceCprocYuvRangeS_t stored = {}, status = {}, bad = k;
         for (uint32_t r : {0u, 3u}) {
           bad.yuvRange = static_cast<CamDeviceCprocYuvRangeType_t>(r);
           EXPECT_EQ(KvoCamDeviceCprocSetRange(c, &bad), RET_WRONG_CONFIG) << r;
         }
         // The range is valid again and the gamut is the bad value, so both fields are shown to be
         // checked.
         bad.yuvRange = CAMDEV_CPROC_YUV_RANGE_LIMIT_RANGE, bad.gamut = CAMDEV_CPROC_COLOR_GAMUT_MAX;
         EXPECT_EQ(KvoCamDeviceCprocSetRange(c, &bad), RET_WRONG_CONFIG);
         EXPECT_EQ(KvoCamDeviceCprocGetRange(c, &stored), RET_SUCCESS);
         // The four refused records share the matrix of the stored one but not its range or gamut,
         // so this comparison shows that none of them was stored.
         EXPECT_TRUE(sameBytes(stored, k));
         EXPECT_EQ(KvoCamDeviceCprocGetRangeStatus(c, &status), RET_SUCCESS);
         // In full range the luma row adds up to 1 (0.2126 + 0.7152 + 0.0722) and each chroma row
         // to 0, so this cannot be mistaken for the limited-range matrix.
         const float bt709Full[9] = {0.2126f, 0.7152f, 0.0722f, -0.114572f, -0.385428f,
                                     0.5f,    0.5f,    -0.454153f, -0.045847f};
         EXPECT_EQ(memcmp(status.rgbToyuvMatrix, bt709Full, sizeof bt709Full), 0);
         // With the caller's matrix in use, one the converter cannot hold is its 6 after the
         // range was applied.
         k.useOutConvMatrix = BOOL_TRUE;
         EXPECT_EQ(KvoCamDeviceCprocSetRange(c, &k), RET_OUT_OF_RANGE);
       }},
      {"CPROC: the four values in their public places though the engine orders them otherwise",
       [&] {
         CamDeviceCprocConfig_t k = {}, got = {};
         // Four different values are used so that a swap of any two places on the way down or back
         // shows in the comparison.
         k.manualCfg = {1.5f, -20.0f, 0.75f, 10.0f};
         EXPECT_EQ(KvoCamDeviceCprocSetConfig(c, &k), RET_SUCCESS);
         EXPECT_EQ(KvoCamDeviceCprocGetConfig(c, &got), RET_SUCCESS);
         EXPECT_TRUE(sameBytes(got, k));
       }},
      {"BLS: the input no longer open refuses set, get and bit width with 12; the status answers",
       [&] {
         CamDeviceBlsConfig_t k = {};
         CamDeviceBlsStatus_t st = {};
         uint8_t w = 0;
         // The state is changed by hand to stand for an input that is no longer open, and it is
         // set back to 1 before the rest of the row.
         c->inputState = 2;
         EXPECT_EQ(KvoCamDeviceBlsSetConfig(c, &k), RET_WRONG_STATE);
         EXPECT_EQ(KvoCamDeviceBlsGetConfig(c, &k), RET_WRONG_STATE);
         EXPECT_EQ(KvoCamDeviceBlsSetBitWidth(c, 12), RET_WRONG_STATE);
         EXPECT_EQ(KvoCamDeviceBlsGetBitWidth(c, &w), RET_WRONG_STATE);
         EXPECT_EQ(KvoCamDeviceBlsSetBitWidth(c, 0), RET_INVALID_PARM);  // before the input test
         EXPECT_EQ(KvoCamDeviceBlsGetStatus(c, &st), RET_SUCCESS);
         c->inputState = 1;
         k.configMode = CAMDEV_CFG_MODE_MAX;
         // The levels of 7 mark the refused record. The get below overwrites k, so a 7 still in it
         // would mean that the refused levels had been stored.
         k.manualCfg = {{7, 7, 7, 7}};
         EXPECT_EQ(KvoCamDeviceBlsSetConfig(c, &k), RET_WRONG_CONFIG);
         EXPECT_EQ(KvoCamDeviceBlsGetConfig(c, &k), RET_SUCCESS);
         EXPECT_NE(k.manualCfg.bls[0], 7u);
       }},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    // The whole row runs inside one task call, which is why the rows call the API directly and do
    // not use run().
    inTask([&] {
      r.check();
      return RET_SUCCESS;
    });
  }
}

// Heap failure at every heap record of every module's descriptor: set, get and status answer 5
// and the module keeps what it held; the call then succeeds. A record from a get after the
// connect's Resets is one the engine accepts.
TEST_F(Meas, HeapFailureAtEveryHeapRecord) {
  namespace m = camdev::module;
  uint32_t all = 0;
  // The loop sets all 32 bits, so the connect brings up every module except the one masked out in
  // the next call, and the gets below start from what the Resets left.
  for (uint32_t b = 0; b < 32; b++) all |= 1u << b;
  CamDeviceCtx_t *c = connectedTpg(all & ~static_cast<uint32_t>(CAMDEV_MODULE_EN_RGBIR));
  ASSERT_TRUE(c);
  const auto failing = [&](uint32_t after, auto call) {
    return inTask([&] {
      // The failure is armed inside the task just before the call and taken off right after it, so
      // no allocation of the test itself is hit. With after = 2 the first two allocations succeed
      // and the third fails.
      rtos_host_heap_fail(after, 1);
      const RESULT rc = call();
      rtos_host_heap_fail(0, 0);
      return rc;
    });
  };
  // Blocks whose state after connect the engine does not take back, made acceptable.
  const std::pair<IspBlockId_t, std::function<void(uint8_t *)>> valid[] = {
      {ISP_BLOCK_LSC, [](uint8_t *p) {
         // The bytes are changed in place through the module's own record type, since the walk
         // otherwise knows the records only as byte buffers.
         auto *k = reinterpret_cast<CamDeviceLscConfig_t *>(p);
         for (uint16_t &v : k->manualCfg.xSize) v = 2;
         for (uint16_t &v : k->manualCfg.ySize) v = 2;
         for (auto &m : k->manualCfg.matrix)
           for (auto &row : m)
             for (uint16_t &v : row) v = 1024;
       }}};
  size_t walked = 0;
  for (uint32_t b = 0; b < ISP_BLOCK_COUNT; b++) {
    const m::Descriptor *d = m::gDescriptors[b];
    // A block without a descriptor has an empty entry and does not take part in the walk.
    if (!d) continue;
    // A module takes part if its status or at least one record of its manual or automatic part
    // uses the heap; the others have no allocation in a get that could fail.
    bool heap = d->statusHeap;
    for (const m::Part *p : {&d->manual, &d->autoPart})
      for (uint8_t i = 0; i < p->recordCount; i++) heap = heap || p->records[i].heap;
    if (!heap) continue;
    SCOPED_TRACE(d->setConfigName);
    // The walk handles every module through its descriptor, so the record's size also comes from
    // there and not from a type.
    const uint32_t n = m::configExtent(*d);
    Bytes before(n, 0), after(n, 0);
    ASSERT_EQ(inTask([&] { return m::getConfig(*d, "walk", c, before.data()); }), RET_SUCCESS);
    // Where the block has an entry above, its record is made acceptable before it is set; the
    // other modules set back exactly what they returned.
    for (const auto &[block, make] : valid)
      if (block == b) make(before.data());
    ASSERT_EQ(inTask([&] { return m::setConfig(*d, "walk", c, before.data()); }), RET_SUCCESS);
    // The record is read once more after the set, so before holds what the module itself gives
    // back. Only then can the later comparisons ask for equality byte for byte.
    ASSERT_EQ(inTask([&] { return m::getConfig(*d, "walk", c, before.data()); }), RET_SUCCESS);
    // Every allocation SetConfig makes (the snapshot of the records it writes and the heap
    // records) fails it with 5, and the module keeps what it held.
    EXPECT_GE(moduletest::failingEachAllocation([&] { return m::setConfig(*d, "walk", c, before.data()); },
                                                [&] {
                                                  // The buffer is cleared before each get, so the
                                                  // bytes of an earlier round cannot make the
                                                  // comparison pass.
                                                  std::fill(after.begin(), after.end(), 0);
                                                  ASSERT_EQ(inTask([&] {
                                                              return m::getConfig(*d, "walk", c, after.data());
                                                            }),
                                                            RET_SUCCESS);
                                                  EXPECT_EQ(after, before);
                                                }),
              1);
    // The heap records in the order GetConfig takes them.
    uint32_t index = 0;
    // index counts the heap records over both parts. If each part has one, index 0 fails the
    // manual record's allocation and index 1 lets that one succeed and fails the automatic
    // record's.
    for (const m::Part *p : {&d->manual, &d->autoPart})
      for (uint8_t i = 0; i < p->recordCount; i++) {
        // A record that is not on the heap makes no allocation, so it must not advance index, or
        // the failure would hit the wrong record or none.
        if (!p->records[i].heap) continue;
        SCOPED_TRACE(p->records[i].getName);
        walked++;
        Bytes out(n, 0x5a);
        EXPECT_EQ(failing(index, [&] { return m::getConfig(*d, "walk", c, out.data()); }), RET_OUT_OF_MEMORY);
        index++;
      }
    // The status has its own allocation, and as the first of that call it fails with 0 successful
    // ones before it.
    if (d->status && d->statusHeap) {
      Bytes st(4096, 0);
      EXPECT_EQ(failing(0, [&] { return m::getStatus(*d, "walk", c, st.data()); }), RET_OUT_OF_MEMORY);
    }
    // After all the failures the same set must succeed again, which shows that none of them left
    // the module stuck.
    EXPECT_EQ(inTask([&] { return m::setConfig(*d, "walk", c, before.data()); }), RET_SUCCESS);
  }
  // This keeps the test from passing without having checked anything, for example if no descriptor
  // marked its records as heap records any more.
  EXPECT_GE(walked, 5u);  // 2DNR auto, DPCC manual, LSC both, GC both
}

// What the safety callback was handed, copied before it returned.
struct SafetyEvents {
  // The callback does not run in the test's own thread, so both sides take this lock before they
  // touch the list.
  std::mutex m;
  std::vector<std::pair<uint32_t, CamDeviceFuSaMisVal_t>> seen;
  // The function is static so that it can be registered as a plain function pointer; the object
  // reaches it through the user pointer given at registration.
  static void cb(const CamDeviceEventId_t id, CamDeviceFuSaMisVal_t *v, void *user) {
    auto *e = static_cast<SafetyEvents *>(user);
    std::lock_guard g(e->m);
    e->seen.emplace_back(static_cast<uint32_t>(id), *v);
  }
  size_t count() {
    std::lock_guard g(m);
    return seen.size();
  }
};
// It does nothing: the notification is registered only to occupy the safety slot.
void notifyCb(uint32_t, void *, void *) {}

// A safety fault injected in the ISP model while the main path streams reaches the callback
// registered through the module call, with the event identifier and the monitor's status.
// The registration shares the driver's one safety slot with the ISP notification.
TEST_F(Meas, SafetyEventReachesTheRegisteredCallback) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  // The driver keeps the address of this object while the callback is registered, so the callback
  // must be deregistered before the test returns.
  SafetyEvents events;
  const auto notify = [&] {
    return CamEngineIspNotifyRegisterEventCb(c->hCamEngine, CAMDEV_ISP_EVENT_FUSA, notifyCb, nullptr);
  };
  // The rows are a sequence, not separate cases: each result depends on who holds the slot after
  // the row before. The deregistration frees the slot for either kind of owner, and the last row
  // leaves the module's callback in place for the streaming part.
  const struct {
    const char *name;
    std::function<RESULT()> call;
    RESULT result;
  } slot[] = {
      {"module registration", [&] { return KvoCamDeviceFusaRegisterEventCb(c, SafetyEvents::cb, &events); }, RET_SUCCESS},
      {"module registration again", [&] { return KvoCamDeviceFusaRegisterEventCb(c, SafetyEvents::cb, &events); },
       RET_BUSY},
      {"ISP notification on the taken slot", notify, RET_BUSY},
      {"deregistration", [&] { return KvoCamDeviceFusaDeRegisterEventCb(c); }, RET_SUCCESS},
      {"ISP notification on the free slot", notify, RET_SUCCESS},
      {"module registration on the notification's slot",
       [&] { return KvoCamDeviceFusaRegisterEventCb(c, SafetyEvents::cb, &events); }, RET_BUSY},
      {"deregistration of the notification", [&] { return KvoCamDeviceFusaDeRegisterEventCb(c); }, RET_SUCCESS},
      {"module registration, null handle",
       [&] { return KvoCamDeviceFusaRegisterEventCb(nullptr, SafetyEvents::cb, &events); }, RET_WRONG_HANDLE},
      {"module registration", [&] { return KvoCamDeviceFusaRegisterEventCb(c, SafetyEvents::cb, &events); }, RET_SUCCESS},
  };
  for (const auto &r : slot) EXPECT_EQ(run(r.call), r.result) << r.name;

  // The main path streaming on caller buffers, the ECC monitors on.
  constexpr uint32_t kBuffers = 6, kBufSize = 0x2000;
  uint32_t addr[kBuffers], ipl[kBuffers];
  const uint32_t base = soc_memory_region(SOC_MEM_SHM)->pa + 0x10000;
  // The buffers lie next to each other, one size apart: buffer 1 starts 0x2000 after buffer 0, and
  // the six take 0xC000 bytes from base. The second address list uses the same steps from its own
  // start.
  for (uint32_t i = 0; i < kBuffers; i++) addr[i] = base + i * kBufSize, ipl[i] = 0x60000000 + i * kBufSize;
  const CamDeviceBufChainConfig_t chain = {7, kBuffers, 0, 0, 0, 0};
  CamDeviceBufPoolConfig_t pool = {1, kBuffers, kBufSize, addr, 1, ipl};
  // The set-up goes from the chain to the pool to the buffer management, and the end of the test
  // takes them down the other way round.
  ASSERT_EQ(run([&] { return KvoCamDeviceInitBufChain(c, 0, &chain); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return KvoCamDeviceCreateBufPool(c, 0, &pool); }), RET_SUCCESS);
  ASSERT_EQ(run([&] { return KvoCamDeviceSetupBufMgmt(c, 0); }), RET_SUCCESS);
  // The monitor is switched on before the stream starts, so that the fault injected below is
  // reported.
  ASSERT_EQ(run([&] { return KvoCamDeviceFusaEccEnable(c); }), RET_SUCCESS);
  // Bit 0 stands for path 0, the one whose buffers were just set up; the same variable is passed
  // again with 0 to stop the stream.
  uint8_t mask = 0x01;
  ASSERT_EQ(run([&] { return KvoCamDeviceSetPathStreaming(c, &mask); }), RET_SUCCESS);
  // Registration is refused while the driver runs.
  EXPECT_EQ(run([&] { return KvoCamDeviceFusaRegisterEventCb(c, SafetyEvents::cb, &events); }), RET_WRONG_STATE);
  constexpr uint32_t kEcc1Status = 0x5b5c, kBits = 0x5;
  // The fault is planned for the frame after the current count, which is the one the next line
  // produces. Planned after that line, it would name a frame that has not run.
  ASSERT_EQ(soc_isp_fault_safety(drvtest::kIsp, kEcc1Status, soc_isp_frame_count(drvtest::kIsp) + 1, kBits), 0);
  ASSERT_EQ(soc_isp_frame(drvtest::kIsp, 1), 0);
  // The callback comes from another thread some time after the frame, so the test waits for it
  // instead of looking at the list at once.
  EXPECT_TRUE(camdevtest::eventually([&] { return events.count() >= 1; }));
  {
    std::lock_guard g(events.m);
    // The wait above only reports a timeout and goes on, so this check stops the test before it
    // reads the first entry of an empty list.
    ASSERT_FALSE(events.seen.empty());
    EXPECT_EQ(events.seen[0].first, static_cast<uint32_t>(CAMDEV_ISP_EVENT_FUSA));
    // The status bits must arrive as they were injected, 0x5 for bits 0 and 2, while the other
    // monitor checked below stays at 0.
    EXPECT_EQ(events.seen[0].second.fusaEcc1MisVal, kBits);
    EXPECT_EQ(events.seen[0].second.fusaDupMisVal, 0u);
  }
  mask = 0;
  // The stream is stopped before the callback and the buffers are taken away, so nothing still
  // uses them at that point.
  ASSERT_EQ(run([&] { return KvoCamDeviceSetPathStreaming(c, &mask); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return KvoCamDeviceFusaDeRegisterEventCb(c); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return KvoCamDeviceReleaseBufMgmt(c, 0); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return KvoCamDeviceDestroyBufPool(c, 0); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return KvoCamDeviceDeInitBufChain(c, 0); }), RET_SUCCESS);
}

}  // namespace

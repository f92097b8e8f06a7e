// Auto exposure, auto white balance, the module auto-control switch and the placeholder blocks
// on the real engine over the ISP model: the common rules as one table over every call, round
// trips of random records through the engine's AE and AWB controllers and the edge cases of
// each block.
#include <string.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cam_device_fixture.h"
#include "cam_device_module_api.h"
#include "cam_device_word.h"
#include "module_random.h"
#include "cam_engine_module_api.h"

namespace {

using camdevtest::anyOf;
using camdevtest::fill;
using camdevtest::pick;
using camdevtest::sameBytes;

using camdevtest::Device;
using camdevtest::inTask;


// Within the ranges the AE controller takes.
void randomAe(std::mt19937 &g, CamDeviceAeConfig_t &c) {
  // The draws come from one generator in a fixed order, so adding or moving a draw changes every
  // later value of the record and of the tests that go on using the generator.
  c.setPoint = pick(g, 1.0f, 254.0f), c.tolerance = pick(g, 1.0f, 99.0f);
  c.dampOver = pick(g, 0.01f, 0.99f), c.dampUnder = pick(g, 0.01f, 0.99f);
  c.dampUnderRatio = pick(g, 0.01f, 0.99f), c.dampUnderGain = pick(g, 0.1f, 15.9f);
  // The over ratio is drawn above 1 and the under ratio below 1, so the two damping directions get
  // different ranges even though their fields look alike.
  c.dampOverRatio = pick(g, 1.01f, 3.99f), c.dampOverGain = pick(g, 0.1f, 127.0f);
  c.motionFilter = pick(g, 0.01f, 0.99f), c.motionThreshold = pick(g, 0.01f, 0.99f);
  c.targetFilter = pick(g, 0.01f, 0.99f);
  fill(g, c.lowlightLinearRepress, 0.0f, 1.0f), fill(g, c.lowlightLinearGain, 0.0f, 255.0f);
  fill(g, c.lowlightHdrRepress, 0.0f, 1.0f), fill(g, c.lowlightHdrGain, 0.0f, 255.0f);
  c.lowlightLinearLevel = pick(g, 0u, 8u), c.lowlightHdrLevel = pick(g, 0u, 8u);
  // The two ranges do not overlap, so the minimum stays below the maximum without a second draw:
  // at worst 100 against 101.
  c.wdrContrastMin = pick(g, 1.0f, 100.0f), c.wdrContrastMax = pick(g, 101.0f, 254.0f);
  fill(g, c.expv2WindowWeight, 0.0f, 4.0f);
  c.frameCalEnable = anyOf<bool_t>(g, 2), c.expDecomposeCustom = anyOf<bool_t>(g, 2);
  // A count of 3 keeps the drawn mode below 3, the value that AeRefusals expects to be refused;
  // the strategy mode further down follows the same rule.
  c.performanceOptiMode = anyOf<CamDeviceAePerformanceOptiMode_t>(g, 3);
  // The light type is fixed, not drawn, because AeRefusals expects type 1 to be refused and a
  // random one would make SetConfig fail.
  c.exLightEnable = anyOf<bool_t>(g, 2), c.exLightType = CAMDEV_AE_IR_LIGHT;
  // Again two separate ranges keep the order: the minimum ends at 1.0 and the maximum starts at
  // 1.5.
  c.minExpForExlight = pick(g, 0.001f, 1.0f), c.maxExpForExlight = pick(g, 1.5f, 10.0f);
  c.aeStrategyMode = anyOf<CamDeviceAeStrategyMode_t>(g, 3);
  c.highLightLumathr = pick(g, 0.0f, 255.0f), c.histRatioSlope = pick(g, 1.0f, 255.0f);
  c.maxHistOffset = pick(g, 0.0f, 1.0f), c.lowLightLumathr = pick(g, 0.0f, 255.0f);
  c.lumindexCalib = pick(g, 0.0f, 1000.0f);
}

// Fixture for the tests of both auto blocks. A test that needs the controllers takes its device
// from registered(), which notes it for TearDown; a test of the unregistered answers takes
// connectedTpg() directly and leaves nothing to give back.
class AutoModules : public Device {
 protected:
  void TearDown() override {
    // The controllers are the registrations', not the device's: give them back.
    for (CamDeviceCtx_t *c : registered_)
      inTask([&] {
        (void)KvoCamDeviceUnRegisterAeLib(c);
        // Neither result is checked here. A device whose registration failed half way has no
        // library to give back, and the unregister call then answers RET_NULL_POINTER, as the
        // table in calls() expects.
        return KvoCamDeviceUnRegisterAwbLib(c);
      });
    // The base class comes last because the loop above still uses the device contexts.
    Device::TearDown();
  }
  // A connected device with both built-in libraries registered through the device calls.
  CamDeviceCtx_t *registered() {
    // A failed connect gives a null pointer, which the callers turn into a test failure with
    // ASSERT_TRUE before they use the device.
    CamDeviceCtx_t *c = connectedTpg();
    if (!c) return nullptr;
    // The context is noted before the registrations, so TearDown also covers a device on which the
    // AE library was registered and the AWB library was not.
    registered_.push_back(c);
    // These are EXPECT checks because a gtest ASSERT returns without a value and cannot stand in a
    // function that returns a pointer. A failed registration is therefore reported, but the device
    // is still handed out.
    EXPECT_EQ(inTask([&] { return KvoCamDeviceRegisterAeLib(c, &Kvo3aAeLib); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return KvoCamDeviceRegisterAwbLib(c, &Kvo3aAwbLib); }), RET_SUCCESS);
    return c;
  }
  // The contexts whose libraries TearDown unregisters, in the order they were made.
  std::vector<CamDeviceCtx_t *> registered_;
};

// One call as the common rules see it: the record it takes (or none), the result for a null
// record and the result on a connected device whose library is not registered.
struct Call {
  const char *name;
  // The record is passed as an untyped pointer so that calls with different record types fit in
  // one table; rec() puts the type back.
  std::function<RESULT(CamDeviceHandle_t, void *)> call;
  // When false, the null-record check is skipped and the pointer handed to the call is ignored.
  bool takesRecord;
  // nullRecord has a meaning only when takesRecord is true. unregistered is expected both on a
  // device that was not connected and on a connected one.
  RESULT nullRecord, unregistered;
};
template <class T>
Call rec(const char *name, RESULT (*f)(CamDeviceHandle_t, T *), RESULT nullRecord, RESULT unregistered) {
  // T is deduced from the function's own signature, so a row cannot name a wrong type. The buffer
  // behind the pointer must be large enough for T, which CommonRules ensures with one big buffer
  // for all rows.
  return {name, [f](CamDeviceHandle_t h, void *p) { return f(h, static_cast<T *>(p)); }, true, nullRecord,
          unregistered};
}
Call bare(const char *name, RESULT (*f)(CamDeviceHandle_t), RESULT unregistered) {
  // RET_SUCCESS only fills the nullRecord place here; with takesRecord false nothing compares
  // against it.
  return {name, [f](CamDeviceHandle_t h, void *) { return f(h); }, false, RET_SUCCESS, unregistered};
}
// The wrapper has the plain handle-and-pointer signature that rec() needs to deduce its record
// type, here float.
RESULT colorTempWeight(CamDeviceHandle_t h, float *p) { return KvoCamDeviceAwbGetColorTempWeight(h, p); }

const std::vector<Call> &calls() {
  // The short names carry the numeric codes that the comments of these tests use: 8 for a wrong
  // handle, 9 for a null pointer, 0 for success.
  constexpr RESULT k8 = RET_WRONG_HANDLE, k9 = RET_NULL_POINTER, k0 = RET_SUCCESS;
  // The table is built on the first call and shared after that. Two kinds of row stand out: the
  // region-of-interest calls answer a null record with 8 instead of 9, and the version and
  // auto-control calls succeed without a library because they do not depend on one.
  static const std::vector<Call> v = {
      rec("AeSetConfig", KvoCamDeviceAeSetConfig, k9, k9),
      rec("AeGetConfig", KvoCamDeviceAeGetConfig, k9, k9),
      rec("AeSetMode", KvoCamDeviceAeSetMode, k9, k9),
      rec("AeGetMode", KvoCamDeviceAeGetMode, k9, k9),
      rec("AeSetRoi", KvoCamDeviceAeSetRoi, k8, k9),
      rec("AeGetRoi", KvoCamDeviceAeGetRoi, k8, k9),
      rec("AeSetExpTable", KvoCamDeviceAeSetExpTable, k9, k9),
      rec("AeGetExpTable", KvoCamDeviceAeGetExpTable, k9, k9),
      rec("AeGetResult", KvoCamDeviceAeGetResult, k9, k9),
      rec("AeGetStatus", KvoCamDeviceAeGetStatus, k9, k9),
      rec("AeGetVersion", KvoCamDeviceAeGetVersion, k9, k0),
      bare("AeEnable", KvoCamDeviceAeEnable, k9),
      bare("AeDisable", KvoCamDeviceAeDisable, k9),
      bare("AeReset", KvoCamDeviceAeReset, k9),
      bare("UnRegisterAeLib", KvoCamDeviceUnRegisterAeLib, k9),
      rec("AwbSetConfig", KvoCamDeviceAwbSetConfig, k9, k9),
      rec("AwbGetConfig", KvoCamDeviceAwbGetConfig, k9, k9),
      rec("AwbSetMode", KvoCamDeviceAwbSetMode, k9, k9),
      rec("AwbGetMode", KvoCamDeviceAwbGetMode, k9, k9),
      rec("AwbSetRoi", KvoCamDeviceAwbSetRoi, k8, k9),
      rec("AwbGetRoi", KvoCamDeviceAwbGetRoi, k8, k9),
      rec("AwbGetColorTempWeight", colorTempWeight, k9, k9),
      rec("AwbGetCalibData", KvoCamDeviceAwbGetCalibData, k9, k9),
      rec("AwbGetResult", KvoCamDeviceAwbGetResult, k9, k9),
      rec("AwbGetStatus", KvoCamDeviceAwbGetStatus, k9, k9),
      rec("AwbGetVersion", KvoCamDeviceAwbGetVersion, k9, k0),
      bare("AwbEnable", KvoCamDeviceAwbEnable, k9),
      bare("AwbDisable", KvoCamDeviceAwbDisable, k9),
      bare("AwbReset", KvoCamDeviceAwbReset, k9),
      bare("UnRegisterAwbLib", KvoCamDeviceUnRegisterAwbLib, k9),
      rec("ModuleAutoCtrlSetConfig", KvoCamDeviceModuleAutoCtrlSetConfig, k9, k0),
      rec("ModuleAutoCtrlGetConfig", KvoCamDeviceModuleAutoCtrlGetConfig, k9, k0),
  };
  return v;
}

// Null handle 8 (tested first), the null record's result, and the engine's 9 for every AE and
// AWB call while no library is registered, before connect and after; the versions.
TEST_F(AutoModules, CommonRules) {
  // One device stays unconnected and the other is connected without libraries, so each row runs in
  // both states. Taking the second from registered() would make the expected 9 of the AE and AWB
  // rows wrong.
  CamDeviceCtx_t *idle = make();
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(idle && c);
  // One buffer serves every row. Its size is the sum of the two configuration records, so it holds
  // either of them whichever is larger.
  std::vector<uint8_t> zero(sizeof(CamDeviceAeConfig_t) + sizeof(CamDeviceAwbConfig_t), 0);
  for (const Call &k : calls()) {
    SCOPED_TRACE(k.name);
    inTask([&] {
      // With both arguments null, the answer 8 shows that the handle is tested before the record
      // for those calls whose null-record answer is 9.
      EXPECT_EQ(k.call(nullptr, nullptr), RET_WRONG_HANDLE);
      EXPECT_EQ(k.call(nullptr, zero.data()), RET_WRONG_HANDLE);
      if (k.takesRecord) {
        EXPECT_EQ(k.call(c, nullptr), k.nullRecord);
      }
      for (CamDeviceCtx_t *d : {idle, c}) {
        // A get may have written into the buffer on the device before, so it is cleared again and
        // each call starts from a zero record.
        std::fill(zero.begin(), zero.end(), 0);
        EXPECT_EQ(k.call(d, zero.data()), k.unregistered) << (d == idle ? "idle" : "connected");
      }
      return RET_SUCCESS;
    });
  }
  inTask([&] {
    EXPECT_EQ(KvoCamDeviceRegisterAeLib(nullptr, &Kvo3aAeLib), RET_WRONG_HANDLE);
    // A null library is answered like a null handle, with 8 and not with the 9 that most calls
    // give for a null record.
    EXPECT_EQ(KvoCamDeviceRegisterAeLib(c, nullptr), RET_WRONG_HANDLE);
    EXPECT_EQ(KvoCamDeviceRegisterAwbLib(nullptr, &Kvo3aAwbLib), RET_WRONG_HANDLE);
    EXPECT_EQ(KvoCamDeviceRegisterAwbLib(c, nullptr), RET_WRONG_HANDLE);
    uint32_t v = 0;
    EXPECT_EQ(KvoCamDeviceAeGetVersion(c, &v), RET_SUCCESS);
    EXPECT_EQ(v, 0x40000u);
    // Both blocks report the same number, so without this reset the value left by the AE call
    // would let an AWB call that writes nothing pass.
    v = 0;
    EXPECT_EQ(KvoCamDeviceAwbGetVersion(c, &v), RET_SUCCESS);
    EXPECT_EQ(v, 0x40000u);
    return RET_SUCCESS;
  });
}

// SetConfig then GetConfig of random AE records gives each back byte for byte through the
// engine and its controller; regions of interest and modes of both blocks likewise. (The AWB
// records, which need the calibration store, go round in the closed-loop test.)
TEST_F(AutoModules, RoundTrips) {
  CamDeviceCtx_t *c = registered();
  ASSERT_TRUE(c);
  // The fixed seed repeats the same sequence on each run, so the record number in the trace is
  // enough to find a failing case again.
  std::mt19937 g(119);
  auto want = std::make_unique<CamDeviceAeConfig_t>(), got = std::make_unique<CamDeviceAeConfig_t>();
  for (int i = 0; i < 20; i++) {
    SCOPED_TRACE("record " + std::to_string(i));
    *want = {}, *got = {};
    // Both records were just cleared, so a field that randomAe does not draw is zero on both sides
    // of the byte comparison.
    randomAe(g, *want);
    ASSERT_EQ(inTask([&] { return KvoCamDeviceAeSetConfig(c, want.get()); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return KvoCamDeviceAeGetConfig(c, got.get()); }), RET_SUCCESS);
    EXPECT_TRUE(sameBytes(*want, *got));
    // Regions of interest, the AE mode and the AWB mode.
    CamDeviceRoi_t roi = {}, roiGot = {};
    // The count covers zero windows up to the full 25; RegionsOfInterest covers 26, which is
    // refused.
    roi.roiNum = pick<uint8_t>(g, 0, 25), roi.roiWeight = pick(g, 0.0f, 1.0f);
    // The largest start plus the largest size is 31 + 32 = 63, which stays inside 64. The weights
    // are bounded too: 25 windows of at most 0.04 add up to 1.0 at most.
    for (int k = 0; k < roi.roiNum; k++)
      // Inside the 64 x 64 measuring window.
      roi.roiWindow[k] = {{pick<uint16_t>(g, 0, 31), pick<uint16_t>(g, 0, 31), pick<uint16_t>(g, 1, 32),
                           pick<uint16_t>(g, 1, 32)},
                          pick(g, 0.0f, 0.04f)};
    // The AE and AWB calls have the same signatures, so the same body runs for both pairs with the
    // same regions.
    for (const auto &calls : {std::pair{&KvoCamDeviceAeSetRoi, &KvoCamDeviceAeGetRoi},
                              std::pair{&KvoCamDeviceAwbSetRoi, &KvoCamDeviceAwbGetRoi}}) {
      const auto set = calls.first;
      const auto get = calls.second;
      // A get writes only the counted windows, as RegionsOfInterest shows. Starting from zero
      // makes the uncounted windows equal to those of roi, so that the whole records can be
      // compared.
      roiGot = {};
      ASSERT_EQ(inTask([&] { return set(c, &roi); }), RET_SUCCESS);
      ASSERT_EQ(inTask([&] { return get(c, &roiGot); }), RET_SUCCESS);
      EXPECT_TRUE(sameBytes(roi, roiGot));
    }
    CamDeviceAeMode_t mode = {anyOf<CamDeviceAeSemMode_t>(g, 3),
                              {anyOf<CamDeviceAeFlickerPeriod_t>(g, 4), pick(g, 1.0f, 20000.0f)}}, modeGot = {};
    // The period reaches the engine only for the user-defined setting, and a get leaves the
    // caller's value otherwise. modeGot starts with 0, so the wanted value must be 0 too or the
    // byte comparison would fail for the other settings.
    if (mode.antiFlickerMode.flickerPeriod != CAMDEV_AE_FLICKER_PERIOD_USER_DEFINED)
      mode.antiFlickerMode.userDefinedPeriodus = 0.0f;
    ASSERT_EQ(inTask([&] { return KvoCamDeviceAeSetMode(c, &mode); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return KvoCamDeviceAeGetMode(c, &modeGot); }), RET_SUCCESS);
    EXPECT_TRUE(sameBytes(mode, modeGot));
    const CamDeviceAwbMode_t awbMode = anyOf<CamDeviceAwbMode_t>(g, 2);
    CamDeviceAwbMode_t awbModeGot = CAMDEV_AWB_MODE;
    ASSERT_EQ(inTask([&] { return KvoCamDeviceAwbSetMode(c, &awbMode); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return KvoCamDeviceAwbGetMode(c, &awbModeGot); }), RET_SUCCESS);
    EXPECT_EQ(awbModeGot, awbMode);
  }
}

// The refusals of AE: checked on the device side before the engine is called, so the engine's
// configuration stays; the first bad value in the record's order decides.
TEST_F(AutoModules, AeRefusals) {
  CamDeviceCtx_t *c = registered();
  ASSERT_TRUE(c);
  std::mt19937 g(4);
  auto before = std::make_unique<CamDeviceAeConfig_t>(), after = std::make_unique<CamDeviceAeConfig_t>();
  auto bad = std::make_unique<CamDeviceAeConfig_t>();
  randomAe(g, *before);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceAeSetConfig(c, before.get()); }), RET_SUCCESS);
  // The first three rows spoil one value each and the last spoils all of them, while the other
  // fields stay acceptable, so the refusal can only come from the named value.
  struct Row {
    const char *what;
    uint32_t perf, light, strategy;
  } rows[] = {{"performance mode 3", 3, 0, 0}, {"external light 1", 0, 1, 0}, {"strategy 3", 0, 0, 3},
              {"all three", 3, 1, 3}};
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    // A new random record differs from the one in force in many fields, so even a partly applied
    // set would show in the comparison with before.
    randomAe(g, *bad);
    bad->performanceOptiMode = static_cast<CamDeviceAePerformanceOptiMode_t>(r.perf);
    bad->exLightType = static_cast<CamDeviceAeExLightType_t>(r.light);
    bad->aeStrategyMode = static_cast<CamDeviceAeStrategyMode_t>(r.strategy);
    EXPECT_EQ(inTask([&] { return KvoCamDeviceAeSetConfig(c, bad.get()); }), RET_NOT_SUPPORT);
    *after = {};
    ASSERT_EQ(inTask([&] { return KvoCamDeviceAeGetConfig(c, after.get()); }), RET_SUCCESS);
    EXPECT_TRUE(sameBytes(*before, *after));
  }
  // Modes: a scene evaluation above 2 or a flicker period above 3 is 2 and changes nothing.
  const CamDeviceAeMode_t good = {CAMDEV_AE_SCENE_EVALUATION_ADAPTIVE, {CAMDEV_AE_FLICKER_PERIOD_50Hz, 0.0f}};
  // This accepted mode is what must still be there after each refused one.
  ASSERT_EQ(inTask([&] { return KvoCamDeviceAeSetMode(c, &good); }), RET_SUCCESS);
  // Each mode has one value at its MAX and the other in range, so both checks are exercised on
  // their own.
  for (CamDeviceAeMode_t m : {CamDeviceAeMode_t{CAMDEV_AE_SCENE_EVALUATION_MAX, {CAMDEV_AE_FLICKER_PERIOD_OFF, 0}},
                              CamDeviceAeMode_t{CAMDEV_AE_SCENE_EVALUATION_FIX, {CAMDEV_AE_FLICKER_PERIOD_MAX, 0}}}) {
    CamDeviceAeMode_t got = {};
    EXPECT_EQ(inTask([&] { return KvoCamDeviceAeSetMode(c, &m); }), RET_NOT_SUPPORT);
    ASSERT_EQ(inTask([&] { return KvoCamDeviceAeGetMode(c, &got); }), RET_SUCCESS);
    EXPECT_TRUE(sameBytes(got, good));
  }
  // The 60 Hz period reaches the engine without the user's value; a get leaves the caller's.
  const CamDeviceAeMode_t hz60 = {CAMDEV_AE_SCENE_EVALUATION_FIX, {CAMDEV_AE_FLICKER_PERIOD_60Hz, 123.0f}};
  CamEngineAeMode_t engine = {};
  // The output starts with values that differ from the expected ones. The 77 marks the caller's
  // period and must survive, while the other two fields must be overwritten.
  CamDeviceAeMode_t got = {CAMDEV_AE_SCENE_EVALUATION_ADAPTIVE, {CAMDEV_AE_FLICKER_PERIOD_OFF, 77.0f}};
  ASSERT_EQ(inTask([&] { return KvoCamDeviceAeSetMode(c, &hz60); }), RET_SUCCESS);
  // The engine is asked directly because the device's get hides what was stored for the period:
  // the 123 set above must have become 0 on the way down.
  ASSERT_EQ(inTask([&] { return CamEngineAeGetMode(c->hCamEngine, &engine); }), RET_SUCCESS);
  EXPECT_EQ(engine.antiFlickerMode.flickerPeriod, CAMDEV_AE_FLICKER_PERIOD_60Hz);
  EXPECT_EQ(engine.antiFlickerMode.userDefinedPeriodus, 0.0f);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceAeGetMode(c, &got); }), RET_SUCCESS);
  EXPECT_EQ(got.semMode, CAMDEV_AE_SCENE_EVALUATION_FIX);
  EXPECT_EQ(got.antiFlickerMode.flickerPeriod, CAMDEV_AE_FLICKER_PERIOD_60Hz);
  // Neither the 123 that was set nor the engine's 0 may appear here; a get writes the period only
  // for the user-defined setting.
  EXPECT_EQ(got.antiFlickerMode.userDefinedPeriodus, 77.0f);
}

// A word of the caller's record that names no value of its enumeration, set into the record
// as the bytes Linux may send: refused from its number, the engine's configuration kept.
void putWord(void *field, uint32_t w) { memcpy(field, &w, sizeof w); }

// The accepted AE record and mode are set once, then every case tries its words against them, and
// both are read back at the end. One word that got through would show there even if its own result
// looked right.
TEST_F(AutoModules, OutsideWordsAreCheckedAsTheirNumbers) {
  CamDeviceCtx_t *c = registered();
  ASSERT_TRUE(c);
  std::mt19937 g(57);
  auto ae = std::make_unique<CamDeviceAeConfig_t>(), aeGot = std::make_unique<CamDeviceAeConfig_t>();
  randomAe(g, *ae);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceAeSetConfig(c, ae.get()); }), RET_SUCCESS);
  const CamDeviceAeMode_t mode = {CAMDEV_AE_SCENE_EVALUATION_ADAPTIVE, {CAMDEV_AE_FLICKER_PERIOD_50Hz, 0.0f}};
  ASSERT_EQ(inTask([&] { return KvoCamDeviceAeSetMode(c, &mode); }), RET_SUCCESS);

  // A set of a good record with one word replaced.
  const auto aeWith = [&](auto field) {
    // field is captured by value because the parameter of aeWith is gone when the returned
    // function runs; the device and the good record outlive it and are taken by reference.
    return [&, field](uint32_t w) {
      auto bad = std::make_unique<CamDeviceAeConfig_t>(*ae);
      // The bytes are copied in rather than cast to the enumeration, since in C++ a cast of a
      // number outside the range of an enumeration without a fixed type has no defined result.
      putWord(&(bad.get()->*field), w);
      return KvoCamDeviceAeSetConfig(c, bad.get());
    };
  };
  // This one takes a function that finds the word, because the flicker period lies in a nested
  // record that a single member pointer cannot reach.
  const auto modeWith = [&](auto word) {
    return [&, word](uint32_t w) {
      CamDeviceAeMode_t bad = mode;
      putWord(word(bad), w);
      return KvoCamDeviceAeSetMode(c, &bad);
    };
  };
  const struct {
    const char *what;
    std::function<RESULT(uint32_t)> set;
    // The expected code differs by call: the AE checks answer RET_NOT_SUPPORT, the auto-control
    // switch RET_WRONG_CONFIG.
    RESULT want;
  } cases[] = {
      {"ae performance mode", aeWith(&CamDeviceAeConfig_t::performanceOptiMode), RET_NOT_SUPPORT},
      {"ae external light type", aeWith(&CamDeviceAeConfig_t::exLightType), RET_NOT_SUPPORT},
      {"ae strategy", aeWith(&CamDeviceAeConfig_t::aeStrategyMode), RET_NOT_SUPPORT},
      {"ae scene evaluation", modeWith([](CamDeviceAeMode_t &m) { return &m.semMode; }), RET_NOT_SUPPORT},
      {"ae flicker period", modeWith([](CamDeviceAeMode_t &m) { return &m.antiFlickerMode.flickerPeriod; }),
       RET_NOT_SUPPORT},
      {"auto-control work mode",
       [&](uint32_t w) {
         CamDeviceModuleAutoCtrlConfig_t bad = {};
         putWord(&bad.workMode, w);
         return KvoCamDeviceModuleAutoCtrlSetConfig(c, &bad);
       },
       RET_WRONG_CONFIG},
  };
  // The words aim at comparisons made in the wrong type. 0x80000000 and 0xffffffff are negative as
  // signed 32-bit numbers and would slip under an upper limit, 0x7fffffff is the largest signed
  // value, and 0x10001 becomes 1 when cut to 16 bits.
  for (const auto &k : cases)
    for (uint32_t w : {0x80000000u, 0x7fffffffu, 0xffffffffu, 0x10001u}) {
      SCOPED_TRACE(std::string(k.what) + " " + std::to_string(w));
      EXPECT_EQ(inTask([&] { return k.set(w); }), k.want);
    }
  *aeGot = {};
  ASSERT_EQ(inTask([&] { return KvoCamDeviceAeGetConfig(c, aeGot.get()); }), RET_SUCCESS);
  EXPECT_TRUE(sameBytes(*ae, *aeGot));
  CamDeviceAeMode_t modeGot = {};
  ASSERT_EQ(inTask([&] { return KvoCamDeviceAeGetMode(c, &modeGot); }), RET_SUCCESS);
  EXPECT_TRUE(sameBytes(mode, modeGot));

}

// Regions of interest of AE and AWB: a null record 8, 26 windows 6 with nothing changed, and
// only the counted windows carried both ways.
TEST_F(AutoModules, RegionsOfInterest) {
  CamDeviceCtx_t *c = registered();
  ASSERT_TRUE(c);
  for (const auto &calls : {std::pair{&KvoCamDeviceAeSetRoi, &KvoCamDeviceAeGetRoi},
                            std::pair{&KvoCamDeviceAwbSetRoi, &KvoCamDeviceAwbGetRoi}}) {
    const auto set = calls.first;
    const auto get = calls.second;
    CamDeviceRoi_t roi = {}, got = {};
    roi.roiNum = 3, roi.roiWeight = 0.5f;
    // All 25 windows are filled although only 3 count. Windows 3 to 24 then hold values that would
    // be seen in the output if a set or get carried more than the count.
    for (int k = 0; k < 25; k++) roi.roiWindow[k] = {{uint16_t(k), uint16_t(k), 8, 8}, 0.25f};
    ASSERT_EQ(inTask([&] { return set(c, &roi); }), RET_SUCCESS);
    // The pattern makes unwritten bytes recognisable, and the copy taken next is what the rest of
    // the record is compared with.
    memset(&got, 0x5a, sizeof got);
    const CamDeviceRoi_t untouched = got;
    ASSERT_EQ(inTask([&] { return get(c, &got); }), RET_SUCCESS);
    EXPECT_EQ(got.roiNum, 3);
    EXPECT_EQ(got.roiWeight, 0.5f);
    EXPECT_EQ(memcmp(got.roiWindow, roi.roiWindow, 3 * sizeof roi.roiWindow[0]), 0);
    // The other 25 - 3 = 22 windows must still hold the fill pattern, so a get may not clear them
    // either.
    EXPECT_EQ(memcmp(got.roiWindow + 3, untouched.roiWindow + 3, 22 * sizeof roi.roiWindow[0]), 0);
    // One more than the 25 windows filled above. The count of 3 read back below shows that the
    // refused set did not store its own count.
    roi.roiNum = 26;
    EXPECT_EQ(inTask([&] { return set(c, &roi); }), RET_OUT_OF_RANGE);
    EXPECT_EQ(inTask([&] { return set(c, nullptr); }), RET_WRONG_HANDLE);
    EXPECT_EQ(inTask([&] { return get(c, nullptr); }), RET_WRONG_HANDLE);
    got = {};
    ASSERT_EQ(inTask([&] { return get(c, &got); }), RET_SUCCESS);
    EXPECT_EQ(got.roiNum, 3);
  }
}

// The work mode: lux index read back as 1, mode 2 refused with the engine's mode kept, and an
// engine word outside 0 and 1 refused with the output untouched.
TEST_F(AutoModules, ModuleAutoControlWorkMode) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  inTask([&] {
    CamDeviceModuleAutoCtrlConfig_t k = {CAMDEV_MODULE_AUTO_LUX_INDEX_MODE}, got = {CAMDEV_MODULE_AUTO_GAIN_MODE};
    EXPECT_EQ(KvoCamDeviceModuleAutoCtrlGetConfig(c, &got), RET_SUCCESS);
    EXPECT_EQ(got.workMode, CAMDEV_MODULE_AUTO_GAIN_MODE) << "the engine starts in gain mode";
    EXPECT_EQ(KvoCamDeviceModuleAutoCtrlSetConfig(c, &k), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceModuleAutoCtrlGetConfig(c, &got), RET_SUCCESS);
    EXPECT_EQ(got.workMode, CAMDEV_MODULE_AUTO_LUX_INDEX_MODE);
    // The start value 9 is neither mode, so a call that succeeds without writing is noticed.
    uint32_t engine = 9;
    EXPECT_EQ(CamEngineGetAutoWorkMode(c->hCamEngine, &engine), RET_SUCCESS);
    EXPECT_EQ(engine, 1u);
    k.workMode = CAMDEV_MODULE_AUTO_MODE_MAX;
    EXPECT_EQ(KvoCamDeviceModuleAutoCtrlSetConfig(c, &k), RET_WRONG_CONFIG);
    // The refused mode must not reach the engine, which still holds the 1 of the lux index mode
    // set before.
    EXPECT_EQ(CamEngineGetAutoWorkMode(c->hCamEngine, &engine), RET_SUCCESS);
    EXPECT_EQ(engine, 1u);
    k.workMode = CAMDEV_MODULE_AUTO_GAIN_MODE;
    EXPECT_EQ(KvoCamDeviceModuleAutoCtrlSetConfig(c, &k), RET_SUCCESS);
    EXPECT_EQ(CamEngineGetAutoWorkMode(c->hCamEngine, &engine), RET_SUCCESS);
    EXPECT_EQ(engine, 0u);
    // The device call refuses 2, but the engine takes it. Setting it directly is therefore how the
    // get is brought to a word that it cannot translate.
    EXPECT_EQ(CamEngineSetAutoWorkMode(c->hCamEngine, 2), RET_SUCCESS);
    const uint32_t untouched = 0x55;  // no mode: set and read as its word
    memcpy(&got.workMode, &untouched, sizeof untouched);
    EXPECT_EQ(KvoCamDeviceModuleAutoCtrlGetConfig(c, &got), RET_WRONG_CONFIG);
    // The value is compared as a number because 0x55 names no mode.
    EXPECT_EQ(camdev_word(got.workMode), 0x55u);
    return RET_SUCCESS;
  });
}

// Every placeholder answers 0 with or without a handle and writes nothing; the HDR set-up
// steps check their arguments only.
TEST_F(AutoModules, Placeholders) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  using Bare = RESULT (*)(CamDeviceHandle_t);
  const Bare bare[] = {KvoCamDevice3DnrEnable, KvoCamDevice3DnrDisable, KvoCamDevice3DnrReset, KvoCamDeviceCnrEnable,
                       KvoCamDeviceCnrDisable, KvoCamDeviceCnrReset,    KvoCamDeviceHdrEnable, KvoCamDeviceHdrDisable,
                       KvoCamDeviceHdrReset,   KvoCamDeviceAfEnable,    KvoCamDeviceAfDisable, KvoCamDeviceAfReset,
                       KvoCamDeviceAfmEnable,  KvoCamDeviceAfmDisable,  KvoCamDeviceAfmReset};
  // The lambdas pass the pointer on to calls whose parameter has another type; the two version
  // calls already have this signature and stand in the list as they are.
  const std::function<RESULT(CamDeviceHandle_t, uint32_t *)> out[] = {
      [](CamDeviceHandle_t h, uint32_t *p) { return KvoCamDeviceAfSetConfig(h, p); },
      [](CamDeviceHandle_t h, uint32_t *p) { return KvoCamDeviceAfGetConfig(h, p); },
      [](CamDeviceHandle_t h, uint32_t *p) { return KvoCamDeviceAfGetStatus(h, p); },
      KvoCamDeviceAfGetVersion,
      [](CamDeviceHandle_t h, uint32_t *p) { return KvoCamDeviceAfmGetStatus(h, p); },
      KvoCamDeviceAfmGetVersion};
  inTask([&] {
    for (Bare f : bare) {
      EXPECT_EQ(f(nullptr), RET_SUCCESS);
      EXPECT_EQ(f(c), RET_SUCCESS);
    }
    for (const auto &f : out) {
      uint32_t v = 0xabcd1234;
      // Even the version and status calls accept two null pointers here, unlike those of the real
      // blocks, which answer 8 or 9.
      EXPECT_EQ(f(nullptr, nullptr), RET_SUCCESS);
      EXPECT_EQ(f(c, &v), RET_SUCCESS);
      EXPECT_EQ(v, 0xabcd1234u) << "the caller's value stays";
    }
    uint8_t path[68] = {};
    EXPECT_EQ(CamDeviceHdrGetRdWrPathConfig(nullptr, path), RET_WRONG_HANDLE);
    // These two HDR steps refuse a bad argument with RET_INVALID_PARM, not with the 9 used for
    // null records elsewhere.
    EXPECT_EQ(CamDeviceHdrGetRdWrPathConfig(c, nullptr), RET_INVALID_PARM);
    EXPECT_EQ(CamDeviceHdrGetRdWrPathConfig(c, path), RET_SUCCESS);
    const struct {
      uint32_t bypass;
      // 3 is the last accepted value and 4 the first refused one. 0xffffffff would be -1 in a
      // signed comparison and must be refused as well.
      RESULT rc;
    } rows[] = {{0, RET_SUCCESS}, {3, RET_SUCCESS}, {4, RET_INVALID_PARM}, {0xffffffffu, RET_INVALID_PARM}};
    for (const auto &r : rows) EXPECT_EQ(CamDeviceHdrSetStitchBypassConfig(c, r.bypass), r.rc) << r.bypass;
    EXPECT_EQ(CamDeviceHdrSetStitchBypassConfig(nullptr, 0), RET_WRONG_HANDLE);
    return RET_SUCCESS;
  });
}

// Connect's bring-up reaches the placeholder blocks through their slots, by their bits.
TEST_F(AutoModules, BringUpHasThePlaceholderSlots) {
  // The table is indexed by block number, and connect calls through these entries, so an empty one
  // would be a call through a null pointer.
  const CamDeviceModuleOps_t *ops = CamDeviceGetModuleOps();
  for (IspBlockId_t b : {ISP_BLOCK_3DNR, ISP_BLOCK_CNR, ISP_BLOCK_HDR}) {
    EXPECT_NE(ops[b].reset, nullptr) << b;
    EXPECT_NE(ops[b].enable, nullptr) << b;
    EXPECT_NE(ops[b].disable, nullptr) << b;
  }
  // Only the bits of these three blocks are set, so the connect goes through their slots; a
  // failure there gives a null device.
  EXPECT_TRUE(connectedTpg(CAMDEV_MODULE_EN_3DNR | CAMDEV_MODULE_EN_CNR | CAMDEV_MODULE_EN_HDR));
}

}  // namespace

// The AWB controller on an in-memory sensor and ISP: registration and control, regions,
// configuration check and storage, the calibration store read, the frame's cycle, writes,
// routes, state and result, the metadata path, and configuration racing the frames.
#include <math.h>
#include <string.h>

#include <atomic>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "aaa_test_support.h"
#include "awb_ctrl.h"
#include "awb_sim.h"
#include "awb_store.h"

namespace {

using aaatest::AwbSimIsp;
using aaatest::AwbSimSensor;
using aaatest::awbSimIsp;

// A library whose runs the test answers; each run's input seen.
struct Stub {
  // When empty, a run still succeeds and leaves the output just as the controller handed it over.
  // The callback comes after the input has been recorded, so it can read gStub.runs as the number
  // of the current run.
  std::function<void(const AwbiInput_t *, AwbiOutput_t *)> run;
  // Returned by the create entry, which sets the handle in either case. A refused registration
  // therefore has to go by this code and not by a null handle.
  RESULT createAnswer = RET_SUCCESS;
  // Both count calls that reached the library, so a frame or a metadata call refused by the
  // controller earlier leaves them unchanged.
  int runs = 0, metaRuns = 0;
  std::vector<AwbiInput_t> seen;  // the frame values of each run (statistics not kept)
} gStub;

// Only the address matters: it gives the controller a non-null handle. All controllers on the stub
// share it, and the stub's entries ignore the handle they are given.
int gStubHandle;
const AwbiLib_t kStubLib = {
    [](void **h, uint8_t) {
      *h = &gStubHandle;
      return gStub.createAnswer;
    },
    [](void *, uint8_t) { return RESULT{RET_SUCCESS}; },
    [](void *, const AwbiInput_t *in, AwbiOutput_t *out) {
      ++gStub.runs;
      gStub.seen.emplace_back();
      AwbiInput_t &s = gStub.seen.back();
      // Copies the fields in front of expStatistics and nothing after it; the rest of the new
      // element stays zero from emplace_back. A test may therefore only look in gStub.seen at
      // fields that lie before expStatistics. The reference s is used up before the next
      // emplace_back, which could move the elements.
      memcpy(&s, in, offsetof(AwbiInput_t, expStatistics));
      if (gStub.run) gStub.run(in, out);
      return RESULT{RET_SUCCESS};
    },
    [](void *, const AwbiMetaDataInput_t *, AwbiMetaDataOutput_t *out) {
      ++gStub.metaRuns;
      // Fixed marks for the test to find again in the caller's output: they show that the
      // structure the library filled is the one the caller receives.
      out->ccMatrix[0] = 1.5f;
      out->illuWeight[2] = 1;
      return RESULT{RET_SUCCESS};
    },
};

// Makes each later run give the same gains, status and colour temperature until the next call. The
// captures are copies, so the arguments need not outlive this call. Status 1 keeps the controller
// running and 2 locks it, as the lock test shows. The gains are in the order R, Gr, Gb, B.
void answer(std::array<float, 4> g, uint32_t status = 1, uint16_t cct = 5000) {
  gStub.run = [=](const AwbiInput_t *, AwbiOutput_t *out) {
    memcpy(out->wbGain, g.data(), sizeof out->wbGain);
    out->awbStatus = status;
    out->awbCCT = cct;
    out->illuWeight[1] = 1;
  };
}

// Fixture for one controller over shared simulated hardware. The ISP, the stub and the
// controller's ISP operations are globals, so they are reset for each test; the sensor, the
// statistics and the handle are members and start fresh with the object. A test that loops over
// cases inside one body has to reset what it uses itself.
class AwbCtrl : public aaatest::HeapChecked {
 protected:
  // The base goes first here and last in TearDown, so installing and clearing the globals happens
  // between its two steps.
  void SetUp() override {
    HeapChecked::SetUp();
    awbSimIsp() = AwbSimIsp{};
    gStub = Stub{};
    AwbCtrlSetIspOps(aaatest::awbSimIspOps());
  }
  void TearDown() override {
    AwbCtrlSetIspOps(nullptr);
    // Drops the recorded inputs and the callback before the base's teardown. The callback may hold
    // references to locals of the test body, which are gone by now, so it must not be run again.
    gStub = Stub{};
    HeapChecked::TearDown();
  }
  // Registers with index 5, the number the tests then expect in console messages ("Index:5, ...")
  // and pass to AwbCtrlUnRegister. It uses EXPECT because gtest's ASSERT macros need a function
  // returning void, so after a failure the caller gets whatever handle the configuration holds,
  // possibly null. The library table is passed by pointer and has to outlive the controller.
  AwbCtrlContext_t *registerWith(const AwbiLib_t *lib = &kStubLib, uint32_t memoryInput = 0) {
    AwbCtrlConfig_t cfg{};
    cfg.index = 5;
    cfg.pAwbiLib = lib;
    cfg.hLumic = lumic;
    cfg.hSensor = &sensor;
    cfg.memoryInput = memoryInput;
    EXPECT_EQ(AwbCtrlRegister(&cfg), RET_SUCCESS);
    return cfg.hAwbCtrl;
  }
  // Leaves the controller running with its sensor attributes still unread: they are fetched by the
  // first frame, so a test can change the simulated sensor up to that point.
  AwbCtrlContext_t *started(const AwbiLib_t *lib = &kStubLib) {
    AwbCtrlContext_t *c = registerWith(lib);
    EXPECT_EQ(AwbCtrlStart(c), RET_SUCCESS);
    return c;
  }
  // Plays one frame interrupt. The simulated frame number moves on after the call and also when
  // the call is refused, so a write recorded during the first frame carries number 0 and one
  // during the third carries 2.
  RESULT frame(AwbCtrlContext_t *c) {
    const RESULT r = AwbCtrlGetStatisticExpV2(c, stats.words.data());
    ++awbSimIsp().frame;
    return r;
  }
  // Runs the body in a task context. The bodies capture test locals by reference, so those have to
  // live until the call is over. A failing ASSERT inside a body returns from that lambda only; the
  // lines of the test after asTask still run.
  void asTask(const std::function<void()> &body) { rtosRunAsTask([&] { body(); }); }

  // The controller is given this object's address. Tests that start over assign a new value to it
  // instead of replacing the object, so the address stays valid.
  AwbSimSensor sensor;
  aaatest::Stats stats;
  // A non-null value that points to no object. It can be passed on and compared but never
  // dereferenced; the simulated operations installed in SetUp answer the ISP calls.
  LumicDrvHandle_t lumic = reinterpret_cast<LumicDrvHandle_t>(0x1000);
};

// ---- registration and control ----

TEST_F(AwbCtrl, RegistrationRefusalsLeaveNothingAndReleaseFreesAll) {
  asTask([&] {
    EXPECT_EQ(AwbCtrlRegister(nullptr), RET_NULL_POINTER);
    // The same configuration serves two refusals in a row. The handle field is checked after each,
    // because a caller might otherwise go on with a handle from a registration that failed.
    AwbCtrlConfig_t cfg{};
    cfg.hLumic = lumic;
    EXPECT_EQ(AwbCtrlRegister(&cfg), RET_NULL_POINTER) << "no library table";
    EXPECT_EQ(cfg.hAwbCtrl, nullptr);
    gStub.createAnswer = RET_FAILURE;
    cfg.pAwbiLib = &kStubLib;
    EXPECT_EQ(AwbCtrlRegister(&cfg), RET_FAILURE) << "the library's create failed";
    EXPECT_EQ(cfg.hAwbCtrl, nullptr);
    gStub.createAnswer = RET_SUCCESS;
    AwbCtrlContext_t *c = registerWith();
    ASSERT_NE(c, nullptr);
    uint32_t state = 0;
    EXPECT_EQ(AwbCtrlGetStatus(c, &state), RET_SUCCESS);
    EXPECT_EQ(state, AWB_CTRL_STATE_INITIALIZED);
    EXPECT_EQ(c->hSensor, &sensor);
    // Set from registration until a frame has read the sensor's attributes successfully; the tests
    // below show both the single read and the flag staying set after a failed one.
    EXPECT_EQ(c->attributesPending, 1u);
    // Stop is accepted on a controller that was never started and still moves it from initialized
    // to stopped. Start is then accepted from the stopped state.
    EXPECT_EQ(AwbCtrlStop(c), RET_SUCCESS);
    EXPECT_EQ(AwbCtrlGetStatus(c, &state), RET_SUCCESS);
    EXPECT_EQ(state, AWB_CTRL_STATE_STOPPED);
    EXPECT_EQ(AwbCtrlStart(c), RET_SUCCESS);
    EXPECT_EQ(c->state, AWB_CTRL_STATE_RUNNING);
    // Start raises this flag, which the library then sees in its next run as the request to begin
    // its convergence again.
    EXPECT_EQ(c->input.settingsChanged, 1);
    EXPECT_EQ(AwbCtrlStart(nullptr), RET_NULL_POINTER);
    EXPECT_EQ(AwbCtrlGetStatus(c, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(AwbCtrlUnRegister(nullptr, 5), RET_NULL_POINTER);
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
    // Memory input: the sensor handle is not kept.
    AwbCtrlContext_t *m = registerWith(&kStubLib, 1);
    EXPECT_EQ(m->hSensor, nullptr);
    EXPECT_EQ(AwbCtrlUnRegister(m, 5), RET_SUCCESS);
    // The built-in library's instance lives and goes with the controller.
    AwbCtrlContext_t *b = registerWith(&Kvo3aAwbLib);
    EXPECT_EQ(AwbCtrlUnRegister(b, 5), RET_SUCCESS);
  });
}

// A refused mode must leave both the stored mode and the change flag alone, while an accepted one
// raises the flag. Only the metadata mode is set here, since it differs from the mode 0 the
// controller begins with.
TEST_F(AwbCtrl, ModeAndImageValues) {
  asTask([&] {
    AwbCtrlContext_t *c = registerWith();
    // Cleared by hand so that both outcomes show: it has to stay 0 after the refused mode and
    // become 1 after the accepted one.
    c->input.settingsChanged = 0;
    CamDeviceAwbMode_t two;
    const uint32_t bits = 2;  // no such mode: its bits, never loaded as one
    memcpy(&two, &bits, sizeof two);
    EXPECT_EQ(AwbCtrlSetMode(c, &two), RET_OUT_OF_RANGE);
    EXPECT_EQ(c->input.mode, 0u);
    EXPECT_EQ(c->input.settingsChanged, 0) << "a refused mode changes nothing";
    const CamDeviceAwbMode_t metadata = CAMDEV_AWB_METEDATA_MODE;
    EXPECT_EQ(AwbCtrlSetMode(c, &metadata), RET_SUCCESS);
    EXPECT_EQ(c->input.settingsChanged, 1);
    // Starts from a value other than the expected one, so a getter that wrote nothing would fail
    // the comparison.
    CamDeviceAwbMode_t mode = CAMDEV_AWB_MODE;
    EXPECT_EQ(AwbCtrlGetMode(c, &mode), RET_SUCCESS);
    EXPECT_EQ(mode, CAMDEV_AWB_METEDATA_MODE);
    const AwbCtrlImageMode_t image = {3.0f, 0.02f};
    EXPECT_EQ(AwbCtrlImageModeSetConfig(c, &image), RET_SUCCESS);
    EXPECT_EQ(c->imageGain, 3.0f);
    EXPECT_EQ(c->imageIntTime, 0.02f);
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

// Goes through the region limits one at a time. The accepted cases are read back, and the refused
// ones must leave the stored regions as the previous case left them, byte for byte.
TEST_F(AwbCtrl, RegionCheck) {
  // An offset other than zero tells checks against the measuring window apart from checks against
  // zero: x = 99 is a valid coordinate in itself, yet lies left of this window.
  awbSimIsp().window[0] = 100;  // measuring window 100, 0, 1920 x 1080
  struct Case {
    const char *name;
    uint8_t num;
    float roiWeight;
    CamDeviceRoiWindow_t w;
    RESULT expect;
    const char *message;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The window spans x from 100 up to, but not including, 2020. Origin and size are judged
  // separately: an origin of 2000 is below 2020 and a width of 1920 is not above 1920, so that
  // case passes although it reaches x = 3920, while an origin of 2020 is refused. A window of
  // weight 0 has no position check, so the one at 0, 0 passes and only the message about the
  // weight sum appears.
  const Case cases[] = {
      {"26 windows", 26, 0.5f, {{100, 0, 10, 10}, 1}, RET_OUT_OF_RANGE, "roi number overrange"},
      {"roiWeight 1.5", 1, 1.5f, {{100, 0, 10, 10}, 1}, RET_OUT_OF_RANGE, "roi weight exceed range"},
      {"roiWeight NaN", 1, nan, {{100, 0, 10, 10}, 1}, RET_OUT_OF_RANGE, "roi weight exceed range"},
      {"window weight 256", 1, 0.5f, {{100, 0, 10, 10}, 256}, RET_OUT_OF_RANGE, "roi window[0] weight out of range"},
      {"window weight NaN", 1, 0.5f, {{100, 0, 10, 10}, nan}, RET_OUT_OF_RANGE, "roi window[0] weight out of range"},
      {"unweighted outside", 1, 0.5f, {{0, 0, 0, 0}, 0}, RET_SUCCESS, "The weight sum is zero."},
      {"weighted, no width", 1, 0.5f, {{100, 0, 0, 10}, 0.5f}, RET_OUT_OF_RANGE, "roi[0] position exceed range"},
      {"left of the window", 1, 0.5f, {{99, 0, 10, 10}, 0.5f}, RET_OUT_OF_RANGE, "roi[0] position exceed range"},
      {"wider than the window", 1, 0.5f, {{100, 0, 1921, 10}, 0.5f}, RET_OUT_OF_RANGE, "position exceed range"},
      {"past the far edge", 1, 0.5f, {{2000, 1000, 1920, 1080}, 0.5f}, RET_SUCCESS, ""},
      {"origin at the far edge", 1, 0.5f, {{2020, 0, 10, 10}, 0.5f}, RET_OUT_OF_RANGE, "position exceed range"},
  };
  asTask([&] {
    AwbCtrlContext_t *c = registerWith();
    for (const Case &k : cases) {
      SCOPED_TRACE(k.name);
      CamDeviceRoi_t roi{};
      roi.roiNum = k.num;
      roi.roiWeight = k.roiWeight;
      // Fills the whole array and not just the counted windows, so the result depends on roiNum
      // alone and the case of 26 is refused for its count.
      for (auto &w : roi.roiWindow) w = k.w;
      const CamDeviceRoi_t before = c->input.roi;
      // Takes away what earlier calls printed, so the text read after the set comes from that set
      // alone.
      fwtest::consoleTake();
      EXPECT_EQ(AwbCtrlSetRoi(c, &roi), k.expect);
      EXPECT_TRUE(printed(fwtest::consoleTake(), k.message));
      if (k.expect != RET_SUCCESS) {
        EXPECT_EQ(memcmp(&before, &c->input.roi, sizeof before), 0) << "a refused set stores nothing";
        continue;
      }
      CamDeviceRoi_t back{};
      EXPECT_EQ(AwbCtrlGetRoi(c, &back), RET_SUCCESS);
      EXPECT_EQ(back.roiNum, k.num);
      EXPECT_EQ(back.roiWindow[0].weight, k.w.weight);
    }
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

// ---- configuration ----

TEST_F(AwbCtrl, GetConfigAfterRegistrationGivesTheDefaults) {
  asTask([&] {
    AwbCtrlContext_t *c = registerWith();
    CamDeviceAwbConfig_t cfg;
    // A non-zero pattern in every byte: a field the getter forgot would show up as garbage and not
    // pass for a zero default.
    memset(&cfg, 0xA5, sizeof cfg);
    ASSERT_EQ(AwbCtrlGetConfig(c, &cfg), RET_SUCCESS);
    EXPECT_EQ(cfg.performanceOptiMode, CAMDEV_AWB_PERFORMANCE_NO_OPTIMIZATION);
    for (float t : cfg.confidenceThreshold) EXPECT_EQ(t, 3.0f);
    EXPECT_EQ(cfg.temPreference.temptureEnbale, BOOL_FALSE);
    EXPECT_EQ(cfg.temPreference.preferenceD65, 256);
    EXPECT_EQ(cfg.temPreference.preferenceA, 256);
    EXPECT_EQ(cfg.confoundPointTl84.rg, 1.0f);
    EXPECT_EQ(cfg.confoundPointTl84.threshold, 2.0f);
    EXPECT_EQ(cfg.confoundPointCustom[24].weight, 1.0f);
    EXPECT_EQ(cfg.confoundPointCustom[24].threshold, 2.0f);
    // Here and in the neighbouring checks the last element of a table is read ([9] and [17], or
    // [24]), which shows that filling the defaults reached the end of it.
    EXPECT_EQ(cfg.lightWeightLevel[9].brightnessLevel[17], 1.0f);
    EXPECT_EQ(cfg.grayPreference[9].grayBgain[17], 256);
    EXPECT_EQ(cfg.awbEnterLockThreshold, 0.03f);
    EXPECT_EQ(cfg.awbEnterUnlockThreshold, 0.02f);
    EXPECT_EQ(cfg.awbDampingCfg.useDamping, BOOL_TRUE);
    EXPECT_EQ(cfg.awbDampingCfg.useManualDampCoff, BOOL_FALSE);
    EXPECT_EQ(cfg.awbDampingCfg.manualDampCoff, 0.5f);
    EXPECT_EQ(cfg.awbFrameCal, BOOL_FALSE);
    EXPECT_EQ(cfg.nonLinearThd, 220.0f);
    EXPECT_EQ(cfg.calibPointNum, 0);
    EXPECT_EQ(cfg.calibPoint[3].rg, 0.0f);
    // The defaults pass their own check.
    EXPECT_EQ(AwbCtrlSetConfig(c, &cfg), RET_SUCCESS);
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

// A field of the configuration, its range and whether each end is open.
struct RangeCase {
  const char *field;  // as the message names it
  // Puts the probed value into the field and converts it to the field's type. For entries that are
  // checked only when enabled, it also sets the flag and the count that bring the entry under the
  // check.
  std::function<void(CamDeviceAwbConfig_t &, double)> set;
  double lo, hi;
  // An open end is itself refused and its inner neighbour accepted; a closed end is accepted and
  // its outer neighbour refused.
  bool loOpen, hiOpen;
  bool integer;  // u16: the next value past an open end is one away
};

// Custom entries are checked only while the flag is set and only up to the count. A count of 3
// makes index 2, the one probed, the last entry checked. The other entries keep the defaults,
// which are within range.
void setCustom(CamDeviceAwbConfig_t &c) {
  c.confoundPointCustomEnable = BOOL_TRUE;
  c.confoundPointNum = 3;
}
void setCalib(CamDeviceAwbConfig_t &c) {
  c.calibPointCustomEnable = BOOL_TRUE;
  c.calibPointNum = 3;
  // Calibration points default to zero, and 0 lies outside the open range of rg, bg and threshold.
  // Without valid values everywhere, point 0 would be refused first and the message would name the
  // wrong field.
  for (auto &p : c.calibPoint) p = {BOOL_TRUE, 1, 1, 1, 1};
}

// Lists one representative element for each range. The setters are built from pointers to members,
// so that fields of the same kind share one lambda and a row only names the field and its limits.
std::vector<RangeCase> rangeCases() {
  auto f = [](float CamDeviceAwbConfig_t::*m) {
    return [m](CamDeviceAwbConfig_t &c, double v) { c.*m = static_cast<float>(v); };
  };
  // Takes two member pointers: the first picks the confound point within the configuration, the
  // second the value within that point.
  auto point = [](CamDeviceAwbConfoundPosition_t CamDeviceAwbConfig_t::*p, float CamDeviceAwbConfoundPosition_t::*m) {
    return [p, m](CamDeviceAwbConfig_t &c, double v) { c.*p.*m = static_cast<float>(v); };
  };
  // Point 2 of three custom confound points, point 1 of three calibration points.
  auto custom = [](float CamDeviceAwbConfoundPositionCustom_t::*m) {
    return [m](CamDeviceAwbConfig_t &c, double v) {
      setCustom(c);
      c.confoundPointCustom[2].*m = static_cast<float>(v);
    };
  };
  auto calib = [](float CamDeviceAwbCalibPoint_t::*m) {
    return [m](CamDeviceAwbConfig_t &c, double v) {
      setCalib(c);
      c.calibPoint[1].*m = static_cast<float>(v);
    };
  };
  // These fields are 16-bit integers, so the rows using this helper set the integer flag and get
  // whole-number neighbours.
  auto pref = [](uint16_t CamDeviceAwbTemPreferenceWeight_t::*m) {
    return [m](CamDeviceAwbConfig_t &c, double v) { c.temPreference.*m = static_cast<uint16_t>(v); };
  };
  using P = CamDeviceAwbConfoundPosition_t;
  using Cfg = CamDeviceAwbConfig_t;
  using Custom = CamDeviceAwbConfoundPositionCustom_t;
  using Calib = CamDeviceAwbCalibPoint_t;
  // The names are compared with the console text and must match what the controller prints,
  // spelling included ("grayPerformace"). Some messages name only the table row: the value goes
  // into weight[17], but the text to look for is "lightWeightLevel[4].weight". A new checked field
  // needs a row here, with its ends marked open or closed.
  return {
      {"confidenceThreshold[7]", [](Cfg &c, double v) { c.confidenceThreshold[7] = static_cast<float>(v); }, 0, 3, false,
       false, false},
      {"temPreference.preferenceD65", pref(&CamDeviceAwbTemPreferenceWeight_t::preferenceD65), 0, 512, true, true, true},
      {"temPreference.preferenceCwf", pref(&CamDeviceAwbTemPreferenceWeight_t::preferenceCwf), 0, 512, true, true, true},
      {"temPreference.preferenceA", pref(&CamDeviceAwbTemPreferenceWeight_t::preferenceA), 0, 512, true, true, true},
      {"confoundPointCwf.rg", point(&Cfg::confoundPointCwf, &P::rg), 0, 16, true, true, false},
      {"confoundPointCwf.bg", point(&Cfg::confoundPointCwf, &P::bg), 0, 16, true, true, false},
      {"confoundPointCwf.threshold", point(&Cfg::confoundPointCwf, &P::threshold), 0, 3, true, true, false},
      {"confoundPointTl84.rg", point(&Cfg::confoundPointTl84, &P::rg), 0, 16, true, true, false},
      {"confoundPointTl84.bg", point(&Cfg::confoundPointTl84, &P::bg), 0, 16, true, true, false},
      {"confoundPointTl84.threshold", point(&Cfg::confoundPointTl84, &P::threshold), 0, 3, true, true, false},
      {"confoundPointD65.rg", point(&Cfg::confoundPointD65, &P::rg), 0, 16, true, true, false},
      {"confoundPointD65.bg", point(&Cfg::confoundPointD65, &P::bg), 0, 16, true, true, false},
      {"confoundPointD65.threshold", point(&Cfg::confoundPointD65, &P::threshold), 0, 3, true, true, false},
      {"lightWeightLevel[4].brightnessLevel[9]",
       [](Cfg &c, double v) { c.lightWeightLevel[4].brightnessLevel[9] = static_cast<float>(v); }, 0, 70000, false, false,
       false},
      {"lightWeightLevel[4].weight", [](Cfg &c, double v) { c.lightWeightLevel[4].weight[17] = static_cast<float>(v); },
       0, 1, false, false, false},
      {"grayPerformace[9].brightnessLevel[0]",
       [](Cfg &c, double v) { c.grayPreference[9].brightnessLevel[0] = static_cast<float>(v); }, 0, 70000, false, false,
       false},
      {"grayPerformace[2].grayRgain", [](Cfg &c, double v) { c.grayPreference[2].grayRgain[5] = static_cast<uint16_t>(v); },
       0, 512, true, true, true},
      {"grayPerformace[2].grayBgain", [](Cfg &c, double v) { c.grayPreference[2].grayBgain[5] = static_cast<uint16_t>(v); },
       0, 512, true, true, true},
      {"awbEnterLockThreshold", f(&Cfg::awbEnterLockThreshold), 0, 0.2, false, false, false},
      {"awbEnterUnlockThreshold", f(&Cfg::awbEnterUnlockThreshold), 0, 0.2, false, false, false},
      {"awbDampingPar.manualDampCoff", [](Cfg &c, double v) { c.awbDampingCfg.manualDampCoff = static_cast<float>(v); }, 0,
       1, false, false, false},
      {"nonLinearThd", f(&Cfg::nonLinearThd), 0, 256, true, true, false},
      {"confoundPointNum", [](Cfg &c, double v) { c.confoundPointNum = static_cast<uint8_t>(v); }, 0, 25, false, false,
       true},
      {"confoundPointCustom[2].rg", custom(&Custom::rg), 0, 16, true, true, false},
      {"confoundPointCustom[2].bg", custom(&Custom::bg), 0, 16, true, true, false},
      {"confoundPointCustom[2].threshold", custom(&Custom::threshold), 0, 3, true, true, false},
      {"confoundPointCustom[2].weight", custom(&Custom::weight), 0, 1, false, false, false},
      {"calibPointNum", [](Cfg &c, double v) { c.calibPointNum = static_cast<uint8_t>(v); }, 0, 25, false, false, true},
      {"calibPoint[1].rg", calib(&Calib::rg), 0, 16, true, true, false},
      {"calibPoint[1].bg", calib(&Calib::bg), 0, 16, true, true, false},
      {"calibPoint[1].threshold", calib(&Calib::threshold), 0, 3, true, true, false},
      {"calibPoint[1].weight", calib(&Calib::weight), 0, 1, false, false, false},
  };
}

// The value just inside (inward) or just outside an end.
double beside(double end, bool up, bool integer) {
  // For the range 0 to 512 with open ends this gives 1 and 511. Below a closed 0 it gives -1,
  // which the test leaves out for unsigned fields.
  if (integer) return end + (up ? 1 : -1);
  // The end is narrowed to float before the step because the fields are floats. A neighbour taken
  // in double would round back to the end when stored and probe the same value twice. Below 16 the
  // step gives about 15.999999; above 0 it gives the smallest subnormal, which an open lower end
  // still has to accept.
  return std::nextafter(static_cast<float>(end), up ? INFINITY : -INFINITY);
}

// Probes each listed range through the public setter, always starting from the defaults, so that a
// refusal can only come from the one field that was changed. A refusal has to name the field,
// leave the change flag down and keep the stored configuration.
TEST_F(AwbCtrl, EveryRangeAtItsBoundsJustPastAndNotANumber) {
  asTask([&] {
    AwbCtrlContext_t *c = registerWith();
    CamDeviceAwbConfig_t defaults{};
    ASSERT_EQ(AwbCtrlGetConfig(c, &defaults), RET_SUCCESS);
    for (const RangeCase &k : rangeCases()) {
      SCOPED_TRACE(k.field);
      struct Probe {
        double v;
        bool passes;
      };
      // Two probes at each end. For the open range 0 to 3 of a confound threshold, 0 and 3 are
      // refused and their inner neighbours pass. For the closed range 0 to 3 of the confidence
      // threshold, 0 and 3 pass and their outer neighbours are refused.
      std::vector<Probe> probes = {
          {k.lo, !k.loOpen},
          {k.loOpen ? beside(k.lo, true, k.integer) : beside(k.lo, false, k.integer), k.loOpen},
          {k.hi, !k.hiOpen},
          {k.hiOpen ? beside(k.hi, false, k.integer) : beside(k.hi, true, k.integer), k.hiOpen},
      };
      // NaN compares false with both ends, so a check written as "below low or above high" would
      // let it through. Integer fields are left out because converting NaN or infinity to an
      // integer is undefined.
      if (!k.integer) {
        probes.push_back({std::numeric_limits<double>::quiet_NaN(), false});
        probes.push_back({INFINITY, false});
      }
      for (const Probe &p : probes) {
        if (k.integer && p.v < 0) continue;  // no such value of an unsigned field
        SCOPED_TRACE(p.v);
        CamDeviceAwbConfig_t cfg = defaults;
        k.set(cfg, p.v);
        // Brings the stored configuration back to the defaults, since the previous probe may have
        // been accepted and stored. The snapshot on the next line then has a known content.
        ASSERT_EQ(AwbCtrlSetConfig(c, &defaults), RET_SUCCESS);
        const AwbiInput_t before = c->input;
        // Lowered after the restoring set, which raises it. If it is up again after a refusal, the
        // refused call has touched it.
        c->input.settingsChanged = 0;
        fwtest::consoleTake();
        const RESULT r = AwbCtrlSetConfig(c, &cfg);
        const std::string console = fwtest::consoleTake();
        EXPECT_EQ(r, p.passes ? RET_SUCCESS : RET_OUT_OF_RANGE);
        if (!p.passes) {
          // The index and the field name must stand directly next to each other, so a message
          // about another field does not count.
          EXPECT_TRUE(printed(console, std::string("Index:5, ") + k.field)) << console;
          EXPECT_TRUE(printed(console, "AwbCtrlSetConfigRangeCheck set fail"));
          EXPECT_EQ(c->input.settingsChanged, 0) << "a refused set changes nothing";
          // Compares the span from confidenceThreshold up to, but not including, statsBitWidth.
          // The change flag has its own check above, because it was altered after the snapshot.
          EXPECT_EQ(memcmp(&before.confidenceThreshold, &c->input.confidenceThreshold,
                           offsetof(AwbiInput_t, statsBitWidth) - offsetof(AwbiInput_t, confidenceThreshold)),
                    0);
        }
      }
    }
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

// Follows a configuration into the library's input and back out. What is stored depends on the
// counts: entries below the count are taken over, even with the feature disabled, and those past
// it hold the defaults.
TEST_F(AwbCtrl, StoredAsTheLibraryTakesItAndReadBack) {
  asTask([&] {
    AwbCtrlContext_t *c = registerWith();
    CamDeviceAwbConfig_t cfg{};
    ASSERT_EQ(AwbCtrlGetConfig(c, &cfg), RET_SUCCESS);
    // Unchecked while disabled: a count of 20 with entries that would fail.
    cfg.confoundPointCustomEnable = BOOL_FALSE;
    // Within the limit of 25, so the count is accepted. With the flag off the entries are not
    // range checked, but 20 of them are still stored.
    cfg.confoundPointNum = 20;
    for (auto &p : cfg.confoundPointCustom) p = {1, 99.0f, -1.0f, 7.0f, 3.0f};
    cfg.temPreference.temptureEnbale = static_cast<bool_t>(2);  // a flag is 1 only when it is 1
    cfg.awbDampingCfg.useManualDampCoff = static_cast<bool_t>(2);  // this one when it is not 0
    cfg.performanceOptiMode = CAMDEV_AWB_PERFORMANCE_FAST_OPTIMIZATION;
    cfg.awbFrameCal = BOOL_TRUE;
    cfg.calibPointCustomEnable = BOOL_TRUE;
    cfg.calibPointNum = 2;
    cfg.calibPoint[0] = {BOOL_TRUE, 1.5f, 2.5f, 1.0f, 0.5f};
    cfg.calibPoint[1] = {BOOL_FALSE, 2.5f, 1.5f, 1.0f, 0.25f};
    cfg.calibPoint[2] = {BOOL_TRUE, 99, 99, 99, 99};  // past the count: not checked, not stored
    ASSERT_EQ(AwbCtrlSetConfig(c, &cfg), RET_SUCCESS);
    const AwbiInput_t &in = c->input;
    // Entry 19 is the last one below the count and holds the unchecked 99; entry 20 is the first
    // one past it.
    EXPECT_EQ(in.confoundPointNum, 20);
    EXPECT_EQ(in.confoundPointCustom[19].rg, 99.0f);
    EXPECT_EQ(in.confoundPointCustom[20].rg, 1.0f) << "past the count: the default";
    EXPECT_EQ(in.temptureEnbale, 0);
    EXPECT_EQ(in.useManualDampCoff, 1);
    EXPECT_EQ(in.performanceMode, 4u);
    EXPECT_EQ(c->awbFrameCal, 1u);
    EXPECT_EQ(in.calibPoint[0].customPositionEnable, 1);
    EXPECT_EQ(in.calibPoint[1].weight, 0.25f);
    EXPECT_EQ(in.calibPoint[2].rg, 0.0f);
    CamDeviceAwbConfig_t back{};
    ASSERT_EQ(AwbCtrlGetConfig(c, &back), RET_SUCCESS);
    EXPECT_EQ(back.performanceOptiMode, CAMDEV_AWB_PERFORMANCE_FAST_OPTIMIZATION);
    EXPECT_EQ(back.awbDampingCfg.useManualDampCoff, BOOL_TRUE);
    EXPECT_EQ(back.confoundPointCustom[24].rg, 1.0f) << "all 25 entries whatever the count";
    EXPECT_EQ(back.calibPoint[2].rg, 0.0f);

    // Refused whole: a count above the 25 entries whatever the flag, a performance mode the
    // controller does not know (checked before anything is stored).
    struct Refusal {
      const char *name;
      std::function<void(CamDeviceAwbConfig_t &)> change;
      const char *message;
    };
    // Storing goes by the count even when the flag is off, as the 20 entries above show, so a
    // count over 25 would run past the arrays. This is why the count is checked regardless of the
    // flag.
    const Refusal refusals[] = {
        {"26 confound points, disabled", [](CamDeviceAwbConfig_t &x) { x.confoundPointNum = 26; },
         "confoundPointNum:26 out of range, max:25"},
        {"255 calibration points, disabled",
         [](CamDeviceAwbConfig_t &x) {
           x.calibPointCustomEnable = BOOL_FALSE;
           x.calibPointNum = 255;
         },
         "calibPointNum:255 out of range, max:25"},
        {"performance mode 3",
         [](CamDeviceAwbConfig_t &x) { x.performanceOptiMode = static_cast<CamDeviceAwbPerformanceOptiMode_t>(3); },
         "The awb set performance fail"},
    };
    for (const Refusal &k : refusals) {
      SCOPED_TRACE(k.name);
      // Starts from the configuration already accepted, so the single change made by the case is
      // the only reason for the refusal.
      CamDeviceAwbConfig_t bad = cfg;
      bad.confidenceThreshold[0] = 1.0f;  // would be stored first
      k.change(bad);
      const AwbiInput_t before = c->input;
      fwtest::consoleTake();
      EXPECT_EQ(AwbCtrlSetConfig(c, &bad), RET_OUT_OF_RANGE);
      EXPECT_TRUE(printed(fwtest::consoleTake(), k.message));
      EXPECT_EQ(memcmp(&before, &c->input, offsetof(AwbiInput_t, expStatistics)), 0) << "nothing stored";
    }
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

// ---- calibration store ----

// Illuminant i: "ILL<i>", gains 1 + i / 2 and 2.5 - (i % 3) / 2 (the algorithm tests' three).
struct Store : aaatest::AwbStore {
  // fadePoints is the length of the stored fade curves; the default of 16 fills the controller's
  // 16 entries exactly.
  explicit Store(int illuminations, uint16_t fadePoints = 16) : AwbStore(gainsOf(illuminations), fadePoints) {}
  // Static, since it is called for the base's constructor argument, before the object itself
  // exists. The pairs are (1, 2.5), (1.5, 2), (2, 1.5) and then (2.5, 2.5): the first gain keeps
  // growing while the second repeats after three.
  static std::vector<aaatest::AwbStoreIlluminant> gainsOf(int n) {
    std::vector<aaatest::AwbStoreIlluminant> v;
    for (int i = 0; i < n; ++i) {
      v.push_back({"ILL" + std::to_string(i), 1.0f + 0.5f * static_cast<float>(i), 2.5f - 0.5f * static_cast<float>(i % 3)});
    }
    return v;
  }
};

// Reading the store and handing the result to the engine are two calls: AwbCtrlGetCalibData fills
// only the caller's structure and AwbCtrlSetCalibData puts it into the library's input. A failed
// read therefore cannot disturb the calibration in use.
TEST_F(AwbCtrl, CalibrationFromTheStore) {
  asTask([&] {
    AwbCtrlContext_t *c = registerWith();
    const AwbCtrlResolution_t fullHd = {1920, 1080};
    struct Case {
      int stored;
      uint32_t expectNum;
    };
    // Covers an empty store, which still succeeds with a message, two ordinary sizes, and 12
    // illuminants, of which the first 10 are kept.
    for (const Case k : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{12, 10}}) {
      SCOPED_TRACE(k.stored);
      Store store(k.stored);
      AwbCtrlCalibData_t calib;
      // With every byte set beforehand, the zeros expected in the unused illuminant entries must
      // have been written by the call.
      memset(&calib, 0x5A, sizeof calib);
      fwtest::consoleTake();
      ASSERT_EQ(AwbCtrlGetCalibData(c, store.h, &fullHd, &calib), RET_SUCCESS);
      const std::string console = fwtest::consoleTake();
      EXPECT_EQ(calib.illuminationNum, k.expectNum);
      EXPECT_EQ(calib.kFactor, 1.0f);
      EXPECT_EQ(calib.centerLineBg, -1.0f);
      EXPECT_EQ(calib.rgProjMax, 10.0f);
      EXPECT_EQ(calib.fade1[15], 15.0f);
      EXPECT_EQ(calib.fade2GainDist[15], 10.0f);
      EXPECT_EQ(calib.fade1Num, 16u);
      EXPECT_EQ(calib.expPriorFilterSizeMax, 4);
      EXPECT_EQ(calib.fIIRDampingCoefMax, 0.9f);
      // Compares two booleans, so the message has to appear for the empty store and has to be
      // absent for the others. The next line does the same for the restriction message.
      EXPECT_EQ(printed(console, "database does not conatin illumination data"), k.stored == 0);
      EXPECT_EQ(printed(console, "number of available illumination (12) needs to be restricted to 10"), k.stored == 12);
      for (uint32_t i = 0; i < AWB_ILLUMINATIONS; ++i) {
        const AwbCtrlIllumination_t &e = calib.illumination[i];
        if (i >= k.expectNum) {
          EXPECT_EQ(e.manualWb[0], 0.0f) << "unused entries are zero";
          continue;
        }
        EXPECT_EQ(std::string(e.name), "ILL" + std::to_string(i));
        EXPECT_EQ(e.tag, 0u + i);
        EXPECT_EQ(e.indoor, i % 2);
        EXPECT_EQ(e.awbAuto, 1u);
        EXPECT_EQ(e.manualWb[0], 1.0f + 0.5f * static_cast<float>(i));
      }
    }
    // A store whose curves are shorter than 16: the rest stays zero, nothing read past them.
    Store shortCurves(3, 4);
    AwbCtrlCalibData_t calib{};
    ASSERT_EQ(AwbCtrlGetCalibData(c, shortCurves.h, &fullHd, &calib), RET_SUCCESS);
    // With curves of 4 points, index 3 is the last one read from the store and index 4 the first
    // one left at zero.
    EXPECT_EQ(calib.fade1[3], 3.0f);
    EXPECT_EQ(calib.fade1GainDist[3], 10.0f);
    EXPECT_EQ(calib.fade1GainDist[4], 0.0f);
    EXPECT_EQ(calib.fade2GainDist[15], 0.0f);
    // Stored for the library, then a resolution the store does not know: the store's answer,
    // and the engine keeps the calibration it had.
    ASSERT_EQ(AwbCtrlSetCalibData(c, &calib), RET_SUCCESS);
    AwbCtrlCalibData_t other{};
    const AwbCtrlResolution_t vga = {640, 480};
    fwtest::consoleTake();
    EXPECT_EQ(AwbCtrlGetCalibData(c, shortCurves.h, &vga, &other), RET_NOT_SUPPORT);
    EXPECT_TRUE(printed(fwtest::consoleTake(), "resolution (width:640, height:480) not found in database"));
    EXPECT_EQ(memcmp(&c->input.calib, &calib, sizeof calib), 0);
    EXPECT_EQ(AwbCtrlGetCalibData(c, nullptr, &fullHd, &other), RET_NULL_POINTER);
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

// ---- frames ----

TEST_F(AwbCtrl, RunSkipRunAndTheAttributesReadOnce) {
  // With status 1 and plain gains the controller keeps running and writes after each run, so the
  // number of writes follows the number of runs.
  answer({2.0f, 1.0f, 1.0f, 1.5f});
  asTask([&] {
    AwbCtrlContext_t *c = started();
    for (int n = 0; n < 3; ++n) ASSERT_EQ(frame(c), RET_SUCCESS) << n;
    EXPECT_EQ(gStub.runs, 2) << "frames 1 and 3";
    ASSERT_EQ(awbSimIsp().writes.size(), 2u);
    // The first member of a recorded write is the simulated frame number, which shows in which
    // frames the runs took place.
    EXPECT_EQ(awbSimIsp().writes[0].first, 0);
    EXPECT_EQ(awbSimIsp().writes[1].first, 2);
    // Three frames and one read of each kind: only the first frame goes to the sensor for its
    // attributes. Later frames work from the values kept in the context and the library's input.
    EXPECT_EQ(sensor.modeReads, 1);
    EXPECT_EQ(sensor.statusReads, 1);
    EXPECT_EQ(sensor.otpReads, 1);
    EXPECT_EQ(c->input.statsBitWidth, 24);
    EXPECT_EQ(c->input.gridSize, 32);
    EXPECT_EQ(c->input.windowWidth, 1920);
    EXPECT_EQ(c->input.wbGainHighLimit, 15.996f);
    EXPECT_EQ(c->wbDelay, 1);
    // The first run reset the library (start), the later one not.
    EXPECT_EQ(gStub.seen[0].settingsChanged, 1);
    EXPECT_EQ(gStub.seen[1].settingsChanged, 0);
    // A later start reads nothing again, only restarts the library's convergence.
    ASSERT_EQ(AwbCtrlStop(c), RET_SUCCESS);
    EXPECT_EQ(frame(c), RET_FAILURE) << "stopped: refused";
    EXPECT_EQ(gStub.runs, 2);
    ASSERT_EQ(AwbCtrlStart(c), RET_SUCCESS);
    // The refused frame did not count, and start does not reset the cycle. The accepted frames are
    // run, skip, run, then after the restart skip, run, so the third run comes with the second
    // frame from here.
    ASSERT_EQ(frame(c), RET_SUCCESS);  // the cycle goes on: a frame without a run
    ASSERT_EQ(frame(c), RET_SUCCESS);
    EXPECT_EQ(gStub.runs, 3);
    EXPECT_EQ(sensor.modeReads, 1);
    EXPECT_EQ(gStub.seen.back().settingsChanged, 1);
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

// The gains reach the ISP in steps of 1/1024, and a result that cannot be applied leaves the last
// written gains in place while the frame still succeeds.
TEST_F(AwbCtrl, QuantisedIspWritesAndZeroOrNonFiniteGainsWriteNothing) {
  asTask([&] {
    AwbCtrlContext_t *c = started();
    // Multiplied by 1024 these are 2048, 1536, 1024.50 and 1024. The third is slightly above one
    // half, so the expected 1024 tells dropping the fraction from rounding, which would give 1025.
    answer({2.0f, 1.5f, 1.00049f, 1.0f});
    ASSERT_EQ(frame(c), RET_SUCCESS);
    ASSERT_EQ(awbSimIsp().writes.size(), 1u);
    const LumicIspWbGains_t &w = awbSimIsp().writes[0].second;
    EXPECT_EQ(w.gainR, 2048);
    EXPECT_EQ(w.gainGr, 1536);
    EXPECT_EQ(w.gainGb, 1024);
    EXPECT_EQ(w.gainB, 1024);
    AwbCtrlResult_t r{};
    ASSERT_EQ(AwbCtrlGetResult(c, &r), RET_SUCCESS);
    EXPECT_EQ(r.gainsValid, 1);
    EXPECT_EQ(r.wbGain[2], 1.0f) << "reported as written";
    EXPECT_EQ(r.cctValid, 1);
    EXPECT_EQ(r.awbCCT, 5000);
    EXPECT_EQ(r.weightsValid, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // All zero, a single zero, NaN and infinity. One unusable gain is enough to hold back the
    // whole write.
    for (const std::array<float, 4> bad : {std::array<float, 4>{0, 0, 0, 0}, std::array<float, 4>{1.5f, 1, 1, 0},
                                           std::array<float, 4>{nan, 1, 1, 1.5f},
                                           std::array<float, 4>{1.5f, 1, 1, INFINITY}}) {
      SCOPED_TRACE(bad[0]);
      answer(bad);
      // Each pass takes two frames, a skipped one and one that runs, so the cycle stands at the
      // same point when the next case begins.
      ASSERT_EQ(frame(c), RET_SUCCESS);  // the skipped frame
      fwtest::consoleTake();
      ASSERT_EQ(frame(c), RET_SUCCESS);
      EXPECT_TRUE(printed(fwtest::consoleTake(), "AWB calculation fail, Dont setting new wb gain to isp."));
      EXPECT_EQ(awbSimIsp().writes.size(), 1u) << "the previous gains stay in force";
      AwbCtrlResult_t z{};
      ASSERT_EQ(AwbCtrlGetResult(c, &z), RET_SUCCESS);
      // Only the second case, 1.5 with a last gain of 0, gives 1. The infinity case also begins
      // with 1.5, which is why the last gain is part of the condition.
      EXPECT_EQ(z.gainsValid, bad[0] == 1.5f && bad[3] == 0 ? 1 : 0);  // one zero gain: still reported
    }
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

// The library's status drives the state: 2 locks, 1 unlocks. Runs go on at their usual pace while
// locked, since that is the only way the library can report the unlock; only the writes stop.
TEST_F(AwbCtrl, LockedWritesNothingAndUnlockRestartsTheCount) {
  asTask([&] {
    AwbCtrlContext_t *c = started();
    answer({2, 1, 1, 1.5f}, 1);
    ASSERT_EQ(frame(c), RET_SUCCESS);
    ASSERT_EQ(frame(c), RET_SUCCESS);
    // One of the two frames had no run, so the count follows frames and not runs.
    EXPECT_EQ(c->convergeFrames, 2) << "every frame of running counts";
    answer({2, 1, 1, 1.5f}, 2);
    ASSERT_EQ(frame(c), RET_SUCCESS);
    EXPECT_EQ(c->state, AWB_CTRL_STATE_LOCKED);
    EXPECT_EQ(awbSimIsp().writes.size(), 1u) << "locked: nothing written";
    // These are a skipped frame, a run that stays locked and another skipped frame. The next one
    // is a run again, so the new status takes effect in it at once.
    for (int n = 0; n < 3; ++n) ASSERT_EQ(frame(c), RET_SUCCESS);
    EXPECT_EQ(awbSimIsp().writes.size(), 1u);
    answer({2.5f, 1, 1, 1.5f}, 1);
    ASSERT_EQ(frame(c), RET_SUCCESS);  // runs: the cycle's frame
    EXPECT_EQ(c->state, AWB_CTRL_STATE_RUNNING);
    // The unlocking frame itself counts as the first of the new convergence; the 2 from before the
    // lock is gone.
    EXPECT_EQ(c->convergeFrames, 1);
    EXPECT_EQ(awbSimIsp().writes.size(), 2u);
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

// The sensor's own white balance is used only in native HDR, where its status picks the ISP, the
// sensor or both. In the linear and stitching modes the gains go to the ISP whatever the status
// asks for.
TEST_F(AwbCtrl, WhereTheGainsGoByTheSensorsMode) {
  struct Case {
    const char *name;
    IsiSensorHdrMode_t hdr;
    uint32_t useAWBMode;
    size_t ispWrites, sensorWrites;
  };
  const Case cases[] = {
      {"native HDR, ISP", ISI_SENSOR_MODE_HDR_NATIVE, 0, 1, 0},
      {"native HDR, sensor", ISI_SENSOR_MODE_HDR_NATIVE, 1, 0, 1},
      {"native HDR, both", ISI_SENSOR_MODE_HDR_NATIVE, 2, 1, 1},
      {"linear asks for the sensor: the ISP", ISI_SENSOR_MODE_LINEAR, 1, 1, 0},
      {"stitching asks for both: the ISP", ISI_SENSOR_MODE_HDR_STITCH, 2, 1, 0},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    awbSimIsp() = AwbSimIsp{};
    // Assigning keeps the object's address, so the handle given at registration stays right for
    // each new controller.
    sensor = AwbSimSensor{};
    sensor.mode.hdrMode = k.hdr;
    // Copies the bits into the enum field, so the table can hold plain numbers and the last part
    // of the test can use 3, which is not one of the modes.
    memcpy(&sensor.status.useAWBMode, &k.useAWBMode, sizeof k.useAWBMode);
    // Differs from the 1.0 read back from the fresh simulated ISP, so the gain the library sees
    // tells where it was read.
    sensor.wb = {1.25f, 1, 1, 1.75f};
    gStub = Stub{};
    answer({2, 1, 1, 1.5f});
    asTask([&] {
      AwbCtrlContext_t *c = started();
      ASSERT_EQ(frame(c), RET_SUCCESS);
      EXPECT_EQ(awbSimIsp().writes.size(), k.ispWrites);
      EXPECT_EQ(sensor.wbWrites.size(), k.sensorWrites);
      // The gains that applied to the frame come from where they are written.
      const bool fromSensor = k.hdr == ISI_SENSOR_MODE_HDR_NATIVE && k.useAWBMode == 1;
      // With both places in use the gains are taken from the ISP; only the mode that writes to the
      // sensor alone reads them there.
      EXPECT_EQ(gStub.seen[0].frameWbGain[0], fromSensor ? 1.25f : 1.0f);
      EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
    });
  }
  // A native-HDR sensor asking for a mode there is none of stops the controller.
  sensor = AwbSimSensor{};
  sensor.mode.hdrMode = ISI_SENSOR_MODE_HDR_NATIVE;
  const uint32_t three = 3;
  memcpy(&sensor.status.useAWBMode, &three, sizeof three);
  gStub = Stub{};
  asTask([&] {
    AwbCtrlContext_t *c = started();
    fwtest::consoleTake();
    // The mode is judged when the first frame reads the attributes, before the library is called;
    // this is why no run is counted below.
    EXPECT_EQ(frame(c), RET_INVALID_PARM);
    EXPECT_TRUE(printed(fwtest::consoleTake(), "wrong native wb set mode (3)"));
    EXPECT_EQ(c->state, AWB_CTRL_STATE_STOPPED);
    EXPECT_EQ(c->attributesPending, 1u) << "the next start tries again";
    EXPECT_EQ(gStub.runs, 0);
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

// Checks what a frame passes to the library: gain and integration time by HDR mode or image
// values, the black level by its source, and the ISP's digital gain.
TEST_F(AwbCtrl, FrameValuesByModeAndBlackLevelSource) {
  struct Case {
    const char *name;
    IsiSensorHdrMode_t hdr;
    uint32_t rgbir, expand;
    float gain, time, black;
  };
  // HDR drivers fill only the per-exposure fields: the long exposure's are the frame's.
  const Case cases[] = {
      {"linear, companding without expansion", ISI_SENSOR_MODE_LINEAR, 0, 0, 2.0f, 0.01f, 0x100},
      {"linear, companding expanded", ISI_SENSOR_MODE_LINEAR, 0, 1, 2.0f, 0.01f, 0x100000},
      {"linear, RGB-IR", ISI_SENSOR_MODE_LINEAR, 1, 0, 2.0f, 0.01f, 240},
      {"stitching", ISI_SENSOR_MODE_HDR_STITCH, 1, 0, 4.0f, 0.02f, 64},
      {"native", ISI_SENSOR_MODE_HDR_NATIVE, 0, 1, 4.0f, 0.02f, 0x100000},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    awbSimIsp() = AwbSimIsp{};
    awbSimIsp().rgbir = k.rgbir;
    awbSimIsp().rgbirBls.bls[0] = 240;
    awbSimIsp().cmpdBls.bls[0] = 0x100000;
    awbSimIsp().expand = k.expand;
    // Arrives at the library as 2.0, so 256 stands for a gain of one.
    awbSimIsp().dg = 512;
    sensor = AwbSimSensor{};
    sensor.mode.hdrMode = k.hdr;
    if (k.hdr != ISI_SENSOR_MODE_LINEAR) {
      // Zero in the single-exposure fields makes a wrong choice visible: a controller reading them
      // in an HDR mode would report 0 and not 4.0 and 0.02.
      sensor.info.curGain = sensor.info.curIntTime = 0;
      sensor.info.curGainHdr[0] = 4.0f;
      sensor.info.curIntTimeHdr[0] = 0.02f;
    }
    answer({2, 1, 1, 1.5f});
    // The stub is not reset between the cases, so the records are dropped here to make element 0
    // this case's first run.
    gStub.seen.clear();
    asTask([&] {
      AwbCtrlContext_t *c = started();
      ASSERT_EQ(frame(c), RET_SUCCESS);
      ASSERT_EQ(gStub.seen.size(), 1u);
      EXPECT_EQ(gStub.seen[0].frameGain, k.gain);
      EXPECT_EQ(gStub.seen[0].frameIntTime, k.time);
      EXPECT_EQ(gStub.seen[0].blackLevel, k.black);
      EXPECT_EQ(gStub.seen[0].frameIspGain, 2.0f);
      EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
    });
  }
  // Fed from memory: the image values stand in for the sensor's, the gains go to the ISP.
  awbSimIsp() = AwbSimIsp{};
  asTask([&] {
    // Registered for memory input, so no sensor handle is kept and the image values have to be set
    // before the first frame. The answer installed by the last case above is still in force.
    AwbCtrlContext_t *c = registerWith(&kStubLib, 1);
    const AwbCtrlImageMode_t image = {6.0f, 0.005f};
    ASSERT_EQ(AwbCtrlImageModeSetConfig(c, &image), RET_SUCCESS);
    ASSERT_EQ(AwbCtrlStart(c), RET_SUCCESS);
    gStub.seen.clear();
    ASSERT_EQ(frame(c), RET_SUCCESS);
    EXPECT_EQ(gStub.seen.at(0).frameGain, 6.0f);
    EXPECT_EQ(gStub.seen.at(0).frameIntTime, 0.005f);
    EXPECT_EQ(awbSimIsp().writes.size(), 1u);
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

// The entries carry their own temperature class and may come in any order: each is stored under
// its class and not under its position in the list. Bad data fails the first frame, which is when
// the attributes are read, and leaves otpValid at 0.
TEST_F(AwbCtrl, OtpReadAtTheFirstFrame) {
  // Module entry 0 has class 2, so its first value 1 is expected in moduleData[2][0]. Entry 1 has
  // class 0, so its last value 12 lands in moduleData[0][5].
  IsiSensorOtpAwbEntry_t module[3] = {{2, {1, 2, 3, 4, 5, 6}}, {0, {7, 8, 9, 10, 11, 12}}, {1, {13, 14, 15, 16, 17, 18}}};
  // Only the first value of each entry is given; the others are zero. Class 2 comes last here, so
  // 23 belongs in goldenData[2][0].
  IsiSensorOtpAwbEntry_t golden[3] = {{0, {21}}, {1, {22}}, {2, {23}}};
  sensor.hasOtp = true;
  sensor.otp.awbOtpEnable = 1;
  sensor.otp.awbModuleNum = sensor.otp.awbGoldenNum = 3;
  sensor.otp.awbModuleEntry = module;
  sensor.otp.awbGoldenEntry = golden;
  asTask([&] {
    AwbCtrlContext_t *c = started();
    ASSERT_EQ(frame(c), RET_SUCCESS);
    EXPECT_EQ(c->input.otp.otpValid, 1);
    EXPECT_EQ(c->input.otp.moduleData[2][0], 1);
    EXPECT_EQ(c->input.otp.moduleData[0][5], 12);
    EXPECT_EQ(c->input.otp.goldenData[2][0], 23);
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
  sensor.otp.awbGoldenEntry = nullptr;  // counted, but not there: refused, never read
  // A new controller for each variant: after a successful read the first one would not ask the
  // sensor again.
  asTask([&] {
    AwbCtrlContext_t *c = started();
    EXPECT_EQ(frame(c), RET_FAILURE);
    EXPECT_EQ(c->input.otp.otpValid, 0);
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
  sensor.otp.awbGoldenEntry = golden;
  // Valid classes are 0 to 2, and they index the three rows of the stored data, so a 3 has to be
  // refused before it is used as an index.
  golden[1].tempClass = 3;  // no such class
  asTask([&] {
    AwbCtrlContext_t *c = started();
    EXPECT_EQ(frame(c), RET_FAILURE);
    EXPECT_EQ(c->input.otp.otpValid, 0);
    EXPECT_EQ(c->state, AWB_CTRL_STATE_STOPPED);
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

// In this mode the library runs on every frame, and it must be told the gains that were in force
// when the frame was exposed, not the latest ones written. The controller keeps a history for this
// and looks back by the sensor's delay, which is 1 here.
TEST_F(AwbCtrl, FrameCalculationModeSeesTheGainsOfTheDelayAgo) {
  int n = 0;
  // Gives a different gain on each run, 1.125, 1.25, 1.375 and so on, so that each frame's value
  // can be recognised. Multiples of 1/8 survive the 1/1024 steps unchanged, which allows exact
  // comparison below. The callback holds a reference to n and is used by both parts of the test.
  gStub.run = [&](const AwbiInput_t *, AwbiOutput_t *out) {
    const float g = 1.0f + static_cast<float>(++n) / 8.0f;  // exact in 1/1024
    out->wbGain[0] = g;
    out->wbGain[1] = out->wbGain[2] = 1;
    out->wbGain[3] = g;
    out->awbStatus = 1;
  };
  asTask([&] {
    AwbCtrlContext_t *c = started();
    CamDeviceAwbConfig_t cfg{};
    ASSERT_EQ(AwbCtrlGetConfig(c, &cfg), RET_SUCCESS);
    cfg.awbFrameCal = BOOL_TRUE;
    ASSERT_EQ(AwbCtrlSetConfig(c, &cfg), RET_SUCCESS);
    std::vector<float> readBack;  // the ISP's R gain at each frame's start
    for (int f = 0; f < 6; ++f) {
      // Sampled before the frame, because the frame itself writes new gains. The list begins 1.0,
      // 1.125, 1.25.
      readBack.push_back(static_cast<float>(awbSimIsp().wb.gainR) / 1024.0f);
      ASSERT_EQ(frame(c), RET_SUCCESS);
    }
    EXPECT_EQ(gStub.runs, 6) << "every frame";
    EXPECT_EQ(awbSimIsp().writes.size(), 6u);
    EXPECT_EQ(gStub.seen[0].frameWbGain[0], readBack[0]) << "the first: the history is filled";
    // With a delay of one frame, run 2 must see readBack[1] = 1.125 although the ISP already holds
    // 1.25.
    for (int f = 1; f < 6; ++f) EXPECT_EQ(gStub.seen[f].frameWbGain[0], readBack[f - 1]) << f;
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
  // A sensor balancing in both places keeps the cycle.
  sensor.mode.hdrMode = ISI_SENSOR_MODE_HDR_NATIVE;
  sensor.status.useAWBMode = ISI_USE_ISP_AND_SENSOR_WB_GAIN;
  // Only the counter is reset, since this part checks nothing else: four frames give two runs, as
  // without frame calculation.
  gStub.runs = 0;
  asTask([&] {
    AwbCtrlContext_t *c = started();
    CamDeviceAwbConfig_t cfg{};
    ASSERT_EQ(AwbCtrlGetConfig(c, &cfg), RET_SUCCESS);
    cfg.awbFrameCal = BOOL_TRUE;
    ASSERT_EQ(AwbCtrlSetConfig(c, &cfg), RET_SUCCESS);
    for (int f = 0; f < 4; ++f) ASSERT_EQ(frame(c), RET_SUCCESS);
    EXPECT_EQ(gStub.runs, 2);
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

// Walks through initialized, running and stopped. Metadata is processed only while frames are not,
// and results can be had before the first run, marked as not valid, but not after a stop.
TEST_F(AwbCtrl, ResultAndMetadataByState) {
  asTask([&] {
    AwbCtrlContext_t *c = registerWith();
    AwbCtrlResult_t r;
    // Non-zero bytes everywhere, so the three flags can only read 0 if the call has written them.
    memset(&r, 0x77, sizeof r);
    ASSERT_EQ(AwbCtrlGetResult(c, &r), RET_SUCCESS) << "registered, never run";
    EXPECT_EQ(r.cctValid, 0);
    EXPECT_EQ(r.weightsValid, 0);
    EXPECT_EQ(r.gainsValid, 0);
    AwbCtrlMetaDataInput_t in = {7, {2, 1, 1, 1.5f}};
    AwbiMetaDataOutput_t out{};
    EXPECT_EQ(AwbCtrlMetaDataExcute(c, &in, &out), RET_SUCCESS) << "state 1";
    EXPECT_EQ(out.ccMatrix[0], 1.5f);
    EXPECT_EQ(out.illuWeight[2], 1.0f);
    ASSERT_EQ(AwbCtrlStart(c), RET_SUCCESS);
    EXPECT_EQ(AwbCtrlMetaDataExcute(c, &in, &out), RET_NOT_SUPPORT) << "running";
    ASSERT_EQ(AwbCtrlStop(c), RET_SUCCESS);
    EXPECT_EQ(AwbCtrlMetaDataExcute(c, &in, &out), RET_SUCCESS) << "state 2";
    // Two of the three calls so far reached the library; the one made while running was turned
    // away before it.
    EXPECT_EQ(gStub.metaRuns, 2);
    memset(&r, 0x77, sizeof r);
    // Kept for a comparison byte by byte: a refused call must not write even a part of the result.
    const AwbCtrlResult_t untouched = r;
    EXPECT_EQ(AwbCtrlGetResult(c, &r), RET_INVALID_PARM) << "stopped";
    EXPECT_EQ(memcmp(&r, &untouched, sizeof r), 0);
    c->hLumic = nullptr;
    EXPECT_EQ(AwbCtrlMetaDataExcute(c, &in, &out), RET_NULL_POINTER);
    // Put back before the controller is released, so that unregistering works on a complete
    // context.
    c->hLumic = lumic;
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

// Registration does not look at the execute entry; the gap comes out when a frame wants to run.
// The local table has to live until the controller is unregistered, which happens inside the body.
TEST_F(AwbCtrl, AnEmptyExecuteSlotRegistersAndEveryRunFails) {
  AwbiLib_t lib = kStubLib;
  lib.pAwbiExecute = nullptr;
  asTask([&] {
    AwbCtrlContext_t *c = started(&lib);
    fwtest::consoleTake();
    EXPECT_EQ(frame(c), RET_FAILURE);
    EXPECT_TRUE(printed(fwtest::consoleTake(), "pAwbiExecute is NULL"));
    EXPECT_EQ(c->state, AWB_CTRL_STATE_RUNNING) << "a failed run does not stop the controller";
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

// The built-in library under a store's calibration: without the illuminants the colour
// temperature's axis needs there is no colour temperature, yet finite gains.
TEST_F(AwbCtrl, BuiltInLibraryOnAStoresCalibration) {
  // Two illuminants are one too few for the colour temperature and three are enough, so the pair
  // stands on either side of that limit.
  for (int illuminations : {2, 3}) {
    SCOPED_TRACE(illuminations);
    Store store(illuminations);
    awbSimIsp() = AwbSimIsp{};
    // Grey under illuminant 1's gains (1.5, 2.0).
    for (unsigned b = 0; b < 1024; ++b) {
      // Dividing green by the gains makes the scene grey once they are applied: red is 6553600 /
      // 1.5, about 4369066, blue is 6553600 / 2 = 3276800, and multiplying by 1.5 and 2 brings
      // both back to green. Each block has four words: R, two greens, B.
      const double g = 100 * 65536.0;
      stats.words[4 * b] = static_cast<uint32_t>(g / 1.5);
      stats.words[4 * b + 1] = stats.words[4 * b + 2] = static_cast<uint32_t>(g);
      stats.words[4 * b + 3] = static_cast<uint32_t>(g / 2.0);
    }
    asTask([&] {
      AwbCtrlContext_t *c = registerWith(&Kvo3aAwbLib);
      const AwbCtrlResolution_t fullHd = {1920, 1080};
      AwbCtrlCalibData_t calib{};
      ASSERT_EQ(AwbCtrlGetCalibData(c, store.h, &fullHd, &calib), RET_SUCCESS);
      // The calibration goes in before the start, so the first frame, which is also the first run,
      // already works with it.
      ASSERT_EQ(AwbCtrlSetCalibData(c, &calib), RET_SUCCESS);
      ASSERT_EQ(AwbCtrlStart(c), RET_SUCCESS);
      ASSERT_EQ(frame(c), RET_SUCCESS);
      AwbCtrlResult_t r{};
      ASSERT_EQ(AwbCtrlGetResult(c, &r), RET_SUCCESS);
      EXPECT_EQ(r.gainsValid, 1);
      for (float g : r.wbGain) EXPECT_TRUE(std::isfinite(g));
      EXPECT_EQ(r.cctValid, illuminations >= 3 ? 1 : 0);
      EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
    });
  }
}

// Configuration calls from the command thread while the frames run: each waits for a frame's
// end, and no frame sees a half-stored configuration.
TEST_F(AwbCtrl, ConfigurationFromAnotherThreadDuringFrames) {
  // Also fixes the status at 1, so the controller stays running and frames are accepted
  // throughout.
  answer({2, 1, 1, 1.5f});
  asTask([&] {
    AwbCtrlContext_t *c = started();
    std::atomic<bool> done{false};
    // The thread uses the controller and the flag by reference; it is joined before either goes
    // away. Its body runs as a task of its own, as the controller calls in this test file do.
    std::thread other([&] {
      rtosRunAsTask([&] {
        CamDeviceAwbConfig_t cfg{};
        EXPECT_EQ(AwbCtrlGetConfig(c, &cfg), RET_SUCCESS);
        for (int k = 0; k < 200; ++k) {
          // All thresholds get the same value, 1 or 2 in turn, so a configuration stored only in
          // part would show as a mixture. The defaults are equal among themselves as well, so the
          // check also holds for runs before the first set.
          for (float &t : cfg.confidenceThreshold) t = k % 2 ? 1.0f : 2.0f;
          EXPECT_EQ(AwbCtrlSetConfig(c, &cfg), RET_SUCCESS);
          CamDeviceRoi_t roi{};
          roi.roiWeight = 0.25f;
          EXPECT_EQ(AwbCtrlSetRoi(c, &roi), RET_SUCCESS);
          AwbCtrlCalibData_t calib{};
          // The other calls change different parts of the same input, so storing regions and
          // calibration competes with the frames as well.
          calib.illuminationNum = static_cast<uint32_t>(k % 4);
          EXPECT_EQ(AwbCtrlSetCalibData(c, &calib), RET_SUCCESS);
          uint32_t state = 0;
          EXPECT_EQ(AwbCtrlGetStatus(c, &state), RET_SUCCESS);
          AwbCtrlResult_t r{};
          EXPECT_EQ(AwbCtrlGetResult(c, &r), RET_SUCCESS);
        }
        done = true;
      });
    });
    gStub.run = [](const AwbiInput_t *in, AwbiOutput_t *out) {
      const float t = in->confidenceThreshold[0];
      // Runs inside the frame, on the very input the controller passed in, and compares each
      // threshold with the first. A set that got in during the run would make them differ.
      for (float x : in->confidenceThreshold) EXPECT_EQ(x, t) << "one configuration whole";
      out->wbGain[0] = 2;
      out->wbGain[1] = out->wbGain[2] = 1;
      out->wbGain[3] = 1.5f;
      out->awbStatus = 1;
    };
    // Ends when the other thread has finished or after 400 frames, whichever comes first, so the
    // loop cannot run on forever if that thread is slow.
    for (int n = 0; n < 400 && !done.load(); ++n) ASSERT_EQ(frame(c), RET_SUCCESS);
    // Has to come before unregistering: until the join returns, the other thread may still be
    // calling into this controller.
    other.join();
    EXPECT_EQ(AwbCtrlUnRegister(c, 5), RET_SUCCESS);
  });
}

}  // namespace

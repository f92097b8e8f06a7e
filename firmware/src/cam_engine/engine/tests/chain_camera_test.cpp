// The per-frame chain in closed loop on the camera model: the engine started on the IMX623
// driver streaming on its sensor model behind a board, the ISP model's grey scene under a
// settable illuminant seen through the sensor's applied exposure and the ISP's gains, AE and
// AWB on the built-in libraries registered with the engine, the tuning modules in AUTO. The
// engine's measurement callback runs on the model's own exposure-statistics events.
#include <math.h>
#include <string.h>

#include <mutex>
#include <string>
#include <vector>

#include "ae_ctrl.h"
#include "awb_ctrl.h"
#include "awb_store.h"
#include "cam_engine_chain.h"
#include "cam_engine_ctx.h"
#include "camera_model_fixture.h"
#include "engine_fixture.h"
#include "imx623.h"
#include "sensor_drv/tests/driver_fixture.h"
#include "soc_isp.h"
#include "soc_isp_scene.h"
#include "tuning_bench_modules.h"

extern "C" {
// These are declared by hand with C linkage so that kAuto can take their addresses. C linkage
// carries no parameter types, so the linker will not notice a signature that drifts from the
// definition.
RESULT CamEngineReleaseDpcc(CamEngineHandle_t h);
RESULT CamEngineReleaseAEe(CamEngineHandle_t h);
RESULT CamEngine2DnrRelease(CamEngineHandle_t h);
RESULT CamEngineReleaseAWdr52(CamEngineHandle_t h);
RESULT CamEngineReleaseAcproc(CamEngineHandle_t h);
RESULT CamEngineReleaseAlsc(CamEngineHandle_t h);
RESULT CamEngineReleaseAGc(CamEngineHandle_t h);
RESULT CamEngineReleaseAGe(CamEngineHandle_t h);
RESULT CamEngineReleaseADmsc2(CamEngineHandle_t h);
RESULT CamEngineReleaseABls(CamEngineHandle_t h);
RESULT CamEngineGtmRelease(CamEngineHandle_t h);
RESULT CamEngineReleaseAccm(CamEngineHandle_t h);
}

namespace {

using camera_model::illuminant;
using camera_model::kIlluminants;
using camera_model::kImx623;
using camera_model::kIsp;
using camera_model::kHeight;
using camera_model::kWidth;

// Each chain step's module and the tuning benchmarks' AUTO set-up that replaces the engine's
// own instance.
struct AutoModule {
  // A pointer to member lets one loop in createEngine reach a different handle slot of the
  // engine's modules for each row.
  void *CamEngineModules_t::*member;
  RESULT (*release)(CamEngineHandle_t);
  // Matched by exact text against the names in tuning_bench::kBenches; a name that matches none
  // assigns no handle.
  const char *bench;
};
// The twelve rows are the source of the test's lower bound of 12 recorded steps per frame, so the
// two change together.
const AutoModule kAuto[] = {
    {&CamEngineModules_t::hACcm, CamEngineReleaseAccm, "CCM"},
    {&CamEngineModules_t::hABls, CamEngineReleaseABls, "BLS"},
    {&CamEngineModules_t::hACproc, CamEngineReleaseAcproc, "CPROC"},
    {&CamEngineModules_t::hADpcc, CamEngineReleaseDpcc, "DPCC"},
    {&CamEngineModules_t::hADemosaic2, CamEngineReleaseADmsc2, "DMSC"},
    {&CamEngineModules_t::hALsc, CamEngineReleaseAlsc, "LSC-both"},
    {&CamEngineModules_t::hAEe, CamEngineReleaseAEe, "EE"},
    {&CamEngineModules_t::hAGc, CamEngineReleaseAGc, "GC"},
    {&CamEngineModules_t::hAGe, CamEngineReleaseAGe, "GE"},
    {&CamEngineModules_t::hA2Dnr, CamEngine2DnrRelease, "2DNR"},
    {&CamEngineModules_t::hAGtm, CamEngineGtmRelease, "GTM-EDR"},
    {&CamEngineModules_t::hAWdr52, CamEngineReleaseAWdr52, "WDR-EDR"},
};

// Recorder filled by the engine's callbacks and read by the test, with m guarding both vectors.
// Steps are drained after each frame, while exceptions pile up until the final check.
struct Seen {
  std::mutex m;
  struct Step {
    std::string name;
    RESULT rc;
    float control;
    uint32_t ccmValid, lscValid;
    float ccm[10], lsc[10];
  };
  std::vector<Step> steps;
  std::vector<std::pair<std::string, uint8_t>> exceptions;
  // Static because the engine takes a plain function pointer; the Seen instance comes back through
  // user. The view's values are copied during the call, so the record does not depend on how long
  // the view lives.
  static void step(const char *name, RESULT rc, const CamEngineChainView_t *v, void *user) {
    // Control, flags and weights start at zero and stay so for a step reported without a view.
    Step s{name, rc, 0, 0, 0, {}, {}};
    if (v) {
      s.control = v->control, s.ccmValid = v->ccmAwbValid, s.lscValid = v->lscAwbValid;
      memcpy(s.ccm, v->ccmWeights, sizeof s.ccm);
      memcpy(s.lsc, v->lscWeights, sizeof s.lsc);
    }
    auto *me = static_cast<Seen *>(user);
    std::lock_guard g(me->m);
    me->steps.push_back(s);
  }
  static void exception(uint32_t, void *data, void *user) {
    auto *me = static_cast<Seen *>(user);
    const auto *info = static_cast<const CamEngineExceptionInfo_t *>(data);
    std::lock_guard g(me->m);
    me->exceptions.emplace_back(info->moduleName, info->result);
  }
  // Counts only steps not yet taken. frame() waits for this number to rise, so take() must not run
  // during that wait: with 0 before the frame, the last step makes it 1 and ends the wait.
  size_t count(const char *name) {
    std::lock_guard g(m);
    size_t n = 0;
    for (const Step &s : steps) n += s.name == name;
    return n;
  }
  // Swapping under the lock empties the record and hands it over in one step, so no callback's
  // entry is lost or returned twice.
  std::vector<Step> take() {
    std::lock_guard g(m);
    std::vector<Step> out;
    out.swap(steps);
    return out;
  }
};

class ChainCamera : public camera_model::Camera {
 protected:
  // Runs from the tear-down before the engine is shut down. A test that stopped early may have
  // registered neither library, hence the check of each handle.
  void unregisterLibraries() override {
    if (e_->hAwbCtrlHandle.load()) {
      EXPECT_EQ(CamEngineAwbUnRegister(e_), RET_SUCCESS);
    }
    if (e_->hAeCtrlHandle.load()) {
      EXPECT_EQ(CamEngineAeUnRegister(e_), RET_SUCCESS);
    }
  }
  // The engine created with its modules in AUTO, AE and AWB registered and configured (the
  // engine's AWB configuration sequence: calibration of the output size, then settings).
  void createEngine(CamEngineConfig_t cfg) {
    // Init writes the handle into the local copy of the configuration. On failure the assertion
    // returns before e_ is set, so the tear-down skips the engine.
    ASSERT_EQ(haltest::inTask([&] { return CamEngineInit(&cfg); }), RET_SUCCESS);
    e_ = cfg.hCamEngine;
    CamEngineSetChainObserver(e_, Seen::step, &seen_);
    rtosRunAsTask([&] {
      for (const AutoModule &m : kAuto) {
        // The engine's own instance is released before its slot is overwritten; afterwards no
        // handle to it would be left here.
        ASSERT_EQ(m.release(e_), RET_SUCCESS) << m.bench;
        for (const tuning_bench::Bench &b : tuning_bench::kBenches)
          if (std::string(b.name) == m.bench) e_->modules.*m.member = b.make(e_->hLumic);
        // A failed assertion leaves only this lambda, so the test checks HasFatalFailure after the
        // call.
        ASSERT_NE(e_->modules.*m.member, nullptr) << m.bench;
      }
      ASSERT_EQ(CamEngineAutoCtrlRegisterExceptionCb(e_, Seen::exception, &seen_), RET_SUCCESS);
    });
  }
  // The engine must be started before the libraries are registered, and registration provides the
  // handles that calibration and settings use. Streaming comes last so that the first frame
  // already finds AE and AWB started.
  void start() {
    startEngine();
    rtosRunAsTask([&] {
      unityGains();
      if (HasFatalFailure()) return;
      ASSERT_EQ(CamEngineAeRegister(e_, &Kvo3aAeLib), RET_SUCCESS);
      ASSERT_EQ(CamEngineAwbRegister(e_, &Kvo3aAwbLib), RET_SUCCESS);
      auto *awb = static_cast<AwbCtrlContext_t *>(e_->hAwbCtrlHandle.load());
      auto *ae = static_cast<AeCtrlContext_t *>(e_->hAeCtrlHandle.load());
      const AwbCtrlResolution_t size = {kWidth, kHeight};
      AwbCtrlCalibData_t calib{};
      ASSERT_EQ(AwbCtrlGetCalibData(awb, store_.h, &size, &calib), RET_SUCCESS);
      ASSERT_EQ(AwbCtrlSetCalibData(awb, &calib), RET_SUCCESS);
      CamDeviceAwbConfig_t settings{};
      ASSERT_EQ(AwbCtrlGetConfig(awb, &settings), RET_SUCCESS);
      ASSERT_EQ(AwbCtrlSetConfig(awb, &settings), RET_SUCCESS);
      ASSERT_EQ(AeCtrlStart(ae), RET_SUCCESS);
      ASSERT_EQ(AwbCtrlStart(awb), RET_SUCCESS);
    });
    startStreaming();
  }
  // Waiting for the chain's last step means the frame's earlier steps are already recorded when
  // this returns.
  void frame() {
    Camera::frame([&] { return seen_.count(CAM_ENGINE_CHAIN_LAST_STEP); });
  }
  uint32_t aeState() {
    uint32_t s = 0;
    rtosRunAsTask([&] { EXPECT_EQ(AeCtrlGetStatus(static_cast<AeCtrlContext_t *>(e_->hAeCtrlHandle.load()), &s), 0); });
    return s;
  }
  // Status and result are read in one task. The result starts zeroed and its return code is
  // ignored, so callers look at weightsValid before relying on the weights.
  AwbCtrlResult_t awbResult(uint32_t *state) {
    AwbCtrlResult_t r{};
    rtosRunAsTask([&] {
      auto *awb = static_cast<AwbCtrlContext_t *>(e_->hAwbCtrlHandle.load());
      EXPECT_EQ(AwbCtrlGetStatus(awb, state), RET_SUCCESS);
      (void)AwbCtrlGetResult(awb, &r);
    });
    return r;
  }
  Seen seen_;
};

// From a dark scene under illuminant A, AE and AWB converge and lock within 100 frames; every
// frame steps AE, AWB and the twelve modules in AUTO, whose control value is AE's total gain
// of that frame, colour correction and lens shading get AWB's weights; no exception event.
TEST_F(ChainCamera, ADarkWarmSceneConvergesWithTheModulesFollowing) {
  openSensor(1.0f);
  ASSERT_EQ(soc_isp_scene_illuminant(kIsp, 2856), 0);
  createEngine(engineConfig());
  if (HasFatalFailure()) return;
  start();
  if (HasFatalFailure()) return;
  int aeLocked = -1, awbLocked = -1, lscValidFrames = 0;
  SocI2cSensorExposure first = {};
  // Baseline taken after the sensor was set to its shortest time and unit gains, before the chain
  // has processed a frame.
  ASSERT_EQ(soc_i2c_sensor_exposure(sensor_, &first), 0);
  for (int f = 0; f < 100; f++) {
    frame();
    if (HasFatalFailure()) return;
    const std::vector<Seen::Step> steps = seen_.take();
    ASSERT_GE(steps.size(), 12u) << f;
    // Read after the chain has finished and before the next frame is driven, so it is still the
    // gain this frame's modules received. The comparison below is exact, without tolerance.
    const float total = e_->totalGain.load();
    uint32_t awbState = 0;
    const AwbCtrlResult_t r = awbResult(&awbState);
    for (const Seen::Step &s : steps) {
      if (s.name == "AE" || s.name == "AWB") continue;
      EXPECT_EQ(s.control, total) << s.name << " frame " << f;
      if (s.name == "ACcm" && s.ccmValid) {
        for (unsigned i = 0; i < 10; i++) EXPECT_EQ(s.ccm[i], r.illuWeight[i]) << f;
      }
      // Before AWB reaches the running state the lens shading inputs are not compared, though
      // their valid flag still counts towards lscValidFrames.
      if (s.name == "ALsc" && awbState >= AWB_CTRL_STATE_RUNNING) {
        EXPECT_EQ(s.lscValid, r.weightsValid == 1 ? 1u : 0u) << f;
        for (unsigned i = 0; i < 10; i++) EXPECT_EQ(s.lsc[i], r.illuWeight[i]) << f;
      }
      if (s.name == "ALsc") lscValidFrames += s.lscValid;
    }
    // Keeps the first locked frame only; -1 means not yet, so a lock at frame 0 still passes the
    // final check.
    if (aeLocked < 0 && aeState() == AE_CTRL_STATE_LOCKED) aeLocked = f;
    if (awbLocked < 0 && awbState == AWB_CTRL_STATE_LOCKED && r.weightsValid) awbLocked = f;
  }
  EXPECT_GT(lscValidFrames, 50) << "lens shading followed the AWB weights";
  EXPECT_GE(aeLocked, 0) << "AE locked";
  EXPECT_GE(awbLocked, 0) << "AWB locked";
  SocI2cSensorExposure last = {};
  ASSERT_EQ(soc_i2c_sensor_exposure(sensor_, &last), 0);
  // Time and gain are compared as a product, since AE may raise either. From a time of 0.001 and a
  // gain of 1, the product must end above 0.0015.
  EXPECT_GT(last.int_time_s[0] * last.again[0], 1.5f * first.int_time_s[0] * first.again[0])
      << "the dark start's exposure raised";
  uint32_t state = 0;
  const AwbCtrlResult_t r = awbResult(&state);
  // Index 0 is the first entry of kIlluminants, built for the scene's 2856 K: the scene scales red
  // by about 2.10 and that entry's red gain is about 0.48, which cancels it.
  EXPECT_GT(r.illuWeight[0], 0.9f) << "illuminant A carries the weight";
  std::lock_guard g(seen_.m);
  EXPECT_TRUE(seen_.exceptions.empty()) << seen_.exceptions.size() << " exceptions, first "
                                        << (seen_.exceptions.empty() ? "" : seen_.exceptions[0].first);
}

}  // namespace

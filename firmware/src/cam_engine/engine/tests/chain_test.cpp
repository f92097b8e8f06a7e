// The per-frame chain on the engine over the ISP model with the real tuning modules and AE and
// AWB controllers: the step order of every exposure-statistics event, the frame's control
// value, the exception event, the AWB inputs of colour correction and lens shading, the EDR
// hand-over, the metadata paths, and registration and metadata replacement racing the chain.
// The AE and AWB libraries under the controllers are stand-ins whose answers the cases pin.
#include <string.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "accm.h"
#include "ae_ctrl.h"
#include "age.h"
#include "awb_ctrl.h"
#include "awb_store.h"
#include "cam_engine_chain.h"
#include "cam_engine_ctx.h"
#include "cam_engine_module_api.h"
#include "engine_fixture.h"
#include "stand_in_sensor.h"
#include "fw_console_capture.h"
#include "isi.h"
#include "soc_testing.h"

namespace {

using enginetest::Engine;
using haltest::eventually;
using haltest::inTask;

constexpr uint16_t kWidth = 64, kHeight = 64;
const char *const kModules[] = {"ACcm", "ABls", "ACproc", "ADpcc", "ADemosaic", "ALsc",
                                "AEe",  "AGc",  "AGe",    "A2Dnr", "AGtm",      "AWdr"};


enginetest::StandInSensor gSensor;

// One step as the observer saw it.
struct Step {
  std::string name;
  RESULT rc;
  bool hasView;
  float control, edr;
  uint32_t ccmValid, lscValid, edrValid;
  float ccm[10], lsc[10];
};

struct Recorder {
  std::mutex m;
  std::vector<Step> steps;
  static void cb(const char *name, RESULT rc, const CamEngineChainView_t *v, void *user) {
    Step s{name, rc, v != nullptr, 0, 0, 0, 0, 0, {}, {}};
    if (v) {
      s.control = v->control, s.edr = v->edr, s.ccmValid = v->ccmAwbValid, s.lscValid = v->lscAwbValid;
      s.edrValid = v->edrValid;
      memcpy(s.ccm, v->ccmWeights, sizeof s.ccm);
      memcpy(s.lsc, v->lscWeights, sizeof s.lsc);
    }
    auto *r = static_cast<Recorder *>(user);
    std::lock_guard g(r->m);
    r->steps.push_back(s);
  }
  std::vector<Step> take() {
    std::lock_guard g(m);
    std::vector<Step> out;
    out.swap(steps);
    return out;
  }
  size_t count(const char *name) {
    std::lock_guard g(m);
    size_t n = 0;
    for (const Step &s : steps) n += s.name == name;
    return n;
  }
};

const Step *find(const std::vector<Step> &steps, const char *name) {
  for (const Step &s : steps)
    if (s.name == name) return &s;
  return nullptr;
}

struct Exceptions {
  std::mutex m;
  std::vector<std::pair<std::string, uint8_t>> seen;
  static void cb(uint32_t event, void *data, void *user) {
    auto *e = static_cast<Exceptions *>(user);
    const auto *info = static_cast<const CamEngineExceptionInfo_t *>(data);
    std::lock_guard g(e->m);
    if (event == CAM_ENGINE_EVENT_AUTO_CTRL_EXCEPTION) e->seen.emplace_back(info->moduleName, info->result);
  }
};

// Stand-in AE and AWB libraries: fixed answers, the metadata inputs they were given.
struct Libraries {
  std::mutex m;
  AeiOutput_t ae{};
  AeiMetaDataOutput_t aeMeta{6.0f, 77.0f};
  std::vector<AeiMetaDataInput_t> aeMetaInputs;
  AwbiOutput_t awb{};
  AwbiMetaDataOutput_t awbMeta{};
  std::vector<AwbiMetaDataInput_t> awbMetaInputs;
  bool keepInputs = true;
  std::atomic<int> inconsistent{0};
};
Libraries gLib;
int gHandle;

RESULT create(void **h, uint8_t) { return *h = &gHandle, RET_SUCCESS; }
RESULT release(void *, uint8_t) { return RET_SUCCESS; }
RESULT aeRun(void *, const AeiInput_t *, AeiOutput_t *out) {
  std::lock_guard g(gLib.m);
  *out = gLib.ae;
  return RET_SUCCESS;
}
RESULT aeMetaRun(void *, const AeiMetaDataInput_t *in, AeiMetaDataOutput_t *out) {
  std::lock_guard g(gLib.m);
  // A record replaced while streaming comes whole: its words all carry one value.
  for (unsigned i = 0; i < 4; i++)
    if (in->exposureTime[i] != in->integTimeMax || in->gain[i] != in->integTimeMax * in->integTimeMax)
      gLib.inconsistent++;
  if (gLib.keepInputs) gLib.aeMetaInputs.push_back(*in);
  *out = gLib.aeMeta;
  return RET_SUCCESS;
}
RESULT awbRun(void *, const AwbiInput_t *, AwbiOutput_t *out) {
  std::lock_guard g(gLib.m);
  *out = gLib.awb;
  return RET_SUCCESS;
}
RESULT awbMetaRun(void *, const AwbiMetaDataInput_t *in, AwbiMetaDataOutput_t *out) {
  std::lock_guard g(gLib.m);
  if (gLib.keepInputs) gLib.awbMetaInputs.push_back(*in);
  *out = gLib.awbMeta;
  return RET_SUCCESS;
}
const AeiLib_t kAeLib = {create, release, aeRun, aeMetaRun};
const AwbiLib_t kAwbLib = {create, release, awbRun, awbMetaRun};

class Chain : public Engine {
 protected:
  void SetUp() override {
    Engine::SetUp();
    ASSERT_EQ(inTask([&] { return CamCalibDbCreate(&store_); }), RET_SUCCESS);
    heap_ = routingtest::freeHeap();  // the store outlives the engine
    if (getenv("CHAIN_TRACE")) glb_level = 0x1f;
    ASSERT_EQ(init(config()), RET_SUCCESS);
    setIspGain(256);
    ASSERT_EQ(inTask([&] { return LumicIspDgEnable(e_->hLumic); }), RET_SUCCESS);  // the ISP is off: at once
    CamEngineSetChainObserver(e_, Recorder::cb, &rec_);
    {
      std::lock_guard g(gLib.m);
      gLib.ae = {};
      gLib.ae.sensorGain = 2, gLib.ae.intTime = 0.01f, gLib.ae.aGain = 2, gLib.ae.dGain = 1, gLib.ae.ispGain = 1;
      gLib.ae.aeState = 1, gLib.ae.meanLuma = 50, gLib.ae.luxIndex = 300;
      gLib.awb = {};
      for (unsigned i = 0; i < 4; i++) gLib.awb.wbGain[i] = 1.5f;
      for (unsigned i = 0; i < 10; i++) gLib.awb.illuWeight[i] = 0.01f * (i + 1);
      gLib.awb.awbStatus = 1;
      gLib.awb.awbCCT = 5000;
      gLib.awbMeta = {};
      for (unsigned i = 0; i < 10; i++) gLib.awbMeta.illuWeight[i] = 0.1f * (i + 1);
      for (unsigned i = 0; i < 9; i++) gLib.awbMeta.ccMatrix[i] = i % 4 == 0 ? 1.25f : 0.0625f;
      gLib.awbMeta.ccOffset[0] = 3;
      gLib.aeMetaInputs.clear();
      gLib.awbMetaInputs.clear();
      gLib.keepInputs = true;
      gLib.inconsistent = 0;
    }
  }
  void TearDown() override {
    if (e_) {
      if (e_->hAwbCtrlHandle.load()) {
        EXPECT_EQ(inTask([&] { return CamEngineAwbUnRegister(e_); }), RET_SUCCESS);
      }
      if (e_->hAeCtrlHandle.load()) {
        EXPECT_EQ(inTask([&] { return CamEngineAeUnRegister(e_); }), RET_SUCCESS);
      }
      e_->hSensor.store(nullptr);
      e_->hCamCalibDb.store(nullptr);
    }
    Engine::TearDown();
    inTask([&] { return CamCalibDbRelease(&store_); });
    if (getenv("CHAIN_TRACE")) {
      glb_level = 0;
      printf("%s", fwtest::consoleTake().c_str());
    }
  }
  void stream() {
    CamEngineStartConfig_t k = enginetest::tpgStart(kWidth, kHeight);
    ASSERT_EQ(inTask([&] { return CamEngineStart(e_, &k); }), RET_PENDING);
    ASSERT_EQ(done_.wait(1).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_START}, RET_SUCCESS));
    ASSERT_EQ(inTask([&] { return CamEngineStartStreaming(e_, 0); }), RET_PENDING);
    ASSERT_EQ(done_.wait(2).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_START_STREAMING}, RET_SUCCESS));
  }
  // One model frame: its exposure statistics reach the chain, which steps every module.
  void modelFrame() {
    const size_t before = rec_.count(CAM_ENGINE_CHAIN_LAST_STEP);
    ASSERT_EQ(soc_isp_frame(drvtest::kIsp, 1), 0);
    ASSERT_TRUE(eventually([&] { return rec_.count(CAM_ENGINE_CHAIN_LAST_STEP) > before; }));
  }
  // One exposure-statistics event straight into the measurement callback; its steps.
  std::vector<Step> event() {
    inTask([&] {
      CamEngineLumicDrvMeasureCb(LUMIC_ISP_EVENT_EXPV2, &stats_, e_);
      return 0;
    });
    return rec_.take();
  }
  void setIspGain(uint16_t gainR) {
    const LumicIspDgConfig_t dg = {gainR, 256, 256, 256};
    ASSERT_EQ(inTask([&] { return LumicIspDgSetConfig(e_->hLumic, &dg); }), RET_SUCCESS);
  }
  void registerAe() {
    ASSERT_EQ(inTask([&] { return CamEngineAeRegister(e_, &kAeLib); }), RET_SUCCESS);
  }
  // AWB over the memory input (no sensor), with a calibration store.
  void registerAwb() {
    e_->inputType = 2;
    e_->hCamCalibDb.store(store_);
    ASSERT_EQ(inTask([&] { return CamEngineAwbRegister(e_, &kAwbLib); }), RET_SUCCESS);
  }
  AeCtrlContext_t *ae() { return static_cast<AeCtrlContext_t *>(e_->hAeCtrlHandle.load()); }
  AwbCtrlContext_t *awb() { return static_cast<AwbCtrlContext_t *>(e_->hAwbCtrlHandle.load()); }
  CamEngineFrameMetadata_t metadata(uint32_t aeMode, uint32_t awbMode) {
    CamEngineFrameMetadata_t m{};
    m.aeMode = aeMode;
    m.awbMode = awbMode;
    return m;
  }
  Recorder rec_;
  LumicIspExpV2Statistics_t stats_{};
  CamCalibDbHandle_t store_ = nullptr;
};

// Every exposure-statistics event of streamed model frames steps the twelve modules once, in
// their fixed order; with neither controller nothing else runs.
TEST_F(Chain, EveryExposureEventStepsEveryModuleOnceInOrder) {
  stream();
  constexpr int kFrames = 20;
  for (int f = 0; f < kFrames; f++) {
    modelFrame();
    if (HasFatalFailure()) return;
  }
  const std::vector<Step> steps = rec_.take();
  ASSERT_EQ(steps.size(), 12u * kFrames);
  for (size_t i = 0; i < steps.size(); i++) {
    EXPECT_EQ(steps[i].name, kModules[i % 12]) << "step " << i;
    EXPECT_TRUE(steps[i].rc == RET_SUCCESS || steps[i].rc == RET_CANCELED) << steps[i].name;
  }
}

// The control value without a running AE: the sensor's gain (by sensor type) times the ISP
// digital gain, the metadata sensor gain for a memory input, 0 otherwise; a wrong sensor type
// ends the frame before any module. With the configuration-status mode on, every frame, also
// one that ends early, publishes its configuration status (the next frame request waits for
// it; this engine's direct device answers that it has none).
struct ControlCase {
  const char *name;
  bool sensor;
  uint32_t sensorType, inputType;
  float sensorGain, hdrGain, metaGain;
  uint16_t ispGainR;  // U8.8
  bool modulesRun;
  float control;
};

const ControlCase kControlCases[] = {
    {"LinearSensor", true, 0, 1, 3.5f, 9, 0, 512, true, 7.0f},
    {"NativeHdrSensorUsesTheFirstMember", true, 2, 1, 3.5f, 9, 0, 256, true, 3.5f},
    {"StitchingSensorUsesTheThirdMember", true, 1, 1, 3.5f, 9, 0, 128, true, 4.5f},
    {"WrongSensorTypeEndsTheFrame", true, 3, 1, 3.5f, 9, 0, 256, false, 0},
    {"MemoryInputUsesTheMetadataGain", false, 0, 2, 0, 0, 1.5f, 512, true, 3.0f},
    {"OtherInputWithoutSensorGivesZero", false, 0, 1, 0, 0, 1.5f, 512, true, 0.0f},
};

class ControlValue : public Chain, public testing::WithParamInterface<ControlCase> {};

TEST_P(ControlValue, OfTheFrame) {
  const ControlCase &k = GetParam();
  gSensor.gain = k.sensorGain;
  gSensor.hdrGain = k.hdrGain;
  e_->sensorType = k.sensorType;
  e_->inputType = k.inputType;
  if (k.sensor) e_->hSensor.store(&gSensor);
  setIspGain(k.ispGainR);
  CamEngineFrameMetadata_t m = metadata(2, 2);
  m.sensorGain[0] = k.metaGain;
  ASSERT_EQ(CamEngineStoreFrameMetadata(e_, &m), RET_SUCCESS);
  e_->mcmRegCfgMode = 1;
  routingtest::Traces t;
  const std::vector<Step> steps = event();
  EXPECT_TRUE(t.has("not support updateCfgStatus\n"));
  if (!k.modulesRun) {
    EXPECT_TRUE(steps.empty());
    return;
  }
  ASSERT_EQ(steps.size(), 12u);
  for (const Step &s : steps) EXPECT_FLOAT_EQ(s.control, k.control) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlValue, testing::ValuesIn(kControlCases),
                         [](const testing::TestParamInfo<ControlCase> &i) { return std::string(i.param.name); });

// With AE started its result decides: the total gain in gain mode, the lux index in lux mode,
// both kept by the engine; AE runs before AWB and both before the modules.
TEST_F(Chain, AStartedAeGivesTheTotalGainOrTheLuxIndex) {
  e_->hSensor.store(&gSensor);
  registerAe();
  registerAwb();
  ASSERT_EQ(inTask([&] { return AeCtrlStart(ae()) | AwbCtrlStart(awb()); }), RET_SUCCESS);
  for (const uint32_t mode : {0u, 1u}) {
    SCOPED_TRACE(mode);
    e_->autoWorkMode = mode;
    const std::vector<Step> steps = event();
    ASSERT_EQ(steps.size(), 14u);
    EXPECT_EQ(steps[0].name, "AE");
    EXPECT_EQ(steps[1].name, "AWB");
    AeCtrlResult_t r{};
    ASSERT_EQ(inTask([&] { return AeCtrlGetResult(ae(), &r); }), RET_SUCCESS);
    EXPECT_EQ(e_->totalGain.load(), r.totalGain);
    EXPECT_EQ(e_->luxIndex.load(), r.lumaIndex);
    EXPECT_FLOAT_EQ(steps[2].control, mode == 0 ? r.totalGain : r.lumaIndex);
  }
}

// A module whose auto table its range check refuses raises exactly one exception event per
// frame with its name and result byte; the modules after it still run. A module in AUTO with
// a sound table follows the control value and raises nothing.
TEST_F(Chain, AFailingModuleRaisesOneExceptionAndTheChainGoesOn) {
  Exceptions ex;
  ASSERT_EQ(inTask([&] { return CamEngineIspNotifyRegisterEventCb(e_, 0x5000, Exceptions::cb, &ex); }), RET_SUCCESS);
  Exceptions other;
  EXPECT_EQ(inTask([&] { return CamEngineIspNotifyRegisterEventCb(e_, 0x5000, Exceptions::cb, &other); }), RET_BUSY);
  auto *ge = static_cast<AGeHandle_t>(e_->modules.hAGe);
  AGeAutoParamTable_t bad{};
  bad.autoLevel = 2;
  bad.gain[0] = 1, bad.gain[1] = 16;
  bad.threshold[0] = 600, bad.threshold[1] = 700;  // above the block's 511.99
  ASSERT_EQ(inTask([&] { return AGeSetAutoParamTable(ge, &bad) | AGeEnable(ge) | AGeSetMode(ge, AUTO_MODE); }),
            RET_SUCCESS);
  stream();
  e_->hSensor.store(&gSensor);  // after the start, which takes the start record's
  for (int f = 0; f < 3; f++) {
    gSensor.gain = 2.0f + f;  // a new gain every frame: GE recalculates
    modelFrame();
    if (HasFatalFailure()) return;
    const std::vector<Step> steps = rec_.take();
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_EQ(find(steps, "AGe")->rc, RET_OUT_OF_RANGE);
    EXPECT_EQ(steps.back().name, "AWdr");
    std::lock_guard g(ex.m);
    ASSERT_EQ(ex.seen.size(), size_t(f + 1));
    EXPECT_EQ(ex.seen.back(), std::make_pair(std::string("AGe"), uint8_t{RET_OUT_OF_RANGE}));
  }
  EXPECT_TRUE(other.seen.empty());
  AGeAutoParamTable_t good = bad;
  good.threshold[0] = 10, good.threshold[1] = 160;
  ASSERT_EQ(inTask([&] { return AGeSetAutoParamTable(ge, &good); }), RET_SUCCESS);
  for (const float gain : {5.5f, 8.5f}) {
    gSensor.gain = gain;
    modelFrame();
    if (HasFatalFailure()) return;
    const std::vector<Step> steps = rec_.take();
    EXPECT_EQ(find(steps, "AGe")->rc, RET_SUCCESS) << gain;
    EXPECT_FLOAT_EQ(find(steps, "AGe")->control, gain);
    float threshold = 0;
    uint32_t running = 0, mode = 0;
    ASSERT_EQ(inTask([&] { return AGeGetStatus(ge, &running, &mode, &threshold); }), RET_SUCCESS);
    EXPECT_NEAR(threshold, 10 + (gain - 1) / 15 * 150, 0.01) << gain;
  }
  std::lock_guard g(ex.m);
  EXPECT_EQ(ex.seen.size(), 3u);
}

// The registration of the layer above's callbacks, by class and event.
TEST_F(Chain, EventCallbackRegistrationCases) {
  Exceptions ex;
  struct Case {
    const char *name;
    CamEngineHandle_t h;
    uint32_t event;
    CamEngineEventCb_t cb;
    RESULT expected;
  };
  const Case cases[] = {
      {"null callback", e_, 0x5000, nullptr, RET_NULL_POINTER},
      {"null handle", nullptr, 0x5000, Exceptions::cb, RET_WRONG_HANDLE},
      {"buffer events", e_, 0x2001, Exceptions::cb, RET_NOT_SUPPORT},
      {"unknown class", e_, 0x3000, Exceptions::cb, RET_NOT_SUPPORT},
      {"ISP event other than safety", e_, 0x1005, Exceptions::cb, RET_NOT_SUPPORT},
      {"exception event with another id", e_, 0x5001, Exceptions::cb, RET_NOT_SUPPORT},
      {"exception", e_, 0x5000, Exceptions::cb, RET_SUCCESS},
      {"exception again", e_, 0x5000, Exceptions::cb, RET_BUSY},
      {"safety event", e_, 0x1011, Exceptions::cb, RET_SUCCESS},
  };
  for (const Case &c : cases)
    EXPECT_EQ(inTask([&] { return CamEngineIspNotifyRegisterEventCb(c.h, c.event, c.cb, &ex); }), c.expected)
        << c.name;
  EXPECT_EQ(inTask([&] { return CamEngineIspFuSaDeRegisterEventCb(e_); }), RET_SUCCESS);
  EXPECT_EQ(CamEngineAutoCtrlRegisterExceptionCb(e_, nullptr, nullptr), RET_NULL_POINTER);
  EXPECT_EQ(CamEngineAutoCtrlRegisterExceptionCb(nullptr, Exceptions::cb, nullptr), RET_WRONG_HANDLE);
  // A name longer than the record keeps its first 31 characters and the terminator.
  CamEngineAutoCtrlExceptionCb(e_, "AModuleNameOfMoreThanThirtyTwoCharacters", 0x1234);
  std::lock_guard g(ex.m);
  ASSERT_EQ(ex.seen.size(), 1u);
  EXPECT_EQ(ex.seen[0], std::make_pair(std::string("AModuleNameOfMoreThanThirtyTwoC"), uint8_t{0x34}));
}

TEST_F(Chain, RegistrationRefusedWhileStreaming) {
  stream();
  Exceptions ex;
  EXPECT_EQ(inTask([&] { return CamEngineIspNotifyRegisterEventCb(e_, 0x5000, Exceptions::cb, &ex); }),
            RET_WRONG_STATE);
}

// A locked AWB still gets the statistics and feeds lens shading, but colour correction gets no
// valid AWB result; a running AWB feeds both.
TEST_F(Chain, ALockedAwbFeedsLensShadingAndNotColourCorrection) {
  registerAwb();
  ASSERT_EQ(inTask([&] { return AwbCtrlStart(awb()); }), RET_SUCCESS);
  std::vector<Step> steps = event();
  ASSERT_NE(find(steps, "AWB"), nullptr);
  uint32_t state = 0;
  ASSERT_EQ(inTask([&] { return AwbCtrlGetStatus(awb(), &state); }), RET_SUCCESS);
  ASSERT_EQ(state, uint32_t{AWB_CTRL_STATE_RUNNING});
  steps = event();
  const Step *ccm = find(steps, "ACcm"), *lsc = find(steps, "ALsc");
  ASSERT_TRUE(ccm && lsc);
  EXPECT_EQ(ccm->ccmValid, 1u);
  EXPECT_EQ(lsc->lscValid, 1u);
  for (unsigned i = 0; i < 10; i++) {
    EXPECT_FLOAT_EQ(ccm->ccm[i], 0.01f * (i + 1));
    EXPECT_FLOAT_EQ(lsc->lsc[i], 0.01f * (i + 1));
  }
  {
    std::lock_guard g(gLib.m);
    gLib.awb.awbStatus = 2;  // converged: the controller locks
  }
  for (int f = 0; f < 10 && state != AWB_CTRL_STATE_LOCKED; f++) {
    event();
    ASSERT_EQ(inTask([&] { return AwbCtrlGetStatus(awb(), &state); }), RET_SUCCESS);
  }
  ASSERT_EQ(state, uint32_t{AWB_CTRL_STATE_LOCKED});
  steps = event();
  ASSERT_NE(find(steps, "AWB"), nullptr) << "a locked AWB still receives the statistics";
  ccm = find(steps, "ACcm"), lsc = find(steps, "ALsc");
  ASSERT_TRUE(ccm && lsc);
  EXPECT_EQ(ccm->ccmValid, 0u);
  for (float w : ccm->ccm) EXPECT_EQ(w, 0.0f);
  EXPECT_EQ(lsc->lscValid, 1u);
  for (unsigned i = 0; i < 10; i++) EXPECT_FLOAT_EQ(lsc->lsc[i], 0.01f * (i + 1));
}

// Tone mapping's two outputs, zeroed every frame, are what wide dynamic range gets, and the
// engine keeps the EDR value.
TEST_F(Chain, ToneMappingsEdrReachesWideDynamicRange) {
  stream();
  for (int f = 0; f < 3; f++) {
    modelFrame();
    if (HasFatalFailure()) return;
    const std::vector<Step> steps = rec_.take();
    const Step *gtm = find(steps, "AGtm"), *wdr = find(steps, "AWdr");
    ASSERT_TRUE(gtm && wdr);
    EXPECT_EQ(wdr->edr, gtm->edr);
    EXPECT_EQ(wdr->edrValid, gtm->edrValid);
    EXPECT_EQ(e_->edrVaule.load(), gtm->edr);
  }
}

// Metadata AE, with AE registered but not started: the library's gain (or lux index) is the
// control value and the engine keeps both; the input is built from the record.
TEST_F(Chain, MetadataAeGivesTheControlValue) {
  e_->inputType = 2;  // the limits come from the record
  registerAe();
  CamEngineFrameMetadata_t m = metadata(1, 2);
  m.integrationTimeRange[0] = {30000, 20, 0};
  m.analogGainRange[0] = {16, 1.5f, 0};
  m.digitalGainRange[0] = {4, 2, 0};
  for (unsigned i = 0; i < 4; i++) {
    m.integrationTime[i] = 1000 * (i + 1);
    m.analogGain[i] = 2.0f + i;
    m.digitalGain[i] = 1.5f;
  }
  std::vector<Step> steps = event();
  ASSERT_EQ(steps.size(), 12u);
  EXPECT_NE(steps[0].control, 6.0f) << "no metadata before a record is set";
  ASSERT_EQ(CamEngineStoreFrameMetadata(e_, &m), RET_SUCCESS);
  for (const uint32_t mode : {0u, 1u}) {
    e_->autoWorkMode = mode;
    steps = event();
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_FLOAT_EQ(steps[0].control, mode == 0 ? 6.0f : 77.0f);
    EXPECT_EQ(e_->totalGain.load(), 6.0f);
    EXPECT_EQ(e_->luxIndex.load(), 77.0f);
  }
  std::lock_guard g(gLib.m);
  ASSERT_EQ(gLib.aeMetaInputs.size(), 2u);
  const AeiMetaDataInput_t &in = gLib.aeMetaInputs.back();
  for (unsigned i = 0; i < 4; i++) {
    EXPECT_EQ(in.exposureTime[i], 1000.0f * (i + 1));
    EXPECT_EQ(in.gain[i], (2.0f + i) * 1.5f);
  }
}

// Metadata AWB, with AWB registered but not running: lens shading gets all ten weights of the
// step (not the words after the record's seven), the record keeps the first seven, and colour
// correction takes the step's matrix and offsets.
TEST_F(Chain, MetadataAwbFeedsLensShadingAllTenWeights) {
  registerAwb();
  CamEngineFrameMetadata_t m = metadata(2, 1);
  m.junctionTemperature = 45.0f;
  m.awbMetaInput[0] = 0x11, m.awbMetaInput[1] = 0x22, m.awbMetaInput[2] = 0x33, m.awbMetaInput[3] = 0x44;
  ASSERT_EQ(CamEngineStoreFrameMetadata(e_, &m), RET_SUCCESS);
  const std::vector<Step> steps = event();
  const Step *ccm = find(steps, "ACcm"), *lsc = find(steps, "ALsc");
  ASSERT_TRUE(ccm && lsc);
  EXPECT_EQ(ccm->ccmValid, 0u);
  EXPECT_EQ(lsc->lscValid, 1u);
  for (unsigned i = 0; i < 10; i++) EXPECT_FLOAT_EQ(lsc->lsc[i], 0.1f * (i + 1)) << i;
  {
    osYieldLockGuard g(e_->chain.metaLock);
    for (unsigned i = 0; i < 7; i++) EXPECT_FLOAT_EQ(e_->chain.frameMetadata.awbWeights[i], 0.1f * (i + 1));
    EXPECT_EQ(e_->chain.frameMetadata.junctionTemperature, 45.0f) << "the words after the weights stay";
    EXPECT_EQ(e_->chain.frameMetadata.awbMetaInput[0], 0x11u);
  }
  CamEngineCcmConfig_t applied{};
  ASSERT_EQ(inTask([&] { return ACcmGetConfigure(static_cast<ACcmHandle_t>(e_->modules.hACcm), &applied); }),
            RET_SUCCESS);
  EXPECT_EQ(applied.ccMatrix[0], 1.25f);
  EXPECT_EQ(applied.ccMatrix[1], 0.0625f);
  EXPECT_EQ(applied.ccOffset[0], 3.0f);
  std::lock_guard g(gLib.m);
  ASSERT_EQ(gLib.awbMetaInputs.size(), 1u);
  float temperature = 0;
  memcpy(&temperature, &gLib.awbMetaInputs[0].metaValue, sizeof temperature);
  EXPECT_EQ(temperature, 45.0f);
  EXPECT_EQ(memcmp(gLib.awbMetaInputs[0].wbGain, m.awbMetaInput, sizeof m.awbMetaInput), 0);
}

// A full buffer's metadata carries the AWB result's ten weights under the calibration's
// illumination names for the output size; without a running AWB every entry is zero.
TEST_F(Chain, TheBufferMetadataCarriesTheAwbWeights) {
  aaatest::AwbStore store({{"A", 0.5f, 2}, {"TL84", 0.8f, 1.2f}, {"D65", 1, 1}});
  e_->outFormWindow = {0, 0, 1920, 1080};
  registerAwb();
  e_->hCamCalibDb.store(store.h);
  PicBufMetaData_t m{};
  inTask([&] {
    CamEngineGetSensorInfo(e_, &m);
    return 0;
  });
  for (const PicBufMetaCct_t &c : m.cctConfig) EXPECT_EQ(c.cctWeight, 0.0f) << "AWB not started";
  ASSERT_EQ(inTask([&] { return AwbCtrlStart(awb()); }), RET_SUCCESS);
  event();
  inTask([&] {
    CamEngineGetSensorInfo(e_, &m);
    return 0;
  });
  EXPECT_STREQ(m.cctConfig[0].cctName, "A");
  EXPECT_STREQ(m.cctConfig[2].cctName, "D65");
  for (unsigned i = 0; i < 10; i++) EXPECT_FLOAT_EQ(m.cctConfig[i].cctWeight, 0.01f * (i + 1)) << i;
  e_->hCamCalibDb.store(store_);
}

// While model frames stream, controllers are registered and removed, the buffer metadata is
// filled and metadata records replaced from three other threads: every frame steps every
// module, and every record the metadata AE step sees is one whole record.
TEST_F(Chain, RegistrationAndMetadataReplacementRaceTheChain) {
  {
    std::lock_guard g(gLib.m);
    gLib.keepInputs = false;
  }
  e_->inputType = 2;
  stream();
  e_->hSensor.store(&gSensor);
  e_->hCamCalibDb.store(store_);
  std::atomic<bool> stop{false};
  std::thread registrar([&] {
    for (int i = 0; i < 40 && !stop; i++) {
      inTask([&] { return CamEngineAeRegister(e_, &kAeLib); });
      inTask([&] { return CamEngineAwbRegister(e_, &kAwbLib); });
      std::this_thread::yield();
      inTask([&] { return CamEngineAwbUnRegister(e_); });
      inTask([&] { return CamEngineAeUnRegister(e_); });
    }
  });
  std::thread filler([&] {  // the buffer metadata fill, as full buffers come back
    PicBufMetaData_t m{};
    while (!stop) {
      inTask([&] {
        CamEngineGetSensorInfo(e_, &m);
        return 0;
      });
    }
  });
  std::thread writer([&] {
    for (uint32_t k = 1; !stop; k++) {
      CamEngineFrameMetadata_t m = metadata(1, 1);
      m.integrationTimeRange[0].max = k;
      for (unsigned i = 0; i < 4; i++) {
        m.integrationTime[i] = k;
        m.analogGain[i] = static_cast<float>(k);
        m.digitalGain[i] = static_cast<float>(k);
      }
      CamEngineStoreFrameMetadata(e_, &m);
      std::this_thread::yield();
    }
  });
  for (int f = 0; f < 40; f++) {
    modelFrame();
    if (HasFatalFailure()) break;
  }
  stop = true;
  registrar.join();
  filler.join();
  writer.join();
  EXPECT_EQ(gLib.inconsistent.load(), 0);
}

}  // namespace

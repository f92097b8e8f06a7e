// The engine from creation to shutdown over the ISP model: starts by input kind, the paths
// and their buffers, 100 model frames, the stop, and every buffer back in its manager once.
#include <string.h>

#include <atomic>
#include <set>
#include <thread>

#include "cam_engine_chain.h"
#include "cam_engine_ctx.h"
#include "cam_engine_metadata.h"
#include "cam_engine_module_api.h"
#include "engine_fixture.h"
#include "stand_in_sensor.h"
#include "isi.h"
#include "lumic_mi_api.h"
#include "sensor_emu.h"
#include "soc_isp_mcm.h"
#include "soc_memory.h"
#include "soc_semu.h"
#include "soc_testing.h"

namespace {

using enginetest::Engine;
using haltest::eventually;
using haltest::inTask;

constexpr uint64_t kPoison64 = 0xa5a5a5a5a5a5a5a5ull;
constexpr uint32_t kPoison32 = 0xa5a5a5a5u;
float poisonFloat() {
  float f;
  memcpy(&f, &kPoison32, sizeof f);
  return f;
}
constexpr uint16_t kImageWidth = 64, kImageHeight = 64;

CamEngineStartConfig_t patternStart() { return enginetest::tpgStart(kImageWidth, kImageHeight); }

// Raw image data through the acquisition like a sensor, without a sensor handle.
CamEngineStartConfig_t imageStart() {
  CamEngineStartConfig_t k = {};
  k.type = CAM_ENGINE_INPUT_IMAGE;
  enginetest::sensorInput(&k, kImageWidth, kImageHeight);
  return k;
}

// The sensor's fixed gains and times, which every full buffer's metadata must carry.
enginetest::StandInSensor &standInSensor() {
  static enginetest::StandInSensor s;
  s.gain = 3.5f, s.intTime = 0.010f, s.aGain = 2.5f, s.dGain = 1.25f, s.ranges = true;
  return s;
}
enginetest::StandInSensor &gFixedSensor = standInSensor();

CamEngineStartConfig_t sensorStart() {
  CamEngineStartConfig_t k = imageStart();
  k.type = CAM_ENGINE_INPUT_SENSOR;
  k.hSensor = &gFixedSensor;
  return k;
}

// The sensor emulator's driver on the emulator's window model, opened in a linear mode with a
// gain and time of its own; made once for the program, before any test takes its heap baseline.
struct Emulator : testing::Environment {
  static inline IsiSensor_t table = {};
  static inline IsiSensorHandle_t handle = nullptr;
  void SetUp() override {
    ASSERT_EQ(soc_semu_attach(), 0);
    soc_semu_reset();
    ASSERT_EQ(inTask([] {
                IsiSensorInstanceConfig_t c = {};
                c.pSensor = &table;
                float again[4] = {3.3f}, dgain[4] = {1.5f}, time[4] = {0.02f};
                RESULT rc = Semu_IsiGetSensorIss(&table);
                if (rc == RET_SUCCESS) rc = Semu_IsiCreateIss(&c, &handle);
                if (rc == RET_SUCCESS) rc = Semu_IsiOpenIss(handle, 0);
                if (rc == RET_SUCCESS) rc = Semu_IsiSetAGainIss(handle, again) | Semu_IsiSetDGainIss(handle, dgain);
                return rc == RET_SUCCESS ? Semu_IsiSetIntTimeIss(handle, time) : rc;
              }),
              RET_SUCCESS);
  }
};
const testing::Environment *const kEmulator = testing::AddGlobalTestEnvironment(new Emulator);

CamEngineStartConfig_t emulatorStart() {
  CamEngineStartConfig_t k = sensorStart();
  k.hSensor = Emulator::handle;
  return k;
}

// The sensor fields of a full buffer's metadata as the sensor's driver reports them now.
void expectDriversSensorFields(const PicBufMetaData_t *m, IsiSensorHandle_t s) {
  IsiSensorAeBaseInfo_t ae = {};
  IsiSensorMode_t mode = {};
  float again[4] = {}, dgain[4] = {}, time[4] = {};
  ASSERT_EQ(inTask([&] {
              return IsiGetAeBaseInfoIss(s, &ae) | IsiGetModeIss(s, &mode) | IsiGetAGainIss(s, again) |
                     IsiGetDGainIss(s, dgain) | IsiGetIntTimeIss(s, time);
            }),
            RET_SUCCESS);
  ASSERT_EQ(mode.hdrMode, ISI_SENSOR_MODE_LINEAR);
  EXPECT_GT(ae.curGain, 1.0f);
  EXPECT_EQ(m->sensorGain[0], ae.curGain);
  EXPECT_EQ(m->integrationTimeUs[0], ae.curIntTime * 1000000.0f);
  EXPECT_EQ(m->integrationTime[0], static_cast<uint32_t>(time[0] * 1000000.0f));
  EXPECT_EQ(m->integrationTimeRange[0].max, static_cast<uint32_t>(ae.intTimeRange[4].max * 1000000.0f));
  EXPECT_EQ(m->analogGain[0], again[0]);
  EXPECT_EQ(m->analogGainRange[0].max, ae.aGainRange[4].max);
  EXPECT_EQ(m->digitalGain[0], dgain[0]);
  EXPECT_EQ(m->digitalGainRange[0].max, ae.dGainRange[4].max);
  EXPECT_EQ(m->exposureNum, 1u);
  EXPECT_EQ(m->bitWidth, mode.bitWidth);
  EXPECT_EQ(m->bayerPattern, mode.bayerPattern);
  EXPECT_EQ(m->sensorMode, 0u);
}

// The sensor fields of a full buffer's metadata, at their offsets in the record Linux reads.
void expectSensorFields(const PicBufMetaData_t *m) {
  const auto *bytes = reinterpret_cast<const uint8_t *>(m);
  auto f32 = [&](size_t off) {
    float v;
    memcpy(&v, bytes + off, sizeof v);
    return v;
  };
  auto u32 = [&](size_t off) {
    uint32_t v;
    memcpy(&v, bytes + off, sizeof v);
    return v;
  };
  EXPECT_EQ(f32(80), 3.5f);      // sensorGain[0]
  EXPECT_EQ(f32(96), 10000.0f);  // integrationTimeUs[0]
  EXPECT_EQ(u32(528), 10000u);   // integrationTime[0]
  EXPECT_EQ(u32(552), 33000u);   // integrationTimeRange[0].max
  EXPECT_EQ(u32(556), 20u);      // .min
  EXPECT_EQ(u32(560), kPoison32);  // .step is not written
  EXPECT_EQ(f32(624), 2.5f);     // analogGain[0]
  EXPECT_EQ(f32(648), 16.0f);    // analogGainRange[0].max
  EXPECT_EQ(f32(720), 1.25f);    // digitalGain[0]
  EXPECT_EQ(f32(744), 4.0f);     // digitalGainRange[0].max
  EXPECT_EQ(bytes[816], 1u);     // exposureNum
  EXPECT_EQ(u32(820), 12u);      // bitWidth
  EXPECT_EQ(bytes[832], ISI_BPAT_RGGB);
  EXPECT_EQ(u32(836), 0u);       // sensorMode: linear
  EXPECT_EQ(f32(84), poisonFloat());  // a linear sensor fills entry 0 only
}

const float kDmaGains[4] = {1.5f, 1.0f, 1.0f, 2.0f};
const CamEngineCcmConfig_t kDmaCcm = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
int gDmaInput, gStore;

// Frames read from memory: the gains and colour correction come with the record.
CamEngineStartConfig_t dmaStart() {
  CamEngineStartConfig_t k = patternStart();
  k.type = CAM_ENGINE_INPUT_DMA;
  k.hCamCalibDb = &gStore;
  k.mem.pWbGains = kDmaGains;
  k.mem.pCcmConfig = &kDmaCcm;
  k.mem.pDmaInput = &gDmaInput;
  return k;
}

CamEnginePathConfig_t mainPath() {
  CamEnginePathConfig_t p = {};
  p.width = kImageWidth;
  p.height = kImageHeight;
  p.dataMode = LUMIC_MI_DATAMODE_YUV420;
  p.layout = LUMIC_MI_LAYOUT_SEMIPLANAR;
  return p;
}

// What the start left at the driver's getters.
struct DriverSetUp {
  uint32_t hist256On, hist256Mode, hist64On, expOn;
  CamEngineWindow_t expWindow;
  uint32_t tpgFlag, ispMode, bayer, hSync, vSync;
  bool operator==(const DriverSetUp &o) const { return memcmp(this, &o, sizeof o) == 0; }
};

void PrintTo(const DriverSetUp &d, std::ostream *os) {
  *os << "hist256 " << d.hist256On << " mode " << d.hist256Mode << ", hist64 " << d.hist64On << ", exp " << d.expOn
      << " window " << d.expWindow.hOffset << "," << d.expWindow.vOffset << " " << d.expWindow.width << "x"
      << d.expWindow.height << ", tpg " << d.tpgFlag << ", mode " << d.ispMode << ", bayer " << d.bayer << ", sync "
      << d.hSync << "/" << d.vSync;
}

DriverSetUp driverSetUp(LumicDrvHandle_t d) {
  DriverSetUp s = {};
  LumicIspHistIsEnabled(d, &s.hist256On);
  LumicIspHistGetMeasuringMode(d, &s.hist256Mode);
  LumicIspHist64IsEnabled(d, &s.hist64On);
  LumicIspExpV2IsEnabled(d, &s.expOn);
  LumicIspExpV2GetMeasuringWindow(d, &s.expWindow.hOffset, &s.expWindow.vOffset, &s.expWindow.width, &s.expWindow.height);
  s.tpgFlag = d->tpgFlag;
  s.ispMode = d->ispCtx->mode;
  s.bayer = d->ispCtx->bayerPattern;
  s.hSync = d->ispCtx->hSyncPol;
  s.vSync = d->ispCtx->vSyncPol;
  return s;
}

// An engine whose main path takes its buffers from a buffer manager over SoC memory; the
// test plays Linux, taking every full buffer and giving it back.
class Streaming : public Engine {
 protected:
  static constexpr uint32_t kBuffers = 8, kBufSize = 0x2000;
  void SetUp() override {
    Engine::SetUp();
    const uint32_t base = soc_memory_region(SOC_MEM_SHM)->pa + 0x10000;
    for (uint32_t i = 0; i < kBuffers; i++) addr_[i] = base + i * kBufSize, ipl_[i] = 0x60000000 + i * kBufSize;
    const BufMgmtConfig_t cfg = {kBuffers, BUF_MGMT_QUE_NONBLOCKING, 0, BUF_MGMT_QUE_NONBLOCKING, 0,
                                 nullptr,  nullptr,                  full, this};
    const BufMgmtPoolConfig_t pool = {1, kBuffers, kBufSize, 16, addr_, sizeof(PicBufMetaData_t), 1, ipl_};
    ASSERT_EQ(inTask([&] { return BufMgmtInit(&cfg, &mgr_); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return BufMgmtCreatePool(&pool, mgr_); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return BufMgmtStart(mgr_); }), RET_SUCCESS);
    for (uint32_t i = 0; i < kBuffers; i++)
      memset(mgr_->bufPool.pBufArray[i].pMetaData, 0xa5, sizeof(PicBufMetaData_t));
    heap_ = routingtest::freeHeap();
  }
  void TearDown() override {
    Engine::TearDown();
    inTask([&] { return BufMgmtStop(mgr_); });
    inTask([&] { return BufMgmtDestroyPool(mgr_); });
    inTask([&] { return BufMgmtDeInit(mgr_); });
  }
  static RESULT full(uint32_t, void *user) {
    static_cast<Streaming *>(user)->fulls_.fetch_add(1);
    return RET_SUCCESS;
  }
  // Creates the engine and sets the main path and its buffers up.
  void create() {
    ASSERT_EQ(init(config()), RET_SUCCESS);
    const CamEnginePathConfig_t p = mainPath();
    ASSERT_EQ(inTask([&] { return CamEngineSetPathConfig(e_, 0, &p); }), RET_SUCCESS);
    CamEngineBufMgmtConfig_t b = {};
    b.active = 1, b.path = 0, b.hBufMgmt = mgr_;
    ASSERT_EQ(inTask([&] { return CamEngineSetBufMgmtConfig(e_, &b); }), RET_SUCCESS);
  }
  void start(CamEngineStartConfig_t k) {
    const size_t n = done_.count();
    ASSERT_EQ(inTask([&] { return CamEngineStart(e_, &k); }), RET_PENDING);
    ASSERT_EQ(done_.wait(n + 1).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_START}, RET_SUCCESS));
    ASSERT_EQ(inTask([&] { return CamEnginePathEnable(e_, 0x1); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return CamEngineStartStreaming(e_, 0); }), RET_PENDING);
    ASSERT_EQ(done_.wait(n + 2).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_START_STREAMING}, RET_SUCCESS));
  }
  // One model frame; Linux takes the full buffer, checks its metadata and gives it back.
  void frame(uint32_t f) {
    const uint32_t before = fulls_.load();
    ASSERT_EQ(soc_isp_frame(drvtest::kIsp, 1), 0);
    ASSERT_TRUE(eventually([&] { return fulls_.load() > before; })) << "frame " << f;
    drvtest::settlePaths(e_->hLumic);
    BufMgmtBuffer_t *b = nullptr;
    ASSERT_EQ(inTask([&] { return BufMgmtGetFullBuffer(mgr_, &b); }), RET_SUCCESS);
    ASSERT_NE(b, nullptr);
    const auto *m = static_cast<const PicBufMetaData_t *>(b->pMetaData);
    // The driver's count, read at the frame's end on another handler thread: it never falls.
    if (f > 1) {
      EXPECT_GE(m->frameCount, lastCount_);
    }
    lastCount_ = m->frameCount;
    EXPECT_EQ(e_->curFrameNum[0].load(), m->frameCount);
    EXPECT_NE(m->timestamp, kPoison64);
    EXPECT_EQ(m->reserved3[0], kPoison32);  // bytes nobody writes keep what they held
    if (sensor_ == &gFixedSensor) expectSensorFields(m);
    else if (sensor_) expectDriversSensorFields(m, sensor_);
    else EXPECT_EQ(m->sensorGain[0], poisonFloat());  // no sensor: the sensor fields are left alone
    for (float g : m->ispDgain) EXPECT_EQ(g, 0.0f);  // digital gain off: the status has no gains
    for (float g : m->ispWbGain) EXPECT_EQ(g, 0.0f);
    for (float v : m->ccMatrix) EXPECT_EQ(v, 0.0f);  // colour correction stopped
    EXPECT_EQ(m->cctConfig[0].cctWeight, 0.0f);
    EXPECT_EQ(m->totalGain, 0.0f);
    EXPECT_EQ(m->aeState, 0u);  // no AE or AWB controller: no results
    EXPECT_EQ(m->awbState, 0u);
    EXPECT_EQ(m->awbCct, 0u);
    EXPECT_EQ(m->width, kImageWidth);
    EXPECT_EQ(m->height, kImageHeight);
    EXPECT_EQ(m->type, LUMIC_MI_DATAMODE_YUV420);
    ASSERT_EQ(inTask([&] { return BufMgmtReturnEmptyBuffer(mgr_, b); }), RET_SUCCESS);
  }
  void stop() {
    const size_t n = done_.count();
    ASSERT_EQ(inTask([&] { return CamEngineStopStreaming(e_); }), RET_PENDING);
    ASSERT_EQ(done_.wait(n + 1).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_STOP_STREAMING}, RET_SUCCESS));
    ASSERT_EQ(inTask([&] { return CamEnginePathDisable(e_, 0x1); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return CamEngineStop(e_); }), RET_PENDING);
    ASSERT_EQ(done_.wait(n + 2).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_STOP}, RET_SUCCESS));
  }
  // Linux takes every full buffer and gives it back.
  void drainFull() {
    BufMgmtBuffer_t *b = nullptr;
    while (inTask([&] { return BufMgmtGetFullBuffer(mgr_, &b); }) == RET_SUCCESS && b) {
      inTask([&] { return BufMgmtReturnEmptyBuffer(mgr_, b); });
      b = nullptr;
    }
  }
  // Every buffer is back in the empty queue, each once, and the full queue is empty.
  void expectAllBuffersHome() {
    std::set<BufMgmtBuffer_t *> seen;
    size_t taken = 0;
    std::vector<BufMgmtBuffer_t *> all;
    for (;;) {
      BufMgmtBuffer_t *b = nullptr;
      if (inTask([&] { return BufMgmtRequestEmptyBuffer(mgr_, &b); }) != RET_SUCCESS || !b) break;
      all.push_back(b);
      seen.insert(b);
      ASSERT_LE(++taken, 2u * kBuffers);
    }
    EXPECT_EQ(taken, kBuffers);
    EXPECT_EQ(seen.size(), size_t{kBuffers});
    for (BufMgmtBuffer_t *b : all) inTask([&] { return BufMgmtReturnEmptyBuffer(mgr_, b); });
    uint32_t empty = 0;
    EXPECT_EQ(BufMgmtGetBufferQueueIsEmpty(mgr_, BUF_MGMT_FULL_QUEUE, &empty), RET_SUCCESS);
    EXPECT_EQ(empty, 1u);
  }
  BufMgmtCtx_t *mgr_ = nullptr;
  std::atomic<uint32_t> fulls_{0};
  uint32_t lastCount_ = 0;  // the previous frame's count
  IsiSensorHandle_t sensor_ = nullptr;  // the start's sensor
  uint32_t addr_[kBuffers] = {}, ipl_[kBuffers] = {};
};

// One input kind: its start record and what its start leaves at the driver.
struct Kind {
  const char *name;
  CamEngineStartConfig_t (*start)();
  DriverSetUp expected;
};

const Kind kKinds[] = {
    {"TestPattern", patternStart, {0, 5, 0, 1, {0, 0, kImageWidth, kImageHeight}, 1, 4, 1, 1, 2}},
    {"Image", imageStart, {1, 5, 1, 1, {0, 0, kImageWidth, kImageHeight}, 0, 5, 2, 1, 1}},
    {"Sensor", sensorStart, {1, 5, 1, 1, {0, 0, kImageWidth, kImageHeight}, 0, 5, 2, 1, 1}},
    {"SensorEmulator", emulatorStart, {1, 5, 1, 1, {0, 0, kImageWidth, kImageHeight}, 0, 5, 2, 1, 1}},
};

class StreamingKind : public Streaming, public testing::WithParamInterface<Kind> {};

// Init, start, streaming, 100 frames, stop streaming, stop, shut down: each command completes
// once and in order, the stop after the streaming-finished notice, and every buffer the
// driver was given is back.
TEST_P(StreamingKind, FromInitToShutDown) {
  const Kind &kind = GetParam();
  sensor_ = kind.start().hSensor;
  create();
  start(kind.start());
  EXPECT_EQ(driverSetUp(e_->hLumic), kind.expected);
  for (uint32_t f = 1; f <= 100; f++) {
    frame(f);
    if (HasFatalFailure()) return;
  }
  stop();
  const auto seen = done_.wait(4);
  const std::vector<std::pair<uint32_t, RESULT>> expected = {
      {CAM_ENGINE_CMD_START, RET_SUCCESS},
      {CAM_ENGINE_CMD_START_STREAMING, RET_SUCCESS},
      {CAM_ENGINE_CMD_STOP_STREAMING, RET_SUCCESS},
      {CAM_ENGINE_CMD_STOP, RET_SUCCESS},
  };
  EXPECT_EQ(seen, expected);
  expectAllBuffersHome();
  EXPECT_EQ(shutDown(), RET_SUCCESS);
  EXPECT_EQ(done_.count(), 4u);
}

// Fifty starts and stops in a row all succeed: the stop releases every measurement unit, so
// the next start can register its callbacks again.
TEST_P(StreamingKind, FiftyStartStopCycles) {
  sensor_ = GetParam().start().hSensor;
  create();
  for (int i = 0; i < 50; i++) {
    SCOPED_TRACE(i);
    start(GetParam().start());
    frame(1);
    stop();
    if (HasFatalFailure()) return;
    lastCount_ = 0;
  }
  EXPECT_EQ(done_.count(), 200u);
  expectAllBuffersHome();
}

INSTANTIATE_TEST_SUITE_P(Inputs, StreamingKind, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind> &i) { return std::string(i.param.name); });

// The main path switched off and on between frames while streaming, from a thread of its
// own: the buffers of frames that end on a disabled path go back, none is lost or returned
// twice.
TEST_F(Streaming, PathToggledWhileStreaming) {
  create();
  start(patternStart());
  for (uint32_t f = 1; f <= 40; f++) {
    std::thread toggler([&] {
      inTask([&] { return f % 2 ? CamEnginePathDisable(e_, 0x1) : CamEnginePathEnable(e_, 0x1); });
    });
    toggler.join();
    // The driver counts frames on its interrupt thread with atomic increments.
    auto count = [&] { return std::atomic_ref<uint32_t>(e_->hLumic->frameCount).load(); };
    const uint32_t before = count();
    ASSERT_EQ(soc_isp_frame(drvtest::kIsp, 1), 0);
    ASSERT_TRUE(eventually([&] { return count() != before; }));
    drainFull();
  }
  stop();
  drainFull();
  expectAllBuffersHome();
}

// A model frame that violates the programmed picture size: the driver's dirty-frame completion
// reaches the engine as a notice completed once, and streaming goes on.
TEST_F(Streaming, ADirtyFrameIsReportedOnceAndStreamingGoesOn) {
  create();
  start(patternStart());
  static std::atomic<int> pending{0};
  pending.store(1);
  const int engine = soc_isp_engine_add(
      SOC_ISP_PHASE_ENGINES,
      [](SocIspStep *step, void *) {
        if (pending.exchange(0) == 1) soc_isp_step_raise(step, 0x05C4, 1u << 2);  // picture size
      },
      nullptr);
  ASSERT_GE(engine, 0);
  frame(1);
  EXPECT_EQ(done_.wait(3).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_DROP_FRAME}, RET_SUCCESS));
  EXPECT_EQ(soc_isp_engine_remove(engine), 0);
  frame(2);
  stop();
  const auto seen = done_.wait(5);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[2], std::make_pair(uint32_t{CAM_ENGINE_CMD_DROP_FRAME}, RET_SUCCESS));
  EXPECT_EQ(seen[3], std::make_pair(uint32_t{CAM_ENGINE_CMD_STOP_STREAMING}, RET_SUCCESS));
  expectAllBuffersHome();
}

// Memory input end to end: Linux queues one raw input picture at a time into the memory
// input's full queue, the read DMA takes it through the engine and hands it back read, the
// frame it gives lands in the main path; 100 inputs, then every buffer of both managers is home.
TEST_F(Streaming, MemoryInputFramesThroughTheReadDma) {
  BufMgmtCtx_t *inputs = nullptr;
  uint32_t inAddr[4];
  const uint32_t base = soc_memory_region(SOC_MEM_SHM)->pa + 0x30000;
  for (uint32_t i = 0; i < 4; i++) inAddr[i] = base + i * kBufSize;
  const BufMgmtConfig_t icfg = {4, BUF_MGMT_QUE_NONBLOCKING, 0, BUF_MGMT_QUE_NONBLOCKING, 0, nullptr, nullptr, nullptr, nullptr};
  const BufMgmtPoolConfig_t ipool = {1, 4, kBufSize, 16, inAddr, sizeof(PicBufMetaData_t), 0, nullptr};
  ASSERT_EQ(inTask([&] { return BufMgmtInit(&icfg, &inputs); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return BufMgmtCreatePool(&ipool, inputs); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return BufMgmtStart(inputs); }), RET_SUCCESS);
  heap_ = routingtest::freeHeap();
  CamEngineConfig_t c = config();
  c.inputType = 2, c.workMode = 2;
  ASSERT_EQ(init(c), RET_SUCCESS);
  const CamEnginePathConfig_t p = mainPath();
  ASSERT_EQ(inTask([&] { return CamEngineSetPathConfig(e_, 0, &p); }), RET_SUCCESS);
  CamEngineBufMgmtConfig_t b = {};
  b.active = 1, b.path = 0, b.hBufMgmt = mgr_;
  ASSERT_EQ(CamEngineSetBufMgmtConfig(e_, &b), RET_SUCCESS);
  b.path = 5, b.dmaActive = 1, b.hDmaBufMgmt = inputs;
  ASSERT_EQ(CamEngineSetBufMgmtConfig(e_, &b), RET_SUCCESS);
  start(dmaStart());
  for (uint32_t f = 1; f <= 100; f++) {
    BufMgmtBuffer_t *in = nullptr;
    ASSERT_EQ(inTask([&] { return BufMgmtRequestEmptyBuffer(inputs, &in); }), RET_SUCCESS);
    auto *info = static_cast<PicBufInfo_t *>(in->pMetaData);
    memset(info, 0, sizeof *info);
    info->type = LUMIC_MI_DATAMODE_RAW12;
    info->plane[0] = {0, in->bufAddr, kImageWidth, 96, kImageHeight, 0, 0, {}};
    const uint32_t before = fulls_.load();
    ASSERT_EQ(inTask([&] { return BufMgmtPutFullBuffer(inputs, in); }), RET_SUCCESS);
    ASSERT_TRUE(eventually([&] { return fulls_.load() > before; })) << "input " << f;
    drainFull();
  }
  stop();
  drainFull();
  expectAllBuffersHome();
  size_t home = 0;
  BufMgmtBuffer_t *x = nullptr;
  std::vector<BufMgmtBuffer_t *> all;
  while (inTask([&] { return BufMgmtRequestEmptyBuffer(inputs, &x); }) == RET_SUCCESS && x) all.push_back(x), x = nullptr, home++;
  EXPECT_EQ(home, 4u);
  for (BufMgmtBuffer_t *y : all) inTask([&] { return BufMgmtReturnEmptyBuffer(inputs, y); });
  EXPECT_EQ(shutDown(), RET_SUCCESS);
  EXPECT_EQ(routingtest::freeHeap(), heap_);  // the engine left nothing behind
  inTask([&] { return BufMgmtStop(inputs); });
  inTask([&] { return BufMgmtDestroyPool(inputs); });
  inTask([&] { return BufMgmtDeInit(inputs); });
  heap_ = routingtest::freeHeap();
}

// A memory input: its gains, colour correction and measurement set-up; started and stopped
// fifty times.
TEST_F(Streaming, MemoryInputStartsAndStops) {
  CamEngineConfig_t c = config();
  c.inputType = 2, c.workMode = 2;
  ASSERT_EQ(init(c), RET_SUCCESS);
  for (int i = 0; i < 50; i++) {
    SCOPED_TRACE(i);
    CamEngineStartConfig_t k = dmaStart();
    const size_t n = done_.count();
    ASSERT_EQ(inTask([&] { return CamEngineStart(e_, &k); }), RET_PENDING);
    ASSERT_EQ(done_.wait(n + 1).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_START}, RET_SUCCESS));
    if (i == 0) {
      const DriverSetUp dma = {0, 5, 1, 1, {0, 0, kImageWidth, kImageHeight}, 0, 4, 1, 1, 2};
      EXPECT_EQ(driverSetUp(e_->hLumic), dma);
      LumicIspWbGains_t g = {};
      EXPECT_EQ(LumicIspWbGetGains(e_->hLumic, &g), RET_SUCCESS);
      EXPECT_EQ(g.gainR, 1536u);
      EXPECT_EQ(g.gainB, 2048u);
      EXPECT_EQ(e_->hCamCalibDb.load(), nullptr);  // required, not kept
    }
    ASSERT_EQ(inTask([&] { return CamEngineStop(e_); }), RET_PENDING);
    ASSERT_EQ(done_.wait(n + 2).back(), std::make_pair(uint32_t{CAM_ENGINE_CMD_STOP}, RET_SUCCESS));
  }
}

// Multi-camera from a port with the register configuration-status mode on: the video input
// writes each sensor frame into an input buffer, the read DMA asks the switch for the ISP
// through the engine's virtual device, and each request waits for the configuration mark
// that the previous frame's chain gives back. A first stream ends with a frame whose chain
// never ran (its statistics off), so its request took the mark and nothing gave it back; the
// start of the next stream marks its configuration ready, and 100 frames stream without a
// stall. Every buffer is home at the end and the engine leaves nothing behind.
TEST_F(Streaming, MultiCameraWithConfigurationStatusStreamsWithoutAStall) {
  constexpr uint32_t kInputs = 4, kVinPath = 0;
  BufMgmtCtx_t *inputs = nullptr;
  uint32_t inAddr[kInputs];
  const uint32_t base = soc_memory_region(SOC_MEM_SHM)->pa + 0x30000;
  for (uint32_t i = 0; i < kInputs; i++) inAddr[i] = base + i * kBufSize;
  const BufMgmtConfig_t icfg = {kInputs, BUF_MGMT_QUE_NONBLOCKING, 0, BUF_MGMT_QUE_NONBLOCKING, 0,
                                nullptr, nullptr, nullptr, nullptr};
  const BufMgmtPoolConfig_t ipool = {1, kInputs, kBufSize, 16, inAddr, sizeof(PicBufMetaData_t), 0, nullptr};
  ASSERT_EQ(inTask([&] { return BufMgmtInit(&icfg, &inputs); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return BufMgmtCreatePool(&ipool, inputs); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return BufMgmtStart(inputs); }), RET_SUCCESS);
  heap_ = routingtest::freeHeap();
  CamEngineConfig_t c = config();
  c.workMode = 3, c.mcmOption = 1, c.mcmSelection = 0, c.mcmRegCfgMode = 1;
  ASSERT_EQ(init(c), RET_SUCCESS);
  const CamEnginePathConfig_t p = mainPath();
  ASSERT_EQ(inTask([&] { return CamEngineSetPathConfig(e_, 0, &p); }), RET_SUCCESS);
  CamEngineBufMgmtConfig_t b = {};
  b.active = 1, b.path = 0, b.hBufMgmt = mgr_;
  ASSERT_EQ(CamEngineSetBufMgmtConfig(e_, &b), RET_SUCCESS);
  b.path = 5, b.dmaActive = 1, b.hDmaBufMgmt = inputs;
  ASSERT_EQ(CamEngineSetBufMgmtConfig(e_, &b), RET_SUCCESS);
  const CamEngineVideoInMcmWrConfig_t wr = {kVinPath, kImageWidth, kImageHeight, 2, 1};  // 10 bits, packed
  ASSERT_EQ(inTask([&] { return CamEngineVideoInSetMcmWrCfg(e_, &wr); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return CamEngineVideoInSetPath(e_, kVinPath); }), RET_SUCCESS);
  auto granted = [] { return (soc_isp_peek(drvtest::kIsp, SOC_ISP_FETCH_COUNT) & 0x10000) != 0; };
  // The sensor frame hands the previous input over; the read DMA's request is granted.
  auto request = [&](uint32_t f) {
    ASSERT_EQ(soc_isp_mcm_frame(drvtest::kIsp, kVinPath, 1), 0);
    ASSERT_TRUE(eventually(granted)) << "request " << f;
  };
  // A frame's chain runs on the statistics thread, after its buffer may already be full. The
  // count outlives the engine, which a failed step leaves to the teardown.
  static std::atomic<uint32_t> chains;
  CamEngineSetChainObserver(
      e_,
      [](const char *step, RESULT, const CamEngineChainView_t *, void *) {
        if (strcmp(step, CAM_ENGINE_CHAIN_LAST_STEP) == 0) chains.fetch_add(1);
      },
      nullptr);
  // The granted frame runs into the main path; a frame with its statistics on waits for its
  // chain, which gives the next request its mark (and switching them off before it ran would
  // leave the next request waiting in vain).
  auto frame = [&](uint32_t f, bool chained = true) {
    request(f);
    if (HasFatalFailure()) return;
    const uint32_t before = fulls_.load(), chainsBefore = chains.load();
    ASSERT_EQ(soc_isp_frame(drvtest::kIsp, 1), 0);
    ASSERT_TRUE(eventually([&] { return fulls_.load() > before; })) << "frame " << f;
    if (chained) {
      ASSERT_TRUE(eventually([&] { return chains.load() > chainsBefore; })) << "chain of frame " << f;
    }
    drvtest::settlePaths(e_->hLumic);
    drainFull();
  };
  start(patternStart());
  ASSERT_EQ(soc_isp_mcm_frame(drvtest::kIsp, kVinPath, 1), 0);  // the first input filled
  for (uint32_t f = 1; f <= 3; f++) {
    frame(f);
    if (HasFatalFailure()) return;
  }
  ASSERT_EQ(inTask([&] { return CamEngineExpv2Disable(e_); }), RET_SUCCESS);
  frame(4, false);
  stop();
  drainFull();
  start(patternStart());  // the measurement set-up switches the statistics on again
  ASSERT_EQ(soc_isp_mcm_frame(drvtest::kIsp, kVinPath, 1), 0);
  for (uint32_t f = 1; f <= 100; f++) {
    frame(f);
    if (HasFatalFailure()) break;
  }
  stop();
  drainFull();
  expectAllBuffersHome();
  std::vector<BufMgmtBuffer_t *> all;
  BufMgmtBuffer_t *x = nullptr;
  while (inTask([&] { return BufMgmtRequestEmptyBuffer(inputs, &x); }) == RET_SUCCESS && x) all.push_back(x), x = nullptr;
  EXPECT_EQ(all.size(), size_t{kInputs});
  for (BufMgmtBuffer_t *y : all) inTask([&] { return BufMgmtReturnEmptyBuffer(inputs, y); });
  EXPECT_EQ(shutDown(), RET_SUCCESS);
  EXPECT_EQ(routingtest::freeHeap(), heap_);
  inTask([&] { return BufMgmtStop(inputs); });
  inTask([&] { return BufMgmtDestroyPool(inputs); });
  inTask([&] { return BufMgmtDeInit(inputs); });
  heap_ = routingtest::freeHeap();
}

}  // namespace

// Refused starts and what they leave behind, the tuning-module bring-up, and the buffer glue's
// events and requests on buffers of a real buffer manager.
#include <string.h>

#include <atomic>
#include <set>
#include <thread>
#include <utility>

#include "awb_ctrl.h"
#include "awb_store.h"
#include "cam_engine_ctx.h"
#include "engine_fixture.h"
#include "isp_drv_priv.h"
#include "soc_memory.h"

extern "C" {
void CamEngineCtrlLumicDrvEventCb(uint32_t event, BufMgmtBuffer_t *pBuffer, void *pContext);
int CamEngineCtrlLumicDrvRequest(uint32_t path, BufMgmtBuffer_t **ppBuffer, void *pContext);
int CamEngineCtrlLumicBufMallocCb(void *pContext, uint32_t size);
void CamEngineCtrlVideoInEventCb(uint32_t event, BufMgmtBuffer_t *pBuffer, void *pContext);
RESULT CamEngineCtrlVideoInRequest(uint32_t userPath, BufMgmtBuffer_t **ppBuffer, void *pContext);
RESULT CamEngineInitAEe(CamEngineHandle_t h);
RESULT CamEngineReleaseAEe(CamEngineHandle_t h);
RESULT CamEngineInitAWdr52(CamEngineHandle_t h);
RESULT CamEngineReleaseAWdr52(CamEngineHandle_t h);
RESULT CamEngineInitADmsc2(CamEngineHandle_t h);
RESULT CamEngineReleaseADmsc2(CamEngineHandle_t h);
RESULT CamEngineGtmInit(CamEngineHandle_t h);
RESULT CamEngineGtmRelease(CamEngineHandle_t h);
RESULT CamEngineInitAGc(CamEngineHandle_t h);
RESULT CamEngineReleaseAGc(CamEngineHandle_t h);
}

namespace {

using enginetest::Engine;
using haltest::inTask;

CamEngineStartConfig_t tpg() {
  CamEngineStartConfig_t k = {};
  k.type = CAM_ENGINE_INPUT_TPG;
  k.bayerPattern = 17;
  k.mem.imageWidth = 64, k.mem.imageHeight = 64;
  k.mem.ifSelect = 1, k.mem.fieldSelection = 1, k.mem.inputSelection = 1;
  k.mem.hSyncPolarity = 1, k.mem.vSyncPolarity = 2;
  return k;
}

// A refused start: its result, and the engine initialized with nothing registered, so the
// next start succeeds.
struct Refusal {
  const char *what;
  void (*spoil)(CamEngineStartConfig_t &);
  RESULT rc;
};

const Refusal kRefusals[] = {
    {"type 5", [](CamEngineStartConfig_t &k) { k.type = 5; }, RET_INVALID_PARM},
    {"sensor without a sensor", [](CamEngineStartConfig_t &k) {
       k = {};
       k.type = CAM_ENGINE_INPUT_SENSOR;
       k.sensor.ifSelect = 1;
     }, RET_WRONG_HANDLE},
    {"image with interface 5", [](CamEngineStartConfig_t &k) {
       k = {};
       k.type = CAM_ENGINE_INPUT_IMAGE;
       k.sensor.ifSelect = 5;
     }, RET_INVALID_PARM},
    {"image with SMIA (refused after the driver has it)", [](CamEngineStartConfig_t &k) {
       k = {};
       k.type = CAM_ENGINE_INPUT_IMAGE;
       k.sensor.ifSelect = 2;
     }, RET_NOT_SUPPORT},
    {"test pattern with interface 2", [](CamEngineStartConfig_t &k) { k.mem.ifSelect = 2; }, RET_NOT_SUPPORT},
    {"DMA without a store", [](CamEngineStartConfig_t &k) { k.type = CAM_ENGINE_INPUT_DMA; }, RET_NULL_POINTER},
    {"DMA without gains", [](CamEngineStartConfig_t &k) {
       static int store;
       k.type = CAM_ENGINE_INPUT_DMA;
       k.hCamCalibDb = &store;
     }, RET_NULL_POINTER},
    {"DMA white-balance gain NaN, refused before the driver", [](CamEngineStartConfig_t &k) {
       static int store, input;
       static const float gains[4] = {1.0f, __builtin_nanf(""), 1.0f, 1.0f};
       static const CamEngineCcmConfig_t ccm = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
       k.type = CAM_ENGINE_INPUT_DMA;
       k.hCamCalibDb = &store;
       k.mem.pWbGains = gains, k.mem.pCcmConfig = &ccm, k.mem.pDmaInput = &input;
     }, RET_OUT_OF_RANGE},
    {"Bayer pattern 21", [](CamEngineStartConfig_t &k) { k.bayerPattern = 21; }, RET_INVALID_PARM},
    {"sensor mode 3", [](CamEngineStartConfig_t &k) { k.sensorType = 3; }, RET_WRONG_CONFIG},
    {"field selection 0 (the driver refuses)", [](CamEngineStartConfig_t &k) { k.mem.fieldSelection = 0; },
     RET_NOT_SUPPORT},
    {"a window too small to measure", [](CamEngineStartConfig_t &k) { k.mem.imageHeight = 32; }, RET_INVALID_PARM},
};

TEST_F(Engine, RefusedStartsLeaveTheEngineInitializedAndFree) {
  CamEngineStartConfig_t k = tpg();
  EXPECT_EQ(CamEngineStart(nullptr, &k), RET_WRONG_HANDLE);
  reach(CAM_ENGINE_STATE_INITIALIZED);
  EXPECT_EQ(CamEngineStart(e_, nullptr), RET_NULL_POINTER);
  for (const Refusal &r : kRefusals) {
    SCOPED_TRACE(r.what);
    CamEngineStartConfig_t bad = tpg();
    r.spoil(bad);
    EXPECT_EQ(inTask([&] { return CamEngineStart(e_, &bad); }), r.rc);
    EXPECT_EQ(CamEngineGetState(e_), CAM_ENGINE_STATE_INITIALIZED);
    EXPECT_EQ(done_.count(), 0u);
    // Nothing stays registered: the next start registers every callback again.
    CamEngineStartConfig_t good = tpg();
    ASSERT_EQ(inTask([&] { return CamEngineStart(e_, &good); }), RET_PENDING);
    ASSERT_EQ(done_.wait(1).size(), 1u);
    ASSERT_EQ(inTask([&] { return CamEngineStop(e_); }), RET_PENDING);
    ASSERT_EQ(done_.wait(2).size(), 2u);
    done_.seen.clear();
  }
}

TEST_F(Engine, StartIsRefusedOutsideTheInitializedState) {
  reach(CAM_ENGINE_STATE_RUNNING);
  CamEngineStartConfig_t k = tpg();
  EXPECT_EQ(inTask([&] { return CamEngineStart(e_, &k); }), RET_WRONG_STATE);
}

// How many of the thirteen modules the engine owns exist.
size_t liveModules(const CamEngineModules_t &m) {
  size_t n = 0;
  for (void *h : {m.hADpcc, m.hAEe, m.hA2Dnr, m.hAWdr52, m.hACproc, m.hALsc, m.hAGc, m.hAGe, m.hADemosaic2, m.hABls,
                  m.hAGtm, m.hACcm, m.hARgbir})
    n += h != nullptr;
  return n;
}

// Every module of the table exists after creation and is gone after its release; a second
// release does nothing; with no driver every init fails with 13 and nothing is created.
TEST_F(Engine, ModuleBringUpTable) {
  reach(CAM_ENGINE_STATE_INITIALIZED);
  const CamEngineModules_t &m = e_->modules;
  EXPECT_EQ(liveModules(m), 13u);
  EXPECT_EQ(inTask([&] { return CamEngineModulesRelease(e_); }), RET_SUCCESS);
  EXPECT_EQ(liveModules(m), 0u);
  EXPECT_EQ(inTask([&] { return CamEngineModulesRelease(e_); }), RET_SUCCESS);
  LumicDrvHandle_t driver = e_->hLumic;
  e_->hLumic = nullptr;
  EXPECT_EQ(inTask([&] { return CamEngineModulesInit(e_); }), RET_INVALID_PARM);
  EXPECT_EQ(liveModules(m), 0u);
  e_->hLumic = driver;
  EXPECT_EQ(inTask([&] { return CamEngineModulesInit(e_); }), RET_SUCCESS);
  EXPECT_EQ(liveModules(m), 13u);
  EXPECT_EQ(CamEngineModulesInit(nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(CamEngineModulesRelease(nullptr), RET_WRONG_HANDLE);
}

// A module's own steps: its init creates just its member (EE and gamma from the third word),
// its release clears just that one and gives its heap back, a second release does nothing.
TEST_F(Engine, ModuleStepsTouchOnlyTheirOwnMember) {
  struct Case {
    const char *name;
    RESULT (*init)(CamEngineHandle_t);
    RESULT (*release)(CamEngineHandle_t);
    void *CamEngineModules_t::*member;
    RESULT nullEngine;
  };
  const Case cases[] = {
      {"EE", CamEngineInitAEe, CamEngineReleaseAEe, &CamEngineModules_t::hAEe, RET_WRONG_HANDLE},
      {"WDR 5.2", CamEngineInitAWdr52, CamEngineReleaseAWdr52, &CamEngineModules_t::hAWdr52, RET_WRONG_HANDLE},
      {"demosaic", CamEngineInitADmsc2, CamEngineReleaseADmsc2, &CamEngineModules_t::hADemosaic2, RET_WRONG_HANDLE},
      {"GTM", CamEngineGtmInit, CamEngineGtmRelease, &CamEngineModules_t::hAGtm, RET_INVALID_PARM},
      {"gamma", CamEngineInitAGc, CamEngineReleaseAGc, &CamEngineModules_t::hAGc, RET_WRONG_HANDLE},
  };
  reach(CAM_ENGINE_STATE_INITIALIZED);
  const CamEngineModules_t &m = e_->modules;
  ASSERT_EQ(inTask([&] { return CamEngineModulesRelease(e_); }), RET_SUCCESS);
  const size_t heap = routingtest::freeHeap();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inTask([&] { return c.init(e_); }), RET_SUCCESS);
    EXPECT_NE(m.*c.member, nullptr);
    EXPECT_EQ(liveModules(m), 1u);
    EXPECT_EQ(inTask([&] { return c.release(e_); }), RET_SUCCESS);
    EXPECT_EQ(liveModules(m), 0u);
    EXPECT_EQ(inTask([&] { return c.release(e_); }), RET_SUCCESS);
    EXPECT_EQ(routingtest::freeHeap(), heap);
    EXPECT_EQ(c.init(nullptr), c.nullEngine);
    EXPECT_EQ(c.release(nullptr), c.nullEngine);
  }
  ASSERT_EQ(inTask([&] { return CamEngineModulesInit(e_); }), RET_SUCCESS);
}

// Each allocation of the bring-up failing in turn: that one module stays null, the twelve
// others exist, and the release that follows clears exactly those and gives the heap back.
TEST_F(Engine, AFailingModuleInitLeavesTheOthersForTheRelease) {
  reach(CAM_ENGINE_STATE_INITIALIZED);
  const CamEngineModules_t &m = e_->modules;
  ASSERT_EQ(inTask([&] { return CamEngineModulesRelease(e_); }), RET_SUCCESS);
  const size_t heap = routingtest::freeHeap();
  for (uint32_t n = 0;; n++) {
    ASSERT_LT(n, 200u);
    const RESULT rc = inTask([&] {
      rtos_host_heap_fail(n, 1);
      const RESULT r = CamEngineModulesInit(e_);
      rtos_host_heap_fail(0, 0);
      return r;
    });
    if (rc == RET_SUCCESS) {
      EXPECT_EQ(liveModules(m), 13u);
      EXPECT_GE(n, 13u);  // every module allocates its context
      break;
    }
    EXPECT_EQ(liveModules(m), 12u) << "allocation " << n;
    EXPECT_EQ(inTask([&] { return CamEngineModulesRelease(e_); }), RET_SUCCESS);
    EXPECT_EQ(liveModules(m), 0u);
    EXPECT_EQ(routingtest::freeHeap(), heap) << "allocation " << n;
  }
}

// The glue over a buffer manager of its own: no buffer is lost.
class Glue : public Engine {
 protected:
  static constexpr uint32_t kBuffers = 4;
  void SetUp() override {
    Engine::SetUp();
    mgr_ = make(sizeof(PicBufMetaData_t));
    bare_ = make(0);
    heap_ = routingtest::freeHeap();
    reach(CAM_ENGINE_STATE_INITIALIZED);
    CamEngineBufMgmtConfig_t b = {};
    b.path = 1, b.hBufMgmt = mgr_;
    ASSERT_EQ(CamEngineSetBufMgmtConfig(e_, &b), RET_SUCCESS);
    b.path = 2, b.hBufMgmt = bare_;
    ASSERT_EQ(CamEngineSetBufMgmtConfig(e_, &b), RET_SUCCESS);
    b.path = 5, b.hDmaBufMgmt = mgr_;
    ASSERT_EQ(CamEngineSetBufMgmtConfig(e_, &b), RET_SUCCESS);
  }
  void TearDown() override {
    Engine::TearDown();
    for (BufMgmtCtx_t *m : {mgr_, bare_}) {
      inTask([&] { return BufMgmtStop(m); });
      inTask([&] { return BufMgmtDestroyPool(m); });
      inTask([&] { return BufMgmtDeInit(m); });
    }
  }
  BufMgmtCtx_t *make(uint32_t meta) {
    BufMgmtCtx_t *m = nullptr;
    const BufMgmtConfig_t cfg = {kBuffers, BUF_MGMT_QUE_NONBLOCKING, 0, BUF_MGMT_QUE_NONBLOCKING, 0,
                                 nullptr,  nullptr,                  nullptr, nullptr};
    const BufMgmtPoolConfig_t pool = {1, kBuffers, 0x1000, 16, addr_, meta, 0, nullptr};
    EXPECT_EQ(inTask([&] { return BufMgmtInit(&cfg, &m); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return BufMgmtCreatePool(&pool, m); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return BufMgmtStart(m); }), RET_SUCCESS);
    return m;
  }
  BufMgmtBuffer_t *take(BufMgmtCtx_t *m) {
    BufMgmtBuffer_t *b = nullptr;
    EXPECT_EQ(BufMgmtRequestEmptyBuffer(m, &b), RET_SUCCESS);
    return b;
  }
  // How many buffers wait in the empty queue (each taken and put back).
  size_t emptyCount(BufMgmtCtx_t *m) {
    std::vector<BufMgmtBuffer_t *> all;
    BufMgmtBuffer_t *b = nullptr;
    while (BufMgmtRequestEmptyBuffer(m, &b) == RET_SUCCESS && b) all.push_back(b), b = nullptr;
    for (BufMgmtBuffer_t *x : all) BufMgmtReturnEmptyBuffer(m, x);
    return all.size();
  }
  BufMgmtCtx_t *mgr_ = nullptr, *bare_ = nullptr;
  uint32_t addr_[kBuffers] = {0x10000000, 0x10001000, 0x10002000, 0x10003000};
};

// Full, flushed and dropped buffers of a disabled path, of a path whose settings name another
// path, and an unknown event's buffer: each goes back to its empty queue.
TEST_F(Glue, BuffersThatCannotBeQueuedGoBackEmpty) {
  struct Case {
    const char *what;
    uint32_t event;
    bool enable;
  } cases[] = {
      {"full buffer, path 1 disabled", LUMIC_MI_EVENT_FRAME_DONE + 1, false},
      {"full buffer, path 0 has no settings", LUMIC_MI_EVENT_FRAME_DONE + 0, true},
      {"flushed buffer, path 1 disabled", LUMIC_MI_EVENT_BUFFER_FLUSHED + 1, false},
      {"dropped buffer, path 3 has no settings", LUMIC_MI_EVENT_FRAME_DROPPED + 3, true},
      {"unknown event", 0x2011, true},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    for (uint32_t p = 0; p < 4; p++) e_->pathEnable[p].store(k.enable ? 1 : 0);
    BufMgmtBuffer_t *b = take(mgr_);
    ASSERT_NE(b, nullptr);
    CamEngineCtrlLumicDrvEventCb(k.event, b, e_);
    EXPECT_EQ(emptyCount(mgr_), size_t{kBuffers});
  }
  // An enabled path's full buffer is queued full, its frame number kept.
  e_->pathEnable[1].store(1);
  BufMgmtBuffer_t *b = take(mgr_);
  static_cast<PicBufMetaData_t *>(b->pMetaData)->frameCount = 42;
  CamEngineCtrlLumicDrvEventCb(LUMIC_MI_EVENT_FRAME_DONE + 1, b, e_);
  EXPECT_EQ(e_->curFrameNum[1].load(), 42u);
  BufMgmtBuffer_t *full = nullptr;
  EXPECT_EQ(BufMgmtGetFullBuffer(mgr_, &full), RET_SUCCESS);
  EXPECT_EQ(full, b);
  // A flush-full event gives every full buffer back.
  ASSERT_EQ(BufMgmtPutFullBuffer(mgr_, full), RET_SUCCESS);
  CamEngineCtrlLumicDrvEventCb(LUMIC_MI_EVENT_FULL_FLUSHED + 1, nullptr, e_);
  EXPECT_EQ(emptyCount(mgr_), size_t{kBuffers});
}

// A buffer without metadata: the request answers 9, hands out nothing and loses nothing.
TEST_F(Glue, ARequestedBufferWithoutMetadataGoesBack) {
  e_->pathEnable[2].store(1);
  BufMgmtBuffer_t *out = reinterpret_cast<BufMgmtBuffer_t *>(0x1);
  EXPECT_EQ(CamEngineCtrlLumicDrvRequest(2, &out, e_), RET_NULL_POINTER);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(emptyCount(bare_), size_t{kBuffers});
  // Path 5 is refused and the out pointer left alone; a disabled path has none to give.
  out = reinterpret_cast<BufMgmtBuffer_t *>(0x1);
  EXPECT_EQ(CamEngineCtrlLumicDrvRequest(5, &out, e_), RET_UNSUPPORTED_ID);
  EXPECT_EQ(out, reinterpret_cast<BufMgmtBuffer_t *>(0x1));
  EXPECT_EQ(CamEngineCtrlLumicDrvRequest(1, &out, e_), RET_NOT_AVAILABLE);
  EXPECT_EQ(out, nullptr);
  e_->pathEnable[1].store(1);
  EXPECT_EQ(CamEngineCtrlLumicDrvRequest(1, &out, e_), RET_SUCCESS);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(BufMgmtReturnEmptyBuffer(mgr_, out), RET_SUCCESS);
}

// The video input's events: a raw frame goes full, the second path's buffers go home, an
// empty 0x3001 does nothing.
TEST_F(Glue, VideoInputBuffersGoWhereTheirEventSays) {
  BufMgmtBuffer_t *b = nullptr;
  ASSERT_EQ(CamEngineCtrlVideoInRequest(0, &b, e_), RET_SUCCESS);
  CamEngineCtrlVideoInEventCb(0x1001, b, e_);
  BufMgmtBuffer_t *full = nullptr;
  EXPECT_EQ(BufMgmtGetFullBuffer(mgr_, &full), RET_SUCCESS);
  EXPECT_EQ(full, b);
  CamEngineCtrlVideoInEventCb(0x1002, full, e_);
  EXPECT_EQ(emptyCount(mgr_), size_t{kBuffers});
  CamEngineCtrlVideoInEventCb(0x3001, nullptr, e_);
  BufMgmtBuffer_t *none = reinterpret_cast<BufMgmtBuffer_t *>(0x1);
  EXPECT_EQ(CamEngineCtrlVideoInRequest(1, &none, e_), RET_NOT_AVAILABLE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(CamEngineCtrlVideoInRequest(2, &none, e_), RET_FAILURE);
}

// The allocation callback answers 0, the one invalid address, on every failure.
TEST_F(Glue, AllocationFailuresAnswerAddressZero) {
  EXPECT_EQ(CamEngineCtrlLumicBufMallocCb(nullptr, 64), 0);
  EXPECT_EQ(CamEngineCtrlLumicBufMallocCb(e_, 0), 0);
  EXPECT_EQ(inTask([&] { return CamEngineCtrlLumicBufMallocCb(e_, 0xfffffff0u); }), 0);
  const int a = inTask([&] { return CamEngineCtrlLumicBufMallocCb(e_, 4096); });
  EXPECT_NE(a, 0);
  EXPECT_EQ(inTask([&] { return KvoMmbFree(e_->mmbHandle, static_cast<uint32_t>(a)); }), RET_SUCCESS);
}

// A library that only makes and releases its handle: the controller's output is set by the test.
int gAwbLibHandle;
const AwbiLib_t kAwbHandleOnly = {[](void **h, uint8_t) { return *h = &gAwbLibHandle, RESULT{RET_SUCCESS}; },
                                  [](void *, uint8_t) { return RESULT{RET_SUCCESS}; }, nullptr, nullptr};

// The illumination entries of a full buffer's metadata: each calibrated illumination's name and
// AWB weight while the controller runs or is locked, every entry zero otherwise.
TEST_F(Glue, IlluminationWeightsOnlyFromARunningAwbController) {
  aaatest::AwbStore store({{"A", 2.0f, 1.0f}, {"TL84", 1.6f, 1.4f}, {"D65", 1.2f, 2.0f}});
  AwbCtrlConfig_t cfg{};
  cfg.index = 7, cfg.pAwbiLib = &kAwbHandleOnly, cfg.hLumic = e_->hLumic, cfg.memoryInput = 1;
  ASSERT_EQ(inTask([&] { return AwbCtrlRegister(&cfg); }), RET_SUCCESS);
  AwbCtrlContext_t *awb = cfg.hAwbCtrl;
  const float weights[AWB_ILLUMINATIONS] = {0.25f, 0.75f};
  struct Case {
    const char *what;
    bool controller, store;
    uint16_t width;       // of the output formatter's window
    uint32_t state;       // 0: as the case before
    const float *output;  // the controller's last weights
    bool filled;
  } cases[] = {
      {"no controller", false, true, 1920, 0, weights, false},
      {"no calibration store", true, false, 1920, AWB_CTRL_STATE_RUNNING, weights, false},
      {"a size the store lacks", true, true, 1280, AWB_CTRL_STATE_RUNNING, weights, false},
      {"registered, not started", true, true, 1920, AWB_CTRL_STATE_INITIALIZED, weights, false},
      {"stopped", true, true, 1920, AWB_CTRL_STATE_STOPPED, weights, false},
      {"running without weights", true, true, 1920, AWB_CTRL_STATE_RUNNING, nullptr, false},
      {"running", true, true, 1920, AWB_CTRL_STATE_RUNNING, weights, true},
      {"locked", true, true, 1920, AWB_CTRL_STATE_LOCKED, weights, true},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    e_->hAwbCtrlHandle.store(k.controller ? awb : nullptr);
    e_->hCamCalibDb.store(k.store ? store.h : nullptr);
    e_->outFormWindow = {0, 0, k.width, 1080};
    if (k.state != 0) awb->state = k.state;
    memset(awb->output.illuWeight, 0, sizeof awb->output.illuWeight);
    if (k.output) memcpy(awb->output.illuWeight, k.output, sizeof awb->output.illuWeight);
    PicBufMetaData_t m;
    memset(&m, 0xa5, sizeof m);
    inTask([&] { return CamEngineGetSensorInfo(e_, &m), 0; });
    const char *names[3] = {"A", "TL84", "D65"};
    for (unsigned i = 0; i < CAM_ENGINE_META_CCT_COUNT; i++) {
      EXPECT_EQ(m.cctConfig[i].cctWeight, k.filled ? weights[i] : 0.0f) << i;
      EXPECT_STREQ(m.cctConfig[i].cctName, k.filled && i < 3 ? names[i] : "") << i;
    }
    // The controller's state goes with the frame whenever one is registered; no AE here.
    EXPECT_EQ(m.awbState, k.controller ? awb->state : 0u);
    EXPECT_EQ(m.aeState, 0u);
    EXPECT_EQ(m.aeMeanLuma, 0.0f);
  }
  e_->hAwbCtrlHandle.store(nullptr);
  e_->hCamCalibDb.store(nullptr);
  EXPECT_EQ(inTask([&] { return AwbCtrlUnRegister(awb, 7); }), RET_SUCCESS);
}

}  // namespace

namespace {

using enginetest::Engine;
using haltest::inTask;

CamEnginePathConfig_t path(uint16_t w, uint16_t h, uint32_t mode) {
  CamEnginePathConfig_t p = {};
  p.width = w, p.height = h, p.dataMode = mode, p.layout = 2;
  return p;
}

// The path calls' refusals and what each leaves stored.
TEST_F(Engine, PathFormatsCropWindowsAndEnableMasks) {
  reach(CAM_ENGINE_STATE_INITIALIZED);
  e_->isWindow = {0, 0, 128, 96};
  const CamEnginePathConfig_t ok = path(64, 48, LUMIC_MI_DATAMODE_YUV420);
  EXPECT_EQ(CamEngineSetPathConfig(nullptr, 0, &ok), RET_WRONG_HANDLE);
  EXPECT_EQ(CamEngineSetPathConfig(e_, 0, nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(CamEngineSetPathConfig(e_, 5, &ok), RET_OUT_OF_RANGE);
  struct Case {
    const char *what;
    uint32_t path;
    CamEnginePathConfig_t cfg;
    RESULT rc;
    uint32_t storedWidth;  // the path's width afterwards
  } cases[] = {
      {"data mode 1 switches the output off", 0, path(64, 48, 1), RET_SUCCESS, 0},
      {"width 32, refused after out type and data mode", 0, path(32, 48, LUMIC_MI_DATAMODE_YUV420), RET_INVALID_PARM, 0},
      {"raw on self path 1", 1, path(64, 48, LUMIC_MI_DATAMODE_RAW12), RET_INVALID_PARM, 0},
      {"data mode 17", 0, path(64, 48, 17), RET_INVALID_PARM, 0},
      {"layout 4", 0, [] { CamEnginePathConfig_t p = path(64, 48, 5); p.layout = 4; return p; }(), RET_INVALID_PARM, 0},
      {"swap 3", 0, [] { CamEnginePathConfig_t p = path(64, 48, 5); p.swap[2] = 3; return p; }(), RET_INVALID_PARM, 0},
      {"a sound main path", 0, ok, RET_SUCCESS, 64},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(inTask([&] { return CamEngineSetPathConfig(e_, k.path, &k.cfg); }), k.rc);
    EXPECT_EQ(e_->pathWidth[k.path].load(), k.storedWidth);
  }
  // Crop windows: one equal in size to the stabilisation window is replaced by it; one set
  // before its path's format answers 6 (self path 2 has none).
  CamEngineWindow_t crops[3] = {{0, 0, 100, 80}, {0, 0, 128, 96}, {0, 0, 64, 48}};
  EXPECT_EQ(inTask([&] { return CamEngineSetPathCropWindows(e_, crops); }), RET_OUT_OF_RANGE);
  CamEngineWindow_t got[3] = {};
  EXPECT_EQ(CamEngineGetPathCropWindows(e_, got), RET_SUCCESS);
  EXPECT_EQ(got[0].width, 100u);  // the main path's crop stays programmed
  EXPECT_EQ(got[1].width, 128u);
  e_->isWindow = {};
  EXPECT_EQ(CamEngineSetPathCropWindows(e_, crops), RET_FAILURE);
  // Enable masks: 0x10 calls the driver with an empty mask and sets nothing.
  EXPECT_EQ(inTask([&] { return CamEnginePathEnable(e_, 0x10); }), RET_SUCCESS);
  uint32_t flags[7] = {};
  EXPECT_EQ(CamEngineGetPathStatus(e_, flags), RET_SUCCESS);
  for (uint32_t f : flags) EXPECT_EQ(f, 0u);
  // Buffer settings: state 0 is refused, path 6 is out of range.
  CamEngineBufMgmtConfig_t b = {};
  b.path = 6;
  EXPECT_EQ(CamEngineSetBufMgmtConfig(e_, &b), RET_OUT_OF_RANGE);
  EXPECT_EQ(CamEngineSetBufMgmtConfig(e_, nullptr), RET_NULL_POINTER);
  EXPECT_EQ(CamEngineFastStart(e_), RET_SUCCESS);
  EXPECT_EQ(CamEngineHwReset(e_), RET_SUCCESS);
  EXPECT_EQ(CamEngineFastStop(nullptr), RET_NULL_POINTER);
}

}  // namespace

namespace {

using enginetest::Engine;
using haltest::inTask;

// Random API calls from one thread while another delivers the driver's three completions,
// into a queue one deep: every accepted command and every notice completes exactly once, and
// nothing hangs (every wait is bounded).
TEST_F(Engine, RandomCallsAndDriverCompletionsCompleteOncePerCommand) {
  ASSERT_EQ(init(config(1)), RET_SUCCESS);
  std::atomic<size_t> expected{0};
  std::atomic<bool> done{false};
  std::thread driver([&] {
    uint32_t seed = 7;
    while (!done.load()) {
      seed = seed * 1103515245u + 12345u;
      const uint32_t event = 0x100 + (seed >> 16) % 3;  // capture stopped, input stopped, dirty frame
      inTask([&] {
        CamEngineLumicDrvCommandCb(event, 0, 0, e_);
        return 0;
      });
      if (event != LUMIC_DRV_EVENT_CAPTURE_END) expected.fetch_add(1);
      std::this_thread::yield();
    }
  });
  uint32_t seed = 11;
  for (int i = 0; i < 300; i++) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t pick = (seed >> 16) % 5;
    RESULT rc = RET_FAILURE;
    switch (pick) {
      case 0: {
        CamEngineStartConfig_t k = tpg();
        rc = inTask([&] { return CamEngineStart(e_, &k); });
        break;
      }
      case 1: rc = inTask([&] { return CamEngineStop(e_); }); break;
      case 2: rc = inTask([&] { return CamEngineStartStreaming(e_, 0); }); break;
      case 3: rc = inTask([&] { return CamEngineStopStreaming(e_); }); break;
      case 4: rc = send(CAM_ENGINE_CMD_HW_DMA_TRANSFER) == RET_SUCCESS ? RET_PENDING : RET_FAILURE; break;
    }
    if (rc == RET_PENDING) expected.fetch_add(1);
  }
  done.store(true);
  driver.join();
  size_t n = expected.load();
  EXPECT_GT(n, 100u);  // commands and notices by the hundred
  EXPECT_EQ(done_.wait(n).size(), n);
  // Back to a state the shutdown accepts.
  if (CamEngineGetState(e_) == CAM_ENGINE_STATE_STREAMING) {
    ASSERT_EQ(inTask([&] { return CamEngineStopStreaming(e_); }), RET_PENDING);
    EXPECT_EQ(done_.wait(++n).size(), n);
  }
  EXPECT_EQ(done_.count(), n);
}

}  // namespace

namespace {

// Runs a step inside the driver's next command of one number, on the thread that sends it;
// the binder is restored on destruction.
class DuringCommand {
 public:
  DuringCommand(LumicDrvHandle_t h, uint16_t cmd, void (*step)(void *), void *arg)
      : binder_(h->hBinder), saved_(h->hBinder->ops) {
    ops_ = *saved_;
    real_ = saved_->Ioctl, cmd_ = cmd, step_ = step, arg_ = arg;
    ops_.Ioctl = [](void *priv, uint16_t c, void *a) -> RESULT {
      if (c == cmd_ && step_) std::exchange(step_, nullptr)(arg_);
      return real_(priv, c, a);
    };
    std::atomic_ref<const BinderHalApiOps_t *>(binder_->ops).store(&ops_);
  }
  ~DuringCommand() { std::atomic_ref<const BinderHalApiOps_t *>(binder_->ops).store(saved_); }

 private:
  BinderHalContext_t *binder_;
  const BinderHalApiOps_t *saved_;
  BinderHalApiOps_t ops_;
  static inline RESULT (*real_)(void *, uint16_t, void *) = nullptr;
  static inline uint16_t cmd_ = 0;
  static inline void (*step_)(void *) = nullptr;
  static inline void *arg_ = nullptr;
};

// While the engine releases the stopped input (its own notice already delivered), a dirty
// frame fills the one-deep queue and a second input-stopped notice arrives: each still
// completes once, the stop first.
TEST_F(Engine, AnInputStoppedNoticeDuringTheReleaseIsNotLost) {
  ASSERT_EQ(init(config(1)), RET_SUCCESS);
  CamEngineStartConfig_t k = tpg();
  ASSERT_EQ(inTask([&] { return CamEngineStart(e_, &k); }), RET_PENDING);
  // Streaming is taken only once the start has completed (running).
  ASSERT_EQ(done_.wait(1).size(), 1u);
  ASSERT_EQ(inTask([&] { return CamEngineStartStreaming(e_, 0); }), RET_PENDING);
  ASSERT_EQ(done_.wait(2).size(), 2u);
  ASSERT_EQ(CamEngineGetState(e_), CAM_ENGINE_STATE_STREAMING);
  DuringCommand during(e_->hLumic, ISP_DRV_CMD_DISABLE_ISP_OFF, [](void *e) {
    CamEngineLumicDrvCommandCb(LUMIC_DRV_EVENT_PICTURE_SIZE_ERROR, 0, 0, e);
    CamEngineLumicDrvCommandCb(LUMIC_DRV_EVENT_INPUT_STOPPED, 0, 0, e);
  }, e_);
  ASSERT_EQ(inTask([&] { return CamEngineStopStreaming(e_); }), RET_PENDING);
  const auto seen = done_.wait(5);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[2], std::make_pair(uint32_t{CAM_ENGINE_CMD_STOP_STREAMING}, RET_SUCCESS));
  std::multiset<uint32_t> rest{seen[3].first, seen[4].first};
  EXPECT_EQ(rest, (std::multiset<uint32_t>{CAM_ENGINE_CMD_STOP_STREAMING, CAM_ENGINE_CMD_DROP_FRAME}));
  EXPECT_EQ(CamEngineGetState(e_), CAM_ENGINE_STATE_RUNNING);
  EXPECT_EQ(done_.count(), 5u);
}

}  // namespace

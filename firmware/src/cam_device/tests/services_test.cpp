// The device services on the real engine over the ISP model: register access, the per-frame
// metadata record, noise-reduction relocation, the low-power switch and event callbacks.
#include <string.h>

#include <memory>

#include "cam_device_fixture.h"
#include "cam_device_module_api.h"
#include "cam_engine_ctx.h"
#include "fw_console_capture.h"
#include "lumic_drv_api.h"
#include "lumic_fusa_api.h"
#include "soc_testing.h"

namespace {

using camdevtest::Device;
using camdevtest::inTask;
using camdevtest::Streaming;

constexpr unsigned kIsp = 0;
constexpr uint32_t kCcmCoeff = 0x5d4;  // a colour-matrix coefficient: plain storage
constexpr uint32_t kIspCtrl = 0x400, kNrRelocOff = 1u << 28;

// What the device and the engine trace while it lives: the error level only.
class ErrorTraces {
 public:
  ErrorTraces() : saved_(glb_level) {
    glb_level = TRACE_LEVEL_ERROR;
    fwtest::consoleTake();
  }
  ~ErrorTraces() { glb_level = saved_; }
  ErrorTraces(const ErrorTraces &) = delete;
  ErrorTraces &operator=(const ErrorTraces &) = delete;
  std::string take() { return fwtest::consoleTake(); }

 private:
  uint32_t saved_;
};

RESULT writeReg(CamDeviceCtx_t *c, uint32_t a, uint32_t v) {
  return inTask([&] { return KvoCamDeviceWriteRegister(c, a, v); });
}
RESULT readReg(CamDeviceCtx_t *c, uint32_t a, uint32_t *v) {
  return inTask([&] { return KvoCamDeviceReadRegister(c, a, v); });
}

// Register access needs a connected device; then it reaches the engine, whose driver writes
// only while the pipeline runs, and the engine's own refusal of an offset comes back as it is.
TEST_F(Streaming, RegisterAccessReachesTheEngineOnceConnected) {
  uint32_t v = 0;
  EXPECT_EQ(writeReg(nullptr, kCcmCoeff, 1), RET_WRONG_HANDLE);
  EXPECT_EQ(readReg(nullptr, kCcmCoeff, &v), RET_NULL_POINTER);
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(readReg(c, kCcmCoeff, nullptr), RET_NULL_POINTER);
  ErrorTraces traces;
  EXPECT_EQ(writeReg(c, kCcmCoeff, 0x155), RET_WRONG_STATE);
  EXPECT_EQ(readReg(c, kCcmCoeff, &v), RET_WRONG_STATE);
  std::string said = traces.take();
  EXPECT_NE(said.find("Wrong Cam Device state 1"), std::string::npos) << said;
  EXPECT_EQ(said.find("CamEngine"), std::string::npos) << "the engine is not asked: " << said;
  EXPECT_NE(soc_isp_peek(kIsp, kCcmCoeff), 0x155u);
  EXPECT_EQ(destroy(c), RET_SUCCESS);

  c = ready();
  ASSERT_NE(c, nullptr);
  traces.take();
  EXPECT_EQ(writeReg(c, kCcmCoeff, 0x155), RET_WRONG_STATE) << "the driver is not running yet";
  said = traces.take();
  EXPECT_NE(said.find("CamEngineWriteRegister failed (12)"), std::string::npos) << said;
  EXPECT_EQ(said.find("Wrong Cam Device state"), std::string::npos) << said;
  ASSERT_EQ(paths(c, 0x01), RET_SUCCESS);
  ASSERT_EQ(writeReg(c, kCcmCoeff, 0x155), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(kIsp, kCcmCoeff), 0x155u);
  ASSERT_EQ(readReg(c, kCcmCoeff, &v), RET_SUCCESS);
  EXPECT_EQ(v, 0x155u);
  EXPECT_EQ(writeReg(c, kCcmCoeff + 2, 1), RET_OUT_OF_RANGE);
  v = 7;
  EXPECT_EQ(readReg(c, 0x10000, &v), RET_OUT_OF_RANGE);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(c->devState, 3u);
  ASSERT_EQ(paths(c, 0x00), RET_SUCCESS);
  takeDown(c);
}

// Relocation only while connected and not streaming; each call reaches the ISP's control bit.
TEST_F(Streaming, NrRelocationOnlyWhileConnectedAndNotStreaming) {
  auto enable = [](CamDeviceCtx_t *c) { return inTask([&] { return KvoCamDeviceNrRelocEnable(c); }); };
  auto disable = [](CamDeviceCtx_t *c) { return inTask([&] { return KvoCamDeviceNrRelocDisable(c); }); };
  EXPECT_EQ(enable(nullptr), RET_NULL_POINTER);
  EXPECT_EQ(disable(nullptr), RET_NULL_POINTER);
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(enable(c), RET_WRONG_STATE);
  EXPECT_EQ(destroy(c), RET_SUCCESS);

  c = ready();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(disable(c), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(kIsp, kIspCtrl) & kNrRelocOff, kNrRelocOff);
  EXPECT_EQ(c->hCamEngine->hLumic->nrRelocEnabled, 0u);
  ASSERT_EQ(enable(c), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(kIsp, kIspCtrl) & kNrRelocOff, 0u);
  EXPECT_EQ(c->hCamEngine->hLumic->nrRelocEnabled, 1u);
  ASSERT_EQ(paths(c, 0x01), RET_SUCCESS);
  EXPECT_EQ(disable(c), RET_WRONG_STATE);
  EXPECT_EQ(c->hCamEngine->hLumic->nrRelocEnabled, 1u);
  ASSERT_EQ(paths(c, 0x00), RET_SUCCESS);
  EXPECT_EQ(disable(c), RET_SUCCESS) << "stopped paths: connected again";
  EXPECT_EQ(soc_isp_peek(kIsp, kIspCtrl) & kNrRelocOff, kNrRelocOff);
  EXPECT_EQ(c->devState, 2u);
  takeDown(c);
}

// Low power needs no state, only the engine; the value goes on unchanged.
TEST_F(Device, LowPowerGoesToTheDriverInAnyState) {
  EXPECT_EQ(inTask([] { return KvoCamDeviceSetIspLowPower(nullptr, 1); }), RET_WRONG_HANDLE);
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  const LumicDrvContext_t *drv = c->hCamEngine->hLumic;
  ASSERT_EQ(inTask([&] { return KvoCamDeviceSetIspLowPower(c, 0x5a); }), RET_SUCCESS);
  EXPECT_EQ(drv->ic_dev.lowPower, 0x5au);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceSetIspLowPower(c, 0); }), RET_SUCCESS);
  EXPECT_EQ(drv->ic_dev.lowPower, 0u);
  EXPECT_EQ(c->devState, 1u);
  CamDeviceCtx_t none = {};
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetIspLowPower(&none, 1); }), RET_WRONG_HANDLE) << "no engine";
}

// Resource memory: the handle and outputs checked first; a block rounded up to 4096 bytes; a
// release of an address in no region of the allocator answers 1.
TEST_F(Device, ResourceMemoryEdges) {
  uint32_t a = 0, a2 = 0, b = 0, b2 = 0;
  EXPECT_EQ(inTask([&] { return KvoCamDeviceAllocResMemory(nullptr, 100, &a, &a2); }), RET_WRONG_HANDLE);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceFreeResMemory(nullptr, 0); }), RET_WRONG_HANDLE);
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceAllocResMemory(c, 100, nullptr, &a2); }), RET_NULL_POINTER);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceAllocResMemory(c, 100, &a, nullptr); }), RET_NULL_POINTER);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceAllocResMemory(c, 100, &a, &a2); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceAllocResMemory(c, 1, &b, &b2); }), RET_SUCCESS);
  EXPECT_EQ(a, a2);
  EXPECT_EQ(b, b2);
  EXPECT_GE(b > a ? b - a : a - b, 4096u) << "each block a whole 4096 bytes";
  EXPECT_EQ(inTask([&] { return KvoCamDeviceFreeResMemory(c, 0x10); }), RET_FAILURE);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceFreeResMemory(c, b); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceFreeResMemory(c, a); }), RET_SUCCESS);
}

// ---- Event callbacks ----

struct Seen {
  uint32_t event = 0;
  std::string module;
  uint8_t result = 0;
  int calls = 0;
};

void onEvent(const ispNotifyEventId_t id, void *data, void *user) {
  auto *s = static_cast<Seen *>(user);
  s->calls++;
  s->event = static_cast<uint32_t>(id);
  if (s->event == ISP_NOTIFY_EVENT_SW_EXCEPTION_AUTO_CTRL) {
    const auto *info = static_cast<const CamEngineExceptionInfo_t *>(data);
    s->module = info->moduleName;
    s->result = info->result;
  }
}

struct EventCase {
  uint32_t event;
  RESULT first, second;  // a second registration of the same identifier
};

// The device passes classes 0x1000, 0x2000 and 0x5000 to the engine, which takes the safety
// event and the auto-control exception once each; any other class never reaches it.
TEST_F(Device, EventCallbackRegistrationByClass) {
  const EventCase cases[] = {
      {ISP_NOTIFY_EVENT_ISP_FUSA, RET_SUCCESS, RET_BUSY},
      {ISP_NOTIFY_EVENT_SW_EXCEPTION_AUTO_CTRL, RET_SUCCESS, RET_BUSY},
      {ISP_NOTIFY_EVENT_ISP_BASE, RET_NOT_SUPPORT, RET_NOT_SUPPORT},
      {ISP_NOTIFY_EVENT_MP_YCBCR_ENTRY_DONE, RET_NOT_SUPPORT, RET_NOT_SUPPORT},
      {0x3000, RET_NOT_SUPPORT, RET_NOT_SUPPORT},
      {0x5001, RET_NOT_SUPPORT, RET_NOT_SUPPORT},
  };
  Seen seen;
  auto reg = [&](CamDeviceCtx_t *c, uint32_t e, ispNotifyEventFunc_t f) {
    return inTask([&] { return KvoCamDeviceIspNotifyRegisterEventCb(c, static_cast<ispNotifyEventId_t>(e), f, &seen); });
  };
  EXPECT_EQ(reg(nullptr, 0x5000, onEvent), RET_WRONG_HANDLE);
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(reg(c, 0x5000, nullptr), RET_NULL_POINTER);
  for (const EventCase &k : cases) {
    EXPECT_EQ(reg(c, k.event, onEvent), k.first) << std::hex << k.event;
    EXPECT_EQ(reg(c, k.event, onEvent), k.second) << std::hex << k.event;
  }
  EXPECT_EQ(seen.calls, 0);
  // The exception event raised by the engine arrives with its data and the caller's context.
  CamEngineAutoCtrlExceptionCb(c->hCamEngine, "AWB", RET_OUT_OF_RANGE);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.event, 0x5000u);
  EXPECT_EQ(seen.module, "AWB");
  EXPECT_EQ(seen.result, RET_OUT_OF_RANGE);
}

// What a safety callback was handed, by either registration's callback type.
struct SafetySeen {
  uint32_t event = 0, ecc1 = 0;
  int calls = 0;
  void take(uint32_t id, const void *status) {
    calls++;
    event = id;
    ecc1 = static_cast<const CamDeviceFuSaMisVal_t *>(status)->fusaEcc1MisVal;
  }
  static void notify(const ispNotifyEventId_t id, void *data, void *user) {
    static_cast<SafetySeen *>(user)->take(static_cast<uint32_t>(id), data);
  }
  static void module(const CamDeviceEventId_t id, CamDeviceFuSaMisVal_t *v, void *user) {
    static_cast<SafetySeen *>(user)->take(static_cast<uint32_t>(id), v);
  }
};

// The driver's safety event reaches the callback and context of whichever registration holds
// the slot, each called as its own type; a slot freed and taken again serves the new holder.
TEST_F(Device, SafetyEventReachesEitherRegistrationsCallback) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  HalIrqCtx_t irq = {};
  irq.isrThread.userCtx = c->hCamEngine->hLumic;
  const auto raise = [&](uint32_t ecc1) {
    irq.lastMsg.eventId = HAL_ISR_SRC_SAFETY;
    irq.misValue = ecc1;
    return FuSaIrqHandler(&irq);
  };
  SafetySeen byNotify, byModule;
  ASSERT_EQ(inTask([&] {
              return KvoCamDeviceIspNotifyRegisterEventCb(c, ISP_NOTIFY_EVENT_ISP_FUSA, SafetySeen::notify, &byNotify);
            }),
            RET_SUCCESS);
  ASSERT_EQ(raise(0x3), 0);
  EXPECT_EQ(byNotify.calls, 1);
  EXPECT_EQ(byNotify.event, static_cast<uint32_t>(ISP_NOTIFY_EVENT_ISP_FUSA));
  EXPECT_EQ(byNotify.ecc1, 0x3u);
  // A refused registration leaves the holder's callback in place.
  EXPECT_EQ(inTask([&] { return KvoCamDeviceFusaRegisterEventCb(c, SafetySeen::module, &byModule); }), RET_BUSY);
  ASSERT_EQ(raise(0x4), 0);
  EXPECT_EQ(byNotify.calls, 2);
  EXPECT_EQ(byModule.calls, 0);

  ASSERT_EQ(inTask([&] { return KvoCamDeviceFusaDeRegisterEventCb(c); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceFusaRegisterEventCb(c, SafetySeen::module, &byModule); }), RET_SUCCESS);
  ASSERT_EQ(raise(0x5), 0);
  EXPECT_EQ(byNotify.calls, 2);
  EXPECT_EQ(byModule.calls, 1);
  EXPECT_EQ(byModule.event, static_cast<uint32_t>(CAMDEV_ISP_EVENT_FUSA));
  EXPECT_EQ(byModule.ecc1, 0x5u);
  // No callback is refused by the driver as before, and changes nothing.
  ASSERT_EQ(inTask([&] { return KvoCamDeviceFusaDeRegisterEventCb(c); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceFusaRegisterEventCb(c, nullptr, &byNotify); }), RET_INVALID_PARM);
  ASSERT_EQ(raise(0x6), 0);
  EXPECT_EQ(byModule.calls, 1);
  EXPECT_EQ(byNotify.calls, 2);
}

// ---- Per-frame metadata ----

// A record with every field the conversion reads set apart from its neighbours.
std::unique_ptr<CamDeviceMetadataConfig_t> metadata() {
  auto p = std::make_unique<CamDeviceMetadataConfig_t>();
  memset(p.get(), 0, sizeof *p);
  CamDeviceMetadataInfo_t &m = p->metaInfo;
  p->modeAwb = CAMDEV_AWB_WORK_MODE_METADATA_CTRL;
  p->modeAe = CAMDEV_AE_WORK_MODE_METADATA_CTRL;
  m.frameCount = 0x100000007ull;
  m.junctionTemperature = 41.5f;
  for (uint32_t j = 0; j < 4; j++) {
    m.integrationTime[j] = 33333 * (j + 1);
    m.integrationTimeRange[j] = {400000 + 1000000 * j, 10 + j, 1};
    m.analogGain[j] = 2.0f + j;
    m.analogGainRange[j] = {16.0f + j, 1.0f, 0.1f};
    m.digitalGain[j] = 1.5f;
    m.digitalGainRange[j] = {8.0f + j, 1.0f + j, 0.1f};
    m.wbGain[j] = {1.1f + j, 1.0f, 1.0f, 1.9f + j};
  }
  m.ispDgain = {1.0f, 1.0f, 1.0f, 1.0f};
  m.ispWbGain = {1.25f, 1.0f, 1.0f, 1.75f};
  m.luxIndex = 300.0f;
  m.totalGain = 6.0f;
  for (uint32_t i = 0; i < 9; i++) m.ccmConfig.currentCfg.ccMatrix[i] = 0.1f * (i + 1);
  for (uint32_t i = 0; i < 3; i++) m.ccmConfig.currentCfg.ccOffset[i] = -1.0f * (i + 1);
  return p;
}

TEST(MetadataConversion, EveryFieldAsTheEngineTakesIt) {
  const auto p = metadata();
  CamEngineFrameMetadata_t e;
  memset(&e, 0xa5, sizeof e);
  CamDeviceMetadataToEngine(p.get(), &e);
  for (uint32_t j = 0; j < 4; j++) {
    SCOPED_TRACE(j);
    EXPECT_FLOAT_EQ(e.sensorGain[j], (2.0f + j) * 1.5f);
    EXPECT_FLOAT_EQ(e.integrationTimeSec[j], 0.033333f * (j + 1));
    EXPECT_EQ(e.integrationTimeMaxSec[j].seconds, j) << "0.4 s plus whole seconds, rounded down from +0.5";
    EXPECT_EQ(e.integrationTime[j], 33333u * (j + 1));
    EXPECT_EQ(e.integrationTimeRange[j].max, 400000u + 1000000 * j);
    EXPECT_EQ(e.integrationTimeRange[j].min, 10u + j);
    EXPECT_EQ(e.integrationTimeRange[j].step, 0u) << "not carried";
    EXPECT_FLOAT_EQ(e.analogGain[j], 2.0f + j);
    EXPECT_FLOAT_EQ(e.analogGainRange[j].max, 16.0f + j);
    EXPECT_FLOAT_EQ(e.analogGainRange[j].step, 0.0f);
    EXPECT_FLOAT_EQ(e.digitalGainRange[j].min, 1.0f + j);
    EXPECT_FLOAT_EQ(e.wbGain[j].redChannel, 1.1f + j);
    EXPECT_FLOAT_EQ(e.wbGain[j].blueChannel, 1.9f + j);
  }
  EXPECT_EQ(e.frameCount, 7u) << "the low 32 bits";
  EXPECT_FLOAT_EQ(e.junctionTemperature, 41.5f);
  EXPECT_FLOAT_EQ(e.ispWbGain.blueChannel, 1.75f);
  EXPECT_FLOAT_EQ(e.luxIndex, 300.0f);
  EXPECT_FLOAT_EQ(e.totalGain, 6.0f);
  EXPECT_EQ(e.ccmEnable, 0u);
  for (float v : e.ccMatrix) EXPECT_EQ(v, 0.0f) << "CCM off: no matrix";
  for (float v : e.ccOffset) EXPECT_EQ(v, 0.0f);
  for (float v : e.awbWeights) EXPECT_EQ(v, 0.0f) << "zero-filled";
  EXPECT_EQ(e.aeMode, 1u);
  EXPECT_EQ(e.awbMode, 1u);
}

struct ModeCase {
  uint32_t given, engine;
};

TEST(MetadataConversion, WorkModesAndTheColourMatrix) {
  const ModeCase modes[] = {{0, 0}, {1, 1}, {2, 2}, {5, 2}, {0xffffffffu, 2}};
  auto p = metadata();
  CamEngineFrameMetadata_t e;
  for (const ModeCase &k : modes) {
    memcpy(&p->modeAe, &k.given, sizeof k.given);
    memcpy(&p->modeAwb, &k.given, sizeof k.given);
    CamDeviceMetadataToEngine(p.get(), &e);
    EXPECT_EQ(e.aeMode, k.engine) << k.given;
    EXPECT_EQ(e.awbMode, k.engine) << k.given;
  }
  p->metaInfo.ccmConfig.enable = BOOL_TRUE;
  CamDeviceMetadataToEngine(p.get(), &e);
  EXPECT_EQ(e.ccmEnable, 1u);
  EXPECT_EQ(memcmp(e.ccMatrix, p->metaInfo.ccmConfig.currentCfg.ccMatrix, sizeof e.ccMatrix), 0);
  EXPECT_EQ(memcmp(e.ccOffset, p->metaInfo.ccmConfig.currentCfg.ccOffset, sizeof e.ccOffset), 0);
  const uint32_t two = 2;  // only 1 carries the matrix
  memcpy(&p->metaInfo.ccmConfig.enable, &two, sizeof two);
  CamDeviceMetadataToEngine(p.get(), &e);
  EXPECT_EQ(e.ccmEnable, 2u);
  EXPECT_EQ(e.ccMatrix[0], 0.0f);
}

// The record reaches the engine once the device is connected; the engine's own refusal (its
// AWB asked for with no controller registered) comes back and stores nothing.
TEST_F(Device, MetadataReachesTheEngineOnceConnected) {
  const auto p = metadata();
  auto set = [&](CamDeviceCtx_t *c, const CamDeviceMetadataConfig_t *r) {
    return inTask([&] { return KvoCamDeviceConfigMetadata(c, r); });
  };
  EXPECT_EQ(set(nullptr, p.get()), RET_WRONG_HANDLE);
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(set(c, nullptr), RET_NULL_POINTER);
  EXPECT_EQ(set(c, p.get()), RET_WRONG_STATE);
  EXPECT_EQ(destroy(c), RET_SUCCESS);
  c = connectedTpg();
  ASSERT_NE(c, nullptr);
  CamEngineChainState_t &chain = c->hCamEngine->chain;
  ASSERT_EQ(set(c, p.get()), RET_SUCCESS);
  CamEngineFrameMetadata_t want;
  CamDeviceMetadataToEngine(p.get(), &want);
  EXPECT_EQ(memcmp(&chain.frameMetadata, &want, sizeof want), 0);
  p->modeAwb = CAMDEV_AWB_WORK_MODE_KVO_CTRL;
  p->metaInfo.frameCount = 99;
  EXPECT_EQ(set(c, p.get()), RET_NULL_POINTER);
  EXPECT_EQ(chain.frameMetadata.frameCount, 7u) << "the stored record stays";
}

}  // namespace

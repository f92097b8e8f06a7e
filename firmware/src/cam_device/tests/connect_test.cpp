// Connect with the bring-up as a recording block table, disconnect, path streaming with
// model frames flowing through chain 0.
#include <string.h>

#include <map>
#include <set>

#include "cam_device_fixture.h"
#include "cam_device_module_api.h"
#include "cam_engine_ctx.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace {

using camdevtest::Call;
using camdevtest::createConfig;
using camdevtest::Device;
using camdevtest::eventually;
using camdevtest::inTask;
using camdevtest::Recorder;
using camdevtest::Streaming;
using camdevtest::tpgFormat;
using camdevtest::yuvFormat;

// The reset order of the bring-up, BLS and the conditional blocks included.
const IspBlockId_t kResetOrder[] = {ISP_BLOCK_DMSC, ISP_BLOCK_BLS,  ISP_BLOCK_WB,   ISP_BLOCK_CCM,  ISP_BLOCK_CPROC,
                                    ISP_BLOCK_EE,   ISP_BLOCK_GC,   ISP_BLOCK_CPD,  ISP_BLOCK_DG,   ISP_BLOCK_DPCC,
                                    ISP_BLOCK_WDR,  ISP_BLOCK_LSC,  ISP_BLOCK_GE,   ISP_BLOCK_GTM,  ISP_BLOCK_3DNR,
                                    ISP_BLOCK_2DNR, ISP_BLOCK_CNR};
const IspBlockId_t kDisableOrder[] = {ISP_BLOCK_CNR,  ISP_BLOCK_2DNR, ISP_BLOCK_3DNR,  ISP_BLOCK_WDR, ISP_BLOCK_GTM,
                                      ISP_BLOCK_GE,   ISP_BLOCK_LSC,  ISP_BLOCK_DPCC,  ISP_BLOCK_DG,  ISP_BLOCK_CPD,
                                      ISP_BLOCK_GC,   ISP_BLOCK_EE,   ISP_BLOCK_CPROC, ISP_BLOCK_CCM, ISP_BLOCK_WB,
                                      ISP_BLOCK_DMSC, ISP_BLOCK_RGBIR};

std::vector<IspBlockId_t> resets(const std::vector<Call> &calls) {
  std::vector<IspBlockId_t> v;
  for (const Call &c : calls)
    if (c.op == 'R') v.push_back(c.block);
  return v;
}

// Each block's last switch in the calls: 'E', 'D' or 0 when never switched.
std::map<IspBlockId_t, char> lastSwitch(const std::vector<Call> &calls) {
  std::map<IspBlockId_t, char> m;
  for (const Call &c : calls)
    if (c.op != 'R') m[c.block] = c.op;
  return m;
}

// Every block of the bring-up, reset right before it is switched (HDR and RGB-IR aside).
void expectResetBeforeSwitch(const std::vector<Call> &calls) {
  for (size_t i = 0; i < calls.size(); i++) {
    const Call &c = calls[i];
    if (c.op == 'R' || c.block == ISP_BLOCK_RGBIR || c.block == ISP_BLOCK_HDR) continue;
    ASSERT_GT(i, 0u);
    EXPECT_EQ(calls[i - 1], (Call{c.block, 'R'})) << c.block;
  }
}

class Connect : public Device {
 protected:
  CamDeviceCtx_t *connectWith(uint32_t mask, CamDeviceCreateConfig k = createConfig(),
                              CamDeviceRawPattern_t pattern = CAMDEV_RAW_RGB_PAT_RGGB) {
    CamDeviceCtx_t *c = make(k);
    if (!c) return nullptr;
    const CamDevicePipeInFmt_t in = tpgFormat();
    EXPECT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(c, 2, &in); }), RET_SUCCESS);
    c->inputBayerPattern = pattern;  // the pattern the bring-up looks at
    // Multi-camera work writes the first input path's picture.
    if (k.workMode == 2) {
      EXPECT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(c, 0, &in); }), RET_SUCCESS);
    }
    Recorder::calls().clear();
    EXPECT_EQ(inTask([&] { return KvoCamDeviceConnectCamera(c, &mask); }), RET_SUCCESS);
    return c;
  }
  Recorder rec_;
};

// The Part's word: CCM, CPROC, DMSC, DG, DPCC, GC, GE and WB on, everything else off; the
// bits that select nothing change nothing.
TEST_F(Connect, ModuleEnableExample) {
  CamDeviceCtx_t *c = connectWith(0xf8833e1bu);
  ASSERT_NE(c, nullptr);
  const std::vector<Call> calls = Recorder::calls();
  const std::vector<IspBlockId_t> order(std::begin(kResetOrder), std::end(kResetOrder));
  EXPECT_EQ(resets(calls), order);
  expectResetBeforeSwitch(calls);
  const std::set<IspBlockId_t> on = {ISP_BLOCK_CCM, ISP_BLOCK_CPROC, ISP_BLOCK_DMSC, ISP_BLOCK_DG,
                                     ISP_BLOCK_DPCC, ISP_BLOCK_GC, ISP_BLOCK_GE, ISP_BLOCK_WB};
  const auto last = lastSwitch(calls);
  for (IspBlockId_t b : kDisableOrder) EXPECT_EQ(last.at(b), on.count(b) ? 'E' : 'D') << b;
  EXPECT_EQ(last.count(ISP_BLOCK_HDR), 0u);  // bit 2 clear: HDR untouched
  EXPECT_EQ(c->devState, 2u);
  EXPECT_EQ(c->pipeState, 2u);
  EXPECT_EQ(c->engItf.engineState.load(), 2u);
  // The same word with the unnamed bits cleared calls the same.
  Recorder::calls().clear();
  ASSERT_EQ(inTask([&] { return KvoCamDeviceDisconnectCamera(c); }), RET_SUCCESS);
  const uint32_t named = 0xf8833e1bu & ~0xf800040bu;
  Recorder::calls().clear();
  ASSERT_EQ(inTask([&] { return KvoCamDeviceConnectCamera(c, &named); }), RET_SUCCESS);
  EXPECT_EQ(Recorder::calls(), calls);
}

// Bit 22 enables RGB-IR only on an RGB-IR pattern; bit 2 enables and resets HDR.
TEST_F(Connect, RgbIrAndHdrConditions) {
  const uint32_t mask = CAMDEV_MODULE_EN_RGBIR | CAMDEV_MODULE_EN_HDR;
  CamDeviceCtx_t *c = connectWith(mask);
  ASSERT_NE(c, nullptr);
  auto calls = Recorder::calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), Call{ISP_BLOCK_RGBIR, 'R'}), 0);
  EXPECT_EQ(lastSwitch(calls).at(ISP_BLOCK_RGBIR), 'D');
  EXPECT_EQ(calls[2], (Call{ISP_BLOCK_RGBIR, 'D'}));
  EXPECT_EQ(calls[3], (Call{ISP_BLOCK_HDR, 'E'}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), Call{ISP_BLOCK_HDR, 'R'}), 1);
  EXPECT_EQ(destroy(c), RET_SUCCESS);
  c = connectWith(mask, createConfig(), CAMDEV_RAW_RGBIR_PAT_GRIRG);
  ASSERT_NE(c, nullptr);
  calls = Recorder::calls();
  EXPECT_EQ(calls[2], (Call{ISP_BLOCK_RGBIR, 'E'}));
  // RGB-IR reset after WB, HDR reset after it.
  const auto at = [&](Call k) { return std::find(calls.begin(), calls.end(), k) - calls.begin(); };
  EXPECT_EQ(at({ISP_BLOCK_RGBIR, 'R'}), at({ISP_BLOCK_WB, 'D'}) + 1);
  EXPECT_EQ(at({ISP_BLOCK_HDR, 'R'}), at({ISP_BLOCK_RGBIR, 'R'}) + 1);
  // Disconnect: every block off in the disable order, HDR last while its bit is on.
  Recorder::calls().clear();
  ASSERT_EQ(inTask([&] { return KvoCamDeviceDisconnectCamera(c); }), RET_SUCCESS);
  std::vector<Call> want;
  for (IspBlockId_t b : kDisableOrder) want.push_back({b, 'D'});
  want.push_back({ISP_BLOCK_HDR, 'D'});
  EXPECT_EQ(Recorder::calls(), want);
  EXPECT_EQ(c->devState, 1u);
  EXPECT_EQ(c->pipeState, 1u);
  EXPECT_EQ(c->engItf.engineState.load(), 1u);
}

// In multi-camera work the WDR block is not touched at connect, but it is disabled at
// disconnect; a word of 0 starts the engine and disables every block.
TEST_F(Connect, WdrUntouchedInMultiCameraModeAndAWordOfZero) {
  CamDeviceCtx_t *c = connectWith(CAMDEV_MODULE_EN_WDR, createConfig(CAMDEV_INPUT_TYPE_TPG, 2));
  ASSERT_NE(c, nullptr);
  for (const Call &k : Recorder::calls()) EXPECT_NE(k.block, ISP_BLOCK_WDR);
  Recorder::calls().clear();
  ASSERT_EQ(inTask([&] { return KvoCamDeviceDisconnectCamera(c); }), RET_SUCCESS);
  const auto calls = Recorder::calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), Call{ISP_BLOCK_WDR, 'D'}), 1);
  Recorder::calls().clear();
  const uint32_t zero = 0;
  ASSERT_EQ(inTask([&] { return KvoCamDeviceConnectCamera(c, &zero); }), RET_SUCCESS);
  std::vector<Call> want;
  for (IspBlockId_t b : kDisableOrder) want.push_back({b, 'D'});
  EXPECT_EQ(Recorder::calls(), want);
  EXPECT_EQ(c->engItf.engineState.load(), 2u);
}

// A bring-up that fails after the engine started takes back what it set and stops the
// engine: the device stays created and a retried connect succeeds.
TEST_F(Connect, FailedBringUpLeavesARetryableDevice) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  const CamDevicePipeInFmt_t in = tpgFormat();
  ASSERT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(c, 2, &in); }), RET_SUCCESS);
  const uint32_t mask = CAMDEV_MODULE_EN_CCM;
  Recorder::failAt({ISP_BLOCK_GC, 'D'}, RET_WRONG_CONFIG);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceConnectCamera(c, &mask); }), RET_WRONG_CONFIG);
  const auto calls = Recorder::calls();
  EXPECT_EQ(calls.back(), (Call{ISP_BLOCK_GC, 'D'}));  // the disable walk stopped at GC again
  EXPECT_EQ(c->devState, 1u);
  EXPECT_EQ(c->engItf.engineState.load(), 1u);
  EXPECT_EQ(CamEngineGetState(c->hCamEngine), CAM_ENGINE_STATE_INITIALIZED);
  Recorder::failAt({ISP_BLOCK_COUNT, 0}, RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceConnectCamera(c, &mask); }), RET_SUCCESS);
  EXPECT_EQ(c->devState, 2u);
}

TEST_F(Connect, NullArgumentsAndBadInput) {
  const uint32_t mask = 0;
  EXPECT_EQ(inTask([&] { return KvoCamDeviceConnectCamera(nullptr, &mask); }), RET_NULL_POINTER);
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceConnectCamera(c, nullptr); }), RET_NULL_POINTER);
  // The test-pattern input not open: the start record refuses, nothing is started.
  EXPECT_EQ(inTask([&] { return KvoCamDeviceConnectCamera(c, &mask); }), RET_WRONG_STATE);
  EXPECT_EQ(c->engItf.engineState.load(), 1u);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceDisconnectCamera(nullptr); }), RET_WRONG_HANDLE);
}

// ---- Path streaming with frames ----

// The path-streaming table: the HDR raw path alone refused, main and HDR raw started,
// the same mask twice a no-op, disconnect refused while streaming, and 0 stopping both.
TEST_F(Streaming, PathStreamingTable) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(paths(c, 0x01), RET_WRONG_STATE);  // before connect
  EXPECT_EQ(destroy(c), RET_SUCCESS);
  c = ready();
  ASSERT_NE(c, nullptr);
  uint8_t got = 0xff;
  EXPECT_EQ(paths(c, 0x10), RET_WRONG_CONFIG);
  EXPECT_EQ(c->devState, 2u);
  ASSERT_EQ(paths(c, 0x11), RET_SUCCESS);
  EXPECT_EQ(c->devState, 3u);
  EXPECT_EQ(c->pipeState, 3u);
  EXPECT_EQ(c->engItf.engineState.load(), 3u);
  EXPECT_EQ(c->hCamEngine->pathEnable[0].load(), 1u);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceGetPathStreaming(c, &got); }), RET_SUCCESS);
  EXPECT_EQ(got, 0x11);
  EXPECT_EQ(paths(c, 0xf1), RET_SUCCESS);  // bits 5..7 ignored: unchanged
  EXPECT_EQ(c->pathStreamingMask, 0x11);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceDisconnectCamera(c); }), RET_WRONG_STATE);
  const CamDevicePipeOutFmt_t f = yuvFormat();
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetOutFormat(c, 0, &f); }), RET_WRONG_STATE);  // path streaming
  ASSERT_EQ(paths(c, 0x00), RET_SUCCESS);
  EXPECT_EQ(c->pathStreamingMask, 0u);
  EXPECT_EQ(c->devState, 2u);
  EXPECT_EQ(c->engItf.engineState.load(), 2u);
  EXPECT_EQ(c->hCamEngine->pathEnable[0].load(), 0u);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetOutFormat(c, 0, &f); }), RET_SUCCESS);
  takeDown(c);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceDisconnectCamera(c); }), RET_SUCCESS);
  EXPECT_EQ(c->devState, 1u);
}

// Before the pipeline starts, a running RGB-IR block takes its internal configuration from the
// input; a test-pattern input has none to give, so the start is refused with 2 and nothing
// streams (the paths go back off). Without the block running the start goes on.
TEST_F(Streaming, PreProcessAppliesTheRgbirInternalConfiguration) {
  CamDeviceCtx_t *c = ready();
  ASSERT_NE(c, nullptr);
  c->inputBayerPattern = CAMDEV_RAW_RGBIR_PAT_BGGIR;
  ASSERT_EQ(inTask([&] { return KvoCamDeviceRgbirEnable(c); }), RET_SUCCESS);
  EXPECT_EQ(paths(c, 0x01), RET_NOT_SUPPORT);
  EXPECT_EQ(c->devState, 2u);
  EXPECT_EQ(c->pathStreamingMask, 0u);
  EXPECT_EQ(c->hCamEngine->pathEnable[0].load(), 0u);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceRgbirDisable(c); }), RET_SUCCESS);
  ASSERT_EQ(paths(c, 0x01), RET_SUCCESS);
  EXPECT_EQ(c->devState, 3u);
  ASSERT_EQ(paths(c, 0x00), RET_SUCCESS);
  takeDown(c);
}

// Over 100 model frames on each of chains 0 to 3 every buffer the engine filled comes to
// Linux and goes back exactly once; all buffers are home at the end.
class ChainFrames : public Streaming, public testing::WithParamInterface<uint32_t> {};

TEST_P(ChainFrames, HundredFramesEveryBufferBackOnce) {
  const uint32_t id = GetParam();
  CamDeviceCtx_t *c = ready(id);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(paths(c, static_cast<uint8_t>(1u << id)), RET_SUCCESS);
  BufMgmtCtx_t *m = c->bufCtrl.pBufChainCtx[id]->bufMgmtHandle;
  std::map<BufMgmtBuffer_t *, int> seen;
  for (int f = 0; f < 100; f++) {
    BufMgmtBuffer_t *b = nullptr;
    for (int i = 0; i < 4 && !b; i++) {
      ASSERT_EQ(soc_isp_frame(drvtest::kIsp, 1), 0);
      haltest::flush();
      eventually([&] { return inTask([&] { return KvoCamDeviceDeQueBuffer(c, id, &b); }) == RET_SUCCESS; });
    }
    ASSERT_NE(b, nullptr) << "frame " << f;
    seen[b]++;
    EXPECT_EQ(inTask([&] { return KvoCamDeviceEnQueBuffer(c, id, b); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return KvoCamDeviceEnQueBuffer(c, id, b); }), RET_WRONG_CONFIG);  // already queued
  }
  int total = 0;
  for (auto &[b, n] : seen) total += n;
  EXPECT_EQ(total, 100);
  EXPECT_LE(seen.size(), size_t{kBuffers});
  ASSERT_EQ(paths(c, 0x00), RET_SUCCESS);
  // Every descriptor is back in the empty queue or the pool.
  uint32_t empty = 0;
  ASSERT_EQ(BufMgmtGetBufferQueueIsEmpty(m, BUF_MGMT_FULL_QUEUE, &empty), RET_SUCCESS);
  EXPECT_EQ(empty, 1u);
  takeDown(c, id);
}

INSTANTIATE_TEST_SUITE_P(Chains, ChainFrames, testing::Values(0u, 1u, 2u, 3u));

}  // namespace

// A camera device driven from the Linux end through core 9's real mailbox threads and the
// dispatcher, on the real engine over the ISP model: create, formats, connect, a chain with a
// pool, full buffers reaching Linux as 390 (or 394 in compatibility mode) and their cookies
// enqueued back, then everything taken down with the heap as it was.
#include <string.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "age.h"
#include "cam_engine_chain.h"
#include "cam_engine_ctx.h"
#include "flow_fixture.h"

namespace {

using namespace flowtest;

// A full buffer put as the engine's memory interface puts one, in a kernel task.
void putFull(uint32_t instance, uint32_t chain) {
  BufMgmtCtx_t *m = static_cast<CamDeviceCtx_t *>(gInst[instance])->bufCtrl.pBufChainCtx[chain]->bufMgmtHandle;
  BufMgmtBuffer_t *b = nullptr;
  ASSERT_EQ(inTask([&] { return BufMgmtRequestEmptyBuffer(m, &b); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return BufMgmtPutFullBuffer(m, b); }), RET_SUCCESS);
}

TEST_F(Flow, BuffersReachLinuxOnceAndComeBackByTheirCookies) {
  constexpr uint32_t kInst = 1;
  // Each mode three times over: the heap and the tables come back each time.
  for (uint32_t compat : {0u, 1u, 0u, 1u, 0u, 1u}) {
    EXPECT_EQ(call(APU_2_RPU_MB_LINUX_COMPAT, 0, words({compat})), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_CREATE_INSTANCE, kInst, bytes(camdevtest::createConfig())), 0u);
    ASSERT_NE(gInst[kInst], nullptr);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_SET_IN_FORMAT, kInst, words({2}) + bytes(camdevtest::tpgFormat())), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_CONNECT_CAMERA, kInst, words({0})), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_SET_OUT_FORMAT, kInst, words({0}) + bytes(camdevtest::yuvFormat())), 0u);
    const CamDeviceBufChainConfig_t chain = {0, 2, 0, 0, 0, 0};
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_INIT_BUF_CHAIN, kInst, words({0}) + bytes(chain)), 0u);
    Message size;
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_GET_BUFFER_SIZE, kInst, words({0, 0}), 0, &size), 0u);
    const uint32_t bufSize = wordAt(size, 8);
    EXPECT_GT(bufSize, 0u);
    // Mode 1: Linux's buffers, inside the core's private memory.
    const uint32_t a = KvoMmbRegionConfig.privStart, step = (bufSize + 4095) & ~4095u;
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL, kInst, words({0, 1, 2, bufSize, a, a + step, 0, 0, 0})), 0u);
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_SETUP_BUF_MGMT, kInst, words({0})), 0u);

    for (int frame = 0; frame < 6; frame++) {
      putFull(kInst, 0);
      Message cmd;
      ASSERT_EQ(box_->next_command(&cmd, kAnswerMs), Status::Ok);
      uint32_t bufCookie = 0;
      if (!compat) {
        EXPECT_EQ(cmd.msgId, uint32_t{RPU_2_APU_MB_CMD_FULL_BUFFER_INFORM});
        ASSERT_EQ(cmd.payload.size(), 1057u);
        EXPECT_EQ(wordAt(cmd, 0), kInst);
        EXPECT_EQ(wordAt(cmd, 4), 0u);
        EXPECT_EQ(wordAt(cmd, 12), bufSize);
        bufCookie = wordAt(cmd, 29);
        EXPECT_EQ(call(APU_2_RPU_MB_CMD_ENQUE_BUFFER, kInst, enqueueRecord(compat, bufCookie)), 0u);
      } else {
        // A test-pattern input: the short form, cookie 51.
        EXPECT_EQ(cmd.msgId, uint32_t{RPU_2_APU_CMD_DISPLAY_BUFFER});
        EXPECT_EQ(cmd.cookie, 51u);
        ASSERT_EQ(cmd.payload.size(), 29u);
        EXPECT_EQ(wordAt(cmd, 0), kInst);
        EXPECT_EQ(wordAt(cmd, 16), 0u);
        bufCookie = wordAt(cmd, 25);
        EXPECT_EQ(call(APU_2_RPU_MB_CMD_ENQUE_BUFFER, kInst, enqueueRecord(compat, bufCookie)), 0u);
      }
      // The same cookie once more: Linux no longer holds it.
      EXPECT_EQ(call(APU_2_RPU_MB_CMD_ENQUE_BUFFER, kInst, enqueueRecord(compat, bufCookie)), uint32_t{RET_WRONG_CONFIG});
    }
    Message none;
    EXPECT_EQ(box_->next_command(&none, 100), Status::Timeout) << "each buffer once";

    EXPECT_EQ(call(APU_2_RPU_MB_CMD_RELEASE_BUF_MGMT, kInst, words({0})), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, kInst, words({0})), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN, kInst, words({0})), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DISCONNECT_CAMERA, kInst), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DESTORY, kInst), 0u);
    EXPECT_EQ(gInst[kInst], nullptr);
  }
  EXPECT_EQ(call(APU_2_RPU_MB_LINUX_COMPAT, 0, words({0})), 0u);
}

// Model frames on chains 0 to 3, natively and in compatibility mode, over 50 create-to-destroy
// cycles (24 buffers, eight rounds of the pool, in the first of each mode): every full buffer
// reaches Linux once, as 390 or as 394's short form (a test-pattern input), at one of its
// pool's buffers; enqueuing its cookie gives the descriptor back, once. Pools alternate
// between mode 1 (Linux's buffers, frames flowing) and mode 2 (the core's block, taken from
// the allocator while the pool lives). After every pool the allocator gives the block it gave
// first: whole again (the fixture checks the heap at the end).
TEST_F(ModelFlow, ModelFramesReachLinuxOnceOverFiftyCycles) {
  constexpr uint32_t kInst = 1;
  uint32_t firstBlock = 0;
  std::set<uint32_t> fwCookies;
  for (uint32_t cycle = 0; cycle < 50; cycle++) {
    const uint32_t compat = cycle % 2, chain = (cycle / 2) % 4, mode = 1 + (cycle / 8) % 2;
    const int frames = mode == 2 ? 0 : cycle < 2 ? 24 : 3;
    SCOPED_TRACE(testing::Message() << "cycle " << cycle << " chain " << chain << " mode " << mode);
    ASSERT_EQ(call(APU_2_RPU_MB_LINUX_COMPAT, 0, words({compat})), 0u);
    const uint32_t bufSize = bringUp(kInst, chain, mode);
    ASSERT_GT(bufSize, 0u);
    if (mode == 2) {
      EXPECT_EQ(probeBlock(kInst), 0u) << "the pool holds the open region";
    }

    // One buffer cannot stream: the mode-2 pool lives and goes without frames.
    const uint8_t mask = mode == 1 ? uint8_t(1u << chain) : 0;
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_SET_PATH_STREAMING, kInst, std::vector<uint8_t>{mask}), 0u);
    if (cycle == 0) {
      // Raw register access reaches the streaming ISP (a colour-matrix word: plain storage).
      EXPECT_EQ(call(APU_2_RPU_MB_CMD_WRITE_REGISTER, kInst, words({0x5d4, 0x155})), 0u);
      Message reg;
      EXPECT_EQ(call(APU_2_RPU_MB_CMD_READ_REGISTER, kInst, words({0x5d4, 0}), 0, &reg), 0u);
      EXPECT_EQ(wordAt(reg, 8), 0x155u);
      EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x5d4), 0x155u);
    }
    std::map<uint32_t, int> perBuffer;
    for (int f = 0; f < frames; f++) {
      Message cmd;
      ASSERT_TRUE(frameToLinux(&cmd)) << "frame " << f;
      uint32_t cookie = 0, addr = 0;
      delivered(cmd, compat, kInst, chain, bufSize, fwCookies, &addr, &cookie);
      if (HasFatalFailure()) return;
      perBuffer[addr]++;
      const std::vector<uint8_t> rec = enqueueRecord(compat, cookie, chain);
      EXPECT_EQ(call(APU_2_RPU_MB_CMD_ENQUE_BUFFER, kInst, rec), 0u) << "frame " << f;
      EXPECT_EQ(call(APU_2_RPU_MB_CMD_ENQUE_BUFFER, kInst, rec), uint32_t{RET_WRONG_CONFIG}) << "frame " << f;
    }
    EXPECT_LE(perBuffer.size(), size_t{buffers(mode)}) << "only the pool's buffers";
    const uint32_t mem = KvoMmbRegionConfig.privStart, step = (bufSize + 4095) & ~4095u;
    for (const auto &[addr, n] : perBuffer) {
      if (mode == 1) {
        EXPECT_TRUE(addr >= mem && addr < mem + buffers(mode) * step && (addr - mem) % step == 0) << addr;
      }
    }
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_SET_PATH_STREAMING, kInst, std::vector<uint8_t>{0}), 0u);
    Message none;
    EXPECT_EQ(box_->next_command(&none, 0), Status::Timeout) << "each buffer once";
    const uint32_t block = takeDown(kInst, chain);
    if (cycle == 0) firstBlock = block;
    EXPECT_NE(block, 0u);
    EXPECT_EQ(block, firstBlock);
    ASSERT_EQ(gInst[kInst], nullptr);
  }
  EXPECT_EQ(call(APU_2_RPU_MB_LINUX_COMPAT, 0, words({0})), 0u);
}

// The memory interface holds two buffers of a streaming path, the one it writes and the
// next, and hands a frame on only when a third takes its place: with a pool of two every
// frame is dropped and nothing reaches Linux; with three the frames flow.
TEST_F(ModelFlow, APoolOfTwoDeliversNoFrame) {
  constexpr uint32_t kInst = 1;
  for (uint32_t n : {2u, 3u}) {
    SCOPED_TRACE(testing::Message() << n << " buffers");
    ASSERT_GT(bringUp(kInst, 0, 1, n), 0u);
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_SET_PATH_STREAMING, kInst, std::vector<uint8_t>{1}), 0u);
    int delivered = 0;
    for (int f = 0; f < 6; f++) {
      ASSERT_EQ(soc_isp_frame(drvtest::kIsp, 1), 0);
      haltest::flush();
      for (Message cmd; box_->next_command(&cmd, 100) == Status::Ok; delivered++) {
        EXPECT_EQ(call(APU_2_RPU_MB_CMD_ENQUE_BUFFER, kInst, enqueueRecord(false, wordAt(cmd, 29))), 0u);
      }
    }
    if (n == 2) {
      EXPECT_EQ(delivered, 0);
    } else {
      EXPECT_GT(delivered, 0);
    }
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_SET_PATH_STREAMING, kInst, std::vector<uint8_t>{0}), 0u);
    EXPECT_NE(takeDown(kInst, 0), 0u);
  }
}

// An image device reading its pictures from memory: Linux takes an input buffer of chain 6
// (37), enqueues it (38), and the answer comes once the read DMA has read that very buffer;
// the picture then leaves the output path as 390, or in compatibility mode as 394's long form
// (an image input) with the buffer's metadata.
TEST_F(ModelFlow, InputEnqueueAnswersAfterTheReadDma) {
  constexpr uint32_t kInst = 2;
  const uint32_t mem = KvoMmbRegionConfig.privStart;
  for (uint32_t compat : {0u, 1u}) {
    SCOPED_TRACE(testing::Message() << "compat " << compat);
    ASSERT_EQ(call(APU_2_RPU_MB_LINUX_COMPAT, 0, words({compat})), 0u);
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_CREATE_INSTANCE, kInst, bytes(camdevtest::createConfig(CAMDEV_INPUT_TYPE_IMAGE, 3))), 0u);
    CamDevicePipeInFmt_t in = camdevtest::tpgFormat();
    in.inFormat = 3;  // 10-bit in 16-bit containers
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_SET_IN_FORMAT, kInst, words({0}) + bytes(in)), 0u);
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_CONNECT_CAMERA, kInst, words({0})), 0u);
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_SET_OUT_FORMAT, kInst, words({0}) + bytes(camdevtest::yuvFormat())), 0u);
    for (uint32_t chain : {0u, 6u}) {
      const CamDeviceBufChainConfig_t cfg = {0, 3, 0, 0, 0, 0};
      ASSERT_EQ(call(APU_2_RPU_MB_CMD_INIT_BUF_CHAIN, kInst, words({chain}) + bytes(cfg)), 0u);
      const uint32_t base = mem + (chain ? 0x30000 : 0);
      ASSERT_EQ(call(APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL, kInst,
                     words({chain, 1, 3, 0x8000, base, base + 0x8000, base + 0x10000, 0, 0, 0, 0})),
                0u);
      ASSERT_EQ(call(APU_2_RPU_MB_CMD_SETUP_BUF_MGMT, kInst, words({chain})), 0u);
    }
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_SET_PATH_STREAMING, kInst, std::vector<uint8_t>{1}), 0u);
    for (int picture = 0; picture < 3; picture++) {
      Message taken;
      ASSERT_EQ(call(APU_2_RPU_MB_CMD_DEQUE_BUFFER, kInst, words({6}), 1057, &taken), 0u);
      const uint32_t addr = wordAt(taken, 8), cookie = wordAt(taken, 29);
      const size_t reads = soc_isp_rdma_reads(drvtest::kIsp, nullptr, 0);
      ASSERT_EQ(call(APU_2_RPU_MB_CMD_ENQUE_BUFFER, kInst, words({6}) + std::vector<uint8_t>(21) + words({cookie})), 0u);
      std::vector<SocIspRdmaRead> r(reads + 1);
      ASSERT_EQ(soc_isp_rdma_reads(drvtest::kIsp, r.data(), r.size()), reads + 1) << "read before the answer";
      EXPECT_EQ(r[reads].addr, addr);
      EXPECT_EQ(r[reads].ok, 1u);
      // The read runs the picture's frame.
      Message out;
      ASSERT_EQ(box_->next_command(&out, kAnswerMs), Status::Ok) << picture;
      EXPECT_EQ(wordAt(out, 0), kInst);
      uint32_t outCookie = 0, outAddr = 0;
      if (!compat) {
        ASSERT_EQ(out.msgId, uint32_t{RPU_2_APU_MB_CMD_FULL_BUFFER_INFORM});
        outAddr = wordAt(out, 8), outCookie = wordAt(out, 29);
      } else {
        // The long form: five words, 1024 metadata bytes, address, size, in use, full, the
        // index byte, mode, second address, cookie.
        ASSERT_EQ(out.msgId, uint32_t{RPU_2_APU_CMD_DISPLAY_BUFFER});
        ASSERT_EQ(out.payload.size(), 1073u);
        EXPECT_EQ(wordAt(out, 16), 0u);
        EXPECT_EQ(wordAt(out, 1048), 0x8000u);
        EXPECT_EQ(wordAt(out, 1056), 1u) << "full";
        outAddr = wordAt(out, 1044), outCookie = wordAt(out, 1069);
      }
      EXPECT_TRUE(outAddr == mem || outAddr == mem + 0x8000 || outAddr == mem + 0x10000) << outAddr;
      EXPECT_EQ(call(APU_2_RPU_MB_CMD_ENQUE_BUFFER, kInst, words({0}) + std::vector<uint8_t>(21) + words({outCookie})), 0u);
    }
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_SET_PATH_STREAMING, kInst, std::vector<uint8_t>{0}), 0u);
    for (uint32_t chain : {0u, 6u}) {
      EXPECT_EQ(call(APU_2_RPU_MB_CMD_RELEASE_BUF_MGMT, kInst, words({chain})), 0u);
      EXPECT_EQ(call(APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, kInst, words({chain})), 0u);
      EXPECT_EQ(call(APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN, kInst, words({chain})), 0u);
    }
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DISCONNECT_CAMERA, kInst), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DESTORY, kInst), 0u);
  }
  EXPECT_EQ(call(APU_2_RPU_MB_LINUX_COMPAT, 0, words({0})), 0u);
}

// How Linux asks for the ISP's safety faults: command 91, answered by 391; or command 93 for
// event 0x1011, answered by 392; each with its deregistration (92, 94).
struct SafetyPath {
  const char *name;
  uint32_t reg, event, dereg, sent;
};
const SafetyPath kSafetyPaths[] = {
    {"Fusa", APU_2_RPU_MB_CMD_Fusa_Register_EventCb, 0, APU_2_RPU_MB_CMD_Fusa_Deregister_EventCb,
     RPU_2_APU_MB_CMD_FUSA_EVENT_CB},
    {"IspNotify", APU_2_RPU_MB_CMD_Isp_Notifer_Register_EventCb, 0x1011, APU_2_RPU_MB_CMD_Isp_Notifer_Deregister_EventCb,
     RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB},
};

void PrintTo(const SafetyPath &p, std::ostream *os) { *os << p.name; }

class SafetyFlow : public ModelFlow, public testing::WithParamInterface<SafetyPath> {};
INSTANTIATE_TEST_SUITE_P(Paths, SafetyFlow, testing::ValuesIn(kSafetyPaths),
                         [](const testing::TestParamInfo<SafetyPath> &i) { return std::string(i.param.name); });

// A safety fault injected in the ISP model after the registration: the raising thread sends
// the event with the status words and waits for Linux's acknowledgement, so a second fault
// is sent only once the first is answered; registering again finds the slot taken until the
// deregistration empties it.
TEST_P(SafetyFlow, SafetyFaultReachesLinuxAndWaitsForItsAnswer) {
  const SafetyPath &path = GetParam();
  constexpr uint32_t kInst = 3;
  ASSERT_GT(bringUp(kInst, 0, 1), 0u);
  const std::vector<uint8_t> reg = path.event ? words({path.event}) : std::vector<uint8_t>{};
  ASSERT_EQ(call(path.reg, kInst, reg), 0u);
  ASSERT_EQ(call(APU_2_RPU_MB_CMD_Fusa_Ecc_Enable, kInst), 0u);
  ASSERT_EQ(call(APU_2_RPU_MB_CMD_SET_PATH_STREAMING, kInst, std::vector<uint8_t>{1}), 0u);
  struct Fault {
    uint32_t status, bits;
    unsigned word;  // of the nine status words
  };
  const Fault faults[] = {{0x5b5c, 0x1, 0}, {0x5b70, 0x80000000, 1}};
  for (const Fault &f : faults) {
    ASSERT_EQ(soc_isp_fault_safety(drvtest::kIsp, f.status, soc_isp_frame_count(drvtest::kIsp) + 1, f.bits), 0);
    ASSERT_EQ(soc_isp_frame(drvtest::kIsp, 1), 0);
    haltest::flush();
  }
  std::vector<uint32_t> cookies;
  for (const Fault &f : faults) {
    Message ev;
    ASSERT_TRUE(nextEvent(kInst, kAnswerMs, &ev));
    EXPECT_EQ(ev.msgId, path.sent);
    EXPECT_EQ(ev.type, uint32_t{CMD});
    ASSERT_EQ(ev.payload.size(), 44u);
    EXPECT_EQ(wordAt(ev, 0), kInst);
    EXPECT_EQ(wordAt(ev, 4), 0x1011u);
    EXPECT_EQ(wordAt(ev, 8 + 4 * f.word), f.bits) << f.status;
    cookies.push_back(ev.cookie);
    if (&f == &faults[0]) {
      Message early;
      EXPECT_FALSE(nextEvent(kInst, 200, &early)) << "the second fault waits for the first's answer";
    }
    ASSERT_EQ(box_->answer(ev, 0, 0, kAnswerMs), Status::Ok);
  }
  EXPECT_NE(cookies[0], cookies[1]);
  ASSERT_EQ(call(APU_2_RPU_MB_CMD_SET_PATH_STREAMING, kInst, std::vector<uint8_t>{0}), 0u);
  EXPECT_EQ(call(path.reg, kInst, reg), uint32_t{RET_BUSY});
  EXPECT_EQ(call(path.dereg, kInst, reg), 0u);
  Message left;
  EXPECT_FALSE(nextEvent(kInst, 0, &left));
  EXPECT_NE(takeDown(kInst, 0), 0u);
}

// A tuning module failing in the engine's per-frame chain (green equilibration in AUTO with
// a threshold the block refuses) reaches Linux as 392 with the module's name and result byte,
// on the chain's own thread, which waits for the answer.
TEST_F(ModelFlow, AutoControlExceptionReachesLinuxAs392) {
  constexpr uint32_t kInst = 3;
  ASSERT_GT(bringUp(kInst, 0, 1), 0u);
  ASSERT_EQ(call(APU_2_RPU_MB_CMD_Isp_Notifer_Register_EventCb, kInst, words({0x5000})), 0u);
  // The chain runs on the exposure statistics; frames are stepped one at a time below.
  ASSERT_EQ(call(APU_2_RPU_MB_CMD_EXP_V2_ENABLE, kInst), 0u);
  auto *ge = static_cast<AGeHandle_t>(static_cast<CamDeviceCtx_t *>(gInst[kInst])->hCamEngine->modules.hAGe);
  AGeAutoParamTable_t bad{};
  bad.autoLevel = 2;
  bad.gain[0] = 1, bad.gain[1] = 16;
  bad.threshold[0] = 600, bad.threshold[1] = 700;  // above the block's 511.99
  ASSERT_EQ(inTask([&] { return AGeSetAutoParamTable(ge, &bad) | AGeEnable(ge) | AGeSetMode(ge, AUTO_MODE); }),
            RET_SUCCESS);
  // The chain's last step, once per frame the chain ran to its end.
  static std::atomic<int> lastSteps;
  lastSteps = 0;
  CamEngineSetChainObserver(
      static_cast<CamDeviceCtx_t *>(gInst[kInst])->hCamEngine,
      [](const char *step, RESULT, const CamEngineChainView_t *, void *) { lastSteps += strcmp(step, CAM_ENGINE_CHAIN_LAST_STEP) == 0; },
      nullptr);
  ASSERT_EQ(call(APU_2_RPU_MB_CMD_SET_PATH_STREAMING, kInst, std::vector<uint8_t>{1}), 0u);
  Message ev;
  for (int f = 0; f < 8 && !nextEvent(kInst, 200, &ev); f++) {
    ASSERT_EQ(soc_isp_frame(drvtest::kIsp, 1), 0);
    haltest::flush();
  }
  ASSERT_EQ(ev.msgId, uint32_t{RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB});
  EXPECT_EQ(ev.type, uint32_t{CMD});
  ASSERT_EQ(ev.payload.size(), 8u + 33u);
  EXPECT_EQ(wordAt(ev, 0), kInst);
  EXPECT_EQ(wordAt(ev, 4), 0x5000u);
  EXPECT_STREQ(reinterpret_cast<const char *>(ev.payload.data() + 8), "AGe");
  EXPECT_EQ(ev.payload[8 + 32], uint8_t{RET_OUT_OF_RANGE});
  // The chain's thread waits for the answer: the steps after the failing one run only then.
  const int ran = lastSteps.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(lastSteps.load(), ran) << "the raising thread waits";
  ASSERT_EQ(box_->answer(ev, 0, 0, kAnswerMs), Status::Ok);
  EXPECT_TRUE(haltest::eventually([&] { return lastSteps.load() == ran + 1; }));
  ASSERT_EQ(inTask([&] { return AGeDisable(ge); }), RET_SUCCESS);
  ASSERT_EQ(call(APU_2_RPU_MB_CMD_SET_PATH_STREAMING, kInst, std::vector<uint8_t>{0}), 0u);
  ASSERT_EQ(call(APU_2_RPU_MB_CMD_EXP_V2_DISABLE, kInst), 0u);
  for (Message m; box_->next_command(&m, 200) == Status::Ok;) {
    if (m.msgId == RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB) {
      ASSERT_EQ(box_->answer(m, 0, 0, kAnswerMs), Status::Ok);
    }
  }
  EXPECT_NE(takeDown(kInst, 0), 0u);
}

// Two devices at once: full buffers put on the engine's side in tasks of their own while Linux
// enqueues on the instance threads; every buffer reaches Linux once, every firmware cookie is
// new.
TEST_F(Flow, TwoInstancesStreamAtOnce) {
  static constexpr uint32_t kInsts[2] = {1, 2};
  constexpr int kEach = 24;
  for (uint32_t i = 0; i < 2; i++) {
    const CamDeviceCreateConfig k = camdevtest::createConfig();  // both on ISP 0
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_CREATE_INSTANCE, kInsts[i], bytes(k)), 0u);
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_SET_IN_FORMAT, kInsts[i], words({2}) + bytes(camdevtest::tpgFormat())), 0u);
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_CONNECT_CAMERA, kInsts[i], words({0})), 0u);
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_SET_OUT_FORMAT, kInsts[i], words({0}) + bytes(camdevtest::yuvFormat())), 0u);
    const CamDeviceBufChainConfig_t chain = {0, 2, 0, 0, 0, 0};
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_INIT_BUF_CHAIN, kInsts[i], words({0}) + bytes(chain)), 0u);
    const uint32_t a = KvoMmbRegionConfig.privStart + i * 0x10000;
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL, kInsts[i], words({0, 1, 2, 4096, a, a + 4096, 0, 0, 0})), 0u);
    ASSERT_EQ(call(APU_2_RPU_MB_CMD_SETUP_BUF_MGMT, kInsts[i], words({0})), 0u);
  }
  std::vector<std::thread> producers;
  for (uint32_t i = 0; i < 2; i++)
    producers.emplace_back([i] {
      BufMgmtCtx_t *m = static_cast<CamDeviceCtx_t *>(gInst[kInsts[i]])->bufCtrl.pBufChainCtx[0]->bufMgmtHandle;
      for (int n = 0; n < kEach;) {
        BufMgmtBuffer_t *b = nullptr;
        rtosRunAsTask([&] {
          if (BufMgmtRequestEmptyBuffer(m, &b) == RET_SUCCESS && b) (void)BufMgmtPutFullBuffer(m, b);
          else osSleep(1);
        });
        if (b) n++;
      }
    });
  std::set<uint32_t> fwCookies;
  int got[2] = {0, 0};
  for (int n = 0; n < 2 * kEach; n++) {
    Message cmd;
    ASSERT_EQ(box_->next_command(&cmd, kAnswerMs), Status::Ok) << n;
    ASSERT_EQ(cmd.msgId, uint32_t{RPU_2_APU_MB_CMD_FULL_BUFFER_INFORM});
    EXPECT_TRUE(fwCookies.insert(cmd.cookie).second) << "cookie " << cmd.cookie << " twice";
    const uint32_t inst = wordAt(cmd, 0);
    ASSERT_TRUE(inst == kInsts[0] || inst == kInsts[1]) << inst;
    got[inst == kInsts[1]]++;
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_ENQUE_BUFFER, inst, enqueueRecord(false, wordAt(cmd, 29))), 0u);
  }
  for (std::thread &t : producers) t.join();
  EXPECT_EQ(got[0], kEach);
  EXPECT_EQ(got[1], kEach);
  Message none;
  EXPECT_EQ(box_->next_command(&none, 100), Status::Timeout);
  for (uint32_t inst : kInsts) {
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_RELEASE_BUF_MGMT, inst, words({0})), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, inst, words({0})), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN, inst, words({0})), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DISCONNECT_CAMERA, inst), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DESTORY, inst), 0u);
  }
}

}  // namespace

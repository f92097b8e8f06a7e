// A camera device driven from the Linux end through core 9's real mailbox threads and the
// dispatcher, on the real engine over the ISP model: create, formats, connect, a chain with a
// pool, full buffers reaching Linux as 390 (or 394 in compatibility mode) and their cookies
// enqueued back, then everything taken down with the heap as it was.
#include <string.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "cam_device_fixture.h"
#include "control.h"
#include "control_device.h"
#include "kvo_mmb.h"
#include "mbox_interface.h"
#include "linux_end.h"
#include "postbox_host.h"

namespace {

using camdevtest::inTask;
using postbox::Message;
using postbox::Status;

constexpr int kAnswerMs = 20000;
using namespace linuxend;

class Flow : public camdevtest::Device {
 protected:
  static void SetUpTestSuite() {
    setenv("TALVERN_TICK_US", "1000", 1);
    ASSERT_TRUE(attachCoreNine());
    Device::SetUpTestSuite();
  }
  void SetUp() override {
    Device::SetUp();
    std::string error;
    box_ = postbox::Mailbox::open(kCore, &error);
    ASSERT_TRUE(box_) << error;
    static bool started = false;
    Message reply;
    if (!started) {
      ASSERT_EQ(box_->call(Message::command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, 1), &reply, kAnswerMs), Status::Ok);
      started = true;
    }
  }
  void TearDown() override {
    box_.reset();
    Device::TearDown();
  }
  // One command from Linux and its result.
  uint32_t call(uint32_t id, uint32_t instance, const std::vector<uint8_t> &args = {}, uint32_t size = 0,
                Message *out = nullptr) {
    Message reply;
    EXPECT_EQ(box_->call(Message::command(id, instance, ++cookie_, args, size), &reply, kAnswerMs), Status::Ok) << id;
    EXPECT_EQ(reply.cookie, cookie_) << id;
    if (out) *out = reply;
    return reply.result;
  }
  uint32_t cookie_ = 100;
  std::unique_ptr<postbox::Mailbox> box_;
};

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

// Two devices at once: full buffers put on the engine's side in tasks of their own while Linux
// enqueues on the instance threads; every buffer reaches Linux once, every firmware cookie is
// new.
TEST_F(Flow, TwoInstancesStreamAtOnce) {
  constexpr uint32_t kInsts[2] = {1, 2};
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
    producers.emplace_back([i, &kInsts] {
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

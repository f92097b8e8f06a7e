// The Linux end of core 9 driving camera devices through the real mailbox threads and the
// dispatcher, on the real engine over the ISP model: the commands, their set-up and take-down,
// and model frames stepped until one reaches Linux.
#pragma once

#include <string.h>

#include <chrono>
#include <memory>
#include <set>
#include <vector>

#include "cam_device_fixture.h"
#include "control.h"
#include "control_device.h"
#include "kvo_mmb.h"
#include "linux_end.h"
#include "mbox_interface.h"
#include "postbox_host.h"

namespace flowtest {

using camdevtest::inTask;
using postbox::Message;
using postbox::Status;
using namespace linuxend;

constexpr int kAnswerMs = 20000;
// The bound on the core's answer to a command, in the core's own time: its kernel ticks pass
// only while its woken tasks get the processor, so on a busy host the bound stretches with the
// core's work, and a core that never answers still ends the wait. 200 s of the core's time: 20 s
// of wall time at the tests' tick on a quiet host.
constexpr TickType_t kAnswerTicks = 20000;

class Flow : public camdevtest::Device {
 protected:
  static void SetUpTestSuite() {
    setenv("TALVERN_TICK_US", "1000", 1);
    static const bool attached = attachCore();  // once per process, for every suite
    ASSERT_TRUE(attached);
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
      ASSERT_EQ(answer(Message::command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, 1), &reply), Status::Ok);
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
    EXPECT_EQ(answer(Message::command(id, instance, ++cookie_, args, size), &reply), Status::Ok) << id;
    EXPECT_EQ(reply.cookie, cookie_) << id;
    if (out) *out = reply;
    return reply.result;
  }
  // Sends a command and waits for its answer within kAnswerTicks of the core's time, and at most
  // kAnswerCeilingMs of wall time: a core whose ticks stopped (a hung task) still ends the wait.
  Status answer(const Message &cmd, Message *reply) {
    postbox::Ticket ticket = 0;
    if (const Status st = box_->send(cmd, &ticket, kAnswerMs); st != Status::Ok) return st;
    const TickType_t start = xTaskGetTickCount();
    const auto ceiling = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerCeilingMs);
    for (;;) {
      const bool last =
          xTaskGetTickCount() - start >= kAnswerTicks || std::chrono::steady_clock::now() >= ceiling;
      const Status st = box_->wait(ticket, reply, last ? 0 : kAnswerStepMs, !last);
      if (st != Status::Timeout || last) return st;
    }
  }
  static constexpr int kAnswerStepMs = 100;
  static constexpr int kAnswerCeilingMs = 6 * kAnswerMs;
  // The next command the core sent Linux.
  virtual Status fromCore(Message *cmd, int ms) { return box_->next_command(cmd, ms); }
  uint32_t cookie_ = 100;
  std::unique_ptr<postbox::Mailbox> box_;
};

class ModelFlow : public Flow {
 protected:
  // One cycle's set-up through the commands: a test-pattern device with output path `chain`
  // (chain 3, the raw path, takes raw), its chain's pool in mode 1 (Linux's buffers in the
  // core's memory) or mode 2 (the core's own), of n buffers (0: as many as the mode
  // streams with); answers the buffer size.
  uint32_t bringUp(uint32_t inst, uint32_t chain, uint32_t mode, uint32_t n = 0) {
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_CREATE_INSTANCE, inst, bytes(camdevtest::createConfig())), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_SET_IN_FORMAT, inst, words({2}) + bytes(camdevtest::tpgFormat())), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_CONNECT_CAMERA, inst, words({0})), 0u);
    CamDevicePipeOutFmt_t f = camdevtest::yuvFormat();
    if (chain == 3) f.format = kRawFormat, f.bitDepth = 10;
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_SET_OUT_FORMAT, inst, words({chain}) + bytes(f)), 0u);
    if (!n) n = buffers(mode);
    const CamDeviceBufChainConfig_t cfg = {0, n, 0, 0, 0, 0};
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_INIT_BUF_CHAIN, inst, words({chain}) + bytes(cfg)), 0u);
    Message size;
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_GET_BUFFER_SIZE, inst, words({chain, 0}), 0, &size), 0u);
    const uint32_t bufSize = wordAt(size, 8);
    // The pool description: chain, mode, N, size, N addresses, the mapped flag, N second addresses.
    const uint32_t step = (bufSize + 4095) & ~4095u;
    std::vector<uint32_t> w = {chain, mode, n, bufSize};
    for (uint32_t i = 0; i < n; i++) w.push_back(mode == 1 ? KvoMmbRegionConfig.privStart + i * step : 0);
    w.push_back(0);
    for (uint32_t i = 0; i < n; i++) w.push_back(0);
    std::vector<uint8_t> desc(4 * w.size());
    memcpy(desc.data(), w.data(), desc.size());
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL, inst, desc), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_SETUP_BUF_MGMT, inst, words({chain})), 0u);
    return bufSize;
  }
  // The resource block of 4096 bytes the allocator gives now (given back at once), or 0.
  uint32_t probeBlock(uint32_t inst) {
    Message b;
    if (call(APU_2_RPU_MB_CMD_ALLOC_RES_MEMORY, inst, words({4096, 0, 0}), 0, &b) != 0) return 0;
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_FREE_RES_MEMORY, inst, words({wordAt(b, 8)})), 0u);
    return wordAt(b, 8);
  }
  // Takes the chain and the device down; the block the allocator gives once the pool is gone.
  uint32_t takeDown(uint32_t inst, uint32_t chain) {
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_RELEASE_BUF_MGMT, inst, words({chain})), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, inst, words({chain})), 0u);
    const uint32_t block = probeBlock(inst);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN, inst, words({chain})), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DISCONNECT_CAMERA, inst), 0u);
    EXPECT_EQ(call(APU_2_RPU_MB_CMD_DESTORY, inst), 0u);
    return block;
  }
  // Model frames until one buffer reaches Linux: a frame that ends before the engine has
  // given the memory interface its next buffer is dropped, as on the hardware. False when four
  // frames bring none. A frame's buffer awaited only dropMs may still come after the next.
  bool frameToLinux(Message *cmd, int dropMs = 200) {
    for (int i = 0; i < 4; i++) {
      if (soc_isp_frame(drvtest::kIsp, 1) != 0) return false;
      haltest::flush();
      if (fromCore(cmd, i < 3 ? dropMs : kAnswerMs) == Status::Ok) return true;
    }
    return false;
  }
  // The next command from the core that is not a buffer of chain 0 (those are enqueued back).
  bool nextEvent(uint32_t inst, int ms, Message *event) {
    Message cmd;
    while (fromCore(&cmd, ms) == Status::Ok) {
      if (cmd.msgId != RPU_2_APU_MB_CMD_FULL_BUFFER_INFORM) {
        *event = cmd;
        return true;
      }
      EXPECT_EQ(call(APU_2_RPU_MB_CMD_ENQUE_BUFFER, inst, enqueueRecord(false, wordAt(cmd, 29))), 0u);
    }
    return false;
  }
  // A buffer at Linux, its record checked: the full record (390) of chain `chain` in native
  // mode, each cookie once, or the short notice (394) in compatibility mode; its address and
  // its cookie for the enqueue. The caller checks HasFatalFailure().
  static void delivered(const Message &cmd, bool compat, uint32_t inst, uint32_t chain, uint32_t bufSize,
                        std::set<uint32_t> &fwCookies, uint32_t *addr, uint32_t *cookie) {
    if (!compat) {
      ASSERT_EQ(cmd.msgId, uint32_t{RPU_2_APU_MB_CMD_FULL_BUFFER_INFORM});
      ASSERT_EQ(cmd.payload.size(), 1057u);
      EXPECT_TRUE(fwCookies.insert(cmd.cookie).second) << "cookie " << cmd.cookie << " twice";
      EXPECT_EQ(wordAt(cmd, 4), chain);
      EXPECT_EQ(wordAt(cmd, 12), bufSize);
      *addr = wordAt(cmd, 8), *cookie = wordAt(cmd, 29);
    } else {
      ASSERT_EQ(cmd.msgId, uint32_t{RPU_2_APU_CMD_DISPLAY_BUFFER});
      EXPECT_EQ(cmd.cookie, 51u);
      ASSERT_EQ(cmd.payload.size(), 29u);
      EXPECT_EQ(wordAt(cmd, 16), chain);
      *addr = wordAt(cmd, 20), *cookie = wordAt(cmd, 25);
    }
    EXPECT_EQ(wordAt(cmd, 0), inst);
  }
  // The memory interface hands a frame on only while it has a third buffer to turn to; the
  // core's open region (8 KB), where mode 2 takes its blocks, holds one frame buffer.
  static uint32_t buffers(uint32_t mode) { return mode == 1 ? 3 : 1; }
  static constexpr uint32_t kRawFormat = 20;
};

}  // namespace flowtest

// The control commands behind the real mailbox threads of core 9 with the Linux end
// (postbox_host) in this process: commands answered through the dispatcher, and the events the
// firmware raises (391, 392) waiting for Linux's acknowledgement, or for their bound.
#include <gtest/gtest.h>
#include <string.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "../../mailbox/tests/core_models.h"
#include "control.h"
#include "control_device.h"
#include "mbox_interface.h"
#include "postbox_host.h"
#include "rtos_host.h"
#include "sensor_drv.h"

namespace {

constexpr unsigned kCore = 9;
constexpr int kAnswerMs = 20000;  // failure guard

using postbox::Message;
using postbox::Status;

int dispatch(uint32_t id, payload_template *packet, uint32_t length, uint32_t core, uint32_t src) {
  return ParseControlCommand(id, packet, length, core, src);
}

uint32_t word(const Message &m, uint32_t n) {
  uint32_t w = 0;
  if (m.payload.size() >= 4 * n + 4) memcpy(&w, m.payload.data() + 4 * n, 4);
  return w;
}

class ControlEvents : public testing::Test {
 protected:
  void SetUp() override {
    mbox_testing::attachCoreModels(kCore, memory_);
    if (HasFatalFailure()) return;
    int rc = -1;
    rtosRunAsTask([&] { rc = mbox_interface_init(kCore - 6, dispatch); });
    ASSERT_EQ(rc, 0);
    std::string error;
    box_ = postbox::Mailbox::open(kCore, &error);
    ASSERT_TRUE(box_) << error;
    Message reply;
    ASSERT_EQ(box_->call(Message::command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, 1), &reply, kAnswerMs), Status::Ok);
  }
  void TearDown() override {
    for (CamDeviceHandle_t &h : gInst) h = nullptr;
    box_.reset();
  }
  // Raises an event in a kernel task of its own, as the ISP driver's or engine's thread does.
  std::thread raise(void (*fn)(uint32_t, void *, void *), uint32_t event, const void *data, void *handle) {
    return std::thread([=] { rtosRunAsTask([&] { fn(event, const_cast<void *>(data), handle); }); });
  }
  soc_testing::ScratchMemoryFile memory_;
  std::unique_ptr<postbox::Mailbox> box_;
  int fakeDevice_ = 0;  // the events compare handles only
};

void fusa(uint32_t e, void *d, void *h) { FusaEventCbFunc(e, static_cast<CamDeviceFuSaMisVal_t *>(d), h); }

TEST_F(ControlEvents, SystemCommandsAreAnsweredThroughTheDispatcher) {
  Message reply;
  ASSERT_EQ(box_->call(Message::command(APU_2_RPU_MB_LINUX_COMPAT, 0, 7, {1, 1, 0, 0}), &reply, kAnswerMs), Status::Ok);
  EXPECT_EQ(reply.msgId, uint32_t{MB_CMD_RES_SUCCESS});
  EXPECT_EQ(reply.result, 0u);
  EXPECT_EQ(reply.cookie, 7u);
  EXPECT_EQ(LinuxCompatFlag, 1);
  LinuxCompatFlag = 0;
  // A get without room for its answer: refused with 15, the data as sent.
  ASSERT_EQ(box_->call(Message::command(APU_2_RPU_MB_CMD_GET_BUFFER_MGMT, 0, 8, {}, 8), &reply, kAnswerMs),
            Status::Ok);
  EXPECT_EQ(reply.msgId, uint32_t{MB_CMD_GET_SUCCESS});
  EXPECT_EQ(reply.result, uint32_t{RET_WRONG_CONFIG});
  ASSERT_EQ(box_->call(Message::command(APU_2_RPU_MB_CMD_GET_BUFFER_MGMT, 0, 9, {0, 0, 0, 0, 0xA5, 0xA5, 0xA5, 0xA5}),
                       &reply, kAnswerMs),
            Status::Ok);
  EXPECT_EQ(reply.result, 0u);
  EXPECT_EQ(word(reply, 2), 0u);
  // A command without a device for its instance: the device's 8.
  ASSERT_EQ(box_->call(Message::command(APU_2_RPU_MB_CMD_DESTORY, 3, 10), &reply, kAnswerMs), Status::Ok);
  EXPECT_EQ(reply.result, uint32_t{RET_WRONG_HANDLE});
}

// 392 carries the instance, the event and its data; the raising thread waits for the answer.
TEST_F(ControlEvents, NotifyEventsReachLinuxAndWaitForTheirAnswer) {
  gInst[4] = &fakeDevice_;
  const CamDeviceFuSaMisVal_t mis = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  char exception[33] = "AutoCtrl.Ae";
  exception[32] = 42;
  struct Case {
    uint32_t event;
    const void *data;
    uint32_t bytes;
  };
  std::vector<uint32_t> cookies;
  for (const Case &c : {Case{0x1011, &mis, 36}, Case{0x5000, exception, 33}}) {
    std::atomic<bool> back{false};
    std::thread t([&] {
      rtosRunAsTask([&] { NotifyEventCbFunc(c.event, const_cast<void *>(c.data), &fakeDevice_); });
      back = true;
    });
    Message cmd;
    ASSERT_EQ(box_->next_command(&cmd, kAnswerMs), Status::Ok);
    EXPECT_EQ(cmd.msgId, uint32_t{RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB});
    EXPECT_EQ(cmd.type, uint32_t{CMD});
    ASSERT_EQ(cmd.payload.size(), 8u + c.bytes);
    EXPECT_EQ(word(cmd, 0), 4u);
    EXPECT_EQ(word(cmd, 1), c.event);
    EXPECT_EQ(memcmp(cmd.payload.data() + 8, c.data, c.bytes), 0);
    cookies.push_back(cmd.cookie);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(back) << "the raising thread waits for the answer";
    ASSERT_EQ(box_->answer(cmd, 0, 0, kAnswerMs), Status::Ok);
    t.join();
  }
  EXPECT_EQ(cookies[1], cookies[0] + 1) << "each firmware-originated cookie handed out once";
}

// Nothing is sent for another event, null data or a handle not in the table; a silent Linux
// ends the wait at its bound.
TEST_F(ControlEvents, UnsentEventsAndASilentPeer) {
  const CamDeviceFuSaMisVal_t mis = {};
  int stranger = 0;
  gInst[2] = &fakeDevice_;
  rtosRunAsTask([&] {
    NotifyEventCbFunc(0x1000, const_cast<CamDeviceFuSaMisVal_t *>(&mis), &fakeDevice_);
    NotifyEventCbFunc(0x1011, nullptr, &fakeDevice_);
    NotifyEventCbFunc(0x1011, const_cast<CamDeviceFuSaMisVal_t *>(&mis), &stranger);
    FusaEventCbFunc(0x1000, const_cast<CamDeviceFuSaMisVal_t *>(&mis), &fakeDevice_);
    FusaEventCbFunc(0x1011, nullptr, &fakeDevice_);
    FusaEventCbFunc(0x1011, const_cast<CamDeviceFuSaMisVal_t *>(&mis), &stranger);
  });
  Message cmd;
  EXPECT_EQ(box_->next_command(&cmd, 200), Status::Timeout);

  // 391 to a peer that never answers: the thread comes back after the bound (5 s of kernel
  // time, sped up here).
  std::thread t = raise(fusa, 0x1011, &mis, &fakeDevice_);
  ASSERT_EQ(box_->next_command(&cmd, kAnswerMs), Status::Ok);
  EXPECT_EQ(cmd.msgId, uint32_t{RPU_2_APU_MB_CMD_FUSA_EVENT_CB});
  EXPECT_EQ(word(cmd, 0), 2u);
  EXPECT_EQ(word(cmd, 1), 0x1011u);
  EXPECT_EQ(cmd.payload.size(), 44u);
  t.join();
}

}  // namespace

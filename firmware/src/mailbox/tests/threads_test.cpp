// The mailbox threads of core 9 in this process, with a dispatcher of the test's own, and the
// Linux end (postbox_host) beside them: instances served in parallel, every instance served
// beyond the eighth queue, a firmware command's wait that takes only its own answer, and the
// cookie counter.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "core_models.h"
#include "mbox_interface.h"
#include "oslayer.h"
#include "postbox_host.h"
#include "rtos_host.h"
#include "soc_testing.h"
#include "trace.h"

namespace {

constexpr unsigned kCore = 9;
constexpr uint32_t kBlock = 1000;       // answered once the test lets it go
constexpr uint32_t kEcho = 1001;        // answered at once
constexpr uint32_t kAskLinux = 1002;    // sends command 392 to Linux and waits for its answer
constexpr int kAnswerMs = 20000;        // failure guard
std::atomic<bool> released{false};

void setWord(payload_template &p, unsigned n, uint32_t v) { EXPECT_TRUE(mbox_payload_set(p, 4 * n, v)); }

// The test's dispatcher in place of the command server's.
int dispatch(uint32_t id, payload_template *packet, uint32_t, uint32_t core, uint32_t) {
  const uint32_t instance = mbox_instance_of(packet);
  uint32_t result = 0;
  if (id == kBlock) {
    while (!released) osSleep(10);
  } else if (id == kAskLinux) {
    payload_template cmd{};
    cmd.cookie = mbox_next_cookie();
    cmd.payload_size = 8;
    setWord(cmd, 0, instance);
    setWord(cmd, 1, 0x1011);
    Send_Command(RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB, &cmd, cmd.payload_size, MBOX_LINUX_PROCESSOR, core);
    payload_template answer{};
    result = static_cast<uint32_t>(rpu_wait_for_ACK(instance, &answer, 0));
    // What the wait took: its cookie and result word.
    setWord(*packet, 1, cmd.cookie);
    setWord(*packet, 2, answer.cookie);
    setWord(*packet, 3, answer.resp_field.error_subcode_t);
  } else if (id != kEcho) {
    return 0;
  }
  packet->type = RESP;
  packet->resp_field.processed_cmdid = id;
  packet->resp_field.error_subcode_t = result;
  return Send_Response(MB_CMD_RES_SUCCESS, packet, packet->payload_size, MBOX_LINUX_PROCESSOR, core);
}

using postbox::Message;
using postbox::Status;

class MailboxThreads : public testing::Test {
 protected:
  void SetUp() override {
    mbox_testing::attachCoreModels(kCore, memory_);
    if (HasFatalFailure()) return;
    int rc = 0;
    // Without a dispatcher the instance threads would have nothing to run: refused before
    // anything is made, so the start that follows finds nothing half made.
    rtosRunAsTask([&] { rc = mbox_interface_init(kCore - 6, nullptr); });
    ASSERT_EQ(rc, -1);
    rtosRunAsTask([&] { rc = mbox_interface_init(kCore - 6, dispatch); });
    ASSERT_EQ(rc, 0);
    std::string error;
    box_ = postbox::Mailbox::open(kCore, &error);
    ASSERT_TRUE(box_) << error;
    Message reply;
    ASSERT_EQ(box_->call(Message::command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, 1), &reply, kAnswerMs), Status::Ok);
  }
  // The threads live on with the process: each test runs in a process of its own.
  void TearDown() override { box_.reset(); }

  soc_testing::ScratchMemoryFile memory_;
  std::unique_ptr<postbox::Mailbox> box_;
};

TEST_F(MailboxThreads, InstancesAreServedInParallelAndEachInOrder) {
  postbox::Ticket blocked, behind;
  ASSERT_EQ(box_->send(Message::command(kBlock, 1, 100), &blocked, kAnswerMs), Status::Ok);
  ASSERT_EQ(box_->send(Message::command(kEcho, 1, 101), &behind, kAnswerMs), Status::Ok);
  // While instance 1 is held, the seven others are answered.
  uint64_t lastOther = 0;
  for (uint32_t instance = 2; instance <= 8; instance++) {
    Message reply;
    ASSERT_EQ(box_->call(Message::command(kEcho, instance, instance), &reply, kAnswerMs), Status::Ok) << instance;
    lastOther = reply.arrival;
  }
  released = true;
  Message first, second;
  ASSERT_EQ(box_->wait(blocked, &first, kAnswerMs), Status::Ok);
  ASSERT_EQ(box_->wait(behind, &second, kAnswerMs), Status::Ok);
  EXPECT_GT(first.arrival, lastOther);
  EXPECT_GT(second.arrival, first.arrival) << "instance 1 answered in order";
}

// Identifiers beyond the eighth share the queue of one bound before: every one of the 96 is
// served, each behind the commands of the identifiers it shares with.
TEST_F(MailboxThreads, EveryInstanceIsServedBeyondTheEighthSharingAQueue) {
  released = false;
  postbox::Ticket blocked, sharing;
  ASSERT_EQ(box_->send(Message::command(kBlock, 1, 100), &blocked, kAnswerMs), Status::Ok);
  for (uint32_t instance = 2; instance <= 8; instance++) {
    Message reply;
    ASSERT_EQ(box_->call(Message::command(kEcho, instance, instance), &reply, kAnswerMs), Status::Ok) << instance;
  }
  // The ninth takes instance 1's queue, the tenth instance 2's.
  ASSERT_EQ(box_->send(Message::command(kEcho, 9, 109), &sharing, kAnswerMs), Status::Ok);
  Message reply;
  ASSERT_EQ(box_->call(Message::command(kEcho, 10, 110), &reply, kAnswerMs), Status::Ok);
  EXPECT_EQ(instanceid_to_queue(1), instanceid_to_queue(9));
  EXPECT_EQ(instanceid_to_queue(2), instanceid_to_queue(10));
  released = true;
  Message first, second;
  ASSERT_EQ(box_->wait(blocked, &first, kAnswerMs), Status::Ok);
  ASSERT_EQ(box_->wait(sharing, &second, kAnswerMs), Status::Ok);
  EXPECT_GT(second.arrival, first.arrival) << "behind instance 1";
  EXPECT_GT(second.arrival, reply.arrival);
  for (uint32_t instance = 0; instance < MBOX_INSTANCE_COUNT; instance++) {
    ASSERT_EQ(box_->call(Message::command(kEcho, instance, 200 + instance), &reply, kAnswerMs), Status::Ok) << instance;
    EXPECT_EQ(reply.instance(), instance);
    EXPECT_EQ(reply.cookie, 200 + instance);
  }
  EXPECT_EQ(instanceid_to_queue(MBOX_INSTANCE_COUNT), -1);
}

// Two firmware threads waiting for Linux on instances that share a response queue: the answer
// of the later waiter comes first and is read by the earlier one, which leaves it for its own.
TEST_F(MailboxThreads, WaitsOfInstancesSharingAQueueEachGetTheirAnswer) {
  for (uint32_t instance = 0; instance <= 8; instance++) ASSERT_EQ(instanceid_to_queue(instance), int(instance % 8));
  struct Waiter {
    uint32_t instance;
    std::atomic<bool> go{false};
    uint32_t cookie = 0;
    int rc = -2;
    payload_template answer{};
  };
  Waiter waiters[2] = {{0}, {8}};
  waiters[0].go = true;
  std::vector<std::thread> threads;
  for (Waiter &w : waiters)
    threads.emplace_back([&w] {
      rtosRunAsTask([&w] {
        payload_template cmd{};
        cmd.cookie = w.cookie = mbox_next_cookie();
        cmd.payload_size = 8;
        setWord(cmd, 0, w.instance);
        Send_Command(RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB, &cmd, cmd.payload_size, MBOX_LINUX_PROCESSOR, 0);
        while (!w.go) osSleep(1);
        w.rc = mailbox_os_wait_for_reply(w.instance, RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB, w.cookie, &w.answer, 0);
      });
    });
  Message cmds[2];
  for (Message &c : cmds) ASSERT_EQ(box_->next_command(&c, kAnswerMs), Status::Ok);
  if (cmds[0].instance() != 8) std::swap(cmds[0], cmds[1]);
  for (const Message &c : cmds) ASSERT_EQ(box_->answer(c, 0, 30 + c.instance(), kAnswerMs), Status::Ok);
  waiters[1].go = true;
  for (std::thread &t : threads) t.join();
  for (const Waiter &w : waiters) {
    SCOPED_TRACE(w.instance);
    EXPECT_EQ(w.rc, 0);
    EXPECT_EQ(w.answer.cookie, w.cookie);
    EXPECT_EQ(w.answer.resp_field.error_subcode_t, 30 + w.instance);
  }
}

TEST_F(MailboxThreads, AWaitForLinuxTakesOnlyTheAnswerToItsCommand) {
  postbox::Ticket ask;
  ASSERT_EQ(box_->send(Message::command(kAskLinux, 4, 1, {}, 16), &ask, kAnswerMs), Status::Ok);
  Message cmd;
  ASSERT_EQ(box_->next_command(&cmd, kAnswerMs), Status::Ok);
  EXPECT_EQ(cmd.msgId, uint32_t{RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB});
  EXPECT_EQ(cmd.flag, 1u);
  EXPECT_EQ(cmd.instance(), 4u);
  // Answers with another cookie, to another command, or of the wrong kind are not its answer.
  Message wrongCookie = cmd, wrongCommand = cmd;
  wrongCookie.cookie++;
  wrongCommand.msgId = RPU_2_APU_MB_CMD_FUSA_EVENT_CB;
  ASSERT_EQ(box_->answer(wrongCookie, 0, 11, kAnswerMs), Status::Ok);
  ASSERT_EQ(box_->answer(wrongCommand, 0, 12, kAnswerMs), Status::Ok);
  ASSERT_EQ(box_->answer(cmd, 1, 13, kAnswerMs), Status::Ok);
  ASSERT_EQ(box_->answer(cmd, 0, 14, kAnswerMs), Status::Ok);
  Message reply;
  ASSERT_EQ(box_->wait(ask, &reply, kAnswerMs), Status::Ok);
  EXPECT_EQ(reply.result, 0u) << "acknowledged";
  EXPECT_EQ(reply.instance(), 4u);
  uint32_t sent, taken, result;
  memcpy(&sent, reply.payload.data() + 4, 4);
  memcpy(&taken, reply.payload.data() + 8, 4);
  memcpy(&result, reply.payload.data() + 12, 4);
  EXPECT_EQ(taken, sent);
  EXPECT_EQ(result, 14u);

  // A wait that ends without an answer; the answer that comes late is not taken by the next.
  ASSERT_EQ(box_->send(Message::command(kAskLinux, 4, 2, {}, 16), &ask, kAnswerMs), Status::Ok);
  Message late;
  ASSERT_EQ(box_->next_command(&late, kAnswerMs), Status::Ok);
  ASSERT_EQ(box_->wait(ask, &reply, kAnswerMs), Status::Ok);
  EXPECT_EQ(reply.result, uint32_t{16}) << "RET_TIMEOUT";
  ASSERT_EQ(box_->answer(late, 0, 21, kAnswerMs), Status::Ok);
  ASSERT_EQ(box_->send(Message::command(kAskLinux, 4, 3, {}, 16), &ask, kAnswerMs), Status::Ok);
  ASSERT_EQ(box_->next_command(&cmd, kAnswerMs), Status::Ok);
  EXPECT_NE(cmd.cookie, late.cookie);
  ASSERT_EQ(box_->answer(cmd, 0, 22, kAnswerMs), Status::Ok);
  ASSERT_EQ(box_->wait(ask, &reply, kAnswerMs), Status::Ok);
  EXPECT_EQ(reply.result, 0u);
  memcpy(&result, reply.payload.data() + 12, 4);
  EXPECT_EQ(result, 22u);
}

TEST(CookieCounter, EverySenderGetsACookieOfItsOwn) {
  constexpr int kThreads = 8, kEach = 20000;
  const uint32_t start = cookieRpu;
  std::vector<std::vector<uint32_t>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++)
    threads.emplace_back([&got, t] {
      for (int i = 0; i < kEach; i++) got[t].push_back(mbox_next_cookie());
    });
  for (std::thread &t : threads) t.join();
  std::set<uint32_t> all;
  for (const auto &g : got) all.insert(g.begin(), g.end());
  EXPECT_EQ(all.size(), size_t{kThreads} * kEach);
  EXPECT_EQ(cookieRpu - start, uint32_t{kThreads} * kEach);
}

}  // namespace

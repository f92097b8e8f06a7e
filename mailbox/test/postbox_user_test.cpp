// The user-space mailbox against a firmware core process through the host bridge, and against
// a node the test plays where the core cannot be made to misbehave.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core_process.h"
#include "fake_node.h"
#include "mailbox_user.h"
#include "media_outside_stub.h"
#include "result_codes.h"
#include "soc_testing.h"

namespace {

using mailbox_test::FakeNode;

constexpr int kGuardMs = 20000;  // a failure guard for what must come

std::unique_ptr<Payload_packet> packet(uint32_t cookie, uint32_t instance = 0) {
  auto p = std::make_unique<Payload_packet>();
  memset(p.get(), 0, sizeof *p);
  p->type = CMD;
  p->cookie = cookie;
  p->payload_size = 8;
  memcpy(p->payload_data, &instance, sizeof instance);
  return p;
}

// A node prefix in a scratch folder, the mailbox table reset, fast waits.
class MailboxFixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    prefix_ = dir_.path() + "/mailbox_dev";
    setenv("TALVERN_MAILBOX_NODE", prefix_.c_str(), 1);
    set_wait(1000, 50000);
    for (int &m : map_media_to_mbox) m = MAILBOX_INVALID_MBOX;
    media_outside::set_rpu_handler(nullptr, nullptr);
  }
  void TearDown() override {
    for (int isp = 0; isp < MAILBOX_ISP_COUNT; isp++)
      if (map_media_to_mbox[isp] < MAILBOX_COUNT && mdevs[map_media_to_mbox[isp]]) MailBoxDeInit(isp);
    for (int &m : map_media_to_mbox) m = MAILBOX_INVALID_MBOX;
    media_outside::set_rpu_handler(nullptr, nullptr);
    unsetenv("TALVERN_MAILBOX_NODE");
  }
  static void set_wait(unsigned stepUs, unsigned tries) {
    setenv("TALVERN_MAILBOX_WAIT_US", std::to_string(stepUs).c_str(), 1);
    setenv("TALVERN_MAILBOX_WAIT_TRIES", std::to_string(tries).c_str(), 1);
  }
  soc_testing::ScratchDir dir_{"postbox_user"};
  std::string prefix_;
};

// Core 6 (mailbox 0) as a process, the bridge offering its mailbox.
class BridgeFixture : public MailboxFixture {
 protected:
  void SetUp() override {
    MailboxFixture::SetUp();
    core_ = std::make_unique<coretest::CoreProcess>(6, coretest::CoreProcess::Mailbox::None);
    ASSERT_TRUE(core_->console_has("Waiting for APU_2_RPU_MB_CMB_INIT_FIRMWARE command")) << core_->console();
    bridge_ = std::make_unique<soc_testing::Child>(
        std::vector<std::string>{POSTBOX_BRIDGE, "--node", prefix_, "0"},
        std::vector<std::string>{"SOC_MEMORY_FILE=" + core_->memory()});
    ASSERT_TRUE(bridge_->wait_for("ready " + prefix_ + "_0")) << bridge_->output();
  }
  void TearDown() override {
    MailboxFixture::TearDown();
    if (bridge_) bridge_->stop(SIGTERM);
    bridge_.reset();
    core_.reset();
  }
  // One command and its wait: the wait's result.
  static int round_trip(int isp, uint32_t cmd, uint32_t cookie, bool data, uint32_t instance = 0,
                        std::vector<uint8_t> *answer = nullptr) {
    auto p = packet(cookie, instance);
    const int sent = Send_Command(isp, static_cast<int>(cmd), p.get(), sizeof *p, 0, 0);
    if (sent != 0) return 1000 + sent;
    if (!data) return apu_wait_for_ACK(isp, cookie);
    std::vector<uint8_t> buf(MBOX_MAX_PAYLOAD);
    const int rc = apu_wait_for_mb_data(isp, cookie, buf.data());
    if (answer) *answer = buf;
    return rc;
  }
  std::unique_ptr<coretest::CoreProcess> core_;
  std::unique_ptr<soc_testing::Child> bridge_;
};

TEST_F(BridgeFixture, TwoIspsShareOneRecordAndTheirCommandsAreAnsweredByAcknowledgementAndData) {
  map_media_to_mbox[2] = 0;
  map_media_to_mbox[3] = 0;
  ASSERT_EQ(MailBoxInit(2), 0);
  mailbox_dev_s *dev = mdevs[0];
  ASSERT_NE(dev, nullptr);
  ASSERT_EQ(MailBoxInit(3), 0);
  EXPECT_EQ(mdevs[0], dev) << "the second ISP shares the record";
  EXPECT_EQ(dev->isp_id, 2);

  EXPECT_EQ(round_trip(3, APU_2_RPU_MB_CMB_INIT_FIRMWARE, 41, false), 0);
  EXPECT_EQ(round_trip(2, APU_2_RPU_MB_CMD_CREATE_INSTANCE, 42, false), RET_NOT_SUPPORT);
  std::vector<uint8_t> answer;
  EXPECT_EQ(round_trip(3, APU_2_RPU_MB_CMD_GET_PATH_STREAMING, 43, true, 0x21, &answer), RET_NOT_SUPPORT);
  uint32_t instance = 0;
  memcpy(&instance, answer.data(), sizeof instance);
  EXPECT_EQ(instance, 0x21u) << "the data answer's payload is copied out";
  EXPECT_EQ(dev->rpu_data.payload_pkt.resp_field.processed_cmdid, uint32_t{APU_2_RPU_MB_CMD_GET_PATH_STREAMING});
}

TEST_F(BridgeFixture, AWrongCookieAnswers254AndReleasesTheWriteLock) {
  map_media_to_mbox[0] = 0;
  ASSERT_EQ(MailBoxInit(0), 0);
  auto p = packet(5);
  ASSERT_EQ(Send_Command(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, p.get(), sizeof *p, 0, 0), 0);
  EXPECT_EQ(apu_wait_for_ACK(0, 6), 254);
  EXPECT_EQ(round_trip(0, APU_2_RPU_MB_CMD_CREATE_INSTANCE, 7, false), RET_NOT_SUPPORT);
}

TEST_F(BridgeFixture, ASilentCoreTimesOutAndItsLateAnswerIsDiscardedByCookie) {
  map_media_to_mbox[0] = 0;
  ASSERT_EQ(MailBoxInit(0), 0);
  ASSERT_EQ(round_trip(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, 1, false), 0);
  set_wait(1000, 200);
  ASSERT_TRUE(core_->freeze());
  EXPECT_EQ(round_trip(0, APU_2_RPU_MB_CMD_CREATE_INSTANCE, 2, false), 255);
  EXPECT_TRUE(mdevs[0]->waiting_response) << "the timed-out command is still awaited";
  // The next command waits one answer time-out for the late answer, gives up on it and is sent.
  auto p = packet(3);
  ASSERT_EQ(Send_Command(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, p.get(), sizeof *p, 0, 0), 0);
  EXPECT_TRUE(mdevs[0]->late_pending);
  EXPECT_EQ(mdevs[0]->late_cookie, 2u);
  core_->thaw();
  set_wait(1000, kGuardMs);
  // Both answers come in order: the late one is dropped, this one is collected.
  EXPECT_EQ(apu_wait_for_ACK(0, 3), 0);
  EXPECT_FALSE(mdevs[0]->late_pending);
  EXPECT_EQ(round_trip(0, APU_2_RPU_MB_CMD_CREATE_INSTANCE, 4, false), RET_NOT_SUPPORT);
}

TEST_F(MailboxFixture, BadIdentifiersAndUnopenedMailboxesAreRefused) {
  auto p = packet(1);
  struct Case {
    const char *what;
    int isp;
  } cases[] = {{"isp -1", -1}, {"isp 9", 9}, {"mailbox never mapped", 0}, {"mailbox 100 (initial entry)", 4}};
  map_media_to_mbox[5] = 3;  // mapped, not opened
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Send_Command(c.isp, 1, p.get(), sizeof *p, 0, 0), 255);
    EXPECT_EQ(Send_Response(c.isp, 1, p.get(), sizeof *p, 0, 0), -1);
    EXPECT_EQ(apu_wait_for_ACK(c.isp, 1), 255);
    EXPECT_EQ(apu_wait_for_mb_data(c.isp, 1, p->payload_data), 255);
    EXPECT_EQ(MailBoxInit(c.isp), -1) << "no node is opened for an unmapped ISP";
  }
  EXPECT_EQ(Send_Command(5, 1, p.get(), sizeof *p, 0, 0), 255);
  EXPECT_EQ(MailBoxInit(5), -1) << "no node " << prefix_ << "_3";
  for (mailbox_dev_s *d : mdevs) EXPECT_EQ(d, nullptr);
}

struct Seen {
  std::vector<std::pair<int, uint32_t>> commands;
  std::mutex lock;
};

int record_and_answer(int isp, Payload_packet *cmd, void *ctx) {
  auto *seen = static_cast<Seen *>(ctx);
  {
    std::lock_guard g(seen->lock);
    seen->commands.push_back({isp, cmd->cmd_id});
  }
  Payload_packet answer = *cmd;
  answer.type = RESP;
  return Send_Response(isp, MB_CMD_RES_SUCCESS, &answer, sizeof answer, 0, 0);
}

TEST_F(MailboxFixture, FirmwareCommandsOfTypeCmdReachTheHandlerWithTheIspIdAndRespOnesAreDropped) {
  FakeNode node(prefix_, 1);
  map_media_to_mbox[4] = 1;
  ASSERT_EQ(MailBoxInit(4), 0);
  Seen seen;
  media_outside::set_rpu_handler(record_and_answer, &seen);
  ASSERT_TRUE(node.write(RPU_2_APU_MB_CMD_IsiCreateIss, RESP, 9, 0));
  ASSERT_TRUE(node.write(RPU_2_APU_MB_CMD_IsiCreateIss + 1, CMD, 10, 0));
  auto p = std::make_unique<Payload_packet>();
  ASSERT_TRUE(node.read(p.get(), kGuardMs)) << "the handler's answer";
  EXPECT_EQ(p->type, uint32_t{RESP});
  EXPECT_EQ(p->cmd_id, uint32_t{MB_CMD_RES_SUCCESS});
  EXPECT_EQ(p->cookie, 10u);
  std::lock_guard g(seen.lock);
  ASSERT_EQ(seen.commands.size(), 1u);
  EXPECT_EQ(seen.commands[0], std::make_pair(4, uint32_t{RPU_2_APU_MB_CMD_IsiCreateIss + 1}));
}

TEST_F(MailboxFixture, AFailedWriteAnswersMinusOneAndTheNextCommandDoesNotWait) {
  signal(SIGPIPE, SIG_IGN);
  FakeNode node(prefix_, 0);
  map_media_to_mbox[0] = 0;
  ASSERT_EQ(MailBoxInit(0), 0);
  node.stop_reading();
  set_wait(1000, 1000000);  // a wait for an answer here would outlast the test's guard
  auto p = packet(1);
  EXPECT_EQ(Send_Command(0, 1, p.get(), sizeof *p, 0, 0), -1);
  EXPECT_FALSE(mdevs[0]->waiting_response);
  EXPECT_EQ(Send_Command(0, 1, p.get(), sizeof *p, 0, 0), -1) << "sent at once, the write lock released";
}

TEST_F(MailboxFixture, DeInitWithACommandOutstandingEndsTheWaitAndClosesTheMailbox) {
  FakeNode node(prefix_, 0);
  map_media_to_mbox[0] = 0;
  ASSERT_EQ(MailBoxInit(0), 0);
  set_wait(1000, 1000000);
  auto p = packet(1);
  int sent = -2, waited = 0;
  // The sender waits for its answer, as every sender does (the write lock is its own).
  std::thread waiter([&] {
    sent = Send_Command(0, 1, p.get(), sizeof *p, 0, 0);
    if (sent == 0) waited = apu_wait_for_ACK(0, 1);
  });
  auto got = std::make_unique<Payload_packet>();
  ASSERT_TRUE(node.read(got.get(), kGuardMs));
  MailBoxDeInit(0);
  waiter.join();
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(waited, 255) << "the wait left at the stop";
  EXPECT_EQ(mdevs[0], nullptr);
  EXPECT_EQ(Send_Command(0, 1, p.get(), sizeof *p, 0, 0), 255);
}

// Two senders on ISPs of one mailbox, the reader, and the handler answering on the reader.
TEST_F(MailboxFixture, TwoSendersTheReaderAndResponsesFromTheHandler) {
  FakeNode node(prefix_, 2);
  map_media_to_mbox[0] = 2;
  map_media_to_mbox[1] = 2;
  ASSERT_EQ(MailBoxInit(0), 0);
  ASSERT_EQ(MailBoxInit(1), 0);
  Seen seen;
  media_outside::set_rpu_handler(record_and_answer, &seen);
  node.auto_answer(5);
  constexpr unsigned kRounds = 100;
  std::vector<int> bad(2, 0);
  auto sender = [&](int isp) {
    for (unsigned i = 0; i < kRounds; i++) {
      const uint32_t cookie = static_cast<uint32_t>(isp) * 100000 + i;
      const bool data = i % 2 == 1;
      auto p = packet(cookie);
      p->resp_field.error_subcode_t = cookie % 7;  // the node answers with it
      if (Send_Command(isp, static_cast<int>(data ? 1 : 2), p.get(), sizeof *p, 0, 0) != 0) {
        bad[isp]++;
        continue;
      }
      const int rc = data ? apu_wait_for_mb_data(isp, cookie, p->payload_data) : apu_wait_for_ACK(isp, cookie);
      if (rc != static_cast<int>(cookie % 7)) bad[isp]++;
    }
  };
  std::thread a(sender, 0), b(sender, 1);
  a.join();
  b.join();
  EXPECT_EQ(bad[0], 0);
  EXPECT_EQ(bad[1], 0);
  for (int i = 0; i < 2000 && node.responses() < 2 * kRounds / 5; i++) usleep(1000);
  EXPECT_EQ(node.responses(), 2 * kRounds / 5) << "every firmware command was answered by the handler";
}

}  // namespace

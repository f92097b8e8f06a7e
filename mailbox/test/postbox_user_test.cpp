// The user-space mailbox against a node the test plays: what no core does on request (a
// wrong answer, a firmware command of either type, a node that stops taking writes, silence),
// and two senders with the reader and the handler's answers at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fake_node.h"
#include "mailbox_fixture.h"

namespace {

using mailbox_test::FakeNode;
using mailbox_test::kGuardMs;
using mailbox_test::MailboxFixture;
using mailbox_test::packet;
using mailbox_test::until;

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

// The device takes one opener at a time: a program the process starts must not hold it open
// after the process closes it.
TEST_F(MailboxFixture, AProgramTheProcessStartsDoesNotInheritTheMailbox) {
  FakeNode node(prefix_, 1);
  map_media_to_mbox[4] = 1;
  ASSERT_EQ(MailBoxInit(4), 0);
  const int fd = mdevs[1]->fd;
  ASSERT_GE(fd, 0);
  const std::string probe = "test ! -e /proc/self/fd/" + std::to_string(fd);
  EXPECT_EQ(std::system(probe.c_str()), 0) << "descriptor " << fd << " open in the child";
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

TEST_F(MailboxFixture, ACoreThatLetAWaitRunOutRefusesTheNextCommandsAtOnceUntilItAnswersAgain) {
  FakeNode node(prefix_, 1);
  map_media_to_mbox[2] = 1;
  ASSERT_EQ(MailBoxInit(2), 0);
  set_wait(1000, 50);
  auto p = packet(1);
  auto got = std::make_unique<Payload_packet>();
  ASSERT_EQ(Send_Command(2, 1, p.get(), sizeof *p, 0, 0), 0);
  ASSERT_TRUE(node.read(got.get(), kGuardMs));
  EXPECT_EQ(apu_wait_for_ACK(2, 1), 255) << "the one wait that runs out";
  // Every further command fails without a write or a wait of its own.
  for (uint32_t cookie = 2; cookie < 5; cookie++) {
    p->cookie = cookie;
    const int sent = Send_Command(2, 1, p.get(), sizeof *p, 0, 0);
    EXPECT_EQ(sent, MAILBOX_NO_ANSWER) << "cookie " << cookie;
    if (sent == 0) apu_wait_for_ACK(2, cookie);  // the write lock back
  }
  EXPECT_FALSE(node.read(got.get(), 0)) << "nothing was written";
  // The late answer shows the core answers again.
  ASSERT_TRUE(node.write(MB_CMD_RES_SUCCESS, RESP, 1, 0));
  ASSERT_TRUE(until([] { return !__atomic_load_n(&mdevs[1]->silent, __ATOMIC_ACQUIRE); }));
  p->cookie = 5;
  ASSERT_EQ(Send_Command(2, 1, p.get(), sizeof *p, 0, 0), 0);
  ASSERT_TRUE(node.read(got.get(), kGuardMs));
  EXPECT_EQ(got->cookie, 5u);
  ASSERT_TRUE(node.write(MB_CMD_RES_SUCCESS, RESP, 5, 7));
  set_wait(1000, kGuardMs);
  EXPECT_EQ(apu_wait_for_ACK(2, 5), 7);
}

TEST_F(MailboxFixture, ANodeThatHangsUpEndsTheWaitInFlightAndRefusesTheNextCommands) {
  FakeNode node(prefix_, 0);
  map_media_to_mbox[0] = 0;
  ASSERT_EQ(MailBoxInit(0), 0);
  set_wait(1000, 1000000);  // a wait that ran out would outlast the test's guard
  auto p = packet(1);
  std::atomic<int> waited{-1};
  std::thread waiter([&] {
    if (Send_Command(0, 1, p.get(), sizeof *p, 0, 0) == 0) waited = apu_wait_for_ACK(0, 1);
    else waited = -2;
  });
  auto got = std::make_unique<Payload_packet>();
  ASSERT_TRUE(node.read(got.get(), kGuardMs));
  node.hang_up();
  const bool ended = until([&] { return waited.load() != -1; });
  if (!ended) MailBoxDeInit(0);  // releases the wait, which then answers 255
  waiter.join();
  ASSERT_TRUE(ended) << "the wait went on after the hang-up";
  EXPECT_EQ(waited.load(), MAILBOX_NO_ANSWER);
  auto q = packet(2);
  EXPECT_EQ(Send_Command(0, 1, q.get(), sizeof *q, 0, 0), MAILBOX_NO_ANSWER);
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

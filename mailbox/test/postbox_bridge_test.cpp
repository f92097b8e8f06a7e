// The user-space mailbox against a firmware core process through the host bridge.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core_process.h"
#include "mailbox_fixture.h"
#include "result_codes.h"

namespace {

using mailbox_test::kGuardMs;
using mailbox_test::MailboxFixture;
using mailbox_test::packet;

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
  static bool late_answer_dropped(mailbox_dev_s *dev) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs);
    for (;;) {
      {
        OsMutexHold g(dev->mlock);
        if (!dev->late_pending) return true;
      }
      if (std::chrono::steady_clock::now() > guard) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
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
  EXPECT_EQ(round_trip(2, APU_2_RPU_MB_CMD_CREATE_INSTANCE, 42, false), RET_WRONG_CONFIG)
      << "an eight-byte create is short of its words";
  std::vector<uint8_t> answer;
  EXPECT_EQ(round_trip(3, APU_2_RPU_MB_CMD_GET_PATH_STREAMING, 43, true, 0x21, &answer), RET_WRONG_HANDLE)
      << "instance 0x21 has no device";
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
  EXPECT_EQ(round_trip(0, APU_2_RPU_MB_CMD_CREATE_INSTANCE, 7, false), RET_WRONG_CONFIG);
}

TEST_F(BridgeFixture, ASilentCoreTimesOutOnceAndItsLateAnswerLetsCommandsThroughAgain) {
  map_media_to_mbox[0] = 0;
  ASSERT_EQ(MailBoxInit(0), 0);
  ASSERT_EQ(round_trip(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, 1, false), 0);
  set_wait(1000, 200);
  ASSERT_TRUE(core_->freeze());
  EXPECT_EQ(round_trip(0, APU_2_RPU_MB_CMD_CREATE_INSTANCE, 2, false), 255);
  EXPECT_TRUE(mdevs[0]->waiting_response) << "the timed-out command is still awaited";
  // The core does not answer: the next commands fail at once, unsent (one sent would wait
  // for its answer in vain).
  set_wait(1000, kGuardMs);
  EXPECT_EQ(round_trip(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, 3, false), 1000 + MAILBOX_NO_ANSWER);
  EXPECT_EQ(round_trip(0, APU_2_RPU_MB_CMD_CREATE_INSTANCE, 4, false), 1000 + MAILBOX_NO_ANSWER);
  core_->thaw();
  // Its late answer shows it answers again.
  EXPECT_TRUE(mailbox_test::until([] { return !__atomic_load_n(&mdevs[0]->silent, __ATOMIC_ACQUIRE); }));
  set_wait(1000, kGuardMs);
  EXPECT_EQ(round_trip(0, APU_2_RPU_MB_CMD_CREATE_INSTANCE, 5, false), RET_WRONG_CONFIG);
  EXPECT_EQ(round_trip(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, 6, false), 0);
}

TEST_F(BridgeFixture, ACoreThatEndsHangsUpItsOpenerAndEveryLaterOne) {
  map_media_to_mbox[0] = 0;
  ASSERT_EQ(MailBoxInit(0), 0);
  ASSERT_EQ(round_trip(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, 1, false), 0);
  set_wait(1000, 1000000);  // a wait that ran out would outlast the test's guard
  ASSERT_TRUE(core_->freeze());  // the command below meets a core that reads nothing
  std::atomic<int> waited{-1};
  std::thread sender([&] { waited = round_trip(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, 2, false); });
  core_->stop();
  const bool ended = mailbox_test::until([&] { return waited.load() != -1; });
  if (!ended) MailBoxDeInit(0);  // releases the wait, which then answers 255
  sender.join();
  ASSERT_TRUE(ended) << "the wait went on after the core ended";
  EXPECT_EQ(waited.load(), MAILBOX_NO_ANSWER);
  EXPECT_EQ(round_trip(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, 3, false), 1000 + MAILBOX_NO_ANSWER);
  MailBoxDeInit(0);
  // A later opener is hung up on too: its first command says so.
  set_wait(1000, kGuardMs);
  ASSERT_EQ(MailBoxInit(0), 0);
  const int first = round_trip(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, 4, false);
  EXPECT_TRUE(first == MAILBOX_NO_ANSWER || first == 1000 + MAILBOX_NO_ANSWER) << first;
}

TEST_F(BridgeFixture, AnOpenerThatClosesGivesTheNodeToTheNextAtOnce) {
  map_media_to_mbox[0] = 0;
  for (uint32_t round = 0; round < 20; round++) {
    ASSERT_EQ(MailBoxInit(0), 0) << "round " << round;
    EXPECT_EQ(round_trip(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, 100 + round, false), 0) << "round " << round;
    MailBoxDeInit(0);
  }
}

}  // namespace

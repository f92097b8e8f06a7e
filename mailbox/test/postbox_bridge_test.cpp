// The user-space mailbox against a firmware core process through the host bridge.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cam_device_api.h"
#include "core_process.h"
#include "mailbox_fixture.h"
#include "result_codes.h"
#include "soc/process.h"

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

// An opener that goes leaves a device set up, whose take-down meets a core that cannot read.
// The take-down waits on the core only while it may answer, and the bridge it holds ends at
// once: a core that ends, or a stop signal to the bridge, ends it well within the answer wait.
TEST_F(BridgeFixture, TheTakeDownOfAGoneOpenerNeverWaitsOnAnEndedCoreNorHoldsTheBridgesEnd) {
  enum class End { CoreKilled, Sigterm, Sighup, Sigint };
  for (const End end : {End::CoreKilled, End::Sigterm, End::Sighup, End::Sigint}) {
    SCOPED_TRACE("case " + std::to_string(static_cast<int>(end)));
    if (!core_) {
      core_ = std::make_unique<coretest::CoreProcess>(6, coretest::CoreProcess::Mailbox::None);
      ASSERT_TRUE(core_->console_has("Waiting for APU_2_RPU_MB_CMB_INIT_FIRMWARE command")) << core_->console();
    }
    // Its answer wait far beyond the guards below; its messages read with its output.
    bridge_->stop(SIGTERM);
    bridge_ = std::make_unique<soc_testing::Child>(
        std::vector<std::string>{"/bin/sh", "-c", "exec " POSTBOX_BRIDGE " --node " + prefix_ + " --answer-ms 600000 0 2>&1"},
        std::vector<std::string>{"SOC_MEMORY_FILE=" + core_->memory()});
    ASSERT_TRUE(bridge_->wait_for("ready " + prefix_ + "_0")) << bridge_->output();

    map_media_to_mbox[0] = 0;
    ASSERT_EQ(MailBoxInit(0), 0);
    ASSERT_EQ(round_trip(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, 1, false), 0);
    CamDeviceCreateConfig k{};
    k.inputType = CAMDEV_INPUT_TYPE_SENSOR;
    k.workMode = 1;
    k.mcmPortId = 1;
    k.outputType = 2;
    auto p = packet(2);
    p->payload_size = 4 + sizeof k;
    memcpy(p->payload_data + 4, &k, sizeof k);
    ASSERT_EQ(Send_Command(0, APU_2_RPU_MB_CMD_CREATE_INSTANCE, p.get(), sizeof *p, 0, 0), 0);
    ASSERT_EQ(apu_wait_for_ACK(0, 2), 0) << core_->console();
    ASSERT_TRUE(core_->freeze());
    MailBoxDeInit(0);
    ASSERT_TRUE(bridge_->wait_for("taking down")) << bridge_->output();

    const pid_t bridge = bridge_->pid();
    if (end == End::CoreKilled) {
      core_->stop();
      EXPECT_TRUE(bridge_->wait_for("core 6 no longer serves its mailbox", 1, kGuardMs / 1000)) << bridge_->output();
      core_.reset();
      continue;
    }
    kill(bridge, end == End::Sigterm ? SIGTERM : end == End::Sighup ? SIGHUP : SIGINT);
    EXPECT_TRUE(mailbox_test::until([&] { return !soc_process_running(static_cast<uint32_t>(bridge)); }))
        << "the bridge went on: " << bridge_->output();
    EXPECT_NE(access((prefix_ + "_0").c_str(), F_OK), 0) << "its node is left behind";
    core_.reset();
  }
}

// A second application on a node another one holds is turned away with the holder's name,
// and its commands answer EBUSY at once, not as a core that does not answer; once the holder
// is gone the node serves the next opener.
TEST_F(BridgeFixture, AnOpenerOfANodeAnotherHoldsLearnsWhoHoldsIt) {
  const std::string node = prefix_ + "_0";
  soc_testing::Child holder(
      [](void *path) {
        sockaddr_un a = {};
        a.sun_family = AF_UNIX;
        strncpy(a.sun_path, static_cast<const char *>(path), sizeof a.sun_path - 1);
        const int s = socket(AF_UNIX, SOCK_SEQPACKET, 0);
        if (s < 0 || connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) _exit(1);
        printf("holding\n");
        fflush(stdout);
        for (;;) pause();
      },
      const_cast<char *>(node.c_str()));
  ASSERT_TRUE(holder.wait_for("holding")) << holder.output();  // accepted first: the bridge takes openers in turn

  map_media_to_mbox[0] = 0;
  testing::internal::CaptureStdout();
  ASSERT_EQ(MailBoxInit(0), 0);
  const int first = round_trip(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, 1, false);
  const int again = round_trip(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, 2, false);
  fflush(stdout);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(first == -EBUSY || first == 1000 - EBUSY) << first;
  EXPECT_EQ(again, 1000 - EBUSY);
  EXPECT_EQ(soc_testing::count(log, "the mailbox node " + node + " is held by another application (process " +
                                        std::to_string(holder.pid()) + ")"),
            1u)
      << log;
  EXPECT_EQ(log.find("does not answer"), std::string::npos) << log;
  MailBoxDeInit(0);

  holder.stop(SIGKILL);
  ASSERT_EQ(MailBoxInit(0), 0);
  EXPECT_EQ(round_trip(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, 3, false), 0);
}

}  // namespace

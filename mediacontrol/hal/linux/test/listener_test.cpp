// The listener thread on a sub-device the test plays: every start failure ends in the
// exception state, events are answered with the hook's result under their sequence number, a
// calibration mapping that fails is answered and the listener goes on, a stop is noticed at
// the next poll and leaves no subscription.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <memory>

#include "fake_node.h"
#include "fake_subdev.h"
#include "mailbox_user.h"
#include "media_hal.h"
#include "media_outside_stub.h"
#include "soc_testing.h"

namespace {

using hal_test::FakeSubdev;

// Atomic because the hook counts on the listener's thread while the test reads.
std::atomic<int> hookEvents{0};
int hook(MediaPadAttr_s *, int event, void *) {
  hookEvents++;
  if (event == MEDIA_EID_LOAD_CALIB && cam_load_calib) memcpy(cam_load_calib, "LOADED", 6);
  // A nonzero result for one event lets a test tell the hook's answer from a plain success.
  return event == MEDIA_EID_STREAMON ? 0x31 : 0;
}

class Listener : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    // Has to be set before the thread starts, because the mailbox is opened during the start.
    setenv("TALVERN_MAILBOX_NODE", (dir_.path() + "/mailbox_dev").c_str(), 1);
    node_ = std::make_unique<mailbox_test::FakeNode>(dir_.path() + "/mailbox_dev", 2);
    sub_ = std::make_unique<FakeSubdev>("/dev/v4l-subdev3");
    // Core 2 serves ISP 4, so map_media_to_mbox[4] is expected to become 2.
    sub_->rpu = {2, 4, 0};
    snprintf(entity_.Name, sizeof entity_.Name, "ovra-isp.4");
    snprintf(entity_.DevName, sizeof entity_.DevName, "/dev/v4l-subdev3");
    entity_.PadsCount = 20;
    entity_.Pads = pads_;
    for (uint32_t i = 0; i < 20; i++) pads_[i] = {0, i, nullptr, &entity_};
    entity_.EventModule = {hook, &ctx_};
    for (int p = 0; p < 4; p++) ctx_.IspPorts[p].CamDeviceHandle = handles_[p];
    // The counter is global and would otherwise carry over from the test before.
    hookEvents = 0;
  }
  // The thread must be gone before the sub-device is reset, because its system calls reach the
  // fake through a bare pointer.
  void TearDown() override {
    if (started_) stop();
    MediaIspHalDestroy(&entity_);
    // An entry is compared with MAILBOX_COUNT before it indexes mdevs, and only a mailbox that is
    // open is closed.
    for (int isp = 0; isp < MAILBOX_ISP_COUNT; isp++)
      if (map_media_to_mbox[isp] < MAILBOX_COUNT && mdevs[map_media_to_mbox[isp]]) MailBoxDeInit(isp);
    // The map is global too; a leftover entry would look like a mapping made by the next test.
    for (int &m : map_media_to_mbox) m = MAILBOX_INVALID_MBOX;
    sub_.reset();
    node_.reset();
    unsetenv("TALVERN_MAILBOX_NODE");
  }
  // Starts the thread as the pipeline control service does and waits for the outcome.
  int start() {
    MediaThreadStatusSet(&ctx_, MEDIA_THREAD_PREPARE);
    EXPECT_EQ(os_create_thread(&ctx_.Pthread, nullptr, MediaIspHalEventListenThread, &entity_), 0);
    started_ = true;
    // Two million sleeps of 10 microseconds, at least 20 seconds; on a timeout PREPARE is returned
    // and fails the comparison.
    for (int i = 0; i < 2000000 && MediaThreadStatusGet(&ctx_) == MEDIA_THREAD_PREPARE; i++) usleep(10);
    return MediaThreadStatusGet(&ctx_);
  }
  void stop() {
    MediaThreadStatusSet(&ctx_, MEDIA_THREAD_STOPPED);
    os_destroy_thread(&ctx_.Pthread);
    started_ = false;
  }
  // Declared first and so destroyed last, after the node and the sub-device.
  soc_testing::ScratchDir dir_{"pipehal_listener"};
  std::unique_ptr<mailbox_test::FakeNode> node_;
  std::unique_ptr<FakeSubdev> sub_;
  MediaEntityAttr_s entity_ = {};
  MediaPadAttr_s pads_[20] = {};
  MediaIspEventDev_s ctx_ = {};
  uint8_t handles_[4][64] = {};
  bool started_ = false;
};

TEST_F(Listener, ServesEventsUnderTheirSequenceAndStopsAtTheNextPollWithoutSubscriptions) {
  ASSERT_EQ(start(), MEDIA_THREAD_RUNNING);
  EXPECT_EQ(ctx_.DevId, 4);
  EXPECT_EQ(map_media_to_mbox[4], 2);
  EXPECT_NE(mdevs[2], nullptr) << "the serving core's mailbox is open";
  EXPECT_EQ(sub_->subscriptions().size(), 13u);
  uint32_t acked = 0;
  EXPECT_EQ(sub_->post(OVRA_EVENT_STREAMON, 1, {}, 10000, &acked), 0x31);
  EXPECT_EQ(acked, 1u);
  // The payload begins with the port number. The fixture fills ports 0 to 3, so 4 is the first one
  // out of range.
  std::vector<uint8_t> port4(4, 0);
  port4[0] = 4;
  EXPECT_EQ(sub_->post(OVRA_EVENT_S_CTRL, 1, port4, 10000, &acked), KVO_ERR_ILLEGAL_PARAM);
  // A refused request is acknowledged as well, so the number moves on from 1 to 2.
  EXPECT_EQ(acked, 2u);
  EXPECT_EQ(sub_->post(OVRA_EVENT_STREAMOFF, 25, {}, 10000, &acked), KVO_ERR_ILLEGAL_PARAM) << "pad 25 of 20";
  // Only the stream-on got through; both refused requests were turned down before the hook.
  EXPECT_EQ(hookEvents.load(), 1);

  // The fake counts a poll as it begins. With 7 counted here, the one under way is among them and
  // at most an eighth may follow.
  const unsigned pollsAtStop = sub_->polls();
  stop();
  EXPECT_LE(sub_->polls() - pollsAtStop, 1u) << "the stop is seen after the poll under way";
  EXPECT_TRUE(sub_->subscriptions().empty());
}

// The OVRA offsets count from the start of the package while a payload starts at OVRA_PKG_DATA, so
// that is subtracted. Bytes not set stay zero.
std::vector<uint8_t> calib_payload(uint64_t addr, uint64_t len) {
  std::vector<uint8_t> p(OVRA_PKG_CALIB_END - OVRA_PKG_DATA);
  memcpy(&p[OVRA_PKG_CALIB_ADDR - OVRA_PKG_DATA], &addr, 8);
  memcpy(&p[OVRA_PKG_CALIB_LEN - OVRA_PKG_DATA], &len, 8);
  return p;
}

TEST_F(Listener, ACalibrationMappingThatFailsIsAnsweredAndTheListenerGoesOn) {
  ASSERT_EQ(start(), MEDIA_THREAD_RUNNING);
  // Turned after the start, which shows that the area is mapped for each load and not once at the
  // beginning.
  sub_->calibMapFails = true;
  EXPECT_EQ(sub_->post(OVRA_EVENT_LOAD_CALIB, 0, calib_payload(sub_->calibAddr, sub_->calibSize)), KVO_ERR_BADADDR);
  EXPECT_EQ(MediaThreadStatusGet(&ctx_), MEDIA_THREAD_RUNNING);
  sub_->calibMapFails = false;
  // The driver reports 0x78000000 and the request names 0x78001000, so it is refused although the
  // size is right.
  EXPECT_EQ(sub_->post(OVRA_EVENT_LOAD_CALIB, 0, calib_payload(sub_->calibAddr + 0x1000, sub_->calibSize)),
            KVO_ERR_ILLEGAL_PARAM)
      << "another address";
  // The same request as the first, now with the knob back: the failed attempt left nothing that
  // hinders a later load.
  EXPECT_EQ(sub_->post(OVRA_EVENT_LOAD_CALIB, 0, calib_payload(sub_->calibAddr, sub_->calibSize)), 0);
  // Read from the fake's own file, so the hook's bytes went through the mapping into the shared
  // area.
  EXPECT_EQ(sub_->calib(6), "LOADED");
  EXPECT_EQ(cam_load_calib, nullptr);
}

// The text becomes part of the test's name, so it may hold only letters, digits and underscores.
// The knob is a plain function pointer, which a lambda fits only without captures.
struct StartCase {
  const char *what;
  void (*knob)(FakeSubdev &);
};

class ListenerStart : public Listener, public testing::WithParamInterface<StartCase> {};

TEST_P(ListenerStart, EveryStartFailureEndsInTheExceptionState) {
  GetParam().knob(*sub_);
  EXPECT_EQ(start(), MEDIA_THREAD_EXCEPTION);
  // Destroyed directly instead of through stop, which would overwrite the exception state.
  // Clearing the flag keeps TearDown from destroying the thread again.
  os_destroy_thread(&ctx_.Pthread);
  started_ = false;
  EXPECT_EQ(hookEvents.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ListenerStart,
    testing::Values(StartCase{"node", [](FakeSubdev &s) { s.openFails = true; }},
                    StartCase{"event_buffer", [](FakeSubdev &s) { s.noEventBuffer = true; }},
                    StartCase{"rpu_id", [](FakeSubdev &s) { s.rpuFails = true; }},
                    StartCase{"isp_beyond_table", [](FakeSubdev &s) { s.rpu.isp = 9; }},
                    StartCase{"mailbox", [](FakeSubdev &s) { s.rpu.rpu = 3; }},  // no node 3
                    StartCase{"subscription", [](FakeSubdev &s) { s.subscribeFailsAt = 7; }}),
    [](const auto &info) { return std::string(info.param.what); });

TEST_F(Listener, AMailboxFailureClosesTheDescriptors) {
  // The fake still grants the node and the event buffer, so the start fails with descriptors in
  // hand that it has to give back.
  sub_->rpu.rpu = 3;
  EXPECT_EQ(start(), MEDIA_THREAD_EXCEPTION);
  stop();
  // The handles must read -1 afterwards, so that no stale number is taken for an open descriptor.
  EXPECT_EQ(ctx_.HalHandle.IspFd, -1);
  EXPECT_EQ(ctx_.HalHandle.EventShmFd, -1);
}

}  // namespace

// The listener of libpipehal against the driver in the guest: it starts on the ISP's
// sub-device, opens the serving core's mailbox node, serves control and calibration requests
// with the hook's result, maps the calibration area the driver exports for the load (what
// the hook writes there is in the area), and leaves no subscription when stopped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "guest_env.h"
#include "isp_stack.h"
#include "mailbox_user.h"
#include "media_hal.h"
#include "media_outside_stub.h"
#include "ovra_tesk_uapi.h"

namespace {

// ISP 2 served by core 1, whose calibration area the board gives it.
constexpr int kIsp = 2;
const isp::StackOptions kBoard{"isp_ids=2 rpu=1", ""};
constexpr uint64_t kCalibBase = 0x1402a000;
constexpr uint32_t kSetpoint = 0x982906;
constexpr uint32_t kDgRedGain = 0x983305;  // the hook fails it
constexpr char kMarker[] = "written by the calibration load";

// Filled on the listener's thread and read by the test, hence the lock. Nothing clears it, so
// positions in events count from the start of the process.
struct Seen {
  std::mutex lock;
  std::vector<std::pair<int, uint32_t>> events;  // media event, control id
  bool calibMapped = false;
};
Seen seen;

int hook(MediaPadAttr_s *, int event, void *data) {
  std::lock_guard g(seen.lock);
  uint32_t cid = 0;
  // What data points to depends on the event, so it is read as a control only for these two; other
  // events are recorded with id 0.
  if (event == MEDIA_EID_S_CTRL || event == MEDIA_EID_G_CTRL) cid = static_cast<MediaCtrlAttr_s *>(data)->Cid;
  seen.events.push_back({event, cid});
  if (event == MEDIA_EID_LOAD_CALIB && cam_load_calib) {
    seen.calibMapped = true;
    // The size includes the terminating zero, which lets the test compare the area as a string.
    memcpy(cam_load_calib, kMarker, sizeof kMarker);
  }
  return cid == kDgRedGain ? KVO_ERR_NOTREADY : 0;
}

class GuestListener : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(isp::up(kBoard));
    node_ = isp::node(kIsp);
    ASSERT_FALSE(node_.empty());
    snprintf(entity_.Name, sizeof entity_.Name, "%s", isp::entity(kIsp).c_str());
    snprintf(entity_.DevName, sizeof entity_.DevName, "%s", node_.c_str());
    entity_.PadsCount = 20;
    entity_.Pads = pads_;
    // Each pad carries its own index and points back to the entity.
    for (uint32_t i = 0; i < 20; i++) pads_[i] = {0, i, nullptr, &entity_};
    entity_.EventModule = {hook, &ctx_};
    // The ports only point to this storage, so it has to live as long as the thread uses ctx_.
    for (int p = 0; p < 4; p++) ctx_.IspPorts[p].CamDeviceHandle = handles_[p];
  }
  // Also runs when SetUp fails an assertion, which is why stop must cope with a thread that was
  // never started. The thread goes first, since it works on the entity destroyed next.
  void TearDown() override {
    stop();
    MediaIspHalDestroy(&entity_);
    MailBoxDeInit(kIsp);
    isp::down();
  }
  int start() {
    // Set before the thread exists, so that leaving this state can only be the thread's doing.
    MediaThreadStatusSet(&ctx_, MEDIA_THREAD_PREPARE);
    EXPECT_EQ(os_create_thread(&ctx_.Pthread, nullptr, MediaIspHalEventListenThread, &entity_), 0);
    running_ = true;
    // A million sleeps of 10 microseconds allow at least 10 seconds. If they run out, the state
    // returned is still PREPARE and the caller's comparison fails.
    for (int i = 0; i < 1000000 && MediaThreadStatusGet(&ctx_) == MEDIA_THREAD_PREPARE; i++) usleep(10);
    return MediaThreadStatusGet(&ctx_);
  }
  // A test may stop the listener itself; the flag makes the second call from TearDown do nothing.
  void stop() {
    if (!running_) return;
    MediaThreadStatusSet(&ctx_, MEDIA_THREAD_STOPPED);
    os_destroy_thread(&ctx_.Pthread);
    running_ = false;
  }
  int load(const std::string &request) {
    return guest::write_file(isp::debugfs_dir(kIsp) + "/load_event", request);
  }
  std::string node_;
  MediaEntityAttr_s entity_ = {};
  MediaPadAttr_s pads_[20] = {};
  MediaIspEventDev_s ctx_ = {};
  uint8_t handles_[4][64] = {};
  bool running_ = false;
};

TEST_F(GuestListener, ServesTheDriverAndLoadsCalibrationThroughTheExportedArea) {
  // Names port 0's calibration before the listener starts; the same string is expected in
  // SensorInfo after the load.
  ASSERT_EQ(guest::write_file(isp::proc_file(kIsp), "0 calib=/init"), 0);
  ASSERT_EQ(start(), MEDIA_THREAD_RUNNING);
  EXPECT_EQ(ctx_.DevId, kIsp);
  EXPECT_EQ(map_media_to_mbox[kIsp], 1);
  EXPECT_NE(mdevs[1], nullptr) << "the serving core's mailbox node is open";

  EXPECT_EQ(load("calib 0"), 0) << "answered with the hook's result";
  {
    std::lock_guard g(seen.lock);
    EXPECT_TRUE(seen.calibMapped);
  }
  EXPECT_EQ(cam_load_calib, nullptr) << "unmapped after the load";
  EXPECT_STREQ(ctx_.IspPorts[0].SensorInfo.Calib, "/init");
  char area[sizeof kMarker] = {};
  // Reading physical memory bypasses the listener's mapping, so a match shows that the hook wrote
  // to the area itself and not to some private copy.
  const int mem = open("/dev/mem", O_RDONLY | O_SYNC);
  ASSERT_GE(mem, 0);
  EXPECT_EQ(pread(mem, area, sizeof area, static_cast<off_t>(kCalibBase)), static_cast<ssize_t>(sizeof area));
  close(mem);
  EXPECT_STREQ(area, kMarker) << "what the hook wrote is in the calibration area";

  const int fd = open(node_.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(isp::set_stream_state(kIsp, 1, 1), 0);
  isp::CtrlValue v;
  v.value = 100;
  EXPECT_EQ(isp::set_ctrl(fd, kSetpoint, v), 0);
  // The hook returns KVO_ERR_NOTREADY, but the caller of the control sees EINVAL: the hook's own
  // code does not come through.
  EXPECT_EQ(isp::set_ctrl(fd, kDgRedGain, v), EINVAL) << "the hook's failure fails the request";
  {
    std::lock_guard g(seen.lock);
    // Guards the indexing below. Entry 0 is the calibration load, so the two controls are entries
    // 1 and 2, in the order they were set.
    ASSERT_GE(seen.events.size(), 3u);
    EXPECT_EQ(seen.events[1], std::make_pair(int{MEDIA_EID_S_CTRL}, kSetpoint));
    EXPECT_EQ(seen.events[2], std::make_pair(int{MEDIA_EID_S_CTRL}, kDgRedGain));
  }
  stop();
  // The node is still open here, so the error comes from the missing listener and not from the
  // descriptor.
  EXPECT_EQ(isp::set_ctrl(fd, kSetpoint, v), EPIPE) << "no subscription left";
  EXPECT_EQ(load("calib 0"), EPIPE);
  close(fd);
}

TEST_F(GuestListener, ASubdeviceThatCannotBeOpenedEndsInTheExceptionState) {
  // Replaces the name SetUp stored, before the thread reads it.
  snprintf(entity_.DevName, sizeof entity_.DevName, "/dev/v4l-subdev99");
  EXPECT_EQ(start(), MEDIA_THREAD_EXCEPTION);
  // The thread has given up by itself but still has to be destroyed. This overwrites the state, so
  // it comes after the check.
  stop();
}

}  // namespace

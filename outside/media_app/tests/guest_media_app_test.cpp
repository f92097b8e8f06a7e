// media_app's V4L2 backend in the guest, against the firmware cores init started and the camera
// of core 6 (an OX03F10 model behind every link of the MAX9296 board, the dark warm chart, ISPs
// 0 and 1): the driver's media device through libpipedev, the sub-device's format and stream
// switch, the buffers over the mailbox. One camera streams and the frame's cost is printed; two
// cameras of two ISPs stream at once, twice in a row.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <iostream>
#include <string>
#include <thread>

#include "cam_device_api.h"
#include "guest_env.h"
#include "isp_stack.h"
#include "media_app.h"

namespace {

// A frame costs the emulated guest a few hundred milliseconds (two cameras on one core's
// mailbox about twice that) and each set-up seconds: the counts keep the guest's share of CI
// small. The second run shows that nothing was left behind; fewer frames do.
constexpr unsigned kOneCameraFrames = 12;
constexpr unsigned kTwoCameraFrames = 30, kSecondRunFrames = 10;

class GuestMediaApp : public testing::Test {
 protected:
  static void SetUpTestSuite() { cores_ = new guest::Cores; }
  static void TearDownTestSuite() {
    delete cores_;
    cores_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(cores_->running());
    guest::KernelLog log;
    isp::StackOptions o;
    // A sensor input with the output to memory ("te", not "...sk") on ISPs 0 and 1, both served
    // by core 6; the FMC bring-up takes seconds.
    o.board = "io_mode=te-mem isp_ids=0,1";
    o.postbox = "init_firmware=1 reply_timeout_ms=30000";
    ASSERT_TRUE(isp::up(o));
    for (int i = 0; i < 300 && log.since().find("core 0: firmware initialised") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(log.since().find("core 0: firmware initialised"), std::string::npos) << log.since();
  }
  void TearDown() override {
    isp::down();
    if (HasFailure()) {
      const std::string log = cores_->log(6);
      std::cout << "core 6 console (end):\n" << log.substr(log.size() > 12000 ? log.size() - 12000 : 0) << "\n";
    }
  }
  static media_app::Options options(unsigned isp, unsigned frames) {
    media_app::Options o;
    o.backend = "v4l2";
    o.isp = isp;
    o.sensor = "ox03f10";
    o.frames = frames;
    o.every = 0;
    o.width = 320, o.height = 180;
    o.timeout_ms = 20000;
    return o;
  }
  // Every frame read while streaming, every buffer back once.
  static void expectStream(const media_app::Summary &s, unsigned frames) {
    EXPECT_EQ(s.streamed, frames);
    EXPECT_GE(s.given, frames);
    EXPECT_EQ(s.returned, s.given) << "every buffer given back, each once";
    ASSERT_EQ(s.frames.size(), frames);
    for (const media_app::FrameRecord &r : s.frames) {
      EXPECT_GT(r.target, 0.0f) << r.frame;
      EXPECT_GT(r.int_time_s, 0.0f) << r.frame;
      EXPECT_GT(r.again, 0.0f) << r.frame;
      EXPECT_GT(r.wb[0], 0.0f) << r.frame;
      // The sub-device's AE and AWB state controls answered with a state of the libraries.
      EXPECT_LE(r.ae_state, uint32_t{CAMDEV_AE_STATE_LOCKED}) << r.frame;
      EXPECT_GE(r.awb_state, uint32_t{CAMDEV_AWB_STATE_RUNNING}) << r.frame;
      EXPECT_LE(r.awb_state, uint32_t{CAMDEV_AWB_STATE_LOCKED}) << r.frame;
    }
  }

  static inline guest::Cores *cores_ = nullptr;
};

TEST_F(GuestMediaApp, OneCameraStreamsAndAeReachesItsTarget) {
  media_app::Summary s;
  std::string error;
  media_app::Options o = options(0, kOneCameraFrames);
  o.every = 1;  // the table in the log
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(media_app::run(o, s, error), 0) << error;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // The figure for the report, not a check.
  std::cout << "guest media_app: " << kOneCameraFrames << " frames of one camera, set-up and take-down included, in "
            << ms << " ms (" << ms / kOneCameraFrames << " ms a frame), " << s.dropped << " dropped\n";
  expectStream(s, kOneCameraFrames);
  // AE brings the dark scene to its set point and locks (where the first frame received stands
  // on the way is not fixed: the core's frames run ahead of the application's).
  ASSERT_FALSE(s.frames.empty());
  const media_app::FrameRecord &last = s.frames.back();
  EXPECT_NEAR(last.mean_luma, last.target, 0.2f * last.target);
  EXPECT_GE(s.ae_converged, 0);
}

TEST_F(GuestMediaApp, TwoCamerasOfTwoIspsAtOnceAndASecondRun) {
  for (int run = 0; run < 2; run++) {
    SCOPED_TRACE("run " + std::to_string(run));
    const unsigned frames = run == 0 ? kTwoCameraFrames : kSecondRunFrames;
    media_app::Summary s0, s1;
    std::string e0, e1;
    auto second = std::async(std::launch::async, [&] { return media_app::run(options(1, frames), s1, e1); });
    const int rc0 = media_app::run(options(0, frames), s0, e0);
    const int rc1 = second.get();
    ASSERT_EQ(rc0, 0) << e0;
    ASSERT_EQ(rc1, 0) << e1;
    for (const media_app::Summary *s : {&s0, &s1}) {
      expectStream(*s, frames);
      ASSERT_FALSE(s->frames.empty());
      const media_app::FrameRecord &last = s->frames.back();
      // Within the frames the guest has time for AE reaches its target and locks.
      EXPECT_NEAR(last.mean_luma, last.target, 0.2f * last.target);
      EXPECT_GE(s->ae_converged, 0);
    }
  }
}

}  // namespace

// media_app's V4L2 backend in the guest, against the firmware cores init started and the camera
// of core 6 (an OX03F10 model behind every link of the MAX9296 board, the dark warm chart, ISPs
// 0 and 1): the driver's media device through libpipedev, the sub-device's format and stream
// switch, the buffers over the mailbox, the calibration and tuning the build writes for the
// sensor in the service's folder. Two cameras of two ISPs stream at once until AE and AWB have
// locked, then again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <iostream>
#include <string>
#include <thread>

#include "cam_device_api.h"
#include "console_refusals.h"
#include "frame_png.h"
#include "guest_env.h"
#include "isp_stack.h"
#include "media_app.h"

namespace {

// A pair of frames costs the emulated guest about a second and each set-up seconds. AE and AWB
// lock within the 60 frames (the 3A tests give them 100 from a dark warm scene); the second run
// shows that nothing was left behind, for which fewer frames do (past the four buffers once).
constexpr unsigned kFrames = 60, kSecondRunFrames = 6;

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
    ASSERT_TRUE(log.wait_for("core 0: firmware initialised")) << log.since();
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

  // The chart's bottom row, a grey ramp from white down, as the last picture shows it: each
  // patch neutral (a tint shows as R/G or B/G away from 1) and darker than the one before.
  static void expectNeutralGreyRow(const std::string &png) {
    frame_png::Rgb8 rgb;
    ASSERT_EQ(frame_png::readPng(png.c_str(), rgb), 0) << png;
    double before = 256;
    for (uint32_t c = 0; c < 6; c++) {
      double m[3];
      ASSERT_TRUE(frame_png::patchMean(rgb, 6, 4, c, 3, m)) << c;
      std::cout << "grey patch " << c << ": " << m[0] << " " << m[1] << " " << m[2] << "\n";
      ASSERT_GT(m[1], 2.0) << c;
      EXPECT_NEAR(m[0] / m[1], 1.0, 0.15) << "patch " << c << " tinted";
      EXPECT_NEAR(m[2] / m[1], 1.0, 0.15) << "patch " << c << " tinted";
      EXPECT_LT(m[1], before) << "patch " << c << " steps down";
      before = m[1];
    }
  }

  static inline guest::Cores *cores_ = nullptr;
};

// The first run streams until both cameras have balanced the warm chart from the calibration
// and the picture is at AE's target; the second, in the same guest, streams as well. Core 6
// refuses none of the set-ups' commands.
TEST_F(GuestMediaApp, TwoCamerasOfTwoIspsConvergeAndASecondRunStreams) {
  // What core 6 says from here on: the set-ups of both runs, the service's tuning loads among them.
  const size_t consoleFrom = cores_->log(6).size();
  for (int run = 0; run < 2; run++) {
    SCOPED_TRACE("run " + std::to_string(run));
    const unsigned frames = run == 0 ? kFrames : kSecondRunFrames;
    media_app::Summary s0, s1;
    std::string e0, e1;
    media_app::Options o0 = options(0, frames), o1 = options(1, frames);
    if (run == 0) {
      // Each frame's picture read for its mean colour.
      o0.out = "/tmp/media_app_isp0", o1.out = "/tmp/media_app_isp1";
      o0.every = 10;  // the table in the log
    }
    const auto t0 = std::chrono::steady_clock::now();
    auto second = std::async(std::launch::async, [&] { return media_app::run(o1, s1, e1); });
    const int rc0 = media_app::run(o0, s0, e0);
    const int rc1 = second.get();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The figure for the report, not a check.
    std::cout << "guest media_app: " << frames << " frames of two cameras, set-up and take-down included, in " << s
              << " s; dropped " << s0.dropped << " and " << s1.dropped << "\n";
    ASSERT_EQ(rc0, 0) << e0;
    ASSERT_EQ(rc1, 0) << e1;
    for (const media_app::Summary *sum : {&s0, &s1}) {
      expectStream(*sum, frames);
      ASSERT_FALSE(sum->frames.empty());
      if (run > 0) continue;
      const media_app::FrameRecord &first = sum->frames.front(), &last = sum->frames.back();
      EXPECT_GE(sum->ae_converged, 0) << "AE locked";
      EXPECT_GE(sum->awb_converged, 0) << "AWB locked";
      EXPECT_EQ(last.awb_state, uint32_t{CAMDEV_AWB_STATE_LOCKED});
      EXPECT_NEAR(last.mean_luma, last.target, 0.2f * last.target);
      EXPECT_GT(last.cct, 0u) << "AWB placed the light among the calibration's illuminants";
      // Warm at first, balanced at the end as on the host (the chart's own mean at balance
      // is R/G 1.08, B/G 0.92).
      ASSERT_GT(first.rgb[1], 0.0f);
      ASSERT_GT(last.rgb[1], 0.0f);
      EXPECT_GT(first.rgb[0], 1.5f * first.rgb[1]) << "the first frame is warm";
      EXPECT_NEAR(last.rgb[0] / last.rgb[1], 1.0f, 0.2f);
      EXPECT_NEAR(last.rgb[2] / last.rgb[1], 1.0f, 0.2f);
    }
    if (run == 0) expectNeutralGreyRow("/tmp/media_app_isp0/last.png");
  }
  // The sensor's tuning database holds values the firmware takes: no command was refused.
  const std::string console = cores_->log(6);
  EXPECT_EQ(media_app_testing::refusals(console.substr(std::min(consoleFrom, console.size()))), "");
}

}  // namespace

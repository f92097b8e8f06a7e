// media_app against a firmware core process with a camera (the IMX623 model behind a board,
// the dark warm chart) through the host bridge: a short stream, every buffer back once, AE
// and AWB results and the controls read while streaming, and a second run on the same core;
// AWB balancing a warm scene from the loaded calibration; a tuning database that cannot be
// loaded failing cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core_process.h"
#include "host_records.h"
#include "media_app.h"
#include "soc_testing.h"

namespace {

class MediaAppCore : public testing::Test {
 protected:
  void SetUp() override { start("imx623"); }
  void start(const char *sensor) {
    ASSERT_FALSE(dir_.path().empty());
    prefix_ = dir_.path() + "/mailbox_dev";
    setenv("TALVERN_MAILBOX_NODE", prefix_.c_str(), 1);
    setenv("TALVERN_MAILBOX_WAIT_US", "100", 1);
    setenv("SOC_CAMERA_SENSOR", sensor, 1);
    setenv("SOC_CAMERA_SCENE", "dark-warm", 1);
    core_ = std::make_unique<coretest::CoreProcess>(6, coretest::CoreProcess::Mailbox::None);
    ASSERT_TRUE(core_->console_has("Waiting for APU_2_RPU_MB_CMB_INIT_FIRMWARE command")) << core_->console();
    setenv("SOC_MEMORY_FILE", core_->memory().c_str(), 1);
    bridge_ = std::make_unique<soc_testing::Child>(std::vector<std::string>{POSTBOX_BRIDGE, "--node", prefix_, "0"},
                                                   std::vector<std::string>{"SOC_MEMORY_FILE=" + core_->memory()});
    ASSERT_TRUE(bridge_->wait_for("ready " + prefix_ + "_0")) << bridge_->output();
  }
  void TearDown() override { stop(); }
  // alive: the core must still run (false after a test ended it).
  void stop(bool alive = true) {
    if (bridge_) bridge_->stop(SIGTERM);
    bridge_.reset();
    if (core_ && alive) {
      EXPECT_TRUE(core_->alive()) << core_->console();
    }
    core_.reset();
    for (const char *v : {"TALVERN_MAILBOX_NODE", "TALVERN_MAILBOX_WAIT_US", "SOC_CAMERA_SENSOR", "SOC_CAMERA_SCENE",
                          "SOC_MEMORY_FILE"})
      unsetenv(v);
  }
  media_app::Options options(unsigned frames) {
    media_app::Options o;
    o.frames = frames;
    o.every = 0;
    o.width = 320, o.height = 180;
    o.out = dir_.path() + "/out";
    return o;
  }

  soc_testing::ScratchDir dir_{"media_app_core"};
  std::string prefix_;
  std::unique_ptr<coretest::CoreProcess> core_;
  std::unique_ptr<soc_testing::Child> bridge_;
};

TEST_F(MediaAppCore, AStreamGivesEveryBufferBackOnceAndASecondRunWorks) {
  // Enough frames for AE to converge on two shared CPUs, where the AE thread takes some
  // frames' statistics late and so steps fewer times (24 were too few there).
  constexpr unsigned kFrames = 60;
  for (int run = 0; run < 2; run++) {
    SCOPED_TRACE("run " + std::to_string(run));
    media_app::Summary s;
    std::string error;
    ASSERT_EQ(media_app::run(options(kFrames), s, error), 0) << error << "\n" << core_->console();
    EXPECT_EQ(s.streamed, kFrames);
    EXPECT_GE(s.given, kFrames);
    EXPECT_EQ(s.returned, s.given) << "every buffer given back, each once";
    ASSERT_EQ(s.frames.size(), kFrames);
    // AE brings the scene to its set point (the core's frames run ahead of the application's,
    // so where the first frame received stands on the way is not fixed); the controls answered
    // every frame.
    const media_app::FrameRecord &last = s.frames.back();
    EXPECT_GT(last.target, 0.0f);
    EXPECT_NEAR(last.mean_luma, last.target, 0.2f * last.target);
    EXPECT_GE(s.ae_converged, 0);
    for (const media_app::FrameRecord &r : s.frames) {
      EXPECT_GT(r.int_time_s, 0.0f) << r.frame;
      EXPECT_GT(r.again, 0.0f) << r.frame;
      EXPECT_GE(r.awb_state, uint32_t{CAMDEV_AWB_STATE_RUNNING}) << r.frame;
      EXPECT_GT(r.wb[0], 0.0f) << r.frame;
    }
    // Each row is a frame of its own: its number rises, never repeats (a gap is a frame the
    // stream missed).
    for (size_t i = 1; i < s.frames.size(); i++)
      EXPECT_GT(s.frames[i].frame, s.frames[i - 1].frame) << "row " << i;
  }
  // The pictures and the per-frame values of the last run.
  for (const char *f : {"/first.png", "/last.png", "/frames.csv"})
    EXPECT_EQ(access((dir_.path() + "/out" + f).c_str(), R_OK), 0) << f;
}

TEST_F(MediaAppCore, ASensorTheBoardDoesNotCarryFailsCleanlyAndTheRightOneStillStreams) {
  media_app::Options o = options(4);
  o.sensor = "ox03f10";  // the board carries the IMX623
  media_app::Summary s;
  std::string error;
  EXPECT_NE(media_app::run(o, s, error), 0);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(s.streamed, 0u);
  ASSERT_EQ(media_app::run(options(4), s, error), 0) << error << "\n" << core_->console();
  EXPECT_EQ(s.returned, s.given);
}

TEST_F(MediaAppCore, ATuningDatabaseThatCannotBeLoadedFailsCleanlyAndTheNextRunStreams) {
  const std::string garbage = dir_.path() + "/garbage.json", tuningOnly = dir_.path() + "/tuning.json";
  const std::string notObject = dir_.path() + "/five.json", member = dir_.path() + "/member.json";
  for (const auto &[path, text] : {std::pair{garbage, std::string("{ \"header\": [1, 2")},
                                   std::pair{tuningOnly, std::string("{\"tuning\": {}}")},
                                   std::pair{notObject, std::string("{\"tuning\": 5}")},
                                   std::pair{member, std::string("{\"tuning\": {\"BLS\": \"on\"}}")}}) {
    FILE *f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(text.c_str(), f);
    fclose(f);
  }
  const struct {
    std::string file, error;
  } kCases[] = {
      {dir_.path() + "/missing.json", "no tuning database"},
      {dir_.path(), "no tuning database"},  // a folder
      {garbage, "reading the tuning database"},
      {tuningOnly, "the calibration load"},  // no calibration in it
      // Members of the wrong type, refused in one line that names them.
      {notObject, "RET_WRONG_CONFIG (15): the configuration is wrong or incomplete (\"tuning\" is a number, not an object)"},
      {member, "(\"tuning\" member \"BLS\" is a string, not an object)"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.file);
    media_app::Options o = options(4);
    o.tuning = c.file;
    media_app::Summary s;
    std::string error;
    EXPECT_NE(media_app::run(o, s, error), 0);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(s.streamed, 0u);
  }
  media_app::Summary s;
  std::string error;
  ASSERT_EQ(media_app::run(options(4), s, error), 0) << error << "\n" << core_->console();
  EXPECT_EQ(s.streamed, 4u);
  EXPECT_EQ(s.returned, s.given);
}

// The chart under 2800 K: the first frame comes out warm; with the calibration loaded AWB
// moves the gains from their start to the illuminant's and locks, and the picture is balanced.
TEST_F(MediaAppCore, AwbBalancesTheWarmSceneFromTheCalibration) {
  media_app::Summary s;
  std::string error;
  // Twice the frames AWB takes on an idle machine: on two shared CPUs it steps fewer times.
  constexpr unsigned kFrames = 96;
  ASSERT_EQ(media_app::run(options(kFrames), s, error), 0) << error << "\n" << core_->console();
  ASSERT_EQ(s.frames.size(), kFrames);
  const media_app::FrameRecord &first = s.frames.front(), &last = s.frames.back();
  ASSERT_GT(first.rgb[1], 0.0f);
  EXPECT_GT(first.rgb[0], 1.5f * first.rgb[1]) << "the first frame is warm";
  EXPECT_GE(s.awb_converged, 0);
  EXPECT_EQ(last.awb_state, uint32_t{CAMDEV_AWB_STATE_LOCKED});
  // The camera model's light at 2800 K scales red by (6500 / 2800)^0.9 and blue by its
  // inverse, so grey needs green and blue gains of 2.13 and 4.55 times the red one. AWB locks
  // once its estimate is within 3 % of its last gains, approaching from the start's side; its
  // estimate divides each frame's statistics by the gains in force when it runs, which while
  // the gains move can be a frame newer than the statistics' own, so on a loaded machine it
  // locks up to about 10 % short (3 % on an idle one): within 12 %.
  const float green = std::pow(6500.0f / 2800.0f, 0.9f), blue = green * green;
  ASSERT_GT(last.wb[0], 0.0f);
  EXPECT_NEAR(last.wb[1] / last.wb[0], green, 0.12f * green);
  EXPECT_NEAR(last.wb[3] / last.wb[0], blue, 0.12f * blue);
  // The picture's mean: the chart's own mean colour at balance is R/G 1.08 and B/G 0.92 (its
  // reflectances), with the gains' 12 % on top: within 0.2 of grey, against the first frame's
  // red of more than 1.5 times its green.
  ASSERT_GT(last.rgb[1], 0.0f);
  EXPECT_NEAR(last.rgb[0] / last.rgb[1], 1.0f, 0.2f);
  EXPECT_NEAR(last.rgb[2] / last.rgb[1], 1.0f, 0.2f);
  // From the start's gains of 1 toward those: the first frame's are no closer (single frames
  // may step back while the statistics lag the gains, as above; on a loaded machine AWB may
  // have locked before the first frame is read, when the two are equal).
  ASSERT_GT(first.wb[0], 0.0f);
  EXPECT_LE(first.wb[3] / first.wb[0], last.wb[3] / last.wb[0]);
  EXPECT_LE(first.wb[1] / first.wb[0], last.wb[1] / last.wb[0]);
}

// Core 6 killed mid-stream: media_app (the program) ends within the failure guard, long
// before any answer or frame wait would run out, non-zero, its last line naming what failed
// first and the core; a core started anew then streams a whole run with every buffer back.
TEST_F(MediaAppCore, ACoreKilledMidStreamEndsTheRunAtOnceWithTheCause) {
  const std::string node = prefix_;
  soc_testing::Child app({"/bin/sh", "-c",
                          std::string("exec ") + MEDIA_APP +
                              " --backend=host --isp=0 --frames=100000 --every=1 --size=320x180 --timeout-ms=600000 2>&1"},
                         {"SOC_MEMORY_FILE=" + core_->memory(), "TALVERN_MAILBOX_NODE=" + node,
                          // A wait that ran out would outlast the guard below.
                          "TALVERN_MAILBOX_WAIT_US=1000", "TALVERN_MAILBOX_WAIT_TRIES=600000"});
  // Twenty rows, whatever the firmware's numbers: a frame dropped under load skips one.
  ASSERT_TRUE(app.wait_for("media_app: frame ", 20)) << app.output() << core_->console();
  const auto killed = std::chrono::steady_clock::now();
  core_->stop();
  const bool ended = app.wait_for("media_app: summary", 1, 60);
  // The figure for the report, not a check.
  printf("host media_app: its summary %.3f s after core 6 was killed\n",
         std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count());
  const int status = app.stop(ended ? 0 : SIGKILL);  // a run still going is ended here
  ASSERT_TRUE(ended) << "still running 60 s after the core's death\n" << app.output();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << app.output();
  const std::string &out = app.output();
  const size_t last = out.rfind("media_app: ", out.size() - 2);
  ASSERT_NE(last, std::string::npos) << out;
  const std::string line = out.substr(last);
  // The buffer wait or the enqueue after the frame that was in flight, whichever met the death.
  EXPECT_NE(line.find(": core 6 does not answer"), std::string::npos) << out;
  EXPECT_EQ(line.find("answered"), std::string::npos) << "the first failure is named, not a later one's result\n" << out;

  stop(false);
  start("imx623");
  media_app::Summary s;
  std::string error;
  ASSERT_EQ(media_app::run(options(60), s, error), 0) << error << "\n" << core_->console();
  EXPECT_EQ(s.streamed, 60u);
  EXPECT_EQ(s.returned, s.given);
}

// media_app (the program) killed mid-stream: when its mailbox closes, the bridge takes its
// camera device and buffers down at the core, and the next run streams.
TEST_F(MediaAppCore, AMediaAppKilledMidStreamLeavesNothingForTheNextRun) {
  {
    soc_testing::Child app({"/bin/sh", "-c",
                            std::string("exec ") + MEDIA_APP +
                                " --backend=host --isp=0 --frames=100000 --every=1 --size=320x180 2>&1"},
                           {"SOC_MEMORY_FILE=" + core_->memory(), "TALVERN_MAILBOX_NODE=" + prefix_});
    // Ten rows, not the row of firmware frame 10, which a frame dropped under load skips.
    ASSERT_TRUE(app.wait_for("media_app: frame ", 10)) << app.output() << core_->console();
    const int status = app.stop(SIGKILL);
    EXPECT_TRUE(WIFSIGNALED(status)) << status;
  }
  media_app::Summary s;
  std::string error;
  ASSERT_EQ(media_app::run(options(60), s, error), 0) << error << "\n" << core_->console();
  EXPECT_EQ(s.streamed, 60u);
  EXPECT_EQ(s.returned, s.given);
}

// Each sensor model behind the board, driven by its own driver: the frames arrive, every
// buffer comes back and AE brings the scene, lit by the applied exposure, to its target.
class MediaAppSensor : public MediaAppCore, public testing::WithParamInterface<const char *> {
 protected:
  void SetUp() override { start(GetParam()); }
};

TEST_P(MediaAppSensor, StreamsALitPicture) {
  // Each frame's row is its own frame's: AE has converged by the 60th frame shown. A frame
  // whose statistics the AE thread took late (a busy host) is one step fewer, so the bound is
  // generous: 24 frames were too few for OX05B1S on two shared CPUs.
  constexpr unsigned kFrames = 60;
  media_app::Options o = options(kFrames);
  o.sensor = GetParam();
  media_app::Summary s;
  std::string error;
  ASSERT_EQ(media_app::run(o, s, error), 0) << error << "\n" << core_->console();
  EXPECT_EQ(s.streamed, kFrames);
  EXPECT_EQ(s.returned, s.given);
  ASSERT_FALSE(s.frames.empty());
  const media_app::FrameRecord &last = s.frames.back();
  EXPECT_NEAR(last.mean_luma, last.target, 0.2f * last.target);
  EXPECT_GE(s.ae_converged, 0);
  EXPECT_GT(last.int_time_s, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Models, MediaAppSensor, testing::Values("imx623", "imx728", "ox03f10", "ox05b1s", "ox08b40"),
                         [](const testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

}  // namespace

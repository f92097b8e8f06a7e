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

#include "console_refusals.h"
#include "core_process.h"
#include "host_records.h"
#include "media_app.h"
#include "soc_testing.h"

namespace {

using media_app_testing::refusals;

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

  // The sensor's database as the build writes it with each {from, to} text replaced, in the
  // scratch folder.
  std::string tuningWith(const std::string &name, const std::vector<std::pair<std::string, std::string>> &edits) {
    media_app::Options o;
    FILE *in = fopen(media_app::tuning_path(o).c_str(), "r");
    EXPECT_NE(in, nullptr) << media_app::tuning_path(o);
    if (!in) return "";
    std::string text;
    char block[4096];
    for (size_t n; (n = fread(block, 1, sizeof block, in)) > 0;) text.append(block, n);
    fclose(in);
    for (const auto &[from, to] : edits) {
      const size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    const std::string path = dir_.path() + "/" + name;
    FILE *out = fopen(path.c_str(), "w");
    EXPECT_NE(out, nullptr) << path;
    if (out) {
      fwrite(text.data(), 1, text.size(), out);
      fclose(out);
    }
    return path;
  }
  // media_app (the program) on the core with args: its exit status and what it wrote.
  std::pair<int, std::string> program(const std::string &args) {
    soc_testing::Child app({"/bin/sh", "-c", std::string("exec ") + MEDIA_APP + " --backend=host --isp=0 " + args + " 2>&1"},
                           {"SOC_MEMORY_FILE=" + core_->memory(), "TALVERN_MAILBOX_NODE=" + prefix_});
    app.wait_for("\x01 (its output's end)", 1, 120);
    const int status = app.stop(SIGKILL);  // a run still going after the guard is ended here
    return {status, app.output()};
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
    // every frame. AWB's gains, still rising on a busy host, may lift a frame past AE's
    // tolerance before AE steps back: the last frames' mean is held to it, not one frame.
    const media_app::FrameRecord &last = s.frames.back();
    EXPECT_GT(last.target, 0.0f);
    constexpr size_t kLast = 10;
    float luma = 0;
    for (size_t i = s.frames.size() - kLast; i < s.frames.size(); i++) luma += s.frames[i].mean_luma / kLast;
    EXPECT_NEAR(luma, last.target, 0.2f * last.target) << "the mean luma of the last " << kLast << " frames";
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

// The board carries the IMX623: another sensor's driver finds no chip of its own (the OX03F10
// at another address, the IMX728 at the same one with another identifier), and the error names
// the sensor the board carries.
TEST_F(MediaAppCore, ASensorTheBoardDoesNotCarryFailsCleanlyAndTheRightOneStillStreams) {
  const struct {
    const char *asked, *error;
  } kCases[] = {
      {"ox03f10", "sensor open: the board's camera is an IMX623, not the OX03F10 asked for"},
      {"imx728", "sensor open: the board's camera is an IMX623, not the IMX728 asked for"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.asked);
    media_app::Options o = options(4);
    o.sensor = c.asked;
    media_app::Summary s;
    std::string error;
    EXPECT_NE(media_app::run(o, s, error), 0);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(s.streamed, 0u);
    ASSERT_EQ(media_app::run(options(4), s, error), 0) << error << "\n" << core_->console();
    EXPECT_EQ(s.returned, s.given);
  }
}

// The emulator's commands sent all the same (the library does not refuse them, another peer
// may send them): its open programs the emulator's window, and the core answers and runs on;
// the next run streams.
TEST_F(MediaAppCore, TheEmulatorsCommandsEndNoCore) {
  media_app::Options o = options(2);
  o.sensor = "emulator";
  o.tuning = media_app::tuning_path(options(2));  // the board's camera's: past the open
  media_app::Summary s;
  std::string error;
  const int rc = media_app::run(o, s, error);
  ASSERT_TRUE(core_->alive()) << rc << " " << error << "\n" << core_->console();
  EXPECT_EQ(error.find("does not answer"), std::string::npos) << error;
  EXPECT_EQ(error.find("sensor open"), std::string::npos) << error;
  ASSERT_EQ(media_app::run(options(4), s, error), 0) << error << "\n" << core_->console();
  EXPECT_EQ(s.returned, s.given);
}

// The program's arguments: help on stdout with exit 0, and the sensor emulator refused with
// exit 2 before the core is asked (the core runs on: TearDown checks it).
TEST_F(MediaAppCore, HelpAndTheEmulatorEndNoCore) {
  const struct {
    const char *args;
    const char *says;
    int exit;
  } kCases[] = {
      {"--help 2>/dev/null", "usage: media_app ", 0},
      {"-h --frames=0 2>/dev/null", "usage: media_app ", 0},
      {"--sensor=emulator --frames=4 2>&1", "media_app: bad argument '--sensor=emulator': the sensor emulator has no camera model", 2},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.args);
    soc_testing::Child app({"/bin/sh", "-c", std::string("exec ") + MEDIA_APP + " " + c.args},
                           {"SOC_MEMORY_FILE=" + core_->memory(), "TALVERN_MAILBOX_NODE=" + prefix_});
    EXPECT_TRUE(app.wait_for(c.says)) << app.output();
    const int status = app.stop(0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exit) << status << "\n" << app.output();
    EXPECT_EQ(app.output().find("media_app: summary"), std::string::npos) << "nothing started\n" << app.output();
  }
  media_app::Summary s;
  std::string error;
  ASSERT_EQ(media_app::run(options(4), s, error), 0) << error << "\n" << core_->console();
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

// The AE block of the tuning as the file has it: its set point is the target AE brings the
// picture to, and its switch starts AE or leaves it stopped.
// A second application on the core while one streams: it is told that the mailbox is held,
// not that the core does not answer, and the first streams on.
TEST_F(MediaAppCore, ASecondApplicationIsToldTheMailboxIsHeld) {
  soc_testing::Child first(
      {"/bin/sh", "-c", std::string("exec ") + MEDIA_APP + " --backend=host --isp=0 --frames=100000 --every=1 2>&1"},
      {"SOC_MEMORY_FILE=" + core_->memory(), "TALVERN_MAILBOX_NODE=" + prefix_});
  ASSERT_TRUE(first.wait_for("media_app: frame", 2, 120)) << first.output() << "\n" << core_->console();
  const auto [status, out] = program("--frames=1");
  EXPECT_NE(status, 0) << out;
  EXPECT_NE(out.find("media_app: initialise firmware: the mailbox of core 6 is held by another application"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("does not answer"), std::string::npos) << out;
  const unsigned frames = soc_testing::count(first.output(), "media_app: frame");
  EXPECT_TRUE(first.wait_for("media_app: frame", frames + 2, 120)) << "the first application streams on\n"
                                                                    << first.output();
  first.stop(SIGKILL);
}

TEST_F(MediaAppCore, TheTuningsAeBlockTakesEffect) {
  const std::string kAe =
      "\"AE_4\": {\n      \"enable\": true,\n      \"setPoint\": 50.0,\n      \"tolerance\": 20.0,";
  // The brighter target with a narrower tolerance: AWB's gains, still rising after AE's first
  // lock, lift the luma, and AE takes it back once it leaves the tolerance.
  const struct {
    const char *name;
    std::string ae;
    float target;
    bool running;
  } kCases[] = {
      {"ae80.json", "\"AE_4\": {\n      \"enable\": true,\n      \"setPoint\": 80.0,\n      \"tolerance\": 10.0,",
       80.0f, true},
      {"aeoff.json", "\"AE_4\": {\n      \"enable\": false,\n      \"setPoint\": 50.0,\n      \"tolerance\": 20.0,",
       50.0f, false},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    media_app::Options o = options(60);
    o.tuning = tuningWith(c.name, {{kAe, c.ae}});
    media_app::Summary s;
    std::string error;
    ASSERT_EQ(media_app::run(o, s, error), 0) << error << "\n" << core_->console();
    ASSERT_EQ(s.frames.size(), 60u);
    const media_app::FrameRecord &last = s.frames.back();
    EXPECT_EQ(last.target, c.target);
    if (c.running) {
      EXPECT_GE(s.ae_converged, 0);
      EXPECT_NEAR(last.mean_luma, c.target, 0.2f * c.target);
    } else {
      EXPECT_LT(s.ae_converged, 0);
      unsigned running = 0;
      for (const media_app::FrameRecord &r : s.frames) running += r.ae_state >= CAMDEV_AE_STATE_RUNNING ? 1 : 0;
      EXPECT_EQ(running, 0u) << "frames with AE running";
      EXPECT_EQ(s.frames.front().int_time_s, last.int_time_s) << "the exposure stays where it started";
    }
  }
}

// A tuning file the database would read otherwise than it says: media_app names the member and
// what is wrong with it and exits as for a bad argument, before any command reaches the core.
TEST_F(MediaAppCore, ABadTuningFileIsRefusedBeforeAnyCommand) {
  const std::string kAe = "\"AE_4\": {\n      \"enable\": true,\n      \"setPoint\": 50.0,";
  const struct {
    const char *name;
    std::vector<std::pair<std::string, std::string>> edits;  // of the build's database; none: text
    std::string text, problem;
  } kCases[] = {
      {"empty.json", {}, "", "not a JSON object"},
      {"array.json", {}, "[1,2,3]", "not a JSON object"},
      {"notuning.json", {}, "{\"header\": {}}", "no \"tuning\" section"},
      {"width.json", {{"\"width\": 1920", "\"width\": \"1920\""}}, "",
       "header.resolution[0].width: a string where a number is taken"},
      {"fifty.json", {{kAe, "\"AE_4\": {\n \"enable\": true,\n \"setPoint\": \"fifty\","}}, "",
       "tuning.AE_4.setPoint: a string where a number is taken"},
      {"yes.json", {{kAe, "\"AE_4\": {\n \"enable\": \"yes\",\n \"setPoint\": 50.0,"}}, "",
       "tuning.AE_4.enable: a string where a Boolean is taken"},
      {"huge.json", {{kAe, "\"AE_4\": {\n \"enable\": true,\n \"setPoint\": 1e300,"}}, "",
       "tuning.AE_4.setPoint: 1e+300 is outside the range of a float"},
      {"negative.json", {{"\"lowlightLinearLevel\": 5", "\"lowlightLinearLevel\": -50"}}, "",
       "tuning.AE_4.lowlightLinearLevel: -50 is not within 0..4294967295"},
      {"block.json", {{"\"AE_4\": {", "\"AE_9\": {}, \"AE_4\": {"}}, "",
       "tuning.AE_9: an unknown block (did you mean AE_4?)"},
      {"member.json", {{kAe, kAe + " \"setPont\": 80.0,"}}, "",
       "tuning.AE_4.setPont: an unknown member (did you mean setPoint?)"},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    std::string file = dir_.path() + "/" + c.name;
    if (c.edits.empty()) {
      FILE *f = fopen(file.c_str(), "w");
      ASSERT_NE(f, nullptr);
      fputs(c.text.c_str(), f);
      fclose(f);
    } else {
      file = tuningWith(c.name, c.edits);
    }
    const auto [status, out] = program("--frames=4 --size=320x180 --tuning=" + file);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status << "\n" << out;
    EXPECT_EQ(out, "media_app: " + file + ": " + c.problem + "\n");
  }
  EXPECT_EQ(core_->console().find("Firmware initialized"), std::string::npos) << "a command reached the core\n"
                                                                             << core_->console();
  media_app::Summary s;
  std::string error;
  ASSERT_EQ(media_app::run(options(4), s, error), 0) << error << "\n" << core_->console();
}

// A step of the pipeline load the firmware refuses is named in one line: block, step, command
// and result. A block switched on fails the run there; one switched off is left off and the
// run streams.
TEST_F(MediaAppCore, ARefusedStepOfThePipelineLoadIsNamed) {
  const std::string kAe = "\"AE_4\": {\n      \"enable\": true,\n      \"setPoint\": 50.0,";
  const std::string kLine =
      "media_app: the pipeline load: AE_4 set config (APU_2_RPU_MB_CMD_AE_SET_CONFIG): RET_OUT_OF_RANGE (6): a value "
      "is out of its range\n";
  const struct {
    const char *name;
    std::string ae;
    int exit;
  } kCases[] = {
      {"aeon0.json", "\"AE_4\": {\n      \"enable\": true,\n      \"setPoint\": 0.0,", 1},
      {"aeoff0.json", "\"AE_4\": {\n      \"enable\": false,\n      \"setPoint\": 0.0,", 0},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    const auto [status, out] = program("--frames=4 --every=1 --size=320x180 --tuning=" + tuningWith(c.name, {{kAe, c.ae}}));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exit) << status << "\n" << out;
    const size_t at = out.find(kLine);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find(kLine, at + 1), std::string::npos) << "said once\n" << out;
    EXPECT_EQ(out.find("media_app: the pipeline load: ", at + 1), std::string::npos) << "nothing else refused\n" << out;
    // The load comes before the stream.
    const size_t frame = out.find("media_app: frame ");
    EXPECT_EQ(frame != std::string::npos, c.exit == 0) << out;
    if (frame != std::string::npos) {
      EXPECT_LT(at, frame) << out;
    }
  }
  media_app::Summary s;
  std::string error;
  ASSERT_EQ(media_app::run(options(4), s, error), 0) << error << "\n" << core_->console();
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

// Each sensor model behind the board, driven by its own driver and set up from its own tuning
// database without a refused command: the frames arrive, every buffer comes back and AE brings
// the scene, lit by the applied exposure, to its target.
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
  // The model's tuning database holds values the firmware takes: no command was refused.
  EXPECT_EQ(refusals(core_->console()), "");
}

INSTANTIATE_TEST_SUITE_P(Models, MediaAppSensor, testing::Values("imx623", "imx728", "ox03f10", "ox05b1s", "ox08b40"),
                         [](const testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

}  // namespace

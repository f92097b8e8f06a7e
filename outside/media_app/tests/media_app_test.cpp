// The application's options and the firmware's full-buffer notice, without a core.
#include <errno.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cam_device_api.h"
#include "cam_engine_metadata.h"
#include "frame_png.h"
#include "host_records.h"
#include "isp_pad_formats.h"
#include "media_app.h"
#include "picture_format.h"
#include "soc_testing.h"
#include "step_error.h"

namespace {

TEST(MediaAppOptions, Table) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  } const kCases[] = {
      {{}, true},
      {{"--sensor=ox05b1s", "--frames=5", "--isp=5", "--vdev=15", "--size=64x32"}, true},
      {{"--sensor=ox03f10", "--scene=chart", "--backend=v4l2"}, true},
      {{"--sensor=imx999"}, false},
      {{"--frames=0"}, false},
      {{"--frames=-3"}, false},
      {{"--isp=6"}, false},
      {{"--vdev=16"}, false},
      {{"--core=9"}, true},
      {{"--core=5"}, false},
      {{"--size=63x32"}, false},   // chroma subsampling needs even sizes
      {{"--size=64"}, false},
      {{"--scene=night"}, false},
      {{"--backend=other"}, false},
      {{"--frames"}, false},
      {{"--out="}, false},
      {{"--unknown=1"}, false},
      {{"--tuning=/tmp/camera.json"}, true},
      {{"--tuning="}, false},
  };
  for (const Case &c : kCases) {
    std::vector<char *> argv = {const_cast<char *>("media_app")};
    for (const std::string &a : c.args) argv.push_back(const_cast<char *>(a.c_str()));
    media_app::Options o;
    std::string error;
    EXPECT_EQ(media_app::parse(static_cast<int>(argv.size()), argv.data(), o, error) == 0, c.ok)
        << (c.args.empty() ? "" : c.args[0]) << " " << error;
  }
}

// Help, asked anywhere among the arguments, is answered alone; the sensor emulator is refused
// with its reason (no core process can serve it), before any core is asked.
TEST(MediaAppOptions, HelpIsAnsweredAndTheEmulatorRefusedWithItsReason) {
  const struct {
    std::vector<std::string> args;
    int rc;
    const char *error;
  } kCases[] = {
      {{"--help"}, 1, ""},
      {{"-h"}, 1, ""},
      {{"--frames=0", "--help"}, 1, ""},
      {{"--sensor=imx623", "-h", "--unknown"}, 1, ""},
      {{"--help=1"}, -1, "bad argument '--help=1'"},
      {{"--sensor=emulator"}, -1, "'--sensor=emulator': the sensor emulator has no camera model in a core process"},
      {{"--sensor=emulator", "--backend=v4l2"}, -1, "the sensor emulator has no camera model"},
  };
  for (const auto &c : kCases) {
    std::vector<char *> argv = {const_cast<char *>("media_app")};
    for (const std::string &a : c.args) argv.push_back(const_cast<char *>(a.c_str()));
    media_app::Options o;
    std::string error;
    EXPECT_EQ(media_app::parse(static_cast<int>(argv.size()), argv.data(), o, error), c.rc)
        << testing::PrintToString(c.args) << " " << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  EXPECT_EQ(std::string(media_app::kUsage).find("emulator,"), std::string::npos) << "not offered as a choice";
}

TEST(MediaAppOptions, TheTuningDatabaseIsTheNamedOneOrTheBuildsForTheSensor) {
  media_app::Options o;
  o.sensor = "ox05b1s";
  const std::string built = media_app::tuning_path(o);
  ASSERT_GT(built.size(), 13u);
  EXPECT_EQ(built.substr(built.size() - 13), "/ox05b1s.json") << built;
  EXPECT_EQ(built[0], '/') << built;
  o.tuning = "/tmp/camera.json";
  EXPECT_EQ(media_app::tuning_path(o), "/tmp/camera.json");
  // Through the driver: the service's folder, where the guest carries the build's databases.
  o.tuning.clear();
  o.backend = "v4l2";
  unsetenv("TALVERN_TUNING_DIR");
  EXPECT_EQ(media_app::tuning_path(o), "/etc/kvo/ox05b1s.json");
  setenv("TALVERN_TUNING_DIR", "/tmp/kvo", 1);
  EXPECT_EQ(media_app::tuning_path(o), "/tmp/kvo/ox05b1s.json");
  unsetenv("TALVERN_TUNING_DIR");
}

TEST(MediaAppNotice, TheRecordItsFieldsAndAShortOneRefused) {
  std::vector<uint8_t> rec(1057, 0);
  const uint32_t addr = 0x10000000, size = 86400, cookie = 0x0f900040;
  memcpy(&rec[8], &addr, 4);
  memcpy(&rec[12], &size, 4);
  memcpy(&rec[29], &cookie, 4);
  PicBufInfo_t pi{};
  pi.type = LUMIC_MI_DATAMODE_YUV420;
  pi.frameCount = 7;
  memcpy(&rec[33], &pi, sizeof pi);
  media_app::Buffer b;
  ASSERT_TRUE(media_app::parseBufferNotice(rec.data(), 1057, b));
  EXPECT_EQ(b.address, addr);
  EXPECT_EQ(b.size, size);
  EXPECT_EQ(b.cookie, cookie);
  EXPECT_EQ(b.picture.type, LUMIC_MI_DATAMODE_YUV420);
  EXPECT_EQ(b.picture.frameCount, 7u);
  EXPECT_FALSE(media_app::parseBufferNotice(rec.data(), 1056, b));
  EXPECT_FALSE(media_app::parseBufferNotice(nullptr, 1057, b));
}

// A stream whose scene turns bright on a known frame of the firmware, with a frame the firmware
// made and the stream missed: each buffer carries its frame's record, and the row of each frame
// shows that frame's values and picture, not a later read's.
namespace fake {
constexpr uint32_t kW = 16, kH = 8, kBrightFrom = 7, kMissed = 5;  // frame numbers
uint32_t next = 0;  // the firmware's next frame number
int reads = 0;
std::atomic<int> given{0};

PicBufMetaData_t record(uint32_t frame) {
  PicBufMetaData_t m{};
  PicBufInfo_t pi{};
  pi.type = LUMIC_MI_DATAMODE_YUV420;
  pi.layout = 0x20;
  pi.plane[0] = {0, 0x1000, kW, static_cast<int32_t>(kW), kH, 0, 0, {}};
  pi.plane[1] = {0, 0x1000 + kW * kH, kW, static_cast<int32_t>(kW), kH / 2, 0, 0, {}};
  memcpy(&m, &pi, sizeof pi);
  m.frameCount = frame;
  const bool bright = frame >= kBrightFrom;
  m.integrationTime[0] = bright ? 5000 : 20000;
  m.analogGain[0] = bright ? 1.5f : 4.0f;
  m.digitalGain[0] = 1.0f;
  const float wb[4] = {1.0f, 2.0f + 0.01f * frame, 2.0f + 0.01f * frame, 4.0f};
  memcpy(m.ispWbGain, wb, sizeof wb);
  m.aeMeanLuma = bright ? 120.0f : 20.0f;
  m.aeState = bright ? CAMDEV_AE_STATE_RUNNING : CAMDEV_AE_STATE_LOCKED;
  m.awbState = CAMDEV_AWB_STATE_RUNNING;
  m.awbCct = 2800 + frame;
  return m;
}

int open(media_app::Session &s) {
  s.target = 50.0f;
  next = 1, reads = 0, given = 0;
  return 0;
}
int start(media_app::Session &) { return 0; }
int take(media_app::Session &, media_app::Buffer &b, bool wantBytes, unsigned timeoutMs) {
  if (timeoutMs == 0) return -ETIMEDOUT;  // nothing after the stop
  if (next == kMissed) next++;
  const uint32_t frame = next++;
  const PicBufMetaData_t m = record(frame);
  b = media_app::Buffer{};
  b.cookie = frame;
  b.size = kW * kH * 3 / 2;
  b.metadata.assign(reinterpret_cast<const uint8_t *>(&m), reinterpret_cast<const uint8_t *>(&m) + sizeof m);
  memcpy(&b.picture, &m, sizeof b.picture);
  if (wantBytes) {
    b.bytes.assign(b.size, 128);
    std::fill(b.bytes.begin(), b.bytes.begin() + kW * kH, frame >= kBrightFrom ? 200 : 30);
  }
  return 0;
}
int give(media_app::Session &, const media_app::Buffer &) { return given++, 0; }
int read(media_app::Session &, media_app::FrameRecord &) { return reads++, 0; }
int stop(media_app::Session &) { return 0; }
void close(media_app::Session &) {}
const media_app::Backend kBackend = {"fake", open, start, take, give, read, stop, close};

// Ten frames into the folder's "out", no lines printed.
media_app::Options options(const soc_testing::ScratchDir &dir) {
  media_app::Options o;
  o.frames = 10;
  o.every = 0;
  o.out = dir.path() + "/out";
  return o;
}
}  // namespace fake

TEST(MediaAppFrames, EachRowCarriesItsOwnFramesRecordAndPicture) {
  soc_testing::ScratchDir dir{"media_app_rows"};
  const media_app::Options o = fake::options(dir);
  media_app::Summary s;
  std::string error;
  ASSERT_EQ(media_app::run(o, fake::kBackend, s, error), 0) << error;
  EXPECT_EQ(fake::reads, 0) << "nothing read later for a buffer that carried its record";
  ASSERT_EQ(s.frames.size(), 10u);
  EXPECT_EQ(s.dropped, 1u) << "the firmware's frame the stream missed";
  for (const media_app::FrameRecord &r : s.frames) {
    SCOPED_TRACE("frame " + std::to_string(r.frame));
    EXPECT_NE(r.frame, fake::kMissed);
    const bool bright = r.frame >= fake::kBrightFrom;
    EXPECT_FLOAT_EQ(r.mean_luma, bright ? 120.0f : 20.0f);
    EXPECT_FLOAT_EQ(r.int_time_s, bright ? 0.005f : 0.02f);
    EXPECT_FLOAT_EQ(r.again, bright ? 1.5f : 4.0f);
    EXPECT_FLOAT_EQ(r.wb[1], 2.0f + 0.01f * r.frame);
    EXPECT_EQ(r.cct, 2800 + r.frame);
    EXPECT_EQ(r.ae_state, uint32_t{bright ? CAMDEV_AE_STATE_RUNNING : CAMDEV_AE_STATE_LOCKED});
    EXPECT_FLOAT_EQ(r.target, 50.0f);
    // The picture of the same frame: grey at its Y.
    EXPECT_NEAR(r.rgb[1], bright ? 200.0f : 30.0f, 1.0f);
  }
  EXPECT_EQ(s.frames.front().frame, 1u);
  EXPECT_EQ(s.frames.back().frame, 11u);
}

// The pictures are decoded and written beside the stream: while the first picture cannot be
// written (its file a pipe nobody reads yet), every buffer still goes back to the firmware.
TEST(MediaAppFrames, EveryBufferGoesBackWhileAPictureIsStillBeingWritten) {
  soc_testing::ScratchDir dir{"media_app_beside"};
  const media_app::Options o = fake::options(dir);
  ASSERT_EQ(mkdir(o.out.c_str(), 0755), 0);
  const std::string first = o.out + "/first.png";
  ASSERT_EQ(mkfifo(first.c_str(), 0644), 0);
  media_app::Summary s;
  std::string error;
  int rc = -1;
  std::thread app([&] { rc = media_app::run(o, fake::kBackend, s, error); });
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (fake::given.load() < 10 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const int givenMeanwhile = fake::given.load();
  // The picture's reader comes: the run can end either way.
  const int fd = open(first.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  std::vector<uint8_t> png;
  uint8_t chunk[4096];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;) png.insert(png.end(), chunk, chunk + n);
  ::close(fd);
  app.join();
  EXPECT_EQ(givenMeanwhile, 10) << "buffers waited for a picture to be written";
  ASSERT_EQ(rc, 0) << error;
  EXPECT_EQ(s.returned, s.given);
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  // Each row's mean colour is still its own frame's picture.
  ASSERT_EQ(s.frames.size(), 10u);
  for (const media_app::FrameRecord &r : s.frames)
    EXPECT_NEAR(r.rgb[1], r.frame >= fake::kBrightFrom ? 200.0f : 30.0f, 1.0f) << r.frame;
}

// Dropped: the numbers no frame carried. A repeated number is a fault of its own, counted
// apart: it does not stand for the frame missing beside it.
TEST(MediaAppFrames, DroppedCountsTheGapsInTheFirmwaresFrameNumbers) {
  const struct {
    std::vector<uint32_t> frames;
    uint32_t dropped, misnumbered;
  } kCases[] = {
      {{}, 0, 0}, {{4}, 0, 0}, {{1, 2, 3, 4}, 0, 0}, {{1, 3, 4, 8}, 4, 0}, {{100, 101, 150}, 48, 0},
      {{10, 10, 12, 13}, 1, 1}, {{10, 12, 12, 14}, 2, 1}, {{7, 7, 7}, 0, 2},
      {{5, 4}, 0, 1},            // a number going back
      {{10, 12, 11, 13}, 0, 1},  // every number came, one out of order
  };
  for (const auto &c : kCases) {
    std::vector<media_app::FrameRecord> rows;
    for (uint32_t f : c.frames) rows.push_back({}), rows.back().frame = f;
    EXPECT_EQ(media_app::droppedFrames(rows), c.dropped) << testing::PrintToString(c.frames);
    EXPECT_EQ(media_app::misnumberedFrames(rows), c.misnumbered) << testing::PrintToString(c.frames);
  }
}

// A stream played from a script of frames: numbers, AE and AWB states, and whether the buffer
// carried its record (the guest's short notice carries none, nor a frame number).
namespace scripted {
struct Frame {
  uint32_t number;
  uint32_t ae, awb;
};
std::vector<Frame> script;
bool records = true;
size_t next = 0;
constexpr uint32_t kLocked = CAMDEV_AE_STATE_LOCKED, kRunning = CAMDEV_AE_STATE_RUNNING;
static_assert(CAMDEV_AWB_STATE_LOCKED == kLocked && CAMDEV_AWB_STATE_RUNNING == kRunning);

int open(media_app::Session &) { return next = 0, 0; }
int start(media_app::Session &) { return 0; }
int take(media_app::Session &, media_app::Buffer &b, bool wantBytes, unsigned timeoutMs) {
  if (timeoutMs == 0 || next >= script.size()) return -ETIMEDOUT;
  const Frame &f = script[next++];
  PicBufMetaData_t m = fake::record(f.number);
  m.aeState = f.ae, m.awbState = f.awb;
  b = media_app::Buffer{};
  b.cookie = f.number;
  b.size = fake::kW * fake::kH * 3 / 2;
  if (records)
    b.metadata.assign(reinterpret_cast<const uint8_t *>(&m), reinterpret_cast<const uint8_t *>(&m) + sizeof m);
  memcpy(&b.picture, &m, sizeof b.picture);
  if (wantBytes) b.bytes.assign(b.size, 128);
  return 0;
}
int give(media_app::Session &, const media_app::Buffer &) { return 0; }
// Without a record the states are read now: the last frame taken's.
int read(media_app::Session &, media_app::FrameRecord &r) {
  r.ae_state = script[next - 1].ae, r.awb_state = script[next - 1].awb;
  return 0;
}
int stop(media_app::Session &) { return 0; }
void close(media_app::Session &) {}
const media_app::Backend kBackend = {"scripted", open, start, take, give, read, stop, close};
}  // namespace scripted

// The summary line says only what the frames showed: the lock that held to the end (and the
// first, when that was lost again), and no dropped count where the frames carry no number.
TEST(MediaAppSummary, TheLineSaysWhatTheFramesShowed) {
  using scripted::kLocked;
  using scripted::kRunning;
  const struct {
    std::vector<scripted::Frame> frames;
    bool records;
    std::vector<std::string> says;
  } kCases[] = {
      // AE locks at 2, runs again at 3 and 4, locks from 5; AWB locks from 3 and holds.
      {{{1, kRunning, kRunning}, {2, kLocked, kRunning}, {3, kRunning, kLocked}, {4, kRunning, kLocked},
        {5, kLocked, kLocked}, {6, kLocked, kLocked}},
       true,
       {"frames streamed 6, dropped 0, ", "AE locked from frame 5 (first at 2), AWB locked from frame 3\n"}},
      // Locked once and lost by the end; never locked.
      {{{1, kLocked, kRunning}, {2, kLocked, kRunning}, {3, kRunning, kRunning}},
       true,
       {"AE not locked at the end (first at 1), AWB never locked\n"}},
      // A gap and a repeat: the repeat is named, not taken for the missing frame.
      {{{1, kRunning, kRunning}, {2, kRunning, kRunning}, {2, kRunning, kRunning}, {4, kRunning, kRunning}},
       true,
       {"dropped 1, 1 frame numbers repeated or going back, "}},
      // The short form's frames: numbered by the count of buffers, so nothing is known of drops.
      {{{1, kRunning, kRunning}, {5, kLocked, kLocked}, {9, kLocked, kLocked}},
       false,
       {"frames streamed 3, dropped not known (the buffers carry no frame number), ",
        "AE locked from frame 1, AWB locked from frame 1\n"}},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.says.front());
    scripted::script = c.frames;
    scripted::records = c.records;
    media_app::Options o;
    o.frames = static_cast<unsigned>(c.frames.size());
    o.every = 0;
    media_app::Summary s;
    std::string error;
    testing::internal::CaptureStdout();
    const int rc = media_app::run(o, scripted::kBackend, s, error);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0) << error;
    const size_t line = out.find("media_app: summary: ");
    ASSERT_NE(line, std::string::npos) << out;
    for (const std::string &text : c.says) EXPECT_NE(out.find(text, line), std::string::npos) << out;
    if (!c.records) {
      EXPECT_EQ(out.find("dropped 0", line), std::string::npos) << out;
    }
  }
}

// One frame is the first and the last: both pictures are written, with the values.
TEST(MediaAppFrames, OneFrameWritesBothPicturesAndTheValues) {
  soc_testing::ScratchDir dir{"media_app_one"};
  media_app::Options o = fake::options(dir);
  o.frames = 1;
  media_app::Summary s;
  std::string error;
  ASSERT_EQ(media_app::run(o, fake::kBackend, s, error), 0) << error;
  for (const char *f : {"/first.png", "/last.png", "/frames.csv"})
    EXPECT_EQ(access((o.out + f).c_str(), R_OK), 0) << f;
}

// A notice's metadata record read at the firmware's offsets; a record that is not there is
// not believed.
TEST(MediaAppNotice, TheFramesValuesComeFromItsMetadataRecord) {
  std::vector<uint8_t> rec(33 + 1024, 0);
  const auto at = [&](uint32_t offset, auto v) { memcpy(&rec[33 + offset], &v, sizeof v); };
  at(56, uint32_t{41});     // frame number
  at(416, 47.5f);           // AE's mean luma
  at(420, uint32_t{CAMDEV_AE_STATE_LOCKED});
  at(424, uint32_t{CAMDEV_AWB_STATE_RUNNING});
  at(428, uint32_t{3100});  // CCT
  at(496, 1.25f), at(500, 2.0f), at(504, 2.0f), at(508, 3.5f);  // ISP white-balance gains
  at(528, uint32_t{12345});  // integration time, microseconds
  at(624, 6.0f);             // analog gain
  at(720, 1.5f);             // digital gain
  media_app::Buffer b;
  ASSERT_TRUE(media_app::parseBufferNotice(rec.data(), static_cast<uint32_t>(rec.size()), b));
  media_app::FrameRecord r;
  ASSERT_TRUE(media_app::fromMetadata(b.metadata, r));
  EXPECT_EQ(r.frame, 41u);
  EXPECT_FLOAT_EQ(r.mean_luma, 47.5f);
  EXPECT_EQ(r.ae_state, uint32_t{CAMDEV_AE_STATE_LOCKED});
  EXPECT_EQ(r.awb_state, uint32_t{CAMDEV_AWB_STATE_RUNNING});
  EXPECT_EQ(r.cct, 3100u);
  EXPECT_FLOAT_EQ(r.wb[0], 1.25f);
  EXPECT_FLOAT_EQ(r.wb[3], 3.5f);
  EXPECT_FLOAT_EQ(r.int_time_s, 0.012345f);
  EXPECT_FLOAT_EQ(r.again, 6.0f);
  EXPECT_FLOAT_EQ(r.dgain, 1.5f);
  EXPECT_FALSE(media_app::fromMetadata(std::vector<uint8_t>(1023), r));
  EXPECT_FALSE(media_app::fromMetadata({}, r));
}

// A refused step in one line: the step, the result's name and meaning, or the errno's text.
TEST(MediaAppErrors, ARefusedStepSaysWhichTheResultsNameAndWhatItMeans) {
  const struct {
    const char *step;
    int rc;
    const char *text;
  } kCases[] = {
      {"calibration load", 12, "calibration load: RET_WRONG_STATE (12): the device is not open"},
      {"AWB configuration", 9, "AWB configuration: RET_NULL_POINTER (9): "},
      {"output format", 13, "output format: RET_INVALID_PARM (13): an argument is invalid"},
      {"buffer chain", 0xffff, "buffer chain: RET_UNSUPPORTED_ID (65535): "},
      {"stream on", -EINVAL, "stream on: Invalid argument (errno 22)"},
      {"enqueue", 77, "enqueue: UNKNOWN ERROR (77): "},
  };
  for (const auto &c : kCases) {
    const std::string text = media_app::stepError(c.step, c.rc);
    EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  }
}

// A short notice's buffer holds the picture the driver set up: described by that format, each
// row takes its own chroma (a 4:2:2 picture described as 4:2:0 takes the upper rows' chroma
// into the lower ones, the wrong colours of a chart's lower rows).
TEST(MediaAppFormat, ABufferDecodesInTheFormatTheDriverSetUp) {
  constexpr uint32_t kW = 4, kH = 4;
  // Y 128 everywhere; the top two rows red (Cr high), the bottom two blue (Cb high).
  const auto picture = [&](uint32_t chromaRows) {
    std::vector<uint8_t> b(kW * kH, 128);
    for (uint32_t y = 0; y < kH / chromaRows; y++)
      for (uint32_t x = 0; x < kW / 2; x++) {
        const bool top = y * chromaRows < kH / 2;
        b.push_back(top ? 96 : 224), b.push_back(top ? 224 : 96);  // Cb, Cr
      }
    return b;
  };
  const struct {
    uint32_t fourcc;
    uint32_t chromaRows, dataMode;
    int firmware;
  } kCases[] = {
      {ISP_FOURCC('N', 'V', '1', '6'), 1, LUMIC_MI_DATAMODE_YUV422, 0},
      {ISP_FOURCC('N', 'V', '1', '2'), 2, LUMIC_MI_DATAMODE_YUV420, 6},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.chromaRows);
    const media_app::PictureFormat *f = media_app::pictureFormatOf(c.fourcc);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->dataMode, c.dataMode);
    EXPECT_EQ(media_app::firmwareFormatOf(c.fourcc), c.firmware) << "the driver's table";
    PicBufInfo_t pi;
    media_app::describePicture(*f, kW, kH, 0x20000000, pi);
    const std::vector<uint8_t> bytes = picture(c.chromaRows);
    frame_png::Rgb8 rgb;
    ASSERT_EQ(frame_png::decode(pi, bytes.data(), bytes.size(), rgb), 0);
    for (uint32_t y = 0; y < kH; y++) {
      const uint8_t *px = &rgb.pixels[3 * (y * kW)];
      if (y < kH / 2) EXPECT_GT(px[0], px[2] + 60) << "row " << y << " red";
      else EXPECT_GT(px[2], px[0] + 60) << "row " << y << " blue";
    }
  }
  EXPECT_EQ(media_app::pictureFormatOf(ISP_FOURCC('Y', 'U', 'Y', 'V')), nullptr) << "not decoded: refused at the open";
  EXPECT_EQ(media_app::firmwareFormatOf(ISP_FOURCC('X', 'X', 'X', 'X')), -1);
}

// The compatibility mode's display notice as the firmware packs it: instance, pipe, work mode,
// port, chain, buffer address, index byte, the cookie right after it.
TEST(MediaAppNotice, TheShortFormItsFieldsAndAShorterOneRefused) {
  std::vector<uint8_t> rec(29, 0xee);
  const uint32_t instance = 16, addr = 0x1e000000, cookie = 0x0f900123;
  memcpy(&rec[0], &instance, 4);
  memcpy(&rec[20], &addr, 4);
  rec[24] = 3;
  memcpy(&rec[25], &cookie, 4);
  media_app::Buffer b;
  uint32_t got = 0;
  ASSERT_TRUE(media_app::parseShortNotice(rec.data(), 29, got, b));
  EXPECT_EQ(got, instance);
  EXPECT_EQ(b.address, addr);
  EXPECT_EQ(b.cookie, cookie);
  EXPECT_TRUE(b.shortForm) << "given back in the short record";
  EXPECT_FALSE(media_app::parseShortNotice(rec.data(), 28, got, b));
  EXPECT_FALSE(media_app::parseShortNotice(nullptr, 29, got, b));
}

// Without the driver's media device (a host, or a guest without the modules) the V4L2 backend
// fails at its first step, streams nothing and leaves nothing for the next run.
TEST(MediaAppBackend, V4l2WithoutTheDriversMediaDeviceFailsCleanly) {
  media_app::Options o;
  o.backend = "v4l2";
  for (int run = 0; run < 2; run++) {
    media_app::Summary s;
    std::string error;
    EXPECT_NE(media_app::run(o, s, error), 0);
    EXPECT_NE(error.find("media device"), std::string::npos) << error;
    EXPECT_EQ(s.streamed, 0u);
    EXPECT_EQ(s.given, 0u);
  }
}

// The database's path goes into the driver's configuration text: one that would split its words
// or lines is refused before anything is opened.
TEST(MediaAppBackend, V4l2RefusesATuningPathThatWouldSplitTheDriversText) {
  for (const char *path : {"/etc/kvo/a b.json", "/etc/kvo/a.json\n1 calib=/x", "/etc/kvo/a\tb.json"}) {
    media_app::Options o;
    o.backend = "v4l2";
    o.tuning = path;
    media_app::Summary s;
    std::string error;
    EXPECT_EQ(media_app::run(o, s, error), -EINVAL) << path;
    EXPECT_NE(error.find("space or control character"), std::string::npos) << error;
    EXPECT_EQ(s.streamed, 0u);
  }
}

}  // namespace

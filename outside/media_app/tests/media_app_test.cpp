// The application's options and the firmware's full-buffer notice, without a core.
#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "host_records.h"
#include "media_app.h"

namespace {

TEST(MediaAppOptions, Table) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  } const kCases[] = {
      {{}, true},
      {{"--sensor=ox05b1s", "--frames=5", "--isp=5", "--vdev=15", "--size=64x32"}, true},
      {{"--sensor=emulator", "--scene=chart", "--backend=v4l2"}, true},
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

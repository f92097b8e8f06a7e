// Frames decoded as their picture description says, written as PNG and read back with libpng.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "frame_png.h"

namespace {

// Plane 0's address 0x1000 stands for the first byte of the test's buffer, and chromaAt counts
// from there: 8 gives 0x1008, which is buf[8]. A chromaAt of 0 means no second plane, so chroma
// cannot be placed at the very start.
PicBufInfo_t describe(uint32_t type, uint32_t layout, uint32_t w, uint32_t h, uint32_t line, uint32_t chromaAt,
                      uint32_t chromaRows) {
  PicBufInfo_t pi = {};
  pi.type = type, pi.layout = layout;
  pi.plane[0] = {0, 0x1000, w, static_cast<int32_t>(line), h, 0, 0, {}};
  if (chromaAt) pi.plane[1] = {0, 0x1000 + chromaAt, w, static_cast<int32_t>(line), chromaRows, 0, 0, {}};
  return pi;
}

// mkstemp creates the file as well as its name, which keeps the name unique. The descriptor is
// closed because the PNG calls work by path, and the caller has to unlink the file.
std::string tempPng() {
  char name[] = "/tmp/frame_png_testXXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  return name;
}

TEST(FramePng, AnNv12FrameReadsBackPixelForPixel) {
  // 4 x 2: grey levels on the left pair, a red-shifted pair on the right.
  const uint8_t buf[12] = {10, 20, 128, 128, 30, 40, 128, 128,  // Y, two lines of 4
                           128, 128, 128, 255};                 // Cb Cr pairs
  // Two lines of 4 luma bytes put the chroma at offset 8, where one row serves both lines.
  const PicBufInfo_t pi = describe(LUMIC_MI_DATAMODE_YUV420, 0x20, 4, 2, 4, 8, 1);
  frame_png::Rgb8 rgb;
  ASSERT_EQ(frame_png::decode(pi, buf, sizeof buf, rgb), 0);
  const std::string path = tempPng();
  ASSERT_EQ(frame_png::writePng(rgb, path.c_str()), 0);
  frame_png::Rgb8 back;
  ASSERT_EQ(frame_png::readPng(path.c_str(), back), 0);
  // Removed before the pixel checks, so a mismatch there leaves no file behind.
  unlink(path.c_str());
  ASSERT_EQ(back.width, 4u);
  ASSERT_EQ(back.height, 2u);
  // Neutral chroma (128, 128) leaves R = G = B = Y. The right pair has Y 128 and Cr 127 above
  // neutral: red is 128 + 1.402 * 127, about 306 and clamped to 255, green is 128 - 0.714 * 127,
  // about 37, and blue stays 128.
  const uint8_t kWant[2][4][3] = {{{10, 10, 10}, {20, 20, 20}, {255, 37, 128}, {255, 37, 128}},
                                  {{30, 30, 30}, {40, 40, 40}, {255, 37, 128}, {255, 37, 128}}};
  for (uint32_t y = 0; y < 2; y++)
    for (uint32_t x = 0; x < 4; x++)
      for (uint32_t c = 0; c < 3; c++) EXPECT_EQ(back.pixels[3 * (4 * y + x) + c], kWant[y][x][c]) << x << "," << y;
}

TEST(FramePng, RawQuadsShowTheirColourInTheBayerOrder) {
  struct Case {
    uint32_t layout;
    uint8_t quad[4];  // line 0 pair, line 1 pair
  } const kCases[] = {{0x11, {200, 100, 100, 50}}, {0x12, {100, 200, 50, 100}}, {0x13, {100, 50, 200, 100}},
                      {0x14, {50, 100, 100, 200}}};
  for (const Case &c : kCases) {
    const uint8_t buf[4] = {c.quad[0], c.quad[1], c.quad[2], c.quad[3]};
    const PicBufInfo_t pi = describe(LUMIC_MI_DATAMODE_RAW8, c.layout, 2, 2, 2, 0, 0);
    frame_png::Rgb8 rgb;
    ASSERT_EQ(frame_png::decode(pi, buf, sizeof buf, rgb), 0);
    // All four pixels of the quad get the one colour, so no pixel shows its own sample alone.
    for (uint32_t k = 0; k < 4; k++) {
      EXPECT_EQ(rgb.pixels[3 * k], 200) << c.layout;
      EXPECT_EQ(rgb.pixels[3 * k + 1], 100) << c.layout;
      EXPECT_EQ(rgb.pixels[3 * k + 2], 50) << c.layout;
    }
  }
  // 10-bit packed: 1023 and 0 in the first two samples.
  const uint8_t packed[5] = {0xFF, 0x03, 0, 0, 0};
  // Four 10-bit samples pack into 5 bytes, hence a line of 5 for a width of 2. The first sample
  // takes 0xFF as its low eight bits and the low two bits of 0x03 as its high ones: 0x3FF, or
  // 1023.
  const PicBufInfo_t pi = describe(LUMIC_MI_DATAMODE_RAW10, 0x11, 2, 1, 5, 0, 0);
  frame_png::Rgb8 rgb;
  ASSERT_EQ(frame_png::decode(pi, packed, sizeof packed, rgb), 0);
  // Full scale in 10 bits has to come out as full scale in 8: 1023 becomes 255.
  EXPECT_EQ(rgb.pixels[0], 255);
}

TEST(FramePng, ADescriptionTheBufferDoesNotHoldIsRefused) {
  const uint8_t buf[16] = {};
  frame_png::Rgb8 rgb;
  // Lines past the buffer, a chroma plane past it, a plane before plane 0, no size, an unknown type.
  EXPECT_EQ(frame_png::decode(describe(LUMIC_MI_DATAMODE_YUV400, 0x10, 4, 8, 4, 0, 0), buf, sizeof buf, rgb), -EINVAL);
  // Luma fills 8 bytes and fits; the chroma offset of 16 is the first byte past the buffer.
  EXPECT_EQ(frame_png::decode(describe(LUMIC_MI_DATAMODE_YUV420, 0x20, 4, 2, 4, 16, 1), buf, sizeof buf, rgb), -EINVAL);
  PicBufInfo_t before = describe(LUMIC_MI_DATAMODE_YUV422, 0x30, 4, 1, 4, 4, 1);
  // Plane 2 starts as a copy of plane 1, which fits, so its address alone is at fault. 0x10 lies
  // below plane 0's 0x1000 and would give a negative offset into the buffer.
  before.plane[2] = before.plane[1];
  before.plane[2].baseAddr = 0x10;
  EXPECT_EQ(frame_png::decode(before, buf, sizeof buf, rgb), -EINVAL);
  EXPECT_EQ(frame_png::decode(describe(LUMIC_MI_DATAMODE_YUV422, 0x20, 0, 0, 4, 0, 0), buf, sizeof buf, rgb), -EINVAL);
  // Two lines of 4 bytes fit in the 16, which leaves the type as the only ground for refusal.
  EXPECT_EQ(frame_png::decode(describe(LUMIC_MI_DATAMODE_RGB565, 0x10, 2, 2, 4, 0, 0), buf, sizeof buf, rgb), -EINVAL);
}

// A grid over the picture: each patch's mean over its middle, clear of the neighbours' edges.
TEST(FramePng, APatchsMeanIsItsMiddlesAndAPatchOffTheGridIsRefused) {
  frame_png::Rgb8 p;
  p.width = 12, p.height = 8;
  p.pixels.assign(12 * 8 * 3, 0);
  // 3 x 2 patches of 4 x 4, each filled with its own colour, a stray pixel on each border.
  for (uint32_t y = 0; y < 8; y++)
    for (uint32_t x = 0; x < 12; x++) {
      const uint32_t c = x / 4, r = y / 4;
      // The first row and column of each patch are 255, so a single border pixel taken into the
      // mean would shift it off the exact values expected below.
      const bool border = x % 4 == 0 || y % 4 == 0;
      uint8_t *px = &p.pixels[3 * (y * 12 + x)];
      px[0] = border ? 255 : static_cast<uint8_t>(10 * c + 1);
      px[1] = border ? 255 : static_cast<uint8_t>(20 * r + 2);
      px[2] = border ? 255 : 3;
    }
  for (uint32_t r = 0; r < 2; r++)
    for (uint32_t c = 0; c < 3; c++) {
      double m[3] = {};
      ASSERT_TRUE(frame_png::patchMean(p, 3, 2, c, r, m)) << c << "," << r;
      EXPECT_DOUBLE_EQ(m[0], 10.0 * c + 1) << c << "," << r;
      EXPECT_DOUBLE_EQ(m[1], 20.0 * r + 2) << c << "," << r;
      EXPECT_DOUBLE_EQ(m[2], 3.0) << c << "," << r;
    }
  double m[3];
  // Columns and rows count from 0, so column 3 of 3 and row 2 of 2 are the first ones outside.
  EXPECT_FALSE(frame_png::patchMean(p, 3, 2, 3, 0, m));
  EXPECT_FALSE(frame_png::patchMean(p, 3, 2, 0, 2, m));
  EXPECT_FALSE(frame_png::patchMean(p, 0, 2, 0, 0, m));
  // 48 columns over 12 pixels leave a quarter of a pixel for each patch.
  EXPECT_FALSE(frame_png::patchMean(p, 48, 2, 0, 0, m)) << "patches narrower than a pixel's middle";
}

TEST(FramePng, APlotDrawsEachSeriesInItsColour) {
  const frame_png::Rgb8 p = frame_png::plot({{"luma", {0, 10, 20, 30}}, {"gain", {4, 3, 2, 1}}}, 200, 100);
  ASSERT_EQ(p.pixels.size(), 200u * 100 * 3);
  size_t seen[2] = {};
  // Steps of three bytes compare whole pixels, never the end of one with the start of the next.
  for (size_t i = 0; i < p.pixels.size(); i += 3)
    for (size_t s = 0; s < 2; s++)
      seen[s] += std::equal(p.pixels.begin() + i, p.pixels.begin() + i + 3, frame_png::kPlotColours[s]);
  // A low floor out of 20,000 pixels: it asks for more than a few dots per series without fixing
  // where the lines run.
  EXPECT_GT(seen[0], 100u);
  EXPECT_GT(seen[1], 100u);
}

}  // namespace

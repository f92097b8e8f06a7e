// A received frame as a picture: the buffer decoded as its picture description
// (PicBufInfo_t) says, to 8-bit RGB, and written as a PNG; and per-frame values as a plot.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "lumic_mi_api.h"

namespace frame_png {

struct Rgb8 {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;  // R, G, B per pixel, row after row
};

// The buffer holds the planes at their base addresses' distance from plane 0's. YUV 4:2:0,
// 4:2:2, 4:4:4 (semi-planar, planar, interleaved) and 4:0:0 of 8-bit samples or 10/12-bit
// ones in 16-bit words; raw 8..24 bits in the Bayer order of the layout (0x10 + 1..4: RGGB,
// GRBG, GBRG, BGGR), each 2 x 2 quad shown as its colour. 0, or -EINVAL for a description the
// buffer does not hold (every read is checked against len) or a type it cannot show.
int decode(const PicBufInfo_t &info, const uint8_t *buf, size_t len, Rgb8 &out);

// The mean R, G, B (0..255) of patch (col, row) of a cols x rows grid laid over the picture,
// over the patch's middle half each way (clear of its edges); false for a patch not in the grid.
bool patchMean(const Rgb8 &picture, uint32_t cols, uint32_t rows, uint32_t col, uint32_t row, double mean[3]);

// 0, or -EIO when the file cannot be written.
int writePng(const Rgb8 &picture, const char *path);
int readPng(const char *path, Rgb8 &out);

// One line per series over the frames, each scaled to its own range, on a white ground with
// a grid; the colours go in the order of kPlotColours.
struct Series {
  std::string name;
  std::vector<double> values;
};
extern const uint8_t kPlotColours[6][3];
Rgb8 plot(const std::vector<Series> &series, uint32_t width, uint32_t height);

}  // namespace frame_png

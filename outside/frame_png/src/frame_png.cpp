// Frame decoding and the PNG files.
#include <errno.h>
#include <png.h>
#include <stdio.h>

#include <algorithm>
#include <memory>

#include "frame_png.h"
#include "soc_isp_samples.h"

namespace frame_png {
namespace {

// Reads one line's samples as the output paths pack them (soc_isp_samples.h).
struct Line {
  const uint8_t *at;
  size_t len;
  uint32_t bits, align;
  // Reads sample i into v, or returns false if any of its bits lies past the line. The general
  // path collects bits from the lowest up. With 10-bit samples packed tightly, sample 1 starts at
  // bit 10: its low six bits are the top of byte 1 and its high four the bottom of byte 2, so the
  // line needs at least three bytes.
  bool get(uint32_t i, uint32_t &v) const {
    // 8-bit samples side by side are bytes: every frame is read this way, keep it cheap.
    if (bits == 8 && align == 0) {
      if (i >= len) return false;
      v = at[i];
      return true;
    }
    const SocIspSampleAt at8 = soc_isp_sample_at(i, bits, align);
    uint64_t bit = at8.bit;
    const uint32_t width = at8.width;
    // Tests the byte of the sample's last bit, which covers the earlier bytes too.
    if ((bit + width - 1) / 8 >= len) return false;
    v = 0;
    for (uint32_t k = 0; k < width; k++, bit++) v |= ((at[bit / 8] >> (bit % 8)) & 1u) << k;
    // A container wider than the sample may carry other bits above it; a 10-bit sample keeps only
    // the bits in 0x3ff. The test for 32 avoids a shift by the full width of the type.
    if (width > bits) v &= (bits >= 32 ? ~0u : (1u << bits) - 1);
    return true;
  }
};

// Used for raw only; decodeYuv() derives its alignment from the bit depth.
uint32_t alignCode(uint32_t mode) { return mode == 0 ? 0 : (mode == 1 || mode == 3) ? 1 : 2; }

// Plane p of the buffer as lines; false when its lines reach past the buffer.
bool planeLine(const PicBufInfo_t &info, const uint8_t *buf, size_t len, unsigned p, uint32_t y, uint32_t bits,
               uint32_t align, Line &out) {
  const PicBufPlaneInfo_t &pl = info.plane[p];
  // A plane below plane 0 is refused, since the unsigned difference taken next would wrap to a
  // huge offset.
  if (pl.lineLength <= 0 || pl.baseAddr < info.plane[0].baseAddr) return false;
  const uint64_t start = uint64_t{pl.baseAddr - info.plane[0].baseAddr} + uint64_t{y} * uint32_t(pl.lineLength);
  if (start >= len) return false;
  out = {buf + start, std::min<size_t>(uint32_t(pl.lineLength), len - start), bits, align};
  return true;
}

// Adding 0.5 before the cut to an integer rounds to nearest: 127.5 becomes 128, and anything
// negative ends at 0.
uint8_t clamp8(double v) { return static_cast<uint8_t>(std::clamp(v + 0.5, 0.0, 255.0)); }

int decodeRaw(const PicBufInfo_t &info, const uint8_t *buf, size_t len, Rgb8 &out) {
  uint32_t bits = 0;
  switch (info.type) {
    case LUMIC_MI_DATAMODE_RAW8: bits = 8; break;
    case LUMIC_MI_DATAMODE_RAW10: bits = 10; break;
    case LUMIC_MI_DATAMODE_RAW12: bits = 12; break;
    case LUMIC_MI_DATAMODE_RAW14: bits = 14; break;
    case LUMIC_MI_DATAMODE_RAW16: bits = 16; break;
    case LUMIC_MI_DATAMODE_RAW20: bits = 20; break;
    case LUMIC_MI_DATAMODE_RAW24: bits = 24; break;
    default: return -EINVAL;
  }
  // Maps the place in the quad (top left, top right, bottom left, bottom right) to the index in c.
  // Layout 0x12 picks row 1: Gr and R above, B and Gb below.
  static const uint8_t kBayer[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {2, 3, 0, 1}, {3, 2, 1, 0}};
  // A layout outside 0x11..0x14 is read as RGGB.
  const uint32_t pattern = info.layout > 0x10 && info.layout <= 0x14 ? info.layout - 0x11 : 0;
  const uint32_t align = alignCode(info.plane[0].alignMode);
  for (uint32_t y = 0; y < out.height; y += 2)
    for (uint32_t x = 0; x < out.width; x += 2) {
      uint32_t c[4] = {};  // R, Gr, Gb, B
      for (uint32_t k = 0; k < 4; k++) {
        // At an odd width or height the last quad is incomplete, so the edge sample is read again.
        // With width 5, the quad at x = 4 takes column 4 for both of its columns.
        const uint32_t yy = std::min(y + k / 2, out.height - 1), xx = std::min(x + k % 2, out.width - 1);
        Line l = {};
        uint32_t v;
        if (!planeLine(info, buf, len, 0, yy, bits, align, l) || !l.get(xx, v)) return -EINVAL;
        c[kBayer[pattern][k]] = v;
      }
      // Scales full scale to 255, so 1023 in 10 bits gives 255. The two greens are averaged.
      const double s = 255.0 / ((1u << bits) - 1);
      const uint8_t rgb[3] = {clamp8(c[0] * s), clamp8((c[1] + c[2]) * s / 2), clamp8(c[3] * s)};
      for (uint32_t k = 0; k < 4; k++) {
        const uint32_t yy = y + k / 2, xx = x + k % 2;
        // All pixels of the quad get the same colour; those past an odd edge are left out.
        if (yy < out.height && xx < out.width) std::copy(rgb, rgb + 3, &out.pixels[3 * (size_t{yy} * out.width + xx)]);
      }
    }
  return 0;
}

int decodeYuv(const PicBufInfo_t &info, const uint8_t *buf, size_t len, Rgb8 &out) {
  const uint32_t t = info.type;
  // Plane 0's depth is applied to the chroma planes as well.
  const uint32_t bitWidth = info.plane[0].bitWidth, bits = bitWidth == 1 ? 10 : bitWidth == 2 ? 12 : 8;
  const uint32_t align = bits > 8 ? 2 : 0;
  const bool grey = t == LUMIC_MI_DATAMODE_YUV400, full = t == LUMIC_MI_DATAMODE_YUV444;
  // A type that is neither 4:0:0, 4:4:4 nor 4:2:0 is handled as 4:2:2: chroma at half width and
  // full height.
  const bool halfRows = t == LUMIC_MI_DATAMODE_YUV420;
  const uint32_t layout = info.layout;
  if (!grey && layout != 0x10 && layout != 0x20 && layout != 0x30) return -EINVAL;
  // The interleaved layout keeps chroma in every line, which does not fit chroma at half height.
  if (layout == 0x10 && halfRows) return -EINVAL;
  const double mid = 1u << (bits - 1), s = 255.0 / ((1u << bits) - 1);
  for (uint32_t y = 0; y < out.height; y++) {
    Line l0 = {}, l1 = {}, l2 = {};
    if (!planeLine(info, buf, len, 0, y, bits, align, l0)) return -EINVAL;
    const uint32_t cy = halfRows ? y / 2 : y;
    if (!grey && layout != 0x10 && !planeLine(info, buf, len, 1, cy, bits, align, l1)) return -EINVAL;
    if (!grey && layout == 0x30 && !planeLine(info, buf, len, 2, cy, bits, align, l2)) return -EINVAL;
    for (uint32_t x = 0; x < out.width; x++) {
      // Chroma starts at its midpoint, so a grey picture, which never reads any, comes out with R
      // = G = B.
      uint32_t Y = 0, U = static_cast<uint32_t>(mid), V = U;
      bool ok = true;
      const uint32_t cx = full ? x : x / 2;
      if (grey) {
        ok = l0.get(x, Y);
      } else if (layout == 0x10) {
        // In 4:2:2 two pixels share the four samples Y U Y V. Pixel 5 has cx = 2 and reads Y at
        // 10, U at 9 and V at 11.
        ok = full ? l0.get(3 * x, Y) && l0.get(3 * x + 1, U) && l0.get(3 * x + 2, V)
                  : l0.get(2 * x, Y) && l0.get(4 * cx + 1, U) && l0.get(4 * cx + 3, V);
      } else if (layout == 0x20) {
        ok = l0.get(x, Y) && l1.get(2 * cx, U) && l1.get(2 * cx + 1, V);
      } else {
        ok = l0.get(x, Y) && l1.get(cx, U) && l2.get(cx, V);
      }
      if (!ok) return -EINVAL;
      // mid is a double, so chroma below the midpoint gives a negative difference instead of
      // wrapping. Luma is used at full range, without an offset. In 8 bits, Y 100, U 128, V 178
      // gives 170, 64, 100.
      const double yy = Y * s, u = (U - mid) * s, v = (V - mid) * s;
      uint8_t *p = &out.pixels[3 * (size_t{y} * out.width + x)];
      p[0] = clamp8(yy + 1.402 * v), p[1] = clamp8(yy - 0.344 * u - 0.714 * v), p[2] = clamp8(yy + 1.772 * u);
    }
  }
  return 0;
}

}  // namespace

int decode(const PicBufInfo_t &info, const uint8_t *buf, size_t len, Rgb8 &out) {
  const uint32_t w = info.plane[0].width, h = info.plane[0].height;
  if (!buf || w == 0 || h == 0 || w > 16384 || h > 16384) return -EINVAL;
  // Every pixel takes at least a bit of the buffer: no picture larger than it can hold.
  if (uint64_t{w} * h > 8 * uint64_t{len}) return -EINVAL;
  out.width = w, out.height = h;
  out.pixels.assign(size_t{w} * h * 3, 0);
  const uint32_t t = info.type;
  // A range test, so it depends on the order of the enumerators. When decoding fails midway, out
  // keeps its size and the pixels done so far.
  if (t >= LUMIC_MI_DATAMODE_YUV444 && t <= LUMIC_MI_DATAMODE_YUV400) return decodeYuv(info, buf, len, out);
  return decodeRaw(info, buf, len, out);
}

bool patchMean(const Rgb8 &p, uint32_t cols, uint32_t rows, uint32_t col, uint32_t row, double mean[3]) {
  if (cols == 0 || rows == 0 || col >= cols || row >= rows || p.pixels.size() != size_t{p.width} * p.height * 3)
    return false;
  // Works in quarters of a patch. For width 800 and four columns, column 1 spans 200..400 and x
  // runs from 250 up to, but not including, 350.
  const uint64_t x0 = (4 * uint64_t{col} + 1) * p.width / (4 * cols), x1 = (4 * uint64_t{col} + 3) * p.width / (4 * cols);
  const uint64_t y0 = (4 * uint64_t{row} + 1) * p.height / (4 * rows), y1 = (4 * uint64_t{row} + 3) * p.height / (4 * rows);
  // Happens when the picture is too small for the grid: width 4 with four columns makes both ends
  // of column 0 equal 0. It also keeps n from being zero.
  if (x1 <= x0 || y1 <= y0) return false;
  double sum[3] = {0, 0, 0};
  for (uint64_t y = y0; y < y1; y++)
    for (uint64_t x = x0; x < x1; x++)
      for (int c = 0; c < 3; c++) sum[c] += p.pixels[3 * (y * p.width + x) + c];
  const double n = static_cast<double>((x1 - x0) * (y1 - y0));
  for (int c = 0; c < 3; c++) mean[c] = sum[c] / n;
  return true;
}

int writePng(const Rgb8 &p, const char *path) {
  // libpng is given only a pointer and the dimensions, so the pixel count has to agree with them
  // first.
  if (p.width == 0 || p.height == 0 || p.pixels.size() != size_t{p.width} * p.height * 3) return -EINVAL;
  std::unique_ptr<FILE, int (*)(FILE *)> f(fopen(path, "wb"), fclose);
  if (!f) return -EIO;
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  img.width = p.width, img.height = p.height, img.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_stdio(&img, f.get(), 0, p.pixels.data(), 0, nullptr)) return -EIO;
  // Flushed here because the deleter drops the result of fclose(), and a late write error would go
  // unnoticed.
  return fflush(f.get()) == 0 ? 0 : -EIO;
}

int readPng(const char *path, Rgb8 &out) {
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path)) return -EIO;
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it. libpng then converts to 8-bit RGB whatever the file holds.
  img.format = PNG_FORMAT_RGB;
  out.width = img.width, out.height = img.height;
  // The zeros also serve as the black ground onto which transparent pixels are blended.
  out.pixels.assign(PNG_IMAGE_SIZE(img), 0);
  if (!png_image_finish_read(&img, nullptr, out.pixels.data(), 0, nullptr)) return -EIO;
  return 0;
}

}  // namespace frame_png

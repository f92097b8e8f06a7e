// The ISP model's output paths: at frame end each path enabled in 0x1300 writes the frame
// into the planes its shadow registers hold, then raises its frame-done bit in 0x16D0. A
// plane outside SoC memory, or over the guard address, is not written and raises the path's
// bit in 0x16D4 instead.
#include <errno.h>

#include <string.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "isp_tile.h"
#include "isp_picture.h"
#include "soc_isp_samples.h"
#include "soc_isp.h"
#include "soc_memory.h"

namespace {

struct OutPath {
  uint32_t enableBit;  // in 0x1300
  uint32_t doneBit;    // in 0x16D0 (and 0x16D4 for its DMA errors)
  uint32_t shadow;     // plane 0 base; size at +4, then planes 1 and 2 at +8 and +16
  unsigned planes;
  uint32_t line, height;  // line-length and height registers
  uint32_t timeout;       // time-out register (bit 31 on)
  uint32_t timeoutFault;  // its bit in the level-1 safety group
  // What rendering reads: the width register, the format register and its fields.
  bool raw;
  uint32_t width, format;
  uint32_t yuvFormat, layout, yuv10, yuv12, rawFormat, rawAlign;
};
// clang-format off
constexpr OutPath kOut[] = {
    {0x1, 0x1, 0x1370, 3, 0x1330, 0x1338, 0x1320, SOC_ISP_LEVEL1_TIMEOUT(0),     // main path
     false, 0x1334, 0x1314, 0xC, 0x30, 0x2, 0x40000, 0, 0},
    {0x2, 0x2, 0x13B4, 1, 0x13A0, 0x13A8, 0x1610, SOC_ISP_LEVEL1_TIMEOUT(3),     // main raw
     true, 0x13A4, 0x1314, 0, 0, 0, 0, 0x1C0, 0xC00},
    {0x8, 0x8, 0x148C, 3, 0x144C, 0x1454, 0x143C, SOC_ISP_LEVEL1_TIMEOUT(1),     // self path 1
     false, 0x1450, 0x1430, 0x6, 0x18, 0x1, 0x800, 0, 0},
    {0x10, 0x10, 0x1544, 3, 0x1504, 0x150C, 0x14F4, SOC_ISP_LEVEL1_TIMEOUT(2),   // self path 2
     false, 0x1508, 0x14E8, 0x6, 0x18, 0x1, 0x40000000, 0, 0},
    {0x20, 0x10, 0x1584, 1, 0x1574, 0x157C, 0x5714, SOC_ISP_LEVEL1_TIMEOUT(4),   // self path 2 raw
     true, 0x1578, 0x14E8, 0, 0, 0, 0, 0xE0, 0x600},
};
// clang-format on
constexpr uint32_t kMiCtrl = 0x1300, kMiStatus = 0x16D0, kMiError = 0x16D4;
constexpr uint32_t kGlobalTimeout = 0x5B20, kTimeoutOn = 1u << 31;

struct Stall {
  uint32_t paths = 0;  // enable bits of the stalled paths
  unsigned frames = 0;
};
constexpr size_t kPaths = sizeof kOut / sizeof kOut[0];

// Cells of one ISP: the width and lines of each cell's path at its last frame, from which a
// later cell finds its origin as a tile does from its neighbours' registers.
struct CellShape {
  std::atomic<uint32_t> width{0}, lines{0};
};

struct Knobs {
  std::atomic<bool> tagOnly[SOC_ISP_COUNT] = {};
  std::atomic<int> mode[SOC_ISP_COUNT] = {};  // SocIspOutputMode
  std::atomic<uint32_t> guard[SOC_ISP_COUNT] = {};
  std::mutex stallLock;  // taken under the model's lock, never the other way round
  Stall stall[SOC_ISP_COUNT];
  CellShape cell[SOC_ISP_COUNT][SOC_ISP_TILE_MAX][kPaths];
  std::atomic<uint32_t> cellPicture[SOC_ISP_COUNT] = {};  // the frame of the picture's first cell
};
Knobs &knobs() {
  static Knobs k;
  return k;
}

// Fills the bytes of one plane, line length `line` (0: one line).
struct Filler {
  virtual void fill(unsigned plane, uint8_t *bytes, size_t len, uint32_t line) const = 0;
};

struct PatternFill : Filler {
  uint32_t frame;
  explicit PatternFill(uint32_t f) : frame(f) {}
  void fill(unsigned plane, uint8_t *bytes, size_t len, uint32_t line) const override {
    const uint32_t step = line != 0 ? line : static_cast<uint32_t>(len);
    for (size_t i = 0; i + 4 <= len; i += 4) {
      const uint32_t off = static_cast<uint32_t>(i);
      const uint32_t w = soc_isp_mi_pattern(frame, plane, off % step, off / step);
      memcpy(bytes + i, &w, 4);
    }
  }
};

// Writes one plane; false when its DMA failed.
bool writePlane(SocIspStep *s, unsigned plane, uint32_t base, uint32_t size, uint32_t line, uint32_t height,
                const Filler &f) {
  const unsigned isp = soc_isp_step_isp(s);
  uint64_t bytes = size;
  if (line != 0 && uint64_t{line} * height < bytes) bytes = uint64_t{line} * height;
  bytes &= ~uint64_t{3};
  if (bytes == 0) return true;
  if (knobs().tagOnly[isp].load()) bytes = 4;
  const uint32_t guard = knobs().guard[isp].load();
  if (guard != 0 && guard >= base && guard - base < bytes) {
    soc_isp_step_error(s);
    return false;
  }
  std::vector<uint8_t> data(static_cast<size_t>(bytes));
  f.fill(plane, data.data(), data.size(), line);
  return soc_isp_step_dma_write(s, base, data.data(), static_cast<uint32_t>(bytes)) == 0;
}

// A tile writes its own width of every line, the pattern's coordinates those of the whole
// picture, starting at its origin in the plane.
bool writeTilePlane(SocIspStep *s, unsigned plane, uint32_t base, uint32_t size, uint32_t line, uint32_t width,
                    uint32_t height, uint32_t frame, uint32_t origin) {
  if (line == 0 || width == 0) return true;
  const uint32_t bytes = (width < line ? width : line) & ~3u;
  for (uint32_t y = 0; y < height && uint64_t{y} * line + bytes <= size; y++) {
    std::vector<uint32_t> words(bytes / 4);
    for (uint32_t i = 0; i < words.size(); i++) {
      const uint64_t g = uint64_t{origin} + uint64_t{y} * line + 4 * i;
      words[i] = soc_isp_mi_pattern(frame, plane, static_cast<uint32_t>(g % line), static_cast<uint32_t>(g / line));
    }
    if (soc_isp_step_dma_write(s, base + y * line, words.data(), bytes) != 0) return false;
  }
  return true;
}

// Where a tile's part starts in the picture, in bytes of the plane: the widths of the tiles to
// its left in its row, and the lines of the rows above it. Read from the width and height
// registers, which a frame does not change (the base registers of a tile that has not begun
// its frame yet may already hold the next buffer).
uint32_t tileOrigin(SocIspStep *s, const SocIspTilePlace &place, const OutPath &p, uint32_t line) {
  uint32_t x = 0, y = 0;
  unsigned isp;
  for (unsigned c = 0; c < place.column; c++)
    if (soc_isp_tile_at(c, place.row, &isp)) x += soc_isp_step_read_of(s, isp, p.line + 4);
  for (unsigned r = 0; r < place.row; r++)
    if (soc_isp_tile_at(0, r, &isp)) y += soc_isp_step_read_of(s, isp, p.height);
  return x + y * line;
}

// A cell's origin in the picture: the widths of the cells to its left in its row and the lines
// of the rows above, as those cells last wrote them (they run before it in a picture).
uint32_t cellOrigin(unsigned isp, const SocIspTilePlace &place, size_t path, uint32_t line) {
  uint32_t x = 0, y = 0;
  for (unsigned c = 0; c < place.column; c++) x += knobs().cell[isp][c + place.columns * place.row][path].width.load();
  for (unsigned r = 0; r < place.row; r++) y += knobs().cell[isp][place.columns * r][path].lines.load();
  return x + y * line;
}

uint32_t fieldOf(uint32_t reg, uint32_t mask) { return mask ? (reg & mask) / (mask & -mask) : 0; }

// One line's samples (soc_isp_samples.h); a line never writes past its line length nor the plane.
struct Line {
  uint8_t *at;
  size_t len;
  uint32_t bits, align;
  void put(uint32_t i, uint32_t v) const {
    const SocIspSampleAt at8 = soc_isp_sample_at(i, bits, align);
    uint64_t bit = at8.bit;
    const uint32_t width = at8.width;
    if ((bit + width - 1) / 8 >= len) return;
    if (bit % 8 == 0 && width % 8 == 0) {
      for (uint32_t k = 0; k < width; k += 8) at[bit / 8 + k / 8] = static_cast<uint8_t>(v >> k);
      return;
    }
    for (uint32_t k = 0; k < width; k++, bit++)
      if ((v >> k) & 1u) at[bit / 8] = static_cast<uint8_t>(at[bit / 8] | 1u << (bit % 8));
  }
};

// The picture of one path: every output pixel shows the patch its point of the acquisition
// window (scaled to the output size) falls in; outside the sensor frame it is black.
struct RenderFill final : Filler {
  const OutPath &p;
  const SocIspPicture &pic;
  uint32_t w, h, fmt;
  std::vector<int> col, row;  // patch per output column and line, -1 outside
  RenderFill(const OutPath &path, const SocIspPicture &picture, uint32_t width, uint32_t height, uint32_t format)
      : p(path), pic(picture), w(width), h(height), fmt(format), col(width), row(height) {
    const double aw = pic.aw ? pic.aw : w, ah = pic.ah ? pic.ah : h;
    const double pw = pic.width / pic.cols, ph = pic.height / pic.rows;
    for (uint32_t x = 0; x < w; x++) {
      const double sx = pic.ox + (x + 0.5) * aw / w;
      col[x] = sx < 0 || sx >= pic.width ? -1 : std::min(static_cast<int>(sx / pw), static_cast<int>(pic.cols) - 1);
    }
    for (uint32_t y = 0; y < h; y++) {
      const double sy = pic.oy + (y + 0.5) * ah / h;
      row[y] = sy < 0 || sy >= pic.height ? -1 : std::min(static_cast<int>(sy / ph), static_cast<int>(pic.rows) - 1);
    }
  }
  void fill(unsigned plane, uint8_t *bytes, size_t len, uint32_t line) const override {
    if (line == 0) return;
    if (p.raw) return fillRaw(bytes, len, line);
    fillYuv(plane, bytes, len, line);
  }
  void fillRaw(uint8_t *bytes, size_t len, uint32_t line) const {
    static const uint32_t kBits[8] = {8, 10, 12, 14, 16, 20, 24, 8};
    static const uint8_t kBayer[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {2, 3, 0, 1}, {3, 2, 1, 0}};
    const uint32_t bits = kBits[fieldOf(fmt, p.rawFormat) & 7], align = std::min<uint32_t>(fieldOf(fmt, p.rawAlign), 2);
    uint32_t v[SOC_SCENE_MAX_ROWS][SOC_SCENE_MAX_COLS][4];
    for (uint32_t r = 0; r < pic.rows; r++)
      for (uint32_t c = 0; c < pic.cols; c++)
        for (uint32_t k = 0; k < 4; k++) v[r][c][k] = static_cast<uint32_t>(pic.raw[r][c][k]) >> (24 - bits);
    const uint8_t *order = kBayer[pic.bayer & 3];
    for (uint32_t y = 0; y < h && size_t{y} * line < len; y++) {
      const Line l{bytes + size_t{y} * line, std::min<size_t>(line, len - size_t{y} * line), bits, align};
      for (uint32_t x = 0; x < w; x++)
        if (row[y] >= 0 && col[x] >= 0) l.put(x, v[row[y]][col[x]][order[(y & 1) * 2 + (x & 1)]]);
    }
  }
  // Y, Cb, Cr (full range) at the sample width: 8 bits, or 10 or 12 bits in 16-bit words.
  void fillYuv(unsigned plane, uint8_t *bytes, size_t len, uint32_t line) const {
    const uint32_t bits = fieldOf(fmt, p.yuv12) ? 12 : fieldOf(fmt, p.yuv10) ? 10 : 8;
    const uint32_t layout = fieldOf(fmt, p.layout), sub = fieldOf(fmt, p.yuvFormat);  // 0 4:2:0, 1 4:2:2, 2 4:4:4
    const double scale = static_cast<double>(1u << bits) / 16777216.0, mid = 1u << (bits - 1), top = (1u << bits) - 1;
    uint32_t yuv[SOC_SCENE_MAX_ROWS + 1][SOC_SCENE_MAX_COLS][3] = {};
    for (uint32_t r = 0; r < pic.rows; r++)
      for (uint32_t c = 0; c < pic.cols; c++) {
        const double R = pic.rgb[r][c][0] * scale, G = pic.rgb[r][c][1] * scale, B = pic.rgb[r][c][2] * scale;
        const double Y = (77 * R + 150 * G + 29 * B) / 256, U = mid + (-43 * R - 85 * G + 128 * B) / 256,
                     V = mid + (128 * R - 107 * G - 21 * B) / 256;
        yuv[r][c][0] = static_cast<uint32_t>(std::clamp(Y + 0.5, 0.0, top));
        yuv[r][c][1] = static_cast<uint32_t>(std::clamp(U + 0.5, 0.0, top));
        yuv[r][c][2] = static_cast<uint32_t>(std::clamp(V + 0.5, 0.0, top));
      }
    const uint32_t black[3] = {0, static_cast<uint32_t>(mid), static_cast<uint32_t>(mid)};
    const auto at = [&](uint32_t x, uint32_t y) -> const uint32_t * {
      return row[y] < 0 || col[x] < 0 ? black : yuv[row[y]][col[x]];
    };
    const uint32_t align = bits > 8 ? 2 : 0;
    const bool chromaRows = sub == 0, chromaCols = sub != 2;
    for (uint32_t y = 0; size_t{y} * line < len; y++) {
      const Line l{bytes + size_t{y} * line, std::min<size_t>(line, len - size_t{y} * line), bits, align};
      if (layout == 3 || plane == 0) {  // luma, or the whole picture interleaved
        if (y >= h) break;
        if (layout == 1) {
          for (uint32_t x = 0; x < w; x++) {
            const uint32_t *s = at(x, y);
            if (sub == 2) l.put(3 * x, s[0]), l.put(3 * x + 1, s[1]), l.put(3 * x + 2, s[2]);
            else l.put(2 * x, s[0]), l.put(2 * x + 1, at(x & ~1u, y)[1 + (x & 1)]);
          }
        } else {
          for (uint32_t x = 0; x < w; x++) l.put(x, at(x, y)[0]);
        }
        continue;
      }
      if (layout == 1) break;
      const uint32_t sy = chromaRows ? 2 * y : y, cw = chromaCols ? (w + 1) / 2 : w;
      if (sy >= h) break;
      for (uint32_t x = 0; x < cw; x++) {
        const uint32_t *s = at(chromaCols ? 2 * x : x, sy);
        if (layout == 0) l.put(2 * x, s[1]), l.put(2 * x + 1, s[2]);  // semi-planar: Cb Cr pairs
        else l.put(x, s[plane == 1 ? 1 : 2]);
      }
    }
  }
};

}  // namespace

void soc_isp_mi_engine(SocIspStep *s, void *) {
  if (!soc_isp_step_running(s)) return;
  const uint32_t ctrl = soc_isp_step_read(s, kMiCtrl);
  const uint32_t frame = soc_isp_step_frame(s);
  uint32_t done = 0, failed = 0, stalled = 0;
  {
    std::lock_guard g(knobs().stallLock);
    Stall &st = knobs().stall[soc_isp_step_isp(s)];
    if (st.frames > 0) {
      stalled = st.paths;
      if (--st.frames == 0) st.paths = 0;
    }
  }
  const bool timeoutOn = (soc_isp_step_read(s, kGlobalTimeout) & kTimeoutOn) != 0;
  uint32_t timedOut = 0;
  const PatternFill pattern(frame);
  const bool rendering = knobs().mode[soc_isp_step_isp(s)].load() == SOC_ISP_OUTPUT_RENDER;
  std::unique_ptr<SocIspPicture> picture;  // made once per frame, for the first path that renders
  const unsigned isp = soc_isp_step_isp(s);
  SocIspTilePlace place;
  const bool tiled = soc_isp_tile_place(isp, &place);
  const bool cell = !tiled && soc_isp_tile_cell(isp, soc_isp_step_read(s, 0x18), &place);
  // The cells of a picture carry one frame number: the first cell's.
  if (cell && place.column == 0 && place.row == 0) knobs().cellPicture[isp].store(frame);
  const uint32_t tag = cell ? knobs().cellPicture[isp].load() : frame;
  for (size_t pi = 0; pi < kPaths; pi++) {
    const OutPath &p = kOut[pi];
    if (!(ctrl & p.enableBit)) continue;
    if (stalled & p.enableBit) {
      if (timeoutOn && (soc_isp_step_read(s, p.timeout) & kTimeoutOn)) timedOut |= p.timeoutFault;
      continue;
    }
    const uint32_t line = soc_isp_step_read(s, p.line), height = soc_isp_step_read(s, p.height);
    const uint32_t width = soc_isp_step_read(s, p.width) & 0x7FFF;
    std::optional<RenderFill> render;
    if (rendering && width != 0 && height != 0 && height <= 0x4000) {
      if (!picture) {
        picture = std::make_unique<SocIspPicture>();
        soc_isp_picture(s, picture.get());
      }
      render.emplace(p, *picture, width, height, soc_isp_step_read(s, p.format));
    }
    const Filler &fill = render ? static_cast<const Filler &>(*render) : pattern;
    bool ok = true;
    for (unsigned i = 0; i < p.planes; i++) {
      const uint32_t base = soc_isp_step_read(s, p.shadow + 8 * i) & ~0xFu;
      const uint32_t size = soc_isp_step_read(s, p.shadow + 8 * i + 4);
      if (i > 0 && (base == 0 || size == 0)) continue;  // a plane the picture does not use
      if (tiled || cell) {
        const uint32_t own = soc_isp_step_read(s, p.line + 4);
        const uint32_t origin = tiled ? tileOrigin(s, place, p, line) : cellOrigin(isp, place, pi, line);
        if (!writeTilePlane(s, i, base, size, line, own, height, tag, origin)) ok = false;
      } else if (!writePlane(s, i, base, size, line, height, fill)) {
        ok = false;
      }
    }
    if (cell) {
      CellShape &shape = knobs().cell[isp][place.column + place.columns * place.row][pi];
      shape.width.store(soc_isp_step_read(s, p.line + 4));
      shape.lines.store(height);
    }
    done |= p.doneBit;  // the frame ended for the path, written or not
    if (!ok) failed |= p.doneBit;
  }
  if (failed) soc_isp_step_raise(s, kMiError, failed);
  if (done) soc_isp_step_raise(s, kMiStatus, done);
  if (timedOut) soc_isp_step_raise(s, SOC_ISP_LEVEL1_STATUS, timedOut);
}

extern "C" uint32_t soc_isp_mi_pattern(uint32_t frame, unsigned plane, uint32_t x, uint32_t y) {
  return (frame & 0xFFu) << 24 | (plane & 3u) << 22 | (y & 0x7FFu) << 11 | (x & 0x7FFu);
}

extern "C" int soc_isp_set_output_mode(unsigned isp, SocIspOutputMode given) {
  // Read as its integer: a caller's value outside the enumeration is no value of it.
  uint32_t word = 0;
  static_assert(sizeof word == sizeof given);
  memcpy(&word, &given, sizeof word);
  if (isp >= SOC_ISP_COUNT || (word != SOC_ISP_OUTPUT_PATTERN && word != SOC_ISP_OUTPUT_RENDER)) return -EINVAL;
  knobs().mode[isp].store(static_cast<SocIspOutputMode>(word));
  return 0;
}

extern "C" int soc_isp_fault_mi_tag_only(unsigned isp, int on) {
  if (isp >= SOC_ISP_COUNT) return -EINVAL;
  knobs().tagOnly[isp].store(on != 0);
  return 0;
}

extern "C" int soc_isp_fault_mi_stall(unsigned isp, uint32_t path_bit, unsigned frames) {
  bool known = false;
  for (const OutPath &p : kOut) known = known || p.enableBit == path_bit;
  if (isp >= SOC_ISP_COUNT || !known) return -EINVAL;
  std::lock_guard g(knobs().stallLock);
  knobs().stall[isp] = {path_bit, frames};
  return 0;
}

extern "C" int soc_isp_fault_mi_guard(unsigned isp, uint32_t pa) {
  if (isp >= SOC_ISP_COUNT) return -EINVAL;
  knobs().guard[isp].store(pa);
  return 0;
}

namespace {

struct Reads {
  std::mutex m;
  std::vector<SocIspRdmaRead> log[SOC_ISP_COUNT];
};
Reads &reads() {
  static Reads r;
  return r;
}
constexpr size_t kReadLogMax = 1024;

}  // namespace

void soc_isp_rdma_read(SocIspStep *s) {
  const uint32_t addr = soc_isp_step_read(s, 0x166C) & ~0xFu, len = soc_isp_step_read(s, 0x1678);
  SocIspRdmaRead r = {addr, len, 0, 0};
  // A tile reads lines of its own width (0x1690 bytes) out of the picture's (0x1674).
  const uint32_t stride = soc_isp_step_read(s, 0x1674) & 0x7fff, part = soc_isp_step_read(s, 0x1690);
  const bool lines = stride != 0 && part != 0 && part < stride;
  if (len != 0) {
    r.ok = 1;
    const uint32_t count = lines ? len / stride : 1, bytes = lines ? part : len;
    std::vector<uint8_t> data(bytes);
    for (uint32_t y = 0; y < count && r.ok; y++) {
      if (soc_isp_step_dma_read(s, addr + y * (lines ? stride : 0), data.data(), bytes) != 0) {
        r.ok = 0;
        r.sum = 0;
        break;
      }
      for (uint8_t b : data) r.sum += b;
    }
  }
  if (!r.ok) soc_isp_step_raise(s, kMiError, 1u << 24);
  std::lock_guard g(reads().m);
  std::vector<SocIspRdmaRead> &log = reads().log[soc_isp_step_isp(s)];
  if (log.size() < kReadLogMax) log.push_back(r);
}

extern "C" size_t soc_isp_rdma_reads(unsigned isp, SocIspRdmaRead *out, size_t max) {
  if (isp >= SOC_ISP_COUNT) return 0;
  std::lock_guard g(reads().m);
  const std::vector<SocIspRdmaRead> &log = reads().log[isp];
  for (size_t i = 0; out && i < max && i < log.size(); i++) out[i] = log[i];
  return log.size();
}

void soc_isp_mi_reset() {
  for (unsigned i = 0; i < SOC_ISP_COUNT; i++) {
    knobs().tagOnly[i].store(false);
    knobs().mode[i].store(SOC_ISP_OUTPUT_PATTERN);
    knobs().guard[i].store(0);
  }
  {
    std::lock_guard g(knobs().stallLock);
    for (Stall &st : knobs().stall) st = Stall{};
  }
  for (auto &isp : knobs().cell)
    for (auto &c : isp)
      for (CellShape &shape : c) shape.width.store(0), shape.lines.store(0);
  for (auto &f : knobs().cellPicture) f.store(0);
  std::lock_guard g(reads().m);
  for (auto &log : reads().log) log.clear();
}

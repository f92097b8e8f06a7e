// The ISP model's output paths: at frame end each path enabled in 0x1300 writes the frame
// into the planes its shadow registers hold, then raises its frame-done bit in 0x16D0. A
// plane outside SoC memory, or over the guard address, is not written and raises the path's
// bit in 0x16D4 instead.
#include <errno.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "isp_tile.h"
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
};
constexpr OutPath kOut[] = {
    {0x1, 0x1, 0x1370, 3, 0x1330, 0x1338, 0x1320, SOC_ISP_LEVEL1_TIMEOUT(0)},    // main path
    {0x2, 0x2, 0x13B4, 1, 0x13A0, 0x13A8, 0x1610, SOC_ISP_LEVEL1_TIMEOUT(3)},    // main raw
    {0x8, 0x8, 0x148C, 3, 0x144C, 0x1454, 0x143C, SOC_ISP_LEVEL1_TIMEOUT(1)},    // self path 1
    {0x10, 0x10, 0x1544, 3, 0x1504, 0x150C, 0x14F4, SOC_ISP_LEVEL1_TIMEOUT(2)},  // self path 2
    {0x20, 0x10, 0x1584, 1, 0x1574, 0x157C, 0x5714, SOC_ISP_LEVEL1_TIMEOUT(4)},  // self path 2 raw
};
constexpr uint32_t kMiCtrl = 0x1300, kMiStatus = 0x16D0, kMiError = 0x16D4;
constexpr uint32_t kGlobalTimeout = 0x5B20, kTimeoutOn = 1u << 31;

struct Stall {
  uint32_t paths = 0;  // enable bits of the stalled paths
  unsigned frames = 0;
};
struct Knobs {
  std::atomic<bool> tagOnly[SOC_ISP_COUNT] = {};
  std::atomic<uint32_t> guard[SOC_ISP_COUNT] = {};
  std::mutex stallLock;  // taken under the model's lock, never the other way round
  Stall stall[SOC_ISP_COUNT];
};
Knobs &knobs() {
  static Knobs k;
  return k;
}

// Writes one plane; false when its DMA failed.
bool writePlane(SocIspStep *s, unsigned plane, uint32_t base, uint32_t size, uint32_t line, uint32_t height,
                uint32_t frame) {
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
  std::vector<uint32_t> words(static_cast<size_t>(bytes / 4));
  const uint32_t step = line != 0 ? line : static_cast<uint32_t>(bytes);
  for (size_t i = 0; i < words.size(); i++) {
    const uint32_t off = static_cast<uint32_t>(i * 4);
    words[i] = soc_isp_mi_pattern(frame, plane, off % step, off / step);
  }
  return soc_isp_step_dma_write(s, base, words.data(), static_cast<uint32_t>(bytes)) == 0;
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
  for (const OutPath &p : kOut) {
    if (!(ctrl & p.enableBit)) continue;
    if (stalled & p.enableBit) {
      if (timeoutOn && (soc_isp_step_read(s, p.timeout) & kTimeoutOn)) timedOut |= p.timeoutFault;
      continue;
    }
    const uint32_t line = soc_isp_step_read(s, p.line), height = soc_isp_step_read(s, p.height);
    SocIspTilePlace place;
    const bool tiled = soc_isp_tile_place(soc_isp_step_isp(s), &place);
    bool ok = true;
    for (unsigned i = 0; i < p.planes; i++) {
      const uint32_t base = soc_isp_step_read(s, p.shadow + 8 * i) & ~0xFu;
      const uint32_t size = soc_isp_step_read(s, p.shadow + 8 * i + 4);
      if (i > 0 && (base == 0 || size == 0)) continue;  // a plane the picture does not use
      if (tiled) {
        const uint32_t width = soc_isp_step_read(s, p.line + 4);
        if (!writeTilePlane(s, i, base, size, line, width, height, frame, tileOrigin(s, place, p, line))) ok = false;
      } else if (!writePlane(s, i, base, size, line, height, frame)) {
        ok = false;
      }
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
    knobs().guard[i].store(0);
  }
  {
    std::lock_guard g(knobs().stallLock);
    for (Stall &st : knobs().stall) st = Stall{};
  }
  std::lock_guard g(reads().m);
  for (auto &log : reads().log) log.clear();
}

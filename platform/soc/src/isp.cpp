// The one ISP model: a register file whose per-offset behaviour comes from one table, the
// frame step with its phases and registered engines, the command fetch, the checked SoC
// memory accessor, fault knobs and the access log.
#include "soc_isp.h"

#include <errno.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "soc/irq.h"
#include "isp_tile.h"
#include "soc_bus.h"
#include "soc_memory.h"
#include "soc_time.h"

#if defined(__SANITIZE_THREAD__)
#define SOC_ISP_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SOC_ISP_THREAD_SANITIZER 1
#endif
#endif
#ifdef SOC_ISP_THREAD_SANITIZER
extern "C" void AnnotateIgnoreReadsBegin(const char *file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char *file, int line);
extern "C" void AnnotateIgnoreWritesBegin(const char *file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char *file, int line);
#endif

namespace {

// A DMA copy is the bus master's, not an access of the thread that steps the frame. On the
// board the frame's time keeps it from the firmware's reads of the last frame's results; tests
// that step frames back to back do not keep that time, and the thread sanitizer would pair the
// copy with those reads as the threads' race. It records none of the copy's accesses.
struct BusMasterCopy {
#ifdef SOC_ISP_THREAD_SANITIZER
  BusMasterCopy() {
    AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
    AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
  }
  ~BusMasterCopy() {
    AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
    AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
  }
  BusMasterCopy(const BusMasterCopy &) = delete;
  BusMasterCopy &operator=(const BusMasterCopy &) = delete;
#endif
};

constexpr uint32_t kBases[SOC_ISP_COUNT] = {0xE8500000, 0xE8510000, 0xE8600000, 0xE8610000, 0xE8700000, 0xE8710000};
// Controller identifiers of line 0 (core, memory interface, front end) and line 1 (safety).
constexpr unsigned kLines[SOC_ISP_COUNT][2] = {{107, 106}, {109, 108}, {52, 51}, {54, 53}, {84, 85}, {87, 86}};
constexpr uint32_t kWords = SOC_ISP_WINDOW_SIZE / 4;

// ---- The behaviour table ----

// One interrupt group: its registers and the line it raises.
struct Group {
  uint32_t mask, raw, status, clear;
  unsigned line;
};
constexpr Group kGroups[] = {
    {0x05BC, 0x05C0, 0x05C4, 0x05C8, 0},  // ISP core
    {0x16C0, 0x16C8, 0x16D0, 0x16D8, 0},  // memory interface 0
    {0x16C4, 0x16CC, 0x16D4, 0x16DC, 0},  // memory interface 1
    {0x16E8, 0x16EC, 0x16F0, 0x16F4, 0},  // memory interface 2
    {0x56D0, 0x56D4, 0x56D8, 0x56DC, 0},  // memory interface 3
    {0x3D6C, 0x3D70, 0x3D74, 0x3D78, 0},  // front end (command fetch)
    {0x5B54, 0x5B58, 0x5B5C, 0x5B64, 1},  // safety ECC 1
    {0x5B68, 0x5B6C, 0x5B70, 0x5B78, 1},  // safety ECC 2
    {0x5B7C, 0x5B80, 0x5B84, 0x5B8C, 1},  // safety ECC 3
    {0x5B90, 0x5B94, 0x5B98, 0x5BA0, 1},  // safety ECC 4
    {0x5BA4, 0x5BA8, 0x5BAC, 0x5BB4, 1},  // safety ECC 5
    {0x5C44, 0x5C48, 0x5C4C, 0x5C54, 1},  // safety ECC 6
    {0x5BB8, 0x5BBC, 0x5BC0, 0x5BC8, 1},  // safety duplication
    {0x5BCC, 0x5BD0, 0x5BD4, 0x5BDC, 1},  // safety parity
    {0x5B40, 0x5B44, 0x5B48, 0x5B50, 1},  // safety level 1
};
constexpr unsigned kGroupCount = sizeof kGroups / sizeof kGroups[0];

// Table memories behind indexed data ports; index 0: a sequential port whose pointer only the
// hardware sets back (soc_isp_step_table_load).
struct Table {
  uint32_t index, data, words;
};
constexpr Table kTables[] = {
    {0, 0x2114, 256},        // 256-bin histogram read port
    {0x092c, 0x0930, 64},   {0x0934, 0x0938, 63},  // RGB gamma, channel 0: curve, bounds
    {0x096c, 0x0970, 64},   {0x0974, 0x0978, 63},  // channel 1
    {0x09ac, 0x09b0, 64},   {0x09b4, 0x09b8, 63},  // channel 2
    {0x0a18, 0x0a1c, 129},                         // tone-mapping curve
    {0x0a48, 0x0a20, 64},                          // tone-mapping histogram read port, two bins a word
    {0x2970, 0x2974, 2048},                        // defect-pixel table (count in 0x296c)
    {0x326c, 0x3270, 64},   {0x327c, 0x3280, 63},  // companding: outputs, segment ends
    {0x3920, 0x3924, 65},   {0x3928, 0x392c, 65},  // edge enhancement curves
    {0x3930, 0x3934, 65},   {0x3938, 0x393c, 65},
    // Wide dynamic range tables.
    {0x6150, 0x6154, 44},   {0x6158, 0x615c, 11},   {0x6160, 0x6164, 9},    {0x6168, 0x616c, 44},
    {0x6170, 0x6174, 44},   {0x6178, 0x617c, 22},   {0x6180, 0x6184, 22},   {0x6188, 0x618c, 17},
    {0x6190, 0x6194, 17},   {0x6198, 0x619c, 22},   {0x61a0, 0x61a4, 33},   {0x61a8, 0x61ac, 33},
    {0x61b0, 0x61b4, 91},   {0x61b8, 0x61bc, 9},    {0x61c0, 0x61c4, 6},    {0x61c8, 0x61cc, 3},
    {0x61d0, 0x61d4, 6},    {0x61d8, 0x61dc, 33},
    // Lens-shading gains, one port per table (tables 2 and 3 crosswise), each two halves of
    // 561 words: the select in 0x2264 names the half in use.
    {0x2204, 0x2214, 1122}, {0x2208, 0x2218, 1122}, {0x2210, 0x2220, 1122}, {0x220c, 0x221c, 1122},
};
constexpr unsigned kTableCount = sizeof kTables / sizeof kTables[0];

// When a shadowed register's written value reaches its shadow.
enum Latch : uint32_t {
  kAtFrame = 1u,    // at every frame start while the ISP runs
  kAtTrigger = 2u,  // on the row's trigger bit
  kWhileOff = 4u,   // at once while ISP_CTRL bit 0 is clear
  kAtFrameEnd = 8u, // at every frame end while the row's gate bits are set in its gate register
                    // (a row without gate bits: at every frame end)
  kTriggerWhileOff = 16u,  // the trigger latches at once while the ISP is off, else at frame end
};

enum class Kind : uint8_t {
  Plain,       // reads back what was written
  ReadOnly,    // writes are ignored
  Mask,        // a group's mask: the lines follow
  Status,      // raw AND mask of its group, read only
  Clear,       // write 1 to clear raw bits of its group, reads 0
  Inject,      // write 1 to raise raw bits of its safety group, reads 0
  Trigger,     // bits act on the write and read back as 0
  Busy,        // bits read 1 from the write that sets them until an engine clears them
  Index,       // index register of a data port
  Data,        // data register of a data port
  Shadowed,    // the written value; its shadow follows at the latch
};

struct Row {
  uint32_t offset;
  Kind kind;
  uint32_t bits = 0;   // Trigger, Busy: the bits; Shadowed: Latch flags
  uint32_t ref = 0;    // Mask/Status/Clear: group; Index/Data: table; Shadowed: shadow offset
  uint32_t trig = 0;   // Shadowed: the trigger register and its bits
  uint32_t trigBits = 0;
  uint32_t gate = 0;  // Shadowed with kAtFrameEnd: the gate register and its bits
  uint32_t gateBits = 0;
  uint32_t keep = ~0u;  // Shadowed: the bits that reach the shadow, moved up by `up`
  uint8_t up = 0;
};

constexpr Row trigger(uint32_t off, uint32_t bits) { return {off, Kind::Trigger, bits}; }
constexpr Row busy(uint32_t off, uint32_t bits) { return {off, Kind::Busy, bits}; }
constexpr Row readOnly(uint32_t off) { return {off, Kind::ReadOnly}; }
constexpr Row shadowed(uint32_t off, uint32_t shadow, uint32_t latch, uint32_t trig = 0, uint32_t trigBits = 0) {
  return {off, Kind::Shadowed, latch, shadow, trig, trigBits};
}

// The lens-shading table select: the half in use follows it at frame end (at once while the
// ISP is off) and shows in bit 1 of the status register.
constexpr Row tableSelect(uint32_t off, uint32_t status) {
  return {off, Kind::Shadowed, kAtFrameEnd | kWhileOff, status, 0, 0, 0, 0, 0x1, 1};
}

// An output path's buffer register: latched at frame end while the path is enabled in 0x1300,
// and by the path's configuration-update bits (at once while the ISP is off).
constexpr uint32_t kMiCtrl = 0x1300, kPathUpdate = 0x38;
constexpr uint32_t kReadEnable = 0x4000, kReadStart = 0x8000;  // the read channel in 0x1300
constexpr Row miBuf(uint32_t off, uint32_t shadow, uint32_t pathCtrl, uint32_t enableBits) {
  return {off, Kind::Shadowed, kAtFrameEnd | kAtTrigger | kTriggerWhileOff, shadow, pathCtrl, kPathUpdate, kMiCtrl,
          enableBits};
}
// The YUV block (planes at +0, +28, +40: base and size) and the raw block of each path.
#define SOC_ISP_MI_YUV(block, shadow, ctrl, bits)                                                              \
  miBuf(block, shadow, ctrl, bits), miBuf(block + 4, shadow + 4, ctrl, bits),                                   \
      miBuf(block + 28, shadow + 8, ctrl, bits), miBuf(block + 32, shadow + 12, ctrl, bits),                    \
      miBuf(block + 40, shadow + 16, ctrl, bits), miBuf(block + 44, shadow + 20, ctrl, bits), readOnly(shadow), \
      readOnly(shadow + 4), readOnly(shadow + 8), readOnly(shadow + 12), readOnly(shadow + 16), readOnly(shadow + 20)
#define SOC_ISP_MI_RAW(block, shadow, ctrl, bits) \
  miBuf(block, shadow, ctrl, bits), miBuf(block + 4, shadow + 4, ctrl, bits), readOnly(shadow), readOnly(shadow + 4)

// The two buffers of a sequencer slot: their start bits stay busy until the list's frame ends.
#define SOC_ISP_SEQ_SLOTS(s) \
  busy(SOC_ISP_SEQ_COUNT(s, 0), SOC_ISP_SEQ_START), busy(SOC_ISP_SEQ_COUNT(s, 1), SOC_ISP_SEQ_START)

// Rows beside the groups and the data ports (which come from their own tables).
constexpr uint32_t kFrameOrTrigger = kAtFrame | kAtTrigger | kWhileOff;
constexpr Row kRows[] = {
    trigger(SOC_ISP_CTRL, 0x00000700),  // configuration-update requests; bit 9 latches shadows
    trigger(0x1300, 0x00A09200),        // memory-interface control: write-once bits, frame request (bit 15)
    trigger(0x5700, 0x000000A2),        // write-once bits
    busy(SOC_ISP_FETCH_COUNT, 0x00010000),
    SOC_ISP_SEQ_SLOTS(0), SOC_ISP_SEQ_SLOTS(1), SOC_ISP_SEQ_SLOTS(2), SOC_ISP_SEQ_SLOTS(3),
    SOC_ISP_SEQ_SLOTS(4), SOC_ISP_SEQ_SLOTS(5), SOC_ISP_SEQ_SLOTS(6), SOC_ISP_SEQ_SLOTS(7),
    SOC_ISP_SEQ_SLOTS(8), SOC_ISP_SEQ_SLOTS(9), SOC_ISP_SEQ_SLOTS(10), SOC_ISP_SEQ_SLOTS(11),
    SOC_ISP_SEQ_SLOTS(12), SOC_ISP_SEQ_SLOTS(13), SOC_ISP_SEQ_SLOTS(14), SOC_ISP_SEQ_SLOTS(15),
    // Output-formatter window and its shadows.
    shadowed(0x0594, 0x05A4, kFrameOrTrigger, SOC_ISP_CTRL, SOC_ISP_CTRL_CFG_UPD_NOW),
    shadowed(0x0598, 0x05A8, kFrameOrTrigger, SOC_ISP_CTRL, SOC_ISP_CTRL_CFG_UPD_NOW),
    shadowed(0x059C, 0x05AC, kFrameOrTrigger, SOC_ISP_CTRL, SOC_ISP_CTRL_CFG_UPD_NOW),
    shadowed(0x05A0, 0x05B0, kFrameOrTrigger, SOC_ISP_CTRL, SOC_ISP_CTRL_CFG_UPD_NOW),
    readOnly(0x05A4), readOnly(0x05A8), readOnly(0x05AC), readOnly(0x05B0),
    // Output paths: path controls (configuration-update bits), buffer registers and shadows.
    trigger(0x1310, kPathUpdate), trigger(0x142C, kPathUpdate), trigger(0x14E4, kPathUpdate),
    SOC_ISP_MI_YUV(0x1324, 0x1370, 0x1310, 0x1),  // main path
    SOC_ISP_MI_RAW(0x1394, 0x13B4, 0x1310, 0x2),  // main raw
    SOC_ISP_MI_YUV(0x1440, 0x148C, 0x142C, 0x8),  // self path 1
    SOC_ISP_MI_YUV(0x14F8, 0x1544, 0x14E4, 0x10), // self path 2
    SOC_ISP_MI_RAW(0x1568, 0x1584, 0x14E4, 0x20), // self path 2 raw
    tableSelect(0x2264, 0x2268), readOnly(0x2268),
};
#undef SOC_ISP_MI_YUV
#undef SOC_ISP_MI_RAW
#undef SOC_ISP_SEQ_SLOTS

// The behaviour of every offset, built once from the tables above.
struct Map {
  std::vector<Row> rows;
  std::vector<int16_t> at = std::vector<int16_t>(kWords, -1);
  std::vector<uint16_t> shadowRows;
  Map() {
    rows.reserve(512);
    auto add = [&](const Row &r) {
      at[r.offset / 4] = static_cast<int16_t>(rows.size());
      if (r.kind == Kind::Shadowed) shadowRows.push_back(static_cast<uint16_t>(rows.size()));
      rows.push_back(r);
    };
    for (uint32_t g = 0; g < kGroupCount; g++) {
      add({kGroups[g].mask, Kind::Mask, 0, g});
      add({kGroups[g].raw, Kind::ReadOnly, 0, g});
      add({kGroups[g].status, Kind::Status, 0, g});
      add({kGroups[g].clear, Kind::Clear, 0, g});
      if (kGroups[g].line == 1) add({kGroups[g].status + 4, Kind::Inject, 0, g});
    }
    for (uint32_t t = 0; t < kTableCount; t++) {
      if (kTables[t].index) add({kTables[t].index, Kind::Index, 0, t});
      add({kTables[t].data, Kind::Data, 0, t});
    }
    for (const Row &r : kRows) add(r);
  }
  const Row *of(uint32_t offset) const {
    const int16_t i = at[offset / 4];
    return i < 0 ? nullptr : &rows[static_cast<size_t>(i)];
  }
};

const Map &map() {
  static const Map m;
  return m;
}

// ---- State ----

struct Knob {
  bool armed = false;
  SocIspFault fault = SOC_ISP_FAULT_DROP;
  uint32_t bits = 0;
  unsigned count = 0;
};
struct Delayed {
  unsigned group;
  uint32_t bits;
  unsigned steps;
};
struct Stuck {
  uint32_t offset, mask, value;
};
constexpr unsigned kStuckMax = 16;

struct Isp {
  std::vector<uint32_t> regs = std::vector<uint32_t>(kWords, 0);
  std::vector<std::vector<uint32_t>> tables;
  uint32_t tableIndex[kTableCount] = {};
  bool inReset = false;
  bool running = false;  // ISP_CTRL bit 0 as the last step saw it
  bool inStep = false;   // a step runs: a read start inside it waits for no second one
  bool readDue = false;  // a list fetched in this step started the read channel
  uint32_t frames = 0, captured = 0, errors = 0;
  unsigned noFrameEnd = 0;
  Knob knobs[kGroupCount];
  std::vector<Delayed> delayed;
  Stuck stuck[kStuckMax] = {};
  unsigned stuckCount = 0;
  std::vector<bool> latchDue;  // per row: a trigger waits for the frame end
  Isp() { clear(); }
  void clear() {
    regs.assign(kWords, 0);
    latchDue.assign(map().rows.size(), false);
    tables.assign(kTableCount, {});
    for (unsigned t = 0; t < kTableCount; t++) tables[t].assign(kTables[t].words, 0);
    for (uint32_t &i : tableIndex) i = 0;
    inReset = running = false;
  }
};

struct Engine {
  bool used = false;
  SocIspPhase phase = SOC_ISP_PHASE_FRAME_IN;
  SocIspEngineFn fn = nullptr;
  void *arg = nullptr;
};
constexpr unsigned kEngineMax = 32;

struct Timed {
  std::thread thread;
  bool stop = false;
  unsigned fps = 0;
};

struct Model {
  std::mutex lock;
  Isp isps[SOC_ISP_COUNT];
  Engine engines[kEngineMax];
  std::vector<SocIspAccess> log;
  uint32_t logLo = 0, logHi = 0;
  bool logPaused = false;
  // Timed mode: its own lock, never taken under the model's.
  std::mutex timedLock;
  std::condition_variable timedCv;
  Timed timed[SOC_ISP_COUNT];
};

void fetchEngine(SocIspStep *step, void *);
}  // namespace
void soc_isp_stats_engine(SocIspStep *step, void *);  // isp_stats.cpp: the measurement units
void soc_isp_stats_reset();
void soc_isp_mi_engine(SocIspStep *step, void *);  // isp_mi.cpp: the output paths
void soc_isp_mi_reset();
void soc_isp_rdma_read(SocIspStep *step);  // isp_mi.cpp: the read channel
void soc_isp_safety_engine(SocIspStep *step, void *);  // isp_safety.cpp: the safety monitors
void soc_isp_safety_reset();
void soc_isp_seq_fetch(SocIspStep *step, void *);  // isp_seq.cpp: the multi-camera sequencer
void soc_isp_seq_frame_end(SocIspStep *step, void *);
void soc_isp_seq_started(unsigned isp, uint32_t offset);
void soc_isp_seq_reset();
void soc_isp_tile_reset();  // isp_tile.cpp: the tile set
void soc_isp_mcm_reset();  // isp_mcm_wr.cpp: the multi-camera raw write paths
void soc_isp_mcm_ctrl(SocIspStep *step, uint32_t was, uint32_t now);
namespace {

Model &model() {
  static Model *m = [] {
    auto *md = new Model;  // never destroyed: core threads may still touch it during exit
    md->log.reserve(SOC_ISP_LOG_MAX);  // a growing log would copy itself inside the measured frames
    md->engines[0] = {true, SOC_ISP_PHASE_FRAME_IN, fetchEngine, nullptr};
    md->engines[1] = {true, SOC_ISP_PHASE_FRAME_END, soc_isp_stats_engine, nullptr};
    md->engines[2] = {true, SOC_ISP_PHASE_FRAME_END, soc_isp_mi_engine, nullptr};
    md->engines[3] = {true, SOC_ISP_PHASE_FRAME_END, soc_isp_safety_engine, nullptr};
    md->engines[4] = {true, SOC_ISP_PHASE_FRAME_IN, soc_isp_seq_fetch, nullptr};
    md->engines[5] = {true, SOC_ISP_PHASE_FRAME_END, soc_isp_seq_frame_end, nullptr};
    return md;
  }();
  return *m;
}

uint32_t &word(Isp &isp, uint32_t offset) { return isp.regs[offset / 4]; }

// A stored word as the hardware sees it: with its stuck bits.
uint32_t eff(const Isp &isp, uint32_t offset) {
  uint32_t v = isp.regs[offset / 4];
  for (unsigned i = 0; i < isp.stuckCount; i++)
    if (isp.stuck[i].offset == offset) v = (v & ~isp.stuck[i].mask) | (isp.stuck[i].value & isp.stuck[i].mask);
  return v;
}

bool enabled(const Isp &isp) { return (eff(isp, SOC_ISP_CTRL) & SOC_ISP_CTRL_ENABLE) != 0; }

// Called with the lock held after any change of a raw or mask word.
void updateLines(unsigned n) {
  Isp &isp = model().isps[n];
  bool high[2] = {false, false};
  for (const Group &g : kGroups)
    if (eff(isp, g.raw) & eff(isp, g.mask)) high[g.line] = true;
  for (unsigned l = 0; l < 2; l++) (high[l] ? soc_irq_raise : soc_irq_lower)(kLines[n][l]);
}

uint32_t readLocked(Isp &isp, uint32_t offset, bool advance) {
  const Row *r = map().of(offset);
  if (!r) return eff(isp, offset);
  switch (r->kind) {
    case Kind::Status: return eff(isp, kGroups[r->ref].raw) & eff(isp, kGroups[r->ref].mask);
    case Kind::Clear:
    case Kind::Inject: return 0;
    case Kind::Data: {
      uint32_t &i = isp.tableIndex[r->ref];
      const uint32_t v = i < kTables[r->ref].words ? isp.tables[r->ref][i] : 0;
      if (advance && i < kTables[r->ref].words) i++;
      return v;
    }
    default: return eff(isp, offset);
  }
}

void latch(Isp &isp, const Row &r) { word(isp, r.ref) = (eff(isp, r.offset) & r.keep) << r.up; }

void triggerAction(Isp &isp, uint32_t offset, uint32_t bits) {
  for (uint16_t i : map().shadowRows) {
    const Row &r = map().rows[i];
    if (!(r.bits & kAtTrigger) || r.trig != offset || !(bits & r.trigBits)) continue;
    if ((r.bits & kTriggerWhileOff) && enabled(isp))
      isp.latchDue[i] = true;
    else
      latch(isp, r);
  }
}

// Frame end: rows whose gate is open, or whose trigger waits.
void latchAtFrameEnd(Isp &isp) {
  for (uint16_t i : map().shadowRows) {
    const Row &r = map().rows[i];
    if (!(r.bits & kAtFrameEnd)) continue;
    if (r.gateBits == 0 || (eff(isp, r.gate) & r.gateBits) || isp.latchDue[i]) latch(isp, r);
    isp.latchDue[i] = false;
  }
}

void readChannel(unsigned n);
void mcmCtrlWritten(unsigned n, uint32_t was, uint32_t now);

void writeLocked(unsigned n, uint32_t offset, uint32_t value) {
  Isp &isp = model().isps[n];
  if (offset == SOC_ISP_RESET_REG) {
    isp.inReset = (value & SOC_ISP_RESET_ASSERT) != 0;
    if (isp.inReset) {
      isp.clear();
      isp.inReset = true;
    }
    word(isp, offset) = value;
    updateLines(n);
    return;
  }
  if (isp.inReset) return;
  const Row *r = map().of(offset);
  if (!r) {
    word(isp, offset) = value;
    return;
  }
  switch (r->kind) {
    case Kind::ReadOnly:
    case Kind::Status: return;
    case Kind::Clear:
      word(isp, kGroups[r->ref].raw) &= ~value;
      updateLines(n);
      return;
    case Kind::Mask:
      word(isp, offset) = value;
      updateLines(n);
      return;
    case Kind::Inject:
      word(isp, kGroups[r->ref].raw) |= value;
      updateLines(n);
      return;
    case Kind::Trigger: {
      const uint32_t was = word(isp, offset);
      word(isp, offset) = value & ~r->bits;
      if (value & r->bits) triggerAction(isp, offset, value & r->bits);
      if (offset == kMiCtrl) mcmCtrlWritten(n, was, word(isp, offset));
      if (offset == kMiCtrl && (value & kReadStart) && (value & kReadEnable)) {
        if (isp.inStep)
          isp.readDue = true;  // a fetched list: the frame of this step reads the picture
        else
          readChannel(n);
      }
      return;
    }
    case Kind::Busy: {  // a write cannot end what an engine runs
      const uint32_t started = value & r->bits & ~word(isp, offset);
      word(isp, offset) = value | (word(isp, offset) & r->bits);
      if (started && offset != SOC_ISP_FETCH_COUNT) soc_isp_seq_started(n, offset);
      return;
    }
    case Kind::Index:
      isp.tableIndex[r->ref] = value;
      word(isp, offset) = value;
      return;
    case Kind::Data: {
      uint32_t &i = isp.tableIndex[r->ref];
      if (i < kTables[r->ref].words) isp.tables[r->ref][i++] = value;
      return;
    }
    case Kind::Shadowed:
      word(isp, offset) = value;
      if ((r->bits & kWhileOff) && !enabled(isp)) latch(isp, *r);
      return;
    case Kind::Plain: word(isp, offset) = value; return;
  }
}

void record(unsigned n, bool write, uint32_t offset, uint32_t value, uint8_t source) {
  Model &m = model();
  if (m.logPaused || m.log.size() >= SOC_ISP_LOG_MAX) return;
  if (m.logLo < m.logHi && (offset < m.logLo || offset >= m.logHi)) return;
  m.log.push_back({static_cast<uint8_t>(n), static_cast<uint8_t>(write), offset, value, source});
}

unsigned indexOf(void *ctx) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(ctx)); }

bool ispRead(void *ctx, uint32_t offset, unsigned width, uint32_t *value) {
  if (width != 4 || offset % 4) return false;
  const unsigned n = indexOf(ctx);
  std::lock_guard g(model().lock);
  *value = readLocked(model().isps[n], offset, true);
  record(n, false, offset, *value, SOC_ISP_BY_BUS);
  return true;
}

bool ispWrite(void *ctx, uint32_t offset, unsigned width, uint32_t value) {
  if (width != 4 || offset % 4) return false;
  const unsigned n = indexOf(ctx);
  std::lock_guard g(model().lock);
  record(n, true, offset, value, SOC_ISP_BY_BUS);
  writeLocked(n, offset, value);
  return true;
}

// A table's data port written count times: logged and stored as count writes would be, the
// port's row looked up once.
bool ispWriteBlock(void *ctx, uint32_t offset, const uint32_t *values, uint32_t count) {
  if (offset % 4) return false;
  const unsigned n = indexOf(ctx);
  Model &m = model();
  std::lock_guard g(m.lock);
  Isp &isp = m.isps[n];
  const Row *r = map().of(offset);
  if (!r || r->kind != Kind::Data || isp.inReset) {
    for (uint32_t k = 0; k < count; k++) {
      record(n, true, offset, values[k], SOC_ISP_BY_BUS);
      writeLocked(n, offset, values[k]);
    }
    return true;
  }
  if (!m.logPaused && (m.logLo >= m.logHi || (offset >= m.logLo && offset < m.logHi))) {
    const size_t logged = std::min<size_t>(count, SOC_ISP_LOG_MAX - std::min<size_t>(m.log.size(), SOC_ISP_LOG_MAX));
    for (size_t k = 0; k < logged; k++)
      m.log.push_back({static_cast<uint8_t>(n), 1, offset, values[k], SOC_ISP_BY_BUS});
  }
  // Words past the table's end are dropped, as the port drops them one by one.
  uint32_t &i = isp.tableIndex[r->ref];
  const uint32_t words = kTables[r->ref].words;
  if (i < words) {
    const uint32_t stored = std::min(count, words - i);
    std::copy_n(values, stored, isp.tables[r->ref].begin() + i);
    i += stored;
  }
  return true;
}

const SocDeviceOps kOps = {ispRead, ispWrite, ispWriteBlock};

int groupOfStatus(unsigned isp, uint32_t statusOffset) {
  if (isp >= SOC_ISP_COUNT || statusOffset >= SOC_ISP_WINDOW_SIZE) return -1;
  const Row *r = map().of(statusOffset & ~3u);
  return r && r->kind == Kind::Status && r->offset == statusOffset ? static_cast<int>(r->ref) : -1;
}

// Raw bits of a group, through its fault knob.
void raise(Isp &isp, unsigned g, uint32_t bits) {
  Knob &k = isp.knobs[g];
  if (k.armed && (bits & k.bits)) {
    const uint32_t hit = bits & k.bits;
    switch (k.fault) {
      case SOC_ISP_FAULT_DROP:
        bits &= ~hit;
        if (--k.count == 0) k.armed = false;
        break;
      case SOC_ISP_FAULT_DELAY:
        bits &= ~hit;
        isp.delayed.push_back({g, hit, k.count});
        k.armed = false;
        break;
      case SOC_ISP_FAULT_REPEAT:
        isp.delayed.push_back({g, hit, 1});
        k.armed = false;
        break;
    }
  }
  word(isp, kGroups[g].raw) |= bits;
}

}  // namespace

// ---- Frame step ----

struct SocIspStep {
  unsigned n;
  Isp *isp;
  uint32_t frame;
  bool running;
};

namespace {

void runEngines(SocIspStep &s, SocIspPhase phase) {
  for (Engine &e : model().engines)
    if (e.used && e.phase == phase) e.fn(&s, e.arg);
}

constexpr unsigned kCoreGroup = 0;

void stepLocked(unsigned n) {
  Isp &isp = model().isps[n];
  if (isp.inReset || isp.inStep) return;
  isp.inStep = true;
  struct Done {
    bool &flag;
    ~Done() { flag = false; }
  } done{isp.inStep};
  SocIspStep s = {n, &isp, isp.frames, isp.running};

  // Frame in: what was delayed comes due, the fetch loads its list, then the frame starts.
  std::vector<Delayed> due;
  for (auto it = isp.delayed.begin(); it != isp.delayed.end();) {
    if (--it->steps == 0) {
      due.push_back(*it);
      it = isp.delayed.erase(it);
    } else {
      ++it;
    }
  }
  for (const Delayed &d : due) word(isp, kGroups[d.group].raw) |= d.bits;
  isp.readDue = false;
  runEngines(s, SOC_ISP_PHASE_FRAME_IN);
  // A cell's frame writes into the buffers its own list programmed: its output paths' buffer
  // registers latch as the frame comes in (one ISP runs every cell of a picture in turn).
  if (SocIspTilePlace cell; soc_isp_tile_cell(n, eff(isp, 0x18), &cell))
    for (uint16_t i : map().shadowRows)
      if (map().rows[i].gate == kMiCtrl && (map().rows[i].bits & kAtFrameEnd)) latch(isp, map().rows[i]);
  const bool readFrame = isp.readDue;
  if (readFrame) soc_isp_rdma_read(&s);
  const bool on = enabled(isp);
  if (isp.running && !on) raise(isp, kCoreGroup, SOC_ISP_IRQ_OFF);
  if (on && !isp.running) isp.captured = 0;
  isp.running = s.running = on;
  if (on) raise(isp, kCoreGroup, SOC_ISP_IRQ_FRAME_IN);

  if (on)
    for (uint16_t i : map().shadowRows)
      if (map().rows[i].bits & kAtFrame) latch(isp, map().rows[i]);
  runEngines(s, SOC_ISP_PHASE_SHADOW_LATCH);

  runEngines(s, SOC_ISP_PHASE_ENGINES);

  if (on) {
    if (isp.noFrameEnd > 0) {
      isp.noFrameEnd--;
    } else {
      raise(isp, kCoreGroup, SOC_ISP_IRQ_FRAME_END);
      isp.frames++;
      isp.captured++;
      const uint32_t count = eff(isp, SOC_ISP_CAPTURE_COUNT) & 0x3FF;
      if (count != 0 && isp.captured >= count) {
        word(isp, SOC_ISP_CTRL) &= ~SOC_ISP_CTRL_ENABLE;
        raise(isp, kCoreGroup, SOC_ISP_IRQ_OFF);
        isp.running = false;
      }
    }
  }
  const bool ended = isp.frames != s.frame;
  s.frame = isp.frames;
  runEngines(s, SOC_ISP_PHASE_FRAME_END);
  if (ended) latchAtFrameEnd(isp);
  if (readFrame) raise(isp, static_cast<unsigned>(groupOfStatus(n, 0x16D0)), 0x01000001);

  runEngines(s, SOC_ISP_PHASE_INTERRUPTS);
  updateLines(n);
}

// The read channel's start: it reads its picture, the frame runs from it, and the channel
// reports idle with the frame end.
void readChannel(unsigned n) {
  Isp &isp = model().isps[n];
  if (isp.inStep) return;
  SocIspStep s = {n, &isp, isp.frames, isp.running};
  soc_isp_rdma_read(&s);
  stepLocked(n);
  raise(isp, static_cast<unsigned>(groupOfStatus(n, 0x16D0)), 0x01000001);
  updateLines(n);
}

// A write of MI control: the raw write paths it enables take their first buffer.
void mcmCtrlWritten(unsigned n, uint32_t was, uint32_t now) {
  Isp &isp = model().isps[n];
  SocIspStep s = {n, &isp, isp.frames, isp.running};
  soc_isp_mcm_ctrl(&s, was, now);
}

// Entries of a run list.
constexpr uint32_t kOpWrite = 1, kOpEnd = 2, kOpNop = 3;

bool applyList(SocIspStep *s, uint64_t base, uint32_t count) {
  Isp &isp = *s->isp;
  // A list that lies whole in mapped memory is checked once, not entry by entry; elsewhere an
  // entry past the memory fails when it is reached, as before.
  const uint64_t bytes = uint64_t{count} * 8;
  const bool mapped = count != 0 && base + bytes <= 0x100000000ull &&
                      soc_memory_contains(static_cast<uint32_t>(base), static_cast<uint32_t>(bytes));
  bool ok = true;
  for (uint32_t i = 0; i < count && ok; i++) {
    uint32_t e[2];
    const uint64_t pa = base + uint64_t{i} * 8;
    if (mapped) {
      [[maybe_unused]] const BusMasterCopy dma;
      memcpy(e, reinterpret_cast<const void *>(static_cast<uintptr_t>(pa)), sizeof e);
    } else if (pa + 8 > 0x100000000ull || soc_isp_step_dma_read(s, static_cast<uint32_t>(pa), e, sizeof e) != 0) {
      ok = false;
      break;
    }
    const uint32_t op = e[0] >> 27, words = (e[0] >> 16) & 0x3FF, offset = e[0] & 0xFFFF;
    if (op == kOpEnd) break;
    if (op == kOpNop) continue;
    if (op == kOpWrite && words == 1 && offset % 4 == 0) {
      record(s->n, true, offset, e[1], SOC_ISP_BY_FETCH);
      writeLocked(s->n, offset, e[1]);
      continue;
    }
    isp.errors++;
    ok = false;
  }
  return ok;
}

void fetchEngine(SocIspStep *s, void *) {
  Isp &isp = *s->isp;
  const uint32_t ctl = eff(isp, SOC_ISP_FETCH_COUNT);
  if (!(ctl & 0x10000)) return;
  const bool ok = applyList(s, eff(isp, SOC_ISP_FETCH_ADDR), ctl & 0xFFFF);
  word(isp, SOC_ISP_FETCH_COUNT) &= ~0x10000u;
  raise(isp, groupOfStatus(s->n, SOC_ISP_FETCH_STATUS), ok ? SOC_ISP_FETCH_DONE : SOC_ISP_FETCH_ERROR);
}

void timedLoop(unsigned n) {
  Model &m = model();
  auto next = std::chrono::steady_clock::now();
  std::unique_lock lk(m.timedLock);
  while (!m.timed[n].stop) {
    // One frame period of simulated time in host time.
    const double hostUs = 1e6 / m.timed[n].fps * soc_time_tick_us() / 10000.0;
    next += std::chrono::microseconds(static_cast<int64_t>(hostUs) + 1);
    // A sensor keeps no frames for later: a loaded host drops frames, it does not burst them.
    if (const auto now = std::chrono::steady_clock::now(); next < now) next = now;
    m.timedCv.wait_until(lk, next, [&] { return m.timed[n].stop; });
    if (m.timed[n].stop) break;
    lk.unlock();
    {
      std::lock_guard g(m.lock);
      stepLocked(n);
    }
    lk.lock();
  }
}

void stopTimed(unsigned n) {
  Model &m = model();
  std::thread t;
  {
    std::lock_guard g(m.timedLock);
    m.timed[n].stop = true;
    t.swap(m.timed[n].thread);
  }
  m.timedCv.notify_all();
  if (t.joinable()) t.join();
}

}  // namespace

extern "C" uint32_t soc_isp_base(unsigned isp) { return isp < SOC_ISP_COUNT ? kBases[isp] : 0; }

extern "C" unsigned soc_isp_irq_line(unsigned isp, unsigned line) {
  return isp < SOC_ISP_COUNT && line < 2 ? kLines[isp][line] : 0;
}

extern "C" int soc_isp_attach(void) {
  static std::mutex attachLock;
  static bool attached = false;
  std::lock_guard g(attachLock);
  if (attached) return 0;
  for (unsigned i = 0; i < SOC_ISP_COUNT; i++) {
    const SocDevice dev = {"isp", kBases[i], SOC_ISP_WINDOW_SIZE, &kOps, reinterpret_cast<void *>(uintptr_t{i})};
    if (const int rc = soc_bus_attach(&dev); rc != 0) {
      while (i-- > 0) soc_bus_detach(kBases[i]);
      return rc;
    }
  }
  attached = true;
  return 0;
}

// A step of another frame source (the raw write paths' sensors): fn runs on the ISP under
// the model's lock, then the lines follow.
void soc_isp_source_step(unsigned n, SocIspEngineFn fn, void *arg) {
  if (n >= SOC_ISP_COUNT) return;
  std::lock_guard g(model().lock);
  Isp &isp = model().isps[n];
  if (isp.inReset) return;
  SocIspStep s = {n, &isp, isp.frames, isp.running};
  fn(&s, arg);
  updateLines(n);
}

extern "C" void soc_isp_reset(void) {
  for (unsigned n = 0; n < SOC_ISP_COUNT; n++) stopTimed(n);
  soc_isp_mcm_reset();
  std::lock_guard g(model().lock);
  for (unsigned n = 0; n < SOC_ISP_COUNT; n++) {
    Isp &isp = model().isps[n];
    isp.clear();
    isp.frames = isp.captured = isp.errors = 0;
    isp.noFrameEnd = 0;
    for (Knob &k : isp.knobs) k = Knob{};
    isp.delayed.clear();
    isp.stuckCount = 0;
    updateLines(n);
  }
  model().log.clear();
  model().logLo = model().logHi = 0;
  model().logPaused = false;
  soc_isp_stats_reset();
  soc_isp_mi_reset();
  soc_isp_safety_reset();
  soc_isp_seq_reset();
  soc_isp_tile_reset();
}

extern "C" uint32_t soc_isp_peek(unsigned isp, uint32_t offset) {
  if (isp >= SOC_ISP_COUNT || offset >= SOC_ISP_WINDOW_SIZE) return 0;
  std::lock_guard g(model().lock);
  return readLocked(model().isps[isp], offset & ~3u, false);
}

extern "C" int soc_isp_set_raw(unsigned isp, uint32_t status_offset, uint32_t bits) {
  const int grp = groupOfStatus(isp, status_offset);
  if (grp < 0) return -EINVAL;
  std::lock_guard g(model().lock);
  if (model().isps[isp].inReset) return 0;
  word(model().isps[isp], kGroups[grp].raw) |= bits;
  updateLines(isp);
  return 0;
}

extern "C" int soc_isp_set_mask(unsigned isp, uint32_t status_offset, uint32_t mask) {
  const int grp = groupOfStatus(isp, status_offset);
  if (grp < 0) return -EINVAL;
  std::lock_guard g(model().lock);
  writeLocked(isp, kGroups[grp].mask, mask);
  return 0;
}

extern "C" size_t soc_isp_access_count(void) {
  std::lock_guard g(model().lock);
  return model().log.size();
}

extern "C" int soc_isp_access_entry(size_t i, SocIspAccess *out) {
  std::lock_guard g(model().lock);
  if (i >= model().log.size()) return -ERANGE;
  *out = model().log[i];
  return 0;
}

extern "C" void soc_isp_log_filter(uint32_t lo, uint32_t hi) {
  std::lock_guard g(model().lock);
  model().logLo = lo;
  model().logHi = hi;
}

extern "C" void soc_isp_log_pause(int paused) {
  std::lock_guard g(model().lock);
  model().logPaused = paused != 0;
}

extern "C" void soc_isp_log_clear(void) {
  std::lock_guard g(model().lock);
  model().log.clear();
}

extern "C" int soc_isp_frame(unsigned isp, unsigned n) {
  if (isp >= SOC_ISP_COUNT) return -EINVAL;
  for (unsigned i = 0; i < n; i++) {
    std::lock_guard g(model().lock);  // released between frames, so firmware runs in between
    stepLocked(isp);
  }
  return 0;
}

extern "C" int soc_isp_run(unsigned isp, unsigned fps) {
  if (isp >= SOC_ISP_COUNT) return -EINVAL;
  stopTimed(isp);
  if (fps == 0) return 0;
  Model &m = model();
  std::lock_guard g(m.timedLock);
  m.timed[isp].stop = false;
  m.timed[isp].fps = fps;
  m.timed[isp].thread = std::thread(timedLoop, isp);
  return 0;
}

extern "C" uint32_t soc_isp_frame_count(unsigned isp) {
  if (isp >= SOC_ISP_COUNT) return 0;
  std::lock_guard g(model().lock);
  return model().isps[isp].frames;
}

extern "C" uint32_t soc_isp_engine_errors(unsigned isp) {
  if (isp >= SOC_ISP_COUNT) return 0;
  std::lock_guard g(model().lock);
  return model().isps[isp].errors;
}

extern "C" int soc_isp_engine_add(SocIspPhase phase, SocIspEngineFn fn, void *arg) {
  if (phase < 0 || phase >= SOC_ISP_PHASE_COUNT || !fn) return -EINVAL;
  std::lock_guard g(model().lock);
  for (unsigned i = 0; i < kEngineMax; i++) {
    Engine &e = model().engines[i];
    if (e.used) continue;
    e = {true, phase, fn, arg};
    return static_cast<int>(i);
  }
  return -ENOSPC;
}

extern "C" int soc_isp_engine_remove(int id) {
  std::lock_guard g(model().lock);
  if (id < 0 || static_cast<unsigned>(id) >= kEngineMax || !model().engines[id].used) return -ENOENT;
  model().engines[id] = Engine{};
  return 0;
}

extern "C" unsigned soc_isp_step_isp(const SocIspStep *step) { return step->n; }
extern "C" uint32_t soc_isp_step_frame(const SocIspStep *step) { return step->frame; }
extern "C" int soc_isp_step_running(const SocIspStep *step) { return step->running ? 1 : 0; }

extern "C" uint32_t soc_isp_step_read(SocIspStep *step, uint32_t offset) {
  if (offset >= SOC_ISP_WINDOW_SIZE) return 0;
  return readLocked(*step->isp, offset & ~3u, true);
}

extern "C" uint32_t soc_isp_step_read_of(SocIspStep *, unsigned isp, uint32_t offset) {
  if (isp >= SOC_ISP_COUNT || offset >= SOC_ISP_WINDOW_SIZE) return 0;
  return readLocked(model().isps[isp], offset & ~3u, false);
}

extern "C" void soc_isp_step_write(SocIspStep *step, uint32_t offset, uint32_t value) {
  if (offset < SOC_ISP_WINDOW_SIZE) writeLocked(step->n, offset & ~3u, value);
}

extern "C" void soc_isp_step_raise(SocIspStep *step, uint32_t status_offset, uint32_t bits) {
  const int grp = groupOfStatus(step->n, status_offset);
  if (grp >= 0) raise(*step->isp, static_cast<unsigned>(grp), bits);
}

extern "C" void soc_isp_step_error(SocIspStep *step) { step->isp->errors++; }

extern "C" int soc_isp_step_fetch_list(SocIspStep *step, uint32_t pa, uint32_t count) {
  return applyList(step, pa, count) ? 0 : -EFAULT;
}

extern "C" void soc_isp_step_busy_done(SocIspStep *step, uint32_t offset, uint32_t bits) {
  if (offset < SOC_ISP_WINDOW_SIZE) word(*step->isp, offset & ~3u) &= ~bits;
}

extern "C" int soc_isp_step_table_load(SocIspStep *step, uint32_t data_offset, const uint32_t *words, uint32_t count) {
  const Row *r = data_offset < SOC_ISP_WINDOW_SIZE ? map().of(data_offset & ~3u) : nullptr;
  if (!r || r->kind != Kind::Data || !words || count > kTables[r->ref].words) return -EINVAL;
  std::copy(words, words + count, step->isp->tables[r->ref].begin());
  step->isp->tableIndex[r->ref] = 0;
  return 0;
}

extern "C" int soc_isp_step_dma_read(SocIspStep *step, uint32_t pa, void *dst, uint32_t len) {
  if (len == 0 || !soc_memory_contains(pa, len)) {
    step->isp->errors++;
    return -EFAULT;
  }
  [[maybe_unused]] const BusMasterCopy dma;
  memcpy(dst, reinterpret_cast<const void *>(uintptr_t{pa}), len);
  return 0;
}

extern "C" int soc_isp_step_dma_write(SocIspStep *step, uint32_t pa, const void *src, uint32_t len) {
  if (len == 0 || !soc_memory_contains(pa, len)) {
    step->isp->errors++;
    return -EFAULT;
  }
  [[maybe_unused]] const BusMasterCopy dma;
  memcpy(reinterpret_cast<void *>(uintptr_t{pa}), src, len);
  return 0;
}

extern "C" int soc_isp_table_read(unsigned isp, uint32_t data_offset, uint32_t index, uint32_t *out) {
  if (isp >= SOC_ISP_COUNT || data_offset >= SOC_ISP_WINDOW_SIZE || !out) return -EINVAL;
  const Row *r = map().of(data_offset & ~3u);
  if (!r || r->kind != Kind::Data || r->offset != data_offset || index >= kTables[r->ref].words) return -EINVAL;
  std::lock_guard g(model().lock);
  *out = model().isps[isp].tables[r->ref][index];
  return 0;
}

extern "C" int soc_isp_fault_group(unsigned isp, uint32_t status_offset, SocIspFault fault, uint32_t bits,
                                   unsigned count) {
  const int grp = groupOfStatus(isp, status_offset);
  if (grp < 0 || fault < SOC_ISP_FAULT_DROP || fault > SOC_ISP_FAULT_REPEAT || bits == 0 ||
      (fault != SOC_ISP_FAULT_REPEAT && count == 0))
    return -EINVAL;
  std::lock_guard g(model().lock);
  model().isps[isp].knobs[grp] = {true, fault, bits, count};
  return 0;
}

extern "C" int soc_isp_fault_stuck(unsigned isp, uint32_t offset, uint32_t mask, uint32_t value) {
  if (isp >= SOC_ISP_COUNT || offset >= SOC_ISP_WINDOW_SIZE || offset % 4) return -EINVAL;
  std::lock_guard g(model().lock);
  Isp &s = model().isps[isp];
  for (unsigned i = 0; i < s.stuckCount; i++) {
    if (s.stuck[i].offset != offset) continue;
    if (mask == 0) {
      s.stuck[i] = s.stuck[--s.stuckCount];
    } else {
      s.stuck[i] = {offset, mask, value};
    }
    updateLines(isp);
    return 0;
  }
  if (mask == 0) return 0;
  if (s.stuckCount == kStuckMax) return -ENOSPC;
  s.stuck[s.stuckCount++] = {offset, mask, value};
  updateLines(isp);
  return 0;
}

extern "C" int soc_isp_fault_no_frame_end(unsigned isp, unsigned count) {
  if (isp >= SOC_ISP_COUNT) return -EINVAL;
  std::lock_guard g(model().lock);
  model().isps[isp].noFrameEnd = count;
  return 0;
}

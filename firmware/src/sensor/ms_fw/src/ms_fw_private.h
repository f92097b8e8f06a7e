// What the link core and the two boards share: the tracers, the register-table player,
// register read-modify-writes, the enable pulse, the bounded lock poll and the hand-over of
// the deserializer array under the FMC lock.
#pragma once

#include <stdint.h>

#include "amp_core_data.h"
#include "hal_i2c.h"
#include "ms_fw.h"
#include "oslayer.h"
#include "trace.h"

USE_TRACER(MS_FW_INFO);
USE_TRACER(MS_FW_WARNING);
USE_TRACER(MS_FW_ERROR);
USE_TRACER(MS_FW_ALWAYS);

namespace ms_fw {

constexpr uint8_t kPsBus = 0;
constexpr uint8_t kLockBit = 0x08;
// Lock polls give up after this many reads (seconds at the boards' poll periods); the probe
// that ran just before found the link locked, so a link that does not lock again is lost.
constexpr uint32_t kMaxLockPolls = 50;

constexpr uint8_t dev(uint32_t addr8) { return static_cast<uint8_t>(addr8 >> 1); }

// The inter-core FMC set-up lock for one scope.
class FmcLock {
 public:
  FmcLock() { get_fmcinit_lock(); }
  ~FmcLock() { release_fmcinit_lock(); }
  FmcLock(const FmcLock &) = delete;
  FmcLock &operator=(const FmcLock &) = delete;
};

// One-byte registers of a device, 1- or 2-byte register addresses.
inline RESULT rd(uint8_t bus, uint8_t device, uint16_t reg, uint8_t regSize, uint8_t *value, uint8_t count = 1) {
  return HalReadI2CReg(bus, device, reg, regSize, value, count);
}
inline RESULT wr(uint8_t bus, uint8_t device, uint16_t reg, uint8_t regSize, uint8_t value) {
  return HalWriteI2CReg(bus, device, reg, regSize, &value, 1);
}
// Reads a register and writes it back as (value & ~clear) | set; *written gets what was written.
RESULT rmw(uint8_t bus, uint8_t device, uint16_t reg, uint8_t regSize, uint8_t clear, uint8_t set,
           uint8_t *written = nullptr);

// What a table player reports of a failed transfer: the row index, the register, the result.
using TableFailure = void (*)(const char *func, int line, uint32_t row, uint16_t reg, uint8_t device, RESULT r);

struct TableOptions {
  bool readBack;              // read every written register back (the value is not compared)
  uint32_t sleepAfterFirstMs; // a pause after a write in the first row
};

// Plays a register table at a device with 2-byte register addresses: the end row stops, a
// sleep row sleeps for the value's low byte in ms, any other row writes the value's low byte;
// at most `count` rows. 0 or the failing transfer's result.
RESULT play_table(const char *func, uint8_t bus, uint8_t device, const IsiRegTableEntry_t *table, uint32_t count,
                  TableOptions options, TableFailure failure);

// An enable line of a board expander (1-byte registers on PS bus 0): low, a pause, then high
// again from the value first read, and a pause; the pulse resets the deserializer.
RESULT enable_pulse(uint8_t expander, uint8_t reg, uint8_t line, uint32_t pauseMs);
// The line low; a pause after it when pauseMs is not 0.
RESULT enable_clear(uint8_t expander, uint8_t reg, uint8_t line, uint32_t pauseMs);

// Polls a lock register every periodMs until bit 3 is set: 0, the read's result, or 16 after
// kMaxLockPolls reads. `text` is traced before each pause (null: none), the value after each
// read with `valueText` (null: none).
RESULT poll_lock(uint8_t bus, uint8_t device, uint16_t reg, uint32_t periodMs, const char *text,
                 const char *valueText);

// Up to `reads` reads of a lock register, `periodMs` apart: *locked when bit 3 was seen. 0, or
// the failed read's result (*locked then as it was).
RESULT probe_lock(uint8_t bus, uint8_t device, uint16_t reg, uint32_t reads, uint32_t periodMs, bool *locked);

// The status of an array's links from their probe (3 both, 1 A, 2 B, 4 none).
constexpr uint8_t link_status(bool a, bool b) {
  return a && b ? FMC_LINK_BOTH : a ? FMC_LINK_A : b ? FMC_LINK_B : FMC_LINK_NONE;
}

// One row per entry of the board's topology: which links have a sensor.
void trace_topology(const FmcDesEntry_t *array);

// The 13 serializer records of both boards, entry 13 empty.
#define FMC_XYLON_SERIALIZERS                                                                        \
  {&max9295_instance[0], &max9295_instance[1], &max9295_instance[2], &max9295_instance[3],           \
   &max9295_instance[4], &max9295_instance[5], &max9295_instance[6], &max9295_instance[7],           \
   &max9295_instance[8], &max9295_instance[9], &max9295_instance[10], &max9295_instance[11],         \
   &max9295_instance[12], nullptr}

// The deserializer array to and from the shared area (140 bytes, one byte at a time).
void array_to_shared(const FmcDesEntry_t *array);
void array_from_shared(FmcDesEntry_t *array);

// Writes the serializer at `from` to address `to` and programs its translation of `alias` to
// `sensor` (all 8-bit forms), with the three 0x11 writes of a both-link first link when asked.
RESULT move_serializer(uint8_t bus, uint8_t from, uint8_t to, bool readFirst);
RESULT translate(uint8_t bus, uint8_t serializer, uint8_t alias, uint8_t sensor, bool streams, bool readFirst);

// A register table written as a base table and the rows in which another table differs,
// expanded once at compile time.
struct RowEdit {
  enum Kind : uint8_t { kSet, kDrop, kInsertAfter, kMoveAfter } kind;
  uint8_t row;       // 1-based row of the base table
  uint16_t reg;      // kInsertAfter: the new row's register; kMoveAfter: the row it goes after
  uint16_t value;    // kSet, kInsertAfter
};

template <size_t N>
struct RegTable {
  IsiRegTableEntry_t rows[N];
  uint32_t count;
};

template <size_t N, size_t Base, size_t Edits>
constexpr RegTable<N> expand(const IsiRegTableEntry_t (&base)[Base], const RowEdit (&edits)[Edits]) {
  // Order of base rows (1-based) and inserted rows (negative: -(edit index + 1)).
  int order[N + Base] = {};
  size_t n = 0;
  for (size_t i = 1; i <= Base; i++) order[n++] = static_cast<int>(i);
  auto remove = [&](int item) {
    for (size_t i = 0; i < n; i++)
      if (order[i] == item) {
        for (size_t j = i; j + 1 < n; j++) order[j] = order[j + 1];
        n--;
        return;
      }
  };
  // After the anchor and the rows already inserted after it, so inserts keep their order.
  auto insert_after = [&](int anchor, int item) {
    for (size_t i = 0; i < n; i++)
      if (order[i] == anchor) {
        size_t at = i + 1;
        while (at < n && order[at] < 0) at++;
        for (size_t j = n; j > at; j--) order[j] = order[j - 1];
        order[at] = item;
        n++;
        return;
      }
  };
  for (size_t e = 0; e < Edits; e++) {
    const RowEdit &d = edits[e];
    if (d.kind == RowEdit::kDrop) remove(d.row);
    if (d.kind == RowEdit::kMoveAfter) {
      remove(d.row);
      insert_after(d.reg, d.row);
    }
    if (d.kind == RowEdit::kInsertAfter) insert_after(d.row, -static_cast<int>(e + 1));
  }
  RegTable<N> t = {};
  for (size_t i = 0; i < n && i < N; i++) {
    const int item = order[i];
    if (item < 0) {
      const RowEdit &d = edits[-item - 1];
      t.rows[i] = IsiRegTableEntry_t{d.reg, d.value};
      continue;
    }
    t.rows[i] = base[item - 1];
    for (size_t e = 0; e < Edits; e++)
      if (edits[e].kind == RowEdit::kSet && edits[e].row == item) t.rows[i].value = edits[e].value;
  }
  t.count = static_cast<uint32_t>(n);
  return t;
}

// The link plan of both Xylon boards: serializers at 0xc4, their assigned addresses, the
// sensor at 0x20 and its alias, per deserializer entry (entry 6 repeats deserializer 1).
constexpr uint8_t kXylonLinks[FMC_DES_ENTRIES][2][2] = {
    {{0xc2, 0x20}, {0xc6, 0x30}}, {{0xc8, 0x32}, {0xca, 0x34}}, {{0xcc, 0x26}, {0xce, 0x38}},
    {{0x80, 0x3a}, {0x82, 0x3c}}, {{0x84, 0x3e}, {0x86, 0x20}}, {{0x88, 0x22}, {0x8a, 0x24}},
    {{0xc8, 0x32}, {0xca, 0x34}},
};
constexpr FmcDesEntry_t xylon_entry(uint8_t defaultAddr, uint8_t assignedAddr, uint8_t index) {
  const auto &l = kXylonLinks[index];
  return FmcDesEntry_t{defaultAddr,        assignedAddr, index, 0, FMC_STATE_IDLE, FMC_LINK_NONE,
                       {0xc4, l[0][0], 0x20, l[0][1]}, {0xc4, l[1][0], 0x20, l[1][1]}, {0, 0, 0}};
}

// For tests: the link layer back to its state at power-up of the core.
void restart();
void restart_max9295();
void restart_max9296();
void restart_max96716();

}  // namespace ms_fw

// Per-block facts as data: range checks of a record's fields and register packings of a
// stored record, each a table over the fields' offsets in their record.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <span>

#include "isp_block.h"

namespace isp_fields {

// A field of a record: its byte offset and size (1, 2 or 4).
struct Field {
  uint16_t offset;
  uint8_t size;
};
#define ISP_FIELD(Record, member)                               \
  isp_fields::Field {                                           \
    static_cast<uint16_t>(offsetof(Record, member)),            \
        static_cast<uint8_t>(sizeof(((Record *)nullptr)->member)) \
  }

// The field's value, read as a shared word.
inline uint32_t load(const void *record, Field f) {
  auto *p = const_cast<uint8_t *>(static_cast<const uint8_t *>(record)) + f.offset;
  switch (f.size) {
    case 1: return isp_block::get(*p);
    case 2: return isp_block::get(*reinterpret_cast<uint16_t *>(p));
    default: return isp_block::get(*reinterpret_cast<uint32_t *>(p));
  }
}

// A bound of a field; a value outside [min, max] answers 6, traced with the message (which
// takes the caller's name) when there is one.
struct Bound {
  Field field;
  uint32_t min, max;
  const char *message;
};
template <size_t N>
RESULT check(Tracer *t, const char *who, const void *record, const Bound (&bounds)[N]) {
  for (const Bound &b : bounds) {
    const uint32_t v = load(record, b.field);
    if (v >= b.min && v <= b.max) continue;
    if (b.message) trace(0, t, b.message, who);
    return RET_OUT_OF_RANGE;
  }
  return RET_SUCCESS;
}

// Bits from..from+width-1 of a field placed in a register at `shift`.
struct Place {
  Field field;
  uint8_t shift, width, from = 0;
};
// One register of a packing: written whole (unlisted bits 0) or read first, keeping the
// bits it does not place.
struct Reg {
  uint32_t offset;
  bool whole;
  Place places[6];
};

inline uint32_t maskOf(uint8_t width) { return width >= 32 ? ~0u : (1u << width) - 1; }

inline void program(LumicIspDev_t *dev, const void *record, const Reg *regs, size_t n) {
  for (const Reg &r : std::span(regs, n)) {
    uint32_t clear = 0, set = 0;
    for (const Place &p : r.places) {
      if (p.width == 0) break;
      const uint32_t m = maskOf(p.width);
      clear |= m << p.shift;
      set |= (load(record, p.field) >> p.from & m) << p.shift;
    }
    const uint32_t old = r.whole ? 0 : isp_read_reg(dev, r.offset) & ~clear;
    isp_write_reg(dev, r.offset, old | set);
  }
}
template <size_t N>
void program(LumicIspDev_t *dev, const void *record, const Reg (&regs)[N]) {
  program(dev, record, regs, N);
}

// Copies a record into its stored place word by word, as the lower half reads it.
template <class T>
void store(T &to, const T &from) {
  const auto *src = reinterpret_cast<const uint8_t *>(&from);
  auto *dst = reinterpret_cast<uint8_t *>(&to);
  for (size_t i = 0; i < sizeof(T); i++) isp_block::put(dst[i], src[i]);
}
template <class T>
void fetch(T &to, T &from) {
  auto *src = reinterpret_cast<uint8_t *>(&from);
  auto *dst = reinterpret_cast<uint8_t *>(&to);
  for (size_t i = 0; i < sizeof(T); i++) dst[i] = isp_block::get(src[i]);
}

}  // namespace isp_fields

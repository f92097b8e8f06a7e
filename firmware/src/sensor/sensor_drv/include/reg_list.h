/* Start-up register lists built at compile time: the rows a driver fixes, and placeholder writes
 * drawn from a few register runs that no driver step reads, so that a list keeps its fixed entry
 * count and structure. */
#ifndef REG_LIST_H
#define REG_LIST_H

#include <stddef.h>
#include <stdint.h>

#include <array>

#include "isi_sensor_types.h"

namespace reg_list {

/* Placeholder registers: `count` consecutive ones from `first`. */
struct Run {
  uint16_t first;
  uint16_t count;
};

template <size_t N>
struct Builder {
  std::array<IsiRegTableEntry_t, N> rows = {};
  size_t at = 0;
  size_t placeholders = 0;  // placeholders handed out so far, across every fill

  constexpr void add(uint16_t reg, uint16_t value) { rows[at++] = {reg, value}; }
  /* A value over consecutive registers, most significant byte first. */
  constexpr void add_be(uint16_t reg, uint32_t value, unsigned bytes) {
    for (unsigned i = 0; i < bytes; i++)
      add(static_cast<uint16_t>(reg + i), static_cast<uint16_t>((value >> (8 * (bytes - 1 - i))) & 0xff));
  }
  constexpr void sleep(uint16_t ms) { add(ISI_REG_SLEEP, ms); }
  /* Placeholder writes (value 0) until the list holds `upTo` rows; the runs are used in order. */
  template <size_t R>
  constexpr void fill(const Run (&runs)[R], size_t upTo) {
    while (at < upTo) {
      size_t k = placeholders++;
      for (const Run &r : runs) {
        if (k < r.count) {
          add(static_cast<uint16_t>(r.first + k), 0);
          break;
        }
        k -= r.count;
      }
    }
  }
};

}  // namespace reg_list

#endif

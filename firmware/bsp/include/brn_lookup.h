/* The configuration-table lookup of the drivers (C++ only): the row whose base address is
 * the given one (0: the first row), up to the empty terminator row; null when none is. */
#ifndef BRN_LOOKUP_H
#define BRN_LOOKUP_H

#ifdef __cplusplus
#include <stdint.h>

namespace brn {

template <class Row, unsigned N>
const Row *lookup_config(const Row (&table)[N], uint32_t baseAddress) {
  for (const Row &row : table) {
    if (row.Name == nullptr) break;
    if (baseAddress == 0 || row.BaseAddress == baseAddress) return &row;
  }
  return nullptr;
}

}  // namespace brn
#endif

#endif

// Region registers each core's start-up programs, worked out by hand from its region table:
// base register = base | attribute bits 0-4, limit register = ((base + size) & ~0x3F) |
// attribute index << 1 | enable. Only regions 2 to 4 differ between the cores.
#ifndef EXPECTED_REGIONS_H
#define EXPECTED_REGIONS_H

#include <stdint.h>

struct RegionRegs {
  uint32_t base, limit;
};

struct CoreRegions {
  unsigned core;
  RegionRegs per_core[3];  // regions 2, 3, 4
};

inline constexpr RegionRegs kCommonRegions[14] = {
    {0x00000006, 0x00001FC1}, {0x00002002, 0x00020001}, {0, 0}, {0, 0}, {0, 0},
    {0x1E0A801A, 0x1E4E7FC7}, {0x80000002, 0x9FFFFFC3}, {0xA0000002, 0xB7FFFFC3}, {0xBBE00002, 0xBBFFFFC1},
    {0xC0000002, 0xE0FFFFC3}, {0xE2000002, 0xE21FFFC3}, {0xE8000002, 0xE87FFFC3}, {0xEA000002, 0xEDFFFFC3},
    {0xF0000002, 0xFBFFFFC3},
};

inline constexpr CoreRegions kCoreRegions[] = {
    {6, {{0x0C000002, 0x0F6FEFC1}, {0x0F6FF01A, 0x0F7FFFC7}, {0x0F80001A, 0x10828FC7}}},
    {7, {{0x1082A002, 0x13F28FC1}, {0x13F2901A, 0x14029FC7}, {0x1402A01A, 0x15052FC7}}},
    {8, {{0x15054002, 0x18752FC1}, {0x1875301A, 0x18853FC7}, {0x1885401A, 0x1987CFC7}}},
    {9, {{0x1987E002, 0x1CF7CFC1}, {0x1CF7D01A, 0x1D07DFC7}, {0x1D07E01A, 0x1E0A6FC7}}},
};

// Region r (0..13) of a core.
inline RegionRegs expected_region(const CoreRegions &c, unsigned r) {
  return r >= 2 && r <= 4 ? c.per_core[r - 2] : kCommonRegions[r];
}

#endif

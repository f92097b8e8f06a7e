// Register map of the input buffer adapters.
#ifndef IBA_REGS_H
#define IBA_REGS_H

#include <stdint.h>

namespace iba {

// One bank of five adapter windows per ISP pair.
constexpr uint32_t kBanks[] = {0xE8520000, 0xE8620000, 0xE8720000};
constexpr uint32_t kWindowStride = 0x1000;

constexpr uint32_t kPixelWidth = 0x00;  // 1, 2 or 3 for 1, 2 or 4 pixels per clock
constexpr uint32_t kHres = 0x04;
constexpr uint32_t kVres = 0x08;
constexpr uint32_t kVirtualChannel = 0x24;

// Adapter 3 of a pair can feed either ISP: its demultiplexer word, 0 for the even ISP.
constexpr uint32_t kDemuxAdapter = 3;
constexpr uint32_t kDemux[] = {0xE8582030, 0xE8682030, 0xE8782030};

constexpr uint32_t window(uint32_t isp, uint32_t adapter) { return kBanks[isp / 2] + adapter * kWindowStride; }

}  // namespace iba

#endif

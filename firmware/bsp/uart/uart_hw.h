// Serial console registers. Its line settings are made before the firmware starts.
#ifndef UART_HW_H
#define UART_HW_H

#include <stdint.h>

namespace brn::uart {
constexpr uint32_t kBase = 0xF1930000;
constexpr uint32_t kData = 0x00;
constexpr uint32_t kFlag = 0x18;
constexpr uint32_t kFlagRxEmpty = 1u << 4;
constexpr uint32_t kFlagTxFull = 1u << 5;
}  // namespace brn::uart

#endif

// Register map of the output buffer adapters.
#ifndef OBA_REGS_H
#define OBA_REGS_H

#include <stdint.h>

namespace oba {

constexpr uint32_t kWindows[] = {0xE8540000, 0xE8541000, 0xE8640000, 0xE8641000, 0xE8740000, 0xE8741000};

// Each setting has one register per path, path 1's right after path 0's.
constexpr uint32_t kPixelMode = 0x00;
constexpr uint32_t kDataFormat = 0x08;
constexpr uint32_t kDataType = 0x10;
constexpr uint32_t kPathStride = 0x04;

}  // namespace oba

#endif

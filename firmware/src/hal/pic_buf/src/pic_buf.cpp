// Byte size of one picture buffer from its type, packing and dimensions.
#include "pic_buf.h"

namespace {

constexpr uint64_t kGranule = 16;  // bus granule: line lengths round up to it
constexpr uint64_t kWordBits = 128;

constexpr uint64_t ceilDiv(uint64_t a, uint64_t b) { return (a + b - 1) / b; }
constexpr uint64_t round16(uint64_t x) { return ceilDiv(x, kGranule) * kGranule; }

bool fourPerThree(uint32_t packing) { return packing == 1 || packing == 3; }
bool eightPerSixteen(uint32_t packing) { return packing == 2 || packing == 4; }

// Sample widths of the raw types.
struct RawType {
  uint32_t type, bits;
};
constexpr RawType kRawTypes[] = {{10, 8}, {11, 12}, {13, 10}, {14, 14}, {15, 16},
                                 {16, 20}, {17, 16}, {18, 24}, {19, 16}};

// Line length in 16-byte units of a raw line.
uint64_t rawUnits(uint64_t width, uint32_t bits, uint32_t packing) {
  // One 16-bit container a sample: eight samples a unit (wider samples do not fit one).
  if (eightPerSixteen(packing) && bits <= 16) return ceilDiv(width, 8);
  // Whole samples packed into each 128-bit word: 12 of 10 bits, 10 of 12, 9 of 14, ...
  if (fourPerThree(packing)) return ceilDiv(width, kWordBits / bits);
  return ceilDiv(width * bits, kWordBits);
}

// Types 3..6: line bytes by layout, then the planes the container holds.
bool chromaSize(const PicBufSizeParam_t &p, uint64_t *size) {
  const uint64_t w = p.width;
  uint64_t line;
  switch (p.layout) {
    case 0: line = fourPerThree(p.packing) ? 4 * w / 3 : w; break;
    case 1:
      line = fourPerThree(p.packing)      ? 4 * w / 3
             : eightPerSixteen(p.packing) ? ceilDiv(w, 8) * 16
                                          : ceilDiv(10 * w, kWordBits) * 16;
      break;
    case 2: line = ceilDiv(12 * w, kWordBits) * 16; break;
    default: return false;
  }
  const uint64_t plane = (p.yuvStride ? p.yuvStride : round16(line)) * uint64_t{p.height};
  switch (p.containerBits) {
    case 48:
      if (p.picType != 3 && p.picType != 6) return false;
      *size = p.picType == 6 ? plane : plane * 3;
      return true;
    case 32: *size = p.picType == 5 ? plane * 3 / 2 : plane * 2; return true;
    case 16: *size = p.picType == 3 ? plane * 3 : plane * 2; return true;
    default: return false;
  }
}

}  // namespace

extern "C" RESULT PicBufCalcSize(const PicBufSizeParam_t *pParam, uint32_t *pSize) {
  if (!pParam || !pSize) return RET_INVALID_PARM;
  const PicBufSizeParam_t &p = *pParam;
  const uint64_t w = p.width, h = p.height;
  uint64_t size;
  switch (p.picType) {
    case 3:
    case 4:
    case 5:
    case 6:
      if (!chromaSize(p, &size)) return RET_WRONG_STATE;
      break;
    case 7:
    case 8: {
      const uint64_t line = fourPerThree(p.packing) ? 4 * w / 3 : w;
      size = (p.yuvStride ? p.yuvStride : round16(line)) * h * 3;
      break;
    }
    case 9: size = w * h * 2; break;
    case 24: size = ceilDiv(32 * w, kWordBits) * 16 * h; break;
    default: {
      const RawType *raw = nullptr;
      for (const RawType &r : kRawTypes)
        if (r.type == p.picType) raw = &r;
      if (!raw) return RET_NOT_SUPPORT;
      size = (p.rawStride ? p.rawStride : rawUnits(w, raw->bits, p.packing) * 16) * h;
      break;
    }
  }
  if (size > UINT32_MAX) return RET_OUT_OF_RANGE;
  *pSize = static_cast<uint32_t>(size);
  return RET_SUCCESS;
}

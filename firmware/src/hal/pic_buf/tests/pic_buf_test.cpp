// Picture-buffer sizes by type, packing, layout and stride.
#include <gtest/gtest.h>

#include "pic_buf.h"

namespace {

struct Case {
  const char *what;
  PicBufSizeParam_t p;  // width, height, type, container bits, packing, layout, yuv stride, raw stride
  RESULT want;
  uint32_t size;
};

const Case kCases[] = {
    // Raw 10-bit lines of 1920: bit-packed 150 units (2400 bytes), 12 a word 160 (2560).
    {"10-bit packed", {1920, 1080, 13, 0, 0, 0, 0, 0}, RET_SUCCESS, 2400 * 1080},
    {"10-bit 12 a word", {1920, 1080, 13, 0, 1, 0, 0, 0}, RET_SUCCESS, 2560 * 1080},
    {"10-bit 12 a word (3)", {1920, 1, 13, 0, 3, 0, 0, 0}, RET_SUCCESS, 2560},
    {"10-bit 16-bit container", {1920, 1, 13, 0, 2, 0, 0, 0}, RET_SUCCESS, 3840},
    {"12-bit packed", {1920, 1, 11, 0, 0, 0, 0, 0}, RET_SUCCESS, 2880},
    {"12-bit 10 a word", {1920, 1, 11, 0, 1, 0, 0, 0}, RET_SUCCESS, 3072},
    {"12-bit 16-bit container", {1920, 1, 11, 0, 4, 0, 0, 0}, RET_SUCCESS, 3840},
    {"14-bit 9 a word", {1920, 1, 14, 0, 1, 0, 0, 0}, RET_SUCCESS, 214 * 16},
    {"8-bit", {1921, 2, 10, 0, 0, 0, 0, 0}, RET_SUCCESS, 121 * 16 * 2},
    {"8-bit 16-bit container", {1920, 1, 10, 0, 2, 0, 0, 0}, RET_SUCCESS, 3840},
    {"8-bit 16 a word", {1920, 1, 10, 0, 1, 0, 0, 0}, RET_SUCCESS, 1920},
    {"16-bit", {100, 3, 15, 0, 0, 0, 0, 0}, RET_SUCCESS, 208 * 3},
    {"20-bit", {1920, 1, 16, 0, 0, 0, 0, 0}, RET_SUCCESS, 4800},
    {"20-bit 16-bit container does not fit: packed", {1920, 1, 16, 0, 2, 0, 0, 0}, RET_SUCCESS, 4800},
    {"24-bit 5 a word", {1920, 1, 18, 0, 1, 0, 0, 0}, RET_SUCCESS, 384 * 16},
    {"raw stride", {1920, 1080, 13, 0, 0, 0, 4096, 2432}, RET_SUCCESS, 2432 * 1080},
    {"32-bit", {1920, 2, 24, 0, 0, 0, 0, 9999}, RET_SUCCESS, 7680 * 2},
    {"two bytes a pixel", {1920, 1080, 9, 0, 0, 0, 4096, 4096}, RET_SUCCESS, 1920 * 1080 * 2},
    {"RGB", {1920, 2, 7, 0, 0, 0, 0, 0}, RET_SUCCESS, 1920 * 2 * 3},
    {"RGB 4 per 3", {1921, 1, 8, 0, 1, 0, 0, 0}, RET_SUCCESS, 2576 * 3},
    {"RGB yuv stride", {1920, 2, 8, 0, 0, 0, 2048, 4096}, RET_SUCCESS, 2048 * 2 * 3},
    {"YUV 420 in 32", {1920, 1080, 5, 32, 0, 0, 0, 0}, RET_SUCCESS, 1920 * 1080 * 3 / 2},
    {"YUV 422 in 32", {1920, 1080, 4, 32, 0, 0, 0, 0}, RET_SUCCESS, 1920 * 1080 * 2},
    {"YUV 444 in 16", {1920, 1080, 3, 16, 0, 0, 0, 0}, RET_SUCCESS, 1920 * 1080 * 3},
    {"type 6 in 48", {1920, 2, 6, 48, 0, 0, 0, 0}, RET_SUCCESS, 1920 * 2},
    {"type 3 in 48", {1920, 2, 3, 48, 0, 0, 0, 0}, RET_SUCCESS, 1920 * 2 * 3},
    {"10-bit layout 4 per 3", {1920, 1, 4, 16, 1, 1, 0, 0}, RET_SUCCESS, 2560 * 2},
    {"10-bit layout 8 per 16", {1920, 1, 4, 16, 2, 1, 0, 0}, RET_SUCCESS, 3840 * 2},
    {"10-bit layout packed", {1920, 1, 4, 16, 0, 1, 0, 0}, RET_SUCCESS, 2400 * 2},
    {"12-bit layout", {1920, 1, 4, 16, 0, 2, 0, 0}, RET_SUCCESS, 2880 * 2},
    {"yuv stride, raw stride ignored", {1920, 1, 4, 16, 0, 0, 2048, 4096}, RET_SUCCESS, 2048 * 2},
    {"8-bit layout rounds to 16", {1921, 1, 4, 16, 0, 0, 0, 0}, RET_SUCCESS, 1936 * 2},
    {"layout 3", {1920, 1, 4, 16, 0, 3, 0, 0}, RET_WRONG_STATE, 0},
    {"container 24", {1920, 1, 4, 24, 0, 0, 0, 0}, RET_WRONG_STATE, 0},
    {"type 4 in 48", {1920, 1, 4, 48, 0, 0, 0, 0}, RET_WRONG_STATE, 0},
    {"type 12", {1920, 1080, 12, 0, 0, 0, 0, 0}, RET_NOT_SUPPORT, 0},
    {"type 20", {1920, 1080, 20, 0, 0, 0, 0, 0}, RET_NOT_SUPPORT, 0},
    {"type 0", {1920, 1080, 0, 0, 0, 0, 0, 0}, RET_NOT_SUPPORT, 0},
    {"beyond 32 bits", {65536, 65536, 15, 0, 0, 0, 0, 0}, RET_OUT_OF_RANGE, 0},
};

TEST(PicBufCalcSize, SizesByTypePackingAndStride) {
  for (const Case &c : kCases) {
    uint32_t size = 0xDEADBEEF;
    EXPECT_EQ(PicBufCalcSize(&c.p, &size), c.want) << c.what;
    EXPECT_EQ(size, c.want == RET_SUCCESS ? c.size : 0xDEADBEEF) << c.what;
  }
}

TEST(PicBufCalcSize, NullArgumentsAreRefused) {
  PicBufSizeParam_t p = {1920, 1080, 13, 0, 0, 0, 0, 0};
  uint32_t size = 0;
  EXPECT_EQ(PicBufCalcSize(nullptr, &size), RET_INVALID_PARM);
  EXPECT_EQ(PicBufCalcSize(&p, nullptr), RET_INVALID_PARM);
}

}  // namespace

// The tile-mode lens-shading conversion under sector sizes and gain tables of any content: the
// input gives the command, the 32 column and 16 row sector sizes, and the seed bytes the gain
// nodes repeat. Whatever the record, the conversion answers 0, 1 (a zero sector, or a layout
// the gradients refuse) or 10 (a picture too narrow to split), and converted sectors cover
// the picture: both halves together reach across it.
#include <stdint.h>
#include <string.h>

#include <memory>

#include "fuzz_support.h"
#include "tile_mode.h"
#include "trace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  glb_level = 0;
  constexpr size_t kHead = 1 + 2 * (LUMIC_LSC_X_SECTORS + LUMIC_LSC_Y_SECTORS);
  if (size < kHead) return 0;
  auto src = std::make_unique<LumicIspLscDev_t>(), d0 = std::make_unique<LumicIspLscDev_t>(),
       d1 = std::make_unique<LumicIspLscDev_t>();
  const uint16_t cmd = data[0] & 1 ? 0x1503 : 0x1502;
  memcpy(src->xSize, data + 1, sizeof src->xSize);
  memcpy(src->ySize, data + 1 + sizeof src->xSize, sizeof src->ySize);
  const uint8_t *seed = data + kHead;
  const size_t seeds = size - kHead;
  uint32_t n = 0;
  for (auto &table : src->matrix)
    for (auto &row : table)
      for (uint16_t &node : row) {
        node = seeds ? static_cast<uint16_t>(seed[n % seeds] << 5 | seed[(n + 1) % seeds] >> 3) : 1024;
        n++;
      }
  const RESULT rc = tile::LscTableConvert(src.get(), d0.get(), d1.get(), cmd);
  FUZZ_CHECK(rc == RET_SUCCESS || rc == RET_FAILURE || rc == RET_NOT_AVAILABLE);
  if (rc == RET_SUCCESS && cmd == 0x1503) {
    uint32_t width = 0, left = 0, right = 0;
    for (uint32_t k = 0; k < LUMIC_LSC_X_SECTORS; k++) {
      width += src->xSize[k];
      left += d0->xSize[k];
      right += d1->xSize[k];
    }
    FUZZ_CHECK(left + right >= width);
    for (uint32_t k = 0; k < LUMIC_LSC_X_SECTORS; k++) FUZZ_CHECK(d0->xSize[k] != 0 && d1->xSize[k] != 0);
  }
  return 0;
}

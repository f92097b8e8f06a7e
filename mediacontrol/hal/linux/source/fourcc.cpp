// Media-bus code and pixel fourcc, from the one table the driver uses too.
#include "mbus_fourcc_table.h"
#include "media_hal.h"

extern "C" uint32_t MediaHalCodeToFourcc(uint32_t code, uint32_t carried) {
  switch (code) {
#define MEDIA_HAL_ONE_(c, a, b, x, d) \
  case c: return MBUS_FOURCC(a, b, x, d);
    MBUS_CODE_FOURCC_LIST(MEDIA_HAL_ONE_)
#undef MEDIA_HAL_ONE_
#define MEDIA_HAL_CARRIED_(c) case c:
    MBUS_CODE_CARRIED_LIST(MEDIA_HAL_CARRIED_)
#undef MEDIA_HAL_CARRIED_
    return carried;
    default: return 0;
  }
}

extern "C" int MediaHalFourccToCode(uint32_t fourcc, uint32_t *code) {
  static constexpr struct {
    uint32_t fourcc, code;
  } kTable[] = {
#define MEDIA_HAL_ROW_(a, b, c, d, mc) {MBUS_FOURCC(a, b, c, d), mc},
      MBUS_FOURCC_LIST(MEDIA_HAL_ROW_)
#undef MEDIA_HAL_ROW_
  };
  for (const auto &row : kTable)
    if (row.fourcc == fourcc) {
      *code = row.code;
      return 0;
    }
  return KVO_ERR_ILLEGAL_PARAM;
}

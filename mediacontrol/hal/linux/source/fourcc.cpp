// Media-bus code and pixel fourcc, from the format tables the driver uses too. The driver's
// code table also names its own codes of the pad tables (0x200f, 0x2100, 0x100e), which a
// set-format event may carry as well.
#include "isp_pad_formats.h"
#include "media_hal.h"

namespace {

template <size_t N>
const IspPadFmt_t *find(const IspPadFmt_t (&table)[N], uint32_t IspPadFmt_t::*key, uint32_t value) {
  for (const IspPadFmt_t &row : table)
    if (row.*key == value) return &row;
  return nullptr;
}

}  // namespace

extern "C" uint32_t MediaHalCodeToFourcc(uint32_t code, uint32_t carried) {
  const IspPadFmt_t *row = find(isp_code_pixfmt, &IspPadFmt_t::code, code);
  if (!row) return 0;
  return row->fourcc ? row->fourcc : carried;
}

extern "C" int MediaHalFourccToCode(uint32_t fourcc, uint32_t *code) {
  const IspPadFmt_t *row = find(isp_fourcc_code, &IspPadFmt_t::fourcc, fourcc);
  if (!row) return KVO_ERR_ILLEGAL_PARAM;
  *code = row->code;
  return 0;
}

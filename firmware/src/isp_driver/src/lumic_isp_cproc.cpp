// Colour processing (group 0x2c): contrast, brightness, saturation, hue and the three ranges,
// programmed at once with every change; while off the programming only switches it off.
#include <string.h>

#include <type_traits>

#include "isp_block.h"

CREATE_TRACER(LUMIC_ISP_CPROC_INFO, "LUMIC_ISP_CPROC_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_CPROC_WARN, "LUMIC_ISP_CPROC_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_CPROC_ERROR, "LUMIC_ISP_CPROC_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;

constexpr uint32_t kCmdCproc = 0x2c00;
constexpr uint32_t kClock = 0x0010, kClockCproc = 1u << 1;
constexpr uint32_t kCtrl = 0x0800, kContrast = 0x0804, kBright = 0x0808, kSaturation = 0x080c, kHue = 0x0810;

RESULT isp_s_cproc(LumicIspDev_t *dev, void *) {
  LumicIspCprocDev_t &c = dev->cproc;
  const uint32_t clock = isp_read_reg(dev, kClock);
  const uint32_t ctrl = isp_read_reg(dev, kCtrl);
  const uint32_t enable = get(c.enable);
  trace(0, LUMIC_ISP_CPROC_INFO, "enter %s %d\n", __func__, enable);
  if (enable == 0) {
    isp_write_reg(dev, kCtrl, ctrl & ~1u);
    return RET_SUCCESS;
  }
  isp_write_reg(dev, kContrast, get(c.contrast));
  isp_write_reg(dev, kBright, static_cast<uint32_t>(get(c.bright)));
  isp_write_reg(dev, kSaturation, get(c.saturation));
  isp_write_reg(dev, kHue, get(c.hue));
  isp_write_reg(dev, kClock, clock | kClockCproc);
  const uint32_t bits = 1u | (get(c.lumaOutFull) & 1) << 1 | (get(c.lumaInFull) & 1) << 2 |
                        (get(c.chromaOutFull) & 1) << 3;
  isp_write_reg(dev, kCtrl, (ctrl & ~0xfu) | bits);
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kSubs[] = {{kCmdCproc, isp_s_cproc}};

}  // namespace

const isp_block::Rows isp_block::kCprocRows = {ISP_BLOCK_CPROC, 0x2c, 31, "isp_drv_cproc_priv_cmd", kSubs, 1,
                                               nullptr, isp_block::Policy::None};

namespace {

const isp_block::Rows &kCproc = isp_block::kCprocRows;

using isp_block::kOpen;
constexpr isp_block::Refusal kWithRecord[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Record, RET_WRONG_HANDLE}};
constexpr isp_block::Refusal kWithOutput[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Output, RET_WRONG_HANDLE}};

// The ranges in the order they are examined, each with its flag and refusal.
struct RangeRow {
  uint32_t LumicIspCprocDev_t::*flag;
  isp_block::Range range;
};
constexpr RangeRow kRanges[] = {
    {&LumicIspCprocDev_t::chromaOutFull, {1, 2, "%s: unsupported chroma out-range\n", RET_NOT_SUPPORT}},
    {&LumicIspCprocDev_t::lumaInFull, {1, 2, "%s: unsupported luma in-range\n", RET_NOT_SUPPORT}},
    {&LumicIspCprocDev_t::lumaOutFull, {1, 2, "%s: unsupported luma out-range\n", RET_NOT_SUPPORT}},
};

RESULT sendCproc(LumicDrvHandle_t h) { return isp_block::send(h, kCmdCproc, &h->ic_dev.cproc, true); }

RESULT setEnable(LumicDrvHandle_t h, uint32_t enable) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.cproc.enable, enable);
  return sendCproc(h);
}

RESULT wrongHandle(const char *who, RESULT rc) {
  if (rc) trace(0, LUMIC_ISP_CPROC_ERROR, "%s: wrong handle \n", who);
  return rc;
}

LumicIspColorConvRange_t rangeOf(uint32_t flag) {
  return flag == 1 ? LUMIC_ISP_COLOR_CONV_RANGE_FULL : LUMIC_ISP_COLOR_CONV_RANGE_LIMITED;
}

// An enumeration's storage as the number it holds, whatever its size on the target (one byte
// on the Cortex-R52): loading a number that names no value as the enumeration is undefined.
template <class E>
uint32_t numberOf(const E &e) {
  std::underlying_type_t<E> n;
  memcpy(&n, &e, sizeof n);
  return static_cast<uint32_t>(n);
}
}  // namespace

extern "C" {

RESULT isp_drv_cproc_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kCproc, LUMIC_ISP_CPROC_INFO, LUMIC_ISP_CPROC_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspCprocInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(kCproc, LUMIC_ISP_CPROC_INFO, LUMIC_ISP_CPROC_WARN, LUMIC_ISP_CPROC_ERROR);
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  LumicIspCprocDev_t &c = h->ic_dev.cproc;
  put(c.enable, 0u);
  put(c.contrast, uint8_t{128});
  put(c.bright, 0);
  put(c.saturation, uint8_t{128});
  put(c.hue, uint8_t{0});
  put(c.lumaOutFull, 0u);
  put(c.chromaOutFull, 0u);
  put(c.lumaInFull, 0u);
  return sendCproc(h);
}

RESULT LumicIspCprocRelease(LumicDrvHandle_t h) { return setEnable(h, 0); }
RESULT LumicIspCprocEnable(LumicDrvHandle_t h) { return setEnable(h, 1); }
RESULT LumicIspCprocDisable(LumicDrvHandle_t h) { return setEnable(h, 0); }

RESULT LumicIspCprocSetConfig(LumicDrvHandle_t h, const LumicIspCprocConfig_t *pConfig) {
  if (const RESULT rc = wrongHandle(__func__, isp_block::refuse(h, kWithRecord, pConfig, nullptr))) return rc;
  LumicIspCprocDev_t &c = h->ic_dev.cproc;
  put(c.contrast, pConfig->contrast);
  put(c.bright, pConfig->bright);
  put(c.saturation, pConfig->saturation);
  put(c.hue, pConfig->hue);
  return sendCproc(h);
}

RESULT LumicIspCprocGetConfig(LumicDrvHandle_t h, LumicIspCprocConfig_t *pConfig) {
  if (const RESULT rc = wrongHandle(__func__, isp_block::refuse(h, kWithOutput, nullptr, pConfig))) return rc;
  LumicIspCprocDev_t &c = h->ic_dev.cproc;
  *pConfig = {get(c.contrast), get(c.bright), get(c.saturation), get(c.hue)};
  return RET_SUCCESS;
}

// Each valid range is kept as soon as it is examined; the first invalid one ends the call
// without a command.
RESULT LumicIspCprocSetRanges(LumicDrvHandle_t h, LumicIspColorConvRange_t chromaOut, LumicIspColorConvRange_t lumaOut,
                              LumicIspColorConvRange_t lumaIn) {
  if (const RESULT rc = wrongHandle(__func__, isp_block::refuse(h, kOpen, nullptr, nullptr))) return rc;
  // Read as integers: a caller's value outside the enumeration is no value of it.
  const uint32_t given[] = {numberOf(chromaOut), numberOf(lumaIn), numberOf(lumaOut)};
  for (size_t i = 0; i < 3; i++) {
    if (const RESULT rc = isp_block::outOfRange(LUMIC_ISP_CPROC_INFO, __func__, kRanges[i].range, given[i])) return rc;
    put(h->ic_dev.cproc.*kRanges[i].flag, given[i] == LUMIC_ISP_COLOR_CONV_RANGE_FULL ? 1u : 0u);
  }
  return sendCproc(h);
}

RESULT LumicIspCprocGetRanges(LumicDrvHandle_t h, LumicIspColorConvRange_t *pChromaOut,
                              LumicIspColorConvRange_t *pLumaOut, LumicIspColorConvRange_t *pLumaIn) {
  if (const RESULT rc = wrongHandle(__func__, isp_block::refuse(h, kOpen, nullptr, nullptr))) return rc;
  if (!pChromaOut || !pLumaOut || !pLumaIn) return RET_NULL_POINTER;
  LumicIspCprocDev_t &c = h->ic_dev.cproc;
  *pChromaOut = rangeOf(get(c.chromaOutFull));
  *pLumaOut = rangeOf(get(c.lumaOutFull));
  *pLumaIn = rangeOf(get(c.lumaInFull));
  return RET_SUCCESS;
}

}  // extern "C"

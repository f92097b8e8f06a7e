// Global tone mapping (group 0x12): a 129-point tone curve behind an optional black/white
// correction, the luma coefficients and weights, and the block's 128-bin luminance histogram
// with its bounds, read from the registers or from the statistics-output block.
#include <string.h>

#include <initializer_list>
#include <utility>

#include "isp_block.h"
#include "isp_meas.h"

// Setters check their input, store it in the shared gtm state and send one of four commands; the
// lower half then builds the registers from that state, not from the argument. The full program
// command rewrites everything but does no more than switch off while enable is 0, so values stored
// in that state wait for the next enable. The two smaller commands refresh only the weights or the
// black/white correction. Statistics run the other way: the bins come from mapped memory or the
// read port, the bounds from registers, and all of them pass through gtm.stat before reaching the
// caller.
CREATE_TRACER(LUMIC_ISP_GTM_INFO, "LUMIC_ISP_GTM_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_GTM_WARN, "LUMIC_ISP_GTM_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_GTM_ERROR, "LUMIC_ISP_GTM_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;
using Gtm = LumicIspGtmDev_t;

constexpr uint16_t kCmdProgram = 0x1200, kCmdStat = 0x1201, kCmdBaseSlope = 0x1202, kCmdWeights = 0x1203;
constexpr uint32_t kIrqMask = 0x05bc, kIrqGtm = 1u << 31, kOutW = 0x059c, kOutH = 0x05a0;
constexpr uint32_t kCtrl = 0x0a00, kCoeff = 0x0a04, kWeights = 0x0a08, kBase = 0x0a0c, kSlope = 0x0a10;
constexpr uint32_t kStep = 0x0a14, kCurveIndex = 0x0a18, kCurveData = 0x0a1c, kHist = 0x0a20, kLumaMin = 0x0a24,
                   kLumaMax = 0x0a28, kUpdate = 0x0a44, kHistIndex = 0x0a48;

// ---- Lower half ----

void writeCtrl(LumicIspDev_t *dev) {
  // The handlers write their values first and call this last. The control word is 3 with the
  // black/white correction on and 1 with it off.
  isp_write_reg(dev, kUpdate, 6);
  isp_write_reg(dev, kCtrl, 1u | (get(dev->gtm.bwCorrectEnable) & 1u) << 1);
}

void writeWeights(LumicIspDev_t *dev) {
  Gtm &g = dev->gtm;
  // The top byte of this register is not part of the coefficients, so it is read and put back.
  // Coefficients 38, 75 and 15 pack to 0x0f4b26 below it. The weights fill their whole register
  // and need no read.
  const uint32_t c = isp_read_reg(dev, kCoeff) & 0xff000000u;
  isp_write_reg(dev, kCoeff, c | get(g.rCoeff) | uint32_t{get(g.gCoeff)} << 8 | uint32_t{get(g.bCoeff)} << 16);
  isp_write_reg(dev, kWeights, get(g.weight0) | uint32_t{get(g.weight1)} << 8 | uint32_t{get(g.weight2)} << 16 |
                                   uint32_t{get(g.lightnessWeight)} << 24);
}

void writeBaseSlope(LumicIspDev_t *dev) {
  // With the correction off the registers keep their earlier base and slope. The stored pair is
  // written by the first full program that finds both enable and bwCorrectEnable set.
  if (get(dev->gtm.bwCorrectEnable) != 1) return;
  isp_write_reg(dev, kBase, get(dev->gtm.base));
  isp_write_reg(dev, kSlope, static_cast<uint32_t>(get(dev->gtm.slope)));
}

// The first odd step whose square covers the output over 65535, so no bin counts more
// pixels than its 16 bits hold; none (an output above 125 x 125 x 65535) keeps the old one.
void writeSteps(LumicIspDev_t *dev) {
  Gtm &g = dev->gtm;
  const uint32_t old = isp_read_reg(dev, kStep);
  // The masks limit the size to 32767 x 16383, so q is at most 8191 and the loop stops at step 91
  // (91 x 91 = 8281) at the latest.
  const uint64_t w = isp_read_reg(dev, kOutW) & 0x7fffu, h = isp_read_reg(dev, kOutH) & 0x3fffu;
  const uint64_t q = w * h / 65535;
  // For 1920 x 1080, q is 2073600 / 65535 = 31; 5 x 5 = 25 is too small and 7 x 7 = 49 is enough,
  // so both steps become 7. An output of zero size gives q = 0 and step 1.
  for (uint32_t s = 1; s <= 125; s += 2)
    if (uint64_t{s} * s >= q) {
      put(g.statStepX, static_cast<uint8_t>(s));
      put(g.statStepY, static_cast<uint8_t>(s));
      break;
    }
  // The horizontal step takes bits 0 to 6 and the vertical one bits 7 to 13, so 7 and 7 give
  // 0x387; the bits above keep the value read before.
  isp_write_reg(dev, kStep, (old & ~0x3fffu) | (get(g.statStepX) & 0x7fu) | (get(g.statStepY) & 0x7fu) << 7);
}

RESULT isp_s_gtm(LumicIspDev_t *dev, void *) {
  Gtm &g = dev->gtm;
  const uint32_t mask = isp_read_reg(dev, kIrqMask);
  if (get(g.enable) == 0) {
    // Other bits of the mask register do not belong to this block, so only bit 31 changes, here
    // and in the enable path.
    isp_write_reg(dev, kIrqMask, mask & ~kIrqGtm);
    isp_write_reg(dev, kCtrl, 0);
    return RET_SUCCESS;
  }
  isp_write_reg(dev, kIrqMask, mask | kIrqGtm);
  writeWeights(dev);
  writeSteps(dev);
  writeBaseSlope(dev);
  // The curve goes through a single data port, so the index has to be back at 0 before the first
  // point is written.
  isp_write_reg(dev, kCurveIndex, 0);
  uint32_t curve[LUMIC_GTM_POINTS];
  // The points are shared with the setters and are read through get into a plain local array,
  // which the table write can then take.
  isp_block::getAll(curve, g.luma, LUMIC_GTM_POINTS);
  isp_write_tbl_all(dev, kCurveData, curve, LUMIC_GTM_POINTS);
  // Last, so that the update and control writes follow the complete set of weights, steps, base,
  // slope and curve.
  writeCtrl(dev);
  return RET_SUCCESS;
}

RESULT isp_s_gtm_bw_cor_base_slope(LumicIspDev_t *dev, void *) {
  writeBaseSlope(dev);
  writeCtrl(dev);
  return RET_SUCCESS;
}

RESULT isp_s_gtm_weights(LumicIspDev_t *dev, void *) {
  writeWeights(dev);
  writeCtrl(dev);
  return RET_SUCCESS;
}

// The bins from the read port while statistics output is off; the bounds always.
RESULT isp_g_gtmdata(LumicIspDev_t *dev, void *arg) {
  if (!arg) return -22;
  auto &stat = *static_cast<LumicIspGtmStatBlock_t *>(arg);
  // With statistics output on, the bins in stat are left alone, because LumicIspGtmStat has
  // already had them filled from memory; reading the port here would overwrite them.
  if (get(dev->sta.staEnable) == 0) {
    isp_write_reg(dev, kHistIndex, 0);
    // Each read of the port yields two bins, the even one in the low half: 0x00030005 puts 5 in
    // bin 2i and 3 in bin 2i + 1. The address stays the same, so the loop relies on the index
    // reset above and on the port moving on with each read.
    for (uint32_t i = 0; i < LUMIC_GTM_BINS / 2; i++) {
      const uint32_t two = isp_read_reg(dev, kHist);
      put(stat.hist[2 * i], two & 0xffffu);
      put(stat.hist[2 * i + 1], two >> 16);
    }
  }
  put(stat.lumaMin, isp_read_reg(dev, kLumaMin));
  put(stat.lumaMax, isp_read_reg(dev, kLumaMax));
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kSubs[] = {{kCmdProgram, isp_s_gtm},
                                       {kCmdStat, isp_g_gtmdata},
                                       {kCmdBaseSlope, isp_s_gtm_bw_cor_base_slope},
                                       {kCmdWeights, isp_s_gtm_weights}};

}  // namespace

// The 4 is the number of entries in kSubs, so adding a command changes both. There is no pending
// flag and no deferral policy, as the handlers write their registers at once.
const isp_block::Rows isp_block::kGtmRows = {
    ISP_BLOCK_GTM, 0x12, 14, "isp_drv_gtm_priv_cmd", kSubs, 4, nullptr, isp_block::Policy::None};

namespace {

const isp_block::Rows &kGtmBlock = isp_block::kGtmRows;

// ---- Upper half ----

// The tone curve's input axis: runs of equal steps from 0, each {first point, step, steps},
// then from 192 runs of six steps whose step doubles, nine steps of 2^20 and a last one to
// 2^24 - 1. The default curve is each point / 16 rounded half up, the last one cut to 20 bits.
constexpr auto kDefaultCurve = [] {
  struct {
    uint32_t v[LUMIC_GTM_POINTS];
  } c{};
  uint32_t x[LUMIC_GTM_POINTS] = {};
  uint32_t i = 0;
  // The index i carries over from run to run, and each step fills the point after it. The runs
  // must add up to LUMIC_GTM_POINTS - 1 steps: 28 up to 192, 90 doubling, then 9 and 1 make 128.
  // One step too many writes past x and fails to compile; too few leave zeros at the end.
  auto run = [&](uint32_t step, uint32_t steps) {
    for (uint32_t k = 0; k < steps; k++, i++) x[i + 1] = x[i] + step;
  };
  run(1, 2);
  run(2, 7);
  run(4, 6);
  run(8, 7);
  run(16, 6);
  for (uint32_t step = 32; step <= 524288; step *= 2) run(step, 6);
  run(1048576, 9);
  run(1048575, 1);
  // Input 8 gives 16 / 16 = 1, while input 6 gives 14 / 16 = 0; input 192 gives 200 / 16 = 12.
  for (uint32_t k = 0; k < LUMIC_GTM_POINTS; k++) c.v[k] = (x[k] + 8) / 16;
  // The last input, 16777215, would round to 1048576, one more than 20 bits hold, and the curve
  // setter would refuse such a point.
  c.v[LUMIC_GTM_POINTS - 1] = LUMIC_GTM_POINT_MAX;
  return c;
}();

using isp_block::kOpen;
constexpr isp_block::Refusal kWithRecord[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Record, RET_NULL_POINTER}};
constexpr isp_block::Refusal kWithOutput[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Output, RET_NULL_POINTER}};

constexpr uint32_t kUnitMax = 128, kBaseMax = 0xffffff;

RESULT send(LumicDrvHandle_t h, uint16_t cmd, void *arg, const char *who) {
  const RESULT rc = isp_block::send(h, cmd, arg, true);
  if (rc != RET_SUCCESS) trace(0, LUMIC_ISP_GTM_ERROR, "%s: call lumic_ioctl failed\n", who);
  return rc;
}
// Passes the whole block only to have an argument: the program, slope and weight handlers ignore
// it. The statistics command writes through its argument, so it uses the overload above with the
// stat block.
RESULT send(LumicDrvHandle_t h, uint16_t cmd, const char *who) { return send(h, cmd, &h->ic_dev.gtm, who); }

// The first value above its bound, in the order given: 6 with its message.
RESULT checkUnits(const char *who, std::initializer_list<std::pair<uint32_t, const char *>> values) {
  // The message is itself the format string, so every one passed in must hold exactly one %s,
  // which takes the caller's name.
  for (const auto &[v, message] : values)
    if (v > kUnitMax) {
      trace(0, LUMIC_ISP_GTM_ERROR, message, who);
      return RET_OUT_OF_RANGE;
    }
  return RET_SUCCESS;
}

// Shared by the setter and the getter, which name their values differently and so bring their own
// messages. Base may use 24 bits; slope is limited only to not being negative.
RESULT checkBaseSlope(const char *who, uint32_t base, int32_t slope, const char *baseMessage,
                      const char *slopeMessage) {
  if (base > kBaseMax) {
    trace(0, LUMIC_ISP_GTM_ERROR, baseMessage, who);
    return RET_OUT_OF_RANGE;
  }
  if (slope < 0) {
    trace(0, LUMIC_ISP_GTM_ERROR, slopeMessage, who);
    return RET_OUT_OF_RANGE;
  }
  return RET_SUCCESS;
}

// The member pointer lets one function serve both switches. Either one sends the full program, so
// turning the correction on also writes base and slope, provided enable is set; otherwise the
// switch is only stored. A failed send leaves the new value stored.
RESULT setSwitch(LumicDrvHandle_t h, uint32_t Gtm::*which, uint32_t on, const char *who) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.gtm.*which, on);
  return send(h, kCmdProgram, who);
}

}  // namespace

extern "C" {

RESULT isp_drv_gtm_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kGtmBlock, LUMIC_ISP_GTM_INFO, LUMIC_ISP_GTM_ERROR, pDev, cmd, pArg);
}

// Everything is stored before the send, but enable is 0, so the command just clears the interrupt
// bit and the control register. The default curve, weights and coefficients reach the hardware
// with the first enable.
RESULT LumicIspGtmInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(kGtmBlock, LUMIC_ISP_GTM_INFO, LUMIC_ISP_GTM_WARN, LUMIC_ISP_GTM_ERROR);
  if (!h) return RET_WRONG_HANDLE;
  Gtm &g = h->ic_dev.gtm;
  put(g.enable, 0u);
  put(g.bwCorrectEnable, 0u);
  put(g.statStepX, uint8_t{1});
  put(g.statStepY, uint8_t{1});
  put(g.rCoeff, uint8_t{38});
  put(g.gCoeff, uint8_t{75});
  put(g.bCoeff, uint8_t{15});
  put(g.base, 0u);
  put(g.slope, 128);
  put(g.lightnessWeight, uint8_t{128});
  put(g.weight0, uint8_t{128});
  put(g.weight1, uint8_t{0});
  put(g.weight2, uint8_t{0});
  isp_block::putAll(g.luma, kDefaultCurve.v, LUMIC_GTM_POINTS);
  return send(h, kCmdProgram, __func__);
}

RESULT LumicIspGtmRelease(LumicDrvHandle_t h) { return h ? RET_SUCCESS : RET_WRONG_HANDLE; }

RESULT LumicIspGtmEnable(LumicDrvHandle_t h) { return setSwitch(h, &Gtm::enable, 1, __func__); }
RESULT LumicIspGtmDisable(LumicDrvHandle_t h) { return setSwitch(h, &Gtm::enable, 0, __func__); }
RESULT LumicIspGtmBWCorEnable(LumicDrvHandle_t h) { return setSwitch(h, &Gtm::bwCorrectEnable, 1, __func__); }
RESULT LumicIspGtmBWCorDisable(LumicDrvHandle_t h) { return setSwitch(h, &Gtm::bwCorrectEnable, 0, __func__); }

RESULT LumicIspGtmSetWeights(LumicDrvHandle_t h, const LumicIspGtmWeights_t *p) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, p, nullptr)) return rc;
  // All four are checked before the first one is stored, so a refused call changes nothing.
  if (const RESULT rc = checkUnits(__func__, {{p->lightnessWeight, "%s: (pWeights->lightnessWeight  out of range)\n"},
                                              {p->weight0, "%s: (pWeights->weight0  out of range)\n"},
                                              {p->weight1, "%s: (pWeights->weight1  out of range)\n"},
                                              {p->weight2, "%s: (pWeights->weight2  out of range)\n"}}))
    return rc;
  Gtm &g = h->ic_dev.gtm;
  put(g.lightnessWeight, p->lightnessWeight);
  put(g.weight0, p->weight0);
  put(g.weight1, p->weight1);
  put(g.weight2, p->weight2);
  return send(h, kCmdWeights, __func__);
}

RESULT LumicIspGtmGetWeights(LumicDrvHandle_t h, LumicIspGtmWeights_t *p) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, p)) return rc;
  Gtm &g = h->ic_dev.gtm;
  *p = {get(g.lightnessWeight), get(g.weight0), get(g.weight1), get(g.weight2)};
  // The caller's record is already filled at this point, so an out-of-range result still comes
  // with the values that caused it.
  return checkUnits(__func__, {{p->lightnessWeight, "%s: (pWeights->lightnessWeight  out of range)\n"},
                               {p->weight0, "%s: (pWeights->weight0  out of range)\n"},
                               {p->weight1, "%s: (pWeights->weight1  out of range)\n"},
                               {p->weight2, "%s: (pWeights->weight2  out of range)\n"}});
}

RESULT LumicIspGtmSetCoeff(LumicDrvHandle_t h, LumicIspGtmCoeff_t coeff) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  if (const RESULT rc = checkUnits(__func__, {{coeff.rCoeff, "%s: (coeff.rCoeff  out of range)\n"},
                                              {coeff.gCoeff, "%s: (coeff.gCoeff  out of range)\n"},
                                              {coeff.bCoeff, "%s: (coeff.bCoeff  out of range)\n"}}))
    return rc;
  Gtm &g = h->ic_dev.gtm;
  put(g.rCoeff, coeff.rCoeff);
  put(g.gCoeff, coeff.gCoeff);
  put(g.bCoeff, coeff.bCoeff);
  // Sends the full program rather than the weights command, so while enable is 0 the coefficients
  // are stored but not written.
  return send(h, kCmdProgram, __func__);
}

RESULT LumicIspGtmGetCoeff(LumicDrvHandle_t h, LumicIspGtmCoeff_t *p) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, p)) return rc;
  Gtm &g = h->ic_dev.gtm;
  *p = {get(g.rCoeff), get(g.gCoeff), get(g.bCoeff)};
  return checkUnits(__func__, {{p->rCoeff, "%s: (pCoeff->rCoeff  out of range)\n"},
                               {p->gCoeff, "%s: (pCoeff->gCoeff  out of range)\n"},
                               {p->bCoeff, "%s: (pCoeff->bCoeff  out of range)\n"}});
}

RESULT LumicIspGtmSetBWCorBaseSlope(LumicDrvHandle_t h, uint32_t base, int32_t slope) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  if (const RESULT rc =
          checkBaseSlope(__func__, base, slope, "%s: (base  out of range)\n", "%s: (slope  out of range)\n"))
    return rc;
  put(h->ic_dev.gtm.base, base);
  put(h->ic_dev.gtm.slope, slope);
  return send(h, kCmdBaseSlope, __func__);
}

RESULT LumicIspGtmGetBWCorBaseSlope(LumicDrvHandle_t h, uint32_t *pBase, int32_t *pSlope) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, pBase, pSlope)) return rc;
  // refuse receives pBase in the record position, which kWithOutput has no check for; only pSlope
  // is tested there, so pBase needs its own test before the writes below.
  if (!pBase) return RET_NULL_POINTER;
  *pBase = get(h->ic_dev.gtm.base);
  *pSlope = get(h->ic_dev.gtm.slope);
  return checkBaseSlope(__func__, *pBase, *pSlope, "%s: (*pBase  out of range)\n", "%s: (*pSlope  out of range)\n");
}

// Point by point: a point out of range ends the call with the earlier ones stored and unsent.
RESULT LumicIspGtmSetCurve(LumicDrvHandle_t h, const LumicIspGtmCurve_t *p) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, p, nullptr)) return rc;
  for (uint32_t i = 0; i < LUMIC_GTM_POINTS; i++) {
    if (p->luma[i] > LUMIC_GTM_POINT_MAX) {
      trace(0, LUMIC_ISP_GTM_ERROR, "%s: (luma[i]  out of range)\n", __func__);
      return RET_OUT_OF_RANGE;
    }
    // Points stored before a refused one are not rolled back; they go out with the next full
    // program, whichever call sends it.
    put(h->ic_dev.gtm.luma[i], p->luma[i]);
  }
  return send(h, kCmdProgram, __func__);
}

RESULT LumicIspGtmGetCurve(LumicDrvHandle_t h, LumicIspGtmCurve_t *p) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  if (!p) return RET_INVALID_PARM;
  for (uint32_t i = 0; i < LUMIC_GTM_POINTS; i++) {
    // Copied before it is checked, so on failure the caller holds every point up to and including
    // the bad one, and the rest of its array is untouched.
    p->luma[i] = get(h->ic_dev.gtm.luma[i]);
    if (p->luma[i] > LUMIC_GTM_POINT_MAX) {
      trace(0, LUMIC_ISP_GTM_ERROR, "%s: (pLuma[i]  out of range)\n", __func__);
      return RET_OUT_OF_RANGE;
    }
  }
  return RET_SUCCESS;
}

// Each ISP's histogram lies at the same place of its slice of the statistics-output block,
// its bins in the low 16 bits of each word. In tile mode every ISP of the tile adds its own.
void LumicIspGtmGetStatistics(LumicDrvHandle_t h) {
  if (!h) return;
  uint32_t mode = 0;
  if (BinderHalGetBinderMode(h->hBinder, &mode) != RET_SUCCESS) {
    trace(0, LUMIC_ISP_GTM_ERROR, "%s: Call BinderHalGetBinderMode failed\n", __func__);
    return;
  }
  uint8_t isps = 1;
  // Mode 0 reads one slice without asking for the count. In other modes a count of 0 is refused,
  // as isps - 1 would wrap in the length below.
  if (mode != 0 && (BinderHalGetIspCnt(h->hBinder, &isps) != RET_SUCCESS || isps == 0)) {
    trace(0, LUMIC_ISP_GTM_ERROR, "BinderHalGetIspCnt failed !\n");
    return;
  }
  const uint32_t address = static_cast<uint32_t>(get(h->ic_dev.sta.statisticsAddress));
  if (address == 0) return;  // no block to read
  void *local = nullptr;
  // Maps from the start of the first slice to the end of the last histogram and no further: with
  // two ISPs that is one full block, the histogram offset and 4 bytes per bin.
  const uint32_t length = LUMIC_STA_BLOCK_SIZE * (isps - 1u) + LUMIC_STA_OFFSET_GTM + 4 * LUMIC_GTM_BINS;
  if (KvoMmbMap(h->hMmb, address, length, KVO_MMB_MAP_READ, &local) != RET_SUCCESS) {
    trace(0, LUMIC_ISP_GTM_ERROR, "%s: Call KvoMmbMap failed\n", __func__);
    return;
  }
  uint32_t sums[LUMIC_GTM_BINS] = {};
  for (uint32_t n = 0; n < isps; n++) {
    const uint8_t *slice = static_cast<const uint8_t *>(local) + LUMIC_STA_BLOCK_SIZE * n + LUMIC_STA_OFFSET_GTM;
    for (uint32_t i = 0; i < LUMIC_GTM_BINS; i++) {
      uint32_t word;
      memcpy(&word, slice + 4 * i, 4);
      // A bin adds at most 65535 per ISP and the count fits 8 bits, so the sum stays below 2^24
      // and cannot overflow.
      sums[i] += word & 0xffffu;
    }
  }
  if (KvoMmbUnMap(h->hMmb, 0, local) != RET_SUCCESS) {
    trace(0, LUMIC_ISP_GTM_ERROR, "%s: Call KvoMmbUnMap failed\n", __func__);
    // The sums are already local, so a failed unmap in mode 0 still delivers them; in tile mode
    // they are dropped.
    if (mode != 0) return;
  }
  // The shared bins change only here, after a complete read, so each early return above leaves the
  // previous histogram in place.
  isp_block::putAll(h->ic_dev.gtm.stat.hist, sums, LUMIC_GTM_BINS);
}

RESULT LumicIspGtmStat(LumicDrvHandle_t h, LumicIspGtmStatistics_t *p) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, p)) return rc;
  LumicIspGtmStatBlock_t &s = h->ic_dev.gtm.stat;
  // Has to run before the send: it supplies the bins, and the command then adds the bounds. It
  // returns nothing, so a failed memory read shows up as the earlier bins and not in the result.
  if (get(h->ic_dev.sta.staEnable) == 1) LumicIspGtmGetStatistics(h);
  const RESULT rc = send(h, kCmdStat, &s, __func__);
  // Copied whatever the send returned; on failure the caller gets what the stat block last held,
  // along with the error.
  p->lumaMin = get(s.lumaMin);
  p->lumaMax = get(s.lumaMax);
  isp_block::getAll(p->hist, s.hist, LUMIC_GTM_BINS);
  return rc;
}

}  // extern "C"

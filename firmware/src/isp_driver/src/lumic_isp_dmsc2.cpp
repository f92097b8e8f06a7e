// Demosaic (group 0x2a): interpolation, the fixed filter, demoire, sharpen, sharpen line,
// skin detection, depurple and chromatic aberration correction. Every part is a range table
// the upper half checks and a register packing the lower half writes, all written at once.
#include "isp_block.h"
#include "isp_fields.h"

// Holds the demosaic settings in two shared device records, dmsc2 for most parts and dmsc for
// chromatic aberration correction, and programs the hardware from them. A setter refuses bad
// handles and records, checks ranges, stores the fields and sends the command of its part; the
// handler then packs the stored fields into registers and ignores its argument. Enable calls
// change one stored flag and send a command the same way. Several parts share the control register
// kCtrl, each owning its own bits, so a new field there must not overlap them. Getters copy the
// stored record out, and most of them run the range tables over it again.
CREATE_TRACER(LUMIC_ISP_DMSC2_INFO, "LUMIC_ISP_DMSC2_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_DMSC2_WARN, "LUMIC_ISP_DMSC2_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_DMSC2_ERROR, "LUMIC_ISP_DMSC2_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;
using isp_fields::Bound;
using isp_fields::Reg;
using D = LumicIspDmsc2Dev_t;
using C = LumicIspDmscDev_t;

constexpr uint32_t kCmdIntp = 0x2a02, kCmdDemoire = 0x2a03, kCmdSkin = 0x2a04, kCmdCac = 0x2a05,
                   kCmdSharpen = 0x2a06, kCmdSharpenLine = 0x2a07, kCmdDepurple = 0x2a08, kCmdGfilter = 0x2a09,
                   kCmdCacEnable = 0x2a13;
// Bits of kCtrl in use: 0 bypass, 1 sharpen, 2 demoire, 3 depurple, 4 skin, 5 sharpen line, 12:8
// sharpenSize, 21:16 denoiseStrength, 31:24 demosaicThr. Enabling clears bits 0, 7 and 13, a mask
// of 0x2081.
constexpr uint32_t kCtrl = 0x3e00, kBypass = 1u << 0, kEnableClears = kBypass | 1u << 7 | 1u << 13;
constexpr uint32_t kAcqWidth = 0x0410, kWidthReg = 0x3e60, kWidthConst = 0x039cu << 16;
// The mode is the two-bit field 2:1 and "on" is the value 1 in it, so 0x2 in the register. Bit 0
// beside it is the enable, written through kCacEnable.
constexpr uint32_t kCacCtrl = 0x3e44, kCacMode = 3u << 1, kCacModeOn = 1u << 1;

// F names a field of the dmsc2 record and G one of the dmsc record. A table built with F has to be
// programmed from &dev->dmsc2 and one built with G from &dev->dmsc, or the wrong memory would be
// packed.
#define F(member) ISP_FIELD(D, member)
#define G(member) ISP_FIELD(C, member)

// The register packings, in write order.
constexpr Reg kIntp[] = {
    {0x3e04, true, {{F(intp.cfg.dmscDirThrMin), 0, 12}, {F(intp.cfg.dmscDirThrMax), 12, 12}}},
    {kCtrl, false, {{F(intp.cfg.demosaicThr), 24, 8}}},
};
// Each field entry gives the shift and then the width. The R ratios go up to 256, which needs nine
// bits and not eight: demoireR1 256 and demoireR2 128 contribute 0x00100000 and 0x10000000 to
// 0x3e0c.
constexpr Reg kDemoire[] = {
    {0x3e08, false, {{F(demoire.cfg.demoireSatShrink), 0, 6}, {F(demoire.cfg.demoireAreaThr), 8, 6}}},
    {0x3e0c, true,
     {{F(demoire.cfg.demoireT1), 0, 8},
      {F(demoire.cfg.demoireT2Shift), 8, 4},
      {F(demoire.cfg.demoireR1), 12, 9},
      {F(demoire.cfg.demoireR2), 21, 9}}},
    {0x3e10, false,
     {{F(demoire.cfg.demoireEdgeT1), 0, 9},
      {F(demoire.cfg.demoireEdgeT2Shift), 9, 4},
      {F(demoire.cfg.demoireEdgeR1), 13, 9},
      {F(demoire.cfg.demoireEdgeR2), 22, 9}}},
    {kCtrl, false, {{F(demoire.enable), 2, 1}}},
};
// Minimum in bits 11:0 and maximum in 23:12, for each of the three channels: 100 and 200 pack to
// 0x000C8064.
constexpr Reg kSkin[] = {
    {0x3e38, true, {{F(skin.cfg.cbThrMin), 0, 12}, {F(skin.cfg.cbThrMax), 12, 12}}},
    {0x3e3c, false, {{F(skin.cfg.crThrMin), 0, 12}, {F(skin.cfg.crThrMax), 12, 12}}},
    {0x3e40, false, {{F(skin.cfg.yThrMin), 0, 12}, {F(skin.cfg.yThrMax), 12, 12}}},
    {kCtrl, false, {{F(skin.enable), 4, 1}}},
};
// The kCtrl row carries sharpenSize and denoiseStrength beside the enable bit, so switching
// sharpening on or off also rewrites those two from the stored record.
constexpr Reg kSharpen[] = {
    {0x3e14, true, {{F(sharpen.cfg.sharpenFactorWhite), 0, 9}, {F(sharpen.cfg.sharpenFactorBlack), 12, 9}}},
    {0x3e18, true, {{F(sharpen.cfg.sharpenClipWhite), 0, 11}, {F(sharpen.cfg.sharpenClipBlack), 12, 11}}},
    {0x3e1c, false,
     {{F(sharpen.cfg.sharpenT1), 0, 10},
      {F(sharpen.cfg.sharpenT2Shift), 12, 4},
      {F(sharpen.cfg.sharpenT3), 16, 11},
      {F(sharpen.cfg.sharpenT4Shift), 28, 4}}},
    {0x3e20, false,
     {{F(sharpen.cfg.sharpenR1), 0, 9}, {F(sharpen.cfg.sharpenR2), 9, 9}, {F(sharpen.cfg.sharpenR3), 18, 9}}},
    {kCtrl, false,
     {{F(sharpen.enable), 1, 1}, {F(sharpen.cfg.sharpenSize), 8, 5}, {F(sharpen.cfg.denoiseStrength), 16, 6}}},
};
constexpr Reg kSharpenLine[] = {
    {0x3e24, true,
     {{F(sharpenLine.cfg.sharpenLineStrength), 0, 12},
      {F(sharpenLine.cfg.sharpenLineT1), 12, 11},
      {F(sharpenLine.cfg.sharpenLineShift1), 24, 4}}},
    {0x3e28, false, {{F(sharpenLine.cfg.sharpenLineR1), 0, 9}, {F(sharpenLine.cfg.sharpenLineR2), 9, 9}}},
    {kCtrl, false, {{F(sharpenLine.enable), 5, 1}}},
};
// Cr and Cb have a bit each here, while callers see them as the single value cbCrMode;
// LumicIspDmsc2DepurpleSetCfg and its getter convert between the two forms.
constexpr Reg kDepurple[] = {
    {0x3e34, true,
     {{F(depurple.depurpleThr), 0, 8},
      {F(depurple.depurpleSatShrink), 8, 4},
      {F(depurple.crEnable), 12, 1},
      {F(depurple.cbEnable), 13, 1}}},
    {kCtrl, false, {{F(depurple.enable), 3, 1}}},
};
// The coefficients run from the high bits down, index 0 at bit 24 and index 4 at bit 0. With the
// Init defaults 2, 4, 2, 4, 10 the first register becomes 0x0210210A and the second, from 4, 2, 4,
// 2, becomes 0x00102102.
constexpr Reg kGfilter[] = {
    {0x3e2c, false,
     {{F(gfilter[0]), 24, 6}, {F(gfilter[1]), 18, 6}, {F(gfilter[2]), 12, 6}, {F(gfilter[3]), 6, 6},
      {F(gfilter[4]), 0, 6}}},
    {0x3e30, true, {{F(gfilter[5]), 18, 6}, {F(gfilter[6]), 12, 6}, {F(gfilter[7]), 6, 6}, {F(gfilter[8]), 0, 6}}},
};
// Red coefficients sit in the low half and blue in the high half of each pair. The enable is left
// out, so loading coefficients does not switch the correction on or off.
constexpr Reg kCac[] = {
    {0x3e48, true, {{G(centerH), 0, 16}, {G(centerV), 16, 16}}},
    {0x3e4c, true, {{G(aRed), 0, 16}, {G(aBlue), 16, 16}}},
    {0x3e50, true, {{G(bRed), 0, 16}, {G(bBlue), 16, 16}}},
    {0x3e54, true, {{G(cRed), 0, 16}, {G(cBlue), 16, 16}}},
    {0x3e58, true, {{G(xNf), 0, 5}, {G(xNs), 16, 4}}},
    {0x3e5c, true, {{G(yNf), 0, 5}, {G(yNs), 16, 4}}},
};
// A table of its own, so that the correction can be switched without rewriting centre and
// coefficients.
constexpr Reg kCacEnable[] = {{kCacCtrl, false, {{G(enable), 0, 1}}}};
#undef F
#undef G

void isp_enable_dmsc(LumicIspDev_t *dev) {
  // Nothing between this read and the write at the end touches kCtrl, so the value is still
  // current when it goes back with the bypass cleared.
  const uint32_t ctrl = isp_read_reg(dev, kCtrl);
  // The width is taken from the acquisition register each time the block is enabled. A changed
  // width therefore reaches kWidthReg only when the interpolation command runs again with the
  // enable set.
  const uint32_t width = isp_read_reg(dev, kAcqWidth) & 0xffff;
  // The width fills the low half under the fixed upper half: 1920 (0x0780) gives 0x039C0780. It is
  // written before the bypass is lifted.
  isp_write_reg(dev, kWidthReg, width | kWidthConst);
  isp_write_reg(dev, kCtrl, ctrl & ~kEnableClears);
}
// Sets the bypass bit alone. The enable bits of the other parts keep their values and count again
// once the bypass is cleared.
void isp_disable_dmsc(LumicIspDev_t *dev) { isp_write_reg(dev, kCtrl, isp_read_reg(dev, kCtrl) | kBypass); }

RESULT isp_set_dmsc_intp(LumicIspDev_t *dev, void *) {
  // Has to come before the enable or disable below: this writes demosaicThr into kCtrl, and both
  // of those read kCtrl back and carry the new threshold along.
  isp_fields::program(dev, &dev->dmsc2, kIntp);
  // Only the exact value 1 lifts the bypass; anything else stored here sets it.
  if (get(dev->dmsc2.intp.enable) == 1)
    isp_enable_dmsc(dev);
  else
    isp_disable_dmsc(dev);
  return RET_SUCCESS;
}

// Makes one handler with the SubCmd signature out of each table, the table being a template
// argument because the handler has no parameter to receive it. It suits only tables built with F,
// since it programs from the dmsc2 record.
template <const auto &Packing>
RESULT programPart(LumicIspDev_t *dev, void *) {
  isp_fields::program(dev, &dev->dmsc2, Packing);
  return RET_SUCCESS;
}

RESULT isp_set_dmsc_cac(LumicIspDev_t *dev, void *) {
  // Can be read ahead of the programming because no row of kCac writes this register.
  const uint32_t ctrl = isp_read_reg(dev, kCacCtrl);
  isp_fields::program(dev, &dev->dmsc, kCac);
  // Replaces the mode field and nothing else: 0x7 becomes 0x3, 0x0 becomes 0x2.
  isp_write_reg(dev, kCacCtrl, (ctrl & ~kCacMode) | kCacModeOn);  // the enable stays as it was
  return RET_SUCCESS;
}
RESULT isp_enable_dmsc_cac(LumicIspDev_t *dev, void *) {
  isp_fields::program(dev, &dev->dmsc, kCacEnable);
  return RET_SUCCESS;
}

// Interpolation and the two correction commands have handlers of their own, the first because it
// also drives the bypass, the others because they work on the dmsc record. The remaining parts
// need only their packing.
constexpr isp_block::SubCmd kSubs[] = {
    {kCmdIntp, isp_set_dmsc_intp},
    {kCmdDemoire, programPart<kDemoire>},
    {kCmdSkin, programPart<kSkin>},
    {kCmdCac, isp_set_dmsc_cac},
    {kCmdSharpen, programPart<kSharpen>},
    {kCmdSharpenLine, programPart<kSharpenLine>},
    {kCmdDepurple, programPart<kDepurple>},
    {kCmdGfilter, programPart<kGfilter>},
    {kCmdCacEnable, isp_enable_dmsc_cac},
};

}  // namespace

// The 9 is the number of rows in kSubs and has to grow with it. There is no pending flag and the
// policy is None, as no handler here defers its writes to frame end.
const isp_block::Rows isp_block::kDmscRows = {ISP_BLOCK_DMSC, 0x2a, 6,       "isp_drv_dmsc_priv_cmd",
                                              kSubs,          9,    nullptr, isp_block::Policy::None};

namespace {

const isp_block::Rows &kDmsc = isp_block::kDmscRows;

using isp_block::kHandle;
using isp_block::kOpen;
// Used by the part switches. The block enable and the correction enable go through kOpen instead.
constexpr isp_block::Refusal kChecks[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::IspUnit, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}};
constexpr isp_block::Refusal kWithRecord[] = {{Check::Handle, RET_WRONG_HANDLE},
                                              {Check::IspUnit, RET_WRONG_HANDLE},
                                              {Check::Binder, RET_WRONG_HANDLE},
                                              {Check::Record, RET_WRONG_HANDLE}};
constexpr isp_block::Refusal kWithOutput[] = {{Check::Handle, RET_WRONG_HANDLE},
                                              {Check::IspUnit, RET_WRONG_HANDLE},
                                              {Check::Binder, RET_WRONG_HANDLE},
                                              {Check::Output, RET_WRONG_HANDLE}};
// Differs from kWithOutput only in the code for a refused output, RET_NULL_POINTER in place of
// RET_WRONG_HANDLE. Callers can see the difference, so the two lists are not interchangeable.
constexpr isp_block::Refusal kCfgOutput[] = {{Check::Handle, RET_WRONG_HANDLE},
                                             {Check::IspUnit, RET_WRONG_HANDLE},
                                             {Check::Binder, RET_WRONG_HANDLE},
                                             {Check::Output, RET_NULL_POINTER}};
// The correction calls do without the IspUnit check and answer a refused record with
// RET_INVALID_PARM, unlike the other setters.
constexpr isp_block::Refusal kCacRecord[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Record, RET_INVALID_PARM}};
constexpr isp_block::Refusal kCacOutput[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Output, RET_NULL_POINTER}};

// The range tables, in the order each part checks them.
#define B(Record, member, lo, hi, msg) {ISP_FIELD(Record, member), lo, hi, msg}
using Dm = LumicIspDmsc2DemoireConfig_t;
// The limits fit the widths in kDemoire: 32 needs the six bits of the area and shrink fields, 511
// the nine of demoireEdgeT1, 256 the nine of the ratios. Raising a limit means checking its field
// width too.
constexpr Bound kDemoireBounds[] = {
    B(Dm, demoireAreaThr, 0, 32, "%s: demoireAreaThr out of range\n"),
    B(Dm, demoireSatShrink, 0, 32, "%s: demoireSatShrink out of range\n"),
    B(Dm, demoireT2Shift, 0, 8, "%s: demoireT2Shift out of range\n"),
    B(Dm, demoireEdgeT2Shift, 0, 8, "%s: demoireEdgeT2Shift out of range\n"),
    B(Dm, demoireEdgeT1, 0, 511, "%s: demoireEdgeT1 out of range\n"),
    B(Dm, demoireEdgeR1, 0, 256, "%s: demoireEdgeR1 out of range\n"),
    B(Dm, demoireEdgeR2, 0, 256, "%s: demoireEdgeR2 out of range\n"),
    B(Dm, demoireR2, 0, 256, "%s: demoireR2 out of range\n"),
    B(Dm, demoireR1, 0, 256, "%s: demoireR1 out of range\n"),
};
using Sh = LumicIspDmsc2SharpenConfig_t;
// No messages here because LumicIspDmsc2SharpenSetCfg traces one error for both shifts. The limits
// are repeated in kSharpenNamedShifts, and the two tables have to agree or a setting could be
// accepted and then refused when read back.
constexpr Bound kSharpenShifts[] = {B(Sh, sharpenT4Shift, 0, 11, nullptr), B(Sh, sharpenT2Shift, 0, 11, nullptr)};
// The set checks the shifts on their own first; the read-back checks them, named, between
// the clips and the rest.
constexpr Bound kSharpenClips[] = {
    B(Sh, sharpenFactorBlack, 0, 511, "%s: sharpenFactorBlack out of range\n"),
    B(Sh, sharpenFactorWhite, 0, 511, "%s: sharpenFactorWhite out of range\n"),
    B(Sh, sharpenClipBlack, 0, 2047, "%s: sharpenClipBlack out of range\n"),
    B(Sh, sharpenClipWhite, 0, 2047, "%s: sharpenClipWhite out of range\n"),
};
constexpr Bound kSharpenNamedShifts[] = {
    B(Sh, sharpenT4Shift, 0, 11, "%s: sharpenT4Shift out of range\n"),
    B(Sh, sharpenT2Shift, 0, 11, "%s: sharpenT2Shift out of range\n"),
};
constexpr Bound kSharpenRest[] = {
    B(Sh, sharpenT3, 0, 2047, "%s: sharpenT3 out of range\n"),
    B(Sh, sharpenT1, 0, 2047, "%s: sharpenT1 out of range\n"),
    B(Sh, sharpenR3, 0, 256, "%s: sharpenR3 out of range\n"),
    B(Sh, sharpenR2, 0, 256, "%s: sharpenR2 out of range\n"),
    B(Sh, sharpenR1, 0, 256, "%s: sharpenR1 out of range\n"),
    B(Sh, sharpenSize, 0, 16, "%s: sharpenSize out of range\n"),
    B(Sh, denoiseStrength, 0, 32, "%s: denoise out of range\n"),
};
using Sl = LumicIspDmsc2SharpenLineConfig_t;
// The shift stops at 10 although its four register bits could hold 15; the other limits match or
// stay within their field widths.
constexpr Bound kSharpenLineBounds[] = {
    B(Sl, sharpenLineShift1, 0, 10, "%s: sharpenLineShift1 out of range\n"),
    B(Sl, sharpenLineT1, 0, 2047, "%s: sharpenLineT1 out of range\n"),
    B(Sl, sharpenLineStrength, 0, 4095, "%s: sharpenLineStrength out of range\n"),
    B(Sl, sharpenLineR2, 0, 256, "%s: sharpenLineR2 out of range\n"),
    B(Sl, sharpenLineR1, 0, 256, "%s: sharpenLineR1 out of range\n"),
};
using Sk = LumicIspDmsc2SkinConfig_t;
// Looks at each value by itself. That a minimum does not exceed its maximum is tested separately
// in LumicIspDmsc2SkinSetCfg.
constexpr Bound kSkinBounds[] = {
    B(Sk, cbThrMax, 0, 4095, "%s: cbThrMax out of range\n"), B(Sk, cbThrMin, 0, 4095, "%s: cbThrMin out of range\n"),
    B(Sk, crThrMax, 0, 4095, "%s: crThrMax out of range\n"), B(Sk, crThrMin, 0, 4095, "%s: crThrMin out of range\n"),
    B(Sk, yThrMax, 0, 4095, "%s: yThrMax out of range\n"),   B(Sk, yThrMin, 0, 4095, "%s: yThrMin out of range\n"),
};
using Dp = LumicIspDmsc2DepurpleConfig_t;
// depurpleThr has a lower limit other than zero, and the 8 stored by Init is exactly that limit.
// cbCrMode covers the four combinations of two enable bits.
constexpr Bound kDepurpleBounds[] = {
    B(Dp, cbCrMode, 0, 3, "%s: cbCrMode out of range\n"),
    B(Dp, depurpleSatShrink, 0, 8, "%s: depurpleSatShrink out of range\n"),
    B(Dp, depurpleThr, 8, 255, "%s: depurpleThr out of range\n"),
};
using Cc = LumicIspDmsc2CacConfig_t;
// The centre coordinates start at 1, so a record left at zero is refused.
constexpr Bound kCacBounds[] = {
    B(Cc, centerV, 1, 8191, nullptr), B(Cc, centerH, 1, 8191, nullptr), B(Cc, aRed, 0, 511, nullptr),
    B(Cc, aBlue, 0, 511, nullptr),    B(Cc, bRed, 0, 511, nullptr),     B(Cc, bBlue, 0, 511, nullptr),
    B(Cc, cRed, 0, 511, nullptr),     B(Cc, cBlue, 0, 511, nullptr),    B(Cc, xNs, 0, 15, nullptr),
    B(Cc, xNf, 0, 31, nullptr),       B(Cc, yNs, 0, 15, nullptr),
};
// Kept apart from kCacBounds because the setter traces an extra error with the limits when this
// one field fails.
constexpr Bound kCacYNf[] = {B(Cc, yNf, 0, 31, nullptr)};
#undef B

RESULT send(LumicDrvHandle_t h, uint32_t cmd, void *arg) { return isp_block::send(h, cmd, arg, true); }

// An enable flag of a part and the command that rewrites the part.
using FlagOf = uint32_t &(*)(LumicIspDev_t &dev);
// Common path of all the switches: refuse, store the flag, send the command. The flag is stored
// before the send, so a failing send still leaves the new value in the record.
template <size_t N>
RESULT setFlag(LumicDrvHandle_t h, FlagOf flag, uint32_t value, uint32_t cmd, const isp_block::Refusal (&order)[N]) {
  if (const RESULT rc = isp_block::refuse(h, order, nullptr, nullptr)) return rc;
  put(flag(h->ic_dev), value);
  // The correction enable lives in the dmsc record and the other flags in dmsc2. The cast to void
  // * is needed because the two pointer types have no common type for the conditional operator.
  return send(h, cmd, cmd == kCmdCacEnable ? static_cast<void *>(&h->ic_dev.dmsc) : &h->ic_dev.dmsc2);
}
// The lambda captures nothing, which is what lets it convert to the plain function pointer FlagOf.
#define FLAG(path) [](LumicIspDev_t &d) -> uint32_t & { return d.path; }

// The table length is deduced from the array, so rows can be added without touching a count. The
// name in who is passed separately and may differ from the calling function.
template <size_t N>
RESULT checked(const char *who, const void *record, const Bound (&bounds)[N]) {
  return isp_fields::check(LUMIC_ISP_DMSC2_INFO, who, record, bounds);
}
// Tables checked one after the other; the first refusal answers.
template <size_t... N>
RESULT checkedAll(const char *who, const void *record, const Bound (&...bounds)[N]) {
  // The comma fold runs the tables from left to right. Once rc holds a refusal it is carried
  // through unchanged and the later tables are not looked at.
  RESULT rc = RET_SUCCESS;
  ((rc = rc == RET_SUCCESS ? checked(who, record, bounds) : rc), ...);
  return rc;
}

// Defaults after Init.
constexpr LumicIspDmsc2DemoireConfig_t kDemoireDefault = {3, 15, 256, 0, 3, 8, 256, 41, 4, 73};
// The values are positional, so reordering the fields of the record would silently move each
// default to another setting.
constexpr LumicIspDmsc2SharpenConfig_t kSharpenDefault = {120, 120, 200, 200, 0, 0, 0, 0, 256, 128, 0, 16, 0};
constexpr LumicIspDmsc2SharpenLineConfig_t kSharpenLineDefault = {5, 1000, 4095, 200, 5};
constexpr uint8_t kGfilterDefault[9] = {2, 4, 2, 4, 10, 4, 2, 4, 2};

// Programs every dmsc2 part from the values Init has just stored, stopping at the first failure
// with the later parts not sent. The chromatic aberration commands are not among them, so those
// values stay in the record only.
RESULT SetDefaultParam(LumicDrvHandle_t h) {
  // Interpolation goes last because its handler settles the bypass, after the other parts have
  // been loaded. The argument is the same for all of them, which works because the handlers read
  // the device record instead.
  for (uint32_t cmd : {kCmdDemoire, kCmdSkin, kCmdSharpen, kCmdSharpenLine, kCmdDepurple, kCmdGfilter, kCmdIntp})
    if (const RESULT rc = send(h, cmd, &h->ic_dev.dmsc2.intp)) return rc;
  return RET_SUCCESS;
}

}  // namespace

extern "C" {

RESULT isp_drv_dmsc_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kDmsc, LUMIC_ISP_DMSC2_INFO, LUMIC_ISP_DMSC2_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspDmsc2Init(LumicDrvHandle_t h) {
  isp_block::bindTracers(kDmsc, LUMIC_ISP_DMSC2_INFO, LUMIC_ISP_DMSC2_WARN, LUMIC_ISP_DMSC2_ERROR);
  // Tests with kHandle and not with kOpen, the list the digital gain Init uses.
  if (const RESULT rc = isp_block::refuse(h, kHandle, nullptr, nullptr)) return rc;
  D &d = h->ic_dev.dmsc2;
  isp_fields::store(d.intp.cfg, LumicIspDmsc2Config_t{0, 0, 4});
  // The block starts bypassed; LumicIspDmsc2Enable lifts that.
  put(d.intp.enable, 0u);
  isp_block::putAll(d.gfilter, kGfilterDefault, 9);
  put(d.demoire.enable, 0u);
  isp_fields::store(d.demoire.cfg, kDemoireDefault);
  // The one part that starts enabled. It has its bit in kCtrl after Init, but the block as a whole
  // is still bypassed.
  put(d.sharpen.enable, 1u);
  isp_fields::store(d.sharpen.cfg, kSharpenDefault);
  put(d.sharpenLine.enable, 0u);
  isp_fields::store(d.sharpenLine.cfg, kSharpenLineDefault);
  put(d.skin.enable, 0u);
  isp_fields::store(d.skin.cfg, LumicIspDmsc2SkinConfig_t{});
  put(d.depurple.enable, 0u);
  // Both channels on, which the getter reports as cbCrMode 3.
  put(d.depurple.crEnable, 1u);
  put(d.depurple.cbEnable, 1u);
  put(d.depurple.depurpleSatShrink, uint8_t{3});
  put(d.depurple.depurpleThr, uint8_t{8});
  C &c = h->ic_dev.dmsc;
  // Zeroes the coefficients and the shift and factor bytes. The centre and the correction enable
  // are not touched here.
  for (uint16_t *w : {&c.aBlue, &c.aRed, &c.bBlue, &c.bRed, &c.cBlue, &c.cRed}) put(*w, uint16_t{0});
  for (uint8_t *b : {&c.xNs, &c.xNf, &c.yNs, &c.yNf}) put(*b, uint8_t{0});
  if (const RESULT rc = SetDefaultParam(h)) {
    trace(0, LUMIC_ISP_DMSC2_ERROR, "%s: failed to SetDefaultParam\n", __func__);
    return rc;
  }
  return RET_SUCCESS;
}

// Ignores the handle and succeeds for any value, null included.
RESULT LumicIspDmsc2Release(LumicDrvHandle_t) { return RET_SUCCESS; }

// Sends the whole interpolation command, so enabling also rewrites the stored thresholds and picks
// up the current acquisition width.
RESULT LumicIspDmsc2Enable(LumicDrvHandle_t h) { return setFlag(h, FLAG(dmsc2.intp.enable), 1, kCmdIntp, kOpen); }
RESULT LumicIspDmsc2Disable(LumicDrvHandle_t h) { return setFlag(h, FLAG(dmsc2.intp.enable), 0, kCmdIntp, kOpen); }

RESULT LumicIspDmsc2SetCfg(LumicDrvHandle_t h, const LumicIspDmsc2Config_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pConfig, nullptr)) return rc;
  // Equal thresholds are accepted; a minimum of 200 with a maximum of 100 is refused although both
  // are in range. This refusal writes no trace, and demosaicThr is not examined.
  if (pConfig->dmscDirThrMax > 4095 || pConfig->dmscDirThrMin > 4095 || pConfig->dmscDirThrMin > pConfig->dmscDirThrMax)
    return RET_OUT_OF_RANGE;
  isp_fields::store(h->ic_dev.dmsc2.intp.cfg, *pConfig);
  return send(h, kCmdIntp, &h->ic_dev.dmsc2.intp);
}

RESULT LumicIspDmsc2GetCfg(LumicDrvHandle_t h, LumicIspDmsc2Config_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kCfgOutput, nullptr, pConfig)) return rc;
  // The copy is made before the check, so the caller's record is filled even when the answer is a
  // refusal. The getters below that check ranges work the same way.
  isp_fields::fetch(*pConfig, h->ic_dev.dmsc2.intp.cfg);
  constexpr Bound kRead[] = {
      {ISP_FIELD(LumicIspDmsc2Config_t, dmscDirThrMax), 0, 4095, "%s: dmscDirThrMax out of range\n"},
      {ISP_FIELD(LumicIspDmsc2Config_t, dmscDirThrMin), 0, 4095, "%s: dmscDirThrMin out of range\n"}};
  return checked(__func__, pConfig, kRead);
}

RESULT LumicIspDmsc2DemoireEnable(LumicDrvHandle_t h) { return setFlag(h, FLAG(dmsc2.demoire.enable), 1, kCmdDemoire, kChecks); }
RESULT LumicIspDmsc2DemoireDisable(LumicDrvHandle_t h) { return setFlag(h, FLAG(dmsc2.demoire.enable), 0, kCmdDemoire, kChecks); }

RESULT LumicIspDmsc2DemoireSetCfg(LumicDrvHandle_t h, const LumicIspDmsc2DemoireConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pConfig, nullptr)) return rc;
  if (const RESULT rc = checked(__func__, pConfig, kDemoireBounds)) return rc;
  // Stored only after the checks have passed, so a refused record leaves the previous settings in
  // place.
  isp_fields::store(h->ic_dev.dmsc2.demoire.cfg, *pConfig);
  return send(h, kCmdDemoire, &h->ic_dev.dmsc2.demoire);
}

RESULT LumicIspDmsc2DemoireGetCfg(LumicDrvHandle_t h, LumicIspDmsc2DemoireConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, pConfig)) return rc;
  isp_fields::fetch(*pConfig, h->ic_dev.dmsc2.demoire.cfg);
  // The trace carries this fixed name and not that of the getter, which matters when searching a
  // log.
  return checked("ValidateDemoireParm", pConfig, kDemoireBounds);
}

RESULT LumicIspDmsc2SharpenEnable(LumicDrvHandle_t h) { return setFlag(h, FLAG(dmsc2.sharpen.enable), 1, kCmdSharpen, kChecks); }
RESULT LumicIspDmsc2SharpenDisable(LumicDrvHandle_t h) { return setFlag(h, FLAG(dmsc2.sharpen.enable), 0, kCmdSharpen, kChecks); }

RESULT LumicIspDmsc2SharpenSetCfg(LumicDrvHandle_t h, const LumicIspDmsc2SharpenConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pConfig, nullptr)) return rc;
  // Any failure of the shifts is answered with RET_OUT_OF_RANGE and an error trace of its own,
  // ahead of the other fields.
  if (checked(__func__, pConfig, kSharpenShifts) != RET_SUCCESS) {
    trace(0, LUMIC_ISP_DMSC2_ERROR, "%s:  sharpen thr config out of range!\n", __func__);
    return RET_OUT_OF_RANGE;
  }
  // The shifts are left out as they have already passed. A refusal from here is traced under the
  // name ValidateParameter.
  if (const RESULT rc = checkedAll("ValidateParameter", pConfig, kSharpenClips, kSharpenRest)) return rc;
  isp_fields::store(h->ic_dev.dmsc2.sharpen.cfg, *pConfig);
  return send(h, kCmdSharpen, &h->ic_dev.dmsc2.sharpen);
}

RESULT LumicIspDmsc2SharpenGetCfg(LumicDrvHandle_t h, LumicIspDmsc2SharpenConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, pConfig)) return rc;
  isp_fields::fetch(*pConfig, h->ic_dev.dmsc2.sharpen.cfg);
  return checkedAll(__func__, pConfig, kSharpenClips, kSharpenNamedShifts, kSharpenRest);
}

RESULT LumicIspDmsc2SharpenLineSetCfg(LumicDrvHandle_t h, const LumicIspDmsc2SharpenLineConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pConfig, nullptr)) return rc;
  if (const RESULT rc = checked(__func__, pConfig, kSharpenLineBounds)) return rc;
  isp_fields::store(h->ic_dev.dmsc2.sharpenLine.cfg, *pConfig);
  return send(h, kCmdSharpenLine, &h->ic_dev.dmsc2.sharpenLine);
}

RESULT LumicIspDmsc2SharpenLineGetCfg(LumicDrvHandle_t h, LumicIspDmsc2SharpenLineConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, pConfig)) return rc;
  isp_fields::fetch(*pConfig, h->ic_dev.dmsc2.sharpenLine.cfg);
  return checked(__func__, pConfig, kSharpenLineBounds);
}

RESULT LumicIspDmsc2SharpenLineEnable(LumicDrvHandle_t h) {
  return setFlag(h, FLAG(dmsc2.sharpenLine.enable), 1, kCmdSharpenLine, kChecks);
}
RESULT LumicIspDmsc2SharpenLineDisable(LumicDrvHandle_t h) {
  return setFlag(h, FLAG(dmsc2.sharpenLine.enable), 0, kCmdSharpenLine, kChecks);
}

RESULT LumicIspDmsc2SkinSetCfg(LumicDrvHandle_t h, const LumicIspDmsc2SkinConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pConfig, nullptr)) return rc;
  if (const RESULT rc = checked(__func__, pConfig, kSkinBounds)) return rc;
  const LumicIspDmsc2SkinConfig_t &c = *pConfig;
  // Catches crossed pairs the range table lets through: cbThrMin 300 with cbThrMax 200 is refused,
  // equal values pass.
  if (c.cbThrMax < c.cbThrMin || c.crThrMax < c.crThrMin || c.yThrMax < c.yThrMin) {
    trace(0, LUMIC_ISP_DMSC2_ERROR, "%s: skin thr config wrong!\n", __func__);
    return RET_OUT_OF_RANGE;
  }
  isp_fields::store(h->ic_dev.dmsc2.skin.cfg, c);
  return send(h, kCmdSkin, &h->ic_dev.dmsc2.skin);
}

RESULT LumicIspDmsc2SkinGetCfg(LumicDrvHandle_t h, LumicIspDmsc2SkinConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, pConfig)) return rc;
  isp_fields::fetch(*pConfig, h->ic_dev.dmsc2.skin.cfg);
  return checked(__func__, pConfig, kSkinBounds);
}

RESULT LumicIspDmsc2SkinEnable(LumicDrvHandle_t h) { return setFlag(h, FLAG(dmsc2.skin.enable), 1, kCmdSkin, kChecks); }
RESULT LumicIspDmsc2SkinDisable(LumicDrvHandle_t h) { return setFlag(h, FLAG(dmsc2.skin.enable), 0, kCmdSkin, kChecks); }

RESULT LumicIspDmsc2DepurpleSetCfg(LumicDrvHandle_t h, const LumicIspDmsc2DepurpleConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pConfig, nullptr)) return rc;
  if (const RESULT rc = checked(__func__, pConfig, kDepurpleBounds)) return rc;
  auto &d = h->ic_dev.dmsc2.depurple;
  // Bit 0 of cbCrMode switches Cr and bit 1 switches Cb, so mode 2 stores crEnable 0 and cbEnable
  // 1. The enable of the whole part is a separate flag and stays as it was.
  put(d.crEnable, pConfig->cbCrMode & 1);
  put(d.cbEnable, pConfig->cbCrMode >> 1 & 1);
  put(d.depurpleSatShrink, pConfig->depurpleSatShrink);
  put(d.depurpleThr, pConfig->depurpleThr);
  return send(h, kCmdDepurple, &d);
}

RESULT LumicIspDmsc2DepurpleGetCfg(LumicDrvHandle_t h, LumicIspDmsc2DepurpleConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, pConfig)) return rc;
  auto &d = h->ic_dev.dmsc2.depurple;
  // The inverse of the split in the setter: cbEnable 1 and crEnable 0 give 2 again.
  pConfig->cbCrMode = get(d.cbEnable) << 1 | get(d.crEnable);
  pConfig->depurpleSatShrink = get(d.depurpleSatShrink);
  pConfig->depurpleThr = get(d.depurpleThr);
  return checked(__func__, pConfig, kDepurpleBounds);
}

RESULT LumicIspDmsc2DepurpleEnable(LumicDrvHandle_t h) { return setFlag(h, FLAG(dmsc2.depurple.enable), 1, kCmdDepurple, kChecks); }
RESULT LumicIspDmsc2DepurpleDisable(LumicDrvHandle_t h) { return setFlag(h, FLAG(dmsc2.depurple.enable), 0, kCmdDepurple, kChecks); }

RESULT LumicIspDmsc2CacSetConfig(LumicDrvHandle_t h, const LumicIspDmsc2CacConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kCacRecord, pConfig, nullptr)) return rc;
  C &c = h->ic_dev.dmsc;
  // The acquisition size is refreshed also when the record is refused.
  put(c.acqWidth, uint32_t{get(h->ic_dev.input.acqWindow.width)});
  put(c.acqHeight, uint32_t{get(h->ic_dev.input.acqWindow.height)});
  if (const RESULT rc = checked(__func__, pConfig, kCacBounds)) return rc;
  if (checked(__func__, pConfig, kCacYNf) != RET_SUCCESS) {
    trace(0, LUMIC_ISP_DMSC2_ERROR, "%s: CAC_Y_NF_MIN %d, CAC_Y_NF_MAX %d, Y nf out                  of range.\n",
          __func__, 0, 31);
    return RET_OUT_OF_RANGE;
  }
  const LumicIspDmsc2CacConfig_t &r = *pConfig;
  // The order must be the order of the members in the record, blue before red in each pair,
  // because they are copied as one run.
  const uint16_t coeffs[] = {r.aBlue, r.aRed, r.bBlue, r.bRed, r.cBlue, r.cRed};
  // Writes six consecutive values starting at aBlue. This relies on the six coefficients lying
  // next to each other in the dmsc record; a member placed between them would be overwritten.
  isp_block::putAll(&c.aBlue, coeffs, 6);
  put(c.xNs, r.xNs);
  put(c.xNf, r.xNf);
  put(c.yNs, r.yNs);
  put(c.yNf, r.yNf);
  put(c.centerH, r.centerH);
  put(c.centerV, r.centerV);
  // Loads centre and coefficients and sets the mode field, but leaves the correction on or off as
  // before.
  return send(h, kCmdCac, &c);
}

// Sends the enable command alone, so the coefficients have to be loaded with
// LumicIspDmsc2CacSetConfig.
RESULT LumicIspDmsc2CacEnable(LumicDrvHandle_t h) { return setFlag(h, FLAG(dmsc.enable), 1, kCmdCacEnable, kOpen); }
RESULT LumicIspDmsc2CacDisable(LumicDrvHandle_t h) { return setFlag(h, FLAG(dmsc.enable), 0, kCmdCacEnable, kOpen); }

RESULT LumicIspDmsc2CacGetConfig(LumicDrvHandle_t h, LumicIspDmsc2CacConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kCacOutput, nullptr, pConfig)) return rc;
  // The initialiser below is positional and starts with centerV before centerH. Unlike the other
  // getters of this block, this one does not check the values again.
  C &c = h->ic_dev.dmsc;
  *pConfig = {get(c.centerV), get(c.centerH), get(c.aRed), get(c.aBlue), get(c.bRed), get(c.bBlue), get(c.cRed),
              get(c.cBlue), get(c.xNs),     get(c.xNf),     get(c.yNs),  get(c.yNf)};
  return RET_SUCCESS;
}

}  // extern "C"

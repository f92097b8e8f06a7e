// Wide dynamic range, lower half (group 0x1f): the scalar registers as packings of the block
// record, the eighteen tables through their data ports, the block geometry from the live
// acquisition size. Eleven tables of a running ISP wait for frame end.
#include <algorithm>
#include <array>

#include "isp_fields.h"
#include "isp_wdr5.h"

USE_TRACER(LUMIC_ISP_WDR5_DRV_INFO);
USE_TRACER(LUMIC_ISP_WDR5_DRV_ERROR);

namespace isp_wdr5 {

namespace {

// One fixed shape: whole words of `PerWord` values, then the values left over in one word
// (from the bottom when `PlainTail`). The shape as template arguments gives constant shifts.
template <uint32_t Bits, uint32_t PerWord, bool FromTop, bool PlainTail, class T>
uint32_t packShape(T *v, uint32_t n, uint32_t *out) {
  using isp_block::get;
  auto shift = [](bool top, uint32_t k) { return Bits * (top ? PerWord - 1 - k : k); };
  uint32_t words = 0, i = 0;
  for (; n - i >= PerWord; i += PerWord) {
    uint32_t w = 0;
    for (uint32_t k = 0; k < PerWord; k++) w |= static_cast<uint32_t>(get(v[i + k])) << shift(FromTop, k);
    out[words++] = w;
  }
  if (i < n) {
    uint32_t w = 0;
    for (uint32_t k = 0; i + k < n; k++) w |= static_cast<uint32_t>(get(v[i + k])) << shift(FromTop && !PlainTail, k);
    out[words++] = w;
  }
  return words;
}

template <class T>
uint32_t packAny(T *v, uint32_t n, Packing p, uint32_t *out) {
  using isp_block::get;
  auto at = [&](uint32_t i) { return static_cast<uint32_t>(get(v[i])); };
  switch (p) {
    case Packing::A: {
      uint32_t words = 0;
      for (uint32_t k = 0; 3 * k + 2 < n; k++) {
        const uint32_t mid = at(3 * k + 1);
        out[words++] = at(3 * k) | (mid & 0x3ffu) << 20;
        out[words++] = (mid >> 10 & 0x3ffu) << 20 | at(3 * k + 2);
      }
      for (uint32_t i = n - n % 3; i < n; i++) out[words++] = at(i);
      return words;
    }
    case Packing::B: return packShape<10, 3, true, false>(v, n, out);
    case Packing::C: return packShape<9, 3, true, false>(v, n, out);
    case Packing::D: return packShape<16, 2, false, true>(v, n, out);
    case Packing::E: return packShape<5, 6, true, false>(v, n, out);
    case Packing::F: return packShape<4, 8, true, false>(v, n, out);
    case Packing::FPlain: return packShape<4, 8, true, true>(v, n, out);
    case Packing::G: return packShape<7, 4, true, true>(v, n, out);
  }
  return 0;
}

}  // namespace

uint32_t pack(uint32_t *values, uint32_t count, Packing p, uint32_t *words) { return packAny(values, count, p, words); }
uint32_t pack(uint8_t *values, uint32_t count, Packing p, uint32_t *words) { return packAny(values, count, p, words); }

}  // namespace isp_wdr5

namespace {

using isp_block::get;
using isp_block::put;
using isp_fields::Place;
using isp_fields::Reg;
using isp_wdr5::Packing;
using Wdr = LumicIspWdr5Dev_t;

#define F(member) ISP_FIELD(LumicIspWdr5Dev_t, member)

constexpr uint32_t kCtrl = 0x6100, kAcqW = 0x0410, kAcqH = 0x0414;

// ---- Scalar registers, in the order each command writes them ----

constexpr Reg kGeometry[] = {
    {0x6104, false, {{F(blockHeight), 10, 10}, {F(blockWidth), 0, 10}}},
    {0x611c, false, {{F(blockHeightNorm), 0, 20}}},
    {0x6120, false, {{F(blockWidthNorm), 0, 20}}},
    {0x6124, false, {{F(normConst), 0, 20}}},
    {0x6108, false, {{F(blockAreaNorm), 0, 20}}},
    {0x6128, true, {{F(heightRemainderMask), 16, 16}, {F(widthRemainderMask), 0, 16}}},
    {kCtrl, false, {{F(ctrlValue), 1, 16}}},
};
constexpr Reg kEnable[] = {{kCtrl, false, {{F(enable), 0, 1}}}};
constexpr Reg kStrength[] = {
    {0x6110, false, {{F(strength), 17, 8}, {F(lowStrength), 8, 9}, {F(highStrength), 0, 8}}}};
constexpr Reg kContrast[] = {{0x6114, false, {{F(contrast), 0, 11}}}};
constexpr Reg kWeight[] = {
    {0x610c, false, {{F(weight[0]), 15, 5}, {F(weight[1]), 10, 5}, {F(weight[2]), 5, 5}, {F(weight[3]), 0, 5}}}};
constexpr Reg kBayerRatio[] = {{0x6114, false, {{F(bayerRatio), 11, 9}}}};
constexpr Reg kEntropySlope[] = {{0x6118, false, {{F(entropyBase), 10, 10}, {F(entropySlope), 0, 10}}}};
constexpr Reg kAdjustSlope[] = {{0x612c, false, {{F(adjustSlope[0]), 8, 8}, {F(adjustSlope[1]), 0, 8}}}};
constexpr Reg kLocalFlatMode[] = {{0x6130, false, {{F(localFlatMode), 19, 1}}}};
constexpr Reg kLocalFlatLevel[] = {{0x6130, false, {{F(localFlatLevel), 15, 4}}}};
constexpr Reg kGlobalCurveMode[] = {{0x6130, false, {{F(globalCurveMode), 14, 1}}}};
constexpr Reg kGlobalFlatLevel[] = {{0x6130, false, {{F(globalFlatLevel), 10, 4}}}};
constexpr Reg kGlobalFixedWeight[] = {{0x6130, false, {{F(globalFixedWeight), 0, 10}}}};
constexpr Reg kLuma[] = {
    {0x6210, false, {{F(wdrRgbCoef[0]), 0, 8}, {F(wdrRgbCoef[1]), 8, 8}, {F(wdrRgbCoef[2]), 16, 8}}},
    {0x6214, true,
     {{F(wdrColorWeight[0]), 0, 8}, {F(wdrColorWeight[1]), 8, 8}, {F(wdrColorWeight[2]), 16, 8},
      {F(wdrLightnessWeight), 24, 8}}},
};
constexpr Reg kLightEnable[] = {{0x6218, false, {{F(lightEnable), 0, 1}}}};
constexpr Reg kLightSat[] = {{0x6218, false, {{F(lightSatLothr), 1, 8}, {F(lightSatSlope), 9, 15}}}};
constexpr Reg kHlc[] = {{0x627c, true, {{F(hlcCtrl), 0, 5}, {F(hlcBase), 5, 19}, {F(hlcSlope), 24, 8}}}};
// The slope's field runs to bit 26; its value has 16 bits, so bits 26:23 are written 0.
constexpr Reg kDamp[] = {
    {0x6280, false,
     {{F(dampMode), 0, 1}, {F(dampFilterSize), 1, 5}, {F(dampCurveCoef), 6, 7}, {F(dampAvgCoef), 13, 7}}},
    {0x6284, false, {{F(dampCoefIncLimit), 0, 7}, {F(dampLothr), 7, 20}}},
    {0x6288, false, {{F(dampCoefDecLimit), 0, 7}, {F(dampSlope), 7, 20}}},
    {0x628c, false,
     {{F(dampAvgMin), 0, 7}, {F(dampAvgMax), 7, 7}, {F(dampCurveMin), 14, 7}, {F(dampCurveMax), 21, 7}}},
};
// Six colours of six thresholds, four registers each: t0..t3 in bits 19:0, the two halves of
// t4 and of t5 in bits 29:20; bits 31:30 kept.
constexpr auto kHalo = [] {
  std::array<Reg, 24> regs{};
  for (uint32_t c = 0; c < 6; c++)
    for (uint32_t k = 0; k < 4; k++) {
      const auto at = [&](uint32_t i) {
        return isp_fields::Field{static_cast<uint16_t>(offsetof(Wdr, haloColorThr) + 4 * (6 * c + i)), 4};
      };
      regs[4 * c + k] = {0x621c + 16 * c + 4 * k, false,
                         {Place{at(k), 0, 20}, Place{at(4 + k / 2), 20, 10, static_cast<uint8_t>(10 * (k % 2))}}};
    }
  return regs;
}();

#undef F

template <const auto &Regs>
RESULT program(LumicIspDev_t *dev, void *) {
  isp_fields::program(dev, &dev->wdr5, std::data(Regs), std::size(Regs));
  return RET_SUCCESS;
}

// The geometry from the acquisition size the input set-up programmed.
void isp_cfg_wdr5_resolution(LumicIspDev_t *dev) {
  isp_wdr5::geometry<float>(dev->wdr5, isp_read_reg(dev, kAcqW), isp_read_reg(dev, kAcqH));
  isp_fields::program(dev, &dev->wdr5, kGeometry);
}

// A disable marks the geometry unconfigured, so the next enable reads the size again.
RESULT isp_enable_wdr5(LumicIspDev_t *dev, void *) {
  Wdr &w = dev->wdr5;
  if (get(w.resolutionConfigured) == 0) {
    isp_cfg_wdr5_resolution(dev);
    put(w.resolutionConfigured, 1u);
  }
  if (get(w.enable) == 0) put(w.resolutionConfigured, 0u);
  isp_fields::program(dev, &w, kEnable);
  return RET_SUCCESS;
}

// ---- Tables: index register 0, then every packed word through the data port ----

struct Table {
  uint32_t index;  // the data port is 4 above
  uint16_t offset; // of the values in the record
  bool bytes;      // values are bytes (else 32-bit words)
  uint16_t count;
  Packing packing;
  uint32_t Wdr::*pending;  // null: written at once
};
constexpr uint16_t at(size_t offset) { return static_cast<uint16_t>(offset); }
constexpr Table kHistogram = {0x6150, at(offsetof(Wdr, histogram)), false, 65, Packing::A,
                              &Wdr::wdr5_histogram_w_data_changed};
constexpr Table kLutShift = {0x6158, at(offsetof(Wdr, lutShift)), false, 65, Packing::E,
                             &Wdr::wdr5_lut_shift_w_data_changed};
constexpr Table kLutShift0 = {0x6160, at(offsetof(Wdr, lutShift0)), false, 65, Packing::FPlain,
                              &Wdr::wdr5_lut_shift0_w_data_changed};
constexpr Table kGammaPre = {0x6168, at(offsetof(Wdr, gammaPre)), false, 65, Packing::A,
                             &Wdr::wdr5_gammapre_w_data_changed};
constexpr Table kGammaUp = {0x6170, at(offsetof(Wdr, gammaUp)), false, 65, Packing::A, nullptr};
constexpr Table kGammaDown = {0x6178, at(offsetof(Wdr, gammaDown)), false, 65, Packing::B,
                              &Wdr::wdr5_gammadown_w_data_changed};
constexpr Table kEntropy = {0x6180, at(offsetof(Wdr, entropy)), false, 65, Packing::C,
                            &Wdr::wdr5_entropy_w_data_changed};
constexpr Table kDistance = {0x6188, at(offsetof(Wdr, distanceWeight)), false, 65, Packing::G,
                             &Wdr::wdr5_lut_distance_weight_w_data_changed};
constexpr Table kDifference = {0x6190, at(offsetof(Wdr, differenceWeight)), false, 65, Packing::G,
                               &Wdr::wdr5_difference_weight_w_data_changed};
constexpr Table kWeightRaw = {0x6198, at(offsetof(Wdr, weightRaw)), false, 65, Packing::B, nullptr};
constexpr Table kMaxGain = {0x61a0, at(offsetof(Wdr, maxGain)), false, 65, Packing::D, nullptr};
constexpr Table kMinGain = {0x61a8, at(offsetof(Wdr, minGain)), false, 65, Packing::D, nullptr};
constexpr Table kFlatFactor = {0x61b0, at(offsetof(Wdr, flatFactor)), false, 272, Packing::B,
                               &Wdr::wdr5_flat_factor_w_data_changed};
constexpr Table kFlatLevel = {0x61b8, at(offsetof(Wdr, flatLevel)), true, 68, Packing::F,
                              &Wdr::wdr5_flat_level_w_data_changed};
constexpr Table kSatX = {0x61c0, at(offsetof(Wdr, satX)), false, 18, Packing::C, nullptr};
constexpr Table kSatShift = {0x61c8, at(offsetof(Wdr, satShift)), false, 18, Packing::F,
                             &Wdr::wdr5_sat_shift_w_data_changed};
constexpr Table kSat = {0x61d0, at(offsetof(Wdr, sat)), false, 18, Packing::B, nullptr};
constexpr Table kDegamma = {0x61d8, at(offsetof(Wdr, degamma)), false, 65, Packing::D, nullptr};

void writeTable(LumicIspDev_t *dev, const Table &t) {
  uint8_t *values = reinterpret_cast<uint8_t *>(&dev->wdr5) + t.offset;
  uint32_t words[96];
  const uint32_t n = t.bytes ? isp_wdr5::pack(values, t.count, t.packing, words)
                             : isp_wdr5::pack(reinterpret_cast<uint32_t *>(values), t.count, t.packing, words);
  isp_write_reg(dev, t.index, 0);
  isp_write_tbl_all(dev, t.index + 4, words, n);
}

RESULT writeOrDefer(LumicIspDev_t *dev, const Table &t) {
  if (!t.pending) {
    writeTable(dev, t);
    return RET_SUCCESS;
  }
  return isp_block::deferToFrameEnd(dev, dev->wdr5.*t.pending, [&] { writeTable(dev, t); },
                                    isp_block::Policy::FirstTableWins);
}

template <const Table &T>
RESULT table(LumicIspDev_t *dev, void *) {
  return writeOrDefer(dev, T);
}

constexpr isp_block::SubCmd kSubs[] = {
    {0x1f09, isp_enable_wdr5},          {0x1f0a, program<kStrength>},       {0x1f0b, program<kContrast>},
    {0x1f0c, program<kWeight>},         {0x1f0d, program<kBayerRatio>},     {0x1f0e, program<kEntropySlope>},
    {0x1f0f, program<kAdjustSlope>},    {0x1f10, program<kLocalFlatMode>},  {0x1f11, program<kLocalFlatLevel>},
    {0x1f12, program<kGlobalCurveMode>}, {0x1f13, program<kGlobalFlatLevel>}, {0x1f14, program<kGlobalFixedWeight>},
    {0x1f15, table<kHistogram>},        {0x1f16, table<kGammaPre>},         {0x1f17, table<kGammaUp>},
    {0x1f18, table<kMaxGain>},          {0x1f19, table<kMinGain>},          {0x1f1a, table<kDegamma>},
    {0x1f1b, table<kGammaDown>},        {0x1f1c, table<kWeightRaw>},        {0x1f1d, table<kEntropy>},
    {0x1f1e, table<kLutShift>},         {0x1f1f, table<kLutShift0>},        {0x1f20, table<kDistance>},
    {0x1f21, table<kDifference>},       {0x1f22, table<kFlatFactor>},       {0x1f23, table<kFlatLevel>},
    {0x1f24, table<kSatX>},             {0x1f25, table<kSat>},              {0x1f26, table<kSatShift>},
    {0x1f27, program<kLuma>},           {0x1f28, program<kLightEnable>},    {0x1f29, program<kLightSat>},
    {0x1f2a, program<kHalo>},           {0x1f2b, program<kHlc>},            {0x1f2c, program<kDamp>},
};

}  // namespace

const isp_block::Rows isp_block::kWdr5Rows = {
    ISP_BLOCK_WDR, 0x1f, 26, "isp_drv_wdr_priv_cmd", kSubs, static_cast<uint8_t>(std::size(kSubs)),
    [](LumicIspDev_t *d) { return &d->wdr5.wdr5_histogram_w_data_changed; }, isp_block::Policy::FirstTableWins};

extern "C" RESULT isp_drv_wdr_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(isp_block::kWdr5Rows, LUMIC_ISP_WDR5_DRV_INFO, LUMIC_ISP_WDR5_DRV_ERROR, pDev, cmd, pArg);
}

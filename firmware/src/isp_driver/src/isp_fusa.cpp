// The safety mechanisms' register programming (group 0x31): every handler reads the safety
// block of the device structure and writes its registers; none checks anything or fails.
#include "isp_block.h"
#include "isp_fields.h"

CREATE_TRACER(ISP_FUSA_INFO, "ISP_FUSA_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(ISP_FUSA_ERROR, "ISP_FUSA_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::get;
using isp_fields::Place;
using isp_fields::Reg;
using Block = LumicIspFuSaConfig_t;
#define FUSA(member) ISP_FIELD(LumicIspFuSaConfig_t, member)

uint32_t word(LumicIspDev_t *d, uint32_t Block::*m) { return get(d->fusa.*m); }

// Sets every bit of `mask` in a register to `on`, keeping the others.
void setBits(LumicIspDev_t *d, uint32_t reg, uint32_t mask, bool on) {
  const uint32_t v = isp_read_reg(d, reg);
  isp_write_reg(d, reg, on ? v | mask : v & ~mask);
}

// Handlers that place fields of the block into registers.
template <const Reg *R, size_t N>
RESULT packed(LumicIspDev_t *d, void *) {
  isp_fields::program(d, &d->fusa, R, N);
  return RET_SUCCESS;
}
#define PACKED(table) packed<table, sizeof table / sizeof table[0]>

constexpr Reg kCrcInReverse[] = {{0x5c58, false, {Place{FUSA(crcInRevEnMode), 22, 2}}}};
constexpr Reg kCrcOutReverse[] = {{0x5c58, false, {Place{FUSA(crcOutRevEn), 24, 1}}}};
constexpr Reg kCrcXor[] = {{0x5b0c, false, {Place{FUSA(crcXorEn), 31, 1}}}};
constexpr Reg kBistEnable[] = {{0x5bf4, false, {Place{FUSA(bistEnable), 31, 1}}}};
constexpr Reg kFaultInject[] = {{0x5b2c,
                                 false,
                                 {Place{FUSA(ahbTimeOutEn), 3, 1}, Place{FUSA(dupEn), 2, 1}, Place{FUSA(ecc2bitEn), 1, 1},
                                  Place{FUSA(ecc1bitEn), 0, 1}}}};
constexpr Reg kMcmReadCrc[] = {{0xb60, true, {Place{FUSA(mcmReadCrc), 0, 32}}}};

// A CRC region: width and height in bits 31:16 of two registers.
#define ROI(reg, member)                                     \
  Reg{reg, false, {Place{FUSA(member.crcRoiH), 16, 16}}}, \
      Reg{reg + 4, false, {Place{FUSA(member.crcRoiV), 16, 16}}}
constexpr Reg kMpRoi[] = {ROI(0xb48, crcMpRoi)};
constexpr Reg kSp1Roi[] = {ROI(0xb50, crcSp1Roi)};
constexpr Reg kSp2Roi[] = {ROI(0xb58, crcSp2Roi)};
#undef ROI

// An expected pixel count: width and height in bits 13:0 of two registers.
#define COUNT(reg, member)                               \
  Reg{reg, false, {Place{FUSA(member.outH), 0, 14}}}, \
      Reg{reg + 4, false, {Place{FUSA(member.outV), 0, 14}}}
constexpr Reg kMrszCount[] = {COUNT(0x5b10, mrszSize)};
constexpr Reg kSrsz1Count[] = {COUNT(0x5bec, srsz1Size)};
constexpr Reg kSrsz2Count[] = {COUNT(0x5b18, srsz2Size)};
constexpr Reg kFiltCount[] = {COUNT(0xba8, filtSize)};
#undef COUNT

// The BIST stages, in the order they are written: the second stage's registers lie above
// the third stage's.
#define STAGE(reg, i)                                                                             \
  Reg{reg, false,                                                                                 \
      {Place{FUSA(bist.tpgBistStage[i].tpgBistImgHblank), 8, 13},                                 \
       Place{FUSA(bist.tpgBistStage[i].tpgBistImgVblank), 0, 8}}},                                \
      Reg{reg + 4, false,                                                                         \
          {Place{FUSA(bist.tpgBistStage[i].tpgBistImgHsize), 16, 13},                             \
           Place{FUSA(bist.tpgBistStage[i].tpgBistImgVsize), 0, 13}}},                            \
      Reg{reg + 8, true, {Place{FUSA(bist.tpgBistStage[i].tpgBistSeed), 0, 32}}}
constexpr Reg kBistStages[] = {STAGE(0x5bf8, 0), STAGE(0x5c20, 1), STAGE(0x5c0c, 2)};
#undef STAGE

// The expected signatures: runs of consecutive words of the BIST record to consecutive
// registers.
struct Run {
  uint32_t reg;
  uint16_t field;
  uint8_t words;
};
constexpr Run kSignatures[] = {
    {0x5cb4, offsetof(Block, bist.bistCrcStage1Frm), 6},     // stages 1 and 2, frames 0..2
    {0x5ccc, offsetof(Block, bist.bistMpCrcStage3Frm), 9},   // main path, stage 3
    {0x0b00, offsetof(Block, bist.bistSp1CrcStage3Frm), 9},  // self path 1
    {0x0b24, offsetof(Block, bist.bistSp2CrcStage3Frm), 9},  // self path 2
};

RESULT isp_fusa_bist_cr_rev(LumicIspDev_t *d, void *) {
  isp_fields::program(d, &d->fusa, kBistStages);
  for (const Run &r : kSignatures)
    for (uint32_t i = 0; i < r.words; i++)
      isp_write_reg(d, r.reg + 4 * i, isp_fields::load(&d->fusa, {static_cast<uint16_t>(r.field + 4 * i), 4}));
  return RET_SUCCESS;
}

RESULT isp_fusa_enable_ecc(LumicIspDev_t *d, void *) {
  const uint32_t v = word(d, &Block::eccEnable) == 1 ? ~0u : 0u;
  for (uint32_t reg : {0x5b00u, 0x5b04u, 0x5b08u}) isp_write_reg(d, reg, v);
  return RET_SUCCESS;
}

// A counter is enabled only when both values of its expected size are set.
struct Counter {
  CamDeviceFusaPixelCountSize_t Block::*size;
  uint32_t bits;
};
constexpr Counter kCounters[] = {
    {&Block::mrszSize, 0x44}, {&Block::srsz1Size, 0x88}, {&Block::srsz2Size, 0x110}, {&Block::filtSize, 0x22}};

RESULT isp_fusa_enable_pix_cnt(LumicIspDev_t *d, void *) {
  uint32_t bits = 0;
  if (word(d, &Block::pixelCountEnable) == 1) {
    bits = 0x201;
    for (const Counter &c : kCounters) {
      CamDeviceFusaPixelCountSize_t &s = d->fusa.*c.size;
      if (get(s.outH) != 0 && get(s.outV) != 0) bits |= c.bits;
    }
  }
  isp_write_reg(d, 0xbb0, (isp_read_reg(d, 0xbb0) & ~0x7ffu) | bits);
  return RET_SUCCESS;
}

RESULT isp_fusa_enable_timeout(LumicIspDev_t *d, void *) {
  isp_write_reg(d, 0x5b20, word(d, &Block::timeOutEnable) == 1 ? 0x800fffffu : 0u);
  return RET_SUCCESS;
}

RESULT isp_fusa_enable_crcEn(LumicIspDev_t *d, void *) {
  const bool on = word(d, &Block::crcEnable) == 1;
  setBits(d, 0x5b0c, 0x2aa300ff, on);
  setBits(d, 0x5c58, 0x155555, on);
  return RET_SUCCESS;
}

RESULT isp_fusa_crc_level(LumicIspDev_t *d, void *) {
  const bool frame = (word(d, &Block::crcLevel) & 1) != 0;
  setBits(d, 0x5b0c, 0x5558ff00, frame);
  setBits(d, 0x5c58, 0x2aaaaa, frame);
  return RET_SUCCESS;
}

// The power-up test runs once: with bit 30 already reported by the hardware nothing is
// written.
RESULT isp_fusa_bist_power_up(LumicIspDev_t *d, void *) {
  constexpr uint32_t kReg = 0x5bf4, kPowerUp = 1u << 30;
  const uint32_t v = isp_raw_read_reg(d, kReg);
  if (v & kPowerUp) return RET_SUCCESS;
  isp_write_reg(d, kReg,
                (v & 0x3fffffffu) | (word(d, &Block::bistEnable) & 1) << 31 | (word(d, &Block::bistPowerUpEnable) & 1) << 30);
  return RET_SUCCESS;
}

// The output paths' time-outs: the three YUV paths' registers are written whole, the two raw
// paths keep bits 30:1.
template <uint32_t Reg, bool Whole>
RESULT pathTimeout(LumicIspDev_t *d, void *) {
  const uint32_t t = word(d, &Block::timeOutEnable);
  const uint32_t bits = (t & 1) << 31 | (t == 0 ? 1u : 0u);
  const uint32_t keep = Whole ? 0x7ffffffeu : isp_read_reg(d, Reg) & 0x7ffffffeu;
  isp_write_reg(d, Reg, keep | bits);
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kSubs[] = {
    {0x3100, isp_fusa_enable_ecc},
    {0x3101, isp_fusa_enable_pix_cnt},
    {0x3102, isp_fusa_enable_timeout},
    {0x3103, PACKED(kBistEnable)},
    {0x3104, isp_fusa_enable_crcEn},
    {0x3105, PACKED(kCrcInReverse)},
    {0x3106, PACKED(kCrcOutReverse)},
    {0x3107, PACKED(kCrcXor)},
    {0x3108, PACKED(kFaultInject)},
    {0x3109, isp_fusa_crc_level},
    {0x310a, PACKED(kMpRoi)},
    {0x310b, PACKED(kSp1Roi)},
    {0x310c, PACKED(kSp2Roi)},
    {0x310d, PACKED(kMrszCount)},
    {0x310e, PACKED(kSrsz1Count)},
    {0x310f, PACKED(kSrsz2Count)},
    {0x3110, PACKED(kFiltCount)},
    {0x3111, isp_fusa_bist_cr_rev},
    {0x3114, isp_fusa_bist_power_up},
    {0x3115, PACKED(kMcmReadCrc)},
    {0x3116, pathTimeout<0x1320, true>},
    {0x3117, pathTimeout<0x143c, true>},
    {0x3118, pathTimeout<0x14f4, true>},
    {0x3119, pathTimeout<0x1610, false>},
    {0x311a, pathTimeout<0x5714, false>},
};
#undef PACKED
#undef FUSA

}  // namespace

const isp_block::Rows isp_block::kFusaRows = {ISP_BLOCK_FUSA, 0x31, 12, "isp_drv_fusa_priv_cmd", kSubs,
                                              sizeof kSubs / sizeof kSubs[0], nullptr, isp_block::Policy::None};

extern "C" RESULT isp_drv_fusa_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(isp_block::kFusaRows, ISP_FUSA_INFO, ISP_FUSA_ERROR, pDev, cmd, pArg);
}

// Lens shading on a driver of ISP 0: refusals, the table packing, the defaults after the
// driver's initialisation, the sector programming, the half a table goes to in each register
// path mode, and with the ISP running the sectors and the switch waiting for frame end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "driver_fixture.h"
#include "isp_block.h"
#include "isp_drv_priv.h"

namespace isp_lsc {
void packTable(uint16_t (&m)[LUMIC_LSC_GRID][LUMIC_LSC_GRID], uint32_t *out);
uint16_t gradient(uint16_t size);
}  // namespace isp_lsc

namespace {

using drvtest::Driver;
using drvtest::kIsp;
using drvtest::peek;
using drvtest::poke;
using drvtest::table;
using drvtest::Uninitialised;
using haltest::inTask;
using routingtest::Traces;

constexpr uint32_t kCtrl = 0x2200, kSelect = 0x2264, kStatus = 0x2268;
constexpr uint32_t kAddr[4] = {0x2204, 0x2208, 0x2210, 0x220c};
constexpr uint32_t kPort[4] = {0x2214, 0x2218, 0x2220, 0x221c};
constexpr uint32_t kHalf = LUMIC_LSC_HW_WORDS;

// The gain of a column from its packed word: the low 12 bits and the high 4 bits.
uint32_t gainOf(uint32_t word, bool odd) {
  return odd ? (word >> 12 & 0xfff) | (word >> 28) << 12 : (word & 0xfff) | (word >> 24 & 0xf) << 12;
}
// The gain at row r, column c of the packed table in `port` from word `base`.
uint32_t packedGain(uint32_t port, uint32_t base, uint32_t r, uint32_t c) {
  return gainOf(table(port, base + r * LUMIC_LSC_ROW_WORDS + c / 2), c % 2 == 1);
}
std::vector<uint32_t> writtenOffsets() {
  std::vector<uint32_t> v;
  for (const routingtest::Write &w : routingtest::writes(kIsp)) v.push_back(w.offset);
  return v;
}
size_t countWrites(uint32_t off) {
  size_t n = 0;
  for (const routingtest::Write &w : routingtest::writes(kIsp)) n += w.offset == off;
  return n;
}

// Tables whose gain at (t, r, c) is seed + t * 1000 + r * 33 + c.
std::unique_ptr<LumicIspLscTables_t> tables(uint32_t seed) {
  auto t = std::make_unique<LumicIspLscTables_t>();
  for (uint32_t k = 0; k < 4; k++)
    for (uint32_t r = 0; r < 33; r++)
      for (uint32_t c = 0; c < 33; c++) t->matrix[k][r][c] = static_cast<uint16_t>(seed + k * 1000 + r * 33 + c);
  return t;
}
LumicIspLscSectorConfig_t sectors(uint16_t first) {
  LumicIspLscSectorConfig_t s = {};
  for (uint16_t i = 0; i < 32; i++) s.xSize[i] = static_cast<uint16_t>(first + i);
  for (uint16_t j = 0; j < 16; j++) s.ySize[j] = static_cast<uint16_t>(first + 100 + j);
  return s;
}

TEST(Lsc, RefusalsComeInTheBlocksOrder) {
  Uninitialised u;
  LumicDrvContext_t noBinder = {};
  noBinder.ispCtx = u.ctx.ispCtx;
  LumicDrvContext_t noUnit = {};
  noUnit.hBinder = u.ctx.hBinder;
  auto t = tables(0);
  LumicIspLscSectorConfig_t s = {};
  struct Case {
    const char *what;
    RESULT got, want;
  } cases[] = {
      {"init null", LumicIspLscInit(nullptr), RET_WRONG_HANDLE},
      {"release null", LumicIspLscRelease(nullptr), RET_WRONG_HANDLE},
      {"release no binder", LumicIspLscRelease(&noBinder), RET_SUCCESS},
      {"enable no binder", LumicIspLscEnable(&noBinder), RET_WRONG_HANDLE},
      {"disable null", LumicIspLscDisable(nullptr), RET_WRONG_HANDLE},
      {"get tables no unit", LumicIspLscGetLenseShadeCorrection(&noUnit, t.get()), RET_WRONG_HANDLE},
      {"get tables no binder", LumicIspLscGetLenseShadeCorrection(&noBinder, t.get()), RET_WRONG_HANDLE},
      {"get tables null output", LumicIspLscGetLenseShadeCorrection(&u.ctx, nullptr), RET_NULL_POINTER},
      {"set tables no unit", LumicIspLscSetLenseShadeCorrection(&noUnit, t.get()), RET_WRONG_HANDLE},
      {"set tables null record", LumicIspLscSetLenseShadeCorrection(&u.ctx, nullptr), RET_INVALID_PARM},
      {"get sectors no binder", LumicIspLscGetLenseShadeSectorConfig(&noBinder, &s), RET_WRONG_HANDLE},
      {"get sectors null output", LumicIspLscGetLenseShadeSectorConfig(&u.ctx, nullptr), RET_NULL_POINTER},
      {"set sectors no unit", LumicIspLscSetLenseShadeSectorConfig(&noUnit, &s), RET_WRONG_HANDLE},
      {"set null sectors no binder", LumicIspLscSetLenseShadeSectorConfig(&noBinder, nullptr), RET_WRONG_HANDLE},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(Lsc, LowerHalfRefusesOtherSubCommands) {
  LumicIspDev_t dev = {};
  for (uint32_t cmd : {0x1505u, 0x15ffu}) {
    Traces t;
    EXPECT_EQ(isp_drv_lsc_priv_cmd(&dev, cmd, nullptr), -1) << std::hex << cmd;
    EXPECT_TRUE(t.has("isp_drv_lsc_priv_cmd: Command is wrong, 0x15")) << std::hex << cmd;
  }
  EXPECT_EQ(isp_drv_lsc_priv_cmd(nullptr, 0x1500, nullptr), -1);
}

TEST(Lsc, TablePackingAndGradients) {
  struct Case {
    const char *what;
    uint32_t row, col;
    uint16_t gain;
    uint32_t word, value;  // the word that carries it, and that word with only this gain set
  } cases[] = {
      {"even column in bits 0-11", 0, 0, 0x123, 0, 0x123},
      {"odd column in bits 12-23", 0, 1, 0x456, 0, 0x456000},
      {"even column's high bits at 24", 0, 4, 0xabcd, 2, 0x0a000bcd},
      {"odd column's high bits at 28", 0, 31, 0xf001, 15, 0xf0001000},
      {"the last column alone in word 16", 3, 32, 0xffff, 3 * 17 + 16, 0x0f000fff},
      {"rows 17 words apart", 1, 0, 5, 17, 5},
      {"last word of the table", 32, 32, 0x1fff, 560, 0x01000fff},
      {"an odd word's even column", 0, 2, 0xffff, 1, 0x0f000fff},
      {"an odd word's odd column", 2, 3, 0xffff, 2 * 17 + 1, 0xf0fff000},
  };
  for (const Case &c : cases) {
    auto m = std::make_unique<LumicIspLscTables_t>();
    m->matrix[0][c.row][c.col] = c.gain;
    uint32_t out[LUMIC_LSC_NODES];
    std::fill(std::begin(out), std::end(out), 0xaaaaaaaau);
    isp_lsc::packTable(m->matrix[0], out);
    for (uint32_t w = 0; w < LUMIC_LSC_HW_WORDS; w++) EXPECT_EQ(out[w], w == c.word ? c.value : 0u) << c.what << " " << w;
    EXPECT_EQ(out[LUMIC_LSC_HW_WORDS], 0xaaaaaaaau) << c.what;  // 561 words, no more
  }
  // Every word of a table of arbitrary 16-bit gains against the field layout, one word at a time.
  auto m = std::make_unique<LumicIspLscTables_t>();
  uint32_t seed = 12345;
  for (auto &row : m->matrix[1])
    for (uint16_t &g : row) g = static_cast<uint16_t>((seed = seed * 1103515245u + 12345u) >> 16);
  uint32_t out[LUMIC_LSC_HW_WORDS];
  isp_lsc::packTable(m->matrix[1], out);
  auto word = [](uint32_t a, uint32_t b) { return (a & 0xfff) | (b & 0xfff) << 12 | (a >> 12) << 24 | (b >> 12) << 28; };
  for (uint32_t r = 0; r < LUMIC_LSC_GRID; r++)
    for (uint32_t k = 0; k < LUMIC_LSC_ROW_WORDS; k++) {
      const uint32_t a = m->matrix[1][r][2 * k], b = k < LUMIC_LSC_ROW_WORDS - 1 ? m->matrix[1][r][2 * k + 1] : 0;
      EXPECT_EQ(out[r * LUMIC_LSC_ROW_WORDS + k], word(a, b)) << r << " " << k;
    }
  const struct {
    uint16_t size, grad;
  } grads[] = {{0, 0}, {1, 0x7fff}, {28, 1170}, {38, 862}, {0x7fff, 1}, {0x8000, 0}, {0xffff, 0}};
  for (const auto &g : grads) EXPECT_EQ(isp_lsc::gradient(g.size), g.grad) << g.size;
}

// ---- Defaults after the driver's initialisation ----

TEST_F(Driver, LscDefaultsAfterInitInDirectMode) {
  ASSERT_EQ(create(), RET_SUCCESS);
  const LumicIspLscDev_t &l = h_->ic_dev.lsc;
  EXPECT_EQ(l.enable, 0u);
  EXPECT_EQ(l.tbl_size_changed, 0u);
  EXPECT_EQ(l.tbl_sel_changed, 1u);  // the next frame end writes the select again
  EXPECT_EQ(l.tbl_sel, 1u);

  // Sectors were written before the tables, the tables went to the second half and the
  // select was set at once.
  const std::vector<uint32_t> w = writtenOffsets();
  const auto at = [&](uint32_t off) { return std::find(w.begin(), w.end(), off) - w.begin(); };
  EXPECT_LT(at(0x2244), at(0x2204));
  EXPECT_LT(at(0x2204), at(0x2214));
  EXPECT_LT(at(0x221c), at(kSelect));
  EXPECT_LT(at(kSelect), static_cast<ptrdiff_t>(w.size()));
  EXPECT_EQ(peek(kSelect), 1u);
  EXPECT_EQ(peek(kStatus), 2u);
  EXPECT_EQ(peek(kCtrl) & 1u, 0u);
  for (uint32_t a : kAddr) EXPECT_EQ(peek(a), kHalf) << std::hex << a;

  const struct {
    uint32_t offset, value;
  } regs[] = {
      {0x2244, 28 | 35u << 16},    {0x2250, 51 | 56u << 16},    {0x22a0, 63 | 66u << 16},   {0x22cc, 35 | 28u << 16},
      {0x2254, 27 | 29u << 16},    {0x2260, 33 | 33u << 16},    {0x22e0, 35 | 35u << 16},   {0x22ec, 38 | 38u << 16},
      {0x2224, 1170 | 936u << 16}, {0x2230, 642 | 585u << 16},  {0x2270, 520 | 496u << 16}, {0x227c, 368 | 376u << 16},
      {0x2280, 376 | 368u << 16},  {0x229c, 936 | 1170u << 16}, {0x2234, 1213 | 1129u << 16},
      {0x2240, 992 | 992u << 16},  {0x22d0, 936 | 936u << 16},  {0x22dc, 862 | 862u << 16},
  };
  for (const auto &r : regs) EXPECT_EQ(peek(r.offset), r.value) << std::hex << r.offset;

  // The telling gains of every table, read from its port's second half; the first half is empty.
  const struct {
    uint32_t topLeft, topRight, bottomLeft, bottomRight, centre;
  } gains[] = {{2715, 1915, 2879, 2018, 1036}, {2725, 1893, 2845, 1964, 1034},
               {2715, 1898, 2837, 1981, 1035}, {2608, 1819, 2696, 1893, 1029}};
  for (uint32_t t = 0; t < 4; t++) {
    SCOPED_TRACE(t);
    EXPECT_EQ(packedGain(kPort[t], kHalf, 0, 0), gains[t].topLeft);
    EXPECT_EQ(packedGain(kPort[t], kHalf, 0, 32), gains[t].topRight);
    EXPECT_EQ(packedGain(kPort[t], kHalf, 32, 0), gains[t].bottomLeft);
    EXPECT_EQ(packedGain(kPort[t], kHalf, 32, 32), gains[t].bottomRight);
    EXPECT_EQ(packedGain(kPort[t], kHalf, 16, 16), gains[t].centre);
    EXPECT_EQ(packedGain(kPort[t], kHalf, 16, 17), 1024u);
    EXPECT_EQ(table(kPort[t], 0) | table(kPort[t], kHalf - 1), 0u);
  }

  // The default tables read back: a fall-off from unity at row 16, column 17 to its largest
  // gain at the bottom-left corner, rising all the way from the centre.
  auto back = std::make_unique<LumicIspLscTables_t>();
  EXPECT_EQ(LumicIspLscGetLenseShadeCorrection(h_, back.get()), RET_SUCCESS);
  const uint16_t row16[33] = {2104, 2010, 1886, 1806, 1710, 1629, 1561, 1488, 1422, 1351, 1281,
                              1226, 1171, 1125, 1082, 1057, 1036, 1024, 1032, 1049, 1070, 1099,
                              1138, 1180, 1219, 1266, 1309, 1355, 1398, 1443, 1494, 1548, 1599};
  EXPECT_EQ(memcmp(back->matrix[0][16], row16, sizeof row16), 0);
  for (uint32_t t = 0; t < 4; t++) {
    const auto &m = back->matrix[t];
    std::string bad;  // the first node that breaks the shape
    for (uint32_t r = 0; r < 33 && bad.empty(); r++)
      for (uint32_t c = 0; c < 33 && bad.empty(); c++) {
        const uint32_t g = m[r][c];
        const bool ok = (g > 1024 || (r == 16 && c == 17)) && (g < m[32][0] || (r == 32 && c == 0)) &&
                        (c >= 17 || g >= m[r][c + 1]) && (c <= 17 || g >= m[r][c - 1]) &&
                        (r >= 16 || g >= m[r + 1][c]) && (r <= 16 || g >= m[r - 1][c]);
        if (!ok) bad = std::to_string(r) + "," + std::to_string(c);
      }
    EXPECT_EQ(bad, "") << "table " << t;
  }
  LumicIspLscSectorConfig_t s = {};
  EXPECT_EQ(LumicIspLscGetLenseShadeSectorConfig(h_, &s), RET_SUCCESS);
  EXPECT_EQ(s.xSize[0] + s.xSize[15] + s.xSize[31], 28 + 87 + 28);
  EXPECT_EQ(s.ySize[15], 38u);
}

// ---- Sectors and tables with the ISP stopped ----

TEST_F(Driver, LscSectorsAreProgrammedAtOnceWithTheBlockOffMeanwhile) {
  ASSERT_EQ(create(), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return LumicIspLscEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(peek(kCtrl) & 1u, 1u);
  EXPECT_EQ(h_->ic_dev.lsc.enable, 1u);
  poke(kCtrl, 0x80000001);
  LumicIspLscSectorConfig_t s = sectors(10);
  s.xSize[0] = 0;
  s.xSize[1] = 1;
  s.ySize[15] = 0xffff;
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIspLscSetLenseShadeSectorConfig(h_, &s); }), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.lsc.tbl_size_changed, 0u);
  // The order of the writes: the block off, pairs 0-3 of the four arrays together, the rest of
  // each array in its own run, the block on again.
  std::vector<uint32_t> want = {kCtrl};
  for (uint32_t k = 0; k < 4; k++)
    for (uint32_t base : {0x2244u, 0x2254u, 0x2224u, 0x2234u}) want.push_back(base + 4 * k);
  for (uint32_t k = 0; k < 12; k++)
    for (uint32_t base : {0x22a0u, 0x2270u}) want.push_back(base + 4 * k);
  for (uint32_t k = 0; k < 4; k++)
    for (uint32_t base : {0x22e0u, 0x22d0u}) want.push_back(base + 4 * k);
  want.push_back(kCtrl);
  want.push_back(0x400);  // the configuration update
  EXPECT_EQ(writtenOffsets(), want);
  const auto w = routingtest::writes(kIsp);
  EXPECT_EQ(w.front().value, 0x80000000u);
  EXPECT_EQ(w[w.size() - 2].value, 0x80000001u);
  const struct {
    uint32_t offset, value;
  } regs[] = {
      {0x2244, 0 | 1u << 16},         {0x2224, 0 | 0x7fffu << 16}, {0x2248, 12 | 13u << 16},
      {0x22cc, 40 | 41u << 16},       {0x229c, 819 | 799u << 16},  {0x2254, 110 | 111u << 16},
      {0x22ec, 124 | 0xffffu << 16},  {0x22dc, 264 | 0u << 16},
  };
  for (const auto &r : regs) EXPECT_EQ(peek(r.offset), r.value) << std::hex << r.offset;
  LumicIspLscSectorConfig_t back = {};
  EXPECT_EQ(LumicIspLscGetLenseShadeSectorConfig(h_, &back), RET_SUCCESS);
  EXPECT_EQ(memcmp(&back, &s, sizeof s), 0);

  // Switched off, the sectors do not touch the block's control.
  EXPECT_EQ(inTask([&] { return LumicIspLscDisable(h_); }), RET_SUCCESS);
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return LumicIspLscSetLenseShadeSectorConfig(h_, &s); }), RET_SUCCESS);
  EXPECT_EQ(countWrites(kCtrl), 0u);

  // A null record switches the block off and keeps the sizes.
  EXPECT_EQ(inTask([&] { return LumicIspLscEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return LumicIspLscSetLenseShadeSectorConfig(h_, nullptr); }), RET_SUCCESS);
  EXPECT_EQ(peek(kCtrl), 0x80000000u);
  EXPECT_EQ(h_->ic_dev.lsc.enable, 0u);
  EXPECT_EQ(h_->ic_dev.lsc.xSize[2], 12u);
  EXPECT_EQ(h_->lastResult, RET_SUCCESS);
}

// Which half a table goes to and which select it asks for, by the register path's mode; the
// mode is read from the path the binder hands the block.
TEST_F(Driver, LscTablesGoToTheHalfTheRegisterPathModeGives) {
  ASSERT_EQ(create(), RET_SUCCESS);
  LumicIspDev_t &d = h_->ic_dev;
  VirtualHalContext_t *direct = d.hVirtualHal;
  const struct Case {
    const char *what;
    uint32_t mode, selectBefore;  // the select written (the ISP off: the half in use follows)
    uint32_t address, select;
    const char *message;
  } cases[] = {
      {"direct, first half in use", VIRTUAL_HAL_TYPE_GENERAL, 0, kHalf, 1, nullptr},
      {"direct, second half in use", VIRTUAL_HAL_TYPE_GENERAL, 1, 0, 0, nullptr},
      {"command buffer", VIRTUAL_HAL_TYPE_MCM, 0, 0, 0, nullptr},
      {"command buffer, second half in use", VIRTUAL_HAL_TYPE_MCM, 1, 0, 0, nullptr},
      {"invalid mode keeps the select", 5, 1, 0, 1, "The virtualHal mode is invalid! mode:5"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    poke(kSelect, c.selectBefore);
    ASSERT_EQ(peek(kStatus), c.selectBefore << 1);
    for (uint32_t a : kAddr) poke(a, 0x55);
    auto t = tables(100 + c.mode);
    for (uint32_t k = 0; k < 4; k++) memcpy(d.lsc.matrix[k], t->matrix[k], sizeof t->matrix[k]);
    VirtualHalContext_t path = *direct;
    path.virtualType = c.mode;
    d.hVirtualHal = &path;
    Traces tr;
    EXPECT_EQ(inTask([&] { return isp_drv_lsc_priv_cmd(&d, 0x1502, nullptr); }), RET_SUCCESS);
    d.hVirtualHal = direct;
    EXPECT_TRUE(!c.message || tr.has(c.message));
    for (uint32_t a : kAddr) EXPECT_EQ(peek(a), c.address) << std::hex << a;
    EXPECT_EQ(d.lsc.tbl_sel, c.select);
    EXPECT_EQ(d.lsc.tbl_sel_changed, 1u);
    EXPECT_EQ(peek(kSelect), c.select);  // the ISP is off: selected at once
    for (uint32_t k = 0; k < 4; k++) EXPECT_EQ(packedGain(kPort[k], c.address, 32, 31), 100 + c.mode + k * 1000 + 32 * 33 + 31);
  }
  // A mode that cannot be read: -1, nothing written, no switch asked for.
  for (uint32_t a : kAddr) poke(a, 0x55);
  d.lsc.tbl_sel_changed = 1;
  d.hVirtualHal = nullptr;
  Traces tr;
  EXPECT_EQ(inTask([&] { return isp_drv_lsc_priv_cmd(&d, 0x1502, nullptr); }), -1);
  d.hVirtualHal = direct;
  EXPECT_TRUE(tr.has("VirtualHalGetVirtualMode failed"));
  EXPECT_EQ(d.lsc.tbl_sel_changed, 0u);
  EXPECT_EQ(peek(kAddr[0]), 0x55u);
}

// ---- With the ISP running ----

TEST_F(Driver, LscSectorsWhileStreamingWaitForFrameEnd) {
  ASSERT_NO_FATAL_FAILURE(stream());
  const uint32_t defaults = peek(0x2244);
  LumicIspLscSectorConfig_t a = sectors(200), b = sectors(300);
  EXPECT_EQ(inTask([&] { return LumicIspLscSetLenseShadeSectorConfig(h_, &a); }), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.lsc.tbl_size_changed, 1u);
  EXPECT_EQ(peek(0x2244), defaults);
  // A second setter call clears the request first and so defers again.
  EXPECT_EQ(inTask([&] { return LumicIspLscSetLenseShadeSectorConfig(h_, &b); }), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.lsc.tbl_size_changed, 1u);
  EXPECT_EQ(peek(0x2244), defaults);
  // A re-sent command finds the request at 1 and programs at once.
  EXPECT_EQ(inTask([&] { return lumic_ioctl(h_, 0x1503, &h_->ic_dev.lsc); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x2244), 300 | 301u << 16);
  EXPECT_EQ(h_->ic_dev.lsc.tbl_size_changed, 0u);
  EXPECT_EQ(inTask([&] { return LumicIspLscSetLenseShadeSectorConfig(h_, &a); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x2244), 300 | 301u << 16);
  frame(ev_);
  EXPECT_EQ(peek(0x2244), 200 | 201u << 16);
  EXPECT_EQ(peek(0x22ec), 314 | 315u << 16);
  EXPECT_EQ(h_->ic_dev.lsc.tbl_size_changed, 0u);
}

TEST_F(Driver, LscTablesWhileStreamingFillTheIdleHalfAndSwitchAtFrameEnd) {
  ASSERT_NO_FATAL_FAILURE(stream());
  frame(ev_);  // the initialisation's select, written again
  EXPECT_EQ(h_->ic_dev.lsc.tbl_sel_changed, 0u);
  EXPECT_EQ(peek(kStatus), 2u);
  auto a = tables(10), b = tables(20), c = tables(30);
  // Two tables before the frame end: both into the first half, the second over the first.
  EXPECT_EQ(inTask([&] { return LumicIspLscSetLenseShadeCorrection(h_, a.get()); }), RET_SUCCESS);
  EXPECT_EQ(packedGain(kPort[0], 0, 0, 0), 10u);
  EXPECT_EQ(inTask([&] { return LumicIspLscSetLenseShadeCorrection(h_, b.get()); }), RET_SUCCESS);
  for (uint32_t k = 0; k < 4; k++) EXPECT_EQ(packedGain(kPort[k], 0, 5, 9), 20 + k * 1000 + 5 * 33 + 9);
  EXPECT_EQ(peek(kSelect), 1u);  // nothing selected while the frame runs
  EXPECT_EQ(peek(kStatus), 2u);
  EXPECT_EQ(h_->ic_dev.lsc.tbl_sel_changed, 1u);
  EXPECT_EQ(h_->ic_dev.lsc.tbl_sel, 0u);
  soc_isp_log_clear();
  frame(ev_);
  EXPECT_EQ(peek(kSelect), 0u);  // the frame end asks for the first half ...
  EXPECT_EQ(peek(kStatus), 2u);
  EXPECT_EQ(h_->ic_dev.lsc.tbl_sel_changed, 0u);
  frame(ev_);
  EXPECT_EQ(peek(kStatus), 0u);  // ... which the hardware takes at the end of the next frame
  EXPECT_EQ(countWrites(kSelect), 1u);
  // The next table goes to the half no longer in use.
  EXPECT_EQ(inTask([&] { return LumicIspLscSetLenseShadeCorrection(h_, c.get()); }), RET_SUCCESS);
  EXPECT_EQ(packedGain(kPort[3], kHalf, 32, 32), 30 + 3000 + 32 * 33 + 32u);
  EXPECT_EQ(packedGain(kPort[3], 0, 32, 32), 20 + 3000 + 32 * 33 + 32u);
  auto back = std::make_unique<LumicIspLscTables_t>();
  EXPECT_EQ(LumicIspLscGetLenseShadeCorrection(h_, back.get()), RET_SUCCESS);
  EXPECT_EQ(memcmp(back.get(), c.get(), sizeof *back), 0);
}

// Tuning-module-style setters in one thread while the model runs frames in timed mode.
TEST_F(Driver, LscSettersWhileFramesRun) {
  ASSERT_NO_FATAL_FAILURE(stream());
  ASSERT_EQ(soc_isp_run(kIsp, 500), 0);
  LumicDrvHandle_t h = h_;
  constexpr uint32_t kRounds = 40;
  std::thread tuning([h] {
    rtosRunAsTask([h] {
      auto back = std::make_unique<LumicIspLscTables_t>();
      for (uint32_t i = 0; i < kRounds; i++) {
        auto t = tables(i);
        LumicIspLscSetLenseShadeCorrection(h, t.get());
        const LumicIspLscSectorConfig_t s = sectors(static_cast<uint16_t>(i));
        LumicIspLscSetLenseShadeSectorConfig(h, &s);
        LumicIspLscGetLenseShadeCorrection(h, back.get());
        (i & 1) ? LumicIspLscEnable(h) : LumicIspLscDisable(h);
      }
    });
  });
  tuning.join();
  ASSERT_EQ(soc_isp_run(kIsp, 0), 0);
  // A frame end of the timed run may still be on its way through the handler threads: step
  // until the last settings have landed and the hardware has taken the last select.
  const uint32_t last = kRounds - 1;
  auto landed = [&] {
    LumicIspLscDev_t &l = h_->ic_dev.lsc;
    return isp_block::get(l.tbl_size_changed) == 0 && isp_block::get(l.tbl_sel_changed) == 0 &&
           (peek(kStatus) >> 1) == isp_block::get(l.tbl_sel) && peek(0x2244) == (last | (last + 1) << 16);
  };
  for (int k = 0; k < 8 && !landed(); k++) frame(ev_);
  EXPECT_TRUE(landed());
  const uint32_t inUse = peek(kStatus) & 2u ? kHalf : 0;
  for (uint32_t k = 0; k < 4; k++) EXPECT_EQ(packedGain(kPort[k], inUse, 7, 8), last + k * 1000 + 7 * 33 + 8);
  EXPECT_EQ(peek(kCtrl) & 1u, 1u);
}

}  // namespace

// Lens shading correction (group 0x15): four 33 x 33 gain tables over a grid of 32 x 16
// sectors. The table memory holds two sets; a new set goes into the half not in use and the
// select switches halves at frame end while the ISP runs. The sector sizes and their
// gradients wait for frame end too.
#include <atomic>
#include <bit>
#include <cstring>

#include "brn_sleep.h"
#include "cam_device_api.h"

#include "isp_block.h"
#include "virtual_hal_api.h"

CREATE_TRACER(LUMIC_ISP_LSC_INFO, "LUMIC_ISP_LSC_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_LSC_WARN, "LUMIC_ISP_LSC_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_LSC_ERROR, "LUMIC_ISP_LSC_ERROR: ", TRACE_LEVEL_ERROR, 1);

static_assert(sizeof(LumicIspLscTables_t) == sizeof(CamDeviceLscManualConfig_t::matrix),
              "the tables travel as the camera device's matrix");

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;

constexpr uint32_t kCmdEnable = 0x1500, kCmdDisable = 0x1501, kCmdTables = 0x1502, kCmdSectors = 0x1503,
                   kCmdSelect = 0x1504;
constexpr uint32_t kCtrl = 0x2200, kCtrlOn = 1u << 0;
// Per table: its start-address register and its data port (tables 2 and 3 sit crosswise).
constexpr uint32_t kAddr[LUMIC_LSC_TABLES] = {0x2204, 0x2208, 0x2210, 0x220c};
constexpr uint32_t kData[LUMIC_LSC_TABLES] = {0x2214, 0x2218, 0x2220, 0x221c};
constexpr uint32_t kSelect = 0x2264, kStatus = 0x2268, kStatusSecondHalf = 1u << 1;
// Sector pairs 0-3 of every array, then the rest of each array in its own run.
constexpr uint32_t kXSizeLo = 0x2244, kYSizeLo = 0x2254, kXGradLo = 0x2224, kYGradLo = 0x2234;
constexpr uint32_t kXSizeHi = 0x22a0, kXGradHi = 0x2270, kYSizeHi = 0x22e0, kYGradHi = 0x22d0;

constexpr uint32_t kSelectFirst = 0, kSelectSecond = 1;

}  // namespace

namespace isp_lsc {

// The hardware form of one table: per row, words 0-15 carry columns 2k and 2k+1 (low 12 bits
// at 0 and 12, high 4 bits at 24 and 28), word 16 carries column 32 alone. With x = a | b << 16
// every field is x's own bits masked or shifted once. Each row is read word by word into a
// plain copy first (the table is shared), so the packing itself runs over plain memory.
void packTable(uint16_t (&m)[LUMIC_LSC_GRID][LUMIC_LSC_GRID], uint32_t *out) {
  for (uint32_t r = 0; r < LUMIC_LSC_GRID; r++) {
    uint16_t row[2 * LUMIC_LSC_ROW_WORDS];
    isp_block::getAll(row, m[r], LUMIC_LSC_GRID);
    row[LUMIC_LSC_GRID] = 0;  // column 32 goes alone
    uint32_t x[LUMIC_LSC_ROW_WORDS];
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(x, row, sizeof x);  // each pair of columns is already a | b << 16
    } else {
      for (uint32_t k = 0; k < LUMIC_LSC_ROW_WORDS; k++) x[k] = uint32_t{row[2 * k]} | uint32_t{row[2 * k + 1]} << 16;
    }
    uint32_t *w = out + r * LUMIC_LSC_ROW_WORDS;
    for (uint32_t k = 0; k < LUMIC_LSC_ROW_WORDS; k++)
      w[k] = (x[k] & 0xf0000fffu) | (x[k] >> 4 & 0x00fff000u) | (x[k] & 0x0000f000u) << 12;
  }
}

// 0x7fff divided by the size, 0 for a size of 0.
uint16_t gradient(uint16_t size) { return size == 0 ? 0 : static_cast<uint16_t>(0x7fffu / size); }

}  // namespace isp_lsc

namespace {

RESULT switchLsc(LumicIspDev_t *dev, bool on) {
  const uint32_t c = isp_read_reg(dev, kCtrl);
  isp_write_reg(dev, kCtrl, on ? c | kCtrlOn : c & ~kCtrlOn);
  put(dev->lsc.enable, on ? 1u : 0u);
  return RET_SUCCESS;
}
RESULT isp_enable_lsc(LumicIspDev_t *dev, void *) { return switchLsc(dev, true); }
RESULT isp_disable_lsc(LumicIspDev_t *dev, void *) { return switchLsc(dev, false); }

RESULT isp_s_lsc_tbl(LumicIspDev_t *dev, void *) {
  LumicIspLscDev_t &l = dev->lsc;
  put(l.tbl_sel_changed, 0u);
  const uint32_t status = isp_read_reg(dev, kStatus);
  const uint32_t current = isp_read_reg(dev, kSelect);
  uint32_t mode = 0;
  if (const RESULT rc = VirtualHalGetVirtualMode(isp_block::regPath(dev), &mode); rc != RET_SUCCESS) {
    trace(0, LUMIC_ISP_LSC_ERROR, "%s: VirtualHalGetVirtualMode failed, ret:%d\n", __func__, rc);
    return -1;
  }
  // The half not in use; a command buffer always fills the first.
  uint32_t address = 0, select = kSelectFirst;
  switch (mode) {
    case VIRTUAL_HAL_TYPE_GENERAL:
      if (!(status & kStatusSecondHalf)) {
        address = LUMIC_LSC_HW_WORDS;
        select = kSelectSecond;
      }
      break;
    case VIRTUAL_HAL_TYPE_MCM: break;
    default:
      trace(0, LUMIC_ISP_LSC_WARN, "%s: The virtualHal mode is invalid! mode:%d\n", __func__, mode);
      select = current;
      break;
  }
  usleep(5);
  for (uint32_t a : kAddr) isp_write_reg(dev, a, address);
  trace(0, LUMIC_ISP_LSC_INFO, "%s: write SRAM, isp_lsc_status:%d\n", __func__, status);
  for (uint32_t t = 0; t < LUMIC_LSC_TABLES; t++) isp_lsc::packTable(l.matrix[t], l.packed[t]);
  for (uint32_t t = 0; t < LUMIC_LSC_TABLES; t++) isp_write_tbl_all(dev, kData[t], l.packed[t], LUMIC_LSC_HW_WORDS);
  // The select before the request: the frame end never takes the request without its half.
  put(l.tbl_sel, select);
  put(l.tbl_sel_changed, 1u);
  // Stopped, the select lands at once; the request stays, so the next frame end writes it again.
  if (!is_isp_enable(dev)) isp_write_reg(dev, kSelect, select);
  return RET_SUCCESS;
}

// Entries 2k and 2k+1 of an array in one register, the even one in the low half.
void writePair(LumicIspDev_t *dev, uint32_t reg, uint16_t *values, uint32_t k) {
  isp_write_reg(dev, reg, uint32_t{get(values[2 * k])} | uint32_t{get(values[2 * k + 1])} << 16);
}

RESULT isp_s_lsc_sec(LumicIspDev_t *dev, void *) {
  LumicIspLscDev_t &l = dev->lsc;
  // The request is taken before the sizes are read: sizes stored while this writes defer again.
  if (!isp_block::writeNowOrDefer(dev, l.tbl_size_changed)) return RET_SUCCESS;
  // The block is off while its sectors change.
  const uint32_t ctrl = isp_read_reg(dev, kCtrl);
  if (ctrl & kCtrlOn) isp_write_reg(dev, kCtrl, ctrl & ~kCtrlOn);
  for (uint32_t k = 0; k < 4; k++) {
    writePair(dev, kXSizeLo + 4 * k, l.xSize, k);
    writePair(dev, kYSizeLo + 4 * k, l.ySize, k);
    writePair(dev, kXGradLo + 4 * k, l.xGrad, k);
    writePair(dev, kYGradLo + 4 * k, l.yGrad, k);
  }
  for (uint32_t k = 4; k < LUMIC_LSC_X_SECTORS / 2; k++) {
    writePair(dev, kXSizeHi + 4 * (k - 4), l.xSize, k);
    writePair(dev, kXGradHi + 4 * (k - 4), l.xGrad, k);
  }
  for (uint32_t k = 4; k < LUMIC_LSC_Y_SECTORS / 2; k++) {
    writePair(dev, kYSizeHi + 4 * (k - 4), l.ySize, k);
    writePair(dev, kYGradHi + 4 * (k - 4), l.yGrad, k);
  }
  if (ctrl & kCtrlOn) isp_write_reg(dev, kCtrl, ctrl);
  return RET_SUCCESS;
}

RESULT isp_s_tbl_sel(LumicIspDev_t *dev, void *) {
  LumicIspLscDev_t &l = dev->lsc;
  (void)isp_read_reg(dev, kSelect);
  // Taken before the half is read: a table written meanwhile raises it again.
  put(l.tbl_sel_changed, 0u);
  isp_write_reg(dev, kSelect, get(l.tbl_sel));
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kSubs[] = {{kCmdEnable, isp_enable_lsc},
                                       {kCmdDisable, isp_disable_lsc},
                                       {kCmdTables, isp_s_lsc_tbl},
                                       {kCmdSectors, isp_s_lsc_sec},
                                       {kCmdSelect, isp_s_tbl_sel}};

}  // namespace

const isp_block::Rows isp_block::kLscRows = {
    ISP_BLOCK_LSC, 0x15, 17, "isp_drv_lsc_priv_cmd", kSubs, 5, [](LumicIspDev_t *d) { return &d->lsc.tbl_size_changed; },
    isp_block::Policy::Resend};

namespace {

const isp_block::Rows &kLsc = isp_block::kLscRows;

using isp_block::kHandle;
using isp_block::kOpen;
constexpr isp_block::Refusal kUnit[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::IspUnit, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}};
constexpr isp_block::Refusal kUnitOutput[] = {{Check::Handle, RET_WRONG_HANDLE},
                                              {Check::IspUnit, RET_WRONG_HANDLE},
                                              {Check::Binder, RET_WRONG_HANDLE},
                                              {Check::Output, RET_NULL_POINTER}};
constexpr isp_block::Refusal kUnitRecord[] = {{Check::Handle, RET_WRONG_HANDLE},
                                              {Check::IspUnit, RET_WRONG_HANDLE},
                                              {Check::Binder, RET_WRONG_HANDLE},
                                              {Check::Record, RET_INVALID_PARM}};

// ---- Defaults ----

constexpr uint16_t kDefaultXSize[LUMIC_LSC_X_SECTORS] = {28, 35, 38, 41, 43, 47, 51, 56, 63, 66, 73,
                                                         76, 79, 88, 89, 87, 87, 89, 88, 79, 76, 73,
                                                         66, 63, 56, 51, 47, 43, 41, 38, 35, 28};
constexpr uint16_t kDefaultYSize[LUMIC_LSC_Y_SECTORS] = {27, 29, 29, 30, 32, 31, 33, 33,
                                                         35, 35, 37, 37, 37, 39, 38, 38};

// The default gains: a lens fall-off with unity at row 16, column 17 of every table. Row 16
// of table 0 is the horizontal profile; each table scales it to its centre value, adds a
// quadratic vertical profile and, per quadrant, a cross term that lands on its corner gain.
constexpr uint32_t kCentreRow = 16, kUnityCol = 17, kUnity = 1024;
constexpr uint16_t kRow16[LUMIC_LSC_GRID] = {2104, 2010, 1886, 1806, 1710, 1629, 1561, 1488, 1422, 1351, 1281,
                                             1226, 1171, 1125, 1082, 1057, 1036, 1024, 1032, 1049, 1070, 1099,
                                             1138, 1180, 1219, 1266, 1309, 1355, 1398, 1443, 1494, 1548, 1599};
struct Shape {
  uint32_t centre;  // at row 16, column 16
  uint32_t topLeft, topRight, bottomLeft, bottomRight;
};
constexpr Shape kShapes[LUMIC_LSC_TABLES] = {
    {1036, 2715, 1915, 2879, 2018},
    {1034, 2725, 1893, 2845, 1964},
    {1035, 2715, 1898, 2837, 1981},
    {1029, 2608, 1819, 2696, 1893},
};

constexpr uint64_t rounded(uint64_t num, uint64_t den) { return (2 * num + den) / (2 * den); }

using Tables = uint16_t[LUMIC_LSC_TABLES][LUMIC_LSC_GRID][LUMIC_LSC_GRID];
struct DefaultTables {
  Tables m = {};
  constexpr DefaultTables() {
    const uint32_t profileCentre = kRow16[kCentreRow] - kUnity;
    for (uint32_t t = 0; t < LUMIC_LSC_TABLES; t++) {
      const Shape &s = kShapes[t];
      uint32_t a[LUMIC_LSC_GRID] = {};  // horizontal excess over unity
      for (uint32_t c = 0; c < LUMIC_LSC_GRID; c++)
        a[c] = static_cast<uint32_t>(rounded(uint64_t{kRow16[c] - kUnity} * (s.centre - kUnity), profileCentre));
      const uint32_t left = a[0], right = a[LUMIC_LSC_GRID - 1];
      const auto least = [](uint32_t x, uint32_t y) { return x < y ? x : y; };
      // Vertical edges no larger than either corner needs, so every cross term is >= 0.
      const uint32_t top = least(s.topLeft - kUnity - left, s.topRight - kUnity - right);
      const uint32_t bottom = least(s.bottomLeft - kUnity - left, s.bottomRight - kUnity - right);
      for (uint32_t r = 0; r < LUMIC_LSC_GRID; r++) {
        const bool upper = r < kCentreRow;
        const uint32_t d = upper ? kCentreRow - r : r - kCentreRow, edge = upper ? top : bottom;
        uint32_t b = static_cast<uint32_t>(rounded(uint64_t{edge} * d * d, kCentreRow * kCentreRow));
        if (d != 0 && b == 0) b = 1;  // unity only at the centre node
        for (uint32_t c = 0; c < LUMIC_LSC_GRID; c++) {
          const bool onLeft = c < kUnityCol;
          const uint32_t corner = upper ? (onLeft ? s.topLeft : s.topRight) : (onLeft ? s.bottomLeft : s.bottomRight);
          const uint32_t side = onLeft ? left : right;
          const uint32_t excess = corner - kUnity - side - edge;
          const uint64_t cross = a[c] == 0 || b == 0 ? 0 : rounded(uint64_t{excess} * a[c] * b, uint64_t{side} * edge);
          m[t][r][c] = static_cast<uint16_t>(kUnity + a[c] + b + cross);
        }
      }
    }
  }
};
constexpr DefaultTables kDefaults;
static_assert(kDefaults.m[0][16][16] == 1036 && kDefaults.m[3][16][16] == 1029 && kDefaults.m[2][16][17] == 1024);
static_assert(kDefaults.m[1][0][0] == 2725 && kDefaults.m[1][0][32] == 1893 && kDefaults.m[1][32][0] == 2845 &&
              kDefaults.m[1][32][32] == 1964);

void storeSizes(LumicIspLscDev_t &l, const uint16_t *xSize, const uint16_t *ySize) {
  for (uint32_t i = 0; i < LUMIC_LSC_X_SECTORS; i++) {
    put(l.xSize[i], xSize[i]);
    put(l.xGrad[i], isp_lsc::gradient(xSize[i]));
  }
  for (uint32_t j = 0; j < LUMIC_LSC_Y_SECTORS; j++) {
    put(l.ySize[j], ySize[j]);
    put(l.yGrad[j], isp_lsc::gradient(ySize[j]));
  }
}

uint16_t *flat(uint16_t (&m)[LUMIC_LSC_TABLES][LUMIC_LSC_GRID][LUMIC_LSC_GRID]) { return &m[0][0][0]; }
constexpr size_t kGains = LUMIC_LSC_TABLES * LUMIC_LSC_NODES;

RESULT send(LumicDrvHandle_t h, uint32_t cmd) { return isp_block::send(h, cmd, &h->ic_dev.lsc, true); }

// The stored tables from `from`, the version odd while they change.
void storeTables(LumicDrvHandle_t h, const uint16_t *from) {
  std::atomic_ref<uint32_t> version(h->lscTablesVersion);
  version.fetch_add(1);
  isp_block::putAll(flat(h->ic_dev.lsc.matrix), from, kGains);
  version.fetch_add(1);
}

}  // namespace

extern "C" {

RESULT isp_drv_lsc_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kLsc, LUMIC_ISP_LSC_INFO, LUMIC_ISP_LSC_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspLscInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(kLsc, LUMIC_ISP_LSC_INFO, LUMIC_ISP_LSC_WARN, LUMIC_ISP_LSC_ERROR);
  if (const RESULT rc = isp_block::refuse(h, kHandle, nullptr, nullptr)) return rc;
  LumicIspLscDev_t &l = h->ic_dev.lsc;
  put(l.enable, 0u);
  put(l.tbl_size_changed, 0u);
  put(l.tbl_sel_changed, 0u);
  put(l.tbl_sel, 0u);
  storeTables(h, &kDefaults.m[0][0][0]);
  storeSizes(l, kDefaultXSize, kDefaultYSize);
  if (const RESULT rc = send(h, kCmdSectors)) return rc;
  return send(h, kCmdTables);
}

RESULT LumicIspLscRelease(LumicDrvHandle_t h) { return isp_block::refuse(h, kHandle, nullptr, nullptr); }

RESULT LumicIspLscEnable(LumicDrvHandle_t h) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  return isp_block::send(h, kCmdEnable, nullptr, true);
}

RESULT LumicIspLscDisable(LumicDrvHandle_t h) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  return isp_block::send(h, kCmdDisable, nullptr, true);
}

RESULT LumicIspLscGetLenseShadeCorrection(LumicDrvHandle_t h, LumicIspLscTables_t *pTables) {
  if (const RESULT rc = isp_block::refuse(h, kUnitOutput, nullptr, pTables)) return rc;
  isp_block::getAll(flat(pTables->matrix), flat(h->ic_dev.lsc.matrix), kGains);
  return RET_SUCCESS;
}

RESULT LumicIspLscSetLenseShadeCorrection(LumicDrvHandle_t h, const LumicIspLscTables_t *pTables) {
  if (const RESULT rc = isp_block::refuse(h, kUnitRecord, pTables, nullptr)) return rc;
  storeTables(h, &pTables->matrix[0][0][0]);
  return send(h, kCmdTables);
}

uint32_t LumicIspLscTablesVersion(LumicDrvHandle_t h) {
  if (isp_block::refuse(h, kUnit, nullptr, nullptr) != RET_SUCCESS) return 1;
  return std::atomic_ref<uint32_t>(h->lscTablesVersion).load();
}

RESULT LumicIspLscGetLenseShadeSectorConfig(LumicDrvHandle_t h, LumicIspLscSectorConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kUnitOutput, nullptr, pConfig)) return rc;
  isp_block::getAll(pConfig->xSize, h->ic_dev.lsc.xSize, LUMIC_LSC_X_SECTORS);
  isp_block::getAll(pConfig->ySize, h->ic_dev.lsc.ySize, LUMIC_LSC_Y_SECTORS);
  return RET_SUCCESS;
}

RESULT LumicIspLscSetLenseShadeSectorConfig(LumicDrvHandle_t h, const LumicIspLscSectorConfig_t *pConfig) {
  if (const RESULT rc = isp_block::refuse(h, kUnit, nullptr, nullptr)) return rc;
  if (!pConfig) {
    const RESULT rc = LumicIspLscDisable(h);
    if (rc != RET_SUCCESS) trace(0, LUMIC_ISP_LSC_ERROR, "%s: failed to call LumicIspLscDisable %d\n", __func__, rc);
    return rc;
  }
  LumicIspLscDev_t &l = h->ic_dev.lsc;
  put(l.tbl_size_changed, 0u);
  storeSizes(l, pConfig->xSize, pConfig->ySize);
  return send(h, kCmdSectors);
}

}  // extern "C"

// The lower dispatcher: one table routes each module group to its handler, and after every
// command (routed, refused or failed) the configuration update is requested unless the
// command is exempt. The register access every handler uses.
#include <array>

#include "isp_block.h"
#include "isp_drv_priv.h"
#include "trace.h"
#include "virtual_hal_api.h"

// Takes a 16-bit command from isp_drv_priv_cmd, finds the group's handler in a table indexed by
// group number, and passes on the device and the argument. Handlers such as the base and safety
// ones hand their own row set back to isp_block::lower, which picks the routine for the exact
// command. Those routines work from the configuration held in the device structure and reach the
// hardware through the register functions at the end, which share one range check and resolve the
// target with regPath.
CREATE_TRACER(ISP_DRV_INFO, "ISP_DRV_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(ISP_DRV_ERROR, "ISP_DRV_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

struct GroupRow {
  uint8_t group;
  IspDrvGroupHandler_t handler;
};

// The module groups and their handlers; every other group is unsupported.
constexpr GroupRow kGroups[] = {
    {0x00, isp_drv_base_priv_cmd},
    {0x01, isp_drv_tpg_priv_cmd},
    {0x02, isp_drv_2dnr_priv_cmd},
    {0x04, isp_drv_afmv1_priv_cmd},
    {0x07, isp_drv_cpd_priv_cmd},
    {0x0a, isp_drv_dg_priv_cmd},
    {0x0c, isp_drv_ee_priv_cmd},
    {0x0e, isp_drv_expv2_priv_cmd},
    {0x11, isp_drv_gc_priv_cmd},
    {0x12, isp_drv_gtm_priv_cmd},
    {0x15, isp_drv_lsc_priv_cmd},
    {0x17, isp_drv_mi_priv_cmd},
    {0x1c, isp_drv_rgbir_priv_cmd},
    {0x1d, isp_drv_awb_priv_cmd},
    {0x1f, isp_drv_wdr_priv_cmd},
    {0x23, isp_drv_csm_priv_cmd},
    {0x24, isp_drv_ccm_priv_cmd},
    {0x26, isp_drv_hist256_priv_cmd},
    {0x28, isp_drv_hist64_priv_cmd},
    {0x29, isp_drv_dpcc_priv_cmd},
    {0x2a, isp_drv_dmsc_priv_cmd},
    {0x2c, isp_drv_cproc_priv_cmd},
    {0x2e, isp_drv_ge_priv_cmd},
    {0x2f, isp_drv_crop_priv_cmd},
    {0x30, isp_drv_sta_priv_cmd},
    {0x31, isp_drv_fusa_priv_cmd},
    {0x34, isp_drv_mi_rdma_priv_cmd},
};

// Built at compile time so that dispatch is a single index. Groups missing from kGroups stay null,
// which the dispatcher takes as unsupported; if a group were listed twice, the later row would
// win.
constexpr std::array<IspDrvGroupHandler_t, 256> kByGroup = [] {
  std::array<IspDrvGroupHandler_t, 256> t{};
  for (const GroupRow &r : kGroups) t[r.group] = r.handler;
  return t;
}();

// Commands after which no configuration update is requested (a switch: every command asks).
bool noCfgUpdate(uint32_t cmd) {
  switch (cmd) {
    case 0x0010:
    case 0x0011:
    case 0x0013:
    case 0x0014:
    case 0x0401:
    case 0x1502:
    case 0x1700:
    case 0x2801: return true;
    default: return false;
  }
}

constexpr uint32_t kIspCtrl = 0x0400, kCfgUpd = 1u << 10;
constexpr uint32_t kWindowEnd = 0x10000;

// Sets bit 10 by read-modify-write, so the other control bits keep the value a handler has just
// left there. The exemption test compares whole values, so cmd must already be cut to 16 bits.
void isp_drv_auto_cfg_upd(LumicIspDev_t *dev, uint32_t cmd) {
  if (noCfgUpdate(cmd)) return;
  isp_write_reg(dev, kIspCtrl, isp_read_reg(dev, kIspCtrl) | kCfgUpd);
}

// The last accepted offset is 0xFFFF. Past it a write is dropped and a read yields 0, with the
// error trace as the only sign, so a 0 from a read does not prove that the register holds 0.
bool inWindow(const char *who, uint32_t offset) {
  if (offset < kWindowEnd) return true;
  trace(0, ISP_DRV_ERROR, "%s ISP register address 0x%08x out of range. \n", who, offset);
  return false;
}

}  // namespace

namespace isp_block {

namespace {
// The module blocks, each a row set; a block's issue adds its row.
const Rows *const kBlocks[] = {&kDgRows, &kWbRows, &kCropRows, &kTpgRows, &kCprocRows, &kGeRows,
                               &kGcRows,  &kCcmRows, &kCsmRows,  &kDpccRows,  &kCpdRows, &kDmscRows, &kEeRows, &k2DnrRows, &kRgbirRows,
                               &kExpRows,  &kStaRows, &kHistRows, &kHist64Rows, &kAfmRows, &kFusaRows,
                               &kWdr5Rows, &kLscRows, &kGtmRows};
}  // namespace

// A linear search that ends in nullptr for a block without a row set in kBlocks, so callers must
// test the result. The base group's rows are not listed there.
const Rows *rowsOf(IspBlockId_t block) {
  for (const Rows *r : kBlocks)
    if (r->block == block) return r;
  return nullptr;
}

// Runs the first row whose command equals the low 16 bits of cmd and returns that routine's result
// unchanged. A null device gives -1 before anything is traced; an unknown command also gives -1,
// but with an error trace.
RESULT lower(const Rows &rows, Tracer *info, Tracer *error, LumicIspDev_t *dev, uint32_t cmd, void *arg) {
  if (!dev) return -1;
  trace(0, info, "enter %s\n", rows.handlerName);
  RESULT rc = -1;
  bool known = false;
  for (uint8_t i = 0; i < rows.subCount; i++) {
    if (rows.subs[i].cmd != (cmd & 0xffff)) continue;
    rc = rows.subs[i].routine(dev, arg);
    known = true;
    break;
  }
  if (!known) trace(0, error, "%s: Command is wrong, 0x%04x\n", rows.handlerName, cmd);
  trace(0, info, "exit %s\n", rows.handlerName);
  return rc;
}

}  // namespace isp_block

extern "C" {

RESULT isp_drv_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  if (!pDev) return -1;
  cmd &= 0xffff;
  trace(0, ISP_DRV_INFO, "[%s:%d]cmd 0x%x\n", __func__, 908, cmd);
  RESULT rc = -1;
  if (IspDrvGroupHandler_t h = kByGroup[ISP_DRV_GROUP(cmd)]) {
    rc = h(pDev, cmd, pArg);
  } else {
    trace(0, ISP_DRV_ERROR, "unsupported command: 0x%04x\n", cmd);
  }
  // Comes after the handler so that the request follows the handler's own register writes. It
  // leaves rc alone, so the caller still sees the handler's result.
  isp_drv_auto_cfg_upd(pDev, cmd);
  return rc;
}

void isp_write_reg(LumicIspDev_t *pDev, uint32_t offset, uint32_t value) {
  if (inWindow(__func__, offset)) VirtualHalWriteReg(isp_block::regPath(pDev), offset, value);
}

uint32_t isp_read_reg(LumicIspDev_t *pDev, uint32_t offset) {
  return inWindow(__func__, offset) ? VirtualHalReadReg(isp_block::regPath(pDev), offset) : 0;
}

void isp_raw_write_reg(LumicIspDev_t *pDev, uint32_t offset, uint32_t value) {
  if (inWindow(__func__, offset)) VirtualHalRawWriteReg(isp_block::regPath(pDev), offset, value);
}

uint32_t isp_raw_read_reg(LumicIspDev_t *pDev, uint32_t offset) {
  return inWindow(__func__, offset) ? VirtualHalRawReadReg(isp_block::regPath(pDev), offset) : 0;
}

// Only the low 16 bits of count are passed on, so one call can cover at most 0xFFFF words.
void isp_write_tbl_all(LumicIspDev_t *pDev, uint32_t offset, const uint32_t *values, uint32_t count) {
  if (inWindow(__func__, offset)) VirtualHalWriteTblAll(isp_block::regPath(pDev), offset, values, count & 0xffff);
}

}  // extern "C"

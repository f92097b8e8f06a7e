// Crop (group 0x2f): one window per output path, stored by the setter and programmed for all
// three paths by the one command the enable and init send.
#include "isp_block.h"
#include "isp_meas.h"

CREATE_TRACER(LUMIC_ISP_CROP_INFO, "LUMIC_ISP_CROP_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_CROP_WARN, "LUMIC_ISP_CROP_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_CROP_ERROR, "LUMIC_ISP_CROP_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;

constexpr uint32_t kCmdCrop = 0x2f00;
constexpr uint32_t kPaths = 3;

struct PathRegs {
  uint32_t ctrl, hWindow, vWindow;
};
constexpr PathRegs kPathRegs[kPaths] = {{0x0c00, 0x0c58, 0x0c5c}, {0x1000, 0x1058, 0x105c}, {0x1100, 0x1158, 0x115c}};
constexpr uint32_t kCtrlCrop = 1u << 8, kCtrlCfg = 1u << 9, kCtrlCfgRunning = 1u << 10;
constexpr uint32_t kField = 0x1fff;  // 13 bits each of start and end

// Start in bits 12:0, end in bits 28:16; bits 15:13 and 31:29 as they were.
uint32_t span(uint32_t old, uint32_t start, uint32_t length) {
  const uint32_t keep = old & ~(kField | kField << 16);
  return keep | (start & kField) | ((start + length - 1) & kField) << 16;
}

RESULT isp_set_crop(LumicIspDev_t *dev, void *) {
  for (uint32_t p = 0; p < kPaths; p++) {
    const PathRegs &r = kPathRegs[p];
    LumicIspCropPath_t &path = dev->crop.path[p];
    uint32_t ctrl = isp_read_reg(dev, r.ctrl);
    const uint32_t h = isp_read_reg(dev, r.hWindow);
    const uint32_t v = isp_read_reg(dev, r.vWindow);
    if (get(path.enable) != 1) {
      isp_write_reg(dev, r.ctrl, ctrl & ~kCtrlCrop);
      continue;
    }
    const LumicIspCropWindow_t w = {get(path.window.hOffset), get(path.window.vOffset), get(path.window.width),
                                    get(path.window.height)};
    isp_write_reg(dev, r.hWindow, span(h, w.hOffset, w.width));
    isp_write_reg(dev, r.vWindow, span(v, w.vOffset, w.height));
    ctrl |= kCtrlCrop | (is_isp_enable(dev) ? kCtrlCfgRunning : kCtrlCfg);
    isp_write_reg(dev, r.ctrl, ctrl);
  }
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kSubs[] = {{kCmdCrop, isp_set_crop}};

}  // namespace

const isp_block::Rows isp_block::kCropRows = {isp_block::kUnlisted, 0x2f, 32, "isp_drv_crop_priv_cmd", kSubs, 1,
                                              nullptr, isp_block::Policy::None};

namespace isp_crop {

// The bound of every window value by binder mode: single ISP below 8192, the tile modes below
// 16383; other modes are not limited.
struct Limit {
  uint32_t mode;
  uint32_t below;
};
constexpr Limit kLimits[] = {{0, 0x2000}, {1, 0x3fff}, {2, 0x3fff}};

uint32_t limitOf(uint32_t binderMode) {
  for (const Limit &l : kLimits)
    if (l.mode == binderMode) return l.below;
  return 0x10000;  // no u16 value reaches it
}

}  // namespace isp_crop

namespace {

const isp_block::Rows &kCrop = isp_block::kCropRows;

using isp_block::kOpen;
constexpr isp_block::Refusal kWindow[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Record, RET_NULL_POINTER}};

void clearRecord(LumicIspCropDev_t &crop) {
  for (LumicIspCropPath_t &p : crop.path) {
    put(p.enable, 0u);
    put(p.window.hOffset, uint16_t{0});
    put(p.window.vOffset, uint16_t{0});
    put(p.window.width, uint16_t{0});
    put(p.window.height, uint16_t{0});
  }
}

RESULT sendCrop(LumicDrvHandle_t h) { return isp_block::send(h, kCmdCrop, &h->ic_dev.crop, true); }

}  // namespace

extern "C" {

RESULT isp_drv_crop_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kCrop, LUMIC_ISP_CROP_INFO, LUMIC_ISP_CROP_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspCropInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(kCrop, LUMIC_ISP_CROP_INFO, LUMIC_ISP_CROP_WARN, LUMIC_ISP_CROP_ERROR);
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  clearRecord(h->ic_dev.crop);
  return sendCrop(h);
}

RESULT LumicIspCropRelease(LumicDrvHandle_t h) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  clearRecord(h->ic_dev.crop);
  return RET_SUCCESS;
}

// A path beyond the three is refused like the setter refuses it rather than written past
// the record.
RESULT LumicIspEnableCrop(LumicDrvHandle_t h, uint32_t path) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  path &= 0xff;
  if (path >= kPaths) {
    trace(0, LUMIC_ISP_CROP_ERROR, "%s: path id  out of range.\n", __func__);
    return RET_OUT_OF_RANGE;
  }
  put(h->ic_dev.crop.path[path].enable, 1u);
  return sendCrop(h);
}

RESULT LumicIspSetCropOutputWindow(LumicDrvHandle_t h, uint32_t path, const LumicIspCropWindow_t *pWindow) {
  if (const RESULT rc = isp_block::refuse(h, kWindow, pWindow, nullptr)) return rc;
  path &= 0xff;
  if (path >= kPaths) {
    trace(0, LUMIC_ISP_CROP_ERROR, "%s: path id  out of range.\n", __func__);
    return RET_OUT_OF_RANGE;
  }
  uint32_t mode = 0;
  if (const RESULT rc = BinderHalGetBinderMode(h->hBinder, &mode); rc != RET_SUCCESS) {
    trace(0, LUMIC_ISP_CROP_ERROR, "%s:%d  binder hal error\n", __func__, 143);
    return rc;
  }
  const LumicIspCropWindow_t w = *pWindow;
  const uint32_t below = isp_crop::limitOf(mode);
  if (w.hOffset >= below || w.vOffset >= below || w.width >= below || w.height >= below) {
    trace(0, LUMIC_ISP_CROP_ERROR, "%s: hOffset%d, vOffset%d, width%d, height%d\n", __func__, w.hOffset, w.vOffset,
          w.width, w.height);
    return RET_WRONG_CONFIG;
  }
  if (w.hOffset & 1) {
    trace(0, LUMIC_ISP_CROP_ERROR, "hOffset must be even number! %s\n", __func__);
    return -1;
  }
  LumicIspCropWindow_t &to = h->ic_dev.crop.path[path].window;
  put(to.hOffset, w.hOffset);
  put(to.vOffset, w.vOffset);
  put(to.width, w.width);
  put(to.height, w.height);
  return RET_SUCCESS;
}

}  // extern "C"

// Exposure measurement (group 0x0e): 32 x 32 blocks of four words over a window, written per
// frame by the statistics DMA into the unit's own block or into the statistics-output block,
// copied into the unit's context and handed to the callback.
#include <string.h>

#include "isp_meas.h"
#include "oslayer.h"

// Configuration calls store the window, input and enable flag in ic_dev.exp and send kCmdSet,
// whose handler derives the block size and ratio and programs the registers. Results travel the
// other way: LumicIspExpV2SetStatistics fills the context's copy, from the DMA block or through
// the binder, and fires the registered callback with it. The context comes from Init and must
// exist before the other calls, which go through open or expOf to find it. A statisticsAddress of
// 0 means that no own block is held; Enable allocates one when needed, and Disable and Release
// free it.
CREATE_TRACER(LUMIC_ISP_EXP_INFO, "LUMIC_ISP_EXP_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_EXP_WARN, "LUMIC_ISP_EXP_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_EXP_ERROR, "LUMIC_ISP_EXP_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;
using isp_meas::ExpContext;

constexpr uint32_t kCmdSet = 0x0e00, kCmdRatio = 0x0e02, kCmdMerged = 0x0e03;
constexpr uint32_t kCtrl = 0x26a0, kOrigin = 0x26a4, kSize = 0x26a8, kRatio = 0x26ac;
constexpr uint32_t kBlockBytes = sizeof(LumicIspExpV2Statistics_t);

// The ratio word of a block size: (size/2 + 65536) / size in 16 bits, 0 for no size.
uint32_t ratioOf(uint32_t size) { return size ? ((size / 2 + 65536) / size) & 0xffff : 0; }

RESULT isp_s_exp2(LumicIspDev_t *dev, void *) {
  LumicIspExpDev_t &e = dev->exp;
  const uint32_t ctrl = isp_read_reg(dev, kCtrl);
  const uint32_t width = get(e.width), height = get(e.height);
  // Sizes are kept even by doubling whole steps of 64 pixels: a width of 1920 gives 2 * (1919 /
  // 64) = 58, a height of 1080 gives 32. ratioOf then yields (29 + 65536) / 58 = 1130 and (16 +
  // 65536) / 32 = 2048, the rounded reciprocals scaled by 65536.
  const uint32_t bw = 2 * ((width - 1) / 64), bh = 2 * ((height - 1) / 64);
  if (get(e.enable) == 0) {
    // The window and DMA registers are left as they are; only the on bit goes.
    isp_write_reg(dev, kCtrl, ctrl & ~1u);
    return RET_SUCCESS;
  }
  // Each register holds the horizontal value in its low half and the vertical one in its high
  // half. The offsets are cut to 13 bits, the sizes to 9.
  isp_write_reg(dev, kOrigin, (get(e.hOffset) & 0x1fffu) | (get(e.vOffset) & 0x1fffu) << 16);
  isp_write_reg(dev, kRatio, ratioOf(bw) | ratioOf(bh) << 16);
  isp_write_reg(dev, kSize, (bw & 0x1ff) | (bh & 0x1ff) << 16);
  // With statistics output on, the data goes to that unit's block, so the DMA must not be pointed
  // at this one.
  if (!isp_meas::staOn(*dev))
    isp_meas::programStatsDma(dev, static_cast<uint32_t>(get(e.statisticsAddress)), kBlockBytes, get(e.axiPortId),
                              false);
  // The on bit comes last, after window, ratio and DMA address. Bits 2 and 3 are cleared before
  // the input goes in, or an old selection would mix with the new one: input 2 gives 2 << 2 | 1 =
  // 9 in the low bits.
  isp_write_reg(dev, kCtrl, (ctrl & ~0xcu) | 1u | (get(e.inputSelect) & 3u) << 2);
  return RET_SUCCESS;
}

RESULT isp_s_exp2_sizeratio(LumicIspDev_t *dev, void *arg) {
  if (!arg) return -1;
  uint32_t value;
  // The argument is an untyped pointer, and memcpy reads the word without assuming its type or
  // alignment.
  memcpy(&value, arg, sizeof value);
  // Only the horizontal half changes. The next kCmdSet with the unit enabled works out both halves
  // afresh, so a ratio set here lasts until then.
  isp_write_reg(dev, kRatio, (isp_read_reg(dev, kRatio) & 0xffff0000u) | (value & 0xffff));
  return RET_SUCCESS;
}

// kCmdMerged has no row because it is sent only in binder modes 1 and 2. The row count 2 in
// kExpRows has to follow this table.
constexpr isp_block::SubCmd kSubs[] = {{kCmdSet, isp_s_exp2}, {kCmdRatio, isp_s_exp2_sizeratio}};

}  // namespace

const isp_block::Rows isp_block::kExpRows = {ISP_BLOCK_EXPV2, 0x0e, 10, "isp_drv_expv2_priv_cmd", kSubs, 2, nullptr,
                                             isp_block::Policy::None};

namespace {

const isp_block::Rows &kExp = isp_block::kExpRows;

using isp_block::kHandle;
using isp_block::kOpen;

// The handle and the context (8), with the binder when the operation sends.
ExpContext *open(LumicDrvHandle_t h, bool binder, RESULT &rc) {
  // A null return always comes with a failure code in rc, and a context always with success, so
  // callers test the pointer and return rc.
  rc = binder ? isp_block::refuse(h, kOpen, nullptr, nullptr) : isp_block::refuse(h, kHandle, nullptr, nullptr);
  ExpContext *c = rc ? nullptr : isp_meas::expOf(h);
  if (!rc && !c) rc = RET_WRONG_HANDLE;
  return c;
}

RESULT sendTraced(LumicDrvHandle_t h, uint32_t cmd, void *arg, const char *who) {
  const RESULT rc = isp_block::send(h, cmd, arg, false);
  if (rc != RET_SUCCESS) trace(0, LUMIC_ISP_EXP_ERROR, "%s: Call lumic_ioctl failed\n", who);
  return rc;
}

// The unit's own block, unless statistics output supplies one or it holds one already. A
// refused allocation (the all-ones address) is never stored: 5.
RESULT MallocStatisticMem(LumicDrvHandle_t h) {
  LumicIspExpDev_t &e = h->ic_dev.exp;
  // Leaving an existing address alone makes a second Enable reuse the block and not leak it.
  if (isp_meas::staOn(h->ic_dev) || get(e.statisticsAddress) != 0) return RET_SUCCESS;
  uint32_t mode = 0;
  if (const RESULT rc = BinderHalGetBinderMode(h->hBinder, &mode); rc != RET_SUCCESS) {
    trace(0, LUMIC_ISP_EXP_ERROR, "%s: Call BinderHalGetBinderMode failed\n", __func__);
    return rc;
  }
  uint32_t size = kBlockBytes;
  // In any mode but 0 the block is made large enough for every ISP the binder counts, so a count
  // of 2 doubles the size.
  if (mode != 0) {
    uint8_t count = 0;
    if (BinderHalGetIspCnt(h->hBinder, &count) != RET_SUCCESS) {
      trace(0, LUMIC_ISP_EXP_ERROR, "%s: (BinderHalGetIspCnt failed!)\n", __func__);
      return RET_FAILURE;
    }
    size *= count;
  }
  const uint32_t address = KvoMmbAlloc(h->hMmb, size, nullptr, KVO_MMB_MEM_PRIV);
  // The address is judged before it is stored, because any non-zero value in statisticsAddress
  // counts as a block that is held and will be freed.
  if (!isp_meas::allocated(address)) {
    trace(0, LUMIC_ISP_EXP_ERROR, "%s: no statistics memory of %u bytes\n", __func__, size);
    return RET_OUT_OF_MEMORY;
  }
  put(e.statisticsAddress, uint64_t{address});
  return RET_SUCCESS;
}

RESULT freeOwnBlock(LumicDrvHandle_t h, const char *who) {
  return isp_meas::freeBlock(h, h->ic_dev.exp.statisticsAddress, LUMIC_ISP_EXP_ERROR, who);
}

void LumicIspExpV2Signal(LumicDrvHandle_t h) {
  ExpContext *c = isp_meas::expOf(h);
  if (!c || !h->hBinder) {
    trace(0, LUMIC_ISP_EXP_ERROR, "can not running exp2 statistic module.\n");
    return;
  }
  // The callback gets a pointer to the context's own copy, which the next frame overwrites; a
  // receiver that needs the data longer has to copy it.
  isp_meas::fire(c->cb, LUMIC_ISP_EVENT_EXPV2, &c->statistics);
}

}  // namespace

namespace isp_meas {
// Lets the other measurement code release this block without reaching into the unnamed namespace.
RESULT dropExposureBlock(LumicDrvHandle_t h, const char *who) { return freeOwnBlock(h, who); }
}  // namespace isp_meas

extern "C" {

RESULT isp_drv_expv2_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kExp, LUMIC_ISP_EXP_INFO, LUMIC_ISP_EXP_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspExpV2Init(LumicDrvHandle_t h) {
  isp_block::bindTracers(kExp, LUMIC_ISP_EXP_INFO, LUMIC_ISP_EXP_WARN, LUMIC_ISP_EXP_ERROR);
  if (const RESULT rc = isp_block::refuse(h, kHandle, nullptr, nullptr)) return rc;
  auto *c = static_cast<ExpContext *>(osMalloc(sizeof(ExpContext)));
  if (!c) {
    trace(0, LUMIC_ISP_EXP_ERROR, "%s: (allocating exp context failed)\n", __func__);
    return RET_OUT_OF_MEMORY;
  }
  // Zeroing means no callback, not enabled and an empty window. The handle gets the pointer only
  // after this, so expOf cannot find a half-prepared context.
  memset(c, 0, sizeof *c);
  put(h->ic_dev.exp.statisticsAddress, uint64_t{0});
  put(reinterpret_cast<ExpContext *&>(h->expV2Ctx), c);
  return RET_SUCCESS;
}

RESULT LumicIspExpV2Release(LumicDrvHandle_t h) {
  RESULT rc;
  ExpContext *c = open(h, false, rc);
  if (!c) return rc;
  // If the block cannot be freed the context stays attached, so Release can be called again. Once
  // it is freed, the handle's pointer is cleared before the context itself goes, which keeps later
  // calls from finding released memory.
  if (const RESULT f = freeOwnBlock(h, __func__); f != RET_SUCCESS) return f;
  put(reinterpret_cast<ExpContext *&>(h->expV2Ctx), static_cast<ExpContext *>(nullptr));
  memset(c, 0, sizeof *c);
  return osFree(c) == OSLAYER_OK ? RET_SUCCESS : RET_FAILURE;
}

RESULT LumicIspExpV2RegisterEventCb(LumicDrvHandle_t h, LumicMeasureEventCb_t fn, void *user) {
  RESULT rc;
  ExpContext *c = open(h, false, rc);
  return c ? isp_meas::registerCb(h, c->cb, fn, user) : rc;
}

RESULT LumicIspExpV2DeRegisterEventCb(LumicDrvHandle_t h) {
  RESULT rc;
  ExpContext *c = open(h, false, rc);
  return c ? isp_meas::deregisterCb(h, c->cb) : rc;
}

// An allocation the allocator refuses leaves the unit as it was: 5.
RESULT LumicIspExpV2Enable(LumicDrvHandle_t h) {
  RESULT rc;
  ExpContext *c = open(h, true, rc);
  if (!c) return rc;
  LumicIspExpDev_t &e = h->ic_dev.exp;
  // The old flag is kept so that a refused allocation can put it back.
  const uint32_t was = get(e.enable);
  put(e.enable, 1u);
  if ((rc = MallocStatisticMem(h)) != RET_SUCCESS) {
    if (rc == RET_OUT_OF_MEMORY) put(e.enable, was);
    trace(0, LUMIC_ISP_EXP_ERROR, "%s: malloc memory failed\n", __func__);
    return rc;
  }
  uint8_t port = 0;
  if (HalPathAxiPortIdGet(h->hHal, 0, &port) != RET_SUCCESS) {
    trace(0, LUMIC_ISP_EXP_ERROR, "%s unsupport ISP path: %d", __func__, 0);
    // A failed port lookup is traced but does not stop the enable; port 0 is used.
    port = 0;
  }
  put(e.axiPortId, port);
  if ((rc = sendTraced(h, kCmdSet, &e, __func__)) != RET_SUCCESS) return rc;
  // This flag follows the hardware command, unlike exp.enable, which is stored before it.
  // IsEnabled reports this one, so a failed send does not show as enabled.
  put(c->enabled, 1u);
  return RET_SUCCESS;
}

RESULT LumicIspExpV2Disable(LumicDrvHandle_t h) {
  RESULT rc;
  ExpContext *c = open(h, true, rc);
  if (!c) return rc;
  put(h->ic_dev.exp.enable, 0u);
  // The unit is switched off before its block is freed, since the DMA could otherwise write into
  // memory that has been given back. A failed command leaves the block and the enabled flag as
  // they were.
  if ((rc = sendTraced(h, kCmdSet, &h->ic_dev.exp, __func__)) != RET_SUCCESS) return rc;
  put(c->enabled, 0u);
  return freeOwnBlock(h, __func__);
}

RESULT LumicIspExpV2IsEnabled(LumicDrvHandle_t h, uint32_t *pEnabled) {
  RESULT rc;
  ExpContext *c = open(h, false, rc);
  if (!c) return rc;
  if (!pEnabled) return RET_NULL_POINTER;
  *pEnabled = get(c->enabled);
  return RET_SUCCESS;
}

RESULT LumicIspExpV2SetMeasuringWindow(LumicDrvHandle_t h, uint16_t hOffset, uint16_t vOffset, uint16_t width,
                                       uint16_t height) {
  RESULT rc;
  ExpContext *c = open(h, true, rc);
  if (!c) return rc;
  // Below 64 pixels LumicIspExpV2SetSizeRatio would have no block to divide by. The refusal comes
  // before anything is stored.
  if (width < 64 || height < 64) return RET_INVALID_PARM;
  LumicIspExpDev_t &e = h->ic_dev.exp;
  put(e.hOffset, hOffset);
  put(e.vOffset, vOffset);
  put(e.width, width);
  put(e.height, height);
  if ((rc = sendTraced(h, kCmdSet, &e, __func__)) != RET_SUCCESS) return rc;
  // The context's window changes only once the command has succeeded, whereas the device's copy,
  // which the getter reads, already holds the requested one.
  put(c->window.hOffset, hOffset);
  put(c->window.vOffset, vOffset);
  put(c->window.width, width);
  put(c->window.height, height);
  return RET_SUCCESS;
}

RESULT LumicIspExpV2GetMeasuringWindow(LumicDrvHandle_t h, uint16_t *pH, uint16_t *pV, uint16_t *pW, uint16_t *pHt) {
  RESULT rc;
  if (!open(h, false, rc)) return rc;
  if (!pH || !pV || !pW || !pHt) return RET_NULL_POINTER;
  LumicIspExpDev_t &e = h->ic_dev.exp;
  *pH = get(e.hOffset), *pV = get(e.vOffset), *pW = get(e.width), *pHt = get(e.height);
  return RET_SUCCESS;
}

RESULT LumicIspExpV2InputSel(LumicDrvHandle_t h, uint32_t selection) {
  RESULT rc;
  if (!open(h, true, rc)) return rc;
  // Of the stored byte the handler uses the low two bits.
  put(h->ic_dev.exp.inputSelect, static_cast<uint8_t>(selection));
  return sendTraced(h, kCmdSet, &h->ic_dev.exp, __func__);
}

RESULT LumicIspExpV2GetInputSel(LumicDrvHandle_t h, uint32_t *pSelection) {
  RESULT rc;
  if (!open(h, false, rc)) return rc;
  if (!pSelection) return RET_NULL_POINTER;
  *pSelection = get(h->ic_dev.exp.inputSelect);
  return RET_SUCCESS;
}

// A window narrower than 64 pixels has no block to divide by: 11, nothing sent.
RESULT LumicIspExpV2SetSizeRatio(LumicDrvHandle_t h, float ratio) {
  RESULT rc;
  if (!open(h, true, rc)) return rc;
  uint32_t mode = 0;
  if ((rc = BinderHalGetBinderMode(h->hBinder, &mode)) != RET_SUCCESS) {
    trace(0, LUMIC_ISP_EXP_ERROR, "%s:%d  binder hal error\n", __func__, __LINE__);
    return rc;
  }
  // In these modes the float goes out as it is; only mode 0 turns it into a register value. Any
  // other mode succeeds without sending.
  if (mode == 1 || mode == 2) return sendTraced(h, kCmdRatio, &ratio, __func__);
  if (mode != 0) return RET_SUCCESS;
  LumicIspExpDev_t &e = h->ic_dev.exp;
  // With no window set, the acquisition window is adopted and stays stored as the measuring
  // window.
  if (get(e.width) == 0) {
    put(e.width, get(h->ic_dev.input.acqWindow.width));
    put(e.height, get(h->ic_dev.input.acqWindow.height));
  }
  const uint16_t b = static_cast<uint16_t>(get(e.width) / 64);
  if (b == 0) {
    trace(0, LUMIC_ISP_EXP_ERROR, "%s: window width %d below one block\n", __func__, get(e.width));
    return RET_DIVISION_BY_ZERO;
  }
  const float v = (static_cast<float>(b + 65536) * ratio) / static_cast<float>(2 * b);
  // For a width of 1920 b is 30, so a ratio of 1.0 gives 65566 / 60 = 1092 and 0.5 gives 546.
  // Converting a float outside the range of uint32_t is undefined in C++, so zero, negative and
  // NaN values become 0 and anything from 4294967040, the largest float below 2^32, becomes all
  // ones.
  uint32_t value = v > 0 ? (v < 4294967040.0f ? static_cast<uint32_t>(v) : 0xffffffffu) : 0;
  return sendTraced(h, kCmdRatio, &value, __func__);
}

// A block that was never allocated is not read: 10, no event.
RESULT LumicIspExpV2SetStatistics(LumicDrvHandle_t h) {
  ExpContext *c = isp_meas::expOf(h);
  if (!c || !h->hBinder) {
    trace(0, LUMIC_ISP_EXP_ERROR, "%s:Wrong handle\n", __func__);
    return RET_WRONG_HANDLE;
  }
  uint32_t mode = 0;
  if (const RESULT rc = BinderHalGetBinderMode(h->hBinder, &mode); rc != RET_SUCCESS) {
    trace(0, LUMIC_ISP_EXP_ERROR, "%s:%d  binder hal error\n", __func__, __LINE__);
    return rc;
  }
  // The binder fills the context's copy in these modes. In mode 0 the copy is read from DMA
  // memory, and only while the unit is enabled.
  if (mode == 1 || mode == 2) {
    if (const RESULT rc = sendTraced(h, kCmdMerged, &c->statistics, __func__); rc != RET_SUCCESS) return rc;
  } else if (mode == 0 && get(h->ic_dev.exp.enable) == 1) {
    // This mirrors the choice made when the DMA is programmed: the statistics-output block if that
    // unit is on, the own block otherwise.
    const uint64_t address =
        get(h->ic_dev.sta.staEnable) == 1 ? get(h->ic_dev.sta.statisticsAddress) : get(h->ic_dev.exp.statisticsAddress);
    if (address == 0) {
      trace(0, LUMIC_ISP_EXP_ERROR, "%s: no statistics block held\n", __func__);
      return RET_NOT_AVAILABLE;
    }
    if (const RESULT rc = KvoMmbRead(h->hMmb, static_cast<uint32_t>(address), &c->statistics, kBlockBytes);
        rc != RET_SUCCESS) {
      trace(0, LUMIC_ISP_EXP_ERROR, "%s: Call KvoMmbRead failed\n", __func__);
      return rc;
    }
  }
  // Reached when nothing above failed. If no new data was fetched, the callback gets the copy
  // already held.
  LumicIspExpV2Signal(h);
  return RET_SUCCESS;
}

RESULT LumicIspExpV2GetStatistics(LumicDrvHandle_t h, LumicIspExpV2Statistics_t *pStatistics, uint32_t *pDataType) {
  RESULT rc;
  ExpContext *c = open(h, false, rc);
  if (!c) return rc;
  // A missing output gives RET_WRONG_HANDLE here, not the RET_NULL_POINTER of the other getters.
  // pDataType may be null.
  if (!pStatistics) return RET_WRONG_HANDLE;
  memcpy(pStatistics, &c->statistics, sizeof *pStatistics);
  if (pDataType) *pDataType = LUMIC_EXP_24BIT_DATA;
  return RET_SUCCESS;
}

}  // extern "C"

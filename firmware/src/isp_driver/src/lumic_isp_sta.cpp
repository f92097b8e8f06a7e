// Statistics output (group 0x30): one block per frame with every measurement unit's results,
// written by the statistics DMA; the per-frame statistics step and the histograms' read-out
// from the block.
#include <string.h>

#include "isp_meas.h"
#include "oslayer.h"

// Manages one DMA block in memory that two outputs, statistics and stitching, share, and turns
// their enable flags into register settings. Enabling the first output allocates and clears the
// block, stores its address in the device record and sends the group's single command, whose
// handler reads flags and address from that record. Disabling sends the command again and frees
// the block once neither flag is set. The histogram read-out copies bins from the same block, or
// asks by command in tile mode, and the frame step signals histograms on one call in three. Init
// comes first, since a zero address tells enable to allocate.
CREATE_TRACER(LUMIC_ISP_STA_INFO, "LUMIC_ISP_STA_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_STA_WARN, "LUMIC_ISP_STA_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_STA_ERROR, "LUMIC_ISP_STA_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;

constexpr uint32_t kCmdSta = 0x3000;
constexpr uint32_t kStaCtrl = 0x06f0;

// Builds the control word on the current register value, so bits above the low four survive.
// Turning an output on sets its bit and clears the one above it: with both flags at 1, a register
// holding 0xA becomes 9 and then 5. Turning an output off clears its own bit alone.
RESULT isp_s_sta(LumicIspDev_t *dev, void *) {
  LumicIspStaDev_t &s = dev->sta;
  uint32_t v = isp_read_reg(dev, kStaCtrl);
  const uint32_t address = static_cast<uint32_t>(get(s.statisticsAddress));
  if (get(s.staEnable) == 1) {
    v = (v | 1u) & ~2u;
    isp_meas::programStatsDma(dev, address, LUMIC_STA_BLOCK_SIZE, get(s.axiPortId), true);
  } else {
    v &= ~1u;
  }
  if (get(s.stitchEnable) == 1) {
    v = (v | 4u) & ~8u;
    isp_meas::programStatsDma(dev, address, LUMIC_STA_BLOCK_SIZE, get(s.axiPortId), true);
  } else {
    v &= ~4u;
  }
  // Written last, so the DMA already has its address and size when the enable bits arrive.
  isp_write_reg(dev, kStaCtrl, v);
  return RET_SUCCESS;
}

constexpr isp_block::SubCmd kSubs[] = {{kCmdSta, isp_s_sta}};

}  // namespace

// The 1 is the entry count of kSubs and must follow that table; 0x30 is the upper byte of its
// command.
const isp_block::Rows isp_block::kStaRows = {isp_block::kUnlisted, 0x30, 40, "isp_drv_sta_priv_cmd", kSubs, 1,
                                             nullptr, isp_block::Policy::None};

namespace {

const isp_block::Rows &kSta = isp_block::kStaRows;

using isp_block::kHandle;
using isp_block::kOpen;

// The block: one 18,848-byte slice per ISP of the binder in tile mode, so every ISP's slice
// lies inside it (stitching output included), one slice otherwise.
RESULT blockSize(LumicDrvHandle_t h, uint32_t &size) {
  uint32_t mode = 0;
  if (const RESULT rc = BinderHalGetBinderMode(h->hBinder, &mode); rc != RET_SUCCESS) {
    trace(0, LUMIC_ISP_STA_ERROR, "%s:%d  binder hal error\n", __func__, __LINE__);
    return rc;
  }
  // Stays 1 outside tile mode, where the ISP count is not queried. Two ISPs in tile mode need 2 *
  // 18,848 = 37,696 bytes.
  uint8_t count = 1;
  if (mode != 0) {
    if (const RESULT rc = BinderHalGetIspCnt(h->hBinder, &count); rc != RET_SUCCESS) {
      trace(0, LUMIC_ISP_STA_ERROR, "BinderHalGetIspCnt failed !\n");
      return rc;
    }
  }
  size = isp_meas::staBlockBytes(mode, count);
  return RET_SUCCESS;
}

// Allocates and clears the block and takes the exposure unit's own block away. A refused
// allocation stores nothing: 5.
RESULT takeBlock(LumicDrvHandle_t h, const char *who) {
  uint32_t size = 0;
  if (const RESULT rc = blockSize(h, size)) return rc;
  const uint32_t address = KvoMmbAlloc(h->hMmb, size, nullptr, KVO_MMB_MEM_PRIV);
  if (!isp_meas::allocated(address)) {
    trace(0, LUMIC_ISP_STA_ERROR, "%s: no statistics-output memory of %u bytes\n", who, size);
    return RET_OUT_OF_MEMORY;
  }
  // Recorded before the clearing below, so a later failure leaves the address non-zero. enable()
  // relies on that to tell a refused allocation from a failure with the block already in hand, as
  // both can return RET_OUT_OF_MEMORY.
  put(h->ic_dev.sta.statisticsAddress, uint64_t{address});
  // The block is not mapped here, so the zeros are prepared on the heap and pushed with
  // KvoMmbWrite.
  void *zero = osMalloc(size);
  if (!zero) {
    trace(0, LUMIC_ISP_STA_ERROR, "failed to malloc set_0 data memory\n");
    return RET_OUT_OF_MEMORY;
  }
  memset(zero, 0, size);
  const RESULT wrc = KvoMmbWrite(h->hMmb, address, zero, size);
  // Released before the write result is looked at, so a failed write does not leak the buffer. A
  // failing osFree takes precedence over the write's error.
  if (osFree(zero) != OSLAYER_OK) return RET_FAILURE;
  if (wrc != RET_SUCCESS) {
    trace(0, LUMIC_ISP_STA_ERROR, "%s: Call KvoMmbWrite failed\n", who);
    return wrc;
  }
  return isp_meas::dropExposureBlock(h, who);
}

// The shared enable of both outputs: the flag, the block once, the command.
RESULT enable(LumicDrvHandle_t h, uint32_t LumicIspStaDev_t::*flag, bool staOutput, const char *who) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  LumicIspStaDev_t &s = h->ic_dev.sta;
  // Kept so that a refused allocation can put the flag back.
  const uint32_t was = get(s.*flag);
  put(s.*flag, 1u);
  if (get(s.statisticsAddress) != 0) return RET_SUCCESS;
  if (const RESULT rc = takeBlock(h, who); rc != RET_SUCCESS) {
    if (get(s.statisticsAddress) == 0) put(s.*flag, was);  // nothing was allocated
    return rc;
  }
  if (staOutput) {
    // A failed lookup is traced but does not stop the enable: the port variable starts at 0 and
    // the command is still sent.
    uint8_t port = 0;
    if (HalPathAxiPortIdGet(h->hHal, 0, &port) != RET_SUCCESS)
      trace(0, LUMIC_ISP_STA_ERROR, "%s unsupport ISP path: %d", who, 0);
    put(s.axiPortId, port);
  }
  return isp_block::send(h, kCmdSta, &s, true);
}

RESULT disable(LumicDrvHandle_t h, uint32_t LumicIspStaDev_t::*flag, const char *who) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  LumicIspStaDev_t &s = h->ic_dev.sta;
  put(s.*flag, 0u);
  // The command goes before the freeing. If it fails, the block stays allocated, since the DMA may
  // still be writing to it.
  if (const RESULT rc = isp_block::send(h, kCmdSta, &s, true); rc != RET_SUCCESS) return rc;
  // One flag still set means the other output is using the block.
  if (get(s.staEnable) != 0 || get(s.stitchEnable) != 0) return RET_SUCCESS;
  return isp_meas::freeBlock(h, s.statisticsAddress, LUMIC_ISP_STA_ERROR, who);
}

}  // namespace

namespace isp_meas {

// ispCount matters only for a non-zero binderMode; mode 0 gives a single slice whatever count is
// passed.
uint32_t staBlockBytes(uint32_t binderMode, uint8_t ispCount) {
  return binderMode == 0 ? LUMIC_STA_BLOCK_SIZE : LUMIC_STA_BLOCK_SIZE * ispCount;
}

// A histogram's bins from the statistics-output block (tile mode: from the tile binder).
void binsFromBlock(LumicDrvHandle_t h, uint32_t cmd, uint32_t offset, void *bins, uint32_t bytes, const char *who) {
  // Nothing is returned, so a failure shows only in the trace. On the mapped path it leaves bins
  // unwritten, and the caller's earlier contents remain.
  uint32_t mode = 0;
  if (BinderHalGetBinderMode(h->hBinder, &mode) != RET_SUCCESS) {
    trace(0, LUMIC_ISP_STA_ERROR, "%s:%d  binder hal error\n", who, __LINE__);
    return;
  }
  if (mode != 0) {
    if (isp_block::send(h, cmd, bins, true) != RET_SUCCESS)
      trace(0, LUMIC_ISP_STA_ERROR, "%s: (lumic ioctl failed!)\n", who);
    return;
  }
  const uint32_t address = static_cast<uint32_t>(get(h->ic_dev.sta.statisticsAddress));
  if (address == 0) return;  // no block to read
  void *local = nullptr;
  // The mapping begins at the block's start, so it has to reach offset + bytes: 64 bytes of bins
  // at offset 256 need 320 bytes mapped.
  if (KvoMmbMap(h->hMmb, address, offset + bytes, KVO_MMB_MAP_READ, &local) != RET_SUCCESS) {
    trace(0, LUMIC_ISP_STA_ERROR, "%s:%d hal map/unmap memory error\n", who, __LINE__);
    return;
  }
  memcpy(bins, static_cast<uint8_t *>(local) + offset, bytes);
  if (KvoMmbUnMap(h->hMmb, 0, local) != RET_SUCCESS)
    trace(0, LUMIC_ISP_STA_ERROR, "%s:%d hal map/unmap memory error\n", who, __LINE__);
}

}  // namespace isp_meas

extern "C" {

RESULT isp_drv_sta_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg) {
  return isp_block::lower(kSta, LUMIC_ISP_STA_INFO, LUMIC_ISP_STA_ERROR, pDev, cmd, pArg);
}

RESULT LumicIspStaInit(LumicDrvHandle_t h) {
  isp_block::bindTracers(kSta, LUMIC_ISP_STA_INFO, LUMIC_ISP_STA_WARN, LUMIC_ISP_STA_ERROR);
  // The tracers are bound even when the handle is then refused.
  if (const RESULT rc = isp_block::refuse(h, kHandle, nullptr, nullptr)) return rc;
  put(h->ic_dev.sta.staEnable, 0u);
  put(h->ic_dev.sta.stitchEnable, 0u);
  // Forgets the address without freeing anything, so Init must not run while an output holds a
  // block.
  put(h->ic_dev.sta.statisticsAddress, uint64_t{0});
  return RET_SUCCESS;
}

// Checks the handle and nothing else; the block is given back when the last output is disabled,
// not here.
RESULT LumicIspStaRelease(LumicDrvHandle_t h) { return isp_block::refuse(h, kHandle, nullptr, nullptr); }

RESULT LumicIspStaEnable(LumicDrvHandle_t h) { return enable(h, &LumicIspStaDev_t::staEnable, true, __func__); }
RESULT LumicIspStaDisable(LumicDrvHandle_t h) { return disable(h, &LumicIspStaDev_t::staEnable, __func__); }
RESULT LumicStitchStaEnable(LumicDrvHandle_t h) { return enable(h, &LumicIspStaDev_t::stitchEnable, false, __func__); }
RESULT LumicStitchStaDisable(LumicDrvHandle_t h) { return disable(h, &LumicIspStaDev_t::stitchEnable, __func__); }

// The counter runs 1, 2, 0, 1, ...: the histograms come on the first statistics interrupt
// and every third after it.
void LumicStaFrameProcess(LumicDrvHandle_t h) {
  if (!h) {
    trace(0, LUMIC_ISP_STA_ERROR, "%s: (null pointer!)\n", __func__);
    return;
  }
  std::atomic_ref<uint32_t> counter(h->staFrameCounter);
  // Load and store are separate atomic steps, so this expects one caller at a time. A stored 2
  // gives 3 and wraps to 0.
  uint32_t n = counter.load() + 1;
  if (n > 2) n = 0;
  counter.store(n);
  // The counter has already moved on, so its phase does not depend on whether statistics are
  // enabled.
  if (get(h->ic_dev.sta.staEnable) != 1 || n != 1) return;
  // The two histograms are tested independently; one without a context or not enabled is passed
  // over.
  if (auto *c = isp_meas::histOf(h); c && get(c->enabled) == 1) LumicIspHistSignal(h);
  if (auto *c = isp_meas::hist64Of(h); c && get(c->enabled) == 1) LumicIspHist64Signal(h);
}

}  // extern "C"

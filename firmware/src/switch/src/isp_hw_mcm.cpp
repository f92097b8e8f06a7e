// The ISP's multi-camera sequencer: enable, work mode, the device sequence and the start of
// one run list in a device's buffer slot.
#include "isp_start_engine_api.h"
#include "trace.h"

CREATE_TRACER(HWMCM_INFO, "HWMCM_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(HWMCM_ERROR, "HWMCM_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

constexpr uint32_t kCtrl = 0xd00, kEnable = 0x1, kModeMask = 0x6, kCtrlChange = 0x10, kSeqChange = 0x20;
constexpr uint32_t kSeq = 0xd10, kSlotAddr = 0xd20, kSlotCount = 0xd28, kSlotStride = 16;
constexpr uint32_t kMcmCtrl = 0x160c, kFetchCtrl = 0x3d60;
constexpr uint32_t kStart = 0x10000;
constexpr uint8_t kMaxDev = 16, kMaxRatio = 16;

bool noHal(HalIspContext_t *hal, const char *name) {
  if (hal) return false;
  trace(0, HWMCM_ERROR, "%s: hHalLayer hal ISP handler is NULL\n", name);
  return true;
}

void rmw(HalIspContext_t *hal, uint32_t offset, uint32_t clear, uint32_t set) {
  HalWriteReg(hal, offset, (HalReadReg(hal, offset) & ~clear) | set);
}

}  // namespace

extern "C" {

RESULT IspHwMCMEnable(HalIspContext_t *hal) {
  if (noHal(hal, __func__)) return RET_INVALID_PARM;
  rmw(hal, kFetchCtrl, 0, 0x2);
  rmw(hal, kCtrl, 0, kEnable | kCtrlChange);
  return RET_SUCCESS;
}

RESULT IspHwMCMDisable(HalIspContext_t *hal) {
  if (noHal(hal, __func__)) return RET_INVALID_PARM;
  rmw(hal, kFetchCtrl, 0x3, 0);
  rmw(hal, kCtrl, kEnable, kCtrlChange);
  return RET_SUCCESS;
}

RESULT IspHwMCMUpdMode(HalIspContext_t *hal, uint32_t mode) {
  if (noHal(hal, __func__)) return RET_INVALID_PARM;
  if (mode > 2) {
    trace(0, HWMCM_ERROR, "%s: hwMCMWorkMode %d is Invalid Value.\n", __func__, mode);
    return RET_INVALID_PARM;
  }
  rmw(hal, kCtrl, kModeMask, (mode << 1) | kSeqChange);
  return RET_SUCCESS;
}

uint8_t HwMCMDevBind(uint8_t devID) { return devID; }

RESULT IspHwMCMUpdSeq(HalIspContext_t *hal, uint8_t devID, uint8_t ratio) {
  if (noHal(hal, __func__)) return RET_INVALID_PARM;
  if (devID > kMaxDev) {
    trace(0, HWMCM_ERROR, "%s: devID %d is Invalid Value.\n", __func__, devID);
    return RET_INVALID_PARM;
  }
  if (ratio > kMaxRatio) {
    trace(0, HWMCM_ERROR, "%s: Ratio %d is Invalid Value.\n", __func__, ratio);
    return RET_INVALID_PARM;
  }
  const uint8_t s = HwMCMDevBind(devID);
  if (s / 4 > 3) return RET_OUT_OF_RANGE;
  const uint32_t reg = kSeq + 4u * (s / 4), shift = 8u * (s % 4);
  rmw(hal, reg, 0xffu << shift, (((uint32_t{devID} & 0xf) << 4) | (ratio & 0xf)) << shift);
  rmw(hal, kCtrl, 0, kSeqChange);
  return RET_SUCCESS;
}

RESULT IspHwMCMDMAStart(HalIspContext_t *hal, StartEngineBuffer_t buffer) {
  if (noHal(hal, __func__)) return RET_INVALID_PARM;
  if (buffer.devID >= kMaxDev) {  // slot 16 has no registers: its writes would land past the sequencer
    trace(0, HWMCM_ERROR, "%s: devID %d is Invalid Value.\n", __func__, buffer.devID);
    return RET_INVALID_PARM;
  }
  const uint32_t slot = kSlotStride * HwMCMDevBind(buffer.devID) + 4u * (buffer.pingPong & 1u);
  if (HalReadReg(hal, kSlotCount + slot) & kStart) {
    trace(0, HWMCM_INFO, "%s: devID %d buffer %d is busy.\n", __func__, buffer.devID, buffer.pingPong);
    return RET_BUSY;
  }
  HalWriteReg(hal, kMcmCtrl, buffer.mcmCtrl);
  HalWriteReg(hal, kSlotAddr + slot, buffer.cmdDmaAddr);
  HalWriteReg(hal, kSlotCount + slot, (buffer.cmdNumMax & 0xffff) | kStart);
  return RET_SUCCESS;
}

}  // extern "C"

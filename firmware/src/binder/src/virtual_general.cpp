// The direct operations of the virtual HAL: every access goes straight to the HAL of one
// hardware ISP. Writes of six registers are bracketed by masking the safety level-1 group 1
// and parity interrupts, whose monitors those writes would otherwise trip.
#include <string.h>

#include <atomic>

#include "oslayer.h"
#include "trace.h"
#include "virtual_hal_api.h"

CREATE_TRACER(VIRTUAL_GENERAL_INFO, "VIRTUAL-GENERAL: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(VIRTUAL_GENERAL_ERROR, "VIRTUAL-GENERAL: ", TRACE_LEVEL_ERROR, 1);

namespace {

using Ctx = VirtualGeneralContext_t;

// The safety registers of the masking sequence.
constexpr uint32_t kLevel1Mask = 0x5B40, kLevel1Raw = 0x5B44, kLevel1Clear = 0x5B50, kLevel1Bit = 0x20;
constexpr uint32_t kParityMask = 0x5BCC, kParityRaw = 0x5BD0, kParityClear = 0x5BDC, kParityBit = 0x4;
// The registers whose writes the masks bracket (a switch: every register write asks).
bool masked(uint32_t offset) {
  switch (offset) {
    case 0x1314:
    case 0x1430:
    case 0x14E8:
    case 0x1604:
    case 0x1750:
    case 0x5004: return true;
    default: return false;
  }
}

// One lock per hardware ISP serialises the masking sequence with every other write of the two
// mask registers, whichever opened context makes it; created once, on first use.
struct MaskLock {
  std::atomic<int> state{0};  // 0 none, 1 being created, 2 ready
  osMutex mutex{};
};
MaskLock gMaskLocks[HAL_ISP_COUNT];

osMutex *maskLock(uint8_t ispId) {
  if (ispId >= HAL_ISP_COUNT) return nullptr;
  MaskLock &l = gMaskLocks[ispId];
  int expected = 0;
  if (l.state.compare_exchange_strong(expected, 1)) {
    if (osMutexInit(&l.mutex) != OSLAYER_OK) {
      l.state.store(0);
      return nullptr;
    }
    l.state.store(2);
  }
  while (l.state.load() == 1) osTaskYield();
  return l.state.load() == 2 ? &l.mutex : nullptr;
}

class MaskGuard {
 public:
  explicit MaskGuard(uint8_t ispId) : mutex_(maskLock(ispId)) {
    if (mutex_ && osMutexLock(mutex_) != OSLAYER_OK) mutex_ = nullptr;
  }
  ~MaskGuard() {
    if (mutex_) osMutexUnlock(mutex_);
  }
  MaskGuard(const MaskGuard &) = delete;
  MaskGuard &operator=(const MaskGuard &) = delete;

 private:
  osMutex *mutex_;
};

void halWrite(Ctx *c, uint32_t offset, uint32_t value) {
  if (HalWriteReg(c->halHandle, offset, value) != RET_SUCCESS) trace(0, VIRTUAL_GENERAL_ERROR, "Failed to HalWriteReg\n");
}

// The write bracketed by the masks. The clear writes only clear what this write raised: a
// level-1 or parity bit already raised before it stays for the safety handler.
void maskedWrite(Ctx *c, uint32_t offset, uint32_t value) {
  HalIspContext_t *hal = c->halHandle;
  const uint32_t m1 = HalReadReg(hal, kLevel1Mask);
  const uint32_t m2 = HalReadReg(hal, kParityMask);
  const bool level1Before = (HalReadReg(hal, kLevel1Raw) & kLevel1Bit) != 0;
  const bool parityBefore = (HalReadReg(hal, kParityRaw) & kParityBit) != 0;
  halWrite(c, kLevel1Mask, m1 & ~kLevel1Bit);
  halWrite(c, kParityMask, m2 & ~kParityBit);
  halWrite(c, offset, value);
  if (!level1Before) halWrite(c, kLevel1Clear, kLevel1Bit);
  if (!parityBefore) halWrite(c, kParityClear, kParityBit);
  halWrite(c, kLevel1Mask, m1);
  halWrite(c, kParityMask, m2);
}

void *VirtualGeneralOpen(uint8_t ispId, uint32_t type, void *) {
  trace(0, VIRTUAL_GENERAL_INFO, "%s: (enter)\n", __func__);
  HalIspContext_t *hal = HalIspOpen(ispId);
  if (!hal) {
    trace(0, VIRTUAL_GENERAL_ERROR, "Failed to open hal\n");
    return nullptr;
  }
  auto *c = static_cast<Ctx *>(osMalloc(sizeof(Ctx)));
  if (!c) {
    trace(0, VIRTUAL_GENERAL_ERROR, "Failed to malloc memory for virtual general context\n");
    HalIspClose(hal);
    return nullptr;
  }
  memset(c, 0, sizeof *c);
  c->ispId = ispId;
  c->halHandle = hal;
  c->virtualType = type;
  trace(0, VIRTUAL_GENERAL_INFO, "%s: (exit)\n", __func__);
  return c;
}

RESULT VirtualGeneralClose(void *h) {
  trace(0, VIRTUAL_GENERAL_INFO, "%s: (enter)\n", __func__);
  auto *c = static_cast<Ctx *>(h);
  if (!c) {
    trace(0, VIRTUAL_GENERAL_ERROR, "Wrong handle\n");
    return RET_WRONG_HANDLE;
  }
  if (const RESULT rc = HalIspClose(c->halHandle); rc != RET_SUCCESS) {
    trace(0, VIRTUAL_GENERAL_ERROR, "Failed to close hal\n");
    return rc;
  }
  if (osFree(c) != OSLAYER_OK) {
    trace(0, VIRTUAL_GENERAL_ERROR, "Failed to free\n");
    return RET_FAILURE;
  }
  trace(0, VIRTUAL_GENERAL_INFO, "%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

// The writes that take the mask lock, out of line: the plain write stays a short path.
__attribute__((noinline)) void lockedWrite(Ctx *c, uint32_t offset, uint32_t value) {
  MaskGuard g(c->ispId);
  if (masked(offset))
    maskedWrite(c, offset, value);
  else
    halWrite(c, offset, value);
}

void VirtualGeneralWriteRegister(void *h, uint32_t offset, uint32_t value) {
  auto *c = static_cast<Ctx *>(h);
  if (!c) {
    trace(0, VIRTUAL_GENERAL_ERROR, "Wrong handle\n");
    return;
  }
  if (masked(offset) || offset == kLevel1Mask || offset == kParityMask)
    lockedWrite(c, offset, value);
  else
    halWrite(c, offset, value);
}

uint32_t VirtualGeneralReadRegister(void *h, uint32_t offset) {
  auto *c = static_cast<Ctx *>(h);
  if (!c) {
    trace(0, VIRTUAL_GENERAL_ERROR, "Wrong handle\n");
    return 0;
  }
  return HalReadReg(c->halHandle, offset);
}

void VirtualGeneralWriteTableRegisterAll(void *h, uint32_t offset, const uint32_t *values, uint16_t count) {
  auto *c = static_cast<Ctx *>(h);
  if (!c) {
    trace(0, VIRTUAL_GENERAL_ERROR, "Wrong handle\n");
    return;
  }
  if (!values) {
    trace(0, VIRTUAL_GENERAL_ERROR, "pVal is NULL\n");
    return;
  }
  // One HAL call per table: the same words to the same register in the same order.
  if (HalWriteRegTable(c->halHandle, offset, values, count) != RET_SUCCESS)
    trace(0, VIRTUAL_GENERAL_ERROR, "Failed to HalWriteReg\n");
}

RESULT VirtualGeneralConnectIrq(void *h, HalIrqCtx_t *irqCtx, uint32_t a, uint32_t b, HalIsrFunc_t isr,
                                void *userContext) {
  auto *c = static_cast<Ctx *>(h);
  if (!c || !irqCtx || !userContext) {
    trace(0, VIRTUAL_GENERAL_ERROR, "Null pointer\n");
    return RET_NULL_POINTER;
  }
  const RESULT rc = HalConnectIrq(c->halHandle, irqCtx, a, b, isr, userContext);
  if (rc != RET_SUCCESS) trace(0, VIRTUAL_GENERAL_ERROR, "Failed to connect irq\n");
  return rc;
}

RESULT VirtualGeneralDisconnectIrq(HalIrqCtx_t *irqCtx) {
  if (!irqCtx) {
    trace(0, VIRTUAL_GENERAL_ERROR, "Null pointer\n");
    return RET_NULL_POINTER;
  }
  const RESULT rc = HalDisconnectIrq(irqCtx);
  if (rc != RET_SUCCESS) trace(0, VIRTUAL_GENERAL_ERROR, "Failed to disconnect irq\n");
  return rc;
}

HalIspContext_t *VirtualGeneralGetHalHandler(void *h) {
  auto *c = static_cast<Ctx *>(h);
  if (!c) {
    trace(0, VIRTUAL_GENERAL_ERROR, "Null pointer\n");
    return nullptr;
  }
  return c->halHandle;
}

template <RESULT (*Ref)(HalIspContext_t *, uint8_t)>
RESULT reference(void *h, const char *failure) {
  auto *c = static_cast<Ctx *>(h);
  if (!c) {
    trace(0, VIRTUAL_GENERAL_ERROR, "Null pointer\n");
    return RET_NULL_POINTER;
  }
  const RESULT rc = Ref(c->halHandle, HAL_DEV_TYPE_ISP);
  if (rc != RET_SUCCESS) trace(0, VIRTUAL_GENERAL_ERROR, failure);
  return rc;
}
RESULT VirtualGeneralAddRef(void *h) { return reference<HalAddRef>(h, "Failed to HalAddRef\n"); }
RESULT VirtualGeneralDelRef(void *h) { return reference<HalDelRef>(h, "Failed to HalDelRef\n"); }

RESULT VirtualGeneralEventGenerator(HalIrqCtx_t *irqCtx, uint32_t eventValue, uint32_t misValue) {
  if (!irqCtx) {
    trace(0, VIRTUAL_GENERAL_ERROR, "Null pointer\n");
    return RET_NULL_POINTER;
  }
  return HalEventGenerator(irqCtx, eventValue, misValue);
}

RESULT VirtualGeneralSetIcdev(void *h, void *icdev) {
  auto *c = static_cast<Ctx *>(h);
  if (!c) {
    trace(0, VIRTUAL_GENERAL_ERROR, "Null pointer\n");
    return RET_NULL_POINTER;
  }
  c->icDev = icdev;
  return RET_SUCCESS;
}

constexpr VirtualHalApiOps_t generalHalApiOps = {
    VirtualGeneralOpen,
    VirtualGeneralClose,
    VirtualGeneralWriteRegister,
    VirtualGeneralReadRegister,
    VirtualGeneralWriteRegister,  // raw writes are masked alike
    VirtualGeneralReadRegister,
    VirtualGeneralWriteTableRegisterAll,
    nullptr,
    VirtualGeneralReadRegister,  // a table read is a plain read: no read position is kept
    VirtualGeneralConnectIrq,
    VirtualGeneralDisconnectIrq,
    nullptr,
    nullptr,
    VirtualGeneralGetHalHandler,
    VirtualGeneralAddRef,
    VirtualGeneralDelRef,
    VirtualGeneralEventGenerator,
    VirtualGeneralSetIcdev,
    nullptr,
    nullptr,
};

}  // namespace

extern "C" const VirtualHalApiOps_t *VirtualGeneralGetOps(void) { return &generalHalApiOps; }

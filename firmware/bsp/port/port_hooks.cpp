// What the kernel's port asks of the board: the IRQ dispatch, installing and switching
// interrupts, and the tick interrupt.
#include "FreeRTOS.h"
#include "brn_intr.h"
#include "brn_scugic.h"
#include "brn_timer.h"

namespace {

constexpr uint32_t kIarIdMask = 0x3FF;

void tick(void *) { FreeRTOS_Tick_Handler(); }

bool ready() { return BnScuGicInstance.IsReady == BN_COMPONENT_IS_READY; }

}  // namespace

extern "C" {

void vApplicationIRQHandler(uint32_t ulICCIAR) {
  const uint32_t id = ulICCIAR & kIarIdMask;
  if (id >= BN_SCUGIC_MAX_NUM_INTR_INPUTS || BnScuGicInstance.Config == nullptr) return;
  const BnScuGic_VectorTableEntry &entry = BnScuGicInstance.Config->HandlerTable[id];
  if (entry.Handler != nullptr) entry.Handler(entry.CallBackRef);
}

BaseType_t xPortInstallInterruptHandler(uint16_t id, void (*handler)(void *), void *arg) {
  if (id >= BN_SCUGIC_MAX_NUM_INTR_INPUTS || handler == nullptr) return pdFAIL;
  if (BnConfigInterruptCntrl(BN_INTR_PARENT_GIC) != 0) return pdFAIL;
  return BnScuGic_Connect(&BnScuGicInstance, id, handler, arg) == 0 ? pdPASS : pdFAIL;
}

void vPortEnableInterrupt(uint8_t id) {
  if (ready()) BnScuGic_Enable(&BnScuGicInstance, id);
}

void vPortDisableInterrupt(uint8_t id) {
  if (ready()) BnScuGic_Disable(&BnScuGicInstance, id);
}

// A 1 ms timer interrupt; the kernel's tick handler advances the tick on every tenth.
void vConfigureTickInterrupt(void) {
  BnTimer_SetInterval(1);
  BnTimer_SetHandler(tick, nullptr, BN_TICK_TIMER_PRIORITY);
}

}  // extern "C"

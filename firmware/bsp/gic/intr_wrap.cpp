// Interrupt set-up from encoded identifiers, over the controller driver.
#include "brn_exception.h"
#include "brn_intr.h"
#include "brn_sysreg.h"

extern "C" {
BnScuGic BnScuGicInstance = {};
uint32_t ScuGicInitialized = 0;
}

namespace {

bool other_controller(uint32_t parent) { return (parent & 1u) != 0; }

// The controller identifier when the call may go ahead: our controller, initialised, an
// identifier it has.
bool target(uint32_t encodedId, uint32_t parent, uint32_t *id) {
  if (other_controller(parent) || BnScuGicInstance.IsReady != BN_COMPONENT_IS_READY) return false;
  *id = BnGetIntrId(encodedId);
  return *id < BN_SCUGIC_MAX_NUM_INTR_INPUTS;
}

}  // namespace

extern "C" uint32_t BnGetIntrId(uint32_t encoded) {
  const uint32_t number = encoded & BN_INTR_NUMBER_MASK;
  if (encoded & BN_INTR_RAW) return number;
  if (encoded & BN_INTR_PPI) return number + BN_INTR_PPI_BASE;
  return number + BN_SCUGIC_SPI_BASE;
}

extern "C" uint8_t BnGetIntrTrigger(uint32_t encoded) {
  const uint32_t kind = (encoded >> BN_INTR_TRIGGER_SHIFT) & BN_INTR_TRIGGER_MASK;
  return kind == 1 || kind == 2 ? BN_SCUGIC_TRIGGER_EDGE : BN_SCUGIC_TRIGGER_LEVEL;
}

extern "C" uint32_t BnConfigInterruptCntrl(uint32_t parent) {
  if (other_controller(parent)) return 1;
  if (BnScuGicInstance.IsReady != BN_COMPONENT_IS_READY) {
    BnScuGic_Config *config = BnScuGic_LookupConfig(parent);
    if (config == nullptr) return 1;
    BnScuGic_CfgInitialize(&BnScuGicInstance, config);
  }
  return BnScuGicInstance.IsReady == BN_COMPONENT_IS_READY ? 0 : 1;
}

extern "C" uint32_t BnConnectToInterruptCntrl(uint32_t encodedId, BnInterruptHandler handler, void *callBackRef,
                                              uint32_t parent) {
  uint32_t id;
  if (!target(encodedId, parent, &id)) return 1;
  return BnScuGic_Connect(&BnScuGicInstance, id, handler, callBackRef) == 0 ? 0 : 1;
}

extern "C" uint32_t BnEnableIntrId(uint32_t encodedId, uint32_t parent) {
  uint32_t id;
  if (!target(encodedId, parent, &id)) return 1;
  BnScuGic_Enable(&BnScuGicInstance, id);
  return 0;
}

extern "C" uint32_t BnDisableIntrId(uint32_t encodedId, uint32_t parent) {
  uint32_t id;
  if (!target(encodedId, parent, &id)) return 1;
  BnScuGic_Disable(&BnScuGicInstance, id);
  return 0;
}

extern "C" uint32_t BnSetPriorityTriggerType(uint32_t encodedId, uint8_t priority, uint32_t parent) {
  uint32_t id;
  if (!target(encodedId, parent, &id)) return 1;
  BnScuGic_SetPriorityTriggerType(&BnScuGicInstance, id, priority, BnGetIntrTrigger(encodedId));
  return 0;
}

extern "C" uint32_t BnRegisterInterruptHandler(BnInterruptHandler handler, uint32_t parent) {
  if (other_controller(parent)) return 1;
  Brn_ExceptionRegisterHandler(BN_EXCEPTION_ID_IRQ_INT, handler != nullptr ? handler : BnScuGic_InterruptHandler,
                               &BnScuGicInstance);
  return 0;
}

extern "C" uint32_t BnSetupInterruptSystem(void *callBackRef, BnInterruptHandler handler, uint32_t encodedId,
                                           uint32_t parent, uint8_t priority) {
  if (BnConfigInterruptCntrl(parent) != 0) return 1;
  ScuGicInitialized = 1;
  BnSetPriorityTriggerType(encodedId, priority, parent);
  if (BnConnectToInterruptCntrl(encodedId, handler, callBackRef, parent) != 0) return 1;
  BnRegisterInterruptHandler(nullptr, parent);
  BnEnableIntrId(encodedId, parent);
  brn::irq_enable();
  return 0;
}

/* Interrupt set-up as the drivers' configuration tables describe interrupts: an encoded
 * identifier and an interrupt parent. Each call returns 0 on success and 1 on failure, and
 * does nothing (1) for a parent with bit 0 set, which names another kind of controller. */
#ifndef BRN_INTR_H
#define BRN_INTR_H

#include <stdint.h>

#include "brn_scugic.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The controller every configuration table names. */
#define BN_INTR_PARENT_GIC 0xE2000000u

/* Encoded identifier: bits 0-11 number, 12-15 trigger kind, bit 20 private (per-processor),
 * bit 22 raw controller identifier. */
#define BN_INTR_NUMBER_MASK 0xFFFu
#define BN_INTR_TRIGGER_SHIFT 12u
#define BN_INTR_TRIGGER_MASK 0xFu
#define BN_INTR_PPI (1u << 20)
#define BN_INTR_RAW (1u << 22)
#define BN_INTR_PPI_BASE 16u

/* Controller identifier of an encoded one: +32 shared, +16 private, as is when raw. */
uint32_t BnGetIntrId(uint32_t encoded);
/* Controller trigger value: kinds 1 and 2 rising edge (3), any other level-high (1). */
uint8_t BnGetIntrTrigger(uint32_t encoded);

/* The core's controller instance and whether the wrapper has initialised it. */
extern BnScuGic BnScuGicInstance;
extern uint32_t ScuGicInitialized;

uint32_t BnConfigInterruptCntrl(uint32_t parent);
uint32_t BnConnectToInterruptCntrl(uint32_t encodedId, BnInterruptHandler handler, void *callBackRef,
                                   uint32_t parent);
uint32_t BnEnableIntrId(uint32_t encodedId, uint32_t parent);
uint32_t BnDisableIntrId(uint32_t encodedId, uint32_t parent);
uint32_t BnSetPriorityTriggerType(uint32_t encodedId, uint8_t priority, uint32_t parent);
/* Makes handler (null: BnScuGic_InterruptHandler) the IRQ entry of the exception table. */
uint32_t BnRegisterInterruptHandler(BnInterruptHandler handler, uint32_t parent);
/* Everything a driver needs in one call: controller, priority and trigger, handler, IRQ
 * exception entry, enable, IRQs unmasked at the processor. */
uint32_t BnSetupInterruptSystem(void *callBackRef, BnInterruptHandler handler, uint32_t encodedId, uint32_t parent,
                                uint8_t priority);

#ifdef __cplusplus
}
#endif

#endif

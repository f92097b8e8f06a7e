/* Driver of the interrupt controller (version 3): the distributor shared by the two cores
 * of a cluster, this core's redistributor and the processor interface. Argument errors are
 * board-support assertions (Brn_Assert). */
#ifndef BRN_SCUGIC_H
#define BRN_SCUGIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BN_SCUGIC_MAX_NUM_INTR_INPUTS 288u
#define BN_SCUGIC_SPI_BASE 32u          /* shared interrupt n is controller id 32 + n */
#define BN_SCUGIC_MAX_PRIORITY 248u
#define BN_SCUGIC_MAX_TRIGGER 3u
#define BN_SCUGIC_TRIGGER_LEVEL 1u      /* level-high */
#define BN_SCUGIC_TRIGGER_EDGE 3u       /* rising edge */
#define BN_SCUGIC_DEFAULT_PRIORITY 0xA0u
#define BN_COMPONENT_IS_READY 0x11111111u

typedef void (*BnInterruptHandler)(void *callBackRef);

typedef struct {
  BnInterruptHandler Handler;
  void *CallBackRef;
} BnScuGic_VectorTableEntry;

typedef struct {
  const char *Name;
  uint32_t DistBaseAddress; /* replaced at initialisation by the processor's configuration base */
  BnScuGic_VectorTableEntry HandlerTable[BN_SCUGIC_MAX_NUM_INTR_INPUTS];
} BnScuGic_Config;

typedef struct {
  BnScuGic_Config *Config;
  uint32_t RedistBaseAddr;      /* this core's redistributor */
  uint32_t IsReady;             /* BN_COMPONENT_IS_READY once initialised */
  uint32_t UnhandledInterrupts; /* counted by the stub handler */
} BnScuGic;

/* One row, then an empty terminator row. */
extern BnScuGic_Config BnScuGic_ConfigTable[2];

/* The row whose distributor base is baseAddress (0: the first row), or null. */
BnScuGic_Config *BnScuGic_LookupConfig(uint32_t baseAddress);
/* Initialises the controller for this core (the distributor only when the cluster's other
 * core has not); 0. */
uint32_t BnScuGic_CfgInitialize(BnScuGic *inst, BnScuGic_Config *config);
/* Enters the handler for a controller id below 288; 0, 1 after a passed assertion. */
uint32_t BnScuGic_Connect(BnScuGic *inst, uint32_t intrId, BnInterruptHandler handler, void *callBackRef);
/* A shared interrupt is routed to this core and enabled; a private one is enabled in the
 * redistributor. */
void BnScuGic_Enable(BnScuGic *inst, uint32_t intrId);
void BnScuGic_Disable(BnScuGic *inst, uint32_t intrId);
/* Priority (at most 248, kept in steps of 8) and trigger (1 level, 3 rising edge). */
void BnScuGic_SetPriorityTriggerType(BnScuGic *inst, uint32_t intrId, uint8_t priority, uint8_t trigger);
/* Disables the shared interrupts routed to this core, and the distributor when all were. */
void BnScuGic_Stop(BnScuGic *inst);
/* IRQ exception handler: acknowledges, runs the handler-table entry, ends the interrupt. */
void BnScuGic_InterruptHandler(void *inst);
/* This core's redistributor base, or 0 when none answers to its affinity. */
uint32_t BnScuGic_GetRedistBaseAddr(void);

#ifdef __cplusplus
}
#endif

#endif

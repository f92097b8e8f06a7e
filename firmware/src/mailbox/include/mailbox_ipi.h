/* Inter-processor interrupt signalling of the mailbox: the core's IPI channel opened for the
 * inbound thread, the interrupt toward Linux raised after each message written. */
#ifndef MAILBOX_IPI_H
#define MAILBOX_IPI_H

#include <stdint.h>

#include "brn_ipi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Channel base per mailbox index; also the device identifier of the build's IPI row. */
extern const uint32_t ipi_base_addresses[4];

/* Interrupt status and enable registers of the channel. */
#define MBOX_IPI_ISR_OFFSET 0x10u
#define MBOX_IPI_IER_OFFSET 0x18u
/* Linux's channel bits: cores 6 and 7 interrupt 0x80, cores 8 and 9 interrupt 0x200. */
#define MBOX_IPI_LINUX_MASK_LOW 0x80u
#define MBOX_IPI_LINUX_MASK_HIGH 0x200u
#define MBOX_IPI_PRIORITY 0xA0u
#define MBOX_IPI_POLL_ROUNDS 5000000u

/* Called from interrupt context with the index of each signalled target. */
typedef void (*ipi_callback_t)(uint32_t srcIndex);

/* 0; 13 for a null inst, an index above 3 or no configuration row; else the driver's error. */
int ipi_init(uint32_t ipi_id, BnIpiPsq *inst);
void register_ipi_interrupt_callback(ipi_callback_t callback);
void IpiIntrHandler(void *inst);
/* Raises the interrupt toward remote and returns once it is acknowledged; 0, 13 for a null
 * inst or a target without a mask, 1 when it cannot be raised. */
int trigger_ipi(BnIpiPsq *inst, uint32_t remote);
/* The mask of remote (only 4, Linux), or 0. */
uint32_t get_remote_core_ipi_mask(uint32_t remote);
BnIpiPsq *get_ipi_instance(void);
void dsb_sync_barrier(void);

#ifdef __cplusplus
}
#endif

#endif

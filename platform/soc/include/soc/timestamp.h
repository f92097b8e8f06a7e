/* The system timestamp counter that feeds the processors' generic counters: its control
 * register (bit 0 enable) and frequency register, and the system-control word the firmware
 * writes before enabling it. The generic count itself is the processor model's (CNTVCT). */
#ifndef SOC_TIMESTAMP_H
#define SOC_TIMESTAMP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOC_TIMESTAMP_BASE 0xEA470000u
#define SOC_TIMESTAMP_CONTROL 0x00u
#define SOC_TIMESTAMP_FREQUENCY 0x20u
#define SOC_TIMESTAMP_SETUP_REG 0xEB5E03A4u

int soc_timestamp_attach(void);
/* Disabled, no frequency, set-up word 0 (tests). */
void soc_timestamp_reset(void);
/* What the firmware left in the set-up word, and how often it wrote it. */
uint32_t soc_timestamp_setup_writes(void);

#ifdef __cplusplus
}
#endif

#endif

/* The processor of this core: identification, configuration, the reset-time mode set-up and
 * a delay that needs no kernel. */
#ifndef BRN_CPU_H
#define BRN_CPU_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  uint32_t TimestampClockHz; /* generic-timer frequency written at reset */
  uint32_t CpuClockHz;       /* processor clock, the cycle counter's rate */
  uint32_t Platform;
} BnCortexr52_Config;

#define BRN_TIMESTAMP_CLOCK_HZ 99999001u
#define BRN_CPU_CLOCK_HZ 874987176u

extern const BnCortexr52_Config BnCortexr52_ConfigTable[1];

/* Affinity level 0 (bits 0-7) and level 1 (bits 8-15) of the multiprocessor-affinity register. */
uint32_t BnGetCoreId(void);
uint32_t BnGetClusterId(void);
/* Bit 0 of this core's boot-status word: 1 when the core restarts with its memory kept. */
uint32_t BnGetBootStatus(void);
uint32_t BnGetPlatform_Info(void);

/* Busy-waits ms milliseconds on the cycle counter, which must be running (start-up enables
 * it); usable before the kernel runs. */
void Brn_BusyWaitMs(uint32_t ms);

/* Stops the core for good: an endless loop on the core; on the host the processor model
 * reports "<what> 0x<value>" and ends the process. */
__attribute__((noreturn)) void Brn_HaltCore(const char *what, uint32_t value);

/* Stack tops of the processor modes, in the order the reset sets them. */
enum { BRN_STACK_IRQ, BRN_STACK_SVC, BRN_STACK_ABT, BRN_STACK_FIQ, BRN_STACK_UND, BRN_STACK_SYS, BRN_STACK_COUNT };

typedef struct {
  void *StackTop[BRN_STACK_COUNT];
  uint32_t TimestampClockHz;
} BrnResetConfig;

/* First steps after reset: leaves hypervisor mode (clearing the vector bases and the general
 * registers, writing the generic-timer frequency, setting bit 8 of the hypervisor auxiliary
 * control register), sets the stack of every mode and stays in system mode, gives full
 * access to the floating-point unit, enables it and clears its registers; then jumps to next
 * on the system stack. Uses no stack before that. */
__attribute__((noreturn)) void Brn_ResetCpuModes(const BrnResetConfig *config, void (*next)(void));
/* Sets the system stack pointer to top and calls fn there; does not return. */
__attribute__((noreturn)) void Brn_RunOnStack(void *top, void (*fn)(void));
/* Fills the zero-initialised data sections with zeros. */
void Brn_ClearBss(void);
/* Runs the static constructors. */
void Brn_RunConstructors(void);
/* Runs the destructors and ends the program with status; the core then halts. */
__attribute__((noreturn)) void Brn_Exit(int status);

#ifdef __cplusplus
}
#endif

#endif

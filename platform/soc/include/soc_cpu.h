/* The processor of one real-time core (a Cortex-R52) as the firmware's start-up and board
 * support see it: the system registers reached by coprocessor moves, the program status
 * word, the banked stack pointers, the cycle counter and the generic counter. Every write is
 * recorded so tests can read what the firmware programmed; a register the model does not
 * know is a fault. One model per process: the process is the core. */
#ifndef SOC_CPU_H
#define SOC_CPU_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A coprocessor register as (coprocessor, opc1, CRn, CRm, opc2); 64-bit registers reached
 * by the two-register moves as (coprocessor, opc1, CRm) with the wide flag. */
#define SOC_SYSREG(cp, op1, crn, crm, op2) \
  ((uint32_t)(((cp) << 16) | ((op1) << 12) | ((crn) << 8) | ((crm) << 4) | (op2)))
#define SOC_SYSREG64(cp, op1, crm) ((uint32_t)((1u << 24) | ((cp) << 16) | ((op1) << 12) | ((crm) << 4)))
/* The floating-point exception register, moved with vmrs/vmsr. */
#define SOC_SYSREG_FPEXC SOC_SYSREG(10, 7, 8, 0, 0)

uint32_t soc_cpu_mrc(uint32_t reg);
void soc_cpu_mcr(uint32_t reg, uint32_t value);
uint64_t soc_cpu_mrrc(uint32_t reg);
void soc_cpu_mcrr(uint32_t reg, uint64_t value);

/* A system register served by another model (the interrupt controller's CPU interface) or
 * by a test double. Looked up before the processor's own registers, so it may stand in for
 * one of them; called without the processor's lock. A callback answering false, or a missing
 * one, faults like an unknown register. */
typedef struct {
  uint32_t reg;
  const char *name;
  bool (*read)(void *ctx, uint32_t reg, uint64_t *value); /* null: write-only */
  bool (*write)(void *ctx, uint32_t reg, uint64_t value); /* null: read-only */
  void *ctx;
} SocSysreg;
/* 0, -EINVAL for a record without name or callbacks, -EEXIST when the register is served. */
int soc_cpu_attach_sysreg(const SocSysreg *reg);
/* 0, or -ENOENT when nothing serves the register. */
int soc_cpu_detach_sysreg(uint32_t reg);

/* Program status word: mode bits 0-4, F 6, I 7, A 8. Reset: hypervisor mode, all masked. */
#define SOC_CPSR_MODE_MASK 0x1Fu
#define SOC_CPSR_F 0x40u
#define SOC_CPSR_I 0x80u
#define SOC_CPSR_A 0x100u
uint32_t soc_cpu_cpsr(void);
/* Sets the mode and mask bits; other bits are ignored. */
void soc_cpu_set_cpsr(uint32_t value);
/* Stack pointer of a mode (mode number 0x10..0x1F), as last set; a value that does not fit
 * the processor's 32 bits is a fault. */
void soc_cpu_set_banked_sp(uint32_t mode, uint64_t sp);
uint32_t soc_cpu_banked_sp(uint32_t mode);

/* Operations that change no register but that a test may want to see happened (clearing
 * the general or floating-point registers, zeroing the data sections, ...): counted by name. */
void soc_cpu_note(const char *what);
unsigned soc_cpu_note_count(const char *what);
/* The wait-for-event hint of busy loops: gives the host processor away for a moment. */
void soc_cpu_relax(void);

/* The processor's exception entries as the kernel's port on the host provides them (on the
 * core they are the vector table's IRQ and SVC entries). The model knows no kernel: the port
 * connects its entries once, before any interrupt. Until then an interrupt the controller
 * signals stays pending and a supervisor call does nothing. */
typedef struct {
  /* Takes the IRQ exception: runs entry(arg) soon, in interrupt context, one at a time, and
   * returns at once. */
  void (*take_irq)(void (*entry)(void *arg), void *arg);
  /* The IRQ handler: dispatches the acknowledged interrupt identifier. */
  void (*irq_handler)(uint32_t iar);
  /* The supervisor call "svc imm" (the kernel's yield). */
  void (*svc)(uint32_t imm);
} SocCpuExceptions;
/* Connects the entries (a record that lives for the process; null disconnects). */
void soc_cpu_connect_exceptions(const SocCpuExceptions *entries);
/* The interrupt controller signals an IRQ: 1 when entry(arg) was handed to the exception
 * entry, 0 when nothing is connected. */
int soc_cpu_signal_irq(void (*entry)(void *arg), void *arg);
/* The IRQ handler on an acknowledged identifier (from the entry that take_irq runs). */
void soc_cpu_irq_handler(uint32_t iar);
/* A supervisor call. */
void soc_cpu_svc(uint32_t imm);

/* A word in shared memory that another process changes (a doorbell), watched by the thread
 * that takes the IRQ exceptions while it has nothing else to run, where the kernel's port on
 * the host offers that: moved(ctx) then runs on that thread in interrupt context each time the
 * word moves, so a model's reaction to another process's ring takes no thread of its own. The
 * port connects its calls once (a record that lives for the process; null disconnects). */
typedef struct {
  int (*watch)(uint32_t *word, void (*moved)(void *ctx), void *ctx);
  void (*unwatch)(uint32_t *word);
} SocCpuWordWatch;
void soc_cpu_connect_word_watch(const SocCpuWordWatch *calls);
/* 0 when the port watches the word, -ENOSYS when no port offers it (the model watches it
 * itself), or the port's error (-EBUSY: it watches another). */
int soc_cpu_watch_word(uint32_t *word, void (*moved)(void *ctx), void *ctx);
/* Stops the watch; once it returns, moved is neither running nor called again. */
void soc_cpu_unwatch_word(uint32_t *word);

/* Core identification: affinity level 0 (core in cluster) and level 1 (cluster). */
void soc_cpu_set_affinity(uint32_t cluster, uint32_t core);
/* The default affinity of a firmware core number: 6 -> cluster 3 core 0, 7 -> 3/1,
 * 8 -> 4/0, 9 -> 4/1; other numbers n -> cluster n / 2, core n % 2. */
void soc_cpu_default_affinity(unsigned core_number, uint32_t *cluster, uint32_t *core);

/* The core stops for good (a fault handler's endless loop): prints "soc: core halted: <why>"
 * to standard error after the console's pending output and ends the process with
 * SOC_CPU_HALT_STATUS, leaving other threads' objects alone. */
#define SOC_CPU_HALT_STATUS 70
void soc_cpu_halt(const char *why) __attribute__((noreturn));
/* Called by soc_cpu_halt after the message, before the process ends, when set: a fuzz target
 * crashes there so that the fuzzer keeps the input. */
typedef void (*SocCpuHaltHook)(const char *why);
void soc_cpu_set_halt_hook(SocCpuHaltHook hook);

/* Back to the reset state (registers, regions, notes, counters); keeps the affinity. */
void soc_cpu_reset(void);

/* Memory-protection region registers of region n (0..15) as programmed. */
uint32_t soc_cpu_region_base(unsigned n);
uint32_t soc_cpu_region_limit(unsigned n);
/* Register name for a register number, or NULL when the model does not know it. */
const char *soc_cpu_reg_name(uint32_t reg);
/* Writes every register, region, stack pointer and note as "NAME 0xVALUE" lines. */
int soc_cpu_dump(const char *path);

/* Clocks the processor counters run at. */
#define SOC_CPU_CLOCK_HZ 874987176u
#define SOC_TIMESTAMP_CLOCK_HZ 99999001u

#ifdef __cplusplus
}
#endif

#endif

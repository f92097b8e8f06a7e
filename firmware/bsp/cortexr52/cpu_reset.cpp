// Reset-time processor set-up. On the core it is assembly: nothing may touch memory
// through a stack before the stacks exist. On the host the same steps go to the processor
// model, so tests can see each of them.
#include <stddef.h>
#include <stdlib.h>

#include "brn_cpu.h"
#include "brn_sysreg.h"

using namespace brn;

namespace {
constexpr uint32_t kHactlrBit8 = 1u << 8;
}

#if BRN_TARGET

static_assert(offsetof(BrnResetConfig, StackTop) == 0 && sizeof(void *) == 4, "the reset code reads the stack tops at 4-byte steps");
static_assert(offsetof(BrnResetConfig, TimestampClockHz) == 24, "the reset code reads the timer frequency at offset 24");

extern "C" {
extern uint32_t __bss_start__[];
extern uint32_t __bss_end__[];
void __libc_init_array(void);
void __libc_fini_array(void);
}

// r0 = config, r1 = next.
extern "C" __attribute__((naked, noreturn)) void Brn_ResetCpuModes(const BrnResetConfig *, void (*)(void)) {
  __asm__ volatile(
      "mrs   r2, cpsr\n"
      "and   r3, r2, #0x1F\n"
      "cmp   r3, #0x1A\n"            // hypervisor mode?
      "bne   1f\n"
      "mov   r3, #0\n"
      "mcr   p15, 4, r3, c12, c0, 0\n"  // HVBAR
      "mov   r4, #0\n"
      "mov   r5, #0\n"
      "mov   r6, #0\n"
      "mov   r7, #0\n"
      "mov   r8, #0\n"
      "mov   r9, #0\n"
      "mov   r10, #0\n"
      "mov   r11, #0\n"
      "mov   r12, #0\n"
      "mov   lr, #0\n"
      "ldr   r3, [r0, #24]\n"
      "mcr   p15, 0, r3, c14, c0, 0\n"  // CNTFRQ
      "mov   r3, #0\n"
      "mcr   p15, 0, r3, c12, c0, 0\n"  // VBAR
      "mrc   p15, 4, r3, c1, c0, 1\n"   // HACTLR
      "orr   r3, r3, #0x100\n"
      "mcr   p15, 4, r3, c1, c0, 1\n"
      "bic   r2, r2, #0x1F\n"
      "orr   r2, r2, #0x13\n"           // return into supervisor mode
      "msr   spsr_hyp, r2\n"
      "adr   r3, 1f\n"
      "msr   elr_hyp, r3\n"
      "dsb\n"
      "isb\n"
      "eret\n"
      "1:\n"
      "cps   #0x12\n"
      "ldr   sp, [r0, #0]\n"
      "cps   #0x13\n"
      "ldr   sp, [r0, #4]\n"
      "cps   #0x17\n"
      "ldr   sp, [r0, #8]\n"
      "cps   #0x11\n"
      "ldr   sp, [r0, #12]\n"
      "mov   r8, #0\n"
      "mov   r9, #0\n"
      "mov   r10, #0\n"
      "mov   r11, #0\n"
      "mov   r12, #0\n"
      "cps   #0x1B\n"
      "ldr   sp, [r0, #16]\n"
      "cps   #0x1F\n"
      "ldr   sp, [r0, #20]\n"
      "mrc   p15, 0, r2, c1, c0, 2\n"   // CPACR: full access to cp10 and cp11
      "orr   r2, r2, #(0xF << 20)\n"
      "mcr   p15, 0, r2, c1, c0, 2\n"
      "isb\n"
      "mov   r2, #0x40000000\n"
      "vmsr  fpexc, r2\n"
      "mov   r2, #0\n"
      "vmov  d0, r2, r2\n  vmov d1, r2, r2\n  vmov d2, r2, r2\n  vmov d3, r2, r2\n"
      "vmov  d4, r2, r2\n  vmov d5, r2, r2\n  vmov d6, r2, r2\n  vmov d7, r2, r2\n"
      "vmov  d8, r2, r2\n  vmov d9, r2, r2\n  vmov d10, r2, r2\n vmov d11, r2, r2\n"
      "vmov  d12, r2, r2\n vmov d13, r2, r2\n vmov d14, r2, r2\n vmov d15, r2, r2\n"
      "vmov  d16, r2, r2\n vmov d17, r2, r2\n vmov d18, r2, r2\n vmov d19, r2, r2\n"
      "vmov  d20, r2, r2\n vmov d21, r2, r2\n vmov d22, r2, r2\n vmov d23, r2, r2\n"
      "vmov  d24, r2, r2\n vmov d25, r2, r2\n vmov d26, r2, r2\n vmov d27, r2, r2\n"
      "vmov  d28, r2, r2\n vmov d29, r2, r2\n vmov d30, r2, r2\n vmov d31, r2, r2\n"
      "bx    r1\n");
}

extern "C" __attribute__((naked, noreturn)) void Brn_RunOnStack(void *, void (*)(void)) {
  __asm__ volatile(
      "mov   sp, r0\n"
      "blx   r1\n"
      "2: b  2b\n");
}

extern "C" void Brn_ClearBss(void) {
  for (volatile uint32_t *p = __bss_start__; p < __bss_end__; p++) *p = 0;
}

extern "C" void Brn_RunConstructors(void) { __libc_init_array(); }

extern "C" void Brn_Exit(int status) {
  __libc_fini_array();
  exit(status);
}

#else  // host: the processor model

namespace {

void set_fpexc(uint32_t v) { soc_cpu_mcr(SOC_SYSREG_FPEXC, v); }

uint64_t host_address(const void *p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace

extern "C" void Brn_ResetCpuModes(const BrnResetConfig *config, void (*next)(void)) {
  const uint32_t cpsr = cpsr_read();
  if ((cpsr & bits::kCpsrModeMask) == kModeHyp) {
    sysreg::HVBAR::write(0);
    soc_cpu_note("general registers cleared");
    sysreg::CNTFRQ::write(config->TimestampClockHz);
    sysreg::VBAR::write(0);
    sysreg::HACTLR::set_bits(kHactlrBit8);
    soc_cpu_set_cpsr((cpsr & ~bits::kCpsrModeMask) | kModeSvc);
  }
  static constexpr uint32_t kModes[BRN_STACK_COUNT] = {kModeIrq, kModeSvc, kModeAbt, kModeFiq, kModeUnd, kModeSys};
  for (unsigned i = 0; i < BRN_STACK_COUNT; i++) {
    soc_cpu_set_banked_sp(kModes[i], host_address(config->StackTop[i]));
    if (kModes[i] == kModeFiq) soc_cpu_note("FIQ banked registers cleared");
  }
  soc_cpu_set_cpsr((cpsr_read() & ~bits::kCpsrModeMask) | kModeSys);
  sysreg::CPACR::set_bits(bits::kCpacrCp10Cp11Full);
  isb();
  set_fpexc(bits::kFpexcEn);
  soc_cpu_note("floating-point registers cleared");
  next();
  abort();  // next never returns
}

extern "C" void Brn_RunOnStack(void *top, void (*fn)(void)) {
  soc_cpu_set_banked_sp(kModeSys, host_address(top));
  fn();
  for (;;) cpu_relax();
}

// The host program's data sections were zeroed when it was loaded; zeroing them again
// would wipe the C library's state, so only the fact is recorded.
extern "C" void Brn_ClearBss(void) { soc_cpu_note("zero-initialised data cleared"); }

// The host runs the static constructors before the process entry.
extern "C" void Brn_RunConstructors(void) { soc_cpu_note("static constructors run"); }

extern "C" void Brn_Exit(int status) { exit(status); }

#endif

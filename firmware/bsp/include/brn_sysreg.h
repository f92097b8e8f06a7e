// Processor system registers of the Cortex-R52, reached by coprocessor moves on the core and
// through the processor model on the host. Registers are types: SCTLR::read(),
// SCTLR::write(v), SCTLR::set_bits(m).
#ifndef BRN_SYSREG_H
#define BRN_SYSREG_H

#include <stdint.h>

#include "brn_platform.h"

#if !BRN_TARGET
#include "soc_cpu.h"
#endif

namespace brn {

template <uint32_t Op1, uint32_t CRn, uint32_t CRm, uint32_t Op2>
struct Cp15Reg {
  static inline uint32_t read() {
#if BRN_TARGET
    uint32_t v;
    __asm__ volatile("mrc p15, %c1, %0, c%c2, c%c3, %c4" : "=r"(v) : "i"(Op1), "i"(CRn), "i"(CRm), "i"(Op2));
    return v;
#else
    return soc_cpu_mrc(SOC_SYSREG(15, Op1, CRn, CRm, Op2));
#endif
  }
  static inline void write(uint32_t v) {
#if BRN_TARGET
    __asm__ volatile("mcr p15, %c1, %0, c%c2, c%c3, %c4" ::"r"(v), "i"(Op1), "i"(CRn), "i"(CRm), "i"(Op2)
                     : "memory");
#else
    soc_cpu_mcr(SOC_SYSREG(15, Op1, CRn, CRm, Op2), v);
#endif
  }
  static inline void set_bits(uint32_t mask) { write(read() | mask); }
  static inline void clear_bits(uint32_t mask) { write(read() & ~mask); }
};

template <uint32_t Op1, uint32_t CRm>
struct Cp15Reg64 {
  static inline uint64_t read() {
#if BRN_TARGET
    uint64_t v;
    __asm__ volatile("mrrc p15, %c1, %Q0, %R0, c%c2" : "=r"(v) : "i"(Op1), "i"(CRm));
    return v;
#else
    return soc_cpu_mrrc(SOC_SYSREG64(15, Op1, CRm));
#endif
  }
  static inline void write(uint64_t v) {
#if BRN_TARGET
    __asm__ volatile("mcrr p15, %c1, %Q0, %R0, c%c2" ::"r"(v), "i"(Op1), "i"(CRm) : "memory");
#else
    soc_cpu_mcrr(SOC_SYSREG64(15, Op1, CRm), v);
#endif
  }
};

namespace sysreg {
using MPIDR = Cp15Reg<0, 0, 0, 5>;
using CCSIDR = Cp15Reg<1, 0, 0, 0>;
using CSSELR = Cp15Reg<2, 0, 0, 0>;
using SCTLR = Cp15Reg<0, 1, 0, 0>;
using CPACR = Cp15Reg<0, 1, 0, 2>;
using HACTLR = Cp15Reg<4, 1, 0, 1>;
using HVBAR = Cp15Reg<4, 12, 0, 0>;
using VBAR = Cp15Reg<0, 12, 0, 0>;
using CNTFRQ = Cp15Reg<0, 14, 0, 0>;
using CNTVCT = Cp15Reg64<1, 14>;
using DFSR = Cp15Reg<0, 5, 0, 0>;
using IFSR = Cp15Reg<0, 5, 0, 1>;
using DFAR = Cp15Reg<0, 6, 0, 0>;
using IFAR = Cp15Reg<0, 6, 0, 2>;
// Memory protection: PRSELR selects the region PRBAR and PRLAR address.
using PRSELR = Cp15Reg<0, 6, 2, 1>;
using PRBAR = Cp15Reg<0, 6, 3, 0>;
using PRLAR = Cp15Reg<0, 6, 3, 1>;
using MAIR0 = Cp15Reg<0, 10, 2, 0>;
using MAIR1 = Cp15Reg<0, 10, 2, 1>;
// Tightly-coupled memory region registers A, B, C.
using IMP_ATCMREGIONR = Cp15Reg<0, 9, 1, 0>;
using IMP_BTCMREGIONR = Cp15Reg<0, 9, 1, 1>;
using IMP_CTCMREGIONR = Cp15Reg<0, 9, 1, 2>;
// Implementation-defined registers the reset writes with fixed values.
using IMP_C9_C1_OP1_1_OP2_1 = Cp15Reg<1, 9, 1, 1>;
using IMP_C9_C1_OP1_1_OP2_2 = Cp15Reg<1, 9, 1, 2>;
using IMP_PERIPHPREGIONR = Cp15Reg<0, 15, 0, 0>;
// Performance monitor.
using PMCR = Cp15Reg<0, 9, 12, 0>;
using PMCNTENSET = Cp15Reg<0, 9, 12, 1>;
using PMOVSR = Cp15Reg<0, 9, 12, 3>;
using PMSELR = Cp15Reg<0, 9, 12, 5>;
using PMXEVCNTR = Cp15Reg<0, 9, 13, 2>;
using PMUSERENR = Cp15Reg<0, 9, 14, 0>;
using PMCCNTR = Cp15Reg64<0, 9>;
using TPIDRURW = Cp15Reg<0, 13, 0, 2>;
using TPIDRURO = Cp15Reg<0, 13, 0, 3>;
// Interrupt controller: the processor interface and the configuration base register that
// holds the distributor's address.
using ICC_PMR = Cp15Reg<0, 4, 6, 0>;
using ICC_IAR1 = Cp15Reg<0, 12, 12, 0>;
using ICC_EOIR1 = Cp15Reg<0, 12, 12, 1>;
using ICC_SRE = Cp15Reg<0, 12, 12, 5>;
using ICC_IGRPEN0 = Cp15Reg<0, 12, 12, 6>;
using ICC_IGRPEN1 = Cp15Reg<0, 12, 12, 7>;
using IMP_CBAR = Cp15Reg<1, 15, 3, 0>;
// Cache and branch-predictor maintenance (write-only operations).
using ICIALLU = Cp15Reg<0, 7, 5, 0>;
using BPIALL = Cp15Reg<0, 7, 5, 6>;
using DCISW = Cp15Reg<0, 7, 6, 2>;
}  // namespace sysreg

// Bits of the registers above that the board support uses.
namespace bits {
constexpr uint32_t kSctlrM = 1u << 0;   // memory protection enable
constexpr uint32_t kSctlrC = 1u << 2;   // data cache enable
constexpr uint32_t kSctlrI = 1u << 12;  // instruction cache enable
constexpr uint32_t kPmcrE = 1u << 0, kPmcrP = 1u << 1, kPmcrC = 1u << 2, kPmcrD = 1u << 3, kPmcrLC = 1u << 6;
constexpr uint32_t kPmCycleCounter = 1u << 31;  // in PMCNTENSET and PMOVSR
constexpr uint32_t kCpacrCp10Cp11Full = 0xFu << 20;
constexpr uint32_t kFpexcEn = 1u << 30;
constexpr uint32_t kCpsrModeMask = 0x1F;
constexpr uint32_t kCpsrF = 1u << 6, kCpsrI = 1u << 7, kCpsrA = 1u << 8;
}  // namespace bits

enum Mode : uint32_t {
  kModeFiq = 0x11,
  kModeIrq = 0x12,
  kModeSvc = 0x13,
  kModeAbt = 0x17,
  kModeHyp = 0x1A,
  kModeUnd = 0x1B,
  kModeSys = 0x1F,
};

// A full barrier on the host. The thread sanitizer does not model fences; there a
// sequentially consistent operation on one shared word orders the same way.
// GCC names the thread sanitizer with a macro, clang as a feature.
#if defined(__SANITIZE_THREAD__)
#define BRN_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define BRN_THREAD_SANITIZER 1
#endif
#endif
inline void host_full_barrier() {
#if defined(BRN_THREAD_SANITIZER)
  static uint32_t order;
  __atomic_fetch_add(&order, 0, __ATOMIC_SEQ_CST);
#else
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
#endif
}

inline void dsb() {
#if BRN_TARGET
  __asm__ volatile("dsb sy" ::: "memory");
#else
  host_full_barrier();
#endif
}

inline void dmb() {
#if BRN_TARGET
  __asm__ volatile("dmb sy" ::: "memory");
#else
  host_full_barrier();
#endif
}

inline void isb() {
#if BRN_TARGET
  __asm__ volatile("isb sy" ::: "memory");
#else
  __asm__ volatile("" ::: "memory");
#endif
}

inline uint32_t cpsr_read() {
#if BRN_TARGET
  uint32_t v;
  __asm__ volatile("mrs %0, cpsr" : "=r"(v));
  return v;
#else
  return soc_cpu_cpsr();
#endif
}

// Masks IRQ and FIQ; returns the status word to hand to irq_restore.
inline uint32_t irq_save() {
  const uint32_t saved = cpsr_read();
#if BRN_TARGET
  __asm__ volatile("cpsid if" ::: "memory");
#else
  soc_cpu_set_cpsr(saved | bits::kCpsrI | bits::kCpsrF);
#endif
  return saved;
}

inline void irq_restore(uint32_t saved) {
#if BRN_TARGET
  __asm__ volatile("msr cpsr_c, %0" ::"r"(saved) : "memory");
#else
  soc_cpu_set_cpsr((soc_cpu_cpsr() & ~(bits::kCpsrI | bits::kCpsrF)) | (saved & (bits::kCpsrI | bits::kCpsrF)));
#endif
}

// Unmasks IRQs at the processor.
inline void irq_enable() {
#if BRN_TARGET
  __asm__ volatile("cpsie i" ::: "memory");
#else
  soc_cpu_set_cpsr(soc_cpu_cpsr() & ~bits::kCpsrI);
#endif
}

inline void async_abort_enable() {
#if BRN_TARGET
  __asm__ volatile("cpsie a" ::: "memory");
#else
  soc_cpu_set_cpsr(soc_cpu_cpsr() & ~bits::kCpsrA);
#endif
}

// Hint for busy-wait loops.
inline void cpu_relax() {
#if BRN_TARGET
  __asm__ volatile("yield");
#else
  soc_cpu_relax();
#endif
}

}  // namespace brn

#endif

// The processor model of one core.
#include "soc_cpu.h"

#include <errno.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "soc_bus.h"
#include "soc_host.h"
#include "soc_time.h"

namespace {

// The kind decides how the register file treats an entry of kRegs. A Plain register gets a slot in
// Cpu::regs at reset and is served by the default cases of read and write. The other kinds have no
// slot, so each needs its own case: without one, read would throw from regs.at, and write would
// quietly create a slot.
enum class Kind { Plain, ReadOnly, WriteOnly, Special };

struct RegDef {
  uint32_t reg;
  const char *name;
  uint32_t reset;
  Kind kind;
};

// Being constexpr, the codes built here can serve as case labels in Cpu::read and Cpu::write. The
// argument order is op1, CRn, CRm, op2.
constexpr uint32_t cp15(uint32_t op1, uint32_t crn, uint32_t crm, uint32_t op2) {
  return SOC_SYSREG(15, op1, crn, crm, op2);
}

constexpr uint32_t kMPIDR = cp15(0, 0, 0, 5);
constexpr uint32_t kCCSIDR = cp15(1, 0, 0, 0);
constexpr uint32_t kCSSELR = cp15(2, 0, 0, 0);
constexpr uint32_t kPRSELR = cp15(0, 6, 2, 1);
constexpr uint32_t kPRBAR = cp15(0, 6, 3, 0);
constexpr uint32_t kPRLAR = cp15(0, 6, 3, 1);
constexpr uint32_t kPMCR = cp15(0, 9, 12, 0);
constexpr uint32_t kPMCNTENSET = cp15(0, 9, 12, 1);
constexpr uint32_t kPMCNTENCLR = cp15(0, 9, 12, 2);
constexpr uint32_t kPMOVSR = cp15(0, 9, 12, 3);
constexpr uint32_t kPMCCNTR = cp15(0, 9, 13, 0);
constexpr uint32_t kPMCCNTR64 = SOC_SYSREG64(15, 0, 9);
constexpr uint32_t kCNTVCT = SOC_SYSREG64(15, 1, 14);
constexpr uint32_t kDCISW = cp15(0, 7, 6, 2);
constexpr uint32_t kICIALLU = cp15(0, 7, 5, 0);
constexpr uint32_t kBPIALL = cp15(0, 7, 5, 6);

// The registers start-up, caches, memory protection and counters use. Reset values are
// the processor's where the firmware depends on them (SCTLR with protection and caches off).
constexpr RegDef kRegs[] = {
    {kMPIDR, "MPIDR", 0, Kind::Special},
    {kCCSIDR, "CCSIDR", 0, Kind::Special},
    {kCSSELR, "CSSELR", 0, Kind::Plain},
    {cp15(0, 1, 0, 0), "SCTLR", 0x30C50830, Kind::Plain},
    {cp15(0, 1, 0, 2), "CPACR", 0, Kind::Plain},
    {cp15(4, 1, 0, 1), "HACTLR", 0, Kind::Plain},
    {cp15(4, 12, 0, 0), "HVBAR", 0, Kind::Plain},
    {cp15(0, 12, 0, 0), "VBAR", 0, Kind::Plain},
    {cp15(0, 14, 0, 0), "CNTFRQ", 0, Kind::Plain},
    {cp15(0, 5, 0, 0), "DFSR", 0, Kind::Plain},
    {cp15(0, 5, 0, 1), "IFSR", 0, Kind::Plain},
    {cp15(0, 6, 0, 0), "DFAR", 0, Kind::Plain},
    {cp15(0, 6, 0, 2), "IFAR", 0, Kind::Plain},
    {kPRSELR, "PRSELR", 0, Kind::Plain},
    {kPRBAR, "PRBAR", 0, Kind::Special},
    {kPRLAR, "PRLAR", 0, Kind::Special},
    {cp15(0, 10, 2, 0), "MAIR0", 0, Kind::Plain},
    {cp15(0, 10, 2, 1), "MAIR1", 0, Kind::Plain},
    {cp15(0, 9, 1, 0), "IMP_ATCMREGIONR", 0, Kind::Plain},
    {cp15(0, 9, 1, 1), "IMP_BTCMREGIONR", 0, Kind::Plain},
    {cp15(0, 9, 1, 2), "IMP_CTCMREGIONR", 0, Kind::Plain},
    {cp15(1, 9, 1, 1), "IMP_C9_C1_OP1_1_OP2_1", 0, Kind::Plain},
    {cp15(1, 9, 1, 2), "IMP_C9_C1_OP1_1_OP2_2", 0, Kind::Plain},
    {cp15(0, 15, 0, 0), "IMP_PERIPHPREGIONR", 0, Kind::Plain},
    {kPMCR, "PMCR", 0, Kind::Special},
    {kPMCNTENSET, "PMCNTENSET", 0, Kind::Special},
    {kPMCNTENCLR, "PMCNTENCLR", 0, Kind::Special},
    {kPMOVSR, "PMOVSR", 0, Kind::Special},
    {cp15(0, 9, 12, 5), "PMSELR", 0, Kind::Plain},
    {kPMCCNTR, "PMCCNTR", 0, Kind::Special},
    {cp15(0, 9, 13, 2), "PMXEVCNTR", 0, Kind::Plain},
    {cp15(0, 9, 14, 0), "PMUSERENR", 0, Kind::Plain},
    {cp15(0, 13, 0, 2), "TPIDRURW", 0, Kind::Plain},
    {cp15(0, 13, 0, 3), "TPIDRURO", 0, Kind::Plain},
    {kDCISW, "DCISW", 0, Kind::WriteOnly},
    {kICIALLU, "ICIALLU", 0, Kind::WriteOnly},
    {kBPIALL, "BPIALL", 0, Kind::WriteOnly},
    {SOC_SYSREG_FPEXC, "FPEXC", 0, Kind::Plain},
    {kPMCCNTR64, "PMCCNTR64", 0, Kind::Special},
    {kCNTVCT, "CNTVCT", 0, Kind::ReadOnly},
};

// Linear search, so the first entry wins and a code must appear only once in kRegs. A null result
// means the processor model itself has no such register; extensions are not consulted here.
const RegDef *lookup(uint32_t reg) {
  for (const RegDef &d : kRegs)
    if (d.reg == reg) return &d;
  return nullptr;
}

constexpr unsigned kRegions = 16;
// PMCR bits: E enables counting, P resets the event counters, C resets the cycle counter, and D
// makes the cycle counter advance once per 64 clocks.
constexpr uint32_t kPmcrE = 1u << 0, kPmcrP = 1u << 1, kPmcrC = 1u << 2, kPmcrD = 1u << 3;
constexpr uint32_t kCycleCounterBit = 1u << 31;
// Level-1 data cache: 32 KB, 4 ways, 64-byte lines -> 128 sets.
constexpr uint32_t kL1DataCcsidr = (127u << 13) | (3u << 3) | 2u;

// The null result doubles as the validity test for modes: soc_cpu_set_cpsr and
// soc_cpu_set_banked_sp fault on it. A mode added here is therefore accepted by both.
const char *mode_name(uint32_t mode) {
  switch (mode) {
    case 0x10: return "usr";
    case 0x11: return "fiq";
    case 0x12: return "irq";
    case 0x13: return "svc";
    case 0x17: return "abt";
    case 0x1A: return "hyp";
    case 0x1B: return "und";
    case 0x1F: return "sys";
    default: return nullptr;
  }
}

// The state of the one simulated core. The methods do not lock; the extern "C" functions take the
// lock around them, and since std::mutex is not recursive, nothing called from here may come back
// through those functions.
struct Cpu {
  std::mutex lock;
  uint32_t cluster = 0, core = 0;
  uint32_t cpsr = 0;
  // Holds exactly the Plain registers, keyed by register code. Reset creates every slot, which is
  // why regs.at needs no check for a missing key.
  std::map<uint32_t, uint32_t> regs;
  uint32_t region_base[kRegions] = {};
  uint32_t region_limit[kRegions] = {};
  std::map<uint32_t, uint32_t> banked_sp;
  // Event counts by free-form name, filled by cache maintenance writes and by soc_cpu_note.
  std::map<std::string, unsigned> notes;
  // Cycle counter: value cycles_at when the simulated time was time_at.
  uint64_t cycles_at = 0;
  uint64_t time_at = 0;
  uint32_t pmcr = 0, pmcnten = 0, pmovsr = 0;

  Cpu() { reset(); }

  // Cluster and core are left alone, so an affinity set earlier survives a reset. Clearing pmcr
  // and pmcnten leaves the cycle counter stopped at zero.
  void reset() {
    cpsr = 0x1A | SOC_CPSR_F | SOC_CPSR_I | SOC_CPSR_A;  // hypervisor mode, all masked
    regs.clear();
    for (const RegDef &d : kRegs)
      if (d.kind == Kind::Plain) regs[d.reg] = d.reset;
    memset(region_base, 0, sizeof region_base);
    memset(region_limit, 0, sizeof region_limit);
    banked_sp.clear();
    notes.clear();
    pmcr = pmcnten = pmovsr = 0;
    cycles_at = 0;
    time_at = soc_time_ns();
  }

  // Two switches must both be on: the global enable in PMCR and the cycle counter's own bit in
  // PMCNTENSET.
  bool counting() const { return (pmcr & kPmcrE) && (pmcnten & kCycleCounterBit); }

  // The count is computed on demand from elapsed simulated time rather than ticked. While stopped
  // it is just cycles_at. With the divider on, 6400 elapsed clocks add 100.
  uint64_t cycles() const {
    if (!counting()) return cycles_at;
    // Nanoseconds times the clock rate soon exceeds 64 bits: at 1 GHz that would take about 18
    // seconds. The product is therefore formed in 128 bits and only the quotient is narrowed.
    const unsigned __int128 ns = soc_time_ns() - time_at;
    const uint64_t raw = static_cast<uint64_t>(ns * SOC_CPU_CLOCK_HZ / 1000000000u);
    return cycles_at + ((pmcr & kPmcrD) ? raw / 64 : raw);
  }

  // Freezes the count at now so a change of enable or divider applies from here on.
  void rebase() {
    // The order matters: cycles() still needs the old time_at. For the same reason callers run
    // rebase before they touch pmcr or pmcnten, or the time already elapsed would be counted under
    // the new settings.
    cycles_at = cycles();
    time_at = soc_time_ns();
  }

  // PRSELR is Plain and accepts any value; the range check happens only here, when PRBAR or PRLAR
  // is accessed through it. A selection of 16 faults at that access, not at the write of PRSELR.
  unsigned selected_region() const {
    const uint32_t sel = regs.at(kPRSELR);
    if (sel >= kRegions) soc_fault("PRSELR selects region %u of %u", sel, kRegions);
    return sel;
  }

  // The value is 64 bits wide for the sake of the MRRC registers; soc_cpu_mrc narrows it. The code
  // relies on soc_fault not returning, since d is used straight after the null check.
  uint64_t read(uint32_t reg) {
    const RegDef *d = lookup(reg);
    if (!d) soc_fault("unknown system register read 0x%07X", reg);
    if (d->kind == Kind::WriteOnly) soc_fault("read of write-only system register %s", d->name);
    switch (reg) {
      // Bit 31 is set, the cluster sits in bits 8 to 15 and the core in bits 0 to 7: cluster 3,
      // core 1 reads as 0x80000301.
      case kMPIDR: return (1u << 31) | (cluster << 8) | core;
      case kCCSIDR:
        if (regs.at(kCSSELR) != 0) soc_fault("CCSIDR read with CSSELR %u: only the level-1 data cache exists", regs.at(kCSSELR));
        // The fields hold sets minus one, ways minus one, and log2 of the words per line minus
        // two. For 128 sets, 4 ways and 16-word lines that is 127, 3 and 2, or 0xFE01A.
        return kL1DataCcsidr;
      case kPRBAR: return region_base[selected_region()];
      case kPRLAR: return region_limit[selected_region()];
      case kPMCR: return pmcr;
      // The set and clear registers are two views of one mask, so both read back the enabled
      // counters.
      case kPMCNTENSET:
      case kPMCNTENCLR: return pmcnten;
      case kPMOVSR: return pmovsr;
      // The low half of the same counter that PMCCNTR64 returns whole, so this view wraps at 32
      // bits.
      case kPMCCNTR: return static_cast<uint32_t>(cycles());
      case kPMCCNTR64: return cycles();
      case kCNTVCT: return soc_time_counts(SOC_TIMESTAMP_CLOCK_HZ);
      default: return regs.at(reg);
    }
  }

  void write(uint32_t reg, uint64_t value) {
    const RegDef *d = lookup(reg);
    if (!d) soc_fault("unknown system register write 0x%07X", reg);
    // MPIDR and CCSIDR are named explicitly because their kind is Special, which alone does not
    // forbid writing.
    if (d->kind == Kind::ReadOnly || reg == kMPIDR || reg == kCCSIDR)
      soc_fault("write of read-only system register %s", d->name);
    const uint32_t v = static_cast<uint32_t>(value);
    switch (reg) {
      case kPRBAR: region_base[selected_region()] = v; return;
      case kPRLAR: region_limit[selected_region()] = v; return;
      case kPMCR:
        // Rebase comes first so that time up to now is counted with the old enable and divider. It
        // also moves time_at to now, so clearing cycles_at afterwards really restarts the count
        // from zero. Writing E, P and C together (0x7) stores just 0x1.
        rebase();
        if (v & kPmcrC) cycles_at = 0;
        if (v & kPmcrP) notes["PMU event counters reset"]++;
        pmcr = v & ~(kPmcrC | kPmcrP);  // the reset bits read as zero
        return;
      case kPMCNTENSET: rebase(); pmcnten |= v; return;
      // A one clears and a zero leaves the counter as it was, so firmware can stop one counter
      // without reading the mask first.
      case kPMCNTENCLR: rebase(); pmcnten &= ~v; return;
      case kPMOVSR: pmovsr &= ~v; return;
      // Setting both halves of the pair makes the count continue from the written value. A 32-bit
      // write also zeroes the upper half seen through PMCCNTR64.
      case kPMCCNTR: cycles_at = v; time_at = soc_time_ns(); return;
      case kPMCCNTR64: cycles_at = value; time_at = soc_time_ns(); return;
      case kDCISW:
        // No cache is modelled: the operation is only counted, and counted a second time under
        // another name if it runs while IRQs are unmasked.
        notes["DCISW"]++;
        if (!(cpsr & SOC_CPSR_I)) notes["DCISW with IRQ unmasked"]++;
        return;
      case kICIALLU: notes["ICIALLU"]++; return;
      case kBPIALL: notes["BPIALL"]++; return;
      default: regs[reg] = v;
    }
  }
};

Cpu &cpu() {
  static Cpu *c = new Cpu;  // never destroyed: threads may still run while the process exits
  return *c;
}

// Bit 24 tells the 64-bit MRRC/MCRR codes from the 32-bit ones. The four access functions use it
// to fault when an access has the wrong width.
bool is_wide(uint32_t reg) { return reg & (1u << 24); }

// System registers served by other models: looked up before the processor's own, and
// called without the processor's lock (their models may read the processor too).
struct Extensions {
  std::mutex lock;
  std::map<uint32_t, SocSysreg> regs;
};

Extensions &extensions() {
  static Extensions *e = new Extensions;
  return *e;
}

// Copies the entry out so the extension lock is released before the model's callback runs.
bool find_extension(uint32_t reg, SocSysreg *out) {
  Extensions &e = extensions();
  std::lock_guard g(e.lock);
  auto it = e.regs.find(reg);
  if (it == e.regs.end()) return false;
  *out = it->second;
  return true;
}

// Both a missing callback and a callback that returns false end in a fault, so a value is returned
// only when the model supplied one.
uint64_t extension_read(const SocSysreg &r) {
  uint64_t value = 0;
  if (!r.read) soc_fault("read of write-only system register %s", r.name);
  if (!r.read(r.ctx, r.reg, &value)) soc_fault("system register %s refused a read", r.name);
  return value;
}

void extension_write(const SocSysreg &r, uint64_t value) {
  if (!r.write) soc_fault("write of read-only system register %s", r.name);
  if (!r.write(r.ctx, r.reg, value)) soc_fault("system register %s refused the write of 0x%llX", r.name,
                                               static_cast<unsigned long long>(value));
}

}  // namespace

extern "C" int soc_cpu_attach_sysreg(const SocSysreg *r) {
  // A register needs a name, for the fault messages, and at least one direction. Leaving one
  // callback null makes it read-only or write-only.
  if (!r || !r->name || (!r->read && !r->write)) return -EINVAL;
  Extensions &e = extensions();
  std::lock_guard g(e.lock);
  // The structure is copied, so the caller may pass a local one, as soc_gic_attach does, but what
  // name and ctx point to must outlive the registration. A second attach of the same code returns
  // -EEXIST and keeps the first.
  return e.regs.emplace(r->reg, *r).second ? 0 : -EEXIST;
}

extern "C" int soc_cpu_detach_sysreg(uint32_t reg) {
  Extensions &e = extensions();
  std::lock_guard g(e.lock);
  return e.regs.erase(reg) ? 0 : -ENOENT;
}

extern "C" uint32_t soc_cpu_mrc(uint32_t reg) {
  if (is_wide(reg)) soc_fault("32-bit read of 64-bit system register 0x%07X", reg);
  // Must come before the processor lock is taken: the interrupt controller's callbacks read MPIDR
  // through this very function and would otherwise deadlock. It also means that an extension takes
  // precedence over a kRegs entry with the same code.
  if (SocSysreg ext; find_extension(reg, &ext)) return static_cast<uint32_t>(extension_read(ext));
  std::lock_guard g(cpu().lock);
  return static_cast<uint32_t>(cpu().read(reg));
}

extern "C" void soc_cpu_mcr(uint32_t reg, uint32_t value) {
  if (is_wide(reg)) soc_fault("32-bit write of 64-bit system register 0x%07X", reg);
  if (SocSysreg ext; find_extension(reg, &ext)) return extension_write(ext, value);
  std::lock_guard g(cpu().lock);
  cpu().write(reg, value);
}

extern "C" uint64_t soc_cpu_mrrc(uint32_t reg) {
  if (!is_wide(reg)) soc_fault("64-bit read of 32-bit system register 0x%07X", reg);
  if (SocSysreg ext; find_extension(reg, &ext)) return extension_read(ext);
  std::lock_guard g(cpu().lock);
  return cpu().read(reg);
}

extern "C" void soc_cpu_mcrr(uint32_t reg, uint64_t value) {
  if (!is_wide(reg)) soc_fault("64-bit write of 32-bit system register 0x%07X", reg);
  if (SocSysreg ext; find_extension(reg, &ext)) return extension_write(ext, value);
  std::lock_guard g(cpu().lock);
  cpu().write(reg, value);
}

extern "C" uint32_t soc_cpu_cpsr(void) {
  std::lock_guard g(cpu().lock);
  return cpu().cpsr;
}

// Only the mode and the three mask bits are kept; other bits of the value are dropped and read
// back as zero.
extern "C" void soc_cpu_set_cpsr(uint32_t value) {
  if (!mode_name(value & SOC_CPSR_MODE_MASK)) soc_fault("CPSR write with invalid mode 0x%X", value & SOC_CPSR_MODE_MASK);
  std::lock_guard g(cpu().lock);
  cpu().cpsr = value & (SOC_CPSR_MODE_MASK | SOC_CPSR_F | SOC_CPSR_I | SOC_CPSR_A);
}

extern "C" void soc_cpu_set_banked_sp(uint32_t mode, uint64_t sp) {
  if (!mode_name(mode)) soc_fault("stack pointer of invalid mode 0x%X", mode);
  if (sp > UINT32_MAX) soc_fault("stack pointer 0x%llX of mode %s above 4 GB", static_cast<unsigned long long>(sp), mode_name(mode));
  std::lock_guard g(cpu().lock);
  cpu().banked_sp[mode] = static_cast<uint32_t>(sp);
}

// A mode whose stack pointer was never set, or an invalid mode, gives 0 instead of a fault.
extern "C" uint32_t soc_cpu_banked_sp(uint32_t mode) {
  std::lock_guard g(cpu().lock);
  auto it = cpu().banked_sp.find(mode);
  return it == cpu().banked_sp.end() ? 0 : it->second;
}

extern "C" void soc_cpu_note(const char *what) {
  std::lock_guard g(cpu().lock);
  cpu().notes[what]++;
}

extern "C" unsigned soc_cpu_note_count(const char *what) {
  std::lock_guard g(cpu().lock);
  auto it = cpu().notes.find(what);
  return it == cpu().notes.end() ? 0 : it->second;
}

// One step of a polling loop, a pause of 0.1 ms. A signal can cut the sleep short, so the caller
// has to test its condition again.
extern "C" void soc_cpu_relax(void) {
  // A core asked to stop while it waits before its kernel runs has nothing to hand over.
  if (soc_host_stop_requested()) exit(0);
  const timespec pause = {0, 100000};
  nanosleep(&pause, nullptr);
}

namespace {
std::atomic<const SocCpuExceptions *> exceptions{nullptr};
}

// The table is kept by pointer, not copied, so it must stay valid while connected. Passing null
// disconnects it.
extern "C" void soc_cpu_connect_exceptions(const SocCpuExceptions *entries) { exceptions = entries; }

// Returns 0 when nobody can take the exception yet. The interrupt controller relies on this: it
// then leaves its delivery unposted and tries again at the next change.
extern "C" int soc_cpu_signal_irq(void (*entry)(void *), void *arg) {
  // Loaded once into a local, so the null checks and the call see the same table even if another
  // thread reconnects meanwhile.
  const SocCpuExceptions *e = exceptions;
  if (e == nullptr || e->take_irq == nullptr) return 0;
  e->take_irq(entry, arg);
  return 1;
}

extern "C" void soc_cpu_irq_handler(uint32_t iar) {
  const SocCpuExceptions *e = exceptions;
  if (e != nullptr && e->irq_handler != nullptr) e->irq_handler(iar);
}

namespace {
std::atomic<const SocCpuWordWatch *> word_watch{nullptr};
}

extern "C" void soc_cpu_connect_word_watch(const SocCpuWordWatch *calls) { word_watch = calls; }

extern "C" int soc_cpu_watch_word(uint32_t *word, void (*moved)(void *), void *ctx) {
  const SocCpuWordWatch *w = word_watch;
  // Both callbacks are required up front, so that no watch is started which could not be removed
  // again.
  if (w == nullptr || w->watch == nullptr || w->unwatch == nullptr) return -ENOSYS;
  return w->watch(word, moved, ctx);
}

extern "C" void soc_cpu_unwatch_word(uint32_t *word) {
  const SocCpuWordWatch *w = word_watch;
  if (w != nullptr && w->unwatch != nullptr) w->unwatch(word);
}

extern "C" void soc_cpu_svc(uint32_t imm) {
  const SocCpuExceptions *e = exceptions;
  if (e != nullptr && e->svc != nullptr) e->svc(imm);
}

namespace {
std::atomic<SocCpuHaltHook> halt_hook{nullptr};
}  // namespace

extern "C" void soc_cpu_set_halt_hook(SocCpuHaltHook hook) { halt_hook.store(hook); }

extern "C" void soc_cpu_halt(const char *why) {
  // Output is flushed before the hook and before _exit, which skips stdio buffers and exit
  // handlers; text still buffered would be lost.
  soc_uart_flush();
  fflush(stdout);
  fprintf(stderr, "soc: core halted: %s\n", why ? why : "");
  fflush(stderr);
  // The hook receives why as passed, so it may be null here although the message prints an empty
  // string. If the hook returns, the process still ends below.
  if (SocCpuHaltHook hook = halt_hook.load()) hook(why);
  _exit(SOC_CPU_HALT_STATUS);
}

extern "C" void soc_cpu_set_affinity(uint32_t cluster, uint32_t core) {
  std::lock_guard g(cpu().lock);
  // Each number is cut to 8 bits so that it cannot spill into the neighbouring MPIDR field.
  cpu().cluster = cluster & 0xFF;
  cpu().core = core & 0xFF;
}

extern "C" void soc_cpu_default_affinity(unsigned core_number, uint32_t *cluster, uint32_t *core) {
  // Cores 6 and 7 form cluster 3, cores 8 and 9 cluster 4: two cores per cluster throughout.
  *cluster = core_number / 2;
  *core = core_number % 2;
}

extern "C" void soc_cpu_reset(void) {
  std::lock_guard g(cpu().lock);
  cpu().reset();
}

// Takes the region directly, without PRSELR, and gives 0 for a number past the last region where
// the firmware's own access would fault.
extern "C" uint32_t soc_cpu_region_base(unsigned n) {
  std::lock_guard g(cpu().lock);
  return n < kRegions ? cpu().region_base[n] : 0;
}

extern "C" uint32_t soc_cpu_region_limit(unsigned n) {
  std::lock_guard g(cpu().lock);
  return n < kRegions ? cpu().region_limit[n] : 0;
}

extern "C" const char *soc_cpu_reg_name(uint32_t reg) {
  const RegDef *d = lookup(reg);
  return d ? d->name : nullptr;
}

extern "C" int soc_cpu_dump(const char *path) {
  FILE *f = fopen(path, "w");
  if (!f) return -1;
  Cpu &c = cpu();
  std::lock_guard g(c.lock);
  fprintf(f, "CPSR 0x%X\n", c.cpsr);
  // MPIDR has no slot in regs, so it is computed by read, which is called directly because the
  // lock is already held.
  fprintf(f, "MPIDR 0x%X\n", static_cast<uint32_t>(c.read(kMPIDR)));
  // The lookup cannot fail, since only codes found in kRegs ever become keys. The map yields the
  // registers in order of their codes, not in table order.
  for (const auto &[reg, value] : c.regs) fprintf(f, "%s 0x%X\n", lookup(reg)->name, value);
  fprintf(f, "PMCR 0x%X\nPMCNTENSET 0x%X\nPMOVSR 0x%X\n", c.pmcr, c.pmcnten, c.pmovsr);
  for (unsigned i = 0; i < kRegions; i++)
    fprintf(f, "PRBAR%u 0x%X\nPRLAR%u 0x%X\n", i, c.region_base[i], i, c.region_limit[i]);
  for (const auto &[mode, sp] : c.banked_sp) fprintf(f, "SP_%s 0x%X\n", mode_name(mode), sp);
  for (const auto &[what, count] : c.notes) fprintf(f, "note %s: %u\n", what.c_str(), count);
  // Closing flushes the buffer, so a disk error that shows up only at that point is still reported
  // as -1.
  return fclose(f) == 0 ? 0 : -1;
}

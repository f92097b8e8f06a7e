// Interrupt controller model: distributor, the cluster's two redistributors, the processor
// interface, and delivery through the processor model's IRQ exception.
#include <errno.h>

#include <mutex>

#include "soc/gic.h"
#include "soc/irq.h"
#include "soc_bus.h"
#include "soc_cpu.h"

namespace {

constexpr unsigned kIds = SOC_GIC_IDS;
constexpr unsigned kPrivate = 32;
constexpr unsigned kFrames = 2;  // one redistributor per core of the cluster
constexpr unsigned kSpurious = 1023;
constexpr uint32_t kWindow = 0x10000;
constexpr uint32_t kSgiFrame = 0x10000;  // second frame of a redistributor
constexpr uint8_t kPriorityBits = 0xF8;  // 32 levels implemented

// Distributor control: group enables and affinity routing.
constexpr uint32_t kCtlrGrp0 = 1u << 0, kCtlrGrp1 = 3u << 1, kCtlrKeep = 0x77;
constexpr uint32_t kWakerSleep = 1u << 1, kWakerChildrenAsleep = 1u << 2;
constexpr uint32_t kPidr2 = 0xFFE8, kPidr2Value = 0x30;  // architecture version 3
constexpr uint64_t kRouteAny = 1ull << 31;

struct Irq {
  bool line = false;
  bool latch = false;  // edge seen, or pending set by software
  bool active = false;
  bool enabled = false;
  bool edge = false;
  bool group1 = false;
  bool groupMod = false;
  uint8_t priority = 0;
  uint64_t route = 0;
  unsigned delivered = 0;

  bool pending() const { return latch || (!edge && line); }
};

struct Gic {
  std::mutex lock;
  uint32_t dctlr = 0;
  Irq shared[kIds];                  // 32 .. 287 used
  Irq priv[kFrames][kPrivate];       // each redistributor's private interrupts
  uint32_t rctlr[kFrames] = {};
  uint32_t waker[kFrames] = {kWakerSleep | kWakerChildrenAsleep, kWakerSleep | kWakerChildrenAsleep};
  uint32_t pmr = 0, igrpen0 = 0, igrpen1 = 0, sre = 0, iccCtlr = 0, bpr0 = 0, bpr1 = 0;
  bool posted = false;  // a delivery waits on the interrupt thread
  // The interrupts whose line or latch is set, the only ones that can be pending: a bit per
  // id of shared[], and per redistributor a bit per private id.
  uint64_t raisedShared[(kIds + 63) / 64] = {};
  uint32_t raisedPriv[kFrames] = {};

  void reset() {
    dctlr = 0;
    for (uint64_t &w : raisedShared) w = 0;
    for (uint32_t &w : raisedPriv) w = 0;
    for (Irq &i : shared) i = Irq{};
    for (auto &frame : priv)
      for (Irq &i : frame) i = Irq{};
    for (unsigned f = 0; f < kFrames; f++) {
      rctlr[f] = 0;
      waker[f] = kWakerSleep | kWakerChildrenAsleep;
      // Software-generated interrupts are always edge-triggered.
      for (unsigned id = 0; id < 16; id++) priv[f][id].edge = true;
    }
    pmr = igrpen0 = igrpen1 = sre = iccCtlr = bpr0 = bpr1 = 0;
  }

  Gic() { reset(); }
};

Gic &gic() {
  static Gic *g = new Gic;  // never destroyed: models raise lines while the process exits
  return *g;
}

// This core's place in the cluster picks its redistributor and the routing it answers to.
uint32_t mpidr() { return soc_cpu_mrc(SOC_SYSREG(15, 0, 0, 0, 5)); }
unsigned own_core() { return mpidr() & 0xFF; }
unsigned own_cluster() { return (mpidr() >> 8) & 0xFF; }

Irq &irq_of(Gic &g, unsigned id, unsigned core) {
  return id < kPrivate ? g.priv[core % kFrames][id] : g.shared[id];
}

// After a change of the interrupt's line or latch: its bit in the raised sets.
void note(Gic &g, const Irq &i) {
  const bool raised = i.line || i.latch;
  if (&i >= g.shared && &i < g.shared + kIds) {
    const size_t id = static_cast<size_t>(&i - g.shared);
    const uint64_t bit = uint64_t{1} << (id % 64);
    g.raisedShared[id / 64] = raised ? g.raisedShared[id / 64] | bit : g.raisedShared[id / 64] & ~bit;
    return;
  }
  for (unsigned f = 0; f < kFrames; f++) {
    if (&i >= g.priv[f] && &i < g.priv[f] + kPrivate) {
      const uint32_t bit = 1u << (&i - g.priv[f]);
      g.raisedPriv[f] = raised ? g.raisedPriv[f] | bit : g.raisedPriv[f] & ~bit;
    }
  }
}

// Whether the group signals at all, whatever its interrupts.
bool group_signals(const Gic &g, bool group1) {
  return (g.dctlr & (group1 ? kCtlrGrp1 : kCtlrGrp0)) && ((group1 ? g.igrpen1 : g.igrpen0) & 1);
}

// An interrupt of a signalling group (group_signals) the interface would deliver.
bool deliverable(const Gic &g, const Irq &i, unsigned id, unsigned core, bool group1) {
  if (!i.pending() || i.active || !i.enabled || i.group1 != group1) return false;
  if (i.priority >= g.pmr) return false;
  return id < kPrivate || (i.route & kRouteAny) || (i.route & 0xFF) == core;
}

// The highest-priority interrupt the interface would signal (lowest value, then lowest id).
// Every register access and line change asks: only the raised interrupts are looked at.
unsigned highest(Gic &g, bool group1, unsigned core) {
  unsigned best = kSpurious;
  unsigned bestPriority = 0x100;
  if (!group_signals(g, group1)) return best;
  auto consider = [&](unsigned id) {
    const Irq &i = irq_of(g, id, core);
    if (deliverable(g, i, id, core, group1) && i.priority < bestPriority) {
      best = id;
      bestPriority = i.priority;
    }
  };
  for (uint32_t w = g.raisedPriv[core % kFrames]; w != 0; w &= w - 1) consider(static_cast<unsigned>(__builtin_ctz(w)));
  for (unsigned k = 0; k < sizeof g.raisedShared / sizeof g.raisedShared[0]; k++) {
    for (uint64_t w = g.raisedShared[k]; w != 0; w &= w - 1) {
      const unsigned id = 64 * k + static_cast<unsigned>(__builtin_ctzll(w));
      if (id >= kPrivate) consider(id);
    }
  }
  return best;
}

unsigned acknowledge(Gic &g, bool group1, unsigned core) {
  const unsigned id = highest(g, group1, core);
  if (id == kSpurious) return id;
  Irq &i = irq_of(g, id, core);
  i.active = true;
  i.latch = false;
  note(g, i);
  i.delivered++;
  return id;
}

void end_of_interrupt(Gic &g, unsigned id, unsigned core) {
  if (id < kIds) irq_of(g, id, core).active = false;
}

void deliver(void *);

// Called with the lock held after anything that may make an interrupt deliverable.
void kick(Gic &g, unsigned core) {
  if (g.posted || highest(g, true, core) == kSpurious) return;
  // Nothing takes the exception before the kernel's port connects: the interrupt waits.
  g.posted = soc_cpu_signal_irq(deliver, nullptr) != 0;
}

// The processor's IRQ entry: one interrupt per run, in interrupt context.
void deliver(void *) {
  Gic &g = gic();
  const unsigned core = own_core();
  unsigned id;
  {
    std::lock_guard guard(g.lock);
    g.posted = false;
    id = acknowledge(g, true, core);
    if (id == kSpurious) return;
  }
  soc_cpu_irq_handler(id);
  std::lock_guard guard(g.lock);
  end_of_interrupt(g, id, core);
  kick(g, core);
}

// --- registers -----------------------------------------------------------------------

// The one-bit-per-interrupt registers, by their offset in the distributor and in the
// redistributor's second frame.
enum class Bits { Group, SetEnable, ClearEnable, SetPending, ClearPending, SetActive, ClearActive, GroupMod };
struct BitReg {
  uint32_t offset;
  Bits kind;
};
constexpr BitReg kBitRegs[] = {
    {0x080, Bits::Group},        {0x100, Bits::SetEnable},   {0x180, Bits::ClearEnable},
    {0x200, Bits::SetPending},   {0x280, Bits::ClearPending}, {0x300, Bits::SetActive},
    {0x380, Bits::ClearActive},  {0xD00, Bits::GroupMod},
};

bool bit_of(const Irq &i, Bits kind) {
  switch (kind) {
    case Bits::Group: return i.group1;
    case Bits::SetEnable:
    case Bits::ClearEnable: return i.enabled;
    case Bits::SetPending:
    case Bits::ClearPending: return i.pending();
    case Bits::SetActive:
    case Bits::ClearActive: return i.active;
    case Bits::GroupMod: return i.groupMod;
  }
  return false;
}

// A written bit: plain for the group registers, a one sets or clears for the others.
void write_bit(Irq &i, Bits kind, bool one) {
  switch (kind) {
    case Bits::Group: i.group1 = one; return;
    case Bits::GroupMod: i.groupMod = one; return;
    default: break;
  }
  if (!one) return;
  switch (kind) {
    case Bits::SetEnable: i.enabled = true; return;
    case Bits::ClearEnable: i.enabled = false; return;
    case Bits::SetPending: i.latch = true; return;
    case Bits::ClearPending: i.latch = false; return;
    case Bits::SetActive: i.active = true; return;
    case Bits::ClearActive: i.active = false; return;
    default: return;
  }
}

// 32 interrupts starting at irqs[0] through one bit register.
uint32_t read_bits(Irq *irqs, Bits kind) {
  uint32_t v = 0;
  for (unsigned b = 0; b < 32; b++)
    if (bit_of(irqs[b], kind)) v |= 1u << b;
  return v;
}

void write_bits(Gic &g, Irq *irqs, Bits kind, uint32_t value) {
  for (unsigned b = 0; b < 32; b++) {
    write_bit(irqs[b], kind, (value >> b) & 1);
    note(g, irqs[b]);
  }
}

// Two configuration bits per interrupt: bit 1 of each pair selects edges.
uint32_t read_cfg(const Irq *irqs) {
  uint32_t v = 0;
  for (unsigned k = 0; k < 16; k++)
    if (irqs[k].edge) v |= 2u << (2 * k);
  return v;
}

void write_cfg(Irq *irqs, uint32_t value) {
  for (unsigned k = 0; k < 16; k++) irqs[k].edge = (value >> (2 * k + 1)) & 1;
}

// Priority bytes: byte and word accesses.
uint32_t read_priorities(const Irq *irqs, unsigned width) {
  uint32_t v = 0;
  for (unsigned b = 0; b < width; b++) v |= uint32_t{irqs[b].priority} << (8 * b);
  return v;
}

void write_priorities(Irq *irqs, unsigned width, uint32_t value) {
  for (unsigned b = 0; b < width; b++) irqs[b].priority = (value >> (8 * b)) & kPriorityBits;
}

// Priority bytes of irqs and one-bit-per-interrupt registers, as both the distributor and
// the redistributors hold them. A write may make an interrupt deliverable.
bool priority_access(Gic &g, unsigned core, Irq *irqs, unsigned width, bool write, uint32_t *value) {
  if (!write) {
    *value = read_priorities(irqs, width);
    return true;
  }
  write_priorities(irqs, width, *value);
  kick(g, core);
  return true;
}

bool bits_access(Gic &g, unsigned core, Irq *irqs, Bits kind, bool write, uint32_t *value) {
  if (!write) {
    *value = read_bits(irqs, kind);
    return true;
  }
  write_bits(g, irqs, kind, *value);
  kick(g, core);
  return true;
}

constexpr uint32_t kDistWords = kIds / 32;  // bit registers
constexpr uint32_t kCfgWords = kIds / 16;
constexpr uint32_t kRouterBase = 0x6000;

bool dist_access(uint32_t offset, unsigned width, bool write, uint32_t *value) {
  const unsigned core = own_core();
  Gic &g = gic();
  std::lock_guard guard(g.lock);
  const uint32_t v = *value;
  if (offset >= 0x400 && offset < 0x400 + kIds) {  // priority bytes, by byte or by word
    if (width == 2 || offset % width) return false;
    if (offset < 0x400 + kPrivate) {  // the private ones are the redistributor's
      if (!write) *value = 0;
      return true;
    }
    return priority_access(g, core, &g.shared[offset - 0x400], width, write, value);
  }
  if (width != 4) return false;
  if (offset == 0x0000) {
    if (!write) {
      *value = g.dctlr;
      return true;
    }
    g.dctlr = v & kCtlrKeep;
    kick(g, core);
    return true;
  }
  if (offset == 0x0004 || offset == 0x0008 || offset == kPidr2) {  // type, implementer, version
    if (write) return false;
    *value = offset == 0x0004 ? kDistWords - 1 : offset == kPidr2 ? kPidr2Value : 0;
    return true;
  }
  for (const BitReg &r : kBitRegs) {
    if (offset < r.offset || offset >= r.offset + 4 * kDistWords) continue;
    const unsigned word = (offset - r.offset) / 4;
    if (word == 0) {  // the private interrupts are the redistributor's under affinity routing
      if (!write) *value = 0;
      return true;
    }
    return bits_access(g, core, &g.shared[32 * word], r.kind, write, value);
  }
  if (offset >= 0xC00 && offset < 0xC00 + 4 * kCfgWords) {
    const unsigned word = (offset - 0xC00) / 4;
    if (word < 2) {
      if (!write) *value = 0;
      return true;
    }
    if (write) write_cfg(&g.shared[16 * word], v);
    else *value = read_cfg(&g.shared[16 * word]);
    return true;
  }
  if (offset >= kRouterBase + 8 * kPrivate && offset < kRouterBase + 8 * kIds) {
    Irq &i = g.shared[(offset - kRouterBase) / 8];
    const unsigned shift = (offset % 8) ? 32 : 0;
    if (!write) {
      *value = static_cast<uint32_t>(i.route >> shift);
      return true;
    }
    i.route = (i.route & ~(0xFFFFFFFFull << shift)) | (uint64_t{v} << shift);
    kick(g, core);
    return true;
  }
  return false;
}

bool redist_access(unsigned frame, uint32_t offset, unsigned width, bool write, uint32_t *value) {
  const unsigned core = own_core();
  const uint32_t cluster = own_cluster();
  Gic &g = gic();
  std::lock_guard guard(g.lock);
  Irq *irqs = g.priv[frame];
  const uint32_t v = *value;
  if (offset >= kSgiFrame + 0x400 && offset < kSgiFrame + 0x400 + kPrivate) {
    if (width == 2 || offset % width) return false;
    return priority_access(g, core, &irqs[offset - kSgiFrame - 0x400], width, write, value);
  }
  if (width != 4) return false;
  switch (offset) {
    case 0x0000:
      if (write) g.rctlr[frame] = v;
      else *value = g.rctlr[frame];
      return true;
    case 0x0008:  // processor number; the last frame says so
      if (write) return false;
      *value = (frame << 8) | (frame == kFrames - 1 ? 1u << 4 : 0);
      return true;
    case 0x000C:  // affinity of the core this redistributor serves
      if (write) return false;
      *value = (cluster << 8) | frame;
      return true;
    case 0x0014:  // waking: children asleep follows processor sleep
      if (write) g.waker[frame] = (v & kWakerSleep) ? kWakerSleep | kWakerChildrenAsleep : 0;
      else *value = g.waker[frame];
      return true;
    case 0x0004:
    case kPidr2:
      if (write) return false;
      *value = offset == kPidr2 ? kPidr2Value : 0;
      return true;
    default: break;
  }
  for (const BitReg &r : kBitRegs) {
    if (offset == kSgiFrame + r.offset) return bits_access(g, core, irqs, r.kind, write, value);
  }
  if (offset == kSgiFrame + 0xC00) {  // software-generated: edges, fixed
    if (!write) *value = read_cfg(irqs);
    return true;
  }
  if (offset == kSgiFrame + 0xC04) {
    if (write) write_cfg(&irqs[16], v);
    else *value = read_cfg(&irqs[16]);
    return true;
  }
  return false;
}

bool dist_read(void *, uint32_t offset, unsigned width, uint32_t *value) {
  return dist_access(offset, width, false, value);
}
bool dist_write(void *, uint32_t offset, unsigned width, uint32_t value) {
  return dist_access(offset, width, true, &value);
}
bool redist_read(void *ctx, uint32_t offset, unsigned width, uint32_t *value) {
  return redist_access(static_cast<unsigned>(reinterpret_cast<uintptr_t>(ctx)), offset, width, false, value);
}
bool redist_write(void *ctx, uint32_t offset, unsigned width, uint32_t value) {
  return redist_access(static_cast<unsigned>(reinterpret_cast<uintptr_t>(ctx)), offset, width, true, &value);
}

const SocDeviceOps kDistOps = {dist_read, dist_write};
const SocDeviceOps kRedistOps = {redist_read, redist_write};

// --- processor interface ----------------------------------------------------------------

constexpr uint32_t icc(uint32_t crn, uint32_t crm, uint32_t op2) { return SOC_SYSREG(15, 0, crn, crm, op2); }

enum class Icc { Pmr, Iar0, Eoir0, Hppir0, Bpr0, Iar1, Eoir1, Hppir1, Bpr1, Ctlr, Sre, Igrpen0, Igrpen1, Cbar };

struct IccReg {
  uint32_t reg;
  const char *name;
  Icc which;
  bool readable, writable;
};

const IccReg kIccRegs[] = {
    {icc(4, 6, 0), "ICC_PMR", Icc::Pmr, true, true},
    {icc(12, 8, 0), "ICC_IAR0", Icc::Iar0, true, false},
    {icc(12, 8, 1), "ICC_EOIR0", Icc::Eoir0, false, true},
    {icc(12, 8, 2), "ICC_HPPIR0", Icc::Hppir0, true, false},
    {icc(12, 8, 3), "ICC_BPR0", Icc::Bpr0, true, true},
    {icc(12, 12, 0), "ICC_IAR1", Icc::Iar1, true, false},
    {icc(12, 12, 1), "ICC_EOIR1", Icc::Eoir1, false, true},
    {icc(12, 12, 2), "ICC_HPPIR1", Icc::Hppir1, true, false},
    {icc(12, 12, 3), "ICC_BPR1", Icc::Bpr1, true, true},
    {icc(12, 12, 4), "ICC_CTLR", Icc::Ctlr, true, true},
    {icc(12, 12, 5), "ICC_SRE", Icc::Sre, true, true},
    {icc(12, 12, 6), "ICC_IGRPEN0", Icc::Igrpen0, true, true},
    {icc(12, 12, 7), "ICC_IGRPEN1", Icc::Igrpen1, true, true},
    // The configuration base register: where the processor finds its distributor.
    {SOC_SYSREG(15, 1, 15, 3, 0), "CBAR", Icc::Cbar, true, false},
};

uint32_t *plain_icc(Gic &g, Icc which) {
  switch (which) {
    case Icc::Bpr0: return &g.bpr0;
    case Icc::Bpr1: return &g.bpr1;
    case Icc::Ctlr: return &g.iccCtlr;
    case Icc::Sre: return &g.sre;
    case Icc::Igrpen0: return &g.igrpen0;
    case Icc::Igrpen1: return &g.igrpen1;
    default: return nullptr;
  }
}

bool icc_read(void *ctx, uint32_t, uint64_t *value) {
  const Icc which = static_cast<const IccReg *>(ctx)->which;
  const unsigned core = own_core();
  Gic &g = gic();
  std::lock_guard guard(g.lock);
  switch (which) {
    case Icc::Pmr: *value = g.pmr; return true;
    case Icc::Iar0: *value = acknowledge(g, false, core); return true;
    case Icc::Iar1: *value = acknowledge(g, true, core); return true;
    case Icc::Hppir0: *value = highest(g, false, core); return true;
    case Icc::Hppir1: *value = highest(g, true, core); return true;
    case Icc::Cbar: *value = SOC_GIC_DIST_BASE; return true;
    default: *value = *plain_icc(g, which); return true;
  }
}

bool icc_write(void *ctx, uint32_t, uint64_t value) {
  const Icc which = static_cast<const IccReg *>(ctx)->which;
  const uint32_t v = static_cast<uint32_t>(value);
  const unsigned core = own_core();
  Gic &g = gic();
  std::lock_guard guard(g.lock);
  switch (which) {
    case Icc::Pmr: g.pmr = v & kPriorityBits; break;
    case Icc::Eoir0:
    case Icc::Eoir1: end_of_interrupt(g, v & 0xFFFFFF, core); break;
    default: *plain_icc(g, which) = which == Icc::Igrpen0 || which == Icc::Igrpen1 ? v & 1 : v; break;
  }
  kick(g, core);
  return true;
}

void set_line(unsigned id, bool high) {
  if (id >= kIds) soc_fault("interrupt line %u does not exist (%u lines)", id, kIds);
  const unsigned core = own_core();
  Gic &g = gic();
  std::lock_guard guard(g.lock);
  Irq &i = irq_of(g, id, core);
  if (high && !i.line && i.edge) i.latch = true;
  i.line = high;
  note(g, i);
  if (high) kick(g, core);
}

}  // namespace

extern "C" void soc_irq_raise(unsigned ctrl_id) { set_line(ctrl_id, true); }
extern "C" void soc_irq_lower(unsigned ctrl_id) { set_line(ctrl_id, false); }

extern "C" int soc_gic_attach(void) {
  const SocDevice dist = {"gic-distributor", SOC_GIC_DIST_BASE, kWindow, &kDistOps, nullptr};
  int rc = soc_bus_attach(&dist);
  for (unsigned f = 0; rc == 0 && f < kFrames; f++) {
    const SocDevice redist = {"gic-redistributor", SOC_GIC_REDIST_BASE + f * SOC_GIC_REDIST_STRIDE,
                              SOC_GIC_REDIST_STRIDE, &kRedistOps, reinterpret_cast<void *>(uintptr_t{f})};
    rc = soc_bus_attach(&redist);
  }
  for (const IccReg &r : kIccRegs) {
    if (rc != 0) break;
    const SocSysreg reg = {r.reg, r.name, r.readable ? icc_read : nullptr, r.writable ? icc_write : nullptr,
                           const_cast<IccReg *>(&r)};
    rc = soc_cpu_attach_sysreg(&reg);
  }
  return rc;
}

extern "C" void soc_gic_reset(void) {
  Gic &g = gic();
  std::lock_guard guard(g.lock);
  g.reset();
}

extern "C" int soc_gic_irq_view(unsigned ctrl_id, SocGicIrqView *view) {
  if (ctrl_id >= kIds || !view) return -1;
  Gic &g = gic();
  std::lock_guard guard(g.lock);
  const Irq &i = irq_of(g, ctrl_id, own_core());
  *view = SocGicIrqView{i.line, i.pending(), i.active, i.enabled, i.edge, i.group1, i.priority, i.route, i.delivered};
  return 0;
}

// Interrupt controller driver.
#include "brn_cpu.h"
#include "brn_io.h"
#include "brn_scugic.h"
#include "brn_spinlock.h"
#include "brn_sysreg.h"
#include "fw_assert.h"
#include "gic_hw.h"

using namespace brn;
using namespace brn::gic;

extern "C" {
BnScuGic_Config BnScuGic_ConfigTable[2] = {
    {"arm,gic-v3", 0xE2000000u, {}},
    {nullptr, 0, {}},
};
}

namespace {

constexpr uint32_t kIds = BN_SCUGIC_MAX_NUM_INTR_INPUTS;
constexpr uint32_t kSpi = BN_SCUGIC_SPI_BASE;
constexpr uint32_t kAllEnables = kCtlrEnableGrp0 | kCtlrEnableGrp1;
constexpr uint32_t kPriorityWord = BN_SCUGIC_DEFAULT_PRIORITY * 0x01010101u;

// Unhandled interrupts land here: they are only counted.
void stub_handler(void *inst) { static_cast<BnScuGic *>(inst)->UnhandledInterrupts++; }

// The board-support lock would guard distributor updates between the cluster's cores; it is
// not configured in this system, so nothing is taken.
class DistributorLock {
 public:
  DistributorLock() : held_(Brn_IsSpinLockEnabled() && Brn_SpinLock() == 0) {}
  ~DistributorLock() {
    if (held_) Brn_SpinUnlock();
  }
  DistributorLock(const DistributorLock &) = delete;
  DistributorLock &operator=(const DistributorLock &) = delete;

 private:
  bool held_;
};

uint32_t redistributor_of(uint32_t core) {
  for (uint32_t frame : kRedistFrames)
    if ((Brn_In32(frame + kRedistTyperAffinity) & 0xFF) == core) return frame;
  return 0;
}

bool usable(const BnScuGic *inst) { return inst != nullptr && inst->IsReady == BN_COMPONENT_IS_READY; }

uint32_t dist(const BnScuGic *inst) { return inst->Config->DistBaseAddress; }

bool distributor_enabled(uint32_t base) { return (Brn_In32(base + kDistCtlr) & kAllEnables) != 0; }

// First core of the cluster: every shared interrupt level-triggered, at the default priority,
// disabled and in group 1, as are this core's private interrupts.
void init_distributor(uint32_t base, uint32_t redist) {
  Brn_Out32(base + kDistCtlr, kCtlrAffinityRouting);
  for (uint32_t id = kSpi; id < kIds; id += 16) Brn_Out32(base + icfgr(id), 0);
  for (uint32_t id = kSpi; id < kIds; id += 4) Brn_Out32(base + ipriorityr(id), kPriorityWord);
  for (uint32_t id = 0; id < kSpi; id += 4) Brn_Out32(redist + kRedistIpriorityr + id, kPriorityWord);
  for (uint32_t id = kSpi; id < kIds; id += 32) Brn_Out32(base + icenabler(id), ~0u);
  for (uint32_t id = kSpi; id < kIds; id += 32) Brn_Out32(base + igroupr(id), ~0u);
  Brn_Out32(redist + kRedistIgroupr0, ~0u);
  Brn_Out32(base + kDistCtlr, kCtlrAffinityRouting | kAllEnables);
}

// A private interrupt is switched in this core's redistributor; a shared one in the
// distributor, routed to this core before it is enabled.
void switch_interrupt(BnScuGic *inst, uint32_t id, bool on) {
  if (id < kSpi) {
    Brn_Out32(inst->RedistBaseAddr + (on ? kRedistIsenabler0 : kRedistIcenabler0), bit(id));
    return;
  }
  DistributorLock lock;
  if (on) {
    Brn_Out32(dist(inst) + irouter(id), BnGetCoreId());
    Brn_Out32(dist(inst) + irouter(id) + 4, 0);
  }
  Brn_Out32(dist(inst) + (on ? isenabler(id) : icenabler(id)), bit(id));
}

}  // namespace

extern "C" BnScuGic_Config *BnScuGic_LookupConfig(uint32_t baseAddress) {
  for (BnScuGic_Config &row : BnScuGic_ConfigTable) {
    if (row.Name == nullptr) break;
    if (baseAddress == 0 || row.DistBaseAddress == baseAddress) return &row;
  }
  return nullptr;
}

extern "C" uint32_t BnScuGic_CfgInitialize(BnScuGic *inst, BnScuGic_Config *config) {
  BRN_ASSERT_NONVOID(inst != nullptr && config != nullptr);
  const uint32_t core = BnGetCoreId();
  if (inst->IsReady == BN_COMPONENT_IS_READY) return 0;

  inst->Config = config;
  config->DistBaseAddress = sysreg::IMP_CBAR::read();
  for (BnScuGic_VectorTableEntry &entry : config->HandlerTable)
    if (entry.Handler == nullptr) entry = {stub_handler, inst};

  inst->RedistBaseAddr = redistributor_of(core);
  BRN_ASSERT_NONVOID(inst->RedistBaseAddr != 0);
  Brn_Out32(inst->RedistBaseAddr + kRedistWaker, Brn_In32(inst->RedistBaseAddr + kRedistWaker) & ~kWakerBits);
  sysreg::ICC_SRE::write(kSreEnable);
  isb();

  BnScuGic_Stop(inst);
  {
    DistributorLock lock;
    if (!distributor_enabled(dist(inst))) init_distributor(dist(inst), inst->RedistBaseAddr);
  }

  sysreg::ICC_IGRPEN1::write(1);
  sysreg::ICC_IGRPEN0::write(1);
  sysreg::ICC_PMR::write(kPriorityMaskAll);
  isb();
  inst->IsReady = BN_COMPONENT_IS_READY;
  return 0;
}

extern "C" uint32_t BnScuGic_Connect(BnScuGic *inst, uint32_t intrId, BnInterruptHandler handler,
                                     void *callBackRef) {
  BRN_ASSERT_CHECK_(usable(inst) && intrId < kIds && handler != nullptr, return 1);
  inst->Config->HandlerTable[intrId] = {handler, callBackRef};
  return 0;
}

extern "C" void BnScuGic_Enable(BnScuGic *inst, uint32_t intrId) {
  BRN_ASSERT_VOID(usable(inst) && intrId < kIds);
  switch_interrupt(inst, intrId, true);
}

extern "C" void BnScuGic_Disable(BnScuGic *inst, uint32_t intrId) {
  BRN_ASSERT_VOID(usable(inst) && intrId < kIds);
  switch_interrupt(inst, intrId, false);
}

extern "C" void BnScuGic_SetPriorityTriggerType(BnScuGic *inst, uint32_t intrId, uint8_t priority,
                                                uint8_t trigger) {
  BRN_ASSERT_VOID(usable(inst) && intrId < kIds && priority <= BN_SCUGIC_MAX_PRIORITY &&
                  trigger <= BN_SCUGIC_MAX_TRIGGER);
  const uint8_t level = priority & kPriorityImplemented;
  if (intrId < kSpi) {
    Brn_Out8(inst->RedistBaseAddr + kRedistIpriorityr + intrId, level);
    if (intrId >= 16) {  // software-generated interrupts are always edge-triggered
      const uint32_t cfg = inst->RedistBaseAddr + kRedistIcfgr1;
      Brn_Out32(cfg, (Brn_In32(cfg) & ~(3u << cfg_shift(intrId))) | (uint32_t{trigger} << cfg_shift(intrId)));
    }
    return;
  }
  DistributorLock lock;
  const uint32_t base = dist(inst);
  Brn_Out8(base + kDistIpriorityr + intrId, level);
  const uint32_t cfg = base + icfgr(intrId);
  Brn_Out32(cfg, (Brn_In32(cfg) & ~(3u << cfg_shift(intrId))) | (uint32_t{trigger} << cfg_shift(intrId)));
}

extern "C" void BnScuGic_Stop(BnScuGic *inst) {
  BRN_ASSERT_VOID(inst != nullptr && inst->Config != nullptr);
  const uint32_t base = dist(inst);
  const uint32_t core = BnGetCoreId();
  DistributorLock lock;
  if (!distributor_enabled(base)) return;
  bool allHere = true;
  for (uint32_t id = kSpi; id < kIds; id++) {
    if ((Brn_In32(base + irouter(id)) & 0xFF) == core) Brn_Out32(base + icenabler(id), bit(id));
    else allHere = false;
  }
  if (allHere) Brn_Out32(base + kDistCtlr, Brn_In32(base + kDistCtlr) & ~kAllEnables);
}

extern "C" void BnScuGic_InterruptHandler(void *instance) {
  auto *inst = static_cast<BnScuGic *>(instance);
  BRN_ASSERT_VOID(usable(inst));
  const uint32_t iar = sysreg::ICC_IAR1::read();
  const uint32_t id = iar & kIarIdMask;
  if (id >= kIds) return;  // spurious: nothing to end
  const BnScuGic_VectorTableEntry &entry = inst->Config->HandlerTable[id];
  entry.Handler(entry.CallBackRef);
  sysreg::ICC_EOIR1::write(iar);
}

extern "C" uint32_t BnScuGic_GetRedistBaseAddr(void) { return redistributor_of(BnGetCoreId()); }

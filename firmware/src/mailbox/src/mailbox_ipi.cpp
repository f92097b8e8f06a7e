// The core's IPI channel: opened once for the inbound thread's wake-up, triggered toward
// Linux after every message the outbound thread writes.
#include "mailbox_ipi.h"

#include "brn_intr.h"
#include "brn_io.h"
#include "brn_sysreg.h"
#include "mbox_hal.h"
#include "oslayer.h"
#include "result_codes.h"
#include "trace.h"

CREATE_TRACER(MBOX_IPI_INFO, "MBOX_IPI_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(MBOX_IPI_ERR, "MBOX_IPI_ERR: ", TRACE_LEVEL_ERROR, 1);

extern "C" {
const uint32_t ipi_base_addresses[4] = {0xEB3B2000, 0xEB3B3000, 0xEB3B4000, 0xEB3B5000};
}

namespace {

BnIpiPsq ipi_inst;
ipi_callback_t ipi_interrupt_callback = nullptr;

constexpr uint32_t kFirstCore = 6, kLastCore = 9;

}  // namespace

extern "C" BnIpiPsq *get_ipi_instance(void) { return &ipi_inst; }

extern "C" void dsb_sync_barrier(void) { brn::dsb(); }

extern "C" void register_ipi_interrupt_callback(ipi_callback_t callback) {
  ipi_interrupt_callback = callback;
  trace(0, MBOX_IPI_INFO, "IPI interrupt callback %s\n", callback ? "registered" : "unregistered (bare metal mode)");
}

extern "C" int ipi_init(uint32_t ipi_id, BnIpiPsq *inst) {
  if (!inst) return RET_INVALID_PARM;
  if (ipi_id >= 4) {
    trace(0, MBOX_IPI_ERR, "Not valid rpu source id\n");
    return RET_INVALID_PARM;
  }
  const BnIpiPsq_Config *row = BnIpiPsq_LookupConfig(ipi_base_addresses[ipi_id]);
  if (!row) {
    trace(0, MBOX_IPI_ERR, "Failed to lookup IPI config for src_ipi_id: %u\n", ipi_id);
    return RET_INVALID_PARM;
  }
  trace(0, MBOX_IPI_INFO, "CfgPtr->BaseAddress=0x%x, IntId=%x, IntrParent=%x, IpiInst=%p\n", row->BaseAddress,
        row->IntId, row->IntrParent, static_cast<void *>(inst));
  const uint32_t rc = BnIpiPsq_CfgInitialize(inst, row, row->BaseAddress);
  if (rc != 0) {
    trace(0, MBOX_IPI_ERR, "BnIpiPsq_CfgInitialize failed: %u\n", rc);
    return static_cast<int>(rc);
  }
  trace(0, MBOX_IPI_INFO, "IpiInst->Config.IntId=%x, IntrParent=%x\n", inst->Config.IntId, inst->Config.IntrParent);
  BnSetupInterruptSystem(inst, IpiIntrHandler, inst->Config.IntId, inst->Config.IntrParent, MBOX_IPI_PRIORITY);
  Brn_Out32(inst->Config.BaseAddress + MBOX_IPI_IER_OFFSET, BN_IPIPSQ_ALL_MASK);
  // The status is kept: Linux may have rung before this core came up.
  trace(0, MBOX_IPI_INFO, "Preserving interrupt status to catch boot-time IPI signals\n");
  return 0;
}

extern "C" void IpiIntrHandler(void *ref) {
  auto *inst = static_cast<BnIpiPsq *>(ref);
  if (!inst) return;
  trace(0, MBOX_IPI_INFO, "RPU-%d IRQ Triggered\n", cpu_id);
  const uint32_t status = Brn_In32(inst->Config.BaseAddress + MBOX_IPI_ISR_OFFSET);
  trace(0, MBOX_IPI_INFO, "IpiSrcMask=0x%x, TargetCount=%d\n", status, static_cast<int>(inst->Config.TargetCount));
  for (uint32_t i = 0; i < inst->Config.TargetCount && i < BN_IPIPSQ_MAX_TARGETS; i++) {
    const uint32_t mask = inst->Config.TargetList[i].Mask;
    if (!(status & mask)) continue;
    trace(0, MBOX_IPI_INFO, "Clearing interrupt for mask 0x%x\n", mask);
    // Cleared before the callback: a ring that comes while the callback runs raises the
    // interrupt again instead of being cleared unseen.
    Brn_Out32(inst->Config.BaseAddress + MBOX_IPI_ISR_OFFSET, mask & BN_IPIPSQ_ALL_MASK);
    if (ipi_interrupt_callback) ipi_interrupt_callback(i);
  }
}

extern "C" uint32_t get_remote_core_ipi_mask(uint32_t remote) {
  if (remote != MBOX_LINUX_PROCESSOR) {
    trace(0, MBOX_IPI_ERR, "Invalid remote_core_id: %u\n", remote);
    return 0;
  }
  if (cpu_id < kFirstCore || cpu_id > kLastCore) {
    trace(0, MBOX_IPI_ERR, "Invalid CPU ID %d for APU target\n", cpu_id);
    return 0;
  }
  return cpu_id <= 7 ? MBOX_IPI_LINUX_MASK_LOW : MBOX_IPI_LINUX_MASK_HIGH;
}

extern "C" int trigger_ipi(BnIpiPsq *inst, uint32_t remote) {
  if (!inst) return RET_INVALID_PARM;
  const uint32_t mask = get_remote_core_ipi_mask(remote);
  if (mask == 0) return RET_INVALID_PARM;
  trace(0, MBOX_IPI_INFO, "Triggering IPI to mask 0x%x \r\n", mask);
  if (BnIpiPsq_TriggerIpi(inst, mask) == 1) {
    trace(0, MBOX_IPI_ERR, "Failed to Generate IPI \n\r");
    return 1;
  }
  trace(0, MBOX_IPI_INFO, "Triggered 0x%x, waiting for ack \n", mask);
  dsb_sync_barrier();
  // No give-up: the next message must not overtake an unannounced one.
  while (BnIpiPsq_PollForAck(inst, mask, MBOX_IPI_POLL_ROUNDS) != 0) {
    trace(0, MBOX_IPI_ERR, "Error: Timeout polling for response\r\n");
    osTaskYield();  // a kernel call between budgets, so that a stopping kernel can end the thread
  }
  trace(0, MBOX_IPI_INFO, "%s-exit\n", "trigger_ipi");
  return 0;
}

extern "C" void rpu_postmsg(uint32_t remote) {
  if (remote != MBOX_LINUX_PROCESSOR) return;
  const int rc = trigger_ipi(&ipi_inst, remote);
  if (rc != 0) trace(0, MBOX_IPI_ERR, "trigger_ipi failed with status: %d\n", rc);
}

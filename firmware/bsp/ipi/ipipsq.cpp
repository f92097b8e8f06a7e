// Inter-processor interrupt driver.
#include "brn_io.h"
#include "brn_lookup.h"
#include "brn_ipi.h"
#include "brn_scugic.h"
#include "fw_assert.h"

namespace {
bool usable(const BnIpiPsq *inst) { return inst != nullptr && inst->IsReady == BN_COMPONENT_IS_READY; }
}  // namespace

extern "C" const BnIpiPsq_Config *BnIpiPsq_LookupConfig(uint32_t baseAddress) {
  return brn::lookup_config(BnIpiPsq_ConfigTable, baseAddress);
}

extern "C" uint32_t BnIpiPsq_CfgInitialize(BnIpiPsq *inst, const BnIpiPsq_Config *config, uint32_t baseAddress) {
  BRN_ASSERT_NONVOID(inst != nullptr && config != nullptr);
  inst->Config = *config;
  inst->Config.BaseAddress = baseAddress;
  if (inst->Config.TargetCount > BN_IPIPSQ_MAX_TARGETS) inst->Config.TargetCount = BN_IPIPSQ_MAX_TARGETS;
  inst->IsReady = BN_COMPONENT_IS_READY;
  return 0;
}

extern "C" uint32_t BnIpiPsq_TriggerIpi(BnIpiPsq *inst, uint32_t mask) {
  BRN_ASSERT_NONVOID(usable(inst));
  Brn_Out32(inst->Config.BaseAddress + BN_IPIPSQ_TRIG_OFFSET, mask);
  return 0;
}

extern "C" uint32_t BnIpiPsq_PollForAck(BnIpiPsq *inst, uint32_t mask, uint32_t maxRounds) {
  BRN_ASSERT_NONVOID(usable(inst));
  for (uint32_t round = 0; round < maxRounds; round++)
    if ((Brn_In32(inst->Config.BaseAddress + BN_IPIPSQ_OBS_OFFSET) & mask) == 0) return 0;
  return 1;
}

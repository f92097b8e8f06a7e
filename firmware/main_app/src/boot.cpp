// Reset: processor modes and stacks first (board support), then memory protection and
// caches, then the run-time start.
#include "boot.h"

#include "brn_mpu.h"
#include "brn_platform.h"
#include "brn_sysreg.h"
#include "core_build_table.h"
#include "main_app.h"

using namespace brn;

namespace {

// Mode stacks, from the top of the stack section downward in this order.
constexpr uint32_t kSysStack = 0x40000;
constexpr uint32_t kIrqStack = 0x400;
constexpr uint32_t kSvcStack = 0x800;
constexpr uint32_t kAbtStack = 0x400;
constexpr uint32_t kFiqStack = 0x400;
constexpr uint32_t kUndStack = 0x400;
constexpr uint32_t kStackSection = kSysStack + kIrqStack + kSvcStack + kAbtStack + kFiqStack + kUndStack;

constexpr uint32_t kSysTop = kStackSection;
constexpr uint32_t kIrqTop = kSysTop - kSysStack;
constexpr uint32_t kSvcTop = kIrqTop - kIrqStack;
constexpr uint32_t kAbtTop = kSvcTop - kSvcStack;
constexpr uint32_t kFiqTop = kAbtTop - kAbtStack;
constexpr uint32_t kUndTop = kFiqTop - kFiqStack;
static_assert(kUndTop == kUndStack, "the undefined-mode stack ends the section");

alignas(8) BRN_STACK_SECTION uint8_t stack_section[kStackSection];

constexpr uint32_t kHwClearBit0 = 1u << 0;
constexpr uint32_t kPeripheralPortEnable = 0x3;  // bits 0 and 1
constexpr uint32_t kMpuProgramming = 1u << 1;

// A tightly-coupled memory is set up only when its build value has bit 0 set.
template <typename RegionReg>
void tcm_region(uint32_t value) {
  if (value & 1u) RegionReg::write(value);
}

}  // namespace

extern "C" const BrnResetConfig boot_reset_config = {
    {&stack_section[kIrqTop], &stack_section[kSvcTop], &stack_section[kAbtTop], &stack_section[kFiqTop],
     &stack_section[kUndTop], &stack_section[kSysTop]},
    BRN_TIMESTAMP_CLOCK_HZ,
};

#if BRN_TARGET
// Straight into the board support's mode set-up: there is no stack yet.
extern "C" __attribute__((naked)) void _boot(void) {
  __asm__ volatile(
      "ldr r0, =boot_reset_config\n"
      "ldr r1, =boot_configure\n"
      "b   Brn_ResetCpuModes\n"
      ".ltorg\n");
}
#else
extern "C" void _boot(void) { Brn_ResetCpuModes(&boot_reset_config, boot_configure); }
#endif

extern "C" void boot_configure(void) {
  // Protection and caches off while the region map is rewritten.
  dsb();
  sysreg::SCTLR::clear_bits(bits::kSctlrM | bits::kSctlrC | bits::kSctlrI);
  isb();

  sysreg::IMP_C9_C1_OP1_1_OP2_2::clear_bits(kHwClearBit0);
  tcm_region<sysreg::IMP_ATCMREGIONR>(corefirm::_TCM_A_REGION);
  tcm_region<sysreg::IMP_BTCMREGIONR>(corefirm::_TCM_B_REGION);
  tcm_region<sysreg::IMP_CTCMREGIONR>(corefirm::_TCM_C_REGION);
  sysreg::IMP_PERIPHPREGIONR::set_bits(kPeripheralPortEnable);

  sysreg::IMP_C9_C1_OP1_1_OP2_1::set_bits(kMpuProgramming);
  sysreg::MAIR0::write(BRN_MAIR0_VALUE);
  Init_MPU();
  sysreg::IMP_C9_C1_OP1_1_OP2_1::clear_bits(kMpuProgramming);

  sysreg::SCTLR::set_bits(bits::kSctlrM | bits::kSctlrC | bits::kSctlrI);
  isb();
  async_abort_enable();
  _startup();
}

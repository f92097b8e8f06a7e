// Run-time start: performance monitor and fault registers, data sections, constructors,
// then main on the system stack.
#include "boot.h"
#include "brn_cpu.h"
#include "brn_sysreg.h"
#include "main_app.h"

using namespace brn;

int main(int argc, char **argv);

namespace {

[[noreturn]] void run_main() {
  Brn_RunConstructors();
  const int status = main(0, nullptr);
  Brn_Exit(status);
}

}  // namespace

extern "C" void __cpu_init(void) {
  sysreg::DFSR::write(0);
  sysreg::IFSR::write(0);
  sysreg::DFAR::write(0);
  sysreg::IFAR::write(0);
  sysreg::PMXEVCNTR::write(0);
  sysreg::TPIDRURW::write(0);
  sysreg::TPIDRURO::write(0);
  sysreg::PMOVSR::write(bits::kPmCycleCounter);
  // Enable, reset the cycle counter and count every 64th cycle.
  sysreg::PMCR::write(bits::kPmcrE | bits::kPmcrC | bits::kPmcrD);
  sysreg::PMCNTENSET::write(bits::kPmCycleCounter);
}

extern "C" void _startup(void) {
  __cpu_init();
  // A core restarted with its memory kept keeps its zero-initialised data too.
  if (BnGetBootStatus() != 1) Brn_ClearBss();
  Brn_RunOnStack(boot_reset_config.StackTop[BRN_STACK_SYS], run_main);
}

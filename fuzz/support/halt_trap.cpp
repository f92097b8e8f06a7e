// Linked into every firmware target: a firmware assertion, a kernel assertion or a halted core
// ends the process with its own status (70), which the fuzzer takes for a clean exit and keeps
// no input of. Here each crashes instead, after its message, so that the input is saved as a
// finding.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "fw_assert.h"
#include "soc_cpu.h"

extern "C" {
// Weak: a target whose firmware never asserts need not link the assertion.
extern FwAssertHook assert_handler __attribute__((weak));
void soc_cpu_set_halt_hook(SocCpuHaltHook hook) __attribute__((weak));

// The kernel's assertion (configASSERT), in place of the kernel's own, which halts.
void vApplicationAssert(const char *file, uint32_t line) {
  fflush(stdout);
  fprintf(stderr, "Assert failed in file %s, line %lu\r\n", file ? file : "(null)", static_cast<unsigned long>(line));
  abort();
}
}

namespace {

[[noreturn]] void crash() { abort(); }

struct Trap {
  Trap() {
    if (&assert_handler != nullptr) assert_handler = [](const char *, int) { crash(); };
    if (soc_cpu_set_halt_hook != nullptr) soc_cpu_set_halt_hook([](const char *) { crash(); });
  }
} trap;

}  // namespace

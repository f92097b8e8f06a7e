#include "brn_cpu.h"
#include "brn_platform.h"

#if BRN_TARGET

extern "C" void Brn_HaltCore(const char *, uint32_t) {
  for (;;) __asm__ volatile("" ::: "memory");
}

#else

#include <stdio.h>

#include "soc_cpu.h"

extern "C" void Brn_HaltCore(const char *what, uint32_t value) {
  char why[160];
  snprintf(why, sizeof why, "%s 0x%08X", what, value);
  soc_cpu_halt(why);
}

#endif

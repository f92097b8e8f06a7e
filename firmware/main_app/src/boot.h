// Shared between the reset code and the run-time start.
#ifndef BOOT_H
#define BOOT_H

#include "brn_cpu.h"

extern "C" const BrnResetConfig boot_reset_config;
extern "C" [[noreturn]] void boot_configure(void);

#endif

// The bus monitor of one ISP, started or stopped with the settings of command 353.
#ifndef CONTROL_ATM_H
#define CONTROL_ATM_H

#include <stdint.h>

namespace control {
int busMonitor(uint32_t ispHwId, uint32_t workMode, uint32_t highAddr, uint32_t is64Bit, bool start);
}

#endif

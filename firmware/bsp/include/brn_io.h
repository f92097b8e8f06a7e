/* Register access: the only way the firmware touches a device register. */
#ifndef BRN_IO_H
#define BRN_IO_H

#include <stdint.h>

#include "brn_platform.h"

#if !BRN_TARGET
#include "soc_bus.h"
#endif

#if BRN_TARGET
#define BRN_REG(type, addr) (*(volatile type *)(uintptr_t)(addr))
static inline uint8_t Brn_In8(uint32_t addr) { return BRN_REG(uint8_t, addr); }
static inline uint16_t Brn_In16(uint32_t addr) { return BRN_REG(uint16_t, addr); }
static inline uint32_t Brn_In32(uint32_t addr) { return BRN_REG(uint32_t, addr); }
static inline void Brn_Out8(uint32_t addr, uint8_t value) { BRN_REG(uint8_t, addr) = value; }
static inline void Brn_Out16(uint32_t addr, uint16_t value) { BRN_REG(uint16_t, addr) = value; }
static inline void Brn_Out32(uint32_t addr, uint32_t value) { BRN_REG(uint32_t, addr) = value; }
/* count words written in order to the one register at addr (a table's data port). */
static inline void Brn_OutBlock32(uint32_t addr, const uint32_t *values, uint32_t count) {
  for (uint32_t i = 0; i < count; i++) BRN_REG(uint32_t, addr) = values[i];
}
#undef BRN_REG
#else
static inline uint8_t Brn_In8(uint32_t addr) { return soc_reg_read8(addr); }
static inline uint16_t Brn_In16(uint32_t addr) { return soc_reg_read16(addr); }
static inline uint32_t Brn_In32(uint32_t addr) { return soc_reg_read32(addr); }
static inline void Brn_Out8(uint32_t addr, uint8_t value) { soc_reg_write8(addr, value); }
static inline void Brn_Out16(uint32_t addr, uint16_t value) { soc_reg_write16(addr, value); }
static inline void Brn_Out32(uint32_t addr, uint32_t value) { soc_reg_write32(addr, value); }
static inline void Brn_OutBlock32(uint32_t addr, const uint32_t *values, uint32_t count) {
  soc_reg_write32_block(addr, values, count);
}
#endif

#endif

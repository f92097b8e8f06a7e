/* The FPGA sensor emulator's register windows: emulator 0 at 0xB1020000, emulator 1 at
 * 0xB1080000, each SOC_SEMU_WINDOW_SIZE bytes of 32-bit registers that read back what was
 * written. Only aligned 32-bit accesses reach a register; any other width or offset is a
 * fault. Offset 0 is the frame-output control (bit 0 streams), 0x1000 + r the emulator's own
 * register r; tests read any word, and whether an emulator streams, without an access. */
#ifndef SOC_SEMU_H
#define SOC_SEMU_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOC_SEMU_COUNT 2u
#define SOC_SEMU_WINDOW_SIZE 0x2000u
#define SOC_SEMU_REG_BASE 0x1000u

/* Window base of emulator id (0 or 1), or 0. */
uint32_t soc_semu_base(unsigned id);
/* Claims both windows; attaching again is harmless. 0, or the bus error. */
int soc_semu_attach(void);
/* Every word back to 0. */
void soc_semu_reset(void);
/* The word at offset of emulator id; 0 for an id or offset the model does not hold. */
uint32_t soc_semu_peek(unsigned id, uint32_t offset);
/* 1 while the frame-output control's stream bit is set. */
int soc_semu_streaming(unsigned id);
/* Writes counted since the last reset, of both emulators. */
uint32_t soc_semu_write_count(void);

#ifdef __cplusplus
}
#endif

#endif

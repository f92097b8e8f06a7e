/* The input and output buffer adapters of the six ISPs as their register windows show them.
 *
 * Input adapters: one bank of five 4 KB windows per ISP pair, at 0xE8520000 (ISPs 0 and 1),
 * 0xE8620000 (2 and 3) and 0xE8720000 (4 and 5); adapter n at bank + n * 0x1000, with the
 * pixel-width (0x00), horizontal (0x04) and vertical resolution (0x08) and virtual-channel
 * (0x24) registers. Output adapters: one 4 KB window per ISP, at 0xE8540000, 0xE8541000,
 * 0xE8640000, 0xE8641000, 0xE8740000 and 0xE8741000, with the pixel-mode (0x00, 0x04), data-
 * format (0x08, 0x0C) and data-type (0x10, 0x14) registers of paths 0 and 1.
 *
 * Registers are 32 bits wide and read back what was written; any other offset or width is a
 * fault. Every write is recorded, in order, so tests can read what the firmware programmed.
 * (The demultiplexer words of adapter 3 lie in the system-control blocks, another model.) */
#ifndef SOC_BUFFER_ADAPTER_H
#define SOC_BUFFER_ADAPTER_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Claims the windows; attaching again is harmless. 0, or the bus error. */
int soc_buffer_adapter_attach(void);
/* Every register back to 0, the write log emptied. */
void soc_buffer_adapter_reset(void);
/* A register's value without an access; 0 for an address the model does not hold. */
uint32_t soc_buffer_adapter_peek(uint32_t pa);

typedef struct {
  uint32_t pa;
  uint32_t value;
} SocBufferAdapterWrite;

#define SOC_BUFFER_ADAPTER_LOG_MAX 4096u
size_t soc_buffer_adapter_write_count(void);
/* Write i in order; 0, or -ERANGE past the end. */
int soc_buffer_adapter_write_entry(size_t i, SocBufferAdapterWrite *out);

#ifdef __cplusplus
}
#endif

#endif

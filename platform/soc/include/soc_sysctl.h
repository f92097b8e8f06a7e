/* The system-control registers in front of the ISPs' AXI ports, per tile (ISP pair): the
 * traffic-monitor block of each ISP (0xE8581000 and 0xE8583094 for ISPs 0 and 1, the same
 * at +0x100000 and +0x200000 for tiles 1 and 2), 32-bit words at offsets 0x00..0x94, and the
 * tile's input-adapter demultiplexer word (0xE8582030, 0xE8682030, 0xE8782030); the
 * soft-reset word of ISPs 0 and 1 (0x88500014, 0x88510014) and their resizers' format words
 * (+0xC6C and +0x106C from 0x88500000 and 0x88510000).
 *
 * Registers read back what was written; any other offset or width is a fault. Every write is
 * recorded in order, so tests can read what the firmware programmed. */
#ifndef SOC_SYSCTL_H
#define SOC_SYSCTL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOC_SYSCTL_BLOCK_SIZE 0x98u

/* Traffic-monitor block base of ISP isp (0..5), or 0. */
uint32_t soc_sysctl_block_base(unsigned isp);

/* Claims the windows; attaching again is harmless. 0, or the bus error. */
int soc_sysctl_attach(void);
/* Every register back to 0, the write log emptied. */
void soc_sysctl_reset(void);
/* A register's value without an access; 0 for an address the model does not hold. */
uint32_t soc_sysctl_peek(uint32_t pa);

typedef struct {
  uint32_t pa;
  uint32_t value;
} SocSysctlWrite;

#define SOC_SYSCTL_LOG_MAX 4096u
size_t soc_sysctl_write_count(void);
/* Write i in order; 0, or -ERANGE past the end. */
int soc_sysctl_write_entry(size_t i, SocSysctlWrite *out);

#ifdef __cplusplus
}
#endif

#endif

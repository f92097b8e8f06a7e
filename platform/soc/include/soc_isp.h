/* The register windows of the six ISPs and their interrupt lines.
 *
 * Windows of 64 KB at 0xE8500000, 0xE8510000, 0xE8600000, 0xE8610000, 0xE8700000 and
 * 0xE8710000; every register is 32 bits wide and reads back what was written, except:
 *  - the interrupt groups (core, memory interface 0..3, front end, nine safety groups): each
 *    has a mask, a raw status, a masked status (raw AND mask, read only) and a clear
 *    register (write 1 to clear raw bits, reads 0);
 *  - trigger bits (configuration update in 0x400, the write-once bits of 0x1300 and 0x5700)
 *    act on the write and read back as 0;
 *  - the reset register 0x14: 0x80 holds the ISP in reset (every other register back to 0,
 *    writes to them ignored) until 0 is written.
 * Each ISP has two level interrupt lines: the first carries the core, memory-interface and
 * front-end groups, the second the safety groups; a line is high while a group of it has a
 * masked status bit set. Any access other than an aligned 32-bit one is a fault. Every access
 * is recorded in order for tests.
 *
 * The model is the process's own: an ISP is driven by the one core that opened it, and its
 * lines go to that core's interrupt controller. */
#ifndef SOC_ISP_H
#define SOC_ISP_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOC_ISP_COUNT 6u
#define SOC_ISP_WINDOW_SIZE 0x10000u
#define SOC_ISP_RESET_REG 0x14u
#define SOC_ISP_RESET_ASSERT 0x80u

/* Window base of ISP isp, or 0 for another number. */
uint32_t soc_isp_base(unsigned isp);
/* Controller identifier of line 0 or 1 of ISP isp, or 0 for another number. */
unsigned soc_isp_irq_line(unsigned isp, unsigned line);

/* Claims the windows; attaching again is harmless. 0, or the bus error. */
int soc_isp_attach(void);
/* Every register back to 0, reset released, lines lowered, the log emptied. */
void soc_isp_reset(void);
/* A register's value as a read would give it, without an access; 0 for another ISP. */
uint32_t soc_isp_peek(unsigned isp, uint32_t offset);

/* Test interface: sets raw status bits of the group whose masked status register is at
 * status_offset (0x5C4, 0x16D0, ...), as the hardware would on an event; the lines follow.
 * 0, or -EINVAL for another ISP or a register that is no group's masked status. */
int soc_isp_set_raw(unsigned isp, uint32_t status_offset, uint32_t bits);
/* Sets the group's mask register (as the driver would); same results. */
int soc_isp_set_mask(unsigned isp, uint32_t status_offset, uint32_t mask);

typedef struct {
  uint8_t isp;
  uint8_t write; /* 1 write, 0 read */
  uint32_t offset;
  uint32_t value; /* written, or read */
} SocIspAccess;

#define SOC_ISP_LOG_MAX 65536u
size_t soc_isp_access_count(void);
/* Access i in order; 0, or -ERANGE past the end. */
int soc_isp_access_entry(size_t i, SocIspAccess *out);

#ifdef __cplusplus
}
#endif

#endif

/* The register bus: firmware register accesses reach the device models through these calls,
 * dispatched by physical address. An access no model claims is a fault that stops the
 * process with a message naming the access. */
#ifndef SOC_BUS_H
#define SOC_BUS_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
#define SOC_BUS_OPTIONAL = nullptr
#else
#define SOC_BUS_OPTIONAL
#endif

/* A device model's register access; width is 1, 2 or 4 bytes. Returns false when the
 * device has no such register, which faults like an unclaimed address. write_block, where a
 * model has it, takes count 32-bit words written to one register in order, exactly as count
 * writes would be, under one look-up; without it the bus makes the writes one by one. */
typedef struct SocDeviceOps_s {
  bool (*read)(void *ctx, uint32_t offset, unsigned width, uint32_t *value);
  bool (*write)(void *ctx, uint32_t offset, unsigned width, uint32_t value);
  bool (*write_block)(void *ctx, uint32_t offset, const uint32_t *values, uint32_t count) SOC_BUS_OPTIONAL;
} SocDeviceOps;
#undef SOC_BUS_OPTIONAL

typedef struct {
  const char *name;
  uint32_t base;
  uint32_t size;
  const SocDeviceOps *ops;
  void *ctx;
} SocDevice;

/* Claims [base, base + size) for the device. Returns 0, -EINVAL for an empty or wrapping
 * window or missing operations, -EEXIST when the window overlaps a registered one. The
 * record is copied; name must stay valid while registered. */
int soc_bus_attach(const SocDevice *device);
/* Releases the window that starts at base; -ENOENT when none does. */
int soc_bus_detach(uint32_t base);
/* Name of the device claiming pa, or NULL. */
const char *soc_bus_owner(uint32_t pa);

uint8_t soc_reg_read8(uint32_t pa);
uint16_t soc_reg_read16(uint32_t pa);
uint32_t soc_reg_read32(uint32_t pa);
void soc_reg_write8(uint32_t pa, uint8_t value);
void soc_reg_write16(uint32_t pa, uint16_t value);
void soc_reg_write32(uint32_t pa, uint32_t value);
/* count 32-bit writes of values[0..count) to the one register at pa (a table's data port). */
void soc_reg_write32_block(uint32_t pa, const uint32_t *values, uint32_t count);

/* Stops the process: prints "soc: fault: <message>" to stderr and aborts. */
void soc_fault(const char *fmt, ...) __attribute__((noreturn, format(printf, 1, 2)));

#ifdef __cplusplus
}
#endif

#endif

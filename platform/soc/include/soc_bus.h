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

/* A device model's register access; width is 1, 2 or 4 bytes. Returns false when the
 * device has no such register, which faults like an unclaimed address. */
typedef struct {
  bool (*read)(void *ctx, uint32_t offset, unsigned width, uint32_t *value);
  bool (*write)(void *ctx, uint32_t offset, unsigned width, uint32_t value);
} SocDeviceOps;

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

/* Stops the process: prints "soc: fault: <message>" to stderr and aborts. */
void soc_fault(const char *fmt, ...) __attribute__((noreturn, format(printf, 1, 2)));

#ifdef __cplusplus
}
#endif

#endif

/* SoC memory shared by the firmware cores and Linux: one file mapping that holds every
 * physical region more than one master uses, mapped at its physical address so that the
 * firmware's addresses are valid pointers. Every process maps the same file (path from
 * SOC_MEMORY_FILE); the file offset of each region is fixed by one table. */
#ifndef SOC_MEMORY_H
#define SOC_MEMORY_H

#include <stdbool.h>
#include <stdint.h>

#include "soc/device_state.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SOC_MEMORY_FILE_ENV "SOC_MEMORY_FILE"
#define SOC_MEMORY_FILE_DEFAULT "/dev/shm/talvern-soc-memory"

typedef enum {
  /* Calibration load area and private DMA memory of one core, back to back. */
  SOC_MEM_CORE6 = 0,
  SOC_MEM_CORE7,
  SOC_MEM_CORE8,
  SOC_MEM_CORE9,
  SOC_MEM_MBOX, /* mailbox channels shared with Linux */
  SOC_MEM_SHM,  /* area shared by the four firmware cores */
  SOC_MEM_REGION_COUNT
} SocMemRegionId;

typedef struct {
  const char *name;
  uint32_t pa;          /* physical address = address in every process */
  uint32_t size;        /* bytes, a multiple of the page size */
  uint64_t file_offset; /* where the region lies in the SoC memory file */
} SocMemRegion;

#define SOC_MEM_MASK(id) (1u << (id))
#define SOC_MEM_ALL ((1u << SOC_MEM_REGION_COUNT) - 1u)

const SocMemRegion *soc_memory_region(SocMemRegionId id);
/* Total size of the SoC memory file. */
uint64_t soc_memory_file_size(void);
/* The regions a firmware core (6..9) maps: its own calibration and private memory, the
 * mailbox and the shared area; 0 for any other core number. */
uint32_t soc_memory_regions_of_core(unsigned core);

/* Maps the regions of the mask from the file at path (NULL: SOC_MEMORY_FILE or the
 * default), creating and sizing the file when needed. Each region goes exactly at its
 * physical address and never replaces an existing mapping. A memory device instead of a
 * file (the guest's "/dev/mem", over memory kept from its kernel) holds each region at its
 * physical address and the device state at SOC_DEVICE_STATE_PA. Returns 0, or a negative errno
 * after printing why to stderr; on failure nothing stays mapped. */
int soc_memory_attach(const char *path, uint32_t region_mask);
/* State of device models that more than one process serves (the inter-processor interrupt
 * block): an area of the same file after the regions, mapped by soc_memory_attach wherever
 * the host likes, since the firmware never addresses it. Each model owns a fixed slice. */
/* Its size, physical address and slices: soc/device_state.h. */
/* The slice [offset, offset + size) of the mapped area, or NULL when nothing is mapped or
 * the slice does not fit. */
void *soc_memory_device_state(uint32_t offset, uint32_t size);

/* Unmaps what soc_memory_attach mapped. */
void soc_memory_detach(void);
/* The mask of the regions mapped now. */
uint32_t soc_memory_attached(void);
/* True when [pa, pa + len) lies inside one mapped region. */
bool soc_memory_contains(uint32_t pa, uint32_t len);

#ifdef __cplusplus
}
#endif

#endif

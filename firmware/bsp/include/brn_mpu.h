/* Memory-protection unit: the start-up region table, its bookkeeping copy and the calls
 * that program the sixteen regions from it. */
#ifndef BRN_MPU_H
#define BRN_MPU_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BRN_MPU_REGIONS 16u

/* Attribute word of a table entry: bits 0-4 go to the region base register (bit 0 execute
 * never, bits 1-2 access permission, bits 3-4 shareability), bits 8-10 pick the
 * memory-attribute index. */
#define BRN_MPU_XN 0x1u
#define BRN_MPU_AP_RW 0x2u        /* read-write at every level */
#define BRN_MPU_AP_RO 0x6u        /* read-only at every level */
#define BRN_MPU_SH_INNER 0x18u
#define BRN_MPU_ATTR_INDEX(n) ((uint32_t)(n) << 8)

/* Memory-attribute register 0, index 0 to 3. */
#define BRN_MAIR_NORMAL_WT 0xBBu     /* normal, write-through, read/write-allocate */
#define BRN_MAIR_DEVICE_NGNRE 0x04u  /* device, non-gathering, non-reordering, early ack */
#define BRN_MAIR_NORMAL_NC 0x44u     /* normal, non-cacheable */
#define BRN_MAIR_DEVICE_NGNRNE 0x00u /* device, strongly ordered */
#define BRN_MAIR0_VALUE                                                                        \
  (BRN_MAIR_NORMAL_WT | (BRN_MAIR_DEVICE_NGNRE << 8) | (BRN_MAIR_NORMAL_NC << 16) | \
   ((uint32_t)BRN_MAIR_DEVICE_NGNRNE << 24))

/* One start-up region; Size is the limit offset (size minus one, or as the table gives it).
 * An entry with Size 0 ends the table. */
typedef struct {
  uint64_t BaseAddress;
  uint64_t Size;
  uint64_t Attribute;
} BrnMpuInitEntry;

/* Bookkeeping of the programmed regions. */
#define BRN_MPU_REGION_ENABLED 1u
#define BRN_MPU_ENTRY_IN_USE 2u
typedef struct {
  uint32_t RegionStatus; /* BRN_MPU_REGION_ENABLED */
  uint32_t Attribute;
  uint64_t BaseAddress;  /* 64-byte aligned */
  uint64_t Size;
  uint32_t Flags;        /* BRN_MPU_ENTRY_IN_USE */
} BrnMpuConfigEntry;

/* The build's region table (each core's image defines its own). */
extern const BrnMpuInitEntry InitialMpu_Config[BRN_MPU_REGIONS];
extern BrnMpuConfigEntry Mpu_Config[BRN_MPU_REGIONS];

/* Disables every region, copies InitialMpu_Config into Mpu_Config and programs it. */
void Init_MPU(void);
/* Programs region i from the i-th in-use entry (sorted by base address first when sort is
 * non-zero) and disables the regions left over. */
void Brn_SetAttributeBasedOnConfig(uint32_t sort);
/* Bookkeeping only: 0 on success, 1 when the table is full / holds no such entry. */
uint32_t Brn_AddEntryToMPUConfig(uint64_t base, uint64_t size, uint32_t attribute);
uint32_t Brn_RemoveEntryFromMPUConfig(uint64_t base, uint64_t size);
/* Each turns enabled caches off around the change and back on afterwards. */
void Brn_EnableMPU(void);
void Brn_DisableMPU(void);
void Brn_DisableMPURegionByRegNum(uint32_t region);

#ifdef __cplusplus
}
#endif

#endif

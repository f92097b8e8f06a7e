/*
 * Holds this core's pointers and lock addresses for the shared area, null or zero until
 * amp_core_data_init sets them to the fixed start address plus an offset. That function only
 * computes addresses and does not touch the area's contents. clear_shared_mem uses the results to
 * bind the three lock records, so it has to run afterwards.
 */
#include "amp_core_data.h"

#include "amp_private.h"
#include "fw_addr.h"

CREATE_TRACER(AMP_ERROR, "AMP_ERROR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(AMP_INFO, "AMP_INFO: ", TRACE_LEVEL_INFO, 1);

extern "C" {
volatile uint32_t *SHARED_MEM_CLEAR_STATUS = nullptr;
volatile uint32_t *I2C_INIT_STATUS_REG = nullptr;
volatile uint32_t *FMC_INIT_STATUS_REG = nullptr;
volatile uint32_t *DES_REMAPPED_STATUS_REG = nullptr;
void *SHARED_DES_ARRAY_SRUCT = nullptr;
uint32_t I2C0_ACCESS_lOCK_BASE_ADDR = 0;
uint32_t FMCINIT_ACCESS_lOCK_BASE_ADDR = 0;
uint32_t CLEARMEM_ACCESS_lOCK_BASE_ADDR = 0;
uint32_t MULTICORE_SHARED_MEMORY_END = 0;

// Empty records count as unbound, and the wrappers in amp_locks.cpp point at these very objects.
osSpinLock clearmem_access_lock = {};
osSpinLock I2c0_access_lock = {};
osSpinLock fmcinit_access_lock = {};
}

namespace {
volatile uint32_t *word_at(uint32_t offset) {
  return static_cast<volatile uint32_t *>(fw_ptr_from_addr(AMP_SHM_START_ADDR + offset));
}
}  // namespace

extern "C" void amp_core_data_init(void) {
  SHARED_MEM_CLEAR_STATUS = word_at(AMP_SHM_CLEAR_STATUS_OFFSET);
  I2C_INIT_STATUS_REG = word_at(AMP_SHM_I2C_INIT_OFFSET);
  FMC_INIT_STATUS_REG = word_at(AMP_SHM_FMC_INIT_OFFSET);
  DES_REMAPPED_STATUS_REG = word_at(AMP_SHM_DES_REMAPPED_OFFSET);
  SHARED_DES_ARRAY_SRUCT = fw_ptr_from_addr(AMP_SHM_START_ADDR + AMP_SHM_DES_ARRAY_OFFSET);
  // Kept as a number for the record's base field: 0x1E4A8000 + 0x0840 = 0x1E4A8840.
  I2C0_ACCESS_lOCK_BASE_ADDR = AMP_SHM_START_ADDR + AMP_SHM_I2C0_LOCK_OFFSET;
  FMCINIT_ACCESS_lOCK_BASE_ADDR = AMP_SHM_START_ADDR + AMP_SHM_FMCINIT_LOCK_OFFSET;
  CLEARMEM_ACCESS_lOCK_BASE_ADDR = AMP_SHM_START_ADDR + AMP_SHM_CLEARMEM_LOCK_OFFSET;
  MULTICORE_SHARED_MEMORY_END = AMP_SHM_START_ADDR + AMP_SHM_END_OFFSET;
}

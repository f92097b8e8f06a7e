/* The area shared by the four firmware cores: one-time set-up status words, a copy of the
 * deserialiser table and the inter-core lock pairs. Uncached on every core; the status
 * words are read and written under the FMC-init or I2C0 lock (the PS I2C driver reads the
 * I2C status without one). */
#ifndef AMP_CORE_DATA_H
#define AMP_CORE_DATA_H

#include <stdint.h>

#include "oslayer.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Layout: offsets from the start of the area (RPU_SHM_START_ADDR of every build). */
#define AMP_SHM_START_ADDR 0x1E4A8000u
#define AMP_SHM_CLEAR_STATUS_OFFSET 0x0000u  /* 0xDEADBEAF once a core has cleared the area */
#define AMP_SHM_I2C_INIT_OFFSET 0x0004u      /* 1 once the PS I2C controller is set up */
#define AMP_SHM_FMC_INIT_OFFSET 0x0008u      /* 1 once the FMC board is set up */
#define AMP_SHM_DES_REMAPPED_OFFSET 0x0034u  /* deserialisers whose addresses were remapped */
#define AMP_SHM_DES_ARRAY_OFFSET 0x0040u     /* copy of the deserialiser table */
#define AMP_SHM_DES_ARRAY_SIZE 140u
#define AMP_SHM_I2C0_LOCK_OFFSET 0x0840u     /* lock word, marker at + 4 */
#define AMP_SHM_FMCINIT_LOCK_OFFSET 0x1040u
#define AMP_SHM_CLEARMEM_LOCK_OFFSET 0x3FE00u
#define AMP_SHM_END_OFFSET 0x40000u
/* The clearing covers the first 4096 words (the I2C0 and FMC-init pairs too), never the
 * clear-memory pair. */
#define AMP_SHM_CLEARED_WORDS 4096u
#define AMP_SHM_CLEARED_MARK 0xDEADBEAFu

/* This core's pointers into the area; null until amp_core_data_init. */
extern volatile uint32_t *SHARED_MEM_CLEAR_STATUS;
extern volatile uint32_t *I2C_INIT_STATUS_REG;
extern volatile uint32_t *FMC_INIT_STATUS_REG;
extern volatile uint32_t *DES_REMAPPED_STATUS_REG;
extern void *SHARED_DES_ARRAY_SRUCT;
extern uint32_t I2C0_ACCESS_lOCK_BASE_ADDR;
extern uint32_t FMCINIT_ACCESS_lOCK_BASE_ADDR;
extern uint32_t CLEARMEM_ACCESS_lOCK_BASE_ADDR;
extern uint32_t MULTICORE_SHARED_MEMORY_END;

/* This core's lock records, bound by clear_shared_mem. */
extern osSpinLock clearmem_access_lock;
extern osSpinLock I2c0_access_lock;
extern osSpinLock fmcinit_access_lock;

/* Sets this core's pointers into the shared area; called once by start-up before any
 * thread runs. */
void amp_core_data_init(void);

/* Under the clear-memory lock: the first core ever clears the area and marks it, and every
 * core binds its I2C0 and FMC-init records. Called by the PS I2C initialisation; a second
 * call on the same core finds its records bound and does nothing. A lock that cannot be
 * bound leaves the core tracing its stuck line once a second for good. */
void clear_shared_mem(void);

/* 1 when the PS I2C controller status word holds exactly 1, else 0. */
uint32_t i2c_controllerinit_status(void);

/* Take and release the FMC-init lock; 0. A failure leaves the core stuck for good. */
uint32_t get_fmcinit_lock(void);
uint32_t release_fmcinit_lock(void);
/* The same for the I2C0 lock, which every transfer on PS I2C controller 0 holds. */
uint32_t get_i2c_lock(void);
uint32_t release_i2c_lock(void);

#ifdef __cplusplus
}
#endif

#endif

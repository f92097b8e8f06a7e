// The one-time clearing of the shared area and the binding of this core's lock records.
#include "amp_core_data.h"
#include "brn_spinlock.h"
#include "amp_private.h"

namespace {

// Binds a record to its lock pair, or leaves the core stuck with the given line.
void bind(osSpinLock *lock, uint32_t base, const char *stuckLine, int line) {
  lock->base = base;
  lock->initialised = 0;
  if (osSpinLockInit(lock) == OSLAYER_OK) return;
  trace(0, AMP_ERROR, "Spinlock creation failed %s %d\n\r", "clear_shared_mem", line);
  amp::stuck(stuckLine, __FILE__, line);
}

bool bound(const osSpinLock &lock) { return lock.initialised && lock.lockWord != nullptr; }

// A lock this core's earlier run was killed holding: free again (the run that holds it is
// gone).
void reclaim(osSpinLock &lock, const char *name) {
  if (*amp::holder(lock) != amp::holder_mark() || *lock.lockWord != BRN_SPINLOCK_TAKEN) return;
  trace(0, AMP_INFO, "%s left taken by this core's earlier run: freed\n\r", name);
  *amp::holder(lock) = 0;
  osSpinLockRelease(&lock);
}

}  // namespace

extern "C" void clear_shared_mem(void) {
  // The records bind once per core; a repeated call has nothing left to do.
  if (bound(clearmem_access_lock) && bound(I2c0_access_lock) && bound(fmcinit_access_lock)) return;

  bind(&clearmem_access_lock, CLEARMEM_ACCESS_lOCK_BASE_ADDR,
       "ERROR: Stuck in infinite loop - clearmem_access_lock init failed at %s:%d\r\n", __LINE__);
  reclaim(clearmem_access_lock, "clearmem_access_lock");
  get_clearmem_lock();
  if (*SHARED_MEM_CLEAR_STATUS == AMP_SHM_CLEARED_MARK) {
    trace(0, AMP_INFO, "Shared Memory was already cleared once by some core\n\r");
    // The pairs carry their markers: the records only bind, whatever state the locks are in.
    bind(&I2c0_access_lock, I2C0_ACCESS_lOCK_BASE_ADDR,
         "ERROR: Stuck in infinite loop - I2C0_access_lock init failed at %s:%d\r\n", __LINE__);
    bind(&fmcinit_access_lock, FMCINIT_ACCESS_lOCK_BASE_ADDR,
         "ERROR: Stuck in infinite loop - fmcinit_access_lock init failed at %s:%d\r\n", __LINE__);
    reclaim(I2c0_access_lock, "I2c0_access_lock");
    reclaim(fmcinit_access_lock, "fmcinit_access_lock");
  } else {
    for (uint32_t i = 0; i < AMP_SHM_CLEARED_WORDS; i++) SHARED_MEM_CLEAR_STATUS[i] = 0;
    *SHARED_MEM_CLEAR_STATUS = AMP_SHM_CLEARED_MARK;
    bind(&I2c0_access_lock, I2C0_ACCESS_lOCK_BASE_ADDR,
         "ERROR: Stuck in infinite loop - I2C0_access_lock init failed (after mem clear) at %s:%d\r\n", __LINE__);
    bind(&fmcinit_access_lock, FMCINIT_ACCESS_lOCK_BASE_ADDR,
         "ERROR: Stuck in infinite loop - fmcinit_access_lock init failed (after mem clear) at %s:%d\r\n",
         __LINE__);
  }
  release_clearmem_lock();
}

extern "C" uint32_t i2c_controllerinit_status(void) {
  return I2C_INIT_STATUS_REG != nullptr && *I2C_INIT_STATUS_REG == 1 ? 1 : 0;
}

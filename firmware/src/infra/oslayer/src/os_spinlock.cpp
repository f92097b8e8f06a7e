// Inter-core locks over the board support's spinlock primitives.
#include "brn_spinlock.h"
#include "fw_addr.h"
#include "os_private.h"

namespace {
// Binds a record to its lock word and the marker after it, then spins on or frees that word. The
// base is set first, then init; acquire and release refuse a record until init has succeeded.
bool usable(const osSpinLock *lock) { return lock != nullptr && lock->lockWord != nullptr && lock->initialised; }
}  // namespace

extern "C" {

OSLAYER_STATUS osSpinLockInit(osSpinLock *lock) {
  FW_ASSERT(lock != nullptr);
  // With base 0x1000 the marker, word + 1, is at 0x1004.
  auto *word = static_cast<volatile uint32_t *>(fw_ptr_from_addr(lock->base));
  if (Brn_InitializeSpinLock_cv_multi(word, word + 1, BRN_SPINLOCK_MARKER, &lock->lockWord, &lock->markerWord) != 0)
    return OSLAYER_ERROR;
  lock->initialised = 1;
  return OSLAYER_OK;
}

OSLAYER_STATUS osSpinLockAcquire(osSpinLock *lock) {
  if (!usable(lock)) return OSLAYER_ERROR;
  Brn_SpinLock_cv_multi(lock->lockWord);
  return OSLAYER_OK;
}

OSLAYER_STATUS osSpinLockRelease(osSpinLock *lock) {
  if (!usable(lock)) return OSLAYER_ERROR;
  Brn_SpinUnlock_cv_multi(lock->lockWord);
  return OSLAYER_OK;
}

}  // extern "C"

#include "brn_spinlock.h"

#include "brn_platform.h"
#include "brn_sysreg.h"
#include "trace.h"

CREATE_TRACER(SPINLOCK_ERROR, "SPINLOCK_ERROR: ", TRACE_LEVEL_ERROR, 1);

extern "C" {
volatile uint32_t *Brn_Spinlock_Addr = nullptr;
volatile uint32_t *Brn_Spinlock_Flag_Addr = nullptr;
}

namespace {

// Replaces expected by desired in one exclusive access; false when the word held another
// value. The core retries the exclusive store until it goes through undisturbed.
bool compare_and_swap(volatile uint32_t *word, uint32_t expected, uint32_t desired) {
#if BRN_TARGET
  uint32_t seen, failed;
  do {
    __asm__ volatile("ldrex %0, [%1]" : "=&r"(seen) : "r"(word) : "memory");
    if (seen != expected) {
      __asm__ volatile("clrex" ::: "memory");
      return false;
    }
    __asm__ volatile("strex %0, %2, [%1]" : "=&r"(failed) : "r"(word), "r"(desired) : "memory");
  } while (failed != 0);
  return true;
#else
  return __atomic_compare_exchange_n(word, &expected, desired, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
#endif
}

uint32_t load(volatile uint32_t *word) {
#if BRN_TARGET
  return *word;
#else
  return __atomic_load_n(word, __ATOMIC_SEQ_CST);
#endif
}

void store(volatile uint32_t *word, uint32_t value) {
#if BRN_TARGET
  *word = value;
#else
  __atomic_store_n(word, value, __ATOMIC_SEQ_CST);
#endif
}

void take(volatile uint32_t *lock) {
  while (!compare_and_swap(lock, BRN_SPINLOCK_FREE, BRN_SPINLOCK_TAKEN)) brn::cpu_relax();
  brn::dmb();
}

void give(volatile uint32_t *lock) {
  brn::dmb();
  store(lock, BRN_SPINLOCK_FREE);
}

}  // namespace

extern "C" uint32_t Brn_SpinLock_cv_multi(volatile uint32_t *lock) {
  take(lock);
  return 0;
}

extern "C" uint32_t Brn_SpinUnlock_cv_multi(volatile uint32_t *lock) {
  give(lock);
  return 0;
}

extern "C" uint32_t Brn_InitializeSpinLock_cv_multi(volatile uint32_t *lock, volatile uint32_t *marker,
                                                    uint32_t markerValue, volatile uint32_t **recordLock,
                                                    volatile uint32_t **recordMarker) {
  if (*recordMarker != nullptr) return 1;  // a record is bound once
  *recordMarker = marker;
  if (load(marker) == BRN_SPINLOCK_MARKER) {  // another core initialised the pair
    if (*recordLock != nullptr) {
      trace(0, SPINLOCK_ERROR, "[%s] [%d] spinlock init failure  \n\r", __func__, __LINE__);
      return 1;
    }
    *recordLock = lock;
    return 0;
  }
  *recordLock = lock;
  // Only a word in neither state becomes free: a core that initialised the pair a moment
  // ago may hold it already.
  for (uint32_t seen = load(lock); seen != BRN_SPINLOCK_FREE && seen != BRN_SPINLOCK_TAKEN; seen = load(lock))
    if (compare_and_swap(lock, seen, BRN_SPINLOCK_FREE)) break;
  brn::dmb();
  store(marker, markerValue);
  return 0;
}

extern "C" uint32_t Brn_SpinLock(void) {
  if (Brn_Spinlock_Addr == nullptr) return 1;
  take(Brn_Spinlock_Addr);
  return 0;
}

extern "C" uint32_t Brn_SpinUnlock(void) {
  if (Brn_Spinlock_Addr == nullptr) return 1;
  give(Brn_Spinlock_Addr);
  return 0;
}

extern "C" uint32_t Brn_IsSpinLockEnabled(void) {
  return Brn_Spinlock_Flag_Addr != nullptr && load(Brn_Spinlock_Flag_Addr) == BRN_SPINLOCK_MARKER ? 1 : 0;
}

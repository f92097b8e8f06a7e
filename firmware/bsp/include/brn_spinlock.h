/* Spinlocks between the cores on words of the memory they share, taken with the processor's
 * exclusive load and store (the host's atomic instructions on the host), and the
 * board-support lock of the interrupt-controller driver. */
#ifndef BRN_SPINLOCK_H
#define BRN_SPINLOCK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* States of a lock word, and the marker that says a lock word has been initialised. These
 * are shared by all cores. */
#define BRN_SPINLOCK_FREE 0x40302010u
#define BRN_SPINLOCK_TAKEN 0x10203040u
#define BRN_SPINLOCK_MARKER 0x17273747u

/* Spins until the lock word goes from free to taken, then a full barrier; 0. A word in any
 * other state (taken, never initialised) keeps the caller spinning. */
uint32_t Brn_SpinLock_cv_multi(volatile uint32_t *lock);
/* Full barrier, then the word becomes free, whoever holds it; 0. */
uint32_t Brn_SpinUnlock_cv_multi(volatile uint32_t *lock);
/* Binds a lock record (its lock-word and marker-word pointers) to a lock pair and makes the
 * pair usable. 1 when the record is already bound (its marker pointer is set) or, with the
 * marker already present, its lock pointer is; else 0. The first core to initialise a pair
 * makes a lock word that is neither free nor taken free, then writes the marker; a word
 * that is free or taken is left as it is, so cores initialising at once never free a lock
 * that one of them holds. */
uint32_t Brn_InitializeSpinLock_cv_multi(volatile uint32_t *lock, volatile uint32_t *marker, uint32_t markerValue,
                                         volatile uint32_t **recordLock, volatile uint32_t **recordMarker);

/* The board-support lock: its lock word and flag word are never configured in this system,
 * so it is disabled. */
extern volatile uint32_t *Brn_Spinlock_Addr;
extern volatile uint32_t *Brn_Spinlock_Flag_Addr;
/* 0 after taking, 1 when no lock word is configured. */
uint32_t Brn_SpinLock(void);
/* 0 after releasing, 1 when no lock word is configured. */
uint32_t Brn_SpinUnlock(void);
/* 1 when a flag word is configured and holds the marker, else 0. */
uint32_t Brn_IsSpinLockEnabled(void);

#ifdef __cplusplus
}
#endif

#endif

/* The firmware's usleep: a busy wait on the processor's generic count. On the host the
 * firmware's calls go to Brn_usleep, so that the host's own usleep stays the C library's. */
#ifndef BRN_SLEEP_H
#define BRN_SLEEP_H

#include <stdint.h>

#include "brn_platform.h"

#if !BRN_TARGET
#define usleep Brn_usleep
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Waits `us` microseconds: us * 99 counts of the 99,999,001 Hz counter (1 % short); 0. */
int usleep(uint32_t us); /* the C library's microseconds type on either machine */

#ifdef __cplusplus
}
#endif

#endif

// Waits on a word that several processes share: a futex where the mapping allows one. The
// guest's memory device (/dev/mem) refuses futexes on its mappings: there the guest kernel's
// wait device (soc/wait_dev.h) serves the words of the device state, woken at once and at most
// a millisecond at a time, and any other word, or one waited on before that device is there,
// is looked at again after a millisecond's sleep.
#pragma once

#include <stdint.h>
#include <time.h>

namespace soc_wait {

// Sleeps while *word still reads seen, for at most timeout (null: no limit); may return
// early, so callers loop on their condition.
void sleep_while(uint32_t *word, uint32_t seen, const timespec *timeout);
// Whether a futex works on the word's memory (a sleeper on it is woken, not polling).
bool sleeps_on(uint32_t *word);
// Wakes up to count sleepers of the word (the wait device wakes them all; pollers need no
// wake-up). The caller has changed the word.
void wake(uint32_t *word, int count);

}  // namespace soc_wait

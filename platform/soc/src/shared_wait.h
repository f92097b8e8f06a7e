// Waits on a word that several processes share: a futex where the mapping allows one. The
// guest's memory device (/dev/mem) refuses futexes on its mappings, so there the wait is a
// short sleep and the caller looks at the word again.
#pragma once

#include <stdint.h>
#include <time.h>

namespace soc_wait {

// Sleeps while *word still reads seen, for at most timeout (null: no limit); may return
// early, so callers loop on their condition.
void sleep_while(uint32_t *word, uint32_t seen, const timespec *timeout);
// Whether a futex works on the word's memory (a sleeper on it is woken, not polling).
bool sleeps_on(uint32_t *word);
// Wakes up to count sleepers of the word (pollers need no wake-up).
void wake(uint32_t *word, int count);

}  // namespace soc_wait

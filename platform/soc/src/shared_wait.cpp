#include "shared_wait.h"

#include <errno.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace soc_wait {

namespace {

// How long a poller sleeps before it looks again.
constexpr long kPollNs = 1000000;

}  // namespace

void sleep_while(uint32_t *word, uint32_t seen, const timespec *timeout) {
  if (syscall(SYS_futex, word, FUTEX_WAIT, seen, timeout, nullptr, 0) == 0) return;
  if (errno == EAGAIN || errno == EINTR || errno == ETIMEDOUT) return;
  timespec step = {0, kPollNs};
  if (timeout && (timeout->tv_sec == 0 && timeout->tv_nsec < kPollNs)) step = *timeout;
  nanosleep(&step, nullptr);
}

bool sleeps_on(uint32_t *word) {
  const timespec none = {0, 0};
  const uint32_t other = __atomic_load_n(word, __ATOMIC_SEQ_CST) ^ 1u;
  if (syscall(SYS_futex, word, FUTEX_WAIT, other, &none, nullptr, 0) == 0) return true;
  return errno == EAGAIN || errno == ETIMEDOUT || errno == EINTR;
}

void wake(uint32_t *word, int count) { syscall(SYS_futex, word, FUTEX_WAKE, count, nullptr, nullptr, 0); }

}  // namespace soc_wait

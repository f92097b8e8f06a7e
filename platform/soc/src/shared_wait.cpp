#include "shared_wait.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "soc/wait_dev.h"
#include "soc_memory.h"

namespace soc_wait {

namespace {

// How long a poller sleeps before it looks again.
constexpr long kPollNs = 1000000;

// Set once a futex on this process's shared memory has been refused: the memory is a device.
std::atomic<bool> futex_refused{false};

bool refused(long rc) {
  if (rc >= 0 || errno == EAGAIN || errno == EINTR || errno == ETIMEDOUT) return false;
  futex_refused.store(true, std::memory_order_relaxed);
  return true;
}

// The guest kernel's wait device, opened once it is there: it may come after this process.
int wait_device() {
  static std::atomic<int> fd{-1};
  int f = fd.load(std::memory_order_acquire);
  if (f >= 0) return f;
  f = open(SOC_WAIT_DEVICE, O_RDWR | O_CLOEXEC);
  if (f < 0) return -1;
  int none = -1;
  if (!fd.compare_exchange_strong(none, f, std::memory_order_acq_rel)) {
    close(f);
    return none;
  }
  return f;
}

// The word's physical address on the memory device: the device state lies at its own
// address there. 0 for a word outside it.
uint64_t device_word(const uint32_t *word) {
  const auto *base = static_cast<const uint8_t *>(soc_memory_device_state(0, SOC_DEVICE_STATE_SIZE));
  const auto *at = reinterpret_cast<const uint8_t *>(word);
  if (!base || at < base || at + sizeof *word > base + SOC_DEVICE_STATE_SIZE) return 0;
  return SOC_DEVICE_STATE_PA + static_cast<uint64_t>(at - base);
}

// False when the wait device cannot serve the word.
bool device_sleep(uint32_t *word, uint32_t seen, const timespec *timeout) {
  const int fd = wait_device();
  const uint64_t phys = fd >= 0 ? device_word(word) : 0;
  if (!phys) return false;
  soc_wait_sleep arg = {};
  arg.phys = phys;
  arg.seen = seen;
  // Never longer than the poller's look: a wake lost on the way costs no more than before.
  arg.timeout_ns = kPollNs;
  if (timeout) arg.timeout_ns = std::min<int64_t>(arg.timeout_ns, int64_t{timeout->tv_sec} * 1000000000LL + timeout->tv_nsec);
  return ioctl(fd, SOC_WAIT_IOC_SLEEP, &arg) == 0 || errno == ETIMEDOUT || errno == EINTR;
}

void device_wake(uint32_t *word) {
  const int fd = wait_device();
  uint64_t phys = fd >= 0 ? device_word(word) : 0;
  if (phys) ioctl(fd, SOC_WAIT_IOC_WAKE, &phys);
}

}  // namespace

void sleep_while(uint32_t *word, uint32_t seen, const timespec *timeout) {
  if (!futex_refused.load(std::memory_order_relaxed) &&
      !refused(syscall(SYS_futex, word, FUTEX_WAIT, seen, timeout, nullptr, 0)))
    return;
  if (device_sleep(word, seen, timeout)) return;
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

void wake(uint32_t *word, int count) {
  if (!futex_refused.load(std::memory_order_relaxed) &&
      !refused(syscall(SYS_futex, word, FUTEX_WAKE, count, nullptr, nullptr, 0)))
    return;
  device_wake(word);
}

}  // namespace soc_wait

// Inter-processor interrupt block: register state in the SoC memory file, two doorbells
// per channel (one for its line, one for the acknowledgements of its rings), and a thread that
// keeps the served channel's interrupt line up to date.
#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <limits.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "soc/ipi.h"
#include "soc/ipi_state.h"
#include "soc/irq.h"
#include "soc_cpu.h"
#include "soc_bus.h"
#include "shared_wait.h"
#include "soc_memory.h"

namespace {

constexpr uint32_t kAllSources = 0xFFFF;
constexpr uint32_t kWindow = 0x1000;
constexpr unsigned kFirstCore = 6, kCores = 4;

constexpr uint32_t kTrigger = 0x00, kObservation = 0x04, kStatus = 0x10, kMask = 0x14, kEnable = 0x18,
                   kDisable = 0x1C;

// The block's state as every process sees it (and the guest's mailbox module). All words are
// accessed atomically.
using SharedState = soc_ipi_state;
static_assert(SOC_IPI_STATE_CHANNELS == SOC_IPI_CHANNELS, "one channel count");
static_assert(sizeof(SharedState) <= 0x1000, "the IPI slice of the device state");

SharedState *shared() {
  return static_cast<SharedState *>(soc_memory_device_state(SOC_DEVICE_STATE_IPI, sizeof(SharedState)));
}

// Every process maps the same words: host atomics on each of them.
uint32_t load(const uint32_t &w) { return __atomic_load_n(&w, __ATOMIC_SEQ_CST); }
void store(uint32_t &w, uint32_t v) { __atomic_store_n(&w, v, __ATOMIC_SEQ_CST); }
uint32_t fetch_or(uint32_t &w, uint32_t v) { return __atomic_fetch_or(&w, v, __ATOMIC_SEQ_CST); }
uint32_t fetch_and(uint32_t &w, uint32_t v) { return __atomic_fetch_and(&w, v, __ATOMIC_SEQ_CST); }

// Channel index of a channel bit, or -1 unless exactly one of the sixteen bits is set.
int channel_index(uint32_t bit) {
  if (bit == 0 || (bit & ~kAllSources) || (bit & (bit - 1))) return -1;
  return __builtin_ctz(bit);
}

void ring(uint32_t &bell) {
  __atomic_fetch_add(&bell, 1, __ATOMIC_SEQ_CST);
  soc_wait::wake(&bell, INT_MAX);
}

void ring(SharedState *s, unsigned channel) { ring(s->doorbell[channel]); }

// Most acknowledgements are of rings nobody waits for (the core's own of Linux's): the wake is
// left out when nobody sleeps on the bell. A sleeper counts itself before it looks at the bell
// and the ringer after bumping it, so one of them sees the other.
void ring_ack(SharedState *s, unsigned channel) {
  __atomic_fetch_add(&s->ackbell[channel], 1, __ATOMIC_SEQ_CST);
  if (load(s->ackwaiters[channel]) != 0) soc_wait::wake(&s->ackbell[channel], INT_MAX);
}

struct AckWaiter {
  AckWaiter(SharedState *s, unsigned channel) : count(s->ackwaiters[channel]) {
    __atomic_fetch_add(&count, 1, __ATOMIC_SEQ_CST);
  }
  ~AckWaiter() { __atomic_fetch_sub(&count, 1, __ATOMIC_SEQ_CST); }
  AckWaiter(const AckWaiter &) = delete;
  AckWaiter &operator=(const AckWaiter &) = delete;
  uint32_t &count;
};

// Sleeps while the bell still reads seq, at most until the deadline (null: no limit).
void sleep_on(uint32_t &bell, uint32_t seq, const timespec *deadline) {
  timespec left;
  const timespec *wait = nullptr;
  if (deadline) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long ns = (deadline->tv_sec - now.tv_sec) * 1000000000LL + (deadline->tv_nsec - now.tv_nsec);
    if (ns <= 0) return;
    left = {static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
    wait = &left;
  }
  soc_wait::sleep_while(&bell, seq, wait);
}

timespec deadline_in(long long ns) {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  ns += t.tv_nsec;
  t.tv_sec += static_cast<time_t>(ns / 1000000000LL);
  t.tv_nsec = static_cast<long>(ns % 1000000000LL);
  return t;
}

uint32_t observation(SharedState *s, unsigned channel) {
  uint32_t obs = 0;
  for (unsigned t = 0; t < SOC_IPI_CHANNELS; t++)
    if (load(s->status[t]) & (1u << channel)) obs |= 1u << t;
  return obs;
}

// The observation register as a polling reader sees it. A thread that reads it again while a
// ring it observes is still unacknowledged and no acknowledgement came since its last read is
// polling: it looks at the acknowledgement bell for a moment, then sleeps until the next
// acknowledgement (at most a millisecond at a time) instead of spinning while the target's
// process wakes up. A first read after the thread's trigger, or one after a change, answers at
// once.
thread_local uint32_t last_seq[SOC_IPI_CHANNELS] = {};
thread_local bool seen[SOC_IPI_CHANNELS] = {};

// A peer that is awake acknowledges within microseconds: the poller looks at the bell for this
// long before it sleeps, and uncounted, so that such an acknowledgement wakes nobody (a wake-up
// costs the acknowledging side a system call and the poller's CPU a switch). It yields between
// looks: the acknowledging thread may be waiting for this very CPU.
constexpr long long kAckSpinNs = 20000;

bool bell_moves(const uint32_t &bell, uint32_t seq, long long ns) {
  const timespec until = deadline_in(ns);
  for (;;) {
    if (load(bell) != seq) return true;
    sched_yield();
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (now.tv_sec > until.tv_sec || (now.tv_sec == until.tv_sec && now.tv_nsec >= until.tv_nsec)) return false;
  }
}

uint32_t observed(SharedState *s, unsigned channel) {
  uint32_t seq = load(s->ackbell[channel]);
  uint32_t obs = observation(s, channel);
  if (obs != 0 && seen[channel] && seq == last_seq[channel]) {
    if (!bell_moves(s->ackbell[channel], seq, kAckSpinNs)) {
      // Counted from here on: a later acknowledgement wakes the sleep, an earlier one has
      // moved the bell and the sleep returns at once.
      const AckWaiter waiting(s, channel);
      const timespec deadline = deadline_in(1000000);
      sleep_on(s->ackbell[channel], seq, &deadline);
    }
    seq = load(s->ackbell[channel]);
    obs = observation(s, channel);
  }
  last_seq[channel] = seq;
  seen[channel] = true;
  return obs;
}

// The channel this process serves, if any.
struct Served {
  std::mutex lock;  // orders the line changes
  std::atomic<int> channel{-1};
  std::atomic<unsigned> irq{0};
  std::atomic<bool> stop{false};
  std::thread watcher;     // where the kernel's interrupt thread cannot watch the doorbell
  uint32_t *watched = nullptr;  // the doorbell the interrupt thread watches
  bool windows = false;
};

Served &served() {
  static Served *s = new Served;
  return *s;
}

void drive_line(SharedState *s) {
  Served &me = served();
  std::lock_guard guard(me.lock);
  const int c = me.channel;
  if (c < 0) return;
  if (load(s->status[c]) & load(s->enabled[c]) & kAllSources) soc_irq_raise(me.irq);
  else soc_irq_lower(me.irq);
}

// This process's identifier, kept across calls (a forked child learns its own).
uint32_t own_pid() {
  static uint32_t pid = [] {
    pthread_atfork(nullptr, nullptr, [] { pid = static_cast<uint32_t>(getpid()); });
    return static_cast<uint32_t>(getpid());
  }();
  return pid;
}

// A change to channel's state: its own process's line follows at once, others on the doorbell.
// A ring (a status bit set) wakes whoever waits for the channel; a cleared bit or a mask change
// matters only to the line of the process serving the channel, so it wakes nobody else.
void changed(SharedState *s, unsigned channel, bool raised) {
  const uint32_t server = load(s->server[channel]);
  const bool mine = served().channel == static_cast<int>(channel) && server == own_pid();
  if (mine) drive_line(s);
  if (raised || (!mine && server != 0)) ring(s, channel);
}

void trigger(SharedState *s, unsigned channel, uint32_t targets) {
  for (unsigned t = 0; t < SOC_IPI_CHANNELS; t++) {
    if (!(targets & (1u << t))) continue;
    fetch_or(s->status[t], 1u << channel);
    changed(s, t, true);
  }
}

void acknowledge(SharedState *s, unsigned channel, uint32_t sources) {
  const uint32_t cleared = fetch_and(s->status[channel], ~sources) & sources;
  changed(s, channel, false);
  // The sources' observation registers lose this channel's bit: wake whoever waits for that,
  // and nobody else of theirs (their lines have not changed).
  for (unsigned src = 0; src < SOC_IPI_CHANNELS; src++)
    if (cleared & (1u << src)) ring_ack(s, src);
}

void set_enabled(SharedState *s, unsigned channel, uint32_t sources, bool on) {
  if (on) fetch_or(s->enabled[channel], sources & kAllSources);
  else fetch_and(s->enabled[channel], ~sources);
  changed(s, channel, false);
}

bool reg_read(void *ctx, uint32_t offset, unsigned width, uint32_t *value) {
  const unsigned c = static_cast<unsigned>(reinterpret_cast<uintptr_t>(ctx));
  SharedState *s = shared();
  if (width != 4 || !s) return false;
  switch (offset) {
    case kTrigger:
    case kEnable:
    case kDisable: *value = 0; return true;  // write-only
    case kObservation: *value = observed(s, c); return true;
    case kStatus: *value = load(s->status[c]); return true;
    case kMask: *value = ~load(s->enabled[c]) & kAllSources; return true;
    default: return false;
  }
}

bool reg_write(void *ctx, uint32_t offset, unsigned width, uint32_t value) {
  const unsigned c = static_cast<unsigned>(reinterpret_cast<uintptr_t>(ctx));
  SharedState *s = shared();
  if (width != 4 || !s) return false;
  switch (offset) {
    case kTrigger:
      seen[c] = false;
      trigger(s, c, value & kAllSources);
      return true;
    case kStatus: acknowledge(s, c, value & kAllSources); return true;
    case kEnable: set_enabled(s, c, value, true); return true;
    case kDisable: set_enabled(s, c, value, false); return true;
    default: return false;  // observation and mask are read-only
  }
}

const SocDeviceOps kOps = {reg_read, reg_write};

// The interrupt thread's reaction to the doorbell, in interrupt context.
void doorbell_moved(void *shared_state) { drive_line(static_cast<SharedState *>(shared_state)); }

void watch(SharedState *s, unsigned channel) {
  Served &me = served();
  while (!me.stop.load()) {
    const uint32_t seq = load(s->doorbell[channel]);
    drive_line(s);
    sleep_on(s->doorbell[channel], seq, nullptr);
  }
}

int host_call(uint32_t channel, SharedState **s, unsigned *index) {
  const int c = channel_index(channel);
  if (c < 0) return -EINVAL;
  if (!(*s = shared())) return -ENODEV;
  *index = static_cast<unsigned>(c);
  return 0;
}

// A register write on behalf of a process without register access.
int host_write(uint32_t channel, uint32_t mask, void (*write)(SharedState *, unsigned, uint32_t)) {
  SharedState *s;
  unsigned c;
  if (int rc = host_call(channel, &s, &c); rc != 0) return rc;
  write(s, c, mask & kAllSources);
  return 0;
}

// Waits until done() holds, woken by the bell.
template <class Done>
int wait_for(uint32_t &bell, int timeout_ms, Done done) {
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += timeout_ms / 1000;
  deadline.tv_nsec += (timeout_ms % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec++;
    deadline.tv_nsec -= 1000000000L;
  }
  for (;;) {
    const uint32_t seq = load(bell);
    if (done()) return 0;
    if (timeout_ms >= 0) {
      timespec now;
      clock_gettime(CLOCK_MONOTONIC, &now);
      if (now.tv_sec > deadline.tv_sec || (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec))
        return -ETIMEDOUT;
    }
    sleep_on(bell, seq, timeout_ms >= 0 ? &deadline : nullptr);
  }
}

}  // namespace

extern "C" int soc_ipi_attach(unsigned core) {
  if (core != 0 && (core < kFirstCore || core >= kFirstCore + kCores)) return -EINVAL;
  SharedState *s = shared();
  if (!s) return -ENODEV;
  Served &me = served();
  if (!me.windows) {
    for (unsigned n = kFirstCore; n < kFirstCore + kCores; n++) {
      const SocDevice dev = {"ipi", SOC_IPI_CORE_BASE(n), kWindow, &kOps,
                             reinterpret_cast<void *>(uintptr_t{static_cast<unsigned>(channel_index(SOC_IPI_CORE_BIT(n)))})};
      if (int rc = soc_bus_attach(&dev); rc != 0) {
        for (unsigned m = kFirstCore; m < n; m++) soc_bus_detach(SOC_IPI_CORE_BASE(m));
        return rc;
      }
    }
    me.windows = true;
  }
  if (core == 0 || me.channel >= 0) return 0;
  const unsigned channel = static_cast<unsigned>(channel_index(SOC_IPI_CORE_BIT(core)));
  {
    std::lock_guard guard(me.lock);
    me.channel = static_cast<int>(channel);
    me.irq = SOC_IPI_CORE_IRQ(core);
  }
  store(s->server[channel], own_pid());
  // The doorbell goes straight to the thread that takes the interrupt where the port can
  // watch it there; the guest's memory device takes no futex, and a process without the
  // kernel's port has no such thread: there a watcher of our own follows it.
  uint32_t *bell = &s->doorbell[channel];
  if (soc_wait::sleeps_on(bell) && soc_cpu_watch_word(bell, doorbell_moved, s) == 0) {
    me.watched = bell;
    drive_line(s);
    return 0;
  }
  me.stop = false;
  me.watcher = std::thread(watch, s, channel);
  return 0;
}

extern "C" void soc_ipi_detach(void) {
  Served &me = served();
  SharedState *s = shared();
  if (me.watched) {
    soc_cpu_unwatch_word(me.watched);
    me.watched = nullptr;
  }
  if (me.watcher.joinable()) {
    me.stop = true;
    if (s) ring(s, static_cast<unsigned>(me.channel));
    me.watcher.join();
  }
  {
    std::lock_guard guard(me.lock);
    if (me.channel >= 0) {
      soc_irq_lower(me.irq);
      uint32_t mine = own_pid();
      if (s) __atomic_compare_exchange_n(&s->server[me.channel], &mine, 0u, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    }
    me.channel = -1;
  }
  if (me.windows)
    for (unsigned n = kFirstCore; n < kFirstCore + kCores; n++) soc_bus_detach(SOC_IPI_CORE_BASE(n));
  me.windows = false;
}

extern "C" void soc_ipi_reset(void) {
  SharedState *s = shared();
  if (!s) return;
  for (unsigned c = 0; c < SOC_IPI_CHANNELS; c++) {
    store(s->status[c], 0);
    store(s->enabled[c], 0);
    changed(s, c, true);
    ring_ack(s, c);
  }
}

extern "C" int soc_ipi_trigger(uint32_t channel, uint32_t target_mask) {
  return host_write(channel, target_mask, trigger);
}

extern "C" int soc_ipi_ack(uint32_t channel, uint32_t source_mask) {
  return host_write(channel, source_mask, acknowledge);
}

extern "C" uint32_t soc_ipi_status(uint32_t channel) {
  SharedState *s;
  unsigned c;
  return host_call(channel, &s, &c) == 0 ? load(s->status[c]) : 0;
}

extern "C" uint32_t soc_ipi_observation(uint32_t channel) {
  SharedState *s;
  unsigned c;
  return host_call(channel, &s, &c) == 0 ? observation(s, c) : 0;
}

extern "C" uint32_t soc_ipi_server(uint32_t channel) {
  SharedState *s;
  unsigned c;
  return host_call(channel, &s, &c) == 0 ? load(s->server[c]) : 0;
}

extern "C" int soc_ipi_wait_status(uint32_t channel, uint32_t source_mask, int timeout_ms, uint32_t *status) {
  SharedState *s;
  unsigned c;
  if (int rc = host_call(channel, &s, &c); rc != 0) return rc;
  return wait_for(s->doorbell[c], timeout_ms, [&] {
    const uint32_t now = load(s->status[c]);
    if (status) *status = now;
    return (now & source_mask) != 0;
  });
}

extern "C" int soc_ipi_wait_ack(uint32_t channel, uint32_t target_mask, int timeout_ms) {
  SharedState *s;
  unsigned c;
  if (int rc = host_call(channel, &s, &c); rc != 0) return rc;
  const AckWaiter waiting(s, c);
  return wait_for(s->ackbell[c], timeout_ms, [&] { return (observation(s, c) & target_mask) == 0; });
}

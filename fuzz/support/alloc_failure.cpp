/*
 * Replaces the C heap functions for the whole program and passes the calls on to glibc's own
 * allocator. Each allocation first asks fails(), which counts it while armed and picks the one to
 * refuse. Blocks obtained while armed go into a fixed hash table under one mutex, and free takes
 * them out whether armed or not, so a block released after the Failure ends still leaves the
 * count.
 */
#include "alloc_failure.h"

#include <errno.h>
#include <stdint.h>

#include <atomic>
#include <mutex>

extern "C" void *__libc_malloc(size_t size);
extern "C" void *__libc_calloc(size_t count, size_t size);
extern "C" void *__libc_realloc(void *p, size_t size);
extern "C" void __libc_free(void *p);

namespace alloc_failure {
namespace {

std::atomic<bool> armed{false};
std::atomic<long> seen{0};
std::atomic<long> failAt{-1};
std::atomic<bool> wasHit{false};

// Open addressing without the heap: the tracker may not allocate.
constexpr size_t kSlots = size_t{1} << 16;
uintptr_t slots[kSlots];
size_t used = 0;
bool overflowed = false;
std::mutex lock;

// The top 16 bits of the product, so the result is always below kSlots (65536).
size_t home(uintptr_t p) { return (p >> 4) * 0x9E3779B97F4A7C15ull >> 48; }

void track(void *p) {
  if (p == nullptr) return;
  std::lock_guard g(lock);
  // Stopping at half full (32768 blocks) keeps empty slots, which end the probe loops.
  if (used * 2 >= kSlots) {
    overflowed = true;
    return;
  }
  size_t i = home(reinterpret_cast<uintptr_t>(p));
  while (slots[i] != 0) i = (i + 1) % kSlots;
  slots[i] = reinterpret_cast<uintptr_t>(p);
  used++;
}

void untrack(void *p) {
  if (p == nullptr) return;
  std::lock_guard g(lock);
  if (used == 0) return;
  size_t i = home(reinterpret_cast<uintptr_t>(p));
  for (size_t n = 0; n < kSlots && slots[i] != 0; n++, i = (i + 1) % kSlots) {
    if (slots[i] != reinterpret_cast<uintptr_t>(p)) continue;
    // Backward-shift deletion keeps every probe chain whole.
    size_t hole = i;
    for (size_t j = (i + 1) % kSlots; slots[j] != 0; j = (j + 1) % kSlots) {
      const size_t h = home(slots[j]);
      // An entry moves only if its home lies cyclically outside (hole, j]. With hole 5 and j 7,
      // home 5 moves back, while home 6 stays, since a probe from 6 never looks at 5.
      if ((j > hole && (h <= hole || h > j)) || (j < hole && h <= hole && h > j)) {
        slots[hole] = slots[j];
        hole = j;
      }
    }
    slots[hole] = 0;
    used--;
    return;
  }
}

// Whether this allocation is to fail.
bool fails() {
  if (!armed.load(std::memory_order_relaxed)) return false;
  const long n = seen.fetch_add(1);
  if (n != failAt.load()) return false;
  wasHit = true;
  return true;
}

}  // namespace

Failure::Failure(long at) {
  seen = 0;
  wasHit = false;
  failAt = at;
  // Armed last, so counting starts from the reset values.
  armed = true;
}

Failure::~Failure() { armed = false; }

bool Failure::hit() const { return wasHit.load(); }

long Failure::count() const { return seen.load(); }

size_t outstanding() {
  std::lock_guard g(lock);
  return overflowed ? SIZE_MAX : used;
}

void forget() {
  std::lock_guard g(lock);
  for (uintptr_t &s : slots) s = 0;
  used = 0;
  overflowed = false;
}

}  // namespace alloc_failure

using alloc_failure::fails;
using alloc_failure::track;
using alloc_failure::untrack;

extern "C" void *malloc(size_t size) {
  if (fails()) {
    errno = ENOMEM;
    return nullptr;
  }
  void *p = __libc_malloc(size);
  if (alloc_failure::armed) track(p);
  return p;
}

extern "C" void *calloc(size_t count, size_t size) {
  if (fails()) {
    errno = ENOMEM;
    return nullptr;
  }
  void *p = __libc_calloc(count, size);
  if (alloc_failure::armed) track(p);
  return p;
}

extern "C" void *realloc(void *old, size_t size) {
  if (old != nullptr && size == 0) {
    untrack(old);
    __libc_free(old);
    return nullptr;
  }
  // On failure the old block stays valid and tracked, as realloc requires.
  if (fails()) {
    errno = ENOMEM;
    return nullptr;
  }
  void *p = __libc_realloc(old, size);
  if (p != nullptr) {
    untrack(old);
    if (alloc_failure::armed) track(p);
  }
  return p;
}

extern "C" void free(void *p) {
  // Untracked before release, while no other thread can be handed the same address.
  untrack(p);
  __libc_free(p);
}

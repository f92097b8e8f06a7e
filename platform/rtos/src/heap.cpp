// Low memory below 4 GB (the firmware keeps addresses in 32-bit words): the kernel heap of
// configTOTAL_HEAP_SIZE bytes, first fit with coalescing, and the pool of host task stacks.
// The allocator keeps its bookkeeping outside the memory it hands out, so a firmware overrun
// cannot corrupt it and a bad free is caught.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <unordered_map>

#include "kernel.h"
#include "rtos_host.h"

namespace rtos {
namespace {

// Above the SoC regions (0x0C000000 to 0x1E4E8000) and above where the kernel may start the
// program break of a program linked without PIE (up to 1 GB past its end), below the
// sanitizers' shadow memory (0x7fff8000).
constexpr uintptr_t kHeapBase = 0x50000000;
constexpr uintptr_t kStackBase = 0x54000000;
constexpr size_t kStackPoolSize = size_t{1} << 29;
// TALVERN_STACK_POOL_MB shrinks the stack pool (never grows it), so that a tool loaded
// above it fits beside it: valgrind loads at 0x58000000 and needs at most 64.
size_t stackPoolSize() {
  const char *mb = std::getenv("TALVERN_STACK_POOL_MB");
  const unsigned long v = mb ? std::strtoul(mb, nullptr, 10) : 0;
  return v > 0 && (v << 20) < kStackPoolSize ? v << 20 : kStackPoolSize;
}
constexpr size_t kHeapAlign = 16;
constexpr size_t kPage = 4096;

class RangeAllocator {
 public:
  void init(uintptr_t base, size_t size) {
    free_[base] = size;
    freeBytes_ = size;
  }

  void *allocate(size_t n, size_t align) {
    n = (n + align - 1) / align * align;
    std::lock_guard<std::mutex> g(m_);
    for (auto it = free_.begin(); it != free_.end(); ++it) {
      if (it->second < n) continue;
      uintptr_t at = it->first;
      size_t rest = it->second - n;
      free_.erase(it);
      if (rest) free_[at + n] = rest;
      used_[at] = n;
      freeBytes_ -= n;
      return reinterpret_cast<void *>(at);
    }
    return nullptr;
  }

  bool release(void *p) {
    auto at = reinterpret_cast<uintptr_t>(p);
    std::lock_guard<std::mutex> g(m_);
    auto u = used_.find(at);
    if (u == used_.end()) return false;
    size_t n = u->second;
    used_.erase(u);
    freeBytes_ += n;
    auto next = free_.lower_bound(at);
    if (next != free_.end() && next->first == at + n) {
      n += next->second;
      next = free_.erase(next);
    }
    if (next != free_.begin()) {
      auto prev = std::prev(next);
      if (prev->first + prev->second == at) {
        prev->second += n;
        return true;
      }
    }
    free_[at] = n;
    return true;
  }

  size_t freeBytes() {
    std::lock_guard<std::mutex> g(m_);
    return freeBytes_;
  }

 private:
  std::mutex m_;
  std::map<uintptr_t, size_t> free_;
  std::unordered_map<uintptr_t, size_t> used_;
  size_t freeBytes_ = 0;
};

struct LowMemory {
  RangeAllocator heap;
  RangeAllocator stacks;
  std::mutex faultMutex;
  uint32_t failAfter = 0;
  uint32_t failCount = 0;
};

void *mapFixed(uintptr_t at, size_t size) {
  void *p = mmap(reinterpret_cast<void *>(at), size, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
  if (p != reinterpret_cast<void *>(at)) {
    std::fprintf(stderr, "kernel stand-in: cannot map low memory at 0x%lx: %s\n",
                 static_cast<unsigned long>(at), std::strerror(errno));
    std::abort();
  }
  return p;
}

LowMemory &low() {
  static LowMemory *m = [] {
    auto *lm = new LowMemory;
    mapFixed(kHeapBase, configTOTAL_HEAP_SIZE);
    const size_t stacks = stackPoolSize();
    mapFixed(kStackBase, stacks);
    lm->heap.init(kHeapBase, configTOTAL_HEAP_SIZE);
    lm->stacks.init(kStackBase, stacks);
    return lm;
  }();
  return *m;
}

// Fault injection: true when this allocation is to fail.
bool injectedFailure() {
  LowMemory &m = low();
  std::lock_guard<std::mutex> g(m.faultMutex);
  if (m.failCount == 0) return false;
  if (m.failAfter > 0) {
    --m.failAfter;
    return false;
  }
  --m.failCount;
  return true;
}

}  // namespace

// A host stack with a guard page below it, so an overflow faults instead of corrupting.
void *stackAllocate(size_t bytes) {
  void *p = low().stacks.allocate(bytes + kPage, kPage);
  if (!p) return nullptr;
  mprotect(p, kPage, PROT_NONE);
  return static_cast<uint8_t *>(p) + kPage;
}

void stackRelease(void *p, size_t bytes) {
  void *block = static_cast<uint8_t *>(p) - kPage;
  mprotect(block, kPage, PROT_READ | PROT_WRITE);
  madvise(block, bytes + kPage, MADV_DONTNEED);
  low().stacks.release(block);
}

}  // namespace rtos

using namespace rtos;

extern "C" {

void *pvPortMalloc(size_t size) {
  void *p = nullptr;
  if (size != 0 && size <= configTOTAL_HEAP_SIZE && !injectedFailure())
    p = low().heap.allocate(size, kHeapAlign);
  if (!p) vApplicationMallocFailedHook();
  return p;
}

void vPortFree(void *p) {
  if (!p) return;
  configASSERT(low().heap.release(p));
}

size_t xPortGetFreeHeapSize(void) { return low().heap.freeBytes(); }

__attribute__((weak)) void vApplicationMallocFailedHook(void) {}

void rtos_host_heap_fail(uint32_t after, uint32_t count) {
  LowMemory &m = low();
  std::lock_guard<std::mutex> g(m.faultMutex);
  m.failAfter = after;
  m.failCount = count;
}

}  // extern "C"

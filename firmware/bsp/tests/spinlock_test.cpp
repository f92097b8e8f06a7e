// Inter-core spinlock primitives on plain words (the cores' shared area is such words).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "brn_spinlock.h"

namespace {

constexpr uint32_t kFree = BRN_SPINLOCK_FREE, kTaken = BRN_SPINLOCK_TAKEN, kMarker = BRN_SPINLOCK_MARKER;

uint32_t peek(const volatile uint32_t &w) { return __atomic_load_n(&w, __ATOMIC_SEQ_CST); }

TEST(BrnSpinLock, TakesAFreeWordAndFreesItWhoeverHoldsIt) {
  volatile uint32_t word = kFree;
  EXPECT_EQ(Brn_SpinLock_cv_multi(&word), 0u);
  EXPECT_EQ(word, kTaken);
  EXPECT_EQ(Brn_SpinUnlock_cv_multi(&word), 0u);
  EXPECT_EQ(word, kFree);
  EXPECT_EQ(Brn_SpinUnlock_cv_multi(&word), 0u);  // not held: still written free
  EXPECT_EQ(word, kFree);
}

// A word that is neither free nor taken (never initialised) is no lock to take.
TEST(BrnSpinLock, AWordInNeitherStateKeepsTheTakerSpinning) {
  volatile uint32_t word = 0x5A5A5A5A;
  std::atomic<bool> taken{false};
  std::thread taker([&] {
    Brn_SpinLock_cv_multi(&word);
    taken = true;
  });
  for (int i = 0; i < 50; i++) std::this_thread::yield();
  EXPECT_FALSE(taken);
  __atomic_store_n(&word, kFree, __ATOMIC_SEQ_CST);
  taker.join();
  EXPECT_TRUE(taken);
  EXPECT_EQ(peek(word), kTaken);
}

TEST(BrnSpinLock, ExcludesEveryOtherTaker) {
  constexpr int kTakers = 4, kRounds = 2000;
  volatile uint32_t word = kFree;
  long counter = 0;  // guarded by the lock only
  std::vector<std::thread> takers;
  for (int t = 0; t < kTakers; t++)
    takers.emplace_back([&] {
      for (int i = 0; i < kRounds; i++) {
        Brn_SpinLock_cv_multi(&word);
        const long seen = counter;
        std::this_thread::yield();
        counter = seen + 1;
        Brn_SpinUnlock_cv_multi(&word);
      }
    });
  for (std::thread &t : takers) t.join();
  EXPECT_EQ(counter, long{kTakers} * kRounds);
}

struct Pair {
  volatile uint32_t lock;
  volatile uint32_t marker;
};
struct Record {
  volatile uint32_t *lock = nullptr;
  volatile uint32_t *marker = nullptr;
};

// Initialising a pair: the first core makes it usable; a core that finds the marker only
// binds; nobody frees a lock another core holds, even when both initialise at once.
TEST(BrnSpinLock, InitialisingAPair) {
  struct Case {
    const char *name;
    Pair before;
    uint32_t lockAfter;
  };
  const Case cases[] = {
      {"fresh pair", {0x00000000, 0}, kFree},
      {"leftover bytes", {0xA5A5A5A5, 0xA5A5A5A5}, kFree},
      {"taken by a core initialising at the same time", {kTaken, 0}, kTaken},
      {"already free", {kFree, 0}, kFree},
      {"initialised and taken elsewhere", {kTaken, kMarker}, kTaken},
      {"initialised and free", {kFree, kMarker}, kFree},
  };
  for (const Case &c : cases) {
    Pair pair{c.before.lock, c.before.marker};
    Record rec;
    EXPECT_EQ(Brn_InitializeSpinLock_cv_multi(&pair.lock, &pair.marker, kMarker, &rec.lock, &rec.marker), 0u)
        << c.name;
    EXPECT_EQ(pair.lock, c.lockAfter) << c.name;
    EXPECT_EQ(pair.marker, kMarker) << c.name;
    EXPECT_EQ(rec.lock, &pair.lock) << c.name;
    EXPECT_EQ(rec.marker, &pair.marker) << c.name;
  }
}

TEST(BrnSpinLock, ARecordBindsOnce) {
  Pair pair{0, 0}, other{0, 0};
  Record rec;
  ASSERT_EQ(Brn_InitializeSpinLock_cv_multi(&pair.lock, &pair.marker, kMarker, &rec.lock, &rec.marker), 0u);
  EXPECT_EQ(Brn_InitializeSpinLock_cv_multi(&other.lock, &other.marker, kMarker, &rec.lock, &rec.marker), 1u);
  EXPECT_EQ(rec.lock, &pair.lock);
  EXPECT_EQ(other.lock, 0u);
  EXPECT_EQ(other.marker, 0u);
  // A lock pointer without a marker pointer, on an initialised pair: refused as well.
  Record half;
  half.lock = &other.lock;
  EXPECT_EQ(Brn_InitializeSpinLock_cv_multi(&pair.lock, &pair.marker, kMarker, &half.lock, &half.marker), 1u);
}

TEST(BrnSpinLock, TheBoardSupportLockIsOffUnlessConfigured) {
  EXPECT_EQ(Brn_IsSpinLockEnabled(), 0u);
  EXPECT_EQ(Brn_SpinLock(), 1u);
  EXPECT_EQ(Brn_SpinUnlock(), 1u);

  volatile uint32_t lock = kFree, flag = 0;
  Brn_Spinlock_Addr = &lock;
  Brn_Spinlock_Flag_Addr = &flag;
  EXPECT_EQ(Brn_IsSpinLockEnabled(), 0u);
  flag = kMarker;
  EXPECT_EQ(Brn_IsSpinLockEnabled(), 1u);
  EXPECT_EQ(Brn_SpinLock(), 0u);
  EXPECT_EQ(lock, kTaken);
  EXPECT_EQ(Brn_SpinUnlock(), 0u);
  EXPECT_EQ(lock, kFree);
  Brn_Spinlock_Addr = nullptr;
  Brn_Spinlock_Flag_Addr = nullptr;
}

}  // namespace

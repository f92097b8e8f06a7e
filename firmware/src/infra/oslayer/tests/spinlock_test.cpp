// Inter-core lock records over a lock pair in plain memory.
#include <gtest/gtest.h>

#include "brn_spinlock.h"
#include "fw_addr.h"
#include "oslayer.h"

namespace {

uint32_t pair[2];  // lock word, marker word

TEST(OsSpinLock, ARecordMustBeInitialisedOnceBeforeUse) {
  pair[0] = pair[1] = 0;
  osSpinLock lock = {};
  lock.base = fw_addr_from_ptr(pair);
  EXPECT_EQ(osSpinLockAcquire(&lock), OSLAYER_ERROR);
  EXPECT_EQ(osSpinLockRelease(&lock), OSLAYER_ERROR);
  EXPECT_EQ(osSpinLockAcquire(nullptr), OSLAYER_ERROR);
  EXPECT_EQ(pair[0], 0u);

  ASSERT_EQ(osSpinLockInit(&lock), OSLAYER_OK);
  EXPECT_EQ(lock.initialised, 1u);
  EXPECT_EQ(lock.lockWord, &pair[0]);
  EXPECT_EQ(lock.markerWord, &pair[1]);
  EXPECT_EQ(pair[0], BRN_SPINLOCK_FREE);
  EXPECT_EQ(pair[1], BRN_SPINLOCK_MARKER);
  EXPECT_EQ(osSpinLockInit(&lock), OSLAYER_ERROR);  // bound already

  EXPECT_EQ(osSpinLockAcquire(&lock), OSLAYER_OK);
  EXPECT_EQ(pair[0], BRN_SPINLOCK_TAKEN);
  EXPECT_EQ(osSpinLockRelease(&lock), OSLAYER_OK);
  EXPECT_EQ(pair[0], BRN_SPINLOCK_FREE);

  lock.initialised = 0;  // bound, but not marked usable
  EXPECT_EQ(osSpinLockAcquire(&lock), OSLAYER_ERROR);
}

}  // namespace

// The lock wrappers: a failed lock operation traces once, then the core is stuck for good.
#include "amp_core_data.h"
#include "amp_private.h"

namespace {

// One lock operation as data, so that run handles taking and releasing every lock in the same way.
struct LockCall {
  osSpinLock *lock;
  bool take;  // acquire, else release
  // Both texts are formats with one argument, the core number.
  const char *failed;  // traced once, with the core number
  const char *stuck;   // then once a second
};

// Points at the global record rather than copying it, so the binding done later by
// clear_shared_mem is seen here.
const LockCall kGetClearmem = {&clearmem_access_lock, true,
                               "Failed to acquire clearmem_access_lock by [core=%x] \r\n",
                               "ERROR: Stuck in infinite loop - clearmem_access_lock acquisition failed [core=%x]\r\n"};
const LockCall kReleaseClearmem = {&clearmem_access_lock, false,
                                   "\n\rFailed to release clearmem_access_lock by [core=%x]\n\r",
                                   "ERROR: Stuck in infinite loop - clearmem_access_lock release failed [core=%x]\r\n"};
const LockCall kGetFmcinit = {&fmcinit_access_lock, true,
                              "Failed to acquire fmcinit_access_lock by [core=%x]\n\r",
                              "ERROR: Stuck in infinite loop - fmcinit_access_lock acquisition failed [core=%x]\r\n"};
const LockCall kReleaseFmcinit = {&fmcinit_access_lock, false,
                                  "\n\rFailed to release fmcinit_access_lock by [core=%x]\n\r",
                                  "ERROR: Stuck in infinite loop - fmcinit_access_lock release failed [core=%x]\r\n"};

const LockCall kGetI2c0 = {&I2c0_access_lock, true,
                           "....Failed to Acquire I2c0_access_lock by [core -%x]\n\r",
                           "ERROR: Stuck in infinite loop - I2c0_access_lock acquisition failed [core=%x]\r\n"};
const LockCall kReleaseI2c0 = {&I2c0_access_lock, false,
                               "\n\rFailed to Release I2c0_access_lock by [core-%x]\n\r",
                               "ERROR: Stuck in infinite loop - I2c0_access_lock release failed [core=%x]\r\n"};

// Returns 0 or does not return at all, which is why clear_shared_mem can ignore the result.
uint32_t run(const LockCall &call) {
  // The holder word is cleared while the lock is still held; cleared after the release, it could
  // wipe the mark of a core that had just taken the lock. An unbound record is skipped, as its
  // base gives no valid holder address.
  if (!call.take && call.lock->initialised) *amp::holder(*call.lock) = 0;
  if ((call.take ? osSpinLockAcquire : osSpinLockRelease)(call.lock) == OSLAYER_OK) {
    // Marked only once the lock is ours. Core 9 writes 10, so that 0 can mean no holder; reclaim
    // in shared_mem.cpp looks for this mark after a restart.
    if (call.take) *amp::holder(*call.lock) = amp::holder_mark();
    return 0;
  }
  const unsigned core = cpu_id;
  trace(0, AMP_ERROR, call.failed, core);
  // Does not return, so no return value is needed on this path.
  amp::stuck(call.stuck, core);
}

}  // namespace

extern "C" {
// Needs the record bound first: clear_shared_mem binds it just before this call, and an unbound
// one leaves the core stuck.
uint32_t get_clearmem_lock(void) { return run(kGetClearmem); }
uint32_t release_clearmem_lock(void) { return run(kReleaseClearmem); }
uint32_t get_fmcinit_lock(void) { return run(kGetFmcinit); }
uint32_t release_fmcinit_lock(void) { return run(kReleaseFmcinit); }
uint32_t get_i2c_lock(void) { return run(kGetI2c0); }
uint32_t release_i2c_lock(void) { return run(kReleaseI2c0); }
}

// The exception table: registered handlers run from their entries; the defaults stop the
// core with what happened.
#include <gtest/gtest.h>

#include <string>

#include "brn_exception.h"
#include "fw_assert.h"

namespace {

// Ties an exception entry to its table index and to the handler that is put back after the check.
struct Entry {
  const char *name;
  void (*entry)(void);
  uint32_t index;
  Brn_ExceptionHandler fallback;
};
const Entry kEntries[] = {
    {"undefined", UndefinedException, BN_EXCEPTION_ID_UNDEFINED_INT, Brn_UndefinedExceptionHandler},
    {"prefetch abort", PrefetchAbortInterrupt, BN_EXCEPTION_ID_PREFETCH_ABORT_INT, Brn_PrefetchAbortHandler},
    {"data abort", DataAbortInterrupt, BN_EXCEPTION_ID_DATA_ABORT_INT, Brn_DataAbortHandler},
    {"fiq", FIQInterrupt, BN_EXCEPTION_ID_FIQ_INT, Brn_ExceptionNullHandler},
};

TEST(BrnException, EntriesRunTheirRegisteredHandlerWithItsData) {
  Brn_ExceptionInit();
  for (const Entry &e : kEntries) {
    void *seen = nullptr;
    // A lambda passed as a plain function pointer cannot capture, so it reaches the local through
    // this static, which is set on each pass because seen is a new variable each time.
    static void **where;
    where = &seen;
    // The row's own address serves as the data, so a handler run with another row's data would be
    // noticed.
    Brn_ExceptionRegisterHandler(e.index, [](void *data) { *where = data; }, const_cast<Entry *>(&e));
    e.entry();
    EXPECT_EQ(seen, &e) << e.name;
    Brn_ExceptionRegisterHandler(e.index, e.fallback, nullptr);
  }
}

TEST(BrnException, AnIndexPastTheTableIsAnAssertion) {
  // With the wait flag cleared, the failed assertion leaves its mark in Brn_AssertStatus and the
  // call returns, so the test can go on.
  Brn_AssertWait = 0;
  Brn_ExceptionRegisterHandler(BN_EXCEPTION_ID_LAST + 1, Brn_ExceptionNullHandler, nullptr);
  EXPECT_EQ(Brn_AssertStatus, 1u);
  Brn_AssertWait = 1;
}

TEST(BrnExceptionDeathTest, TheDefaultsStopTheCoreWithTheirMessage) {
  struct Case {
    void (*entry)(void);
    uint32_t *address;
    const char *message;
  };
  const Case cases[] = {
      {UndefinedException, &UndefinedExceptionAddr, "undefined instruction at 0x00001230"},
      {PrefetchAbortInterrupt, &PrefetchAbortAddr, "prefetch abort at 0x00001230"},
      {DataAbortInterrupt, &DataAbortAddr, "data abort at 0x00001230"},
      {FIQInterrupt, nullptr, "exception without a handler, data 0x00000000"},
  };
  // Each halt happens in a child process, so the test program survives it and keeps its own
  // address variables unchanged.
  for (const Case &c : cases)
    EXPECT_EXIT(
        {
          if (c.address) *c.address = 0x1230;
          c.entry();
        },
        ::testing::ExitedWithCode(70), std::string("soc: core halted: ") + c.message);
}

}  // namespace

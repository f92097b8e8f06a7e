// The C library's system calls on the serial console model.
#include <errno.h>
#include <gtest/gtest.h>

#include <string>

#include "brn_syscalls.h"
#include "soc_bus.h"
#include "soc_host.h"
#include "soc_testing.h"

namespace {

class Syscalls : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(soc_uart_attach(), 0); }
  void TearDown() override {
    while (!(soc_reg_read32(SOC_UART_BASE + 0x18) & 0x10)) soc_reg_read32(SOC_UART_BASE);  // drain
    soc_bus_detach(SOC_UART_BASE);
  }
};

TEST_F(Syscalls, WriteSendsEveryByteWithALineFeedAsCarriageReturnAndLineFeed) {
  struct Case {
    const char *buffer;
    int length;
    std::string sent;
    int result;
  };
  const Case cases[] = {
      {"a\nb", 3, "a\r\nb", 3},
      {"\n\n", 2, "\r\n\r\n", 2},
      {"ab\ncd", 3, "ab\r\n", 3},  // only the length given
      {"\r", 1, "\r", 1},
      {"xyz", 0, "", 0},
      {"xyz", -4, "", -4},
      {nullptr, 5, "", 0},  // nothing written, so nothing reported
  };
  for (const Case &c : cases) {
    soc_testing::StdoutCapture out;
    EXPECT_EQ(_write(7, const_cast<char *>(c.buffer), c.length), c.result) << c.sent;
    EXPECT_EQ(out.text(), c.sent);
  }
}

TEST_F(Syscalls, ReadStopsAfterTheLengthOrALineEnd) {
  struct Case {
    std::string input;
    int length;
    std::string stored;
  };
  const Case cases[] = {
      {"xy\r", 10, "xy\r"},
      {"ab\ncd", 10, "ab\n"},
      {"abcdef", 4, "abcd"},
      {"\n", 3, "\n"},
      {"q", 0, ""},
  };
  for (const Case &c : cases) {
    TearDown();
    SetUp();
    soc_uart_feed(c.input.data(), c.input.size());
    char buffer[16] = {};
    EXPECT_EQ(_read(0, buffer, c.length), static_cast<int>(c.stored.size())) << c.input;
    EXPECT_EQ(std::string(buffer), c.stored);
  }
  EXPECT_EQ(_read(0, nullptr, 4), 0);
}

// One heap for the process: the steps depend on each other.
TEST(SyscallHeap, GrowsAndShrinksWithinItsEightKilobytes) {
  char *start = static_cast<char *>(_sbrk(0));
  EXPECT_EQ(_sbrk(BRN_LIBC_HEAP_SIZE), start);
  EXPECT_EQ(_sbrk(1), reinterpret_cast<void *>(-1));
  EXPECT_EQ(_sbrk(0), start + BRN_LIBC_HEAP_SIZE);
  EXPECT_EQ(_sbrk(-static_cast<ptrdiff_t>(BRN_LIBC_HEAP_SIZE)), start + BRN_LIBC_HEAP_SIZE);
  EXPECT_EQ(_sbrk(-1), reinterpret_cast<void *>(-1));  // never below the start
  EXPECT_EQ(_sbrk(16), start);
  EXPECT_EQ(_sbrk(-16), start + 16);
}

TEST(SyscallStubs, AnswerAsASingleProgramOnAConsole) {
  struct stat st = {};
  EXPECT_EQ(_fstat(3, &st), 0);
  EXPECT_EQ(st.st_mode, 0x2000u);
  EXPECT_EQ(_fstat(3, nullptr), -1);
  EXPECT_EQ(_isatty(5), 1);
  errno = 0;
  EXPECT_EQ(_lseek(1, 10, 0), -1);
  EXPECT_EQ(errno, 29);
  EXPECT_EQ(_close(4), 0);
  EXPECT_EQ(_getpid(), 1);
  EXPECT_EQ(_kill(2, 9), 0);
  EXPECT_EQ(__errno(), &errno);
}

TEST(SyscallStubsDeathTest, KillingTheProgramStopsTheCore) {
  EXPECT_EXIT(_kill(1, 6), ::testing::ExitedWithCode(70), "soc: core halted: program exit with status 0x00000006");
}

}  // namespace

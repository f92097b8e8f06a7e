/*
 * Drives the modelled UART through bus register accesses, with console output captured from stdout
 * and input fed from the host side. The device is attached once for the suite and shared by its
 * tests, so a test that feeds bytes has to read them all back.
 */
#include <gtest/gtest.h>

#include "soc_bus.h"
#include "soc_host.h"
#include "soc_testing.h"

namespace {

class SocUart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(soc_uart_attach(), 0); }
  static void TearDownTestSuite() { soc_bus_detach(SOC_UART_BASE); }
};

TEST_F(SocUart, DataRegisterWritesTheConsoleAndNothingElse) {
  soc_testing::StdoutCapture capture;
  for (char c : std::string("{ R9 } hello\n\rnext")) soc_reg_write32(SOC_UART_BASE, static_cast<uint8_t>(c));
  soc_reg_write8(SOC_UART_BASE, '!');
  EXPECT_EQ(capture.text(), "{ R9 } hello\n\rnext!");
}

TEST_F(SocUart, FlagsSayTransmitReadyAndNothingReceived) {
  EXPECT_EQ(soc_reg_read32(SOC_UART_BASE + 0x18), 0x10u);
  EXPECT_EQ(soc_reg_read32(SOC_UART_BASE), 0u);
}

TEST_F(SocUart, ReceivesWhatIsFedInOrder) {
  soc_uart_feed("ab", 2);
  // Bit 0x10 is clear while bytes wait and set again once both are read.
  EXPECT_EQ(soc_reg_read32(SOC_UART_BASE + 0x18) & 0x10u, 0u);
  EXPECT_EQ(soc_reg_read32(SOC_UART_BASE), uint32_t{'a'});
  EXPECT_EQ(soc_reg_read32(SOC_UART_BASE), uint32_t{'b'});
  EXPECT_EQ(soc_reg_read32(SOC_UART_BASE + 0x18), 0x10u);
}

using SocUartDeathTest = SocUart;

TEST_F(SocUartDeathTest, UnmodelledRegistersFault) {
  // The message carries the full address, base 0xF1930000 plus 0x24.
  EXPECT_DEATH(soc_reg_read32(SOC_UART_BASE + 0x24), "uart has no register for read32 at 0xF1930024");
  EXPECT_DEATH(soc_reg_write32(SOC_UART_BASE + 0x18, 0), "uart has no register for write32");
}

}  // namespace

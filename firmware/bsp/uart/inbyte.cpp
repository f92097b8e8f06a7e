/*
 * Polls the flag register until the receiver holds data, then returns the low byte of the data
 * register.
 */
#include "brn_io.h"
#include "brn_serial.h"
#include "uart_hw.h"

using namespace brn::uart;

extern "C" char inbyte(void) {
  while (Brn_In32(kBase + kFlag) & kFlagRxEmpty) {
  }
  return static_cast<char>(Brn_In32(kBase + kData) & 0xFF);
}

/*
 * Spins while the transmitter is full, then writes one byte, cast to unsigned so a negative char
 * is not sign-extended.
 */
#include "brn_io.h"
#include "brn_serial.h"
#include "uart_hw.h"

using namespace brn::uart;

extern "C" void outbyte(char c) {
  while (Brn_In32(kBase + kFlag) & kFlagTxFull) {
  }
  Brn_Out32(kBase + kData, static_cast<uint8_t>(c));
}

// The serial port's byte output, owned by the board support.
#ifndef TALVERN_FW_CONSOLE_OUT_H
#define TALVERN_FW_CONSOLE_OUT_H

#if __has_include(<brn_serial.h>)
#include <brn_serial.h>
#else
extern "C" void outbyte(char c);
#endif

#endif

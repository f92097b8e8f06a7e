/* Board formatter: formats straight to the serial port, byte by byte, through outbyte().
   Conversions: %d %i %u %x %p %c %s %% with "-", "0", width, ".precision" (".*" takes an int),
   "ll" for 64-bit d/i/u/x ("l" changes nothing); letters are case-insensitive, hexadecimal
   digits upper-case. There is no floating point: %f/%e/%g/%a take their double and print
   nothing. Any other letter prints nothing and takes no argument. */
#ifndef TALVERN_FW_BRN_PRINTF_H
#define TALVERN_FW_BRN_PRINTF_H

#include <stdarg.h>

#ifdef __cplusplus
extern "C" {
#endif

void brn_printf(const char *fmt, ...);

/* Returns the format's terminating character, 0. */
int brn_vprintf(const char *fmt, va_list ap);

#ifdef __cplusplus
}
#endif

#endif

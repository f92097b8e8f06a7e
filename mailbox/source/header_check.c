/* The public header, compiled as C. The shared command enumeration ends in an unsigned 32-bit
 * marker, beyond what ISO C allows an enumerator. */
#pragma GCC diagnostic ignored "-Wpedantic"
#include "mailbox_user.h"

_Static_assert(MAILBOX_COUNT == 10 && MAILBOX_ISP_COUNT == 9, "table sizes");

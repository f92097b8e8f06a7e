/* The public header, compiled as C. */
#include "mailbox_user.h"

_Static_assert(MAILBOX_COUNT == 10 && MAILBOX_ISP_COUNT == 9, "table sizes");

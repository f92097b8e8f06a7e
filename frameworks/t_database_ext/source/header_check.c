/* The public header, compiled as C. */
#include "t_database_ext.h"

_Static_assert(sizeof(bool_t) == 4, "camera-device flags are four bytes");

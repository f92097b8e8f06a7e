/* The layer's header compiles as C, with its record layouts checked on the target. */
#include "oslayer.h"

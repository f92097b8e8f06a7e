/* The public headers must compile as C as well. */
#include "fw_addr.h"
#include "infra_mem.h"
#include "utl_fixfloat.h"

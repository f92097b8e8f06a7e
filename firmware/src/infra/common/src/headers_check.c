/* The public headers must compile as C as well. */
#include "cam_list.h"
#include "fw_addr.h"
#include "infra_mem.h"
#include "utl_fixfloat.h"

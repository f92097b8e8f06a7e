// What the allocator's files share: their tracers.
#ifndef KVO_MMB_PRIVATE_H
#define KVO_MMB_PRIVATE_H

#include "trace.h"

USE_TRACER(KVO_MMB_INFO);
USE_TRACER(KVO_MMB_ERROR);
USE_TRACER(KVO_MMB_DEBUG);
USE_TRACER(KVO_MMB_FPGA_DEBUG);

#endif

// The 3A layer's tracers, shared by the instance table and the block allocators.
#pragma once

#include "trace.h"

USE_TRACER(KVO3A_INFO);
USE_TRACER(KVO3A_ERROR);
USE_TRACER(KVO3A_CTRL_ERROR);

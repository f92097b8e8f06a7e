// Every shared header, compiled as C++.
#include "result_codes.h"

static_assert(RET_TIMEOUT == 16);

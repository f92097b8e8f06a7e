/* The public headers must compile as C as well. */
#include "brn_printf.h"
#include "brn_serial.h"
#include "fw_assert.h"
#include "trace.h"

CREATE_TRACER(HEADERS_CHECK_INFO, "HEADERS_CHECK_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_SHORT_TRACER(HEADERS_CHECK_ERROR, "HEADERS_CHECK_ERROR: ", TRACE_LEVEL_ERROR, 1);
USE_TRACER(HEADERS_CHECK_INFO);

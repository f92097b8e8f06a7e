// The AWB library interface: the shared library-interface template over the AWB table.
#include "awbi.h"

#include "library_interface.h"

CREATE_TRACER(AWBI_INFO, "AWBI_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(AWBI_ERROR, "AWBI_ERROR: ", TRACE_LEVEL_ERROR, 1);

AAA_LIBRARY_INTERFACE(Awbi, AWBI_INFO, AWBI_ERROR, 28, "%s osMalloc fail\n");

AAA_LIBRARY_ENTRY_POINTS(Awbi);

// The AE library interface: the shared library-interface template over the AE table.
#include "aei.h"

#include "library_interface.h"

CREATE_TRACER(AEI_INFO, "AEI_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(AEI_ERROR, "AEI_ERROR: ", TRACE_LEVEL_ERROR, 1);

AAA_LIBRARY_INTERFACE(Aei, AEI_INFO, AEI_ERROR, 44, nullptr);

AAA_LIBRARY_ENTRY_POINTS(Aei);

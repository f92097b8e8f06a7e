// The MISC members of the pipeline object.
#include "protocol_simulator.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(misc, TDatabaseMisc_t,
    TB_FIELD(R, nrReloc, "nr_reloc"),
    TB_FIELD(R, dpccRawEnable, "dpccRawEnable"))

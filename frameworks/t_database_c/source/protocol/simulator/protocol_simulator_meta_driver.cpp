// The IOControl members of the pipeline object. "nr_reloc" is the member MISC writes first: this
// record writes it again in place, so the written value is this record's.
#include "protocol_simulator.h"
#include "record_meta_driver.h"
#include "t_database_simulator.h"

TUNEBANK_SIMULATOR_BLOCK(metaDriver, TDatabaseMetaDriver_t,
    TB_FIELD(R, enable, "enable"),
    TB_FIELD(R, id, "id"),
    TB_FIELD(R, input, "input").of(::tunebank::kDriverInputTable),
    TB_FIELD(R, nrReloc, "nr_reloc"),
    TB_FIELD(R, output, "output").of(::tunebank::kDriverOutputTable))

// This build's board-support rows: its inter-processor-interrupt channel and tick timer.
#include "brn_intr.h"
#include "brn_ipi.h"
#include "brn_timer.h"
#include "rpu_memory_map.h"

extern "C" const BnIpiPsq_Config BnIpiPsq_ConfigTable[2] = {
    {"talvern,ipi", corefirm::kThisCore.ipi_base, corefirm::kThisCore.ipi_bit, BN_IPIPSQ_NO_BUFFER,
     corefirm::kThisCore.ipi_irq, BN_INTR_PARENT_GIC, BN_IPIPSQ_MAX_TARGETS, BN_IPIPSQ_TARGET_LIST},
    {},
};

extern "C" const uint32_t xtick_timer = corefirm::kThisCore.tick_timer;

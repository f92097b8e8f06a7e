// The per-build board-support rows of the core 9 build, for the tests.
#include "brn_intr.h"
#include "brn_ipi.h"
#include "brn_timer.h"

extern "C" const BnIpiPsq_Config BnIpiPsq_ConfigTable[2] = {
    {"talvern,ipi", 0xEB3B5000, 0x8000, BN_IPIPSQ_NO_BUFFER, 0x4045, BN_INTR_PARENT_GIC, BN_IPIPSQ_MAX_TARGETS,
     BN_IPIPSQ_TARGET_LIST},
    {},
};

extern "C" const uint32_t xtick_timer = 0xF1ED0000;

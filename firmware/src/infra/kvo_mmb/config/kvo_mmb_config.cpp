// The two regions of this build (TALVERN_CORE), from its memory map.
#include "kvo_mmb.h"
#include "rpu_memory_map.h"

extern "C" const KvoMmbRegionConfig_t KvoMmbRegionConfig = {
    KVO_MMB_RESERVED_MEM_OPEN_START,
    KVO_MMB_RESERVED_MEM_OPEN_SIZE,
    HAL_RESERVED_MEM_PRIV_START,
    HAL_RESERVED_MEM_PRIV_SIZE,
};

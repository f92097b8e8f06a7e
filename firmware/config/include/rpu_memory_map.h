// Memory map of this build's core (TALVERN_CORE, 6 to 9). Names ending in SIZE hold a size
// or, where noted, a limit offset (size minus one), used directly as region sizes by the
// memory-protection table.
#ifndef RPU_MEMORY_MAP_H
#define RPU_MEMORY_MAP_H

#include "core_build_table.h"

#ifndef TALVERN_CORE
#error "TALVERN_CORE must name the core of this build"
#endif

namespace corefirm {
inline constexpr const CoreBuildValues &kThisCore = *core_build_values(TALVERN_CORE);
}

#define RPU_FW_START_ADDR (corefirm::kThisCore.fw_start)
#define RPU_FW_SIZE (corefirm::kFwWindow - 1u) /* limit offset */
#define RPU_TRACE_LOG_START_ADDR (RPU_FW_START_ADDR + corefirm::kFwWindow)
#define RPU_TRACE_LOG_SIZE (corefirm::kTraceLogWindow - 1u) /* limit offset */
#define RPU_TRACE_LOG_END_ADDR (RPU_TRACE_LOG_START_ADDR + RPU_TRACE_LOG_SIZE)
#define RPU_LOAD_CALIB_START_ADDR (corefirm::kThisCore.calib_load)
#define RPU_LOAD_CALIB_SIZE corefirm::kCalibLoadSize
#define RPU_PRIV_MEM_START_ADDR (corefirm::kThisCore.priv_mem)
#define RPU_PRIV_MEM_SIZE corefirm::kPrivMemSize
#define RPU_LOAD_CALIB_PRIV_MEM_SIZE (RPU_LOAD_CALIB_SIZE + RPU_PRIV_MEM_SIZE - 1u) /* limit offset */
#define RPU_MBOX_START_ADDR corefirm::kMboxStart
#define RPU_MBOX_SIZE corefirm::kMboxSize
#define _MBOX_MEM_SIZE RPU_MBOX_SIZE
#define RPU_SHM_START_ADDR corefirm::kShmStart
#define RPU_SHM_SIZE corefirm::kShmSize
#define RPU_SHM_END_ADDR (RPU_SHM_START_ADDR + RPU_SHM_SIZE)
#define RPU_MBOX_RPUSHM_SIZE (RPU_MBOX_SIZE + RPU_SHM_SIZE - 1u) /* limit offset */
#define KVO_MMB_OPEN_REGION_SIZE corefirm::kOpenRegionSize
#define TRACE_SHARED_MEM_OFFSET 0x1000u
#define HAL_RESERVED_MEM_PRIV_START RPU_PRIV_MEM_START_ADDR
#define HAL_RESERVED_MEM_PRIV_SIZE RPU_PRIV_MEM_SIZE
#define KVO_MMB_RESERVED_MEM_OPEN_START (RPU_PRIV_MEM_START_ADDR + RPU_PRIV_MEM_SIZE - KVO_MMB_OPEN_REGION_SIZE)
#define KVO_MMB_RESERVED_MEM_OPEN_SIZE KVO_MMB_OPEN_REGION_SIZE

static_assert(KVO_MMB_RESERVED_MEM_OPEN_START == corefirm::kThisCore.open_region, "open region of the build table");

#endif

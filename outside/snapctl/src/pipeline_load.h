// The tuning's blocks applied to a camera device: one row per block {name, bridge getters,
// device sets, switches}.
#ifndef SNAPCTL_PIPELINE_LOAD_H
#define SNAPCTL_PIPELINE_LOAD_H

#include <cstddef>

#include "cam_device_api.h"
#include "t_database_core.h"

namespace snapctl {

struct BlockLoad {
    const char *name;
    int (*load)(TDatabaseHandle_t db, CamDeviceHandle_t device, bool_t hdr);
};

// The rows in the order they are applied.
extern const BlockLoad kBlockLoads[];
extern const size_t kBlockLoadCount;

// Every row, with the tuning's HDR tables when hdr; the first failing call's result ends it.
int LoadPipeline(TDatabaseHandle_t db, CamDeviceHandle_t device, bool hdr);

}  // namespace snapctl

#endif

// The tuning's blocks applied to a camera device: one row per block {name, bridge getters,
// device sets, switches}.
#ifndef SNAPCTL_PIPELINE_LOAD_H
#define SNAPCTL_PIPELINE_LOAD_H

#include <cstddef>

#include "cam_device_api.h"
#include "snapctl.h"
#include "t_database_core.h"

namespace snapctl {

// What a load tells of each refused call, and where it tells it.
struct Report {
    CamCommonRefusalSink_t sink = nullptr;
    void *context = nullptr;
    const char *block = "";  // the block being loaded, its section in the tuning
    bool enabled = false;    // the tuning switches it on
};

struct BlockLoad {
    const char *name;
    int (*load)(TDatabaseHandle_t db, CamDeviceHandle_t device, bool_t hdr, Report &report);
};

// The rows in the order they are applied.
extern const BlockLoad kBlockLoads[];
extern const size_t kBlockLoadCount;

// Every row, with the tuning's HDR tables when hdr; the first failing call's result ends it.
// Each refused device call goes to sink, when there is one, as it happens.
int LoadPipeline(TDatabaseHandle_t db, CamDeviceHandle_t device, bool hdr, CamCommonRefusalSink_t sink = nullptr,
                 void *context = nullptr);

}  // namespace snapctl

#endif

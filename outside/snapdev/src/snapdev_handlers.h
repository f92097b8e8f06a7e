// The handlers of firmware events registered through libsnapdev, per ISP and instance, for the
// firmware commands that reach ParseAndProcessRpuCmd.
#ifndef SNAPDEV_HANDLERS_H
#define SNAPDEV_HANDLERS_H

#include <cstdint>

#include "cam_device_api.h"

namespace snapdev {

enum class HandlerKind : uint8_t { Fusa, Notify };
struct Handler {
    void *func;
    void *context;
    uint32_t event;  // the notification's event (Notify)
};

// A null func drops the handler.
void KeepHandler(CamDeviceHandle_t h, HandlerKind kind, const Handler &handler);
bool FindHandler(uint32_t isp, uint32_t instance, HandlerKind kind, Handler &out);
void CountSafetyEvent(uint32_t event, const void *data, void *context);

}  // namespace snapdev

#endif

// A camera of core 6 as the service holds it in these tests: the handle (the Linux side's record
// of the device: its instance and the cookie its commands count from) and an event processor's
// device whose port 0 carries that handle.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "cam_device_api.h"
#include "media_isp.h"

struct ServicePort {
    ServicePort(uint32_t instance, uint32_t cookie)
    {
        const CamDeviceContext_t c = {0, 0, instance, cookie};
        std::memcpy(handle, &c, sizeof c);
        port().CamDeviceHandle = handle;
    }
    MediaIspPort_s &port() { return dev->IspPorts[0]; }

    alignas(8) uint8_t handle[64] = {};
    std::unique_ptr<MediaIspEventDev_s> dev = std::make_unique<MediaIspEventDev_s>();
};

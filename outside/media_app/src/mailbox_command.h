// One camera-device command over the user-space mailbox (libpostbox), for the commands that
// no library call carries (buffers, streaming, the 3A libraries' registration).
#pragma once

#include <stdint.h>

#include <vector>

#include "cam_device_api.h"

namespace media_app {

// The words after the instance go as the payload; the result is the firmware's (or the
// mailbox's). A data answer's bytes from outAt copy to out only when the command succeeded.
int mailboxCommand(CamDeviceContext_t &ctx, uint32_t id, const std::vector<uint8_t> &args, void *out = nullptr,
                   uint32_t outAt = 0, uint32_t outBytes = 0);

}  // namespace media_app

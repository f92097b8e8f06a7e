// One camera-device command over the user-space mailbox (libpostbox), for the commands that
// no library call carries (buffers, streaming, the 3A libraries' registration).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "cam_device_api.h"

namespace media_app {

// The words after the instance go as the payload; the result is the firmware's (or the
// mailbox's). A data answer's bytes from outAt copy to out only when the command succeeded.
int mailboxCommand(CamDeviceContext_t &ctx, uint32_t id, const std::vector<uint8_t> &args, void *out = nullptr,
                   uint32_t outAt = 0, uint32_t outBytes = 0);

// The ISP's mailbox has seen its core stop answering (a wait that ran out, a hang-up).
bool mailboxSilent(unsigned isp);
// What failed with result rc (the step error text), naming the core when it does not answer
// (the mailbox's MAILBOX_NO_ANSWER, or the driver's EHOSTDOWN).
std::string failureText(const std::string &what, int rc, unsigned core);

}  // namespace media_app

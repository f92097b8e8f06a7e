// The firmware's commands to this program (ParseAndProcessRpuCmd, on the mailbox's reader
// thread), by the backend that serves them.
#pragma once

#include "mbox_user_packet.h"

namespace media_app {

// With a V4L2 session open the media libraries serve them (libsnapdev's queue of full buffers,
// the service's event handlers): true with the handler's result, else false.
bool v4l2FirmwareCommand(int isp, Payload_packet *cmd, int *result);

}  // namespace media_app

// The outside symbols the media libraries take from the process, as tests provide them.
#pragma once

#include <stdint.h>

#include "mbox_user_packet.h"

extern "C" {
extern uint8_t *cam_load_calib;
int ParseAndProcessRpuCmd(int isp_id, Payload_packet *cmd);
}

namespace media_outside {
using RpuHandler = int (*)(int isp_id, Payload_packet *cmd, void *ctx);
// The handler ParseAndProcessRpuCmd calls (none: the command is only counted).
void set_rpu_handler(RpuHandler fn, void *ctx);
unsigned rpu_commands();
}  // namespace media_outside

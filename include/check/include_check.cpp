// Every shared header, compiled as C++.
#include "cam_device_types.h"
#include "isi_sensor_types.h"
#include "cam_device_api.h"
#include "result_codes.h"
#include "mbox_msg.h"
#include "mbox_user_packet.h"
#include "mbox_fifo.h"
#include "isp_block_list.h"
#include "isi_virtual_cmds.h"
#include "isp_pad_formats.h"
#include "calib_memory.h"

// Renumbering this result code stops the build here; the form without a message needs C++17 or
// later.
static_assert(RET_TIMEOUT == 16);

/* Every shared header, compiled as C (host and target); layout checks live in the headers. */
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

_Static_assert(RET_UNSUPPORTED_ID == 0xffff, "result codes");
_Static_assert(sizeof(RESULT) == 4, "RESULT is a 32-bit int");
_Static_assert(ISP_BLOCK_COUNT == 28 && ISP_OP_COUNT == 11, "block list");

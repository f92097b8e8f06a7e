/* The command dispatcher: the one entry through which every command from Linux reaches the
 * firmware's services, the two reply senders, and the small state the control wrappers
 * share (the handle table, the Linux-compatibility flag, the bounded copy). */
#ifndef CONTROL_H
#define CONTROL_H

#include <stdint.h>

#include "cam_device_api.h"
#include "mbox_msg.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Runs command id (the message's id) on packet in the caller's instance thread and queues
 * the reply built in the same packet. 9 for a null packet, 13 for a wrong core or source or
 * an instance word of 96 or more (nothing is sent), the send's result when a reply went
 * out, 0 when the command has none. */
int ParseControlCommand(uint32_t id, payload_template *packet, uint32_t length, uint32_t core, uint32_t srcCpu);
/* Type RESP, processed command id, then the reply MB_CMD_RES_SUCCESS or MB_CMD_GET_SUCCESS. */
int ControlSendResponse(uint32_t id, payload_template *packet, uint32_t core);
int ControlSendBackData(uint32_t id, payload_template *packet, uint32_t core);

/* The handler of one command: the packet and the command's identifier; its RESULT goes
 * into the reply's result word. */
typedef RESULT (*ControlCmdHandler)(payload_template *packet, uint32_t id);
/* The handler of every command whose layer is not built: RET_NOT_SUPPORT. */
RESULT ControlCmdNotServed(payload_template *packet, uint32_t id);

/* Camera-device handles by instance identifier; null until a create command filled one. */
extern CamDeviceHandle_t gInst[MBOX_INSTANCE_COUNT];
/* Set by command 357. */
extern uint8_t LinuxCompatFlag;
/* Clears gInst on its first call; returns p. */
void *CamDeviceInit(void *p);
/* 0; 9 for a null pointer; 1 without copying when dst lies inside [src, src + count). */
int MyMemcpy(void *dst, const void *src, uint32_t count);

#ifdef __cplusplus
}
#endif

#endif

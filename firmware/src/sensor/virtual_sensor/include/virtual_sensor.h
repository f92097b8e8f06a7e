/* The virtual sensor: a sensor driver whose sensor Linux drives. Every operation it provides
 * is one firmware-originated mailbox command (360 to 388) to Linux's sensor library and a
 * wait for that command's own answer; the firmware keeps no sensor state. One command per
 * sensor is outstanding at a time: an operation waits for the one under way. An answer that
 * reports an error sub-code fails the operation with that code. */
#ifndef VIRTUAL_SENSOR_H
#define VIRTUAL_SENSOR_H

#include "isi.h"
#include "mbox_msg.h"
#include "oslayer.h"
#include "sensor_skeleton.h"

#ifdef __cplusplus
extern "C" {
#endif

#define VIRTUAL_SENSOR_DRIVER_ID 1u

typedef struct VirtualSensorCtx_s {
  IsiSensor_t *pSensor;
  uint32_t instanceId;  /* sent first in every payload; its answer queue takes Linux's answers */
  osMutex lock;         /* one command outstanding per sensor */
  payload_template packet; /* the command, then its answer */
} VirtualSensorCtx_t;

ISI_SENSOR_SLOT_DECLS(virtualSensor);
RESULT virtualSensor_pIsiGetAeBaseInfoIss(IsiSensorHandle_t handle, IsiSensorAeBaseInfo_t *pInfo);

/* What Linux's answer to a command gives its caller: a non-zero error sub-code is the result;
 * a data answer's bytes go to out (as many as the command copies back), 1 when the answer is
 * too short for them; 13 for a command that is not a sensor command. */
RESULT virtualSensor_TakeAnswer(uint32_t command, const payload_template *answer, void *out);

#ifdef __cplusplus
}
#endif

#endif

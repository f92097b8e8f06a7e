/* The sensor command wrappers: each copies its record out of the message, calls the camera
 * device's sensor operation (or the sensor catalogue) and writes the answer back only on
 * success. Refusals of their own: a driver record that is not one of the firmware's answers
 * RET_INVALID_PARM (41), a list count above 5 answers RET_FAILURE (67). */
#ifndef CONTROL_SENSOR_H
#define CONTROL_SENSOR_H

#include "control.h"

#ifdef __cplusplus
extern "C" {
#endif

RESULT ControlKvoCamDeviceSensorOpen(payload_template *packet);
RESULT ControlKvoCamDeviceSensorDrvHandleRegister(payload_template *packet);
RESULT ControlKvoCamDeviceSensorDrvHandleUnRegister(payload_template *packet);
RESULT ControlKvoCamDeviceSensorClose(payload_template *packet);
RESULT ControlKvoCamDeviceSensorMapping(payload_template *packet);
RESULT ControlKvoCamDeviceSensorQuery(payload_template *packet);
RESULT ControlKvoCamDeviceSensorGetInfo(payload_template *packet);
RESULT ControlKvoCamDeviceSensorSetTestPattern(payload_template *packet);
RESULT ControlKvoCamDeviceSensorSetRegister(payload_template *packet);
RESULT ControlKvoCamDeviceSensorGetRegister(payload_template *packet);
RESULT ControlKvoCamDeviceSensorSetFrameRate(payload_template *packet);
RESULT ControlKvoCamDeviceSensorGetFrameRate(payload_template *packet);
RESULT ControlKvoCamDeviceSensorGetModeInfo(payload_template *packet);
RESULT ControlKvoCamDeviceSensorGetStatus(payload_template *packet);
RESULT ControlKvoCamDeviceSensorSetGain(payload_template *packet);
RESULT ControlKvoCamDeviceSensorGetGain(payload_template *packet);
RESULT ControlKvoCamDeviceSensorSetExposureControl(payload_template *packet);
RESULT ControlKvoCamDeviceSensorGetExposureControl(payload_template *packet);
RESULT ControlKvoCamDeviceSensorSetFocusPositon(payload_template *packet);
RESULT ControlKvoCamDeviceSensorGetFocusPositon(payload_template *packet);
RESULT ControlKvoCamDeviceSensorSetStreaming(payload_template *packet);
RESULT ControlKvoCamDeviceSensorGetOtpInfo(payload_template *packet);
RESULT ControlKvoCamDeviceSensorGetMetadataAttr(payload_template *packet);
RESULT ControlKvoCamDeviceSensorSetMetadataAttr(payload_template *packet);
RESULT ControlKvoCamDeviceSensorGetMetadataWin(payload_template *packet);
RESULT ControlKvoCamDeviceSensorGetNumber(payload_template *packet);
RESULT ControlKvoCamDeviceSensorGetListInfo(payload_template *packet);
RESULT ControlKvoCamDeviceSensorGetConnectPortInfo(payload_template *packet);

#ifdef __cplusplus
}
#endif

#endif

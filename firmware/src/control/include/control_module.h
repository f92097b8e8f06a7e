/* The module command wrappers: the seven generic ones, which serve a block's command by its
 * identifier, and the block's own. Each copies the record out of the message into storage of
 * its own, calls the camera device and copies the answer back at the same offset. */
#ifndef CONTROL_MODULE_H
#define CONTROL_MODULE_H

#include "control.h"

#ifdef __cplusplus
extern "C" {
#endif

/* An identifier the wrapper has no case for: nothing done, 0. A record that does not lie
 * inside the message's payload: RET_WRONG_CONFIG, nothing called. */
RESULT ControlKvoCamDeviceSubModuleSetConfig(payload_template *packet, uint32_t id);
RESULT ControlKvoCamDeviceSubModuleGetConfig(payload_template *packet, uint32_t id);
RESULT ControlKvoCamDeviceSubModuleGetStatus(payload_template *packet, uint32_t id);
RESULT ControlKvoCamDeviceSubModuleReset(payload_template *packet, uint32_t id);
RESULT ControlKvoCamDeviceSubModuleEnable(payload_template *packet, uint32_t id);
RESULT ControlKvoCamDeviceSubModuleDisable(payload_template *packet, uint32_t id);
RESULT ControlKvoCamDeviceSubModuleGetVersion(payload_template *packet, uint32_t id);

RESULT ControlKvoCamDevice2DnrLumaEnable(payload_template *packet);
RESULT ControlKvoCamDevice2DnrLumaDisable(payload_template *packet);
RESULT ControlKvoCamDeviceAfRegister(payload_template *packet);
RESULT ControlKvoCamDeviceAfUnRegister(payload_template *packet);
RESULT ControlKvoCamDeviceAfSetMode(payload_template *packet);
RESULT ControlKvoCamDeviceAfGetMode(payload_template *packet);
RESULT ControlKvoCamDeviceAfmSetThreshold(payload_template *packet);
RESULT ControlKvoCamDeviceAfmGetThreshold(payload_template *packet);
RESULT ControlKvoCamDeviceAfmGetStatistics(payload_template *packet);
RESULT ControlKvoCamDeviceAfmSetMeasureWindow(payload_template *packet);
RESULT ControlKvoCamDeviceAfmGetMeasureWindow(payload_template *packet);
/* Auto group: auto exposure and auto white balance */
RESULT ControlKvoCamDeviceRegisterAeLib(payload_template *packet);
RESULT ControlKvoCamDeviceUnRegisterAeLib(payload_template *packet);
RESULT ControlKvoCamDeviceAeSetMode(payload_template *packet);
RESULT ControlKvoCamDeviceAeGetMode(payload_template *packet);
RESULT ControlKvoCamDeviceAeSetRoi(payload_template *packet);
RESULT ControlKvoCamDeviceAeGetRoi(payload_template *packet);
RESULT ControlKvoCamDeviceAeSetExpTable(payload_template *packet);
RESULT ControlKvoCamDeviceAeGetExpTable(payload_template *packet);
RESULT ControlKvoCamDeviceAeGetResult(payload_template *packet);
RESULT ControlKvoCamDeviceRegisterAwbLib(payload_template *packet);
RESULT ControlKvoCamDeviceUnRegisterAwbLib(payload_template *packet);
RESULT ControlKvoCamDeviceAwbSetMode(payload_template *packet);
RESULT ControlKvoCamDeviceAwbGetMode(payload_template *packet);
RESULT ControlKvoCamDeviceAwbSetRoi(payload_template *packet);
RESULT ControlKvoCamDeviceAwbGetRoi(payload_template *packet);
RESULT ControlKvoCamDeviceAwbGetColorTempWeight(payload_template *packet);
RESULT ControlKvoCamDeviceAwbGetResult(payload_template *packet);

/* pipe group. The sub-block switches of a block by identifier; one not the block's: 0, nothing done. */
RESULT ControlKvoCamDeviceDmscSubFuncEnaDisable(payload_template *packet, uint32_t id);
RESULT ControlKvoCamDeviceEeSubFuncEnaDisable(payload_template *packet, uint32_t id);
RESULT ControlKvoCamDeviceRgbirSubFuncEnaDisable(payload_template *packet, uint32_t id);
RESULT ControlKvoCamDeviceGtmBlackWhiteCorrectionEnable(payload_template *packet);
RESULT ControlKvoCamDeviceGtmBlackWhiteCorrectionDisable(payload_template *packet);
RESULT ControlKvoCamDeviceWdrHaloColorFadingEnable(payload_template *packet);
RESULT ControlKvoCamDeviceWdrHaloColorFadingDisable(payload_template *packet);

/* measurement and small blocks */
RESULT ControlKvoCamDeviceFusaSubFuncEnaDisable(payload_template *packet, uint32_t id);
RESULT ControlKvoCamDeviceFusaTimeoutEnable(payload_template *packet);
RESULT ControlKvoCamDeviceFusaRegisterEventCb(payload_template *packet);
RESULT ControlKvoCamDeviceFusaDeRegisterEventCb(payload_template *packet);
RESULT ControlKvoCamDeviceCprocSetRange(payload_template *packet);
RESULT ControlKvoCamDeviceCprocGetRange(payload_template *packet);
RESULT CtrlKvoCamDeviceExpV2SetMeasureWindow(payload_template *packet);
RESULT CtrlKvoCamDeviceExpV2GetMeasureWindow(payload_template *packet);
RESULT CtrlKvoCamDeviceExpV2GetStatistics(payload_template *packet);

#ifdef __cplusplus
}
#endif

#endif

/* The device, buffer, sensor and system command wrappers. Each reads its words from the
 * message after the instance word, calls the camera device of gInst[instance] and writes its
 * answer back only on success. A payload shorter than the words a command reads or answers
 * is refused with RET_WRONG_CONFIG before anything is called. */
#ifndef CONTROL_DEVICE_H
#define CONTROL_DEVICE_H

#include "control.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The bus monitor's settings of the last command 353: its routing word, the high memory
 * address and the 64-bit addressing flag. */
typedef struct ControlAtmData_s {
  uint32_t routing;
  uint32_t highAddr;
  uint32_t is64Bit;
} ControlAtmData_t;

RESULT ControlKvoCamDeviceCreate(payload_template *packet);
/* The calibration memory the load reads: null for the core's own area (just below its private
 * memory; tests point it at their own), and its size. */
extern uint8_t *cam_load_calib;
extern uint32_t cam_load_calib_size;
/* Loads the calibration memory into the device of the memory's instance identifier. Every
 * section must end inside the area (else RET_WRONG_CONFIG), the identifier must be below 96
 * (RET_INVALID_PARM) with a device (RET_WRONG_HANDLE), before anything is copied; a failed heap
 * copy answers RET_OUT_OF_MEMORY. Then word 0 becomes that identifier and the payload grows
 * by 4; the load's result. */
RESULT ControlKvoCamDeviceLoadCalibration(payload_template *packet);
/* A successful destroy clears the instance's handle. */
RESULT ControlKvoCamDeviceDestory(payload_template *packet);
RESULT ControlKvoCamDeviceSetOutFormat(payload_template *packet);
RESULT ControlKvoCamDeviceSetInFormat(payload_template *packet);
RESULT ControlKvoCamDeviceGetOutFormat(payload_template *packet);
RESULT ControlKvoCamDeviceGetInFormat(payload_template *packet);
RESULT ControlKvoCamDeviceSetIspWindow(payload_template *packet);
RESULT ControlKvoCamDeviceGetIspWindow(payload_template *packet);
RESULT ControlKvoCamDeviceConnectCamera(payload_template *packet);
RESULT ControlKvoCamDeviceDisconnectCamera(payload_template *packet);
RESULT ControlKvoCamDeviceStartStreaming(payload_template *packet);
RESULT ControlKvoCamDeviceStopStreaming(payload_template *packet);
RESULT ControlKvoCamDeviceSetPathStreaming(payload_template *packet);
RESULT ControlKvoCamDeviceGetPathStreaming(payload_template *packet);
/* A size of 0 answers RET_WRONG_CONFIG. */
RESULT ControlKvoCamDeviceAllocResMemory(payload_template *packet);
/* Only a block an allocation of the same instance gave: any other address answers
 * RET_FAILURE and frees nothing. */
RESULT ControlKvoCamDeviceFreeResMemory(payload_template *packet);
/* The register address must be one aligned word of the device's ISP window (below 0x10000):
 * any other answers RET_INVALID_PARM and reaches nothing. */
RESULT ControlKvoCamDeviceWriteRegister(payload_template *packet);
RESULT ControlKvoCamDeviceReadRegister(payload_template *packet);
/* Takes from the payload only the leading 412 bytes of the metadata record, the part the
 * device reads; a shorter payload answers RET_WRONG_CONFIG. */
RESULT ControlKvoCamDeviceConfigMetadata(payload_template *packet);
RESULT ControlKvoCamDeviceNrRelocEnable(payload_template *packet);
RESULT ControlKvoCamDeviceNrRelocDisable(payload_template *packet);
RESULT ControlKvoCamDeviceSetIspLowPower(payload_template *packet);
RESULT ControlKvoCamDeviceModuleAutoCtrlSetConfig(payload_template *packet);
RESULT ControlKvoCamDeviceModuleAutoCtrlGetConfig(payload_template *packet);
/* Events 0x1011 and 0x5000 go to Linux as 392; any other answers RET_NOT_SUPPORT. 0x1011
 * takes the safety slot that command 91 also takes (RET_BUSY while it is held). */
RESULT ControlKvoCamDeviceIspNotifyRegisterEventCb(payload_template *packet);
/* Empties that safety slot; an exception registration stays. */
RESULT ControlKvoCamDeviceIspNotifyDeRegisterEventCb(payload_template *packet);
RESULT ControlKvoCamDeviceSwFastStop(payload_template *packet);
RESULT ControlKvoCamDeviceHwSystemReset(payload_template *packet);
RESULT ControlKvoCamDeviceSwFastStart(payload_template *packet);
RESULT copy_FMC_ID(payload_template *packet);

RESULT ControlKvoCamDeviceInitBufChain(payload_template *packet);
RESULT ControlKvoCamDeviceDeInitBufChain(payload_template *packet);
RESULT ControlKvoCamDeviceGetBufferSize(payload_template *packet);
/* N is accepted only while the whole description lies inside the payload; in mode 1 every
 * buffer must lie inside the core's private memory. Either refusal: RET_WRONG_CONFIG. */
RESULT ControlKvoCamDeviceCreateBufPool(payload_template *packet);
RESULT ControlKvoCamDeviceDestoryBufPool(payload_template *packet);
RESULT ControlKvoCamDeviceSetupBufMgmt(payload_template *packet);
RESULT ControlKvoCamDeviceReleaseBufMgmt(payload_template *packet);
RESULT ControlKvoCamDeviceDeQueBuffer(payload_template *packet);
RESULT ControlKvoCamDeviceEnQueBuffer(payload_template *packet);
RESULT ControlKvoCamDeviceGetBufMgmt(payload_template *packet);
/* The full-buffer notification of output chains 0 to 3: the buffer goes to Linux as 390, or
 * as 394 in compatibility mode. */
RESULT CtrlCamDeviceFullBufferQueNotifyCb(uint32_t event, void *pUserData);

/* ISP notification events (0x1011 with the 36-byte safety values, 0x5000 with the 33-byte
 * auto-control exception) of the device userContext go to Linux as 392; safety events of
 * command 91's registration as 391. Each waits, at most 5 s, for Linux's acknowledgement of
 * that command (by instance and cookie) in the raising thread, which must not be the inbound
 * thread. Nothing is sent for null data, another event, or a handle not in gInst. */
void NotifyEventCbFunc(uint32_t eventId, void *data, void *userContext);
void FusaEventCbFunc(uint32_t eventId, CamDeviceFuSaMisVal_t *pMisVal, void *userContext);

RESULT ControlHalI2cInit(payload_template *packet);
RESULT SetATM(payload_template *packet);
RESULT copy_resizer_data(payload_template *packet);
int configure_resizer(uint32_t selector, uint32_t enable1, uint32_t format1, uint32_t enable2, uint32_t format2);
/* Pulses the reset register of the instance's pipe (word 0 / 16); a pipe without one answers
 * RET_INVALID_PARM and writes nothing. */
int Isp_softReset(payload_template *packet);
RESULT set_rpu_fw_compatability_flag(payload_template *packet);

#ifdef __cplusplus
}

namespace control {
/* Runs the row of id; RET_NOT_SUPPORT when it has none. */
RESULT runRow(payload_template *packet, uint32_t id);
bool hasDeviceRow(uint32_t id);
RESULT loadCalibration(payload_template *packet);
/* The index of handle in gInst, or 96. */
uint32_t instanceOfHandle(const void *handle);
ControlAtmData_t atmData();
}  // namespace control
#endif

#endif

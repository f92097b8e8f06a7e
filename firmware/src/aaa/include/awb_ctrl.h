/* The AWB controller of one camera: registration with an AWB library, start, stop and state,
 * mode, regions and the memory-input frame values, the configuration with its range check, the
 * calibration read from the calibration store, the per-frame run on the exposure statistics
 * with its white-balance writes to the ISP or the sensor, the result and the metadata path.
 * Every call takes the controller first and answers a RESULT; one mutex per controller guards
 * it, and a frame holds it across the library run and its writes. */
#ifndef AWB_CTRL_H
#define AWB_CTRL_H

#include <stdint.h>

#include "awbi.h"
#include "cam_calibdb_api.h"
#include "cam_device_api.h"
#include "isi.h"
#include "lumic_drv_api.h"
#include "lumic_isp_pipe_api.h"
#include "oslayer.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define AWB_CTRL_HISTORY 5u /* rows of the gain history: a delay of at most 4 frames */

typedef enum AwbCtrlState_e {
  AWB_CTRL_STATE_INITIALIZED = 1,
  AWB_CTRL_STATE_STOPPED = 2,
  AWB_CTRL_STATE_RUNNING = 3,
  AWB_CTRL_STATE_LOCKED = 4 /* converged: no gains are written */
} AwbCtrlState_t;

typedef struct AwbCtrlContext_s AwbCtrlContext_t;

typedef struct AwbCtrlConfig_s {
  uint8_t index;
  const AwbiLib_t *pAwbiLib;
  LumicDrvHandle_t hLumic;
  IsiSensorHandle_t hSensor; /* ignored with memoryInput */
  AwbCtrlContext_t *hAwbCtrl; /* out */
  uint32_t memoryInput;       /* 1 when the camera is fed from memory */
} AwbCtrlConfig_t;

struct AwbCtrlContext_s {
  uint8_t index;
  uint32_t state;
  uint32_t prevState;
  LumicDrvHandle_t hLumic;
  IsiSensorHandle_t hSensor;
  AwbiHandle_t hAwbiHandle;
  IsiSensorMode_t sensorMode;
  uint32_t memoryInput;
  float32_t imageGain;
  float32_t imageIntTime;
  uint32_t attributesPending;
  AwbiOutput_t output;
  AwbiInput_t input;
  uint32_t awbFrameCal;
  uint8_t frameCounter;
  uint8_t ispWbDelay;
  uint8_t sensorWbDelay;
  uint8_t wbDelay;
  float32_t wbGainHistory[AWB_CTRL_HISTORY][4]; /* oldest first */
  uint8_t convergeFrames;
  IsiSensorIspStatus_t ispStatus;
  osMutex mutex;
};

typedef struct AwbCtrlResult_s {
  uint16_t awbCCT; /* untouched when cctValid is 0 */
  uint8_t weightsValid;
  uint8_t cctValid;
  uint8_t gainsValid;
  float32_t wbGain[4];
  float32_t illuWeight[AWB_ILLUMINATIONS];
} AwbCtrlResult_t;

typedef struct AwbCtrlMetaDataInput_s {
  uint32_t metaValue;
  float32_t wbGain[4];
} AwbCtrlMetaDataInput_t;

typedef struct AwbCtrlImageMode_s {
  float32_t gain;    /* analog times digital */
  float32_t intTime; /* seconds */
} AwbCtrlImageMode_t;

typedef struct AwbCtrlResolution_s {
  uint16_t width;
  uint16_t height;
} AwbCtrlResolution_t;

/* The ISP module calls the controller makes: the ISP driver's, or a test's. */
typedef struct AwbCtrlIspOps_s {
  RESULT (*getMeasuringWindow)(LumicDrvHandle_t h, uint16_t *hOffset, uint16_t *vOffset, uint16_t *width,
                               uint16_t *height);
  RESULT (*wbGetGains)(LumicDrvHandle_t h, LumicIspWbGains_t *gains);
  RESULT (*wbSetGains)(LumicDrvHandle_t h, const LumicIspWbGains_t *gains);
  RESULT (*rgbirIsEnabled)(LumicDrvHandle_t h, uint32_t *enabled);
  RESULT (*rgbirGetBlackLevel)(LumicDrvHandle_t h, LumicIspRgbirBls_t *levels);
  RESULT (*cmpdGetBlackLevel)(LumicDrvHandle_t h, LumicIspCmpdBls_t *levels);
  RESULT (*cmpdExpandIsActivated)(LumicDrvHandle_t h, uint32_t *enabled);
  RESULT (*dgGetConfig)(LumicDrvHandle_t h, LumicIspDgConfig_t *config);
} AwbCtrlIspOps_t;
/* NULL puts the ISP driver's calls back. Not for use while a controller runs a frame. */
void AwbCtrlSetIspOps(const AwbCtrlIspOps_t *ops);

RESULT AwbCtrlRegister(AwbCtrlConfig_t *config);
RESULT AwbCtrlUnRegister(AwbCtrlContext_t *ctx, uint8_t index);
RESULT AwbCtrlStart(AwbCtrlContext_t *ctx);
RESULT AwbCtrlStop(AwbCtrlContext_t *ctx);
RESULT AwbCtrlGetStatus(AwbCtrlContext_t *ctx, uint32_t *state);
/* The mode by address, as the AE controller takes its own: any 32 bits may come. */
RESULT AwbCtrlSetMode(AwbCtrlContext_t *ctx, const CamDeviceAwbMode_t *mode);
RESULT AwbCtrlGetMode(AwbCtrlContext_t *ctx, CamDeviceAwbMode_t *mode);
RESULT AwbCtrlSetRoi(AwbCtrlContext_t *ctx, const CamDeviceRoi_t *roi);
RESULT AwbCtrlGetRoi(AwbCtrlContext_t *ctx, CamDeviceRoi_t *roi);
RESULT AwbCtrlImageModeSetConfig(AwbCtrlContext_t *ctx, const AwbCtrlImageMode_t *image);

RESULT AwbCtrlSetConfig(AwbCtrlContext_t *ctx, const CamDeviceAwbConfig_t *config);
RESULT AwbCtrlGetConfig(AwbCtrlContext_t *ctx, CamDeviceAwbConfig_t *config);
/* Reads the calibration store without the controller's mutex. */
RESULT AwbCtrlGetCalibData(AwbCtrlContext_t *ctx, CamCalibDbHandle_t store, const AwbCtrlResolution_t *resolution,
                           AwbCtrlCalibData_t *calib);
RESULT AwbCtrlSetCalibData(AwbCtrlContext_t *ctx, const AwbCtrlCalibData_t *calib);

/* Per frame, in the thread that delivers the ISP's measurement events. */
RESULT AwbCtrlGetStatisticExpV2(AwbCtrlContext_t *ctx, const uint32_t *statistics);
RESULT AwbCtrlExcute(AwbCtrlContext_t *ctx);
RESULT AwbCtrlGetResult(AwbCtrlContext_t *ctx, AwbCtrlResult_t *result);
/* Without the mutex, in the measurement-event thread, while the controller is not running. */
RESULT AwbCtrlMetaDataExcute(AwbCtrlContext_t *ctx, const AwbCtrlMetaDataInput_t *input, AwbiMetaDataOutput_t *output);

#ifdef __cplusplus
}
#endif

#endif

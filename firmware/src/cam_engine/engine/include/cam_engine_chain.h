/* The per-frame auto-control chain: the measurement events, the event callbacks of the layer
 * above (safety event, auto-control exception), the per-frame metadata record of an image
 * input, and the registration of the AE and AWB controllers the chain runs. */
#ifndef CAM_ENGINE_CHAIN_H
#define CAM_ENGINE_CHAIN_H

#include <stddef.h>
#include <stdint.h>

#include "awbi.h"
#include "aei.h"
#include "cam_device_api.h"
#include "cam_engine_api.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define CAM_ENGINE_EVENT_CLASS_MASK 0xFFFFF000u
#define CAM_ENGINE_EVENT_CLASS_ISP 0x1000u
#define CAM_ENGINE_EVENT_CLASS_MI 0x2000u
#define CAM_ENGINE_EVENT_ISP_FUSA 0x1011u
#define CAM_ENGINE_EVENT_AUTO_CTRL_EXCEPTION 0x5000u

typedef void (*CamEngineEventCb_t)(uint32_t event, void *pEventData, void *pUserContext);

#define CAM_ENGINE_EXCEPTION_NAME 32u

/* The data of event 0x5000; the layer above copies exactly its 33 bytes to Linux. */
typedef struct {
  char moduleName[CAM_ENGINE_EXCEPTION_NAME]; /* NUL-terminated, zero-filled */
  uint8_t result;                            /* low byte of the module's per-frame result */
} CamEngineExceptionInfo_t;

#define CAM_ENGINE_META_AWB_WEIGHTS 7u

typedef struct {
  uint32_t seconds; /* whole seconds, rounded */
  uint32_t reserved[2];
} CamEngineMetaTimeMax_t;

/* The per-frame metadata of an image input, built by the camera device core. */
typedef struct {
  float sensorGain[4];         /* per exposure: analog times digital gain */
  float integrationTimeSec[4];
  CamEngineMetaTimeMax_t integrationTimeMaxSec[4];
  uint32_t frameCount;
  float awbWeights[CAM_ENGINE_META_AWB_WEIGHTS]; /* the engine's: the last metadata AWB step */
  float junctionTemperature;                   /* the first word of the metadata AWB input */
  uint32_t awbMetaInput[4];
  uint32_t reserved0[12];
  CamDeviceRawChannelFloat_t wbGain[4];
  CamDeviceRawChannelFloat_t ispWbGain;
  CamDeviceRawChannelFloat_t ispDgain;
  uint32_t integrationTime[4]; /* microseconds */
  CamDeviceIntegerRange_t integrationTimeRange[4];
  float analogGain[4];
  CamDeviceFloatRange_t analogGainRange[4];
  float digitalGain[4];
  CamDeviceFloatRange_t digitalGainRange[4];
  uint32_t reserved1;
  float luxIndex;
  float totalGain;
  uint32_t ccmEnable;
  float ccMatrix[9];
  float ccOffset[3];
  uint32_t aeMode;  /* 1: AE under metadata control */
  uint32_t awbMode; /* 1: AWB under metadata control */
} CamEngineFrameMetadata_t;

/* The measurement callback of every measurement unit: the chain's entry. */
void CamEngineLumicDrvMeasureCb(uint32_t event, void *pResult, void *pUserContext);

/* 0; 9 null callback or no ISP driver; 8 null handle; 2 unsupported class or event; 12 not
 * initialized or running; 3 an exception callback already registered; else the safety
 * registration's result. */
RESULT CamEngineIspNotifyRegisterEventCb(CamEngineHandle_t hCamEngine, uint32_t event, CamEngineEventCb_t func,
                                         void *pUserContext);
RESULT CamEngineAutoCtrlRegisterExceptionCb(CamEngineHandle_t hCamEngine, CamEngineEventCb_t func, void *pUserContext);
/* Raises event 0x5000 for a module in the calling thread. */
void CamEngineAutoCtrlExceptionCb(CamEngineHandle_t hCamEngine, const char *moduleName, RESULT result);

/* Replaces the engine's per-frame metadata whole and marks it valid: the chain sees the old
 * record or the new one. 8 null handle, 9 null record. */
RESULT CamEngineStoreFrameMetadata(CamEngineHandle_t hCamEngine, const CamEngineFrameMetadata_t *pMetadata);
/* The per-frame metadata call of an image input: the digital gain applied, the AWB controller
 * told the frame's gain and exposure, then the record stored. 0; 8 null handle; 9 null record
 * or, for the firmware's own AWB, no AWB controller; 2 a sensor type other than 0 to 2; else
 * the digital-gain or AWB result. */
RESULT CamEngineSetPerFrameMetadata(CamEngineHandle_t hCamEngine, const CamEngineFrameMetadata_t *pMetadata);

/* The AE and AWB controllers; registration and removal wait for a running frame. */
RESULT CamEngineAeRegister(CamEngineHandle_t hCamEngine, const AeiLib_t *pAeiLib);
RESULT CamEngineAeUnRegister(CamEngineHandle_t hCamEngine);
RESULT CamEngineAwbRegister(CamEngineHandle_t hCamEngine, const AwbiLib_t *pAwbiLib);
RESULT CamEngineAwbUnRegister(CamEngineHandle_t hCamEngine);

/* Test support: called after every step of the chain ("AE", "AWB", then the modules) with
 * the step's name, its result and what the frame's steps had handed on by then. The last
 * step's name: once per frame whose chain ran through, after everything else it did. */
#define CAM_ENGINE_CHAIN_LAST_STEP "AWdr"
typedef struct {
  float control;        /* the frame's control value */
  uint32_t ccmAwbValid; /* colour correction's AWB-valid flag */
  const float *ccmWeights;
  uint32_t lscAwbValid; /* lens shading's */
  const float *lscWeights;
  float edr; /* tone mapping's output, wide dynamic range's input */
  uint32_t edrValid;
} CamEngineChainView_t;
typedef void (*CamEngineChainObserver_t)(const char *step, RESULT result, const CamEngineChainView_t *pView,
                                         void *pUserContext);
void CamEngineSetChainObserver(CamEngineHandle_t hCamEngine, CamEngineChainObserver_t func, void *pUserContext);

#ifdef __cplusplus
}
#define CAM_ENGINE_CHAIN_ASSERT_ static_assert
#else
#define CAM_ENGINE_CHAIN_ASSERT_ _Static_assert
#endif

CAM_ENGINE_CHAIN_ASSERT_(sizeof(CamEngineExceptionInfo_t) == 33 && offsetof(CamEngineExceptionInfo_t, result) == 32,
                         "exception record: 33 bytes");
CAM_ENGINE_CHAIN_ASSERT_(offsetof(CamEngineFrameMetadata_t, integrationTimeMaxSec) == 32 &&
                             offsetof(CamEngineFrameMetadata_t, frameCount) == 80 &&
                             offsetof(CamEngineFrameMetadata_t, awbWeights) == 84 &&
                             offsetof(CamEngineFrameMetadata_t, junctionTemperature) == 112 &&
                             offsetof(CamEngineFrameMetadata_t, awbMetaInput) == 116 &&
                             offsetof(CamEngineFrameMetadata_t, wbGain) == 180,
                         "frame metadata: sensor values and the AWB words");
CAM_ENGINE_CHAIN_ASSERT_(offsetof(CamEngineFrameMetadata_t, ispWbGain) == 244 &&
                             offsetof(CamEngineFrameMetadata_t, ispDgain) == 260 &&
                             offsetof(CamEngineFrameMetadata_t, integrationTime) == 276 &&
                             offsetof(CamEngineFrameMetadata_t, integrationTimeRange) == 292 &&
                             offsetof(CamEngineFrameMetadata_t, analogGain) == 340 &&
                             offsetof(CamEngineFrameMetadata_t, analogGainRange) == 356 &&
                             offsetof(CamEngineFrameMetadata_t, digitalGain) == 404 &&
                             offsetof(CamEngineFrameMetadata_t, digitalGainRange) == 420,
                         "frame metadata: gains, times and ranges");
CAM_ENGINE_CHAIN_ASSERT_(offsetof(CamEngineFrameMetadata_t, luxIndex) == 472 &&
                             offsetof(CamEngineFrameMetadata_t, totalGain) == 476 &&
                             offsetof(CamEngineFrameMetadata_t, ccmEnable) == 480 &&
                             offsetof(CamEngineFrameMetadata_t, ccMatrix) == 484 &&
                             offsetof(CamEngineFrameMetadata_t, ccOffset) == 520 &&
                             offsetof(CamEngineFrameMetadata_t, aeMode) == 532 &&
                             offsetof(CamEngineFrameMetadata_t, awbMode) == 536 &&
                             sizeof(CamEngineFrameMetadata_t) == 540,
                         "frame metadata: AE values, colour correction, modes");
#undef CAM_ENGINE_CHAIN_ASSERT_

#endif

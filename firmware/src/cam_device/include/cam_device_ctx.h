/* The private records of a camera device: its context with the four state words, the
 * engine interface, the buffer control with its chains, the sensor context, the calibration
 * context and the records the command server hands in (pool configuration, calibration
 * record). The module interface reads and writes the same context. */
#ifndef CAM_DEVICE_CTX_H
#define CAM_DEVICE_CTX_H

#include <stdint.h>

#include "buf_mgmt.h"
#include "cam_calibdb_api.h"
#include "cam_device_api.h"
#include "cam_engine_api.h"
#include "isi.h"
#include "kvo_mmb.h"
#include "oslayer.h"
#include "vin_drv.h"

#ifdef __cplusplus
#include <atomic>
typedef std::atomic<uint32_t> CamDeviceAtomicWord_t;
#define CAMDEV_ATOMIC(T) std::atomic<T>
extern "C" {
#else
typedef _Atomic uint32_t CamDeviceAtomicWord_t;
#define CAMDEV_ATOMIC(T) _Atomic(T)
#endif

#define CAMDEV_HW_PIPES 6u
#define CAMDEV_VT_DEVICES 16u
#define CAMDEV_OUT_PATHS 5u
#define CAMDEV_IN_PATHS 3u
#define CAMDEV_BUF_CHAINS 8u

/* Device states. */
#define CAMDEV_STATE_NONE 0u
#define CAMDEV_STATE_CREATED 1u
#define CAMDEV_STATE_CONNECTED 2u
#define CAMDEV_STATE_STREAMING 3u

/* Engine states as the device sees them. */
#define CAMDEV_ENGINE_NONE 0u
#define CAMDEV_ENGINE_IDLE 1u
#define CAMDEV_ENGINE_STARTED 2u
#define CAMDEV_ENGINE_STREAMING 3u

/* Chain states. */
#define CAMDEV_CHAIN_CREATED 1u
#define CAMDEV_CHAIN_POOL 2u
#define CAMDEV_CHAIN_RUNNING 3u

typedef struct CamDeviceCtx_s CamDeviceCtx_t;

/* The engine-side read format of one input path. */
typedef struct CamDeviceInMiFmt_s {
  uint32_t width;
  uint32_t height;
  uint32_t dataFormat;
  uint32_t bayer;
  uint32_t miAlign;
} CamDeviceInMiFmt_t;

/* The four events the instance thread waits on and the engine state the engine thread
 * writes. */
typedef struct CamDeviceEngItfCtx_s {
  osEvent eventStart;
  osEvent eventStop;
  osEvent eventStartStreaming;
  osEvent eventStopStreaming;
  CamDeviceCtx_t *pCamDevCtx; /* set at connect */
  CamDeviceAtomicWord_t engineState;
} CamDeviceEngItfCtx_t;

/* What create-pool is given. */
typedef struct CamDeviceBufPoolConfig_s {
  uint32_t bufMode; /* 1 caller's buffers, 2 firmware memory */
  uint32_t bufNum;
  uint32_t bufSize;
  uint32_t *pBufBaseList;
  uint32_t isMapped;
  uint32_t *pIplAddrList;
} CamDeviceBufPoolConfig_t;

/* One buffer chain. `held` marks the descriptors Linux holds (handed out by a dequeue and
 * not yet enqueued again): an enqueue accepts only those. */
typedef struct CamDeviceBufChainCtx_s {
  uint32_t state;
  uint32_t bufMode;
  uint32_t chainId;
  BufMgmtCtx_t *bufMgmtHandle;
  uint32_t blockNum;
  uint32_t bufSize;
  uint32_t *pBufBaseList;
  uint32_t *pIplAddrList;
  osEvent rdmaDoneEvent;
  uint32_t userData;
  CamDeviceAtomicWord_t *held; /* one word a pool descriptor */
  uint32_t heldNum;
} CamDeviceBufChainCtx_t;

typedef struct CamDeviceBufCtrlCtx_s {
  CamDeviceBufChainCtx_t *pBufChainCtx[CAMDEV_BUF_CHAINS];
  uint32_t chainRunning[CAMDEV_BUF_CHAINS];
  uint32_t ispHwId;
  uint32_t instanceId;
  uint32_t workMode;
  uint32_t inputType;
  CamDeviceCtx_t *pCamDevCtx;
} CamDeviceBufCtrlCtx_t;

/* The receiver side of a sensor, written by the platform initialisation. */
typedef struct CamDeviceSensorItf_s {
  uint32_t vinType;      /* 1 MIPI, 4 or 8 parallel */
  uint32_t dataMode;     /* 1 CCIR, 4 raw */
  uint32_t ccirSequence; /* 0..3 */
  uint32_t sampleEdge;
  uint32_t hSyncPolarity;
  uint32_t vSyncPolarity;
  uint32_t laneCount; /* 1, 2 or 4 */
} CamDeviceSensorItf_t;

typedef struct CamDeviceSensorCtx_s {
  uint32_t instanceId;
  uint32_t inputType; /* 1: the receiver belongs to the sensor */
  uint32_t state;     /* 0 none, 1 initialised, 2 registered, 3 streaming */
  char pSensorName[20];
  IsiSensorHandle_t hSensor;
  IsiSensorCaps_t caps;
  CamDeviceSensorItf_t itf;
  CamDeviceSensorType_t sensorType;
  CamDeviceStitchingMode_t stitchingMode;
  CamDeviceSensorNativeMode_t nativeMode;
  CamDeviceRawPattern_t bayerPattern;
  CamDeviceSensorAutoFocusMode_t afMode;
  uint32_t metadataEnabled;
  uint8_t expNum;
  uint8_t portIndex; /* I2C bus and MIPI index */
  VinDrvHandle_t *hVinDrv;
} CamDeviceSensorCtx_t;

typedef struct CamDeviceCalibCtx_s {
  char resolutionName[50];
  char defaultIllum[20];
  char defaultLscName[20];
  char defaultCcName[20];
} CamDeviceCalibCtx_t;

/* A caller's event callback with its context. The engine calls the device's own forwarder,
 * of the engine's callback type, with the record as its context. */
typedef struct CamDeviceNotifyCb_s {
  CAMDEV_ATOMIC(ispNotifyEventFunc_t) func;
  CAMDEV_ATOMIC(void *) pUserContext;
} CamDeviceNotifyCb_t;
typedef struct CamDeviceFuSaCb_s {
  CAMDEV_ATOMIC(CamDeviceEventFunc_t) func;
  CAMDEV_ATOMIC(void *) pUserContext;
} CamDeviceFuSaCb_t;

/* The notification classes a callback is registered for: ISP, MI, auto-control exception. */
#define CAMDEV_NOTIFY_CLASSES 3u

struct CamDeviceCtx_s {
  uint32_t ispHwId;
  uint32_t ispVtId;
  uint32_t instanceId;
  uint32_t workMode;
  uint32_t mcmPortId, mcmOperation, mcmSelection, mcmRegCfgMode;
  uint32_t tileOp, tileNum, xPices, yPices;
  uint32_t inputType;
  char sensorName[20];
  uint32_t outputType;
  uint32_t seqPriority;
  KvoMmbHandle_t *hHalHolder;
  CamCalibDbHandle_t hCamCalibDb;
  CamEngineHandle_t hCamEngine;
  uint32_t calibLoaded;
  CamDeviceCalibCtx_t calibCtx;
  uint32_t devState;
  uint32_t pipeState;
  uint8_t pathStreamingMask;
  CamDevicePipeOutFmt_t outFmt[CAMDEV_OUT_PATHS];
  CamDevicePipeInFmt_t inFmt[CAMDEV_IN_PATHS];
  CamDeviceInMiFmt_t inMiFmt[CAMDEV_IN_PATHS];
  CamDeviceWindow_t ispWindow[CAMDEV_OUT_PATHS];
  CamDeviceModuleEnableMask_t moduleEnableMask;
  CamDeviceEngItfCtx_t engItf;
  CamDeviceBufCtrlCtx_t bufCtrl;
  CamDeviceSensorCtx_t sensor;
  uint16_t inputWidth, inputHeight;
  uint32_t inputHdrMode;
  uint32_t inputBitWidth;
  uint32_t inputFormat;
  CamDeviceRawPattern_t inputBayerPattern;
  uint32_t inputAfMode;
  uint32_t inputState;
  CamDeviceRgbirOutPat_t rgbirOutPattern;
  uint32_t expV2CustomWindow;
  osMutex gcMutex;
  CamDeviceNotifyCb_t notifyCb[CAMDEV_NOTIFY_CLASSES];
  CamDeviceFuSaCb_t fusaCb;
};

/* The calibration record the load command builds from the calibration memory. */
typedef struct CamDeviceCalibFramerate_s {
  char name[50];
  float32_t fps;
} CamDeviceCalibFramerate_t;

typedef struct CamDeviceCalibResolution_s {
  char name[50];
  char id[50];
  uint16_t width;
  uint16_t height;
  const CamDeviceCalibFramerate_t *pFramerate;
  uint8_t framerateNumber;
} CamDeviceCalibResolution_t;

typedef struct CamDeviceCalibAwbGlobal_s {
  char name[50];
  char resolution[50];
  float32_t svdMeanValue[3];
  float32_t pcaMatrix[6];
  float32_t centerLine[3];
  float32_t afRg2[16], afMaxDist2[16], afRg1[16], afMaxDist1[16];
  float32_t afGlobalFade2[16], afGlobalGainDistance2[16], afGlobalFade1[16], afGlobalGainDistance1[16];
  float32_t fRgProjIndoorMin, fRgProjMax, fRgProjMaxSky, fRgProjOutdoorMin;
  char awbClipOutDoor[50];
  float32_t kFactor;
  float32_t afFade2[6];
  int32_t afCbMinRegionMax[6], afCrMinRegionMax[6], afMaxCSumRegionMax[6];
  int32_t afCbMinRegionMin[6], afCrMinRegionMin[6], afMaxCSumRegionMin[6];
  int32_t regionSize;
  float32_t regionSizeInc, regionSizeDec;
  float32_t dampCoefAdd, dampCoefSub, dampFilterThreshold, dampingCoefMin, dampingCoefMax, dampingCoefInit;
  int32_t expPriorFilterSizeMax, expPriorFilterSizeMin;
  float32_t expPriorMiddle;
} CamDeviceCalibAwbGlobal_t;

typedef struct CamDeviceCalibIllumination_s {
  char name[50];
  char doorType[50];
  float32_t invCovMatrix[4];
  float32_t gaussianScalingFactor;
  float32_t tau[2];
  float32_t gaussianMeanValue[2];
  char alscResolution[50];
  char alscProfile[200];
  float32_t manualWb[4];
  float32_t manualCcMatrix[9];
  float32_t manualCcOffset[3];
  char awbType[50];
  int32_t satGain[4], saturation[4];
  int32_t vigGain[4], vignetting[4];
  char accProfile[200];
} CamDeviceCalibIllumination_t;

typedef struct CamDeviceCalibLsc_s {
  char name[50];
  char resolution[50];
  char illumination[50];
  uint32_t sectors, no, xo, yo;
  uint32_t sectSizeX[32];
  uint32_t sectSizeY[32];
  int32_t vignetting;
  uint32_t sampleRed[33 * 33];
  uint32_t sampleGreenR[33 * 33];
  uint32_t sampleGreenB[33 * 33];
  uint32_t sampleBlue[33 * 33];
} CamDeviceCalibLsc_t;

typedef struct CamDeviceCalibCc_s {
  char name[50];
  float32_t saturation;
  float32_t ccMatrix[9];
  float32_t ccOffset[3];
  float32_t wb[4];
} CamDeviceCalibCc_t;

typedef struct CamDeviceCalibBls_s {
  char name[50];
  char resolution[50];
  int32_t data[4];
} CamDeviceCalibBls_t;

typedef struct CamDeviceCalibRecord_s {
  char date[50];
  char creator[50];
  char sensorName[50];
  char sampleName[50];
  char generatorVersion[50];
  const CamDeviceCalibResolution_t *pResolution;
  uint8_t resolutionNumber;
  const CamDeviceCalibAwbGlobal_t *pAwbGlobal;
  uint16_t awbGlobalNumber;
  const CamDeviceCalibIllumination_t *pIllumination;
  uint16_t illuminationNumber;
  const CamDeviceCalibLsc_t *pLsc;
  uint16_t lscNumber;
  const CamDeviceCalibCc_t *pCc;
  uint16_t ccNumber;
  const CamDeviceCalibBls_t *pBls;
  uint16_t blsNumber;
  char afpsDefault[50];
} CamDeviceCalibRecord_t;

#ifdef __cplusplus
}
#define CAMDEV_CTX_ASSERT_ static_assert
#else
#define CAMDEV_CTX_ASSERT_ _Static_assert
#endif

/* The sizes a 32-bit build gives the records the command server fills. */
#if UINTPTR_MAX == 0xffffffffu
CAMDEV_CTX_ASSERT_(sizeof(CamDeviceBufPoolConfig_t) == 24, "pool configuration");
CAMDEV_CTX_ASSERT_(sizeof(CamDeviceCalibResolution_t) == 112, "calibration resolution");
CAMDEV_CTX_ASSERT_(sizeof(CamDeviceCalibAwbGlobal_t) == 948, "calibration AWB global");
CAMDEV_CTX_ASSERT_(sizeof(CamDeviceCalibIllumination_t) == 768, "calibration illumination");
CAMDEV_CTX_ASSERT_(sizeof(CamDeviceCalibLsc_t) == 17852, "calibration LSC profile");
CAMDEV_CTX_ASSERT_(sizeof(CamDeviceCalibCc_t) == 120, "calibration CC profile");
CAMDEV_CTX_ASSERT_(sizeof(CamDeviceCalibBls_t) == 116, "calibration BLS profile");
#endif

#endif

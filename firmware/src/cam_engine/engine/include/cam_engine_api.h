/* The camera engine: one per camera device, between the camera device core and the ISP
 * driver. Its own thread runs every command that changes what the hardware does, in order;
 * the calls that queue such a command answer 14 (pending) and report the outcome later
 * through the completion callback, in the engine thread. */
#ifndef CAM_ENGINE_API_H
#define CAM_ENGINE_API_H

#include <stddef.h>
#include <stdint.h>

#include "buf_mgmt.h"
#include "cam_device_api.h"
#include "hal_api.h"
#include "kvo_mmb.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CamEngineContext_s CamEngineContext_t;
typedef CamEngineContext_t *CamEngineHandle_t;

typedef enum {
  CAM_ENGINE_STATE_INVALID = 0, /* being created, or shut down */
  CAM_ENGINE_STATE_INITIALIZED = 1,
  CAM_ENGINE_STATE_RUNNING = 2,
  CAM_ENGINE_STATE_STREAMING = 3,
} CamEngineState_t;

typedef enum {
  CAM_ENGINE_CMD_START = 1,
  CAM_ENGINE_CMD_STOP = 2,
  CAM_ENGINE_CMD_SHUTDOWN = 3,
  CAM_ENGINE_CMD_START_STREAMING = 4, /* pData: an osMalloc'd u32 frame count, freed by the engine */
  CAM_ENGINE_CMD_STOP_STREAMING = 5,
  CAM_ENGINE_CMD_ACQUIRE_LOCK = 6,
  CAM_ENGINE_CMD_RELEASE_LOCK = 7,
  /* internal notices */
  CAM_ENGINE_CMD_AAA_LOCKED = 1000,
  CAM_ENGINE_CMD_HW_STREAMING_FINISHED = 1020,
  CAM_ENGINE_CMD_HW_DMA_FINISHED = 1021,
  CAM_ENGINE_CMD_HW_DMA_TRANSFER = 1023,
  CAM_ENGINE_CMD_DROP_FRAME = 1024,
} CamEngineCmdId;

/* One queue item. */
typedef struct {
  CamEngineCmdId cmdId;
  void *pData;
} CamEngineCmd_t;

typedef void (*CamEngineCompletionCb_t)(CamEngineCmdId cmdId, RESULT result, void *pUserContext);

/* The engine's window record, laid out as the public device window. */
typedef struct {
  uint16_t hOffset;
  uint16_t vOffset;
  uint16_t width;
  uint16_t height;
} CamEngineWindow_t;

/* The creation record; CamEngineInit copies it and writes hCamEngine on success only. */
typedef struct {
  uint32_t cmdQueueDepth; /* not 0 */
  CamEngineCompletionCb_t completionCb; /* may be null */
  void *pUserContext;
  KvoMmbHandle_t *mmbHandle; /* not null */
  CamEngineHandle_t hCamEngine; /* out */
  uint32_t ispHwId; /* 0..5; the engine keeps the low byte */
  uint32_t instanceId;
  uint32_t inputType; /* 1 sensor through a port, 2 memory input */
  uint32_t workMode;  /* 1 single port, 2 memory read, 3 multi-camera */
  uint32_t portId;    /* 1..4 in work modes 1 and 3 */
  uint32_t mcmOption;    /* 1 or 2 in work mode 3 */
  uint32_t mcmSelection; /* 0 or 1 in work mode 3 */
  uint32_t mcmRegCfgMode; /* 1: configuration-status tracking while streaming */
  uint32_t outputType; /* 1..3 */
  uint32_t seqPriority; /* 1..16 */
  uint32_t cascade;
  uint32_t tileJointMode; /* 1..3, read only when tileProcess is not 0 */
  uint32_t tileProcess;   /* 0 single ISP, 1 or 2 */
  uint8_t xPieces;
  uint8_t yPieces;
  uint32_t sensorType; /* 0 linear, 1 stitching HDR, 2 native HDR */
} CamEngineConfig_t;

/* The video-input unit's buffer callbacks (user path 0 or 1; event ids 0x1001, 0x1002,
 * 0x2001, 0x2002, 0x3001). */
typedef RESULT (*CamEngineVideoInRequestCb_t)(uint32_t userPath, BufMgmtBuffer_t **ppBuffer, void *pContext);
typedef void (*CamEngineVideoInEventCb_t)(uint32_t event, BufMgmtBuffer_t *pBuffer, void *pContext);

/* The video-input unit as the engine drives it. By default the engine is bound to the
 * multi-camera raw-write unit; another table replaces it (tests). An empty slot leaves out
 * the steps that would use it; with `init` empty an engine has no video-input unit. */
typedef struct {
  RESULT (*init)(HalIspContext_t *hal, uint32_t path, void **ppVideoIn);
  RESULT (*release)(void *pVideoIn);
  RESULT (*start)(void *pVideoIn);
  RESULT (*stop)(void *pVideoIn);
  RESULT (*bypass)(void *pVideoIn, uint32_t on);
  RESULT (*registerRequestCb)(void *pVideoIn, CamEngineVideoInRequestCb_t func, void *pContext);
  RESULT (*deregisterRequestCb)(void *pVideoIn);
  RESULT (*registerEventCb)(void *pVideoIn, CamEngineVideoInEventCb_t func, void *pContext);
  RESULT (*deregisterEventCb)(void *pVideoIn);
  RESULT (*setPath)(void *pVideoIn, uint32_t path);
  /* width, height, format code 2..9, alignment code 0..2 */
  RESULT (*setMcmWrCfg)(void *pVideoIn, uint16_t width, uint16_t height, uint32_t format, uint32_t align);
} CamEngineVideoInOps_t;

/* Binds the table used by engines created afterwards; null binds the default unit again. */
void CamEngineSetVideoInOps(const CamEngineVideoInOps_t *pOps);

/* ---- Start ---- */
typedef enum {
  CAM_ENGINE_INPUT_SENSOR = 1, /* a sensor through a port; needs hSensor */
  CAM_ENGINE_INPUT_DMA = 2,    /* frames read from memory by the ISP */
  CAM_ENGINE_INPUT_TPG = 3,    /* the ISP's test-pattern generator */
  CAM_ENGINE_INPUT_IMAGE = 4,  /* raw image data through the acquisition, no sensor */
} CamEngineInputType_t;

typedef CamDeviceCcmManualConfig_t CamEngineCcmConfig_t;

/* Sensor and image inputs. */
typedef struct {
  uint32_t ifSelect; /* 1..4; 2 (SMIA) is refused */
  uint32_t sampleEdge, hSyncPolarity, vSyncPolarity, acqBayerPattern, subSampling, ccirSequence, fieldSelection,
      inputSelection;
  uint32_t inMode;
  CamEngineWindow_t acqWindow, outFormWindow, isWindow;
  uint32_t acqExtra;
} CamEngineSensorInput_t;

/* Memory (DMA) and test-pattern inputs. */
typedef struct {
  uint16_t imageWidth, imageHeight;
  const float *pWbGains;                   /* DMA: R, Gr, Gb, B */
  const CamEngineCcmConfig_t *pCcmConfig;  /* DMA */
  const void *pDmaInput;                   /* DMA: not null */
  uint32_t useTpgAcq;                      /* DMA: 1 programs the acquisition as for a test pattern */
  uint32_t fieldSelection, inputSelection;
  uint32_t ifSelect;
  uint32_t acqExtra;                       /* DMA */
  uint32_t hSyncPolarity, vSyncPolarity;   /* test pattern */
} CamEngineMemInput_t;

typedef struct {
  uint32_t type; /* CamEngineInputType_t */
  uint8_t inputBitWidth;
  uint32_t sensorType;  /* 0 linear, 1 stitching HDR, 2 native HDR */
  void *hSensor;        /* IsiSensorHandle_t, type 1 */
  uint32_t bayerPattern; /* DMA and test pattern: 17..20 */
  void *hCamCalibDb;    /* CamCalibDbHandle_t; a DMA input needs one, which is not kept */
  union {
    CamEngineSensorInput_t sensor; /* types 1 and 4 */
    CamEngineMemInput_t mem;       /* types 2 and 3 */
  };
} CamEngineStartConfig_t;

/* ---- Output paths ---- */
typedef struct {
  uint16_t width, height; /* at least 64 x 48 */
  uint32_t outType;
  uint32_t dataMode; /* 0, 1 switch the data output off; else 2..16, 18, 20 */
  uint32_t layout;   /* 1..3 */
  uint32_t alignMode; /* 0..4 */
  uint32_t yuvBit;    /* 0..2 */
  uint32_t swap[3];   /* 0, 1, 2, 4 or 8 */
  uint32_t yuvOrder;  /* 0..5 */
  uint32_t alpha;
  uint32_t bufOffset[4];
  uint32_t stride[2];
} CamEnginePathConfig_t;

/* Buffer settings: the first three members serve paths 0..4, the last three path 5 (the
 * memory input). */
typedef struct {
  uint32_t active;
  uint32_t path; /* 0..5 */
  BufMgmtCtx_t *hBufMgmt;
  uint32_t dmaActive;
  uint32_t reserved;
  BufMgmtCtx_t *hDmaBufMgmt;
} CamEngineBufMgmtConfig_t;

typedef struct {
  uint32_t sampleEdge, hSyncPolarity, vSyncPolarity, acqBayerPattern, subSampling, ccirSequence, fieldSelection,
      inputSelection;
  CamEngineWindow_t acqWindow, outFormWindow, isWindow;
  uint32_t acqExtra;
} CamEngineAcqConfig_t;

/* ---- Life cycle ---- */
RESULT CamEngineInit(CamEngineConfig_t *pConfig);
RESULT CamEngineShutDown(CamEngineHandle_t hCamEngine);
CamEngineState_t CamEngineGetState(CamEngineHandle_t hCamEngine);

/* ---- Commands ---- */
RESULT CamEngineStop(CamEngineHandle_t hCamEngine);
RESULT CamEngineStartStreaming(CamEngineHandle_t hCamEngine, uint32_t frames);
RESULT CamEngineStopStreaming(CamEngineHandle_t hCamEngine);
RESULT CamEngineSendCommand(CamEngineHandle_t hCamEngine, CamEngineCmd_t *pCommand);
void CamEngineCompleteCommand(CamEngineHandle_t hCamEngine, CamEngineCmdId cmdId, RESULT result);
void CamEngineSetState(CamEngineHandle_t hCamEngine, CamEngineState_t state);
RESULT CamEngineStart(CamEngineHandle_t hCamEngine, CamEngineStartConfig_t *pConfig);

/* ---- Paths, crop windows, buffer settings, resets (caller's thread, at once) ---- */
RESULT CamEngineSetPathConfig(CamEngineHandle_t hCamEngine, uint32_t path, const CamEnginePathConfig_t *pConfig);
RESULT CamEnginePathEnable(CamEngineHandle_t hCamEngine, uint32_t mask);
RESULT CamEnginePathDisable(CamEngineHandle_t hCamEngine, uint32_t mask);
RESULT CamEngineGetPathStatus(CamEngineHandle_t hCamEngine, uint32_t enable[7]);
RESULT CamEngineSetPathCropWindows(CamEngineHandle_t hCamEngine, const CamEngineWindow_t windows[3]);
RESULT CamEngineGetPathCropWindows(CamEngineHandle_t hCamEngine, CamEngineWindow_t windows[3]);
RESULT CamEngineSetBufMgmtConfig(CamEngineHandle_t hCamEngine, const CamEngineBufMgmtConfig_t *pConfig);
RESULT CamEngineSetupAcqConfig(CamEngineHandle_t hCamEngine, const CamEngineAcqConfig_t *pConfig);
RESULT CamEngineFastStop(CamEngineHandle_t hCamEngine);
RESULT CamEngineFastStart(CamEngineHandle_t hCamEngine);
RESULT CamEngineHwReset(CamEngineHandle_t hCamEngine);

/* The ISP driver's completion callback (user context: the engine). */
void CamEngineLumicDrvCommandCb(uint32_t command, uint32_t zero, uint32_t param, void *pUserContext);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(CamEngineCmd_t) == 2 * sizeof(void *), "CamEngineCmd_t is two words");
static_assert(offsetof(CamEngineCmd_t, pData) == sizeof(void *), "CamEngineCmd_t pData offset");
static_assert(sizeof(CamEngineWindow_t) == 8, "CamEngineWindow_t size");
#else
_Static_assert(sizeof(CamEngineCmd_t) == 2 * sizeof(void *), "CamEngineCmd_t is two words");
_Static_assert(offsetof(CamEngineCmd_t, pData) == sizeof(void *), "CamEngineCmd_t pData offset");
_Static_assert(sizeof(CamEngineWindow_t) == 8, "CamEngineWindow_t size");
#endif

#endif

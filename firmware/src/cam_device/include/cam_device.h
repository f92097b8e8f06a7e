/* The camera device core: instances, life cycle, engine configuration, connect and
 * streaming, device services, path formats, buffer chains, calibration loading and the
 * sensor. Every call takes the device handle first and answers a RESULT: 8 null handle,
 * 9 null record, 6 or 15 a value out of range, 12 a wrong state, 5 no memory, otherwise the
 * callee's result. */
#ifndef CAM_DEVICE_H
#define CAM_DEVICE_H

#include "cam_device_ctx.h"
#include "cam_engine_chain.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Instance table ---- */
void CamDeviceIspcoreInit(void);
RESULT CamDeviceRequestInstance(uint32_t hpId, CamDeviceCtx_t **ppCtx, uint32_t *pVdId);
RESULT CamDeviceFreeInstance(CamDeviceCtx_t *pCtx, uint32_t hpId);
RESULT CamDeviceInstanceIdMapping(uint32_t hpId, uint32_t vdId, uint32_t *pInstanceId);
RESULT CamDeviceHalHolderCreate(CamDeviceCtx_t *pCtx);
RESULT CamDeviceHalHolderRelease(CamDeviceCtx_t *pCtx);

/* ---- Life cycle and engine interface ---- */
RESULT KvoCamDeviceCreate(const CamDeviceCreateConfig *pConfig, CamDeviceHandle_t *pHandle);
RESULT KvoCamDeviceDestroy(CamDeviceHandle_t hCamDevice);
RESULT CamDeviceEngineStart(CamDeviceCtx_t *pCtx, CamEngineStartConfig_t *pConfig);
RESULT CamDeviceEngineStop(CamDeviceCtx_t *pCtx);
RESULT CamDeviceEngineStartStreaming(CamDeviceCtx_t *pCtx, uint32_t frames);
RESULT CamDeviceEngineStopStreaming(CamDeviceCtx_t *pCtx);
void CamDeviceEngineCbCompletion(CamEngineCmdId cmdId, RESULT result, void *pUserContext);

/* ---- Engine creation and start configuration ---- */
RESULT CamDeviceEngineInit(CamDeviceCtx_t *pCtx);
RESULT CamDeviceEngineDeinit(CamDeviceCtx_t *pCtx);
RESULT CamDeviceConvertInputType(uint32_t value, uint32_t *pOut);
RESULT CamDeviceConvertWorkMode(uint32_t value, uint32_t *pOut);
RESULT CamDeviceConvertMcmPortId(uint32_t value, uint32_t *pOut);
RESULT CamDeviceConvertOutputType(uint32_t value, uint32_t *pOut);
RESULT CamDeviceConvertPath(uint32_t value, uint32_t *pOut);
RESULT CamDeviceConvertAcqInputSelection(uint32_t value, uint32_t *pOut);
RESULT CamDeviceConvertAcqCCIRSequence(uint32_t value, uint32_t *pOut);
RESULT CamDeviceConvertAcqSignalPolarity(uint32_t value, uint32_t *pOut);
RESULT CamDeviceConvertAcqSampleEdge(uint32_t value, uint32_t *pOut);
RESULT CamDeviceConvertVinType(uint32_t value, uint32_t *pOut);
RESULT CamDeviceConvertBayerPattern(CamDeviceCtx_t *pCtx, uint32_t *pOut);
uint32_t CamDeviceGetMcmPortId(const CamDeviceCtx_t *pCtx);
RESULT CamDeviceConfigEngineMcmMode(const CamDeviceCtx_t *pCtx, CamEngineConfig_t *pConfig);
RESULT CamDeviceConfigEngineTileMode(const CamDeviceCtx_t *pCtx, CamEngineConfig_t *pConfig);
RESULT CamDeviceConfigEngineSensor(CamDeviceCtx_t *pCtx, CamEngineStartConfig_t *pConfig);
RESULT CamDeviceConfigEngineImage(CamDeviceCtx_t *pCtx, CamEngineStartConfig_t *pConfig);
RESULT CamDeviceConfigEngineTpg(CamDeviceCtx_t *pCtx, CamEngineStartConfig_t *pConfig);
RESULT CamDeviceVinDrvInitConfig(CamDeviceCtx_t *pCtx);
/* The receiver's kind, port and configuration of the sensor's mode, as the set-up opens it. */
RESULT CamDeviceVinConfig(CamDeviceCtx_t *pCtx, VinDrvInitConfig_t *pInit, VinDrvConfig_t *pConfig);
RESULT CamDeviceMcmDrvInitConfig(CamDeviceCtx_t *pCtx);
RESULT CamDeviceConfigEngineMPCtrl(CamDeviceCtx_t *pCtx);
/* The multi-camera write format and alignment of an input format 0..13; else 15. */
RESULT CamDeviceMcmWrFormat(uint32_t inFormat, uint32_t *pFormat, uint32_t *pAlign);
/* Test-pattern acquisition: bayer pattern 0..3, bit-depth code 0..2. */
typedef struct CamDeviceTpgAcq_s {
  uint32_t bayerPattern;
  uint32_t bitDepth;
  uint16_t width;
  uint16_t height;
} CamDeviceTpgAcq_t;
RESULT CamDeviceConfigEngineAcq(CamDeviceCtx_t *pCtx, const CamDeviceTpgAcq_t *pTpg);
RESULT CamDeviceEngineConfigBufMgmt(CamDeviceCtx_t *pCtx, uint32_t chainId);

/* ---- Connect, bring-up, streaming ---- */
RESULT KvoCamDeviceConnectCamera(CamDeviceHandle_t hCamDevice, const CamDeviceModuleEnableMask_t *pMask);
RESULT KvoCamDeviceDisconnectCamera(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceSetPathStreaming(CamDeviceHandle_t hCamDevice, const uint8_t *pMask);
RESULT KvoCamDeviceGetPathStreaming(CamDeviceHandle_t hCamDevice, uint8_t *pMask);
RESULT KvoCamDeviceStartStreaming(CamDeviceHandle_t hCamDevice, const uint8_t *pMask);
RESULT KvoCamDeviceStopStreaming(CamDeviceHandle_t hCamDevice, const uint8_t *pMask);
RESULT KvoCamDeviceSwFastStop(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceSwFastStart(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceHwSystemReset(CamDeviceHandle_t hCamDevice);
RESULT CamDeviceEnginePipelineEnable(CamDeviceCtx_t *pCtx, uint32_t enable);
RESULT CamDeviceSetPathStreaming(CamDeviceCtx_t *pCtx, const uint8_t *pMask);

/* ---- Device services ---- */
RESULT KvoCamDeviceWriteRegister(CamDeviceHandle_t hCamDevice, uint32_t addr, uint32_t value);
RESULT KvoCamDeviceReadRegister(CamDeviceHandle_t hCamDevice, uint32_t addr, uint32_t *pValue);
RESULT KvoCamDeviceConfigMetadata(CamDeviceHandle_t hCamDevice, const CamDeviceMetadataConfig_t *pConfig);
RESULT KvoCamDeviceNrRelocEnable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceNrRelocDisable(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceSetIspLowPower(CamDeviceHandle_t hCamDevice, uint32_t value);
RESULT KvoCamDeviceIspNotifyRegisterEventCb(CamDeviceHandle_t hCamDevice, ispNotifyEventId_t event,
                                            ispNotifyEventFunc_t func, void *pUserContext);
RESULT CamDeviceWriteRegister(CamDeviceCtx_t *pCtx, uint32_t addr, uint32_t value);
RESULT CamDeviceReadRegister(CamDeviceCtx_t *pCtx, uint32_t addr, uint32_t *pValue);
RESULT CamDeviceImageSetMetadata(CamDeviceCtx_t *pCtx, const CamDeviceMetadataConfig_t *pConfig);
RESULT CamDeviceNrRelocEnable(CamDeviceCtx_t *pCtx);
RESULT CamDeviceNrRelocDisable(CamDeviceCtx_t *pCtx);
RESULT CamDeviceSetIspLowPower(CamDeviceCtx_t *pCtx, uint32_t value);
/* The engine's per-frame record of a metadata record (the fields up to the CCM status). */
void CamDeviceMetadataToEngine(const CamDeviceMetadataConfig_t *pConfig, CamEngineFrameMetadata_t *pOut);
RESULT KvoCamDeviceAllocResMemory(CamDeviceHandle_t hCamDevice, uint32_t size, uint32_t *pAddr, uint32_t *pAddr2);
RESULT KvoCamDeviceFreeResMemory(CamDeviceHandle_t hCamDevice, uint32_t addr);
RESULT CamDeviceAllocResMemory(KvoMmbHandle_t *hMmb, uint32_t size, uint32_t *pAddr, uint32_t *pAddr2);
RESULT CamDeviceFreeResMemory(KvoMmbHandle_t *hMmb, uint32_t addr);

/* ---- Path formats and ISP windows ---- */
RESULT KvoCamDeviceSetOutFormat(CamDeviceHandle_t hCamDevice, uint32_t path, const CamDevicePipeOutFmt_t *pFmt);
RESULT KvoCamDeviceGetOutFormat(CamDeviceHandle_t hCamDevice, uint32_t path, CamDevicePipeOutFmt_t *pFmt);
RESULT KvoCamDeviceSetInFormat(CamDeviceHandle_t hCamDevice, uint32_t path, const CamDevicePipeInFmt_t *pFmt);
RESULT KvoCamDeviceGetInFormat(CamDeviceHandle_t hCamDevice, uint32_t path, CamDevicePipeInFmt_t *pFmt);
RESULT KvoCamDeviceSetIspWindow(CamDeviceHandle_t hCamDevice, uint32_t path, const CamDeviceWindow_t *pWindow);
RESULT KvoCamDeviceGetIspWindow(CamDeviceHandle_t hCamDevice, uint32_t path, CamDeviceWindow_t *pWindow);
RESULT CamDeviceEngineSetOutPathFmt(CamDeviceCtx_t *pCtx, uint32_t path);
RESULT CamDeviceCheckOutputTypeWithFormat(uint32_t path, const CamDevicePipeOutFmt_t *pFmt);
/* The engine's path configuration of an output format (the conversion alone). */
void CamDeviceOutFmtToPathConfig(uint32_t path, const CamDevicePipeOutFmt_t *pFmt, CamEnginePathConfig_t *pOut);

/* ---- Buffer chains ---- */
RESULT CamDeviceBufCtrlInit(CamDeviceCtx_t *pCtx);
RESULT CamDeviceBufCtrlDeInit(CamDeviceCtx_t *pCtx);
RESULT KvoCamDeviceInitBufChain(CamDeviceHandle_t hCamDevice, uint32_t chainId, const CamDeviceBufChainConfig_t *pConfig);
RESULT KvoCamDeviceDeInitBufChain(CamDeviceHandle_t hCamDevice, uint32_t chainId);
RESULT KvoCamDeviceCreateBufPool(CamDeviceHandle_t hCamDevice, uint32_t chainId, CamDeviceBufPoolConfig_t *pConfig);
RESULT KvoCamDeviceDestroyBufPool(CamDeviceHandle_t hCamDevice, uint32_t chainId);
RESULT KvoCamDeviceSetupBufMgmt(CamDeviceHandle_t hCamDevice, uint32_t chainId);
RESULT KvoCamDeviceReleaseBufMgmt(CamDeviceHandle_t hCamDevice, uint32_t chainId);
RESULT KvoCamDeviceEnQueBuffer(CamDeviceHandle_t hCamDevice, uint32_t chainId, BufMgmtBuffer_t *pBuffer);
RESULT KvoCamDeviceDeQueBuffer(CamDeviceHandle_t hCamDevice, uint32_t chainId, BufMgmtBuffer_t **ppBuffer);
RESULT KvoCamDeviceGetBufferSize(CamDeviceHandle_t hCamDevice, uint32_t chainId, uint32_t *pSize);
RESULT CamDeviceBufferQueNotifyCb(uint32_t event, void *pUserData);
RESULT CamDeviceConvertBufQueBlockType(uint32_t blockType, uint32_t *pOpMode);
/* The read-done bound of an input enqueue in milliseconds. */
uint32_t CamDeviceRdmaTimeoutMs(uint32_t width, uint32_t height);

/* ---- Calibration ---- */
RESULT KvoCamDeviceLoadCalibration(CamDeviceHandle_t hCamDevice, uint32_t defaultIllum,
                                   const CamDeviceCalibRecord_t *pRecord);
/* The loaders the load runs in this order, each filling one section of the new store. */
RESULT CamDeviceLoadHeaderResolutionCalibDb(CamDeviceCtx_t *pCamDevCtx, const CamDeviceCalibRecord_t *pRecord);
RESULT CamDeviceLoadSystemDataCalibDb(CamDeviceCtx_t *pCamDevCtx, const CamDeviceCalibRecord_t *pRecord);
RESULT CamDeviceLoadAwbCalibDb(CamDeviceCtx_t *pCamDevCtx, const CamDeviceCalibRecord_t *pRecord);
RESULT CamDeviceLoadLscCalibDb(CamDeviceCtx_t *pCamDevCtx, const CamDeviceCalibRecord_t *pRecord);
RESULT CamDeviceLoadCcCalibDb(CamDeviceCtx_t *pCamDevCtx, const CamDeviceCalibRecord_t *pRecord);
RESULT CamDeviceLoadBlsCalibDb(CamDeviceCtx_t *pCamDevCtx, const CamDeviceCalibRecord_t *pRecord);

/* ---- Sensor ---- */
RESULT CamDeviceSensorInit(CamDeviceSensorCtx_t *pSensor, const char *name);
RESULT CamDeviceSensorDeInit(CamDeviceSensorCtx_t *pSensor);
RESULT CamDeviceSensorCheckValid(const CamDeviceSensorCtx_t *pSensor);
RESULT CamDeviceSensorIsiSetStreamEnable(CamDeviceSensorCtx_t *pSensor, uint32_t enable);
RESULT CamDeviceSensorIsiGetModeInfo(CamDeviceSensorCtx_t *pSensor, CamDeviceSensorModeInfo_t *pInfo);
RESULT CamDeviceSensorIsiGetMetadataAttrMask(CamDeviceSensorCtx_t *pSensor, uint32_t *pMask);
RESULT CamDeviceSensorIsiConvertHdrMode(const IsiSensorMode_t *pMode, CamDeviceSensorModeInfo_t *pInfo);
RESULT CamDeviceSensorIsiConvertByerPattern(IsiBayerPattern_t pattern, CamDeviceRawPattern_t *pOut);
uint8_t CamDeviceSensorIsiGetExpNum(const CamDeviceSensorCtx_t *pSensor);
RESULT KvoCamDeviceSensorDrvHandleRegister(CamDeviceHandle_t hCamDevice, IsiCamDrvConfig_t *pConfig);
RESULT KvoCamDeviceSensorDrvHandleUnRegister(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceSensorOpen(CamDeviceHandle_t hCamDevice, uint32_t mode);
RESULT KvoCamDeviceSensorClose(CamDeviceHandle_t hCamDevice);
RESULT KvoCamDeviceSensorSetStreaming(CamDeviceHandle_t hCamDevice, uint32_t on);
RESULT KvoCamDeviceSensorQuery(CamDeviceHandle_t hCamDevice, CamDeviceSensorQuery_t *pQuery);
RESULT KvoCamDeviceSensorGetModeInfo(CamDeviceHandle_t hCamDevice, CamDeviceSensorModeInfo_t *pInfo);

/* ---- Sensor controls ---- */
/* The controls' steps onto the sensor interface. */
RESULT CamDeviceSensorIsiGetInfo(CamDeviceSensorCtx_t *pSensor, CamDeviceSensorInfo_t *pInfo);
RESULT CamDeviceSensorIsiSetTestPattern(CamDeviceSensorCtx_t *pSensor, const CamDeviceSensorTestPattern_t *pTp);
RESULT CamDeviceSensorIsiReadRegister(CamDeviceSensorCtx_t *pSensor, CamDeviceSensorRegister_t *pReg);
RESULT CamDeviceSensorIsiWriteRegister(CamDeviceSensorCtx_t *pSensor, const CamDeviceSensorRegister_t *pReg);
RESULT CamDeviceSensorIsiSetFrameRate(CamDeviceSensorCtx_t *pSensor, const float32_t *pFps);
RESULT CamDeviceSensorIsiGetFrameRate(CamDeviceSensorCtx_t *pSensor, float32_t *pFps);
RESULT CamDeviceSensorIsiGetStatus(CamDeviceSensorCtx_t *pSensor, CamDeviceSensorStatus_t *pStatus);
RESULT CamDeviceSensorIsiSetGain(CamDeviceSensorCtx_t *pSensor, const CamDeviceSensorGain_t *pGain);
RESULT CamDeviceSensorIsiGetGain(CamDeviceSensorCtx_t *pSensor, CamDeviceSensorGain_t *pGain);
RESULT CamDeviceSensorIsiSetExpControl(CamDeviceSensorCtx_t *pSensor, const CamDeviceSensorExposureControl_t *pExp);
RESULT CamDeviceSensorIsiGetExpControl(CamDeviceSensorCtx_t *pSensor, CamDeviceSensorExposureControl_t *pExp);
RESULT CamDeviceSensorIsiSetFocusPos(CamDeviceSensorCtx_t *pSensor, const CamDeviceSensorFocusPos_t *pPos);
RESULT CamDeviceSensorIsiGetFocusPos(CamDeviceSensorCtx_t *pSensor, CamDeviceSensorFocusPos_t *pPos);
RESULT CamDeviceSensorIsiGetFocusCalibData(CamDeviceSensorCtx_t *pSensor, CamDeviceSensorFocusCalib_t *pCalib);
RESULT CamDeviceSensorIsiGetOtpInfo(CamDeviceSensorCtx_t *pSensor, CamDeviceSensorOtpInfo_t *pOtp);
RESULT CamDeviceSensorIsiSetMetadataAttr(CamDeviceSensorCtx_t *pSensor, const uint32_t *pAttr);
RESULT CamDeviceSensorIsiGetMetadataAttr(CamDeviceSensorCtx_t *pSensor, uint32_t *pAttr);
RESULT CamDeviceSensorIsiGetMetadataWindow(CamDeviceSensorCtx_t *pSensor, CamDeviceSensorMetadataWin_t *pWin);
RESULT CamDeviceSensorIsiSetBls(CamDeviceSensorCtx_t *pSensor, const CamDeviceSensorBls_t *pBls);
RESULT CamDeviceSensorIsiGetBls(CamDeviceSensorCtx_t *pSensor, CamDeviceSensorBls_t *pBls);
RESULT CamDeviceSensorIsiSetWb(CamDeviceSensorCtx_t *pSensor, const CamDeviceSensorWb_t *pWb);
RESULT CamDeviceSensorIsiGetWb(CamDeviceSensorCtx_t *pSensor, CamDeviceSensorWb_t *pWb);
RESULT KvoCamDeviceSensorGetInfo(CamDeviceHandle_t hCamDevice, CamDeviceSensorInfo_t *pInfo);
RESULT KvoCamDeviceSensorSetTestPattern(CamDeviceHandle_t hCamDevice, const CamDeviceSensorTestPattern_t *pTp);
RESULT KvoCamDeviceSensorSetRegister(CamDeviceHandle_t hCamDevice, const CamDeviceSensorRegister_t *pReg);
RESULT KvoCamDeviceSensorGetRegister(CamDeviceHandle_t hCamDevice, CamDeviceSensorRegister_t *pReg);
RESULT KvoCamDeviceSensorSetFrameRate(CamDeviceHandle_t hCamDevice, const float32_t *pFps);
RESULT KvoCamDeviceSensorGetFrameRate(CamDeviceHandle_t hCamDevice, float32_t *pFps);
RESULT KvoCamDeviceSensorGetStatus(CamDeviceHandle_t hCamDevice, CamDeviceSensorStatus_t *pStatus);
RESULT KvoCamDeviceSensorSetGain(CamDeviceHandle_t hCamDevice, const CamDeviceSensorGain_t *pGain);
RESULT KvoCamDeviceSensorGetGain(CamDeviceHandle_t hCamDevice, CamDeviceSensorGain_t *pGain);
RESULT KvoCamDeviceSensorSetExposureControl(CamDeviceHandle_t hCamDevice, const CamDeviceSensorExposureControl_t *pExp);
RESULT KvoCamDeviceSensorGetExposureControl(CamDeviceHandle_t hCamDevice, CamDeviceSensorExposureControl_t *pExp);
RESULT KvoCamDeviceSensorSetFocusPositon(CamDeviceHandle_t hCamDevice, const CamDeviceSensorFocusPos_t *pPos);
RESULT KvoCamDeviceSensorGetFocusPositon(CamDeviceHandle_t hCamDevice, CamDeviceSensorFocusPos_t *pPos,
                                         CamDeviceSensorFocusCalib_t *pCalib);
RESULT KvoCamDeviceSensorGetOtpInfo(CamDeviceHandle_t hCamDevice, CamDeviceSensorOtpInfo_t *pOtp);
RESULT KvoCamDeviceSensorSetMetadataAttr(CamDeviceHandle_t hCamDevice, uint32_t attr);
RESULT KvoCamDeviceSensorGetMetadataAttr(CamDeviceHandle_t hCamDevice, uint32_t *pAttr);
RESULT KvoCamDeviceSensorGetMetadataWin(CamDeviceHandle_t hCamDevice, CamDeviceSensorMetadataWin_t *pWin);
RESULT KvoCamDeviceSensorSetBls(CamDeviceHandle_t hCamDevice, const CamDeviceSensorBls_t *pBls);
RESULT KvoCamDeviceSensorGetBls(CamDeviceHandle_t hCamDevice, CamDeviceSensorBls_t *pBls);
RESULT KvoCamDeviceSensorSetWb(CamDeviceHandle_t hCamDevice, const CamDeviceSensorWb_t *pWb);
RESULT KvoCamDeviceSensorGetWb(CamDeviceHandle_t hCamDevice, CamDeviceSensorWb_t *pWb);

#ifdef __cplusplus
}
#endif

#endif

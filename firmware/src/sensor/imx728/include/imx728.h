/* The IMX728 image-sensor driver: its driver record, mode table and slot functions. */
#ifndef IMX728_H
#define IMX728_H

#include "isi.h"
#include "sensor_skeleton.h"

#ifdef __cplusplus
extern "C" {
#endif

#define IMX728_CHIP_ID 0x1801u
#define IMX728_MODES 1u
#define IMX728_INIT_ENTRIES 7925u

extern IsiCamDrvConfig_t IMX728_IsiCamDrvConfig;
extern const IsiSensorMode_t pimx728_mode_info[IMX728_MODES];
/* IMX728_INIT_ENTRIES entries. */
extern const IsiRegTableEntry_t *const IMX728_3840x2160_init;
/* {x, y} companding points ended by {-1, -1}. */
extern const int32_t imx728_hdr_24bit[18][2];

RESULT IMX728_IsiGetSensorIss(IsiSensor_t *pIsiSensor);
RESULT IMX728_IsiCreateIss(IsiSensorInstanceConfig_t *pConfig, IsiSensorHandle_t *pHandle);
RESULT IMX728_IsiReleaseIss(IsiSensorHandle_t handle);
RESULT IMX728_IsiReadRegIss(IsiSensorHandle_t handle, uint16_t addr, uint16_t *pValue);
RESULT IMX728_IsiWriteRegIss(IsiSensorHandle_t handle, uint16_t addr, uint16_t value);
RESULT IMX728_IsiWriteRegGroupIss(IsiSensorHandle_t handle, uint16_t addr, const uint8_t *data, uint8_t count);
RESULT IMX728_IsiUpdateRegIss(IsiSensorHandle_t handle, uint16_t addr, uint8_t mask, uint8_t value);
RESULT imx728_sensor_framecount(IsiSensorHandle_t handle);

RESULT IMX728_IsiCheckConnectionIss(IsiSensorHandle_t handle);
RESULT IMX728_IsiGetRevisionIss(IsiSensorHandle_t handle, uint32_t *pValue);
RESULT IMX728_IsiOpenIss(IsiSensorHandle_t handle, uint32_t mode);
RESULT IMX728_IsiCloseIss(IsiSensorHandle_t handle);
RESULT IMX728_IsiSetStreamingIss(IsiSensorHandle_t handle, uint32_t on);
RESULT IMX728_IsiGetModeIss(IsiSensorHandle_t handle, IsiSensorMode_t *pMode);
RESULT IMX728_IsiEnumModeIss(IsiSensorHandle_t handle, IsiSensorEnumMode_t *pEnumMode);
RESULT IMX728_IsiGetCapsIss(IsiSensorHandle_t handle, IsiSensorCaps_t *pCaps);
RESULT IMX728_IsiGetIspStatusIss(IsiSensorHandle_t handle, IsiSensorIspStatus_t *pStatus);
RESULT IMX728_IsiSetTpgIss(IsiSensorHandle_t handle, IsiSensorTpg_t tpg);
RESULT IMX728_IsiGetTpgIss(IsiSensorHandle_t handle, IsiSensorTpg_t *pTpg);
RESULT IMX728_IsiGetExpandCurveIss(IsiSensorHandle_t handle, IsiSensorExpandCurve_t *pCurve);

RESULT IMX728_IsiSetIntTimeIss(IsiSensorHandle_t handle, const float32_t *pIntTime);
RESULT IMX728_IsiGetIntTimeIss(IsiSensorHandle_t handle, float32_t *pIntTime);
RESULT IMX728_IsiSetAGainIss(IsiSensorHandle_t handle, const float32_t *pGain);
RESULT IMX728_IsiGetAGainIss(IsiSensorHandle_t handle, float32_t *pGain);
RESULT IMX728_IsiSetDGainIss(IsiSensorHandle_t handle, const float32_t *pGain);
RESULT IMX728_IsiGetDGainIss(IsiSensorHandle_t handle, float32_t *pGain);
RESULT IMX728_IsiGetAeBaseInfoIss(IsiSensorHandle_t handle, IsiSensorAeBaseInfo_t *pInfo);
RESULT IMX728_IsiSetWBIss(IsiSensorHandle_t handle, const IsiSensorWb_t *pWb);
RESULT IMX728_IsiGetWBIss(IsiSensorHandle_t handle, IsiSensorWb_t *pWb);
RESULT IMX728_IsiSetBlcIss(IsiSensorHandle_t handle, const IsiSensorBlc_t *pBlc);
RESULT IMX728_IsiGetBlcIss(IsiSensorHandle_t handle, IsiSensorBlc_t *pBlc);
RESULT IMX728_IsiExcuteExpControlIss(IsiSensorHandle_t handle, const IsiSensorExpParam_t *pIn,
                                     IsiSensorExpParam_t *pOut);
RESULT IMX728_IsiSetFpsIss(IsiSensorHandle_t handle, uint32_t fps);
RESULT IMX728_IsiGetFpsIss(IsiSensorHandle_t handle, uint32_t *pFps);

#ifdef __cplusplus
}

namespace imx728 {
extern const sensor_skeleton::Facts kFacts;
}
#endif

#endif

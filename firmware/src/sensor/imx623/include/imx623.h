/* The IMX623 HDR image-sensor driver: its driver record, mode table and slot functions. */
#ifndef IMX623_H
#define IMX623_H

#include "isi.h"
#include "sensor_skeleton.h"

#ifdef __cplusplus
extern "C" {
#endif

#define IMX623_CHIP_ID 0x00831101u
#define IMX623_MODES 2u
#define IMX623_INIT_ENTRIES 912u

extern IsiCamDrvConfig_t IMX623_IsiCamDrvConfig;
extern const IsiSensorMode_t pimx623_mode_info[IMX623_MODES];
/* IMX623_INIT_ENTRIES entries. */
extern const IsiRegTableEntry_t *const IMX623_init;
/* {input, output} points ended by a pair of 0xffffffff. */
extern const uint32_t imx623_hdr_24bit[15][2];

RESULT IMX623_IsiGetSensorIss(IsiSensor_t *pIsiSensor);
RESULT IMX623_IsiCreateIss(IsiSensorInstanceConfig_t *pConfig, IsiSensorHandle_t *pHandle);
RESULT IMX623_IsiReleaseIss(IsiSensorHandle_t handle);
RESULT IMX623_IsiReadRegIss(IsiSensorHandle_t handle, uint16_t addr, uint16_t *pValue);
RESULT IMX623_IsiWriteRegIss(IsiSensorHandle_t handle, uint16_t addr, uint16_t value);
RESULT IMX623_IsiWriteRegGroupIss(IsiSensorHandle_t handle, uint16_t addr, const uint8_t *data, uint8_t count);
RESULT IMX623_IsiUpdateRegIss(IsiSensorHandle_t handle, uint16_t addr, uint8_t mask, uint8_t value);
RESULT imx623_sensor_framecount(IsiSensorHandle_t handle);

RESULT IMX623_IsiCheckConnectionIss(IsiSensorHandle_t handle);
RESULT IMX623_IsiGetRevisionIss(IsiSensorHandle_t handle, uint32_t *pValue);
RESULT IMX623_IsiOpenIss(IsiSensorHandle_t handle, uint32_t mode);
RESULT IMX623_IsiCloseIss(IsiSensorHandle_t handle);
RESULT IMX623_IsiSetStreamingIss(IsiSensorHandle_t handle, uint32_t on);
RESULT IMX623_IsiGetModeIss(IsiSensorHandle_t handle, IsiSensorMode_t *pMode);
RESULT IMX623_IsiEnumModeIss(IsiSensorHandle_t handle, IsiSensorEnumMode_t *pEnumMode);
RESULT IMX623_IsiGetCapsIss(IsiSensorHandle_t handle, IsiSensorCaps_t *pCaps);
RESULT IMX623_IsiGetIspStatusIss(IsiSensorHandle_t handle, IsiSensorIspStatus_t *pStatus);
RESULT IMX623_IsiSetTpgIss(IsiSensorHandle_t handle, IsiSensorTpg_t tpg);
RESULT IMX623_IsiGetTpgIss(IsiSensorHandle_t handle, IsiSensorTpg_t *pTpg);
RESULT IMX623_IsiGetExpandCurveIss(IsiSensorHandle_t handle, IsiSensorExpandCurve_t *pCurve);

RESULT IMX623_IsiSetIntTimeIss(IsiSensorHandle_t handle, const float32_t *pIntTime);
RESULT IMX623_IsiGetIntTimeIss(IsiSensorHandle_t handle, float32_t *pIntTime);
RESULT IMX623_IsiSetAGainIss(IsiSensorHandle_t handle, const float32_t *pGain);
RESULT IMX623_IsiGetAGainIss(IsiSensorHandle_t handle, float32_t *pGain);
RESULT IMX623_IsiSetDGainIss(IsiSensorHandle_t handle, const float32_t *pGain);
RESULT IMX623_IsiGetDGainIss(IsiSensorHandle_t handle, float32_t *pGain);
RESULT IMX623_pIsiGetAeBaseInfoIss(IsiSensorHandle_t handle, IsiSensorAeBaseInfo_t *pInfo);
RESULT IMX623_IsiSetWBIss(IsiSensorHandle_t handle, const IsiSensorWb_t *pWb);
RESULT IMX623_IsiGetWBIss(IsiSensorHandle_t handle, IsiSensorWb_t *pWb);
RESULT IMX623_IsiSetBlcIss(IsiSensorHandle_t handle, const IsiSensorBlc_t *pBlc);
RESULT IMX623_IsiGetBlcIss(IsiSensorHandle_t handle, IsiSensorBlc_t *pBlc);
RESULT IMX623_IsiSetFpsIss(IsiSensorHandle_t handle, uint32_t fps);
RESULT IMX623_IsiGetFpsIss(IsiSensorHandle_t handle, uint32_t *pFps);

#ifdef __cplusplus
}

namespace imx623 {
extern const sensor_skeleton::Facts kFacts;
}
#endif

#endif

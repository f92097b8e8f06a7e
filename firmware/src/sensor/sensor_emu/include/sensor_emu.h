/* The FPGA sensor emulator ("semu") as one more sensor of the sensor interface: programmed
 * through a memory-mapped window of 32-bit registers, no camera link. Exposure, gains, white
 * balance and black level live only in the driver's context; its linear modes still take and
 * report an integration time, so that AE can run on it. */
#ifndef SENSOR_EMU_H
#define SENSOR_EMU_H

#include "isi.h"
#include "sensor_skeleton.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SEMU_CHIP_ID 0x00005801u
#define SEMU_MODES 9u
#define SEMU_IDS 5u
#define SEMU_WINDOW_SIZE 0x2000u /* bytes of one window */
#define SEMU_REG_BASE 0x1000u    /* emulator register r at window + 0x1000 + r */

extern IsiCamDrvConfig_t Semu_IsiCamDrvConfig;
extern const IsiSensorMode_t psemu_mode_info[SEMU_MODES];
/* Window base per emulator id; 0 for an id without a window. */
extern const uint32_t semuss_baseaddr[SEMU_IDS];

typedef struct SemuCtx_s {
  IsiSensorCtxHeader_t header;
  uint32_t tpgEnable;
  float32_t dcgLineTime, spdLineTime, vsLineTime; /* seconds per line */
  uint16_t maxDcgExpLine, minDcgExpLine, maxSpdExpLine, minSpdExpLine;
  uint16_t maxVsExpLine, minVsExpLine, frameLengthLines;
  float32_t aecMinGain, aecMaxGain, aecMinIntegrationTime, aecMaxIntegrationTime;
  float32_t aecIntegrationTimeIncrement, aecGainIncrement;
  float32_t curTotalGain[4], curAgain[4], curDgain[4], curIntTime[4];
  float32_t aGainMin, aGainMax, aGainStep, dGainMin, dGainMax, dGainStep;
  uint32_t curBlc[4];
  IsiSensorWb_t curWb;
  uint32_t semuId;
} SemuCtx_t;

RESULT Semu_IsiGetSensorIss(IsiSensor_t *pIsiSensor);
RESULT Semu_IsiCreateIss(IsiSensorInstanceConfig_t *pConfig, IsiSensorHandle_t *pHandle);
RESULT Semu_IsiOpenIss(IsiSensorHandle_t handle, uint32_t mode);
RESULT Semu_IsiCloseIss(IsiSensorHandle_t handle);
RESULT Semu_IsiReleaseIss(IsiSensorHandle_t handle);
RESULT Semu_IsiReadRegIss(IsiSensorHandle_t handle, uint16_t addr, uint16_t *pValue);
RESULT Semu_IsiWriteRegIss(IsiSensorHandle_t handle, uint16_t addr, uint16_t value);
RESULT Semu_IsiGetModeIss(IsiSensorHandle_t handle, IsiSensorMode_t *pMode);
RESULT Semu_IsiEnumModeIss(IsiSensorHandle_t handle, IsiSensorEnumMode_t *pEnumMode);
RESULT Semu_IsiGetCapsIss(IsiSensorHandle_t handle, IsiSensorCaps_t *pCaps);
RESULT Semu_IsiCheckConnectionIss(IsiSensorHandle_t handle);
RESULT Semu_IsiGetRevisionIss(IsiSensorHandle_t handle, uint32_t *pValue);
RESULT Semu_IsiSetStreamingIss(IsiSensorHandle_t handle, uint32_t on);
RESULT Semu_pIsiGetAeBaseInfoIss(IsiSensorHandle_t handle, IsiSensorAeBaseInfo_t *pInfo);
RESULT Semu_IsiGetAGainIss(IsiSensorHandle_t handle, float32_t *pGain);
RESULT Semu_IsiSetAGainIss(IsiSensorHandle_t handle, const float32_t *pGain);
RESULT Semu_IsiGetDGainIss(IsiSensorHandle_t handle, float32_t *pGain);
RESULT Semu_IsiSetDGainIss(IsiSensorHandle_t handle, const float32_t *pGain);
RESULT Semu_IsiGetIntTimeIss(IsiSensorHandle_t handle, float32_t *pIntTime);
RESULT Semu_IsiSetIntTimeIss(IsiSensorHandle_t handle, const float32_t *pIntTime);
RESULT Semu_IsiGetFpsIss(IsiSensorHandle_t handle, uint32_t *pFps);
RESULT Semu_IsiSetFpsIss(IsiSensorHandle_t handle, uint32_t fps);
RESULT Semu_IsiGetIspStatusIss(IsiSensorHandle_t handle, IsiSensorIspStatus_t *pStatus);
RESULT Semu_IsiSetBlcIss(IsiSensorHandle_t handle, const IsiSensorBlc_t *pBlc);
RESULT Semu_IsiGetBlcIss(IsiSensorHandle_t handle, IsiSensorBlc_t *pBlc);
RESULT Semu_IsiSetWBIss(IsiSensorHandle_t handle, const IsiSensorWb_t *pWb);
RESULT Semu_IsiGetWBIss(IsiSensorHandle_t handle, IsiSensorWb_t *pWb);
RESULT Semu_IsiSetTpgIss(IsiSensorHandle_t handle, IsiSensorTpg_t tpg);
RESULT Semu_IsiGetTpgIss(IsiSensorHandle_t handle, IsiSensorTpg_t *pTpg);
RESULT Semu_IsiGetExpandCurveIss(IsiSensorHandle_t handle, IsiSensorExpandCurve_t *pCurve);

RESULT semu_config(SemuCtx_t *ctx);
RESULT Semu_AecSetModeParameters(SemuCtx_t *ctx);
RESULT Semu_SetIntTime(SemuCtx_t *ctx, float32_t seconds);
RESULT Semu_IsValidSemuId(uint32_t id);

#ifdef __cplusplus
}
#endif

#endif

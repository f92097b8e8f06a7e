/* The sensor interface: the operation table every sensor driver fills, the registration of a
 * driver for a camera instance, and one checked wrapper per operation. Callers never touch a
 * slot directly. A wrapper answers 8 for a null handle or a handle without a table, 9 (or 8
 * for the set-gain and set-time arrays) for a missing record where it checks one, 2 when the
 * driver leaves the slot empty, and otherwise the driver's own result. No thread, no lock:
 * every call runs in its caller's thread. */
#ifndef ISI_H
#define ISI_H

#include <stdint.h>

#include "isi_sensor_types.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct IsiSensor_s IsiSensor_t;

/* An opened sensor: the driver's context, whose first member points to its table. */
typedef void *IsiSensorHandle_t;

/* What the registration gives a driver's Create; all other bytes are 0. The layout is
 * the target's (32-bit pointer). */
typedef struct IsiSensorInstanceConfig_s {
  uint32_t sensorDevId;
  uint16_t reserved0;
  uint8_t drvConfigByte;
  uint8_t reserved1;
  uint32_t reserved2[3];
  IsiSensor_t *pSensor;
#if UINTPTR_MAX == 0xffffffffu
  uint32_t reserved3;
#endif
  uint32_t instanceId;
} IsiSensorInstanceConfig_t;

/* The white-balance OTP entries the AWB controller reads; no driver fills the record. */
typedef struct IsiSensorOtpAwbEntry_s {
  uint32_t tempClass; /* colour-temperature class 0, 1 or 2 */
  uint16_t value[6];
} IsiSensorOtpAwbEntry_t;

typedef struct IsiSensorOtpData_s {
  uint8_t awbOtpEnable;
  uint8_t awbModuleNum;
  uint8_t awbGoldenNum;
  uint8_t reserved0;
  IsiSensorOtpAwbEntry_t *awbModuleEntry;
  IsiSensorOtpAwbEntry_t *awbGoldenEntry;
  uint8_t reserved[276]; /* the rest of the 288-byte record */
} IsiSensorOtpData_t;

/* Focus and metadata records: carried through unchanged; no driver provides them. */
typedef struct IsiFocusCalibAttr_s {
  int32_t minPos;
  int32_t maxPos;
  int32_t minStep;
} IsiFocusCalibAttr_t;

typedef struct IsiFocusPos_s {
  uint32_t posType;
  int32_t pos;
} IsiFocusPos_t;

typedef struct IsiMetadataWinInfo_s {
  uint8_t winNum;
  uint8_t reserved;
  uint16_t win[3][4]; /* per window: x, y, width, height */
} IsiMetadataWinInfo_t;

#define ISI_METADATA_EMBEDDED 0x1u

/* The operation table: the driver name and 42 operations in this order; an empty slot means
 * not supported. The gain and time setters take the caller's own array: a driver whose gain
 * setter clamps element 0 writes the clamped value back there, even when the write fails. */
struct IsiSensor_s {
  const char *pszName;
  RESULT (*pIsiCreateIss)(IsiSensorInstanceConfig_t *config, IsiSensorHandle_t *handle);
  RESULT (*pIsiOpenIss)(IsiSensorHandle_t handle, uint32_t mode);
  RESULT (*pIsiCloseIss)(IsiSensorHandle_t handle);
  RESULT (*pIsiReleaseIss)(IsiSensorHandle_t handle);
  RESULT (*pIsiReadRegIss)(IsiSensorHandle_t handle, uint16_t reg, uint16_t *value);
  RESULT (*pIsiWriteRegIss)(IsiSensorHandle_t handle, uint16_t reg, uint16_t value);
  RESULT (*pIsiGetModeIss)(IsiSensorHandle_t handle, IsiSensorMode_t *mode);
  RESULT (*pIsiEnumModeIss)(IsiSensorHandle_t handle, IsiSensorEnumMode_t *mode);
  RESULT (*pIsiGetCapsIss)(IsiSensorHandle_t handle, IsiSensorCaps_t *caps);
  RESULT (*pIsiCheckConnectionIss)(IsiSensorHandle_t handle);
  RESULT (*pIsiGetRevisionIss)(IsiSensorHandle_t handle, uint32_t *revision);
  RESULT (*pIsiSetStreamingIss)(IsiSensorHandle_t handle, uint32_t on);
  RESULT (*pIsiGetAeBaseInfoIss)(IsiSensorHandle_t handle, IsiSensorAeBaseInfo_t *info);
  RESULT (*pIsiExcuteExpControlIss)(IsiSensorHandle_t handle, const IsiSensorExpParam_t *in,
                                    IsiSensorExpParam_t *out);
  RESULT (*pIsiGetAGainIss)(IsiSensorHandle_t handle, float32_t *gain);
  RESULT (*pIsiSetAGainIss)(IsiSensorHandle_t handle, float32_t *gain);
  RESULT (*pIsiGetDGainIss)(IsiSensorHandle_t handle, float32_t *gain);
  RESULT (*pIsiSetDGainIss)(IsiSensorHandle_t handle, float32_t *gain);
  RESULT (*pIsiGetIntTimeIss)(IsiSensorHandle_t handle, float32_t *seconds);
  RESULT (*pIsiSetIntTimeIss)(IsiSensorHandle_t handle, float32_t *seconds);
  RESULT (*pIsiGetFpsIss)(IsiSensorHandle_t handle, uint32_t *fps);
  RESULT (*pIsiSetFpsIss)(IsiSensorHandle_t handle, uint32_t fps);
  RESULT (*pIsiGetIspStatusIss)(IsiSensorHandle_t handle, IsiSensorIspStatus_t *status);
  RESULT (*pIsiSetBlcIss)(IsiSensorHandle_t handle, const IsiSensorBlc_t *blc);
  RESULT (*pIsiGetBlcIss)(IsiSensorHandle_t handle, IsiSensorBlc_t *blc);
  RESULT (*pIsiSetWBIss)(IsiSensorHandle_t handle, const IsiSensorWb_t *wb);
  RESULT (*pIsiGetWBIss)(IsiSensorHandle_t handle, IsiSensorWb_t *wb);
  RESULT (*pIsiSetTpgIss)(IsiSensorHandle_t handle, IsiSensorTpg_t tpg);
  RESULT (*pIsiGetTpgIss)(IsiSensorHandle_t handle, IsiSensorTpg_t *tpg);
  RESULT (*pIsiGetExpandCurveIss)(IsiSensorHandle_t handle, IsiSensorExpandCurve_t *curve);
  RESULT (*pIsiGetOtpDataIss)(IsiSensorHandle_t handle, IsiSensorOtpData_t *otp);
  RESULT (*pIsiFocusCreateIss)(IsiSensorHandle_t handle);
  RESULT (*pIsiFocusReleaseIss)(IsiSensorHandle_t handle);
  RESULT (*pIsiFocusGetCalibrateIss)(IsiSensorHandle_t handle, IsiFocusCalibAttr_t *calib);
  RESULT (*pIsiFocusSetIss)(IsiSensorHandle_t handle, const IsiFocusPos_t *pos);
  RESULT (*pIsiFocusGetIss)(IsiSensorHandle_t handle, IsiFocusPos_t *pos);
  RESULT (*pIsiSetIRLightExpIss)(IsiSensorHandle_t handle, const IsiInfraredLightExpParam_t *ir);
  RESULT (*pIsiGetIRLightExpIss)(IsiSensorHandle_t handle, IsiInfraredLightExpParam_t *ir);
  RESULT (*pIsiQueryMetadataAttrIss)(IsiSensorHandle_t handle, uint32_t *mask);
  RESULT (*pIsiSetMetadataAttrEnableIss)(IsiSensorHandle_t handle, uint32_t mask);
  RESULT (*pIsiGetMetadataAttrEnableIss)(IsiSensorHandle_t handle, uint32_t *mask);
  RESULT (*pIsiGetMetadataWindowIss)(IsiSensorHandle_t handle, IsiMetadataWinInfo_t *win);
};

/* A driver's get-sensor function: fills the zeroed table. */
typedef RESULT (*IsiGetSensorIss_t)(IsiSensor_t *sensor);

/* Allocates the table, lets the driver fill it, creates the driver context and stores the
 * handle. 9 for a null argument, 15 for a function word that is not one of the catalogue's
 * get-sensor functions, 12 when *handle is already set, 5 without memory, the get-sensor
 * function's result, 1 when Create fails; 0. */
RESULT IsiSensorDrvHandleRegisterIss(const IsiCamDrvConfig_t *config, IsiSensorHandle_t *handle);
/* Releases the driver context and frees the table; 8, 2 without a Release slot, 1 when the
 * table cannot be freed, else Release's result. */
RESULT IsiSensorDrvHandleUnRegisterIss(IsiSensorHandle_t handle);

RESULT IsiOpenIss(IsiSensorHandle_t handle, uint32_t mode);
RESULT IsiCloseIss(IsiSensorHandle_t handle);
RESULT IsiReadRegIss(IsiSensorHandle_t handle, uint16_t reg, uint16_t *value);
RESULT IsiWriteRegIss(IsiSensorHandle_t handle, uint16_t reg, uint16_t value);
RESULT IsiGetModeIss(IsiSensorHandle_t handle, IsiSensorMode_t *mode);
RESULT IsiEnumModeIss(IsiSensorHandle_t handle, IsiSensorEnumMode_t *mode);
RESULT IsiGetCapsIss(IsiSensorHandle_t handle, IsiSensorCaps_t *caps);
RESULT IsiCheckConnectionIss(IsiSensorHandle_t handle);
RESULT IsiGetRevisionIss(IsiSensorHandle_t handle, uint32_t *revision);
RESULT IsiSetStreamingIss(IsiSensorHandle_t handle, uint32_t on);
RESULT IsiGetAeBaseInfoIss(IsiSensorHandle_t handle, IsiSensorAeBaseInfo_t *info);
RESULT IsiSensorExecuteExposureControl(IsiSensorHandle_t handle, const IsiSensorExpParam_t *in,
                                       IsiSensorExpParam_t *out);
RESULT IsiGetAGainIss(IsiSensorHandle_t handle, float32_t *gain);
RESULT IsiSetAGainIss(IsiSensorHandle_t handle, float32_t *gain);
RESULT IsiGetDGainIss(IsiSensorHandle_t handle, float32_t *gain);
RESULT IsiSetDGainIss(IsiSensorHandle_t handle, float32_t *gain);
RESULT IsiGetIntTimeIss(IsiSensorHandle_t handle, float32_t *seconds);
RESULT IsiSetIntTimeIss(IsiSensorHandle_t handle, float32_t *seconds);
RESULT IsiGetFpsIss(IsiSensorHandle_t handle, uint32_t *fps);
RESULT IsiSetFpsIss(IsiSensorHandle_t handle, uint32_t fps);
RESULT IsiGetIspStatusIss(IsiSensorHandle_t handle, IsiSensorIspStatus_t *status);
RESULT IsiSetBlcIss(IsiSensorHandle_t handle, const IsiSensorBlc_t *blc);
RESULT IsiGetBlcIss(IsiSensorHandle_t handle, IsiSensorBlc_t *blc);
RESULT IsiSetWBIss(IsiSensorHandle_t handle, const IsiSensorWb_t *wb);
RESULT IsiGetWBIss(IsiSensorHandle_t handle, IsiSensorWb_t *wb);
RESULT IsiSetTpgIss(IsiSensorHandle_t handle, IsiSensorTpg_t tpg);
RESULT IsiGetTpgIss(IsiSensorHandle_t handle, IsiSensorTpg_t *tpg);
RESULT IsiGetOtpDataIss(IsiSensorHandle_t handle, IsiSensorOtpData_t *otp);
RESULT IsiFocusCreateIss(IsiSensorHandle_t handle);
RESULT IsiFocusReleaseIss(IsiSensorHandle_t handle);
RESULT IsiFocusGetCalibrateIss(IsiSensorHandle_t handle, IsiFocusCalibAttr_t *calib);
RESULT IsiFocusSetIss(IsiSensorHandle_t handle, const IsiFocusPos_t *pos);
RESULT IsiFocusGetIss(IsiSensorHandle_t handle, IsiFocusPos_t *pos);
RESULT IsiSetInfraredLightExpParamIss(IsiSensorHandle_t handle, const IsiInfraredLightExpParam_t *ir);
RESULT IsiGetInfraredLightExpParamIss(IsiSensorHandle_t handle, IsiInfraredLightExpParam_t *ir);
RESULT IsiQueryMetadataAttrIss(IsiSensorHandle_t handle, uint32_t *mask);
RESULT IsiSetMetadataAttrEnableIss(IsiSensorHandle_t handle, uint32_t mask);
RESULT IsiGetMetadataAttrEnableIss(IsiSensorHandle_t handle, uint32_t *mask);
RESULT IsiGetMetadataWindowIss(IsiSensorHandle_t handle, IsiMetadataWinInfo_t *win);

#ifdef __cplusplus
}
#endif

/* The layouts with the target's 32-bit pointers. */
#if UINTPTR_MAX == 0xffffffffu
#include <stddef.h>
CAMDEV_STATIC_ASSERT(sizeof(IsiSensorInstanceConfig_t) == 32, "size of IsiSensorInstanceConfig_t");
CAMDEV_STATIC_ASSERT(offsetof(IsiSensorInstanceConfig_t, drvConfigByte) == 6, "offset of drvConfigByte");
CAMDEV_STATIC_ASSERT(offsetof(IsiSensorInstanceConfig_t, pSensor) == 20, "offset of pSensor");
CAMDEV_STATIC_ASSERT(offsetof(IsiSensorInstanceConfig_t, instanceId) == 28, "offset of instanceId");
CAMDEV_STATIC_ASSERT(sizeof(IsiSensorOtpData_t) == 288, "size of IsiSensorOtpData_t");
CAMDEV_STATIC_ASSERT(sizeof(IsiSensor_t) == 43 * 4, "size of IsiSensor_t");
#endif

#endif

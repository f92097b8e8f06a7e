/* The AWB library interface: a library is a table of four operations; the controller holds one
 * instance of it through a handle whose calls check that the slot they use is filled. The
 * controller's input and output blocks and the metadata records are the library's contract. */
#ifndef AWBI_H
#define AWBI_H

#include <stdint.h>

#include "awb.h"
#include "aaa_library_api.h"
#include "cam_device_api.h"
#include "kvo3a.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The calibration of one resolution, as the controller reads it from the calibration store. */
typedef struct AwbCtrlCalibData_s {
  float32_t rgProjIndoorMin;
  float32_t rgProjMax;
  float32_t kFactor;
  float32_t centerLineRg;
  float32_t centerLineBg;
  float32_t centerLineD;
  float32_t fade1[AWB_CURVE_POINTS];
  float32_t fade1GainDist[AWB_CURVE_POINTS];
  uint32_t fade1Num;
  float32_t fade2[AWB_CURVE_POINTS];
  float32_t fade2GainDist[AWB_CURVE_POINTS];
  uint32_t fade2Num;
  AwbCtrlIllumination_t illumination[AWB_ILLUMINATIONS];
  float32_t fIIRDampCoefAdd;
  float32_t fIIRDampCoefSub;
  float32_t fIIRDampFilterThreshold;
  float32_t fIIRDampingCoefMin;
  float32_t fIIRDampingCoefMax;
  float32_t fIIRDampingCoefInit;
  int32_t expPriorFilterSizeMax;
  uint32_t illuminationNum;
} AwbCtrlCalibData_t;

/* What the library reads: one contiguous part of the controller. */
typedef struct AwbiInput_s {
  uint8_t settingsChanged; /* 1 after any setting changed; cleared after a successful run */
  uint32_t mode;           /* 0 normal, 1 metadata */
  CamDeviceRoi_t roi;
  float32_t confidenceThreshold[AWB_ILLUMINATIONS];
  uint8_t temptureEnbale;
  uint16_t preferenceD65;
  uint16_t preferenceCwf;
  uint16_t preferenceA;
  AwbConfoundPoint_t confoundPointCwf;
  AwbConfoundPoint_t confoundPointTl84;
  AwbConfoundPoint_t confoundPointD65;
  uint8_t confoundPointCustomEnable;
  uint8_t confoundPointNum;
  AwbWeightedPoint_t confoundPointCustom[AWB_CUSTOM_POINTS];
  AwbLightWeightLevel_t lightWeightLevel[AWB_ILLUMINATIONS];
  AwbGrayPreference_t grayPreference[AWB_ILLUMINATIONS];
  uint32_t performanceMode; /* statistics step 1, 2 or 4 */
  float32_t awbEnterLockThreshold;
  float32_t awbEnterUnlockThreshold;
  uint8_t useDamping;
  uint8_t useManualDampCoff;
  float32_t manualDampCoff;
  float32_t nonLinearThd;
  uint8_t calibPointCustomEnable;
  uint8_t calibPointNum;
  AwbWeightedPoint_t calibPoint[AWB_CUSTOM_POINTS];
  uint8_t statsBitWidth;
  uint16_t windowHOffset;
  uint16_t windowVOffset;
  uint16_t windowWidth;
  uint16_t windowHeight;
  uint16_t gridSize;
  AwbCtrlOtp_t otp;
  float32_t wbGainLowLimit;
  float32_t wbGainHighLimit;
  AwbCtrlCalibData_t calib;
  float32_t frameGain;     /* of the frame whose statistics are below */
  float32_t frameIntTime;
  float32_t frameIspGain;
  float32_t frameWbGain[4];
  float32_t blackLevel;
  uint32_t expStatistics[KVO3A_STATS_WORDS];
} AwbiInput_t;

/* What the library writes. */
typedef struct AwbiOutput_s {
  float32_t wbGain[4];
  float32_t illuWeight[AWB_ILLUMINATIONS];
  float32_t whitePixel[AWB_ILLUMINATIONS];
  uint32_t awbStatus; /* 1 running, 2 locked */
  uint16_t awbCCT;    /* kelvin; 0 when none was found */
} AwbiOutput_t;

typedef struct AwbiMetaDataInput_s {
  uint32_t metaValue;
  float32_t wbGain[4];
  AwbCtrlCalibData_t calib;
} AwbiMetaDataInput_t;

typedef struct AwbiMetaDataOutput_s {
  float32_t ccMatrix[9];
  float32_t ccOffset[3];
  float32_t illuWeight[AWB_ILLUMINATIONS];
} AwbiMetaDataOutput_t;

/* AwbiLib_t, AwbiHandle_t, AwbiConfig_t and the four calls. 5 for a handle that cannot be had, a NULL
 * handle or an empty slot; otherwise the library's result. Release frees the handle only when the
 * library's release succeeded. */
AAA_LIBRARY_API(Awbi);

/* The built-in library. */
extern const AwbiLib_t Kvo3aAwbLib;

#ifdef __cplusplus
}
#endif

#endif

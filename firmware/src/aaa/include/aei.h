/* The AE library interface: a library is a table of four operations; the controller holds one
 * instance of it through a handle whose calls check that the slot they use is filled. The
 * controller's input and output blocks and the metadata blocks are the library's contract. */
#ifndef AEI_H
#define AEI_H

#include <stdint.h>

#include "aaa_library_api.h"
#include "cam_device_api.h"
#include "kvo3a.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What the library reads: one contiguous part of the controller. */
typedef struct AeiInput_s {
  uint8_t settingsChanged; /* 1 after any setting changed; cleared after a successful run */
  uint32_t semMode;
  uint32_t flickerPeriod;
  float32_t userDefinedPeriodus;
  CamDeviceRoi_t roi;
  float32_t setPoint;
  float32_t tolerance;
  float32_t dampOver;
  float32_t dampUnder;
  float32_t dampUnderRatio;
  float32_t dampUnderGain;
  float32_t dampOverRatio;
  float32_t dampOverGain;
  float32_t motionFilter;
  float32_t motionThreshold;
  float32_t targetFilter;
  float32_t lowlightLinearRepress[8];
  float32_t lowlightLinearGain[8];
  uint32_t lowlightLinearLevel;
  float32_t lowlightHdrRepress[8];
  float32_t lowlightHdrGain[8];
  uint32_t lowlightHdrLevel;
  float32_t wdrContrastMin;
  float32_t wdrContrastMax;
  CamDeviceExpTable_t expTable;
  float32_t expv2WindowWeight[1024];
  float32_t minExpForExlight;
  float32_t maxExpForExlight;
  uint32_t performanceMode; /* statistics step 1, 2 or 4 */
  uint8_t frameCalEnable;
  uint32_t aeStrategyMode;
  float32_t highLightLumathr;
  float32_t histRatioSlope;
  float32_t maxHistOffset;
  float32_t lowLightLumathr;
  float32_t lumindexCalib;
  uint8_t statsBitWidth;
  uint16_t windowHOffset;
  uint16_t windowVOffset;
  uint16_t windowWidth;
  uint16_t windowHeight;
  uint16_t gridSize;
  float32_t intTimeStep;
  float32_t aGainStep;
  float32_t dGainStep;
  float32_t maxIntTime;
  float32_t minIntTime;
  float32_t maxAGain;
  float32_t minAGain;
  float32_t maxDGain;
  float32_t minDGain;
  float32_t maxIspGain;
  float32_t minIspGain;
  float32_t minSensorGain;
  float32_t minIntTimeRef;
  uint8_t irEnable;
  uint16_t irParam;
  uint16_t irMinStrength;
  uint16_t irMaxStrength;
  float32_t framesPerCycle;
  float32_t frameGain;    /* of the frame whose statistics are below */
  float32_t frameIntTime;
  float32_t frameIspGain;
  uint32_t expStatistics[KVO3A_STATS_WORDS];
  uint8_t hist64[128];
  uint8_t hist256[1024];
  uint8_t hdrRatioValid;
  float32_t hdrRatio;
  uint8_t irOn;
  float32_t irStrength;
} AeiInput_t;

/* What the library writes. */
typedef struct AeiOutput_s {
  float32_t sensorGain; /* the controller's: aGain x dGain */
  float32_t intTime;
  float32_t aGain;
  float32_t dGain;
  float32_t ispGain;
  uint8_t irOn;
  float32_t irStrength;
  uint32_t aeState;     /* 0 never run, 1 converging, 2 locked */
  float32_t meanLuma;
  float32_t luxIndex;
  uint32_t irState;     /* 0 off or closing, 1 being adjusted, 2 held */
} AeiOutput_t;

typedef struct AeiMetaDataInput_s {
  float32_t exposureTime[4];
  float32_t gain[4];
  float32_t ispGain;
  float32_t integTimeMax;
  float32_t minExposureTime;
  float32_t minSensorGain;
  float32_t setPoint;
  uint32_t expStatistics[KVO3A_STATS_WORDS];
  uint8_t statsBitWidth;
  float32_t hdrRatio;
  float32_t expv2WindowWeight[1024];
  uint8_t hdrRatioValid;
} AeiMetaDataInput_t;

typedef struct AeiMetaDataOutput_s {
  float32_t totalGain;
  float32_t lumaIndex;
} AeiMetaDataOutput_t;

/* AeiLib_t, AeiHandle_t, AeiConfig_t and the four calls. 5 for a NULL record, handle or empty slot;
 * otherwise the library's result. Release frees the handle only when the library's release succeeded. */
AAA_LIBRARY_API(Aei);

/* The built-in library. */
extern const AeiLib_t Kvo3aAeLib;

#ifdef __cplusplus
}
#endif

#endif

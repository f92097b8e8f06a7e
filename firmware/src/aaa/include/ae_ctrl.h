/* The AE controller of one camera: registration with an AE library, start, stop and state,
 * configuration, the per-frame run on the exposure statistics with its writes to the sensor
 * and the ISP digital gain, the result and the metadata path. Every call takes the controller
 * first and answers a RESULT; one mutex per controller guards it, and a frame holds it across
 * the library run and its writes. */
#ifndef AE_CTRL_H
#define AE_CTRL_H

#include <stddef.h>
#include <stdint.h>

#include "aei.h"
#include "cam_device_api.h"
#include "isi.h"
#include "lumic_drv_api.h"
#include "oslayer.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define AE_CTRL_MAX_DELAY 5u
#define AE_CTRL_RING_SIZE (AE_CTRL_MAX_DELAY + 1u) /* a delay of 5 addresses position 5 */

typedef enum AeCtrlState_e {
  AE_CTRL_STATE_INITIALIZED = 1,
  AE_CTRL_STATE_STOPPED = 2,
  AE_CTRL_STATE_STARTED = 3, /* the sensor and ISP attributes are read on the next frame */
  AE_CTRL_STATE_RUNNING = 4,
  AE_CTRL_STATE_LOCKED = 5   /* converged: nothing is written */
} AeCtrlState_t;

typedef struct AeCtrlContext_s AeCtrlContext_t;

typedef struct AeCtrlConfig_s {
  uint8_t index;
  const AeiLib_t *pAeiLib;
  LumicDrvHandle_t hLumic;
  IsiSensorHandle_t hSensor;
  AeCtrlContext_t *hAeCtrl; /* out */
} AeCtrlConfig_t;

/* One split exposure; entry 0 is the one the controller fills itself. */
typedef struct AeCtrlExpDecomposition_s {
  float32_t aGain[4];
  float32_t dGain[4];
  float32_t intTime[4];
  float32_t ispGain; /* 1.0 .. 255.0 */
  float32_t hdrRatio[3];
  uint32_t hdrRatioChanged;
} AeCtrlExpDecomposition_t;

/* The AE configuration as the controller takes it: the public record itself, field for field. */
typedef CamDeviceAeConfig_t AeCtrlSettings_t;

typedef struct AeCtrlResult_s {
  float32_t meanLuma;
  float32_t totalGain;  /* of the frame the sensor actually exposed */
  float32_t intTime;
  float32_t sensorGain;
  float32_t lumaIndex;  /* smoothed */
} AeCtrlResult_t;

typedef struct AeCtrlMetaDataInput_s {
  uint32_t useSensorLimits;
  float32_t integTimeMax;
  float32_t minExposureTime;
  float32_t minSensorGain;
  float32_t exposureTime[4];
  float32_t gain[4];
  const uint32_t *statistics; /* KVO3A_STATS_WORDS words */
} AeCtrlMetaDataInput_t;

typedef struct AeCtrlMetaDataResult_s {
  float32_t totalGain;
  float32_t lumaIndex;
} AeCtrlMetaDataResult_t;

struct AeCtrlContext_s {
  uint8_t index;
  uint32_t state;
  uint32_t prevState;
  LumicDrvHandle_t hLumic;
  IsiSensorHandle_t hSensor;
  AeiHandle_t hAeiHandle;
  uint8_t frameCounter;  /* position in the exposure cycle, 0 .. cycleLength */
  uint8_t resultCounter;
  uint8_t irCounter;
  uint8_t delay[4];      /* integration time, sensor gain, ISP gain, IR light */
  uint8_t writeSlot[4];
  uint8_t cycleLength;
  uint32_t frameCalEnable;
  uint32_t ringPriming;
  uint32_t expDecomposeCustom;
  IsiSensorMode_t sensorMode;
  uint32_t irLightState;
  uint32_t exLightEnable;
  uint32_t exLightType;
  AeCtrlExpDecomposition_t decomposition;
  IsiSensorAeBaseInfo_t aeBaseInfo;
  AeiInput_t input;
  AeiOutput_t output;
  LumicIspDgConfig_t ispDgConfig;
  float32_t intTimeRing[AE_CTRL_RING_SIZE];
  float32_t gainRing[AE_CTRL_RING_SIZE];
  float32_t ispGainRing[AE_CTRL_RING_SIZE];
  float32_t totalGainRing[AE_CTRL_RING_SIZE];
  uint8_t convergeFrames;
  float32_t appliedMinIntTime;
  float32_t appliedMinAGain;
  float32_t appliedMinDGain;
  float32_t appliedMinIspGain;
  float32_t prevLuxIndex;
  float32_t prevMetaLumaIndex;
  float32_t hdrBaseRatio;
  uint32_t firstStart;
  osMutex mutex;
};

/* The ISP module calls the controller makes: the ISP driver's, or a test's. */
typedef struct AeCtrlIspOps_s {
  RESULT (*getMeasuringWindow)(LumicDrvHandle_t h, uint16_t *hOffset, uint16_t *vOffset, uint16_t *width,
                               uint16_t *height);
  RESULT (*dgIsActivated)(LumicDrvHandle_t h, uint32_t *enabled);
  RESULT (*dgGetConfig)(LumicDrvHandle_t h, LumicIspDgConfig_t *config);
  RESULT (*dgSetConfig)(LumicDrvHandle_t h, const LumicIspDgConfig_t *config);
} AeCtrlIspOps_t;
/* NULL puts the ISP driver's calls back. Not for use while a controller runs a frame. */
void AeCtrlSetIspOps(const AeCtrlIspOps_t *ops);

RESULT AeCtrlRegister(AeCtrlConfig_t *config);
RESULT AeCtrlUnRegister(AeCtrlContext_t *ctx, uint8_t index);
RESULT AeCtrlStart(AeCtrlContext_t *ctx);
RESULT AeCtrlStop(AeCtrlContext_t *ctx);
RESULT AeCtrlGetStatus(AeCtrlContext_t *ctx, uint32_t *state);

RESULT AeCtrlSetExpTable(AeCtrlContext_t *ctx, CamDeviceExpTable_t *table);
RESULT AeCtrlGetExpTable(AeCtrlContext_t *ctx, CamDeviceExpTable_t *table);
RESULT AeCtrlSetRoi(AeCtrlContext_t *ctx, const CamDeviceRoi_t *roi);
RESULT AeCtrlGetRoi(AeCtrlContext_t *ctx, CamDeviceRoi_t *roi);
RESULT AeCtrlSetMode(AeCtrlContext_t *ctx, const CamDeviceAeMode_t *mode);
RESULT AeCtrlGetMode(AeCtrlContext_t *ctx, CamDeviceAeMode_t *mode);
RESULT AeCtrlSetConfig(AeCtrlContext_t *ctx, const AeCtrlSettings_t *settings);
RESULT AeCtrlGetConfig(AeCtrlContext_t *ctx, AeCtrlSettings_t *settings);

/* Per frame, in the thread that delivers the ISP's measurement events. */
RESULT AeCtrlGetStatisticExpV2(AeCtrlContext_t *ctx, const uint32_t *statistics);
RESULT AeCtrlGetStatisticHist64(AeCtrlContext_t *ctx, const uint8_t *hist64);
RESULT AeCtrlGetStatisticHist256(AeCtrlContext_t *ctx, const uint8_t *hist256);
RESULT AeCtrlExcute(AeCtrlContext_t *ctx);

RESULT AeCtrlExDecomposition(AeCtrlContext_t *ctx, AeiOutput_t *output, AeCtrlExpDecomposition_t *decomposition,
                             const IsiSensorAeBaseInfo_t *baseInfo);
RESULT AeCtrlGetResult(AeCtrlContext_t *ctx, AeCtrlResult_t *result);
RESULT AeCtrlExcuteMetaData(AeCtrlContext_t *ctx, const AeCtrlMetaDataInput_t *input, AeCtrlMetaDataResult_t *result);

#ifdef __cplusplus
}
#endif

#endif

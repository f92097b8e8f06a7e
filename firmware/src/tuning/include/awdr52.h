/* Wide dynamic range module (WDR 5.2): local tone mapping over a 65-point histogram axis, the
 * gamma-up tone curve, degamma, gain limitation, defringe, saturation, the light (halo colour
 * fading) sub-block, highlight compensation, damping and colour weights. MANUAL_MODE writes the
 * stored sub-block records; AUTO_MODE recalculates from the gain and the scene's dynamic range
 * (EDR) handed over from the tone-mapping module, and skips a frame whose gain, EDR and EDR
 * flag are unchanged. A non-finite EDR counts as not valid.
 * Results as the pattern's (tuning_module.h); 6 a value out of range, 8 also a null auto
 * table, 15 a gain or EDR axis not increasing or a read-back that differs from what was
 * written. */
#ifndef AWDR52_H
#define AWDR52_H

#include "cam_device_api.h"
#include "tuning_module.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AWdr52Context_s *AWdr52Handle_t;

#define AWDR52_POINTS 65u

/* The tone-curve record without the global flat level, which travels alone. */
typedef struct AWdr52ManualGtmConfig_s {
  uint8_t wdrCurveSelect; /* 0 the built-in curve, 1 logarithmic, 2 curve 2, 3 user curve */
  uint8_t logWeight;      /* 0..10 */
  float32_t logAnchorXLog;
  uint16_t logAnchorSlope;
  float32_t ratioActual;
  float32_t curve2Thr;
  float32_t curve2Losat;
  float32_t curve2Lofactor;
  float32_t curve2Hifactor;
} AWdr52ManualGtmConfig_t;

typedef struct AWdr52Config_s {
  CamDeviceWdrStrengthConfig_t strengthCfg;
  CamDeviceWdrLtmWeightConfig_t ltmWeightCfg;
  CamDeviceWdrLtmConfig_t ltmCfg;
  CamDeviceWdrGtmWeightConfig_t gtmWeightCfg;
  uint8_t flatLevelGlobal;
  AWdr52ManualGtmConfig_t manualGtmCfg;
  CamDeviceWdrDegammaConfig_t degammaCfg;
  CamDeviceWdrGainLimitationConfig_t gainLimitationCfg;
  CamDeviceWdrDefringeConfig_t defringeCfg;
  CamDeviceWdrSaturationAdjustmentConfig_t saturationAdjustmentCfg;
  bool_t lightEn; /* reported; the light sub-block is switched by its own calls */
  CamDeviceWdrHaloColorFadingConfig_t haloColorFadingCfg;
  CamDeviceWdrHighLightConfig_t highLightCfg;
  CamDeviceWdrDampConfig_t dampCfg;
  CamDeviceWdrColorWeightConfig_t colorWeightCfg;
} AWdr52Config_t;

RESULT AWdr52Init(AModuleInstConfig_t *pInstConfig);
RESULT AWdr52Deinit(AWdr52Handle_t handle);
RESULT AWdr52Enable(AWdr52Handle_t handle);
RESULT AWdr52Disable(AWdr52Handle_t handle);
RESULT AWdr52SetMode(AWdr52Handle_t handle, uint32_t mode);
RESULT AWdr52GetMode(AWdr52Handle_t handle, uint32_t *pMode);
RESULT AWdrv52SetAutoConfig(AWdr52Handle_t handle, const CamDeviceWdrAutoConfig_t *pConfig);
RESULT AWdrv52GetAutoConfig(AWdr52Handle_t handle, CamDeviceWdrAutoConfig_t *pConfig);
RESULT AWdrv52GetStatus(AWdr52Handle_t handle, uint32_t *pRunning, uint32_t *pMode, AWdr52Config_t *pStatus);
/* 0 applied, 4 skipped; 13 a null EDR pointer. */
RESULT AWdr52ProcessFrame(AWdr52Handle_t handle, float *pEdr, uint32_t *pEdrValid, float totalGain);
RESULT AWdrv52HaloColorFadingEnable(AWdr52Handle_t handle);
RESULT AWdrv52HaloColorFadingDisable(AWdr52Handle_t handle);
RESULT AWdrv52HaloColorFadingEnGetConfig(AWdr52Handle_t handle, uint32_t *pEnable);
/* The user gamma-up curve (kind 3): X strictly rising, Y not falling, each at most 2^20 - 1. */
RESULT AWdr52GammaUpSetConfig(AWdr52Handle_t handle, const CamDeviceWdrGammaUpConfig_t *pConfig);
RESULT AWdr52GammaUpGetConfig(AWdr52Handle_t handle, CamDeviceWdrGammaUpConfig_t *pConfig);
RESULT AWdrv52GetGammaUpStatus(AWdr52Handle_t handle, CamDeviceWdrGammaUpConfig_t *pConfig);

/* The stored manual sub-block records, applied by the next SetMode(MANUAL_MODE). */
#define AWDR52_STORAGE(X)                                                                   \
  X(AWdr52Strength, strengthCfg, CamDeviceWdrStrengthConfig_t)                              \
  X(AWdrv52LtmWeight, ltmWeightCfg, CamDeviceWdrLtmWeightConfig_t)                          \
  X(AWdrv52Ltm, ltmCfg, CamDeviceWdrLtmConfig_t)                                            \
  X(AWdrv52GtmWeight, gtmWeightCfg, CamDeviceWdrGtmWeightConfig_t)                          \
  X(AWdrv52AutoGtm, flatLevelGlobal, uint8_t)                                               \
  X(AWdrv52ManualGtm, manualGtmCfg, AWdr52ManualGtmConfig_t)                                \
  X(AWdrv52Degamma, degammaCfg, CamDeviceWdrDegammaConfig_t)                                \
  X(AWdrv52GainLimitation, gainLimitationCfg, CamDeviceWdrGainLimitationConfig_t)           \
  X(AWdrv52Defrige, defringeCfg, CamDeviceWdrDefringeConfig_t)                              \
  X(AWdrv52SaturationAdjustment, saturationAdjustmentCfg, CamDeviceWdrSaturationAdjustmentConfig_t) \
  X(AWdrv52HaloColorFading, haloColorFadingCfg, CamDeviceWdrHaloColorFadingConfig_t)       \
  X(AWdrv52HighLight, highLightCfg, CamDeviceWdrHighLightConfig_t)                          \
  X(AWdrv52Damp, dampCfg, CamDeviceWdrDampConfig_t)                                         \
  X(AWdrv52ColorWeight, colorWeightCfg, CamDeviceWdrColorWeightConfig_t)

#define AWDR52_DECLARE_STORAGE(Prefix, member, Type)                      \
  RESULT Prefix##SetConfig(AWdr52Handle_t handle, const Type *pConfig); \
  RESULT Prefix##GetConfig(AWdr52Handle_t handle, Type *pConfig);
AWDR52_STORAGE(AWDR52_DECLARE_STORAGE)
#undef AWDR52_DECLARE_STORAGE

#ifdef __cplusplus
}
#endif

#endif

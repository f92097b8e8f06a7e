// Every module's Reset record: built-in defaults applied through the module's own SetConfig.
#pragma once

#include <bit>

#include "cam_device_api.h"

namespace camdev::defaults {

// The pattern used by most records here: a lambda called on the spot starts from c{}, which zeroes
// every field, and then sets the ones that differ. Being constexpr, it is evaluated at compile
// time, and `inline` lets many sources include the header while sharing one object.
inline constexpr CamDevice2DnrConfig_t k2Dnr = [] {
  CamDevice2DnrConfig_t c{};
  c.configMode = CAMDEV_CFG_MODE_MANUAL;
  c.manualCfg.pregammaStrength = 1;
  c.manualCfg.strength = 110;
  c.manualCfg.sigma = 5.0f;
  // Twelve positions, then the twelve values paired with them by index. The values hold 256 up to
  // position 128, fall to 150 at 768 and are back at 256 from 2048 on, so an edit must keep both
  // rows the same length.
  c.manualCfg.curveCfg = {{0, 32, 64, 96, 128, 196, 256, 512, 768, 1024, 2048, 4095},
                          {256, 256, 256, 256, 256, 240, 210, 180, 150, 200, 256, 256}};
  return c;
}();

inline constexpr CamDeviceDgConfig_t kDg = {{1.0f, 1.0f, 1.0f, 1.0f}};

inline constexpr CamDeviceGeConfig_t kGe = [] {
  CamDeviceGeConfig_t c{};
  c.mode = CAMDEV_CFG_MODE_MANUAL;
  c.manualCfg.threshold = 2.5f;
  return c;
}();

inline constexpr CamDeviceDpccConfig_t kDpcc = [] {
  CamDeviceDpccConfig_t c{};
  c.configMode = CAMDEV_CFG_MODE_MANUAL;
  CamDeviceDpccManualConfig_t &m = c.manualCfg;
  m.bptEnable = BOOL_FALSE;
  // Three entries are filled, (4, 10), (24, 20) and (4, 8), although bptEnable is false. The count
  // has to follow the number of positions written below.
  m.bptNum = 3;
  m.bptPosX[0] = 4, m.bptPosX[1] = 24, m.bptPosX[2] = 4;
  m.bptPosY[0] = 10, m.bptPosY[1] = 20, m.bptPosY[2] = 8;
  // Local tables, because an array member can't be assigned as a whole; the loop below copies them
  // cell by cell, with the same indices on both sides.
  const uint8_t lineMadFac[2][3] = {{4, 24, 4}, {4, 12, 32}}, lineThresh[2][3] = {{8, 16, 32}, {8, 12, 32}},
                pgFac[2][3] = {{8, 8, 10}, {6, 6, 10}}, rgFac[2][3] = {{32, 8, 4}, {32, 8, 4}},
                rndOffs[2][3] = {{3, 3, 3}, {3, 3, 3}}, rndThresh[2][3] = {{10, 8, 8}, {10, 8, 6}},
                roLimits[2][3] = {{2, 3, 2}, {2, 3, 2}};
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 3; j++) {
      m.lineMadFac[i][j] = lineMadFac[i][j], m.lineThresh[i][j] = lineThresh[i][j], m.pgFac[i][j] = pgFac[i][j];
      m.rgFac[i][j] = rgFac[i][j], m.rndOffs[i][j] = rndOffs[i][j], m.rndThresh[i][j] = rndThresh[i][j];
      m.roLimits[i][j] = roLimits[i][j];
    }
  m.methodsSet[0] = 0x1d1d, m.methodsSet[1] = 0x0707, m.methodsSet[2] = 0x1f1f;
  m.outMode = 3;
  m.setUse = 7;
  return c;
}();

// The colour-correction Reset's record; a loaded calibration's default profile replaces the
// matrix and offsets.
inline constexpr CamDeviceCcmConfig_t kCcm = {
    {6, {0.5f, 1.5f, 2.0f, 4.0f, 8.0f, 12.0f}, 0.5f, {1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.8f}},
    {{1.650731f, -0.424353f, -0.226378f, -0.344247f, 1.693407f, -0.349160f, 0.006893f, -0.607213f, 1.600320f},
     {0.0f, 0.0f, 0.0f}},
    CAMDEV_CFG_MODE_MANUAL};

inline constexpr CamDeviceGcConfig_t kGc = [] {
  CamDeviceGcConfig_t c{};
  c.mode = CAMDEV_CFG_MODE_MANUAL;
  CamDeviceGcManualConfig_t &m = c.manualCfg;
  m.standard = BOOL_TRUE;
  m.standardVal = 2.2f;
  m.userCurveX = BOOL_TRUE;
  // Follows standardVal 2.2 closely: entry i is about 1023 * ((i + 1) / 64)^(1 / 2.2). For i = 15
  // that is 0.25^(1 / 2.2) * 1023 = 544.8, stored as 545. A new exponent therefore calls for a new
  // table.
  const uint16_t curve[64] = {154, 211, 254, 290, 321, 349, 374, 397, 419, 440, 459, 478, 496, 513, 529, 545,
                              560, 575, 589, 603, 617, 630, 643, 655, 667, 679, 691, 703, 714, 725, 736, 747,
                              757, 768, 778, 788, 798, 807, 817, 827, 836, 845, 854, 863, 872, 881, 889, 898,
                              906, 915, 923, 931, 939, 947, 955, 963, 971, 979, 986, 994, 1001, 1009, 1016, 1023};
  for (int i = 0; i < 64; i++) m.curve[i] = curve[i], m.curvePx[i] = 6;
  return c;
}();

// The white-balance Reset's gains without a calibration profile.
inline constexpr CamDeviceWbConfig_t kWb = {{{1.68f, 1.0f, 1.0f, 2.25f}}};

// The companding Reset's expand curve; y from index 39 on is 2^24, which the engine clips.
inline constexpr CamDeviceCpdConfig_t kCpd = [] {
  CamDeviceCpdConfig_t c{};
  const uint32_t x[64] = {21, 20, 18, 16, 13, 12, 21, 17, 16, 14, 15, 14, 13, 12, 16, 15, 17, 15, 18, 14, 18, 17,
                          16, 19, 17, 16, 15, 13, 20, 17, 16, 14, 12, 17, 16, 15, 14, 13, 12, 18, 17, 15, 13, 19,
                          17, 15, 14, 13, 12, 20, 17, 14, 20, 19, 18, 17, 14, 21, 20, 17, 14, 13, 0,  0};
  // The size 39 and the test i < 39 in the loop must change together. A size larger than the list
  // would pad with zeros and make the rising curve drop to 0; an index past the array would not
  // compile, since the loop runs in a constant expression.
  const uint32_t y[39] = {8192,    14640,   16256,   16352,   29232,   32464,    32672,    32768,    58576,  65024,
                          65440,   65744,   117360,  130272,  131072,  234320,   260128,   261744,   467824, 519456,
                          522672,  524288,  937264,  1040512, 1046960, 1871312,  2077792,  2090704,  2097152,
                          3749056, 4162048, 4187856, 7485216, 8311168, 8362800,  8388608,  14996256, 16648160,
                          16751408};
  for (int i = 0; i < 64; i++) c.expandCfg.expandCurveX[i] = x[i], c.expandCfg.expandCurveY[i] = i < 39 ? y[i] : 16777216u;
  return c;
}();

/* ---- pipe group: WDR, EE, RGB-IR, GTM, DMSC ---- */

// The gamma-up curve the WDR Reset applies first: the identity, its last point 2^20 - 1.
inline constexpr CamDeviceWdrGammaUpConfig_t kWdrGammaUp = [] {
  CamDeviceWdrGammaUpConfig_t c{};
  // Covers points 0 to 63 only, the last being 63 * 16384 = 1032192.
  for (uint32_t i = 0; i < 64; i++) c.gammaUpCurveX[i] = c.gammaUpCurveY[i] = i * 16384u;
  // Written apart from the loop because 64 * 16384 is 1048576, one more than 20 bits can hold. The
  // final step is thus 16383 instead of 16384.
  c.gammaUpCurveX[64] = c.gammaUpCurveY[64] = 1048575u;
  return c;
}();

inline constexpr CamDeviceWdrConfig_t kWdr = [] {
  CamDeviceWdrConfig_t c{};
  c.configMode = CAMDEV_CFG_MODE_MANUAL;
  CamDeviceWdrManualConfig_t &m = c.manualCfg;
  m.strengthCfg.strength = 128, m.strengthCfg.lowStrength = 256;
  m.ltmWeightCfg.contrast = 500, m.ltmWeightCfg.wdrLumaThr = 64;
  m.ltmCfg.flatLevel = 5;
  // Rows shorter than 11 are padded with zeros, so the first one is 3, 2, 1 and then eight zeros.
  const uint8_t inc[4][11] = {{3, 2, 1}, {5, 4, 3, 2, 1}, {7, 6, 5, 4, 3, 2, 1}, {10, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}};
  for (int r = 0; r < 4; r++)
    for (int i = 0; i < 11; i++) m.ltmCfg.flatLevelInc[r][i] = inc[r][i];
  m.gtmCfg.logAnchorSlope = 16;
  m.gtmCfg.ratioActual = 2.0f, m.gtmCfg.curve2Thr = 1.0f, m.gtmCfg.curve2Losat = 0.7f;
  m.gtmCfg.curve2Lofactor = 1.0f, m.gtmCfg.curve2Hifactor = 1.0f;
  m.gtmCfg.flatLevelGlobal = 5;
  m.degammaCfg.degamma = 1.0f;
  m.gainLimitationCfg.maxGain = 256.0, m.gainLimitationCfg.minGain = 1.0;
  m.defringeCfg.diffHigh = 100.0f, m.defringeCfg.diffLow = 100.0f;
  m.saturationAdjustmentCfg.satThrGainDown = 1, m.saturationAdjustmentCfg.satThrGainUp = 16;
  CamDeviceWdrHaloColorFadingConfig_t &f = m.haloColorFadingCfg;
  f.lightSatLothr = 64, f.lightSatHithr = 128;
  // The array members decay to pointers into c, so the loop changes the record itself. It sets
  // only index 3 of each; indices 0 to 2 stay zero from c{}. Blue is left out because it has three
  // non-zero thresholds of its own.
  float32_t *ends[] = {f.lightRedThrLog, f.lightGreenThrLog, f.lightYellowThrLog, f.lightCyanThrLog,
                       f.lightMagentaThrLog};
  for (float32_t *t : ends) t[3] = 12.0f;
  f.lightBlueThrLog[1] = 12.0f, f.lightBlueThrLog[2] = 20.0f, f.lightBlueThrLog[3] = 20.0f;
  CamDeviceWdrDampConfig_t &d = m.dampCfg;
  d.dampCurveCoef = d.dampCurveMax = d.dampAvgCoef = d.dampAvgMax = d.dampCoefDecLimit = d.dampCoefIncLimit = 127;
  d.dampFilterSize = 16, d.dampHithrLog = 12.0f;
  // The weights add up to 128 (38 + 75 + 15), in nearly the BT.601 luma proportions 0.299, 0.587
  // and 0.114. kGtm repeats the same set, so a change here probably belongs there too.
  m.colorWeightCfg = {{38, 75, 15}, 128, {128, 0, 0}};
  return c;
}();

inline constexpr CamDeviceEeConfig_t kEe = [] {
  CamDeviceEeConfig_t c{};
  c.mode = CAMDEV_CFG_MODE_MANUAL;
  CamDeviceEeManualConfig_t &m = c.manualCfg;
  m.eeEdgeGain = 2000, m.eeSrcStrength = 1, m.eeStrength = 100, m.eeUvGain = 0;
  m.eeYDownGain = 3000, m.eeYUpGain = 1000;
  m.caCfg.caMode = CAMDEV_EE_CA_MODE1;
  // Only the rising start of the curve is listed; the loop fills the flat rest.
  const uint16_t ca[20] = {0, 16, 292, 495, 644, 752, 831, 887, 928, 957,
                           977, 992, 1002, 1009, 1014, 1017, 1019, 1021, 1022, 1022};
  for (int i = 0; i < 65; i++) {
    // Three stretches: the table up to index 19 (1022), then 1023 for 20 to 54, then 1024 for 55
    // to 64.
    m.caCfg.caCurve[i] = i < 20 ? ca[i] : (i < 55 ? 1023 : 1024);
    // A straight line from 0 to 16 * 64 = 1024, which fits uint16_t, so the cast drops nothing.
    m.dciCfg.dciCurve[i] = static_cast<uint16_t>(16 * i);
  }
  m.dciCurveCfg = {1.0f, CAMDEV_EE_DCI_DCI_CURVE_MODE, 1.0f, 1.0f, 1.0f, 0, 16, 16, 32, 32, 64};
  return c;
}();

// Read as three rows of four, the first list is an identity matrix with a zero fourth column: the
// ones sit at indices 0, 5 and 10. The 4095 entries are the 12-bit maximum, and 0xffffff has all
// 24 low bits set.
inline constexpr CamDeviceRgbirConfig_t kRgbir = {
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, {4095, 4095, 4095, 4095}, {4095, 4095, 4095, 4095}, 0xffffffu, 0xffffffu};

inline constexpr CamDeviceGtmConfig_t kGtm = [] {
  CamDeviceGtmConfig_t c{};
  c.configMode = CAMDEV_CFG_MODE_MANUAL;
  CamDeviceGtmManualConfig_t &m = c.manualCfg;
  m.colorWeightCfg = {{38, 75, 15}, 128, {128, 0, 0}};
  m.blackWhiteCorrectionCfg = {CAMDEV_BW_COR_MODE0, 0.0, 24.0, 0.0};
  CamDeviceGtmCurveConfig_t &k = m.curveCfg;
  // The linear shift is selected, yet the piecewise, logarithmic and user curve settings below are
  // filled as well, so they hold definite values if only the selection is changed.
  k.gtmCurveSelect = CAMDEV_GTM_LINEAR_SHIFT, k.shiftBit = CAMDEV_SHIFT_BIT_4;
  k.pwlKneeXLog = 0.0, k.pwlKneeYLog = 20.0, k.pwlMaxLog = 24.0, k.pwlMinLog = 0.0;
  k.logKneeXLog = 24.0f, k.logKneeSlope = 1.0f;
  // 129 points that never fall. From 4096 up to 524288 the value doubles every six entries, as in
  // 4096, 8192, 16384; the last stretch then climbs in eight steps of 65536, the final one ending
  // at 1048575 to stay within 20 bits.
  const uint32_t curve[129] = {
      0,      0,      0,      0,      0,      1,      1,      1,      1,      1,      1,      2,      2,
      2,      2,      3,      3,      4,      4,      5,      5,      6,      6,      7,      8,      9,
      10,     11,     12,     14,     16,     18,     20,     22,     24,     28,     32,     36,     40,
      44,     48,     56,     64,     72,     80,     88,     96,     112,    128,    144,    160,    176,
      192,    224,    256,    288,    320,    352,    384,    448,    512,    576,    640,    704,    768,
      896,    1024,   1152,   1280,   1408,   1536,   1792,   2048,   2304,   2560,   2816,   3072,   3584,
      4096,   4608,   5120,   5632,   6144,   7168,   8192,   9216,   10240,  11264,  12288,  14336,  16384,
      18432,  20480,  22528,  24576,  28672,  32768,  36864,  40960,  45056,  49152,  57344,  65536,  73728,
      81920,  90112,  98304,  114688, 131072, 147456, 163840, 180224, 196608, 229376, 262144, 294912, 327680,
      360448, 393216, 458752, 524288, 589824, 655360, 720896, 786432, 851968, 917504, 983040, 1048575};
  for (int i = 0; i < 129; i++) k.userCurve[i] = curve[i];
  return c;
}();

inline constexpr CamDeviceDmscConfig_t kDmsc = [] {
  CamDeviceDmscConfig_t c{};
  c.configMode = CAMDEV_CFG_MODE_MANUAL;
  CamDeviceDmscManualConfig_t &m = c.manualCfg;
  m.demosaicThr = 4;
  // This and the lists below are filled by position, so the member order of each struct decides
  // which field gets which number. Adding or moving a member there shifts the values without
  // necessarily causing an error.
  m.demoireCfg = {0, 1, 0, 256, 256, 256, 0, 0, 3, 8};
  m.sharpenCfg = {1000, 1000, 50, 100, 0, 128, 256, 64, 64, 16, 0, 0, 0};
  m.sharpenLineCfg = {0, 0, 8, 24, 3};
  m.depurpleCfg = {CAM_DEVICE_DMSC_DEPURPLE_CB_CR_CHANNLE, 8, 40};
  return c;
}();

/* ---- Auto group ---- */
inline constexpr CamDeviceAeConfig_t kAe = [] {
  CamDeviceAeConfig_t c{};
  c.setPoint = 50.0f, c.tolerance = 20.0f, c.dampOver = 0.7f, c.dampUnder = 0.7f;
  c.dampUnderRatio = 0.5f, c.dampUnderGain = 1.0f, c.dampOverRatio = 2.0f, c.dampOverGain = 1.0f;
  c.motionFilter = 0.5f, c.motionThreshold = 0.7f, c.targetFilter = 0.5f;
  // Both tables share the gain steps below. At gain 16 the linear factor is 0.6 and the HDR one
  // 0.8; the linear one goes down to 0.4, while HDR stays at 0.8 from the second step on.
  const float linearRepress[5] = {1.0f, 0.8f, 0.6f, 0.4f, 0.4f}, hdrRepress[5] = {1.0f, 0.8f, 0.8f, 0.8f, 0.8f};
  const float gain[5] = {4.0f, 8.0f, 16.0f, 32.0f, 100.0f};
  for (int i = 0; i < 5; i++) {
    c.lowlightLinearRepress[i] = linearRepress[i], c.lowlightLinearGain[i] = gain[i];
    c.lowlightHdrRepress[i] = hdrRepress[i], c.lowlightHdrGain[i] = gain[i];
  }
  // Matches the five entries the loop has just filled; a table of another length needs these
  // changed too.
  c.lowlightLinearLevel = 5, c.lowlightHdrLevel = 5;
  c.wdrContrastMin = 10.0f, c.wdrContrastMax = 110.0f;
  // The reference is essential: a copy would leave the weights at zero. Equal weights favour no
  // window.
  for (float &w : c.expv2WindowWeight) w = 1.0f;
  c.maxExpForExlight = 1.0f, c.minExpForExlight = 0.001f;
  c.highLightLumathr = 180.0f, c.histRatioSlope = 15.0f, c.maxHistOffset = 0.5f, c.lowLightLumathr = 20.0f;
  return c;
}();
inline constexpr CamDeviceAeMode_t kAeMode = {CAMDEV_AE_SCENE_EVALUATION_FIX, {CAMDEV_AE_FLICKER_PERIOD_OFF, 0.0f}};

// No confound point, light-weight level, grey preference or calibration point enabled.
inline constexpr CamDeviceAwbConfig_t kAwb = [] {
  CamDeviceAwbConfig_t c{};
  for (float &t : c.confidenceThreshold) t = 3.0f;
  c.temPreference.preferenceD65 = 256, c.temPreference.preferenceCwf = 256, c.temPreference.preferenceA = 128;
  // Pointers to three separate members let one loop give them the same values.
  CamDeviceAwbConfoundPosition_t *const fixed[3] = {&c.confoundPointCwf, &c.confoundPointTl84, &c.confoundPointD65};
  for (CamDeviceAwbConfoundPosition_t *p : fixed) p->rg = 1.0f, p->bg = 1.0f, p->threshold = 2.0f;
  // 18 points; 5.0 is not one of them.
  const float brightness[18] = {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.5f,
                                6.0f, 6.5f, 7.0f, 7.5f, 8.0f, 8.5f, 9.0f, 9.5f, 10.0f};
  for (int i = 0; i < 10; i++)
    for (int k = 0; k < 18; k++) {
      c.lightWeightLevel[i].brightnessLevel[k] = brightness[k];
      // Weight is 0 only for the first two levels at brightness 1.0 to 5.5, the first nine points.
      // At level 1, k = 8 (5.5) gives 0 and k = 9 (6.0) gives 1; from level 2 on it is 1
      // throughout.
      c.lightWeightLevel[i].weight[k] = i < 2 && k < 9 ? 0.0f : 1.0f;
      c.grayPreference[i].brightnessLevel[k] = brightness[k];
      // Both gains depend on the level alone: 128 for the first two, 256 for the other eight,
      // whatever the brightness.
      c.grayPreference[i].grayRgain[k] = c.grayPreference[i].grayBgain[k] = i < 2 ? 128 : 256;
    }
  c.awbEnterLockThreshold = 0.01f, c.awbEnterUnlockThreshold = 0.001f;
  c.awbDampingCfg = {BOOL_TRUE, BOOL_FALSE, 0.5f};
  c.nonLinearThd = 220.0f;
  return c;
}();

/* ---- measurement and small blocks: HIST64, EXPV2, CPROC with its YUV range, BLS ---- */

inline constexpr CamDeviceHist64Config_t kHist64 = {CAMDEV_HIST64_MODE_ONE_FROM_YRGB, CAMDEV_HIST64_CHANNEL_1,
                                                    {0, 0, 1920, 1080}, 1.0f, 1.0f, 1.0f};

inline constexpr CamDeviceExpV2Config_t kExpV2 = {CAMDEV_EXP_INPUT_SEL_AWBGAIN, BOOL_FALSE};

// The brightness is the bit pattern 0xC09999A0, not the float nearest -4.8.
inline constexpr CamDeviceCprocConfig_t kCproc = [] {
  CamDeviceCprocConfig_t c{};
  c.configMode = CAMDEV_CFG_MODE_MANUAL;
  // The cast keeps the exact bits, which a literal of -4.8f would not: that rounds to 0xC099999A,
  // six representable steps away. It also works in a constant expression, unlike a copy through
  // memcpy.
  c.manualCfg = {1.2f, std::bit_cast<float>(0xC09999A0u), 1.2f, 0.0f};
  return c;
}();
inline constexpr CamDeviceCprocYuvRangeS_t kCprocRange = {BOOL_FALSE, {}, CAMDEV_CPROC_YUV_RANGE_LIMIT_RANGE,
                                                         CAMDEV_CPROC_COLOR_GAMUT_BT601};

// The black levels without a calibration profile, and the bit width they refer to.
inline constexpr CamDeviceBlsConfig_t kBls = [] {
  CamDeviceBlsConfig_t c{};
  c.configMode = CAMDEV_CFG_MODE_MANUAL;
  // The same level for each channel, written through a reference so that it reaches the record.
  for (uint32_t &v : c.manualCfg.bls) v = 64;
  return c;
}();
// Belongs with the 64 above: 64 at 12 bits is the same level as 16 at 10 bits, so changing one
// without the other shifts the black level.
inline constexpr uint8_t kBlsBitWidth = 12;

}  // namespace camdev::defaults

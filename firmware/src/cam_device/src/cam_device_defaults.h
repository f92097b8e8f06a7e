// Every module's Reset record: built-in defaults applied through the module's own SetConfig.
#pragma once

#include <bit>

#include "cam_device_api.h"

namespace camdev::defaults {

inline constexpr CamDevice2DnrConfig_t k2Dnr = [] {
  CamDevice2DnrConfig_t c{};
  c.configMode = CAMDEV_CFG_MODE_MANUAL;
  c.manualCfg.pregammaStrength = 1;
  c.manualCfg.strength = 110;
  c.manualCfg.sigma = 5.0f;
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
  m.bptNum = 3;
  m.bptPosX[0] = 4, m.bptPosX[1] = 24, m.bptPosX[2] = 4;
  m.bptPosY[0] = 10, m.bptPosY[1] = 20, m.bptPosY[2] = 8;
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
  const uint32_t y[39] = {8192,    14640,   16256,   16352,   29232,   32464,    32672,    32768,    58576,  65024,
                          65440,   65744,   117360,  130272,  131072,  234320,   260128,   261744,   467824, 519456,
                          522672,  524288,  937264,  1040512, 1046960, 1871312,  2077792,  2090704,  2097152,
                          3749056, 4162048, 4187856, 7485216, 8311168, 8362800,  8388608,  14996256, 16648160,
                          16751408};
  for (int i = 0; i < 64; i++) c.expandCfg.expandCurveX[i] = x[i], c.expandCfg.expandCurveY[i] = i < 39 ? y[i] : 16777216u;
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
  c.manualCfg = {1.2f, std::bit_cast<float>(0xC09999A0u), 1.2f, 0.0f};
  return c;
}();
inline constexpr CamDeviceCprocYuvRangeS_t kCprocRange = {BOOL_FALSE, {}, CAMDEV_CPROC_YUV_RANGE_LIMIT_RANGE,
                                                         CAMDEV_CPROC_COLOR_GAMUT_BT601};

// The black levels without a calibration profile, and the bit width they refer to.
inline constexpr CamDeviceBlsConfig_t kBls = [] {
  CamDeviceBlsConfig_t c{};
  c.configMode = CAMDEV_CFG_MODE_MANUAL;
  for (uint32_t &v : c.manualCfg.bls) v = 64;
  return c;
}();
inline constexpr uint8_t kBlsBitWidth = 12;

}  // namespace camdev::defaults

// Every module's Reset record: built-in defaults applied through the module's own SetConfig.
#pragma once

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

}  // namespace camdev::defaults

// The pipeline blocks (WDR, EE, RGB-IR, GTM, DMSC) on the real engine over the ISP model: their
// rows of the shared tables, the Reset records typed in from the defaults tables, the refused
// enumerations, heap failure at each heap record and each block's own edge cases.
#include <string.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cam_device_fixture.h"
#include "cam_device_module_api.h"
#include "module_pipe_rows.h"
#include "module_test_util.h"

extern "C" void rtos_host_heap_fail(uint32_t after, uint32_t count);

namespace pipetest {

using moduletest::fill;
using moduletest::gains;
using moduletest::pick;
using moduletest::sameBytes;

template <class T, size_t N>
void rising(std::mt19937 &g, T (&a)[N], T lo, T hi) {
  fill(g, a, lo, hi);
  std::sort(std::begin(a), std::end(a));
}
bool_t flag(std::mt19937 &g) { return static_cast<bool_t>(pick(g, 0, 1)); }
// Three weights summing to 128, as the tone-mapping blocks want.
void sum128(std::mt19937 &g, uint8_t (&w)[3]) {
  w[0] = pick<uint8_t>(g, 0, 128);
  w[1] = pick<uint8_t>(g, 0, static_cast<uint8_t>(128 - w[0]));
  w[2] = static_cast<uint8_t>(128 - w[0] - w[1]);
}

void randomWdr(std::mt19937 &g, CamDeviceWdrConfig_t &c) {
  c.configMode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  CamDeviceWdrManualConfig_t &m = c.manualCfg;
  m.strengthCfg = {pick<uint8_t>(g, 0, 128), pick<uint8_t>(g, 0, 128), pick<uint16_t>(g, 0, 256)};
  m.ltmWeightCfg = {pick<int16_t>(g, -1023, 1023), flag(g), pick<uint16_t>(g, 0, 1023), pick<uint16_t>(g, 0, 1023),
                    pick<uint16_t>(g, 1, 1023)};
  m.ltmCfg.flatMode = flag(g);
  m.ltmCfg.flatLevel = pick<uint8_t>(g, 0, 15);
  for (auto &row : m.ltmCfg.flatLevelInc) fill(g, row, uint8_t{0}, uint8_t{15});
  m.ltmCfg.darkAttentionLevel = pick<uint8_t>(g, 0, 14);
  m.gtmWeightCfg.fixedWeight = pick<uint16_t>(g, 0, 1023);
  CamDeviceWdrGtmConfig_t &t = m.gtmCfg;
  t.wdrCurveSelect = pick<uint8_t>(g, 0, 2), t.logWeight = pick<uint8_t>(g, 0, 10);
  t.logAnchorXLog = pick(g, 0.0f, 20.0f), t.logAnchorSlope = pick<uint16_t>(g, 0, 4096);
  t.ratioActual = pick(g, 0.1f, 2.0f), t.curve2Thr = pick(g, 0.0f, 1.0f), t.curve2Losat = pick(g, 0.0f, 1.0f);
  t.curve2Lofactor = pick(g, 0.0f, 2.2f), t.curve2Hifactor = pick(g, 0.0f, 2.2f);
  t.flatLevelGlobal = pick<uint8_t>(g, 0, 15);
  m.degammaCfg.degamma = pick(g, 0.5f, 2.0f);
  m.gainLimitationCfg.minGain = pick(g, 1.0, 2.0), m.gainLimitationCfg.maxGain = pick(g, 2.0, 256.0);
  m.defringeCfg = {pick(g, 0.0f, 100.0f), pick(g, 0.0f, 100.0f)};
  m.saturationAdjustmentCfg = {pick(g, 0.0f, 1.0f), pick<uint16_t>(g, 0, 128), pick<uint16_t>(g, 128, 256)};
  CamDeviceWdrHaloColorFadingConfig_t &f = m.haloColorFadingCfg;
  f.lightSatLothr = pick<uint8_t>(g, 0, 127), f.lightSatHithr = pick<uint8_t>(g, 128, 255);
  for (auto *a : {&f.lightRedThrLog, &f.lightGreenThrLog, &f.lightBlueThrLog, &f.lightYellowThrLog,
                  &f.lightCyanThrLog, &f.lightMagentaThrLog})
    rising(g, *a, 0.0f, 20.0f);
  m.highLightCfg = {pick(g, 0.0f, 19.0f), pick<uint8_t>(g, 0, 255)};
  m.lightEn = flag(g);
  CamDeviceWdrDampConfig_t &d = m.dampCfg;
  d.dampMode = pick<uint8_t>(g, 0, 1);
  for (uint8_t *b : {&d.dampCurveCoef, &d.dampCurveMax, &d.dampCurveMin, &d.dampAvgCoef, &d.dampAvgMax, &d.dampAvgMin,
                     &d.dampCoefDecLimit, &d.dampCoefIncLimit})
    *b = pick<uint8_t>(g, 0, 127);
  d.dampFilterSize = pick<uint8_t>(g, 0, 16);
  d.dampLothrLog = pick(g, 0.0f, 10.0f), d.dampHithrLog = pick(g, 10.5f, 20.0f);
  sum128(g, m.colorWeightCfg.wdrRgbCoef);
  m.colorWeightCfg.wdrLightnessWeight = pick<uint8_t>(g, 0, 128);
  sum128(g, m.colorWeightCfg.wdrColorWeight);
  CamDeviceWdrAutoConfig_t &a = c.autoCfg;
  a.autoLevel = pick<uint8_t>(g, 1, 20);
  gains(g, a.gain, a.autoLevel);
  fill(g, a.highStrength, uint8_t{0}, uint8_t{128});
  fill(g, a.lowStrength, uint16_t{0}, uint16_t{256});
  fill(g, a.entropyBase, uint16_t{0}, uint16_t{1023});
  fill(g, a.wdrLumaThr, uint16_t{1}, uint16_t{1023});
  fill(g, a.entropySlope, uint16_t{0}, uint16_t{1023});
  fill(g, a.flatLevel, uint8_t{0}, uint8_t{15});
  fill(g, a.flatLevelGlobal, uint8_t{0}, uint8_t{15});
  fill(g, a.satRange, 0.0f, 1.0f);
  fill(g, a.satThrGaindown, uint16_t{0}, uint16_t{128});
  fill(g, a.satThrGainup, uint16_t{128}, uint16_t{256});
  fill(g, a.degamma, 0.5f, 2.0f);
  fill(g, a.hlcBaseLog, 0.0f, 19.0f);
  fill(g, a.lightSatLothr, uint8_t{0}, uint8_t{127});
  fill(g, a.lightSatHithr, uint8_t{128}, uint8_t{255});
  for (auto *t4 : {&a.lightRedThrLog, &a.lightGreenThrLog, &a.lightBlueThrLog, &a.lightYellowThrLog,
                   &a.lightCyanThrLog, &a.lightMagentaThrLog})
    for (auto &row : *t4) rising(g, row, 0.0f, 20.0f);
  a.edrLevel = pick<uint8_t>(g, 1, 20);
  gains(g, a.edr, a.edrLevel);
  for (auto &row : a.contrast) fill(g, row, int16_t{-1023}, int16_t{1023});
  for (auto &row : a.fixedWeight) fill(g, row, uint16_t{0}, uint16_t{1023});
  for (auto &row : a.logWeight) fill(g, row, uint8_t{0}, uint8_t{10});
  for (auto &row : a.logAnchorXLog) fill(g, row, 0.0f, 20.0f);
  for (auto &row : a.logAnchorSlope) fill(g, row, uint16_t{0}, uint16_t{4096});
  for (auto &row : a.maxGain) fill(g, row, 2.0, 256.0);
  for (auto &row : a.hlcSlope) fill(g, row, uint8_t{0}, uint8_t{255});
  for (auto &row : a.lightEn)
    for (bool_t &b : row) b = flag(g);
  for (auto &row : a.wdrColorWeight)
    for (auto &w : row) sum128(g, w);
}
// The halo colour fading switch is read back from the engine; its own calls set it.
void notCarriedWdr(const CamDeviceWdrConfig_t &, CamDeviceWdrConfig_t &got) { got.manualCfg.lightEn = BOOL_FALSE; }
void statusWdr(const CamDeviceWdrConfig_t &c, const CamDeviceWdrStatus_t &s) {
  EXPECT_EQ(s.currentMode, c.configMode);
  if (c.configMode != CAMDEV_CFG_MODE_MANUAL) return;
  CamDeviceWdrManualConfig_t want = c.manualCfg;
  want.lightEn = BOOL_FALSE;
  // The block damps its strengths from frame to frame.
  want.strengthCfg.highStrength = s.currentCfg.strengthCfg.highStrength;
  want.strengthCfg.lowStrength = s.currentCfg.strengthCfg.lowStrength;
  EXPECT_TRUE(sameBytes(s.currentCfg, want));
}

void randomEe(std::mt19937 &g, CamDeviceEeConfig_t &c) {
  c.mode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  CamDeviceEeManualConfig_t &m = c.manualCfg;
  m.eeEdgeGain = pick(g, 0u, 65535u), m.eeSrcStrength = pick<uint8_t>(g, 0, 128);
  m.eeStrength = pick<uint8_t>(g, 0, 128), m.eeUvGain = pick<uint16_t>(g, 0, 1024);
  m.eeYDownGain = pick(g, 0u, 65535u), m.eeYUpGain = pick(g, 0u, 65535u);
  m.caCfg.caMode = static_cast<CamDeviceEeCaMode_t>(pick(g, 0, 2));
  fill(g, m.caCfg.caCurve, uint16_t{0}, uint16_t{4095});
  rising(g, m.dciCfg.dciCurve, uint16_t{0}, uint16_t{1024});
  CamDeviceEeDciCurveConfig_t &k = m.dciCurveCfg;
  k.degamma = pick(g, 1.0f, 4.0f), k.dciMode = static_cast<CamDeviceEeDciMode_t>(pick(g, 0, 2));
  k.lowlumaIndex = pick(g, 0.0f, 2.0f), k.middlelumaIndex = pick(g, 0.0f, 2.0f), k.highlumaIndex = pick(g, 0.0f, 2.0f);
  k.inflct1X = pick<uint16_t>(g, 0, 120), k.inflct2X = pick<uint16_t>(g, 130, 255);
  k.inflctStartY = pick<uint16_t>(g, 0, 256), k.inflct1Y = pick<uint16_t>(g, 0, 256);
  k.inflct2Y = pick<uint16_t>(g, 0, 256), k.inflctStopY = pick<uint16_t>(g, 0, 256);
  CamDeviceEeAutoConfig_t &a = c.autoCfg;
  a.autoLevel = pick<uint8_t>(g, 1, 20);
  gains(g, a.gains, a.autoLevel);
  fill(g, a.eeStrength, uint8_t{0}, uint8_t{128});
  fill(g, a.eeSrcStrength, uint8_t{0}, uint8_t{128});
  fill(g, a.eeYUpGain, 0u, 65535u);
  fill(g, a.eeYDownGain, 0u, 65535u);
  fill(g, a.eeUVGain, uint16_t{0}, uint16_t{1024});
  fill(g, a.eeEdgeGain, 0u, 65535u);
  for (bool_t &b : a.caEnable) b = flag(g);
  for (auto &row : a.caCurve) fill(g, row, uint16_t{0}, uint16_t{4095});
  for (bool_t &b : a.dciEnable) b = flag(g);
  for (auto &row : a.dciCurve) rising(g, row, uint16_t{0}, uint16_t{1024});
}
// The curves' values reach the status only while their sub-blocks run.
void statusEe(const CamDeviceEeConfig_t &c, const CamDeviceEeStatus_t &s) {
  EXPECT_EQ(s.currentMode, c.mode);
  if (c.mode != CAMDEV_CFG_MODE_MANUAL) return;
  EXPECT_EQ(memcmp(&s.currentCfg, &c.manualCfg, offsetof(CamDeviceEeManualConfig_t, caCfg)), 0);
}

void randomGtm(std::mt19937 &g, CamDeviceGtmConfig_t &c) {
  c.configMode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  CamDeviceGtmManualConfig_t &m = c.manualCfg;
  sum128(g, m.colorWeightCfg.gtmRgbCoef);
  m.colorWeightCfg.gtmLightnessWeight = pick<uint8_t>(g, 0, 128);
  sum128(g, m.colorWeightCfg.gtmColorWeight);
  CamDeviceGtmBlackWhiteCorrectionConfig_t &b = m.blackWhiteCorrectionCfg;
  b.bwcorMode = static_cast<CamDeviceBlackWhiteCorMode_t>(pick(g, 0, 2));
  b.bwcorMinLog = pick(g, 0.0, 11.0), b.bwcorMaxLog = pick(g, 12.0, 24.0), b.bwcorDampCoef = pick(g, 0.0, 1.0);
  CamDeviceGtmCurveConfig_t &k = m.curveCfg;
  k.gtmCurveSelect = static_cast<CamDeviceGtmCurveSelect_t>(pick(g, 0, 3));
  k.shiftBit = static_cast<CamDeviceLinearShiftBit_t>(pick(g, 0, 4));
  k.pwlMinLog = pick(g, 0.0, 2.0), k.pwlKneeXLog = pick(g, 2.0, 10.0), k.pwlKneeYLog = pick(g, 10.0, 20.0);
  k.pwlMaxLog = pick(g, 20.0, 24.0), k.logKneeXLog = pick(g, 0.0f, 24.0f), k.logKneeSlope = pick(g, 0.0f, 2.0f);
  rising(g, k.userCurve, 0u, 1048575u);
  CamDeviceGtmAutoConfig_t &a = c.autoCfg;
  a.autoLevel = pick<uint8_t>(g, 1, 20);
  gains(g, a.gain, a.autoLevel);
  fill(g, a.bwcorMinLog, uint8_t{0}, uint8_t{11});
  fill(g, a.bwcorMaxLog, uint8_t{12}, uint8_t{24});
  fill(g, a.histContrastLimitLevel, uint8_t{0}, uint8_t{255});
  fill(g, a.histHlcFactor, 0.0f, 1.0f);
  fill(g, a.histLumaPreserveWeight, 0.0f, 1.0f);
  fill(g, a.histMinGain, 0.5f, 1.0f);
  fill(g, a.histMaxGain, 1.0f, 4.0f);
  for (auto &row : a.histStrength) fill(g, row, 0.0f, 1.0f);
  for (auto &w : a.gtmColorWeight) sum128(g, w);
  for (auto &row : a.histLumaWeight) fill(g, row, uint16_t{0}, uint16_t{1023});
  for (auto &row : a.userCurve) rising(g, row, 0u, 1048575u);
  CamDeviceGtmCurveInfoConfig_t &i = a.gtmCurveInfo;
  i.gtmCurveMode = static_cast<CamDeviceGtmCurveMode_t>(pick(g, 0, 2));
  i.userCurveEn = flag(g);
  i.histContrastLimitLevel = pick<uint8_t>(g, 0, 255);
  fill(g, i.histLumaThrLog, uint8_t{0}, uint8_t{24});
  fill(g, i.histLumaWeight, uint16_t{0}, uint16_t{1023});
  i.histHlcFactor = pick(g, 0.0f, 1.0f), i.histLumaPresWeight = pick(g, 0.0f, 1.0f);
  i.histCompressWeight = pick(g, 0.0f, 1.0f), i.histMinGain = pick(g, 0.5f, 1.0f), i.histMaxGain = pick(g, 1.0f, 4.0f);
  i.histStrength = pick(g, 0.0f, 1.0f), i.histDampCoef = pick(g, 0.0f, 1.0f);
  a.edrLevel = pick<uint8_t>(g, 1, 20);
  gains(g, a.edr, a.edrLevel);
}
// Of the curve the status carries the selection (and only the selected kind's values).
void statusGtm(const CamDeviceGtmConfig_t &c, const CamDeviceGtmStatus_t &s) {
  EXPECT_EQ(s.currentMode, c.configMode);
  if (c.configMode != CAMDEV_CFG_MODE_MANUAL) return;
  EXPECT_TRUE(sameBytes(s.currentCfg.colorWeightCfg, c.manualCfg.colorWeightCfg));
  EXPECT_TRUE(sameBytes(s.currentCfg.blackWhiteCorrectionCfg, c.manualCfg.blackWhiteCorrectionCfg));
  EXPECT_EQ(s.currentCfg.curveCfg.gtmCurveSelect, c.manualCfg.curveCfg.gtmCurveSelect);
}

void randomDmsc(std::mt19937 &g, CamDeviceDmscConfig_t &c) {
  c.configMode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  CamDeviceDmscManualConfig_t &m = c.manualCfg;
  m.demosaicThr = pick<uint8_t>(g, 0, 255);
  m.dmscDirThrMin = pick<uint16_t>(g, 0, 2047), m.dmscDirThrMax = pick<uint16_t>(g, m.dmscDirThrMin, 4095);
  CamDeviceDmscDemoireConfig_t &d = m.demoireCfg;
  d = {pick<uint8_t>(g, 0, 255), pick<uint8_t>(g, 0, 8),   pick<uint16_t>(g, 0, 256), pick<uint16_t>(g, 0, 256),
       pick<uint16_t>(g, 0, 256), pick<uint16_t>(g, 0, 256), pick<uint16_t>(g, 0, 511), pick<uint8_t>(g, 0, 8),
       pick<uint8_t>(g, 0, 32),  pick<uint8_t>(g, 0, 32)};
  CamDeviceDmscSharpenConfig_t &s = m.sharpenCfg;
  s = {pick<uint16_t>(g, 0, 2047), pick<uint16_t>(g, 0, 2047), pick<uint16_t>(g, 0, 511), pick<uint16_t>(g, 0, 511),
       pick<uint16_t>(g, 0, 256),  pick<uint16_t>(g, 0, 256),  pick<uint16_t>(g, 0, 256), pick<uint16_t>(g, 0, 2047),
       pick<uint16_t>(g, 0, 2047), pick<uint8_t>(g, 0, 16),    pick<uint8_t>(g, 0, 11),   pick<uint8_t>(g, 0, 11),
       pick<uint8_t>(g, 0, 32)};
  m.sharpenLineCfg = {pick<uint16_t>(g, 0, 256), pick<uint16_t>(g, 0, 256), pick<uint16_t>(g, 0, 4095),
                      pick<uint16_t>(g, 0, 2047), pick<uint8_t>(g, 0, 10)};
  CamDeviceDmscSkinConfig_t &k = m.skinCfg;
  k.dmscSkinCbThrMin = pick<int16_t>(g, -100, 0), k.dmscSkinCbThrMax = pick<int16_t>(g, 0, 100);
  k.dmscSkinCrThrMin = pick<int16_t>(g, -100, 0), k.dmscSkinCrThrMax = pick<int16_t>(g, 0, 100);
  k.dmscSkinYThrMin = pick<uint16_t>(g, 0, 100), k.dmscSkinYThrMax = pick<uint16_t>(g, 100, 200);
  m.depurpleCfg = {static_cast<CamDeviceDepurCbCrMode_t>(pick(g, 0, 3)), pick<uint8_t>(g, 0, 8),
                   pick<uint8_t>(g, 8, 255)};
  CamDeviceDmscCacConfig_t &a = m.cacCfg;
  for (float *v : {&a.aBlue, &a.aRed, &a.bBlue, &a.bRed, &a.cBlue, &a.cRed}) *v = pick(g, -10.0f, 10.0f);
  a.centerHoffs = pick<int16_t>(g, 0, 32), a.centerVoffs = pick<int16_t>(g, 0, 32);  // within half the 64x64 window
  CamDeviceDmscAutoConfig_t &t = c.autoCfg;
  t.autoLevel = pick<uint8_t>(g, 1, 20);
  gains(g, t.gains, t.autoLevel);
  for (bool_t &b : t.dmscSharpenEnable) b = flag(g);
  for (bool_t &b : t.dmscDepurpleEnable) b = flag(g);
  fill(g, t.dmscSharpenFactorBlack, uint16_t{0}, uint16_t{511});
  fill(g, t.dmscSharpenFactorWhite, uint16_t{0}, uint16_t{511});
  fill(g, t.dmscSharpenClipBlack, uint16_t{0}, uint16_t{2047});
  fill(g, t.dmscSharpenClipWhite, uint16_t{0}, uint16_t{2047});
  fill(g, t.dmscSharpenT1, uint16_t{0}, uint16_t{2047});
  fill(g, t.dmscSharpenT2Shift, uint8_t{0}, uint8_t{11});
  fill(g, t.dmscSharpenT3, uint16_t{0}, uint16_t{2047});
  fill(g, t.dmscSharpenT4Shift, uint8_t{0}, uint8_t{11});
  fill(g, t.dmscDenoiseStrength, uint8_t{0}, uint8_t{32});
  fill(g, t.dmscSharpenSize, uint8_t{0}, uint8_t{16});
  fill(g, t.dmscSharpenR1, uint16_t{0}, uint16_t{256});
  fill(g, t.dmscSharpenR2, uint16_t{0}, uint16_t{256});
  fill(g, t.dmscSharpenR3, uint16_t{0}, uint16_t{256});
  fill(g, t.dmscDepurpleSatShrink, uint8_t{0}, uint8_t{8});
  fill(g, t.dmscDepurpleCbcrMode, uint8_t{0}, uint8_t{3});
  fill(g, t.dmscDepurpleThr, uint8_t{8}, uint8_t{255});
}
void statusDmsc(const CamDeviceDmscConfig_t &c, const CamDeviceDmscStatus_t &s) {
  EXPECT_EQ(s.currentMode, c.configMode);
  if (c.configMode == CAMDEV_CFG_MODE_MANUAL) {
    EXPECT_TRUE(sameBytes(s.currentCfg, c.manualCfg));
  }
}

}  // namespace pipetest

namespace {

using camdevtest::Device;
using camdevtest::inTask;
using moduletest::sameBytes;

class PipeModules : public Device {
 protected:
  // The call in a task with the task's first heap allocation failing.
  template <class F>
  RESULT failingFirstAllocation(F f) {
    return inTask([&] {
      rtos_host_heap_fail(0, 1);
      const RESULT rc = f();
      rtos_host_heap_fail(0, 0);
      return rc;
    });
  }
};

// Reset right after connect, then GetConfig: the defaults tables, typed in here.
TEST_F(PipeModules, ResetAfterConnect) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  inTask([&] {
    auto w = std::make_unique<CamDeviceWdrConfig_t>();
    CamDeviceWdrGammaUpConfig_t up = {};
    EXPECT_EQ(KvoCamDeviceWdrReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceWdrGetConfig(c, w.get()), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceWdrGetGammaUpConfig(c, &up), RET_SUCCESS);
    for (int i = 0; i < 64; i++) {
      EXPECT_EQ(up.gammaUpCurveX[i], 16384u * i) << i;
      EXPECT_EQ(up.gammaUpCurveY[i], 16384u * i) << i;
    }
    EXPECT_EQ(up.gammaUpCurveX[64], 1048575u);
    EXPECT_EQ(up.gammaUpCurveY[64], 1048575u);
    EXPECT_EQ(w->configMode, CAMDEV_CFG_MODE_MANUAL);
    auto want = std::make_unique<CamDeviceWdrManualConfig_t>();
    CamDeviceWdrManualConfig_t &m = *want;
    m.strengthCfg.strength = 128, m.strengthCfg.lowStrength = 256;
    m.ltmWeightCfg.contrast = 500, m.ltmWeightCfg.wdrLumaThr = 64;
    m.ltmCfg.flatLevel = 5;
    const std::vector<std::vector<uint8_t>> inc = {
        {3, 2, 1}, {5, 4, 3, 2, 1}, {7, 6, 5, 4, 3, 2, 1}, {10, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}};
    for (size_t r = 0; r < 4; r++)
      for (size_t i = 0; i < inc[r].size(); i++) m.ltmCfg.flatLevelInc[r][i] = inc[r][i];
    m.gtmCfg.logAnchorSlope = 16, m.gtmCfg.ratioActual = 2.0f, m.gtmCfg.curve2Thr = 1.0f;
    m.gtmCfg.curve2Losat = 0.7f, m.gtmCfg.curve2Lofactor = 1.0f, m.gtmCfg.curve2Hifactor = 1.0f;
    m.gtmCfg.flatLevelGlobal = 5;
    m.degammaCfg.degamma = 1.0f;
    m.gainLimitationCfg.maxGain = 256.0, m.gainLimitationCfg.minGain = 1.0;
    m.defringeCfg.diffHigh = 100.0f, m.defringeCfg.diffLow = 100.0f;
    m.saturationAdjustmentCfg.satThrGainDown = 1, m.saturationAdjustmentCfg.satThrGainUp = 16;
    CamDeviceWdrHaloColorFadingConfig_t &f = m.haloColorFadingCfg;
    f.lightSatLothr = 64, f.lightSatHithr = 128;
    f.lightRedThrLog[3] = f.lightGreenThrLog[3] = f.lightYellowThrLog[3] = f.lightCyanThrLog[3] = 12.0f;
    f.lightMagentaThrLog[3] = 12.0f;
    f.lightBlueThrLog[1] = 12.0f, f.lightBlueThrLog[2] = 20.0f, f.lightBlueThrLog[3] = 20.0f;
    CamDeviceWdrDampConfig_t &d = m.dampCfg;
    d.dampCurveCoef = 127, d.dampCurveMax = 127, d.dampAvgCoef = 127, d.dampAvgMax = 127;
    d.dampCoefDecLimit = 127, d.dampCoefIncLimit = 127, d.dampFilterSize = 16, d.dampHithrLog = 12.0f;
    m.colorWeightCfg.wdrRgbCoef[0] = 38, m.colorWeightCfg.wdrRgbCoef[1] = 75, m.colorWeightCfg.wdrRgbCoef[2] = 15;
    m.colorWeightCfg.wdrLightnessWeight = 128, m.colorWeightCfg.wdrColorWeight[0] = 128;
    EXPECT_TRUE(sameBytes(w->manualCfg, m));
    EXPECT_EQ(w->autoCfg.autoLevel, 0);
    EXPECT_EQ(w->autoCfg.edrLevel, 0);

    auto e = std::make_unique<CamDeviceEeConfig_t>();
    EXPECT_EQ(KvoCamDeviceEeReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceEeGetConfig(c, e.get()), RET_SUCCESS);
    const CamDeviceEeManualConfig_t &em = e->manualCfg;
    EXPECT_EQ(e->mode, CAMDEV_CFG_MODE_MANUAL);
    EXPECT_EQ(em.eeEdgeGain, 2000u);
    EXPECT_EQ(em.eeSrcStrength, 1);
    EXPECT_EQ(em.eeStrength, 100);
    EXPECT_EQ(em.eeUvGain, 0);
    EXPECT_EQ(em.eeYDownGain, 3000u);
    EXPECT_EQ(em.eeYUpGain, 1000u);
    EXPECT_EQ(em.caCfg.caMode, CAMDEV_EE_CA_MODE1);
    const uint16_t ca[20] = {0,   16,  292, 495,  644,  752,  831,  887,  928,  957,
                             977, 992, 1002, 1009, 1014, 1017, 1019, 1021, 1022, 1022};
    for (int i = 0; i < 65; i++) {
      EXPECT_EQ(em.caCfg.caCurve[i], i < 20 ? ca[i] : (i < 55 ? 1023 : 1024)) << i;
      EXPECT_EQ(em.dciCfg.dciCurve[i], 16 * i) << i;
    }
    const CamDeviceEeDciCurveConfig_t dci = {1.0f, CAMDEV_EE_DCI_DCI_CURVE_MODE, 1.0f, 1.0f, 1.0f, 0, 16, 16, 32,
                                             32,   64};
    EXPECT_TRUE(sameBytes(em.dciCurveCfg, dci));
    EXPECT_EQ(e->autoCfg.autoLevel, 0);

    auto t = std::make_unique<CamDeviceGtmConfig_t>();
    EXPECT_EQ(KvoCamDeviceGtmReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceGtmGetConfig(c, t.get()), RET_SUCCESS);
    const CamDeviceGtmManualConfig_t &tm = t->manualCfg;
    EXPECT_EQ(t->configMode, CAMDEV_CFG_MODE_MANUAL);
    const CamDeviceGtmColorWeightConfig_t cw = {{38, 75, 15}, 128, {128, 0, 0}};
    EXPECT_TRUE(sameBytes(tm.colorWeightCfg, cw));
    const CamDeviceGtmBlackWhiteCorrectionConfig_t bw = {CAMDEV_BW_COR_MODE0, 0.0, 24.0, 0.0};
    EXPECT_TRUE(sameBytes(tm.blackWhiteCorrectionCfg, bw));
    const CamDeviceGtmCurveConfig_t &k = tm.curveCfg;
    EXPECT_EQ(k.gtmCurveSelect, CAMDEV_GTM_LINEAR_SHIFT);
    EXPECT_EQ(k.shiftBit, CAMDEV_SHIFT_BIT_4);
    EXPECT_EQ(k.pwlKneeXLog, 0.0);
    EXPECT_EQ(k.pwlKneeYLog, 20.0);
    EXPECT_EQ(k.pwlMaxLog, 24.0);
    EXPECT_EQ(k.pwlMinLog, 0.0);
    EXPECT_EQ(k.logKneeXLog, 24.0f);
    EXPECT_EQ(k.logKneeSlope, 1.0f);
    // The user curve by its rule: 0 x5, 1 x6, 2 x4, 3 x2, then pairs 4..7; from point 24 (8) each
    // doubling in six points x, 9x/8, 10x/8, 11x/8, 12x/8, 14x/8; 120 to 127 by 65536; 0xfffff.
    std::vector<uint32_t> curve = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7};
    for (uint32_t x = 8; curve.size() < 120; x *= 2)
      for (uint32_t eighths : {8u, 9u, 10u, 11u, 12u, 14u})
        if (curve.size() < 120) curve.push_back(x * eighths / 8);
    while (curve.size() < 128) curve.push_back(curve.back() + 65536);
    curve.push_back(0xfffff);
    EXPECT_EQ(curve.size(), 129u);
    EXPECT_EQ(memcmp(k.userCurve, curve.data(), sizeof k.userCurve), 0);
    EXPECT_EQ(t->autoCfg.autoLevel, 0);
    EXPECT_EQ(t->autoCfg.gtmCurveInfo.gtmCurveMode, CAMDEV_GTM_INTERPOLATION_CURVE_MODE);

    CamDeviceDmscConfig_t ds = {};
    EXPECT_EQ(KvoCamDeviceDmscReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceDmscGetConfig(c, &ds), RET_SUCCESS);
    const CamDeviceDmscManualConfig_t &dm = ds.manualCfg;
    EXPECT_EQ(ds.configMode, CAMDEV_CFG_MODE_MANUAL);
    EXPECT_EQ(dm.demosaicThr, 4);
    EXPECT_EQ(dm.dmscDirThrMax, 0);
    EXPECT_EQ(dm.dmscDirThrMin, 0);
    const CamDeviceDmscDemoireConfig_t demoire = {0, 1, 0, 256, 256, 256, 0, 0, 3, 8};
    EXPECT_TRUE(sameBytes(dm.demoireCfg, demoire));
    const CamDeviceDmscSharpenConfig_t sharpen = {1000, 1000, 50, 100, 0, 128, 256, 64, 64, 16, 0, 0, 0};
    EXPECT_TRUE(sameBytes(dm.sharpenCfg, sharpen));
    const CamDeviceDmscSharpenLineConfig_t line = {0, 0, 8, 24, 3};
    EXPECT_TRUE(sameBytes(dm.sharpenLineCfg, line));
    EXPECT_TRUE(sameBytes(dm.skinCfg, CamDeviceDmscSkinConfig_t{}));
    const CamDeviceDmscDepurpleConfig_t depurple = {CAM_DEVICE_DMSC_DEPURPLE_CB_CR_CHANNLE, 8, 40};
    EXPECT_TRUE(sameBytes(dm.depurpleCfg, depurple));
    EXPECT_TRUE(sameBytes(dm.cacCfg, CamDeviceDmscCacConfig_t{}));
    EXPECT_EQ(ds.autoCfg.autoLevel, 0);
    return RET_SUCCESS;
  });
}

}  // namespace

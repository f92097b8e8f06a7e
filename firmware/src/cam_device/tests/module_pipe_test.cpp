// The pipeline blocks (WDR, EE, RGB-IR, GTM, DMSC) on the real engine over the ISP model: their
// rows of the shared tables, the Reset records typed in from the defaults tables, the refused
// enumerations, heap failure at each heap record and each block's own edge cases.
#include <string.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cam_device_defaults.h"
#include "cam_device_fixture.h"
#include "cam_device_module_api.h"
#include "module_pipe_rows.h"
#include "module_test_util.h"
#include "soc_isp.h"

// Runs the WDR, EE, GTM, DMSC and RGB-IR calls of the camera device on a connected context and
// checks return codes, configurations, status records and register contents. The random functions
// build records within the accepted ranges, and the status functions compare a status with the
// configuration that was set. The refusal and heap tests read a configuration, make a set fail and
// read it again, so a partly applied record shows up as a difference. Device calls go through
// inTask, while some RGB-IR tests also write the context's state fields directly and put them back
// afterwards.
extern "C" void rtos_host_heap_fail(uint32_t after, uint32_t count);

namespace pipetest {

using moduletest::clearPadding;
using moduletest::fill;
using moduletest::gains;
using moduletest::pick;
using moduletest::sameBytes;

// Fills the array and then sorts it, so neighbours never fall but may be equal: draws of 9, 2, 9,
// 4 become 2, 4, 9, 9. Taking the array by reference lets the compiler deduce its length, so no
// caller passes a size that could go out of step.
template <class T, size_t N>
void rising(std::mt19937 &g, T (&a)[N], T lo, T hi) {
  fill(g, a, lo, hi);
  std::sort(std::begin(a), std::end(a));
}
bool_t flag(std::mt19937 &g) { return static_cast<bool_t>(pick(g, 0, 1)); }
// Three weights summing to 128, as the tone-mapping blocks want.
void sum128(std::mt19937 &g, uint8_t (&w)[3]) {
  w[0] = pick<uint8_t>(g, 0, 128);
  // The second draw is bounded by what the first left over, so the third weight can't go negative.
  // With 100 drawn first, the second lies in 0 to 28; a second of 20 leaves 8 for the third. A
  // first draw of 128 forces the other two to 0.
  w[1] = pick<uint8_t>(g, 0, static_cast<uint8_t>(128 - w[0]));
  w[2] = static_cast<uint8_t>(128 - w[0] - w[1]);
}

// Fills the manual and the auto part whatever mode was drawn, so a round trip can compare the
// whole record. Fields are written in a fixed order from one generator: adding or moving a draw
// changes the values of everything after it for a given seed. Padding is not set here, so callers
// pass a zeroed record when they compare bytes.
void randomWdr(std::mt19937 &g, CamDeviceWdrConfig_t &c) {
  c.configMode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  CamDeviceWdrManualConfig_t &m = c.manualCfg;
  m.strengthCfg = {pick<uint8_t>(g, 0, 128), pick<uint8_t>(g, 0, 128), pick<uint16_t>(g, 0, 256)};
  CamDeviceWdrLtmWeightConfig_t &w = m.ltmWeightCfg;  // padded: member by member
  // Assigning a braced temporary could copy its unspecified padding over the caller's zeroed
  // bytes, and a byte comparison would then see it. Storing the members one at a time avoids that
  // copy.
  w.contrast = pick<int16_t>(g, -1023, 1023), w.entropyEnable = flag(g), w.entropyBase = pick<uint16_t>(g, 0, 1023);
  w.entropySlope = pick<uint16_t>(g, 0, 1023), w.wdrLumaThr = pick<uint16_t>(g, 1, 1023);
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
  // The two ranges share only the end value 2, so the minimum gain can't exceed the maximum
  // whatever is drawn, and neither draw has to look at the other.
  m.gainLimitationCfg.minGain = pick(g, 1.0, 2.0), m.gainLimitationCfg.maxGain = pick(g, 2.0, 256.0);
  m.defringeCfg = {pick(g, 0.0f, 100.0f), pick(g, 0.0f, 100.0f)};
  m.saturationAdjustmentCfg = {pick(g, 0.0f, 1.0f), pick<uint16_t>(g, 0, 128), pick<uint16_t>(g, 128, 256)};
  CamDeviceWdrHaloColorFadingConfig_t &f = m.haloColorFadingCfg;
  // The low threshold ends at 127 and the high one starts at 128, so low stays strictly below
  // high.
  f.lightSatLothr = pick<uint8_t>(g, 0, 127), f.lightSatHithr = pick<uint8_t>(g, 128, 255);
  // The loop takes the six arrays by pointer, which needs them all to have the same type and
  // length. Each colour's thresholds are sorted on their own, with no order between colours.
  for (auto *a : {&f.lightRedThrLog, &f.lightGreenThrLog, &f.lightBlueThrLog, &f.lightYellowThrLog,
                  &f.lightCyanThrLog, &f.lightMagentaThrLog})
    rising(g, *a, 0.0f, 20.0f);
  m.highLightCfg.hlcBaseLog = pick(g, 0.0f, 19.0f), m.highLightCfg.hlcSlope = pick<uint8_t>(g, 0, 255);
  m.lightEn = flag(g);
  CamDeviceWdrDampConfig_t &d = m.dampCfg;
  d.dampMode = pick<uint8_t>(g, 0, 1);
  // These eight bytes share one range and are drawn independently, so the records hold no order
  // between a damping minimum and its maximum.
  for (uint8_t *b : {&d.dampCurveCoef, &d.dampCurveMax, &d.dampCurveMin, &d.dampAvgCoef, &d.dampAvgMax, &d.dampAvgMin,
                     &d.dampCoefDecLimit, &d.dampCoefIncLimit})
    *b = pick<uint8_t>(g, 0, 127);
  d.dampFilterSize = pick<uint8_t>(g, 0, 16);
  // The gap between 10 and 10.5 keeps the low threshold strictly below the high one, even when
  // both draws land on the ends of their ranges.
  d.dampLothrLog = pick(g, 0.0f, 10.0f), d.dampHithrLog = pick(g, 10.5f, 20.0f);
  sum128(g, m.colorWeightCfg.wdrRgbCoef);
  m.colorWeightCfg.wdrLightnessWeight = pick<uint8_t>(g, 0, 128);
  sum128(g, m.colorWeightCfg.wdrColorWeight);
  CamDeviceWdrAutoConfig_t &a = c.autoCfg;
  // The level starts at 1 because auto mode with a level of 0 is refused with RET_INVALID_PARM, as
  // ARefusalPartWayAppliesNothing checks. It has to be drawn before the gains, which are made for
  // that number of levels.
  a.autoLevel = pick<uint8_t>(g, 1, 20);
  gains(g, a.gain, a.autoLevel);
  // From here the tables are filled without regard to autoLevel, so entries beyond the levels in
  // use hold random values too and take part in a comparison of the whole record.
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
  // These tables have one more dimension than the manual arrays. Each row is a threshold curve of
  // its own and is sorted alone; sorting across rows would mix the curves.
  for (auto *t4 : {&a.lightRedThrLog, &a.lightGreenThrLog, &a.lightBlueThrLog, &a.lightYellowThrLog,
                   &a.lightCyanThrLog, &a.lightMagentaThrLog})
    for (auto &row : *t4) rising(g, row, 0.0f, 20.0f);
  // The tables below depend on a second axis with its own level count, drawn separately from
  // autoLevel, so the two counts usually differ within one record.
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
  // The innermost three values form one weight set, so the 128 rule is applied at that depth and
  // not over a whole row.
  for (auto &row : a.wdrColorWeight)
    for (auto &w : row) sum128(g, w);
}
// The halo colour fading switch is read back from the engine; its own calls set it.
void notCarriedWdr(const CamDeviceWdrConfig_t &, CamDeviceWdrConfig_t &got) { got.manualCfg.lightEn = BOOL_FALSE; }
// Builds the expected manual part from the configuration and adjusts it where the status may
// rightly differ, then compares bytes. In auto mode only the mode is checked, since the manual
// part is then not what the block has to report.
void statusWdr(const CamDeviceWdrConfig_t &c, const CamDeviceWdrStatus_t &s) {
  EXPECT_EQ(s.currentMode, c.configMode);
  if (c.configMode != CAMDEV_CFG_MODE_MANUAL) return;
  CamDeviceWdrManualConfig_t want = c.manualCfg;
  // A set does not carry this switch: WdrEdgeCases sets it to true and reads false back. The check
  // therefore expects it off and holds only while the switch has not been enabled through its own
  // call.
  want.lightEn = BOOL_FALSE;
  // The block damps its strengths from frame to frame.
  want.strengthCfg.highStrength = s.currentCfg.strengthCfg.highStrength;
  // Taking both values from the status makes these two fields match whatever they are, while the
  // strength field beside them is still compared with the configuration.
  want.strengthCfg.lowStrength = s.currentCfg.strengthCfg.lowStrength;
  // Padding is no value: cleared on both sides before the byte comparison.
  CamDeviceWdrManualConfig_t got = s.currentCfg;
  // The status is a const reference, so its record is copied before its padding is cleared.
  clearPadding(&got);
  clearPadding(&want);
  // Floating-point fields are compared by their bits as well, so the status has to return exactly
  // the value that was set; one that came back rounded would fail here.
  EXPECT_TRUE(sameBytes(got, want));
}

// Draws manual and auto values for both modes, as randomWdr does. The two enumerations stay within
// 0 to 2, since 3 is the value that RefusedEnumerationsApplyNothing expects to be refused.
void randomEe(std::mt19937 &g, CamDeviceEeConfig_t &c) {
  c.mode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  CamDeviceEeManualConfig_t &m = c.manualCfg;
  m.eeEdgeGain = pick(g, 0u, 65535u), m.eeSrcStrength = pick<uint8_t>(g, 0, 128);
  m.eeStrength = pick<uint8_t>(g, 0, 128), m.eeUvGain = pick<uint16_t>(g, 0, 1024);
  m.eeYDownGain = pick(g, 0u, 65535u), m.eeYUpGain = pick(g, 0u, 65535u);
  m.caCfg.caMode = static_cast<CamDeviceEeCaMode_t>(pick(g, 0, 2));
  fill(g, m.caCfg.caCurve, uint16_t{0}, uint16_t{4095});
  // This curve is sorted while caCurve above is not, so the records cover CA curves that go up and
  // down but only DCI curves that never fall.
  rising(g, m.dciCfg.dciCurve, uint16_t{0}, uint16_t{1024});
  CamDeviceEeDciCurveConfig_t &k = m.dciCurveCfg;
  k.degamma = pick(g, 1.0f, 4.0f), k.dciMode = static_cast<CamDeviceEeDciMode_t>(pick(g, 0, 2));
  k.lowlumaIndex = pick(g, 0.0f, 2.0f), k.middlelumaIndex = pick(g, 0.0f, 2.0f), k.highlumaIndex = pick(g, 0.0f, 2.0f);
  // The ranges keep the second inflection point at least 10 to the right of the first: at the
  // closest they are 120 and 130. The Y values below are free, so the curve through the points may
  // fall.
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
  // Each row is sorted alone, under the same rule and the same top value of 1024 as the manual DCI
  // curve.
  for (auto &row : a.dciCurve) rising(g, row, uint16_t{0}, uint16_t{1024});
}
// The curves' values reach the status only while their sub-blocks run.
void statusEe(const CamDeviceEeConfig_t &c, const CamDeviceEeStatus_t &s) {
  EXPECT_EQ(s.currentMode, c.mode);
  if (c.mode != CAMDEV_CFG_MODE_MANUAL) return;
  // The comparison stops where caCfg starts, so it covers just the gains and strengths that stand
  // before it. It depends on the order of the struct: a field added before caCfg joins the check,
  // padding included, and one added after it is not checked.
  EXPECT_EQ(memcmp(&s.currentCfg, &c.manualCfg, offsetof(CamDeviceEeManualConfig_t, caCfg)), 0);
}

// Draws the global tone-mapping record, again with both parts filled in either mode. The weight
// sets keep the sum of 128, and the limits that belong together come from ranges that cannot
// cross.
void randomGtm(std::mt19937 &g, CamDeviceGtmConfig_t &c) {
  c.configMode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  CamDeviceGtmManualConfig_t &m = c.manualCfg;
  sum128(g, m.colorWeightCfg.gtmRgbCoef);
  m.colorWeightCfg.gtmLightnessWeight = pick<uint8_t>(g, 0, 128);
  sum128(g, m.colorWeightCfg.gtmColorWeight);
  CamDeviceGtmBlackWhiteCorrectionConfig_t &b = m.blackWhiteCorrectionCfg;
  b.bwcorMode = static_cast<CamDeviceBlackWhiteCorMode_t>(pick(g, 0, 2));
  // The lower limit ends at 11 and the upper one starts at 12, so at least 1 lies between them.
  // The auto tables further down use the same bounds but hold whole numbers in bytes.
  b.bwcorMinLog = pick(g, 0.0, 11.0), b.bwcorMaxLog = pick(g, 12.0, 24.0), b.bwcorDampCoef = pick(g, 0.0, 1.0);
  CamDeviceGtmCurveConfig_t &k = m.curveCfg;
  k.gtmCurveSelect = static_cast<CamDeviceGtmCurveSelect_t>(pick(g, 0, 3));
  k.shiftBit = static_cast<CamDeviceLinearShiftBit_t>(pick(g, 0, 4));
  // The four ranges meet end to end at 2, 10 and 20, so minimum, knee X, knee Y and maximum never
  // fall in that order, for example 1.5, 6, 14 and 22.
  k.pwlMinLog = pick(g, 0.0, 2.0), k.pwlKneeXLog = pick(g, 2.0, 10.0), k.pwlKneeYLog = pick(g, 10.0, 20.0);
  k.pwlMaxLog = pick(g, 20.0, 24.0), k.logKneeXLog = pick(g, 0.0f, 24.0f), k.logKneeSlope = pick(g, 0.0f, 2.0f);
  // The top value 1048575 is the largest 20-bit number, and the sort keeps the curve from falling.
  // The auto part's user curves follow the same rule row by row.
  rising(g, k.userCurve, 0u, 1048575u);
  CamDeviceGtmAutoConfig_t &a = c.autoCfg;
  a.autoLevel = pick<uint8_t>(g, 1, 20);
  gains(g, a.gain, a.autoLevel);
  fill(g, a.bwcorMinLog, uint8_t{0}, uint8_t{11});
  fill(g, a.bwcorMaxLog, uint8_t{12}, uint8_t{24});
  fill(g, a.histContrastLimitLevel, uint8_t{0}, uint8_t{255});
  fill(g, a.histHlcFactor, 0.0f, 1.0f);
  fill(g, a.histLumaPreserveWeight, 0.0f, 1.0f);
  // The minimum gain ends where the maximum gain starts, at 1, so the pair is in order for each
  // level. The single pair in gtmCurveInfo below uses the same two ranges.
  fill(g, a.histMinGain, 0.5f, 1.0f);
  fill(g, a.histMaxGain, 1.0f, 4.0f);
  for (auto &row : a.histStrength) fill(g, row, 0.0f, 1.0f);
  for (auto &w : a.gtmColorWeight) sum128(g, w);
  for (auto &row : a.histLumaWeight) fill(g, row, uint16_t{0}, uint16_t{1023});
  for (auto &row : a.userCurve) rising(g, row, 0u, 1048575u);
  // The auto part holds one such record and not one per level. Its curve mode is an enumeration
  // too, so a manual set can also be refused for a bad value here, which
  // RefusedEnumerationsApplyNothing tries with 3.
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

// Draws the demosaic record with both parts filled. Sub-records marked as padded are stored member
// by member to keep the caller's zeroed padding, while the sharpen record is assigned as a whole.
void randomDmsc(std::mt19937 &g, CamDeviceDmscConfig_t &c) {
  c.configMode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  CamDeviceDmscManualConfig_t &m = c.manualCfg;
  m.demosaicThr = pick<uint8_t>(g, 0, 255);
  // The minimum has to be drawn first because it is the lower bound of the maximum. A minimum of
  // 1500 leaves 1500 to 4095 for the maximum, so the pair is in order and may be equal.
  m.dmscDirThrMin = pick<uint16_t>(g, 0, 2047), m.dmscDirThrMax = pick<uint16_t>(g, m.dmscDirThrMin, 4095);
  CamDeviceDmscDemoireConfig_t &d = m.demoireCfg;  // padded: member by member
  d.dmscDemoireT1 = pick<uint8_t>(g, 0, 255), d.dmscDemoireT2Shift = pick<uint8_t>(g, 0, 8);
  d.dmscDemoireR1 = pick<uint16_t>(g, 0, 256), d.dmscDemoireR2 = pick<uint16_t>(g, 0, 256);
  d.demoireEdgeR1 = pick<uint16_t>(g, 0, 256), d.demoireEdgeR2 = pick<uint16_t>(g, 0, 256);
  d.demoireEdgeT1 = pick<uint16_t>(g, 0, 511), d.demoireEdgeT2Shift = pick<uint8_t>(g, 0, 8);
  d.dmscDemoireAreaThr = pick<uint8_t>(g, 0, 32), d.dmscDemoireSatShrink = pick<uint8_t>(g, 0, 32);
  CamDeviceDmscSharpenConfig_t &s = m.sharpenCfg;
  // The thirteen values are matched to the members by position, and a braced list is evaluated
  // from left to right. If the struct's members change order, the ranges have to move with them:
  // members of the same type would take each other's range without a compile error.
  s = {pick<uint16_t>(g, 0, 2047), pick<uint16_t>(g, 0, 2047), pick<uint16_t>(g, 0, 511), pick<uint16_t>(g, 0, 511),
       pick<uint16_t>(g, 0, 256),  pick<uint16_t>(g, 0, 256),  pick<uint16_t>(g, 0, 256), pick<uint16_t>(g, 0, 2047),
       pick<uint16_t>(g, 0, 2047), pick<uint8_t>(g, 0, 16),    pick<uint8_t>(g, 0, 11),   pick<uint8_t>(g, 0, 11),
       pick<uint8_t>(g, 0, 32)};
  CamDeviceDmscSharpenLineConfig_t &l = m.sharpenLineCfg;  // padded: member by member
  l.dmscSharpenLineR1 = pick<uint16_t>(g, 0, 256), l.dmscSharpenLineR2 = pick<uint16_t>(g, 0, 256);
  l.dmscSharpenLineStrength = pick<uint16_t>(g, 0, 4095), l.dmscSharpenLineThr = pick<uint16_t>(g, 0, 2047);
  l.dmscSharpenLineThrShift1 = pick<uint8_t>(g, 0, 10);
  CamDeviceDmscSkinConfig_t &k = m.skinCfg;
  // Each minimum range ends where its maximum range starts, at 0 for Cb and Cr and at 100 for Y,
  // so a window can shrink to a single value but never turn round.
  k.dmscSkinCbThrMin = pick<int16_t>(g, -100, 0), k.dmscSkinCbThrMax = pick<int16_t>(g, 0, 100);
  k.dmscSkinCrThrMin = pick<int16_t>(g, -100, 0), k.dmscSkinCrThrMax = pick<int16_t>(g, 0, 100);
  k.dmscSkinYThrMin = pick<uint16_t>(g, 0, 100), k.dmscSkinYThrMax = pick<uint16_t>(g, 100, 200);
  CamDeviceDmscDepurpleConfig_t &p = m.depurpleCfg;  // padded: member by member
  p.dmscDepurpleCbcrMode = static_cast<CamDeviceDepurCbCrMode_t>(pick(g, 0, 3));
  p.dmscDepurpleSatShrink = pick<uint8_t>(g, 0, 8), p.dmscDepurpleThr = pick<uint8_t>(g, 8, 255);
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
// In manual mode the whole manual part has to come back byte for byte, with no field excused as in
// WDR, EE and GTM. In auto mode only the mode is checked.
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
using moduletest::failingEachAllocation;
using moduletest::failingFirstAllocation;
using moduletest::sameBytes;

// Adds nothing to Device; it names the suite for these tests and serves as the base of the RGB-IR
// fixture.
class PipeModules : public Device {};

// Reset right after connect, then GetConfig: the defaults tables, typed in here.
TEST_F(PipeModules, ResetAfterConnect) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  // The checks in here are EXPECT ones because an ASSERT returns without a value, which a lambda
  // that returns a RESULT can't do. A failed check therefore does not stop the body, and the later
  // blocks are still tested.
  inTask([&] {
    // make_unique zeroes the record, so a field or padding byte that the get leaves alone reads 0
    // and matches the zeroed expected record below.
    auto w = std::make_unique<CamDeviceWdrConfig_t>();
    CamDeviceWdrGammaUpConfig_t up = {};
    EXPECT_EQ(KvoCamDeviceWdrReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceWdrGetConfig(c, w.get()), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceWdrGetGammaUpConfig(c, &up), RET_SUCCESS);
    // The points lie 16384 apart, so point 63 is 1032192 and point 64 would be 1048576, one more
    // than 20 bits hold. The last point is therefore 1048575 and is checked outside the loop.
    for (int i = 0; i < 64; i++) {
      EXPECT_EQ(up.gammaUpCurveX[i], 16384u * i) << i;
      EXPECT_EQ(up.gammaUpCurveY[i], 16384u * i) << i;
    }
    EXPECT_EQ(up.gammaUpCurveX[64], 1048575u);
    EXPECT_EQ(up.gammaUpCurveY[64], 1048575u);
    EXPECT_EQ(w->configMode, CAMDEV_CFG_MODE_MANUAL);
    auto want = std::make_unique<CamDeviceWdrManualConfig_t>();
    // The expected record starts zeroed and lists just the defaults that are not 0, so a member
    // missing from the lines below is expected to be 0.
    CamDeviceWdrManualConfig_t &m = *want;
    m.strengthCfg.strength = 128, m.strengthCfg.lowStrength = 256;
    m.ltmWeightCfg.contrast = 500, m.ltmWeightCfg.wdrLumaThr = 64;
    m.ltmCfg.flatLevel = 5;
    const std::vector<std::vector<uint8_t>> inc = {
        {3, 2, 1}, {5, 4, 3, 2, 1}, {7, 6, 5, 4, 3, 2, 1}, {10, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}};
    // The four rows have 3, 5, 7 and 11 entries. Copying by each row's own length leaves the rest
    // of the array at 0, and the byte comparison expects that too.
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
    // Blue is the one colour with more than its last point set. Its points 0, 12, 20, 20 still
    // never fall, the order that the random records keep for these thresholds.
    f.lightBlueThrLog[1] = 12.0f, f.lightBlueThrLog[2] = 20.0f, f.lightBlueThrLog[3] = 20.0f;
    CamDeviceWdrDampConfig_t &d = m.dampCfg;
    d.dampCurveCoef = 127, d.dampCurveMax = 127, d.dampAvgCoef = 127, d.dampAvgMax = 127;
    d.dampCoefDecLimit = 127, d.dampCoefIncLimit = 127, d.dampFilterSize = 16, d.dampHithrLog = 12.0f;
    // The defaults keep the weight rule as well: 38, 75 and 15 add up to 128, and the colour
    // weights are 128, 0, 0.
    m.colorWeightCfg.wdrRgbCoef[0] = 38, m.colorWeightCfg.wdrRgbCoef[1] = 75, m.colorWeightCfg.wdrRgbCoef[2] = 15;
    m.colorWeightCfg.wdrLightnessWeight = 128, m.colorWeightCfg.wdrColorWeight[0] = 128;
    EXPECT_TRUE(sameBytes(w->manualCfg, m));
    // Reset leaves both auto tables without levels. Switching to auto mode therefore needs a
    // record with at least one level; the mode alone is refused.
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
    // The table covers points 0 to 19; points 20 to 54 are 1023 and points 55 to 64 are 1024. The
    // DCI curve is a straight line from 0 in steps of 16, which reaches 1024 at point 64.
    for (int i = 0; i < 65; i++) {
      EXPECT_EQ(em.caCfg.caCurve[i], i < 20 ? ca[i] : (i < 55 ? 1023 : 1024)) << i;
      EXPECT_EQ(em.dciCfg.dciCurve[i], 16 * i) << i;
    }
    // The values stand in the struct's declaration order, as in the other braced records expected
    // here, so a member that moves in the struct has to move here too.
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
    // Field by field: the record has padding after its mode.
    EXPECT_EQ(tm.blackWhiteCorrectionCfg.bwcorMode, CAMDEV_BW_COR_MODE0);
    EXPECT_EQ(tm.blackWhiteCorrectionCfg.bwcorMinLog, 0.0);
    EXPECT_EQ(tm.blackWhiteCorrectionCfg.bwcorMaxLog, 24.0);
    EXPECT_EQ(tm.blackWhiteCorrectionCfg.bwcorDampCoef, 0.0);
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
    // The 24 points above are followed by sixteen groups of six. The first is 8, 9, 10, 11, 12, 14
    // and the next 16, 18, 20, 22, 24, 28; the last starts at 262144 and ends at point 119 with
    // 458752. Multiplying before dividing by 8 keeps the steps exact.
    for (uint32_t x = 8; curve.size() < 120; x *= 2)
      for (uint32_t eighths : {8u, 9u, 10u, 11u, 12u, 14u})
        if (curve.size() < 120) curve.push_back(x * eighths / 8);
    while (curve.size() < 128) curve.push_back(curve.back() + 65536);
    // Point 127 is 458752 + 8 * 65536 = 983040. One more step would give 1048576, which no longer
    // fits 20 bits, so the last point is written as 0xfffff and not computed.
    curve.push_back(0xfffff);
    // The byte comparison reads as many bytes as userCurve has, so the vector must be as long as
    // that array. Checking the length first shows a mistake in the rule as a wrong count and not
    // just as unequal bytes.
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

// A record's own enumerations refused before the first engine call: 15 and nothing applied,
// neither the records before the refused one nor the auto part or the mode.
TEST_F(PipeModules, RefusedEnumerationsApplyNothing) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  // The records are handled as raw bytes with a size and an offset, and the calls through void
  // pointers, so one loop can serve four unrelated configuration types.
  struct Row {
    const char *what;
    size_t size;
    size_t off;  // the enumeration's offset in the configuration
    // One past the last valid value of the enumeration. EE CA modes run from 0 to 2, so the first
    // row writes 3.
    uint32_t value;
    RESULT (*set)(CamDeviceHandle_t, const void *);
    RESULT (*get)(CamDeviceHandle_t, void *);
    void (*random)(std::mt19937 &, void *);
    RESULT (*reset)(CamDeviceHandle_t);
  };
// Pastes the block's name into its SetConfig, GetConfig, Reset and random function. The lambdas
// capture nothing, which is what lets them convert to the plain function pointers in Row.
#define PIPE_ROW_(what, T, Name, member, value)                                                               \
  Row {                                                                                                        \
    what, sizeof(T), offsetof(T, member), value,                                                               \
        [](CamDeviceHandle_t h, const void *p) { return KvoCamDevice##Name##SetConfig(h, static_cast<const T *>(p)); }, \
        [](CamDeviceHandle_t h, void *p) { return KvoCamDevice##Name##GetConfig(h, static_cast<T *>(p)); },      \
        [](std::mt19937 &g, void *p) { pipetest::random##Name(g, *static_cast<T *>(p)); }, KvoCamDevice##Name##Reset \
  }
  const Row rows[] = {
      PIPE_ROW_("EE CA mode 3", CamDeviceEeConfig_t, Ee, manualCfg.caCfg.caMode, CAMDEV_EE_CA_MODE_MAX),
      PIPE_ROW_("EE DCI mode 3", CamDeviceEeConfig_t, Ee, manualCfg.dciCurveCfg.dciMode, CAMDEV_EE_DCI_CURVE_MODE_MAX),
      PIPE_ROW_("GTM black/white mode 3", CamDeviceGtmConfig_t, Gtm, manualCfg.blackWhiteCorrectionCfg.bwcorMode,
                CAMDEV_BW_COR_MODE_MAX),
      PIPE_ROW_("GTM curve select 4", CamDeviceGtmConfig_t, Gtm, manualCfg.curveCfg.gtmCurveSelect,
                CAMDEV_GTM_CURVE_MAX),
      PIPE_ROW_("GTM shift 5", CamDeviceGtmConfig_t, Gtm, manualCfg.curveCfg.shiftBit, CAMDEV_SHIFT_BIT_MAX),
      PIPE_ROW_("GTM curve mode 3", CamDeviceGtmConfig_t, Gtm, autoCfg.gtmCurveInfo.gtmCurveMode,
                CAMDEV_GTM_CURVE_MODE_MAX),
      PIPE_ROW_("DMSC depurple mode 4", CamDeviceDmscConfig_t, Dmsc, manualCfg.depurpleCfg.dmscDepurpleCbcrMode,
                CAM_DEVICE_DMSC_DEPURPLE_MAX),
      PIPE_ROW_("WDR mode 2", CamDeviceWdrConfig_t, Wdr, configMode, CAMDEV_CFG_MODE_MAX),
  };
#undef PIPE_ROW_
  // The seed is fixed, so each run tests the same records. All rows draw from this one generator,
  // so a row added in the middle changes the records of the rows after it.
  std::mt19937 g(104);
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    // The buffers start zeroed, so bytes that a get does not write, such as padding, are equal in
    // before and after.
    std::vector<uint8_t> before(r.size), bad(r.size), after(r.size);
    ASSERT_EQ(inTask([&] { return r.reset(c); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return r.get(c, before.data()); }), RET_SUCCESS);
    r.random(g, bad.data());
    // The rest of the record is within range, so the refusal rests on this one value. The four
    // bytes are copied without knowing the field's type, which works for enumerations stored in 32
    // bits.
    memcpy(bad.data() + r.off, &r.value, 4);
    EXPECT_EQ(inTask([&] { return r.set(c, bad.data()); }), RET_WRONG_CONFIG);
    ASSERT_EQ(inTask([&] { return r.get(c, after.data()); }), RET_SUCCESS);
    // The refused record is random and the reference is the reset configuration, so a sub-record
    // that did get applied would differ from it and be seen here.
    EXPECT_EQ(after, before);
  }
}

// The ISP window as the firmware reads it.
std::vector<uint32_t> ispRegisters(CamDeviceHandle_t h) {
  // The window is read one 32-bit word at a time, with word i at byte offset 4 * i. A failed read
  // ends the loop, and the words from there on stay 0 in the returned vector.
  std::vector<uint32_t> v(SOC_ISP_WINDOW_SIZE / 4);
  inTask([&] {
    for (uint32_t i = 0; i < v.size(); i++)
      if (RESULT rc = KvoCamDeviceReadRegister(h, 4 * i, &v[i]); rc != RET_SUCCESS) return rc;
    return RET_SUCCESS;
  });
  return v;
}

// A record of several engine records refused part-way (a later record, the auto record or the
// mode): the refusal's code, and every record written before it is written back, so the
// configuration and the ISP's registers read as before the set. The zero records are what a
// tuning load without the block's data sends.
TEST_F(PipeModules, ARefusalPartWayAppliesNothing) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  struct Row {
    const char *what;
    size_t size;
    RESULT (*set)(CamDeviceHandle_t, const void *);
    RESULT (*get)(CamDeviceHandle_t, void *);
    void (*random)(std::mt19937 &, void *);
    RESULT (*reset)(CamDeviceHandle_t);
    void (*spoil)(void *);  // makes a record after the first one refused
    RESULT refused;
  };
// The spoil argument is code pasted into the inner lambda, where k is the record in its real type.
// The preprocessor splits arguments at commas, so a spoil of two assignments has to stand in
// parentheses, as in the rows for auto mode without gains.
#define PIPE_ROW_(what, T, Name, spoil, refused)                                                               \
  Row {                                                                                                        \
    what, sizeof(T),                                                                                           \
        [](CamDeviceHandle_t h, const void *p) { return KvoCamDevice##Name##SetConfig(h, static_cast<const T *>(p)); }, \
        [](CamDeviceHandle_t h, void *p) { return KvoCamDevice##Name##GetConfig(h, static_cast<T *>(p)); },      \
        [](std::mt19937 &g, void *p) { pipetest::random##Name(g, *static_cast<T *>(p)); }, KvoCamDevice##Name##Reset, \
        [](void *p) { [](T &k) { spoil; }(*static_cast<T *>(p)); }, refused                                  \
  }
  // The rows separate two refusals: a value outside its range, such as a CAC centre of 40 where
  // the limit is 32, gives RET_OUT_OF_RANGE, while auto mode with a level count of 0 gives
  // RET_INVALID_PARM. The auto rows keep a valid manual part, so the refusal comes from the auto
  // side.
  const Row rows[] = {
      PIPE_ROW_("DMSC zero record", CamDeviceDmscConfig_t, Dmsc, k = {}, RET_OUT_OF_RANGE),
      PIPE_ROW_("DMSC CAC centre beyond half the window", CamDeviceDmscConfig_t, Dmsc,
                k.manualCfg.cacCfg.centerHoffs = 40, RET_OUT_OF_RANGE),
      PIPE_ROW_("EE zero record", CamDeviceEeConfig_t, Ee, k = {}, RET_OUT_OF_RANGE),
      PIPE_ROW_("EE auto mode without gains", CamDeviceEeConfig_t, Ee,
                (k.mode = CAMDEV_CFG_MODE_AUTO, k.autoCfg.autoLevel = 0), RET_INVALID_PARM),
      PIPE_ROW_("WDR zero record", CamDeviceWdrConfig_t, Wdr, k = {}, RET_OUT_OF_RANGE),
      PIPE_ROW_("WDR auto mode without gains", CamDeviceWdrConfig_t, Wdr,
                (k.configMode = CAMDEV_CFG_MODE_AUTO, k.autoCfg.autoLevel = 0), RET_INVALID_PARM),
      PIPE_ROW_("GTM zero record", CamDeviceGtmConfig_t, Gtm, k = {}, RET_OUT_OF_RANGE),
      PIPE_ROW_("GTM auto mode without gains", CamDeviceGtmConfig_t, Gtm,
                (k.configMode = CAMDEV_CFG_MODE_AUTO, k.autoCfg.autoLevel = 0), RET_INVALID_PARM),
  };
#undef PIPE_ROW_
  std::mt19937 g(44);
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<uint8_t> before(r.size), rec(r.size), after(r.size);
    // A configuration of its own first, so that a record written back differs from its default.
    r.random(g, rec.data());
    // Each row starts from the defaults, so nothing that an earlier row of the same block left
    // behind can affect it.
    ASSERT_EQ(inTask([&] { return r.reset(c); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return r.set(c, rec.data()); }), RET_SUCCESS);
    // The reference is read back and not taken from rec, because a get need not return all that
    // was set: WDR leaves out its halo colour fading switch.
    ASSERT_EQ(inTask([&] { return r.get(c, before.data()); }), RET_SUCCESS);
    // The registers are read once the first configuration is in force. Comparing them later finds
    // a value that stayed in the hardware although the configuration reads as before.
    const std::vector<uint32_t> regs = ispRegisters(c);
    // A second random record is needed: setting the first one again would leave nothing to tell a
    // sub-record that was written back from one that stayed applied. The spoil comes after the
    // draw, since it changes or clears the finished record.
    r.random(g, rec.data());
    r.spoil(rec.data());
    EXPECT_EQ(inTask([&] { return r.set(c, rec.data()); }), r.refused);
    ASSERT_EQ(inTask([&] { return r.get(c, after.data()); }), RET_SUCCESS);
    EXPECT_EQ(after, before);
    EXPECT_EQ(ispRegisters(c), regs);
  }
}

// Heap failure at each allocation of a set (the snapshot, the auto tables of WDR, EE and GTM):
// 5 and nothing applied, the manual part and the mode included; a get answers 5 too.
TEST_F(PipeModules, HeapFailureAtEachHeapRecord) {
  // The three blocks share one generator, so the EE and GTM records depend on the draws made
  // before them. Each block is reset first and compared with its own reset configuration.
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  std::mt19937 g(5);
  {
    SCOPED_TRACE("WDR");
    auto before = std::make_unique<CamDeviceWdrConfig_t>(), rec = std::make_unique<CamDeviceWdrConfig_t>(),
         after = std::make_unique<CamDeviceWdrConfig_t>();
    ASSERT_EQ(inTask([&] { return KvoCamDeviceWdrReset(c); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return KvoCamDeviceWdrGetConfig(c, before.get()); }), RET_SUCCESS);
    pipetest::randomWdr(g, *rec);
    // The mode is forced because the random one may be manual, and the set has to handle the auto
    // tables for their allocations to be tested.
    rec->configMode = CAMDEV_CFG_MODE_AUTO;
    // The first lambda is the set under test; the second reads the configuration after a failure
    // and compares it with the one from the reset. The bound on the result, 2 here and 1 for EE
    // and GTM, makes the test fail if the set stops allocating and nothing was really tried.
    EXPECT_GE(failingEachAllocation([&] { return KvoCamDeviceWdrSetConfig(c, rec.get()); },
                                    [&] {
                                      ASSERT_EQ(inTask([&] { return KvoCamDeviceWdrGetConfig(c, after.get()); }),
                                                RET_SUCCESS);
                                      EXPECT_TRUE(sameBytes(*after, *before));
                                    }),
              2);
    // The pattern is not 0, so a failed get that cleared the auto part would be noticed as well.
    // Just the auto part is compared, so the get may have written the manual part before its
    // allocation failed.
    memset(after.get(), 0x11, sizeof *after);
    const auto untouched = std::make_unique<CamDeviceWdrConfig_t>(*after);
    EXPECT_EQ(failingFirstAllocation([&] { return KvoCamDeviceWdrGetConfig(c, after.get()); }), RET_OUT_OF_MEMORY);
    EXPECT_TRUE(sameBytes(after->autoCfg, untouched->autoCfg));
  }
  {
    SCOPED_TRACE("EE");
    auto before = std::make_unique<CamDeviceEeConfig_t>(), rec = std::make_unique<CamDeviceEeConfig_t>(),
         after = std::make_unique<CamDeviceEeConfig_t>();
    ASSERT_EQ(inTask([&] { return KvoCamDeviceEeReset(c); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return KvoCamDeviceEeGetConfig(c, before.get()); }), RET_SUCCESS);
    pipetest::randomEe(g, *rec);
    rec->mode = CAMDEV_CFG_MODE_AUTO;
    EXPECT_GE(failingEachAllocation([&] { return KvoCamDeviceEeSetConfig(c, rec.get()); },
                                    [&] {
                                      ASSERT_EQ(inTask([&] { return KvoCamDeviceEeGetConfig(c, after.get()); }),
                                                RET_SUCCESS);
                                      EXPECT_TRUE(sameBytes(*after, *before));
                                    }),
              1);
    EXPECT_EQ(failingFirstAllocation([&] { return KvoCamDeviceEeGetConfig(c, after.get()); }), RET_OUT_OF_MEMORY);
  }
  {
    SCOPED_TRACE("GTM");
    auto before = std::make_unique<CamDeviceGtmConfig_t>(), rec = std::make_unique<CamDeviceGtmConfig_t>(),
         after = std::make_unique<CamDeviceGtmConfig_t>();
    ASSERT_EQ(inTask([&] { return KvoCamDeviceGtmReset(c); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return KvoCamDeviceGtmGetConfig(c, before.get()); }), RET_SUCCESS);
    pipetest::randomGtm(g, *rec);
    rec->configMode = CAMDEV_CFG_MODE_AUTO;
    EXPECT_GE(failingEachAllocation([&] { return KvoCamDeviceGtmSetConfig(c, rec.get()); },
                                    [&] {
                                      ASSERT_EQ(inTask([&] { return KvoCamDeviceGtmGetConfig(c, after.get()); }),
                                                RET_SUCCESS);
                                      EXPECT_TRUE(sameBytes(*after, *before));
                                    }),
              1);
    EXPECT_EQ(failingFirstAllocation([&] { return KvoCamDeviceGtmGetConfig(c, after.get()); }), RET_OUT_OF_MEMORY);
  }
}

// WDR: the halo colour fading switch goes only by its own calls; the gamma-up curve's three
// calls.
TEST_F(PipeModules, WdrEdgeCases) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  inTask([&] {
    auto w = std::make_unique<CamDeviceWdrConfig_t>(*std::make_unique<CamDeviceWdrConfig_t>());
    EXPECT_EQ(KvoCamDeviceWdrReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceWdrGetConfig(c, w.get()), RET_SUCCESS);
    EXPECT_EQ(w->manualCfg.lightEn, BOOL_FALSE);
    // The set has to succeed and yet leave the switch off. The same field then reads true after
    // the enable call, which shows that the get reports the engine's switch and not the last
    // record set.
    w->manualCfg.lightEn = BOOL_TRUE;
    EXPECT_EQ(KvoCamDeviceWdrSetConfig(c, w.get()), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceWdrGetConfig(c, w.get()), RET_SUCCESS);
    EXPECT_EQ(w->manualCfg.lightEn, BOOL_FALSE);
    EXPECT_EQ(KvoCamDeviceWdrHaloColorFadingEnable(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceWdrGetConfig(c, w.get()), RET_SUCCESS);
    EXPECT_EQ(w->manualCfg.lightEn, BOOL_TRUE);
    EXPECT_EQ(KvoCamDeviceWdrHaloColorFadingDisable(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceWdrGetConfig(c, w.get()), RET_SUCCESS);
    EXPECT_EQ(w->manualCfg.lightEn, BOOL_FALSE);
    EXPECT_EQ(KvoCamDeviceWdrHaloColorFadingEnable(nullptr), RET_WRONG_HANDLE);
    EXPECT_EQ(KvoCamDeviceWdrHaloColorFadingDisable(nullptr), RET_WRONG_HANDLE);

    // A rising curve comes back whole; the status reports the curve applied, the Reset's
    // identity until the next configuration applies the new one.
    CamDeviceWdrGammaUpConfig_t up = {}, got = {}, now = {}, identity = {};
    // Both curves stay below the 20-bit top: X ends at 64 * 16000 = 1024000 and Y at 64 * 64 * 200
    // = 819200. Y grows with the square of the index, so the curve can't be taken for the
    // identity.
    for (uint32_t i = 0; i < 65; i++) {
      up.gammaUpCurveX[i] = i * 16000u, up.gammaUpCurveY[i] = i * i * 200u;
      identity.gammaUpCurveX[i] = identity.gammaUpCurveY[i] = i < 64 ? i * 16384u : 1048575u;
    }
    EXPECT_EQ(KvoCamDeviceWdrSetGammaUpConfig(c, &up), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceWdrGetGammaUpConfig(c, &got), RET_SUCCESS);
    EXPECT_TRUE(sameBytes(got, up));
    EXPECT_EQ(KvoCamDeviceWdrGetGammaUpStatus(c, &now), RET_SUCCESS);
    EXPECT_TRUE(sameBytes(now, identity));
    // The record is unchanged since the last get, so this set is made for its effect on the curve:
    // it puts the stored gamma-up curve in force, and the status then reports it.
    EXPECT_EQ(KvoCamDeviceWdrSetConfig(c, w.get()), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceWdrGetGammaUpStatus(c, &now), RET_SUCCESS);
    EXPECT_TRUE(sameBytes(now, up));
    // Both arguments are null and the answer is the handle's code, so the handle is tested before
    // the record. The next line passes a valid handle to reach the pointer test.
    EXPECT_EQ(KvoCamDeviceWdrSetGammaUpConfig(nullptr, nullptr), RET_WRONG_HANDLE);
    EXPECT_EQ(KvoCamDeviceWdrSetGammaUpConfig(c, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(KvoCamDeviceWdrGetGammaUpConfig(c, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(KvoCamDeviceWdrGetGammaUpStatus(nullptr, &now), RET_WRONG_HANDLE);
    EXPECT_EQ(KvoCamDeviceWdrGetGammaUpStatus(c, nullptr), RET_NULL_POINTER);
    return RET_SUCCESS;
  });
}

// EE: the three curve switches read back through the curve-enable record and the status, and
// the status after Reset with the curves running.
TEST_F(PipeModules, EeCurveSwitches) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  inTask([&] {
    EXPECT_EQ(KvoCamDeviceEeReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceEeEnable(c), RET_SUCCESS);
    // Each row holds the byte offset of the same switch in two different records, so one loop can
    // check the curve-enable record and the status without naming their fields.
    struct Row {
      const char *what;
      RESULT (*on)(CamDeviceHandle_t);
      RESULT (*off)(CamDeviceHandle_t);
      size_t flag;    // in the curve-enable record
      size_t status;  // in the status
    } rows[] = {{"curve", KvoCamDeviceEeCurveEnable, KvoCamDeviceEeCurveDisable,
                 offsetof(CamDeviceEeCurveEnConfig_t, curveEn), offsetof(CamDeviceEeStatus_t, curveEnable)},
                {"CA", KvoCamDeviceEeCaEnable, KvoCamDeviceEeCaDisable, offsetof(CamDeviceEeCurveEnConfig_t, caEn),
                 offsetof(CamDeviceEeStatus_t, caEnable)},
                {"DCI", KvoCamDeviceEeDciEnable, KvoCamDeviceEeDciDisable, offsetof(CamDeviceEeCurveEnConfig_t, dciEn),
                 offsetof(CamDeviceEeStatus_t, dciEnable)}};
    auto flagAt = [](const void *p, size_t off) {
      // Copying the bytes out avoids reading a field through a pointer of another type. Four bytes
      // are taken, so this holds while bool_t is stored in 32 bits.
      uint32_t v;
      memcpy(&v, static_cast<const uint8_t *>(p) + off, 4);
      return v;
    };
    for (const Row &r : rows) {
      SCOPED_TRACE(r.what);
      // The switch is turned on first and then off, so both changes are seen whatever state it
      // started in. Each curve is off when its row ends.
      for (bool on : {true, false}) {
        CamDeviceEeCurveEnConfig_t en = {};
        CamDeviceEeStatus_t st = {};
        EXPECT_EQ((on ? r.on : r.off)(c), RET_SUCCESS);
        EXPECT_EQ(KvoCamDeviceEeGetCurveEnableConfig(c, &en), RET_SUCCESS);
        EXPECT_EQ(flagAt(&en, r.flag), on ? 1u : 0u);
        EXPECT_EQ(KvoCamDeviceEeGetStatus(c, &st), RET_SUCCESS);
        EXPECT_EQ(flagAt(&st, r.status), on ? 1u : 0u);
      }
      EXPECT_EQ(r.on(nullptr), RET_WRONG_HANDLE);
      EXPECT_EQ(r.off(nullptr), RET_WRONG_HANDLE);
    }
    EXPECT_EQ(KvoCamDeviceEeGetCurveEnableConfig(c, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(KvoCamDeviceEeGetCurveEnableConfig(nullptr, nullptr), RET_WRONG_HANDLE);
    // With the curves running the status carries the Reset's CA mode and DCI curve.
    for (const Row &r : rows) EXPECT_EQ(r.on(c), RET_SUCCESS);
    // The loop above ended with the three switches off, which is why they were turned on again
    // before this call. The status must then show the Reset's own values: CA mode 1 and a DCI
    // curve that rises by 16 a point to 1024.
    EXPECT_EQ(KvoCamDeviceEeReset(c), RET_SUCCESS);
    CamDeviceEeStatus_t st = {};
    EXPECT_EQ(KvoCamDeviceEeGetStatus(c, &st), RET_SUCCESS);
    EXPECT_EQ(st.currentMode, CAMDEV_CFG_MODE_MANUAL);
    EXPECT_EQ(st.currentCfg.caCfg.caMode, CAMDEV_EE_CA_MODE1);
    for (int i = 0; i < 65; i++) EXPECT_EQ(st.currentCfg.dciCfg.dciCurve[i], 16 * i) << i;
    return RET_SUCCESS;
  });
}

// GTM: the black/white correction switch and its read-back; the status of a disabled block.
TEST_F(PipeModules, GtmBlackWhiteCorrectionAndStatus) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  inTask([&] {
    EXPECT_EQ(KvoCamDeviceGtmReset(c), RET_SUCCESS);
    CamDeviceGtmStatus_t st;
    // The record is filled with a pattern that is not 0, so the zeros expected below must have
    // been written by the status call and can't be left over from an initialiser.
    memset(&st, 0x5a, sizeof st);
    EXPECT_EQ(KvoCamDeviceGtmGetStatus(c, &st), RET_SUCCESS);
    EXPECT_EQ(st.enable, BOOL_FALSE);
    EXPECT_EQ(st.bwCorrectEnable, BOOL_FALSE);
    // Every field zero (the padding between them is not written).
    const CamDeviceGtmManualConfig_t &z = st.currentCfg;
    EXPECT_TRUE(sameBytes(z.colorWeightCfg, CamDeviceGtmColorWeightConfig_t{}));
    EXPECT_EQ(z.blackWhiteCorrectionCfg.bwcorMode, CAMDEV_BW_COR_MODE0);
    EXPECT_EQ(z.blackWhiteCorrectionCfg.bwcorMinLog, 0.0);
    EXPECT_EQ(z.blackWhiteCorrectionCfg.bwcorMaxLog, 0.0);
    EXPECT_EQ(z.blackWhiteCorrectionCfg.bwcorDampCoef, 0.0);
    const CamDeviceGtmCurveConfig_t zero = {};
    // The length ends with the last byte of userCurve, so padding after the array, which could
    // still hold the 0x5a pattern, is left out of the comparison.
    EXPECT_EQ(memcmp(&z.curveCfg, &zero, offsetof(CamDeviceGtmCurveConfig_t, userCurve) + sizeof zero.userCurve), 0);
    EXPECT_EQ(KvoCamDeviceGtmEnable(c), RET_SUCCESS);
    for (bool on : {true, false}) {
      // The variable starts as the opposite of the expected answer, so a get that reports success
      // without writing it would fail.
      bool_t en = on ? BOOL_FALSE : BOOL_TRUE;
      EXPECT_EQ((on ? KvoCamDeviceGtmBlackWhiteCorrectionEnable : KvoCamDeviceGtmBlackWhiteCorrectionDisable)(c),
                RET_SUCCESS);
      EXPECT_EQ(KvoCamDeviceGtmBlackWhiteCorrectionEnGetConfig(c, &en), RET_SUCCESS);
      EXPECT_EQ(en, on ? BOOL_TRUE : BOOL_FALSE);
      EXPECT_EQ(KvoCamDeviceGtmGetStatus(c, &st), RET_SUCCESS);
      EXPECT_EQ(st.enable, BOOL_TRUE);
      EXPECT_EQ(st.bwCorrectEnable, on ? BOOL_TRUE : BOOL_FALSE);
    }
    // With the block enabled the status carries the Reset's values, a shift of 4 and a middle
    // weight of 75, in the fields that were 0 while the block was disabled.
    EXPECT_EQ(st.currentCfg.curveCfg.shiftBit, CAMDEV_SHIFT_BIT_4);
    EXPECT_EQ(st.currentCfg.colorWeightCfg.gtmRgbCoef[1], 75);
    EXPECT_EQ(KvoCamDeviceGtmBlackWhiteCorrectionEnGetConfig(c, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(KvoCamDeviceGtmBlackWhiteCorrectionEnGetConfig(nullptr, nullptr), RET_WRONG_HANDLE);
    EXPECT_EQ(KvoCamDeviceGtmBlackWhiteCorrectionEnable(nullptr), RET_WRONG_HANDLE);
    EXPECT_EQ(KvoCamDeviceGtmBlackWhiteCorrectionDisable(nullptr), RET_WRONG_HANDLE);
    return RET_SUCCESS;
  });
}

// DMSC: switching one sub-block off shows that flag 0 and the others unchanged, in the
// sub-block read-back and the status.
TEST_F(PipeModules, DmscSubBlockSwitches) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  struct Row {
    const char *what;
    RESULT (*on)(CamDeviceHandle_t);
    RESULT (*off)(CamDeviceHandle_t);
    size_t flag, status;
  };
// The first argument is pasted into the enable and disable calls and also becomes the row's name.
// The other two are field names whose offsets are taken, one in the sub-block record and one in
// the status, where the same switch is named differently.
#define DMSC_ROW_(Sub, en, st)                                                                             \
  Row {                                                                                                    \
    #Sub, KvoCamDeviceDmsc##Sub##Enable, KvoCamDeviceDmsc##Sub##Disable, offsetof(CamDeviceDmscSubEnableConfig_t, en), \
        offsetof(CamDeviceDmscStatus_t, st)                                                                \
  }
  const Row rows[] = {DMSC_ROW_(Cac, cacEn, cacEnable),
                      DMSC_ROW_(Demoire, demoireEn, dmscDemoireEnable),
                      DMSC_ROW_(Sharpen, sharpenEn, dmscSharpenEnable),
                      DMSC_ROW_(SharpenLine, sharpenLineEn, dmscSharpenLineEnable),
                      DMSC_ROW_(Skin, skinEn, dmscSkinEnable),
                      DMSC_ROW_(Depurple, depurpleEn, dmscDepurpleEnable)};
#undef DMSC_ROW_
  auto flagAt = [](const void *p, size_t off) {
    uint32_t v;
    memcpy(&v, static_cast<const uint8_t *>(p) + off, 4);
    return v;
  };
  inTask([&] {
    EXPECT_EQ(KvoCamDeviceDmscReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceDmscEnable(c), RET_SUCCESS);
    // The sub-blocks are all turned on first, so the loop below can expect 1 for each flag but the
    // one it has just switched off.
    for (const Row &r : rows) EXPECT_EQ(r.on(c), RET_SUCCESS) << r.what;
    for (const Row &r : rows) {
      SCOPED_TRACE(r.what);
      CamDeviceDmscSubEnableConfig_t en = {};
      CamDeviceDmscStatus_t st = {};
      EXPECT_EQ(r.off(c), RET_SUCCESS);
      EXPECT_EQ(KvoCamDeviceSubEnableGetConfigure(c, &en), RET_SUCCESS);
      EXPECT_EQ(KvoCamDeviceDmscGetStatus(c, &st), RET_SUCCESS);
      EXPECT_EQ(st.enable, BOOL_TRUE);
      for (const Row &o : rows) {
        // Rows are told apart by their address in the table. With Skin switched off, the six flags
        // must read 1, 1, 1, 1, 0, 1 in table order, so a call that clears a neighbour's flag
        // fails as well.
        EXPECT_EQ(flagAt(&en, o.flag), &o == &r ? 0u : 1u) << o.what;
        EXPECT_EQ(flagAt(&st, o.status), &o == &r ? 0u : 1u) << o.what;
      }
      // Turning the sub-block on again restores the state with all flags at 1, which the next row
      // relies on.
      EXPECT_EQ(r.on(c), RET_SUCCESS);
      EXPECT_EQ(r.on(nullptr), RET_WRONG_HANDLE);
      EXPECT_EQ(r.off(nullptr), RET_WRONG_HANDLE);
    }
    EXPECT_EQ(KvoCamDeviceSubEnableGetConfigure(c, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(KvoCamDeviceSubEnableGetConfigure(nullptr, nullptr), RET_WRONG_HANDLE);
    return RET_SUCCESS;
  });
}

// RGB-IR on a connected device whose input carries the given pattern.
class Rgbir : public PipeModules {
 protected:
  // Connects the usual test pattern device and then overwrites the pattern in its context, which
  // is what the RGB-IR calls test. A failed connection is returned as null for the caller's ASSERT
  // to catch.
  CamDeviceCtx_t *rgbirDevice(CamDeviceRawPattern_t pattern = CAMDEV_RAW_RGBIR_PAT_BGGIR) {
    CamDeviceCtx_t *c = connectedTpg();
    if (c) c->inputBayerPattern = pattern;
    return c;
  }
};

// Covers the full range of each threshold: 12 bits, up to 4095, for the two dpcc arrays and 24
// bits, up to 16777215, for the two single ones. The matrix coefficients lie between -2 and 2.
void randomRgbir(std::mt19937 &g, CamDeviceRgbirConfig_t &k) {
  moduletest::fill(g, k.ccMatrix, -2.0f, 2.0f);
  moduletest::fill(g, k.dpccMidTh, uint16_t{0}, uint16_t{4095});
  moduletest::fill(g, k.dpccTh, uint16_t{0}, uint16_t{4095});
  k.irThreshold = moduletest::pick(g, 0u, 0xffffffu), k.lThreshold = moduletest::pick(g, 0u, 0xffffffu);
}

// Every operation against the device's input and state: the streaming refusal first (12),
// then the input test (closed 12, plain RGB 2); the disable operations and GetVersion test no
// input.
TEST_F(Rgbir, OperationsByInputAndState) {
  CamDeviceCtx_t *c = rgbirDevice();
  ASSERT_TRUE(c);
  struct Op {
    const char *name;
    bool refusedStreaming, inputTested;
    std::function<RESULT(CamDeviceHandle_t)> call;
    bool inputFirst = false;  // the input test comes before the refusal (Reset: SetConfig first)
  };
  // These are static so that the lambdas in the table can use them with an empty capture list.
  // They are shared by all operations and states, so each get overwrites what the last one left.
  static CamDeviceRgbirConfig_t cfg;
  static CamDeviceRgbirStatus_t st;
  static uint32_t word;
  // SetConfig is the first operation to run and needs a valid record, so it starts from the
  // defaults. GetConfig writes into the same record, so later rounds set what was last read from
  // the device.
  cfg = camdev::defaults::kRgbir;
  const Op ops[] = {
      {"SetConfig", false, true, [](CamDeviceHandle_t h) { return KvoCamDeviceRgbirSetConfig(h, &cfg); }},
      {"GetConfig", false, true, [](CamDeviceHandle_t h) { return KvoCamDeviceRgbirGetConfig(h, &cfg); }},
      {"SetOutPattern", true, true, [](CamDeviceHandle_t h) { return KvoCamDeviceRgbirSetOutPattern(h, 0); }},
      {"GetOutPattern", false, true, [](CamDeviceHandle_t h) { return KvoCamDeviceRgbirGetOutPattern(h, &word); }},
      {"Enable", true, true, KvoCamDeviceRgbirEnable},
      {"Disable", true, false, KvoCamDeviceRgbirDisable},
      {"RcccEnable", true, true, KvoCamDeviceRgbirRcccEnable},
      {"RcccDisable", true, false, KvoCamDeviceRgbirRcccDisable},
      {"IrRawOutEnable", true, true, KvoCamDeviceRgbirIrRawOutEnable},
      {"IrRawOutDisable", true, false, KvoCamDeviceRgbirIrRawOutDisable},
      {"SetIrPathSelect", true, true, [](CamDeviceHandle_t h) { return KvoCamDeviceRgbirSetIrPathSelect(h, 0); }},
      {"GetIrPathSelect", false, true, [](CamDeviceHandle_t h) { return KvoCamDeviceRgbirGetIrPathSelect(h, &word); }},
      {"GetStatus", false, true, [](CamDeviceHandle_t h) { return KvoCamDeviceRgbirGetStatus(h, &st); }},
      {"GetVersion", false, false, [](CamDeviceHandle_t h) { return KvoCamDeviceRgbirGetVersion(h, &word); }},
      // Through its SetConfig (input) and SetOutPattern (refused while streaming).
      {"Reset", true, true, KvoCamDeviceRgbirReset, true},
  };
  struct State {
    const char *name;
    uint32_t inputState;
    CamDeviceRawPattern_t pattern;
    bool streaming;
  } states[] = {{"RGB-IR input", 1, CAMDEV_RAW_RGBIR_PAT_BGGIR, false},
                {"RCCB input", 1, CAMDEV_RAW_RGBIR_PAT_RCCB, false},
                {"RYYCY input", 1, CAMDEV_RAW_RGBIR_PAT_RYYCY, false},
                {"closed input", 0, CAMDEV_RAW_RGBIR_PAT_BGGIR, false},
                {"plain RGB input", 1, CAMDEV_RAW_RGB_PAT_GBRG, false},
                {"streaming", 1, CAMDEV_RAW_RGBIR_PAT_BGGIR, true},
                {"streaming on a plain RGB input", 1, CAMDEV_RAW_RGB_PAT_RGGB, true}};
  // The connected device's own state is kept, because the loop replaces it with 3 to stand for
  // streaming and has to put it back after each call.
  const uint32_t devState = c->devState;
  for (const State &s : states) {
    for (const Op &op : ops) {
      SCOPED_TRACE(std::string(s.name) + ": " + op.name);
      // The input's answer is worked out apart from the streaming refusal. A closed input is
      // tested before the pattern, and the pattern test relies on the plain RGB patterns being
      // numbered before the RGB-IR ones.
      RESULT input = RET_SUCCESS, want = RET_SUCCESS;
      if (op.inputTested && s.inputState != 1)
        input = RET_WRONG_STATE;
      else if (op.inputTested && s.pattern <= CAMDEV_RAW_RGB_PAT_BGGR)
        input = RET_NOT_SUPPORT;
      // While streaming on a plain RGB input, Enable and Disable give RET_WRONG_STATE because the
      // refusal comes first, and GetConfig, which is not refused, gives RET_NOT_SUPPORT. Reset
      // gives RET_NOT_SUPPORT too, since its input test comes first, and GetVersion still
      // succeeds.
      const bool refused = s.streaming && op.refusedStreaming;
      if (op.inputFirst)
        want = input != RET_SUCCESS ? input : (refused ? RET_WRONG_STATE : RET_SUCCESS);
      else
        want = refused ? RET_WRONG_STATE : input;
      // The state is written straight into the context, so no stream has to be started. It applies
      // to this one call and is put back right after it, so the next operation does not start from
      // a leftover state.
      c->inputState = s.inputState, c->inputBayerPattern = s.pattern, c->devState = s.streaming ? 3 : devState;
      EXPECT_EQ(inTask([&] { return op.call(c); }), want);
      c->inputState = 1, c->inputBayerPattern = CAMDEV_RAW_RGBIR_PAT_BGGIR, c->devState = devState;
      EXPECT_EQ(inTask([&] { return op.call(nullptr); }), RET_WRONG_HANDLE);
    }
  }
  // The record is tested before the state and the input.
  c->inputState = 0, c->devState = 3;
  inTask([&] {
    EXPECT_EQ(KvoCamDeviceRgbirSetConfig(c, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(KvoCamDeviceRgbirGetConfig(c, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(KvoCamDeviceRgbirGetOutPattern(c, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(KvoCamDeviceRgbirGetIrPathSelect(c, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(KvoCamDeviceRgbirGetStatus(c, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(KvoCamDeviceRgbirGetVersion(c, nullptr), RET_NULL_POINTER);
    return RET_SUCCESS;
  });
  c->inputState = 1, c->devState = devState;
  // The last successful call that wrote this word was GetVersion in the final state: Reset, which
  // follows it, does not write it, and the null pointer calls above are refused. An operation that
  // writes the word must therefore stand before GetVersion in the table.
  EXPECT_EQ(word, 0x20100u);
}

// The configuration round trip (always manual), the status with the block on and off, the
// output pattern and the path selection with their refused values, and the Reset.
TEST_F(Rgbir, ConfigurationPatternAndPath) {
  CamDeviceCtx_t *c = rgbirDevice();
  ASSERT_TRUE(c);
  inTask([&] {
    CamDeviceRgbirStatus_t st;
    // The pattern makes sure that the zeros expected for the disabled block were written by the
    // status call.
    memset(&st, 0x5a, sizeof st);
    EXPECT_EQ(KvoCamDeviceRgbirDisable(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceRgbirGetStatus(c, &st), RET_SUCCESS);
    EXPECT_EQ(st.enable, BOOL_FALSE);
    EXPECT_EQ(st.rcccEnable, BOOL_FALSE);
    EXPECT_EQ(st.lrEnable, BOOL_FALSE);
    EXPECT_TRUE(sameBytes(st.currentCfg, CamDeviceRgbirConfig_t{}));

    std::mt19937 g(106);
    // The block has to be on for the loop, since the status of a disabled block is all zeros and
    // would not show the configuration.
    EXPECT_EQ(KvoCamDeviceRgbirEnable(c), RET_SUCCESS);
    for (int i = 0; i < 10; i++) {
      SCOPED_TRACE(i);
      CamDeviceRgbirConfig_t want = {}, got = {};
      randomRgbir(g, want);
      EXPECT_EQ(KvoCamDeviceRgbirSetConfig(c, &want), RET_SUCCESS);
      EXPECT_EQ(KvoCamDeviceRgbirGetConfig(c, &got), RET_SUCCESS);
      // The configuration comes back exactly as it was set, matrix included, while the status
      // below is rounded to what the hardware holds. Two different comparisons are needed for the
      // same matrix.
      EXPECT_TRUE(sameBytes(got, want));
      EXPECT_EQ(KvoCamDeviceRgbirGetStatus(c, &st), RET_SUCCESS);
      EXPECT_EQ(st.enable, BOOL_TRUE);
      EXPECT_EQ(st.currentMode, CAMDEV_CFG_MODE_MANUAL);
      // The hardware holds the matrix in steps of 1/256.
      for (int k = 0; k < 12; k++) EXPECT_NEAR(st.currentCfg.ccMatrix[k], want.ccMatrix[k], 1.0f / 256) << k;
      // Compares everything from dpccMidTh to the end of the record in one go. It relies on the
      // matrix standing before that field, since the matrix may be off by a rounding step and
      // would fail a byte comparison.
      EXPECT_EQ(memcmp(st.currentCfg.dpccMidTh, want.dpccMidTh, sizeof want - offsetof(CamDeviceRgbirConfig_t, dpccMidTh)),
                0);
    }
    EXPECT_EQ(KvoCamDeviceRgbirRcccEnable(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceRgbirIrRawOutEnable(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceRgbirGetStatus(c, &st), RET_SUCCESS);
    EXPECT_EQ(st.rcccEnable, BOOL_TRUE);
    EXPECT_EQ(st.lrEnable, BOOL_TRUE);
    EXPECT_EQ(KvoCamDeviceRgbirRcccDisable(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceRgbirIrRawOutDisable(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceRgbirGetStatus(c, &st), RET_SUCCESS);
    EXPECT_EQ(st.rcccEnable, BOOL_FALSE);
    EXPECT_EQ(st.lrEnable, BOOL_FALSE);

    // Output pattern: stored in the device on success; 4 is 0xffff and stores nothing.
    uint32_t word = 9;
    EXPECT_EQ(KvoCamDeviceRgbirSetOutPattern(c, CAMDEV_RGBIR_OUT_PAT_GBRG), RET_SUCCESS);
    EXPECT_EQ(c->rgbirOutPattern, CAMDEV_RGBIR_OUT_PAT_GBRG);
    EXPECT_EQ(KvoCamDeviceRgbirSetOutPattern(c, CAMDEV_RGBIR_OUT_PAT_MAX), RET_UNSUPPORTED_ID);
    EXPECT_EQ(c->rgbirOutPattern, CAMDEV_RGBIR_OUT_PAT_GBRG);
    EXPECT_EQ(KvoCamDeviceRgbirGetOutPattern(c, &word), RET_SUCCESS);
    EXPECT_EQ(word, uint32_t{CAMDEV_RGBIR_OUT_PAT_GBRG});
    // Path selection: 2 is refused with 1.
    EXPECT_EQ(KvoCamDeviceRgbirSetIrPathSelect(c, CAMDEV_RGBIR_IR_RAW_SELECT_SELF1), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceRgbirGetIrPathSelect(c, &word), RET_SUCCESS);
    EXPECT_EQ(word, uint32_t{CAMDEV_RGBIR_IR_RAW_SELECT_SELF1});
    EXPECT_EQ(KvoCamDeviceRgbirSetIrPathSelect(c, 2), RET_FAILURE);
    EXPECT_EQ(KvoCamDeviceRgbirGetIrPathSelect(c, &word), RET_SUCCESS);
    EXPECT_EQ(word, uint32_t{CAMDEV_RGBIR_IR_RAW_SELECT_SELF1});

    // Reset: the identity matrix on R, G, B, thresholds at their tops, RGGB out, main path.
    EXPECT_EQ(KvoCamDeviceRgbirReset(c), RET_SUCCESS);
    CamDeviceRgbirConfig_t got = {};
    EXPECT_EQ(KvoCamDeviceRgbirGetConfig(c, &got), RET_SUCCESS);
    // The matrix has three rows of four, so the ones stand at positions 0, 5 and 10 and the fourth
    // column is 0. The last two thresholds are 0xffffff, the top of their 24 bits.
    const CamDeviceRgbirConfig_t want = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0},
                                         {4095, 4095, 4095, 4095},
                                         {4095, 4095, 4095, 4095},
                                         16777215u,
                                         16777215u};
    EXPECT_TRUE(sameBytes(got, want));
    EXPECT_EQ(KvoCamDeviceRgbirGetOutPattern(c, &word), RET_SUCCESS);
    EXPECT_EQ(word, uint32_t{CAMDEV_RGBIR_OUT_PAT_RGGB});
    EXPECT_EQ(KvoCamDeviceRgbirGetIrPathSelect(c, &word), RET_SUCCESS);
    EXPECT_EQ(word, uint32_t{CAMDEV_RGBIR_IR_RAW_SELECT_MP});
    return RET_SUCCESS;
  });
}

// The internal configuration by input type and pattern: the sixteen RGB-IR patterns and RCCC
// pass, RCCB, RYYCY and plain RGB do not; a stored output pattern out of range is refused.
TEST_F(Rgbir, InternalConfiguration) {
  CamDeviceCtx_t *c = rgbirDevice();
  ASSERT_TRUE(c);
  // The input type and the first input format are saved because the loop overwrites them in the
  // context; they are put back before the test ends.
  const uint32_t inputType = c->inputType;
  const CamDevicePipeInFmt_t inFmt = c->inFmt[0];
  struct Row {
    uint32_t inputType;
    uint32_t pattern;
    uint32_t outPattern;
    RESULT want;
  };
  std::vector<Row> rows;
  // The loop relies on the accepted patterns being numbered without a gap from the first RGB-IR
  // pattern to RCCC. Their output pattern is BGGR and not the RGGB that a Reset leaves, so a
  // default can't pass for the stored value.
  for (uint32_t p = CAMDEV_RAW_RGBIR_PAT_BGGIR; p <= CAMDEV_RAW_RGBIR_PAT_RCCC; p++)
    rows.push_back({CAMDEV_INPUT_TYPE_IMAGE, p, CAMDEV_RGBIR_OUT_PAT_BGGR, RET_SUCCESS});
  for (uint32_t p : {0u, 3u, 21u, 22u, 23u})
    rows.push_back({CAMDEV_INPUT_TYPE_IMAGE, p, CAMDEV_RGBIR_OUT_PAT_RGGB, RET_NOT_SUPPORT});
  // This row and the next two each differ from an accepted one in a single respect that matters:
  // an output pattern out of range, then a test pattern input, then an invalid input type. The
  // refusal can then be traced to that field.
  rows.push_back({CAMDEV_INPUT_TYPE_IMAGE, CAMDEV_RAW_RGBIR_PAT_GRIRG, CAMDEV_RGBIR_OUT_PAT_MAX, RET_NOT_SUPPORT});
  rows.push_back({CAMDEV_INPUT_TYPE_TPG, CAMDEV_RAW_RGBIR_PAT_GRIRG, CAMDEV_RGBIR_OUT_PAT_RGGB, RET_NOT_SUPPORT});
  rows.push_back({CAMDEV_INPUT_TYPE_INVALID, CAMDEV_RAW_RGBIR_PAT_GRIRG, CAMDEV_RGBIR_OUT_PAT_RGGB, RET_NOT_SUPPORT});
  for (const Row &r : rows) {
    SCOPED_TRACE("type " + std::to_string(r.inputType) + " pattern " + std::to_string(r.pattern) + " out " +
                 std::to_string(r.outPattern));
    c->inputType = r.inputType;
    // The internal configuration goes by the pattern in the first input format, so that is the
    // field varied here. inputBayerPattern keeps the RGB-IR value from rgbirDevice, which the
    // GetOutPattern call below needs to pass its input test.
    c->inFmt[0].bayerPattern = static_cast<CamDeviceRawPattern_t>(r.pattern);
    c->rgbirOutPattern = static_cast<CamDeviceRgbirOutPat_t>(r.outPattern);
    EXPECT_EQ(inTask([&] { return CamDeviceRgbirSetInternalConfig(c); }), r.want);
    if (r.want == RET_SUCCESS) {
      uint32_t out = 9;
      EXPECT_EQ(inTask([&] { return KvoCamDeviceRgbirGetOutPattern(c, &out); }), RET_SUCCESS);
      EXPECT_EQ(out, r.outPattern);
    }
  }
  c->inputType = inputType, c->inFmt[0] = inFmt, c->rgbirOutPattern = CAMDEV_RGBIR_OUT_PAT_RGGB;
  EXPECT_EQ(inTask([&] { return CamDeviceRgbirSetInternalConfig(nullptr); }), RET_WRONG_HANDLE);
}

}  // namespace

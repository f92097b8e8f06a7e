// The tone-mapping module's harness and the model's tone-mapping statistics set by a test: a
// frame-end engine loads the chosen bins and luma bounds into the block's read port, after the
// model's own statistics of the scene.
#pragma once

#include <algorithm>
#include <cstring>

#include "agtm.h"
#include "module_harness.h"
#include "soc_isp.h"

namespace moduletest {

// Bins the next model frames report (16 bits each, as the block holds them).
class ModelGtmBins {
 public:
  ModelGtmBins() { id_ = soc_isp_engine_add(SOC_ISP_PHASE_FRAME_END, load, this); }
  ~ModelGtmBins() { soc_isp_engine_remove(id_); }
  void set(const uint32_t (&bins)[AGTM_HIST_BINS], uint32_t lo = 0, uint32_t hi = 0) {
    std::memcpy(bins_, bins, sizeof bins_);
    lo_ = lo, hi_ = hi, armed_ = true;
  }
  // Sets the bins and steps one frame.
  void frame(const uint32_t (&bins)[AGTM_HIST_BINS], uint32_t lo = 0, uint32_t hi = 0) {
    set(bins, lo, hi);
    ASSERT_EQ(soc_isp_frame(drvtest::kIsp, 1), 0);
  }

 private:
  static void load(SocIspStep *s, void *arg) {
    auto *m = static_cast<ModelGtmBins *>(arg);
    if (!m->armed_ || soc_isp_step_isp(s) != drvtest::kIsp) return;
    uint32_t words[AGTM_HIST_BINS / 2];
    for (uint32_t k = 0; k < AGTM_HIST_BINS / 2; k++)
      words[k] = std::min(m->bins_[2 * k], 0xFFFFu) | std::min(m->bins_[2 * k + 1], 0xFFFFu) << 16;
    soc_isp_step_table_load(s, 0x0A20, words, AGTM_HIST_BINS / 2);
    soc_isp_step_write(s, 0x0A24, m->lo_);
    soc_isp_step_write(s, 0x0A28, m->hi_);
  }
  int id_ = -1;
  uint32_t bins_[AGTM_HIST_BINS] = {};
  uint32_t lo_ = 0, hi_ = 0;
  bool armed_ = false;
};

// A valid table over n gains with interpolated user curves that follow the gain: the curve
// at gain g is the input axis scaled by g * scale / 16.
inline void gtmTable(CamDeviceGtmAutoConfig_t &t, uint8_t n, const float *g, float scale) {
  t = {};
  t.autoLevel = n;
  for (uint8_t i = 0; i < n && i < 20; i++) {
    t.gain[i] = g[i];
    t.bwcorMinLog[i] = 2;
    t.bwcorMaxLog[i] = 20;
    t.histContrastLimitLevel[i] = 4;
    t.histMaxGain[i] = 1048575;
    for (auto &row : t.histStrength) row[i] = 1;
    t.gtmColorWeight[i][0] = 64, t.gtmColorWeight[i][1] = 32, t.gtmColorWeight[i][2] = 32;
    for (auto &w : t.histLumaWeight[i]) w = 1;
    for (uint32_t j = 0; j < AGTM_CURVE_POINTS; j++)
      t.userCurve[i][j] = std::min(static_cast<uint32_t>(j * 4096.0f * g[i] * scale), 1048575u);
  }
  CamDeviceGtmCurveInfoConfig_t &k = t.gtmCurveInfo;
  k.gtmCurveMode = CAMDEV_GTM_INTERPOLATION_CURVE_MODE;
  k.userCurveEn = BOOL_TRUE;
  k.histContrastLimitLevel = 4;
  const uint8_t thr[4] = {6, 12, 18, 24};
  std::memcpy(k.histLumaThrLog, thr, sizeof thr);
  for (auto &w : k.histLumaWeight) w = 1;
  k.histMaxGain = 1048575;
  k.histStrength = 1;
}

struct GtmHarness : DriverHarness {
  MODULE_HARNESS_CALLS(AGtm, AGtmHandle_t, AGtmDeinit)
  RESULT process(void *h, float g) {
    float edr = 0;
    uint32_t valid = 0;
    return AGtmProcessFrame(static_cast<AGtmHandle_t>(h), &edr, &valid, g);
  }
  static constexpr tuning::HandleWord handleWord = tuning::HandleWord::Module;
  static constexpr bool deinitRefusedRunning = true, checksIncrease = true;
  static constexpr bool hasEnable = true, followsGain = true, skipsUnchanged = false;
  static constexpr RESULT idleResult = RET_CANCELED, levelZeroResult = RET_INVALID_PARM;
  // Colour weights, the correction from the two logs and the linear-shift curve.
  void configure(void *h) {
    auto m = static_cast<AGtmHandle_t>(h);
    const CamDeviceGtmColorWeightConfig_t cw = {{38, 75, 15}, 64, {40, 44, 44}};
    AGtmSetConfigure(m, &cw);
    CamDeviceGtmBlackWhiteCorrectionConfig_t bw = {};
    bw.bwcorMinLog = 4, bw.bwcorMaxLog = 20;
    AGtmSetBwCorConfig(m, &bw);
    const uint32_t sel = CAMDEV_GTM_LINEAR_SHIFT, shift = 5;
    AGtmSetCurveSelect(m, &sel);
    static uint32_t user[AGTM_CURVE_POINTS] = {};
    const AGtmPwlConfig_t pwl = {0, 24, 12, 18};
    const AGtmLogCmpressConfig_t log = {1, 12};
    AGtmCurveSetConfig(m, &shift, &pwl, &log, user);
  }
  RESULT enable(void *h) { return AGtmEnable(static_cast<AGtmHandle_t>(h)); }
  RESULT disable(void *h) { return AGtmDisable(static_cast<AGtmHandle_t>(h)); }
  RESULT setTable(void *h, uint8_t n, const float *g, float scale) {
    auto t = std::make_unique<CamDeviceGtmAutoConfig_t>();
    gtmTable(*t, n, g, scale);
    return AGtmSetAutoParamTable(static_cast<AGtmHandle_t>(h), t.get());
  }
  RESULT statusUntouched(void *h, uint32_t *running, uint32_t *mode, bool *untouched) {
    AGtmStatus_t s;
    std::memset(&s, 0x5a, sizeof s);
    const RESULT rc = AGtmGetStatus(static_cast<AGtmHandle_t>(h), running, mode, &s);
    *untouched = s.bwCorEnabled == 0x5a5a5a5au && s.colorWeight.gtmRgbCoef[0] == 0x5a;
    return rc;
  }
};

}  // namespace moduletest

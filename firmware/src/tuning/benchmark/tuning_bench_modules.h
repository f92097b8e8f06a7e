// The tuning modules in AUTO_MODE as the benchmarks run them: per module, its instance on a
// driver with a calculating auto configuration, and its per-frame step.
#pragma once

#include "a2dnr.h"
#include "abls.h"
#include "accm.h"
#include "acproc.h"
#include "ademosaic2.h"
#include "adpcc.h"
#include "aee.h"
#include "age.h"
#include "agc.h"
#include "agtm.h"
#include "alsc.h"
#include "awdr52.h"
#include "assembled_path.h"

namespace tuning_bench {

// The register writes in the ISP model's access log.
inline size_t loggedWrites() {
  size_t writes = 0;
  for (size_t i = 0; i < soc_isp_access_count(); i++) {
    SocIspAccess a = {};
    if (soc_isp_access_entry(i, &a) == 0 && a.write) writes++;
  }
  return writes;
}

// A module in AUTO_MODE over gains 1..20, running, with its frame step.
struct Bench {
  const char *name;
  void *(*make)(LumicDrvHandle_t);
  RESULT (*frame)(void *, float);
};

template <class T>
inline void linear(T *gains, uint8_t *level) {
  *level = 20;
  for (int i = 0; i < 20; i++) gains[i] = 1.0f + i;
}

// The tone-mapping bins the model's read port holds from the first frame on: a histogram over
// the whole range with a quarter of the pixels dark.
inline void loadBins(SocIspStep *s, void *) {
  uint32_t words[AGTM_HIST_BINS / 2];
  for (uint32_t k = 0; k < AGTM_HIST_BINS / 2; k++) words[k] = (k < 8 ? 4000u : 200u + 10 * k) * 0x10001u;
  soc_isp_step_table_load(s, 0x0A20, words, AGTM_HIST_BINS / 2);
  soc_isp_step_write(s, 0x0A24, 100);
  soc_isp_step_write(s, 0x0A28, 8000000);
}

inline void *makeGtm(LumicDrvHandle_t d, bool edr) {
  static const int engine = soc_isp_engine_add(SOC_ISP_PHASE_FRAME_END, loadBins, nullptr);
  (void)engine;
  soc_isp_frame(0, 1);
  AModuleInstConfig_t c = {d, nullptr, 0};
  AGtmInit(&c);
  auto h = static_cast<AGtmHandle_t>(c.hModule);
  const CamDeviceGtmColorWeightConfig_t cw = {{38, 75, 15}, 64, {40, 44, 44}};
  CamDeviceGtmBlackWhiteCorrectionConfig_t bw = {};
  bw.bwcorMinLog = 4, bw.bwcorMaxLog = 20;
  const uint32_t select = CAMDEV_GTM_LINEAR_SHIFT, shift = 5;
  static const uint32_t user[AGTM_CURVE_POINTS] = {};
  const AGtmPwlConfig_t pwl = {0, 24, 12, 18};
  const AGtmLogCmpressConfig_t log = {1, 12};
  AGtmSetConfigure(h, &cw);
  AGtmSetBwCorConfig(h, &bw);
  AGtmSetCurveSelect(h, &select);
  AGtmCurveSetConfig(h, &shift, &pwl, &log, user);
  AGtmSetMode(h, MANUAL_MODE);
  static CamDeviceGtmAutoConfig_t t;
  t = {};
  linear(t.gain, &t.autoLevel);
  for (int i = 0; i < 20; i++) {
    t.bwcorMinLog[i] = 2, t.bwcorMaxLog[i] = 20, t.histContrastLimitLevel[i] = 4;
    t.histMaxGain[i] = 1048575;
    for (auto &row : t.histStrength) row[i] = 0.05f * i;
    t.gtmColorWeight[i][0] = 64, t.gtmColorWeight[i][1] = t.gtmColorWeight[i][2] = 32;
    for (auto &w : t.histLumaWeight[i]) w = 1;
    for (int j = 0; j < 129; j++) t.userCurve[i][j] = static_cast<uint32_t>(j * 4000 + i * 10);
  }
  CamDeviceGtmCurveInfoConfig_t &k = t.gtmCurveInfo;
  // With EDR points the histogram curve too, from the statistics the EDR read takes.
  k.gtmCurveMode = edr ? CAMDEV_GTM_HISTOGRAM_CURVE_MODE : CAMDEV_GTM_INTERPOLATION_CURVE_MODE;
  k.userCurveEn = BOOL_TRUE;
  k.histContrastLimitLevel = 6;
  const uint8_t thr[4] = {6, 12, 18, 24};
  for (int j = 0; j < 4; j++) k.histLumaThrLog[j] = thr[j], k.histLumaWeight[j] = static_cast<uint16_t>(j + 1);
  k.histLumaPresWeight = 0.5f, k.histCompressWeight = 0.3f, k.histMaxGain = 64, k.histStrength = 0.8f;
  k.histDampCoef = 0.5f;
  if (edr) {
    t.edrLevel = 3;
    t.edr[0] = -40, t.edr[1] = 0, t.edr[2] = 40;
  }
  AGtmSetAutoParamTable(h, &t);
  AGtmEnable(h);
  AGtmSetMode(h, AUTO_MODE);
  return h;
}

inline RESULT gtmFrame(void *h, float g) {
  float edr = 0;
  uint32_t valid = 0;
  return AGtmProcessFrame(static_cast<AGtmHandle_t>(h), &edr, &valid, g);
}

inline void *makeWdr(LumicDrvHandle_t d, bool edr) {
  LumicIspSetAcqResolution(d, 0, 0, 1920, 1080);
  AModuleInstConfig_t c = {d, nullptr, 0};
  AWdr52Init(&c);
  auto h = static_cast<AWdr52Handle_t>(c.hModule);
  static CamDeviceWdrAutoConfig_t t;
  t = {};
  linear(t.gain, &t.autoLevel);
  for (int i = 0; i < 20; i++) {
    t.highStrength[i] = static_cast<uint8_t>(5 * i), t.lowStrength[i] = 64, t.entropyBase[i] = 100;
    t.wdrLumaThr[i] = 200, t.entropySlope[i] = 10, t.flatLevel[i] = 4, t.flatLevelGlobal[i] = 4;
    t.satRange[i] = 0.5f, t.satThrGaindown[i] = 16, t.satThrGainup[i] = 64, t.degamma[i] = 1 + 0.05f * i;
    t.hlcBaseLog[i] = 10, t.lightSatLothr[i] = 10, t.lightSatHithr[i] = 20;
    for (auto *rows : {&t.lightRedThrLog, &t.lightGreenThrLog, &t.lightBlueThrLog, &t.lightYellowThrLog,
                       &t.lightCyanThrLog, &t.lightMagentaThrLog})
      for (int k = 0; k < 4; k++) (*rows)[i][k] = 4.0f * (k + 1);
    for (int l = 0; l < 20; l++) {
      t.contrast[l][i] = static_cast<int16_t>(10 * i + 5 * l), t.fixedWeight[l][i] = 100;
      t.logWeight[l][i] = 5, t.logAnchorXLog[l][i] = 10, t.logAnchorSlope[l][i] = 16, t.maxGain[l][i] = 4;
      t.hlcSlope[l][i] = 8, t.lightEn[l][i] = BOOL_TRUE;
      t.wdrColorWeight[l][i][0] = 64, t.wdrColorWeight[l][i][1] = t.wdrColorWeight[l][i][2] = 32;
    }
  }
  if (edr) {
    t.edrLevel = 20;
    for (int l = 0; l < 20; l++) t.edr[l] = -100.0f + 10.0f * l;
  }
  AWdrv52SetAutoConfig(h, &t);
  AWdr52Enable(h);
  AWdr52SetMode(h, AUTO_MODE);
  return h;
}

// The EDR follows the gain, so a moving gain moves both.
template <bool Edr>
inline RESULT wdrFrame(void *h, float g) {
  float edr = Edr ? -60.0f + 4.0f * g : 0.0f;
  uint32_t valid = Edr ? 1 : 0;
  return AWdr52ProcessFrame(static_cast<AWdr52Handle_t>(h), &edr, &valid, g);
}

// A store of two illuminations, each profile's four tables rising across the grid.
inline CamCalibDbHandle_t lscStore() {
  static CamCalibDbHandle_t db = [] {
    CamCalibDbHandle_t s = nullptr;
    CamCalibDbCreate(&s);
    for (int i = 0; i < 2; i++) {
      CamCalibDbIllumination_t ill = {};
      std::snprintf(ill.name, sizeof ill.name, "L%d", i);
      std::snprintf(ill.alscProfiles[0], sizeof ill.alscProfiles[0], "L%d_lsc", i);
      static CamCalibDbLscProfile_t p[2];
      p[i] = {};
      std::snprintf(p[i].name, sizeof p[i].name, "L%d_lsc", i);
      std::snprintf(p[i].resolution, sizeof p[i].resolution, "1920x1080");
      std::snprintf(p[i].illumination, sizeof p[i].illumination, "L%d", i);
      p[i].vignetting = 100;
      for (auto &x : p[i].sectSizeX) x = 60;
      for (int k = 0; k < 16; k++) p[i].sectSizeY[k] = k < 15 ? 34 : 30;
      for (uint16_t *t : {&p[i].sampleRed[0][0], &p[i].sampleGreenR[0][0], &p[i].sampleGreenB[0][0], &p[i].sampleBlue[0][0]})
        for (uint32_t k = 0; k < 33 * 33; k++) t[k] = static_cast<uint16_t>(1100 + 300 * i + k % 500);
      CamCalibDbAddIllumination(s, &ill);
      CamCalibDbAddLscProfile(s, &p[i]);
    }
    return s;
  }();
  return db;
}

inline void *makeLsc(LumicDrvHandle_t d, uint32_t mode) {
  AModuleInstConfig_t c = {d, nullptr, 0};
  ALscInit(&c);
  auto h = static_cast<ALscHandle_t>(c.hModule);
  CamDeviceLscAutoConfig_t t = {};
  linear(t.gains, &t.autoLevel);
  for (int i = 0; i < 20; i++) t.strength[i] = 0.05f * i;
  t.interMode = static_cast<CamDeviceLscInterMode_t>(mode);
  ALscSetAutoConfigure(h, &t);
  ALscEnable(h, lscStore());
  ALscSetMode(h, AUTO_MODE);
  return h;
}

inline RESULT lscFrame(void *h, float g) {
  static const float w[ALSC_AWB_WEIGHTS] = {0.7f, 0.3f};
  return ALscProcessFrame(static_cast<ALscHandle_t>(h), w, 1, g);
}

inline const Bench kBenches[] = {
    {"2DNR",
     [](LumicDrvHandle_t d) -> void * {
       AModuleInstConfig_t c = {d, nullptr, 0};
       A2DnrInit(&c);
       auto h = static_cast<A2DnrHandle_t>(c.hModule);
       static A2DnrAutoParamTable_t t = {};
       linear(t.gain, &t.autoLevel);
       for (int i = 0; i < 20; i++) {
         t.sigma[i] = 0.3f * i;
         t.strength[i] = static_cast<uint8_t>(3 * i);
         for (int j = 0; j < 12; j++) t.lumaCurveX[i][j] = static_cast<uint16_t>(300 * j + i);
       }
       A2DnrSetAutoParamTable(h, &t);
       A2DnrEnable(h);
       A2DnrSetMode(h, AUTO_MODE);
       return h;
     },
     [](void *h, float g) { return A2DnrProcessFrame(static_cast<A2DnrHandle_t>(h), g); }},
    {"BLS",
     [](LumicDrvHandle_t d) -> void * {
       AModuleInstConfig_t c = {d, nullptr, 0};
       ABlsInit(&c);
       auto h = static_cast<ABlsHandle_t>(c.hModule);
       const ABlsConfig_t m = {{64, 64, 64, 64}, 12, 0, nullptr};
       ABlsSetConfigure(h, &m);
       ABlsSetMode(h, MANUAL_MODE);
       static ABlsAutoParamTable_t t = {};
       linear(t.gains, &t.autoLevel);
       for (int i = 0; i < 20; i++)
         for (int j = 0; j < 4; j++) t.bls[i][j] = static_cast<uint32_t>(60 + i);
       ABlsSetAutoParamTable(h, &t);
       ABlsSetMode(h, AUTO_MODE);
       return h;
     },
     [](void *h, float g) { return ABlsProcessFrame(static_cast<ABlsHandle_t>(h), g); }},
    {"CCM",
     [](LumicDrvHandle_t d) -> void * {
       AModuleInstConfig_t c = {d, nullptr, 0};
       ACcmInit(&c);
       auto h = static_cast<ACcmHandle_t>(c.hModule);
       ACcmAutoConfig_t t = {};
       linear(t.gains, &t.autoLevel);
       for (int i = 0; i < 20; i++) t.strength[i] = 0.05f * i;
       ACcmSetAutoConfigure(h, &t);
       ACcmEnable(h, nullptr);
       ACcmSetMode(h, AUTO_MODE);
       return h;
     },
     [](void *h, float g) {
       const ACcmFrameInput_t in = {{0.3f, 0.7f}, g, 1};
       return ACcmProcessFrame(static_cast<ACcmHandle_t>(h), &in);
     }},
    {"CPROC",
     [](LumicDrvHandle_t d) -> void * {
       AModuleInstConfig_t c = {d, nullptr, 0};
       ACprocInit(&c);
       auto h = static_cast<ACprocHandle_t>(c.hModule);
       ACprocAutoParamTable_t t = {};
       linear(t.gains, &t.autoLevel);
       for (int i = 0; i < 20; i++) {
         t.contrast[i] = t.saturation[i] = 0.05f * i;
         t.bright[i] = static_cast<float>(i);
       }
       ACprocSetAutoParamTable(h, &t);
       ACprocEnable(h);
       ACprocSetMode(h, AUTO_MODE);
       return h;
     },
     [](void *h, float g) { return ACprocProcessFrame(static_cast<ACprocHandle_t>(h), g); }},
    {"GE",
     [](LumicDrvHandle_t d) -> void * {
       AModuleInstConfig_t c = {d, nullptr, 0};
       AGeInit(&c);
       auto h = reinterpret_cast<AGeHandle_t>(c.instanceIndex);
       AGeAutoParamTable_t t = {};
       linear(t.gain, &t.autoLevel);
       for (int i = 0; i < 20; i++) t.threshold[i] = 10.0f * i;
       AGeSetAutoParamTable(h, &t);
       AGeEnable(h);
       AGeSetMode(h, AUTO_MODE);
       return h;
     },
     [](void *h, float g) { return AGeProcessFrame(static_cast<AGeHandle_t>(h), g); }},
    {"GC",
     [](LumicDrvHandle_t d) -> void * {
       AModuleInstConfig_t c = {d, nullptr, 0};
       AGcInit(&c);
       auto h = reinterpret_cast<AGcHandle_t>(c.instanceIndex);
       static AGcAutoParamTable_t t = {};
       linear(t.gain, &t.autoLevel);
       for (int i = 0; i < 20; i++)
         for (int j = 0; j < 64; j++) t.curve[i][j] = static_cast<uint16_t>(j * 10 + i);
       AGcSetAutoParamTable(h, &t);
       AGcEnable(h);
       AGcSetMode(h, AUTO_MODE);
       return h;
     },
     [](void *h, float g) { return AGcProcessFrame(static_cast<AGcHandle_t>(h), g); }},
    {"DPCC",
     [](LumicDrvHandle_t d) -> void * {
       AModuleInstConfig_t c = {d, nullptr, 0};
       ADpccInit(&c);
       auto h = static_cast<ADpccHandle_t>(c.hModule);
       const uint8_t preset = 2;
       ADpccSetAutoParamTable(h, &preset);
       ADpccEnable(h);
       ADpccSetMode(h, AUTO_MODE);
       return h;
     },
     // The preset is loaded once per SetMode(AUTO_MODE): every later frame is the skip.
     [](void *h, float) { return ADpccProcessFrame(static_cast<ADpccHandle_t>(h)); }},
    {"DMSC",
     [](LumicDrvHandle_t d) -> void * {
       AModuleInstConfig_t c = {d, nullptr, 0};
       ADemosaic2Init(&c);
       auto h = static_cast<ADemosaic2Handle_t>(c.hModule);
       static ADemosaic2AutoParamTable_t t = {};
       linear(t.gains, &t.autoLevel);
       for (int i = 0; i < 20; i++) {
         t.dmscSharpenEnable[i] = t.dmscDepurpleEnable[i] = BOOL_TRUE;
         t.dmscSharpenFactorBlack[i] = static_cast<uint16_t>(20 * i);
         t.dmscSharpenClipWhite[i] = static_cast<uint16_t>(90 * i);
         t.dmscSharpenR1[i] = static_cast<uint16_t>(10 * i);
         t.dmscDenoiseStrength[i] = static_cast<uint8_t>(i);
         t.dmscDepurpleThr[i] = static_cast<uint8_t>(8 + i);
         t.dmscDepurpleCbcrMode[i] = 3;
       }
       ADemosaic2SetAutoParamTable(h, &t);
       ADemosaic2Enable(h);
       ADemosaic2SetMode(h, AUTO_MODE);
       return h;
     },
     [](void *h, float g) { return ADemosaic2ProcessFrame(static_cast<ADemosaic2Handle_t>(h), g); }},
    {"EE",
     [](LumicDrvHandle_t d) -> void * {
       AModuleInstConfig_t c = {d, nullptr, 0};
       AEeInit(&c);
       auto h = reinterpret_cast<AEeHandle_t>(c.instanceIndex);
       static AEeAutoParamTable_t t = {};
       linear(t.gains, &t.autoLevel);
       for (int i = 0; i < 20; i++) {
         t.eeStrength[i] = static_cast<uint8_t>(5 * i);
         t.eeYUpGain[i] = t.eeYDownGain[i] = static_cast<uint32_t>(1000 * i);
         t.eeUVGain[i] = static_cast<uint16_t>(40 * i);
         t.eeEdgeGain[i] = static_cast<uint32_t>(2000 * i);
         t.caEnable[i] = t.dciEnable[i] = BOOL_TRUE;
         for (int j = 0; j < 65; j++) {
           t.caCurve[i][j] = static_cast<uint16_t>(1024 + 10 * i);
           t.dciCurve[i][j] = static_cast<uint16_t>(16 * j);
         }
       }
       AEeSetAutoParamTable(h, &t);
       AEeEnable(h);
       AEeCurveEnable(h);
       AEeSetMode(h, AUTO_MODE);
       return h;
     },
     [](void *h, float g) { return AEeProcessFrame(static_cast<AEeHandle_t>(h), g); }},
    {"GTM", [](LumicDrvHandle_t d) { return makeGtm(d, false); }, gtmFrame},
    {"GTM-EDR", [](LumicDrvHandle_t d) { return makeGtm(d, true); }, gtmFrame},
    {"LSC-gain", [](LumicDrvHandle_t d) { return makeLsc(d, CAMDEV_LSC_GAIN_INTER); }, lscFrame},
    {"LSC-ct", [](LumicDrvHandle_t d) { return makeLsc(d, CAMDEV_LSC_COLOR_TEMP_WEIGHT_INTER); }, lscFrame},
    {"LSC-both", [](LumicDrvHandle_t d) { return makeLsc(d, CAMDEV_LSC_GAIN_COLOR_TEMP_WEIGHT_INTER); }, lscFrame},
    {"WDR", [](LumicDrvHandle_t d) { return makeWdr(d, false); }, wdrFrame<false>},
    {"WDR-EDR", [](LumicDrvHandle_t d) { return makeWdr(d, true); }, wdrFrame<true>},
};

}  // namespace tuning_bench

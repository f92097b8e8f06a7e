// Defect pixel cluster correction: the pattern's life cycle and storage, with a preset loaded
// once per SetMode(AUTO_MODE) in place of the per-gain calculation.
#include "adpcc.h"
#include "cam_device_word.h"
#include "tuning_pattern.h"

TUNING_TRACERS(DPCC, "DPCC: ");

namespace {

using Table = uint8_t[2][3];

struct Preset {
  Table lineMadFac, lineThresh, pgFac, rgFac, rndThresh;
  uint16_t methodsSet[3];
  uint8_t setUse;
};

// rndOffs 3 3 3 / 3 3 3, roLimits 2 3 2 / 2 3 2 and outMode 3 in every preset.
constexpr Preset kPresets[6] = {
    {{{4, 24, 4}, {4, 16, 4}}, {{8, 32, 32}, {8, 24, 32}}, {{8, 8, 10}, {6, 6, 10}}, {{32, 8, 4}, {32, 8, 4}},
     {{10, 8, 8}, {10, 8, 6}}, {0x1F1F, 0x0707, 0x1F1F}, 3},
    {{{4, 24, 4}, {4, 16, 4}}, {{8, 16, 32}, {8, 16, 32}}, {{8, 8, 10}, {6, 6, 10}}, {{32, 8, 4}, {32, 8, 4}},
     {{10, 8, 8}, {10, 8, 6}}, {0x1F1F, 0x0707, 0x1F1F}, 3},
    {{{4, 24, 4}, {4, 16, 4}}, {{8, 16, 32}, {8, 12, 32}}, {{8, 8, 10}, {6, 6, 10}}, {{32, 8, 4}, {32, 8, 4}},
     {{10, 8, 8}, {10, 8, 6}}, {0x1D1D, 0x0707, 0x1F1F}, 7},
    {{{4, 24, 4}, {4, 16, 4}}, {{8, 16, 32}, {8, 12, 32}}, {{8, 8, 10}, {6, 6, 10}}, {{32, 8, 4}, {32, 8, 4}},
     {{10, 8, 8}, {10, 8, 6}}, {0x1D1D, 0x0707, 0x1F1F}, 7},
    {{{4, 8, 4}, {4, 8, 4}}, {{8, 16, 8}, {8, 12, 8}}, {{6, 6, 6}, {6, 6, 6}}, {{16, 8, 4}, {16, 8, 4}},
     {{8, 8, 8}, {8, 8, 6}}, {0x1D1D, 0x0707, 0x1F1F}, 15},
    {{{4, 4, 4}, {4, 4, 4}}, {{8, 16, 0}, {8, 12, 0}}, {{4, 4, 4}, {4, 4, 4}}, {{8, 8, 4}, {2, 8, 0}},
     {{8, 8, 8}, {4, 8, 4}}, {0x1D1D, 0x0707, 0x1F1F}, 15},
};
constexpr Table kRndOffs = {{3, 3, 3}, {3, 3, 3}}, kRoLimits = {{2, 3, 2}, {2, 3, 2}};
constexpr uint8_t kPresetOutMode = 3, kFallbackPreset = 3, kMaxPreset = 5;

struct Dpcc {
  using Config = ADpccConfig_t;
  using AutoTable = uint8_t;
  struct Own {
    ADpccConfig_t autoConfig;
    Table currentRoLimits, currentRndOffs;
    uint32_t roLimitsWord, rndOffsWord;
  };
  using Ctx = tuning::Context<Dpcc>;
  static const tuning::Row &row();
  static RESULT initOwn(Ctx &, const AModuleInstConfig_t &) { return RET_SUCCESS; }
  static RESULT driverEnable(Ctx &c);
  static RESULT driverDisable(Ctx &c);
  static RESULT setCurrent(Ctx &c, const ADpccConfig_t &cfg);
  static RESULT applyManual(Ctx &c);
  static RESULT readBack(Ctx &c, ADpccConfig_t *out);
  static RESULT enterAuto(Ctx &c, const char *fn);
};

const tuning::Row kRow = {.block = ISP_BLOCK_DPCC,
                          .tr = {&instance__DPCC_INFO, &instance__DPCC_WARN, &instance__DPCC_ERROR,
                                 &instance__DPCC_DEBUG},
                          .traceModule = 35,
                          .contextWord = "DPCC",
                          .levelWord = "ADPCC",
                          .frameWord = "dpcc",
                          .handleWord = tuning::HandleWord::Module,
                          .initialState = AMODULE_STATE_INIT,
                          .stateSetOnDriverFailure = false,
                          .disableAlwaysCalls = true,
                          .deinitRefusedRunning = false,
                          .getConfigureNull = RET_WRONG_HANDLE,
                          .autoTableNull = RET_INVALID_PARM,
                          .statusNullOut = RET_WRONG_HANDLE,
                          .autoCheck = tuning::AutoCheck::LevelOnly,
                          .getAutoTableLocked = false,
                          .skipTraceAtDebug = false,
                          .frameTracesWhenIdle = false};
const tuning::Row &Dpcc::row() { return kRow; }
const tuning::Tracers &tr = kRow.tr;
using M = tuning::Module<Dpcc>;

// Two bits per entry: v[0][2] << 10 | v[1][2] << 8 | v[0][1] << 6 | v[1][1] << 4 | v[0][0] << 2 | v[1][0].
uint32_t pack2(const Table &v) {
  uint32_t w = 0;
  for (int s = 0; s < 3; s++) w |= uint32_t(v[0][s] & 3u) << (4 * s + 2) | uint32_t(v[1][s] & 3u) << (4 * s);
  return w;
}
// One word per set: v[0][s] << 8 | v[1][s].
uint32_t pack8(const Table &v, int s) { return uint32_t{v[0][s]} << 8 | v[1][s]; }
void unpack8(uint32_t w, Table &v, int s) {
  v[0][s] = static_cast<uint8_t>(w >> 8);
  v[1][s] = static_cast<uint8_t>(w);
}

RESULT rangeCheck(const ADpccConfig_t &c, const char *fn) {
  if (c.bptOutMode >= 16) return trace(0, tr.error, "%s bptOutMode %d out of range\n", fn, c.bptOutMode), RET_OUT_OF_RANGE;
  if (c.setUse > 15) return trace(0, tr.error, "%s setUse %d out of range\n", fn, c.setUse), RET_OUT_OF_RANGE;
  if (c.bptNum >= LUMIC_DPCC_BPT_MAX) return trace(0, tr.error, "%s bptNum %d out of range\n", fn, c.bptNum), RET_OUT_OF_RANGE;
  if (c.outMode > 15) return trace(0, tr.error, "%s outMode %d out of range\n", fn, c.outMode), RET_OUT_OF_RANGE;
  for (uint32_t i = 0; i < c.bptNum; i++) {
    if (c.bptPosX[i] > 4095) return trace(0, tr.error, "%s bptPosX %d out of range\n", fn, c.bptPosX[i]), RET_OUT_OF_RANGE;
    if (c.bptPosY[i] > 8191) return trace(0, tr.error, "%s bptPosY %d out of range\n", fn, c.bptPosY[i]), RET_OUT_OF_RANGE;
  }
  for (int i = 0; i < 2; i++)
    for (int s = 0; s < 3; s++) {
      const struct {
        uint32_t v, max;
        const char *msg;
      } checks[] = {{c.lineMadFac[i][s], 63, "%s lineMadFac%d out of range[%d]\n"},
                    {c.methodsSet[s], 8191, "%s methodsSet%d out of range[%d]\n"},
                    {c.pgFac[i][s], 63, "%s pgFac%d out of range[%d]\n"},
                    {c.rgFac[i][s], 63, "%s rgFac%d out of range[%d]\n"},
                    {c.rndOffs[i][s], 3, "%s rndOffs%d out of range[%d]\n"},
                    {c.rndThresh[i][s], 63, "%s rndThresh%d out of range[%d]\n"},
                    {c.roLimits[i][s], 3, "%s roLimits%d out of range[%d]\n"}};
      for (const auto &k : checks)
        if (k.v > k.max) {
          trace(0, tr.error, k.msg, fn, static_cast<int>(k.v), static_cast<int>(k.max));
          return RET_OUT_OF_RANGE;
        }
    }
  return RET_SUCCESS;
}

RESULT Dpcc::setCurrent(Ctx &c, const ADpccConfig_t &cfg) {
  const char *fn = "ADpccSetCurrentConfig";
  if (const RESULT rc = rangeCheck(cfg, "ADpccConfigRangeCheck")) {
    trace(0, tr.error, "%s ADpccConfigRangeCheck failed:%d\n", fn, rc);
    return rc;
  }
  LumicIspDpccStaticConfig_t st = {};
  st.mode = 5;
  st.outMode = cfg.outMode;
  st.setUse = cfg.setUse;
  for (int s = 0; s < 3; s++) {
    st.methodsSet[s] = cfg.methodsSet[s];
    st.set[s][0] = pack8(cfg.lineThresh, s);
    st.set[s][1] = pack8(cfg.lineMadFac, s);
    st.set[s][2] = pack8(cfg.pgFac, s);
    st.set[s][3] = pack8(cfg.rndThresh, s);
    st.set[s][4] = pack8(cfg.rgFac, s);
  }
  st.roLimits = pack2(cfg.roLimits);
  st.rndOffs = pack2(cfg.rndOffs);
  c.own.roLimitsWord = st.roLimits;
  c.own.rndOffsWord = st.rndOffs;
  std::memcpy(c.own.currentRoLimits, cfg.roLimits, sizeof(Table));
  std::memcpy(c.own.currentRndOffs, cfg.rndOffs, sizeof(Table));
  RESULT first = LumicIspDpccSetStaticConfig(c.hLumic, &st);
  if (first != RET_SUCCESS) trace(0, tr.error, "%s LumicIspDpccSetStaticConfig failed:%d\n", fn, first);
  // The table goes out even when the static part failed.
  LumicIspDpccBpt_t bpt = {};
  std::memcpy(bpt.bptPosX, cfg.bptPosX, sizeof bpt.bptPosX);
  std::memcpy(bpt.bptPosY, cfg.bptPosY, sizeof bpt.bptPosY);
  bpt.bptNum = cfg.bptNum;
  bpt.bptOutMode = cfg.bptOutMode;
  // The record's flag word may hold any number: read as that, 1 alone turns the table on.
  const bool bptOn = camdev_word(cfg.bptEnable) == BOOL_TRUE;
  bpt.bptEnable = bptOn ? 1 : 0;
  const RESULT rc = LumicIspDpccConfigBpt(c.hLumic, &bpt);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s LumicIspDpccConfigBpt failed:%d\n", fn, rc);
  if (first == RET_SUCCESS) first = rc;
  // The auto presets carry the last applied table, positions included.
  ADpccConfig_t &a = c.own.autoConfig;
  if (&a != &cfg) {
    a.bptEnable = bptOn ? BOOL_TRUE : BOOL_FALSE;
    a.bptNum = cfg.bptNum;
    a.bptOutMode = cfg.bptOutMode;
    std::memcpy(a.bptPosX, cfg.bptPosX, sizeof a.bptPosX);
    std::memcpy(a.bptPosY, cfg.bptPosY, sizeof a.bptPosY);
  }
  return first;
}

RESULT Dpcc::applyManual(Ctx &c) {
  const RESULT rc = setCurrent(c, c.manualConfig);
  if (rc != RET_SUCCESS) trace(0, tr.error, "%s ADpccSetCurrentConfig failed:%d\n", "ADpccSetMode", rc);
  return rc;
}

void loadPreset(Dpcc::Ctx &c) {
  const uint8_t p = c.autoParamTable > kMaxPreset ? kFallbackPreset : c.autoParamTable;
  const Preset &k = kPresets[p];
  ADpccConfig_t &a = c.own.autoConfig;
  std::memcpy(a.lineMadFac, k.lineMadFac, sizeof(Table));
  std::memcpy(a.lineThresh, k.lineThresh, sizeof(Table));
  std::memcpy(a.pgFac, k.pgFac, sizeof(Table));
  std::memcpy(a.rgFac, k.rgFac, sizeof(Table));
  std::memcpy(a.rndThresh, k.rndThresh, sizeof(Table));
  std::memcpy(a.rndOffs, kRndOffs, sizeof(Table));
  std::memcpy(a.roLimits, kRoLimits, sizeof(Table));
  for (int s = 0; s < 3; s++) a.methodsSet[s] = k.methodsSet[s];
  a.outMode = kPresetOutMode;
  a.setUse = k.setUse;
  trace(0, tr.info,
        "%s ADPCC autoModeSelect:%d, ADPCC auto select result, lineMadFac[0][0]:%d, lineThresh[0][0]:%d, "
        "pgFac[0][0]:%d, rgFac[0][0]:%d, rndOffs[0][0]:%d, rndThresh[0][0]:%d, roLimits[0][0]:%d, methodsSet[0]:%d, "
        "outMode:%d, setUse:%d\n",
        "ADpccCalculateParam", c.autoParamTable, a.lineMadFac[0][0], a.lineThresh[0][0], a.pgFac[0][0], a.rgFac[0][0],
        a.rndOffs[0][0], a.rndThresh[0][0], a.roLimits[0][0], a.methodsSet[0], a.outMode, a.setUse);
}

RESULT Dpcc::driverEnable(Ctx &c) {
  return tuning::switched(tr.error, LumicIspDpccEnable(c.hLumic), "%s: Can't enable Lumic Dpcc (%d)\n", "ADpccEnable");
}

RESULT Dpcc::driverDisable(Ctx &c) {
  return tuning::switched(tr.error, LumicIspDpccDisable(c.hLumic), "%s: Can't disable Lumic Dpcc (%d)\n", "ADpccDisable");
}

RESULT Dpcc::readBack(Ctx &c, ADpccConfig_t *o) {
  const char *fn = "ADpccGetStatus";
  LumicIspDpccStaticConfig_t st = {};
  if (const RESULT rc = LumicIspDpccGetStaticConfig(c.hLumic, &st)) {
    trace(0, tr.error, "%s LumicIspDpccGetStaticConfig failed:%d\n", fn, rc);
    return rc;
  }
  LumicIspDpccBpt_t bpt = {};
  if (const RESULT rc = LumicIspDpccGetBptConfig(c.hLumic, &bpt)) {
    trace(0, tr.error, "%s LumicIspDpccGetBptConfig failed:%d\n", fn, rc);
    return rc;
  }
  o->outMode = static_cast<uint8_t>(st.outMode);
  o->setUse = static_cast<uint8_t>(st.setUse);
  for (int s = 0; s < 3; s++) {
    o->methodsSet[s] = static_cast<uint16_t>(st.methodsSet[s]);
    unpack8(st.set[s][0], o->lineThresh, s);
    unpack8(st.set[s][1], o->lineMadFac, s);
    unpack8(st.set[s][2], o->pgFac, s);
    unpack8(st.set[s][3], o->rndThresh, s);
    unpack8(st.set[s][4], o->rgFac, s);
  }
  if (st.roLimits != c.own.roLimitsWord || st.rndOffs != c.own.rndOffsWord) {
    trace(0, tr.error, "%s isp_dpcc_ro_limits:%d, dpccCurrentRoLimits:%d, isp_dpcc_rnd_offs:%d, dpccCurrentRndOffs:%d\n",
          fn, static_cast<int>(st.roLimits), static_cast<int>(c.own.roLimitsWord), static_cast<int>(st.rndOffs),
          static_cast<int>(c.own.rndOffsWord));
    return RET_FAILURE;
  }
  std::memcpy(o->roLimits, c.own.currentRoLimits, sizeof(Table));
  std::memcpy(o->rndOffs, c.own.currentRndOffs, sizeof(Table));
  o->bptNum = bpt.bptNum;
  o->bptOutMode = bpt.bptOutMode;
  o->bptEnable = bpt.bptEnable ? BOOL_TRUE : BOOL_FALSE;
  std::memcpy(o->bptPosX, bpt.bptPosX, sizeof o->bptPosX);
  std::memcpy(o->bptPosY, bpt.bptPosY, sizeof o->bptPosY);
  if (const RESULT rc = rangeCheck(*o, "ADpccConfigRangeCheck")) {
    trace(0, tr.error, "%s ADpccConfigRangeCheck failed:%d\n", fn, rc);
    return rc;
  }
  return RET_SUCCESS;
}

// The preset select is checked under the mutex; past the presets answers 1.
RESULT Dpcc::enterAuto(Ctx &c, const char *fn) {
  osMutexGuard g(&c.mutex);
  if (!g.ok()) return M::lockFailed(fn);
  if (c.autoParamTable > kMaxPreset) {
    trace(0, tr.error, "%s: dpcc autoModeSelect:%d outOfRange:%d \n", fn, c.autoParamTable, RET_OUT_OF_RANGE);
    return M::unlocked(g, fn, RET_FAILURE);
  }
  c.autoParamChanged = 1;
  return M::unlocked(g, fn, RET_SUCCESS);
}

RESULT processFrame(ADpccHandle_t h) {
  const char *fn = "ADpccProcessFrame";
  trace(0, tr.info, "%s (enter)\n", fn);
  if (!h) return RET_WRONG_HANDLE;
  Dpcc::Ctx &c = *M::of(h);
  if (c.mode != AUTO_MODE || c.state != AMODULE_STATE_RUNNING) {
    trace(0, tr.info, "%s (exit), result:%d\n", fn, RET_CANCELED);
    return RET_CANCELED;
  }
  osMutexGuard g(&c.mutex);
  if (!g.ok()) return M::lockFailed(fn);
  if (c.autoParamChanged != 1) {
    if (g.unlock() != OSLAYER_OK) return M::unlockFailed(fn);
    trace(0, tr.error, "%s: auto param are same\n", fn);
    return RET_CANCELED;
  }
  c.autoParamChanged = 0;
  trace(0, tr.debug, "=========dpcc auto process frame: auto mode select=0x%x=====\n", c.autoParamTable);
  loadPreset(c);
  const RESULT rc = Dpcc::setCurrent(c, c.own.autoConfig);
  return M::unlocked(g, fn, rc);
}

}  // namespace

extern "C" {

RESULT ADpccInit(AModuleInstConfig_t *pInstConfig) { return M::init(pInstConfig, __func__); }
RESULT ADpccRelease(ADpccHandle_t handle) { return M::deinit(handle, __func__); }
TUNING_SWITCH_CALLS(ADpcc)
TUNING_MODE_CALLS(ADpcc)
TUNING_TABLE_CALLS(ADpcc, uint8_t)
TUNING_STATUS_CALL(ADpcc, ADpccConfig_t)
RESULT ADpccSetConfig(ADpccHandle_t handle, const ADpccConfig_t *pConfig) { return M::setConfigure(handle, pConfig); }
RESULT ADpccGetConfig(ADpccHandle_t handle, ADpccConfig_t *pConfig) { return M::getConfigure(handle, pConfig); }
RESULT ADpccProcessFrame(ADpccHandle_t handle) { return processFrame(handle); }

}  // extern "C"

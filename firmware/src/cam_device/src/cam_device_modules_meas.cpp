// The measurement and small blocks: test pattern generator, the two histograms, functional
// safety, exposure measurement, colour processing with the output's YUV range, black level
// subtraction. CPROC and BLS go through the family's template; the others are thin calls of
// one engine operation each, written once below as pass-through helpers.
#include <string.h>

#include "cam_calibdb_api.h"
#include "cam_device.h"
#include "cam_device_defaults.h"
#include "cam_device_module.h"
#include "cam_device_module_api.h"
#include "cam_device_word.h"

namespace camdev::module::meas {
namespace {

RESULT nullHandle(const char *fn) {
  trace(0, CAM_DEV_MODULE_ERR, " %s: NUll pointer of cam device handle error\n", fn);
  return RET_WRONG_HANDLE;
}
CamEngineHandle_t engineOf(CamDeviceHandle_t h) { return ctxOf(h)->hCamEngine; }

// A call of one engine operation: handle test, the call, its failure traced and passed on.
template <class F>
RESULT pass(const char *fn, const char *callee, CamDeviceHandle_t h, F call) {
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (!h) return nullHandle(fn);
  if (RESULT rc = call(engineOf(h)); rc != RET_SUCCESS) return failed(fn, callee, rc);
  return RET_SUCCESS;
}
// The same with a record or output pointer tested (9) after the handle.
template <class F>
RESULT passWith(const char *fn, const char *callee, CamDeviceHandle_t h, const void *p, F call) {
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (RESULT rc = checkArgs(fn, h, p); rc != RET_SUCCESS) return rc;
  if (RESULT rc = call(engineOf(h)); rc != RET_SUCCESS) return failed(fn, callee, rc);
  return RET_SUCCESS;
}

// A value of a refused enumeration: the Part's message and 15.
RESULT refused(const char *fn, const char *msg, uint32_t v) {
  trace(0, CAM_DEV_MODULE_ERR, msg, fn, v);
  return RET_WRONG_CONFIG;
}

/* ---- Histograms: the mode (and HIST64's channel) checked, the record copied whole ---- */
constexpr uint32_t kHist256SetModes = 0x3c;     // R, G, B, Y
constexpr uint32_t kHist256GetModes = 0x3d;     // disable besides
constexpr uint32_t kHist64Modes = 0x3e;         // 1..5
constexpr uint32_t kHist64GetModes = 0x3f;      // 0..5
constexpr uint32_t kHist64Channels = 0xbf;      // 0..5 and 7
constexpr const char *kHistModeMsg = "%s: input hist mode error(%d)\n";
constexpr const char *kHistChannelMsg = "%s: input hist channel error(%d)\n";

using H256 = CamDeviceHist256Config_t;
using H64 = CamDeviceHist64Config_t;
constexpr Field kHist256Fields[] = {field(0, 0, sizeof(H256), sizeof(CamEngineHist256Config_t))};
constexpr Field kHist64Fields[] = {field(0, 0, sizeof(H64), sizeof(CamEngineHist64Config_t))};
constexpr EngineRecord kHist256Recs[] = {
    CAMDEV_RECORD(CamEngineHistSetConfig, CamEngineHistGetConfig, false, kHist256Fields)};
constexpr EngineRecord kHist64Recs[] = {
    CAMDEV_RECORD(CamEngineHist64SetConfig, CamEngineHist64GetConfig, false, kHist64Fields)};
constexpr EnumCheck kHist256Checks[] = {{static_cast<uint16_t>(offsetof(H256, mode)), 0, kHistModeMsg, RET_WRONG_CONFIG, kHist256SetModes}};
constexpr EnumCheck kHist64Checks[] = {
    {static_cast<uint16_t>(offsetof(H64, mode)), 0, kHistModeMsg, RET_WRONG_CONFIG, kHist64Modes},
    {static_cast<uint16_t>(offsetof(H64, channel)), 0, kHistChannelMsg, RET_WRONG_CONFIG, kHist64Channels}};

// The status is the engine's enable flag alone; the descriptor carries set, get and switches.
constexpr Descriptor hist(IspBlockId_t b, const char *setName, const EngineRecord *recs, const EnumCheck *checks,
                          uint8_t checkCount, const char *en, const char *dis, SwitchCall enable, SwitchCall disable) {
  return {b,       nullptr, setName, kNoMode, nullptr, nullptr, nullptr, nullptr, {setName, setName, recs, 1},
          {nullptr, nullptr, nullptr, 0}, checks, checkCount, nullptr, nullptr, 0, 0, false, nullptr, 0, nullptr,
          0,       en,      dis,     enable,  disable, nullptr, 0};
}

}  // namespace

constexpr Descriptor kHist256 = hist(ISP_BLOCK_HIST256, "KvoCamDeviceHist256SetConfig", kHist256Recs, kHist256Checks, 1,
                                 "CamEngineHistEnable", "CamEngineHistDisable", CamEngineHistEnable,
                                 CamEngineHistDisable);
constexpr Descriptor kHist64 = hist(ISP_BLOCK_HIST64, "KvoCamDeviceHist64SetConfig", kHist64Recs, kHist64Checks, 2,
                                "CamEngineHist64Enable", "CamEngineHist64Disable", CamEngineHist64Enable,
                                CamEngineHist64Disable);

/* ---- Colour processing: manual record by name, auto record whole on the stack ---- */
namespace {
using Cp = CamDeviceCprocConfig_t;
using CpSt = CamDeviceCprocStatus_t;
using CpEng = CamEngineCprocConfig_t;
constexpr Field kCprocMain[] = {
    CAMDEV_FIELD(Cp, manualCfg.bright, CpEng, bright), CAMDEV_FIELD(Cp, manualCfg.contrast, CpEng, contrast),
    CAMDEV_FIELD(Cp, manualCfg.hue, CpEng, hue), CAMDEV_FIELD(Cp, manualCfg.saturation, CpEng, saturation)};
constexpr Field kCprocAuto[] = {CAMDEV_WHOLE(Cp, autoCfg, CamEngineCprocAutoConfig_t)};
constexpr Field kCprocStatusValues[] = {
    CAMDEV_FIELD(CpSt, currentCfg.bright, CpEng, bright), CAMDEV_FIELD(CpSt, currentCfg.contrast, CpEng, contrast),
    CAMDEV_FIELD(CpSt, currentCfg.hue, CpEng, hue), CAMDEV_FIELD(CpSt, currentCfg.saturation, CpEng, saturation)};
constexpr EngineRecord kCprocManualRecs[] = {
    CAMDEV_RECORD(CamEngineCprocSetConfig, CamEngineCprocGetConfig, false, kCprocMain)};
constexpr EngineRecord kCprocAutoRecs[] = {
    CAMDEV_RECORD(CamEngineCprocSetAutoConfig, CamEngineCprocGetAutoConfig, false, kCprocAuto)};
}  // namespace

constexpr Descriptor kCproc = {
    ISP_BLOCK_CPROC, "%s: unsupport cproc mode (%d)\n", "KvoCamDeviceCprocSetConfig",
    static_cast<int32_t>(offsetof(Cp, configMode)), "CamEngineCprocSetMode", "CamEngineCprocSetMode",
    CamEngineCprocSetMode, CamEngineCprocGetMode,
    {"CamDeviceCprocManualSetConfig", "CamDeviceCprocManualGetConfig", kCprocManualRecs, 1},
    {"CamDeviceCprocAutoSetConfig", "CamDeviceCprocAutoGetConfig", kCprocAutoRecs, 1}, nullptr, 0,
    "CamEngineCprocGetStatus", statusOf<CamEngineCprocGetStatus>,
    static_cast<uint16_t>(offsetof(CpSt, currentMode)), sizeof(CpEng), false, nullptr, 0, kCprocStatusValues, 4,
    "CamEngineCprocEnable", "CamEngineCprocDisable", CamEngineCprocEnable, CamEngineCprocDisable, nullptr, 0};

/* ---- Black level: levels in the input's pattern order, the input open for set and get ---- */
namespace {
using Bl = CamDeviceBlsConfig_t;
using BlSt = CamDeviceBlsStatus_t;
using BlAuto = CamEngineBlsAutoConfig_t;
constexpr Field kBlsMain[] = {CAMDEV_PATTERN(Bl, manualCfg.bls, CamEngineBlsConfig_t, bls)};
constexpr Field kBlsAuto[] = {CAMDEV_FIELD(Bl, autoCfg.autoLevel, BlAuto, autoLevel),
                              CAMDEV_FIELD(Bl, autoCfg.gains, BlAuto, gains),
                              CAMDEV_PATTERN(Bl, autoCfg.bls, BlAuto, bls)};
constexpr Field kBlsStatusValues[] = {CAMDEV_PATTERN(BlSt, currentCfg.bls, CamEngineBlsConfig_t, bls)};
constexpr EngineRecord kBlsManualRecs[] = {
    CAMDEV_RECORD(CamEngineBlsSetConfig, CamEngineBlsGetConfig, false, kBlsMain)};
constexpr EngineRecord kBlsAutoRecs[] = {
    CAMDEV_RECORD(CamEngineBlsSetAutoConfig, CamEngineBlsGetAutoConfig, false, kBlsAuto)};

RESULT inputOpen(const char *fn, CamDeviceHandle_t h) {
  if (ctxOf(h)->inputState == 1) return RET_SUCCESS;
  trace(0, CAM_DEV_MODULE_ERR, "%s: input device is not open!!\n", fn);
  return RET_WRONG_STATE;
}
}  // namespace

constexpr Descriptor kBls = {
    ISP_BLOCK_BLS, "%s: unsupport bls mode (%d)\n", "KvoCamDeviceBlsSetConfig",
    static_cast<int32_t>(offsetof(Bl, configMode)), "CamEngineBlsSetMode", "CamEngineBlsGetMode", CamEngineBlsSetMode,
    CamEngineBlsGetMode, {"CamDeviceBlsManualSetConfig", "CamDeviceBlsManualGetConfig", kBlsManualRecs, 1},
    {"CamDeviceBlsAutoSetConfig", "CamDeviceBlsAutoGetConfig", kBlsAutoRecs, 1}, nullptr, 0,
    "CamEngineBlsGetStatus", statusOf<CamEngineBlsGetStatus>, static_cast<uint16_t>(offsetof(BlSt, currentMode)),
    sizeof(CamEngineBlsConfig_t), false, nullptr, 0, kBlsStatusValues, 1, nullptr, nullptr, nullptr, nullptr,
    nullptr, 0, false, nullptr, nullptr, 0, nullptr, nullptr, inputOpen};

static_assert(stackRecordsFit(kHist256) && stackRecordsFit(kHist64) && stackRecordsFit(kCproc) &&
              stackRecordsFit(kBls));

// The engine records whose sizes the interface relies on.
static_assert(sizeof(CamEngineCprocConfig_t) == 16 && sizeof(CamEngineCprocAutoConfig_t) == 404, "CPROC records");
static_assert(sizeof(CamEngineBlsConfig_t) == 16 && sizeof(CamEngineBlsAutoConfig_t) == 404, "BLS records");
static_assert(sizeof(CamEngineHist256Config_t) == 12 && sizeof(CamEngineHist64Config_t) == 28, "histogram records");
static_assert(sizeof(CamEngineYuvRangeConfig_t) == 56, "YUV range record");
static_assert(sizeof(CamEngineTpgConfig_t) == 52 && sizeof(CamDeviceTpgConfig_t) == 32, "TPG records");
static_assert(sizeof(CamEngineFuSaCrcConfig_t) == 40 && sizeof(CamEngineFuSaPixelCountConfig_t) == 32 &&
                  sizeof(CamEngineFuSaBistConfig_t) == 192 && sizeof(CamEngineFuSaFaultInjectConfig_t) == 16,
              "safety records");
static_assert(sizeof(CamDeviceExpV2Statistics_t) == 16388, "exposure statistics");

namespace {

// A histogram's configuration read back: the engine's mode (and channel) checked before
// anything is written.
template <class C, class E>
RESULT histGet(const char *fn, CamDeviceHandle_t h, C *p, RESULT (*get)(CamEngineHandle_t, E *), const char *getName,
               uint32_t modes, uint32_t channels) {
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (RESULT rc = checkArgs(fn, h, p); rc != RET_SUCCESS) return rc;
  E e{};
  if (RESULT rc = get(engineOf(h), &e); rc != RET_SUCCESS) return failed(fn, getName, rc);
  const EnumCheck mode{0, 0, kHistModeMsg, RET_WRONG_CONFIG, modes};
  if (!enumAccepted(mode, static_cast<uint32_t>(e.mode))) return refused(fn, kHistModeMsg, e.mode);
  if constexpr (sizeof(C) == sizeof(CamDeviceHist64Config_t)) {
    const EnumCheck channel{0, 0, kHistChannelMsg, RET_WRONG_CONFIG, channels};
    if (!enumAccepted(channel, static_cast<uint32_t>(e.channel))) return refused(fn, kHistChannelMsg, e.channel);
  }
  static_assert(sizeof(C) == sizeof(E));
  memcpy(p, &e, sizeof e);
  return RET_SUCCESS;
}

template <size_t N>
RESULT histStatistic(const char *fn, const char *callee, CamDeviceHandle_t h, uint32_t (&out)[N],
                     RESULT (*get)(CamEngineHandle_t, uint32_t *)) {
  uint32_t bins[N] = {};
  if (RESULT rc = passWith(fn, callee, h, out, [&](CamEngineHandle_t e) { return get(e, bins); }); rc != RET_SUCCESS)
    return rc;
  memcpy(out, bins, sizeof bins);
  return RET_SUCCESS;
}

RESULT enableFlag(const char *fn, const char *callee, CamDeviceHandle_t h, bool_t *pEnable,
                  RESULT (*get)(CamEngineHandle_t, uint32_t *)) {
  uint32_t on = 0;
  if (RESULT rc = passWith(fn, callee, h, pEnable, [&](CamEngineHandle_t e) { return get(e, &on); }); rc != RET_SUCCESS)
    return rc;
  *pEnable = on ? BOOL_TRUE : BOOL_FALSE;
  return RET_SUCCESS;
}

/* ---- YUV range: the built-in RGB-to-YUV matrices by range (limited, full) and gamut ---- */
constexpr float kCsmMatrices[2][3][9] = {
    {{0.256788f, 0.504129f, 0.097906f, -0.148223f, -0.290993f, 0.439216f, 0.439216f, -0.367788f, -0.071427f},
     {0.182586f, 0.614231f, 0.062007f, -0.100644f, -0.338572f, 0.439216f, 0.439216f, -0.398942f, -0.040274f},
     {0.225613f, 0.582282f, 0.050928f, -0.122655f, -0.31656f, 0.439216f, 0.439216f, -0.40389f, -0.03532f}},
    {{0.299f, 0.587f, 0.114f, -0.168736f, -0.331264f, 0.5f, 0.5f, -0.418688f, -0.081312f},
     {0.2126f, 0.7152f, 0.0722f, -0.114572f, -0.385428f, 0.5f, 0.5f, -0.454153f, -0.045847f},
     {0.2627f, 0.678f, 0.0593f, -0.13963f, -0.36037f, 0.5f, 0.5f, -0.459786f, -0.040214f}}};
constexpr const char *kRangeMsg = "%s: CPROC yuv range type %d error \n";
constexpr const char *kGamutMsg = "%s: CPROC gamut type %d error \n";
bool rangeOk(uint32_t v) { return v == CAMDEV_CPROC_YUV_RANGE_LIMIT_RANGE || v == CAMDEV_CPROC_YUV_RANGE_FULL_RANGE; }
bool gamutOk(uint32_t v) { return v < CAMDEV_CPROC_COLOR_GAMUT_MAX; }
// The matrix the range programs: the caller's, or the built-in one of range and gamut.
const float *csmMatrix(const CamEngineYuvRangeConfig_t &r) {
  return camdev_word(r.useOutConvMatrix) == BOOL_TRUE ? r.rgbToyuvMatrix : kCsmMatrices[r.chromaOut - 1][r.gamut];
}

// Both range reads: the engine's record, its range and gamut checked in the given order;
// each field is written once its own check has passed.
RESULT rangeGet(const char *fn, CamDeviceHandle_t h, CamDeviceCprocYuvRangeS_t *p, bool gamutFirst) {
  CamEngineYuvRangeConfig_t r{};
  if (RESULT rc = passWith(fn, "CamEngineGetYuvRangeConfig", h, p,
                           [&](CamEngineHandle_t e) { return CamEngineGetYuvRangeConfig(e, &r); });
      rc != RET_SUCCESS)
    return rc;
  if (gamutFirst) {
    if (!gamutOk(r.gamut)) return refused(fn, kGamutMsg, r.gamut);
    p->gamut = static_cast<CamDeviceCprocColorGamutType_t>(r.gamut);
    memcpy(&p->useOutConvMatrix, &r.useOutConvMatrix, 4);
    if (!rangeOk(r.chromaOut)) return refused(fn, kRangeMsg, r.chromaOut);
    p->yuvRange = static_cast<CamDeviceCprocYuvRangeType_t>(r.chromaOut);
    memcpy(p->rgbToyuvMatrix, csmMatrix(r), sizeof p->rgbToyuvMatrix);
    return RET_SUCCESS;
  }
  if (!rangeOk(r.chromaOut)) return refused(fn, kRangeMsg, r.chromaOut);
  p->yuvRange = static_cast<CamDeviceCprocYuvRangeType_t>(r.chromaOut);
  if (!gamutOk(r.gamut)) return refused(fn, kGamutMsg, r.gamut);
  p->gamut = static_cast<CamDeviceCprocColorGamutType_t>(r.gamut);
  memcpy(&p->useOutConvMatrix, &r.useOutConvMatrix, 4);
  memcpy(p->rgbToyuvMatrix, r.rgbToyuvMatrix, sizeof p->rgbToyuvMatrix);
  return RET_SUCCESS;
}

/* ---- Safety CRC: level and input reverse mode ---- */
constexpr const char *kCrcLevelMsg = "%s: unsupport fusa crc level (%d)\n";
constexpr const char *kCrcModeMsg = "%s: unsupport fusa crc input reverse mode (%d)\n";
constexpr uint32_t kCrcReverseModes = 3;

/* ---- Test pattern: the acquisition size of each resolution ---- */
constexpr uint16_t kTpgSizes[3][2] = {{1920, 1080}, {1280, 720}, {3840, 2160}};

}  // namespace
}  // namespace camdev::module::meas

using namespace camdev::module;
using namespace camdev::module::meas;
namespace dflt = camdev::defaults;
using camdev::ctxOf;
using camdev::Scope;

extern "C" {

/* ---- Test pattern generator ---- */
RESULT KvoCamDeviceTpgSetConfig(CamDeviceHandle_t h, const CamDeviceTpgConfig_t *p) {
  const char *fn = __func__;
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (RESULT rc = checkArgs(fn, h, p); rc != RET_SUCCESS) return rc;
  CamDeviceCtx_t *c = ctxOf(h);
  if (c->inputType != CAMDEV_INPUT_TYPE_TPG) return RET_WRONG_CONFIG;
  if (p->imageType > 4) return refused(fn, "%s: invalid tpg image type failed(%d)\n", p->imageType);
  if (p->bayerPattern > 3) return refused(fn, "%s: invalid tpg bayer pattern failed(%d)\n", p->bayerPattern);
  if (p->colorDepth > 2) return refused(fn, "%s: invalid tpg color depth failed(%d)\n", p->colorDepth);
  if (p->resolution > 2) return refused(fn, "%s: invalid tpg resolution failed(%d)\n", p->resolution);
  const CamDeviceTpgAcq_t acq = {p->bayerPattern, p->colorDepth, kTpgSizes[p->resolution][0],
                                 kTpgSizes[p->resolution][1]};
  CamEngineTpgConfig_t k{};
  k.imageType = p->imageType, k.bayerPattern = p->bayerPattern, k.colorDepth = p->colorDepth;
  k.resolution = p->resolution, k.pixleGap = p->pixleGap, k.lineGap = p->lineGap, k.gapStandard = p->gapStandard;
  k.extraWord = p->tpgParam0, k.frameNum = p->tpgParam1;
  if (RESULT rc = CamEngineTpgConfig(c->hCamEngine, &k); rc != RET_SUCCESS)
    return failed(fn, "CamEngineTpgConfig", rc);
  if (RESULT rc = CamDeviceConfigEngineAcq(c, &acq); rc != RET_SUCCESS)
    return failed(fn, "CamDeviceConfigEngineAcq", rc);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceTpgEnable(CamDeviceHandle_t h) { return pass(__func__, "CamEngineEnableTpg", h, CamEngineEnableTpg); }
RESULT KvoCamDeviceTpgDisable(CamDeviceHandle_t h) {
  return pass(__func__, "KvoCamDeviceTpgDisable", h, CamEngineDisableTpg);
}
RESULT KvoCamDeviceTpgGetVersion(CamDeviceHandle_t h, uint32_t *p) {
  if (RESULT rc = checkArgs(__func__, h, p); rc != RET_SUCCESS) return rc;
  *p = versionOf(ISP_BLOCK_TPG);
  return RET_SUCCESS;
}

/* ---- Histograms ---- */
RESULT KvoCamDeviceHist256SetConfig(CamDeviceHandle_t h, const CamDeviceHist256Config_t *p) {
  return setConfig(kHist256, __func__, h, p);
}
RESULT KvoCamDeviceHist256GetConfig(CamDeviceHandle_t h, CamDeviceHist256Config_t *p) {
  return histGet(__func__, h, p, CamEngineHistGetConfig, "CamEngineHistGetConfig", kHist256GetModes, 0);
}
RESULT KvoCamDeviceHist256Enable(CamDeviceHandle_t h) { return enable(kHist256, __func__, h); }
RESULT KvoCamDeviceHist256Disable(CamDeviceHandle_t h) { return disable(kHist256, __func__, h); }
RESULT KvoCamDeviceHist256GetStatistic(CamDeviceHandle_t h, CamDeviceHist256Bins_t *p) {
  if (!p) return checkArgs(__func__, h, p);
  return histStatistic(__func__, "CamEngineHistGetStatistic", h, p->bins, CamEngineHistGetStatistic);
}
RESULT KvoCamDeviceHist256GetStatus(CamDeviceHandle_t h, CamDeviceHist256Status_t *p) {
  return enableFlag(__func__, "CamEngineHistIsEnabled", h, p ? &p->enable : nullptr, CamEngineHistIsEnabled);
}
RESULT KvoCamDeviceHist256GetVersion(CamDeviceHandle_t h, uint32_t *p) { return getVersion(kHist256, __func__, h, p); }
RESULT KvoCamDeviceHist256Reset(CamDeviceHandle_t h) { return h ? RET_SUCCESS : nullHandle(__func__); }

RESULT KvoCamDeviceHist64SetConfig(CamDeviceHandle_t h, const CamDeviceHist64Config_t *p) {
  return setConfig(kHist64, __func__, h, p);
}
RESULT KvoCamDeviceHist64GetConfig(CamDeviceHandle_t h, CamDeviceHist64Config_t *p) {
  return histGet(__func__, h, p, CamEngineHist64GetConfig, "CamEngineHist64GetConfig", kHist64GetModes,
                 kHist64Channels);
}
RESULT KvoCamDeviceHist64Enable(CamDeviceHandle_t h) { return enable(kHist64, __func__, h); }
RESULT KvoCamDeviceHist64Disable(CamDeviceHandle_t h) { return disable(kHist64, __func__, h); }
RESULT KvoCamDeviceHist64GetStatistic(CamDeviceHandle_t h, CamDeviceHist64Bins_t *p) {
  if (!p) return checkArgs(__func__, h, p);
  return histStatistic(__func__, "CamEngineHist64GetStatistic", h, p->bins, CamEngineHist64GetStatistic);
}
RESULT KvoCamDeviceHist64GetStatus(CamDeviceHandle_t h, CamDeviceHist64Status_t *p) {
  return enableFlag(__func__, "CamEngineHist64IsEnabled", h, p ? &p->enable : nullptr, CamEngineHist64IsEnabled);
}
RESULT KvoCamDeviceHist64GetVersion(CamDeviceHandle_t h, uint32_t *p) { return getVersion(kHist64, __func__, h, p); }
RESULT KvoCamDeviceHist64Reset(CamDeviceHandle_t h) {
  return reset(__func__, "KvoCamDeviceHist64SetConfig", h,
               [](CamDeviceHandle_t d, const void *q) {
                 return KvoCamDeviceHist64SetConfig(d, static_cast<const CamDeviceHist64Config_t *>(q));
               },
               &dflt::kHist64);
}

/* ---- Functional safety ---- */
#define CAMDEV_FUSA_SWITCH_(Name, Engine) \
  RESULT KvoCamDevice##Name(CamDeviceHandle_t h) { return pass(__func__, #Engine, h, Engine); }
CAMDEV_FUSA_SWITCH_(FusaEccEnable, CamEngineIspFuSaEccEnable)
CAMDEV_FUSA_SWITCH_(FusaEccDisable, CamEngineIspFuSaEccDisable)
CAMDEV_FUSA_SWITCH_(FusaPixelCountEnable, CamEngineIspFuSaPixelCountEnable)
CAMDEV_FUSA_SWITCH_(FusaPixelCountDisable, CamEngineIspFuSaPixelCountDisable)
CAMDEV_FUSA_SWITCH_(FusaPixelCountSetConfig, CamEngineIspFuSaPixelCountSetConfig)
CAMDEV_FUSA_SWITCH_(FusaTimeoutDisable, CamEngineIspFuSaTimeOutDisable)
CAMDEV_FUSA_SWITCH_(FusaBistEnable, CamEngineIspFuSaBistEnable)
CAMDEV_FUSA_SWITCH_(FusaBistDisable, CamEngineIspFuSaBistDisable)
CAMDEV_FUSA_SWITCH_(FuSaBistPowerUpEnable, CamEngineIspFuSaBistPowerUpEnable)
CAMDEV_FUSA_SWITCH_(FuSaBistPowerUpDisable, CamEngineIspFuSaBistPowerUpDisable)
CAMDEV_FUSA_SWITCH_(FusaCrcEnable, CamEngineIspFuSaCrcEnable)
CAMDEV_FUSA_SWITCH_(FusaCrcDisable, CamEngineIspFuSaCrcDisable)
CAMDEV_FUSA_SWITCH_(FusaDeRegisterEventCb, CamEngineIspFuSaDeRegisterEventCb)
#undef CAMDEV_FUSA_SWITCH_

RESULT KvoCamDeviceFusaFaultInjectEnable(CamDeviceHandle_t h, const CamDeviceFaultInjectConfig_t *p) {
  return passWith(__func__, "CamEngineIspFuSaFaultInjectEnable", h, p, [&](CamEngineHandle_t e) {
    // The engine record has the public layout: the four flags in order.
    CamEngineFuSaFaultInjectConfig_t k{};
    memcpy(&k, p, sizeof k);
    return CamEngineIspFuSaFaultInjectEnable(e, &k);
  });
}
RESULT KvoCamDeviceFusaTimeoutEnable(CamDeviceHandle_t h, uint8_t pathMask) {
  return pass(__func__, "CamEngineIspFuSaTimeOutEnable", h,
              [&](CamEngineHandle_t e) { return CamEngineIspFuSaTimeOutEnable(e, pathMask); });
}
RESULT KvoCamDeviceFusaPixelCountGetConfig(CamDeviceHandle_t h, CamDeviceFusaPixelCountConfig_t *p) {
  CamEngineFuSaPixelCountConfig_t k{};
  if (RESULT rc = passWith(__func__, "CamEngineIspFuSaPixelCountGetConfig", h, p,
                           [&](CamEngineHandle_t e) { return CamEngineIspFuSaPixelCountGetConfig(e, &k); });
      rc != RET_SUCCESS)
    return rc;
  *p = k;
  return RET_SUCCESS;
}
RESULT KvoCamDeviceFusaBistGetConfig(CamDeviceHandle_t h, CamDeviceFusaBistConfig_t *p) {
  CamEngineFuSaBistConfig_t k{};
  if (RESULT rc = passWith(__func__, "CamEngineIspFuSaBistGetConfig", h, p,
                           [&](CamEngineHandle_t e) { return CamEngineIspFuSaBistGetConfig(e, &k); });
      rc != RET_SUCCESS)
    return rc;
  *p = k;
  return RET_SUCCESS;
}
RESULT KvoCamDeviceFusaCrcSetConfig(CamDeviceHandle_t h, const CamDeviceFusaCrcConfig_t *p) {
  const char *fn = __func__;
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (RESULT rc = checkArgs(fn, h, p); rc != RET_SUCCESS) return rc;
  if (camdev_word(p->crcLevel) >= CAMDEV_FUSA_CRC_MAX) return refused(fn, kCrcLevelMsg, camdev_word(p->crcLevel));
  if (camdev_word(p->crcInRevEnMode) >= kCrcReverseModes)
    return refused(fn, kCrcModeMsg, camdev_word(p->crcInRevEnMode));
  // The engine record has the public layout: ROIs, level, mode and the two flags in place.
  CamEngineFuSaCrcConfig_t k{};
  memcpy(&k, p, sizeof k);
  if (RESULT rc = CamEngineIspFuSaCrcSetConfig(ctxOf(h)->hCamEngine, &k); rc != RET_SUCCESS)
    return failed(fn, "CamEngineIspFuSaCrcSetConfig", rc);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceFusaCrcGetConfig(CamDeviceHandle_t h, CamDeviceFusaCrcConfig_t *p) {
  const char *fn = __func__;
  CamEngineFuSaCrcConfig_t k{};
  if (RESULT rc = passWith(fn, "CamEngineIspFuSaCrcGetConfig", h, p,
                           [&](CamEngineHandle_t e) { return CamEngineIspFuSaCrcGetConfig(e, &k); });
      rc != RET_SUCCESS)
    return rc;
  if (camdev_word(k.crcLevel) >= CAMDEV_FUSA_CRC_MAX) return refused(fn, kCrcLevelMsg, camdev_word(k.crcLevel));
  memcpy(&p->crcLevel, &k.crcLevel, 4);
  if (camdev_word(k.crcInRevEnMode) >= kCrcReverseModes) return refused(fn, kCrcModeMsg, camdev_word(k.crcInRevEnMode));
  memcpy(&p->crcInRevEnMode, &k.crcInRevEnMode, 4);
  p->crcMpRoi = k.crcMpRoi, p->crcSp1Roi = k.crcSp1Roi, p->crcSp2Roi = k.crcSp2Roi;
  memcpy(&p->crcOutRevEn, &k.crcOutRevEn, 4), memcpy(&p->crcXorEn, &k.crcXorEn, 4);
  return RET_SUCCESS;
}
// The engine hands the driver's safety events on with the same three arguments (event word,
// status words, user context).
RESULT KvoCamDeviceFusaRegisterEventCb(CamDeviceHandle_t h, CamDeviceEventFunc_t func, void *pUserContext) {
  return pass(__func__, "CamEngineIspFuSaRegisterEventCb", h, [&](CamEngineHandle_t e) {
    return CamEngineIspFuSaRegisterEventCb(e, reinterpret_cast<CamEngineEventCb_t>(func), pUserContext);
  });
}
RESULT KvoCamDeviceFusaGetVersion(CamDeviceHandle_t h, uint32_t *p) {
  if (RESULT rc = checkArgs(__func__, h, p); rc != RET_SUCCESS) return rc;
  *p = versionOf(ISP_BLOCK_FUSA);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceFusaReset(CamDeviceHandle_t) { return RET_SUCCESS; }

/* ---- Exposure measurement ---- */
RESULT KvoCamDeviceExpV2SetConfig(CamDeviceHandle_t h, const CamDeviceExpV2Config_t *p) {
  const char *fn = __func__;
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (RESULT rc = checkArgs(fn, h, p); rc != RET_SUCCESS) return rc;
  const uint32_t sel = camdev_word(p->inputSelect);
  if (sel >= CAMDEV_EXP_STATE_MAX) return refused(fn, "%s: input select error(%d)\n", sel);
  CamDeviceCtx_t *c = ctxOf(h);
  if (RESULT rc = CamEngineExpV2SetInputSel(c->hCamEngine, sel); rc != RET_SUCCESS)
    return failed(fn, "CamEngineExpV2SetInputSel", rc);
  c->expV2CustomWindow = camdev_word(p->windowSetCustomEnable);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceExpV2GetConfig(CamDeviceHandle_t h, CamDeviceExpV2Config_t *p) {
  uint32_t sel = 0;
  if (RESULT rc = passWith(__func__, "CamEngineExpv2GetInputSel", h, p,
                           [&](CamEngineHandle_t e) { return CamEngineExpv2GetInputSel(e, &sel); });
      rc != RET_SUCCESS)
    return rc;
  if (sel >= CAMDEV_EXP_STATE_MAX) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: input select error(%d)\n", __func__, sel);
    return RET_FAILURE;
  }
  p->inputSelect = static_cast<CamDeviceExpV2Sel_t>(sel);
  memcpy(&p->windowSetCustomEnable, &ctxOf(h)->expV2CustomWindow, 4);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceExpV2Enable(CamDeviceHandle_t h) { return pass(__func__, "CamEngineExpv2Enable", h, CamEngineExpv2Enable); }
RESULT KvoCamDeviceExpV2Disable(CamDeviceHandle_t h) {
  return pass(__func__, "CamEngineExpv2Disable", h, CamEngineExpv2Disable);
}
RESULT KvoCamDeviceExpV2SetMeasureWindow(CamDeviceHandle_t h, const CamDeviceWindow_t *p) {
  const char *fn = __func__;
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (RESULT rc = checkArgs(fn, h, p); rc != RET_SUCCESS) return rc;
  CamEngineWindow_t w{};
  w.hOffset = p->hOffset, w.vOffset = p->vOffset, w.width = p->width, w.height = p->height;
  if (ctxOf(h)->expV2CustomWindow != 1) {
    trace(0, CAM_DEV_MODULE_INFO, "%s: can not set window because current is not customer window set mode \n", fn);
    return RET_SUCCESS;
  }
  if (RESULT rc = CamEngineExpv2SetMeasuringWindow(ctxOf(h)->hCamEngine, &w); rc != RET_SUCCESS)
    return failed(fn, "CamEngineExpv2SetMeasuringWindow", rc);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceExpV2GetMeasureWindow(CamDeviceHandle_t h, CamDeviceWindow_t *p) {
  CamEngineWindow_t w{};
  if (RESULT rc = passWith(__func__, "CamEngineExpv2GetMeasuringWindow", h, p,
                           [&](CamEngineHandle_t e) { return CamEngineExpv2GetMeasuringWindow(e, &w); });
      rc != RET_SUCCESS)
    return rc;
  p->hOffset = w.hOffset, p->vOffset = w.vOffset, p->width = w.width, p->height = w.height;
  return RET_SUCCESS;
}
RESULT KvoCamDeviceExpV2GetStatistics(CamDeviceHandle_t h, CamDeviceExpV2Statistics_t *p) {
  uint32_t cells[4096] = {}, type = 0;
  if (RESULT rc = passWith(__func__, "CamEngineExpV2GetStatistics", h, p,
                           [&](CamEngineHandle_t e) { return CamEngineExpV2GetStatistics(e, cells, &type); });
      rc != RET_SUCCESS)
    return rc;
  memcpy(p->statistics, cells, sizeof cells);
  if (type >= CAMDEV_EXP_BIT_DATA_MAX) return refused(__func__, "%s: unsupport statistics bit data type (%d)\n", type);
  p->type = static_cast<CamDeviceExpV2StatisticsType_t>(type);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceExpV2GetStatus(CamDeviceHandle_t h, CamDeviceExpV2Status_t *p) {
  return enableFlag(__func__, "CamEngineExpv2IsEnable", h, p ? &p->enable : nullptr, CamEngineExpv2IsEnable);
}
RESULT KvoCamDeviceExpV2GetVersion(CamDeviceHandle_t h, uint32_t *p) {
  if (RESULT rc = checkArgs(__func__, h, p); rc != RET_SUCCESS) return rc;
  *p = versionOf(ISP_BLOCK_EXPV2);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceExpV2Reset(CamDeviceHandle_t h) {
  if (!h) return RET_WRONG_HANDLE;
  if (RESULT rc = KvoCamDeviceExpV2SetConfig(h, &dflt::kExpV2); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_MODULE_ERR, "%s: ExpV2 reset failed(%d)\n", __func__, rc);
    return rc;
  }
  return RET_SUCCESS;
}

/* ---- Colour processing and the YUV range ---- */
RESULT KvoCamDeviceCprocSetConfig(CamDeviceHandle_t h, const CamDeviceCprocConfig_t *p) {
  return setConfig(kCproc, __func__, h, p);
}
RESULT KvoCamDeviceCprocGetConfig(CamDeviceHandle_t h, CamDeviceCprocConfig_t *p) {
  return getConfig(kCproc, __func__, h, p);
}
RESULT KvoCamDeviceCprocEnable(CamDeviceHandle_t h) { return enable(kCproc, __func__, h); }
RESULT KvoCamDeviceCprocDisable(CamDeviceHandle_t h) { return disable(kCproc, __func__, h); }
RESULT KvoCamDeviceCprocGetStatus(CamDeviceHandle_t h, CamDeviceCprocStatus_t *p) {
  return getStatus(kCproc, __func__, h, p);
}
RESULT KvoCamDeviceCprocGetVersion(CamDeviceHandle_t h, uint32_t *p) { return getVersion(kCproc, __func__, h, p); }

RESULT KvoCamDeviceCprocSetRange(CamDeviceHandle_t h, const CamDeviceCprocYuvRangeS_t *p) {
  const char *fn = __func__;
  Scope s(CAM_DEV_MODULE_INFO, fn);
  if (RESULT rc = checkArgs(fn, h, p); rc != RET_SUCCESS) return rc;
  const uint32_t range = camdev_word(p->yuvRange), gamut = camdev_word(p->gamut);
  if (!rangeOk(range)) return refused(fn, kRangeMsg, range);
  if (!gamutOk(gamut)) return refused(fn, kGamutMsg, gamut);
  CamEngineYuvRangeConfig_t r{};
  r.chromaOut = r.lumaIn = r.lumaOut = range;
  memcpy(&r.useOutConvMatrix, &p->useOutConvMatrix, 4);
  memcpy(r.rgbToyuvMatrix, p->rgbToyuvMatrix, sizeof r.rgbToyuvMatrix);
  r.gamut = gamut;
  const CamEngineHandle_t e = ctxOf(h)->hCamEngine;
  if (RESULT rc = CamEngineSetYuvRangeConfig(e, &r); rc != RET_SUCCESS)
    return failed(fn, "CamEngineSetYuvRangeConfig", rc);
  if (RESULT rc = CamEngineCsmSetConfig(e, csmMatrix(r)); rc != RET_SUCCESS)
    return failed(fn, "CamEngineCsmSetConfig", rc);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceCprocGetRange(CamDeviceHandle_t h, CamDeviceCprocYuvRangeS_t *p) {
  return rangeGet(__func__, h, p, false);
}
RESULT KvoCamDeviceCprocGetRangeStatus(CamDeviceHandle_t h, CamDeviceCprocYuvRangeS_t *p) {
  return rangeGet(__func__, h, p, true);
}
RESULT KvoCamDeviceCprocReset(CamDeviceHandle_t h) {
  Scope s(CAM_DEV_MODULE_INFO, __func__);
  if (!h) return nullHandle(__func__);
  if (RESULT rc = KvoCamDeviceCprocSetConfig(h, &dflt::kCproc); rc != RET_SUCCESS)
    return failed(__func__, "KvoCamDeviceCprocSetConfig", rc);
  if (RESULT rc = KvoCamDeviceCprocSetRange(h, &dflt::kCprocRange); rc != RET_SUCCESS)
    return failed(__func__, "KvoCamDeviceCprocSetRange", rc);
  return RET_SUCCESS;
}

/* ---- Black level subtraction ---- */
RESULT KvoCamDeviceBlsSetConfig(CamDeviceHandle_t h, const CamDeviceBlsConfig_t *p) {
  return setConfig(kBls, __func__, h, p);
}
RESULT KvoCamDeviceBlsGetConfig(CamDeviceHandle_t h, CamDeviceBlsConfig_t *p) { return getConfig(kBls, __func__, h, p); }
RESULT KvoCamDeviceBlsGetStatus(CamDeviceHandle_t h, CamDeviceBlsStatus_t *p) { return getStatus(kBls, __func__, h, p); }
RESULT KvoCamDeviceBlsGetVersion(CamDeviceHandle_t h, uint32_t *p) { return getVersion(kBls, __func__, h, p); }
RESULT KvoCamDeviceBlsSetBitWidth(CamDeviceHandle_t h, uint8_t bitWidth) {
  Scope s(CAM_DEV_MODULE_INFO, __func__);
  if (!h) return nullHandle(__func__);
  if (bitWidth == 0) return RET_INVALID_PARM;
  if (RESULT rc = inputOpen(__func__, h); rc != RET_SUCCESS) return rc;
  if (RESULT rc = CamEngineBlsSetBitWidth(ctxOf(h)->hCamEngine, bitWidth); rc != RET_SUCCESS)
    return failed(__func__, "CamEngineBlsSetBitWidth", rc);
  return RET_SUCCESS;
}
RESULT KvoCamDeviceBlsGetBitWidth(CamDeviceHandle_t h, uint8_t *p) {
  Scope s(CAM_DEV_MODULE_INFO, __func__);
  if (RESULT rc = checkArgs(__func__, h, p); rc != RET_SUCCESS) return rc;
  if (RESULT rc = inputOpen(__func__, h); rc != RET_SUCCESS) return rc;
  if (RESULT rc = CamEngineBlsGetBitWidth(ctxOf(h)->hCamEngine, p); rc != RET_SUCCESS)
    return failed(__func__, "CamEngineBlsGetBitWidth", rc);
  return RET_SUCCESS;
}
// The built-in levels, or the calibration's BLS profile of the connect's resolution, each
// level at most 255; the bit width 12 first.
RESULT KvoCamDeviceBlsReset(CamDeviceHandle_t h) {
  Scope s(CAM_DEV_MODULE_INFO, __func__);
  CamDeviceBlsConfig_t k = dflt::kBls;
  if (!h) return nullHandle(__func__);
  CamDeviceCtx_t *c = ctxOf(h);
  if (c->calibLoaded == 1) {
    char name[sizeof c->calibCtx.resolutionName + 1] = {};
    memcpy(name, c->calibCtx.resolutionName, sizeof c->calibCtx.resolutionName);
    const CamCalibDbBlsProfile_t *profile = nullptr;
    if (RESULT rc = CamCalibDbGetBlsProfileByResolution(c->hCamCalibDb, name, &profile); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_MODULE_ERR, "%s: Get Bls Profile failed(%d)\n", __func__, rc);
      return rc;
    }
    if (profile)
      for (int i = 0; i < 4; i++) k.manualCfg.bls[i] = profile->data[i];
  }
  for (uint32_t &v : k.manualCfg.bls) v = v > 255 ? 255 : v;
  if (RESULT rc = CamEngineBlsSetBitWidth(c->hCamEngine, dflt::kBlsBitWidth); rc != RET_SUCCESS)
    return failed(__func__, "CamEngineBlsSetBitWidth", rc);
  if (RESULT rc = KvoCamDeviceBlsSetConfig(h, &k); rc != RET_SUCCESS)
    return failed(__func__, "KvoCamDeviceBlsSetConfig", rc);
  return RET_SUCCESS;
}

}  // extern "C"

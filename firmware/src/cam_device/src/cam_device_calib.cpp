// Calibration loading: the device's calibration store replaced by a new one filled from the
// calibration record, section by section, and the default illuminant, lens-shading and
// colour-correction names derived from it. A load is taken only while the device is created
// and not connected, so the engine never reads a released store.
#include <math.h>
#include <stdio.h>

#include "cam_device_internal.h"
#include "oslayer.h"

CREATE_TRACER(CAM_DEV_CALI_API_INFO, "CAM_DEV_CALI_API_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CAM_DEV_CALI_API_WARN, "CAM_DEV_CALI_API_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(CAM_DEV_CALI_API_ERR, "CAM_DEV_CALI_API_ERR: ", TRACE_LEVEL_ERROR, 1);

namespace {

// Default illuminant names by index; any other index is D50.
constexpr const char *kIllumNames[] = {"A", "D50", "D65", "D75", "F2", "F11", "F12", "H"};
constexpr uint32_t kDefaultIllumFallback = 1;

// The first N bytes of a source string into a store field: up to its first NUL, the rest
// zero (no terminator when the name fills the field).
template <size_t N, size_t M>
void take(char (&to)[N], const char (&from)[M]) {
  static_assert(N <= M, "a store field no longer than its source");
  memset(to, 0, N);
  for (size_t i = 0; i < N && from[i]; i++) to[i] = from[i];
}

// The first n bytes of two fields compared as the store compares names.
bool sameName(const char *a, const char *b, size_t n) { return strncmp(a, b, n) == 0; }

// Temporary store records from the operating-system heap, zeroed; freed before the loader
// returns, a failing free traced and answered 1.
template <class T>
class Temp {
 public:
  explicit Temp(uint32_t n) {
    const uint64_t bytes = static_cast<uint64_t>(n) * sizeof(T);
    if (n == 0 || bytes > 0xffffffffu) return;
    p_ = static_cast<T *>(osMalloc(static_cast<uint32_t>(bytes)));
    if (p_) memset(static_cast<void *>(p_), 0, static_cast<size_t>(bytes));
  }
  ~Temp() {
    if (p_) (void)osFree(p_);
  }
  Temp(const Temp &) = delete;
  Temp &operator=(const Temp &) = delete;
  T *get() const { return p_; }
  T &operator[](uint32_t i) const { return p_[i]; }
  // Frees now; a failure is traced as the loader's and answered 1.
  RESULT release(const char *fn) {
    T *p = p_;
    p_ = nullptr;
    if (p && osFree(p) != OSLAYER_OK) {
      trace(0, CAM_DEV_CALI_API_ERR, "%s: free failed\n", fn);
      return RET_FAILURE;
    }
    return RET_SUCCESS;
  }
  // The result of a loader: its own unless a free fails.
  RESULT finish(RESULT rc, const char *fn) {
    const RESULT freed = release(fn);
    return rc != RET_SUCCESS ? rc : freed;
  }

 private:
  T *p_ = nullptr;
};

// ---- Header and resolutions ----

// The identifier of a resolution, a hexadecimal number as text: an empty text is a parse
// failure, a text that is not hexadecimal leaves it 0.
RESULT parseId(const char (&id)[50], uint32_t &out) {
  char text[sizeof id + 1] = {};
  memcpy(text, id, sizeof id);
  unsigned int v = 0;
  const int n = sscanf(text, "%x", &v);
  if (n == EOF) return RET_FAILURE;
  out = n == 1 ? static_cast<uint32_t>(v) : 0u;
  return RET_SUCCESS;
}

// The frame rates of a resolution record: no more than the one entry it carries.
constexpr uint32_t kFrameratesCarried = 1;

}  // namespace

extern "C" {

RESULT CamDeviceLoadHeaderResolutionCalibDb(CamDeviceCtx_t *c, const CamDeviceCalibRecord_t *r) {
  const char *fn = __func__;
  if (r->resolutionNumber >= 2 || !r->pResolution) {
    trace(0, CAM_DEV_CALI_API_ERR, "%s (header resolution config param invalid)\n", fn);
    return RET_INVALID_PARM;
  }
  Temp<CamCalibDbResolution_t> res(r->resolutionNumber);
  if (!res.get()) {
    trace(0, CAM_DEV_CALI_API_ERR, "%s (allocating header resolution context failed)\n", fn);
    return RET_OUT_OF_MEMORY;
  }
  for (uint32_t i = 0; i < r->resolutionNumber; i++) {
    const CamDeviceCalibResolution_t &from = r->pResolution[i];
    CamCalibDbResolution_t &to = res[i];
    memcpy(to.name, from.name, sizeof to.name);
    if (parseId(from.id, to.id) != RET_SUCCESS) {
      trace(0, CAM_DEV_CALI_API_ERR, "%s: sscanf pCalibResCfg[%d].id error\n", fn, i);
      return res.finish(RET_FAILURE, fn);
    }
    to.width = from.width, to.height = from.height;
    uint32_t rates = from.framerateNumber < kFrameratesCarried ? from.framerateNumber : kFrameratesCarried;
    if (!from.pFramerate) rates = 0;
    Temp<CamCalibDbFramerate_t> fps(rates);
    if (rates && !fps.get()) {
      trace(0, CAM_DEV_CALI_API_ERR, "%s (allocating header resolution context failed)\n", fn);
      return res.finish(RET_OUT_OF_MEMORY, fn);
    }
    for (uint32_t k = 0; k < rates; k++) {
      take(fps[k].name, from.pFramerate[k].name);
      fps[k].fps = from.pFramerate[k].fps;
    }
    to.framerate = fps.get();
    to.framerateNumber = static_cast<uint8_t>(rates);
    if (const RESULT rc = CamCalibDbAddResolution(c->hCamCalibDb, &to); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_CALI_API_ERR, "%s (CamCalibDbAddResolution failed %d)\n", fn, rc);
      (void)fps.release(fn);
      return res.finish(rc, fn);
    }
    to.framerate = nullptr;
    if (const RESULT rc = fps.release(fn); rc != RET_SUCCESS) return res.finish(rc, fn);
  }
  return res.finish(RET_SUCCESS, fn);
}

RESULT CamDeviceLoadSystemDataCalibDb(CamDeviceCtx_t *c, const CamDeviceCalibRecord_t *r) {
  char text[sizeof r->afpsDefault + 1] = {};
  memcpy(text, r->afpsDefault, sizeof r->afpsDefault);
  CamCalibDbSystemData_t sys = {};
  sys.afpsDefault = (strcmp(text, "on") == 0 || strcmp(text, "ON") == 0) ? BOOL_TRUE : BOOL_FALSE;
  if (const RESULT rc = CamCalibDbSetSystemData(c->hCamCalibDb, &sys); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_CALI_API_ERR, "%s (create CamCalibDbSetSystemData failed %d)\n", __func__, rc);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

RESULT CamDeviceLoadAwbCalibDb(CamDeviceCtx_t *c, const CamDeviceCalibRecord_t *r) {
  const char *fn = __func__;
  if (r->awbGlobalNumber != 1 || !r->pAwbGlobal) {
    trace(0, CAM_DEV_CALI_API_WARN, "%s (sensor awb global config param invalid)\n", fn);
    return RET_SUCCESS;
  }
  {
    Temp<CamCalibDbAwbGlobal_t> g(1);
    if (!g.get()) {
      trace(0, CAM_DEV_CALI_API_ERR, "%s (allocating awb_global context failed)\n", fn);
      return RET_OUT_OF_MEMORY;
    }
    const CamDeviceCalibAwbGlobal_t &a = r->pAwbGlobal[0];
    CamCalibDbAwbGlobal_t &to = g[0];
    take(to.name, a.name);
    memcpy(to.resolution, a.resolution, sizeof to.resolution);
    memcpy(to.svdMeanValue, a.svdMeanValue, sizeof to.svdMeanValue);
    memcpy(to.pcaMatrix, a.pcaMatrix, sizeof to.pcaMatrix);
    memcpy(to.centerLine, a.centerLine, sizeof to.centerLine);
    to.kFactor = a.kFactor;
    to.afRg1 = a.afRg1, to.afMaxDist1 = a.afMaxDist1;
    to.afRg2 = a.afRg2, to.afMaxDist2 = a.afMaxDist2;
    to.rg1Number = 16, to.rg2Number = 16;
    to.afGlobalFade1 = a.afGlobalFade1, to.afGlobalGainDistance1 = a.afGlobalGainDistance1;
    to.afGlobalFade2 = a.afGlobalFade2, to.afGlobalGainDistance2 = a.afGlobalGainDistance2;
    to.globalFade1Number = 16, to.globalFade2Number = 16;
    to.afFade2 = a.afFade2;
    to.afCbMinRegionMax = a.afCbMinRegionMax, to.afCrMinRegionMax = a.afCrMinRegionMax;
    to.afMaxCSumRegionMax = a.afMaxCSumRegionMax;
    to.afCbMinRegionMin = a.afCbMinRegionMin, to.afCrMinRegionMin = a.afCrMinRegionMin;
    to.afMaxCSumRegionMin = a.afMaxCSumRegionMin;
    to.fadeRegionNumber = 6;
    to.fRgProjIndoorMin = a.fRgProjIndoorMin, to.fRgProjOutdoorMin = a.fRgProjOutdoorMin;
    to.fRgProjMax = a.fRgProjMax, to.fRgProjMaxSky = a.fRgProjMaxSky;
    take(to.awbClipOutDoor, a.awbClipOutDoor);
    to.regionSize = a.regionSize, to.regionSizeInc = a.regionSizeInc, to.regionSizeDec = a.regionSizeDec;
    to.dampCoefAdd = a.dampCoefAdd, to.dampCoefSub = a.dampCoefSub, to.dampFilterThreshold = a.dampFilterThreshold;
    to.dampingCoefMin = a.dampingCoefMin, to.dampingCoefMax = a.dampingCoefMax;
    to.dampingCoefInit = a.dampingCoefInit;
    to.expPriorFilterSizeMax = a.expPriorFilterSizeMax, to.expPriorFilterSizeMin = a.expPriorFilterSizeMin;
    to.expPriorMiddle = a.expPriorMiddle;
    if (const RESULT rc = CamCalibDbAddAwbGlobal(c->hCamCalibDb, &to); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_CALI_API_ERR, "%s (CamCalibDbAddAwbGlobal node %d failed %d)\n", fn, 0, rc);
      return g.finish(RET_FAILURE, fn);
    }
    if (const RESULT rc = g.release(fn); rc != RET_SUCCESS) return rc;
  }
  if (r->illuminationNumber == 0 || !r->pIllumination) {
    trace(0, CAM_DEV_CALI_API_WARN, "%s (sensor awb Illuminations config param invalid)\n", fn);
    return RET_SUCCESS;
  }
  Temp<CamCalibDbIllumination_t> ill(r->illuminationNumber);
  if (!ill.get()) {
    trace(0, CAM_DEV_CALI_API_ERR, "%s (allocating illumination context failed)\n", fn);
    return RET_OUT_OF_MEMORY;
  }
  for (uint32_t i = 0; i < r->illuminationNumber; i++) {
    const CamDeviceCalibIllumination_t &a = r->pIllumination[i];
    CamCalibDbIllumination_t &to = ill[i];
    take(to.name, a.name);
    to.doorType = strncmp(a.doorType, "Indoor", sizeof a.doorType) == 0 ? 1 : 0;
    to.awbType = strncmp(a.awbType, "AUTO", sizeof a.awbType) == 0 ? 1 : 0;
    memcpy(to.manualCcMatrix, a.manualCcMatrix, sizeof to.manualCcMatrix);
    memcpy(to.manualCcOffset, a.manualCcOffset, sizeof to.manualCcOffset);
    memcpy(to.manualWb, a.manualWb, sizeof to.manualWb);
    memcpy(to.gaussianMeanValue, a.gaussianMeanValue, sizeof to.gaussianMeanValue);
    memcpy(to.invCovMatrix, a.invCovMatrix, sizeof to.invCovMatrix);
    to.gaussianScalingFactor = a.gaussianScalingFactor;
    memcpy(to.tau, a.tau, sizeof to.tau);
    to.satCtNumber = 4, to.satCtGain = a.satGain, to.satCtSaturation = a.saturation;
    to.vigCtNumber = 4, to.vigCtGain = a.vigGain, to.vigCtVignetting = a.vignetting;
    memcpy(to.accProfiles, a.accProfile, sizeof to.accProfiles);
    memcpy(to.alscResolution, a.alscResolution, sizeof to.alscResolution);
    static_assert(sizeof to.alscProfiles == sizeof a.alscProfile, "the lens-shading profile names as carried");
    memcpy(to.alscProfiles, a.alscProfile, sizeof to.alscProfiles);
    if (const RESULT rc = CamCalibDbAddIllumination(c->hCamCalibDb, &to); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_CALI_API_ERR, "%s (add CamCalibDbAddIllumination node %d failed %d)\n", fn, i, rc);
      return ill.finish(RET_FAILURE, fn);
    }
  }
  return ill.finish(RET_SUCCESS, fn);
}

RESULT CamDeviceLoadLscCalibDb(CamDeviceCtx_t *c, const CamDeviceCalibRecord_t *r) {
  const char *fn = __func__;
  if (r->lscNumber == 0 || !r->pLsc) {
    trace(0, CAM_DEV_CALI_API_WARN, "%s (sensor LSC config param invalid)\n", fn);
    return RET_SUCCESS;
  }
  Temp<CamCalibDbLscProfile_t> lsc(r->lscNumber);
  if (!lsc.get()) {
    trace(0, CAM_DEV_CALI_API_ERR, "%s (allocating LSC context failed)\n", fn);
    return RET_OUT_OF_MEMORY;
  }
  for (uint32_t i = 0; i < r->lscNumber; i++) {
    const CamDeviceCalibLsc_t &a = r->pLsc[i];
    CamCalibDbLscProfile_t &to = lsc[i];
    take(to.name, a.name);
    memcpy(to.resolution, a.resolution, sizeof to.resolution);
    take(to.illumination, a.illumination);
    to.vignetting = a.vignetting;
    to.sectors = static_cast<uint16_t>(a.sectors), to.no = static_cast<uint16_t>(a.no);
    to.xo = static_cast<uint16_t>(a.xo), to.yo = static_cast<uint16_t>(a.yo);
    for (uint32_t k = 0; k < CAM_CALIBDB_LSC_SECTORS; k++) {
      to.sectSizeX[k] = static_cast<uint16_t>(a.sectSizeX[k]);
      to.sectSizeY[k] = static_cast<uint16_t>(a.sectSizeY[k]);
    }
    constexpr uint32_t kSide = CAM_CALIBDB_LSC_SAMPLES;
    for (uint32_t y = 0; y < kSide; y++)
      for (uint32_t x = 0; x < kSide; x++) {
        to.sampleRed[y][x] = static_cast<uint16_t>(a.sampleRed[y * kSide + x]);
        to.sampleGreenR[y][x] = static_cast<uint16_t>(a.sampleGreenR[y * kSide + x]);
        to.sampleGreenB[y][x] = static_cast<uint16_t>(a.sampleGreenB[y * kSide + x]);
        to.sampleBlue[y][x] = static_cast<uint16_t>(a.sampleBlue[y * kSide + x]);
      }
    if (const RESULT rc = CamCalibDbAddLscProfile(c->hCamCalibDb, &to); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_CALI_API_ERR, "%s (create CamCalibDbAddLscProfile node %d failed %d)\n", fn, i, rc);
      return lsc.finish(RET_FAILURE, fn);
    }
    if (sameName(to.illumination, c->calibCtx.defaultIllum, CAM_CALIBDB_NAME_SIZE))
      memcpy(c->calibCtx.defaultLscName, to.name, sizeof c->calibCtx.defaultLscName);
  }
  return lsc.finish(RET_SUCCESS, fn);
}

RESULT CamDeviceLoadCcCalibDb(CamDeviceCtx_t *c, const CamDeviceCalibRecord_t *r) {
  const char *fn = __func__;
  if (r->ccNumber == 0 || !r->pCc) {
    trace(0, CAM_DEV_CALI_API_WARN, "%s (sensor CC config param invalid)\n", fn);
    return RET_SUCCESS;
  }
  Temp<CamCalibDbCcProfile_t> cc(r->ccNumber);
  if (!cc.get()) {
    trace(0, CAM_DEV_CALI_API_ERR, "%s (allocating CC context failed)\n", fn);
    return RET_OUT_OF_MEMORY;
  }
  for (uint32_t i = 0; i < r->ccNumber; i++) {
    const CamDeviceCalibCc_t &a = r->pCc[i];
    CamCalibDbCcProfile_t &to = cc[i];
    take(to.name, a.name);
    to.saturation = a.saturation;
    memcpy(to.ccMatrix, a.ccMatrix, sizeof to.ccMatrix);
    memcpy(to.ccOffset, a.ccOffset, sizeof to.ccOffset);
    memcpy(to.wb, a.wb, sizeof to.wb);
    if (const RESULT rc = CamCalibDbAddCcProfile(c->hCamCalibDb, &to); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_CALI_API_ERR, "%s (create CamCalibDbAddCcProfile node %d failed %d)\n", fn, i, rc);
      return cc.finish(RET_FAILURE, fn);
    }
    // The store took a saturation above 0; one beyond an int's range names no default.
    if (!(to.saturation < 2147483648.0f)) continue;
    char illum[sizeof c->calibCtx.defaultIllum + 1] = {};
    memcpy(illum, c->calibCtx.defaultIllum, sizeof c->calibCtx.defaultIllum);
    char name[128];
    const int n = snprintf(name, sizeof name, "%s_%d", illum, static_cast<int>(to.saturation));
    if (n < 0) {
      trace(0, CAM_DEV_CALI_API_ERR, "%s: snprintf defaultCcName error\n", fn);
      return cc.finish(RET_FAILURE, fn);
    }
    if (sameName(name, to.name, CAM_CALIBDB_NAME_SIZE))
      memcpy(c->calibCtx.defaultCcName, to.name, sizeof c->calibCtx.defaultCcName);
  }
  return cc.finish(RET_SUCCESS, fn);
}

RESULT CamDeviceLoadBlsCalibDb(CamDeviceCtx_t *c, const CamDeviceCalibRecord_t *r) {
  const char *fn = __func__;
  if (r->blsNumber != 1 || !r->pBls) {
    trace(0, CAM_DEV_CALI_API_WARN, "%s (sensor BLS config param invalid)\n", fn);
    return RET_SUCCESS;
  }
  Temp<CamCalibDbBlsProfile_t> bls(1);
  if (!bls.get()) {
    trace(0, CAM_DEV_CALI_API_ERR, "%s (allocating BLS context failed)\n", fn);
    return RET_OUT_OF_MEMORY;
  }
  const CamDeviceCalibBls_t &a = r->pBls[0];
  CamCalibDbBlsProfile_t &to = bls[0];
  take(to.name, a.name);
  memcpy(to.resolution, a.resolution, sizeof to.resolution);
  for (uint32_t k = 0; k < CAM_CALIBDB_BLS_CHANNELS; k++) to.data[k] = static_cast<uint16_t>(a.data[k]);
  if (const RESULT rc = CamCalibDbAddBlsProfile(c->hCamCalibDb, &to); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_CALI_API_ERR, "%s (create CamCalibDbAddBlsProfile node %d failed %d)\n", fn, 0, rc);
    return bls.finish(RET_FAILURE, fn);
  }
  return bls.finish(RET_SUCCESS, fn);
}

}  // extern "C"

namespace {

// The loaders in their order, each with its failure text.
struct LoaderRow {
  RESULT (*load)(CamDeviceCtx_t *, const CamDeviceCalibRecord_t *);
  const char *failure;
};
constexpr LoaderRow kLoaders[] = {
    {CamDeviceLoadHeaderResolutionCalibDb, "%s: CamDeviceLoadHeaderResolutionCalibDb failed(%d)\n"},
    {CamDeviceLoadSystemDataCalibDb, "%s: CamDeviceLoadSystemDataCalibDb failed(%d)\n"},
    {CamDeviceLoadAwbCalibDb, "%s: CamDeviceLoadAwbCalibDb failed(%d)\n"},
    {CamDeviceLoadLscCalibDb, "%s: CamDeviceLoadLscCalibDb failed(%d)\n"},
    {CamDeviceLoadCcCalibDb, "%s: CamDeviceLoadCcCalibDb failed(%d)\n"},
    {CamDeviceLoadBlsCalibDb, "%s: CamDeviceLoadBlsCalibDb failed(%d)\n"},
};

}  // namespace

extern "C" {

RESULT KvoCamDeviceLoadCalibration(CamDeviceHandle_t h, uint32_t defaultIllum, const CamDeviceCalibRecord_t *r) {
  const char *fn = __func__;
  camdev::Scope s(CAM_DEV_CALI_API_INFO, fn, "%s enter\n", " %s exit\n");
  CamDeviceCtx_t *c = camdev::ctxOf(h);
  if (!c) {
    trace(0, CAM_DEV_CALI_API_ERR, " %s: NUll pointer of hcamDevice\n", fn);
    return RET_WRONG_HANDLE;
  }
  if (!r) {
    trace(0, CAM_DEV_CALI_API_ERR, " %s: NUll pointer of load calibration input param\n", fn);
    return RET_NULL_POINTER;
  }
  // The engine and the module resets of a connected device read the store.
  if (c->devState != CAMDEV_STATE_CREATED) {
    trace(0, CAM_DEV_CALI_API_ERR, "%s: wrong device state %d, load before connect\n", fn, c->devState);
    return RET_WRONG_STATE;
  }
  if (c->hCamCalibDb) {
    if (CamCalibDbRelease(&c->hCamCalibDb) != RET_SUCCESS) {
      trace(0, CAM_DEV_CALI_API_ERR, "%s (release CalibDb failed)\n", fn);
      return RET_FAILURE;
    }
    c->hCamCalibDb = nullptr;
  }
  c->calibLoaded = 0;
  if (CamCalibDbCreate(&c->hCamCalibDb) != RET_SUCCESS || !c->hCamCalibDb) {
    trace(0, CAM_DEV_CALI_API_ERR, "%s (create CalibDb failed)\n", fn);
    return RET_FAILURE;
  }
  uint32_t index = defaultIllum;
  if (index >= sizeof kIllumNames / sizeof kIllumNames[0]) {
    trace(0, CAM_DEV_CALI_API_WARN, "%s use D50 as default illumilation\n", fn);
    index = kDefaultIllumFallback;
  }
  memset(c->calibCtx.defaultIllum, 0, sizeof c->calibCtx.defaultIllum);
  if (snprintf(c->calibCtx.defaultIllum, sizeof c->calibCtx.defaultIllum, "%s", kIllumNames[index]) < 0) {
    trace(0, CAM_DEV_CALI_API_ERR, "%s: snprintf pCamDeviceCtx->calibCtx.defaultIllum error\n", fn);
    return RET_FAILURE;
  }
  CamCalibDbMetaData_t meta = {};
  take(meta.date, r->date);
  take(meta.creator, r->creator);
  take(meta.generatorVersion, r->generatorVersion);
  take(meta.sensorName, r->sensorName);
  take(meta.sampleName, r->sampleName);
  if (const RESULT rc = CamCalibDbSetMetaData(c->hCamCalibDb, &meta); rc != RET_SUCCESS) {
    trace(0, CAM_DEV_CALI_API_ERR, "%s (CamCalibDbSetMetaData failed %d)\n", fn, rc);
    return rc;
  }
  for (const LoaderRow &row : kLoaders) {
    if (const RESULT rc = row.load(c, r); rc != RET_SUCCESS) {
      trace(0, CAM_DEV_CALI_API_ERR, row.failure, fn, rc);
      return rc;
    }
  }
  c->calibLoaded = 1;
  return RET_SUCCESS;
}

}  // extern "C"

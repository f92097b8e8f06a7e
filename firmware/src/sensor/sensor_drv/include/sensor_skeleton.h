/* What every image-sensor driver shares: the context header, the link fields, and one template
 * of Create, Release, the register transfers, the register-table walk, the frame counter and
 * the frame-rate poll, driven by a row of driver facts. A driver's C entry points are one-line
 * calls of these. The link records are bound at Create: a transfer whose board was switched or
 * whose records are gone answers 13 and touches nothing. */
#ifndef SENSOR_SKELETON_H
#define SENSOR_SKELETON_H

#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
#include <array>
#endif

#include "isi.h"
#include "ms_fw.h"
#include "oslayer.h"
#include "trace.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The first members of every driver context; the sensor interface relies on pSensor first. */
typedef struct IsiSensorCtxHeader_s {
  IsiSensor_t *pSensor;
  IsiSensorMode_t sensorMode;
  uint32_t maxFps;
  uint32_t minFps;
  uint32_t currentFps;
  uint32_t configured;
  uint32_t streaming;
} IsiSensorCtxHeader_t;

/* The last 32-bit frame count any driver read; trace lines only. */
extern uint32_t g_Sensor_frame_count;

/* The slot functions every driver exports, declared once (UP is the driver's prefix); the
 * emulator and the virtual sensor export these too. A driver declares only its extras. */
#define ISI_SENSOR_SLOT_DECLS(UP)                                                                    \
  extern IsiCamDrvConfig_t UP##_IsiCamDrvConfig;                                                   \
  RESULT UP##_IsiGetSensorIss(IsiSensor_t *pIsiSensor);                                            \
  RESULT UP##_IsiCreateIss(IsiSensorInstanceConfig_t *pConfig, IsiSensorHandle_t *pHandle);        \
  RESULT UP##_IsiReleaseIss(IsiSensorHandle_t handle);                                             \
  RESULT UP##_IsiReadRegIss(IsiSensorHandle_t handle, uint16_t addr, uint16_t *pValue);            \
  RESULT UP##_IsiWriteRegIss(IsiSensorHandle_t handle, uint16_t addr, uint16_t value);             \
  RESULT UP##_IsiCheckConnectionIss(IsiSensorHandle_t handle);                                     \
  RESULT UP##_IsiGetRevisionIss(IsiSensorHandle_t handle, uint32_t *pValue);                       \
  RESULT UP##_IsiOpenIss(IsiSensorHandle_t handle, uint32_t mode);                                 \
  RESULT UP##_IsiCloseIss(IsiSensorHandle_t handle);                                               \
  RESULT UP##_IsiSetStreamingIss(IsiSensorHandle_t handle, uint32_t on);                           \
  RESULT UP##_IsiGetModeIss(IsiSensorHandle_t handle, IsiSensorMode_t *pMode);                     \
  RESULT UP##_IsiEnumModeIss(IsiSensorHandle_t handle, IsiSensorEnumMode_t *pEnumMode);            \
  RESULT UP##_IsiGetCapsIss(IsiSensorHandle_t handle, IsiSensorCaps_t *pCaps);                     \
  RESULT UP##_IsiGetIspStatusIss(IsiSensorHandle_t handle, IsiSensorIspStatus_t *pStatus);         \
  RESULT UP##_IsiSetTpgIss(IsiSensorHandle_t handle, IsiSensorTpg_t tpg);                          \
  RESULT UP##_IsiGetTpgIss(IsiSensorHandle_t handle, IsiSensorTpg_t *pTpg);                        \
  RESULT UP##_IsiGetExpandCurveIss(IsiSensorHandle_t handle, IsiSensorExpandCurve_t *pCurve);      \
  RESULT UP##_IsiSetIntTimeIss(IsiSensorHandle_t handle, float32_t *pIntTime);                     \
  RESULT UP##_IsiGetIntTimeIss(IsiSensorHandle_t handle, float32_t *pIntTime);                     \
  RESULT UP##_IsiSetAGainIss(IsiSensorHandle_t handle, float32_t *pGain);                          \
  RESULT UP##_IsiGetAGainIss(IsiSensorHandle_t handle, float32_t *pGain);                          \
  RESULT UP##_IsiSetDGainIss(IsiSensorHandle_t handle, float32_t *pGain);                          \
  RESULT UP##_IsiGetDGainIss(IsiSensorHandle_t handle, float32_t *pGain);                          \
  RESULT UP##_IsiSetWBIss(IsiSensorHandle_t handle, const IsiSensorWb_t *pWb);                     \
  RESULT UP##_IsiGetWBIss(IsiSensorHandle_t handle, IsiSensorWb_t *pWb);                           \
  RESULT UP##_IsiSetBlcIss(IsiSensorHandle_t handle, const IsiSensorBlc_t *pBlc);                  \
  RESULT UP##_IsiGetBlcIss(IsiSensorHandle_t handle, IsiSensorBlc_t *pBlc);                        \
  RESULT UP##_IsiSetFpsIss(IsiSensorHandle_t handle, uint32_t fps);                                \
  RESULT UP##_IsiGetFpsIss(IsiSensorHandle_t handle, uint32_t *pFps)

/* An image-sensor driver's: the slots, its register transfers and its frame counter (LO its
 * lower-case prefix, the frame counter's name). */
#define ISI_SENSOR_DRIVER_DECLS(UP, LO)                                                              \
  ISI_SENSOR_SLOT_DECLS(UP);                                                                       \
  RESULT UP##_IsiWriteRegGroupIss(IsiSensorHandle_t handle, uint16_t addr, const uint8_t *data,    \
                                  uint8_t count);                                                  \
  RESULT UP##_IsiUpdateRegIss(IsiSensorHandle_t handle, uint16_t addr, uint8_t mask, uint8_t value); \
  RESULT LO##_sensor_framecount(IsiSensorHandle_t handle)

/* The slots every image-sensor driver fills with its prefix's functions, the focus and
 * infrared-light slots cleared; then the colour slots of a driver that has them. A driver fills
 * what differs after these (its AE base information, exposure control, infrared light). */
#define ISI_SENSOR_FILL_SLOTS(s, UP)               \
  do {                                             \
    (s)->pIsiCreateIss = UP##_IsiCreateIss;        \
    (s)->pIsiOpenIss = UP##_IsiOpenIss;            \
    (s)->pIsiCloseIss = UP##_IsiCloseIss;          \
    (s)->pIsiReleaseIss = UP##_IsiReleaseIss;      \
    (s)->pIsiReadRegIss = UP##_IsiReadRegIss;      \
    (s)->pIsiWriteRegIss = UP##_IsiWriteRegIss;    \
    (s)->pIsiGetModeIss = UP##_IsiGetModeIss;      \
    (s)->pIsiEnumModeIss = UP##_IsiEnumModeIss;    \
    (s)->pIsiGetCapsIss = UP##_IsiGetCapsIss;      \
    (s)->pIsiCheckConnectionIss = UP##_IsiCheckConnectionIss; \
    (s)->pIsiGetRevisionIss = UP##_IsiGetRevisionIss; \
    (s)->pIsiSetStreamingIss = UP##_IsiSetStreamingIss; \
    (s)->pIsiGetAGainIss = UP##_IsiGetAGainIss;    \
    (s)->pIsiSetAGainIss = UP##_IsiSetAGainIss;    \
    (s)->pIsiGetDGainIss = UP##_IsiGetDGainIss;    \
    (s)->pIsiSetDGainIss = UP##_IsiSetDGainIss;    \
    (s)->pIsiGetIntTimeIss = UP##_IsiGetIntTimeIss; \
    (s)->pIsiSetIntTimeIss = UP##_IsiSetIntTimeIss; \
    (s)->pIsiGetFpsIss = UP##_IsiGetFpsIss;        \
    (s)->pIsiSetFpsIss = UP##_IsiSetFpsIss;        \
    (s)->pIsiGetIspStatusIss = UP##_IsiGetIspStatusIss; \
    (s)->pIsiSetTpgIss = UP##_IsiSetTpgIss;        \
    (s)->pIsiGetTpgIss = UP##_IsiGetTpgIss;        \
    (s)->pIsiFocusCreateIss = NULL;                \
    (s)->pIsiFocusReleaseIss = NULL;               \
    (s)->pIsiFocusGetCalibrateIss = NULL;          \
    (s)->pIsiFocusSetIss = NULL;                   \
    (s)->pIsiFocusGetIss = NULL;                   \
    (s)->pIsiSetIRLightExpIss = NULL;              \
    (s)->pIsiGetIRLightExpIss = NULL;              \
  } while (0)
#define ISI_SENSOR_FILL_COLOUR_SLOTS(s, UP)        \
  do {                                             \
    (s)->pIsiSetBlcIss = UP##_IsiSetBlcIss;        \
    (s)->pIsiGetBlcIss = UP##_IsiGetBlcIss;        \
    (s)->pIsiSetWBIss = UP##_IsiSetWBIss;          \
    (s)->pIsiGetWBIss = UP##_IsiGetWBIss;          \
    (s)->pIsiGetExpandCurveIss = UP##_IsiGetExpandCurveIss; \
  } while (0)

#ifdef __cplusplus
}

namespace sensor_skeleton {

/* The link fields at the end of a context. */
struct Link {
  uint32_t i2cBusId;
  uint32_t pipeId;
  osMutex regLock;            // drivers with a register lock only
  uint32_t regAccessEnabled;  // drivers with a register lock only
  FmcBoard_t *board;          // bound at Create
  IicAccess_t *iic;
  SensorLink_t *sensor;
};

/* The texts a driver traces; a NULL text is not traced. */
struct Texts {
  const char *getSensorNull;
  const char *createArgs;  // NULL: Create checks no arguments
  const char *alloc, *pipe, *bus, *info, *iic, *des, *sensor;
  const char *releaseNull;
  const char *readNull, *readValueNull, *writeNull, *groupNull;
  const char *readDisabled, *writeDisabled, *noFmc;
  const char *readFail, *writeFail, *groupFail, *groupCount;
  const char *updateRead, *updateWrite;
  const char *counterFail;
  const char *walkFail;  // NULL: the driver traces a failed walk itself
};

/* How the register-table walk of Open ends and fails. */
enum WalkFailure : uint8_t { kWalkIgnores, kWalkStops };

struct Facts {
  const char *name;  // the name slot
  uint8_t sensorAddr;
  Tracer **error, **info, **debug;
  bool locked;             // regLock and regAccessEnabled
  uint16_t closeRegister;  // a write of closeValue here closes access (locked drivers)
  uint8_t closeValue;
  bool groupCloses;        // a group write whose first byte is closeValue also closes it
  bool createChecksArgs;
  bool createCodeIsFailure;  // a failed link step answers 1, not its result
  RESULT releaseNullCode;
  uint16_t counter[4];  // frame-counter registers, least significant byte first
  uint32_t walkBound;
  uint16_t walkEnd;
  bool walkResetCode;  // 0xfffd writes 0xffff = 0 and waits 10 ms
  WalkFailure walkFailure;
  uint32_t walkSettleMs;
  Texts text;
  bool linkTextsOmitUnit = false;     // the link-step failure texts carry the result only
  bool writeTextsOmitRegister = false;  // so do the write failure texts
  bool infoOmitsName = false;           // the bring-up's info text starts at the deserializer
};

constexpr uint32_t kMaxPipe = 11;
constexpr uint8_t kMaxGroup = 4;
constexpr uint16_t kRegSleep = 0xfffe;
constexpr uint16_t kRegReset = 0xfffd;

/* The driver table's name; 9 for a NULL table. The driver fills its slots after this. */
RESULT get_sensor(const Facts &f, IsiSensor_t *table);

/* Create's link part on a zeroed context's link fields: 0xffff for a pipe above 11 (before any
 * link access), the bring-up results, 13 when the bring-up left no records. With `linkUp` the
 * pipe's link is already up (another instance on it): the deserializer and serializer are left
 * as they are and only the records are bound. */
RESULT bring_up(const Facts &f, Link &link, uint32_t pipeId, bool linkUp = false);

/* The whole Create for a context type whose first member is the header and that has a member
 * `link`: allocate, zero, bring up; on failure everything is undone and *handle stays NULL. */
template <class Ctx>
RESULT create(const Facts &f, IsiSensorInstanceConfig_t *config, IsiSensorHandle_t *handle, bool linkUp = false) {
  if (f.createChecksArgs && (config == nullptr || handle == nullptr)) {
    trace(0, *f.error, f.text.createArgs, f.name);
    return RET_NULL_POINTER;
  }
  if (config == nullptr || handle == nullptr) return RET_NULL_POINTER;
  auto *ctx = static_cast<Ctx *>(osMalloc(sizeof(Ctx)));
  if (ctx == nullptr) {
    trace(0, *f.error, f.text.alloc, f.name);
    return RET_OUT_OF_MEMORY;
  }
  memset(static_cast<void *>(ctx), 0, sizeof(Ctx));
  ctx->header.pSensor = config->pSensor;
  if (f.locked) {
    ctx->link.regAccessEnabled = 1;
    if (osMutexInit(&ctx->link.regLock) != OSLAYER_OK) {
      osFree(ctx);
      return RET_FAILURE;
    }
  }
  const RESULT r = bring_up(f, ctx->link, config->sensorDevId, linkUp);
  if (r != RET_SUCCESS) {
    if (f.locked) osMutexDestroy(&ctx->link.regLock);
    osFree(ctx);
    return r;
  }
  *handle = ctx;
  return RET_SUCCESS;
}

/* Release: stop the sensor, destroy the lock, zero and free the context. */
template <class Ctx>
RESULT release(const Facts &f, IsiSensorHandle_t handle) {
  if (handle == nullptr) {
    if (f.text.releaseNull != nullptr) trace(0, *f.error, f.text.releaseNull, f.name);
    return f.releaseNullCode;
  }
  auto *ctx = static_cast<Ctx *>(handle);
  stop_sensor(static_cast<int>(ctx->link.pipeId));
  if (f.locked) osMutexDestroy(&ctx->link.regLock);
  memset(static_cast<void *>(ctx), 0, sizeof(Ctx));
  osFree(ctx);
  return RET_SUCCESS;
}

/* The register transfers; `link` is NULL for a NULL handle. One data byte each but the group. */
RESULT read_reg(const Facts &f, Link *link, uint16_t reg, uint16_t *value);
RESULT write_reg(const Facts &f, Link *link, uint16_t reg, uint16_t value);
RESULT write_group(const Facts &f, Link *link, uint16_t reg, const uint8_t *data, uint8_t count);
RESULT update_reg(const Facts &f, Link *link, uint16_t reg, uint8_t mask, uint8_t value);

/* A register's byte: the read's result (the byte 0 when it fails), or the byte with the result
 * ORed into *acc for a driver that makes all of a step's reads and answers them together. */
RESULT read_byte(const Facts &f, Link *link, uint16_t reg, uint8_t *value);
uint8_t read_or(const Facts &f, Link *link, uint16_t reg, RESULT *acc);
/* Bytes to consecutive registers, one transfer each, all of them made; the OR of the results. */
template <size_t N>
RESULT write_run(const Facts &f, Link *link, uint16_t reg, const std::array<uint8_t, N> &bytes) {
  RESULT r = RET_SUCCESS;
  for (size_t i = 0; i < N; i++) r |= write_reg(f, link, static_cast<uint16_t>(reg + i), bytes[i]);
  return r;
}

/* One byte to another device on the pipe's link (1-byte register address), outside any lock;
 * 9 without a link, 13 without its records, else the access's own result. */
RESULT write_device(const Facts &f, Link *link, uint8_t device, uint8_t reg, uint8_t value);

/* A chip identifier over `count` registers, most significant byte first; the OR of the reads
 * (the identifier is composed from what was read even then). */
RESULT read_chip_id(const Facts &f, Link *link, const uint16_t *regs, unsigned count, uint32_t *id);
/* CheckConnection's rule once the identifier was read: 1 when the read failed or the
 * identifier is not `expected` (mismatch traced with the expected and the read one), else 0. */
RESULT check_chip_id(const Facts &f, const char *func, RESULT readResult, uint32_t expected, uint32_t id,
                     const char *mismatch);

/* The end of every driver's streaming switch once its registers took it: the state kept and
 * the line every driver traces (`shownMode` is the mode number the line names). */
RESULT streaming_set(const Facts &f, const char *func, IsiSensorCtxHeader_t &header, uint32_t on,
                     uint32_t shownMode);

/* The whole streaming switch of a driver that starts and stops with one register: 12 before
 * Open, the register written with `on` (1 with the driver's trace when that fails), then as
 * streaming_set. */
RESULT streaming_register(const Facts &f, const char *func, IsiSensorCtxHeader_t &header, Link &link, uint16_t reg,
                          uint32_t on);

/* The start-up table walk over at most `count` entries (and the driver's bound). */
RESULT walk(const Facts &f, Link &link, const IsiRegTableEntry_t *table, uint32_t count);

/* The four counter bytes into g_Sensor_frame_count; the first failed read's result. */
RESULT frame_count(const Facts &f, Link *link, const char *func);
/* The frame-rate poll that follows GetFps: the counter, then the link status report. */
void fps_poll(const Facts &f, Link &link, const char *func);

/* True, after the driver's error trace `text` (it takes the function), when a or b is NULL. */
inline bool missing(const Facts &f, const char *func, const char *text, const void *a, const void *b = "") {
  if (a != nullptr && b != nullptr) return false;
  trace(0, *f.error, text, func);
  return true;
}

/* A gain request, element 0 of the caller's array, clamped to [lo, hi] (NaN takes the minimum)
 * with the driver's warning for the end it passed; the caller's element 0 takes the value
 * applied, which the caller sees even when the write that follows fails. */
float32_t clamp_request(Tracer *warn, const char *func, float32_t *gain, float32_t lo, float32_t hi,
                        const char *small, const char *big);

/* How a getter refuses: the trace (NULL: none) and the result for a NULL handle, then for a
 * NULL output. */
struct Refusal {
  const char *handleText;
  RESULT handleCode;
  const char *outText;
  RESULT outCode;
};

/* A getter of what the context keeps (gains, times, white balance, black levels): the refusals,
 * then the field copied out whole; `out` holds as much as the field. */
template <class Ctx, class M, class Out>
RESULT get_kept(const Facts &f, const char *func, const Refusal &r, IsiSensorHandle_t handle, Out *out,
                const M Ctx::*field) {
  static_assert(sizeof(M) % sizeof(Out) == 0 || sizeof(M) == sizeof(Out), "the output takes the field");
  if (handle == nullptr) {
    if (r.handleText != nullptr) trace(0, *f.error, r.handleText, func);
    return r.handleCode;
  }
  if (out == nullptr) {
    if (r.outText != nullptr) trace(0, *f.error, r.outText, func);
    return r.outCode;
  }
  memcpy(static_cast<void *>(out), &(static_cast<const Ctx *>(handle)->*field), sizeof(M));
  return RET_SUCCESS;
}

/* A setter's line with the frame count and the four values it keeps (`fmt` takes the function,
 * the count and the values), and the form with four total gains after them. */
void trace_values(Tracer *t, const char *fmt, const char *func, const float32_t *v);
void trace_values(Tracer *t, const char *fmt, const char *func, const float32_t *v, const float32_t *total);

/* The exposure limits of the AE base information every driver reports from its context, in
 * entry `at` of the range arrays (0 for the HDR modes, 4 for a linear one). */
template <class Ctx>
void fill_limits(const Ctx &c, IsiSensorAeBaseInfo_t *info, unsigned at) {
  info->gainRange[at] = {c.aecMinGain, c.aecMaxGain};
  info->intTimeRange[at] = {c.aecMinIntegrationTime, c.aecMaxIntegrationTime};
  info->gainIncrement = c.aecGainIncrement;
  info->intTimeIncrement = c.aecIntegrationTimeIncrement;
}

/* A frame rate (x 1000) corrected into the header's [minFps, maxFps], and never below `floor`,
 * with the driver's error trace for the end it passed (the asked rate, the rate it takes, then
 * minFps and maxFps). */
uint32_t fps_clamped(const Facts &f, const char *func, uint32_t fps, const IsiSensorCtxHeader_t &h, uint32_t floor,
                     const char *above, const char *below);

/* A frame rate (x 1000) above maxFps, below minFps, or below one whole frame per second (the
 * drivers' formulas divide by whole frames) refused with 1 and the driver's error trace: `above`
 * with maxFps, `below` with minFps (1 where only the whole frame is missing and `namesAsked`),
 * in frames per second, each after the asked rate where `namesAsked`; 0 when it is accepted. */
RESULT fps_refused(const Facts &f, const char *func, uint32_t fps, const IsiSensorCtxHeader_t &h, const char *above,
                   const char *below, bool namesAsked);

/* A mode record with what the image-sensor drivers' modes share: the size, also the bounds (a
 * driver that crops sets its bounds after), a linear mode, exposure and gain applied two frames
 * after they are written, no focus, data and interface type 4. */
constexpr IsiSensorMode_t mode_record(uint32_t index, uint32_t width, uint32_t height, IsiBayerPattern_t bayer,
                                      uint32_t fps, uint32_t bitWidth) {
  IsiSensorMode_t m = {};
  m.index = index;
  m.boundsWidth = m.width = width;
  m.boundsHeight = m.height = height;
  m.hdrMode = ISI_SENSOR_MODE_LINEAR;
  m.bayerPattern = bayer;
  m.aeInfo.intTimeDelayFrame = 2;
  m.aeInfo.gainDelayFrame = 2;
  m.afMode = ISI_SENSOR_AF_MODE_NOTSUPP;
  m.dataType = 4;
  m.itfType = 4;
  m.fps = fps;
  m.bitWidth = bitWidth;
  return m;
}
/* The same for a native-HDR mode with `native` exposures in the dual-DCG stitching and the
 * 24-to-12-bit companded output. */
constexpr IsiSensorMode_t hdr_mode_record(uint32_t index, uint32_t width, uint32_t height, IsiSensorNativeMode_t native,
                                          IsiBayerPattern_t bayer, uint32_t fps, uint32_t bitWidth) {
  IsiSensorMode_t m = mode_record(index, width, height, bayer, fps, bitWidth);
  m.hdrMode = ISI_SENSOR_MODE_HDR_NATIVE;
  m.stitchingMode = ISI_SENSOR_STITCHING_DUAL_DCG;
  m.nativeMode = native;
  m.compress = {1, 24, 12};
  return m;
}

/* The capability record every driver fills the same way from its current mode. */
inline void fill_caps(const IsiSensorMode_t &m, IsiSensorCaps_t *caps) {
  caps->bitWidth = m.bitWidth;
  caps->busWidthWords = 4;
  caps->bayerPattern = m.bayerPattern;
  caps->width = static_cast<uint16_t>(m.width);
  caps->height = static_cast<uint16_t>(m.height);
  caps->lanesWord = 1;
  caps->dataFormat = m.bitWidth == 10 ? 9u : m.bitWidth == 12 ? 10u : 0x80000000u;
  caps->interfaceWord = 4;
}

template <class Ctx>
Link *link_of(IsiSensorHandle_t handle) {
  return handle ? &static_cast<Ctx *>(handle)->link : nullptr;
}

}  // namespace sensor_skeleton

/* A driver's four tracers NAME_INFO, NAME_WARN, NAME_ERROR and NAME_DEBUG; no debug level of
 * its own: the debug lines print with the info level. */
#define ISI_SENSOR_TRACERS(NAME)                                              \
  CREATE_SHORT_TRACER(NAME##_INFO, #NAME "_INFO: ", TRACE_LEVEL_INFO, 1);     \
  CREATE_SHORT_TRACER(NAME##_WARN, #NAME "_WARN: ", TRACE_LEVEL_WARN, 1);     \
  CREATE_SHORT_TRACER(NAME##_ERROR, #NAME "_ERROR: ", TRACE_LEVEL_ERROR, 1);  \
  CREATE_SHORT_TRACER(NAME##_DEBUG, #NAME "_DEBUG: ", TRACE_LEVEL_INFO, 1)

/* The entry points that are the skeleton's steps as they stand, for a driver with the context
 * CTX and the facts FACTS (UP its prefix): Create and Release; ReadReg and WriteReg; the group
 * write. */
#define ISI_SENSOR_LIFECYCLE(UP, CTX, FACTS)                                               \
  RESULT UP##_IsiCreateIss(IsiSensorInstanceConfig_t *c, IsiSensorHandle_t *h) {         \
    return sensor_skeleton::create<CTX>(FACTS, c, h);                                     \
  }                                                                                        \
  RESULT UP##_IsiReleaseIss(IsiSensorHandle_t h) { return sensor_skeleton::release<CTX>(FACTS, h); }
#define ISI_SENSOR_TRANSFERS(UP, CTX, FACTS)                                               \
  RESULT UP##_IsiReadRegIss(IsiSensorHandle_t h, uint16_t a, uint16_t *v) {              \
    return sensor_skeleton::read_reg(FACTS, sensor_skeleton::link_of<CTX>(h), a, v);      \
  }                                                                                        \
  RESULT UP##_IsiWriteRegIss(IsiSensorHandle_t h, uint16_t a, uint16_t v) {              \
    return sensor_skeleton::write_reg(FACTS, sensor_skeleton::link_of<CTX>(h), a, v);     \
  }
#define ISI_SENSOR_GROUP_WRITE(UP, CTX, FACTS)                                                      \
  RESULT UP##_IsiWriteRegGroupIss(IsiSensorHandle_t h, uint16_t a, const uint8_t *d, uint8_t n) { \
    return sensor_skeleton::write_group(FACTS, sensor_skeleton::link_of<CTX>(h), a, d, n);         \
  }

/* The gain and time getters of a driver whose context keeps four of each (curAgain, curDgain,
 * curIntTime), refused as REFUSAL says. */
#define ISI_SENSOR_KEPT_GETTERS(UP, CTX, FACTS, REFUSAL)                                              \
  RESULT UP##_IsiGetAGainIss(IsiSensorHandle_t h, float32_t *g) {                                   \
    return sensor_skeleton::get_kept(FACTS, __func__, REFUSAL, h, g, &CTX::curAgain);                \
  }                                                                                                   \
  RESULT UP##_IsiGetDGainIss(IsiSensorHandle_t h, float32_t *g) {                                   \
    return sensor_skeleton::get_kept(FACTS, __func__, REFUSAL, h, g, &CTX::curDgain);                \
  }                                                                                                   \
  RESULT UP##_IsiGetIntTimeIss(IsiSensorHandle_t h, float32_t *t) {                                 \
    return sensor_skeleton::get_kept(FACTS, __func__, REFUSAL, h, t, &CTX::curIntTime);              \
  }
#endif

#endif

// The sensor emulator driver: nine linear modes, the emulator window programmed at Open, the
// exposure kept in the context.
#include "sensor_emu.h"

#include <stddef.h>
#include <string.h>

#include "brn_io.h"
#include "fw_addr.h"

ISI_SENSOR_TRACERS(Semu);

#define ERR(...) trace(0, Semu_ERROR, __VA_ARGS__)
#define INFO(...) trace(0, Semu_INFO, __VA_ARGS__)
#define DEBUG(...) trace(0, Semu_DEBUG, __VA_ARGS__)

namespace {

// The first argument is the caller's `__func__`, passed down by shared helpers such as `kept_out`,
// so the trace names the slot that was called and not the helper.
constexpr char kBadHandle[] = "%s: Invalid sensor handle (NULL pointer detected)\n";
constexpr char kNoWindow[] = "%s: Can't Support this sensor_id:%d\n";
constexpr char kNotLinear[] = "%s:not support this ExpoFrmType.\n";

struct ModeSize {
  uint32_t width, height, bitWidth;
};
// The position in this table is the mode index that Open and EnumMode take, so reordering rows
// renumbers the modes for callers. Each size comes in 12, 10 and 16 bits, in that order: index 4
// is 1280x720 at 10 bits.
constexpr ModeSize kSizes[SEMU_MODES] = {{1920, 1080, 12}, {1920, 1080, 10}, {1920, 1080, 16},
                                         {1280, 720, 12},  {1280, 720, 10},  {1280, 720, 16},
                                         {640, 480, 12},   {640, 480, 10},   {640, 480, 16}};

// Builds one row of the mode table at compile time. Starting from `{}` leaves each field that is
// not set here at zero, `dataType` for instance. The index has to be below SEMU_MODES, because it
// also selects the size.
constexpr IsiSensorMode_t mode(uint32_t index) {
  IsiSensorMode_t m = {};
  m.index = index;
  m.boundsWidth = m.width = kSizes[index].width;
  m.boundsHeight = m.height = kSizes[index].height;
  m.hdrMode = ISI_SENSOR_MODE_LINEAR;
  m.stitchingMode = ISI_SENSOR_STITCHING_DUAL_DCG;
  m.nativeMode = ISI_SENSOR_NATIVE_DCG_SPD_VS;
  m.compress = {0, 12, 12};
  m.bayerPattern = ISI_BPAT_GRBG;
  m.aeInfo.intTimeDelayFrame = 2;
  m.aeInfo.gainDelayFrame = 2;
  m.afMode = ISI_SENSOR_AF_MODE_NOTSUPP;
  // In thousandths of a frame per second: 10000 is 10 fps, which is how SetStreaming prints it
  // after dividing by 1000.
  m.fps = 10000;
  m.bitWidth = kSizes[index].bitWidth;
  return m;
}

// The black level slots copy `sizeof(IsiSensorBlc_t)` bytes at the offset of `curBlc`. A larger
// record would run over into `curWb`, so a change of either type has to stop the build here.
static_assert(sizeof(SemuCtx_t::curBlc) == sizeof(IsiSensorBlc_t), "the black levels are one record");

// A NULL handle stays NULL through the cast, which lets the slots convert first and check the
// result afterwards.
SemuCtx_t *ctx_of(IsiSensorHandle_t h) { return static_cast<SemuCtx_t *>(h); }

// The window of an id, or 0 (also for an id past the table).
uint32_t window_of(uint32_t id) { return Semu_IsValidSemuId(id) == RET_SUCCESS ? semuss_baseaddr[id] : 0; }

// The linear modes, and the native HDR mode, carry one integration time in entry 0.
bool takes_int_time(const SemuCtx_t &c) {
  // Both the setter and the getter of the integration time ask this first, so they refuse the same
  // modes. All rows of the mode table are linear; the native HDR case matters only for a context
  // whose mode was set in another way.
  return c.header.sensorMode.hdrMode == ISI_SENSOR_MODE_LINEAR ||
         c.header.sensorMode.hdrMode == ISI_SENSOR_MODE_HDR_NATIVE;
}

// Exposure lines of t seconds at lineTime, limited to [lo, hi]; NaN takes the minimum.
uint16_t lines(float32_t t, float32_t lineTime, uint16_t lo, uint16_t hi) {
  // The fraction of a line is dropped: 0.01 s at 0.0000319 s per line is 313.48, so 313 lines.
  const float32_t n = t / lineTime;
  // Written as a negated comparison because every comparison with NaN is false; `n < lo` would let
  // NaN through to the cast below, where the conversion is undefined. Infinity passes here and is
  // caught by the upper limit.
  if (!(n >= lo)) return lo;
  if (n > hi) return hi;
  return static_cast<uint16_t>(n);
}

// A record the context keeps, copied out of it or into it: `handleCode` for a NULL handle
// (with the invalid-handle trace where `func` is given), 9 for a NULL record.
RESULT kept_out(IsiSensorHandle_t h, void *out, size_t offset, size_t n, RESULT handleCode, const char *func) {
  // The handle is checked before the record, so with both NULL the caller gets `handleCode`. The
  // copy works on a byte offset into the context, which lets one helper serve gains, white balance
  // and black level; offset and size must describe the same field.
  if (h == nullptr) {
    if (func != nullptr) ERR(kBadHandle, func);
    return handleCode;
  }
  if (out == nullptr) return RET_NULL_POINTER;
  memcpy(out, static_cast<const uint8_t *>(h) + offset, n);
  return RET_SUCCESS;
}
RESULT kept_in(IsiSensorHandle_t h, const void *in, size_t offset, size_t n) {
  if (h == nullptr) return RET_WRONG_HANDLE;
  if (in == nullptr) return RET_NULL_POINTER;
  // Only the context changes. No register is written, so a value set this way is simply what the
  // matching getter returns later.
  memcpy(static_cast<uint8_t *>(h) + offset, in, n);
  return RET_SUCCESS;
}

// Rounds down to a multiple of 1/steps: 3.3 with 16 steps is 52.8, cut to 52, giving 3.25. The
// value must not be negative or NaN, and `v * steps` must fit in 32 bits, or the conversion is
// undefined; the gain setters therefore clamp before they call this.
float32_t quantised(float32_t v, float32_t steps) {
  return static_cast<float32_t>(static_cast<uint32_t>(v * steps)) / steps;
}

// The decompanding base curve: companded 12-bit X to linear 24-bit Y.
constexpr uint32_t kBaseX[34] = {0,    1023, 1279, 1279, 1535, 1791, 2047, 2303, 2431, 2559, 2687, 2815,
                                 2943, 3007, 3071, 3135, 3199, 3263, 3327, 3391, 3455, 3519, 3583, 3647,
                                 3711, 3775, 3839, 3903, 3967, 3999, 4031, 4063, 4095, 4095};
// Paired with `kBaseX` by index, 34 points making 33 segments. Both tables must never decrease,
// since the slopes are taken from unsigned differences. A repeated X, such as 1279 at indices 2
// and 3, makes a segment of zero width that holds no point.
constexpr uint32_t kBaseY[34] = {0,       1023,    2047,    2047,    4095,     8191,     12287,   16383,   20479,
                                 24575,   32767,   40959,   49151,   57343,    65535,    81919,   98303,   114687,
                                 131071,  163839,  196607,  262143,  393215,   524287,   786431,  1048575, 1572863,
                                 2097151, 3145727, 4194303, 8388607, 12582911, 16777215, 16777215};
// Log2 widths of the curve's 64 segments. The 33 listed entries are followed by zeros, and a zero
// means that the segment adds no width, so X stays where it was.
constexpr uint8_t kSegments[64] = {22, 20, 12, 20, 20, 20, 20, 19, 19, 19, 19, 19, 18, 18, 18, 18, 18,
                                   18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 17, 17, 17, 17, 12};

}  // namespace

extern "C" {

// The driver's catalogue record. It carries the address of Semu_IsiGetSensorIss, through which the
// function table is obtained, and it is not const because the mapping stores the requested device
// id in it.
IsiCamDrvConfig_t Semu_IsiCamDrvConfig = {
    SEMU_CHIP_ID, fw_addr_from_ptr(reinterpret_cast<const void *>(&Semu_IsiGetSensorIss)), 0, {}, 0, 0};

const IsiSensorMode_t psemu_mode_info[SEMU_MODES] = {mode(0), mode(1), mode(2), mode(3), mode(4),
                                                     mode(5), mode(6), mode(7), mode(8)};

// Zero doubles as the mark for "no window", so code that adds an offset to a base has to test for
// zero first or it would access low memory addresses.
const uint32_t semuss_baseaddr[SEMU_IDS] = {0xb1020000u, 0xb1080000u, 0, 0, 0};

// Checks only that the id lies inside the table. Ids 2 to 4 pass although their base is 0, so
// passing this check does not mean that registers can be reached; `window_of` covers both
// conditions.
RESULT Semu_IsValidSemuId(uint32_t id) { return id < SEMU_IDS ? RET_SUCCESS : RET_NOT_SUPPORT; }

// Fills the function table through which the sensor interface calls this driver. Slots not named
// here, such as `pIsiExcuteExpControlIss`, keep what the caller had in them, so the table should
// arrive zeroed.
RESULT Semu_IsiGetSensorIss(IsiSensor_t *s) {
  if (s == nullptr) return RET_NULL_POINTER;
  s->pszName = "semu";
  s->pIsiCreateIss = Semu_IsiCreateIss;
  s->pIsiOpenIss = Semu_IsiOpenIss;
  s->pIsiCloseIss = Semu_IsiCloseIss;
  s->pIsiReleaseIss = Semu_IsiReleaseIss;
  s->pIsiReadRegIss = Semu_IsiReadRegIss;
  s->pIsiWriteRegIss = Semu_IsiWriteRegIss;
  s->pIsiGetModeIss = Semu_IsiGetModeIss;
  s->pIsiEnumModeIss = Semu_IsiEnumModeIss;
  s->pIsiGetCapsIss = Semu_IsiGetCapsIss;
  s->pIsiCheckConnectionIss = Semu_IsiCheckConnectionIss;
  s->pIsiGetRevisionIss = Semu_IsiGetRevisionIss;
  s->pIsiSetStreamingIss = Semu_IsiSetStreamingIss;
  s->pIsiGetAeBaseInfoIss = Semu_pIsiGetAeBaseInfoIss;
  s->pIsiGetAGainIss = Semu_IsiGetAGainIss;
  s->pIsiSetAGainIss = Semu_IsiSetAGainIss;
  s->pIsiGetDGainIss = Semu_IsiGetDGainIss;
  s->pIsiSetDGainIss = Semu_IsiSetDGainIss;
  s->pIsiGetIntTimeIss = Semu_IsiGetIntTimeIss;
  s->pIsiSetIntTimeIss = Semu_IsiSetIntTimeIss;
  s->pIsiGetFpsIss = Semu_IsiGetFpsIss;
  s->pIsiSetFpsIss = Semu_IsiSetFpsIss;
  s->pIsiGetIspStatusIss = Semu_IsiGetIspStatusIss;
  s->pIsiSetBlcIss = Semu_IsiSetBlcIss;
  s->pIsiGetBlcIss = Semu_IsiGetBlcIss;
  s->pIsiSetWBIss = Semu_IsiSetWBIss;
  s->pIsiGetWBIss = Semu_IsiGetWBIss;
  s->pIsiSetTpgIss = Semu_IsiSetTpgIss;
  s->pIsiGetTpgIss = Semu_IsiGetTpgIss;
  s->pIsiGetExpandCurveIss = Semu_IsiGetExpandCurveIss;
  // There is no lens to drive. With these slots empty the sensor interface answers focus calls
  // with RET_NOT_SUPPORT.
  s->pIsiFocusCreateIss = nullptr;
  s->pIsiFocusReleaseIss = nullptr;
  s->pIsiFocusGetCalibrateIss = nullptr;
  s->pIsiFocusSetIss = nullptr;
  s->pIsiFocusGetIss = nullptr;
  return RET_SUCCESS;
}

// Allocates the context and touches no register. The id is stored unchecked, so creation also
// succeeds for an id without a window. `*handle` is written only on success, and the caller then
// owns the context until Semu_IsiReleaseIss frees it.
RESULT Semu_IsiCreateIss(IsiSensorInstanceConfig_t *config, IsiSensorHandle_t *handle) {
  if (config == nullptr || handle == nullptr) return RET_NULL_POINTER;
  auto *c = static_cast<SemuCtx_t *>(osMalloc(sizeof(SemuCtx_t)));
  if (c == nullptr) {
    ERR("%s: Can't allocate context\n", __func__);
    return RET_OUT_OF_MEMORY;
  }
  INFO("semu create start\n");
  INFO("sensorDevId:%d\n", config->sensorDevId);
  // Zeroing leaves `configured` and `streaming` at 0, which is what makes streaming, integration
  // time and test pattern calls fail with RET_WRONG_STATE until Open has run.
  memset(c, 0, sizeof *c);
  c->header.pSensor = config->pSensor;
  c->semuId = config->sensorDevId;
  // Gives GetMode and GetCaps a valid mode to report before Open picks one.
  c->header.sensorMode = psemu_mode_info[0];
  *handle = c;
  INFO("semu create done\n");
  return RET_SUCCESS;
}

// Frees the context without writing to the emulator. A running stream is stopped by Close, which
// therefore has to come first; the handle is dead afterwards.
RESULT Semu_IsiReleaseIss(IsiSensorHandle_t h) {
  if (h == nullptr) return RET_WRONG_HANDLE;
  memset(h, 0, sizeof(SemuCtx_t));
  osFree(h);
  return RET_SUCCESS;
}

namespace {

// A register's address in the emulator's window (one aligned word inside it), after the checks
// of a transfer with the handle and its output `out`.
RESULT reg_address(const char *func, IsiSensorHandle_t h, const void *out, uint16_t reg, uint32_t *at) {
  // Shared by the register read and write. The write has no output, so it passes the handle a
  // second time to satisfy this check. `*at` is set only when all checks pass.
  if (h == nullptr || out == nullptr) {
    ERR("%s: NULL pointer detected\n", func);
    return RET_NULL_POINTER;
  }
  const uint32_t base = window_of(ctx_of(h)->semuId);
  if (base == 0) {
    ERR(kNoWindow, func, ctx_of(h)->semuId);
    return RET_NOT_SUPPORT;
  }
  // The sum is taken in 32 bits so that a large register cannot wrap back into the window. 0x0ffc
  // ends exactly at 0x2000 and is accepted, 0x1000 would end at 0x2004 and is refused, and any
  // register that is not a multiple of 4 is refused too.
  if (reg % 4 != 0 || SEMU_REG_BASE + uint32_t{reg} + 4 > SEMU_WINDOW_SIZE) {
    ERR("%s: invalid register 0x%04x\n", func, reg);
    return RET_INVALID_PARM;
  }
  *at = base + SEMU_REG_BASE + reg;
  return RET_SUCCESS;
}

}  // namespace

// Reads the whole 32-bit word but returns its low 16 bits only. On any refusal `*value` is left as
// the caller had it.
RESULT Semu_IsiReadRegIss(IsiSensorHandle_t h, uint16_t reg, uint16_t *value) {
  uint32_t at = 0;
  if (const RESULT r = reg_address(__func__, h, value, reg, &at); r != RET_SUCCESS) return r;
  *value = static_cast<uint16_t>(Brn_In32(at));
  INFO("%s (exit) result = %d\n", __func__, RET_SUCCESS);
  return RET_SUCCESS;
}

RESULT Semu_IsiWriteRegIss(IsiSensorHandle_t h, uint16_t reg, uint16_t value) {
  uint32_t at = 0;
  if (const RESULT r = reg_address(__func__, h, h, reg, &at); r != RET_SUCCESS) return r;
  // The 16-bit value is widened, so the upper half of the 32-bit register is written as zero.
  Brn_Out32(at, value);
  return RET_SUCCESS;
}

// Programs the emulator for the mode held in the context, so the mode has to be stored there
// before the call. Nothing is written for an id without a window.
RESULT semu_config(SemuCtx_t *c) {
  INFO("start semu config\n");
  if (c == nullptr) {
    ERR("%s: Invalid sensor handle (NULL pointer detected)\n", __func__);
    return RET_WRONG_HANDLE;
  }
  const uint32_t base = window_of(c->semuId);
  if (base == 0) {
    ERR(kNoWindow, __func__, c->semuId);
    return RET_NOT_SUPPORT;
  }
  INFO("sensorDevId: %d\n", c->semuId);
  const IsiSensorMode_t &m = c->header.sensorMode;
  // Offsets count from the window base, so 0x1008 is emulator register 8 while those below 0x1000
  // lie outside the reach of the register slots. For mode 4 (1280x720, 10 bits) the word at 0x1010
  // is 10 * 65536 + 4 = 0x000a0004 and the one at 0x100c is 1280 * 65536 + 720 = 0x050002d0.
  const struct {
    uint32_t offset, value;
  } words[] = {{0x020, 11},
               {0x028, 0},
               {0x038, 2},
               {0x078, 80},
               {0x010, m.height},
               {0x018, m.width},
               {0x1008, 1},
               {0x1010, m.bitWidth * 65536 + 4},
               {0x100c, m.width * 65536 + m.height},
               {0x1020, 15000000}};
  // Written directly and in table order. Semu_IsiWriteRegIss could not do this, because it takes
  // 16-bit values and adds SEMU_REG_BASE to the offset.
  for (const auto &w : words) Brn_Out32(base + w.offset, w.value);
  INFO("width:%d, height:%d\n", m.width, m.height);
  INFO("bitwidth:%d\n", m.bitWidth);
  INFO("end semu config\n");
  return RET_SUCCESS;
}

// Derives the range AE may use from the DCG line time and line limits, which must already be set:
// 2 lines give 0.0000638 s and 1569 lines give 0.0500511 s. One line is also the smallest step of
// the integration time.
RESULT Semu_AecSetModeParameters(SemuCtx_t *c) {
  if (c == nullptr) return RET_WRONG_HANDLE;
  c->aecMinIntegrationTime = c->dcgLineTime * c->minDcgExpLine;
  c->aecMaxIntegrationTime = c->dcgLineTime * c->maxDcgExpLine;
  DEBUG("%s: AecMaxIntegrationTime = %f\n", __func__, double{c->aecMaxIntegrationTime});
  c->aecIntegrationTimeIncrement = c->dcgLineTime;
  c->aecGainIncrement = 1.0f / 1024.0f;
  // AE sees zero gain and zero time in entry 0 until the first setters run after Open.
  c->curTotalGain[0] = 0;
  c->curIntTime[0] = 0;
  return RET_SUCCESS;
}

// Both refusals come before the first assignment, so a failed Open leaves the previous mode and
// settings in force. Open may be repeated with another mode as long as the sensor is not
// streaming, and each time it resets the exposure limits.
RESULT Semu_IsiOpenIss(IsiSensorHandle_t h, uint32_t index) {
  SemuCtx_t *c = ctx_of(h);
  if (c == nullptr) {
    ERR(kBadHandle, __func__);
    return RET_WRONG_HANDLE;
  }
  if (c->header.streaming != 0) return RET_WRONG_STATE;
  if (index >= SEMU_MODES) {
    ERR("%s: Invalid SensorDefaultMode\n", __func__);
    return RET_NULL_POINTER;
  }
  // Must precede `semu_config`, which takes width, height and bit width from this copy.
  c->header.sensorMode = psemu_mode_info[index];
  c->header.minFps = 1;
  c->header.maxFps = 10;
  c->header.currentFps = c->header.sensorMode.fps;
  (void)semu_config(c);  // an emulator without a window is refused at its register accesses
  // The line times and line limits have to be in place before Semu_AecSetModeParameters multiplies
  // them. They are also the divisors in `lines`, and they are zero until Open gets here.
  c->dcgLineTime = 0.0000319f;
  c->spdLineTime = 0.0000158f;
  c->vsLineTime = 0.0000158f;
  c->maxDcgExpLine = 1569;
  c->minDcgExpLine = 2;
  c->maxSpdExpLine = 1571;
  c->minSpdExpLine = 2;
  c->maxVsExpLine = 52;
  c->minVsExpLine = 1;
  c->frameLengthLines = 816;
  c->aecMinGain = 1.0f;
  c->aecMaxGain = 240.0f;
  c->aGainMin = 1.0f;
  c->aGainMax = 15.5f;
  c->aGainStep = 0.0625f;
  c->dGainMin = 1.0f;
  c->dGainMax = 15.99f;
  c->dGainStep = 1.0f / 1024.0f;
  // Each Open restores these white balance gains, so a setting made before Open is lost. The black
  // levels are not touched here and survive.
  c->curWb = {1.8f, 1.0f, 1.0f, 1.65f};
  if (Semu_AecSetModeParameters(c) != RET_SUCCESS) {
    ERR("%s: SetupOutputWindow failed.\n", __func__);
    return RET_FAILURE;
  }
  // Set last, so that the calls that test this flag are admitted only once all limits are filled
  // in.
  c->header.configured = 1;
  return RET_SUCCESS;
}

// Starts or stops the emulator with two writes, first the word at the window base and then
// emulator register 4. With `on` = 1 they become 0x81 at offset 0 and 1 at offset 0x1004; with 0
// they become 0x80 and 0.
RESULT Semu_IsiSetStreamingIss(IsiSensorHandle_t h, uint32_t on) {
  SemuCtx_t *c = ctx_of(h);
  if (c == nullptr) return RET_NULL_POINTER;
  if (c->header.configured != 1) return RET_WRONG_STATE;
  const uint32_t base = window_of(c->semuId);
  // Without a window the base is 0 and this write has to be skipped. The register write that
  // follows then fails for the same id, and the call ends in RET_FAILURE with the streaming state
  // unchanged.
  if (base != 0) Brn_Out32(base, 0x80u | on);
  if (Semu_IsiWriteRegIss(h, 4, static_cast<uint16_t>(on)) != RET_SUCCESS) {
    ERR("%s: set sensor streaming error!\n", __func__);
    return RET_FAILURE;
  }
  // Recorded only after the register write succeeded. Open refuses to run while this is not zero.
  c->header.streaming = on;
  const IsiSensorMode_t &m = c->header.sensorMode;
  INFO("%s: streaming=%s mode=%d res=%dx%d fps=%d\n", __func__, on ? "ON" : "OFF", m.index, m.width, m.height,
       c->header.currentFps / 1000);
  return RET_SUCCESS;
}

// Stops streaming but keeps the context and its `configured` flag, so streaming can be started
// again without a new Open. The result is dropped on purpose of the return code: closing a sensor
// that was never opened still succeeds.
RESULT Semu_IsiCloseIss(IsiSensorHandle_t h) {
  if (h == nullptr) return RET_WRONG_HANDLE;
  (void)Semu_IsiSetStreamingIss(h, 0);
  return RET_SUCCESS;
}

// The id is a constant, not a register read, so this and the connection check built on it also
// succeed before Open and for an id without a window.
RESULT Semu_IsiGetRevisionIss(IsiSensorHandle_t h, uint32_t *value) {
  if (h == nullptr || value == nullptr) return RET_NULL_POINTER;
  *value = SEMU_CHIP_ID;
  return RET_SUCCESS;
}

RESULT Semu_IsiCheckConnectionIss(IsiSensorHandle_t h) {
  if (h == nullptr) return RET_NULL_POINTER;
  uint32_t id = 0;
  if (Semu_IsiGetRevisionIss(h, &id) != RET_SUCCESS) {
    ERR("%s: Read Sensor ID Error!\n", __func__);
    return RET_FAILURE;
  }
  if (id != SEMU_CHIP_ID) {
    ERR("%s:ChipID =0x%x sensor_id=%x error!\n", __func__, SEMU_CHIP_ID, id);
    return RET_FAILURE;
  }
  INFO("%s ChipID = 0x%08x, sensor_id = 0x%08x, success!\n", __func__, SEMU_CHIP_ID, id);
  return RET_SUCCESS;
}

RESULT Semu_IsiGetModeIss(IsiSensorHandle_t h, IsiSensorMode_t *m) {
  // Either pointer being NULL gives RET_WRONG_HANDLE here, unlike the slots that report
  // RET_NULL_POINTER for a missing record.
  if (h == nullptr || m == nullptr) return RET_WRONG_HANDLE;
  *m = ctx_of(h)->header.sensorMode;
  return RET_SUCCESS;
}

// The caller puts the wanted index into the record and gets the mode back in the same record.
// Counting up from 0 until RET_OUT_OF_RANGE lists all modes; the mode in use plays no part.
RESULT Semu_IsiEnumModeIss(IsiSensorHandle_t h, IsiSensorEnumMode_t *e) {
  if (h == nullptr || e == nullptr) return RET_NULL_POINTER;
  if (e->index >= SEMU_MODES) return RET_OUT_OF_RANGE;
  e->mode = psemu_mode_info[e->index];
  return RET_SUCCESS;
}

RESULT Semu_IsiGetCapsIss(IsiSensorHandle_t h, IsiSensorCaps_t *caps) {
  if (h == nullptr) return RET_WRONG_HANDLE;
  if (caps == nullptr) return RET_NULL_POINTER;
  sensor_skeleton::fill_caps(ctx_of(h)->header.sensorMode, caps);
  return RET_SUCCESS;
}

RESULT Semu_IsiGetFpsIss(IsiSensorHandle_t h, uint32_t *fps) {
  if (h == nullptr) {
    ERR(kBadHandle, __func__);
    return RET_WRONG_HANDLE;
  }
  if (fps == nullptr) return RET_NULL_POINTER;
  *fps = ctx_of(h)->header.currentFps;
  return RET_SUCCESS;
}

RESULT Semu_IsiSetFpsIss(IsiSensorHandle_t h, uint32_t fps) {
  if (h == nullptr) {
    ERR(kBadHandle, __func__);
    return RET_WRONG_HANDLE;
  }
  // Integer division drops the fraction of a frame: 29970 becomes 29000, and anything below 1000
  // becomes 0. The rate is only kept in the context.
  ctx_of(h)->header.currentFps = fps / 1000 * 1000;
  return RET_SUCCESS;
}

// Turns one requested time into whole lines for three exposures and stores the times those lines
// really last. For 0.01 s that is 313 DCG lines (0.0099847 s, entries 0 and 1), 632 SPD lines
// (0.0099856 s, entry 2) and 9 VS lines (0.0001422 s, entry 3).
RESULT Semu_SetIntTime(SemuCtx_t *c, float32_t t) {
  if (c == nullptr) return RET_WRONG_HANDLE;
  const uint16_t dcg = lines(t, c->dcgLineTime, c->minDcgExpLine, c->maxDcgExpLine);
  DEBUG("%s: set DCG exp_line = 0x%04x\n", __func__, dcg);
  c->curIntTime[0] = c->curIntTime[1] = dcg * c->dcgLineTime;
  const uint16_t spd = lines(t, c->spdLineTime, c->minSpdExpLine, c->maxSpdExpLine);
  DEBUG("%s: set SPD exp_line = 0x%04x\n", __func__, spd);
  c->curIntTime[2] = spd * c->spdLineTime;
  // The VS exposure gets a 64th of the request: 0.01 s becomes 0.00015625 s, or 9.89 lines, cut to
  // 9.
  const uint16_t vs = lines(t / 4 / 16, c->vsLineTime, c->minVsExpLine, c->maxVsExpLine);
  DEBUG("%s: set VS exp_line = 0x%04x\n", __func__, vs);
  c->curIntTime[3] = vs * c->vsLineTime;
  // Takes effect from the next call, as the DCG lines of this one are already computed. With `vs`
  // between 1 and 52 the limit lies between 802 and 751, so the subtraction cannot go negative; 9
  // VS lines give 816 - 9 - 13 = 794.
  c->maxDcgExpLine = static_cast<uint16_t>(c->frameLengthLines - vs - 13);
  DEBUG("%s: set IntTime = %f\n", __func__, double{c->curIntTime[0]});
  sensor_skeleton::trace_values(Semu_INFO, "%s: frame=%d intTime=[%.6f,%.6f,%.6f,%.6f]\n", __func__, c->curIntTime);
  return RET_SUCCESS;
}

RESULT Semu_IsiSetIntTimeIss(IsiSensorHandle_t h, float32_t *t) {
  SemuCtx_t *c = ctx_of(h);
  if (c == nullptr) {
    ERR(kBadHandle, __func__);
    return RET_WRONG_HANDLE;
  }
  if (t == nullptr) return RET_NULL_POINTER;
  // The mode is tested before the configured state, so an unsuitable mode reports RET_NOT_SUPPORT
  // whether or not Open has run.
  if (!takes_int_time(*c)) {
    INFO(kNotLinear, __func__);
    return RET_NOT_SUPPORT;
  }
  // The line times and limits come with Open.
  if (c->header.configured != 1) return RET_WRONG_STATE;
  // Only entry 0 of the request is read and nothing is written back to it; the time after rounding
  // to lines comes from Semu_IsiGetIntTimeIss.
  if (Semu_SetIntTime(c, t[0]) != RET_SUCCESS) {
    ERR("%s: set sensor IntTime[ISI_LINEAR_PARAS] error!\n", __func__);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

RESULT Semu_IsiGetIntTimeIss(IsiSensorHandle_t h, float32_t *t) {
  const SemuCtx_t *c = ctx_of(h);
  if (c == nullptr) {
    ERR(kBadHandle, __func__);
    return RET_WRONG_HANDLE;
  }
  if (t == nullptr) return RET_NULL_POINTER;
  if (!takes_int_time(*c)) {
    INFO(kNotLinear, __func__);
    return RET_NOT_SUPPORT;
  }
  // In a linear mode only `t[0]` is written and the caller's other entries stay as they were. In
  // native HDR mode four values are copied, so the array must have room for them.
  if (c->header.sensorMode.hdrMode == ISI_SENSOR_MODE_LINEAR)
    t[0] = c->curIntTime[0];
  else
    memcpy(t, c->curIntTime, sizeof c->curIntTime);
  return RET_SUCCESS;
}

// Clamps the request, with the applied value going back into `gain[0]`, and keeps one analog gain
// per exposure. The total gain is not refreshed here but in Semu_IsiSetDGainIss, so the analog
// gain has to be set before the digital one.
RESULT Semu_IsiSetAGainIss(IsiSensorHandle_t h, float32_t *gain) {
  SemuCtx_t *c = ctx_of(h);
  if (c == nullptr || gain == nullptr) return RET_NULL_POINTER;
  const float32_t g = sensor_skeleton::clamp_request(Semu_WARN, __func__, gain, c->aGainMin, c->aGainMax,
                                                     "%s: invalid too small again parameter!\n",
                                                     "%s: invalid too big again parameter!\n");
  // The gain is divided first and quantised afterwards, so each entry is a multiple of 1/16. For
  // 3.3 the entries are 3.25, 1.625, 3.25 and 0.8125.
  const float32_t q[4] = {quantised(g, 16), quantised(g / 2, 16), quantised(g, 16), quantised(g / 4, 16)};
  memcpy(c->curAgain, q, sizeof q);
  sensor_skeleton::trace_values(Semu_INFO, "%s: frame=%d aGain=[%.3f,%.3f,%.3f,%.3f]\n", __func__, q);
  return RET_SUCCESS;
}

RESULT Semu_IsiSetDGainIss(IsiSensorHandle_t h, float32_t *gain) {
  SemuCtx_t *c = ctx_of(h);
  if (c == nullptr || gain == nullptr) return RET_NULL_POINTER;
  const float32_t g = sensor_skeleton::clamp_request(Semu_WARN, __func__, gain, c->dGainMin, c->dGainMax,
                                                     "%s: invalid too small dgain parameter!\n",
                                                     "%s: invalid too big dgain parameter!\n");
  for (unsigned i = 0; i < 4; i++) {
    // The four entries share one digital gain in steps of 1/1024. The upper limit 15.99 is stored
    // as 16373/1024, about 15.9893.
    c->curDgain[i] = quantised(g, 1024);
    c->curTotalGain[i] = c->curAgain[i] * c->curDgain[i];
  }
  sensor_skeleton::trace_values(Semu_INFO,
                                "%s: frame=%d dGain=[%.3f,%.3f,%.3f,%.3f] totalGain=[%.3f,%.3f,%.3f,%.3f]\n", __func__,
                                c->curDgain, c->curTotalGain);
  return RET_SUCCESS;
}

RESULT Semu_IsiGetAGainIss(IsiSensorHandle_t h, float32_t *gain) {
  return kept_out(h, gain, offsetof(SemuCtx_t, curAgain), sizeof(float32_t[4]), RET_WRONG_HANDLE, __func__);
}
RESULT Semu_IsiGetDGainIss(IsiSensorHandle_t h, float32_t *gain) {
  return kept_out(h, gain, offsetof(SemuCtx_t, curDgain), sizeof(float32_t[4]), RET_WRONG_HANDLE, __func__);
}

// Collects what AE needs from the context: current gains and times, their limits and the step
// sizes. It does not test `configured`, so before Open the values come from the zeroed context.
RESULT Semu_pIsiGetAeBaseInfoIss(IsiSensorHandle_t h, IsiSensorAeBaseInfo_t *info) {
  const SemuCtx_t *c = ctx_of(h);
  if (c == nullptr) {
    ERR(kBadHandle, __func__);
    return RET_WRONG_HANDLE;
  }
  if (info == nullptr) {
    ERR("%s: NULL pointer received!!\n", __func__);
    return RET_NULL_POINTER;
  }
  memcpy(info->curGainHdr, c->curTotalGain, sizeof c->curTotalGain);
  memcpy(info->curIntTimeHdr, c->curIntTime, sizeof c->curIntTime);
  // Entry 0 of the range arrays is filled in any mode; entry 4 is the one for linear modes and is
  // filled further down.
  sensor_skeleton::fill_limits(*c, info, 0);
  info->convGainRatio = 7.2f;
  info->nativeMode = c->header.sensorMode.nativeMode;
  info->curRatio[0] = 14.4f;
  info->curRatio[1] = 29.76f;
  info->curRatio[2] = 4.48f;
  const IsiGainInfo_t aGain = {c->aGainMin, c->aGainMax, c->aGainStep};
  const IsiGainInfo_t dGain = {c->dGainMin, c->dGainMax, c->dGainStep};
  info->aGainRange[0] = aGain;
  info->dGainRange[0] = dGain;
  // The linear fields, which AE reads in the emulator's linear modes.
  if (c->header.sensorMode.hdrMode == ISI_SENSOR_MODE_LINEAR) {
    // The single values are entry 0 of the arrays. With analog gain 3.25 and digital gain 1.5 AE
    // reads a current gain of 4.875.
    info->curGain = c->curTotalGain[0];
    info->curIntTime = c->curIntTime[0];
    sensor_skeleton::fill_limits(*c, info, 4);
    info->aGainRange[4] = aGain;
    info->dGainRange[4] = dGain;
  }
  return RET_SUCCESS;
}

RESULT Semu_IsiSetWBIss(IsiSensorHandle_t h, const IsiSensorWb_t *wb) {
  return kept_in(h, wb, offsetof(SemuCtx_t, curWb), sizeof(IsiSensorWb_t));
}
RESULT Semu_IsiGetWBIss(IsiSensorHandle_t h, IsiSensorWb_t *wb) {
  return kept_out(h, wb, offsetof(SemuCtx_t, curWb), sizeof(IsiSensorWb_t), RET_WRONG_HANDLE, nullptr);
}
RESULT Semu_IsiSetBlcIss(IsiSensorHandle_t h, const IsiSensorBlc_t *blc) {
  return kept_in(h, blc, offsetof(SemuCtx_t, curBlc), sizeof(IsiSensorBlc_t));
}
RESULT Semu_IsiGetBlcIss(IsiSensorHandle_t h, IsiSensorBlc_t *blc) {
  return kept_out(h, blc, offsetof(SemuCtx_t, curBlc), sizeof(IsiSensorBlc_t), RET_WRONG_HANDLE, nullptr);
}

RESULT Semu_IsiSetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t tpg) {
  SemuCtx_t *c = ctx_of(h);
  if (c == nullptr) return RET_NULL_POINTER;
  if (c->header.configured != 1) return RET_WRONG_STATE;
  // Only the enable flag is kept; the pattern in the request is not stored.
  c->tpgEnable = tpg.enable;
  return RET_SUCCESS;
}

RESULT Semu_IsiGetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t *tpg) {
  SemuCtx_t *c = ctx_of(h);
  if (c == nullptr || tpg == nullptr) return RET_NULL_POINTER;
  if (c->header.configured != 1) return RET_WRONG_STATE;
  tpg->enable = 0;
  c->tpgEnable = 0;
  return RET_SUCCESS;
}

// The answer is the same in every mode: black level on the sensor side, white balance by the gains
// of the ISP.
RESULT Semu_IsiGetIspStatusIss(IsiSensorHandle_t h, IsiSensorIspStatus_t *status) {
  if (h == nullptr) return RET_WRONG_HANDLE;
  if (status == nullptr) return RET_NULL_POINTER;
  status->reserved = 0;
  status->useSensorBLC = 1;
  status->useAWBMode = ISI_USE_ISP_WB_GAIN;
  return RET_SUCCESS;
}

// Builds X as a running sum of segment widths, then computes Y for the points that fall on the
// base curve. Nothing is copied to the caller until the widths have been accepted, so a refusal
// leaves the record untouched.
RESULT Semu_IsiGetExpandCurveIss(IsiSensorHandle_t h, IsiSensorExpandCurve_t *curve) {
  if (h == nullptr) return RET_NULL_POINTER;
  if (curve == nullptr) return RET_NULL_POINTER;
  uint32_t x[65] = {};
  for (unsigned i = 1; i <= 64; i++) {
    const uint8_t p = kSegments[i - 1];
    // The sum can only start with a first segment that has a width; a zero there would leave no
    // point to build on.
    if (x[i - 1] == 0 && p == 0) {
      ERR("%s: invalid paramter\n", __func__);
      return RET_INVALID_PARM;
    }
    // The first point is one less than a power of two, the later ones add full powers: 2^22 - 1 =
    // 4194303, then + 2^20 = 5242879, then + 2^12 = 5246975. From index 34 on the width entries
    // are 0 and X repeats the value at 33.
    x[i] = x[i - 1] == 0 ? (1u << p) - 1 : p == 0 ? x[i - 1] : x[i - 1] + (1u << p);
  }
  memcpy(curve->pxlog2, kSegments, sizeof kSegments);
  memcpy(curve->x, x, sizeof x);
  curve->y[0] = 0;
  float32_t slope[33];
  for (unsigned k = 0; k < 33; k++) {
    const uint32_t dx = kBaseX[k + 1] - kBaseX[k];
    // The quotient is an integer division, converted to float afterwards: segment 1 gives (2047 -
    // 1023) / (1279 - 1023) = 4. Segments of zero width get slope 0, which avoids dividing by
    // zero.
    slope[k] = dx == 0 ? 0.0f : static_cast<float32_t>((kBaseY[k + 1] - kBaseY[k]) / dx);
  }
  // Points past the base curve's last X find no segment and keep the caller's y.
  for (unsigned j = 1; j <= 64; j++)
    for (unsigned k = 0; k < 33; k++)
      if (kBaseX[k] <= x[j] && x[j] < kBaseX[k + 1])
        curve->y[j] = static_cast<uint32_t>(static_cast<float32_t>(kBaseY[k]) +
                                            static_cast<float32_t>(x[j] - kBaseX[k]) * slope[k]);
  return RET_SUCCESS;
}

}  // extern "C"

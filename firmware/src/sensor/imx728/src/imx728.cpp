// The IMX728 sensor on the shared driver skeleton: the sleep-to-standby start-up, the fixed
// manual exposure and companding set-up, and the one integration time that steers it.
#include "imx728.h"

#include <math.h>
#include <string.h>

#include <array>

#include "fw_addr.h"

// Binds the IMX728 to the shared sensor skeleton by supplying its facts, its start-up table and
// the slot functions that differ from the common ones. The expected path is the connection check,
// which moves the sensor from sleep to standby and reads its id, then Open, which loads the table,
// configures the sensor and marks the context configured, then streaming. Exposure control picks a
// time, and the integration-time setter clamps and writes it; sensor gains stay at 1.0. State
// lives in a Ctx behind the handle, and register traffic goes through the link inside it.
ISI_SENSOR_TRACERS(IMX728);

namespace {

namespace sk = sensor_skeleton;

// Times here are in seconds, while the sensor registers and the mode record use microseconds. Open
// and mode_defaults fill the limits that the setters rely on later. The fourth curIntTime belongs
// to the exposure at 0x98ec, which the integration-time setter leaves alone.
struct Ctx {
  IsiSensorCtxHeader_t header;
  // Follows the last test-pattern request, or what the getter read from the sensor.
  uint32_t testPattern;
  float32_t oneLineExpTime;
  IsiGainInfo_t aGain, dGain;
  float32_t aecMinGain, aecMaxGain, aecMinIntegrationTime, aecMaxIntegrationTime;
  float32_t aecIntegrationTimeIncrement, aecGainIncrement;
  float32_t curIntTime[4], curTotalGain[4], curAgain[4], curDgain[4];
  // Carries the register-access flag that the connection check, Open and streaming switch on
  // before their transfers.
  sk::Link link;
};

}  // namespace

// The initialiser goes by position, so each nullptr among the messages must stay in its place or
// the texts after it move to another event. A text's format specifiers must also keep matching the
// arguments it is printed with. The pair 0x1b04 and 0xff is the same write that stops the stream
// below.
const sensor_skeleton::Facts imx728::kFacts = {
    "IMX728", 0x36, &IMX728_ERROR, &IMX728_INFO, &IMX728_DEBUG,
    true, 0x1b04, 0xff, true, false, false, RET_WRONG_HANDLE,
    {0x8280, 0x8281, 0x8282, 0x8283},
    IMX728_INIT_ENTRIES, 0x0000, true, sk::kWalkIgnores, 1,
    {
        "%s: NULL pointer detected\n",
        nullptr,
        "%s: Can't allocate IMX728 context\n",
        "%s: sensor device ID %d is not supported!\n",
        "%s: Invalid I2C bus ID for desId %d\n",
        "%s: desId: %d, pipeId: %d, i2cBusId:%d\r\n",
        "%s: init_iic_access failed for pipe %d\n",
        "%s: init_des failed for desId %d\n",
        "%s: init_sensor failed for pipe %d\n",
        nullptr,
        "%s: Invalid handle or null pointer!\n",
        nullptr,
        "%s: NULL pointer detected\n",
        "%s: Invalid handle or null pointer!\n",
        "%s: register cannot be read!\n",
        "%s: register cannot be written!\n",
        "%s: No FMC selected\n",
        "%s: I2C read failed at addr 0x%04x (err=%d)\n",
        "%s: I2C write failed at addr 0x%04x (err=%d)\n",
        "%s: I2C write failed at addr 0x%04x (err=%d)\n",
        nullptr,
        "%s: Failed to read reg - %x\n",
        "%s: Failed to update reg - %x\n",
        "%s:%d Failed to read register (err=%d)\n",
        nullptr,
    }};

namespace {

using imx728::kFacts;

// The message texts begin with %s, so __func__ has to be the first argument after the format.
#define ERR(...) trace(0, IMX728_ERROR, __VA_ARGS__)
#define INFO(...) trace(0, IMX728_INFO, __VA_ARGS__)
#define WARN(...) trace(0, IMX728_WARN, __VA_ARGS__)
#define DEBUG(...) trace(0, IMX728_DEBUG, __VA_ARGS__)

// A null handle stays null through the cast, so callers can test the context in place of the
// handle.
Ctx *ctx_of(IsiSensorHandle_t h) { return static_cast<Ctx *>(h); }
sk::Link *link(IsiSensorHandle_t h) { return sk::link_of<Ctx>(h); }

RESULT rd(IsiSensorHandle_t h, uint16_t reg, uint8_t *v) { return sk::read_byte(kFacts, link(h), reg, v); }
RESULT wr(IsiSensorHandle_t h, uint16_t reg, uint8_t v) { return sk::write_reg(kFacts, link(h), reg, v); }
RESULT upd(IsiSensorHandle_t h, uint16_t reg, uint8_t mask, uint8_t v) {
  return sk::update_reg(kFacts, link(h), reg, mask, v);
}
// Bytes of a value, least significant first, to consecutive registers; every write is made.
RESULT wr_le(IsiSensorHandle_t h, uint16_t reg, uint32_t v, unsigned n) {
  // One failed byte makes the whole result RET_FAILURE, whatever code the write gave. Example:
  // 10000 is 0x2710, so four bytes at 0x98dc become 0x10, 0x27, 0, 0.
  RESULT r = RET_SUCCESS;
  for (unsigned i = 0; i < n; i++)
    if (wr(h, static_cast<uint16_t>(reg + i), static_cast<uint8_t>(v >> (8 * i))) != RET_SUCCESS) r = RET_FAILURE;
  return r;
}
uint32_t rd_le(IsiSensorHandle_t h, uint16_t reg, unsigned n) {
  uint32_t v = 0;
  for (unsigned i = 0; i < n; i++) {
    // Starting from 0 for every byte keeps a failed read from repeating the previous byte. The
    // caller gets no sign of the failure, so this suits only values that can do without one.
    uint8_t b = 0;
    (void)rd(h, static_cast<uint16_t>(reg + i), &b);
    v |= uint32_t{b} << (8 * i);
  }
  return v;
}

// Functions with a single pointer to check pass it twice.
bool missing(const char *func, const void *a, const void *b) {
  return sk::missing(kFacts, func, "%s: NULL pointer detected\n", a, b);
}

constexpr IsiSensorMode_t make_mode() {
  IsiSensorMode_t m = sk::hdr_mode_record(0, 3840, 2160, ISI_SENSOR_NATIVE_4DOL, ISI_BPAT_RGGB, 30000, 12);
  // These limits are in microseconds; mode_defaults keeps the same range in seconds, 1.388e-05 to
  // 0.03. The two must be changed together.
  m.aeInfo.intTimeRange[0] = {13.88f, 30000.0f};
  // With minimum and maximum both 1.0, exposure control has no gain to work with and steers by
  // time alone.
  m.aeInfo.aGainRange[0] = {1.0f, 1.0f, 1.0f};
  m.aeInfo.dGainRange[0] = {1.0f, 1.0f, 1.0f};
  return m;
}

// The start-up list: five runs of 560 registers, single settings with the fixed rows among
// them, the register-map block and the end row. Values the list does not fix are placeholders
// (the runs and single settings on registers no driver step or exposure uses).
constexpr uint16_t kRunStart[5] = {0x0070, 0x02f0, 0x0570, 0x07f0, 0x0a70};
constexpr uint32_t kNormGains[5] = {0x3000, 0x5000, 0, 0xe000, 0x3000};
constexpr std::array<IsiRegTableEntry_t, IMX728_INIT_ENTRIES> make_init() {
  // Starts zeroed and is filled first with the runs and placeholders; the fixed rows then
  // overwrite single positions. The fixed rows must therefore come after the fills, or the
  // placeholders would replace them.
  std::array<IsiRegTableEntry_t, IMX728_INIT_ENTRIES> t = {};
  unsigned at = 0;
  for (uint16_t start : kRunStart)
    for (unsigned k = 0; k < 560; k++) t[at++] = {static_cast<uint16_t>(start + k), 0};
  t[0].value = 0x76, t[1].value = 0x04, t[2].value = 0x99, t[3].value = 0x04;
  uint16_t single = 0x3000;
  // Begins at entry 2800, after five runs of 560, and goes up to entry 6241.
  for (; at < 6242; at++) t[at] = {single++, 0};
  // Each row pair sets 0xffff to 5 and straight back to 0, so the entries after it are again
  // written in the mode that the rest of the driver uses.
  for (unsigned e : {2840u, 2876u}) t[e] = {0xffff, 5}, t[e + 1] = {0xffff, 0};
  t[3623] = {0xfffd, 0};
  // The normalisation gains as Open writes them: 0x3000, 0x5000, 0 (16 bits), 0xe000 (16 bits), ...
  const uint8_t norm[20] = {0x00, 0x30, 0, 0, 0x00, 0x50, 0, 0, 0, 0, 0x00, 0xe0, 0x00, 0x30, 0, 0, 0x00, 0x50, 0, 0};
  // These 20 bytes cover 0x9c60 to 0x9c73, the first 20 of the 24 that hdr_configure writes. Both
  // places must give the same bytes, or Open would change gains the list had just set.
  for (unsigned i = 0; i < 20; i++) t[3831 + i] = {static_cast<uint16_t>(0x9c60 + i), norm[i]};
  for (unsigned i = 0; i < 75; i++) t[6130 + i] = {static_cast<uint16_t>(0xa198 + i), 0};
  for (unsigned e : {4000u, 5000u, 6000u, 6220u}) t[e] = {0xffff, 0};
  // The block of 1680 registers is enclosed by 0xffff set to 1 here and back to 0 at entry 7923.
  // Its last register is 0xffaf, so the block itself does not touch 0xffff.
  t[6242] = {0xffff, 1};
  for (unsigned i = 0; i < 1680; i++) t[6243 + i] = {static_cast<uint16_t>(0xf920 + i), 0};
  t[7923] = {0xffff, 0};
  // The end row must be the last of the 7925 entries; its register 0x0000 is the end value given
  // in kFacts.
  t[7924] = {0x0000, 0};
  return t;
}
// Built at compile time, so the table takes neither stack nor start-up time, and an index past its
// end would stop the build.
constexpr auto kInit = make_init();
static_assert(kNormGains[0] == 0x3000, "the normalisation gains of the list and of Open agree");

// The -1 for a failed read lies outside the byte range, so it matches no state that callers
// compare with. They use 2 for sleep and 4 for standby.
int32_t sensor_state(IsiSensorHandle_t h) {
  uint8_t v = 0;
  if (rd(h, 0x2cac, &v) != RET_SUCCESS) {
    ERR("%s: Failed to read sensor state!\n", __func__);
    return -1;
  }
  return v;
}

// Works only from the sleep state, so a second call on a sensor already in standby fails. The
// connection check treats that failure as a warning.
RESULT set_clk_standby(IsiSensorHandle_t h) {
  INFO("%s (enter)\n", __func__);
  if (missing(__func__, h, h)) return RET_NULL_POINTER;
  if (sensor_state(h) != 2) {
    ERR("%s:INCK can be set in Sleep State only.\n", __func__);
    return RET_FAILURE;
  }
  static const struct {
    uint16_t reg;
    uint8_t value;
    const char *text;
  } kSteps[] = {{0x1b20, 0x18, "%s: Failed to set input clock frequency!\n"},
                {0x1b1c, 0x01, "%s: Couldn't enable INCK frequency!\n"},
                {0x1b05, 0xff, "%s: Couldn't set to standby state!\n"}};
  // The order counts: the clock is chosen and enabled before the sensor is told to leave sleep.
  // The first failed write ends the sequence, so standby is not requested on a clock that was not
  // set.
  for (const auto &s : kSteps)
    if (wr(h, s.reg, s.value) != RET_SUCCESS) {
      ERR(s.text, __func__);
      return RET_FAILURE;
    }
  // The sensor needs time to change state; reading the state straight away could still show sleep.
  osSleep(30);
  if (sensor_state(h) != 4) {
    ERR("%s: Couldn't transition from Sleep to Standby state!\n", __func__);
    return RET_FAILURE;
  }
  // Selects register-map mode 0, which the later register writes expect.
  if (wr(h, 0xffff, 0) != RET_SUCCESS) {
    ERR("%s: Couldn't write regmap mode!\n", __func__);
    return RET_FAILURE;
  }
  osSleep(1);
  INFO("%s (exit) result = %d\n", __func__, RET_SUCCESS);
  return RET_SUCCESS;
}

// Run from hdr_configure at Open, so the sensor has a defined exposure before the first setter
// call. All times are attempted before the result is looked at, and the gains are written only if
// the times went through.
RESULT init_fixed_exposure(IsiSensorHandle_t h) {
  RESULT r = RET_SUCCESS;
  // The values are microseconds, 10 ms twice and 56 microseconds for the third exposure;
  // mode_defaults reads them back to fill curIntTime.
  for (const auto &[reg, us] : {std::pair<uint16_t, uint32_t>{0x98dc, 10000}, {0x98e4, 10000}, {0x98ec, 56}})
    if (wr_le(h, reg, us, 4) != RET_SUCCESS) r = RET_FAILURE;
  if (r != RET_SUCCESS) {
    ERR("%s: Failed to set fixed exposure values!\n", __func__);
    return RET_FAILURE;
  }
  for (const auto &[reg, code] : {std::pair<uint16_t, uint32_t>{0x98f8, 240}, {0x98fc, 75}, {0x9900, 21}, {0x9904, 33},
                                  {0x9908, 84}}) {
    if (wr_le(h, reg, code, 2) != RET_SUCCESS) r = RET_FAILURE;
    // The gain code is 17 bits wide: 16 bits go to two registers and the top one to bit 0 of the
    // third. For 240 that gives 0xf0, 0x00 and a cleared bit; the other bits of the third register
    // are left as they are.
    if (upd(h, static_cast<uint16_t>(reg + 2), 0x01, static_cast<uint8_t>(code >> 16)) != RET_SUCCESS) r = RET_FAILURE;
  }
  if (r != RET_SUCCESS) {
    ERR("%s: Failed to set fixed gain values!\n", __func__);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// The curve must end with a row of negative values, since the walk over the points looks one row
// ahead.
RESULT hdr_configure(IsiSensorHandle_t h, const int32_t (*curve)[2]) {
  if (missing(__func__, h, curve)) return RET_NULL_POINTER;
  RESULT r = RET_SUCCESS;
  // The same set of gains goes to two places 12 bytes apart. A failure skips the rest of its own
  // set, but the second set is still tried.
  for (uint16_t base : {uint16_t{0x9c60}, uint16_t{0x9c6c}})
    if (wr_le(h, base, 0x3000, 4) != RET_SUCCESS || wr_le(h, base + 4, 0x5000, 4) != RET_SUCCESS ||
        wr_le(h, base + 8, 0, 2) != RET_SUCCESS || wr_le(h, base + 10, 0xe000, 2) != RET_SUCCESS)
      r = RET_FAILURE;
  if (r != RET_SUCCESS) {
    ERR("%s: Failed when setting HDR Normalization gains!\n", __func__);
    return RET_FAILURE;
  }
  const int32_t(*point)[2] = curve;
  // All 17 control points of the sensor are written, however short the curve is. Each takes 8
  // bytes, with the input at the base and the output 4 bytes later, so point 16 sits at 0xa218 and
  // 0xa21c.
  for (unsigned i = 0; i < 17; i++) {
    const uint16_t base = static_cast<uint16_t>(0xa198 + 8 * i);
    // Both coordinates are written before either result is tested, so a failed input does not keep
    // the output from being sent.
    const bool x = wr_le(h, base, static_cast<uint32_t>((*point)[0]), 3) == RET_SUCCESS;
    const bool y = wr_le(h, base + 4, static_cast<uint32_t>((*point)[1]), 3) == RET_SUCCESS;
    if (!x || !y) {
      ERR("%s: Failed to write control point %d\n", __func__, i);
      return RET_FAILURE;
    }
    // Moves on only when the next row is a real point. A shorter curve therefore repeats its last
    // point in the remaining slots, and the end row itself is not written.
    if (point[1][0] >= 0 && point[1][1] >= 0) point++;
  }
  if (init_fixed_exposure(h) != RET_SUCCESS) {
    ERR("%s: Failed to set initial exposure values!\n", __func__);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// Turns the sensor's own exposure and white-balance control to manual first, then sets the time
// units, and only then lets hdr_configure write times in those units. The first failing step stops
// the sequence and names itself in the log.
RESULT configure(IsiSensorHandle_t h) {
  if (missing(__func__, h, h)) return RET_NULL_POINTER;
  struct Step {
    RESULT (*run)(IsiSensorHandle_t);
    const char *text;
  };
  // The lambdas capture nothing, which is what lets them convert to the plain function pointer in
  // Step.
  static const Step kSteps[] = {
      {[](IsiSensorHandle_t x) { return wr(x, 0x98ac, 3); }, "%s: Couldn't set full manual AE mode!\n"},
      {[](IsiSensorHandle_t x) { return wr(x, 0xa248, 0); }, "%s: Couldn't set full manual white balance mode!\n"},
      {[](IsiSensorHandle_t x) { return upd(x, 0x1808, 0x01, 0); }, "%s: Couldn't enable full manual WB mode!\n"},
      {[](IsiSensorHandle_t x) { return wr(x, 0x98e0, 3); }, "%s: Couldn't write SP1 exposure time unit!\n"},
      {[](IsiSensorHandle_t x) { return wr(x, 0x98e8, 3); }, "%s: Couldn't write SP2 exposure time unit!\n"},
      {[](IsiSensorHandle_t x) { return wr(x, 0x98f0, 3); }, "%s: Couldn't write SP1 VS exposure time unit!\n"},
      {[](IsiSensorHandle_t x) { return hdr_configure(x, imx728_hdr_24bit); },
       "%s: Couldn't configure sensor for HDR mode!\n"},
      {[](IsiSensorHandle_t x) {
         // All four writes are made before the results are combined. The combined value only tells
         // success from failure; it need not equal any single error code, and the loop below tests
         // nothing more.
         const RESULT a = wr(x, 0x1708, 0), b = wr(x, 0x1709, 0), c = wr(x, 0x170a, 0), d = wr(x, 0x1b40, 0);
         return a | b | c | d;
       },
       "%s: Error disabling metadata!\n"},
      {[](IsiSensorHandle_t x) {
         // The second register is touched only if the first write worked, and its bit 7 is kept.
         const RESULT r = wr(x, 0x9728, 0x16);
         return r != RET_SUCCESS ? r : upd(x, 0x9729, 0x7f, 0);
       },
       "%s: Failed to set Bitdepth Mode!\n"},
      {[](IsiSensorHandle_t x) { return upd(x, 0xec7e, 0x07, 2); }, "%s: Failed to set Image Output mode!\n"},
      {[](IsiSensorHandle_t x) {
         const RESULT a = wr(x, 0xec12, 0x28), b = wr(x, 0xec13, 0), c = wr(x, 0xec14, 0);
         return a | b | c;
       },
       "%s: Failed to disable Optical Black output!\n"},
      {[](IsiSensorHandle_t x) { return wr(x, 0x1761, 0); }, "%s: Failed disabling skew calibration!\n"},
      {[](IsiSensorHandle_t x) { return upd(x, 0x9714, 0x07, 0x07); }, "%s: Failed to set Sub Pixel0 register!\n"},
      {[](IsiSensorHandle_t x) { return upd(x, 0xb684, 0x07, 0x07); }, "%s: Failed to set Sub Pixel1 register!\n"},
  };
  for (const Step &s : kSteps)
    if (s.run(h) != RET_SUCCESS) {
      ERR(s.text, "IMX728_Configure");
      return RET_FAILURE;
    }
  return RET_SUCCESS;
}

// Open must have set oneLineExpTime before this runs. The result is RET_SUCCESS even if a register
// write here fails, since those results are dropped.
RESULT mode_defaults(IsiSensorHandle_t h) {
  Ctx *c = ctx_of(h);
  INFO("%s: (enter)\n", __func__);
  c->aecIntegrationTimeIncrement = c->oneLineExpTime;
  c->aecGainIncrement = 1.0f;
  // These two limits, in seconds, are what the integration-time setter clamps to, so a time set
  // before Open would be held to limits that are not in place yet.
  c->aecMinIntegrationTime = 1.388e-05f;
  c->aecMaxIntegrationTime = 0.03f;
  DEBUG("%s: AecMaxIntegrationTime = %f\n", __func__, double{c->aecMaxIntegrationTime});
  // Takes the times from the sensor instead of repeating constants: 10000 microseconds becomes
  // 0.01 s for the first three, and 56 becomes 0.000056 s for the fourth.
  const float32_t t = static_cast<float32_t>(rd_le(h, 0x98dc, 4)) / 1000000.0f;
  c->curIntTime[0] = c->curIntTime[1] = c->curIntTime[2] = t;
  c->curIntTime[3] = static_cast<float32_t>(rd_le(h, 0x98ec, 4)) / 1000000.0f;
  for (float32_t &g : c->curTotalGain) g = 1.0f;
  // Writes 0 and 1 in turn: 0 at even offsets from 0xa2a8 and 1 at odd ones.
  for (uint16_t i = 0; i < 8; i++) (void)wr(h, static_cast<uint16_t>(0xa2a8 + i), i % 2);
  (void)wr(h, 0xa690, 2);
  (void)wr(h, 0xa691, 1);
  (void)wr(h, 0x0064, 0);
  INFO("%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

// Backs the black-level, white-balance and expand-curve slots, which touch no register on this
// sensor. The getters among them report success without filling the caller's record.
RESULT accept(const char *func, IsiSensorHandle_t h, const void *record) {
  return missing(func, h, record) ? RET_NULL_POINTER : RET_SUCCESS;
}

// A getter's refusals: 8 for a NULL handle, 9 for a NULL output.
constexpr sk::Refusal kGetter = {"%s: Invalid sensor handle (NULL pointer detected)\n", RET_WRONG_HANDLE,
                                 "%s: NULL pointer detected\n", RET_NULL_POINTER};

}  // namespace

extern "C" {

IsiCamDrvConfig_t IMX728_IsiCamDrvConfig = {
    IMX728_CHIP_ID, fw_addr_from_ptr(reinterpret_cast<const void *>(&IMX728_IsiGetSensorIss)), 0, {}, 0, 0};

const IsiSensorMode_t pimx728_mode_info[IMX728_MODES] = {make_mode()};

// Points into static data, so it stays valid for the whole run of the program.
const IsiRegTableEntry_t *const IMX728_3840x2160_init = kInit.data();

// Inputs grow by a factor of about 2.12 from row to row, up to the 24-bit maximum 16777215, and
// outputs end at the 12-bit maximum 4095. The 17 points fill the sensor's 17 slots exactly; the
// end row must stay, because hdr_configure looks one row ahead.
const int32_t imx728_hdr_24bit[18][2] = {
    {100, 100},       {212, 175},       {450, 308},       {954, 423},        {2024, 624},      {4293, 762},
    {9106, 1003},     {19313, 1167},    {40963, 1456},    {86883, 1652},     {184279, 1998},   {390856, 2233},
    {829005, 2646},   {1758320, 2928},  {3729396, 3423},  {7910050, 3759},   {16777215, 4095}, {-1, -1},
};

RESULT IMX728_IsiGetSensorIss(IsiSensor_t *s) {
  // The skeleton's own checks come first, so a refused call returns before any slot is filled
  // here.
  if (RESULT r = sk::get_sensor(kFacts, s); r != RET_SUCCESS) return r;
  ISI_SENSOR_FILL_SLOTS(s, IMX728);
  ISI_SENSOR_FILL_COLOUR_SLOTS(s, IMX728);
  // These two slots are assigned by hand, apart from the ones the macros fill.
  s->pIsiGetAeBaseInfoIss = IMX728_IsiGetAeBaseInfoIss;
  s->pIsiExcuteExpControlIss = IMX728_IsiExcuteExpControlIss;
  return RET_SUCCESS;
}

ISI_SENSOR_LIFECYCLE(IMX728, Ctx, kFacts)
ISI_SENSOR_TRANSFERS(IMX728, Ctx, kFacts)
ISI_SENSOR_GROUP_WRITE(IMX728, Ctx, kFacts)
RESULT IMX728_IsiUpdateRegIss(IsiSensorHandle_t h, uint16_t a, uint8_t m, uint8_t v) { return upd(h, a, m, v); }
RESULT imx728_sensor_framecount(IsiSensorHandle_t h) { return sk::frame_count(kFacts, link(h), __func__); }

RESULT IMX728_IsiGetRevisionIss(IsiSensorHandle_t h, uint32_t *v) {
  if (missing(__func__, h, v)) return RET_NULL_POINTER;
  uint8_t hi = 0, lo = 0;
  // The single | makes both reads happen even if one fails, and *v is written in either case, so
  // callers must look at the result before using the id. Bytes 0x18 and 0x01 give 0x1801.
  const RESULT r = rd(h, 0x8385, &hi) | rd(h, 0x8384, &lo);
  *v = uint32_t{hi} << 8 | lo;
  return r;
}

RESULT IMX728_IsiCheckConnectionIss(IsiSensorHandle_t h) {
  INFO("%s (enter)\n", __func__);
  if (missing(__func__, h, h)) return RET_NULL_POINTER;
  // Register access has to be on before the first transfer, which is the state read inside
  // set_clk_standby.
  ctx_of(h)->link.regAccessEnabled = 1;
  INFO("========= IMX728 Latest With 2A =========\n");
  // A failed move to standby is only logged; the id decides the result. A sensor that has already
  // left sleep can thus still pass the check.
  if (RESULT r = set_clk_standby(h); r != RET_SUCCESS) WARN("%s: Powerup and Standby Failed! (err=%d)\n", __func__, r);
  uint32_t id = 0;
  if (RESULT r = IMX728_IsiGetRevisionIss(h, &id); r != RET_SUCCESS) {
    ERR("%s: Read Sensor ID Error! (err=%d)\n", __func__, r);
    return r;
  }
  if ((id & 0xffff) != IMX728_CHIP_ID) {
    ERR("%s: ChipID =0x%x sensor_id=%x error!\n", __func__, IMX728_CHIP_ID, id);
    return RET_FAILURE;
  }
  INFO("%s ChipID = 0x%08x, sensor_id = 0x%08x, success!\n", __func__, IMX728_CHIP_ID, id);
  INFO("%s: check connection done\n", __func__);
  return RET_SUCCESS;
}

RESULT IMX728_IsiOpenIss(IsiSensorHandle_t h, uint32_t index) {
  INFO("%s (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (c == nullptr) {
    ERR("%s: Invalid sensor handle (NULL pointer detected)\n", __func__);
    return RET_WRONG_HANDLE;
  }
  // Any nonzero streaming value refuses the call, not only the value 1 for a running stream.
  if (c->header.streaming != 0) return RET_WRONG_STATE;
  c->link.regAccessEnabled = 1;
  // The index is stored before it is checked, so after a refusal the header holds the refused
  // index.
  c->header.sensorMode.index = index;
  if (index != pimx728_mode_info[0].index) {
    ERR("%s: Invalid SensorDefaultMode\n", __func__);
    return RET_NULL_POINTER;
  }
  // The result of the list is not looked at, so a write refused in it does not end Open by itself.
  // The configuration steps that follow do check their writes.
  sk::walk(kFacts, c->link, IMX728_3840x2160_init, IMX728_INIT_ENTRIES);
  osSleep(1);
  const IsiSensorMode_t &m = pimx728_mode_info[0];
  // Copying the whole record also replaces the index stored above; the mode getter, the
  // capabilities and the exposure info read this copy.
  c->header.sensorMode = m;
  c->oneLineExpTime = 1.388e-05f;
  c->aecMinGain = c->aecMaxGain = 1.0f;
  c->aGain = m.aeInfo.aGainRange[0];
  c->dGain = m.aeInfo.dGainRange[0];
  c->header.maxFps = c->header.currentFps = m.fps;
  // The lower limit of one frame per second, in thousandths, keeps fps / 1000 in the rate setter
  // from becoming 0 and being used as a divisor.
  c->header.minFps = 1000;
  DEBUG("%s: IMX728 System-Reset executed\n", __func__);
  if (RESULT r = configure(h); r != RET_SUCCESS) {
    ERR("%s: Configuring Sensor failed. (err=%d)\n", __func__, r);
    return r;
  }
  if (RESULT r = mode_defaults(h); r != RET_SUCCESS) {
    ERR("%s: IMX728_SetModeInitParameters failed. (err=%d)\n", __func__, r);
    return r;
  }
  // Set only after every step has passed; streaming and the test-pattern calls refuse to work
  // until it is 1.
  c->header.configured = 1;
  INFO("%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT IMX728_IsiSetStreamingIss(IsiSensorHandle_t h, uint32_t on) {
  INFO("%s (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, c, c)) return RET_NULL_POINTER;
  if (c->header.configured != 1) return RET_WRONG_STATE;
  c->link.regAccessEnabled = 1;
  if (on == 1) {
    // Starting takes two writes to the same register, in this order, and the second is sent only
    // if the first succeeded.
    RESULT r = wr(h, 0x1b04, 0x5c);
    if (r == RET_SUCCESS) r = wr(h, 0x1b04, 0xa3);
    if (r != RET_SUCCESS) {
      ERR("%s: Failed to start sensor stream!\n", __func__);
      return RET_FAILURE;
    }
  } else if (wr(h, 0x1b04, 0xff) != RET_SUCCESS) {
    ERR("%s: Failed to Stop sensor stream!\n", __func__);
    return RET_FAILURE;
  }
  // The streaming state changes only after the sensor has accepted the command; a failed write
  // returns earlier and leaves it as it was.
  return sk::streaming_set(kFacts, __func__, c->header, on, c->header.sensorMode.index);
}

// Closing is a stop whose result is dropped, so a sensor that was not configured also closes with
// success.
RESULT IMX728_IsiCloseIss(IsiSensorHandle_t h) {
  if (h == nullptr) return RET_WRONG_HANDLE;
  (void)IMX728_IsiSetStreamingIss(h, 0);
  return RET_SUCCESS;
}

RESULT IMX728_IsiGetModeIss(IsiSensorHandle_t h, IsiSensorMode_t *m) {
  // Either null pointer gives RET_WRONG_HANDLE here, while the enumeration below answers
  // RET_NULL_POINTER for the same mistake.
  if (h == nullptr || m == nullptr) return RET_WRONG_HANDLE;
  *m = ctx_of(h)->header.sensorMode;
  return RET_SUCCESS;
}

// Reads the mode table and not the context, so it works before Open.
RESULT IMX728_IsiEnumModeIss(IsiSensorHandle_t h, IsiSensorEnumMode_t *e) {
  if (missing(__func__, h, e)) return RET_NULL_POINTER;
  if (e->index != 0) return RET_OUT_OF_RANGE;
  e->mode = pimx728_mode_info[0];
  return RET_SUCCESS;
}

RESULT IMX728_IsiGetCapsIss(IsiSensorHandle_t h, IsiSensorCaps_t *caps) {
  if (h == nullptr || caps == nullptr) {
    ERR("%s: NULL pointer detected\n", __func__);
    return RET_WRONG_HANDLE;
  }
  const IsiSensorMode_t &m = ctx_of(h)->header.sensorMode;
  sk::fill_caps(m, caps);
  return RET_SUCCESS;
}

// Reports that white balance is applied by the ISP, which fits the white-balance setter here
// accepting gains without writing them.
RESULT IMX728_IsiGetIspStatusIss(IsiSensorHandle_t h, IsiSensorIspStatus_t *s) {
  if (missing(__func__, h, s)) return RET_NULL_POINTER;
  *s = IsiSensorIspStatus_t{0, 0, ISI_USE_ISP_WB_GAIN};
  return RET_SUCCESS;
}

RESULT IMX728_IsiSetBlcIss(IsiSensorHandle_t h, const IsiSensorBlc_t *b) { return accept(__func__, h, b); }
RESULT IMX728_IsiGetBlcIss(IsiSensorHandle_t h, IsiSensorBlc_t *b) { return accept(__func__, h, b); }
RESULT IMX728_IsiSetWBIss(IsiSensorHandle_t h, const IsiSensorWb_t *w) { return accept(__func__, h, w); }
RESULT IMX728_IsiGetWBIss(IsiSensorHandle_t h, IsiSensorWb_t *w) { return accept(__func__, h, w); }
RESULT IMX728_IsiGetExpandCurveIss(IsiSensorHandle_t h, IsiSensorExpandCurve_t *c) { return accept(__func__, h, c); }

RESULT IMX728_IsiSetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t tpg) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, c, c)) return RET_NULL_POINTER;
  if (c->header.configured != 1) return RET_WRONG_STATE;
  RESULT r = RET_SUCCESS;
  if (tpg.enable == 1) {
    static const IsiRegTableEntry_t kOn[] = {{0x1a28, 0x01}, {0x1a2a, 0x80}, {0x1a2b, 0x00}, {0x1a30, 0xff},
                                             {0x1a31, 0x0f}, {0x1a32, 0x00}, {0xb58e, 0x01}, {0xb58f, 0x02},
                                             {0xb6c4, 0x01}, {0xb6c5, 0x02}};
    for (const IsiRegTableEntry_t &e : kOn) r = wr(h, e.reg, static_cast<uint8_t>(e.value));
  }
  c->testPattern = tpg.enable;
  INFO("%s: (exit)\n", __func__);
  return r;
}

RESULT IMX728_IsiGetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t *tpg) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, c, tpg)) return RET_NULL_POINTER;
  if (c->header.configured != 1) return RET_WRONG_STATE;
  uint8_t v = 0;
  if (rd(h, 0xb58e, &v) == RET_SUCCESS) {
    // Bit 0 decides whether the pattern is on, and the whole byte is reported as the pattern only
    // in that case. After the setter's 0x01 both come back as 1.
    tpg->enable = v & 1u;
    if (tpg->enable == 1) tpg->pattern = v;
    c->testPattern = tpg->enable;
  }
  return RET_SUCCESS;
}

RESULT IMX728_IsiSetFpsIss(IsiSensorHandle_t h, uint32_t fps) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (c == nullptr) {
    ERR("%s: Invalid sensor handle (NULL pointer detected)\n", __func__);
    return RET_WRONG_HANDLE;
  }
  // The rate can change only in standby, state 4, so it has to be set before streaming starts.
  if (sensor_state(h) != 4) {
    ERR("%s: FPS can be set in Standby State only.\n", __func__);
    return RET_WRONG_STATE;
  }
  if (sk::fps_refused(kFacts, __func__, fps, c->header, "%s: FPS cannot be greater than %d.\n",
                      "%s: FPS cannot be less than %d.\n", false) != RET_SUCCESS)
    return RET_FAILURE;
  INFO("Set fps with hts\n");
  // The register value falls as the rate rises: 30000 gives 180000 / 30 = 6000, or 0x1770, and
  // 25000 gives 7200. Dividing fps by 1000 first drops fractions of a frame, so 29970 counts as
  // 29.
  const uint32_t value = 180000u / (fps / 1000u);
  static const struct {
    uint16_t reg;
    unsigned shift;
    const char *text;
  } kWrites[] = {{0xec08, 0, "%s: Failed to set FPS_L! (err=%d)\n"},
                 {0xec09, 8, "%s: Failed to set FPS_H! (err=%d)\n"},
                 {0x9630, 0, "%s: Failed to set FPS_APL_L! (err=%d)\n"},
                 {0x9631, 8, "%s: Failed to set FPS_APL_H! (err=%d)\n"}};
  // The same value goes to two register pairs, low byte first. The getter reads back only the pair
  // at 0x9630.
  for (const auto &w : kWrites)
    if (RESULT r = wr(h, w.reg, static_cast<uint8_t>(value >> w.shift)); r != RET_SUCCESS) {
      ERR(w.text, __func__, r);
      return RET_FAILURE;
    }
  // Recorded only once all four writes have succeeded.
  c->header.currentFps = fps;
  INFO("%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT IMX728_IsiGetFpsIss(IsiSensorHandle_t h, uint32_t *fps) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, c, fps)) return RET_NULL_POINTER;
  uint8_t lo = 0, hi = 0;
  if (RESULT r = rd(h, 0x9630, &lo) | rd(h, 0x9631, &hi); r != RET_SUCCESS) {
    ERR("%s: Failed to Get FPS! (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  const uint32_t value = uint32_t{hi} << 8 | lo;
  *fps = value == 0 ? 0 : 180000u / value * 1000u;
  sk::fps_poll(kFacts, c->link, "imx728_sensor_framecount");
  return RET_SUCCESS;
}

// Only computes; it writes no register and needs the handle just for the null check. The caller
// passes the resulting time on to the integration-time setter, which applies the upper limit.
RESULT IMX728_IsiExcuteExpControlIss(IsiSensorHandle_t h, const IsiSensorExpParam_t *in, IsiSensorExpParam_t *out) {
  INFO("%s: (enter)\n", __func__);
  if (h == nullptr || in == nullptr || out == nullptr) {
    ERR("%s: NULL pointer detected\n", __func__);
    return RET_WRONG_HANDLE;
  }
  INFO("%s: input intTime: %02f, again: %02f, dgain:%02f, ratio[0]: %f\n", __func__, double{in->intTime[0]},
       double{in->aGain[0]}, double{in->dGain[0]}, double{in->ratio[0]});
  for (unsigned i = 0; i < 4; i++) out->aGain[i] = out->dGain[i] = 1.0f;
  // Whole hundredths of a second; a request that is not a finite positive time gets the least.
  const float32_t scaled = in->intTime[0] * 100.0f;
  // Cuts to whole hundredths: 0.025 s scales to 2.5, becomes 2 and yields 0.02 s. The upper bound
  // keeps the conversion to int32_t defined, and NaN fails both comparisons and so yields 0.
  float32_t t = scaled >= 1.0f && scaled < 1e6f ? static_cast<float32_t>(static_cast<int32_t>(scaled)) / 100.0f : 0.0f;
  INFO("%s: input intTime(s): %02f, output1 intTime(s): %02f.\n", __func__, double{in->intTime[0]}, double{t});
  // Anything below one hundredth, such as 0.004 s, came out as 0 above and is raised to 0.01 s.
  if (t == 0.0f) t = 0.01f;
  for (float32_t &v : out->intTime) v = t;
  out->ispDGain = 1.0f;
  INFO("%s: input intTime(s): %02f, output2 intTime(s): %02f.\n", __func__, double{in->intTime[0]}, double{t});
  INFO("%s: realGain: %02f, ISPDigitalGain: %02f\n", __func__, double{in->ispDGain}, double{out->ispDGain});
  INFO("%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT IMX728_IsiSetIntTimeIss(IsiSensorHandle_t h, float32_t *t) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (c == nullptr) {
    ERR("%s: Invalid sensor handle (NULL pointer detected)\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (missing(__func__, t, t)) return RET_NULL_POINTER;
  // A request of exactly 0 means the default of 10 ms and skips the clamping.
  uint32_t us = 10000;
  if (t[0] != 0.0f) {
    INFO("%s:Set SensorIntTime->intTime[0] %f (s) .\n", __func__, double{t[0]});
    // The limits come from the context, so Open must have run. With them, 0.5 s becomes 30000
    // microseconds, and the lower limit of 13.88 is cut to 13 by the conversion below.
    const float32_t lo = c->aecMinIntegrationTime * 1000000.0f, hi = c->aecMaxIntegrationTime * 1000000.0f;
    float32_t m = t[0] * 1000000.0f;
    m = isnan(m) || m < lo ? lo : m > hi ? hi : m;  // NaN like a request below the range
    us = static_cast<uint32_t>(m);
    INFO("%s: set expTimeus = %d\n", __func__, us);
  }
  const uint8_t b[4] = {static_cast<uint8_t>(us), static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us >> 16),
                        static_cast<uint8_t>(us >> 24)};
  RESULT r = RET_SUCCESS;
  // All four registers are written even if one fails, and the results are combined. The third
  // exposure at 0x98ec is left out, so it keeps the 56 microseconds from Open.
  for (uint16_t reg : {0x98dc, 0xc198, 0x98e4, 0xc1a0}) r |= sk::write_group(kFacts, link(h), reg, b, 4);
  // Derived from the value written and not from the request, so the stored time includes the
  // clamping: a request of 0.5 s is kept as 0.03.
  const float32_t s = static_cast<float32_t>(us) / 1000000.0f;
  c->curIntTime[0] = c->curIntTime[1] = c->curIntTime[2] = s;
  INFO("%s: frame=%d intTime=[%.6f,%.6f,%.6f] expTimeus=%u\n", __func__, g_Sensor_frame_count, double{s}, double{s},
       double{s}, us);
  INFO("%s: (exit)\n", __func__);
  return r;
}

RESULT IMX728_IsiSetAGainIss(IsiSensorHandle_t h, float32_t *g) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, c, g)) return RET_NULL_POINTER;
  RESULT r = RET_SUCCESS;
  // The requested gain is not used beyond the null check. The codes are the low bytes of those set
  // in init_fixed_exposure, so both lists have to change together.
  for (const auto &[reg, code] : {std::pair<uint16_t, uint8_t>{0x98f8, 240}, {0x98fc, 75}, {0x9900, 21}, {0x9904, 33},
                                  {0x9908, 84}})
    r |= wr(h, reg, code);
  for (float32_t &v : c->curAgain) v = 1.0f;
  sk::trace_values(IMX728_INFO, "%s: frame=%d aGain=[%.3f,%.3f,%.3f,%.3f]\n", __func__, c->curAgain);
  return r;
}

RESULT IMX728_IsiSetDGainIss(IsiSensorHandle_t h, float32_t *g) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, c, g)) return RET_NULL_POINTER;
  const RESULT r = wr(h, 0x9918, 0);
  for (unsigned i = 0; i < 4; i++) {
    c->curDgain[i] = 1.0f;
    // Uses the analog gains as the last analog setter left them, so that setter should run first
    // for the total to be current.
    c->curTotalGain[i] = c->curAgain[i] * c->curDgain[i];
  }
  sk::trace_values(IMX728_INFO, "%s: frame=%d dGain=[%.3f,%.3f,%.3f,%.3f] totalGain=[%.3f,%.3f,%.3f,%.3f]\n",
                   __func__, c->curDgain, c->curTotalGain);
  return r;
}

ISI_SENSOR_KEPT_GETTERS(IMX728, Ctx, kFacts, kGetter)

RESULT IMX728_IsiGetAeBaseInfoIss(IsiSensorHandle_t h, IsiSensorAeBaseInfo_t *info) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (c == nullptr) {
    ERR("%s: Invalid sensor handle (NULL pointer detected)\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (info == nullptr) {
    ERR("%s: NULL pointer received!!\n", __func__);
    return RET_NULL_POINTER;
  }
  // Only the native HDR mode has the limits and fourfold values reported below.
  if (c->header.sensorMode.hdrMode != ISI_SENSOR_MODE_HDR_NATIVE) {
    INFO("%s:not support this mode!\n", __func__);
    return RET_NOT_SUPPORT;
  }
  sk::fill_limits(*c, info, 0);
  info->aGainRange[0] = c->aGain;
  info->dGainRange[0] = c->dGain;
  // The size is that of the destination, so the context's four floats must be at least as many as
  // the record's array holds.
  memcpy(info->curGainHdr, c->curTotalGain, sizeof info->curGainHdr);
  memcpy(info->curIntTimeHdr, c->curIntTime, sizeof info->curIntTimeHdr);
  info->nativeMode = c->header.sensorMode.nativeMode;
  uint8_t hi = 0, lo = 0;
  (void)rd(h, 0x67e1, &hi);
  (void)rd(h, 0x67e0, &lo);
  const uint32_t normal = uint32_t{hi} << 8 | lo;
  INFO("%s:normal gain from reg is %04x!\n", __func__, normal);
  info->normalGainValid = 1;
  // The register is a fixed-point factor with 15 fraction bits: 0x8000 gives 1.0 and 0xffff just
  // under 2.0.
  info->normalGain = static_cast<float32_t>(normal / 32768.0);
  INFO("%s:normal gain magnification factor is %f!\n", __func__, double{info->normalGain});
  INFO("%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

}  // extern "C"

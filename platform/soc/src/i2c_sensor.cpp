// The image-sensor kind: a register map with 2-byte addresses driven by a row of sensor facts
// (power-up registers, streaming bit, frame counter, the exposure registers with their delays
// and how they decode, a group register). Written exposure bytes wait in a queue until the
// frame they apply to; bytes written inside a group wait for its close and then go out whole.
#include <errno.h>
#include <math.h>
#include <string.h>

#include "i2c_private.h"

namespace {

using namespace soc_i2c;

struct Preset {
  uint16_t reg;
  uint8_t value;
};

// How a group of exposure registers decodes into the published record.
enum Decode : uint8_t {
  kNone = 0,
  kTimeUs32,     // 32-bit little-endian microseconds
  kGainTenthDb,  // 10-bit code in 0.1 dB, low byte then the two high bits
  kLinesBe16,    // lines, most significant byte first, times the field's line time
  kLinesBe24,
  kGain4x4,      // code / 16: bits 4-7 in the low nibble, bits 0-3 in the next register's high one
  kGain4x10,     // code / 1024: bits 10-13, bits 2-9, bits 0-1 in the two top bits
};
enum Field : uint8_t { kIntTime, kAGain, kDGain };

struct ExposureField {
  Decode decode;
  uint16_t reg;
  Field field;
  uint8_t index;
  uint8_t lineClass;  // which of the mode's line times counts the lines
};

struct SensorFacts {
  const char *name;
  Preset presets[8];
  uint16_t streamRegister;  // streaming while (register & mask) == value
  uint8_t streamMask, streamValue;
  // A write of wakeValue to wakeRegister while clockRegister holds 1 moves the state register to
  // wakeState (a sensor that powers up asleep); 0 for none.
  uint16_t wakeRegister;
  uint8_t wakeValue;
  uint16_t clockRegister, stateRegister;
  uint8_t wakeState;
  uint16_t counter[4];  // least significant byte first
  // Registers [first, first + span) are exposure registers: time bytes apply timeDelay frames
  // late, all others gainDelay.
  uint16_t exposureFirst, exposureSpan;
  uint16_t timeFirst, timeSpan;
  uint8_t timeDelay, gainDelay;
  ExposureField fields[12];
  // Line times in seconds: the second set while modeRegister holds modeValue (0: never).
  float lineTime[2][3];
  uint16_t modeRegister;
  uint8_t modeValue;
  uint16_t groupRegister;  // group hold and A/B control; 0 for none
};

// The four exposures of the OX03F10 and OX08B40: DCG time (exposures 0 and 1), SPD, VS; the
// analogue gain of each at 0x3508, 0x3588, 0x3548, 0x35c8 with its digital gain at +2.
#define OX_FOUR_EXPOSURES                                                                       \
  {{kLinesBe16, 0x3501, kIntTime, 0, 0}, {kLinesBe16, 0x3501, kIntTime, 1, 0},                  \
   {kLinesBe16, 0x3541, kIntTime, 2, 1}, {kLinesBe16, 0x35c1, kIntTime, 3, 2},                  \
   {kGain4x4, 0x3508, kAGain, 0, 0},     {kGain4x4, 0x3588, kAGain, 1, 0},                      \
   {kGain4x4, 0x3548, kAGain, 2, 0},     {kGain4x4, 0x35c8, kAGain, 3, 0},                      \
   {kGain4x10, 0x350a, kDGain, 0, 0},    {kGain4x10, 0x358a, kDGain, 1, 0},                     \
   {kGain4x10, 0x354a, kDGain, 2, 0},    {kGain4x10, 0x35ca, kDGain, 3, 0}}

// The delays equal the drivers' mode tables.
const SensorFacts kSensors[] = {
    // Powers up with VMAX 1750 (0x8a74..0x8a76), the frame length of its 30 frames per second.
    {"IMX623",
     {{0x7e80, 0x01}, {0x7e81, 0x11}, {0x7e82, 0x83}, {0x6005, 0x01}, {0x8a74, 0xd6}, {0x8a75, 0x06}},
     0x8a01, 0x80, 0x80,
     0, 0, 0, 0, 0,
     {0x7dc8, 0x7dc9, 0x7dca, 0x7dcb},
     0x9c08, 0x1a, 0x9c08, 0x0c, 2, 2,
     {{kTimeUs32, 0x9c08, kIntTime, 0, 0},
      {kTimeUs32, 0x9c10, kIntTime, 1, 0},
      {kGainTenthDb, 0x9c18, kAGain, 0, 0},
      {kGainTenthDb, 0x9c1a, kAGain, 1, 0},
      {kGainTenthDb, 0x9c1c, kAGain, 2, 0},
      {kGainTenthDb, 0x9c1e, kAGain, 3, 0},
      {kGainTenthDb, 0x9c20, kDGain, 0, 0}},
     {}, 0, 0, 0},
    // Powers up asleep (state 2); its gains are fixed codes, only the times are decoded.
    {"IMX728",
     {{0x8384, 0x01}, {0x8385, 0x18}, {0x2cac, 0x02}},
     0x1b04, 0xff, 0xa3,
     0x1b05, 0xff, 0x1b1c, 0x2cac, 0x04,
     {0x8280, 0x8281, 0x8282, 0x8283},
     0x98dc, 0x14, 0x98dc, 0x14, 2, 2,
     {{kTimeUs32, 0x98dc, kIntTime, 0, 0},
      {kTimeUs32, 0x98e4, kIntTime, 1, 0},
      {kTimeUs32, 0x98dc, kIntTime, 2, 0},
      {kTimeUs32, 0x98ec, kIntTime, 3, 0}},
     {}, 0, 0, 0},
    // Writes apply to the next frame made; one line time in every mode.
    {"OX03F10",
     {{0x300a, 0x58}, {0x300b, 0x03}, {0x300c, 0x46}},
     0x0100, 0x01, 0x01,
     0, 0, 0, 0, 0,
     {0x4623, 0x4622, 0x4621, 0x4620},
     0x3501, 0xcc, 0x3501, 0xcc, 0, 0,
     OX_FOUR_EXPOSURES,
     {{4.035e-05f, 4.035e-05f, 4.035e-05f}, {}}, 0, 0, 0},
    // One exposure; the A/B list (0x3b20 = 0x55) has the shorter line.
    {"OX05B1S",
     {{0x300a, 0x58}, {0x300b, 0x05}},
     0x0100, 0x01, 0x01,
     0, 0, 0, 0, 0,
     {0x4613, 0x4612, 0x4611, 0x4610},
     0x3500, 0x0d, 0x3500, 0x03, 2, 2,
     {{kLinesBe24, 0x3500, kIntTime, 0, 0}, {kGain4x4, 0x3508, kAGain, 0, 0}, {kGain4x10, 0x350a, kDGain, 0, 0}},
     {{2.7e-05f, 2.7e-05f, 2.7e-05f}, {1.601562e-05f, 1.601562e-05f, 1.601562e-05f}}, 0x3b20, 0x55, 0x3208},
    // The binning mode's frame length (0x380e/0x380f = 0x046a) selects its line times.
    {"OX08B40",
     {{0x300a, 0x58}, {0x300b, 0x08}, {0x300c, 0x41}},
     0x0100, 0x01, 0x01,
     0, 0, 0, 0, 0,
     {0x4623, 0x4622, 0x4621, 0x4620},
     0x3501, 0xcc, 0x3501, 0xcc, 2, 2,
     OX_FOUR_EXPOSURES,
     {{4.48e-05f, 2.16e-05f, 2.14e-05f}, {9.664e-05f, 4.592e-05f, 4.856e-05f}}, 0x380f, 0x6a, 0},
};
#undef OX_FOUR_EXPOSURES
static_assert(sizeof kSensors / sizeof kSensors[0] == SOC_I2C_SENSOR_MODELS, "one row per sensor model");

constexpr unsigned kPending = 96;
constexpr unsigned kShadow = 0xd0;
constexpr unsigned kHeld = 16;        // writes of one open group
constexpr unsigned kGroupShadow = 16;  // a group's exposure registers

struct PendingWrite {
  uint16_t offset;  // from exposureFirst
  uint8_t value;
  uint8_t target;   // 0 the sensor's registers, 1 + g those of group g
  uint32_t frame;   // first frame it applies to
};

struct HeldWrite {
  uint16_t offset;
  uint8_t value;
  uint8_t spare;
};

struct Sensor {
  Regmap map;
  uint32_t model;
  uint32_t nextFrame;
  uint32_t pending;
  uint8_t applied[kShadow];  // the exposure registers as the sensor uses them
  PendingWrite queue[kPending];
  int32_t openGroup;  // the group being written, or -1
  uint32_t held;
  HeldWrite hold[kHeld];
  uint8_t groupApplied[2][kGroupShadow];
  uint32_t abActive, abStart;  // the A/B sequence runs from frame abStart on
  SocI2cSensorExposure last;
};
static_assert(sizeof(Sensor) <= SOC_I2C_STATE_BYTES, "a sensor fits a device's state");

Sensor &sensor(uint8_t *state) { return *reinterpret_cast<Sensor *>(state); }
const SensorFacts &facts(const Sensor &s) { return kSensors[s.model]; }

void apply_due(Sensor &s, uint32_t frame) {
  unsigned kept = 0;
  for (unsigned i = 0; i < s.pending; i++) {
    const PendingWrite &w = s.queue[i];
    if (w.frame > frame) s.queue[kept++] = w;
    else if (w.target == 0) s.applied[w.offset] = w.value;
    else if (w.offset < kGroupShadow) s.groupApplied[w.target - 1][w.offset] = w.value;
  }
  s.pending = kept;
}

void queue_write(Sensor &s, uint16_t offset, uint8_t value, uint8_t target, uint32_t frame) {
  if (s.pending == kPending) apply_due(s, UINT32_MAX);  // a full queue: the oldest writes land now
  s.queue[s.pending++] = PendingWrite{offset, value, target, frame};
}

// The group register: open or close a group (a closed group's writes go out whole), or launch
// the A/B sequence.
void group_control(Sensor &s, uint8_t value, uint32_t delay) {
  if (value == 0x00 || value == 0x01) {
    s.openGroup = value;
    s.held = 0;
  } else if ((value == 0x10 || value == 0x11) && s.openGroup == (value & 1)) {
    for (unsigned i = 0; i < s.held; i++)
      queue_write(s, s.hold[i].offset, s.hold[i].value, static_cast<uint8_t>(1 + s.openGroup), s.nextFrame + delay);
    s.openGroup = -1;
    s.held = 0;
  } else if (value == 0xa0) {
    s.abActive = 1;
    s.abStart = s.nextFrame;
  }
}

int init(uint8_t *state, const void *config, uint8_t) {
  const auto *c = static_cast<const SocI2cSensorConfig *>(config);
  if (!c) return -EINVAL;
  uint32_t model;
  memcpy(&model, &c->model, sizeof model);
  if (model >= SOC_I2C_SENSOR_MODELS) return -EINVAL;
  if (int rc = regmap_init(state, 2); rc != 0) return rc;
  Sensor &s = sensor(state);
  s.model = model;
  s.openGroup = -1;
  for (const Preset &p : facts(s).presets)
    if (p.reg != 0) s.map.regs[p.reg] = p.value;
  return 0;
}

SocI2cAnswer write(uint8_t *state, uint8_t byte) {
  Sensor &s = sensor(state);
  const bool data = s.map.addrSeen >= s.map.addrBytes;
  const uint32_t reg = s.map.pointer;
  regmap_write(state, byte);
  const SensorFacts &f = facts(s);
  if (data && f.wakeRegister != 0 && reg == f.wakeRegister && byte == f.wakeValue && s.map.regs[f.clockRegister] == 1)
    s.map.regs[f.stateRegister] = f.wakeState;
  if (data && f.groupRegister != 0 && reg == f.groupRegister) group_control(s, byte, f.gainDelay);
  if (!data || reg < f.exposureFirst || reg >= uint32_t{f.exposureFirst} + f.exposureSpan) return SOC_I2C_ACK;
  const uint16_t offset = static_cast<uint16_t>(reg - f.exposureFirst);
  if (s.openGroup >= 0) {
    if (s.held < kHeld) s.hold[s.held++] = HeldWrite{offset, byte, 0};
    return SOC_I2C_ACK;
  }
  const bool time = reg >= f.timeFirst && reg < uint32_t{f.timeFirst} + f.timeSpan;
  queue_write(s, offset, byte, 0, s.nextFrame + (time ? f.timeDelay : f.gainDelay));
  return SOC_I2C_ACK;
}

void stop(uint8_t *) {}

uint32_t le(const uint8_t *b, unsigned n) {
  uint32_t v = 0;
  for (unsigned i = n; i-- > 0;) v = (v << 8) | b[i];
  return v;
}
uint32_t be(const uint8_t *b, unsigned n) {
  uint32_t v = 0;
  for (unsigned i = 0; i < n; i++) v = (v << 8) | b[i];
  return v;
}

float decode(const ExposureField &x, const uint8_t *b, const float *lineTime) {
  switch (x.decode) {
    case kTimeUs32: return static_cast<float>(le(b, 4)) / 1e6f;
    case kGainTenthDb: return static_cast<float>(pow(10.0, (le(b, 2) & 0x3ffu) / 200.0));
    case kLinesBe16: return static_cast<float>(be(b, 2)) * lineTime[x.lineClass];
    case kLinesBe24: return static_cast<float>(be(b, 3)) * lineTime[x.lineClass];
    case kGain4x4: return static_cast<float>(((b[0] & 0x0fu) << 4) | (b[1] >> 4)) / 16.0f;
    case kGain4x10: return static_cast<float>(((b[0] & 0x0fu) << 10) | (b[1] << 2) | (b[2] >> 6)) / 1024.0f;
    case kNone: break;
  }
  return 0;
}

}  // namespace

namespace soc_i2c {

const SocI2cDeviceKind kSensorKind = {"sensor", init, regmap_start, write, regmap_read, stop, 1,
                                      nullptr, nullptr, nullptr, nullptr, nullptr};

int sensor_frame(uint8_t *state) {
  Sensor &s = sensor(state);
  const SensorFacts &f = facts(s);
  const uint32_t frame = s.nextFrame++;
  apply_due(s, frame);
  SocI2cSensorExposure e = {};
  e.frame = frame;
  e.streaming = (s.map.regs[f.streamRegister] & f.streamMask) == f.streamValue;
  e.ab_group = s.abActive ? static_cast<int32_t>((frame - s.abStart) & 1u) : -1;
  const uint8_t *regs = e.ab_group >= 0 ? s.groupApplied[e.ab_group] : s.applied;
  const float *lineTime = f.lineTime[f.modeRegister != 0 && s.map.regs[f.modeRegister] == f.modeValue ? 1 : 0];
  for (const ExposureField &x : f.fields) {
    if (x.decode == kNone) continue;
    float *to = x.field == kIntTime ? e.int_time_s : x.field == kAGain ? e.again : e.dgain;
    to[x.index] = decode(x, &regs[x.reg - f.exposureFirst], lineTime);
  }
  if (e.streaming) {
    uint32_t count = 0;
    for (unsigned i = 4; i-- > 0;) count = (count << 8) | s.map.regs[f.counter[i]];
    count++;
    for (unsigned i = 0; i < 4; i++) s.map.regs[f.counter[i]] = static_cast<uint8_t>(count >> (8 * i));
  }
  s.last = e;
  return 0;
}

int sensor_exposure(const uint8_t *state, SocI2cSensorExposure *exposure) {
  *exposure = reinterpret_cast<const Sensor *>(state)->last;
  return 0;
}

}  // namespace soc_i2c

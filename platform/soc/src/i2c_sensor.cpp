// The image-sensor kind: a register map with 2-byte addresses driven by a row of sensor facts
// (power-up registers, streaming bit, frame counter, the exposure registers with their delays
// and how they decode). Written exposure bytes wait in a queue until the frame they apply to.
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
};
enum Field : uint8_t { kIntTime, kAGain, kDGain };

struct ExposureField {
  Decode decode;
  uint16_t reg;
  Field field;
  uint8_t index;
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
  ExposureField fields[8];
};

// The delays equal the drivers' mode tables.
const SensorFacts kSensors[] = {
    {"IMX623",
     {{0x7e80, 0x01}, {0x7e81, 0x11}, {0x7e82, 0x83}, {0x6005, 0x01}},
     0x8a01, 0x80, 0x80,
     0, 0, 0, 0, 0,
     {0x7dc8, 0x7dc9, 0x7dca, 0x7dcb},
     0x9c08, 0x1a, 0x9c08, 0x0c, 2, 2,
     {{kTimeUs32, 0x9c08, kIntTime, 0},
      {kTimeUs32, 0x9c10, kIntTime, 1},
      {kGainTenthDb, 0x9c18, kAGain, 0},
      {kGainTenthDb, 0x9c1a, kAGain, 1},
      {kGainTenthDb, 0x9c1c, kAGain, 2},
      {kGainTenthDb, 0x9c1e, kAGain, 3},
      {kGainTenthDb, 0x9c20, kDGain, 0}}},
    // Powers up asleep (state 2); its gains are fixed codes, only the times are decoded.
    {"IMX728",
     {{0x8384, 0x01}, {0x8385, 0x18}, {0x2cac, 0x02}},
     0x1b04, 0xff, 0xa3,
     0x1b05, 0xff, 0x1b1c, 0x2cac, 0x04,
     {0x8280, 0x8281, 0x8282, 0x8283},
     0x98dc, 0x14, 0x98dc, 0x14, 2, 2,
     {{kTimeUs32, 0x98dc, kIntTime, 0},
      {kTimeUs32, 0x98e4, kIntTime, 1},
      {kTimeUs32, 0x98dc, kIntTime, 2},
      {kTimeUs32, 0x98ec, kIntTime, 3}}},
};
static_assert(sizeof kSensors / sizeof kSensors[0] == SOC_I2C_SENSOR_MODELS, "one row per sensor model");

constexpr unsigned kPending = 96;
constexpr unsigned kShadow = 64;

struct PendingWrite {
  uint16_t offset;  // from exposureFirst
  uint8_t value;
  uint8_t spare;
  uint32_t frame;  // first frame it applies to
};

struct Sensor {
  Regmap map;
  uint32_t model;
  uint32_t nextFrame;
  uint32_t pending;
  uint8_t applied[kShadow];  // the exposure registers as the sensor uses them
  PendingWrite queue[kPending];
  SocI2cSensorExposure last;
};
static_assert(sizeof(Sensor) <= SOC_I2C_STATE_BYTES, "a sensor fits a device's state");

Sensor &sensor(uint8_t *state) { return *reinterpret_cast<Sensor *>(state); }
const SensorFacts &facts(const Sensor &s) { return kSensors[s.model]; }

void apply_due(Sensor &s, uint32_t frame) {
  unsigned kept = 0;
  for (unsigned i = 0; i < s.pending; i++) {
    const PendingWrite &w = s.queue[i];
    if (w.frame <= frame) s.applied[w.offset] = w.value;
    else s.queue[kept++] = w;
  }
  s.pending = kept;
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
  if (!data || reg < f.exposureFirst || reg >= uint32_t{f.exposureFirst} + f.exposureSpan) return SOC_I2C_ACK;
  const bool time = reg >= f.timeFirst && reg < uint32_t{f.timeFirst} + f.timeSpan;
  if (s.pending == kPending) apply_due(s, UINT32_MAX);  // a full queue: the oldest writes land now
  s.queue[s.pending++] = PendingWrite{static_cast<uint16_t>(reg - f.exposureFirst), byte, 0,
                                      s.nextFrame + (time ? f.timeDelay : f.gainDelay)};
  return SOC_I2C_ACK;
}

void stop(uint8_t *) {}

uint32_t le(const uint8_t *b, unsigned n) {
  uint32_t v = 0;
  for (unsigned i = n; i-- > 0;) v = (v << 8) | b[i];
  return v;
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
  for (const ExposureField &x : f.fields) {
    if (x.decode == kNone) continue;
    const uint8_t *b = &s.applied[x.reg - f.exposureFirst];
    float value = 0;
    if (x.decode == kTimeUs32) value = static_cast<float>(le(b, 4)) / 1e6f;
    else value = static_cast<float>(pow(10.0, (le(b, 2) & 0x3ffu) / 200.0));
    float *to = x.field == kIntTime ? e.int_time_s : x.field == kAGain ? e.again : e.dgain;
    to[x.index] = value;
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

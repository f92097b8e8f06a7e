// The IMX623 HDR sensor on the shared driver skeleton: modes, start-up list, configuration,
// exposure, gains, white balance, black level and frame rate.
#include "imx623.h"

#include <math.h>
#include <string.h>

#include <array>

#include "fw_addr.h"

// Turns the slot calls of the sensor interface into register transfers and keeps the accepted
// settings in a per-sensor context. The connection check sets the input clock and compares the
// chip ID; opening then walks the start-up list, fills in the limits, configures the sensor, crops
// it and marks it configured, which streaming requires. The exposure and gain setters clamp a
// request to those limits, convert it to register codes and keep the values only once the writes
// succeeded. The matching getters answer from the context without a transfer, while revision,
// black level and frame rate are read from the sensor.
ISI_SENSOR_TRACERS(IMX623);

namespace {

namespace sk = sensor_skeleton;

// What a sensor handle points to. The limits are filled in by IMX623_IsiOpenIss, so the gain
// setters refuse to work before it. The cur fields change only after a successful write and are
// what the getters and the AE information report.
struct Ctx {
  IsiSensorCtxHeader_t header;
  float32_t aecMinIntegrationTime, aecMaxIntegrationTime, aecIntegrationTimeIncrement;
  float32_t aGainMin, aGainMax, aGainStep, dGainMin, dGainMax, dGainStep;
  float32_t aecMinGain, aecMaxGain, aecGainIncrement;
  uint16_t wbGainMin, wbGainMax;
  float32_t curAgain[4], curDgain[4], curIntTime[4];
  IsiSensorWb_t curWb;
  uint32_t ispStatus[3];
  sk::Link link;
};

}  // namespace

// The initialiser is positional: values and message texts must stay in the order in which Facts
// declares them, and an unused text keeps its place as nullptr. 0x36 is the 8-bit form of the bus
// address (0x36 >> 1 = 0x1b), and 0x8a01 is the register that IMX623_IsiSetStreamingIss switches.
const sensor_skeleton::Facts imx623::kFacts = {
    "IMX623", 0x36, &IMX623_ERROR, &IMX623_INFO, &IMX623_DEBUG,
    true, 0x8a01, 0x00, false, false, false, RET_NULL_POINTER,
    {0x7dc8, 0x7dc9, 0x7dca, 0x7dcb},
    IMX623_INIT_ENTRIES, 0xffff, true, sk::kWalkIgnores, 1,
    {
        "%s: NULL pointer provided for pIsiSensor\n",
        nullptr,
        "%s: Failed to allocate memory for IMX623 context\n",
        "%s: Sensor device ID %d is not supported!\n",
        "%s: Invalid I2C bus ID for desId %d\n",
        "%s: desId: %d, pipeId: %d, i2cBusId:%d\r\n",
        "%s: init_iic_access failed for pipe %d (err=%d)\n",
        "%s: Failed to initialize deserializer %d (err=%d)\n",
        "%s: init_sensor failed for pipe %d (err=%d)\n",
        "%s: Invalid sensor handle provided\n",
        "%s: Invalid sensor handle (NULL pointer detected)\n",
        nullptr,
        "%s: Invalid sensor handle (NULL pointer detected)\n",
        "%s: Invalid sensor handle (NULL pointer detected)\n",
        "%s: register cannot be read!\n",
        "%s: register cannot be written!\n",
        "%s: No FMC selected\r\n",
        "%s: I2C read failed for address 0x%04x (err=%d)\n",
        "%s: I2C write failed for address 0x%04x (err=%d)\n",
        "%s: I2C group write failed for address 0x%04x (err=%d)\n",
        "%s: Invalid datacount %d (exceeds maximum of 4)\n",
        "%s: Failed to read register at address 0x%x (err=%d)\n",
        "%s: Failed to write register value to address 0x%x (err=%d)\n",
        "%s:%d Failed to read register (err=%d)\n",
        nullptr,
    }};

namespace {

using imx623::kFacts;

// A null handle gives a null context, so callers have to test the result before they use it.
Ctx *ctx_of(IsiSensorHandle_t h) { return static_cast<Ctx *>(h); }
sk::Link *link(IsiSensorHandle_t h) { return sk::link_of<Ctx>(h); }

RESULT rd(IsiSensorHandle_t h, uint16_t reg, uint8_t *v) { return sk::read_byte(kFacts, link(h), reg, v); }
RESULT wr(IsiSensorHandle_t h, uint16_t reg, uint8_t v) { return sk::write_reg(kFacts, link(h), reg, v); }
// One transfer carries at most four bytes, which is why the eight-byte gain and white balance
// blocks go out as two groups.
RESULT group(IsiSensorHandle_t h, uint16_t reg, const uint8_t *d, uint8_t n) {
  return sk::write_group(kFacts, link(h), reg, d, n);
}
// Several transfers made in full, their failures combined.
RESULT all(std::initializer_list<RESULT> results) {
  // The calls in a braced list run from left to right before this loop starts, so the registers
  // are written in the order listed and a failed write does not stop the later ones. The
  // individual error code is lost: callers see and trace RET_FAILURE.
  for (RESULT r : results)
    if (r != RET_SUCCESS) return RET_FAILURE;
  return RET_SUCCESS;
}
// Two mirrored registers take one value.
RESULT wr2(IsiSensorHandle_t h, uint16_t a, uint16_t b, uint8_t v) { return all({wr(h, a, v), wr(h, b, v)}); }
// The low byte goes to the lower address and bits above 15 are dropped. A width of 1920 (0x0780)
// puts 0x80 at a and 0x07 at a + 1, then the same two bytes at b and b + 1.
RESULT wr16x2(IsiSensorHandle_t h, uint16_t a, uint16_t b, uint32_t v) {
  const uint8_t lo = static_cast<uint8_t>(v), hi = static_cast<uint8_t>(v >> 8);
  return all({wr(h, a, lo), wr(h, a + 1, hi), wr(h, b, lo), wr(h, b + 1, hi)});
}

#define ERR(...) trace(0, IMX623_ERROR, __VA_ARGS__)
#define INFO(...) trace(0, IMX623_INFO, __VA_ARGS__)
#define WARN(...) trace(0, IMX623_WARN, __VA_ARGS__)
#define DEBUG(...) trace(0, IMX623_DEBUG, __VA_ARGS__)

// Builds a mode whose bounds are the whole 1936x1552 array and whose top and left place the output
// window in it. crop() refuses other bounds, so the two numbers here and those in crop() must
// change together.
constexpr IsiSensorMode_t mode(uint32_t index, uint32_t top, uint32_t left, uint32_t w, uint32_t h) {
  IsiSensorMode_t m = sk::hdr_mode_record(index, w, h, ISI_SENSOR_NATIVE_DCG_SPD_VS, ISI_BPAT_RGGB, 30000, 12);
  m.boundsWidth = 1936;
  m.boundsHeight = 1552;
  m.top = top;
  m.left = left;
  return m;
}

// The start-up list: its fixed entries and, in between, placeholder writes spread over the
// sensor's register pages (no register the configuration or the exposure uses).
struct Page {
  uint8_t page, first;  // the placeholders run from register page:first on
};
constexpr Page kPages[] = {{0x00, 0xc0}, {0x01, 0xc0}, {0x18, 0xc0}, {0x1a, 0xc0}, {0x1b, 0xc0}, {0x1c, 0xc0},
                           {0x1d, 0xc0}, {0x1e, 0xc0}, {0x8a, 0xc0}, {0xab, 0xc0}, {0xac, 0xc0}, {0xad, 0xc0},
                           {0xae, 0xc0}, {0xaf, 0xc0}, {0xb0, 0xc0}, {0xb1, 0xc0}, {0xb2, 0xc0}, {0xb3, 0xc0},
                           {0xb4, 0xc0}, {0xb5, 0xc0}, {0xb6, 0xc0}, {0xb9, 0xc0}, {0xba, 0xc0}, {0xbd, 0xc0},
                           {0xbf, 0x20}, {0xd8, 0xc0}};
// Fills the table at compile time. Five entries are fixed, two in front and three at the end,
// which leaves 907 placeholders for 26 pages: 907 / 26 is 34 with 23 left over, so the first 23
// pages get 35 registers and the last three get 34. The longest run ends at offset 0xc0 + 34 =
// 0xe2, still inside its page.
constexpr std::array<IsiRegTableEntry_t, IMX623_INIT_ENTRIES> make_init() {
  std::array<IsiRegTableEntry_t, IMX623_INIT_ENTRIES> t = {};
  t[0] = {0xfffd, 0};
  t[1] = {0xfffe, 100};
  constexpr unsigned kPlain = IMX623_INIT_ENTRIES - 5, kCount = sizeof kPages / sizeof kPages[0];
  unsigned at = 2;
  for (unsigned p = 0; p < kCount; p++) {
    const unsigned n = kPlain / kCount + (p < kPlain % kCount ? 1 : 0);
    for (unsigned k = 0; k < n; k++) {
      const uint16_t reg = static_cast<uint16_t>(kPages[p].page << 8 | (kPages[p].first + k));
      // 0x8ada is the one placeholder with a value other than 0. crop() later updates the same
      // register under mask 1.
      t[at++] = {reg, static_cast<uint16_t>(reg == 0x8ada ? 2 : 0)};
    }
  }
  // The placeholders end at index 908. These three positions are literals, so they must move along
  // if IMX623_INIT_ENTRIES changes.
  t[909] = {0xfffd, 0};
  t[910] = {0x8ad0, 0};
  t[911] = {0xffff, 0};
  return t;
}
// Static storage is needed because IMX623_init hands out a pointer to this data.
constexpr auto kInit = make_init();

// Gain code in 0.1 dB.
uint32_t code(float32_t g) { return static_cast<uint32_t>(200.0 * log10(static_cast<double>(g))); }

// A NULL argument, traced as the driver's slots trace it.
constexpr char kNull[] = "%s: NULL pointer detected\n";
// Tests two pointers at once, usually the handle and the caller's argument, so a slot can refuse
// both cases with one line before it touches the context.
bool missing(const char *func, const void *a, const void *b) { return sk::missing(kFacts, func, kNull, a, b); }
constexpr sk::Refusal kGetter = {kNull, RET_NULL_POINTER, kNull, RET_NULL_POINTER};

// The gain limits come with a mode's set-up: before it a gain has no code (the log of 0).
bool no_mode(const char *func, float32_t gainMin) {
  // The logarithm of 0 is minus infinity, and converting that to an unsigned integer is undefined,
  // so the gain setters must ask this before they compute a code.
  if (gainMin > 0.0f) return false;
  ERR("%s: No sensor mode configured\n", func);
  return true;
}

// Returns the state byte, 0 to 255, or -1 when the read failed. The wider signed type keeps the
// two apart, and as startup_state() rejects -1, a failed read also blocks the actions bound to the
// Startup state.
int32_t sensor_state(IsiSensorHandle_t h) {
  uint8_t v = 0;
  if (RESULT r = rd(h, 0x6005, &v); r != RET_SUCCESS) {
    ERR("%s: Failed to read sensor state register! (err=%d)\n", __func__, r);
    return -1;
  }
  DEBUG("%s: IMX623 Sensor State: %d\n", __func__, v);
  return v;
}
bool startup_state(int32_t s) { return s == 1 || s == 2; }

// Programs the input clock frequency, which the sensor takes only in its Startup state. Both
// register sets must hold the frequency before the enable write makes it count.
RESULT set_clk_startup(IsiSensorHandle_t h) {
  const int32_t state = sensor_state(h);
  if (!startup_state(state)) {
    ERR("%s: INCK can only be set in Startup state. Current state: %d\n", __func__, state);
    return RET_FAILURE;
  }
  // Least significant byte first: 0x016e3600, which is 24000000.
  const uint8_t inck[4] = {0x00, 0x36, 0x6e, 0x01};
  RESULT r = all({wr(h, 0xbfd1, inck[0]), wr(h, 0xbfd2, inck[1]), wr(h, 0xbfd3, inck[2]), wr(h, 0xbfd4, inck[3])});
  if (r != RET_SUCCESS) {
    ERR("%s: Failed to set input clock frequency (INCK_FREQ)! (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  r = all({wr(h, 0x1004, inck[0]), wr(h, 0x1005, inck[1]), wr(h, 0x1006, inck[2]), wr(h, 0x1007, inck[3])});
  if (r != RET_SUCCESS) {
    ERR("%s: Failed to set input clock frequency (INCK_FREQ_EXC)! (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  if ((r = wr(h, 0x1000, 1)) != RET_SUCCESS) {
    ERR("%s: Failed to enable input clock frequency! (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  // Gives the sensor time after the clock is enabled; the ID read of the connection check follows
  // directly.
  osSleep(60);
  return RET_SUCCESS;
}

// Clamps the time to the mode's limits, converts it to whole microseconds and writes the same
// count to both exposure registers. A request of 0.02 s becomes 20000 = 0x4e20, sent as 20 4e 00
// 00, while 0.05 s is first cut to 0.031 s and sent as 31000.
RESULT set_int_time(IsiSensorHandle_t h, float32_t t) {
  Ctx *c = ctx_of(h);
  if (c == nullptr) {
    ERR("%s: Invalid sensor handle (NULL pointer)\\n", __func__);
    return RET_NULL_POINTER;
  }
  if (isnan(t)) t = c->aecMinIntegrationTime;  // clamped like an out-of-range request
  t = t < c->aecMaxIntegrationTime ? t : c->aecMaxIntegrationTime;
  // Written as a negated comparison so that a value equal to the minimum, or one that compares
  // false, also ends at the minimum.
  if (!(t > c->aecMinIntegrationTime)) t = c->aecMinIntegrationTime;
  const uint32_t us = static_cast<uint32_t>(t * 1000000.0f);
  const uint8_t b[4] = {static_cast<uint8_t>(us), static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us >> 16),
                        static_cast<uint8_t>(us >> 24)};
  // The count is in microseconds, so configure_2a must have set the unit registers that follow
  // each block, 0x9c0c and 0x9c14, before the first exposure is written.
  if (all({group(h, 0x9c08, b, 4), group(h, 0x9c10, b, 4)}) != RET_SUCCESS) {
    ERR("%s: Failed to write exposure time registers\n", __func__);
    return RET_FAILURE;
  }
  // Keeps what was written, not what was asked for: the clamped time cut to whole microseconds,
  // the same for all four exposures.
  for (float32_t &v : c->curIntTime) v = static_cast<float32_t>(us) / 1000000.0f;
  sk::trace_values(IMX623_INFO, "%s: frame=%d intTime=[%.6f,%.6f,%.6f,%.6f]\n", __func__, c->curIntTime);
  return RET_SUCCESS;
}

// Writes four levels as two pairs of 16-bit values, levels 0 and 1 in the first pair and 2 and 3
// in the second. The pairs alternate over eight groups from 0xb45e to 0xb47a, so each is written
// four times.
RESULT set_blc(IsiSensorHandle_t h, const IsiSensorBlc_t *blc) {
  if (h == nullptr || blc == nullptr) return RET_NULL_POINTER;
  uint8_t pair[2][4];
  for (unsigned half = 0; half < 2; half++)
    for (unsigned i = 0; i < 2; i++) {
      // A level is scaled by 32 and cut to 16 bits: 64 becomes 2048 = 0x0800, sent as 00 08. 2047
      // is the largest level that fits, as 2048 * 32 wraps to 0.
      const uint16_t v = static_cast<uint16_t>(blc->level[2 * half + i] * 32u);
      pair[half][2 * i] = static_cast<uint8_t>(v);
      pair[half][2 * i + 1] = static_cast<uint8_t>(v >> 8);
    }
  // A failed group is remembered while the others are still written, so one bad transfer does not
  // leave the remaining groups at their old levels.
  RESULT r = RET_SUCCESS;
  for (unsigned n = 0; n < 8; n++)
    if (group(h, static_cast<uint16_t>(0xb45e + 4 * n), pair[n % 2], 4) != RET_SUCCESS) r = RET_FAILURE;
  if (r != RET_SUCCESS) ERR("%s: Failed to set sensor black level subtraction\n", __func__);
  return r;
}

// Selects the subtraction mode first and then loads zero for all four levels, so a freshly opened
// sensor starts without an offset until IMX623_IsiSetBlcIss sets one.
RESULT configure_blc(IsiSensorHandle_t h) {
  if (h == nullptr) {
    ERR("%s: Invalid sensor handle (NULL pointer detected)\n", __func__);
    return RET_NULL_POINTER;
  }
  const RESULT r = all({wr(h, 0xb488, 2), wr(h, 0xb489, 1)});
  if (r != RET_SUCCESS) {
    ERR("%s: Failed to set black level subtraction mode (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  const IsiSensorBlc_t zero = {};
  return set_blc(h, &zero);
}

// Puts the sensor at the lower end of its ranges: 0.01 s, analog gain 7.94 and digital gain 1.0.
// It goes through the normal setters, so the context matches the registers afterwards, and it
// needs the limits already in place, since the gain setters return RET_WRONG_STATE without them.
RESULT initial_exposure(IsiSensorHandle_t h) {
  Ctx *c = ctx_of(h);
  if (c == nullptr) {
    ERR("%s: Invalid sensor handle (NULL pointer detected)\n", __func__);
    return RET_NULL_POINTER;
  }
  if (RESULT r = set_int_time(h, c->aecMinIntegrationTime); r != RET_SUCCESS) {
    ERR("%s: Failed to set initial exposure time to %.2f seconds (err=%d)\n", __func__,
        double{c->aecMinIntegrationTime}, r);
    return RET_FAILURE;
  }
  if (RESULT r = IMX623_IsiSetAGainIss(h, &c->aGainMin); r != RET_SUCCESS) {
    ERR("%s: Failed to set initial analog gain to %.2f (err=%d)\n", __func__, double{c->aGainMin}, r);
    return RET_FAILURE;
  }
  if (RESULT r = IMX623_IsiSetDGainIss(h, &c->dGainMin); r != RET_SUCCESS) {
    ERR("%s: Failed to set initial digital gain to %.2f (err=%d)\n", __func__, double{c->dGainMin}, r);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// Hands exposure and white balance over to the host. The time units and the manual mode come
// before the first exposure values, and manual white balance before the unity gains, so that each
// value is written to a block already prepared for it.
RESULT configure_2a(IsiSensorHandle_t h) {
  if (h == nullptr) return RET_NULL_POINTER;
  RESULT r;
  if ((r = all({wr(h, 0x9c0c, 3), wr(h, 0x9c14, 3)})) != RET_SUCCESS) {
    ERR("%s: Failed to configure exposure time units for SP1/SP2 (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  if ((r = wr(h, 0xabc0, 3)) != RET_SUCCESS) {
    ERR("%s: Failed to configure AE to full manual mode (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  if ((r = initial_exposure(h)) != RET_SUCCESS) {
    ERR("%s: Failed to apply initial exposure settings (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  if ((r = wr(h, 0xb0f0, 3)) != RET_SUCCESS) {
    ERR("%s: Failed to configure AWB to full manual mode (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  const IsiSensorWb_t unity = {1.0f, 1.0f, 1.0f, 1.0f};
  if ((r = IMX623_IsiSetWBIss(h, &unity)) != RET_SUCCESS) {
    ERR("%s: Failed to apply initial white balance gains (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// Loads the compression curve into the sensor's 16 control points and only then switches
// compression on. The curve must end with a 0xffffffff pair, because that pair is what stops the
// walk from running past the array.
RESULT configure_hdr(IsiSensorHandle_t h, const uint32_t (*curve)[2]) {
  RESULT r;
  if ((r = all({wr(h, 0x1b40, 0), wr(h, 0x1b41, 0), wr(h, 0x1b42, 0)})) != RET_SUCCESS) {
    ERR("%s: Failed to configure pixel value switching (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  const uint32_t(*point)[2] = curve;
  // Each control point takes eight addresses, a 24-bit input at base and a 24-bit output at base +
  // 4, low byte first; base + 3 and base + 7 are not written. For n = 10 the base is 0x9fd8 and
  // {1387735, 3327} goes out as d7 2c 15 and ff 0c 00. The curve has 14 points, so n = 13, 14 and
  // 15 all write {16777215, 4095}.
  for (unsigned n = 0; n < 16; n++) {
    const uint16_t base = static_cast<uint16_t>(0x9f88 + 8 * n);
    const uint32_t in = (*point)[0], out = (*point)[1];
    r = all({wr(h, base, static_cast<uint8_t>(in)), wr(h, base + 1, static_cast<uint8_t>(in >> 8)),
             wr(h, base + 2, static_cast<uint8_t>(in >> 16)), wr(h, base + 4, static_cast<uint8_t>(out)),
             wr(h, base + 5, static_cast<uint8_t>(out >> 8)), wr(h, base + 6, static_cast<uint8_t>(out >> 16))});
    if (r != RET_SUCCESS) {
      ERR("%s: Failed to write control point %d. (err=%d)\n", __func__, n, r);
      return RET_FAILURE;
    }
    // The last real point fills the control points the curve does not reach.
    if (static_cast<int32_t>(point[1][0]) >= 0 && static_cast<int32_t>(point[1][1]) >= 0) point++;
  }
  // Both copies of the switch are set after the curve is complete, so compression does not start
  // on a partly written table.
  if ((r = wr2(h, 0x8a7b, 0xbf02, 1)) != RET_SUCCESS) {
    ERR("%s: Failed to enable HDR compression mode. (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  if ((r = wr2(h, 0x8a80, 0xbf61, 0)) != RET_SUCCESS) {
    ERR("%s: Failed to configure sub-pixel output selection. (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// Runs the set-up steps in table order and stops at the first failure, leaving the earlier writes
// in place. The exposure step reads the limits from the context, so IMX623_IsiOpenIss fills those
// in before it calls this.
RESULT configure(IsiSensorHandle_t h) {
  struct Step {
    RESULT (*run)(IsiSensorHandle_t);
    const char *text;
  };
  // A step's text must take a name and an error code, as the loop passes both. The lambdas capture
  // nothing, which is what lets them convert to plain function pointers.
  static const Step kSteps[] = {
      {[](IsiSensorHandle_t x) { return wr(x, 0x8a00, 0x1d); }, "%s: Failed to set drive mode register (err=%d)\n"},
      {[](IsiSensorHandle_t x) { return wr(x, 0xbef0, 0x53); }, "%s: Failed to unlock drive mode register (err=%d)\n"},
      {configure_blc, "%s: Failed to configure Black Level Correction (err=%d)\n"},
      {configure_2a, "%s: Failed to configure AE/AWB settings (err=%d)\n"},
      {[](IsiSensorHandle_t x) { return configure_hdr(x, imx623_hdr_24bit); },
       "%s: Failed to configure HDR settings (err=%d)\n"},
      {[](IsiSensorHandle_t x) { return wr2(x, 0x0171, 0x0172, 0); },
       "%s: Failed to disable embedded metadata (err=%d)\n"},
      {[](IsiSensorHandle_t x) { return wr(x, 0x8a7a, 1); }, "%s: Failed to set ADC bit depth to 12-bit (err=%d)\n"},
      {[](IsiSensorHandle_t x) { return wr2(x, 0x8a7c, 0xbf03, 0); }, "%s: Failed to set output mode to RAW (err=%d)\n"},
      {[](IsiSensorHandle_t x) { return wr2(x, 0x8a84, 0xbf65, 0); },
       "%s: Failed to set the RAW output mode to 12-bit (err=%d)\n"},
  };
  for (const Step &s : kSteps)
    if (RESULT r = s.run(h); r != RET_SUCCESS) {
      ERR(s.text, "IMX623_Configure", r);
      return RET_FAILURE;
    }
  return RET_SUCCESS;
}

// Programs the output window. A full-size request returns before any register is written, so mode
// 1 leaves the crop registers as the start-up list left them; a smaller one has its offsets and
// sizes written to two mirrored register sets.
RESULT crop(IsiSensorHandle_t h, uint32_t bw, uint32_t bh, uint32_t left, uint32_t top, uint32_t w, uint32_t ht) {
  if (bw != 1936 || bh != 1552) {
    ERR("%s: Bounds %ux%u do not match sensor max %ux%u\n", __func__, bw, bh, 1936u, 1552u);
    return RET_FAILURE;
  }
  if (w < 320 || ht < 240) {
    ERR("%s: Resolution %ux%u below minimum %ux%u\n", __func__, w, ht, 320u, 240u);
    return RET_FAILURE;
  }
  if (w == bw && ht == bh) return RET_SUCCESS;
  // The sizes are tested first because the values are unsigned: with w <= bw known, bw - w cannot
  // wrap. Mode 0 passes with left 8 against 1936 - 1920 = 16 and top 236 against 1552 - 1080 =
  // 472.
  if (w > bw || ht > bh || left > bw - w || top > bh - ht) {
    ERR("%s: Invalid crop region (left=%u, top=%u, w=%u, h=%u) bounds %ux%u\n", __func__, left, top, w, ht, bw, bh);
    return RET_FAILURE;
  }
  RESULT r;
  if ((r = wr2(h, 0x8aa8, 0xbf04, 1)) != RET_SUCCESS) {
    ERR("%s: Failed to enable digital cropping (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  if ((r = wr16x2(h, 0x8aac, 0xbf08, left)) != RET_SUCCESS) {
    ERR("%s: Failed to set horizontal crop offset to %u (err=%d)\n", __func__, left, r);
    return RET_FAILURE;
  }
  if ((r = wr16x2(h, 0x8ab0, 0xbf0c, top)) != RET_SUCCESS) {
    ERR("%s: Failed to set vertical crop offset to %u (err=%d)\n", __func__, top, r);
    return RET_FAILURE;
  }
  if ((r = wr16x2(h, 0x8aaa, 0xbf06, w)) != RET_SUCCESS) {
    ERR("%s: Failed to set horizontal crop size to %u (err=%d)\n", __func__, w, r);
    return RET_FAILURE;
  }
  if ((r = wr16x2(h, 0x8aae, 0xbf0a, ht)) != RET_SUCCESS) {
    ERR("%s: Failed to set vertical crop size to %u (err=%d)\n", __func__, ht, r);
    return RET_FAILURE;
  }
  // Selecting the custom window comes last, when its offsets and sizes are complete. The masked
  // update touches only bit 0, since the start-up list has already put a value in this register.
  if ((r = IMX623_IsiUpdateRegIss(h, 0x8ada, 1, 1)) != RET_SUCCESS) {
    ERR("%s: Failed to select custom digital crop data (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// A three-byte register value, least significant byte first; the failure texts in read order.
RESULT read24(IsiSensorHandle_t h, uint16_t first, uint32_t *value, const char *const texts[3], const char *func) {
  *value = 0;
  // Bytes are read from rising addresses: d6 06 00 gives 0x0006d6 = 1750. The first failed read
  // ends the loop, so the caller must not use *value unless the result is RET_SUCCESS.
  for (unsigned i = 0; i < 3; i++) {
    uint8_t b = 0;
    if (RESULT r = rd(h, static_cast<uint16_t>(first + i), &b); r != RET_SUCCESS) {
      ERR(texts[i], func, r);
      return RET_FAILURE;
    }
    *value |= uint32_t{b} << (8 * i);
  }
  return RET_SUCCESS;
}

}  // namespace

extern "C" {

IsiCamDrvConfig_t IMX623_IsiCamDrvConfig = {
    IMX623_CHIP_ID, fw_addr_from_ptr(reinterpret_cast<const void *>(&IMX623_IsiGetSensorIss)), 0, {}, 0, 0};

// Mode 0 is a centred window: 8 columns are left out on either side of 1920 and 236 rows above and
// below 1080. Mode 1 is the whole array. The index is what callers pass to IMX623_IsiOpenIss and
// the enumeration.
const IsiSensorMode_t pimx623_mode_info[IMX623_MODES] = {mode(0, 236, 8, 1920, 1080), mode(1, 0, 0, 1936, 1552)};

const IsiRegTableEntry_t *const IMX623_init = kInit.data();

// Maps a 24-bit input to a 12-bit output. From the second point on the output rises in steps of
// 256, from 1023 to 4095, while the input steps grow, so dark values keep the finest resolution.
// Inputs have to fit 24 bits, as configure_hdr sends three bytes.
const uint32_t imx623_hdr_24bit[15][2] = {
    {0, 0},           {1, 1023},        {14, 1279},        {129, 1535},       {822, 1791},
    {4084, 2047},     {16796, 2303},    {59500, 2559},     {186816, 2815},    {530922, 3071},
    {1387735, 3327},  {3377806, 3583},  {7731973, 3839},   {16777215, 4095},  {0xffffffffu, 0xffffffffu},
};

// The skeleton's check comes first: if it refuses the table, no slot is filled in here.
RESULT IMX623_IsiGetSensorIss(IsiSensor_t *s) {
  if (RESULT r = sk::get_sensor(kFacts, s); r != RET_SUCCESS) return r;
  ISI_SENSOR_FILL_SLOTS(s, IMX623);
  ISI_SENSOR_FILL_COLOUR_SLOTS(s, IMX623);
  s->pIsiGetAeBaseInfoIss = IMX623_pIsiGetAeBaseInfoIss;
  return RET_SUCCESS;
}

ISI_SENSOR_LIFECYCLE(IMX623, Ctx, kFacts)
ISI_SENSOR_TRANSFERS(IMX623, Ctx, kFacts)
ISI_SENSOR_GROUP_WRITE(IMX623, Ctx, kFacts)
RESULT IMX623_IsiUpdateRegIss(IsiSensorHandle_t h, uint16_t a, uint8_t m, uint8_t v) {
  return sk::update_reg(kFacts, link(h), a, m, v);
}
RESULT imx623_sensor_framecount(IsiSensorHandle_t h) { return sk::frame_count(kFacts, link(h), __func__); }

// Joins three ID bytes, highest first: 0x83 << 16, 0x11 << 8 and 0x01 give 0x00831101. *v is
// written only when all three reads worked, so a failure leaves the caller's value alone.
RESULT IMX623_IsiGetRevisionIss(IsiSensorHandle_t h, uint32_t *v) {
  if (v == nullptr) {
    ERR("%s: NULL pointer for pValue\n", __func__);
    return RET_NULL_POINTER;
  }
  static const struct {
    uint16_t reg;
    unsigned shift;
    const char *text;
  } kIds[] = {{0x7e82, 16, "%s: Failed to read CHIP_ID2 (err=%d)\n"},
              {0x7e81, 8, "%s: Failed to read CHIP_ID1 (err=%d)\n"},
              {0x7e80, 0, "%s: Failed to read CHIP_ID0 (err=%d)\n"}};
  uint32_t id = 0;
  for (const auto &k : kIds) {
    uint8_t b = 0;
    if (RESULT r = rd(h, k.reg, &b); r != RET_SUCCESS) {
      ERR(k.text, __func__, r);
      return RET_FAILURE;
    }
    id |= uint32_t{b} << k.shift;
  }
  *v = id;
  DEBUG("%s: Sensor ID = 0x%08X\n", __func__, id);
  return RET_SUCCESS;
}

// Decides by the chip ID alone whether the right sensor answers. It enables register access before
// the first transfer, as opening and streaming do too.
RESULT IMX623_IsiCheckConnectionIss(IsiSensorHandle_t h) {
  Ctx *c = ctx_of(h);
  if (c == nullptr) {
    ERR("%s: Invalid sensor handle (NULL pointer)\n", __func__);
    return RET_NULL_POINTER;
  }
  INFO("============ IMX623 ============\n");
  c->link.regAccessEnabled = 1;
  // A refused clock set-up is only a warning, because a sensor that has already left its Startup
  // state cannot take the clock again but may still answer with the correct ID.
  if (RESULT r = set_clk_startup(h); r != RET_SUCCESS)
    WARN("%s: Sensor power-up and standby init failed (err=%d)\n", __func__, r);
  DEBUG("IMX623 clock setup completed successfully\n");
  uint32_t id = 0;
  if (RESULT r = IMX623_IsiGetRevisionIss(h, &id); r != RET_SUCCESS) {
    ERR("%s: Failed to read sensor ID (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  DEBUG("IMX623 sensor ID read successfully\n");
  if (id != IMX623_CHIP_ID) {
    ERR("%s: Sensor ID mismatch - Expected: 0x%08x, Read: 0x%08x\n", __func__, IMX623_CHIP_ID, id);
    return RET_FAILURE;
  }
  INFO("%s: Sensor ID verification successful - ID: 0x%08x\n", __func__, id);
  return RET_SUCCESS;
}

// Brings the sensor from any non-streaming state into the chosen mode. Streaming has to be stopped
// first, otherwise the call returns RET_WRONG_STATE without touching a register.
RESULT IMX623_IsiOpenIss(IsiSensorHandle_t h, uint32_t index) {
  Ctx *c = ctx_of(h);
  if (c == nullptr) {
    ERR("%s: Invalid sensor handle (NULL pointer)\\n", __func__);
    return RET_NULL_POINTER;
  }
  if (c->header.streaming != 0) return RET_WRONG_STATE;
  c->link.regAccessEnabled = 1;
  c->header.sensorMode.index = index;
  const IsiSensorMode_t *m = nullptr;
  for (const IsiSensorMode_t &x : pimx623_mode_info)
    if (x.index == index) m = &x;
  if (m == nullptr) {
    ERR("%s: No matching sensor mode found for index %u\n", __func__, index);
    return RET_NULL_POINTER;
  }
  // The list goes first because configure() and crop() write their settings on top of it. Nothing
  // from the walk is checked here; a sensor that does not answer is noticed by configure(), which
  // checks its writes.
  sk::walk(kFacts, c->link, IMX623_init, IMX623_INIT_ENTRIES);
  c->header.sensorMode = *m;
  // These limits must be set before configure(), whose first exposure uses the minimum values. The
  // total gain range is the product of the analog and digital ends: 7.94 * 1.0 = 7.94 up to 9.76 *
  // 1.0233, about 9.987.
  c->aecMinIntegrationTime = 0.01f;
  c->aecMaxIntegrationTime = 0.031f;
  c->aecIntegrationTimeIncrement = 0.000001f;
  c->aGainMin = 7.94f;
  c->aGainMax = 9.76f;
  c->aGainStep = 0.01f;
  c->dGainMin = 1.0f;
  c->dGainMax = 1.0233f;
  c->dGainStep = 0.001f;
  c->aecMinGain = c->aGainMin * c->dGainMin;
  c->aecMaxGain = c->aGainMax * c->dGainMax;
  c->aecGainIncrement = 0.001f;
  c->wbGainMin = 1;
  c->wbGainMax = 4095;
  c->header.maxFps = m->fps;
  // Frame rates are in thousandths of a frame per second, so 250 means one frame in four seconds.
  c->header.minFps = 250;
  c->header.currentFps = c->header.maxFps;
  memset(c->ispStatus, 0, sizeof c->ispStatus);
  DEBUG("%s: IMX623 system reset and initialization completed\n", __func__);
  if (RESULT r = configure(h); r != RET_SUCCESS) {
    ERR("%s: Sensor configuration failed (err=%d)\n", __func__, r);
    return r;
  }
  if (RESULT r = crop(h, m->boundsWidth, m->boundsHeight, m->left, m->top, m->width, m->height); r != RET_SUCCESS) {
    ERR("%s: Failed to configure sensor cropping (err=%d)\n", __func__, r);
    return r;
  }
  // Reached only when configuration and cropping both succeeded; IMX623_IsiSetStreamingIss refuses
  // to run until this is 1.
  c->header.configured = 1;
  return RET_SUCCESS;
}

// Starts the stream for on == 1 and stops it for every other value by changing bit 7 of 0x8a01.
// The unlock write to 0xbef0 has to come before that change, and the shared state is updated only
// after the sensor took it.
RESULT IMX623_IsiSetStreamingIss(IsiSensorHandle_t h, uint32_t on) {
  Ctx *c = ctx_of(h);
  if (c == nullptr) {
    ERR("%s: Invalid sensor handle (NULL pointer)\n", __func__);
    return RET_NULL_POINTER;
  }
  if (c->header.configured != 1) {
    ERR("%s: Sensor not configured - cannot change streaming\n", __func__);
    return RET_WRONG_STATE;
  }
  c->link.regAccessEnabled = 1;
  if (wr(h, 0xbef0, 0x53) != RET_SUCCESS) {
    ERR("%s: Failed to unlock MODE_SET_F register\n", __func__);
    return RET_FAILURE;
  }
  if (IMX623_IsiUpdateRegIss(h, 0x8a01, 0x80, on == 1 ? 0x80 : 0) != RET_SUCCESS) {
    ERR(on == 1 ? "%s: Failed to start sensor streaming\n" : "%s: Failed to stop sensor streaming\n", __func__);
    return RET_FAILURE;
  }
  return sk::streaming_set(kFacts, __func__, c->header, on, c->header.sensorMode.index);
}

// Closing is stopping the stream; the context stays allocated until the release slot is called. On
// a sensor that was never configured it returns the RET_WRONG_STATE of the streaming call.
RESULT IMX623_IsiCloseIss(IsiSensorHandle_t h) {
  if (h == nullptr) {
    ERR("%s: NULL pointer detected\n", __func__);
    return RET_NULL_POINTER;
  }
  const RESULT r = IMX623_IsiSetStreamingIss(h, 0);
  if (r != RET_SUCCESS) ERR("%s: Failed to stop streaming during close (err=%d)\n", __func__, r);
  return r;
}

RESULT IMX623_IsiGetModeIss(IsiSensorHandle_t h, IsiSensorMode_t *m) {
  if (missing(__func__, h, m)) return RET_NULL_POINTER;
  *m = ctx_of(h)->header.sensorMode;
  return RET_SUCCESS;
}

// The caller puts the wanted index in e->index and gets the mode record back in e->mode. An index
// above 1 gives RET_OUT_OF_RANGE, which is how a caller counting upwards finds the end.
RESULT IMX623_IsiEnumModeIss(IsiSensorHandle_t h, IsiSensorEnumMode_t *e) {
  if (h == nullptr || e == nullptr) {
    ERR("%s: Invalid handle or NULL pointer for pEnumMode\n", __func__);
    return RET_NULL_POINTER;
  }
  if (e->index > IMX623_MODES - 1) {
    ERR("%s: Invalid mode index %d, max supported is %d\n", __func__, e->index, IMX623_MODES - 1);
    return RET_OUT_OF_RANGE;
  }
  for (const IsiSensorMode_t &x : pimx623_mode_info)
    if (x.index == e->index) {
      e->mode = x;
      return RET_SUCCESS;
    }
  return RET_NOT_SUPPORT;
}

RESULT IMX623_IsiGetCapsIss(IsiSensorHandle_t h, IsiSensorCaps_t *caps) {
  if (h == nullptr || caps == nullptr) return RET_NULL_POINTER;
  const IsiSensorMode_t &m = ctx_of(h)->header.sensorMode;
  sk::fill_caps(m, caps);
  return RET_SUCCESS;
}

RESULT IMX623_IsiGetIspStatusIss(IsiSensorHandle_t h, IsiSensorIspStatus_t *s) {
  if (h == nullptr || s == nullptr) {
    ERR("%s: Invalid sensor handle (NULL pointer)\n", __func__);
    return RET_NULL_POINTER;
  }
  const uint32_t *w = ctx_of(h)->ispStatus;
  s->reserved = w[0];
  s->useSensorBLC = w[1];
  // Copies the bits unchanged, because an assignment from the uint32_t word would need a
  // conversion to the field's own type.
  memcpy(&s->useAWBMode, &w[2], sizeof s->useAWBMode);
  return RET_SUCCESS;
}

RESULT IMX623_IsiSetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t) { return h ? RET_SUCCESS : RET_NULL_POINTER; }
RESULT IMX623_IsiGetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t *t) {
  if (h && t) return RET_SUCCESS;
  ERR("%s: NULL pointer detected\n", __func__);
  return RET_NULL_POINTER;
}
RESULT IMX623_IsiGetExpandCurveIss(IsiSensorHandle_t h, IsiSensorExpandCurve_t *c) {
  if (h && c) return RET_SUCCESS;
  ERR("%s: NULL pointer detected\n", __func__);
  return RET_NULL_POINTER;
}

// Only t[0] is used: the exposures share one time in this driver, and the other entries of the
// caller's array are ignored.
RESULT IMX623_IsiSetIntTimeIss(IsiSensorHandle_t h, float32_t *t) {
  if (missing(__func__, h, t)) return RET_NULL_POINTER;
  if (ctx_of(h)->header.sensorMode.hdrMode != ISI_SENSOR_MODE_HDR_NATIVE) {
    INFO("%s: Exposure frame type not supported\n", __func__);
    return RET_NOT_SUPPORT;
  }
  if (set_int_time(h, t[0]) != RET_SUCCESS) {
    ERR("%s: Failed to set sensor integration time\n", __func__);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

RESULT IMX623_IsiGetIntTimeIss(IsiSensorHandle_t h, float32_t *t) {
  // Null arguments skip this test on purpose, as the mode can be read only through a valid handle;
  // get_kept then refuses them with the texts in kGetter.
  if (h && t && ctx_of(h)->header.sensorMode.hdrMode != ISI_SENSOR_MODE_HDR_NATIVE) {
    WARN("%s: Not supported this HDR mode.\n", __func__);
    return RET_NOT_SUPPORT;
  }
  return sk::get_kept(kFacts, __func__, kGetter, h, t, &Ctx::curIntTime);
}

// Clamps the request to 7.94 to 9.76 and derives four gains from it in fixed proportion, so one
// number moves all of them together. The gains are written as ten-bit codes, low byte first, in
// two groups of two.
RESULT IMX623_IsiSetAGainIss(IsiSensorHandle_t h, float32_t *gain) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, c, gain)) return RET_NULL_POINTER;
  if (no_mode(__func__, c->aGainMin)) return RET_WRONG_STATE;
  const float32_t g = sk::clamp_request(IMX623_WARN, __func__, gain, c->aGainMin, c->aGainMax,
                                        "%s: Analog gain value too small, clamping to min\n",
                                        "%s: Analog gain value too large, clamping to max\n");
  // At the minimum of 7.94 the four gains are 7.94, 1.62, 21.63 and 1.62, with the codes 179, 41,
  // 267 and 41. The third needs the high bits: 267 = 0x10b is sent as 0b 01.
  const float32_t gs[4] = {g, g * 1.62f / 7.94f, g * 21.63f / 7.94f, g * 1.62f / 7.94f};
  uint8_t b[8];
  for (unsigned i = 0; i < 4; i++) {
    const uint32_t k = code(gs[i]);
    b[2 * i] = static_cast<uint8_t>(k);
    b[2 * i + 1] = static_cast<uint8_t>((k >> 8) & 3);
  }
  if (all({group(h, 0x9c18, b, 4), group(h, 0x9c1c, b + 4, 4)}) != RET_SUCCESS) {
    ERR("%s: Failed to set analog gain values\n", __func__);
    return RET_FAILURE;
  }
  // Keeps the computed gains, not the values the truncated codes stand for, and only after both
  // groups were written.
  memcpy(c->curAgain, gs, sizeof gs);
  sk::trace_values(IMX623_INFO, "%s: frame=%d aGain=[%.3f,%.3f,%.3f,%.3f]\n", __func__, gs);
  return RET_SUCCESS;
}

RESULT IMX623_IsiGetAGainIss(IsiSensorHandle_t h, float32_t *g) {
  return sk::get_kept(kFacts, __func__, kGetter, h, g, &Ctx::curAgain);
}

// One digital gain serves all four exposures, so a single two-byte code is written. The range is
// narrow: 1.0 gives code 0 and the maximum of 1.0233 gives code 2.
RESULT IMX623_IsiSetDGainIss(IsiSensorHandle_t h, float32_t *gain) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, c, gain)) return RET_NULL_POINTER;
  if (no_mode(__func__, c->dGainMin)) return RET_WRONG_STATE;
  const float32_t g = sk::clamp_request(IMX623_WARN, __func__, gain, c->dGainMin, c->dGainMax,
                                        "%s: Digital gain value too small, clamping to min\n",
                                        "%s: Digital gain value too large, clamping to max\n");
  const uint32_t k = code(g);
  const uint8_t b[2] = {static_cast<uint8_t>(k), static_cast<uint8_t>((k >> 8) & 3)};
  if (group(h, 0x9c20, b, 2) != RET_SUCCESS) {
    ERR("%s: Failed to write digital gain registers\n", __func__);
    return RET_FAILURE;
  }
  for (float32_t &v : c->curDgain) v = g;
  sk::trace_values(IMX623_INFO, "%s: frame=%d dGain=[%.3f,%.3f,%.3f,%.3f]\n", __func__, c->curDgain);
  return RET_SUCCESS;
}

RESULT IMX623_IsiGetDGainIss(IsiSensorHandle_t h, float32_t *g) {
  return sk::get_kept(kFacts, __func__, kGetter, h, g, &Ctx::curDgain);
}

RESULT IMX623_pIsiGetAeBaseInfoIss(IsiSensorHandle_t h, IsiSensorAeBaseInfo_t *info) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, c, info)) return RET_NULL_POINTER;
  for (unsigned i = 0; i < 4; i++) {
    // The AE side sees one total per exposure. After opening that is 7.94, 1.62, 21.63 and 1.62,
    // as the digital gain is 1.0.
    info->curGainHdr[i] = c->curAgain[i] * c->curDgain[i];
    info->curIntTimeHdr[i] = c->curIntTime[i];
  }
  sk::fill_limits(*c, info, 0);
  // The ratio of the first two analog gains, 7.94 / 1.62. It has to follow the factors in
  // IMX623_IsiSetAGainIss if those change.
  info->convGainRatio = 4.9012346f;
  info->nativeMode = c->header.sensorMode.nativeMode;
  info->aGainRange[0] = {c->aGainMin, c->aGainMax, c->aGainStep};
  info->dGainRange[0] = {c->dGainMin, c->dGainMax, c->dGainStep};
  return RET_SUCCESS;
}

// Converts four gains to codes of 1/256 and clamps them to 1 to 4095: 1.0 gives 256, sent as 00
// 01, 20.0 gives 5120 and is cut to 4095, and 0 is raised to 1. The register order is red,
// green-red, green-blue, blue.
RESULT IMX623_IsiSetWBIss(IsiSensorHandle_t h, const IsiSensorWb_t *wb) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, c, wb)) return RET_NULL_POINTER;
  const float32_t gains[4] = {wb->rGain, wb->grGain, wb->gbGain, wb->bGain};
  uint8_t b[8];
  for (unsigned i = 0; i < 4; i++) {
    // A gain that is not finite or out of the code's range takes the nearer bound (NaN the lower).
    const float32_t scaled = gains[i] * 256.0f;
    // The bounds are tested on the float because converting a negative, NaN or too large value to
    // an unsigned integer is undefined.
    uint32_t k = !(scaled >= 0.0f) ? 0u : scaled >= 65535.0f ? 65535u : static_cast<uint32_t>(scaled);
    k &= 0xffffu;
    k = k < c->wbGainMin ? c->wbGainMin : k > c->wbGainMax ? c->wbGainMax : k;
    b[2 * i] = static_cast<uint8_t>(k);
    b[2 * i + 1] = static_cast<uint8_t>(k >> 8);
  }
  const RESULT r = all({group(h, 0x9c28, b, 4), group(h, 0x9c2c, b + 4, 4)});
  if (r != RET_SUCCESS) {
    ERR("%s: Failed to set white balance gains (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  // The gains are kept as requested, not as clamped, so a later get returns the 20.0 that was
  // asked for.
  c->curWb = *wb;
  return RET_SUCCESS;
}

RESULT IMX623_IsiGetWBIss(IsiSensorHandle_t h, IsiSensorWb_t *wb) {
  return sk::get_kept(kFacts, __func__, kGetter, h, wb, &Ctx::curWb);
}

RESULT IMX623_IsiSetBlcIss(IsiSensorHandle_t h, const IsiSensorBlc_t *blc) { return set_blc(h, blc); }

// Reads the first two groups that set_blc writes, 0xb45e to 0xb465, which hold one copy of all
// four levels. *blc is filled in only when all eight reads worked.
RESULT IMX623_IsiGetBlcIss(IsiSensorHandle_t h, IsiSensorBlc_t *blc) {
  if (h == nullptr || blc == nullptr) return RET_NULL_POINTER;
  uint8_t b[8] = {};
  RESULT r = RET_SUCCESS;
  for (unsigned i = 0; i < 8; i++)
    if (rd(h, static_cast<uint16_t>(0xb45e + i), &b[i]) != RET_SUCCESS) r = RET_FAILURE;
  if (r != RET_SUCCESS) {
    ERR("%s: Failed to get sensor black level subtraction\n", __func__);
    return r;
  }
  for (unsigned i = 0; i < 4; i++) blc->level[i] = b[2 * i] | uint32_t{b[2 * i + 1]} << 8;
  return RET_SUCCESS;
}

// Sets the frame rate by lengthening the frame, with f in thousandths of a frame per second. The
// sensor must still be in its Startup state, so this has to come before streaming starts.
RESULT IMX623_IsiSetFpsIss(IsiSensorHandle_t h, uint32_t f) {
  Ctx *c = ctx_of(h);
  if (c == nullptr) {
    ERR("%s: Invalid sensor handle (NULL pointer detected)\n", __func__);
    return RET_NULL_POINTER;
  }
  const int32_t state = sensor_state(h);
  if (!startup_state(state)) {
    ERR("%s: FPS can only be set in Startup state. Current state: %d\n", __func__, state);
    return RET_WRONG_STATE;
  }
  // The offset is computed in whole frames per second: below one there is none.
  if (sk::fps_refused(kFacts, __func__, f, c->header, "%s: FPS %u exceeds maximum allowed %u\n",
                      "%s: FPS %u is below minimum allowed %u\n", true) != RET_SUCCESS)
    return RET_FAILURE;
  // A frame of 1750 lines gives 30 frames per second, and slower rates add lines: 25000 gives
  // 52500 / 25 - 1750 = 350. The fraction is dropped first, so 29970 counts as 29 and gives 60.
  // The checks above keep f / 1000 between 1 and 30, which rules out a division by zero and a
  // negative offset.
  const uint32_t offset = 52500u / (f / 1000u) - 1750u;
  RESULT r;
  if ((r = wr(h, 0x8a70, static_cast<uint8_t>(offset))) != RET_SUCCESS) {
    ERR("%s: Failed to write VMAX_OFFSET low byte (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  if ((r = wr(h, 0x8a71, static_cast<uint8_t>(offset >> 8))) != RET_SUCCESS) {
    ERR("%s: Failed to write VMAX_OFFSET mid byte (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  // The top two bits of the offset go in by a masked update, so the other bits of this register
  // are not overwritten.
  if ((r = IMX623_IsiUpdateRegIss(h, 0x8a72, 3, static_cast<uint8_t>(offset >> 16))) != RET_SUCCESS) {
    ERR("%s: Failed to update VMAX_OFFSET high byte (err=%d)\n", __func__, r);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

// Computes the rate from the registers instead of the context: the base frame length plus the
// offset that IMX623_IsiSetFpsIss writes. With 1750 + 350 lines, 52500 / 2100 * 1000 gives 25000.
RESULT IMX623_IsiGetFpsIss(IsiSensorHandle_t h, uint32_t *fps) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, c, fps)) return RET_NULL_POINTER;
  static const char *const kVmax[3] = {"%s: Failed to read VMAX low byte register (err=%d)\n",
                                       "%s: Failed to read VMAX mid byte register (err=%d)\n",
                                       "%s: Failed to read VMAX high byte register (err=%d)\n"};
  static const char *const kOffset[3] = {"%s: Failed to read VMAX_OFFSET low byte (err=%d)\n",
                                         "%s: Failed to read VMAX_OFFSET mid byte (err=%d)\n",
                                         "%s: Failed to read VMAX_OFFSET high byte (err=%d)\n"};
  uint32_t vmax = 0, offset = 0;
  if (read24(h, 0x8a74, &vmax, kVmax, __func__) != RET_SUCCESS) return RET_FAILURE;
  if (read24(h, 0x8a70, &offset, kOffset, __func__) != RET_SUCCESS) return RET_FAILURE;
  // A zero length would make the division infinite, which has no integer value.
  if (vmax + offset == 0) {
    ERR("%s: Frame length is 0: no frame rate\n", __func__);
    return RET_FAILURE;
  }
  *fps = static_cast<uint32_t>(52500.0f / static_cast<float32_t>(vmax + offset) * 1000.0f);
  // Polls the frame counter and link status after *fps is set; its outcome does not change the
  // rate or the return value.
  sk::fps_poll(kFacts, c->link, "imx623_sensor_framecount");
  DEBUG("%s: IMX623 FPS: %u\n", __func__, *fps / 1000);
  return RET_SUCCESS;
}

}  // extern "C"

// The OX08B40 sensor on the shared driver skeleton: four exposures per frame (exposures 0 and
// 1 share one time), exposures 2 and 3 derived from exposure 0 at the ratios the sensor holds,
// and re-derived from what was applied; white balance in four blocks, black level, test pattern.
#include "ox08b40.h"

#include <math.h>
#include <string.h>

#include "fw_addr.h"
#include "ox_regs.h"
#include "reg_list.h"

// Runs a sensor that takes four exposures per frame, keeping in one context per handle what was
// last applied to it. Open writes a mode's start-up list, loads that mode's line times and limits,
// then reads exposure, gains and white balance back from the sensor into the context. The exposure
// and gain setters round a request to register steps, write it and keep the rounded value, and the
// exposure information is answered from those kept values. SetDGain is where the total gains are
// renewed, and SetIntTime uses them to derive exposures 2 and 3, so a change of analogue gain
// reaches the derivation after the next SetDGain. The start-up lists themselves are computed at
// compile time.
ISI_SENSOR_TRACERS(OX08B40);

namespace {

namespace sk = sensor_skeleton;
using ox_regs::clamp;

// Both ends are allowed values. The maximum comes first, so a brace initialiser reads {max, min}.
struct LineLimit {
  uint16_t maxIntegrationLine, minIntegrationLine;
};

// Arrays of three line times and limits follow the time registers: entry 0 serves exposures 0 and
// 1, entry 1 exposure 2, entry 2 exposure 3. Arrays of four are indexed by exposure. Mixing up the
// two numberings compiles without complaint.
struct Ctx {
  IsiSensorCtxHeader_t header;
  uint32_t testPattern;
  float32_t oneLineExpTime[3];
  LineLimit integrationLineLimit[3];
  // ratio[i] compares exposure i with exposure i + 1. It is state, not just a report: SetIntTime
  // reads entries 1 and 2 to place the shorter exposures, then overwrites them.
  float32_t ratio[3];
  // Both are loaded from the mode at Open. SetFps changes the register pair at 0x380c and leaves
  // these alone, using curFrameLengthLines for its limits.
  uint16_t frameLengthLines, curFrameLengthLines;
  float32_t aecMinGain, aecMaxGain, aecMinIntegrationTime, aecMaxIntegrationTime;
  float32_t aecIntegrationTimeIncrement, aecGainIncrement;
  // Values after rounding to register steps, not the requests. curTotalGain is the product of the
  // two gains as of Open or the last SetDGain.
  float32_t curTotalGain[4], curAgain[4], curDgain[4], curIntTime[4];
  IsiGainInfo_t aGain, dGain;
  uint32_t blcLevel[4];
  // In the order R, Gr, Gb, B, the reverse of the register order.
  float32_t wbGain[4];
  sk::Link link;
};

}  // namespace

// The initialiser goes by position, message texts included, so an entry can't be left out: a
// message this driver doesn't have is a nullptr that holds its place. The entry count given is
// that of the longer list, 1919 against 1855.
const sensor_skeleton::Facts ox08b40::kFacts = {
    "Ox08b40", 0x6c, &OX08B40_ERROR, &OX08B40_INFO, &OX08B40_DEBUG,
    false, 0, 0, false, true, false, RET_WRONG_HANDLE,
    {0x4623, 0x4622, 0x4621, 0x4620},
    OX08B40_INIT_ENTRIES_BINNING, 0xffff, false, sk::kWalkStops, 0,
    {
        "%s: Invalid parameter detected (NULL pointer)\n",
        "%s: Invalid pointer for sensor handle or config detected\n",
        "%s: Can't allocate ox08b40 context\n",
        "%s: sensor device ID %d is not supported!\n",
        "%s: Invalid I2C bus ID for desId %d\n",
        "%s: desId: %d, pipeId: %d, i2cBusId:%d\r\n",
        "%s: init_iic_access failed for pipe %d (err=%d)\n",
        "%s: init_des failed for desId %d (err=%d)\n",
        "%s: init_sensor failed for pipe %d (err=%d)\n",
        nullptr,
        "%s: Invalid sensor handle (NULL pointer detected)\n",
        "%s: Invalid value (NULL pointer detected)\n",
        "%s: Invalid sensor handle (NULL pointer detected)\n",
        "%s: Invalid sensor handle (NULL pointer detected)\n",
        nullptr,
        nullptr,
        "%s: No FMC selected\r\n",
        "%s: I2C read failed at addr 0x%04x (err=%d)\n",
        "%s: I2C write failed at addr 0x%04x (err=%d)\n",
        "%s: I2C write failed at addr 0x%04x (err=%d)\n",
        nullptr,
        nullptr,
        nullptr,
        "%s:%d Failed to read register (err=%d)\n",
        "%s: Init failed at reg 0x%04x (err=%d)\n",
    }};

namespace {

using ox08b40::kFacts;

#define ERR(...) trace(0, OX08B40_ERROR, __VA_ARGS__)
#define INFO(...) trace(0, OX08B40_INFO, __VA_ARGS__)

// Exposures 0 and 1 share one time, so this factor and their gains make up the whole ratio between
// them: with equal gains ratio[0] is 3.3.
constexpr float32_t kConvGainRatio = 3.3f;
constexpr const char kNullHandle[] = "%s: Invalid sensor handle (NULL pointer detected)\n";
constexpr const char kNullArg[] = "%s: Invalid sensor handle or NULL pointer detected\n";
constexpr const char kFpsOutOfRange[] = "%s: set fps(%d) out of range, correct to %d (%d, %d)\n";

// Exposure e: its analogue-gain register (digital at +2), its time register and line time.
constexpr uint16_t kGainBase[4] = {0x3508, 0x3588, 0x3548, 0x35c8};
// Three registers for four exposures: the first sets exposures 0 and 1 together.
constexpr uint16_t kTimeReg[3] = {0x3501, 0x3541, 0x35c1};

// The frame length has to agree with the one in the mode's closing block, because the line limits
// are computed from this copy: 1126 is 0x0466 and 1130 is 0x046a.
struct ModeFacts {
  float32_t lineTime[3];
  uint16_t frameLength;
};
constexpr ModeFacts kModeFacts[OX08B40_MODES] = {{{4.48e-05f, 2.16e-05f, 2.14e-05f}, 1126},
                                                 {{9.664e-05f, 4.592e-05f, 4.856e-05f}, 1130}};

// Does no checking, and a null handle stays null. That is why functions here can convert first and
// test the context pointer afterwards.
Ctx *ctx_of(IsiSensorHandle_t h) { return static_cast<Ctx *>(h); }
sk::Link *link(IsiSensorHandle_t h) { return sk::link_of<Ctx>(h); }

// The outcome goes into the caller's accumulator, so a series of reads can stand in expressions
// and be checked once at the end.
uint8_t rd(IsiSensorHandle_t h, uint16_t reg, RESULT *acc) { return sk::read_or(kFacts, link(h), reg, acc); }
RESULT wr(IsiSensorHandle_t h, uint16_t reg, uint8_t v) { return sk::write_reg(kFacts, link(h), reg, v); }
template <size_t N>
RESULT wr_run(IsiSensorHandle_t h, uint16_t reg, const std::array<uint8_t, N> &bytes) {
  return sk::write_run(kFacts, link(h), reg, bytes);
}
// Bits above 16 are dropped silently, so callers limit the value first. 372 is 0x0174 and becomes
// {0x01, 0x74}.
std::array<uint8_t, 2> be16(uint32_t v) { return {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}; }

// The default for b is a non-null dummy, so a call with a single pointer is decided by that
// pointer alone.
bool missing(const char *func, const char *text, const void *a, const void *b = "") {
  return sk::missing(kFacts, func, text, a, b);
}

// A quotient that is not a number or infinite when the divisor is 0: 0 instead, so that a
// ratio derived from a zero gain or time never spreads into the exposures.
float32_t quotient(float32_t num, float32_t den) {
  const float32_t q = num / den;
  // The division has already been done; in IEEE floating point it yields infinity or not-a-number
  // instead of trapping. The finite test also catches a bad numerator and an overflow with a tiny
  // divisor.
  return den != 0.0f && isfinite(q) ? q : 0.0f;
}

// Lines for a time (rounded), clamped into a limit before they are kept in 16 bits.
uint16_t lines_for(float32_t t, float32_t lineTime, const LineLimit &l) {
  // Adding 0.5 before the conversion rounds to the nearest line: 0.01 s at 4.48e-05 s per line is
  // 223.2, so 223. A quotient of 0 ends at the minimum in the next step.
  const uint32_t n = ox_regs::to_count(static_cast<float64_t>(quotient(t, lineTime)) + 0.5);
  // The comparison is made in 32 bits. Narrowing first would let a large count wrap round to a
  // small one that looks valid.
  return n < l.minIntegrationLine ? l.minIntegrationLine : n > l.maxIntegrationLine ? l.maxIntegrationLine
                                                                                     : static_cast<uint16_t>(n);
}

constexpr IsiSensorMode_t make_mode(uint32_t index, uint32_t w, uint32_t h, uint32_t fps) {
  return sk::hdr_mode_record(index, w, h, ISI_SENSOR_NATIVE_DCG_SPD_VS, ISI_BPAT_BGGR, fps, 12);
}

// The start-up lists: the rows the driver fixes, placeholder runs (registers no driver step
// reads) for the clock, MIPI, HDR combination and pixel-array set-up.
constexpr reg_list::Run kPlaceholders[] = {{0x3600, 0x200}, {0x3900, 0x300}, {0x6000, 0x400}};

// Timing, the three times and the gains of one closing block.
struct Closing {
  // Register values as the sensor takes them. The three times match kTimeReg, so time[0] covers
  // exposures 0 and 1.
  uint16_t lineLength, frameLength, time[3];
  uint8_t gains[4][5];  // per exposure: analogue pair, digital triple; a leading 0xff leaves it out
};
// 0x0174 is 372 lines, about 16.7 ms for exposures 0 and 1. Analogue gains are 15.5, 3.0, 2.0 and
// 1.3125; exposure 1 has a digital gain of 1 + 5/256. The 0xff in third place leaves the digital
// gain of exposures 2 and 3 to the unit values written earlier in the list.
constexpr Closing k8mClosing = {0x0600, 0x0466, {0x0174, 0x0174, 0x0002},
                                {{0x0f, 0x80, 0x01, 0x00, 0x00}, {0x03, 0x00, 0x01, 0x05, 0x00},
                                 {0x02, 0x00, 0xff}, {0x01, 0x50, 0xff}}};
// Sets less than the other block and depends on that one having been written before it: exposure 2
// is left out entirely and keeps its gain of 2.0, and exposure 0 keeps its digital gain of 1.0.
constexpr Closing kBinningClosing = {0x0970, 0x046a, {0x00bb, 0x00bb, 0x0001},
                                     {{0x01, 0x00, 0xff}, {0x01, 0x80, 0x01, 0x19, 0x80}, {0xff}, {0x01, 0x80, 0xff}}};

// The number of rows added depends on the 0xff marks. Ten rows are fixed, four for timing and six
// for the times; k8mClosing adds 14 gain rows for a total of 24, kBinningClosing adds 9 for 19.
// make_init counts on these totals.
template <size_t N>
constexpr void add_closing(reg_list::Builder<N> &b, const Closing &c) {
  b.add_be(0x380c, c.lineLength, 2);
  b.add_be(0x380e, c.frameLength, 2);
  for (unsigned e = 0; e < 3; e++) b.add_be(kTimeReg[e], c.time[e], 2);
  for (unsigned e = 0; e < 4; e++) {
    const uint8_t *g = c.gains[e];
    // A mark in first place skips the whole exposure, one in third place just the digital triple.
    if (g[0] == 0xff) continue;
    b.add(kGainBase[e], g[0]);
    b.add(static_cast<uint16_t>(kGainBase[e] + 1), g[1]);
    if (g[2] == 0xff) continue;
    for (unsigned i = 0; i < 3; i++) b.add(static_cast<uint16_t>(kGainBase[e] + 2 + i), g[2 + i]);
  }
}

// Lays out fixed rows, then filler up to a computed position, then the closing rows. Where a
// register occurs twice the later row wins, so the timing written near the top is replaced by that
// of the closing block. Changing the number of closing rows means changing the count below as
// well.
template <size_t N>
constexpr reg_list::Builder<N> make_init(bool binning) {
  reg_list::Builder<N> b;
  b.add(0x0103, 0x01);
  b.add(0x0107, 0x01);
  if (!binning) b.sleep(100);
  for (const IsiRegTableEntry_t &e :
       {IsiRegTableEntry_t{0x3208, 0x04}, {0x4620, 0x04}, {0x3208, 0x14}, {0x3208, 0x05}, {0x4620, 0x04},
        {0x3208, 0x15}, {0x3208, 0x02}, {0x3507, 0x00}, {0x3208, 0x12}, {0x3208, 0xa2}})
    b.add(e.reg, e.value);
  for (uint16_t reg = 0x0305; reg <= 0x0317; reg++) b.add(reg, 0);  // the clock set-up
  b.add_be(0x380c, 0x03f5, 2);
  b.add_be(0x380e, 0x0466, 2);
  for (uint16_t reg : ox_regs::kTpgChannels) b.add(reg, 0x0f);
  for (uint16_t reg : ox_regs::kTpgControls) b.add(reg, 0x1e);
  // Each of the four levels starts at 0x40, and each white-balance entry in the following loop at
  // 0x400, which is a gain of 1.0 in steps of 1/1024.
  for (unsigned i = 0; i < 4; i++) b.add_be(static_cast<uint16_t>(ox_regs::kBlcFirst + 2 * i), 0x40, 2);
  for (uint16_t block : ox_regs::kWbBlocks)
    for (unsigned i = 0; i < 4; i++) b.add_be(static_cast<uint16_t>(block + 2 * i), 0x400, 2);
  // Unit digital gains of exposures 2 and 3, which no closing block sets.
  for (uint16_t reg : {uint16_t{0x354a}, uint16_t{0x35ca}}) b.add_be(reg, 0x010000, 3);
  // The rows still to come after the filler. Binning: two closing blocks (24 and 19), three clock
  // and MIPI rows, twelve rows from 0x5070 to 0x507b and the end marker, 59 in all, so the filler
  // stops at entry 1860. Otherwise 24 + 4 + 7 = 35, and it stops at 1820.
  const size_t closing = binning ? 24 + 19 + 3 + 12 + 1 : 24 + 4 + 7;
  b.fill(kPlaceholders, N - closing);
  if (binning) {
    // The full block comes first even for binning, because kBinningClosing overrides just part of
    // it.
    add_closing(b, k8mClosing);
    add_closing(b, kBinningClosing);
    b.add(0x0305, 0x3c);
    b.add(0x0307, 0x02);
    b.add(0x4837, 0x21);
    for (uint16_t reg = 0x5070; reg < 0x507b; reg++) b.add(reg, 0);
    b.add(0x507b, 0x40);
    // The binning list alone closes with an end marker; the other one uses all of its entries for
    // registers and ends by its count.
    b.add(ISI_REG_END, 0);
  } else {
    add_closing(b, k8mClosing);
    for (const IsiRegTableEntry_t &e : {IsiRegTableEntry_t{0x0304, 0x00}, {0x0305, 0x50}, {0x0307, 0x01},
                                        {0x4837, 0x11}})
      b.add(e.reg, e.value);
    for (uint16_t reg = 0x0408; reg <= 0x040e; reg++) b.add(reg, 0);
  }
  return b;
}
constexpr auto kInit8m = make_init<OX08B40_INIT_ENTRIES_8M>(false);
constexpr auto kInitBinning = make_init<OX08B40_INIT_ENTRIES_BINNING>(true);
// Stops the build if the closing-row count in make_init no longer matches the rows really added.
static_assert(kInit8m.at == OX08B40_INIT_ENTRIES_8M && kInitBinning.at == OX08B40_INIT_ENTRIES_BINNING,
              "the lists keep their entry counts");

// Rows and count travel together, since the 8M list can't be walked without its length.
struct ModeList {
  const IsiRegTableEntry_t *rows;
  uint32_t count;
};
const ModeList kLists[OX08B40_MODES] = {{kInit8m.rows.data(), OX08B40_INIT_ENTRIES_8M},
                                        {kInitBinning.rows.data(), OX08B40_INIT_ENTRIES_BINNING}};

// Needs times and total gains to be filled in already. With the 8M start-up values ratio[0] is
// 15.5 * 3.3 / 3.0586 = 16.72, ratio[1] is 0.0166656 * 10 * 3.0586 / (0.0080352 * 2.0) = 31.72,
// and ratio[2] is 22.89. A zero divisor gives a ratio of 0.
void derive_ratios(Ctx &c) {
  const float32_t *t = c.curIntTime, *g = c.curTotalGain;
  c.ratio[0] = quotient(g[0] * kConvGainRatio, g[1]);
  c.ratio[1] = quotient(t[1] * 10.0f * g[1], t[2] * g[2]);
  c.ratio[2] = quotient(t[2] * g[2], t[3] * 10.0f * g[3]);
}

// Rebuilds the exposure state from the sensor's registers, so the context starts from what the
// start-up list really left there. It relies on line times, limits and gain ranges, which Open
// must set beforehand. A failed read doesn't stop it: the remaining registers are still read and
// the gathered result is returned.
RESULT aec_set_mode_parameters(IsiSensorHandle_t h) {
  static const char kFunc[] = "Ox08b40_AecSetModeParameters";
  Ctx *c = ctx_of(h);
  RESULT r = RET_SUCCESS;
  const auto lines = [&](uint16_t reg) {
    // Reading the high byte in a statement of its own fixes the order of the two reads; inside one
    // sum the compiler could choose either.
    const uint32_t hi = rd(h, reg, &r);
    return static_cast<float32_t>(hi * 256u + rd(h, static_cast<uint16_t>(reg + 1), &r));
  };
  c->curIntTime[0] = lines(kTimeReg[0]) * c->oneLineExpTime[0];
  c->curIntTime[1] = c->curIntTime[0];
  c->curIntTime[2] = lines(kTimeReg[1]) * c->oneLineExpTime[1];
  // Exposure 3 is counted with half a line more than its register says: 2 lines become 2.5 *
  // 2.14e-05 = 5.35e-05 s.
  c->curIntTime[3] = (lines(kTimeReg[2]) + 0.5f) * c->oneLineExpTime[2];
  for (unsigned e = 0; e < 4; e++) {
    uint8_t b[5];
    // The five gain registers of an exposure are adjacent: two analogue bytes, then three digital
    // ones. Analogue codes count sixteenths, digital ones 1/1024, so 0x0f, 0x80 is code 248 and a
    // gain of 15.5.
    for (unsigned i = 0; i < 5; i++) b[i] = rd(h, static_cast<uint16_t>(kGainBase[e] + i), &r);
    c->curAgain[e] = static_cast<float32_t>(ox_regs::again_code(b[0], b[1])) / 16.0f;
    c->curDgain[e] = static_cast<float32_t>(ox_regs::dgain_code(b[2], b[3], b[4])) / 1024.0f;
    c->curTotalGain[e] = c->curAgain[e] * c->curDgain[e];
  }
  derive_ratios(*c);
  const LineLimit &l0 = c->integrationLineLimit[0];
  // The range offered to exposure control is that of exposure 0, as the others are derived from
  // it. In the 8M mode it runs from 2 lines (8.96e-05 s) to 1112 lines (0.0498 s).
  c->aecMinIntegrationTime = c->oneLineExpTime[0] * l0.minIntegrationLine;
  c->aecMaxIntegrationTime = c->oneLineExpTime[0] * l0.maxIntegrationLine;
  c->aecIntegrationTimeIncrement = c->oneLineExpTime[0];
  c->aecMaxGain = c->aGain.max * c->dGain.max;
  c->aecMinGain = c->aGain.min * c->dGain.min;
  // The digital step, which is the finer of the two; the analogue gain moves in sixteenths.
  c->aecGainIncrement = 1.0f / 1024.0f;
  for (unsigned e = 0; e < 4; e++)
    INFO("%s: currInt[%d]=%f, currAgain[%d]=%f, currDgain[%d]=%f,currTotalGain[%d]=%f\n", kFunc, e,
         double{c->curIntTime[e]}, e, double{c->curAgain[e]}, e, double{c->curDgain[e]}, e,
         double{c->curTotalGain[e]});
  INFO("%s: AEC Range:expTime[%f, %f, step(%f)], gain[%f, %f, step(%f)]\n", kFunc, double{c->aecMinIntegrationTime},
       double{c->aecMaxIntegrationTime}, double{c->aecIntegrationTimeIncrement}, double{c->aecMinGain},
       double{c->aecMaxGain}, double{c->aecGainIncrement});
  INFO("%s: result %d (exit)\n", kFunc, r);
  return r;
}

// The white balance the start-up list left in the first block; the other three are read too.
RESULT initial_mode_parameters(IsiSensorHandle_t h) {
  Ctx *c = ctx_of(h);
  RESULT r = RET_SUCCESS;
  for (uint16_t block : ox_regs::kWbBlocks) {
    uint8_t b[8];
    for (unsigned i = 0; i < 8; i++) b[i] = rd(h, static_cast<uint16_t>(block + i), &r);
    // The test comes after the reads, so a failure in a later block still counts in the result
    // although its values aren't kept.
    if (block != ox_regs::kWbBlocks[0]) continue;
    // The top bit of the high byte is masked off, leaving 15 bits in steps of 1/1024: 0x04, 0x00
    // is 1024, a gain of 1.0. Index 3 - k turns the register order round into the context's order.
    for (unsigned k = 0; k < 4; k++)  // B, Gb, Gr, R pairs into {R, Gr, Gb, B}
      c->wbGain[3 - k] = static_cast<float32_t>((b[2 * k] & 0x7fu) * 256u + b[2 * k + 1]) / 1024.0f;
  }
  INFO("%s: result %d (exit)\n", "Ox08b40_InitialModeParameters", r);
  return r;
}

// The same refusal is used for a null handle and a null result pointer.
constexpr sk::Refusal kGetter = {kNullArg, RET_NULL_POINTER, kNullArg, RET_NULL_POINTER};
static_assert(sizeof(IsiSensorWb_t) == sizeof(Ctx::wbGain) && sizeof(IsiSensorBlc_t) == sizeof(Ctx::blcLevel),
              "the kept gains and levels are the records' own order");

}  // namespace

extern "C" {

IsiCamDrvConfig_t Ox08b40_IsiCamDrvConfig = {
    OX08B40_CHIP_ID, fw_addr_from_ptr(reinterpret_cast<const void *>(&Ox08b40_IsiGetSensorIss)), 0, {}, 0, 0};

// Rates are in thousandths of a frame per second. The second mode's rate equals the 1000 that Open
// sets as the lower limit, so its range holds a single rate.
const IsiSensorMode_t pox08b40_mode_info[OX08B40_MODES] = {make_mode(0, 3840, 2160, 30000),
                                                           make_mode(1, 1920, 1080, 1000)};

const IsiRegTableEntry_t *const Ox08b40_mipi4lane_8M_native4dol_init = kInit8m.rows.data();
const IsiRegTableEntry_t *const Ox08b40_mipi4lane_binning1080p_native4dol_init = kInitBinning.rows.data();

RESULT Ox08b40_IsiGetSensorIss(IsiSensor_t *s) {
  // The shared part runs first and its refusal ends the call, so a null record isn't reached by
  // the slot assignments below.
  if (RESULT r = sk::get_sensor(kFacts, s); r != RET_SUCCESS) return r;
  ISI_SENSOR_FILL_SLOTS(s, Ox08b40);
  ISI_SENSOR_FILL_COLOUR_SLOTS(s, Ox08b40);
  s->pIsiGetAeBaseInfoIss = Ox08b40_pIsiGetAeBaseInfoIss;
  return RET_SUCCESS;
}

ISI_SENSOR_LIFECYCLE(Ox08b40, Ctx, kFacts)
ISI_SENSOR_TRANSFERS(Ox08b40, Ctx, kFacts)
RESULT Ox08b40_sensor_framecount(IsiSensorHandle_t h) { return sk::frame_count(kFacts, link(h), __func__); }

RESULT Ox08b40_IsiOpenIss(IsiSensorHandle_t h, uint32_t index) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullHandle, c)) return RET_WRONG_HANDLE;
  // Refused while streaming, since the start-up list would rewrite timing and gains under a
  // running stream.
  if (c->header.streaming != 0) return RET_WRONG_STATE;
  // Stored before the range check, so after a refused Open GetMode shows the index that was asked
  // for. On success the whole record is replaced further down.
  c->header.sensorMode.index = index;
  if (index >= OX08B40_MODES) {
    ERR("%s: Invalid SensorDefaultMode\n", __func__);
    return RET_NULL_POINTER;
  }
  // If the list fails part way, Open ends here and the line times and limits of the new mode are
  // not loaded.
  if (RESULT r = sk::walk(kFacts, c->link, kLists[index].rows, kLists[index].count); r != RET_SUCCESS) return r;
  const IsiSensorMode_t &m = pox08b40_mode_info[index];
  const ModeFacts &mf = kModeFacts[index];
  c->header.sensorMode = m;
  memcpy(c->oneLineExpTime, mf.lineTime, sizeof c->oneLineExpTime);
  c->frameLengthLines = c->curFrameLengthLines = mf.frameLength;
  // Exposure 3 takes at least one line: a zero time would leave its ratio without a divisor.
  c->integrationLineLimit[0] = {static_cast<uint16_t>(mf.frameLength - 14), 2};
  // Limits in lines, derived from the mode: with a frame of 1126, exposures 0 and 1 may take 2 to
  // 1112 lines and exposure 2 may take 2 to 1113. Exposure 3 has a fixed maximum of 35 lines in
  // both modes, about 0.75 ms in the first.
  c->integrationLineLimit[1] = {static_cast<uint16_t>(mf.frameLength - 13), 2};
  c->integrationLineLimit[2] = {35, 1};
  // Minimum, maximum and step. SetAGain clamps to these limits, and 15.5 is the last analogue gain
  // allowed: code 248, bytes 0x0f and 0x80.
  c->aGain = {1.0f, 15.5f, 0.0625f};
  c->dGain = {1.0f, 15.99f, 1.0f / 1024.0f};
  c->header.maxFps = c->header.currentFps = m.fps;
  c->header.minFps = 1000;
  INFO("%s: Ox08b40 System-Reset executed\n", __func__);
  // Has to come after the line times, limits and gain ranges above, because it multiplies register
  // values by them.
  if (RESULT r = aec_set_mode_parameters(h); r != RET_SUCCESS) {
    ERR("%s: Ox08b40_AecSetModeParameters failed. (err=%d)\n", __func__, r);
    return r;
  }
  if (RESULT r = initial_mode_parameters(h); r != RET_SUCCESS) {
    ERR("%s: Ox08b40_InitialModeParameters failed! (err=%d)\n", __func__, r);
    return r;
  }
  // Set last, once everything has succeeded. The test-pattern calls check it and answer
  // RET_WRONG_STATE on a handle that was never opened.
  c->header.configured = 1;
  return RET_SUCCESS;
}

// Turns streaming off and reports success even if that write fails, so a lost sensor doesn't block
// shutdown. The context stays allocated.
RESULT Ox08b40_IsiCloseIss(IsiSensorHandle_t h) {
  if (missing(__func__, kNullHandle, h)) return RET_NULL_POINTER;
  (void)Ox08b40_IsiSetStreamingIss(h, 0);
  return RET_SUCCESS;
}

RESULT Ox08b40_IsiGetModeIss(IsiSensorHandle_t h, IsiSensorMode_t *m) {
  if (missing(__func__, "%s: Invalid sensor handle or mode pointer detected\n", h, m)) return RET_WRONG_HANDLE;
  *m = ctx_of(h)->header.sensorMode;
  return RET_SUCCESS;
}

// Answers from the fixed table, whichever mode is open. A caller can count up from 0 until
// RET_OUT_OF_RANGE, which comes at index 2.
RESULT Ox08b40_IsiEnumModeIss(IsiSensorHandle_t h, IsiSensorEnumMode_t *e) {
  if (missing(__func__, "%s: Invalid sensor handle or enum mode pointer detected\n", h, e)) return RET_NULL_POINTER;
  if (e->index >= OX08B40_MODES) return RET_OUT_OF_RANGE;
  e->mode = pox08b40_mode_info[e->index];
  return RET_SUCCESS;
}

RESULT Ox08b40_IsiGetCapsIss(IsiSensorHandle_t h, IsiSensorCaps_t *caps) {
  if (missing(__func__, "%s: Invalid sensor handle or caps pointer detected\n", h, caps)) return RET_NULL_POINTER;
  sk::fill_caps(ctx_of(h)->header.sensorMode, caps);
  return RET_SUCCESS;
}

RESULT Ox08b40_IsiGetRevisionIss(IsiSensorHandle_t h, uint32_t *v) {
  if (missing(__func__, kNullArg, h, v)) return RET_NULL_POINTER;
  // Listed most significant byte first, so 0x58, 0x08 and 0x41 make up 0x580841.
  static const uint16_t kId[] = {0x300a, 0x300b, 0x300c};
  return sk::read_chip_id(kFacts, link(h), kId, 3, v);
}

RESULT Ox08b40_IsiCheckConnectionIss(IsiSensorHandle_t h) {
  if (missing(__func__, kNullHandle, h)) return RET_NULL_POINTER;
  uint32_t id = 0;
  // The read's result is handed on together with the ID, so a failed read isn't mistaken for a
  // wrong chip.
  const RESULT r = Ox08b40_IsiGetRevisionIss(h, &id);
  return sk::check_chip_id(kFacts, __func__, r, OX08B40_CHIP_ID, id, "%s:ChipID  = 0x%x sensor_id = %x error!\n");
}

RESULT Ox08b40_IsiSetStreamingIss(IsiSensorHandle_t h, uint32_t on) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullHandle, c)) return RET_NULL_POINTER;
  return sk::streaming_register(kFacts, __func__, c->header, c->link, 0x0100, on);
}

// Answers from the context without touching the bus, so the figures are those of the last setters
// or of Open. The copies are sized by the destination arrays, which therefore must not grow beyond
// the context's four exposures and three ratios.
RESULT Ox08b40_pIsiGetAeBaseInfoIss(IsiSensorHandle_t h, IsiSensorAeBaseInfo_t *info) {
  const Ctx *c = ctx_of(h);
  if (missing(__func__, kNullArg, c, info)) return RET_NULL_POINTER;
  memcpy(info->curGainHdr, c->curTotalGain, sizeof info->curGainHdr);
  memcpy(info->curIntTimeHdr, c->curIntTime, sizeof info->curIntTimeHdr);
  sk::fill_limits(*c, info, 0);
  info->convGainRatio = kConvGainRatio;
  info->nativeMode = c->header.sensorMode.nativeMode;
  memcpy(info->curRatio, c->ratio, sizeof info->curRatio);
  info->aGainRange[0] = c->aGain;
  info->dGainRange[0] = c->dGain;
  INFO("%s: current exptime[0]=%f, exptime[1]=%f,exptime[2]=%f, exptime[3]=%f\n", __func__,
       double{c->curIntTime[0]}, double{c->curIntTime[1]}, double{c->curIntTime[2]}, double{c->curIntTime[3]});
  INFO("%s: current curGain[0]=%f, curGain[1]=%f,curGain[2]=%f, curGain[3]=%f\n", __func__,
       double{c->curTotalGain[0]}, double{c->curTotalGain[1]}, double{c->curTotalGain[2]},
       double{c->curTotalGain[3]});
  INFO("%s: current ratio[0]=%f, ratio[1]=%f, ratio[2]=%f\n", __func__, double{c->ratio[0]}, double{c->ratio[1]},
       double{c->ratio[2]});
  return RET_SUCCESS;
}

// Takes the time of exposure 0 from t[0]; the other three follow from it. Exposures 2 and 3 are
// placed so that the ratios held stay as they are, as far as whole lines and limits allow. The
// applied times are kept in the context, and the caller's value isn't rewritten.
RESULT Ox08b40_IsiSetIntTimeIss(IsiSensorHandle_t h, float32_t *t) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullArg, c, t)) return RET_NULL_POINTER;
  float32_t *cur = c->curIntTime;
  const float32_t *g = c->curTotalGain, *lt = c->oneLineExpTime;
  // Example after opening the 8M mode: 0.01 s becomes 223 lines, so 0.0099904 s is applied to
  // exposures 0 and 1.
  const uint16_t lines = lines_for(clamp(t[0], 0.0f, 1e6f), lt[0], c->integrationLineLimit[0]);
  cur[0] = cur[1] = lines * lt[0];
  c->ratio[0] = quotient(g[0] * kConvGainRatio, g[1]);
  // Exposures 2 and 3 at the ratios held, each ratio re-derived from what was applied.
  const float32_t t2 = quotient(quotient(cur[1] * 10.0f * g[1], c->ratio[1]), g[2]);
  // The example goes on: with ratio[1] at 31.72 and a gain of 2.0, t2 is 0.0048168 s, again 223
  // lines, and the ratio stays put. A held ratio of 0 would make t2 0, and the exposure would get
  // its minimum of 2 lines.
  const uint16_t lines2 = lines_for(t2, lt[1], c->integrationLineLimit[1]);
  cur[2] = lines2 * lt[1];
  c->ratio[1] = quotient(quotient(cur[1] * 10.0f * g[1], cur[2]), g[2]);
  const float32_t t3 = quotient(cur[2] * g[2], c->ratio[2] * 10.0f * g[3]);
  // In the example t3 is 3.2e-05 s or 1.499 lines, which rounds to 1. One line is 2.14e-05 s, so
  // ratio[2] rises from 22.89 to 34.30, and the next call starts from this new ratio. Rounding and
  // clamping thus carry over between calls.
  const uint16_t lines3 = lines_for(t3, lt[2], c->integrationLineLimit[2]);
  cur[3] = lines3 * lt[2];
  c->ratio[2] = quotient(cur[2] * g[2], cur[3] * 10.0f * g[3]);
  // Results are joined with OR, so a failed write doesn't keep the other two times from being
  // written.
  RESULT r = wr_run(h, kTimeReg[0], be16(lines));
  r |= wr_run(h, kTimeReg[1], be16(lines2));
  r |= wr_run(h, kTimeReg[2], be16(lines3));
  INFO("%s: frame=%d intTime=[%.6f,%.6f,%.6f,%.6f] ratio=[%.3f,%.3f,%.3f]\n", __func__, g_Sensor_frame_count,
       double{cur[0]}, double{cur[1]}, double{cur[2]}, double{cur[3]}, double{c->ratio[0]}, double{c->ratio[1]},
       double{c->ratio[2]});
  INFO("%s: result %d (exit)\n", __func__, r);
  return r;
}

// Applies one analogue gain, g[0], to all four exposures. curTotalGain isn't touched here:
// SetDGain multiplies it out afterwards, so the analogue gain has to be set first for the totals
// to include it.
RESULT Ox08b40_IsiSetAGainIss(IsiSensorHandle_t h, float32_t *g) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullArg, c, g)) return RET_NULL_POINTER;
  // Rounds to sixteenths after clamping: 2.53 * 16 + 0.5 is 40.98, so code 40 and a kept gain of
  // 2.5.
  const uint32_t code = static_cast<uint32_t>(clamp(g[0], c->aGain) * 16.0f + 0.5f) & 0xffff;
  RESULT r = RET_SUCCESS;
  for (unsigned e = 0; e < 4; e++) {
    c->curAgain[e] = static_cast<float32_t>(code) / 16.0f;
    r |= wr_run(h, kGainBase[e], ox_regs::again_bytes(code));
  }
  sk::trace_values(OX08B40_INFO, "%s: frame=%d aGain=[%.3f,%.3f,%.3f,%.3f]\n", __func__, c->curAgain);
  INFO("%s: result %d (exit)\n", __func__, r);
  return r;
}

RESULT Ox08b40_IsiSetDGainIss(IsiSensorHandle_t h, float32_t *g) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullArg, c, g)) return RET_NULL_POINTER;
  // Clamps the request into the range set by Open. Before Open there is no such range in the
  // context.
  const float32_t gain = sk::clamp_request(OX08B40_WARN, __func__, g, c->dGain.min, c->dGain.max,
                                           "%s: invalid too small dgain parameter!\n",
                                           "%s: invalid too big dgain parameter!\n");
  // The maximum of 15.99 becomes code 16374, which is kept as 15.990234; the kept gain is the
  // code's value and can differ slightly from the caller's.
  const uint32_t code = static_cast<uint32_t>(gain * 1024.0f + 0.5f);
  RESULT r = RET_SUCCESS;
  for (unsigned e = 0; e < 4; e++) {
    c->curDgain[e] = static_cast<float32_t>(code) / 1024.0f;
    // Uses the analogue gain kept by the last SetAGain or by Open. The ratios aren't renewed here
    // but at the next SetIntTime.
    c->curTotalGain[e] = c->curAgain[e] * c->curDgain[e];
    r |= wr_run(h, static_cast<uint16_t>(kGainBase[e] + 2), ox_regs::dgain_bytes(code));
  }
  sk::trace_values(OX08B40_INFO, "%s: frame=%d dGain=[%.3f,%.3f,%.3f,%.3f] totalGain=[%.3f,%.3f,%.3f,%.3f]\n",
                   __func__, c->curDgain, c->curTotalGain);
  INFO("%s: result %d (exit)\n", __func__, r);
  return r;
}

ISI_SENSOR_KEPT_GETTERS(Ox08b40, Ctx, kFacts, kGetter)

RESULT Ox08b40_IsiSetFpsIss(IsiSensorHandle_t h, uint32_t fps) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullHandle, c)) return RET_NULL_POINTER;
  // The clamped rate replaces the request from here on, also in the value stored as the current
  // rate.
  fps = sk::fps_clamped(kFacts, __func__, fps, c->header, 0, kFpsOutOfRange, kFpsOutOfRange);
  if (fps == 0) return RET_WRONG_STATE;  // no range before Open
  // Low rates of the 30-frame mode give more than the 16-bit register pair holds: its largest.
  uint32_t value = c->header.sensorMode.fps * 2397u / fps - 1178u;
  // In the 30-frame mode 30000 gives 2397 - 1178 = 1219 and 15000 gives 3616, but 1000 gives
  // 70732, which is held at 65535. The subtraction can't go below zero, because a rate clamped to
  // the mode's own makes the quotient at least 2397.
  if (value > 0xffff) value = 0xffff;
  RESULT r = wr_run(h, 0x380c, be16(value));
  c->header.currentFps = fps;
  uint16_t hiByte = 0, loByte = 0;
  // Exposure 3's lines are read back from the sensor, as the context keeps that exposure as a time
  // and not as a line count.
  r |= sk::read_reg(kFacts, link(h), kTimeReg[2], &hiByte);
  r |= sk::read_reg(kFacts, link(h), kTimeReg[2] + 1, &loByte);
  // The limits follow the frame less exposure 3's lines, never below their minimum.
  const int32_t room = int32_t{c->curFrameLengthLines} - (hiByte * 256 + loByte) - 13;
  // The room was computed with a sign so that a long exposure 3 gives a negative number and not a
  // huge unsigned one. With 1126 lines and 2 taken by exposure 3 it is 1111.
  LineLimit &l0 = c->integrationLineLimit[0];
  l0.maxIntegrationLine = room < l0.minIntegrationLine ? l0.minIntegrationLine : static_cast<uint16_t>(room);
  c->integrationLineLimit[1].maxIntegrationLine = static_cast<uint16_t>(c->curFrameLengthLines - 13);
  // Keeps the reported range in step with the limit that SetIntTime applies.
  c->aecMaxIntegrationTime = l0.maxIntegrationLine * c->oneLineExpTime[0];
  return r;
}

RESULT Ox08b40_IsiGetFpsIss(IsiSensorHandle_t h, uint32_t *fps) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullArg, c, fps)) return RET_NULL_POINTER;
  sk::fps_poll(kFacts, c->link, "Ox08b40_sensor_framecount");
  *fps = c->header.currentFps;
  return RET_SUCCESS;
}

RESULT Ox08b40_IsiGetIspStatusIss(IsiSensorHandle_t h, IsiSensorIspStatus_t *s) {
  if (missing(__func__, kNullArg, h, s)) return RET_NULL_POINTER;
  *s = IsiSensorIspStatus_t{0, 1, ISI_USE_ISP_WB_GAIN};
  return RET_SUCCESS;
}

RESULT Ox08b40_IsiSetWBIss(IsiSensorHandle_t h, const IsiSensorWb_t *wb) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullArg, c, wb)) return RET_NULL_POINTER;
  const float32_t gains[4] = {wb->rGain, wb->grGain, wb->gbGain, wb->bGain};
  uint32_t code[4];
  // Counts of 1/1024, rounded: a gain of 1.5 is 1536, or 0x600. The product is formed in double,
  // so adding the half doesn't lose low bits.
  for (unsigned k = 0; k < 4; k++) code[k] = ox_regs::to_count(static_cast<float64_t>(gains[k]) * 1024.0 + 0.5);
  RESULT r = RET_SUCCESS;
  // All four blocks get the same gains, written from B down to R, hence the reversed index into
  // the code array.
  for (uint16_t block : ox_regs::kWbBlocks)
    for (unsigned k = 0; k < 4; k++)  // B, Gb, Gr, R
      r |= wr_run(h, static_cast<uint16_t>(block + 2 * k), ox_regs::wb_bytes(code[3 - k]));
  // Keeps the rounded gains, so GetWB returns multiples of 1/1024 and not the exact request.
  for (unsigned k = 0; k < 4; k++) c->wbGain[k] = static_cast<float32_t>(code[k]) / 1024.0f;
  return r;
}

RESULT Ox08b40_IsiGetWBIss(IsiSensorHandle_t h, IsiSensorWb_t *wb) {
  return sk::get_kept(kFacts, __func__, kGetter, h, wb, &Ctx::wbGain);
}

RESULT Ox08b40_IsiSetBlcIss(IsiSensorHandle_t h, const IsiSensorBlc_t *blc) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullArg, c, blc)) return RET_NULL_POINTER;
  INFO("%s: level=[%u,%u,%u,%u]\n", __func__, blc->level[0], blc->level[1], blc->level[2], blc->level[3]);
  RESULT r = RET_SUCCESS;
  for (unsigned i = 0; i < 4; i++)
    r |= wr_run(h, static_cast<uint16_t>(ox_regs::kBlcFirst + 2 * i), ox_regs::blc_bytes(blc->level[0] & 0xffff));
  memcpy(c->blcLevel, blc->level, sizeof c->blcLevel);
  return r;
}

RESULT Ox08b40_IsiGetBlcIss(IsiSensorHandle_t h, IsiSensorBlc_t *blc) {
  return sk::get_kept(kFacts, __func__, kGetter, h, blc, &Ctx::blcLevel);
}

RESULT Ox08b40_IsiSetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t tpg) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullArg, c)) return RET_NULL_POINTER;
  if (c->header.configured != 1) return RET_WRONG_STATE;
  // Any non-zero enable counts as on. The requested pattern number isn't used; the channels get 1
  // or 0.
  const bool on = tpg.enable != 0;
  RESULT r = RET_SUCCESS;
  for (uint16_t reg : ox_regs::kTpgControls) r = wr(h, reg, on ? 0x1f : 0x1e);
  for (uint16_t reg : ox_regs::kTpgChannels) r = wr(h, reg, on ? 1 : 0);  // the last write's result
  c->testPattern = tpg.enable;
  return r;
}

RESULT Ox08b40_IsiGetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t *tpg) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullArg, c, tpg)) return RET_NULL_POINTER;
  if (c->header.configured != 1) return RET_WRONG_STATE;
  RESULT r = RET_SUCCESS;
  uint8_t v[4];
  for (unsigned i = 0; i < 4; i++) v[i] = rd(h, ox_regs::kTpgChannels[i], &r);
  if (r != RET_SUCCESS) return RET_SUCCESS;  // a failed read changes nothing
  // The pattern counts as on when bit 0 is set in all four channels: {1, 1, 1, 0} reads as off.
  tpg->enable = (v[0] & v[1] & v[2] & v[3] & 1u) ? 1 : 0;
  // While the pattern is off the caller's pattern field is left as it was.
  if (tpg->enable == 1) tpg->pattern = v[0];
  c->testPattern = tpg->enable;
  return RET_SUCCESS;
}

RESULT Ox08b40_IsiGetExpandCurveIss(IsiSensorHandle_t h, IsiSensorExpandCurve_t *curve) {
  return missing(__func__, kNullArg, h, curve) ? RET_NULL_POINTER : RET_SUCCESS;
}

}  // extern "C"

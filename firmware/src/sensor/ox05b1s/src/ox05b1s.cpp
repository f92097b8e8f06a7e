// The OX05B1S RGB-IR sensor on the shared driver skeleton: a linear mode with direct register
// writes, and the A/B pair in which each of two instances on one pipe buffers its exposure and
// commits it into its own register group; the infrared light's power and strobe width.
#include "ox05b1s.h"

#include <string.h>

#include <atomic>

#include "fw_addr.h"
#include "ox_regs.h"
#include "reg_list.h"

ISI_SENSOR_TRACERS(OX05B1S);

namespace {

namespace sk = sensor_skeleton;
using ox_regs::clamp;

// One instance's state, reached through its handle. The limits and current values are computed in
// Open and by the setters, so the getters and the AE report answer from here without touching the
// bus.
struct Ctx {
  IsiSensorCtxHeader_t header;
  uint32_t testPattern;
  float32_t oneLineExpTime;
  // Counted in lines. frameLengthLines stays at the full-rate length, while SetFps recomputes
  // curFrameLengthLines from it and keeps maxIntegrationLine 30 lines below that.
  uint16_t maxIntegrationLine, minIntegrationLine, frameLengthLines, curFrameLengthLines;
  float32_t aecMinGain, aecMaxGain, aecMinIntegrationTime, aecMaxIntegrationTime;
  float32_t aecIntegrationTimeIncrement, aecGainIncrement, aecCurGain, aecCurIntegrationTime;
  // The gains after rounding down to a register code, so they can be slightly below what the
  // caller asked for.
  float32_t curAgain, curDgain;
  IsiGainInfo_t aGain, dGain;
  IsiInfraredLightExpParam_t irExpParam;
  uint32_t irFrame;
  uint8_t minStrobeLine, maxStrobeLine, irAux, irDelayFrame;
  sk::Link link;
  // Register codes rather than physical units: lines, sixteenths of analogue gain and 1/1024ths of
  // digital gain. They wait here until SetDGain commits all three together; linear mode does not
  // use them.
  uint32_t abExpLine, abAgain, abDgain;
  bool holdsLock;  // this instance counts among the holders of its pipe's A/B lock
};

}  // namespace

// The initialisers are positional, message texts included, so an entry added or moved must follow
// the field order of sensor_skeleton::Facts. Each text's conversions must also keep matching the
// arguments the skeleton passes for that position.
const sensor_skeleton::Facts ox05b1s::kFacts = {
    "Ox05b1s", 0x20, &OX05B1S_ERROR, &OX05B1S_INFO, &OX05B1S_DEBUG,
    false, 0, 0, false, false, false, RET_WRONG_HANDLE,
    {0x4613, 0x4612, 0x4611, 0x4610},
    OX05B1S_INIT_ENTRIES_AB, 0xffff, false, sk::kWalkIgnores, 0,
    {
        nullptr,
        nullptr,
        "%s: Can't allocate ox05b1s context\n",
        nullptr,
        "%s: Invalid I2C bus ID for desId %d\n",
        "\r\n desId %d pipeId:%d i2cBusId:%d\r\n",
        "%s: init_iic_access failed for pipe %d (err=%d)\n",
        "%s: init_des failed for desId %d (err=%d)\n",
        "%s: init_sensor failed for pipe %d (err=%d)\n",
        "%s: pOx05b1sCtx is NULL\n",
        "%s: pOx05b1sCtx or pValue is NULL\n",
        nullptr,
        "%s: pOx05b1sCtx is NULL\n",
        "%s: pOx05b1sCtx is NULL\n",
        nullptr,
        nullptr,
        "%s: No FMC selected\r\n",
        "%s: I2C read failed at addr 0x%04x (err=%d)\n",
        "%s: I2C write failed at addr 0x%04x (err=%d)\n",
        "%s: I2C write failed at addr 0x%04x (err=%d)\n",
        nullptr,
        nullptr,
        nullptr,
        "%s:%d read failed (Status=%d)\n",
        nullptr,
    },
    false,
    false,
    true};

extern "C" {
// Indexed by link.pipeId, so a pipe id must stay below 16. initialised and holders change only
// under g_pipeGuard; the mutex inside is what commit takes around its register writes.
Ox05b1sAbMutex_t ox05b1sABmodeMutex[16] = {};
}

namespace {

using ox05b1s::kFacts;

#define ERR(...) trace(0, OX05B1S_ERROR, __VA_ARGS__)
#define INFO(...) trace(0, OX05B1S_INFO, __VA_ARGS__)
#define DEBUG(...) trace(0, OX05B1S_DEBUG, __VA_ARGS__)

constexpr const char kNullCtx[] = "%s: pOx05b1sCtx is NULL\n";
constexpr const char kNullHandle[] = "%s: Invalid sensor handle (NULL pointer detected)\n";
constexpr const char kFpsOutOfRange[] = "%s: set fps(%d) out of range, correct to %d (%d, %d)\n";
// 0x0850, the same length both start-up lists finally write to 0x380e/0x380f. Change them
// together, or the exposure limit and the SetFps arithmetic no longer fit the sensor's frame.
constexpr uint16_t kFrameLength = 2128;
constexpr float32_t kLineLinear = 2.7e-05f, kLineAb = 1.601562e-05f;

// The values double as indices into kLists and pox05b1s_mode_info, so the order of all three must
// agree.
enum Mode : uint32_t { kLinear = 0, kRgb = 1, kIr = 2 };

// The instances created on each pipe, and the pipes' A/B lock records: plain counts changed by
// the camera devices' threads, so each change is made under one guard.
uint8_t g_pipeUsers[sk::kMaxPipe + 1] = {};
// Held just for short count changes and for making or destroying a pipe's mutex, never across a
// sensor transfer. It does not nest: code that holds it must not call hold_lock or drop_lock,
// which take it themselves.
std::atomic_flag g_pipeGuard = ATOMIC_FLAG_INIT;

// A plain cast that lets null through, so each slot tests the result or the handle before using
// it.
Ctx *ctx_of(IsiSensorHandle_t h) { return static_cast<Ctx *>(h); }
sk::Link *link(IsiSensorHandle_t h) { return sk::link_of<Ctx>(h); }
uint32_t mode_of(const Ctx &c) { return c.header.sensorMode.index; }

// Returns the register's byte and reports a failure through acc, so a run of reads can share one
// status and be judged once at the end.
uint8_t rd(IsiSensorHandle_t h, uint16_t reg, RESULT *acc) { return sk::read_or(kFacts, link(h), reg, acc); }
RESULT wr(IsiSensorHandle_t h, uint16_t reg, uint8_t v) { return sk::write_reg(kFacts, link(h), reg, v); }
template <size_t N>
RESULT wr_run(IsiSensorHandle_t h, uint16_t reg, const std::array<uint8_t, N> &bytes) {
  return sk::write_run(kFacts, link(h), reg, bytes);
}
// Big-endian bytes for the three exposure registers from 0x3500: 2098 lines (0x0832) become 00 08
// 32. Bits above 24 are dropped.
constexpr std::array<uint8_t, 3> be24(uint32_t v) {
  return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

bool missing(const char *func, const char *text, const void *a) { return sk::missing(kFacts, func, text, a); }

// The three modes differ in their index alone; size, Bayer pattern and rate are shared.
constexpr IsiSensorMode_t make_mode(uint32_t index) {
  return sk::mode_record(index, 2592, 1944, ISI_BPAT_BGGIR, 30000, 10);
}

// The start-up lists: the linear list and its A/B variant, with placeholder runs (registers no
// driver step reads) for the clock, MIPI and pixel-array set-up.
constexpr reg_list::Run kPlaceholders[] = {{0x3600, 0x200}, {0x3900, 0x200}, {0x6000, 0x400}};

template <size_t N>
constexpr reg_list::Builder<N> make_init(bool ab) {
  // Runs at compile time. The entries before the fill and the closing ones are fixed, and the
  // placeholder runs take up whatever is left, so the list comes out at exactly N entries.
  reg_list::Builder<N> b;
  if (!ab) {
    b.add(0x3000, 0x01);
    b.sleep(100);
    b.add(0x3002, 0x01);
    b.sleep(100);
  }
  b.add(0x0107, 0x01);
  b.add(0x0104, 0x00);
  if (ab) b.sleep(10);
  for (uint16_t reg = 0x0301; reg <= 0x0310; reg++) b.add(reg, 0);  // the clock set-up
  // Provisional timing: 0x380c and 0x380e are written again after the fill, and those later values
  // are the ones that stay.
  b.add_be(0x380c, ab ? 0x0178 : 0x0500, 2);
  b.add_be(0x380e, ab ? 0x0850 : 0x1d00, 2);
  if (ab) b.add(0x3b20, 0x55);
  b.add_be(0x3508, 0x0100, 2);  // unit gains
  b.add_be(0x350a, 0x010000, 3);
  // The number of entries added after the fill. Linear: 4 timing, 2 common and 15 final, so the
  // fill stops at 1074 - 21 = 1053. A/B: 2 common, 20 settings, 14 for the groups and 7 for the
  // sequence, so it stops at 1082 - 43 = 1039. Adding or removing a write below means changing
  // this sum, or the static_assert fails.
  const size_t closing = ab ? 2 + 20 + 14 + 7 : 4 + 2 + 15;
  b.fill(kPlaceholders, N - closing);
  if (!ab) {
    b.add_be(0x380c, 0x02f0, 2);
    b.add_be(0x380e, 0x0850, 2);
  }
  b.add(0x4837, ab ? 0x10 : 0x1f);
  // The register SetTpg uses, so both lists start with the test pattern off.
  b.add(0x5100, 0x00);
  if (!ab) {
    // Exposure of 1330 lines, about 35.9 ms at the linear line time.
    b.add_be(0x3501, 0x0532, 2);
    b.add(0x3b20, 0xff);
    for (uint16_t reg = 0x3b21; reg <= 0x3b24; reg++) b.add(reg, 0);
    b.add_be(0x3b25, 0xff, 4);
    b.add(0x3b2f, 0x4a);
    b.add_be(0x3b2d, 0x0178, 2);
    // The end marker is itself one of the 1074 entries.
    b.add(ISI_REG_END, 0);
    return b;
  }
  // 2098 lines, which is kFrameLength - 30, the longest exposure Open allows.
  b.add_be(0x3501, 0x0832, 2);
  b.add_be(0x380c, 0x02f0, 2);
  b.add_be(0x380e, 0x0850, 2);
  b.add_be(0x382c, 0x0c15, 2);
  b.add_be(0x386d, 0x07d2, 2);
  b.add(0x3b1e, 0x00);
  b.add_be(0x3a9f, 0x080000, 3);
  b.add_be(0x3b2d, 0x02f0, 2);
  // Equal to maxStrobeLine, and to the width that SetStreaming records for the infrared instance
  // without writing it.
  b.add_be(0x3b25, 0x1a, 4);  // 26 lines
  // The groups: A (0) for the infrared frames, B (1) for the RGB frames, then the sequence.
  for (uint16_t g = 0; g < 2; g++) {
    // The same bracket set_group uses at run time: the group number opens the group and 0x10 | g
    // closes it. Both groups start at 0x0270 = 624 lines, about 10 ms; only the analogue gain
    // bytes differ, with the RGB group set higher.
    b.add(0x3208, g);
    b.add(0x3501, 0x02);
    b.add(0x3502, 0x70);
    b.add(0x3508, g == 0 ? 0x01 : 0x02);
    b.add(0x3509, g == 0 ? 0x00 : 0x50);
    b.add(0x4813, g);
    b.add(0x3208, static_cast<uint16_t>(0x10 | g));
  }
  for (const IsiRegTableEntry_t &e : {IsiRegTableEntry_t{0x320a, 0x01}, {0x320b, 0x01}, {0x320c, 0x00},
                                      {0x320d, 0x00}, {0x3211, 0xf1}, {0x3212, 0x21}, {0x3208, 0xa0}})
    b.add(e.reg, e.value);
  return b;
}
constexpr auto kInitLinear = make_init<OX05B1S_INIT_ENTRIES_LINEAR>(false);
constexpr auto kInitAb = make_init<OX05B1S_INIT_ENTRIES_AB>(true);
static_assert(kInitLinear.at == OX05B1S_INIT_ENTRIES_LINEAR && kInitAb.at == OX05B1S_INIT_ENTRIES_AB,
              "the lists keep their entry counts");
// Just an end marker: the infrared instance sets up no registers of its own, because the RGB
// instance's list configures the sensor they share.
constexpr IsiRegTableEntry_t kInitIr[OX05B1S_INIT_ENTRIES_IR] = {{ISI_REG_END, 0}};

// The count bounds the walk. The A/B list depends on it, having no marker to stop at.
struct ModeList {
  const IsiRegTableEntry_t *rows;
  uint32_t count;
};
const ModeList kLists[OX05B1S_MODES] = {{kInitLinear.rows.data(), OX05B1S_INIT_ENTRIES_LINEAR},
                                        {kInitAb.rows.data(), OX05B1S_INIT_ENTRIES_AB},
                                        {kInitIr, OX05B1S_INIT_ENTRIES_IR}};

// The pipe's A/B lock: made when its first holder opens, destroyed when its last one closes.
RESULT hold_lock(Ctx &c) {
  // Makes a repeated Open harmless: an instance is counted once however often it opens, so a
  // single drop_lock balances it.
  if (c.holdsLock) return RET_SUCCESS;
  osYieldLockGuard guard(g_pipeGuard);
  Ox05b1sAbMutex_t &m = ox05b1sABmodeMutex[c.link.pipeId];
  // Only the first holder makes the mutex. If that fails nothing is counted and holdsLock stays
  // false, so Open can fail without anything to undo.
  if (m.initialised != 1) {
    if (osMutexInit(&m.mutex) != OSLAYER_OK) return RET_FAILURE;
    m.initialised = 1;
    m.holders = 0;
  }
  m.holders++;
  c.holdsLock = true;
  return RET_SUCCESS;
}
RESULT drop_lock(Ctx &c) {
  if (!c.holdsLock) return RET_SUCCESS;
  osYieldLockGuard guard(g_pipeGuard);
  Ox05b1sAbMutex_t &m = ox05b1sABmodeMutex[c.link.pipeId];
  // Cleared first, so the Release that follows a Close finds nothing left to drop and cannot take
  // away the partner's hold.
  c.holdsLock = false;
  // With two holders the count goes 2 to 1 and the mutex stays for the partner; the next drop goes
  // 1 to 0 and falls through to destroy it.
  if (m.holders > 0 && --m.holders > 0) return RET_SUCCESS;
  m.initialised = 0;
  return osMutexDestroy(&m.mutex) == OSLAYER_OK ? RET_SUCCESS : RET_FAILURE;
}

// Derives the exposure limits and reads back what the sensor is running with. Open must have set
// the mode, line time and line limits first, since every product here uses them.
RESULT aec_set_mode_parameters(IsiSensorHandle_t h) {
  Ctx *c = ctx_of(h);
  const float32_t lt = c->oneLineExpTime;
  c->aecMinIntegrationTime = lt * c->minIntegrationLine;
  c->aecMaxIntegrationTime = lt * c->maxIntegrationLine;
  DEBUG("%s: AecMaxIntegrationTime = %f\n", "Ox05b1s_AecSetModeParameters", double{c->aecMaxIntegrationTime});
  c->aecGainIncrement = 1.0f / 1024.0f;
  c->aecIntegrationTimeIncrement = lt;
  c->minStrobeLine = 4;
  c->maxStrobeLine = 26;
  c->irAux = 1;
  c->irDelayFrame = 2;
  c->irFrame = mode_of(*c) == kIr ? 1 : 0;
  RESULT ignored = RET_SUCCESS;  // failed reads leave zeros
  uint8_t b[5];
  for (unsigned i = 0; i < 5; i++) b[i] = rd(h, static_cast<uint16_t>(0x3508 + i), &ignored);
  // Analogue code in sixteenths times digital code in 1/1024ths: codes 40 and 1536 give 2.5 * 1.5
  // = 3.75.
  c->aecCurGain = static_cast<float32_t>(ox_regs::again_code(b[0], b[1])) / 16.0f *
                  (static_cast<float32_t>(ox_regs::dgain_code(b[2], b[3], b[4])) / 1024.0f);
  uint32_t lines = 0;
  // Three bytes, high one first: 00 02 70 is 624 lines, about 10 ms in an A/B mode.
  for (unsigned i = 0; i < 3; i++) lines = lines << 8 | rd(h, static_cast<uint16_t>(0x3500 + i), &ignored);
  c->aecCurIntegrationTime = static_cast<float32_t>(lines) * lt;
  if (mode_of(*c) != kIr) {
    c->irExpParam = {0, 0, {}};
    return RET_SUCCESS;
  }
  // Unlike the reads above, a failed strobe read is returned and makes Open fail for the infrared
  // instance.
  RESULT r = RET_SUCCESS;
  uint32_t width = 0;
  for (unsigned i = 0; i < 4; i++) width = width << 8 | rd(h, static_cast<uint16_t>(0x3b25 + i), &r);
  // Limited while still 32 bits wide. A register value of 256 becomes 26 here, whereas narrowing
  // it to a byte first would have turned it into 0. The next line raises anything below 4 to 4.
  width = width < c->maxStrobeLine ? width : c->maxStrobeLine;
  c->irExpParam = {1, static_cast<uint8_t>(width > c->minStrobeLine ? width : c->minStrobeLine), {}};
  return r;
}

// Sends three writes to the light's own device on the link and stops at the first that fails; the
// message carries that write's position, 1 to 3.
RESULT enable_ir_power(IsiSensorHandle_t h) {
  if (missing("enable_IR_power", kNullCtx, h)) return RET_NULL_POINTER;
  static const struct {
    uint8_t reg, value;
    const char *text;
  } kWrites[] = {{0x04, 0x0f, "%s:%d IR write sensor register error! (err=%d)\n"},
                 {0x02, 0xe1, "%s:%d IR write reg 0x02 failed (err=%d)\n"},
                 {0x05, 0x00, "%s:%d IR write reg 0x05 failed (err=%d)\n"}};
  int which = 0;
  for (const auto &w : kWrites) {
    which++;
    if (RESULT r = sk::write_device(kFacts, link(h), OX05B1S_IR_LIGHT_ADDR, w.reg, w.value); r != RET_SUCCESS) {
      ERR(w.text, "enable_IR_power", which, r);
      return r;
    }
  }
  return RET_SUCCESS;
}

// One instance's buffered exposure into its register group, the group opened and closed
// around it; every transfer is made.
RESULT set_group(IsiSensorHandle_t h, uint8_t group) {
  const char *func = group == 0 ? "Ox05b1s_IsiSetGroupA_IR" : "Ox05b1s_IsiSetGroupB_RGB";
  const Ctx *c = ctx_of(h);
  DEBUG("%s: (enter) expLine=0x%x, again=0x%x, dgain=0x%x\n", func, c->abExpLine, c->abAgain, c->abDgain);
  // Results are OR-ed instead of returned early, so the closing write still goes out when one in
  // the middle fails and the group is not left open. The combined value therefore only tells
  // success from failure; it need not be one particular error code.
  RESULT r = wr(h, 0x3208, group);
  r |= wr(h, 0x4813, group);
  r |= sk::write_group(kFacts, link(h), 0x3500, be24(c->abExpLine).data(), 3);
  r |= sk::write_group(kFacts, link(h), 0x3508, ox_regs::again_bytes(c->abAgain).data(), 2);
  r |= sk::write_group(kFacts, link(h), 0x350a, ox_regs::dgain_bytes(c->abDgain).data(), 3);
  r |= wr(h, 0x3208, static_cast<uint8_t>(0x10 | group));
  DEBUG("%s: (exit) result=%d\n", func, r);
  return r;
}

// The buffered set under the pipe's lock, so that the pair's group brackets never interleave.
RESULT commit(IsiSensorHandle_t h) {
  Ctx *c = ctx_of(h);
  INFO("%s: sensorMode=%d (enter)\n", "Ox05b1s_IsiSetABmodeExp", mode_of(*c));
  // An instance without a hold, for example one already closed, must not touch the mutex, which
  // may have been destroyed. While the hold lasts, the holder count keeps the mutex alive.
  if (!c->holdsLock) return RET_FAILURE;
  osMutex *m = &ox05b1sABmodeMutex[c->link.pipeId].mutex;
  if (osMutexLock(m) != OSLAYER_OK) return RET_FAILURE;
  const bool rgb = mode_of(*c) == kRgb;
  const RESULT r = set_group(h, rgb ? 1 : 0);
  if (r != RET_SUCCESS)
    ERR(rgb ? "%s: SetGroupB_RGB failed (%d)\n" : "%s: SetGroupA_IR failed (%d)\n", "Ox05b1s_IsiSetABmodeExp", r);
  // Reached after a failed group write too, so the partner is not locked out. A failed unlock
  // replaces the group's result.
  if (osMutexUnlock(m) != OSLAYER_OK) return RET_FAILURE;
  return r;
}

// paramId 0 is the exposure in lines, 1 the analogue code, anything else the digital code. Nothing
// is sent, so a new exposure or analogue gain takes effect only with the next SetDGain.
RESULT buffer_param(Ctx &c, uint32_t paramId, uint32_t value) {
  DEBUG("%s: sensorMode=%d, paramId=%d, value=0x%x (enter)\n", "Ox05b1s_IsiBufferABmodeParam", mode_of(c), paramId,
        value);
  (paramId == 0 ? c.abExpLine : paramId == 1 ? c.abAgain : c.abDgain) = value;
  return RET_SUCCESS;
}

// A getter's refusals, with the name of its output.
constexpr sk::Refusal getter(const char *nullText) { return {kNullHandle, RET_WRONG_HANDLE, nullText, RET_NULL_POINTER}; }

}  // namespace

extern "C" {

// Pairs the chip id with the firmware address of the function that fills the slot table.
IsiCamDrvConfig_t Ox05b1s_IsiCamDrvConfig = {
    OX05B1S_CHIP_ID, fw_addr_from_ptr(reinterpret_cast<const void *>(&Ox05b1s_IsiGetSensorIss)), 0, {}, 0, 0};

const IsiSensorMode_t pox05b1s_mode_info[OX05B1S_MODES] = {make_mode(0), make_mode(1), make_mode(2)};

const IsiRegTableEntry_t *const Ox05b1s_mipi4lane_2592_1944_linear_init = kInitLinear.rows.data();
const IsiRegTableEntry_t *const Ox05b1s_mipi4lane_2592_1944_linear_ABmode_init = kInitAb.rows.data();
const IsiRegTableEntry_t *const Ox05b1s_mipi4lane_2592_1944_linear_ABmode_IRframe_init = kInitIr;

RESULT Ox05b1s_IsiGetSensorIss(IsiSensor_t *s) {
  if (RESULT r = sk::get_sensor(kFacts, s); r != RET_SUCCESS) return r;
  ISI_SENSOR_FILL_SLOTS(s, Ox05b1s);
  // Slots assigned one by one, after the common set has been filled in.
  s->pIsiGetAeBaseInfoIss = Ox05b1s_pIsiGetAeBaseInfoIss;
  s->pIsiSetIRLightExpIss = Ox05b1s_IsiSetIRLightExpIss;
  s->pIsiGetIRLightExpIss = Ox05b1s_IsiGetIRLightExpIss;
  return RET_SUCCESS;
}

// A second instance on a pipe whose link is up (its A/B partner) leaves the link as it is.
RESULT Ox05b1s_IsiCreateIss(IsiSensorInstanceConfig_t *c, IsiSensorHandle_t *h) {
  // A null configuration uses pipe 0 for this lookup only; sk::create still receives the null
  // pointer itself.
  const uint32_t pipe = c ? c->sensorDevId : 0;
  bool up = false;
  if (pipe <= sk::kMaxPipe) {
    osYieldLockGuard guard(g_pipeGuard);
    up = g_pipeUsers[pipe] > 0;
  }
  const RESULT r = sk::create<Ctx>(kFacts, c, h, up);
  // Counted after success only, so a failed create does not make the pipe look up to the next
  // instance.
  if (r == RET_SUCCESS) {
    osYieldLockGuard guard(g_pipeGuard);
    g_pipeUsers[pipe]++;
  }
  return r;
}

RESULT Ox05b1s_IsiReleaseIss(IsiSensorHandle_t h) {
  if (Ctx *c = ctx_of(h)) {
    (void)drop_lock(*c);
    // Taken after drop_lock has returned, because that call takes the same guard and would
    // otherwise wait on itself. The count must be lowered before sk::release, as the pipe id is
    // read from the context. The drop covers an instance released without a Close.
    osYieldLockGuard guard(g_pipeGuard);
    if (g_pipeUsers[c->link.pipeId] > 0) g_pipeUsers[c->link.pipeId]--;
  }
  return sk::release<Ctx>(kFacts, h);
}
ISI_SENSOR_TRANSFERS(Ox05b1s, Ctx, kFacts)
ISI_SENSOR_GROUP_WRITE(Ox05b1s, Ctx, kFacts)
RESULT sensor_framecount_ox05b1s(IsiSensorHandle_t h) { return sk::frame_count(kFacts, link(h), __func__); }

RESULT Ox05b1s_IsiOpenIss(IsiSensorHandle_t h, uint32_t index) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullHandle, c)) return RET_WRONG_HANDLE;
  if (c->header.streaming != 0) {
    ERR("%s: sensor already streaming\n", __func__);
    return RET_WRONG_STATE;
  }
  c->header.sensorMode.index = index;
  if (index >= OX05B1S_MODES) {
    ERR("%s: Invalid SensorDefaultMode\n", __func__);
    return RET_NULL_POINTER;
  }
  // The infrared and RGB instances need the lock before they can commit. If a later step of Open
  // fails the hold remains, and Close or Release gives it back.
  if (index != kLinear && hold_lock(*c) != RET_SUCCESS) return RET_FAILURE;
  (void)sk::walk(kFacts, c->link, kLists[index].rows, kLists[index].count);
  // The full record replaces the bare index, and it must be in place before
  // aec_set_mode_parameters, which chooses its infrared branch by mode.
  c->header.sensorMode = pox05b1s_mode_info[index];
  c->oneLineExpTime = index == kLinear ? kLineLinear : kLineAb;
  c->frameLengthLines = c->curFrameLengthLines = kFrameLength;
  c->maxIntegrationLine = kFrameLength - 30;
  c->minIntegrationLine = 4;
  c->aecMaxGain = 230.0f;
  c->aecMinGain = 1.0f;
  c->aGain = {1.0f, 15.5f, 0.0625f};
  c->dGain = {1.0f, 15.0f, 1.0f / 1024.0f};
  // SetFps clamps to this range and scales by the mode's rate, so it refuses to work until these
  // are set.
  c->header.maxFps = c->header.currentFps = c->header.sensorMode.fps;
  c->header.minFps = 1000;
  DEBUG("%s: Ox05b1s System-Reset executed\n", __func__);
  if (RESULT r = aec_set_mode_parameters(h); r != RET_SUCCESS) {
    ERR("%s: SetupOutputWindow failed. (err=%d)\n", __func__, r);
    return r;
  }
  // Set last, so that SetStreaming and the test-pattern slots refuse an instance whose first Open
  // did not finish.
  c->header.configured = 1;
  return RET_SUCCESS;
}

RESULT Ox05b1s_IsiCloseIss(IsiSensorHandle_t h) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullCtx, c)) return RET_WRONG_HANDLE;
  (void)Ox05b1s_IsiSetStreamingIss(h, 0);
  // Comes after the attempt to stop, whose result is ignored: an instance that was never
  // configured still gives its hold back.
  return drop_lock(*c);
}

RESULT Ox05b1s_IsiSetStreamingIss(IsiSensorHandle_t h, uint32_t on) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullCtx, c)) return RET_NULL_POINTER;
  if (c->header.configured != 1) {
    ERR("%s: sensor not configured\n", __func__);
    return RET_WRONG_STATE;
  }
  // The infrared-frame instance leaves the shared sensor to its RGB partner.
  if (mode_of(*c) != kIr) {
    // The light is powered before the stream register is written. If that fails, 0x0100 is left
    // alone and the caller gets RET_FAILURE instead of the device's own code.
    if (RESULT r = enable_ir_power(h); r != RET_SUCCESS) {
      ERR("%s: enable_IR_power failed! (err=%d)\n", __func__, r);
      return RET_FAILURE;
    }
    if (RESULT r = wr(h, 0x0100, static_cast<uint8_t>(on)); r != RET_SUCCESS) {
      ERR("%s: set sensor streaming error! (err=%d)\n", __func__, r);
      return RET_FAILURE;
    }
  }
  // Each start resets the buffer: RGB to 512 lines, 8x analogue and 1x digital, infrared to 256
  // lines at unit gains. Values set before the start are lost, and these reach the sensor only
  // through the next SetDGain.
  if (on != 0 && mode_of(*c) == kRgb) {
    c->abExpLine = 512, c->abAgain = 128, c->abDgain = 1024;
    c->irExpParam = {0, 0, {}};
  } else if (on != 0 && mode_of(*c) == kIr) {
    c->abExpLine = 256, c->abAgain = 16, c->abDgain = 1024;
    c->irExpParam = {1, 26, {}};
  }
  return sk::streaming_set(kFacts, __func__, c->header, on, mode_of(*c));
}

RESULT Ox05b1s_IsiSetAGainIss(IsiSensorHandle_t h, float32_t *g) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullCtx, c) || missing(__func__, kNullCtx, g)) return RET_NULL_POINTER;
  const float32_t gain = sk::clamp_request(OX05B1S_WARN, __func__, g, c->aGain.min, c->aGain.max,
                                           "%s: invalid too small again parameter!\n",
                                           "%s: invalid too big again parameter!\n");
  // Truncates to sixteenths: a request of 2.55 gives 40.8, so code 40, and curAgain records 2.5.
  // The top of the range, 15.5, is code 248.
  const uint32_t code = static_cast<uint32_t>(gain * 16.0f);
  DEBUG("%s: in mode %d again %d\n", __func__, mode_of(*c), code);
  RESULT r = RET_SUCCESS;
  if (mode_of(*c) == kLinear) r = wr_run(h, 0x3508, ox_regs::again_bytes(code));
  else r = buffer_param(*c, 1, code);
  c->curAgain = static_cast<float32_t>(code) / 16.0f;
  INFO("%s: frame=%d mode=%d aGain=%.3f\n", __func__, g_Sensor_frame_count, mode_of(*c), double{c->curAgain});
  return r;
}

RESULT Ox05b1s_IsiSetDGainIss(IsiSensorHandle_t h, float32_t *g) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullCtx, c) || missing(__func__, kNullCtx, g)) return RET_NULL_POINTER;
  const float32_t gain = sk::clamp_request(OX05B1S_WARN, __func__, g, c->dGain.min, c->dGain.max,
                                           "%s: invalid too small dgain parameter!\n",
                                           "%s: invalid too big dgain parameter!\n");
  // Steps of 1/1024: a request of 1.5 is code 1536. In the A/B modes this call must come last of
  // the three setters, since it sends the buffered exposure and analogue gain along with its own
  // code.
  const uint32_t code = static_cast<uint32_t>(gain * 1024.0f);
  DEBUG("%s: in mode %d, dgain %d\n", __func__, mode_of(*c), code);
  RESULT r = RET_SUCCESS;
  if (mode_of(*c) == kLinear) {
    r = wr_run(h, 0x350a, ox_regs::dgain_bytes(code));
  } else {
    (void)buffer_param(*c, 2, code);
    // On failure curDgain and aecCurGain keep their earlier values, so the AE report does not
    // claim a gain that was not committed.
    if (r = commit(h); r != RET_SUCCESS) {
      ERR("%s: CommitABmode failed (%d)\n", __func__, r);
      return r;
    }
  }
  c->curDgain = static_cast<float32_t>(code) / 1024.0f;
  // Uses the analogue gain last set, so SetAGain has to run first for the total to describe the
  // same exposure.
  c->aecCurGain = c->curAgain * c->curDgain;
  INFO("%s: frame=%d mode=%d dGain=%.3f totalGain=%.3f\n", __func__, g_Sensor_frame_count, mode_of(*c),
       double{c->curDgain}, double{c->aecCurGain});
  return r;
}

RESULT Ox05b1s_IsiSetIntTimeIss(IsiSensorHandle_t h, float32_t *t) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullHandle, c)) return RET_WRONG_HANDLE;
  if (missing(__func__, "%s: pSensorIntTime is NULL\n", t)) return RET_NULL_POINTER;
  // Time to whole lines: 10 ms in an A/B mode is about 624.4 line times. The caller's value is
  // left unchanged; GetIntTime reports the time really used.
  uint32_t lines = ox_regs::to_count(static_cast<float64_t>(t[0] / c->oneLineExpTime));
  // The upper limit follows the current frame rate. At full rate a 50 ms request in an A/B mode is
  // about 3122 lines and is cut to 2098, or 33.6 ms.
  lines = lines < c->minIntegrationLine ? c->minIntegrationLine
          : lines > c->maxIntegrationLine ? c->maxIntegrationLine
                                          : lines;
  DEBUG("%s: in mode %d, set expLine = 0x%04x\n", __func__, mode_of(*c), lines);
  RESULT r = RET_SUCCESS;
  if (mode_of(*c) == kLinear) r = wr_run(h, 0x3500, be24(lines));
  else r = buffer_param(*c, 0, lines);
  c->aecCurIntegrationTime = static_cast<float32_t>(lines) * c->oneLineExpTime;
  INFO("%s: frame=%d mode=%d intTime=%.6f expLine=0x%04x\n", __func__, g_Sensor_frame_count, mode_of(*c),
       double{c->aecCurIntegrationTime}, lines);
  return r;
}

// Answers from the kept value through a member pointer, with no sensor read; the other two getters
// work the same way.
RESULT Ox05b1s_IsiGetAGainIss(IsiSensorHandle_t h, float32_t *g) {
  return sk::get_kept(kFacts, __func__, getter("%s: pSensorAGain is NULL\n"), h, g, &Ctx::curAgain);
}
RESULT Ox05b1s_IsiGetDGainIss(IsiSensorHandle_t h, float32_t *g) {
  return sk::get_kept(kFacts, __func__, getter("%s: pSensorDGain is NULL\n"), h, g, &Ctx::curDgain);
}
RESULT Ox05b1s_IsiGetIntTimeIss(IsiSensorHandle_t h, float32_t *t) {
  return sk::get_kept(kFacts, __func__, getter("%s: pSensorIntTime is NULL\n"), h, t, &Ctx::aecCurIntegrationTime);
}

RESULT Ox05b1s_IsiSetIRLightExpIss(IsiSensorHandle_t h, const IsiInfraredLightExpParam_t *ir) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullHandle, c)) return RET_WRONG_HANDLE;
  if (missing(__func__, "%s: pIrExpParam is NULL\n", ir)) return RET_NULL_POINTER;
  // The caller's width counts only when the light is switched on, and is held within 4 to 26: 40
  // becomes 26 and 2 becomes 4. Otherwise the remembered width is written again and kept.
  uint8_t width = c->irExpParam.irStrobeLine;
  if (ir->irLightOn == 1) {
    width = ir->irStrobeLine < c->minStrobeLine   ? c->minStrobeLine
            : ir->irStrobeLine > c->maxStrobeLine ? c->maxStrobeLine
                                                  : ir->irStrobeLine;
  }
  DEBUG("%s: in mode %d, set irStrobeLine = 0x%04x\n", __func__, mode_of(*c), width);
  if (RESULT r = wr_run(h, 0x3b25, std::array<uint8_t, 4>{0, 0, 0, width}); r != RET_SUCCESS) {
    ERR("%s: Failed to set IR strobe width (%d)\n", __func__, r);
    return r;
  }
  // Recorded only after the write succeeded, so the getter and the AE report keep the last width
  // that was accepted.
  c->irExpParam = {ir->irLightOn, width, {}};
  return RET_SUCCESS;
}

RESULT Ox05b1s_IsiGetIRLightExpIss(IsiSensorHandle_t h, IsiInfraredLightExpParam_t *ir) {
  return sk::get_kept(kFacts, __func__, getter("%s: pIrExpParam is NULL\n"), h, ir, &Ctx::irExpParam);
}

RESULT Ox05b1s_IsiSetFpsIss(IsiSensorHandle_t h, uint32_t fps) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullHandle, c)) return RET_WRONG_HANDLE;
  fps = sk::fps_clamped(kFacts, __func__, fps, c->header, 0, kFpsOutOfRange, kFpsOutOfRange);
  if (fps == 0) return RET_WRONG_STATE;  // no range before Open
  // Frame length grows as the rate falls: half the mode's rate gives 2128 * 2 = 4256 lines,
  // written as 10 a0. Starting from frameLengthLines, not the current length, keeps repeated calls
  // from compounding.
  const uint32_t length = uint32_t{c->frameLengthLines} * c->header.sensorMode.fps / fps;
  const RESULT r = wr(h, 0x380e, static_cast<uint8_t>(length >> 8)) | wr(h, 0x380f, static_cast<uint8_t>(length));
  c->header.currentFps = fps;
  c->curFrameLengthLines = static_cast<uint16_t>(length);
  // A longer frame allows a longer exposure: 4256 lines allow 4226, about 67.7 ms in an A/B mode.
  // SetIntTime and the AE report both take their limit from here.
  c->maxIntegrationLine = static_cast<uint16_t>(c->curFrameLengthLines - 30);
  c->aecMaxIntegrationTime = c->maxIntegrationLine * c->oneLineExpTime;
  return r;
}

RESULT Ox05b1s_IsiGetFpsIss(IsiSensorHandle_t h, uint32_t *fps) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullHandle, c)) return RET_WRONG_HANDLE;
  if (missing(__func__, kNullHandle, fps)) return RET_NULL_POINTER;
  // The poll does not affect the answer, which is the rate kept by Open or SetFps and not a
  // measured one.
  sk::fps_poll(kFacts, c->link, "sensor_framecount_ox05b1s");
  *fps = c->header.currentFps;
  return RET_SUCCESS;
}

RESULT Ox05b1s_IsiGetRevisionIss(IsiSensorHandle_t h, uint32_t *v) {
  if (missing(__func__, kNullCtx, h) || missing(__func__, kNullCtx, v)) return RET_NULL_POINTER;
  // The two bytes form the 16-bit id that CheckConnection compares with 0x5805.
  static const uint16_t kId[] = {0x300a, 0x300b};
  return sk::read_chip_id(kFacts, link(h), kId, 2, v);
}

RESULT Ox05b1s_IsiCheckConnectionIss(IsiSensorHandle_t h) {
  if (missing(__func__, kNullCtx, h)) return RET_NULL_POINTER;
  uint32_t id = 0;
  // The read status is handed on with the id, so check_chip_id can judge a failed read as well as
  // a wrong id.
  const RESULT r = Ox05b1s_IsiGetRevisionIss(h, &id);
  return sk::check_chip_id(kFacts, __func__, r, OX05B1S_CHIP_ID, id, "%s:ChipID =0x%x sensor_id=%x error!\n");
}

RESULT Ox05b1s_IsiGetModeIss(IsiSensorHandle_t h, IsiSensorMode_t *m) {
  if (missing(__func__, kNullCtx, h) || missing(__func__, "%s: pMode is NULL\n", m)) return RET_WRONG_HANDLE;
  *m = ctx_of(h)->header.sensorMode;
  return RET_SUCCESS;
}

RESULT Ox05b1s_IsiEnumModeIss(IsiSensorHandle_t h, IsiSensorEnumMode_t *e) {
  if (missing(__func__, kNullCtx, h) || missing(__func__, kNullCtx, e)) return RET_NULL_POINTER;
  // Valid indices are 0 to 2, so a caller can count up from 0 until it gets RET_OUT_OF_RANGE. No
  // Open is needed first, as the table is constant.
  if (e->index >= OX05B1S_MODES) {
    ERR("%s: index %d out of range\n", __func__, e->index);
    return RET_OUT_OF_RANGE;
  }
  e->mode = pox05b1s_mode_info[e->index];
  return RET_SUCCESS;
}

RESULT Ox05b1s_IsiGetCapsIss(IsiSensorHandle_t h, IsiSensorCaps_t *caps) {
  if (missing(__func__, kNullCtx, h)) return RET_WRONG_HANDLE;
  if (missing(__func__, "%s: pCaps is NULL\n", caps)) return RET_NULL_POINTER;
  sk::fill_caps(ctx_of(h)->header.sensorMode, caps);
  return RET_SUCCESS;
}

RESULT Ox05b1s_IsiGetIspStatusIss(IsiSensorHandle_t h, IsiSensorIspStatus_t *s) {
  if (missing(__func__, kNullCtx, h)) return RET_WRONG_HANDLE;
  if (missing(__func__, kNullCtx, s)) return RET_NULL_POINTER;
  *s = IsiSensorIspStatus_t{0, 0, ISI_USE_ISP_WB_GAIN};
  return RET_SUCCESS;
}

// Collects the kept state for the exposure control without reading the sensor. irFrame is 1 for
// the instance opened in mode 2, which tells the two halves of a pair apart.
RESULT Ox05b1s_pIsiGetAeBaseInfoIss(IsiSensorHandle_t h, IsiSensorAeBaseInfo_t *info) {
  const Ctx *c = ctx_of(h);
  if (missing(__func__, kNullHandle, c)) return RET_WRONG_HANDLE;
  if (missing(__func__, "%s: NULL pointer received!!\n", info)) return RET_NULL_POINTER;
  info->curGain = c->aecCurGain;
  info->curIntTime = c->aecCurIntegrationTime;
  sk::fill_limits(*c, info, 4);
  // The gain ranges use the same index that is passed to fill_limits above; keep the two in step.
  info->aGainRange[4] = c->aGain;
  info->dGainRange[4] = c->dGain;
  info->curIrLight = c->irExpParam;
  info->irFrame = c->irFrame;
  info->minStrobeLine = c->minStrobeLine;
  info->maxStrobeLine = c->maxStrobeLine;
  info->irAux = c->irAux;
  info->irDelayFrame = c->irDelayFrame;
  return RET_SUCCESS;
}

RESULT Ox05b1s_IsiSetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t tpg) {
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullCtx, c)) return RET_NULL_POINTER;
  if (c->header.configured != 1) {
    ERR("%s: sensor not configured\n", __func__);
    return RET_WRONG_STATE;
  }
  // Bit 7 switches the pattern on. The whole register is written, so its other bits become zero.
  const RESULT r = wr(h, 0x5100, tpg.enable != 0 ? 0x80 : 0x00);
  c->testPattern = tpg.enable;
  return r;
}

RESULT Ox05b1s_IsiGetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t *tpg) {
  Ctx *c = ctx_of(h);
  if (c == nullptr || tpg == nullptr) {
    ERR("%s: NULL pointer (handle=%p, pTpg=%p)\n", __func__, h, static_cast<void *>(tpg));
    return RET_NULL_POINTER;
  }
  if (c->header.configured != 1) {
    ERR("%s: sensor not configured\n", __func__);
    return RET_WRONG_STATE;
  }
  RESULT r = RET_SUCCESS;
  const uint8_t v = rd(h, 0x5100, &r);
  if (r == RET_SUCCESS) {
    // Bit 7 alone is the enable: 0x80 gives 1 and 0x00 gives 0. pattern receives the whole byte,
    // and only while enabled; otherwise the caller's value stays.
    tpg->enable = v >> 7;
    if (tpg->enable == 1) tpg->pattern = v;
    c->testPattern = tpg->enable;
  }
  return RET_SUCCESS;
}

}  // extern "C"

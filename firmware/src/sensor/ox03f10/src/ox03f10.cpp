// The OX03F10 sensor on the shared driver skeleton: four exposures per frame (HCG and LCG share
// the DCG time, SPD and VS have their own), split from one requested exposure, written in
// lines of 40.35 us; white balance in an LPD and an SPD set, black level, test pattern and the
// expand curve.
#include "ox03f10.h"

#include <math.h>
#include <string.h>

#include "fw_addr.h"
#include "ox_regs.h"
#include "reg_list.h"

ISI_SENSOR_TRACERS(OX03F10);

namespace {

namespace sk = sensor_skeleton;
using ox_regs::clamp;

// State of one opened sensor. The four-element arrays are indexed by exposure in the order HCG,
// LCG, SPD, VS. Times are in seconds, gains are plain factors, and the ExpLine fields count sensor
// lines. Open fills the limits, and the setters clamp against them.
struct Ctx {
  IsiSensorCtxHeader_t header;
  uint32_t testPattern;
  float32_t oneLineExpTime;
  uint16_t maxDcgExpLine, minDcgExpLine, maxSpdExpLine, minSpdExpLine, maxVsExpLine, minVsExpLine;
  IsiGainInfo_t aGain[4];
  IsiGainInfo_t dGain;
  // frameLengthLines stays at the mode's full-rate length as the base for SetFps;
  // curFrameLengthLines is the length now programmed and decides how much room the exposures have.
  uint16_t frameLengthLines, curFrameLengthLines;
  float32_t aecMinGain, aecMaxGain, aecMinIntegrationTime, aecMaxIntegrationTime;
  float32_t aecIntegrationTimeIncrement, aecGainIncrement;
  float32_t curDgain[4], curAgain[4], curTotalGain[4], curIntTime[4];
  IsiSensorBlc_t blcLevel;
  IsiSensorWb_t wbGain;
  sk::Link link;
  uint32_t instanceId;
};

}  // namespace

// The initialiser is positional, so each value and message must keep its place in the order in
// which the skeleton declares its fields.
const sensor_skeleton::Facts ox03f10::kFacts = {
    "Ox03f10", 0x6c, &OX03F10_ERROR, &OX03F10_INFO, &OX03F10_DEBUG,
    false, 0, 0, false, true, true, RET_NULL_POINTER,
    {0x4623, 0x4622, 0x4621, 0x4620},
    OX03F10_INIT_ENTRIES_1080P, 0xffff, false, sk::kWalkStops, 0,
    {
        nullptr,
        "%s: Invalid parameter (NULL pointer)\n",
        "%s: Can't allocate ox03f10 context\n",
        "%s: sensor device ID %d is not supported!\n",
        "%s: Invalid I2C bus ID for desId %d\n",
        "%s: desId: %d, pipeId: %d, i2cBusId:%d\r\n",
        "%s: init_iic_access failed! (err=%d)\n",
        "%s: init_des failed! (err=%d)\n",
        "%s: init_sensor failed! (err=%d)\n",
        "%s: Invalid sensor handle (NULL pointer detected)\n",
        "%s: Invalid parameter (NULL pointer)\n",
        nullptr,
        "%s: NULL pointer detected\n",
        "%s: NULL pointer detected\n",
        nullptr,
        nullptr,
        "%s: No FMC selected\r\n",
        "%s: I2C read failed at addr 0x%04x (err=%d)\n",
        "%s: hal write sensor register error! (err=%d)\n",
        "%s: hal write sensor register error! (err=%d)\n",
        nullptr,
        nullptr,
        nullptr,
        "%s:%d Failed to read register (err=%d)\n",
        nullptr,
    },
    true,
    true};

namespace {

using ox03f10::kFacts;

#define ERR(...) trace(0, OX03F10_ERROR, __VA_ARGS__)
#define INFO(...) trace(0, OX03F10_INFO, __VA_ARGS__)
#define DEBUG(...) trace(0, OX03F10_DEBUG, __VA_ARGS__)

// Seconds per line. The exposure code multiplies line counts by it and divides requested times by
// it.
constexpr float32_t kLineTime = 4.035e-05f;
constexpr uint16_t kFrameLength = 816;  // lines at the modes' 30 frames per second
constexpr float64_t kVsDivisor = 240.964;
// The lowest rate whose frame length fits the 16-bit register pair.
constexpr uint32_t kMinFps16Bit = (uint32_t{kFrameLength} * 30000u + 0xfffeu) / 0xffffu;

// Exposure e (HCG, LCG, SPD, VS): its analogue-gain register; the digital gain follows at +2.
constexpr uint16_t kGainBase[4] = {0x3508, 0x3588, 0x3548, 0x35c8};

// A null handle simply becomes a null context, so callers may convert first and check the result
// afterwards.
Ctx *ctx_of(IsiSensorHandle_t h) { return static_cast<Ctx *>(h); }
sk::Link *link(IsiSensorHandle_t h) { return sk::link_of<Ctx>(h); }

// The outcome of the read is gathered in *acc, so a caller can make a run of reads and check once
// at the end.
uint8_t rd(IsiSensorHandle_t h, uint16_t reg, RESULT *acc) { return sk::read_or(kFacts, link(h), reg, acc); }
RESULT wr(IsiSensorHandle_t h, uint16_t reg, uint8_t v) { return sk::write_reg(kFacts, link(h), reg, v); }
RESULT group(IsiSensorHandle_t h, uint16_t reg, const uint8_t *d, uint8_t n) {
  return sk::write_group(kFacts, link(h), reg, d, n);
}
uint32_t rd_be16(IsiSensorHandle_t h, uint16_t reg, RESULT *acc) {
  // The high byte is read in a statement of its own because C++ does not fix the order in which
  // the two operands of + are evaluated. Bytes 0x01 and 0x00 give 1 * 256 + 0 = 256.
  const uint32_t hi = rd(h, reg, acc);
  return hi * 256u + rd(h, static_cast<uint16_t>(reg + 1), acc);
}

// The second pointer defaults to an empty string, which is not null, so a call with one pointer is
// judged on that pointer alone.
bool missing(const char *func, const char *text, const void *a, const void *b = "") {
  return sk::missing(kFacts, func, text, a, b);
}
constexpr const char kNullHandle[] = "%s: Invalid sensor handle (NULL pointer detected)\n";
constexpr const char kNullParam[] = "%s: Invalid parameter (NULL pointer)\n";
constexpr const char kNull[] = "%s: NULL pointer detected\n";
constexpr const char kChipMismatch[] = "%s:ChipID  = 0x%x sensor_id = %x error!\n";

// Builds a mode record at compile time. The time ranges are in microseconds, unlike the seconds
// used elsewhere here, and restate the line limits set in Open: 2 * 40.35 = 80.7 and 496 * 40.35 =
// 20013.6 for the first three exposures, 1 * 40.35 and 31 * 40.35 = 1250.85 for VS. A change to
// either place needs the same change in the other.
constexpr IsiSensorMode_t make_mode(uint32_t index, uint32_t w, uint32_t h) {
  IsiSensorMode_t m = sk::hdr_mode_record(index, w, h, ISI_SENSOR_NATIVE_DCG_SPD_VS, ISI_BPAT_GRBG, 30000, 12);
  m.aeInfo.intTimeDelayFrame = m.aeInfo.gainDelayFrame = 0;  // this sensor's modes report none
  for (unsigned e = 0; e < 3; e++) m.aeInfo.intTimeRange[e] = {80.7f, 20013.6f};
  m.aeInfo.intTimeRange[3] = {40.35f, 1250.85f};
  // Minimum, maximum and step. The step of 0.0625 is 1/16, the unit SetAGain writes; SPD (index 2)
  // starts at 4.25 instead of 1.
  for (unsigned e = 0; e < 4; e++) m.aeInfo.aGainRange[e] = {e == 2 ? 4.25f : 1.0f, 15.5f, 0.0625f};
  // Minimum and maximum are both 1.0, so every digital gain clamped to this range comes out as
  // 1.0.
  m.aeInfo.dGainRange[0] = {1.0f, 1.0f, 1.0f / 1024.0f};
  return m;
}

// The start-up lists: the rows the driver fixes, with placeholder runs (registers no driver step
// reads) between the opening and the closing block.
struct Window {
  // Selects the optional 0x3804 pair, which only the two cropped windows write; xEndValue is
  // ignored when it is false.
  bool xEnd;
  uint16_t xStart, xEndValue, yStart, yEnd, width, height;
};
constexpr reg_list::Run kPlaceholders[] = {{0x3600, 0x200}, {0x3900, 0x300}, {0x6000, 0x400}};

// Lays out a list of exactly N rows: a fixed opening, placeholder rows up to N minus the closing
// block, then the closing block. Multi-byte values take one row per byte, and the end marker is
// the last row. Some registers, such as the 0x380c and 0x380e pairs, are set in the opening and
// again in the closing block, so the closing values are the ones left in the sensor.
template <size_t N>
constexpr reg_list::Builder<N> make_init(const Window &w) {
  const bool full = w.width == 1920;
  reg_list::Builder<N> b;
  for (const IsiRegTableEntry_t &e : {IsiRegTableEntry_t{0x0103, 0x01}, {0x0100, 0x00}, {0x0107, 0x01},
                                      {0x4d5a, 0x1a}, {0x4d09, 0xff}, {0x4d09, 0xdf}, {0x3208, 0x04},
                                      {0x4620, 0x04}})
    b.add(e.reg, e.value);
  b.add_be(0x3800, w.xStart, 2);
  b.add_be(0x3802, w.yStart, 2);
  if (w.xEnd) b.add_be(0x3804, w.xEndValue, 2);
  b.add_be(0x3806, w.yEnd, 2);
  b.add_be(0x3808, w.width, 2);
  b.add_be(0x380a, w.height, 2);
  b.add_be(0x380c, 0x0401, 2);
  b.add_be(0x380e, 0x03ee, 2);
  b.sleep(100);
  for (unsigned i = 0; i < 4; i++) b.add_be(static_cast<uint16_t>(ox_regs::kBlcFirst + 2 * i), 0x40, 2);
  // 0x400 is 1024, a gain of 1.0 in the white-balance unit of 1/1024.
  for (uint16_t block : ox_regs::kWbBlocks)
    for (unsigned i = 0; i < 4; i++) b.add_be(static_cast<uint16_t>(block + 2 * i), 0x400, 2);
  // 0x1e is also the value SetTpg writes to turn the test pattern off.
  for (uint16_t reg : ox_regs::kTpgControls) b.add(reg, 0x1e);
  // The closing block: its row count is fixed by the mode.
  const size_t closing = full ? 42 : 27;
  b.fill(kPlaceholders, N - closing);
  b.add(0x0307, full ? 0x02 : 0x05);
  b.add(0x4837, full ? 0x1b : 0x50);
  b.add_be(0x380c, full ? 0x064e : 0x1080, 2);
  b.add(0x384c, full ? 0x02 : 0x08);
  b.add(0x388c, full ? 0x02 : 0x08);
  b.add_be(0x380e, kFrameLength, 2);
  b.sleep(100);
  b.add_be(0x3501, 0x0100, 2);
  b.add_be(0x3541, full ? 0x0440 : 0x0040, 2);
  b.add_be(0x35c1, 0x0002, 2);
  // The full window sets the gains of all four exposures; the smaller windows set only those of
  // HCG.
  for (unsigned e = 0; e < (full ? 4u : 1u); e++) {
    const uint8_t again = e == 0 && !full ? 0x02 : e == 2 ? 0x04 : 0x01;
    b.add(kGainBase[e], again);
    b.add(static_cast<uint16_t>(kGainBase[e] + 1), 0x00);
    b.add_be(static_cast<uint16_t>(kGainBase[e] + 2), 0x010000, 3);
  }
  b.add(0x5003, full ? 0xba : 0x3a);
  for (const IsiRegTableEntry_t &e :
       {IsiRegTableEntry_t{0x4f01, 0xff}, {0x4f02, 0xff}, {0x4f03, 0x2c}, {0x3820, 0x04}})
    b.add(e.reg, e.value);
  b.sleep(100);
  b.add(ISI_REG_END, 0);
  return b;
}
constexpr auto kInit1080 = make_init<OX03F10_INIT_ENTRIES_1080P>({false, 0, 0, 4, 0x060b, 1920, 1080});
constexpr auto kInit720 = make_init<OX03F10_INIT_ENTRIES_SMALL>({true, 0x0140, 0x0668, 0x0190, 0x0488, 1280, 720});
constexpr auto kInit480 = make_init<OX03F10_INIT_ENTRIES_SMALL>({true, 0x0280, 0x053c, 0x021c, 0x0438, 640, 480});
static_assert(kInit1080.at == OX03F10_INIT_ENTRIES_1080P && kInit720.at == OX03F10_INIT_ENTRIES_SMALL &&
                  kInit480.at == OX03F10_INIT_ENTRIES_SMALL,
              "the lists keep their entry counts");

struct ModeList {
  const IsiRegTableEntry_t *rows;
  uint32_t count;
};
// Indexed by mode, in step with pox03f10_mode_info: Open uses one index for both, so a new mode
// needs an entry at the same position in each.
const ModeList kLists[OX03F10_MODES] = {{kInit1080.rows.data(), OX03F10_INIT_ENTRIES_1080P},
                                        {kInit720.rows.data(), OX03F10_INIT_ENTRIES_SMALL},
                                        {kInit480.rows.data(), OX03F10_INIT_ENTRIES_SMALL}};

// The exposures the start-up list left in the sensor; the OR of the read results.
RESULT aec_set_mode_parameters(IsiSensorHandle_t h) {
  // Runs after the start-up list is written and after Open has set the line time and line limits,
  // since it derives its times from them and reads the exposure registers back. That way the kept
  // values begin with what the sensor holds, before any setter is called.
  Ctx *c = ctx_of(h);
  const float32_t lt = c->oneLineExpTime;
  c->aecIntegrationTimeIncrement = lt;
  c->aecGainIncrement = 1.0f / 1024.0f;
  c->aecMinIntegrationTime = lt * c->minDcgExpLine;
  c->aecMaxIntegrationTime = lt * c->maxDcgExpLine;
  DEBUG("%s: AecMaxIntegrationTime = %f\n", "Ox03f10_AecSetModeParameters", double{c->aecMaxIntegrationTime});
  RESULT r = RET_SUCCESS;
  // HCG and LCG share one time register pair. The 0x0100 which the start-up list leaves there is
  // 256 lines, or 256 * 40.35 us = 10.33 ms.
  c->curIntTime[0] = c->curIntTime[1] = static_cast<float32_t>(rd_be16(h, 0x3501, &r)) * lt;
  c->curIntTime[2] = static_cast<float32_t>(rd_be16(h, 0x3541, &r)) * lt;
  c->curIntTime[3] = static_cast<float32_t>(rd_be16(h, 0x35c1, &r)) * lt;
  for (unsigned e = 0; e < 4; e++) {
    const uint16_t n = kGainBase[e];
    uint8_t b[5];
    // Five registers in a row from the gain base: two bytes of analogue gain in sixteenths, then
    // three bytes of digital gain in 1/1024.
    for (unsigned i = 0; i < 5; i++) b[i] = rd(h, static_cast<uint16_t>(n + i), &r);
    c->curAgain[e] = static_cast<float32_t>(ox_regs::again_code(b[0], b[1])) / 16.0f;
    c->curDgain[e] = static_cast<float32_t>(ox_regs::dgain_code(b[2], b[3], b[4])) / 1024.0f;
    c->curTotalGain[e] = c->curAgain[e] * c->curDgain[e];
  }
  INFO("%s: (exit)\n", "Ox03f10_AecSetModeParameters");
  return r;
}

// The longest DCG exposure once the VS exposure takes its lines: never below the shortest.
uint16_t max_dcg_lines(const Ctx &c, uint32_t vsLines) {
  const int32_t lines = int32_t{c.curFrameLengthLines} - static_cast<int32_t>(vsLines) - 13;
  return lines < int32_t{c.minDcgExpLine} ? c.minDcgExpLine : static_cast<uint16_t>(lines);
}

constexpr sk::Refusal kGetter = {kNullHandle, RET_NULL_POINTER, kNullHandle, RET_NULL_POINTER};

// Fixed white-balance data: the ratio pairs {blue, red} and their colour temperatures.
struct Light {
  float32_t ratio[2];
  float32_t temper;
};
constexpr Light kD65 = {{1.035444f, 0.942476f}, 1.319857f};
constexpr Light kCwf = {{1.032399f, 0.961827f}, 0.839616f};
constexpr Light kA = {{0.786891f, 1.030924f}, 0.37725f};

// Red and blue raised to at least unit gain (1024), the others scaled with them.
void normalise(uint32_t (&set)[3]) {  // {red, green, blue}
  if (set[0] < 1024) {
    // A zero count is divided as if it were 1, which avoids a division by zero.
    const float32_t f = static_cast<float32_t>(1024.0 / (set[0] ? set[0] : 1));
    set[2] = ox_regs::to_count(static_cast<double>(static_cast<float32_t>(set[2]) * f));
    set[1] = ox_regs::to_count(static_cast<double>(static_cast<float32_t>(set[1]) * f));
    set[0] = 1024;
  }
  if (set[2] < 1024) {
    const float32_t f = static_cast<float32_t>(1024.0 / (set[2] ? set[2] : 1));
    set[0] = ox_regs::to_count(static_cast<double>(static_cast<float32_t>(set[0]) * f));
    set[1] = ox_regs::to_count(static_cast<double>(static_cast<float32_t>(set[1]) * f));
    set[2] = 1024;
  }
}

// The expand curve's segment exponents and knee table {input code, output value}.
constexpr uint8_t kExponents[33] = {22, 20, 12, 20, 20, 20, 20, 19, 19, 19, 19, 19, 18, 18, 18, 18, 18,
                                    18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 17, 17, 17, 17, 12};
// Rows in which the input code repeats, such as the two 1279 rows, form empty segments; the slope
// calculation has to skip the division for them.
constexpr uint32_t kKnee[34][2] = {
    {0, 0},           {1023, 1023},     {1279, 2047},     {1279, 2047},     {1535, 4095},    {1791, 8191},
    {2047, 12287},    {2303, 16383},    {2431, 20479},    {2559, 24575},    {2687, 32767},   {2815, 40959},
    {2943, 49151},    {3007, 57343},    {3071, 65535},    {3135, 81919},    {3199, 98303},   {3263, 114687},
    {3327, 131071},   {3391, 163839},   {3455, 196607},   {3519, 262143},   {3583, 393215},  {3647, 524287},
    {3711, 786431},   {3775, 1048575},  {3839, 1572863},  {3903, 2097151},  {3967, 3145727}, {3999, 4194303},
    {4031, 8388607},  {4063, 12582911}, {4095, 16777215}, {4095, 16777215}};

}  // namespace

extern "C" {

IsiCamDrvConfig_t Ox03f10_IsiCamDrvConfig = {
    OX03F10_CHIP_ID, fw_addr_from_ptr(reinterpret_cast<const void *>(&Ox03f10_IsiGetSensorIss)), 0, {}, 0, 0};

const IsiSensorMode_t pox03f10_mode_info[OX03F10_MODES] = {make_mode(0, 1920, 1080), make_mode(1, 1280, 720),
                                                           make_mode(2, 640, 480)};

// These pointers refer to constexpr objects with static storage, so they stay valid for the whole
// run of the firmware.
const IsiRegTableEntry_t *const Ox03f10_mipi4lane_1080p_native4dol_init = kInit1080.rows.data();
const IsiRegTableEntry_t *const Ox03f10_mipi4lane_1080p_native4dol_1280_720_init = kInit720.rows.data();
const IsiRegTableEntry_t *const Ox03f10_mipi4lane_1080p_native4dol_640_480_init = kInit480.rows.data();

// The skeleton's checks come first, and on failure no slot is filled here. The two
// exposure-control slots are assigned by hand after the macros.
RESULT Ox03f10_IsiGetSensorIss(IsiSensor_t *s) {
  if (RESULT r = sk::get_sensor(kFacts, s); r != RET_SUCCESS) return r;
  ISI_SENSOR_FILL_SLOTS(s, Ox03f10);
  ISI_SENSOR_FILL_COLOUR_SLOTS(s, Ox03f10);
  s->pIsiGetAeBaseInfoIss = Ox03f10_pIsiGetAeBaseInfoIss;
  s->pIsiExcuteExpControlIss = Ox03f10_IsiExcuteExpControlIss;
  return RET_SUCCESS;
}

RESULT Ox03f10_IsiCreateIss(IsiSensorInstanceConfig_t *c, IsiSensorHandle_t *h) {
  const RESULT r = sk::create<Ctx>(kFacts, c, h);
  // The handle points to a context only after a successful create, so the instance number is
  // stored under that condition.
  if (r == RET_SUCCESS) ctx_of(*h)->instanceId = c->instanceId;
  return r;
}
RESULT Ox03f10_IsiReleaseIss(IsiSensorHandle_t h) { return sk::release<Ctx>(kFacts, h); }
ISI_SENSOR_TRANSFERS(Ox03f10, Ctx, kFacts)
ISI_SENSOR_GROUP_WRITE(Ox03f10, Ctx, kFacts)
RESULT sensor_framecount(IsiSensorHandle_t h) { return sk::frame_count(kFacts, link(h), __func__); }

// Loads the start-up list of the chosen mode and fills the context from it. The order matters: the
// list is written first, the limits are set next, and the exposures are then read back using those
// limits. A sensor that is streaming is refused, because the list rewrites its whole set-up. Index
// 0 is 1920x1080, 1 is 1280x720 and 2 is 640x480.
RESULT Ox03f10_IsiOpenIss(IsiSensorHandle_t h, uint32_t index) {
  INFO("%s (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullHandle, c)) return RET_NULL_POINTER;
  if (c->header.streaming != 0) return RET_WRONG_STATE;
  c->header.sensorMode.index = index;
  if (index >= OX03F10_MODES) {
    ERR("%s: Invalid SensorDefaultMode\n", __func__);
    return RET_NULL_POINTER;
  }
  if (RESULT r = sk::walk(kFacts, c->link, kLists[index].rows, kLists[index].count); r != RET_SUCCESS) {
    ERR("%s: Failed to write reg! (err=%d)\n", __func__, r);
    return r;
  }
  const IsiSensorMode_t &m = pox03f10_mode_info[index];
  // Replaces the whole mode record, including the index stored above.
  c->header.sensorMode = m;
  c->oneLineExpTime = kLineTime;
  c->frameLengthLines = c->curFrameLengthLines = kFrameLength;
  // 496 lines is only the starting limit for DCG; SetIntTime recalculates it from the frame length
  // after its first call. The SPD limit stays.
  c->maxDcgExpLine = c->maxSpdExpLine = 496;
  c->minDcgExpLine = c->minSpdExpLine = 2;
  c->maxVsExpLine = 31;
  c->minVsExpLine = 1;
  c->aecMaxGain = 240.0f;
  c->aecMinGain = 1.0f;
  // The setters clamp against these copies rather than the mode table.
  for (unsigned e = 0; e < 4; e++) c->aGain[e] = m.aeInfo.aGainRange[e];
  c->dGain = m.aeInfo.dGainRange[0];
  c->header.maxFps = c->header.currentFps = m.fps;
  c->header.minFps = 250;
  DEBUG("%s: Ox03f10 System-Reset executed\n", __func__);
  if (RESULT r = aec_set_mode_parameters(h); r != RET_SUCCESS) {
    ERR("%s: Failed to set AEC mode parameters. (err=%d)\n", __func__, r);
    return r;
  }
  // Set last, once every step has succeeded. The test-pattern functions refuse to work until this
  // is 1.
  c->header.configured = 1;
  INFO("%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

// Only stops streaming. The context stays allocated, and freeing it is left to Release.
RESULT Ox03f10_IsiCloseIss(IsiSensorHandle_t h) {
  if (missing(__func__, kNullHandle, h)) return RET_NULL_POINTER;
  if (RESULT r = Ox03f10_IsiSetStreamingIss(h, 0); r != RET_SUCCESS) {
    ERR("%s: Failed to set streaming. (err=%d)\n", __func__, r);
    return r;
  }
  INFO("%s (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT Ox03f10_IsiGetModeIss(IsiSensorHandle_t h, IsiSensorMode_t *m) {
  INFO("%s (enter)\n", __func__);
  if (missing(__func__, kNullParam, h, m)) return RET_NULL_POINTER;
  *m = ctx_of(h)->header.sensorMode;
  return RET_SUCCESS;
}

// Looks up the fixed table, so it works before Open and does not touch the current mode. Indices
// from 3 upwards return RET_OUT_OF_RANGE, which lets a caller count upwards until it sees that
// code.
RESULT Ox03f10_IsiEnumModeIss(IsiSensorHandle_t h, IsiSensorEnumMode_t *e) {
  if (missing(__func__, kNullParam, h, e)) return RET_NULL_POINTER;
  if (e->index >= OX03F10_MODES) return RET_OUT_OF_RANGE;
  e->mode = pox03f10_mode_info[e->index];
  return RET_SUCCESS;
}

RESULT Ox03f10_IsiGetCapsIss(IsiSensorHandle_t h, IsiSensorCaps_t *caps) {
  if (missing(__func__, kNullParam, h, caps)) return RET_NULL_POINTER;
  sk::fill_caps(ctx_of(h)->header.sensorMode, caps);
  return RET_SUCCESS;
}

RESULT Ox03f10_IsiGetRevisionIss(IsiSensorHandle_t h, uint32_t *v) {
  INFO("%s (enter)\n", __func__);
  if (missing(__func__, kNullParam, h, v)) return RET_NULL_POINTER;
  static const uint16_t kId[] = {0x300a, 0x300b, 0x300c};
  return sk::read_chip_id(kFacts, link(h), kId, 3, v);
}

RESULT Ox03f10_IsiCheckConnectionIss(IsiSensorHandle_t h) {
  INFO("%s (enter)\n", __func__);
  if (missing(__func__, kNull, h)) return RET_NULL_POINTER;
  uint32_t id = 0;
  // The read result goes into check_chip_id together with the id, so a failed read and a wrong id
  // are both judged there. The id starts at 0, which is not the expected value.
  const RESULT r = Ox03f10_IsiGetRevisionIss(h, &id);
  if (RESULT c = sk::check_chip_id(kFacts, __func__, r, OX03F10_CHIP_ID, id, kChipMismatch); c != RET_SUCCESS)
    return c;
  INFO("%s (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT Ox03f10_IsiSetStreamingIss(IsiSensorHandle_t h, uint32_t on) {
  INFO("%s (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNull, c)) return RET_NULL_POINTER;
  // The start-up list writes 0 to the same register 0x0100 near its beginning.
  return sk::streaming_register(kFacts, __func__, c->header, c->link, 0x0100, on);
}

RESULT Ox03f10_pIsiGetAeBaseInfoIss(IsiSensorHandle_t h, IsiSensorAeBaseInfo_t *info) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, "%s: Invalid sensor handle or AeBaseInfo pointer (NULL)\n", c, info)) return RET_NULL_POINTER;
  sk::fill_limits(*c, info, 0);
  // One gain range is reported, that of HCG, although SPD has a higher minimum. The current times
  // and gains below are given for every exposure.
  info->aGainRange[0] = c->aGain[0];
  info->dGainRange[0] = c->dGain;
  // The copy length comes from the destination, so the caller's arrays must not be larger than the
  // four values kept in the context.
  memcpy(info->curIntTimeHdr, c->curIntTime, sizeof info->curIntTimeHdr);
  memcpy(info->curGainHdr, c->curTotalGain, sizeof info->curGainHdr);
  INFO("%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

// Splits one requested time and gain into four exposures. It only calculates: neither the sensor
// nor the context changes, and the values take effect once they are passed to the setters. For t =
// 10 ms, analogue gain 6 and digital gain 1, g3 is 2: HCG gets 10 ms at gain 6, LCG 10 ms at 2,
// SPD 10 ms at 8.5, and VS 10 ms / 240.964 = 41.5 us at 2.
RESULT Ox03f10_IsiExcuteExpControlIss(IsiSensorHandle_t h, const IsiSensorExpParam_t *in, IsiSensorExpParam_t *out) {
  INFO("%s: (enter)\n", __func__);
  const Ctx *c = ctx_of(h);
  if (c == nullptr || in == nullptr || out == nullptr) {
    ERR(kNullParam, __func__);
    return RET_NULL_POINTER;
  }
  INFO("%s: input intTime: %02f,again: %02f ,dgain:%02f,ratio[0]: %f, ispDg: %f\n", __func__, double{in->intTime[0]},
       double{in->aGain[0]}, double{in->dGain[0]}, double{in->ratio[0]}, double{in->ispDGain});
  const float32_t lt = c->oneLineExpTime;
  const float32_t t = in->intTime[0];
  // A third of the total gain, which is the share of LCG and VS; HCG multiplies it back by 3. At a
  // total gain of 1 the share is 0.33, so LCG and VS are raised to their minimum of 1.0 and SPD to
  // 4.25.
  const float32_t g3 = in->aGain[0] * in->dGain[0] / 3.0f;
  const auto dclamp = [&](float32_t v) { return clamp(v, c->dGain); };
  struct Split {
    float32_t time, gain;
  };
  const float32_t dcg = clamp(t, lt * c->minDcgExpLine, lt * c->maxDcgExpLine);
  float32_t vs = clamp(static_cast<float32_t>(static_cast<float64_t>(t) / kVsDivisor), lt * c->minVsExpLine,
                       lt * c->maxVsExpLine);
  // The VS exposure fits in the frame after the DCG one (taken as applied, after its clamp).
  const float32_t room = static_cast<float32_t>(c->curFrameLengthLines - 12) * lt - dcg;
  // Matters for long DCG times. With 816 lines per frame and DCG at 802, the room is 804 - 802 = 2
  // lines, while 802 / 240.964 asks for 3.3, so VS is cut to 2.
  if (vs >= room) vs = room;
  const Split splits[4] = {{dcg, g3 * 3.0f},
                           {dcg, g3},
                           {clamp(t, lt * c->minSpdExpLine, lt * c->maxSpdExpLine), g3 * 4.25f},
                           {vs, g3}};
  static const char *const kNames[4] = {"HCG", "LCG", "SPD", "VS"};
  for (unsigned e = 0; e < 4; e++) {
    out->intTime[e] = splits[e].time;
    out->aGain[e] = clamp(splits[e].gain, c->aGain[e]);
    // Digital gain is meant to carry what the clamped analogue gain leaves over, so aGain must be
    // settled first. With the range fixed at 1.0 the rest is dropped: a gain of 18 gives 15.5
    // analogue and 18 / 15.5 = 1.16, clamped to 1.0.
    out->dGain[e] = dclamp(splits[e].gain / out->aGain[e]);
    INFO("%s: output(%s) expTime: %02f, AGain: %02f, DGain: %02f.\n", __func__, kNames[e], double{out->intTime[e]},
         double{out->aGain[e]}, double{out->dGain[e]});
  }
  out->ispDGain = 1.0f;
  INFO("%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

// Takes times in seconds for the four exposures and writes three of them; t[1] is ignored, because
// LCG shares the DCG registers set from t[0].
RESULT Ox03f10_IsiSetIntTimeIss(IsiSensorHandle_t h, float32_t *t) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullHandle, c, t)) return RET_NULL_POINTER;
  INFO("%s: input integration time: %02f, %02f, %02f, %02f\n", __func__, double{t[0]}, double{t[1]}, double{t[2]},
       double{t[3]});
  const float32_t lt = c->oneLineExpTime;
  // The limits are applied while the count is still 32 bits wide, so a very long time ends at the
  // upper limit instead of being cut to its low 16 bits.
  const auto lines = [&](float64_t v, uint16_t lo, uint16_t hi) {
    const uint32_t n = ox_regs::to_count(v);
    return n < lo ? lo : n > hi ? hi : static_cast<uint16_t>(n);
  };
  const uint16_t dcg = lines(static_cast<float64_t>(t[0] / lt), c->minDcgExpLine, c->maxDcgExpLine);
  const uint16_t spd = lines(static_cast<float64_t>(t[2] / lt), c->minSpdExpLine, c->maxSpdExpLine);
  const uint16_t vs = lines(static_cast<float64_t>(t[3]) / lt - 0.5, c->minVsExpLine, c->maxVsExpLine);
  DEBUG("%s: set DCG exp_line = 0x%04x\n", __func__, dcg);
  DEBUG("%s: set SPD exp_line = 0x%04x\n", __func__, spd);
  DEBUG("%s: set VS exp_line = 0x%04x\n", __func__, vs);
  RESULT r = RET_SUCCESS;
  for (const auto &[reg, n] : {std::pair<uint16_t, uint16_t>{0x3501, dcg}, {0x3541, spd}, {0x35c1, vs}}) {
    // High byte first: 496 lines is 0x01F0 and goes out as 0x01, 0xF0.
    const uint8_t b[2] = {static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
    // All three writes are attempted even if one fails. The combined result tells that something
    // failed, not which write.
    r |= group(h, reg, b, 2);
  }
  // Calculated from the clamped line counts, so the kept times can differ from the requested ones
  // by rounding or limiting.
  c->curIntTime[0] = c->curIntTime[1] = dcg * lt;
  c->curIntTime[2] = spd * lt;
  c->curIntTime[3] = vs * lt;
  // Done after the clamps above, so the lines taken by this VS exposure limit the DCG time of the
  // next call, not of this one.
  c->maxDcgExpLine = max_dcg_lines(*c, vs);
  sk::trace_values(OX03F10_INFO, "%s: frame=%d intTime=[%.6f,%.6f,%.6f,%.6f]\n", __func__, c->curIntTime);
  INFO("%s: (exit)\n", __func__);
  return r;
}

// Sets the analogue gain of each exposure in steps of 1/16. Call it before SetDGain when both
// change, because curTotalGain is recalculated only there.
RESULT Ox03f10_IsiSetAGainIss(IsiSensorHandle_t h, float32_t *g) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, "%s: Invalid sensor handle or SensorAGain pointer (NULL)\n", c, g)) return RET_NULL_POINTER;
  INFO("%s: input again: %02f, %02f, %02f, %02f\n", __func__, double{g[0]}, double{g[1]}, double{g[2]}, double{g[3]});
  RESULT r = RET_SUCCESS;
  for (unsigned e = 0; e < 4; e++) {
    // The cast drops the fraction: 2.53 * 16 = 40.48 becomes 40, and 2.5 is what is kept as the
    // current gain.
    const uint32_t code = static_cast<uint32_t>(clamp(g[e], c->aGain[e]) * 16.0f);
    r |= group(h, kGainBase[e], ox_regs::again_bytes(code).data(), 2);
    c->curAgain[e] = static_cast<float32_t>(code) / 16.0f;
  }
  sk::trace_values(OX03F10_INFO, "%s: frame=%d aGain=[%.3f,%.3f,%.3f,%.3f]\n", __func__, c->curAgain);
  INFO("%s: (exit)\n", __func__);
  return r;
}

RESULT Ox03f10_IsiSetDGainIss(IsiSensorHandle_t h, float32_t *g) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, "%s: Invalid sensor handle or SensorDGain pointer (NULL)\n", c, g)) return RET_NULL_POINTER;
  RESULT r = RET_SUCCESS;
  for (unsigned e = 0; e < 4; e++) {
    // With the range fixed at 1.0 the code is 1024 for each exposure, whatever gain is requested.
    const uint32_t code = static_cast<uint32_t>(clamp(g[e], c->dGain) * 1024.0f);
    r |= group(h, static_cast<uint16_t>(kGainBase[e] + 2), ox_regs::dgain_bytes(code).data(), 3);
    c->curDgain[e] = static_cast<float32_t>(code) / 1024.0f;
    // Uses the analogue gain from the latest SetAGain or, before that, the one read back in Open.
    c->curTotalGain[e] = c->curAgain[e] * c->curDgain[e];
  }
  sk::trace_values(OX03F10_INFO, "%s: frame=%d dGain=[%.3f,%.3f,%.3f,%.3f] totalGain=[%.3f,%.3f,%.3f,%.3f]\n",
                   __func__, c->curDgain, c->curTotalGain);
  INFO("%s: (exit)\n", __func__);
  return r;
}

ISI_SENSOR_KEPT_GETTERS(Ox03f10, Ctx, kFacts, kGetter)

RESULT Ox03f10_IsiSetFpsIss(IsiSensorHandle_t h, uint32_t fps) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullHandle, c)) return RET_NULL_POINTER;
  // Below the 16-bit floor the frame length would not fit its register pair.
  fps = sk::fps_clamped(kFacts, __func__, fps, c->header, kMinFps16Bit,
                        "%s: fps(%d) out of range, correct to %d (%d, %d)\n",
                        "%s: set fps(%d) out of range, correct to %d (%d, %d)\n");
  // The rate is in thousandths of a frame per second, and a lower rate is reached by lengthening
  // the frame: 816 * 30000 / 15000 = 1632 lines at 15 fps. The 16-bit floor works out at 374,
  // which gives 65454 lines; 373 would give 65630 and no longer fit.
  const uint32_t length = uint32_t{c->frameLengthLines} * c->header.sensorMode.fps / fps;
  const RESULT r = wr(h, 0x380e, static_cast<uint8_t>(length >> 8)) | wr(h, 0x380f, static_cast<uint8_t>(length));
  c->header.currentFps = fps;
  // Used by the VS room check in ExcuteExpControl and by the DCG limit, which changes only at the
  // next SetIntTime.
  c->curFrameLengthLines = static_cast<uint16_t>(length);
  INFO("%s: (exit)\n", __func__);
  return r;
}

RESULT Ox03f10_IsiGetFpsIss(IsiSensorHandle_t h, uint32_t *fps) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNullHandle, c, fps)) return RET_NULL_POINTER;
  *fps = c->header.currentFps;
  // The answer is already stored, so the poll does not affect what the caller gets.
  sk::fps_poll(kFacts, c->link, "sensor_framecount");
  return RET_SUCCESS;
}

RESULT Ox03f10_IsiGetIspStatusIss(IsiSensorHandle_t h, IsiSensorIspStatus_t *s) {
  INFO("%s: (enter)\n", __func__);
  if (missing(__func__, kNull, h, s)) return RET_NULL_POINTER;
  *s = IsiSensorIspStatus_t{0, 1, ISI_USE_ISP_AND_SENSOR_WB_GAIN};
  return RET_SUCCESS;
}

// Turns one set of gains into two sets of counts, where 1024 stands for 1.0. LPD takes the red, Gr
// and blue gains as given; SPD takes green from Gb and corrects red and blue by ratios chosen from
// red over blue. Gains of 2, 1, 1, 2 give ct = 1.0, between CWF and D65: blue becomes 2048 *
// 1.0334, about 2116, and red 2048 * 0.9554, about 1957. If any pointer is null, nothing is
// written and no error is returned.
void Ox03f10_IsiGetLPDSPDWbGain(const IsiSensorWb_t *wb, IsiSensorWb_t *lpdOut, IsiSensorWb_t *spdOut) {
  INFO("%s: (enter)\n", __func__);
  INFO("awb_d65_ratio = [%f, %f], awb_cwf_ratio =[%f, %f], awb_a_ratio = [%f, %f]\n", double{kD65.ratio[0]},
       double{kD65.ratio[1]}, double{kCwf.ratio[0]}, double{kCwf.ratio[1]}, double{kA.ratio[0]},
       double{kA.ratio[1]});
  if (wb == nullptr || lpdOut == nullptr || spdOut == nullptr) return;
  const auto code = [](float32_t g) { return ox_regs::to_count(static_cast<float64_t>(g) * 1024.0); };
  const uint32_t r = code(wb->rGain), gr = code(wb->grGain), gb = code(wb->gbGain), b = code(wb->bGain);
  // SPD red and blue start at unit gain and keep it if no ratio can be chosen below.
  uint32_t lpd[3] = {r, gr, b}, spd[3] = {1024, gb, 1024};
  const float32_t ct = wb->rGain / wb->bGain;
  INFO("color_temper %f = %f / %f\n", double{ct}, double{wb->rGain}, double{wb->bGain});
  INFO("D65_TEMPER = %f, CWF_TEMPER = %f, A_TEMPER = %f\n", double{kD65.temper}, double{kCwf.temper},
       double{kA.temper});
  // Linear interpolation between two lights. lo must have the smaller temper; k selects the ratio,
  // 0 for blue and 1 for red.
  const auto between = [ct](const Light &lo, const Light &hi, unsigned k) {
    return lo.ratio[k] + (ct - lo.temper) * (hi.ratio[k] - lo.ratio[k]) / (hi.temper - lo.temper);
  };
  float32_t rb = 0, rr = 0;
  bool found = true;
  // Above D65 and below A the end ratios are held instead of extrapolated. A ratio of 0 / 0 fails
  // every comparison and reaches the last branch.
  if (ct >= kD65.temper) rb = kD65.ratio[0], rr = kD65.ratio[1];
  else if (ct > kCwf.temper) rb = between(kCwf, kD65, 0), rr = between(kCwf, kD65, 1);
  else if (ct == kCwf.temper) rb = kCwf.ratio[0], rr = kCwf.ratio[1];
  else if (ct > kA.temper) rb = between(kA, kCwf, 0), rr = between(kA, kCwf, 1);
  else if (ct <= kA.temper) rb = kA.ratio[0], rr = kA.ratio[1];
  else found = false;  // not a number
  if (found) {
    spd[2] = ox_regs::to_count(static_cast<float64_t>(static_cast<float32_t>(b) * rb));
    spd[0] = ox_regs::to_count(static_cast<float64_t>(static_cast<float32_t>(r) * rr));
  }
  normalise(lpd);
  normalise(spd);
  // Both green fields get the same count. The results are counts stored as floats, so SetWB
  // converts them without multiplying by 1024 again.
  const auto out = [](const uint32_t (&set)[3], IsiSensorWb_t *to) {
    *to = IsiSensorWb_t{static_cast<float32_t>(set[0]), static_cast<float32_t>(set[1]),
                        static_cast<float32_t>(set[1]), static_cast<float32_t>(set[2])};
  };
  out(lpd, lpdOut);
  out(spd, spdOut);
  INFO("%s: (exit)\n", __func__);
}

RESULT Ox03f10_IsiSetWBIss(IsiSensorHandle_t h, const IsiSensorWb_t *wb) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNull, c)) return RET_NULL_POINTER;
  if (wb == nullptr) {
    ERR("%s %d pWb is NULL\n\r", __func__, 1);
    return RET_NULL_POINTER;
  }
  DEBUG("%s:set [%f,%f,%f,%f]\n", __func__, double{wb->rGain}, double{wb->grGain}, double{wb->gbGain},
        double{wb->bGain});
  // A gain that is not a positive number has no ratio or normalisation: refused, nothing written.
  for (float32_t g : {wb->rGain, wb->grGain, wb->gbGain, wb->bGain})
    if (!(g > 0.0f) || !isfinite(g)) {
      // The test is written as !(g > 0) because a NaN fails every comparison and would pass a
      // check for g <= 0.
      ERR("%s: invalid white balance gain %f\n", __func__, double{g});
      return RET_INVALID_PARM;
    }
  IsiSensorWb_t lpd = {}, spd = {};
  Ox03f10_IsiGetLPDSPDWbGain(wb, &lpd, &spd);
  // Packs half of a register block, two bytes per gain: blue then green for the first four bytes,
  // green then red for the four after them.
  const auto pairs = [](const IsiSensorWb_t &set, bool redPair) {
    const uint32_t green = ox_regs::to_count(set.grGain);
    const uint32_t other = ox_regs::to_count(redPair ? set.rGain : set.bGain);
    const auto g = ox_regs::wb_bytes(green), o = ox_regs::wb_bytes(other);
    return redPair ? std::array<uint8_t, 4>{g[0], g[1], o[0], o[1]} : std::array<uint8_t, 4>{o[0], o[1], g[0], g[1]};
  };
  RESULT r = RET_SUCCESS;
  for (uint16_t block : ox_regs::kWbBlocks) {
    // The block at 0x5680 gets the SPD set; the other blocks get the LPD set.
    const IsiSensorWb_t &set = block == 0x5680 ? spd : lpd;
    r |= group(h, block, pairs(set, false).data(), 4);
    r |= group(h, static_cast<uint16_t>(block + 4), pairs(set, true).data(), 4);
  }
  // The requested gains are kept, not the split counts, so GetWB returns what the caller passed
  // in.
  c->wbGain = *wb;
  INFO("%s: (exit)\n", __func__);
  return r;
}

RESULT Ox03f10_IsiGetWBIss(IsiSensorHandle_t h, IsiSensorWb_t *wb) {
  INFO("%s: (enter)\n", __func__);
  return sk::get_kept(kFacts, __func__, {kNull, RET_NULL_POINTER, kNull, RET_NULL_POINTER}, h, wb, &Ctx::wbGain);
}

RESULT Ox03f10_IsiSetBlcIss(IsiSensorHandle_t h, const IsiSensorBlc_t *blc) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (c == nullptr || blc == nullptr) {
    ERR("%s %d pOx03f10Ctx or pBlc is NULL\n\r", __func__, 1);
    return RET_NULL_POINTER;
  }
  // One level serves all four channels: only level[0] is used, cut to its low 16 bits, so 0x10040
  // is written as 0x0040.
  const auto v = ox_regs::blc_bytes(blc->level[0] & 0xffff);
  const uint8_t bytes[4] = {v[0], v[1], v[0], v[1]};
  const RESULT a = group(h, ox_regs::kBlcFirst, bytes, 4);
  const RESULT b = group(h, ox_regs::kBlcFirst + 4, bytes, 4);
  c->blcLevel = *blc;
  INFO("%s: (exit)\n", __func__);
  // Both halves are attempted before the result is formed, and any error code is reported as
  // RET_FAILURE.
  return a != RET_SUCCESS || b != RET_SUCCESS ? RET_FAILURE : RET_SUCCESS;
}

RESULT Ox03f10_IsiGetBlcIss(IsiSensorHandle_t h, IsiSensorBlc_t *blc) {
  if (h == nullptr || blc == nullptr) {
    ERR("%s %d pOx03f10Ctx or pBlc is NULL\n\r", __func__, 2);
    return RET_NULL_POINTER;
  }
  *blc = ctx_of(h)->blcLevel;
  return RET_SUCCESS;
}

// Needs a completed Open. The control registers change only in bit 0, between 0x1e and 0x1f, and
// the channel registers are switched after them.
RESULT Ox03f10_IsiSetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t tpg) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNull, c)) return RET_NULL_POINTER;
  if (c->header.configured != 1) return RET_WRONG_STATE;
  const bool on = tpg.enable != 0;
  RESULT r = RET_SUCCESS;
  for (uint16_t reg : ox_regs::kTpgControls) r |= wr(h, reg, on ? 0x1f : 0x1e);
  for (uint16_t reg : ox_regs::kTpgChannels) r |= wr(h, reg, on ? 1 : 0);
  c->testPattern = tpg.enable;
  INFO("%s: (exit)\n", __func__);
  return r;
}

RESULT Ox03f10_IsiGetTpgIss(IsiSensorHandle_t h, IsiSensorTpg_t *tpg) {
  INFO("%s: (enter)\n", __func__);
  Ctx *c = ctx_of(h);
  if (missing(__func__, kNull, c, tpg)) return RET_NULL_POINTER;
  if (c->header.configured != 1) return RET_WRONG_STATE;
  uint8_t v[4] = {};
  for (unsigned i = 0; i < 4; i++) {
    RESULT r = RET_SUCCESS;
    v[i] = rd(h, ox_regs::kTpgChannels[i], &r);
    if (r != RET_SUCCESS) return RET_SUCCESS;  // a failed read changes nothing
  }
  // The pattern counts as on only if bit 0 is set in all four channels: 1, 1, 1, 0 reads as off.
  // When it is off, the caller's pattern field is left alone.
  tpg->enable = (v[0] & v[1] & v[2] & v[3] & 1u) ? 1 : 0;
  if (tpg->enable == 1) tpg->pattern = v[0];
  c->testPattern = tpg->enable;
  return RET_SUCCESS;
}

// Fills the curve's 65 points, index 0 to 64. The x values are running sums of the segment widths,
// and the y values are looked up in the knee table.
RESULT Ox03f10_IsiGetExpandCurveIss(IsiSensorHandle_t h, IsiSensorExpandCurve_t *curve) {
  INFO("%s: (enter)\n", __func__);
  if (missing(__func__, kNull, h, curve)) return RET_NULL_POINTER;
  // The exponents past the 33 copied ones must be zero, as the loop below takes zero to mean that
  // no segment is left.
  memset(curve->pxlog2, 0, sizeof curve->pxlog2);
  memcpy(curve->pxlog2, kExponents, sizeof kExponents);
  curve->x[0] = 0;
  curve->y[0] = 0;
  for (unsigned i = 1; i <= 64; i++) {
    const uint32_t p = curve->x[i - 1], e = curve->pxlog2[i - 1];
    if (e != 0) {
      // The first segment is one shorter, so that codes count from 0: x[1] = 2^22 - 1 = 4194303,
      // then x[2] = 4194303 + 2^20 = 5242879.
      curve->x[i] = p + (1u << e) - (p == 0 ? 1u : 0u);
    } else if (p != 0) {
      // After the last segment the final x is repeated, so x[34] to x[64] all equal x[33].
      curve->x[i] = p;
    } else {
      INFO("%s: invalid paramter\n", __func__);
      return RET_INVALID_PARM;
    }
  }
  float32_t slope[33];
  for (unsigned k = 0; k < 33; k++) {
    const uint32_t dx = kKnee[k + 1][0] - kKnee[k][0];
    // The division is done in integers before the cast: from 1023 to 1279 the output rises by 1024
    // over 256 codes, a slope of 4. An empty segment gets 0, which is not used, because no x can
    // lie inside it.
    slope[k] = dx == 0 ? 0.0f : static_cast<float32_t>((kKnee[k + 1][1] - kKnee[k][1]) / dx);
  }
  // Points outside every segment keep the caller's y.
  for (unsigned j = 1; j <= 64; j++)
    for (unsigned k = 0; k < 33; k++)
      if (kKnee[k][0] <= curve->x[j] && curve->x[j] < kKnee[k + 1][0])
        curve->y[j] = ox_regs::to_count(
            static_cast<float64_t>(static_cast<float32_t>(kKnee[k][1]) +
                                   static_cast<float32_t>(curve->x[j] - kKnee[k][0]) * slope[k]));
  INFO("%s: (exit)\n", __func__);
  return RET_SUCCESS;
}

}  // extern "C"

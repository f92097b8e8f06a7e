// libsnapsens: the virtual sensor's commands served from per-instance sensor state, with the
// sensor models' frame contract and the test knobs.
#include "snapsens.h"

#include <string.h>

#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "isi_virtual_cmds.h"
#include "result_codes.h"

namespace {

// A command's layout, from the shared list.
struct Layout {
  // The sizes are in bytes. request counts what must follow the four-byte instance word, payload
  // is the size of a data answer with that word included, and kind is the message identifier the
  // command is answered with.
  uint32_t request, payload, kind, from, length;
};
#define SNAPSENS_LAYOUT(op, request, payload, kind, from, length) {request, payload, kind, from, length},
// Rows are found by position, as the command minus ISI_VIRTUAL_CMD_FIRST, so the shared list has
// to stay in command order without gaps. With commands 360 to 388, command 362 uses row 2.
constexpr Layout kLayouts[] = {ISI_VIRTUAL_CMD_LIST(SNAPSENS_LAYOUT)};
#undef SNAPSENS_LAYOUT
static_assert(sizeof kLayouts / sizeof kLayouts[0] == ISI_VIRTUAL_CMD_COUNT, "one layout per command");

constexpr uint32_t kPipes = 12;
// More than the camera device lists (12), so that a table longer than its query can be served.
constexpr uint32_t kMaxModes = 16;

IsiSensorMode_t make_mode(uint32_t index, uint32_t w, uint32_t h, IsiSensorHdrMode_t hdr, uint32_t bits, uint32_t fps,
                          IsiBayerPattern_t bayer) {
  IsiSensorMode_t m = {};
  m.index = index;
  m.boundsWidth = m.width = w;
  m.boundsHeight = m.height = h;
  m.hdrMode = hdr;
  m.stitchingMode = ISI_SENSOR_STITCHING_DUAL_DCG;
  m.nativeMode = hdr == ISI_SENSOR_MODE_HDR_NATIVE ? ISI_SENSOR_NATIVE_DCG_SPD_VS : ISI_SENSOR_NATIVE_DCG;
  m.compress = {hdr == ISI_SENSOR_MODE_HDR_NATIVE ? 1u : 0u, hdr == ISI_SENSOR_MODE_HDR_NATIVE ? 24u : bits, bits};
  m.bayerPattern = bayer;
  // A linear mode fills only entry 0 of the exposure ranges. Entries 1 to 3 keep a maximum of 0,
  // which limited() and open_mode() take as the sign of an unused exposure. Times here are in
  // microseconds; limits() turns them into seconds.
  const unsigned exposures = hdr == ISI_SENSOR_MODE_LINEAR ? 1 : 4;
  for (unsigned i = 0; i < exposures; i++) {
    m.aeInfo.intTimeRange[i] = {20.0f, 33000.0f};
    m.aeInfo.aGainRange[i] = {1.0f, 16.0f, 1.0f / 16};
    m.aeInfo.dGainRange[i] = {1.0f, 16.0f, 1.0f / 256};
  }
  m.aeInfo.intTimeDelayFrame = 2;
  m.aeInfo.gainDelayFrame = 2;
  m.dataType = 4;
  m.itfType = 4;
  m.fps = fps;
  m.bitWidth = bits;
  return m;
}

// The built-in mode tables by driver identifier; any other identifier gets the last row's.
struct DriverModes {
  uint32_t driverId;
  std::vector<IsiSensorMode_t> modes;
};
std::vector<DriverModes> builtin_modes() {
  const auto native = ISI_SENSOR_MODE_HDR_NATIVE, linear = ISI_SENSOR_MODE_LINEAR;
  return {
      {0x00831101,
       {make_mode(0, 1920, 1536, native, 12, 30000, ISI_BPAT_RGGB),
        make_mode(1, 1920, 1080, native, 12, 30000, ISI_BPAT_RGGB)}},
      {0x00001801, {make_mode(0, 3840, 2160, native, 12, 30000, ISI_BPAT_RGGB)}},
      {0x00580346,
       {make_mode(0, 1920, 1280, linear, 12, 30000, ISI_BPAT_BGGR),
        make_mode(1, 1920, 1280, native, 12, 30000, ISI_BPAT_BGGR),
        make_mode(2, 1920, 1280, native, 12, 60000, ISI_BPAT_BGGR)}},
      {0x00005805,
       {make_mode(0, 2592, 1944, linear, 10, 30000, ISI_BPAT_BGGIR),
        make_mode(1, 2592, 1944, linear, 10, 30000, ISI_BPAT_BGGIR),
        make_mode(2, 2592, 1944, linear, 10, 30000, ISI_BPAT_BGGIR)}},
      {0x00580841,
       {make_mode(0, 3840, 2160, linear, 12, 30000, ISI_BPAT_BGGR),
        make_mode(1, 3840, 2160, native, 12, 30000, ISI_BPAT_BGGR)}},
      {0x00005801, {make_mode(0, 1920, 1080, linear, 12, 10000, ISI_BPAT_GRBG)}},
      {0, {make_mode(0, 1920, 1080, linear, 12, 30000, ISI_BPAT_RGGB)}},
  };
}

// The values are row numbers of Instance::set and Instance::applied, and open_mode() casts 0 to 2
// back to this type. A new quantity needs a further row in both arrays and a higher loop bound
// there.
enum Quantity : uint8_t { kTime, kAGain, kDGain };

struct Pending {
  uint32_t frame;  // first frame it applies to
  Quantity what;
  float value[4];
};

// Settings live twice: set changes at once and is what the get commands read, while applied
// changes only in snapsens_frame(), when a pending entry falls due. The instance owns a copy of
// its mode table, so replacing a table later doesn't alter an instance already created.
struct Instance {
  uint32_t driverId = 0, pipe = 0, drvConfigByte = 0;
  std::vector<IsiSensorMode_t> modes;
  IsiSensorMode_t mode = {};
  uint32_t opened = 0, streaming = 0, fps = 0;
  float set[3][4] = {};      // as last set: time, analogue gain, digital gain
  float applied[3][4] = {};  // as the sensor makes frames with them
  IsiSensorWb_t wb = {1, 1, 1, 1};
  IsiSensorBlc_t blc = {};
  IsiSensorTpg_t tpg = {};
  IsiSensorIspStatus_t isp = {};
  std::map<uint16_t, uint16_t> regs;
  std::vector<Pending> pending;
  uint32_t nextFrame = 0;
  SnapsensExposure last = {};
};

struct Knob {
  uint32_t command;
  SnapsensFault fault;
  uint32_t value, count;
};

// Copies the bytes because a payload pointer need not be aligned for a 32-bit read. The value is
// taken in the machine's own byte order.
uint32_t word(const uint8_t *p) {
  uint32_t v;
  memcpy(&v, p, 4);
  return v;
}
void put(uint8_t *p, const void *v, size_t n) { memcpy(p, v, n); }

// A request value limited to [lo, hi]; NaN takes the minimum. An unused entry (hi 0) stays 0.
float limited(float v, float lo, float hi) {
  // With the built-in linear mode, a time of 0.05 s becomes 0.033 s and 0.00001 s becomes 0.00002
  // s. For exposures 1 to 3 the maximum is 0, so whatever was asked for is stored as 0. The
  // negated comparison below is what catches NaN, since a comparison with NaN is false.
  if (hi <= 0) return 0;
  if (!(v >= lo)) return lo;
  return v > hi ? hi : v;
}

}  // namespace

struct snapsens {
  // Guards all the members below. The extern "C" functions take it, and the member functions
  // expect it to be held already; it isn't recursive, so locking it again inside them would
  // deadlock.
  std::mutex lock;
  std::vector<DriverModes> tables = builtin_modes();
  // 0 means that the pipe has no driver, and Create refuses such a pipe. Mapping a pipe to 0
  // therefore removes its mapping, and driver identifier 0 serves only as the key of the fallback
  // mode table.
  uint32_t pipeDriver[kPipes] = {};
  std::map<uint32_t, Instance> instances;
  std::vector<Knob> knobs;
  std::vector<SnapsensLogEntry> log;

  // An exact match wins, then the row with identifier 0. The result refers into tables, which
  // snapsens_set_modes() may change, so it has to be copied while the lock is held, as Create
  // does.
  const std::vector<IsiSensorMode_t> &modes_of(uint32_t driverId) const {
    for (const DriverModes &d : tables)
      if (d.driverId == driverId) return d.modes;
    for (const DriverModes &d : tables)
      if (d.driverId == 0) return d.modes;
    return tables.back().modes;
  }
  Instance *find(uint32_t instance) {
    auto it = instances.find(instance);
    return it == instances.end() ? nullptr : &it->second;
  }
  // The knob for this answer, used up by one.
  Knob take(uint32_t command) {
    // The oldest matching knob is used first, and one given for command 0 matches any command. If
    // silence for any command with count 2 was given before an error for one command, that command
    // is silent twice and carries the error the third time.
    for (auto it = knobs.begin(); it != knobs.end(); ++it)
      if (it->command == 0 || it->command == command) {
        // Copied first, because erasing the used-up entry invalidates the iterator.
        Knob k = *it;
        if (--it->count == 0) knobs.erase(it);
        return k;
      }
    return {0, SNAPSENS_FAULT_NONE, 0, 0};
  }

  // Expects the lock to be held, a command within the list's range and out already zeroed. Each
  // refusal returns before anything is written to out, so a refused get command is answered with
  // zeros as its data.
  RESULT serve(uint32_t command, uint32_t instanceId, const uint8_t *req, uint32_t size, uint8_t *out);
};

namespace {

// The limits of a quantity in the instance's mode: seconds for times.
void limits(const IsiSensorMode_t &m, Quantity q, unsigned i, float *lo, float *hi) {
  const IsiSensorAeInfo_t &ae = m.aeInfo;
  if (q == kTime) {
    *lo = ae.intTimeRange[i].min * 1e-6f;
    *hi = ae.intTimeRange[i].max * 1e-6f;
  } else {
    const IsiGainInfo_t &g = q == kAGain ? ae.aGainRange[i] : ae.dGainRange[i];
    *lo = g.min;
    *hi = g.max;
  }
}

// Records one request for all four exposures. The clamped values go into set at once, so a get
// command reads them back before any frame uses them. The pending entry carries them to the
// sensor: with next frame 5 and a delay of 2 it is due at frame 7, and frames 5 and 6 keep the
// earlier values.
void set_quantity(Instance &in, Quantity q, const uint8_t *req) {
  Pending p = {in.nextFrame + (q == kTime ? in.mode.aeInfo.intTimeDelayFrame : in.mode.aeInfo.gainDelayFrame), q, {}};
  for (unsigned i = 0; i < 4; i++) {
    float v, lo, hi;
    memcpy(&v, req + 4 * i, 4);
    limits(in.mode, q, i, &lo, &hi);
    p.value[i] = in.set[q][i] = limited(v, lo, hi);
  }
  in.pending.push_back(p);
}

void fill_ae_base(const Instance &in, IsiSensorAeBaseInfo_t &info) {
  const IsiSensorMode_t &m = in.mode;
  const bool linear = m.hdrMode == ISI_SENSOR_MODE_LINEAR;
  for (unsigned i = 0; i < 4; i++) {
    // A linear mode reports its single exposure in entry 4 of the range arrays and in the plain
    // current fields. An HDR mode uses entries 0 to 3 and the Hdr arrays. What isn't filled stays
    // 0 from the caller's initialisation.
    const unsigned at = linear ? 4 : i;
    if (linear && i > 0) break;
    const IsiSensorAeInfo_t &ae = m.aeInfo;
    info.intTimeRange[at] = {ae.intTimeRange[i].min * 1e-6f, ae.intTimeRange[i].max * 1e-6f};
    info.aGainRange[at] = ae.aGainRange[i];
    info.dGainRange[at] = ae.dGainRange[i];
    // The total gain range is the product of the two stages: 1 to 16 analogue and 1 to 16 digital
    // give 1 to 256.
    info.gainRange[at] = {ae.aGainRange[i].min * ae.dGainRange[i].min, ae.aGainRange[i].max * ae.dGainRange[i].max};
    const float gain = in.set[kAGain][i] * in.set[kDGain][i];
    if (linear) {
      info.curGain = gain;
      info.curIntTime = in.set[kTime][0];
    } else {
      info.curGainHdr[i] = gain;
      info.curIntTimeHdr[i] = in.set[kTime][i];
    }
  }
  info.gainIncrement = 1.0f / 1024;
  info.intTimeIncrement = 1e-5f;
  info.nativeMode = m.nativeMode;
}

void fill_caps(const IsiSensorMode_t &m, IsiSensorCaps_t &caps) {
  caps.bitWidth = m.bitWidth;
  caps.busWidthWords = 4;
  caps.bayerPattern = m.bayerPattern;
  caps.width = static_cast<uint16_t>(m.width);
  caps.height = static_cast<uint16_t>(m.height);
  caps.lanesWord = 1;
  caps.dataFormat = m.bitWidth == 10 ? 9u : m.bitWidth == 12 ? 10u : 0x80000000u;
  caps.interfaceWord = 4;
}

// A straight 12-bit to 24-bit curve in 64 segments of 64 input codes.
void fill_curve(IsiSensorExpandCurve_t &c) {
  for (unsigned i = 0; i < 64; i++) c.pxlog2[i] = 6;
  // 64 segments need 65 points. The last would fall on 64 * 64 = 4096, one past the 12-bit range,
  // so it is held at 4095 and its output is 4095 << 12 = 16773120, which still fits in 24 bits.
  for (unsigned i = 0; i <= 64; i++) {
    c.x[i] = i * 64 > 4095 ? 4095 : i * 64;
    c.y[i] = c.x[i] << 12;
  }
}

// Starts the mode with every used exposure at its minimum, whatever was set before: in the
// built-in modes 20 microseconds and gains of 1. The caller must have checked index against the
// table.
void open_mode(Instance &in, uint32_t index) {
  in.mode = in.modes[index];
  in.opened = 1;
  in.fps = in.mode.fps;
  for (unsigned q = 0; q < 3; q++)
    for (unsigned i = 0; i < 4; i++) {
      float lo, hi;
      limits(in.mode, static_cast<Quantity>(q), i, &lo, &hi);
      in.set[q][i] = hi > 0 ? lo : 0;
    }
  // The limits apply from the next frame.
  for (unsigned q = 0; q < 3; q++) {
    // Queued without the mode's delay, so the very next snapsens_frame() call takes these values.
    // A set command that follows in the same frame interval lands later in the queue and keeps its
    // own delay.
    Pending p = {in.nextFrame, static_cast<Quantity>(q), {}};
    memcpy(p.value, in.set[q], sizeof p.value);
    in.pending.push_back(p);
  }
}

}  // namespace

// One command on the instance's state: the RESULT; a data command's values into out (the
// request's layout, from data offset 4).
RESULT snapsens::serve(uint32_t command, uint32_t instanceId, const uint8_t *req, uint32_t size, uint8_t *out) {
  const Layout &l = kLayouts[command - ISI_VIRTUAL_CMD_FIRST];
  if (size < 4 + l.request) return RET_INVALID_PARM;
  const uint8_t *arg = req + 4;
  if (command == RPU_2_APU_MB_CMD_IsiCreateIss) {
    const uint32_t pipe = word(arg);
    if (pipe >= kPipes || pipeDriver[pipe] == 0) return RET_WRONG_CONFIG;
    Instance in;
    in.driverId = pipeDriver[pipe];
    in.pipe = pipe;
    in.drvConfigByte = arg[6];
    in.modes = modes_of(in.driverId);
    in.mode = in.modes[0];
    in.fps = in.mode.fps;
    // Creating an identifier that already exists replaces its whole state: settings, registers,
    // pending values and frame count start afresh. The mode is the table's first one, so the mode
    // can be read before Open, but streaming still needs an Open.
    instances[instanceId] = in;
    return RET_SUCCESS;
  }
  Instance *in = find(instanceId);
  if (in == nullptr) return RET_WRONG_HANDLE;
  switch (command) {
    case RPU_2_APU_MB_CMD_IsiReleaseIss:
      // The pointer in refers into this map and is dead after the erase, so nothing may use it
      // before the return.
      instances.erase(instanceId);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiEnumModeIss: {
      const uint32_t index = word(arg);
      // The index is a position in the instance's table. With three modes, 0 to 2 are answered and
      // 3 gets RET_OUT_OF_RANGE, which tells a caller counting upwards that the list has ended.
      if (index >= in->modes.size()) return RET_OUT_OF_RANGE;
      put(out, &index, 4);
      put(out + 4, &in->modes[index], l.length - 4);  // the mode's reserved words stay out
      return RET_SUCCESS;
    }
    case RPU_2_APU_MB_CMD_IsiCheckConnectionIss:
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiOpenIss: {
      const uint32_t index = word(arg);
      // A mode can't be changed under a running stream: streaming has to be stopped, or the
      // instance closed, first.
      if (in->streaming) return RET_WRONG_STATE;
      if (index >= in->modes.size()) return RET_INVALID_PARM;
      open_mode(*in, index);
      return RET_SUCCESS;
    }
    case RPU_2_APU_MB_CMD_IsiCloseIss:
      // Only the two flags are cleared. The mode and the settings remain, so the get commands go
      // on answering with the last values after a Close.
      in->streaming = 0;
      in->opened = 0;
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiGetModeIss:
      put(out, &in->mode, sizeof in->mode);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiGetCapsIss: {
      IsiSensorCaps_t caps = {};
      fill_caps(in->mode, caps);
      put(out, &caps, sizeof caps);
      return RET_SUCCESS;
    }
    case RPU_2_APU_MB_CMD_IsiGetRevisionIss:
      put(out, &in->driverId, 4);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiSetStreamingIss:
      // Applies to stopping as well as starting: before Open, or after Close, either request is
      // refused.
      if (!in->opened) return RET_WRONG_STATE;
      in->streaming = word(arg) != 0;
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiGetAeBaseInfoIss: {
      IsiSensorAeBaseInfo_t info = {};
      fill_ae_base(*in, info);
      put(out, &info, sizeof info);
      return RET_SUCCESS;
    }
    case RPU_2_APU_MB_CMD_IsiGetAGainIss:
      put(out, in->set[kAGain], 16);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiGetDGainIss:
      put(out, in->set[kDGain], 16);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiGetIntTimeIss:
      put(out, in->set[kTime], 16);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiSetAGainIss:
      set_quantity(*in, kAGain, arg);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiSetDGainIss:
      set_quantity(*in, kDGain, arg);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiSetIntTimeIss:
      set_quantity(*in, kTime, arg);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiGetFpsIss:
      put(out, &in->fps, 4);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiSetFpsIss: {
      const uint32_t fps = word(arg);
      // A rate outside the range is refused, not clamped, and the old one stays. The upper end is
      // the opened mode's own rate, so 60000 is refused in a mode of 30000 even if another mode of
      // the table allows it.
      if (fps < 1000 || fps > in->mode.fps) return RET_INVALID_PARM;
      in->fps = fps;
      return RET_SUCCESS;
    }
    case RPU_2_APU_MB_CMD_IsiGetIspStatusIss:
      put(out, &in->isp, sizeof in->isp);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiSetWBIss: {
      IsiSensorWb_t wb;
      memcpy(&wb, arg, sizeof wb);
      // All four gains are checked before any is stored, so a refused request leaves the old set
      // whole. The first test rejects zero, negative values and NaN, the second infinity.
      for (float g : {wb.rGain, wb.grGain, wb.gbGain, wb.bGain})
        if (!(g > 0) || !std::isfinite(g)) return RET_INVALID_PARM;
      in->wb = wb;
      return RET_SUCCESS;
    }
    case RPU_2_APU_MB_CMD_IsiGetWBIss:
      put(out, &in->wb, sizeof in->wb);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiSetBlcIss:
      memcpy(&in->blc, arg, sizeof in->blc);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiGetBlcIss:
      put(out, &in->blc, sizeof in->blc);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiSetTpgIss:
      memcpy(&in->tpg, arg, sizeof in->tpg);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiGetTpgIss:
      put(out, &in->tpg, sizeof in->tpg);
      return RET_SUCCESS;
    case RPU_2_APU_MB_CMD_IsiGetExpandCurveIss: {
      IsiSensorExpandCurve_t curve = {};
      fill_curve(curve);
      put(out, &curve, sizeof curve);
      return RET_SUCCESS;
    }
    case RPU_2_APU_MB_CMD_IsiWriteRegIss: {
      uint16_t rv[2];
      memcpy(rv, arg, 4);
      in->regs[rv[0]] = rv[1];
      return RET_SUCCESS;
    }
    case RPU_2_APU_MB_CMD_IsiReadRegIss: {
      uint16_t reg;
      memcpy(&reg, arg, 2);
      auto it = in->regs.find(reg);
      // A register that was never written reads as 0. The answer repeats the register number in
      // front of its value.
      const uint16_t v[2] = {reg, it == in->regs.end() ? uint16_t{0} : it->second};
      put(out, v, 4);
      return RET_SUCCESS;
    }
    default:
      return RET_NOT_SUPPORT;
  }
}

extern "C" {

snapsens *snapsens_open(void) { return new snapsens; }
void snapsens_close(snapsens *s) { delete s; }

SnapsensOutcome snapsens_serve(snapsens *s, uint32_t commandId, const payload_template *command,
                               payload_template *answer, uint32_t *answerId) {
  if (s == nullptr || command == nullptr || answer == nullptr || answerId == nullptr) return SNAPSENS_REFUSED;
  // Refusals up to the size check leave *answer and *answerId untouched, write no log entry and
  // use up no knob.
  if (commandId < ISI_VIRTUAL_CMD_FIRST || commandId >= ISI_VIRTUAL_CMD_FIRST + ISI_VIRTUAL_CMD_COUNT)
    return SNAPSENS_REFUSED;
  const uint32_t size = command->payload_size;
  if (size < 4 || size > MBOX_MAX_PAYLOAD) return SNAPSENS_REFUSED;
  const Layout &l = kLayouts[commandId - ISI_VIRTUAL_CMD_FIRST];
  const uint32_t instance = word(command->payload);
  std::lock_guard g(s->lock);
  payload_template &a = *answer;
  // Clears the header and the command's data area, so no bytes of an earlier answer remain there.
  // The request is read only after this, so answer must not be the same packet as command.
  memset(&a, 0, offsetof(payload_template, payload) + l.payload);
  const RESULT result = s->serve(commandId, instance, command->payload, size, a.payload + 4);
  a.type = RESP;
  a.cookie = command->cookie;
  a.resp_field.processed_cmdid = commandId;
  a.resp_field.error_subcode_t = static_cast<uint32_t>(result);
  // The kind follows from the command, not from the result: a refused get command still has its
  // full data size, and an acknowledgement carries the instance word alone.
  a.payload_size = l.kind == MB_CMD_GET_SUCCESS ? l.payload : 4;
  memcpy(a.payload, &instance, 4);
  *answerId = l.kind;
  SnapsensOutcome outcome = SNAPSENS_ANSWER;
  // Taken after the command has been served, so a knob changes the answer but not the effect. A
  // silenced streaming command still starts the stream.
  const Knob k = s->take(commandId);
  switch (k.fault) {
    case SNAPSENS_FAULT_NONE:
      break;
    case SNAPSENS_FAULT_SILENCE:
      outcome = SNAPSENS_SILENT;
      break;
    case SNAPSENS_FAULT_OTHER_KIND:
      *answerId = l.kind == MB_CMD_GET_SUCCESS ? MB_CMD_RES_SUCCESS : MB_CMD_GET_SUCCESS;
      break;
    case SNAPSENS_FAULT_OTHER_INSTANCE:
      memcpy(a.payload, &k.value, 4);
      break;
    case SNAPSENS_FAULT_SHORT:
      // Can only shorten: for an acknowledgement of 4 bytes, a value of 2 gives 2 and a value of
      // 10 leaves 4.
      a.payload_size = k.value < a.payload_size ? k.value : a.payload_size;
      break;
    case SNAPSENS_FAULT_ERROR:
      a.resp_field.error_subcode_t = k.value;
      break;
    case SNAPSENS_FAULT_LATE:
      outcome = SNAPSENS_LATE;
      break;
  }
  // Logged after the knob, silent and late answers included. With an error knob, the entry
  // therefore holds the knob's sub-code and not the result of the command.
  s->log.push_back({commandId, instance, command->cookie, size, outcome, a.resp_field.error_subcode_t});
  return outcome;
}

int snapsens_map_pipe(snapsens *s, uint32_t pipe, uint32_t driverId) {
  if (s == nullptr || pipe >= kPipes) return -1;
  std::lock_guard g(s->lock);
  s->pipeDriver[pipe] = driverId;
  return 0;
}

int snapsens_set_modes(snapsens *s, uint32_t driverId, const IsiSensorMode_t *modes, uint32_t count) {
  if (s == nullptr || modes == nullptr || count == 0 || count > kMaxModes) return -1;
  std::lock_guard g(s->lock);
  std::vector<IsiSensorMode_t> v(modes, modes + count);
  for (DriverModes &d : s->tables)
    if (d.driverId == driverId) {
      d.modes = v;
      return 0;
    }
  // Put in front so that the row for identifier 0 stays last.
  s->tables.insert(s->tables.begin(), {driverId, v});
  return 0;
}

int snapsens_set_isp_status(snapsens *s, uint32_t instance, const IsiSensorIspStatus_t *status) {
  if (s == nullptr || status == nullptr) return -1;
  std::lock_guard g(s->lock);
  Instance *in = s->find(instance);
  if (in == nullptr) return -1;
  in->isp = *status;
  return 0;
}

int snapsens_fault(snapsens *s, uint32_t command, SnapsensFault given, uint32_t value, uint32_t count) {
  // Read as its integer: a caller's value outside the enumeration is no value of it.
  uint32_t word = 0;
  static_assert(sizeof word == sizeof given);
  memcpy(&word, &given, sizeof word);
  if (s == nullptr || word > SNAPSENS_FAULT_LATE) return -1;
  const auto fault = static_cast<SnapsensFault>(word);
  std::lock_guard g(s->lock);
  if (fault == SNAPSENS_FAULT_NONE || count == 0) {
    // Removes the knobs given for exactly this command value. Command 0 here clears those that
    // match any command, and leaves the ones given for a single command in place.
    std::erase_if(s->knobs, [&](const Knob &k) { return k.command == command; });
    return 0;
  }
  s->knobs.push_back({command, fault, value, count});
  return 0;
}

int snapsens_frame(snapsens *s, uint32_t instance) {
  if (s == nullptr) return -1;
  std::lock_guard g(s->lock);
  Instance *in = s->find(instance);
  if (in == nullptr) return -1;
  // Counts whether or not the instance is streaming, so delayed settings also fall due while the
  // stream is stopped; the exposure's streaming field tells the two cases apart.
  const uint32_t frame = in->nextFrame++;
  // In the order they were set: a later value for the same frame wins.
  std::vector<Pending> kept;
  for (const Pending &p : in->pending) {
    if (p.frame <= frame)
      memcpy(in->applied[p.what], p.value, sizeof p.value);
    else
      kept.push_back(p);
  }
  in->pending.swap(kept);
  SnapsensExposure &e = in->last;
  e.frame = frame;
  e.streaming = in->streaming;
  memcpy(e.int_time_s, in->applied[kTime], sizeof e.int_time_s);
  memcpy(e.again, in->applied[kAGain], sizeof e.again);
  memcpy(e.dgain, in->applied[kDGain], sizeof e.dgain);
  return 0;
}

int snapsens_exposure(snapsens *s, uint32_t instance, SnapsensExposure *out) {
  if (s == nullptr || out == nullptr) return -1;
  std::lock_guard g(s->lock);
  Instance *in = s->find(instance);
  if (in == nullptr) return -1;
  *out = in->last;
  return 0;
}

int snapsens_state(snapsens *s, uint32_t instance, SnapsensState *out) {
  if (s == nullptr || out == nullptr) return -1;
  std::lock_guard g(s->lock);
  Instance *in = s->find(instance);
  if (in == nullptr) return -1;
  SnapsensState &st = *out;
  st = {};
  st.driverId = in->driverId;
  st.pipe = in->pipe;
  st.drvConfigByte = in->drvConfigByte;
  st.opened = in->opened;
  // This is the index stored in the mode itself, which in a table given by a test may differ from
  // the mode's position.
  st.mode = in->mode.index;
  st.streaming = in->streaming;
  st.fps = in->fps;
  memcpy(st.int_time_s, in->set[kTime], sizeof st.int_time_s);
  memcpy(st.again, in->set[kAGain], sizeof st.again);
  memcpy(st.dgain, in->set[kDGain], sizeof st.dgain);
  st.wb = in->wb;
  st.blc = in->blc;
  st.tpg = in->tpg;
  return 0;
}

size_t snapsens_log_count(snapsens *s) {
  if (s == nullptr) return 0;
  std::lock_guard g(s->lock);
  return s->log.size();
}

int snapsens_log_entry(snapsens *s, size_t i, SnapsensLogEntry *out) {
  if (s == nullptr || out == nullptr) return -1;
  std::lock_guard g(s->lock);
  // Checked again here because another thread may clear the log between a call for the count and
  // this one.
  if (i >= s->log.size()) return -1;
  *out = s->log[i];
  return 0;
}

void snapsens_log_clear(snapsens *s) {
  if (s == nullptr) return;
  std::lock_guard g(s->lock);
  s->log.clear();
}

}  // extern "C"

// The shared part of the image-sensor drivers, driven by each driver's facts row.
#include "sensor_skeleton.h"

extern "C" {
uint32_t g_Sensor_frame_count = 0;
}

namespace sensor_skeleton {

namespace {

void say(Tracer **t, const char *fmt, const char *name) {
  if (fmt != nullptr) trace(0, *t, fmt, name);
}

// The lock of a locked driver for one transfer.
class TransferLock {
 public:
  TransferLock(const Facts &f, Link &link) : mutex_(f.locked ? &link.regLock : nullptr) {
    if (mutex_) osMutexLock(mutex_);
  }
  ~TransferLock() {
    if (mutex_) osMutexUnlock(mutex_);
  }
  TransferLock(const TransferLock &) = delete;
  TransferLock &operator=(const TransferLock &) = delete;

 private:
  osMutex *mutex_;
};

// The pipe's records as Create bound them, or 13: no board selected, another board than the
// one the sensor was brought up on, or records that a later failed bring-up freed.
RESULT route(const Facts &f, const Link &link, IicAccess_t **iic, uint8_t *device) {
  FmcBoard_t *board = get_active_fmc();
  if (board == nullptr) {
    say(f.error, f.text.noFmc, f.name);
    return RET_INVALID_PARM;
  }
  if (board != link.board || link.pipeId > kMaxPipe || board->iic[link.pipeId] != link.iic ||
      board->sensor[link.pipeId] != link.sensor || link.iic == nullptr || link.sensor == nullptr) {
    trace(0, *f.error, "%s: No link for pipe %u\n", f.name, link.pipeId);
    return RET_INVALID_PARM;
  }
  *iic = link.iic;
  *device = static_cast<uint8_t>(link.sensor->aliasAddr >> 1);
  return RET_SUCCESS;
}

// Access open (locked drivers) and the pipe's records: the path of one transfer, or its refusal.
RESULT open_path(const Facts &f, const Link &link, const char *disabled, IicAccess_t **iic, uint8_t *device) {
  if (f.locked && link.regAccessEnabled == 0) {
    say(f.error, disabled, f.name);
    return RET_WRONG_STATE;
  }
  return route(f, link, iic, device);
}

bool closes(const Facts &f, uint16_t reg, uint8_t firstByte) {
  return f.locked && reg == f.closeRegister && firstByte == f.closeValue;
}

}  // namespace

RESULT get_sensor(const Facts &f, IsiSensor_t *table) {
  if (table == nullptr) {
    say(f.error, f.text.getSensorNull, f.name);
    return RET_NULL_POINTER;
  }
  table->pszName = f.name;
  return RET_SUCCESS;
}

RESULT bring_up(const Facts &f, Link &link, uint32_t pipeId, bool linkUp) {
  link.pipeId = pipeId;
  if (pipeId > kMaxPipe) {
    if (f.text.pipe != nullptr) trace(0, *f.error, f.text.pipe, f.name, static_cast<int>(pipeId));
    return RET_UNSUPPORTED_ID;
  }
  const int des = static_cast<int>(pipeId / 2);
  link.i2cBusId = GetI2cBusIdForDes(static_cast<uint8_t>(des));
  if ((link.i2cBusId & 0xff) == FMC_NO_BUS) {
    trace(0, *f.error, f.text.bus, f.name, des);
    return RET_FAILURE;
  }
  if (f.infoOmitsName) trace(0, *f.info, f.text.info, des, static_cast<int>(pipeId), static_cast<int>(link.i2cBusId));
  else trace(0, *f.info, f.text.info, f.name, des, static_cast<int>(pipeId), static_cast<int>(link.i2cBusId));
  const auto fail = [&](const char *text, int what, RESULT r) {
    if (f.linkTextsOmitUnit) trace(0, *f.error, text, f.name, r);
    else trace(0, *f.error, text, f.name, what, r);
    return f.createCodeIsFailure ? RESULT{RET_FAILURE} : r;
  };
  if (RESULT r = init_iic_access(static_cast<uint8_t>(link.i2cBusId), static_cast<int>(pipeId)); r != RET_SUCCESS)
    return fail(f.text.iic, static_cast<int>(pipeId), r);
  if (!linkUp) {
    if (RESULT r = init_des(des); r != RET_SUCCESS) return fail(f.text.des, des, r);
    if (RESULT r = init_sensor(static_cast<int>(pipeId), des, f.sensorAddr); r != RET_SUCCESS)
      return fail(f.text.sensor, static_cast<int>(pipeId), r);
  }
  link.board = get_active_fmc();
  link.iic = link.board ? link.board->iic[pipeId] : nullptr;
  link.sensor = link.board ? link.board->sensor[pipeId] : nullptr;
  if (link.iic == nullptr || link.sensor == nullptr || link.iic->read == nullptr || link.iic->write == nullptr) {
    trace(0, *f.error, "%s: No link for pipe %u\n", f.name, pipeId);
    return RET_INVALID_PARM;
  }
  return RET_SUCCESS;
}

RESULT read_reg(const Facts &f, Link *link, uint16_t reg, uint16_t *value) {
  if (link == nullptr || value == nullptr) {
    say(f.error, link == nullptr || f.text.readValueNull == nullptr ? f.text.readNull : f.text.readValueNull, f.name);
    return RET_NULL_POINTER;
  }
  TransferLock lock(f, *link);
  *value = 0;
  IicAccess_t *iic = nullptr;
  uint8_t device = 0;
  if (RESULT r = open_path(f, *link, f.text.readDisabled, &iic, &device); r != RET_SUCCESS) return r;
  uint8_t byte = 0;
  if (RESULT r = iic->read(static_cast<uint8_t>(link->i2cBusId), device, reg, 2, &byte, 1); r != RET_SUCCESS) {
    trace(0, *f.error, f.text.readFail, f.name, reg, r);
    return RET_FAILURE;
  }
  *value = byte;
  return RET_SUCCESS;
}

RESULT write_reg(const Facts &f, Link *link, uint16_t reg, uint16_t value) {
  if (link == nullptr) {
    say(f.error, f.text.writeNull, f.name);
    return RET_NULL_POINTER;
  }
  TransferLock lock(f, *link);
  IicAccess_t *iic = nullptr;
  uint8_t device = 0;
  if (RESULT r = open_path(f, *link, f.text.writeDisabled, &iic, &device); r != RET_SUCCESS) return r;
  uint8_t byte = static_cast<uint8_t>(value);
  if (RESULT r = iic->write(static_cast<uint8_t>(link->i2cBusId), device, reg, 2, &byte, 1); r != RET_SUCCESS) {
    if (f.writeTextsOmitRegister) trace(0, *f.error, f.text.writeFail, f.name, r);
    else trace(0, *f.error, f.text.writeFail, f.name, reg, r);
    return RET_FAILURE;
  }
  if (closes(f, reg, byte)) link->regAccessEnabled = 0;
  return RET_SUCCESS;
}

RESULT write_group(const Facts &f, Link *link, uint16_t reg, const uint8_t *data, uint8_t count) {
  if (link == nullptr || data == nullptr) {
    say(f.error, f.text.groupNull, f.name);
    return RET_NULL_POINTER;
  }
  if (count > kMaxGroup) {
    if (f.text.groupCount) trace(0, *f.error, f.text.groupCount, f.name, count);
    return RET_FAILURE;
  }
  TransferLock lock(f, *link);
  IicAccess_t *iic = nullptr;
  uint8_t device = 0;
  if (RESULT r = open_path(f, *link, f.text.writeDisabled, &iic, &device); r != RET_SUCCESS) return r;
  uint8_t bytes[kMaxGroup] = {};
  memcpy(bytes, data, count);
  if (RESULT r = iic->write(static_cast<uint8_t>(link->i2cBusId), device, reg, 2, bytes, count); r != RET_SUCCESS) {
    if (f.writeTextsOmitRegister) trace(0, *f.error, f.text.groupFail, f.name, r);
    else trace(0, *f.error, f.text.groupFail, f.name, reg, r);
    return RET_FAILURE;
  }
  if (f.groupCloses && count > 0 && closes(f, reg, bytes[0])) link->regAccessEnabled = 0;
  return RET_SUCCESS;
}

RESULT read_byte(const Facts &f, Link *link, uint16_t reg, uint8_t *value) {
  uint16_t w = 0;
  const RESULT r = read_reg(f, link, reg, &w);
  *value = static_cast<uint8_t>(w);
  return r;
}

uint8_t read_or(const Facts &f, Link *link, uint16_t reg, RESULT *acc) {
  uint16_t w = 0;
  *acc |= read_reg(f, link, reg, &w);
  return static_cast<uint8_t>(w);
}

RESULT write_device(const Facts &f, Link *link, uint8_t device, uint8_t reg, uint8_t value) {
  if (link == nullptr) return RET_NULL_POINTER;
  IicAccess_t *iic = nullptr;
  uint8_t sensor = 0;
  if (RESULT r = route(f, *link, &iic, &sensor); r != RET_SUCCESS) return r;
  return iic->write(static_cast<uint8_t>(link->i2cBusId), device, reg, 1, &value, 1);
}

RESULT read_chip_id(const Facts &f, Link *link, const uint16_t *regs, unsigned count, uint32_t *id) {
  RESULT r = RET_SUCCESS;
  uint32_t v = 0;
  for (unsigned i = 0; i < count; i++) {
    uint16_t byte = 0;
    r |= read_reg(f, link, regs[i], &byte);
    v = v << 8 | static_cast<uint8_t>(byte);
  }
  *id = v;
  return r;
}

RESULT check_chip_id(const Facts &f, const char *func, RESULT readResult, uint32_t expected, uint32_t id,
                     const char *mismatch) {
  if (readResult != RET_SUCCESS) {
    trace(0, *f.error, "%s: Read Sensor ID Error! (err=%d)\n", func, readResult);
    return RET_FAILURE;
  }
  if (id != expected) {
    trace(0, *f.error, mismatch, func, expected, id);
    return RET_FAILURE;
  }
  trace(0, *f.info, "%s ChipID = 0x%08x, sensor_id = 0x%08x, success!\n", func, expected, id);
  return RET_SUCCESS;
}

RESULT streaming_set(const Facts &f, const char *func, IsiSensorCtxHeader_t &header, uint32_t on,
                     uint32_t shownMode) {
  header.streaming = on;
  trace(0, *f.info, "%s: streaming=%s mode=%d res=%dx%d fps=%d\n", func, on ? "ON" : "OFF", shownMode,
        header.sensorMode.width, header.sensorMode.height, header.currentFps / 1000);
  return RET_SUCCESS;
}

RESULT streaming_register(const Facts &f, const char *func, IsiSensorCtxHeader_t &header, Link &link, uint16_t reg,
                          uint32_t on) {
  if (header.configured != 1) return RET_WRONG_STATE;
  if (RESULT r = write_reg(f, &link, reg, static_cast<uint8_t>(on)); r != RET_SUCCESS) {
    trace(0, *f.error, "%s: set sensor streaming error! (err=%d)\n", func, r);
    return RET_FAILURE;
  }
  return streaming_set(f, func, header, on, header.sensorMode.index);
}

RESULT update_reg(const Facts &f, Link *link, uint16_t reg, uint8_t mask, uint8_t value) {
  uint16_t old = 0;
  if (RESULT r = read_reg(f, link, reg, &old); r != RET_SUCCESS) {
    if (f.text.updateRead) trace(0, *f.error, f.text.updateRead, f.name, reg, r);
    return RET_FAILURE;
  }
  const uint8_t next = static_cast<uint8_t>((mask & value) | (~mask & old));
  if (RESULT r = write_reg(f, link, reg, next); r != RET_SUCCESS) {
    if (f.text.updateWrite) trace(0, *f.error, f.text.updateWrite, f.name, reg, r);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

RESULT walk(const Facts &f, Link &link, const IsiRegTableEntry_t *table, uint32_t count) {
  const uint32_t bound = count < f.walkBound ? count : f.walkBound;
  for (uint32_t i = 0; table != nullptr && i < bound; i++) {
    const IsiRegTableEntry_t &e = table[i];
    if (e.reg == f.walkEnd) break;
    if (e.reg == kRegSleep) {
      osSleep(e.value);
      continue;
    }
    uint16_t reg = e.reg, value = e.value;
    if (f.walkResetCode && e.reg == kRegReset) reg = 0xffff, value = 0;
    const RESULT r = write_reg(f, &link, reg, value);
    if (r != RET_SUCCESS && f.walkFailure == kWalkStops) {
      if (f.text.walkFail != nullptr) trace(0, *f.error, f.text.walkFail, f.name, reg, r);
      return r;
    }
    if (f.walkResetCode && e.reg == kRegReset) osSleep(10);
  }
  if (f.walkSettleMs) osSleep(f.walkSettleMs);
  return RET_SUCCESS;
}

RESULT frame_count(const Facts &f, Link *link, const char *func) {
  uint32_t count = 0;
  for (unsigned i = 0; i < 4; i++) {
    uint16_t byte = 0;
    if (RESULT r = read_reg(f, link, f.counter[i], &byte); r != RET_SUCCESS) {
      trace(0, *f.error, f.text.counterFail, func, static_cast<int>(i + 1), r);
      return r;
    }
    count |= uint32_t{static_cast<uint8_t>(byte)} << (8 * i);
  }
  g_Sensor_frame_count = count;
  return RET_SUCCESS;
}

void fps_poll(const Facts &f, Link &link, const char *func) {
  Fmc_Sensor_Statustask(static_cast<uint32_t>(frame_count(f, &link, func)));
}

float32_t clamp_request(Tracer *warn, const char *func, float32_t *gain, float32_t lo, float32_t hi,
                        const char *small, const char *big) {
  float32_t v = gain[0];
  if (!(v >= lo)) {
    trace(0, warn, small, func);
    v = lo;
  } else if (v > hi) {
    trace(0, warn, big, func);
    v = hi;
  }
  gain[0] = v;
  return v;
}

void trace_values(Tracer *t, const char *fmt, const char *func, const float32_t *v) {
  trace(0, t, fmt, func, g_Sensor_frame_count, double{v[0]}, double{v[1]}, double{v[2]}, double{v[3]});
}

void trace_values(Tracer *t, const char *fmt, const char *func, const float32_t *v, const float32_t *total) {
  trace(0, t, fmt, func, g_Sensor_frame_count, double{v[0]}, double{v[1]}, double{v[2]}, double{v[3]},
        double{total[0]}, double{total[1]}, double{total[2]}, double{total[3]});
}

uint32_t fps_clamped(const Facts &f, const char *func, uint32_t fps, const IsiSensorCtxHeader_t &h, uint32_t floor,
                     const char *above, const char *below) {
  const uint32_t lo = h.minFps, hi = h.maxFps, least = lo > floor ? lo : floor;
  if (fps > hi) {
    trace(0, *f.error, above, func, fps, hi, lo, hi);
    fps = hi;
  }
  if (fps < least) {
    trace(0, *f.error, below, func, fps, least, lo, hi);
    fps = least;
  }
  return fps;
}

RESULT fps_refused(const Facts &f, const char *func, uint32_t fps, const IsiSensorCtxHeader_t &h, const char *above,
                   const char *below, bool namesAsked) {
  const auto refuse = [&](const char *text, uint32_t limit) {
    if (namesAsked) trace(0, *f.error, text, func, fps / 1000, limit);
    else trace(0, *f.error, text, func, limit);
    return RESULT{RET_FAILURE};
  };
  if (fps > h.maxFps) return refuse(above, h.maxFps / 1000);
  if (fps < h.minFps) return refuse(below, h.minFps / 1000);
  if (fps < 1000) return refuse(below, namesAsked ? 1u : h.minFps / 1000);
  return RET_SUCCESS;
}

}  // namespace sensor_skeleton

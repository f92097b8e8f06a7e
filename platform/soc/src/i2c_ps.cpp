// The processing-system I2C controller: a master with one 16-byte FIFO for both
// directions, a transfer-size register, hold, and status bits the driver polls. Bytes take
// bus time; every access first brings the running transfer up to the current bus time.
#include "i2c_private.h"

namespace {

using namespace soc_i2c;

constexpr uint32_t kCr = 0x00, kSr = 0x04, kAddr = 0x08, kData = 0x0C, kIsr = 0x10, kTs = 0x14, kSlvPause = 0x18,
                   kTimeout = 0x1C, kImr = 0x20, kIer = 0x24, kIdr = 0x28;

constexpr uint32_t kCrRead = 0x01, kCrHold = 0x10, kCrClearFifo = 0x40, kCrMask = 0xFF3F;
constexpr uint32_t kSrRxValid = 0x20, kSrTxValid = 0x40, kSrBusActive = 0x100;
constexpr uint32_t kIsrComplete = 0x01, kIsrNack = 0x04, kIsrRxUnderflow = 0x80, kIsrTxOverflow = 0x40,
                   kIsrArbLost = 0x200, kIsrAll = 0x2FF;
constexpr uint32_t kTimeoutReset = 0x1F;
constexpr uint64_t kBitsPerByte = 9;  // eight data bits and the acknowledge

unsigned bus_of(unsigned controller) { return controller == 0 ? SOC_I2C_PS0 : SOC_I2C_PS1; }

uint64_t byte_ns(const PsState &c) {
  const uint64_t a = (c.cr >> 14) & 0x3, b = (c.cr >> 8) & 0x3F;
  return kBitsPerByte * 1000000000ull * 22 * (a + 1) * (b + 1) / SOC_I2C_PS_CLOCK_HZ;
}

void push(PsState &c, uint8_t byte) { c.fifo[(c.head + c.count++) % kFifo] = byte; }

uint8_t pop(PsState &c) {
  const uint8_t byte = c.fifo[c.head];
  c.head = (c.head + 1) % kFifo;
  c.count--;
  return byte;
}

// The transfer is over: the device sees the stop (when it was addressed at all).
void finish(Shared *s, PsState &c) {
  if (c.device != kNoDevice) bus_stop(s, c.device);
  c.device = kNoDevice;
  c.phase = kIdle;
  c.fifoFull = 0;
}

// What is queued went out (or came in): with hold the bus stays claimed for more.
void complete(Shared *s, PsState &c) {
  c.isr |= kIsrComplete;
  if (c.cr & kCrHold) {
    c.phase = kHeld;
    c.holds++;
  } else {
    finish(s, c);
  }
}

// The transfer ended on a device's answer other than an acknowledge.
void refused(Shared *s, PsState &c, SocI2cAnswer answer) {
  switch (answer) {
    case SOC_I2C_HOLD: c.phase = kStalled; return;
    case SOC_I2C_ARB_LOST: c.isr |= kIsrArbLost; finish(s, c); return;  // the winner's stop ends it
    default: c.isr |= kIsrNack; finish(s, c); return;
  }
}

void advance(Shared *s, unsigned controller, uint64_t now) {
  PsState &c = s->ps[controller];
  for (;;) {
    switch (c.phase) {
      case kAddress: {
        if (now < c.nextNs) return;
        const SocI2cAnswer answer = bus_start(s, bus_of(controller), c.addr & 0x7F, c.reading, &c.device);
        if (answer != SOC_I2C_ACK) return refused(s, c, answer);
        c.phase = kData;
        c.nextNs += byte_ns(c);
        break;
      }
      case kData:
        if (c.reading) {
          if (c.ts == 0) return complete(s, c);
          if (c.count == kFifo) {
            c.fifoFull = 1;  // the controller stretches the clock until the FIFO is read
            return;
          }
          if (now < c.nextNs) return;
          push(c, bus_read(s, c.device));
          c.ts--;
        } else {
          if (c.count == 0) return complete(s, c);
          if (now < c.nextNs) return;
          const SocI2cAnswer answer = bus_write(s, c.device, pop(c));
          if (answer != SOC_I2C_ACK) return refused(s, c, answer);
        }
        c.nextNs += byte_ns(c);
        break;
      default: return;  // idle, held or stalled: only the driver moves it on
    }
  }
}

// Bus held after a completed part: more bytes, or a repeated start.
void resume(PsState &c, uint64_t now) {
  c.phase = kData;
  c.nextNs = now + byte_ns(c);
}

void write_control(Shared *s, PsState &c, uint32_t value) {
  if (value & kCrClearFifo) {  // the master gives up whatever runs
    c.head = c.count = 0;
    c.ts = 0;
    if (c.phase != kIdle) finish(s, c);
  }
  const bool released = (c.cr & kCrHold) && !(value & kCrHold);
  c.cr = value & kCrMask;
  if (released && c.phase == kHeld) finish(s, c);
}

void start(PsState &c, uint32_t value, uint64_t now) {
  if (c.phase != kIdle && c.phase != kHeld) return;  // a transfer runs: the write is lost
  c.addr = value & 0x3FF;
  c.reading = c.cr & kCrRead;
  c.phase = kAddress;
  c.nextNs = now + byte_ns(c);
  c.transfers++;
  c.startControl = c.cr;
}

uint32_t status(const PsState &c) {
  uint32_t sr = 0;
  if (c.count && c.reading) sr |= kSrRxValid;
  if (c.count && !c.reading) sr |= kSrTxValid;
  if (c.phase != kIdle) sr |= kSrBusActive;
  return sr;
}

bool read_register(Shared *s, unsigned controller, uint32_t offset, uint32_t *value) {
  const uint64_t now = now_ns();
  advance(s, controller, now);
  PsState &c = s->ps[controller];
  switch (offset) {
    case kCr: *value = c.cr; return true;
    case kSr: *value = status(c); return true;
    case kAddr: *value = c.addr; return true;
    case kData:
      if (!c.reading || c.count == 0) {
        c.isr |= kIsrRxUnderflow;
        *value = 0;
        return true;
      }
      *value = pop(c);
      if (c.fifoFull) {
        c.fifoFull = 0;
        c.nextNs = now + byte_ns(c);
      }
      return true;
    case kIsr: *value = c.isr; return true;
    case kTs: *value = c.reading ? c.ts : c.count; return true;
    case kSlvPause: *value = c.slvPause; return true;
    case kTimeout: *value = c.timeout; return true;
    case kImr: *value = c.imr; return true;
    case kIer:
    case kIdr: *value = 0; return true;  // write-only
    default: return false;
  }
}

bool write_register(Shared *s, unsigned controller, uint32_t offset, uint32_t value) {
  const uint64_t now = now_ns();
  advance(s, controller, now);
  PsState &c = s->ps[controller];
  switch (offset) {
    case kCr: write_control(s, c, value); break;
    case kAddr: start(c, value, now); break;
    case kData:
      if (c.count == kFifo) {
        c.isr |= kIsrTxOverflow;
        break;
      }
      push(c, static_cast<uint8_t>(value));
      if (c.phase == kHeld && !c.reading) resume(c, now);
      break;
    case kIsr: c.isr &= ~value; break;
    case kTs:
      c.ts = value & 0xFF;
      if (c.phase == kHeld && c.reading && c.ts) resume(c, now);
      break;
    case kSlvPause: c.slvPause = value & 0xF; break;
    case kTimeout: c.timeout = value & 0xFF; break;
    case kIer: c.imr &= ~(value & kIsrAll); break;
    case kIdr: c.imr |= value & kIsrAll; break;
    case kSr:
    case kImr: break;  // read-only
    default: return false;
  }
  advance(s, controller, now);
  return true;
}

}  // namespace

namespace soc_i2c {

const SocDeviceOps kPsOps = ControllerOps<read_register, write_register>::ops;

void ps_reset(PsState &c) {
  c = PsState{};
  c.imr = kIsrAll;
  c.timeout = kTimeoutReset;
  c.device = kNoDevice;
}

void ps_view(Shared *s, unsigned controller, SocI2cControllerView *view) {
  advance(s, controller, now_ns());
  const PsState &c = s->ps[controller];
  view->transfers = c.transfers;
  view->holds = c.holds;
  view->busy = c.phase != kIdle;
  view->start_control = c.startControl;
  view->start_level = 0;
  view->byte_ns = byte_ns(c);
}

}  // namespace soc_i2c

namespace soc_i2c {
uint64_t ps_byte_ns(const PsState &c) { return byte_ns(c); }
}  // namespace soc_i2c

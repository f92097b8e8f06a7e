// The AXI I2C controllers: transmit and receive FIFOs of 16, an interrupt status that
// toggles on a write of 1, and an interrupt line into this process's interrupt controller.
// A byte moves as soon as the FIFOs allow; the receiver stops at the receive level (and
// while its receive-full status is pending), so that the driver can prepare the last byte.
// Occupancy registers read the number of bytes held.
#include "i2c_private.h"
#include "soc/irq.h"

namespace {

using namespace soc_i2c;

constexpr uint32_t kGie = 0x1C, kIsr = 0x20, kIer = 0x28, kSoftReset = 0x40, kCr = 0x100, kSr = 0x104, kTx = 0x108,
                   kRx = 0x10C, kAdr = 0x110, kTxOcy = 0x114, kRxOcy = 0x118, kTenAdr = 0x11C, kPirq = 0x120,
                   kGpo = 0x124, kTiming = 0x128, kTimingEnd = 0x148;

constexpr uint32_t kGieOn = 0x80000000u, kResetKey = 0xA;
constexpr uint32_t kCrEnable = 0x01, kCrTxReset = 0x02, kCrMaster = 0x04, kCrNoAck = 0x10, kCrRestart = 0x20,
                   kCrMask = 0x7F;
constexpr uint32_t kSrBusBusy = 0x04, kSrTxFull = 0x10, kSrRxFull = 0x20, kSrRxEmpty = 0x40, kSrTxEmpty = 0x80;
constexpr uint32_t kIntArbLost = 0x01, kIntTxError = 0x02, kIntTxEmpty = 0x04, kIntRxFull = 0x08,
                   kIntBusNotBusy = 0x10, kIntNotAddressed = 0x40, kIntTxHalf = 0x80, kIntMask = 0xFF;
// Reset timing registers: set-up, hold and clock times of a 400 kHz bus.
constexpr uint32_t kTimingReset[8] = {0x3B, 0x3B, 0x3B, 0x0A, 0x82, 0x78, 0x86, 0x01};

unsigned bus_of(unsigned block) { return SOC_I2C_AXI0 + block; }

void push(uint8_t *fifo, uint32_t &count, uint8_t byte) { fifo[count++] = byte; }

uint8_t pop(uint8_t *fifo, uint32_t &count) {
  const uint8_t byte = fifo[0];
  for (uint32_t i = 1; i < count; i++) fifo[i - 1] = fifo[i];
  count--;
  return byte;
}

// Status bits of conditions: they come back after a toggle while their condition holds.
uint32_t conditions(const AxiState &c) {
  uint32_t bits = kIntNotAddressed;
  if (!c.busy) bits |= kIntBusNotBusy;
  if (c.txCount <= kFifo / 2) bits |= kIntTxHalf;
  if (c.busy && c.active && !c.reading && !c.stalled && c.txCount == 0) bits |= kIntTxEmpty;
  if (c.rxCount >= c.pirq + 1) bits |= kIntRxFull;
  return bits;
}

void release(Shared *s, AxiState &c) {
  if (c.device != kNoDevice) bus_stop(s, c.device);
  c.device = kNoDevice;
  c.busy = c.active = c.stalled = c.lastNack = 0;
  c.txCount = 0;  // what a refused transfer left is dropped
}

// The address byte at the head of the transmit FIFO starts (or restarts) a transfer.
void start(Shared *s, unsigned block, AxiState &c) {
  const uint8_t address = pop(c.tx, c.txCount);
  c.busy = 1;
  c.reading = address & 1;
  c.transfers++;
  c.startControl = c.cr;
  c.startLevel = c.pirq;
  c.lastNack = 0;
  const SocI2cAnswer answer = bus_start(s, bus_of(block), address >> 1, c.reading, &c.device);
  switch (answer) {
    case SOC_I2C_ACK: c.active = 1; return;
    case SOC_I2C_HOLD: c.active = 1; c.stalled = 1; return;
    case SOC_I2C_ARB_LOST:
      c.isr |= kIntArbLost;
      c.cr &= ~kCrMaster;  // the controller drops out of master mode
      release(s, c);       // the winner's stop ends the transfer
      return;
    default: c.isr |= kIntTxError; c.active = 0; return;  // claimed until master mode ends
  }
}

void run(Shared *s, unsigned block) {
  AxiState &c = s->axi[block];
  if (!(c.cr & kCrEnable)) return;
  if (!c.busy && (c.cr & kCrMaster) && c.txCount) start(s, block, c);
  if (c.busy && (c.cr & kCrRestart) && c.txCount && !c.stalled) {
    c.cr &= ~kCrRestart;
    start(s, block, c);
  }
  if (c.busy && c.active && !c.stalled) {
    if (c.reading) {
      while ((c.cr & kCrMaster) && !c.lastNack && !(c.isr & kIntRxFull) && c.rxCount <= c.pirq &&
             c.rxCount < kFifo) {
        push(c.rx, c.rxCount, bus_read(s, c.device));
        if (c.cr & kCrNoAck) c.lastNack = 1;
        c.isr |= conditions(c) & kIntRxFull;
      }
    } else {
      while (c.txCount) {
        const SocI2cAnswer answer = bus_write(s, c.device, pop(c.tx, c.txCount));
        if (answer == SOC_I2C_HOLD) {
          c.stalled = 1;
          break;
        }
        if (answer != SOC_I2C_ACK) {
          c.isr |= answer == SOC_I2C_ARB_LOST ? kIntArbLost : kIntTxError;
          c.active = 0;
          break;
        }
      }
    }
  }
  // Master mode cleared: the stop follows what is still to be sent.
  if (c.busy && !c.stalled && !(c.cr & kCrMaster) && (c.reading || !c.active || c.txCount == 0)) release(s, c);
}

void settle(Shared *s, unsigned block) {
  AxiState &c = s->axi[block];
  run(s, block);
  c.isr |= conditions(c);
  if (block >= 3) return;  // the timing block has no interrupt
  if ((c.gie & kGieOn) && (c.isr & c.ier & kIntMask)) soc_irq_raise(SOC_I2C_AXI_IRQ(block));
  else soc_irq_lower(SOC_I2C_AXI_IRQ(block));
}

uint32_t status(const AxiState &c) {
  uint32_t sr = 0;
  if (c.busy) sr |= kSrBusBusy;
  if (c.txCount == kFifo) sr |= kSrTxFull;
  if (c.rxCount == kFifo) sr |= kSrRxFull;
  if (c.rxCount == 0) sr |= kSrRxEmpty;
  if (c.txCount == 0) sr |= kSrTxEmpty;
  return sr;
}

bool read_register(Shared *s, unsigned block, uint32_t offset, uint32_t *value) {
  AxiState &c = s->axi[block];
  switch (offset) {
    case kGie: *value = c.gie; break;
    case kIsr: *value = c.isr; break;
    case kIer: *value = c.ier; break;
    case kSoftReset: *value = 0; break;
    case kCr: *value = c.cr; break;
    case kSr: *value = status(c); break;
    case kTx: *value = 0; break;
    case kRx: *value = c.rxCount ? pop(c.rx, c.rxCount) : 0; break;
    case kAdr: *value = c.adr; break;
    case kTxOcy: *value = c.txCount; break;
    case kRxOcy: *value = c.rxCount; break;
    case kTenAdr: *value = c.tenAdr; break;
    case kPirq: *value = c.pirq; break;
    case kGpo: *value = c.gpo; break;
    default:
      if (offset < kTiming || offset >= kTimingEnd || offset % 4) return false;
      *value = c.timing[(offset - kTiming) / 4];
      break;
  }
  settle(s, block);
  return true;
}

bool write_register(Shared *s, unsigned block, uint32_t offset, uint32_t value) {
  AxiState &c = s->axi[block];
  switch (offset) {
    case kGie: c.gie = value & kGieOn; break;
    case kIsr: c.isr ^= value & kIntMask; break;
    case kIer: c.ier = value & kIntMask; break;
    case kSoftReset:
      if (value == kResetKey) {
        if (c.busy) release(s, c);  // the master gives the bus up
        const uint32_t transfers = c.transfers;
        axi_reset(c);
        c.transfers = transfers;
      }
      break;
    case kCr:
      c.cr = value & kCrMask;
      if (c.cr & kCrTxReset) c.txCount = 0;
      break;
    case kTx:
      if (c.txCount < kFifo) push(c.tx, c.txCount, static_cast<uint8_t>(value));
      break;
    case kAdr: c.adr = value & 0xFE; break;
    case kTenAdr: c.tenAdr = value & 0x7; break;
    case kPirq: c.pirq = value & 0xF; break;
    case kGpo: c.gpo = value; break;
    case kSr:
    case kRx:
    case kTxOcy:
    case kRxOcy: break;  // read-only
    default:
      if (offset < kTiming || offset >= kTimingEnd || offset % 4) return false;
      c.timing[(offset - kTiming) / 4] = value;
      break;
  }
  settle(s, block);
  return true;
}

}  // namespace

namespace soc_i2c {

const SocDeviceOps kAxiOps = ControllerOps<read_register, write_register>::ops;

void axi_reset(AxiState &c) {
  c = AxiState{};
  for (unsigned i = 0; i < 8; i++) c.timing[i] = kTimingReset[i];
  c.device = kNoDevice;
  c.isr = conditions(c);
}

void axi_view(Shared *s, unsigned block, SocI2cControllerView *view) {
  const AxiState &c = s->axi[block];
  view->transfers = c.transfers;
  view->holds = 0;
  view->busy = c.busy;
  view->start_control = c.startControl;
  view->start_level = c.startLevel;
  view->byte_ns = 0;
}

}  // namespace soc_i2c

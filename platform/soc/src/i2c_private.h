// Shared by the I2C bus, device and controller models: their state in the SoC memory file
// and the bus events the controllers drive.
#pragma once

#include <stdint.h>

#include "soc/i2c.h"
#include "soc_bus.h"

namespace soc_i2c {

constexpr unsigned kFifo = 16;
constexpr unsigned kAxiBlocks = 4;  // the three controllers and the timing-register block
constexpr int kNoDevice = -1;

// One PS controller. The transfer advances lazily: whoever touches the controller first
// brings it up to the current bus time.
struct PsState {
  uint32_t cr, isr, imr, ts, slvPause, timeout, addr;
  uint8_t fifo[kFifo];
  uint32_t head, count;  // FIFO contents
  uint32_t phase;        // PsPhase
  uint32_t reading;      // direction of the running transfer
  uint32_t fifoFull;     // a receive waits for FIFO space
  int32_t device;        // slot addressed, or kNoDevice
  uint64_t nextNs;       // bus time at which the byte on the wire is through
  uint32_t transfers, holds, startControl, spare;
};

enum PsPhase : uint32_t { kIdle = 0, kAddress, kData, kHeld, kStalled };

// One AXI controller block.
struct AxiState {
  uint32_t gie, isr, ier, cr, adr, tenAdr, pirq, gpo;
  uint32_t timing[8];
  uint8_t tx[kFifo], rx[kFifo];
  uint32_t txCount, rxCount;
  uint32_t busy;      // the bus is claimed (start sent, no stop yet)
  uint32_t active;    // master transfer running: first byte sent
  uint32_t reading;
  uint32_t stalled;   // the device holds the bus
  uint32_t lastNack;  // the byte received last was not acknowledged: nothing more comes
  int32_t device;
  uint32_t transfers, startControl, startLevel, spare;
};

struct Slot {
  uint32_t used, bus, addr, kind;
  uint32_t fault, faultArg, faultTimes, dataIndex;  // dataIndex: bytes written since the start
  int32_t enableDevice, upstreamDevice;             // topology, kNoDevice for none
  uint32_t enableBit, upstreamLink, untranslated, spare;
  SocI2cDeviceView view;
  uint8_t state[SOC_I2C_STATE_BYTES];
};

// The register map that kinds with `regmap` set keep at the start of their state.
struct Regmap {
  uint32_t addrBytes;  // 1 or 2
  uint32_t pointer;
  uint32_t addrSeen;   // register-address bytes of the current write received so far
  uint32_t size;       // 256 or 65536 registers
  uint8_t regs[0x10000];
};

struct Log {
  uint32_t count;  // entries logged since the last clear, kept or not
  uint32_t collisions;
  uint32_t nackCountdown;  // transfers until the one refused, 0 for none
  int32_t open[SOC_I2C_BUSES];  // entry of the frame running on each bus, or -1
  SocI2cLogEntry entries[SOC_I2C_LOG_ENTRIES];
};

struct Shared {
  uint32_t lock;  // futex word: 0 free, 1 taken, 2 taken with waiters
  uint32_t lock_holder;  // the process that holds it, 0 while free
  uint32_t initialised;
  PsState ps[2];
  AxiState axi[kAxiBlocks];
  uint64_t selected[SOC_I2C_BUSES];  // devices addressed by the frame running on each bus
  Log log;
  Slot slots[SOC_I2C_DEVICES];
};

// The state in the mapped SoC memory file, or null.
Shared *shared();

// Holds the lock of the whole I2C state, between every process.
class Guard {
 public:
  explicit Guard(Shared *s);
  ~Guard();
  Guard(const Guard &) = delete;
  Guard &operator=(const Guard &) = delete;

 private:
  Shared *s_;
};

// A register access of a controller (context: its number): 32-bit only, under the lock.
template <class Fn>
bool register_access(void *ctx, unsigned width, Fn fn) {
  Shared *s = shared();
  if (width != 4 || !s) return false;
  Guard guard(s);
  return fn(s, static_cast<unsigned>(reinterpret_cast<uintptr_t>(ctx)));
}

// The bus operations of a controller kind from its register functions.
template <bool (*Read)(Shared *, unsigned, uint32_t, uint32_t *), bool (*Write)(Shared *, unsigned, uint32_t, uint32_t)>
struct ControllerOps {
  static bool read(void *ctx, uint32_t offset, unsigned width, uint32_t *value) {
    return register_access(ctx, width, [&](Shared *s, unsigned n) { return Read(s, n, offset, value); });
  }
  static bool write(void *ctx, uint32_t offset, unsigned width, uint32_t value) {
    return register_access(ctx, width, [&](Shared *s, unsigned n) { return Write(s, n, offset, value); });
  }
  static constexpr SocDeviceOps ops = {read, write};
};

// Bus time in nanoseconds, common to every process.
uint64_t now_ns();

// Bus events, under the lock. A start to an address nobody answers is a NACK.
SocI2cAnswer bus_start(Shared *s, unsigned bus, uint8_t addr, bool read, int32_t *device);
SocI2cAnswer bus_write(Shared *s, int32_t device, uint8_t byte);
uint8_t bus_read(Shared *s, int32_t device);
void bus_stop(Shared *s, int32_t device);

// The register-map kind, and its host access (under the lock, from the slot's state).
extern const SocI2cDeviceKind kRegmapKind;
int regmap_copy(uint8_t *state, uint32_t reg, uint8_t *data, uint32_t count, bool write);
int regmap_access(unsigned bus, uint8_t addr, uint32_t reg, uint8_t *data, uint32_t count, bool write);
// The register map's own steps, for kinds that build on it.
Regmap &regmap_of(uint8_t *state);
int regmap_init(uint8_t *state, uint8_t addrBytes);
SocI2cAnswer regmap_start(uint8_t *state, int read);
SocI2cAnswer regmap_write(uint8_t *state, uint8_t byte);
uint8_t regmap_read(uint8_t *state);

// The link kinds: expander, deserializer, serializer.
extern const SocI2cDeviceKind kExpanderKind;
extern const SocI2cDeviceKind kDeserializerKind;
extern const SocI2cDeviceKind kSerializerKind;

// The image-sensor kind: its frame step and its published exposure (under the lock).
extern const SocI2cDeviceKind kSensorKind;
int sensor_frame(uint8_t *state);
int sensor_exposure(const uint8_t *state, SocI2cSensorExposure *exposure);

// Controller state back to its reset values (under the lock).
void ps_reset(PsState &c);
void axi_reset(AxiState &c);

// Register access of the controllers (context: controller number) and what tests see of them.
extern const SocDeviceOps kPsOps;
extern const SocDeviceOps kAxiOps;
void ps_view(Shared *s, unsigned controller, SocI2cControllerView *view);
// Bus time of one byte at the controller's divisors now.
uint64_t ps_byte_ns(const PsState &c);
void axi_view(Shared *s, unsigned block, SocI2cControllerView *view);

}  // namespace soc_i2c

// I2C buses: the devices on them, their faults, and the lock that every process takes
// around the shared controller and device state.
#include <errno.h>
#include <limits.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "i2c_private.h"
#include "shared_wait.h"
#include "soc/process.h"
#include "soc_cpu.h"
#include "soc_memory.h"
#include "soc_time.h"

namespace {

using namespace soc_i2c;

static_assert(sizeof(Shared) <= 0x4C0000, "the I2C slice of the device state");
static_assert(SOC_I2C_DEVICES <= 64, "the devices of a frame are a 64-bit set");

// The kinds, by number; sensor models add their rows here.
const SocI2cDeviceKind *const kKinds[] = {
    nullptr,
    &kRegmapKind,        // SOC_I2C_KIND_REGMAP
    &kExpanderKind,      // SOC_I2C_KIND_EXPANDER
    &kDeserializerKind,  // SOC_I2C_KIND_DESERIALIZER
    &kSerializerKind,    // SOC_I2C_KIND_SERIALIZER
    &kSensorKind,        // SOC_I2C_KIND_SENSOR
};
constexpr unsigned kKindCount = sizeof kKinds / sizeof kKinds[0];

uint32_t exchange(uint32_t *w, uint32_t v) { return __atomic_exchange_n(w, v, __ATOMIC_ACQUIRE); }

// A waiter looks this often whether the holder still runs: a process killed while it held the
// lock (a core's crash) would keep every other from the buses for good.
constexpr long kHolderLookNs = 100 * 1000 * 1000;

// The lock taken over from a holder that ended; false while it runs or another took it over.
bool take_over(uint32_t *holder, uint32_t me) {
  // A holder of 0 means the lock was just taken or is being released, so there is nobody to
  // declare dead. Several waiters may find the same dead holder; the compare-and-swap on its
  // process id lets one of them win, and the others go back to sleep.
  uint32_t was = __atomic_load_n(holder, __ATOMIC_ACQUIRE);
  return was != 0 && was != me && !soc_process_running(was) &&
         __atomic_compare_exchange_n(holder, &was, me, false, __ATOMIC_ACQ_REL, __ATOMIC_RELAXED);
}

// The word is 0 when free, 1 when held and 2 when held with possible waiters. Example: A holds it
// with 1; B fails the first swap, exchanges in 2, gets 1 back and sleeps; A's unlock finds 2 and
// wakes B, whose next exchange returns 0, so B owns it. The lock is not recursive: a process that
// takes it twice waits on itself.
void lock(uint32_t *w, uint32_t *holder) {
  const uint32_t me = static_cast<uint32_t>(getpid());
  uint32_t seen = 0;
  if (!__atomic_compare_exchange_n(w, &seen, 1, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED)) {
    if (seen != 2) seen = exchange(w, 2);
    const timespec look = {0, kHolderLookNs};
    while (seen != 0) {
      soc_wait::sleep_while(w, 2, &look);
      // A woken waiter writes 2 and not 1, because others may still be asleep; its own unlock then
      // wakes the next one.
      seen = exchange(w, 2);
      // Held as the dead holder left it (taken, with waiters): ours now.
      if (seen != 0 && take_over(holder, me)) return;
    }
  }
  __atomic_store_n(holder, me, __ATOMIC_RELEASE);
}

void unlock(uint32_t *w, uint32_t *holder) {
  // The holder is cleared before the word is freed. In the other order this store could wipe out
  // the id of the next owner, and its death would then go unnoticed.
  __atomic_store_n(holder, 0u, __ATOMIC_RELEASE);
  if (__atomic_exchange_n(w, 0, __ATOMIC_RELEASE) == 2) soc_wait::wake(w, 1);
}

bool valid_bus(unsigned bus) { return bus < SOC_I2C_BUSES; }
bool valid_addr(uint8_t addr) { return addr < 0x80; }

const SocI2cDeviceKind *kind_of(const Slot &d) { return kKinds[d.kind]; }

// A kind with an address hook can change its address through its state, so the address given at
// attach holds only for kinds without one.
uint8_t address_of(const Slot &d) {
  const SocI2cDeviceKind *k = kind_of(d);
  return k->address ? k->address(d.state) : static_cast<uint8_t>(d.addr);
}

// Powered and every link in front of it up (the chain is short: serializer, deserializer).
bool connected(const Shared *s, const Slot &d, unsigned depth = 0) {
  // The depth limit also ends the recursion should upstream references form a loop.
  if (depth > 4) return false;
  if (d.enableDevice != kNoDevice) {
    // The enable line is looked up afresh at each call: a device whose expander was detached, or
    // whose line is low, counts as unpowered.
    const Slot &e = s->slots[d.enableDevice];
    if (!e.used || !kind_of(e)->lines || !((kind_of(e)->lines(e.state) >> d.enableBit) & 1u)) return false;
  }
  if (d.upstreamDevice == kNoDevice) return true;
  const Slot &up = s->slots[d.upstreamDevice];
  if (!up.used || !connected(s, up, depth + 1)) return false;
  const SocI2cDeviceKind *k = kind_of(up);
  return !k->link_up || k->link_up(up.state, d.upstreamLink);
}

bool answers(const Shared *s, const Slot &d, unsigned bus, uint8_t addr) {
  if (!d.used || d.bus != bus || !connected(s, d)) return false;
  if (d.upstreamDevice != kNoDevice) {
    const Slot &up = s->slots[d.upstreamDevice];
    // An upstream kind that forwards decides which bus addresses reach the device, given the
    // device's own address. An untranslated device answers at its own address as well.
    if (kind_of(up)->forwards) {
      const uint8_t own = address_of(d);
      return kind_of(up)->forwards(up.state, addr, own) || (d.untranslated && own == addr);
    }
  }
  return address_of(d) == addr;
}

// The devices that answer at an address now.
uint64_t answering(const Shared *s, unsigned bus, uint8_t addr) {
  uint64_t set = 0;
  for (unsigned n = 0; n < SOC_I2C_DEVICES; n++)
    if (answers(s, s->slots[n], bus, addr)) set |= uint64_t{1} << n;
  return set;
}

// A device for host access: the one answering there, else one attached there.
int find(Shared *s, unsigned bus, uint8_t addr) {
  // The fallback goes by the address given at attach, so the host can still reach a device that is
  // unpowered or behind a link that is down. When several match, the lowest slot wins.
  if (const uint64_t set = answering(s, bus, addr)) return __builtin_ctzll(set);
  for (unsigned n = 0; n < SOC_I2C_DEVICES; n++) {
    const Slot &d = s->slots[n];
    if (d.used && d.bus == bus && d.addr == addr) return static_cast<int>(n);
  }
  return kNoDevice;
}

template <class Fn>
void each(uint64_t set, Fn fn) {
  // set & (set - 1) drops the lowest set bit, so 0b1010 calls fn(1) and then fn(3), in slot order.
  for (; set; set &= set - 1) fn(__builtin_ctzll(set));
}

// Two cores per cluster: an affinity of 0x101 (cluster 1, core 1) gives 1 * 2 + 1 = 3.
unsigned this_core() {
  const uint32_t mpidr = soc_cpu_mrc(SOC_SYSREG(15, 0, 0, 0, 5));
  return ((mpidr >> 8) & 0xFFu) * 2 + (mpidr & 0xFFu);
}

SocI2cLogEntry *open_entry(Shared *s, unsigned bus) {
  const int32_t n = s->log.open[bus];
  return n < 0 ? nullptr : &s->log.entries[n];
}

void log_start(Shared *s, unsigned bus, uint8_t addr, bool read) {
  Log &log = s->log;
  // The count goes on rising when the log is full, while new transfers are dropped and the oldest
  // entries stay. A reader can tell from the count how many are lacking.
  const uint32_t n = log.count++;
  if (n >= SOC_I2C_LOG_ENTRIES) {
    log.open[bus] = -1;
    return;
  }
  log.open[bus] = static_cast<int32_t>(n);
  log.entries[n] = SocI2cLogEntry{static_cast<uint8_t>(this_core()), static_cast<uint8_t>(bus), addr, read, 0, 0, 0, {}, 0};
  if (bus <= SOC_I2C_PS1) log.entries[n].byte_ns = static_cast<uint32_t>(ps_byte_ns(s->ps[bus - SOC_I2C_PS0]));
}

void log_byte(SocI2cLogEntry *e, uint8_t byte) {
  // Bytes beyond the data array are counted but not kept, and the length stops at 0xFF instead of
  // wrapping to 0.
  if (e->length < sizeof e->data) e->data[e->length] = byte;
  if (e->length < 0xFF) e->length++;
}

// Line changes of an expander: devices whose line went high power up.
void settle_lines(Shared *s, int32_t expander, uint32_t before) {
  const Slot &e = s->slots[expander];
  // Only rising lines matter: before 0b0101 and now 0b0110 gives 0b0010. A falling line needs no
  // work here, since connected() reads the lines itself.
  const uint32_t rose = kind_of(e)->lines(e.state) & ~before;
  if (!rose) return;
  for (Slot &d : s->slots)
    if (d.used && d.enableDevice == expander && ((rose >> d.enableBit) & 1u) && kind_of(d)->power_up)
      kind_of(d)->power_up(d.state);
}

// A fault that fires uses up one of its transfers.
void spend(Slot &d) {
  // A faultTimes of 0 means no limit, so the fault stays until it is changed. With 2 it fires
  // twice and is then removed.
  if (d.faultTimes == 0) return;
  if (--d.faultTimes == 0) d.fault = SOC_I2C_FAULT_NONE;
}

void note(Slot &d, uint8_t byte) {
  if (d.view.frame_length < SOC_I2C_FRAME_BYTES) d.view.frame[d.view.frame_length] = byte;
  d.view.frame_length++;
}

// Runs fn on the device's slot under the lock: -ENODEV, -EINVAL or -ENOENT before it.
template <class Fn>
int with_device(unsigned bus, uint8_t addr, Fn fn) {
  // fn runs with the lock held, so it must not call a function that makes a Guard of its own.
  Shared *s = shared();
  if (!s) return -ENODEV;
  if (!valid_bus(bus) || !valid_addr(addr)) return -EINVAL;
  Guard guard(s);
  const int n = find(s, bus, addr);
  if (n == kNoDevice) return -ENOENT;
  return fn(s->slots[n]);
}

}  // namespace

namespace soc_i2c {

Shared *shared() { return static_cast<Shared *>(soc_memory_device_state(SOC_DEVICE_STATE_I2C, sizeof(Shared))); }

Guard::Guard(Shared *s) : s_(s) {
  lock(&s_->lock, &s_->lock_holder);
  // The first process to get the lock sets the state up, so no other sees it half done. The flag
  // is written last: if that process dies on the way, the next one starts again.
  if (!s_->initialised) {  // a new SoC memory file
    for (PsState &c : s_->ps) ps_reset(c);
    for (AxiState &c : s_->axi) axi_reset(c);
    // Zero is a valid entry index, so a closed log has to be marked with -1.
    for (int32_t &n : s_->log.open) n = -1;
    s_->initialised = 1;
  }
}

Guard::~Guard() { unlock(&s_->lock, &s_->lock_holder); }

uint64_t now_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The product needs 128 bits: in 64 it would overflow after about 21 days of host uptime. A tick
  // of 10000 us leaves host time as it is, and 20000 makes this clock run at half speed.
  const unsigned __int128 host = static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
  return static_cast<uint64_t>(host * 10000u / soc_time_tick_us());
}

// Even when the answer is a NACK, *device may name a slot, because a device was addressed and
// refused. The caller then still owes a bus_stop; with kNoDevice there is none to send.
SocI2cAnswer bus_start(Shared *s, unsigned bus, uint8_t addr, bool read, int32_t *device) {
  log_start(s, bus, addr, read);
  // A countdown of 3 lets two starts through and refuses the third before any device sees it; 0
  // switches this off. Repeated starts count too, and the refused one is already in the log.
  if (s->log.nackCountdown != 0 && --s->log.nackCountdown == 0) {
    s->selected[bus] = 0;
    *device = kNoDevice;
    return SOC_I2C_NACK;
  }
  const uint64_t set = answering(s, bus, addr);
  // The set is kept for the whole transfer, so later bytes and the stop reach the devices that
  // answered here, even if a write changes an address or a line meanwhile.
  s->selected[bus] = set;
  *device = set ? __builtin_ctzll(set) : kNoDevice;
  if (*device == kNoDevice) return SOC_I2C_NACK;
  // Non-zero when more than one bit is set, that is, when several devices answered.
  if (set & (set - 1)) s->log.collisions++;
  // Wired on the bus: any acknowledge pulls the line low; a fault of one device decides.
  SocI2cAnswer answer = SOC_I2C_NACK;
  each(set, [&](int n) {
    Slot &d = s->slots[n];
    d.view.starts++;
    d.view.frame_read = read;
    d.view.frame_length = 0;
    d.dataIndex = 0;
    SocI2cAnswer a;
    switch (d.fault) {
      case SOC_I2C_FAULT_NACK_ADDRESS:
      case SOC_I2C_FAULT_HOLD:
        // With faultArg 2, two address phases are answered normally and the third fires. The count
        // is not reloaded, so each further start fires as well until faultTimes is used up.
        if (d.faultArg > 0) {  // address phases still answered before the fault
          d.faultArg--;
          a = kind_of(d)->start(d.state, read);
        } else {
          a = d.fault == SOC_I2C_FAULT_HOLD ? SOC_I2C_HOLD : SOC_I2C_NACK;
          spend(d);
        }
        break;
      case SOC_I2C_FAULT_ARB_LOST: spend(d); a = SOC_I2C_ARB_LOST; break;
      default: a = kind_of(d)->start(d.state, read);
    }
    // ACK replaces only NACK, while HOLD or ARB_LOST replaces whatever came before. ACK, HOLD, ACK
    // therefore gives HOLD.
    if (a == SOC_I2C_ACK && answer == SOC_I2C_NACK) answer = a;
    else if (a != SOC_I2C_ACK && a != SOC_I2C_NACK) answer = a;
  });
  // A read starts at the register pointer left by an earlier write, so the pointer is logged now.
  // regmap_of() is applied only to kinds with a register map, as the state of others has a
  // different layout.
  if (read)
    if (SocI2cLogEntry *e = open_entry(s, bus); e && kind_of(s->slots[*device])->regmap)
      e->reg = static_cast<uint16_t>(regmap_of(s->slots[*device].state).pointer);
  return answer;
}

SocI2cAnswer bus_write(Shared *s, int32_t device, uint8_t byte) {
  const unsigned bus = s->slots[device].bus;
  // Logging comes before the devices take the byte, because the write may move the pointer and
  // addrSeen. Register address bytes are only counted; the first data byte records the register it
  // goes to.
  if (SocI2cLogEntry *e = open_entry(s, bus)) {
    Slot &first = s->slots[device];
    const Regmap *m = kind_of(first)->regmap ? &regmap_of(first.state) : nullptr;
    if (m && m->addrSeen < m->addrBytes) {
      e->reg_bytes++;
    } else {
      if (m && e->length == 0) e->reg = static_cast<uint16_t>(m->pointer);
      log_byte(e, byte);
    }
  }
  SocI2cAnswer answer = SOC_I2C_NACK;
  each(s->selected[bus] | (uint64_t{1} << device), [&](int n) {
    Slot &d = s->slots[n];
    d.view.bytes_written++;
    note(d, byte);
    SocI2cAnswer a;
    // dataIndex advances only while this fault is set. A faultArg of 0 refuses the first data byte
    // and 2 the third; the refused byte shows in the view but does not reach the device's write().
    if (d.fault == SOC_I2C_FAULT_NACK_DATA && d.dataIndex++ == d.faultArg) {
      spend(d);
      a = SOC_I2C_NACK;
    } else {
      // The lines are sampled before the write so that settle_lines() can tell which of them this
      // byte raised.
      const uint32_t before = kind_of(d)->lines ? kind_of(d)->lines(d.state) : 0;
      a = kind_of(d)->write(d.state, byte);
      if (kind_of(d)->lines) settle_lines(s, n, before);
    }
    if (a == SOC_I2C_ACK) answer = a;
  });
  return answer;
}

uint8_t bus_read(Shared *s, int32_t device) {
  const unsigned bus = s->slots[device].bus;
  uint8_t byte = 0xFF;  // released lines read high; every device can only pull low
  // Each device reads out its own byte and the bus carries the AND: 0xF0 and 0x3C give 0x30. The
  // log gets the combined byte, each device's view its own.
  each(s->selected[bus] | (uint64_t{1} << device), [&](int n) {
    Slot &d = s->slots[n];
    const uint8_t own = kind_of(d)->read(d.state);
    d.view.bytes_read++;
    note(d, own);
    byte &= own;
  });
  if (SocI2cLogEntry *e = open_entry(s, bus)) log_byte(e, byte);
  return byte;
}

void bus_stop(Shared *s, int32_t device) {
  const unsigned bus = s->slots[device].bus;
  each(s->selected[bus] | (uint64_t{1} << device), [&](int n) {
    Slot &d = s->slots[n];
    d.view.stops++;
    kind_of(d)->stop(d.state);
  });
  // Forgetting the set and closing the log entry keeps later bytes from being counted to this
  // transfer.
  s->selected[bus] = 0;
  s->log.open[bus] = -1;
}

}  // namespace soc_i2c

extern "C" SocI2cAnswer soc_i2c_transfer(unsigned bus, uint8_t addr, int read, uint8_t *data, uint32_t count) {
  Shared *s = shared();
  if (!s || !valid_bus(bus) || !valid_addr(addr) || (data == nullptr && count != 0)) return SOC_I2C_NACK;
  // One guard covers start, data and stop, so no other process can get in between. A count of 0
  // just probes the address.
  Guard guard(s);
  int32_t device = kNoDevice;
  SocI2cAnswer answer = bus_start(s, bus, addr, read != 0, &device);
  for (uint32_t i = 0; answer == SOC_I2C_ACK && i < count; i++) {
    if (read) data[i] = bus_read(s, device);
    else answer = bus_write(s, device, data[i]);
  }
  // The stop goes out after a refusal too, so that a device that saw the start also sees the end.
  // If nobody was addressed, only the log entry needs closing.
  if (device != kNoDevice) bus_stop(s, device);
  else s->log.open[bus] = -1;
  return answer;
}

extern "C" int soc_i2c_attach_device(unsigned bus, uint8_t addr, unsigned kind, const void *config,
                                     const SocI2cTopology *topology) {
  Shared *s = shared();
  if (!s) return -ENODEV;
  if (!valid_bus(bus) || !valid_addr(addr) || kind == 0 || kind >= kKindCount) return -EINVAL;
  const SocI2cTopology t = topology ? *topology : SocI2cTopology SOC_I2C_TOPOLOGY_NONE;
  auto valid_device = [&](int n) { return n == kNoDevice || (n >= 0 && n < static_cast<int>(SOC_I2C_DEVICES)); };
  if (!valid_device(t.enable_device) || !valid_device(t.upstream_device) || t.enable_bit > 31 || t.upstream_link > 1)
    return -EINVAL;
  Guard guard(s);
  // The enable device and the upstream device must be attached first, and the enable device's kind
  // must have lines, since connected() and settle_lines() read them. The caller gets the slot
  // numbers for this from earlier calls.
  if (t.enable_device != kNoDevice && (!s->slots[t.enable_device].used || !kKinds[s->slots[t.enable_device].kind]->lines))
    return -EINVAL;
  if (t.upstream_device != kNoDevice && !s->slots[t.upstream_device].used) return -EINVAL;
  // Devices on a line or behind a link may share an address: only one answers at a time.
  const bool placed = t.enable_device != kNoDevice || t.upstream_device != kNoDevice;
  if (!placed && find(s, bus, addr) != kNoDevice) return -EEXIST;
  for (unsigned n = 0; n < SOC_I2C_DEVICES; n++) {
    Slot &d = s->slots[n];
    if (d.used) continue;
    // A reused slot still holds the state, faults and counters of its former device.
    memset(&d, 0, sizeof d);
    // used is set last, so a failing init leaves the slot free.
    if (int rc = kKinds[kind]->init(d.state, config, addr); rc != 0) return rc;
    d.bus = bus;
    d.addr = addr;
    d.kind = kind;
    d.enableDevice = t.enable_device;
    d.enableBit = t.enable_bit;
    d.upstreamDevice = t.upstream_device;
    d.upstreamLink = t.upstream_link;
    d.untranslated = t.untranslated;
    d.used = 1;
    return static_cast<int>(n);
  }
  return -ENOSPC;
}

extern "C" int soc_i2c_attach(unsigned bus, uint8_t addr, unsigned kind, const void *config) {
  const int n = soc_i2c_attach_device(bus, addr, kind, config, nullptr);
  return n < 0 ? n : 0;
}

extern "C" int soc_i2c_detach(unsigned bus, uint8_t addr) {
  return with_device(bus, addr, [](Slot &d) {
    // Only the slot is freed. Devices powered or linked through it stop answering, because
    // connected() finds it unused.
    d.used = 0;
    return 0;
  });
}

extern "C" void soc_i2c_reset(void) {
  Shared *s = shared();
  if (!s) return;
  Guard guard(s);
  // The fields are reset one by one: clearing the whole structure would also wipe the lock that
  // the guard holds.
  for (Slot &d : s->slots) d.used = 0;
  memset(s->selected, 0, sizeof s->selected);
  s->log.count = s->log.collisions = s->log.nackCountdown = 0;
  for (int32_t &n : s->log.open) n = -1;
  for (PsState &c : s->ps) ps_reset(c);
  for (AxiState &c : s->axi) axi_reset(c);
}

extern "C" int soc_i2c_fault(unsigned bus, uint8_t addr, SocI2cFault fault, uint32_t arg, uint32_t times) {
  if (fault > SOC_I2C_FAULT_HOLD) return -EINVAL;
  return with_device(bus, addr, [&](Slot &d) {
    d.fault = fault;
    d.faultArg = arg;
    // times is the number of firings, 0 for no limit. The use of arg depends on the fault: starts
    // to let through for an address NACK or a hold, data bytes for a data NACK.
    d.faultTimes = fault == SOC_I2C_FAULT_NONE ? 0 : times;
    return 0;
  });
}

extern "C" int soc_i2c_device_view(unsigned bus, uint8_t addr, SocI2cDeviceView *view) {
  return with_device(bus, addr, [&](Slot &d) {
    *view = d.view;
    return 0;
  });
}

namespace soc_i2c {
int regmap_access(unsigned bus, uint8_t addr, uint32_t reg, uint8_t *data, uint32_t count, bool write) {
  return with_device(bus, addr, [&](Slot &d) {
    if (!kind_of(d)->regmap) return -EINVAL;
    return regmap_copy(d.state, reg, data, count, write);
  });
}
}  // namespace soc_i2c

namespace {

// Runs fn on a device by number under the lock.
template <class Fn>
int with_number(int device, Fn fn) {
  // Going by slot number reaches one particular device even when several share an address or it is
  // unpowered.
  Shared *s = shared();
  if (!s) return -ENODEV;
  if (device < 0 || device >= static_cast<int>(SOC_I2C_DEVICES)) return -EINVAL;
  Guard guard(s);
  Slot &d = s->slots[device];
  if (!d.used) return -ENOENT;
  return fn(d);
}

}  // namespace

extern "C" int soc_i2c_device_peek(int device, uint32_t reg, uint8_t *data, uint32_t count) {
  return with_number(device, [&](Slot &d) { return kind_of(d)->regmap ? regmap_copy(d.state, reg, data, count, false) : -EINVAL; });
}

extern "C" int soc_i2c_device_poke(int device, uint32_t reg, const uint8_t *data, uint32_t count) {
  return with_number(device, [&](Slot &d) {
    // The cast is there because regmap_copy() takes one pointer for both directions.
    return kind_of(d)->regmap ? regmap_copy(d.state, reg, const_cast<uint8_t *>(data), count, true) : -EINVAL;
  });
}

extern "C" int soc_i2c_sensor_frame(int device) {
  return with_number(device, [](Slot &d) { return d.kind == SOC_I2C_KIND_SENSOR ? sensor_frame(d.state) : -EINVAL; });
}

extern "C" int soc_i2c_sensor_exposure(int device, SocI2cSensorExposure *exposure) {
  if (!exposure) return -EINVAL;
  return with_number(device, [&](Slot &d) {
    return d.kind == SOC_I2C_KIND_SENSOR ? sensor_exposure(d.state, exposure) : -EINVAL;
  });
}

extern "C" int soc_i2c_device_address(int device) {
  // This is the address the device has now, which may differ from the one it was attached with.
  return with_number(device, [](Slot &d) { return static_cast<int>(address_of(d)); });
}

extern "C" uint32_t soc_i2c_log_read(SocI2cLogEntry *entries, uint32_t first, uint32_t max) {
  Shared *s = shared();
  if (!s) return 0;
  Guard guard(s);
  const uint32_t kept = s->log.count < SOC_I2C_LOG_ENTRIES ? s->log.count : SOC_I2C_LOG_ENTRIES;
  // With 10 entries kept, first 8 and max 5 copy entries 8 and 9, and the call returns 10. Null
  // entries just ask for the count, which can exceed what was kept.
  for (uint32_t n = 0; entries && n < max && first + n < kept; n++) entries[n] = s->log.entries[first + n];
  return s->log.count;
}

extern "C" void soc_i2c_log_clear(void) {
  Shared *s = shared();
  if (!s) return;
  Guard guard(s);
  // Unlike soc_i2c_reset(), this leaves a pending nackCountdown alone. A transfer under way is no
  // longer recorded, as its entry is closed.
  s->log.count = s->log.collisions = 0;
  for (int32_t &n : s->log.open) n = -1;
}

extern "C" void soc_i2c_fault_transfer(uint32_t n) {
  Shared *s = shared();
  if (!s) return;
  Guard guard(s);
  s->log.nackCountdown = n;
}

extern "C" uint32_t soc_i2c_collisions(void) {
  Shared *s = shared();
  if (!s) return 0;
  Guard guard(s);
  return s->log.collisions;
}

namespace {

constexpr uint32_t kWindow = 0x1000;

struct Window {
  const char *name;
  uint32_t base;
  const SocDeviceOps *ops;
  // Index into the PS or the AXI states, whichever ops serves; it travels as the device's opaque
  // pointer and is not an address.
  uintptr_t controller;
};
const Window kWindows[] = {
    {"i2c-ps0", SOC_I2C_PS_BASE(0), &kPsOps, 0},
    {"i2c-ps1", SOC_I2C_PS_BASE(1), &kPsOps, 1},
    {"i2c-axi0", SOC_I2C_AXI_BASE(0), &kAxiOps, 0},
    {"i2c-axi1", SOC_I2C_AXI_BASE(1), &kAxiOps, 1},
    {"i2c-axi2", SOC_I2C_AXI_BASE(2), &kAxiOps, 2},
    {"i2c-axi-timing", SOC_I2C_AXI_TIMING_BASE, &kAxiOps, 3},
};

}  // namespace

extern "C" int soc_i2c_attach_controllers(void) {
  if (!shared()) return -ENODEV;
  for (unsigned n = 0; n < sizeof kWindows / sizeof kWindows[0]; n++) {
    const Window &w = kWindows[n];
    const SocDevice dev = {w.name, w.base, kWindow, w.ops, reinterpret_cast<void *>(w.controller)};
    if (int rc = soc_bus_attach(&dev); rc != 0) {
      // A failure undoes the windows already attached: if the fourth fails, the first three are
      // detached, so the caller has nothing to clean up.
      for (unsigned m = 0; m < n; m++) soc_bus_detach(kWindows[m].base);
      return rc;
    }
  }
  return 0;
}

extern "C" void soc_i2c_detach_controllers(void) {
  for (const Window &w : kWindows) soc_bus_detach(w.base);
}

extern "C" int soc_i2c_controller_view(unsigned bus, SocI2cControllerView *view) {
  Shared *s = shared();
  if (!s) return -ENODEV;
  if (!valid_bus(bus) || !view) return -EINVAL;
  Guard guard(s);
  // Bus numbers run over both controller types, so the first number of the type is subtracted to
  // get its index.
  if (bus <= SOC_I2C_PS1) ps_view(s, bus - SOC_I2C_PS0, view);
  else axi_view(s, bus - SOC_I2C_AXI0, view);
  return 0;
}

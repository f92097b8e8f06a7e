// I2C buses: the devices on them, their faults, and the lock that every process takes
// around the shared controller and device state.
#include <errno.h>
#include <limits.h>
#include <linux/futex.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "i2c_private.h"
#include "soc_memory.h"
#include "soc_time.h"

namespace {

using namespace soc_i2c;

static_assert(sizeof(Shared) <= 0x240000, "the I2C slice of the device state");

// The kinds, by number; sensor and link models add their rows here.
const SocI2cDeviceKind *const kKinds[] = {
    nullptr,
    &kRegmapKind,  // SOC_I2C_KIND_REGMAP
};
constexpr unsigned kKindCount = sizeof kKinds / sizeof kKinds[0];

long futex(uint32_t *word, int op, uint32_t value) { return syscall(SYS_futex, word, op, value, nullptr, nullptr, 0); }

uint32_t exchange(uint32_t *w, uint32_t v) { return __atomic_exchange_n(w, v, __ATOMIC_ACQUIRE); }

void lock(uint32_t *w) {
  uint32_t seen = 0;
  if (__atomic_compare_exchange_n(w, &seen, 1, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED)) return;
  if (seen != 2) seen = exchange(w, 2);
  while (seen != 0) {
    futex(w, FUTEX_WAIT, 2);
    seen = exchange(w, 2);
  }
}

void unlock(uint32_t *w) {
  if (__atomic_exchange_n(w, 0, __ATOMIC_RELEASE) == 2) futex(w, FUTEX_WAKE, 1);
}

bool valid_bus(unsigned bus) { return bus < SOC_I2C_BUSES; }
bool valid_addr(uint8_t addr) { return addr < 0x80; }

int find(Shared *s, unsigned bus, uint8_t addr) {
  for (unsigned n = 0; n < SOC_I2C_DEVICES; n++) {
    const Slot &d = s->slots[n];
    if (d.used && d.bus == bus && d.addr == addr) return static_cast<int>(n);
  }
  return kNoDevice;
}

const SocI2cDeviceKind *kind_of(const Slot &d) { return kKinds[d.kind]; }

// A fault that fires uses up one of its transfers.
void spend(Slot &d) {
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
  lock(&s_->lock);
  if (!s_->initialised) {  // a new SoC memory file
    for (PsState &c : s_->ps) ps_reset(c);
    for (AxiState &c : s_->axi) axi_reset(c);
    s_->initialised = 1;
  }
}

Guard::~Guard() { unlock(&s_->lock); }

uint64_t now_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const unsigned __int128 host = static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
  return static_cast<uint64_t>(host * 10000u / soc_time_tick_us());
}

SocI2cAnswer bus_start(Shared *s, unsigned bus, uint8_t addr, bool read, int32_t *device) {
  *device = find(s, bus, addr);
  if (*device == kNoDevice) return SOC_I2C_NACK;
  Slot &d = s->slots[*device];
  d.view.starts++;
  d.view.frame_read = read;
  d.view.frame_length = 0;
  d.dataIndex = 0;
  switch (d.fault) {
    case SOC_I2C_FAULT_NACK_ADDRESS: spend(d); return SOC_I2C_NACK;
    case SOC_I2C_FAULT_ARB_LOST: spend(d); return SOC_I2C_ARB_LOST;
    case SOC_I2C_FAULT_HOLD: spend(d); return SOC_I2C_HOLD;
    default: return kind_of(d)->start(d.state, read);
  }
}

SocI2cAnswer bus_write(Shared *s, int32_t device, uint8_t byte) {
  Slot &d = s->slots[device];
  d.view.bytes_written++;
  note(d, byte);
  if (d.fault == SOC_I2C_FAULT_NACK_DATA && d.dataIndex++ == d.faultArg) {
    spend(d);
    return SOC_I2C_NACK;
  }
  return kind_of(d)->write(d.state, byte);
}

uint8_t bus_read(Shared *s, int32_t device) {
  Slot &d = s->slots[device];
  const uint8_t byte = kind_of(d)->read(d.state);
  d.view.bytes_read++;
  note(d, byte);
  return byte;
}

void bus_stop(Shared *s, int32_t device) {
  Slot &d = s->slots[device];
  d.view.stops++;
  kind_of(d)->stop(d.state);
}

}  // namespace soc_i2c

extern "C" int soc_i2c_attach(unsigned bus, uint8_t addr, unsigned kind, const void *config) {
  Shared *s = shared();
  if (!s) return -ENODEV;
  if (!valid_bus(bus) || !valid_addr(addr) || kind == 0 || kind >= kKindCount) return -EINVAL;
  Guard guard(s);
  if (find(s, bus, addr) != kNoDevice) return -EEXIST;
  for (Slot &d : s->slots) {
    if (d.used) continue;
    memset(&d, 0, sizeof d);
    if (int rc = kKinds[kind]->init(d.state, config); rc != 0) return rc;
    d.bus = bus;
    d.addr = addr;
    d.kind = kind;
    d.used = 1;
    return 0;
  }
  return -ENOSPC;
}

extern "C" int soc_i2c_detach(unsigned bus, uint8_t addr) {
  return with_device(bus, addr, [](Slot &d) {
    d.used = 0;
    return 0;
  });
}

extern "C" void soc_i2c_reset(void) {
  Shared *s = shared();
  if (!s) return;
  Guard guard(s);
  for (Slot &d : s->slots) d.used = 0;
  for (PsState &c : s->ps) ps_reset(c);
  for (AxiState &c : s->axi) axi_reset(c);
}

extern "C" int soc_i2c_fault(unsigned bus, uint8_t addr, SocI2cFault fault, uint32_t arg, uint32_t times) {
  if (fault > SOC_I2C_FAULT_HOLD) return -EINVAL;
  return with_device(bus, addr, [&](Slot &d) {
    d.fault = fault;
    d.faultArg = arg;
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
    if (d.kind != SOC_I2C_KIND_REGMAP) return -EINVAL;
    return regmap_copy(d.state, reg, data, count, write);
  });
}
}  // namespace soc_i2c

namespace {

constexpr uint32_t kWindow = 0x1000;

struct Window {
  const char *name;
  uint32_t base;
  const SocDeviceOps *ops;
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
  if (bus <= SOC_I2C_PS1) ps_view(s, bus - SOC_I2C_PS0, view);
  else axi_view(s, bus - SOC_I2C_AXI0, view);
  return 0;
}

// The register bus: a sorted table of device windows, looked up on every access. The table in
// use is immutable: an access loads it and searches it without a lock, while attach and detach
// publish a new table. Replaced tables are kept (a reader may still be searching one); they are
// few and small, as windows are attached when the models start.
#include "soc_bus.h"

#include "soc_host.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using Table = std::vector<SocDevice>;  // sorted by base, windows disjoint

struct Bus {
  std::mutex lock;  // orders the changes
  std::atomic<const Table *> devices{new Table};
  std::vector<std::unique_ptr<const Table>> replaced;
  // Makes the table that change() made of a copy of the current one the current one.
  template <class Change>
  int update(Change change) {
    std::lock_guard guard(lock);
    auto next = std::make_unique<Table>(*devices.load());
    if (int rc = change(*next); rc != 0) return rc;
    replaced.emplace_back(devices.exchange(next.release(), std::memory_order_acq_rel));
    return 0;
  }
};

Bus &bus() {
  static Bus *b = new Bus;  // never destroyed: device threads may access it during exit
  return *b;
}

uint64_t window_end(const SocDevice &d) { return uint64_t{d.base} + d.size; }

// The window a thread found last: a driver writes one device many times in a row. A table is
// never freed nor changed once published, so its address tells whether the entry still holds.
struct LastFound {
  const Table *table = nullptr;
  const SocDevice *device = nullptr;
};
thread_local LastFound last;

// The device whose window holds pa.
bool find(uint32_t pa, SocDevice *out) {
  const Table *devices = bus().devices.load(std::memory_order_acquire);
  if (last.table == devices && pa - last.device->base < last.device->size) {
    *out = *last.device;
    return true;
  }
  auto it = std::upper_bound(devices->begin(), devices->end(), pa,
                             [](uint32_t a, const SocDevice &d) { return a < d.base; });
  if (it == devices->begin()) return false;
  --it;
  if (pa >= window_end(*it)) return false;
  last = {devices, &*it};
  *out = *it;
  return true;
}

const char *kind_name(bool write) { return write ? "write" : "read"; }

// The device of an access of width bytes at pa; faults on one that no window holds whole.
SocDevice claimed(uint32_t pa, unsigned width, bool write) {
  if (pa % width != 0) soc_fault("misaligned register %s%u at 0x%08X", kind_name(write), width * 8, pa);
  SocDevice d;
  if (!find(pa, &d)) soc_fault("unclaimed register %s%u at 0x%08X", kind_name(write), width * 8, pa);
  if (uint64_t{pa} + width > window_end(d))
    soc_fault("register %s%u at 0x%08X crosses the end of %s", kind_name(write), width * 8, pa, d.name);
  return d;
}

[[noreturn]] void no_register(const SocDevice &d, uint32_t pa, unsigned width, bool write) {
  soc_fault("%s has no register for %s%u at 0x%08X (offset 0x%X)", d.name, kind_name(write), width * 8, pa,
            pa - d.base);
}

uint32_t access(uint32_t pa, unsigned width, bool write, uint32_t value) {
  const SocDevice d = claimed(pa, width, write);
  const uint32_t offset = pa - d.base;
  bool ok;
  if (write) {
    ok = d.ops->write && d.ops->write(d.ctx, offset, width, value);
  } else {
    value = 0;
    ok = d.ops->read && d.ops->read(d.ctx, offset, width, &value);
  }
  if (!ok) no_register(d, pa, width, write);
  return value;
}

}  // namespace

extern "C" void soc_fault(const char *fmt, ...) {
  soc_uart_flush();
  fflush(stdout);
  char text[512];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  fprintf(stderr, "soc: fault: %s\n", text);
  fflush(stderr);
  abort();
}

extern "C" int soc_bus_attach(const SocDevice *device) {
  if (!device || !device->ops || device->size == 0 || window_end(*device) > (uint64_t{1} << 32)) return -EINVAL;
  return bus().update([device](Table &devices) {
    auto it = std::lower_bound(devices.begin(), devices.end(), device->base,
                               [](const SocDevice &d, uint32_t base) { return d.base < base; });
    if (it != devices.end() && window_end(*device) > it->base) return -EEXIST;
    if (it != devices.begin() && window_end(*(it - 1)) > device->base) return -EEXIST;
    devices.insert(it, *device);
    return 0;
  });
}

extern "C" int soc_bus_detach(uint32_t base) {
  return bus().update([base](Table &devices) {
    auto it = std::find_if(devices.begin(), devices.end(), [&](const SocDevice &d) { return d.base == base; });
    if (it == devices.end()) return -ENOENT;
    devices.erase(it);
    return 0;
  });
}

extern "C" const char *soc_bus_owner(uint32_t pa) {
  SocDevice d;
  return find(pa, &d) ? d.name : nullptr;
}

extern "C" uint8_t soc_reg_read8(uint32_t pa) { return static_cast<uint8_t>(access(pa, 1, false, 0)); }
extern "C" uint16_t soc_reg_read16(uint32_t pa) { return static_cast<uint16_t>(access(pa, 2, false, 0)); }
extern "C" uint32_t soc_reg_read32(uint32_t pa) { return access(pa, 4, false, 0); }
extern "C" void soc_reg_write8(uint32_t pa, uint8_t value) { access(pa, 1, true, value); }
extern "C" void soc_reg_write16(uint32_t pa, uint16_t value) { access(pa, 2, true, value); }
extern "C" void soc_reg_write32(uint32_t pa, uint32_t value) { access(pa, 4, true, value); }

extern "C" void soc_reg_write32_block(uint32_t pa, const uint32_t *values, uint32_t count) {
  if (count == 0) return;
  const SocDevice d = claimed(pa, 4, true);
  const uint32_t offset = pa - d.base;
  if (d.ops->write_block) {
    if (!d.ops->write_block(d.ctx, offset, values, count)) no_register(d, pa, 4, true);
    return;
  }
  for (uint32_t i = 0; i < count; i++)
    if (!d.ops->write || !d.ops->write(d.ctx, offset, 4, values[i])) no_register(d, pa, 4, true);
}

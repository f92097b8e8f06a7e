// System timestamp counter registers: plain read-back words.
#include <atomic>

#include "soc/timestamp.h"
#include "soc_bus.h"

namespace {

// Each register is atomic by itself and there is no lock, so two registers read in turn may come
// from different moments.
struct Timestamp {
  std::atomic<uint32_t> control{0}, frequency{0}, setup{0}, setupWrites{0};
};

Timestamp &state() {
  // Atomics of this kind need no destructor, so calls made during exit still find them usable.
  static Timestamp t;
  return t;
}

bool counter_read(void *, uint32_t offset, unsigned width, uint32_t *value) {
  if (width != 4) return false;
  if (offset == SOC_TIMESTAMP_CONTROL) *value = state().control;
  else if (offset == SOC_TIMESTAMP_FREQUENCY) *value = state().frequency;
  else return false;
  return true;
}

bool counter_write(void *, uint32_t offset, unsigned width, uint32_t value) {
  if (width != 4) return false;
  // Only bit 0 is kept: writing 3 reads back as 1.
  if (offset == SOC_TIMESTAMP_CONTROL) state().control = value & 1u;
  else if (offset == SOC_TIMESTAMP_FREQUENCY) state().frequency = value;
  else return false;
  return true;
}

// The offset is ignored because the window is a single 4-byte register.
bool setup_read(void *, uint32_t, unsigned width, uint32_t *value) {
  *value = state().setup;
  return width == 4;
}

bool setup_write(void *, uint32_t, unsigned width, uint32_t value) {
  state().setup = value;
  state().setupWrites++;
  return width == 4;
}

const SocDeviceOps kCounterOps = {counter_read, counter_write};
const SocDeviceOps kSetupOps = {setup_read, setup_write};

}  // namespace

extern "C" int soc_timestamp_attach(void) {
  const SocDevice counter = {"timestamp", SOC_TIMESTAMP_BASE, 0x1000, &kCounterOps, nullptr};
  const SocDevice setup = {"timestamp-setup", SOC_TIMESTAMP_SETUP_REG, 4, &kSetupOps, nullptr};
  int rc = soc_bus_attach(&counter);
  // The set-up register is attached only once the counter block is; otherwise the first error is
  // returned.
  return rc != 0 ? rc : soc_bus_attach(&setup);
}

// Clears the register values and the write count but leaves both devices attached.
extern "C" void soc_timestamp_reset(void) {
  state().control = 0;
  state().frequency = 0;
  state().setup = 0;
  state().setupWrites = 0;
}

// Counts since the last reset, and rewriting the same value counts too.
extern "C" uint32_t soc_timestamp_setup_writes(void) { return state().setupWrites; }

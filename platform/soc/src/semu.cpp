// The sensor emulator's two register windows: words that read back, aligned 32-bit access
// only.
#include "soc_semu.h"

#include <mutex>

#include "soc_bus.h"

namespace {

constexpr uint32_t kBases[SOC_SEMU_COUNT] = {0xB1020000, 0xB1080000};
constexpr uint32_t kWords = SOC_SEMU_WINDOW_SIZE / 4;
constexpr uint32_t kStreamBit = 1u << 0;

struct Model {
  std::mutex lock;
  uint32_t words[SOC_SEMU_COUNT][kWords] = {};
  uint32_t writes = 0;
};

Model &model() {
  static Model *m = new Model;  // never destroyed: core threads may still write during exit
  return *m;
}

// The caller holds the model's lock, also for as long as it uses the pointer. ctx is the window's
// index carried in a pointer, never an address to follow. Offset 8 gives word 2; offset 6 gives
// null.
uint32_t *wordOf(void *ctx, uint32_t offset, unsigned width) {
  if (width != 4 || offset % 4 != 0 || offset >= SOC_SEMU_WINDOW_SIZE) return nullptr;
  return &model().words[reinterpret_cast<uintptr_t>(ctx)][offset / 4];
}

bool semuRead(void *ctx, uint32_t offset, unsigned width, uint32_t *value) {
  std::lock_guard g(model().lock);
  const uint32_t *w = wordOf(ctx, offset, width);
  if (!w) return false;
  *value = *w;
  return true;
}

bool semuWrite(void *ctx, uint32_t offset, unsigned width, uint32_t value) {
  std::lock_guard g(model().lock);
  uint32_t *w = wordOf(ctx, offset, width);
  if (!w) return false;
  *w = value;
  // Refused accesses return earlier, so only writes that changed a word's storage are counted.
  model().writes++;
  return true;
}

const SocDeviceOps kOps = {semuRead, semuWrite};

}  // namespace

extern "C" uint32_t soc_semu_base(unsigned id) { return id < SOC_SEMU_COUNT ? kBases[id] : 0; }

extern "C" int soc_semu_attach(void) {
  static std::mutex attachLock;
  static bool attached = false;
  // Held across the whole loop, so a second caller waits and then sees either everything attached
  // or nothing.
  std::lock_guard g(attachLock);
  if (attached) return 0;
  for (uintptr_t id = 0; id < SOC_SEMU_COUNT; id++) {
    const SocDevice dev = {"sensor-emulator", kBases[id], SOC_SEMU_WINDOW_SIZE, &kOps, reinterpret_cast<void *>(id)};
    // On failure the windows attached so far are taken off again: if id 1 fails, id 0 is detached;
    // if id 0 fails, nothing is. attached stays false, so a later call starts over.
    if (const int rc = soc_bus_attach(&dev); rc != 0) {
      while (id-- > 0) soc_bus_detach(kBases[id]);
      return rc;
    }
  }
  attached = true;
  return 0;
}

extern "C" void soc_semu_reset(void) {
  std::lock_guard g(model().lock);
  for (auto &window : model().words)
    for (uint32_t &w : window) w = 0;
  model().writes = 0;
}

// A bad id or offset reads 0, the same as a word that holds 0.
extern "C" uint32_t soc_semu_peek(unsigned id, uint32_t offset) {
  if (id >= SOC_SEMU_COUNT || offset % 4 != 0 || offset >= SOC_SEMU_WINDOW_SIZE) return 0;
  std::lock_guard g(model().lock);
  return model().words[id][offset / 4];
}

// The stream bit sits in the window's first word; an unknown id reads as not streaming.
extern "C" int soc_semu_streaming(unsigned id) { return (soc_semu_peek(id, 0) & kStreamBit) ? 1 : 0; }

extern "C" uint32_t soc_semu_write_count(void) {
  std::lock_guard g(model().lock);
  return model().writes;
}

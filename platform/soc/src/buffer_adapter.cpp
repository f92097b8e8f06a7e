// Register windows of the input and output buffer adapters, with a log of every write.
#include "soc_buffer_adapter.h"

#include <errno.h>

#include <iterator>
#include <mutex>
#include <vector>

#include "soc_bus.h"

namespace {

constexpr uint32_t kWindow = 0x1000;
constexpr uint32_t kInputBanks[] = {0xE8520000, 0xE8620000, 0xE8720000};
constexpr uint32_t kInputsPerBank = 5;
constexpr uint32_t kOutputBanks[] = {0xE8540000, 0xE8640000, 0xE8740000};
constexpr uint32_t kOutputsPerBank = 2;

// The offsets have gaps, so a register's column in a bank's values is its position in this list,
// not its offset divided by four: 0x24 is column 3.
constexpr uint32_t kInputRegs[] = {0x00, 0x04, 0x08, 0x24};
constexpr uint32_t kOutputRegs[] = {0x00, 0x04, 0x08, 0x0C, 0x10, 0x14};
constexpr size_t kInputWords = sizeof kInputRegs / sizeof kInputRegs[0];
constexpr size_t kOutputWords = sizeof kOutputRegs / sizeof kOutputRegs[0];

// One bank of windows: which registers a window has and their values.
struct Bank {
  const char *name;
  uint32_t base;
  uint32_t windows;
  const uint32_t *regs;
  size_t regCount;
  // One array shape serves both kinds of bank: five rows, and six columns because the output list
  // is the longer one. An output bank uses only its first two rows.
  uint32_t values[kInputsPerBank][kInputWords > kOutputWords ? kInputWords : kOutputWords];

  // The value word of a bank offset, or null when the window has no such register.
  uint32_t *word(uint32_t offset) {
    // Offset 0x2024 in an input bank is window 2, register 0x24, so values[2][3]. The match is
    // exact: 0x200C or 0x2006 finds nothing and gives null.
    const uint32_t window = offset / kWindow, reg = offset % kWindow;
    if (window >= windows) return nullptr;
    for (size_t i = 0; i < regCount; i++)
      if (regs[i] == reg) return &values[window][i];
    return nullptr;
  }
};

struct Model {
  // Guards the values and the log together, so a reader finds a write in both or in neither.
  std::mutex lock;
  Bank banks[6] = {
      {"input-buffer-adapters", kInputBanks[0], kInputsPerBank, kInputRegs, kInputWords, {}},
      {"input-buffer-adapters", kInputBanks[1], kInputsPerBank, kInputRegs, kInputWords, {}},
      {"input-buffer-adapters", kInputBanks[2], kInputsPerBank, kInputRegs, kInputWords, {}},
      {"output-buffer-adapters", kOutputBanks[0], kOutputsPerBank, kOutputRegs, kOutputWords, {}},
      {"output-buffer-adapters", kOutputBanks[1], kOutputsPerBank, kOutputRegs, kOutputWords, {}},
      {"output-buffer-adapters", kOutputBanks[2], kOutputsPerBank, kOutputRegs, kOutputWords, {}},
  };
  std::vector<SocBufferAdapterWrite> log;
};

Model &model() {
  static Model *m = new Model;  // never destroyed: core threads may still write during exit
  return *m;
}

bool adapterRead(void *ctx, uint32_t offset, unsigned width, uint32_t *value) {
  std::lock_guard g(model().lock);
  uint32_t *w = width == 4 ? static_cast<Bank *>(ctx)->word(offset) : nullptr;
  // The bus turns false into a fault that ends the process, so an access of another width or to an
  // unlisted offset does not pass silently.
  if (!w) return false;
  *value = *w;
  return true;
}

bool adapterWrite(void *ctx, uint32_t offset, unsigned width, uint32_t value) {
  auto *bank = static_cast<Bank *>(ctx);
  std::lock_guard g(model().lock);
  uint32_t *w = width == 4 ? bank->word(offset) : nullptr;
  if (!w) return false;
  *w = value;
  // Once the log is full the register still takes the value but the write is not recorded, so the
  // log holds the earliest writes. Entries carry the physical address: offset 0x2024 of the first
  // input bank is logged as 0xE8522024.
  if (model().log.size() < SOC_BUFFER_ADAPTER_LOG_MAX) model().log.push_back({bank->base + offset, value});
  return true;
}

// With no block write here, the bus passes a block word by word to the same offset, and each word
// gets its own log entry.
const SocDeviceOps kOps = {adapterRead, adapterWrite};

}  // namespace

extern "C" int soc_buffer_adapter_attach(void) {
  static std::mutex attachLock;
  static bool attached = false;
  std::lock_guard g(attachLock);
  if (attached) return 0;
  Bank *banks = model().banks;
  for (size_t i = 0; i < std::size(model().banks); i++) {
    const SocDevice dev = {banks[i].name, banks[i].base, banks[i].windows * kWindow, &kOps, &banks[i]};
    // If bank 3 is refused, banks 2, 1 and 0 are detached again and attached stays false, so a
    // later call can start over.
    if (const int rc = soc_bus_attach(&dev); rc != 0) {
      while (i-- > 0) soc_bus_detach(banks[i].base);
      return rc;
    }
  }
  attached = true;
  return 0;
}

extern "C" void soc_buffer_adapter_reset(void) {
  std::lock_guard g(model().lock);
  for (Bank &bank : model().banks)
    for (auto &window : bank.values)
      for (uint32_t &v : window) v = 0;
  model().log.clear();
}

extern "C" uint32_t soc_buffer_adapter_peek(uint32_t pa) {
  std::lock_guard g(model().lock);
  for (Bank &bank : model().banks) {
    // The test against the base comes first because the unsigned subtraction would wrap for a
    // lower address.
    if (pa < bank.base || pa - bank.base >= bank.windows * kWindow) continue;
    const uint32_t *w = bank.word(pa - bank.base);
    return w ? *w : 0;
  }
  return 0;
}

extern "C" size_t soc_buffer_adapter_write_count(void) {
  std::lock_guard g(model().lock);
  return model().log.size();
}

extern "C" int soc_buffer_adapter_write_entry(size_t i, SocBufferAdapterWrite *out) {
  std::lock_guard g(model().lock);
  // The index is checked under the same lock as the copy; past the end, out is left as it was.
  if (i >= model().log.size()) return -ERANGE;
  *out = model().log[i];
  return 0;
}

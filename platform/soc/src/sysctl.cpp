// System-control words of the ISP tiles: traffic-monitor blocks and demultiplexer words,
// read back, with a log of every write.
#include "soc_sysctl.h"

#include <errno.h>

#include <iterator>
#include <mutex>
#include <vector>

#include "soc_bus.h"

namespace {

constexpr uint32_t kBlockBases[] = {0xE8581000, 0xE8583094, 0xE8681000, 0xE8683094, 0xE8781000, 0xE8783094};
constexpr uint32_t kDemuxWords[] = {0xE8582030, 0xE8682030, 0xE8782030};
// The soft-reset word of the first two ISPs and their resizers' two format words.
constexpr uint32_t kResetAndResizerWords[] = {0x88500014, 0x88510014, 0x88500C6C, 0x8850106C, 0x88510C6C, 0x8851106C};
constexpr size_t kBlocks = std::size(kBlockBases);
constexpr size_t kBlockWords = SOC_SYSCTL_BLOCK_SIZE / 4;

// One claimed window: a block of words or a single word.
struct Window {
  uint32_t base;
  uint32_t size;
  std::vector<uint32_t> words;
};

struct Model {
  std::mutex lock;
  // Filled by the constructor and never resized afterwards: the bus is given pointers to the
  // elements, which a reallocation would leave dangling.
  std::vector<Window> windows;
  std::vector<SocSysctlWrite> log;
  // Makes 6 blocks, 3 demultiplexer words and 6 reset and resizer words, 15 windows in all, each
  // starting at zero.
  Model() {
    for (uint32_t b : kBlockBases) windows.push_back({b, SOC_SYSCTL_BLOCK_SIZE, std::vector<uint32_t>(kBlockWords)});
    for (uint32_t d : kDemuxWords) windows.push_back({d, 4, std::vector<uint32_t>(1)});
    for (uint32_t d : kResetAndResizerWords) windows.push_back({d, 4, std::vector<uint32_t>(1)});
  }
};

Model &model() {
  static Model *m = new Model;  // never destroyed: core threads may still write during exit
  return *m;
}

// The caller holds the lock. A single-word window has size 4, so offset 0 is the only one it
// accepts.
uint32_t *wordOf(Window &w, uint32_t offset, unsigned width) {
  if (width != 4 || offset % 4 || offset >= w.size) return nullptr;
  return &w.words[offset / 4];
}

bool sysctlRead(void *ctx, uint32_t offset, unsigned width, uint32_t *value) {
  std::lock_guard g(model().lock);
  uint32_t *w = wordOf(*static_cast<Window *>(ctx), offset, width);
  if (!w) return false;
  *value = *w;
  return true;
}

bool sysctlWrite(void *ctx, uint32_t offset, unsigned width, uint32_t value) {
  auto *win = static_cast<Window *>(ctx);
  std::lock_guard g(model().lock);
  uint32_t *w = wordOf(*win, offset, width);
  if (!w) return false;
  *w = value;
  // A full log keeps its oldest entries and drops new ones, while the word itself is still
  // updated. Entries hold the full address: offset 4 in the block at 0xE8583094 is logged as
  // 0xE8583098.
  if (model().log.size() < SOC_SYSCTL_LOG_MAX) model().log.push_back({win->base + offset, value});
  return true;
}

const SocDeviceOps kOps = {sysctlRead, sysctlWrite};

}  // namespace

extern "C" uint32_t soc_sysctl_block_base(unsigned isp) { return isp < kBlocks ? kBlockBases[isp] : 0; }

extern "C" int soc_sysctl_attach(void) {
  static std::mutex attachLock;
  static bool attached = false;
  std::lock_guard g(attachLock);
  if (attached) return 0;
  std::vector<Window> &windows = model().windows;
  for (size_t i = 0; i < windows.size(); i++) {
    // The last member comes back as ctx in sysctlRead and sysctlWrite, which is how they know
    // their window.
    const SocDevice dev = {"system-control", windows[i].base, windows[i].size, &kOps, &windows[i]};
    // Undoes the earlier attachments in reverse: a failure at i = 2 detaches windows 1 and 0, then
    // returns the bus's error.
    if (const int rc = soc_bus_attach(&dev); rc != 0) {
      while (i-- > 0) soc_bus_detach(windows[i].base);
      return rc;
    }
  }
  attached = true;
  return 0;
}

extern "C" void soc_sysctl_reset(void) {
  std::lock_guard g(model().lock);
  // Zeroes the words within the existing Window objects, so the pointers held by the bus stay good
  // and no new attach is needed.
  for (Window &w : model().windows) w.words.assign(w.words.size(), 0);
  model().log.clear();
}

// Takes a full address, not an offset. Testing pa >= base first keeps the subtraction from
// wrapping. An unaligned address reads the word around it: base + 6 gives word 1. An address
// outside the windows gives 0.
extern "C" uint32_t soc_sysctl_peek(uint32_t pa) {
  std::lock_guard g(model().lock);
  for (Window &w : model().windows)
    if (pa >= w.base && pa - w.base < w.size) return w.words[(pa - w.base) / 4];
  return 0;
}

// Stops rising at SOC_SYSCTL_LOG_MAX.
extern "C" size_t soc_sysctl_write_count(void) {
  std::lock_guard g(model().lock);
  return model().log.size();
}

// Entry 0 is the oldest since the last reset; past the end, out is left untouched.
extern "C" int soc_sysctl_write_entry(size_t i, SocSysctlWrite *out) {
  std::lock_guard g(model().lock);
  if (i >= model().log.size()) return -ERANGE;
  *out = model().log[i];
  return 0;
}

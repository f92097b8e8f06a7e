// Register windows of the six ISPs: read-back words, interrupt groups, trigger bits, the
// reset register, the two interrupt lines of each ISP and an ordered access log.
#include "soc_isp.h"

#include <errno.h>

#include <mutex>
#include <vector>

#include "soc/irq.h"
#include "soc_bus.h"

namespace {

constexpr uint32_t kBases[SOC_ISP_COUNT] = {0xE8500000, 0xE8510000, 0xE8600000, 0xE8610000, 0xE8700000, 0xE8710000};
// Controller identifiers of line 0 (core, memory interface, front end) and line 1 (safety).
constexpr unsigned kLines[SOC_ISP_COUNT][2] = {{107, 106}, {109, 108}, {52, 51}, {54, 53}, {84, 85}, {87, 86}};
constexpr uint32_t kWords = SOC_ISP_WINDOW_SIZE / 4;

// One interrupt group: its registers and the line it raises.
struct Group {
  uint32_t mask, raw, status, clear;
  unsigned line;
};
constexpr Group kGroups[] = {
    {0x05BC, 0x05C0, 0x05C4, 0x05C8, 0},  // ISP core
    {0x16C0, 0x16C8, 0x16D0, 0x16D8, 0},  // memory interface 0
    {0x16C4, 0x16CC, 0x16D4, 0x16DC, 0},  // memory interface 1
    {0x16E8, 0x16EC, 0x16F0, 0x16F4, 0},  // memory interface 2
    {0x56D0, 0x56D4, 0x56D8, 0x56DC, 0},  // memory interface 3
    {0x3D6C, 0x3D70, 0x3D74, 0x3D78, 0},  // front end (command fetch)
    {0x5B54, 0x5B58, 0x5B5C, 0x5B64, 1},  // safety ECC 1
    {0x5B68, 0x5B6C, 0x5B70, 0x5B78, 1},  // safety ECC 2
    {0x5B7C, 0x5B80, 0x5B84, 0x5B8C, 1},  // safety ECC 3
    {0x5B90, 0x5B94, 0x5B98, 0x5BA0, 1},  // safety ECC 4
    {0x5BA4, 0x5BA8, 0x5BAC, 0x5BB4, 1},  // safety ECC 5
    {0x5C44, 0x5C48, 0x5C4C, 0x5C54, 1},  // safety ECC 6
    {0x5BB8, 0x5BBC, 0x5BC0, 0x5BC8, 1},  // safety duplication
    {0x5BCC, 0x5BD0, 0x5BD4, 0x5BDC, 1},  // safety parity
    {0x5B40, 0x5B44, 0x5B48, 0x5B50, 1},  // safety level 1
};

// Bits that start something when written as 1 and never read back.
struct Trigger {
  uint32_t offset, bits;
};
constexpr Trigger kTriggers[] = {
    {0x0400, 0x00000700},  // ISP control: configuration-update requests
    {0x1300, 0x00A09200},  // memory-interface control: write-once bits, frame request (bit 15)
    {0x5700, 0x000000A2},  // write-once bits
};

enum class Role { Plain, Raw, Status, Clear };

struct Isp {
  std::vector<uint32_t> regs = std::vector<uint32_t>(kWords, 0);
  bool inReset = false;
};

struct Model {
  std::mutex lock;
  Isp isps[SOC_ISP_COUNT];
  std::vector<SocIspAccess> log;
};

Model &model() {
  static Model *m = new Model;  // never destroyed: core threads may still touch it during exit
  return *m;
}

const Group *groupOf(uint32_t offset, Role *role) {
  for (const Group &g : kGroups) {
    if (offset == g.raw) *role = Role::Raw;
    else if (offset == g.status) *role = Role::Status;
    else if (offset == g.clear) *role = Role::Clear;
    else continue;
    return &g;
  }
  *role = Role::Plain;
  return nullptr;
}

uint32_t &word(Isp &isp, uint32_t offset) { return isp.regs[offset / 4]; }

uint32_t valueOf(Isp &isp, uint32_t offset) {
  Role role;
  const Group *g = groupOf(offset, &role);
  switch (role) {
    case Role::Status: return word(isp, g->raw) & word(isp, g->mask);
    case Role::Clear: return 0;
    default: return word(isp, offset);
  }
}

// Called with the lock held after any change of a raw or mask word.
void updateLines(unsigned n) {
  Isp &isp = model().isps[n];
  bool high[2] = {false, false};
  for (const Group &g : kGroups)
    if (word(isp, g.raw) & word(isp, g.mask)) high[g.line] = true;
  for (unsigned l = 0; l < 2; l++) (high[l] ? soc_irq_raise : soc_irq_lower)(kLines[n][l]);
}

void record(unsigned n, bool write, uint32_t offset, uint32_t value) {
  if (model().log.size() < SOC_ISP_LOG_MAX)
    model().log.push_back({static_cast<uint8_t>(n), static_cast<uint8_t>(write), offset, value});
}

unsigned indexOf(void *ctx) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(ctx)); }

bool ispRead(void *ctx, uint32_t offset, unsigned width, uint32_t *value) {
  if (width != 4 || offset % 4) return false;
  const unsigned n = indexOf(ctx);
  std::lock_guard g(model().lock);
  *value = valueOf(model().isps[n], offset);
  record(n, false, offset, *value);
  return true;
}

void writeLocked(unsigned n, uint32_t offset, uint32_t value) {
  Isp &isp = model().isps[n];
  if (offset == SOC_ISP_RESET_REG) {
    isp.inReset = (value & SOC_ISP_RESET_ASSERT) != 0;
    if (isp.inReset) isp.regs.assign(kWords, 0);
    word(isp, offset) = value;
    updateLines(n);
    return;
  }
  if (isp.inReset) return;
  Role role;
  const Group *g = groupOf(offset, &role);
  switch (role) {
    case Role::Raw:
    case Role::Status: return;  // read only
    case Role::Clear:
      word(isp, g->raw) &= ~value;
      updateLines(n);
      return;
    case Role::Plain: break;
  }
  for (const Trigger &t : kTriggers)
    if (t.offset == offset) value &= ~t.bits;
  word(isp, offset) = value;
  for (const Group &grp : kGroups)
    if (grp.mask == offset) updateLines(n);
}

bool ispWrite(void *ctx, uint32_t offset, unsigned width, uint32_t value) {
  if (width != 4 || offset % 4) return false;
  const unsigned n = indexOf(ctx);
  std::lock_guard g(model().lock);
  record(n, true, offset, value);
  writeLocked(n, offset, value);
  return true;
}

const SocDeviceOps kOps = {ispRead, ispWrite};

const Group *statusGroup(unsigned isp, uint32_t statusOffset) {
  if (isp >= SOC_ISP_COUNT) return nullptr;
  Role role;
  const Group *g = groupOf(statusOffset, &role);
  return role == Role::Status ? g : nullptr;
}

}  // namespace

extern "C" uint32_t soc_isp_base(unsigned isp) { return isp < SOC_ISP_COUNT ? kBases[isp] : 0; }

extern "C" unsigned soc_isp_irq_line(unsigned isp, unsigned line) {
  return isp < SOC_ISP_COUNT && line < 2 ? kLines[isp][line] : 0;
}

extern "C" int soc_isp_attach(void) {
  static std::mutex attachLock;
  static bool attached = false;
  std::lock_guard g(attachLock);
  if (attached) return 0;
  for (unsigned i = 0; i < SOC_ISP_COUNT; i++) {
    const SocDevice dev = {"isp", kBases[i], SOC_ISP_WINDOW_SIZE, &kOps, reinterpret_cast<void *>(uintptr_t{i})};
    if (const int rc = soc_bus_attach(&dev); rc != 0) {
      while (i-- > 0) soc_bus_detach(kBases[i]);
      return rc;
    }
  }
  attached = true;
  return 0;
}

extern "C" void soc_isp_reset(void) {
  std::lock_guard g(model().lock);
  for (unsigned n = 0; n < SOC_ISP_COUNT; n++) {
    model().isps[n].regs.assign(kWords, 0);
    model().isps[n].inReset = false;
    updateLines(n);
  }
  model().log.clear();
}

extern "C" uint32_t soc_isp_peek(unsigned isp, uint32_t offset) {
  if (isp >= SOC_ISP_COUNT || offset >= SOC_ISP_WINDOW_SIZE) return 0;
  std::lock_guard g(model().lock);
  return valueOf(model().isps[isp], offset & ~3u);
}

extern "C" int soc_isp_set_raw(unsigned isp, uint32_t status_offset, uint32_t bits) {
  const Group *grp = statusGroup(isp, status_offset);
  if (!grp) return -EINVAL;
  std::lock_guard g(model().lock);
  if (model().isps[isp].inReset) return 0;
  word(model().isps[isp], grp->raw) |= bits;
  updateLines(isp);
  return 0;
}

extern "C" int soc_isp_set_mask(unsigned isp, uint32_t status_offset, uint32_t mask) {
  const Group *grp = statusGroup(isp, status_offset);
  if (!grp) return -EINVAL;
  std::lock_guard g(model().lock);
  writeLocked(isp, grp->mask, mask);
  return 0;
}

extern "C" size_t soc_isp_access_count(void) {
  std::lock_guard g(model().lock);
  return model().log.size();
}

extern "C" int soc_isp_access_entry(size_t i, SocIspAccess *out) {
  std::lock_guard g(model().lock);
  if (i >= model().log.size()) return -ERANGE;
  *out = model().log[i];
  return 0;
}

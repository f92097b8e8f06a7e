// Triple-timer counter model: counters derived from simulated time, one thread that sets
// the status of the counters whose events are due and drives the blocks' interrupt lines.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "soc/irq.h"
#include "soc/ttc.h"
#include "soc_bus.h"
#include "soc_time.h"

namespace {

constexpr unsigned kCounters = 3;
constexpr uint32_t kWindow = 0x1000;

// Register offsets of counter 0; counter n's are 4 * n further.
constexpr uint32_t kClockCtrl = 0x00, kCounterCtrl = 0x0C, kValue = 0x18, kInterval = 0x24, kMatch1 = 0x30,
                   kMatch2 = 0x3C, kMatch3 = 0x48, kStatus = 0x54, kIntrEnable = 0x60, kEventCtrl = 0x6C,
                   kEvent = 0x78, kRegisterSpan = 0x0C;

constexpr uint32_t kClkPrescaleEnable = 0x01, kClkMask = 0x7F;
constexpr uint32_t kCntDisable = 0x01, kCntInterval = 0x02, kCntDecrement = 0x04, kCntReset = 0x10, kCntMask = 0x6F;
constexpr uint32_t kCntResetValue = 0x21;  // stopped, waveform off
constexpr uint32_t kStatusInterval = 0x01, kStatusOverflow = 0x10, kStatusMask = 0x3F;

struct Counter {
  uint32_t clk = 0, cnt = kCntResetValue, interval = 0, match[3] = {}, status = 0, enable = 0, eventCtrl = 0;
  uint64_t startNs = 0;   // simulated time the position below was taken at
  uint64_t startPos = 0;  // counts within the period at startNs
  uint64_t seen = 0;      // periods completed since startNs that already set the status

  bool running() const { return !(cnt & kCntDisable); }
  uint64_t divider() const { return (clk & kClkPrescaleEnable) ? uint64_t{1} << (((clk >> 1) & 0xF) + 1) : 1; }
  uint64_t period() const { return (cnt & kCntInterval) ? uint64_t{interval} + 1 : uint64_t{1} << 32; }
  uint32_t eventBit() const { return (cnt & kCntInterval) ? kStatusInterval : kStatusOverflow; }

  uint64_t position(uint64_t now) const {
    if (!running() || now < startNs) return startPos;
    const unsigned __int128 ticks = static_cast<unsigned __int128>(now - startNs) * SOC_TTC_CLOCK_HZ /
                                    (uint64_t{1000000000} * divider());
    return startPos + static_cast<uint64_t>(ticks);
  }

  uint32_t value(uint64_t now) const {
    const uint64_t inPeriod = position(now) % period();
    return static_cast<uint32_t>((cnt & kCntDecrement) ? period() - 1 - inPeriod : inPeriod);
  }

  // Sets the status for the periods completed by now.
  void update(uint64_t now) {
    if (!running()) return;
    const uint64_t periods = position(now) / period();
    if (periods > seen) status |= eventBit();
    seen = periods;
  }

  // Takes the count as it stands, so a change of the configuration applies from now on.
  void freeze(uint64_t now) {
    update(now);
    startPos = position(now) % period();
    startNs = now;
    seen = 0;
  }

  // Simulated time of the next event, or 0 when none will come.
  uint64_t nextEvent() const {
    if (!running()) return 0;
    const unsigned __int128 ticks = (static_cast<unsigned __int128>(seen) + 1) * period() - startPos;
    return startNs + static_cast<uint64_t>((ticks * uint64_t{1000000000} * divider() + SOC_TTC_CLOCK_HZ - 1) /
                                           SOC_TTC_CLOCK_HZ);
  }
};

struct Ttc {
  std::mutex lock;
  std::condition_variable changed;
  Counter counters[SOC_TTC_BLOCKS][kCounters];
  bool line[SOC_TTC_BLOCKS] = {};
  bool threadStarted = false;

  // Raises or lowers each block's line to what its counters' enabled status says.
  void drive_lines() {
    for (unsigned b = 0; b < SOC_TTC_BLOCKS; b++) {
      bool high = false;
      for (const Counter &c : counters[b]) high |= (c.status & c.enable & kStatusMask) != 0;
      if (high == line[b]) continue;
      line[b] = high;
      if (high) soc_irq_raise(SOC_TTC_IRQ(b));
      else soc_irq_lower(SOC_TTC_IRQ(b));
    }
  }

  void run() {
    std::unique_lock guard(lock);
    for (;;) {
      const uint64_t now = soc_time_ns();
      uint64_t next = 0;
      for (auto &block : counters)
        for (Counter &c : block) {
          c.update(now);
          if (!(c.enable & c.eventBit())) continue;
          const uint64_t at = c.nextEvent();
          if (at && (!next || at < next)) next = at;
        }
      drive_lines();
      if (!next) {
        changed.wait(guard);
        continue;
      }
      // Simulated to host time: TALVERN_TICK_US host microseconds per 10 simulated ms.
      const uint64_t hostNs = (next - now) * soc_time_tick_us() / 10000;
      changed.wait_for(guard, std::chrono::nanoseconds(hostNs));
    }
  }
};

Ttc &ttc() {
  static Ttc *t = new Ttc;  // never destroyed: its thread runs until the process ends
  return *t;
}

// The counter and register an offset of a block's window names.
bool decode(uint32_t offset, unsigned *counter, uint32_t *reg) {
  static constexpr uint32_t kRegs[] = {kClockCtrl, kCounterCtrl, kValue, kInterval, kMatch1, kMatch2,
                                       kMatch3,    kStatus,      kIntrEnable, kEventCtrl, kEvent};
  for (uint32_t r : kRegs)
    if (offset >= r && offset < r + kRegisterSpan && (offset - r) % 4 == 0) {
      *counter = (offset - r) / 4;
      *reg = r;
      return true;
    }
  return false;
}

bool ttc_read(void *ctx, uint32_t offset, unsigned width, uint32_t *value) {
  unsigned n;
  uint32_t reg;
  if (width != 4 || !decode(offset, &n, &reg)) return false;
  Ttc &t = ttc();
  std::lock_guard guard(t.lock);
  Counter &c = t.counters[reinterpret_cast<uintptr_t>(ctx)][n];
  const uint64_t now = soc_time_ns();
  c.update(now);
  switch (reg) {
    case kClockCtrl: *value = c.clk; break;
    case kCounterCtrl: *value = c.cnt; break;
    case kValue: *value = c.value(now); break;
    case kInterval: *value = c.interval; break;
    case kMatch1: *value = c.match[0]; break;
    case kMatch2: *value = c.match[1]; break;
    case kMatch3: *value = c.match[2]; break;
    case kStatus:  // cleared by reading
      *value = c.status;
      c.status = 0;
      t.drive_lines();
      break;
    case kIntrEnable: *value = c.enable; break;
    case kEventCtrl: *value = c.eventCtrl; break;
    case kEvent: *value = 0; break;
  }
  return true;
}

bool ttc_write(void *ctx, uint32_t offset, unsigned width, uint32_t value) {
  unsigned n;
  uint32_t reg;
  if (width != 4 || !decode(offset, &n, &reg) || reg == kValue || reg == kEvent) return false;
  Ttc &t = ttc();
  std::lock_guard guard(t.lock);
  Counter &c = t.counters[reinterpret_cast<uintptr_t>(ctx)][n];
  c.freeze(soc_time_ns());
  switch (reg) {
    case kClockCtrl: c.clk = value & kClkMask; break;
    case kCounterCtrl:
      if (value & kCntReset) c.startPos = 0;  // the reset bit clears itself
      c.cnt = value & kCntMask;
      break;
    case kInterval: c.interval = value; break;
    case kMatch1: c.match[0] = value; break;
    case kMatch2: c.match[1] = value; break;
    case kMatch3: c.match[2] = value; break;
    case kStatus: c.status &= ~value; break;  // also cleared by writing ones
    case kIntrEnable: c.enable = value & kStatusMask; break;
    case kEventCtrl: c.eventCtrl = value & 0x7; break;
  }
  t.drive_lines();
  t.changed.notify_all();
  return true;
}

const SocDeviceOps kOps = {ttc_read, ttc_write};

}  // namespace

extern "C" int soc_ttc_attach(void) {
  for (uintptr_t b = 0; b < SOC_TTC_BLOCKS; b++) {
    const SocDevice dev = {"ttc", static_cast<uint32_t>(SOC_TTC_BASE + b * SOC_TTC_BLOCK_STRIDE), kWindow, &kOps,
                           reinterpret_cast<void *>(b)};
    if (int rc = soc_bus_attach(&dev); rc != 0) return rc;
  }
  Ttc &t = ttc();
  std::lock_guard guard(t.lock);
  if (!t.threadStarted) {
    t.threadStarted = true;
    std::thread([] { ttc().run(); }).detach();
  }
  return 0;
}

extern "C" void soc_ttc_reset(void) {
  Ttc &t = ttc();
  std::lock_guard guard(t.lock);
  for (auto &block : t.counters)
    for (Counter &c : block) c = Counter{};
  t.drive_lines();
  t.changed.notify_all();
}

// The ISP model's multi-camera raw write paths: a sensor-side source per path writes raw
// frames into the buffer latched at its frame start and raises the path's frame end.
#include <errno.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "soc_isp.h"
#include "soc_isp_mcm.h"
#include "soc_time.h"

void soc_isp_source_step(unsigned isp, SocIspEngineFn fn, void *arg);  // isp.cpp

namespace {

struct WrPath {
  uint32_t miBit, base, shadow, line, height, status, done;
};
constexpr WrPath kPaths[SOC_ISP_MCM_PATHS] = {
    {1u << 6, 0x1614, 0x1634, 0x1620, 0x1628, 0x16D0, 1u << 6},
    {1u << 7, 0x1640, 0x1660, 0x164C, 0x1654, 0x16D0, 1u << 7},
    {1u << 17, 0x500C, 0x502C, 0x5018, 0x5020, 0x56D8, 1u << 14},
    {1u << 18, 0x5038, 0x5058, 0x5044, 0x504C, 0x56D8, 1u << 15},
};
constexpr uint32_t kMiCtrl = 0x1300;
// Bound on one frame, so a wild line length cannot make the model allocate without limit.
constexpr uint64_t kMaxFrameBytes = 64u << 20;

struct Source {
  uint32_t frames = 0;
  unsigned latchDelay = 0;
  bool fresh = false;  // enabled since its last frame: the buffer latched at the enable is used
  // Timed mode.
  std::thread thread;
  bool stop = true;
  unsigned fps = 0;
};

struct State {
  std::mutex lock;  // taken under the model's lock (in a step), never the other way round
  std::mutex timedLock;
  std::condition_variable timedCv;
  Source src[SOC_ISP_COUNT][SOC_ISP_MCM_PATHS];
};
State &state() {
  static State *s = new State;  // never destroyed: a timed source may still run during exit
  return *s;
}

struct Job {
  unsigned path;
};

void frameOf(SocIspStep *s, void *arg) {
  const unsigned p = static_cast<Job *>(arg)->path;
  const WrPath &w = kPaths[p];
  if (!(soc_isp_step_read(s, kMiCtrl) & w.miBit)) return;
  const unsigned isp = soc_isp_step_isp(s);
  uint32_t frame = 0;
  bool latch = true;
  {
    std::lock_guard g(state().lock);
    Source &src = state().src[isp][p];
    if (src.fresh) {
      src.fresh = false;
      latch = false;
    } else if (src.latchDelay > 0) {
      src.latchDelay--;
      latch = false;
    }
    frame = src.frames;
  }
  if (latch) soc_isp_step_write(s, w.shadow, soc_isp_step_read(s, w.base) & ~0xFu);
  const uint32_t addr = soc_isp_step_read(s, w.shadow);
  const uint32_t size = soc_isp_step_read(s, w.base + 4);
  const uint32_t line = soc_isp_step_read(s, w.line);
  uint64_t bytes = std::min<uint64_t>(uint64_t{line} * soc_isp_step_read(s, w.height), size);
  bytes = std::min(bytes, kMaxFrameBytes) & ~uint64_t{3};
  if (bytes != 0) {
    std::vector<uint32_t> words(static_cast<size_t>(bytes / 4));
    for (size_t i = 0; i < words.size(); i++) {
      const uint32_t off = static_cast<uint32_t>(i * 4);
      words[i] = soc_isp_mcm_pattern(frame, p, line ? off % line : off, line ? off / line : 0);
    }
    if (soc_isp_step_dma_write(s, addr, words.data(), static_cast<uint32_t>(bytes)) != 0) return;
  }
  {
    std::lock_guard g(state().lock);
    state().src[isp][p].frames++;
  }
  soc_isp_step_raise(s, w.status, w.done);
}

void timedLoop(unsigned isp, unsigned path) {
  State &st = state();
  auto next = std::chrono::steady_clock::now();
  std::unique_lock lk(st.timedLock);
  Source &src = st.src[isp][path];
  while (!src.stop) {
    const double hostUs = 1e6 / src.fps * soc_time_tick_us() / 10000.0;
    next += std::chrono::microseconds(static_cast<int64_t>(hostUs) + 1);
    st.timedCv.wait_until(lk, next, [&] { return src.stop; });
    if (src.stop) break;
    lk.unlock();
    Job job = {path};
    soc_isp_source_step(isp, frameOf, &job);
    lk.lock();
  }
}

void stopTimed(unsigned isp, unsigned path) {
  State &st = state();
  std::thread t;
  {
    std::lock_guard g(st.timedLock);
    st.src[isp][path].stop = true;
    t.swap(st.src[isp][path].thread);
  }
  st.timedCv.notify_all();
  if (t.joinable()) t.join();
}

bool valid(unsigned isp, unsigned path) { return isp < SOC_ISP_COUNT && path < SOC_ISP_MCM_PATHS; }

}  // namespace

// A write of MI control, under the model's lock: a path enabled by it latches its buffer
// base at once, for its first frame.
void soc_isp_mcm_ctrl(SocIspStep *s, uint32_t was, uint32_t now) {
  for (unsigned p = 0; p < SOC_ISP_MCM_PATHS; p++) {
    const WrPath &w = kPaths[p];
    if ((was & w.miBit) || !(now & w.miBit)) continue;
    soc_isp_step_write(s, w.shadow, soc_isp_step_read(s, w.base) & ~0xFu);
    std::lock_guard g(state().lock);
    state().src[soc_isp_step_isp(s)][p].fresh = true;
  }
}

// Called by soc_isp_reset, outside the model's lock.
void soc_isp_mcm_reset() {
  for (unsigned i = 0; i < SOC_ISP_COUNT; i++)
    for (unsigned p = 0; p < SOC_ISP_MCM_PATHS; p++) stopTimed(i, p);
  std::lock_guard g(state().lock);
  for (auto &isp : state().src)
    for (Source &s : isp) {
      s.frames = 0;
      s.latchDelay = 0;
    }
}

extern "C" {

uint32_t soc_isp_mcm_pattern(uint32_t frame, unsigned path, uint32_t x, uint32_t y) {
  return 0x4D000000u ^ (path << 28) ^ (frame << 16) ^ (y << 8) ^ x;
}

int soc_isp_mcm_frame(unsigned isp, unsigned path, unsigned n) {
  if (!valid(isp, path)) return -EINVAL;
  Job job = {path};
  for (unsigned i = 0; i < n; i++) soc_isp_source_step(isp, frameOf, &job);
  return 0;
}

int soc_isp_mcm_run(unsigned isp, unsigned path, unsigned fps) {
  if (!valid(isp, path)) return -EINVAL;
  stopTimed(isp, path);
  if (fps == 0) return 0;
  State &st = state();
  std::lock_guard g(st.timedLock);
  Source &src = st.src[isp][path];
  src.stop = false;
  src.fps = fps;
  src.thread = std::thread(timedLoop, isp, path);
  return 0;
}

uint32_t soc_isp_mcm_frames(unsigned isp, unsigned path) {
  if (!valid(isp, path)) return 0;
  std::lock_guard g(state().lock);
  return state().src[isp][path].frames;
}

int soc_isp_fault_mcm_latch_delay(unsigned isp, unsigned path, unsigned frames) {
  if (!valid(isp, path)) return -EINVAL;
  std::lock_guard g(state().lock);
  state().src[isp][path].latchDelay = frames;
  return 0;
}

}  // extern "C"

/*
 * Runs the driver's memory interface against a real buffer manager and checks the frames it
 * delivers. Buffers leave the pool in request, are filled with a pattern computed from frame,
 * plane and position, and come back through event, which compares the contents and returns them.
 * Both callbacks share the per-buffer counts and the event log with the test body, under m_. SetUp
 * must have started the manager before createWith registers the callbacks.
 */
#include "mi_fixture.h"

#include <string.h>

#include "lumic_mi_internal.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace drvtest {

using haltest::eventually;
using haltest::inTask;

namespace {

uint32_t word(uint32_t pa) { return *reinterpret_cast<const volatile uint32_t *>(uintptr_t{pa}); }

}  // namespace

bool planeHolds(const PicBufPlaneInfo_t &pl, unsigned plane, uint32_t frame, uint32_t line, uint32_t bytes) {
  // Guards the modulo and division below, and makes a plane without a line length count as a
  // mismatch.
  if (line == 0) return false;
  for (uint32_t off = 0; off + 4 <= bytes; off += 4)
    if (word(pl.baseAddr + off) != soc_isp_mi_pattern(frame, plane, off % line, off / line)) return false;
  return true;
}

void MiDriver::SetUpTestSuite() { attachMemory(); }

void MiDriver::SetUp() {
  Driver::SetUp();
  const uint32_t base = soc_memory_region(SOC_MEM_SHM)->pa + 0x10000;  // 128 KB above the first 64 KB
  for (uint32_t i = 0; i < kBuffers; i++) {
    // The two address tables run in step: buffer 3 lies at base + 0x6000 and has 0x60006000 as its
    // second address.
    addr_[i] = base + i * kBufSize;
    ipl_[i] = 0x60000000 + i * kBufSize;
  }
  memset(reinterpret_cast<void *>(uintptr_t{base}), 0, kBuffers * kBufSize);  // no frame of an earlier test
  const BufMgmtConfig_t cfg = {kBuffers, BUF_MGMT_QUE_NONBLOCKING, 0, BUF_MGMT_QUE_NONBLOCKING, 0, nullptr, nullptr,
                               nullptr, nullptr};
  const BufMgmtPoolConfig_t pool = {1, kBuffers, kBufSize, 16, addr_, kMeta, 1, ipl_};
  ASSERT_EQ(inTask([&] { return BufMgmtInit(&cfg, &mgr_); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return BufMgmtCreatePool(&pool, mgr_); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return BufMgmtStart(mgr_); }), RET_SUCCESS);
}

void MiDriver::TearDown() {
  // The driver goes before the manager, because buffers it gives back still pass through event,
  // which needs mgr_.
  if (h_) inTask([&] {
      if (h_->state == LUMIC_DRV_STATE_RUNNING) LumicDriverStop(h_);
      return LumicDriverRelease(&h_);
    });
  if (mgr_) {
    inTask([&] { return BufMgmtStop(mgr_); });
    inTask([&] { return BufMgmtDestroyPool(mgr_); });
    inTask([&] { return BufMgmtDeInit(mgr_); });
  }
  EXPECT_TRUE(doubleReturns_.empty());
  Driver::TearDown();
}

int MiDriver::request(uint32_t, BufMgmtBuffer_t **out, void *user) {
  auto *self = static_cast<MiDriver *>(user);
  // Requests refused on purpose don't count in requestFailures_, which therefore shows only a pool
  // that had nothing to give.
  if (self->starve_.load() > 0) {
    self->starve_.fetch_sub(1);
    return RET_NOT_AVAILABLE;
  }
  if (BufMgmtRequestEmptyBuffer(self->mgr_, out) != RET_SUCCESS || !*out) {
    self->requestFailures_.fetch_add(1);
    return RET_NOT_AVAILABLE;
  }
  std::lock_guard g(self->m_);
  self->held_[*out]++;
  return 0;
}

void MiDriver::event(uint32_t id, BufMgmtBuffer_t *buf, void *user) {
  auto *self = static_cast<MiDriver *>(user);
  MiEvent e = {id, buf, 0, false};
  if (buf && id >= LUMIC_MI_EVENT_FRAME_DONE && id < LUMIC_MI_EVENT_FRAME_DONE + 4) {
    const auto *pi = static_cast<const PicBufInfo_t *>(buf->pMetaData);
    // The top byte of the first word names the frame, and all planes are then checked against it,
    // so planes from different frames fail. This happens before the buffer is returned, after
    // which it could be refilled.
    e.tag = word(pi->plane[0].baseAddr) >> 24;
    e.intact = true;
    for (unsigned p = 0; p < 3; p++) {
      const PicBufPlaneInfo_t &pl = pi->plane[p];
      // Formats with fewer than three planes leave the line length of the others at zero.
      if (pl.lineLength <= 0) continue;
      if (!planeHolds(pl, p, e.tag, static_cast<uint32_t>(pl.lineLength), static_cast<uint32_t>(pl.lineLength) * pl.height))
        e.intact = false;
    }
  }
  std::lock_guard g(self->m_);
  self->events_.push_back(e);
  if (!buf) return;
  // Every event with a buffer hands it back to the engine, which returns it to its pool.
  if (--self->held_[buf] < 0) self->doubleReturns_.push_back(buf);
  BufMgmtReturnEmptyBuffer(self->mgr_, buf);
}

void MiDriver::createWith(const std::vector<PathFormat> &paths, LumicDrvConfig_t cfg) {
  ASSERT_EQ(create(cfg), RET_SUCCESS);
  ASSERT_EQ(LumicIspRegisterEventCb(h_, IspEvents::cb, &ev_), RET_SUCCESS);
  ASSERT_EQ(LumicMiRegisterRequestCb(h_, request, this), RET_SUCCESS);
  ASSERT_EQ(LumicMiRegisterEventCb(h_, event, this), RET_SUCCESS);
  for (const PathFormat &p : paths) {
    ASSERT_EQ(inTask([&] { return LumicMiSetResolution(h_, p.path, p.width, p.height, p.width, p.height, 4); }),
              RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return LumicMiSetDataMode(h_, p.path, p.dataMode); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return LumicMiSetDataLayout(h_, p.path, p.layout); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return LumicMiSetDataAlignMode(h_, p.path, p.align); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return LumicMiSetDataYUVMode(h_, p.path, p.bitWidth); }), RET_SUCCESS);
  }
}

void MiDriver::run() {
  start();
  ASSERT_EQ(inTask([&] { return LumicDriverCaptureFrames(h_, 0, &capture_.record); }), RET_PENDING);
}

void MiDriver::frameAndWait(size_t n) {
  // Read before the frame is triggered; otherwise a quick frame end would already be included and
  // the wait would time out.
  const uint32_t before = ev_.frameEnd.load();
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  // n is the total since the test began, not the number of events this frame adds.
  ASSERT_TRUE(eventually([&] { return ev_.frameEnd.load() > before && events().size() >= n; }))
      << "events " << events().size() << " of " << n;
  settle();
}

void MiDriver::settle() { settlePaths(h_); }

void MiDriver::stop() {
  ASSERT_EQ(inTask([&] { return LumicDriverStop(h_); }), RET_SUCCESS);
  EXPECT_EQ(outstanding(), 0u);
}

std::vector<MiEvent> MiDriver::events() {
  std::lock_guard g(m_);
  return events_;
}

size_t MiDriver::count(uint32_t id) {
  size_t n = 0;
  // Works on the copy from events() and takes no lock here, since m_ is not recursive.
  for (const MiEvent &e : events())
    if (e.id == id) n++;
  return n;
}

size_t MiDriver::outstanding() {
  std::lock_guard g(m_);
  size_t n = 0;
  // Negative counts add nothing, so a buffer returned twice can't hide one still out: counts of 1
  // and -1 give 1, not 0.
  for (const auto &[buf, c] : held_) n += static_cast<size_t>(c > 0 ? c : 0);
  return n;
}

std::map<BufMgmtBuffer_t *, int> MiDriver::balance() {
  std::lock_guard g(m_);
  return held_;
}

}  // namespace drvtest

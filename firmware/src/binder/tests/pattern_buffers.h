// Output buffers for a driver's main path in tile mode: one pool of a buffer manager over SoC
// memory, the driver's request and event callbacks, and every done buffer's planes checked
// against the whole picture's pattern of the frame it carries.
#pragma once

#include <gtest/gtest.h>

#include <string.h>

#include <mutex>
#include <utility>
#include <vector>

#include "buf_mgmt.h"
#include "lumic_mi_api.h"
#include "routing_fixture.h"
#include "soc_isp.h"
#include "soc_memory.h"

namespace tiletest {

template <uint32_t N, uint32_t Size>
class PatternBuffers {
 public:
  static constexpr uint32_t kMeta = 1024;
  // The pool at SoC-memory offset 0x10000, cleared, started.
  void start() {
    const uint32_t base = soc_memory_region(SOC_MEM_SHM)->pa + 0x10000;
    for (uint32_t i = 0; i < N; i++) addr_[i] = base + i * Size, ipl_[i] = 0x60000000 + i * Size;
    memset(reinterpret_cast<void *>(uintptr_t{base}), 0, N * Size);
    const BufMgmtConfig_t cfg = {N, BUF_MGMT_QUE_NONBLOCKING, 0, BUF_MGMT_QUE_NONBLOCKING, 0, nullptr, nullptr, nullptr, nullptr};
    const BufMgmtPoolConfig_t pool = {1, N, Size, 16, addr_, kMeta, 1, ipl_};
    ASSERT_EQ(haltest::inTask([&] { return BufMgmtInit(&cfg, &mgr_); }), RET_SUCCESS);
    ASSERT_EQ(haltest::inTask([&] { return BufMgmtCreatePool(&pool, mgr_); }), RET_SUCCESS);
    ASSERT_EQ(haltest::inTask([&] { return BufMgmtStart(mgr_); }), RET_SUCCESS);
  }
  void stop() {
    if (!mgr_) return;
    haltest::inTask([&] { return BufMgmtStop(mgr_); });
    haltest::inTask([&] { return BufMgmtDestroyPool(mgr_); });
    haltest::inTask([&] { return BufMgmtDeInit(mgr_); });
    mgr_ = nullptr;
  }
  static int request(uint32_t, BufMgmtBuffer_t **out, void *user) {
    auto *self = static_cast<PatternBuffers *>(user);
    return BufMgmtRequestEmptyBuffer(self->mgr_, out) == RET_SUCCESS && *out ? 0 : RET_NOT_AVAILABLE;
  }
  static void event(uint32_t id, BufMgmtBuffer_t *buf, void *user) {
    auto *self = static_cast<PatternBuffers *>(user);
    if (!buf) return;
    if (id == uint32_t{LUMIC_MI_EVENT_FRAME_DONE} + uint32_t{LUMIC_MI_PATH_MAIN}) {
      const auto *pi = static_cast<const PicBufInfo_t *>(buf->pMetaData);
      const uint32_t frame = word(pi->plane[0].baseAddr) >> 24;
      bool intact = true;
      uint32_t planes = 0;
      for (unsigned p = 0; p < 3; p++) {
        const PicBufPlaneInfo_t &pl = pi->plane[p];
        if (pl.lineLength <= 0) continue;
        planes++;
        const uint32_t line = static_cast<uint32_t>(pl.lineLength), bytes = line * pl.height;
        for (uint32_t off = 0; off + 4 <= bytes && intact; off += 4)
          intact = word(pl.baseAddr + off) == soc_isp_mi_pattern(frame, p, off % line, off / line);
      }
      std::lock_guard g(self->m_);
      self->done_.push_back({frame, intact && planes == 2});
    }
    BufMgmtReturnEmptyBuffer(self->mgr_, buf);
  }
  // {frame, every plane intact} of each done buffer, in order.
  std::vector<std::pair<uint32_t, bool>> done() {
    std::lock_guard g(m_);
    return done_;
  }
  uint32_t addr(uint32_t i) const { return addr_[i]; }

 private:
  static uint32_t word(uint32_t pa) { return *reinterpret_cast<const volatile uint32_t *>(uintptr_t{pa}); }
  BufMgmtCtx_t *mgr_ = nullptr;
  uint32_t addr_[N] = {}, ipl_[N] = {};
  std::mutex m_;
  std::vector<std::pair<uint32_t, bool>> done_;
};

}  // namespace tiletest

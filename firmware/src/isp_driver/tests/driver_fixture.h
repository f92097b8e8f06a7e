// A driver on ISP 0 of core 9's models, and recorders for what it reports.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "lumic_drv_api.h"
#include "routing_fixture.h"

namespace drvtest {

constexpr unsigned kIsp = 0;

// Registers and table memories of the model's ISP, as a test reads and presets them.
inline uint32_t peek(uint32_t off) { return soc_isp_peek(kIsp, off); }
inline void poke(uint32_t off, uint32_t v) { soc_reg_write32(soc_isp_base(kIsp) + off, v); }
inline uint32_t table(uint32_t data, uint32_t index) {
  uint32_t v = 0xdeadbeef;
  EXPECT_EQ(soc_isp_table_read(kIsp, data, index, &v), 0) << std::hex << data << " " << index;
  return v;
}

// The shared memory and core 9's memory (the allocator's regions), mapped once for the
// whole program whichever suite comes first.
void attachMemory();

// Waits until no memory-interface path of the driver is inside its frame completion. A path
// reports its frame before it programs its next buffer: a frame stepped in between would find
// no new buffer and be skipped.
void settlePaths(LumicDrvHandle_t h);

// The creation record of a plain single-ISP driver in work mode 1.
LumicDrvConfig_t config();

// What a completion record was fired with.
struct Completions {
  std::mutex m;
  std::vector<uint32_t> events;
  LumicDrvCmdCompletion_t record{fire, this, 0x55};
  static void fire(uint32_t event, uint32_t, uint32_t, void *user) {
    auto *c = static_cast<Completions *>(user);
    std::lock_guard g(c->m);
    c->events.push_back(event);
  }
  std::vector<uint32_t> seen() {
    std::lock_guard g(m);
    return events;
  }
  size_t count() { return seen().size(); }
};

// The ISP unit's frame-in and frame-end events.
struct IspEvents {
  std::atomic<uint32_t> frameIn{0}, frameEnd{0};
  static void cb(uint32_t event, void *, void *user) {
    auto *e = static_cast<IspEvents *>(user);
    if (event == LUMIC_ISP_EVENT_FRAME_IN) e->frameIn.fetch_add(1);
    if (event == LUMIC_ISP_EVENT_FRAME_END) e->frameEnd.fetch_add(1);
  }
};

// A context that passes the handle checks but is not initialised.
struct Uninitialised {
  LumicDrvContext_t ctx = {};
  LumicIspContext_t unit = {};
  Uninitialised() {
    ctx.hBinder = reinterpret_cast<BinderHalContext_t *>(&unit);  // never reached
    ctx.ispCtx = &unit;
  }
};

// Makes one private command fail at the binder, as a refusing register path would; the others
// pass through. Restores the binder on destruction.
class FailingCommand {
 public:
  FailingCommand(LumicDrvHandle_t h, uint16_t cmd) : binder_(h->hBinder), saved_(h->hBinder->ops) {
    ops_ = *saved_;
    real_ = saved_->Ioctl;
    failing_ = cmd;
    ops_.Ioctl = [](void *priv, uint16_t c, void *arg) -> RESULT {
      if (c == failing_.load()) return RET_FAILURE;
      return real_(priv, c, arg);
    };
    std::atomic_ref<const BinderHalApiOps_t *>(binder_->ops).store(&ops_);
  }
  ~FailingCommand() { std::atomic_ref<const BinderHalApiOps_t *>(binder_->ops).store(saved_); }

 private:
  BinderHalContext_t *binder_;
  const BinderHalApiOps_t *saved_;
  BinderHalApiOps_t ops_;
  static inline RESULT (*real_)(void *, uint16_t, void *) = nullptr;
  static inline std::atomic<uint16_t> failing_{0};
};

class Driver : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Creates the driver; 0 and the handle, or the failure.
  RESULT create(LumicDrvConfig_t cfg = config());
  void start();
  // Creates and starts a driver streaming continuously, its ISP events going to ev_ and its
  // capture record capture_ (both outlive the driver, which the tear-down stops).
  void stream();
  // Steps one model frame and waits until the driver has seen its frame end.
  void frame(IspEvents &ev);
  IspEvents ev_;
  Completions capture_;
  LumicDrvHandle_t h_ = nullptr;
  size_t heap_ = 0;
};

}  // namespace drvtest

// A tile-mode binder on the models of core 9: two tiles on ISPs 0 and 1 (direct), or twelve
// virtual devices of one ISP on its switch; the driver's device structure handed over, the
// private handle at hand, commands run in a kernel task.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "binder_hal_api.h"
#include "kvo_mmb.h"
#include "lumic_drv_api.h"
#include "lumic_isp_dev.h"
#include "routing_fixture.h"
#include "memory_suite.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "tile_mode.h"

namespace tiletest {

using haltest::inTask;

// A command completion that does nothing.
inline void noCompletion(uint32_t, uint32_t, uint32_t, void *) {}

// A lower driver in the binder's place that refuses the command on one tile and records the
// tiles the command was sent to, in order.
struct RefusingLower {
  static inline const BinderTileModeContext_t *ctx = nullptr;
  static inline uint32_t refused = tile::kMaxTiles;
  static inline std::vector<uint32_t> sent;
  static void install(BinderTileModeContext_t *c, uint32_t t) {
    ctx = c;
    refused = t;
    sent.clear();
    c->lowerCmd = cmd;
  }
  static RESULT cmd(LumicIspDev_t *dev, uint32_t command, void *arg) {
    uint32_t t = 0;
    while (t < ctx->ispCount && ctx->virtualHal[t] != dev->hVirtualHal) t++;
    sent.push_back(t);
    return t == refused ? RET_FAILURE : isp_drv_priv_cmd(dev, command, arg);
  }
};

// The ISP driver's configuration in tile mode on ISP 0: joint mode 1 (2 x 1) or 2 (4 x 3).
inline LumicDrvConfig_t driverConfig(KvoMmbHandle_t *mmb, uint32_t jointMode) {
  LumicDrvConfig_t c = {};
  c.word2 = 0x600000;
  c.hMmb = mmb;
  c.instanceId = 7;
  c.inputType = 1;
  c.outputType = 1;
  c.workMode = 1;
  c.portId = 1;
  c.priority = 1;
  c.tileProcess = BINDER_TYPE_TILE;
  c.tileJointMode = jointMode;
  c.ispIndex = 0;
  return c;
}

// Stops a running driver and releases it; nothing without one.
inline void releaseDriver(LumicDrvHandle_t &h) {
  if (!h) return;
  inTask([&] {
    if (h->state == LUMIC_DRV_STATE_RUNNING) LumicDriverStop(h);
    return LumicDriverRelease(&h);
  });
}

class OnTiles : public soc_testing::MemorySuite<OnTiles, SOC_MEM_MASK(SOC_MEM_SHM) | SOC_MEM_MASK(SOC_MEM_CORE9)> {
 protected:
  void SetUp() override {
    soc_isp_reset();
    warmMaskLocks();
    mmb_ = inTask([] { return KvoMmbOpen(); });
    ASSERT_NE(mmb_, nullptr);
    heap_ = routingtest::freeHeap();
    dev_ = std::make_unique<LumicIspDev_t>();
  }
  void TearDown() override {
    close();
    EXPECT_EQ(routingtest::freeHeap(), heap_) << "everything given back";
    EXPECT_EQ(inTask([&] { return KvoMmbClose(mmb_); }), RET_SUCCESS);
  }
  // The virtual HAL creates the mask lock of a hardware ISP on the first write of a mask
  // register and keeps it for the process: made once for ISPs 0 and 1 before any heap figure.
  static void warmMaskLocks() {
    static const bool done = [] {
      BinderTileConfig_t tile = {BINDER_TYPE_TILE, 1, {}, nullptr, 0};
      BinderWorkModeConfig_t mode = {};
      BinderHalContext_t *b = inTask([&] { return BinderHalOpen(0, &tile, &mode); });
      if (!b) return false;
      inTask([&] { return BinderHalWriteReg(b, 0x5bcc, BinderHalReadReg(b, 0x5bcc)); });
      return inTask([&] { return BinderHalClose(b); }) == RET_SUCCESS;
    }();
    EXPECT_TRUE(done);
  }
  // Joint mode 1 (2 x 1) or 2 (4 x 3, on the switch of ISP `isp`); the driver's structure set.
  bool open(uint32_t jointMode, uint8_t isp = 0, uint32_t virtualType = VIRTUAL_HAL_TYPE_GENERAL) {
    if (jointMode == 2) virtualType = VIRTUAL_HAL_TYPE_MCM;
    BinderTileConfig_t tile = {BINDER_TYPE_TILE, jointMode, {}, mmb_, 0};
    BinderWorkModeConfig_t mode = {virtualType, 1, 0, 0, 0};
    b_ = inTask([&] { return BinderHalOpen(isp, &tile, &mode); });
    if (!b_) return false;
    return inTask([&] { return BinderHalSetIcdev(b_, dev_.get()); }) == RET_SUCCESS;
  }
  void close() {
    if (b_) {
      EXPECT_EQ(inTask([&] { return BinderHalClose(b_); }), RET_SUCCESS);
    }
    b_ = nullptr;
  }
  BinderTileModeContext_t *ctx() const { return static_cast<BinderTileModeContext_t *>(b_->privHandle); }
  LumicIspDev_t &tile(uint32_t t) const { return *ctx()->icDev[t]; }
  RESULT ioctl(uint16_t cmd, void *arg) {
    return inTask([&] { return BinderHalIoctl(b_, cmd, arg); });
  }
  // The picture the splits work on: the ISP input of a W x H acquisition window.
  RESULT input(uint16_t w, uint16_t h) {
    dev_->input = {};
    dev_->input.acqWindow = {0, 0, w, h};
    dev_->input.outWindow = {0, 0, w, h};
    dev_->input.isWindow = {0, 0, w, h};
    return ioctl(0x0003, &dev_->input);
  }
  KvoMmbHandle_t *mmb_ = nullptr;
  size_t heap_ = 0;
  BinderHalContext_t *b_ = nullptr;
  std::unique_ptr<LumicIspDev_t> dev_;
};

}  // namespace tiletest

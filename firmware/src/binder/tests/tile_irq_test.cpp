// Tile interrupt merging: token exchange, statistics bits at frame end, pass-through bits,
// lost and missing tokens, twelve tiles after a crop, frame ends from both model ISPs in
// either order, and sources connecting and disconnecting while the tiles merge.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "tile_fixture.h"
#include "virtual_hal_api.h"

namespace {

using haltest::eventually;
using routingtest::Traces;
using tiletest::inTask;

// What the driver's handler of one source saw.
struct Driver {
  std::mutex m;
  std::vector<uint32_t> mis;
  std::vector<uint32_t> events;
  std::atomic<uint32_t> calls{0};
  static int isr(HalIrqCtx_t *irq) {
    auto *d = static_cast<Driver *>(irq->isrThread.userCtx);
    {
      std::lock_guard g(d->m);
      d->mis.push_back(irq->misValue);
      d->events.push_back(irq->lastMsg.eventId);
    }
    d->calls.fetch_add(1);
    return 0;
  }
  std::vector<uint32_t> take() {
    std::lock_guard g(m);
    std::vector<uint32_t> r;
    r.swap(mis);
    return r;
  }
};

constexpr uint32_t kStats = 0x40000 | 0x10 | 0x4000 | 0x8000;

class TileIrq : public tiletest::OnTiles {
 protected:
  void TearDown() override {
    for (uint32_t s = 0; s < HAL_ISR_SRC_COUNT; s++)
      if (irq_[s].isrThread.isr) {
        EXPECT_EQ(disconnect(s), RET_SUCCESS);
      }
    OnTiles::TearDown();
  }
  RESULT connect(uint32_t source, uint32_t mis = 0, uint32_t icr = 0) {
    HalIrqCtx_t &c = irq_[source];
    c = HalIrqCtx_t{};
    c.isrSrc = source;
    c.misReg = mis;
    c.icrReg = icr;
    return inTask([&] { return BinderHalConnectIrq(b_, &c, 0, 0, Driver::isr, &driver_[source]); });
  }
  RESULT disconnect(uint32_t source) {
    return inTask([&] { return BinderHalDisconnectIrq(b_, &irq_[source]); });
  }
  // Tile t's handler as its source's thread would call it.
  int raise(uint32_t t, uint32_t source, uint32_t mis) {
    HalIrqCtx_t &c = ctx()->irqTable[t * tile::kSources + source].tileIrqCtx;
    c.lastMsg = {mis, source};
    c.misValue = mis;
    return inTask([&] { return tile::Irq(&c); });
  }
  uint32_t counter(uint32_t BinderTileModeContext_t::*field) {
    return std::atomic_ref<uint32_t>(ctx()->*field).load();
  }
  HalIrqCtx_t irq_[HAL_ISR_SRC_COUNT] = {};
  Driver driver_[HAL_ISR_SRC_COUNT];
};

TEST_F(TileIrq, TheLastTileTakesTheTokenAndTheDriverSeesOneFrameEnd) {
  ASSERT_TRUE(open(1));
  ASSERT_EQ(connect(0), RET_SUCCESS);
  EXPECT_EQ(irq_[0].isrThread.isr, Driver::isr);
  for (const auto &order : {std::vector<uint32_t>{0, 1}, std::vector<uint32_t>{1, 0}}) {
    EXPECT_EQ(raise(order[0], 0, 0x2), RET_SUCCESS);
    EXPECT_TRUE(driver_[0].take().empty());
    EXPECT_EQ(raise(order[1], 0, 0x2), RET_SUCCESS);
    // Nothing configured: every kind counts as complete.
    EXPECT_EQ(driver_[0].take(), std::vector<uint32_t>{0x2 | kStats});
  }
  EXPECT_EQ(counter(&BinderTileModeContext_t::mergedFrames), 2u);
  EXPECT_EQ(counter(&BinderTileModeContext_t::missingTokens), 0u);
  EXPECT_EQ(counter(&BinderTileModeContext_t::lostTokens), 0u);
}

TEST_F(TileIrq, StatisticsReadyComesOnceWithTheFrameEndThatCompletesIt) {
  ASSERT_TRUE(open(1));
  ASSERT_EQ(connect(0), RET_SUCCESS);
  ctx()->expected[tile::kStatHist] = 0x3;
  ctx()->expected[tile::kStatExp] = 0x3;
  ctx()->expected[tile::kStatAfm] = 0x1;
  ctx()->expected[tile::kStatAwb] = 0x3;
  struct Step {
    uint32_t tile, mis, seen;
  } steps[] = {
      // Exposure and histogram bits come before or with the frame end of each tile.
      {0, 0x40000 | 0x8000, 0},
      {0, 0x2 | 0x4000, 0},
      {1, 0x40000 | 0x8000 | 0x2, 0x2 | 0x40000 | 0x8000 | 0x4000},
      // The next frame: nothing gathered again, so no statistics claimed.
      {1, 0x2, 0},
      {0, 0x2, 0x2},
      // White balance: both tiles' bit by frame end.
      {0, 0x10 | 0x2, 0},
      {1, 0x10 | 0x2, 0x2 | 0x10},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.mis);
    EXPECT_EQ(raise(s.tile, 0, s.mis), RET_SUCCESS);
    const std::vector<uint32_t> seen = driver_[0].take();
    if (s.seen == 0) {
      EXPECT_TRUE(seen.empty());
    } else {
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0] & (0x2 | kStats), s.seen);
    }
  }
}

TEST_F(TileIrq, MemoryInterfaceBitsSixAndSevenPassAtOnceWithTheDeliveredSource) {
  ASSERT_TRUE(open(1));
  ASSERT_EQ(connect(3), RET_SUCCESS);
  EXPECT_EQ(raise(1, 3, 0x40), RET_SUCCESS);
  EXPECT_EQ(driver_[3].take(), std::vector<uint32_t>{0x40});
  EXPECT_EQ(driver_[3].events.back(), 3u);
  EXPECT_EQ(raise(0, 3, 0x80 | 0x1), RET_SUCCESS);
  EXPECT_EQ(driver_[3].take(), std::vector<uint32_t>{0x80});
  EXPECT_EQ(raise(1, 3, 0x1), RET_SUCCESS);
  EXPECT_EQ(driver_[3].take(), std::vector<uint32_t>{0x1});
  // A source without a merge does nothing.
  ASSERT_EQ(connect(14), RET_SUCCESS);
  EXPECT_EQ(raise(0, 14, 0x1), RET_SUCCESS);
  EXPECT_TRUE(driver_[14].take().empty());
}

TEST_F(TileIrq, AFullQueueLosesTheTokenAndAMissingTokenIsCountedNotWaitedFor) {
  ASSERT_TRUE(open(1));
  ASSERT_EQ(connect(0), RET_SUCCESS);
  Traces t;
  for (int i = 0; i < 11; i++) EXPECT_EQ(raise(0, 0, 0x1), RET_SUCCESS);
  EXPECT_EQ(counter(&BinderTileModeContext_t::lostTokens), 1u);
  EXPECT_TRUE(t.has("osQueueTryWrite failed \n"));
  EXPECT_EQ(raise(1, 0, 0x1), RET_SUCCESS);
  EXPECT_EQ(driver_[0].take(), std::vector<uint32_t>{0x1});
  // Tile 0 counted for the frame end without a token: the merge goes on and counts it.
  std::atomic_ref<uint32_t>(ctx()->irqDone[0][1]).store(0x1);
  EXPECT_EQ(raise(1, 0, 0x2), RET_SUCCESS);
  EXPECT_EQ(driver_[0].take().size(), 1u);
  EXPECT_EQ(counter(&BinderTileModeContext_t::missingTokens), 1u);
  EXPECT_TRUE(t.has("token of mis 0x00000002 missing\n"));
}

TEST_F(TileIrq, TwelveTilesAfterACropMergeOverTheTilesThatTakePart) {
  ASSERT_TRUE(open(2));
  ASSERT_EQ(input(3840, 2160), RET_SUCCESS);
  ASSERT_EQ(connect(0), RET_SUCCESS);
  for (uint32_t t = 0; t < 12; t++) EXPECT_EQ(raise(t, 0, 0x2), RET_SUCCESS);
  EXPECT_EQ(driver_[0].take().size(), 1u) << "all twelve before the crop";
  LumicIspCropDev_t crop = {};
  crop.path[0] = {1, {100, 0, 1500, 500}};
  ASSERT_EQ(ioctl(0x2f00, &crop), RET_SUCCESS);
  for (uint32_t t = 2; t < 12; t++) EXPECT_EQ(raise(t, 0, 0x2), RET_SUCCESS);
  EXPECT_TRUE(driver_[0].take().empty());
  EXPECT_EQ(raise(1, 0, 0x2), RET_SUCCESS);
  EXPECT_TRUE(driver_[0].take().empty());
  EXPECT_EQ(raise(0, 0, 0x2), RET_SUCCESS);
  EXPECT_EQ(driver_[0].take().size(), 1u);
  EXPECT_EQ(counter(&BinderTileModeContext_t::lostTokens), 0u);
  EXPECT_EQ(counter(&BinderTileModeContext_t::missingTokens), 0u);
}

// 4 x 3 on the switch: the twelve cells are virtual devices of ISP 0, each requesting its
// frame through the switch in turn; the driver's frame end comes once per picture, with the
// twelfth cell.
TEST_F(TileIrq, TwelveCellsOnTheSwitchEndOnePictureOnce) {
  ASSERT_TRUE(open(2));
  // The ISP on, frame start and end unmasked, as a driver writes them: through every cell's
  // device, whose fetched list programs the ISP.
  inTask([&] {
    BinderHalWriteReg(b_, 0x400, 0x3);
    BinderHalWriteReg(b_, 0x5BC, 0x22);
    return 0;
  });
  ASSERT_EQ(connect(0, 0x5C4, 0x5C8), RET_SUCCESS);
  auto armed = [] { return (soc_isp_peek(0, SOC_ISP_FETCH_COUNT) & 0x10000) != 0; };
  auto reported = [&](uint32_t t) {
    return (std::atomic_ref<uint32_t>(ctx()->irqDone[0][1]).load() & (1u << t)) != 0;
  };
  auto frameEnds = [&] {
    std::lock_guard g(driver_[0].m);
    uint32_t n = 0;
    for (uint32_t m : driver_[0].mis) n += (m & 0x2) ? 1 : 0;
    return n;
  };
  for (uint32_t picture = 1; picture <= 3; picture++)
    for (uint32_t t = 0; t < 12; t++) {
      SCOPED_TRACE(testing::Message() << "picture " << picture << ", cell " << t);
      inTask([&] {
        VirtualHalWriteReg(ctx()->virtualHal[t], 0x1300, 0x8000);
        return 0;
      });
      ASSERT_TRUE(eventually(armed));
      ASSERT_EQ(soc_isp_frame(0, 1), 0);
      if (t < 11) {
        ASSERT_TRUE(eventually([&] { return reported(t); }));
        EXPECT_EQ(frameEnds(), picture - 1);
      } else {
        ASSERT_TRUE(eventually([&] { return frameEnds() == picture; }));
      }
    }
  EXPECT_EQ(frameEnds(), 3u);
  EXPECT_EQ(counter(&BinderTileModeContext_t::missingTokens), 0u);
  EXPECT_EQ(counter(&BinderTileModeContext_t::lostTokens), 0u);
}

TEST_F(TileIrq, ConnectRefusesAndDisconnectGivesEverythingBack) {
  ASSERT_TRUE(open(1));
  HalIrqCtx_t c = {};
  c.isrSrc = 31;
  EXPECT_EQ(inTask([&] { return BinderHalConnectIrq(b_, &c, 0, 0, Driver::isr, &driver_[0]); }), RET_INVALID_PARM);
  ASSERT_EQ(connect(0), RET_SUCCESS);
  HalIrqCtx_t again = {};
  EXPECT_EQ(inTask([&] { return BinderHalConnectIrq(b_, &again, 0, 0, Driver::isr, &driver_[0]); }),
            RET_WRONG_STATE);
  HalIrqCtx_t stranger = {};
  EXPECT_EQ(inTask([&] { return BinderHalDisconnectIrq(b_, &stranger); }), RET_WRONG_STATE);
  EXPECT_EQ(disconnect(0), RET_SUCCESS);
  EXPECT_EQ(irq_[0].isrThread.isr, nullptr);
  EXPECT_EQ(ctx()->irqTable[0].mutex, nullptr);
}

// Both model ISPs raise frame end; the driver sees it once per frame, only after both.
TEST_F(TileIrq, FrameEndsOfBothModelIspsMergeInEitherOrder) {
  ASSERT_TRUE(open(1));
  for (unsigned isp : {0u, 1u}) ASSERT_EQ(soc_isp_set_mask(isp, 0x5C4, 0x2), 0);
  ASSERT_EQ(connect(0, 0x5C4, 0x5C8), RET_SUCCESS);
  auto pending = [&](uint32_t t) {
    return (std::atomic_ref<uint32_t>(ctx()->irqDone[0][1]).load() & (1u << t)) != 0;
  };
  for (uint32_t n = 1; n <= 100; n++) {
    const unsigned first = n % 2, second = 1 - first;
    ASSERT_EQ(soc_isp_set_raw(first, 0x5C4, 0x2), 0);
    ASSERT_TRUE(eventually([&] { return pending(first); }));
    EXPECT_EQ(driver_[0].calls.load(), n - 1);
    ASSERT_EQ(soc_isp_set_raw(second, 0x5C4, 0x2), 0);
    ASSERT_TRUE(eventually([&] { return driver_[0].calls.load() == n; })) << n;
  }
  for (uint32_t m : driver_[0].take()) EXPECT_EQ(m & 0x2, 0x2u);
}

// The tiles' handler threads merge while another source connects and disconnects.
TEST_F(TileIrq, TilesMergeWhileSourcesConnectAndDisconnect) {
  ASSERT_TRUE(open(1));
  for (unsigned isp : {0u, 1u}) ASSERT_EQ(soc_isp_set_mask(isp, 0x5C4, 0x2), 0);
  ASSERT_EQ(connect(0, 0x5C4, 0x5C8), RET_SUCCESS);
  std::atomic<bool> stop{false};
  std::thread frames([&] {
    while (!stop.load()) {
      soc_isp_set_raw(0, 0x5C4, 0x2);
      soc_isp_set_raw(1, 0x5C4, 0x2);
      std::this_thread::yield();
    }
  });
  for (int i = 0; i < 20; i++) {
    ASSERT_EQ(connect(3), RET_SUCCESS);
    raise(0, 3, 0x40);
    ASSERT_EQ(disconnect(3), RET_SUCCESS);
  }
  ASSERT_TRUE(eventually([&] { return driver_[0].calls.load() >= 5; }));
  stop.store(true);
  frames.join();
  irq_[3] = {};
}

}  // namespace

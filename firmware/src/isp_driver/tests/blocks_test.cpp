// The digital-gain and white-balance upper halves: their refusals in each block's order,
// what they store and send; setters from two threads while model frames run.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "driver_fixture.h"

namespace {

using drvtest::Driver;
using drvtest::Uninitialised;
using haltest::inTask;

TEST(Blocks, RefusalsComeInEachBlocksOrder) {
  // The calls in the table run while the array is being initialised, top to bottom, so all results
  // exist before the loop compares the first one. The two blocks differ on purpose in the
  // expectations: on an uninitialised driver the digital-gain getter succeeds while the
  // white-balance getter answers RET_WRONG_STATE, and without a binder only the white-balance init
  // succeeds.
  Uninitialised u;
  LumicDrvContext_t noBinder = {};
  LumicIspDgConfig_t dg = {};
  LumicIspWbGains_t wb = {};
  uint32_t on = 0;
  struct Case {
    const char *what;
    RESULT got, want;
  } cases[] = {
      {"dg init null", LumicIspDgInit(nullptr), RET_WRONG_HANDLE},
      {"dg init no binder", LumicIspDgInit(&noBinder), RET_WRONG_HANDLE},
      {"dg set null record", LumicIspDgSetConfig(&u.ctx, nullptr), RET_WRONG_HANDLE},
      {"dg get null output", LumicIspDgGetConfig(&u.ctx, nullptr), RET_WRONG_HANDLE},
      {"dg get uninitialised", LumicIspDgGetConfig(&u.ctx, &dg), RET_SUCCESS},
      {"dg enable no binder", LumicIspDgEnable(&noBinder), RET_WRONG_HANDLE},
      {"dg activated null output", LumicIspDgIsActivated(&u.ctx, nullptr), RET_NULL_POINTER},
      {"dg activated uninitialised", LumicIspDgIsActivated(&u.ctx, &on), RET_WRONG_STATE},
      {"dg release no binder", LumicIspDgRelease(&noBinder), RET_WRONG_HANDLE},
      {"wb init null", LumicIspWbInit(nullptr), RET_WRONG_HANDLE},
      {"wb init no binder", LumicIspWbInit(&noBinder), RET_SUCCESS},
      {"wb enable no binder", LumicIspWbEnable(&noBinder), RET_WRONG_HANDLE},
      {"wb get uninitialised", LumicIspWbGetGains(&u.ctx, &wb), RET_WRONG_STATE},
      {"wb get null output", LumicIspWbGetGains(&noBinder, nullptr), RET_WRONG_HANDLE},
      {"wb set no unit", LumicIspWbSetGains(&noBinder, &wb), RET_WRONG_HANDLE},
      {"wb set uninitialised", LumicIspWbSetGains(&u.ctx, &wb), RET_WRONG_STATE},
      {"wb release null", LumicIspWbRelease(nullptr), RET_WRONG_HANDLE},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(u.ctx.ic_dev.wb.gains.gainR, 0u);  // a refused call stores nothing
}

TEST_F(Driver, DigitalGainStoresAndSends) {
  ASSERT_EQ(create(), RET_SUCCESS);
  // Four different values, so a swapped pair or half would show in the packed words: 0x0180 and
  // 0x0200 become 0x01800200, the first of each pair in the upper half.
  const LumicIspDgConfig_t gains = {0x0180, 0x0200, 0x0100, 0x0101};
  EXPECT_EQ(inTask([&] { return LumicIspDgSetConfig(h_, &gains); }), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x4F0), 0x01800200u);
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x4F4), 0x01000101u);
  LumicIspDgConfig_t back = {};
  EXPECT_EQ(LumicIspDgGetConfig(h_, &back), RET_SUCCESS);
  EXPECT_EQ(memcmp(&back, &gains, sizeof back), 0);
  EXPECT_EQ(inTask([&] { return LumicIspDgEnable(h_); }), RET_SUCCESS);  // ISP off: at once
  // Bit 19 of 0x400 carries this block's enable; the mask keeps the other bits of that shared
  // register out of the comparison.
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x400) & (1u << 19), 1u << 19);
  uint32_t on = 0;
  EXPECT_EQ(LumicIspDgIsActivated(h_, &on), RET_SUCCESS);
  EXPECT_EQ(on, 1u);
  EXPECT_EQ(h_->lastResult, RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return LumicIspDgDisable(h_); }), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x400) & (1u << 19), 0u);
}

TEST_F(Driver, WhiteBalanceStoresAndSends) {
  ASSERT_EQ(create(), RET_SUCCESS);
  const LumicIspWbGains_t gains = {0x7FFF, 0x0400, 0x0400, 0x0500};
  // A marker that differs from RET_SUCCESS, so a command that recorded its result here would be
  // noticed.
  h_->lastResult = 77;
  EXPECT_EQ(inTask([&] { return LumicIspWbSetGains(h_, &gains); }), RET_SUCCESS);
  EXPECT_EQ(h_->lastResult, 77);  // this block's commands leave it alone
  // The register takes 14 bits of the first gain, so 0x7FFF arrives as 0x3FFF in the upper half;
  // the getter below still returns the uncut 0x7FFF because it reads the stored record.
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x53C), 0x3FFF0500u);
  LumicIspWbGains_t back = {};
  EXPECT_EQ(LumicIspWbGetGains(h_, &back), RET_SUCCESS);
  EXPECT_EQ(back.gainR, 0x7FFF);
  EXPECT_EQ(inTask([&] { return LumicIspWbEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x400) & 0x80u, 0x80u);
  EXPECT_EQ(inTask([&] { return LumicIspWbDisable(h_); }), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x400) & 0x80u, 0u);
}

// Setters from two threads while the model runs frames in timed mode.
TEST_F(Driver, SettersFromTwoThreadsWhileFramesRun) {
  // stream() asserts inside a helper, which only leaves that helper; without this wrapper the
  // threads would start on a driver that never came up.
  ASSERT_NO_FATAL_FAILURE(stream());
  ASSERT_EQ(soc_isp_run(drvtest::kIsp, 500), 0);
  LumicDrvHandle_t h = h_;
  std::thread dg([h] {
    rtosRunAsTask([h] {
      // Each block has a single writing thread, so its last record decides the outcome however the
      // two threads interleave. The last i is 199, which is odd, so the loop also ends on an
      // enable.
      for (uint16_t i = 0; i < 200; i++) {
        const LumicIspDgConfig_t g = {i, i, i, i};
        LumicIspDgSetConfig(h, &g);
        (i & 1) ? LumicIspDgEnable(h) : LumicIspDgDisable(h);
      }
    });
  });
  std::thread wb([h] {
    rtosRunAsTask([h] {
      for (uint16_t i = 0; i < 200; i++) {
        const LumicIspWbGains_t g = {i, i, i, i};
        LumicIspWbSetGains(h, &g);
      }
    });
  });
  dg.join();
  wb.join();
  // Both threads are joined first, so no setter is still running when the stored gains and
  // registers are compared.
  ASSERT_EQ(soc_isp_run(drvtest::kIsp, 0), 0);
  LumicIspWbGains_t back = {};
  EXPECT_EQ(LumicIspWbGetGains(h_, &back), RET_SUCCESS);
  EXPECT_EQ(back.gainB, 199);
  // With all four gains equal to i, both halves of each word must end as 199.
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x53C), 199u << 16 | 199u);
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x4F0), 199u << 16 | 199u);
}

}  // namespace

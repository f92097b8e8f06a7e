// The binder facade and the single-ISP binder on the models of core 9: binding, the
// multi-camera record checks, register offset bounds, refusals, private commands on the
// device structure and the reference calls.
#include <gtest/gtest.h>

#include "binder_hal_api.h"
#include "lumic_isp_dev.h"
#include "routing_fixture.h"

namespace {

using haltest::inTask;
using routingtest::Traces;

constexpr uint8_t kIsp = 3;

// Runs the open inside a task and waits for its result, so the addresses of the by-value
// parameters stay valid for the call. A test that gets a handle has to close it.
BinderHalContext_t *openBinder(BinderTileConfig_t tile, BinderWorkModeConfig_t mode = {}) {
  return inTask([&] { return BinderHalOpen(kIsp, &tile, &mode); });
}

class Binder : public testing::Test {
 protected:
  // Resets the ISP model before each test, so register contents left by one test cannot decide
  // another.
  void SetUp() override { soc_isp_reset(); }
};

TEST_F(Binder, OpenRefusesWhatItCannotBindAndLeavesNothing) {
  const size_t heap = routingtest::freeHeap();
  // The messages are pieces that must appear somewhere in the trace output; their order and
  // further output are not checked.
  struct Case {
    const char *what;
    BinderTileConfig_t tile;
    BinderWorkModeConfig_t mode;
    std::vector<std::string> messages;
  } cases[] = {
      {"type 3", {3, 0, {}, nullptr, 0}, {}, {"The bind ops type is not supported 3\n", "Wrong Handle\n"}},
      {"tile type, an id beyond its two tiles", {1, 1, {}, nullptr, 0}, {}, {"Invalid input parameters\n", "failed to open hal level\n"}},
      {"work mode 2", {}, {2, 1, 0, 0, 0}, {"not supported work mode2\n"}},
      {"priority 0", {}, {1, 0, 0, 0, 0}, {"BinderGeneralOpen unsupported priority 0\n"}},
      {"priority 17", {}, {1, 17, 0, 0, 0}, {"BinderGeneralOpen unsupported priority 17\n"}},
      {"option 2", {}, {1, 5, 0, 2, 0}, {"BinderGeneralOpen invalid mcm opt 2\n"}},
      {"selection 2", {}, {1, 5, 0, 0, 2}, {"BinderGeneralOpen invalid mcm selection 2\n"}},
      // Priority 16 passes the binder; the multi-camera virtual HAL is not there yet.
      {"priority 16", {}, {1, 16, 0, 1, 1}, {"Failed to open hal\n", "failed to open hal level\n"}},
  };
  // Each case gets its own Traces object, so a message from one case cannot satisfy the next.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Traces t;
    EXPECT_EQ(openBinder(c.tile, c.mode), nullptr);
    const std::string out = t.take();
    for (const std::string &m : c.messages) EXPECT_NE(out.find(m), std::string::npos) << m;
    // The baseline was taken before the first case, so a failed open that leaks shows in its own
    // case and in those after it.
    EXPECT_EQ(routingtest::freeHeap(), heap);
  }
}

TEST_F(Binder, ASingleIspBinderServesRegistersAndCommands) {
  const size_t heap = routingtest::freeHeap();
  BinderHalContext_t *b = openBinder({});
  ASSERT_NE(b, nullptr);
  EXPECT_NE(BinderHalGetHalHandler(b), nullptr);
  VirtualHalContext_t *v = BinderHalGetVirtualHandler(b);
  ASSERT_NE(v, nullptr);
  // Starts at 7 so that the 0 expected below proves the call wrote the result.
  uint32_t mode = 7;
  EXPECT_EQ(BinderHalGetBinderMode(b, &mode), RET_SUCCESS);
  EXPECT_EQ(mode, 0u);
  uint8_t count = 0;
  EXPECT_EQ(BinderHalGetIspCnt(b, &count), RET_NOT_SUPPORT);  // only tile binders count ISPs

  EXPECT_EQ(BinderHalWriteReg(b, 0x04F0, 0x1234), RET_SUCCESS);
  // Checked in the model as well as through the binder: a read that merely returned the last
  // written value would pass the second check alone.
  EXPECT_EQ(soc_isp_peek(kIsp, 0x04F0), 0x1234u);
  EXPECT_EQ(BinderHalReadReg(b, 0x04F0), 0x1234u);

  // A command runs on the device structure, whose register path the binder sets.
  static LumicIspDev_t dev;
  // The structure is static and would keep its contents if the test ran again in the same process,
  // hence the explicit clearing.
  dev = {};
  EXPECT_EQ(BinderHalSetIcdev(b, &dev), RET_SUCCESS);
  // Puts 1 into the register first, so the value the command returns must have come from the
  // hardware model and not from the initial 0 of the variable.
  soc_reg_write32(soc_isp_base(kIsp) + 0x400, 1);
  uint32_t on = 0;
  EXPECT_EQ(BinderHalIoctl(b, 0x0006, &on), RET_SUCCESS);
  EXPECT_EQ(on, 1u);
  EXPECT_EQ(dev.hVirtualHal, v);
  EXPECT_EQ(BinderHalIoctl(b, 0x3300, nullptr), -1);  // a group without a module

  // The two calls must balance: a DelRef without its AddRef brings the count to 0 and makes the
  // close fail, as the last test shows.
  EXPECT_EQ(inTask([&] { return BinderHalAddRef(b); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return BinderHalDelRef(b); }), RET_SUCCESS);
  Traces t;
  EXPECT_EQ(BinderHalCfgStatusEnable(b, 1), RET_SUCCESS);  // the direct virtual HAL has none
  EXPECT_TRUE(t.has("not support cfgStatusEnable\n"));
  EXPECT_EQ(inTask([&] { return BinderHalClose(b); }), RET_SUCCESS);
  EXPECT_EQ(routingtest::freeHeap(), heap);
}

// Offsets are those of 32-bit registers in the 64 KB window.
TEST_F(Binder, RegisterOffsetsOutsideTheWindowAreRefused) {
  BinderHalContext_t *b = openBinder({});
  ASSERT_NE(b, nullptr);
  // Preloaded with 0x55, so reading back 0x77 shows that the write to the last register took
  // effect.
  soc_reg_write32(soc_isp_base(kIsp) + 0xFFFC, 0x55);
  // 0xFFFC is the last aligned register, as 0xFFFC + 4 = 0x10000, the end of the window. 0x10000
  // is the first offset past it. 0xFFFF and 0x1002 are not multiples of 4; the latter lies well
  // inside the window, so it tests alignment alone. 0xFFFFFFFC + 4 wraps to 0 in 32 bits, so a
  // bounds check built on that sum would let it through.
  struct Case {
    uint32_t offset;
    RESULT write;
    uint32_t read;
  } cases[] = {
      {0xFFFC, RET_SUCCESS, 0x77}, {0x10000, RET_OUT_OF_RANGE, 0}, {0xFFFF, RET_OUT_OF_RANGE, 0},
      {0x1002, RET_OUT_OF_RANGE, 0}, {0xFFFFFFFC, RET_OUT_OF_RANGE, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.offset);
    Traces t;
    // Cleared for each case, so the access count below covers just this write and read. Zero means
    // the refusal came before the model was touched.
    soc_isp_log_clear();
    EXPECT_EQ(BinderHalWriteReg(b, c.offset, 0x77), c.write);
    EXPECT_EQ(BinderHalReadReg(b, c.offset), c.read);
    if (c.write != RET_SUCCESS) {
      EXPECT_EQ(soc_isp_access_count(), 0u);
      char w[96], r[96];  // upper-case hex, as the board formatter prints it
      snprintf(w, sizeof w, "BinderHalWriteReg ISP register address 0x%08X out of range. \n", c.offset);
      snprintf(r, sizeof r, "BinderHalReadReg ISP register address 0x%08X out of range. \n", c.offset);
      const std::string out = t.take();
      EXPECT_NE(out.find(w), std::string::npos);
      EXPECT_NE(out.find(r), std::string::npos);
    }
  }
  EXPECT_EQ(inTask([&] { return BinderHalClose(b); }), RET_SUCCESS);
}

TEST_F(Binder, TheFacadeRefusesMissingHandles) {
  Traces t;
  // Has a table but no private pointer, which reaches the second refusal that a null context never
  // gets to.
  BinderHalContext_t noPrivate = {kIsp, BinderGeneralGetOps(), nullptr, nullptr, 0};
  HalIrqCtx_t irq = {};
  uint32_t mode = 0;
  uint8_t count = 0;
  LumicIspDev_t dev = {};
  int user = 0;
  // The calls run while the array is initialized, so all traces are collected before the loop
  // compares results. The read is cast to RESULT to share the column; its expected 0 is the value
  // of a refused read.
  struct Case {
    const char *what;
    RESULT got, want;
  } cases[] = {
      {"close null", BinderHalClose(nullptr), RET_WRONG_HANDLE},
      {"write null", BinderHalWriteReg(nullptr, 0, 0), RET_WRONG_HANDLE},
      {"write no private", BinderHalWriteReg(&noPrivate, 0, 0), RET_NULL_POINTER},
      {"read null", static_cast<RESULT>(BinderHalReadReg(nullptr, 0)), 0},
      {"ioctl null", BinderHalIoctl(nullptr, 0, nullptr), RET_WRONG_HANDLE},
      {"ioctl no private", BinderHalIoctl(&noPrivate, 0, nullptr), RET_NULL_POINTER},
      {"connect null record", BinderHalConnectIrq(&noPrivate, nullptr, 0, 0, nullptr, &user), RET_NULL_POINTER},
      {"connect null user", BinderHalConnectIrq(&noPrivate, &irq, 0, 0, nullptr, nullptr), RET_NULL_POINTER},
      {"connect no private", BinderHalConnectIrq(&noPrivate, &irq, 0, 0, nullptr, &user), RET_NULL_POINTER},
      {"disconnect null record", BinderHalDisconnectIrq(&noPrivate, nullptr), RET_NULL_POINTER},
      {"add ref null", BinderHalAddRef(nullptr), RET_WRONG_HANDLE},
      {"del ref no private", BinderHalDelRef(&noPrivate), RET_NULL_POINTER},
      {"cfg status null", BinderHalCfgStatusEnable(nullptr, 1), RET_WRONG_HANDLE},
      {"update cfg no private", BinderHalUpdateCfgStatus(&noPrivate), RET_NULL_POINTER},
      {"mode null out", BinderHalGetBinderMode(&noPrivate, nullptr), RET_NULL_POINTER},
      {"set icdev null", BinderHalSetIcdev(&noPrivate, nullptr), RET_NULL_POINTER},
      {"set icdev no private", BinderHalSetIcdev(&noPrivate, &dev), RET_NULL_POINTER},
      {"isp count no private", BinderHalGetIspCnt(&noPrivate, &count), RET_NULL_POINTER},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(BinderHalGetHalHandler(nullptr), nullptr);
  EXPECT_EQ(BinderHalGetVirtualHandler(&noPrivate), nullptr);
  (void)mode;
  const std::string out = t.take();
  // Each message has to appear at least once over all the calls; which call produced it is not
  // checked.
  for (const char *m : {"Wrong Handle\n", "private pointer is NULL\n", "NULL pointer\n", "hal handler pointer is NULL\n"})
    EXPECT_NE(out.find(m), std::string::npos) << m;
  EXPECT_EQ(soc_isp_access_count(), 0u);
}

// A failing close of the virtual HAL still frees the binder and answers the failure.
TEST_F(Binder, AFailingCloseIsReportedAndTheBinderFreed) {
  BinderHalContext_t *b = openBinder({});
  ASSERT_NE(b, nullptr);
  // Fetched before the close, because the binder is freed there and could not be asked afterwards.
  HalIspContext_t *hal = BinderHalGetHalHandler(b);
  EXPECT_EQ(inTask([&] { return BinderHalDelRef(b); }), RET_SUCCESS);  // the count reaches 0
  Traces t;
  EXPECT_EQ(inTask([&] { return BinderHalClose(b); }), RET_WRONG_STATE);
  EXPECT_TRUE(t.has("failed to close hal level\n"));
  // The count is put back to 1 by hand so that HalIspClose accepts the HAL; otherwise it would
  // stay open for the tests that follow.
  hal->refCount = 1;  // close the HAL the failed close left open
  EXPECT_EQ(inTask([&] { return HalIspClose(hal); }), RET_SUCCESS);
}

}  // namespace

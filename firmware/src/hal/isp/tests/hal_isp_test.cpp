// Opened ISPs on the models: the reset pulse at open, the handlers on the ISP's lines,
// register access with and without a log, reference counts, the AXI port map.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "brn_intr.h"
#include "brn_scugic.h"
#include "fw_console_capture.h"
#include "hal_api.h"
#include "hal_fixture.h"
#include "soc_isp.h"
#include "trace.h"

namespace {

using haltest::gicView;
using haltest::inTask;

// Every level on for the scope, so the HAL's traces print.
struct Traces {
  uint32_t saved = glb_level;
  Traces() {
    glb_level = TRACE_LEVEL_INFO | TRACE_LEVEL_WARN | TRACE_LEVEL_ERROR;
    fwtest::consoleTake();
  }
  ~Traces() { glb_level = saved; }
};

std::vector<SocIspAccess> accesses() {
  std::vector<SocIspAccess> v;
  for (size_t i = 0; i < soc_isp_access_count(); i++) {
    SocIspAccess a;
    soc_isp_access_entry(i, &a);
    v.push_back(a);
  }
  return v;
}

class HalIsp : public testing::Test {
 protected:
  void SetUp() override { soc_isp_reset(); }
};

TEST_F(HalIsp, OpenPulsesTheResetAndPutsTheHandlerOnBothLines) {
  HalIspContext_t *hal = inTask([] { return HalIspOpen(2); });
  ASSERT_NE(hal, nullptr);
  EXPECT_EQ(hal->refCount, 1u);
  EXPECT_EQ(hal->refCount2, 0u);
  EXPECT_EQ(hal->ispId, 2);
  EXPECT_EQ(hal->regBase, 0xE8600000u);
  EXPECT_NE(hal->pIrqNotifier, nullptr);
  std::vector<uint32_t> resets;
  for (const SocIspAccess &a : accesses())
    if (a.isp == 2 && a.write && a.offset == 0x14) resets.push_back(a.value);
  EXPECT_EQ(resets, (std::vector<uint32_t>{0x80, 0}));
  for (unsigned line : {52u, 51u}) {
    EXPECT_EQ(BnScuGicInstance.Config->HandlerTable[line].Handler, &Isp2Irqhandle);
    EXPECT_EQ(BnScuGicInstance.Config->HandlerTable[line].CallBackRef, hal->pIrqNotifier);
    EXPECT_TRUE(gicView(line).enabled);
  }
  EXPECT_EQ(inTask([&] { return HalIspClose(hal); }), RET_SUCCESS);
  EXPECT_FALSE(gicView(52).enabled);
  EXPECT_FALSE(gicView(51).enabled);
}

TEST_F(HalIsp, AnIspBeyondFiveIsRefusedAndLeavesNothingAllocated) {
  Traces traces;
  const size_t freeBefore = xPortGetFreeHeapSize();
  EXPECT_EQ(inTask([] { return HalIspOpen(6); }), nullptr);
  EXPECT_EQ(xPortGetFreeHeapSize(), freeBefore);
  EXPECT_NE(fwtest::consoleTake().find("Not supported ISP ID \n"), std::string::npos);
  EXPECT_EQ(soc_isp_access_count(), 0u);
}

// Close is refused while references are held: it answers 0 and the ISP stays open.
TEST_F(HalIsp, ReferenceCountsHoldTheIspOpen) {
  HalIspContext_t *hal = inTask([] { return HalIspOpen(0); });
  ASSERT_NE(hal, nullptr);
  inTask([&] {
    EXPECT_EQ(HalAddRef(hal, 0), RET_SUCCESS);
    EXPECT_EQ(hal->refCount, 2u);
    EXPECT_EQ(HalAddRef(hal, 3), RET_SUCCESS);  // types 1 and 3 share the count
    EXPECT_EQ(hal->refCount, 3u);
    EXPECT_EQ(HalIspClose(hal), RET_SUCCESS);
    EXPECT_EQ(hal->refCount, 3u);
    EXPECT_TRUE(gicView(107).enabled);
    EXPECT_EQ(HalDelRef(hal, 1), RET_SUCCESS);
    EXPECT_EQ(HalDelRef(hal, 0), RET_SUCCESS);
    EXPECT_EQ(hal->refCount, 1u);
    return 0;
  });
  EXPECT_EQ(inTask([&] { return HalIspClose(hal); }), RET_SUCCESS);
  EXPECT_FALSE(gicView(107).enabled);
}

TEST_F(HalIsp, ReferenceCallsRefuseWhatTheyCannotCount) {
  HalIspContext_t *hal = inTask([] { return HalIspOpen(1); });
  ASSERT_NE(hal, nullptr);
  Traces traces;
  struct Case {
    const char *what;
    RESULT (*call)(HalIspContext_t *, uint8_t);
    HalIspContext_t *ctx;
    uint8_t type;
    RESULT want;
  } cases[] = {
      {"add type 4", HalAddRef, hal, 4, RET_INVALID_PARM},
      {"del type 4", HalDelRef, hal, 4, RET_INVALID_PARM},
      {"add type 2 (an ISP never counts it)", HalAddRef, hal, 2, RET_WRONG_STATE},
      {"del type 2", HalDelRef, hal, 2, RET_WRONG_STATE},
      {"add null", HalAddRef, nullptr, 0, RET_NULL_POINTER},
      {"del null", HalDelRef, nullptr, 0, RET_NULL_POINTER},
  };
  for (const Case &c : cases) EXPECT_EQ(inTask([&] { return c.call(c.ctx, c.type); }), c.want) << c.what;
  EXPECT_NE(fwtest::consoleTake().find("HalAddRef Wrong deivce type!\n"), std::string::npos);
  EXPECT_EQ(hal->refCount, 1u);
  inTask([&] {
    EXPECT_EQ(HalDelRef(hal, 0), RET_SUCCESS);
    EXPECT_EQ(HalDelRef(hal, 0), RET_WRONG_STATE);  // never below 0
    EXPECT_EQ(HalAddRef(hal, 0), RET_WRONG_STATE);  // nor raised from 0
    EXPECT_EQ(HalIspClose(hal), RET_WRONG_STATE);
    return 0;
  });
  hal->refCount = 1;
  EXPECT_EQ(inTask([&] { return HalIspClose(hal); }), RET_SUCCESS);
  EXPECT_EQ(HalIspClose(nullptr), RET_NULL_POINTER);
}

TEST_F(HalIsp, RegistersAreReachedAtTheWindowWithAnOptionalLog) {
  HalIspContext_t *hal = inTask([] { return HalIspOpen(5); });
  ASSERT_NE(hal, nullptr);
  soc_isp_reset();
  fwtest::consoleTake();
  EXPECT_EQ(HalWriteReg(hal, 0x1234, 5), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(5, 0x1234), 5u);
  EXPECT_EQ(HalReadReg(hal, 0x1234), 5u);
  EXPECT_EQ(fwtest::consoleTake(), "");  // no log attached: nothing printed

  char *text = nullptr;
  size_t size = 0;
  hal->regLog = open_memstream(&text, &size);
  ASSERT_NE(hal->regLog, nullptr);
  HalWriteReg(hal, 0x400, 0xABC);
  HalReadReg(hal, 0x5C4);
  const uint32_t table[] = {0x11, 0x22};
  EXPECT_EQ(HalWriteRegTable(hal, 0x2214, table, 2), RET_SUCCESS);
  fclose(hal->regLog);
  hal->regLog = nullptr;
  EXPECT_STREQ(text, "0 00000400 00000abc\n1 000005c4 00000000\n0 00002214 00000011\n0 00002214 00000022\n");
  free(text);

  EXPECT_EQ(HalReadReg(nullptr, 0), static_cast<uint32_t>(RET_NULL_POINTER));
  EXPECT_EQ(HalWriteReg(nullptr, 0, 0), RET_NULL_POINTER);
  EXPECT_EQ(HalWriteRegTable(nullptr, 0x2214, table, 2), RET_NULL_POINTER);
  EXPECT_EQ(soc_isp_access_count(), 6u);

  // Without a log: the words reach the one register in order, as single writes would.
  const uint32_t words[] = {7, 8, 9};
  EXPECT_EQ(HalWriteRegTable(hal, 0x2218, words, 3), RET_SUCCESS);
  EXPECT_EQ(HalWriteRegTable(hal, 0x2218, words, 0), RET_SUCCESS);
  ASSERT_EQ(soc_isp_access_count(), 9u);
  for (size_t i = 0; i < 3; i++) {
    SocIspAccess a = {};
    ASSERT_EQ(soc_isp_access_entry(6 + i, &a), 0);
    EXPECT_EQ(a.isp, 5u);
    EXPECT_EQ(a.write, 1u);
    EXPECT_EQ(a.offset, 0x2218u);
    EXPECT_EQ(a.value, words[i]);
  }
  EXPECT_EQ(inTask([&] { return HalIspClose(hal); }), RET_SUCCESS);
}

TEST(HalAxiPort, EachPathHasItsPort) {
  const uint8_t ports[] = {0, 4, 8, 9, 13, 7};
  for (uint32_t path = 0; path < 6; path++) {
    uint8_t port = 0xEE;
    EXPECT_EQ(HalPathAxiPortIdGet(nullptr, path, &port), RET_SUCCESS);
    EXPECT_EQ(port, ports[path]) << path;
  }
  uint8_t port = 0xEE;
  EXPECT_EQ(HalPathAxiPortIdGet(nullptr, 6, &port), RET_OUT_OF_RANGE);
  EXPECT_EQ(port, 0xEE);
  EXPECT_EQ(HalPathAxiPortIdGet(nullptr, 0, nullptr), RET_NULL_POINTER);
}

// The soft reset pulses the reset register of the ISP it is given.
TEST_F(HalIsp, TheSoftResetPulsesTheNamedIsp) {
  EXPECT_EQ(inTask([] { return HalIspSoftReset(4); }), RET_SUCCESS);
  const std::vector<SocIspAccess> a = accesses();
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].isp, 4);
  EXPECT_EQ(a[0].offset, 0x14u);
  EXPECT_EQ(a[0].value, 0x80u);
  EXPECT_EQ(a[1].value, 0u);
  EXPECT_EQ(inTask([] { return HalIspSoftReset(6); }), RET_INVALID_PARM);
  EXPECT_EQ(soc_isp_access_count(), 2u);
}

// ISP 4 also takes the tile-2 lines 83 and 82, but line 82 is this core's kernel tick: it
// stays with the tick, before and after the ISP's close.
TEST_F(HalIsp, TheTileLinesLeaveTheKernelTickAlone) {
  rtosRunAsTask([] {});  // the scheduler, and with it the tick on line 82
  const BnScuGic_VectorTableEntry tick = BnScuGicInstance.Config->HandlerTable[82];
  ASSERT_NE(tick.Handler, nullptr);
  HalIspContext_t *hal = inTask([] { return HalIspOpen(4); });
  ASSERT_NE(hal, nullptr);
  EXPECT_EQ(BnScuGicInstance.Config->HandlerTable[82].Handler, tick.Handler);
  EXPECT_EQ(BnScuGicInstance.Config->HandlerTable[84].Handler, &Isp4Irqhandle);
  EXPECT_TRUE(gicView(83).enabled);
  EXPECT_EQ(inTask([&] { return HalIspClose(hal); }), RET_SUCCESS);
  EXPECT_FALSE(gicView(83).enabled);
  EXPECT_TRUE(gicView(82).enabled);
  const TickType_t before = inTask([] { return xTaskGetTickCount(); });
  EXPECT_TRUE(haltest::eventually([&] { return inTask([] { return xTaskGetTickCount(); }) > before; }));
}

}  // namespace

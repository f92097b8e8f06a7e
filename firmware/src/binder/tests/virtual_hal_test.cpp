// The virtual HAL on the models of core 9: its types, the facade's refusals, the direct
// operations and the masking sequence around the six safety-sensitive registers.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "routing_fixture.h"
#include "virtual_hal_api.h"

namespace {

using haltest::inTask;
using routingtest::Traces;
using routingtest::Write;

// The tests open this ISP and read its access log, so a write landing on another ISP would show up
// as missing.
constexpr uint8_t kVirtualIsp = 1;

// Each test starts from a reset model and owns at most one context, kept in v_ and closed in
// TearDown.
class VirtualHal : public testing::Test {
 protected:
  void SetUp() override { soc_isp_reset(); }
  void TearDown() override {
    // v_ stays null in tests that never call open() and when opening fails, so there is nothing to
    // close then.
    if (v_) {
      EXPECT_EQ(inTask([&] { return VirtualHalClose(v_); }), RET_SUCCESS);
    }
  }
  // Call it once per test: a second call would overwrite v_ and leave the first context unclosed.
  // The log is cleared after opening, so the exact access lists below hold only the test's own
  // accesses. A failed open returns null, which callers assert on.
  VirtualHalContext_t *open() {
    VirtualHalOpenConfig_t cfg = {};
    v_ = inTask([&] { return VirtualHalOpen(kVirtualIsp, VIRTUAL_HAL_TYPE_GENERAL, &cfg); });
    soc_isp_log_clear();
    return v_;
  }
  VirtualHalContext_t *v_ = nullptr;
};

TEST_F(VirtualHal, TypesBindTheirTablesOrFailCleanly) {
  Traces t;
  // Baseline for the whole table: after each case, opened or refused, the free heap must be back
  // at exactly this figure, so a partly built context has to be released too.
  const size_t heap = routingtest::freeHeap();
  struct Case {
    uint32_t type;
    bool opens;
    const char *message;
  } cases[] = {
      {VIRTUAL_HAL_TYPE_GENERAL, true, ""},
      {VIRTUAL_HAL_TYPE_MCM, false, "failed to open hal level\n"},  // a device needs its open record
      {2, false, "The bind ops type is not supported 2\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    // Held in a local and not in v_, so the loop must close it itself before the heap is compared.
    VirtualHalContext_t *v = inTask([&] { return VirtualHalOpen(kVirtualIsp, c.type, nullptr); });
    EXPECT_EQ(v != nullptr, c.opens);
    EXPECT_TRUE(t.has(c.message));
    if (v) {
      // A starting value the getter has to overwrite for the comparison with the type to hold.
      uint32_t mode = 9;
      EXPECT_EQ(VirtualHalGetVirtualMode(v, &mode), RET_SUCCESS);
      EXPECT_EQ(mode, c.type);
      EXPECT_NE(VirtualHalGetHalHandler(v), nullptr);
      EXPECT_EQ(inTask([&] { return VirtualHalClose(v); }), RET_SUCCESS);
    }
    EXPECT_EQ(routingtest::freeHeap(), heap);
  }
}

TEST_F(VirtualHal, TheFacadeRefusesMissingHandles) {
  Traces t;
  // Has an ISP number and an operations table but a null private pointer, which separates the two
  // refusals: a null context mostly gives RET_WRONG_HANDLE, this one RET_NULL_POINTER. The event
  // and cfg status rows are the exceptions.
  VirtualHalContext_t noPrivate = {kVirtualIsp, VirtualGeneralGetOps(), nullptr, 0};
  uint32_t mode = 0;
  HalIrqCtx_t irq = {};
  struct Case {
    const char *what;
    // The calls run while the table is being built, so the loop only compares results and the
    // trace checks after it cover all rows together. A refused read has no error code to return
    // and gives 0.
    RESULT got, want;
  } cases[] = {
      {"write null", VirtualHalWriteReg(nullptr, 0x10, 1), RET_WRONG_HANDLE},
      {"write no private", VirtualHalWriteReg(&noPrivate, 0x10, 1), RET_NULL_POINTER},
      {"raw write null", VirtualHalRawWriteReg(nullptr, 0x10, 1), RET_WRONG_HANDLE},
      {"table write no private", VirtualHalWriteTblAll(&noPrivate, 0x10, &mode, 1), RET_NULL_POINTER},
      {"read null", static_cast<RESULT>(VirtualHalReadReg(nullptr, 0x10)), 0},
      {"close null", VirtualHalClose(nullptr), RET_WRONG_HANDLE},
      {"close no private", VirtualHalClose(&noPrivate), RET_NULL_POINTER},
      {"connect null user", VirtualHalConnectIrq(&noPrivate, &irq, 0, 0, nullptr, nullptr), RET_NULL_POINTER},
      {"disconnect null record", VirtualHalDisconnectIrq(&noPrivate, nullptr), RET_NULL_POINTER},
      {"add ref null", VirtualHalAddRef(nullptr), RET_WRONG_HANDLE},
      {"del ref no private", VirtualHalDelRef(&noPrivate), RET_NULL_POINTER},
      {"event null record", VirtualHalEventGenerator(&noPrivate, nullptr, 0, 0), RET_WRONG_HANDLE},
      {"cfg status null", VirtualHalCfgStatusEnable(nullptr, 1), RET_NULL_POINTER},
      {"mode null out", VirtualHalGetVirtualMode(&noPrivate, nullptr), RET_NULL_POINTER},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_TRUE(t.has("Wrong Handle\n"));
  EXPECT_TRUE(t.has("private pointer is NULL\n"));
  // A refusal has to come before any register access.
  EXPECT_EQ(soc_isp_access_count(), 0u);
}

TEST_F(VirtualHal, DirectOperationsReachTheHardwareIsp) {
  VirtualHalContext_t *v = open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(VirtualHalWriteReg(v, 0x1318, 7), RET_SUCCESS);
  EXPECT_EQ(VirtualHalRawWriteReg(v, 0x131C, 8), RET_SUCCESS);
  EXPECT_EQ(VirtualHalReadReg(v, 0x1318), 7u);
  EXPECT_EQ(VirtualHalRawReadReg(v, 0x131C), 8u);
  EXPECT_EQ(VirtualHalReadTbl(v, 0x1318), 7u);  // a plain read
  const uint32_t words[6] = {1, 2, 3, 4, 5, 6};
  soc_isp_log_clear();
  // 0x10005 keeps its low 16 bits, 5, so the sixth word stays unwritten; the uncut count would
  // read far past the array.
  EXPECT_EQ(VirtualHalWriteTblAll(v, 0x2968, words, 0x10005), RET_SUCCESS);  // the count is cut to 16 bits
  // All five words go to the same offset, in array order: the table is filled through one
  // register.
  EXPECT_EQ(routingtest::writes(kVirtualIsp),
            (std::vector<Write>{{0x2968, 1}, {0x2968, 2}, {0x2968, 3}, {0x2968, 4}, {0x2968, 5}}));
  soc_isp_log_clear();
  // A count of zero succeeds without touching the register.
  EXPECT_EQ(VirtualHalWriteTblAll(v, 0x2968, words, 0), RET_SUCCESS);
  EXPECT_TRUE(routingtest::writes(kVirtualIsp).empty());
  Traces t;
  EXPECT_EQ(VirtualHalCfgStatusEnable(v, 1), RET_SUCCESS);
  EXPECT_TRUE(t.has("not support cfgStatusEnable\n"));
  EXPECT_EQ(VirtualHalUpdateCfgStatus(v), RET_SUCCESS);
  EXPECT_TRUE(t.has("not support updateCfgStatus\n"));
}

// The masked registers are written between the masking writes; the clears name only the
// bits that were not raised before the write, and the masks get their old values back.
TEST_F(VirtualHal, MaskedRegistersAreBracketedBySafetyMasking) {
  VirtualHalContext_t *v = open();
  ASSERT_NE(v, nullptr);
  // Both masks start with the bit that the sequence drops, so its effect shows: 0xFF without 0x20
  // is 0xDF, and 0x0F without 0x04 is 0x0B.
  soc_reg_write32(soc_isp_base(kVirtualIsp) + 0x5B40, 0xFF);
  soc_reg_write32(soc_isp_base(kVirtualIsp) + 0x5BCC, 0x0F);
  for (uint32_t off : {0x1314u, 0x1430u, 0x14E8u, 0x1604u, 0x1750u, 0x5004u}) {
    SCOPED_TRACE(off);
    soc_isp_log_clear();
    EXPECT_EQ(VirtualHalWriteReg(v, off, 0xAB), RET_SUCCESS);
    const auto a = routingtest::accesses(kVirtualIsp);
    // Four reads and seven writes.
    ASSERT_EQ(a.size(), 11u);
    // The two masks are read to be restored later, the two raw status registers to learn which
    // bits were already up. These reads must precede the first write, or a bit raised by the write
    // itself would look like an older fault.
    const uint32_t reads[] = {0x5B40, 0x5BCC, 0x5B44, 0x5BD0};
    for (int i = 0; i < 4; i++) {
      EXPECT_FALSE(a[i].write);
      EXPECT_EQ(a[i].offset, reads[i]);
    }
    // Nothing was raised beforehand, so both clears appear. They come before the masks are
    // restored, so a bit caused by the register write is gone by the time its mask opens again.
    EXPECT_EQ(routingtest::writes(kVirtualIsp), (std::vector<Write>{{0x5B40, 0xDF},
                                                             {0x5BCC, 0x0B},
                                                             {off, 0xAB},
                                                             {0x5B50, 0x20},
                                                             {0x5BDC, 0x04},
                                                             {0x5B40, 0xFF},
                                                             {0x5BCC, 0x0F}}));
  }
  soc_isp_log_clear();
  EXPECT_EQ(VirtualHalRawWriteReg(v, 0x5004, 1), RET_SUCCESS);  // raw writes are masked alike
  EXPECT_EQ(routingtest::writes(kVirtualIsp).size(), 7u);
  soc_isp_log_clear();
  EXPECT_EQ(VirtualHalWriteReg(v, 0x1318, 1), RET_SUCCESS);
  EXPECT_EQ(routingtest::writes(kVirtualIsp), (std::vector<Write>{{0x1318, 1}}));
}

TEST_F(VirtualHal, AFaultRaisedBeforeAMaskedWriteSurvivesIt) {
  VirtualHalContext_t *v = open();
  ASSERT_NE(v, nullptr);
  struct Case {
    const char *what;
    // status is where the fault is raised, and clear is the one clear still expected, which
    // belongs to the other monitor.
    uint32_t status, bit, clear;
  } cases[] = {{"level 1", 0x5B48, 0x20, 0x5BDC}, {"parity", 0x5BD4, 0x04, 0x5B50}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the first case's raised bit would still be up in the second and suppress the
    // clear expected there.
    soc_isp_reset();
    ASSERT_EQ(soc_isp_set_raw(kVirtualIsp, c.status, c.bit), 0);
    EXPECT_EQ(VirtualHalWriteReg(v, 0x1314, 5), RET_SUCCESS);
    // The raw register sits four bytes below the status: 0x5B48 gives 0x5B44, 0x5BD4 gives 0x5BD0.
    EXPECT_EQ(soc_isp_peek(kVirtualIsp, c.status - 4), c.bit);  // the raw bit is still there
    std::vector<uint32_t> clears;
    for (const Write &w : routingtest::writes(kVirtualIsp))
      if (w.offset == 0x5B50 || w.offset == 0x5BDC) clears.push_back(w.offset);
    EXPECT_EQ(clears, std::vector<uint32_t>{c.clear});  // only the other monitor's clear
  }
}

// Another thread's writes of the mask registers never fall inside a masking sequence.
TEST_F(VirtualHal, MaskWritesAreSerialisedWithTheSequence) {
  VirtualHalContext_t *v = open();
  ASSERT_NE(v, nullptr);
  // Keeps both mask registers, which the scan below needs, and drops the 0x1314 writes.
  soc_isp_log_filter(0x5B40, 0x5BD4);
  // Holds the other thread back until the masking loop is about to start, so that the two loops
  // overlap.
  std::atomic<bool> go{false};
  std::thread other([&] {
    rtosRunAsTask([&] {
      while (!go.load()) osTaskYield();
      for (uint32_t i = 0; i < 200; i++) VirtualHalWriteReg(v, 0x5B40, 0x1000 | i);
    });
  });
  inTask([&] {
    go.store(true);
    for (int i = 0; i < 200; i++) VirtualHalWriteReg(v, 0x1314, i);
    return 0;
  });
  other.join();
  // A sequence runs from its read of 0x5B40 to its second write of 0x5BCC and writes 0x5B40
  // twice itself (mask, restore); a third write inside would be the other thread's.
  bool inside = false;
  int maskWrites = 0, parityWrites = 0, foreign = 0, sequences = 0;
  for (const SocIspAccess &x : routingtest::accesses(kVirtualIsp)) {
    // Only a masking sequence reads this register; the other thread's plain writes do not, so each
    // read marks one sequence.
    if (!x.write && x.offset == 0x5B40) {
      inside = true;
      maskWrites = parityWrites = 0;
      sequences++;
    } else if (inside && x.write && x.offset == 0x5B40 && ++maskWrites > 2) {
      // The count exposes an intruder wherever it lands: mask, foreign, restore makes three writes
      // just as foreign, mask, restore does. Writes between sequences are ignored because inside
      // is false.
      foreign++;
    } else if (inside && x.write && x.offset == 0x5BCC && ++parityWrites == 2) {
      inside = false;
    }
  }
  // One sequence per masked write; this also shows that the log held them all, so zero foreign
  // writes means something.
  EXPECT_EQ(sequences, 200);
  EXPECT_EQ(foreign, 0);
  soc_isp_log_filter(0, 0);
}

TEST_F(VirtualHal, ConnectRefusesANullUserContextBeforeTheHal) {
  VirtualHalContext_t *v = open();
  ASSERT_NE(v, nullptr);
  HalIrqCtx_t irq = {};
  irq.isrSrc = 0;
  // The context is open and the handler valid, so the null user context alone can cause the
  // refusal.
  EXPECT_EQ(VirtualHalConnectIrq(v, &irq, 0, 0, [](HalIrqCtx_t *) { return 0; }, nullptr), RET_NULL_POINTER);
  // Still null from the zeroed record: the HAL never took it over.
  EXPECT_EQ(irq.halHandle, nullptr);
}

}  // namespace

// The ISP register windows and the system-control words as firmware sees them through the
// register bus: read-back, status groups, trigger bits, reset, lines and the logs.
#include <gtest/gtest.h>

#include <vector>

#include "soc/gic.h"
#include "soc_bus.h"
#include "soc_isp.h"
#include "soc_sysctl.h"

namespace {

// Writes and reads device registers as firmware would and checks that the read-back, the interrupt
// lines and the access logs agree. Tests stimulate the model two ways: bus writes to register
// addresses, and direct model calls that raise raw bits or set masks. This helper closes the loop
// by asking the interrupt controller for the present level of a line. The fixture resets both
// models before each of its tests, while the two suites without it attach what they need
// themselves.
bool line(unsigned id) {
  SocGicIrqView v = {};
  soc_gic_irq_view(id, &v);
  return v.line;
}

class IspModel : public testing::Test {
 protected:
  void SetUp() override {
    // The static initialiser attaches the controller on the first test only; later tests check the
    // stored result again. The two attaches below run before each test, so they must keep
    // returning 0 when repeated.
    static const int gic = soc_gic_attach();  // once per process
    ASSERT_EQ(gic, 0);
    ASSERT_EQ(soc_isp_attach(), 0);
    ASSERT_EQ(soc_sysctl_attach(), 0);
    soc_isp_reset();
    soc_sysctl_reset();
  }
  static uint32_t reg(unsigned isp, uint32_t off) { return soc_isp_base(isp) + off; }
};

TEST_F(IspModel, SixWindowsAtTheirBasesReadBack) {
  const uint32_t bases[] = {0xE8500000, 0xE8510000, 0xE8600000, 0xE8610000, 0xE8700000, 0xE8710000};
  // All six windows are written before any is read, so two windows sharing storage would show the
  // later value in the earlier one.
  for (unsigned i = 0; i < 6; i++) {
    EXPECT_EQ(soc_isp_base(i), bases[i]);
    EXPECT_STREQ(soc_bus_owner(bases[i] + 0xFFFC), "isp");
    soc_reg_write32(bases[i] + 0x1234, 0xA5A50000u + i);
  }
  for (unsigned i = 0; i < 6; i++) EXPECT_EQ(soc_reg_read32(bases[i] + 0x1234), 0xA5A50000u + i);
  EXPECT_EQ(soc_isp_base(6), 0u);
}

// Status = raw AND mask; the clear register clears raw bits written as 1; both lines follow.
TEST_F(IspModel, StatusIsRawAndMaskAndClearsByWritingOnes) {
  struct Case {
    uint32_t mask, raw, status, clear;
    unsigned line;
  } cases[] = {
      {0x05BC, 0x05C0, 0x05C4, 0x05C8, 0}, {0x16C0, 0x16C8, 0x16D0, 0x16D8, 0}, {0x16E8, 0x16EC, 0x16F0, 0x16F4, 0},
      {0x56D0, 0x56D4, 0x56D8, 0x56DC, 0}, {0x3D6C, 0x3D70, 0x3D74, 0x3D78, 0}, {0x5BB8, 0x5BBC, 0x5BC0, 0x5BC8, 1},
      {0x5B40, 0x5B44, 0x5B48, 0x5B50, 1},
  };
  constexpr unsigned kIsp = 3;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.status);
    // Groups are tested on ISP 3 one after another and several share a line, so each must start
    // with that line low.
    const unsigned id = soc_isp_irq_line(kIsp, c.line);
    // The group is named by its status offset, although the bits land in its raw word.
    ASSERT_EQ(soc_isp_set_raw(kIsp, c.status, 0xF0), 0);
    EXPECT_EQ(soc_reg_read32(reg(kIsp, c.raw)), 0xF0u);
    EXPECT_EQ(soc_reg_read32(reg(kIsp, c.status)), 0u);
    EXPECT_FALSE(line(id));  // masked
    // Unmasking alone raises the line for bits already pending: 0xF0 & 0x3C = 0x30.
    soc_reg_write32(reg(kIsp, c.mask), 0x3C);
    EXPECT_EQ(soc_reg_read32(reg(kIsp, c.status)), 0x30u);
    EXPECT_TRUE(line(id));
    soc_reg_write32(reg(kIsp, c.status), 0);  // read only
    // Clearing 0x10 leaves raw 0xE0 and status 0x20, so the line stays high until the last
    // unmasked bit goes.
    soc_reg_write32(reg(kIsp, c.clear), 0x10);
    EXPECT_EQ(soc_reg_read32(reg(kIsp, c.raw)), 0xE0u);
    EXPECT_EQ(soc_reg_read32(reg(kIsp, c.clear)), 0u);
    EXPECT_TRUE(line(id));
    // Raw is now 0xC0, which the mask 0x3C hides entirely, so the line drops with raw bits still
    // set.
    soc_reg_write32(reg(kIsp, c.clear), 0x20);
    EXPECT_EQ(soc_reg_read32(reg(kIsp, c.status)), 0u);
    EXPECT_FALSE(line(id));
    soc_reg_write32(reg(kIsp, c.clear), 0xFFFFFFFF);
  }
  EXPECT_EQ(soc_isp_set_raw(kIsp, 0x5C0, 1), -EINVAL);  // the raw word, not a status
  EXPECT_EQ(soc_isp_set_raw(6, 0x5C4, 1), -EINVAL);
}

TEST_F(IspModel, EachIspRaisesItsOwnTwoLines) {
  const unsigned lines[6][2] = {{107, 106}, {109, 108}, {52, 51}, {54, 53}, {84, 85}, {87, 86}};
  for (unsigned i = 0; i < 6; i++) {
    EXPECT_EQ(soc_isp_irq_line(i, 0), lines[i][0]);
    EXPECT_EQ(soc_isp_irq_line(i, 1), lines[i][1]);
    // One bit is unmasked on both lines of every ISP, so a raise that reached the wrong ISP would
    // be visible below.
    ASSERT_EQ(soc_isp_set_mask(i, 0x5C4, 1), 0);
    ASSERT_EQ(soc_isp_set_mask(i, 0x5B5C, 1), 0);
  }
  ASSERT_EQ(soc_isp_set_raw(4, 0x5B5C, 1), 0);
  for (unsigned i = 0; i < 6; i++) {
    EXPECT_FALSE(line(lines[i][0]));
    EXPECT_EQ(line(lines[i][1]), i == 4);
  }
  ASSERT_EQ(soc_isp_set_raw(2, 0x5C4, 1), 0);
  EXPECT_TRUE(line(52));
  EXPECT_FALSE(line(51));
}

TEST_F(IspModel, TriggerBitsActOnTheWriteAndReadBackAsZero) {
  // Bits 8 to 10 (0x700) drop out of the read-back, and the other written bits stay.
  soc_reg_write32(reg(0, 0x400), 0x0000F701);
  EXPECT_EQ(soc_reg_read32(reg(0, 0x400)), 0x0000F001u);
  soc_reg_write32(reg(0, 0x1300), 0x0000C001);
  EXPECT_EQ(soc_reg_read32(reg(0, 0x1300)), 0x00004001u);
  // 0xFF reads back as 0x5D, so bits 1, 5 and 7 are the triggers here.
  soc_reg_write32(reg(0, 0x5700), 0xFF);
  EXPECT_EQ(soc_reg_read32(reg(0, 0x5700)), 0x5Du);
  SocIspAccess a = {};
  ASSERT_EQ(soc_isp_access_entry(0, &a), 0);
  EXPECT_EQ(a.value, 0x0000F701u);  // the log keeps what was written
}

TEST_F(IspModel, TheResetRegisterClearsAndHoldsTheIsp) {
  soc_reg_write32(reg(1, 0x100), 7);
  ASSERT_EQ(soc_isp_set_mask(1, 0x16D0, 0xFF), 0);
  ASSERT_EQ(soc_isp_set_raw(1, 0x16D0, 0x41), 0);
  ASSERT_TRUE(line(109));
  // Asserting reset drops the line and zeroes the other registers, but this register keeps its own
  // value so firmware can read the reset state.
  soc_reg_write32(reg(1, SOC_ISP_RESET_REG), SOC_ISP_RESET_ASSERT);
  EXPECT_FALSE(line(109));
  EXPECT_EQ(soc_reg_read32(reg(1, 0x100)), 0u);
  EXPECT_EQ(soc_reg_read32(reg(1, SOC_ISP_RESET_REG)), SOC_ISP_RESET_ASSERT);
  soc_reg_write32(reg(1, 0x100), 9);  // ignored while in reset
  EXPECT_EQ(soc_reg_read32(reg(1, 0x100)), 0u);
  soc_reg_write32(reg(1, SOC_ISP_RESET_REG), 0);
  soc_reg_write32(reg(1, 0x100), 9);
  EXPECT_EQ(soc_reg_read32(reg(1, 0x100)), 9u);
  EXPECT_EQ(soc_reg_read32(reg(0, 0x100)), 0u);
}

TEST_F(IspModel, EveryAccessIsLoggedInOrder) {
  soc_reg_write32(reg(5, 0x10), 1);
  (void)soc_reg_read32(reg(2, 0x10));
  soc_reg_write32(reg(2, 0x5C8), 4);
  // The fields are ISP, write flag, offset, value and source. The read logs 0 because the earlier
  // write to offset 0x10 went to ISP 5, not ISP 2.
  const std::vector<SocIspAccess> want = {{5, 1, 0x10, 1, SOC_ISP_BY_BUS}, {2, 0, 0x10, 0, SOC_ISP_BY_BUS}, {2, 1, 0x5C8, 4, SOC_ISP_BY_BUS}};
  ASSERT_EQ(soc_isp_access_count(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    SocIspAccess a = {};
    ASSERT_EQ(soc_isp_access_entry(i, &a), 0);
    EXPECT_EQ(a.isp, want[i].isp);
    EXPECT_EQ(a.write, want[i].write);
    EXPECT_EQ(a.offset, want[i].offset);
    EXPECT_EQ(a.value, want[i].value);
    EXPECT_EQ(a.source, want[i].source);
  }
  SocIspAccess a;
  // Valid indexes end at count - 1.
  EXPECT_EQ(soc_isp_access_entry(want.size(), &a), -ERANGE);
}

// A block written to a table's data port is what the same words written one by one are: each
// word logged, stored from the start word on, those past the table's end dropped; a paused log
// keeps none of them and the table still takes them.
TEST_F(IspModel, ABlockToADataPortIsItsWordsOneByOne) {
  constexpr uint32_t kPort = 0x2214, kStart = 0x2204, kWords = 1122;
  const uint32_t values[] = {11, 12, 13, 14, 15};
  auto run = [&](unsigned isp, bool block) {
    // Starting at 1119 of 1122 leaves room for 11, 12 and 13; 14 and 15 fall past the end.
    soc_reg_write32(reg(isp, kStart), kWords - 3);
    if (block) {
      soc_reg_write32_block(reg(isp, kPort), values, 5);
    } else {
      for (uint32_t v : values) soc_reg_write32(reg(isp, kPort), v);
    }
  };
  run(0, false);
  run(1, true);
  // Each run logs one start write and five data words, dropped ones included, so entry i of the
  // first run pairs with i + 6 of the second.
  ASSERT_EQ(soc_isp_access_count(), 12u);
  for (size_t i = 0; i < 6; i++) {
    SocIspAccess one = {}, blocked = {};
    ASSERT_EQ(soc_isp_access_entry(i, &one), 0);
    ASSERT_EQ(soc_isp_access_entry(i + 6, &blocked), 0);
    EXPECT_EQ(one.isp, 0u);
    EXPECT_EQ(blocked.isp, 1u);
    EXPECT_EQ(blocked.write, one.write) << i;
    EXPECT_EQ(blocked.offset, one.offset) << i;
    EXPECT_EQ(blocked.value, one.value) << i;
    EXPECT_EQ(blocked.source, one.source) << i;
  }
  for (unsigned isp : {0u, 1u})
    for (uint32_t k = 0; k < 3; k++) {
      uint32_t word = 0;
      ASSERT_EQ(soc_isp_table_read(isp, kPort, kWords - 3 + k, &word), 0);
      EXPECT_EQ(word, values[k]) << "isp " << isp << " word " << k;
    }
  soc_isp_log_clear();
  soc_isp_log_pause(1);
  soc_reg_write32(reg(2, kStart), 0);
  soc_reg_write32_block(reg(2, kPort), values, 5);
  // Resuming must not bring back the paused accesses, so the count is read only afterwards.
  soc_isp_log_pause(0);
  EXPECT_EQ(soc_isp_access_count(), 0u);
  uint32_t word = 0;
  ASSERT_EQ(soc_isp_table_read(2, kPort, 4, &word), 0);
  EXPECT_EQ(word, 15u);
}

TEST(IspModelFaults, ANarrowAccessFaults) {
  ASSERT_EQ(soc_isp_attach(), 0);
  // Death tests run the statement in a child process, so the fault does not end the test run. The
  // first access has the wrong width, the second an address that is not a multiple of four.
  EXPECT_DEATH(soc_reg_write16(0xE8500000, 1), "soc: fault");
  EXPECT_DEATH(soc_reg_read32(0xE8500002), "soc: fault");
}

TEST(SysctlModel, BlocksAndDemuxWordsReadBackAndLogWrites) {
  ASSERT_EQ(soc_sysctl_attach(), 0);
  soc_sysctl_reset();
  const uint32_t blocks[] = {0xE8581000, 0xE8583094, 0xE8681000, 0xE8683094, 0xE8781000, 0xE8783094};
  for (unsigned i = 0; i < 6; i++) {
    EXPECT_EQ(soc_sysctl_block_base(i), blocks[i]);
    // Values differ per block and per offset, so overlapping blocks would fail the read-back.
    soc_reg_write32(blocks[i] + 0x94, i + 1);
    soc_reg_write32(blocks[i] + 0x04, 0x10 + i);
  }
  soc_reg_write32(0xE8682030, 1);
  for (unsigned i = 0; i < 6; i++) {
    EXPECT_EQ(soc_reg_read32(blocks[i] + 0x94), i + 1);
    EXPECT_EQ(soc_sysctl_peek(blocks[i] + 0x04), 0x10 + i);
  }
  EXPECT_EQ(soc_reg_read32(0xE8682030), 1u);
  // Six blocks with two writes each plus the single word make 13; the reads above add nothing, and
  // entry 12 is the last write.
  ASSERT_EQ(soc_sysctl_write_count(), 13u);
  SocSysctlWrite w = {};
  ASSERT_EQ(soc_sysctl_write_entry(12, &w), 0);
  EXPECT_EQ(w.pa, 0xE8682030u);
  // The first address past the block belongs to no device, so reading it faults instead of
  // returning a value.
  EXPECT_EQ(soc_bus_owner(blocks[0] + SOC_SYSCTL_BLOCK_SIZE), nullptr);
  EXPECT_DEATH(soc_reg_read32(blocks[0] + SOC_SYSCTL_BLOCK_SIZE), "soc: fault");
}

}  // namespace

// The driver's control table, built on the host: every row as it stood before the table was
// written with each module's status controls expanded from its manual ones, and every control
// as the independent list of expected controls gives it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <linux/kernel.h>
#include <linux/limits.h>

#include "ovra_ctrl.h"
}
#include "expected_controls.h"
#include "ovra_tesk_uapi.h"

namespace {

const char *const kKinds[] = {"bool", "int", "string", "u8", "u16", "u32"};
const char *const kAccess[] = {"NONE", "GET", "SET", "RW"};
const char *const kServe[] = {"EVENT", "RAW_REG", "BLS_BIT_WIDTH", "SENSOR_NAME", "SENSOR_MODE", "SENSOR_NUMBER",
                              "SENSOR_LIST"};

std::string hex(uint32_t v) {
  char b[16];
  snprintf(b, sizeof b, "0x%08x", v);
  return b;
}

std::string dims(const uint32_t (&d)[4]) {
  std::string out = "{";
  for (uint32_t n : d)
    if (n) out += " " + std::to_string(n);
  return out + " }";
}

// One row as text: id, name, kind, range, default, dims, module, access, server.
std::string describe(const ovra_ctrl_row &r) {
  const ovra_ctrl_module &m = ovra_ctrl_modules[r.module];
  return hex(m.base + r.offset) + " " + r.name + " " + kKinds[r.kind] + " " + std::to_string(r.min) + " " +
         std::to_string(r.max) + " " + std::to_string(r.def) + " " + dims(r.dims) + " " + m.word + " " +
         kAccess[r.access] + " " + kServe[r.serve];
}

const char *const kRows[] = {
#include "ctrl_table_rows.inc"
};

TEST(CtrlTable, EveryRowAsBefore) {
  ASSERT_EQ(ovra_ctrl_table_len, std::size(kRows));
  for (unsigned i = 0; i < ovra_ctrl_table_len; i++) EXPECT_EQ(describe(ovra_ctrl_table[i]), kRows[i]) << i;
}

TEST(CtrlTable, EveryControlAsExpected) {
  ASSERT_EQ(ovra_ctrl_table_len, kExpectedControls.size());
  for (unsigned i = 0; i < ovra_ctrl_table_len; i++) {
    const ovra_ctrl_row &r = ovra_ctrl_table[i];
    const ExpectedCtrl &e = kExpectedControls[i];
    std::vector<uint32_t> d;
    for (uint32_t n : r.dims)
      if (n) d.push_back(n);
    EXPECT_EQ(ovra_ctrl_modules[r.module].base + r.offset, e.id) << e.name;
    EXPECT_STREQ(r.name, e.name);
    EXPECT_STREQ(kKinds[r.kind], e.kind) << e.name;
    EXPECT_EQ(r.min, e.min) << e.name;
    EXPECT_EQ(r.max, e.max) << e.name;
    EXPECT_EQ(r.def, e.def) << e.name;
    EXPECT_EQ(d, e.dims) << e.name;
  }
}

struct BlockFacts {
  const char *word;
  unsigned ctrlBlock;
};

constexpr BlockFacts kBlocks[] = {
#define BLOCK_FACTS_(block, Name, word, config, status, enableBit, ctrlBlock, version) {word, ctrlBlock},
    ISP_BLOCK_LIST(BLOCK_FACTS_)
#undef BLOCK_FACTS_
};

// The modules of ISP blocks are keyed by the block list: each block's control module has the
// block's word and control block; every block with a control block but the histograms (whose
// controls user space serves alone) has its module.
TEST(CtrlTable, ModulesAsTheBlockListGivesThem) {
  std::vector<bool> hasModule(ISP_BLOCK_COUNT);
  for (const ovra_ctrl_module &m : ovra_ctrl_modules) {
    if (m.block == ISP_BLOCK_COUNT) continue;
    ASSERT_LT(m.block, ISP_BLOCK_COUNT) << m.word;
    EXPECT_FALSE(hasModule[m.block]) << m.word;
    hasModule[m.block] = true;
    EXPECT_STREQ(m.word, kBlocks[m.block].word);
    EXPECT_EQ(m.base, ISP_CID_BLOCK(kBlocks[m.block].ctrlBlock)) << m.word;
  }
  for (unsigned b = 0; b < ISP_BLOCK_COUNT; b++) {
    const bool histogram = b == ISP_BLOCK_HIST64 || b == ISP_BLOCK_HIST256;
    EXPECT_EQ(hasModule[b], kBlocks[b].ctrlBlock != ISP_BLOCK_NO_CTRL && !histogram) << kBlocks[b].word;
  }
  EXPECT_EQ(ISP_CID_BLOCK(kBlocks[ISP_BLOCK_HIST64].ctrlBlock), ISP_CID_HIST64_BASE);
  EXPECT_EQ(ISP_CID_BLOCK(kBlocks[ISP_BLOCK_HIST256].ctrlBlock), ISP_CID_HIST256_BASE);
}

}  // namespace

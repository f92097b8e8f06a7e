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

struct ExpectedCtrl {
  uint32_t id;
  const char *name;
  const char *kind;
  int64_t min;
  int64_t max;
  int64_t def;
  std::vector<uint32_t> dims;
};

const std::vector<ExpectedCtrl> kExpected = {
#include "expected_controls.inc"
};

TEST(CtrlTable, EveryControlAsExpected) {
  ASSERT_EQ(ovra_ctrl_table_len, kExpected.size());
  for (unsigned i = 0; i < ovra_ctrl_table_len; i++) {
    const ovra_ctrl_row &r = ovra_ctrl_table[i];
    const ExpectedCtrl &e = kExpected[i];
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

}  // namespace

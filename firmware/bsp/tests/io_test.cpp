#include <gtest/gtest.h>

#include <vector>

#include "brn_io.h"

namespace {

struct Seen {
  bool write;
  uint32_t offset;
  unsigned width;
  uint32_t value;
  bool operator==(const Seen &) const = default;
};
std::vector<Seen> seen;

bool dev_read(void *, uint32_t offset, unsigned width, uint32_t *value) {
  *value = 0x87654321u;
  seen.push_back({false, offset, width, 0});
  return true;
}
bool dev_write(void *, uint32_t offset, unsigned width, uint32_t value) {
  seen.push_back({true, offset, width, value});
  return true;
}
const SocDeviceOps kOps = {dev_read, dev_write};

TEST(BrnIo, RegisterAccessesGoThroughTheBusAtTheirWidth) {
  const SocDevice dev = {"probe", 0x50000000, 0x100, &kOps, nullptr};
  ASSERT_EQ(soc_bus_attach(&dev), 0);
  seen.clear();
  EXPECT_EQ(Brn_In32(0x50000010), 0x87654321u);
  EXPECT_EQ(Brn_In16(0x50000012), 0x4321u);
  EXPECT_EQ(Brn_In8(0x50000013), 0x21u);
  Brn_Out32(0x50000020, 0xCAFEF00D);
  Brn_Out16(0x50000022, 0xBEEF);
  Brn_Out8(0x50000023, 0x7F);
  const std::vector<Seen> want = {{false, 0x10, 4, 0}, {false, 0x12, 2, 0},          {false, 0x13, 1, 0},
                                  {true, 0x20, 4, 0xCAFEF00D}, {true, 0x22, 2, 0xBEEF}, {true, 0x23, 1, 0x7F}};
  EXPECT_EQ(seen, want);
  soc_bus_detach(0x50000000);
}

}  // namespace

// usleep on the generic count: a stand-in count that moves 99 per read shows exactly how
// many counts each wait takes; the first use starts the timestamp counter.
#include <gtest/gtest.h>

#include "brn_sleep.h"
#include "soc/timestamp.h"
#include "soc_bus.h"
#include "soc_cpu.h"

namespace {

struct Count {
  uint64_t now = 5000000;
  unsigned reads = 0;
};
Count count;

bool read_count(void *, uint32_t, uint64_t *value) {
  count.reads++;
  *value = count.now;
  count.now += 99;
  return true;
}

TEST(BrnUsleep, WaitsNinetyNineCountsPerMicrosecond) {
  ASSERT_EQ(soc_timestamp_attach(), 0);
  const SocSysreg cntvct = {SOC_SYSREG64(15, 1, 14), "CNTVCT stand-in", read_count, nullptr, nullptr};
  ASSERT_EQ(soc_cpu_attach_sysreg(&cntvct), 0);

  struct Case {
    uint32_t us;
    uint64_t counts;
  };
  for (const Case &c : {Case{1000, 99000}, Case{1, 99}, Case{250, 24750}}) {
    count.reads = 0;
    const uint64_t start = count.now;
    EXPECT_EQ(usleep(c.us), 0);
    // The start, then one read per 99 counts until the end is reached.
    EXPECT_EQ(count.reads, c.counts / 99 + 1) << c.us;
    EXPECT_EQ(count.now - 99 - start, c.counts) << c.us;
  }
  // The first use found the counter off and without a frequency: it was set up once.
  EXPECT_EQ(soc_reg_read32(SOC_TIMESTAMP_BASE + SOC_TIMESTAMP_CONTROL) & 1u, 1u);
  EXPECT_EQ(soc_reg_read32(SOC_TIMESTAMP_BASE + SOC_TIMESTAMP_FREQUENCY), 99999001u);
  EXPECT_EQ(soc_timestamp_setup_writes(), 1u);
  soc_cpu_detach_sysreg(SOC_SYSREG64(15, 1, 14));
}

}  // namespace

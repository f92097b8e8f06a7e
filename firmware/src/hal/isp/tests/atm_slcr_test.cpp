// The system-control set-up of the ISPs' AXI ports on the system-control model.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "hal_atm_slcr.h"
#include "hal_fixture.h"
#include "soc_bus.h"
#include "soc_sysctl.h"

namespace {

using Writes = std::vector<std::pair<uint32_t, uint32_t>>;  // offset in the block, value

// Turns the model's whole write log into offsets from the block base, in write order, so that it
// compares directly with programming(). Writes made by a test itself are in the log too.
Writes writes(uint32_t block) {
  Writes w;
  for (size_t i = 0; i < soc_sysctl_write_count(); i++) {
    SocSysctlWrite e;
    soc_sysctl_write_entry(i, &e);
    w.emplace_back(e.pa - block, e.value);
  }
  return w;
}

// The programming of one start: ports, then the address words, inside the 0x94 bracket.
Writes programming(bool is64, uint32_t high) {
  // The port values are the same for both address widths; the width changes just the words that
  // follow.
  Writes w = {{0x94, 1}, {0x7C, 0x4321}, {0x80, 0x765}, {0x84, 8}, {0x88, 9}, {0x8C, 0xDCBA}, {0x90, 0xFE}};
  const std::vector<uint32_t> highWords = {0x08, 0x10, 0x18, 0x28, 0x30, 0x38, 0x50, 0x58, 0x60, 0x68, 0x70};
  // 0x04 to 0x48 makes 18 words, 0x04 to 0x78 makes 30. In 64-bit mode 11 of the 30 carry the high
  // word and the rest are 0.
  for (uint32_t off = 0x04; off <= (is64 ? 0x78u : 0x48u); off += 4) {
    const bool isHigh = std::find(highWords.begin(), highWords.end(), off) != highWords.end();
    w.emplace_back(off, is64 && isHigh ? high : 0);
  }
  w.emplace_back(0x94, 0);
  return w;
}

class AtmSlcr : public testing::Test {
 protected:
  void SetUp() override {
    soc_sysctl_reset();
    // The counters are global and outlive a test, so a leftover count would turn a first start
    // into a later one.
    for (uint32_t &c : AtmInitFlag) c = 0;
  }
  static int start(CamDeviceCtx_t *dev, uint32_t high = 0, uint32_t is64 = 0) {
    return haltest::inTask([&] { return configure_atm_slcr_reg(dev, high, is64, ATM_SLCR_START); });
  }
  static int stop(CamDeviceCtx_t *dev) {
    return haltest::inTask([&] { return configure_atm_slcr_reg(dev, 0, 0, ATM_SLCR_STOP); });
  }
};

TEST_F(AtmSlcr, AThirtyTwoBitStartWritesThePortsAndEighteenZeroWords) {
  const uint32_t block = soc_sysctl_block_base(0);
  // Marks the twelve words that a 32-bit start must leave alone; the last loop checks that the
  // marks survived.
  for (uint32_t off = 0x4C; off <= 0x78; off += 4) soc_reg_write32(block + off, 0xAAAA0000 | off);
  const size_t preset = soc_sysctl_write_count();
  CamDeviceCtx_t dev = {0, 1};
  EXPECT_EQ(start(&dev, 0x8, 0), RET_SUCCESS);
  Writes got = writes(block);
  // Drops the marking writes from the front of the log, leaving what the start wrote.
  got.erase(got.begin(), got.begin() + static_cast<long>(preset));
  EXPECT_EQ(got, programming(false, 0));
  for (uint32_t off = 0x4C; off <= 0x78; off += 4) EXPECT_EQ(soc_sysctl_peek(block + off), 0xAAAA0000 | off);
}

TEST_F(AtmSlcr, ASixtyFourBitStartWritesTheHighWordToElevenWords) {
  CamDeviceCtx_t dev = {5, 1};
  // The same high word 0x8 went into the 32-bit start above and had no effect there.
  EXPECT_EQ(start(&dev, 0x8, 1), RET_SUCCESS);
  EXPECT_EQ(soc_sysctl_block_base(5), 0xE8783094u);
  EXPECT_EQ(writes(0xE8783094), programming(true, 0x8));
}

TEST_F(AtmSlcr, OtherWorkModesReprogramAtEveryStartAndStopsNeverWrite) {
  CamDeviceCtx_t dev = {1, 1};
  EXPECT_EQ(start(&dev), RET_SUCCESS);
  EXPECT_EQ(start(&dev), RET_SUCCESS);
  EXPECT_EQ(stop(&dev), RET_SUCCESS);
  Writes twice = programming(false, 0);
  const Writes once = twice;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(writes(soc_sysctl_block_base(1)), twice);
  // Starts outside multi-camera mode are not counted.
  EXPECT_EQ(AtmInitFlag[1], 0u);
}

// In multi-camera mode the first start of an ISP programs it; later starts and every stop
// only count.
TEST_F(AtmSlcr, MultiCameraStartsAndStopsAreCountedPerIsp) {
  // Two devices on one ISP: the count belongs to the ISP, not to the device.
  CamDeviceCtx_t a = {2, CAM_DEVICE_WORK_MODE_MCM}, b = {2, CAM_DEVICE_WORK_MODE_MCM};
  const uint32_t block = soc_sysctl_block_base(2);
  EXPECT_EQ(start(&a), RET_SUCCESS);
  EXPECT_EQ(AtmInitFlag[2], 1u);
  EXPECT_EQ(writes(block), programming(false, 0));
  // Empties the log, so the zero write count below covers the second start and all three stops.
  soc_sysctl_reset();
  EXPECT_EQ(start(&b), RET_SUCCESS);
  EXPECT_EQ(AtmInitFlag[2], 2u);
  EXPECT_EQ(stop(&a), RET_SUCCESS);
  EXPECT_EQ(stop(&b), RET_SUCCESS);
  EXPECT_EQ(AtmInitFlag[2], 0u);
  EXPECT_EQ(stop(&b), RET_SUCCESS);  // never below 0
  EXPECT_EQ(AtmInitFlag[2], 0u);
  EXPECT_EQ(soc_sysctl_write_count(), 0u);
  EXPECT_EQ(start(&a), RET_SUCCESS);  // a first start again
  EXPECT_EQ(writes(block), programming(false, 0));
  EXPECT_EQ(AtmInitFlag[3], 0u);
}

TEST_F(AtmSlcr, ConcurrentFirstStartsProgramOnce) {
  constexpr int kDevices = 6;
  std::vector<std::thread> threads;
  CamDeviceCtx_t devs[kDevices];
  for (CamDeviceCtx_t &d : devs) d = {4, CAM_DEVICE_WORK_MODE_MCM};
  // Six first starts race for ISP 4. The count must reach 6 with one programming sequence in the
  // log, so testing the count and programming have to exclude other starters.
  for (CamDeviceCtx_t &d : devs) threads.emplace_back([&d] { EXPECT_EQ(start(&d), RET_SUCCESS); });
  for (std::thread &t : threads) t.join();
  EXPECT_EQ(AtmInitFlag[4], static_cast<uint32_t>(kDevices));
  EXPECT_EQ(writes(soc_sysctl_block_base(4)), programming(false, 0));
}

TEST_F(AtmSlcr, BadDevicesAreRefusedWithoutWrites) {
  EXPECT_EQ(start(nullptr), RET_INVALID_PARM);
  // ISP ids end at 5, so 6 is the first bad one; it gets a different error from a null device.
  CamDeviceCtx_t bad = {6, CAM_DEVICE_WORK_MODE_MCM};
  EXPECT_EQ(start(&bad), RET_FAILURE);
  EXPECT_EQ(stop(&bad), RET_FAILURE);
  EXPECT_EQ(soc_sysctl_write_count(), 0u);
  for (uint32_t c : AtmInitFlag) EXPECT_EQ(c, 0u);
}

}  // namespace

// The I2C bus and device models from the host side: attaching devices, the register map's
// addressing and auto-increment as a PS controller drives it, and injected faults.
#include <gtest/gtest.h>
#include <errno.h>

#include <vector>

#include "soc/i2c.h"
#include "soc_bus.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace {

constexpr uint32_t kPs1 = SOC_I2C_PS_BASE(1);
constexpr uint32_t kCr = 0x00, kSr = 0x04, kAddr = 0x08, kData = 0x0C, kIsr = 0x10, kTs = 0x14;
constexpr uint32_t kMasterWrite = 0x0E, kMasterRead = 0x0F, kClearFifo = 0x40;
constexpr uint32_t kComplete = 0x01, kNack = 0x04, kArbLost = 0x200, kBusActive = 0x100, kRxValid = 0x20;

class I2cModel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(soc_memory_attach(memory().path().c_str(), SOC_MEM_MASK(SOC_MEM_SHM)), 0);
    ASSERT_EQ(soc_i2c_attach_controllers(), 0);
  }
  static void TearDownTestSuite() {
    soc_i2c_detach_controllers();
    soc_memory_detach();
  }
  static soc_testing::ScratchMemoryFile &memory() {
    static soc_testing::ScratchMemoryFile file;
    return file;
  }
  void SetUp() override { soc_i2c_reset(); }

  // A whole transfer on PS controller 1 at its reset clock: the interrupt status it ends with.
  static uint32_t run(uint8_t dev, bool read, std::vector<uint8_t> &bytes) {
    soc_reg_write32(kPs1 + kCr, (read ? kMasterRead : kMasterWrite) | kClearFifo);
    soc_reg_write32(kPs1 + kIsr, 0x2FF);
    if (read) soc_reg_write32(kPs1 + kTs, static_cast<uint32_t>(bytes.size()));
    else
      for (uint8_t b : bytes) soc_reg_write32(kPs1 + kData, b);
    soc_reg_write32(kPs1 + kAddr, dev);
    size_t got = 0;
    uint32_t isr;
    for (;;) {
      isr = soc_reg_read32(kPs1 + kIsr);
      while (read && got < bytes.size() && (soc_reg_read32(kPs1 + kSr) & kRxValid))
        bytes[got++] = static_cast<uint8_t>(soc_reg_read32(kPs1 + kData));
      if ((isr & (kNack | kArbLost)) || ((isr & kComplete) && !(soc_reg_read32(kPs1 + kSr) & kBusActive))) break;
    }
    return isr;
  }
};

TEST_F(I2cModel, DevicesAttachAtFreeSevenBitAddresses) {
  EXPECT_EQ(soc_i2c_regmap_attach(SOC_I2C_PS1, 0x10, 1), 0);
  EXPECT_EQ(soc_i2c_regmap_attach(SOC_I2C_PS1, 0x10, 2), -EEXIST);
  EXPECT_EQ(soc_i2c_regmap_attach(SOC_I2C_AXI0, 0x10, 2), 0);  // another bus
  EXPECT_EQ(soc_i2c_regmap_attach(SOC_I2C_PS1, 0x80, 1), -EINVAL);
  EXPECT_EQ(soc_i2c_regmap_attach(SOC_I2C_BUSES, 0x11, 1), -EINVAL);
  EXPECT_EQ(soc_i2c_regmap_attach(SOC_I2C_PS1, 0x11, 3), -EINVAL);
  EXPECT_EQ(soc_i2c_attach(SOC_I2C_PS1, 0x11, 99, nullptr), -EINVAL);
  for (uint8_t a = 0x20; a < 0x20 + SOC_I2C_DEVICES - 2; a++) ASSERT_EQ(soc_i2c_regmap_attach(SOC_I2C_AXI1, a, 1), 0);
  EXPECT_EQ(soc_i2c_regmap_attach(SOC_I2C_AXI1, 0x7F, 1), -ENOSPC);
  EXPECT_EQ(soc_i2c_detach(SOC_I2C_AXI1, 0x20), 0);
  EXPECT_EQ(soc_i2c_regmap_attach(SOC_I2C_AXI1, 0x7F, 1), 0);
  EXPECT_EQ(soc_i2c_detach(SOC_I2C_PS1, 0x33), -ENOENT);
  uint8_t byte;
  EXPECT_EQ(soc_i2c_regmap_peek(SOC_I2C_PS1, 0x10, 0xFF, &byte, 2), -EINVAL);  // past a 1-byte map
}

// The first bytes of a write set the register pointer (high byte first); data follows it,
// and reads continue where it stands, wrapping at the end of the map.
TEST_F(I2cModel, TheRegisterMapAddressesAndAutoIncrements) {
  struct Case {
    uint8_t addrBytes;
    std::vector<uint8_t> write;
    uint32_t reg;  // where the data lands
    uint32_t wrapAt;
  };
  const Case cases[] = {{1, {0x7E, 1, 2, 3}, 0x7E, 0x100}, {2, {0x12, 0x34, 1, 2, 3}, 0x1234, 0x10000}};
  for (const Case &c : cases) {
    soc_i2c_reset();
    ASSERT_EQ(soc_i2c_regmap_attach(SOC_I2C_PS1, 0x21, c.addrBytes), 0);
    std::vector<uint8_t> frame = c.write;
    EXPECT_EQ(run(0x21, false, frame) & (kNack | kArbLost), 0u);
    uint8_t regs[3];
    ASSERT_EQ(soc_i2c_regmap_peek(SOC_I2C_PS1, 0x21, c.reg, regs, 3), 0);
    EXPECT_EQ(std::vector<uint8_t>(regs, regs + 3), (std::vector<uint8_t>{1, 2, 3}));

    std::vector<uint8_t> at(c.addrBytes);  // the pointer back to the data, then a read
    for (unsigned i = 0; i < c.addrBytes; i++) at[i] = c.write[i];
    run(0x21, false, at);
    std::vector<uint8_t> back(3);
    run(0x21, true, back);
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3}));
    std::vector<uint8_t> more(1);
    run(0x21, true, more);  // a new read goes on from the pointer
    EXPECT_EQ(more[0], 0);

    const uint8_t last = 0x99, first = 0x66;
    soc_i2c_regmap_poke(SOC_I2C_PS1, 0x21, c.wrapAt - 1, &last, 1);
    soc_i2c_regmap_poke(SOC_I2C_PS1, 0x21, 0, &first, 1);
    std::vector<uint8_t> end = c.addrBytes == 1 ? std::vector<uint8_t>{0xFF} : std::vector<uint8_t>{0xFF, 0xFF};
    run(0x21, false, end);
    std::vector<uint8_t> wrap(2);
    run(0x21, true, wrap);
    EXPECT_EQ(wrap, (std::vector<uint8_t>{last, first}));
  }
}

TEST_F(I2cModel, FaultsRefuseTheirTransfersAndWearOff) {
  ASSERT_EQ(soc_i2c_regmap_attach(SOC_I2C_PS1, 0x22, 1), 0);
  std::vector<uint8_t> frame = {0x00, 0xA1, 0xA2};
  EXPECT_EQ(run(0x23, false, frame) & kNack, kNack);  // nobody there

  ASSERT_EQ(soc_i2c_fault(SOC_I2C_PS1, 0x22, SOC_I2C_FAULT_NACK_ADDRESS, 0, 2), 0);
  EXPECT_EQ(run(0x22, false, frame) & kNack, kNack);
  EXPECT_EQ(run(0x22, false, frame) & kNack, kNack);
  EXPECT_EQ(run(0x22, false, frame) & kNack, 0u);  // two transfers only

  ASSERT_EQ(soc_i2c_fault(SOC_I2C_PS1, 0x22, SOC_I2C_FAULT_NACK_DATA, 2, 1), 0);
  soc_i2c_regmap_poke(SOC_I2C_PS1, 0x22, 0, std::vector<uint8_t>{0, 0, 0}.data(), 3);
  EXPECT_EQ(run(0x22, false, frame) & kNack, kNack);
  uint8_t regs[2];
  soc_i2c_regmap_peek(SOC_I2C_PS1, 0x22, 0, regs, 2);
  EXPECT_EQ(regs[0], 0xA1);  // byte 2 of the frame is refused, the one before went in
  EXPECT_EQ(regs[1], 0);

  ASSERT_EQ(soc_i2c_fault(SOC_I2C_PS1, 0x22, SOC_I2C_FAULT_ARB_LOST, 0, 1), 0);
  EXPECT_EQ(run(0x22, false, frame) & kArbLost, kArbLost);

  // Held: the bus stays claimed until the master clears its FIFO.
  ASSERT_EQ(soc_i2c_fault(SOC_I2C_PS1, 0x22, SOC_I2C_FAULT_HOLD, 0, 1), 0);
  SocI2cDeviceView d = {};
  ASSERT_EQ(soc_i2c_device_view(SOC_I2C_PS1, 0x22, &d), 0);
  const uint32_t before = d.starts;
  soc_reg_write32(kPs1 + kCr, kMasterWrite | kClearFifo);
  soc_reg_write32(kPs1 + kData, 0x01);
  soc_reg_write32(kPs1 + kAddr, 0x22);
  for (int i = 0; i < 1000000 && d.starts == before; i++) {  // until the address went out
    soc_reg_read32(kPs1 + kSr);
    soc_i2c_device_view(SOC_I2C_PS1, 0x22, &d);
  }
  const uint32_t starts = d.starts;
  ASSERT_EQ(starts, d.stops + 1);
  for (int i = 0; i < 1000; i++) soc_reg_read32(kPs1 + kSr);
  SocI2cControllerView v = {};
  ASSERT_EQ(soc_i2c_controller_view(SOC_I2C_PS1, &v), 0);
  EXPECT_EQ(v.busy, 1u);
  EXPECT_EQ(soc_reg_read32(kPs1 + kIsr) & kComplete, 0u);
  soc_reg_write32(kPs1 + kCr, kClearFifo);
  EXPECT_EQ(soc_reg_read32(kPs1 + kSr) & kBusActive, 0u);
  ASSERT_EQ(soc_i2c_device_view(SOC_I2C_PS1, 0x22, &d), 0);
  EXPECT_EQ(d.starts, starts);
  EXPECT_EQ(d.stops, starts);
}

}  // namespace

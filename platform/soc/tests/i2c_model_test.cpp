// The I2C bus and device models from the host side: attaching devices, the register map's
// addressing and auto-increment as a PS controller drives it, and injected faults.
#include <gtest/gtest.h>
#include <errno.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "i2c_private.h"
#include "soc/i2c.h"
#include "soc_bus.h"
#include "memory_suite.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace {

constexpr uint32_t kPs1 = SOC_I2C_PS_BASE(1);
constexpr uint32_t kCr = 0x00, kSr = 0x04, kAddr = 0x08, kData = 0x0C, kIsr = 0x10, kTs = 0x14;
constexpr uint32_t kMasterWrite = 0x0E, kMasterRead = 0x0F, kClearFifo = 0x40;
constexpr uint32_t kComplete = 0x01, kNack = 0x04, kArbLost = 0x200, kBusActive = 0x100, kRxValid = 0x20;

class I2cModel : public soc_testing::MemorySuite<I2cModel, SOC_MEM_MASK(SOC_MEM_SHM)> {
 protected:
  static void SetUpTestSuite() {
    MemorySuite::SetUpTestSuite();
    if (HasFatalFailure()) return;
    ASSERT_EQ(soc_i2c_attach_controllers(), 0);
  }
  static void TearDownTestSuite() {
    soc_i2c_detach_controllers();
    MemorySuite::TearDownTestSuite();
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
  // A register of a device with 2-byte register addresses; false when not acknowledged.
  static bool write_reg(uint8_t dev, uint16_t reg, std::vector<uint8_t> data) {
    data.insert(data.begin(), {static_cast<uint8_t>(reg >> 8), static_cast<uint8_t>(reg)});
    return (run(dev, false, data) & (kNack | kArbLost)) == 0;
  }
  static int read_reg(uint8_t dev, uint16_t reg) {
    std::vector<uint8_t> at = {static_cast<uint8_t>(reg >> 8), static_cast<uint8_t>(reg)};
    if (run(dev, false, at) & kNack) return -1;
    std::vector<uint8_t> byte(1);
    if (run(dev, true, byte) & kNack) return -1;
    return byte[0];
  }
  static bool there(uint8_t dev) { return read_reg(dev, 0) >= 0; }
  static void set_lines(uint8_t expander, uint8_t reg, uint8_t value) {
    std::vector<uint8_t> frame = {reg, value};
    ASSERT_EQ(run(expander, false, frame) & kNack, 0u);
  }
};

// A process that ended while it held the buses' lock (a core killed mid-transfer) leaves it
// taken: the next transfer takes it over instead of waiting for good. The transfer runs in a
// child, so that one stuck for good fails the test instead of hanging it.
TEST_F(I2cModel, ALockHeldByAProcessThatEndedIsTakenOver) {
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  soc_i2c::Shared *shared = soc_i2c::shared();
  ASSERT_NE(shared, nullptr);
  __atomic_store_n(&shared->lock, 2u, __ATOMIC_RELEASE);
  __atomic_store_n(&shared->lock_holder, static_cast<uint32_t>(ended), __ATOMIC_RELEASE);
  const pid_t transfer = fork();
  if (transfer == 0) {
    std::vector<uint8_t> bytes = {0x00};
    run(0x10, false, bytes);  // no device there: answered with a NACK, under the lock
    _exit(0);
  }
  int status = -1;
  for (int i = 0; i < 20000 && waitpid(transfer, &status, WNOHANG) == 0; i++) usleep(1000);
  if (!WIFEXITED(status)) {
    kill(transfer, SIGKILL);
    waitpid(transfer, nullptr, 0);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the transfer waited on the ended holder";
  EXPECT_EQ(__atomic_load_n(&shared->lock, __ATOMIC_ACQUIRE), 0u) << "given back after it";
  EXPECT_EQ(__atomic_load_n(&shared->lock_holder, __ATOMIC_ACQUIRE), 0u);
}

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

// Devices on enable lines: a line low hides its device, a line going high brings a
// deserializer back at its power-up address; two devices at one address collide.
TEST_F(I2cModel, EnableLinesAndMovingAddresses) {
  const SocI2cExpanderConfig expander = {0x15};
  const int e = soc_i2c_attach_device(SOC_I2C_PS1, 0x20, SOC_I2C_KIND_EXPANDER, &expander, nullptr);
  ASSERT_GE(e, 0);
  const SocI2cDeserializerConfig des = {SOC_I2C_DES_MAX9296, {}};
  const SocI2cTopology line0 = {e, 0, -1, 0, 0}, line1 = {e, 1, -1, 0, 0};
  const int d0 = soc_i2c_attach_device(SOC_I2C_PS1, 0x68, SOC_I2C_KIND_DESERIALIZER, &des, &line0);
  const int d1 = soc_i2c_attach_device(SOC_I2C_PS1, 0x68, SOC_I2C_KIND_DESERIALIZER, &des, &line1);
  ASSERT_GE(d0, 0);
  ASSERT_GE(d1, 0);
  EXPECT_EQ(soc_i2c_regmap_attach(SOC_I2C_PS1, 0x68, 1), -EEXIST);  // a plain device may not
  EXPECT_FALSE(there(0x68));  // every line low
  set_lines(0x20, 0x15, 0x01);
  EXPECT_EQ(read_reg(0x68, 0x0000), 0xd0);
  ASSERT_TRUE(write_reg(0x68, 0x0000, {0xd2}));  // moves to 0x69
  EXPECT_FALSE(there(0x68));
  EXPECT_EQ(read_reg(0x69, 0x0000), 0xd2);
  EXPECT_EQ(soc_i2c_device_address(d0), 0x69);
  ASSERT_TRUE(write_reg(0x69, 0x0321, {0x5a}));
  set_lines(0x20, 0x15, 0x03);
  EXPECT_EQ(read_reg(0x68, 0x0000), 0xd0);  // the partner, now enabled
  EXPECT_EQ(soc_i2c_collisions(), 0u);
  // 1 -> 0 -> 1 on line 0: deserializer 0 is back at 0x68 with its power-up registers.
  set_lines(0x20, 0x15, 0x02);
  EXPECT_FALSE(there(0x69));
  set_lines(0x20, 0x15, 0x03);
  EXPECT_EQ(soc_i2c_device_address(d0), 0x68);
  uint8_t reg = 0xEE;
  ASSERT_EQ(soc_i2c_device_peek(d0, 0x0321, &reg, 1), 0);
  EXPECT_EQ(reg, 0);
  // Both answer at 0x68 now: counted, and a read gives the wired AND of their registers.
  const uint8_t a = 0xF0, b = 0x3C;
  ASSERT_EQ(soc_i2c_device_poke(d0, 0x0100, &a, 1), 0);
  ASSERT_EQ(soc_i2c_device_poke(d1, 0x0100, &b, 1), 0);
  EXPECT_EQ(read_reg(0x68, 0x0100), 0x30);
  EXPECT_EQ(soc_i2c_collisions(), 2u);  // the pointer write and the read
}

// A serializer behind each link and a device behind the serializer: reachable only while
// the link is selected and locked, and behind the serializer only at its alias.
TEST_F(I2cModel, LinksLockAndSerializersTranslate) {
  struct Case {
    const char *name;
    SocI2cDesVariant variant;
    uint16_t select, lockA, lockB;
  };
  const Case cases[] = {{"MAX9296", SOC_I2C_DES_MAX9296, 0x0010, 0x0013, 0x0013},
                        {"MAX96716", SOC_I2C_DES_MAX96716, 0x0f00, 0x0013, 0x5009}};
  for (const Case &c : cases) {
    soc_i2c_reset();
    const SocI2cDeserializerConfig config = {c.variant, {{SOC_I2C_LINK_LOCKS, 2}, {SOC_I2C_LINK_LOSES_LOCK, 1}}};
    const int d = soc_i2c_attach_device(SOC_I2C_PS1, 0x48, SOC_I2C_KIND_DESERIALIZER, &config, nullptr);
    const SocI2cTopology linkA = {-1, 0, d, 0, 0}, linkB = {-1, 0, d, 1, 0};
    const int sa = soc_i2c_attach_device(SOC_I2C_PS1, 0x62, SOC_I2C_KIND_SERIALIZER, nullptr, &linkA);
    const int sb = soc_i2c_attach_device(SOC_I2C_PS1, 0x62, SOC_I2C_KIND_SERIALIZER, nullptr, &linkB);
    const SocI2cRegmapConfig wide = {2};
    const SocI2cTopology behind = {-1, 0, sa, 0, 0};
    const int sensor = soc_i2c_attach_device(SOC_I2C_PS1, 0x10, SOC_I2C_KIND_REGMAP, &wide, &behind);
    ASSERT_GE(sensor, 0) << c.name;
    EXPECT_FALSE(there(0x62)) << c.name;  // no link selected

    ASSERT_TRUE(write_reg(0x48, c.select, {0x01}));
    EXPECT_FALSE(there(0x62)) << c.name;  // selected, not yet locked
    EXPECT_EQ(read_reg(0x48, c.lockA) & 0x08, 0) << c.name;
    EXPECT_EQ(read_reg(0x48, c.lockA) & 0x08, 0x08) << c.name;  // the second poll
    EXPECT_EQ(read_reg(0x62, 0x0000), 0xc4) << c.name;
    ASSERT_TRUE(write_reg(0x62, 0x0000, {0xc2}));
    EXPECT_EQ(soc_i2c_device_address(sa), 0x61) << c.name;
    // Behind the serializer: nothing at the device's own address, the alias once translated.
    EXPECT_FALSE(there(0x10)) << c.name;
    ASSERT_TRUE(write_reg(0x61, 0x0042, {0x40, 0x20}));  // I2C_2 alias 0x20, I2C_3 the device
    EXPECT_TRUE(there(0x20)) << c.name;
    ASSERT_TRUE(write_reg(0x20, 0x3012, {0x77}));
    uint8_t reg = 0;
    ASSERT_EQ(soc_i2c_device_peek(sensor, 0x3012, &reg, 1), 0);
    EXPECT_EQ(reg, 0x77) << c.name;

    // Link B: locked for its first poll since power-up, then lost for good.
    ASSERT_TRUE(write_reg(0x48, c.select, {0x03}));
    EXPECT_TRUE(there(0x62)) << c.name;  // link B's serializer at the power-up address
    if (c.lockA != c.lockB) {
      EXPECT_EQ(read_reg(0x48, c.lockB) & 0x08, 0x08) << c.name;
      EXPECT_EQ(read_reg(0x48, c.lockB) & 0x08, 0) << c.name;
    } else {  // one lock bit for both selected links: A stays locked, B locks once
      EXPECT_EQ(read_reg(0x48, c.lockA) & 0x08, 0x08) << c.name;
      EXPECT_EQ(read_reg(0x48, c.lockA) & 0x08, 0) << c.name;
    }
    EXPECT_FALSE(there(0x62)) << c.name;
    // A restart of link A makes it count its polls from nothing again.
    ASSERT_TRUE(write_reg(0x48, 0x0010, {static_cast<uint8_t>(c.lockA == c.lockB ? 0x21 : 0x20)}));
    if (c.lockA == c.lockB) {
      EXPECT_EQ(read_reg(0x48, 0x0010), 0x01) << c.name;  // the trigger self-clears
    }
    EXPECT_FALSE(there(0x61)) << c.name;
    EXPECT_EQ(read_reg(0x48, c.lockA) & 0x08, 0) << c.name;
    EXPECT_EQ(read_reg(0x48, c.lockA) & 0x08, 0x08) << c.name;
    EXPECT_TRUE(there(0x61)) << c.name;
    EXPECT_EQ(soc_i2c_device_address(sb), 0x62) << c.name;
  }
}

TEST_F(I2cModel, TheTransferLogKeepsEveryFrameInOrder) {
  ASSERT_EQ(soc_i2c_regmap_attach(SOC_I2C_PS1, 0x30, 2), 0);
  soc_i2c_log_clear();
  ASSERT_TRUE(write_reg(0x30, 0x0042, {0x11, 0x22}));
  EXPECT_EQ(read_reg(0x30, 0x0042), 0x11);
  EXPECT_FALSE(there(0x31));
  SocI2cLogEntry log[8] = {};
  ASSERT_EQ(soc_i2c_log_read(log, 0, 8), 4u);
  EXPECT_EQ(log[0].bus, SOC_I2C_PS1);
  EXPECT_EQ(log[0].addr, 0x30);
  EXPECT_EQ(log[0].read, 0);
  EXPECT_EQ(log[0].reg, 0x0042);
  EXPECT_EQ(log[0].reg_bytes, 2);
  EXPECT_EQ(log[0].length, 2);
  EXPECT_EQ(log[0].data[1], 0x22);
  EXPECT_EQ(log[1].length, 0);  // the pointer for the read
  EXPECT_EQ(log[2].read, 1);
  EXPECT_EQ(log[2].reg, 0x0042);
  EXPECT_EQ(log[2].data[0], 0x11);
  EXPECT_EQ(log[3].addr, 0x31);  // not acknowledged, still logged
  // The third transfer from now is refused, whoever it addresses; then all is well again.
  soc_i2c_fault_transfer(3);
  EXPECT_TRUE(there(0x30));
  EXPECT_EQ(read_reg(0x30, 0x0042), -1);
  EXPECT_EQ(read_reg(0x30, 0x0042), 0x11);
  soc_i2c_log_clear();
  EXPECT_EQ(soc_i2c_log_read(nullptr, 0, 0), 0u);
}

TEST_F(I2cModel, TheBoardBuilderWiresAWholeBoard) {
  struct Case {
    SocI2cBoardKind kind;
    uint8_t desAddr[6];
    uint8_t expander;
  };
  const Case cases[] = {
      {SOC_I2C_BOARD_MAX9296, {0x68, 0x68, 0x4a, 0x4a, 0x6c, 0x6c}, 0x20},
      {SOC_I2C_BOARD_MAX96716, {0x28, 0x2a, 0x28, 0x2a, 0x28, 0x2a}, 0x22},
  };
  for (const Case &c : cases) {
    soc_i2c_reset();
    SocI2cBoardConfig config = {};
    config.kind = c.kind;
    config.sensor_addr = 0x10;
    const bool gap = c.kind == SOC_I2C_BOARD_MAX96716;  // the other board is full: 33 devices
    if (gap) config.link[3].scenario = SOC_I2C_LINK_NO_SERIALIZER;
    SocI2cBoard board;
    ASSERT_EQ(soc_i2c_board_build(&config, &board), 0);
    EXPECT_GE(board.potentiometer, 0);
    EXPECT_GE(board.ldac, 0);
    EXPECT_EQ(soc_i2c_device_address(board.expander), c.expander);
    for (unsigned d = 0; d < 6; d++) EXPECT_EQ(soc_i2c_device_address(board.deserializer[d]), c.desAddr[d]);
    for (unsigned p = 0; p < 12; p++) {
      if (gap && p == 3) {
        EXPECT_EQ(board.serializer[p], -1);
        EXPECT_EQ(board.sensor[p], -1);
        continue;
      }
      EXPECT_EQ(soc_i2c_device_address(board.serializer[p]), 0x62);
      EXPECT_EQ(soc_i2c_device_address(board.sensor[p]), 0x10);
    }
  }
  SocI2cBoardConfig bad = {};
  const uint32_t unknownKind = 2;  // as a caller in C may pass it
  memcpy(&bad.kind, &unknownKind, sizeof unknownKind);
  SocI2cBoard board;
  EXPECT_EQ(soc_i2c_board_build(&bad, &board), -EINVAL);
  EXPECT_EQ(soc_i2c_board_build(nullptr, &board), -EINVAL);
}

// A transfer run at once by the bus (soc_i2c_transfer) is the one a controller drives: the same
// answer, registers and log, the data fault of a device included.
TEST_F(I2cModel, ATransferRunByTheBusIsTheControllersTransfer) {
  struct Case {
    const char *name;
    uint8_t dev;
    bool read;
    std::vector<uint8_t> bytes;
    SocI2cFault fault;
    SocI2cAnswer answer;
  };
  const Case cases[] = {
      {"a write", 0x24, false, {0x12, 0x34, 0xA1, 0xA2}, SOC_I2C_FAULT_NONE, SOC_I2C_ACK},
      {"a read", 0x24, true, {0, 0, 0}, SOC_I2C_FAULT_NONE, SOC_I2C_ACK},
      {"nobody there", 0x25, false, {0x00, 0x01, 0xA1}, SOC_I2C_FAULT_NONE, SOC_I2C_NACK},
      {"a refused data byte", 0x24, false, {0x00, 0x10, 0xB1, 0xB2}, SOC_I2C_FAULT_NACK_DATA, SOC_I2C_NACK},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    struct Outcome {
      bool acked;
      std::vector<uint8_t> bytes, regs;
      SocI2cLogEntry log;
      uint32_t logged;
    } got[2];
    for (int bus = 0; bus < 2; bus++) {
      soc_i2c_reset();
      ASSERT_EQ(soc_i2c_regmap_attach(SOC_I2C_PS1, 0x24, 2), 0);
      const uint8_t seed[] = {0x5A, 0x5B, 0x5C};
      ASSERT_EQ(soc_i2c_regmap_poke(SOC_I2C_PS1, 0x24, 0, seed, 3), 0);
      if (c.fault != SOC_I2C_FAULT_NONE) {
        ASSERT_EQ(soc_i2c_fault(SOC_I2C_PS1, 0x24, c.fault, 3, 1), 0);
      }
      soc_i2c_log_clear();
      Outcome &o = got[bus];
      o.bytes = c.bytes;
      if (bus == 0) {
        o.acked = (run(c.dev, c.read, o.bytes) & (kNack | kArbLost)) == 0;
      } else {
        const SocI2cAnswer a = soc_i2c_transfer(SOC_I2C_PS1, c.dev, c.read, o.bytes.data(), static_cast<uint32_t>(o.bytes.size()));
        EXPECT_EQ(a, c.answer);
        o.acked = a == SOC_I2C_ACK;
      }
      o.regs.resize(0x30);
      ASSERT_EQ(soc_i2c_regmap_peek(SOC_I2C_PS1, 0x24, 0x1230, o.regs.data(), 0x10), 0);
      ASSERT_EQ(soc_i2c_regmap_peek(SOC_I2C_PS1, 0x24, 0, o.regs.data() + 0x10, 0x20), 0);
      o.log = {};
      o.logged = soc_i2c_log_read(&o.log, 0, 1);
    }
    EXPECT_EQ(got[1].acked, c.answer == SOC_I2C_ACK);
    EXPECT_EQ(got[1].acked, got[0].acked);
    EXPECT_EQ(got[1].bytes, got[0].bytes);
    EXPECT_EQ(got[1].regs, got[0].regs);
    EXPECT_EQ(got[1].logged, got[0].logged);
    EXPECT_EQ(got[1].log.addr, got[0].log.addr);
    EXPECT_EQ(got[1].log.read, got[0].log.read);
    EXPECT_EQ(got[1].log.length, got[0].log.length);
    EXPECT_EQ(memcmp(got[1].log.data, got[0].log.data, sizeof got[0].log.data), 0);
  }
  std::vector<uint8_t> none;
  EXPECT_EQ(soc_i2c_transfer(SOC_I2C_BUSES, 0x24, 0, none.data(), 0), SOC_I2C_NACK);
  EXPECT_EQ(soc_i2c_transfer(SOC_I2C_PS1, 0x80, 0, none.data(), 0), SOC_I2C_NACK);
}

}  // namespace

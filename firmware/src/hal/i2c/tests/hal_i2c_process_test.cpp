// The I2C hardware abstraction in core processes. PS bus 0 between two of them, on one SoC
// memory file as on the SoC: the first core sets the shared controller up, a later one only
// its own instance; then both transfer on the bus at once, serialised by the I2C0 lock, and
// every frame arrives whole. And a core whose AXI bus has no controller stops.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "amp_core_data.h"
#include "brn_ps_iic.h"
#include "brn_io.h"
#include "brn_spinlock.h"
#include "hal_i2c.h"
#include "oslayer.h"
#include "rtos_host.h"
#include "soc/i2c.h"
#include "soc_cpu.h"
#include "soc_host.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "trace.h"

namespace {

constexpr uint32_t kPs0 = 0xF1940000;
constexpr uint8_t kDevice = 0x48;  // one register map both cores write
constexpr unsigned kRounds = 150;
constexpr uint32_t kStartWord = 0x3FF04;  // beyond the cleared part of the shared area

volatile uint32_t &word(uint32_t offset) {
  return *reinterpret_cast<volatile uint32_t *>(uintptr_t{AMP_SHM_START_ADDR + offset});
}

class Models : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_EQ(soc_memory_attach(memory_.path().c_str(), SOC_MEM_MASK(SOC_MEM_SHM)), 0);
    ASSERT_EQ(soc_uart_attach(), 0);
    ASSERT_EQ(soc_i2c_attach_controllers(), 0);
  }

 private:
  soc_testing::ScratchMemoryFile memory_;
};
const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new Models);

void say(const std::string &line) {
  soc_uart_flush();
  printf("%s\n", line.c_str());
  fflush(stdout);
}

// A core: opens bus 0 and, once started, writes and reads back its own four registers,
// with a value that changes every round.
void core_main(void *arg) {
  static const unsigned core = static_cast<unsigned>(reinterpret_cast<uintptr_t>(arg));
  setenv("TALVERN_TICK_US", "1000", 1);
  cpu_id = static_cast<uint8_t>(core);
  amp_core_data_init();
  rtosRunAsTask([] {
    HalI2cConfig_t config = {0, 0, HAL_I2C_KIND_PS};
    if (HalI2cInit(&config) != RET_SUCCESS) _exit(2);
    if (core == 6) {  // the camera link of the first core, once its links are up
      revert_to_400khz();
      *I2C_INIT_STATUS_REG = 1;
    }
    say("ready");
    while (__atomic_load_n(&word(kStartWord), __ATOMIC_SEQ_CST) != 1) osTaskYield();
    const uint16_t reg = static_cast<uint16_t>(0x6000 + core * 0x10);
    unsigned failures = 0;
    for (unsigned round = 0; round < kRounds; round++) {
      uint8_t out[4], back[4] = {};
      for (unsigned i = 0; i < 4; i++) out[i] = static_cast<uint8_t>(core * 16 + round + i);
      if (HalWriteI2CReg(0, kDevice, reg, 2, out, 4) != RET_SUCCESS) failures++;
      if (HalReadI2CReg(0, kDevice, reg, 2, back, 4) != RET_SUCCESS) failures++;
      for (unsigned i = 0; i < 4; i++)
        if (back[i] != out[i]) failures++;
    }
    say("core " + std::to_string(core) + " failures " + std::to_string(failures));
    for (;;) osSleep(1000);
  });
}

TEST(HalI2cBetweenCores, BothCoresShareBusZeroAndEveryFrameArrivesWhole) {
  ASSERT_EQ(soc_i2c_regmap_attach(SOC_I2C_PS0, kDevice, 2), 0);
  word(kStartWord) = 0;

  soc_testing::Child core6(core_main, reinterpret_cast<void *>(uintptr_t{6}));
  ASSERT_TRUE(core6.wait_for("ready\n")) << core6.output();
  const uint32_t setUp = soc_reg_read32(kPs0 + BN_IICPS_CR_OFFSET);
  EXPECT_EQ((setUp & BN_IICPS_CR_DIV_B_MASK) >> BN_IICPS_CR_DIV_B_SHIFT, 18u);  // 400 kHz

  soc_testing::Child core7(core_main, reinterpret_cast<void *>(uintptr_t{7}));
  ASSERT_TRUE(core7.wait_for("ready\n")) << core7.output();
  EXPECT_EQ(soc_testing::count(core7.output(), "Already other core did Reset ,so current core Avoids it \n\r"), 1u);
  EXPECT_EQ(soc_testing::count(core6.output(), "Already other core did Reset"), 0u);
  EXPECT_EQ(soc_reg_read32(kPs0 + BN_IICPS_CR_OFFSET), setUp);  // core 7 left the clock alone

  const SocI2cDeviceView before = [] {
    SocI2cDeviceView v = {};
    soc_i2c_device_view(SOC_I2C_PS0, kDevice, &v);
    return v;
  }();
  __atomic_store_n(&word(kStartWord), 1, __ATOMIC_SEQ_CST);
  EXPECT_TRUE(core6.wait_for("core 6 failures 0\n")) << core6.output();
  EXPECT_TRUE(core7.wait_for("core 7 failures 0\n")) << core7.output();
  core6.stop(SIGKILL);
  core7.stop(SIGKILL);

  // Every transfer was a whole frame: two address bytes and four data bytes per write, two
  // address bytes per read's address phase, four bytes per read.
  SocI2cDeviceView after = {};
  ASSERT_EQ(soc_i2c_device_view(SOC_I2C_PS0, kDevice, &after), 0);
  EXPECT_EQ(after.bytes_written - before.bytes_written, 2 * kRounds * (6 + 2));
  EXPECT_EQ(after.bytes_read - before.bytes_read, 2 * kRounds * 4);
  EXPECT_EQ(after.starts - before.starts, 2 * kRounds * 3);
  EXPECT_EQ(after.stops - before.stops, 2 * kRounds * 3);
  for (unsigned core : {6u, 7u}) {
    uint8_t regs[4];
    ASSERT_EQ(soc_i2c_regmap_peek(SOC_I2C_PS0, kDevice, 0x6000 + core * 0x10, regs, 4), 0);
    for (unsigned i = 0; i < 4; i++) EXPECT_EQ(regs[i], static_cast<uint8_t>(core * 16 + kRounds - 1 + i)) << core;
  }
  EXPECT_EQ(word(AMP_SHM_I2C0_LOCK_OFFSET), BRN_SPINLOCK_FREE);  // given back
}

// Bus 0 has no AXI controller: its initialisation stops the core.
TEST(HalI2cCore, AnAxiBusWithoutAControllerStopsTheCore) {
  soc_testing::Child core(
      [](void *) {
        cpu_id = 8;
        glb_level = TRACE_LEVEL_ERROR;
        rtosRunAsTask([] {
          HalI2cConfig_t config = {0, 0, HAL_I2C_KIND_AXI};
          HalI2cInit(&config);
          say("returned");
        });
        _exit(0);
      },
      nullptr);
  EXPECT_TRUE(core.wait_for("axi_init_i2c failed\n")) << core.output();
  core.stop(SIGKILL);
  EXPECT_EQ(soc_testing::count(core.output(), "returned"), 0u);
}

}  // namespace

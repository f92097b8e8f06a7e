// The I2C hardware abstraction on the controller and bus models of this process: bus
// numbers and reference counts, register-address sizes on both kinds, the once-only set-up
// of the shared PS controller, refusals and bounded waits.
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <string>
#include <vector>

#include "amp_core_data.h"
#include "brn_ps_iic.h"
#include "brn_sysreg.h"
#include "brn_timer.h"
#include "brn_wait_bound.h"
#include "brn_intr.h"
#include "brn_io.h"
#include "hal_i2c.h"
#include "oslayer.h"
#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/i2c.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_host.h"
#include "soc_memory.h"
#include "soc_i2c_testing.h"
#include "soc_testing.h"
#include "trace.h"

namespace {

using soc_testing::i2c_controller;
using soc_testing::i2c_device;
using soc_testing::i2c_peek;

constexpr uint32_t kPs0 = 0xF1940000;
constexpr uint8_t kWide = 0x10, kNarrow = 0x20, kOther = 0x30, kAbsent = 0x55;
constexpr uint32_t kAllLevels = TRACE_LEVEL_INFO | TRACE_LEVEL_WARN | TRACE_LEVEL_ERROR;

class Models : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("TALVERN_TICK_US", "1000", 1);
    soc_cpu_set_affinity(4, 1);
    ASSERT_EQ(soc_memory_attach(memory_.path().c_str(), SOC_MEM_MASK(SOC_MEM_SHM)), 0);
    ASSERT_EQ(soc_gic_attach(), 0);
    ASSERT_EQ(soc_ttc_attach(), 0);
    ASSERT_EQ(soc_timestamp_attach(), 0);
    ASSERT_EQ(soc_uart_attach(), 0);
    ASSERT_EQ(soc_i2c_attach_controllers(), 0);
    cpu_id = 9;
    amp_core_data_init();
  }

 private:
  soc_testing::ScratchMemoryFile memory_;
};
const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new Models);

// The model's bus, by HAL bus number.
constexpr unsigned kModelBus[4] = {SOC_I2C_PS0, SOC_I2C_AXI0, SOC_I2C_AXI1, SOC_I2C_AXI2};

std::vector<uint8_t> frame(const SocI2cDeviceView &v) {
  return std::vector<uint8_t>(v.frame, v.frame + std::min<uint32_t>(v.frame_length, SOC_I2C_FRAME_BYTES));
}

// A new run: no bus open, the shared area never cleared, fresh devices on every bus.
class HalI2c : public ::testing::Test {
 protected:
  void SetUp() override {
    memset(HalI2cInstance, 0, sizeof HalI2cInstance);
    memset(reinterpret_cast<void *>(uintptr_t{AMP_SHM_START_ADDR}), 0, AMP_SHM_END_OFFSET);
    clearmem_access_lock = I2c0_access_lock = fmcinit_access_lock = osSpinLock{};
    soc_i2c_reset();
    for (unsigned bus : kModelBus) {
      ASSERT_EQ(soc_i2c_regmap_attach(bus, kWide, 2), 0);
      ASSERT_EQ(soc_i2c_regmap_attach(bus, kNarrow, 1), 0);
      ASSERT_EQ(soc_i2c_regmap_attach(bus, kOther, 1), 0);
    }
  }
  void TearDown() override {
    glb_level = 0;
    rtosRunAsTask([] {
      for (uint32_t id : {0x405Au, 0x4058u, 0x4059u}) BnDisableIntrId(id, BN_INTR_PARENT_GIC);
    });
  }
  static RESULT open(uint8_t bus, uint32_t kind) {
    HalI2cConfig_t config = {0, bus, kind};
    return HalI2cInit(&config);
  }
  static RESULT open_all() {
    RESULT r = open(0, HAL_I2C_KIND_PS);
    for (uint8_t bus = 1; bus < 4 && r == RET_SUCCESS; bus++) r = open(bus, HAL_I2C_KIND_AXI);
    return r;
  }
  static uint32_t ps_cr() { return Brn_In32(kPs0 + BN_IICPS_CR_OFFSET); }
};

TEST_F(HalI2c, BusNumbersAndClosedBusesAreRefused) {
  rtosRunAsTask([] {
    glb_level = kAllLevels;
    uint8_t byte = 0;
    soc_testing::StdoutCapture out;
    EXPECT_EQ(HalReadI2CReg(4, kNarrow, 0, 1, &byte, 1), RET_UNSUPPORTED_ID);
    EXPECT_EQ(HalWriteI2CReg(4, kNarrow, 0, 1, &byte, 1), RET_UNSUPPORTED_ID);
    EXPECT_EQ(HalReadI2CReg(2, kNarrow, 0, 1, &byte, 1), RET_NULL_POINTER);
    EXPECT_EQ(HalWriteI2CReg(2, kNarrow, 0, 1, &byte, 1), RET_NULL_POINTER);
    EXPECT_NE(out.text().find("invalid i2cbusid:4 \r\n"), std::string::npos);
    EXPECT_NE(out.text().find("HalWriteI2CReg (null pointer)\r\n"), std::string::npos);
    EXPECT_EQ(HalI2cInit(nullptr), RET_NULL_POINTER);
    HalI2cConfig_t bad[] = {{0, 4, HAL_I2C_KIND_PS}, {0, 1, 2}};
    for (HalI2cConfig_t &c : bad) EXPECT_EQ(HalI2cInit(&c), RET_NULL_POINTER);
    EXPECT_EQ(HalI2cInstance[1].refCount2, 0u);
    ASSERT_EQ(open(1, HAL_I2C_KIND_AXI), RET_SUCCESS);
    EXPECT_EQ(HalReadI2CReg(1, kNarrow, 0, 1, nullptr, 1), RET_NULL_POINTER);
  });
  static_assert(sizeof(HalI2cConfig_t) == 12, "the record the camera link fills");
}

TEST_F(HalI2c, ASecondOpenOnlyCountsAReference) {
  rtosRunAsTask([] {
    glb_level = kAllLevels;
    ASSERT_EQ(open(0, HAL_I2C_KIND_PS), RET_SUCCESS);
    EXPECT_EQ(HalI2cInstance[0].refCount2, 1u);
    Brn_Out32(kPs0 + BN_IICPS_SLV_PAUSE_OFFSET, 3);  // a self-test again would fail on it
    soc_testing::StdoutCapture out;
    EXPECT_EQ(open(0, HAL_I2C_KIND_AXI), RET_SUCCESS);  // the kind is not compared
    EXPECT_EQ(HalI2cInstance[0].refCount2, 2u);
    EXPECT_EQ(HalI2cInstance[0].ops, HalPsI2cGetOps());
    EXPECT_NE(out.text().find("HalI2cInit - i2cbusId:0, already initialized.\r\n"), std::string::npos);
    EXPECT_EQ(out.text().find("IICPS init"), std::string::npos);
    EXPECT_EQ(Brn_In32(kPs0 + BN_IICPS_SLV_PAUSE_OFFSET), 3u);
  });
}

// The register address goes first, high byte first; what is written reads back.
TEST_F(HalI2c, RegisterAddressSizesOnEveryBus) {
  rtosRunAsTask([] {
    ASSERT_EQ(open_all(), RET_SUCCESS);
    for (uint8_t bus = 0; bus < 4; bus++) {
      const unsigned mbus = kModelBus[bus];
      uint8_t one[] = {0xAB};
      ASSERT_EQ(HalWriteI2CReg(bus, kWide, 0x3012, 2, one, 1), RET_SUCCESS) << int{bus};
      EXPECT_EQ(frame(i2c_device(mbus, kWide)), (std::vector<uint8_t>{0x30, 0x12, 0xAB})) << int{bus};
      uint8_t four[] = {1, 2, 3, 4};
      ASSERT_EQ(HalWriteI2CReg(bus, kWide, 0x01FE, 2, four, 4), RET_SUCCESS) << int{bus};
      EXPECT_EQ(frame(i2c_device(mbus, kWide)), (std::vector<uint8_t>{0x01, 0xFE, 1, 2, 3, 4})) << int{bus};
      EXPECT_EQ(i2c_peek(mbus, kWide, 0x01FE, 4), (std::vector<uint8_t>{1, 2, 3, 4}));
      // A 2-byte register address reads as many bytes as asked.
      uint8_t got[4] = {};
      ASSERT_EQ(HalReadI2CReg(bus, kWide, 0x01FE, 2, got, 4), RET_SUCCESS) << int{bus};
      EXPECT_EQ(std::vector<uint8_t>(got, got + 4), (std::vector<uint8_t>{1, 2, 3, 4})) << int{bus};

      uint8_t five[] = {9, 8, 7, 6, 5};
      ASSERT_EQ(HalWriteI2CReg(bus, kNarrow, 0x40, 1, five, 4), RET_SUCCESS) << int{bus};
      EXPECT_EQ(frame(i2c_device(mbus, kNarrow)), (std::vector<uint8_t>{0x40, 9, 8, 7, 6})) << int{bus};
      uint8_t back[3] = {};
      ASSERT_EQ(HalReadI2CReg(bus, kNarrow, 0x41, 1, back, 3), RET_SUCCESS) << int{bus};
      EXPECT_EQ(std::vector<uint8_t>(back, back + 3), (std::vector<uint8_t>{8, 7, 6})) << int{bus};
      EXPECT_EQ(HalReadI2CReg(bus, kNarrow, 0x41, 3, back, 1), RET_FAILURE) << int{bus};
      EXPECT_EQ(HalWriteI2CReg(bus, kNarrow, 0x41, 3, back, 1), RET_FAILURE) << int{bus};
    }
    uint8_t byte = 0;
    EXPECT_EQ(HalReadI2CReg(1, kNarrow, 0, 0, &byte, 1), RET_FAILURE);  // not there yet
  });
}

// A frame longer than the controller kind takes is refused before anything is sent.
TEST_F(HalI2c, OversizedFramesSendNothing) {
  struct Case {
    uint8_t bus, regAddrSize, dataSize;
    const char *message;
  };
  const Case cases[] = {
      {0, 1, 6, "Data size 6 exceeds buffer capacity (max 5 bytes)\r\n"},
      {0, 2, 5, "Data size 5 exceeds buffer capacity (max 4 bytes)\r\n"},
      {1, 2, 5, "Buffer overflow: reg_addr_size(2) + databytes(5) > buffer size(6)"},
      {2, 1, 6, "Buffer overflow: reg_addr_size(1) + databytes(6) > buffer size(6)"},
  };
  rtosRunAsTask([&] {
    glb_level = kAllLevels;
    ASSERT_EQ(open_all(), RET_SUCCESS);
    for (const Case &c : cases) {
      uint8_t data[8] = {};
      soc_testing::StdoutCapture out;
      EXPECT_EQ(HalWriteI2CReg(c.bus, kWide, 0x10, c.regAddrSize, data, c.dataSize), RET_FAILURE) << c.message;
      EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
      EXPECT_EQ(i2c_device(kModelBus[c.bus], kWide).starts, 0u) << c.message;
    }
  });
}

TEST_F(HalI2c, ThePsControllerIsSetUpOncePerRun) {
  rtosRunAsTask([] {
    ASSERT_EQ(open(0, HAL_I2C_KIND_PS), RET_SUCCESS);
    EXPECT_EQ(*SHARED_MEM_CLEAR_STATUS, AMP_SHM_CLEARED_MARK);
    EXPECT_EQ((ps_cr() & BN_IICPS_CR_DIV_B_MASK) >> BN_IICPS_CR_DIV_B_SHIFT, 17u);  // 100 kHz
    EXPECT_EQ(revert_to_400khz(), RET_SUCCESS);
    EXPECT_EQ((ps_cr() & BN_IICPS_CR_DIV_B_MASK) >> BN_IICPS_CR_DIV_B_SHIFT, 18u);  // 400 kHz
    *I2C_INIT_STATUS_REG = 1;  // the camera link marks the controller as set up

    // A later core: its own instance only; no self-test, the clock as it is.
    memset(HalI2cInstance, 0, sizeof HalI2cInstance);
    I2c0_access_lock = clearmem_access_lock = fmcinit_access_lock = osSpinLock{};
    const uint32_t cr = ps_cr();
    Brn_Out32(kPs0 + BN_IICPS_SLV_PAUSE_OFFSET, 3);  // a self-test would fail on it
    soc_testing::StdoutCapture out;
    ASSERT_EQ(open(0, HAL_I2C_KIND_PS), RET_SUCCESS);
    EXPECT_EQ(out.text(), "Already other core did Reset ,so current core Avoids it \n\r");
    EXPECT_EQ(ps_cr(), cr);
    uint8_t one[] = {0x5C};
    EXPECT_EQ(HalWriteI2CReg(0, kNarrow, 0x07, 1, one, 1), RET_SUCCESS);
    EXPECT_EQ(i2c_peek(SOC_I2C_PS0, kNarrow, 0x07, 1)[0], 0x5C);
  });
}

TEST_F(HalI2c, RefusalsOfTheDeviceGiveTheKindsResults) {
  struct Case {
    const char *name;
    SocI2cFault fault;
    uint32_t arg;
    RESULT ps, axi;
  };
  const Case cases[] = {
      {"address not acknowledged", SOC_I2C_FAULT_NACK_ADDRESS, 0, RET_FAILURE, RET_FAILURE},
      {"data not acknowledged", SOC_I2C_FAULT_NACK_DATA, 1, RET_FAILURE, RET_FAILURE},
      {"arbitration lost", SOC_I2C_FAULT_ARB_LOST, 0, 1089, RET_FAILURE},
  };
  rtosRunAsTask([&] {
    ASSERT_EQ(open_all(), RET_SUCCESS);
    uint8_t data[] = {1, 2};
    EXPECT_EQ(HalWriteI2CReg(0, kAbsent, 0x10, 1, data, 2), RET_FAILURE);
    EXPECT_EQ(HalWriteI2CReg(1, kAbsent, 0x10, 1, data, 2), RET_FAILURE);
    EXPECT_EQ(HalReadI2CReg(2, kAbsent, 0x10, 1, data, 2), RET_FAILURE);
    for (const Case &c : cases) {
      for (uint8_t bus : {0, 1}) {
        const unsigned mbus = kModelBus[bus];
        ASSERT_EQ(soc_i2c_fault(mbus, kNarrow, c.fault, c.arg, 0), 0);
        const uint32_t starts = i2c_device(mbus, kNarrow).starts;
        EXPECT_EQ(HalWriteI2CReg(bus, kNarrow, 0x10, 1, data, 2), bus == 0 ? c.ps : c.axi) << c.name << int{bus};
        // The AXI kind sends a refused frame again, a bounded number of times.
        const uint32_t tries = i2c_device(mbus, kNarrow).starts - starts;
        if (bus == 1 && c.fault != SOC_I2C_FAULT_ARB_LOST) {
          EXPECT_EQ(tries, 4u) << c.name;
        } else {
          EXPECT_EQ(tries, 1u) << c.name;
        }
        soc_i2c_fault(mbus, kNarrow, SOC_I2C_FAULT_NONE, 0, 0);
        EXPECT_EQ(HalWriteI2CReg(bus, kNarrow, 0x10, 1, data, 2), RET_SUCCESS) << c.name << int{bus};
      }
    }
    // One refusal only: the retry goes through.
    ASSERT_EQ(soc_i2c_fault(SOC_I2C_AXI0, kNarrow, SOC_I2C_FAULT_NACK_ADDRESS, 0, 1), 0);
    EXPECT_EQ(HalWriteI2CReg(1, kNarrow, 0x20, 1, data, 2), RET_SUCCESS);
    EXPECT_EQ(i2c_peek(SOC_I2C_AXI0, kNarrow, 0x20, 2), (std::vector<uint8_t>{1, 2}));
  });
}

// A device that holds the bus: the time-out result within the wait's bound, and the next
// transfer, to another device, works.
TEST_F(HalI2c, ADeviceHoldingTheBusGivesTheTimeOutAndTheBusRecovers) {
  rtosRunAsTask([] {
    ASSERT_EQ(open_all(), RET_SUCCESS);
    for (uint8_t bus : {0, 1, 3}) {
      const unsigned mbus = kModelBus[bus];
      ASSERT_EQ(soc_i2c_fault(mbus, kNarrow, SOC_I2C_FAULT_HOLD, 0, 0), 0);
      uint8_t data[] = {0x11, 0x22};
      EXPECT_EQ(HalWriteI2CReg(bus, kNarrow, 0x10, 1, data, 2), RET_TIMEOUT) << int{bus};
      EXPECT_EQ(HalReadI2CReg(bus, kNarrow, 0x10, 1, data, 2), RET_TIMEOUT) << int{bus};
      uint8_t other[] = {0x33};
      EXPECT_EQ(HalWriteI2CReg(bus, kOther, 0x44, 1, other, 1), RET_SUCCESS) << int{bus};
      EXPECT_EQ(i2c_peek(mbus, kOther, 0x44, 1)[0], 0x33) << int{bus};
      uint8_t back = 0;
      EXPECT_EQ(HalReadI2CReg(bus, kOther, 0x44, 1, &back, 1), RET_SUCCESS) << int{bus};
      EXPECT_EQ(back, 0x33) << int{bus};
    }
  });
}

// A transaction refused at each of its transfers in turn: a NACK of each address, of every byte
// written (register address, then data), and a device holding the bus at each address, on a
// write and on a read, on the PS and the AXI kind. Each answers its failure within its bound,
// leaves the device's other registers as they were, and the same transaction then works.
TEST_F(HalI2c, ATransactionRefusedAtEachTransferFailsCleanly) {
  struct Fault {
    SocI2cFault kind;
    uint32_t arg;
    RESULT result;
  };
  struct Transaction {
    const char *what;
    uint8_t dev;
    uint32_t addrBytes;
    bool write;
    uint32_t length;
  };
  const Transaction transactions[] = {
      {"write, 1-byte register", kNarrow, 1, true, 3},
      {"write, 2-byte register", kWide, 2, true, 2},
      {"read, 1-byte register", kNarrow, 1, false, 2},
      {"read, 2-byte register", kWide, 2, false, 1},
  };
  rtosRunAsTask([&] {
    ASSERT_EQ(open_all(), RET_SUCCESS);
    for (uint8_t bus : {0, 1}) {
      const unsigned mbus = kModelBus[bus];
      for (const Transaction &t : transactions) {
        // Each transfer's address phase refused or held: a read's second transfer too.
        std::vector<Fault> faults;
        for (uint32_t n = 0; n < (t.write ? 1u : 2u); n++) {
          faults.push_back({SOC_I2C_FAULT_NACK_ADDRESS, n, RET_FAILURE});
          faults.push_back({SOC_I2C_FAULT_HOLD, n, RET_TIMEOUT});
        }
        // Every byte the transaction writes: the register address, then a write's data, the
        // last one too (its refusal and the bus-free after it come in one event on the AXI kind).
        const uint32_t written = t.addrBytes + (t.write ? t.length : 0);
        for (uint32_t k = 0; k < written; k++) faults.push_back({SOC_I2C_FAULT_NACK_DATA, k, RET_FAILURE});
        for (const Fault &f : faults) {
          const std::string where = std::string(t.what) + ", bus " + std::to_string(bus) + ", fault " +
                                    std::to_string(f.kind) + " at " + std::to_string(f.arg);
          const uint8_t kept[] = {0x5A};
          ASSERT_EQ(HalWriteI2CReg(bus, t.dev, 0x40, t.addrBytes, const_cast<uint8_t *>(kept), 1), RET_SUCCESS);
          ASSERT_EQ(soc_i2c_fault(mbus, t.dev, f.kind, f.arg, 0), 0);
          uint8_t data[4] = {0x11, 0x22, 0x33, 0x44};
          const RESULT rc = t.write ? HalWriteI2CReg(bus, t.dev, 0x10, t.addrBytes, data, t.length)
                                    : HalReadI2CReg(bus, t.dev, 0x10, t.addrBytes, data, t.length);
          EXPECT_EQ(rc, f.result) << where;
          soc_i2c_fault(mbus, t.dev, SOC_I2C_FAULT_NONE, 0, 0);
          EXPECT_EQ(i2c_peek(mbus, t.dev, 0x40, 1)[0], 0x5A) << where;
          uint8_t again[4] = {0x11, 0x22, 0x33, 0x44};
          EXPECT_EQ(t.write ? HalWriteI2CReg(bus, t.dev, 0x10, t.addrBytes, again, t.length)
                            : HalReadI2CReg(bus, t.dev, 0x10, t.addrBytes, again, t.length),
                    RET_SUCCESS)
              << where;
          if (t.write) {
            EXPECT_EQ(i2c_peek(mbus, t.dev, 0x10, t.length), std::vector<uint8_t>(again, again + t.length)) << where;
          }
        }
      }
    }
  });
}

// The interrupt thread held up (a busy host) before the transfer's interrupt: past the waiter's
// rounds, and past every time bound of the wait on the generic count (the raised interrupt's and
// the rounds' own, which the tests' tick makes a tenth as long in wall time). The raised
// interrupt, once taken, still ends the transfer: a task does not run on past a yield before
// the interrupts raised so far have been handled, as on the core, where they preempt it.
TEST_F(HalI2c, ATransferWhoseInterruptIsTakenLateStillEnds) {
  struct Hold {
    static void wall(void *) {
      const timespec late = {0, 700000000};
      nanosleep(&late, nullptr);
    }
    static void pastTheBounds(void *) {
      const uint64_t from = brn::sysreg::CNTVCT::read();
      const uint64_t bound = brn::WaitBound::kDefaultCounts + 5ull * BN_TIMESTAMP_CLOCK_HZ;
      while (brn::sysreg::CNTVCT::read() - from < bound) sched_yield();
    }
  };
  rtosRunAsTask([&] {
    ASSERT_EQ(open_all(), RET_SUCCESS);
    for (void (*hold)(void *) : {Hold::wall, Hold::pastTheBounds}) {
      rtos_host_post_isr(hold, nullptr);
      uint8_t data[1] = {0x5A};
      EXPECT_EQ(HalWriteI2CReg(1, kNarrow, 0x40, 1, data, 1), RET_SUCCESS);
      EXPECT_EQ(i2c_peek(kModelBus[1], kNarrow, 0x40, 1)[0], 0x5A);
      data[0] = 0;
      rtos_host_post_isr(hold, nullptr);
      EXPECT_EQ(HalReadI2CReg(1, kNarrow, 0x40, 1, data, 1), RET_SUCCESS);
      EXPECT_EQ(data[0], 0x5A);
    }
  });
}

// Each interrupt of a transfer taken late (the interrupt thread held up before each for 6 s of
// the generic count, a busy host's starved handler): the transfer as a whole takes longer than
// the wait's bound on a raised interrupt, yet ends, as every interrupt is taken within it.
TEST_F(HalI2c, ATransferOfManyLateInterruptsStillEnds) {
  struct Hold {
    static void run(void *arg) {
      auto *left = static_cast<std::atomic<int> *>(arg);
      const uint64_t from = brn::sysreg::CNTVCT::read();
      while (brn::sysreg::CNTVCT::read() - from < 6ull * BN_TIMESTAMP_CLOCK_HZ) sched_yield();
      if (left->fetch_sub(1) > 1) rtos_host_post_isr(run, arg);  // behind the interrupt come meanwhile
    }
  };
  static std::atomic<int> left;
  rtosRunAsTask([&] {
    ASSERT_EQ(open_all(), RET_SUCCESS);
    for (uint8_t bus : {1, 3}) {
      left = 4;
      rtos_host_post_isr(Hold::run, &left);
      uint8_t data[3] = {0x5A, 0xA5, 0x3C};
      EXPECT_EQ(HalWriteI2CReg(bus, kWide, 0x40, 2, data, 3), RET_SUCCESS) << int{bus};
      EXPECT_EQ(i2c_peek(kModelBus[bus], kWide, 0x40, 3), std::vector<uint8_t>(data, data + 3)) << int{bus};
      while (left.load() > 0) sched_yield();  // the holds spent before the next bus
    }
  });
}

TEST_F(HalI2c, ByteCopyCopiesEveryByte) {
  std::vector<uint8_t> from(140), to(141, 0xEE);
  for (size_t i = 0; i < from.size(); i++) from[i] = static_cast<uint8_t>(i * 3);
  byte_memcpy(to.data(), from.data(), 140);
  EXPECT_EQ(std::vector<uint8_t>(to.begin(), to.begin() + 140), from);
  EXPECT_EQ(to[140], 0xEE);
}

}  // namespace

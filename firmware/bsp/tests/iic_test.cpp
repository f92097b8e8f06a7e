// The two I2C controller drivers on the controller and bus models of this process: the PS
// driver's polled transfers, clock search, shared reset and bounded waits, and the AXI
// driver's interrupt-driven transfers through the interrupt controller.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <vector>

#include "brn_axi_iic.h"
#include "brn_ps_iic.h"
#include "brn_intr.h"
#include "brn_io.h"
#include "brn_scugic.h"
#include "fw_assert.h"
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

namespace {

using soc_testing::i2c_controller;
using soc_testing::i2c_device;
using soc_testing::i2c_peek;

constexpr uint32_t kPs0 = 0xF1940000;
constexpr uint8_t kWide = 0x10, kNarrow = 0x20, kAbsent = 0x55;  // 2- and 1-byte register maps

// Attaches the models once for the whole program. The fixtures below reset just the I2C state
// between tests, so the other models keep theirs from one test to the next.
class Models : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("TALVERN_TICK_US", "1000", 1);  // bus time ten times as fast
    soc_cpu_set_affinity(4, 1);
    ASSERT_EQ(soc_memory_attach(memory_.path().c_str(), SOC_MEM_MASK(SOC_MEM_SHM)), 0);
    ASSERT_EQ(soc_gic_attach(), 0);
    ASSERT_EQ(soc_ttc_attach(), 0);
    ASSERT_EQ(soc_timestamp_attach(), 0);
    ASSERT_EQ(soc_uart_attach(), 0);
    ASSERT_EQ(soc_i2c_attach_controllers(), 0);
  }

 private:
  // The shared memory is backed by this file, so it belongs to the environment and lives until the
  // last test is over.
  soc_testing::ScratchMemoryFile memory_;
};
// The initialiser runs before main, which registers the environment in time; googletest then owns
// the object and deletes it.
const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new Models);

// Steps of 7 modulo 256 repeat after 256 bytes at the earliest, so misplaced data shows up: bytes
// shifted by 252, the first chunk of a long read, differ by 252 * 7 mod 256 = 228.
std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; i++) v[i] = static_cast<uint8_t>(seed + 7 * i);
  return v;
}

// ---- PS controller ----

// What the driver's caller answers when asked whether another core set the controller up.
std::atomic<uint32_t> setUpElsewhere{0};
uint32_t askSetUpElsewhere() { return setUpElsewhere; }

// Starts each test with a reset bus model, two register-map devices and a driver set to 100 kHz.
class PsDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    soc_i2c_reset();
    setUpElsewhere = 0;
    // The question has to be installed before the initialisation, which asks it to decide on the
    // reset; the answer 0 lets the reset run.
    BnIicPs_SetSetUpElsewhere(askSetUpElsewhere);
    ASSERT_EQ(soc_i2c_regmap_attach(SOC_I2C_PS0, kWide, 2), 0);
    ASSERT_EQ(soc_i2c_regmap_attach(SOC_I2C_PS0, kNarrow, 1), 0);
    ASSERT_EQ(BnIicPs_CfgInitialize(&iic, BnIicPs_LookupConfig(kPs0), kPs0), BNST_SUCCESS);
    ASSERT_EQ(BnIicPs_SetSClk(&iic, 100000), BNST_SUCCESS);
  }
  uint32_t cr() { return Brn_In32(kPs0 + BN_IICPS_CR_OFFSET); }
  // A polled call may return while the end of its transfer is still on the bus. Waiting for a free
  // bus makes the device's memory and its counts final before they are read.
  void settle() {
    while (BnIicPs_BusIsBusy(&iic)) osTaskYield();
  }
  // Register address, then the data, as the HAL sends it.
  uint32_t write(uint8_t dev, std::vector<uint8_t> frame) {
    return BnIicPs_MasterSendPolled(&iic, frame.data(), static_cast<int32_t>(frame.size()), dev);
  }
  BnIicPs iic = {};
};

TEST_F(PsDriver, LookupFindsTheRowOfABase) {
  EXPECT_EQ(BnIicPs_LookupConfig(0xF1940000), &BnIicPs_ConfigTable[0]);
  EXPECT_EQ(BnIicPs_LookupConfig(0), &BnIicPs_ConfigTable[0]);
  EXPECT_EQ(BnIicPs_LookupConfig(0xF1950000), &BnIicPs_ConfigTable[1]);
  EXPECT_EQ(BnIicPs_LookupConfig(0xF1960000), nullptr);
  EXPECT_EQ(BnIicPs_ConfigTable[0].InputClockHz, 159998398u);
}

TEST_F(PsDriver, TheClockSearchPicksTheDivisorsClosestToTheTarget) {
  struct Case {
    uint32_t hz, a, b;
  };
  // The rate is the input clock divided by 22 * (a + 1) * (b + 1). For 3 and 17 that is 159998398
  // / (22 * 4 * 18) = 101009 Hz; for 0 and 18 it is 159998398 / (22 * 19) = 382771 Hz.
  for (const Case &c : {Case{100000, 3, 17}, Case{400000, 0, 18}}) {
    ASSERT_EQ(BnIicPs_SetSClk(&iic, c.hz), BNST_SUCCESS);
    EXPECT_EQ((cr() & BN_IICPS_CR_DIV_A_MASK) >> BN_IICPS_CR_DIV_A_SHIFT, c.a) << c.hz;
    EXPECT_EQ((cr() & BN_IICPS_CR_DIV_B_MASK) >> BN_IICPS_CR_DIV_B_SHIFT, c.b) << c.hz;
  }
  // About 101,009 Hz at 100 kHz: nine bit times a byte.
  ASSERT_EQ(BnIicPs_SetSClk(&iic, 100000), BNST_SUCCESS);
  // The ninth bit is the acknowledge; the result is 89100 ns.
  EXPECT_EQ(i2c_controller(SOC_I2C_PS0).byte_ns, 9ull * 1000000000ull * 22 * 4 * 18 / 159998398);
  // With both divisors at 0 the clock is divided by 22 alone, which gives the highest possible
  // rate of 7272654 Hz; one more cannot be reached and is refused.
  EXPECT_EQ(BnIicPs_SetSClk(&iic, 159998398 / 22 + 1), BNST_FAILURE);
  Brn_Out32(kPs0 + BN_IICPS_DATA_OFFSET, 0x5A);  // a byte waits in the FIFO: a transfer is set up
  EXPECT_EQ(BnIicPs_SetSClk(&iic, 400000), BNST_DEVICE_IS_STARTED);
  BnIicPs_Abort(&iic);
}

TEST_F(PsDriver, AWriteOfMoreThanAFifoHoldsTheBusAndArrivesWhole) {
  for (size_t data : {15u, 16u}) {  // with the 1-byte register address: 16 and 17 bytes
    // Both passes write the same pattern to the same place, so without clearing, the second could
    // pass on what the first left behind.
    soc_i2c_regmap_poke(SOC_I2C_PS0, kNarrow, 0, std::vector<uint8_t>(32, 0).data(), 32);
    const uint32_t holdsBefore = i2c_controller(SOC_I2C_PS0).holds;
    std::vector<uint8_t> frame = pattern(data, 3);
    frame.insert(frame.begin(), 0x04);
    ASSERT_EQ(write(kNarrow, frame), BNST_SUCCESS) << data;
    settle();
    EXPECT_EQ(i2c_peek(SOC_I2C_PS0, kNarrow, 4, data), pattern(data, 3)) << data;
    const SocI2cDeviceView v = i2c_device(SOC_I2C_PS0, kNarrow);
    EXPECT_EQ(v.frame_length, data + 1);
    // Equal counts show that the frame was closed by a stop and not left open.
    EXPECT_EQ(v.starts, v.stops);
    // The right-hand side is the expected answer: a frame of 16 bytes fits the FIFO and needs no
    // hold, one of 17 has to hold the bus while the FIFO is refilled.
    EXPECT_EQ(i2c_controller(SOC_I2C_PS0).holds > holdsBefore, data + 1 > 16) << data;
    EXPECT_EQ(cr() & BN_IICPS_CR_HOLD, 0u);  // released at the end
  }
}

TEST_F(PsDriver, AReadOf300BytesRunsAsTwoChunksWithOneAddressRewrite) {
  const std::vector<uint8_t> data = pattern(300, 11);
  ASSERT_EQ(soc_i2c_regmap_poke(SOC_I2C_PS0, kWide, 0x3000, data.data(), 300), 0);
  // Sends the two address bytes without data, which sets the device's register pointer to 0x3000
  // for the read that follows.
  ASSERT_EQ(write(kWide, {0x30, 0x00}), BNST_SUCCESS);
  settle();
  // Taken after the address write, so that its start is not counted with those of the read.
  const uint32_t startsBefore = i2c_device(SOC_I2C_PS0, kWide).starts;
  std::vector<uint8_t> got(300);
  ASSERT_EQ(BnIicPs_MasterRecvPolled(&iic, got.data(), 300, kWide), BNST_SUCCESS);
  settle();
  EXPECT_EQ(got, data);
  const SocI2cDeviceView v = i2c_device(SOC_I2C_PS0, kWide);
  EXPECT_EQ(v.starts - startsBefore, 2u);  // 252 bytes, then a repeated start for 48
  EXPECT_EQ(v.bytes_read, 300u);
  // The length counts from the latest start, so it covers the second chunk alone: 300 - 252 = 48.
  EXPECT_EQ(v.frame_length, 48u);
  EXPECT_EQ(cr() & BN_IICPS_CR_HOLD, 0u);
}

TEST_F(PsDriver, RefusalsGiveTheirResults) {
  struct Case {
    const char *name;
    uint8_t dev;
    SocI2cFault fault;
    uint32_t arg;
    uint32_t send, recv;
  };
  // Refused data fails the send but not the receive, because in a read it is the controller that
  // acknowledges the data bytes.
  const Case cases[] = {
      {"absent device", kAbsent, SOC_I2C_FAULT_NONE, 0, BNST_FAILURE, BNST_FAILURE},
      {"address not acknowledged", kNarrow, SOC_I2C_FAULT_NACK_ADDRESS, 0, BNST_FAILURE, BNST_FAILURE},
      {"data not acknowledged", kNarrow, SOC_I2C_FAULT_NACK_DATA, 1, BNST_FAILURE, BNST_SUCCESS},
      {"arbitration lost", kNarrow, SOC_I2C_FAULT_ARB_LOST, 0, BNST_IIC_ARB_LOST, BNST_IIC_ARB_LOST},
  };
  for (const Case &c : cases) {
    if (c.dev == kNarrow) {
      // Faults are set on a device model, and the absent address has none.
      ASSERT_EQ(soc_i2c_fault(SOC_I2C_PS0, c.dev, c.fault, c.arg, 0), 0);
    }
    EXPECT_EQ(write(c.dev, {0x01, 0xAA, 0xBB}), c.send) << c.name;
    settle();
    uint8_t byte;
    EXPECT_EQ(BnIicPs_MasterRecvPolled(&iic, &byte, 1, c.dev), c.recv) << c.name;
    settle();
    // The fault is removed before the next write, so a failure there could come only from state
    // that the refused transfers left in the controller or driver.
    if (c.dev == kNarrow) soc_i2c_fault(SOC_I2C_PS0, c.dev, SOC_I2C_FAULT_NONE, 0, 0);
    // The next transfer is not disturbed by what the refusal left.
    EXPECT_EQ(write(kNarrow, {0x08, 0x77}), BNST_SUCCESS) << c.name;
    settle();
    EXPECT_EQ(i2c_peek(SOC_I2C_PS0, kNarrow, 8, 1)[0], 0x77) << c.name;
  }
}

// Every wait is bounded: a device that holds the bus ends the transfer with the time-out
// result, the bus is given up, and the next transfer to another device goes through.
TEST_F(PsDriver, ADeviceHoldingTheBusTimesOutAndTheBusRecovers) {
  ASSERT_EQ(soc_i2c_fault(SOC_I2C_PS0, kNarrow, SOC_I2C_FAULT_HOLD, 0, 0), 0);
  // Three different transfers meet the held bus: a send that fits the FIFO, one of 21 bytes that
  // would need a refill, and a receive.
  std::vector<uint8_t> big = pattern(20, 1);
  big.insert(big.begin(), 0x00);
  EXPECT_EQ(write(kNarrow, {0x01, 0x02}), BNST_TIMEOUT);
  EXPECT_EQ(write(kNarrow, big), BNST_TIMEOUT);
  uint8_t buffer[20];
  EXPECT_EQ(BnIicPs_MasterRecvPolled(&iic, buffer, 20, kNarrow), BNST_TIMEOUT);
  EXPECT_EQ(BnIicPs_BusIsBusy(&iic), 0u);
  EXPECT_EQ(cr() & BN_IICPS_CR_HOLD, 0u);
  EXPECT_EQ((cr() & BN_IICPS_CR_DIV_B_MASK) >> BN_IICPS_CR_DIV_B_SHIFT, 17u);  // the clock is kept

  // The fault stays set on the narrow device; the wide one shares the bus and has to be reachable
  // all the same.
  ASSERT_EQ(write(kWide, {0x12, 0x34, 0xC3}), BNST_SUCCESS);
  settle();
  EXPECT_EQ(i2c_peek(SOC_I2C_PS0, kWide, 0x1234, 1)[0], 0xC3);
}

TEST_F(PsDriver, TheResetIsSkippedOnceAnotherCoreHasSetTheControllerUp) {
  // The register holds the divisors that SetUp programmed. A reset would clear them, so an
  // unchanged value proves that none took place.
  const uint32_t before = cr();
  setUpElsewhere = 1;
  soc_testing::StdoutCapture out;
  // A fresh instance is needed to see that initialisation still completes and marks it ready when
  // the reset is skipped.
  BnIicPs other = {};
  ASSERT_EQ(BnIicPs_CfgInitialize(&other, BnIicPs_LookupConfig(kPs0), kPs0), BNST_SUCCESS);
  EXPECT_EQ(out.text(), "Already other core did Reset ,so current core Avoids it \n\r");
  EXPECT_EQ(cr(), before);
  EXPECT_EQ(other.IsReady, BN_COMPONENT_IS_READY);
}

TEST_F(PsDriver, TheResetRunsUnlessTheCallerAnswersExactlyOne) {
  struct Case {
    bool query;
    uint32_t answer;
  };
  // The first case removes the question while the stored answer is 1, so a missing question counts
  // as a no. The answer 2 shows that the comparison is with 1 and not with non-zero.
  for (const Case &c : {Case{false, 1}, Case{true, 0}, Case{true, 2}}) {
    // The previous pass cleared the divisors; without setting them again, a zero register would
    // say nothing about this reset.
    ASSERT_EQ(BnIicPs_SetSClk(&iic, 100000), BNST_SUCCESS);
    ASSERT_NE(cr(), 0u);
    setUpElsewhere = c.answer;
    BnIicPs_SetSetUpElsewhere(c.query ? askSetUpElsewhere : nullptr);
    soc_testing::StdoutCapture out;
    BnIicPs_Reset(&iic);
    EXPECT_EQ(out.text(), "") << c.query << " " << c.answer;
    EXPECT_EQ(cr(), 0u) << c.query << " " << c.answer;  // the divisors are cleared
  }
}

// The self-test compares the control register with its reset value, so it has to run before the
// clock is set.
TEST_F(PsDriver, TheSelfTestPassesOnAResetControllerOnly) {
  BnIicPs_Reset(&iic);
  EXPECT_EQ(BnIicPs_SelfTest(&iic), BNST_SUCCESS);
  EXPECT_EQ(Brn_In32(kPs0 + BN_IICPS_SLV_PAUSE_OFFSET), 0u);
  ASSERT_EQ(BnIicPs_SetSClk(&iic, 100000), BNST_SUCCESS);
  EXPECT_EQ(BnIicPs_SelfTest(&iic), BNST_FAILURE);  // the control register holds the divisors
}

// ---- AXI controller ----

constexpr uint32_t kAxi0 = 0x80000000;

// Counts what the driver reports. The counters are atomic because the interrupt handler changes
// them while a test task polls them.
struct Callbacks {
  std::atomic<int> sent{0}, received{0}, status{0}, lastEvent{-1};
  static void send(void *ref, int32_t) { static_cast<Callbacks *>(ref)->sent++; }
  static void recv(void *ref, int32_t) { static_cast<Callbacks *>(ref)->received++; }
  static void event(void *ref, int32_t e) {
    auto *c = static_cast<Callbacks *>(ref);
    // The event is stored before the count goes up, so a test that sees the count change reads the
    // event belonging to it.
    c->lastEvent = e;
    c->status++;
  }
};

template <class Pred>
bool eventually(Pred pred) {  // a guard against a hung transfer, not a timing check
  for (int i = 0; i < 20000 && !pred(); i++) osSleep(10);
  // Asks once more after the loop, so a condition that became true during the last sleep still
  // counts.
  return pred();
}

class AxiDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    soc_i2c_reset();
    ASSERT_EQ(soc_i2c_regmap_attach(SOC_I2C_AXI0, kNarrow, 1), 0);
    cb = new Callbacks;
    rtosRunAsTask([this] {
      ASSERT_EQ(BnIic_CfgInitialize(&iic, BnIic_LookupConfig(kAxi0), kAxi0), BNST_SUCCESS);
      // 0x405A decodes to a level-triggered shared interrupt: 0x5A is 90, and 90 + 32 = 122.
      ASSERT_EQ(BnSetupInterruptSystem(&iic, BnIic_InterruptHandler, 0x405A, BN_INTR_PARENT_GIC, 0xA0), 0u);
      BnIic_SetSendHandler(&iic, cb, Callbacks::send);
      BnIic_SetRecvHandler(&iic, cb, Callbacks::recv);
      BnIic_SetStatusHandler(&iic, cb, Callbacks::event);
    });
  }
  void TearDown() override {
    // The interrupt is switched off before cb is deleted, because the handler would otherwise call
    // back into freed memory.
    rtosRunAsTask([] { BnDisableIntrId(0x405A, BN_INTR_PARENT_GIC); });
    delete cb;
  }
  // Sends one frame to the narrow device and waits for its callback. The frame is a parameter, so
  // waiting also keeps it valid for the whole transfer. A refused send returns at once, as no
  // callback would follow it.
  uint32_t send(std::vector<uint8_t> frame) {
    BnIic_SetAddress(&iic, BN_IIC_ADDR_TARGET, kNarrow);
    BnIic_Start(&iic);
    // Read before the transfer starts, since the callback may run before MasterSend has returned.
    const int before = cb->sent;
    const uint32_t r = BnIic_MasterSend(&iic, frame.data(), static_cast<int32_t>(frame.size()));
    if (r == BNST_SUCCESS) {
      EXPECT_TRUE(eventually([&] { return cb->sent > before; }));
    }
    return r;
  }
  BnIic iic = {};
  Callbacks *cb = nullptr;
};

TEST_F(AxiDriver, AFrameIsSentAndTheSendCallbackRunsOnceTheBusIsFree) {
  rtosRunAsTask([this] {
    ASSERT_EQ(send({0x05, 1, 2, 3, 4, 5}), BNST_SUCCESS);
    EXPECT_EQ(BnIic_CheckIsBusBusy(kAxi0), 0u);
    EXPECT_EQ(BnIic_Stop(&iic), BNST_SUCCESS);
  });
  EXPECT_EQ(i2c_peek(SOC_I2C_AXI0, kNarrow, 5, 5), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(cb->sent, 1);
  EXPECT_EQ(cb->status, 0);
}

TEST_F(AxiDriver, TheReceiveLevelFollowsTheLength) {
  struct Case {
    int32_t length;
    uint32_t level;
    bool noAck;
  };
  const std::vector<uint8_t> data = pattern(64, 5);
  ASSERT_EQ(soc_i2c_regmap_poke(SOC_I2C_AXI0, kNarrow, 0x40, data.data(), 64), 0);
  // The level is one less than the number of bytes that raise the interrupt. For 10 bytes, 8 means
  // after nine, so the last can still be refused an acknowledge; 40 bytes exceed the FIFO, and 15
  // means a full one. A single byte is also the last, so the no-acknowledge bit is set from the
  // start.
  for (const Case &c : {Case{1, 0, true}, Case{10, 8, false}, Case{40, 15, false}}) {
    rtosRunAsTask([&] {
      // The one-byte frame just moves the device's register pointer back to 0x40, as the previous
      // read advanced it.
      ASSERT_EQ(send({0x40}), BNST_SUCCESS);
      std::vector<uint8_t> got(static_cast<size_t>(c.length));
      const int before = cb->received;
      ASSERT_EQ(BnIic_MasterRecv(&iic, got.data(), c.length), BNST_SUCCESS);
      EXPECT_TRUE(eventually([&] { return cb->received > before; }));
      EXPECT_EQ(got, std::vector<uint8_t>(data.begin(), data.begin() + c.length)) << c.length;
      // The receive callback can come before the stop is out, so the free bus is waited for
      // separately.
      EXPECT_TRUE(eventually([] { return BnIic_CheckIsBusBusy(kAxi0) == 0; }));
    });
    const SocI2cControllerView v = i2c_controller(SOC_I2C_AXI0);
    EXPECT_EQ(v.start_level, c.level) << c.length;
    EXPECT_EQ((v.start_control & BN_IIC_CR_NO_ACK) != 0, c.noAck) << c.length;
    EXPECT_EQ(i2c_device(SOC_I2C_AXI0, kNarrow).frame_length, static_cast<uint32_t>(c.length));
  }
}

TEST_F(AxiDriver, AnAddressNobodyAcknowledgesEndsInTheStatusCallback) {
  rtosRunAsTask([this] {
    BnIic_SetAddress(&iic, BN_IIC_ADDR_TARGET, kAbsent);
    BnIic_Start(&iic);
    uint8_t frame[] = {1, 2};
    // The send is accepted because the missing acknowledge shows up later, on the bus. The
    // fixture's send helper is not used here: it would wait for a send callback that does not
    // come.
    ASSERT_EQ(BnIic_MasterSend(&iic, frame, 2), BNST_SUCCESS);
    EXPECT_TRUE(eventually([&] { return cb->status > 0; }));
    EXPECT_TRUE(eventually([] { return BnIic_CheckIsBusBusy(kAxi0) == 0; }));
  });
  EXPECT_EQ(cb->lastEvent, static_cast<int>(BN_IIC_EVENT_SLAVE_NO_ACK));
  EXPECT_EQ(iic.Stats.TxErrors, 1u);
  EXPECT_EQ(cb->sent, 0);
}

TEST_F(AxiDriver, RefusedCallsLeaveTheInstanceAsItWas) {
  rtosRunAsTask([this] {
    // An unknown address type gives a result, while an address out of range, below, is an
    // assertion.
    EXPECT_EQ(BnIic_SetAddress(&iic, 3, 0x10), BNST_INVALID_PARAM);
    static std::atomic<int> asserted;
    asserted = 0;
    Brn_AssertSetCallback([](const char *, int) { asserted++; });
    Brn_AssertWait = 0;
    BnIic_SetAddress(&iic, BN_IIC_ADDR_TARGET, 1023);
    EXPECT_EQ(asserted, 1);
    Brn_AssertWait = 1;
    Brn_AssertSetCallback(nullptr);

    // No target yet: refused before any register is touched.
    const uint32_t gie = Brn_In32(kAxi0 + BN_IIC_DGIER_OFFSET), ier = Brn_In32(kAxi0 + BN_IIC_IIER_OFFSET);
    uint8_t byte;
    EXPECT_EQ(BnIic_MasterRecv(&iic, &byte, 1), BNST_IIC_GENERAL_CALL_ADDRESS);
    EXPECT_EQ(Brn_In32(kAxi0 + BN_IIC_DGIER_OFFSET), gie);
    EXPECT_EQ(Brn_In32(kAxi0 + BN_IIC_IIER_OFFSET), ier);
    // The transmit FIFO is still empty: not even the address byte was queued.
    EXPECT_EQ(Brn_In32(kAxi0 + BN_IIC_TFO_OFFSET), 0u);

    // A transfer runs (the device holds the bus): stopping is refused, the instance stays
    // started, and a new initialisation is refused too.
    soc_i2c_fault(SOC_I2C_AXI0, kNarrow, SOC_I2C_FAULT_HOLD, 0, 1);
    BnIic_SetAddress(&iic, BN_IIC_ADDR_TARGET, kNarrow);
    BnIic_Start(&iic);
    uint8_t frame[] = {1, 2, 3};
    ASSERT_EQ(BnIic_MasterSend(&iic, frame, 3), BNST_SUCCESS);
    EXPECT_EQ(BnIic_Stop(&iic), BNST_IIC_BUS_BUSY);
    EXPECT_EQ(iic.IsStarted, BN_IIC_IS_STARTED);
    // Once the interrupt has queued the last byte and left master mode, the stop after it is
    // still to go: refused all the same.
    EXPECT_TRUE(eventually([&] { return !(Brn_In32(kAxi0 + BN_IIC_CR_OFFSET) & BN_IIC_CR_MSMS); }));
    EXPECT_EQ(BnIic_Stop(&iic), BNST_IIC_BUS_BUSY);
    EXPECT_EQ(iic.IsStarted, BN_IIC_IS_STARTED);
    EXPECT_EQ(BnIic_CfgInitialize(&iic, BnIic_LookupConfig(kAxi0), kAxi0), BNST_DEVICE_IS_STARTED);
    // The device still holds the bus and stopping is refused, so a reset is what ends this
    // transfer.
    BnIic_Reset(&iic);  // gives the bus up
    EXPECT_EQ(BnIic_CheckIsBusBusy(kAxi0), 0u);
  });
}

TEST_F(AxiDriver, TheSelfTestPassesAndRestoresTheEnables) {
  rtosRunAsTask([this] {
    BnIic_Start(&iic);
    // Read after the start, so the comparison covers the enables of a running driver, which the
    // self-test changes and has to put back.
    const uint32_t ier = Brn_In32(kAxi0 + BN_IIC_IIER_OFFSET);
    EXPECT_EQ(BnIic_SelfTest(&iic), 0u);
    EXPECT_EQ(Brn_In32(kAxi0 + BN_IIC_IIER_OFFSET), ier);
    EXPECT_EQ(Brn_In32(kAxi0 + BN_IIC_DGIER_OFFSET), BN_IIC_GINTR_ENABLE);
  });
  EXPECT_EQ(BnIic_LookupConfig(0x80010000), &BnIic_ConfigTable[1]);
  EXPECT_EQ(BnIic_LookupConfig(0x80030000), nullptr);
}

}  // namespace

// The skeleton's edge cases, one table over the drivers built: the pipe bound before any link
// access, a failed bring-up, access closed by a stream stop, the group bound, the walk
// markers, the frame-counter bytes and a missing board or link.
#include "driver_fixture.h"
#include "imx623.h"
#include "imx728.h"
#include "ox03f10.h"
#include "ox05b1s.h"
#include "ox08b40.h"

namespace {

using driver_test::Driver;
using driver_test::Drivers;
namespace sk = sensor_skeleton;

// The models of the whole test program, as core 6.
const ::testing::Environment *const kModels = link_test::register_models(6);

// What differs between drivers is read from the row and its facts, so the tests hold no driver
// names. A null group function marks a driver without group writes, and each test checks for it
// before calling.
const Driver kDrivers[] = {
    {"IMX623", &imx623::kFacts, SOC_I2C_SENSOR_IMX623, IMX623_IsiCreateIss, IMX623_IsiReleaseIss,
     IMX623_IsiReadRegIss, IMX623_IsiWriteRegIss, IMX623_IsiWriteRegGroupIss, imx623_sensor_framecount},
    {"IMX728", &imx728::kFacts, SOC_I2C_SENSOR_IMX728, IMX728_IsiCreateIss, IMX728_IsiReleaseIss,
     IMX728_IsiReadRegIss, IMX728_IsiWriteRegIss, IMX728_IsiWriteRegGroupIss, imx728_sensor_framecount},
    {"OX03F10", &ox03f10::kFacts, SOC_I2C_SENSOR_OX03F10, Ox03f10_IsiCreateIss, Ox03f10_IsiReleaseIss,
     Ox03f10_IsiReadRegIss, Ox03f10_IsiWriteRegIss, Ox03f10_IsiWriteRegGroupIss, sensor_framecount},
    {"OX08B40", &ox08b40::kFacts, SOC_I2C_SENSOR_OX08B40, Ox08b40_IsiCreateIss, Ox08b40_IsiReleaseIss,
     Ox08b40_IsiReadRegIss, Ox08b40_IsiWriteRegIss, nullptr, Ox08b40_sensor_framecount},
    {"OX05B1S", &ox05b1s::kFacts, SOC_I2C_SENSOR_OX05B1S, Ox05b1s_IsiCreateIss, Ox05b1s_IsiReleaseIss,
     Ox05b1s_IsiReadRegIss, Ox05b1s_IsiWriteRegIss, Ox05b1s_IsiWriteRegGroupIss, sensor_framecount_ox05b1s},
};

class Skeleton : public Drivers, public ::testing::WithParamInterface<Driver> {};

// The row's name becomes the last part of the test name, as in
// Drivers/Skeleton.WalkMarkers/IMX623. GoogleTest therefore needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, Skeleton, ::testing::ValuesIn(kDrivers),
                         [](const ::testing::TestParamInfo<Driver> &i) { return std::string(i.param.name); });

TEST_P(Skeleton, PipeAboveElevenIsRefusedBeforeAnyLinkAccess) {
  const Driver &d = GetParam();
  board_with(d);
  rtosRunAsTask([&] {
    // Cleared after the board is built, so the count below holds only what create itself sends.
    // Reading with no buffer and a length of 0 just returns the number of logged transfers.
    soc_i2c_log_clear();
    IsiSensorInstanceConfig_t c = config(12);
    IsiSensorHandle_t h = nullptr;
    EXPECT_EQ(d.create(&c, &h), RET_UNSUPPORTED_ID);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(soc_i2c_log_read(nullptr, 0, 0), 0u);
    // Pipe 11 is the last one: its deserializer (5, not remapped by this core) is asked.
    c = config(11);
    EXPECT_NE(d.create(&c, &h), RET_UNSUPPORTED_ID);
    EXPECT_EQ(h, nullptr);
    EXPECT_GT(soc_i2c_log_read(nullptr, 0, 0), 0u);
  });
}

TEST_P(Skeleton, FailedBringUpLeavesNoHandleAndALaterCreateWorks) {
  const Driver &d = GetParam();
  SocI2cBoardConfig cfg = board(SOC_I2C_BOARD_MAX96716);
  // The facts hold the address in its 8-bit form, with the read/write bit at the bottom, while the
  // board wants the 7-bit one: 0x6c becomes 0x36.
  cfg.sensor_addr = static_cast<uint8_t>(d.facts->sensorAddr >> 1);
  cfg.sensor_model = static_cast<uint32_t>(d.model) + 1;
  // Links 2 and 3 get no serializer, so the bring-up for pipe 3 fails, while pipe 1 on the same
  // board can still come up. The second create reuses the same handle variable, which must have
  // stayed null.
  cfg.link[2].scenario = cfg.link[3].scenario = SOC_I2C_LINK_NO_SERIALIZER;
  build(cfg);
  rtosRunAsTask([&] {
    IsiSensorInstanceConfig_t c = config(3);
    IsiSensorHandle_t h = nullptr;
    EXPECT_NE(d.create(&c, &h), RET_SUCCESS);
    EXPECT_EQ(h, nullptr);
    c = config(1);
    ASSERT_EQ(d.create(&c, &h), RET_SUCCESS);
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(d.release(h), RET_SUCCESS);
  });
}

TEST_P(Skeleton, TransfersAndTheirBounds) {
  const Driver &d = GetParam();
  board_with(d);
  rtosRunAsTask([&] {
    IsiSensorInstanceConfig_t c = config(0);
    IsiSensorHandle_t h = nullptr;
    ASSERT_EQ(d.create(&c, &h), RET_SUCCESS);
    uint16_t v = 0;
    EXPECT_EQ(d.read(nullptr, 0x1234, &v), RET_NULL_POINTER);
    EXPECT_EQ(d.read(h, 0x1234, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(d.write(nullptr, 0x1234, 1), RET_NULL_POINTER);
    // One data byte: the upper byte of a value is dropped.
    EXPECT_EQ(d.write(h, 0x1234, 0x1a5), RET_SUCCESS);
    EXPECT_EQ(peek(0, 0x1234, 1)[0], 0xa5);
    EXPECT_EQ(d.read(h, 0x1234, &v), RET_SUCCESS);
    EXPECT_EQ(v, 0xa5);
    // A group of four in one transfer; five is refused without one.
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    if (d.group != nullptr) {  // the drivers that have one
      soc_i2c_log_clear();
      EXPECT_EQ(d.group(h, 0x2000, bytes, 5), RET_FAILURE);
      EXPECT_EQ(soc_i2c_log_read(nullptr, 0, 0), 0u);
      EXPECT_EQ(d.group(h, 0x2000, bytes, 4), RET_SUCCESS);
      EXPECT_EQ(soc_i2c_log_read(nullptr, 0, 0), 1u);
      // The fifth byte is still 0: the refused group of five left nothing behind, and the group of
      // four did not write past its end.
      EXPECT_EQ(peek(0, 0x2000, 5), (std::vector<uint8_t>{1, 2, 3, 4, 0}));
    }
    // The frame counter, least significant byte first.
    for (unsigned i = 0; i < 4; i++) poke(0, d.facts->counter[i], {static_cast<uint8_t>(i + 1)});
    EXPECT_EQ(d.framecount(h), RET_SUCCESS);
    EXPECT_EQ(g_Sensor_frame_count, 0x04030201u);
    // A failed counter read keeps the last count.
    nack_sensor(0, true);
    EXPECT_EQ(d.framecount(h), RET_FAILURE);
    nack_sensor(0, false);
    EXPECT_EQ(g_Sensor_frame_count, 0x04030201u);
    EXPECT_EQ(d.release(h), RET_SUCCESS);
    // Releasing null has no common answer; the facts say which code each driver gives.
    EXPECT_EQ(d.release(nullptr), d.facts->releaseNullCode);
  });
}

TEST_P(Skeleton, AStreamStopClosesAccessOnLockedDrivers) {
  const Driver &d = GetParam();
  if (!d.facts->locked) GTEST_SKIP() << "no register lock";
  board_with(d);
  rtosRunAsTask([&] {
    IsiSensorInstanceConfig_t c = config(0);
    IsiSensorHandle_t h = nullptr;
    ASSERT_EQ(d.create(&c, &h), RET_SUCCESS);
    // The closing is triggered by an ordinary register write that the driver recognises by address
    // and value. That write itself still succeeds; reads, writes and groups after it are refused
    // before they reach the bus, and only release goes on working.
    ASSERT_EQ(d.write(h, d.facts->closeRegister, d.facts->closeValue), RET_SUCCESS);
    uint16_t v = 0;
    soc_i2c_log_clear();
    EXPECT_EQ(d.read(h, 0x1234, &v), RET_WRONG_STATE);
    EXPECT_EQ(d.write(h, 0x1234, 1), RET_WRONG_STATE);
    const uint8_t b[1] = {1};
    if (d.group != nullptr) {
      EXPECT_EQ(d.group(h, 0x1234, b, 1), RET_WRONG_STATE);
    }
    EXPECT_EQ(soc_i2c_log_read(nullptr, 0, 0), 0u);
    EXPECT_EQ(d.release(h), RET_SUCCESS);
  });
}

// The link is looked up through the selected board on every transfer, so a handle from a
// successful create is not enough by itself. Both no board and a board other than the one the
// handle was created on must be refused.
TEST_P(Skeleton, NoBoardOrAnotherBoardAnswers13WithoutATransfer) {
  const Driver &d = GetParam();
  board_with(d);
  rtosRunAsTask([&] {
    IsiSensorInstanceConfig_t c = config(0);
    IsiSensorHandle_t h = nullptr;
    ASSERT_EQ(d.create(&c, &h), RET_SUCCESS);
    uint16_t v = 0;
    const uint8_t b[1] = {1};
    for (FmcBoardId other : {FMC_BOARD_NONE, FMC_BOARD_MAX9296}) {
      current_active_fmc = other;
      soc_i2c_log_clear();
      EXPECT_EQ(d.read(h, 0x1234, &v), RET_INVALID_PARM) << other;
      EXPECT_EQ(d.write(h, 0x1234, 1), RET_INVALID_PARM) << other;
      if (d.group != nullptr) {
        EXPECT_EQ(d.group(h, 0x1234, b, 1), RET_INVALID_PARM) << other;
      }
      EXPECT_EQ(soc_i2c_log_read(nullptr, 0, 0), 0u) << other;
    }
    current_active_fmc = FMC_BOARD_MAX96716;
    // The pipe's records freed by a later failed bring-up: refused, never followed.
    SensorLink_t *kept = g_fmc_max96716.sensor[0];
    g_fmc_max96716.sensor[0] = nullptr;
    EXPECT_EQ(d.read(h, 0x1234, &v), RET_INVALID_PARM);
    g_fmc_max96716.sensor[0] = kept;
    EXPECT_EQ(d.read(h, 0x1234, &v), RET_SUCCESS);
    EXPECT_EQ(d.release(h), RET_SUCCESS);
  });
}

TEST_P(Skeleton, WalkMarkers) {
  const Driver &d = GetParam();
  board_with(d);
  rtosRunAsTask([&] {
    // The walk is called directly on a link built by hand, without create. For a locked driver the
    // test must therefore open register access and set up the mutex itself, and destroy the mutex
    // at the end.
    sk::Link link = {};
    if (d.facts->locked) {
      link.regAccessEnabled = 1;
      ASSERT_EQ(osMutexInit(&link.regLock), OSLAYER_OK);
    }
    ASSERT_EQ(sk::bring_up(*d.facts, link, 0), RET_SUCCESS);
    // A non-zero start value, so that a driver with walkResetCode visibly changes the register to
    // 0 during the walk.
    poke(0, 0xffff, {0x55});
    // One table holds every kind of entry: plain writes, 0xfffe for a sleep, 0xfffd, and the
    // driver's own end marker. The write to 0x3002 stands behind the end and must never be sent.
    const IsiRegTableEntry_t table[] = {
        {0x3000, 0x11}, {0xfffe, 100}, {0xfffd, 0x77}, {0x3001, 0x22}, {d.facts->walkEnd, 0}, {0x3002, 0x33}};
    soc_i2c_log_clear();
    EXPECT_EQ(sk::walk(*d.facts, link, table, 6), RET_SUCCESS);
    EXPECT_EQ(peek(0, 0x3000, 3), (std::vector<uint8_t>{0x11, 0x22, 0}));
    if (d.facts->walkResetCode) {
      EXPECT_EQ(peek(0, 0xffff, 1)[0], 0);
    }
    // Three for every driver: 0x3000, 0x3001 and one transfer for the 0xfffd entry. The sleep
    // sends nothing, and the peeks above do not show in the log.
    EXPECT_EQ(soc_i2c_log_read(nullptr, 0, 0), 3u);
    // The bound cuts a table without its end.
    EXPECT_EQ(sk::walk(*d.facts, link, table, 1), RET_SUCCESS);
    // A refused write ends the walk of a driver whose walk stops, and is passed over otherwise.
    nack_sensor(0, true);
    soc_i2c_log_clear();
    EXPECT_EQ(sk::write_reg(*d.facts, &link, 0x3000, 1), RET_FAILURE);
    // Measured instead of assumed, so the check below holds whatever the number of retries. With
    // four tries for a refused write, a walk that stops logs 4 transfers and one that goes on logs
    // 3 x 4 = 12.
    const uint32_t one = soc_i2c_log_read(nullptr, 0, 0);  // a refused write's attempts
    soc_i2c_log_clear();
    const RESULT r = sk::walk(*d.facts, link, table, 6);
    const uint32_t tried = soc_i2c_log_read(nullptr, 0, 0);
    nack_sensor(0, false);
    const bool stops = d.facts->walkFailure == sk::kWalkStops;
    EXPECT_EQ(r != RET_SUCCESS, stops);
    EXPECT_EQ(tried, (stops ? 1u : 3u) * one);
    if (d.facts->locked) osMutexDestroy(&link.regLock);
  });
}

}  // namespace

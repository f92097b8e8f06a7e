// Black level on the camera model: the OX03F10 opened on its sensor model behind a board, a
// sensor that corrects the black level itself in its native HDR mode. The levels go to the
// sensor's registers, the ISP's compander is left alone, and the status reads them back from
// the sensor.
#include "abls.h"
#include "module_harness.h"
#include "ox03f10.h"
#include "sensor_drv/tests/driver_fixture.h"

namespace moduletest {
namespace {

class BlsCamera : public driver_test::Drivers {
 protected:
  void SetUp() override {
    Drivers::SetUp();
    isp_.setUp();
    board_at(0x6c, SOC_I2C_SENSOR_OX03F10);
    rtosRunAsTask([&] {
      ASSERT_EQ(Ox03f10_IsiGetSensorIss(&table_), RET_SUCCESS);
      IsiSensorInstanceConfig_t c = config(0);
      c.pSensor = &table_;
      ASSERT_EQ(Ox03f10_IsiCreateIss(&c, &sensor_), RET_SUCCESS);
      ASSERT_EQ(Ox03f10_IsiCheckConnectionIss(sensor_), RET_SUCCESS);
      ASSERT_EQ(Ox03f10_IsiOpenIss(sensor_, 0), RET_SUCCESS);  // native HDR, four exposures
      AModuleInstConfig_t m = {};
      m.hLumic = isp_.drv;
      ASSERT_EQ(ABlsInit(&m), RET_SUCCESS);
      bls_ = static_cast<ABlsHandle_t>(m.hModule);
    });
  }
  void TearDown() override {
    rtosRunAsTask([&] {
      if (bls_) {
        EXPECT_EQ(ABlsRelease(bls_), RET_SUCCESS);
      }
      if (sensor_) {
        EXPECT_EQ(Ox03f10_IsiReleaseIss(sensor_), RET_SUCCESS);
      }
    });
    isp_.tearDown();
    Drivers::TearDown();
  }
  LumicIspCmpdBls_t compander() {
    LumicIspCmpdBls_t b = {};
    EXPECT_EQ(inTask([&] { return LumicIspCmpdBlsGetBlackLevel(isp_.drv, &b); }), RET_SUCCESS);
    return b;
  }
  DriverHarness isp_;
  IsiSensor_t table_ = {};
  IsiSensorHandle_t sensor_ = nullptr;
  ABlsHandle_t bls_ = nullptr;
};

TEST_F(BlsCamera, ASensorThatCorrectsItselfTakesTheLevels) {
  IsiSensorIspStatus_t status = {};
  ASSERT_EQ(inTask([&] { return IsiGetIspStatusIss(sensor_, &status); }), RET_SUCCESS);
  ASSERT_EQ(status.useSensorBLC, 1u) << "the model's sensor corrects its black level";
  const LumicIspCmpdBls_t before = compander();
  struct Case {
    uint32_t level;
    std::vector<uint8_t> registers;  // 0x4026..0x402d: the level in each of the four groups
  } cases[] = {{0x140, {0x01, 0x40, 0x01, 0x40, 0x01, 0x40, 0x01, 0x40}},
               {0x40, {0x00, 0x40, 0x00, 0x40, 0x00, 0x40, 0x00, 0x40}}};
  for (const Case &k : cases) {
    const ABlsConfig_t c = {{k.level, k.level, k.level, k.level}, 12, 2, sensor_};
    ASSERT_EQ(ABlsSetConfigure(bls_, &c), RET_SUCCESS);
    isp_.clearWrites();
    ASSERT_EQ(inTask([&] { return ABlsSetMode(bls_, MANUAL_MODE); }), RET_SUCCESS) << k.level;
    EXPECT_EQ(peek(0, 0x4026, 8), k.registers) << k.level;
    EXPECT_EQ(isp_.writes(), 0u) << "nothing reaches the ISP";
    EXPECT_EQ(compander().bls[0], before.bls[0]);
    uint32_t running = 0, mode = 0;
    ABlsConfig_t back = {};
    back.hSensor = sensor_;
    ASSERT_EQ(inTask([&] { return ABlsGetStatus(bls_, &running, &mode, &back); }), RET_SUCCESS);
    EXPECT_EQ(back.bls[0], k.level) << "read back from the sensor";
  }
}

}  // namespace
}  // namespace moduletest

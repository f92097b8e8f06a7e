// The OX drivers' Open under a refusing sensor, one table: a driver whose walk stops answers
// the refused write's result and stays unconfigured, one whose walk passes refusals over opens;
// a sensor holding the bus fails that one transfer, never hangs, and the next one goes through.
#include "driver_fixture.h"
#include "ox03f10.h"
#include "ox05b1s.h"
#include "ox08b40.h"

namespace {

struct Case {
  const char *name;
  SocI2cSensorModel model;
  uint8_t sensorAddr;
  RESULT (*create)(IsiSensorInstanceConfig_t *, IsiSensorHandle_t *);
  RESULT (*open)(IsiSensorHandle_t, uint32_t);
  RESULT (*streaming)(IsiSensorHandle_t, uint32_t);
  RESULT (*read)(IsiSensorHandle_t, uint16_t, uint16_t *);
  RESULT (*release)(IsiSensorHandle_t);
  uint32_t refusals;  // bus frames refused from Open's start (0: all of them)
  RESULT open_result;
};

// A refused transfer is tried four times by the I2C layer: four refusals fail the first write.
const Case kCases[] = {
    {"OX03F10_first", SOC_I2C_SENSOR_OX03F10, 0x6c, Ox03f10_IsiCreateIss, Ox03f10_IsiOpenIss,
     Ox03f10_IsiSetStreamingIss, Ox03f10_IsiReadRegIss, Ox03f10_IsiReleaseIss, 4, RET_FAILURE},
    {"OX03F10_all", SOC_I2C_SENSOR_OX03F10, 0x6c, Ox03f10_IsiCreateIss, Ox03f10_IsiOpenIss,
     Ox03f10_IsiSetStreamingIss, Ox03f10_IsiReadRegIss, Ox03f10_IsiReleaseIss, 0, RET_FAILURE},
    {"OX03F10_retried", SOC_I2C_SENSOR_OX03F10, 0x6c, Ox03f10_IsiCreateIss, Ox03f10_IsiOpenIss,
     Ox03f10_IsiSetStreamingIss, Ox03f10_IsiReadRegIss, Ox03f10_IsiReleaseIss, 3, RET_SUCCESS},
    {"OX08B40_first", SOC_I2C_SENSOR_OX08B40, 0x6c, Ox08b40_IsiCreateIss, Ox08b40_IsiOpenIss,
     Ox08b40_IsiSetStreamingIss, Ox08b40_IsiReadRegIss, Ox08b40_IsiReleaseIss, 4, RET_FAILURE},
    {"OX08B40_all", SOC_I2C_SENSOR_OX08B40, 0x6c, Ox08b40_IsiCreateIss, Ox08b40_IsiOpenIss,
     Ox08b40_IsiSetStreamingIss, Ox08b40_IsiReadRegIss, Ox08b40_IsiReleaseIss, 0, RET_FAILURE},
    {"OX05B1S_first", SOC_I2C_SENSOR_OX05B1S, 0x20, Ox05b1s_IsiCreateIss, Ox05b1s_IsiOpenIss,
     Ox05b1s_IsiSetStreamingIss, Ox05b1s_IsiReadRegIss, Ox05b1s_IsiReleaseIss, 4, RET_SUCCESS},
    {"OX05B1S_all", SOC_I2C_SENSOR_OX05B1S, 0x20, Ox05b1s_IsiCreateIss, Ox05b1s_IsiOpenIss,
     Ox05b1s_IsiSetStreamingIss, Ox05b1s_IsiReadRegIss, Ox05b1s_IsiReleaseIss, 0, RET_SUCCESS},
};

class OpenFaults : public driver_test::Drivers, public ::testing::WithParamInterface<Case> {};

INSTANTIATE_TEST_SUITE_P(Drivers, OpenFaults, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

TEST_P(OpenFaults, OpenAnswersItsRuleAndAHeldBusNeverHangs) {
  const Case &c = GetParam();
  SocI2cBoardConfig cfg = board(SOC_I2C_BOARD_MAX96716);
  cfg.sensor_addr = static_cast<uint8_t>(c.sensorAddr >> 1);
  cfg.sensor_model = static_cast<uint32_t>(c.model) + 1;
  build(cfg);
  rtosRunAsTask([&] {
    IsiSensorInstanceConfig_t config = {};
    IsiSensorHandle_t h = nullptr;
    ASSERT_EQ(c.create(&config, &h), RET_SUCCESS);
    const SensorLink_t *l = get_active_fmc()->sensor[0];
    const unsigned bus = link_test::kModelBus[GetI2cBusIdForDes(0)];
    const uint8_t addr = static_cast<uint8_t>(l->aliasAddr >> 1);
    ASSERT_EQ(soc_i2c_fault(bus, addr, SOC_I2C_FAULT_NACK_ADDRESS, 0, c.refusals), 0);
    EXPECT_EQ(c.open(h, 0), c.open_result);
    ASSERT_EQ(soc_i2c_fault(bus, addr, SOC_I2C_FAULT_NONE, 0, 0), 0);
    EXPECT_EQ(c.streaming(h, 0), c.open_result == RET_SUCCESS ? RET_SUCCESS : RET_WRONG_STATE);
    ASSERT_EQ(soc_i2c_fault(bus, addr, SOC_I2C_FAULT_HOLD, 0, 1), 0);
    uint16_t v = 0;
    EXPECT_EQ(c.read(h, 0x300a, &v), RET_FAILURE);
    EXPECT_EQ(c.read(h, 0x300a, &v), RET_SUCCESS);
    EXPECT_EQ(v, 0x58u);
    EXPECT_EQ(c.release(h), RET_SUCCESS);
  });
}

}  // namespace

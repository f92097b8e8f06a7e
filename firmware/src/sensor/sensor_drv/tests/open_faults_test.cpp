// The OX drivers' Open under a refusing sensor, one table: a driver whose walk stops answers
// the refused write's result and stays unconfigured, one whose walk passes refusals over opens;
// a sensor holding the bus fails that one transfer, never hangs, and the next one goes through.
#include <algorithm>

#include "driver_fixture.h"
#include "imx623.h"
#include "imx728.h"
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
    console();
    EXPECT_EQ(c.read(h, 0x300a, &v), RET_FAILURE);
    // The bus layer's time-out (16) reaches the driver, which answers a failed transfer.
    EXPECT_NE(console().find("(err=16)"), std::string::npos);
    EXPECT_EQ(c.read(h, 0x300a, &v), RET_SUCCESS);
    EXPECT_EQ(v, 0x58u);
    EXPECT_EQ(c.release(h), RET_SUCCESS);
  });
}

// A refusal walked through the transfers of Open, one at a time: the sensor refuses one
// transfer (all four tries of it) and answers every other. Inside the start-up list the
// driver's walk rule decides (go on and open, or stop with 1); past it, the reads and writes
// of the configuration answer 1 and leave the sensor unconfigured, except on the OX05B1S,
// whose set-up ignores its reads, and in the IMX728's mode defaults, the last transfers of its
// Open, whose results are not used. The list's first and last write are refused, the
// transfers on either side of the ignored tail, and transfers spread over the rest of Open.
struct Walk {
  const char *name;
  SocI2cSensorModel model;
  const sensor_skeleton::Facts *facts;
  const IsiRegTableEntry_t *const *list;
  uint32_t entries;  // the list's length
  RESULT (*create)(IsiSensorInstanceConfig_t *, IsiSensorHandle_t *);
  RESULT (*connection)(IsiSensorHandle_t);
  RESULT (*open)(IsiSensorHandle_t, uint32_t);
  RESULT (*streaming)(IsiSensorHandle_t, uint32_t);
  RESULT (*release)(IsiSensorHandle_t);
  RESULT afterList;  // a refusal past the list
  unsigned spread;   // refusals spread over the transfers past the list
  uint32_t tail;     // the last address phases of Open, whose refusals it ignores
};

const Walk kWalks[] = {
    {"IMX623", SOC_I2C_SENSOR_IMX623, &imx623::kFacts, &IMX623_init, IMX623_INIT_ENTRIES, IMX623_IsiCreateIss,
     IMX623_IsiCheckConnectionIss, IMX623_IsiOpenIss, IMX623_IsiSetStreamingIss, IMX623_IsiReleaseIss, RET_FAILURE,
     10, 0},
    {"IMX728", SOC_I2C_SENSOR_IMX728, &imx728::kFacts, &IMX728_3840x2160_init, IMX728_INIT_ENTRIES, IMX728_IsiCreateIss,
     IMX728_IsiCheckConnectionIss, IMX728_IsiOpenIss, IMX728_IsiSetStreamingIss, IMX728_IsiReleaseIss, RET_FAILURE,
     1, 8 * 2 + 11},  // the mode defaults: eight reads of two address phases, eleven writes
    {"OX03F10", SOC_I2C_SENSOR_OX03F10, &ox03f10::kFacts, &Ox03f10_mipi4lane_1080p_native4dol_init,
     OX03F10_INIT_ENTRIES_1080P, Ox03f10_IsiCreateIss, Ox03f10_IsiCheckConnectionIss, Ox03f10_IsiOpenIss,
     Ox03f10_IsiSetStreamingIss, Ox03f10_IsiReleaseIss, RET_FAILURE, 10, 0},
    {"OX08B40", SOC_I2C_SENSOR_OX08B40, &ox08b40::kFacts, &Ox08b40_mipi4lane_8M_native4dol_init,
     OX08B40_INIT_ENTRIES_8M, Ox08b40_IsiCreateIss, Ox08b40_IsiCheckConnectionIss, Ox08b40_IsiOpenIss,
     Ox08b40_IsiSetStreamingIss, Ox08b40_IsiReleaseIss, RET_FAILURE, 10, 0},
    {"OX05B1S", SOC_I2C_SENSOR_OX05B1S, &ox05b1s::kFacts, &Ox05b1s_mipi4lane_2592_1944_linear_init,
     OX05B1S_INIT_ENTRIES_LINEAR, Ox05b1s_IsiCreateIss, Ox05b1s_IsiCheckConnectionIss, Ox05b1s_IsiOpenIss,
     Ox05b1s_IsiSetStreamingIss, Ox05b1s_IsiReleaseIss, RET_SUCCESS, 10, 0},
};

// The writes of a start-up list's walk: every entry before the end marker but the sleeps,
// within the list and the driver's bound, as the walk reads it (a list may have no marker).
uint32_t listWrites(const Walk &w) {
  const uint32_t bound = std::min(w.entries, w.facts->walkBound);
  uint32_t n = 0;
  for (uint32_t i = 0; i < bound && (*w.list)[i].reg != w.facts->walkEnd; ++i)
    if ((*w.list)[i].reg != 0xfffe) n++;
  return n;
}

// GCC names the sanitizers with macros, clang as features.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define OPEN_FAULTS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define OPEN_FAULTS_SANITIZER 1
#endif
#endif

class OpenNackWalk : public driver_test::Drivers, public ::testing::WithParamInterface<Walk> {};

INSTANTIATE_TEST_SUITE_P(Drivers, OpenNackWalk, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<Walk> &i) { return std::string(i.param.name); });

TEST_P(OpenNackWalk, ARefusalOnEachStepOfOpenGivesItsRule) {
#if defined(OPEN_FAULTS_SANITIZER)
  GTEST_SKIP() << "thousands of transfers per Open, one thread: the plain build walks them";
#endif
  const Walk &w = GetParam();
  SocI2cBoardConfig cfg = board(SOC_I2C_BOARD_MAX96716);
  cfg.sensor_addr = static_cast<uint8_t>(w.facts->sensorAddr >> 1);
  cfg.sensor_model = static_cast<uint32_t>(w.model) + 1;
  build(cfg);
  glb_level = 0;  // thousands of transfers per Open: no trace lines
  rtosRunAsTask([&] {
    IsiSensorInstanceConfig_t config = {};
    IsiSensorHandle_t h = nullptr;
    ASSERT_EQ(w.create(&config, &h), RET_SUCCESS);
    ASSERT_EQ(w.connection(h), RET_SUCCESS);
    const SensorLink_t *l = get_active_fmc()->sensor[0];
    const unsigned bus = link_test::kModelBus[GetI2cBusIdForDes(0)];
    const uint8_t addr = static_cast<uint8_t>(l->aliasAddr >> 1);
    auto starts = [&] {
      SocI2cDeviceView v = {};
      EXPECT_EQ(soc_i2c_device_view(bus, addr, &v), 0);
      return v.starts;
    };
    // A clean Open: the address phases it takes, the list's writes first.
    const uint32_t before = starts();
    ASSERT_EQ(w.open(h, 0), RET_SUCCESS);
    const uint32_t phases = starts() - before, list = listWrites(w);
    ASSERT_GT(phases, list) << "Open configures past its list";
    std::vector<uint32_t> at = {0, list - 1};
    const uint32_t past = phases - list;
    const unsigned spread = std::min<uint32_t>(w.spread, past);
    for (unsigned i = 0; i < spread; ++i) at.push_back(list + (spread == 1 ? 0 : i * (past - 1) / (spread - 1)));
    if (w.tail > 0) {
      ASSERT_GT(past, w.tail);
      at.push_back(phases - w.tail - 1);
      at.push_back(phases - w.tail);
    }
    for (uint32_t p : at) {
      SCOPED_TRACE(testing::Message() << "address phase " << p << " of " << phases << ", list " << list);
      const bool walkStops = w.facts->walkFailure == sensor_skeleton::kWalkStops;
      RESULT expect = w.afterList;
      if (p < list) expect = walkStops ? RET_FAILURE : RET_SUCCESS;
      if (p >= phases - w.tail) expect = RET_SUCCESS;
      // A fresh instance, so that a refused Open finds it unconfigured.
      ASSERT_EQ(w.release(h), RET_SUCCESS);
      h = nullptr;
      ASSERT_EQ(w.create(&config, &h), RET_SUCCESS);
      ASSERT_EQ(w.connection(h), RET_SUCCESS);
      ASSERT_EQ(soc_i2c_fault(bus, addr, SOC_I2C_FAULT_NACK_ADDRESS, p, 4), 0);
      EXPECT_EQ(w.open(h, 0), expect);
      ASSERT_EQ(soc_i2c_fault(bus, addr, SOC_I2C_FAULT_NONE, 0, 0), 0);
      EXPECT_EQ(w.streaming(h, 0), expect == RET_SUCCESS ? RET_SUCCESS : RET_WRONG_STATE);
    }
    EXPECT_EQ(w.release(h), RET_SUCCESS);
  });
}

}  // namespace

// The image-sensor drivers on the sensor models behind a MAX96716 board, run in this process.
#pragma once

#include "link_fixture.h"
#include "sensor_skeleton.h"

namespace driver_test {

// One driver as the skeleton table sees it.
struct Driver {
  const char *name;
  const sensor_skeleton::Facts *facts;
  SocI2cSensorModel model;
  RESULT (*create)(IsiSensorInstanceConfig_t *, IsiSensorHandle_t *);
  RESULT (*release)(IsiSensorHandle_t);
  RESULT (*read)(IsiSensorHandle_t, uint16_t, uint16_t *);
  RESULT (*write)(IsiSensorHandle_t, uint16_t, uint16_t);
  RESULT (*group)(IsiSensorHandle_t, uint16_t, const uint8_t *, uint8_t);
  RESULT (*framecount)(IsiSensorHandle_t);
};

inline void PrintTo(const Driver &d, std::ostream *os) { *os << d.name; }

// The calls that take a driver's sensor from created to opened, and back.
struct OpenPath {
  RESULT (*create)(IsiSensorInstanceConfig_t *, IsiSensorHandle_t *);
  RESULT (*check)(IsiSensorHandle_t);
  RESULT (*open)(IsiSensorHandle_t, uint32_t);
  RESULT (*release)(IsiSensorHandle_t);
};

class Drivers : public link_test::InProcess {
 protected:
  // A board whose every link has the sensor model behind it at the 8-bit address.
  void board_at(uint32_t addr, SocI2cSensorModel model, SocI2cBoardKind kind = SOC_I2C_BOARD_MAX96716) {
    SocI2cBoardConfig c = board(kind);
    c.sensor_addr = static_cast<uint8_t>(addr >> 1);
    c.sensor_model = static_cast<uint32_t>(model) + 1;
    build(c);
  }
  // A board whose every link has the driver's sensor model behind it.
  void board_with(const Driver &d, SocI2cBoardKind kind = SOC_I2C_BOARD_MAX96716) {
    board_at(d.facts->sensorAddr, d.model, kind);
  }
  static IsiSensorInstanceConfig_t config(uint32_t pipe) {
    IsiSensorInstanceConfig_t c = {};
    c.sensorDevId = pipe;
    return c;
  }
  // The pipe's sensor refuses its address (or answers again).
  static void nack_sensor(unsigned pipe, bool on) {
    const SensorLink_t *l = get_active_fmc()->sensor[pipe];
    ASSERT_NE(l, nullptr);
    const unsigned bus = link_test::kModelBus[GetI2cBusIdForDes(static_cast<uint8_t>(pipe / 2))];
    ASSERT_EQ(soc_i2c_fault(bus, l->aliasAddr >> 1, on ? SOC_I2C_FAULT_NACK_ADDRESS : SOC_I2C_FAULT_NONE, 0, 0), 0);
  }
  std::vector<uint8_t> peek(unsigned pipe, uint32_t reg, uint32_t n) {
    std::vector<uint8_t> v(n);
    EXPECT_EQ(soc_i2c_device_peek(devices_.sensor[pipe], reg, v.data(), n), 0);
    return v;
  }
  // A value over consecutive registers, most significant byte first.
  uint32_t be(unsigned pipe, uint32_t reg, unsigned n) {
    uint32_t v = 0;
    for (uint8_t b : peek(pipe, reg, n)) v = (v << 8) | b;
    return v;
  }
  // A value over consecutive registers, least significant byte first.
  uint32_t le(unsigned pipe, uint32_t reg, unsigned n) {
    const auto b = peek(pipe, reg, n);
    uint32_t v = 0;
    for (unsigned i = n; i-- > 0;) v = (v << 8) | b[i];
    return v;
  }
  // A created, connected and opened sensor on pipe 0 of the built board (not opened for a
  // path without Open); the body runs as a kernel task.
  template <class Fn>
  void run_opened(const OpenPath &p, uint32_t mode, Fn body) {
    rtosRunAsTask([&] {
      IsiSensorInstanceConfig_t c = config(0);
      IsiSensorHandle_t h = nullptr;
      ASSERT_EQ(p.create(&c, &h), RET_SUCCESS);
      ASSERT_EQ(p.check(h), RET_SUCCESS);
      if (p.open != nullptr) {
        ASSERT_EQ(p.open(h, mode), RET_SUCCESS);
      }
      body(h);
      EXPECT_EQ(p.release(h), RET_SUCCESS);
    });
  }
  // In a kernel task: the driver's sensor on pipe 0 of the built board as the sensor interface
  // takes it, created with its table (kept by the caller, the handle points to it), connected,
  // opened in mode 0 and streaming. *h is the handle once created, for the caller to release.
  static void streaming(const Driver &d, RESULT (*getSensor)(IsiSensor_t *), IsiSensor_t *table,
                        IsiSensorHandle_t *h) {
    ASSERT_EQ(getSensor(table), RET_SUCCESS);
    IsiSensorInstanceConfig_t ic = config(0);
    ic.pSensor = table;
    ASSERT_EQ(d.create(&ic, h), RET_SUCCESS);
    ASSERT_EQ(IsiCheckConnectionIss(*h), RET_SUCCESS);
    ASSERT_EQ(IsiOpenIss(*h, 0), RET_SUCCESS);
    ASSERT_EQ(IsiSetStreamingIss(*h, 1), RET_SUCCESS);
  }
  void poke(unsigned pipe, uint32_t reg, std::vector<uint8_t> v) {
    EXPECT_EQ(soc_i2c_device_poke(devices_.sensor[pipe], reg, v.data(), static_cast<uint32_t>(v.size())), 0);
  }
};

}  // namespace driver_test

// What tests read of the I2C model: a register map's bytes and the views of a device and a
// controller (a failed query is a test failure).
#ifndef SOC_I2C_TESTING_H
#define SOC_I2C_TESTING_H

#include <gtest/gtest.h>
#include <stdint.h>

#include <vector>

#include "soc/i2c.h"

namespace soc_testing {

inline std::vector<uint8_t> i2c_peek(unsigned bus, uint8_t dev, uint32_t reg, size_t n) {
  std::vector<uint8_t> v(n);
  EXPECT_EQ(soc_i2c_regmap_peek(bus, dev, reg, v.data(), static_cast<uint32_t>(n)), 0);
  return v;
}

inline SocI2cDeviceView i2c_device(unsigned bus, uint8_t dev) {
  SocI2cDeviceView v = {};
  EXPECT_EQ(soc_i2c_device_view(bus, dev, &v), 0);
  return v;
}

inline SocI2cControllerView i2c_controller(unsigned bus) {
  SocI2cControllerView v = {};
  EXPECT_EQ(soc_i2c_controller_view(bus, &v), 0);
  return v;
}

}  // namespace soc_testing

#endif

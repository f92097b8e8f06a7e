// Interpolation over increasing tables and Otsu's threshold.
#include <gtest/gtest.h>

#include <vector>

#include "kvo3a_common.h"

namespace {

// Checks a table lookup that is linear between points and held at the end values outside them, and
// a threshold that splits a set of values into a dark and a bright class, both called directly on
// small literal tables.
const float kX[] = {4, 8, 16, 32};
const float kY[] = {1.0f, 0.8f, 0.6f, 0.4f};

TEST(Interpolate, LooksUpTheDefaultLowLightCurve) {
  struct Case {
    float value, expected;
  };
  // 12 lies halfway between x 8 and 16, so y is halfway between 0.8 and 0.6; 2 and 40 lie outside
  // the table and take the end values.
  const Case cases[] = {{2, 1.0f}, {4, 1.0f}, {40, 0.4f}, {32, 0.4f}, {16, 0.6f}, {8, 0.8f}, {12, 0.7f}, {24, 0.5f}};
  for (const Case &c : cases) {
    float out = -1;
    EXPECT_EQ(interpolate(kX, kY, 4, &out, c.value), 1) << c.value;
    EXPECT_FLOAT_EQ(out, c.expected) << c.value;
  }
  float interior = 0;
  interpolate(kX, kY, 4, &interior, 16);
  // Compared without a float tolerance: at a table point the result may not carry rounding from
  // the slope.
  EXPECT_EQ(interior, 0.6f) << "an interior point gives exactly its y";
}

TEST(Interpolate, RefusesMissingTablesAndServesOnePointTables) {
  float out = 7;
  EXPECT_EQ(interpolate(nullptr, kY, 4, &out, 5), 0);
  EXPECT_EQ(interpolate(kX, nullptr, 4, &out, 5), 0);
  EXPECT_EQ(interpolate(kX, kY, 0, &out, 5), 0) << "an empty table has no point to read";
  EXPECT_EQ(out, 7) << "the result is left as it was";
  // Below, at and above the only x, 4, there is no segment to interpolate, so its y is the answer.
  for (float v : {-1.0f, 4.0f, 100.0f}) {
    EXPECT_EQ(interpolate(kX, kY, 1, &out, v), 1);
    EXPECT_EQ(out, 1.0f);
  }
}

TEST(ThresholdOtsu, SplitsLumaSets) {
  struct Case {
    const char *name;
    std::vector<float> values;
    float expected;
  };
  // Every threshold from 10 to 199 splits these 1024 values alike, so the tie decides the answer.
  std::vector<float> twoLevels(512, 10.0f);
  twoLevels.insert(twoLevels.end(), 512, 200.0f);
  std::vector<float> saturated(100, 300.0f);
  saturated.insert(saturated.end(), 100, 255.0f);
  // The 5s and 6s, 600 values in all, form the dark class, and the threshold is that class's
  // highest value.
  std::vector<float> threeLevels(300, 5.0f);
  threeLevels.insert(threeLevels.end(), 300, 6.0f);
  threeLevels.insert(threeLevels.end(), 424, 250.0f);
  const Case cases[] = {
      {"one bin", std::vector<float>(1024, 42.7f), 0},
      {"two levels: the first of the equal scores", twoLevels, 10},
      {"values above 255 share bin 255 with 255", saturated, 0},
      {"dark pair against bright", threeLevels, 6},
      {"empty", {}, 0},
  };
  for (const Case &c : cases) {
    float t = -1;
    thresholdOtsu(c.values.data(), static_cast<uint16_t>(c.values.size()), &t);
    EXPECT_EQ(t, c.expected) << c.name;
  }
}

}  // namespace

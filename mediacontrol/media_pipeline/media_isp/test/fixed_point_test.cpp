// The fixed-point routines' examples, saturation and NaN.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "media_isp.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The result is src times step, rounded: 1.5 with step 256 becomes 384.
struct ToIntCase {
    float src;
    int step;
    int want;
};

// Halves move away from zero, so -0.05 * 10 = -0.5 gives -1 and 0.25 * 10 = 2.5 gives 3. NaN
// answers INT32_MIN, like a value far below the range. 2147483520 is the largest float under 2^31
// and must pass unchanged. Near 104857500 floats lie 8 apart, so the product needs more than
// single precision.
TEST(FixedPoint, FloatToIntRoundsHalfAwayFromZeroAndSaturates)
{
    const ToIntCase cases[] = {
        {2.5f, 10, 25},          {-0.05f, 10, -1},          {0.25f, 10, 3},         {0.0f, 10, 0},
        {-0.0f, 10, 0},          {1e10f, 1, INT32_MAX},     {-1e10f, 1, INT32_MIN}, {kNaN, 1, INT32_MIN},
        {1.5f, 256, 384},        {-2.5f, 1, -3},            {2147483520.0f, 1, 2147483520},
        {INFINITY, 1, INT32_MAX}, {-INFINITY, 1, INT32_MIN},
        // Large values keep their low digits (a single-precision product gave 104857504).
        {1048575.0f, 100, 104857500}, {-1048575.0f, 100, -104857500}, {16777215.0f, 100, 1677721500},
    };
    for (const ToIntCase &c : cases) {
        EXPECT_EQ(MediaIspFloatToInt(c.src, c.step), c.want) << c.src << " step " << c.step;
    }
}

struct ToUIntCase {
    float src;
    uint32_t step;
    uint32_t want;
};

TEST(FixedPoint, FloatToUInt32WrapsNegativesAndSaturates)
{
    const ToUIntCase cases[] = {
        {2.5f, 10, 25},       {1e10f, 1, UINT32_MAX}, {-1.0f, 1, UINT32_MAX}, {-0.4f, 1, 0},
        {-0.0f, 1, 0},        {kNaN, 1, 1},           {-1e20f, 1, 1},         {4294967296.0f, 1, UINT32_MAX},
        {0.5f, 1, 1},         {-2.5f, 1, 0u - 3u},    {1048575.0f, 100, 104857500u},
    };
    for (const ToUIntCase &c : cases) {
        EXPECT_EQ(MediaIspFloatToUInt32(c.src, c.step), c.want) << c.src << " step " << c.step;
    }
}

TEST(FixedPoint, IntToFloatGivesTheNearestFloat)
{
    EXPECT_EQ(MediaIspIntToFloat(25, 10), 2.5f);
    EXPECT_EQ(MediaIspIntToFloat(384, 256), 1.5f);
    EXPECT_EQ(MediaIspIntToFloat(-5, 10), -0.5f);
    // A step of 0 is not refused; the division yields infinity, or NaN for 0 / 0.
    EXPECT_TRUE(std::isinf(MediaIspIntToFloat(1, 0)));
    EXPECT_TRUE(std::isnan(MediaIspIntToFloat(0, 0)));
    // 4294967295 has no exact float, and the nearest one is 2^32.
    EXPECT_EQ(MediaIspUInt32ToFloat(0xffffffffu, 1), 4294967296.0f);
    EXPECT_EQ(MediaIspUInt32ToFloat(384, 256), 1.5f);
    // 1048574.99: the float next to it, not the one a rounded dividend leads to (1048574.9375).
    EXPECT_EQ(MediaIspIntToFloat(104857499, 100), 1048575.0f);
    EXPECT_EQ(MediaIspUInt32ToFloat(104857499u, 100), 1048575.0f);
}

// A control's value through its field and back, at the ends of the widest ranges the driver
// gives a float field (step 100 up to 104857500, step 10, step 256).
TEST(FixedPoint, RangeEndsSurviveTheRoundTrip)
{
    const struct {
        int value, step;
    } cases[] = {{104857500, 100}, {-104857500, 100}, {0, 100}, {2400, 10}, {65535, 256}, {1, 100}};
    for (const auto &c : cases) {
        // The float need not be exact: 1 / 100 is stored slightly off 0.01, and rounding on the
        // way back restores the 1.
        EXPECT_EQ(MediaIspFloatToInt(MediaIspIntToFloat(c.value, c.step), c.step), c.value) << c.value;
        // The unsigned pair cannot take the negative end, so that case runs as 0.
        const auto u = static_cast<uint32_t>(c.value < 0 ? 0 : c.value);
        EXPECT_EQ(MediaIspFloatToUInt32(MediaIspUInt32ToFloat(u, c.step), c.step), u) << u;
    }
}

// Two values are equal only when they differ by less than the epsilon, about 1.19e-7. The pair at
// 0.5 differs by half of that and gives 0, while 1.0000001 differs from 1 by exactly the epsilon
// and gives -1. NaN on either side gives -1.
TEST(FixedPoint, FloatCompareUsesTheSinglePrecisionEpsilon)
{
    struct Case {
        float a, b;
        int want;
    };
    const Case cases[] = {
        {0.5f, 0.50000006f, 0}, {1.0f, 1.0000001f, -1}, {1.0f, 1.001f, -1}, {1.001f, 1.0f, 1},
        {kNaN, 1.0f, -1},       {1.0f, kNaN, -1},        {2.0f, 2.0f, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MediaIspFloatCompare(c.a, c.b), c.want) << c.a << " vs " << c.b;
    }
}

}  // namespace

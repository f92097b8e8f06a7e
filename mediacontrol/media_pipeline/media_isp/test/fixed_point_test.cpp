// The fixed-point routines' examples, saturation and NaN.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "media_isp.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct ToIntCase {
    float src;
    int step;
    int want;
};

TEST(FixedPoint, FloatToIntRoundsHalfAwayFromZeroAndSaturates)
{
    const ToIntCase cases[] = {
        {2.5f, 10, 25},          {-0.05f, 10, -1},          {0.25f, 10, 3},         {0.0f, 10, 0},
        {-0.0f, 10, 0},          {1e10f, 1, INT32_MAX},     {-1e10f, 1, INT32_MIN}, {kNaN, 1, INT32_MIN},
        {1.5f, 256, 384},        {-2.5f, 1, -3},            {2147483520.0f, 1, 2147483520},
        {INFINITY, 1, INT32_MAX}, {-INFINITY, 1, INT32_MIN},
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
        {0.5f, 1, 1},         {-2.5f, 1, 0u - 3u},
    };
    for (const ToUIntCase &c : cases) {
        EXPECT_EQ(MediaIspFloatToUInt32(c.src, c.step), c.want) << c.src << " step " << c.step;
    }
}

TEST(FixedPoint, IntToFloatDividesInSinglePrecision)
{
    EXPECT_EQ(MediaIspIntToFloat(25, 10), 2.5f);
    EXPECT_EQ(MediaIspIntToFloat(384, 256), 1.5f);
    EXPECT_EQ(MediaIspIntToFloat(-5, 10), -0.5f);
    EXPECT_TRUE(std::isinf(MediaIspIntToFloat(1, 0)));
    EXPECT_TRUE(std::isnan(MediaIspIntToFloat(0, 0)));
    EXPECT_EQ(MediaIspUInt32ToFloat(0xffffffffu, 1), 4294967296.0f);
    EXPECT_EQ(MediaIspUInt32ToFloat(384, 256), 1.5f);
}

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

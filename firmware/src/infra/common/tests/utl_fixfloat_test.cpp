/*
 * Checks the fixed-point conversions from tables of inputs and exact results. The named formats go
 * through checkBounds, which expects either a value or a stop of the program; formats converted
 * both ways are also run over their whole field. The generic forms have tables of their own,
 * because they wrap out-of-range values where the named ones stop.
 */
#include <gtest/gtest.h>

#include <math.h>

#include <string>

#include "fw_death_test.h"
#include "utl_fixfloat.h"

namespace {

// Not-a-number is refused by the named conversions but turns into 0 in the generic UtlFloatToFix.
constexpr float kNaN = NAN;
// Fills the last column of a row whose input must be refused; rows that omit it expect a result.
constexpr bool kStops = true;

// One row of a bounds table: a named conversion, its input and either its result or the stop.
template <typename In, typename Out>
struct BoundsCase {
    const char *format;
    Out (*convert)(In);
    In input;
    // Not looked at when stops is set; such rows carry a 0 to fill the column.
    Out expected;
    bool stops = false;
};

// Taking the array by reference lets the compiler deduce its length and both value types, so one
// routine serves both directions.
template <typename In, typename Out, size_t N>
void checkBounds(const BoundsCase<In, Out> (&cases)[N])
{
    for (const BoundsCase<In, Out> &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.input));
        // The stopping conversion runs in a child process, so the loop carries on with the next
        // row.
        if (c.stops)
            EXPECT_FW_ASSERT(c.convert(c.input), ".*/utl_fixfloat\\.cpp", "[0-9]+");
        else
            EXPECT_EQ(c.convert(c.input), c.expected);
    }
}

using ToFixCase = BoundsCase<float, uint32_t>;
using ToFloatCase = BoundsCase<uint32_t, float>;

// Fills the first two columns from one token: TO_FIX(U0107) gives the text "U0107" and the
// function UtlFloatToFix_U0107, so label and function cannot disagree.
#define TO_FIX(name) #name, UtlFloatToFix_##name

// Rows sit on and just outside each bound. For U0107, 1.996 * 128 = 255.488 rounds to 255, the top
// of the field, while 1.997 * 128 = 255.616 would round to 256 and no longer fit 8 bits. Negative
// results are two's complement within the width: S0207 of -0.5 is -64, stored in 9 bits as 512 -
// 64 = 0x1C0.
const ToFixCase kToFix[] = {
    {TO_FIX(U0107), 0.0f, 0},
    {TO_FIX(U0107), 1.0f, 128},
    {TO_FIX(U0107), 0.00390625f, 1},  // product 0.5 rounds up
    {TO_FIX(U0107), 1.996f, 255},
    {TO_FIX(U0107), 1.997f, 0, kStops},
    {TO_FIX(U0107), -0.001f, 0, kStops},
    {TO_FIX(U0107), kNaN, 0, kStops},
    {TO_FIX(U0808), 1.0f, 0x100},
    {TO_FIX(U0808), 255.998f, 0xFFFF},
    {TO_FIX(U0808), 255.999f, 0, kStops},
    {TO_FIX(U0808), -0.001f, 0, kStops},
    {TO_FIX(S0207), -2.0f, 0x100},
    {TO_FIX(S0207), -0.5f, 0x1C0},
    {TO_FIX(S0207), -0.00390625f, 0x1FF},  // product -0.5 rounds away from zero
    {TO_FIX(S0207), 1.996f, 0xFF},
    {TO_FIX(S0207), 1.997f, 0, kStops},
    {TO_FIX(S0207), -2.001f, 0, kStops},
    {TO_FIX(S0507), -16.0f, 0x800},
    {TO_FIX(S0507), -0.0078125f, 0xFFF},
    {TO_FIX(S0507), 15.992f, 0x7FF},
    {TO_FIX(S0507), 15.9921875f, 0x7FF},
    {TO_FIX(S0507), 15.993f, 0, kStops},
    {TO_FIX(S0507), -16.001f, 0, kStops},
    {TO_FIX(S0507), kNaN, 0, kStops},
    {TO_FIX(S0808), -128.0f, 0x8000},
    {TO_FIX(S0808), -0.00390625f, 0xFFFF},
    {TO_FIX(S0808), 127.998f, 0x7FFF},
    {TO_FIX(S0808), 127.999f, 0, kStops},
    {TO_FIX(S0808), -128.01f, 0, kStops},
    {TO_FIX(S0800), 127.499f, 127},
    {TO_FIX(S0800), 0.5f, 1},
    {TO_FIX(S0800), -0.5f, 0xFF},
    {TO_FIX(S0800), -127.5f, 0x80},
    {TO_FIX(S0800), -128.0f, 0x80},
    {TO_FIX(S0800), 127.5f, 0, kStops},
    {TO_FIX(S0800), -128.001f, 0, kStops},
    {TO_FIX(S1200), -2048.0f, 0x800},
    {TO_FIX(S1200), -1.0f, 0xFFF},
    {TO_FIX(S1200), 2047.499f, 0x7FF},
    {TO_FIX(S1200), 2047.5f, 0, kStops},
    {TO_FIX(S1200), -2048.5f, 0, kStops},
};

#undef TO_FIX

TEST(UtlFixFloatDeathTest, FloatToFixAgainstBounds) { checkBounds(kToFix); }

#define TO_FLOAT(name) #name, UtlFixToFloat_##name

// The refused inputs, 0x10000 and 4096, are the first values too wide for 16 and 12 bits. A set
// top bit means negative: S0507 of 0xFFF is -(4096 - 4095) / 128 = -0.0078125.
const ToFloatCase kToFloat[] = {
    {TO_FLOAT(U0808), 0, 0.0f},
    {TO_FLOAT(U0808), 0x100, 1.0f},
    {TO_FLOAT(U0808), 0xFFFF, 255.99609375f},
    {TO_FLOAT(U0808), 0x10000, 0, kStops},
    {TO_FLOAT(S0507), 0x800, -16.0f},
    {TO_FLOAT(S0507), 0x7FF, 15.9921875f},
    {TO_FLOAT(S0507), 0xFFF, -0.0078125f},
    {TO_FLOAT(S0507), 4096, 0, kStops},
    {TO_FLOAT(S0808), 0x8000, -128.0f},
    {TO_FLOAT(S0808), 0x7FFF, 127.99609375f},
    {TO_FLOAT(S0808), 0xFFFF, -0.00390625f},
    {TO_FLOAT(S0808), 0x10000, 0, kStops},
    {TO_FLOAT(S1200), 0xFFF, -1.0f},
    {TO_FLOAT(S1200), 0x800, -2048.0f},
    {TO_FLOAT(S1200), 0x7FF, 2047.0f},
    {TO_FLOAT(S1200), 4096, 0, kStops},
};

#undef TO_FLOAT

TEST(UtlFixFloatDeathTest, FixToFloatAgainstBounds) { checkBounds(kToFloat); }

TEST(UtlFixFloatTest, EveryFieldValueSurvivesTheRoundTrip)
{
    const struct {
        const char *format;
        float (*toFloat)(uint32_t);
        uint32_t (*toFix)(float);
        // Number of values in the field, two to the power of its width.
        uint32_t fields;
    } pairs[] = {
        {"U0808", UtlFixToFloat_U0808, UtlFloatToFix_U0808, 1u << 16},
        {"S0507", UtlFixToFloat_S0507, UtlFloatToFix_S0507, 1u << 12},
        {"S0808", UtlFixToFloat_S0808, UtlFloatToFix_S0808, 1u << 16},
        {"S1200", UtlFixToFloat_S1200, UtlFloatToFix_S1200, 1u << 12},
    };
    for (const auto &p : pairs) {
        SCOPED_TRACE(p.format);
        // Counted and compared once per format, so a broken conversion gives one failure and not
        // up to 65536.
        uint32_t mismatches = 0;
        for (uint32_t fix = 0; fix < p.fields; ++fix)
            mismatches += p.toFix(p.toFloat(fix)) != fix;
        EXPECT_EQ(mismatches, 0u);
    }
}

TEST(UtlFixFloatTest, GenericFloatToFix)
{
    const struct {
        const char *call;
        uint32_t (*convert)(uint32_t, float, float);
        uint32_t range;
        float value;
        float scale;
        uint32_t expected;
    } cases[] = {
        {"Fix", UtlFloatToFix, 256, 1.5f, 100.0f, 150},
        {"Fix", UtlFloatToFix, 256, -1.5f, 100.0f, 106},
        {"Fix", UtlFloatToFix, 256, 1.999f, 1.0f, 2},
        {"Fix", UtlFloatToFix, 4096, 2.5f, 1.0f, 3},
        {"Fix", UtlFloatToFix, 4096, -2.5f, 1.0f, 0xFFD},
        {"Fix", UtlFloatToFix, 256, 3.0f, 100.0f, 44},  // 300 wraps
        {"Fix", UtlFloatToFix, 0x80000000u, 1e10f, 1.0f, 1410065408u},
        {"Fix", UtlFloatToFix, 0x80000000u, -1e10f, 1.0f, 737418240u},
        {"Fix", UtlFloatToFix, 256, kNaN, 1.0f, 0},
        {"Fix", UtlFloatToFix, 256, INFINITY, 1.0f, 0},
        {"Fix2", UtlFloatToFix2, 256, 1.999f, 1.0f, 1},
        {"Fix2", UtlFloatToFix2, 256, 150.7f, 1.0f, 150},
        {"Fix2", UtlFloatToFix2, 256, -1.5f, 100.0f, 106},
        {"Fix2", UtlFloatToFix2, 256, -1.999f, 1.0f, 254},
        {"Fix2", UtlFloatToFix2, 0x80000000u, 1e10f, 1.0f, 1410065408u},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("UtlFloatTo") + c.call + " " + std::to_string(c.range) + " " +
                     std::to_string(c.value) + " " + std::to_string(c.scale));
        EXPECT_EQ(c.convert(c.range, c.value, c.scale), c.expected);
    }
}

TEST(UtlFixFloatTest, GenericFixToFloat)
{
    // With isNegative 1 the field is negated before masking: 0x1FF in 512 values becomes 1, giving
    // -1 / 128 = -0.0078125, and 0xFFFFFF80 in 256 values becomes 128, giving -128.
    const struct {
        uint32_t fix;
        uint32_t range;
        int isNegative;
        float scale;
        float expected;
    } cases[] = {
        {150, 256, 0, 100.0f, 1.5f},
        {0x1FF, 512, 1, 128.0f, -0.0078125f},
        {0x1FF, 512, 0, 128.0f, 3.9921875f},
        {0x1FF, 512, 2, 1.0f, 511.0f},  // only 1 means negative
        {0x3FF, 512, 0, 1.0f, 511.0f},  // masked to the field
        {0xFFFFFF80u, 256, 1, 1.0f, -128.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.fix) + " " + std::to_string(c.range) + " " + std::to_string(c.isNegative));
        // Exact comparison works because each expected value can be held by a float without
        // rounding.
        EXPECT_EQ(UtlFixToFloat(c.fix, c.range, c.isNegative, c.scale), c.expected);
    }
}

}  // namespace

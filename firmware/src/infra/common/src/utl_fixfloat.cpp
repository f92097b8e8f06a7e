// Fixed-point conversions, written once over the facts of each format.
#include "utl_fixfloat.h"

#include <math.h>

#include "fw_assert.h"

namespace {

struct FixFormat {
    bool isSigned;
    unsigned width;  // integer bits (sign included) + fraction bits
    float scale;     // 2^fraction bits
    float lowest;    // accepted input, inclusive; the bounds keep every rounded result
    float highest;   // inside the field
};

constexpr FixFormat makeFormat(bool isSigned, unsigned intBits, unsigned fracBits, float lowest,
                           float highest)
{
    return {isSigned, intBits + fracBits, static_cast<float>(1u << fracBits), lowest, highest};
}

constexpr FixFormat kU0107 = makeFormat(false, 1, 7, 0.0f, 1.996f);
constexpr FixFormat kU0808 = makeFormat(false, 8, 8, 0.0f, 255.998f);
constexpr FixFormat kS0207 = makeFormat(true, 2, 7, -2.0f, 1.996f);
// 15.992 would refuse the field's own top value 0x7FF (15.9921875) on its way back.
constexpr FixFormat kS0507 = makeFormat(true, 5, 7, -16.0f, 2047.0f / 128.0f);
constexpr FixFormat kS0808 = makeFormat(true, 8, 8, -128.0f, 127.998f);
constexpr FixFormat kS0800 = makeFormat(true, 8, 0, -128.0f, 127.499f);
constexpr FixFormat kS1200 = makeFormat(true, 12, 0, -2048.0f, 2047.499f);

constexpr double kTwoTo32 = 4294967296.0;

// Truncates a non-negative value toward zero, modulo 2^32, so that the generic forms wrap
// instead of overflowing the conversion. Not-a-number and infinity give 0.
uint32_t truncate(double t)
{
    if (!(t < kTwoTo32)) {
        if (!isfinite(t))
            return 0;
        t = fmod(t, kTwoTo32);
    }
    return static_cast<uint32_t>(t);
}

// Negative products: two's complement of the magnitude rounded half away from zero.
uint32_t negativeRounded(float x) { return 0u - truncate(0.5 - static_cast<double>(x)); }

uint32_t roundHalfAway(float x)
{
    return x > 0.0f ? truncate(static_cast<double>(x) + 0.5) : negativeRounded(x);
}

constexpr uint32_t fieldMask(unsigned width) { return (1u << width) - 1u; }

template <const FixFormat &F>
uint32_t floatToFix(float value)
{
    // Written so that not-a-number fails the upper bound.
    if (!(value <= F.highest))
        exit_(__FILE__, __LINE__);
    if (!(value >= F.lowest))
        exit_(__FILE__, __LINE__);
    const float product = value * F.scale;
    return roundHalfAway(product) & fieldMask(F.width);
}

template <const FixFormat &F>
float fixToFloat(uint32_t fix)
{
    if (fix > fieldMask(F.width))
        exit_(__FILE__, __LINE__);
    if (F.isSigned && (fix >> (F.width - 1)) != 0)
        return -static_cast<float>((1u << F.width) - fix) / F.scale;
    return static_cast<float>(fix) / F.scale;
}

}  // namespace

extern "C" {

uint32_t UtlFloatToFix_U0107(float value) { return floatToFix<kU0107>(value); }
uint32_t UtlFloatToFix_U0808(float value) { return floatToFix<kU0808>(value); }
uint32_t UtlFloatToFix_S0207(float value) { return floatToFix<kS0207>(value); }
uint32_t UtlFloatToFix_S0507(float value) { return floatToFix<kS0507>(value); }
uint32_t UtlFloatToFix_S0808(float value) { return floatToFix<kS0808>(value); }
uint32_t UtlFloatToFix_S0800(float value) { return floatToFix<kS0800>(value); }
uint32_t UtlFloatToFix_S1200(float value) { return floatToFix<kS1200>(value); }

float UtlFixToFloat_U0808(uint32_t fix) { return fixToFloat<kU0808>(fix); }
float UtlFixToFloat_S0507(uint32_t fix) { return fixToFloat<kS0507>(fix); }
float UtlFixToFloat_S0808(uint32_t fix) { return fixToFloat<kS0808>(fix); }
float UtlFixToFloat_S1200(uint32_t fix) { return fixToFloat<kS1200>(fix); }

float UtlFixToFloat(uint32_t fix, uint32_t range, int isNegative, float scale)
{
    const uint32_t mask = range - 1u;
    if (isNegative == 1)
        return -static_cast<float>((0u - fix) & mask) / scale;
    return static_cast<float>(fix & mask) / scale;
}

uint32_t UtlFloatToFix(uint32_t range, float value, float scale)
{
    return roundHalfAway(value * scale) & (range - 1u);
}

uint32_t UtlFloatToFix2(uint32_t range, float value, float scale)
{
    const float x = value * scale;
    return (x > 0.0f ? truncate(static_cast<double>(x)) : negativeRounded(x)) & (range - 1u);
}

}  // extern "C"

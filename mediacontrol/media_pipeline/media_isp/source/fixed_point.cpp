// Scaled-integer form of camera-device floats in control values: single precision throughout,
// rounding half away from zero, saturating instead of overflowing.
#include <cmath>

#include "media_isp.h"

extern "C" MEDIA_ISP_API int MediaIspFloatToInt(float src, int step)
{
    const float x = static_cast<float>(step) * src;
    if (!(x >= -2147483648.0f)) {
        return INT32_MIN;
    }
    if (x >= 2147483648.0f) {
        return INT32_MAX;
    }
    const float r = x > 0.0f ? std::trunc(x + 0.5f) : std::trunc(x - 0.5f);
    if (r >= 2147483648.0f) {
        return INT32_MAX;
    }
    if (r < -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int>(r);
}

namespace {
uint32_t TruncSaturated(float v)
{
    return v >= 4294967296.0f ? UINT32_MAX : static_cast<uint32_t>(v);
}
}  // namespace

extern "C" MEDIA_ISP_API uint32_t MediaIspFloatToUInt32(float src, uint32_t step)
{
    float x = static_cast<float>(step) * src;
    if (x > 4294967296.0f) {
        return UINT32_MAX;
    }
    if (x > 0.0f) {
        return TruncSaturated(std::trunc(x + 0.5f));
    }
    if (!(x >= -4294967296.0f)) {
        x = -4294967296.0f;
    }
    return 0u - TruncSaturated(std::trunc(0.5f - x));
}

extern "C" MEDIA_ISP_API float MediaIspIntToFloat(int src, int step)
{
    return static_cast<float>(src) / static_cast<float>(step);
}

extern "C" MEDIA_ISP_API float MediaIspUInt32ToFloat(uint32_t src, uint32_t step)
{
    return static_cast<float>(src) / static_cast<float>(step);
}

extern "C" MEDIA_ISP_API int MediaIspFloatCompare(float a, float b)
{
    const float d = a - b;
    if (std::fabs(d) < 1.1920929e-07f) {
        return 0;
    }
    return a > b ? 1 : -1;
}

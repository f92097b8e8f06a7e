// Scaled-integer form of camera-device floats in control values: rounding half away from zero,
// saturating instead of overflowing. Products and quotients are taken in double precision: a
// float times a step is exact there, where single precision lost the low bits of large values
// (1048575.0 at step 100 read back as 104857504, beyond the control's own maximum).
#include <cmath>

#include "media_isp.h"

extern "C" MEDIA_ISP_API int MediaIspFloatToInt(float src, int step)
{
    const double x = static_cast<double>(step) * src;
    if (!(x >= -2147483648.0)) {
        return INT32_MIN;
    }
    if (x >= 2147483648.0) {
        return INT32_MAX;
    }
    const double r = x > 0.0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
    if (r >= 2147483648.0) {
        return INT32_MAX;
    }
    if (r < -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<int>(r);
}

namespace {
uint32_t TruncSaturated(double v)
{
    return v >= 4294967296.0 ? UINT32_MAX : static_cast<uint32_t>(v);
}
}  // namespace

extern "C" MEDIA_ISP_API uint32_t MediaIspFloatToUInt32(float src, uint32_t step)
{
    double x = static_cast<double>(step) * src;
    if (x > 4294967296.0) {
        return UINT32_MAX;
    }
    if (x > 0.0) {
        return TruncSaturated(std::trunc(x + 0.5));
    }
    if (!(x >= -4294967296.0)) {
        x = -4294967296.0;
    }
    return 0u - TruncSaturated(std::trunc(0.5 - x));
}

// The quotient in double precision, then its nearest float.
extern "C" MEDIA_ISP_API float MediaIspIntToFloat(int src, int step)
{
    return static_cast<float>(static_cast<double>(src) / static_cast<double>(step));
}

extern "C" MEDIA_ISP_API float MediaIspUInt32ToFloat(uint32_t src, uint32_t step)
{
    return static_cast<float>(static_cast<double>(src) / static_cast<double>(step));
}

extern "C" MEDIA_ISP_API int MediaIspFloatCompare(float a, float b)
{
    const float d = a - b;
    if (std::fabs(d) < 1.1920929e-07f) {
        return 0;
    }
    return a > b ? 1 : -1;
}

/*
 * An enumeration or boolean word of an outside record as the number it holds: the record may
 * carry any 32 bits, which no value of the enumeration is (loading it as that type is undefined).
 * Such a field is read as its number, checked against the numbers its enumeration names (one
 * table below), and only then converted.
 */
#ifndef CAM_DEVICE_WORD_H
#define CAM_DEVICE_WORD_H

#include <stdint.h>

#include "cam_device_api.h"

template <typename E>
constexpr uint32_t camdev_word(const E &e) {
    static_assert(sizeof(E) == 4, "a 4-byte enumeration");
    return __builtin_bit_cast(uint32_t, e);
}

/* The numbers an enumeration of an outside record may hold, lowest and highest. */
template <typename E>
struct camdev_range;

#define CAMDEV_OUTSIDE_ENUMS(X)                                                        \
    X(bool_t, BOOL_FALSE, BOOL_TRUE)                                                   \
    X(CamDeviceRawPattern_t, CAMDEV_RAW_RGB_PAT_RGGB, CAMDEV_RAW_RGBIR_PAT_RYYCY)      \
    X(CamDeviceStitchingMode_t, CAMDEV_STITCHING_DUAL_DCG, CAMDEV_STITCHING_4DOL)      \
    X(CamDeviceAeSemMode_t, CAMDEV_AE_SCENE_EVALUATION_FIX, CAMDEV_AE_SCENE_METADATA)  \
    X(CamDeviceAeFlickerPeriod_t, CAMDEV_AE_FLICKER_PERIOD_OFF,                        \
      CAMDEV_AE_FLICKER_PERIOD_USER_DEFINED)                                           \
    X(CamDeviceAePerformanceOptiMode_t, CAMDEV_AE_PERFORMANCE_NO_OPTIMIZATION,         \
      CAMDEV_AE_PERFORMANCE_FAST_OPTIMIZATION)                                         \
    X(CamDeviceAeExLightType_t, CAMDEV_AE_IR_LIGHT, CAMDEV_AE_IR_LIGHT)                \
    X(CamDeviceAeStrategyMode_t, CAMDEV_AE_STRATEGY_OFF, CAMDEV_AE_STRATEGY_LOWLIGHT_PRIOR) \
    X(CamDeviceAwbPerformanceOptiMode_t, CAMDEV_AWB_PERFORMANCE_NO_OPTIMIZATION,       \
      CAMDEV_AWB_PERFORMANCE_FAST_OPTIMIZATION)                                        \
    X(CamDeviceModuleAutoWorkMode_t, CAMDEV_MODULE_AUTO_GAIN_MODE,                     \
      CAMDEV_MODULE_AUTO_LUX_INDEX_MODE)                                               \
    X(CamDeviceInputType_t, CAMDEV_INPUT_TYPE_SENSOR, CAMDEV_INPUT_TYPE_TPG)           \
    X(CamDeviceCpdType_t, CAMDEV_CPD_TYPE_INAVLID, CAMDEV_CPD_TYPE_EXPAND)             \
    X(CamDeviceSensorFocusPosMode_t, CAMDEV_SENSOR_FOCUS_POS_ABSOLUTE,                 \
      CAMDEV_SENSOR_FOCUS_POS_RELATIVE)

#define CAMDEV_RANGE_ROW_(E, low, high)          \
    template <>                                  \
    struct camdev_range<E> {                     \
        static constexpr uint32_t lo = low;      \
        static constexpr uint32_t hi = high;     \
    };
CAMDEV_OUTSIDE_ENUMS(CAMDEV_RANGE_ROW_)
#undef CAMDEV_RANGE_ROW_

/* Whether the number v names a value of E. */
template <typename E>
constexpr bool camdev_names(uint32_t v) {
    /* One unsigned comparison: a number below lo wraps above the span. */
    return v - camdev_range<E>::lo <= camdev_range<E>::hi - camdev_range<E>::lo;
}

/* A flag word of an outside record: any number but 0 is true. */
constexpr bool camdev_flag(const bool_t &flag) { return camdev_word(flag) != 0; }

#endif

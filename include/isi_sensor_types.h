/*
 * Sensor-interface records that the camera-device parameter header embeds: the sensor list
 * sent to Linux carries each mode's HDR kind, Bayer pattern and AE limits in the sensor
 * interface's own form. The firmware's sensor interface uses these same definitions.
 */
#ifndef ISI_SENSOR_TYPES_H
#define ISI_SENSOR_TYPES_H

#include "cam_device_types.h"

typedef enum CAMDEV_ENUM32 IsiSensorHdrMode_e {
    ISI_SENSOR_MODE_LINEAR = 0,
    ISI_SENSOR_MODE_HDR_STITCH = 1,
    ISI_SENSOR_MODE_HDR_NATIVE = 2
} IsiSensorHdrMode_t;

/* 2x2 colour patterns, then the 4x4 RGB-IR patterns in groups of 16. */
typedef enum CAMDEV_ENUM32 IsiBayerPattern_e {
    ISI_BPAT_RGGB = 0,
    ISI_BPAT_GRBG = 1,
    ISI_BPAT_GBRG = 2,
    ISI_BPAT_BGGR = 3,
    ISI_BPAT_BGGIR = 16,
    ISI_BPAT_GRIRG = 17,
    ISI_BPAT_RGGIR = 18,
    ISI_BPAT_GBIRG = 19,
    ISI_BPAT_GIRRG = 20,
    ISI_BPAT_IRGGB = 21,
    ISI_BPAT_GIRBG = 22,
    ISI_BPAT_IRGGR = 23,
    ISI_BPAT_RGIRB = 24,
    ISI_BPAT_GRBIR = 25,
    ISI_BPAT_IRBRG = 32,
    ISI_BPAT_BIRGR = 33,
    ISI_BPAT_BGIRR = 34,
    ISI_BPAT_GBRIR = 35,
    ISI_BPAT_IRRBG = 36,
    ISI_BPAT_RIRGB = 37,
    ISI_BPAT_RCCC = 48,
    ISI_BPAT_RCCB = 64,
    ISI_BPAT_RYYCY = 80
} IsiBayerPattern_t;

typedef struct IsiRange_s {
    float32_t min;
    float32_t max;
} IsiRange_t;

typedef struct IsiGainInfo_s {
    float32_t min;
    float32_t max;
    float32_t step;
} IsiGainInfo_t;

/* Per-exposure limits of a sensor mode (integration times in microseconds). */
typedef struct IsiSensorAeInfo_s {
    IsiRange_t intTimeRange[4];
    IsiGainInfo_t aGainRange[4];
    IsiGainInfo_t dGainRange[4];
    uint32_t intTimeDelayFrame; /* frames between writing a value and the frame that carries it */
    uint32_t gainDelayFrame;
} IsiSensorAeInfo_t;

#endif

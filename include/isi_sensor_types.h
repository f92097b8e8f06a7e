/*
 * Records of the sensor interface that cross to Linux: the camera-device parameter header
 * embeds the mode kinds and AE limits in the sensor list, the virtual sensor sends the mode,
 * capability, exposure, white-balance, black-level, test-pattern, expand-curve and IR-light
 * records byte for byte, and the 20-byte driver record travels in the sensor-mapping answer
 * and back in the register command. No member is pointer-sized: the driver record carries its
 * get-sensor function as a 32-bit firmware address. The firmware's sensor interface uses these
 * same definitions; the layout checks at the end hold in every build.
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


typedef enum CAMDEV_ENUM32 IsiSensorStitchingMode_e {
    ISI_SENSOR_STITCHING_DUAL_DCG = 0,
    ISI_SENSOR_STITCHING_3DOL = 1,
    ISI_SENSOR_STITCHING_LINEBYLINE = 2,
    ISI_SENSOR_STITCHING_16BIT_COMPRESS = 3,
    ISI_SENSOR_STITCHING_DUAL_DCG_NOWAIT = 4,
    ISI_SENSOR_STITCHING_2DOL = 5,
    ISI_SENSOR_STITCHING_L_AND_S = 6,
    ISI_SENSOR_STITCHING_4DOL = 7,
    ISI_SENSOR_STITCHING_MAX = 8
} IsiSensorStitchingMode_t;

typedef enum CAMDEV_ENUM32 IsiSensorNativeMode_e {
    ISI_SENSOR_NATIVE_DCG = 0,
    ISI_SENSOR_NATIVE_L_AND_S = 1,
    ISI_SENSOR_NATIVE_3DOL = 2,
    ISI_SENSOR_NATIVE_4DOL = 3,
    ISI_SENSOR_NATIVE_DCG_SPD_VS = 4,
    ISI_SENSOR_NATIVE_MAX = 5
} IsiSensorNativeMode_t;

typedef enum CAMDEV_ENUM32 IsiSensorAfMode_e {
    ISI_SENSOR_AF_MODE_NOTSUPP = 0,
    ISI_SENSOR_AF_MODE_CDAF = 1,
    ISI_SENSOR_AF_MODE_PDAF = 2
} IsiSensorAfMode_t;

/* Where white-balance gains go in native-HDR modes. */
typedef enum CAMDEV_ENUM32 IsiSensorWbMode_e {
    ISI_USE_ISP_WB_GAIN = 0,
    ISI_USE_SENSOR_WB_GAIN = 1,
    ISI_USE_ISP_AND_SENSOR_WB_GAIN = 2
} IsiSensorWbMode_t;

/* The driver record: one per driver in initialised data. The get-sensor function is a
 * firmware address; the registration calls it only when it is one of the catalogue's. */
typedef struct IsiCamDrvConfig_s {
    uint32_t cameraDriverID;
    uint32_t pIsiGetSensorIss; /* firmware address of the driver's get-sensor function */
    uint8_t drvConfigByte;     /* 0 in every record; forwarded, never interpreted */
    uint8_t reserved[3];
    uint32_t sensorDevId; /* camera pipe 0..11, written by the sensor mapping */
    uint32_t instanceId;  /* hardware pipe x 16 + virtual device, written before registration */
} IsiCamDrvConfig_t;

typedef struct IsiSensorCompress_s {
    uint32_t enable; /* 1 when the sensor compands its output */
    uint32_t xBit;   /* bit width before companding */
    uint32_t yBit;   /* bit width after companding */
} IsiSensorCompress_t;

typedef struct IsiSensorMode_s {
    uint32_t index;
    uint32_t boundsWidth;
    uint32_t boundsHeight;
    uint32_t top;
    uint32_t left;
    uint32_t width;
    uint32_t height;
    IsiSensorHdrMode_t hdrMode;
    IsiSensorStitchingMode_t stitchingMode;
    IsiSensorNativeMode_t nativeMode;
    IsiSensorCompress_t compress;
    IsiBayerPattern_t bayerPattern;
    IsiSensorAeInfo_t aeInfo;
    IsiSensorAfMode_t afMode;
    uint32_t dataType;
    uint32_t itfType;
    uint32_t fps; /* frames per second x 1000 */
    uint32_t bitWidth;
    uint32_t reserved[2];
} IsiSensorMode_t;

/* A mode query: the index asked for, then the mode the driver fills. */
typedef struct IsiSensorEnumMode_s {
    uint32_t index;
    IsiSensorMode_t mode;
} IsiSensorEnumMode_t;

typedef struct IsiSensorCaps_s {
    uint32_t bitWidth;
    uint32_t busWidthWords; /* 4 in every driver; not interpreted */
    IsiBayerPattern_t bayerPattern;
    uint16_t width;
    uint16_t height;
    uint32_t lanesWord;     /* 1 in every driver; not interpreted */
    uint32_t dataFormat;    /* 9 for 10-bit, 10 for 12-bit, 0x80000000 otherwise */
    uint32_t interfaceWord; /* 4 in every driver; not interpreted */
    uint32_t reserved[4];   /* not written by the drivers */
} IsiSensorCaps_t;

typedef struct IsiInfraredLightExpParam_s {
    uint32_t irLightOn;
    uint8_t irStrobeLine;
    uint8_t reserved[3];
} IsiInfraredLightExpParam_t;

/* Entries [0] to [3] of the five-entry arrays belong to the exposures of an HDR mode; [4]
 * holds the single exposure of a linear mode. */
typedef struct IsiSensorAeBaseInfo_s {
    float32_t curGain;
    float32_t curIntTime;
    float32_t curGainHdr[4];
    float32_t curIntTimeHdr[4];
    float32_t gainIncrement;
    float32_t intTimeIncrement;
    uint32_t reserved;
    float32_t convGainRatio;
    IsiSensorNativeMode_t nativeMode;
    float32_t curRatio[3];
    IsiRange_t gainRange[5];
    IsiRange_t intTimeRange[5];
    IsiGainInfo_t aGainRange[5];
    IsiGainInfo_t dGainRange[5];
    IsiInfraredLightExpParam_t curIrLight;
    uint32_t irFrame;
    uint8_t minStrobeLine;
    uint8_t maxStrobeLine;
    uint8_t irAux;
    uint8_t irDelayFrame;
    uint32_t normalGainValid;
    float32_t normalGain;
} IsiSensorAeBaseInfo_t;

/* Input and output of the exposure control; exposure [0] is the long one. */
typedef struct IsiSensorExpParam_s {
    float32_t aGain[4];
    float32_t dGain[4];
    float32_t intTime[4]; /* seconds */
    float32_t ratio[3];
    float32_t ispDGain;
} IsiSensorExpParam_t;

typedef struct IsiSensorIspStatus_s {
    uint32_t reserved; /* no reader; 0 */
    uint32_t useSensorBLC;
    IsiSensorWbMode_t useAWBMode;
} IsiSensorIspStatus_t;

typedef struct IsiSensorWb_s {
    float32_t rGain;
    float32_t grGain;
    float32_t gbGain;
    float32_t bGain;
} IsiSensorWb_t;

typedef struct IsiSensorBlc_s {
    uint32_t level[4];
} IsiSensorBlc_t;

typedef struct IsiSensorTpg_s {
    uint32_t enable;
    uint32_t pattern;
} IsiSensorTpg_t;

/* The sensor's decompanding curve: 64 segments, each the log2 of its input width. */
typedef struct IsiSensorExpandCurve_s {
    uint8_t reserved[8];
    uint8_t pxlog2[64];
    uint32_t x[65];
    uint32_t y[65];
} IsiSensorExpandCurve_t;

/* A row of a register list: 0xfffe sleeps for value ms, 0xffff ends the list. */
typedef struct IsiRegTableEntry_s {
    uint16_t reg;
    uint16_t value;
} IsiRegTableEntry_t;

#define ISI_REG_SLEEP 0xfffeu
#define ISI_REG_END 0xffffu

#define ISI_CHECK_SIZE_(type, size) CAMDEV_STATIC_ASSERT(sizeof(type) == (size), "size of " #type)
#define ISI_CHECK_OFFSET_(type, member, off) \
    CAMDEV_STATIC_ASSERT(offsetof(type, member) == (off), "offset of " #type "." #member)
ISI_CHECK_SIZE_(IsiSensorStitchingMode_t, 4);
ISI_CHECK_SIZE_(IsiSensorNativeMode_t, 4);
ISI_CHECK_SIZE_(IsiSensorAfMode_t, 4);
ISI_CHECK_SIZE_(IsiSensorWbMode_t, 4);
ISI_CHECK_SIZE_(IsiCamDrvConfig_t, 20);
ISI_CHECK_OFFSET_(IsiCamDrvConfig_t, pIsiGetSensorIss, 4);
ISI_CHECK_OFFSET_(IsiCamDrvConfig_t, drvConfigByte, 8);
ISI_CHECK_OFFSET_(IsiCamDrvConfig_t, sensorDevId, 12);
ISI_CHECK_OFFSET_(IsiCamDrvConfig_t, instanceId, 16);
ISI_CHECK_SIZE_(IsiSensorMode_t, 220);
ISI_CHECK_OFFSET_(IsiSensorMode_t, hdrMode, 28);
ISI_CHECK_OFFSET_(IsiSensorMode_t, compress, 40);
ISI_CHECK_OFFSET_(IsiSensorMode_t, bayerPattern, 52);
ISI_CHECK_OFFSET_(IsiSensorMode_t, aeInfo, 56);
ISI_CHECK_OFFSET_(IsiSensorMode_t, afMode, 192);
ISI_CHECK_OFFSET_(IsiSensorMode_t, fps, 204);
ISI_CHECK_OFFSET_(IsiSensorMode_t, bitWidth, 208);
ISI_CHECK_SIZE_(IsiSensorEnumMode_t, 224);
ISI_CHECK_OFFSET_(IsiSensorEnumMode_t, mode, 4);
ISI_CHECK_SIZE_(IsiSensorCaps_t, 44);
ISI_CHECK_OFFSET_(IsiSensorCaps_t, width, 12);
ISI_CHECK_OFFSET_(IsiSensorCaps_t, height, 14);
ISI_CHECK_OFFSET_(IsiSensorCaps_t, dataFormat, 20);
ISI_CHECK_OFFSET_(IsiSensorCaps_t, reserved, 28);
ISI_CHECK_SIZE_(IsiInfraredLightExpParam_t, 8);
ISI_CHECK_OFFSET_(IsiInfraredLightExpParam_t, irStrobeLine, 4);
ISI_CHECK_SIZE_(IsiSensorAeBaseInfo_t, 296);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, curGainHdr, 8);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, curIntTimeHdr, 24);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, gainIncrement, 40);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, convGainRatio, 52);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, nativeMode, 56);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, curRatio, 60);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, gainRange, 72);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, intTimeRange, 112);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, aGainRange, 152);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, dGainRange, 212);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, curIrLight, 272);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, irFrame, 280);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, minStrobeLine, 284);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, irDelayFrame, 287);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, normalGainValid, 288);
ISI_CHECK_OFFSET_(IsiSensorAeBaseInfo_t, normalGain, 292);
ISI_CHECK_SIZE_(IsiSensorExpParam_t, 64);
ISI_CHECK_OFFSET_(IsiSensorExpParam_t, dGain, 16);
ISI_CHECK_OFFSET_(IsiSensorExpParam_t, intTime, 32);
ISI_CHECK_OFFSET_(IsiSensorExpParam_t, ratio, 48);
ISI_CHECK_OFFSET_(IsiSensorExpParam_t, ispDGain, 60);
ISI_CHECK_SIZE_(IsiSensorIspStatus_t, 12);
ISI_CHECK_OFFSET_(IsiSensorIspStatus_t, useAWBMode, 8);
ISI_CHECK_SIZE_(IsiSensorWb_t, 16);
ISI_CHECK_SIZE_(IsiSensorBlc_t, 16);
ISI_CHECK_SIZE_(IsiSensorTpg_t, 8);
ISI_CHECK_SIZE_(IsiSensorExpandCurve_t, 592);
ISI_CHECK_OFFSET_(IsiSensorExpandCurve_t, pxlog2, 8);
ISI_CHECK_OFFSET_(IsiSensorExpandCurve_t, x, 72);
ISI_CHECK_OFFSET_(IsiSensorExpandCurve_t, y, 332);
ISI_CHECK_SIZE_(IsiRegTableEntry_t, 4);
ISI_CHECK_OFFSET_(IsiRegTableEntry_t, value, 2);
#undef ISI_CHECK_SIZE_
#undef ISI_CHECK_OFFSET_

#endif

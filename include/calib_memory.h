/*
 * The calibration memory of a core: Linux writes one calibration into it, front to back without
 * gaps, before it sends the load-calibration command; the firmware reads it. The fixed header
 * below, then NI illumination records, the LSC count and records, the CC count and records, the
 * BLS count and records, and the 50-byte system setting. Numbers little-endian, strings
 * NUL-padded. Writer and reader use this header; its layout is checked in every build.
 */
#ifndef CALIB_MEMORY_H
#define CALIB_MEMORY_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CALIB_MEMORY_SIZE 0x28000u
#define CALIB_MEMORY_NAME_SIZE 50u

/* Record sizes of the sections after the header (the firmware's records have these layouts). */
#define CALIB_MEMORY_AWB_GLOBAL_SIZE 948u
#define CALIB_MEMORY_ILLUMINATION_SIZE 768u
#define CALIB_MEMORY_LSC_SIZE 17852u
#define CALIB_MEMORY_CC_SIZE 120u
#define CALIB_MEMORY_BLS_SIZE 116u
#define CALIB_MEMORY_SYSTEM_SIZE 50u

typedef struct __attribute__((packed)) CalibMemoryFramerate_s {
    char name[CALIB_MEMORY_NAME_SIZE];
    uint8_t pad[2];
    float fps;
} CalibMemoryFramerate_t;

typedef struct __attribute__((packed)) CalibMemoryResolution_s {
    char name[CALIB_MEMORY_NAME_SIZE];
    char id[CALIB_MEMORY_NAME_SIZE]; /* hexadecimal number as text */
    uint16_t width;
    uint16_t height;
    CalibMemoryFramerate_t framerate;
    uint8_t framerateNumber;
} CalibMemoryResolution_t;

typedef struct __attribute__((packed)) CalibMemoryHeader_s {
    uint32_t instanceId;   /* camera device to load */
    uint32_t defaultIllum; /* default illuminant index */
    char date[CALIB_MEMORY_NAME_SIZE];
    char creator[CALIB_MEMORY_NAME_SIZE];
    char sensorName[CALIB_MEMORY_NAME_SIZE];
    char generatorVersion[CALIB_MEMORY_NAME_SIZE];
    CalibMemoryResolution_t resolution;
    uint8_t resolutionNumber;
    uint8_t awbGlobal[CALIB_MEMORY_AWB_GLOBAL_SIZE];
    uint16_t awbGlobalNumber;
    uint16_t illuminationNumber; /* NI: the records follow the header */
} CalibMemoryHeader_t;

#define CALIB_MEMORY_CHECK_(cond, what) _Static_assert(cond, what)
#ifdef __cplusplus
#undef CALIB_MEMORY_CHECK_
#define CALIB_MEMORY_CHECK_(cond, what) static_assert(cond, what)
#endif
CALIB_MEMORY_CHECK_(sizeof(CalibMemoryFramerate_t) == 56 && offsetof(CalibMemoryFramerate_t, fps) == 52,
                    "size of CalibMemoryFramerate_t");
CALIB_MEMORY_CHECK_(sizeof(CalibMemoryResolution_t) == 161 &&
                        offsetof(CalibMemoryResolution_t, framerateNumber) == 160,
                    "size of CalibMemoryResolution_t");
CALIB_MEMORY_CHECK_(sizeof(CalibMemoryHeader_t) == 1322 && offsetof(CalibMemoryHeader_t, resolution) == 208 &&
                        offsetof(CalibMemoryHeader_t, awbGlobal) == 370 &&
                        offsetof(CalibMemoryHeader_t, awbGlobalNumber) == 1318,
                    "size of CalibMemoryHeader_t");
#undef CALIB_MEMORY_CHECK_

#ifdef __cplusplus
}
#endif

#endif

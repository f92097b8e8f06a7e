/* The metadata record every picture buffer carries through its descriptor. The engine writes
 * the frame fields of a full buffer; the memory interface and the video input write the
 * picture type, the frame count and the picture description from offset 856 on (the same
 * bytes as PicBufInfo_t). The first 1024 bytes go to Linux with the buffer, so every offset
 * is part of the firmware's output. */
#ifndef CAM_ENGINE_METADATA_H
#define CAM_ENGINE_METADATA_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CAM_ENGINE_META_CCT_COUNT 10u
#define CAM_ENGINE_META_CCT_NAME 20u
#define CAM_ENGINE_META_EXPOSURES 6u

typedef struct {
  char cctName[CAM_ENGINE_META_CCT_NAME];
  float cctWeight;
} PicBufMetaCct_t;

typedef struct {
  uint32_t max, min, step; /* step is not written */
} PicBufMetaURange_t;

typedef struct {
  float max, min, step; /* step is not written */
} PicBufMetaFRange_t;

typedef struct {
  uint32_t type; /* the path's data mode (memory interface) */
  uint32_t reserved0[3];
  uint64_t timestamp; /* microseconds, when the buffer came back from its producer */
  uint32_t reserved1[8];
  uint32_t frameCount; /* the ISP driver's */
  uint32_t reserved2[5];
  float sensorGain[4];
  float integrationTimeUs[4];
  float ccMatrix[9];
  float ccOffset[3];
  PicBufMetaCct_t cctConfig[CAM_ENGINE_META_CCT_COUNT];
  float wbGain[4]; /* native-HDR sensors */
  /* The AE and AWB results in force when the buffer was filled (CAMDEV_AE_STATE_*,
   * CAMDEV_AWB_STATE_*; 0 without the controller), for Linux to pair with the frame. */
  float aeMeanLuma;
  uint32_t aeState;
  uint32_t awbState;
  uint32_t awbCct; /* kelvin */
  uint32_t reserved3[16];
  float ispWbGain[4];
  float ispDgain[4]; /* R, Gr, Gb, B */
  uint32_t integrationTime[CAM_ENGINE_META_EXPOSURES];
  PicBufMetaURange_t integrationTimeRange[CAM_ENGINE_META_EXPOSURES];
  float analogGain[CAM_ENGINE_META_EXPOSURES];
  PicBufMetaFRange_t analogGainRange[CAM_ENGINE_META_EXPOSURES];
  float digitalGain[CAM_ENGINE_META_EXPOSURES];
  PicBufMetaFRange_t digitalGainRange[CAM_ENGINE_META_EXPOSURES];
  uint8_t exposureNum;
  uint8_t reserved4[3];
  uint32_t bitWidth;
  uint32_t width;
  uint32_t height;
  uint8_t bayerPattern;
  uint8_t reserved5[3];
  uint32_t sensorMode;
  uint32_t reserved6;
  float totalGain;
  float luxIndex;
  float edrValue;
  uint8_t picture[112]; /* the picture description's tail (PicBufInfo_t from offset 856) */
  uint8_t reserved7[56];
} PicBufMetaData_t;

#ifdef __cplusplus
}
#define CAM_ENGINE_META_ASSERT_ static_assert
#else
#define CAM_ENGINE_META_ASSERT_ _Static_assert
#endif

CAM_ENGINE_META_ASSERT_(offsetof(PicBufMetaData_t, timestamp) == 16 && offsetof(PicBufMetaData_t, frameCount) == 56,
                        "metadata: time stamp and frame count");
CAM_ENGINE_META_ASSERT_(offsetof(PicBufMetaData_t, sensorGain) == 80 &&
                            offsetof(PicBufMetaData_t, integrationTimeUs) == 96 &&
                            offsetof(PicBufMetaData_t, ccMatrix) == 112 && offsetof(PicBufMetaData_t, ccOffset) == 148 &&
                            offsetof(PicBufMetaData_t, cctConfig) == 160 && sizeof(PicBufMetaCct_t) == 24,
                        "metadata: sensor gains, colour correction, illuminations");
CAM_ENGINE_META_ASSERT_(offsetof(PicBufMetaData_t, wbGain) == 400 && offsetof(PicBufMetaData_t, aeMeanLuma) == 416 &&
                            offsetof(PicBufMetaData_t, aeState) == 420 && offsetof(PicBufMetaData_t, awbState) == 424 &&
                            offsetof(PicBufMetaData_t, awbCct) == 428 && offsetof(PicBufMetaData_t, ispWbGain) == 496 &&
                            offsetof(PicBufMetaData_t, ispDgain) == 512 &&
                            offsetof(PicBufMetaData_t, integrationTime) == 528 &&
                            offsetof(PicBufMetaData_t, integrationTimeRange) == 552 &&
                            offsetof(PicBufMetaData_t, analogGain) == 624 &&
                            offsetof(PicBufMetaData_t, analogGainRange) == 648 &&
                            offsetof(PicBufMetaData_t, digitalGain) == 720 &&
                            offsetof(PicBufMetaData_t, digitalGainRange) == 744,
                        "metadata: gains, times and their ranges");
CAM_ENGINE_META_ASSERT_(offsetof(PicBufMetaData_t, exposureNum) == 816 && offsetof(PicBufMetaData_t, bitWidth) == 820 &&
                            offsetof(PicBufMetaData_t, width) == 824 && offsetof(PicBufMetaData_t, height) == 828 &&
                            offsetof(PicBufMetaData_t, bayerPattern) == 832 &&
                            offsetof(PicBufMetaData_t, sensorMode) == 836 &&
                            offsetof(PicBufMetaData_t, totalGain) == 844 && offsetof(PicBufMetaData_t, luxIndex) == 848 &&
                            offsetof(PicBufMetaData_t, edrValue) == 852 && offsetof(PicBufMetaData_t, picture) == 856 &&
                            sizeof(PicBufMetaData_t) == 1024,
                        "metadata: sensor mode, AE values, the picture description's place");
#undef CAM_ENGINE_META_ASSERT_

#endif

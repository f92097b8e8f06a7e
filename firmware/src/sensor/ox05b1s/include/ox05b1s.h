/* The OX05B1S RGB-IR image-sensor driver: its driver record, mode table, start-up lists and
 * slot functions. Mode 0 is linear; in the A/B modes one sensor feeds two camera devices of
 * one pipe, mode 1 the RGB frames (group B), mode 2 the infrared frames (group A), each
 * committing its own buffered exposure on SetDGain under a lock the two share. */
#ifndef OX05B1S_H
#define OX05B1S_H

#include "isi.h"
#include "oslayer.h"
#include "sensor_skeleton.h"

#ifdef __cplusplus
extern "C" {
#endif

#define OX05B1S_CHIP_ID 0x5805u
#define OX05B1S_MODES 3u
#define OX05B1S_INIT_ENTRIES_LINEAR 1074u
#define OX05B1S_INIT_ENTRIES_AB 1082u
#define OX05B1S_INIT_ENTRIES_IR 1u
/* 7-bit address of the link's infrared-light device (1-byte registers). */
#define OX05B1S_IR_LIGHT_ADDR 0x4au

ISI_SENSOR_SLOT_DECLS(Ox05b1s);
RESULT Ox05b1s_IsiWriteRegGroupIss(IsiSensorHandle_t handle, uint16_t addr, const uint8_t *data, uint8_t count);
RESULT sensor_framecount_ox05b1s(IsiSensorHandle_t handle);
RESULT Ox05b1s_pIsiGetAeBaseInfoIss(IsiSensorHandle_t handle, IsiSensorAeBaseInfo_t *pInfo);
RESULT Ox05b1s_IsiSetIRLightExpIss(IsiSensorHandle_t handle, const IsiInfraredLightExpParam_t *pIr);
RESULT Ox05b1s_IsiGetIRLightExpIss(IsiSensorHandle_t handle, IsiInfraredLightExpParam_t *pIr);
/* SetAGain and SetDGain clamp entry 0 in place: the caller sees the gain applied. */

extern const IsiSensorMode_t pox05b1s_mode_info[OX05B1S_MODES];
extern const IsiRegTableEntry_t *const Ox05b1s_mipi4lane_2592_1944_linear_init;
/* Every entry is written: the list has no end marker. */
extern const IsiRegTableEntry_t *const Ox05b1s_mipi4lane_2592_1944_linear_ABmode_init;
extern const IsiRegTableEntry_t *const Ox05b1s_mipi4lane_2592_1944_linear_ABmode_IRframe_init;

/* The lock of a pipe's A/B pair: made by the first Open in mode 1 or 2, destroyed when the
 * last instance of the pipe that opened it closes, whichever closes first. */
typedef struct Ox05b1sAbMutex_s {
  osMutex mutex;
  uint8_t initialised;
  uint8_t holders; /* opened instances that use it */
} Ox05b1sAbMutex_t;
extern Ox05b1sAbMutex_t ox05b1sABmodeMutex[16];

#ifdef __cplusplus
}

namespace ox05b1s {
extern const sensor_skeleton::Facts kFacts;
}
#endif

#endif

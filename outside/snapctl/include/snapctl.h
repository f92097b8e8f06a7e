/* libsnapctl: the common camera control calls of the pipeline control service. A handle holds
 * one tuning database: ParseFile loads calibration and tuning files into it (JSON, ini or the
 * binary image, by the file's ending; a one-JSON file holds the calibration and both tuning
 * sets), LoadCalibration writes its calibration into the calibration memory cam_load_calib
 * points at and has the firmware load it, PipelineLoadConfig applies its block records to a
 * camera device through libsnapdev. Results are the RET_* codes of result_codes.h (13 for a
 * missing argument) or the failing camera-device call's. */
#ifndef SNAPCTL_H
#define SNAPCTL_H

#include <stdint.h>

#include "cam_device_api.h"

#define SNAPCTL_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef uintptr_t CamCommonHandle_t;

/* Handle modes: a calibration load (the JSON load follows on the same handle) and a JSON load of
 * a memory-fed ISP. */
#define CAM_COMMON_MODE_CALIBRATION 1
#define CAM_COMMON_MODE_JSON 2
/* The only calibration memory LoadCalibration writes: the one cam_load_calib points at. */
#define CAM_COMMON_CALIB_MEMORY 2

/* *pHandle must be 0; 13 otherwise or for another mode; 5 without memory. */
SNAPCTL_API int KvoCamCommonCreate(CamCommonHandle_t *pHandle, int mode);
SNAPCTL_API int KvoCamCommonDestroy(CamCommonHandle_t *pHandle);
/* The database's code for a file it cannot read (1) or parse. */
SNAPCTL_API int KvoCamCommonParseFile(CamCommonHandle_t *pHandle, const char *pFile);
/* 12 when no calibration was parsed, 9 without calibration memory, 6 when the calibration does
 * not fit the memory (nothing written), else the load command's result. */
SNAPCTL_API int KvoCamCommonLoadCalibration(CamCommonHandle_t *pHandle, CamDeviceHandle_t device, int memory);
/* The sensor's information and its opened mode (linear, stitching or native HDR). */
SNAPCTL_API int KvoCamCommonSensorGetModeInfo(CamCommonHandle_t handle, CamDeviceHandle_t device);
/* Each block of the tuning: its configuration set, then its switch and its sub-blocks'; the first
 * failure ends it, except a refused configuration of a block the tuning switches off, which is
 * switched off. The HDR tables of the tuning serve an HDR sensor mode. */
SNAPCTL_API int KvoCamCommonPipelineLoadConfig(CamCommonHandle_t handle, CamDeviceHandle_t device);
/* A device call of the pipeline load that was refused: the block (its section in the tuning,
 * "AE_4"), the step ("set config"), the mailbox command that carried it
 * ("APU_2_RPU_MB_CMD_AE_SET_CONFIG"), the call's result, and whether the tuning switches the block
 * on (1: the refusal ends the load; 0: the block is switched off and the load goes on). */
typedef struct {
    const char *block;
    const char *step;
    const char *command;
    int result;
    int enabled;
} CamCommonRefusal_t;
typedef void (*CamCommonRefusalSink_t)(void *context, const CamCommonRefusal_t *refusal);
/* PipelineLoadConfig, each refused call told to sink (when not NULL) as it happens. */
SNAPCTL_API int KvoCamCommonPipelineLoadConfigReported(CamCommonHandle_t handle, CamDeviceHandle_t device,
                                                       CamCommonRefusalSink_t sink, void *context);
SNAPCTL_API int KvoCamCommonConfigureAutoCtrl(CamCommonHandle_t handle, CamDeviceHandle_t device);

/* The calibration memory of the ISP being loaded, set by the listener around a calibration
 * load. */
SNAPCTL_API extern uint8_t *cam_load_calib;

#ifdef __cplusplus
}
#endif

#endif

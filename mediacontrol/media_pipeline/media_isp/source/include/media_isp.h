/* libpipectl: the pipeline control service's control handlers and fixed-point routines.
 * Results are ErrCode_E values. */
#ifndef MEDIA_ISP_H
#define MEDIA_ISP_H

#include <stdint.h>

#include "cam_device_api.h"
#include "media_hal.h"

#ifdef __cplusplus
extern "C" {
#endif

#define MEDIA_ISP_API __attribute__((visibility("default")))

MEDIA_ISP_API int MediaIspFloatToInt(float src, int step);
MEDIA_ISP_API uint32_t MediaIspFloatToUInt32(float src, uint32_t step);
MEDIA_ISP_API float MediaIspIntToFloat(int src, int step);
MEDIA_ISP_API float MediaIspUInt32ToFloat(uint32_t src, uint32_t step);
MEDIA_ISP_API int MediaIspFloatCompare(float a, float b);

/* Control dispatch by the block of the control id; Set non-zero for a set. */
MEDIA_ISP_API int MediaIspCtrlDispatch(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr, int Set);

/* A port's control of an ISP context: 7 for null arguments, 4 for a port above 3. */
MEDIA_ISP_API int MediaIspDeviceSetCtrl(MediaIspEventDev_s *IspEventDev, uint32_t Port, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspDeviceGetCtrl(MediaIspEventDev_s *IspEventDev, uint32_t Port, MediaCtrlAttr_s *IspCtrlAttr);

#define MEDIA_ISP_EVENT_MAX 18

/* The context of each running ISP by its id, and the instance id of the last sensor-count query. */
MEDIA_ISP_API extern MediaIspEventDev_s *g_IspEvent[MEDIA_ISP_EVENT_MAX];
MEDIA_ISP_API extern uint32_t g_instance_id;

/* An ISP sub-device's event handler: the context with its ports and the listener thread. */
MEDIA_ISP_API int MediaIspEventCreate(MediaEntityAttr_s *MediaEntity);
MEDIA_ISP_API int MediaIspEventDestroy(MediaEntityAttr_s *MediaEntity);

/* The listener's event hook: port and channel from the pad's index. */
MEDIA_ISP_API int MediaIspEventProcess(MediaPadAttr_s *Pad, int EventId, void *Data);

/* The port's configuration in the driver's procfs text ("/proc/kvo/isp_subdev<isp>", the folder
 * from TALVERN_PROCFS_DIR). The path getters copy into a zeroed 256-byte buffer: 7 for null
 * arguments, 4 for an empty path. */
MEDIA_ISP_API int MediaIspCalibGetCalib(MediaIspPort_s *IspPort, uint8_t Port, char *Path);
MEDIA_ISP_API int MediaIspCalibGetManuJson(MediaIspPort_s *IspPort, uint8_t Port, char *Path);
MEDIA_ISP_API int MediaIspCalibGetAutoJson(MediaIspPort_s *IspPort, uint8_t Port, char *Path);
MEDIA_ISP_API int MediaIspCalibGetOneJson(MediaIspPort_s *IspPort, uint8_t Port, char *Path);
/* Reads the port's lines: 1 when the file cannot be opened. */
MEDIA_ISP_API int MediaIspCalibLoadIspConfig(MediaIspPort_s *IspPort, uint8_t Port);
/* Writes "port <n> <key>=<value>": 4 for a key not written this way, a value with blanks,
 * control characters or '=', or a setting beyond 63 characters; nothing is written then. */
MEDIA_ISP_API int MediaIspCalibSetIspConfig(MediaIspPort_s *IspPort, uint8_t Port, const char *ConfigKey,
                                            const char *ConfigValue);
/* The port's sensor name (copied without its terminator), mode and mode record; 7 for null
 * arguments, 4 for an empty name or a port above 3. */
MEDIA_ISP_API int MediaIspCalibGetSensorName(MediaIspEventDev_s *IspEventDev, uint8_t Port, char *Name);
MEDIA_ISP_API int MediaIspCalibGetSensorMode(MediaIspEventDev_s *IspEventDev, uint8_t Port, uint8_t *Mode);
MEDIA_ISP_API int MediaIspCalibGetModeInfo(MediaIspEventDev_s *IspEventDev, uint8_t Port,
                                           CamDeviceSensorModeInfo_t *ModeInfo);
/* The port's mode record from the sensor's modes: 15 when the query fails, 4 for a mode not
 * among the modes reported (at most the record's 12). */
MEDIA_ISP_API int MediaIspCalibQuerySensor(MediaIspEventDev_s *IspEventDev, uint8_t Port);
/* A path named in the configuration, resolved (PATH_MAX bytes) when it is a regular file below
 * the tuning folder (TALVERN_TUNING_DIR, default "/etc/kvo"); else 4. */
MEDIA_ISP_API int MediaIspCalibCheckPath(const char *Path, char *Resolved);

/* The port's loads at bring-up and the safety stop at stream-off; a port above 3 answers 4, a
 * safety channel above 3 too. The calibration load reads the configuration text first, parses
 * the one-JSON or the calibration file (a regular file below the tuning folder, else 4) and
 * keeps its libsnapctl handle for the JSON load, which destroys it. */
MEDIA_ISP_API int MediaIspDeviceLoadCalib(MediaIspEventDev_s *IspEventDev, uint8_t Port, void *Data);
MEDIA_ISP_API int MediaIspDeviceLoadJson(MediaIspEventDev_s *IspEventDev, uint8_t Port, void *Data);
MEDIA_ISP_API int MediaIspDeviceLoadFusa(MediaIspEventDev_s *IspEventDev, uint8_t Port, uint8_t Channel, void *Data);
MEDIA_ISP_API int MediaIspDeviceStopFusa(MediaIspEventDev_s *IspEventDev, uint8_t Port, uint8_t Channel);
MEDIA_ISP_API int MediaIspCalibLoadCalibration(MediaIspPort_s *IspPort, uint8_t Port, uintptr_t Handle);
MEDIA_ISP_API int MediaIspCalibLoadJsonControl(MediaIspEventDev_s *IspEventDev, uint8_t Port, uintptr_t Handle);

MEDIA_ISP_API int MediaIsp2DnrSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIsp2DnrGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspBlsSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspBlsGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspCcmSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspCcmGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspCpdSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspCpdGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspDgSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspDgGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspExpSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspExpGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspBaseRegSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspBaseRegGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspAeSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspAeGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspAwbSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspAwbGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspGcSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspGcGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspGeSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspGeGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspHist64SetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspHist64GetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspHist256SetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspHist256GetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspLscSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspLscGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspWbSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspWbGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspCprocSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspCprocGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspDpccSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspDpccGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspDmscSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspDmscGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspEeSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspEeGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspGtmSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspGtmGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspRgbirSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspRgbirGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspWdrSetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspWdrGetCtrl(MediaIspPort_s *IspPort, MediaCtrlAttr_s *IspCtrlAttr);
/* The sensor block's handlers take the port number too, for the port's configuration lines. */
MEDIA_ISP_API int MediaIspSensorSetCtrl(MediaIspPort_s *IspPort, uint8_t Port, MediaCtrlAttr_s *IspCtrlAttr);
MEDIA_ISP_API int MediaIspSensorGetCtrl(MediaIspPort_s *IspPort, uint8_t Port, MediaCtrlAttr_s *IspCtrlAttr);

#ifdef __cplusplus
}
#endif

#endif

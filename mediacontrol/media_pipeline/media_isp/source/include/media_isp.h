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

/* The listener's event hook: port and channel from the pad's index. */
MEDIA_ISP_API int MediaIspEventProcess(MediaPadAttr_s *Pad, int EventId, void *Data);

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

#ifdef __cplusplus
}
#endif

#endif

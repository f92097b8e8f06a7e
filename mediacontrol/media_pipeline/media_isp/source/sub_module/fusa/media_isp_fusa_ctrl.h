/* The port's safety configuration: read from its settings file ("fusaInfo"), applied through
 * the camera device's safety calls, the time-out monitor, the safety-event handler and the
 * stop. Results: 0, 7 without a record, -1 for an unusable file or a failed required call, 11
 * without memory, or the camera device's own result. */
#ifndef MEDIA_ISP_FUSA_CTRL_H
#define MEDIA_ISP_FUSA_CTRL_H

#include <stdbool.h>
#include <stdint.h>

#include "media_isp.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MediaIspFusaCfg_s {
    bool useCfg;
    bool enable;
    bool eccEn;
    bool pixCountEn;
    bool timeOutEn;
    bool bistEn;
    bool bistPowerUpEn;
    uint32_t crcInRevEn;
    bool crcOutRevEn;
    bool crcXorEn;
    bool crcEn;
    bool faultInjectionAhbTimeOutEn;
    bool faultInjectionDupEn;
    bool faultInjectionEcc2bitEn;
    bool faultInjectionEcc1bitEn;
    uint32_t crcLevel;
    uint32_t crcMpRoiH, crcMpRoiV;
    uint32_t crcSp1RoiH, crcSp1RoiV;
    uint32_t crcSp2RoiH, crcSp2RoiV;
} MediaIspFusaCfg_t;

/* The largest settings file read. */
#define MEDIA_ISP_FUSA_FILE_MAX (64 * 1024)

MEDIA_ISP_API int MediaIspParseFusaParam(MediaIspPort_s *IspPort);
MEDIA_ISP_API int MediaIspLoadFusaConfig(MediaIspPort_s *IspPort);
MEDIA_ISP_API int MediaIspFusaTimeoutEnable(MediaIspPort_s *IspPort, uint8_t PathMask);
MEDIA_ISP_API int MediaIspFusaRegisterEventCallback(MediaIspPort_s *IspPort);
MEDIA_ISP_API int MediaIspFusaStop(MediaIspPort_s *IspPort);
MEDIA_ISP_API int MediaIspFusaDeRegisterEventCallback(MediaIspPort_s *IspPort);
/* Frees the port's record (after a successful stop). */
MEDIA_ISP_API void MediaIspFusaFree(MediaIspPort_s *IspPort);

#ifdef __cplusplus
}
#endif

#endif

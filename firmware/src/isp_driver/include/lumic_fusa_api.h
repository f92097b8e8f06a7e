/* The functional-safety mechanisms of the ISP core: ECC monitors, duplication and parity
 * checks, the level-1 monitor, pixel counters, output time-outs, CRC signatures, the
 * built-in self test and fault injection. Every setting lives in the driver's safety block
 * (ic_dev.fusa) and reaches the hardware through one group-0x31 command; every fault reaches
 * one registered callback as LUMIC_ISP_EVENT_FUSA with the nine status words.
 *
 * Results: 8 a null handle, a context without its binder or without the safety context;
 * 6 a region larger than its path's output; 2 a BIST configuration index above 11; 12 a
 * registration while the driver runs; 3 a callback already registered; 13 a null callback;
 * 9 a null record or output; otherwise the command's result. */
#ifndef LUMIC_FUSA_API_H
#define LUMIC_FUSA_API_H

#include <stddef.h>
#include <stdint.h>

#include "cam_device_api.h"
#include "hal_api.h"
#include "lumic_drv_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Called with LUMIC_ISP_EVENT_FUSA and the nine status words (a pointer into the safety
 * context: take what is needed before returning). */
typedef void (*LumicFuSaEventCb_t)(uint32_t event, CamDeviceFuSaMisVal_t *pStatus, void *pUserContext);

/* The safety sub-context, held in the driver context's fusaCtx from init to release. */
typedef struct {
  HalIrqCtx_t irqCtx;            /* source 19, "FuSaIrq": all nine safety sources arrive here */
  CamDeviceFuSaMisVal_t status;  /* each monitor's last status; never cleared */
  LumicFuSaEventCb_t eventCb;
  void *eventUserContext;
} LumicFuSaContext_t;

/* ---- Life cycle (driver init, release, start and stop) ---- */
RESULT LumicIspFuSaMechanismInit(LumicDrvHandle_t handle);
RESULT LumicIspFuSaMechanismRelease(LumicDrvHandle_t handle);
RESULT LumicFusaStart(LumicDrvHandle_t handle);
RESULT LumicFusaStop(LumicDrvHandle_t handle);
int FuSaIrqHandler(HalIrqCtx_t *pIrqCtx);

/* ---- Event callback: registered while the driver is initialised or stopped ---- */
RESULT LumicFuSaRegisterEventCb(LumicDrvHandle_t handle, LumicFuSaEventCb_t func, void *pUserContext);
RESULT LumicFuSaDeRegisterEventCb(LumicDrvHandle_t handle);

/* ---- Settings: stored, then sent; a failed command keeps the stored value ---- */
RESULT LumicIspFuSaEccEnable(LumicDrvHandle_t handle);
RESULT LumicIspFuSaEccDisable(LumicDrvHandle_t handle);
RESULT LumicIspFuSaPixelCountEnable(LumicDrvHandle_t handle);
RESULT LumicIspFuSaPixelCountDisable(LumicDrvHandle_t handle);
/* Mask bit 0 main path, 1 self path 1, 2 self path 2, 3 raw, 4 HDR raw; then the global
 * time-out. The first failing command ends the sequence. */
RESULT LumicIspFuSaTimeOutEnable(LumicDrvHandle_t handle, uint32_t pathMask);
RESULT LumicIspFuSaTimeOutDisable(LumicDrvHandle_t handle);
RESULT LumicIspFuSaBistEnable(LumicDrvHandle_t handle);
RESULT LumicIspFuSaBistDisable(LumicDrvHandle_t handle);
RESULT LumicIspFuSaBistIsEnabled(LumicDrvHandle_t handle, uint32_t *pEnabled);
RESULT LumicIspFuSaBistPowerUpEnable(LumicDrvHandle_t handle);
RESULT LumicIspFuSaBistPowerUpDisable(LumicDrvHandle_t handle);
RESULT LumicIspFuSaCrcEnable(LumicDrvHandle_t handle);
RESULT LumicIspFuSaCrcDisable(LumicDrvHandle_t handle);
RESULT LumicIspFuSaCrcSetInReverse(LumicDrvHandle_t handle, uint32_t mode);
RESULT LumicIspFuSaCrcInReverseIsEnabled(LumicDrvHandle_t handle, uint32_t *pMode);
RESULT LumicIspFuSaCrcSetOutReverse(LumicDrvHandle_t handle, uint32_t flag);
RESULT LumicIspFuSaCrcOutReverseIsEnabled(LumicDrvHandle_t handle, uint32_t *pFlag);
RESULT LumicIspFuSaCrcSetXor(LumicDrvHandle_t handle, uint32_t flag);
RESULT LumicIspFuSaCrcXorIsEnabled(LumicDrvHandle_t handle, uint32_t *pFlag);
RESULT LumicIspFuSaFaultInjectEnable(LumicDrvHandle_t handle, const CamDeviceFaultInjectConfig_t *pConfig);
RESULT LumicIspFuSaCrcSetLevel(LumicDrvHandle_t handle, uint32_t level);
RESULT LumicIspFuSaCrcGetLevel(LumicDrvHandle_t handle, uint32_t *pLevel);
RESULT LumicIspFuSaCrcSetMpRoi(LumicDrvHandle_t handle, const CamDeviceFusaCrcRoiConfig_t *pRoi);
RESULT LumicIspFuSaCrcSetSp1Roi(LumicDrvHandle_t handle, const CamDeviceFusaCrcRoiConfig_t *pRoi);
RESULT LumicIspFuSaCrcSetSp2Roi(LumicDrvHandle_t handle, const CamDeviceFusaCrcRoiConfig_t *pRoi);
RESULT LumicIspFuSaCrcGetMpRoi(LumicDrvHandle_t handle, CamDeviceFusaCrcRoiConfig_t *pRoi);
RESULT LumicIspFuSaCrcGetSp1Roi(LumicDrvHandle_t handle, CamDeviceFusaCrcRoiConfig_t *pRoi);
RESULT LumicIspFuSaCrcGetSp2Roi(LumicDrvHandle_t handle, CamDeviceFusaCrcRoiConfig_t *pRoi);
/* The expected counts: the memory interface's output size of paths 0..2, the output
 * formatter's size. */
RESULT LumicIspFuSaPixelCountSetMrszSize(LumicDrvHandle_t handle);
RESULT LumicIspFuSaPixelCountSetSrsz1Size(LumicDrvHandle_t handle);
RESULT LumicIspFuSaPixelCountSetSrsz2Size(LumicDrvHandle_t handle);
RESULT LumicIspFuSaPixelCountSetFiltSize(LumicDrvHandle_t handle);
RESULT LumicIspFuSaPixelCountGetMrszSize(LumicDrvHandle_t handle, CamDeviceFusaPixelCountSize_t *pSize);
RESULT LumicIspFuSaPixelCountGetSrsz1Size(LumicDrvHandle_t handle, CamDeviceFusaPixelCountSize_t *pSize);
RESULT LumicIspFuSaPixelCountGetSrsz2Size(LumicDrvHandle_t handle, CamDeviceFusaPixelCountSize_t *pSize);
RESULT LumicIspFuSaPixelCountGetFiltSize(LumicDrvHandle_t handle, CamDeviceFusaPixelCountSize_t *pSize);
/* Index (mode << 2 | outReverse << 1 | xorOut) in 8 bits: 0 reloads the built-in expected
 * signatures, 1..11 keep the stored ones, 12 and more answer 2; then the stages and the
 * signatures are programmed. */
RESULT LumicIspFuSaBistSetConfig(LumicDrvHandle_t handle, uint32_t mode, uint32_t outReverse, uint32_t xorOut);
RESULT LumicIspFuSaBistGetConfig(LumicDrvHandle_t handle, CamDeviceFusaBistConfig_t *pConfig);

#ifdef __cplusplus
}

/* The descriptor, then 44 bytes of status words and callback: 240 bytes on the target with
 * this OS layer's 196-byte descriptor. */
static_assert(offsetof(LumicFuSaContext_t, status) == sizeof(HalIrqCtx_t), "the safety sub-context");
#if UINTPTR_MAX == 0xffffffffu
static_assert(sizeof(HalIrqCtx_t) == 196 && sizeof(LumicFuSaContext_t) == 240, "the safety sub-context");
#endif
#endif

#endif

/* The binder: the only door between the ISP driver and the register layer. A handle binds
 * one implementation's 20-slot table at open (type 0 the single-ISP binder; 1 and 2 the
 * tile binder) and the BinderHal calls check the handle and forward. */
#ifndef BINDER_HAL_API_H
#define BINDER_HAL_API_H

#include <stdint.h>

#include "hal_api.h"
#include "kvo_mmb.h"
#include "result_codes.h"
#include "virtual_hal_api.h"

#ifdef __cplusplus
extern "C" {
#endif

#define BINDER_TYPE_GENERAL 0u
#define BINDER_TYPE_TILE 1u
#define BINDER_TYPE_TILE2 2u
#define BINDER_TYPE_COUNT 3u

/* The lower driver's device structure: the binder only sets its register path, the second
 * member. The driver pins its own layout against this head. */
typedef struct LumicIspDev_s LumicIspDev_t;
typedef struct {
  uint8_t devIndex;
  VirtualHalContext_t *hVirtualHal;
} BinderIcDevHead_t;

/* The lower driver's dispatcher, which the single-ISP binder runs every private command on. */
RESULT isp_drv_priv_cmd(LumicIspDev_t *pDev, uint32_t cmd, void *pArg);

typedef struct {
  uint32_t binderType; /* 0 single ISP, 1 or 2 tile mode */
  uint32_t jointMode;  /* 1..3, tile mode only */
  uint8_t jointParam[2];
  KvoMmbHandle_t *mmbHandle;
  uint32_t cascade; /* multi-camera work mode only */
} BinderTileConfig_t;

typedef struct {
  uint32_t virtualType; /* 0 direct, 1 multi-camera */
  uint32_t priority;    /* 1..16, multi-camera only */
  uint32_t reserved;    /* not read */
  uint32_t mcmOption;   /* 0 or 1 */
  uint32_t mcmSelection; /* 0 or 1 */
} BinderWorkModeConfig_t;

/* The 20 slots, in this order; every slot but Open takes the private handle first. */
typedef struct {
  void *(*Open)(uint8_t ispId, BinderTileConfig_t *tile, BinderWorkModeConfig_t *workMode);
  RESULT (*Close)(void *priv);
  void (*WriteRegister)(void *priv, uint32_t offset, uint32_t value);
  uint32_t (*ReadRegister)(void *priv, uint32_t offset);
  void (*WriteIdRegister)(void *priv, uint8_t isp, uint32_t offset, uint32_t value);
  uint32_t (*ReadIdRegister)(void *priv, uint8_t isp, uint32_t offset);
  RESULT (*ReadIdTbl)(void *priv, uint8_t isp, uint32_t offset, uint32_t *values, uint32_t count);
  RESULT (*Ioctl)(void *priv, uint16_t cmd, void *arg);
  RESULT (*ConnectIrq)(void *priv, HalIrqCtx_t *irqCtx, uint32_t a, uint32_t b, HalIsrFunc_t isr, void *userContext);
  RESULT (*DisconnectIrq)(void *priv, HalIrqCtx_t *irqCtx);
  RESULT (*CfgStatusEnable)(void *priv, uint8_t enable);
  RESULT (*UpdateCfgStatus)(void *priv);
  HalIspContext_t *(*GetHalHandler)(void *priv);
  VirtualHalContext_t *(*GetVirtualHalHandler)(void *priv);
  RESULT (*AddRef)(void *priv);
  RESULT (*DelRef)(void *priv);
  RESULT (*EventGenerator)(void *priv, HalIrqCtx_t *irqCtx, uint32_t a, uint32_t b);
  RESULT (*GetIspCnt)(void *priv, uint8_t *count);
  RESULT (*GetRefBufSize)(void *priv, uint32_t *size);
  RESULT (*SetIcdev)(void *priv, LumicIspDev_t *icDev);
} BinderHalApiOps_t;

typedef struct {
  uint8_t ispId;
  const BinderHalApiOps_t *ops;
  void *privHandle;
  HalIspContext_t *halHandle;
  uint32_t binderType;
} BinderHalContext_t;

/* The single-ISP binder's private handle. */
typedef struct {
  uint8_t ispId;
  VirtualHalContext_t *virtualHal;
  LumicIspDev_t *icDev;
  uint32_t binderType;
} BinderGeneralContext_t;

const BinderHalApiOps_t *BinderGeneralGetOps(void);
/* The tile-mode binder (types 1 and 2): 2 x 1 or 4 x 3 tiles of one logical ISP. */
const BinderHalApiOps_t *BinderTileModeGetOps(void);

/* Null after undoing for a type of 3 or more, a failed open or no HAL handle. */
BinderHalContext_t *BinderHalOpen(uint8_t ispId, BinderTileConfig_t *tile, BinderWorkModeConfig_t *workMode);
/* 8 null; 9 no private handle (freed all the same); else the close result. */
RESULT BinderHalClose(BinderHalContext_t *h);
/* Offsets are byte offsets of 32-bit registers: above 0xffff or not a multiple of 4 is out of
 * range. The write answers 8, 9 or 6; the read gives 0 for each refusal. */
RESULT BinderHalWriteReg(BinderHalContext_t *h, uint32_t offset, uint32_t value);
uint32_t BinderHalReadReg(BinderHalContext_t *h, uint32_t offset);
/* 8 null, 9 no private handle; else the bound binder's ioctl result. */
RESULT BinderHalIoctl(BinderHalContext_t *h, uint16_t cmd, void *arg);
RESULT BinderHalConnectIrq(BinderHalContext_t *h, HalIrqCtx_t *irqCtx, uint32_t a, uint32_t b, HalIsrFunc_t isr,
                           void *userContext);
RESULT BinderHalDisconnectIrq(BinderHalContext_t *h, HalIrqCtx_t *irqCtx);
RESULT BinderHalAddRef(BinderHalContext_t *h);
RESULT BinderHalDelRef(BinderHalContext_t *h);
/* 0 when the bound binder has no such operation. */
RESULT BinderHalCfgStatusEnable(BinderHalContext_t *h, uint32_t enable);
RESULT BinderHalUpdateCfgStatus(BinderHalContext_t *h);
HalIspContext_t *BinderHalGetHalHandler(BinderHalContext_t *h);
VirtualHalContext_t *BinderHalGetVirtualHandler(BinderHalContext_t *h);
RESULT BinderHalGetBinderMode(BinderHalContext_t *h, uint32_t *pMode);
RESULT BinderHalSetIcdev(BinderHalContext_t *h, LumicIspDev_t *icDev);
/* 2 when the bound binder has no ISP count (the single-ISP binder). */
RESULT BinderHalGetIspCnt(BinderHalContext_t *h, uint8_t *pCount);

#ifdef __cplusplus
}
#endif

#endif

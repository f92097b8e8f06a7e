/* The virtual HAL: the last routing layer above one hardware ISP. A handle binds one of two
 * operation tables at open, direct (type 0: straight to the HAL) or multi-camera (type 1:
 * the device's command buffer and the ISP switch), and afterwards only checks handles and
 * forwards. */
#ifndef VIRTUAL_HAL_API_H
#define VIRTUAL_HAL_API_H

#include <stdint.h>

#include "hal_api.h"
#include "kvo_mmb.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define VIRTUAL_HAL_TYPE_GENERAL 0u
#define VIRTUAL_HAL_TYPE_MCM 1u
#define VIRTUAL_HAL_TYPE_COUNT 2u

/* The open record a binder builds: in direct mode only mmbHandle is filled. */
typedef struct {
  uint32_t priority;
  KvoMmbHandle_t *mmbHandle;
  uint32_t cascade;
  uint32_t mcmOption;
  uint32_t mcmSelection;
} VirtualHalOpenConfig_t;

/* The 20 slots of an operation table, in this order; an empty slot is null. Every slot but
 * Open, DisconnectIrq and EventGenerator takes the table's private handle first. */
typedef struct {
  void *(*Open)(uint8_t ispId, uint32_t type, void *openConfig);
  RESULT (*Close)(void *hPrivate);
  void (*WriteRegister)(void *hPrivate, uint32_t offset, uint32_t value);
  uint32_t (*ReadRegister)(void *hPrivate, uint32_t offset);
  void (*RawWriteRegister)(void *hPrivate, uint32_t offset, uint32_t value);
  uint32_t (*RawReadRegister)(void *hPrivate, uint32_t offset);
  void (*WriteTableRegisterAll)(void *hPrivate, uint32_t offset, const uint32_t *values, uint16_t count);
  void (*Reserved7)(void);
  uint32_t (*ReadTableRegister)(void *hPrivate, uint32_t offset);
  RESULT (*ConnectIrq)(void *hPrivate, HalIrqCtx_t *irqCtx, uint32_t a, uint32_t b, HalIsrFunc_t isr,
                       void *userContext);
  RESULT (*DisconnectIrq)(HalIrqCtx_t *irqCtx);
  RESULT (*CfgStatusEnable)(void *hPrivate, uint8_t enable);
  RESULT (*UpdateCfgStatus)(void *hPrivate);
  HalIspContext_t *(*GetHalHandler)(void *hPrivate);
  RESULT (*AddRef)(void *hPrivate);
  RESULT (*DelRef)(void *hPrivate);
  RESULT (*EventGenerator)(HalIrqCtx_t *irqCtx, uint32_t source, uint32_t misValue);
  RESULT (*SetIcdev)(void *hPrivate, void *icdev);
  void (*Reserved18)(void);
  void (*Reserved19)(void);
} VirtualHalApiOps_t;

typedef struct VirtualHalContext_s {
  uint8_t ispId;
  const VirtualHalApiOps_t *pOps;
  void *hPrivate;
  uint32_t virtualType;
} VirtualHalContext_t;

/* Null for a type of 2 or more, a failed allocation or a failed open of the table. */
VirtualHalContext_t *VirtualHalOpen(uint8_t ispId, uint32_t type, void *openConfig);
/* 8 null; 9 no private handle (the context stays); else the table's close result. */
RESULT VirtualHalClose(VirtualHalContext_t *ctx);
/* 0 after the call; 8 null handle, 9 no private handle. */
RESULT VirtualHalWriteReg(VirtualHalContext_t *ctx, uint32_t offset, uint32_t value);
RESULT VirtualHalRawWriteReg(VirtualHalContext_t *ctx, uint32_t offset, uint32_t value);
RESULT VirtualHalWriteTblAll(VirtualHalContext_t *ctx, uint32_t offset, const uint32_t *values, uint32_t count);
/* The register value; 0 for a missing handle. */
uint32_t VirtualHalReadReg(VirtualHalContext_t *ctx, uint32_t offset);
uint32_t VirtualHalRawReadReg(VirtualHalContext_t *ctx, uint32_t offset);
uint32_t VirtualHalReadTbl(VirtualHalContext_t *ctx, uint32_t offset);
/* 9 for a null handle, record or user context or no private handle; else the table's. */
RESULT VirtualHalConnectIrq(VirtualHalContext_t *ctx, HalIrqCtx_t *irqCtx, uint32_t a, uint32_t b, HalIsrFunc_t isr,
                            void *userContext);
RESULT VirtualHalDisconnectIrq(VirtualHalContext_t *ctx, HalIrqCtx_t *irqCtx);
/* 8 null; 9 no private handle; else the table's. */
RESULT VirtualHalAddRef(VirtualHalContext_t *ctx);
RESULT VirtualHalDelRef(VirtualHalContext_t *ctx);
RESULT VirtualHalEventGenerator(VirtualHalContext_t *ctx, HalIrqCtx_t *irqCtx, uint32_t source, uint32_t misValue);
/* 9 null or no private handle; 0 when the table has no such operation; else the table's. */
RESULT VirtualHalCfgStatusEnable(VirtualHalContext_t *ctx, uint8_t enable);
RESULT VirtualHalUpdateCfgStatus(VirtualHalContext_t *ctx);
/* The HAL handle, or null. */
HalIspContext_t *VirtualHalGetHalHandler(VirtualHalContext_t *ctx);
/* Writes the type given at open; 0, or 9 for a null handle or out pointer. */
RESULT VirtualHalGetVirtualMode(VirtualHalContext_t *ctx, uint32_t *pMode);

/* The direct table (type 0). */
const VirtualHalApiOps_t *VirtualGeneralGetOps(void);

/* The private handle of the direct table. */
typedef struct {
  uint8_t ispId;
  HalIspContext_t *halHandle;
  void *icDev;
  uint32_t virtualType;
} VirtualGeneralContext_t;

#ifdef __cplusplus
}
#endif

#endif

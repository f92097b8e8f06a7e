/* Start engines: make the ISP fetch and run one virtual device's run list. The facade binds
 * the software engine (type 0: the front-end command fetch, one list at a time, its end
 * reported through an event callback) or the hardware sequencer (type 1, when it exists). */
#ifndef ISP_START_ENGINE_API_H
#define ISP_START_ENGINE_API_H

#include <stdint.h>

#include "hal_api.h"
#include "oslayer.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ISP_START_ENGINE_SW 0u
#define ISP_START_ENGINE_HW 1u
#define ISP_START_ENGINE_TYPE_COUNT 2u

/* Event of the callback: the fetch of the run list has finished. */
#define ISP_START_ENGINE_EVENT_FETCH_DONE 1

typedef void (*IspStartEngineEventCb_t)(int event, void *pUserContext);

typedef struct IspStartEngineHandle_s IspStartEngineHandle_t;

typedef struct {
  IspStartEngineHandle_t *handle; /* out */
  uint8_t ispId;
  HalIspContext_t *hHal;
  uint32_t type;     /* 0 software, 1 hardware */
  uint32_t workMode; /* the switch passes 2 */
  uint32_t reserved; /* the switch passes 0 */
} IspStartEngineConfig_t;

typedef struct {
  uint8_t devID;
  uint32_t cmdNumMax;  /* 8-byte entries of the run list */
  uint32_t cmdDmaAddr; /* bus address of the run list */
  uint32_t mcmCtrl;    /* value for 0x160c */
  uint8_t pingPong;    /* hardware engine only */
} StartEngineBuffer_t;
typedef StartEngineBuffer_t IspStartEngineBuffer_t;

/* The seven slots of an engine, in this order. */
typedef struct {
  void *(*Init)(IspStartEngineConfig_t *cfg);
  RESULT (*Deinit)(void *priv);
  RESULT (*RegisterDev)(void *priv, uint8_t devID, uint8_t ratio);
  RESULT (*DeregisterDev)(void *priv, uint8_t devID);
  RESULT (*RegisterEventCb)(void *priv, IspStartEngineEventCb_t func, void *pUserContext);
  RESULT (*DeregisterEventCb)(void *priv);
  RESULT (*Start)(void *priv, StartEngineBuffer_t buffer);
} IspStartEngineApiOps_t;

struct IspStartEngineHandle_s {
  const IspStartEngineApiOps_t *pOps;
  void *hPrivate;
};

/* Software engine states. */
#define SW_START_ENGINE_NO_CB 0u
#define SW_START_ENGINE_READY 1u
#define SW_START_ENGINE_RUNNING 2u
#define SW_START_ENGINE_RELEASED 3u

/* The software engine's context; its mutex guards state and EventCb. */
typedef struct {
  uint8_t ispId;
  uint8_t initialised;
  HalIspContext_t *hHalLayer;
  uint32_t workMode;
  HalIrqCtx_t irqCtx; /* source 16: status 0x3d74, clear 0x3d78 */
  osMutex switchIrqLock;
  uint32_t state;
  struct {
    IspStartEngineEventCb_t func;
    void *pUserContext;
  } EventCb;
} SwIspStartEngineContext_t;

/* 0 and cfg->handle set; 9 null cfg; 1 when binding or the engine's init fails. */
RESULT IspStartEngineInit(IspStartEngineConfig_t *cfg);
/* Each forwards to its slot: 8 null handle, 9 no private handle, else the slot's result. */
RESULT IspStartEngineDeinit(IspStartEngineHandle_t *handle);
RESULT IspStartEngineRegisterDev(IspStartEngineHandle_t *handle, uint8_t devID, uint8_t ratio);
RESULT IspStartEngineDeregisterDev(IspStartEngineHandle_t *handle, uint8_t devID);
RESULT IspStartEngineRegisterEventCb(IspStartEngineHandle_t *handle, IspStartEngineEventCb_t func, void *pUserContext);
RESULT IspStartEngineDeregisterEventCb(IspStartEngineHandle_t *handle);
RESULT IspStartEngineStart(IspStartEngineHandle_t *handle, StartEngineBuffer_t buffer);

/* Hardware engine states. */
#define HW_START_ENGINE_READY 0u
#define HW_START_ENGINE_CB 1u
#define HW_START_ENGINE_RELEASED 3u

/* The hardware engine's context; its mutex guards state and EventCb. */
typedef struct {
  uint8_t ispId;
  uint8_t active;
  HalIspContext_t *hHalLayer;
  uint32_t workMode;
  osMutex modMutex;
  uint32_t state;
  struct {
    IspStartEngineEventCb_t func;
    void *pUserContext;
  } EventCb;
} HwIspStartEngineContext_t;

const IspStartEngineApiOps_t *SwStartEngineGetOps(void);
const IspStartEngineApiOps_t *HwStartEngineGetOps(void);

/* The multi-camera sequencer: slot s (the device id) has two run-list buffers b, address at
 * 0xd20 + 16s + 4b, count and start (bit 16, busy until its frame has ended) at 0xd28 + 16s + 4b;
 * the sequence registers 0xd10..0xd1c hold {device, ratio} per slot. 13 for a null HAL. */
RESULT IspHwMCMEnable(HalIspContext_t *hal);
RESULT IspHwMCMDisable(HalIspContext_t *hal);
/* 13 for a mode above 2. */
RESULT IspHwMCMUpdMode(HalIspContext_t *hal, uint32_t mode);
/* 13 device or ratio above 16; 6 device 16 (no sequence register). */
RESULT IspHwMCMUpdSeq(HalIspContext_t *hal, uint8_t devID, uint8_t ratio);
/* 13 devID above 16; 3 when the buffer is busy (nothing written). */
RESULT IspHwMCMDMAStart(HalIspContext_t *hal, StartEngineBuffer_t buffer);
uint8_t HwMCMDevBind(uint8_t devID);
/* The software engine's fetch-end interrupt (HAL source 16). */
int SwStartEngineIrq(HalIrqCtx_t *pIrqCtx);
/* Programs and starts the front-end command fetch of one run list: state 2, then the
 * registers in their order, 0x3d64 last. 8, 13 or 1 (lock) on refusal. */
RESULT IspFeDMAStart(SwIspStartEngineContext_t *ctx, StartEngineBuffer_t buffer);

#ifdef __cplusplus
}
#endif

#endif

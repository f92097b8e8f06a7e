/* The ISP switch: one per hardware ISP in multi-camera mode. It binds up to 16 virtual
 * devices, queues their frame requests by priority, has its worker start the chosen device's
 * run list through the start engine, and routes the ISP's interrupts to the device whose
 * frame runs. */
#ifndef ISP_SWITCH_API_H
#define ISP_SWITCH_API_H

#include <stdint.h>

#include "hal_api.h"
#include "isp_cmd_buffer_api.h"
#include "isp_start_engine_api.h"
#include "kvo_mmb.h"
#include "oslayer.h"
#include "priority_queue.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define SWITCH_ISP_COUNT 6u
#define SWITCH_MAX_DEV 16u
#define SWITCH_IRQ_SRC_COUNT 31u
#define SWITCH_CMD_QUEUE_DEPTH 10u
#define SWITCH_COMMON_REG_NUM 12u
/* The flush record that ends a device's interrupt thread. */
#define SWITCH_IRQ_SRC_FLUSH 30u
/* Started frames waiting behind the running one (option 1). */
extern uint8_t HwSchduleDepth;
/* How long a frame request waits for its device's configuration-ready mark, in ms. */
#define SWITCH_CFG_READY_WAIT_MS 1000u

#define SWITCH_MCM_OPT_SW 0u
#define SWITCH_MCM_OPT_HW 1u

typedef enum {
  SWITCH_STATE_INVALID = 0,
  SWITCH_STATE_INITIALIZED = 1,
  SWITCH_STATE_READY = 2,
  SWITCH_STATE_BUSY = 3,
} SwitchState_t;

#define SWITCH_CMD_SHUTDOWN 1u
#define SWITCH_CMD_SCHEDULE 4u

typedef struct {
  uint32_t id;
  uint32_t reserved; /* always 0 */
} SwitchCmd_t;

/* One record of a device's interrupt queue. */
typedef struct {
  uint32_t source; /* as delivered */
  uint32_t value;
} SwitchIrqRecord_t;

typedef struct {
  void *hDev;   /* 0: a free record */
  uint32_t vid; /* own index while bound, 16 when free */
  uint32_t priority;
  IspCmdBufferHandle_t hIspCmdBuffer;
  uint32_t cascade;
  uint32_t pendingMis; /* 0xff while no frame of the device is outstanding */
  uint32_t ispStatus;
  uint32_t accMis;
  uint8_t cfgStatusEnable;
  osMutex cfgReadyMutex;
  osEvent cfgReadyEvent;
  uint8_t cfgReady;
  osQueue *irqQueue[SWITCH_IRQ_SRC_COUNT];
  uint8_t runListPrepared;
  uint8_t reRequest;
  uint32_t cmdNum;
  uint32_t cmdDmaAddr;
  uint8_t pingPong;
  uint8_t active;
  uint8_t completeOnFetch; /* option 0: the running list's 0x400 bits 1-3 are clear */
  uint8_t framesInFlight;  /* option 1: the device's started frames not yet completed */
  uint32_t armedMis;       /* the frame-end bits each of its frames waits for */
} SwitchDevInfo_t;

typedef struct {
  uint8_t connected;
  osMutex lock;
  HalIrqCtx_t irqCtx;
  uint32_t refCount;
} SwitchIrqSource_t;

typedef struct SwitchContext_s {
  uint32_t selection;
  uint32_t state; /* under modMutex */
  osEvent frameEvent;
  int8_t hwInFlight;
  uint32_t cmdQueueDepth;
  osQueue cmdQueue;
  osQueue HwSchduleQueue;
  osThread thread;
  osEvent exitEvent;
  osMutex modMutex;
  uint32_t refCount;
  uint32_t ispId;
  SwitchDevInfo_t devInfo[SWITCH_MAX_DEV];
  SwitchIrqSource_t irqSrc[SWITCH_IRQ_SRC_COUNT];
  osMutex requestMutex;
  PriorityQueue_t requestQueue;
  osMutex irqThreadLock;
  osMutex commonMutex;
  uint32_t commonShadow[SWITCH_COMMON_REG_NUM];
  uint32_t currDevID;
  uint32_t nextDevID;
  uint32_t src14Dev;
  uint32_t src15Dev;
  HalIspContext_t *hHal;
  KvoMmbHandle_t *hMmb;
  IspStartEngineHandle_t *hStartEngine;
  uint32_t mcmOption;
  uint32_t wdrStaAddr;
  uint32_t deferred;   /* requests put back on a busy sequencer slot, restarted at a frame end */
  uint8_t fetchPending; /* option 0: the current list's fetch has not ended yet */
  uint8_t frameEventReleased;
} SwitchContext_t;

typedef struct {
  SwitchContext_t *hSwitch; /* out */
  void *hDev;
  KvoMmbHandle_t *hMmb;
  uint8_t ispId;
  uint32_t vidPlusOne; /* out: 1..16 */
  uint32_t mcmOption;
  uint32_t selection; /* 5 for MCM selection 1, else 1 */
} SwitchInitConfig_t;

/* ---- Context, devices and requests ---- */
/* 0; 9 null cfg; 13 null device, ISP id above 5 or no slot; 5 no memory; 1 other failures. */
RESULT SwitchInit(SwitchInitConfig_t *cfg);
/* 0; 8 null; 12 no reference; 6 ISP id above 5; 13 device not bound; 1 OS failure. */
RESULT SwitchDeInit(SwitchContext_t *ctx, void *hDev);
SwitchContext_t *SwitchGetHandle(uint8_t ispId);
/* 0; 8 null or priority 16 or more; 13 not bound or start engine refused; 1 OS failure. */
RESULT SwitchRegisterDev(SwitchContext_t *ctx, void *hDev, uint32_t priority);
RESULT SwitchDeRegisterDev(SwitchContext_t *ctx, void *hDev);
/* 0; 8 null; 6 not bound. */
RESULT SwitchUpdateCascade(SwitchContext_t *ctx, void *hDev, uint32_t value);
RESULT SwitchSetCmdBuffHandle(SwitchContext_t *ctx, void *hDev, IspCmdBufferHandle_t handle);
RESULT SwitchCfgStatusEnable(SwitchContext_t *ctx, void *hDev, uint8_t enable);
RESULT SwitchUpdateCfgStatus(SwitchContext_t *ctx, void *hDev);
/* 0; 8; 6; 1 lock; 5 no node for the request (nothing queued, the prepared mark undone);
 * 16 the configuration-ready mark did not come in time; 4 state 0. */
RESULT SwitchSendRequest(SwitchContext_t *ctx, void *hDev);
HalIspContext_t *SwitchGetHalHandle(SwitchContext_t *ctx);
uint32_t SwitchGetState(SwitchContext_t *ctx);
RESULT SwitchSetState(SwitchContext_t *ctx, uint32_t state);
/* 1 when a device is active (or the lock failed), 0 when none, 9 null. */
RESULT SwitchCheckDevState(SwitchContext_t *ctx);
uint32_t SwitchGetDevID(SwitchContext_t *ctx, void *hDev);

/* ---- Worker, scheduling and interrupts ---- */
RESULT SwitchCreate(SwitchContext_t *ctx);
RESULT SwitchDestroy(SwitchContext_t *ctx);
RESULT SwitchSendCommand(SwitchContext_t *ctx, const SwitchCmd_t *cmd);
int SwitchSchduleIrq(HalIrqCtx_t *irqCtx);
void SwitchStartEngineFEEndCb(int event, void *pUserContext);
RESULT SwitchCmdBufferUpdate(SwitchContext_t *ctx, SwitchDevInfo_t *dev);
/* Records the shared bits of a write of a common register; 0, 8 null, 1 lock failure. */
RESULT SwitchUpdateCommonRegister(SwitchContext_t *ctx, uint32_t reg, uint32_t value);
/* 0; 9 null; 6 not bound; 1 repeated registration or lock failure; else the HAL's result. */
RESULT SwitchRegisterIRQ(SwitchContext_t *ctx, void *hDev, uint32_t source, osQueue *queue, uint32_t misReg,
                         uint32_t clearReg);
RESULT SwitchDeregisterIRQ(SwitchContext_t *ctx, void *hDev, uint32_t source);
RESULT SwitchWriteIrq(SwitchDevInfo_t *dev, uint32_t source, uint32_t value);
RESULT SwitchTryWriteIrq(SwitchDevInfo_t *dev, uint32_t source, uint32_t value);
/* 0; 9 null; 5 no memory (nothing programmed); 6 an AXI port lookup failed. */
RESULT SwitchSetWDRBuffer(SwitchContext_t *ctx);
RESULT SwitchDestoryWDRBuffer(SwitchContext_t *ctx);

/* The shadowed common registers, in merge order, with their accumulate masks. */
typedef struct {
  uint32_t reg;
  uint32_t accMask;   /* bits a recorded write adds to the shadow; 0: not recorded */
  uint32_t hwMask;    /* run value OR ((hardware OR shadow) AND hwMask) */
  uint8_t orShadow;   /* run value OR shadow */
  uint32_t clearBits; /* cleared after the merge */
  uint8_t zero;       /* set to 0 */
  uint8_t shadowed;   /* the merged value becomes the shadow */
} SwitchCommonReg_t;
extern const SwitchCommonReg_t switchCommonRegs[SWITCH_COMMON_REG_NUM];
/* The shadow word of a common register (0 for another one). */
uint32_t SwitchCommonShadow(SwitchContext_t *ctx, uint32_t reg);

#ifdef __cplusplus
}
static_assert(sizeof(SwitchIrqRecord_t) == 8, "an interrupt record of a device's queue is 8 bytes");
static_assert(sizeof(SwitchCmd_t) == 8, "a switch command is 8 bytes");
#endif

#endif

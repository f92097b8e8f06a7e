/* The ISP hardware access layer: one handle per opened hardware ISP, its register access and
 * reference counts, and the interrupt chain from the ISP's interrupt handlers through the
 * ISP's notifier thread to one handler thread per connected interrupt source. */
#ifndef HAL_API_H
#define HAL_API_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "oslayer.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define HAL_ISP_COUNT 6u
/* Interrupt sources that have a slot and a handler entry (0..28). */
#define HAL_ISR_SRC_COUNT 29u
/* A source number only the notifier's destruction posts: it ends the notifier loop. */
#define HAL_ISR_SRC_STOP 30u
/* The sources the ISP interrupt handlers post, by what they carry. */
#define HAL_ISR_SRC_ISP 0u         /* ISP core status */
#define HAL_ISR_SRC_MI0 3u         /* memory-interface status 0, the bits no other source takes */
#define HAL_ISR_SRC_MI1 4u         /* memory-interface status 1 (delivered to source 3's slot) */
#define HAL_ISR_SRC_MI3 6u         /* memory-interface status 3, the bits no other source takes */
#define HAL_ISR_SRC_RDMA 7u        /* memory-interface status 0, read-DMA bits */
#define HAL_ISR_SRC_MCM_PATH0 8u   /* multi-camera write paths 0 to 3: sources 8 to 11 */
#define HAL_ISR_SRC_MCM_PATH1 9u
#define HAL_ISR_SRC_MCM_PATH2 10u
#define HAL_ISR_SRC_MCM_PATH3 11u
#define HAL_ISR_SRC_MI2 14u        /* memory-interface status 2 with status 0's low bits */
#define HAL_ISR_SRC_FRONT_END 16u  /* ISP front-end (DMA input) status */
#define HAL_ISR_SRC_STATS 18u      /* memory-interface status 0, the statistics written */
#define HAL_ISR_SRC_SAFETY 19u     /* the nine safety status registers: sources 19 to 27 */
#define HAL_ISR_SRC_SAFETY_LAST 27u
/* Depth of the notifier's queue and of every source's queue. */
#define HAL_IRQ_QUEUE_DEPTH 80u
#define HAL_IRQ_NAME_SIZE 20u

/* Device types of HalAddRef / HalDelRef: 0, 1 and 3 count in refCount, 2 in refCount2. */
#define HAL_DEV_TYPE_ISP 0u
#define HAL_DEV_TYPE_I2C 2u

/* HAL data paths (HalPathAxiPortIdGet). */
typedef enum {
  HAL_ISP_MAIN_PATH = 0,
  HAL_ISP_SELF1_PATH = 1,
  HAL_ISP_SELF2_PATH = 2,
  HAL_MCM_WRITE_PATH = 3,
  HAL_MCM_READ_PATH = 4,
  HAL_ISP_SELF2_READ_PATH = 5,
} HalPathId_t;

typedef struct HalIspContext_s HalIspContext_t;
typedef struct HalIrqCtx_s HalIrqCtx_t;
typedef struct HalIrqNotifierCtx_s HalIrqNotifierCtx_t;

/* The handler a driver connects for an interrupt source; 0 for success. A non-zero result
 * ends the source's handler thread. */
typedef int (*HalIsrFunc_t)(HalIrqCtx_t *pIrqCtx);

/* The reference-count header both an opened ISP and an I2C bus record begin with, so that
 * HalAddRef and HalDelRef serve both (an I2C bus counts in refCount2). */
typedef struct {
  uint32_t refCount;
  uint8_t id;
  uint32_t refCount2;
  osMutex mutex;
} HalRefHeader_t;

struct HalIspContext_s {
  uint32_t refCount;  /* device types 0, 1 and 3; 1 after open */
  uint8_t ispId;
  uint32_t refCount2; /* device type 2; stays 0 for an ISP */
  osMutex mutex;      /* guards the two counts */
  uint32_t regBase;   /* base of the ISP's 64 KB register window */
  FILE *regLog;       /* optional register log; null unless a caller attaches one */
  HalIrqNotifierCtx_t *pIrqNotifier;
  HalIsrFunc_t isrTable[HAL_ISR_SRC_COUNT];
};

/* Posted by the interrupt handlers into the notifier's queue. */
typedef struct {
  uint32_t source;
  uint32_t misValue;
} HalIrqRawMsg_t;

/* Posted by the notifier into a source's queue. */
typedef struct {
  uint32_t misValue;
  uint32_t eventId;
} HalIsrMsg_t;

/* Notifier commands: register source s with id s + 1, deregister with s + 31. */
#define HAL_IRQ_CMD_REGISTER(src) ((uint8_t)((src) + 1u))
#define HAL_IRQ_CMD_DEREGISTER(src) ((uint8_t)((src) + 31u))
typedef struct {
  uint8_t cmdId;
  HalIrqCtx_t *pIrqCtx;
} HalIrqNotifierCmd_t;

typedef struct {
  osEvent *irqEvent; /* both null when the source is not registered */
  osQueue *irqQueue;
} HalIrqSlot_t;

struct HalIrqNotifierCtx_s {
  osThread thread; /* "irqNotifierHandler" */
  osEvent exitEvent;
  osMutex mutex;   /* guards slots and the routing of one message */
  osQueue cmdQueue; /* not created: commands run synchronously in the caller */
  osEvent process_cmd_done_event;
  HalIrqSlot_t slots[HAL_ISR_SRC_COUNT];
  uint32_t ispId;
  osQueue irqQueue; /* HAL_IRQ_QUEUE_DEPTH HalIrqRawMsg_t */
  uint32_t droppedMsgs; /* routed to a full source queue and lost */
  uint32_t lostMsgs;    /* posts of the interrupt handler that found this queue full */
};

/* The handler thread of one connected source, embedded in its HalIrqCtx_t. */
typedef struct {
  osThread thread; /* "halIsrHandler%u" with the source */
  osEvent stopEvent;
  osEvent exitEvent;
  osMutex mutex;
  osEvent irqEvent;
  osQueue irqQueue; /* HAL_IRQ_QUEUE_DEPTH HalIsrMsg_t */
  uint32_t reserved0; /* the pass-through words of HalConnectIrq */
  uint32_t reserved1;
  HalIsrFunc_t isr;
  void *userCtx;
} HalIsrThread_t;

/* One interrupt source a driver connects; owned, zeroed and kept alive by that driver. The
 * owner sets isrSrc, misReg, icrReg and name before connecting. */
struct HalIrqCtx_s {
  HalIspContext_t *halHandle; /* set by HalConnectIrq */
  uint32_t misReg;            /* masked status register, for the owner */
  uint32_t icrReg;            /* clear register, for the owner */
  HalIsrThread_t isrThread;
  uint32_t misValue; /* MIS value being handled; the handler clears what it handled */
  uint32_t reserved2;
  HalIsrMsg_t lastMsg; /* its eventId names the source that produced it */
  uint32_t isrSrc;     /* 0..28 */
  uint32_t reserved3;
  char name[HAL_IRQ_NAME_SIZE];
};

/* Opens hardware ISP 0..5: a new context, reset pulse, notifier and interrupt handlers.
 * Null on failure or for another id. */
HalIspContext_t *HalIspOpen(uint8_t ispId);
/* 9 null; 12 not open; 0 without effect while other references are held; else the
 * teardown's result. */
RESULT HalIspClose(HalIspContext_t *pHalCtx);
/* The 32-bit register at the window's base plus offset; 9 for a null context. */
uint32_t HalReadReg(HalIspContext_t *pHalCtx, uint32_t offset);
RESULT HalWriteReg(HalIspContext_t *pHalCtx, uint32_t offset, uint32_t value);
/* count values written one by one to the one register at offset, as that many HalWriteReg
 * calls would (a table's data port); 0, or 9 for a null context. */
RESULT HalWriteRegTable(HalIspContext_t *pHalCtx, uint32_t offset, const uint32_t *values, uint32_t count);
/* 0; 9 null; 13 another device type; 12 the addressed count is 0. */
RESULT HalAddRef(HalIspContext_t *pHalCtx, uint8_t devType);
RESULT HalDelRef(HalIspContext_t *pHalCtx, uint8_t devType);
/* 0 and the AXI port of the path; 6 for a path above 5. The context is not used. */
RESULT HalPathAxiPortIdGet(HalIspContext_t *pHalCtx, uint32_t pathId, uint8_t *pPortId);

/* The notifier of one ISP (HalIspOpen and HalIspClose call these). */
RESULT createHalIrqNotifierThd(HalIrqNotifierCtx_t *pNotifier);
RESULT destroyHalIrqNotifierThd(HalIrqNotifierCtx_t *pNotifier);
/* Runs a register or deregister command synchronously; 0, 9 null, 1 refused. */
RESULT HalIrqNotifierSendCommand(HalIrqNotifierCtx_t *pNotifier, HalIrqNotifierCmd_t *pCmd);

/* 0; 9 null; 12 HAL not open or source not connectable; 1 other failures. */
RESULT HalConnectIrq(HalIspContext_t *pHalCtx, HalIrqCtx_t *pIrqCtx, uint32_t reserved0, uint32_t reserved1,
                     HalIsrFunc_t isr, void *userCtx);
RESULT HalDisconnectIrq(HalIrqCtx_t *pIrqCtx);
/* Calls the source's connected handler at once, as if its interrupt had come; 0, or 12. */
RESULT HalEventGenerator(HalIrqCtx_t *pIrqCtx, uint32_t eventId, uint32_t misValue);
/* The event id that travels with a posted source. */
uint8_t HalIspEventId2IsrSrcId(uint32_t source);

/* Pulses the reset of the ISP the caller names (0..5), as at open: 0x80, two ticks, 0, two
 * ticks. 0, or 13 for another id. */
RESULT HalIspSoftReset(uint8_t ispId);

/* The ISP interrupt handlers: install on both lines of the ISP (0, or 9 for a null
 * context) and disable the lines again (0). */
RESULT IspIrqInit(HalIspContext_t *pHalCtx);
RESULT Isp1IrqInit(HalIspContext_t *pHalCtx);
RESULT Isp2IrqInit(HalIspContext_t *pHalCtx);
RESULT Isp3IrqInit(HalIspContext_t *pHalCtx);
RESULT Isp4IrqInit(HalIspContext_t *pHalCtx);
RESULT Isp5IrqInit(HalIspContext_t *pHalCtx);
RESULT IspIrqRlease(void);
RESULT Isp1IrqRlease(void);
RESULT Isp2IrqRlease(void);
RESULT Isp3IrqRlease(void);
RESULT Isp4IrqRlease(void);
RESULT Isp5IrqRlease(void);
void IspIrqhandle(void *pIrqNotifier);
void Isp1Irqhandle(void *pIrqNotifier);
void Isp2Irqhandle(void *pIrqNotifier);
void Isp3Irqhandle(void *pIrqNotifier);
void Isp4Irqhandle(void *pIrqNotifier);
void Isp5Irqhandle(void *pIrqNotifier);

/* Written by every ISP interrupt handler on entry with its own ISP's number (0..5). */
extern volatile uint32_t IspId;

#ifdef __cplusplus
}

static_assert(offsetof(HalIspContext_t, refCount) == offsetof(HalRefHeader_t, refCount) &&
                  offsetof(HalIspContext_t, ispId) == offsetof(HalRefHeader_t, id) &&
                  offsetof(HalIspContext_t, refCount2) == offsetof(HalRefHeader_t, refCount2) &&
                  offsetof(HalIspContext_t, mutex) == offsetof(HalRefHeader_t, mutex),
              "an ISP context begins with the reference-count header");
static_assert(sizeof(HalIrqRawMsg_t) == 8 && sizeof(HalIsrMsg_t) == 8, "interrupt messages");
#endif

#endif

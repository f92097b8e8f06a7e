/* The virtual HAL's multi-camera table (type 1): the private handle of one virtual device
 * and its per-source interrupt notifiers. */
#ifndef VIRTUAL_MCM_API_H
#define VIRTUAL_MCM_API_H

#include <stdint.h>

#include "hal_api.h"
#include "isp_cmd_buffer_api.h"
#include "isp_switch_api.h"
#include "oslayer.h"
#include "virtual_hal_api.h"

#ifdef __cplusplus
extern "C" {
#endif

#define VIRTUAL_MCM_IRQ_SRC_COUNT 31u
#define VIRTUAL_MCM_IRQ_QUEUE_DEPTH 64u

typedef struct VirtualMcmContext_s VirtualMcmContext_t;

/* One connected source: its "McmIrqThd%u" thread reads the switch's records from the queue
 * and calls the driver's handler. */
typedef struct {
  osThread thread;
  char name[OSLAYER_THREAD_NAME_SIZE];
  osQueue irqQueue; /* 64 SwitchIrqRecord_t */
  osEvent exitEvent;
  HalIsrFunc_t isr;
  uint32_t source;
  uint32_t word0;
  VirtualMcmContext_t *owner;
  void *userContext;
  HalIrqCtx_t *irqCtx;
} VirtualMcmIrqNotifier_t;

struct VirtualMcmContext_s {
  uint32_t ispId;
  uint32_t virtualType;
  SwitchContext_t *hSwitch;
  IspCmdBufferHandle_t hCmdBuffer;
  uint32_t vid; /* switch slot + 1 */
  VirtualMcmIrqNotifier_t irqNotifier[VIRTUAL_MCM_IRQ_SRC_COUNT];
};

/* The multi-camera table. */
const VirtualHalApiOps_t *VirtualMcmGetOps(void);

#ifdef __cplusplus
}
#endif

#endif

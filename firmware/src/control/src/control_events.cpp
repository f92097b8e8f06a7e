// The events the firmware itself sends to Linux: safety faults (391) and ISP notifications
// (392). The raising thread builds the packet, sends it and waits, at most 5 s, for Linux's
// acknowledgement of that very command; never the inbound thread, which delivers it.
#include <string.h>

#include "control_device.h"
#include "mbox_interface.h"
#include "oslayer.h"
#include "trace.h"

USE_TRACER(CNTRL_API_INFO);
USE_TRACER(CNTRL_API_ERR);
CREATE_TRACER(CNTRL_API_WARN, "CNTRL_API_WARN: ", TRACE_LEVEL_WARN, 1);

namespace control {
namespace {

constexpr uint32_t kFusaEvent = ISP_NOTIFY_EVENT_ISP_FUSA;
constexpr uint32_t kAutoCtrlEvent = ISP_NOTIFY_EVENT_SW_EXCEPTION_AUTO_CTRL;
constexpr uint32_t kAutoCtrlBytes = 33;  // a NUL-terminated name in 32 bytes, one byte of value

// Builds and sends the event, then waits for its acknowledgement. The packet lives on the OS
// heap: the raising threads' stacks are small.
void sendAndWait(uint32_t cmd, uint32_t instance, uint32_t event, const void *data, uint32_t bytes, const char *fn) {
  auto *p = static_cast<payload_template *>(osMalloc(sizeof(payload_template)));
  if (!p) {
    trace(0, CNTRL_API_ERR, "%s: Failed to allocate memory for packet\n", fn);
    return;
  }
  memset(p, 0, MBOX_PACKET_HEADER_SIZE + 8 + bytes);
  p->type = CMD;
  p->cookie = mbox_next_cookie();
  p->payload_size = 8 + bytes;
  memcpy(p->payload, &instance, 4);
  memcpy(p->payload + 4, &event, 4);
  memcpy(p->payload + 8, data, bytes);
  const uint32_t cookie = p->cookie;
  const int rc = Send_Command(cmd, p, p->payload_size, MBOX_LINUX_PROCESSOR, mbox_get_core_id());
  if (rc != 0) trace(0, CNTRL_API_ERR, "%s: Send_Command failed, result: %d\n", fn, rc);
  // The same heap packet takes the answer: a wait's own would sit on this thread's stack.
  else (void)rpu_wait_for_reply(instance, cmd, cookie, p, 0);
  (void)osFree(p);
}

}  // namespace

uint32_t instanceOfHandle(const void *handle) {
  if (!handle) return MBOX_INSTANCE_COUNT;
  for (uint32_t i = 0; i < MBOX_INSTANCE_COUNT; i++)
    if (__atomic_load_n(&gInst[i], __ATOMIC_ACQUIRE) == handle) return i;
  return MBOX_INSTANCE_COUNT;
}

}  // namespace control

extern "C" {

void NotifyEventCbFunc(uint32_t eventId, void *data, void *userContext) {
  const uint32_t instance = control::instanceOfHandle(userContext);
  if (!data) return;
  uint32_t bytes = 0;
  if (eventId == control::kFusaEvent) bytes = sizeof(CamDeviceFuSaMisVal_t);
  else if (eventId == control::kAutoCtrlEvent) bytes = control::kAutoCtrlBytes;
  if (!bytes) {
    trace(0, CNTRL_API_WARN, "unknown notify event\n");
    return;
  }
  if (instance >= MBOX_INSTANCE_COUNT) {
    trace(0, CNTRL_API_ERR, "%s: can not found the camdevice instanceId\r\n", __func__);
    return;
  }
  control::sendAndWait(RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB, instance, eventId, data, bytes, __func__);
}

void FusaEventCbFunc(uint32_t eventId, CamDeviceFuSaMisVal_t *pMisVal, void *userContext) {
  trace(0, CNTRL_API_INFO, "%s (enter evt=%04x)\n", __func__, eventId);
  if (pMisVal && eventId != control::kFusaEvent) trace(0, CNTRL_API_ERR, "unknown fusa event");
  if (pMisVal && eventId == control::kFusaEvent) {
    const uint32_t instance = control::instanceOfHandle(userContext);
    if (instance >= MBOX_INSTANCE_COUNT)
      trace(0, CNTRL_API_ERR, "%s: can not found the camdevice instanceId\r\n", __func__);
    else
      control::sendAndWait(RPU_2_APU_MB_CMD_FUSA_EVENT_CB, instance, eventId, pMisVal, sizeof *pMisVal, __func__);
  }
  trace(0, CNTRL_API_INFO, "%s (exit res=%d)\n", __func__, 0);
}

}  // extern "C"

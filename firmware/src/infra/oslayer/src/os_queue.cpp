// Message queues: every read and write is one kernel call with a time-out and the result the
// layer gives when it fails.
#include <string.h>

#include "brn_printf.h"
#include "os_private.h"

namespace {

// A queue that was never created is a programming error.
QueueHandle_t handleOf(osQueue *queue) {
  FW_ASSERT(queue != nullptr && queue->handle != nullptr);
  return oslayer::queueOf(queue);
}

OSLAYER_STATUS read(osQueue *queue, void *item, TickType_t ticks, OSLAYER_STATUS failure) {
  return oslayer::result(xQueueReceive(handleOf(queue), item, ticks), failure);
}

OSLAYER_STATUS write(osQueue *queue, const void *item, TickType_t ticks, OSLAYER_STATUS failure) {
  return oslayer::result(xQueueGenericSend(handleOf(queue), item, ticks, queueSEND_TO_BACK), failure);
}

}  // namespace

extern "C" {

OSLAYER_STATUS osQueueInit(osQueue *queue, uint32_t depth, uint32_t itemSize) {
  FW_ASSERT(queue != nullptr);
  queue->depth = depth;
  queue->itemSize = itemSize;
  queue->handle = nullptr;
  // A queue of no items, or of more bytes than a 32-bit size holds, is refused.
  if (depth == 0 || (itemSize != 0 && depth > UINT32_MAX / itemSize)) return OSLAYER_ERROR;
  queue->handle = xQueueGenericCreate(depth, itemSize, queueQUEUE_TYPE_BASE);
  return queue->handle ? OSLAYER_OK : OSLAYER_ERROR;
}

int32_t osQueueEmpty(osQueue *queue) { return uxQueueMessagesWaiting(handleOf(queue)) == 0 ? 1 : 0; }

OSLAYER_STATUS osQueueRead(osQueue *queue, void *item) {
  return read(queue, item, portMAX_DELAY, OSLAYER_OPERATION_FAILED);
}

OSLAYER_STATUS osQueueTryRead(osQueue *queue, void *item) { return read(queue, item, 0, OSLAYER_TIMEOUT); }

OSLAYER_STATUS osQueueTimedRead(osQueue *queue, void *item, uint32_t ms) {
  return read(queue, item, oslayer::msToTicks(ms), OSLAYER_TIMEOUT);
}

OSLAYER_STATUS osQueueWrite(osQueue *queue, const void *item) {
  return write(queue, item, portMAX_DELAY, OSLAYER_OPERATION_FAILED);
}

OSLAYER_STATUS osQueueTryWrite(osQueue *queue, const void *item) { return write(queue, item, 0, OSLAYER_TIMEOUT); }

OSLAYER_STATUS osQueueTimedWrite(osQueue *queue, const void *item, uint32_t ms) {
  return write(queue, item, oslayer::msToTicks(ms), OSLAYER_TIMEOUT);
}

OSLAYER_STATUS osQueueWriteFromISR(osQueue *queue, const void *item, osBaseType *switchNeeded) {
  if (xQueueGenericSendFromISR(handleOf(queue), item, switchNeeded, queueSEND_TO_BACK) == pdTRUE)
    return OSLAYER_OK;
  // The item is lost; its first word (no more than the item holds) names it in the log.
  uint32_t first = 0;
  if (item) memcpy(&first, item, queue->itemSize < sizeof first ? queue->itemSize : sizeof first);
  brn_printf("%s-fail isr 0x%x \n", "osQueueWriteFromISR", first);
  return OSLAYER_OPERATION_FAILED;
}

OSLAYER_STATUS osQueueDestroy(osQueue *queue) {
  vQueueDelete(handleOf(queue));
  queue->depth = 0;
  queue->itemSize = 0;
  return OSLAYER_OK;
}

}  // extern "C"

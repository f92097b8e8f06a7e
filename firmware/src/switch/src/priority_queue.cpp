// The switch's request list: a singly linked list kept sorted on insertion.
#include "priority_queue.h"

#include "oslayer.h"
#include "trace.h"

CREATE_TRACER(PQUEUE_INFO, "PQUEUE-INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(PQUEUE_ERROR, "PQUEUE-ERROR: ", TRACE_LEVEL_ERROR, 1);

extern "C" {

void PriorityQueueInit(PriorityQueue_t *queue) {
  if (queue) queue->head = nullptr;
}

void PriorityQueueDeinit(PriorityQueue_t *queue) {
  if (!queue) return;
  while (PriorityQueueNode_t *n = queue->head) {
    queue->head = n->next;
    osFree(n);
  }
}

RESULT PriorityQueueEnqueue(PriorityQueue_t *queue, uint8_t priority, uint8_t deviceId) {
  trace(0, PQUEUE_INFO, "%s (enter)\n", __func__);
  if (!queue) return RET_NULL_POINTER;
  auto *node = static_cast<PriorityQueueNode_t *>(osMalloc(sizeof(PriorityQueueNode_t)));
  if (!node) {
    trace(0, PQUEUE_ERROR, "%s allocating new_node error\n", __func__);
    return RET_OUT_OF_MEMORY;
  }
  node->priority = priority;
  node->deviceId = deviceId;
  // Behind every request of the same or a more urgent priority.
  PriorityQueueNode_t **at = &queue->head;
  while (*at && priority >= (*at)->priority) at = &(*at)->next;
  node->next = *at;
  *at = node;
  trace(0, PQUEUE_INFO, "%s (exit)\n", __func__);
  return RET_SUCCESS;
}

uint8_t PriorityQueueDequeue(PriorityQueue_t *queue) {
  trace(0, PQUEUE_INFO, "%s (enter)\n", __func__);
  PriorityQueueNode_t *n = queue ? queue->head : nullptr;
  if (!n) {
    trace(0, PQUEUE_ERROR, "%s head is null\n", __func__);
    return PRIORITY_QUEUE_EMPTY;
  }
  queue->head = n->next;
  const uint8_t id = n->deviceId;
  osFree(n);
  trace(0, PQUEUE_INFO, "%s (exit)\n", __func__);
  return id;
}

}  // extern "C"

/* The switch's request list: devices waiting for the ISP, by priority (0 the most urgent),
 * first come first served among equals. No lock of its own: the switch's request mutex. */
#ifndef PRIORITY_QUEUE_H
#define PRIORITY_QUEUE_H

#include <stdint.h>

#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define PRIORITY_QUEUE_EMPTY 255u

typedef struct PriorityQueueNode_s {
  uint8_t priority;
  uint8_t deviceId;
  struct PriorityQueueNode_s *next;
} PriorityQueueNode_t;

typedef struct {
  PriorityQueueNode_t *head;
} PriorityQueue_t;

void PriorityQueueInit(PriorityQueue_t *queue);
void PriorityQueueDeinit(PriorityQueue_t *queue);
/* 0; 5 when no node can be had (the request is not queued); 9 for a null queue. */
RESULT PriorityQueueEnqueue(PriorityQueue_t *queue, uint8_t priority, uint8_t deviceId);
/* The device of the first node, which is removed; 255 when the list is empty. */
uint8_t PriorityQueueDequeue(PriorityQueue_t *queue);

#ifdef __cplusplus
}
#endif

#endif

/*
 * Declares bit groups that tasks block on, reached through one opaque handle. Bits 24 to 31 belong
 * to the kernel, and passing them in trips an assertion.
 */
#ifndef INC_EVENT_GROUPS_H
#define INC_EVENT_GROUPS_H

#include "FreeRTOS.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct EventGroupDef_t *EventGroupHandle_t;
typedef uint32_t EventBits_t;

EventGroupHandle_t xEventGroupCreate(void);
EventBits_t xEventGroupSetBits(EventGroupHandle_t group, EventBits_t bits);
EventBits_t xEventGroupClearBits(EventGroupHandle_t group, EventBits_t bits);
EventBits_t xEventGroupGetBits(EventGroupHandle_t group);
/* Returns the bits as they were before clearOnExit cleared them. A time-out returns the current
   bits, so callers must test the result; deleting the group returns 0. */
EventBits_t xEventGroupWaitBits(EventGroupHandle_t group, EventBits_t bitsToWaitFor,
                                BaseType_t clearOnExit, BaseType_t waitForAllBits,
                                TickType_t ticksToWait);
void vEventGroupDelete(EventGroupHandle_t group);

#ifdef __cplusplus
}
#endif

#endif

/* A C program built against the installed library through its pkg-config file. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "t_common.h"

/* Sends one heap text through a queue opened with default parameters, takes it back and traces an
   error text; exit code 1 means the setup failed, 2 a wrong item. */
int main(void) {
  TCommonDQueueHandle_t queue = 0;
  void* pData = malloc(5);
  if (pData == NULL) {
    return 1;
  }
  /* Five bytes include the terminator that strcmp needs later. */
  memcpy(pData, "item", 5);
  if (TCommonDQueue_open(NULL, &queue) != RET_SUCCESS || TCommonDQueue_pushBack(queue, &pData) != RET_SUCCESS) {
    return 1;
  }
  if (TCommonDQueue_popFront(queue, &pData) != RET_SUCCESS || strcmp(pData, "item") != 0) {
    return 2;
  }
  free(pData);
  TCommonDQueue_close(&queue);
  TCOMMON_TRACE_PLAIN(TCommonTracerLevel_Info, "%s\n", TCommonError_text(RET_INVALID_PARM));
  return 0;
}

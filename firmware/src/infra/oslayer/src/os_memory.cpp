// Heap memory: the kernel heap, and the hook the kernel calls when it is exhausted.
#include "brn_printf.h"
#include "os_private.h"

extern "C" {

void *osMalloc(uint32_t size) { return pvPortMalloc(size); }

OSLAYER_STATUS osFree(void *p) {
  vPortFree(p);
  return OSLAYER_OK;
}

uint32_t osFreeHeapSize(void) { return static_cast<uint32_t>(xPortGetFreeHeapSize()); }

void vApplicationMallocFailedHook(void) { brn_printf("vApplicationMallocFailedHook() called\n"); }

}  // extern "C"

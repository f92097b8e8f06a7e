// Sleeping, ticks and scheduling.
#include "os_private.h"

namespace {

// The 32-bit tick source behind osGetTick: a stub in this system.
uint32_t tickSource() { return 1; }

}  // namespace

extern "C" {

OSLAYER_STATUS osSleep(uint32_t ms) {
  TickType_t ticks = oslayer::msToTicks(ms);
  vTaskDelay(ticks == 0 ? 1 : ticks);
  return OSLAYER_OK;
}

uint64_t osGetTick(void) { return tickSource(); }

uint64_t osGetFrequency(void) { return OSLAYER_TICKS_PER_SECOND; }

uint32_t osAtomicDecrement(uint32_t *counter) { return --*counter; }

void osTaskYield(void) { portYIELD(); }

void osStartScheduler(void) { vTaskStartScheduler(); }

}  // extern "C"

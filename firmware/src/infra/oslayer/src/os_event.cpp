// Events: one bit of a kernel event group, auto-reset or manual.
#include "os_private.h"

namespace {

// Creates, signals, waits on and deletes one kernel event group per record. A single bit carries
// the whole state, so signals that arrive before a wait merge into one.
constexpr EventBits_t kEventBit = 0x1;

OSLAYER_STATUS wait(osEvent *event, TickType_t ticks, OSLAYER_STATUS failure) {
  FW_ASSERT(event != nullptr);
  // The kernel returns the bits as they stood before its clear on exit, so the test below tells a
  // set event from a time-out even with auto-reset.
  EventBits_t bits = xEventGroupWaitBits(oslayer::eventOf(event), kEventBit, event->autoReset, event->waitAll, ticks);
  return (bits & kEventBit) ? OSLAYER_OK : failure;
}

}  // namespace

extern "C" {

OSLAYER_STATUS osEventInit(osEvent *event, uint32_t autoReset, uint32_t initialState) {
  FW_ASSERT(event != nullptr);
  // Refused before anything is stored: an event can only start unset.
  if (initialState != 0) return OSLAYER_ERROR;
  event->autoReset = autoReset != 0 ? 1 : 0;
  event->waitAll = 1;
  event->handle = xEventGroupCreate();
  return event->handle ? OSLAYER_OK : OSLAYER_ERROR;
}

OSLAYER_STATUS osEventSignal(osEvent *event) {
  FW_ASSERT(event != nullptr);
  xEventGroupSetBits(oslayer::eventOf(event), kEventBit);
  return OSLAYER_OK;
}

OSLAYER_STATUS osEventWait(osEvent *event) { return wait(event, portMAX_DELAY, OSLAYER_OPERATION_FAILED); }

OSLAYER_STATUS osEventTimedWait(osEvent *event, uint32_t ms) {
  return wait(event, oslayer::msToTicks(ms), OSLAYER_TIMEOUT);
}

OSLAYER_STATUS osEventDestroy(osEvent *event) {
  FW_ASSERT(event != nullptr && event->handle != nullptr);
  vEventGroupDelete(oslayer::eventOf(event));
  return OSLAYER_OK;
}

}  // extern "C"

// Task notifications, yields from interrupt handlers and interrupt installation.
#include "os_private.h"

namespace {

// Lets a task wait for a notification, lets interrupt handlers send one and ask for a task switch,
// and binds handlers to interrupt ids. One flag links a handler's calls: the notify call raises it
// when the woken task should run next, and osPortYieldFromISR passes it on to the port.
constexpr UBaseType_t kNotifyIndex = 0;
constexpr uint32_t kNotifyActions = 5;  // eNoAction .. eSetValueWithoutOverwrite
constexpr uint32_t kEnableIdMask = 0xff;

}  // namespace

extern "C" {

OSLAYER_STATUS osTaskNotifyWait(uint32_t clearOnEntry, uint32_t clearOnExit, uint32_t *value, uint32_t ticks) {
  return oslayer::result(xTaskGenericNotifyWait(kNotifyIndex, clearOnEntry, clearOnExit, value, ticks),
                         OSLAYER_TIMEOUT);
}

void osTaskNotifyFromISR(osTaskHandle *task, uint32_t value, uint32_t action, osBaseType *switchNeeded) {
  FW_ASSERT(task != nullptr && *task != nullptr);
  FW_ASSERT(switchNeeded != nullptr);
  // Checked before the cast to the kernel's enumeration, whose last value is 4.
  FW_ASSERT(action < kNotifyActions);
  xTaskGenericNotifyFromISR(oslayer::taskOf(*task), kNotifyIndex, value, static_cast<eNotifyAction>(action), nullptr,
                            switchNeeded);
}

void osPortYieldFromISR(osBaseType *switchNeeded) {
  FW_ASSERT(switchNeeded != nullptr);
  // Only raises the request, so a handler that woke nobody cannot cancel an earlier one.
  if (*switchNeeded != pdFALSE) ulPortYieldRequired = pdTRUE;
}

OSLAYER_STATUS osPortInstallInterruptHandler(uint16_t id, void (*handler)(void *), void *arg) {
  FW_ASSERT(handler != nullptr);
  return oslayer::result(xPortInstallInterruptHandler(id, handler, arg), OSLAYER_OPERATION_FAILED);
}

void osPortEnableInterrupt(uint32_t id) { vPortEnableInterrupt(static_cast<uint8_t>(id & kEnableIdMask)); }

void osPortDisableInterrupt(uint32_t id) { vPortDisableInterrupt(static_cast<uint8_t>(id & kEnableIdMask)); }

}  // extern "C"

// Event groups: set, clear and wait for any or all of a group's bits.
#include <new>

#include "kernel.h"

struct EventGroupDef_t {
  EventBits_t bits = 0;
  rtos::WaitList waiters;
};

namespace rtos {
namespace {

// The top byte of an event word belongs to the kernel (with a 32-bit tick type).
constexpr EventBits_t kControlBits = 0xff000000u;

EventGroupDef_t *validGroup(EventGroupHandle_t h) {
  configASSERT(h != nullptr);
  configASSERT(kernel().groups.count(h) != 0);
  return h;
}

bool satisfied(EventBits_t bits, EventBits_t wanted, bool all) {
  return all ? (bits & wanted) == wanted : (bits & wanted) != 0;
}

}  // namespace
}  // namespace rtos

using namespace rtos;

extern "C" {

EventGroupHandle_t xEventGroupCreate(void) {
  void *mem = pvPortMalloc(sizeof(EventGroupDef_t));
  if (!mem) return nullptr;
  auto *g = new (mem) EventGroupDef_t;
  Lock lk = enter();
  kernel().groups.insert(g);
  return g;
}

EventBits_t xEventGroupSetBits(EventGroupHandle_t group, EventBits_t bits) {
  configASSERT((bits & kControlBits) == 0);
  Lock lk = enter();
  EventGroupDef_t *g = validGroup(group);
  g->bits |= bits;
  // Every waiter the new bits satisfy is released; the bits they clear go only after all of
  // them have seen the same value.
  EventBits_t clear = 0;
  for (Tcb *t = g->waiters.head; t;) {
    Tcb *next = t->waitNext;
    if (satisfied(g->bits, t->egBits, t->egWaitAll)) {
      t->egResult = g->bits;
      if (t->egClearOnExit) clear |= t->egBits;
      wake(t, Wake::Event);
    }
    t = next;
  }
  g->bits &= ~clear;
  return g->bits;
}

EventBits_t xEventGroupClearBits(EventGroupHandle_t group, EventBits_t bits) {
  configASSERT((bits & kControlBits) == 0);
  Lock lk = enter();
  EventGroupDef_t *g = validGroup(group);
  EventBits_t before = g->bits;
  g->bits &= ~bits;
  return before;
}

EventBits_t xEventGroupGetBits(EventGroupHandle_t group) { return xEventGroupClearBits(group, 0); }

EventBits_t xEventGroupWaitBits(EventGroupHandle_t group, EventBits_t bitsToWaitFor,
                                BaseType_t clearOnExit, BaseType_t waitForAllBits,
                                TickType_t ticksToWait) {
  configASSERT(bitsToWaitFor != 0 && (bitsToWaitFor & kControlBits) == 0);
  if (ticksToWait != 0) configASSERT(!inInterrupt());
  Lock lk = enter();
  CallRecord call;
  EventGroupDef_t *g = validGroup(group);
  bool all = waitForAllBits != pdFALSE;
  bool clear = clearOnExit != pdFALSE;
  for (;;) {
    EventBits_t now = g->bits;
    if (satisfied(now, bitsToWaitFor, all)) {
      if (clear) g->bits &= ~bitsToWaitFor;
      return now;
    }
    if (ticksToWait == 0 || timedOut(call.start(), ticksToWait)) return now;
    assertMayBlock();
    Tcb *t = currentTask();
    t->egBits = bitsToWaitFor;
    t->egWaitAll = all;
    t->egClearOnExit = clear;
    switch (block(lk, &g->waiters, call.start(), ticksToWait)) {
      case Wake::Event: return t->egResult;  // the setter already cleared
      case Wake::ObjectGone: return 0;
      default: break;  // time-out: the loop looks at the bits once more
    }
  }
}

void vEventGroupDelete(EventGroupHandle_t group) {
  {
    Lock lk = enter();
    EventGroupDef_t *g = validGroup(group);
    wakeAll(g->waiters, Wake::ObjectGone);
    kernel().groups.erase(g);
    g->~EventGroupDef_t();
  }
  vPortFree(group);
}

}  // extern "C"

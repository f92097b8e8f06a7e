// Queues with copy-in/copy-out items, and the mutexes and semaphores built on them: one send
// and one receive path serve every public name.
#include <algorithm>
#include <cstring>
#include <new>

#include "kernel.h"
#include "rtos_host.h"

// Keeps fixed-length ring buffers of items, and treats a mutex as a one-slot queue whose single
// zero-size item is present while it is free. Sends and receives, blocking or from interrupt
// context, meet in trySend and tryReceive, which change the ring only under the kernel lock. A
// success then wakes one waiter of the opposite side. The wake hands nothing over: the woken task
// tries again itself and may find that another caller was faster. Deletion wakes the waiters with
// ObjectGone before the memory goes.
struct QueueDefinition {
  uint8_t type = queueQUEUE_TYPE_BASE;
  UBaseType_t length = 0;
  UBaseType_t itemSize = 0;
  UBaseType_t count = 0;
  UBaseType_t head = 0;  // index of the oldest item
  uint8_t *storage = nullptr;
  const void *holder = nullptr;  // mutexes: the owner while taken
  rtos::WaitList senders;
  rtos::WaitList receivers;
};

namespace rtos {
namespace {

using Queue = QueueDefinition;

// Looks the handle up in the kernel's set before anything reads through it, so a deleted queue is
// caught without touching its memory. The caller must hold the kernel lock.
Queue *validQueue(QueueHandle_t h) {
  configASSERT(h != nullptr);
  configASSERT(kernel().queues.count(h) != 0);
  return h;
}

// The index may run past the end and wraps here: with length 4, head 3 and count 2, the next free
// position is 5, which is slot 1.
uint8_t *slot(Queue *q, UBaseType_t i) { return q->storage + (i % q->length) * q->itemSize; }

// Item sizes whose items say how much of them is used (rtos_host_queue_used_length); under
// the kernel lock.
struct UsedLength {
  uint32_t itemSize, countOffset, fixedBytes;
};
constexpr unsigned kLayouts = 4;
// Indexed by item size, not by queue: a layout applies to every queue whose items have that size.
// An itemSize of 0 marks a free entry.
UsedLength layouts[kLayouts];

// The bytes of an item worth copying: all of it unless its size has a layout.
size_t usedBytes(const Queue *q, const void *item) {
  for (const UsedLength &l : layouts) {
    if (l.itemSize != q->itemSize) continue;
    uint32_t count;
    std::memcpy(&count, static_cast<const uint8_t *>(item) + l.countOffset, sizeof count);
    // The count comes from the item itself, so it is capped to keep the copy inside the slot. With
    // itemSize 64 and fixedBytes 8, a count of 10 copies 18 bytes, and a count of 100 copies 64.
    return l.fixedBytes + std::min<size_t>(count, l.itemSize - l.fixedBytes);
  }
  return q->itemSize;
}

void copyItem(const Queue *q, void *to, const void *from) {
  // Zero-size items stop here: their pointers may be null, and a size of 0 would match a free
  // layout entry.
  if (q->itemSize) std::memcpy(to, from, usedBytes(q, from));
}

// Puts one item in (the queue has room, or the position overwrites).
void putItem(Queue *q, const void *item, BaseType_t position) {
  if (position == queueOVERWRITE && q->count == q->length) {
    copyItem(q, slot(q, q->head), item);
    return;
  }
  if (position == queueSEND_TO_FRONT) {
    // The length is added first because the index is unsigned: from head 0 with length 4 this
    // gives 3.
    q->head = (q->head + q->length - 1) % q->length;
    copyItem(q, slot(q, q->head), item);
  } else {
    copyItem(q, slot(q, q->head + q->count), item);
  }
  ++q->count;
}

void takeItem(Queue *q, void *buffer) {
  copyItem(q, buffer, slot(q, q->head));
  q->head = (q->head + 1) % q->length;
  --q->count;
}

bool trySend(Queue *q, const void *item, BaseType_t position) {
  if (q->type == queueQUEUE_TYPE_MUTEX) {
    // Giving back a mutex: only its holder may; a mutex that is free cannot be given.
    if (q->count == q->length) return false;
    configASSERT(q->holder == currentOwner());
    q->holder = nullptr;
  } else if (q->count == q->length && position != queueOVERWRITE) {
    return false;
  }
  putItem(q, item, position);
  return true;
}

// The caller becomes the mutex's holder, which is right after a wait too, since the woken task
// runs this itself.
bool tryReceive(Queue *q, void *buffer) {
  if (q->count == 0) return false;
  takeItem(q, buffer);
  if (q->type == queueQUEUE_TYPE_MUTEX) q->holder = currentOwner();
  return true;
}

void checkItem(Queue *q, const void *item, BaseType_t position) {
  configASSERT(item != nullptr || q->itemSize == 0);
  configASSERT(position != queueOVERWRITE || q->length == 1);
}

BaseType_t send(QueueHandle_t h, const void *item, TickType_t ticks, BaseType_t position) {
  if (ticks != 0) configASSERT(!inInterrupt());
  Lock lk = enter();
  CallRecord call;
  Queue *q = validQueue(h);
  checkItem(q, item, position);
  for (;;) {
    if (trySend(q, item, position)) {
      wakeOne(q->receivers);
      return pdPASS;
    }
    // Checked only after a failed try, so a task whose wait timed out still gets a last attempt.
    // The start tick is fixed for the whole call, so repeated wakes do not lengthen the time-out.
    if (ticks == 0 || timedOut(call.start(), ticks)) return errQUEUE_FULL;
    assertMayBlock();
    // After ObjectGone the queue may already be freed, so q must not be touched again.
    if (block(lk, &q->senders, call.start(), ticks) == Wake::ObjectGone) return errQUEUE_FULL;
  }
}

BaseType_t receive(QueueHandle_t h, void *buffer, TickType_t ticks) {
  if (ticks != 0) configASSERT(!inInterrupt());
  Lock lk = enter();
  CallRecord call;
  Queue *q = validQueue(h);
  configASSERT(buffer != nullptr || q->itemSize == 0);
  for (;;) {
    if (tryReceive(q, buffer)) {
      wakeOne(q->senders);
      return pdPASS;
    }
    if (ticks == 0 || timedOut(call.start(), ticks)) return errQUEUE_EMPTY;
    assertMayBlock();
    if (block(lk, &q->receivers, call.start(), ticks) == Wake::ObjectGone) return errQUEUE_EMPTY;
  }
}

// The FromISR variants: interrupt context only, never blocking, not for mutexes.
void wokenFlag(Tcb *woken, UBaseType_t preempted, BaseType_t *flag) {
  // The flag is only ever raised, never cleared, so the caller sets it to false first and can
  // collect the result of several calls in it.
  if (woken && woken->priority > preempted && flag) *flag = pdTRUE;
}

}  // namespace
}  // namespace rtos

using namespace rtos;

extern "C" {

QueueHandle_t xQueueGenericCreate(UBaseType_t length, UBaseType_t itemSize, uint8_t queueType) {
  configASSERT(length > 0);
  configASSERT(itemSize == 0 || length <= SIZE_MAX / 2 / itemSize);
  // Header and item storage share one block, so a single free releases both.
  void *mem = pvPortMalloc(sizeof(QueueDefinition) + length * itemSize);
  if (!mem) return nullptr;
  auto *q = new (mem) QueueDefinition;
  q->type = queueType;
  q->length = length;
  q->itemSize = itemSize;
  q->storage = static_cast<uint8_t *>(mem) + sizeof(QueueDefinition);
  Lock lk = enter();
  kernel().queues.insert(q);
  return q;
}

QueueHandle_t xQueueCreateMutex(uint8_t queueType) {
  QueueHandle_t q = xQueueGenericCreate(1, 0, queueType);
  if (q) {
    Lock lk = enter();
    q->count = 1;  // a new mutex is free
  }
  return q;
}

BaseType_t xQueueGenericSend(QueueHandle_t queue, const void *item, TickType_t ticksToWait,
                             BaseType_t copyPosition) {
  return send(queue, item, ticksToWait, copyPosition);
}

BaseType_t xQueueReceive(QueueHandle_t queue, void *buffer, TickType_t ticksToWait) {
  return receive(queue, buffer, ticksToWait);
}

BaseType_t xQueueSemaphoreTake(QueueHandle_t queue, TickType_t ticksToWait) {
  {
    // The lock is given up before receive, which takes it again; the kernel mutex is not
    // recursive. The zero item size is what permits the null buffer below.
    Lock lk = enter();
    configASSERT(validQueue(queue)->itemSize == 0);
  }
  return receive(queue, nullptr, ticksToWait);
}

BaseType_t xQueueGenericSendFromISR(QueueHandle_t queue, const void *item,
                                    BaseType_t *higherPriorityTaskWoken, BaseType_t copyPosition) {
  configASSERT(inInterrupt());
  Lock lk = enter();
  Queue *q = validQueue(queue);
  configASSERT(q->type != queueQUEUE_TYPE_MUTEX);
  checkItem(q, item, copyPosition);
  if (!trySend(q, item, copyPosition)) return errQUEUE_FULL;
  // Read before the wake: afterwards the woken task would itself count as not blocked, and its
  // priority could never exceed the result.
  UBaseType_t preempted = interruptedPriority();
  wokenFlag(wakeOne(q->receivers), preempted, higherPriorityTaskWoken);
  return pdPASS;
}

BaseType_t xQueueReceiveFromISR(QueueHandle_t queue, void *buffer,
                                BaseType_t *higherPriorityTaskWoken) {
  configASSERT(inInterrupt());
  Lock lk = enter();
  Queue *q = validQueue(queue);
  configASSERT(q->type != queueQUEUE_TYPE_MUTEX);
  configASSERT(buffer != nullptr || q->itemSize == 0);
  if (!tryReceive(q, buffer)) return errQUEUE_EMPTY;
  UBaseType_t preempted = interruptedPriority();
  wokenFlag(wakeOne(q->senders), preempted, higherPriorityTaskWoken);
  return pdPASS;
}

int rtos_host_queue_used_length(uint32_t item_size, uint32_t count_offset, uint32_t fixed_bytes) {
  // The count travels in the fixed part, or the receiver would read a stale one.
  if (fixed_bytes > item_size || count_offset > fixed_bytes || fixed_bytes - count_offset < sizeof(uint32_t))
    return -1;
  Lock lk = enter();
  UsedLength *free = nullptr;
  for (UsedLength &l : layouts) {
    // Registering a size again replaces its layout. The first free entry is only remembered,
    // because a match may still follow; a fifth distinct size is refused.
    if (l.itemSize == item_size) {
      l = {item_size, count_offset, fixed_bytes};
      return 0;
    }
    if (!free && l.itemSize == 0) free = &l;
  }
  if (!free) return -1;
  *free = {item_size, count_offset, fixed_bytes};
  return 0;
}

UBaseType_t uxQueueMessagesWaiting(QueueHandle_t queue) {
  Lock lk = enter();
  return validQueue(queue)->count;
}

UBaseType_t uxQueueMessagesWaitingFromISR(QueueHandle_t queue) {
  configASSERT(inInterrupt());
  return uxQueueMessagesWaiting(queue);
}

void vQueueDelete(QueueHandle_t queue) {
  {
    Lock lk = enter();
    Queue *q = validQueue(queue);
    // Both wait lists live inside the queue, so they must be emptied before it is destroyed.
    wakeAll(q->senders, Wake::ObjectGone);
    wakeAll(q->receivers, Wake::ObjectGone);
    kernel().queues.erase(q);
    q->~QueueDefinition();
  }
  vPortFree(queue);
}

}  // extern "C"

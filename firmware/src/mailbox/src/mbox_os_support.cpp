// The mailbox threads: the inbound thread (initialise handshake, then routing by instance),
// eight instance threads running the dispatcher, the outbound thread writing the send
// channel; the reply and command queueing and the wait for Linux's answers.
#include <stdio.h>
#include <string.h>

#include "mailbox_ipi.h"
#include "mbox_hal.h"
#include "mbox_interface.h"
#include "oslayer.h"
#include "core_build_table.h"
#include "trace.h"

CREATE_TRACER(MBOX_OS_INFO, "MBOX_OS_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(MBOX_OS_DEBUG, "MBOX_OS_DEBUG: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(MBOX_OS_WARN, "MBOX_OS_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(MBOX_OS_ERR, "MBOX_OS_ERR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(MBOX_OS_ALWAYS, "MBOX_OS_ALWAYS: ", TRACE_LEVEL_ALWAYS, 1);

namespace {

constexpr uint32_t kMaxInstance = MBOX_INSTANCE_COUNT - 1;
constexpr uint32_t kSendAttempts = 3;
constexpr uint32_t kFullChannelWaitMs = 10;
constexpr uint32_t kSetValueWithOverwrite = 3;  // the kernel's notify action
constexpr uint32_t kClearAll = 0xFFFFFFFFu;

osQueue instance_queues[MBOX_INSTANCE_QUEUES][2];
osQueue outbound_queue;
// Each identifier keeps the queue it was first bound to; a new one takes the queue with the
// fewest identifiers, so the first eight get a queue each and every later one shares: a pipe
// alone holds sixteen devices, and a message with no queue would go unanswered.
int8_t queue_of[MBOX_INSTANCE_COUNT];
uint32_t queue_load[MBOX_INSTANCE_QUEUES];
osMutex queue_mapping_mutex;
osMutex outbound_queue_mutex;
osTaskHandle inbound_task_handle = nullptr;
MboxDispatcher dispatcher = nullptr;  // set by start-up before the instance threads exist

// The threads wait at the start gate until the whole start-up has succeeded; a start-up that
// fails opens it with `start_refused` set, the threads return and everything made is undone,
// so a refused allocation leaves nothing behind.
osEvent start_gate;
bool start_refused = false;  // written before the gate opens

osThread mailbox_inbound_thd;
osThread instance_thds[MBOX_INSTANCE_QUEUES];
char instance_thd_names[MBOX_INSTANCE_QUEUES][OSLAYER_THREAD_NAME_SIZE];
osThread mailbox_outbound_thd;

// Each thread's one message buffer. Kept out of the stacks: a message is 16 KB.
MboxPostMsg inbound_msg;
MboxPostMsg instance_msgs[MBOX_INSTANCE_QUEUES];
MboxPostMsg outbound_msg;
MboxPostMsg command_staging;  // under outbound_queue_mutex

// The last command sent to Linux per instance, which rpu_wait_for_ACK waits to be answered.
struct SentCommand {
  uint32_t id;
  uint32_t cookie;
  bool valid;
  uint64_t tick;  // when it was queued
};
SentCommand last_sent[MBOX_INSTANCE_COUNT];

// Firmware threads waiting for Linux's answer, per instance: an answer read from a shared
// response queue by another instance's waiter goes back for its own.
uint32_t reply_waiters[MBOX_INSTANCE_COUNT];

class ReplyWait {
 public:
  explicit ReplyWait(uint32_t instance) : count_(reply_waiters[instance]) {
    __atomic_add_fetch(&count_, 1u, __ATOMIC_ACQ_REL);
  }
  ~ReplyWait() { __atomic_sub_fetch(&count_, 1u, __ATOMIC_ACQ_REL); }
  ReplyWait(const ReplyWait &) = delete;
  ReplyWait &operator=(const ReplyWait &) = delete;

 private:
  uint32_t &count_;
};

// An answer of another instance that its waiter takes, or will take once it waits: someone
// waits on that instance, or it answers the instance's last command within the wait's time.
bool awaitedElsewhere(const MboxPostMsg &m, uint32_t instance) {
  if (m.packet.payload_size < sizeof(uint32_t)) return false;
  const uint32_t other = mbox_instance_of(&m.packet);
  if (other == instance || other >= MBOX_INSTANCE_COUNT) return false;
  if (__atomic_load_n(&reply_waiters[other], __ATOMIC_ACQUIRE) > 0) return true;
  SentCommand sent{};
  {
    osMutexGuard lock(&outbound_queue_mutex);
    if (!lock.ok()) return false;
    sent = last_sent[other];
  }
  return sent.valid && sent.cookie == m.packet.cookie && sent.id == m.packet.resp_field.processed_cmdid &&
         (osGetTick() - sent.tick) * OSLAYER_MS_PER_TICK < MBOX_REPLY_TIMEOUT_MS;
}

bool started() {
  if (osEventWait(&start_gate) != OSLAYER_OK) return false;
  return !__atomic_load_n(&start_refused, __ATOMIC_ACQUIRE);
}

MboxPostMsg *messageOf(payload_template *payload) {
  return reinterpret_cast<MboxPostMsg *>(reinterpret_cast<uint8_t *>(payload) - offsetof(MboxPostMsg, packet));
}

// Reads until the channel is empty or the initialise command came: the notifications of
// several rings coalesce, so one may stand for more than one message.
bool takeInitCommand(uint32_t core) {
  for (bool first = true;; first = false) {
    if (hal_mbox_read_msg(&inbound_msg, MBOX_LINUX_PROCESSOR) != 0) {
      if (first) trace(0, MBOX_OS_ERR, "Failed to read message during init wait\n");
      return false;
    }
    if (inbound_msg.msg_id != APU_2_RPU_MB_CMB_INIT_FIRMWARE) {
      trace(0, MBOX_OS_INFO, "Received msg_id=%d before init command, ignoring\n", static_cast<int>(inbound_msg.msg_id));
      continue;
    }
    trace(0, MBOX_OS_INFO, "Received APU_2_RPU_MB_CMB_INIT_FIRMWARE, instance_id=%u\n",
          inbound_msg.packet.payload[0]);
    payload_template &p = inbound_msg.packet;
    p.type = RESP;
    p.resp_field.processed_cmdid = APU_2_RPU_MB_CMB_INIT_FIRMWARE;
    p.resp_field.error_subcode_t = 0;
    if (mailbox_os_send_response(MB_CMD_RES_SUCCESS, &p, sizeof(payload_template), core) == 0) {
      trace(0, MBOX_OS_INFO, "Firmware init ACK sent successfully\n");
      return true;
    }
    trace(0, MBOX_OS_ERR, "Failed to send firmware init ACK, retrying...\n");
    return false;
  }
}

int wait_for_firmware_init_command(uint32_t core) {
  trace(0, MBOX_OS_ALWAYS, "Waiting for APU_2_RPU_MB_CMB_INIT_FIRMWARE command\n");
  for (;;) {
    uint32_t value = 0;
    const OSLAYER_STATUS st = osTaskNotifyWait(0, kClearAll, &value, MBOX_INIT_WAIT_TICKS);
    if (st == OSLAYER_TIMEOUT) {
      trace(0, MBOX_OS_ALWAYS, "Still waiting for APU_2_RPU_MB_CMB_INIT_FIRMWARE command...\n");
      continue;
    }
    if (st != OSLAYER_OK) {
      trace(0, MBOX_OS_ERR, "Task notification error while waiting for init command\n");
      continue;
    }
    if (takeInitCommand(core)) return 0;
  }
}

void route(const MboxPostMsg &msg) {
  const payload_template &p = msg.packet;
  if (p.payload_size < sizeof(uint32_t)) {
    trace(0, MBOX_OS_ERR, "Message msg_id=%d carries no instance word, dropping message\n", static_cast<int>(msg.msg_id));
    return;
  }
  // The whole word: a table indexed by it must never see 96 or more.
  const uint32_t instance = mbox_instance_of(&p);
  if (instance > kMaxInstance) {
    trace(0, MBOX_OS_ERR, "Invalid instance_id %u from APU (max=%u), dropping message\n", instance, kMaxInstance);
    return;
  }
  const int q = instanceid_to_queue(instance);
  if (q < 0) {
    trace(0, MBOX_OS_ERR, "No available queue for instance_id %d, skipping message\n", static_cast<int>(instance));
    return;
  }
  if (p.type != CMD && p.type != RESP) {
    trace(0, MBOX_OS_ERR, "Invalid payload type received!!\n");
    return;
  }
  trace(0, MBOX_OS_DEBUG, "Routing: msg_id=%d type=%s instance=%d queue=%d\n", static_cast<int>(msg.msg_id),
        p.type == CMD ? "CMD" : "RESP", static_cast<int>(instance), q);
  osQueue &queue = instance_queues[q][p.type];
  // A command waits for room (back-pressure toward Linux); an answer nobody waits for must
  // not stop the routing of every instance, so it is dropped when its queue is full.
  const OSLAYER_STATUS st = p.type == CMD ? osQueueWrite(&queue, &msg) : osQueueTryWrite(&queue, &msg);
  if (st != OSLAYER_OK)
    trace(0, MBOX_OS_ERR, "Failed to push message to instance queue [%d][%d]\n", q, static_cast<int>(p.type));
}

void drain() {
  uint32_t count = 0;
  while (hal_mbox_read_msg(&inbound_msg, MBOX_LINUX_PROCESSOR) == 0) {
    count++;
    route(inbound_msg);
  }
  if (count > 1)
    trace(0, MBOX_OS_INFO, "IPI coalescing detected: %u interrupts coalesced (%u total messages processed)\n",
          count - 1, count);
}

void mailbox_inbound_thread(void *) {
  if (!started()) return;
  const uint32_t core = mbox_get_core_id();
  if (wait_for_firmware_init_command(core) != 0) {
    trace(0, MBOX_OS_ERR, "Failed to receive firmware init command\n");
    return;
  }
  trace(0, MBOX_OS_ALWAYS, "Firmware initialized, starting main message processing loop\n");
  // What came with the initialise command has had its notification already.
  drain();
  for (;;) {
    uint32_t value = 0;
    if (osTaskNotifyWait(0, kClearAll, &value, OSLAYER_WAIT_FOREVER) != OSLAYER_OK) {
      trace(0, MBOX_OS_ERR, "Task notification wait failed in inbound thread\n");
      continue;
    }
    trace(0, MBOX_OS_INFO, "Processing message from remote core %u (src_index %u)\n",
          map_src_index_to_remote_core(value), value);
    drain();
  }
}

void instance_thread(void *arg) {
  const auto q = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(arg));
  if (!started()) return;
  MboxPostMsg &msg = instance_msgs[q];
  for (;;) {
    if (osQueueRead(&instance_queues[q][MBOX_QUEUE_CMD], &msg) != OSLAYER_OK) continue;
    const int instance = static_cast<int>(mbox_instance_of(&msg.packet));
    trace(0, MBOX_OS_DEBUG, "InstThread: queue=%d msg_id=%d instance=%d\n", static_cast<int>(q),
          static_cast<int>(msg.msg_id), instance);
    const uint32_t core = mbox_get_core_id();
    if (core >= MBOX_CORE_COUNT) {
      trace(0, MBOX_OS_ERR, "Invalid mailbox core ID: %u\n", core);
      continue;
    }
    dispatcher(msg.msg_id, &msg.packet, msg.length, core, MBOX_LINUX_PROCESSOR);
    trace(0, MBOX_OS_DEBUG, "InstThread: queue=%d msg_id=%d instance=%d DONE\n", static_cast<int>(q),
          static_cast<int>(msg.msg_id), instance);
  }
}

void mailbox_outbound_thread(void *) {
  if (!started()) return;
  for (;;) {
    if (osQueueRead(&outbound_queue, &outbound_msg) != OSLAYER_OK) continue;
    const int id = static_cast<int>(outbound_msg.msg_id);
    const int instance = static_cast<int>(mbox_instance_of(&outbound_msg.packet));
    trace(0, MBOX_OS_DEBUG, "Outbound: Sending msg_id=%d instance=%d to APU\n", id, instance);
    int rc = 0;
    for (uint32_t attempt = 1;;) {
      rc = hal_mbox_write_msg(&outbound_msg, MBOX_LINUX_PROCESSOR);
      if (rc == 0) {
        trace(0, MBOX_OS_DEBUG, "Outbound: msg_id=%d instance=%d sent to APU\n", id, instance);
        break;
      }
      if (rc == -2) {
        // A full channel is Linux still reading: wait for room rather than lose the message.
        osSleep(kFullChannelWaitMs);
        continue;
      }
      trace(0, MBOX_OS_WARN, "Attempting  outbound %d retry!!\n", static_cast<int>(attempt));
      if (++attempt > kSendAttempts) {
        trace(0, MBOX_OS_ERR, "mbox_os_write_message failed after %d attempts for msg_id %d, error %d\n",
              static_cast<int>(kSendAttempts), id, rc);
        break;
      }
    }
  }
}

int mbox_os_init_queue_mapping() {
  for (int8_t &q : queue_of) q = -1;
  for (uint32_t &load : queue_load) load = 0;
  return 0;
}

int createThread(osThread &thd, const char *name, osThreadFunc entry, void *arg) {
  thd.name = name;
  thd.stackSize = MBOX_THREAD_STACK;
  thd.priority = 0;
  return osThreadCreate(&thd, entry, arg) == OSLAYER_OK ? 0 : -1;
}

int mbox_os_init_inbound() {
  if (createThread(mailbox_inbound_thd, "MailboxInboundThread", mailbox_inbound_thread, nullptr) != 0) {
    trace(0, MBOX_OS_ERR, "Failed to create mailbox inbound thread\n");
    return -1;
  }
  inbound_task_handle = mailbox_inbound_thd.handle;
  trace(0, MBOX_OS_INFO, "Inbound thread created successfully\n");
  register_ipi_interrupt_callback(mbox_ipi_interrupt_callback);
  return 0;
}

int mbox_os_init_instance_threads() {
  for (uint32_t q = 0; q < MBOX_INSTANCE_QUEUES; q++) {
    for (uint32_t kind = 0; kind < 2; kind++) {
      if (osQueueInit(&instance_queues[q][kind], MBOX_QUEUE_DEPTH, sizeof(MboxPostMsg)) != OSLAYER_OK) {
        trace(0, MBOX_OS_ERR, "Failed to initialize instance queue [%d][%d]\n", static_cast<int>(q),
              static_cast<int>(kind));
        return 2;
      }
    }
    snprintf(instance_thd_names[q], sizeof instance_thd_names[q], "InstanceThread%d", static_cast<int>(q));
    if (createThread(instance_thds[q], instance_thd_names[q], instance_thread,
                     reinterpret_cast<void *>(static_cast<uintptr_t>(q))) != 0) {
      trace(0, MBOX_OS_ERR, "Failed to create instance thread %d\n", static_cast<int>(q));
      return -1;
    }
  }
  return 0;
}

int mbox_os_init_outbound() {
  if (osQueueInit(&outbound_queue, MBOX_QUEUE_DEPTH, sizeof(MboxPostMsg)) != OSLAYER_OK) {
    trace(0, MBOX_OS_ERR, "Failed to initialize outbound_queue\n");
    return 2;
  }
  if (createThread(mailbox_outbound_thd, "MailboxOutboundThread", mailbox_outbound_thread, nullptr) != 0) {
    trace(0, MBOX_OS_ERR, "Failed to create outbound thread\n");
    return -1;
  }
  trace(0, MBOX_OS_INFO, "Outbound thread created successfully\n");
  return 0;
}

int mbox_os_init_mutexes() {
  if (osMutexInit(&outbound_queue_mutex) != OSLAYER_OK) {
    trace(0, MBOX_OS_ERR, "outbound_queue_mutex creation failed \n\r");
    return -1;
  }
  if (osMutexInit(&queue_mapping_mutex) != OSLAYER_OK) {
    trace(0, MBOX_OS_ERR, "queue_mapping_mutex creation failed \n\r");
    return -1;
  }
  return 0;
}

bool answers(const MboxPostMsg &m, uint32_t instance, uint32_t cmdId, uint32_t cookie, uint32_t expected) {
  const payload_template &p = m.packet;
  return m.msg_id == expected && p.type == RESP && p.payload_size >= sizeof(uint32_t) &&
         mbox_instance_of(&p) == instance && p.resp_field.processed_cmdid == cmdId && p.cookie == cookie;
}

// Undoes a start-up that failed part-way: the threads made leave the gate and are waited
// for, then the queues and mutexes made are destroyed.
void unwind() {
  register_ipi_interrupt_callback(nullptr);
  inbound_task_handle = nullptr;
  if (!start_gate.handle) return;  // nothing was made
  __atomic_store_n(&start_refused, true, __ATOMIC_RELEASE);
  osEventSignal(&start_gate);
  auto end = [](osThread &t) {
    if (!t.handle) return;
    osThreadWait(&t);
    osThreadClose(&t);
    t = osThread{};
  };
  end(mailbox_inbound_thd);
  for (osThread &t : instance_thds) end(t);
  end(mailbox_outbound_thd);
  auto destroy = [](auto &object, auto fn) {
    if (object.handle) fn(&object);
    object.handle = nullptr;
  };
  for (auto &kinds : instance_queues)
    for (osQueue &q : kinds) destroy(q, osQueueDestroy);
  destroy(outbound_queue, osQueueDestroy);
  destroy(outbound_queue_mutex, osMutexDestroy);
  destroy(queue_mapping_mutex, osMutexDestroy);
  osEventDestroy(&start_gate);
  start_gate.handle = nullptr;
}

}  // namespace

extern "C" int mbox_os_init_components(void) {
  __atomic_store_n(&start_refused, false, __ATOMIC_RELEASE);
  if (osEventInit(&start_gate, 0, 0) != OSLAYER_OK) {
    trace(0, MBOX_OS_ERR, "Failed to create the mailbox start gate\n");
    return -1;
  }
  int rc = mbox_os_init_queue_mapping();
  if (rc == 0) rc = mbox_os_init_inbound();
  if (rc == 0) rc = mbox_os_init_instance_threads();
  if (rc == 0) rc = mbox_os_init_outbound();
  if (rc == 0) rc = mbox_os_init_mutexes();
  return rc;
}

extern "C" int mbox_os_init(uint32_t cpu, MboxDispatcher parse) {
  trace(0, MBOX_OS_INFO, "RPU_MBOX_START_ADDR:0x%x _MBOX_MEM_SIZE:0x%x\n", corefirm::kMboxStart, corefirm::kMboxSize);
  if (parse == nullptr) {
    trace(0, MBOX_OS_ERR, "No command dispatcher for the instance threads\n");
    return -1;
  }
  dispatcher = parse;
  int rc = mbox_os_init_components();
  if (rc == 0) rc = hal_init_mbox(cpu);
  if (rc != 0) {
    unwind();
    return rc;
  }
  osEventSignal(&start_gate);  // the threads begin
  trace(0, MBOX_OS_INFO, "Sizeof MboxPostMsg %d bytes \n", static_cast<int>(sizeof(MboxPostMsg)));
  trace(0, MBOX_OS_INFO, "Sizeof Payload_packet %d bytes \n", static_cast<int>(sizeof(payload_template)));
  trace(0, MBOX_OS_INFO, "mbox_os_init RPU-%d completed successfully \n", cpu_id);
  return 0;
}

extern "C" int instanceid_to_queue(uint32_t instance) {
  if (instance > kMaxInstance) return -1;
  osMutexGuard lock(&queue_mapping_mutex);
  if (!lock.ok()) return -1;
  if (queue_of[instance] >= 0) return queue_of[instance];
  uint32_t q = 0;
  for (uint32_t i = 1; i < MBOX_INSTANCE_QUEUES; i++)
    if (queue_load[i] < queue_load[q]) q = i;
  queue_load[q]++;
  queue_of[instance] = static_cast<int8_t>(q);
  return static_cast<int>(q);
}

extern "C" void mbox_ipi_interrupt_callback(uint32_t srcIndex) {
  if (!inbound_task_handle) return;
  osBaseType switchNeeded = OSLAYER_FALSE;
  osTaskNotifyFromISR(&inbound_task_handle, srcIndex, kSetValueWithOverwrite, &switchNeeded);
  osPortYieldFromISR(&switchNeeded);
}

extern "C" int mailbox_os_send_response(uint32_t responseId, payload_template *payload, uint32_t, uint32_t) {
  if (!payload) return 13;
  if (payload->payload_size > MBOX_MAX_PAYLOAD) {
    trace(0, MBOX_OS_ERR, "Response payload_size %u exceeds MAX_ITEM %u\n", payload->payload_size, MBOX_MAX_PAYLOAD);
    return 6;
  }
  MboxPostMsg *msg = messageOf(payload);
  OSLAYER_STATUS st;
  {
    osMutexGuard lock(&outbound_queue_mutex);
    if (!lock.ok()) return 1;
    msg->msg_id = responseId;
    msg->length = payload->payload_size + MBOX_MSG_HEADER_SIZE;
    st = osQueueWrite(&outbound_queue, msg);
  }
  if (st != OSLAYER_OK) {
    trace(0, MBOX_OS_ERR, "Outbound queue write failure\\n");
    return 1;
  }
  return 0;
}

extern "C" int mailbox_os_send_command(uint32_t commandId, payload_template *payload, uint32_t, uint32_t) {
  if (!payload) return 13;
  if (payload->payload_size > MBOX_MAX_PAYLOAD) return 6;
  OSLAYER_STATUS st;
  {
    osMutexGuard lock(&outbound_queue_mutex);
    if (!lock.ok()) return 1;
    MboxPostMsg &msg = command_staging;
    memset(&msg, 0, MBOX_MSG_HEADER_SIZE);
    msg.flag = is_pipe_host_cmd(commandId);
    msg.msg_id = commandId;
    msg.length = payload->payload_size + MBOX_MSG_HEADER_SIZE;
    memcpy(&msg.packet, payload, MBOX_PACKET_HEADER_SIZE + payload->payload_size);
    const uint32_t instance = payload->payload_size >= sizeof(uint32_t) ? mbox_instance_of(payload) : MBOX_INSTANCE_COUNT;
    if (instance < MBOX_INSTANCE_COUNT) last_sent[instance] = SentCommand{commandId, payload->cookie, true, osGetTick()};
    st = osQueueWrite(&outbound_queue, &msg);
  }
  if (st != OSLAYER_OK) {
    trace(0, MBOX_OS_ERR, "Outbound queue full\\n");
    return 1;
  }
  return 0;
}

extern "C" int mailbox_os_wait_for_reply(uint32_t instance, uint32_t cmdId, uint32_t cookie, payload_template *buffer,
                                         uint32_t expectData) {
  const int q = instanceid_to_queue(instance);
  if (q < 0) {
    trace(0, MBOX_OS_ERR, "mailbox_os_wait_for_response: Invalid instance_id %u (queue_id %d)\n", instance, q);
    return -1;
  }
  const uint32_t expected = expectData ? MB_CMD_GET_SUCCESS : MB_CMD_RES_SUCCESS;
  trace(0, MBOX_OS_DEBUG, "WaitForResp: instance=%d queue=%d expect=%s\n", static_cast<int>(instance), q,
        expectData ? "GET_SUCCESS" : "RES_SUCCESS");
  const uint64_t start = osGetTick();
  const ReplyWait waiting(instance);
  MboxPostMsg reply;
  for (;;) {
    const uint64_t waited = (osGetTick() - start) * OSLAYER_MS_PER_TICK;
    const uint32_t left = waited >= MBOX_REPLY_TIMEOUT_MS ? 0 : MBOX_REPLY_TIMEOUT_MS - static_cast<uint32_t>(waited);
    if (left == 0 || osQueueTimedRead(&instance_queues[q][MBOX_QUEUE_RESP], &reply, left) != OSLAYER_OK) {
      trace(0, MBOX_OS_ERR, "WaitForResp: TIMEOUT instance=%d queue=%d (waited %dms)\n", static_cast<int>(instance),
            q, static_cast<int>(MBOX_REPLY_TIMEOUT_MS));
      return -1;
    }
    if (answers(reply, instance, cmdId, cookie, expected)) break;
    if (awaitedElsewhere(reply, instance) && osQueueTryWrite(&instance_queues[q][MBOX_QUEUE_RESP], &reply) == OSLAYER_OK) {
      osSleep(1);  // its waiter reads next
      continue;
    }
    // An answer to another command, or one that came after its waiter gave up.
    trace(0, MBOX_OS_WARN, "WaitForResp: MISMATCH! expected=%d got=%d cmd=%u cookie=%u instance=%d queue=%d\n",
          static_cast<int>(expected), static_cast<int>(reply.msg_id), reply.packet.resp_field.processed_cmdid,
          reply.packet.cookie, static_cast<int>(instance), q);
  }
  if (buffer) memcpy(buffer, &reply.packet, sizeof(payload_template));
  trace(0, MBOX_OS_DEBUG, "WaitForResp: SUCCESS instance=%d queue=%d\n", static_cast<int>(instance), q);
  return 0;
}

extern "C" int mailbox_os_wait_for_response(uint32_t instance, payload_template *buffer, uint32_t expectData) {
  SentCommand sent{};
  if (instance < MBOX_INSTANCE_COUNT) {
    osMutexGuard lock(&outbound_queue_mutex);
    if (lock.ok()) sent = last_sent[instance];
  }
  if (!sent.valid) {
    trace(0, MBOX_OS_ERR, "mailbox_os_wait_for_response: no command sent for instance_id %u\n", instance);
    return -1;
  }
  return mailbox_os_wait_for_reply(instance, sent.id, sent.cookie, buffer, expectData);
}

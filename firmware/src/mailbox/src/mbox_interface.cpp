// The mailbox's entry from start-up, the firmware's send and wait calls, and the small
// helpers every mailbox file uses.
#include "mailbox_ipi.h"
#include "mbox_hal.h"
#include "mbox_interface.h"
#include "result_codes.h"
#include "trace.h"

CREATE_TRACER(MBOX_IF_INFO, "MBOX_IF_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(MBOX_IF_ERR, "MBOX_IF_ERR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(MBOX_CMD_ERR, "MBOX_CMD_ERR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(MBOX_CMD_INFO, "MBOX_CMD_INFO: ", TRACE_LEVEL_INFO, 1);

extern "C" {
uint32_t cookieRpu = 0;
}

namespace {
constexpr uint32_t kFirstCore = 6;
constexpr uint32_t kNotSupportedCore = 15;

// The trace around both send calls.
int sendTraced(const char *what, const char *failure, uint32_t id, payload_template *payload, uint32_t size,
               uint32_t dest, uint32_t src,
               int (*send)(uint32_t, payload_template *, uint32_t, uint32_t)) {
  trace(0, MBOX_IF_INFO, what, static_cast<int>(id), static_cast<int>(src), static_cast<int>(dest));
  const int rc = send(id, payload, size, dest);
  if (rc != 0) trace(0, MBOX_IF_ERR, failure, rc);
  return rc;
}
}  // namespace

extern "C" int mbox_interface_init(uint32_t index, MboxDispatcher dispatcher) {
  trace(0, MBOX_IF_INFO, "Initializing mailbox interface for core %d\n", static_cast<int>(index));
  const int rc = mailbox_os_init(index, dispatcher);
  if (rc != 0) trace(0, MBOX_IF_ERR, "Mailbox interface init failed for core %d, error %d\n", static_cast<int>(index), rc);
  return rc;
}

extern "C" int mailbox_os_init(uint32_t cpu, MboxDispatcher dispatcher) {
  trace(0, MBOX_IF_INFO, "sizeof structure 0x%x\n", static_cast<unsigned>(sizeof(MboxPostMsg)));
  if (cpu >= MBOX_CORE_COUNT) {
    trace(0, MBOX_IF_ERR, "Invalid cpu: %u\n", cpu);
    return -1;
  }
  const int rc = mbox_os_init(cpu, dispatcher);
  if (rc != 0) return rc;
  return ipi_init(cpu, get_ipi_instance());
}

extern "C" int mbox_interface_send_response(uint32_t responseId, payload_template *payload, uint32_t size,
                                            uint32_t dest, uint32_t src) {
  return sendTraced("Sending response %d from CPU %d to CPU %d\n", "Send response failed, error %d\n", responseId,
                    payload, size, dest, src, mailbox_os_send_response);
}

extern "C" int mbox_interface_send_command(uint32_t commandId, payload_template *payload, uint32_t size,
                                           uint32_t dest, uint32_t src) {
  return sendTraced("Sending command %d from CPU %d to CPU %d\n", "Send command failed, error %d\n", commandId,
                    payload, size, dest, src, mailbox_os_send_command);
}

extern "C" int Send_Response(uint32_t responseId, payload_template *payload, uint32_t size, uint32_t dest,
                             uint32_t src) {
  return mbox_interface_send_response(responseId, payload, size, dest, src);
}

extern "C" int Send_Command(uint32_t commandId, payload_template *payload, uint32_t size, uint32_t dest,
                            uint32_t src) {
  return mbox_interface_send_command(commandId, payload, size, dest, src);
}

extern "C" int mbox_interface_wait_for_response(uint32_t instance, uint32_t, payload_template *buffer,
                                                uint32_t expectData) {
  return mailbox_os_wait_for_response(instance, buffer, expectData);
}

namespace {
// The outcome of a wait as its callers see it.
int acknowledged(int rc, uint32_t instance, const payload_template &reply) {
  if (rc != 0) {
    trace(0, MBOX_CMD_ERR, "rpu_wait_for_ACK: Failed to receive ACK for instance %u, error %d\n", instance, rc);
    return RET_TIMEOUT;
  }
  trace(0, MBOX_CMD_INFO, "rpu_wait_for_ACK: Successfully received ACK for instance %u, error_subcode=%d\n", instance,
        static_cast<int>(reply.resp_field.error_subcode_t));
  return 0;
}
}  // namespace

extern "C" int rpu_wait_for_ACK(uint32_t instance, payload_template *buffer, uint32_t expectData) {
  payload_template local;
  payload_template *reply = buffer ? buffer : &local;
  return acknowledged(mailbox_os_wait_for_response(instance, reply, expectData), instance, *reply);
}

extern "C" int rpu_wait_for_reply(uint32_t instance, uint32_t cmdId, uint32_t cookie, payload_template *buffer,
                                  uint32_t expectData) {
  payload_template local;
  payload_template *reply = buffer ? buffer : &local;
  return acknowledged(mailbox_os_wait_for_reply(instance, cmdId, cookie, reply, expectData), instance, *reply);
}

extern "C" uint32_t mbox_get_core_id(void) {
  if (cpu_id < kFirstCore || cpu_id >= kFirstCore + MBOX_CORE_COUNT) {
    trace(0, MBOX_CMD_ERR, "mbox_get_core_id: Not supported core\n");
    return kNotSupportedCore;
  }
  return cpu_id - kFirstCore;
}

extern "C" uint32_t is_pipe_host_cmd(uint32_t id) {
  return (id >= RPU_2_APU_MB_CMD_IsiCreateIss && id <= RPU_2_APU_MB_CMD_REPORT_INTERNAL_FAILURE) ||
                 (id >= RPU_2_APU_MB_CMD_FUSA_EVENT_CB && id <= RPU_2_APU_MB_CMD_ISP_ERR_REPORT)
             ? 1u
             : 0u;
}

extern "C" uint32_t map_src_index_to_remote_core(uint32_t) { return MBOX_LINUX_PROCESSOR; }

extern "C" uint32_t mbox_next_cookie(void) { return __atomic_fetch_add(&cookieRpu, 1u, __ATOMIC_RELAXED); }

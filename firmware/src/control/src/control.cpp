// The command dispatcher: checks the packet and its caller, runs the command's row of the
// command set, stores the result and the cookie in the packet and queues the reply.
#include <string.h>

#include "control.h"
#include "control_cmd_table.h"
#include "mbox_interface.h"
#include "trace.h"

CREATE_TRACER(CNTRL_API_INFO, "CNTRL_API_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CNTRL_API_ERR, "CNTRL_API_ERR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(CNTRL_API_ALWAYS, "CNTRL_API_ALWAYS: ", TRACE_LEVEL_ALWAYS, 1);

extern "C" {
CamDeviceHandle_t gInst[MBOX_INSTANCE_COUNT];
uint8_t LinuxCompatFlag = 0;
}

namespace {

using control::CmdEntry;
using control::LineArgs;
using control::Pattern;
using control::Reply;

void traceLine(Tracer *t, const CmdEntry &e, uint32_t id, uint32_t core, uint32_t length) {
  const char *name = control::cmdName(id);
  const int n = static_cast<int>(id), c = static_cast<int>(core), len = static_cast<int>(length);
  if (!e.line) {
    trace(0, t, "%s\r\n", name);
    return;
  }
  if (!*e.line) return;
  switch (e.args) {
    case LineArgs::Name: trace(0, t, e.line, name); break;
    case LineArgs::Text: trace(0, t, e.line); break;
    case LineArgs::Id: trace(0, t, e.line, n); break;
    case LineArgs::IdCore: trace(0, t, e.line, n, c); break;
    case LineArgs::Core: trace(0, t, e.line, c); break;
    case LineArgs::NameId: trace(0, t, e.line, name, n); break;
    case LineArgs::Length: trace(0, t, e.line, len); break;
  }
}

int reply(const CmdEntry &e, uint32_t id, payload_template *packet, uint32_t core) {
  return e.reply == Reply::Get ? ControlSendBackData(id, packet, core) : ControlSendResponse(id, packet, core);
}

// Handler, result word, cookie restored, reply of the row's kind.
int runStandard(const CmdEntry &e, Tracer *lineTracer, uint32_t id, payload_template *packet, uint32_t length,
                uint32_t core, uint32_t cookie) {
  traceLine(lineTracer, e, id, core, length);
  const ControlCmdHandler handler = e.handler ? e.handler : ControlCmdNotServed;
  packet->resp_field.error_subcode_t = handler(packet, id);
  packet->cookie = cookie;
  const int rc = reply(e, id, packet, core);
  if (rc != 0) trace(0, CNTRL_API_ERR, "can not send response, the result is %d.\n", rc);
  if (e.after) trace(0, CNTRL_API_ALWAYS, e.after);
  return rc;
}

}  // namespace

extern "C" RESULT ControlCmdNotServed(payload_template *, uint32_t id) {
  trace(0, CNTRL_API_ERR, "command %u is not served by this firmware yet\n", id);
  return RET_NOT_SUPPORT;
}

extern "C" int ControlSendResponse(uint32_t id, payload_template *packet, uint32_t core) {
  packet->type = RESP;
  packet->resp_field.processed_cmdid = id;
  return Send_Response(MB_CMD_RES_SUCCESS, packet, packet->payload_size, MBOX_LINUX_PROCESSOR, core);
}

extern "C" int ControlSendBackData(uint32_t id, payload_template *packet, uint32_t core) {
  packet->type = RESP;
  packet->resp_field.processed_cmdid = id;
  return Send_Response(MB_CMD_GET_SUCCESS, packet, packet->payload_size, MBOX_LINUX_PROCESSOR, core);
}

extern "C" int ParseControlCommand(uint32_t id, payload_template *packet, uint32_t length, uint32_t core,
                                   uint32_t srcCpu) {
  if (!packet) {
    trace(0, CNTRL_API_ERR, "%s %d Data is Null\n\r", "ParseControlCommand", 98);
    return RET_NULL_POINTER;
  }
  const uint32_t cookie = packet->cookie;
  if (core != mbox_get_core_id()) {
    trace(0, CNTRL_API_ERR, "%s %d Not a valid core_id=%d\n\r", "ParseControlCommand", 108, static_cast<int>(core));
    return RET_INVALID_PARM;
  }
  if (srcCpu != MBOX_LINUX_PROCESSOR) {
    trace(0, CNTRL_API_ERR, "%s %d Not a valid src_cpu=%d\n\r", "ParseControlCommand", 113, static_cast<int>(srcCpu));
    return RET_INVALID_PARM;
  }
  const CmdEntry &e = control::cmdEntry(id);
  if (e.pattern == Pattern::Invalid) {
    trace(0, CNTRL_API_ERR, "&&&&&&&&&&&& %s %d Invalid Command &&&&&&&&&&&&&&&&\n\r", "ParseControlCommand", 2261);
    return 0;
  }
  if (e.pattern == Pattern::Silent) return 0;
  // Handlers index the handle table by the whole instance word.
  if (packet->payload_size < sizeof(uint32_t) || mbox_instance_of(packet) >= MBOX_INSTANCE_COUNT) {
    trace(0, CNTRL_API_ERR, "%s: command %u without a valid instance word, dropped\n", "ParseControlCommand", id);
    return RET_INVALID_PARM;
  }
  // A system command whose handler is not built is answered as any command: with its failure.
  const bool special = e.pattern == Pattern::ReplyIfZero || e.pattern == Pattern::MapLoad;
  if (special && !e.handler) return runStandard(e, CNTRL_API_INFO, id, packet, length, core, cookie);

  int rc = 0;
  switch (e.pattern) {
    case Pattern::Standard:
      return runStandard(e, CNTRL_API_ALWAYS, id, packet, length, core, cookie);
    case Pattern::DuplicateInit:
      trace(0, CNTRL_API_INFO, "APU_2_RPU_MB_CMB_INIT_FIRMWARE: Duplicate command received\r\n");
      packet->resp_field.error_subcode_t = 0;
      packet->cookie = cookie;
      rc = ControlSendResponse(id, packet, core);
      if (rc != 0) trace(0, CNTRL_API_ERR, "cannot send response for init firmware, result is %d.\n", rc);
      return rc;
    case Pattern::ReplyIfZero: {
      traceLine(CNTRL_API_INFO, e, id, core, length);
      const RESULT result = e.handler(packet, id);
      packet->resp_field.error_subcode_t = result;
      if (result != RET_SUCCESS) return static_cast<int>(result);
      rc = ControlSendResponse(id, packet, core);
      if (rc != 0) trace(0, CNTRL_API_ERR, "can not send response, the result is %d.\n", rc);
      return rc;
    }
    case Pattern::MapLoad:
      traceLine(CNTRL_API_INFO, e, id, core, length);
      (void)e.handler(packet, id);  // the reply carries the result word as Linux sent it
      packet->cookie = cookie;
      rc = ControlSendResponse(id, packet, core);
      if (rc != 0) trace(0, CNTRL_API_ERR, "cannot send response, the result is %d.\n", rc);
      return rc;
    case Pattern::TraceOnly:
      traceLine(CNTRL_API_INFO, e, id, core, length);
      return 0;
    default:
      return 0;
  }
}

extern "C" void *CamDeviceInit(void *p) {
  static bool cleared = false;
  if (!cleared) {
    for (CamDeviceHandle_t &h : gInst) h = nullptr;
    cleared = true;
  }
  return p;
}

extern "C" int MyMemcpy(void *dst, const void *src, uint32_t count) {
  if (!dst || !src) return RET_NULL_POINTER;
  const auto d = reinterpret_cast<uintptr_t>(dst), s = reinterpret_cast<uintptr_t>(src);
  if (s < d && d < s + count) return RET_FAILURE;
  memmove(dst, src, count);
  return RET_SUCCESS;
}

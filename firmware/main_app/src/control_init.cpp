/*
 * Picks this core's mailbox from cpu_id, opens it with ParseControlCommand as dispatcher and
 * traces the end of task creation. cpu_id must be set before control_init runs. A core without a
 * mailbox, or a failed opening, does not stop start-up: control_init returns 0 regardless.
 */
#include "control.h"
#include "main_app.h"
#include "mbox_interface.h"
#include "trace.h"

CREATE_TRACER(CTRL_INIT_ALWAYS, "CTRL_INIT_ALWAYS: ", TRACE_LEVEL_ALWAYS, 1);
CREATE_TRACER(CTRL_INIT_ERROR, "CTRL_INIT_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {
constexpr uint32_t kFirstMailboxCore = 6;
constexpr uint32_t kLastMailboxCore = 9;
constexpr uint32_t kLinuxCommandCore = 4;
}  // namespace

extern "C" {
uint32_t dest_cpu_id = 0;
}

extern "C" int mailbox_index_of_core(uint32_t core) {
  if (core < kFirstMailboxCore || core > kLastMailboxCore) return -1;
  // Core 8 gives 8 - 6 = 2; the range check above keeps the unsigned subtraction from wrapping.
  return static_cast<int>(core - kFirstMailboxCore);
}

extern "C" void mailbox_memory_init(void) {
  const int index = mailbox_index_of_core(cpu_id);
  if (index < 0) {
    trace(0, CTRL_INIT_ERROR, "Error: Invalid Core id\n");
  } else {
    // Its failures are traced there; the core starts its scheduler in any case.
    (void)mbox_interface_init(static_cast<uint32_t>(index), ParseControlCommand);
  }
  dest_cpu_id = kLinuxCommandCore;
}

extern "C" int control_init(void) {
  mailbox_memory_init();
  trace(0, CTRL_INIT_ALWAYS, "=====TASKS CREATION DONE=====\n");
  return 0;
}

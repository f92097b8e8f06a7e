// The kernel's port on the SoC model: the processor's IRQ exception runs on the kernel's
// interrupt thread and dispatches through vApplicationIRQHandler (the board's, or the
// stand-in's default table); a supervisor call is the kernel's yield; the interrupt thread
// watches the doorbells of models shared with other processes. Connected while the
// program starts, before any model can raise an interrupt.
#include "rtos_host.h"
#include "soc_cpu.h"

namespace {

void svc(uint32_t) { vPortYield(); }

const SocCpuExceptions kEntries = {rtos_host_post_isr, vApplicationIRQHandler, svc};
// The interrupt thread watches the models' doorbells itself.
const SocCpuWordWatch kWordWatch = {rtos_host_watch_word, rtos_host_unwatch_word};

struct Connect {
  Connect() {
    soc_cpu_connect_exceptions(&kEntries);
    soc_cpu_connect_word_watch(&kWordWatch);
  }
} connect;

}  // namespace

// Named on the link line so the archive member (and its constructor) is always taken.
extern "C" const int rtos_soc_port = 1;

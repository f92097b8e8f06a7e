// Process entry of a firmware core: the SoC first, then the firmware's reset code. The
// SoC's stop request ends the kernel's scheduler. Compiled into each core's program with
// TALVERN_CORE set to its core number.
#include <cstddef>

#include "mbox_msg.h"
#include "rtos_host.h"
#include "soc_host.h"

#ifndef TALVERN_CORE
#error "TALVERN_CORE must name the core this program is built for"
#endif

extern "C" [[noreturn]] void _boot(void);

int main(int argc, char **argv) {
  SocHostConfig config;
  if (const int parsed = soc_host_parse(argc, argv, TALVERN_CORE, &config); parsed != 0) return parsed > 0 ? 0 : 2;
  soc_host_set_stop_hook(rtos_host_stop_scheduler);
  // The mailbox threads queue whole messages: a 4-byte command need not cost 16 KB copies.
  rtos_host_queue_used_length(sizeof(MboxPostMsg), offsetof(MboxPostMsg, packet) + offsetof(payload_template, payload_size),
                              offsetof(MboxPostMsg, packet) + offsetof(payload_template, payload));
  if (soc_host_setup(&config) != 0) return 1;
  // After the models' set-up, whose threads are the SoC's and not the core's (TALVERN_CORE_CPU).
  rtos_host_share_one_cpu();
  _boot();
}

/* The processes that share the SoC memory file: whether one still runs, for the shared state
 * that a process which ended (killed, as a core's crash is played) may leave held. */
#ifndef SOC_PROCESS_H
#define SOC_PROCESS_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* True while process pid runs; false for 0, a process that ended (also one its parent has not
 * yet collected) or none. */
bool soc_process_running(uint32_t pid);

#ifdef __cplusplus
}
#endif

#endif

/* Start-up of a firmware core: from the reset vector to the kernel scheduler. */
#ifndef MAIN_APP_H
#define MAIN_APP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reset entry and the C run-time start: neither returns. */
__attribute__((noreturn)) void _boot(void);
__attribute__((noreturn)) void _startup(void);
void __cpu_init(void);

/* Restarts the cycle counter: user access, every cycle, 64 bits. */
void reset_pmu_counter(void);
/* Banner, shared-area pointers, mailbox, then the scheduler. */
void main_lib(void);
/* This core's number 0 to 9 (cluster * 2 + core in cluster); for a cluster above 4 it
 * never returns, tracing the failure once a second. */
uint32_t get_cpu_id(void);
/* Opens the core's mailbox and reports the tasks created; 0. */
int control_init(void);
void mailbox_memory_init(void);
/* Mailbox index of a core number: 0 to 3 for cores 6 to 9, -1 for any other. */
int mailbox_index_of_core(uint32_t core);

/* Destination core of firmware-originated commands (4 once the mailbox set-up ran). */
extern uint32_t dest_cpu_id;

#ifdef __cplusplus
}
#endif

#endif

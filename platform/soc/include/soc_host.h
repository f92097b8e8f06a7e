/* Start of a firmware core process: the SoC set up from the environment and the command
 * line, before the firmware's reset code runs.
 *
 *   corefirm_N [--mpidr-cluster=C] [--mpidr-core=K] [--boot-status=B]
 *
 * Environment: SOC_MEMORY_FILE (the SoC memory file), SOC_MPIDR_CLUSTER, SOC_MPIDR_CORE and
 * SOC_BOOT_STATUS (the same settings as the options; an option wins), SOC_CPU_DUMP (a file
 * that receives the processor's registers when the process exits), and the camera's settings
 * (soc_camera.h). */
#ifndef SOC_HOST_H
#define SOC_HOST_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  unsigned core;     /* firmware core number of the build (6..9) */
  uint32_t cluster;  /* affinity the processor reports */
  uint32_t cpu;
  uint32_t boot_status; /* bit 0 of this core's boot-status word */
} SocHostConfig;

/* Fills the configuration from the build's core, the environment and the arguments.
 * Returns 0, 1 after printing the usage to stdout for --help or -h (nothing is to start),
 * or -1 after printing the problem and the usage to stderr. */
int soc_host_parse(int argc, char **argv, unsigned core, SocHostConfig *config);
/* Maps the SoC memory, sets up the processor and the device models of the core, and makes
 * SIGTERM and SIGINT a request to stop: it goes to the stop hook (the kernel stand-in's
 * scheduler stop), and a core that busy-waits before its kernel runs ends at its next wait
 * with status 0. */
int soc_host_setup(const SocHostConfig *config);
void soc_host_set_stop_hook(void (*hook)(void));
/* Non-zero once a stop was requested. */
int soc_host_stop_requested(void);

/* Boot-status words of the system controller (one per cluster and core). */
void soc_boot_status_set(uint32_t cluster, uint32_t core, uint32_t value);
int soc_boot_status_attach(void);

/* The serial console at 0xF1930000: bytes written to its data register go to the
 * process's standard output, a line at a time; its receive FIFO serves the bytes fed to it. */
#define SOC_UART_BASE 0xF1930000u
int soc_uart_attach(void);
void soc_uart_flush(void);
void soc_uart_feed(const char *bytes, size_t count);

#ifdef __cplusplus
}
#endif

#endif

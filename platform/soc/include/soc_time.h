/* Simulated time of the SoC: the host's monotonic clock, sped up by the same setting that
 * speeds up the kernel tick (TALVERN_TICK_US: host microseconds per 10 ms tick). Every
 * counter model derives from it, so firmware delays and the tick keep their proportions. */
#ifndef SOC_TIME_H
#define SOC_TIME_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOC_TICK_US_ENV "TALVERN_TICK_US"

/* Simulated nanoseconds since an arbitrary fixed start. */
uint64_t soc_time_ns(void);
/* Host microseconds per 10 simulated milliseconds (10000 unless sped up). */
uint32_t soc_time_tick_us(void);
/* Counts of a counter running at hz since the simulated epoch. */
uint64_t soc_time_counts(uint64_t hz);

#ifdef __cplusplus
}
#endif

#endif

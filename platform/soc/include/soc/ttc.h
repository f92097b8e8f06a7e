/* Triple-timer counters: eight blocks of three counters at 0xF1E60000 + block * 0x10000,
 * counter n's registers at block + 4 * n + offset. Each counter runs from the 149,998,505 Hz
 * input clock of simulated time (soc_time.h), through its prescaler, and raises its block's
 * interrupt line (shared interrupt 43 + block) while an enabled status bit is set. Interval
 * and overflow events are modelled; match registers only keep their values. */
#ifndef SOC_TTC_H
#define SOC_TTC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOC_TTC_BASE 0xF1E60000u
#define SOC_TTC_BLOCK_STRIDE 0x10000u
#define SOC_TTC_BLOCKS 8u
#define SOC_TTC_CLOCK_HZ 149998505u
/* Controller identifier of a block's interrupt. */
#define SOC_TTC_IRQ(block) (32u + 43u + (block))

int soc_ttc_attach(void);
/* Every counter stopped and cleared, as after reset. */
void soc_ttc_reset(void);

#ifdef __cplusplus
}
#endif

#endif

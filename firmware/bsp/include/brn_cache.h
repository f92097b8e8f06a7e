/* Level-1 cache control. Every window shared with another master is mapped uncached, so
 * the flush calls have nothing to write back. */
#ifndef BRN_CACHE_H
#define BRN_CACHE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void Brn_DCacheEnable(void);     /* invalidate, then enable, unless already enabled */
void Brn_DCacheDisable(void);
void Brn_DCacheInvalidate(void); /* whole cache by set and way, interrupts masked */
void Brn_DCacheFlush(void);
void Brn_DCacheFlushRange(uint32_t addr, uint32_t len);
void Brn_ICacheEnable(void);     /* invalidate, then enable, unless already enabled */
void Brn_ICacheDisable(void);
void Brn_ICacheInvalidate(void);

#ifdef __cplusplus
}
#endif

#endif

/* The interrupt controller of one core (version 3): the distributor of the cluster at
 * 0xE2000000, the redistributors of its two cores at 0xE2100000 and 0xE2120000 (one frame
 * pair of 0x20000 each), and the processor's interface system registers, together with the
 * configuration base register that names the distributor. Interrupts this core may take go
 * to the processor model's IRQ exception (soc_cpu.h), one at a time, as its IRQ entry would
 * take them: acknowledge, the IRQ handler with the id in interrupt context, end of interrupt.
 * The process is the core, so the distributor is the process's own. */
#ifndef SOC_GIC_H
#define SOC_GIC_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOC_GIC_DIST_BASE 0xE2000000u
#define SOC_GIC_REDIST_BASE 0xE2100000u
#define SOC_GIC_REDIST_STRIDE 0x20000u
#define SOC_GIC_IDS 288u

/* Claims the register windows and the system registers. 0, or the first failure. */
int soc_gic_attach(void);
/* Back to the reset state: every line low, nothing enabled, counts cleared. */
void soc_gic_reset(void);

/* What a test may want to know about one identifier. */
typedef struct {
  bool line;           /* the input as the raising model left it */
  bool pending;
  bool active;
  bool enabled;
  bool edge;           /* configured for rising edges */
  bool group1;
  uint8_t priority;
  uint64_t route;      /* routing register of a shared interrupt */
  unsigned delivered;  /* acknowledgements since the last reset */
} SocGicIrqView;
/* 0, or -1 for an identifier of 288 or more. */
int soc_gic_irq_view(unsigned ctrl_id, SocGicIrqView *view);

#ifdef __cplusplus
}
#endif

#endif

/* Interrupt lines into this core's interrupt controller, for the other device models. A line
 * is named by its controller identifier (shared interrupt n is 32 + n, below 288) and has
 * level semantics: it stays raised until lowered, and an interrupt configured for edges
 * latches on the rising edge only. Callable from any thread, the interrupt thread included. */
#ifndef SOC_IRQ_H
#define SOC_IRQ_H

#ifdef __cplusplus
extern "C" {
#endif

void soc_irq_raise(unsigned ctrl_id);
void soc_irq_lower(unsigned ctrl_id);

#ifdef __cplusplus
}
#endif

#endif

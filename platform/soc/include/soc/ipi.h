/* The inter-processor interrupt block, shared by every process on the SoC memory file.
 *
 * Sixteen channels, each named by its bit (0x0001 .. 0x8000), the bit that stands for it in
 * the other channels' registers. Registers of a channel (offsets): trigger 0x00 (write a
 * mask of target channels), observation 0x04 (a target's bit stays set until that target
 * has cleared this channel's bit in its status), status 0x10 (a bit per source, write 1 to
 * clear), mask 0x14 (1 = masked; all masked at reset), enable 0x18 and disable 0x1C (write 1s).
 * A channel's interrupt is raised while its status has an unmasked bit.
 *
 * The channels of the firmware cores 6 to 9 have register windows at 0xEB3B2000,
 * 0xEB3B3000, 0xEB3B4000 and 0xEB3B5000 (bits 0x1000, 0x2000, 0x4000, 0x8000) and the
 * interrupts 0x4042 to 0x4045 (controller identifiers 98 to 101). The register state lies in
 * the SoC memory file; a trigger rings the target's doorbell there, which wakes the process
 * serving that channel (its interrupt thread, where the kernel's port watches the doorbell);
 * an acknowledgement rings the source's own acknowledgement bell, so it wakes only who waits
 * for it, and the channel's doorbell only when another process serves that channel's line. A thread polling the observation register (reading it again
 * while a ring it shows is unacknowledged and nothing was acknowledged since) sleeps in the read
 * until the next acknowledgement, a millisecond at most, instead of spinning. Processes that are
 * not firmware cores (the Linux side, tools, tests) use the calls below on the same state; they
 * need the SoC memory attached. */
#ifndef SOC_IPI_H
#define SOC_IPI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOC_IPI_CHANNELS 16u
#define SOC_IPI_CORE_BASE(core) (0xEB3B2000u + ((core) - 6u) * 0x1000u)
#define SOC_IPI_CORE_BIT(core) (0x1000u << ((core) - 6u))
#define SOC_IPI_CORE_IRQ(core) (32u + 66u + ((core) - 6u))

/* Claims the firmware channels' register windows. For a core 6 to 9 the process serves
 * that core's channel: its interrupt line follows its status, including changes that other
 * processes make. core 0: registers only. 0, -EINVAL, -ENODEV without SoC memory, or a bus
 * error. */
int soc_ipi_attach(unsigned core);
/* Stops serving the channel and releases the windows. */
void soc_ipi_detach(void);
/* Clears every channel's status and masks everything, as at reset (for tests). */
void soc_ipi_reset(void);

/* Host side of a channel, as its registers would be used. Each returns 0, -EINVAL when
 * channel is not exactly one channel bit, or -ENODEV without SoC memory. */
/* Interrupts the channels of target_mask on behalf of channel (a trigger register write). */
int soc_ipi_trigger(uint32_t channel, uint32_t target_mask);
/* Acknowledges the sources of source_mask in channel's status (writing ones to it). */
int soc_ipi_ack(uint32_t channel, uint32_t source_mask);
/* The status and observation registers of channel (0 for an invalid channel). */
uint32_t soc_ipi_status(uint32_t channel);
uint32_t soc_ipi_observation(uint32_t channel);
/* The process that serves channel (its identifier), 0 for none or an invalid channel. A
 * process that ended without stopping to serve it stays named here. */
uint32_t soc_ipi_server(uint32_t channel);
/* Waits until channel's status has a bit of source_mask, which it stores in *status (the
 * whole status word); -ETIMEDOUT after timeout_ms (negative: no limit). */
int soc_ipi_wait_status(uint32_t channel, uint32_t source_mask, int timeout_ms, uint32_t *status);
/* Waits until the targets of target_mask have acknowledged channel's interrupt (its
 * observation has none of them); -ETIMEDOUT after timeout_ms (negative: no limit). */
int soc_ipi_wait_ack(uint32_t channel, uint32_t target_mask, int timeout_ms);

#ifdef __cplusplus
}
#endif

#endif

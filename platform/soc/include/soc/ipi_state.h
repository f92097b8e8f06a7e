/* The IPI block's state in the SoC memory's device state (its slice at SOC_DEVICE_STATE_IPI),
 * as every process that serves or rings a channel sees it: the model's processes and, in the
 * guest, the mailbox module on Linux's side. Each word is accessed atomically. Plain C on the
 * kernel's fixed-width types, for both. */
#ifndef SOC_IPI_STATE_H
#define SOC_IPI_STATE_H

#include <linux/types.h>

#define SOC_IPI_STATE_CHANNELS 16

struct soc_ipi_state {
  __u32 status[SOC_IPI_STATE_CHANNELS];     /* a bit per source, cleared by the acknowledgement */
  __u32 enabled[SOC_IPI_STATE_CHANNELS];    /* unmasked sources; zero (all masked) in a new file */
  __u32 doorbell[SOC_IPI_STATE_CHANNELS];   /* bumped on every change to the channel's status or enables */
  __u32 ackbell[SOC_IPI_STATE_CHANNELS];    /* bumped when a target acknowledges the channel's ring */
  __u32 server[SOC_IPI_STATE_CHANNELS];     /* process that drives the channel's line, 0 for none */
  __u32 ackwaiters[SOC_IPI_STATE_CHANNELS]; /* threads asleep on the channel's ackbell */
};

#endif

/* The camera receivers in front of the ISPs' inputs: MIPI CSI-2 receivers and parallel
 * ports, numbered 0..SOC_RECEIVERS-1. A receiver is opened, takes a set-up (a MIPI window,
 * data type, lanes and virtual channels, or a parallel bus setting), streams and stops, and
 * is closed; it refuses what the hardware would not take. Tests read each receiver's state.
 *
 * The receiver HAL makes no register access of its own: a port (test support) hands its
 * calls to this model. Results are 0 or -errno; nothing changes on a refusal. */
#ifndef SOC_RECEIVER_H
#define SOC_RECEIVER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SOC_RECEIVERS 8u
#define SOC_RECEIVER_VCS 4u

#define SOC_RECEIVER_NONE 0u
#define SOC_RECEIVER_MIPI 1u
#define SOC_RECEIVER_PARALLEL 3u

typedef struct {
  uint8_t enable;
  uint8_t embedded; /* embedded-data channel */
  uint8_t channel;  /* 0..3 */
} SocReceiverVc;

typedef struct {
  uint32_t left, top, width, height;
  uint32_t data_type; /* 40..46: 40 + (bits - 8) / 2 for 8 to 20 bits */
  uint32_t lanes;     /* 1, 2 or 4 */
  SocReceiverVc vc[SOC_RECEIVER_VCS];
} SocReceiverMipi;

typedef struct {
  uint32_t open;
  uint32_t kind;       /* SOC_RECEIVER_NONE until a set-up */
  uint32_t setups;     /* set-ups taken since the open */
  SocReceiverMipi mipi; /* the last MIPI set-up */
  uint32_t bus_setting; /* the last parallel set-up */
  uint32_t streaming;
  uint32_t stream_ons; /* since the open */
} SocReceiverState;

/* Every receiver closed and cleared, no fault armed. */
void soc_receiver_reset(void);
/* -EINVAL an id out of range; -EBUSY already open. */
int soc_receiver_open(unsigned id);
/* -EINVAL, -ENODEV not open, -EBUSY streaming. The state stays readable until the next open. */
int soc_receiver_close(unsigned id);
/* -EINVAL a bad id, data type, lane count, channel, or an empty window; -ENODEV not open;
 * -EBUSY streaming. */
int soc_receiver_setup_mipi(unsigned id, const SocReceiverMipi *setup);
/* -EINVAL, -ENODEV, -EBUSY as above. */
int soc_receiver_setup_parallel(unsigned id, uint32_t bus_setting);
/* Stream on or off. -EINVAL, -ENODEV; on: -EBUSY streaming (a parallel port streams without a
 * set-up, so the model does not ask for one); off: -EPERM not streaming. */
int soc_receiver_stream(unsigned id, int on);
/* -EINVAL a bad id or null out. */
int soc_receiver_state(unsigned id, SocReceiverState *out);
/* The receiver's next call (any kind) is refused with -EIO (a dead receiver); 0 disarms. */
int soc_receiver_fault(unsigned id, int refuse_next);

#ifdef __cplusplus
}
#endif

#endif

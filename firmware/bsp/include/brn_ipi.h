/* Inter-processor interrupt driver: this core's channel of the IPI block. Argument errors
 * are board-support assertions. */
#ifndef BRN_IPI_H
#define BRN_IPI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Channel registers (offsets from the channel's base). */
#define BN_IPIPSQ_TRIG_OFFSET 0x00u /* write a mask of target channels */
#define BN_IPIPSQ_OBS_OFFSET 0x04u  /* bits stay set until the targets acknowledge */
#define BN_IPIPSQ_ISR_OFFSET 0x10u  /* a bit per source; write 1 to clear */
#define BN_IPIPSQ_IMR_OFFSET 0x14u
#define BN_IPIPSQ_IER_OFFSET 0x18u
#define BN_IPIPSQ_IDR_OFFSET 0x1Cu
#define BN_IPIPSQ_ALL_MASK 0xFFFFu

#define BN_IPIPSQ_MAX_TARGETS 16u
#define BN_IPIPSQ_NO_BUFFER 0xFFFFu

typedef struct {
  uint32_t Mask;        /* the target's bit */
  uint32_t BufferIndex; /* its message buffer, or BN_IPIPSQ_NO_BUFFER */
} BnIpiPsq_Target;

typedef struct {
  const char *Name;
  uint32_t BaseAddress;
  uint32_t BitMask;     /* this channel's bit in the other channels' registers */
  uint32_t BufferIndex;
  uint32_t IntId;       /* encoded interrupt identifier */
  uint32_t IntrParent;
  uint32_t TargetCount;
  BnIpiPsq_Target TargetList[BN_IPIPSQ_MAX_TARGETS];
} BnIpiPsq_Config;

typedef struct {
  BnIpiPsq_Config Config;
  uint32_t IsReady;
} BnIpiPsq;

/* The channels every build can interrupt, in the order of its target list. */
#define BN_IPIPSQ_TARGET_LIST                                                                       \
  {                                                                                                 \
    {0x0001, 0}, {0x0004, 2}, {0x0008, 3}, {0x0400, BN_IPIPSQ_NO_BUFFER}, {0x0010, 4},              \
        {0x0800, BN_IPIPSQ_NO_BUFFER}, {0x0020, 5}, {0x1000, BN_IPIPSQ_NO_BUFFER}, {0x0040, 6},     \
        {0x2000, BN_IPIPSQ_NO_BUFFER}, {0x0080, 7}, {0x4000, BN_IPIPSQ_NO_BUFFER},                  \
        {0x0200, BN_IPIPSQ_NO_BUFFER}, {0x8000, BN_IPIPSQ_NO_BUFFER}, {0x0002, 1},                  \
        {0x0100, BN_IPIPSQ_NO_BUFFER},                                                              \
  }

/* This build's channel, then an empty terminator row (per build). */
extern const BnIpiPsq_Config BnIpiPsq_ConfigTable[2];

/* The row whose base is baseAddress (0: the first row), or null. */
const BnIpiPsq_Config *BnIpiPsq_LookupConfig(uint32_t baseAddress);
/* Copies the row, with the given base, and marks the instance ready; 0. */
uint32_t BnIpiPsq_CfgInitialize(BnIpiPsq *inst, const BnIpiPsq_Config *config, uint32_t baseAddress);
/* Interrupts the channels of the mask; 0. */
uint32_t BnIpiPsq_TriggerIpi(BnIpiPsq *inst, uint32_t mask);
/* Reads the observation register up to maxRounds times: 0 as soon as none of the mask's
 * bits remains set, 1 when some still are after the last read (or no read was allowed). */
uint32_t BnIpiPsq_PollForAck(BnIpiPsq *inst, uint32_t mask, uint32_t maxRounds);

#ifdef __cplusplus
}
#endif

#endif

/* Triple-timer counter driver: 24 counters, three per timer block, each with its own
 * registers at block + 0, + 4 and + 8. Argument errors are board-support assertions. */
#ifndef BRN_TTCPS_H
#define BRN_TTCPS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BN_TTCPS_NUM_DEVICES 24u
#define BN_TTCPS_COUNTERS_PER_BLOCK 3u
#define BN_TTCPS_CLOCK_HZ 149998505u
#define BN_TTCPS_RUNNING 5u          /* CfgInitialize on a counter that is counting */
#define BN_TTCPS_NO_PRESCALER 16u    /* prescaler value that means none */

/* Counter registers (offsets from the counter's base). */
#define BN_TTCPS_CLK_CNTRL_OFFSET 0x00u
#define BN_TTCPS_CNT_CNTRL_OFFSET 0x0Cu
#define BN_TTCPS_COUNT_VALUE_OFFSET 0x18u
#define BN_TTCPS_INTERVAL_VAL_OFFSET 0x24u
#define BN_TTCPS_MATCH_1_OFFSET 0x30u
#define BN_TTCPS_MATCH_2_OFFSET 0x3Cu
#define BN_TTCPS_MATCH_3_OFFSET 0x48u
#define BN_TTCPS_ISR_OFFSET 0x54u  /* cleared by reading */
#define BN_TTCPS_IER_OFFSET 0x60u

#define BN_TTCPS_CLK_CNTRL_PS_EN 0x01u
#define BN_TTCPS_CLK_CNTRL_PS_VAL_SHIFT 1u
#define BN_TTCPS_CLK_CNTRL_PS_VAL_MASK 0x1Eu
#define BN_TTCPS_CLK_CNTRL_SRC 0x20u
#define BN_TTCPS_CLK_CNTRL_EXT_EDGE 0x40u
#define BN_TTCPS_CNT_CNTRL_DIS 0x01u
#define BN_TTCPS_CNT_CNTRL_INT 0x02u
#define BN_TTCPS_CNT_CNTRL_DECR 0x04u
#define BN_TTCPS_CNT_CNTRL_MATCH 0x08u
#define BN_TTCPS_CNT_CNTRL_RST 0x10u
#define BN_TTCPS_CNT_CNTRL_EN_WAVE 0x20u
#define BN_TTCPS_CNT_CNTRL_POL_WAVE 0x40u
#define BN_TTCPS_IXR_INTERVAL 0x01u
#define BN_TTCPS_IXR_ALL 0x1Fu

/* Options of BnTtcPs_SetOptions. */
#define BN_TTCPS_OPTION_EXTERNAL_CLK 0x01u
#define BN_TTCPS_OPTION_CLK_EDGE_NEG 0x02u
#define BN_TTCPS_OPTION_INTERVAL_MODE 0x04u
#define BN_TTCPS_OPTION_DECREMENT 0x08u
#define BN_TTCPS_OPTION_MATCH_MODE 0x10u
#define BN_TTCPS_OPTION_WAVE_DISABLE 0x20u
#define BN_TTCPS_OPTION_WAVE_POLARITY 0x40u

typedef struct {
  uint16_t DeviceId;
  uint32_t BaseAddress;
  uint32_t InputClockHz;
  uint32_t IntrId;     /* encoded interrupt identifier */
  uint32_t IntrParent;
} BnTtcPs_Config;

typedef void (*BnTtcPs_StatusHandler)(void *callBackRef, uint32_t status);

typedef struct {
  BnTtcPs_Config Config;
  uint32_t IsReady;
  BnTtcPs_StatusHandler StatusHandler;
  void *StatusRef;
} BnTtcPs;

extern const BnTtcPs_Config BnTtcPs_ConfigTable[BN_TTCPS_NUM_DEVICES];

/* The row of the counter at baseAddress, or null. */
const BnTtcPs_Config *BnTtcPs_LookupConfig(uint32_t baseAddress);
/* 0, or BN_TTCPS_RUNNING (nothing changed but the instance's configuration) when the
 * counter is counting. Otherwise the counter ends stopped, cleared and reset. */
uint32_t BnTtcPs_CfgInitialize(BnTtcPs *inst, const BnTtcPs_Config *config, uint32_t baseAddress);
uint32_t BnTtcPs_SetOptions(BnTtcPs *inst, uint32_t options);
/* Interval and prescaler for an interrupt rate: 16 = no prescaler; all ones and 255 when the
 * rate cannot be made (0 Hz, or fewer than 4 input clocks per interval). */
void BnTtcPs_CalcIntervalFromFreq(BnTtcPs *inst, uint32_t frequency, uint32_t *interval, uint8_t *prescaler);
/* 0 to 15 divide by 2^(p+1); 16 switches the prescaler off. */
void BnTtcPs_SetPrescaler(BnTtcPs *inst, uint8_t prescaler);
void BnTtcPs_SetStatusHandler(BnTtcPs *inst, void *callBackRef, BnTtcPs_StatusHandler handler);
/* Interrupt handler of a block: reads (clearing) its three counters' status and calls each
 * initialised counter's status handler with a non-zero status. */
void BnTtcPs_InterruptHandler(void *inst);

/* Counter control. */
void BnTtcPs_Start(BnTtcPs *inst);
void BnTtcPs_Stop(BnTtcPs *inst);
void BnTtcPs_SetInterval(BnTtcPs *inst, uint32_t interval);
void BnTtcPs_EnableInterrupts(BnTtcPs *inst, uint32_t mask);
/* Reads, and so clears, the status. */
uint32_t BnTtcPs_GetInterruptStatus(BnTtcPs *inst);

#ifdef __cplusplus
}
#endif

#endif

/* Polled master driver of the processing system's I2C controllers (16-byte FIFO, 7-bit
 * addresses). The four cores share controller 0: its callers serialise it (the HAL's bus
 * mutex within a core, the I2C0 inter-core lock between cores), and its reset is skipped
 * once the caller's set-up query says a core has set it up. Argument errors are board-support
 * assertions. Every wait is bounded in status-register reads: a controller that does not
 * finish is given up (its FIFO cleared, the bus released) and the call answers
 * BNST_TIMEOUT. */
#ifndef BRN_PS_IIC_H
#define BRN_PS_IIC_H

#include <stdint.h>

#include "brn_status.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Registers (offsets from the controller's base). */
#define BN_IICPS_CR_OFFSET 0x00u
#define BN_IICPS_SR_OFFSET 0x04u
#define BN_IICPS_ADDR_OFFSET 0x08u /* writing it starts the transfer */
#define BN_IICPS_DATA_OFFSET 0x0Cu
#define BN_IICPS_ISR_OFFSET 0x10u  /* write back to clear */
#define BN_IICPS_TRANS_SIZE_OFFSET 0x14u
#define BN_IICPS_SLV_PAUSE_OFFSET 0x18u
#define BN_IICPS_TIME_OUT_OFFSET 0x1Cu
#define BN_IICPS_IMR_OFFSET 0x20u
#define BN_IICPS_IER_OFFSET 0x24u
#define BN_IICPS_IDR_OFFSET 0x28u

#define BN_IICPS_CR_RD 0x01u
#define BN_IICPS_CR_MS 0x02u
#define BN_IICPS_CR_NEA 0x04u
#define BN_IICPS_CR_ACK_EN 0x08u
#define BN_IICPS_CR_HOLD 0x10u
#define BN_IICPS_CR_SLVMON 0x20u
#define BN_IICPS_CR_CLR_FIFO 0x40u
#define BN_IICPS_CR_DIV_B_SHIFT 8u
#define BN_IICPS_CR_DIV_B_MASK 0x3F00u
#define BN_IICPS_CR_DIV_A_SHIFT 14u
#define BN_IICPS_CR_DIV_A_MASK 0xC000u

#define BN_IICPS_SR_RXDV 0x20u
#define BN_IICPS_SR_TXDV 0x40u
#define BN_IICPS_SR_BA 0x100u

#define BN_IICPS_IXR_COMP 0x01u
#define BN_IICPS_IXR_NACK 0x04u
#define BN_IICPS_IXR_RX_OVR 0x20u
#define BN_IICPS_IXR_TX_OVR 0x40u
#define BN_IICPS_IXR_RX_UNF 0x80u
#define BN_IICPS_IXR_ARB_LOST 0x200u
#define BN_IICPS_IXR_ALL 0x2FFu

#define BN_IICPS_FIFO_DEPTH 16u
#define BN_IICPS_MAX_TRANSFER_SIZE 252u
/* Bound of every wait, in status reads without progress (each followed by a yield while a
 * write completes): at about a microsecond a round, over a hundred times the longest wait
 * (a full FIFO at 100 kHz, 1.4 ms). */
#define BN_IICPS_POLL_ROUNDS 200000u

/* Options of BnIicPs_GetOptions. */
#define BN_IICPS_7_BIT_ADDR_OPTION 0x01u
#define BN_IICPS_10_BIT_ADDR_OPTION 0x02u
#define BN_IICPS_SLAVE_MON_OPTION 0x04u
#define BN_IICPS_REP_START_OPTION 0x08u

typedef struct {
  const char *Name;
  uint32_t BaseAddress;
  uint32_t InputClockHz;
  uint32_t IntrId;     /* encoded interrupt identifier */
  uint32_t IntrParent;
  uint32_t Spare;      /* a word of the board description the driver does not use */
} BnIicPs_Config;

typedef void (*BnIicPs_IntrHandler)(void *callBackRef, uint32_t statusEvent);

typedef struct {
  BnIicPs_Config Config;
  uint32_t IsReady;
  uint32_t Options;
  uint8_t *SendBufferPtr;
  uint8_t *RecvBufferPtr;
  int32_t SendByteCount;
  int32_t RecvByteCount;
  int32_t CurrByteCount; /* bytes left of the current transfer-size chunk */
  uint32_t UpdateTxSize; /* a receive longer than one chunk has chunks to load */
  uint32_t IsRepeatedStart;
  uint32_t Is10BitAddr;
  BnIicPs_IntrHandler StatusHandler;
  void *CallBackRef;
} BnIicPs;

/* Two controllers and an empty terminator. */
extern const BnIicPs_Config BnIicPs_ConfigTable[3];

/* The row of the controller at baseAddress (0: the first row), or null. */
const BnIicPs_Config *BnIicPs_LookupConfig(uint32_t baseAddress);
/* 0: takes the row, marks the instance ready and resets the controller (BnIicPs_Reset). */
uint32_t BnIicPs_CfgInitialize(BnIicPs *inst, const BnIicPs_Config *config, uint32_t baseAddress);
/* Whether another core has already set the controllers up (1) or not (0). The driver does
 * not know where the cores keep that: its caller passes the question in (the HAL, the
 * shared status word's reader). Until one is given, every reset runs. */
typedef uint32_t (*BnIicPs_SetUpElsewhere)(void);
void BnIicPs_SetSetUpElsewhere(BnIicPs_SetUpElsewhere query);
/* Skipped, with a line on the console, once another core has set the controller up. */
void BnIicPs_Reset(BnIicPs *inst);
void BnIicPs_Abort(BnIicPs *inst);
uint32_t BnIicPs_SelfTest(BnIicPs *inst);
/* 0; BNST_DEVICE_IS_STARTED during a transfer; BNST_FAILURE when the input clock is below
 * 22 x rate. */
uint32_t BnIicPs_SetSClk(BnIicPs *inst, uint32_t rateHz);
uint32_t BnIicPs_GetOptions(BnIicPs *inst);
uint32_t BnIicPs_BusIsBusy(BnIicPs *inst);
/* 0; BNST_FAILURE on a NACK or overflow; BNST_IIC_ARB_LOST; BNST_TIMEOUT. */
uint32_t BnIicPs_MasterSendPolled(BnIicPs *inst, uint8_t *data, int32_t length, uint16_t address);
uint32_t BnIicPs_MasterRecvPolled(BnIicPs *inst, uint8_t *buffer, int32_t length, uint16_t address);

#ifdef __cplusplus
}
#endif

#endif

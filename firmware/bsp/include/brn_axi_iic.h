/* Interrupt-driven master driver of the AXI I2C controllers (16-entry FIFOs, 7-bit
 * addresses, single master). A transfer is started by BnIic_MasterSend or BnIic_MasterRecv;
 * the controller's interrupt, connected to BnIic_InterruptHandler, moves the bytes and ends
 * in the send, receive or status callback. Argument errors are board-support assertions. */
#ifndef BRN_AXI_IIC_H
#define BRN_AXI_IIC_H

#include <stdint.h>

#include "brn_status.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Registers (offsets from the controller's base). */
#define BN_IIC_DGIER_OFFSET 0x1Cu /* bit 31: global interrupt enable */
#define BN_IIC_IISR_OFFSET 0x20u  /* a write of 1 toggles a bit */
#define BN_IIC_IIER_OFFSET 0x28u
#define BN_IIC_RESETR_OFFSET 0x40u
#define BN_IIC_CR_OFFSET 0x100u
#define BN_IIC_SR_OFFSET 0x104u
#define BN_IIC_DTR_OFFSET 0x108u  /* transmit FIFO */
#define BN_IIC_DRR_OFFSET 0x10Cu  /* receive FIFO */
#define BN_IIC_ADR_OFFSET 0x110u
#define BN_IIC_TFO_OFFSET 0x114u  /* transmit FIFO occupancy */
#define BN_IIC_RFO_OFFSET 0x118u  /* receive FIFO occupancy */
#define BN_IIC_TBA_OFFSET 0x11Cu  /* 10-bit own address */
#define BN_IIC_RFD_OFFSET 0x120u  /* receive FIFO interrupt level */
#define BN_IIC_TIMING_OFFSET 0x128u /* TSUSTA, TSUSTO, THDSTA, TSUDAT, TBUF, THIGH, TLOW, THDDAT */

#define BN_IIC_GINTR_ENABLE 0x80000000u
#define BN_IIC_RESET_KEY 0xAu

#define BN_IIC_CR_ENABLE 0x01u
#define BN_IIC_CR_TX_FIFO_RESET 0x02u
#define BN_IIC_CR_MSMS 0x04u
#define BN_IIC_CR_DIR_IS_TX 0x08u
#define BN_IIC_CR_NO_ACK 0x10u
#define BN_IIC_CR_REPEATED_START 0x20u

#define BN_IIC_SR_ADDR_AS_SLAVE 0x02u
#define BN_IIC_SR_BUS_BUSY 0x04u

#define BN_IIC_INTR_ARB_LOST 0x01u
#define BN_IIC_INTR_TX_ERROR 0x02u
#define BN_IIC_INTR_TX_EMPTY 0x04u
#define BN_IIC_INTR_RX_FULL 0x08u
#define BN_IIC_INTR_BNB 0x10u
#define BN_IIC_INTR_AAS 0x20u
#define BN_IIC_INTR_NAAS 0x40u
#define BN_IIC_INTR_TX_HALF 0x80u

#define BN_IIC_FIFO_DEPTH 16u
#define BN_IIC_MAX_ADDRESS 1022u

/* Address types of BnIic_SetAddress. */
#define BN_IIC_ADDR_TARGET 1u
#define BN_IIC_ADDR_OWN 2u

/* Events of the status callback. */
#define BN_IIC_EVENT_BUS_NOT_BUSY 0x01u /* the bus freed after a refused start */
#define BN_IIC_EVENT_ARB_LOST 0x02u
#define BN_IIC_EVENT_SLAVE_NO_ACK 0x04u

#define BN_IIC_IS_STARTED 0x22222222u

typedef struct {
  const char *Name;
  uint32_t BaseAddress;
  uint32_t Has10BitAddr;
  uint8_t GpOutWidth;
  uint16_t IntrId;     /* encoded interrupt identifier */
  uint32_t IntrParent;
} BnIic_Config;

/* Send and receive callbacks get the bytes left (0); the status callback an event. */
typedef void (*BnIic_Handler)(void *callBackRef, int32_t byteCount);
typedef void (*BnIic_StatusHandler)(void *callBackRef, int32_t statusEvent);

typedef struct {
  uint8_t ArbitrationLost;
  uint8_t RepeatedStarts;
  uint8_t BusBusy;
  uint8_t RecvBytes;
  uint8_t RecvInterrupts;
  uint8_t SendBytes;
  uint8_t SendInterrupts;
  uint8_t TxErrors;
  uint8_t IicInterrupts;
} BnIic_Stats;

typedef struct {
  BnIic_Stats Stats;
  uint32_t BaseAddress;
  uint32_t Has10BitAddr;
  uint32_t IsReady;
  uint32_t IsStarted;
  uint32_t AddrOfSlave;
  uint32_t AddrOfSlaveSet; /* a target address was set */
  uint32_t Options;
  uint8_t *SendBufferPtr;
  int32_t SendByteCount;
  uint8_t *RecvBufferPtr;
  int32_t RecvByteCount;
  uint32_t Receiving;      /* the running master transfer reads */
  uint32_t AddrPhase;
  uint32_t BNBOnly;        /* a refused start waits for the bus to become free */
  uint8_t GpOutWidth;
  BnIic_StatusHandler StatusHandler;
  void *StatusCallBackRef;
  BnIic_Handler RecvHandler;
  void *RecvCallBackRef;
  BnIic_Handler SendHandler;
  void *SendCallBackRef;
} BnIic;

/* Three controllers and an empty terminator. */
extern const BnIic_Config BnIic_ConfigTable[4];

const BnIic_Config *BnIic_LookupConfig(uint32_t baseAddress);
/* 0, or BNST_DEVICE_IS_STARTED for a started instance. */
uint32_t BnIic_CfgInitialize(BnIic *inst, const BnIic_Config *config, uint32_t baseAddress);
uint32_t BnIic_Start(BnIic *inst);
/* 0, or BNST_IIC_BUS_BUSY while a master transfer runs or the controller is addressed. */
uint32_t BnIic_Stop(BnIic *inst);
void BnIic_Reset(BnIic *inst);
/* 0, or BNST_INVALID_PARAM for an unknown type. */
uint32_t BnIic_SetAddress(BnIic *inst, uint32_t addressType, uint32_t address);
void BnIic_SetSendHandler(BnIic *inst, void *callBackRef, BnIic_Handler handler);
void BnIic_SetRecvHandler(BnIic *inst, void *callBackRef, BnIic_Handler handler);
void BnIic_SetStatusHandler(BnIic *inst, void *callBackRef, BnIic_StatusHandler handler);
/* 0 or BNST_IIC_BUS_BUSY; the receive also BNST_IIC_GENERAL_CALL_ADDRESS without a target. */
uint32_t BnIic_MasterSend(BnIic *inst, uint8_t *data, int32_t length);
uint32_t BnIic_MasterRecv(BnIic *inst, uint8_t *buffer, int32_t length);
uint32_t BnIic_CheckIsBusBusy(uint32_t baseAddress);
void BnIic_InterruptHandler(void *inst);
uint32_t BnIic_SelfTest(BnIic *inst);
void BnIic_ClearStats(BnIic *inst);

#ifdef __cplusplus
}
#endif

#endif

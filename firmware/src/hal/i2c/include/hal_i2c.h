/* I2C hardware abstraction: four numbered buses, each bound once to a controller kind (bus 0
 * the PS controller the four cores share, buses 1 to 3 the AXI controllers), and two
 * operations, read and write a device register. Register addresses of 2 bytes go high byte
 * first. Results: 0; 9 for a null record or buffer or a bus not opened; 0xFFFF for a bus
 * number above 3; 16 when a controller did not finish in time; otherwise the controller
 * kind's failure. */
#ifndef HAL_I2C_H
#define HAL_I2C_H

#include <stdint.h>

#include "oslayer.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define HAL_I2C_BUSES 4u
#define HAL_I2C_KIND_AXI 0u
#define HAL_I2C_KIND_PS 1u

/* Input of HalI2cInit. */
typedef struct {
  uint32_t reserved; /* not read */
  uint8_t i2cBusId;  /* 0..3 */
  uint32_t kind;     /* HAL_I2C_KIND_AXI or HAL_I2C_KIND_PS */
} HalI2cConfig_t;

/* A controller kind: an empty slot, Init, DeInit, ReadReg, WriteReg. */
typedef struct {
  RESULT (*Reserved)(void);
  RESULT (*Init)(uint8_t busId);
  RESULT (*DeInit)(void);
  RESULT (*ReadReg)(uint8_t busId, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                    uint8_t dataSize);
  RESULT (*WriteReg)(uint8_t busId, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                     uint8_t dataSize);
} HalI2cApiOps_t;

/* A bus: the reference-count header of the hardware abstraction's handles (its id, the I2C
 * users' count in refCount2, the mutex that guards the counts), then the bound kind. */
typedef struct {
  uint32_t refCount;
  uint8_t i2cBusId;
  uint32_t refCount2; /* opens of the bus; 0 while closed */
  osMutex mutex;
  const HalI2cApiOps_t *ops;
} HalI2cBus_t;

extern HalI2cBus_t HalI2cInstance[HAL_I2C_BUSES];
extern osMutex i2cBusAccessMutex[HAL_I2C_BUSES];

const HalI2cApiOps_t *HalAxiI2cGetOps(void);
/* How the AXI kind's register reads and writes move their frames: through the controller and
 * its interrupts unless a test bench puts its own link in place. Set answers the link before;
 * nullptr puts the controller back. */
typedef struct {
  RESULT (*Send)(uint8_t busId, uint8_t devAddr, uint8_t *frame, uint16_t length);
  RESULT (*Receive)(uint8_t busId, uint8_t devAddr, uint8_t *data, uint16_t length);
} HalAxiI2cLink_t;
const HalAxiI2cLink_t *HalAxiI2cSetLink(const HalAxiI2cLink_t *link);
const HalI2cApiOps_t *HalPsI2cGetOps(void);

/* Opens a bus on a controller kind; a bus already open gains a reference (the kind is not
 * compared). */
RESULT HalI2cInit(HalI2cConfig_t *config);
RESULT HalReadI2CReg(uint8_t busId, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                     uint8_t dataSize);
RESULT HalWriteI2CReg(uint8_t busId, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                      uint8_t dataSize);
/* The PS controller's clock to 400 kHz: the clock-setting result; 12 before bus 0 is open. */
RESULT revert_to_400khz(void);
/* Copies count bytes one single-byte access at a time (for the cores' shared memory). */
void byte_memcpy(void *destination, const void *source, uint32_t count);
/* 0 for 0..3, else 0xFFFF. */
RESULT CheckI2cBusId(uint8_t busId);
/* Binds the kind's table to the bus record; any other kind binds nothing. */
void BindHalI2cOps(HalI2cBus_t *bus, uint32_t kind);

#ifdef __cplusplus
}
#endif

#endif

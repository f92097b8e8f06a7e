/* The camera links: the board descriptors with their per-pipe records, the deserializer
 * array the cores hand over, the serializer records, and the bring-up the sensor drivers call
 * from Create (GetI2cBusIdForDes, init_iic_access, init_des, init_sensor, in this order),
 * Release (stop_sensor) and GetFps (Fmc_Sensor_Statustask). A pipe is 0..11; its deserializer
 * is pipe / 2 (0..5). Link addresses are kept in 8-bit form and shifted right for each
 * transfer. Runs in the caller's thread; the board set-up runs under the inter-core FMC lock. */
#ifndef MS_FW_H
#define MS_FW_H

#include <stdint.h>

#include "isi_sensor_types.h"
#include "result_codes.h"
#include "sensor_drv.h"

#ifdef __cplusplus
extern "C" {
#endif

#define FMC_PIPES 14u        /* per-pipe table size; pipes 0..11 are used */
#define FMC_MAX_PIPE 11u
#define FMC_MAX_DES 5u
#define FMC_DES_ENTRIES 7u   /* entry 6 repeats deserializer 1 for the status report */
#define FMC_SERIALIZERS 13u
#define FMC_NO_BUS 255u

/* linkStatus of a deserializer entry. */
#define FMC_LINK_A 1u
#define FMC_LINK_B 2u
#define FMC_LINK_BOTH 3u
#define FMC_LINK_NONE 4u

/* The four bytes of a link in a deserializer entry. */
#define FMC_LINK_SER_DEFAULT 0u   /* serializer power-up address */
#define FMC_LINK_SER_ASSIGNED 1u  /* serializer assigned address */
#define FMC_LINK_SENSOR 2u        /* sensor address, the translation's destination (I2C_3) */
#define FMC_LINK_ALIAS 3u         /* sensor alias address (I2C_2) */

/* setupState of an entry and state of a serializer. */
#define FMC_STATE_IDLE 0u
#define FMC_STATE_LOADING 2u
#define FMC_STATE_RUNNING 3u

/* One deserializer and its two links; the array crosses cores as 140 raw bytes. */
typedef struct FmcDesEntry_s {
  uint8_t defaultAddr;
  uint8_t assignedAddr;
  uint8_t desIndex;
  uint8_t reserved0;
  uint32_t setupState;
  uint8_t linkStatus;
  uint8_t linkA[4];
  uint8_t linkB[4];
  uint8_t reserved1[3];
} FmcDesEntry_t;

typedef struct SerInstance_s SerInstance_t;
struct SerInstance_s {
  uint32_t busId;
  uint32_t address; /* assigned address, 8-bit form */
  uint32_t state;
  const IsiRegTableEntry_t *initTable;
  uint32_t initCount;
  RESULT (*init)(SerInstance_t *ser);
  RESULT (*deinit)(SerInstance_t *ser);
};

typedef RESULT (*IicAccessOp_t)(uint8_t bus, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize,
                                uint8_t *data, uint8_t count);

/* A pipe's I2C path. */
typedef struct IicAccess_s {
  uint8_t busId;
  IicAccessOp_t read;
  IicAccessOp_t write;
} IicAccess_t;

/* A pipe's sensor on its link: the drivers address it at aliasAddr >> 1. */
typedef struct SensorLink_s {
  uint8_t pipeId;
  uint8_t aliasAddr;
} SensorLink_t;

/* Which deserializers a core remaps, and their buses. */
typedef struct CoreDesMapEntry_s {
  uint8_t core;
  uint8_t count;
  uint8_t des[3];
  uint8_t bus[3];
} CoreDesMapEntry_t;

typedef struct FmcBoard_s {
  char name[36];
  RESULT (*Fmc_Setup)(uint8_t desIndex);
  RESULT (*Deser_setup)(FmcDesEntry_t *des);
  RESULT (*Deser_Enable)(uint8_t desIndex);
  RESULT (*Deser_Disable)(uint8_t desIndex);
  SerInstance_t *ser[FMC_PIPES];
  SensorLink_t *sensor[FMC_PIPES];
  IicAccess_t *iic[FMC_PIPES];
} FmcBoard_t;

extern FmcBoard_t g_fmc_max9296;
extern FmcBoard_t g_fmc_max96716;
extern FmcDesEntry_t des_arr[FMC_DES_ENTRIES];
extern FmcDesEntry_t max96716_des_arr[FMC_DES_ENTRIES];
extern const CoreDesMapEntry_t max9296_core_des_map[3];
extern const CoreDesMapEntry_t max96716_core_des_map[3];
extern const uint8_t MAX96716_CORE_DES_MAP_SIZE;
extern IicAccess_t *accessiic_handle[FMC_PIPES];
extern SensorLink_t *sensor_handle[FMC_PIPES];

FmcBoard_t *get_fmc_instance(FmcBoardId id);
FmcBoard_t *get_active_fmc(void);
FmcDesEntry_t *get_active_des_array(void);
const CoreDesMapEntry_t *get_active_core_des_map(void);

/* The link of a pipe in its deserializer's entry (both links: even pipes A, odd B; one link:
 * that one), or NULL when the entry has no linked serializer. */
const uint8_t *fmc_pipe_link(const FmcDesEntry_t *des, int pipeId);

RESULT InitIIC(void);
/* 255 when the deserializer has no bus. */
uint8_t GetI2cBusIdForDes(uint8_t desId);
RESULT access_iic_read(uint8_t bus, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                       uint8_t count);
RESULT access_iic_write(uint8_t bus, uint8_t devAddr, uint16_t regAddr, uint8_t regAddrSize, uint8_t *data,
                        uint8_t count);

/* 13 for a pipe above 11; 1 without a board; 5 without memory. A pipe created again keeps
 * its record. */
RESULT init_iic_access(uint8_t busId, int pipeId);
/* 13 for a deserializer above 5; 15 without a board or array; else the first failing step. */
RESULT init_des(int desId);
/* 13 for a pipe above 11 or a deserializer above 5; 1 without a board, array, bus or serializer;
 * 5 without memory; 2 when the deserializer has no linked sensor; the I2C result of a failed
 * translation transfer. A failure frees the pipe's link and access records. */
RESULT init_sensor(int pipeId, int desId, int sensorAddr);
void stop_sensor(int pipeId);

RESULT max9295_init(SerInstance_t *ser);
RESULT max9295_deinit(SerInstance_t *ser);
extern SerInstance_t max9295_instance[FMC_SERIALIZERS];

void Fmc_Sensor_Statustask(uint32_t unused);
RESULT des_stats(int entry);
RESULT ser_stats(int pipe);

#ifdef __cplusplus
}
#endif

#define FMC_CHECK_(cond, what) CAMDEV_STATIC_ASSERT(cond, what)
FMC_CHECK_(sizeof(FmcDesEntry_t) == 20, "size of FmcDesEntry_t");
FMC_CHECK_(offsetof(FmcDesEntry_t, setupState) == 4, "offset of FmcDesEntry_t.setupState");
FMC_CHECK_(offsetof(FmcDesEntry_t, linkStatus) == 8, "offset of FmcDesEntry_t.linkStatus");
FMC_CHECK_(offsetof(FmcDesEntry_t, linkA) == 9, "offset of FmcDesEntry_t.linkA");
FMC_CHECK_(offsetof(FmcDesEntry_t, linkB) == 13, "offset of FmcDesEntry_t.linkB");
FMC_CHECK_(sizeof(FmcDesEntry_t) * FMC_DES_ENTRIES == 140, "the deserializer array the cores hand over");
FMC_CHECK_(sizeof(CoreDesMapEntry_t) == 8, "size of CoreDesMapEntry_t");
#undef FMC_CHECK_

#endif

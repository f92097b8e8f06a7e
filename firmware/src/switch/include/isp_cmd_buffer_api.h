/* The command buffer of one virtual device: a register image in which the driver's writes
 * collect, and the run lists built from it that the ISP's command fetch executes before the
 * device's frame. Every register offset has one class, looked up with one index; the class
 * decides where its entry lives (fixed area, a table, the control area) or whether the access
 * goes straight to the hardware. */
#ifndef ISP_CMD_BUFFER_API_H
#define ISP_CMD_BUFFER_API_H

#include <stddef.h>
#include <stdint.h>

#include "hal_api.h"
#include "kvo_mmb.h"
#include "oslayer.h"
#include "result_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One run-list entry as the command fetch reads it: word 0 offset (bits 15:0), word count
 * (25:16), flag (26), opcode (31:27); word 1 the value. */
typedef struct {
  uint32_t cmd;
  uint32_t value;
} IspCmdBufferEntry_t;

#define ISP_CMD_OP_WRITE 1u
#define ISP_CMD_OP_END 2u
#define ISP_CMD_OP_NOP 3u
#define ISP_CMD_WRITE(offset) (0x08010000u | ((offset) & 0xffffu))
#define ISP_CMD_NOP 0x18000000u
#define ISP_CMD_END 0x1000011au

/* Register classes. */
#define ISP_CMD_CLASS_UNLISTED 0u
#define ISP_CMD_CLASS_FIXED 1u
#define ISP_CMD_CLASS_TABLE 2u
#define ISP_CMD_CLASS_CTRL 3u
#define ISP_CMD_CLASS_UPDATE_CTRL 4u

/* Sizes of the image and of every run list. */
#define ISP_CMD_MAP_SLOTS 8192u       /* one per register offset / 4, 0x0..0x7ffc */
#define ISP_CMD_DEV_REG_NUM 1183u     /* rows of the default map = fixed-area entries */
#define ISP_CMD_CTRL_REG_NUM 36u
#define ISP_CMD_UPDATE_CTRL_REG_NUM 9u
#define ISP_CMD_TABLE_NUM 36u
#define ISP_CMD_TABLE_SLOTS 56u
#define ISP_CMD_TABLE_WORDS 5655u     /* tblTotalParamsNum */
#define ISP_CMD_CTRL_AREA 11u         /* the update-control slots and two more for 0x1300 */
#define ISP_CMD_RING_WORDS 256u       /* the read-back ring of 0x2114 */
#define ISP_CMD_IMAGE_NUM (ISP_CMD_DEV_REG_NUM + ISP_CMD_TABLE_WORDS + ISP_CMD_CTRL_AREA) /* 6,849 */
#define ISP_CMD_RUN_MAX (ISP_CMD_IMAGE_NUM + 2u)                                         /* 6,851 */
#define ISP_CMD_MAX_VID 16u

/* Control-area slots of the 0x1300 forms beside its own (slot 1). */
#define ISP_CMD_SLOT_MI_UPDATE 9u
#define ISP_CMD_SLOT_MI_REQUEST 10u

/* Selection modes: 2 keeps the first group of direct registers in the image. */
#define ISP_CMD_SEL_MODE_0 0u
#define ISP_CMD_SEL_MODE_2 2u

/* States. */
#define ISP_CMD_STATE_READY 1u
#define ISP_CMD_STATE_DESTROYING 4u

/* -22: the command buffer is being destroyed. */
#define ISP_CMD_RET_DESTROYED (-22)

typedef struct {
  uint32_t offset;
  uint32_t defValue;
} IspCmdBufferDevReg_t;

/* One table written word by word through its data register. */
typedef struct {
  uint32_t dataReg;
  uint32_t secondReg;
  uint16_t words;
} IspCmdBufferTableDef_t;

/* One register-map slot. */
typedef struct {
  uint32_t cls;
  uint16_t index; /* default-map row (classes 1, 3), control slot (4), table number (2) */
  uint32_t defValue;
  uint32_t offset;
} IspCmdBufferMapSlot_t;

/* A list record: the image's (cmdDmaAddr 0) or a run buffer's. */
typedef struct {
  uint32_t currCmdNum;
  uint32_t cmdNumMax;
  uint32_t fixedNum;
  IspCmdBufferEntry_t *regCmdBuffer;
  uint32_t cmdDmaAddr;
  IspCmdBufferEntry_t *ctrlArea; /* run buffers: the control area inside the run list */
} IspCmdBufferList_t;

typedef struct {
  uint8_t dirty;
  uint32_t selector; /* 1: buffer A holds the newest words, else B */
  uint16_t words;
  uint16_t realUsedNum;
  uint32_t dataReg;
  uint32_t secondReg;
  uint16_t readPos;
  IspCmdBufferEntry_t *bufA;
  IspCmdBufferEntry_t *bufB;
} IspCmdBufferTable_t;

typedef struct {
  osMutex mutex; /* the image: recording, table writes, builds */
  uint8_t lastTable;
  uint8_t tableNum;
  uint16_t tblTotalParamsNum;
  uint16_t ctrlAreaSize;
  IspCmdBufferList_t refreshFullRegs;
  IspCmdBufferTable_t tables[ISP_CMD_TABLE_SLOTS];
  IspCmdBufferEntry_t *tblCmdBufferA;
  IspCmdBufferEntry_t *tblCmdBufferB;
  IspCmdBufferEntry_t *refreshCtrlRegs;
  IspCmdBufferList_t runningFullRegs;
  IspCmdBufferList_t runningFullRegs2;
  IspCmdBufferList_t *currRun;
  IspCmdBufferEntry_t *currCtrl;
  uint32_t *fixedRegBuffer; /* the read-back ring of 0x2114 */
  uint32_t fixedRegPos;
  uint32_t fixedRegSize;
} CmdBuffer_t;

typedef struct {
  uint32_t vid;
  uint8_t ispId;
  uint8_t initialised;
  uint16_t ctrlRegNum;
  uint16_t updateCtrlRegNum;
  uint16_t devRegNum;
  uint16_t fixedNum;
  const uint16_t *ctrlRegs;
  const uint16_t *updateCtrlRegs;
  const IspCmdBufferDevReg_t *devRegs;
  KvoMmbHandle_t *mmbHandle;
  HalIspContext_t *halHandle;
  uint32_t selMode;
  uint32_t state;
  CmdBuffer_t *pCmdBuffer;
  IspCmdBufferMapSlot_t *map;
  void *insertMap; /* kept for the layout; nothing uses it */
} IspCmdBufferContext_t;

typedef IspCmdBufferContext_t *IspCmdBufferHandle_t;

typedef struct {
  IspCmdBufferHandle_t handle; /* out */
  KvoMmbHandle_t *mmbHandle;
  HalIspContext_t *halHandle;
  uint8_t vid;
  uint8_t ispId;
  uint32_t selMode;
} IspCmdBufferConfig_t;

/* What a build hands the switch. */
typedef struct {
  uint32_t currCmdNum;
  uint32_t cmdDmaAddr;
  IspCmdBufferEntry_t *regCmdBuffer;
} IspCmdBufferRunInfo_t;

/* The lists (data). */
extern const IspCmdBufferDevReg_t ispCmdBufferDevReg[ISP_CMD_DEV_REG_NUM];
extern const uint16_t ctrlRegs[ISP_CMD_CTRL_REG_NUM];
extern const uint16_t updateCtrlRegs[ISP_CMD_UPDATE_CTRL_REG_NUM];
extern const IspCmdBufferTableDef_t ispCmdBufferTables[ISP_CMD_TABLE_NUM];
/* The register whose write sets the used count of the variable-length table. */
#define ISP_CMD_VAR_TABLE 10u
#define ISP_CMD_VAR_TABLE_COUNT_REG 0x296cu

/* The direct-write and CPU-read tests. */
int IspCmdBufferIsDirectWrite(uint32_t selMode, uint32_t offset);
int IspCmdBufferIsCpuRead(uint32_t offset);

/* 0 and cfg->handle; 1 on any failure (null cfg, VID above 16, no allocator, no memory). */
RESULT IspCmdBufferInit(IspCmdBufferConfig_t *cfg);
/* 0; 8 null; 13 VID above 16 (nothing freed); 1 a release failed. */
RESULT IspCmdBufferDeinit(IspCmdBufferHandle_t handle);

/* Register operations: 8 null handle (or null array / out pointer); 1 lock failure or a table
 * count that does not match; -22 while destroyed; else 0. */
RESULT IspCmdBufferWriteReg(IspCmdBufferHandle_t handle, uint32_t offset, uint32_t value);
RESULT IspCmdBufferReadReg(IspCmdBufferHandle_t handle, uint32_t offset, uint32_t *value);
RESULT IspCmdBufferWriteTblAll(IspCmdBufferHandle_t handle, uint32_t offset, const uint32_t *values, uint16_t count);
RESULT IspCmdBufferReadTbl(IspCmdBufferHandle_t handle, uint32_t offset, uint32_t *value);
/* Builds a run list into the first run buffer and describes it. */
RESULT IspCmdBufferGetRunBuffer(IspCmdBufferHandle_t handle, IspCmdBufferRunInfo_t *info, uint8_t pingPong);
RESULT IspCmdBufferReadRunReg(IspCmdBufferHandle_t handle, uint32_t offset, uint32_t *value);
RESULT IspCmdBufferWriteRunReg(IspCmdBufferHandle_t handle, uint32_t offset, uint32_t value);
/* Fills the read-back ring of 0x2114 from the hardware port (the device's own frame's bins)
 * and sets its read position back to 0. */
RESULT IspCmdBufferFillReadBack(IspCmdBufferHandle_t handle);

/* The class of an offset (0 for one above 0x7fff). */
uint32_t IspCmdBufferClassOf(IspCmdBufferHandle_t handle, uint32_t offset);

#ifdef __cplusplus
}
static_assert(sizeof(IspCmdBufferEntry_t) == 8, "a run-list entry is 8 bytes");
#endif

#endif

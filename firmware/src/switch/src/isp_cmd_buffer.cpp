// The command buffer: creation and destruction, recording writes into the register image,
// reads, table writes and reads, building a run list and patching it.
#include <string.h>

#include <initializer_list>

#include "fw_addr.h"
#include "isp_cmd_buffer_api.h"
#include "isp_cmd_buffer_regs.h"
#include "trace.h"

// Keeps a memory image of one virtual device's ISP registers and tables and turns it into a run
// list for the front end to fetch. Register writes land in fixed or control rows, table writes in
// one of two copies per table. IspCmdBufferGetRunBuffer copies rows and changed tables into DMA
// memory and ends the list; the run-register calls then read or patch that list alone. The
// buffer's mutex covers register writes, table writes and builds, while reads and run patches take
// no lock. Init comes first, and Deinit frees the handle itself, so it must not be used
// afterwards.
CREATE_TRACER(ICMD_API_INFO, "ICMD-API: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(ICMD_API_ERROR, "ICMD-API: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(ICMD_INFO, "ICMD_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(ICMD_ERROR, "ICMD_ERROR: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(ICMD_DBG, "ICMD_DBG: ", TRACE_LEVEL_INFO, 0);

namespace {

using Ctx = IspCmdBufferContext_t;
using Entry = IspCmdBufferEntry_t;

constexpr uint32_t kReadBack = 0x2114;
constexpr uint32_t kSensorCtrl = 0x18, kSensorMask = 0x0f030380;
constexpr uint32_t kMiCtrl = 0x1300, kMiUpdateBits = 0x1803000, kMiUpdateDropped = 0x1002000;
constexpr uint32_t kMiRequest = 0x8000;
constexpr uint32_t kWoReg = 0x5700, kWoBits = 0xa2, kMiWoBits = 0xa09200;
// The number holds only while 0x1300 is the last but one entry of updateCtrlRegs, because
// memsetAreas hands out control slots in reverse.
constexpr uint32_t kMiSlot = 1;  // 0x1300's own control slot
// defaults() leaves this row alone, since it sends 0x400 to the control area; build therefore
// copies a write of 0 to 0x5b40 into each run list.
constexpr uint32_t kRow4 = 4, kSafetyMask = 0x5b40;
constexpr uint32_t kRunBytes = ISP_CMD_RUN_MAX * sizeof(Entry);

constexpr Entry write(uint32_t offset, uint32_t value) { return {ISP_CMD_WRITE(offset), value}; }
constexpr Entry kNop = {ISP_CMD_NOP, 0};

const IspCmdBufferMapSlot_t kUnlisted = {};

// One slot per 32-bit word: 0x1300 gives index 0x4c0, and 0x7fff, the last accepted offset, gives
// 0x1fff. Anything higher gets a zeroed slot, like a map entry that memsetAreas never filled, so
// callers need no range check of their own.
const IspCmdBufferMapSlot_t &slotOf(const Ctx *c, uint32_t offset) {
  if (offset > 0x7fff) {
    trace(0, ICMD_ERROR, "%s the offset 0x%08x is outof range\n", __func__, offset);
    return kUnlisted;
  }
  return c->map[offset / 4];
}

// The entry of a class-1/3/4 register: in the control area for class 4, else the fixed area
// (the image's or, for run lists, the run list's own).
Entry *entryOf(Entry *fixed, Entry *ctrl, const IspCmdBufferMapSlot_t &s) {
  return s.cls == ISP_CMD_CLASS_UPDATE_CTRL ? &ctrl[s.index] : &fixed[s.index];
}

// Failures are traced but not returned, so writeReg and writeRun report success for a direct write
// that never reached the ISP. Init stores the HAL handle unchecked, which is why it is tested at
// each access.
void hwWrite(const Ctx *c, uint32_t offset, uint32_t value) {
  if (offset >= 0x8000) return;
  if (!c->halHandle) {
    trace(0, ICMD_ERROR, "%s hIspHalLayer is Null\n", __func__);
    return;
  }
  if (HalWriteReg(c->halHandle, offset, value) != RET_SUCCESS) trace(0, ICMD_ERROR, "%s (HalWriteReg failed)\n", __func__);
  trace(0, ICMD_DBG, "%s  addr 0x%08x val 0x%08x\n", __func__, offset, value);
}

uint32_t hwRead(const Ctx *c, uint32_t offset) {
  if (offset >= 0x8000) return 0;
  if (!c->halHandle) {
    trace(0, ICMD_ERROR, "%s hIspHalLayer is Null\n", __func__);
    return 0;
  }
  return HalReadReg(c->halHandle, offset);
}

// Replays the words IspCmdBufferFillReadBack captured, wrapping to the first after the last. Until
// the first fill it yields the zeros from createAreas.
uint32_t ringNext(CmdBuffer_t *b) {
  const uint32_t v = b->fixedRegBuffer[b->fixedRegPos];
  b->fixedRegPos = (b->fixedRegPos + 1) % b->fixedRegSize;
  return v;
}

// The selector names the copy written last. It starts at 0, so before any write this is bufB,
// still full of no-operation entries, and a read gives 0. The first writeTable fills bufA and sets
// it to 1, the second fills bufB and sets it back to 0.
IspCmdBufferEntry_t *newest(const IspCmdBufferTable_t &t) { return t.selector == 1 ? t.bufA : t.bufB; }

// The next word of the table behind dataReg, searching from the table found last.
bool tableRead(CmdBuffer_t *b, uint32_t dataReg, uint32_t *value) {
  for (uint32_t n = 0; n < b->tableNum; n++) {
    const uint8_t i = static_cast<uint8_t>((b->lastTable + n) % b->tableNum);
    IspCmdBufferTable_t &t = b->tables[i];
    if (t.dataReg != dataReg) continue;
    *value = newest(t)[t.readPos].value;
    // Each table has its own read position, so reads of different tables can be interleaved. It
    // wraps at the full table size, not the used count, so the padding behind a short table is
    // read too, as zeros.
    t.readPos = static_cast<uint16_t>((t.readPos + 1) % t.words);
    b->lastTable = i;
    return true;
  }
  return false;
}

// A read of an imaged register: the hardware for CPU-read registers (the image keeps the
// value it read), else the entry.
RESULT readImaged(Ctx *c, Entry *fixed, Entry *ctrl, uint32_t offset, uint32_t *value) {
  const IspCmdBufferMapSlot_t &s = slotOf(c, offset);
  Entry *e = entryOf(fixed, ctrl, s);
  if (IspCmdBufferIsCpuRead(offset)) {
    *value = hwRead(c, offset);
    // Only the value word is replaced; the command word stays, so a row that was a no-operation
    // remains one and the read alone does not add a write to the next run list.
    e->value = *value;
    return RET_SUCCESS;
  }
  if (c->state == ISP_CMD_STATE_DESTROYING) {
    trace(0, ICMD_ERROR, "%s error: fe is destoried!", __func__);
    return ISP_CMD_RET_DESTROYED;
  }
  *value = e->value;
  return RET_SUCCESS;
}

// ---- Creation ----

void freeAreas(Ctx *c, CmdBuffer_t *b) {
  // Also cleans up after a createAreas that stopped halfway: createBuffer zeroed the structure, so
  // areas never obtained are null and skipped. Clearing the pointers at the end keeps a second
  // call from freeing anything twice.
  if (b->runningFullRegs2.cmdDmaAddr && KvoMmbFree(c->mmbHandle, b->runningFullRegs2.cmdDmaAddr) != RET_SUCCESS)
    trace(0, ICMD_ERROR, "%s KvoMmbFree runningFullRegs2 failed!\n", __func__);
  if (b->runningFullRegs.cmdDmaAddr && KvoMmbFree(c->mmbHandle, b->runningFullRegs.cmdDmaAddr) != RET_SUCCESS)
    trace(0, ICMD_ERROR, "%s KvoMmbFree runningFullRegs failed!\n", __func__);
  for (void *p : {static_cast<void *>(b->tblCmdBufferB), static_cast<void *>(b->tblCmdBufferA),
                  static_cast<void *>(b->refreshCtrlRegs), static_cast<void *>(b->refreshFullRegs.regCmdBuffer),
                  static_cast<void *>(b->fixedRegBuffer)})
    if (p && osFree(p) != OSLAYER_OK) trace(0, ICMD_ERROR, "%s osFree failed!\n", __func__);
  b->runningFullRegs = b->runningFullRegs2 = IspCmdBufferList_t{};
  b->tblCmdBufferA = b->tblCmdBufferB = b->refreshCtrlRegs = nullptr;
  b->refreshFullRegs.regCmdBuffer = nullptr;
  b->fixedRegBuffer = nullptr;
  b->tableNum = 0;
  b->tblTotalParamsNum = b->ctrlAreaSize = 0;
}

bool allocRun(Ctx *c, IspCmdBufferList_t &run) {
  // Address 0 counts as a failure as well, because freeAreas takes a zero address to mean that
  // nothing was allocated.
  const uint32_t addr = KvoMmbAlloc(c->mmbHandle, kRunBytes, nullptr, KVO_MMB_MEM_PRIV);
  if (addr == KVO_MMB_ALLOC_FAILED || addr == 0) return false;
  run.cmdDmaAddr = addr;
  run.regCmdBuffer = static_cast<Entry *>(fw_ptr_from_addr(addr));
  run.cmdNumMax = ISP_CMD_RUN_MAX;
  run.ctrlArea = run.regCmdBuffer + ISP_CMD_DEV_REG_NUM + ISP_CMD_TABLE_WORDS;
  return true;
}

bool createAreas(Ctx *c, CmdBuffer_t *b) {
  b->fixedRegBuffer = static_cast<uint32_t *>(osMalloc(ISP_CMD_RING_WORDS * sizeof(uint32_t)));
  if (!b->fixedRegBuffer) {
    trace(0, ICMD_ERROR, "%s (allocating ISP Fixed Register Buffer failed)\n", __func__);
    return false;
  }
  memset(b->fixedRegBuffer, 0, ISP_CMD_RING_WORDS * sizeof(uint32_t));
  b->fixedRegSize = ISP_CMD_RING_WORDS;
  b->refreshFullRegs.regCmdBuffer = static_cast<Entry *>(osMalloc((ISP_CMD_DEV_REG_NUM + ISP_CMD_CTRL_AREA) * sizeof(Entry)));
  b->refreshCtrlRegs = static_cast<Entry *>(osMalloc(ISP_CMD_CTRL_AREA * sizeof(Entry)));
  b->tblCmdBufferA = static_cast<Entry *>(osMalloc(ISP_CMD_TABLE_WORDS * sizeof(Entry)));
  b->tblCmdBufferB = static_cast<Entry *>(osMalloc(ISP_CMD_TABLE_WORDS * sizeof(Entry)));
  if (!b->refreshFullRegs.regCmdBuffer || !b->refreshCtrlRegs || !b->tblCmdBufferA || !b->tblCmdBufferB) {
    trace(0, ICMD_ERROR, "%s (prepare the ISP CMD Buffer failed)\n", __func__);
    return false;
  }
  b->tableNum = ISP_CMD_TABLE_NUM;
  b->tblTotalParamsNum = ISP_CMD_TABLE_WORDS;
  b->ctrlAreaSize = ISP_CMD_CTRL_AREA;
  uint32_t at = 0;
  // Hands each table its own stretch of both copies, one after another in definition order. The
  // word counts of ispCmdBufferTables must add up to ISP_CMD_TABLE_WORDS: more would run past both
  // copies, and build places the control area by the same sum.
  for (uint32_t i = 0; i < ISP_CMD_TABLE_NUM; i++) {
    const IspCmdBufferTableDef_t &d = ispCmdBufferTables[i];
    b->tables[i] = {0, 0, d.words, d.words, d.dataReg, d.secondReg, 0, b->tblCmdBufferA + at, b->tblCmdBufferB + at};
    at += d.words;
  }
  b->refreshFullRegs.fixedNum = ISP_CMD_DEV_REG_NUM;
  b->refreshFullRegs.cmdNumMax = ISP_CMD_RUN_MAX;
  if (!allocRun(c, b->runningFullRegs) || !allocRun(c, b->runningFullRegs2)) {
    trace(0, ICMD_ERROR, "%s (prepare the ISP Running CMD Buffer failed)\n", __func__);
    return false;
  }
  trace(0, ICMD_DBG, "%s:%d tblTotalParamsNum=0x%08x\n", __func__, __LINE__, b->tblTotalParamsNum);
  return true;
}

void fill(Entry *e, uint32_t n, Entry v) {
  for (uint32_t i = 0; i < n; i++) e[i] = v;
}

// Every area to no-operation entries, the register map and the classes.
void memsetAreas(Ctx *c, CmdBuffer_t *b) {
  fill(b->refreshFullRegs.regCmdBuffer, ISP_CMD_DEV_REG_NUM + ISP_CMD_CTRL_AREA, kNop);
  fill(b->tblCmdBufferA, ISP_CMD_TABLE_WORDS, kNop);
  fill(b->tblCmdBufferB, ISP_CMD_TABLE_WORDS, kNop);
  fill(b->refreshCtrlRegs, ISP_CMD_CTRL_AREA, kNop);
  // build copies only tables that were written, so the run lists need no-operation rows here from
  // the start; otherwise a table never written would send the ISP whatever the memory held.
  for (IspCmdBufferList_t *run : {&b->runningFullRegs, &b->runningFullRegs2})
    memcpy(run->regCmdBuffer + ISP_CMD_DEV_REG_NUM, b->tblCmdBufferA, ISP_CMD_TABLE_WORDS * sizeof(Entry));
  b->refreshFullRegs.currCmdNum = ISP_CMD_IMAGE_NUM;
  c->pCmdBuffer = b;

  memset(c->map, 0, ISP_CMD_MAP_SLOTS * sizeof(IspCmdBufferMapSlot_t));
  // This pass supplies index, default and offset, and the two after it change the class, and for
  // update-control registers the index. A register in either of those lists must therefore have a
  // row here too, or defaults() would build its entry from offset 0. Update control comes last and
  // wins over plain control.
  for (uint16_t r = 0; r < ISP_CMD_DEV_REG_NUM; r++) {
    const IspCmdBufferDevReg_t &d = ispCmdBufferDevReg[r];
    c->map[d.offset / 4] = {ISP_CMD_CLASS_FIXED, r, d.defValue, d.offset};
  }
  // Row 4 belongs to 0x400, which lives in the control area: it masks a safety source.
  b->refreshFullRegs.regCmdBuffer[kRow4] = write(kSafetyMask, 0);
  for (uint32_t i = 0; i < ISP_CMD_CTRL_REG_NUM; i++) c->map[ctrlRegs[i] / 4].cls = ISP_CMD_CLASS_CTRL;
  for (uint32_t i = 0; i < ISP_CMD_UPDATE_CTRL_REG_NUM; i++) {
    IspCmdBufferMapSlot_t &s = c->map[updateCtrlRegs[i] / 4];
    s.cls = ISP_CMD_CLASS_UPDATE_CTRL;
    // Reverses the list: with 10 registers, the first would get slot 9 and the last slot 0. As
    // build copies the area in slot order, the last one listed is written to the ISP first.
    s.index = static_cast<uint16_t>(ISP_CMD_UPDATE_CTRL_REG_NUM - 1 - i);
  }
}

void defaults(Ctx *c, CmdBuffer_t *b) {
  Entry *fixed = b->refreshFullRegs.regCmdBuffer;
  for (uint32_t i = 0; i < ISP_CMD_MAP_SLOTS; i++) {
    const IspCmdBufferMapSlot_t &s = c->map[i];
    switch (s.cls) {
      case ISP_CMD_CLASS_UPDATE_CTRL: b->refreshCtrlRegs[s.index] = write(s.offset, s.defValue); break;
      case ISP_CMD_CLASS_CTRL: fixed[s.index] = write(s.offset, s.defValue); break;
      // The default is kept for reads but not sent: the row stays a no-operation carrying its
      // offset until writeReg replaces it with a real write. Control registers, in contrast, go
      // out with their defaults from the first run list on.
      case ISP_CMD_CLASS_FIXED: fixed[s.index] = {ISP_CMD_NOP | s.offset, s.defValue}; break;
      default: break;
    }
  }
  for (uint16_t t = 0; t < ISP_CMD_TABLE_NUM; t++) {
    IspCmdBufferMapSlot_t &s = c->map[ispCmdBufferTables[t].dataReg / 4];
    // The old index is needed to blank the plain row, so this comes before the slot is redefined.
    // From then on the slot's index is a table number, no longer a row, and must not be passed to
    // entryOf.
    if (s.cls != ISP_CMD_CLASS_UNLISTED) fixed[s.index] = kNop;
    s = {ISP_CMD_CLASS_TABLE, t, 0, ispCmdBufferTables[t].dataReg};
  }
}

// Needs c->mmbHandle to return the run lists, so it has to run before freeContext wipes the
// context.
void destroyBuffer(Ctx *c, CmdBuffer_t *b) {
  freeAreas(c, b);
  if (osMutexDestroy(&b->mutex) != OSLAYER_OK) trace(0, ICMD_ERROR, "Can't Destory modMutex for Request\n");
  if (osFree(b) != OSLAYER_OK) trace(0, ICMD_ERROR, "%s osFree pCmdBuffer failed!\n", __func__);
}

CmdBuffer_t *createBuffer(Ctx *c) {
  auto *b = static_cast<CmdBuffer_t *>(osMalloc(sizeof(CmdBuffer_t)));
  if (!b) {
    trace(0, ICMD_ERROR, "%s (allocating ISP CMD Buffer failed)\n", __func__);
    return nullptr;
  }
  memset(b, 0, sizeof *b);
  // Until the mutex exists the buffer is freed directly; from here on a failure goes through
  // destroyBuffer, which destroys the mutex as well.
  if (osMutexInit(&b->mutex) != OSLAYER_OK) {
    trace(0, ICMD_ERROR, "Can't initialize modMutex for Switch\n");
    osFree(b);
    return nullptr;
  }
  c->ctrlRegs = ctrlRegs;
  c->updateCtrlRegs = updateCtrlRegs;
  c->devRegs = ispCmdBufferDevReg;
  c->ctrlRegNum = ISP_CMD_CTRL_REG_NUM;
  c->updateCtrlRegNum = ISP_CMD_UPDATE_CTRL_REG_NUM;
  c->devRegNum = c->fixedNum = ISP_CMD_DEV_REG_NUM;
  if (!createAreas(c, b)) {
    trace(0, ICMD_ERROR, "%s (CmdBufferBufferAreaCreate failed)\n", __func__);
    destroyBuffer(c, b);
    return nullptr;
  }
  memsetAreas(c, b);
  return b;
}

// Frees the maps and the context but not the command buffer, which the caller must have destroyed
// before. Maps not yet allocated are null, so Init can call it from any of its failure paths.
void freeContext(Ctx *c) {
  if (c->map) osFree(c->map);
  if (c->insertMap) osFree(c->insertMap);
  memset(c, 0, sizeof *c);
  osFree(c);
}

// ---- Operations (the front checks the handle) ----

RESULT writeReg(Ctx *c, uint32_t offset, uint32_t value) {
  // Direct registers bypass the image, the mutex and the destroying check, and take effect at once
  // instead of with the next run list.
  if (IspCmdBufferIsDirectWrite(c->selMode, offset)) {
    hwWrite(c, offset, value);
    return RET_SUCCESS;
  }
  value = cmdbuf::rewrite(offset, value);
  CmdBuffer_t *b = c->pCmdBuffer;
  osMutexGuard g(&b->mutex);
  if (!g.ok()) {
    trace(0, ICMD_ERROR, "%s: osMutexLock failed \n", __func__);
    return RET_FAILURE;
  }
  if (c->state == ISP_CMD_STATE_DESTROYING) {
    trace(0, ICMD_ERROR, "%s error: fe is destoried!", __func__);
    return ISP_CMD_RET_DESTROYED;
  }
  // The image also takes over the masked bits already set in hardware, so that this device's next
  // run list does not clear them. With 0x80 set in hardware and 0x100 written, both the register
  // and the image get 0x180. A value with none of these bits skips this and changes the image
  // only.
  if (offset == kSensorCtrl && (value & kSensorMask)) {
    // These bits reach the hardware at once, for whichever device runs.
    const uint32_t hw = hwRead(c, kSensorCtrl);
    hwWrite(c, kSensorCtrl, hw | (value & kSensorMask));
    value |= hw & kSensorMask;
    trace(0, ICMD_DBG, "%s tmpVal 0x%08x, val 0x%08x.\n", __func__, hw, value);
  }
  // writeTable accepts exactly this many words, so the count has to be written before the table.
  // Only the low 16 bits count: 0x10005 gives 5. The image row still receives the value unchanged.
  if (offset == ISP_CMD_VAR_TABLE_COUNT_REG) {
    // The used count never exceeds the table's room.
    IspCmdBufferTable_t &t = b->tables[ISP_CMD_VAR_TABLE];
    const uint32_t n = value & 0xffff;
    t.realUsedNum = static_cast<uint16_t>(n < t.words ? n : t.words);
  }
  // One write of 0x1300 is spread over up to three control slots, each losing bits the previous
  // one carried. For 0x180b001 the update slot gets 0x809001, the request slot 0x8001 and the
  // register's own slot 1. A write without those bits leaves the two extra slots as they were.
  if (offset == kMiCtrl) {
    if (value & kMiUpdateBits) {
      value &= ~kMiUpdateDropped;
      b->refreshCtrlRegs[ISP_CMD_SLOT_MI_UPDATE] = write(kMiCtrl, value);
      value &= ~(kMiUpdateBits & ~kMiUpdateDropped);
    }
    if (value & kMiRequest) {
      b->refreshCtrlRegs[ISP_CMD_SLOT_MI_REQUEST] = write(kMiCtrl, value);
      value &= ~kMiRequest;
    }
  }
  const IspCmdBufferMapSlot_t &s = slotOf(c, offset);
  switch (s.cls) {
    case ISP_CMD_CLASS_UNLISTED:
      trace(0, ICMD_ERROR, "%s: unsupport register 0x%04x update \n", __func__, offset);
      return RET_SUCCESS;
    case ISP_CMD_CLASS_TABLE:
      // A table's data register takes whole tables only: one word would land in no row.
      trace(0, ICMD_ERROR, "%s: table register 0x%04x takes whole tables only\n", __func__, offset);
      return RET_NOT_SUPPORT;
    default: *entryOf(b->refreshFullRegs.regCmdBuffer, b->refreshCtrlRegs, s) = write(offset, value); return RET_SUCCESS;
  }
}

RESULT readReg(Ctx *c, uint32_t offset, uint32_t *value) {
  CmdBuffer_t *b = c->pCmdBuffer;
  if (offset == kReadBack) {
    *value = ringNext(b);
    return RET_SUCCESS;
  }
  // Offsets above 0x7fff also count as unlisted and read as 0, because hwRead refuses them.
  const IspCmdBufferMapSlot_t &s = slotOf(c, offset);
  if (s.cls == ISP_CMD_CLASS_UNLISTED) {
    trace(0, ICMD_DBG, "%s: unsupport or read only register 0x%04x update \n", __func__, offset);
    *value = hwRead(c, offset);
    return RET_SUCCESS;
  }
  if (s.cls == ISP_CMD_CLASS_TABLE) {
    // A data port reads its table's next word.
    if (!tableRead(b, offset, value)) *value = 0;
    return RET_SUCCESS;
  }
  return readImaged(c, b->refreshFullRegs.regCmdBuffer, b->refreshCtrlRegs, offset, value);
}

RESULT writeTable(Ctx *c, uint32_t offset, const uint32_t *values, uint16_t count) {
  CmdBuffer_t *b = c->pCmdBuffer;
  const IspCmdBufferMapSlot_t &s = slotOf(c, offset);
  if (s.cls != ISP_CMD_CLASS_TABLE) {
    trace(0, ICMD_ERROR, "%s: register 0x%04x is no table's data register\n", __func__, offset);
    return RET_FAILURE;
  }
  osMutexGuard g(&b->mutex);
  if (!g.ok()) {
    trace(0, ICMD_ERROR, "%s: osMutexLock failed \n", __func__);
    return RET_FAILURE;
  }
  IspCmdBufferTable_t &t = b->tables[s.index];
  // The expected count is the full table size, except for the variable table once its count
  // register has been written. A mismatch changes nothing, so the previous table stays in force.
  if (count != t.realUsedNum) {
    trace(0, ICMD_ERROR, "%s: regCount number mismatch with default, tblindex %d regCount %d realUsedNum %d\n", __func__,
          s.index, count, t.realUsedNum);
    return RET_FAILURE;
  }
  // Fills the copy that newest() does not return and flips the selector last, so the former table
  // stays intact until the new one is complete. Of two writes between builds, only the second
  // reaches a run list.
  Entry *target = t.selector == 1 ? t.bufB : t.bufA;
  for (uint16_t i = 0; i < count; i++) target[i] = write(offset, values[i]);
  // A shorter table leaves no words of an older, longer one behind.
  fill(target + count, t.words - count, kNop);
  t.readPos = 0;
  t.dirty = 1;
  t.selector = t.selector == 1 ? 0 : 1;
  return RET_SUCCESS;
}

// Lays the list out as fixed rows, tables, control area, padding and end mark. Fixed and control
// rows are overwritten on each build, so patches made by writeRun last for one list only.
RESULT build(Ctx *c, uint32_t selector) {
  CmdBuffer_t *b = c->pCmdBuffer;
  IspCmdBufferList_t *run = selector == 1 ? &b->runningFullRegs2 : &b->runningFullRegs;
  osMutexGuard g(&b->mutex);
  if (!g.ok()) {
    trace(0, ICMD_ERROR, "%s: osMutexLock failed \n", __func__);
    return RET_FAILURE;
  }
  b->currRun = run;
  Entry *list = run->regCmdBuffer;
  memcpy(list, b->refreshFullRegs.regCmdBuffer, ISP_CMD_DEV_REG_NUM * sizeof(Entry));
  uint32_t pos = ISP_CMD_DEV_REG_NUM;
  for (uint32_t i = 0; i < b->tableNum; i++) {
    IspCmdBufferTable_t &t = b->tables[i];
    // The rows of an unchanged table are still in the list from an earlier build, so they are sent
    // again without a copy. This relies on the same list being built each time, as
    // IspCmdBufferGetRunBuffer does: the mark is kept per table, not per list. The position moves
    // on either way, since each table has a fixed place.
    if (t.dirty) {
      t.dirty = 0;
      memcpy(list + pos, newest(t), t.words * sizeof(Entry));
    }
    pos += t.words;
  }
  run->ctrlArea = list + pos;
  b->currCtrl = run->ctrlArea;
  memcpy(list + pos, b->refreshCtrlRegs, ISP_CMD_CTRL_AREA * sizeof(Entry));
  pos += ISP_CMD_CTRL_AREA;
  // Makes the entry count even with the end mark as the last entry. At position 10 a no-operation
  // goes to 10 and the end to 11; at position 11 the end goes straight there. Both lists count 12
  // entries.
  if (pos % 2 == 0) list[pos++] = kNop;
  list[pos++] = {ISP_CMD_END, 0};
  run->currCmdNum = pos;
  run->cmdNumMax = b->refreshFullRegs.cmdNumMax;
  trace(0, ICMD_DBG, " %s currCmdNum = 0x%x\n", __func__, pos);
  // Write-once bits go out in exactly one run list.
  const IspCmdBufferMapSlot_t &wo = c->map[kWoReg / 4];
  // Cleared after the copy, in the image only, so the list just built still carries them: an image
  // value of 0xa3 is sent once and leaves 1 behind. Clearing earlier would lose the bits
  // altogether.
  if (wo.cls != ISP_CMD_CLASS_UNLISTED) entryOf(b->refreshFullRegs.regCmdBuffer, b->refreshCtrlRegs, wo)->value &= ~kWoBits;
  b->refreshCtrlRegs[kMiSlot].value &= ~kMiWoBits;
  return RET_SUCCESS;
}

RESULT readRun(Ctx *c, uint32_t offset, uint32_t *value) {
  CmdBuffer_t *b = c->pCmdBuffer;
  if (offset == kReadBack) {
    *value = ringNext(b);
    return RET_SUCCESS;
  }
  // Run registers exist only after the first build, which sets currRun and currCtrl.
  if (!b->currRun) return RET_FAILURE;  // nothing built yet
  const IspCmdBufferMapSlot_t &s = slotOf(c, offset);
  if (s.cls == ISP_CMD_CLASS_UNLISTED || s.cls == ISP_CMD_CLASS_TABLE) {
    trace(0, ICMD_ERROR, "%s: unsupport register 0x%04x update \n", __func__, offset);
    *value = hwRead(c, offset);
    return RET_SUCCESS;
  }
  const RESULT rc = readImaged(c, b->currRun->regCmdBuffer, b->currCtrl, offset, value);
  // The request bit was split off into its own slot, so it is merged back to let the caller see
  // it. If no request was recorded, that slot is a no-operation with value 0 and adds nothing.
  if (rc == RET_SUCCESS && offset == kMiCtrl) *value |= b->currCtrl[ISP_CMD_SLOT_MI_REQUEST].value;
  return rc;
}

// Patches the list built last and leaves the image alone, so it has to follow
// IspCmdBufferGetRunBuffer and precede the fetch. Unlike writeReg it does not pass values through
// cmdbuf::rewrite.
RESULT writeRun(Ctx *c, uint32_t offset, uint32_t value) {
  CmdBuffer_t *b = c->pCmdBuffer;
  if (IspCmdBufferIsDirectWrite(c->selMode, offset)) {
    hwWrite(c, offset, value);
    return RET_SUCCESS;
  }
  if (c->state == ISP_CMD_STATE_DESTROYING) {
    trace(0, ICMD_ERROR, "%s error: fe is destoried!", __func__);
    return ISP_CMD_RET_DESTROYED;
  }
  if (!b->currRun) return RET_FAILURE;
  if (offset == kMiCtrl) {
    if (value & kMiUpdateBits) value &= ~kMiUpdateDropped;
    // Same split as in writeReg, but here the update slot collects bits while the request slot is
    // replaced. Writing 0x9001 ORs 0x9001 into the first, sets the second to 0x8001 and leaves 1
    // for the register's own slot. Both extra slots keep the command word that build copied.
    b->currCtrl[ISP_CMD_SLOT_MI_UPDATE].value |= value;
    value &= ~(kMiUpdateBits & ~kMiUpdateDropped);
    b->currCtrl[ISP_CMD_SLOT_MI_REQUEST].value = value;
    value &= ~kMiRequest;
  }
  const IspCmdBufferMapSlot_t &s = slotOf(c, offset);
  if (s.cls == ISP_CMD_CLASS_UNLISTED || s.cls == ISP_CMD_CLASS_TABLE) {
    trace(0, ICMD_ERROR, "%s: unsupport register 0x%04x update \n", __func__, offset);
    return RET_SUCCESS;
  }
  *entryOf(b->currRun->regCmdBuffer, b->currCtrl, s) = write(offset, value);
  return RET_SUCCESS;
}

// The front's handle check.
Ctx *checked(IspCmdBufferHandle_t h, const char *name) {
  if (!h || !h->pCmdBuffer) {
    trace(0, ICMD_API_ERROR, "%s hIspCmdBuffer pointer is NULL!\n", name);
    return nullptr;
  }
  return h;
}

}  // namespace

extern "C" {

// cfg->handle is set only on success, and each failure path releases what was obtained so far. A
// missing HAL handle is accepted: direct writes are then dropped and hardware reads give 0.
RESULT IspCmdBufferInit(IspCmdBufferConfig_t *cfg) {
  trace(0, ICMD_API_INFO, "%s (enter)\n", __func__);
  if (!cfg) return RET_FAILURE;
  if (cfg->vid > ISP_CMD_MAX_VID) {
    trace(0, ICMD_API_ERROR, "%s Line: %d, VID %d is outof range!\n", __func__, __LINE__, cfg->vid);
    return RET_FAILURE;
  }
  auto *c = static_cast<Ctx *>(osMalloc(sizeof(Ctx)));
  if (!c) {
    trace(0, ICMD_API_ERROR, "%s (allocating ISP CMD Buffer context failed)\n", __func__);
    return RET_FAILURE;
  }
  memset(c, 0, sizeof *c);
  if (!cfg->mmbHandle) {
    trace(0, ICMD_API_ERROR, "%s (hHalHandle context failed)\n", __func__);
    freeContext(c);
    return RET_FAILURE;
  }
  c->mmbHandle = cfg->mmbHandle;
  c->halHandle = cfg->halHandle;
  c->selMode = cfg->selMode;
  c->ispId = cfg->ispId;
  c->map = static_cast<IspCmdBufferMapSlot_t *>(osMalloc(ISP_CMD_MAP_SLOTS * sizeof(IspCmdBufferMapSlot_t)));
  if (!c->map) {
    trace(0, ICMD_API_ERROR, "%s (allocating ISP hash Map Table failed)\n", __func__);
    freeContext(c);
    return RET_FAILURE;
  }
  c->insertMap = osMalloc(8);
  if (!c->insertMap) {
    trace(0, ICMD_API_ERROR, "%s (allocating ISP insert hash Map Table failed)\n", __func__);
    freeContext(c);
    return RET_FAILURE;
  }
  CmdBuffer_t *b = createBuffer(c);
  if (!b) {
    trace(0, ICMD_API_ERROR, "%s (Creating CMD Buffer failed)\n", __func__);
    freeContext(c);
    return RET_FAILURE;
  }
  // Has to follow createBuffer, whose memsetAreas fills the map this walks through.
  defaults(c, b);
  c->initialised = 1;
  c->state = ISP_CMD_STATE_READY;
  c->vid = cfg->vid;
  cfg->handle = c;
  trace(0, ICMD_API_INFO, "%s (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT IspCmdBufferDeinit(IspCmdBufferHandle_t c) {
  if (!c) {
    trace(0, ICMD_API_ERROR, "%s pIspCmdBufferCtx context pointer is NULL!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  if (c->vid > ISP_CMD_MAX_VID) {
    trace(0, ICMD_API_ERROR, "%s Line: %d, VID %d is outof range!\n", __func__, __LINE__, c->vid);
    return RET_INVALID_PARM;
  }
  c->initialised = 0;
  // Set before the areas are freed, because register accesses test this state to refuse work.
  c->state = ISP_CMD_STATE_DESTROYING;
  c->vid = 0;
  if (c->pCmdBuffer) destroyBuffer(c, c->pCmdBuffer);
  c->pCmdBuffer = nullptr;
  freeContext(c);
  return RET_SUCCESS;
}

RESULT IspCmdBufferWriteReg(IspCmdBufferHandle_t h, uint32_t offset, uint32_t value) {
  Ctx *c = checked(h, __func__);
  return c ? writeReg(c, offset, value) : RET_WRONG_HANDLE;
}

RESULT IspCmdBufferReadReg(IspCmdBufferHandle_t h, uint32_t offset, uint32_t *value) {
  Ctx *c = checked(h, __func__);
  if (!c || !value) return RET_WRONG_HANDLE;
  return readReg(c, offset, value);
}

RESULT IspCmdBufferWriteTblAll(IspCmdBufferHandle_t h, uint32_t offset, const uint32_t *values, uint16_t count) {
  Ctx *c = checked(h, __func__);
  if (!c) return RET_WRONG_HANDLE;
  if (!values) {
    trace(0, ICMD_API_ERROR, "%s pVal pointer is NULL!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  return writeTable(c, offset, values, count);
}

RESULT IspCmdBufferReadTbl(IspCmdBufferHandle_t h, uint32_t offset, uint32_t *value) {
  Ctx *c = checked(h, __func__);
  if (!c || !value) return RET_WRONG_HANDLE;
  // With no table behind the offset *value stays as the caller left it, whereas readReg sets it to
  // 0.
  tableRead(c->pCmdBuffer, offset, value);
  return RET_SUCCESS;
}

RESULT IspCmdBufferGetRunBuffer(IspCmdBufferHandle_t h, IspCmdBufferRunInfo_t *info, uint8_t pingPong) {
  (void)pingPong;  // one run buffer serves both
  trace(0, ICMD_API_INFO, "%s (enter)\n", __func__);
  if (!h || !h->pCmdBuffer || !info) {
    trace(0, ICMD_API_ERROR, "%s pIspCmdBufferCtx context pointer is NULL!\n", __func__);
    return RET_WRONG_HANDLE;
  }
  // Rebuilds the list in place, so the previous one must have been fetched by now. The info then
  // gives the same memory twice, as a bus address for the start engine and as a pointer for the
  // CPU.
  if (const RESULT rc = build(h, 0); rc != RET_SUCCESS) {
    trace(0, ICMD_API_ERROR, "%s (CmdBuffer Update RunBuffer failed)\n", __func__);
    return rc;
  }
  const IspCmdBufferList_t &run = h->pCmdBuffer->runningFullRegs;
  *info = {run.currCmdNum, run.cmdDmaAddr, run.regCmdBuffer};
  trace(0, ICMD_API_INFO, "%s (exit)\n", __func__);
  return RET_SUCCESS;
}

RESULT IspCmdBufferReadRunReg(IspCmdBufferHandle_t h, uint32_t offset, uint32_t *value) {
  Ctx *c = checked(h, __func__);
  if (!c || !value) return RET_WRONG_HANDLE;
  return readRun(c, offset, value);
}

RESULT IspCmdBufferWriteRunReg(IspCmdBufferHandle_t h, uint32_t offset, uint32_t value) {
  Ctx *c = checked(h, __func__);
  return c ? writeRun(c, offset, value) : RET_WRONG_HANDLE;
}

RESULT IspCmdBufferFillReadBack(IspCmdBufferHandle_t h) {
  Ctx *c = checked(h, __func__);
  if (!c) return RET_WRONG_HANDLE;
  CmdBuffer_t *b = c->pCmdBuffer;
  // Reads one and the same register once per ring word and rewinds afterwards, so later reads of
  // 0x2114 replay the words in the order they came.
  for (uint32_t i = 0; i < b->fixedRegSize; i++) b->fixedRegBuffer[i] = hwRead(c, kReadBack);
  b->fixedRegPos = 0;
  return RET_SUCCESS;
}

uint32_t IspCmdBufferClassOf(IspCmdBufferHandle_t h, uint32_t offset) {
  if (!h || !h->map || offset > 0x7fff) return ISP_CMD_CLASS_UNLISTED;
  return h->map[offset / 4].cls;
}

}  // extern "C"

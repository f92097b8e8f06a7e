// The one runner of the device, buffer, sensor and system rows, and the device and system
// hooks that keep state: the handle table, each device's resource blocks, the bus monitor's
// settings, the compatibility flag.
#include <atomic>

#include "brn_io.h"
#include "brn_printf.h"
#include "control_atm.h"
#include "control_buffer.h"
#include "control_device.h"
#include "control_device_rows.h"
#include "control_module_rows.h"
#include "control_sensor_rows.h"
#include "trace.h"

USE_TRACER(CNTRL_API_INFO);
USE_TRACER(CNTRL_API_ERR);
CREATE_TRACER(CTRL_SENSOR_INFO, "CTRL_SENSOR_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(CTRL_SENSOR_ERROR, "CTRL_SENSOR_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace control {
namespace {

using rows::Row;

// Searches the device table first, then the sensor table, so an id present in both would get its
// device row. The pointer leads into a constant table and stays valid. Null becomes
// RET_NOT_SUPPORT in runRow and false in hasDeviceRow.
const Row *rowOf(uint32_t id) {
  for (const Row &r : device::kRows)
    if (r.id == id) return &r;
  for (const Row &r : sensor::kRows)
    if (r.id == id) return &r;
  return nullptr;
}

// The row's text is used as the format string itself, so its conversions must match the arguments
// passed here: one int for the result, and a second for the instance only with ResultInstance. A
// row without a text fails silently here; notifyRegister, for one, traces its own failures.
void printFailure(const Row &r, RESULT rc, uint32_t instance) {
  if (!r.failure) return;
  const int a = static_cast<int>(rc), b = static_cast<int>(instance);
  switch (r.sink) {
    case rows::Sink::Api: trace(0, CNTRL_API_ERR, r.failure, a); break;
    case rows::Sink::Sensor:
      if (r.failArgs == rows::FailArgs::ResultInstance) trace(0, CTRL_SENSOR_ERROR, r.failure, a, b);
      else trace(0, CTRL_SENSOR_ERROR, r.failure, a);
      break;
    case rows::Sink::Console:
    case rows::Sink::Buffer: brn_printf(r.failure, a); break;
  }
}

// A device's resource blocks, so a free reaches only what an allocation of that device gave.
constexpr uint32_t kMaxResBlocks = 64;
// Only addr[0] to addr[n - 1] are valid, in no fixed order, because a free moves the last entry
// into the gap.
struct ResBlocks {
  uint32_t addr[kMaxResBlocks];
  uint32_t n;
};
// Indexed by instance without a check in the hooks: runRow has refused an instance of
// MBOX_INSTANCE_COUNT or more before any of them runs. Static storage starts every list empty.
ResBlocks resBlocks[MBOX_INSTANCE_COUNT];

// Gives the index within this instance's list, or -1, so a block held by another instance is not
// found.
int32_t findBlock(uint32_t instance, uint32_t addr) {
  const ResBlocks &b = resBlocks[instance];
  for (uint32_t i = 0; i < b.n; i++)
    if (b.addr[i] == addr) return static_cast<int32_t>(i);
  return -1;
}

// The bus monitor's settings of the last command 353; read by other instances' threads.
std::atomic<uint32_t> atmWords[3];

CamDeviceCtx_t *ctxOf(CamDeviceHandle_t h) { return static_cast<CamDeviceCtx_t *>(h); }

// Raw register access reaches one aligned word of the device's own ISP window; an address
// from Linux outside it is refused before the device is asked.
constexpr uint32_t kIspRegisterWindow = 0x10000;
// For example 0xFFFC, the last word of the window, passes, while 0xFFFE fails the alignment test
// and 0x10000 the range test.
bool ownIspWord(uint32_t addr) { return (addr & 3u) == 0 && addr < kIspRegisterWindow; }

constexpr uint32_t kFusaEvent = ISP_NOTIFY_EVENT_ISP_FUSA;
constexpr uint32_t kAutoCtrlEvent = ISP_NOTIFY_EVENT_SW_EXCEPTION_AUTO_CTRL;
// Adapts the enum-typed callback to NotifyEventCbFunc, which takes a plain number. The device
// argument is the handle that notifyRegister gave as context; the instance is looked up from it
// when the event arrives.
void notifyEvent(const ispNotifyEventId_t e, void *data, void *device) {
  NotifyEventCbFunc(static_cast<uint32_t>(e), data, device);
}

constexpr uint8_t kOutputPaths = 0x0F;  // the HDR raw path (bit 4) does not count
// Index 0 and 1 serve both the resizer selector and the pipe number of a soft reset, so the reset
// register of pipe 1 is at 0x88510000 + 0x14 = 0x88510014.
constexpr uint32_t kResizerBase[2] = {0x88500000u, 0x88510000u};
constexpr uint32_t kResetOffset = 0x14;

}  // namespace

// Finds the row, checks instance and payload size, runs the row's hook on a local answer buffer
// and copies that buffer back only on success. The hooks rely on these checks and read their words
// without testing the size again.
RESULT runRow(payload_template *p, uint32_t id) {
  if (!p) return RET_NULL_POINTER;
  const Row *r = rowOf(id);
  if (!r) return RET_NOT_SUPPORT;
  const uint32_t instance = mbox_instance_of(p);
  // Must come before gInst is indexed below, and before a hook indexes resBlocks.
  if (instance >= MBOX_INSTANCE_COUNT) return RET_INVALID_PARM;
  // The words a command reads or answers must lie inside what the sender sent.
  if (p->payload_size < r->need || p->payload_size > MBOX_MAX_PAYLOAD) {
    trace(0, CNTRL_API_ERR, "command %u: payload of %u bytes, %u needed\n", id, p->payload_size, r->need);
    return RET_WRONG_CONFIG;
  }
  // The buffer starts with the payload's own bytes, so whatever a hook leaves unwritten goes back
  // as it came. Its 8-byte alignment lets hooks write typed records through a pointer. A row with
  // outSize 0 copies nothing either way; outSize must not exceed kMaxAnswer.
  alignas(8) uint8_t answer[rows::kMaxAnswer];
  memcpy(answer, p->payload + r->outOff, r->outSize);
  // The handle may be null here and is not refused: create depends on running with an empty slot.
  rows::Call c{gInst[instance], instance, p, answer};
  const RESULT rc = r->call(c);
  // After a failure the partly written answer is dropped and the payload keeps the sender's bytes.
  if (rc == RET_SUCCESS) memcpy(p->payload + r->outOff, answer, r->outSize);
  else printFailure(*r, rc, instance);
  return rc;
}

// Also true for sensor commands, since rowOf searches both tables.
bool hasDeviceRow(uint32_t id) { return rowOf(id) != nullptr; }

namespace device {

// The slot is filled only after the device exists, so a failed create leaves it empty and the
// command can be sent again.
RESULT create(Call &c) {
  (void)CamDeviceInit(nullptr);
  // A second create on a live slot would lose the first device for good.
  if (gInst[c.instance]) {
    trace(0, CNTRL_API_ERR, "instance %u already holds a device\n", c.instance);
    return RET_WRONG_STATE;
  }
  // The record follows the instance word directly, hence byte 4; the row's need of 4 + sizeof
  // covers it.
  const auto k = c.at<CamDeviceCreateConfig>(4);
  trace(0, CNTRL_API_INFO, " %s %d MCM MODE:%d\n", "ControlKvoCamDeviceCreate", 2306, static_cast<int>(k.mcmOperation));
  CamDeviceHandle_t h = nullptr;
  const RESULT rc = KvoCamDeviceCreate(&k, &h);
  // The release store pairs with the acquire load in instanceOfHandle: a thread that finds the
  // handle there also sees the writes made while the device was created.
  if (rc == RET_SUCCESS) __atomic_store_n(&gInst[c.instance], h, __ATOMIC_RELEASE);
  return rc;
}

// The order matters: blocks first, then the device, then the slot, then what is kept per instance
// outside the device.
RESULT destroy(Call &c) {
  // The blocks Linux left allocated go with the device: the last device's allocator refuses to
  // close over blocks still out, and the destroy stopped half done (the device undone, its slot
  // and instance kept).
  ResBlocks &b = resBlocks[c.instance];
  while (c.h && b.n > 0) (void)KvoCamDeviceFreeResMemory(c.h, b.addr[--b.n]);
  const RESULT rc = KvoCamDeviceDestroy(c.h);
  // A refused destroy keeps the handle in its slot, so later commands still reach the device and
  // the destroy can be repeated.
  if (rc != RET_SUCCESS) return rc;
  // Later commands and the event callbacks' search must not meet the freed device.
  __atomic_store_n(&gInst[c.instance], nullptr, __ATOMIC_RELEASE);
  resBlocks[c.instance].n = 0;
  // These are kept by instance number rather than by handle, so they are dropped here before
  // another device takes the same slot.
  releasePoolLists(c.instance);
  module::forgetTestPattern(c.instance);
  return rc;
}

// Switches the bus monitor on the edges of streaming, then passes the mask on. With output paths,
// 0 to 0x01 starts it, 0x01 to 0x03 leaves it alone and 0x03 to 0 stops it; a start from 0 to 0x10
// does not count. The monitor's own result does not affect the answer.
RESULT setPathStreaming(Call &c) {
  const uint8_t mask = c.byte(4);
  if (CamDeviceCtx_t *d = ctxOf(c.h)) {
    // Read before the device call below, because the edge is judged against the mask in force
    // until now.
    const uint8_t old = d->pathStreamingMask;
    if (old == 0 && (mask & kOutputPaths))
      (void)busMonitor(d->ispHwId, d->workMode, atmWords[1].load(std::memory_order_relaxed),
                       atmWords[2].load(std::memory_order_relaxed), true);
    else if (old != 0 && !(mask & kOutputPaths))
      (void)busMonitor(d->ispHwId, d->workMode, 0, 0, false);
  }
  return KvoCamDeviceSetPathStreaming(c.h, &mask);
}

// Answers two words at payload bytes 8 to 15; the first is the address that a later free must
// name.
RESULT allocResMemory(Call &c) {
  const uint32_t size = c.word(1);
  if (size == 0) return RET_WRONG_CONFIG;
  uint32_t *out = c.answer<uint32_t>();
  ResBlocks &b = resBlocks[c.instance];
  // Refused before the device is asked: a 65th block could not be recorded, and freeResMemory
  // would then never accept its address.
  if (b.n == kMaxResBlocks) return RET_OUT_OF_MEMORY;
  const RESULT rc = KvoCamDeviceAllocResMemory(c.h, size, &out[0], &out[1]);
  if (rc == RET_SUCCESS) b.addr[b.n++] = out[0];
  return rc;
}

// An address that is unknown, already freed or held by another instance gets RET_FAILURE without a
// device call.
RESULT freeResMemory(Call &c) {
  const uint32_t addr = c.word(1);
  const int32_t at = findBlock(c.instance, addr);
  if (at < 0) return RET_FAILURE;
  const RESULT rc = KvoCamDeviceFreeResMemory(c.h, addr);
  if (rc == RET_SUCCESS) {
    ResBlocks &b = resBlocks[c.instance];
    // Fills the gap with the last entry: freeing A from {A, B, C} gives {C, B} with n = 2. If the
    // block is itself the last one, the entry is assigned to itself and only n drops.
    b.addr[at] = b.addr[--b.n];
  }
  return rc;
}

RESULT writeRegister(Call &c) {
  if (!ownIspWord(c.word(1))) return RET_INVALID_PARM;
  return KvoCamDeviceWriteRegister(c.h, c.word(1), c.word(2));
}

RESULT readRegister(Call &c) {
  if (!ownIspWord(c.word(1))) return RET_INVALID_PARM;
  return KvoCamDeviceReadRegister(c.h, c.word(1), c.answer<uint32_t>());
}

// Only the leading part the device reads comes from the payload: the device reads no field
// past it, so it is handed this part where the call names the whole record.
RESULT configMetadata(Call &c) {
  alignas(CamDeviceMetadataConfig_t) uint8_t head[kMetadataReadSize];
  // Reads payload bytes 4 to 415, which the row's need of 4 + 412 = 416 guarantees.
  memcpy(head, c.p->payload + 4, sizeof head);
  return KvoCamDeviceConfigMetadata(c.h, reinterpret_cast<const CamDeviceMetadataConfig_t *>(head));
}

RESULT notifyRegister(Call &c) {
  const uint32_t event = c.word(1);
  // Only these two are accepted because NotifyEventCbFunc knows a data size for them alone and
  // drops other events with a warning.
  if (event != kFusaEvent && event != kAutoCtrlEvent) {
    trace(0, CNTRL_API_ERR, "cannot support EventId: %d\n", static_cast<int>(event));
    return RET_NOT_SUPPORT;
  }
  ispNotifyEventId_t e;
  memcpy(&e, &event, sizeof e);
  const RESULT rc = KvoCamDeviceIspNotifyRegisterEventCb(c.h, e, notifyEvent, c.h);
  if (rc != RET_SUCCESS) trace(0, CNTRL_API_ERR, "Cam device can not Register FUSA eventcb, the result is %d.\n", rc);
  return rc;
}

// A failed selection is only printed; the command is still answered with success.
RESULT selectFmc(Call &c) {
  if (SelectFMCID(c.byte(4)) != RET_SUCCESS) brn_printf("%s: failed to get the FMC ID\n", "copy_FMC_ID");
  return RET_SUCCESS;
}

// The row requires just 4 bytes, so word 0 can be read at once, while byte 8 and word 3 (bytes 12
// to 15) need the 16-byte test.
RESULT i2cInit(Call &c) {
  // Words past the payload trace as 0.
  const bool full = c.p->payload_size >= 16;
  trace(0, CNTRL_API_INFO, "%s %d %d, %d \r\n", "ControlHalI2cInit", static_cast<int>(c.word(0)), full ? c.byte(8) : 0,
        full ? static_cast<int>(c.word(3)) : 0);
  return RET_SUCCESS;
}

// The settings are shared by all instances, and the last command wins. Storing them does not touch
// a running monitor: setPathStreaming passes words 1 and 2 on at its next start.
RESULT setAtm(Call &c) {
  for (uint32_t i = 0; i < 3; i++) atmWords[i].store(c.word(i), std::memory_order_relaxed);
  return RET_SUCCESS;
}

RESULT configResizer(Call &c) {
  const uint32_t w[5] = {c.word(0), c.word(1), c.word(2), c.word(3), c.word(4)};
  trace(0, CNTRL_API_INFO, " RESIZER = %d %d %d %d %d\n", int(w[0]), int(w[1]), int(w[2]), int(w[3]), int(w[4]));
  trace(0, CNTRL_API_INFO, "%s %d configure resizer \n", "copy_resizer_data", 3548);
  (void)configure_resizer(w[0], w[1], w[2], w[3], w[4]);
  return RET_SUCCESS;
}

// Passes the whole packet, because Isp_softReset takes the instance from it and derives the pipe.
RESULT softReset(Call &c) { return Isp_softReset(c.p); }

RESULT compatFlag(Call &c) {
  // Only the low byte counts: 0x101 gives 1 and 0x100 gives 0.
  const uint8_t flag = static_cast<uint8_t>(c.word(1) & 0xFF);
  __atomic_store_n(&LinuxCompatFlag, flag, __ATOMIC_RELAXED);
  trace(0, CNTRL_API_INFO, "Linux Compatible flag %d\n", flag);
  return RET_SUCCESS;
}

}  // namespace device

ControlAtmData_t atmData() {
  return {atmWords[0].load(std::memory_order_relaxed), atmWords[1].load(std::memory_order_relaxed),
          atmWords[2].load(std::memory_order_relaxed)};
}

}  // namespace control

namespace {
// The value of a resizer format code, or 0 for a code that writes nothing.
uint32_t resizerValue(uint32_t code) {
  // The result 0 doubles as "do not write", so a format whose register value were 0 could not be
  // added this way.
  switch (code) {
    case 0: return 0x50A;
    case 6: return 0x665;
    case 16:
    case 18: return 0x1A;
    default: return 0;
  }
}
}  // namespace

extern "C" {

// The two outputs are independent, and each is written only if its enable is exactly 1 and its
// format is known. Selector 0, enable1 1 and format1 6 write 0x665 to 0x88500000 + 0xC6C =
// 0x88500C6C. Any selector other than 0 takes the second base.
int configure_resizer(uint32_t selector, uint32_t enable1, uint32_t format1, uint32_t enable2, uint32_t format2) {
  const uint32_t base = control::kResizerBase[selector == 0 ? 0 : 1];
  if (enable1 == 1 && resizerValue(format1)) Brn_Out32(base + 0xC6C, resizerValue(format1));
  if (enable2 == 1 && resizerValue(format2)) Brn_Out32(base + 0x106C, resizerValue(format2));
  return RET_SUCCESS;
}

// The ISP of the instance's own pipe; a pipe without a reset register is refused.
int Isp_softReset(payload_template *packet) {
  if (!packet) return RET_NULL_POINTER;
  // Sixteen instances share a pipe: 0 to 15 give pipe 0, 16 to 31 give pipe 1, and 32 gives 2,
  // which is refused before it can index the two bases.
  const uint32_t pipe = mbox_instance_of(packet) / 16;
  if (pipe >= 2) {
    trace(0, CNTRL_API_ERR, "%s: pipe %u has no reset register\n", "Isp_softReset", pipe);
    return RET_INVALID_PARM;
  }
  trace(0, CNTRL_API_INFO, pipe == 0 ? "%s %d isp0\n" : "%s %d isp1\n", "Isp_softReset", pipe == 0 ? 3390 : 3396);
  const uint32_t reg = control::kResizerBase[pipe] + control::kResetOffset;
  // The register is held at 1 for the first sleep and then cleared. The calling thread blocks
  // through both sleeps, so the command's result comes only after them.
  Brn_Out32(reg, 1);
  (void)osSleep(2000);
  Brn_Out32(reg, 0);
  (void)osSleep(5000);
  return RET_SUCCESS;
}

// These C entry points each bind one identifier to runRow. The row is chosen by that constant, not
// by anything in the packet, so calling the wrong one reads the payload by another command's
// layout.
RESULT ControlKvoCamDeviceCreate(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_CREATE_INSTANCE); }
RESULT ControlKvoCamDeviceDestory(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_DESTORY); }
RESULT ControlKvoCamDeviceSetOutFormat(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SET_OUT_FORMAT); }
RESULT ControlKvoCamDeviceSetInFormat(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SET_IN_FORMAT); }
RESULT ControlKvoCamDeviceGetOutFormat(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_GET_OUT_FORMAT); }
RESULT ControlKvoCamDeviceGetInFormat(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_GET_IN_FORMAT); }
RESULT ControlKvoCamDeviceSetIspWindow(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SET_ISP_WINDOW); }
RESULT ControlKvoCamDeviceGetIspWindow(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_GET_ISP_WINDOW); }
RESULT ControlKvoCamDeviceConnectCamera(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_CONNECT_CAMERA); }
RESULT ControlKvoCamDeviceDisconnectCamera(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_DISCONNECT_CAMERA); }
RESULT ControlKvoCamDeviceStartStreaming(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_START_STREAMING); }
RESULT ControlKvoCamDeviceStopStreaming(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_STOP_STREAMING); }
RESULT ControlKvoCamDeviceSetPathStreaming(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SET_PATH_STREAMING); }
RESULT ControlKvoCamDeviceGetPathStreaming(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_GET_PATH_STREAMING); }
RESULT ControlKvoCamDeviceAllocResMemory(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_ALLOC_RES_MEMORY); }
RESULT ControlKvoCamDeviceFreeResMemory(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_FREE_RES_MEMORY); }
RESULT ControlKvoCamDeviceSwFastStop(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SwFastStop); }
RESULT ControlKvoCamDeviceHwSystemReset(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_HwSystemReset); }
RESULT ControlKvoCamDeviceSwFastStart(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SwFastStart); }
RESULT ControlKvoCamDeviceWriteRegister(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_WRITE_REGISTER); }
RESULT ControlKvoCamDeviceReadRegister(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_READ_REGISTER); }
RESULT ControlKvoCamDeviceConfigMetadata(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_IMAGE_SET_METADATA); }
RESULT ControlKvoCamDeviceNrRelocEnable(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_NrRelocEnable); }
RESULT ControlKvoCamDeviceNrRelocDisable(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_NrRelocDisable); }
RESULT ControlKvoCamDeviceSetIspLowPower(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SET_ISP_LOW_POWER); }
RESULT ControlKvoCamDeviceModuleAutoCtrlSetConfig(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_ModuleAutoCtrlSetConfig); }
RESULT ControlKvoCamDeviceModuleAutoCtrlGetConfig(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_ModuleAutoCtrlGetConfig); }
RESULT ControlKvoCamDeviceIspNotifyRegisterEventCb(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_Isp_Notifer_Register_EventCb); }
RESULT ControlKvoCamDeviceIspNotifyDeRegisterEventCb(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_Isp_Notifer_Deregister_EventCb); }
// The system commands take the same path, so their payload sizes are checked as well, even where
// the hook itself cannot fail.
RESULT copy_FMC_ID(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_FMC_ID_SELECT); }
RESULT ControlHalI2cInit(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_I2C_INIT); }
RESULT SetATM(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_SET_ATM); }
RESULT copy_resizer_data(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_CMD_CONFIG_RESIZER); }
RESULT set_rpu_fw_compatability_flag(payload_template *p) { return control::runRow(p, APU_2_RPU_MB_LINUX_COMPAT); }

}  // extern "C"

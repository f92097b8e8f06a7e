// The device, buffer and system commands as rows of the one wrapper (control_rows.h). Word n
// is the payload's word at byte 4n; word 0 is the instance. The hooks with state of their own
// (the handle table, the resource blocks, the pools' lists, the bus monitor) are in
// control_device.cpp and control_buffer.cpp.
#ifndef CONTROL_DEVICE_ROWS_H
#define CONTROL_DEVICE_ROWS_H

#include "cam_device.h"
#include "cam_device_module_api.h"
#include "control_rows.h"
#include "sensor_drv.h"

namespace control::device {

// The hooks need more than one device call, so they are functions rather than lambdas in the
// table. They are meant to be entered through runRow, which has checked the instance and the
// payload size; the handle in c may still be null.
RESULT create(rows::Call &c);
RESULT destroy(rows::Call &c);
RESULT setPathStreaming(rows::Call &c);
RESULT allocResMemory(rows::Call &c);
RESULT freeResMemory(rows::Call &c);
// Both register hooks test the address before the device sees it, which is why their rows do not
// call the device directly.
RESULT writeRegister(rows::Call &c);
RESULT readRegister(rows::Call &c);
RESULT configMetadata(rows::Call &c);
RESULT notifyRegister(rows::Call &c);
RESULT selectFmc(rows::Call &c);
RESULT i2cInit(rows::Call &c);
RESULT setAtm(rows::Call &c);
RESULT configResizer(rows::Call &c);
RESULT softReset(rows::Call &c);
RESULT compatFlag(rows::Call &c);
// From here on the hooks serve the buffer commands. Their rows name Sink::Buffer, so a failure
// text goes to brn_printf instead of the API tracer; the setup and release rows of the buffer
// management have no text and fail silently.
RESULT initBufChain(rows::Call &c);
RESULT deInitBufChain(rows::Call &c);
RESULT createBufPool(rows::Call &c);
RESULT destroyBufPool(rows::Call &c);
RESULT setupBufMgmt(rows::Call &c);
RESULT releaseBufMgmt(rows::Call &c);
RESULT dequeue(rows::Call &c);
RESULT enqueue(rows::Call &c);

using rows::Call;
using rows::Row;

// Total payload of a dequeue, including the two leading words. The answer begins at byte 8 and so
// takes 1057 - 8 = 1049 bytes, which the runner's answer buffer must be able to hold.
inline constexpr uint16_t kBufferRecordSize = 1057;
// The part of the per-frame metadata record the device reads (up to and with the colour
// matrix); the whole record is far larger than a payload.
inline constexpr uint32_t kMetadataReadSize =
    offsetof(CamDeviceMetadataConfig_t, metaInfo) + offsetof(CamDeviceMetadataInfo_t, histBins);
// Pins the layout shared with the sender. A change to the structures that moves histBins stops the
// build here instead of silently changing how many bytes the command requires, now 4 + 412 = 416.
static_assert(kMetadataReadSize == 412);

// Each row gives the identifier, the least payload size, the offset and size of the answer, the
// hook, the failure text or null, and where needed the sink. The least size must also cover the
// answer, since runRow copies it back into the same payload: ALLOC_RES_MEMORY answers 8 bytes at
// offset 8 and so asks for 16. A hook may read only what its row's least size covers. The lambdas
// capture nothing, so they can stand beside plain functions in a constant table.
inline constexpr Row kRows[] = {
    {APU_2_RPU_MB_CMD_CREATE_INSTANCE, 4 + sizeof(CamDeviceCreateConfig), 0, 0, create,
     "can not create kvo cam device, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_DESTORY, 4, 0, 0, destroy, "can not destory kvo cam device, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_SET_OUT_FORMAT, 8 + sizeof(CamDevicePipeOutFmt_t), 0, 0,
     [](Call &c) {
       // The record starts at byte 8, after the instance and the word handed on as the second
       // argument. The device is given the address of this local, which ends with the call. The
       // matching get command uses the same layout: its payload must already have room for the
       // record, which is then overwritten in place.
       const auto f = c.at<CamDevicePipeOutFmt_t>(8);
       return KvoCamDeviceSetOutFormat(c.h, c.word(1), &f);
     },
     "can not set cam device out format, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_SET_IN_FORMAT, 8 + sizeof(CamDevicePipeInFmt_t), 0, 0,
     [](Call &c) {
       const auto f = c.at<CamDevicePipeInFmt_t>(8);
       return KvoCamDeviceSetInFormat(c.h, c.word(1), &f);
     },
     "can not set cam device in format, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_GET_OUT_FORMAT, 8 + sizeof(CamDevicePipeOutFmt_t), 8, sizeof(CamDevicePipeOutFmt_t),
     [](Call &c) { return KvoCamDeviceGetOutFormat(c.h, c.word(1), c.answer<CamDevicePipeOutFmt_t>()); },
     "Cam device can not get out format, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_GET_IN_FORMAT, 8 + sizeof(CamDevicePipeInFmt_t), 8, sizeof(CamDevicePipeInFmt_t),
     [](Call &c) { return KvoCamDeviceGetInFormat(c.h, c.word(1), c.answer<CamDevicePipeInFmt_t>()); },
     "Cam device can not get in format, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_SET_ISP_WINDOW, 8 + sizeof(CamDeviceWindow_t), 0, 0,
     [](Call &c) {
       // Same layout as the formats: two words, then the record, so the least size is 8 + sizeof.
       const auto w = c.at<CamDeviceWindow_t>(8);
       return KvoCamDeviceSetIspWindow(c.h, c.word(1), &w);
     },
     "Cam device can not set ISP window, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_GET_ISP_WINDOW, 8 + sizeof(CamDeviceWindow_t), 8, sizeof(CamDeviceWindow_t),
     [](Call &c) { return KvoCamDeviceGetIspWindow(c.h, c.word(1), c.answer<CamDeviceWindow_t>()); },
     "Cam device can not get ISP window, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_CONNECT_CAMERA, 8, 0, 0,
     [](Call &c) {
       // The device takes the mask by address, so the word needs a local to point at.
       // Disconnecting takes no mask, and its row asks for the instance word only.
       const CamDeviceModuleEnableMask_t m = c.word(1);
       return KvoCamDeviceConnectCamera(c.h, &m);
     },
     "can not connect camera, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_DISCONNECT_CAMERA, 4, 0, 0, [](Call &c) { return KvoCamDeviceDisconnectCamera(c.h); },
     "can not dis connect camera, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_START_STREAMING, 5, 0, 0,
     [](Call &c) {
       // The mask is a single byte at offset 4, so 5 bytes are enough. Reading it as a word would
       // reach bytes 5 to 7, which a payload of the least size does not have.
       const uint8_t m = c.byte(4);
       return KvoCamDeviceStartStreaming(c.h, &m);
     },
     "can not streaming isp, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_STOP_STREAMING, 5, 0, 0,
     [](Call &c) {
       // Stop takes its mask in the same 5-byte form as start. Unlike SET_PATH_STREAMING, which
       // runs through a hook of its own, neither of the two switches the bus monitor here.
       const uint8_t m = c.byte(4);
       return KvoCamDeviceStopStreaming(c.h, &m);
     },
     "can not stop streaming isp, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_SET_PATH_STREAMING, 5, 0, 0, setPathStreaming,
     "Cam device can not set Path Streaming, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_GET_PATH_STREAMING, 5, 4, 1,
     [](Call &c) { return KvoCamDeviceGetPathStreaming(c.h, c.answer<uint8_t>()); },
     "Cam device can not get Path Streaming, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_ALLOC_RES_MEMORY, 16, 8, 8, allocResMemory,
     "Cam device can not Allocate Res Memory, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_FREE_RES_MEMORY, 8, 0, 0, freeResMemory,
     "Cam device can not osFree Res Memory, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_WRITE_REGISTER, 12, 0, 0, writeRegister, "Cam device can not write register, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_READ_REGISTER, 12, 8, 4, readRegister, "Cam device can not read register, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_IMAGE_SET_METADATA, 4 + kMetadataReadSize, 0, 0, configMetadata,
     "Cam device can not set meta data, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_NrRelocEnable, 4, 0, 0, [](Call &c) { return KvoCamDeviceNrRelocEnable(c.h); },
     "can not enable NrReloc, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_NrRelocDisable, 4, 0, 0, [](Call &c) { return KvoCamDeviceNrRelocDisable(c.h); },
     "can not disable NrReloc, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_SwFastStop, 4, 0, 0, [](Call &c) { return KvoCamDeviceSwFastStop(c.h); },
     "Sw Fast Stop fail, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_HwSystemReset, 4, 0, 0, [](Call &c) { return KvoCamDeviceHwSystemReset(c.h); },
     "Hw System Reset fail, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_SwFastStart, 4, 0, 0, [](Call &c) { return KvoCamDeviceSwFastStart(c.h); },
     "Sw Fast Start fail, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_SET_ISP_LOW_POWER, 8, 0, 0, [](Call &c) { return KvoCamDeviceSetIspLowPower(c.h, c.word(1)); },
     "set low power fail, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_ModuleAutoCtrlSetConfig, 8, 0, 0,
     [](Call &c) {
       // This record follows the instance word directly, so it starts at byte 4, not 8. The least
       // size is the plain number 8, which leaves 4 bytes for it: if the type grows, the sizes of
       // this row and of the get row must grow too.
       const auto k = c.at<CamDeviceModuleAutoCtrlConfig_t>(4);
       return KvoCamDeviceModuleAutoCtrlSetConfig(c.h, &k);
     },
     "Cam device can not set module auto control config, the result is %d.\n"},
    {APU_2_RPU_MB_CMD_ModuleAutoCtrlGetConfig, 8, 4, sizeof(CamDeviceModuleAutoCtrlConfig_t),
     [](Call &c) { return KvoCamDeviceModuleAutoCtrlGetConfig(c.h, c.answer<CamDeviceModuleAutoCtrlConfig_t>()); },
     "Cam device can not get module auto control config, the result is %d.\r\n"},
    {APU_2_RPU_MB_CMD_FMC_ID_SELECT, 5, 0, 0, selectFmc, nullptr},
    // ISP notifications: 94 empties the safety slot that 93's 0x1011 shares with command 91
    {APU_2_RPU_MB_CMD_Isp_Notifer_Register_EventCb, 8, 0, 0, notifyRegister, nullptr},
    {APU_2_RPU_MB_CMD_Isp_Notifer_Deregister_EventCb, 8, 0, 0,
     [](Call &c) { return KvoCamDeviceFusaDeRegisterEventCb(c.h); },
     "Cam device can not Register FUSA eventcb, the result is %d.\n"},
    // Buffers
    {APU_2_RPU_MB_CMD_INIT_BUF_CHAIN, 8 + sizeof(CamDeviceBufChainConfig_t), 0, 0, initBufChain,
     "can not init kvo cam device buffer, the result is %d.\n", rows::Sink::Buffer},
    {APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN, 8, 0, 0, deInitBufChain,
     "can not de init kvo cam device buffer, the result is %d.\n", rows::Sink::Buffer},
    {APU_2_RPU_MB_CMD_GET_BUFFER_SIZE, 12, 8, 4,
     [](Call &c) { return KvoCamDeviceGetBufferSize(c.h, c.word(1), c.answer<uint32_t>()); },
     "can not get buffer size, the result is %d.\n", rows::Sink::Buffer},
    {APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL, 20, 0, 0, createBufPool,
     "can not create buffer pool, the result is %d.\n", rows::Sink::Buffer},
    {APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, 8, 0, 0, destroyBufPool,
     "can not destory buffer pool, the result is %d.\n", rows::Sink::Buffer},
    {APU_2_RPU_MB_CMD_SETUP_BUF_MGMT, 8, 0, 0, setupBufMgmt, nullptr, rows::Sink::Buffer},
    {APU_2_RPU_MB_CMD_RELEASE_BUF_MGMT, 8, 0, 0, releaseBufMgmt, nullptr, rows::Sink::Buffer},
    {APU_2_RPU_MB_CMD_DEQUE_BUFFER, kBufferRecordSize, 8, kBufferRecordSize - 8, dequeue,
     "Cam Device can not deque buffer, the result is %d.\n", rows::Sink::Buffer},
    {APU_2_RPU_MB_CMD_ENQUE_BUFFER, 13, 0, 0, enqueue, "Cam Device can not enque buffer, the result is %d.\n",
     rows::Sink::Buffer},
    {APU_2_RPU_MB_CMD_GET_BUFFER_MGMT, 12, 8, 4, [](Call &c) { return *c.answer<uint32_t>() = 0, RET_SUCCESS; },
     nullptr},
    // System commands: the answer is 0 once the payload holds their words
    {APU_2_RPU_MB_CMD_I2C_INIT, 4, 0, 0, i2cInit, nullptr},  // only traces its words
    {APU_2_RPU_MB_CMD_SET_ATM, 12, 0, 0, setAtm, nullptr},
    {APU_2_RPU_MB_CMD_CONFIG_RESIZER, 20, 0, 0, configResizer, nullptr},
    {APU_2_RPU_MB_CMD_SOFT_RESET, 4, 0, 0, softReset, nullptr},
    {APU_2_RPU_MB_LINUX_COMPAT, 8, 0, 0, compatFlag, nullptr},
};

// Checked while compiling, so a row that rowsSound rejects stops the build rather than failing
// when its command arrives. This needs the table and the check to remain constant expressions.
static_assert(rows::rowsSound(kRows, sizeof kRows / sizeof kRows[0]));

}  // namespace control::device

#endif

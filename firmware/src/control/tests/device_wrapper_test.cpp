// The device, buffer, sensor and system wrappers through the dispatcher's table on the real
// engine over the ISP model: per command the payload sent, the result, and which bytes of the
// reply changed; the mends' edge cases.
#include <stdlib.h>
#include <string.h>

#include <bit>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "cam_device_fixture.h"
#include "cam_engine_ctx.h"
#include "lumic_drv_api.h"
#include "control_cmd_table.h"
#include "control_device.h"
#include "control_device_rows.h"
#include "control_module_rows.h"
#include "control_sensor_rows.h"
#include "fake_sensor.h"
#include "fw_addr.h"
#include "kvo_mmb.h"
#include "calib_area.h"
#include "calib_memory.h"
#include "rtos_host.h"
#include "soc_bus.h"
#include "soc_isp.h"
#include "soc_sysctl.h"

namespace {

using camdevtest::inTask;

// The soft reset sleeps 7 s of kernel time.
const int kFastTick = (setenv("TALVERN_TICK_US", "200", 1), 0);

constexpr uint8_t kSent = 0xA5;

struct Packet {
  std::unique_ptr<payload_template> p = std::make_unique<payload_template>();
  Packet(uint32_t instance, uint32_t size) {
    memset(p.get(), 0, sizeof *p);
    memset(p->payload, kSent, sizeof p->payload);
    memcpy(p->payload, &instance, 4);
    p->payload_size = size;
  }
  template <class T>
  Packet &at(uint32_t off, const T &v) {
    memcpy(p->payload + off, &v, sizeof v);
    return *this;
  }
  Packet &word(uint32_t n, uint32_t v) { return at(4 * n, v); }
  template <class T>
  T get(uint32_t off) const {
    T v;
    memcpy(&v, p->payload + off, sizeof v);
    return v;
  }
  // The first and one-past-last offset (past the instance word) no longer as sent, or {0, 0}.
  std::pair<uint32_t, uint32_t> changed() const {
    uint32_t first = 0, last = 0;
    for (uint32_t i = 4; i < MBOX_MAX_PAYLOAD; i++)
      if (p->payload[i] != kSent) {
        if (!last) first = i;
        last = i + 1;
      }
    return {first, last};
  }
};

// The writes the system-control model logged from now on (the resizer and reset words).
struct ResetRecorder {
  size_t from = soc_sysctl_write_count();
  std::vector<std::pair<uint32_t, uint32_t>> writes() const {
    std::vector<std::pair<uint32_t, uint32_t>> w;
    for (size_t i = from; i < soc_sysctl_write_count(); i++) {
      SocSysctlWrite e;
      if (soc_sysctl_write_entry(i, &e) == 0 && (e.pa & 0xFFF00000u) == 0x88500000u) w.push_back({e.pa, e.value});
    }
    return w;
  }
  void clear() { from = soc_sysctl_write_count(); }
};

class DeviceWrappers : public camdevtest::Device {
 protected:
  void SetUp() override {
    // Once for the program, before the fixture counts the heap.
    static const bool selection = SensorDrvSelectionInit() == RET_SUCCESS;
    ASSERT_TRUE(selection);
    Device::SetUp();
    fake_sensor::reset();
    (void)CamDeviceInit(nullptr);  // the first create clears the table
    LinuxCompatFlag = 0;
    gInst[0] = connectedTpg();
  }
  void TearDown() override {
    // The fixture destroys its own devices; the table forgets them.
    for (CamDeviceHandle_t &h : gInst) h = nullptr;
    Device::TearDown();
  }
  RESULT dispatch(Packet &k, uint32_t id) {
    const ControlCmdHandler h = control::cmdEntry(id).handler;
    EXPECT_NE(h, nullptr) << id;
    return h ? inTask([&] { return h(k.p.get(), id); }) : RET_NOT_SUPPORT;
  }
  // Instance 0 takes the whole open region (8 KB) as one block and gives it back.
  void expectTheRegionWhole() {
    Packet a(0, 16);
    a.word(1, 8192);
    ASSERT_EQ(dispatch(a, APU_2_RPU_MB_CMD_ALLOC_RES_MEMORY), RET_SUCCESS) << "the region is whole again";
    Packet f(0, 8);
    f.word(1, a.get<uint32_t>(8));
    EXPECT_EQ(dispatch(f, APU_2_RPU_MB_CMD_FREE_RES_MEMORY), RET_SUCCESS);
  }
};

std::vector<control::rows::Row> allRows() {
  std::vector<control::rows::Row> v(std::begin(control::device::kRows), std::end(control::device::kRows));
  v.insert(v.end(), std::begin(control::sensor::kRows), std::end(control::sensor::kRows));
  return v;
}

// What a command answers with no device for its instance and every other byte as sent:
// by default 8 (the camera device's null handle) and nothing written.
struct NoDevice {
  RESULT result;
  uint32_t first = 0, last = 0;  // the bytes written
};
const std::map<uint32_t, NoDevice> kNoDevice = {
    {APU_2_RPU_MB_CMD_GET_OUT_FORMAT, {RET_NULL_POINTER}},
    {APU_2_RPU_MB_CMD_GET_IN_FORMAT, {RET_NULL_POINTER}},
    {APU_2_RPU_MB_CMD_CONNECT_CAMERA, {RET_NULL_POINTER}},
    {APU_2_RPU_MB_CMD_WRITE_REGISTER, {RET_INVALID_PARM}},  // 0xA5A5A5A5 is no ISP register
    {APU_2_RPU_MB_CMD_READ_REGISTER, {RET_INVALID_PARM}},
    {APU_2_RPU_MB_CMD_NrRelocEnable, {RET_NULL_POINTER}},
    {APU_2_RPU_MB_CMD_NrRelocDisable, {RET_NULL_POINTER}},
    {APU_2_RPU_MB_CMD_Isp_Notifer_Register_EventCb, {RET_NOT_SUPPORT}},  // nor an event
    {APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_UNREG, {RET_NULL_POINTER}},
    {APU_2_RPU_MB_CMD_FREE_RES_MEMORY, {RET_FAILURE}},        // not a block of this instance
    {APU_2_RPU_MB_CMD_FMC_ID_SELECT, {RET_SUCCESS}},          // 0 whatever the selection says
    {APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL, {RET_WRONG_CONFIG}},  // N far past the payload
    {APU_2_RPU_MB_CMD_GET_BUFFER_MGMT, {RET_SUCCESS, 8, 12}},
    {APU_2_RPU_MB_CMD_ENQUE_BUFFER, {RET_WRONG_CONFIG}},  // the long form's cookie lies past 13 bytes
    {APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG, {RET_INVALID_PARM}},  // not one of the firmware's records
    {APU_2_RPU_MB_CMD_SENSOR_MAPPING, {RET_NOT_SUPPORT}},          // an unknown name
    {APU_2_RPU_MB_CMD_SENSOR_GET_NUMBER, {RET_SUCCESS, 4, 6}},
    {APU_2_RPU_MB_CMD_SENSOR_GET_LIST_INFO, {RET_FAILURE}},  // a count above 5
    {APU_2_RPU_MB_CMD_SENSOR_GET_ConnectPortInfo, {RET_SUCCESS, 4, 28}},
    {APU_2_RPU_MB_CMD_I2C_INIT, {RET_SUCCESS}},
    {APU_2_RPU_MB_CMD_SET_ATM, {RET_SUCCESS}},
    {APU_2_RPU_MB_LINUX_COMPAT, {RET_SUCCESS}},
};
// Commands that reach hardware or make a device whatever their instance: cases of their own.
bool ownCase(uint32_t id) {
  return id == APU_2_RPU_MB_CMD_CREATE_INSTANCE || id == APU_2_RPU_MB_CMD_CONFIG_RESIZER ||
         id == APU_2_RPU_MB_CMD_SOFT_RESET;
}

TEST_F(DeviceWrappers, WithoutADeviceEveryRowAnswersAsItsTableSays) {
  for (const control::rows::Row &r : allRows()) {
    if (ownCase(r.id)) continue;
    Packet k(5, r.need);
    const auto it = kNoDevice.find(r.id);
    const NoDevice want = it == kNoDevice.end() ? NoDevice{RET_WRONG_HANDLE} : it->second;
    EXPECT_EQ(dispatch(k, r.id), want.result) << r.id;
    EXPECT_EQ(k.changed(), std::make_pair(want.first, want.last)) << r.id;
  }
  LinuxCompatFlag = 0;
}

// The words a command reads or answers lie inside the payload, or it is refused with nothing
// called or written, on a live device too.
TEST_F(DeviceWrappers, APayloadOneByteShortIsRefusedWithNothingDone) {
  for (const control::rows::Row &r : allRows()) {
    Packet k(0, r.need - 1);
    EXPECT_EQ(dispatch(k, r.id), RET_WRONG_CONFIG) << r.id;
    EXPECT_EQ(k.changed(), std::make_pair(0u, 0u)) << r.id;
  }
  EXPECT_NE(gInst[0], nullptr);
}

// Gets on the connected device: the record at its offset, nothing beyond it.
TEST_F(DeviceWrappers, GetsAnswerTheDevicesRecordsAtTheirOffsets) {
  Packet out(0, 72);
  out.word(1, 0);
  ASSERT_EQ(dispatch(out, APU_2_RPU_MB_CMD_GET_OUT_FORMAT), RET_SUCCESS);
  const CamDevicePipeOutFmt_t yuv = camdevtest::yuvFormat();
  EXPECT_EQ(memcmp(out.p->payload + 8, &yuv, sizeof yuv), 0);

  Packet in(0, 32);
  in.word(1, 2);
  ASSERT_EQ(dispatch(in, APU_2_RPU_MB_CMD_GET_IN_FORMAT), RET_SUCCESS);
  const CamDevicePipeInFmt_t tpg = camdevtest::tpgFormat();
  EXPECT_EQ(memcmp(in.p->payload + 8, &tpg, sizeof tpg), 0);
  EXPECT_EQ(in.changed().second, 32u);

  // A failing get (a path out of range) leaves the data as sent.
  Packet bad(0, 72);
  bad.word(1, 9);
  EXPECT_NE(dispatch(bad, APU_2_RPU_MB_CMD_GET_OUT_FORMAT), RET_SUCCESS);
  EXPECT_EQ(bad.changed(), std::make_pair(4u, 8u));  // only the path word the test wrote

  Packet mask(0, 5);
  ASSERT_EQ(dispatch(mask, APU_2_RPU_MB_CMD_GET_PATH_STREAMING), RET_SUCCESS);
  EXPECT_EQ(mask.p->payload[4], 0);
  EXPECT_EQ(mask.changed(), std::make_pair(4u, 5u));
}

// Destroy clears the handle, so later commands meet no freed device; create refuses a live
// slot and fills a free one.
TEST_F(DeviceWrappers, DestroyClearsTheSlotAndCreateFillsOnlyAFreeOne) {
  CamDeviceCreateConfig k = camdevtest::createConfig();
  Packet busy(0, 80);
  busy.at(4, k);
  EXPECT_EQ(dispatch(busy, APU_2_RPU_MB_CMD_CREATE_INSTANCE), RET_WRONG_STATE);

  CamDeviceHandle_t live = gInst[0];
  devices_.clear();  // the command destroys it
  Packet d(0, 4);
  ASSERT_EQ(dispatch(d, APU_2_RPU_MB_CMD_DESTORY), RET_SUCCESS);
  EXPECT_EQ(gInst[0], nullptr);
  Packet again(0, 4);
  EXPECT_EQ(dispatch(again, APU_2_RPU_MB_CMD_DESTORY), RET_WRONG_HANDLE);
  (void)live;

  Packet c(0, 80);
  c.at(4, k);
  ASSERT_EQ(dispatch(c, APU_2_RPU_MB_CMD_CREATE_INSTANCE), RET_SUCCESS);
  ASSERT_NE(gInst[0], nullptr);
  devices_.push_back(gInst[0]);
}

// A device destroyed with resource blocks Linux never freed gives them back: they stayed taken
// from the open region, and the last device's destroy stopped half done (its allocator refuses
// to close over blocks still out; the fuzz target's reproducer).
TEST_F(DeviceWrappers, DestroyGivesBackTheBlocksLeftAllocated) {
  for (const uint32_t size : {2048u, 4096u}) {
    Packet a(0, 16);
    a.word(1, size);
    ASSERT_EQ(dispatch(a, APU_2_RPU_MB_CMD_ALLOC_RES_MEMORY), RET_SUCCESS) << size;
  }
  devices_.clear();  // the command destroys it
  Packet d(0, 4);
  ASSERT_EQ(dispatch(d, APU_2_RPU_MB_CMD_DESTORY), RET_SUCCESS);
  EXPECT_EQ(gInst[0], nullptr);
  gInst[0] = make();
  ASSERT_NE(gInst[0], nullptr);
  expectTheRegionWhole();
}

// Command 18 frees only what command 17 gave the same instance.
TEST_F(DeviceWrappers, FreeReachesOnlyTheInstancesOwnBlocks) {
  gInst[1] = make();
  Packet zero(0, 16);
  zero.word(1, 0);
  EXPECT_EQ(dispatch(zero, APU_2_RPU_MB_CMD_ALLOC_RES_MEMORY), RET_WRONG_CONFIG);

  Packet a(0, 16);
  a.word(1, 8192);
  ASSERT_EQ(dispatch(a, APU_2_RPU_MB_CMD_ALLOC_RES_MEMORY), RET_SUCCESS);
  EXPECT_EQ(a.changed(), std::make_pair(4u, 16u));
  const uint32_t block = a.get<uint32_t>(8);
  EXPECT_NE(block, 0u);

  struct Case {
    uint32_t instance, addr;
    RESULT rc;
  };
  for (const Case &c : {Case{1, block, RET_FAILURE}, Case{0, block + 4096, RET_FAILURE}, Case{0, 0, RET_FAILURE},
                        Case{0, block, RET_SUCCESS}, Case{0, block, RET_FAILURE}}) {
    Packet f(c.instance, 8);
    f.word(1, c.addr);
    EXPECT_EQ(dispatch(f, APU_2_RPU_MB_CMD_FREE_RES_MEMORY), c.rc) << c.instance << " " << c.addr;
  }
}

TEST_F(DeviceWrappers, SystemCommandsSetTheirStateAndAnswer0) {
  Packet compat(0, 8);
  compat.word(1, 0x101);
  EXPECT_EQ(dispatch(compat, APU_2_RPU_MB_LINUX_COMPAT), RET_SUCCESS);
  EXPECT_EQ(LinuxCompatFlag, 1);
  LinuxCompatFlag = 0;

  Packet atm(7, 12);
  atm.word(1, 0x12).word(2, 1);
  EXPECT_EQ(dispatch(atm, APU_2_RPU_MB_CMD_SET_ATM), RET_SUCCESS);
  const ControlAtmData_t d = control::atmData();
  EXPECT_EQ(d.routing, 7u);
  EXPECT_EQ(d.highAddr, 0x12u);
  EXPECT_EQ(d.is64Bit, 1u);

  Packet i2c(0, 16);
  EXPECT_EQ(dispatch(i2c, APU_2_RPU_MB_CMD_I2C_INIT), RET_SUCCESS);
  EXPECT_EQ(i2c.changed(), std::make_pair(0u, 0u));
}

// Raw register access reaches only aligned words of the device's own ISP window: any other
// address answers 13 before the device is asked (the connected device's driver, not running,
// answers 12 for a word inside), and a read leaves its answer word as sent.
TEST_F(DeviceWrappers, RegisterCommandsReachOnlyTheIspWindow) {
  struct Case {
    uint32_t id, addr;
    RESULT rc;
  };
  const Case cases[] = {
      {APU_2_RPU_MB_CMD_WRITE_REGISTER, 0x5d4, RET_WRONG_STATE},
      {APU_2_RPU_MB_CMD_WRITE_REGISTER, 0xfffc, RET_WRONG_STATE},
      {APU_2_RPU_MB_CMD_WRITE_REGISTER, 0x10000, RET_INVALID_PARM},
      {APU_2_RPU_MB_CMD_WRITE_REGISTER, 0x5d6, RET_INVALID_PARM},
      {APU_2_RPU_MB_CMD_WRITE_REGISTER, 0x88500014, RET_INVALID_PARM},
      {APU_2_RPU_MB_CMD_WRITE_REGISTER, 0xfffffffc, RET_INVALID_PARM},
      {APU_2_RPU_MB_CMD_READ_REGISTER, 0x5d4, RET_WRONG_STATE},
      {APU_2_RPU_MB_CMD_READ_REGISTER, 0x10000, RET_INVALID_PARM},
      {APU_2_RPU_MB_CMD_READ_REGISTER, 0x88510000, RET_INVALID_PARM},
  };
  for (const Case &c : cases) {
    const size_t isp = soc_isp_access_count(), sys = soc_sysctl_write_count();
    Packet k(0, 12);
    k.word(1, c.addr);
    EXPECT_EQ(dispatch(k, c.id), c.rc) << c.id << " " << c.addr;
    EXPECT_EQ(k.changed(), std::make_pair(4u, 8u)) << c.id << " " << c.addr << ": only the address the test wrote";
    if (c.rc == RET_INVALID_PARM) {
      EXPECT_EQ(soc_isp_access_count(), isp) << c.addr;
    }
    EXPECT_EQ(soc_sysctl_write_count(), sys) << c.addr;
  }
}

// The metadata command takes only the 412 bytes the device reads, and needs all of them.
TEST_F(DeviceWrappers, MetadataTakesTheLeadingPartOfItsRecord) {
  auto meta = std::make_unique<CamDeviceMetadataConfig_t>();
  memset(meta.get(), 0, sizeof *meta);
  meta->modeAwb = CAMDEV_AWB_WORK_MODE_METADATA_CTRL;
  meta->modeAe = CAMDEV_AE_WORK_MODE_METADATA_CTRL;
  meta->metaInfo.frameCount = 0x100000029ull;
  meta->metaInfo.junctionTemperature = 38.5f;
  meta->metaInfo.integrationTime[1] = 16666;
  meta->metaInfo.ccmConfig.enable = BOOL_TRUE;
  meta->metaInfo.ccmConfig.currentCfg.ccOffset[2] = 0.75f;  // the last bytes read
  constexpr uint32_t kRead = control::device::kMetadataReadSize;
  Packet shortOne(0, 4 + kRead - 1);
  memcpy(shortOne.p->payload + 4, meta.get(), kRead);
  EXPECT_EQ(dispatch(shortOne, APU_2_RPU_MB_CMD_IMAGE_SET_METADATA), RET_WRONG_CONFIG);
  const CamEngineFrameMetadata_t &stored = static_cast<CamDeviceCtx_t *>(gInst[0])->hCamEngine->chain.frameMetadata;
  EXPECT_NE(stored.frameCount, 0x29u);

  Packet k(0, 4 + kRead);
  memcpy(k.p->payload + 4, meta.get(), kRead);
  ASSERT_EQ(dispatch(k, APU_2_RPU_MB_CMD_IMAGE_SET_METADATA), RET_SUCCESS);
  CamEngineFrameMetadata_t want;
  CamDeviceMetadataToEngine(meta.get(), &want);
  EXPECT_EQ(memcmp(&stored, &want, sizeof want), 0);
  EXPECT_EQ(stored.frameCount, 0x29u);
  EXPECT_EQ(stored.ccOffset[2], 0.75f);
  EXPECT_EQ(k.changed().second, 4 + kRead) << "nothing answered past the record";
}

// Relocation, low power and the auto-control switch reach the device; a get answers its word
// at offset 4 only on success.
TEST_F(DeviceWrappers, ServiceCommandsReachTheDevice) {
  const CamDeviceCtx_t *c = static_cast<CamDeviceCtx_t *>(gInst[0]);
  const LumicDrvContext_t *drv = c->hCamEngine->hLumic;
  Packet off(0, 4);
  ASSERT_EQ(dispatch(off, APU_2_RPU_MB_CMD_NrRelocDisable), RET_SUCCESS);
  EXPECT_EQ(drv->nrRelocEnabled, 0u);
  Packet on(0, 4);
  ASSERT_EQ(dispatch(on, APU_2_RPU_MB_CMD_NrRelocEnable), RET_SUCCESS);
  EXPECT_EQ(drv->nrRelocEnabled, 1u);

  Packet low(0, 8);
  low.word(1, 0x5a);
  ASSERT_EQ(dispatch(low, APU_2_RPU_MB_CMD_SET_ISP_LOW_POWER), RET_SUCCESS);
  EXPECT_EQ(drv->ic_dev.lowPower, 0x5au);

  struct Case {
    uint32_t mode;
    RESULT rc;
    uint32_t readBack;
  };
  for (const Case &k : {Case{1, RET_SUCCESS, 1}, Case{2, RET_WRONG_CONFIG, 1}, Case{0, RET_SUCCESS, 0}}) {
    Packet set(0, 8);
    set.word(1, k.mode);
    EXPECT_EQ(dispatch(set, APU_2_RPU_MB_CMD_ModuleAutoCtrlSetConfig), k.rc) << k.mode;
    Packet get(0, 8);
    ASSERT_EQ(dispatch(get, APU_2_RPU_MB_CMD_ModuleAutoCtrlGetConfig), RET_SUCCESS);
    EXPECT_EQ(get.get<uint32_t>(4), k.readBack) << k.mode;
    EXPECT_EQ(get.changed(), std::make_pair(4u, 8u));
  }
  Packet none(9, 8);
  EXPECT_EQ(dispatch(none, APU_2_RPU_MB_CMD_ModuleAutoCtrlGetConfig), RET_WRONG_HANDLE);
  EXPECT_EQ(none.changed(), std::make_pair(0u, 0u)) << "a failing get leaves the data as sent";
}

// Commands 91 to 94 share the driver's one safety slot: a table of the sequence and its results.
TEST_F(DeviceWrappers, NotifyRegistrationSharesTheSafetySlot) {
  struct Step {
    uint32_t id, event;
    RESULT rc;
  };
  const Step steps[] = {
      {APU_2_RPU_MB_CMD_Isp_Notifer_Register_EventCb, 0x1000, RET_NOT_SUPPORT},
      {APU_2_RPU_MB_CMD_Isp_Notifer_Register_EventCb, 0x2100, RET_NOT_SUPPORT},
      {APU_2_RPU_MB_CMD_Fusa_Register_EventCb, 0, RET_SUCCESS},
      {APU_2_RPU_MB_CMD_Isp_Notifer_Register_EventCb, 0x1011, RET_BUSY},
      {APU_2_RPU_MB_CMD_Fusa_Register_EventCb, 0, RET_BUSY},
      {APU_2_RPU_MB_CMD_Isp_Notifer_Deregister_EventCb, 0x1011, RET_SUCCESS},  // ends 91's as well
      {APU_2_RPU_MB_CMD_Isp_Notifer_Register_EventCb, 0x1011, RET_SUCCESS},
      {APU_2_RPU_MB_CMD_Fusa_Register_EventCb, 0, RET_BUSY},
      {APU_2_RPU_MB_CMD_Fusa_Deregister_EventCb, 0, RET_SUCCESS},  // ends 93's as well
      {APU_2_RPU_MB_CMD_Fusa_Register_EventCb, 0, RET_SUCCESS},
      {APU_2_RPU_MB_CMD_Isp_Notifer_Register_EventCb, 0x5000, RET_SUCCESS},  // the exception hook
      {APU_2_RPU_MB_CMD_Isp_Notifer_Register_EventCb, 0x5000, RET_BUSY},
      {APU_2_RPU_MB_CMD_Isp_Notifer_Deregister_EventCb, 0, RET_SUCCESS},
      {APU_2_RPU_MB_CMD_Isp_Notifer_Register_EventCb, 0x5000, RET_BUSY},  // no removal of that one
  };
  for (const Step &s : steps) {
    Packet k(0, 8);
    k.word(1, s.event);
    EXPECT_EQ(dispatch(k, s.id), s.rc) << s.id << " " << s.event;
  }
}

// Command 354: per selector and codes the writes at the resizer's registers.
TEST_F(DeviceWrappers, ResizerCodesWriteTheirValues) {
  ResetRecorder rec;
  struct Case {
    uint32_t w[5];
    std::vector<std::pair<uint32_t, uint32_t>> writes;
  };
  const Case cases[] = {
      {{0, 1, 0, 1, 6}, {{0x88500C6C, 0x50A}, {0x8850106C, 0x665}}},
      {{1, 1, 16, 0, 6}, {{0x88510C6C, 0x1A}}},
      {{5, 0, 0, 1, 18}, {{0x8851106C, 0x1A}}},
      {{0, 1, 7, 1, 1}, {}},  // codes without a value write nothing
      {{0, 2, 0, 3, 0}, {}},  // enables other than 1
  };
  for (const Case &c : cases) {
    rec.clear();
    Packet k(c.w[0], 20);
    for (uint32_t i = 1; i < 5; i++) k.word(i, c.w[i]);
    EXPECT_EQ(dispatch(k, APU_2_RPU_MB_CMD_CONFIG_RESIZER), RET_SUCCESS);
    EXPECT_EQ(rec.writes(), c.writes) << c.w[0] << " " << c.w[2] << " " << c.w[4];
  }
}

// Command 355 pulses the reset of the instance's own pipe; a pipe without one is refused.
TEST_F(DeviceWrappers, SoftResetPulsesTheInstancesPipe) {
  ResetRecorder rec;
  struct Case {
    uint32_t instance;
    RESULT rc;
    std::vector<std::pair<uint32_t, uint32_t>> writes;
  };
  const Case cases[] = {
      {3, RET_SUCCESS, {{0x88500014, 1}, {0x88500014, 0}}},
      {17, RET_SUCCESS, {{0x88510014, 1}, {0x88510014, 0}}},
      {32, RET_INVALID_PARM, {}},
      {95, RET_INVALID_PARM, {}},
  };
  for (const Case &c : cases) {
    rec.clear();
    Packet k(c.instance, 4);
    EXPECT_EQ(dispatch(k, APU_2_RPU_MB_CMD_SOFT_RESET), c.rc) << c.instance;
    EXPECT_EQ(rec.writes(), c.writes) << c.instance;
  }
}

// The mapping terminates the name, answers the firmware's record at 58, and only such a record
// registers.
TEST_F(DeviceWrappers, MappingAnswersTheDriverRecordAndOnlySuchARecordRegisters) {
  Packet m(0, 78);
  char name[50] = "imx728";
  m.at(4, name).word(0, 0).at<uint32_t>(54, 3);
  ASSERT_EQ(dispatch(m, APU_2_RPU_MB_CMD_SENSOR_MAPPING), RET_SUCCESS);
  const auto rec = m.get<IsiCamDrvConfig_t>(58);
  EXPECT_EQ(rec.sensorDevId, 3u);
  EXPECT_EQ(memcmp(m.p->payload + 4, name, 50), 0);

  // A name that fills its field: cut at 49, not read past it.
  Packet full(0, 78);
  memset(full.p->payload + 4, 'x', 50);
  full.at<uint32_t>(54, 1);
  EXPECT_EQ(dispatch(full, APU_2_RPU_MB_CMD_SENSOR_MAPPING), RET_NOT_SUPPORT);
  EXPECT_EQ(full.changed().second, 58u);

  IsiCamDrvConfig_t forged = rec;
  forged.pIsiGetSensorIss += 4;
  IsiCamDrvConfig_t otherId = rec;
  otherId.cameraDriverID ^= 0x55;
  for (const IsiCamDrvConfig_t &k : {forged, otherId}) {
    Packet r(0, 24);
    r.at(4, k);
    EXPECT_EQ(dispatch(r, APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG), RET_INVALID_PARM);
  }
  Packet ok(0, 24);
  ok.at(4, rec);
  EXPECT_NE(dispatch(ok, APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG), RET_INVALID_PARM);
}

// A sensor device on the fake driver through its commands: the frame-rate word read by the
// compatibility flag (whole frames per second, or float bits), the register read answering
// the address as sent and the value the driver gave (it writes none: the cleared word).
TEST_F(DeviceWrappers, SensorFrameRateWordAndRegisterRead) {
  gInst[4] = make(camdevtest::createConfig(CAMDEV_INPUT_TYPE_SENSOR));
  Packet m(4, 78);
  const char name[50] = "ox03f10";
  m.at(4, name).at<uint32_t>(54, 0);
  ASSERT_EQ(dispatch(m, APU_2_RPU_MB_CMD_SENSOR_MAPPING), RET_SUCCESS);
  Packet r(4, 24);
  r.at(4, m.get<IsiCamDrvConfig_t>(58));
  ASSERT_EQ(dispatch(r, APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG), RET_SUCCESS);

  struct Case {
    uint8_t compat;
    uint32_t word;
    uint64_t thousandths;  // what the driver is given
  };
  const Case cases[] = {
      {1, 25, 25000},
      {1, 0x101, 257000},
      {0, std::bit_cast<uint32_t>(25.0f), 25000},
      {0, std::bit_cast<uint32_t>(29.97f), 29970},
      {0, 30, 0},  // bits of a tiny float: no whole frame
  };
  for (const Case &c : cases) {
    LinuxCompatFlag = c.compat;
    fake_sensor::calls.clear();
    Packet k(4, 8);
    k.word(1, c.word);
    ASSERT_EQ(dispatch(k, APU_2_RPU_MB_CMD_SENSOR_SET_FRAMERATE), RET_SUCCESS) << c.word;
    ASSERT_EQ(fake_sensor::calls.size(), 1u) << c.word;
    EXPECT_EQ(fake_sensor::calls[0].slot, 22u);
    EXPECT_EQ(fake_sensor::calls[0].arg[0], c.thousandths) << int(c.compat) << " " << c.word;
  }
  LinuxCompatFlag = 0;

  Packet reg(4, 4 + sizeof(CamDeviceSensorRegister_t));
  reg.at<uint16_t>(4, 0x3012);
  ASSERT_EQ(dispatch(reg, APU_2_RPU_MB_CMD_SENSOR_GET_REG), RET_SUCCESS);
  EXPECT_EQ(reg.get<uint16_t>(4), 0x3012);
  EXPECT_EQ(reg.get<uint16_t>(6), 0u) << "the value word is cleared before the driver reads";
  EXPECT_EQ(reg.changed(), std::make_pair(4u, 8u));

  Packet unreg(4, 4);
  EXPECT_EQ(dispatch(unreg, APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_UNREG), RET_SUCCESS);
}

TEST_F(DeviceWrappers, SensorListCountsUpToFive) {
  Packet five(0, 6 + 5 * sizeof(CamDeviceSensorListInfo_t));
  five.at<uint16_t>(4, 5);
  ASSERT_EQ(dispatch(five, APU_2_RPU_MB_CMD_SENSOR_GET_LIST_INFO), RET_SUCCESS);
  EXPECT_EQ(five.changed().second, 6 + 11160u);

  Packet six(0, 6 + 6 * sizeof(CamDeviceSensorListInfo_t));
  six.at<uint16_t>(4, 6);
  EXPECT_EQ(dispatch(six, APU_2_RPU_MB_CMD_SENSOR_GET_LIST_INFO), RET_FAILURE);
  EXPECT_EQ(six.changed(), std::make_pair(4u, 6u));

  // A count whose records do not fit the payload sent.
  Packet shortList(0, 6 + 2 * sizeof(CamDeviceSensorListInfo_t) - 1);
  shortList.at<uint16_t>(4, 2);
  EXPECT_EQ(dispatch(shortList, APU_2_RPU_MB_CMD_SENSOR_GET_LIST_INFO), RET_WRONG_CONFIG);
  EXPECT_EQ(shortList.changed(), std::make_pair(4u, 6u));
}

// A pool description: chain, mode, N, size, N addresses, the mapped flag, N second addresses.
Packet pool(uint32_t instance, uint32_t chain, uint32_t mode, uint32_t n, uint32_t size,
            const std::vector<uint32_t> &addrs, uint32_t payload = 0) {
  Packet k(instance, payload ? payload : 24 + 8 * n);
  k.word(1, chain).word(2, mode).word(3, n).word(4, size);
  for (uint32_t i = 0; i < n; i++) {
    k.at<uint32_t>(20 + 4 * i, i < addrs.size() ? addrs[i] : 0);
    k.at<uint32_t>(24 + 4 * n + 4 * i, 0);
  }
  k.at<uint32_t>(20 + 4 * n, 0);
  return k;
}

class BufferWrappers : public DeviceWrappers {
 protected:
  void chain(uint32_t id) { chain(0, id); }
  void chain(uint32_t instance, uint32_t id) {
    Packet k(instance, 32);
    k.word(1, id);
    const CamDeviceBufChainConfig_t cfg = {0, 2, 0, 0, 0, 0};  // the pools hold two buffers
    k.at(8, cfg);
    ASSERT_EQ(dispatch(k, APU_2_RPU_MB_CMD_INIT_BUF_CHAIN), RET_SUCCESS);
  }
  // A filled buffer on an output chain, as the engine puts one.
  BufMgmtBuffer_t *fill(uint32_t instance, uint32_t id) {
    BufMgmtCtx_t *m = static_cast<CamDeviceCtx_t *>(gInst[instance])->bufCtrl.pBufChainCtx[id]->bufMgmtHandle;
    BufMgmtBuffer_t *b = nullptr;
    EXPECT_EQ(inTask([&] { return BufMgmtRequestEmptyBuffer(m, &b); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return BufMgmtPutFullBuffer(m, b); }), RET_SUCCESS);
    return b;
  }
  RESULT onChain(uint32_t cmd, uint32_t id, uint32_t instance = 0) {
    Packet k(instance, cmd == APU_2_RPU_MB_CMD_DEQUE_BUFFER ? 1057 : 8);
    k.word(1, id);
    return dispatch(k, cmd);
  }
};

// Pools too large for the payload, or mode-1 buffers outside the core's memory: 15, no pool,
// and the chain still takes a sound one.
TEST_F(BufferWrappers, PoolDescriptionsAreCheckedBeforeAPoolIsMade) {
  chain(1);
  const uint32_t mem = KvoMmbRegionConfig.privStart, end = mem + KvoMmbRegionConfig.privSize;
  struct Case {
    const char *what;
    Packet k;
    RESULT rc;
  };
  Case cases[] = {
      {"N past the payload", pool(0, 1, 1, 4, 4096, {mem, mem, mem, mem}, 24 + 8 * 4 - 1), RET_WRONG_CONFIG},
      {"N of 2^30", pool(0, 1, 1, 2, 4096, {mem, mem}), RET_WRONG_CONFIG},
      {"a buffer below the memory", pool(0, 1, 1, 2, 4096, {mem, 0x1000}), RET_WRONG_CONFIG},
      {"a buffer across its end", pool(0, 1, 1, 1, 8192, {end - 4096}), RET_WRONG_CONFIG},
      {"an address wrapping round", pool(0, 1, 1, 1, 0x2000, {0xFFFFF000u}), RET_WRONG_CONFIG},
  };
  cases[1].k.word(3, 1u << 30);
  for (Case &c : cases) {
    EXPECT_EQ(dispatch(c.k, APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL), c.rc) << c.what;
    EXPECT_EQ(onChain(APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, 1), RET_WRONG_STATE) << c.what << ": no pool";
  }
  Packet ok = pool(0, 1, 1, 2, 4096, {mem, mem + 4096});
  EXPECT_EQ(dispatch(ok, APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL), RET_SUCCESS);
  EXPECT_EQ(onChain(APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, 1), RET_SUCCESS);
  EXPECT_EQ(onChain(APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN, 1), RET_SUCCESS);
}

// A mode-2 pool the open region cannot hold: refused, and every block it took given back.
TEST_F(BufferWrappers, AModeTwoPoolTooLargeGivesItsBlocksBack) {
  chain(0);
  Packet big = pool(0, 0, 2, 2, 8192, {});
  EXPECT_NE(dispatch(big, APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL), RET_SUCCESS);
  expectTheRegionWhole();
  EXPECT_EQ(onChain(APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN, 0), RET_SUCCESS);
}

// Each mode's lists are released once: mode 2 at once, mode 1 with its pool or its device (the
// fixture checks the heap after each test).
TEST_F(BufferWrappers, PoolListsAreReleasedOnceWithTheirPool) {
  const uint32_t mem = KvoMmbRegionConfig.privStart;
  for (int cycle = 0; cycle < 3; cycle++) {
    chain(0);
    Packet one = pool(0, 0, 1, 3, 4096, {mem, mem + 4096, mem + 8192});
    ASSERT_EQ(dispatch(one, APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL), RET_SUCCESS);
    Packet twice = pool(0, 0, 1, 3, 4096, {mem, mem + 4096, mem + 8192});
    EXPECT_EQ(dispatch(twice, APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL), RET_WRONG_STATE);
    ASSERT_EQ(onChain(APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, 0), RET_SUCCESS);
    Packet two = pool(0, 0, 2, 2, 4096, {});
    ASSERT_EQ(dispatch(two, APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL), RET_SUCCESS);
    ASSERT_EQ(onChain(APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, 0), RET_SUCCESS);
    ASSERT_EQ(onChain(APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN, 0), RET_SUCCESS);
  }
  // A mode-1 pool left to the device's destroy.
  chain(2);
  Packet left = pool(0, 2, 1, 2, 4096, {mem, mem + 4096});
  ASSERT_EQ(dispatch(left, APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL), RET_SUCCESS);
  devices_.clear();
  Packet d(0, 4);
  EXPECT_EQ(dispatch(d, APU_2_RPU_MB_CMD_DESTORY), RET_SUCCESS);
}

// Commands 37 and 39, and forged cookies in 38: another chain's, off a boundary, twice. No
// mailbox runs here, so the chain's full-buffer notification is set aside while Linux takes the
// buffer by command 37.
TEST_F(BufferWrappers, EnqueueTakesOnlyACookieLinuxHoldsOfThatChain) {
  gInst[2] = make();
  const uint32_t mem = KvoMmbRegionConfig.privStart;
  for (uint32_t id : {1u, 2u}) {
    chain(2, id);
    Packet k = pool(2, id, 1, 2, 4096, {mem + id * 8192, mem + id * 8192 + 4096});
    ASSERT_EQ(dispatch(k, APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL), RET_SUCCESS);
    ASSERT_EQ(onChain(APU_2_RPU_MB_CMD_SETUP_BUF_MGMT, id, 2), RET_SUCCESS);
  }
  // Nothing full: 16 and the data as sent.
  Packet none(2, 1057);
  none.word(1, 2);
  EXPECT_EQ(dispatch(none, APU_2_RPU_MB_CMD_DEQUE_BUFFER), RET_TIMEOUT);
  EXPECT_EQ(none.changed(), std::make_pair(4u, 8u));

  BufMgmtCtx_t *m = static_cast<CamDeviceCtx_t *>(gInst[2])->bufCtrl.pBufChainCtx[1]->bufMgmtHandle;
  EXPECT_EQ(m->fullBufNotifyCb, CtrlCamDeviceFullBufferQueNotifyCb);
  void *reg = m->pFullBufNotifyUserData;
  ASSERT_EQ(inTask([&] { return BufMgmtDeRegisterFullBufNotifyCb(m); }), RET_SUCCESS);
  const BufMgmtBuffer_t *filled = fill(2, 1);
  Packet deq(2, 1057);
  deq.word(1, 1);
  ASSERT_EQ(dispatch(deq, APU_2_RPU_MB_CMD_DEQUE_BUFFER), RET_SUCCESS);
  const uint32_t cookie = deq.get<uint32_t>(29);
  EXPECT_EQ(cookie, fw_addr_from_ptr(filled));
  EXPECT_EQ(deq.get<uint32_t>(8), filled->bufAddr);
  EXPECT_EQ(deq.get<uint32_t>(12), 4096u);
  EXPECT_EQ(deq.changed(), std::make_pair(4u, 1057u));
  auto enqueue = [&](uint32_t id, uint32_t c) {
    Packet k(2, 33);
    k.word(1, id).at<uint32_t>(29, c);
    return dispatch(k, APU_2_RPU_MB_CMD_ENQUE_BUFFER);
  };
  EXPECT_EQ(enqueue(2, cookie), RET_WRONG_CONFIG);      // another chain's pool
  EXPECT_EQ(enqueue(1, cookie + 4), RET_WRONG_CONFIG);  // off a descriptor's boundary
  EXPECT_EQ(enqueue(1, 0x10), RET_WRONG_CONFIG);
  EXPECT_EQ(enqueue(1, cookie), RET_SUCCESS);
  EXPECT_EQ(enqueue(1, cookie), RET_WRONG_CONFIG);  // twice
  // The short form is not enough outside compatibility mode.
  Packet shortForm(2, 13);
  shortForm.word(1, 1).at<uint32_t>(9, cookie);
  EXPECT_EQ(dispatch(shortForm, APU_2_RPU_MB_CMD_ENQUE_BUFFER), RET_WRONG_CONFIG);

  ASSERT_EQ(inTask([&] { return BufMgmtRegisterFullBufNotifyCb(m, CtrlCamDeviceFullBufferQueNotifyCb, reg); }),
            RET_SUCCESS);
  Packet mgmt(2, 12);
  EXPECT_EQ(dispatch(mgmt, APU_2_RPU_MB_CMD_GET_BUFFER_MGMT), RET_SUCCESS);
  EXPECT_EQ(mgmt.get<uint32_t>(8), 0u);
  for (uint32_t id : {1u, 2u}) {
    EXPECT_EQ(onChain(APU_2_RPU_MB_CMD_RELEASE_BUF_MGMT, id, 2), RET_SUCCESS);
    EXPECT_EQ(onChain(APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, id, 2), RET_SUCCESS);
    EXPECT_EQ(onChain(APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN, id, 2), RET_SUCCESS);
  }
}

// Commands that end or restart the device's streaming or lend it memory are left out.
const std::set<uint32_t> kHostileSkipped = {
    APU_2_RPU_MB_CMD_DESTORY,         APU_2_RPU_MB_CMD_SENSOR_OPEN,     APU_2_RPU_MB_CMD_START_STREAMING,
    APU_2_RPU_MB_CMD_STOP_STREAMING,  APU_2_RPU_MB_CMD_SET_PATH_STREAMING, APU_2_RPU_MB_CMD_ALLOC_RES_MEMORY,
    APU_2_RPU_MB_CMD_SwFastStop,      APU_2_RPU_MB_CMD_HwSystemReset,   APU_2_RPU_MB_CMD_SwFastStart,
    APU_2_RPU_MB_CMD_DISCONNECT_CAMERA, APU_2_RPU_MB_CMD_FMC_ID_SELECT,
};

// Random payload sizes and contents per command on a live device: a result, never a crash, and
// a valid command answered afterwards.
TEST_F(DeviceWrappers, HostileInputLeavesTheDeviceServing) {
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 4; round++)
    for (const control::rows::Row &r : allRows()) {
      if (ownCase(r.id) || kHostileSkipped.count(r.id)) continue;
      Packet k(0, next() % 1200);
      for (uint32_t i = 4; i < 1200; i++) k.p->payload[i] = static_cast<uint8_t>(next() >> 16);
      (void)dispatch(k, r.id);
    }
  LinuxCompatFlag = 0;
  Packet in(0, 32);
  in.word(1, 2);
  EXPECT_EQ(dispatch(in, APU_2_RPU_MB_CMD_GET_IN_FORMAT), RET_SUCCESS);
}

}  // namespace

namespace {

using calibtest::CalibArea;

class CalibLoad : public DeviceWrappers {
 protected:
  void SetUp() override {
    DeviceWrappers::SetUp();
    dev_ = make();
    gInst[3] = dev_;
  }
  void TearDown() override {
    cam_load_calib = nullptr;
    rtos_host_heap_fail(0, 0);
    DeviceWrappers::TearDown();
  }
  CamDeviceCtx_t *dev_ = nullptr;
};

TEST_F(CalibLoad, TheStreamLoadsIntoTheDeviceOfItsInstance) {
  CalibArea a(3);
  a.write();
  Packet k(0, 4);
  ASSERT_EQ(dispatch(k, APU_2_RPU_MB_CMD_LOAD_CALIBRATION), RET_SUCCESS);
  EXPECT_EQ(dev_->calibLoaded, 1u);
  EXPECT_STREQ(dev_->calibCtx.defaultIllum, "D65");
  EXPECT_EQ(k.get<uint32_t>(0), 3u);
  EXPECT_EQ(k.p->payload_size, 8u);
}

// Lens shading through its commands: without a calibration its reset configures nothing and
// the grid it answers (every sector 0) is one the block refuses (6); after the load its reset
// applies the default profile's grid, which a get answers and a set takes back unchanged.
TEST_F(CalibLoad, LensShadingRoundTripsOnTheCalibrationsGrid) {
  const uint32_t size = control::module::rowOf(APU_2_RPU_MB_CMD_LSC_GET_CONFIG)->size;
  ASSERT_EQ(control::module::rowOf(APU_2_RPU_MB_CMD_LSC_SET_CONFIG)->size, size);
  auto roundTrip = [&](uint32_t instance, RESULT setRc) {
    Packet reset(instance, 4);
    ASSERT_EQ(dispatch(reset, APU_2_RPU_MB_CMD_LSC_RESET), RET_SUCCESS);
    Packet k(instance, 4 + size);
    ASSERT_EQ(dispatch(k, APU_2_RPU_MB_CMD_LSC_GET_CONFIG), RET_SUCCESS);
    const std::vector<uint8_t> first(k.p->payload + 4, k.p->payload + 4 + size);
    EXPECT_EQ(dispatch(k, APU_2_RPU_MB_CMD_LSC_SET_CONFIG), setRc);
    memset(k.p->payload + 4, kSent, size);
    ASSERT_EQ(dispatch(k, APU_2_RPU_MB_CMD_LSC_GET_CONFIG), RET_SUCCESS);
    EXPECT_EQ(memcmp(k.p->payload + 4, first.data(), size), 0);
    const auto cfg = k.get<CamDeviceLscConfig_t>(4);
    if (setRc == RET_SUCCESS) {
      EXPECT_EQ(cfg.manualCfg.xSize[1], 60u) << "the profile's sectors";
      EXPECT_EQ(cfg.manualCfg.matrix[0][0][5], 1029u) << "the profile's red samples";
    } else {
      EXPECT_EQ(cfg.manualCfg.xSize[1], 0u);
    }
  };
  roundTrip(0, RET_OUT_OF_RANGE);  // the fixture's connected device has no calibration
  // The calibration is loaded before the device is connected.
  CalibArea a(3);
  a.write();
  Packet load(0, 4);
  ASSERT_EQ(dispatch(load, APU_2_RPU_MB_CMD_LOAD_CALIBRATION), RET_SUCCESS);
  // At the calibration's resolution.
  rtosRunAsTask([&] {
    const CamDevicePipeInFmt_t in = camdevtest::tpgFormat(1920, 1080);
    const uint32_t none = 0;
    const CamDevicePipeOutFmt_t out = camdevtest::yuvFormat(1920, 1080);
    EXPECT_EQ(KvoCamDeviceSetInFormat(dev_, 2, &in), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceConnectCamera(dev_, &none), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceSetOutFormat(dev_, 0, &out), RET_SUCCESS);
  });
  roundTrip(3, RET_SUCCESS);
}

// Counts past the area, an identifier without a device: refused before anything is copied.
TEST_F(CalibLoad, ABadStreamIsRefusedAndNothingLoaded) {
  struct Case {
    const char *what;
    std::function<void(CalibArea &)> edit;
    RESULT rc;
  };
  const Case cases[] = {
      {"illuminations past the area", [](CalibArea &a) { a.header.illuminationNumber = 0xFFFF; }, RET_WRONG_CONFIG},
      {"LSC profiles past the area", [](CalibArea &a) { a.counts[0] = 10; }, RET_WRONG_CONFIG},
      {"BLS records past the area", [](CalibArea &a) { a.counts[2] = 0xFFFF; }, RET_WRONG_CONFIG},
      {"instance 96", [](CalibArea &a) { a.header.instanceId = 96; }, RET_INVALID_PARM},
      {"instance 0xFFFFFFFF", [](CalibArea &a) { a.header.instanceId = 0xFFFFFFFFu; }, RET_INVALID_PARM},
      {"instance without a device", [](CalibArea &a) { a.header.instanceId = 7; }, RET_WRONG_HANDLE},
  };
  for (const Case &c : cases) {
    CalibArea a(3);
    c.edit(a);
    a.write();
    Packet k(0, 4);
    EXPECT_EQ(dispatch(k, APU_2_RPU_MB_CMD_LOAD_CALIBRATION), c.rc) << c.what;
    EXPECT_EQ(dev_->calibLoaded, 0u) << c.what;
    EXPECT_EQ(k.p->payload_size, 4u) << c.what;
    EXPECT_EQ(k.changed(), std::make_pair(0u, 0u)) << c.what;
  }
  // The area exactly full still loads: the bound is the area's end, not one short of it.
  CalibArea a(3);
  const uint32_t used = a.write();
  cam_load_calib_size = used;
  Packet k(0, 4);
  EXPECT_EQ(dispatch(k, APU_2_RPU_MB_CMD_LOAD_CALIBRATION), RET_SUCCESS);
  cam_load_calib_size = used - 1;
  Packet k2(0, 4);
  EXPECT_EQ(dispatch(k2, APU_2_RPU_MB_CMD_LOAD_CALIBRATION), RET_WRONG_CONFIG);
}

// Each heap copy failing in turn: 5, nothing loaded, every copy freed (the fixture checks the
// heap).
TEST_F(CalibLoad, AFailedCopyAnswers5AndFreesWhatWasCopied) {
  for (uint32_t after = 0; after < 7; after++) {
    CalibArea a(3);
    a.write();
    Packet k(0, 4);
    // Armed inside the task: the task's own creation takes the heap too.
    const RESULT rc = inTask([&] {
      rtos_host_heap_fail(after, 1);
      const RESULT r = ControlKvoCamDeviceLoadCalibration(k.p.get());
      rtos_host_heap_fail(0, 0);
      return r;
    });
    EXPECT_EQ(rc, RET_OUT_OF_MEMORY) << after;
    EXPECT_EQ(dev_->calibLoaded, 0u) << after;
    EXPECT_EQ(k.p->payload_size, 4u) << after;
  }
}

}  // namespace

namespace {

// Path streaming's bus-monitor step from a device with no path streaming: an output path starts
// the ISP's monitor with command 353's settings, the HDR raw path alone does not (the device,
// not streaming, then refuses the mask itself, so its stored mask stays 0).
TEST_F(DeviceWrappers, PathStreamingStartsTheBusMonitorOnTheFirstOutputPath) {
  Packet atm(0, 12);
  atm.word(1, 0).word(2, 0);
  ASSERT_EQ(dispatch(atm, APU_2_RPU_MB_CMD_SET_ATM), RET_SUCCESS);
  struct Case {
    uint8_t mask;
    bool programs;
  };
  for (const Case &c : {Case{0x10, false}, Case{0x01, true}, Case{0x00, false}, Case{0x02, true}}) {
    const size_t before = soc_sysctl_write_count();
    Packet k(0, 5);
    k.p->payload[4] = c.mask;
    const RESULT rc = dispatch(k, APU_2_RPU_MB_CMD_SET_PATH_STREAMING);
    EXPECT_EQ(soc_sysctl_write_count() > before, c.programs) << int(c.mask) << " rc " << rc;
    Packet get(0, 5);
    ASSERT_EQ(dispatch(get, APU_2_RPU_MB_CMD_GET_PATH_STREAMING), RET_SUCCESS);
    EXPECT_EQ(get.p->payload[4], rc == RET_SUCCESS ? c.mask : 0) << int(c.mask);
  }
}

}  // namespace

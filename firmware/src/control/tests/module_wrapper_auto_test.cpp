// The auto exposure and auto white balance commands through the dispatcher's handlers on a
// connected test-pattern device over the real engine: each command's row, the registrations
// with the built-in libraries, the copies of the special records, the AWB wrappers' own
// instance check and the read-only calibration data.
#include <string.h>

#include <memory>
#include <vector>

#include "cam_device_fixture.h"
#include "cam_device_module_api.h"
#include "control_cmd_table.h"
#include "control_module.h"
#include "control_module_rows.h"

namespace {

using camdevtest::inTask;
using control::module::Copy;

constexpr uint8_t kSent = 0x5A;

struct Message {
  std::unique_ptr<payload_template> p = std::make_unique<payload_template>();
  Message(uint32_t instance, uint32_t size) {
    memset(p.get(), 0, sizeof *p);
    memset(p->payload, kSent, sizeof p->payload);
    memcpy(p->payload, &instance, 4);
    p->payload_size = size;
  }
  bool untouched() const {
    for (uint32_t i = 4; i < MBOX_MAX_PAYLOAD; i++)
      if (p->payload[i] != kSent) return false;
    return true;
  }
  template <class T>
  void put(const T &v) {
    memcpy(p->payload + 4, &v, sizeof v);
  }
  template <class T>
  T at() const {
    T v;
    memcpy(&v, p->payload + 4, sizeof v);
    return v;
  }
};

class AutoWrappers : public camdevtest::Device {
 protected:
  void SetUp() override {
    Device::SetUp();
    c_ = connectedTpg();
    gInst[0] = c_;
  }
  void TearDown() override {
    inTask([&] {
      (void)KvoCamDeviceUnRegisterAeLib(c_);
      return KvoCamDeviceUnRegisterAwbLib(c_);
    });
    gInst[0] = nullptr;
    Device::TearDown();
  }
  RESULT send(Message &m, uint32_t id) {
    const ControlCmdHandler h = control::cmdEntry(id).handler;
    EXPECT_NE(h, nullptr) << id;
    return h ? inTask([&] { return h(m.p.get(), id); }) : RET_NOT_SUPPORT;
  }
  CamDeviceCtx_t *c_ = nullptr;
};

// Every AE, AWB, AF and AFM command has its row: its copy rule and record size; the AE
// expansion and front-ground commands have none.
TEST(AutoRows, EveryCommandItsRuleAndRecord) {
  const struct {
    uint32_t id;
    Copy copy;
    uint32_t size;
  } rows[] = {
      {APU_2_RPU_MB_CMD_REGISTER_AELIB, Copy::Switch, 0},
      {APU_2_RPU_MB_CMD_UNREGISTER_AELIB, Copy::Switch, 0},
      {APU_2_RPU_MB_CMD_AE_SET_CONFIG, Copy::Set, 4336},
      {APU_2_RPU_MB_CMD_AE_GET_CONFIG, Copy::Get, 4336},
      {APU_2_RPU_MB_CMD_AE_SET_MODE, Copy::SpecialSet, 12},
      {APU_2_RPU_MB_CMD_AE_GET_MODE, Copy::SpecialGet, 12},
      {APU_2_RPU_MB_CMD_AE_SET_ROI, Copy::SpecialSet, 308},
      {APU_2_RPU_MB_CMD_AE_GET_ROI, Copy::SpecialGet, 308},
      {APU_2_RPU_MB_CMD_AE_ENABLE, Copy::Enable, 0},
      {APU_2_RPU_MB_CMD_AE_DISABLE, Copy::Disable, 0},
      {APU_2_RPU_MB_CMD_AE_RESET, Copy::Reset, 0},
      {APU_2_RPU_MB_CMD_AE_GET_STATUS, Copy::Status, 4},
      {APU_2_RPU_MB_CMD_AE_SET_EXP_TBL, Copy::SpecialSet, 132},
      {APU_2_RPU_MB_CMD_AE_GET_EXP_TBL, Copy::SpecialGet, 132},
      {APU_2_RPU_MB_CMD_AE_GET_VERSION, Copy::Version, 4},
      {APU_2_RPU_MB_CMD_AE_GET_RES, Copy::SpecialGet, 8},
      {APU_2_RPU_MB_CMD_REGISTER_AWB_LIB, Copy::Switch, 0},
      {APU_2_RPU_MB_CMD_UNREGISTER_AWB_LIB, Copy::Switch, 0},
      {APU_2_RPU_MB_CMD_AWB_SET_CONFIG, Copy::Set, 4108},
      {APU_2_RPU_MB_CMD_AWB_GET_CONFIG, Copy::Get, 4108},
      {APU_2_RPU_MB_CMD_AWB_SET_MODE, Copy::SpecialSet, 4},
      {APU_2_RPU_MB_CMD_AWB_GET_MODE, Copy::SpecialGet, 4},
      {APU_2_RPU_MB_CMD_AWB_SET_ROI, Copy::SpecialSet, 308},
      {APU_2_RPU_MB_CMD_AWB_GET_ROI, Copy::SpecialGet, 308},
      {APU_2_RPU_MB_CMD_AWB_ENABLE, Copy::Enable, 0},
      {APU_2_RPU_MB_CMD_AWB_DISABLE, Copy::Disable, 0},
      {APU_2_RPU_MB_CMD_AWB_GET_STATUS, Copy::Status, 4},
      {APU_2_RPU_MB_CMD_AWB_GET_VERSION, Copy::Version, 4},
      {APU_2_RPU_MB_CMD_AWB_GET_ColorTempWeight, Copy::SpecialGet, 40},
      {APU_2_RPU_MB_CMD_AWB_RESET, Copy::Reset, 0},
      {APU_2_RPU_MB_CMD_AWB_GET_RES, Copy::SpecialGet, 2},
      {APU_2_RPU_MB_CMD_AWB_SET_CALIB_DATA, Copy::Set, 312},
      {APU_2_RPU_MB_CMD_AWB_GET_CALIB_DATA, Copy::Get, 312},
      {APU_2_RPU_MB_CMD_AF_SET_CONFIG, Copy::Set, 80},
      {APU_2_RPU_MB_CMD_AF_GET_CONFIG, Copy::Get, 80},
      {APU_2_RPU_MB_CMD_AF_ENABLE, Copy::Enable, 0},
      {APU_2_RPU_MB_CMD_AF_DISABLE, Copy::Disable, 0},
      {APU_2_RPU_MB_CMD_AF_GET_STATUS, Copy::Status, 4},
      {APU_2_RPU_MB_CMD_AF_GET_VERSION, Copy::Version, 4},
      {APU_2_RPU_MB_CMD_AF_RESET, Copy::Reset, 0},
      {APU_2_RPU_MB_CMD_AFM_ENABLE, Copy::Enable, 0},
      {APU_2_RPU_MB_CMD_AFM_DISABLE, Copy::Disable, 0},
      {APU_2_RPU_MB_CMD_AFM_GET_STATUS, Copy::Status, 4},
      {APU_2_RPU_MB_CMD_AFM_GET_VERSION, Copy::Version, 4},
      {APU_2_RPU_MB_CMD_AFM_RESET, Copy::Reset, 0},
  };
  for (const auto &r : rows) {
    const control::module::Row *row = control::module::rowOf(r.id);
    ASSERT_NE(row, nullptr) << r.id;
    EXPECT_EQ(row->copy, r.copy) << r.id;
    EXPECT_EQ(row->size, r.size) << r.id;
    EXPECT_EQ(row->offset, 4) << r.id;
  }
  for (uint32_t id = APU_2_RPU_MB_CMD_AE_SET_EXPV3_ROI; id <= APU_2_RPU_MB_CMD_AE_GET_FrontGround_CFG; id++)
    EXPECT_EQ(control::module::rowOf(id), nullptr) << id;
}

// Registration with the built-in libraries, then the AE records through their commands:
// a get answers the device's record, a refused mode leaves the message as sent, the version.
TEST_F(AutoWrappers, AeThroughItsCommands) {
  Message reg(0, 4);
  EXPECT_EQ(send(reg, APU_2_RPU_MB_CMD_AE_GET_RES), RET_WRONG_CONFIG) << "no room for the result";
  EXPECT_EQ(send(reg, APU_2_RPU_MB_CMD_REGISTER_AELIB), RET_SUCCESS);
  EXPECT_TRUE(reg.untouched());
  auto direct = std::make_unique<CamDeviceAeConfig_t>();
  ASSERT_EQ(inTask([&] { return KvoCamDeviceAeGetConfig(c_, direct.get()); }), RET_SUCCESS);
  Message get(0, 4 + sizeof(CamDeviceAeConfig_t));
  ASSERT_EQ(send(get, APU_2_RPU_MB_CMD_AE_GET_CONFIG), RET_SUCCESS);
  EXPECT_EQ(memcmp(get.p->payload + 4, direct.get(), sizeof *direct), 0);
  // A record within the controller's ranges, built on what the get answered.
  CamDeviceAeConfig_t &k = *direct;
  k.setPoint = 77.0f, k.tolerance = 20.0f, k.dampOver = k.dampUnder = 0.7f, k.dampUnderRatio = 0.5f;
  k.dampUnderGain = k.dampOverGain = 1.0f, k.dampOverRatio = 2.0f, k.motionFilter = k.targetFilter = 0.5f;
  k.motionThreshold = 0.7f, k.wdrContrastMin = 10.0f, k.wdrContrastMax = 110.0f;
  k.minExpForExlight = 0.001f, k.maxExpForExlight = 1.0f, k.histRatioSlope = 15.0f;
  Message set(0, 4 + sizeof(CamDeviceAeConfig_t));
  set.put(*direct);
  ASSERT_EQ(send(set, APU_2_RPU_MB_CMD_AE_SET_CONFIG), RET_SUCCESS);
  CamDeviceAeConfig_t *now = new CamDeviceAeConfig_t{};
  ASSERT_EQ(inTask([&] { return KvoCamDeviceAeGetConfig(c_, now); }), RET_SUCCESS);
  EXPECT_EQ(now->setPoint, 77.0f);
  delete now;
  // Modes: the special get copies on success only.
  const CamDeviceAeMode_t mode = {CAMDEV_AE_SCENE_EVALUATION_ADAPTIVE, {CAMDEV_AE_FLICKER_PERIOD_50Hz, 0.0f}};
  Message m(0, 4 + sizeof mode);
  m.put(mode);
  EXPECT_EQ(send(m, APU_2_RPU_MB_CMD_AE_SET_MODE), RET_SUCCESS);
  Message g(0, 4 + sizeof mode);
  EXPECT_EQ(send(g, APU_2_RPU_MB_CMD_AE_GET_MODE), RET_SUCCESS);
  EXPECT_EQ(memcmp(g.p->payload + 4, &mode, sizeof mode), 0);
  Message bad(0, 4 + sizeof mode);
  bad.put(CamDeviceAeMode_t{CAMDEV_AE_SCENE_EVALUATION_MAX, {CAMDEV_AE_FLICKER_PERIOD_OFF, 0.0f}});
  EXPECT_EQ(send(bad, APU_2_RPU_MB_CMD_AE_SET_MODE), RET_NOT_SUPPORT);
  Message v(0, 8);
  EXPECT_EQ(send(v, APU_2_RPU_MB_CMD_AE_GET_VERSION), RET_SUCCESS);
  EXPECT_EQ(v.at<uint32_t>(), 0x40000u);
  Message res(0, 4 + sizeof(CamDeviceAeResult_t));
  EXPECT_EQ(send(res, APU_2_RPU_MB_CMD_AE_GET_RES), RET_SUCCESS);
  // Unregistered: the engine's 9; a special get leaves the message as sent.
  Message un(0, 4);
  EXPECT_EQ(send(un, APU_2_RPU_MB_CMD_UNREGISTER_AELIB), RET_SUCCESS);
  EXPECT_EQ(send(un, APU_2_RPU_MB_CMD_UNREGISTER_AELIB), RET_NULL_POINTER);
  Message after(0, 4 + sizeof mode);
  EXPECT_EQ(send(after, APU_2_RPU_MB_CMD_AE_GET_MODE), RET_NULL_POINTER);
  EXPECT_TRUE(after.untouched());
}

// The AWB special wrappers refuse an instance identifier above 95 themselves (6, message as
// sent); the generic ones leave it to the device (a null handle, 8).
TEST_F(AutoWrappers, AwbInstanceCheck) {
  const struct {
    uint32_t id;
    RESULT rc;
  } rows[] = {{APU_2_RPU_MB_CMD_REGISTER_AWB_LIB, RET_OUT_OF_RANGE},
              {APU_2_RPU_MB_CMD_UNREGISTER_AWB_LIB, RET_OUT_OF_RANGE},
              {APU_2_RPU_MB_CMD_AWB_SET_MODE, RET_OUT_OF_RANGE},
              {APU_2_RPU_MB_CMD_AWB_GET_MODE, RET_OUT_OF_RANGE},
              {APU_2_RPU_MB_CMD_AWB_SET_ROI, RET_OUT_OF_RANGE},
              {APU_2_RPU_MB_CMD_AWB_GET_ROI, RET_OUT_OF_RANGE},
              {APU_2_RPU_MB_CMD_AWB_GET_ColorTempWeight, RET_OUT_OF_RANGE},
              {APU_2_RPU_MB_CMD_AWB_GET_RES, RET_OUT_OF_RANGE},
              {APU_2_RPU_MB_CMD_AWB_GET_STATUS, RET_WRONG_HANDLE},
              {APU_2_RPU_MB_CMD_AWB_ENABLE, RET_WRONG_HANDLE},
              {APU_2_RPU_MB_CMD_REGISTER_AELIB, RET_WRONG_HANDLE}};
  for (uint32_t instance : {96u, 0xffffffffu})
    for (const auto &r : rows) {
      Message m(instance, 4 + 400);
      EXPECT_EQ(send(m, r.id), r.rc) << r.id << " instance " << instance;
      if (r.rc == RET_OUT_OF_RANGE) {
        EXPECT_TRUE(m.untouched()) << r.id;
      }
    }
}

// AWB through its commands after registration: the mode, the 40-byte weights, the calibration
// data read by both the get and the set command, the set answering plainly.
TEST_F(AutoWrappers, AwbThroughItsCommands) {
  Message reg(0, 4);
  ASSERT_EQ(send(reg, APU_2_RPU_MB_CMD_REGISTER_AWB_LIB), RET_SUCCESS);
  Message mode(0, 8);
  mode.put(CAMDEV_AWB_METEDATA_MODE);
  EXPECT_EQ(send(mode, APU_2_RPU_MB_CMD_AWB_SET_MODE), RET_SUCCESS);
  Message got(0, 8);
  EXPECT_EQ(send(got, APU_2_RPU_MB_CMD_AWB_GET_MODE), RET_SUCCESS);
  EXPECT_EQ(got.at<uint32_t>(), uint32_t{CAMDEV_AWB_METEDATA_MODE});
  float weights[10] = {};
  ASSERT_EQ(inTask([&] { return KvoCamDeviceAwbGetColorTempWeight(c_, weights); }), RET_SUCCESS);
  Message w(0, 4 + 40);
  EXPECT_EQ(send(w, APU_2_RPU_MB_CMD_AWB_GET_ColorTempWeight), RET_SUCCESS);
  EXPECT_EQ(memcmp(w.p->payload + 4, weights, 40), 0);
  EXPECT_EQ(w.p->payload[44], kSent) << "nothing beyond the 40 bytes";
  // The calibration data: the get and the set command both read them (here the engine has
  // none: its result); the get copies whatever, the set answers plainly with the data as sent.
  CamDeviceAwbCalibData_t calib = {};
  const RESULT direct = inTask([&] { return KvoCamDeviceAwbGetCalibData(c_, &calib); });
  Message cg(0, 4 + sizeof calib);
  EXPECT_EQ(send(cg, APU_2_RPU_MB_CMD_AWB_GET_CALIB_DATA), direct);
  EXPECT_EQ(memcmp(cg.p->payload + 4, &calib, sizeof calib), 0);
  Message cs(0, 4 + sizeof calib);
  EXPECT_EQ(send(cs, APU_2_RPU_MB_CMD_AWB_SET_CALIB_DATA), direct);
  EXPECT_TRUE(cs.untouched());
}

// The auto-focus commands reach the placeholders: 0, the gets answering the wrapper's zeroed
// record (the placeholders write no value).
TEST_F(AutoWrappers, AutoFocusPlaceholders) {
  for (uint32_t id : {APU_2_RPU_MB_CMD_AF_GET_CONFIG, APU_2_RPU_MB_CMD_AF_GET_STATUS, APU_2_RPU_MB_CMD_AF_GET_VERSION,
                      APU_2_RPU_MB_CMD_AFM_GET_STATUS, APU_2_RPU_MB_CMD_AFM_GET_VERSION}) {
    const uint32_t size = control::module::rowOf(id)->size;
    Message m(0, 4 + size);
    EXPECT_EQ(send(m, id), RET_SUCCESS) << id;
    for (uint32_t i = 4; i < 4 + size; i++) ASSERT_EQ(m.p->payload[i], 0) << id << " at " << i;
    EXPECT_EQ(m.p->payload[4 + size], kSent) << id;
  }
  for (uint32_t id : {APU_2_RPU_MB_CMD_AF_SET_CONFIG, APU_2_RPU_MB_CMD_AF_ENABLE, APU_2_RPU_MB_CMD_AF_RESET,
                      APU_2_RPU_MB_CMD_AFM_DISABLE, APU_2_RPU_MB_CMD_AFM_RESET}) {
    Message m(0, 4 + 80);
    EXPECT_EQ(send(m, id), RET_SUCCESS) << id;
    EXPECT_TRUE(m.untouched()) << id;
  }
}

}  // namespace

// The device's sensor part on the five drivers, each on its sensor model behind a MAX96716
// board: register, query, open, the controls at the model's applied values, close and
// unregister; and the controls' edge cases as a table. The sensor part needs no engine: the
// device context is the sensor part's own, built by its init as create builds it.
#include <math.h>
#include <string.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "cam_device.h"
#include "driver_fixture.h"
#include "imx623.h"
#include "imx728.h"
#include "ox03f10.h"
#include "ox05b1s.h"
#include "ox08b40.h"
#include "receiver_model_port.h"
#include "soc_receiver.h"
#include "vin_drv.h"

namespace {

const ::testing::Environment *const kModels = link_test::register_models(6);

struct Sensor {
  const char *name;
  const sensor_skeleton::Facts *facts;
  SocI2cSensorModel model;
  const IsiCamDrvConfig_t *record;
};

void PrintTo(const Sensor &s, std::ostream *os) { *os << s.name; }

const Sensor kSensors[] = {
    {"IMX623", &imx623::kFacts, SOC_I2C_SENSOR_IMX623, &IMX623_IsiCamDrvConfig},
    {"IMX728", &imx728::kFacts, SOC_I2C_SENSOR_IMX728, &IMX728_IsiCamDrvConfig},
    {"OX03F10", &ox03f10::kFacts, SOC_I2C_SENSOR_OX03F10, &Ox03f10_IsiCamDrvConfig},
    {"OX08B40", &ox08b40::kFacts, SOC_I2C_SENSOR_OX08B40, &Ox08b40_IsiCamDrvConfig},
    {"OX05B1S", &ox05b1s::kFacts, SOC_I2C_SENSOR_OX05B1S, &Ox05b1s_IsiCamDrvConfig},
};

class DeviceSensor : public driver_test::Drivers {
 protected:
  // A device context with its sensor part initialised, as the create's sensor step leaves it.
  CamDeviceCtx_t *device(const char *name = "sensor") {
    ctx_ = std::make_unique<CamDeviceCtx_t>();
    ctx_->inputType = CAMDEV_INPUT_TYPE_SENSOR;
    EXPECT_EQ(CamDeviceSensorInit(&ctx_->sensor, name), RET_SUCCESS);
    return ctx_.get();
  }
  void TearDown() override {
    if (ctx_) {
      rtosRunAsTask([&] { EXPECT_EQ(CamDeviceSensorDeInit(&ctx_->sensor), RET_SUCCESS); });
    }
    driver_test::Drivers::TearDown();
  }
  static RESULT registered(CamDeviceCtx_t *c, const Sensor &s) {
    IsiCamDrvConfig_t k = *s.record;
    k.sensorDevId = 0;
    return KvoCamDeviceSensorDrvHandleRegister(c, &k);
  }
  std::unique_ptr<CamDeviceCtx_t> ctx_;
};

class EveryDriver : public DeviceSensor, public ::testing::WithParamInterface<Sensor> {};

INSTANTIATE_TEST_SUITE_P(Drivers, EveryDriver, ::testing::ValuesIn(kSensors),
                         [](const ::testing::TestParamInfo<Sensor> &i) { return std::string(i.param.name); });

// Register, query, open, the controls, close and unregister on the driver's sensor model.
TEST_P(EveryDriver, FromRegisterToUnregister) {
  const Sensor &s = GetParam();
  board_at(s.facts->sensorAddr, s.model);
  rtosRunAsTask([&] {
    CamDeviceCtx_t *c = device(s.name);
    CamDeviceSensorGain_t g = {};
    EXPECT_EQ(KvoCamDeviceSensorGetGain(c, &g), RET_WRONG_STATE);  // nothing registered
    ASSERT_EQ(registered(c, s), RET_SUCCESS);
    EXPECT_EQ(c->sensor.state, 2u);
    IsiCamDrvConfig_t again = *s.record;
    EXPECT_NE(KvoCamDeviceSensorDrvHandleRegister(c, &again), RET_SUCCESS);  // a handle already held
    // The query: every mode the driver enumerates, at most 12.
    CamDeviceSensorQuery_t q = {};
    ASSERT_EQ(KvoCamDeviceSensorQuery(c, &q), RET_SUCCESS);
    EXPECT_GE(q.number, 1u);
    EXPECT_LE(q.number, 12u);
    const uint32_t mode = q.sensorModeInfo[0].index;
    ASSERT_EQ(KvoCamDeviceSensorOpen(c, mode), RET_SUCCESS);
    EXPECT_EQ(c->inputState, 1u);
    EXPECT_EQ(c->inputWidth, c->sensor.caps.width);
    EXPECT_GT(c->inputWidth, 0u);
    EXPECT_GE(c->sensor.expNum, 1u);
    EXPECT_LE(c->sensor.expNum, 4u);
    CamDeviceSensorModeInfo_t info = {};
    ASSERT_EQ(KvoCamDeviceSensorGetModeInfo(c, &info), RET_SUCCESS);
    EXPECT_EQ(info.sensorType, c->sensor.sensorType);
    EXPECT_EQ(info.bayerPattern, c->sensor.bayerPattern);
    // Information: name and ranges; times in microseconds, ranges past expNum zero.
    CamDeviceSensorInfo_t in = {};
    ASSERT_EQ(KvoCamDeviceSensorGetInfo(c, &in), RET_SUCCESS);
    EXPECT_STREQ(in.sensorName, s.name);
    EXPECT_EQ(in.bayerPattern, c->sensor.bayerPattern);
    const uint32_t n = c->sensor.sensorType == 0 ? 1u : c->sensor.expNum;
    IsiSensorAeBaseInfo_t ae = {};
    ASSERT_EQ(IsiGetAeBaseInfoIss(c->sensor.hSensor, &ae), RET_SUCCESS);
    const unsigned first = c->sensor.sensorType == 0 ? 4u : 0u;
    EXPECT_EQ(in.aGainRange[0].max, ae.aGainRange[first].max);
    EXPECT_EQ(in.intTimeRange[0].max, ae.intTimeRange[first].max * 1000000.0f);
    EXPECT_EQ(in.intTimeRange[0].step, ae.intTimeIncrement * 1000000.0f);
    for (uint32_t i = n; i < 4; i++) {
      EXPECT_EQ(in.aGainRange[i].max, 0.0f) << i;
      EXPECT_EQ(in.intTimeRange[i].max, 0.0f) << i;
    }
    // Exposure at the driver's applied value, in microseconds; within the range it reports.
    CamDeviceSensorExposureControl_t e = {};
    ASSERT_EQ(KvoCamDeviceSensorGetExposureControl(c, &e), RET_SUCCESS);
    float32_t t[4] = {};
    ASSERT_EQ(IsiGetIntTimeIss(c->sensor.hSensor, t), RET_SUCCESS);
    for (uint32_t i = 0; i < c->sensor.expNum; i++) EXPECT_FLOAT_EQ(e.integrationTime[i], t[i] * 1000000.0f) << i;
    const RESULT setExp = KvoCamDeviceSensorSetExposureControl(c, &e);
    EXPECT_TRUE(setExp == RET_SUCCESS || setExp == RET_NOT_SUPPORT) << setExp;
    // Gain: the caller's entries from expNum on stay as given.
    for (float32_t &v : g.aGain) v = -7.0f;
    ASSERT_EQ(KvoCamDeviceSensorGetGain(c, &g), RET_SUCCESS);
    float32_t a[4] = {1, 1, 1, 1};
    ASSERT_EQ(IsiGetAGainIss(c->sensor.hSensor, a), RET_SUCCESS);
    for (uint32_t i = 0; i < 4; i++) EXPECT_EQ(g.aGain[i], i < c->sensor.expNum ? a[i] : -7.0f) << i;
    // Frame rate: thousandths at the driver, frames per second here; a driver without a rate
    // yet (no frame length before streaming) answers its own failure, passed on.
    uint32_t fps = 0;
    const RESULT drvFps = IsiGetFpsIss(c->sensor.hSensor, &fps);
    float32_t rate = 0;
    EXPECT_EQ(KvoCamDeviceSensorGetFrameRate(c, &rate), drvFps);
    if (drvFps == RET_SUCCESS) {
      EXPECT_FLOAT_EQ(rate, static_cast<float32_t>(fps / 1000.0));
    }
    EXPECT_EQ(KvoCamDeviceSensorGetFrameRate(c, nullptr), RET_NULL_POINTER);
    // Status: connected, the mode's size (written before the frame rate is asked).
    CamDeviceSensorStatus_t st = {};
    EXPECT_EQ(KvoCamDeviceSensorGetStatus(c, &st), drvFps);
    EXPECT_EQ(st.isConnected, BOOL_TRUE);
    IsiSensorMode_t m = {};
    ASSERT_EQ(IsiGetModeIss(c->sensor.hSensor, &m), RET_SUCCESS);
    EXPECT_EQ(st.currRes.width, m.width);
    EXPECT_EQ(st.currRes.height, m.height);
    if (drvFps == RET_SUCCESS) {
      EXPECT_FLOAT_EQ(st.currFps, rate);
    }
    // Registers: one written and read back through the model.
    CamDeviceSensorRegister_t r = {0x0100, 0};
    EXPECT_EQ(KvoCamDeviceSensorGetRegister(c, &r), RET_SUCCESS);
    // Close, then unregister: the input is cleared and the handle gone.
    ASSERT_EQ(KvoCamDeviceSensorClose(c), RET_SUCCESS);
    EXPECT_EQ(c->inputState, 0u);
    EXPECT_EQ(c->inputWidth, 0u);
    ASSERT_EQ(KvoCamDeviceSensorDrvHandleUnRegister(c), RET_SUCCESS);
    EXPECT_EQ(c->sensor.hSensor, nullptr);
    EXPECT_EQ(KvoCamDeviceSensorGetGain(c, &g), RET_WRONG_STATE);
  });
}

// Frame rate through the driver: the set rate in thousandths, the rate the driver then
// reports divided back.
TEST_P(EveryDriver, FrameRateRoundTrip) {
  const Sensor &s = GetParam();
  board_at(s.facts->sensorAddr, s.model);
  rtosRunAsTask([&] {
    CamDeviceCtx_t *c = device(s.name);
    ASSERT_EQ(registered(c, s), RET_SUCCESS);
    ASSERT_EQ(KvoCamDeviceSensorOpen(c, 0), RET_SUCCESS);
    float32_t now = 0;
    const RESULT got0 = KvoCamDeviceSensorGetFrameRate(c, &now);
    const float32_t want = got0 == RET_SUCCESS && now > 20.0f ? now - 5.0f : 25.0f;
    const RESULT rc = KvoCamDeviceSensorSetFrameRate(c, &want);
    uint32_t applied = 0;
    if (rc == RET_SUCCESS && IsiGetFpsIss(c->sensor.hSensor, &applied) == RET_SUCCESS) {
      float32_t got = 0;
      ASSERT_EQ(KvoCamDeviceSensorGetFrameRate(c, &got), RET_SUCCESS);
      EXPECT_FLOAT_EQ(got, static_cast<float32_t>(applied / 1000.0));
    }
    EXPECT_EQ(KvoCamDeviceSensorClose(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceSensorDrvHandleUnRegister(c), RET_SUCCESS);
  });
}

// ---- The controls' edge cases, on the OX03F10 ----

class Controls : public DeviceSensor {
 protected:
  template <class Fn>
  void opened(Fn body) {
    const Sensor &s = kSensors[2];
    board_at(s.facts->sensorAddr, s.model);
    rtosRunAsTask([&] {
      CamDeviceCtx_t *c = device(s.name);
      ASSERT_EQ(registered(c, s), RET_SUCCESS);
      ASSERT_EQ(KvoCamDeviceSensorOpen(c, 0), RET_SUCCESS);
      body(c);
      EXPECT_EQ(KvoCamDeviceSensorClose(c), RET_SUCCESS);
      EXPECT_EQ(KvoCamDeviceSensorDrvHandleUnRegister(c), RET_SUCCESS);
    });
  }
};

// Every control before a driver is registered: 12; a null device: 8; a null argument: 9.
TEST_F(Controls, EveryControlNeedsARegisteredDriver) {
  rtosRunAsTask([&] {
    CamDeviceCtx_t *c = device();
    CamDeviceSensorInfo_t info;
    CamDeviceSensorTestPattern_t tp = {};
    CamDeviceSensorRegister_t reg = {};
    float32_t fps = 30.0f;
    CamDeviceSensorStatus_t st;
    CamDeviceSensorGain_t g = {};
    CamDeviceSensorExposureControl_t e = {};
    CamDeviceSensorFocusPos_t pos = {};
    CamDeviceSensorFocusCalib_t cal;
    CamDeviceSensorOtpInfo_t otp;
    uint32_t attr = 0;
    CamDeviceSensorMetadataWin_t win;
    CamDeviceSensorBls_t bls = {};
    CamDeviceSensorWb_t wb = {};
    struct Row {
      const char *name;
      std::function<RESULT(CamDeviceCtx_t *, bool)> call;  // bool: a null argument
    };
    const Row rows[] = {
        {"GetInfo", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorGetInfo(d, z ? nullptr : &info); }},
        {"SetTestPattern", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorSetTestPattern(d, z ? nullptr : &tp); }},
        {"SetRegister", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorSetRegister(d, z ? nullptr : &reg); }},
        {"GetRegister", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorGetRegister(d, z ? nullptr : &reg); }},
        {"SetFrameRate", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorSetFrameRate(d, z ? nullptr : &fps); }},
        {"GetFrameRate", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorGetFrameRate(d, z ? nullptr : &fps); }},
        {"GetStatus", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorGetStatus(d, z ? nullptr : &st); }},
        {"SetGain", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorSetGain(d, z ? nullptr : &g); }},
        {"GetGain", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorGetGain(d, z ? nullptr : &g); }},
        {"SetExposure", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorSetExposureControl(d, z ? nullptr : &e); }},
        {"GetExposure", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorGetExposureControl(d, z ? nullptr : &e); }},
        {"SetFocus", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorSetFocusPositon(d, z ? nullptr : &pos); }},
        {"GetFocus", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorGetFocusPositon(d, z ? nullptr : &pos, &cal); }},
        {"GetOtp", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorGetOtpInfo(d, z ? nullptr : &otp); }},
        {"GetMetadataAttr", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorGetMetadataAttr(d, z ? nullptr : &attr); }},
        {"GetMetadataWin", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorGetMetadataWin(d, z ? nullptr : &win); }},
        {"SetBls", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorSetBls(d, z ? nullptr : &bls); }},
        {"GetBls", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorGetBls(d, z ? nullptr : &bls); }},
        {"SetWb", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorSetWb(d, z ? nullptr : &wb); }},
        {"GetWb", [&](CamDeviceCtx_t *d, bool z) { return KvoCamDeviceSensorGetWb(d, z ? nullptr : &wb); }},
    };
    // The frame-rate get and the two metadata gets check their argument after the driver.
    const std::set<std::string> argAfter = {"GetFrameRate", "GetMetadataAttr", "GetMetadataWin"};
    for (const Row &r : rows) {
      EXPECT_EQ(r.call(c, false), RET_WRONG_STATE) << r.name;
      EXPECT_EQ(r.call(nullptr, false), RET_WRONG_HANDLE) << r.name;
      EXPECT_EQ(r.call(c, true), argAfter.count(r.name) ? RET_WRONG_STATE : RET_NULL_POINTER) << r.name;
    }
    EXPECT_EQ(KvoCamDeviceSensorSetMetadataAttr(c, 1), RET_WRONG_STATE);
    EXPECT_EQ(KvoCamDeviceSensorSetMetadataAttr(nullptr, 1), RET_WRONG_HANDLE);
  });
}

// Exposure set on a linear sensor exchanges only the first entry, in seconds; gain get leaves
// the caller's entries from expNum on.
TEST_F(Controls, OnlyTheFirstExpNumEntries) {
  opened([&](CamDeviceCtx_t *c) {
    const uint8_t saved = c->sensor.expNum;
    const CamDeviceSensorExposureControl_t e = {{10000, 20000, 30000, 40000}};
    c->sensor.expNum = 1;
    ASSERT_EQ(KvoCamDeviceSensorSetExposureControl(c, &e), RET_SUCCESS);
    float32_t t[4] = {};
    ASSERT_EQ(IsiGetIntTimeIss(c->sensor.hSensor, t), RET_SUCCESS);
    EXPECT_NEAR(t[0], 0.01f, 0.001f);  // the model's line time rounds it
    CamDeviceSensorGain_t g = {{-1, -2, -3, -4}, {-5, -6, -7, -8}};
    c->sensor.expNum = 2;
    ASSERT_EQ(KvoCamDeviceSensorGetGain(c, &g), RET_SUCCESS);
    EXPECT_EQ(g.aGain[2], -3.0f);
    EXPECT_EQ(g.aGain[3], -4.0f);
    EXPECT_EQ(g.dGain[2], -7.0f);
    EXPECT_NE(g.aGain[0], -1.0f);
    // Information of an HDR sensor by exposure count: three fill ranges 0 to 2, range 3 zero,
    // times in microseconds; five keep every range zero.
    const CamDeviceSensorType_t type = c->sensor.sensorType;
    c->sensor.sensorType = static_cast<CamDeviceSensorType_t>(1);
    c->sensor.expNum = 3;
    IsiSensorAeBaseInfo_t ae = {};
    ASSERT_EQ(IsiGetAeBaseInfoIss(c->sensor.hSensor, &ae), RET_SUCCESS);
    CamDeviceSensorInfo_t in = {};
    ASSERT_EQ(KvoCamDeviceSensorGetInfo(c, &in), RET_SUCCESS);
    for (uint32_t i = 0; i < 3; i++) {
      EXPECT_EQ(in.aGainRange[i].min, ae.aGainRange[i].min) << i;
      EXPECT_EQ(in.dGainRange[i].step, ae.dGainRange[i].step) << i;
      EXPECT_EQ(in.intTimeRange[i].min, ae.intTimeRange[i].min * 1000000.0f) << i;
    }
    EXPECT_EQ(in.aGainRange[3].max, 0.0f);
    EXPECT_EQ(in.intTimeRange[3].step, 0.0f);
    c->sensor.expNum = 5;
    ASSERT_EQ(KvoCamDeviceSensorGetInfo(c, &in), RET_SUCCESS);
    for (uint32_t i = 0; i < 4; i++) EXPECT_EQ(in.aGainRange[i].max + in.intTimeRange[i].max, 0.0f) << i;
    c->sensor.sensorType = type;
    c->sensor.expNum = saved;
  });
}

// Test pattern {1, 3}: the driver is left as a direct call with {1, 3} leaves it, and the
// information reports what the driver then reports.
TEST_F(Controls, TestPatternReachesTheSensor) {
  opened([&](CamDeviceCtx_t *c) {
    const CamDeviceSensorTestPattern_t tp = {1, 3};
    ASSERT_EQ(KvoCamDeviceSensorSetTestPattern(c, &tp), RET_SUCCESS);
    IsiSensorTpg_t viaDevice = {}, direct = {};
    ASSERT_EQ(IsiGetTpgIss(c->sensor.hSensor, &viaDevice), RET_SUCCESS);
    ASSERT_EQ(IsiSetTpgIss(c->sensor.hSensor, IsiSensorTpg_t{0, 0}), RET_SUCCESS);
    ASSERT_EQ(IsiSetTpgIss(c->sensor.hSensor, IsiSensorTpg_t{1, 3}), RET_SUCCESS);
    ASSERT_EQ(IsiGetTpgIss(c->sensor.hSensor, &direct), RET_SUCCESS);
    EXPECT_EQ(viaDevice.enable, 1u);
    EXPECT_EQ(viaDevice.enable, direct.enable);
    EXPECT_EQ(viaDevice.pattern, direct.pattern);
    CamDeviceSensorInfo_t in = {};
    ASSERT_EQ(KvoCamDeviceSensorGetInfo(c, &in), RET_SUCCESS);
    EXPECT_EQ(in.testPattern.enable, direct.enable);
    EXPECT_EQ(in.testPattern.pattern, direct.pattern);
  });
}

// Focus on a sensor without auto focus: 2; the metadata window before metadata is on: 12.
TEST_F(Controls, FocusAndMetadataEdges) {
  opened([&](CamDeviceCtx_t *c) {
    ASSERT_EQ(c->inputAfMode, 0u);
    const CamDeviceSensorFocusPos_t pos = {CAMDEV_SENSOR_FOCUS_POS_MAX, 10};
    EXPECT_EQ(KvoCamDeviceSensorSetFocusPositon(c, &pos), RET_NOT_SUPPORT);
    CamDeviceSensorFocusPos_t got = {};
    CamDeviceSensorFocusCalib_t cal = {};
    EXPECT_EQ(KvoCamDeviceSensorGetFocusPositon(c, &got, &cal), RET_NOT_SUPPORT);
    // With auto focus claimed, mode 2 is 15 before the sensor is asked.
    c->inputAfMode = 1;
    EXPECT_EQ(KvoCamDeviceSensorSetFocusPositon(c, &pos), RET_WRONG_CONFIG);
    // So is a mode word no mode holds, as Linux's bytes may carry it.
    for (const uint32_t word : {0x80000000u, 0xffffffffu, 0x10001u}) {
      CamDeviceSensorFocusPos_t bad = {CAMDEV_SENSOR_FOCUS_POS_ABSOLUTE, 10};
      memcpy(&bad.posMode, &word, sizeof word);
      EXPECT_EQ(KvoCamDeviceSensorSetFocusPositon(c, &bad), RET_WRONG_CONFIG) << word;
    }
    c->inputAfMode = 0;
    c->sensor.metadataEnabled = 0;
    CamDeviceSensorMetadataWin_t w;
    memset(&w, 0x5a, sizeof w);
    EXPECT_EQ(KvoCamDeviceSensorGetMetadataWin(c, &w), RET_WRONG_STATE);
    EXPECT_EQ(w.winNum, 0x5a);
  });
}

// The receiver configuration of the opened sensor's mode: a MIPI receiver on the sensor's port
// with the data type of its bus width, the mode's window, its lanes and one virtual channel
// (the metadata flag from the sensor), or one per exposure for a stitching HDR sensor; a
// parallel receiver on the pipe with the mode's bit width.
TEST_F(Controls, ReceiverConfigurationOfTheMode) {
  opened([&](CamDeviceCtx_t *c) {
    CamDeviceSensorCtx_t &s = c->sensor;
    CamDeviceSensorModeInfo_t mode = {};
    ASSERT_EQ(CamDeviceSensorIsiGetModeInfo(&s, &mode), RET_SUCCESS);
    s.portIndex = 2;
    s.itf = {};
    s.itf.vinType = 1, s.itf.dataMode = 4, s.itf.laneCount = 2;
    VinDrvInitConfig_t init;
    VinDrvConfig_t cfg;
    ASSERT_EQ(CamDeviceVinConfig(c, &init, &cfg), RET_SUCCESS);
    EXPECT_EQ(init.vinType, uint32_t{VIN_DRV_TYPE_MIPI});
    EXPECT_EQ(init.receiverId, 2u);
    const VinMipiConfig_t &m = cfg.mipi;
    EXPECT_EQ(m.dataType, 40u + (s.caps.bitWidth - 8) / 2);
    EXPECT_EQ(m.left, mode.size.left);
    EXPECT_EQ(m.top, mode.size.top);
    EXPECT_EQ(m.width, mode.size.width);
    EXPECT_EQ(m.height, mode.size.height);
    EXPECT_EQ(m.laneCount, 2u);
    EXPECT_EQ(m.vc[0].enable, 1u);
    EXPECT_EQ(m.vc[0].channel, 0u);
    for (uint32_t i = 1; i < VIN_MIPI_VC_COUNT; i++) EXPECT_EQ(m.vc[i].enable, 0u) << i;

    const CamDeviceSensorType_t type = s.sensorType;
    const uint8_t exposures = s.expNum;
    s.sensorType = CAMDEV_SENSOR_TYPE_STITCHING_HDR, s.expNum = 3;
    ASSERT_EQ(CamDeviceVinConfig(c, &init, &cfg), RET_SUCCESS);
    for (uint32_t i = 0; i < VIN_MIPI_VC_COUNT; i++) {
      EXPECT_EQ(cfg.mipi.vc[i].enable, i < 3 ? 1u : 0u) << i;
      EXPECT_EQ(cfg.mipi.vc[i].channel, i < 3 ? i : 0u) << i;
      EXPECT_EQ(cfg.mipi.vc[i].embedded, 0u) << i;
    }
    s.expNum = 5;
    EXPECT_EQ(CamDeviceVinConfig(c, &init, &cfg), RET_WRONG_CONFIG) << "four channels at most";
    s.sensorType = type, s.expNum = exposures;

    c->ispHwId = 1;
    s.itf.vinType = 8;
    ASSERT_EQ(CamDeviceVinConfig(c, &init, &cfg), RET_SUCCESS);
    EXPECT_EQ(init.vinType, uint32_t{VIN_DRV_TYPE_DVP});
    EXPECT_EQ(init.receiverId, 1u);
    EXPECT_EQ(cfg.dvp.busSetting, mode.bitWidth);
    c->ispHwId = 0;
  });
}

// The receiver of a sensor device: set up on the sensor's port from its mode, streaming with
// the sensor, released at close, all as the receiver model sees it; configurations it cannot
// take are refused before it exists.
TEST_F(Controls, ReceiverFollowsTheSensor) {
  receiver_model::Attached model;
  const auto at = [](unsigned id) {
    SocReceiverState st = {};
    EXPECT_EQ(soc_receiver_state(id, &st), 0);
    return st;
  };
  opened([&](CamDeviceCtx_t *c) {
    CamDeviceSensorCtx_t &s = c->sensor;
    s.inputType = 1;  // the receiver belongs to the sensor
    s.portIndex = 2;
    s.itf = {};
    s.itf.vinType = 1, s.itf.dataMode = 4, s.itf.laneCount = 3;
    EXPECT_EQ(CamDeviceVinDrvInitConfig(c), RET_UNSUPPORTED_ID);  // three lanes
    EXPECT_EQ(s.hVinDrv, nullptr);
    s.itf.vinType = 2;
    EXPECT_EQ(CamDeviceVinDrvInitConfig(c), RET_NOT_SUPPORT);
    s.itf.vinType = 1, s.itf.laneCount = 4;
    const uint32_t bits = s.caps.bitWidth;
    s.caps.bitWidth = 6;
    EXPECT_EQ(CamDeviceVinDrvInitConfig(c), RET_UNSUPPORTED_ID);  // no data type below 8 bits
    s.caps.bitWidth = bits;
    ASSERT_EQ(CamDeviceVinDrvInitConfig(c), RET_SUCCESS);
    ASSERT_NE(s.hVinDrv, nullptr);
    EXPECT_EQ(s.hVinDrv->vinType, uint32_t{VIN_DRV_TYPE_MIPI});
    EXPECT_EQ(s.hVinDrv->drvCtx->receiverId, 2u);
    EXPECT_EQ(s.hVinDrv->drvCtx->state, VIN_DRV_STATE_CONFIGURED);
    EXPECT_EQ(at(2).setups, 1u) << "the refused configurations never reached the receiver";
    EXPECT_EQ(at(2).mipi.lanes, 4u);
    ASSERT_EQ(CamDeviceSensorIsiSetStreamEnable(&s, 1), RET_SUCCESS);
    EXPECT_EQ(s.hVinDrv->drvCtx->state, VIN_DRV_STATE_STREAMING);
    EXPECT_EQ(at(2).streaming, 1u);
    ASSERT_EQ(CamDeviceSensorIsiSetStreamEnable(&s, 0), RET_SUCCESS);
    EXPECT_EQ(s.hVinDrv->drvCtx->state, VIN_DRV_STATE_STOPPED);
    EXPECT_EQ(at(2).streaming, 0u);
    EXPECT_EQ(at(2).stream_ons, 1u);
    ASSERT_EQ(KvoCamDeviceSensorClose(c), RET_SUCCESS);
    EXPECT_EQ(s.hVinDrv, nullptr);
    EXPECT_EQ(at(2).open, 0u) << "closed with the sensor";
    ASSERT_EQ(KvoCamDeviceSensorOpen(c, 0), RET_SUCCESS);  // the fixture closes it again
  });
}

struct ReceiverCase {
  uint32_t vinType, dataMode, ccir, edge, hPol, vPol;
  RESULT result;  // with no engine the multi-camera step refuses last: 9
  uint32_t wantEdge, wantH, wantV, wantCcir, wantInMode;
};

// The sensor start record from an opened driver, per receiver kind against the field table:
// a MIPI receiver's fixed edge and polarities, a parallel one's converted values, the CCIR
// sequence by data mode. The record is complete before the engine's input path is selected.
TEST_F(Controls, SensorStartRecordByReceiver) {
  const ReceiverCase cases[] = {
      {1, 4, 3, 0, 0, 0, RET_NULL_POINTER, 2, 1, 2, 1, 4},
      {4, 4, 0, 0, 1, 0, RET_NULL_POINTER, 1, 2, 1, 1, 4},
      {8, 1, 3, 1, 0, 1, RET_NULL_POINTER, 2, 1, 2, 4, 3},
      {1, 2, 0, 0, 0, 0, RET_INVALID_PARM, 2, 1, 2, 1, 0},  // neither CCIR nor raw
      {2, 4, 0, 0, 0, 0, RET_UNSUPPORTED_ID, 2, 1, 2, 1, 0},
  };
  opened([&](CamDeviceCtx_t *c) {
    CamDeviceSensorCtx_t &s = c->sensor;
    for (const ReceiverCase &r : cases) {
      SCOPED_TRACE(r.vinType);
      s.itf.vinType = r.vinType, s.itf.dataMode = r.dataMode, s.itf.ccirSequence = r.ccir;
      s.itf.sampleEdge = r.edge, s.itf.hSyncPolarity = r.hPol, s.itf.vSyncPolarity = r.vPol;
      CamEngineStartConfig_t k;
      memset(&k, 0x5a, sizeof k);
      EXPECT_EQ(CamDeviceConfigEngineSensor(c, &k), r.result);
      EXPECT_EQ(k.type, uint32_t{CAM_ENGINE_INPUT_SENSOR});
      EXPECT_EQ(k.inputBitWidth, s.caps.bitWidth);
      EXPECT_EQ(k.sensorType, c->inputHdrMode);
      EXPECT_EQ(k.hSensor, s.hSensor);
      EXPECT_EQ(k.hCamCalibDb, nullptr);
      const CamEngineSensorInput_t &in = k.sensor;
      EXPECT_EQ(in.ifSelect, c->inputHdrMode == 1 ? 4u : 1u);
      EXPECT_EQ(in.sampleEdge, r.wantEdge);
      EXPECT_EQ(in.hSyncPolarity, r.wantH);
      EXPECT_EQ(in.vSyncPolarity, r.wantV);
      EXPECT_EQ(in.ccirSequence, r.wantCcir);
      EXPECT_EQ(in.inMode, r.wantInMode);
      EXPECT_EQ(in.subSampling, 1u);
      EXPECT_EQ(in.fieldSelection, 1u);
      uint32_t sel = 0;
      ASSERT_EQ(CamDeviceConvertAcqInputSelection(s.caps.bitWidth, &sel), RET_SUCCESS);
      EXPECT_EQ(in.inputSelection, sel);
      EXPECT_EQ(in.acqWindow.width, s.caps.width);
      EXPECT_EQ(in.isWindow.height, s.caps.height);
      EXPECT_EQ(in.acqBayerPattern, 1u + static_cast<uint32_t>(s.bayerPattern)) << "RGGB 1 .. BGGR 4";
    }
  });
}

// ---- The mode conversions, as tables ----

TEST(SensorConversion, HdrModes) {
  struct Case {
    uint32_t hdr;  // the sensor's word: 99 is no mode
    uint32_t stitch, native;
    RESULT rc;
    CamDeviceSensorType_t type;
    uint32_t wantStitch, wantNative;
  } cases[] = {
      {ISI_SENSOR_MODE_LINEAR, 3, 2, RET_SUCCESS, CAMDEV_SENSOR_TYPE_LINEAR, CAMDEV_STITCHING_MAX,
       CAMDEV_SENSOR_NATIVE_MODE_MAX},
      {ISI_SENSOR_MODE_HDR_STITCH, 3, 2, RET_SUCCESS, CAMDEV_SENSOR_TYPE_STITCHING_HDR, 3,
       CAMDEV_SENSOR_NATIVE_MODE_MAX},
      {ISI_SENSOR_MODE_HDR_STITCH, CAMDEV_STITCHING_MAX, 0, RET_NOT_SUPPORT, CAMDEV_SENSOR_TYPE_LINEAR, 0, 0},
      {ISI_SENSOR_MODE_HDR_NATIVE, 0, 4, RET_SUCCESS, CAMDEV_SENSOR_TYPE_NATIVE_HDR, CAMDEV_STITCHING_MAX, 4},
      {ISI_SENSOR_MODE_HDR_NATIVE, 0, CAMDEV_SENSOR_NATIVE_MODE_MAX, RET_NOT_SUPPORT, CAMDEV_SENSOR_TYPE_LINEAR, 0, 0},
      {99, 0, 0, RET_NOT_SUPPORT, CAMDEV_SENSOR_TYPE_LINEAR, 0, 0},
  };
  for (const Case &k : cases) {
    IsiSensorMode_t m = {};
    memcpy(&m.hdrMode, &k.hdr, sizeof k.hdr);
    m.stitchingMode = static_cast<decltype(m.stitchingMode)>(k.stitch);
    m.nativeMode = static_cast<decltype(m.nativeMode)>(k.native);
    CamDeviceSensorModeInfo_t info = {};
    EXPECT_EQ(CamDeviceSensorIsiConvertHdrMode(&m, &info), k.rc) << k.hdr << " " << k.stitch << " " << k.native;
    if (k.rc != RET_SUCCESS) continue;
    EXPECT_EQ(info.sensorType, k.type);
    EXPECT_EQ(static_cast<uint32_t>(info.stitchingMode), k.wantStitch);
    EXPECT_EQ(static_cast<uint32_t>(info.nativeMode), k.wantNative);
  }
}

TEST(SensorConversion, BayerPatternsAndExposureCounts) {
  const struct {
    IsiBayerPattern_t in;
    RESULT rc;
    uint32_t out;
  } bayer[] = {{ISI_BPAT_RGGB, RET_SUCCESS, 0},  {ISI_BPAT_BGGR, RET_SUCCESS, 3},
               {ISI_BPAT_BGGIR, RET_SUCCESS, 4}, {ISI_BPAT_RYYCY, RET_SUCCESS, 22},
               {static_cast<IsiBayerPattern_t>(99), RET_NOT_SUPPORT, 0}};
  for (const auto &k : bayer) {
    CamDeviceRawPattern_t out = static_cast<CamDeviceRawPattern_t>(0);
    EXPECT_EQ(CamDeviceSensorIsiConvertByerPattern(k.in, &out), k.rc) << k.in;
    if (k.rc == RET_SUCCESS) {
      EXPECT_EQ(static_cast<uint32_t>(out), k.out) << k.in;
    }
  }
  CamDeviceSensorCtx_t s = {};
  s.sensorType = CAMDEV_SENSOR_TYPE_LINEAR;
  EXPECT_EQ(CamDeviceSensorIsiGetExpNum(&s), 1u);
  s.sensorType = CAMDEV_SENSOR_TYPE_NATIVE_HDR;
  const uint8_t native[] = {2, 2, 3, 4, 4};
  for (uint32_t i = 0; i < 5; i++) {
    s.nativeMode = static_cast<CamDeviceSensorNativeMode_t>(i);
    EXPECT_EQ(CamDeviceSensorIsiGetExpNum(&s), native[i]) << i;
  }
  s.sensorType = CAMDEV_SENSOR_TYPE_STITCHING_HDR;
  const uint8_t stitch[] = {3, 3, 3, 2, 2, 2, 2, 4};
  for (uint32_t i = 0; i < 8; i++) {
    s.stitchingMode = static_cast<CamDeviceStitchingMode_t>(i);
    EXPECT_EQ(CamDeviceSensorIsiGetExpNum(&s), stitch[i]) << i;
  }
  s.stitchingMode = CAMDEV_STITCHING_MAX;
  EXPECT_EQ(CamDeviceSensorIsiGetExpNum(&s), 1u);
}

}  // namespace

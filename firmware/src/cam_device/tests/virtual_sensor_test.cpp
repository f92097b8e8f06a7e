// The device's sensor part on the virtual sensor: the driver in core 9's mailbox threads,
// libsnapsens answering on the Linux end. Register, query, open, the controls, close and
// unregister, as on a sensor behind a board.
#include <string.h>

#include <memory>

#include "cam_device.h"
#include "virtual_sensor_fixture.h"

namespace {

using vsenstest::kInstance;

class DeviceOnVirtualSensor : public vsenstest::VirtualSensor {
 protected:
  void SetUp() override {
    vsenstest::VirtualSensor::SetUp();
    ctx_ = std::make_unique<CamDeviceCtx_t>();
    ctx_->inputType = CAMDEV_INPUT_TYPE_SENSOR;
    ctx_->instanceId = kInstance;
    ASSERT_EQ(in_task([&] { return CamDeviceSensorInit(&ctx_->sensor, "virtual"); }), RET_SUCCESS);
  }
  void TearDown() override {
    if (ctx_) {
      EXPECT_EQ(in_task([&] { return CamDeviceSensorDeInit(&ctx_->sensor); }), RET_SUCCESS);
    }
    vsenstest::VirtualSensor::TearDown();
  }
  RESULT registered() {
    IsiCamDrvConfig_t k = virtualSensor_IsiCamDrvConfig;
    k.cameraDriverID = vsenstest::kDriver;
    k.sensorDevId = vsenstest::kPipe;
    return in_task([&] { return KvoCamDeviceSensorDrvHandleRegister(ctx_.get(), &k); });
  }
  std::unique_ptr<CamDeviceCtx_t> ctx_;
};

TEST_F(DeviceOnVirtualSensor, FromRegisterToUnregister) {
  CamDeviceCtx_t *c = ctx_.get();
  ASSERT_EQ(registered(), RET_SUCCESS);
  CamDeviceSensorQuery_t q = {};
  ASSERT_EQ(in_task([&] { return KvoCamDeviceSensorQuery(c, &q); }), RET_SUCCESS);
  EXPECT_GE(q.number, 1u);
  EXPECT_LE(q.number, 12u);
  ASSERT_EQ(in_task([&] { return KvoCamDeviceSensorOpen(c, q.sensorModeInfo[0].index); }), RET_SUCCESS);
  EXPECT_EQ(c->inputState, 1u);
  EXPECT_GT(c->inputWidth, 0u);
  EXPECT_GE(c->sensor.expNum, 1u);
  // The controls against what the sensor interface itself reports through the peer.
  CamDeviceSensorInfo_t info = {};
  ASSERT_EQ(in_task([&] { return KvoCamDeviceSensorGetInfo(c, &info); }), RET_SUCCESS);
  EXPECT_STREQ(info.sensorName, "virtual");
  uint32_t rev = 0;
  ASSERT_EQ(in_task([&] { return IsiGetRevisionIss(c->sensor.hSensor, &rev); }), RET_SUCCESS);
  EXPECT_EQ(info.sensorRevId, rev);
  CamDeviceSensorExposureControl_t e = {};
  float32_t t[4] = {};
  ASSERT_EQ(in_task([&] { return KvoCamDeviceSensorGetExposureControl(c, &e); }), RET_SUCCESS);
  ASSERT_EQ(in_task([&] { return IsiGetIntTimeIss(c->sensor.hSensor, t); }), RET_SUCCESS);
  for (uint32_t i = 0; i < c->sensor.expNum; i++) EXPECT_FLOAT_EQ(e.integrationTime[i], t[i] * 1000000.0f) << i;
  CamDeviceSensorGain_t g = {};
  float32_t a[4] = {1, 1, 1, 1};
  ASSERT_EQ(in_task([&] { return KvoCamDeviceSensorGetGain(c, &g); }), RET_SUCCESS);
  ASSERT_EQ(in_task([&] { return IsiGetAGainIss(c->sensor.hSensor, a); }), RET_SUCCESS);
  for (uint32_t i = 0; i < c->sensor.expNum; i++) EXPECT_EQ(g.aGain[i], a[i]) << i;
  uint32_t fps = 0;
  const RESULT drvFps = in_task([&] { return IsiGetFpsIss(c->sensor.hSensor, &fps); });
  float32_t rate = 0;
  EXPECT_EQ(in_task([&] { return KvoCamDeviceSensorGetFrameRate(c, &rate); }), drvFps);
  if (drvFps == RET_SUCCESS) {
    EXPECT_FLOAT_EQ(rate, static_cast<float32_t>(fps / 1000.0));
  }
  ASSERT_EQ(in_task([&] { return KvoCamDeviceSensorClose(c); }), RET_SUCCESS);
  EXPECT_EQ(c->inputState, 0u);
  ASSERT_EQ(in_task([&] { return KvoCamDeviceSensorDrvHandleUnRegister(c); }), RET_SUCCESS);
  EXPECT_EQ(c->sensor.hSensor, nullptr);
}

// A mode table longer than the query: the first twelve modes, in order, and no more.
TEST_F(DeviceOnVirtualSensor, MoreThanTwelveModesReportTwelve) {
  IsiSensorMode_t modes[14] = {};
  for (uint32_t i = 0; i < 14; i++) {
    IsiSensorMode_t &m = modes[i];
    m.index = i;
    m.boundsWidth = m.width = 1920;
    m.boundsHeight = m.height = 1080 - 8 * i;
    m.hdrMode = ISI_SENSOR_MODE_LINEAR;
    m.bayerPattern = ISI_BPAT_RGGB;
    m.bitWidth = 12;
    m.fps = 30000 + 1000 * i;
  }
  ASSERT_EQ(snapsens_set_modes(lib_.get(), vsenstest::kDriver, modes, 14), 0);
  CamDeviceCtx_t *c = ctx_.get();
  ASSERT_EQ(registered(), RET_SUCCESS);
  CamDeviceSensorQuery_t q = {};
  ASSERT_EQ(in_task([&] { return KvoCamDeviceSensorQuery(c, &q); }), RET_SUCCESS);
  EXPECT_EQ(q.number, 12u);
  for (uint32_t i = 0; i < 12; i++) {
    EXPECT_EQ(q.sensorModeInfo[i].index, i);
    EXPECT_EQ(q.sensorModeInfo[i].size.height, 1080u - 8 * i) << i;
    EXPECT_EQ(q.sensorModeInfo[i].maxFps, 30u + i) << i;
  }
  ASSERT_EQ(in_task([&] { return KvoCamDeviceSensorOpen(c, 13); }), RET_SUCCESS) << "a mode past the list opens";
  EXPECT_EQ(c->inputHeight, 1080u - 8 * 13);
  ASSERT_EQ(in_task([&] { return KvoCamDeviceSensorClose(c); }), RET_SUCCESS);
  ASSERT_EQ(in_task([&] { return KvoCamDeviceSensorDrvHandleUnRegister(c); }), RET_SUCCESS);
}

// A silent peer: with the Linux end gone, a control answers the virtual sensor's time-out and
// the device stays registered; the unregister fails the same way and keeps the handle, which
// the sensor part's deinit still holds and reports.
TEST_F(DeviceOnVirtualSensor, SilentPeerFailsTheControlOnly) {
  CamDeviceCtx_t *c = ctx_.get();
  ASSERT_EQ(registered(), RET_SUCCESS);
  server_.reset();
  CamDeviceSensorExposureControl_t e = {};
  const RESULT rc = in_task([&] { return KvoCamDeviceSensorGetExposureControl(c, &e); });
  EXPECT_NE(rc, RET_SUCCESS);
  EXPECT_NE(rc, RET_WRONG_STATE);
  EXPECT_EQ(c->sensor.state, 2u);
  EXPECT_NE(in_task([&] { return KvoCamDeviceSensorDrvHandleUnRegister(c); }), RET_SUCCESS);
  EXPECT_EQ(c->sensor.state, 2u);
  EXPECT_NE(c->sensor.hSensor, nullptr);
  EXPECT_NE(in_task([&] { return CamDeviceSensorDeInit(&c->sensor); }), RET_SUCCESS);
  ctx_.reset();  // the process ends with the peer gone
}

}  // namespace

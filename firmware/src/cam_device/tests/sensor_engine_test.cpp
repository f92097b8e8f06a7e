// A sensor device connected on the real engine: the IMX623 driver on its sensor model behind
// a board, the ISP model, and the receiver HAL's port on the receiver model. Per receiver
// kind, the receiver's set-up as the receiver model took it, and the sensor start record as
// the engine and its ISP driver received it; disconnect releases the receiver.
#include <string.h>

#include <string>

#include "cam_device.h"
#include "cam_device_ctx.h"
#include "cam_engine_ctx.h"
#include "camera_model_fixture.h"
#include "receiver_model_port.h"
#include "soc_receiver.h"

namespace {

using camera_model::kImx623;
using camera_model::kIsp;

struct ReceiverKind {
  const char *name;
  uint32_t vinType;  // the device's receiver kind: 1 MIPI, 8 parallel
  uint32_t lanes;
  uint8_t stitchedExposures;  // 0: the mode's own sensor type
  unsigned receiver;          // MIPI: the sensor's port (camera port 3); parallel: the pipe
  uint32_t inMode;            // the engine's input mode
  uint32_t hwEdge, hwHPol, hwVPol;  // at the ISP driver
};

void PrintTo(const ReceiverKind &k, std::ostream *os) { *os << k.name; }

const ReceiverKind kKinds[] = {
    // MIPI: the record's fixed edge 2 and polarities 1, 2; parallel: the device's sample edge
    // 0 and polarities 0, 1 converted to 1, 1, 2. The driver takes each less one.
    {"MipiFourLanes", 1, 4, 0, 2, 4, 1, 0, 1},
    {"MipiTwoLanes", 1, 2, 0, 2, 4, 1, 0, 1},
    {"MipiStitchingThreeExposures", 1, 4, 3, 2, 4, 1, 0, 1},
    {"Parallel", 8, 4, 0, kIsp, 3, 0, 0, 1},
};

class SensorOnEngine : public camera_model::Board, public testing::WithParamInterface<ReceiverKind> {
 protected:
  void TearDown() override {
    if (h_) {
      EXPECT_EQ(haltest::inTask([&] { return KvoCamDeviceDestroy(h_); }), RET_SUCCESS);
    }
    Board::TearDown();
  }
  // A sensor device on camera port 3 with the IMX623 registered and opened in mode 0.
  CamDeviceCtx_t *opened() {
    CamDeviceCreateConfig k = {};
    k.ispHwId = kIsp;
    k.inputType = CAMDEV_INPUT_TYPE_SENSOR;
    strcpy(k.sensorName, "IMX623");
    k.workMode = 1;
    k.mcmPortId = 3;
    k.mcmOperation = 1;
    k.outputType = 1;
    EXPECT_EQ(haltest::inTask([&] { return KvoCamDeviceCreate(&k, &h_); }), RET_SUCCESS);
    auto *c = static_cast<CamDeviceCtx_t *>(h_);
    if (!c) return nullptr;
    IsiCamDrvConfig_t drv = IMX623_IsiCamDrvConfig;
    drv.sensorDevId = 0;
    EXPECT_EQ(haltest::inTask([&] { return KvoCamDeviceSensorDrvHandleRegister(c, &drv); }), RET_SUCCESS);
    EXPECT_EQ(haltest::inTask([&] { return KvoCamDeviceSensorOpen(c, 0); }), RET_SUCCESS);
    return c;
  }
  static SocReceiverState receiver(unsigned id) {
    SocReceiverState st = {};
    EXPECT_EQ(soc_receiver_state(id, &st), 0);
    return st;
  }
  receiver_model::Attached model_;
  CamDeviceHandle_t h_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Kinds, SensorOnEngine, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<ReceiverKind> &i) { return std::string(i.param.name); });

TEST_P(SensorOnEngine, ReceiverAndStartRecordOfAConnect) {
  const ReceiverKind &r = GetParam();
  CamDeviceCtx_t *c = opened();
  ASSERT_NE(c, nullptr);
  CamDeviceSensorCtx_t &s = c->sensor;
  ASSERT_EQ(s.portIndex, 2u);
  s.itf.vinType = r.vinType;
  s.itf.laneCount = r.lanes;
  s.itf.sampleEdge = 0, s.itf.hSyncPolarity = 0, s.itf.vSyncPolarity = 1;  // read for parallel only
  if (r.stitchedExposures) s.sensorType = CAMDEV_SENSOR_TYPE_STITCHING_HDR, s.expNum = r.stitchedExposures;
  CamDeviceSensorModeInfo_t mode = {};
  ASSERT_EQ(haltest::inTask([&] { return CamDeviceSensorIsiGetModeInfo(&s, &mode); }), RET_SUCCESS);
  uint32_t metadata = 0;
  (void)haltest::inTask([&] { return CamDeviceSensorIsiGetMetadataAttrMask(&s, &metadata); });

  const uint32_t none = 0;
  ASSERT_EQ(haltest::inTask([&] { return KvoCamDeviceConnectCamera(c, &none); }), RET_SUCCESS);

  // The receiver, as the model took it.
  const SocReceiverState st = receiver(r.receiver);
  EXPECT_EQ(st.open, 1u);
  EXPECT_EQ(st.setups, 1u);
  EXPECT_EQ(st.streaming, 0u) << "the receiver streams with the sensor";
  if (r.vinType == 1) {
    EXPECT_EQ(st.kind, SOC_RECEIVER_MIPI);
    EXPECT_EQ(st.mipi.data_type, 40u + (s.caps.bitWidth - 8) / 2);
    EXPECT_EQ(st.mipi.left, mode.size.left);
    EXPECT_EQ(st.mipi.top, mode.size.top);
    EXPECT_EQ(st.mipi.width, mode.size.width);
    EXPECT_EQ(st.mipi.height, mode.size.height);
    EXPECT_EQ(st.mipi.lanes, r.lanes);
    const uint32_t channels = r.stitchedExposures ? r.stitchedExposures : 1;
    for (uint32_t i = 0; i < SOC_RECEIVER_VCS; i++) {
      SCOPED_TRACE(i);
      EXPECT_EQ(st.mipi.vc[i].enable, i < channels ? 1u : 0u);
      EXPECT_EQ(st.mipi.vc[i].channel, i < channels ? i : 0u);
      EXPECT_EQ(st.mipi.vc[i].embedded, !r.stitchedExposures && i == 0 ? (metadata & 1u) : 0u);
    }
  } else {
    EXPECT_EQ(st.kind, SOC_RECEIVER_PARALLEL);
    EXPECT_EQ(st.bus_setting, mode.bitWidth);
  }

  // The sensor start record, as the engine and its ISP driver hold it.
  const CamEngineContext_t *e = c->hCamEngine;
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->inputBitWidth, s.caps.bitWidth);
  EXPECT_EQ(e->sensorType, c->inputHdrMode > 2 ? 2u : c->inputHdrMode);
  EXPECT_EQ(e->hSensor.load(), s.hSensor);
  EXPECT_EQ(e->inMode, r.inMode);
  for (const CamEngineWindow_t *w : {&e->acqWindow, &e->outFormWindow, &e->isWindow}) {
    EXPECT_EQ(w->hOffset, 0u);
    EXPECT_EQ(w->vOffset, 0u);
    EXPECT_EQ(w->width, s.caps.width);
    EXPECT_EQ(w->height, s.caps.height);
  }
  const LumicIspInputCfg_t &in = e->hLumic->ic_dev.input;
  EXPECT_EQ(in.mode, r.inMode - 1);
  // A parallel input takes two samples per pixel: the acquisition is twice as wide.
  EXPECT_EQ(in.acqWindow.width, s.caps.width * (r.inMode == 3 ? 2u : 1u));
  EXPECT_EQ(in.acqWindow.height, s.caps.height);
  EXPECT_EQ(in.isWindow.width, s.caps.width);
  EXPECT_EQ(in.outWindow.height, s.caps.height);
  EXPECT_EQ(in.sampleEdge, r.hwEdge);
  EXPECT_EQ(in.hSyncPol, r.hwHPol);
  EXPECT_EQ(in.vSyncPol, r.hwVPol);
  EXPECT_EQ(in.bayerPattern, static_cast<uint32_t>(s.bayerPattern)) << "RGGB 0 .. BGGR 3 at the hardware";
  EXPECT_EQ(in.acqExtra, 56u);

  ASSERT_EQ(haltest::inTask([&] { return KvoCamDeviceDisconnectCamera(c); }), RET_SUCCESS);
  EXPECT_EQ(receiver(r.receiver).open, 0u) << "disconnect releases the receiver";
  EXPECT_EQ(s.hVinDrv, nullptr);
}

}  // namespace

// The AWB controller on the virtual sensor: every command goes through core 9's mailbox threads
// to libsnapsens, whose ISP status says where the gains go. The controller follows whatever
// the peer answers: in a native HDR mode to the ISP, the sensor or both; in a linear mode to
// the ISP whatever is asked.
#include "awb_ctrl.h"
#include "awb_sim.h"
#include "virtual_sensor_fixture.h"

namespace {

IsiSensorMode_t mode(IsiSensorHdrMode_t hdr) {
  IsiSensorMode_t m = {};
  m.boundsWidth = m.width = 1920;
  m.boundsHeight = m.height = 1080;
  m.hdrMode = hdr;
  m.aeInfo.intTimeRange[0] = {20.0f, 33000.0f};
  m.aeInfo.aGainRange[0] = {1.0f, 16.0f, 1.0f / 16};
  m.aeInfo.dGainRange[0] = {1.0f, 8.0f, 1.0f / 64};
  m.fps = 30000;
  m.bitWidth = 12;
  return m;
}

// A library answering the same gains on every run.
int gHandle;
const AwbiLib_t kFixedLib = {
    [](void **h, uint8_t) {
      *h = &gHandle;
      return RESULT{RET_SUCCESS};
    },
    [](void *, uint8_t) { return RESULT{RET_SUCCESS}; },
    [](void *, const AwbiInput_t *, AwbiOutput_t *out) {
      out->wbGain[0] = 2.0f;
      out->wbGain[1] = out->wbGain[2] = 1.0f;
      out->wbGain[3] = 1.5f;
      out->awbStatus = 1;
      return RESULT{RET_SUCCESS};
    },
    nullptr,
};

class AwbCtrlOnVirtualSensor : public vsenstest::VirtualSensor {
 protected:
  void TearDown() override {
    AwbCtrlSetIspOps(nullptr);
    vsenstest::VirtualSensor::TearDown();
  }
  size_t served(uint32_t command, size_t from) {
    size_t n = 0;
    for (size_t i = from; i < snapsens_log_count(lib_.get()); ++i) {
      SnapsensLogEntry e = {};
      EXPECT_EQ(snapsens_log_entry(lib_.get(), i, &e), 0);
      n += e.command == command ? 1 : 0;
    }
    return n;
  }
};

TEST_F(AwbCtrlOnVirtualSensor, TheGainsGoWhereThePeerAsks) {
  struct Case {
    const char *name;
    IsiSensorHdrMode_t hdr;
    IsiSensorWbMode_t asked;
    size_t ispWrites, sensorWrites;
  };
  const Case cases[] = {
      {"native, ISP", ISI_SENSOR_MODE_HDR_NATIVE, ISI_USE_ISP_WB_GAIN, 1, 0},
      {"native, sensor", ISI_SENSOR_MODE_HDR_NATIVE, ISI_USE_SENSOR_WB_GAIN, 0, 1},
      {"native, both", ISI_SENSOR_MODE_HDR_NATIVE, ISI_USE_ISP_AND_SENSOR_WB_GAIN, 1, 1},
      {"linear, sensor asked", ISI_SENSOR_MODE_LINEAR, ISI_USE_SENSOR_WB_GAIN, 1, 0},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    const IsiSensorMode_t m = mode(k.hdr);
    ASSERT_EQ(snapsens_set_modes(lib_.get(), vsenstest::kDriver, &m, 1), 0);
    IsiSensorHandle_t h = nullptr;
    ASSERT_EQ(register_sensor(&h), RET_SUCCESS);
    IsiSensorIspStatus_t status = {};
    status.useAWBMode = k.asked;
    ASSERT_EQ(snapsens_set_isp_status(lib_.get(), vsenstest::kInstance, &status), 0);
    aaatest::awbSimIsp() = aaatest::AwbSimIsp{};
    AwbCtrlSetIspOps(aaatest::awbSimIspOps());
    std::vector<uint32_t> stats(KVO3A_STATS_WORDS);
    rtosRunAsTask([&] {
      ASSERT_EQ(IsiOpenIss(h, 0), RET_SUCCESS);
      ASSERT_EQ(IsiSetStreamingIss(h, 1), RET_SUCCESS);
      AwbCtrlConfig_t config{};
      config.index = 7;
      config.pAwbiLib = &kFixedLib;
      config.hLumic = reinterpret_cast<LumicDrvHandle_t>(0x1000);
      config.hSensor = h;
      ASSERT_EQ(AwbCtrlRegister(&config), RET_SUCCESS);
      AwbCtrlContext_t *c = config.hAwbCtrl;
      ASSERT_EQ(AwbCtrlStart(c), RET_SUCCESS);
      const size_t before = snapsens_log_count(lib_.get());
      ASSERT_EQ(AwbCtrlGetStatisticExpV2(c, stats.data()), RET_SUCCESS);
      EXPECT_EQ(served(RPU_2_APU_MB_CMD_IsiGetIspStatusIss, before), 1u);
      EXPECT_EQ(aaatest::awbSimIsp().writes.size(), k.ispWrites);
      EXPECT_EQ(served(RPU_2_APU_MB_CMD_IsiSetWBIss, before), k.sensorWrites);
      if (k.sensorWrites != 0) {
        IsiSensorWb_t wb{};
        ASSERT_EQ(IsiGetWBIss(h, &wb), RET_SUCCESS);
        EXPECT_EQ(wb.rGain, 2.0f);
        EXPECT_EQ(wb.bGain, 1.5f);
      }
      EXPECT_EQ(AwbCtrlUnRegister(c, 7), RET_SUCCESS);
    });
    AwbCtrlSetIspOps(nullptr);
    ASSERT_EQ(in_task([&] { return IsiSensorDrvHandleUnRegisterIss(h); }), RET_SUCCESS);
  }
}

}  // namespace

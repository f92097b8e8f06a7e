// The AE controller on the virtual sensor: every command goes through core 9's mailbox threads
// to libsnapsens, whose mode carries the delays and whose frames apply each write after its
// delay. Every write of one library result lands on one frame, and the values the library is
// told for the measured frame are those the sensor made it with. A mode of 7 frames is driven
// as 5: the sensor's own writes still land together. The ISP digital gain is the ISP model's:
// its registers take a gain a frame after the controller sets it, as the driver's shadowed
// write does, and the scene is seen through the gain they hold.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "ae_ctrl_fixture.h"
#include "ae_isp_model.h"
#include "virtual_sensor_fixture.h"

namespace {

using aaatest::Landing;

using aaatest::ModelIspGain;
uint32_t rd(uint32_t off) { return aaatest::ispRead(off); }
void wr(uint32_t off, uint32_t v) { aaatest::ispWrite(off, v); }

// One linear mode of 20 us .. 33 ms, analog 1..16 in 1/16, digital 1..8 in 1/64.
IsiSensorMode_t linearMode(uint32_t timeDelay, uint32_t gainDelay) {
  IsiSensorMode_t m = {};
  m.boundsWidth = m.width = 1920;
  m.boundsHeight = m.height = 1080;
  m.hdrMode = ISI_SENSOR_MODE_LINEAR;
  m.aeInfo.intTimeRange[0] = {20.0f, 33000.0f};
  m.aeInfo.aGainRange[0] = {1.0f, 16.0f, 1.0f / 16};
  m.aeInfo.dGainRange[0] = {1.0f, 8.0f, 1.0f / 64};
  m.aeInfo.intTimeDelayFrame = timeDelay;
  m.aeInfo.gainDelayFrame = gainDelay;
  m.fps = 30000;
  m.bitWidth = 12;
  return m;
}

class AeCtrlOnVirtualSensor : public vsenstest::VirtualSensor {
 protected:
  void SetUp() override {
    vsenstest::VirtualSensor::SetUp();
    ASSERT_EQ(soc_isp_attach(), 0);
    soc_isp_reset();
  }
  void TearDown() override {
    AeCtrlSetIspOps(nullptr);
    soc_isp_reset();
    vsenstest::VirtualSensor::TearDown();
  }
  // The sensor writes snapsens served since entry `from`, as landings after the mode's delays.
  void collect(size_t from, int frameNo, const IsiSensorMode_t &m, std::vector<Landing> *out) {
    for (size_t i = from; i < snapsens_log_count(lib_.get()); ++i) {
      SnapsensLogEntry e = {};
      ASSERT_EQ(snapsens_log_entry(lib_.get(), i, &e), 0);
      aaatest::Kind kind;
      if (e.command == RPU_2_APU_MB_CMD_IsiSetIntTimeIss) {
        kind = aaatest::kTime;
      } else if (e.command == RPU_2_APU_MB_CMD_IsiSetAGainIss) {
        kind = aaatest::kAGain;
      } else if (e.command == RPU_2_APU_MB_CMD_IsiSetDGainIss) {
        kind = aaatest::kDGain;
      } else {
        continue;
      }
      const uint32_t delay = kind == aaatest::kTime ? m.aeInfo.intTimeDelayFrame : m.aeInfo.gainDelayFrame;
      out->push_back({frameNo, frameNo + 1 + static_cast<int>(delay), kind, 0});
    }
  }
};

TEST_F(AeCtrlOnVirtualSensor, WritesOfOneResultLandTogetherForAnyDelays) {
  struct Case {
    uint32_t time, gain;
    unsigned cycle;
    bool capped;  // the sensor takes longer than the controller's longest delay, 5
  };
  const Case cases[] = {{2, 1, 2, false}, {0, 0, 1, false}, {2, 2, 2, false}, {5, 5, 5, false}, {7, 7, 5, true}};
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << "delays " << k.time << "," << k.gain);
    const IsiSensorMode_t mode = linearMode(k.time, k.gain);
    ASSERT_EQ(snapsens_set_modes(lib_.get(), vsenstest::kDriver, &mode, 1), 0);
    IsiSensorHandle_t h = nullptr;
    ASSERT_EQ(register_sensor(&h), RET_SUCCESS);
    // The ISP model's digital gain enabled at 1, on the virtual sensor's frame clock.
    soc_isp_reset();
    wr(0x400, rd(0x400) | 1u << 19);
    wr(0x4F0, 256 | 256 << 16);
    wr(0x4F4, 256 | 256 << 16);
    aaatest::gModelIspGain = ModelIspGain{};
    ModelIspGain *isp = &aaatest::gModelIspGain;
    AeCtrlSetIspOps(&aaatest::kModelIspOps);
    std::vector<uint32_t> stats(KVO3A_STATS_WORDS);
    std::vector<Landing> sensorWrites;
    rtosRunAsTask([&] {
      ASSERT_EQ(IsiOpenIss(h, 0), RET_SUCCESS);
      ASSERT_EQ(IsiSetStreamingIss(h, 1), RET_SUCCESS);
      float time[4] = {0.004f, 0, 0, 0}, one[4] = {1, 1, 1, 1};
      ASSERT_EQ(IsiSetIntTimeIss(h, time), RET_SUCCESS);
      ASSERT_EQ(IsiSetAGainIss(h, one), RET_SUCCESS);
      ASSERT_EQ(IsiSetDGainIss(h, one), RET_SUCCESS);
      for (unsigned n = 0; n <= k.time; ++n) {  // the start exposure in effect
        ASSERT_EQ(snapsens_frame(lib_.get(), vsenstest::kInstance), 0);
        isp->advance();
      }
      AeCtrlConfig_t config{};
      config.index = 7;
      config.pAeiLib = &Kvo3aAeLib;
      config.hLumic = reinterpret_cast<LumicDrvHandle_t>(0x1000);
      config.hSensor = h;
      ASSERT_EQ(AeCtrlRegister(&config), RET_SUCCESS);
      AeCtrlContext_t *c = config.hAeCtrl;
      ASSERT_EQ(AeCtrlStart(c), RET_SUCCESS);
      // A scene whose set point lies at 8 ms: the start is half as bright.
      const aaatest::Scene scene = aaatest::Scene::uniform(50 / 0.008);
      unsigned libraryFrames = 0;
      bool locked = false;
      for (int n = 0; n < 200 && !locked; ++n) {
        ASSERT_EQ(snapsens_frame(lib_.get(), vsenstest::kInstance), 0);
        SnapsensExposure e = {};
        ASSERT_EQ(snapsens_exposure(lib_.get(), vsenstest::kInstance, &e), 0);
        ASSERT_EQ(e.frame, static_cast<uint32_t>(isp->frame));
        const float gain = e.again[0] * e.dgain[0], ispGain = static_cast<float>(isp->gain());
        scene.render(static_cast<double>(e.int_time_s[0]) * gain * ispGain, stats.data());
        const bool libraryFrame = c->state != AE_CTRL_STATE_STARTED && c->frameCounter == c->cycleLength;
        const size_t before = snapsens_log_count(lib_.get());
        ASSERT_EQ(AeCtrlGetStatisticExpV2(c, stats.data()), RET_SUCCESS) << n;
        collect(before, isp->frame, mode, &sensorWrites);
        isp->advance();
        libraryFrames += libraryFrame ? 1 : 0;
        if (libraryFrame && !k.capped) {
          // The values the library is told for the measured frame are those it was made with.
          EXPECT_FLOAT_EQ(c->input.frameIntTime, e.int_time_s[0]) << n;
          EXPECT_FLOAT_EQ(c->input.frameGain, gain) << n;
          EXPECT_NEAR(c->input.frameIspGain, ispGain, 1.0 / 256) << n;
        }
        locked = c->state == AE_CTRL_STATE_LOCKED;
      }
      EXPECT_TRUE(locked);
      EXPECT_EQ(c->cycleLength, k.cycle);
      EXPECT_GT(libraryFrames, 1u);
      EXPECT_EQ(c->delay[0], std::min(k.time, 5u));
      EXPECT_EQ(c->delay[1], std::min(k.gain, 5u));
      // Group the writes by the frame they land on: each landing frame has all four (on a
      // sensor slower than 5 frames the sensor's three, the ISP gain landing before them).
      std::map<int, std::set<int>> kinds;
      for (const Landing &l : sensorWrites) kinds[l.lands].insert(l.kind);
      if (!k.capped)
        for (const aaatest::IspGainLanding &l : isp->log) kinds[l.lands].insert(aaatest::kIsp);
      ASSERT_FALSE(kinds.empty());
      for (const auto &[frameNo, set] : kinds) EXPECT_EQ(set.size(), k.capped ? 3u : 4u) << "landing frame " << frameNo;
      AeCtrlResult_t r{};
      ASSERT_EQ(AeCtrlGetResult(c, &r), RET_SUCCESS);
      EXPECT_NEAR(r.meanLuma, 50, 10);
      EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
    });
    AeCtrlSetIspOps(nullptr);
    ASSERT_EQ(in_task([&] { return IsiSensorDrvHandleUnRegisterIss(h); }), RET_SUCCESS);
  }
}

}  // namespace

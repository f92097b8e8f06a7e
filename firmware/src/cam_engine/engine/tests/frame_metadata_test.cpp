// The per-frame metadata call on the ISP model.
#include "awb_ctrl.h"
#include "cam_engine_chain.h"
#include "cam_engine_ctx.h"
#include "cam_engine_module_api.h"
#include "engine_fixture.h"

namespace {

using namespace enginetest;

class FrameMetadata : public Engine {
 protected:
  // Takes any callable without arguments and hands it to inTask; what the callable returns becomes
  // the RESULT the test compares.
  template <class F>
  RESULT run(F f) {
    return inTask(f);
  }
};

TEST_F(FrameMetadata, DigitalGainKeepsEachGreenInItsPlaceAndAwbNeedsItsController) {
  // An ASSERT failing inside reach only returns from reach; the wrapper stops the test too, before
  // e_ is used in a wrong state.
  ASSERT_NO_FATAL_FAILURE(reach(CAM_ENGINE_STATE_RUNNING));
  auto m = std::make_unique<CamEngineFrameMetadata_t>();
  // Four different gains, so two swapped channels show up in the read-back below: the third value,
  // 1.25, must return as Gb and not as Gr.
  m->ispDgain = CamDeviceRawChannelFloat_t{2.0f, 1.5f, 1.25f, 3.0f};
  m->awbMode = 1;
  ASSERT_EQ(run([&] { return CamEngineSetPerFrameMetadata(e_, m.get()); }), RET_SUCCESS);
  CamEngineDgConfig_t dg{};
  ASSERT_EQ(run([&] { return CamEngineDgGetConfig(e_, &dg); }), RET_SUCCESS);
  EXPECT_EQ(dg.digitalGainB, 3.0f);
  EXPECT_EQ(dg.digitalGainGb, 1.25f);
  EXPECT_EQ(dg.digitalGainGr, 1.5f);
  EXPECT_EQ(dg.digitalGainR, 2.0f);
  // A channel below 1 (or not a number) leaves the digital gain as it was.
  for (const float low : {0.5f, static_cast<float>(NAN)}) {
    // Only this channel turns bad while the others stay at 1 or above, yet the call still succeeds
    // and Gb reads back 1.25. NaN has its own round because a plain "below 1" comparison is false
    // for it.
    m->ispDgain.gbChannel = low;
    ASSERT_EQ(run([&] { return CamEngineSetPerFrameMetadata(e_, m.get()); }), RET_SUCCESS);
    ASSERT_EQ(run([&] { return CamEngineDgGetConfig(e_, &dg); }), RET_SUCCESS);
    EXPECT_EQ(dg.digitalGainGb, 1.25f);
  }
  // The firmware's own AWB: its controller and a known sensor type are needed.
  m->awbMode = 0;
  EXPECT_EQ(run([&] { return CamEngineSetPerFrameMetadata(e_, m.get()); }), RET_NULL_POINTER);
  AwbCtrlConfig_t c{};
  c.pAwbiLib = &Kvo3aAwbLib;
  c.hLumic = e_->hLumic;
  ASSERT_EQ(run([&] { return AwbCtrlRegister(&c); }), RET_SUCCESS);
  // Set by hand, so the test must also clear it at its end.
  e_->hAwbCtrlHandle = c.hAwbCtrl;
  const uint32_t type = e_->sensorType;
  e_->sensorType = 3;
  EXPECT_EQ(run([&] { return CamEngineSetPerFrameMetadata(e_, m.get()); }), RET_NOT_SUPPORT);
  e_->sensorType = type;
  m->sensorGain[0] = 2.0f;
  m->integrationTimeSec[0] = 0.01f;
  EXPECT_EQ(run([&] { return CamEngineSetPerFrameMetadata(e_, m.get()); }), RET_SUCCESS);
  EXPECT_EQ(run([&] { return CamEngineSetPerFrameMetadata(e_, nullptr); }), RET_NULL_POINTER);
  EXPECT_EQ(run([&] { return CamEngineSetPerFrameMetadata(nullptr, m.get()); }), RET_WRONG_HANDLE);
  // The 0 is the index c was zeroed to before registering.
  EXPECT_EQ(run([&] { return AwbCtrlUnRegister(c.hAwbCtrl, 0); }), RET_SUCCESS);
  e_->hAwbCtrlHandle = nullptr;
}

}  // namespace

// The AE controller's frames on a sensor whose writes land after their delays: every write of
// one library result lands on one frame, the measured frame's values are those applied, the
// controller converges and locks; refusals, the IR light cycle, frame-calculation mode, and a
// stop from another thread during a frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <set>
#include <thread>

#include "ae_ctrl_fixture.h"
#include "rtos_host.h"

namespace {

using aaatest::AeCtrlTest;
using aaatest::Landing;
using aaatest::Scene;

class AeCtrlFrames : public AeCtrlTest {};

TEST_F(AeCtrlFrames, WritesOfOneResultLandTogetherForAnyDelays) {
  struct Case {
    uint32_t time, gain;
    unsigned cycle;
  };
  const Case cases[] = {{2, 1, 2}, {0, 0, 1}, {2, 2, 2}, {7, 7, 5}};
  for (const Case &k : cases) {
    sensor = aaatest::makeSensor(k.time, k.gain);
    sensor->delayCap = 5;  // a mode reporting 7 frames is driven as 5: the sensor here takes 5
    aaatest::gIspClock = sensor.get();
    asTask([&] {
      AeCtrlContext_t *c = registerOn(sensor.get());
      ASSERT_EQ(AeCtrlStart(c), RET_SUCCESS);
      const Scene scene = Scene::uniform(50 / 0.004);
      unsigned libraryFrames = 0;
      bool locked = false;
      for (int n = 0; n < 200 && !locked; ++n) {
        const bool libraryFrame = c->state != AE_CTRL_STATE_STARTED && c->frameCounter == c->cycleLength;
        if (libraryFrame) {
          ++libraryFrames;
          EXPECT_TRUE(sensor->pending.empty()) << "delays " << k.time << "," << k.gain << ": everything landed at frame " << n;
        }
        const float time = sensor->now[aaatest::kTime], gain = sensor->now[aaatest::kAGain] * sensor->now[aaatest::kDGain];
        const float isp = sensor->now[aaatest::kIsp];
        ASSERT_EQ(frame(c, *sensor, scene), RET_SUCCESS) << n;
        if (libraryFrame) {
          // The values the library is told for the measured frame are those applied to it.
          EXPECT_FLOAT_EQ(c->input.frameIntTime, time) << n;
          EXPECT_FLOAT_EQ(c->input.frameGain, gain) << n;
          EXPECT_NEAR(c->input.frameIspGain, isp, 1.0 / 256) << n;
        }
        locked = c->state == AE_CTRL_STATE_LOCKED;
      }
      EXPECT_TRUE(locked) << "delays " << k.time << "," << k.gain;
      EXPECT_EQ(c->cycleLength, k.cycle);
      // Group the writes by the frame they land on: each landing frame has all four.
      std::map<int, std::set<int>> kinds;
      for (const Landing &l : sensor->log) kinds[l.lands].insert(l.kind);
      ASSERT_FALSE(kinds.empty());
      for (const auto &[frameNo, set] : kinds) EXPECT_EQ(set.size(), 4u) << "landing frame " << frameNo;
      // Applied values match what the controller reports for the measured frame.
      AeCtrlResult_t r{};
      ASSERT_EQ(AeCtrlGetResult(c, &r), RET_SUCCESS);
      EXPECT_FLOAT_EQ(r.intTime, sensor->now[aaatest::kTime]);
      EXPECT_NEAR(r.sensorGain, sensor->now[aaatest::kAGain] * sensor->now[aaatest::kDGain], 1e-5);
      EXPECT_NEAR(r.meanLuma, 50, 10);
      EXPECT_GT(libraryFrames, 1u);
      EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
    });
  }
}

TEST_F(AeCtrlFrames, LockedWritesNothingAndAMovedSceneStartsOver) {
  asTask([&] {
    AeCtrlContext_t *c = registerOn(sensor.get());
    ASSERT_EQ(AeCtrlStart(c), RET_SUCCESS);
    Scene scene = Scene::uniform(50 / 0.004);
    for (int n = 0; n < 100 && c->state != AE_CTRL_STATE_LOCKED; ++n) ASSERT_EQ(frame(c, *sensor, scene), RET_SUCCESS);
    ASSERT_EQ(c->state, AE_CTRL_STATE_LOCKED);
    const size_t writes = sensor->log.size();
    for (int n = 0; n < 9; ++n) ASSERT_EQ(frame(c, *sensor, scene), RET_SUCCESS);
    EXPECT_EQ(sensor->log.size(), writes) << "state 5 writes nothing";
    scene = scene.scaled(4);
    bool restarted = false;
    for (int n = 0; n < 6 && !restarted; ++n) {
      ASSERT_EQ(frame(c, *sensor, scene), RET_SUCCESS);
      restarted = c->state == AE_CTRL_STATE_STARTED;
    }
    EXPECT_TRUE(restarted) << "a running library after the lock reads the sensor's limits again";
    for (int n = 0; n < 100 && c->state != AE_CTRL_STATE_LOCKED; ++n) ASSERT_EQ(frame(c, *sensor, scene), RET_SUCCESS);
    EXPECT_EQ(c->state, AE_CTRL_STATE_LOCKED);
    EXPECT_NEAR(c->output.meanLuma, 50, 10);
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

TEST_F(AeCtrlFrames, FramesThatCannotRun) {
  asTask([&] {
    const Scene scene = Scene::uniform(1000);
    // No digital gain in the ISP: 10 on every frame that needs it.
    AeCtrlContext_t *c = registerOn(sensor.get());
    ASSERT_EQ(AeCtrlStart(c), RET_SUCCESS);
    aaatest::gIsp.active = 0;
    EXPECT_EQ(frame(c, *sensor, scene), RET_NOT_AVAILABLE);
    EXPECT_TRUE(sensor->log.empty());
    aaatest::gIsp.active = 1;
    // A failed attribute step stops the controller.
    ASSERT_EQ(AeCtrlStart(c), RET_SUCCESS);
    c->firstStart = 1;
    sensor->failGetMode = RET_WRONG_STATE;
    EXPECT_EQ(frame(c, *sensor, scene), RET_WRONG_STATE);
    EXPECT_EQ(c->state, AE_CTRL_STATE_STOPPED);
    sensor->failGetMode = RET_SUCCESS;
    // A failing write is the frame's result, and the counters stay.
    ASSERT_EQ(AeCtrlStart(c), RET_SUCCESS);
    ASSERT_EQ(frame(c, *sensor, scene), RET_SUCCESS);
    sensor->failSetTime = RET_FAILURE;
    RESULT r = RET_SUCCESS;
    for (int n = 0; n < 6 && r == RET_SUCCESS; ++n) r = frame(c, *sensor, scene);
    EXPECT_EQ(r, RET_FAILURE);
    EXPECT_TRUE(printed(fwtest::consoleTake(), "set sintegration time error!"));
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);

    // A library without Execute: registration succeeds, every run answers 1.
    const AeiLib_t noExecute = {Kvo3aAeLib.pAeiCreate, Kvo3aAeLib.pAeiRelease, nullptr, nullptr};
    c = registerOn(sensor.get(), &noExecute);
    ASSERT_EQ(AeCtrlStart(c), RET_SUCCESS);
    EXPECT_EQ(frame(c, *sensor, scene), RET_FAILURE);
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

// A sensor that clamps the analogue gain hands the clamp back into the controller's split: after
// each gain write the split holds the gain the sensor took.
TEST_F(AeCtrlFrames, TheSensorsClampComesBackIntoTheSplit) {
  sensor->aGainCap = 2.0f;
  asTask([&] {
    AeCtrlContext_t *c = registerOn(sensor.get());
    ASSERT_EQ(AeCtrlStart(c), RET_SUCCESS);
    const Scene dark = Scene::uniform(50);
    unsigned clamped = 0;
    for (int n = 0; n < 40; ++n) {
      const size_t before = sensor->log.size();
      ASSERT_EQ(frame(c, *sensor, dark), RET_SUCCESS) << n;
      for (size_t i = before; i < sensor->log.size(); ++i) {
        if (sensor->log[i].kind != aaatest::kAGain) continue;
        EXPECT_EQ(c->decomposition.aGain[0], sensor->log[i].value) << n;
        if (sensor->log[i].value == 2.0f) ++clamped;
      }
    }
    EXPECT_GT(clamped, 0u) << "the dark scene asks for more than the sensor takes";
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

TEST_F(AeCtrlFrames, ASplitBelowTheSensorsMinimaWritesNothing) {
  asTask([&] {
    AeCtrlContext_t *c = registerOn(sensor.get());
    CamDeviceExpTable_t t{};
    t.expTableNum = 2;
    t.expTable[0] = {1e-5f, 0.5f, 1, 1};  // the table lets the library go below the sensor
    t.expTable[1] = {0.033f, 16, 8, 8};
    ASSERT_EQ(AeCtrlSetExpTable(c, &t), RET_SUCCESS);
    c->input.expTable.expTable[0].aGain = 0.5f;  // as a table the sensor did not limit
    ASSERT_EQ(AeCtrlStart(c), RET_SUCCESS);
    const Scene bright = Scene::uniform(1e9);
    for (int n = 0; n < 12; ++n) ASSERT_EQ(frame(c, *sensor, bright), RET_SUCCESS) << n;
    for (const Landing &l : sensor->log) EXPECT_GE(l.value, l.kind == aaatest::kTime ? 2e-5f : 1.0f);
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

TEST_F(AeCtrlFrames, TheIrLightIsWrittenEveryDelayPlusOneFramesWhileAdjusted) {
  sensor->info.irFrame = 1;
  sensor->info.irDelayFrame = 2;
  sensor->info.minStrobeLine = 10;
  sensor->info.maxStrobeLine = 200;
  sensor->irDelay = 2;
  asTask([&] {
    AeCtrlContext_t *c = registerOn(sensor.get());
    AeCtrlSettings_t s{};
    ASSERT_EQ(AeCtrlGetConfig(c, &s), RET_SUCCESS);
    s.exLightEnable = BOOL_TRUE;
    s.minExpForExlight = 0.0001f;
    s.maxExpForExlight = 0.001f;
    ASSERT_EQ(AeCtrlSetConfig(c, &s), RET_SUCCESS);
    ASSERT_EQ(AeCtrlStart(c), RET_SUCCESS);
    const Scene dark = Scene::uniform(100);
    std::vector<int> irFrames;
    bool resumed = false;
    for (int n = 0; n < 15; ++n) {
      const size_t before = sensor->log.size();
      ASSERT_EQ(frame(c, *sensor, dark), RET_SUCCESS) << n;
      const bool adjusting = c->irLightState == 1;  // as this frame's library run left it
      for (size_t i = before; i < sensor->log.size(); ++i) {
        if (!adjusting) {
          resumed = true;  // held: the exposure moves again
          continue;
        }
        EXPECT_EQ(sensor->log[i].kind, aaatest::kIr) << "only the IR light is written while it is adjusted";
        irFrames.push_back(sensor->log[i].written);
      }
    }
    EXPECT_TRUE(resumed);
    ASSERT_GE(irFrames.size(), 2u);
    for (size_t i = 1; i < irFrames.size(); ++i) EXPECT_EQ(irFrames[i] - irFrames[i - 1], 3);
    EXPECT_EQ(irFrames[0], 0) << "starting on the first such frame";
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

TEST_F(AeCtrlFrames, FrameCalculationWithTheLongestDelayStaysInItsRings) {
  sensor = aaatest::makeSensor(5, 5);
  aaatest::gIspClock = sensor.get();
  asTask([&] {
    AeCtrlContext_t *c = registerOn(sensor.get());
    AeCtrlSettings_t s{};
    ASSERT_EQ(AeCtrlGetConfig(c, &s), RET_SUCCESS);
    s.frameCalEnable = BOOL_TRUE;
    s.minExpForExlight = 1;
    s.maxExpForExlight = 2;
    ASSERT_EQ(AeCtrlSetConfig(c, &s), RET_SUCCESS);
    ASSERT_EQ(AeCtrlStart(c), RET_SUCCESS);
    const Scene scene = Scene::uniform(50 / 0.002);
    std::vector<float> applied;
    for (int n = 0; n < 40; ++n) {
      applied.push_back(sensor->now[aaatest::kTime]);
      ASSERT_EQ(frame(c, *sensor, scene), RET_SUCCESS) << n;
      if (n >= 12 && c->ringPriming == 0) {
        // Position 0 is the time in effect five frames before the current one.
        EXPECT_FLOAT_EQ(c->input.frameIntTime, applied[n - 5]) << n;
      }
    }
    EXPECT_EQ(c->delay[0], 5);
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

TEST_F(AeCtrlFrames, AStopDuringAFrameTakesEffectAfterIt) {
  asTask([&] {
    AeCtrlContext_t *c = registerOn(sensor.get());
    ASSERT_EQ(AeCtrlStart(c), RET_SUCCESS);
    const Scene scene = Scene::uniform(50 / 0.004);
    std::atomic<bool> stopped{false}, configured{false};
    std::thread other;
    sensor->onSetTime = [&] {
      if (other.joinable()) return;
      other = std::thread([&] {
        rtosRunAsTask([&] {
          AeCtrlSettings_t s{};
          EXPECT_EQ(AeCtrlGetConfig(c, &s), RET_SUCCESS);
          s.setPoint = 80;
          s.minExpForExlight = 1;
          s.maxExpForExlight = 2;
          EXPECT_EQ(AeCtrlSetConfig(c, &s), RET_SUCCESS);
          configured = true;
          EXPECT_EQ(AeCtrlStop(c), RET_SUCCESS);
          stopped = true;
        });
      });
    };
    // The writes after the other thread started belong to the same frame: its calls wait for
    // the frame's end (checked there, since once the frame is over they may land at any time).
    unsigned writesAfter = 0;
    sensor->onWrite = [&] {
      if (!other.joinable()) return;
      ++writesAfter;
      EXPECT_FALSE(configured.load()) << "nothing from the other thread lands inside a frame";
    };
    RESULT r = RET_SUCCESS;
    for (int n = 0; n < 10 && !other.joinable(); ++n) r = frame(c, *sensor, scene);
    sensor->onWrite = nullptr;
    EXPECT_GT(writesAfter, 0u);
    EXPECT_EQ(r, RET_SUCCESS);
    ASSERT_TRUE(other.joinable());
    other.join();
    EXPECT_TRUE(stopped.load());
    EXPECT_EQ(c->state, AE_CTRL_STATE_STOPPED) << "the frame did not overwrite the stop";
    EXPECT_EQ(c->input.setPoint, 80);
    EXPECT_EQ(frame(c, *sensor, scene), RET_FAILURE);
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

}  // namespace

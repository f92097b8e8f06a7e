// The AE library interface and the built-in library: creation by index, empty slots, failing
// releases, what a run hands the algorithm; then the library in a loop with an exposure model
// that honours the sensor's write delay, over many scenes, as properties.
#include <gtest/gtest.h>

#include <string.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "aaa_test_support.h"
#include "ae_scene.h"
#include "aec.h"
#include "aei.h"
#include "kvo_ae_lib.h"
#include "oslayer.h"

namespace {

using aaatest::HeapChecked;
using aaatest::Scene;

// An input block as the controller starts it: its defaults, a 1920 x 1080 window and a sensor
// of 20 us .. 33 ms in 10 us steps, analog gain 1..16 in 1/16, digital 1..8 in 1/64, ISP 1..8.
std::unique_ptr<AeiInput_t> startedInput() {
  // Zeroed first, so whatever is not set below stays 0: flickerPeriod, semMode, aeStrategyMode,
  // the table and window counts, the statistics. Tests count on that and set only what they vary.
  auto in = std::make_unique<AeiInput_t>();
  memset(in.get(), 0, sizeof(AeiInput_t));
  in->userDefinedPeriodus = 150;
  in->roi.roiWeight = 0.5f;
  // These eleven floats are copied over the members from setPoint on, so their order is the member
  // order of AeiInput_t. A member added or moved there would shift the values without a compile
  // error. The first, 50, is the luma the tests aim at.
  const float scalars[] = {50, 20, 0.5f, 0.5f, 0.5f, 1, 2, 1, 0.5f, 0.7f, 0.5f};
  memcpy(&in->setPoint, scalars, sizeof scalars);
  // Four pairs are in use, matching the levels of 4 set below; the zeros only fill the copied
  // arrays.
  const float repress[] = {1, 0.8f, 0.6f, 0.4f, 0, 0, 0, 0}, gain[] = {4, 8, 16, 32, 0, 0, 0, 0};
  memcpy(in->lowlightLinearRepress, repress, sizeof repress);
  memcpy(in->lowlightLinearGain, gain, sizeof gain);
  memcpy(in->lowlightHdrRepress, repress, sizeof repress);
  memcpy(in->lowlightHdrGain, gain, sizeof gain);
  in->lowlightLinearLevel = in->lowlightHdrLevel = 4;
  in->wdrContrastMin = 10;
  in->wdrContrastMax = 110;
  for (float &w : in->expv2WindowWeight) w = 1;
  in->performanceMode = 1;
  in->highLightLumathr = 180;
  in->histRatioSlope = 15;
  in->maxHistOffset = 0.5f;
  in->lowLightLumathr = 20;
  in->statsBitWidth = 24;
  in->windowWidth = 1920;
  in->windowHeight = 1080;
  in->gridSize = 32;
  in->intTimeStep = 1e-5f;
  in->aGainStep = 1.0f / 16;
  in->dGainStep = 1.0f / 64;
  in->minIntTime = 2e-5f;
  in->maxIntTime = 0.033f;
  in->minAGain = in->minDGain = in->minIspGain = 1;
  in->maxAGain = 16;
  in->maxDGain = 8;
  in->maxIspGain = 8;
  in->minSensorGain = 1;
  in->minIntTimeRef = 2e-5f;
  in->framesPerCycle = 1;
  // The first run on a fresh block resets the algorithm. Tests that replace the block in a loop
  // keep the same library handle, so without this a pass would inherit the state of the pass
  // before.
  in->settingsChanged = 1;
  return in;
}

class AeLib : public HeapChecked {};

TEST_F(AeLib, CreationByIndex) {
  void *h = nullptr;
  // The two codes tell where an index is refused: 97 fails the library's own parameter check, 96
  // gets past it and fails one layer down.
  EXPECT_EQ(KvoAeLibCreate(&h, 97), RET_INVALID_PARM);
  EXPECT_EQ(KvoAeLibCreate(&h, 96), RET_FAILURE) << "the 3A layer refuses index 96";
  EXPECT_EQ(h, nullptr);
  // Arms an allocation failure for the creation that follows; the (0, 0) call disarms it before
  // index 5 is created for real.
  rtos_host_heap_fail(0, 1);
  EXPECT_EQ(KvoAeLibCreate(&h, 4), RET_OUT_OF_MEMORY);
  rtos_host_heap_fail(0, 0);

  ASSERT_EQ(KvoAeLibCreate(&h, 5), RET_SUCCESS);
  // Taken before the release, because the context that holds the pointer is gone afterwards.
  Kvo3AInstance_t *inst = static_cast<KvoAeLibContext_t *>(h)->hInstance;
  EXPECT_EQ(KvoAeLibRelease(h, 6), RET_SUCCESS) << "another index frees only the handle";
  EXPECT_EQ(KvoAeCreateInstance(5), inst) << "the instance of index 5 stays";
  // Two destroys for two holds on the instance: the one KvoAeLibCreate took, which the release
  // with index 6 left behind, and the one KvoAeCreateInstance took just above.
  Kvo3ADestroyAeInstance(inst, 5);
  Kvo3ADestroyAeInstance(inst, 5);
  // A zeroed context has a null hInstance, which release and execute must refuse. It lives on the
  // stack, so a release that went on to free it would corrupt the heap.
  KvoAeLibContext_t empty{};
  EXPECT_EQ(KvoAeLibRelease(&empty, 5), RET_INVALID_PARM);
  EXPECT_EQ(KvoAeLibExcute(&empty, nullptr, nullptr), RET_INVALID_PARM);
  EXPECT_EQ(KvoAeLibMetaDataExcute(nullptr, nullptr, nullptr), RET_INVALID_PARM);
}

// A library whose slots the test fills.
RESULT fakeCreate(void **h, uint8_t) {
  // Only its address matters, as a handle that is not null. Being static it needs no freeing, so a
  // test may drop it without a successful release.
  static int libraryHandle;
  *h = &libraryHandle;
  return RET_SUCCESS;
}
RESULT failingCreate(void **, uint8_t) { return RET_WRONG_STATE; }
// RET_BUSY differs from the code the interface gives for an empty slot, so a test can tell the
// library's answer from the interface's own.
RESULT failingRelease(void *, uint8_t) { return RET_BUSY; }

TEST_F(AeLib, TheInterfaceChecksItsSlots) {
  AeiConfig_t config{};
  // The interface answers RET_OUT_OF_MEMORY for missing pointers too, so the console text is what
  // tells the causes apart.
  EXPECT_EQ(AeiCreate(nullptr), RET_OUT_OF_MEMORY);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AeiCreate pAeiConfig is NULL\n"));
  // The slots are in the order create, release, then the two execute functions.
  const AeiLib_t noCreate = {nullptr, nullptr, nullptr, nullptr};
  config.pAeiLib = &noCreate;
  EXPECT_EQ(AeiCreate(&config), RET_OUT_OF_MEMORY);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AeiCreate pAeiCreate is NULL\n"));
  const AeiLib_t refusing = {failingCreate, nullptr, nullptr, nullptr};
  config.pAeiLib = &refusing;
  EXPECT_EQ(AeiCreate(&config), RET_WRONG_STATE) << "the library's answer passes through";
  EXPECT_EQ(config.hAei, nullptr);

  const AeiLib_t emptyExecute = {fakeCreate, failingRelease, nullptr, nullptr};
  config.pAeiLib = &emptyExecute;
  ASSERT_EQ(AeiCreate(&config), RET_SUCCESS);
  ASSERT_NE(config.hAei, nullptr);
  AeiOutput_t out{};
  EXPECT_EQ(AeiExecute(config.hAei, nullptr, &out), RET_OUT_OF_MEMORY);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AeiExecute pAeiExecute is NULL\n"));
  EXPECT_EQ(AeiMetaDataExecute(config.hAei, nullptr, nullptr), RET_OUT_OF_MEMORY);
  EXPECT_EQ(AeiExecute(nullptr, nullptr, &out), RET_OUT_OF_MEMORY);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AeiExecute pAeiCtx is NULL\n"));
  // The handle must survive this, since the test frees it itself at the end; a release that freed
  // it anyway would make that a double free.
  EXPECT_EQ(AeiRelease(config.hAei, 0), RET_BUSY) << "a failing release keeps the handle";
  // Creation does not need a release slot. The gap shows only when AeiRelease is called, and then
  // the handle is kept as well.
  const AeiLib_t noRelease = {fakeCreate, nullptr, nullptr, nullptr};
  AeiConfig_t second{};
  second.pAeiLib = &noRelease;
  ASSERT_EQ(AeiCreate(&second), RET_SUCCESS);
  EXPECT_EQ(AeiRelease(second.hAei, 0), RET_OUT_OF_MEMORY);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AeiRelease pAeiRelease is NULL\n"));
  EXPECT_EQ(AeiRelease(nullptr, 0), RET_OUT_OF_MEMORY);
  // Both handles are still allocated: give them back as the heap check expects.
  osFree(config.hAei);
  osFree(second.hAei);
}

// Opens the built-in library at index 11 through the interface and keeps pointers to the instance
// and the algorithm's context, so tests can compare what went in with what the algorithm holds.
class BuiltIn : public HeapChecked {
 protected:
  void SetUp() override {
    HeapChecked::SetUp();
    config.index = 11;
    config.pAeiLib = &Kvo3aAeLib;
    ASSERT_EQ(AeiCreate(&config), RET_SUCCESS);
    // For an index already in use this returns the existing instance and adds a hold. The hold is
    // dropped at once, so `inst` and `alg` are valid only until AeiRelease in TearDown.
    inst = KvoAeCreateInstance(11);
    Kvo3ADestroyAeInstance(inst, 11);  // only looked at
    alg = static_cast<AecContext_t *>(inst->hAlgorithm);
  }
  void TearDown() override {
    // The index must be the one used at creation: with another, only the handle is freed and the
    // instance stays allocated. It comes before the base's TearDown so that nothing is left when
    // that runs.
    EXPECT_EQ(AeiRelease(config.hAei, 11), RET_SUCCESS);
    HeapChecked::TearDown();
  }
  AeiConfig_t config{};
  Kvo3AInstance_t *inst = nullptr;
  AecContext_t *alg = nullptr;
  std::unique_ptr<AeiInput_t> in = startedInput();
  AeiOutput_t out{};
};

TEST_F(BuiltIn, ARunHandsTheAlgorithmTheWholeInput) {
  // The count says 3 while all eight rows are filled, to show that the copy does not stop at the
  // count.
  in->expTable.expTableNum = 3;
  for (unsigned i = 0; i < 8; ++i) in->expTable.expTable[i] = {0.001f * (i + 1), 1.0f + i, 1, 1};
  in->roi.roiNum = 1;
  in->roi.roiWindow[0] = {{10, 20, 30, 40}, 0.25f};
  in->frameIntTime = 0.01f;
  in->frameGain = 2;
  in->frameIspGain = 1;
  // Luma is radiance times exposure: 50 / 0.02 = 2500, rendered at 0.02, gives 50, the set point.
  // That 0.02 has to match the frame values above: 0.01 s x gain 2 x ISP gain 1.
  Scene::uniform(50 / 0.02).render(0.02, in->expStatistics);
  ASSERT_EQ(AeiExecute(config.hAei, in.get(), &out), RET_SUCCESS);
  // The algorithm's table is shifted by one against the input: row 0, gain 1, is found at entry 1,
  // and row 7, gain 8, at entry 8.
  for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(alg->expTable[i + 1].aGain, 1.0f + i) << "all 8 stored rows reach it";
  EXPECT_EQ(alg->roiWindow[0].vOffset, 20);
  EXPECT_EQ(alg->roiWindow[0].weight, 0.25f);
  // With flickerPeriod 0 the algorithm gets a period of 1e-6 s rather than 0, well below one
  // integration step of 1e-5 s.
  EXPECT_EQ(alg->flickerTime, 1e-6f);
  const auto *block = static_cast<const Kvo3AAeController_t *>(inst->hController);
  EXPECT_EQ(block->maxIntTime, 0.033f);
  EXPECT_EQ(block->intTime, out.intTime);
  EXPECT_NEAR(out.meanLuma, 50, 1e-3);
  EXPECT_EQ(out.aeState, 2u) << "exactly on target";

  // Each refused value is put back before the next one is tried, so every failure comes from a
  // single field.
  in->performanceMode = 3;
  EXPECT_EQ(AeiExecute(config.hAei, in.get(), &out), RET_FAILURE);
  in->performanceMode = 1;
  in->flickerPeriod = 4;
  EXPECT_EQ(AeiExecute(config.hAei, in.get(), &out), RET_FAILURE);
  in->flickerPeriod = 0;
  in->aeStrategyMode = 3;
  EXPECT_EQ(AeiExecute(config.hAei, in.get(), &out), RET_FAILURE);
}

TEST_F(BuiltIn, ResetsOnlyWithSettingsChanged) {
  Scene::uniform(50 / 0.02).render(0.02, in->expStatistics);
  in->frameIntTime = 0.02f;
  in->frameGain = in->frameIspGain = 1;
  ASSERT_EQ(AeiExecute(config.hAei, in.get(), &out), RET_SUCCESS);
  ASSERT_EQ(out.aeState, 2u);
  in->settingsChanged = 0;
  ASSERT_EQ(AeiExecute(config.hAei, in.get(), &out), RET_SUCCESS);
  EXPECT_EQ(out.aeState, 2u) << "no reset: still locked";
  in->settingsChanged = 1;
  // 45 is 10 % below the set point. An algorithm still locked would stay at 2 on such a frame, so
  // a 1 can only come from the reset.
  Scene::uniform(45 / 0.02).render(0.02, in->expStatistics);  // in tolerance, not on target
  ASSERT_EQ(AeiExecute(config.hAei, in.get(), &out), RET_SUCCESS);
  EXPECT_EQ(out.aeState, 1u) << "the reset put the algorithm back to running";
}

TEST_F(BuiltIn, MetadataRunReportsGainAndIndex) {
  auto m = std::make_unique<AeiMetaDataInput_t>();
  memset(m.get(), 0, sizeof *m);
  m->exposureTime[0] = 0.01f;
  m->gain[0] = 2;
  m->ispGain = 1;
  m->integTimeMax = 0.02f;
  m->minExposureTime = 1e-4f;
  m->minSensorGain = 1;
  m->statsBitWidth = 24;
  for (float &w : m->expv2WindowWeight) w = 1;
  // Rendered at exposure 1, so the radiance 25 is the luma itself; the exposure the metadata
  // states is 0.01 s x 2 = 0.02.
  Scene::uniform(25).render(1, m->expStatistics);
  AeiMetaDataOutput_t mo{};
  ASSERT_EQ(AeiMetaDataExecute(config.hAei, m.get(), &mo), RET_SUCCESS);
  EXPECT_FLOAT_EQ(mo.totalGain, 1.0f);
  // Luma 25 at exposure 0.02 needs 0.04 to reach 50, which is 400 times the minimum of 1e-4; ln
  // 400 = 5.99 over the scale gives an index of about 202.7.
  EXPECT_NEAR(mo.lumaIndex, std::log(0.01 * 2 * 50 / 25 / 1e-4) / 0.02955880224154443, 1e-2);
}

// The library in a loop: it runs once per cycle of delay + 1 frames, and what it asks lands on
// the sensor `delay` frames later, so it always measures a settled exposure.
struct Loop {
  // Both pointers are borrowed from the fixture. Assigning a new block to the fixture's `in` frees
  // the one an older Loop points to, so tests call startedInput() before loop().
  AeiHandle_t lib;
  AeiInput_t *in;
  AeiOutput_t out{};
  Scene scene;
  unsigned delay = 2;
  float t = 0.001f, a = 1, d = 1, isp = 1;  // applied to the sensor
  std::vector<float> lumas;                  // one per library run
  std::vector<AeiOutput_t> outs;

  // The frame fields and the scene are both built from the applied exposure, so the library sees
  // statistics that match what it is told. A failed run records nothing and leaves the applied
  // exposure as it was.
  RESULT cycle() {
    in->frameIntTime = t;
    in->frameGain = a * d;
    in->frameIspGain = isp;
    scene.render(static_cast<double>(t) * a * d * isp, in->expStatistics);
    const RESULT r = AeiExecute(lib, in, &out);
    if (r != RET_SUCCESS) return r;
    // The reset is wanted once. Left set, it would put the algorithm back to running in every
    // cycle, and a lock that takes two runs in tolerance would never come.
    in->settingsChanged = 0;
    lumas.push_back(out.meanLuma);
    outs.push_back(out);
    // The library's exposure lands after the delay; the loop skips the frames in between.
    t = out.intTime;
    a = out.aGain;
    d = out.dGain;
    isp = out.ispGain;
    return r;
  }
  // Locked, not held: the library answers 2 for both, but only a lock is within the tolerance.
  bool locked() const { return out.aeState == 2 && std::fabs(out.meanLuma - in->setPoint) / in->setPoint * 100 < in->tolerance; }
  bool runUntilLocked(unsigned maxRuns) {
    // A cycle runs before the lock is tested, so after a scene change a lock left in `out` from
    // the old scene is not taken for a new one.
    for (unsigned i = 0; i < maxRuns; ++i) {
      if (cycle() != RET_SUCCESS) return false;
      if (locked()) return true;
    }
    return false;
  }
};

class AeLibLoop : public BuiltIn {
 protected:
  Loop loop() {
    Loop l;
    l.lib = config.hAei;
    l.in = in.get();
    return l;
  }
  void expectQuantised(const AeiOutput_t &o, float flicker) const {
    // The 0.1 % margins absorb float rounding at the limits.
    EXPECT_GE(o.intTime, in->minIntTime * 0.999f);
    EXPECT_LE(o.intTime, in->maxIntTime * 1.001f);
    auto onStep = [](double v, double step) {
      // The distance to the nearest whole step, counted in steps: gain 1.0625 over 0.0625 is 17
      // and passes, 1.09 gives 17.44 and fails.
      const double k = v / step;
      return std::fabs(k - std::round(k)) < 1e-2;
    };
    // From one flicker period on, the time must be whole periods: with 0.01 s, 0.02 passes and
    // 0.025 does not. Shorter times cannot hold a whole period and are exempt.
    if (flicker > 0 && o.intTime >= flicker) {
      EXPECT_TRUE(onStep(o.intTime, flicker)) << o.intTime;
    }
    EXPECT_TRUE(onStep(o.intTime, in->intTimeStep)) << o.intTime;
    EXPECT_TRUE(onStep(o.aGain, in->aGainStep)) << o.aGain;
    EXPECT_TRUE(onStep(o.dGain, in->dGainStep)) << o.dGain;
    EXPECT_GE(o.aGain, in->minAGain);
    EXPECT_LE(o.aGain, in->maxAGain);
    EXPECT_GE(o.dGain, in->minDGain);
    EXPECT_LE(o.dGain, in->maxDGain);
    EXPECT_GE(o.ispGain, in->minIspGain);
    EXPECT_LE(o.ispGain, in->maxIspGain);
  }
};

TEST_F(AeLibLoop, ReachableScenesConvergeAndLock) {
  // Radiances whose luma 50 needs exposures from 0.1 ms to about 2 s (of 2 s available).
  for (double needed : {1e-4, 1e-3, 0.005, 0.02, 0.1, 0.5, 2.0}) {
    for (uint32_t flicker : {0u, 1u}) {
      for (float start : {2e-5f, 0.03f}) {
        in = startedInput();
        in->flickerPeriod = flicker;
        Loop l = loop();
        l.scene = Scene::uniform(50 / needed);
        // 2e-5 s at gain 1 lies below every exposure needed, and 0.03 s at gain 16, or 0.48, lies
        // above those up to 0.1, so these scenes are approached from both sides.
        l.t = start;
        l.a = start > 0.01f ? 16 : 1;
        ASSERT_TRUE(l.runUntilLocked(40)) << "exposure " << needed << " from " << start;
        const float err = std::fabs(l.out.meanLuma - 50) / 50 * 100;
        EXPECT_LT(err, in->tolerance) << needed;
        for (const AeiOutput_t &o : l.outs) expectQuantised(o, flicker ? 0.01f : 0);
        // Locked: the next run within the tolerance gives no new exposure.
        const AeiOutput_t locked = l.out;
        ASSERT_EQ(l.cycle(), RET_SUCCESS);
        EXPECT_EQ(l.out.intTime, locked.intTime);
        EXPECT_EQ(l.out.aGain, locked.aGain);
        EXPECT_EQ(l.out.ispGain, locked.ispGain);
        EXPECT_EQ(l.out.aeState, 2u);
        // The run before locking was the first in tolerance: locking takes two.
        const size_t n = l.lumas.size() - 1;  // the locked run
        ASSERT_GE(n, 1u);
        EXPECT_LT(std::fabs(l.lumas[n - 1] - 50) / 50 * 100, in->tolerance) << needed;
      }
    }
  }
}

TEST_F(AeLibLoop, SceneStepsConvergeWithoutOvershootingTwice) {
  for (double step : {0.25, 4.0}) {
    in = startedInput();
    Loop l = loop();
    l.scene = Scene::uniform(50 / 0.01);
    ASSERT_TRUE(l.runUntilLocked(40));
    // Locked near 50, the scene now reads about 12.5 or 200 at the same exposure.
    l.scene = l.scene.scaled(step);
    // The crossings counted below must start with the first frame after the step, not with the
    // approach to the first lock.
    l.lumas.clear();
    in->settingsChanged = 1;
    bool locked = false;
    for (unsigned i = 0; i < 40 && !locked; ++i) {
      ASSERT_EQ(l.cycle(), RET_SUCCESS);
      locked = l.locked();
    }
    EXPECT_TRUE(locked) << "step " << step;
    int changes = 0;
    for (size_t i = 1; i < l.lumas.size(); ++i) {
      // A crossing counts only if it lands outside the tolerance: 200 to 49 changes sides but is 2
      // % off, so it is settled. One counted change allows a single overshoot.
      const bool before = l.lumas[i - 1] > 50, after = l.lumas[i] > 50;
      const bool settled = std::fabs(l.lumas[i] - 50) / 50 * 100 < in->tolerance;
      if (before != after && !settled) ++changes;
    }
    EXPECT_LE(changes, 1) << "step " << step;
  }
}

TEST_F(AeLibLoop, UnreachableScenesPinAtTheLimits) {
  struct Case {
    double radiance;
    float t, a, d, isp;
  };
  // Neither scene can reach 50: 0.01 at the full exposure of 0.033 x 16 x 8 x 8 = 33.8 gives luma
  // 0.34, and 1e9 at 2e-5 gives 20000.
  const Case cases[] = {{0.01, 0.033f, 16, 8, 8}, {1e9, 2e-5f, 1, 1, 1}};
  for (const Case &c : cases) {
    in = startedInput();
    Loop l = loop();
    l.scene = Scene::uniform(c.radiance);
    // No lock to wait for here, so the count is fixed: 20 runs to travel to the limit, then 10
    // that must stay on it.
    for (unsigned i = 0; i < 30; ++i) ASSERT_EQ(l.cycle(), RET_SUCCESS);
    for (size_t i = 20; i < l.outs.size(); ++i) {
      EXPECT_NEAR(l.outs[i].intTime, c.t, 1e-6) << c.radiance;
      EXPECT_NEAR(l.outs[i].aGain, c.a, 1e-4) << c.radiance;
      EXPECT_NEAR(l.outs[i].dGain, c.d, 1e-4) << c.radiance;
      EXPECT_NEAR(l.outs[i].ispGain, c.isp, 1e-4) << c.radiance;
    }
  }
}

TEST_F(AeLibLoop, EachHalvingOfTheSceneRaisesTheLuxIndexByADoubling) {
  in = startedInput();
  in->tolerance = 2;
  // ln 2 over the index scale is about 23.45, so the 5 % margin below is about 1.2 index units.
  const double doubling = std::log(2.0) / 0.02955880224154443;
  Loop l = loop();
  // The exposures needed are 0.5, 1, 2, 4 and 8 ms, all within reach of the integration time
  // alone.
  double radiance = 50 / 0.0005;
  float previous = -1;
  for (unsigned k = 0; k < 5; ++k, radiance /= 2) {
    // The same Loop goes on with settingsChanged already cleared, so the algorithm has to leave
    // its lock by itself when the luma halves.
    l.scene = Scene::uniform(radiance);
    ASSERT_TRUE(l.runUntilLocked(60)) << k;
    if (previous >= 0) {
      EXPECT_NEAR(l.out.luxIndex - previous, doubling, doubling * 0.05) << "halving " << k;
    }
    previous = l.out.luxIndex;
  }
}

TEST_F(AeLibLoop, ATwoLevelSceneInAdaptiveModeKeepsTheSetPoint) {
  in = startedInput();
  in->semMode = 1;
  Loop l = loop();
  // At exposure 0.01 the levels read 10 and 150; their ratio of 15 stays the same while the loop
  // moves the exposure.
  l.scene = Scene::twoLevel(10 / 0.01, 150 / 0.01);
  ASSERT_TRUE(l.runUntilLocked(40));
  // Otsu's threshold is the dark level's own bin, so no block lies below it: the target stays
  // the set point, which the mean of the two levels reaches.
  EXPECT_EQ(alg->target, 50);
  EXPECT_LT(std::fabs(l.out.meanLuma - 50) / 50 * 100, in->tolerance);
}

TEST_F(AeLibLoop, DegenerateStatisticsGiveFiniteOutputsWithinLimits) {
  // The fixed seed makes the random words, and so any failure, repeatable.
  std::mt19937 random(32);
  for (int kind = 0; kind < 3; ++kind) {
    in = startedInput();
    // Kind 0 is all black, kind 1 every word at the 24-bit maximum, kind 2 random words in
    // adaptive mode. The kind also picks the strategy mode, which covers 0 to 2; 3 is refused.
    in->semMode = kind == 2 ? 1 : 0;
    in->aeStrategyMode = static_cast<uint32_t>(kind);
    for (unsigned run = 0; run < 10; ++run) {
      for (uint32_t &w : in->expStatistics) {
        w = kind == 0 ? 0u : (kind == 1 ? 0xffffffu : static_cast<uint32_t>(random()) & 0xffffffu);
      }
      // Set anew each run instead of fed back, so the stated exposure stays plain while the
      // statistics are extreme.
      in->frameIntTime = 0.01f;
      in->frameGain = in->frameIspGain = 1;
      ASSERT_EQ(AeiExecute(config.hAei, in.get(), &out), RET_SUCCESS) << kind;
      // Zero luma is where a ratio or a logarithm would turn into infinity or NaN.
      for (float v : {out.intTime, out.aGain, out.dGain, out.ispGain, out.meanLuma, out.luxIndex})
        EXPECT_TRUE(std::isfinite(v)) << kind;
      expectQuantised(out, 0);
    }
  }
}

}  // namespace

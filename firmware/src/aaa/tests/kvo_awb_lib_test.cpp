// The AWB library interface and the built-in library: creation by index, empty slots, what a
// run hands the algorithm, the reset on changed settings, and the metadata run.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>

#include "awb_fixture.h"
#include "awbi.h"
#include "kvo_awb_lib.h"

namespace {

using aaatest::AwbScene;
using aaatest::HeapChecked;

// The controller's calibration record from the algorithm's fixture configuration.
AwbCtrlCalibData_t calibOf(const KvoAwbCalibData_t &k) {
  // Starts zeroed, so a field of the controller's record that is not copied here is 0. Array sizes
  // are taken from the destination, so each source array must be at least as large.
  AwbCtrlCalibData_t c{};
  c.rgProjIndoorMin = k.rgProjIndoorMin;
  c.rgProjMax = k.rgProjMax;
  c.kFactor = k.kFactor;
  c.centerLineRg = k.centerLineRg;
  c.centerLineBg = k.centerLineBg;
  c.centerLineD = k.centerLineD;
  memcpy(c.fade1, k.fade1, sizeof c.fade1);
  memcpy(c.fade1GainDist, k.fade1GainDist, sizeof c.fade1GainDist);
  memcpy(c.fade2, k.fade2, sizeof c.fade2);
  memcpy(c.fade2GainDist, k.fade2GainDist, sizeof c.fade2GainDist);
  // The point counts are set by hand and have to fit the fade curves copied above.
  c.fade1Num = c.fade2Num = 16;
  memcpy(c.illumination, k.illumination, sizeof c.illumination);
  c.fIIRDampCoefAdd = k.fIIRDampCoefAdd;
  c.fIIRDampCoefSub = k.fIIRDampCoefSub;
  c.fIIRDampFilterThreshold = k.fIIRDampFilterThreshold;
  c.fIIRDampingCoefMin = k.fIIRDampingCoefMin;
  c.fIIRDampingCoefMax = k.fIIRDampingCoefMax;
  c.fIIRDampingCoefInit = k.fIIRDampingCoefInit;
  c.expPriorFilterSizeMax = k.expPriorFilterSizeMax;
  c.illuminationNum = k.illuminationNum;
  return c;
}

// An input block as a started controller hands it over, on a grey scene under D65.
std::unique_ptr<AwbiInput_t> startedInput() {
  // Thresholds and calibration come from one configuration, so the input block and the fixture's
  // profiles agree.
  const KvoAwbConfig_t cfg = aaatest::awbConfig();
  auto in = std::make_unique<AwbiInput_t>();
  memset(in.get(), 0, sizeof(AwbiInput_t));
  in->roi.roiWeight = 0.5f;
  memcpy(in->confidenceThreshold, cfg.confidenceThreshold, sizeof in->confidenceThreshold);
  in->preferenceD65 = in->preferenceCwf = in->preferenceA = 256;
  memcpy(in->lightWeightLevel, cfg.lightWeightLevel, sizeof in->lightWeightLevel);
  memcpy(in->grayPreference, cfg.grayPreference, sizeof in->grayPreference);
  in->performanceMode = 1;
  in->awbEnterLockThreshold = 0.03f;
  in->awbEnterUnlockThreshold = 0.02f;
  // With damping on, the gains a run returns are a blend with the applied ones, not the measured
  // gains themselves.
  in->useDamping = 1;
  in->manualDampCoff = 0.5f;
  in->nonLinearThd = 220;
  in->statsBitWidth = 24;
  in->windowWidth = 1920;
  in->windowHeight = 1080;
  in->gridSize = 32;
  in->wbGainLowLimit = 1.0f;
  in->wbGainHighLimit = 15.996f;
  in->calib = calibOf(cfg.calib);
  in->frameGain = 1;
  in->frameIntTime = 0.01f;
  in->frameIspGain = 1;
  // Unity gains mean the statistics show the scene uncorrected; they are also the old values that
  // damping blends in.
  for (float &g : in->frameWbGain) g = 1;
  AwbScene scene;
  // Green is 50, red 50 / 2 = 25 and blue 50 / 1.5 = 33.3, so gains of 2 and 1.5 turn the scene
  // grey.
  scene.fill(50, 2.0, 1.5);
  memcpy(in->expStatistics, scene.stats.words.data(), sizeof in->expStatistics);
  return in;
}

class AwbLib : public HeapChecked {
 protected:
  void SetUp() override {
    HeapChecked::SetUp();
    ASSERT_EQ(KvoAwbLibCreate(&handle, 5), RET_SUCCESS);
    // Reached only after a successful creation, since the ASSERT leaves SetUp first. The pointer
    // is borrowed from the instance and ends with the handle's release.
    alg = static_cast<AwbContext_t *>(lib()->hInstance->hAlgorithm);
  }
  void TearDown() override {
    // The handle is null when SetUp failed. Otherwise index 5 must match the creation.
    if (handle != nullptr) {
      EXPECT_EQ(KvoAwbLibRelease(handle, 5), RET_SUCCESS);
    }
    HeapChecked::TearDown();
  }
  KvoAwbLibContext_t *lib() { return static_cast<KvoAwbLibContext_t *>(handle); }
  void *handle = nullptr;
  AwbContext_t *alg = nullptr;
  AwbiOutput_t out{};
};

TEST_F(AwbLib, CreationByIndexAndRelease) {
  void *h = nullptr;
  EXPECT_EQ(KvoAwbLibCreate(&h, 97), RET_INVALID_PARM);
  EXPECT_EQ(KvoAwbLibCreate(&h, 96), RET_FAILURE) << "the 3A layer refuses index 96";
  EXPECT_EQ(h, nullptr);
  rtos_host_heap_fail(0, 1);
  EXPECT_EQ(KvoAwbLibCreate(&h, 4), RET_OUT_OF_MEMORY);
  rtos_host_heap_fail(0, 0);
  // The fixture already holds index 5, so this adds a second handle on the same instance.
  // Releasing it must leave the instance to the fixture, whose own release still has to succeed.
  ASSERT_EQ(KvoAwbLibCreate(&h, 5), RET_SUCCESS);
  EXPECT_EQ(static_cast<KvoAwbLibContext_t *>(h)->hInstance, lib()->hInstance) << "the index's instance is shared";
  EXPECT_EQ(KvoAwbLibRelease(h, 5), RET_SUCCESS);
  // A zeroed context stands for a handle without an instance; each entry point must refuse it
  // before using hInstance.
  KvoAwbLibContext_t empty{};
  EXPECT_EQ(KvoAwbLibRelease(&empty, 5), RET_INVALID_PARM);
  EXPECT_EQ(KvoAwbLibRelease(nullptr, 5), RET_INVALID_PARM);
  EXPECT_EQ(KvoAwbLibExcute(&empty, startedInput().get(), &out), RET_INVALID_PARM);
  EXPECT_EQ(KvoAwbLibMetaDataExcute(nullptr, nullptr, nullptr), RET_INVALID_PARM);
}

TEST_F(AwbLib, ARunOnAGreyFrameUnderD65) {
  auto in = startedInput();
  ASSERT_EQ(KvoAwbLibExcute(handle, in.get(), &out), RET_SUCCESS);
  // Gains (2, 1, 1, 1.5) damped against the applied unity gains, at the coefficient the
  // exposure prior left (a dark exposure after the initial ring: lowered).
  const float d = alg->dampCoef;
  EXPECT_NEAR(d, 0.3f, 1e-5);
  // At d = 0.3 the red gain is 0.3 x 1 + 0.7 x 2 = 1.7, and the blue one 0.3 + 0.7 x 1.5 = 1.35.
  EXPECT_NEAR(out.wbGain[0], d + (1 - d) * 2.0f, 1e-4);
  EXPECT_NEAR(out.wbGain[3], d + (1 - d) * 1.5f, 1e-4);
  EXPECT_FLOAT_EQ(out.illuWeight[2], 1);
  // All 32 x 32 = 1024 blocks of the grid count as white for this illumination, because the scene
  // is uniform.
  EXPECT_FLOAT_EQ(out.whitePixel[2], 1024);
  EXPECT_NEAR(out.awbCCT, 6500, 1);
  EXPECT_EQ(out.awbStatus, 1u);
  EXPECT_EQ(alg->wbGainHighLimit, 15.996f);
  EXPECT_EQ(alg->hController->totalGain, 1.0f);
}

// Settings changed reset the algorithm out of its lock; unchanged ones leave it locked.
TEST_F(AwbLib, ResetOnlyWithChangedSettings) {
  auto in = startedInput();
  // Level 50 of 8 bits scaled to the 24-bit statistics, hence the factor 65536. The brightness is
  // the mean over 1024 blocks of three channels, 3072 values, and comes to about 2366578.
  const double base = 50 * 65536.0;
  const float brightness = static_cast<float>(1024 * (base / 2 + base + base / 1.5) / 3072);
  for (const uint8_t changed : {0, 1}) {
    // The lock is forced by hand in each pass. The stored brightness equals that of the frame, so
    // a locked algorithm sees no change in the scene and has no reason of its own to unlock.
    alg->awbState = 2;
    alg->lockCounter = 3;
    for (float &b : alg->lockBrightness) b = brightness;
    // A marker no computed frame could return, as the high limit is 15.996. Seeing 42 in the
    // output proves the old gain was passed on.
    alg->hController->wbGain[0] = 42;
    in->settingsChanged = changed;
    ASSERT_EQ(KvoAwbLibExcute(handle, in.get(), &out), RET_SUCCESS);
    if (changed == 0) {
      EXPECT_EQ(out.wbGain[0], 42) << "still locked: the frame did not run";
      EXPECT_EQ(out.awbStatus, 2u);
    } else {
      EXPECT_NEAR(out.wbGain[0], alg->dampCoef + (1 - alg->dampCoef) * 2.0f, 1e-4) << "reset: the frame ran";
      EXPECT_EQ(alg->lockCounter, 0);
    }
  }
}

// Values the algorithm cannot take end the run with 1; a refused step sends nothing after it.
TEST_F(AwbLib, RefusedRuns) {
  struct Case {
    const char *what;
    void (*spoil)(AwbiInput_t &);
  };
  const Case cases[] = {
      {"performance mode 3", [](AwbiInput_t &in) { in.performanceMode = 3; }},
      {"mode 2", [](AwbiInput_t &in) { in.mode = 2; }},
      {"filter size 65537", [](AwbiInput_t &in) { in.calib.expPriorFilterSizeMax = 65537; }},
      {"filter size -1", [](AwbiInput_t &in) { in.calib.expPriorFilterSizeMax = -1; }},
  };
  for (const Case &c : cases) {
    // A fresh block per case, so only the one spoiled field can cause the refusal.
    auto in = startedInput();
    c.spoil(*in);
    // Cleared so that a gain of 0 afterwards shows the refused run wrote no result.
    memset(&out, 0, sizeof out);
    EXPECT_EQ(KvoAwbLibExcute(handle, in.get(), &out), RET_FAILURE) << c.what;
    EXPECT_EQ(out.wbGain[0], 0) << c.what;
    EXPECT_EQ(alg->awbState, 0u) << c.what << ": the algorithm never ran";
  }
  // Cut to 16 bits, 65537 would become 1 and -1 would become 65535; a size still at 0 shows
  // neither got through.
  EXPECT_EQ(alg->expPriorSize, 0u) << "no narrowed size reached the ring";
}

// A metadata run before any normal run sends a configuration whose other fields are all 0.
TEST_F(AwbLib, MetadataRunBeforeAnyNormalRun) {
  AwbiMetaDataInput_t in{};
  in.metaValue = 7;
  // These gains fall halfway between illuminations 0 and 1, which is why both weights come out at
  // 0.5 and the matrix is the plain average of the two.
  in.wbGain[0] = 1.25f;
  in.wbGain[3] = 2.25f;
  in.calib = calibOf(aaatest::awbConfig().calib);
  AwbiMetaDataOutput_t meta{};
  ASSERT_EQ(KvoAwbLibMetaDataExcute(handle, &in, &meta), RET_SUCCESS);
  // These three stay 0 because only a normal run supplies them, and none has come before.
  EXPECT_EQ(alg->wbGainHighLimit, 0.0f);
  EXPECT_EQ(alg->performanceMode, 0u);
  EXPECT_EQ(alg->confidenceThreshold[0], 0.0f);
  EXPECT_NEAR(meta.illuWeight[0], 0.5f, 1e-5);
  EXPECT_NEAR(meta.illuWeight[1], 0.5f, 1e-5);
  const float *m0 = in.calib.illumination[0].manualCcMatrix, *m1 = in.calib.illumination[1].manualCcMatrix;
  EXPECT_NEAR(meta.ccMatrix[0], (m0[0] + m1[0]) / 2, 1e-5);
  EXPECT_EQ(meta.ccOffset[1], in.calib.illumination[0].manualCcOffset[1]);
  // Zero is refused as a filter size too, and the metadata run makes that check itself.
  in.calib.expPriorFilterSizeMax = 0;
  EXPECT_EQ(KvoAwbLibMetaDataExcute(handle, &in, &meta), RET_FAILURE);
}

// The interface: an empty slot answers 5 with its message; a handle that cannot be had answers 5
// before the table is looked at; a failing release keeps the handle.
TEST_F(AwbLib, InterfaceSlots) {
  // A copy of the built-in table, so emptying slots does not touch the shared one. Create and
  // release stay in place, so the handle can be opened and closed normally.
  AwbiLib_t lib = Kvo3aAwbLib;
  lib.pAwbiExecute = nullptr;
  lib.pAwbiMetaDataExecute = nullptr;
  // Index 6 keeps this instance apart from the fixture's, which holds 5.
  AwbiConfig_t cfg{6, &lib, nullptr};
  ASSERT_EQ(AwbiCreate(&cfg), RET_SUCCESS);
  auto in = startedInput();
  EXPECT_EQ(AwbiExecute(cfg.hAwbi, in.get(), &out), RET_OUT_OF_MEMORY);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AwbiExecute pAwbiExecute is NULL\n"));
  EXPECT_EQ(AwbiMetaDataExecute(cfg.hAwbi, nullptr, nullptr), RET_OUT_OF_MEMORY);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AwbiMetaDataExecute pAwbiMetaDataExecute is NULL\n"));
  EXPECT_EQ(AwbiExecute(nullptr, in.get(), &out), RET_OUT_OF_MEMORY);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AwbiExecute pAwbiCtx is NULL\n"));
  EXPECT_EQ(AwbiRelease(cfg.hAwbi, 6), RET_SUCCESS);

  AwbiLib_t none{};
  AwbiConfig_t noCreate{6, &none, nullptr};
  // Heap failure and empty slot give the same code, so the text tells which was met first: with
  // the heap failing, the allocation is reported although the create slot is empty too.
  rtos_host_heap_fail(0, 1);
  EXPECT_EQ(AwbiCreate(&noCreate), RET_OUT_OF_MEMORY);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AwbiCreate osMalloc fail\n"));
  rtos_host_heap_fail(0, 0);
  EXPECT_EQ(AwbiCreate(&noCreate), RET_OUT_OF_MEMORY);
  EXPECT_TRUE(printed(fwtest::consoleTake(), "AwbiCreate pAwbiCreate is NULL\n"));

  AwbiConfig_t bad{97, &Kvo3aAwbLib, nullptr};
  EXPECT_EQ(AwbiCreate(&bad), RET_INVALID_PARM) << "the library's answer passes through";
  EXPECT_EQ(bad.hAwbi, nullptr);

  // The handle opened on the emptied table has been released by now, so the table can be refilled
  // and reused.
  lib = Kvo3aAwbLib;
  lib.pAwbiRelease = [](void *, uint8_t) -> RESULT { return RET_BUSY; };
  AwbiConfig_t busy{8, &lib, nullptr};
  ASSERT_EQ(AwbiCreate(&busy), RET_SUCCESS);
  EXPECT_EQ(AwbiRelease(busy.hAwbi, 8), RET_BUSY);
  // The open handle picks up the restored slot, so it reads the table through the pointer it was
  // given. The table must therefore outlive every handle created from it.
  lib.pAwbiRelease = Kvo3aAwbLib.pAwbiRelease;
  EXPECT_EQ(AwbiRelease(busy.hAwbi, 8), RET_SUCCESS) << "the handle was kept";
}

}  // namespace

// The pattern's cases, written once and instantiated per module with a harness H:
//   static constexpr handleWord, deinitRefusedRunning, checksIncrease: the departures the
//          cases look at, as the module's description states them
//   void setUp() / tearDown();                 driver and model (or double) around each case
//   RESULT init(AModuleInstConfig_t *); RESULT deinit(void *);
//   RESULT enable(void *); RESULT disable(void *);   (hasEnable false: the module has none)
//   RESULT setMode(void *, uint32_t); RESULT getMode(void *, uint32_t *);
//   RESULT setTable(void *, uint8_t n, const float *gains, float scale);  an auto table whose
//          values follow the gain, scaled by `scale`
//   RESULT process(void *, float gain); RESULT statusUntouched(void *, uint32_t *running,
//          uint32_t *mode, bool *untouched);
//   size_t writes(); void clearWrites();        block writes since the last clear
//   void configure(void *);                    a valid manual configuration, after Init
//   static constexpr bool hasEnable, followsGain; static constexpr RESULT idleResult,
//          levelZeroResult;
//   static constexpr int settleFrames (optional, 1 when absent): calculated frames at one gain
//          before that gain is skipped (CCM's weights keep the mode's flag for a second one)
//   static constexpr bool skipsUnchanged (optional, true when absent): false for a module that
//          recalculates every auto frame (tone mapping)
//   static constexpr bool hasAuto (optional, true when absent): false for a module without an
//          auto table or per-frame step whose SetMode takes 0..2 (RGB-IR); the cases of the
//          auto part are skipped, process() stands for the step it does not have
// Every module call runs in a kernel task.
#pragma once

#include <gtest/gtest.h>

#include "hal_fixture.h"
#include "rtos_host.h"
#include "tuning_pattern.h"

namespace patterntest {

using haltest::inTask;

template <class H>
constexpr int settleFrames() {
  if constexpr (requires { H::settleFrames; })
    return H::settleFrames;
  else
    return 1;
}

template <class H>
constexpr bool hasAuto() {
  if constexpr (requires { H::hasAuto; })
    return H::hasAuto;
  else
    return true;
}

template <class H>
constexpr bool skipsUnchanged() {
  if constexpr (requires { H::skipsUnchanged; })
    return H::skipsUnchanged;
  else
    return true;
}

template <class H>
class Pattern : public testing::Test {
 protected:
  void SetUp() override { h_.setUp(); }
  void TearDown() override {
    if (mod_) {
      if (H::hasEnable) inTask([&] { return h_.disable(mod_); });
      EXPECT_EQ(inTask([&] { return h_.deinit(mod_); }), RET_SUCCESS);
    }
    h_.tearDown();
  }
  // failAfter >= 0: that many heap allocations succeed inside Init, the next one fails.
  RESULT create(int failAfter = -1) {
    AModuleInstConfig_t cfg = {};
    cfg.hLumic = h_.driver();
    const RESULT rc = inTask([&] {
      if (failAfter >= 0) rtos_host_heap_fail(static_cast<uint32_t>(failAfter), 1);
      const RESULT r = h_.init(&cfg);
      rtos_host_heap_fail(0, 0);
      return r;
    });
    mod_ = H::handleWord == tuning::HandleWord::Module ? cfg.hModule : reinterpret_cast<void *>(cfg.instanceIndex);
    if (rc == RET_SUCCESS) inTask([&] { return h_.configure(mod_), RET_SUCCESS; });
    return rc;
  }
  // Created, enabled (where the module has an enable), in AUTO_MODE over gains 1, 2, 4.
  void autoRunning() {
    ASSERT_EQ(create(), RET_SUCCESS);
    const float gains[3] = {1, 2, 4};
    ASSERT_EQ(inTask([&] { return h_.setTable(mod_, 3, gains, 1.0f); }), RET_SUCCESS);
    if (H::hasEnable) {
      ASSERT_EQ(inTask([&] { return h_.enable(mod_); }), RET_SUCCESS);
    }
    ASSERT_EQ(inTask([&] { return h_.setMode(mod_, AUTO_MODE); }), RET_SUCCESS);
  }
  RESULT frame(float gain) { return inTask([&] { return h_.process(mod_, gain); }); }
  uint32_t mode() {
    uint32_t m = 0;
    EXPECT_EQ(inTask([&] { return h_.getMode(mod_, &m); }), RET_SUCCESS);
    return m;
  }

  H h_;
  void *mod_ = nullptr;
};

TYPED_TEST_SUITE_P(Pattern);

TYPED_TEST_P(Pattern, InitRefusalsAndHeapFailure) {
  AModuleInstConfig_t none = {};
  EXPECT_EQ(inTask([&] { return this->h_.init(&none); }), RET_INVALID_PARM);
  EXPECT_EQ(inTask([&] { return this->h_.init(nullptr); }), RET_INVALID_PARM);
  EXPECT_EQ(this->create(0), RET_OUT_OF_MEMORY);
  EXPECT_EQ(this->mod_, nullptr);
  EXPECT_EQ(inTask([&] { return this->h_.deinit(nullptr); }), RET_WRONG_HANDLE);
  ASSERT_EQ(this->create(), RET_SUCCESS);
  EXPECT_EQ(this->mode(), uint32_t{MANUAL_MODE});
}

TYPED_TEST_P(Pattern, SkipTestNearAndFarGains) {
  if (!hasAuto<TypeParam>()) GTEST_SKIP() << "no auto part";
  ASSERT_NO_FATAL_FAILURE(this->autoRunning());
  this->h_.clearWrites();
  for (int i = 0; i < settleFrames<TypeParam>(); i++) EXPECT_EQ(this->frame(2.0f), RET_SUCCESS);
  EXPECT_GT(this->h_.writes(), 0u);
  this->h_.clearWrites();
  constexpr bool skips = skipsUnchanged<TypeParam>();
  EXPECT_EQ(this->frame(2.0000005f), skips ? RET_CANCELED : RET_SUCCESS);
  EXPECT_EQ(this->h_.writes() == 0, skips);
  if (!skips) return;
  // A module that does not follow the gain recalculates only after SetMode(AUTO_MODE).
  EXPECT_EQ(this->frame(2.00001f), TypeParam::followsGain ? RET_SUCCESS : RET_CANCELED);
  EXPECT_EQ(this->h_.writes() > 0, TypeParam::followsGain);
}

TYPED_TEST_P(Pattern, ReplacedTableActsAtAGainChangeOrSetMode) {
  if (!hasAuto<TypeParam>()) GTEST_SKIP() << "no auto part";
  ASSERT_NO_FATAL_FAILURE(this->autoRunning());
  for (int i = 0; i < settleFrames<TypeParam>(); i++) ASSERT_EQ(this->frame(3.0f), RET_SUCCESS);
  const float gains[3] = {1, 2, 4};
  ASSERT_EQ(inTask([&] { return this->h_.setTable(this->mod_, 3, gains, 0.5f); }), RET_SUCCESS);
  this->h_.clearWrites();
  constexpr bool skips = skipsUnchanged<TypeParam>();
  EXPECT_EQ(this->frame(3.0f), skips ? RET_CANCELED : RET_SUCCESS);
  EXPECT_EQ(this->h_.writes() == 0, skips);
  ASSERT_EQ(inTask([&] { return this->h_.setMode(this->mod_, AUTO_MODE); }), RET_SUCCESS);
  EXPECT_EQ(this->frame(3.0f), RET_SUCCESS);
  EXPECT_GT(this->h_.writes(), 0u);
  EXPECT_EQ(this->frame(3.0f), skips ? RET_CANCELED : RET_SUCCESS);
  EXPECT_EQ(this->frame(3.5f), TypeParam::followsGain ? RET_SUCCESS : RET_CANCELED);
}

TYPED_TEST_P(Pattern, SetModeRefusalsKeepTheMode) {
  ASSERT_EQ(this->create(), RET_SUCCESS);
  if (!hasAuto<TypeParam>()) {
    EXPECT_EQ(inTask([&] { return this->h_.setMode(this->mod_, 3); }), RET_INVALID_PARM);
    EXPECT_EQ(this->mode(), uint32_t{MANUAL_MODE});
    EXPECT_EQ(inTask([&] { return this->h_.setMode(nullptr, MANUAL_MODE); }), RET_WRONG_HANDLE);
    return;
  }
  const float none[1] = {1};
  const float flat[3] = {1, 2, 2};
  ASSERT_EQ(inTask([&] { return this->h_.setTable(this->mod_, 0, none, 1.0f); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return this->h_.setMode(this->mod_, AUTO_MODE); }), TypeParam::levelZeroResult);
  EXPECT_EQ(this->mode(), uint32_t{MANUAL_MODE});
  ASSERT_EQ(inTask([&] { return this->h_.setTable(this->mod_, 3, flat, 1.0f); }), RET_SUCCESS);
  const RESULT flatRc = TypeParam::checksIncrease ? RET_WRONG_CONFIG : RET_SUCCESS;
  EXPECT_EQ(inTask([&] { return this->h_.setMode(this->mod_, AUTO_MODE); }), flatRc);
  const uint32_t before = this->mode();
  EXPECT_EQ(inTask([&] { return this->h_.setMode(this->mod_, 3); }), RET_INVALID_PARM);
  EXPECT_EQ(inTask([&] { return this->h_.setMode(this->mod_, 0); }), RET_INVALID_PARM);
  EXPECT_EQ(this->mode(), before);
  EXPECT_EQ(inTask([&] { return this->h_.setMode(nullptr, MANUAL_MODE); }), RET_WRONG_HANDLE);
}

TYPED_TEST_P(Pattern, NotRunningWritesNothingAndManualWritesInAnyState) {
  ASSERT_EQ(this->create(), RET_SUCCESS);
  const float gains[3] = {1, 2, 4};
  ASSERT_EQ(inTask([&] { return this->h_.setTable(this->mod_, 3, gains, 1.0f); }), RET_SUCCESS);
  // Never enabled: SetMode(MANUAL_MODE) still writes the stored configuration.
  this->h_.clearWrites();
  EXPECT_EQ(inTask([&] { return this->h_.setMode(this->mod_, MANUAL_MODE); }), RET_SUCCESS);
  EXPECT_GT(this->h_.writes(), 0u);
  EXPECT_EQ(inTask([&] { return this->h_.setMode(this->mod_, AUTO_MODE); }), RET_SUCCESS);
  this->h_.clearWrites();
  if (TypeParam::hasEnable) {
    EXPECT_EQ(this->frame(2.0f), TypeParam::idleResult);  // state 1
    EXPECT_EQ(inTask([&] { return this->h_.enable(this->mod_); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return this->h_.disable(this->mod_); }), RET_SUCCESS);
    this->h_.clearWrites();
    EXPECT_EQ(this->frame(2.0f), TypeParam::idleResult);  // state 2
  }
  EXPECT_EQ(this->h_.writes(), 0u);
  EXPECT_EQ(inTask([&] { return this->h_.setMode(this->mod_, MANUAL_MODE); }), RET_SUCCESS);
  if (TypeParam::hasEnable) {
    EXPECT_EQ(inTask([&] { return this->h_.enable(this->mod_); }), RET_SUCCESS);
  }
  this->h_.clearWrites();
  EXPECT_EQ(this->frame(2.0f), TypeParam::idleResult);  // running in MANUAL_MODE
  EXPECT_EQ(this->h_.writes(), 0u);
  EXPECT_EQ(inTask([&] { return this->h_.process(nullptr, 2.0f); }), RET_WRONG_HANDLE);
}

TYPED_TEST_P(Pattern, StatusAndDeinitByState) {
  ASSERT_EQ(this->create(), RET_SUCCESS);
  if (!TypeParam::hasEnable) {
    uint32_t running = 7, mode = 0;
    bool untouched = false;
    EXPECT_EQ(inTask([&] { return this->h_.statusUntouched(this->mod_, &running, &mode, &untouched); }), RET_SUCCESS);
    EXPECT_EQ(running, 1u);  // runs from Init on
    return;
  }
  ASSERT_EQ(inTask([&] { return this->h_.enable(this->mod_); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return this->h_.enable(this->mod_); }), RET_SUCCESS);  // already running
  ASSERT_EQ(inTask([&] { return this->h_.disable(this->mod_); }), RET_SUCCESS);
  uint32_t running = 7, mode = 0;
  bool untouched = false;
  EXPECT_EQ(inTask([&] { return this->h_.statusUntouched(this->mod_, &running, &mode, &untouched); }), RET_SUCCESS);
  EXPECT_EQ(running, 0u);
  EXPECT_EQ(mode, uint32_t{MANUAL_MODE});
  EXPECT_TRUE(untouched);
  ASSERT_EQ(inTask([&] { return this->h_.enable(this->mod_); }), RET_SUCCESS);
  if (TypeParam::deinitRefusedRunning) {
    EXPECT_EQ(inTask([&] { return this->h_.deinit(this->mod_); }), RET_BUSY);
    EXPECT_EQ(this->mode(), uint32_t{MANUAL_MODE});  // still usable
  } else {
    EXPECT_EQ(inTask([&] { return this->h_.deinit(this->mod_); }), RET_SUCCESS);
    this->mod_ = nullptr;
  }
}

REGISTER_TYPED_TEST_SUITE_P(Pattern, InitRefusalsAndHeapFailure, SkipTestNearAndFarGains,
                            ReplacedTableActsAtAGainChangeOrSetMode, SetModeRefusalsKeepTheMode,
                            NotRunningWritesNothingAndManualWritesInAnyState, StatusAndDeinitByState);

}  // namespace patterntest

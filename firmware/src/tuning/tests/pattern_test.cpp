// The pattern on a small module of its own whose block is a recording double: the shared
// cases, plus what only a double can make happen (failing driver calls and mutexes, a failing
// set-current step in a frame, the results a row selects).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FreeRTOS.h"
#include "pattern_cases.h"

// The row below points at these four tracer instances by their instance__ names, so they stay at
// file scope and are declared ahead of it.
CREATE_TRACER(PROBE_INFO, "PROBE: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(PROBE_WARN, "PROBE: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(PROBE_ERROR, "PROBE: ", TRACE_LEVEL_ERROR, 1);
CREATE_TRACER(PROBE_DEBUG, "PROBE: ", TRACE_LEVEL_INFO, 1);

namespace {

// The block of the probe: what reached it, and what it answers next.
struct Block {
  // Holds one entry for each attempt that passed the range check, so a write the driver refuses
  // still appears here but not in written.
  std::vector<std::string> calls;
  std::vector<float> written;
  RESULT enableRc = RET_SUCCESS, disableRc = RET_SUCCESS, writeRc = RET_SUCCESS;
  // Assigning a fresh Block empties both lists and puts all three answers back to success, so a
  // failure set by one test cannot reach the next.
  void reset() { *this = Block{}; }
} block;

struct ProbeTable {
  // Number of entries in use at the front of both arrays; it may not exceed their 20 places.
  uint8_t autoLevel;
  float gains[20];
  float value[20];
};

// Deliberately not const: several tests flip a field to see the module follow it. row() returns
// this very object, so a change takes effect at the next call, and it has to be put back because
// the shared cases run on the same row.
tuning::Row probeRow = {ISP_BLOCK_GE,
                        {&instance__PROBE_INFO, &instance__PROBE_WARN, &instance__PROBE_ERROR, &instance__PROBE_DEBUG},
                        7,
                        "probe",
                        "APROBE",
                        "probe",
                        tuning::HandleWord::Module,
                        AMODULE_STATE_INIT,
                        false,
                        false,
                        true,
                        RET_INVALID_PARM,
                        RET_INVALID_PARM,
                        RET_INVALID_PARM,
                        tuning::AutoCheck::LevelAndIncreasing,
                        true,
                        false,
                        false};

// The description of a module that tuning::Module is instantiated with. Its static functions are
// the steps the generic code calls, and they go straight to the global block instead of the driver
// handle in the context.
struct Probe {
  using Config = float;
  using AutoTable = ProbeTable;
  struct Own {
    float current;
  };
  struct Work {
    float value;
  };
  using Ctx = tuning::Context<Probe>;
  static const tuning::Row &row() { return probeRow; }
  static uint8_t level(const AutoTable &t) { return t.autoLevel; }
  static const float *gains(const AutoTable &t) { return t.gains; }
  static RESULT initOwn(Ctx &c, const AModuleInstConfig_t &) {
    // Lies inside the 0 to 100 that write accepts, so manual mode works even before a test sets a
    // configuration.
    c.manualConfig = 1.5f;
    return RET_SUCCESS;
  }
  static RESULT driverEnable(Ctx &) {
    block.calls.push_back("enable");
    return block.enableRc;
  }
  static RESULT driverDisable(Ctx &) {
    block.calls.push_back("disable");
    return block.disableRc;
  }
  static RESULT write(Ctx &c, float v) {
    // Comes before anything is recorded, so a value out of range leaves calls, written and
    // own.current as they were.
    if (!tuning::inRange(v, 0, 100)) return RET_OUT_OF_RANGE;
    block.calls.push_back("write");
    if (block.writeRc != RET_SUCCESS) return block.writeRc;
    block.written.push_back(v);
    // Set only once the driver has accepted the value, so readBack reports the last value that
    // really arrived.
    c.own.current = v;
    return RET_SUCCESS;
  }
  static RESULT applyManual(Ctx &c) { return write(c, c.manualConfig); }
  // Only fills the work record; the block sees nothing until applyWork passes the value to write.
  // A lookup that fails therefore leaves the block as it was.
  static RESULT calculate(Ctx &c, float gain, Work &w) {
    return paramInterpolate(c.autoParamTable.gains, c.autoParamTable.value, c.autoParamTable.autoLevel, &w.value, gain);
  }
  static RESULT applyWork(Ctx &c, Work &w) { return write(c, w.value); }
  static RESULT readBack(Ctx &c, float *out) {
    *out = c.own.current;
    return RET_SUCCESS;
  }
};

using ProbeModule = tuning::Module<Probe>;

// The harness of the shared cases.
struct ProbeHarness {
  // These constants tell the shared cases which answers to expect, so they have to agree with
  // probeRow and with what Probe does.
  static constexpr tuning::HandleWord handleWord = tuning::HandleWord::Module;
  static constexpr bool deinitRefusedRunning = true;
  static constexpr bool checksIncrease = true;
  static constexpr bool hasEnable = true, followsGain = true;
  static constexpr RESULT idleResult = RET_CANCELED, levelZeroResult = RET_INVALID_PARM;
  void setUp() { block.reset(); }
  void configure(void *) {}
  void tearDown() {}
  // Just a non-null handle: none of Probe's functions reads through it.
  LumicDrvHandle_t driver() { return reinterpret_cast<LumicDrvHandle_t>(&block); }
  RESULT init(AModuleInstConfig_t *c) { return ProbeModule::init(c, "AProbeInit"); }
  RESULT deinit(void *h) { return ProbeModule::deinit(h, "AProbeDeinit"); }
  RESULT enable(void *h) { return ProbeModule::enable(h); }
  RESULT disable(void *h) { return ProbeModule::disable(h); }
  RESULT setMode(void *h, uint32_t m) { return ProbeModule::setMode(h, m, "AProbeSetMode"); }
  RESULT getMode(void *h, uint32_t *m) { return ProbeModule::getMode(h, m); }
  // Each value is 10 * gain * scale, so the expected result can be worked out from the gain alone:
  // with gains 1, 2, 4 and scale 1, a frame at gain 3 lies midway between 20 and 40 and writes 30.
  // The caller keeps n within the 20 places.
  RESULT setTable(void *h, uint8_t n, const float *g, float scale) {
    ProbeTable t = {};
    t.autoLevel = n;
    for (uint8_t i = 0; i < n; i++) {
      t.gains[i] = g[i];
      t.value[i] = 10.0f * g[i] * scale;
    }
    return ProbeModule::setAutoTable(h, &t, "AProbeSetAutoParamTable");
  }
  RESULT process(void *h, float gain) { return ProbeModule::processFrame(h, gain, "AProbeProcessFrame"); }
  RESULT statusUntouched(void *h, uint32_t *running, uint32_t *mode, bool *untouched) {
    // write refuses negative values, so -7 can never be a value read back, and finding it
    // unchanged proves that status left the output alone.
    float out = -7.0f;
    const RESULT rc = ProbeModule::status(h, running, mode, &out);
    *untouched = out == -7.0f;
    return rc;
  }
  // Counts accepted values, not attempts.
  size_t writes() { return block.written.size(); }
  void clearWrites() { block.written.clear(); }
};

}  // namespace

namespace patterntest {
INSTANTIATE_TYPED_TEST_SUITE_P(Probe, Pattern, ProbeHarness);
}

namespace {

using haltest::inTask;

// A class of its own keeps the cases below on the probe while they still use the fixture's
// helpers, such as create, frame and autoRunning.
class ProbeOnly : public patterntest::Pattern<ProbeHarness> {};

TEST_F(ProbeOnly, AFailedFrameIsNotRetriedAtTheSameGain) {
  ASSERT_NO_FATAL_FAILURE(autoRunning());
  block.writeRc = RET_FAILURE;
  EXPECT_EQ(frame(2.0f), RET_FAILURE);
  block.writeRc = RET_SUCCESS;
  // The driver works again, yet the gain has not changed since the failed frame, so the step is
  // skipped and the value stays unwritten until the gain moves.
  EXPECT_EQ(frame(2.0f), RET_CANCELED);
  EXPECT_EQ(frame(3.0f), RET_SUCCESS);
  EXPECT_FLOAT_EQ(block.written.back(), 30.0f);
  // An interpolated value out of range fails the frame with 6 and reaches nothing.
  const float gains[3] = {1, 2, 4};
  ASSERT_EQ(inTask([&] { return h_.setTable(mod_, 3, gains, 100.0f); }), RET_SUCCESS);
  block.written.clear();
  // The table now holds 1000, 2000 and 4000, so gain 2.5 gives 2500, far above the 100 that write
  // accepts.
  EXPECT_EQ(frame(2.5f), RET_OUT_OF_RANGE);
  EXPECT_TRUE(block.written.empty());
  // NaN as a gain never halts: the lookup refuses it.
  EXPECT_EQ(frame(std::numeric_limits<float>::quiet_NaN()), RET_OUT_OF_RANGE);
}

TEST_F(ProbeOnly, EnableAndDisableFollowTheRowOnDriverFailures) {
  ASSERT_EQ(create(), RET_SUCCESS);
  auto *ctx = ProbeModule::of(mod_);
  // With the row's default the failed Enable leaves the state where it was; once the flag is set,
  // the same failure still comes back to the caller but the state moves on.
  block.enableRc = RET_FAILURE;
  EXPECT_EQ(inTask([&] { return h_.enable(mod_); }), RET_FAILURE);
  EXPECT_EQ(ctx->state, AMODULE_STATE_INIT);
  probeRow.stateSetOnDriverFailure = true;
  EXPECT_EQ(inTask([&] { return h_.enable(mod_); }), RET_FAILURE);
  EXPECT_EQ(ctx->state, AMODULE_STATE_RUNNING);
  block.disableRc = RET_FAILURE;
  EXPECT_EQ(inTask([&] { return h_.disable(mod_); }), RET_FAILURE);
  EXPECT_EQ(ctx->state, AMODULE_STATE_STOPPED);
  probeRow.stateSetOnDriverFailure = false;
  // Stopped: a second Disable reaches the driver only where the row says so.
  block.calls.clear();
  // From here the driver would succeed, so an empty call list means that it was not asked, not
  // that it refused.
  block.disableRc = RET_SUCCESS;
  EXPECT_EQ(inTask([&] { return h_.disable(mod_); }), RET_SUCCESS);
  EXPECT_TRUE(block.calls.empty());
  probeRow.disableAlwaysCalls = true;
  EXPECT_EQ(inTask([&] { return h_.disable(mod_); }), RET_SUCCESS);
  EXPECT_EQ(block.calls, std::vector<std::string>{"disable"});
  probeRow.disableAlwaysCalls = false;
}

TEST_F(ProbeOnly, NullArgumentsAnswerTheRowsCodes) {
  ASSERT_EQ(create(), RET_SUCCESS);
  const struct {
    RESULT *field;
    RESULT value;
  } rows[] = {{&probeRow.getConfigureNull, RET_NULL_POINTER}, {&probeRow.autoTableNull, RET_WRONG_HANDLE},
              {&probeRow.statusNullOut, RET_WRONG_HANDLE}};
  // Gives the fields codes other than their usual one, so the answers below must come from the row
  // and not from a constant in the module.
  for (const auto &r : rows) *r.field = r.value;
  uint32_t running = 0, mode = 0;
  EXPECT_EQ(ProbeModule::getConfigure(mod_, nullptr), RET_NULL_POINTER);
  // Setting a null configuration keeps RET_INVALID_PARM although getConfigureNull was changed:
  // that field governs the getter only.
  EXPECT_EQ(ProbeModule::setConfigure(mod_, nullptr), RET_INVALID_PARM);
  EXPECT_EQ(inTask([&] { return ProbeModule::setAutoTable(mod_, nullptr, "f"); }), RET_WRONG_HANDLE);
  EXPECT_EQ(inTask([&] { return ProbeModule::getAutoTable(mod_, nullptr, "f"); }), RET_WRONG_HANDLE);
  EXPECT_EQ(ProbeModule::status<float>(mod_, &running, &mode, nullptr), RET_WRONG_HANDLE);
  // Both running and the output are null here, and the answer is not the row's code, so the check
  // of running comes first. The explicit float is needed because a bare nullptr gives the template
  // nothing to deduce from.
  EXPECT_EQ(ProbeModule::status<float>(mod_, nullptr, &mode, nullptr), RET_INVALID_PARM);
  EXPECT_EQ(ProbeModule::getMode(mod_, nullptr), RET_INVALID_PARM);
  // RET_INVALID_PARM is what all three fields hold in probeRow's initializer.
  for (const auto &r : rows) *r.field = RET_INVALID_PARM;
  float v = 42.0f, back = 0;
  EXPECT_EQ(ProbeModule::setConfigure(mod_, &v), RET_SUCCESS);
  EXPECT_EQ(ProbeModule::getConfigure(mod_, &back), RET_SUCCESS);
  EXPECT_EQ(back, 42.0f);
  EXPECT_EQ(ProbeModule::getConfigure(nullptr, &back), RET_WRONG_HANDLE);
}

TEST_F(ProbeOnly, ManualFailureKeepsTheModeAndStatusReadsBackWhileRunning) {
  ASSERT_NO_FATAL_FAILURE(autoRunning());
  float bad = 500.0f;
  // Storing 500 succeeds because the range is checked in write, which runs only when manual mode
  // is applied.
  ASSERT_EQ(ProbeModule::setConfigure(mod_, &bad), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return h_.setMode(mod_, MANUAL_MODE); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(mode(), uint32_t{AUTO_MODE});
  float good = 12.0f;
  ASSERT_EQ(ProbeModule::setConfigure(mod_, &good), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return h_.setMode(mod_, MANUAL_MODE); }), RET_SUCCESS);
  uint32_t running = 0, m = 0;
  float out = 0;
  EXPECT_EQ(ProbeModule::status(mod_, &running, &m, &out), RET_SUCCESS);
  EXPECT_EQ(running, 1u);
  // The module is running, so this is own.current as left by the manual write, fetched through
  // readBack.
  EXPECT_EQ(out, 12.0f);
}

TEST_F(ProbeOnly, InitFreesTheContextWhenTheMutexCannotBeMade) {
  // Compared with the level after the failed Init: equality means the context, already allocated
  // by then, was given back.
  const size_t before = xPortGetFreeHeapSize();
  // The context is the first allocation, the mutex the second.
  EXPECT_EQ(create(1), RET_FAILURE);
  EXPECT_EQ(mod_, nullptr);
  EXPECT_EQ(xPortGetFreeHeapSize(), before);
}

}  // namespace

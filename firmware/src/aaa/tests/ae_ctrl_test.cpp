// The AE controller: registration and release, start, stop and state, the settings with their
// range checks (a refused set changes nothing), the exposure split, the result and the
// metadata path.
#include <gtest/gtest.h>

#include <string.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ae_ctrl_fixture.h"
#include "oslayer.h"
#include "rtos_host.h"

namespace {

using aaatest::AeCtrlTest;
using aaatest::Scene;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Stub library entry points, combined below to make either creation or release fail. The handle
// from okCreate is the address of a static, so it is non-null and okRelease has nothing to free.
RESULT refuseCreate(void **, uint8_t) { return RET_WRONG_STATE; }
RESULT okCreate(void **h, uint8_t) {
  static int handle;
  *h = &handle;
  return RET_SUCCESS;
}
RESULT failRelease(void *, uint8_t) { return RET_BUSY; }
RESULT okRelease(void *, uint8_t) { return RET_SUCCESS; }

class AeCtrl : public AeCtrlTest {};

// Walks registration through its failures in turn (no configuration, no library, a library that
// refuses, no memory), then a good one. The same config is reused, so a null hAeCtrl after a
// failure shows that no half-built controller is handed out.
TEST_F(AeCtrl, RegistrationAndRelease) {
  asTask([&] {
    EXPECT_EQ(AeCtrlRegister(nullptr), RET_NULL_POINTER);
    AeCtrlConfig_t config{};
    config.index = 3;
    EXPECT_EQ(AeCtrlRegister(&config), RET_NULL_POINTER) << "no library";
    EXPECT_TRUE(printed(fwtest::consoleTake(), "Index:3, AeCtrlRegister the pAeiLib handle is NULL\n"));
    const AeiLib_t refusing = {refuseCreate, okRelease, nullptr, nullptr};
    config.pAeiLib = &refusing;
    EXPECT_EQ(AeCtrlRegister(&config), RET_FAILURE) << "the library's create failed";
    EXPECT_EQ(config.hAeCtrl, nullptr);
    config.pAeiLib = &Kvo3aAeLib;
    // Makes the allocation in the next registration fail; the (0, 0) call afterwards lifts this,
    // since registerOn below needs the heap again.
    rtos_host_heap_fail(0, 1);
    EXPECT_EQ(AeCtrlRegister(&config), RET_OUT_OF_MEMORY);
    rtos_host_heap_fail(0, 0);
    EXPECT_EQ(config.hAeCtrl, nullptr);

    AeCtrlContext_t *c = registerOn(sensor.get());
    ASSERT_NE(c, nullptr);
    uint32_t state = 0;
    EXPECT_EQ(AeCtrlGetStatus(c, &state), RET_SUCCESS);
    EXPECT_EQ(state, 1u);
    EXPECT_EQ(c->input.setPoint, 50);
    EXPECT_EQ(c->input.userDefinedPeriodus, 150);
    EXPECT_EQ(c->input.motionThreshold, 0.7f) << "defaults inside their own checked ranges";
    EXPECT_EQ(c->input.targetFilter, 0.5f);
    EXPECT_EQ(c->input.expv2WindowWeight[1023], 1);
    EXPECT_EQ(c->hdrBaseRatio, 1);
    EXPECT_EQ(c->firstStart, 1u);
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
    EXPECT_EQ(AeCtrlUnRegister(nullptr, 7), RET_NULL_POINTER);

    const AeiLib_t stuck = {okCreate, failRelease, nullptr, nullptr};
    c = registerOn(sensor.get(), &stuck);
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_FAILURE) << "a failed release keeps the controller";
    EXPECT_EQ(AeCtrlStart(c), RET_SUCCESS) << "and it stays usable";
    // The failed release left everything allocated, so the test frees it by hand. The mutex and
    // the library handle go first because both are reached through c.
    osMutexDestroy(&c->mutex);
    osFree(c->hAeiHandle);
    osFree(c);
  });
}

TEST_F(AeCtrl, StartStopAndStatus) {
  asTask([&] {
    AeCtrlContext_t *c = registerOn(sensor.get());
    uint32_t state = 0;
    // Start is tried from the locked state with the change flag cleared, so the state 3 and the
    // flag 1 checked below must come from the call itself.
    c->state = AE_CTRL_STATE_LOCKED;
    c->input.settingsChanged = 0;
    EXPECT_EQ(AeCtrlStart(c), RET_SUCCESS);
    EXPECT_EQ(AeCtrlGetStatus(c, &state), RET_SUCCESS);
    EXPECT_EQ(state, 3u);
    EXPECT_EQ(c->input.settingsChanged, 1);
    EXPECT_EQ(AeCtrlStop(c), RET_SUCCESS);
    EXPECT_EQ(AeCtrlGetStatus(c, &state), RET_SUCCESS);
    EXPECT_EQ(state, 2u);
    const uint32_t stats[KVO3A_STATS_WORDS] = {};
    EXPECT_EQ(AeCtrlGetStatisticExpV2(c, stats), RET_FAILURE) << "statistics in state 2 answer 1";
    EXPECT_TRUE(sensor->log.empty());
    EXPECT_EQ(c->input.expStatistics[0], 0u);
    for (auto call : {AeCtrlStart, AeCtrlStop}) EXPECT_EQ(call(nullptr), RET_NULL_POINTER);
    EXPECT_EQ(AeCtrlGetStatus(c, nullptr), RET_NULL_POINTER);
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

// A valid configuration: the defaults.
AeCtrlSettings_t defaults(AeCtrlContext_t *c) {
  // Starts from what registration stored, so a test can alter one field and know that a refusal is
  // due to that field.
  AeCtrlSettings_t s{};
  EXPECT_EQ(AeCtrlGetConfig(c, &s), RET_SUCCESS);
  s.minExpForExlight = 1;  // the exposure band must be open and ordered
  s.maxExpForExlight = 2;
  return s;
}

// Each row names one float field and its limits, and attempt() tries that field alone on a copy of
// a valid configuration. An open bound is itself refused, a closed one accepted: dampOverRatio,
// open from 1 to 4, refuses 1 and 4 but takes the next float above 1, while histRatioSlope, closed
// from 1 to 255, takes both ends.
TEST_F(AeCtrl, EveryRangeIsCheckedAtItsBoundsAndForNonFiniteValues) {
  struct Row {
    const char *name;
    size_t offset;
    float lo, hi;
    bool loOpen, hiOpen;
  };
// The field is given as a member expression, so a row can aim at one array element, as
// lowlightLinearRepress[7] does; its text doubles as the name in failure messages.
#define ROW(f, lo, hi, lop, hop) Row{#f, offsetof(AeCtrlSettings_t, f), lo, hi, lop, hop}
  const Row rows[] = {
      ROW(setPoint, 0, 255, true, true),        ROW(tolerance, 0, 100, true, true),
      ROW(dampOver, 0, 1, true, true),          ROW(dampUnder, 0, 1, true, true),
      ROW(dampUnderRatio, 0, 1, true, true),    ROW(dampUnderGain, 0, 16, true, true),
      ROW(dampOverRatio, 1, 4, true, true),     ROW(dampOverGain, 0, 128, true, true),
      ROW(motionFilter, 0, 1, true, true),      ROW(motionThreshold, 0, 1, true, true),
      ROW(targetFilter, 0, 1, true, true),      ROW(lowlightLinearRepress[0], 0, 1, false, false),
      ROW(lowlightLinearRepress[7], 0, 1, false, false), ROW(lowlightLinearGain[3], 0, 255, false, false),
      ROW(lowlightHdrRepress[5], 0, 1, false, false),    ROW(lowlightHdrGain[7], 0, 255, false, false),
      ROW(wdrContrastMin, 0, 255, true, true),  ROW(wdrContrastMax, 0, 255, true, true),
      ROW(highLightLumathr, 0, 255, false, false), ROW(lowLightLumathr, 0, 255, false, false),
      ROW(histRatioSlope, 1, 255, false, false),   ROW(maxHistOffset, 0, 1, false, false),
  };
#undef ROW
  asTask([&] {
    AeCtrlContext_t *c = registerOn(sensor.get());
    const AeCtrlSettings_t good = defaults(c);
    auto attempt = [&](size_t offset, float v) {
      AeCtrlSettings_t s = good;
      // Writes the value by byte offset, which lets one helper serve all rows but requires each
      // row to name a float field.
      memcpy(reinterpret_cast<uint8_t *>(&s) + offset, &v, sizeof v);
      c->input.settingsChanged = 0;
      // Read anew for each attempt, because accepted attempts store their configuration: the
      // setPoint rows leave a tiny set point behind, and a later refusal has to be compared with
      // that, not with the default.
      const float storedSetPoint = c->input.setPoint;
      const RESULT r = AeCtrlSetConfig(c, &s);
      if (r != RET_SUCCESS) {
        EXPECT_EQ(c->input.settingsChanged, 0) << "a refused set raises nothing";
        EXPECT_EQ(c->input.setPoint, storedSetPoint) << "and stores nothing";
      }
      return r;
    };
    for (const Row &row : rows) {
      // Neighbouring floats test the bound without any slack. For a minimum of 0, inside is about
      // 1.4e-45 and beyond is the same value negated, so a check with a tolerance would fail here.
      const float inside = std::nextafter(row.lo, row.hi), beyond = std::nextafter(row.lo, -kInf);
      EXPECT_EQ(attempt(row.offset, row.lo), row.loOpen ? RET_OUT_OF_RANGE : RET_SUCCESS) << row.name << " at its minimum";
      EXPECT_EQ(attempt(row.offset, inside), RET_SUCCESS) << row.name;
      EXPECT_EQ(attempt(row.offset, beyond), RET_OUT_OF_RANGE) << row.name;
      EXPECT_EQ(attempt(row.offset, row.hi), row.hiOpen ? RET_OUT_OF_RANGE : RET_SUCCESS) << row.name << " at its maximum";
      EXPECT_EQ(attempt(row.offset, std::nextafter(row.hi, kInf)), RET_OUT_OF_RANGE) << row.name;
      // NaN compares false with everything, so a check that merely looks for values below the
      // minimum or above the maximum would let it through; it has to be refused like the
      // infinities.
      for (float bad : {kNan, kInf, -kInf}) EXPECT_EQ(attempt(row.offset, bad), RET_OUT_OF_RANGE) << row.name << " " << bad;
    }
    // The two levels, and the exposure band (checked even with the external light off).
    AeCtrlSettings_t s = good;
    // The levels have a closed upper bound: 8 is accepted and 9 refused.
    s.lowlightLinearLevel = 8;
    EXPECT_EQ(AeCtrlSetConfig(c, &s), RET_SUCCESS);
    s.lowlightLinearLevel = 9;
    EXPECT_EQ(AeCtrlSetConfig(c, &s), RET_OUT_OF_RANGE);
    EXPECT_TRUE(printed(fwtest::consoleTake(), "Index:7, lowlightLinearLevel:9 out of range min:0, max:8\n"));
    s = good;
    s.lowlightHdrLevel = 9;
    EXPECT_EQ(AeCtrlSetConfig(c, &s), RET_OUT_OF_RANGE);
    s = good;
    // Equal ends make an empty band, so the order has to be strict: 2 and 2 is refused although
    // each value is within its own range.
    s.minExpForExlight = s.maxExpForExlight = 2;
    EXPECT_EQ(AeCtrlSetConfig(c, &s), RET_OUT_OF_RANGE);
    EXPECT_TRUE(printed(fwtest::consoleTake(), "should be less than maxExpForExlight"));
    // The minimum stays at 1, so a maximum of 0 breaks the order as well, but 255 is correctly
    // ordered and can be refused just for reaching its own open bound.
    for (float band : {0.0f, 255.0f, kNan}) {
      s = good;
      s.maxExpForExlight = band;
      EXPECT_EQ(AeCtrlSetConfig(c, &s), RET_OUT_OF_RANGE) << band;
    }
    s = good;
    s.setPoint = 255;
    EXPECT_EQ(AeCtrlSetConfig(c, &s), RET_OUT_OF_RANGE);
    // Kept in a variable because both checks concern the output of the same refusal: one message
    // names the field, the other the failed call.
    const std::string console = fwtest::consoleTake();
    EXPECT_TRUE(printed(console, "Index:7, setPoint:")) << console;
    EXPECT_TRUE(printed(console, "Index:7, AeCtrlSetConfig fail.\n")) << console;
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

// Guards the rule that a configuration is checked completely before any of it is stored. Each case
// pairs valid changes with one unsupported choice, so storing field by field would leave a trace;
// an accepted configuration is then read back whole.
TEST_F(AeCtrl, ARefusedConfigurationStoresNothing) {
  struct Case {
    const char *name;
    void (*spoil)(AeCtrlSettings_t &);
    RESULT expected;
    const char *message;
  };
  const Case cases[] = {
      {"performance mode 3", [](AeCtrlSettings_t &s) { s.performanceOptiMode = static_cast<CamDeviceAePerformanceOptiMode_t>(3); },
       RET_NOT_SUPPORT, "performance optimization mode set fail"},
      {"external light type 1", [](AeCtrlSettings_t &s) { s.exLightType = CAMDEV_AE_MAX; }, RET_NOT_SUPPORT,
       "unsupport external light type"},
      {"strategy 3", [](AeCtrlSettings_t &s) { s.aeStrategyMode = CAMDEV_AE_STRATEGY_MAX; }, RET_FAILURE,
       "aeStrategyMode set fail"},
  };
  asTask([&] {
    AeCtrlContext_t *c = registerOn(sensor.get());
    // The words are copied in as raw bytes because they are not named enumeration values.
    // 0xFFFFFF00 has a zero low byte, so a check made after narrowing to 8 bits would take it for
    // 0; 3 is the first strategy past the valid ones.
    for (uint32_t raw : {0xFFFFFF00u, 3u}) {  // enumeration words of any value
      AeCtrlSettings_t s = defaults(c);
      memcpy(&s.aeStrategyMode, &raw, sizeof raw);
      memcpy(&s.frameCalEnable, &raw, sizeof raw);
      EXPECT_EQ(AeCtrlSetConfig(c, &s), RET_FAILURE) << raw;
    }
    for (const Case &k : cases) {
      AeCtrlSettings_t s = defaults(c);
      // Valid values that differ from the stored 50 and 1, one a scalar and one an array element,
      // so that a partial store of either shows up below.
      s.setPoint = 99;
      s.expv2WindowWeight[5] = 7;
      k.spoil(s);
      c->input.settingsChanged = 0;
      EXPECT_EQ(AeCtrlSetConfig(c, &s), k.expected) << k.name;
      EXPECT_TRUE(printed(fwtest::consoleTake(), k.message)) << k.name;
      EXPECT_EQ(c->input.setPoint, 50) << k.name;
      EXPECT_EQ(c->input.expv2WindowWeight[5], 1) << k.name;
      EXPECT_EQ(c->input.settingsChanged, 0) << k.name;
    }
    AeCtrlSettings_t s = defaults(c);
    s.setPoint = 60;
    s.performanceOptiMode = CAMDEV_AE_PERFORMANCE_FAST_OPTIMIZATION;
    s.frameCalEnable = BOOL_TRUE;
    s.expDecomposeCustom = BOOL_TRUE;
    s.aeStrategyMode = CAMDEV_AE_STRATEGY_LOWLIGHT_PRIOR;
    s.lumindexCalib = -3;
    ASSERT_EQ(AeCtrlSetConfig(c, &s), RET_SUCCESS);
    EXPECT_EQ(c->input.performanceMode, 4u);
    EXPECT_EQ(c->input.frameCalEnable, 1);
    EXPECT_EQ(c->expDecomposeCustom, 1u);
    EXPECT_EQ(c->input.settingsChanged, 1);
    AeCtrlSettings_t back{};
    ASSERT_EQ(AeCtrlGetConfig(c, &back), RET_SUCCESS);
    // Comparing the whole record also covers the fields this test never sets, and shows that the
    // getter undoes any conversion made on storing, such as the performance mode held as 4.
    EXPECT_EQ(memcmp(&back, &s, sizeof s), 0) << "what was stored reads back in the caller's layout";
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

// The setter limits each row to the sensor's ranges, in the caller's table as well as in the
// stored copy, and replaces the stored table as a whole. The steps build on each other: the
// shorter table has to follow the four-row one, or there would be no old rows to clear.
TEST_F(AeCtrl, ExposureTableIsLimitedAndAShorterTableLeavesNoStaleRows) {
  asTask([&] {
    AeCtrlContext_t *c = registerOn(sensor.get());
    CamDeviceExpTable_t t{};
    t.expTableNum = 9;
    // One row more than the table's eight; the count is refused before it can index past the end.
    EXPECT_EQ(AeCtrlSetExpTable(c, &t), RET_INVALID_PARM);
    t.expTableNum = 4;
    // Rows of 1 to 4 ms with analogue gains 1 to 4, all within the sensor's ranges, so the values
    // spoiled next are the ones that get limited.
    for (unsigned i = 0; i < 4; ++i) t.expTable[i] = {0.001f * (i + 1), 1.0f + i, 1, 1};
    t.expTable[2].aGain = 40;       // above the sensor's 16
    t.expTable[3].ispGain = kNan;   // limited like any value outside its range
    // One second is far above the sensor's longest time and comes back as 0.033.
    t.expTable[1].exposureTime = 1;
    c->input.settingsChanged = 0;
    ASSERT_EQ(AeCtrlSetExpTable(c, &t), RET_SUCCESS);
    EXPECT_EQ(t.expTable[2].aGain, 16) << "the caller's table holds the limit";
    EXPECT_EQ(c->input.expTable.expTable[2].aGain, 16);
    EXPECT_EQ(c->input.expTable.expTable[1].exposureTime, 0.033f);
    EXPECT_EQ(c->input.expTable.expTable[3].ispGain, 1);
    EXPECT_EQ(c->input.settingsChanged, 1);
    CamDeviceExpTable_t shorter{};
    shorter.expTableNum = 2;
    shorter.expTable[0] = shorter.expTable[1] = {0.002f, 2, 1, 1};
    ASSERT_EQ(AeCtrlSetExpTable(c, &shorter), RET_SUCCESS);
    for (unsigned i = 2; i < 8; ++i) EXPECT_EQ(c->input.expTable.expTable[i].aGain, 0) << "row " << i;
    CamDeviceExpTable_t back;
    // A non-zero fill, so that a row the getter leaves untouched cannot pass for a zeroed one.
    memset(&back, 0x55, sizeof back);
    ASSERT_EQ(AeCtrlGetExpTable(c, &back), RET_SUCCESS);
    EXPECT_EQ(back.expTableNum, 2);
    EXPECT_EQ(back.expTable[1].aGain, 2);
    EXPECT_EQ(back.expTable[2].aGain, 0) << "the caller's record is zeroed first";
    c->input.settingsChanged = 0;
    shorter.expTableNum = 0;
    ASSERT_EQ(AeCtrlSetExpTable(c, &shorter), RET_SUCCESS);
    EXPECT_EQ(c->input.expTable.expTable[0].aGain, 0);
    EXPECT_EQ(c->input.settingsChanged, 0) << "an empty table raises nothing";
    // The limits are read from the sensor on each call, so its failure becomes the result even for
    // a table accepted earlier.
    sensor->failBaseInfo = RET_FAILURE;
    EXPECT_EQ(AeCtrlSetExpTable(c, &t), RET_FAILURE);
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

// Windows are checked in the coordinates of the measurement window, and those with weight 0 are
// skipped, which is why the last case passes with an offset of 5000 and no size. The count, the
// blend and the weights have limits of their own, and a single refusal must leave the stored
// regions as they were.
TEST_F(AeCtrl, RegionsOfInterestAreCheckedAgainstTheMeasurementWindow) {
  struct Case {
    const char *name;
    uint8_t num;
    float roiWeight;
    CamDeviceRoiWindow_t window;
    RESULT expected;
  };
  const Case cases[] = {
      {"25 windows", 25, 0.5f, {{100, 100, 200, 200}, 1}, RET_SUCCESS},
      {"26 windows", 26, 0.5f, {{100, 100, 200, 200}, 1}, RET_OUT_OF_RANGE},
      {"blend above 1", 1, 1.5f, {{100, 100, 200, 200}, 1}, RET_OUT_OF_RANGE},
      {"blend NaN", 1, kNan, {{100, 100, 200, 200}, 1}, RET_OUT_OF_RANGE},
      {"weight 256", 1, 0.5f, {{100, 100, 200, 200}, 256}, RET_OUT_OF_RANGE},
      {"weight NaN", 1, 0.5f, {{100, 100, 200, 200}, kNan}, RET_OUT_OF_RANGE},
      {"outside", 1, 0.5f, {{1800, 100, 200, 200}, 1}, RET_OUT_OF_RANGE},
      {"left of the window", 1, 0.5f, {{5, 100, 200, 200}, 1}, RET_OUT_OF_RANGE},
      {"zero size", 1, 0.5f, {{100, 100, 0, 200}, 1}, RET_OUT_OF_RANGE},
      {"unweighted outside", 1, 0.5f, {{5000, 5000, 0, 0}, 0}, RET_SUCCESS},
  };
  // Moves the measurement window to columns 10 to 1930. A region starting at 5 now lies left of
  // it, and one at 1800 with a width of 200 ends at 2000, beyond the right edge.
  aaatest::gIsp.window[0] = 10;
  asTask([&] {
    AeCtrlContext_t *c = registerOn(sensor.get());
    for (const Case &k : cases) {
      CamDeviceRoi_t roi{};
      roi.roiNum = k.num;
      roi.roiWeight = k.roiWeight;
      // Fills all slots whatever the count, so the case with 25 windows has a valid one in each.
      for (auto &w : roi.roiWindow) w = k.window;
      c->input.settingsChanged = 0;
      // No case uses a count of 3, so finding it afterwards proves that nothing was stored.
      c->input.roi.roiNum = 3;
      EXPECT_EQ(AeCtrlSetRoi(c, &roi), k.expected) << k.name;
      EXPECT_EQ(c->input.roi.roiNum, k.expected == RET_SUCCESS ? k.num : 3) << k.name;
      EXPECT_EQ(c->input.settingsChanged, k.expected == RET_SUCCESS ? 1 : 0) << k.name;
    }
    CamDeviceRoi_t back{};
    ASSERT_EQ(AeCtrlGetRoi(c, &back), RET_SUCCESS);
    // The last case was accepted, so its single unweighted window is what the getter returns, with
    // its offset unlimited.
    EXPECT_EQ(back.roiNum, 1);
    EXPECT_EQ(back.roiWindow[0].window.hOffset, 5000);
    aaatest::gIsp.failWindow = RET_WRONG_HANDLE;
    EXPECT_EQ(AeCtrlSetRoi(c, &back), RET_WRONG_HANDLE);
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

// The mode has a scene part and a flicker part, and either can be the bad one. Case {2, 4, 0} has
// a valid first part and a bad second, so it catches a setter that stores the first before
// checking the second. The user period counts with flicker period 3 alone: 0 is accepted with
// period 2 and refused with period 3.
TEST_F(AeCtrl, ModeChecksBothPartsBeforeStoringEither) {
  struct Case {
    uint32_t sem, period;
    float user;
    RESULT expected;
  };
  const Case cases[] = {
      {1, 2, 0, RET_SUCCESS},   {2, 3, 100, RET_SUCCESS}, {3, 1, 0, RET_NOT_SUPPORT}, {2, 4, 0, RET_NOT_SUPPORT},
      {2, 3, 0, RET_NOT_SUPPORT}, {1, 3, -1, RET_NOT_SUPPORT}, {1, 3, kNan, RET_NOT_SUPPORT}, {1, 3, kInf, RET_NOT_SUPPORT},
  };
  asTask([&] {
    AeCtrlContext_t *c = registerOn(sensor.get());
    for (const Case &k : cases) {
      // Reset for each case, since an accepted case changes the stored mode and a later refusal
      // would otherwise be compared with stale values.
      c->input.semMode = 0;
      c->input.flickerPeriod = 1;
      c->input.userDefinedPeriodus = 150;
      c->input.settingsChanged = 0;
      const CamDeviceAeMode_t mode = {static_cast<CamDeviceAeSemMode_t>(k.sem),
                                      {static_cast<CamDeviceAeFlickerPeriod_t>(k.period), k.user}};
      EXPECT_EQ(AeCtrlSetMode(c, &mode), k.expected) << k.sem << "/" << k.period << "/" << k.user;
      const bool ok = k.expected == RET_SUCCESS;
      EXPECT_EQ(c->input.semMode, ok ? k.sem : 0u) << "a refused mode stores neither part";
      EXPECT_EQ(c->input.flickerPeriod, ok ? k.period : 1u);
      // The user period is stored just when it applies: {2, 3, 100} stores 100, while {1, 2, 0} is
      // accepted and still leaves 150.
      EXPECT_EQ(c->input.userDefinedPeriodus, ok && k.period == 3 ? k.user : 150.0f);
      EXPECT_EQ(c->input.settingsChanged, ok ? 1 : 0);
    }
    // Words of any value from the caller are numbers to check, not enumeration values.
    for (uint32_t raw : {0xFFFFFF00u, 0x80000000u}) {
      // Both words are negative when read as signed and have a zero low byte, so neither a signed
      // upper-bound check nor one on a truncated byte would catch them.
      CamDeviceAeMode_t mode{};
      memcpy(&mode.semMode, &raw, sizeof raw);
      EXPECT_EQ(AeCtrlSetMode(c, &mode), RET_NOT_SUPPORT) << raw;
      mode.semMode = CAMDEV_AE_SCENE_EVALUATION_FIX;
      memcpy(&mode.antiFlickerMode.flickerPeriod, &raw, sizeof raw);
      EXPECT_EQ(AeCtrlSetMode(c, &mode), RET_NOT_SUPPORT) << raw;
    }
    CamDeviceAeMode_t back{};
    back.antiFlickerMode.userDefinedPeriodus = -7;
    ASSERT_EQ(AeCtrlGetMode(c, &back), RET_SUCCESS);
    // The last table case was refused after the reset to period 1, and the raw words were refused
    // too, so period 1 is still stored.
    EXPECT_EQ(back.antiFlickerMode.flickerPeriod, CAMDEV_AE_FLICKER_PERIOD_50Hz);
    EXPECT_EQ(back.antiFlickerMode.userDefinedPeriodus, -7) << "the user period only with period 3";
    c->input.flickerPeriod = 3;
    ASSERT_EQ(AeCtrlGetMode(c, &back), RET_SUCCESS);
    EXPECT_EQ(back.antiFlickerMode.userDefinedPeriodus, 150);
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

// Calls the split directly, with hand-made library outputs, through its linear, native HDR and
// custom paths. The sensor mode and the custom flag are set straight in the context, and each
// section relies on what the one before it left in info, so their order matters.
TEST_F(AeCtrl, TheSplitLimitsEachValue) {
  asTask([&] {
    AeCtrlContext_t *c = registerOn(sensor.get());
    // A copy, so the ranges can be narrowed here without changing what the simulated sensor
    // reports.
    IsiSensorAeBaseInfo_t info = sensor->info;
    // Linear mode takes the limit of the total gain from entry 4, while the native HDR section
    // below sets up entry 0.
    info.gainRange[4] = {1, 6};
    struct Case {
      float t, a, d, isp;
      float sensorGain, outT, outA, outD, decIsp;
    };
    const Case cases[] = {
        {0.01f, 4, 2, 1, 6, 0.01f, 4, 2, 1},        // total 8 limited to 6, the parts separately
        {1, 40, 0.5f, 300, 6, 0.033f, 16, 1, 255},  // ISP 300 enters as 255
        {1e-6f, 0.5f, 1, 0.5f, 1, 2e-5f, 1, 1, 1},  // ISP 0.5 as 1.0
        {kNan, kNan, kNan, kNan, 1, 2e-5f, 1, 1, 1},
    };
    for (const Case &k : cases) {
      AeiOutput_t out{};
      out.intTime = k.t;
      out.aGain = k.a;
      out.dGain = k.d;
      out.ispGain = k.isp;
      AeCtrlExpDecomposition_t d{};
      ASSERT_EQ(AeCtrlExDecomposition(c, &out, &d, &info), RET_SUCCESS);
      // The limited total is written back into the library's output, so the call changes its
      // input: 4 * 2 = 8 becomes 6, although the analogue and digital parts keep 4 and 2.
      EXPECT_FLOAT_EQ(out.sensorGain, k.sensorGain);
      EXPECT_FLOAT_EQ(d.intTime[0], k.outT);
      EXPECT_FLOAT_EQ(d.aGain[0], k.outA);
      EXPECT_FLOAT_EQ(d.dGain[0], k.outD);
      EXPECT_FLOAT_EQ(d.ispGain, k.decIsp);
    }
    // HDR native: the total split by the long exposure's steps.
    c->sensorMode.hdrMode = ISI_SENSOR_MODE_HDR_NATIVE;
    info.gainRange[0] = {1, 128};
    info.aGainRange[0] = {1, 16, 0.1f};
    info.dGainRange[0] = {1, 8, 0.25f};
    struct Native {
      float a, d, expectA, expectD;
    };
    // The total is split anew, analogue first and rounded down to its step. 3.07 gives 3.0 in
    // steps of 0.1, and the remaining 1.02 becomes a digital gain of 1; 10 * 4 = 40 fills the
    // analogue range at 16 and leaves 2.5 for the digital gain.
    for (const Native &n : {Native{3.07f, 1, 3.0f, 1}, Native{16, 2.5f, 16, 2.5f}, Native{10, 4, 16, 2.5f}}) {
      AeiOutput_t out{};
      out.intTime = 0.01f;
      out.aGain = n.a;
      out.dGain = n.d;
      out.ispGain = 1;
      AeCtrlExpDecomposition_t d{};
      ASSERT_EQ(AeCtrlExDecomposition(c, &out, &d, &info), RET_SUCCESS);
      EXPECT_NEAR(d.aGain[0], n.expectA, 1e-4) << n.a * n.d;
      EXPECT_NEAR(d.dGain[0], n.expectD, 1e-4) << n.a * n.d;
    }
    info.aGainRange[0].step = 0;  // a step of 0 skips its rounding
    info.dGainRange[0].step = 0;
    for (float total : {3.07f, 40.0f}) {
      AeiOutput_t out{};
      out.intTime = 0.01f;
      out.aGain = total;
      out.dGain = 1;
      out.ispGain = 1;
      AeCtrlExpDecomposition_t d{};
      ASSERT_EQ(AeCtrlExDecomposition(c, &out, &d, &info), RET_SUCCESS);
      // Rounding by a step of 0 would divide by zero and give an infinity or NaN. The total 3.07
      // fits the analogue range alone, while 40 also needs the digital gain, so both parts are
      // exercised.
      EXPECT_TRUE(std::isfinite(d.aGain[0]) && std::isfinite(d.dGain[0]));
      EXPECT_NEAR(d.aGain[0] * d.dGain[0], total, 1e-3) << "within the ranges, unrounded";
    }
    c->sensorMode.hdrMode = ISI_SENSOR_MODE_HDR_STITCH;
    AeiOutput_t out{};
    AeCtrlExpDecomposition_t d{};
    EXPECT_EQ(AeCtrlExDecomposition(c, &out, &d, &info), RET_INVALID_PARM);
    // The sensor's own split fills every entry.
    c->sensorMode.hdrMode = ISI_SENSOR_MODE_LINEAR;
    c->expDecomposeCustom = 1;
    sensor->customSplitHalvesIsp = true;
    out = AeiOutput_t{};
    out.intTime = 0.01f;
    out.aGain = 2;
    out.dGain = 1;
    out.ispGain = 4;
    ASSERT_EQ(AeCtrlExDecomposition(c, &out, &d, &info), RET_SUCCESS);
    // The simulated sensor copies entry 0 into all four and halves the ISP gain, so the later
    // entries and the 2 from a request of 4 show that the sensor's answer is used.
    EXPECT_EQ(d.aGain[3], 2);
    EXPECT_EQ(d.intTime[2], 0.01f);
    EXPECT_EQ(d.ispGain, 2);
    sensor->failExpControl = RET_FAILURE;
    EXPECT_EQ(AeCtrlExDecomposition(c, &out, &d, &info), RET_FAILURE);
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

// Sets the context fields by hand instead of running frames, so each source of the reported values
// can be chosen separately. The calls share one result record and the smoothing history, so they
// must stay in this order.
TEST_F(AeCtrl, ResultSmoothsTheLuxIndexAndReportsTheMeasuredFrame) {
  asTask([&] {
    AeCtrlContext_t *c = registerOn(sensor.get());
    c->input.minAGain = c->input.minDGain = c->input.minIspGain = 1;
    c->input.frameGain = 2;
    c->input.frameIspGain = 1.5f;
    c->input.frameIntTime = 0.01f;
    // Together with the slot and the counter this selects which gains are reported. Counter 2
    // gives the measured frame's 2 * 1.5 = 3; counter 1, set further down, gives the split's 4 * 1
    // * 2 = 8.
    c->cycleLength = 2;
    c->writeSlot[2] = 0;
    c->resultCounter = 2;
    c->decomposition = {{4, 0, 0, 0}, {1, 0, 0, 0}, {0.01f, 0, 0, 0}, 2, {0, 0, 0}, 0};
    c->output.luxIndex = 100;
    AeCtrlResult_t r{};
    ASSERT_EQ(AeCtrlGetResult(c, &r), RET_SUCCESS);
    EXPECT_EQ(r.meanLuma, 0) << "no library run yet: left as the engine zeroed it";
    EXPECT_TRUE(printed(fwtest::consoleTake(), "AE meanluma is zero, AE not run"));
    EXPECT_FLOAT_EQ(r.totalGain, 3) << "the measured frame's gains while the counter is past the ISP write";
    EXPECT_EQ(r.lumaIndex, 100) << "the first lux index unsmoothed";
    EXPECT_EQ(r.intTime, 0.01f);
    EXPECT_EQ(r.sensorGain, 2);
    c->output.luxIndex = 50;
    c->output.meanLuma = 48;
    c->resultCounter = 1;
    ASSERT_EQ(AeCtrlGetResult(c, &r), RET_SUCCESS);
    // The mean of the previous index 100 and the new 50.
    EXPECT_EQ(r.lumaIndex, 75);
    EXPECT_EQ(r.meanLuma, 48);
    EXPECT_FLOAT_EQ(r.totalGain, 8) << "the split's gains once the ISP gain was written";
    // A measured total of 0.25 lies below the minimum gains of 1 set at the start, so 0 is
    // reported instead of the split's 8.
    c->input.frameGain = 0.5f;
    c->input.frameIspGain = 0.5f;
    ASSERT_EQ(AeCtrlGetResult(c, &r), RET_SUCCESS);
    EXPECT_EQ(r.totalGain, 0) << "no sensible gain measured";
    c->output.luxIndex = -1;
    // A marker value: with a negative index from the library, the caller's field has to stay as it
    // was.
    r.lumaIndex = 33;
    ASSERT_EQ(AeCtrlGetResult(c, &r), RET_SUCCESS);
    EXPECT_EQ(r.lumaIndex, 33);
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

// Feeds one set of statistics with its exposure through the library outside the normal frame flow.
// This is refused in states 3 to 5, where the controller's own frames use the library, and allowed
// once it is stopped.
TEST_F(AeCtrl, MetadataRunsOnlyWhileTheControllerDoesNot) {
  asTask([&] {
    AeCtrlContext_t *c = registerOn(sensor.get());
    std::vector<uint32_t> stats(KVO3A_STATS_WORDS);
    Scene::uniform(25).render(1, stats.data());
    AeCtrlMetaDataInput_t m{};
    m.useSensorLimits = 1;
    m.exposureTime[0] = 0.01f;
    m.gain[0] = 2;
    m.statistics = stats.data();
    AeCtrlMetaDataResult_t r{};
    for (uint32_t state : {3u, 4u, 5u}) {
      // Set directly, because states 4 and 5 are otherwise reached by running frames.
      c->state = state;
      EXPECT_EQ(AeCtrlExcuteMetaData(c, &m, &r), RET_NOT_SUPPORT) << state;
    }
    c->state = AE_CTRL_STATE_STOPPED;
    ASSERT_EQ(AeCtrlExcuteMetaData(c, &m, &r), RET_SUCCESS);
    // The time counts as a share of the sensor's longest one: 0.01 / 0.033 * 2 is about 0.606.
    EXPECT_NEAR(r.totalGain, 0.01f / 0.033f * 2, 1e-4);
    // The argument of the logarithm is 2000, whose natural logarithm is about 7.60, so the
    // expected index is about 257.1. The 25 is the luma of the uniform scene rendered above at
    // exposure 1.
    const double first = std::log(0.01 * 2 * 50 / 25 / 2e-5) / 0.02955880224154443;
    EXPECT_NEAR(r.lumaIndex, first, 1e-2);
    ASSERT_EQ(AeCtrlExcuteMetaData(c, &m, &r), RET_SUCCESS);
    EXPECT_NEAR(r.lumaIndex, first, 1e-2) << "averaged with the previous one";
    // This path needs the ISP digital gain too, so switching it off gives the same answer as on a
    // normal frame, even with the controller stopped.
    aaatest::gIsp.active = 0;
    EXPECT_EQ(AeCtrlExcuteMetaData(c, &m, &r), RET_NOT_AVAILABLE);
    EXPECT_EQ(AeCtrlUnRegister(c, 7), RET_SUCCESS);
  });
}

}  // namespace

// The wide dynamic range module's harness: a valid auto table whose values follow the gain.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>

#include "awdr52.h"
#include "module_harness.h"

namespace moduletest {

// Builds inputs for the wide dynamic range module and adapts its calls to the names the shared
// module tests use. wdrTable fills an auto table in which only highStrength and contrast grow with
// gain and scale, so a test can see which table entry a frame used. wdrManual and storeManual
// supply the counterpart for manual mode, a record handed to the module one sub-block at a time.
// WdrHarness joins both to a driver whose picture size is set before the block is enabled, and
// passes each module result code back unchanged.
inline void wdrTable(CamDeviceWdrAutoConfig_t &t, uint8_t n, const float *g, float scale) {
  std::memset(&t, 0, sizeof t);
  t.autoLevel = n;
  // Filling stops at 20 entries, yet autoLevel keeps n, so a count above 20 reaches the module as
  // given.
  for (uint8_t i = 0; i < n && i < 20; i++) {
    // With scale 1, gain 1 gives strength 20 and contrast 100; gain 8 gives contrast 800 and a
    // strength of 160 limited to 128.
    const float s = g[i] * scale;
    t.gain[i] = g[i];
    t.highStrength[i] = static_cast<uint8_t>(std::min(20.0f * s, 128.0f));
    t.lowStrength[i] = 64;
    t.entropyBase[i] = 100;
    t.wdrLumaThr[i] = 200;
    t.entropySlope[i] = 10;
    t.flatLevel[i] = 4;
    t.flatLevelGlobal[i] = 4;
    t.satRange[i] = 0.5f;
    t.satThrGaindown[i] = 16;
    t.satThrGainup[i] = 64;
    t.degamma[i] = 1;
    t.hlcBaseLog[i] = 10;
    t.lightSatLothr[i] = 10;
    t.lightSatHithr[i] = 20;
    for (auto *rows : {&t.lightRedThrLog, &t.lightGreenThrLog, &t.lightBlueThrLog, &t.lightYellowThrLog, &t.lightCyanThrLog,
                       &t.lightMagentaThrLog})
      for (int k = 0; k < 4; k++) (*rows)[i][k] = 4.0f * (k + 1);
    for (int l = 0; l < 20; l++) {
      t.contrast[l][i] = static_cast<int16_t>(std::min(100.0f * s, 1000.0f));
      t.fixedWeight[l][i] = 100;
      t.logWeight[l][i] = 5;
      t.logAnchorXLog[l][i] = 10;
      t.logAnchorSlope[l][i] = 16;
      t.maxGain[l][i] = 4;
      t.hlcSlope[l][i] = 8;
      t.lightEn[l][i] = BOOL_TRUE;
      t.wdrColorWeight[l][i][0] = 64, t.wdrColorWeight[l][i][1] = 32, t.wdrColorWeight[l][i][2] = 32;
    }
  }
}

// A manual configuration every write step takes.
inline AWdr52Config_t wdrManual() {
  AWdr52Config_t m = {};
  m.strengthCfg = {64, 50, 100};
  m.ltmWeightCfg = {100, BOOL_FALSE, 100, 10, 200};
  m.ltmCfg.flatLevel = 4;
  m.gtmWeightCfg.fixedWeight = 100;
  m.flatLevelGlobal = 4;
  m.manualGtmCfg = {1, 5, 10, 16, 1, 0.5f, 0.5f, 1, 1};
  m.degammaCfg.degamma = 1;
  m.gainLimitationCfg = {4, 0};
  m.defringeCfg = {10, 1};
  m.saturationAdjustmentCfg = {0.5f, 16, 64};
  m.haloColorFadingCfg.lightSatLothr = 10, m.haloColorFadingCfg.lightSatHithr = 20;
  m.highLightCfg = {10, 8};
  m.dampCfg = {1, 10, 20, 5, 10, 20, 5, 10, 10, 8, 12, 10};
  m.colorWeightCfg = {{38, 75, 15}, 64, {64, 32, 32}};
  return m;
}

// The macro list expands to one SetConfig call per sub-block. Their results are dropped; the tests
// see a value out of range in the answer of the later AWdr52SetMode.
inline void storeManual(AWdr52Handle_t h, const AWdr52Config_t &m) {
#define WDR_STORE(Prefix, member, Type) Prefix##SetConfig(h, &m.member);
  AWDR52_STORAGE(WDR_STORE)
#undef WDR_STORE
}

struct WdrHarness : DriverHarness {
  // The block needs a picture of at least one 16 x 16 block to be enabled.
  void setUp() {
    DriverHarness::setUp();
    ASSERT_EQ(inTask([&] { return LumicIspSetAcqResolution(drv, 0, 0, 1920, 1080); }), RET_SUCCESS);
    // Setting the resolution writes registers too; clearing here lets a test count only what the
    // module writes.
    clearWrites();
  }
  MODULE_HARNESS_CALLS(AWdr52, AWdr52Handle_t, AWdr52Deinit)
  RESULT process(void *h, float g) {
    float edr = 0;
    // With the valid flag at 0, the gain alone decides what the frame applies.
    uint32_t valid = 0;
    return AWdr52ProcessFrame(static_cast<AWdr52Handle_t>(h), &edr, &valid, g);
  }
  static constexpr tuning::HandleWord handleWord = tuning::HandleWord::Module;
  static constexpr bool deinitRefusedRunning = true, checksIncrease = true;
  static constexpr bool hasEnable = true, followsGain = true;
  static constexpr RESULT idleResult = RET_CANCELED, levelZeroResult = RET_INVALID_PARM;
  void configure(void *h) { storeManual(static_cast<AWdr52Handle_t>(h), wdrManual()); }
  RESULT enable(void *h) { return AWdr52Enable(static_cast<AWdr52Handle_t>(h)); }
  RESULT disable(void *h) { return AWdr52Disable(static_cast<AWdr52Handle_t>(h)); }
  RESULT setTable(void *h, uint8_t n, const float *g, float scale) {
    // On the heap, as the table holds many arrays of 20 x 20 entries, too much to put on a task's
    // stack lightly.
    auto t = std::make_unique<CamDeviceWdrAutoConfig_t>();
    wdrTable(*t, n, g, scale);
    return AWdrv52SetAutoConfig(static_cast<AWdr52Handle_t>(h), t.get());
  }
  RESULT statusUntouched(void *h, uint32_t *running, uint32_t *mode, bool *untouched) {
    AWdr52Config_t s;
    // The fill pattern shows whether a status call wrote anything: a field that still reads 0x5a
    // was left alone.
    std::memset(&s, 0x5a, sizeof s);
    const RESULT rc = AWdrv52GetStatus(static_cast<AWdr52Handle_t>(h), running, mode, &s);
    // The enumeration's storage read as its word: 0x5a5a5a5a is no value of it.
    uint32_t light;
    std::memcpy(&light, &s.lightEn, sizeof light);
    *untouched = s.strengthCfg.strength == 0x5a && light == 0x5a5a5a5a;
    return rc;
  }
};

}  // namespace moduletest

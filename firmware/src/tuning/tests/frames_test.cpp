// The modules together on one driver: a gain ramp, configuration racing the frames, and
// arbitrary tables, gains and calls (TuningNumericProperty).
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "a2dnr.h"
#include "abls.h"
#include "accm.h"
#include "acproc.h"
#include "adpcc.h"
#include "ademosaic2.h"
#include "aee.h"
#include "age.h"
#include "agc.h"
#include "module_harness.h"
#include "tuning_frames.h"

namespace moduletest {
namespace {

// Runs the tuning modules side by side on one driver and judges them by their result codes and by
// the configuration read back from that driver. The property test feeds seeded bytes to a shared
// step runner and tallies the outcomes. The two table-driven tests follow one path: Init yields a
// handle, a table is installed, the block is enabled and put in AUTO_MODE, and ProcessFrame calls
// then turn gains into driver settings. One of them swaps tables from a second thread meanwhile;
// the other sweeps the gain and compares each setting with the interpolated value.
class Frames : public testing::Test {
 protected:
  void SetUp() override { h_.setUp(); }
  // Also runs when a failed ASSERT has returned from a test early, in which case the Deinit calls
  // at the end of that test were skipped.
  void TearDown() override { h_.tearDown(); }
  DriverHarness h_;
};

// Seeded bytes, bounded: long runs are the fuzzer's.
TEST_F(Frames, TuningNumericProperty) {
  // Indexed by RESULT code, so each code read below must stay under 16. The array is declared
  // outside the loop and not reset between seeds.
  uint32_t counts[16] = {};
  // The seeds are fixed and the standard defines the mt19937 sequence, so the seed printed on a
  // failure is enough to replay the same bytes.
  for (uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u}) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(64 * 1024);
    for (auto &b : bytes) b = static_cast<uint8_t>(rng());
    // Steer a share of the steps to mode switches and frames, which random bytes seldom reach.
    const uint32_t steps = static_cast<uint32_t>(8 * tuningframes::moduleCount());
    // The mask clears the low three bits and the OR sets them to 2, so a draw of 29 becomes 24 and
    // then 26. A stride of 97 rewrites 676 of the 65536 bytes per seed and leaves the rest random.
    for (size_t i = 0; i < bytes.size(); i += 97) bytes[i] = static_cast<uint8_t>((rng() % steps) & ~7u) | 2u;
    const std::string error = inTask([&] { return tuningframes::run(h_.drv, bytes.data(), bytes.size(), counts); });
    // EXPECT rather than ASSERT, so one failing seed does not keep the later ones from running.
    EXPECT_EQ(error, "") << "seed " << seed;
  }
  // The steps reached calculated frames, skipped ones and refusals alike.
  EXPECT_GT(counts[RET_SUCCESS], 100u);
  EXPECT_GT(counts[RET_CANCELED], 100u);
  // The three refusal codes are summed because the mix between them depends on the bytes; only
  // their total has a floor.
  EXPECT_GT(counts[RET_OUT_OF_RANGE] + counts[RET_INVALID_PARM] + counts[RET_WRONG_CONFIG], 50u);
}

// One threshold per table, the same at every point: a frame shows one table or the other,
// never a mixture.
TEST_F(Frames, ConfigurationRacingTheFramesNeverShowsAHalfCopiedTable) {
  AModuleInstConfig_t cfg = {};
  cfg.hLumic = h_.drv;
  ASSERT_EQ(inTask([&] { return AGeInit(&cfg); }), RET_SUCCESS);
  // Handles come back in two ways: AGe, AEe and AGc return theirs as an integer in instanceIndex,
  // the other modules as a pointer in hModule. Each must be taken out before cfg is reused for the
  // next Init.
  auto ge = reinterpret_cast<AGeHandle_t>(cfg.instanceIndex);
  cfg = {};
  cfg.hLumic = h_.drv;
  ASSERT_EQ(inTask([&] { return A2DnrInit(&cfg); }), RET_SUCCESS);
  auto dnr = static_cast<A2DnrHandle_t>(cfg.hModule);
  // Points sit at gains 1 to 20 and carry equal values within a table, so interpolating at any
  // gain gives back that table's constant: threshold 10 or 20, strength 20 or 40. Any other
  // reading shows that two tables were mixed.
  AGeAutoParamTable_t tables[2] = {};
  A2DnrAutoParamTable_t dnrTables[2] = {};
  for (int k = 0; k < 2; k++) {
    tables[k].autoLevel = dnrTables[k].autoLevel = 20;
    for (int i = 0; i < 20; i++) {
      tables[k].gain[i] = dnrTables[k].gain[i] = 1.0f + i;
      tables[k].threshold[i] = 10.0f * (k + 1);
      dnrTables[k].sigma[i] = 2.0f * (k + 1);
      dnrTables[k].strength[i] = static_cast<uint8_t>(20 * (k + 1));
    }
  }
  cfg = {};
  cfg.hLumic = h_.drv;
  ASSERT_EQ(inTask([&] { return ADemosaic2Init(&cfg); }), RET_SUCCESS);
  auto dmsc = static_cast<ADemosaic2Handle_t>(cfg.hModule);
  ASSERT_EQ(inTask([&] { return AEeInit(&cfg); }), RET_SUCCESS);
  auto ee = reinterpret_cast<AEeHandle_t>(cfg.instanceIndex);
  ADemosaic2AutoParamTable_t dmscTables[2] = {};
  // Static storage keeps these large tables off the stack and starts them zeroed; the loop below
  // sets the fields the test depends on.
  static AEeAutoParamTable_t eeTables[2];
  for (int k = 0; k < 2; k++) {
    dmscTables[k].autoLevel = eeTables[k].autoLevel = 20;
    for (int i = 0; i < 20; i++) {
      dmscTables[k].gains[i] = eeTables[k].gains[i] = 1.0f + i;
      dmscTables[k].dmscSharpenEnable[i] = BOOL_TRUE;
      dmscTables[k].dmscSharpenFactorBlack[i] = static_cast<uint16_t>(100 * (k + 1));
      // Factor and clip move together, 100 with 300 or 200 with 600, so a later check can also
      // catch one field from each table, such as 100 with 600.
      dmscTables[k].dmscSharpenClipBlack[i] = static_cast<uint16_t>(300 * (k + 1));
      eeTables[k].eeStrength[i] = static_cast<uint8_t>(20 * (k + 1));
      eeTables[k].caEnable[i] = BOOL_TRUE;
      for (int j = 0; j < 65; j++) eeTables[k].caCurve[i][j] = static_cast<uint16_t>(100 * (k + 1));
    }
  }
  // Colour processing, gamma, black level and colour correction: one value per table.
  cfg = {};
  cfg.hLumic = h_.drv;
  ASSERT_EQ(inTask([&] { return ACprocInit(&cfg); }), RET_SUCCESS);
  auto cproc = static_cast<ACprocHandle_t>(cfg.hModule);
  ASSERT_EQ(inTask([&] { return ABlsInit(&cfg); }), RET_SUCCESS);
  auto bls = static_cast<ABlsHandle_t>(cfg.hModule);
  ASSERT_EQ(inTask([&] { return ACcmInit(&cfg); }), RET_SUCCESS);
  auto ccm = static_cast<ACcmHandle_t>(cfg.hModule);
  ASSERT_EQ(inTask([&] { return AGcInit(&cfg); }), RET_SUCCESS);
  auto gc = reinterpret_cast<AGcHandle_t>(cfg.instanceIndex);
  ACprocAutoParamTable_t cprocTables[2] = {};
  ABlsAutoParamTable_t blsTables[2] = {};
  ACcmAutoConfig_t ccmTables[2] = {};
  static AGcAutoParamTable_t gcTables[2];
  for (int k = 0; k < 2; k++) {
    cprocTables[k].autoLevel = blsTables[k].autoLevel = ccmTables[k].autoLevel = gcTables[k].autoLevel = 20;
    for (int i = 0; i < 20; i++) {
      cprocTables[k].gains[i] = blsTables[k].gains[i] = ccmTables[k].gains[i] = gcTables[k].gain[i] = 1.0f + i;
      cprocTables[k].contrast[i] = 1;
      // Saturation is 0.5 or 1.0, read back below as 64 or 128. Contrast stays the same in both
      // tables and so tells nothing about which is in use.
      cprocTables[k].saturation[i] = 0.5f * (k + 1);
      for (int j = 0; j < 4; j++) blsTables[k].bls[i][j] = 100u * (k + 1);
      // Strength 0 or 0.5. Colour correction is not read back in this test; its frames are judged
      // by result code alone.
      ccmTables[k].strength[i] = 0.5f * k;
      for (int j = 0; j < 64; j++) gcTables[k].curve[i][j] = static_cast<uint16_t>(100 * (k + 1));
    }
  }
  // Defect pixels: the preset select swapped and re-armed against its frames.
  ASSERT_EQ(inTask([&] { return ADpccInit(&cfg); }), RET_SUCCESS);
  auto dpcc = static_cast<ADpccHandle_t>(cfg.hModule);
  const uint8_t presets[2] = {1, 4};
  ASSERT_EQ(ADpccSetAutoParamTable(dpcc, &presets[0]), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return ADpccEnable(dpcc) | ADpccSetMode(dpcc, AUTO_MODE); }), RET_SUCCESS);
  // Black level starts in manual mode with all levels zero, so a later reading of 100 or 200 must
  // have come from a table and not from this setup.
  const ABlsConfig_t blsManual = {{0, 0, 0, 0}, 24, 1, nullptr};
  ASSERT_EQ(ABlsSetConfigure(bls, &blsManual), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return ABlsSetMode(bls, MANUAL_MODE); }), RET_SUCCESS);
  // Tables go in before the switch to AUTO_MODE, so the first automatic frame has one to work
  // from. The OR keeps the bits of any failing code, which relies on RET_SUCCESS being 0; a
  // failure does not tell which call caused it.
  ASSERT_EQ(ACprocSetAutoParamTable(cproc, &cprocTables[0]) | ABlsSetAutoParamTable(bls, &blsTables[0]) |
                ACcmSetAutoConfigure(ccm, &ccmTables[0]) | AGcSetAutoParamTable(gc, &gcTables[0]),
            RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return ACprocEnable(cproc) | ACcmEnable(ccm, nullptr) | AGcEnable(gc); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] {
              return ACprocSetMode(cproc, AUTO_MODE) | ABlsSetMode(bls, AUTO_MODE) | ACcmSetMode(ccm, AUTO_MODE) |
                     AGcSetMode(gc, AUTO_MODE);
            }),
            RET_SUCCESS);
  ASSERT_EQ(AGeSetAutoParamTable(ge, &tables[0]), RET_SUCCESS);
  ASSERT_EQ(A2DnrSetAutoParamTable(dnr, &dnrTables[0]), RET_SUCCESS);
  ASSERT_EQ(ADemosaic2SetAutoParamTable(dmsc, &dmscTables[0]) | AEeSetAutoParamTable(ee, &eeTables[0]), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return AGeEnable(ge) | A2DnrEnable(dnr) | ADemosaic2Enable(dmsc) | AEeEnable(ee); }),
            RET_SUCCESS);
  ASSERT_EQ(inTask([&] {
              return AGeSetMode(ge, AUTO_MODE) | A2DnrSetMode(dnr, AUTO_MODE) | ADemosaic2SetMode(dmsc, AUTO_MODE) |
                     AEeSetMode(ee, AUTO_MODE);
            }),
            RET_SUCCESS);
  std::atomic<bool> stop{false};
  // Captures the handles, tables and stop flag by reference, so the thread must be joined while
  // these locals and the modules still exist.
  std::thread config([&] {
    // Bounded even without the flag. The low bit of i alternates the tables, beginning with table
    // 0, the one already installed.
    for (int i = 0; i < 120 && !stop; i++)
      inTask([&] {
        AGeSetAutoParamTable(ge, &tables[i & 1]);
        A2DnrSetAutoParamTable(dnr, &dnrTables[i & 1]);
        ADemosaic2SetAutoParamTable(dmsc, &dmscTables[i & 1]);
        AEeSetAutoParamTable(ee, &eeTables[i & 1]);
        ACprocSetAutoParamTable(cproc, &cprocTables[i & 1]);
        ABlsSetAutoParamTable(bls, &blsTables[i & 1]);
        ACcmSetAutoConfigure(ccm, &ccmTables[i & 1]);
        AGcSetAutoParamTable(gc, &gcTables[i & 1]);
        // Setting AUTO_MODE again on a running module is part of the race: the mode call and the
        // table swap both land between frames.
        ACprocSetMode(cproc, AUTO_MODE);
        ACcmSetMode(ccm, AUTO_MODE);
        ADpccSetAutoParamTable(dpcc, &presets[i & 1]);
        ADpccSetMode(dpcc, AUTO_MODE);
        // Manual thresholds 0 to 6 lie outside both tables on purpose. At i = 8 the value is 1,
        // which would read back as 128 and fail the threshold check if it ever leaked into
        // automatic mode.
        const float t = 1.0f * (i % 7);
        AGeSetConfigure(ge, &t);
        // Sub-block switches share their state words with the frames.
        ADemosaic2SkinEnable(dmsc);
        AEeCurveEnable(ee);
        // CA is switched off here while the frame loop goes on reading its curve back, so the
        // curve has to stay whole in that state too.
        AEeCaDisable(ee);
        ADemosaic2SetMode(dmsc, AUTO_MODE);
        AEeSetMode(ee, AUTO_MODE);
        return AGeSetMode(ge, AUTO_MODE);
      });
  });
  for (int f = 0; f < 120; f++) {
    // Whole gains 1 to 19, inside the tables' range. Frame 18 uses 19 and frame 19 wraps to 1, so
    // two successive frames never share a gain.
    const float gain = 1.0f + (f % 19);
    const RESULT rc = inTask([&] { return AGeProcessFrame(ge, gain); });
    // A cancelled frame is accepted as well as a calculated one. The readings below must hold
    // either way, since whatever was written earlier has to be from one whole table.
    ASSERT_TRUE(rc == RET_SUCCESS || rc == RET_CANCELED) << rc;
    const RESULT dnrRc = inTask([&] { return A2DnrProcessFrame(dnr, gain); });
    ASSERT_TRUE(dnrRc == RET_SUCCESS || dnrRc == RET_CANCELED) << dnrRc;
    uint32_t hw = 0;
    ASSERT_EQ(inTask([&] { return LumicIspGeGetThreshold(h_.drv, &hw); }), RET_SUCCESS);
    // The driver holds the threshold in steps of 1/128, so the tables' 10 and 20 appear as 1280
    // and 2560.
    ASSERT_TRUE(hw == 10u * 128 || hw == 20u * 128) << hw;
    LumicIsp2DnrConfig_t d = {};
    ASSERT_EQ(inTask([&] { return LumicIsp2DnrGetConfig(h_.drv, &d); }), RET_SUCCESS);
    ASSERT_TRUE(d.strength == 20 || d.strength == 40) << int(d.strength);
    const RESULT dmscRc = inTask([&] { return ADemosaic2ProcessFrame(dmsc, gain); });
    ASSERT_TRUE(dmscRc == RET_SUCCESS || dmscRc == RET_CANCELED) << dmscRc;
    const RESULT eeRc = inTask([&] { return AEeProcessFrame(ee, gain); });
    ASSERT_TRUE(eeRc == RET_SUCCESS || eeRc == RET_CANCELED) << eeRc;
    LumicIspDmsc2SharpenConfig_t sh = {};
    ASSERT_EQ(LumicIspDmsc2SharpenGetCfg(h_.drv, &sh), RET_SUCCESS);
    // The first frame's pair is left unchecked; from the second on, factor and clip must belong to
    // the same table.
    if (f > 0) {
      ASSERT_TRUE((sh.sharpenFactorBlack == 100 && sh.sharpenClipBlack == 300) ||
                  (sh.sharpenFactorBlack == 200 && sh.sharpenClipBlack == 600))
          << sh.sharpenFactorBlack << " " << sh.sharpenClipBlack;
    }
    LumicIspEeConfig_t e = {};
    ASSERT_EQ(LumicIspEeGetConfig(h_.drv, &e), RET_SUCCESS);
    LumicIspCaConfig_t ca = {};
    ASSERT_EQ(LumicIspCaGetConfig(h_.drv, &ca), RET_SUCCESS);
    ASSERT_TRUE(e.strength == 20 || e.strength == 40) << int(e.strength);
    // Comparing the first and last of the 65 entries catches a copy cut off partway, which would
    // leave the old table's value at one end.
    ASSERT_EQ(ca.lutChromaTbl[0], ca.lutChromaTbl[64]);
    ASSERT_TRUE(ca.lutChromaTbl[0] == 100 || ca.lutChromaTbl[0] == 200) << ca.lutChromaTbl[0];
    const ACcmFrameInput_t weights = {{0.25f, 0.75f}, gain, 1};
    // A braced list evaluates its elements left to right, so all five frames have run before the
    // first result is asserted.
    for (RESULT r : {inTask([&] { return ACprocProcessFrame(cproc, gain); }),
                     inTask([&] { return ABlsProcessFrame(bls, gain); }),
                     inTask([&] { return ACcmProcessFrame(ccm, &weights); }),
                     inTask([&] { return AGcProcessFrame(gc, gain); }),
                     inTask([&] { return ADpccProcessFrame(dpcc); })})
      ASSERT_TRUE(r == RET_SUCCESS || r == RET_CANCELED) << r;
    LumicIspCprocConfig_t cp = {};
    ASSERT_EQ(inTask([&] { return LumicIspCprocGetConfig(h_.drv, &cp); }), RET_SUCCESS);
    ASSERT_TRUE(cp.saturation == 64 || cp.saturation == 128) << int(cp.saturation);
    LumicIspCmpdBls_t levels = {};
    ASSERT_EQ(inTask([&] { return LumicIspCmpdBlsGetBlackLevel(h_.drv, &levels); }), RET_SUCCESS);
    // The same end-to-end comparison over the four levels, which are equal within each table.
    ASSERT_EQ(levels.bls[0], levels.bls[3]);
    ASSERT_TRUE(levels.bls[0] == 100 || levels.bls[0] == 200) << levels.bls[0];
    LumicIspRgbGammaTable_t y = {};
    ASSERT_EQ(inTask([&] { return LumicIspRgbGammaGetConfig(h_.drv, &y); }), RET_SUCCESS);
    ASSERT_EQ(y.curve[1][0], y.curve[1][63]);
    ASSERT_TRUE(y.curve[1][0] == 100 || y.curve[1][0] == 200) << y.curve[1][0];
  }
  // Ends the configuration loop early if it is still going. The join has to come before the
  // teardown, or the thread could call into modules already deinitialised.
  stop = true;
  config.join();
  // A2Dnr, AEe and ACcm are deinitialised without a disable first, so their Deinit must succeed on
  // an enabled block.
  EXPECT_EQ(inTask([&] {
              return AGeDisable(ge) | AGeDeinit(ge) | A2DnrDeinit(dnr) | ADemosaic2Disable(dmsc) |
                     ADemosaic2Deinit(dmsc) | AEeDeinit(ee) | ACprocDisable(cproc) | ACprocDeinit(cproc) |
                     ABlsRelease(bls) | ACcmDeinit(ccm) | AGcDisable(gc) | AGcDeinit(gc) | ADpccDisable(dpcc) |
                     ADpccRelease(dpcc);
            }),
            RET_SUCCESS);
}

// Each block follows its table along the ramp; a frame at an unchanged gain writes nothing.
TEST_F(Frames, AGainRampOverOneHundredFrames) {
  AModuleInstConfig_t cfg = {};
  cfg.hLumic = h_.drv;
  ASSERT_EQ(inTask([&] { return AGeInit(&cfg); }), RET_SUCCESS);
  auto ge = reinterpret_cast<AGeHandle_t>(cfg.instanceIndex);
  ASSERT_EQ(inTask([&] { return AGcInit(&cfg); }), RET_SUCCESS);
  auto gc = reinterpret_cast<AGcHandle_t>(cfg.instanceIndex);
  cfg.hModule = nullptr;
  ASSERT_EQ(inTask([&] { return ACprocInit(&cfg); }), RET_SUCCESS);
  auto cproc = static_cast<ACprocHandle_t>(cfg.hModule);
  // Two points: threshold 10 at gain 1 and 40 at gain 4. Between them it rises by 10 per unit of
  // gain, so gain 2.5 gives 25.
  AGeAutoParamTable_t geT = {2, {1, 4}, {10, 40}};
  AGcAutoParamTable_t gcT = {};
  gcT.autoLevel = 2;
  gcT.gain[0] = 1;
  gcT.gain[1] = 4;
  for (int j = 0; j < 64; j++) {
    // The curves differ in slope, so entry 10 moves from 40 to 160 along the ramp, which is 40 per
    // unit of gain.
    gcT.curve[0][j] = static_cast<uint16_t>(j * 4);
    gcT.curve[1][j] = static_cast<uint16_t>(j * 16);
  }
  ACprocAutoParamTable_t cpT = {};
  cpT.autoLevel = 2;
  cpT.gains[0] = 1;
  cpT.gains[1] = 4;
  cpT.contrast[0] = cpT.contrast[1] = 1;
  // Read back in steps of 1/128, this runs from 64 at gain 1 to 192 at gain 4.
  cpT.saturation[0] = 0.5f;
  cpT.saturation[1] = 1.5f;
  ASSERT_EQ(AGeSetAutoParamTable(ge, &geT) | AGcSetAutoParamTable(gc, &gcT) | ACprocSetAutoParamTable(cproc, &cpT),
            RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return AGeEnable(ge) | AGcEnable(gc) | ACprocEnable(cproc); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return AGeSetMode(ge, AUTO_MODE) | AGcSetMode(gc, AUTO_MODE) | ACprocSetMode(cproc, AUTO_MODE); }),
            RET_SUCCESS);
  // Noise reduction, black level, demosaic sharpening and edge enhancement over the same ramp.
  cfg = {};
  cfg.hLumic = h_.drv;
  ASSERT_EQ(inTask([&] { return A2DnrInit(&cfg); }), RET_SUCCESS);
  auto dnr = static_cast<A2DnrHandle_t>(cfg.hModule);
  ASSERT_EQ(inTask([&] { return ABlsInit(&cfg); }), RET_SUCCESS);
  auto bls = static_cast<ABlsHandle_t>(cfg.hModule);
  ASSERT_EQ(inTask([&] { return ADemosaic2Init(&cfg); }), RET_SUCCESS);
  auto dmsc = static_cast<ADemosaic2Handle_t>(cfg.hModule);
  ASSERT_EQ(inTask([&] { return AEeInit(&cfg); }), RET_SUCCESS);
  auto ee = reinterpret_cast<AEeHandle_t>(cfg.instanceIndex);
  A2DnrAutoParamTable_t dnrT = {};
  ABlsAutoParamTable_t blsT = {};
  ADemosaic2AutoParamTable_t dmscT = {};
  static AEeAutoParamTable_t eeT;
  // A static is initialised only once per process, so this clears what an earlier run of the test
  // left when tests are repeated.
  eeT = {};
  dnrT.autoLevel = blsT.autoLevel = dmscT.autoLevel = eeT.autoLevel = 2;
  for (int i = 0; i < 2; i++) {
    // The points are at gains 1 and 4 like those of the first three modules, so one ramp value
    // serves for the expected results of all four blocks.
    dnrT.gain[i] = blsT.gains[i] = dmscT.gains[i] = eeT.gains[i] = 1.0f + 3.0f * i;
    dnrT.sigma[i] = 2;
    dnrT.strength[i] = static_cast<uint8_t>(10 + 30 * i);
    for (int j = 0; j < 4; j++) blsT.bls[i][j] = 100u + 300u * i;
    dmscT.dmscSharpenEnable[i] = BOOL_TRUE;
    dmscT.dmscSharpenFactorBlack[i] = static_cast<uint16_t>(300 * i);
    eeT.eeStrength[i] = static_cast<uint8_t>(10 + 30 * i);
  }
  // As in the racing test, manual zero levels come first; the expected levels start at 100, so a
  // block stuck on this setup is noticed.
  const ABlsConfig_t blsManual = {{0, 0, 0, 0}, 24, 1, nullptr};
  ASSERT_EQ(ABlsSetConfigure(bls, &blsManual), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return ABlsSetMode(bls, MANUAL_MODE); }), RET_SUCCESS);
  ASSERT_EQ(A2DnrSetAutoParamTable(dnr, &dnrT) | ABlsSetAutoParamTable(bls, &blsT) |
                ADemosaic2SetAutoParamTable(dmsc, &dmscT) | AEeSetAutoParamTable(ee, &eeT),
            RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return A2DnrEnable(dnr) | ADemosaic2Enable(dmsc) | AEeEnable(ee); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] {
              return A2DnrSetMode(dnr, AUTO_MODE) | ABlsSetMode(bls, AUTO_MODE) | ADemosaic2SetMode(dmsc, AUTO_MODE) |
                     AEeSetMode(ee, AUTO_MODE);
            }),
            RET_SUCCESS);
  for (int f = 0; f < 100; f++) {
    // f / 2 is integer division, so frames 14 and 15 both compute 1 + 3 * 7 / 49, about 1.43, as
    // the identical float. Frames 98 and 99 reach exactly 4.
    const float gain = 1.0f + 3.0f * (f / 2) / 49.0f;  // every gain twice
    const bool repeat = f % 2 == 1;
    // Cleared per frame, so the count checked below covers just the seven ProcessFrame calls of
    // this frame and not the calculation before it.
    h_.clearWrites();
    // Frame 0 must succeed too: its gain of 1 has to count as new although it is the tables' first
    // point.
    const RESULT want = repeat ? RET_CANCELED : RET_SUCCESS;
    ASSERT_EQ(inTask([&] { return AGeProcessFrame(ge, gain); }), want) << f;
    ASSERT_EQ(inTask([&] { return AGcProcessFrame(gc, gain); }), want) << f;
    ASSERT_EQ(inTask([&] { return ACprocProcessFrame(cproc, gain); }), want) << f;
    ASSERT_EQ(inTask([&] { return A2DnrProcessFrame(dnr, gain); }), want) << f;
    ASSERT_EQ(inTask([&] { return ABlsProcessFrame(bls, gain); }), want) << f;
    ASSERT_EQ(inTask([&] { return ADemosaic2ProcessFrame(dmsc, gain); }), want) << f;
    ASSERT_EQ(inTask([&] { return AEeProcessFrame(ee, gain); }), want) << f;
    if (repeat) {
      EXPECT_EQ(h_.writes(), 0u) << f;
      continue;
    }
    const float t = 10 + 10 * (gain - 1);  // threshold 10 .. 40
    uint32_t hw = 0;
    ASSERT_EQ(inTask([&] { return LumicIspGeGetThreshold(h_.drv, &hw); }), RET_SUCCESS);
    // Frame 14 expects 14.29 * 128, about 1828.6. The tolerance of 1 is in register steps and
    // accepts 1828 or 1829, so the test does not fix how the module rounds.
    EXPECT_NEAR(hw, t * 128, 1.0) << f;
    LumicIspRgbGammaTable_t y = {};
    ASSERT_EQ(inTask([&] { return LumicIspRgbGammaGetConfig(h_.drv, &y); }), RET_SUCCESS);
    EXPECT_NEAR(y.curve[1][10], 40 + 40 * (gain - 1), 1.0) << f;
    LumicIspCprocConfig_t c = {};
    ASSERT_EQ(inTask([&] { return LumicIspCprocGetConfig(h_.drv, &c); }), RET_SUCCESS);
    // On frame 14 this expects 128 * 0.643, about 82.3.
    EXPECT_NEAR(c.saturation, 128 * (0.5f + (gain - 1) / 3), 1.0) << f;
    const double ramp = (gain - 1) / 3;  // 0 .. 1
    LumicIsp2DnrConfig_t d = {};
    ASSERT_EQ(inTask([&] { return LumicIsp2DnrGetConfig(h_.drv, &d); }), RET_SUCCESS);
    EXPECT_NEAR(d.strength, 10 + 30 * ramp, 1.0) << f;
    LumicIspCmpdBls_t levels = {};
    ASSERT_EQ(inTask([&] { return LumicIspCmpdBlsGetBlackLevel(h_.drv, &levels); }), RET_SUCCESS);
    // On frame 14 the ramp is 1/7, giving a level of about 142.9. One channel is enough here, as
    // the table holds the same level for all four.
    EXPECT_NEAR(levels.bls[2], 100 + 300 * ramp, 1.0) << f;
    LumicIspDmsc2SharpenConfig_t sh = {};
    ASSERT_EQ(inTask([&] { return LumicIspDmsc2SharpenGetCfg(h_.drv, &sh); }), RET_SUCCESS);
    // Begins at 0, the value a zeroed struct would also show, so it is the later frames that prove
    // the factor is being written.
    EXPECT_NEAR(sh.sharpenFactorBlack, 300 * ramp, 1.0) << f;
    LumicIspEeConfig_t e = {};
    ASSERT_EQ(inTask([&] { return LumicIspEeGetConfig(h_.drv, &e); }), RET_SUCCESS);
    EXPECT_NEAR(e.strength, 10 + 30 * ramp, 1.0) << f;
  }
  // All eleven results are combined, so a single refused disable or release fails the test.
  EXPECT_EQ(inTask([&] {
              return AGeDisable(ge) | AGeDeinit(ge) | AGcDisable(gc) | AGcDeinit(gc) | ACprocDisable(cproc) |
                     ACprocDeinit(cproc) | A2DnrDeinit(dnr) | ABlsRelease(bls) | ADemosaic2Disable(dmsc) |
                     ADemosaic2Deinit(dmsc) | AEeDeinit(ee);
            }),
            RET_SUCCESS);
}

}  // namespace
}  // namespace moduletest

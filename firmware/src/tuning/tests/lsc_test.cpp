// The lens shading module on its driver over the ISP model, with profiles from a calibration
// store filled here: the pattern's cases, then illuminant picking, the interpolation modes,
// profile loading, the recalculation countdown and the manual refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alsc.h"
#include "lumic_isp_pipe_api.h"
#include "module_harness.h"

namespace moduletest {

// An illumination and its profile for the store: every node of table t holds base + 16 t.
struct Illum {
  // Not owned: add() formats it into the database records, so the string has to live until the
  // LscStore constructor returns.
  const char *name;
  uint16_t base;
  const char *resolution = "1920x1080";
  bool halfHeight = true;  // y sizes sum to half the height, as a usable profile's do
};

// A calibration store filled with the given illuminations, in that order.
class LscStore {
 public:
  // List order matters: weight i of a frame belongs to the illumination added i-th. Checks in here
  // and in add() are EXPECT, as GoogleTest's ASSERT macros cannot return from a constructor.
  explicit LscStore(const std::vector<Illum> &list) {
    EXPECT_EQ(CamCalibDbCreate(&db_), RET_SUCCESS);
    for (const Illum &i : list) add(i);
  }
  ~LscStore() { CamCalibDbRelease(&db_); }
  CamCalibDbHandle_t handle() const { return db_; }

 private:
  void add(const Illum &i) {
    CamCalibDbIllumination_t ill = {};
    std::snprintf(ill.name, sizeof ill.name, "%s", i.name);
    // Must equal p->name below; this string is how the illumination refers to its profile.
    std::snprintf(ill.alscProfiles[0], sizeof ill.alscProfiles[0], "%s_lsc", i.name);
    auto p = std::make_unique<CamCalibDbLscProfile_t>();
    *p = {};
    std::snprintf(p->name, sizeof p->name, "%s_lsc", i.name);
    std::snprintf(p->resolution, sizeof p->resolution, "%s", i.resolution);
    std::snprintf(p->illumination, sizeof p->illumination, "%s", i.name);
    p->vignetting = 100;
    for (int k = 0; k < 32; k++) p->sectSizeX[k] = 60;  // 1920
    for (int k = 0; k < 16; k++) p->sectSizeY[k] = k < 15 ? 34 : 30;  // 540
    // 15 * 34 + 570 = 1080, the full height instead of half, which makes the profile unusable
    // without failing Enable.
    if (!i.halfHeight) p->sectSizeY[15] = 570;
    // The order red, green R, green B, blue fixes the index t, so base 2048 gives tables of 2048,
    // 2064, 2080 and 2096. The tests read the block's matrix[t] in the same order.
    uint16_t *tables[4] = {&p->sampleRed[0][0], &p->sampleGreenR[0][0], &p->sampleGreenB[0][0], &p->sampleBlue[0][0]};
    for (int t = 0; t < 4; t++)
      for (uint32_t k = 0; k < LUMIC_LSC_NODES; k++) tables[t][k] = static_cast<uint16_t>(i.base + 16 * t);
    EXPECT_EQ(CamCalibDbAddIllumination(db_, &ill), RET_SUCCESS);
    EXPECT_EQ(CamCalibDbAddLscProfile(db_, p.get()), RET_SUCCESS);
  }
  CamCalibDbHandle_t db_ = nullptr;
};

// One strength at both gain levels keeps the scaling the same for gains from 1 to 8, so a test can
// change the gain just to force a new calculation. The mode is a plain number to let a test pass
// one the module does not know.
CamDeviceLscAutoConfig_t autoConfig(uint32_t mode, float strength, float damping) {
  CamDeviceLscAutoConfig_t a = {};
  a.autoLevel = 2;
  a.gains[0] = 1, a.gains[1] = 8;
  a.strength[0] = a.strength[1] = strength;
  a.damping = damping;
  a.interMode = static_cast<CamDeviceLscInterMode_t>(mode);
  return a;
}

// Full weight on the first illumination; the remaining entries are zero-initialized.
constexpr float kOneHot[ALSC_AWB_WEIGHTS] = {1};

// Adapter that gives the shared typed cases the lens shading calls, with a store of one
// illumination. Its setUp and tearDown hide the base's and are not virtual, so the name used in
// the call decides whether a store is made.
struct LscHarness : DriverHarness {
  std::unique_ptr<LscStore> store;
  void setUp() {
    DriverHarness::setUp();
    store = std::make_unique<LscStore>(std::vector<Illum>{{"D65", 2048}});
  }
  void tearDown() {
    DriverHarness::tearDown();
    store.reset();
  }
  // Supplies init, deinit, setMode and getMode. The frame step is written by hand because
  // ALscProcessFrame also takes the illuminant weights and their valid flag, which
  // MODULE_HARNESS_FRAME does not pass.
  MODULE_HARNESS_CALLS(ALsc, ALscHandle_t, ALscDeinit)
  RESULT process(void *h, float g) { return ALscProcessFrame(static_cast<ALscHandle_t>(h), kOneHot, 1, g); }
  // Makes the typed fixture take cfg.hModule as the handle, not the instance index.
  static constexpr tuning::HandleWord handleWord = tuning::HandleWord::Module;
  // Deinit of an enabled module answers RET_BUSY, so a caller has to disable it first.
  static constexpr bool deinitRefusedRunning = true, checksIncrease = true;
  static constexpr bool hasEnable = true, followsGain = true;
  // RET_CANCELED is a frame's answer when neither weights, gain nor a pending countdown asks for a
  // new calculation.
  static constexpr RESULT idleResult = RET_CANCELED, levelZeroResult = RET_INVALID_PARM;
  void configure(void *h) {
    auto m = std::make_unique<CamDeviceLscManualConfig_t>();
    // 1100 lies within the accepted node range of 1024 to 16383, so the manual tables are not
    // refused for their values.
    for (auto &t : m->matrix)
      for (auto &row : t)
        for (auto &v : row) v = 1100;
    for (auto &x : m->xSize) x = 60;
    for (auto &y : m->ySize) y = 34;
    ALscSetConfigure(static_cast<ALscHandle_t>(h), m.get());
  }
  // Profiles are read from the store at this point, so the store has to be filled before the call.
  RESULT enable(void *h) { return ALscEnable(static_cast<ALscHandle_t>(h), store->handle()); }
  RESULT disable(void *h) { return ALscDisable(static_cast<ALscHandle_t>(h)); }
  // Damping 0, so a frame after the weights settle is not recalculated again.
  RESULT setTable(void *h, uint8_t n, const float *g, float scale) {
    // The strength of 0 is a placeholder: the loop overwrites it for the n levels in use. n must
    // not exceed the capacity of the gains and strength arrays.
    CamDeviceLscAutoConfig_t t = autoConfig(CAMDEV_LSC_GAIN_INTER, 0, 0);
    t.autoLevel = n;
    for (uint8_t i = 0; i < n; i++) {
      t.gains[i] = g[i];
      // Strength grows with gain, so different gains give different tables. At scale 1, gain 1
      // gives 0.2, which truncates to 51/256: a node of 2048 becomes ((1024 * 51) >> 8) + 1024 =
      // 1228.
      t.strength[i] = 0.2f * g[i] * scale;
    }
    return ALscSetAutoConfigure(static_cast<ALscHandle_t>(h), &t);
  }
  // Fills the result with 0x5a bytes first, so a 16-bit field the call left alone still reads
  // 0x5a5a. One node and one grid size stand for the whole structure.
  RESULT statusUntouched(void *h, uint32_t *running, uint32_t *mode, bool *untouched) {
    auto s = std::make_unique<CamDeviceLscManualConfig_t>();
    std::memset(s.get(), 0x5a, sizeof *s);
    const RESULT rc = ALscGetStatus(static_cast<ALscHandle_t>(h), running, mode, s.get());
    *untouched = s->matrix[0][0][0] == 0x5a5a && s->xSize[0] == 0x5a5a;
    return rc;
  }
};

}  // namespace moduletest

namespace patterntest {
// Has to stand in the namespace of the Pattern suite, since the macro refers to names GoogleTest
// generated there.
INSTANTIATE_TYPED_TEST_SUITE_P(Lsc, Pattern, testing::Types<moduletest::LscHarness>);
}  // namespace patterntest

namespace moduletest {
namespace {

// Fixture for the module's own cases. Tests that loop build a fresh module per case, so no kept
// tables or countdown carry over, and set mod_ to null after Deinit to stop TearDown from
// releasing it twice.
class Lsc : public testing::Test {
 protected:
  // Calls the base's setUp by name to skip the harness's store: these tests bring their own.
  void SetUp() override { h_.DriverHarness::setUp(); }
  // Also runs after a fatal failure, when the module may be half started, so Disable's result is
  // ignored. Disable comes first because Deinit refuses a running module, and the driver goes last
  // because the module works on it. A store local to the test body is already destroyed here.
  void TearDown() override {
    if (mod_) {
      inTask([&] { return ALscDisable(mod_); });
      EXPECT_EQ(inTask([&] { return ALscDeinit(mod_); }), RET_SUCCESS);
    }
    h_.DriverHarness::tearDown();
  }
  // Created on `store`, enabled, in AUTO_MODE with `a`.
  void start(const LscStore &store, const CamDeviceLscAutoConfig_t &a) {
    AModuleInstConfig_t cfg = {};
    cfg.hLumic = h_.driver();
    ASSERT_EQ(inTask([&] { return ALscInit(&cfg); }), RET_SUCCESS);
    // Kept before the remaining steps, so that TearDown still releases the module if one of them
    // fails.
    mod_ = static_cast<ALscHandle_t>(cfg.hModule);
    ASSERT_EQ(inTask([&] { return ALscSetAutoConfigure(mod_, &a); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return ALscEnable(mod_, store.handle()); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return ALscSetMode(mod_, AUTO_MODE); }), RET_SUCCESS);
  }
  // RET_SUCCESS means the tables were recalculated, RET_CANCELED that the frame was skipped; other
  // codes are refusals.
  RESULT frame(const float *w, float gain, uint32_t valid = 1) {
    return inTask([&] { return ALscProcessFrame(mod_, w, valid, gain); });
  }
  // Reads back through the driver rather than the module, so the tests see what the block holds
  // and not the tables the module keeps.
  std::unique_ptr<LumicIspLscTables_t> block() {
    auto t = std::make_unique<LumicIspLscTables_t>();
    EXPECT_EQ(inTask([&] { return LumicIspLscGetLenseShadeCorrection(h_.drv, t.get()); }), RET_SUCCESS);
    return t;
  }
  LscHarness h_;
  ALscHandle_t mod_ = nullptr;
};

// The largest base sits in the middle, so picking a wrong profile or swapping the pair changes the
// expected number.
const std::vector<Illum> kThree = {{"A", 2048}, {"D50", 3072}, {"D65", 1536}};

// Every table is constant, so one node per table shows the result.
TEST_F(Lsc, IlluminantPickingAndInterpolationModes) {
  const struct {
    const char *what;
    // Mode 0 scales the strongest profile by the strength, mode 1 blends the two strongest and
    // ignores the strength, mode 2 blends and then scales. Mode 1's case has strength 0 and still
    // expects the plain blend.
    uint32_t mode;
    float strength, damping;
    float weights[3];
    // The larger weight's share is truncated to 1/256 steps: 0.7 / (0.7 + 0.3) * 256 = 179,
    // leaving 77, so table 0 is (2048 * 179 + 3072 * 77) >> 8 = 2356. In the mode 2 case 0.5 /
    // (0.5 + 0.3) gives 160 and 96, the third weight 0.2 plays no part, and table 0 goes from 2496
    // to 1760 at half strength.
    int expect[4];  // per table; -1: (block before + target) / 2 for damping 0.5 in mode 0 on A
  } cases[] = {
      {"blend 0.7/0.3 (w 179)", 1, 0, 0, {0.7f, 0.3f, 0}, {(2048 * 179 + 3072 * 77) >> 8, (2064 * 179 + 3088 * 77) >> 8,
                                                            (2080 * 179 + 3104 * 77) >> 8, (2096 * 179 + 3120 * 77) >> 8}},
      {"strongest unchanged", 0, 1, 0, {0.7f, 0.3f, 0}, {2048, 2064, 2080, 2096}},
      {"strength 0", 0, 0, 0, {0.7f, 0.3f, 0}, {1024, 1024, 1024, 1024}},
      {"max 1 second 2, half strength", 2, 0.5f, 0, {0.2f, 0.5f, 0.3f},
       {((((3072 * 160 + 1536 * 96) >> 8) - 1024) * 128 >> 8) + 1024,
        ((((3088 * 160 + 1552 * 96) >> 8) - 1024) * 128 >> 8) + 1024,
        ((((3104 * 160 + 1568 * 96) >> 8) - 1024) * 128 >> 8) + 1024,
        ((((3120 * 160 + 1584 * 96) >> 8) - 1024) * 128 >> 8) + 1024}},
      {"damped half way", 0, 1, 0.5f, {0.7f, 0.3f, 0}, {-1, -1, -1, -1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    LscStore store(kThree);
    start(store, autoConfig(c.mode, c.strength, c.damping));
    // Taken before the first frame, because damping mixes the new tables with what the block
    // already holds.
    const auto before = block();
    float w[ALSC_AWB_WEIGHTS] = {c.weights[0], c.weights[1], c.weights[2]};
    ASSERT_EQ(frame(w, 2.0f), RET_SUCCESS);
    const auto after = block();
    for (int t = 0; t < 4; t++) {
      const int want = c.expect[t] >= 0 ? c.expect[t] : (before->matrix[t][5][7] * 128 + (2048 + 16 * t) * 128) >> 8;
      EXPECT_EQ(after->matrix[t][0][0], want) << t;
      // The opposite corner shows that the write reached the end of the table.
      EXPECT_EQ(after->matrix[t][32][32], after->matrix[t][0][0]) << t;
    }
    // The first calculation also places the grid as the strongest profile does.
    auto st = std::make_unique<CamDeviceLscManualConfig_t>();
    uint32_t running = 0, mode = 0;
    ASSERT_EQ(inTask([&] { return ALscGetStatus(mod_, &running, &mode, st.get()); }), RET_SUCCESS);
    EXPECT_EQ(running, 1u);
    EXPECT_EQ(st->xSize[3], 60);
    // The last y size is 30 where the others are 34, so this value shows the grid came from the
    // profile.
    EXPECT_EQ(st->ySize[15], 30);
    EXPECT_EQ(inTask([&] { return ALscDisable(mod_); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return ALscDeinit(mod_); }), RET_SUCCESS);
    mod_ = nullptr;
  }
}

// A calculation that would read an empty slot, all-zero weights or tables the range check
// refuses answer an error and leave the block as it was.
TEST_F(Lsc, RefusedCalculationsWriteNothing) {
  // The stores here load without error; the refusal comes from the frame that needs the missing or
  // unusable profile.
  const struct {
    const char *what;
    std::vector<Illum> store;
    uint32_t mode;
    float weights[ALSC_AWB_WEIGHTS];
    RESULT rc;
  } cases[] = {
      {"all zero", kThree, 1, {0}, RET_INVALID_PARM},
      {"beyond the loaded illuminations", kThree, 0, {0, 0, 0, 0, 0, 0.9f}, RET_INVALID_PARM},
      {"second slot empty", {{"A", 2048}}, 1, {0.6f, 0.4f}, RET_INVALID_PARM},
      {"profile failed the size test", {{"A", 2048}, {"B", 2048, "1920x1080", false}}, 1, {0.4f, 0.6f},
       RET_INVALID_PARM},
      {"above 16383", {{"A", 20000}}, 0, {1}, RET_OUT_OF_RANGE},
      {"below 1024", {{"A", 1000}}, 1, {1}, RET_OUT_OF_RANGE},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    LscStore store(c.store);
    // Strength 1 and damping 0 pass the profile values on unchanged, so the range check sees the
    // bases themselves: 1000 gives tables of 1000, 1016, 1032 and 1048, the first two below 1024.
    start(store, autoConfig(c.mode, 1, 0));
    const auto before = block();
    // Drops the writes made while starting, so the count below covers the refused frame alone.
    h_.clearWrites();
    EXPECT_EQ(frame(c.weights, 2.0f), c.rc);
    EXPECT_EQ(h_.writes(), 0u);
    EXPECT_EQ(std::memcmp(block().get(), before.get(), sizeof *before), 0);
    EXPECT_EQ(inTask([&] { return ALscDisable(mod_); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return ALscDeinit(mod_); }), RET_SUCCESS);
    mod_ = nullptr;
  }
}

// The blend, scale and damping over several frames against the formulas in 32 bits, with
// profile values at the ends of the range and across byte boundaries, every factor from 0 to
// 256: the calculation's narrower arithmetic gives the same tables.
TEST_F(Lsc, BlendScaleAndDampingMatchTheFormulasAcrossTheRange) {
  // Bases leave room for the 48 added in table 3: 16300 + 48 = 16348 is still under 16383. 0x10FF
  // carries into the high byte as soon as 16 is added.
  const struct {
    uint16_t a, b;
    float wa, wb, strength, damping;
  } cases[] = {
      {1024, 16000, 0.5f, 0.5f, 1, 0},       {16000, 1024, 0.9f, 0.1f, 0.37f, 0.25f},
      {0x3EFF, 0x2F01, 0.6f, 0.4f, 1, 0.9f}, {0x10FF, 0x3E80, 1, 0, 0, 0.5f},
      {4097, 12345, 0.51f, 0.49f, 0.999f, 0.001f}, {16300, 16300, 0.7f, 0.3f, 1, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " strength " << c.strength << " damping " << c.damping);
    LscStore store({{"A", c.a}, {"B", c.b}});
    start(store, autoConfig(CAMDEV_LSC_GAIN_COLOR_TEMP_WEIGHT_INTER, c.strength, c.damping));
    float w[ALSC_AWB_WEIGHTS] = {c.wa, c.wb};
    const float maxW = std::max(c.wa, c.wb), secW = std::min(c.wa, c.wb);
    // Truncates like the module: weights 0.9 and 0.1 give 230 and 26, and a second weight of 0
    // gives 256 and 0.
    const int32_t share = static_cast<int32_t>(maxW / (maxW + secW) * 256.0f);
    // Damping 0.001 truncates to 0 and has no effect, while damping 1 gives 256 and holds the
    // block at its old values although the frame still succeeds.
    const int32_t s = static_cast<int32_t>(c.strength * 256.0f), d = static_cast<int32_t>(c.damping * 256.0f);
    // Frames after the first damp against the module's own previous result, so a rounding
    // difference would carry on.
    for (int f = 0; f < 3; f++) {
      const auto before = block();
      ASSERT_EQ(frame(w, 2.0f + 0.5f * f), RET_SUCCESS) << f;  // a new gain: a new calculation
      const auto after = block();
      for (int t = 0; t < 4; t++) {
        // On equal weights A counts as first. The order does not show there, as both shares are
        // 128: 1024 and 16000 mix to 8512 either way.
        const int32_t first = (c.wa >= c.wb ? c.a : c.b) + 16 * t, second = (c.wa >= c.wb ? c.b : c.a) + 16 * t;
        const int32_t mixed = (first * share + second * (256 - share)) >> 8;
        const int32_t scaled = (((mixed - 1024) * s) >> 8) + 1024;
        const int32_t want = (before->matrix[t][3][4] * d + scaled * (256 - d)) >> 8;
        EXPECT_EQ(after->matrix[t][3][4], want) << "frame " << f << " table " << t;
      }
    }
    EXPECT_EQ(inTask([&] { return ALscDisable(mod_); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return ALscDeinit(mod_); }), RET_SUCCESS);
    mod_ = nullptr;
  }
}

// A second weight of 0 needs no second profile, unlike the 0.4 on an empty slot that is refused
// above. The expected 2096 is 2048 + 16 * 3, unscaled although the strength is 0.
TEST_F(Lsc, SingleIlluminationBlendsWithoutASecondProfile) {
  LscStore store({{"A", 2048}});
  start(store, autoConfig(CAMDEV_LSC_COLOR_TEMP_WEIGHT_INTER, 0, 0));
  ASSERT_EQ(frame(kOneHot, 1.0f), RET_SUCCESS);
  EXPECT_EQ(block()->matrix[3][16][16], 2096);
}

TEST_F(Lsc, ProfileLoading) {
  std::vector<std::string> names;
  for (int i = 0; i < 40; i++) names.push_back("I" + std::to_string(100 + i));
  // Built only once names is complete: growing that vector could move the strings and leave the
  // c_str() pointers dangling.
  std::vector<Illum> many;
  for (const auto &n : names) many.push_back({n.c_str(), 2048});
  {
    LscStore store(many);  // only the first 32 are taken; Enable succeeds
    start(store, autoConfig(CAMDEV_LSC_GAIN_INTER, 1, 0));
    EXPECT_EQ(frame(kOneHot, 1.0f), RET_SUCCESS);
    inTask([&] { return ALscDisable(mod_); });
    inTask([&] { return ALscDeinit(mod_); });
    mod_ = nullptr;
  }
  // A resolution that does not parse fails Enable and leaves the module stopped.
  for (const char *res : {"1920", "x1080", "1920*1080", "70000x1080"}) {
    SCOPED_TRACE(res);
    LscStore store({{"A", 2048, res}});
    // start() cannot be used here, as it asserts that Enable succeeds.
    AModuleInstConfig_t cfg = {};
    cfg.hLumic = h_.driver();
    ASSERT_EQ(inTask([&] { return ALscInit(&cfg); }), RET_SUCCESS);
    auto h = static_cast<ALscHandle_t>(cfg.hModule);
    EXPECT_EQ(inTask([&] { return ALscEnable(h, store.handle()); }), RET_FAILURE);
    // Preset to a value other than 0, so the check proves that the status call wrote it.
    uint32_t running = 9, mode = 0;
    auto st = std::make_unique<CamDeviceLscManualConfig_t>();
    EXPECT_EQ(inTask([&] { return ALscGetStatus(h, &running, &mode, st.get()); }), RET_SUCCESS);
    EXPECT_EQ(running, 0u);
    // Deinit works without Disable because the failed Enable left the module stopped.
    EXPECT_EQ(inTask([&] { return ALscDeinit(h); }), RET_SUCCESS);
  }
  // An empty store loads nothing and Enable succeeds.
  LscStore empty({});
  AModuleInstConfig_t cfg = {};
  cfg.hLumic = h_.driver();
  ASSERT_EQ(inTask([&] { return ALscInit(&cfg); }), RET_SUCCESS);
  // Kept in mod_, so TearDown disables and releases this one.
  mod_ = static_cast<ALscHandle_t>(cfg.hModule);
  EXPECT_EQ(inTask([&] { return ALscEnable(mod_, empty.handle()); }), RET_SUCCESS);
}

// After the last weight change the tables follow for as many frames as the damping needs.
TEST_F(Lsc, ConvergenceCountdown) {
  const struct {
    float damping;
    // Recalculations expected after the frame that brought the new weights, with weights and gain
    // unchanged.
    int frames;
  } cases[] = {{0.5f, 3}, {0.1f, 15}, {0.0f, 0}, {1.0f, 3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.damping);
    LscStore store(kThree);
    start(store, autoConfig(CAMDEV_LSC_GAIN_INTER, 1, c.damping));
    // A stays the strongest in both sets, so the picked profile is the same and the weight change
    // alone restarts the countdown.
    const float w1[ALSC_AWB_WEIGHTS] = {0.8f, 0.2f}, w2[ALSC_AWB_WEIGHTS] = {0.7f, 0.3f};
    ASSERT_EQ(frame(w1, 2.0f), RET_SUCCESS);
    ASSERT_EQ(frame(w2, 2.0f), RET_SUCCESS);
    // The limit of 300 makes a module that never settles fail the comparison instead of hanging
    // the test.
    int recalculated = 0;
    while (recalculated < 300 && frame(w2, 2.0f) == RET_SUCCESS) recalculated++;
    EXPECT_EQ(recalculated, c.frames);
    EXPECT_EQ(frame(w2, 2.0f), RET_CANCELED);
    // Weights of an AWB that is not valid, NaN ones included, are not taken.
    const float nan[ALSC_AWB_WEIGHTS] = {kNan, 0.5f};
    h_.clearWrites();
    // The valid flag is 1 here, so the NaN weight itself makes the module skip the frame; the next
    // call has good, changed weights but a flag of 0.
    EXPECT_EQ(frame(nan, 2.0f), RET_CANCELED);
    EXPECT_EQ(frame(w1, 2.0f, 0), RET_CANCELED);
    EXPECT_EQ(h_.writes(), 0u);
    EXPECT_EQ(frame(w2, 3.0f), RET_SUCCESS);  // a gain change still counts
    EXPECT_EQ(inTask([&] { return ALscDisable(mod_); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return ALscDeinit(mod_); }), RET_SUCCESS);
    mod_ = nullptr;
  }
}

// Damping works on the tables the block holds: after any write other than the module's own
// last one (a direct driver write, a manual write, a calculation refused half-way) the next
// frame damps against the block, not against the tables the module kept.
TEST_F(Lsc, DampingFollowsTheBlockAfterAnyOtherWrite) {
  // B's base is below 1024 on purpose: it lets a case provoke a refused calculation.
  const std::vector<Illum> kTwo = {{"A", 3000}, {"B", 1000}};
  const float onA[ALSC_AWB_WEIGHTS] = {1}, onB[ALSC_AWB_WEIGHTS] = {0, 1};
  auto filled = [](uint16_t v) {
    auto m = std::make_unique<CamDeviceLscManualConfig_t>();
    for (auto &t : m->matrix)
      for (auto &row : t)
        for (auto &n : row) n = v;
    for (auto &x : m->xSize) x = 60;
    for (auto &y : m->ySize) y = 34;
    return m;
  };
  const struct Case {
    const char *what;
    // Runs between two frames on A and changes the block or the module's state behind the last
    // calculation.
    std::function<void()> between;
  } cases[] = {
      {"nothing", [] {}},
      {"a driver write",
       [&] {
         const auto m = filled(4000);
         EXPECT_EQ(inTask([&] {
                     return LumicIspLscSetLenseShadeCorrection(h_.drv,
                                                               reinterpret_cast<const LumicIspLscTables_t *>(m->matrix));
                   }),
                   RET_SUCCESS);
       }},
      {"a manual write",
       [&] {
         const auto m = filled(5000);
         // Stores the tables; the switch to MANUAL_MODE writes them, and the switch back lets
         // frames calculate again.
         ASSERT_EQ(inTask([&] { return ALscSetConfigure(mod_, m.get()); }), RET_SUCCESS);
         ASSERT_EQ(inTask([&] { return ALscSetMode(mod_, MANUAL_MODE); }), RET_SUCCESS);
         ASSERT_EQ(inTask([&] { return ALscSetMode(mod_, AUTO_MODE); }), RET_SUCCESS);
       }},
      {"a refused calculation",
       [&] {
         CamDeviceLscAutoConfig_t a = autoConfig(CAMDEV_LSC_COLOR_TEMP_WEIGHT_INTER, 1, 0.5f);
         ASSERT_EQ(inTask([&] { return ALscSetAutoConfigure(mod_, &a); }), RET_SUCCESS);
         EXPECT_EQ(frame(onB, 2.5f), RET_OUT_OF_RANGE);  // B's 1000 is below the range
         // Back to the first mode, so the frame that follows is calculated as in the other cases.
         a.interMode = CAMDEV_LSC_GAIN_INTER;
         ASSERT_EQ(inTask([&] { return ALscSetAutoConfigure(mod_, &a); }), RET_SUCCESS);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    LscStore store(kTwo);
    start(store, autoConfig(CAMDEV_LSC_GAIN_INTER, 1, 0.5f));
    ASSERT_EQ(frame(onA, 2.0f), RET_SUCCESS);
    c.between();
    // Read after between(), so the expectation starts from whatever the block holds now.
    const auto before = block();
    // The weights are unchanged; the new gain is what triggers the calculation.
    ASSERT_EQ(frame(onA, 3.0f), RET_SUCCESS);
    const auto after = block();
    for (int t = 0; t < 4; t++)
      for (const auto &n : {std::pair{0, 0}, std::pair{16, 17}, std::pair{32, 5}}) {
        // After the manual write of 5000, table 0 is expected at (5000 * 128 + 3000 * 128) >> 8 =
        // 4000. Damping against the module's older tables would give another value.
        const int want = (before->matrix[t][n.first][n.second] * 128 + (3000 + 16 * t) * 128) >> 8;
        EXPECT_EQ(after->matrix[t][n.first][n.second], want) << "table " << t << " node " << n.first << "," << n.second;
      }
    EXPECT_EQ(inTask([&] { return ALscDisable(mod_); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return ALscDeinit(mod_); }), RET_SUCCESS);
    mod_ = nullptr;
  }
}

// Setting a configuration accepts bad contents; they are refused on use, at the switch to
// MANUAL_MODE or at the next frame in AUTO_MODE.
TEST_F(Lsc, ManualAndConfigurationRefusals) {
  LscStore store(kThree);
  start(store, autoConfig(CAMDEV_LSC_GAIN_INTER, 1, 0));
  auto m = std::make_unique<CamDeviceLscManualConfig_t>();
  for (auto &t : m->matrix)
    for (auto &row : t)
      for (auto &v : row) v = 1500;
  for (auto &x : m->xSize) x = 60;
  for (auto &y : m->ySize) y = 34;
  const struct {
    int index;  // xSize entry set to 0, or -1
    RESULT rc;
  } cases[] = {{5, RET_OUT_OF_RANGE}, {31, RET_OUT_OF_RANGE}, {0, RET_SUCCESS}, {-1, RET_SUCCESS}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.index);
    auto cfg = std::make_unique<CamDeviceLscManualConfig_t>(*m);
    if (c.index >= 0) cfg->xSize[c.index] = 0;
    ASSERT_EQ(inTask([&] { return ALscSetConfigure(mod_, cfg.get()); }), RET_SUCCESS);
    h_.clearWrites();
    EXPECT_EQ(inTask([&] { return ALscSetMode(mod_, MANUAL_MODE); }), c.rc);
    // Writes must appear exactly when the switch is accepted. The last case switches while already
    // in MANUAL_MODE and still has to write.
    EXPECT_EQ(h_.writes() > 0, c.rc == RET_SUCCESS);
    if (c.rc == RET_SUCCESS) {
      EXPECT_EQ(block()->matrix[2][3][3], 1500);
    }
  }
  CamDeviceLscAutoConfig_t a = autoConfig(7, 1, 0);
  ASSERT_EQ(inTask([&] { return ALscSetAutoConfigure(mod_, &a); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return ALscSetMode(mod_, AUTO_MODE); }), RET_SUCCESS);
  EXPECT_EQ(frame(kOneHot, 2.0f), RET_OUT_OF_RANGE);  // no such interpolation mode
  // NaN and values outside 0 to 1. The passes share gain 2.5 and the same weights, yet each must
  // be refused, not skipped as unchanged.
  for (float bad : {kNan, 1.5f, -0.5f}) {
    a = autoConfig(CAMDEV_LSC_GAIN_INTER, 1, bad);
    ASSERT_EQ(inTask([&] { return ALscSetAutoConfigure(mod_, &a); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return ALscSetMode(mod_, AUTO_MODE); }), RET_SUCCESS);
    h_.clearWrites();
    EXPECT_EQ(frame(kOneHot, 2.5f), RET_OUT_OF_RANGE) << bad;
    EXPECT_EQ(h_.writes(), 0u);
  }
  EXPECT_EQ(inTask([&] { return ALscSetAutoConfigure(mod_, nullptr); }), RET_WRONG_HANDLE);
  EXPECT_EQ(inTask([&] { return ALscGetAutoConfigure(nullptr, &a); }), RET_WRONG_HANDLE);
  EXPECT_EQ(inTask([&] { return ALscProcessFrame(mod_, nullptr, 1, 2.0f); }), RET_INVALID_PARM);
  // The refused Deinit leaves the module intact, so TearDown can still disable and release it.
  EXPECT_EQ(inTask([&] { return ALscDeinit(mod_); }), RET_BUSY);
}

}  // namespace
}  // namespace moduletest

// Calibration loading into the real calibration store: a record with every section, the
// examples as a table, a second load replacing the store, and no load once connected.
#include <string.h>

#include <functional>
#include <memory>
#include <vector>

#include "cam_device_fixture.h"

namespace {

using camdevtest::Device;
using camdevtest::inTask;

// N is deduced from the destination array, so a caller cannot pass a wrong length. A text of N
// characters or more fills the array and leaves no terminator, which lets a test hand over an
// unterminated field.
template <size_t N>
void put(char (&to)[N], const char *s) {
  memset(to, 0, N);
  strncpy(to, s, N);
}

// One calibration as the load command hands it over: every section present.
struct Calib {
  CamDeviceCalibFramerate_t fps = {};
  // Two entries exist although link() announces one. A test can then raise the count to 2 and the
  // record still describes memory that is really there; the AWB global and BLS arrays do the same.
  CamDeviceCalibResolution_t res[2] = {};
  CamDeviceCalibAwbGlobal_t awb[2] = {};
  std::vector<CamDeviceCalibIllumination_t> ill;
  std::vector<CamDeviceCalibLsc_t> lsc;
  std::vector<CamDeviceCalibCc_t> cc;
  CamDeviceCalibBls_t bls[2] = {};
  // This record points into the other members, and res[0] points at fps. A copied Calib would
  // still refer to the original's data, so tests build each one in place and pass it by reference.
  CamDeviceCalibRecord_t rec = {};

  Calib() : ill(2), lsc(2), cc(2) {
    // Longer than twenty characters on purpose: the store test compares the first twenty, which
    // end after the word "date".
    put(rec.date, "2026-12-17 long date text beyond twenty");
    put(rec.creator, "calibrator");
    put(rec.sensorName, "ov2775");
    put(rec.sampleName, "sample");
    put(rec.generatorVersion, "v1.2");
    put(rec.afpsDefault, "ON");
    put(fps.name, "30fps");
    fps.fps = 30.0f;
    put(res[0].name, "1920x1080");
    put(res[0].id, "1A2B");
    res[0].width = 1920, res[0].height = 1080, res[0].pFramerate = &fps, res[0].framerateNumber = 1;
    CamDeviceCalibAwbGlobal_t &a = awb[0];
    put(a.name, "awb global");
    put(a.resolution, "1920x1080");
    // Each array rises by its own step, so a mixed-up or shortened copy shows in a single element.
    // afRg2[15], for example, must be 0.3f * 15.
    for (int i = 0; i < 16; i++) a.afRg1[i] = 0.1f * i, a.afMaxDist1[i] = 0.2f * i, a.afRg2[i] = 0.3f * i;
    for (int i = 0; i < 6; i++) a.afCbMinRegionMax[i] = i + 1;
    a.kFactor = 1.5f, a.regionSize = 7, a.expPriorMiddle = 0.25f;
    put(a.awbClipOutDoor, "clip");
    const char *ills[] = {"A", "D65"};
    for (size_t i = 0; i < ill.size(); i++) {
      ill[i] = {};
      put(ill[i].name, ills[i]);
      // The first illumination is indoor and automatic, the second outdoor and manual, so both
      // values of each flag are covered: the store holds 1 for Indoor and AUTO, 0 for Outdoor and
      // MANUAL.
      put(ill[i].doorType, i == 0 ? "Indoor" : "Outdoor");
      put(ill[i].awbType, i == 0 ? "AUTO" : "MANUAL");
      ill[i].manualWb[0] = 1.0f + i;
      // Saturation runs 100, 99, 98, 97, and the store test reads the last one to see that all
      // four entries arrived.
      for (int k = 0; k < 4; k++) ill[i].satGain[k] = k, ill[i].saturation[k] = 100 - k;
      put(ill[i].accProfile, "D65_100");
      put(ill[i].alscResolution, "1920x1080");
      put(ill[i].alscProfile, "1920x1080_D65");
    }
    // Each pair is a profile name and its illumination. The load picks the default LSC profile by
    // the illumination field, so changing that field alone changes the match.
    const char *lscs[][2] = {{"1920x1080_A", "A"}, {"1920x1080_D65", "D65"}};
    for (size_t i = 0; i < lsc.size(); i++) {
      lsc[i] = {};
      put(lsc[i].name, lscs[i][0]);
      put(lsc[i].resolution, "1920x1080");
      put(lsc[i].illumination, lscs[i][1]);
      lsc[i].vignetting = 100, lsc[i].sectors = 16, lsc[i].no = 2, lsc[i].xo = 17, lsc[i].yo = 17;
      // 0x10000 + 60 does not fit in 16 bits; the store must hold 60, its low half.
      for (int k = 0; k < 32; k++) lsc[i].sectSizeX[k] = 0x10000u + 60, lsc[i].sectSizeY[k] = 34;
      // The flat index runs row by row through a 33 by 33 table, so k = 33 lands in the store's
      // [1][0] with 1024 + 33 = 1057. The blue value 0x12345 must be cut to 0x2345.
      for (int k = 0; k < 33 * 33; k++) lsc[i].sampleRed[k] = 1024 + k, lsc[i].sampleBlue[k] = 0x12345u;
    }
    // The default colour profile is found by a name made of the illuminant, an underscore and the
    // whole-number saturation. "D65_100" therefore goes with the saturation of 100 set below.
    const char *ccs[] = {"D65_100", "A_100"};
    for (size_t i = 0; i < cc.size(); i++) {
      cc[i] = {};
      put(cc[i].name, ccs[i]);
      cc[i].saturation = 100.0f, cc[i].ccMatrix[0] = 1.0f, cc[i].wb[3] = 1.25f;
    }
    put(bls[0].name, "bls");
    put(bls[0].resolution, "1920x1080");
    for (int k = 0; k < 4; k++) bls[0].data[k] = 0x10040 + k;
    link();
  }
  // Points the record at the members and sets the counts. The constructor runs it last, so a test
  // that wants a wrong count or a null section changes rec afterwards. Resizing one of the vectors
  // would call for running it again.
  void link() {
    rec.pResolution = res, rec.resolutionNumber = 1;
    rec.pAwbGlobal = awb, rec.awbGlobalNumber = 1;
    rec.pIllumination = ill.data(), rec.illuminationNumber = static_cast<uint16_t>(ill.size());
    rec.pLsc = lsc.data(), rec.lscNumber = static_cast<uint16_t>(lsc.size());
    rec.pCc = cc.data(), rec.ccNumber = static_cast<uint16_t>(cc.size());
    rec.pBls = bls, rec.blsNumber = 1;
  }
};

class Calibration : public Device {
 protected:
  RESULT load(CamDeviceCtx_t *c, uint32_t illum, const Calib &k) {
    return inTask([&] { return KvoCamDeviceLoadCalibration(c, illum, &k.rec); });
  }
  static int32_t count(List &l) { return ListNoItems(&l); }
};

// An index into the load's own list of illuminant names, not into the two illuminations of Calib.
// The examples below show 0 as "A", 7 as "H" and 9 as "D50".
constexpr uint32_t kD65 = 2;

// Every section fills the store's lists; the defaults follow the default illuminant.
TEST_F(Calibration, EverySectionFillsTheStore) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  // The store does not exist until the first load creates it.
  EXPECT_EQ(c->hCamCalibDb, nullptr);
  Calib k;
  ASSERT_EQ(load(c, kD65, k), RET_SUCCESS);
  EXPECT_EQ(c->calibLoaded, 1u);
  CamCalibDbContext_t *db = c->hCamCalibDb;
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(memcmp(db->metaData.date, "2026-12-17 long date", 20), 0);
  EXPECT_STREQ(db->metaData.sensorName, "ov2775");
  EXPECT_STREQ(db->metaData.sampleName, "sample");
  EXPECT_STREQ(db->metaData.generatorVersion, "v1.2");
  EXPECT_EQ(db->systemData.afpsDefault, BOOL_TRUE);
  EXPECT_EQ(count(db->resolutionList), 1);
  EXPECT_EQ(count(db->awbGlobalList), 1);
  EXPECT_EQ(count(db->illuminationList), 2);
  EXPECT_EQ(count(db->lscProfileList), 2);
  EXPECT_EQ(count(db->ccProfileList), 2);
  EXPECT_EQ(count(db->blsProfileList), 1);
  // Resolution: the hexadecimal identifier, its one frame rate.
  const auto *r = static_cast<const CamCalibDbResolution_t *>(ListHead(&db->resolutionList));
  EXPECT_STREQ(r->name, "1920x1080");
  // The text "1A2B" is read as base 16, so it has to come back as this number.
  EXPECT_EQ(r->id, 0x1A2Bu);
  EXPECT_EQ(r->width, 1920u);
  ASSERT_EQ(r->framerateNumber, 1u);
  EXPECT_STREQ(r->framerate[0].name, "30fps");
  EXPECT_EQ(r->framerate[0].fps, 30.0f);
  char name[50];
  EXPECT_EQ(CamCalibDbGetResolutionNameByWidthHeight(db, 1920, 1080, name), RET_SUCCESS);
  EXPECT_STREQ(name, "1920x1080");
  // AWB global: the arrays copied with their lengths.
  const CamCalibDbAwbGlobal_t *g = nullptr;
  ASSERT_EQ(CamCalibDbGetAwbGlobalByResolution(db, "1920x1080", &g), RET_SUCCESS);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->rg1Number, 16u);
  EXPECT_EQ(g->globalFade2Number, 16u);
  EXPECT_EQ(g->fadeRegionNumber, 6u);
  // Exact float comparison works here because the expected value is computed by the same
  // expression that filled the record.
  EXPECT_EQ(g->afRg2[15], 0.3f * 15);
  EXPECT_EQ(g->afCbMinRegionMax[5], 6);
  EXPECT_EQ(g->kFactor, 1.5f);
  EXPECT_STREQ(g->awbClipOutDoor, "clip");
  EXPECT_EQ(g->expPriorMiddle, 0.25f);
  // Illuminations in order, the indoor and automatic flags.
  const CamCalibDbIllumination_t *i0 = nullptr, *i1 = nullptr;
  ASSERT_EQ(CamCalibDbGetIlluminationByIdx(db, 0, &i0), RET_SUCCESS);
  ASSERT_EQ(CamCalibDbGetIlluminationByIdx(db, 1, &i1), RET_SUCCESS);
  EXPECT_STREQ(i0->name, "A");
  EXPECT_EQ(i0->doorType, 1u);
  EXPECT_EQ(i0->awbType, 1u);
  EXPECT_EQ(i1->doorType, 0u);
  EXPECT_EQ(i1->awbType, 0u);
  EXPECT_EQ(i1->manualWb[0], 2.0f);
  ASSERT_EQ(i1->satCtNumber, 4u);
  EXPECT_EQ(i1->satCtSaturation[3], 97);
  EXPECT_EQ(i1->vigCtNumber, 4u);
  EXPECT_STREQ(i1->accProfiles, "D65_100");
  EXPECT_STREQ(i1->alscProfiles[0], "1920x1080_D65");
  // LSC: 16-bit fields take the low half.
  const CamCalibDbLscProfile_t *l = nullptr;
  ASSERT_EQ(CamCalibDbGetLscProfileByName(db, "1920x1080_D65", &l), RET_SUCCESS);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->sectSizeX[31], 60u);
  EXPECT_EQ(l->sampleRed[1][0], 1024u + 33u);
  EXPECT_EQ(l->sampleBlue[32][32], 0x2345u);
  const CamCalibDbCcProfile_t *cc = nullptr;
  ASSERT_EQ(CamCalibDbGetCcProfileByName(db, "A_100", &cc), RET_SUCCESS);
  ASSERT_NE(cc, nullptr);
  EXPECT_EQ(cc->wb[3], 1.25f);
  const CamCalibDbBlsProfile_t *b = nullptr;
  ASSERT_EQ(CamCalibDbGetBlsProfileByResolution(db, "1920x1080", &b), RET_SUCCESS);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->data[3], 0x43u);
  // The defaults.
  EXPECT_STREQ(c->calibCtx.defaultIllum, "D65");
  // Of the two LSC profiles only the second has the illumination D65, so its name becomes the
  // default. The comparison is limited to twenty characters.
  EXPECT_EQ(strncmp(c->calibCtx.defaultLscName, "1920x1080_D65", 20), 0);
  EXPECT_STREQ(c->calibCtx.defaultCcName, "D65_100");
}

// One example: a change to the full record, the load's result, and what must hold after.
struct Example {
  const char *name;
  uint32_t illum;
  // Runs on a freshly built Calib before the load, so each row states only its difference from a
  // good record and rows cannot affect one another.
  std::function<void(Calib &)> change;
  RESULT rc;
  // May be null when the result code is all that a row has to prove.
  std::function<void(const CamDeviceCtx_t *)> check;
};

// The pointer to member lets a row name the list it wants counted. The store must exist, which the
// test asserts before it runs a check.
int32_t items(const CamDeviceCtx_t *c, List CamCalibDbContext_t::*l) { return ListNoItems(&(c->hCamCalibDb->*l)); }

const Example kExamples[] = {
    {"IndexNineIsD50", 9, [](Calib &) {}, RET_SUCCESS,
     [](const CamDeviceCtx_t *c) {
       EXPECT_STREQ(c->calibCtx.defaultIllum, "D50");
       EXPECT_EQ(c->calibLoaded, 1u);
     }},
    {"EveryIndexName", 7, [](Calib &) {}, RET_SUCCESS,
     [](const CamDeviceCtx_t *c) { EXPECT_STREQ(c->calibCtx.defaultIllum, "H"); }},
    {"NoResolutions", kD65, [](Calib &k) { k.rec.resolutionNumber = 0; }, RET_OUT_OF_MEMORY,
     [](const CamDeviceCtx_t *c) { EXPECT_EQ(c->calibLoaded, 0u); }},
    {"TwoResolutions", kD65, [](Calib &k) { k.rec.resolutionNumber = 2; }, RET_INVALID_PARM,
     [](const CamDeviceCtx_t *c) { EXPECT_EQ(items(c, &CamCalibDbContext_t::resolutionList), 0); }},
    {"NoResolutionRecords", kD65, [](Calib &k) { k.rec.pResolution = nullptr; }, RET_INVALID_PARM, nullptr},
    {"EmptyId", kD65, [](Calib &k) { put(k.res[0].id, ""); }, RET_FAILURE,
     [](const CamDeviceCtx_t *c) { EXPECT_EQ(c->calibLoaded, 0u); }},
    {"IdNotHexadecimal", kD65, [](Calib &k) { put(k.res[0].id, "xyz"); }, RET_SUCCESS,
     [](const CamDeviceCtx_t *c) {
       // Text without a hexadecimal digit gives identifier 0 and the load goes on, whereas the
       // empty text in the row above makes it fail.
       EXPECT_EQ(static_cast<const CamCalibDbResolution_t *>(ListHead(&c->hCamCalibDb->resolutionList))->id, 0u);
     }},
    {"FrameRatesBeyondTheOneCarried", kD65, [](Calib &k) { k.res[0].framerateNumber = 4; }, RET_SUCCESS,
     [](const CamDeviceCtx_t *c) {
       // The record claims four frame rates but the fixture holds one. The store must keep one,
       // without following the larger count.
       EXPECT_EQ(static_cast<const CamCalibDbResolution_t *>(ListHead(&c->hCamCalibDb->resolutionList))->framerateNumber,
                 1u);
     }},
    {"AwbGlobalCountZero", kD65, [](Calib &k) { k.rec.awbGlobalNumber = 0; }, RET_SUCCESS,
     [](const CamDeviceCtx_t *c) {
       // Without exactly one AWB global entry the illuminations are left out as well, yet the load
       // carries on with the LSC profiles and still counts as loaded.
       EXPECT_EQ(items(c, &CamCalibDbContext_t::awbGlobalList), 0);
       EXPECT_EQ(items(c, &CamCalibDbContext_t::illuminationList), 0);
       EXPECT_EQ(items(c, &CamCalibDbContext_t::lscProfileList), 2);
       EXPECT_EQ(c->calibLoaded, 1u);
     }},
    {"AwbGlobalCountTwo", kD65, [](Calib &k) { k.rec.awbGlobalNumber = 2; }, RET_SUCCESS,
     [](const CamDeviceCtx_t *c) {
       EXPECT_EQ(items(c, &CamCalibDbContext_t::awbGlobalList), 0);
       EXPECT_EQ(items(c, &CamCalibDbContext_t::illuminationList), 0);
     }},
    {"NoIlluminations", kD65, [](Calib &k) { k.rec.illuminationNumber = 0; }, RET_SUCCESS,
     [](const CamDeviceCtx_t *c) {
       // The dependence runs one way: missing illuminations do not remove the AWB global entry.
       EXPECT_EQ(items(c, &CamCalibDbContext_t::awbGlobalList), 1);
       EXPECT_EQ(items(c, &CamCalibDbContext_t::illuminationList), 0);
     }},
    {"AfpsOnMixedCase", kD65, [](Calib &k) { put(k.rec.afpsDefault, "On"); }, RET_SUCCESS,
     [](const CamDeviceCtx_t *c) { EXPECT_EQ(c->hCamCalibDb->systemData.afpsDefault, BOOL_FALSE); }},
    {"AfpsOnLowerCase", kD65, [](Calib &k) { put(k.rec.afpsDefault, "on"); }, RET_SUCCESS,
     [](const CamDeviceCtx_t *c) { EXPECT_EQ(c->hCamCalibDb->systemData.afpsDefault, BOOL_TRUE); }},
    {"LaterCcMatchWins", kD65,
     [](Calib &k) {
       put(k.cc[0].name, "D65_100");
       // Both profiles now match D65, each through its own saturation: 100 for the first and 50
       // for the second. The one later in the list ends up as the default.
       put(k.cc[1].name, "D65_50");
       k.cc[1].saturation = 50.0f;
     },
     RET_SUCCESS, [](const CamDeviceCtx_t *c) { EXPECT_STREQ(c->calibCtx.defaultCcName, "D65_50"); }},
    {"CcSaturationTowardZero", kD65,
     [](Calib &k) {
       put(k.cc[1].name, "D65_99");
       // 99.9 is cut to 99, not rounded to 100, so the name "D65_99" matches. The first profile
       // matches too, but the later one wins.
       k.cc[1].saturation = 99.9f;
     },
     RET_SUCCESS, [](const CamDeviceCtx_t *c) { EXPECT_STREQ(c->calibCtx.defaultCcName, "D65_99"); }},
    {"LaterLscMatchWins", kD65, [](Calib &k) { put(k.lsc[0].illumination, "D65"); }, RET_SUCCESS,
     [](const CamDeviceCtx_t *c) { EXPECT_EQ(strncmp(c->calibCtx.defaultLscName, "1920x1080_D65", 20), 0); }},
    {"NoMatchingProfiles", 0,
     [](Calib &k) {
       // Index 0 asks for "A". This takes away the only LSC profile for it, and the colour profile
       // "A_50" keeps its saturation of 100, so the load looks for "A_100" and finds nothing. On a
       // new device both default names stay empty.
       put(k.lsc[0].illumination, "F2");
       put(k.cc[1].name, "A_50");
     },
     RET_SUCCESS,
     [](const CamDeviceCtx_t *c) {
       EXPECT_STREQ(c->calibCtx.defaultIllum, "A");
       EXPECT_STREQ(c->calibCtx.defaultLscName, "");
       EXPECT_STREQ(c->calibCtx.defaultCcName, "");
     }},
    {"BlsCountTwo", kD65, [](Calib &k) { k.rec.blsNumber = 2; }, RET_SUCCESS,
     [](const CamDeviceCtx_t *c) {
       // A BLS count other than one skips the section without failing the load, unlike two
       // resolutions, which are refused.
       EXPECT_EQ(items(c, &CamCalibDbContext_t::blsProfileList), 0);
       EXPECT_EQ(c->calibLoaded, 1u);
     }},
    {"NoLsc", kD65, [](Calib &k) { k.rec.pLsc = nullptr; }, RET_SUCCESS,
     [](const CamDeviceCtx_t *c) { EXPECT_EQ(items(c, &CamCalibDbContext_t::lscProfileList), 0); }},
    {"NoCc", kD65, [](Calib &k) { k.rec.ccNumber = 0; }, RET_SUCCESS,
     [](const CamDeviceCtx_t *c) { EXPECT_EQ(items(c, &CamCalibDbContext_t::ccProfileList), 0); }},
    {"LscVignettingZero", kD65, [](Calib &k) { k.lsc[1].vignetting = 0; }, RET_FAILURE,
     [](const CamDeviceCtx_t *c) {
       // The sections are filled in order and a failure stops the load where it stands. The first
       // LSC profile stays in the store, and the colour profiles after it are not reached.
       EXPECT_EQ(items(c, &CamCalibDbContext_t::lscProfileList), 1);  // the one before it
       EXPECT_EQ(items(c, &CamCalibDbContext_t::ccProfileList), 0);
       EXPECT_EQ(c->calibLoaded, 0u);
     }},
    {"CcSaturationZero", kD65, [](Calib &k) { k.cc[1].saturation = 0.0f; }, RET_FAILURE,
     [](const CamDeviceCtx_t *c) {
       // The same stop one section later: one colour profile is in, and the BLS list is still
       // empty.
       EXPECT_EQ(items(c, &CamCalibDbContext_t::ccProfileList), 1);
       EXPECT_EQ(items(c, &CamCalibDbContext_t::blsProfileList), 0);
       EXPECT_EQ(c->calibLoaded, 0u);
     }},
    {"IlluminationsAlikeInTwentyCharacters", kD65,
     [](Calib &k) {
       // The two names differ only after their twentieth character, the letter T. The store takes
       // them for the same name and refuses the second, so one illumination remains.
       put(k.ill[0].name, "ABCDEFGHIJKLMNOPQRST_one");
       put(k.ill[1].name, "ABCDEFGHIJKLMNOPQRST_two");
     },
     RET_FAILURE,
     [](const CamDeviceCtx_t *c) {
       EXPECT_EQ(items(c, &CamCalibDbContext_t::illuminationList), 1);
       EXPECT_EQ(c->calibLoaded, 0u);
     }},
};

class CalibrationExample : public Calibration, public testing::WithParamInterface<Example> {};

TEST_P(CalibrationExample, Load) {
  const Example &e = GetParam();
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  Calib k;
  e.change(k);
  EXPECT_EQ(load(c, e.illum, k), e.rc);
  // A failed load must still leave a store behind. The checks rely on it, since they follow this
  // pointer to count what was added before the failure.
  ASSERT_NE(c->hCamCalibDb, nullptr);
  if (e.check) e.check(c);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Examples, CalibrationExample, testing::ValuesIn(kExamples),
                         [](const testing::TestParamInfo<Example> &i) { return std::string(i.param.name); });

// A second load releases the first store and fills a new one; a failed second load leaves
// calibLoaded 0, and the defaults of the first where nothing matched anew.
TEST_F(Calibration, SecondLoadReplacesTheStore) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  Calib k;
  ASSERT_EQ(load(c, kD65, k), RET_SUCCESS);
  Calib k2;
  k2.rec.lscNumber = 1;  // only the profile for A
  put(k2.res[0].name, "640x480");
  k2.res[0].width = 640, k2.res[0].height = 480;
  ASSERT_EQ(load(c, kD65, k2), RET_SUCCESS);
  EXPECT_EQ(ListNoItems(&c->hCamCalibDb->resolutionList), 1);
  char name[50];
  // The old resolution must be gone: a load that added to the first store instead of replacing it
  // would still find 1920 by 1080.
  EXPECT_EQ(CamCalibDbGetResolutionNameByWidthHeight(c->hCamCalibDb, 1920, 1080, name), RET_NOT_SUPPORT);
  EXPECT_EQ(CamCalibDbGetResolutionNameByWidthHeight(c->hCamCalibDb, 640, 480, name), RET_SUCCESS);
  EXPECT_EQ(ListNoItems(&c->hCamCalibDb->lscProfileList), 1);
  EXPECT_EQ(strncmp(c->calibCtx.defaultLscName, "1920x1080_D65", 20), 0);  // kept from the first
  Calib bad;
  put(bad.res[0].id, "");
  EXPECT_EQ(load(c, kD65, bad), RET_FAILURE);
  EXPECT_EQ(c->calibLoaded, 0u);
  ASSERT_NE(c->hCamCalibDb, nullptr);
  // The failing load had already released the previous store, so what is left is a new one with no
  // resolution in it, not the earlier contents.
  EXPECT_EQ(ListNoItems(&c->hCamCalibDb->resolutionList), 0);
  ASSERT_EQ(load(c, kD65, k), RET_SUCCESS);
  EXPECT_EQ(c->calibLoaded, 1u);
}

// A load answers 12 unless the device is created and not connected; the store stays.
TEST_F(Calibration, NoLoadOnceConnected) {
  Calib k;
  EXPECT_EQ(inTask([&] { return KvoCamDeviceLoadCalibration(nullptr, kD65, &k.rec); }), RET_WRONG_HANDLE);
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceLoadCalibration(c, kD65, nullptr); }), RET_NULL_POINTER);
  ASSERT_EQ(load(c, kD65, k), RET_SUCCESS);
  CamCalibDbHandle_t first = c->hCamCalibDb;
  const CamDevicePipeInFmt_t in = camdevtest::tpgFormat();
  ASSERT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(c, 2, &in); }), RET_SUCCESS);
  // The connect looks the resolution up in the loaded store: give it the test pattern's.
  Calib tpg;
  put(tpg.res[0].name, "64x64");
  tpg.res[0].width = 64, tpg.res[0].height = 64;
  ASSERT_EQ(load(c, kD65, tpg), RET_SUCCESS);
  // The second load made a new store, so the handle is read again; the comparison after the
  // refused load needs the current one.
  first = c->hCamCalibDb;
  const uint32_t mask = 0;
  ASSERT_EQ(inTask([&] { return KvoCamDeviceConnectCamera(c, &mask); }), RET_SUCCESS);
  EXPECT_STREQ(c->calibCtx.resolutionName, "64x64");
  EXPECT_EQ(load(c, kD65, k), RET_WRONG_STATE);
  // An unchanged handle and a list that still has its one entry show that the refusal came before
  // the old store was released.
  EXPECT_EQ(c->hCamCalibDb, first);
  EXPECT_EQ(c->calibLoaded, 1u);
  EXPECT_EQ(ListNoItems(&c->hCamCalibDb->resolutionList), 1);
  // Disconnecting brings the device back to a state in which a load is accepted.
  ASSERT_EQ(inTask([&] { return KvoCamDeviceDisconnectCamera(c); }), RET_SUCCESS);
  EXPECT_EQ(load(c, kD65, k), RET_SUCCESS);
  EXPECT_EQ(c->calibLoaded, 1u);
}

// Heap failure at each allocation of a load: the load's own result, no heap left over once
// the device is destroyed, and the next load succeeds.
TEST_F(Calibration, HeapFailureAtEachAllocation) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  Calib k;
  ASSERT_EQ(load(c, kD65, k), RET_SUCCESS);
  // Measured with one complete store in place. The last load of the test builds the same store
  // from the same record, so the free heap must return to exactly this figure.
  const size_t loaded = routingtest::freeHeap();
  int failures = 0;
  // Each pass lets one more allocation succeed before the failure. The loop ends at the first load
  // that succeeds, when the failure point lies beyond its last allocation; 40 is just an upper
  // bound.
  for (uint32_t after = 0; after < 40; after++) {
    SCOPED_TRACE(after);
    const RESULT rc = inTask([&] {
      // The failure is armed and cleared inside the task, right around the load, so that
      // allocations made to start or end the task do not use it up.
      rtos_host_heap_fail(after, 1);
      const RESULT r = KvoCamDeviceLoadCalibration(c, kD65, &k.rec);
      rtos_host_heap_fail(0, 0);
      return r;
    });
    if (rc == RET_SUCCESS) break;
    failures++;
    EXPECT_TRUE(rc == RET_OUT_OF_MEMORY || rc == RET_FAILURE) << rc;
    EXPECT_EQ(c->calibLoaded, 0u);
  }
  // Guards the loop itself: if the failures did not reach the load's allocations, it would succeed
  // early and the checks above would have proved little.
  EXPECT_GT(failures, 8);
  EXPECT_EQ(load(c, kD65, k), RET_SUCCESS);
  EXPECT_EQ(c->calibLoaded, 1u);
  EXPECT_EQ(routingtest::freeHeap(), loaded);  // nothing left behind by the failed loads
}

}  // namespace

// The simulator layout: the document a fresh database writes and the dispatch of the elements
// a document may hold.
#include <cstdio>
#include <cstring>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_simulator_testing.h"
#include "tunebank_testing.h"
#include "tunebank_field_testing.h"
#include "protocol/simulator/protocol_simulator.h"
#include "record.h"


using tunebank_test::Database;
using tunebank_test::keysOf;
using tunebank_test::render;
using tunebank_test::classesOf;
using tunebank_test::load;
using tunebank_test::pipelineOf;
using tunebank_test::rootOf;
using tunebank_test::simulatorDocumentOf;
using tunebank_test::Strings;
using tunebank_test::writtenObject;

namespace {

using namespace tunebank;

// Keys and class names are compared as ordered vectors, so a missing, extra or moved entry fails.
// The order is part of the document's format, and a new class or member has to be added to these
// lists at the exact place where it is written.
TEST(SimulatorDocument, AFreshDatabaseWritesEveryClassInTableOrderWithTheMembersInTheirPlaces) {
  Database database;
  auto document = simulatorDocumentOf(database);
  TJsonValue_t* pRoot = rootOf(document);
  // The helpers below walk the root as an array of objects, so the test stops here if the root has
  // any other type.
  ASSERT_EQ(TJsonValueType_Array, pRoot->type);
  // The order is that of the class table and not alphabetical: AdaptiveAe comes between A2dnrv5_1
  // and ABls, and Awbv3 comes before AWdrv51. Sorting this list would break the comparison.
  const Strings autoOrder = {"A2dnrv5_1", "AdaptiveAe", "ABls",    "Accm",      "ACproc",       "ADpcc",
                             "ADmscv2",   "Aeev1",      "AGamma64", "AGreenEqu", "AGtmv1",       "ALscv2",
                             "Awbv3",     "AWdrv51",    "AutoWorkMode", "IspController", "SensorController", ""};
  EXPECT_EQ(autoOrder, classesOf(pRoot, "classname"));
  TJsonValue_t* pPipeline = pipelineOf(document);
  // The pipeline object has no "classname" member; it is told apart by its own keys. Its "driver"
  // array holds the manual blocks.
  EXPECT_EQ((Strings{"nr_reloc", "dpccRawEnable", "driver", "enable", "id", "input", "output"}), keysOf(pPipeline));
  // Manual blocks carry their name under "class" where the root's automatic ones use "classname".
  // Each list is therefore collected with its own key, and looking for the wrong one would not
  // yield these names.
  const Strings manualOrder = {"C2dnrv5_1", "C3Av2Interface", "ExpV2",  "Bls",      "CCcm",      "CCproc", "CCpdv1",
                               "CDpcc",     "CDmscv2",        "CDgain", "CEEv1",    "CGamma64",  "CGtm",   "CGreenEqu",
                               "Hist64",    "Hist256",        "CLscv2", "CRgbIR",   "CManualWb", "CWdrv5_1"};
  EXPECT_EQ(manualOrder, classesOf(TJsonValue_member2(pPipeline, "driver"), "class"));
  EXPECT_EQ((Strings{"bayer_pattern", "bit", "crop", "frames", "height", "path", "metadata_info", "start_frame", "width"}),
            keysOf(TJsonValue_member2(pPipeline, "input")));
  EXPECT_EQ((Strings{"dump_yuv_video", "height", "jpg_file", "path", "video_file", "width", "yuv_file", "format", "dataBits",
                     "yuvOrder", "alpha", "dumpStatistic"}),
            keysOf(TJsonValue_member2(pPipeline, "output")));
  // The path list has a fixed ten slots and is written in full even when no path has been set, so
  // its length says nothing about how many are in use.
  EXPECT_EQ(10u, TJsonValue_size(TJsonValue_member2(TJsonValue_member2(pPipeline, "input"), "path")));
}

// The members of every written object in their order; a block whose layout is built by its
// record's owner is written with its class alone until then.
TEST(SimulatorDocument, EachBlockObjectHasItsMembersInTheirOrder) {
  // pClass is the name as it stands in the document, and members is the complete key list of that
  // object, not a selection.
  struct Case {
    const char* pClass;
    Strings members;
  };
  // Shared by the automatic blocks whose top level holds nothing but the class, the switch and the
  // tables. A block with one more member, such as Accm with "damping", needs its own list.
  const Strings autoTop = {"classname", "enable", "tables"};
  // Rows are looked up by class, so their order here is free while the order inside each member
  // list is not. The class key is not always first: it is sixth in AdaptiveAe and last in ExpV2.
  // CWdrv5_1 and CDmscv2 have no row and are checked by size and position after the loop.
  const Case cases[] = {
      {"A2dnrv5_1", autoTop},
      {"ABls", autoTop},
      {"Accm", {"classname", "enable", "damping", "tables"}},
      {"ACproc", autoTop},
      {"ADpcc", {"classname", "enable", "auto_mode_select"}},
      {"AdaptiveAe",
       {"aeFrontGroundType", "aeFaceWeight", "aeTouchWeight", "aGain", "antiFlikerMode", "classname", "dampOver",
        "dampOverGain", "dampOverRatio", "dampUnder", "dampUnderGain", "dampUnderRatio", "dGain", "expDecomposeCustom",
        "exposureTime", "expTableNum", "expV2WindowWeight", "expV3RoiNum", "expV3RoiWeight", "expV3RoiWindow",
        "frameCalEnable", "enable", "ispGain", "lowlightHdrGain", "lowlightHdrRepress", "lowlightLinearGain",
        "lowLightLinearRepress", "lowlightHdrLevel", "lowlightLinearLevel", "motionFilter", "motionThreshold",
        "performanceOptiMode", "exLightEnable", "exLightType", "maxExpForExlight", "minExpForExlight", "aeStrategyMode",
        "highLightLumathr", "histRatioSlope", "maxHistOffset", "lowLightLumathr", "lumindexCalib", "roiNumber",
        "roiWeight", "roiWindow", "semMode", "setPoint", "targetFilter", "tolerance", "FlickerUseDefinedPeriodus",
        "wdrContrastMax", "wdrContrastMin"}},
      {"ExpV2", {"enable", "windowSetCustomEnable", "inputSelect", "window", "class"}},
      {"ADmscv2", autoTop},
      {"Aeev1", autoTop},
      {"AGamma64", autoTop},
      {"AGreenEqu", autoTop},
      {"Awbv3",
       {"customPositionCwfEnable", "confoundPointCwfBg", "confoundPointCwfRg", "confoundPointCwfThreshold",
        "customPositionD65Enable", "confoundPointD65Bg", "confoundPointD65Rg", "confoundPointD65Threshold",
        "customPositionTl84Enable", "confoundPointTl84Bg", "confoundPointTl84Rg", "confoundPointTl84Threshold", "useDamping",
        "useManualDampCoff", "manualDampCoff", "awbFrameCal", "nonLinearThd", "preferenceA", "preferenceCwf", "preferenceD65",
        "temptureEnable", "awbEnterLockThreshold", "awbEnterUnlockThreshold", "faceAwbBg", "confidenceThreshold",
        "faceAwbEnable", "faceWeight", "enable", "mode", "faceAwbRg", "faceAwbRoiNum", "performanceOptiMode", "roiNumber",
        "roiWeight", "roiWindow", "lightWeightLevel", "grayPreference", "confoundPointNum", "confoundPositionCustom",
        "confoundPointCustomEnable", "calibPointCustomEnable", "calibPointNum", "calibPoint", "classname"}},
      {"ALscv2", {"classname", "damping", "enable", "interMode", "tables"}},
      {"AWdrv51", autoTop},
      {"AutoWorkMode", {"classname", "workMode"}},
      {"IspController", {"classname", "enable"}},
      {"SensorController", {"classname", "enable"}},
      {"C2dnrv5_1",
       {"class", "enable", "luma_ctrl_en", "luma_curve_x", "luma_curve_y", "pregamma_strength", "sigma", "sigma_range",
        "sigma_offset", "strength"}},
      {"C3Av2Interface",
       {"auto_table", "awb_enable", "cac_enable", "cc_enable", "class", "enable", "integration_time", "lsc_enable",
        "lsc_version", "sensor_gain", "xml", "metadata_enable", "metadata_exposure_gain_array",
        "metadata_exposure_time_array", "metadata_CCT_array", "metadata_awb_gains_array", "max_exposure_time"}},
      {"Bls", {"bls", "bitWidth", "class"}},
      {"CCcm", {"ccmatrix", "ccoffset", "class", "enable"}},
      {"CCproc",
       {"bright", "class", "contrast", "enable", "hue", "saturation", "use_out_conv_matrix", "RGB2YUV_matrix", "yuvRange",
        "gamut"}},
      {"CDpcc",
       {"bpt_enable", "bpt_num", "bpt_out_mode", "bpt_pos_x", "bpt_pos_y", "class", "enable", "line_mad_fac", "line_thresh",
        "methods_set", "out_mode", "pg_fac", "rg_fac", "rnd_offs", "rnd_thresh", "ro_limits", "set_use"}},
      {"CEEv1",
       {"ca_curve", "ca_en", "ca_mode", "class", "curve_en", "dci_curve", "dci_en", "ee_edge_gain", "enable",
        "ee_src_strength", "ee_strength", "ee_uv_gain", "ee_y_down_gain", "ee_y_up_gain", "degamma", "dci_mode",
        "low_luma_index", "middle_luma_index", "high_luma_index", "inflct_start_y", "inflct_1_x", "inflct_1_y",
        "inflct_2_x", "inflct_2_y", "inflct_stop_y"}},
      {"CGamma64", {"class", "curve", "curve_px", "enable", "standard", "user_curve_x", "standard_val"}},
      {"AGtmv1",
       {"classname", "enable", "tables", "gtm_curve_mode", "hist_contrast_limit_level", "hist_luma_thr_log",
        "hist_luma_weight", "hist_hlc_factor", "hist_luma_pres_weight", "hist_compress_weight", "hist_max_gain",
        "hist_min_gain", "hist_strength", "hist_damp_coef", "user_curve_en"}},
      {"CGtm",
       {"bwcor_damp_coef", "bwcor_enable", "bwcor_max_log", "bwcor_min_log", "bwcor_mode", "class", "gtm_color_weight",
        "gtm_curve_select", "enable", "gtm_lightness_weight", "log_knee_slope", "log_knee_x_log", "pwl_knee_x_log",
        "pwl_knee_y_log", "pwl_max_log", "pwl_min_log", "gtm_rgb_coef", "shift_bit", "user_curve"}},
      {"Hist64", {"enable", "mode", "channel", "window", "rcoff", "gcoff", "bcoff", "class"}},
      {"Hist256", {"enable", "mode", "window", "class"}},
      {"CRgbIR",
       {"ccmatrix", "class", "dpcc_mid_th", "dpcc_th", "enable", "irbayer_pattern", "ir_threshold", "l_threshold",
        "out_rgb_pattern", "rccc_enable", "ir_raw_enable", "ir_path_select"}},
      {"CCpdv1", {"class", "expand_curve_x", "expand_curve_y", "expand_enable"}},
      {"CDgain", {"digital_gain_b", "class", "enable", "digital_gain_gb", "digital_gain_gr", "digital_gain_r"}},
      {"CGreenEqu", {"class", "enable", "threshold"}},
      {"CManualWb", {"class", "enable", "gain"}},
      {"CLscv2", {"class", "enable", "matrix", "x_size", "y_size"}},
  };
  Database database;
  auto document = simulatorDocumentOf(database);
  for (const Case& c : cases) {
    // One lookup serves both kinds of block: the same call finds automatic classes in the root and
    // manual ones inside the pipeline's driver list.
    const TJsonValue_t* pObject = writtenObject(document, c.pClass);
    // A null object would be passed on to keysOf, so a class that was not written ends the test
    // here, with its name in the message.
    ASSERT_NE(nullptr, pObject) << c.pClass;
    EXPECT_EQ(c.members, keysOf(pObject)) << c.pClass;
  }
  const TJsonValue_t* pWdr = writtenObject(document, "CWdrv5_1");
  // The size is asserted first because index 60 is read below. Together with the first and last
  // key it pins both ends of the object; the full list of the 61 names is kWdrKeys in the lens
  // shading and wide dynamic range test.
  ASSERT_EQ(61u, TJsonValue_size(pWdr));
  EXPECT_STREQ("class", TJsonValue_memberKey(pWdr, 0));
  EXPECT_STREQ("gammaup_curve_y", TJsonValue_memberKey(pWdr, 60));
  const TJsonValue_t* pDemosaic = writtenObject(document, "CDmscv2");
  ASSERT_EQ(56u, TJsonValue_size(pDemosaic));
  // The two inner positions, 9 and 22 of 56, catch a reordering that leaves the size unchanged:
  // moving a member from behind "class" to before it would push "class" to index 10.
  EXPECT_STREQ("class", TJsonValue_memberKey(pDemosaic, 9));
  EXPECT_STREQ("demosaic_enable", TJsonValue_memberKey(pDemosaic, 22));
  // A fresh auto record has no table in use.
  EXPECT_EQ("[]", render(TJsonValue_member2(writtenObject(document, "ABls"), "tables")));
  // A row with a null pLayout has no field table to write from. The only key expected of it is
  // classes.pMember, the key under which that list stores its class name, so the same check fits
  // both lists.
  for (const simulator::Classes& classes : {simulator::autoClasses(), simulator::manualClasses()}) {
    for (const simulator::ClassRow& row : classes) {
      if (row.pLayout != nullptr) continue;
      EXPECT_EQ(Strings{classes.pMember}, keysOf(writtenObject(document, row.pClass))) << row.pClass << " (pending)";
    }
  }
}

// Only tables counted by tableNumber are written, but the arrays inside a written table always
// have their full dimensions. The records are fresh apart from the counts, so the array sizes seen
// here come from the layout and not from the contents.
TEST(SimulatorDocument, TableObjectsHaveTheirMembersInOrderAtFullCapacity) {
  Database database;
  // The counts have to be set before the document is made, because it is built from the records as
  // they are at that moment. With a count of 0 "tables" would be empty and there would be no item
  // 0 to look at.
  database.query<TDatabaseAuto2DNoiseReduction_5_2_t>("A2DNR_5_2")->tableNumber = 1;
  database.query<TDatabaseAutoDeMosaic_2_t>("ADMSC_2")->tableNumber = 1;
  // Two tables are put in use here so that item 1 exists; the check on "ca_enable" then covers a
  // table other than the first.
  database.query<TDatabaseAutoEdgeEnhance_2_t>("AEE_2")->tableNumber = 2;
  auto document = simulatorDocumentOf(database);
  const TJsonValue_t* pTables = TJsonValue_member2(writtenObject(document, "A2dnrv5_1"), "tables");
  ASSERT_EQ(1u, TJsonValue_size(pTables));
  // The cast only satisfies the signature of TJsonValue_item, which takes a non-const value;
  // nothing is changed through the pointer.
  TJsonValue_t* pTable = TJsonValue_item(const_cast<TJsonValue_t*>(pTables), 0);
  EXPECT_EQ((Strings{"gains", "hdr", "luma_curve_x", "luma_curve_y", "pregamma_strength", "sigma", "strength"}), keysOf(pTable));
  // The curve is written as 20 rows of 12 values each, although no value was set in this table.
  EXPECT_EQ(20u, TJsonValue_size(TJsonValue_member2(pTable, "luma_curve_x")));
  EXPECT_EQ(12u, TJsonValue_size(TJsonValue_item(TJsonValue_member2(pTable, "luma_curve_x"), 0)));
  TJsonValue_t* pDemosaic = TJsonValue_item(TJsonValue_member2(writtenObject(document, "ADmscv2"), "tables"), 0);
  ASSERT_EQ(20u, TJsonValue_size(pDemosaic));
  EXPECT_STREQ("dmsc_denoise_strength", TJsonValue_memberKey(pDemosaic, 0));
  EXPECT_STREQ("gains", TJsonValue_memberKey(pDemosaic, 5));
  EXPECT_STREQ("hdr", TJsonValue_memberKey(pDemosaic, 6));
  TJsonValue_t* pEdge = TJsonValue_item(TJsonValue_member2(writtenObject(document, "Aeev1"), "tables"), 1);
  // These flags are written as the numbers 0 and 1, not as false and true, so twenty cleared flags
  // render as twenty zeros.
  EXPECT_EQ(std::string("[") + tunebank_test::repeated("0", 20) + "]", render(TJsonValue_member2(pEdge, "ca_enable")));
}

// What each kind of element changes: the records a document may touch, compared whole.
TEST(SimulatorDocument, ElementsLoadAsTheirClassesSay) {
  // A row gives the answer of the load and says which of two probe fields it may change. With both
  // flags false the load has to leave both fields at their fresh values, even where the answer is
  // success.
  struct Case {
    const char* pName;
    const char* pDocument;
    int answer;
    bool changesBls;      // "BLS" bitWidth becomes 7
    bool changesAbls;     // "ABLS" enable becomes true
  };
  // Dispatch depends on the place, the key and the exact spelling together: automatic names count
  // only under "classname" in the root, manual names only under "class" inside "driver". Anything
  // else is passed over with success, so "abls" loads without error and ABLS keeps enable false. A
  // document without a usable root array is likewise accepted and changes nothing.
  const Case cases[] = {
      {"an auto object", R"({"root": [{"classname": "ABls", "enable": true}]})", RET_SUCCESS, false, true},
      {"a manual block", R"({"root": [{"driver": [{"class": "Bls", "bitWidth": 7}]}]})", RET_SUCCESS, true, false},
      {"an unknown class", R"({"root": [{"classname": "ABlsX", "enable": true}]})", RET_SUCCESS, false, false},
      {"an empty class", R"({"root": [{"classname": "", "enable": true}]})", RET_SUCCESS, false, false},
      {"a wrongly cased auto class", R"({"root": [{"classname": "abls", "enable": true}]})", RET_SUCCESS, false, false},
      {"a wrongly cased manual class", R"({"root": [{"driver": [{"class": "BLS", "bitWidth": 7}]}]})", RET_SUCCESS, false, false},
      {"a manual class in root", R"({"root": [{"classname": "Bls", "bitWidth": 7}]})", RET_SUCCESS, false, false},
      {"an auto class in driver", R"({"root": [{"driver": [{"class": "ABls", "enable": true}]}]})", RET_SUCCESS, false, false},
      {"a class that is not text", R"({"root": [{"classname": 5, "enable": true}]})", RET_SUCCESS, false, false},
      {"elements that are not objects", R"({"root": [5, "ABls", [1], {"classname": "ABls", "enable": true}]})", RET_SUCCESS,
       false, true},
      {"a root that is an object", R"({"root": {"classname": "ABls", "enable": true}})", RET_SUCCESS, false, false},
      {"a root that is a string", R"({"root": "ABls"})", RET_SUCCESS, false, false},
      {"no root", R"({})", RET_SUCCESS, false, false},
      // The failing pipeline object is reported; the elements after it are still read.
      {"a driver that is an object", R"({"root": [{"driver": {"class": "Bls"}, "enable": true}, {"classname": "ABls", "enable": true}]})",
       RET_INVALID_PARM, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    // Each row gets a fresh database, so a change made by one document cannot hide or fake the
    // effect of the next.
    Database database;
    // The raw bytes of both records the pipeline object can reach are kept before the load.
    // Comparing them afterwards shows any stray write, including one from the "enable" that stands
    // beside the malformed "driver" or beside a class that is not recognised.
    const std::string misc = tunebank_test::bytesOf(*database.query<TDatabaseMisc_t>("MISC"));
    const std::string driver = tunebank_test::bytesOf(*database.query<TDatabaseMetaDriver_t>("IOControl"));
    EXPECT_EQ(c.answer, load(database, c.pDocument));
    // A fresh BLS record has a bitWidth of 12, so 7 can only have come from the document.
    EXPECT_EQ(c.changesBls ? 7 : 12, database.query<TDatabaseBlackLevelSubtraction_t>("BLS")->bitWidth);
    EXPECT_EQ(c.changesAbls, database.query<TDatabaseAutoBlackLevelSubtraction_t>("ABLS")->enable);
    EXPECT_EQ(misc, tunebank_test::bytesOf(*database.query<TDatabaseMisc_t>("MISC")));
    EXPECT_EQ(driver, tunebank_test::bytesOf(*database.query<TDatabaseMetaDriver_t>("IOControl")));
  }
}

// Objects are applied in document order, and a member that an object leaves out keeps its earlier
// value. Damping goes from 0.5 to 0.25, while enable stays true because the second Accm object
// does not mention it.
TEST(SimulatorDocument, LaterObjectsOfAClassOverwriteOnlyTheMembersTheyHold) {
  Database database;
  EXPECT_EQ(RET_SUCCESS, load(database, R"({"root": [{"classname": "Accm", "enable": true, "damping": 0.5},
                                                    {"classname": "Accm", "damping": 0.25},
                                                    {"nr_reloc": true}, {"dpccRawEnable": true}]})"));
  auto* pAccm = database.query<TDatabaseAutoColorCorrectionMatrix_1_1_t>("ACCM_1_1");
  EXPECT_TRUE(pAccm->enable);
  // 0.25 is exactly representable in binary, which makes the exact comparison of floats valid.
  EXPECT_EQ(0.25f, pAccm->damping);
  EXPECT_STREQ("Accm", pAccm->class_);
  auto* pMisc = database.query<TDatabaseMisc_t>("MISC");
  // The two flags arrive in two separate pipeline objects, and reading the second must not reset
  // what the first one set.
  EXPECT_TRUE(pMisc->nrReloc);
  EXPECT_TRUE(pMisc->dpccRawEnable);
  // One "nr_reloc" member sets the flag in two records, MISC and IOControl; code that reads either
  // of them sees the loaded value.
  EXPECT_TRUE(database.query<TDatabaseMetaDriver_t>("IOControl")->nrReloc);
}

// The loads below run on one database and build on each other: each one starts from what the
// previous one left, so their order matters.
TEST(SimulatorPipeline, TheSharedMemberAndTheSubObjects) {
  Database database;
  auto* pMisc = database.query<TDatabaseMisc_t>("MISC");
  auto* pDriver = database.query<TDatabaseMetaDriver_t>("IOControl");
  // Only the copy in IOControl is set. The "true" found in the document therefore shows that
  // saving takes "nr_reloc" from there and not from MISC.
  pDriver->nrReloc = true;
  auto document = simulatorDocumentOf(database);
  EXPECT_EQ("true", render(TJsonValue_member2(pipelineOf(document), "nr_reloc")));
  // Saving does not bring the two copies into line; MISC receives the value only when a document
  // is loaded.
  EXPECT_FALSE(pMisc->nrReloc);

  // The last path slot and a late crop entry are filled so that the next loads show whether old
  // contents are kept or cleared. A document without "input" must keep both.
  pDriver->input.crop[3] = 9;
  strcpy(pDriver->input.path[9], "kept");
  EXPECT_EQ(RET_SUCCESS, load(database, R"({"root": [{"enable": true}]})"));
  EXPECT_EQ(9, pDriver->input.crop[3]);
  EXPECT_TRUE(pDriver->enable);
  // Twelve paths for ten slots: the load succeeds, slot 9 takes the tenth text and the last two
  // are dropped.
  const std::string twelve = tunebank_test::repeated(R"("p")", 12);
  EXPECT_EQ(RET_SUCCESS, load(database, R"({"root": [{"input": {"crop": [1, 2], "path": [)" + twelve + "]}}]}"));
  EXPECT_EQ(1, pDriver->input.crop[0]);
  EXPECT_EQ(2, pDriver->input.crop[1]);
  // An array that is present replaces the whole field. Crop [1, 2] sets the first two entries and
  // zeroes the rest, so the 9 stored earlier is gone.
  EXPECT_EQ(0, pDriver->input.crop[3]);
  EXPECT_STREQ("p", pDriver->input.path[9]);
  EXPECT_EQ(RET_SUCCESS, load(database, R"({"root": [{"input": {"path": ["a", "b", "c"]}}]})"));
  // Three paths fill slots 0 to 2, and the slots behind them are cleared, so slot 3 no longer
  // holds the "p" of the previous load.
  EXPECT_STREQ("c", pDriver->input.path[2]);
  EXPECT_STREQ("", pDriver->input.path[3]);
}

// Shapes: integer flags, low bytes, cut and zero-filled arrays, signed patterns, kept texts.

}  // namespace

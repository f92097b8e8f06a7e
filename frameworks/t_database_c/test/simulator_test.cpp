// The simulator layout: the document a fresh database writes, the dispatch of the elements a
// document may hold, the block shapes, the round trips through both layouts, and the metadata
// document with its fallback to the standard one.
#include <cstdio>
#include <cstring>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_testing.h"
#include "tunebank_field_testing.h"
#include "protocol/simulator/protocol_simulator.h"
#include "record.h"

using tunebank_test::Database;
using tunebank_test::keysOf;
using tunebank_test::parse;
using tunebank_test::render;

namespace {

using namespace tunebank;
using Strings = std::vector<std::string>;

Strings classesOf(const TJsonValue_t* pArray, const char* pMember) {
  Strings classes;
  for (size_t i = 0; i < TJsonValue_size(pArray); ++i) {
    const char* pClass = TJsonValue_asString(TJsonValue_member2(TJsonValue_item(const_cast<TJsonValue_t*>(pArray), i), pMember));
    classes.push_back(pClass != nullptr ? pClass : "");
  }
  return classes;
}

tunebank_test::Json simulatorDocumentOf(const Database& database) {
  auto document = tunebank_test::object();
  EXPECT_EQ(RET_SUCCESS, TDatabaseProtocolSimulator_serialize(database.handle(), document.get()));
  return document;
}

TJsonValue_t* rootOf(const tunebank_test::Json& document) {
  return TJsonValue_member2(document.get(), "root");
}

TJsonValue_t* pipelineOf(const tunebank_test::Json& document) {
  TJsonValue_t* pRoot = rootOf(document);
  return TJsonValue_item(pRoot, TJsonValue_size(pRoot) - 1);
}

// Reads a document text into the database; the answer of the parse.
int load(const Database& database, const std::string& text) {
  auto document = parse(text);
  return TDatabaseProtocolSimulator_parse(database.handle(), document.get());
}

// The object that the frame writes for a class.
const TJsonValue_t* writtenObject(const tunebank_test::Json& document, const std::string& name) {
  for (TJsonValue_t* pArray : {rootOf(document), TJsonValue_member2(pipelineOf(document), "driver")}) {
    for (size_t i = 0; i < TJsonValue_size(pArray); ++i) {
      TJsonValue_t* pItem = TJsonValue_item(pArray, i);
      for (const char* pMember : {"classname", "class"}) {
        const char* pClass = TJsonValue_asString(TJsonValue_member2(pItem, pMember));
        if (pClass != nullptr && name == pClass) return pItem;
      }
    }
  }
  return nullptr;
}

TEST(SimulatorDocument, AFreshDatabaseWritesEveryClassInTableOrderWithTheMembersInTheirPlaces) {
  Database database;
  auto document = simulatorDocumentOf(database);
  TJsonValue_t* pRoot = rootOf(document);
  ASSERT_EQ(TJsonValueType_Array, pRoot->type);
  const Strings autoOrder = {"A2dnrv5_1", "AdaptiveAe", "ABls",    "Accm",      "ACproc",       "ADpcc",
                             "ADmscv2",   "Aeev1",      "AGamma64", "AGreenEqu", "AGtmv1",       "ALscv2",
                             "Awbv3",     "AWdrv51",    "AutoWorkMode", "IspController", "SensorController", ""};
  EXPECT_EQ(autoOrder, classesOf(pRoot, "classname"));
  TJsonValue_t* pPipeline = pipelineOf(document);
  EXPECT_EQ((Strings{"nr_reloc", "dpccRawEnable", "driver", "enable", "id", "input", "output"}), keysOf(pPipeline));
  const Strings manualOrder = {"C2dnrv5_1", "C3Av2Interface", "ExpV2",  "Bls",      "CCcm",      "CCproc", "CCpdv1",
                               "CDpcc",     "CDmscv2",        "CDgain", "CEEv1",    "CGamma64",  "CGtm",   "CGreenEqu",
                               "Hist64",    "Hist256",        "CLscv2", "CRgbIR",   "CManualWb", "CWdrv5_1"};
  EXPECT_EQ(manualOrder, classesOf(TJsonValue_member2(pPipeline, "driver"), "class"));
  EXPECT_EQ((Strings{"bayer_pattern", "bit", "crop", "frames", "height", "path", "metadata_info", "start_frame", "width"}),
            keysOf(TJsonValue_member2(pPipeline, "input")));
  EXPECT_EQ((Strings{"dump_yuv_video", "height", "jpg_file", "path", "video_file", "width", "yuv_file", "format", "dataBits",
                     "yuvOrder", "alpha", "dumpStatistic"}),
            keysOf(TJsonValue_member2(pPipeline, "output")));
  EXPECT_EQ(10u, TJsonValue_size(TJsonValue_member2(TJsonValue_member2(pPipeline, "input"), "path")));
}

// The members of every written object in their order; a block whose layout is built by its
// record's owner is written with its class alone until then.
TEST(SimulatorDocument, EachBlockObjectHasItsMembersInTheirOrder) {
  struct Case {
    const char* pClass;
    Strings members;
  };
  const Strings autoTop = {"classname", "enable", "tables"};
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
    const TJsonValue_t* pObject = writtenObject(document, c.pClass);
    ASSERT_NE(nullptr, pObject) << c.pClass;
    EXPECT_EQ(c.members, keysOf(pObject)) << c.pClass;
  }
  const TJsonValue_t* pWdr = writtenObject(document, "CWdrv5_1");
  ASSERT_EQ(61u, TJsonValue_size(pWdr));
  EXPECT_STREQ("class", TJsonValue_memberKey(pWdr, 0));
  EXPECT_STREQ("gammaup_curve_y", TJsonValue_memberKey(pWdr, 60));
  const TJsonValue_t* pDemosaic = writtenObject(document, "CDmscv2");
  ASSERT_EQ(56u, TJsonValue_size(pDemosaic));
  EXPECT_STREQ("class", TJsonValue_memberKey(pDemosaic, 9));
  EXPECT_STREQ("demosaic_enable", TJsonValue_memberKey(pDemosaic, 22));
  // A fresh auto record has no table in use.
  EXPECT_EQ("[]", render(TJsonValue_member2(writtenObject(document, "ABls"), "tables")));
  for (const simulator::Classes& classes : {simulator::autoClasses(), simulator::manualClasses()}) {
    for (const simulator::ClassRow& row : classes) {
      if (row.pLayout != nullptr) continue;
      EXPECT_EQ(Strings{classes.pMember}, keysOf(writtenObject(document, row.pClass))) << row.pClass << " (pending)";
    }
  }
}

TEST(SimulatorDocument, TableObjectsHaveTheirMembersInOrderAtFullCapacity) {
  Database database;
  database.query<TDatabaseAuto2DNoiseReduction_5_2_t>("A2DNR_5_2")->tableNumber = 1;
  database.query<TDatabaseAutoDeMosaic_2_t>("ADMSC_2")->tableNumber = 1;
  database.query<TDatabaseAutoEdgeEnhance_2_t>("AEE_2")->tableNumber = 2;
  auto document = simulatorDocumentOf(database);
  const TJsonValue_t* pTables = TJsonValue_member2(writtenObject(document, "A2dnrv5_1"), "tables");
  ASSERT_EQ(1u, TJsonValue_size(pTables));
  TJsonValue_t* pTable = TJsonValue_item(const_cast<TJsonValue_t*>(pTables), 0);
  EXPECT_EQ((Strings{"gains", "hdr", "luma_curve_x", "luma_curve_y", "pregamma_strength", "sigma", "strength"}), keysOf(pTable));
  EXPECT_EQ(20u, TJsonValue_size(TJsonValue_member2(pTable, "luma_curve_x")));
  EXPECT_EQ(12u, TJsonValue_size(TJsonValue_item(TJsonValue_member2(pTable, "luma_curve_x"), 0)));
  TJsonValue_t* pDemosaic = TJsonValue_item(TJsonValue_member2(writtenObject(document, "ADmscv2"), "tables"), 0);
  ASSERT_EQ(20u, TJsonValue_size(pDemosaic));
  EXPECT_STREQ("dmsc_denoise_strength", TJsonValue_memberKey(pDemosaic, 0));
  EXPECT_STREQ("gains", TJsonValue_memberKey(pDemosaic, 5));
  EXPECT_STREQ("hdr", TJsonValue_memberKey(pDemosaic, 6));
  TJsonValue_t* pEdge = TJsonValue_item(TJsonValue_member2(writtenObject(document, "Aeev1"), "tables"), 1);
  EXPECT_EQ(std::string("[") + tunebank_test::repeated("0", 20) + "]", render(TJsonValue_member2(pEdge, "ca_enable")));
}

// What each kind of element changes: the records a document may touch, compared whole.
TEST(SimulatorDocument, ElementsLoadAsTheirClassesSay) {
  struct Case {
    const char* pName;
    const char* pDocument;
    int answer;
    bool changesBls;      // "BLS" bitWidth becomes 7
    bool changesAbls;     // "ABLS" enable becomes true
  };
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
    Database database;
    const std::string misc = tunebank_test::bytesOf(*database.query<TDatabaseMisc_t>("MISC"));
    const std::string driver = tunebank_test::bytesOf(*database.query<TDatabaseMetaDriver_t>("IOControl"));
    EXPECT_EQ(c.answer, load(database, c.pDocument));
    EXPECT_EQ(c.changesBls ? 7 : 12, database.query<TDatabaseBlackLevelSubtraction_t>("BLS")->bitWidth);
    EXPECT_EQ(c.changesAbls, database.query<TDatabaseAutoBlackLevelSubtraction_t>("ABLS")->enable);
    EXPECT_EQ(misc, tunebank_test::bytesOf(*database.query<TDatabaseMisc_t>("MISC")));
    EXPECT_EQ(driver, tunebank_test::bytesOf(*database.query<TDatabaseMetaDriver_t>("IOControl")));
  }
}

TEST(SimulatorDocument, LaterObjectsOfAClassOverwriteOnlyTheMembersTheyHold) {
  Database database;
  EXPECT_EQ(RET_SUCCESS, load(database, R"({"root": [{"classname": "Accm", "enable": true, "damping": 0.5},
                                                    {"classname": "Accm", "damping": 0.25},
                                                    {"nr_reloc": true}, {"dpccRawEnable": true}]})"));
  auto* pAccm = database.query<TDatabaseAutoColorCorrectionMatrix_1_1_t>("ACCM_1_1");
  EXPECT_TRUE(pAccm->enable);
  EXPECT_EQ(0.25f, pAccm->damping);
  EXPECT_STREQ("Accm", pAccm->class_);
  auto* pMisc = database.query<TDatabaseMisc_t>("MISC");
  EXPECT_TRUE(pMisc->nrReloc);
  EXPECT_TRUE(pMisc->dpccRawEnable);
  EXPECT_TRUE(database.query<TDatabaseMetaDriver_t>("IOControl")->nrReloc);
}

TEST(SimulatorPipeline, TheSharedMemberAndTheSubObjects) {
  Database database;
  auto* pMisc = database.query<TDatabaseMisc_t>("MISC");
  auto* pDriver = database.query<TDatabaseMetaDriver_t>("IOControl");
  pDriver->nrReloc = true;
  auto document = simulatorDocumentOf(database);
  EXPECT_EQ("true", render(TJsonValue_member2(pipelineOf(document), "nr_reloc")));
  EXPECT_FALSE(pMisc->nrReloc);

  pDriver->input.crop[3] = 9;
  strcpy(pDriver->input.path[9], "kept");
  EXPECT_EQ(RET_SUCCESS, load(database, R"({"root": [{"enable": true}]})"));
  EXPECT_EQ(9, pDriver->input.crop[3]);
  EXPECT_TRUE(pDriver->enable);
  const std::string twelve = tunebank_test::repeated(R"("p")", 12);
  EXPECT_EQ(RET_SUCCESS, load(database, R"({"root": [{"input": {"crop": [1, 2], "path": [)" + twelve + "]}}]}"));
  EXPECT_EQ(1, pDriver->input.crop[0]);
  EXPECT_EQ(2, pDriver->input.crop[1]);
  EXPECT_EQ(0, pDriver->input.crop[3]);
  EXPECT_STREQ("p", pDriver->input.path[9]);
  EXPECT_EQ(RET_SUCCESS, load(database, R"({"root": [{"input": {"path": ["a", "b", "c"]}}]})"));
  EXPECT_STREQ("c", pDriver->input.path[2]);
  EXPECT_STREQ("", pDriver->input.path[3]);
}

// Shapes: integer flags, low bytes, cut and zero-filled arrays, signed patterns, kept texts.
TEST(SimulatorBlocks, MembersAreReadAsTheirShapesSay) {
  Database database;
  auto* p2dnr = database.query<TDatabase2DNoiseReduction_5_2_t>("2DNR_5_2");
  auto* pBls = database.query<TDatabaseBlackLevelSubtraction_t>("BLS");
  auto* pDemosaic = database.query<TDatabaseDeMosaic_2_t>("DMSC_2");
  auto* pEdge = database.query<TDatabaseAutoEdgeEnhance_2_t>("AEE_2");
  auto* pMode = database.query<TDatabaseAutoWorkMode_t>("AWM");
  auto* pIsp = database.query<TDatabaseIsp_t>("ISP");
  auto* pInterface = database.query<TDatabase3AInterface_2_t>("3AI_2");
  pIsp->hwId = 77;
  EXPECT_EQ(RET_SUCCESS,
            load(database, R"({"root": [{"classname": "AutoWorkMode", "workMode": 257},
              {"classname": "IspController", "enable": true},
              {"classname": "Aeev1", "tables": [{"ca_enable": [true, 0, 1], "ee_uv_gain": [70000], "ca_curve": [[1, 2], [3]]}]},
              {"driver": [{"class": "C2dnrv5_1", "enable": 256, "luma_ctrl_en": true, "luma_curve_x": [1, 2, 3, 4, 5]},
                          {"class": "Bls", "bitWidth": 300},
                          {"class": "CDmscv2", "enable": true, "center_h_offs": -5, "dmsc_skin_cb_thr_min": 65531},
                          {"class": "C3Av2Interface", "awb_enable": true, "xml": ")" + std::string(300, 'x') + R"(",
                           "metadata_awb_gains_array": [[1, 2, 3, 4, 5], [6], [7], [8], [9], [10], [11], [12]]}]}]})"));
  EXPECT_EQ(1, pMode->autoWorkMode);
  EXPECT_TRUE(pIsp->enable);
  EXPECT_EQ(77u, pIsp->hwId);
  EXPECT_EQ(1u, pEdge->tableNumber);
  EXPECT_EQ((std::vector<bool>{true, false, true, false}),
            (std::vector<bool>{pEdge->tables[0].caEnable[0], pEdge->tables[0].caEnable[1], pEdge->tables[0].caEnable[2],
                               pEdge->tables[0].caEnable[3]}));
  EXPECT_EQ(4464, pEdge->tables[0].eeUVGain[0]);
  EXPECT_EQ(2, pEdge->tables[0].caCurve[0][1]);
  EXPECT_EQ(3, pEdge->tables[0].caCurve[1][0]);
  EXPECT_EQ(0, pEdge->tables[0].caCurve[2][0]);
  EXPECT_FALSE(p2dnr->enable);
  EXPECT_TRUE(p2dnr->lumaCtrolEnable);
  EXPECT_EQ(5, p2dnr->lumaCurveX[4]);
  EXPECT_EQ(0, p2dnr->lumaCurveX[5]);
  EXPECT_STREQ("C2dnrv5_1", p2dnr->class_);
  EXPECT_EQ(44, pBls->bitWidth);
  // "enable" is not the demosaic's switch.
  EXPECT_FALSE(pDemosaic->enable);
  EXPECT_EQ(-5, pDemosaic->cacCfgCenterHoffs);
  EXPECT_EQ(-5, pDemosaic->dmscSkinCbThrMin);
  EXPECT_TRUE(pInterface->awbEnable);
  EXPECT_STREQ("C3Av2Interface", pInterface->class_);
  // A text longer than its field is cut and stays a text.
  EXPECT_EQ(255u, strlen(pInterface->xml));
  EXPECT_EQ(10.0f, pInterface->metadataAwbGains[5][0]);
  EXPECT_EQ(4.0f, pInterface->metadataAwbGains[0][3]);
  EXPECT_EQ(0.0f, pInterface->metadataAwbGains[1][1]);

  auto document = simulatorDocumentOf(database);
  EXPECT_EQ("65531", render(TJsonValue_member2(writtenObject(document, "CDmscv2"), "center_h_offs")));
  EXPECT_EQ("0", render(TJsonValue_member2(writtenObject(document, "C2dnrv5_1"), "enable")));
  EXPECT_EQ("1", render(TJsonValue_member2(writtenObject(document, "C2dnrv5_1"), "luma_ctrl_en")));
  EXPECT_EQ("true", render(TJsonValue_member2(writtenObject(document, "IspController"), "enable")));
}

// One member of one block object, read into a fresh database and written back.
TEST(SimulatorBlocks, EachShapeReadsAndWritesAsItsPartSays) {
  struct Case {
    const char* pClass;
    const char* pMember;  // as read
    const char* pWritten; // the member as written back, compact
  };
  const Case cases[] = {
      {"Accm", R"("damping": 0.1234567)", R"("damping":0.123456)"},
      {"CCcm", R"("ccmatrix": [0.1234567])", R"("ccmatrix":[0.123457,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0])"},
      {"CDpcc", R"("pg_fac": [[1], [2], [3]])", R"("pg_fac":[[1,0,0],[2,0,0]])"},
      {"CDpcc", R"("pg_fac": [[1, 2, 3, 4]])", R"("pg_fac":[[1,2,3],[0,0,0]])"},
      {"CEEv1", R"("ca_en": 1)", R"("ca_en":true)"},
      {"CEEv1", R"("enable": false)", R"("enable":0)"},
      {"CGamma64", R"("standard_val": 2.2)", R"("standard_val":2.2)"},
      {"C2dnrv5_1", R"("luma_curve_x": 7)", R"("luma_curve_x":[0,0,0,0,0,0,0,0,0,0,0,0])"},
      {"ADpcc", R"("auto_mode_select": 300)", R"("auto_mode_select":44)"},
      {"CCproc", R"("yuvRange": 4294967295)", R"("yuvRange":4294967295)"},
      {"C3Av2Interface", R"("lsc_version": 65537)", R"("lsc_version":1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pClass) + " " + c.pMember);
    Database database;
    const bool isAuto = c.pClass[0] == 'A';
    const std::string object = std::string("{\"") + (isAuto ? "classname" : "class") + "\": \"" + c.pClass + "\", " + c.pMember + "}";
    EXPECT_EQ(RET_SUCCESS, load(database, isAuto ? R"({"root": [)" + object + "]}" : R"({"root": [{"driver": [)" + object + "]}]}"));
    auto document = simulatorDocumentOf(database);
    const std::string written = render(writtenObject(document, c.pClass));
    EXPECT_NE(std::string::npos, std::regex_replace(written, std::regex("\\s"), "").find(c.pWritten)) << written;
  }
}

TEST(SimulatorBlocks, TablesAreCountedAndClampedToTheirCapacity) {
  Database database;
  auto* pAuto = database.query<TDatabaseAuto2DNoiseReduction_5_2_t>("A2DNR_5_2");
  pAuto->tableIdx = 3;
  pAuto->tables[4].sigma[0] = 2.5f;
  const std::string many = tunebank_test::repeated(R"({"gains": [1, 2, 3, 4], "sigma": [0.5]})", 25);
  EXPECT_EQ(RET_SUCCESS, load(database, R"({"root": [{"classname": "A2dnrv5_1", "tables": [)" + many + "]}]}"));
  EXPECT_EQ(20u, pAuto->tableNumber);
  EXPECT_EQ(3u, pAuto->tableIdx);
  EXPECT_EQ(4.0f, pAuto->tables[19].gain[3]);
  EXPECT_EQ(0.0f, pAuto->tables[19].gain[4]);
  EXPECT_EQ(RET_SUCCESS, load(database, R"({"root": [{"classname": "A2dnrv5_1", "tables": [{}, 5, {}]}]})"));
  EXPECT_EQ(3u, pAuto->tableNumber);
  EXPECT_EQ(0.5f, pAuto->tables[4].sigma[0]);
  EXPECT_EQ(RET_SUCCESS, load(database, R"({"root": [{"classname": "A2dnrv5_1"}]})"));
  EXPECT_EQ(0u, pAuto->tableNumber);
  // A count beyond the capacity is written as the capacity.
  pAuto->tableNumber = 1000;
  auto document = simulatorDocumentOf(database);
  EXPECT_EQ(20u, TJsonValue_size(TJsonValue_member2(writtenObject(document, "A2dnrv5_1"), "tables")));
}

// Tone mapping, histograms and RGB-IR: the curve set beside the tables, doubles and single
// floats, the histograms' Boolean enable and untouched bins, low bytes.
TEST(SimulatorBlocks, ToneHistogramAndRgbIrMembersAreReadAsTheirShapesSay) {
  Database database;
  auto* pAuto = database.query<TDatabaseAutoGlobalToneMapping_t>("AGTM");
  auto* pGtm = database.query<TDatabaseGlobalToneMapping_t>("GTM");
  auto* pHistogram = database.query<TDatabaseHistogram_t>("HTG");
  auto* pRgbir = database.query<TDatabaseRgbInfraredRadiation_2_1_t>("RGBIR_2_1");
  pAuto->tableNumber = 4;
  pAuto->tables[0].edrLevel = 9;
  pAuto->tables[0].curveCfgUserCurve[0][128] = 5;
  pHistogram->bin[31] = 17;
  const std::string strength = tunebank_test::repeated("[" + tunebank_test::repeated("0.25", 20) + "]", 20);
  const std::string curve = tunebank_test::repeated("[" + tunebank_test::repeated("7", 100) + "]", 20);
  EXPECT_EQ(RET_SUCCESS,
            load(database, R"({"root": [{"classname": "AGtmv1", "gtm_curve_mode": 1, "hist_strength": 0.5,
                 "tables": [{"hist_strength": [)" + strength + R"(], "user_curve": [)" + curve + R"(], "edr": [1, 2]}]},
              {"driver": [{"class": "CGtm", "pwl_knee_x_log": 0.12345678, "log_knee_slope": 0.12345678,
                           "user_curve": [)" + tunebank_test::repeated("3", 130) + R"(], "gtm_color_weight": [1, 2, 300],
                           "enable": 1},
                          {"class": "Hist64", "enable": 1, "window": [1, 2], "rcoff": 0.5},
                          {"class": "CRgbIR", "ir_threshold": 4294967296, "l_threshold": 9, "rccc_enable": 1}]}]})"));
  EXPECT_EQ(1u, pAuto->tableNumber);
  EXPECT_EQ(1, pAuto->gtmCurveInfo.gtmCurveMode);
  EXPECT_EQ(0.5f, pAuto->gtmCurveInfo.histStrength);
  EXPECT_EQ(0.25f, pAuto->tables[0].histStrength[19][19]);
  EXPECT_EQ(7u, pAuto->tables[0].curveCfgUserCurve[19][99]);
  EXPECT_EQ(0u, pAuto->tables[0].curveCfgUserCurve[0][128]);
  EXPECT_EQ(9, pAuto->tables[0].edrLevel);
  EXPECT_EQ(2.0f, pAuto->tables[0].edr[1]);
  EXPECT_EQ(0.12345678, pGtm->curveCfgPwlKneeXLog);
  EXPECT_EQ(3u, pGtm->curveCfgUserCurve[128]);
  EXPECT_EQ(44, pGtm->colorWeiCfgGtmColorWeight[2]);
  EXPECT_TRUE(pGtm->enable);
  EXPECT_TRUE(pHistogram->enable);
  EXPECT_EQ(2, pHistogram->window[1]);
  EXPECT_EQ(0, pHistogram->window[2]);
  EXPECT_EQ(17u, pHistogram->bin[31]);
  EXPECT_EQ(0u, pRgbir->irThr);
  EXPECT_EQ(9u, pRgbir->lThr);
  EXPECT_TRUE(pRgbir->rcccEnable);

  auto document = simulatorDocumentOf(database);
  const TJsonValue_t* pCgtm = writtenObject(document, "CGtm");
  EXPECT_EQ(0.12345678, TJsonValue_asFloat(TJsonValue_member2(pCgtm, "pwl_knee_x_log")));
  EXPECT_EQ(0.123456, TJsonValue_asFloat(TJsonValue_member2(pCgtm, "log_knee_slope")));
  EXPECT_EQ("1", render(TJsonValue_member2(pCgtm, "enable")));
  EXPECT_EQ("true", render(TJsonValue_member2(writtenObject(document, "Hist64"), "enable")));
  EXPECT_EQ(nullptr, TJsonValue_member2(writtenObject(document, "Hist64"), "bin"));
  const TJsonValue_t* pAgtm = writtenObject(document, "AGtmv1");
  EXPECT_EQ("0.5", render(TJsonValue_member2(pAgtm, "hist_strength")));
  TJsonValue_t* pTable = TJsonValue_item(TJsonValue_member2(pAgtm, "tables"), 0);
  EXPECT_EQ(nullptr, TJsonValue_member2(pTable, "edrLevel"));
  EXPECT_EQ((Strings{"bwcor_max_log", "bwcor_min_log", "edr", "gains", "gtm_color_weight", "hdr", "hist_contrast_limit_level",
                     "hist_hlc_factor", "hist_luma_preserve_weight", "hist_luma_weight", "hist_max_gain", "hist_min_gain",
                     "hist_strength", "user_curve"}),
            keysOf(pTable));
  // Without "tables" no table is in use; the curve set is still read.
  EXPECT_EQ(RET_SUCCESS, load(database, R"({"root": [{"classname": "AGtmv1", "gtm_curve_mode": 2}]})"));
  EXPECT_EQ(0u, pAuto->tableNumber);
  EXPECT_EQ(2, pAuto->gtmCurveInfo.gtmCurveMode);
  EXPECT_EQ(0.5f, pAuto->gtmCurveInfo.histStrength);
}

// Auto exposure and exposure statistics: keys unlike their fields, the anti-flicker period read
// under both spellings, cut and cleared arrays, counts as read, and the window array.
TEST(SimulatorBlocks, ExposureMembersAreReadAsTheirShapesSay) {
  Database database;
  auto* pAe = database.query<TDatabaseAutoExposure_4_t>("AE_4");
  auto* pAes = database.query<TDatabaseAutoExposureStatistics_2_t>("AES_2");
  pAe->expv2WindowWeight[1023] = 9;
  pAe->roiWindow[24][4] = 9;
  pAe->meanluma = 7;
  pAe->expV3RoiWindowWeight[3] = 5;
  pAes->statistics.data[0] = 11;
  EXPECT_EQ(RET_SUCCESS,
            load(database, R"({"root": [{"classname": "AdaptiveAe", "antiFlikerMode": 2, "expV2WindowWeight": [)" +
                               tunebank_test::repeated("0.5", 100) + R"(], "roiWindow": [[1, 2, 3, 4, 5]], "roiNumber": 200,
                 "motionThreshold": 0.25, "maxExpForExlight": 3, "lowLightLinearRepress": [1.5], "useDefinedPerious": 100,
                 "meanluma": 1, "expV3RoiWindowWeight": [1]},
              {"driver": [{"class": "ExpV2", "enable": true, "inputSelect": 2, "window": [16, 8, 640, 480],
                           "data": [5]}]}]})"));
  EXPECT_EQ(2, pAe->antiFlickerModePeriod);
  EXPECT_EQ(0.5f, pAe->expv2WindowWeight[99]);
  EXPECT_EQ(0.0f, pAe->expv2WindowWeight[100]);
  EXPECT_EQ(0.0f, pAe->expv2WindowWeight[1023]);
  EXPECT_EQ(5.0f, pAe->roiWindow[0][4]);
  EXPECT_EQ(0.0f, pAe->roiWindow[24][4]);
  EXPECT_EQ(200, pAe->roiNum);
  EXPECT_EQ(0.25f, pAe->motionThr);
  EXPECT_EQ(3.0f, pAe->expForExlightMax);
  EXPECT_EQ(1.5f, pAe->lowlightLinearRepress[0]);
  EXPECT_EQ(100.0f, pAe->antiFlickerModeUserDef);
  EXPECT_STREQ("AdaptiveAe", pAe->class_);
  // Neither the result nor the second region's window weights are in the layout.
  EXPECT_EQ(7.0f, pAe->meanluma);
  EXPECT_EQ(5.0f, pAe->expV3RoiWindowWeight[3]);
  EXPECT_TRUE(pAes->enable);
  EXPECT_EQ(2, pAes->inputSelect);
  EXPECT_EQ(16, pAes->rectangle.offset.x);
  EXPECT_EQ(8, pAes->rectangle.offset.y);
  EXPECT_EQ(640, pAes->rectangle.width);
  EXPECT_EQ(480, pAes->rectangle.height);
  EXPECT_EQ(11u, pAes->statistics.data[0]);

  auto document = simulatorDocumentOf(database);
  const TJsonValue_t* pAeObject = writtenObject(document, "AdaptiveAe");
  EXPECT_STREQ("classname", TJsonValue_memberKey(pAeObject, 5));
  EXPECT_EQ("2", render(TJsonValue_member2(pAeObject, "antiFlikerMode")));
  EXPECT_EQ("100.0", render(TJsonValue_member2(pAeObject, "FlickerUseDefinedPeriodus")));
  EXPECT_EQ(nullptr, TJsonValue_member2(pAeObject, "useDefinedPerious"));
  const TJsonValue_t* pAesObject = writtenObject(document, "ExpV2");
  EXPECT_EQ("[16,8,640,480]", render(TJsonValue_member2(pAesObject, "window")));

  // The period comes back from the layout's own document; the simulator's spelling wins.
  pAe->antiFlickerModePeriod = 0;
  Database other;
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolSimulator_parse(other.handle(), document.get()));
  EXPECT_EQ(100.0f, other.query<TDatabaseAutoExposure_4_t>("AE_4")->antiFlickerModeUserDef);
  EXPECT_EQ(RET_SUCCESS, load(other, R"({"root": [{"classname": "AdaptiveAe", "FlickerUseDefinedPeriodus": 3,
                                             "useDefinedPerious": 4}]})"));
  EXPECT_EQ(4.0f, other.query<TDatabaseAutoExposure_4_t>("AE_4")->antiFlickerModeUserDef);

  // A window left out (or empty) keeps the rectangle; a short one zeroes what it lacks.
  struct Case {
    const char* pWindow;
    TDatabaseRectangle_t rectangle;  // height, offset, width
  };
  const Case cases[] = {
      {"", {480, {16, 8}, 640}},
      {R"(, "window": [])", {480, {16, 8}, 640}},
      {R"(, "window": null)", {480, {16, 8}, 640}},
      {R"(, "window": [5])", {0, {5, 0}, 0}},
      {R"(, "window": [1, 2, 3, 4, 5])", {4, {1, 2}, 3}},
  };
  for (const Case& c : cases) {
    pAes->rectangle = {480, {16, 8}, 640};
    EXPECT_EQ(RET_SUCCESS, load(database, R"({"root": [{"driver": [{"class": "ExpV2")" + std::string(c.pWindow) + "}]}]}"));
    EXPECT_EQ(tunebank_test::bytesOf(c.rectangle), tunebank_test::bytesOf(pAes->rectangle)) << c.pWindow;
  }
}

// Every field of every built layout random, every table in use.
void fillLayouts(const Database& database, std::mt19937_64& random) {
  for (const simulator::Classes& classes : {simulator::autoClasses(), simulator::manualClasses()}) {
    for (const simulator::ClassRow& row : classes) {
      if (row.pLayout == nullptr) continue;
      tunebank_test::randomise(*row.pLayout->pTable, static_cast<unsigned char*>(database.record(row.pType->pKey)), random, true);
    }
  }
}

std::string renderedDocument(const Database& database) {
  auto document = simulatorDocumentOf(database);
  return render(document.get());
}

TEST(SimulatorRoundTrip, SaveLoadSaveIsIdenticalWithEveryTableFilled) {
  std::mt19937_64 random(20261217);
  Database first;
  fillLayouts(first, random);
  auto* pMisc = first.query<TDatabaseMisc_t>("MISC");
  pMisc->nrReloc = first.query<TDatabaseMetaDriver_t>("IOControl")->nrReloc;
  const std::string saved = renderedDocument(first);
  EXPECT_LT(400000u, saved.size());
  Database second;
  ASSERT_EQ(RET_SUCCESS, load(second, saved));
  EXPECT_EQ(saved, renderedDocument(second));
  EXPECT_EQ(20u, second.query<TDatabaseAutoEdgeEnhance_2_t>("AEE_2")->tableNumber);
  // Through the database's own files, selected by the setting record.
  second.query<TDatabaseSetting_t>("ST")->protocol = TDatabaseSettingProtocol_Simulator;
  TCommonBuffer_t buffer = {};
  ASSERT_EQ(RET_SUCCESS, TDatabaseText_serialize(second.handle(), &buffer));
  const std::string text(reinterpret_cast<const char*>(buffer.pBegin), buffer.size);
  TCommonBuffer_clear(&buffer);
  EXPECT_EQ(std::string::npos, text.find("\"tuning\""));
  Database third;
  TCommonBuffer_t in = tunebank_test::bufferOf(text);
  ASSERT_EQ(RET_SUCCESS, TDatabaseText_parse(third.handle(), &in));
  EXPECT_EQ(saved, renderedDocument(third));
}

// The fields of the simulator layout copied from a random database into a fresh one: the values
// that both layouts can carry, every other field at its default.
// Sub-objects field by field: a table member the layout leaves out (AGTM's edrLevel) stays at
// its default.
void copyFields(const Table& table, const unsigned char* pFrom, unsigned char* pTo) {
  for (uint32_t i = 0; i < table.number; ++i) {
    const Field& f = table.pFields[i];
    if (f.kind == Kind::Object) {
      for (uint32_t e = 0; e < f.elements(); ++e) copyFields(*f.pTable, pFrom + f.offset + e * f.element, pTo + f.offset + e * f.element);
    } else {
      memcpy(pTo + f.offset, pFrom + f.offset, f.size);
    }
    if (f.count.width != 0) memcpy(pTo + f.count.offset, pFrom + f.count.offset, f.count.width);
  }
}

void copyLayoutFields(const Database& from, const Database& to) {
  for (const simulator::Classes& classes : {simulator::autoClasses(), simulator::manualClasses()}) {
    for (const simulator::ClassRow& row : classes) {
      if (row.pLayout == nullptr) continue;
      copyFields(*row.pLayout->pTable, static_cast<const unsigned char*>(from.record(row.pType->pKey)),
                 static_cast<unsigned char*>(to.record(row.pType->pKey)));
    }
  }
}

std::string tuningOf(const Database& database) {
  auto document = tunebank_test::object();
  EXPECT_EQ(RET_SUCCESS, TDatabaseTuning_serialize(database.handle(), document.get()));
  return render(TJsonValue_member2(document.get(), "tuning"));
}

TEST(SimulatorRoundTrip, TuningToSimulatorToTuningKeepsEveryValue) {
  std::mt19937_64 random(17122026);
  Database randomised;
  for (const RecordType* pType : registrations()) {
    if (pType->pTable == nullptr) continue;
    tunebank_test::randomise(*pType->pTable, static_cast<unsigned char*>(randomised.record(pType->pKey)), random, true);
  }
  Database source;
  copyLayoutFields(randomised, source);
  const std::string tuning = tuningOf(source);
  auto document = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolSimulator_serialize(source.handle(), document.get()));
  Database converted;
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolSimulator_parse(converted.handle(), document.get()));
  EXPECT_EQ(tuning, tuningOf(converted));
  EXPECT_NE(tuningOf(Database()), tuning);
}

// The metadata document, written exactly, and the answers that send a load to the standard layout.
TEST(SimulatorMetadata, TheDocumentAndItsFallback) {
  TDatabaseMeta_t meta = tunebank_test::zeroed<TDatabaseMeta_t>();
  meta.frameCount = 5000000000ull;
  for (int i = 0; i < 4; ++i) {
    meta.integrationTime[i] = 10u * (i + 1);
    meta.sensorDigitalGain[i] = 1.5f + i;
    meta.sensorAnalogGain[i] = 9.0f;
  }
  TJsonValue_t* pValue = nullptr;
  ASSERT_EQ(RET_SUCCESS, TJsonValue_createNull(&pValue));
  tunebank_test::Json written(pValue);
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolSimulator_meta_serialize(&meta, written.get()));
  EXPECT_EQ(R"({"root":{"metadata":{"frame_index":5000000000,"image_int_time":[10,20,30,40],"image_gain":[1.5,2.5,3.5,4.5]}}})",
            std::regex_replace(render(written.get()), std::regex("\\s"), ""));

  struct Case {
    const char* pDocument;
    int answer;
    uint64_t frameCount;
  };
  const Case cases[] = {
      {R"({})", RET_NOT_SUPPORT, 1},
      {R"({"root": {}})", RET_NOT_SUPPORT, 1},
      {R"({"root": {"metadata": {}}})", RET_NOT_SUPPORT, 1},
      {R"({"root": {"metadata": null}})", RET_NOT_SUPPORT, 1},
      {R"({"frameCount": 9})", RET_NOT_SUPPORT, 1},
      {R"({"root": [{"classname": "ABls"}]})", RET_NOT_SUPPORT, 1},
      {R"({"root": "text"})", RET_NOT_SUPPORT, 1},
      {R"([1, 2])", RET_NOT_SUPPORT, 1},
      {R"({"root": {"metadata": {"frame_index": 7}}})", RET_SUCCESS, 7},
      {R"({"root": {"metadata": 5}})", RET_SUCCESS, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pDocument);
    TDatabaseMeta_t record = meta;
    record.frameCount = 1;
    auto document = parse(c.pDocument);
    EXPECT_EQ(c.answer, TDatabaseProtocolSimulator_meta_parse(document.get(), &record));
    EXPECT_EQ(c.frameCount, record.frameCount);
    EXPECT_EQ(0, memcmp(meta.integrationTime, record.integrationTime, sizeof meta.integrationTime));
  }
  TDatabaseMeta_t read = tunebank_test::zeroed<TDatabaseMeta_t>();
  EXPECT_EQ(RET_SUCCESS, TDatabaseProtocolSimulator_meta_parse(written.get(), &read));
  EXPECT_EQ(meta.frameCount, read.frameCount);
  EXPECT_EQ(0, memcmp(meta.sensorDigitalGain, read.sensorDigitalGain, sizeof meta.sensorDigitalGain));
  EXPECT_EQ(0.0f, read.sensorAnalogGain[0]);
}

TEST(SimulatorMetadata, TheDatabaseFilesFollowTheProtocolAndFallBack) {
  const std::string name = ::testing::TempDir() + "tunebank_simulator_meta.json";
  Database database;
  auto* pMeta = database.query<TDatabaseMeta_t>("MT");
  pMeta->frameCount = 42;
  pMeta->bufChainId = 3;
  database.query<TDatabaseSetting_t>("ST")->protocol = TDatabaseSettingProtocol_Simulator;
  ASSERT_EQ(RET_SUCCESS, TDatabase_metaSave(database.handle(), name.c_str()));
  Database simulator;
  ASSERT_EQ(RET_SUCCESS, TDatabase_metaLoad(simulator.handle(), name.c_str()));
  EXPECT_EQ(42u, simulator.query<TDatabaseMeta_t>("MT")->frameCount);
  EXPECT_EQ(0, simulator.query<TDatabaseMeta_t>("MT")->bufChainId);

  database.query<TDatabaseSetting_t>("ST")->protocol = TDatabaseSettingProtocol_Standard;
  ASSERT_EQ(RET_SUCCESS, TDatabase_metaSave(database.handle(), name.c_str()));
  Database standard;
  ASSERT_EQ(RET_SUCCESS, TDatabase_metaLoad(standard.handle(), name.c_str()));
  EXPECT_EQ(3, standard.query<TDatabaseMeta_t>("MT")->bufChainId);
  remove(name.c_str());
}

TEST(SimulatorBlocks, NullArgumentsAnswer13) {
  TDatabaseBlackLevelSubtraction_t record = {};
  auto document = tunebank_test::object();
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolSimulator_blackLevelSubtraction_parse(nullptr, &record));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolSimulator_blackLevelSubtraction_serialize(&record, nullptr));
  TDatabaseAutoExposure_4_t exposure = {};
  TDatabaseAutoExposureStatistics_2_t statistics = {};
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolSimulator_autoExposure_4_parse(document.get(), nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolSimulator_autoExposure_4_serialize(&exposure, nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolSimulator_autoExposureStatistics_2_parse(nullptr, &statistics));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolSimulator_autoExposureStatistics_2_serialize(nullptr, document.get()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolSimulator_parse(0, document.get()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolSimulator_serialize(0, document.get()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseProtocolSimulator_meta_parse(document.get(), nullptr));
  EXPECT_EQ(0u, TJsonValue_size(document.get()));
}

}  // namespace

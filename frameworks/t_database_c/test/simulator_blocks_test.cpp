// The simulator layout: the block shapes, and the refusals of missing arguments.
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
using tunebank_test::load;
using tunebank_test::simulatorDocumentOf;
using tunebank_test::Strings;
using tunebank_test::writtenObject;

namespace {

using namespace tunebank;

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

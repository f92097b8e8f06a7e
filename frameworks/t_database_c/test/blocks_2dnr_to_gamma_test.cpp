// The ISP block records from 2D noise reduction to gamma: defaults after open and after each
// reset, the members of a fresh serialize in their order, the edge cases of their JSON forms and
// the colour-matrix text import.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_block_testing.h"
#include "tunebank_testing.h"
#include "t_database.h"

using tunebank_test::bytesOf;
using tunebank_test::caseOf;
using tunebank_test::checking;
using tunebank_test::Database;
using tunebank_test::keysOf;
using tunebank_test::parse;
using tunebank_test::ParseCase;
using tunebank_test::preparing;
using tunebank_test::recordCase;
using tunebank_test::RecordCase;
using tunebank_test::render;
using tunebank_test::repeated;
using tunebank_test::serialized;
using tunebank_test::zeroed;

namespace {

// The keys of eight blocks, each manual record followed by its automatic counterpart. The tests
// below look their records up in this list by key, so a key used in one of their case tables
// belongs here too.
std::vector<RecordCase> recordCases() {
  return tunebank_test::blockRecordCases({"2DNR_5_2", "A2DNR_5_2", "BLS", "ABLS", "CCM_1_1", "ACCM_1_1", "CP_1_0", "ACP_1_0", "DPCC", "ADPCC", "DMSC_2", "ADMSC_2", "EE_2", "AEE_2", "GC_2", "AGC_2"});
}

// A null record is refused with RET_INVALID_PARM and a fresh one answers RET_SUCCESS. The test
// looks at the answer code alone, so it pins nothing about what the call does to the record.
TEST(BlockRecords, TheEdgeEnhanceChangeFlagRefusesAMissingRecord) {
  Database database;
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseAutoEdgeEnhance_2_dataChanged(nullptr));
  EXPECT_EQ(RET_SUCCESS, TDatabaseAutoEdgeEnhance_2_dataChanged(database.query<TDatabaseAutoEdgeEnhance_2_t>("AEE_2")));
}

// The order of the members is checked first for each listed record, then the exact text of the
// short ones. A member that is added, moved or renamed in a serialize therefore has to change in
// the name list and, where there is one, in the literal text as well.
TEST(BlockRecords, AFreshRecordWritesItsMembersInOrder) {
  // ADPCC stands here among the manual records because its form has no "tables" member. The other
  // seven automatic records are checked in the next test.
  const std::vector<tunebank_test::MemberCase> cases = {
      {"2DNR_5_2", {"enable", "lumaCtrolEnable", "preGammaStrength", "strength", "sigma", "sigmaRange", "sigmaOffset",
                    "lumaCurveX", "lumaCurveY"}},
      {"BLS", {"overrideCaliEn", "bls", "bitWidth"}},
      {"CCM_1_1", {"enable", "ccMatrix", "ccOffset", "overrideCaliEn"}},
      {"CP_1_0", {"enable", "contrast", "bright", "saturation", "hue", "useOutConvMatrix", "rgbToyuvMatrix", "yuvRange", "gamut"}},
      {"DPCC", {"enable", "bptEnable", "bptNum", "bptOutMode", "bptPosX", "bptPosY", "lineMadFac", "lineThresh", "methodsSet",
                "outMode", "pgFac", "rgFac", "rndOffs", "rndThresh", "roLimits", "setUse"}},
      {"ADPCC", {"enable", "autoModeSelect"}},
      {"DMSC_2", {"enable", "dmscCacEnable", "dmscDeMoireEnable", "dmscDePurpleEnable", "dmscSharpenEnable",
                  "dmscSharpenLineEnable", "dmscSkinEnable", "demosaicThr", "dmscDirThrMax", "dmscDirThrMin", "dmscDemoireT1",
                  "dmscDemoireT2Shift", "dmscDemoireR1", "dmscDemoireR2", "demoireEdgeR1", "demoireEdgeR2", "demoireEdgeT1",
                  "demoireEdgeT2Shift", "dmscDemoireAreaThr", "dmscDemoireSatShrink", "dmscSharpenClipBlack",
                  "dmscSharpenClipWhite", "dmscSharpenFactorBlack", "dmscSharpenFactorWhite", "dmscSharpenR1", "dmscSharpenR2",
                  "dmscSharpenR3", "dmscSharpenT1", "dmscSharpenT2Shift", "dmscSharpenT3", "dmscSharpenT4Shift",
                  "dmscSharpenSize", "dmscDenoiseStrength", "dmscSharpenLineR1", "dmscSharpenLineR2", "dmscSharpenLineStrength",
                  "dmscSharpenLineThr", "dmscSharpenLineThrShift1", "dmscSkinCbThrMax", "dmscSkinCbThrMin", "dmscSkinCrThrMax",
                  "dmscSkinCrThrMin", "dmscSkinYThrMax", "dmscSkinYThrMin", "dmscDepurpleCbcrMode", "dmscDepurpleSatShrink",
                  "dmscDepurpleThr", "cacCfgABlue", "cacCfgARed", "cacCfgBBlue", "cacCfgBRed", "cacCfgCBlue", "cacCfgCRed",
                  "cacCfgCenterHoffs", "cacCfgCenterVoffs", "overrideCaliEn"}},
      {"EE_2", {"enable", "caEnable", "dciEnable", "curveEnable", "eeEdgeGain", "eeSrcStrength", "eeStrength", "eeUvGain",
                "eeYDownGain", "eeYUpGain", "caMode", "caCurve", "dciCurve", "dciCurveCfgDegamma", "dciCurveCfgDciMode",
                "dciCurveCfgLowlumaIdx", "dciCurveCfgMiddlelumaIdx", "dciCurveCfgHighlumaIdx", "dciCurveCfgInflctStartY",
                "dciCurveCfgInflct1X", "dciCurveCfgInflct1Y", "dciCurveCfgInflct2X", "dciCurveCfgInflct2Y",
                "dciCurveCfgInflctStopY"}},
      {"GC_2", {"enable", "standard", "standardVal", "curve", "userCurveX", "curvePx"}},
  };
  const std::vector<RecordCase> records = recordCases();
  tunebank_test::expectMembers(records, cases);
  Database database;
  // The texts tell integer fields from float fields: an integer zero is written "0" and a float
  // zero "0.0". The luma curves are integers, so their twelve points are plain zeros, while
  // "sigma" beside them is "0.0".
  const std::string zeros12 = "[" + repeated("0", 12) + "]";
  EXPECT_EQ(R"({"enable":false,"lumaCtrolEnable":false,"preGammaStrength":0,"strength":0,"sigma":0.0,"sigmaRange":0,)"
            R"("sigmaOffset":0,"lumaCurveX":)" + zeros12 + R"(,"lumaCurveY":)" + zeros12 + "}",
            serialized(database, caseOf(records, "2DNR_5_2")));
  // A fresh record is not zero throughout: overrideCaliEn starts as true and bitWidth as 12. There
  // is also no "enable" member, which the BLS parse case below relies on when it passes one in.
  EXPECT_EQ(R"({"overrideCaliEn":true,"bls":[0,0,0,0],"bitWidth":12})", serialized(database, caseOf(records, "BLS")));
  // The fresh matrix is nine zeros and not the identity, so a record that is enabled without being
  // given a matrix would hold an all-zero one.
  EXPECT_EQ(R"({"enable":false,"ccMatrix":[)" + repeated("0.0", 9) + R"(],"ccOffset":[0.0,0.0,0.0],"overrideCaliEn":true})",
            serialized(database, caseOf(records, "CCM_1_1")));
  EXPECT_EQ(R"({"enable":false,"contrast":0.0,"bright":0.0,"saturation":0.0,"hue":0.0,"useOutConvMatrix":false,)"
            R"("rgbToyuvMatrix":[)" + repeated("0.0", 9) + R"(],"yuvRange":0,"gamut":0})",
            serialized(database, caseOf(records, "CP_1_0")));
  EXPECT_EQ(R"({"enable":false,"autoModeSelect":0})", serialized(database, caseOf(records, "ADPCC")));
  const std::string dpcc = serialized(database, caseOf(records, "DPCC"));
  // The position lists are written with all 2048 entries although bptNum is 0 in a fresh record.
  // As the fragment runs from one list straight into the next, it also pins that "bptPosY" follows
  // "bptPosX" directly.
  EXPECT_NE(std::string::npos, dpcc.find(R"("bptPosX":[)" + repeated("0", 2048) + R"(],"bptPosY":[)" + repeated("0", 2048) + "]"));
  EXPECT_NE(std::string::npos, dpcc.find(R"("lineMadFac":[[0,0,0],[0,0,0]])"));
  const std::string dmsc = serialized(database, caseOf(records, "DMSC_2"));
  // In compact text a true value is followed by a comma unless it is the last member. Not finding
  // "true," therefore means that every Boolean before the last member is false, and the next check
  // pins that last member as overrideCaliEn with true. A member appended after it would break both
  // checks.
  EXPECT_EQ(std::string::npos, dmsc.find("true,")) << dmsc;
  EXPECT_NE(std::string::npos, dmsc.find(R"("overrideCaliEn":true})")) << dmsc;
}

TEST(BlockRecords, AFreshAutoRecordWritesNoTablesAndATableWritesItsMembersInOrder) {
  // Each case gives the text of a fresh record, the members of one table in their order and the
  // byte offset of tableNumber, which tells the helper where the count lies without naming the
  // record's type. ACCM_1_1 is the one whose empty form has something besides "enable" and
  // "tables": its damping.
  const std::vector<tunebank_test::AutoCase> cases = {
      {"A2DNR_5_2", R"({"enable":false,"tables":[]})", {"hdr", "gain", "sigma", "strength", "lumaCurveX", "lumaCurveY"},
       offsetof(TDatabaseAuto2DNoiseReduction_5_2_t, tableNumber)},
      {"ABLS", R"({"enable":false,"tables":[]})", {"bls", "gains", "hdr"}, offsetof(TDatabaseAutoBlackLevelSubtraction_t, tableNumber)},
      {"ACCM_1_1", R"({"enable":false,"damping":0.0,"tables":[]})", {"gains", "strength", "hdr"},
       offsetof(TDatabaseAutoColorCorrectionMatrix_1_1_t, tableNumber)},
      {"ACP_1_0", R"({"enable":false,"tables":[]})", {"gains", "contrast", "bright", "saturation", "hue", "hdr"},
       offsetof(TDatabaseAutoColorProcess_1_0_t, tableNumber)},
      {"ADMSC_2", R"({"enable":false,"tables":[]})",
       {"hdr", "gains", "dmscSharpenEnable", "dmscDePurpleEnable", "dmscSharpenFactorBlack", "dmscSharpenFactorWhite",
        "dmscSharpenClipBlack", "dmscSharpenClipWhite", "dmscSharpenT1", "dmscSharpenT2Shift", "dmscSharpenT3",
        "dmscSharpenT4Shift", "dmscDenoiseStrength", "dmscSharpenSize", "dmscSharpenR1", "dmscSharpenR2", "dmscSharpenR3",
        "dmscDepurpleSatShrink", "dmscDepurpleCbcrMode", "dmscDepurpleThr"},
       offsetof(TDatabaseAutoDeMosaic_2_t, tableNumber)},
      {"AEE_2", R"({"enable":false,"tables":[]})",
       {"gains", "eeStrength", "eeSrcStrength", "eeYUpGain", "eeYDownGain", "eeUVGain", "eeEdgeGain", "caEnable", "caCurve",
        "dciEnable", "dciCurve", "hdr"},
       offsetof(TDatabaseAutoEdgeEnhance_2_t, tableNumber)},
      {"AGC_2", R"({"enable":false,"tables":[]})", {"curve", "gain", "hdr"}, offsetof(TDatabaseAutoGammaCorrection_2_t, tableNumber)},
  };
  tunebank_test::expectAutoTables(recordCases(), cases);
  Database database;
  // Per-point curves are written whole, also the rows of points not in use.
  auto value = tunebank_test::object();
  // With the count at 0 the text would hold "tables":[] and show no curve. Setting it to 1 brings
  // out the first table with its default contents. The record is queried again for the serialize,
  // so the expected text also depends on both queries giving the same record.
  database.query<TDatabaseAutoGammaCorrection_2_t>("AGC_2")->tableNumber = 1;
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoGammaCorrection_2_serialize(database.query<TDatabaseAutoGammaCorrection_2_t>("AGC_2"), value.get()));
  // Twenty rows of 64 integer zeros and twenty float gains are expected, though no gain point has
  // been set. The size of the text thus follows from the capacity of the arrays and not from their
  // use.
  EXPECT_EQ(R"({"enable":false,"tables":[{"curve":[)" + repeated("[" + repeated("0", 64) + "]", 20) + R"(],"gain":[)" +
                repeated("0.0", 20) + R"(],"hdr":false}]})",
            render(value.get()));
}

using Nr = TDatabase2DNoiseReduction_5_2_t;
using AutoNr = TDatabaseAuto2DNoiseReduction_5_2_t;
using Bls = TDatabaseBlackLevelSubtraction_t;
using AutoBls = TDatabaseAutoBlackLevelSubtraction_t;
using Ccm = TDatabaseColorCorrectionMatrix_1_1_t;
using Cp = TDatabaseColorProcess_1_0_t;
using Dpcc = TDatabaseDefectPixelClusterCorrection_t;
using Dmsc = TDatabaseDeMosaic_2_t;
using Ee = TDatabaseEdgeEnhance_2_t;
using AutoEe = TDatabaseAutoEdgeEnhance_2_t;
using AutoGc = TDatabaseAutoGammaCorrection_2_t;
using Gc = TDatabaseGammaCorrection_2_t;

// Each case holds a name, a record key, the JSON text, an optional step that prepares the record
// before the parse and the checks after it. The preparation puts non-zero values where the parse
// should clear or keep something; on a fresh array of zeros, a cleared entry and an untouched one
// would look the same.
const ParseCase kParseCases[] = {
    {"2DNR: a short curve zeroes the rest, a long one is cut", "2DNR_5_2", R"({"lumaCurveX":[1,2,3,4,5],"lumaCurveY":[1,2,3,4,5,6,7,8,9,10,11,12,13,14]})",
     preparing<Nr>([](Nr& r) {
       // All twelve points start at 9, so the zeros found at indices 5 and 11 must come from the
       // parse, which was given five points.
       for (uint16_t& x : r.lumaCurveX) x = 9;
     }),
     checking<Nr>([](const Nr& r) {
       EXPECT_EQ(5, r.lumaCurveX[4]);
       EXPECT_EQ(0, r.lumaCurveX[5]);
       EXPECT_EQ(0, r.lumaCurveX[11]);
       // Fourteen items were given for twelve places: index 11 holds the twelfth item, 12, and the
       // items 13 and 14 are dropped without an error.
       EXPECT_EQ(12, r.lumaCurveY[11]);
     })},
    {"2DNR: a member left out keeps its field", "2DNR_5_2", R"({"strength":7})", preparing<Nr>([](Nr& r) { r.sigma = 1.5f; }),
     checking<Nr>([](const Nr& r) {
       EXPECT_EQ(1.5f, r.sigma);
       EXPECT_EQ(7, r.strength);
     })},
    {"A2DNR: the per-point pre-gamma strength is no member", "A2DNR_5_2",
     R"({"tables":[{"preGammaStrength":[1,2],"strength":[3],"hdr":true}]})",
     preparing<AutoNr>([](AutoNr& r) { r.tables[0].preGammaStrength[0] = 40; }), checking<AutoNr>([](const AutoNr& r) {
       // The table count is taken from the length of "tables", here one item. This differs from
       // counts such as bptNum, which are plain members of their own.
       EXPECT_EQ(1u, r.tableNumber);
       // The key "preGammaStrength" inside a table is passed over. Had it been read, the two
       // entries would be 1 and 2; instead the prepared 40 and the default 0 remain, while
       // "strength" and "hdr" from the same table are taken.
       EXPECT_EQ(40, r.tables[0].preGammaStrength[0]);
       EXPECT_EQ(0, r.tables[0].preGammaStrength[1]);
       EXPECT_EQ(3, r.tables[0].strength[0]);
       EXPECT_TRUE(r.tables[0].hdr);
     })},
    {"BLS: enable is no member, two levels zero the others", "BLS", R"({"enable":false,"bls":[64,65],"overrideCaliEn":false})",
     preparing<Bls>([](Bls& r) { r.bls[3] = 9; }), checking<Bls>([](const Bls& r) {
       EXPECT_EQ(65u, r.bls[1]);
       // The 9 prepared in the fourth level is gone although the text names two levels: a given
       // array replaces the whole field and fills up with zeros.
       EXPECT_EQ(0u, r.bls[3]);
       // This field is true by default, so false proves that the member was read. The bit width is
       // not in the text and keeps its default of 12.
       EXPECT_FALSE(r.overrideCaliEn);
       EXPECT_EQ(12, r.bitWidth);
     })},
    {"ABLS: 21 rows fill 20, a short row is padded with zeros", "ABLS",
     R"({"tables":[{"bls":[[1,2],[3,4,5,6],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[],[20,20,20,20],[21,21,21,21]]}]})", nullptr,
     checking<AutoBls>([](const AutoBls& r) {
       EXPECT_EQ(2u, r.tables[0].bls[0][1]);
       EXPECT_EQ(0u, r.tables[0].bls[0][2]);
       EXPECT_EQ(6u, r.tables[0].bls[1][3]);
       // Empty rows count as rows, so the row of twenties is the twentieth and lands at index 19.
       // The row of 21s after it has no place left and is dropped.
       EXPECT_EQ(20u, r.tables[0].bls[19][3]);
       // The surplus row does not run on into the following table.
       EXPECT_EQ(0u, r.tables[1].bls[0][0]);
     })},
    {"CP: range and gamut are stored as given, 256 truncated to its byte", "CP_1_0", R"({"yuvRange":2,"gamut":256})", nullptr,
     checking<Cp>([](const Cp& r) {
       EXPECT_EQ(2u, r.yuvRange);
       // 256 is 0x100, and the field keeps its low byte, 0. Neither value is checked against a
       // range, so a caller can't take a successful parse as proof that the range and gamut are
       // meaningful.
       EXPECT_EQ(0, r.gamut);
     })},
    {"DPCC: ten positions zero the rest, the count is not derived", "DPCC",
     R"({"bptPosX":[1,2,3,4,5,6,7,8,9,10],"lineMadFac":[[1,2,3]]})", preparing<Dpcc>([](Dpcc& r) {
       r.bptPosX[2047] = 5;
       r.lineMadFac[1][2] = 5;
     }),
     checking<Dpcc>([](const Dpcc& r) {
       EXPECT_EQ(10, r.bptPosX[9]);
       EXPECT_EQ(0, r.bptPosX[10]);
       EXPECT_EQ(0, r.bptPosX[2047]);
       // Ten positions were read, yet the count is still 0. A document has to carry "bptNum"
       // itself if the count is to match the lists.
       EXPECT_EQ(0, r.bptNum);
       EXPECT_EQ(3, r.lineMadFac[0][2]);
       // The text gives one of the two rows. The other held a 5 and now reads 0, so a nested array
       // is cleared as a whole too, and not row by row as rows arrive.
       EXPECT_EQ(0, r.lineMadFac[1][2]);
     })},
    {"DMSC: a signed threshold in either form", "DMSC_2", R"({"dmscSkinCbThrMin":-20,"dmscSkinCbThrMax":65516,"cacCfgCenterHoffs":-5})",
     nullptr, checking<Dmsc>([](const Dmsc& r) {
       EXPECT_EQ(-20, r.dmscSkinCbThrMin);
       // 65516 is 65536 - 20, the unsigned 16-bit form of -20. Both spellings have to be accepted
       // because the serialize writes the unsigned one, as the test of the written forms shows.
       EXPECT_EQ(-20, r.dmscSkinCbThrMax);
       EXPECT_EQ(-5, r.cacCfgCenterHoffs);
     })},
    {"EE: 64 curve points zero the 65th; the per-point key of the uv gain is not the manual one", "EE_2",
     "{\"caCurve\":[" + repeated("3", 64) + "],\"eeUVGain\":9}", preparing<Ee>([](Ee& r) {
       r.caCurve[64] = 8;
       // The manual record's key is "eeUvGain", the one inside an automatic table "eeUVGain". Keys
       // are matched with their case, so the 9 in the text is passed over and this 4 stays.
       r.eeUvGain = 4;
     }),
     checking<Ee>([](const Ee& r) {
       EXPECT_EQ(3, r.caCurve[63]);
       // The curve has 65 points. A list of 64 leaves the last one to be zeroed, which replaces
       // the prepared 8.
       EXPECT_EQ(0, r.caCurve[64]);
       EXPECT_EQ(4, r.eeUvGain);
     })},
    {"AEE: the sub-block enables as numbers or Booleans", "AEE_2",
     R"({"tables":[{"caEnable":[1,0,true,false,2],"dciEnable":[true,1]}]})", nullptr, checking<AutoEe>([](const AutoEe& r) {
       const bool expected[] = {true, false, true, false, true};
       for (size_t i = 0; i < std::size(expected); ++i) {
         EXPECT_EQ(expected[i], r.tables[0].caEnable[i]) << i;
         // The raw byte is compared as well because a bool should hold 0 or 1 in memory: the 2 in
         // the text has to be stored as 1. A comparison through the bool type alone might not
         // reveal another byte value.
         EXPECT_EQ(expected[i] ? 1 : 0, reinterpret_cast<const unsigned char*>(r.tables[0].caEnable)[i]) << i;
       }
       EXPECT_TRUE(r.tables[0].dciEnable[0]);
       EXPECT_TRUE(r.tables[0].dciEnable[1]);
     })},
    {"AGC: three curve rows zero the others", "AGC_2", R"({"tables":[{"curve":[[1],[2],[3,4]]}]})", preparing<AutoGc>([](AutoGc& r) {
       r.tables[0].curve[19][0] = 7;
     }),
     checking<AutoGc>([](const AutoGc& r) {
       EXPECT_EQ(3, r.tables[0].curve[2][0]);
       EXPECT_EQ(4, r.tables[0].curve[2][1]);
       // The last of the twenty rows held 7 before. The three rows in the text fill indices 0 to
       // 2, with [3,4] at index 2, and the rest of the array is cleared.
       EXPECT_EQ(0, r.tables[0].curve[19][0]);
     })},
    {"GC: an x position above 32 bits is not refused", "GC_2", R"({"curvePx":[4294967296,7],"standardVal":2.2})", nullptr,
     checking<Gc>([](const Gc& r) {
       // 4294967296 is 2 to the power of 32, one more than the field can hold. The case pins that
       // the parse goes on: the next item and the later member are still read. It leaves open what
       // the first entry becomes.
       EXPECT_EQ(7u, r.curvePx[1]);
       EXPECT_EQ(2.2f, r.standardVal);
     })},
};

TEST(BlockRecords, ReadTheirMembersAndPassOverBadOnes) {
  tunebank_test::runParseCases(recordCases(), kParseCases);
}

// Written forms may differ from the values that were read: signed thresholds come out unsigned and
// the sub-block enables come out as numbers. The parse cases above accept both forms, which is
// what lets a written document be read again.
TEST(BlockRecords, WriteTheirOwnFormsBack) {
  Database database;
  auto* pDmsc = database.query<Dmsc>("DMSC_2");
  pDmsc->dmscSkinCbThrMin = -20;
  auto value = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseDeMosaic_2_serialize(pDmsc, value.get()));
  // -20 is written as 65516, its unsigned 16-bit form, so a reader of the document that expects a
  // sign has to convert it back.
  EXPECT_EQ(65516, TJsonValue_asInteger(TJsonValue_member2(value.get(), "dmscSkinCbThrMin")));

  auto* pEe = database.query<AutoEe>("AEE_2");
  // Without a count of 1 no table would be written, and there would be no first item to look at
  // below.
  pEe->tableNumber = 1;
  pEe->tables[0].caEnable[1] = true;
  pEe->tables[0].dciEnable[0] = true;
  auto ee = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoEdgeEnhance_2_serialize(pEe, ee.get()));
  const TJsonValue_t* pTable = TJsonValue_item(TJsonValue_member(ee.get(), "tables"), 0);
  // The enables are written as 0 and 1 for all twenty points: the one set at index 1 gives "[0,1,"
  // followed by eighteen zeros.
  EXPECT_EQ("[0,1," + repeated("0", 18) + "]", render(TJsonValue_member2(pTable, "caEnable")));
  EXPECT_EQ("[1," + repeated("0", 19) + "]", render(TJsonValue_member2(pTable, "dciEnable")));

  // A single float is written with six decimals, a float array as it is.
  auto* pCcm = database.query<Ccm>("CCM_1_1");
  pCcm->ccMatrix[0] = 1.5f;
  auto* pAuto = database.query<TDatabaseAutoColorCorrectionMatrix_1_1_t>("ACCM_1_1");
  pAuto->damping = 0.25f;
  auto ccm = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoColorCorrectionMatrix_1_1_serialize(pAuto, ccm.get()));
  EXPECT_EQ(R"({"enable":false,"damping":0.25,"tables":[]})", render(ccm.get()));
}

// The simulator's records have a reset and nothing else here; the reset of all records and the
// "tuning" object leave them alone.
TEST(SimulatorRecords, AreRegisteredAndResetToZero) {
  Database database;
  auto* pIsp = database.query<TDatabaseIsp_t>("ISP");
  auto* pInterface = database.query<TDatabase3AInterface_2_t>("3AI_2");
  // Fatal checks come first because both pointers are dereferenced right after them.
  ASSERT_NE(nullptr, pIsp);
  ASSERT_NE(nullptr, pInterface);
  EXPECT_EQ(bytesOf(zeroed<TDatabaseIsp_t>()), bytesOf(*pIsp));
  EXPECT_EQ(bytesOf(zeroed<TDatabase3AInterface_2_t>()), bytesOf(*pInterface));
  // Each byte gets a pattern that is neither zero nor a default, so a write by the parse or by the
  // general reset would show up in the comparisons below.
  memset(pIsp, 0x5a, sizeof *pIsp);
  memset(pInterface, 0x5a, sizeof *pInterface);
  // The object names both records, yet the parse still answers RET_SUCCESS: their members are
  // passed over and not treated as an error.
  auto tuning = parse(R"({"ISP":{"enable":false},"3AI_2":{"enable":false}})");
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_parse(database.handle(), tuning.get()));
  ASSERT_EQ(RET_SUCCESS, TDatabase_reset(database.handle()));
  EXPECT_EQ(std::string(sizeof *pIsp, 0x5a), bytesOf(*pIsp));
  EXPECT_EQ(std::string(sizeof *pInterface, 0x5a), bytesOf(*pInterface));
  // The records' own resets run last, while the pattern is still in place. Run earlier, they would
  // leave zeros, and the comparison after them would prove less.
  EXPECT_EQ(RET_SUCCESS, TDatabaseIsp_reset(pIsp));
  EXPECT_EQ(RET_SUCCESS, TDatabase3AInterface_2_reset(pInterface));
  EXPECT_EQ(bytesOf(zeroed<TDatabaseIsp_t>()), bytesOf(*pIsp));
  EXPECT_EQ(bytesOf(zeroed<TDatabase3AInterface_2_t>()), bytesOf(*pInterface));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseIsp_reset(nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabase3AInterface_2_reset(nullptr));
}

// The colour-matrix text import: the lists after "ctm" and "successional_color_offset".
TEST(ColorMatrixImport, FillsTheMatrixAndTheOffsetsFromTheirLists) {
  struct Case {
    const char* pName;
    const char* pText;
    int answer;
    std::vector<float> matrix;  // afterwards; the record held 7 everywhere before
    std::vector<float> offset;
  };
  // The parentheses matter: (9, 7) makes nine elements of value 7, while braces would make a list
  // of the two numbers 9 and 7.
  const std::vector<float> sevens9(9, 7), sevens3(3, 7);
  // The matrix is filled before the offsets are looked for. When the offsets are absent or their
  // list isn't closed, the answer is RET_WRONG_CONFIG but the matrix already holds the new nines,
  // so a failed import can leave a record half changed. A key also matches inside a longer word:
  // "dctm_A" is taken for "ctm", and the real list after it is not used.
  const Case cases[] = {
      {"the identity and zero offsets", "ctm = [ 1 0 0\n 0 1 0\n 0 0 1 ]\nsuccessional_color_offset = [0 0 0]\n", RET_SUCCESS,
       {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}},
      {"a short list fills its entries only", "ctm [1.5 -2 3 4 5 6] successional_color_offset [8]", RET_SUCCESS,
       {1.5f, -2, 3, 4, 5, 6, 7, 7, 7}, {8, 7, 7}},
      {"items beyond the capacity are not used, a non-number gives 0",
       "ctm [1 2 3 4 5 6 7 8 9 10 11] successional_color_offset [x 0.25 4 5]", RET_SUCCESS, {1, 2, 3, 4, 5, 6, 7, 8, 9},
       {0, 0.25f, 4}},
      {"the first word holding the key is taken", "name: dctm_A [2 2]\nctm [1 1 1 1 1 1 1 1 1]\nsuccessional_color_offset [1 1 1]",
       RET_SUCCESS, {2, 2, 7, 7, 7, 7, 7, 7, 7}, {1, 1, 1}},
      {"no offsets: the matrix stays filled", "ctm [9 9 9 9 9 9 9 9 9]", RET_WRONG_CONFIG, std::vector<float>(9, 9), sevens3},
      {"offsets without a closing bracket", "ctm [9 9 9 9 9 9 9 9 9] successional_color_offset [1 2", RET_WRONG_CONFIG,
       std::vector<float>(9, 9), sevens3},
      {"no matrix", "successional_color_offset [1 2 3]", RET_WRONG_CONFIG, sevens9, sevens3},
      {"a matrix without brackets", "ctm 1 2 3 4 5 6 7 8 9", RET_WRONG_CONFIG, sevens9, sevens3},
      {"an empty text", "", RET_WRONG_CONFIG, sevens9, sevens3},
  };
  for (const Case& c : cases) {
    auto record = zeroed<TDatabaseColorCorrectionMatrix_1_1_t>();
    // Sevens mark the entries that the import leaves alone. Zeros would not do, since an item that
    // is no number is stored as 0.
    for (float& value : record.ccMatrix) value = 7;
    for (float& value : record.ccOffset) value = 7;
    std::string text = c.pText;
    TCommonBuffer_t buffer = {};
    buffer.pBegin = reinterpret_cast<unsigned char*>(text.data());
    // The size leaves out the string's terminating null byte, so the end of the text has to be
    // found from the size.
    buffer.size = text.size();
    EXPECT_EQ(c.answer, TDatabaseColorCorrectionMatrix_1_1_parse2(&buffer, &record)) << c.pName;
    EXPECT_EQ(c.matrix, std::vector<float>(std::begin(record.ccMatrix), std::end(record.ccMatrix))) << c.pName;
    EXPECT_EQ(c.offset, std::vector<float>(std::begin(record.ccOffset), std::end(record.ccOffset))) << c.pName;
    EXPECT_EQ(c.pText, text) << "the text is only read: " << c.pName;
    // Importing a matrix does not switch the block on; enabling it stays a separate step.
    EXPECT_FALSE(record.enable) << c.pName;
  }
}

TEST(ColorMatrixImport, RefusesMissingArguments) {
  auto record = zeroed<TDatabaseColorCorrectionMatrix_1_1_t>();
  std::string text = "ctm [1 2 3 4 5 6 7 8 9] successional_color_offset [1 2 3]";
  TCommonBuffer_t buffer = {};
  buffer.pBegin = reinterpret_cast<unsigned char*>(text.data());
  buffer.size = text.size();
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseColorCorrectionMatrix_1_1_parse2(nullptr, &record));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseColorCorrectionMatrix_1_1_parse2(&buffer, nullptr));
  // A buffer without a start pointer is a missing argument, RET_INVALID_PARM. The empty text in
  // the test above has a pointer and a size of 0, and gets RET_WRONG_CONFIG instead.
  TCommonBuffer_t empty = {};
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseColorCorrectionMatrix_1_1_parse2(&empty, &record));
  // A single comparison at the end covers the refused calls together: none of them may have
  // touched the record.
  EXPECT_EQ(bytesOf(zeroed<TDatabaseColorCorrectionMatrix_1_1_t>()), bytesOf(record));
}

}  // namespace

// The records of global tone mapping, the two histograms and RGB-IR: defaults after open and
// after each reset, the members of a fresh serialize in their order, the edge cases of their JSON
// forms and the histograms' statistics writers.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_block_testing.h"
#include "tunebank_testing.h"
#include "t_database.h"

// The fixtures of the block-record tests.
using namespace tunebank_test;

namespace {

using Gtm = TDatabaseGlobalToneMapping_t;
using AutoGtm = TDatabaseAutoGlobalToneMapping_t;
using Htg = TDatabaseHistogram_t;
using Htg2 = TDatabaseHistogram_2_t;
using Rgbir = TDatabaseRgbInfraredRadiation_2_1_t;

// Both the write test and the parse cases look their records up by key in this list, so a key used
// in either has to be named here too.
std::vector<RecordCase> recordCases() {
  return tunebank_test::blockRecordCases({"GTM", "AGTM", "HTG", "HTG_2", "RGBIR_2_1"});
}

// All four refused calls share one object, so the size check after the last of them shows that
// none wrote a member before noticing its missing argument.
TEST(ToneRecords, TheHistogramStatisticsRefuseMissingArguments) {
  Database database;
  auto value = tunebank_test::object();
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseHistogram_statistics(nullptr, value.get()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseHistogram_statistics(database.query<Htg>("HTG"), nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseHistogram_2_statistics(nullptr, value.get()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseHistogram_2_statistics(database.query<Htg2>("HTG_2"), nullptr));
  EXPECT_EQ(0u, TJsonValue_size(value.get()));
}

// The comparison is on the rendered text, so it fixes the order of the members as well as how
// numbers are spelled: a floating-point zero is 0.0 and an integer zero is 0.
TEST(ToneRecords, AFreshRecordWritesItsMembersInOrder) {
  Database database;
  const std::vector<RecordCase> records = recordCases();
  // The AGTM text below ends with this part. Its weight member is histLumaPresWeight, while an
  // entry of the tables list uses histLumaPreserveWeight. These are two separate keys and must not
  // be unified.
  const std::string info = R"("gtmCurveInfo":{"gtmCurveMode":0,"curveCfgUserCurveEn":false,"histContrastLimitLevel":0,)"
                           R"("histLumaThrLog":[0,0,0,0],"histLumaWeight":[0,0,0,0],"histHlcFactor":0.0,"histLumaPresWeight":0.0,)"
                           R"("histCompressWeight":0.0,"histMaxGain":0.0,"histMinGain":0.0,"histStrength":0.0,"histDampCoef":0.0})";
  struct Case {
    const char* pKey;
    std::string text;
  };
  // Lists of fixed length are written out in full even when they are all zero, such as the 129
  // curve points of GTM or the 12 coefficients of RGBIR_2_1. The AGTM tables follow a count
  // instead, which is 0 in a fresh record, so they give an empty list.
  const Case cases[] = {
      // The black-and-white switch travels fifth, after the colour weights.
      {"GTM", R"({"enable":false,"colorWeiCfgGtmRgbCoef":[0,0,0],"colorWeiCfgGtmLightnessWeight":0,)"
              R"("colorWeiCfgGtmColorWeight":[0,0,0],"bwCorEnable":false,"blackWhiteCorCfgMode":0,"blackWhiteCorCfgMinLog":0.0,)"
              R"("blackWhiteCorCfgMaxLog":0.0,"blackWhiteCorCfgDampCoef":0.0,"curveCfgGtmCurveSelect":0,"curveCfgShiftBit":0,)"
              R"("curveCfgPwlKneeXLog":0.0,"curveCfgPwlKneeYLog":0.0,"curveCfgPwlMaxLog":0.0,"curveCfgPwlMinLog":0.0,)"
              R"("curveCfgLogKneeXLog":0.0,"curveCfgLogKneeSlope":0.0,"curveCfgUserCurve":[)" + repeated("0", 129) + "]}"},
      {"AGTM", R"({"enable":false,"tables":[],)" + info + "}"},
      // No bins.
      {"HTG", R"({"enable":false,"mode":0,"channel":0,"window":[0,0,0,0],"rCoeff":0.0,"gCoeff":0.0,"bCoeff":0.0})"},
      {"HTG_2", R"({"enable":false,"mode":0,"window":[0,0,0,0]})"},
      {"RGBIR_2_1", R"({"enable":false,"ccMatrix":[)" + repeated("0.0", 12) + R"(],"dpccMidTh":[0,0,0,0],"dpccTh":[0,0,0,0],)"
                    R"("irThr":0,"lThr":0,"irBayerPattern":0,"outRgbPattern":0,"rcccEnable":false,"irRawEnable":false,"irPathSelect":0})"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, serialized(database, caseOf(records, c.pKey))) << c.pKey;

  // A record loaded from an image with more than 20 tables in use writes 20, "hdr" first in each.
  auto* pAuto = database.query<AutoGtm>("AGTM");
  // The count is set past the 20 entries directly, since a raw image can carry such a number. The
  // writer has to limit it itself or it would read beyond the table array.
  pAuto->tableNumber = 21;
  auto value = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoGlobalToneMapping_serialize(pAuto, value.get()));
  EXPECT_EQ((std::vector<std::string>{"enable", "tables", "gtmCurveInfo"}), keysOf(value.get()));
  TJsonValue_t* pTables = TJsonValue_member(value.get(), "tables");
  // This has to stop the test on failure, because item 19 is taken from the list next.
  ASSERT_EQ(20u, TJsonValue_size(pTables));
  // Item 19 is the last one written, so its full set of keys shows that the limit of 20 does not
  // cut an entry short.
  EXPECT_EQ((std::vector<std::string>{"hdr", "gain", "blackWhiteCorCfgMinLog", "blackWhiteCorCfgMaxLog", "histContrastLimitLevel",
                                      "histHlcFactor", "histLumaPreserveWeight", "histMaxGain", "histMinGain", "histStrength",
                                      "colorWeiCfgGtmColorWeight", "histLumaWeight", "curveCfgUserCurve", "edrLevel", "edr"}),
            keysOf(TJsonValue_item(pTables, 19)));
  // The user curve of a table is a grid of 20 rows with 129 points each, unlike the single row of
  // 129 points in GTM.
  EXPECT_EQ("[" + repeated("[" + repeated("0", 129) + "]", 20) + "]",
            render(TJsonValue_member2(TJsonValue_item(pTables, 0), "curveCfgUserCurve")));
}

// Each case gives a title, a record key, the JSON text, an optional step that prepares the record
// and a check of the result. The preparation plants values other than the defaults, because only
// then can a field that was zeroed be told from one that was left alone.
const ParseCase kParseCases[] = {
    {"GTM: ten user-curve points zero the other 119", "GTM", R"({"curveCfgUserCurve":[1,2,3,4,5,6,7,8,9,10]})",
     preparing<Gtm>([](Gtm& r) {
       // With 77 in all 129 points, the zeroes checked at 10 and 128 can only come from the
       // parser, which fills the points after the tenth (129 - 10 = 119).
       for (uint32_t& point : r.curveCfgUserCurve) point = 77;
     }),
     checking<Gtm>([](const Gtm& r) {
       EXPECT_EQ(10u, r.curveCfgUserCurve[9]);
       EXPECT_EQ(0u, r.curveCfgUserCurve[10]);
       EXPECT_EQ(0u, r.curveCfgUserCurve[128]);
     })},
    {"GTM: a double keeps every digit, a member left out its field", "GTM",
     R"({"blackWhiteCorCfgMinLog":-0.123456789,"bwCorEnable":true,"curveCfgShiftBit":65536})",
     preparing<Gtm>([](Gtm& r) { r.curveCfgPwlMaxLog = 2.5; }), checking<Gtm>([](const Gtm& r) {
       // Compared exactly: a value that had passed through a single float would no longer equal
       // this one.
       EXPECT_EQ(-0.123456789, r.blackWhiteCorCfgMinLog);
       EXPECT_EQ(2.5, r.curveCfgPwlMaxLog);
       EXPECT_TRUE(r.bwCorEnable);
       EXPECT_FALSE(r.enable);
       // 65536 is 2 to the 16th, so its low 16 bits are all 0.
       EXPECT_EQ(0, r.curveCfgShiftBit);
     })},
    {"AGTM: curve information without tables", "AGTM",
     R"({"enable":true,"gtmCurveInfo":{"gtmCurveMode":2,"histLumaThrLog":[1,2],"histLumaPresWeight":0.5,"histLumaPreserveWeight":9}})",
     preparing<AutoGtm>([](AutoGtm& r) {
       // Entry 3 is filled and counted as in use, so the check can see what a document without
       // tables does to the count and to the entry separately.
       r.tableNumber = 4;
       r.tables[3].edrLevel = 3;
       r.gtmCurveInfo.histDampCoef = 0.25f;
       r.gtmCurveInfo.histLumaThrLog[3] = 8;
     }),
     checking<AutoGtm>([](const AutoGtm& r) {
       EXPECT_TRUE(r.enable);
       // A missing list sets the count to 0 but does not clear the entries, so the old edrLevel of
       // entry 3 is still there. Readers have to go by tableNumber.
       EXPECT_EQ(0u, r.tableNumber);
       EXPECT_EQ(3, r.tables[3].edrLevel);
       EXPECT_EQ(2, r.gtmCurveInfo.gtmCurveMode);
       EXPECT_EQ(2, r.gtmCurveInfo.histLumaThrLog[1]);
       // The list gave two of four thresholds, so the planted 8 is zeroed. A list that is present
       // replaces the whole array.
       EXPECT_EQ(0, r.gtmCurveInfo.histLumaThrLog[3]);
       // The document also holds histLumaPreserveWeight with 9, which is the key of a table entry
       // and must not reach this field.
       EXPECT_EQ(0.5f, r.gtmCurveInfo.histLumaPresWeight);
       EXPECT_EQ(0.25f, r.gtmCurveInfo.histDampCoef);
     })},
    {"AGTM: no curve information keeps it; strength rows of five zero columns 5 to 19", "AGTM",
     R"({"tables":[{"histStrength":[)" + repeated("[1,2,3,4,5]", 20) + R"(],"gain":[1,2],"edrLevel":2,"edr":[4,8],"hdr":true}]})",
     preparing<AutoGtm>([](AutoGtm& r) {
       r.gtmCurveInfo.gtmCurveMode = 6;
       // The far corner of the 20 by 20 grid. Each row in the document has five values, so columns
       // 5 to 19 must be cleared in the last row too.
       r.tables[0].histStrength[19][19] = 9;
       r.tables[0].curveCfgUserCurve[0][0] = 5;
     }),
     checking<AutoGtm>([](const AutoGtm& r) {
       EXPECT_EQ(1u, r.tableNumber);
       EXPECT_EQ(6, r.gtmCurveInfo.gtmCurveMode);
       EXPECT_EQ(5.0f, r.tables[0].histStrength[0][4]);
       EXPECT_EQ(5.0f, r.tables[0].histStrength[19][4]);
       EXPECT_EQ(0.0f, r.tables[0].histStrength[0][5]);
       EXPECT_EQ(0.0f, r.tables[0].histStrength[19][19]);
       // The entry has no curveCfgUserCurve at all, so the planted 5 survives. Only an array that
       // is present but short gets its remainder zeroed.
       EXPECT_EQ(5u, r.tables[0].curveCfgUserCurve[0][0]);
       EXPECT_EQ(2, r.tables[0].edrLevel);
       EXPECT_EQ(8.0f, r.tables[0].edr[1]);
       EXPECT_EQ(0.0f, r.tables[0].edr[2]);
       EXPECT_TRUE(r.tables[0].hdr);
     })},
    {"HTG: a window of two zeroes the others, bins are no member", "HTG",
     R"({"window":[10,20],"bin":[1,2,3],"channel":3,"rCoeff":0.25})", preparing<Htg>([](Htg& r) {
       r.window[3] = 7;
       r.bin[0] = 99;
     }),
     checking<Htg>([](const Htg& r) {
       EXPECT_EQ(20, r.window[1]);
       EXPECT_EQ(0, r.window[3]);
       // Had the bins been read, these two would be 1 and 2. The planted 99 and the untouched 0
       // show that the list was ignored.
       EXPECT_EQ(99u, r.bin[0]);
       EXPECT_EQ(0u, r.bin[1]);
       EXPECT_EQ(3, r.channel);
       EXPECT_EQ(0.25f, r.rCoeff);
     })},
    {"HTG_2: bins are no member", "HTG_2", R"({"enable":true,"mode":1,"bin":[5]})", nullptr, checking<Htg2>([](const Htg2& r) {
       EXPECT_TRUE(r.enable);
       EXPECT_EQ(1, r.mode);
       EXPECT_EQ(0u, r.bin[0]);
     })},
    {"RGBIR: nine coefficients zero the last three, an over-wide threshold keeps its low 32 bits", "RGBIR_2_1",
     R"({"ccMatrix":[1,2,3,4,5,6,7,8,9],"irThr":4294967301,"lThr":12,"irRawEnable":true})", preparing<Rgbir>([](Rgbir& r) {
       r.ccMatrix[11] = 3;
       // This flag has no member in the document and none in the written form, so parsing must
       // leave it as it was.
       r.isAlreadyEnabled = true;
     }),
     checking<Rgbir>([](const Rgbir& r) {
       EXPECT_EQ(9.0f, r.ccMatrix[8]);
       EXPECT_EQ(0.0f, r.ccMatrix[9]);
       EXPECT_EQ(0.0f, r.ccMatrix[11]);
       // 4294967301 is 2 to the 32nd plus 5, which leaves 5 in 32 bits.
       EXPECT_EQ(5u, r.irThr);
       EXPECT_EQ(12u, r.lThr);
       EXPECT_TRUE(r.irRawEnable);
       EXPECT_TRUE(r.isAlreadyEnabled);
     })},
};

TEST(ToneRecords, ReadTheirMembersAndPassOverBadOnes) {
  tunebank_test::runParseCases(recordCases(), kParseCases);
}

TEST(ToneRecords, WriteDoublesWithTheirDigitsAndSingleFloatsWithSixDecimals) {
  Database database;
  auto* pGtm = database.query<Gtm>("GTM");
  pGtm->blackWhiteCorCfgMinLog = -0.123456789;
  pGtm->curveCfgLogKneeXLog = 0.1234567f;
  // The largest 32-bit value in the last point, to catch a writer that goes through a signed
  // 32-bit number and would give -1.
  pGtm->curveCfgUserCurve[128] = 4294967295u;
  auto value = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseGlobalToneMapping_serialize(pGtm, value.get()));
  EXPECT_EQ(-0.123456789, TJsonValue_asFloat(TJsonValue_member2(value.get(), "blackWhiteCorCfgMinLog")));
  // The seventh decimal is cut off, not rounded: 0.1234567 gives 0.123456, where rounding would
  // give 0.123457.
  EXPECT_EQ(0.123456, TJsonValue_asFloat(TJsonValue_member2(value.get(), "curveCfgLogKneeXLog")));
  EXPECT_EQ(4294967295, TJsonValue_asInteger(TJsonValue_item(TJsonValue_member(value.get(), "curveCfgUserCurve"), 128)));
}

TEST(HistogramStatistics, WriteTheBinsAlone) {
  Database database;
  auto* pHtg = database.query<Htg>("HTG");
  auto* pHtg2 = database.query<Htg2>("HTG_2");
  // A member other than the bins is set on purpose, so that its absence from the output means
  // something.
  pHtg->enable = true;
  pHtg->bin[31] = 4294967295u;
  pHtg2->bin[0] = 3;
  pHtg2->bin[255] = 7;
  auto htg = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseHistogram_statistics(pHtg, htg.get()));
  // HTG has 32 bins: 31 zeroes and then the last one, written unsigned.
  EXPECT_EQ(R"({"bin":[)" + repeated("0", 31) + ",4294967295]}", render(htg.get()));
  auto htg2 = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseHistogram_2_statistics(pHtg2, htg2.get()));
  EXPECT_EQ(std::vector<std::string>{"bin"}, keysOf(htg2.get()));
  // HTG_2 has 256 bins. Setting the first and the last leaves 254 zeroes between them and shows
  // that both ends are written.
  EXPECT_EQ("[3," + repeated("0", 254) + ",7]", render(TJsonValue_member2(htg2.get(), "bin")));
}

}  // namespace

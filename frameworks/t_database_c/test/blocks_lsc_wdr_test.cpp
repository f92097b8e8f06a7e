// The lens shading and wide dynamic range records: defaults after open and after each reset, the
// members of a fresh serialize in their order, a round trip of random contents, the edge cases of
// their JSON forms and the lens-shading text import.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_block_testing.h"
#include "tunebank_testing.h"
#include "tunebank_field_testing.h"
#include "record.h"
#include "t_database.h"

using tunebank_test::bytesAt;
using tunebank_test::bytesOf;
using tunebank_test::caseOf;
using tunebank_test::checking;
using tunebank_test::Database;
using tunebank_test::keysOf;
using tunebank_test::parse;
using tunebank_test::ParseCase;
using tunebank_test::preparing;
using tunebank_test::RecordCase;
using tunebank_test::recordCase;
using tunebank_test::render;
using tunebank_test::repeated;
using tunebank_test::serialized;
using tunebank_test::zeroed;

namespace {

using Lsc = TDatabaseLensShadingCorrection_3_t;
using AutoLsc = TDatabaseAutoLensShadingCorrection_3_t;
using Wdr = TDatabaseWideDynamicRange_5_2_t;
using AutoWdr = TDatabaseAutoWideDynamicRange_5_2_t;

// The four keys come as two pairs, a single record and its table-based counterpart for each of
// lens shading and wide dynamic range.
std::vector<RecordCase> recordCases() {
  return tunebank_test::blockRecordCases({"LSC_3", "ALSC_3", "WDR_5_2", "AWDR_5_2"});
}

// The field tables the database walks for them.
const tunebank::RecordType& typeOf(const std::string& key) {
  for (const tunebank::RecordType* pType : tunebank::registrations()) {
    if (key == pType->pKey) return *pType;
  }
  // ADD_FAILURE marks the test as failed without leaving the function, which the fatal macros
  // could not do in a function that returns a value. Some table still has to be returned as a
  // reference, so an unknown key fails the test but does not crash it here.
  ADD_FAILURE() << key;
  return tunebank::kLensShadingCorrectionRecord;
}

// The names are the exact JSON spelling in the order written. "degammaCfgdeGamma" with its small d
// is meant: a parse case below shows that "degammaCfgDeGamma" is passed over.
const std::vector<std::string> kWdrMembers = {
    "enable", "strengthCfgStrength", "strengthCfgHighStrength", "strengthCfgLowStrength", "ltmWeightCfgContrast",
    "ltmWeightCfgEntropyEnable", "ltmWeightCfgEntropyBase", "ltmWeightCfgEntropySlope", "ltmWeightCfgWdrLumaThr",
    "ltmCfgFlatMode", "ltmCfgFlatLevel", "ltmCfgFlatLevelInc", "ltmCfgDarkAttentionLevel", "gtmWeightCfgFixedWeight",
    "gtmCfgWdrCurveSelect", "gtmCfgLogWeight", "gtmCfgLogAnchorXLog", "gtmCfgLogAnchorSlope", "gtmCfgRatioActual",
    "gtmCfgCurve2Thr", "gtmCfgCurve2LoSat", "gtmCfgCurve2HiFactor", "gtmCfgCurve2LoFactor", "gtmCfgFlatLevelGlobal",
    "degammaCfgdeGamma", "gainLimitCfgMaxGain", "gainLimitCfgMinGain", "defringeCfgDiffHigh", "defringeCfgDiffLow",
    "satAdjustCfgSatRange", "satAdjustCfgSatThrGainDown", "satAdjustCfgSatThrGainUp", "haloColCfgLightSatLoThr",
    "haloColCfgLightSatHiThr", "haloColCfgLightRedThrLog", "haloColCfgLightGreenThrLog", "haloColCfgLightBlueThrLog",
    "haloColCfgLightYellowThrLog", "haloColCfgLightCyanThrLog", "haloColCfgLightMagentaThrLog", "highLightCfgBaseLog",
    "highLightCfgSlope", "lightEn", "dampCfgDampMode", "dampCfgDampCurveCoef", "dampCfgDampCurveMax", "dampCfgDampCurveMin",
    "dampCfgDampAvgCoef", "dampCfgDampAvgMax", "dampCfgDampAvgMin", "dampCfgDampCoefDecLimit", "dampCfgDampCoefIncLimit",
    "dampCfgDampFilterSize", "dampCfgDampHiThrLog", "dampCfgDampLoThrLog", "colorWeiCfgWdrColorWeight",
    "colorWeiCfgWdrLightnessWeight", "colorWeiCfgWdrRgbCoef", "gammaUpCurveX", "gammaUpCurveY",
};

// A table has its own order and its own set of names, from "gain" first to "hdr" last, and has
// none of the dampCfg members. It cannot be derived from the list above.
const std::vector<std::string> kAwdrTableMembers = {
    "gain", "strengthCfgHighStrength", "strengthCfgLowStrength", "ltmWeightCfgEntropyBase", "ltmWeightCfgWdrLumaThr",
    "ltmWeightCfgEntropySlope", "ltmCfgFlatLevel", "gtmCfgFlatLevelGlobal", "satAdjustCfgSatRange",
    "satAdjustCfgSatThrGainDown", "satAdjustCfgSatThrGainUp", "degammaCfgdeGamma", "highLightCfgBaseLog",
    "haloColCfgLightSatLoThr", "haloColCfgLightSatHiThr", "haloColCfgLightRedThrLog", "haloColCfgLightGreenThrLog",
    "haloColCfgLightBlueThrLog", "haloColCfgLightYellowThrLog", "haloColCfgLightCyanThrLog", "haloColCfgLightMagentaThrLog",
    "edr", "ltmWeightCfgContrast", "gtmWeightCfgFixedWeight", "gtmCfgLogWeight", "gtmCfgLogAnchorXLog",
    "gtmCfgLogAnchorSlope", "gainLimitCfgMaxGain", "highLightCfgSlope", "lightEn", "colorWeiCfgWdrColorWeight", "hdr",
};

TEST(LensShadingAndWdrRecords, AFreshRecordWritesItsMembersInOrder) {
  Database database;
  const std::vector<RecordCase> records = recordCases();
  auto lsc = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, caseOf(records, "LSC_3").operations.serialize(database.record("LSC_3"), lsc.get()));
  EXPECT_EQ((std::vector<std::string>{"enable", "matrix", "xSize", "ySize", "overrideCaliEn"}), keysOf(lsc.get()));
  // The matrix is written as four rows of 1089 samples, followed by 32 x sizes and 16 y sizes.
  // overrideCaliEn is the one default here that is not zero or false.
  EXPECT_EQ(R"({"enable":false,"matrix":[)" + repeated("[" + repeated("0", 1089) + "]", 4) + R"(],"xSize":[)" + repeated("0", 32) +
                R"(],"ySize":[)" + repeated("0", 16) + R"(],"overrideCaliEn":true})",
            render(lsc.get()));

  auto wdr = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, caseOf(records, "WDR_5_2").operations.serialize(database.record("WDR_5_2"), wdr.get()));
  const std::vector<std::string> members = keysOf(wdr.get());
  EXPECT_EQ(kWdrMembers, members);
  // An ASSERT, because the next line reads index 42 and a shorter list would be read past its end.
  ASSERT_EQ(60u, members.size());
  EXPECT_EQ("lightEn", members[42]);
  const std::string text = render(wdr.get());
  // The full text would be long, so three pieces stand for it: a nested 4 by 17 array, a scalar
  // written with a decimal point, and the last member, whose closing "]}" shows that nothing
  // follows it.
  EXPECT_NE(std::string::npos, text.find(R"("ltmCfgFlatLevelInc":[)" + repeated("[" + repeated("0", 17) + "]", 4) + "]")) << text;
  EXPECT_NE(std::string::npos, text.find(R"("gainLimitCfgMaxGain":0.0,)")) << text;
  EXPECT_NE(std::string::npos, text.find(R"("gammaUpCurveY":[)" + repeated("0", 65) + "]}")) << text;

  // A fresh record has no table in use, so "tables" is written as an empty array and not left out.
  EXPECT_EQ(R"({"enable":false,"damping":0.0,"interMode":0,"tables":[]})", serialized(database, caseOf(records, "ALSC_3")));
  EXPECT_EQ(R"({"enable":false,"tables":[]})", serialized(database, caseOf(records, "AWDR_5_2")));
}

TEST(LensShadingAndWdrRecords, ATableWritesItsMembersInOrderAndAtMostTwentyTables) {
  Database database;
  auto* pLsc = database.query<AutoLsc>("ALSC_3");
  auto* pWdr = database.query<AutoWdr>("AWDR_5_2");
  // As a binary image may leave them.
  pLsc->tableNumber = 21;
  // One count lies just over the capacity of 20 and the other far beyond it. The writer has to cap
  // the count itself, or it would read behind the last table.
  pWdr->tableNumber = 1000;
  const std::vector<RecordCase> records = recordCases();
  struct Case {
    const char* pKey;
    std::vector<std::string> members;
  };
  const Case cases[] = {{"ALSC_3", {"gains", "strength", "hdr"}}, {"AWDR_5_2", kAwdrTableMembers}};
  for (const Case& c : cases) {
    auto value = tunebank_test::object();
    ASSERT_EQ(RET_SUCCESS, caseOf(records, c.pKey).operations.serialize(database.record(c.pKey), value.get()));
    TJsonValue_t* pTables = TJsonValue_member2(value.get(), "tables");
    // An ASSERT, since item 19 is taken next. That last table is the one whose member names are
    // compared.
    ASSERT_EQ(20u, TJsonValue_size(pTables)) << c.pKey;
    EXPECT_EQ(c.members, keysOf(TJsonValue_item(pTables, 19))) << c.pKey;
  }
}

// Random contents, every table in use, written as text and read into a cleared record give the
// same bytes.
TEST(LensShadingAndWdrRecords, RandomContentsTravelThroughTheirJsonForm) {
  std::mt19937_64 random(20261217);
  for (const RecordCase& c : recordCases()) {
    // Words of 64 bits give the raw storage an alignment of eight bytes for the record. The + 1
    // rounds up: 100 bytes need 100 / 8 + 1 = 13 words. Both vectors start zeroed, so the second
    // one is a cleared record and not one with defaults.
    std::vector<uint64_t> record(c.defaults.size() / sizeof(uint64_t) + 1), again(record.size());
    memcpy(record.data(), c.defaults.data(), c.defaults.size());
    // The final true puts every table in use. A table beyond the count would not be written, so
    // its random bytes would be missing from the record read back.
    tunebank_test::randomise(*typeOf(c.pKey).pTable, reinterpret_cast<unsigned char*>(record.data()), random, true);
    auto value = tunebank_test::object();
    ASSERT_EQ(RET_SUCCESS, c.operations.serialize(record.data(), value.get())) << c.pKey;
    // Going through text, and not handing the value tree straight to the parse, also tests that
    // each number survives being printed and read again.
    auto document = parse(render(value.get()));
    ASSERT_EQ(RET_SUCCESS, c.operations.parse(document.get(), again.data())) << c.pKey;
    // Only the record's own size is compared, without the spare bytes of the last word. Bytes that
    // the JSON form does not reach must be zero in the defaults, because the second record started
    // from zero.
    EXPECT_EQ(0, memcmp(record.data(), again.data(), c.defaults.size())) << c.pKey;
  }
}

const ParseCase kParseCases[] = {
    {"LSC: two matrix rows fill channels 0 and 1 and zero the others", "LSC_3", R"({"matrix":[[1,2,3],[4]]})",
     preparing<Lsc>([](Lsc& r) {
       r.matrix[0][1088] = 9;
       r.matrix[3][0] = 9;
     }),
     checking<Lsc>([](const Lsc& r) {
       // The row [1,2,3] sets three samples and clears the rest of channel 0, with the 9 at its
       // end. Channel 3 has no row at all and is cleared too, while overrideCaliEn, not in the
       // document, keeps its default.
       EXPECT_EQ(3, r.matrix[0][2]);
       EXPECT_EQ(0, r.matrix[0][1088]);
       EXPECT_EQ(4, r.matrix[1][0]);
       EXPECT_EQ(0, r.matrix[3][0]);
       EXPECT_TRUE(r.overrideCaliEn);
     })},
    {"LSC: members left out keep their fields, a sample too big keeps its low bits", "LSC_3",
     R"({"ySize":[70000,-1,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16],"overrideCaliEn":false})", preparing<Lsc>([](Lsc& r) {
       r.enable = true;
       r.xSize[5] = 5;
     }),
     checking<Lsc>([](const Lsc& r) {
       EXPECT_TRUE(r.enable);
       EXPECT_EQ(5, r.xSize[5]);
       // 70000 - 65536 = 4464, and -1 has all sixteen bits set. The document lists 18 sizes for 16
       // places: index 15 gets 14, and the trailing 15 and 16 are dropped.
       EXPECT_EQ(4464, r.ySize[0]);
       EXPECT_EQ(0xffff, r.ySize[1]);
       EXPECT_EQ(14, r.ySize[15]);
       EXPECT_FALSE(r.overrideCaliEn);
     })},
    {"ALSC: 25 tables give 20, the block members come before them", "ALSC_3",
     R"({"enable":true,"damping":0.75,"interMode":3,"tables":[)" + repeated(R"({"gains":[1,2],"strength":[0.5],"hdr":true})", 25) +
         "]}",
     nullptr, checking<AutoLsc>([](const AutoLsc& r) {
       EXPECT_TRUE(r.enable);
       EXPECT_EQ(0.75f, r.damping);
       EXPECT_EQ(3, r.interMode);
       // The stored count is the capped 20 and not the 25 of the document, so it never points
       // behind the array. Table 19 shows that the last place is really filled.
       EXPECT_EQ(20u, r.tableNumber);
       EXPECT_EQ(2.0f, r.tables[19].gains[1]);
       EXPECT_EQ(0.5f, r.tables[19].strength[0]);
       EXPECT_TRUE(r.tables[19].hdr);
     })},
    {"ALSC: fewer tables keep the others, a table that is no object passes", "ALSC_3", R"({"tables":[7,{"strength":[2]}]})",
     preparing<AutoLsc>([](AutoLsc& r) {
       r.tableNumber = 5;
       r.tables[0].strength[0] = 1;
       r.tables[1].hdr = true;
       r.tables[4].gains[0] = 4;
     }),
     checking<AutoLsc>([](const AutoLsc& r) {
       // The count follows the length of the array, including the 7 that is no object. Table 0
       // keeps its strength, table 1 takes the new strength but keeps its hdr, and table 4 keeps
       // its contents although it is now beyond the count.
       EXPECT_EQ(2u, r.tableNumber);
       EXPECT_EQ(1.0f, r.tables[0].strength[0]);
       EXPECT_EQ(2.0f, r.tables[1].strength[0]);
       EXPECT_TRUE(r.tables[1].hdr);
       EXPECT_EQ(4.0f, r.tables[4].gains[0]);
     })},
    {"WDR: a signed contrast, a double gain limit, short colour weights", "WDR_5_2",
     R"({"ltmWeightCfgContrast":-5,"gainLimitCfgMaxGain":16.0000001,"colorWeiCfgWdrColorWeight":[1,2],"lightEn":true,)"
     R"("ltmCfgFlatLevelInc":[[1],[],[3,3,3]]})",
     preparing<Wdr>([](Wdr& r) { r.colorWeiCfgWdrColorWeight[2] = 9; }), checking<Wdr>([](const Wdr& r) {
       EXPECT_EQ(-5, r.ltmWeightCfgContrast);
       // This field is a double and keeps the digits. The same number in the AWDR case below lands
       // in a float, where the step near 16 is about 0.000002, and becomes exactly 16.
       EXPECT_EQ(16.0000001, r.gainLimitCfgMaxGain);
       EXPECT_EQ(2, r.colorWeiCfgWdrColorWeight[1]);
       EXPECT_EQ(0, r.colorWeiCfgWdrColorWeight[2]);
       EXPECT_TRUE(r.lightEn);
       // Three rows are given for four. The empty one and the missing fourth both leave zeros.
       EXPECT_EQ(1, r.ltmCfgFlatLevelInc[0][0]);
       EXPECT_EQ(3, r.ltmCfgFlatLevelInc[2][2]);
       EXPECT_EQ(0, r.ltmCfgFlatLevelInc[3][0]);
     })},
    {"WDR: the hi factor and the lo factor go to their own fields", "WDR_5_2",
     R"({"gtmCfgCurve2HiFactor":1.5,"gtmCfgCurve2LoFactor":0.25,"degammaCfgdeGamma":2.2,"degammaCfgDeGamma":9})", nullptr,
     checking<Wdr>([](const Wdr& r) {
       EXPECT_EQ(1.5f, r.gtmCfgCurve2HiFactor);
       EXPECT_EQ(0.25f, r.gtmCfgCurve2LoFactor);
       // Names are matched with their case: the 9 under "degammaCfgDeGamma" comes later in the
       // document and still does not replace 2.2.
       EXPECT_EQ(2.2f, r.degammaCfgdeGamma);
     })},
    {"AWDR: light enables as Booleans or numbers, a signed contrast, a float gain limit", "AWDR_5_2",
     R"({"tables":[{"lightEn":[[true,false,1,0,2]],"ltmWeightCfgContrast":[[-5,7]],"gainLimitCfgMaxGain":[[16.0000001]],)"
     R"("edr":[1,2,3]}]})",
     nullptr, checking<AutoWdr>([](const AutoWdr& r) {
       const auto& t = r.tables[0];
       const bool expected[] = {true, false, true, false, true};
       for (size_t i = 0; i < std::size(expected); ++i) {
         // The bytes are read directly because a comparison as bool could hide how the number 2
         // was stored. It must be normalised to 1.
         EXPECT_EQ(expected[i] ? 1 : 0, reinterpret_cast<const unsigned char*>(t.lightEn[0])[i]) << i;
       }
       EXPECT_EQ(-5, t.ltmWeightCfgContrast[0][0]);
       EXPECT_EQ(7, t.ltmWeightCfgContrast[0][1]);
       EXPECT_EQ(16.0f, t.gainLimitCfgMaxGain[0][0]);
       EXPECT_EQ(3.0f, t.edr[2]);
       EXPECT_EQ(0.0f, t.edr[3]);
     })},
    {"AWDR: two rows of two colour triples zero the rest", "AWDR_5_2",
     R"({"tables":[{"colorWeiCfgWdrColorWeight":[[[1,2,3],[4,5,6]],[[7,8,9],[10,11,12]]]}]})", preparing<AutoWdr>([](AutoWdr& r) {
       // The two 99s mark the places that a short document could miss: the last entry of a row
       // that is not given, and the third triple of a row that is.
       r.tables[0].colorWeiCfgWdrColorWeight[19][19][2] = 99;
       r.tables[0].colorWeiCfgWdrColorWeight[0][2][0] = 99;
     }),
     checking<AutoWdr>([](const AutoWdr& r) {
       const auto& w = r.tables[0].colorWeiCfgWdrColorWeight;
       // Row, column and component are read in that order: [0][1][2] is the last number of the
       // second triple, 6, and [1][1][2] is 12.
       EXPECT_EQ(6, w[0][1][2]);
       EXPECT_EQ(12, w[1][1][2]);
       EXPECT_EQ(0, w[0][2][0]);
       EXPECT_EQ(0, w[19][19][2]);
     })},
};

TEST(LensShadingAndWdrRecords, ReadTheirMembersAndPassOverBadOnes) {
  tunebank_test::runParseCases(recordCases(), kParseCases);
}

TEST(LensShadingAndWdrRecords, WriteSignedContrastsAndNumericLightEnables) {
  Database database;
  auto* pWdr = database.query<Wdr>("WDR_5_2");
  // The negative value has to be written as -5 and not as a large unsigned number. The same holds
  // for the table's contrast below.
  pWdr->ltmWeightCfgContrast = -5;
  pWdr->lightEn = true;
  auto manual = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseWideDynamicRange_5_2_serialize(pWdr, manual.get()));
  EXPECT_EQ("-5", render(TJsonValue_member2(manual.get(), "ltmWeightCfgContrast")));
  EXPECT_EQ("true", render(TJsonValue_member2(manual.get(), "lightEn")));

  auto* pAuto = database.query<AutoWdr>("AWDR_5_2");
  // Without a count of 1 no table would be written, and there would be no item 0 to look at.
  pAuto->tableNumber = 1;
  pAuto->tables[0].ltmWeightCfgContrast[0][1] = -5;
  pAuto->tables[0].lightEn[1][0] = true;
  auto value = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoWideDynamicRange_5_2_serialize(pAuto, value.get()));
  TJsonValue_t* pTable = TJsonValue_item(TJsonValue_member2(value.get(), "tables"), 0);
  const std::string zeros20 = "[" + repeated("0", 20) + "]";
  // Both members are 20 by 20. The contrast has its -5 in row 0, so 18 zeros and 19 zero rows
  // follow. The light enable sits in row 1 and is written as 1, whereas the single record writes
  // its lightEn as true.
  EXPECT_EQ("[[0,-5," + repeated("0", 18) + "]," + repeated(zeros20, 19) + "]", render(TJsonValue_member2(pTable, "ltmWeightCfgContrast")));
  EXPECT_EQ("[" + zeros20 + ",[1," + repeated("0", 19) + "]," + repeated(zeros20, 18) + "]", render(TJsonValue_member2(pTable, "lightEn")));
}

// The text import of "LSC_3": sector sizes and the four channels from their bracketed lists.
std::string list(const char* pKey, const std::vector<std::string>& values) {
  // For the values 1 and 2 under a key K this gives the line "K = [ 1 2 ]". Without values the
  // brackets stay, so the list is present but empty.
  std::string text = std::string(pKey) + " = [";
  for (const std::string& value : values) text += " " + value;
  return text + " ]\n";
}

std::vector<std::string> numbers(int count, int first) {
  std::vector<std::string> values;
  // numbers(3, 1000) gives "1000", "1001" and "1002".
  for (int i = 0; i < count; ++i) values.push_back(std::to_string(first + i));
  return values;
}

// The index into this array is shared by the counts, the values k * 1000 and the lists compared
// below. It is also the order in which the import fills the record, on which the expected partial
// results depend.
const char* const kListKeys[] = {"LSC_SECT_SIZE_X", "LSC_SECT_SIZE_Y", "LSC_SAMPLES_red", "LSC_SAMPLES_greenAtRedLine",
                                 "LSC_SAMPLES_greenAtBlueLine", "LSC_SAMPLES_blue"};

// A text with every list, list k holding counts[k] values first k * 1000, first k * 1000 + 1, ...
std::string calibrationText(const std::vector<int>& counts, size_t without = SIZE_MAX) {
  // The comment and the name line stand in front of the lists as text that the import has to pass
  // over.
  std::string text = "# lens shading of the D65 profile\nname = D65_100\n";
  for (size_t k = 0; k < std::size(kListKeys); ++k) {
    // The default SIZE_MAX equals no index, so every list is written unless the caller names one
    // to leave out.
    if (k != without) text += list(kListKeys[k], numbers(counts[k], static_cast<int>(k) * 1000));
  }
  return text;
}

// The record's six lists as they are after an import into a record that held 7 everywhere.
struct Lists {
  std::vector<uint16_t> values[6];
};

Lists listsOf(const Lsc& r) {
  Lists lists;
  lists.values[0].assign(std::begin(r.xSize), std::end(r.xSize));
  lists.values[1].assign(std::begin(r.ySize), std::end(r.ySize));
  // The sizes take places 0 and 1, so channel c goes to place 2 + c, matching the order of the
  // keys: red first, blue last.
  for (size_t c = 0; c < 4; ++c) lists.values[2 + c].assign(std::begin(r.matrix[c]), std::end(r.matrix[c]));
  return lists;
}

// List k filled with k * 1000 + i for i below filled[k], 7 beyond.
Lists expectedLists(const std::vector<int>& filled) {
  const size_t capacity[] = {32, 16, 1089, 1089, 1089, 1089};
  Lists lists;
  for (size_t k = 0; k < 6; ++k) {
    for (size_t i = 0; i < capacity[k]; ++i) {
      // The largest value is 5 * 1000 + 1088 = 6088, so nothing is lost in sixteen bits. A filled
      // count of 0 gives a list of 7s only.
      lists.values[k].push_back(static_cast<int>(i) < filled[k] ? static_cast<uint16_t>(k * 1000 + i) : 7);
    }
  }
  return lists;
}

TEST(LensShadingImport, FillsTheSectorSizesAndTheFourChannels) {
  struct Case {
    const char* pName;
    std::string text;
    int answer;
    std::vector<int> filled;  // values taken per list
  };
  // These counts equal the capacities of the six arrays. A longer list in the text, such as 40 x
  // sizes, therefore yields the same result as a whole one.
  const std::vector<int> full = {32, 16, 1089, 1089, 1089, 1089};
  // The lists are taken in key order, and the first one that is missing or has no brackets ends
  // the import with RET_WRONG_CONFIG. What was filled before stays: without y sizes the record has
  // its 32 x sizes and nothing else, although the samples are in the text. An empty list such as
  // the fifth one in the second case is no error.
  const Case cases[] = {
      {"every list whole", calibrationText(full), RET_SUCCESS, full},
      {"short lists fill their first entries", calibrationText({10, 3, 100, 1, 0, 1088}), RET_SUCCESS, {10, 3, 100, 1, 0, 1088}},
      {"long lists give their first values", calibrationText({40, 17, 1100, 1089, 2000, 1090}), RET_SUCCESS, full},
      {"no blue samples: the lists before stay filled", calibrationText(full, 5), RET_WRONG_CONFIG, {32, 16, 1089, 1089, 1089, 0}},
      {"no y sizes: only the x sizes", calibrationText(full, 1), RET_WRONG_CONFIG, {32, 0, 0, 0, 0, 0}},
      {"blue samples without brackets", calibrationText(full, 5) + "LSC_SAMPLES_blue 1 2 3\n", RET_WRONG_CONFIG,
       {32, 16, 1089, 1089, 1089, 0}},
      {"an empty text", "", RET_WRONG_CONFIG, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Lsc record = zeroed<Lsc>();
    // Filling with 7 tells an untouched entry from a zeroed one. Unlike the JSON arrays, a short
    // list in the text leaves the entries behind it as they were.
    for (auto& row : record.matrix) std::fill(std::begin(row), std::end(row), 7);
    std::fill(std::begin(record.xSize), std::end(record.xSize), 7);
    std::fill(std::begin(record.ySize), std::end(record.ySize), 7);
    // Set to the opposite of enable, which is false from zeroed, so a change of either flag by the
    // import would be seen.
    record.overrideCaliEn = true;
    // The buffer is made from a copy, which is compared with the case's text afterwards to show
    // that the import wrote nothing into it.
    std::string text = c.text;
    TCommonBuffer_t buffer = tunebank_test::bufferOf(text);
    EXPECT_EQ(c.answer, TDatabaseLensShadingCorrection_3_parse2(&buffer, &record)) << c.pName;
    const Lists got = listsOf(record), expected = expectedLists(c.filled);
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(expected.values[k], got.values[k]) << c.pName << ": " << kListKeys[k];
    EXPECT_FALSE(record.enable) << c.pName;
    EXPECT_TRUE(record.overrideCaliEn) << c.pName;
    EXPECT_EQ(c.text, text) << "the text is only read: " << c.pName;
  }
}

TEST(LensShadingImport, KeepsTheLowSixteenBitsOfEachValue) {
  // All six keys must be there for success, so the lists of no interest are given empty. The x
  // sizes hold the odd forms: a word without digits, a fraction and a hexadecimal number.
  const std::string text = list("LSC_SECT_SIZE_X", {"70000", "-1", "x", "12.9", "0x10", "65535"}) + list("LSC_SECT_SIZE_Y", {}) +
                           list("LSC_SAMPLES_red", {}) + list("LSC_SAMPLES_greenAtRedLine", {}) +
                           list("LSC_SAMPLES_greenAtBlueLine", {}) + list("LSC_SAMPLES_blue", {"1"});
  Lsc record = zeroed<Lsc>();
  TCommonBuffer_t buffer = tunebank_test::bufferOf(text);
  ASSERT_EQ(RET_SUCCESS, TDatabaseLensShadingCorrection_3_parse2(&buffer, &record));
  // 70000 keeps 4464, -1 becomes 0xffff, "x" gives 0, "12.9" stops at the point and "0x10" stops
  // at the x after its 0. The seventh entry lies behind the six values and still has the zero it
  // started with.
  const std::vector<uint16_t> expected = {4464, 0xffff, 0, 12, 0, 65535, 0};
  EXPECT_EQ(expected, std::vector<uint16_t>(record.xSize, record.xSize + expected.size()));
  // Blue is the last channel, index 3, and is reached only after the four empty lists were
  // accepted.
  EXPECT_EQ(1, record.matrix[3][0]);
}

TEST(LensShadingImport, RefusesMissingArguments) {
  Lsc record = zeroed<Lsc>();
  std::string text = calibrationText({32, 16, 1089, 1089, 1089, 1089});
  TCommonBuffer_t buffer = tunebank_test::bufferOf(text);
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseLensShadingCorrection_3_parse2(nullptr, &record));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseLensShadingCorrection_3_parse2(&buffer, nullptr));
  // A zeroed buffer counts as a missing argument. That differs from the empty text in the cases
  // above, which is a valid buffer and answers RET_WRONG_CONFIG.
  TCommonBuffer_t empty = {};
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseLensShadingCorrection_3_parse2(&empty, &record));
  // One comparison at the end covers both refused calls that were given the record: it must still
  // be all zero.
  EXPECT_EQ(bytesOf(zeroed<Lsc>()), bytesOf(record));
}

}  // namespace

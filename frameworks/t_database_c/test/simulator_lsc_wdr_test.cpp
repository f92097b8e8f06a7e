// The simulator layouts of the lens shading and wide dynamic range blocks: the members a serialize
// writes in their order, random contents through the layout and back, and the edge cases of the
// shapes.
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_block_testing.h"
#include "tunebank_testing.h"
#include "tunebank_field_testing.h"
#include "protocol/simulator/protocol_simulator.h"
#include "t_database.h"

using tunebank_test::caseOf;
using tunebank_test::checking;
using tunebank_test::Database;
using tunebank_test::keysOf;
using tunebank_test::parse;
using tunebank_test::ParseCase;
using tunebank_test::preparing;
using tunebank_test::RecordCase;
using tunebank_test::render;
using tunebank_test::repeated;

namespace tunebank::simulator {
// The tests need the field tables behind these layouts, not just the parse and serialize
// functions. A const object at namespace scope has internal linkage unless it is declared extern,
// so the keyword is what ties these names to the definitions elsewhere in the program.
extern const Layout kautoLensShadingCorrection_3Layout;
extern const Layout kautoWideDynamicRange_5_2Layout;
extern const Layout klensShadingCorrection_3Layout;
extern const Layout kwideDynamicRange_5_2Layout;
}  // namespace tunebank::simulator

namespace {

using namespace tunebank;
using Lsc = TDatabaseLensShadingCorrection_3_t;
using AutoLsc = TDatabaseAutoLensShadingCorrection_3_t;
using Wdr = TDatabaseWideDynamicRange_5_2_t;
using AutoWdr = TDatabaseAutoWideDynamicRange_5_2_t;
using Strings = std::vector<std::string>;

// A layout's pair as a record case (no reset), and its field table.
struct Block {
  // The key joins a block to its entry in layoutCases() and to its record in the database, so it
  // has to be spelled alike in all three.
  const char* pKey;
  // pLayout->pTable gives the record's size and fields, which lets the random test handle the
  // records as plain bytes without knowing their types.
  const simulator::Layout* pLayout;
};

// Adapts a typed function pair to callbacks that take void pointers. Record is deduced from both
// functions, so a pair for two different records does not compile. Nothing checks the key,
// however: it must name a record of that same type, or the casts below read the wrong memory.
template <class Record>
RecordCase layoutCase(const char* pKey, int (*pParse)(TJsonValue_t*, Record*), int (*pSerialize)(Record*, TJsonValue_t*)) {
  // The count constructor makes a string of sizeof(Record) zero bytes. The lambdas hold the
  // function pointers by value, so they stay valid after this function returns.
  return {pKey, std::string(sizeof(Record), '\0'),
          {nullptr, [pParse](TJsonValue_t* v, void* p) { return pParse(v, static_cast<Record*>(p)); },
           [pSerialize](void* p, TJsonValue_t* v) { return pSerialize(static_cast<Record*>(p), v); }},
          false};
}

// One name is pasted into both function names, so a row cannot combine the parse of one block with
// the serialize of another. For example, lensShadingCorrection_3 gives
// TDatabaseProtocolSimulator_lensShadingCorrection_3_parse and its _serialize.
#define LAYOUT_CASE(key, name) \
  layoutCase(key, TDatabaseProtocolSimulator_##name##_parse, TDatabaseProtocolSimulator_##name##_serialize)

// Builds a new list on every call. Code that keeps hold of a case beyond one expression should
// keep the list in a local, as the random test does.
std::vector<RecordCase> layoutCases() {
  return {
      LAYOUT_CASE("ALSC_3", autoLensShadingCorrection_3),
      LAYOUT_CASE("AWDR_5_2", autoWideDynamicRange_5_2),
      LAYOUT_CASE("LSC_3", lensShadingCorrection_3),
      LAYOUT_CASE("WDR_5_2", wideDynamicRange_5_2),
  };
}

// Holds the same four keys as layoutCases(). Only the random round trip walks this array, so a
// layout added there but not here would be missing from that test without any failure.
const Block kBlocks[] = {
    {"ALSC_3", &simulator::kautoLensShadingCorrection_3Layout},
    {"AWDR_5_2", &simulator::kautoWideDynamicRange_5_2Layout},
    {"LSC_3", &simulator::klensShadingCorrection_3Layout},
    {"WDR_5_2", &simulator::kwideDynamicRange_5_2Layout},
};

// The names are alphabetical up to "wdr_rgb_coef", but the two gammaup curves follow at the end.
// That is the order in which they are written, so the list must not be sorted.
const Strings kWdrKeys = {
    "class", "contrast", "curve2_hifactor", "curve2_lofactor", "curve2_losat", "curve2_thr", "damp_avg_coef",
    "damp_avg_max", "damp_avg_min", "damp_coef_dec_limit", "damp_coef_inc_limit", "damp_curve_coef", "damp_curve_max",
    "damp_curve_min", "damp_filter_size", "damp_hithr_log", "damp_lothr_log", "damp_mode", "dark_attention_level",
    "degamma", "diff_high", "diff_low", "enable", "entropy_base", "entropy_enable", "entropy_slope", "fixed_weight",
    "flat_level", "flat_level_global", "flat_level_inc", "flat_mode", "high_strength", "hlc_base_log", "hlc_slope",
    "light_blue_thr_log", "light_cyan_thr_log", "light_en", "light_green_thr_log", "light_magenta_thr_log",
    "light_red_thr_log", "light_sat_hithr", "light_sat_lothr", "light_yellow_thr_log", "log_anchor_slope",
    "log_anchor_x_log", "log_weight", "low_strength", "max_gain", "min_gain", "ratio_actual", "sat_range",
    "sat_thr_gaindown", "sat_thr_gainup", "strength", "wdr_color_weight", "wdr_curve_select", "wdr_lightness_weight",
    "wdr_luma_thr", "wdr_rgb_coef", "gammaup_curve_x", "gammaup_curve_y",
};

// Many names are shared with kWdrKeys, yet the lists differ: a table adds "edr", "gains" and "hdr"
// and has no "min_gain" or "flat_level_inc". One cannot be derived from the other.
const Strings kAwdrTableKeys = {
    "contrast", "degamma", "edr", "entropy_base", "entropy_slope", "fixed_weight", "flat_level", "flat_level_global",
    "gains", "hdr", "high_strength", "hlc_base_log", "hlc_slope", "light_blue_thr_log", "light_cyan_thr_log",
    "light_en", "light_green_thr_log", "light_magenta_thr_log", "light_red_thr_log", "light_sat_hithr",
    "light_sat_lothr", "light_yellow_thr_log", "log_anchor_slope", "log_anchor_x_log", "log_weight", "low_strength",
    "max_gain", "sat_range", "sat_thr_gaindown", "sat_thr_gainup", "wdr_color_weight", "wdr_luma_thr",
};

TEST(SimulatorLscWdr, ASerializeWritesTheMembersInTheirOrder) {
  struct Case {
    const char* pKey;
    Strings members;
    Strings tableMembers;  // of table 0, with one table in use
  };
  // An empty tableMembers marks a manual block, which has no "tables" member, and makes the loop
  // skip the table check.
  const Case cases[] = {
      {"ALSC_3", {"classname", "damping", "enable", "interMode", "tables"}, {"gains", "strength", "hdr"}},
      {"AWDR_5_2", {"classname", "enable", "tables"}, kAwdrTableKeys},
      {"LSC_3", {"class", "enable", "matrix", "x_size", "y_size"}, {}},
      {"WDR_5_2", kWdrKeys, {}},
  };
  Database database;
  // Only tables in use are written. Without a count of 1 the array would be empty, and the
  // assertion on its size below would fail.
  database.query<AutoLsc>("ALSC_3")->tableNumber = 1;
  database.query<AutoWdr>("AWDR_5_2")->tableNumber = 1;
  for (const Case& c : cases) {
    auto value = tunebank_test::object();
    // The temporary list lives to the end of the full expression, which is long enough for the
    // call made inside it.
    ASSERT_EQ(RET_SUCCESS, caseOf(layoutCases(), c.pKey).operations.serialize(database.record(c.pKey), value.get())) << c.pKey;
    EXPECT_EQ(c.members, keysOf(value.get())) << c.pKey;
    if (!c.tableMembers.empty()) {
      TJsonValue_t* pTables = TJsonValue_member2(value.get(), "tables");
      ASSERT_EQ(1u, TJsonValue_size(pTables)) << c.pKey;
      EXPECT_EQ(c.tableMembers, keysOf(TJsonValue_item(pTables, 0))) << c.pKey;
    }
  }
  // Guards the hand-written list itself; the document test expects the same 61 members for
  // CWdrv5_1.
  EXPECT_EQ(61u, kWdrKeys.size());
}

// Each argument is null once while the other is valid, so both checks of each function are
// exercised. The test relies on the refusal coming before the pointer is used.
TEST(SimulatorLscWdr, RefuseMissingArguments) {
  Database database;
  auto value = tunebank_test::object();
  for (const RecordCase& c : layoutCases()) {
    EXPECT_EQ(RET_INVALID_PARM, c.operations.parse(nullptr, database.record(c.pKey))) << c.pKey;
    EXPECT_EQ(RET_INVALID_PARM, c.operations.parse(value.get(), nullptr)) << c.pKey;
    EXPECT_EQ(RET_INVALID_PARM, c.operations.serialize(nullptr, value.get())) << c.pKey;
    EXPECT_EQ(RET_INVALID_PARM, c.operations.serialize(database.record(c.pKey), nullptr)) << c.pKey;
  }
  // The one shared value was handed to a serialize without a record four times, and it must still
  // have no members: a refused call writes nothing.
  EXPECT_EQ(0u, TJsonValue_size(value.get()));
}

// Random contents of every field the layout carries, every table in use, written as text and read
// into a copy whose layout fields were cleared, give the same bytes and the same text again.
TEST(SimulatorLscWdr, RandomContentsTravelThroughTheLayout) {
  // The fixed seed makes a failure repeatable. The generator runs on from block to block, so
  // reordering kBlocks changes the contents each block receives.
  std::mt19937_64 random(20261217);
  Database database;
  const std::vector<RecordCase> cases = layoutCases();
  for (const Block& b : kBlocks) {
    const RecordCase& c = caseOf(cases, b.pKey);
    void* pRecord = database.record(b.pKey);
    const size_t size = b.pLayout->pTable->size;
    tunebank_test::randomise(*b.pLayout->pTable, static_cast<unsigned char*>(pRecord), random, true);
    auto value = tunebank_test::object();
    ASSERT_EQ(RET_SUCCESS, c.operations.serialize(pRecord, value.get())) << b.pKey;
    const std::string text = render(value.get());
    // Words of 64 bits give the copy an alignment of at least that type, which a byte vector does
    // not promise. The division rounds down and the extra word covers the remainder: 20 bytes need
    // 20 / 8 + 1 = 3 words, or 24 bytes.
    std::vector<uint64_t> again(size / sizeof(uint64_t) + 1);
    // The whole record is copied first, so padding and fields outside the layout are equal on both
    // sides. Otherwise the memcmp below would fail on bytes that the document never carries.
    memcpy(again.data(), pRecord, size);
    // Must follow the copy. Only the layout's own fields are cleared, so a value that the parse
    // does not restore shows up as a difference.
    resetFields(*b.pLayout->pTable, reinterpret_cast<unsigned char*>(again.data()));
    // The document is read back from the text and not from the value in memory, which makes the
    // printing and reading of numbers part of the round trip.
    auto document = parse(text);
    ASSERT_EQ(RET_SUCCESS, c.operations.parse(document.get(), again.data())) << b.pKey;
    EXPECT_EQ(0, memcmp(pRecord, again.data(), size)) << b.pKey;
    auto written = tunebank_test::object();
    ASSERT_EQ(RET_SUCCESS, c.operations.serialize(again.data(), written.get())) << b.pKey;
    EXPECT_EQ(text, render(written.get())) << b.pKey;
  }
}

// Each row has a title, the record's key, a document, an optional preparation and a check. The
// preparations plant values in places the document does not fill, so the checks can tell a cleared
// field from an untouched one.
const ParseCase kParseCases[] = {
    {"ALSC: 25 tables give 20", "ALSC_3", R"({"tables":[)" + repeated(R"({"gains":[1],"strength":[2],"hdr":true})", 25) + "]}",
     nullptr, checking<AutoLsc>([](const AutoLsc& r) {
       // The record holds 20 tables. The other five of the 25 are dropped without an error, and
       // index 19 is the last one filled.
       EXPECT_EQ(20u, r.tableNumber);
       EXPECT_EQ(2.0f, r.tables[19].strength[0]);
       EXPECT_TRUE(r.tables[19].hdr);
     })},
    {"ALSC: the block members and the class name", "ALSC_3", R"({"classname":"ALscv2","damping":0.5,"enable":true,"interMode":2})",
     preparing<AutoLsc>([](AutoLsc& r) { r.tableNumber = 4; }), checking<AutoLsc>([](const AutoLsc& r) {
       EXPECT_STREQ("ALscv2", r.class_);
       EXPECT_EQ(0.5f, r.damping);
       EXPECT_TRUE(r.enable);
       EXPECT_EQ(2, r.interMode);
       // The count was 4 and the document has no "tables", so the parse leaves no table in use; an
       // absent list does not keep the old one.
       EXPECT_EQ(0u, r.tableNumber);
     })},
    {"AWDR: contrast signed, a short row, the rest cleared", "AWDR_5_2", R"({"tables":[{"contrast":[[-3,4]]}]})",
     preparing<AutoWdr>([](AutoWdr& r) {
       // One planted 9 lies behind the two values given for row 0, the other in the last row,
       // which the document does not reach. Both have to become 0.
       r.tables[0].ltmWeightCfgContrast[0][5] = 9;
       r.tables[0].ltmWeightCfgContrast[19][19] = 9;
       r.tables[0].hdr = true;
     }),
     checking<AutoWdr>([](const AutoWdr& r) {
       EXPECT_EQ(-3, r.tables[0].ltmWeightCfgContrast[0][0]);
       EXPECT_EQ(4, r.tables[0].ltmWeightCfgContrast[0][1]);
       EXPECT_EQ(0, r.tables[0].ltmWeightCfgContrast[0][5]);
       EXPECT_EQ(0, r.tables[0].ltmWeightCfgContrast[19][19]);
       // "hdr" is absent from the table object and keeps its value, whereas "contrast" is present
       // and replaces the entire array.
       EXPECT_TRUE(r.tables[0].hdr);
     })},
    {"AWDR: one colour triple, light enables as 0 and 1", "AWDR_5_2",
     R"({"tables":[{"wdr_color_weight":[[[1,2,3]]],"light_en":[[1,0,true,2]]}]})", preparing<AutoWdr>([](AutoWdr& r) {
       r.tables[0].colorWeiCfgWdrColorWeight[19][19][2] = 9;
     }),
     checking<AutoWdr>([](const AutoWdr& r) {
       EXPECT_EQ(3, r.tables[0].colorWeiCfgWdrColorWeight[0][0][2]);
       EXPECT_EQ(0, r.tables[0].colorWeiCfgWdrColorWeight[19][19][2]);
       // The flags are looked at as bytes because a comparison of Booleans could hide a stored 2.
       // The input 1, 0, true, 2 must be stored as exactly 1, 0, 1, 1.
       const unsigned char* pFlags = reinterpret_cast<const unsigned char*>(r.tables[0].lightEn[0]);
       EXPECT_EQ(1, pFlags[0]);
       EXPECT_EQ(0, pFlags[1]);
       EXPECT_EQ(1, pFlags[2]);
       EXPECT_EQ(1, pFlags[3]);
     })},
    {"CLscv2: three matrix rows, a row cut at 1089", "LSC_3",
     R"({"enable":1,"matrix":[[)" + repeated("7", 2000) + R"(],[1],[2]]})", preparing<Lsc>([](Lsc& r) {
       r.matrix[3][0] = 9;
       r.overrideCaliEn = false;
     }),
     checking<Lsc>([](const Lsc& r) {
       EXPECT_TRUE(r.enable);
       // A row has 1089 entries, so index 1088 is the last one to get a 7. The remaining 911 of
       // the 2000 values are dropped, and row 1 starts with its own 1.
       EXPECT_EQ(7, r.matrix[0][1088]);
       EXPECT_EQ(1, r.matrix[1][0]);
       // The document has three rows, so the 9 planted in the fourth is cleared.
       EXPECT_EQ(0, r.matrix[3][0]);
       EXPECT_FALSE(r.overrideCaliEn);
     })},
    {"CWdrv5_1: contrast keeps its low 16 bits", "WDR_5_2", R"({"contrast":40000,"flat_level_inc":[[1,2],[3]],"light_en":1})",
     preparing<Wdr>([](Wdr& r) { r.ltmCfgFlatLevelInc[3][16] = 9; }), checking<Wdr>([](const Wdr& r) {
       // 40000 does not fit a signed 16-bit field. Its low 16 bits read as signed give 40000 -
       // 65536 = -25536.
       EXPECT_EQ(-25536, r.ltmWeightCfgContrast);
       EXPECT_EQ(2, r.ltmCfgFlatLevelInc[0][1]);
       EXPECT_EQ(3, r.ltmCfgFlatLevelInc[1][0]);
       // Index [3][16] is the last entry of the 4 by 17 array; the two short rows of the document
       // clear everything they do not name.
       EXPECT_EQ(0, r.ltmCfgFlatLevelInc[3][16]);
       EXPECT_TRUE(r.lightEn);
     })},
    {"CWdrv5_1: an array is no Boolean; only class and enable change", "WDR_5_2",
     R"({"class":"CWdrv5_1","enable":1,"light_en":[1]})", preparing<Wdr>([](Wdr& r) {
       r.lightEn = true;
       r.gainLimitCfgMaxGain = 2.5;
       r.isStatistics = true;
     }),
     checking<Wdr>([](const Wdr& r) {
       EXPECT_STREQ("CWdrv5_1", r.class_);
       EXPECT_TRUE(r.enable);
       // The flag was true beforehand. A member that is present but holds an array gives false and
       // does not keep the old value, while the absent "max_gain" below stays at 2.5.
       EXPECT_FALSE(r.lightEn);
       EXPECT_EQ(2.5, r.gainLimitCfgMaxGain);
       EXPECT_TRUE(r.isStatistics);
     })},
};

// The key in each row selects its functions from layoutCases(), so a parse case can only use one
// of the four keys listed there.
TEST(SimulatorLscWdr, ReadTheirShapesAndPassOverBadValues) {
  tunebank_test::runParseCases(layoutCases(), kParseCases);
}

TEST(SimulatorLscWdr, WriteSignedContrastsAndTruncatedSingleFloats) {
  Database database;
  auto* pWdr = database.query<Wdr>("WDR_5_2");
  pWdr->ltmWeightCfgContrast = -300;
  // The nearest single float to this value is 16, so finding 16.0000001 in the document shows that
  // this member is carried in double precision.
  pWdr->gainLimitCfgMaxGain = 16.0000001;
  auto manual = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolSimulator_wideDynamicRange_5_2_serialize(pWdr, manual.get()));
  EXPECT_EQ("-300", render(TJsonValue_member2(manual.get(), "contrast")));
  EXPECT_EQ(16.0000001, TJsonValue_asFloat(TJsonValue_member2(manual.get(), "max_gain")));
  // A two-dimensional array is written as nested rows, here 4 rows of 17, with untouched entries
  // as zeros.
  EXPECT_EQ("[" + repeated("[" + repeated("0", 17) + "]", 4) + "]", render(TJsonValue_member2(manual.get(), "flat_level_inc")));

  auto* pAuto = database.query<AutoWdr>("AWDR_5_2");
  pAuto->tableNumber = 1;
  pAuto->tables[0].ltmWeightCfgContrast[0][0] = -3;
  auto value = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolSimulator_autoWideDynamicRange_5_2_serialize(pAuto, value.get()));
  TJsonValue_t* pTable = TJsonValue_item(TJsonValue_member2(value.get(), "tables"), 0);
  EXPECT_EQ(-3, TJsonValue_asInteger(TJsonValue_item(TJsonValue_item(TJsonValue_member2(pTable, "contrast"), 0), 0)));

  auto* pLsc = database.query<AutoLsc>("ALSC_3");
  // The value lies just below one millionth. Rounding at the sixth decimal would write 0.000001;
  // the expected 0.0 shows that the digits are cut off instead.
  pLsc->damping = 0.0000009f;
  auto lsc = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolSimulator_autoLensShadingCorrection_3_serialize(pLsc, lsc.get()));
  EXPECT_EQ(0.0, TJsonValue_asFloat(TJsonValue_member2(lsc.get(), "damping")));
}

}  // namespace

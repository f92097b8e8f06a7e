// The auto white balance records and the small block records (green equilibration, white
// balance gains, digital gain, compand, focus): defaults, refusals, the members of a fresh
// serialize in their order, the edge cases of their JSON forms, the "tuning" round trip, which
// of them the binary image carries, and the edge cases of their simulator layouts.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_block_testing.h"
#include "tunebank_testing.h"
#include "tunebank_field_testing.h"
#include "record.h"
#include "t_database.h"

using tunebank_test::bytesOf;
using tunebank_test::caseOf;
using tunebank_test::checking;
using tunebank_test::Database;
using tunebank_test::keysOf;
using tunebank_test::ParseCase;
using tunebank_test::preparing;
using tunebank_test::recordCase;
using tunebank_test::RecordCase;
using tunebank_test::render;
using tunebank_test::repeated;
using tunebank_test::serialized;
using tunebank_test::zeroed;

namespace {

using Awb = TDatabaseAutoWhiteBalance_4_t;
using CalibData = TDatabaseAutoWhiteBalance_4_CalibData_t;
using Ge = TDatabaseGreenEquilibration_t;
using AutoGe = TDatabaseAutoGreenEquilibration_t;
using Wb = TDatabaseWhiteBalance_1_1_t;
using Dg = TDatabaseDigitalGain_t;
using Cpd = TDatabaseCompand_1_1_t;
using Fc = TDatabaseFocusControl_t;

// The calibration data, AWB_4_CD, is in this list but not in kJsonRecords below, as it has no JSON
// form. The binary image test walks this longer list, the "tuning" round trip the shorter one.
std::vector<RecordCase> recordCases() {
  return tunebank_test::blockRecordCases({"AWB_4", "AWB_4_CD", "GE", "AGE", "WB_1_1", "DG", "CPD_1_1", "FC"});
}

// The records with a JSON form, each with its size.
struct Sized {
  const char* pKey;
  size_t size;
};
// The sizes are kept next to the keys because the round trip reaches the records through untyped
// pointers and compares them byte by byte. A record missing from this table is not compared there,
// so a new record with a JSON form has to be entered here too.
constexpr Sized kJsonRecords[] = {
    {"AWB_4", sizeof(Awb)}, {"GE", sizeof(Ge)}, {"AGE", sizeof(AutoGe)}, {"WB_1_1", sizeof(Wb)},
    {"DG", sizeof(Dg)},     {"CPD_1_1", sizeof(Cpd)}, {"FC", sizeof(Fc)},
};

// Member names are checked for six of the records, the exact text for the five short ones. The
// nested contents of AWB_4 and the tables of AGE follow in the next two tests.
TEST(WhiteBalanceAndSmallRecords, AFreshRecordWritesItsMembersInOrder) {
  const std::vector<tunebank_test::MemberCase> cases = {
      {"AWB_4",
       {"enable", "temPreferenceTemptureEnable", "confoundPointCwfCustomPosEn", "confoundPointD65CustomPosEn",
        "confoundPointTl84CustomPosEn", "faceAwbEnable", "confidenceThr", "temPreferenceA", "temPreferenceCwf",
        "temPreferenceD65", "confoundPointCwfBg", "confoundPointCwfRg", "confoundPointCwfThr", "confoundPointD65Bg",
        "confoundPointD65Rg", "confoundPointD65Thr", "confoundPointTl84Bg", "confoundPointTl84Rg", "confoundPointTl84Thr",
        "lightWeightLevel", "grayPreference", "confoundPointNum", "confoundPointCustomEn", "confoundPositionCustom",
        "performanceOptiMode", "awbEnterLockThr", "awbEnterUnlockThr", "awbDampingCfgUseDamping",
        "awbDampingCfgUseManualDampCoff", "awbDampingCfgManualDampCoff", "awbFrameCal", "nonLinearThd", "faceAwbRoiNum",
        "faceWeight", "faceAwbRg", "faceAwbBg", "mode", "awbTemWeight", "roiNum", "roiWeight", "roiWindow",
        "calibPointCustomEnable", "calibPointNum", "calibPoint"}},
      {"GE", {"enable", "threshold"}},
      {"WB_1_1", {"enable", "gain"}},
      {"DG", {"enable", "digitalGainB", "digitalGainGb", "digitalGainGr", "digitalGainR"}},
      {"CPD_1_1", {"enable", "expandCurveX", "expandCurveY"}},
      {"FC", {"enable", "mode", "position"}},
  };
  const std::vector<RecordCase> records = recordCases();
  tunebank_test::expectMembers(records, cases);
  Database database;
  EXPECT_EQ(R"({"enable":false,"threshold":0.0})", serialized(database, caseOf(records, "GE")));
  EXPECT_EQ(R"({"enable":false,"gain":[0.0,0.0,0.0,0.0]})", serialized(database, caseOf(records, "WB_1_1")));
  EXPECT_EQ(R"({"enable":false,"digitalGainB":0.0,"digitalGainGb":0.0,"digitalGainGr":0.0,"digitalGainR":0.0})",
            serialized(database, caseOf(records, "DG")));
  // Both curves are integer arrays of 64 points, written whole as "0" and not "0.0", even though
  // the block is disabled.
  const std::string curve = "[" + repeated("0", 64) + "]";
  EXPECT_EQ(R"({"enable":false,"expandCurveX":)" + curve + R"(,"expandCurveY":)" + curve + "}",
            serialized(database, caseOf(records, "CPD_1_1")));
  EXPECT_EQ(R"({"enable":false,"mode":0,"position":0})", serialized(database, caseOf(records, "FC")));
}

TEST(WhiteBalanceAndSmallRecords, AFreshAutoWhiteBalanceWritesEveryElementOfItsObjectArrays) {
  struct Case {
    const char* pMember;
    size_t number;
    std::string element;  // each element, as a fresh record writes it
  };
  const std::string zeros18 = "[" + repeated("0.0", 18) + "]";
  // One text serves two arrays, since the custom confound positions and the calibration points
  // write the same five members in the same order. A member added to just one of them would need a
  // text of its own.
  const std::string position = R"({"customPositionEnable":false,"rg":0.0,"bg":0.0,"threshold":0.0,"weight":0.0})";
  const Case cases[] = {
      {"lightWeightLevel", 10, R"({"lightWeightLevelEnable":false,"brightnessLevel":)" + zeros18 + R"(,"weight":)" + zeros18 + "}"},
      {"grayPreference", 10,
       R"({"brightnessLevel":)" + zeros18 + R"(,"grayBgain":[)" + repeated("0", 18) + R"(],"grayRgain":[)" + repeated("0", 18) +
           R"(],"preferenceGainEnable":false})"},
      {"confoundPositionCustom", 25, position},
      {"calibPoint", 25, position},
  };
  Database database;
  auto value = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoWhiteBalance_4_serialize(database.query<Awb>("AWB_4"), value.get()));
  for (const Case& c : cases) {
    // The expected array is the text of one element repeated, so this checks the number of
    // elements as well as the contents of each. A fresh record has the same text in all elements
    // of an array.
    EXPECT_EQ("[" + repeated(c.element, static_cast<int>(c.number)) + "]", render(TJsonValue_member2(value.get(), c.pMember)))
        << c.pMember;
  }
  // The windows are plain nested arrays without member names: 25 rows of five floats.
  EXPECT_EQ("[" + repeated("[0.0,0.0,0.0,0.0,0.0]", 25) + "]", render(TJsonValue_member2(value.get(), "roiWindow")));
  // The counts say nothing about how many elements are written.
  database.query<Awb>("AWB_4")->calibPointNum = 2;
  // A second, empty object is used so that nothing from the first serialize can be mistaken for a
  // result of this one.
  auto again = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoWhiteBalance_4_serialize(database.query<Awb>("AWB_4"), again.get()));
  // The count was set to 2, but 25 points are written. A reader has to use "calibPointNum" and not
  // the length of the list to tell how many points are in use.
  EXPECT_EQ(25u, TJsonValue_size(TJsonValue_member2(again.get(), "calibPoint")));
}

// The automatic record goes through the table helper, which needs the offset of tableNumber
// because a fresh record has no tables and so would show none of their members.
TEST(WhiteBalanceAndSmallRecords, TheAutoGreenEquilibrationWritesItsTables) {
  tunebank_test::expectAutoTables(recordCases(), {{"AGE", R"({"enable":false,"tables":[]})", {"hdr", "gains", "threshold"},
                                                   offsetof(AutoGe, tableNumber)}});
}

// 26 custom positions, the n-th with rg n.
std::string positions(int number) {
  std::string text;
  // The first item gets no comma before it, so positions(2) gives [{"rg":1},{"rg":2}]. The
  // std::string around the raw text is needed because two plain character pointers can't be added.
  for (int i = 1; i <= number; ++i) text += (i == 1 ? "" : ",") + std::string(R"({"rg":)") + std::to_string(i) + "}";
  return "[" + text + "]";
}

// The object arrays of AWB_4 follow one rule in these cases: a value that has items clears the
// whole array before its elements are read, while an absent, null or empty one leaves the array as
// it was. The prepared values make the difference visible.
const ParseCase kParseCases[] = {
    {"AWB: three calibration points zero the other 22; the count is not derived", "AWB_4",
     R"({"calibPoint":[{"rg":1.5,"customPositionEnable":true},{},{"weight":2}]})", preparing<Awb>([](Awb& r) {
       r.calibPoint[1].bg = 4;
       r.calibPoint[24].weight = 5;
       r.calibPointNum = 7;
     }),
     checking<Awb>([](const Awb& r) {
       EXPECT_EQ(1.5f, r.calibPoint[0].rg);
       EXPECT_TRUE(r.calibPoint[0].customPositionEnable);
       // The second point is an empty object, yet its prepared 4 is gone: the clearing covers the
       // elements that bring no members of their own. The same holds for the last point, which the
       // text does not reach.
       EXPECT_EQ(0.0f, r.calibPoint[1].bg);
       EXPECT_EQ(2.0f, r.calibPoint[2].weight);
       EXPECT_EQ(0.0f, r.calibPoint[24].weight);
       // Three points were read and the count still holds the prepared 7. The length of the list
       // never sets it here.
       EXPECT_EQ(7, r.calibPointNum);
     })},
    {"AWB: a grey preference without its enable reads as disabled", "AWB_4", R"({"grayPreference":[{"grayRgain":[1,2]}]})",
     preparing<Awb>([](Awb& r) {
       r.grayPreference[0].preferenceGainEnable = true;
       r.grayPreference[5].preferenceGainEnable = true;
     }),
     checking<Awb>([](const Awb& r) {
       // The element is in the text but lacks "preferenceGainEnable", so it falls back to false
       // and not to the true it held before.
       EXPECT_FALSE(r.grayPreference[0].preferenceGainEnable);
       EXPECT_EQ(2, r.grayPreference[0].grayRgain[1]);
       // This element is not in the text at all and is disabled too. Loading a partial list of
       // preferences therefore switches off the others.
       EXPECT_FALSE(r.grayPreference[5].preferenceGainEnable);
     })},
    {"AWB: absent or empty object arrays keep every element", "AWB_4", R"({"lightWeightLevel":[],"calibPoint":null,"mode":1})",
     preparing<Awb>([](Awb& r) {
       r.lightWeightLevel[9].weight[17] = 3;
       r.calibPoint[3].rg = 2;
       r.grayPreference[2].grayBgain[0] = 6;
     }),
     checking<Awb>([](const Awb& r) {
       // The three kept arrays stand for three causes: this one was given as an empty list, the
       // calibration points as null, and the grey preferences were left out. The mode read
       // afterwards shows that none of them stopped the parse.
       EXPECT_EQ(3.0f, r.lightWeightLevel[9].weight[17]);
       EXPECT_EQ(2.0f, r.calibPoint[3].rg);
       EXPECT_EQ(6, r.grayPreference[2].grayBgain[0]);
       EXPECT_EQ(1, r.mode);
     })},
    {"AWB: 26 custom positions fill 25", "AWB_4", "{\"confoundPositionCustom\":" + positions(26) + "}", nullptr,
     checking<Awb>([](const Awb& r) {
       EXPECT_EQ(1.0f, r.confoundPositionCustom[0].rg);
       // The items are numbered from 1, so index 24 holds 25. The 26th item is dropped and the
       // parse still succeeds.
       EXPECT_EQ(25.0f, r.confoundPositionCustom[24].rg);
     })},
    {"AWB: an object array given as an object is zeroed and the members after it are still read", "AWB_4",
     R"({"grayPreference":{"a":{"grayRgain":[1]}},"calibPointNum":3})",
     preparing<Awb>([](Awb& r) { r.grayPreference[0].grayRgain[0] = 9; }), checking<Awb>([](const Awb& r) {
       // The given object has one member, which is enough to clear the array, but that member is
       // not taken as an element: the gain is 0 and neither the old 9 nor the 1 from the text.
       EXPECT_EQ(0, r.grayPreference[0].grayRgain[0]);
       EXPECT_EQ(3, r.calibPointNum);
     })},
    {"AWB: items that are no objects leave their elements zero", "AWB_4", R"({"lightWeightLevel":[5,{"weight":[1]}]})",
     preparing<Awb>([](Awb& r) { r.lightWeightLevel[0].weight[0] = 9; }), checking<Awb>([](const Awb& r) {
       EXPECT_EQ(0.0f, r.lightWeightLevel[0].weight[0]);
       // The number 5 uses up the first place, so the object after it lands at index 1. Items that
       // are no objects are not squeezed out of the list.
       EXPECT_EQ(1.0f, r.lightWeightLevel[1].weight[0]);
     })},
    {"AWB: a short window row is padded, a long one cut; a count of 300 keeps its low byte", "AWB_4",
     R"({"roiWindow":[[1,2,3,4,5,6],[7]],"roiNum":300,"temPreferenceD65":6500,"confoundPointD65Bg":0.5})", nullptr,
     checking<Awb>([](const Awb& r) {
       EXPECT_EQ(5.0f, r.roiWindow[0][4]);
       EXPECT_EQ(7.0f, r.roiWindow[1][0]);
       EXPECT_EQ(0.0f, r.roiWindow[1][1]);
       // 300 is 256 + 44, and the field keeps the low byte. The value is neither refused nor
       // limited to the 25 windows that the record holds.
       EXPECT_EQ(44, r.roiNum);
       EXPECT_EQ(6500, r.temPreferenceD65);
       EXPECT_EQ(0.5f, r.confoundPointD65Bg);
     })},
    {"AGE: hdr, gain points and thresholds of one table", "AGE", R"({"enable":true,"tables":[{"hdr":true,"gains":[1,2],"threshold":[3]}]})",
     preparing<AutoGe>([](AutoGe& r) { r.tables[1].threshold[0] = 8; }), checking<AutoGe>([](const AutoGe& r) {
       EXPECT_TRUE(r.enable);
       EXPECT_EQ(1u, r.tableNumber);
       EXPECT_TRUE(r.tables[0].hdr);
       EXPECT_EQ(2.0f, r.tables[0].gains[1]);
       EXPECT_EQ(3.0f, r.tables[0].threshold[0]);
       // Tables past the last one given are not cleared, unlike the elements of the object arrays
       // above. The old 8 stays behind the new count of 1, so code that uses the tables has to
       // stop at tableNumber.
       EXPECT_EQ(8.0f, r.tables[1].threshold[0]);
     })},
    {"GE: a member left out keeps its field", "GE", R"({"threshold":0.25})", preparing<Ge>([](Ge& r) { r.enable = true; }),
     checking<Ge>([](const Ge& r) {
       EXPECT_TRUE(r.enable);
       EXPECT_EQ(0.25f, r.threshold);
     })},
    {"WB: one gain zeroes the other three", "WB_1_1", R"({"gain":[1.5]})", preparing<Wb>([](Wb& r) { r.gain[3] = 2; }),
     checking<Wb>([](const Wb& r) {
       EXPECT_EQ(1.5f, r.gain[0]);
       // The text holds one gain, and the prepared 2 in the fourth place becomes 0. To change a
       // single gain, a document still has to give all four.
       EXPECT_EQ(0.0f, r.gain[3]);
     })},
    {"DG: the four gains by name", "DG", R"({"digitalGainR":2,"digitalGainB":1.25,"digitalGainGr":1,"digitalGainGb":0.5})",
     nullptr, checking<Dg>([](const Dg& r) {
       // The four values differ and stand in another order than the one the serialize uses, so two
       // fields swapped in the parse would be noticed.
       EXPECT_EQ(2.0f, r.digitalGainR);
       EXPECT_EQ(1.25f, r.digitalGainB);
       EXPECT_EQ(1.0f, r.digitalGainGr);
       EXPECT_EQ(0.5f, r.digitalGainGb);
     })},
    {"CPD: 65 curve points fill 64 and the last is ignored", "CPD_1_1", "{\"expandCurveX\":[" + repeated("7", 64) + ",99]}",
     nullptr, checking<Cpd>([](const Cpd& r) {
       EXPECT_EQ(7u, r.expandCurveX[63]);
       // The surplus 99 must not turn up in the other curve, which is absent from the text and
       // stays at its default.
       EXPECT_EQ(0u, r.expandCurveY[0]);
     })},
    {"FC: a position above 32 bits is not refused", "FC", R"({"position":5000000000,"mode":1,"enable":true})", nullptr,
     checking<Fc>([](const Fc& r) {
       // 5000000000 - 4294967296 leaves 705032704, which the cast computes at compile time. The
       // number is reduced to its low 32 bits, and the members after it are still read.
       EXPECT_EQ(static_cast<uint32_t>(5000000000ull), r.position);
       EXPECT_EQ(1, r.mode);
       EXPECT_TRUE(r.enable);
     })},
};

TEST(WhiteBalanceAndSmallRecords, ReadTheirMembersAndPassOverBadOnes) {
  tunebank_test::runParseCases(recordCases(), kParseCases);
}

// Random contents, every array and table full, through the "tuning" object into a fresh database.
TEST(WhiteBalanceAndSmallRecords, WhatTheTuningObjectCarriesReadsBackByteForByte) {
  // The seed is fixed, so a failure comes back with the same contents on the next run.
  std::mt19937_64 random(4680);
  Database first;
  // The registrations supply the field description that randomise needs, while kJsonRecords
  // decides which of the registered records take part. Records outside that table keep their
  // defaults in the first database.
  for (const tunebank::RecordType* pType : tunebank::registrations()) {
    for (const Sized& record : kJsonRecords) {
      if (strcmp(record.pKey, pType->pKey) != 0) continue;
      // The field description is dereferenced on the next line, so a record registered without one
      // has to end the test here.
      ASSERT_NE(nullptr, pType->pTable) << pType->pKey;
      tunebank_test::randomise(*pType->pTable, static_cast<unsigned char*>(first.record(pType->pKey)), random, true);
    }
  }
  // This confirms that the random contents really fill the tables. With a small count the round
  // trip would say little about the later ones.
  EXPECT_EQ(20u, first.query<AutoGe>("AGE")->tableNumber);
  auto document = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_serialize(first.handle(), document.get()));
  Database second;
  // The serialize wraps its records in a "tuning" member, whereas the parse expects the object
  // inside it. Passing the whole document would put the records one level too deep.
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_parse(second.handle(), TJsonValue_member2(document.get(), "tuning")));
  for (const Sized& record : kJsonRecords) {
    // The comparison covers whole records, padding bytes included, so both sides have to agree in
    // more than the fields a check by name would visit.
    EXPECT_EQ(0, memcmp(first.record(record.pKey), second.record(record.pKey), record.size)) << record.pKey;
  }
  // The second database is written out again and compared as text. Equal bytes show that reading
  // loses nothing; equal text shows that a document which is loaded and saved stays the same.
  auto again = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_serialize(second.handle(), again.get()));
  for (const Sized& record : kJsonRecords) {
    EXPECT_EQ(render(TJsonValue_member2(TJsonValue_member2(document.get(), "tuning"), record.pKey)),
              render(TJsonValue_member2(TJsonValue_member2(again.get(), "tuning"), record.pKey)))
        << record.pKey;
  }
}

// The image is built in two calls: the first, without a buffer, reports the size, and the second
// fills a string of exactly that size. The checks are non-fatal because a fatal one can't be used
// in a function that returns a value.
std::string imageOf(const Database& database) {
  size_t size = 0;
  EXPECT_EQ(RET_SUCCESS, TDatabaseBinary_serialize(database.handle(), nullptr, &size));
  std::string image(size, '\0');
  TCommonBuffer_t buffer = {};
  buffer.pBegin = reinterpret_cast<unsigned char*>(image.data());
  buffer.size = image.size();
  EXPECT_EQ(RET_SUCCESS, TDatabaseBinary_serialize(database.handle(), &buffer, nullptr));
  return image;
}

// The image carries every record here but the auto green equilibration and the calibration data.
TEST(WhiteBalanceAndSmallRecords, TheBinaryImageLeavesOutTheAutoGreenEquilibrationAndTheCalibrationData) {
  Database source;
  // Source and target are filled with two different patterns, 0x11 here and 0x22 below. After the
  // load, one byte of each target record tells whether it came from the image or was left alone.
  // The length of the stored defaults serves as the size of the record.
  for (const RecordCase& c : recordCases()) memset(source.record(c.pKey), 0x11, c.defaults.size());
  const std::string image = imageOf(source);
  Database target;
  for (const RecordCase& c : recordCases()) memset(target.record(c.pKey), 0x22, c.defaults.size());
  TCommonBuffer_t buffer = tunebank_test::bufferOf(image);
  ASSERT_EQ(RET_SUCCESS, TDatabaseBinary_parse(target.handle(), &buffer));
  for (const RecordCase& c : recordCases()) {
    // The automatic green equilibration is left out of the image although it has a JSON form, so
    // saving an image alone does not preserve it.
    const bool isInImage = strcmp(c.pKey, "AGE") != 0 && strcmp(c.pKey, "AWB_4_CD") != 0;
    const unsigned char* p = static_cast<const unsigned char*>(target.record(c.pKey));
    // A load makes Booleans and texts sound; byte 5 is part of neither in any of these records.
    EXPECT_EQ(isInImage ? 0x11 : 0x22, p[5]) << c.pKey;
  }
}

// The calibration data is neither read from nor written to the "tuning" object.
TEST(WhiteBalanceAndSmallRecords, TheCalibrationDataKeepsItsValuesAcrossJsonLoads) {
  Database database;
  auto* pData = database.query<CalibData>("AWB_4_CD");
  // Both values differ from the defaults, so a load that reset the record would be noticed just
  // like one that read it.
  pData->kFactor = 1.5f;
  pData->expPriorFilterSizeMax = -3;
  // The object also holds a record that is read. Finding its enable set below shows that the load
  // took place and passed over the calibration data alone.
  auto tuning = tunebank_test::parse(R"({"AWB_4_CD":{"kFactor":2,"useManualCalib":true},"AWB_4":{"enable":true}})");
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_parse(database.handle(), tuning.get()));
  EXPECT_TRUE(database.query<Awb>("AWB_4")->enable);
  // The text offered 2 for this field and true for the next one; neither arrives.
  EXPECT_EQ(1.5f, pData->kFactor);
  EXPECT_FALSE(pData->useManualCalib);
  EXPECT_EQ(-3, pData->expPriorFilterSizeMax);
  auto document = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_serialize(database.handle(), document.get()));
  EXPECT_EQ(nullptr, TJsonValue_member2(TJsonValue_member2(document.get(), "tuning"), "AWB_4_CD"));
}

// ---- Simulator layouts -----------------------------------------------------------------------

// A record's simulator layout read from text into a record of a fresh database (after prepare).
template <class Record>
void simulatorParse(const std::string& text, Record* pRecord, int (*pParse)(TJsonValue_t*, Record*)) {
  auto document = tunebank_test::parse(text);
  // A fatal failure here leaves this helper but not the test that called it, so the caller's
  // checks still run and may fail as well.
  ASSERT_EQ(RET_SUCCESS, pParse(document.get(), pRecord)) << text;
}

// The caller owns the returned object. Pointers taken from it with TJsonValue_member2 are good for
// as long as that object lives, which is why the tests keep it in a local variable.
template <class Record>
tunebank_test::Json simulatorObject(Record* pRecord, int (*pSerialize)(Record*, TJsonValue_t*)) {
  auto value = tunebank_test::object();
  EXPECT_EQ(RET_SUCCESS, pSerialize(pRecord, value.get()));
  return value;
}

TEST(WhiteBalanceSimulator, TheDampingMembersReadBackUnderEitherSpelling) {
  struct Case {
    const char* pText;
    bool useManual;
    float coefficient;
  };
  // The cases cover the order of precedence: the layout's own spelling is used if it stands alone,
  // the simulator's spelling wins if both are given, and with neither the fields stay. In the
  // third case false and 0.5 lose to true and 0.75.
  const Case cases[] = {
      // What this layout writes reads back (the spellings it writes are read too).
      {R"({"useManualDampCoff":true,"manualDampCoff":0.5})", true, 0.5f},
      // The simulator's own spellings.
      {R"({"useManuDampCoeff":1,"useDampCoeff":0.25})", true, 0.25f},
      // Both: the simulator's own win.
      {R"({"useManualDampCoff":false,"manualDampCoff":0.5,"useManuDampCoeff":true,"useDampCoeff":0.75})", true, 0.75f},
      // Neither: the fields keep their values.
      {R"({"useDamping":true})", false, 2.0f},
  };
  for (const Case& c : cases) {
    Database database;
    auto* pAwb = database.query<Awb>("AWB_4");
    // A coefficient of 2 appears in none of the texts, so finding it afterwards means that the
    // parse left the field alone. Each case gets a fresh database to keep the values of the case
    // before out of it.
    pAwb->awbDampingCfgManualDampCoff = 2;
    simulatorParse(c.pText, pAwb, TDatabaseProtocolSimulator_autoWhiteBalance_4_parse);
    EXPECT_EQ(c.useManual, pAwb->awbDampingCfgUseManualDampCoff) << c.pText;
    EXPECT_EQ(c.coefficient, pAwb->awbDampingCfgManualDampCoff) << c.pText;
  }
  Database database;
  auto* pAwb = database.query<Awb>("AWB_4");
  pAwb->awbDampingCfgUseManualDampCoff = true;
  pAwb->awbDampingCfgManualDampCoff = 0.5f;
  auto written = simulatorObject(pAwb, TDatabaseProtocolSimulator_autoWhiteBalance_4_serialize);
  // The simulator's spelling is accepted on reading but not written. "awbTemWeight" is not written
  // either, although the "tuning" form has it, so this layout does not carry the whole record.
  EXPECT_EQ(nullptr, TJsonValue_member2(written.get(), "useManuDampCoeff"));
  EXPECT_EQ(nullptr, TJsonValue_member2(written.get(), "awbTemWeight"));
  Database other;
  auto* pOther = other.query<Awb>("AWB_4");
  // Reading into another, fresh database makes sure that the values come from the written object
  // and were not simply left in the record.
  ASSERT_EQ(RET_SUCCESS, TDatabaseProtocolSimulator_autoWhiteBalance_4_parse(written.get(), pOther));
  EXPECT_TRUE(pOther->awbDampingCfgUseManualDampCoff);
  EXPECT_EQ(0.5f, pOther->awbDampingCfgManualDampCoff);
}

TEST(WhiteBalanceSimulator, ObjectArraysAreClearedWholeWhenPresentAndWrittenWhole) {
  Database database;
  auto* pAwb = database.query<Awb>("AWB_4");
  // Non-zero values are set in three arrays: the first two are named in the text and must be
  // cleared, the third is left out and must keep its value.
  pAwb->lightWeightLevel[9].weight[0] = 4;
  pAwb->confoundPositionCustom[0].rg = 7;
  pAwb->calibPoint[24].weight = 3;
  simulatorParse(R"({"lightWeightLevel":[{"weight":[1]},{},{"lightWeightLevelEnable":true}],)"
                 R"("confoundPositionCustom":[{"bg":2}],"confoundPointNum":3})",
                 pAwb, TDatabaseProtocolSimulator_autoWhiteBalance_4_parse);
  EXPECT_EQ(1.0f, pAwb->lightWeightLevel[0].weight[0]);
  EXPECT_TRUE(pAwb->lightWeightLevel[2].lightWeightLevelEnable);
  EXPECT_EQ(0.0f, pAwb->lightWeightLevel[9].weight[0]);
  // An element without "rg" reads it as 0, the whole array having been cleared.
  EXPECT_EQ(0.0f, pAwb->confoundPositionCustom[0].rg);
  EXPECT_EQ(2.0f, pAwb->confoundPositionCustom[0].bg);
  // The count comes from its own member: one position is in the text, and the 3 is stored all the
  // same.
  EXPECT_EQ(3, pAwb->confoundPointNum);
  // Absent: kept.
  EXPECT_EQ(3.0f, pAwb->calibPoint[24].weight);
  auto written = simulatorObject(pAwb, TDatabaseProtocolSimulator_autoWhiteBalance_4_serialize);
  // One position was read, but all 25 are written; the count of 3 has no influence here either.
  EXPECT_EQ(25u, TJsonValue_size(TJsonValue_member2(written.get(), "confoundPositionCustom")));
  EXPECT_EQ(25u, TJsonValue_size(TJsonValue_member2(written.get(), "calibPoint")));
  EXPECT_EQ(10u, TJsonValue_size(TJsonValue_member2(written.get(), "grayPreference")));
  // TJsonValue_member2 gives a const pointer where TJsonValue_item takes a non-const one, hence
  // the cast. The element is only read.
  const TJsonValue_t* pGrey = TJsonValue_item(const_cast<TJsonValue_t*>(TJsonValue_member2(written.get(), "grayPreference")), 0);
  EXPECT_EQ((std::vector<std::string>{"brightnessLevel", "grayBgain", "grayRgain", "preferenceGainEnable"}), keysOf(pGrey));
  EXPECT_EQ((std::vector<std::string>{"customPositionEnable", "rg", "bg", "threshold", "weight"}),
            keysOf(TJsonValue_item(const_cast<TJsonValue_t*>(TJsonValue_member2(written.get(), "calibPoint")), 24)));
}

TEST(CompandSimulator, ZerosAfterTheFirstPointCarryTheLastPointForward) {
  struct Case {
    const char* pText;
    std::vector<uint32_t> head;  // the first points afterwards
    uint32_t last;
  };
  // After the list is read, each zero past the first point takes the value before it. [0,5,0,0,7]
  // becomes 0,5,5,5,7, and the points the list doesn't reach, being zero, repeat the 7 up to index
  // 63. The first point has none before it and stays 0.
  const Case cases[] = {
      {R"({"expand_curve_y":[0,5,0,0,7]})", {0, 5, 5, 5, 7, 7}, 7},
      {R"({"expand_curve_y":[]})", {9, 9, 9}, 9},  // empty: the record's curve, walked all the same
      {R"({"expand_curve_y":[0,0,0]})", {0, 0, 0}, 0},
      {R"({"expand_enable":true})", {9, 9, 9}, 9},  // absent: the record's curve, walked all the same
  };
  for (const Case& c : cases) {
    Database database;
    auto* pCompand = database.query<Cpd>("CPD_1_1");
    // Just the first point is set and the others are zero. The walk also runs when the text has no
    // curve, so it spreads this 9 over the 64 points: loading such a text changes a curve it never
    // mentions.
    pCompand->expandCurveY[0] = 9;
    simulatorParse(c.pText, pCompand, TDatabaseProtocolSimulator_compand_1_1_parse);
    // Only as many points as the case lists are compared here; the check of index 63 then shows
    // that the walk went on to the end.
    EXPECT_EQ(c.head, std::vector<uint32_t>(pCompand->expandCurveY, pCompand->expandCurveY + c.head.size())) << c.pText;
    EXPECT_EQ(c.last, pCompand->expandCurveY[63]) << c.pText;
  }
  // The serialize writes the curve as it is.
  Database database;
  auto* pCompand = database.query<Cpd>("CPD_1_1");
  pCompand->expandCurveY[1] = 5;
  auto written = simulatorObject(pCompand, TDatabaseProtocolSimulator_compand_1_1_serialize);
  // The zeros after the 5 are written as zeros. By the rule above, reading this text again would
  // turn them into fives, so such a curve does not come back unchanged.
  EXPECT_EQ("[0,5," + repeated("0", 62) + "]", render(TJsonValue_member2(written.get(), "expand_curve_y")));
}

TEST(SmallBlocksSimulator, FlagsAsIntegersAndShortArrays) {
  Database database;
  auto* pWb = database.query<Wb>("WB_1_1");
  // Non-zero beforehand, so the 0 found after three gains are read shows that this layout clears
  // the rest of the array as well.
  pWb->gain[3] = 8;
  simulatorParse(R"({"enable":true,"gain":[1.5,1.0,1.0]})", pWb, TDatabaseProtocolSimulator_whiteBalance_1_1_parse);
  EXPECT_TRUE(pWb->enable);
  EXPECT_EQ(1.5f, pWb->gain[0]);
  EXPECT_EQ(0.0f, pWb->gain[3]);
  auto wb = simulatorObject(pWb, TDatabaseProtocolSimulator_whiteBalance_1_1_serialize);
  // This layout writes the flag as the integer 1, where the "tuning" form writes true or false.
  // Reading accepts a Boolean or a number.
  EXPECT_EQ("1", render(TJsonValue_member2(wb.get(), "enable")));
  EXPECT_EQ("[1.5,1.0,1.0,0.0]", render(TJsonValue_member2(wb.get(), "gain")));
  auto* pGe = database.query<Ge>("GE");
  simulatorParse(R"({"enable":2,"threshold":0.5})", pGe, TDatabaseProtocolSimulator_greenEquilibration_parse);
  // The text gave 2. The raw byte is looked at to make sure that the flag is stored as 1 and the
  // number isn't copied into the bool.
  EXPECT_EQ(1, reinterpret_cast<const unsigned char*>(&pGe->enable)[0]);
  EXPECT_EQ(0.5f, pGe->threshold);
  auto* pDg = database.query<Dg>("DG");
  simulatorParse(R"({"digital_gain_r":2,"enable":1})", pDg, TDatabaseProtocolSimulator_digitalGain_parse);
  EXPECT_TRUE(pDg->enable);
  EXPECT_EQ(2.0f, pDg->digitalGainR);
  auto* pAge = database.query<AutoGe>("AGE");
  // One table has to be in use, or "tables" would be empty and have no first item whose members
  // could be listed.
  pAge->tableNumber = 1;
  auto age = simulatorObject(pAge, TDatabaseProtocolSimulator_autoGreenEquilibration_serialize);
  EXPECT_EQ((std::vector<std::string>{"hdr", "gains", "threshold"}),
            keysOf(TJsonValue_item(const_cast<TJsonValue_t*>(TJsonValue_member2(age.get(), "tables")), 0)));
}

}  // namespace

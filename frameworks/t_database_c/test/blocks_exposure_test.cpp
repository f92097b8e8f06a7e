// The exposure records "AE_4", "AES_2" and "EC_2": defaults after open and after each reset, the members of a fresh serialize in their order, round trips through their JSON
// forms, the edge cases of reading them and the statistics writer of "AES_2".
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_testing.h"
#include "tunebank_field_testing.h"
#include "record.h"
#include "tunebank_block_testing.h"
#include "t_database.h"

using namespace tunebank_test;

namespace {

using AutoExposure = TDatabaseAutoExposure_4_t;
using Statistics = TDatabaseAutoExposureStatistics_2_t;
using ExposureControl = TDatabaseExposureControl_2_t;

// Keeps the shared helper to three keys. The round trip below walks all registrations and skips
// the ones whose key is not in this list.
std::vector<RecordCase> recordCases() {
  return tunebank_test::blockRecordCases({"AE_4", "AES_2", "EC_2"});
}

TEST(ExposureRecords, TheStatisticsWriterRefusesMissingArgumentsAndANullDocumentMarksNothing) {
  Database database;
  auto value = tunebank_test::object();
  auto* pStatistics = database.query<Statistics>("AES_2");
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseAutoExposureStatistics_2_statistics(nullptr, value.get()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseAutoExposureStatistics_2_statistics(pStatistics, nullptr));
  // The object went into the first refused call, so its size of 0 shows that the arguments are
  // checked before any member is added.
  EXPECT_EQ(0u, TJsonValue_size(value.get()));
  // A NULL document does not mark the exposure control as parsed.
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseExposureControl_2_parse(nullptr, database.query<ExposureControl>("EC_2")));
  EXPECT_FALSE(database.query<ExposureControl>("EC_2")->isParse);
}

// The names are compared as one ordered vector, so a member that is missing, added or moved fails
// the test. The values of the larger arrays are then checked apart, as text.
TEST(ExposureRecords, AFreshRecordWritesItsMembersInOrder) {
  Database database;
  const std::vector<RecordCase> records = recordCases();
  auto value = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoExposure_4_serialize(database.query<AutoExposure>("AE_4"), value.get()));
  const std::vector<std::string> autoExposure = {
      "enable", "setPoint", "tolerance", "dampOver", "dampUnder", "dampUnderRatio", "dampUnderGain", "dampOverRatio",
      "dampOverGain", "motionFilter", "motionThr", "targetFilter", "lowlightLinearRepress", "lowlightLinearGain",
      "lowlightLinearLevel", "lowlightHdrRepress", "lowlightHdrGain", "lowlightHdrLevel", "wdrContrastMin",
      "wdrContrastMax", "expv2WindowWeight", "frameCalEnable", "expDecomposeCustom", "performanceOptiMode",
      "exLightEnable", "exLightType", "expForExlightMax", "expForExlightMin", "aeStrategyMode", "highLightLumathr",
      "histRatioSlope", "maxHistOffset", "lowLightLumathr", "lumindexCalib", "semMode", "antiFlickerModePeriod",
      "antiFlickerModeUserDef", "exposureTime", "aGain", "dGain", "ispGain", "expTableNum", "aeFrontGroundType",
      "aeFaceWeight", "aeTouchWeight", "roiNum", "roiWeight", "roiWindow", "expV3RoiNum", "expV3RoiWeight",
      "expV3RoiWindow", "expV3RoiWindowWeight"};
  // Guards the list itself: a name dropped from both the list and the serializer would still
  // compare equal on the next line.
  EXPECT_EQ(52u, autoExposure.size());
  EXPECT_EQ(autoExposure, keysOf(value.get()));
  // A flat array of 1024 weights, whereas roiWindow is written as 25 nested rows of 5. The "0.0"
  // also pins that a zero float keeps its decimal point.
  EXPECT_EQ("[" + repeated("0.0", 1024) + "]", render(TJsonValue_member2(value.get(), "expv2WindowWeight")));
  EXPECT_EQ("[" + repeated("[" + repeated("0.0", 5) + "]", 25) + "]", render(TJsonValue_member2(value.get(), "roiWindow")));

  // The whole text is compared, so this also shows that a serialize leaves out the stored
  // statistics. The rectangle's members come as height, offset, width.
  EXPECT_EQ(R"({"enable":false,"windowSetCustomEnable":false,"inputSelect":0,)"
            R"("rectangle":{"height":0,"offset":{"x":0,"y":0},"width":0}})",
            serialized(database, caseOf(records, "AES_2")));
  // These defaults are not zero: a gain starts at 1.0 and a time at 100000.0. Neither totalGain
  // nor isParse appears.
  EXPECT_EQ(R"({"gain":{"analog":[1.0,1.0,1.0,1.0],"digital":[1.0,1.0,1.0,1.0]},)"
            R"("integrationTime":[100000.0,100000.0,100000.0,100000.0]})",
            serialized(database, caseOf(records, "EC_2")));
}

// Random contents written, read into a fresh record and written again: the same text, and the
// record the same bytes but for what has no member (the parse mark of "EC_2").
TEST(ExposureRecords, ReadBackWhatTheyWrite) {
  // A fixed seed gives the same contents in every run, so a failure can be repeated.
  std::mt19937_64 random(20261217);
  const std::vector<RecordCase> records = recordCases();
  // The field table that randomise needs hangs on the registration, while serialize and parse come
  // from the case. The loop joins the two by key.
  for (const tunebank::RecordType* pType : tunebank::registrations()) {
    const auto pCase = std::find_if(records.begin(), records.end(), [&](const RecordCase& c) { return strcmp(c.pKey, pType->pKey) == 0; });
    if (pCase == records.end()) continue;
    SCOPED_TRACE(pType->pKey);
    // Two databases keep the records apart. The target still holds its defaults when it is parsed,
    // so a field that the parse passes over shows up as a difference in the byte comparison.
    Database source;
    Database target;
    auto* pSource = static_cast<unsigned char*>(source.record(pType->pKey));
    tunebank_test::randomise(*pType->pTable, pSource, random);
    auto written = tunebank_test::object();
    ASSERT_EQ(RET_SUCCESS, pCase->operations.serialize(pSource, written.get()));
    ASSERT_EQ(RET_SUCCESS, pCase->operations.parse(written.get(), target.record(pType->pKey)));
    auto again = tunebank_test::object();
    ASSERT_EQ(RET_SUCCESS, pCase->operations.serialize(target.record(pType->pKey), again.get()));
    // Equal texts alone prove too little: a field that both serialize and parse ignore would not
    // show here. The memcmp below catches that one.
    EXPECT_EQ(render(written.get()), render(again.get()));
    // The parse sets isParse in the target, but serialize writes no member for it. The source gets
    // the mark by hand, after it was written, or the bytes would differ in this one field.
    if (strcmp(pType->pKey, "EC_2") == 0) source.query<ExposureControl>("EC_2")->isParse = true;
    // Compares the full size of the record. pSource still points into the source database, so it
    // sees the mark set through query just above.
    EXPECT_EQ(0, memcmp(pSource, target.record(pType->pKey), pType->size));
  }
}

// The gains and times of "EC_2" as the defaults have them.
void expectDefaultGains(const ExposureControl& r) {
  // Exact comparison is fine here because 1 and 100000 have exact float values. The index goes
  // into the message to name the entry that failed.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(1.0f, r.gain.analog[i]) << i;
    EXPECT_EQ(1.0f, r.gain.digital[i]) << i;
    EXPECT_EQ(100000.0f, r.integrationTime[i]) << i;
  }
}

// Each case gives a name, the record's key, the JSON text, an optional preparation of the record
// before the parse and a check after it. With nullptr as preparation the record goes into the
// parse with its defaults.
const ParseCase kParseCases[] = {
    {"AE_4: 16 window weights zero the other 1008", "AE_4", "{\"expv2WindowWeight\":[" + repeated("0.5", 16) + "]}",
     preparing<AutoExposure>([](AutoExposure& r) {
       // The weights are 0.0 by default, so without the 9s the entries from 16 on would look
       // zeroed even if the parse never touched them.
       for (float& w : r.expv2WindowWeight) w = 9;
     }),
     checking<AutoExposure>([](const AutoExposure& r) {
       // Index 15 is the last weight given, 16 the first one filled up with zero and 1023 the end
       // of the array.
       EXPECT_EQ(0.5f, r.expv2WindowWeight[15]);
       EXPECT_EQ(0.0f, r.expv2WindowWeight[16]);
       EXPECT_EQ(0.0f, r.expv2WindowWeight[1023]);
     })},
    {"AE_4: the controller's result is no member and stays", "AE_4", R"({"meanluma":9,"lumaIndex":9,"setPoint":40})",
     preparing<AutoExposure>([](AutoExposure& r) {
       // Values other than the document's 9, so a parse that took these names would be noticed.
       // The setPoint of 40 shows that the rest of the document is still read.
       r.meanluma = 3.5f;
       r.lumaIndex = 1.25f;
     }),
     checking<AutoExposure>([](const AutoExposure& r) {
       EXPECT_EQ(3.5f, r.meanluma);
       EXPECT_EQ(1.25f, r.lumaIndex);
       EXPECT_EQ(40.0f, r.setPoint);
     })},
    {"AE_4: 30 windows of 7 fill 25 of 5; a short window is padded", "AE_4",
     "{\"roiWindow\":[[1,2,3,4,5]," + repeated("[6,6,6,6,6,6,6]", 29) + "],\"expV3RoiWindow\":[[7,8]]}",
     preparing<AutoExposure>([](AutoExposure& r) { r.expV3RoiWindow[24][4] = 3; }), checking<AutoExposure>([](const AutoExposure& r) {
       // The document has 1 + 29 = 30 rows for 25 places. Row 24 is the last one kept, and of its
       // seven 6s the first five are stored.
       EXPECT_EQ(5.0f, r.roiWindow[0][4]);
       EXPECT_EQ(6.0f, r.roiWindow[24][4]);
       EXPECT_EQ(0.0f, r.expV3RoiWeight);
       // The single row [7,8] fills two entries. The rest of that row and all later rows become
       // zero, including the 3 prepared in the last entry.
       EXPECT_EQ(8.0f, r.expV3RoiWindow[0][1]);
       EXPECT_EQ(0.0f, r.expV3RoiWindow[0][2]);
       EXPECT_EQ(0.0f, r.expV3RoiWindow[24][4]);
     })},
    {"AE_4: counts and modes out of range are stored truncated, not refused", "AE_4",
     R"({"roiNum":300,"expTableNum":9,"semMode":70000,"exLightType":-1,"lowlightHdrLevel":4294967295})", nullptr,
     checking<AutoExposure>([](const AutoExposure& r) {
       // 300 is 256 + 44, so eight bits keep 44. In the same way 70000 keeps 4464 in sixteen bits
       // and -1 becomes 255 in eight, while 4294967295 just fits an unsigned 32-bit field.
       EXPECT_EQ(44, r.roiNum);
       EXPECT_EQ(9, r.expTableNum);
       EXPECT_EQ(70000 & 0xffff, r.semMode);
       EXPECT_EQ(255, r.exLightType);
       EXPECT_EQ(4294967295u, r.lowlightHdrLevel);
     })},
    {"AES_2: a missing rectangle keeps the window", "AES_2", R"({"enable":true,"inputSelect":3})",
     preparing<Statistics>([](Statistics& r) { r.rectangle = {480, {10, 20}, 640}; }), checking<Statistics>([](const Statistics& r) {
       EXPECT_TRUE(r.enable);
       EXPECT_EQ(3, r.inputSelect);
       // The prepared {480, {10, 20}, 640} stands for height, offset and width in field order, and
       // all of it outlives a document that has no rectangle.
       EXPECT_EQ(480, r.rectangle.height);
       EXPECT_EQ(20, r.rectangle.offset.y);
       EXPECT_EQ(640, r.rectangle.width);
     })},
    {"AES_2: a rectangle without offset keeps the offset", "AES_2", R"({"rectangle":{"height":1080,"width":1920}})",
     preparing<Statistics>([](Statistics& r) { r.rectangle.offset = {7, 8}; }), checking<Statistics>([](const Statistics& r) {
       EXPECT_EQ(1080, r.rectangle.height);
       EXPECT_EQ(1920, r.rectangle.width);
       // Nested objects are merged member by member: height and width are replaced while the
       // offset that was left out keeps 7 and 8.
       EXPECT_EQ(7, r.rectangle.offset.x);
       EXPECT_EQ(8, r.rectangle.offset.y);
     })},
    {"AES_2: a rectangle that is no object and statistics in the document change nothing", "AES_2",
     R"({"rectangle":[1,2],"statistics":{"data":[5],"type":2},"data":[5],"type":2})",
     preparing<Statistics>([](Statistics& r) {
       r.rectangle = {480, {10, 20}, 640};
       // 11 differs from the default 0 and from the 5 that the document offers both inside
       // "statistics" and at the top level, so either way of reading it would show.
       r.statistics.data[0] = 11;
     }),
     checking<Statistics>([](const Statistics& r) {
       EXPECT_EQ(480, r.rectangle.height);
       EXPECT_EQ(640, r.rectangle.width);
       EXPECT_EQ(11u, r.statistics.data[0]);
       EXPECT_EQ(0, r.statistics.type);
     })},
    {"EC_2: an object without members marks the record parsed", "EC_2", "{}", nullptr,
     checking<ExposureControl>([](const ExposureControl& r) {
       // An empty object is enough for the mark, unlike the NULL document in the first test, which
       // is refused.
       EXPECT_TRUE(r.isParse);
       expectDefaultGains(r);
     })},
    {"EC_2: a gain that is no object changes no gain", "EC_2", R"({"gain":5,"analog":[2,2,2,2]})", nullptr,
     checking<ExposureControl>([](const ExposureControl& r) {
       // The mark is set even though the gain is unusable. The "analog" at the top level is not
       // taken either, because it only counts inside "gain".
       EXPECT_TRUE(r.isParse);
       expectDefaultGains(r);
     })},
    {"EC_2: one analog gain zeroes the other three, digital stays", "EC_2",
     R"({"gain":{"analog":[2.5]},"integrationTime":[10,20,30,40,50],"totalGain":8})", nullptr,
     checking<ExposureControl>([](const ExposureControl& r) {
       // An array that is present is filled up with zeros, so analog becomes 2.5, 0, 0, 0. An
       // array that is absent is left alone, so digital keeps 1.0. The fifth time, 50, is dropped
       // and totalGain is not a member.
       EXPECT_EQ(2.5f, r.gain.analog[0]);
       EXPECT_EQ(0.0f, r.gain.analog[3]);
       EXPECT_EQ(1.0f, r.gain.digital[3]);
       EXPECT_EQ(40.0f, r.integrationTime[3]);
       EXPECT_EQ(0.0f, r.totalGain);
     })},
};

TEST(ExposureRecords, ReadTheirMembersAndPassOverBadOnes) {
  runParseCases(recordCases(), kParseCases);
}

TEST(ExposureRecords, TheTuningObjectCarriesThemAndNeverTheStoredResults) {
  Database database;
  // One object carries all three records under their own keys, each with a single member that
  // differs from its default.
  auto tuning = parse(R"({"EC_2":{"integrationTime":[5]},"AE_4":{"roiNum":2},"AES_2":{"windowSetCustomEnable":true}})");
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_parse(database.handle(), tuning.get()));
  auto* pControl = database.query<ExposureControl>("EC_2");
  EXPECT_TRUE(pControl->isParse);
  EXPECT_EQ(5.0f, pControl->integrationTime[0]);
  EXPECT_EQ(2, database.query<AutoExposure>("AE_4")->roiNum);
  EXPECT_TRUE(database.query<Statistics>("AES_2")->windowSetCustomEnable);
  // The results are set directly because no JSON member reaches them.
  pControl->totalGain = 3;
  database.query<AutoExposure>("AE_4")->meanluma = 4;
  database.query<Statistics>("AES_2")->statistics.data[7] = 5;
  auto document = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_serialize(database.handle(), document.get()));
  const std::string written = render(TJsonValue_member2(document.get(), "tuning"));
  // The search runs over the rendered text of the whole tuning, not just these records. "data" is
  // quoted to match only a complete member name; the bare names would also match inside longer
  // ones.
  for (const char* pMember : {"totalGain", "isParse", "meanluma", "lumaIndex", "statistics", "\"data\"", "class_"}) {
    EXPECT_EQ(std::string::npos, written.find(pMember)) << pMember;
  }
}

TEST(ExposureStatistics, TheStatisticsOperationWritesTheStoredWords) {
  Database database;
  auto* pRecord = database.query<Statistics>("AES_2");
  auto fresh = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoExposureStatistics_2_statistics(pRecord, fresh.get()));
  EXPECT_EQ(R"({"data":[)" + repeated("0", 4096) + R"(],"type":0})", render(fresh.get()));

  // The largest 32-bit word has to come out as 4294967295 and not as -1. The first and last index
  // cover both ends of the array, and 65535 does the same for the type.
  pRecord->statistics.data[0] = 4294967295u;
  pRecord->statistics.data[4095] = 17;
  pRecord->statistics.type = 65535;
  // The writer adds to the object it is given: "other" stays in front and the two new members
  // follow.
  auto filled = parse(R"({"other":true})");
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoExposureStatistics_2_statistics(pRecord, filled.get()));
  EXPECT_EQ((std::vector<std::string>{"other", "data", "type"}), keysOf(filled.get()));
  const TJsonValue_t* pData = TJsonValue_member2(filled.get(), "data");
  ASSERT_EQ(4096u, TJsonValue_size(pData));
  EXPECT_EQ(4294967295, TJsonValue_asInteger(TJsonValue_item(const_cast<TJsonValue_t*>(pData), 0)));
  EXPECT_EQ(17, TJsonValue_asInteger(TJsonValue_item(const_cast<TJsonValue_t*>(pData), 4095)));
  EXPECT_EQ(65535, TJsonValue_asInteger(TJsonValue_member2(filled.get(), "type")));
  // The record's own form stays without them.
  auto value = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseAutoExposureStatistics_2_serialize(pRecord, value.get()));
  EXPECT_EQ(nullptr, TJsonValue_member2(value.get(), "data"));
}

}  // namespace

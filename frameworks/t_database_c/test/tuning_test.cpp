// The "tuning" object: which members are read into which records, which are written, in which
// order, and where a failing record ends the walk.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_testing.h"
#include "t_database.h"

using tunebank_test::bytesOf;
using tunebank_test::Database;
using tunebank_test::keysOf;
using tunebank_test::parse;
using tunebank_test::render;

namespace {

// The members that the "tuning" object holds when every record is written, in their order.
const std::vector<std::string> kAllWrittenMembers = {
    "2DNR_5_2", "A2DNR_5_2", "BLS",   "ABLS",  "CCM_1_1", "ACCM_1_1", "CP_1_0",    "ACP_1_0",  "CPD_1_1", "DPCC",
    "ADPCC",    "DMSC_2",    "ADMSC_2", "DG",  "EE_2",    "AEE_2",    "EC_2",      "AE_4",     "AES_2",   "FC",
    "GC_2",     "AGC_2",     "GTM",   "AGTM",  "GE",      "AGE",      "HTG",       "HTG_2",    "LSC_3",   "ALSC_3",
    "RGBIR_2_1", "TL",       "WB_1_1", "AWB_4", "WDR_5_2", "AWDR_5_2", "AWM",      "DUMP",     "MISC",    "C_MODEL",
    "DVC",      "IPT",       "OPT",   "SS",    "TM",
};

// Each call leaves out one argument, either the handle (0) or the value (nullptr), and both
// directions must answer RET_INVALID_PARM.
TEST(Tuning, RefusesMissingArguments) {
  Database database;
  auto value = tunebank_test::object();
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseTuning_parse(0, value.get()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseTuning_parse(database.handle(), nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseTuning_serialize(0, value.get()));
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseTuning_serialize(database.handle(), nullptr));
  // The same object went into the two calls with handle 0, so its being empty shows that a refused
  // write adds nothing, not even an empty "tuning" member.
  EXPECT_EQ(0u, TJsonValue_size(value.get()));
}

// The comparison is of ordered key lists, so a record written at another position fails here just
// as a missing one does.
TEST(Tuning, AFreshDatabaseWritesItsMembersInTableOrder) {
  Database database;
  auto document = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_serialize(database.handle(), document.get()));
  EXPECT_EQ(std::vector<std::string>{"tuning"}, keysOf(document.get()));
  const TJsonValue_t* pTuning = TJsonValue_member2(document.get(), "tuning");
  // Checks the expected list itself: a key dropped from it by mistake shows up here and not only
  // as a mismatch with the written members.
  EXPECT_EQ(45u, kAllWrittenMembers.size());
  EXPECT_EQ(kAllWrittenMembers, keysOf(pTuning));
  // One record is compared as exact text, which pins its defaults, the order of its members and
  // the number format; joint is 1 in a fresh database, not 0.
  EXPECT_EQ(R"({"joint":1,"numberX":0,"numberY":0,"operation":0})", render(TJsonValue_member2(pTuning, "TL")));
}

// The starting document has a foreign member at both levels, "version" beside "tuning" and "other"
// inside it, and a stale TL whose joint differs from the default.
TEST(Tuning, AnExistingTuningMemberIsReusedAndItsOtherMembersKept) {
  Database database;
  auto document = parse(R"({"version":1,"tuning":{"other":true,"TL":{"joint":7}}})");
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_serialize(database.handle(), document.get()));
  EXPECT_EQ((std::vector<std::string>{"version", "tuning"}), keysOf(document.get()));
  const TJsonValue_t* pTuning = TJsonValue_member2(document.get(), "tuning");
  // An existing member keeps its place; the others are added in table order.
  std::vector<std::string> expected = {"other", "TL"};
  // TL is skipped because it already stands second; the expected list is therefore other, TL and
  // then the remaining 44 keys, 46 in all.
  for (const std::string& key : kAllWrittenMembers) {
    if (key != "TL") expected.push_back(key);
  }
  EXPECT_EQ(expected, keysOf(pTuning));
  // Keeping its place does not keep its value: the 7 in the document gives way to the database's
  // default of 1.
  EXPECT_EQ(1, TJsonValue_asInteger(TJsonValue_member2(TJsonValue_member2(pTuning, "TL"), "joint")));
}

// An array cannot take a "tuning" member. The write answers RET_INVALID_PARM, whereas the read
// answers RET_WRONG_CONFIG for a value of the wrong type.
TEST(Tuning, WritingIntoAValueThatIsNoObjectFailsAtTheFirstRecord) {
  Database database;
  auto document = parse("[1]");
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseTuning_serialize(database.handle(), document.get()));
  EXPECT_EQ("[1]", render(document.get()));
}

// Documents that must leave every record as a fresh database holds it: empty and unknown
// members are passed over, a "tuning" value or a record's member that is not an object is
// refused (RET_WRONG_CONFIG, traced with its name) before any record is touched.
TEST(Tuning, EmptyUnknownAndNonObjectMembersChangeNothing) {
  // The records compared byte by byte after each document. The size stands beside the key because
  // the lookup by key gives an untyped pointer. CLB, ST and MT are watched because a document
  // below names them with contents that must not arrive.
  const std::pair<const char*, size_t> kWatched[] = {
      {"CLB", sizeof(TDatabaseCalibration_t)}, {"ST", sizeof(TDatabaseSetting_t)},  {"MT", sizeof(TDatabaseMeta_t)},
      {"TL", sizeof(TDatabaseTile_t)},         {"DVC", sizeof(TDatabaseDevice_t)},  {"SS", sizeof(TDatabaseSensor_t)},
      {"TM", sizeof(TDatabaseTransmit_t)},     {"IOControl", sizeof(TDatabaseMetaDriver_t)},
      {"BLS", sizeof(TDatabaseBlackLevelSubtraction_t)}, {"CP_1_0", sizeof(TDatabaseColorProcess_1_0_t)},
  };
  // Null and the empty array count as empty and are passed over, as in "DVC":null and "SS":[],
  // while an array with contents or a scalar is refused.
  const struct {
    const char* pDocument;
    int result;
  } documents[] = {
      {"{}", RET_SUCCESS},
      {R"({"XYZ":{"a":1},"CLB":{"header":{"resolutionNumber":1}},"ST":{"protocol":0},"MT":{"frameCount":3}})",
       RET_SUCCESS},
      {R"({"TL":{},"DVC":null,"SS":[],"TM":{},"BLS":{},"CP_1_2":null})", RET_SUCCESS},
      {"[]", RET_WRONG_CONFIG},
      {R"([{"TL":{"joint":5}}])", RET_WRONG_CONFIG},
      {"7", RET_WRONG_CONFIG},
      {R"("TL")", RET_WRONG_CONFIG},
      {R"({"TL":{"joint":5},"BLS":5})", RET_WRONG_CONFIG},  // the good member before it is not taken
      {R"({"TL":[{"joint":5}]})", RET_WRONG_CONFIG},
      {R"({"DVC":"x","TL":{"joint":5}})", RET_WRONG_CONFIG},
  };
  // Both databases are opened anew for each document, so a change made by one row can neither hide
  // nor cause a failure in the next.
  for (const auto& [pDocument, result] : documents) {
    Database fresh;
    Database database;
    auto tuning = parse(pDocument);
    // Rendered before the read, since afterwards there would be nothing left to compare with.
    const std::string before = render(tuning.get());
    EXPECT_EQ(result, TDatabaseTuning_parse(database.handle(), tuning.get())) << pDocument;
    EXPECT_EQ(before, render(tuning.get())) << "the document is only read: " << pDocument;
    for (const auto& [pKey, size] : kWatched) {
      EXPECT_EQ(0, memcmp(fresh.record(pKey), database.record(pKey), size)) << pKey << " in " << pDocument;
    }
  }
}

// The value 4 is checked in the record first; without that, the missing member at the end could
// just mean that nothing had been read.
TEST(Tuning, IOControlIsReadButNeverWritten) {
  Database database;
  auto tuning = parse(R"({"IOControl":{"input":{"start_frame":4}}})");
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_parse(database.handle(), tuning.get()));
  EXPECT_EQ(4, database.query<TDatabaseMetaDriver_t>("IOControl")->input.startFrame);
  auto document = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_serialize(database.handle(), document.get()));
  EXPECT_EQ(nullptr, TJsonValue_member2(TJsonValue_member2(document.get(), "tuning"), "IOControl"));
}

TEST(Tuning, TheAlternativeColourProcessNamesAreReadAfterTheirOwnAndNeverWritten) {
  Database database;
  // CP_1_2 stands before CP_1_0 here, so if document order decided, hue would end at 1.5. The
  // reader goes by its own order: CP_1_0 sets hue 1.5 and bright 0.5, then CP_1_2 sets hue 2.5 and
  // gamut 2 in the same record. Bright stays 0.5 because CP_1_2 does not name it.
  auto tuning = parse(R"({"ACP_1_2":{"enable":true},"CP_1_2":{"hue":2.5,"gamut":2},"CP_1_0":{"hue":1.5,"bright":0.5}})");
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_parse(database.handle(), tuning.get()));
  const auto* pColor = database.query<TDatabaseColorProcess_1_0_t>("CP_1_0");
  EXPECT_EQ(2.5f, pColor->hue);
  EXPECT_EQ(0.5f, pColor->bright);
  EXPECT_EQ(2, pColor->gamut);
  // The alternative name is enough by itself: the document has no ACP_1_0 member.
  EXPECT_TRUE(database.query<TDatabaseAutoColorProcess_1_0_t>("ACP_1_0")->enable);
  auto document = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_serialize(database.handle(), document.get()));
  const TJsonValue_t* pWritten = TJsonValue_member2(document.get(), "tuning");
  EXPECT_EQ(nullptr, TJsonValue_member2(pWritten, "CP_1_2"));
  EXPECT_EQ(nullptr, TJsonValue_member2(pWritten, "ACP_1_2"));
  // 2.5 has an exact binary form, so the value survives the step from float to JSON and can be
  // compared for equality.
  EXPECT_EQ(2.5, TJsonValue_asFloat(TJsonValue_member2(TJsonValue_member2(pWritten, "CP_1_0"), "hue")));
  EXPECT_TRUE(TJsonValue_asBoolean(TJsonValue_member2(TJsonValue_member2(pWritten, "ACP_1_0"), "enable")));
}

// Unlike a member of the wrong type, which is refused before any record is touched, a failure
// inside a record comes in the middle of the walk, and nothing is rolled back.
TEST(Tuning, TheFirstFailingRecordEndsTheRead) {
  Database database;
  // "IPT" fails on paths that are no array; "TL" comes before it, "TM" after it.
  auto tuning = parse(R"({"TM":{"isStreamable":false},"IPT":{"framerate":25,"paths":{}},"TL":{"joint":3}})");
  EXPECT_EQ(RET_INVALID_PARM, TDatabaseTuning_parse(database.handle(), tuning.get()));
  EXPECT_EQ(3, database.query<TDatabaseTile_t>("TL")->joint);
  // Even the failing record keeps what was read before its bad member: framerate is 25 although
  // paths was refused.
  EXPECT_EQ(25, database.query<TDatabaseInput_t>("IPT")->framerate);
  // TM stands first in the document with false, yet still holds its default of true, because the
  // walk ended before reaching it.
  EXPECT_TRUE(database.query<TDatabaseTransmit_t>("TM")->isStreamable);
}

TEST(Tuning, WhatIsWrittenReadsBackIntoTheSameRecords) {
  Database source;
  source.query<TDatabaseTile_t>("TL")->numberX = 4;
  source.query<TDatabaseDevice_t>("DVC")->portId = 3;
  source.query<TDatabaseAutoWorkMode_t>("AWM")->autoWorkMode = 1;
  auto document = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_serialize(source.handle(), document.get()));

  Database target;
  // The reader takes the inner object. Given the whole document, it would pass over "tuning" as an
  // unknown member and still answer RET_SUCCESS with nothing read.
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_parse(target.handle(), TJsonValue_member2(document.get(), "tuning")));
  EXPECT_EQ(bytesOf(*source.query<TDatabaseTile_t>("TL")), bytesOf(*target.query<TDatabaseTile_t>("TL")));
  EXPECT_EQ(bytesOf(*source.query<TDatabaseDevice_t>("DVC")), bytesOf(*target.query<TDatabaseDevice_t>("DVC")));
  EXPECT_EQ(1, target.query<TDatabaseAutoWorkMode_t>("AWM")->autoWorkMode);
  auto again = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_serialize(target.handle(), again.get()));
  // The sensor's driver name has a JSON form of its own; the document layout carries it.
  const TJsonValue_t* pFirst = TJsonValue_member2(document.get(), "tuning");
  const TJsonValue_t* pSecond = TJsonValue_member2(again.get(), "tuning");
  // Must hold before the loop, which looks up each key of the first object in the second.
  ASSERT_EQ(keysOf(pFirst), keysOf(pSecond));
  for (const std::string& key : keysOf(pFirst)) {
    // Only the text of SS is left out; its presence and position were compared with the other keys
    // above.
    if (key == "SS") continue;
    EXPECT_EQ(render(TJsonValue_member2(pFirst, key.c_str())), render(TJsonValue_member2(pSecond, key.c_str()))) << key;
  }
}

}  // namespace

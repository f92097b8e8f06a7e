// The "tuning" object and the JSON document of a database whose records hold random contents and
// whose every gain-table auto record has all 20 tables in use: written, read into a fresh database
// and written again, they give the same text, and the block records the same bytes.
#include <algorithm>
#include <cstring>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tunebank_testing.h"
#include "tunebank_field_testing.h"
#include "record.h"

using tunebank_test::Database;
using tunebank_test::randomise;
using tunebank_test::render;

namespace {

using namespace tunebank;

// The block records whose every byte travels through their JSON form or stays at its default.
const char* const kBlockRecords[] = {
    "2DNR_5_2", "A2DNR_5_2", "BLS", "ABLS", "CCM_1_1", "ACCM_1_1", "CP_1_0", "ACP_1_0",
    "DPCC",     "ADPCC",     "DMSC_2", "ADMSC_2", "EE_2", "AEE_2", "GC_2", "AGC_2",
    "LSC_3",    "ALSC_3",    "WDR_5_2", "AWDR_5_2",
    "GTM",      "AGTM",      "HTG",    "HTG_2",   "RGBIR_2_1",
    "AWB_4",    "GE",        "AGE",     "WB_1_1", "DG", "CPD_1_1", "FC",
};

size_t sizeOf(const char* pKey) {
  for (const RecordType* pType : registrations()) {
    if (strcmp(pType->pKey, pKey) == 0) return pType->size;
  }
  return 0;
}

// The JSON document of the database, as a save writes it.
std::string documentOf(const Database& database) {
  TCommonBuffer_t buffer = {};
  EXPECT_EQ(RET_SUCCESS, TDatabaseText_serialize(database.handle(), &buffer));
  std::string text(reinterpret_cast<const char*>(buffer.pBegin), buffer.size);
  TCommonBuffer_clear(&buffer);
  return text;
}

std::string withoutDate(const std::string& text) {
  static const std::regex date("\"exportDate\": \"[^\"]*\"");
  return std::regex_replace(text, date, "\"exportDate\": \"\"");
}

TEST(TuningFill, SaveLoadSaveIsIdenticalWithEveryAutoTableFilled) {
  std::mt19937_64 random(20261217);
  Database first;
  for (const RecordType* pType : registrations()) {
    if (pType->pTable == nullptr) continue;
    randomise(*pType->pTable, static_cast<unsigned char*>(first.record(pType->pKey)), random, true);
  }
  auto saved = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_serialize(first.handle(), saved.get()));
  TJsonValue_t* pTuning = TJsonValue_member2(saved.get(), "tuning");
  size_t autoRecords = 0;
  for (size_t i = 0; i < TJsonValue_size(pTuning); ++i) {
    const char* pKey = TJsonValue_memberKey(pTuning, i);
    const TJsonValue_t* pTables = TJsonValue_member2(TJsonValue_member2(pTuning, pKey), "tables");
    if (pTables == nullptr) continue;
    EXPECT_EQ(20u, TJsonValue_size(pTables)) << pKey;
    ++autoRecords;
  }
  EXPECT_LE(7u, autoRecords);

  Database second;
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_parse(second.handle(), pTuning));
  auto again = tunebank_test::object();
  ASSERT_EQ(RET_SUCCESS, TDatabaseTuning_serialize(second.handle(), again.get()));
  const TJsonValue_t* pAgain = TJsonValue_member2(again.get(), "tuning");
  ASSERT_EQ(TJsonValue_size(pTuning), TJsonValue_size(pAgain));
  size_t length = 0;
  for (size_t i = 0; i < TJsonValue_size(pTuning); ++i) {
    const char* pKey = TJsonValue_memberKey(pTuning, i);
    ASSERT_STREQ(pKey, TJsonValue_memberKey(pAgain, i));
    const std::string text = render(TJsonValue_member2(pTuning, pKey));
    length += text.size();
    EXPECT_EQ(text, render(TJsonValue_member2(pAgain, pKey))) << pKey;
  }
  EXPECT_LT(1000000u, length);
  for (const char* pKey : kBlockRecords) {
    EXPECT_EQ(0, memcmp(first.record(pKey), second.record(pKey), sizeOf(pKey))) << pKey;
  }
}


// The JSON document of a database whose block records hold random contents, every auto table
// full: saved, loaded into a fresh database and saved again, the same text apart from the date.
TEST(TuningFill, TheDocumentSavedLoadedAndSavedIsTheSameWithEveryBlockTableFull) {
  std::mt19937_64 random(17122026);
  Database first;
  for (const RecordType* pType : registrations()) {
    if (std::find_if(std::begin(kBlockRecords), std::end(kBlockRecords), [&](const char* pKey) { return strcmp(pKey, pType->pKey) == 0; }) ==
        std::end(kBlockRecords)) {
      continue;
    }
    randomise(*pType->pTable, static_cast<unsigned char*>(first.record(pType->pKey)), random, true);
  }
  const std::string saved = documentOf(first);
  Database second;
  TCommonBuffer_t buffer = {};
  buffer.pBegin = reinterpret_cast<unsigned char*>(const_cast<char*>(saved.c_str()));
  buffer.size = saved.size();
  ASSERT_EQ(RET_SUCCESS, TDatabaseText_parse(second.handle(), &buffer));
  EXPECT_EQ(withoutDate(saved), withoutDate(documentOf(second)));
  for (const char* pKey : kBlockRecords) {
    EXPECT_EQ(0, memcmp(first.record(pKey), second.record(pKey), sizeOf(pKey))) << pKey;
  }
}

}  // namespace

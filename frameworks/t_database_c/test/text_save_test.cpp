// The JSON save written straight as text: the same bytes the database's writer renders from the
// tree the record serializers build, for every record kind, number and shape.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "basekit_testing.h"
#include "record.h"
#include "t_database_access.h"
#include "t_database_calibration.h"
#include "t_database_misc.h"
#include "t_database_setting.h"
#include "t_database_text.h"
#include "t_database_tuning.h"
#include "text_out.h"
#include "tunebank_field_testing.h"
#include "tunebank_testing.h"

using tunebank::TextOut;
using tunebank_test::Database;
using tunebank_test::Json;

namespace {

// The tree as the database's writer renders it (two-blank indent, six decimals).
std::string written(const TJsonValue_t* pValue) { return tunebank_test::render(pValue, "  "); }

// The tree replayed into out: every container as made explicitly (empty brackets when empty).
void replay(const TJsonValue_t* pValue, TextOut& out) {
  switch (pValue->type) {
    case TJsonValueType_Null: out.null(); break;
    case TJsonValueType_Boolean: out.boolean(pValue->holder._bool); break;
    case TJsonValueType_Integer: out.integer(pValue->holder.integer); break;
    case TJsonValueType_Float: out.number(pValue->holder._float); break;
    case TJsonValueType_String: {
      const char* pText = pValue->holder.pChar;
      out.text(pText, pText != nullptr ? strlen(pText) : 0);
      break;
    }
    case TJsonValueType_Array:
      out.beginArray(TextOut::Empty::Brackets);
      for (size_t i = 0; i < TJsonValue_size(pValue); ++i) replay(&pValue->holder.pArray->pValues[i], out);
      out.end();
      break;
    case TJsonValueType_Object:
      out.beginObject(TextOut::Empty::Brackets);
      for (size_t i = 0; i < TJsonValue_size(pValue); ++i) {
        const char* pKey = TJsonValue_memberKey(pValue, i);
        out.key(pKey);
        replay(TJsonValue_member2(pValue, pKey), out);
      }
      out.end();
      break;
  }
}

std::string streamed(const TJsonValue_t* pValue) {
  TextOut out;
  replay(pValue, out);
  EXPECT_EQ(RET_SUCCESS, out.result());
  size_t length = 0;
  char* pText = out.release(&length);
  std::string text(pText, length);
  free(pText);
  return text;
}

TEST(TextOut, WritesWhatTheWriterRendersFromTheTree) {
  const char* const kDocuments[] = {
      "{}",
      "[]",
      "{\"a\": [], \"b\": {}, \"c\": [[], {}, [[]]], \"d\": null}",
      // Line breaks after ten numbers, after every other value, and around nested arrays.
      "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21]",
      "[1, \"x\", 2, 3, true, 4.5, null, [1, 2], 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, {\"k\": 1}, 17]",
      "[[1, 2, 3], [4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15], [[[1]]]]",
      "{\"t\": \"quote \\\" backslash \\\\ tab \\t line \\n cr \\r bell \\u0007 \\u001f del \\u007f\", \"u\": \"\\u00e9\"}",
      "{\"a \\\"quoted\\\" key\\n\": 1, \"back\\\\slash\": 2, \"\\u0001\": 3, \"plain\": 4}",
      "{\"a_long_key_of_seventy_bytes_and_more_than_the_short_copy_takes_in_one_pass\": 5, \"k\": 6}",
      "{\"deep\": {\"deeper\": {\"deepest\": [{\"x\": -9223372036854775807, \"y\": 9223372036854775807}]}}}",
      "[0.1, 0.5, 1.25, -2.0, 3.1415926535, 1e-7, 5e-7, 1.5e-6, 2.5e-6, -1e-9, 1e15, 123456.7890125]",
  };
  for (const char* pDocument : kDocuments) {
    Json document = tunebank_test::parse(pDocument);
    ASSERT_NE(nullptr, document.get()) << pDocument;
    EXPECT_EQ(written(document.get()), streamed(document.get())) << pDocument;
  }
}

// Numbers at the edges of the six-decimal form: ties at the sixth decimal, values that round to
// zero from below, the limit of exact integers, the largest and the subnormal doubles, and a
// spread of random bit patterns.
TEST(TextOut, NumbersAreTheWritersToTheByte) {
  std::vector<double> values = {0.0, -0.0, 0.0000005, 0.0000015, 0.0000025, -0.0000005, -0.0000004, 0.9999995,
                                0.1234565, 2.0000005, 1e-320, -1e-320, 4503599627370495.5, 9007199254740991.0,
                                9007199254740992.0, -9007199254740993.0, 1e22, 1e300,
                                std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(), std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                static_cast<double>(0.1f), static_cast<double>(3.3f), 18446744073709.551615};
  std::mt19937_64 random(20261218);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = random();
    double value;
    memcpy(&value, &bits, sizeof value);
    values.push_back(value);
    // Values of the size records hold: random floats and their scaled decimals.
    values.push_back(static_cast<double>(std::uniform_real_distribution<float>(-70000.0f, 70000.0f)(random)));
    values.push_back(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 100));
  }
  for (double value : values) {
    TJsonValue_t* pArray = nullptr;
    ASSERT_EQ(RET_SUCCESS, TJsonValue_create(TJsonValueType_Array, &pArray));
    Json array(pArray);
    ASSERT_EQ(RET_SUCCESS, TJsonValue_addFloatToArray(pArray, value));
    ASSERT_EQ(written(pArray), streamed(pArray)) << std::hexfloat << value;
  }
}

// Integers at every length and at the edges of the 32-bit form, and a spread of random ones of
// every size.
TEST(TextOut, IntegersAreTheWritersToTheByte) {
  std::vector<int64_t> values = {0, 9, 10, -1, -9, -10, 4294967295, -4294967295, 4294967296, -4294967296,
                                 std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
  for (int64_t power = 1;; power *= 10) {
    for (int64_t value : {power - 1, power, power + 1}) {
      values.push_back(value);
      values.push_back(-value);
    }
    if (power > std::numeric_limits<int64_t>::max() / 10) break;
  }
  std::mt19937_64 random(20261219);
  for (int i = 0; i < 20000; ++i) values.push_back(static_cast<int64_t>(random()) >> (random() % 64));
  TJsonValue_t* pArray = nullptr;
  ASSERT_EQ(RET_SUCCESS, TJsonValue_create(TJsonValueType_Array, &pArray));
  Json array(pArray);
  for (int64_t value : values) ASSERT_EQ(RET_SUCCESS, TJsonValue_addIntegerToArray(pArray, value));
  EXPECT_EQ(written(pArray), streamed(pArray));
}

TEST(TextOut, ContainersLeftEmptyAreNullOrBracketsAsAsked) {
  const struct {
    void (*pWrite)(TextOut&);
    const char* pText;
  } kCases[] = {
      {[](TextOut& o) { o.beginArray(TextOut::Empty::Null); o.end(); }, "null"},
      {[](TextOut& o) { o.beginObject(TextOut::Empty::Null); o.end(); }, "null"},
      {[](TextOut& o) { o.beginObject(TextOut::Empty::Brackets); o.end(); }, "{}"},
      {[](TextOut& o) {
         o.beginObject(TextOut::Empty::Brackets);
         o.key("a");
         o.beginArray(TextOut::Empty::Null);
         o.end();
         o.key("b");
         o.beginObject(TextOut::Empty::Null);
         o.end();
         o.end();
       },
       "{\n  \"a\": null,\n  \"b\": null\n}"},
      {[](TextOut& o) {
         o.beginArray(TextOut::Empty::Null);
         o.beginObject(TextOut::Empty::Null);
         o.end();
         o.beginObject(TextOut::Empty::Brackets);
         o.end();
         o.end();
       },
       "[\n  null,\n  {}\n]"},
  };
  for (const auto& c : kCases) {
    TextOut out;
    c.pWrite(out);
    ASSERT_EQ(RET_SUCCESS, out.result());
    size_t length = 0;
    char* pText = out.release(&length);
    EXPECT_EQ(std::string(c.pText), std::string(pText, length));
    free(pText);
  }
  TextOut open;
  open.beginObject(TextOut::Empty::Null);
  EXPECT_EQ(RET_FAILURE, open.result());
}

// The text with the save time of its first "exportDate" left out.
std::string withoutDate(std::string text) {
  static const std::string kKey = "\"exportDate\": \"";
  const size_t at = text.find(kKey);
  if (at == std::string::npos) return text;
  const size_t end = text.find('"', at + kKey.size());
  return text.erase(at + kKey.size(), end == std::string::npos ? std::string::npos : end - at - kKey.size());
}

std::string saved(const Database& database) {
  TCommonBuffer_t buffer = {};
  EXPECT_EQ(RET_SUCCESS, TDatabaseText_serialize(database.handle(), &buffer));
  std::string text(reinterpret_cast<const char*>(buffer.pBegin), buffer.size);
  TCommonBuffer_clear(&buffer);
  return text;
}

// The document the save wrote before it went straight to text: the tree of the version, the
// calibration sections and the "tuning" object, rendered by the writer.
std::string throughTree(const Database& database) {
  auto document = tunebank_test::object();
  auto* pMisc = database.query<TDatabaseMisc_t>("MISC");
  TJsonValue_t* pVersion = TJsonValue_member(document.get(), "version");
  EXPECT_EQ(RET_SUCCESS, TDatabaseAccess_chars_(pVersion, pMisc->versionNumber, "versionNumber"));
  EXPECT_EQ(RET_SUCCESS, TDatabaseAccess_chars_(pVersion, pMisc->exportDate, "exportDate"));
  auto* pCalibration = database.query<TDatabaseCalibration_t>("CLB");
  if (pCalibration->isLoaded) {
    EXPECT_EQ(RET_SUCCESS, TDatabaseProtocolCalibration_serialize(pCalibration, document.get()));
  }
  EXPECT_EQ(RET_SUCCESS, TDatabaseTuning_serialize(database.handle(), document.get()));
  return written(document.get());
}

// Every byte of every field with a member scrambled, then made a valid record as a binary load
// does (Booleans 0 or 1, enumerations in range, texts terminated): NaNs, infinities, huge and
// subnormal numbers, the extremes of every integer width, counts beyond the capacity.
void scramble(const tunebank::Table& table, unsigned char* pData, std::mt19937_64& random) {
  for (uint32_t r = 0; r < table.number; ++r) {
    const tunebank::Field& f = table.pFields[r];
    if (f.pKey == nullptr) continue;
    unsigned char* p = pData + f.offset;
    if (f.kind == tunebank::Kind::Object) {
      for (uint32_t i = 0; i < f.elements(); ++i) scramble(*f.pTable, p + i * f.element, random);
    } else {
      for (uint32_t i = 0; i < f.size; ++i) p[i] = static_cast<unsigned char>(random());
    }
    if (f.count.width != 0) {
      for (uint32_t i = 0; i < f.count.width; ++i) pData[f.count.offset + i] = static_cast<unsigned char>(random());
    }
  }
  tunebank::normaliseFields(table, pData);
}

// Every record kind filled at random (texts, Booleans, enumerations, integers of every width,
// floats and doubles, sub-objects and their counted, sized and table arrays), at random counts or
// full, with and without a loaded calibration.
TEST(TextSave, IsTheTreeRenderedByTheWriterForRecordsOfEveryKind) {
  const struct {
    uint64_t seed;
    bool isFull;
    bool withCalibration;
    bool isScrambled;
  } kFills[] = {{0, false, false, false},  {0, false, true, false}, {11, false, false, false},
                {12, true, false, false},  {13, false, true, false}, {14, false, false, true},
                {15, false, true, true}};
  for (const auto& fill : kFills) {
    Database database;
    if (fill.withCalibration) {
      ASSERT_EQ(RET_SUCCESS, TDatabase_load(database.handle(), TUNEBANK_TEST_DATA "/calibration.json"));
    }
    if (fill.seed != 0) {
      std::mt19937_64 random(fill.seed);
      for (const tunebank::RecordType* pType : tunebank::registrations()) {
        if (pType->pTable == nullptr || strcmp(pType->pKey, "CLB") == 0 || strcmp(pType->pKey, "ST") == 0) continue;
        auto* pRecord = static_cast<unsigned char*>(database.record(pType->pKey));
        if (fill.isScrambled) {
          scramble(*pType->pTable, pRecord, random);
        } else {
          tunebank_test::randomise(*pType->pTable, pRecord, random, fill.isFull);
        }
      }
    }
    const std::string text = saved(database);
    EXPECT_EQ(throughTree(database), text) << "seed " << fill.seed;
    EXPECT_LT(90000u, text.size());
  }
}

// The bytes of a save of the calibration test file, every record at its defaults, as the save
// wrote them through the tree; loaded and saved again, the same.
TEST(TextSave, PinnedBytesOfADatabaseWithEveryRecord) {
  std::ifstream file(TUNEBANK_TEST_DATA "/saved.json", std::ios::binary);
  ASSERT_TRUE(file.good());
  const std::string pinned((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Database database;
  ASSERT_EQ(RET_SUCCESS, TDatabase_load(database.handle(), TUNEBANK_TEST_DATA "/calibration.json"));
  const std::string text = saved(database);
  EXPECT_EQ(withoutDate(pinned), withoutDate(text));
  Database again;
  TCommonBuffer_t buffer = {};
  buffer.pBegin = reinterpret_cast<unsigned char*>(const_cast<char*>(text.c_str()));
  buffer.size = text.size();
  ASSERT_EQ(RET_SUCCESS, TDatabaseText_parse(again.handle(), &buffer));
  EXPECT_EQ(withoutDate(pinned), withoutDate(saved(again)));
}

// A save written into its file in parts, the rendering going on while the first parts are
// written: the bytes of the serialized text; a write failing after the first parts gives the
// save up, the old file whole and no temporary file beside it.
TEST(TextSave, TheFileWrittenInPartsIsTheSerializedTextOrTheOldFile) {
  Database database;
  std::mt19937_64 random(12);
  for (const tunebank::RecordType* pType : tunebank::registrations()) {
    if (pType->pTable == nullptr || strcmp(pType->pKey, "CLB") == 0 || strcmp(pType->pKey, "ST") == 0) continue;
    tunebank_test::randomise(*pType->pTable, static_cast<unsigned char*>(database.record(pType->pKey)), random, true);
  }
  basekit_test::ScratchDir folder;
  const std::string path = folder / "saved.json";
  ASSERT_EQ(RET_SUCCESS, TDatabase_save(database.handle(), path.c_str()));
  const std::string text = basekit_test::readFile(path);
  EXPECT_LT(4000000u, text.size()) << "parts enough to write the first while the rest is rendered";
  EXPECT_TRUE(withoutDate(saved(database)) == withoutDate(text));

  basekit_test::writeFile(path, "old contents");
  {
    basekit_test::FileSizeLimit limit(2000000);
    EXPECT_EQ(RET_FAILURE, TDatabase_save(database.handle(), path.c_str()));
  }
  EXPECT_EQ("old contents", basekit_test::readFile(path));
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()))
      << "the temporary file is removed";
}

}  // namespace

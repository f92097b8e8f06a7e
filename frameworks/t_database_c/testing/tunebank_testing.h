// Fixtures of the database tests: JSON documents from text and back, an open database with a
// logger, and the layouts the files rely on.
#ifndef TUNEBANK_TESTING_H
#define TUNEBANK_TESTING_H

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "t_database.h"
#include "t_json_reader.h"
#include "t_json_writer.h"

namespace tunebank_test {

// A record of an open database by its key, typed as the caller reads it.
template <class Record>
Record* query(TDatabaseHandle_t handle, const char* pKey) {
  void* pData = nullptr;
  EXPECT_EQ(RET_SUCCESS, TDatabase_query(handle, pKey, &pData)) << pKey;
  return static_cast<Record*>(pData);
}

struct JsonDelete {
  void operator()(TJsonValue_t* pValue) const { TJsonValue_delete(&pValue); }
};
using Json = std::unique_ptr<TJsonValue_t, JsonDelete>;

// The document of a JSON text (an empty text: the null document).
inline Json parse(const std::string& text) {
  TJsonReaderHandle_t reader = 0;
  EXPECT_EQ(RET_SUCCESS, TJsonReader_open(&reader));
  TJsonValue_t* pValue = nullptr;
  EXPECT_EQ(RET_SUCCESS, TJsonReader_parse(reader, text.data(), text.data() + text.size(), &pValue)) << text;
  TJsonReader_close(&reader);
  return Json(pValue);
}

inline Json object() {
  TJsonValue_t* pValue = nullptr;
  EXPECT_EQ(RET_SUCCESS, TJsonValue_create(TJsonValueType_Object, &pValue));
  return Json(pValue);
}

// The value as the database's writer renders it, six decimals: compact text, or indented by
// `indent` at each level.
inline std::string render(const TJsonValue_t* pValue, const char* indent = "") {
  TJsonWriterOpenParam_t param = {6, 0, ""};
  snprintf(param.indent, sizeof param.indent, "%s", indent);
  TJsonWriterHandle_t writer = 0;
  EXPECT_EQ(RET_SUCCESS, TJsonWriter_open(&param, &writer));
  char* pText = nullptr;
  EXPECT_EQ(RET_SUCCESS, TJsonWriter_stringify(writer, pValue, &pText));
  std::string text = pText != nullptr ? pText : "";
  free(pText);
  TJsonWriter_close(&writer);
  return text;
}

// The member names of an object, in order.
inline std::vector<std::string> keysOf(const TJsonValue_t* pValue) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < TJsonValue_size(pValue); ++i) keys.push_back(TJsonValue_memberKey(pValue, i));
  return keys;
}

// Text, count times, separated by commas.
inline std::string repeated(const std::string& text, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += (i == 0 ? "" : ",") + text;
  return all;
}

// An open database whose logger keeps the never-registered texts.
class Database {
 public:
  Database() {
    TCommonLoggerOpenParam_t loggerParam = {true};
    EXPECT_EQ(RET_SUCCESS, TCommonLogger_open(&loggerParam, &logger_));
    TDatabaseOpenParam_t param = {logger_};
    EXPECT_EQ(RET_SUCCESS, TDatabase_open(&param, &handle_));
  }
  ~Database() {
    if (handle_ != 0) {
      EXPECT_EQ(RET_SUCCESS, TDatabase_close(&handle_));
    }
    TCommonLogger_close(&logger_);
  }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  TDatabaseHandle_t handle() const { return handle_; }
  TDatabaseHandle_t& handleRef() { return handle_; }

  template <class Record>
  Record* query(const char* pKey) const {
    return tunebank_test::query<Record>(handle_, pKey);
  }
  void* record(const char* pKey) const { return query<void>(pKey); }

  // The oldest text the logger holds, or "" when it holds none.
  std::string logged() const {
    char* pText = nullptr;
    if (TCommonLogger_messagePop(logger_, &pText) != RET_SUCCESS) return "";
    std::string text = pText;
    free(pText);
    return text;
  }

 private:
  TCommonLoggerHandle_t logger_ = 0;
  TDatabaseHandle_t handle_ = 0;
};

// A record's bytes, for comparisons that include padding.
template <class Record>
std::string bytesOf(const Record& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// A record of all zero bytes, for expected defaults built field by field.
template <class Record>
Record zeroed() {
  Record record;
  memset(&record, 0, sizeof record);
  return record;
}

// A buffer that lends the text's bytes (size without the terminating zero, not owned).
inline TCommonBuffer_t bufferOf(const std::string& text) {
  TCommonBuffer_t buffer = {};
  buffer.pBegin = reinterpret_cast<unsigned char*>(const_cast<char*>(text.c_str()));
  buffer.size = text.size();
  return buffer;
}

// A document read into a record of a fresh database (after prepare, when given); check says what
// the record then holds. Record parses answer 0: member errors are never reported.
struct ParseCase {
  const char* pName;
  const char* pKey;
  std::string document;
  std::function<void(void*)> prepare;
  std::function<void(const void*)> check;
};

template <class Record>
std::function<void(void*)> preparing(std::function<void(Record&)> f) {
  return [f](void* p) { f(*static_cast<Record*>(p)); };
}

template <class Record>
std::function<void(const void*)> checking(std::function<void(const Record&)> f) {
  return [f](const void* p) { f(*static_cast<const Record*>(p)); };
}

#ifdef TUNEBANK_TEST_DATA
// The content of a file of the test data folder.
inline std::string fixture(const std::string& name) {
  std::ifstream in(std::string(TUNEBANK_TEST_DATA) + "/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}
#endif

}  // namespace tunebank_test

#endif

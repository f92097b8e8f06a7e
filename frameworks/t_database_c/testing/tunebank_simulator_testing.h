// Helpers of the simulator layout tests: the document a database writes, its parts, and the
// object written for a class.
#ifndef TUNEBANK_SIMULATOR_TESTING_H
#define TUNEBANK_SIMULATOR_TESTING_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "t_database.h"
#include "tunebank_testing.h"

namespace tunebank_test {

using Strings = std::vector<std::string>;

inline Strings classesOf(const TJsonValue_t* pArray, const char* pMember) {
  Strings classes;
  for (size_t i = 0; i < TJsonValue_size(pArray); ++i) {
    const char* pClass = TJsonValue_asString(TJsonValue_member2(TJsonValue_item(const_cast<TJsonValue_t*>(pArray), i), pMember));
    classes.push_back(pClass != nullptr ? pClass : "");
  }
  return classes;
}

inline Json simulatorDocumentOf(const Database& database) {
  auto document = tunebank_test::object();
  EXPECT_EQ(RET_SUCCESS, TDatabaseProtocolSimulator_serialize(database.handle(), document.get()));
  return document;
}

inline TJsonValue_t* rootOf(const Json& document) {
  return TJsonValue_member2(document.get(), "root");
}

inline TJsonValue_t* pipelineOf(const Json& document) {
  TJsonValue_t* pRoot = rootOf(document);
  return TJsonValue_item(pRoot, TJsonValue_size(pRoot) - 1);
}

// Reads a document text into the database; the answer of the parse.
inline int load(const Database& database, const std::string& text) {
  auto document = parse(text);
  return TDatabaseProtocolSimulator_parse(database.handle(), document.get());
}

// The object that the frame writes for a class.
inline const TJsonValue_t* writtenObject(const Json& document, const std::string& name) {
  for (TJsonValue_t* pArray : {rootOf(document), TJsonValue_member2(pipelineOf(document), "driver")}) {
    for (size_t i = 0; i < TJsonValue_size(pArray); ++i) {
      TJsonValue_t* pItem = TJsonValue_item(pArray, i);
      for (const char* pMember : {"classname", "class"}) {
        const char* pClass = TJsonValue_asString(TJsonValue_member2(pItem, pMember));
        if (pClass != nullptr && name == pClass) return pItem;
      }
    }
  }
  return nullptr;
}

}  // namespace tunebank_test

#endif

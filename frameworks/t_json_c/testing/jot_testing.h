// Shared helpers of the libjot tests: a reader, the database's writer layout and a compact
// writer, and a tree that frees itself.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>

#include "t_common_tracer.h"
#include "t_json.h"

namespace jottest {

// Gives each test a fixture with one reader and two writers, opened before the test and closed
// after it, and helpers that parse text into a Tree and render a value to a string. A Tree owns
// the value behind its pointer and cannot be copied, so its destructor is the one place that frees
// it.
struct Tree {
  TJsonValue_t* p = nullptr;
  Tree() = default;
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
  ~Tree() { TJsonValue_delete(&p); }
  TJsonValue_t* operator->() const { return p; }
};

inline TJsonWriterOpenParam_t writerParam(int32_t decimals, uint32_t perLine, const char* pIndent) {
  TJsonWriterOpenParam_t param = {};
  param.decimals = decimals;
  param.elementNumberPerLine = perLine;
  // Copies at most one byte less than the array holds; the zeroed struct supplies the terminator,
  // and a longer indent is cut.
  strncpy(param.indent, pIndent, sizeof param.indent - 1);
  return param;
}

class JsonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TJsonReader_open(&reader_), RET_SUCCESS);
    TJsonWriterOpenParam_t indented = writerParam(6, 0, "  ");
    // The empty indent is what selects compact mode; the other settings equal the indented
    // writer's.
    TJsonWriterOpenParam_t compact = writerParam(6, 0, "");
    ASSERT_EQ(TJsonWriter_open(&indented, &indented_), RET_SUCCESS);
    ASSERT_EQ(TJsonWriter_open(&compact, &compact_), RET_SUCCESS);
  }
  void TearDown() override {
    EXPECT_EQ(TJsonReader_close(&reader_), RET_SUCCESS);
    EXPECT_EQ(TJsonWriter_close(&indented_), RET_SUCCESS);
    EXPECT_EQ(TJsonWriter_close(&compact_), RET_SUCCESS);
  }

  int parse(const std::string& text, Tree& tree) {
    return TJsonReader_parse(reader_, text.data(), text.data() + text.size(), &tree.p);
  }
  // Parses text that must be good.
  TJsonValue_t* read(const std::string& text, Tree& tree) {
    EXPECT_EQ(parse(text, tree), RET_SUCCESS) << text;
    return tree.p;
  }
  static std::string render(TJsonWriterHandle_t writer, const TJsonValue_t* pValue) {
    char* pText = nullptr;
    EXPECT_EQ(TJsonWriter_stringify(writer, pValue, &pText), RET_SUCCESS);
    // A std::string cannot be built from null, so a failed rendering yields a marker that matches
    // no expected text.
    std::string text = pText ? pText : "<none>";
    free(pText);
    return text;
  }
  std::string compact(const TJsonValue_t* pValue) { return render(compact_, pValue); }
  std::string indented(const TJsonValue_t* pValue) { return render(indented_, pValue); }

  TJsonReaderHandle_t reader_ = 0;
  TJsonWriterHandle_t indented_ = 0;
  TJsonWriterHandle_t compact_ = 0;
};

} // namespace jottest

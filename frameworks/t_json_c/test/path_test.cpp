// The path walk and the text utilities.
#include <string>

#include "jot_testing.h"

namespace {

using jottest::JsonTest;
using jottest::Tree;

// Adds nothing to JsonTest; it gives these tests a suite name of their own.
class PathTest : public JsonTest {};

// The walk may change the tree, so each case checks three things: the result code, the value
// reached and the whole document afterwards.
TEST_F(PathTest, WalksFindAndCreateMembers) {
  struct Case {
    const char* pDocument;
    const char* pPath;
    int result;
    const char* pFound;  // the value reached, compact; nullptr: not checked
    const char* pAfter;  // the document afterwards, compact
  };
  // A segment that starts with a digit is an index, and "2nd" counts as 2. Other segments are
  // member names, created as null where absent; a null or an empty array on the way becomes an
  // object, while [1] is refused. Empty segments are skipped, and of duplicate keys the first is
  // taken. A failing walk can still leave a change: "list/0" on {} returns RET_OUT_OF_RANGE but
  // has added an empty list.
  const Case cases[] = {
      {"{\"root\":{\"metadata\":{\"n\":1}}}", "root/metadata", RET_SUCCESS, "{\"n\":1}", "{\"root\":{\"metadata\":{\"n\":1}}}"},
      {"{}", "root/metadata", RET_SUCCESS, "null", "{\"root\":{\"metadata\":null}}"},
      {"null", "a", RET_SUCCESS, "null", "{\"a\":null}"},
      {"{\"list\":[10,20,30]}", "list/2", RET_SUCCESS, "30", "{\"list\":[10,20,30]}"},
      {"{\"list\":[10,20,30]}", "list/2nd", RET_SUCCESS, "30", "{\"list\":[10,20,30]}"},
      {"{\"list\":[10,20,30]}", "list/3", RET_OUT_OF_RANGE, nullptr, "{\"list\":[10,20,30]}"},
      {"{\"list\":[10,20,30]}", "list/99999999999999999999999", RET_OUT_OF_RANGE, nullptr, "{\"list\":[10,20,30]}"},
      {"{}", "list/0", RET_OUT_OF_RANGE, nullptr, "{\"list\":[]}"},
      {"[1]", "a", RET_NULL_POINTER, nullptr, "[1]"},
      {"{\"a\":1}", "0", RET_NULL_POINTER, nullptr, "{\"a\":1}"},
      {"{\"a\":1}", "a/0", RET_NULL_POINTER, nullptr, "{\"a\":1}"},
      {"{\"a\":{\"b\":2}}", "a//b", RET_SUCCESS, "2", "{\"a\":{\"b\":2}}"},
      {"{\"a\":{\"b\":2}}", "/a/b", RET_SUCCESS, "2", "{\"a\":{\"b\":2}}"},
      {"{\"a\":{\"b\":2}}", "a/b/", RET_SUCCESS, "2", "{\"a\":{\"b\":2}}"},
      {"{\"a\":[]}", "a/b", RET_SUCCESS, "null", "{\"a\":{\"b\":null}}"},
      {"{\"a\":1,\"a\":2}", "a", RET_SUCCESS, "1", "{\"a\":1,\"a\":2}"},
      {"{}", "_private.key", RET_SUCCESS, "null", "{\"_private.key\":null}"},
  };
  for (const Case& c : cases) {
    Tree tree;
    read(c.pDocument, tree);
    TJsonValue_t* pFound = nullptr;
    EXPECT_EQ(TJsonPath(tree.p, c.pPath, &pFound), c.result) << c.pPath;
    if (c.pFound != nullptr) {
      // Stops the test before a null pointer reaches compact.
      ASSERT_NE(pFound, nullptr) << c.pPath;
      EXPECT_EQ(compact(pFound), c.pFound) << c.pPath;
    }
    EXPECT_EQ(compact(tree.p), c.pAfter) << c.pPath;
  }
  Tree tree;
  read("{}", tree);
  TJsonValue_t* pFound = tree.p;
  EXPECT_EQ(TJsonPath(tree.p, "", &pFound), RET_SUCCESS);
  EXPECT_EQ(pFound, tree.p);
  // A missing argument gives RET_INVALID_PARM, distinct from the RET_NULL_POINTER of a walk that
  // meets a value of the wrong kind.
  EXPECT_EQ(TJsonPath(tree.p, nullptr, &pFound), RET_INVALID_PARM);
  EXPECT_EQ(TJsonPath(nullptr, "a", &pFound), RET_INVALID_PARM);
  EXPECT_EQ(TJsonPath(tree.p, "a", nullptr), RET_INVALID_PARM);
}

TEST_F(PathTest, SizeCountsTheElementsOfAContainer) {
  struct Case {
    const char* pContents;
    size_t count;
  };
  // Each text begins just after the opening bracket, and counting ends at the matching close or at
  // the end of the text. Commas in nested containers and strings do not count, so the first case
  // gives 3. A trailing comma adds an element, as the reader adds a Null for it, and a comment
  // alone counts as one.
  const Case cases[] = {
      {"1, [2, 3], {\"a\": 4}]", 3},
      {"]", 0},
      {"   ]", 0},
      {"// c\n]", 1},
      {"1, ]", 2},
      {"\"a,b\", \"c]\" , \"d\\\"e,\"]", 3},
      {"1, 2", 2},
  };
  for (const Case& c : cases) {
    // Must be reset for each case, because the function adds to what the variable holds.
    size_t count = 0;
    const char* pEnd = c.pContents + strlen(c.pContents);
    EXPECT_EQ(TJsonUtility_size(c.pContents, pEnd, &count), RET_SUCCESS);
    EXPECT_EQ(count, c.count) << c.pContents;
  }
  size_t count = 5;
  const char text[] = "1,2]";
  // text + 4 leaves out the literal's terminating NUL. Two elements on top of the initial 5 make
  // 7.
  TJsonUtility_size(text, text + 4, &count);
  EXPECT_EQ(count, 7u); // it adds
}

TEST_F(PathTest, VerifyBalancesBracketsOfAnyKind) {
  struct Case {
    const char* pText;
    int result;
  };
  // Only depth matters, not the kind of bracket, so "{[}]" passes. "}{" fails although its counts
  // match, since the depth falls below zero at the first character. Brackets inside strings are
  // ignored, and an escaped quote does not end the string.
  const Case cases[] = {
      {"{[}]", RET_SUCCESS},  {"}{", RET_FAILURE},          {"{\"a\":[1]}", RET_SUCCESS}, {"[[", RET_FAILURE},
      {"", RET_SUCCESS},      {"[\"]\"]", RET_SUCCESS},      {"[\"\\\"]\"]", RET_SUCCESS},
  };
  for (const Case& c : cases) EXPECT_EQ(TJsonUtility_verify(c.pText, c.pText + strlen(c.pText)), c.result) << c.pText;
}

TEST_F(PathTest, IgnoreSpacesStopsAtTheEnd) {
  const char text[] = " \t\n\v\f\rx";
  const char* p = text;
  // The end given here lies between \n and \v, so the skip stops among blanks and still succeeds.
  // The next call goes on from that place to the x.
  EXPECT_EQ(TJsonUtility_ignoreSpaces(&p, text + 3), RET_SUCCESS);
  EXPECT_EQ(p, text + 3);
  EXPECT_EQ(TJsonUtility_ignoreSpaces(&p, text + sizeof text), RET_SUCCESS);
  EXPECT_EQ(*p, 'x');
}

TEST_F(PathTest, ShortenCutsLongDataStrings) {
  struct Case {
    std::string text;
    size_t lengthMax;
    size_t size;
    std::string shortened;
  };
  // 319 characters in all, which fit the 400 given below, so it is not the buffer that decides the
  // result: with ";base64," this far behind "data:" the string stays whole.
  const std::string far = "\"data:" + std::string(300, 'x') + ";base64,AAAA\"";
  // lengthMax includes the opening quote: with 10, the quote and "data:imag" are kept before the
  // dots. In the last case the output simply stops after 12 characters, and that still counts as
  // success.
  const Case cases[] = {
      {"{\"img\": \"data:image/png;base64,iVBORw0KGgo\"}", 10, 100, "{\"img\": \"data:imag...\"}"},
      {"\"data:a;base64,AB\", \"data:b;base64,CD\"", 4, 100, "\"dat...\", \"dat...\""},
      {far, 10, 400, far},
      {"\"plain text that is long\"", 3, 100, "\"plain text that is long\""},
      {"{\"img\": \"data:image/png;base64,iVBORw0KGgo\"}", 10, 12, "{\"img\": \"dat"},
  };
  for (const Case& c : cases) {
    // The extra zero byte ends the string even when the output fills all c.size bytes, as in the
    // last case.
    std::string buffer(c.size + 1, '\0');
    EXPECT_EQ(TJsonUtility_shortenForDisplay(c.text.data(), c.text.data() + c.text.size(), c.lengthMax, buffer.data(), c.size),
              RET_SUCCESS);
    EXPECT_EQ(std::string(buffer.c_str()), c.shortened) << c.text;
  }
}

} // namespace

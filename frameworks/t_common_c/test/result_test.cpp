// Texts of the result codes.
#include <climits>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "t_common_result.h"

namespace {

// Checks the lookups from a result code to its name and to its meaning, and the fixed answer for
// integers outside the set. TextCase rows tie each name to its number, so renumbering a code fails
// the test. The meanings are compared with each other instead of with a table, and the last test
// compares addresses, not contents.
struct TextCase {
  int code;
  const char* text;
};

// Unknown values sit right at the edges: 17 follows the run 0 to 16, and 65534 and 65536 enclose
// 65535.
TEST(ErrorText, NamesEveryCodeAndNothingElse) {
  const TextCase cases[] = {
      {0, "RET_SUCCESS"},          {1, "RET_FAILURE"},        {2, "RET_NOT_SUPPORT"},
      {3, "RET_BUSY"},             {4, "RET_CANCELED"},       {5, "RET_OUT_OF_MEMORY"},
      {6, "RET_OUT_OF_RANGE"},     {7, "RET_IDLE"},           {8, "RET_WRONG_HANDLE"},
      {9, "RET_NULL_POINTER"},     {10, "RET_NOT_AVAILABLE"}, {11, "RET_DIVISION_BY_ZERO"},
      {12, "RET_WRONG_STATE"},     {13, "RET_INVALID_PARM"},  {14, "RET_PENDING"},
      {15, "RET_WRONG_CONFIG"},    {16, "RET_TIMEOUT"},       {65535, "RET_UNSUPPORTED_ID"},
      {17, "UNKNOWN ERROR"},       {-1, "UNKNOWN ERROR"},     {65534, "UNKNOWN ERROR"},
      {65536, "UNKNOWN ERROR"},    {INT_MIN, "UNKNOWN ERROR"}, {INT_MAX, "UNKNOWN ERROR"},
  };
  for (const TextCase& c : cases) {
    EXPECT_STREQ(c.text, TCommonError_text(c.code)) << c.code;
  }
}

// Every code of the set has its own meaning; a value outside it one fixed text.
TEST(ErrorText, EveryCodeHasItsOwnMeaning) {
  const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 65535};
  const char* outside = TCommonError_meaning(17);
  ASSERT_NE(outside, nullptr);
  EXPECT_STREQ(outside, TCommonError_meaning(-1));
  for (size_t i = 0; i < sizeof codes / sizeof codes[0]; i++) {
    const char* m = TCommonError_meaning(codes[i]);
    ASSERT_NE(m, nullptr) << codes[i];
    EXPECT_GT(strlen(m), 3u) << codes[i];
    EXPECT_STRNE(m, outside) << codes[i];
    // Comparing only with earlier codes visits each pair once, 153 pairs for the 18 codes.
    for (size_t j = 0; j < i; j++) EXPECT_STRNE(m, TCommonError_meaning(codes[j])) << codes[i] << " " << codes[j];
  }
  EXPECT_NE(std::string(TCommonError_meaning(RET_WRONG_STATE)).find("not open"), std::string::npos);
}

TEST(ErrorText, IsOneStaticText) {
  // EXPECT_EQ on two char pointers compares addresses, so a text built anew for each call would
  // fail. Two different unknown codes share one address as well.
  EXPECT_EQ(TCommonError_text(RET_TIMEOUT), TCommonError_text(RET_TIMEOUT));
  EXPECT_EQ(TCommonError_text(-7), TCommonError_text(12345));
}

}  // namespace

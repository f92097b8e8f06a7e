// Number parsing, strings, key=value texts, float comparison and the integer conversions.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "t_common_argument.h"
#include "t_common_convert.h"
#include "t_common_stdlib.h"
#include "t_common_string.h"
#include "basekit_testing.h"

namespace {

using basekit_test::TraceCapture;

// --- number parsing ---

struct IntegerCase {
  const char* text;
  int32_t base;
  long value;
  // Offset of the first character not read: 3 for "-12xyz", and 0 when no number was found.
  size_t end;
  // Set for values out of range and for a refused base. A text without a number gives 0 silently.
  bool isTraced;
};

// Out of range yields 0 here, not the LONG_MAX or LONG_MIN of the C library, but the end still
// lies behind all digits: 20 of them, or 21 characters with the sign. Base 0 reads the base from
// the prefix, so "017" is octal and gives 15.
TEST(Stdlib, StrtolTracesOutOfRangeAndPassesOverNonNumbers) {
  const IntegerCase cases[] = {
      {"42", 10, 42, 2, false},
      {"-12xyz", 10, -12, 3, false},
      {"0x1f", 0, 31, 4, false},
      {"017", 0, 15, 3, false},
      {"ff", 16, 255, 2, false},
      {"abc", 10, 0, 0, false},
      {"", 10, 0, 0, false},
      {"99999999999999999999", 10, 0, 20, true},
      {"-99999999999999999999", 10, 0, 21, true},
      {"12", 99, 0, 0, true},  // a base the C library refuses
  };
  for (const IntegerCase& c : cases) {
    // Created anew for every case, so a trace from one row is not counted for the next.
    TraceCapture trace;
    char* pEnd = nullptr;
    EXPECT_EQ(c.value, TCommonStdlib_strtol(c.text, &pEnd, c.base)) << c.text;
    EXPECT_EQ(c.end, static_cast<size_t>(pEnd - c.text)) << c.text;
    const std::string expected = std::string("convert string(") + c.text + "): ";
    // Searches only for the start of the message, because the reason after it differs between a
    // value out of range and a bad base.
    EXPECT_EQ(c.isTraced, trace.text().find(expected) != std::string::npos) << c.text << trace.text();
  }
  // The address 1 is never read through. It is just not null, so that the null written by the call
  // can be seen.
  char* pEnd = reinterpret_cast<char*>(1);
  EXPECT_EQ(0, TCommonStdlib_strtol(nullptr, &pEnd, 10));
  EXPECT_EQ(nullptr, pEnd);
}

TEST(Stdlib, TheRangeTraceReadsAsAFailureLine) {
  TraceCapture trace;
  TCommonStdlib_strtol("99999999999999999999", nullptr, 10);
  const std::string text = trace.text();
  // Position 0 means that the captured text starts with the level, with nothing in front of it.
  EXPECT_EQ(0u, text.find(" ERROR ")) << text;
  EXPECT_NE(std::string::npos, text.find(": TCommonStdlib_strtol(): ")) << text;
  // The reason is glibc's text for ERANGE, and the line break ends the message.
  EXPECT_NE(std::string::npos, text.find("convert string(99999999999999999999): Numerical result out of range\n"));
}

TEST(Stdlib, FloatParsers) {
  struct Case {
    const char* text;
    double asDouble;
    // 1e39 is beyond the largest float, about 3.4e38, but well within a double. So strtod returns
    // it, while strtof traces and returns 0.
    float asFloat;
    bool isTraced;  // by the float parser; the double parser traces only beyond its own range
  } const cases[] = {
      {"1.5", 1.5, 1.5f, false},
      {"-2.25e2", -225.0, -225.0f, false},
      {"x", 0.0, 0.0f, false},
      {"1e39", 1e39, 0.0f, true},
  };
  for (const Case& c : cases) {
    TraceCapture trace;
    char* pEnd = nullptr;
    EXPECT_EQ(c.asDouble, TCommonStdlib_strtod(c.text, &pEnd)) << c.text;
    EXPECT_EQ(c.asFloat, TCommonStdlib_strtof(c.text, nullptr)) << c.text;
    // Both parsers write into the same capture, so an untraced row proves that neither of them
    // complained.
    EXPECT_EQ(c.isTraced, !trace.text().empty()) << c.text;
  }
  TraceCapture trace;
  // Beyond the range of a double the result is 0 and not the infinity that the C library returns.
  EXPECT_EQ(0.0, TCommonStdlib_strtod("1e400", nullptr));
  EXPECT_NE(std::string::npos, trace.text().find("convert string(1e400): "));
}

// --- strings ---

TEST(String, EqualityWithAndWithoutCase) {
  struct Case {
    const char *a, *b;
    size_t length;  // 0: the whole texts
    bool isIgnoreCase, expected;
  } const cases[] = {
      {"GAIN", "gain", 0, true, true},   {"GAIN", "gain", 0, false, false}, {"gain", "gain", 0, false, true},
      {"gain", "gains", 0, true, false}, {"", "", 0, false, true},          {"gains", "gainz", 4, false, true},
      {"Gains", "gAINz", 4, true, true}, {"gains", "gainz", 5, false, false}, {"ab", "abc", 5, false, false},
      {"ab", "ab", 9, false, true},
  };
  for (const Case& c : cases) {
    // With length 4, "gains" and "gainz" are equal because they differ only in the fifth
    // character. A length beyond the end is harmless to the result: the comparison still sees the
    // terminator, so "ab" equals "ab" for 9 but not "abc" for 5.
    bool result = c.length == 0 ? TCommonString_equal(c.a, c.b, c.isIgnoreCase)
                                : TCommonString_equalWithLength(c.a, c.b, c.length, c.isIgnoreCase);
    EXPECT_EQ(c.expected, result) << c.a << " / " << c.b << " / " << c.length;
  }
  EXPECT_FALSE(TCommonString_equal(nullptr, "a", false));
  EXPECT_FALSE(TCommonString_equal("a", nullptr, true));
}

TEST(String, EraseRemovesEveryListedCharacter) {
  struct Case {
    // The set is a list of single characters, not a sequence: " ," removes the blank and the comma
    // from "a b,c" although they never stand side by side.
    const char *text, *set, *expected;
  } const cases[] = {
      {"a b,c", " ,", "abc"}, {"  ", " ", ""}, {"abc", "", "abc"}, {"a\tb\nc", "\t\n", "abc"}, {"", "x", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(text.data(), TCommonString_erase(text.data(), c.set));
    // Compared as a C text because the erase only moves the terminator forward. The std::string
    // keeps its old size, so == would fail.
    EXPECT_STREQ(c.expected, text.c_str()) << c.text;
  }
}

TEST(String, TrimFindsTheFirstAndLastVisibleCharacter) {
  struct Case {
    const char* text;
    // The end is the last visible character itself, so the length is end - begin + 1: 2 for "  ab
    // ", and 0 for white space only, where begin is 3 and end is 2.
    ptrdiff_t begin, end;  // offsets into the text
  } const cases[] = {
      {"  ab  ", 2, 3}, {"x", 0, 0}, {"a b", 0, 2}, {"\t\nvalue\r\n", 2, 6},
      {"   ", 3, 2},  // white space only: the begin at the terminator, the end at the last character
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    char* pBegin = nullptr;
    char* pEnd = nullptr;
    EXPECT_EQ(text.data() + c.begin, TCommonString_trim(text.data(), &pBegin, &pEnd)) << c.text;
    EXPECT_EQ(c.begin, pBegin - text.data()) << c.text;
    EXPECT_EQ(c.end, pEnd - text.data()) << c.text;
    // No terminator is written behind the last visible character, so a caller must use both
    // pointers to get the trimmed part.
    EXPECT_EQ(c.text, text) << "the text is not changed";
  }
  char empty[] = "";
  char* pBegin = empty;
  char* pEnd = empty;
  // An empty text has no last character to point to, so the answer is null and both outputs keep
  // their values. White space only, by contrast, returns a valid begin.
  EXPECT_EQ(nullptr, TCommonString_trim(empty, &pBegin, &pEnd));
  EXPECT_EQ(nullptr, TCommonString_trim(nullptr, &pBegin, &pEnd));
  EXPECT_EQ(empty, pBegin);
  EXPECT_EQ(empty, pEnd);
}

// --- key=value texts ---

TEST(Argument, MatchComparesTheWholeKey) {
  struct Case {
    const char *text, *key;
    bool expected;
  } const cases[] = {
      {"exposure=5", "exposure", true}, {"exposure", "exposure", true}, {"exp=5", "exposure", false},
      {"exposure=5", "exp", false},     {"=5", "exposure", false},      {"=5", "", false},
      {"", "", false},                  {"Exposure=5", "exposure", false}, {"a.b=1", "a.b", true},
      {"exposure=a=b", "exposure", true},
  };
  // The key runs up to the first '=' and must match in full length: "exp" and "exposure" do not
  // match in either direction. An empty key matches nothing, not even "=5".
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, TCommonArgument_match(c.text, c.key)) << c.text << " against " << c.key;
  }
  EXPECT_FALSE(TCommonArgument_match(nullptr, "a"));
  EXPECT_FALSE(TCommonArgument_match("a", nullptr));
}

TEST(Argument, KeyAndValueParts) {
  struct Case {
    const char* text;
    // Limits only the key: with 4, "exposure=3" gives "exp" and the terminator, and the value is
    // still found.
    size_t size;
    const char *key, *value;
    long integer;
    float real;
  } const cases[] = {
      {"gain=12", 32, "gain", "12", 12, 12.0f},  {"gain=1.5", 32, "gain", "1.5", 1, 1.5f},
      {"gain", 32, "gain", nullptr, 0, 0.0f},    {"gain=", 32, "gain", "", 0, 0.0f},
      {"exposure=3", 4, "exp", "3", 3, 3.0f},    {"=7", 32, "", "7", 7, 7.0f},
      {"a=b=c", 32, "a", "b=c", 0, 0.0f},
  };
  for (const Case& c : cases) {
    char buffer[32];
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(buffer, TCommonArgument_key(c.text, buffer, c.size));
    EXPECT_STREQ(c.key, buffer) << c.text;
    // No '=' gives null, while "gain=" gives an empty text. Both read as the number 0, so only
    // this pointer tells them apart.
    if (c.value == nullptr) {
      EXPECT_EQ(nullptr, TCommonArgument_value(c.text));
    } else {
      EXPECT_STREQ(c.value, TCommonArgument_value(c.text)) << c.text;
    }
    // Parsing stops at the first character that does not fit, so "1.5" is 1 as an integer and
    // "b=c" is 0.
    EXPECT_EQ(c.integer, TCommonArgument_valueInteger(c.text)) << c.text;
    EXPECT_EQ(c.real, TCommonArgument_valueFloat(c.text)) << c.text;
  }
}

// --- comparison and conversions ---

TEST(Convert, CompareFloatWithinAMillionth) {
  struct Case {
    float a, b;
    // Says only equal (0) or different (1), without a direction: 1.0 and 1.00001 give 1 in either
    // order, so it can't serve for sorting. NaN against 1.0 counts as equal.
    int expected;
  } const cases[] = {
      {1.0f, 1.0000005f, 0}, {1.0f, 1.00001f, 1},   {1.00001f, 1.0f, 1},   {0.0f, -0.0f, 0},
      {1e30f, 1e30f, 0},     {-3.5f, -3.5f, 0},    {0.0f, 0.000002f, 1},
      {NAN, 1.0f, 0},        {INFINITY, INFINITY, 0}, {INFINITY, 1.0f, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, TCommonCompare_float(c.a, c.b)) << c.a << " " << c.b;
  }
}

TEST(Convert, FloatToDoubleKeepsSixDecimals) {
  struct Case {
    float f;
    // Decimals after the sixth are cut toward zero, not rounded: 1.2345678 becomes 1.234567 and
    // -0.0000015 becomes -0.000001. 1e13 passes unchanged because a million times it is 1e19,
    // above the 64-bit limit of about 9.22e18.
    double expected;
  } const cases[] = {
      {0.1f, 0.1},
      {-2.0000004f, -2.0},
      {1.5f, 1.5},
      {0.0000004f, 0.0},
      {-0.0000015f, -0.000001},
      {1.2345678f, 1.234567},
      {4194304.0f, 4194304.0},  // 2^22: large, and its scaled form still fits 64 bits
      // Beyond the 64-bit range of the scaled value the float passes unchanged.
      {1e13f, static_cast<double>(1e13f)},
      {-1e13f, static_cast<double>(-1e13f)},
      {FLT_MAX, static_cast<double>(FLT_MAX)},
      {INFINITY, static_cast<double>(INFINITY)},
      {-INFINITY, -static_cast<double>(INFINITY)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, TCommonConvert_float2Double(c.f)) << c.f;
  }
  // Outside the table because NaN is not equal even to itself, so EXPECT_EQ could not pass.
  EXPECT_TRUE(std::isnan(TCommonConvert_float2Double(NAN)));
}

TEST(Convert, HexadecimalTexts) {
  EXPECT_EQ(31, TCommonConvert_hex2long("0x1F"));
  EXPECT_EQ(255, TCommonConvert_hex2long("ff"));
  // A text that is no number gives 0, the same as a real zero.
  EXPECT_EQ(0, TCommonConvert_hex2long("zz"));
  struct Case {
    unsigned long value;
    const char* text;
  } const cases[] = {{0, "0x0"}, {255, "0xff"}, {(1ul << 52) - 1, "0xfffffffffffff"}, {ULONG_MAX, "0xffffffffffffffff"}};
  for (const Case& c : cases) {
    // Room for "0x", 16 digits and the terminator, which ULONG_MAX fills exactly.
    char buffer[19];
    EXPECT_STREQ(c.text, TCommonConvert_hex2long_(c.value, buffer));
    // Without a buffer the text is allocated, and the caller has to free it.
    char* pText = TCommonConvert_hex2long_(c.value, nullptr);
    ASSERT_NE(nullptr, pText);
    EXPECT_STREQ(c.text, pText) << "a new text holds every value";
    free(pText);
  }
}

// One store and what must follow from it. A result of 6 is RET_OUT_OF_RANGE, but the low bytes are
// written all the same: 256 into one byte reports 6 and stores 0, and -129 stores 127.
struct StoreCase {
  size_t stride;
  int64_t data;
  int result;
  uint64_t stored;  // the element's bytes read back unsigned
};

// Stores into element 1 of a guarded array and checks that its neighbours stay untouched.
void checkStores(const StoreCase* pCases, size_t n, int (*store)(void*, size_t, size_t, int64_t)) {
  for (size_t i = 0; i < n; ++i) {
    const StoreCase& c = pCases[i];
    // Element 1 of the widest stride, 8, covers bytes 8 to 15, which leaves guard bytes on both
    // sides.
    unsigned char array[24];
    memset(array, 0xAA, sizeof array);
    EXPECT_EQ(c.result, store(array, c.stride, 1, c.data)) << c.stride << ": " << c.data;
    if (c.stride == 1 || c.stride == 2 || c.stride == 4 || c.stride == 8) {
      // The reader returns int64_t, so an expected UINT64_MAX has to be cast to -1 before the
      // comparison.
      EXPECT_EQ(static_cast<int64_t>(c.stored), TCommonConvert_integer2Binary_(false, array, c.stride, 1))
          << c.stride << ": " << c.data;
      for (size_t b = 0; b < sizeof array; ++b) {
        // For stride 4 the element is bytes 4 to 7; all others must still hold the fill value.
        if (b < c.stride || b >= 2 * c.stride) {
          ASSERT_EQ(0xAA, array[b]) << "byte " << b << " outside element 1";
        }
      }
    } else {
      // Other strides, 3 and 16 in the tables, return 0 but write nothing, so the result alone
      // does not prove that a value was stored.
      for (unsigned char byte : array) {
        ASSERT_EQ(0xAA, byte) << "nothing stored for stride " << c.stride;
      }
    }
  }
}

// A value fits if either reading of the width can hold it: one byte takes -128 to 255, two take
// -32768 to 65535. Hence 255 and -1 are both accepted and leave the same byte 0xff.
TEST(Convert, Integer2BinaryAcceptsSignedAndUnsignedRanges) {
  const StoreCase cases[] = {
      {1, 255, 0, 255},
      {1, 256, 6, 0},
      {1, -129, 6, 127},
      {1, -128, 0, 0x80},
      {1, -1, 0, 0xff},
      {2, 65535, 0, 65535},
      {2, 65536, 6, 0},
      {2, -32768, 0, 0x8000},
      {2, -32769, 6, 0x7fff},
      {4, 4294967295, 0, 0xffffffff},
      {4, 4294967296, 6, 0},
      {4, -2147483648, 0, 0x80000000},
      {4, -2147483649, 6, 0x7fffffff},
      {8, INT64_MIN, 0, 0x8000000000000000},
      {8, -1, 0, UINT64_MAX},
      {3, 5, 0, 0},
      {16, 5, 0, 0},
  };
  checkStores(cases, std::size(cases), TCommonConvert_integer2Binary);
  int value = 0;
  EXPECT_EQ(RET_NOT_AVAILABLE, TCommonConvert_integer2Binary(nullptr, 4, 0, 1));
  // A stride of 0 is refused like a null pointer, unlike the strides 3 and 16 above.
  EXPECT_EQ(RET_NOT_AVAILABLE, TCommonConvert_integer2Binary(&value, 0, 0, 1));
}

// Fixes the signedness flag, so that the function fits the pointer type checkStores takes;
// storeUnsigned does the same for false.
int storeSigned(void* pData, size_t stride, size_t offset, int64_t data) {
  return TCommonConvert_integer2Binary_s(true, pData, stride, offset, data);
}

int storeUnsigned(void* pData, size_t stride, size_t offset, int64_t data) {
  return TCommonConvert_integer2Binary_s(false, pData, stride, offset, data);
}

// Signed stores report 6 above the signed maximum and still write the bytes: 128 leaves 0x80.
TEST(Convert, Integer2BinaryWithExplicitSignedness) {
  const StoreCase signedCases[] = {
      {1, 127, 0, 127},        {1, 128, 6, 0x80},          {1, -128, 0, 0x80},   {1, 255, 6, 0xff},
      {2, 32767, 0, 0x7fff},   {2, 32768, 6, 0x8000},      {2, -32769, 6, 0x7fff},
      {4, 2147483647, 0, 0x7fffffff}, {4, 2147483648, 6, 0x80000000},
      {8, INT64_MAX, 0, INT64_MAX},   {3, 1, 0, 0},
  };
  checkStores(signedCases, std::size(signedCases), storeSigned);
  // Unsigned stores wrap without a report: 300 - 256 leaves 44, and 70000 - 65536 leaves 4464,
  // both with result 0.
  const StoreCase unsignedCases[] = {
      {1, 300, 0, 44}, {1, -1, 0, 0xff}, {2, 70000, 0, 4464}, {4, -1, 0, 0xffffffff}, {8, -2, 0, UINT64_MAX - 1},
  };
  checkStores(unsignedCases, std::size(unsignedCases), storeUnsigned);
  int value = 0;
  EXPECT_EQ(RET_NOT_AVAILABLE, TCommonConvert_integer2Binary_s(true, nullptr, 4, 0, 1));
  EXPECT_EQ(RET_NOT_AVAILABLE, TCommonConvert_integer2Binary_s(false, &value, 0, 0, 1));
}

TEST(Convert, ReadBackWidensBySignedness) {
  struct Case {
    size_t stride;
    int64_t stored;
    // The same bytes read in two ways: two bytes of ones are -1 signed and 65535 unsigned. With
    // eight bytes both give -1, since the return type is signed, and 0x1234 has its top bit clear,
    // so the readings agree.
    int64_t asSigned, asUnsigned;
  } const cases[] = {
      {1, -1, -1, 255},
      {2, -1, -1, 65535},
      {4, -1, -1, 4294967295},
      {8, -1, -1, -1},
      {2, 0x1234, 0x1234, 0x1234},
  };
  for (const Case& c : cases) {
    unsigned char array[16] = {0};
    ASSERT_EQ(0, TCommonConvert_integer2Binary(array, c.stride, 1, c.stored));
    EXPECT_EQ(c.asSigned, TCommonConvert_integer2Binary_(true, array, c.stride, 1)) << c.stride;
    EXPECT_EQ(c.asUnsigned, TCommonConvert_integer2Binary_(false, array, c.stride, 1)) << c.stride;
  }
  // The bytes are not zero, so the zeros expected below come from the refusal and not from the
  // data.
  unsigned char array[16] = {1, 2, 3};
  EXPECT_EQ(0, TCommonConvert_integer2Binary_(true, array, 3, 0));
  EXPECT_EQ(0, TCommonConvert_integer2Binary_(true, array, 0, 0));
  EXPECT_EQ(0, TCommonConvert_integer2Binary_(true, nullptr, 4, 0));
}

}  // namespace

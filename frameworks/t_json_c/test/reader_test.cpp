// The reader: the dialect it accepts, numbers, strings and escapes, where comments go, what it
// refuses, and that it never reads past the end of its text.
#include <float.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "jot_testing.h"

namespace {

using jottest::JsonTest;
using jottest::Tree;
using namespace std::string_literals;

class ReaderTest : public JsonTest {};

TEST_F(ReaderTest, AcceptedTextsGiveTheseTrees) {
  struct Case {
    std::string text;
    const char* pCompact;
  };
  const Case cases[] = {
      {"", "null"},
      {" \t\r\n\v\f", "null"},
      {"[]", "[]"},
      {"[ \n ]", "[]"},
      {"[,]", "[null,null]"},
      {"[1,,2]", "[1,2,null]"},
      {"[1,2,]", "[1,2,null]"},
      {"[,1]", "[1,null]"},
      {"{}", "{}"},
      {"{,\"a\":1,,}", "{\"a\":1}"},
      {"{\"a\":1,\"a\":2}", "{\"a\":1,\"a\":2}"},
      {"{\"a\":{\"b\":[true,false,null]}}", "{\"a\":{\"b\":[true,false,null]}}"},
      {"[tru3, fals3, nul1]", "[true,false,null]"},
      {"\"lonely\"", "\"lonely\""},
      {"  42  ", "42"},
      {"[1]\0[2]"s, "[1]"},
      {"[1 , 2,3 ,-4.5,\n 5, \"s\", 6]", "[1,2,3,-4.5,5,\"s\",6]"},
      {"{\"\":0}", "{\"\":0}"},
  };
  for (const Case& c : cases) {
    Tree tree;
    ASSERT_EQ(parse(c.text, tree), RET_SUCCESS) << c.text;
    EXPECT_EQ(compact(tree.p), c.pCompact) << c.text;
  }
}

TEST_F(ReaderTest, NumbersGetTheirTypeAndValue) {
  struct Case {
    const char* pText;
    TJsonValueType_t type;
    double value; // the Integer's value for Integers
  };
  const Case cases[] = {
      {"0", TJsonValueType_Integer, 0},
      {"-0", TJsonValueType_Integer, 0},
      {"010", TJsonValueType_Integer, 8},
      {"-010", TJsonValueType_Integer, -8},
      {"0x10", TJsonValueType_Integer, 16},
      {"-0X1f", TJsonValueType_Integer, -31},
      {"0b101", TJsonValueType_Integer, 5},
      {"1e3", TJsonValueType_Float, 1000},
      {"2E3", TJsonValueType_Float, 2000},
      {"1e-05", TJsonValueType_Float, 1e-05},
      {"1.5e3", TJsonValueType_Float, 1500},
      {"1.5E+3", TJsonValueType_Float, 1500},
      {"0.1", TJsonValueType_Float, 0.1},
      {"-12.25", TJsonValueType_Float, -12.25},
      {"1.", TJsonValueType_Float, 1},
      {"0.30000000000000004", TJsonValueType_Float, 0.30000000000000004},
      {"123456789.123456789e-3", TJsonValueType_Float, 123456.789123456789},
      {"9223372036854775807", TJsonValueType_Integer, 9223372036854775807.0},
      {"9223372036854775808", TJsonValueType_Float, 9223372036854775808.0},
      {"123456789012345678901234567890", TJsonValueType_Float, 1.2345678901234568e29},
      {"1e-400", TJsonValueType_Float, 0},
      {"0e380", TJsonValueType_Float, 0},
      {"-0.0e-999", TJsonValueType_Float, 0},
      {"5e-922337203685477586854", TJsonValueType_Float, 0},
      {"2.2250738585072014e-308", TJsonValueType_Float, 2.2250738585072014e-308},
      {"1.7976931348623157e308", TJsonValueType_Float, 1.7976931348623157e308},
  };
  // Alone, the text ends with the number; with blanks behind it, a longer read ahead is safe.
  for (const std::string& behind : {""s, std::string(32, ' ')})
    for (const Case& c : cases) {
      Tree tree;
      ASSERT_EQ(parse(c.pText + behind, tree), RET_SUCCESS) << c.pText;
      EXPECT_EQ(tree->type, c.type) << c.pText;
      if (c.type == TJsonValueType_Integer)
        EXPECT_EQ(static_cast<double>(tree->holder.integer), c.value) << c.pText;
      else
        EXPECT_EQ(tree->holder._float, c.value) << c.pText;
    }
  Tree minimum, negativeZero;
  read("-9223372036854775808", minimum);
  EXPECT_EQ(minimum->holder.integer, INT64_MIN);
  read("-0.0", negativeZero);
  EXPECT_TRUE(signbit(negativeZero->holder._float));
}

// Every decimal text becomes the double nearest to it (ties to even), as the C library's strtod
// gives it: the hard cases of each conversion path, then texts of every length and scale.
TEST_F(ReaderTest, NumbersAreCorrectlyRounded) {
  std::vector<std::string> texts = {
      "9007199254740993.0",     // 2^53 + 1: a tie between two doubles, to even
      "9007199254740995.0",     // the other tie, up
      "9007199254740993.00001", // just above the tie
      "1.00000000000000011102230246251565404236316680908203125", // the tie above 1
      "1.00000000000000011102230246251565404236316680908203126",
      "2.2250738585072011e-308",
      "4.9406564584124654e-324", // the smallest subnormal
      "2.4703282292062328e-324", // above half of it: rounds up to it
      "8.988465674311579e307",
      "1e23",
      "8.589973e9",
      "3.0000000000000004",
      "0.1000000000000000055511151231257827",
      "123456789012345678901234567890123456789e-20", // beyond 19 digits
  };
  // Every split of up to 20 digits around the point, each a length of its own for the paths
  // that gather the digits at once, with no digit the same as the one beside it.
  for (int whole = 1; whole <= 19; ++whole)
    for (int fraction = 1; whole + fraction <= 20; ++fraction) {
      std::string digits;
      for (int d = 0; d < whole + fraction; ++d) digits += static_cast<char>('1' + (d * 7 + whole) % 9);
      texts.push_back(digits.substr(0, whole) + "." + digits.substr(whole));
    }
  // The ties are computed in extended arithmetic, where it has its 64 bits (emulators may not).
  volatile long double one = 1.0L, tiny = 0x1p-63L;
  const bool extended = one + tiny != one;
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&] { return state = state * 6364136223846793005ull + 1442695040888963407ull; };
  char text[96];
  for (int i = 0; i < 4000; ++i) {
    uint64_t bits = next();
    double value;
    memcpy(&value, &bits, sizeof value);
    value = fabs(value);
    if (!isfinite(value) || value == DBL_MAX) continue;
    // The shortest exact forms, one digit short of them, and ties of neighbouring doubles.
    snprintf(text, sizeof text, "%.17g", value);
    texts.push_back(text);
    snprintf(text, sizeof text, "%.16g", value);
    texts.push_back(text);
    if (extended) {
      snprintf(text, sizeof text, "%.40Le", (static_cast<long double>(value) + nextafter(value, INFINITY)) / 2);
      texts.push_back(text);
    }
    // Mantissas of up to 19 digits at small scales.
    int digits = 1 + static_cast<int>(next() >> 59) % 19;
    uint64_t mantissa = next() % 10000000000000000000ull;
    for (int d = digits; d < 19; ++d) mantissa /= 10;
    snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(mantissa), static_cast<int>(next() >> 58) - 32);
    texts.push_back(text);
    snprintf(text, sizeof text, "0.%019llu", static_cast<unsigned long long>(mantissa));
    texts.push_back(text);
    // The same digits with the point at some place among them, the form a table is written in.
    if (digits >= 2) {
      snprintf(text, sizeof text, "%0*llu", digits, static_cast<unsigned long long>(mantissa));
      if (text[0] == '0') text[0] = '7';
      int point = 1 + static_cast<int>((next() >> 33) % static_cast<uint64_t>(digits - 1));
      texts.push_back(std::string(text, point) + "." + (text + point));
    }
    // Exact ties of up to 19 digits: k * 10^q and odd * 5^t * 10^-t, where k * 5^q and odd
    // need 54 bits, so that they lie halfway between two doubles; and their neighbours. From the
    // generator's high bits: its low ones repeat in short cycles.
    int q = static_cast<int>((next() >> 40) % 24);
    uint64_t five = 1;
    for (int j = 0; j < q; ++j) five *= 5;
    uint64_t low = ((1ull << 53) + five - 1) / five, high = (1ull << 54) / five;
    if (low < high) {
      uint64_t k = (low + (next() >> 11) % (high - low)) | 1;
      if (k * five < (1ull << 54)) {
        snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(k), q);
        texts.push_back(text);
        // The same tie with a mantissa beyond 2^53, doubled until it is.
        uint64_t wide = k;
        while (wide <= (1ull << 53)) wide <<= 1;
        snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(wide), q);
        texts.push_back(text);
        for (int step : {-1, 1}) {
          snprintf(text, sizeof text, "%llde%d", static_cast<long long>(k * 10 + step), q - 1);
          texts.push_back(text);
        }
      }
    }
    int t = static_cast<int>(next() >> 62);
    uint64_t scaledOdd = ((1ull << 53) + (next() >> 11)) | 1;
    for (int j = 0; j < t; ++j) scaledOdd *= 5;
    for (int step : {-1, 0, 1}) {
      snprintf(text, sizeof text, "%llue-%d", static_cast<unsigned long long>(scaledOdd + step), t);
      texts.push_back(text);
    }
  }
  for (const std::string& number : texts) {
    // Alone, and with blanks behind it as inside a document (enough for every wide scan).
    for (const std::string& behind : {""s, std::string(24, ' '), std::string(40, ' ')})
      for (const char* pSign : {"", "-"}) {
        std::string signedText = pSign + number + behind;
        Tree tree;
        ASSERT_EQ(parse(signedText, tree), RET_SUCCESS) << signedText;
        double expected = strtod(signedText.c_str(), nullptr);
        if (tree->type == TJsonValueType_Integer) {
          EXPECT_EQ(static_cast<double>(tree->holder.integer), expected) << signedText;
          continue;
        }
        ASSERT_EQ(tree->type, TJsonValueType_Float) << signedText;
        EXPECT_EQ(memcmp(&tree->holder._float, &expected, sizeof expected), 0)
            << signedText << " read as " << tree->holder._float << ", nearest " << expected;
      }
  }
}

TEST_F(ReaderTest, StringsDecodeTheStandardEscapes) {
  struct Case {
    const char* pText;
    const char* pDecoded;
  };
  const Case cases[] = {
      {R"("plain")", "plain"},
      {R"("a\\b")", "a\\b"},
      {R"("\"q\"")", "\"q\""},
      {R"("\/\b\f\n\r\t")", "/\b\f\n\r\t"},
      {R"("\u0041\u00e9\u20AC")", "A\xc3\xa9\xe2\x82\xac"},
      {R"("\ud834\udd1e")", "\xf0\x9d\x84\x9e"},
      {"\"raw\ttab\"", "raw\ttab"},
      {R"("")", ""},
      {"\"\xc3\xa9t\xc3\xa9\"", "\xc3\xa9t\xc3\xa9"},
  };
  for (const Case& c : cases) {
    Tree tree;
    ASSERT_EQ(parse(c.pText, tree), RET_SUCCESS) << c.pText;
    EXPECT_STREQ(TJsonValue_asString(tree.p), c.pDecoded) << c.pText;
  }
  Tree keyed;
  read(R"({"a\"b": 1})", keyed);
  EXPECT_STREQ(TJsonValue_memberKey(keyed.p, 0), "a\"b");
}

// A comment stays with the value it follows, or the value that comes next where none precedes
// it, or its empty container.
// Strings of every length up to past the widest move, plain and with escapes at their ends and
// inside, as the document, an element, a key and a member's value, and at the end of the text.
TEST_F(ReaderTest, StringsOfEveryLengthReadBackInEveryPlace) {
  for (size_t length = 0; length <= 72; ++length)
    for (int escapes = 0; escapes < 4; ++escapes) {
      std::string text, decoded;
      for (size_t i = 0; i < length; ++i) {
        bool escaped = (escapes == 1 && i == 0) || (escapes == 2 && i + 1 == length) || (escapes == 3 && i % 7 == 3);
        char c = static_cast<char>('a' + i % 26);
        text += escaped ? (i % 2 ? "\\\\" : "\\n") : std::string(1, c);
        decoded += escaped ? (i % 2 ? '\\' : '\n') : c;
      }
      std::string quoted = "\"" + text + "\"";
      Tree root, array, object;
      read(quoted, root);
      EXPECT_EQ(TJsonValue_asString(root.p) ? TJsonValue_asString(root.p) : "", decoded) << quoted;
      read("[" + quoted + "," + quoted + "]", array);
      for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(TJsonValue_itemAsString(array.p, i) ? TJsonValue_itemAsString(array.p, i) : "", decoded) << quoted;
      if (length == 0) continue; // keys are not empty
      read("{" + quoted + ":" + quoted + ",\"k\":" + quoted + "}", object);
      EXPECT_EQ(TJsonValue_memberKey(object.p, 0), decoded) << quoted;
      for (const char* pKey : {decoded.c_str(), "k"}) {
        char* pValue = TJsonValue_asString(TJsonValue_member2(object.p, pKey));
        EXPECT_EQ(pValue ? pValue : "", decoded) << quoted;
      }
    }
}

TEST_F(ReaderTest, CommentsAttachToTheirValue) {
  struct Case {
    const char* pText;
    const char* pPath; // where the comments are; "" the document
    const char* pLine;
    const char* pBlock;
  };
  const Case cases[] = {
      {"{\"a\": 1 // x\n, \"b\": 2}", "a", "// x", nullptr},
      {"{\"a\": 1, \"b\": 2 /* y */}", "b", nullptr, "/* y */"},
      {"{\"a\": 1, // after the comma\n \"b\": 2}", "a", "// after the comma", nullptr},
      {"[1, // one\n 2]", "0", "// one", nullptr},
      {"[1, 2 /* two */, 3]", "1", nullptr, "/* two */"},
      {"[ /* lead */ 1,2,3]", "0", nullptr, "/* lead */"},
      {"[1,2, /* after */ 3,4]", "1", nullptr, "/* after */"},
      {"[1,2,3, 4 // four\n]", "3", "// four", nullptr},
      {"// head\n{\"a\": 1}", "", "// head", nullptr},
      {"{ /* lead */ \"a\": 1}", "a", nullptr, "/* lead */"},
      {"{\"a\" /* k */ : /* v */ 1}", "a", nullptr, "/* k */ /* v */"},
      {"[ /* none */ ]", "", nullptr, "/* none */"},
      {"[1 // a\n // b\n]", "0", "// a\n// b", nullptr},
      {"[1 /*a*/ /*b*/ // c\n]", "0", "// c", "/*a*/ /*b*/"},
      {"[1 // crlf\r\n]", "0", "// crlf", nullptr},
      {"[1 // carriage returns\r\r\n]", "0", "// carriage returns", nullptr},
      {"null // ends the text\r\r", "", "// ends the text", nullptr},
      {"{\"a\": [1] // on the array\n}", "a", "// on the array", nullptr},
      {"[1] // after the document", "", "// after the document", nullptr},
      {"// only a comment", "", "// only a comment", nullptr},
  };
  for (const Case& c : cases) {
    Tree tree;
    ASSERT_EQ(parse(c.pText, tree), RET_SUCCESS) << c.pText;
    TJsonValue_t* pValue = tree.p;
    if (*c.pPath != '\0') {
      ASSERT_EQ(TJsonPath(tree.p, c.pPath, &pValue), RET_SUCCESS) << c.pText;
    }
    EXPECT_STREQ(pValue->pComment, c.pLine) << c.pText;
    EXPECT_STREQ(pValue->pComment2, c.pBlock) << c.pText;
  }
  Tree counted;
  read("[1 // a, b, c\n]", counted);
  EXPECT_EQ(TJsonValue_size(counted.p), 1u); // commas inside a comment are text
}

TEST_F(ReaderTest, BadTextIsRefusedAndLeavesNoTree) {
  std::string deep(TJSON_DEPTH_MAX + 1, '[');
  deep += std::string(TJSON_DEPTH_MAX + 1, ']');
  std::string deepest(TJSON_DEPTH_MAX, '[');
  const std::string cases[] = {
      "+1", ".5", "{a:1}", "[1 2]", "{\"a\" 1}", "{\"a\":1 \"b\":2}", "{\"a\":}", "{1:2}", "[1}", "[1:2]",
      "[", "[1", "{\"a\":", "{\"a\"", "\"abc", "\"abc\\", "[\"a\\", "/* open", "/x", "[1] /", "nul", "[t",
      "1e400", "-1e400", "12abc", "1e", "1.5e+", "-", "--1", "0x", "0xg", "08", "0b2", "0xFFFFFFFFFFFFFFFFF",
      "-3e922337203685477586854",
      "[1]x", "[1]]", "{}{}", "\"\\x\"", "\"\\u12\"", "\"\\u12G4\"", "\"\\ud800\"", "\"\\ud800\\u0041\"",
      "\"\\udc00\"", "\"\\u0000\"", "'a'", deep, deepest,
  };
  for (const std::string& text : cases) {
    Tree tree;
    EXPECT_EQ(parse(text, tree), RET_FAILURE) << text.substr(0, 40);
    EXPECT_EQ(tree.p, nullptr);
  }
  Tree good;
  read(std::string(TJSON_DEPTH_MAX, '[') + std::string(TJSON_DEPTH_MAX, ']'), good);
  Tree after;
  read("[1]", after); // the reader is whole again after every failure
}

// Every proper prefix of a document is a truncated document: refused, and read no further than
// its end (the prefix lies at the end of a heap block of exactly its size).
TEST_F(ReaderTest, TruncatedTextIsRefusedWithoutReadingPastItsEnd) {
  const char* documents[] = {
      R"({"name": "gain \"x\" \u00e9\ud834\udd1e", "list": [1, -2.5e3, 0x1F, true, false, null], "o": {}})",
      "[ /* block */ 1, // line\n 2.25, \"s\" ]",
      R"([[[[{"a":[{"b":"c"}]}]]]])",
      "{\"k\" : 010 , \"t\" : trxe }",
      // Strings past the widest move, for the guards of every move near the end.
      R"({"description": "white lens tone gamma shading lens \"edge\" white balance line\nbreak \"edge\" shading", "tags": ["exposure", "balance with a name longer than one move"]})",
  };
  for (const char* pDocument : documents) {
    size_t length = strlen(pDocument);
    Tree whole;
    ASSERT_EQ(parse(pDocument, whole), RET_SUCCESS) << pDocument;
    for (size_t n = 0; n < length; ++n) {
      std::unique_ptr<char[]> text(new char[n ? n : 1]);
      memcpy(text.get(), pDocument, n);
      Tree tree;
      int result = TJsonReader_parse(reader_, text.get(), text.get() + n, &tree.p);
      if (n == 0) {
        EXPECT_EQ(result, RET_SUCCESS);
      } else {
        EXPECT_EQ(result, RET_FAILURE) << std::string(pDocument, n);
      }
    }
  }
}

// A NUL ends the text wherever it stands, whatever follows it: a document with a NUL at byte n
// reads as its first n bytes (refused alike, or the same tree with the same comments).
TEST_F(ReaderTest, ANulEndsTheTextWhereverItStands) {
  const char* documents[] = {
      R"({"name": "gain \"x\" \u00e9\ud834\udd1e", "list": [1, -2.5e3, 0x1F, true, false, null], "o": {}})",
      "[ /* block */ 1, // line\n 2.25, \"s\\\"\" ]",
      "[1] // line comment\n",
      "[1] /* block */ /* two */",
      "{\"k\" : 010 , \"t\" : trxe, \"n\": 12345678901234567890123, \"f\": 0.12345678901234567 }",
      "[123456789012345678, -1.5e-7, 4.25, \"a long string of text beyond sixteen bytes\"]",
  };
  for (const char* pDocument : documents) {
    std::string whole = pDocument;
    for (size_t n = 0; n < whole.size(); ++n) {
      std::string text = whole;
      text[n] = '\0';
      Tree cut, tree;
      int expected = parse(whole.substr(0, n), cut);
      ASSERT_EQ(parse(text, tree), expected) << whole.substr(0, n);
      if (expected == RET_SUCCESS) {
        EXPECT_EQ(compact(tree.p), compact(cut.p)) << whole.substr(0, n);
        EXPECT_EQ(indented(tree.p), indented(cut.p)) << whole.substr(0, n);
      }
    }
  }
}

TEST_F(ReaderTest, LoadReadsAWholeFile) {
  char path[] = "/tmp/jot_reader_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const char text[] = "{\"gains\": [1, 2, 3] // three\n}\n";
  ASSERT_EQ(write(fd, text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
  close(fd);
  Tree tree;
  ASSERT_EQ(TJsonReader_load(reader_, path, &tree.p), RET_SUCCESS);
  EXPECT_EQ(compact(tree.p), "{\"gains\":[1,2,3] /* three */}");
  unlink(path);

  Tree missing;
  EXPECT_EQ(TJsonReader_load(reader_, "/nonexistent/jot.json", &missing.p), RET_FAILURE);
  EXPECT_EQ(missing.p, nullptr);
}

// Containers read together share blocks of memory: each must live as long as its own node,
// whichever tree it moved to, whichever read made it, and after the reader closes; a failed
// read leaves nothing behind. The address sanitizer build catches a block freed early or kept.
TEST_F(ReaderTest, ContainersOutliveTheTreeAndTheReaderTheyCameFrom) {
  std::string text = "[";
  for (int i = 0; i < 3000; ++i) text += "{\"i\":" + std::to_string(i) + ",\"v\":[" + std::to_string(i) + ",1],\"s\":\"x\"},";
  text += "[";
  for (int i = 0; i < 2000; ++i) text += std::to_string(i) + ",";
  text += "7]]";
  const char* pItem = R"({"i":1500,"v":[1500,1],"s":"x"})";
  Tree first, second, item, table;
  read(text, first);
  read(text, second);
  ASSERT_EQ(TJsonValue_createNull(&item.p), RET_SUCCESS);
  ASSERT_EQ(TJsonValue_createNull(&table.p), RET_SUCCESS);
  ASSERT_EQ(TJsonValue_swap(item.p, TJsonValue_item(first.p, 1500)), RET_SUCCESS);
  ASSERT_EQ(TJsonValue_swap(table.p, TJsonValue_item(second.p, 3000)), RET_SUCCESS);
  TJsonValue_delete(&first.p);
  TJsonValue_delete(&second.p);
  EXPECT_EQ(compact(item.p), pItem);
  EXPECT_EQ(TJsonValue_size(table.p), 2001u);
  EXPECT_EQ(TJsonValue_itemAsInteger(table.p, 1999), 1999);

  // Failed reads of many containers, then a good one kept past the reader's close.
  for (const std::string& bad : {text + ",", text.substr(0, text.size() - 1), text + "x"}) {
    Tree refused;
    EXPECT_NE(parse(bad, refused), RET_SUCCESS);
    EXPECT_EQ(refused.p, nullptr);
  }
  Tree third;
  read(text, third);
  ASSERT_EQ(TJsonReader_close(&reader_), RET_SUCCESS);
  ASSERT_EQ(TJsonReader_open(&reader_), RET_SUCCESS);
  EXPECT_EQ(compact(TJsonValue_item(third.p, 1500)), pItem);

  // Moved containers still grow and shrink as any other.
  TJsonValue_t* pValues = TJsonValue_member(item.p, "v");
  for (int i = 0; i < 100; ++i) ASSERT_EQ(TJsonValue_addIntegerToArray(pValues, i), RET_SUCCESS);
  ASSERT_EQ(TJsonValue_addStringToObject(item.p, "t", "y"), RET_SUCCESS);
  ASSERT_EQ(TJsonValue_removeMemberFromObject(item.p, "s"), RET_SUCCESS);
  EXPECT_EQ(TJsonValue_size(pValues), 102u);
  EXPECT_STREQ(TJsonValue_memberKey(item.p, 2), "t");
}

// The rows of a table start in a fresh block when the row before them would not fit in what is
// left of the reader's block; rows of the predicted size and rows that differ from it come
// through whole, read after read from the blocks earlier trees gave back, changed or not.
TEST_F(ReaderTest, TableRowsOfEqualAndChangingSizes) {
  for (size_t columns : {1000u, 1500u, 2000u, 3966u, 4000u}) {
    std::string text = "[";
    for (size_t row = 0; row < 12; ++row) {
      size_t width = row % 5 == 4 ? columns / 3 + row : columns; // now and then a row of its own size
      text += row ? ",[" : "[";
      for (size_t k = 0; k < width; ++k) text += (k ? "," : "") + std::to_string(row * 100000 + k);
      text += "]";
    }
    text += "]";
    for (int pass = 0; pass < 3; ++pass) {
      Tree tree;
      ASSERT_EQ(parse(text, tree), RET_SUCCESS) << columns;
      EXPECT_EQ(compact(tree.p), text) << columns << " pass " << pass;
      if (pass == 1) {
        ASSERT_EQ(TJsonValue_addIntegerToArray(TJsonValue_item(tree.p, 7), 1), RET_SUCCESS);
      }
    }
  }
}

// A tree as read goes without a walk; any change of it, on any of its nodes, must make its release
// free what the change brought and no body twice (under ASan a wrong release shows as a leak, a
// double free or a use after free). Each change is made on its own fresh read, beside an
// unchanged read that shares its blocks, by a reader of its own (a change marks the blocks it
// touches, so that every tree cut from them is walked).
// Arrays of every size, wherever the reader's blocks happen to end (the reader keeps its block
// from one read to the next, so a lead of varying length moves them): each element, the Nulls
// of trailing commas, nested arrays and strings at any point and the comments on elements come
// through whole, and a read that fails halfway loses nothing (under the sanitizer a comment
// left behind shows as a leak).
TEST_F(ReaderTest, ArraysOfEverySizeAcrossTheReadersBlocks) {
  // Near 2048 elements an array filled a block of 64 KB, near 3966 one of 124 KB, its texts and
  // Nulls perhaps not.
  const size_t sizes[] = {0, 1, 15, 16, 17, 300, 2039, 2040, 2044, 2046, 2047, 2048, 2049, 3960, 3965, 3966, 3967, 3972, 4100, 9000};
  for (size_t lead = 0; lead < 2100; lead += 349) {
    std::string text = "[[", expected = "[[";
    for (size_t i = 0; i < lead; ++i) text += i ? ",1" : "1";
    expected = text += "]";
    std::vector<std::pair<std::vector<size_t>, std::string>> comments; // path, comment
    for (size_t a = 0; a < std::size(sizes); ++a) {
      size_t size = sizes[(a + lead) % std::size(sizes)];
      std::string array = ",[";
      for (size_t k = 0; k < size; ++k) {
        std::string item = std::to_string(k * 7 + lead);
        if (a % 2 == 0 && k % 613 == 5) item = "\"s" + std::to_string(k) + " is a text of some length\"";
        if (a % 4 == 3 && k % 1021 == 1020) item = "[" + std::to_string(k) + ",\"x\"]";
        array += (k ? "," : "") + item;
        if (k % 1500 == 2) {
          std::string comment = "// c" + std::to_string(k);
          text += array + " " + comment + "\n";
          expected += array;
          array.clear();
          comments.push_back({{a + 1, k}, comment});
        }
      }
      size_t trailing = a % 3;
      text += array + std::string(trailing, ',') + "]";
      expected += array;
      // Every comma beyond those between the values is a Null at the end ([,] holds two).
      size_t nulls = trailing + (size == 0 && trailing != 0);
      for (size_t t = 0; t < nulls; ++t) expected += (size || t) ? ",null" : "null";
      expected += "]";
    }
    text += "]";
    expected += "]";
    Tree tree, bare;
    ASSERT_EQ(parse(text, tree), RET_SUCCESS) << lead;
    ASSERT_EQ(TJsonValue_clone(tree.p, &bare.p), RET_SUCCESS); // without the comments
    std::string written = compact(bare.p);
    size_t differ = std::mismatch(written.begin(), written.end(), expected.begin(), expected.end()).first - written.begin();
    EXPECT_EQ(differ, expected.size()) << lead << ": " << written.substr(differ > 40 ? differ - 40 : 0, 80) << " against "
                                       << expected.substr(differ > 40 ? differ - 40 : 0, 80);
    for (const auto& [path, comment] : comments)
      EXPECT_STREQ(TJsonValue_item(TJsonValue_item(tree.p, path[0]), path[1])->pComment, comment.c_str()) << lead;
    Tree refused;
    EXPECT_EQ(parse(text.substr(0, text.size() - 1 - lead % 5000) + " /* */ x", refused), RET_FAILURE);
  }
}

TEST_F(ReaderTest, ChangedTreesReleaseWhatTheChangeBrought) {
  std::string big = "{";
  for (int i = 0; i < 20; ++i) big += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  big += "}";
  const std::string text = R"({"a":[1,2,3],"o":{"k":"v","n":1},"t":["x","y"],"c":[1,2,],"big":)" + big + "}";
  auto item = [](TJsonValue_t* pRoot, const char* pKey, size_t i) { return TJsonValue_item(TJsonValue_member(pRoot, pKey), i); };
  struct Change {
    const char* pName;
    void (*apply)(TJsonValue_t* pRoot, decltype(item) at);
    const char* pExpected; // the changed member, compact
    const char* pKey;
  };
  const Change changes[] = {
      {"element gets a text", [](TJsonValue_t* r, auto at) { TJsonValue_assignAsString(at(r, "a", 0), "a text of its own"); },
       R"(["a text of its own",2,3])", "a"},
      {"member gets a text", [](TJsonValue_t* r, auto) { TJsonValue_assignAsString(TJsonValue_member(TJsonValue_member(r, "o"), "n"), "own"); },
       R"({"k":"v","n":"own"})", "o"},
      {"trailing null becomes an array", [](TJsonValue_t* r, auto at) { TJsonValue_addStringToArray(at(r, "c", 2), "z"); },
       R"([1,2,["z"]])", "c"},
      {"element becomes an object", [](TJsonValue_t* r, auto at) { TJsonValue_to(at(r, "a", 1), TJsonValueType_Object); },
       "[1,{},3]", "a"},
      {"array grows out of its body, then an element changes", [](TJsonValue_t* r, auto at) {
         TJsonValue_addIntegerToArray(TJsonValue_member(r, "a"), 4);
         TJsonValue_assignAsString(at(r, "a", 0), "out");
       }, R"(["out",2,3,4])", "a"},
      {"array grows by index", [](TJsonValue_t* r, auto at) { TJsonValue_assignAsString(at(r, "a", 5), "far"); },
       R"([1,2,3,null,null,"far"])", "a"},
      {"element removed, then one changed", [](TJsonValue_t* r, auto at) {
         TJsonValue_removeItemFromArray(TJsonValue_member(r, "a"), 0);
         TJsonValue_assignAsString(at(r, "a", 1), "moved");
       }, R"([2,"moved"])", "a"},
      {"element swapped with a new node", [](TJsonValue_t* r, auto at) {
         TJsonValue_t* pNew = nullptr;
         TJsonValue_createString("new", &pNew);
         TJsonValue_swap(at(r, "t", 0), pNew);
         TJsonValue_delete(&pNew);
       }, R"(["new","y"])", "t"},
      {"large object looked up", [](TJsonValue_t* r, auto) { TJsonValue_member2(TJsonValue_member(r, "big"), "k7"); },
       nullptr, "big"},
      // The index of an object as read is its block's; changes make the object's next one its own.
      {"large object looked up, then the tree changed elsewhere", [](TJsonValue_t* r, auto at) {
         TJsonValue_member2(TJsonValue_member(r, "big"), "k7");
         TJsonValue_assignAsString(at(r, "a", 0), "x");
       }, R"(["x",2,3])", "a"},
      {"large object looked up, then grown past its index", [](TJsonValue_t* r, auto) {
         TJsonValue_t* pBig = TJsonValue_member(r, "big");
         TJsonValue_member2(pBig, "k7");
         for (int i = 0; i < 40; ++i) TJsonValue_addIntegerToObject(pBig, ("n" + std::to_string(i)).c_str(), i);
       }, nullptr, "big"},
      {"large object looked up, then a member removed and looked up again", [](TJsonValue_t* r, auto) {
         TJsonValue_t* pBig = TJsonValue_member(r, "big");
         TJsonValue_member2(pBig, "k7");
         TJsonValue_removeMemberFromObject(pBig, "k3");
         TJsonValue_member2(pBig, "k8");
         TJsonValue_removeMemberFromObject(pBig, "k4");
         TJsonValue_member2(pBig, "k9");
       }, R"({"k0":0,"k1":1,"k2":2,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,"k12":12,"k13":13,"k14":14,"k15":15,"k16":16,"k17":17,"k18":18,"k19":19})", "big"},
      {"large object looked up, then moved out", [](TJsonValue_t* r, auto) {
         TJsonValue_t* pBig = TJsonValue_member(r, "big");
         TJsonValue_member2(pBig, "k7");
         TJsonValue_t* pNew = nullptr;
         TJsonValue_createNull(&pNew);
         TJsonValue_swap(pBig, pNew);
         EXPECT_EQ(TJsonValue_asInteger(TJsonValue_member2(pNew, "k19")), 19);
         TJsonValue_delete(&pNew);
       }, nullptr, "big"},
      {"member added", [](TJsonValue_t* r, auto) { TJsonValue_addStringToObject(TJsonValue_member(r, "o"), "w", "x"); },
       R"({"k":"v","n":1,"w":"x"})", "o"},
      {"member removed", [](TJsonValue_t* r, auto) { TJsonValue_removeMemberFromObject(r, "t"); }, "[1,2,3]", "a"},
      {"member cleaned", [](TJsonValue_t* r, auto) { TJsonValue_clean(TJsonValue_member(r, "o")); }, nullptr, "o"},
      {"root becomes a text", [](TJsonValue_t* r, auto) { TJsonValue_assignAsString(r, "root"); }, nullptr, nullptr},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.pName);
    Tree changed, unchanged;
    TJsonReaderHandle_t reader = 0;
    ASSERT_EQ(TJsonReader_open(&reader), RET_SUCCESS);
    for (Tree* pTree : {&changed, &unchanged})
      ASSERT_EQ(TJsonReader_parse(reader, text.data(), text.data() + text.size(), &pTree->p), RET_SUCCESS);
    ASSERT_EQ(TJsonReader_close(&reader), RET_SUCCESS);
    change.apply(changed.p, item);
    if (change.pKey == nullptr) {
      EXPECT_STREQ(TJsonValue_asString(changed.p), "root");
    } else if (change.pExpected != nullptr) {
      EXPECT_EQ(compact(TJsonValue_member2(changed.p, change.pKey)), change.pExpected);
    }
    TJsonValue_delete(&changed.p);
    EXPECT_EQ(compact(TJsonValue_member2(unchanged.p, "o")), R"({"k":"v","n":1})");
  }
}

TEST_F(ReaderTest, MissingArgumentsAreRefused) {
  const char text[] = "1";
  Tree tree, set;
  read("2", set);
  TJsonReaderHandle_t none = 0;
  EXPECT_EQ(TJsonReader_parse(0, text, text + 1, &tree.p), RET_INVALID_PARM);
  EXPECT_EQ(TJsonReader_parse(reader_, nullptr, text + 1, &tree.p), RET_INVALID_PARM);
  EXPECT_EQ(TJsonReader_parse(reader_, text + 1, text, &tree.p), RET_INVALID_PARM);
  EXPECT_EQ(TJsonReader_parse(reader_, text, text + 1, &set.p), RET_INVALID_PARM);
  EXPECT_EQ(TJsonReader_load(reader_, nullptr, &tree.p), RET_INVALID_PARM);
  EXPECT_EQ(TJsonReader_open(&reader_), RET_INVALID_PARM);
  EXPECT_EQ(TJsonReader_close(&none), RET_INVALID_PARM);
  EXPECT_EQ(TJsonReader_open(nullptr), RET_INVALID_PARM);
}

} // namespace

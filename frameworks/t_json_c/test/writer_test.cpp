// The writer: layout byte for byte, floats, escapes, comments, files, and that whatever it
// writes reads back to the same tree.
#include <math.h>
#include <stdio.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "jot_testing.h"

namespace {

using jottest::JsonTest;
using jottest::Tree;
using jottest::writerParam;

// Renders trees through the fixture's two writers, or through one opened for a single setting, and
// compares the text with literals, with the C library's own printing or with the writer's format
// functions. Trees come from parsed text where comments and layout matter, and from the create and
// add calls where an exact number or string does. Layout, escape and round-trip tests also feed
// written text back to the reader, so these tests rely on reader and writer agreeing. A writer
// opened inside a test is closed there, while the fixture closes its own.
class WriterTest : public JsonTest {
 protected:
  // The handle lives for this one rendering. The text comes from stringify, so it lacks the final
  // line feed that an indented save adds.
  std::string with(const TJsonWriterOpenParam_t& param, const TJsonValue_t* pValue) {
    TJsonWriterHandle_t writer = 0;
    EXPECT_EQ(TJsonWriter_open(&param, &writer), RET_SUCCESS);
    std::string text = render(writer, pValue);
    EXPECT_EQ(TJsonWriter_close(&writer), RET_SUCCESS);
    return text;
  }
  std::string saved(TJsonWriterHandle_t writer, const TJsonValue_t* pValue) {
    char path[] = "/tmp/jot_writer_XXXXXX";
    // mkstemp fills in the X's in place, which is why path is a writable array, and it creates the
    // file. Only the name is needed afterwards, because the save takes a path and not a
    // descriptor.
    int fd = mkstemp(path);
    close(fd);
    EXPECT_EQ(TJsonWriter_save(writer, pValue, path), RET_SUCCESS);
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    unlink(path);
    return text.str();
  }
};

// The layouts of the database's writer (two blanks, six decimals, ten numbers a line) and of
// compact mode.
TEST_F(WriterTest, LayoutIsWrittenByteForByte) {
  struct Case {
    const char* pInput;
    const char* pIndented; // as saved, with the final line feed
    const char* pCompact;
  };
  const Case cases[] = {
      {"[1.5, 2.0, 0.125, true, null, [], {}]", "[\n  1.5, 2.0, 0.125, true,\n  null,\n  [],\n  {}\n]\n",
       "[1.5,2.0,0.125,true,null,[],{}]"},
      {"{\"gains\": [1,2,3,4,5,6,7,8,9,10,11,12], \"enable\": true}",
       "{\n  \"gains\": [\n    1, 2, 3, 4, 5, 6, 7, 8, 9, 10,\n    11, 12\n  ],\n  \"enable\": true\n}\n",
       "{\"gains\":[1,2,3,4,5,6,7,8,9,10,11,12],\"enable\":true}"},
      {"[1, 2, [3]]", "[\n  1, 2, [\n    3\n  ]\n]\n", "[1,2,[3]]"},
      {"{\"a\": {}, \"b\": []}", "{\n  \"a\": {},\n  \"b\": []\n}\n", "{\"a\":{},\"b\":[]}"},
      {"[1, \"x\" // word\n]", "[\n  1, \"x\" // word\n]\n", "[1,\"x\" /* word */]"},
      {"[1 //word\n, 2]", "[\n  1, //word\n  2\n]\n", "[1 /*word*/,2]"},
      {"[1, 2 /* b */, 3]", "[\n  1, 2 /* b */, 3\n]\n", "[1,2 /* b */,3]"},
      {"{\"a\": 1 // note\n, \"b\": 2}", "{\n  \"a\": 1, // note\n  \"b\": 2\n}\n", "{\"a\":1 /* note */,\"b\":2}"},
      {"// head\n[1]", "[\n  1\n] // head\n", "[1] /* head */"},
      {"\"\"", "\"\"\n", "\"\""},
      {"{}", "{}\n", "{}"},
  };
  for (const Case& c : cases) {
    Tree tree;
    read(c.pInput, tree);
    EXPECT_EQ(saved(indented_, tree.p), c.pIndented) << c.pInput;
    EXPECT_EQ(saved(compact_, tree.p), c.pCompact) << c.pInput; // no final line feed
    EXPECT_EQ(compact(tree.p), c.pCompact) << c.pInput;
  }
  Tree seven;
  read("[1,2,3,4,5,6,7]", seven);
  // Seven numbers at three a line make lines of 3, 3 and 1.
  EXPECT_EQ(with(writerParam(6, 3, "\t"), seven.p), "[\n\t1, 2, 3,\n\t4, 5, 6,\n\t7\n]");
  Tree filled;
  ASSERT_EQ(TJsonValue_createNull(&filled.p), RET_SUCCESS);
  // Asking for a missing member adds it as null, and it turns the null root into an object. The
  // empty string added next is also written as null, unlike the parsed "" in the table above,
  // which stays "".
  TJsonValue_member(filled.p, "unset");
  ASSERT_EQ(TJsonValue_addStringToObject(filled.p, "empty", ""), RET_SUCCESS);
  EXPECT_EQ(compact(filled.p), "{\"unset\":null,\"empty\":null}");
}

TEST_F(WriterTest, FloatsKeepTheirDecimalsUpToTheSetting) {
  struct Case {
    int32_t decimals;
    double value;
    const char* pText;
  };
  // Trailing zeros go, but one decimal stays, so 2 gives 2.0. Rounding may carry into the whole
  // part, as 2.9999999 shows. Exact ties go to the even digit: 0.125 gives 0.12 and 0.375 gives
  // 0.38, while 0.05 gives 0.1 because its nearest double lies just above the half. A negative
  // setting selects exponent form with that many decimals. NaN and the infinities have no JSON
  // number and become null.
  const Case cases[] = {
      {6, 2, "2.0"},
      {6, 1.5, "1.5"},
      {6, 0.125, "0.125"},
      {6, -0.25, "-0.25"},
      {6, 100.05, "100.05"},
      {6, 3.14159265, "3.141593"},
      {6, 1.0000004, "1.0"},
      {6, 2.9999999, "3.0"},
      {6, 0.0000001, "0.0"},
      {6, -0.0000001, "-0.0"},
      {6, -0.0, "-0.0"},
      {6, 1e15 + 0.5, "1000000000000000.5"},
      {6, 4e9 + 0.25, "4000000000.25"},
      {0, 0.5, "0.5"},
      {2, 0.125, "0.12"},
      {2, 0.375, "0.38"},
      {1, 0.05, "0.1"},
      {19, 0.1, "0.1000000000000000056"},
      {-3, 1234.56, "1.235e+03"},
      {6, NAN, "null"},
      {6, INFINITY, "null"},
      {-3, -INFINITY, "null"},
  };
  for (const Case& c : cases) {
    Tree tree;
    // Building the value directly allows NaN and infinity, which JSON text cannot express.
    ASSERT_EQ(TJsonValue_createFloat(c.value, &tree.p), RET_SUCCESS);
    EXPECT_EQ(with(writerParam(c.decimals, 0, ""), tree.p), c.pText) << c.decimals << " " << c.value;
  }
}

// What the C library prints at the precision the trailing zeros of the fraction leave.
std::string reference(double value, int decimals) {
  char text[512];
  double magnitude = fabs(value);
  // Beyond the 32-bit limit the rest keeps whole digits too, which does not disturb the count of
  // decimals: 4000000000.25 leaves 1852516353.25, printed as 1852516353.250000, and two decimals
  // remain.
  double whole = magnitude >= 2147483647.0 ? 2147483647.0 : trunc(magnitude);
  snprintf(text, sizeof text, "%.*f", decimals, magnitude - whole);
  int precision = decimals;
  // Lands on the last decimal, as the text has exactly that many digits after the point. decimals
  // must be at least 1, since "%.0f" prints no point for strchr to find.
  const char* pLast = strchr(text, '.') + decimals;
  while (precision > 0 && *pLast == '0') --pLast, --precision;
  // The full value is printed afresh at the precision found, with at least one decimal: 3.14 at
  // six decimals is cut from 3.140000 to 3.14, and 2 becomes 2.0.
  snprintf(text, sizeof text, "%.*f", precision ? precision : 1, value);
  return text;
}

// Integers of every length and sign, alone and in tables longer than the writer's batches, as
// the C library prints them; formatInteger gives the same text.
TEST_F(WriterTest, IntegersAreWrittenAsTheCLibraryPrintsThem) {
  std::vector<int64_t> values = {0, 9, 10, 99, 100, -1, -10, 4294967295, 4294967296, -4294967295, -4294967296,
                                 INT64_MAX, INT64_MIN, 1000000000, 999999999};
  // The bound keeps 10 * power within int64_t. The last power is 10^17, so the loop reaches 18
  // digits, and INT64_MAX and INT64_MIN above supply 19.
  for (int64_t power = 1; power <= INT64_MAX / 10; power *= 10) {
    for (int64_t value : {power - 1, power, 10 * power - 1}) values.insert(values.end(), {value, -value});
  }
  std::mt19937_64 random(5);
  // Shifting by 0 to 63 bits spreads the values over all magnitudes; unshifted random words would
  // nearly all be 18 or 19 digits long.
  for (int i = 0; i < 200; ++i) values.push_back(static_cast<int64_t>(random()) >> (random() % 64));
  Tree table;
  ASSERT_EQ(TJsonValue_create(TJsonValueType_Array, &table.p), RET_SUCCESS);
  std::string expected = "[";
  for (int64_t value : values) {
    ASSERT_EQ(TJsonValue_addIntegerToArray(table.p, value), RET_SUCCESS);
    expected += (expected.size() > 1 ? "," : "") + std::to_string(value);
    char text[TJSON_INTEGER_TEXT_MAX];
    EXPECT_EQ(std::string(text, TJsonWriter_formatInteger(text, sizeof text, value)), std::to_string(value));
  }
  EXPECT_EQ(compact(table.p), expected + "]");
  // One byte less than the maximum is refused even for the single digit 1: the room is checked
  // against the longest integer, not against this one.
  char small[TJSON_INTEGER_TEXT_MAX - 1];
  EXPECT_EQ(TJsonWriter_formatInteger(small, sizeof small, 1), 0u);
  EXPECT_EQ(TJsonWriter_formatInteger(nullptr, TJSON_INTEGER_TEXT_MAX, 1), 0u);
}

TEST_F(WriterTest, FloatsMatchTheCLibrarysRounding) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int decimals : {1, 2, 3, 6, 10, 17, 19, 25}) {
    TJsonWriterHandle_t writer = 0;
    TJsonWriterOpenParam_t param = writerParam(decimals, 0, "");
    ASSERT_EQ(TJsonWriter_open(&param, &writer), RET_SUCCESS);
    for (int i = 0; i < 3000; ++i) {
      // The powers run from 10^-20 to 10^39, so values vanish at small settings and also far
      // exceed 64-bit integers.
      double value = unit(random) * pow(10.0, static_cast<int>(random() % 60) - 20);
      // For example 1.234 becomes 1.2345, a half at three decimals. Its double lies slightly to
      // one side, so the exact binary value must decide the rounding.
      if (i % 7 == 0) value = round(value * 1000.0) / 1000.0 + 0.0005; // halves in decimal
      Tree tree;
      ASSERT_EQ(TJsonValue_createFloat(value, &tree.p), RET_SUCCESS);
      ASSERT_EQ(render(writer, tree.p), reference(value, decimals)) << decimals << " " << value;
    }
    TJsonWriter_close(&writer);
  }
}

TEST_F(WriterTest, StringsAndKeysAreEscaped) {
  struct Case {
    const char* pText;
    const char* pWritten;
  };
  const Case cases[] = {
      {"a\"b", R"("a\"b")"},
      {"back\\slash", R"("back\\slash")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},
      {"/ \xc3\xa9", "\"/ \xc3\xa9\""},
  };
  for (const Case& c : cases) {
    Tree tree;
    ASSERT_EQ(TJsonValue_createNull(&tree.p), RET_SUCCESS);
    ASSERT_EQ(TJsonValue_addStringToObject(tree.p, c.pText, c.pText), RET_SUCCESS);
    std::string written = compact(tree.p);
    EXPECT_EQ(written, std::string("{") + c.pWritten + ":" + c.pWritten + "}") << c.pText;
    Tree back;
    read(written, back);
    EXPECT_STREQ(TJsonValue_memberKey(back.p, 0), c.pText);
    EXPECT_STREQ(TJsonValue_asString(TJsonValue_member2(back.p, c.pText)), c.pText);
  }
  // Texts of every length around the writer's pieces, plain and with escapes at each place,
  // are written as formatString writes them.
  for (size_t length = 0; length < 200; ++length) {
    // Where the place is not below the length, the text stays plain; SIZE_MAX makes sure of one
    // plain text for every length.
    for (size_t at : {size_t{0}, length / 2, length ? length - 1 : 0, size_t{15}, size_t{16}, size_t{63}, SIZE_MAX}) {
      std::string text(length, 'x');
      // Odd places get a control character, written as six characters, and even ones a quote,
      // written as two. Both growths are thus tried, for example at 15 and 16.
      if (at < length) text[at] = at % 2 ? '\x01' : '"';
      Tree tree;
      ASSERT_EQ(TJsonValue_createString(text.c_str(), &tree.p), RET_SUCCESS);
      std::string formatted(TJSON_STRING_TEXT_MAX(length), '\0');
      // The buffer has the worst-case size, and the returned length cuts it to the text written,
      // quotes included.
      formatted.resize(TJsonWriter_formatString(formatted.data(), formatted.size(), text.data(), length));
      EXPECT_EQ(compact(tree.p), length ? formatted : "null") << length << " " << at;
    }
  }
}

// Written text reads back to the same tree, comments included, in both modes; a line comment in
// the middle of a line of numbers does not swallow the numbers after it.
TEST_F(WriterTest, WrittenTextReadsBackToTheSameTree) {
  const char* pDocument =
      "// tuning\n"
      "{\"name\": \"a \\\"q\\\" \\\\ \\n\", /* block */ \"table\": [1, 2 // two\n, 3, 4.5, -0.0, 1e-7, 7e20],\n"
      " \"nested\": [[{\"k\": [true, false, null, \"\"]}], {}], \"dup\": 1, \"dup\": 2, \"big\": 9223372036854775807}";
  Tree tree;
  read(pDocument, tree);
  for (TJsonWriterHandle_t writer : {indented_, compact_}) {
    std::string first = render(writer, tree.p);
    Tree back;
    read(first, back);
    // Compares two renderings and not the numbers read, because six decimals lose some: 1e-7 is
    // written as 0.0. From the first text on, nothing may change.
    EXPECT_EQ(render(writer, back.p), first);
    EXPECT_EQ(TJsonValue_size(TJsonValue_member2(back.p, "table")), 7u) << first;
  }
  EXPECT_EQ(indented(tree.p),
            "{\n"
            "  \"name\": \"a \\\"q\\\" \\\\ \\n\" /* block */,\n"
            "  \"table\": [\n"
            "    1, 2, // two\n"
            "    3, 4.5, -0.0, 0.0, 700000000000000000000.0\n"
            "  ],\n"
            "  \"nested\": [\n"
            "    [\n"
            "      {\n"
            "        \"k\": [\n"
            "          true,\n"
            "          false,\n"
            "          null,\n"
            "          \"\"\n"
            "        ]\n"
            "      }\n"
            "    ],\n"
            "    {}\n"
            "  ],\n"
            "  \"dup\": 1,\n"
            "  \"dup\": 2,\n"
            "  \"big\": 9223372036854775807\n"
            "} // tuning");
}

TEST_F(WriterTest, CompactLineCommentsCannotEndTheirBlockEarly) {
  Tree tree;
  read("[1 // a */ b\n]", tree);
  std::string written = compact(tree.p);
  EXPECT_EQ(written, "[1 /* a * / b */]");
  Tree back;
  read(written, back);
}

TEST_F(WriterTest, FailuresHandOutNothing) {
  Tree tree;
  read("[1, 2]", tree);
  // Spoils the second element, so the failure comes after the first one is already valid output,
  // and still no text may be handed out.
  tree->holder.pArray->pValues[1].type = static_cast<TJsonValueType_t>(42);
  char* pText = nullptr;
  EXPECT_EQ(TJsonWriter_stringify(compact_, tree.p, &pText), RET_FAILURE);
  EXPECT_EQ(pText, nullptr);
  // The tree is used again below and freed at the end, so it needs a known type again.
  tree->holder.pArray->pValues[1].type = TJsonValueType_Null;

  EXPECT_EQ(TJsonWriter_save(indented_, tree.p, "/proc/no/such/folder/x.json"), RET_FAILURE);
  char set = 0;
  // The out pointer must be null on entry; a set one is refused, which keeps a caller's earlier
  // text from being overwritten.
  pText = &set;
  EXPECT_EQ(TJsonWriter_stringify(compact_, tree.p, &pText), RET_INVALID_PARM);
  EXPECT_EQ(TJsonWriter_stringify(compact_, nullptr, &pText), RET_INVALID_PARM);
  EXPECT_EQ(TJsonWriter_save(compact_, tree.p, nullptr), RET_INVALID_PARM);

  TJsonWriterHandle_t writer = 0;
  TJsonWriterOpenParam_t letters = writerParam(6, 0, "ab");
  EXPECT_EQ(TJsonWriter_open(&letters, &writer), RET_INVALID_PARM);
  TJsonWriterOpenParam_t unterminated = writerParam(6, 0, "");
  // Fills the whole array, leaving no terminator.
  memset(unterminated.indent, ' ', sizeof unterminated.indent);
  EXPECT_EQ(TJsonWriter_open(&unterminated, &writer), RET_INVALID_PARM);
  EXPECT_EQ(TJsonWriter_open(nullptr, &writer), RET_INVALID_PARM);
  EXPECT_EQ(TJsonWriter_open(&letters, nullptr), RET_INVALID_PARM);
  // None of the refused opens may touch the handle, so the close below gets 0 and must refuse it.
  EXPECT_EQ(writer, 0u);
  EXPECT_EQ(TJsonWriter_close(&writer), RET_INVALID_PARM);
}

// One writer serves several threads, one rendering after another.
TEST_F(WriterTest, RenderingsOfOneWriterDoNotMix) {
  Tree small, large;
  read("{\"a\": [1, 2, 3]}", small);
  std::string text = "[";
  for (int i = 0; i < 2000; ++i) text += std::to_string(i) + ",";
  read(text + "0]", large);
  // Rendered before any thread starts, so the expected texts come from undisturbed runs.
  std::string expectSmall = indented(small.p), expectLarge = indented(large.p);
  std::vector<std::thread> threads;
  // One counter per thread, so the increments need no lock; they are read only after the joins.
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        // Neighbouring threads take different trees in the same round, so mixed output would show
        // as a wrong text.
        const Tree& tree = (i + t) % 2 ? small : large;
        char* pText = nullptr;
        if (TJsonWriter_stringify(indented_, tree.p, &pText) != RET_SUCCESS ||
            (&tree == &small ? expectSmall : expectLarge) != pText)
          ++wrong[t];
        free(pText);
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

} // namespace

// The ini reader: how lines become sections, what it refuses, and its utilities.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cfgsect_testing.h"

namespace {

using namespace ini_test;
using namespace std::string_literals;

// The table below fills one of these per case; `expected` is what dump() must give after the text
// is parsed into an empty queue.
struct ReadCase {
  const char* pName;
  // A std::string, because a char pointer would end at the first NUL: "a=1\n\0b=2\n"s holds nine
  // bytes, while the same literal read as a C string would stop after four.
  std::string text;
  Model expected;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter, so the
// output shows the quoted name instead of the struct's contents.
void PrintTo(const ReadCase& c, std::ostream* pOut) { *pOut << testing::PrintToString(std::string(c.pName)); }

// A field left out of a case stays nullopt and so stands for a NULL text. That keeps two results
// apart: members above any header expect a NULL header, while "[]" expects an empty one.
const ReadCase kReadCases[] = {
    {"header and member", "[SS]\nid=1\n", {{.header = "SS", .members = {{"id", "1"}}}}},
    {"no final newline", "[SS]\nid=1", {{.header = "SS", .members = {{"id", "1"}}}}},
    {"key and value trimmed", "\t key = value \t\n", {{.members = {{"key", "value"}}}}},
    {"value with inner blanks", "a = hello  world  # c\n", {{.members = {{"a", "hello  world", "# c"}}}}},
    {"comment after blank", "gain=2.5 # default\n", {{.members = {{"gain", "2.5", "# default"}}}}},
    {"comment without blank", "gain=2.5;x\n", {{.members = {{"gain", "2.5", ";x"}}}}},
    {"first marker starts the comment", "a=1;x#y\n", {{.members = {{"a", "1", ";x#y"}}}}},
    {"comment above header", "#\n[TM]\n", {{.comments = {"#"}, .header = "TM"}}},
    {"members above the first header", "a=1\n[SS]\nb=2\n",
     {{.members = {{"a", "1"}}}, {.header = "SS", .members = {{"b", "2"}}}}},
    {"header after header keeps both", "[A]\n[B]\nx=1\n", {{.header = "A"}, {.header = "B", .members = {{"x", "1"}}}}},
    {"comments between two headers go with the second", "[A]\n# about B\n; more\n[B]\nx=1\n",
     {{.header = "A"}, {.comments = {"# about B", "; more"}, .header = "B", .members = {{"x", "1"}}}}},
    {"comment after a member starts a section", "[SS]\na=1\n; note\nb=2\n",
     {{.header = "SS", .members = {{"a", "1"}}}, {.comments = {"; note"}, .members = {{"b", "2"}}}}},
    {"CRLF lines lose their CR", "# c\r\n[SS]\r\nv=true\r\nw=1 # x\r\n\r\n",
     {{.comments = {"# c"}, .header = "SS", .members = {{"v", "true"}, {"w", "1", "# x"}}}}},
    {"empty text", "", {}},
    {"blank text", " \n\t\n\r\n  ", {}},
    {"comments alone", "# only\n  ; comments  \n", {{.comments = {"# only", "; comments  "}}}},
    {"quoted value", "k = \"a # b; c\"  ; note\n", {{.members = {{"k", "a # b; c", "; note"}}}}},
    {"quoted value with escapes", R"(k="say \"hi\" \\ \n")", {{.members = {{"k", R"(say "hi" \ \n)"}}}}},
    {"quoted edge blanks", "k=\"  \"\n", {{.members = {{"k", "  "}}}}},
    {"quotes that are not a quoted value", "k=\"a\",\"b\"\nu=\"abc # c\n",
     {{.members = {{"k", "\"a\",\"b\""}, {"u", "\"abc", "# c"}}}}},
    {"equals sign inside the value", "a=b=c\n", {{.members = {{"a", "b=c"}}}}},
    {"empty key and empty value", "=5\nk=\nj=  # c\n", {{.members = {{"", "5"}, {"k", ""}, {"j", "", "# c"}}}}},
    {"header names", "[]\n[ my name ] trailing\nk=1\n",
     {{.header = ""}, {.header = " my name ", .members = {{"k", "1"}}}}},
    {"NUL where a line begins ends the text", "a=1\n\0b=2\n"s, {{.members = {{"a", "1"}}}}},
};

class ReadTest : public testing::TestWithParam<ReadCase> {};

// The reader's answer is checked with EXPECT, so a refused text still gets its sections compared
// and printed.
TEST_P(ReadTest, GivesSections) {
  Queue queue;
  EXPECT_EQ(parse(GetParam().text, queue.handle()), RET_SUCCESS);
  EXPECT_EQ(dump(queue.handle()), GetParam().expected);
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, which caseName()
// provides: "empty text" becomes "empty_text". Names must stay distinct after that change, so two
// descriptions must differ in more than punctuation.
INSTANTIATE_TEST_SUITE_P(Lines, ReadTest, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return caseName(info.param.pName); });

// The same long strings serve as header, key, value and comment, so a fixed line or token buffer
// anywhere in the reader would cut one of them.
TEST(ReaderTest, LinesOfAnyLength) {
  for (size_t length : {255u, 4096u, 1u << 20}) {
    const std::string key(length, 'k');
    const std::string value(length, 'v');
    const std::string comment = "#" + std::string(length, 'c');
    Queue queue;
    // The last comment has no newline and follows a member, so it must come back as a section of
    // its own. With length 255 the member line has 768 characters: 255 + 1 + 255 + 1 + 256.
    ASSERT_EQ(parse("[" + key + "]\n" + key + "=" + value + " " + comment + "\n" + comment, queue.handle()), RET_SUCCESS);
    EXPECT_EQ(dump(queue.handle()),
              (Model{{.header = key, .members = {{key, value, comment}}}, {.comments = {comment}}}));
  }
}

// The parse() helper opens a new reader for each call, so the order seen here comes from the queue
// and not from anything a reader remembers.
TEST(ReaderTest, ParsesAppendAfterTheQueuesSections) {
  Queue queue;
  ASSERT_EQ(parse("[A]\na=1\n", queue.handle()), RET_SUCCESS);
  ASSERT_EQ(parse("[B]\nb=2\n", queue.handle()), RET_SUCCESS);
  EXPECT_EQ(dump(queue.handle()),
            (Model{{.header = "A", .members = {{"a", "1"}}}, {.header = "B", .members = {{"b", "2"}}}}));
}

struct RefusedCase {
  const char* pName;
  std::string text;
  const char* pTrace;  // what the trace says, line number included
};

void PrintTo(const RefusedCase& c, std::ostream* pOut) { *pOut << testing::PrintToString(std::string(c.pName)); }

// Most cases have good lines ahead of the bad one, so a reader that appended sections as it went
// would be caught. A NUL is refused here inside a line, whereas at the start of a line it ends the
// text, as kReadCases shows.
const RefusedCase kRefusedCases[] = {
    {"member without equals", "[SS]\na=1\nnoequals\nb=2\n", "line 3: member line without '='"},
    {"member without equals after CRLF lines", "# c\r\n\r\n  x\r\n", "line 3: member line without '='"},
    {"marker before equals", "a;b=1\n", "line 1: comment marker before the '='"},
    {"header without bracket", "[SS]\nk=1\n[TM\nk=2\n", "line 3: header without ']'"},
    {"NUL inside a member", "a=1\nb=x\0y\n"s, "line 2: NUL byte inside the line"},
    {"NUL inside a comment", "[A]\n# x\0y\n"s, "line 2: NUL byte inside the line"},
};

class RefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedTest, NamesTheLineAndLeavesTheQueue) {
  Queue queue;
  // With a section already in the queue, both a stray addition and a clearing of the queue would
  // show in the comparison at the end.
  ASSERT_EQ(parse("[KEEP]\nk=v\n", queue.handle()), RET_SUCCESS);
  const Model before = dump(queue.handle());
  // The capture must exist before the parse, since it holds only what is traced during its
  // lifetime.
  TraceCapture trace;
  EXPECT_EQ(parse(GetParam().text, queue.handle()), RET_INVALID_PARM);
  EXPECT_NE(trace.text().find(GetParam().pTrace), std::string::npos) << trace.text();
  EXPECT_EQ(dump(queue.handle()), before);
}

INSTANTIATE_TEST_SUITE_P(Lines, RefusedTest, testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return caseName(info.param.pName); });

// In each refused call just one argument is wrong, so the refusal can be put down to it.
TEST(ReaderTest, RefusesMissingArguments) {
  TInitializationReaderHandle_t hReader = 0;
  EXPECT_EQ(TInitializationReader_open(nullptr), RET_INVALID_PARM);
  EXPECT_EQ(TInitializationReader_close(&hReader), RET_INVALID_PARM);
  EXPECT_EQ(TInitializationReader_close(nullptr), RET_INVALID_PARM);
  ASSERT_EQ(TInitializationReader_open(&hReader), RET_SUCCESS);
  // Opening over a live handle must be refused, or the first reader would be lost without a close.
  EXPECT_EQ(TInitializationReader_open(&hReader), RET_INVALID_PARM);

  Queue queue;
  // A zeroed buffer is an empty text and parses successfully below; it is the mix of a null
  // pointer and a size of 4 in `noText` that is refused.
  TCommonBuffer_t buffer = {};
  TCommonBuffer_t noText = {nullptr, 0, 4, nullptr, false};
  EXPECT_EQ(TInitializationReader_parse(0, &buffer, queue.handle()), RET_INVALID_PARM);
  EXPECT_EQ(TInitializationReader_parse(hReader, nullptr, queue.handle()), RET_INVALID_PARM);
  EXPECT_EQ(TInitializationReader_parse(hReader, &buffer, 0), RET_INVALID_PARM);
  EXPECT_EQ(TInitializationReader_parse(hReader, &noText, queue.handle()), RET_INVALID_PARM);
  EXPECT_EQ(TInitializationReader_parse(hReader, &buffer, queue.handle()), RET_SUCCESS);
  EXPECT_EQ(TInitializationReader_load(hReader, nullptr, queue.handle()), RET_INVALID_PARM);
  EXPECT_EQ(TCommonDQueue_length(queue.handle()), 0u);
  EXPECT_EQ(TInitializationReader_close(&hReader), RET_SUCCESS);
  // Close resets the handle to 0, the value that open requires and that a second close refuses.
  EXPECT_EQ(hReader, 0u);
}

TEST(ReaderTest, LoadsAFile) {
  // An array and not a pointer to a literal, because mkstemp writes the chosen name over the X
  // characters.
  char path[] = "/tmp/cfgsect_reader_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string text = "[SS]\r\nid=1\r\n";
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);

  TInitializationReaderHandle_t hReader = 0;
  ASSERT_EQ(TInitializationReader_open(&hReader), RET_SUCCESS);
  Queue queue;
  EXPECT_EQ(TInitializationReader_load(hReader, path, queue.handle()), RET_SUCCESS);
  EXPECT_EQ(dump(queue.handle()), (Model{{.header = "SS", .members = {{"id", "1"}}}}));
  // The same path is used again once the file is gone, so the next load fails for that reason
  // alone and answers RET_FAILURE, not RET_INVALID_PARM.
  unlink(path);
  {
    TraceCapture trace;
    EXPECT_EQ(TInitializationReader_load(hReader, path, queue.handle()), RET_FAILURE);
  }
  // The one section is from the first load; the failed one added nothing.
  EXPECT_EQ(TCommonDQueue_length(queue.handle()), 1u);
  TInitializationReader_close(&hReader);
}

struct SizeCase {
  const char* pText;
  size_t count;
};

TEST(UtilityTest, CountsListElements) {
  // Commas inside brackets or quotes do not separate, so "[1,2],[3]" counts 2. An unmatched ']'
  // ends the list, so "1,2], 3" also counts 2, and a trailing comma opens one more element.
  const SizeCase cases[] = {
      {"1, 2, 3", 3}, {"[1,2],[3]", 2}, {" \t ", 0}, {"", 0},  {"7", 1},
      {"\"a,b\",c", 2}, {"\"[\",x", 2}, {"1,2], 3", 2}, {"]", 0}, {"a,", 2},
  };
  for (const auto& c : cases) {
    // Starting at 10 tells adding from overwriting: "1, 2, 3" must give 13.
    size_t size = 10;  // the count is added
    const std::string text = c.pText;
    EXPECT_EQ(TInitializationUtility_size(text.data(), text.data() + text.size(), &size), RET_SUCCESS);
    EXPECT_EQ(size, 10 + c.count) << '"' << c.pText << '"';
  }
  size_t size = 0;
  EXPECT_EQ(TInitializationUtility_size(nullptr, nullptr, &size), RET_INVALID_PARM);
}

TEST(UtilityTest, IgnoresSpacesUpToTheEnd) {
  const std::string text = " \t\r\n\v\fx ";
  const char* p = text.data();
  // The end lies after " \t\r", so the pointer must stop there although more blanks follow; the
  // second call goes on over "\n\v\f" to the 'x' at index 6.
  EXPECT_EQ(TInitializationUtility_ignoreSpaces(&p, text.data() + 3), RET_SUCCESS);
  EXPECT_EQ(p, text.data() + 3);
  EXPECT_EQ(TInitializationUtility_ignoreSpaces(&p, text.data() + text.size()), RET_SUCCESS);
  EXPECT_EQ(*p, 'x');
  EXPECT_EQ(TInitializationUtility_ignoreSpaces(nullptr, p), RET_INVALID_PARM);
}

}  // namespace

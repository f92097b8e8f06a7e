// The ini writer: its text, what it refuses, and round trips through the reader.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cfgsect_testing.h"

namespace {

using namespace ini_test;

// A refusal is recorded as a failure but does not stop the test; the text returned is then empty.
std::string renderModel(const Model& model) {
  Queue queue;
  build(model, queue.handle());
  std::string text;
  EXPECT_EQ(render(queue.handle(), &text), RET_SUCCESS);
  return text;
}

// The text reads back into the model and writes back into the same text.
void expectReadsBack(const std::string& text, const Model& model) {
  Queue queue;
  // ASSERT leaves only this helper, not the test that called it; it keeps a failed parse from
  // causing further mismatches below.
  ASSERT_EQ(parse(text, queue.handle()), RET_SUCCESS);
  EXPECT_EQ(dump(queue.handle()), model);
  std::string again;
  // Rendering after dump() works because dump() puts every item back in its place.
  EXPECT_EQ(render(queue.handle(), &again), RET_SUCCESS);
  EXPECT_EQ(again, text);
}

TEST(WriterTest, WritesTwoSectionsWithCommentsAndHeaders) {
  const Model model = {{.header = "SS", .members = {{"a", "1"}, {"b", "2", "# note"}}},
                       {.comments = {"# second"}, .header = "TM", .members = {{"c", "3"}}}};
  // A header and a block of comments are each followed by a blank line, and another blank line
  // parts one section from the next.
  EXPECT_EQ(renderModel(model), "[SS]\n\na=1\nb=2 # note\n\n# second\n\n[TM]\n\nc=3\n");
}

struct TextCase {
  const char* pName;
  Model model;
  const char* pText;
};

void PrintTo(const TextCase& c, std::ostream* pOut) { *pOut << testing::PrintToString(std::string(c.pName)); }

// Several of these models do not survive a round trip, so only the text is compared. A NULL value
// writes the same "k=" as an empty one, a member without key and value becomes a blank line, and
// an empty section leaves no trace.
const TextCase kTextCases[] = {
    {"no header and no comments", {{.members = {{"a", "1"}, {"b", "2"}}}}, "a=1\nb=2\n"},
    {"empty value", {{.members = {{"k", ""}}}}, "k=\n"},
    {"NULL value or key", {{.members = {{"k", std::nullopt}, {std::nullopt, "v"}}}}, "k=\n=v\n"},
    {"blank member", {{.header = "SS", .members = {{"a", "1"}, {}, {"b", "2"}}}}, "[SS]\n\na=1\n\nb=2\n"},
    {"empty section", {{}, {.header = "SS", .members = {{"a", "1"}}}, {}}, "[SS]\n\na=1\n"},
    {"header without members", {{.header = "A"}, {.header = "B", .members = {{"x", "1"}}}}, "[A]\n\n\n[B]\n\nx=1\n"},
    {"no sections", {}, ""},
};

class WriteTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(WriteTextTest, WritesText) { EXPECT_EQ(renderModel(GetParam().model), GetParam().pText); }

INSTANTIATE_TEST_SUITE_P(Models, WriteTextTest, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return caseName(info.param.pName); });

// Values and the line each writes; every one must read back as it was.
struct ValueCase {
  // The value as the model holds it, before any quoting or escaping.
  const char* pValue;
  const char* pLine;
};

// The values hold tabs, quotes and CRs; PrintToString escapes them, so each parameter stays
// readable on one line.
void PrintTo(const ValueCase& c, std::ostream* pOut) { *pOut << testing::PrintToString(std::string(c.pValue)); }

const ValueCase kValueCases[] = {
    {"1.5", "k=1.5"},
    {"a b  c", "k=a b  c"},
    {"", "k="},
    {" lead", "k=\" lead\""},
    {"trail\t", "k=\"trail\t\""},
    {"a # b", "k=\"a # b\""},
    {"x;y", "k=\"x;y\""},
    {"\"q\"", R"(k="\"q\"")"},
    {R"(say "hi")", R"(k=say "hi")"},
    {R"(C:\dir)", R"(k=C:\dir)"},
    {R"(# \ ")", R"(k="# \\ \"")"},
    {"a\rb", "k=a\rb"},
    {"end\r", "k=\"end\r\""},
    {"\"a\",\"b\"", R"(k="\"a\",\"b\"")"},
};

class ValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueTest, WritesAndReadsBack) {
  // The comment after the value makes its end matter: a blank at the end or a marker inside the
  // value would otherwise run into the comment.
  const Model model = {{.header = "S", .members = {{"k", GetParam().pValue, "; c"}}}};
  const std::string text = renderModel(model);
  EXPECT_EQ(text, std::string("[S]\n\n") + GetParam().pLine + " ; c\n");
  expectReadsBack(text, model);
}

// There is no name generator because the values make poor names, and the empty one would make an
// empty name, which GoogleTest rejects. The cases are numbered instead.
INSTANTIATE_TEST_SUITE_P(Values, ValueTest, testing::ValuesIn(kValueCases));

struct RefusedModel {
  const char* pName;
  Model model;
  // Sections count from 1, and the rest of the trace is free, since the test looks for this as a
  // part of it.
  const char* pTrace;
};

void PrintTo(const RefusedModel& c, std::ostream* pOut) { *pOut << testing::PrintToString(std::string(c.pName)); }

// The first cases hold text that the format cannot carry. The last three hold texts that are fine
// one by one but whose sections would not come back as they were: a blank line does not start a
// section, so "a=1" and a headerless "b=2" after it would be read as one, and comments alone would
// join the header below them.
const RefusedModel kRefusedModels[] = {
    {"key with equals", {{.members = {{"a=b", "1"}}}}, "section 1: a key holds"},
    {"key with marker", {{.members = {{"a#b", "1"}}}}, "section 1: a key holds"},
    {"key with edge blank", {{.members = {{"a ", "1"}}}}, "section 1: a key holds"},
    {"key like a header", {{.members = {{"[a", "1"}}}}, "section 1: a key holds"},
    {"value with line break", {{.header = "A"}, {.header = "B", .members = {{"k", "a\nb"}}}}, "section 2: a value holds"},
    {"header with bracket", {{.header = "a]b"}}, "section 1: the header holds"},
    {"comment without marker", {{.comments = {"note"}, .header = "A"}}, "section 1: a comment line"},
    {"comment with line break", {{.comments = {"# a\n# b"}}}, "section 1: a comment line"},
    {"comment ending in CR", {{.comments = {"# a\r"}}}, "section 1: a comment line"},
    {"member comment without marker", {{.members = {{"k", "1", "note"}}}}, "section 1: a member comment"},
    {"comment without key or value", {{.members = {{std::nullopt, std::nullopt, "# c"}}}}, "section 1: a member has"},
    {"members after members", {{.header = "A", .members = {{"a", "1"}}}, {.members = {{"b", "2"}}}},
     "section 2: its members would read back"},
    {"comments after a header without members", {{.header = "A"}, {.comments = {"# c"}, .members = {{"b", "2"}}}},
     "section 2: it would read back"},
    {"header after comments alone", {{.comments = {"# c"}}, {.header = "B"}}, "section 2: it would read back"},
};

class WriteRefusedTest : public testing::TestWithParam<RefusedModel> {};

TEST_P(WriteRefusedTest, DeliversNothingAndKeepsTheQueue) {
  Queue queue;
  build(GetParam().model, queue.handle());
  // The writer is called directly, because render() would turn a null buffer into an empty text
  // and hide what was delivered.
  TInitializationWriterHandle_t hWriter = 0;
  ASSERT_EQ(TInitializationWriter_open(&hWriter), RET_SUCCESS);
  TCommonBuffer_t buffer = {};
  TraceCapture trace;
  // A model that cannot be written answers RET_NOT_SUPPORT, which sets it apart from the
  // RET_INVALID_PARM given for bad arguments.
  EXPECT_EQ(TInitializationWriter_serialize(hWriter, queue.handle(), &buffer), RET_NOT_SUPPORT);
  EXPECT_EQ(buffer.pBegin, nullptr);
  EXPECT_EQ(buffer.size, 0u);
  EXPECT_NE(trace.text().find(GetParam().pTrace), std::string::npos) << trace.text();
  // Compared after the refusal, so a section, comment or member that the writer took out and did
  // not put back would show.
  EXPECT_EQ(dump(queue.handle()), GetParam().model);
  TInitializationWriter_close(&hWriter);
}

INSTANTIATE_TEST_SUITE_P(Models, WriteRefusedTest, testing::ValuesIn(kRefusedModels),
                         [](const auto& info) { return caseName(info.param.pName); });

TEST(WriterTest, WritingTwiceGivesTheSameTextAndKeepsTheOrder) {
  // The last section has no header, but its comment sets it apart from the members of B; without
  // the comment the writer would refuse the model.
  const Model model = {{.comments = {"# 1", "; 2"}, .header = "A", .members = {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
                       {.header = "B", .members = {{"d", "4"}}},
                       {.comments = {"# 3"}, .members = {{"e", "5"}}}};
  Queue queue;
  build(model, queue.handle());
  std::string first, second;
  EXPECT_EQ(render(queue.handle(), &first), RET_SUCCESS);
  // The second pass runs on the same queue, so any change the first one made to it would alter the
  // text.
  EXPECT_EQ(render(queue.handle(), &second), RET_SUCCESS);
  EXPECT_EQ(first, second);
  EXPECT_EQ(dump(queue.handle()), model);
}

TEST(WriterTest, RefusesMissingArgumentsAndAFilledBuffer) {
  TInitializationWriterHandle_t hWriter = 0;
  EXPECT_EQ(TInitializationWriter_open(nullptr), RET_INVALID_PARM);
  EXPECT_EQ(TInitializationWriter_close(&hWriter), RET_INVALID_PARM);
  ASSERT_EQ(TInitializationWriter_open(&hWriter), RET_SUCCESS);
  EXPECT_EQ(TInitializationWriter_open(&hWriter), RET_INVALID_PARM);

  Queue queue;
  build({{.header = "A", .members = {{"a", "1"}}}}, queue.handle());
  unsigned char text[] = "old";
  // A buffer that already holds data must be refused untouched: overwriting its pointer would lose
  // the block it refers to.
  TCommonBuffer_t filled = {text, 0, 3, nullptr, false};
  TCommonBuffer_t buffer = {};
  EXPECT_EQ(TInitializationWriter_serialize(hWriter, queue.handle(), &filled), RET_INVALID_PARM);
  EXPECT_EQ(filled.pBegin, text);
  EXPECT_EQ(filled.size, 3u);
  EXPECT_EQ(TInitializationWriter_serialize(0, queue.handle(), &buffer), RET_INVALID_PARM);
  EXPECT_EQ(TInitializationWriter_serialize(hWriter, 0, &buffer), RET_INVALID_PARM);
  EXPECT_EQ(TInitializationWriter_serialize(hWriter, queue.handle(), nullptr), RET_INVALID_PARM);
  EXPECT_EQ(TInitializationWriter_save(hWriter, "", queue.handle()), RET_INVALID_PARM);
  EXPECT_EQ(TInitializationWriter_save(hWriter, nullptr, queue.handle()), RET_INVALID_PARM);
  // None of the refused calls above may have put anything into the empty buffer.
  EXPECT_EQ(buffer.pBegin, nullptr);
  EXPECT_EQ(TInitializationWriter_close(&hWriter), RET_SUCCESS);
  EXPECT_EQ(hWriter, 0u);
}

// Write -> read -> write: the model and the text come back unchanged.
TEST(RoundTripTest, ModelToTextAndBack) {
  // Each section tries a boundary of the format. Members without a header are allowed in the first
  // section, an empty header must not turn into a NULL one, and "dotted.key[0].x" with the value
  // "=1" writes two equals signs, of which the first one splits the line.
  const Model model = {
      {.members = {{"top", "first section without header"}}},
      {.comments = {"# tuning", ";  spaced  "}, .header = "SS",
       .members = {{"name", "sensor one # main", "# the sensor"}, {"gain", " 2.5 "}, {"list", "\"a\", \"b\""},
                   {"path", R"(C:\isp\"x")"}, {"empty", ""}, {"k e y", "a;b#c", ";x"}}},
      {.header = "", .members = {{"dotted.key[0].x", "=1"}}},
      {.comments = {"# between"}, .members = {{"a", "1"}}},
      {.header = "END"},
  };
  const std::string text = renderModel(model);
  expectReadsBack(text, model);
}

// Read -> write -> read -> write: what the reader made writes back the same, blank lines aside.
TEST(RoundTripTest, TextToModelAndBack) {
  const std::string text =
      "top = 1\r\n\n# above SS\r\n[SS]\r\n  name = \"my cam\"  ; c\r\n id=7#x\r\n; split\r\nrest = a b c\r\n"
      "[EMPTY]\r\n# above TM\r\n[TM]\r\nq=\"\\\"\"\r\n# tail\r\n";
  Queue queue;
  ASSERT_EQ(parse(text, queue.handle()), RET_SUCCESS);
  std::string first;
  ASSERT_EQ(render(queue.handle(), &first), RET_SUCCESS);
  // The expected model is taken from the queue itself, so this checks that the rendered text means
  // the same as the original one.
  expectReadsBack(first, dump(queue.handle()));
  // The layout is normalised while the content stays: quotes that "my cam" does not need are
  // dropped, and "7#x" gains a blank before its comment. The two blank lines after [EMPTY] are the
  // one that follows a header and the one between sections.
  EXPECT_EQ(first,
            "top=1\n\n# above SS\n\n[SS]\n\nname=my cam ; c\nid=7 #x\n\n; split\n\nrest=a b c\n\n[EMPTY]\n\n\n"
            "# above TM\n\n[TM]\n\nq=\"\\\"\"\n\n# tail\n\n");
}

TEST(WriterTest, SavesAFileThatLoadsBack) {
  // The process id in the name keeps test processes that run side by side out of each other's
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("cfgsect_writer_" + std::to_string(getpid()));
  // Nothing here creates these folders, so the save has to make all the levels itself.
  const std::string path = (folder / "deep" / "er" / "file.ini").string();
  // The value holds a marker, so a save that skipped the quoting would load back as "1" with a
  // comment.
  const Model model = {{.header = "SS", .members = {{"a", "1 # one"}}}};
  Queue queue;
  build(model, queue.handle());
  TInitializationWriterHandle_t hWriter = 0;
  TInitializationReaderHandle_t hReader = 0;
  ASSERT_EQ(TInitializationWriter_open(&hWriter), RET_SUCCESS);
  ASSERT_EQ(TInitializationReader_open(&hReader), RET_SUCCESS);
  EXPECT_EQ(TInitializationWriter_save(hWriter, path.c_str(), queue.handle()), RET_SUCCESS);
  // A queue of its own, because loading appends and would otherwise mix with the sections that
  // were saved.
  Queue loaded;
  EXPECT_EQ(TInitializationReader_load(hReader, path.c_str(), loaded.handle()), RET_SUCCESS);
  EXPECT_EQ(dump(loaded.handle()), model);

  Queue empty;
  // No sections means an empty file, not a skipped save: the earlier text must be gone.
  EXPECT_EQ(TInitializationWriter_save(hWriter, path.c_str(), empty.handle()), RET_SUCCESS);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);

  // A refused model leaves the file as it was.
  EXPECT_EQ(TInitializationWriter_save(hWriter, path.c_str(), queue.handle()), RET_SUCCESS);
  // Taken after the file was filled again; with the zero bytes of the step before, a file emptied
  // by the refused save would go unnoticed.
  const auto size = std::filesystem::file_size(path);
  Queue bad;
  build({{.members = {{"a=b", "1"}}}}, bad.handle());
  {
    TraceCapture trace;
    EXPECT_EQ(TInitializationWriter_save(hWriter, path.c_str(), bad.handle()), RET_NOT_SUPPORT);
  }
  EXPECT_EQ(std::filesystem::file_size(path), size);

  TInitializationReader_close(&hReader);
  TInitializationWriter_close(&hWriter);
  std::filesystem::remove_all(folder);
}

}  // namespace

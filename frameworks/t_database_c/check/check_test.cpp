// The check of documents: a table of documents and the problems named in them, what the
// document holds, and the documents the database writes itself, which have none.
#include "tunebank_check.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "t_database.h"
#include "t_database_text.h"
#include "tunebank_testing.h"

namespace {

using tunebank::CheckProblem;
using tunebank::CheckReport;

// Gives one line per problem, as "path: what", so that two lists compare as text: a different
// order, a missing entry or an extra one fails the comparison, and gtest prints the lines that
// differ. An empty list gives "".
std::string listed(const std::vector<CheckProblem>& problems) {
  std::string text;
  for (const CheckProblem& p : problems) text += p.path + ": " + p.what + "\n";
  return text;
}

// Passes the length without the terminating NUL, which is not part of the document. An empty text
// is checked with length 0.
CheckReport checked(const std::string& text) {
  return tunebank::checkDocument(text.data(), text.size());
}

// One row of the table: the name shown in the test's title, the JSON text, and the problems
// expected from it in document order. A row with an empty list states that the document has no
// problem.
struct ProblemCase {
  const char* pName;
  const char* pDocument;
  std::vector<CheckProblem> problems;
};

// Limits are inclusive, and a row often puts a value that passes beside one that fails: in
// "integer widths" 65535 passes while 70000 and -1 are named. A 16-bit signed field takes -32768
// as well as 65535, as the load accepts what either reading of the width can hold; -32769 is the
// first value below both.
const ProblemCase kProblemCases[] = {
    {"clean", R"({"tuning": {"AE_4": {"enable": true, "setPoint": 80.5, "exposureTime": [0.01, 2], "semMode": 2}}})", {}},
    {"string for a float", R"({"tuning": {"AE_4": {"setPoint": "eighty"}}})",
     {{"tuning.AE_4.setPoint", "a string where a number is taken"}}},
    {"misspelt member", R"({"tuning": {"AE_4": {"setPiont": 80}}})",
     {{"tuning.AE_4.setPiont", "an unknown member (did you mean setPoint?)"}}},
    {"unknown blocks", R"({"tuning": {"AE_5": {}, "XYZZY_9": {"a": 1}, "TL": {}}})",
     {{"tuning.AE_5", "an unknown block (did you mean AE_4?)"}, {"tuning.XYZZY_9", "an unknown block"}}},
    {"array elements", R"({"tuning": {"AE_4": {"exposureTime": [0.1, "x", 0.3, true]}}})",
     {{"tuning.AE_4.exposureTime[1]", "a string where a number is taken"},
      {"tuning.AE_4.exposureTime[3]", "a Boolean where a number is taken"}}},
    {"array shapes", R"({"tuning": {"AE_4": {"exposureTime": [1, 2, 3, 4, 5, 6, 7, 8, 9], "aGain": 3, "dGain": [[1]]}}})",
     {{"tuning.AE_4.exposureTime", "9 items where at most 8 are taken"},
      {"tuning.AE_4.aGain", "a number where an array is taken"},
      {"tuning.AE_4.dGain[0]", "an array where a number is taken"}}},
    {"integer widths", R"({"tuning": {"TL": {"numberX": 70000, "numberY": -1, "joint": 1.5, "operation": 65535}}})",
     {{"tuning.TL.numberX", "70000 is not within 0..65535"},
      {"tuning.TL.numberY", "-1 is not within 0..65535"},
      {"tuning.TL.joint", "1.5: a fraction where an integer is taken"}}},
    {"signed integers", R"({"tuning": {"IPT": {"paths": [{"formatExt": -32768}, {"formatExt": 65535}, {"formatExt": -32769}]}}})",
     {{"tuning.IPT.paths[2].formatExt", "-32769 is not within -32768..65535"}}},
    {"enumeration", R"({"tuning": {"IPT": {"type": 3}}})", {{"tuning.IPT.type", "3 is not one of the values 0..2"}}},
    {"Booleans", R"({"tuning": {"AE_4": {"enable": 1}, "AEE_2": {"tables": [{"caEnable": [1, true, 256, "1"]}, 7]}}})",
     {{"tuning.AE_4.enable", "a number where a Boolean is taken"},
      {"tuning.AEE_2.tables[0].caEnable[2]", "256 is not within 0..255"},
      {"tuning.AEE_2.tables[0].caEnable[3]", "a string where a number is taken"},
      {"tuning.AEE_2.tables[1]", "a number where an object is taken"}}},
    {"sub-objects", R"({"tuning": {"IPT": {"paths": [{"rectangle": {"width": "1920", "offset": {"x": -1, "y": -40000}}}, 5]}}})",
     {{"tuning.IPT.paths[0].rectangle.width", "a string where a number is taken"},
      {"tuning.IPT.paths[0].rectangle.offset.y", "-40000 is not within -32768..65535"},
      {"tuning.IPT.paths[1]", "a number where an object is taken"}}},
    {"objects for arrays", R"({"tuning": {"IPT": {"paths": {"enable": true}}}})",
     {{"tuning.IPT.paths", "an object where an array is taken"}}},
    {"long text", R"({"tuning": {"SS": {"driverName": "a-driver-name-of-25-chars"}}})",
     {{"tuning.SS.driverName", "a text of 25 characters where at most 19 are kept"}}},
    {"second member", R"({"tuning": {"TL": {"numberX": 1, "numberX": 2}}, "tuning": {}})",
     {{"tuning.TL.numberX", "a second member of this name, which the load does not read"},
      {"tuning", "a second member of this name, which the load does not read"}}},
    {"aliases", R"({"tuning": {"SS": {"driverName": "a", "name": "b", "testPattern": null, "pattern": {}}}})",
     {{"tuning.SS.pattern", "not read, as \"testPattern\" is given too"}}},
    {"block not an object", R"({"tuning": {"TL": [1]}})",
     {{"tuning.TL", "an array where an object is taken; the load refuses the whole \"tuning\" section"}}},
    {"tuning not an object", R"({"tuning": 5})", {{"tuning", "a number where an object is taken; the load refuses it whole"}}},
    {"unknown section", R"({"tunning": {}, "version": {"versionNumber": 6, "build": 1}})",
     {{"tunning", "an unknown section (did you mean tuning?)"},
      {"version.versionNumber", "a number where a string is taken"},
      {"version.build", "an unknown member"}}},
    {"calibration", R"({"header": {"resolution": [{"width": "3840", "framerate": [{"fps": "30"}]}]}})",
     {{"header.resolution[0].width", "a string where a number is taken"},
      {"header.resolution[0].framerate[0].fps", "a string where a number is taken"}}},
    {"a counted list beyond its capacity", R"({"header": {"resolution": [{}, {}]}})",
     {{"header.resolution", "2 items where at most 1 is taken; the load refuses the list"}}},
    {"calibration without its header", R"({"sensor": {"BLS": [{}]}, "system": null})",
     {{"sensor", "not read without a \"header\" section"}}},
    {"float range", R"({"tuning": {"AE_4": {"setPoint": 1e39, "tolerance": -1e30}}})",
     {{"tuning.AE_4.setPoint", "1e+39 is outside the range of a float"}}},
};

class CheckProblems : public testing::TestWithParam<ProblemCase> {};

// The documents of the table all parse as JSON objects, so error stays empty and object is true
// even where problems are found. Problems in the contents are reported apart from a failure to
// read the text.
TEST_P(CheckProblems, NamesEachInDocumentOrder) {
  const ProblemCase& c = GetParam();
  const CheckReport report = checked(c.pDocument);
  EXPECT_EQ("", report.error);
  EXPECT_TRUE(report.object);
  // Comparing the joined texts checks paths, wording and order at once. The document is added to
  // the message because the row's name alone does not show what was checked.
  EXPECT_EQ(listed(c.problems), listed(report.problems)) << c.pDocument;
}

// The third argument names each test after its row, so "string for a float" runs as
// Documents/CheckProblems.NamesEachInDocumentOrder/string_for_a_float instead of under an index.
INSTANTIATE_TEST_SUITE_P(Documents, CheckProblems, testing::ValuesIn(kProblemCases),
                         [](const testing::TestParamInfo<ProblemCase>& info) {
                           std::string name;
                           // gtest takes letters, digits and underscores in a test name, so other
                           // characters become '_'. Two rows whose names differ just in such
                           // characters would get the same name, which gtest refuses.
                           for (const char* p = info.param.pName; *p != '\0'; ++p) name += isalnum(*p) ? *p : '_';
                           return name;
                         });

// The expected flags of a report for one document. For the error just its presence is compared
// here; its wording is covered by the test of texts that are not JSON.
struct KindCase {
  const char* pDocument;
  bool isError;
  bool object;
  bool tuning;
  bool database;
};

TEST(CheckDocument, SaysWhatTheDocumentHolds) {
  // An empty text and an array are no errors but are no objects either, while a truncated object
  // is an error. An empty "tuning" sets tuning but not database, which needs a known block in it
  // or another known section such as "version". A "tuning" inside "other" does not count: sections
  // are looked for at the top level.
  const KindCase cases[] = {
      {"", false, false, false, false},
      {"[1, 2, 3]", false, false, false, false},
      {"{\"tuning\": ", true, false, false, false},
      {"{}", false, true, false, false},
      {"{\"tuning\": {}}", false, true, true, false},
      {"{\"tuning\": {\"TL\": {\"joint\": 2}}}", false, true, true, true},
      {"{\"version\": {\"versionNumber\": \"1\"}}", false, true, false, true},
      {"{\"other\": {\"tuning\": {}}}", false, true, false, false},
  };
  for (const KindCase& c : cases) {
    const CheckReport report = checked(c.pDocument);
    EXPECT_EQ(c.isError, !report.error.empty()) << c.pDocument << ": " << report.error;
    EXPECT_EQ(c.object, report.object) << c.pDocument;
    EXPECT_EQ(c.tuning, report.tuning) << c.pDocument;
    EXPECT_EQ(c.database, report.database) << c.pDocument;
  }
}

TEST(CheckDocument, PlacesTheFirstFaultOfATextThatIsNotJson) {
  const std::pair<const char*, const char*> cases[] = {
      {"{\"tuning\": ", "not JSON text: line 1, column 12"},
      {"{\"a\": 1,\n \"b\" 2}", "not JSON text: line 2, column 6"},
      {"[1, 2] x", "not JSON text: line 1, column 8"},
      {"// a note\n{\"a\": [1 2]}", "not JSON text: line 2, column 10"},
      {"{\"a\": \"\\x\"}", "not JSON text: line 1, column 9"},
  };
  // error is a std::string, so this compares characters and not the two pointers.
  for (const auto& [pText, pError] : cases) EXPECT_EQ(pError, checked(pText).error) << pText;
}

// Any false alarm on what the database writes would teach users to ignore the check.
TEST(CheckDocument, FindsNothingInTheDatabasesOwnDocuments) {
  // Both protocols are run, each on a new database, so that the simulator setting cannot carry
  // over to the other pass.
  for (const char* pProtocol : {"standard", "simulator"}) {
    tunebank_test::Database database;
    if (std::string(pProtocol) == "simulator") {
      database.query<TDatabaseSetting_t>("ST")->protocol = TDatabaseSettingProtocol_Simulator;
    }
    TCommonBuffer_t buffer = {};
    // An assertion and not an expectation: without a serialized text there is nothing for the
    // lines below to check.
    ASSERT_EQ(RET_SUCCESS, TDatabaseText_serialize(database.handle(), &buffer));
    const CheckReport report = tunebank::checkDocument(reinterpret_cast<const char*>(buffer.pBegin), buffer.size);
    // The buffer can go before the expectations, since the report holds its paths and texts in
    // strings of its own.
    TCommonBuffer_clear(&buffer);
    EXPECT_EQ("", report.error) << pProtocol;
    // Without this an empty problem list would prove little: a document in which no section is
    // recognised could pass as well.
    EXPECT_TRUE(report.database) << pProtocol;
    EXPECT_EQ("", listed(report.problems)) << pProtocol;
  }
  // The same three expectations for documents kept as files in the test data directory, read
  // through checkFile instead of from memory.
  for (const char* pFile : {"saved.json", "calibration.json"}) {
    const CheckReport report = tunebank::checkFile((std::string(TUNEBANK_TEST_DATA) + "/" + pFile).c_str());
    EXPECT_EQ("", report.error) << pFile;
    EXPECT_TRUE(report.database) << pFile;
    EXPECT_EQ("", listed(report.problems)) << pFile;
  }
}

// The texts are the system's own for ENOENT and EISDIR, so they depend on the C library's wording.
// The second case passes the data directory itself, a path that exists but cannot be read as a
// file.
TEST(CheckFile, GivesTheSystemsCause) {
  EXPECT_EQ("No such file or directory", tunebank::checkFile("/nonexistent/tuning.json").error);
  EXPECT_EQ("Is a directory", tunebank::checkFile(TUNEBANK_TEST_DATA).error);
}

}  // namespace

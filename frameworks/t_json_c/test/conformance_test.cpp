// JSONTestSuite's parsing cases through the reader: y_ accepted, n_ refused, i_ either way, except
// where this library's dialect differs on purpose (the table below, each with its reason).
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "jot_testing.h"

namespace {

using jottest::Tree;

// Each reason is streamed into the failure message when a listed file's verdict departs from the
// table. It has no part in the verdict itself, so files that differ for the same cause can share
// one text.
constexpr const char* kComments = "comments are part of the dialect";
constexpr const char* kCommas = "commas may be repeated, lead or trail";
constexpr const char* kCNumbers = "numbers follow the C forms: 0x hexadecimal, a leading 0 octal, 1. a float";
constexpr const char* kBytes = "strings are bytes, UTF-8 is not checked (and commas may trail)";
constexpr const char* kSpaces = "white space is the C library's class, with vertical tab and form feed";
constexpr const char* kRawControl = "strings may hold raw control characters, as older files have them";
constexpr const char* kNul = "a text ends at its first NUL byte";
// The escape would decode to a zero byte, which ends a C string. The two rows with this reason are
// the ones where a y_ file is expected to be refused.
constexpr const char* kNoNul = "a text cannot carry NUL, so \\u0000 is refused rather than cut short";
constexpr const char* kEmpty = "an empty or blank text is the Null document";

// pFile must equal the directory entry's name exactly, since it becomes the lookup key. accepted
// is the verdict expected of this library, the opposite of what the file's prefix asks for.
struct Difference {
  const char* pFile;
  bool accepted;
  const char* pWhy;
};

// Row order has no effect, because the test copies the rows into a map. File names must be unique
// there: of two rows with one name the later would win.
const Difference kDifferences[] = {
    {"n_array_comma_and_number.json", true, kCommas},
    {"n_array_missing_value.json", true, kCommas},
    {"n_object_lone_continuation_byte_in_key_and_trailing_comma.json", true, kBytes},
    {"n_array_double_comma.json", true, kCommas},
    {"n_array_double_extra_comma.json", true, kCommas},
    {"n_array_extra_comma.json", true, kCommas},
    {"n_array_just_comma.json", true, kCommas},
    {"n_array_number_and_comma.json", true, kCommas},
    {"n_array_number_and_several_commas.json", true, kCommas},
    {"n_object_several_trailing_commas.json", true, kCommas},
    {"n_object_trailing_comma.json", true, kCommas},
    {"n_object_two_commas_in_a_row.json", true, kCommas},
    {"n_object_trailing_comment.json", true, kComments},
    {"n_object_trailing_comment_slash_open.json", true, kComments},
    {"n_structure_object_with_comment.json", true, kComments},
    {"n_number_-01.json", true, kCNumbers},
    {"n_number_hex_1_digit.json", true, kCNumbers},
    {"n_number_hex_2_digits.json", true, kCNumbers},
    {"n_number_-2..json", true, kCNumbers},
    {"n_number_2.e+3.json", true, kCNumbers},
    {"n_number_2.e-3.json", true, kCNumbers},
    {"n_number_2.e3.json", true, kCNumbers},
    {"n_number_0.e1.json", true, kCNumbers},
    {"n_number_neg_int_starting_with_zero.json", true, kCNumbers},
    {"n_number_real_without_fractional_part.json", true, kCNumbers},
    {"n_number_with_leading_zero.json", true, kCNumbers},
    {"n_structure_whitespace_formfeed.json", true, kSpaces},
    {"n_string_unescaped_newline.json", true, kRawControl},
    {"n_string_unescaped_tab.json", true, kRawControl},
    {"n_multidigit_number_then_00.json", true, kNul},
    {"n_single_space.json", true, kEmpty},
    {"n_structure_no_data.json", true, kEmpty},
    {"y_object_escaped_null_in_key.json", false, kNoNul},
    {"y_string_null_escape.json", false, kNoNul},
};

// Binary mode keeps every byte as stored, NULs and carriage returns included, so the reader sees
// the real case. For an empty file the insertion sets failbit on the stringstream, yet str() still
// returns an empty string.
std::string loaded(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ConformanceTest, JsonTestSuiteParsingCases) {
  // JOT_TESTDATA_DIR has to expand to a string literal, as it is joined to the next one by
  // adjacency.
  const std::string folder = JOT_TESTDATA_DIR "/JSONTestSuite/test_parsing";
  DIR* pFolder = opendir(folder.c_str());
  if (pFolder == nullptr) GTEST_SKIP() << "JSONTestSuite not found at " << folder;
  std::vector<std::string> names;
  // The next readdir may overwrite the entry, so the name is copied into a std::string at once.
  // Asking for ".json" also drops the "." and ".." entries.
  while (dirent* pEntry = readdir(pFolder))
    if (strstr(pEntry->d_name, ".json") != nullptr) names.push_back(pEntry->d_name);
  closedir(pFolder);
  std::sort(names.begin(), names.end());
  // An incomplete folder would otherwise pass with hardly any cases run.
  ASSERT_GT(names.size(), 300u);

  std::map<std::string, const Difference*> differences;
  for (const Difference& d : kDifferences) differences[d.pFile] = &d;

  TJsonReaderHandle_t reader = 0;
  // One reader serves all the files, so each case also shows that the refusals before it left the
  // reader usable.
  ASSERT_EQ(TJsonReader_open(&reader), RET_SUCCESS);
  // Saved for restoring after the loop. The loop holds only EXPECT checks, which do not return
  // from the test; an ASSERT there would leave the tracer at 0 for the tests that follow.
  TCommonTracerHandle_t tracer = hTracer;
  hTracer = 0; // hundreds of refusals: their traces would only hide the test's own report
  std::map<std::string, bool> verdicts;
  for (const std::string& name : names) {
    std::string text = loaded(folder + "/" + name);
    // Exactly the file's bytes, so that a read past the end shows under the address sanitizer.
    std::unique_ptr<char[]> bytes(new char[text.size() + 1]);
    memcpy(bytes.get(), text.data(), text.size());
    // A new Tree for each file, because the parse refuses an output pointer that is already set.
    Tree tree;
    int result = TJsonReader_parse(reader, bytes.get(), bytes.get() + text.size(), &tree.p);
    verdicts[name] = result == RET_SUCCESS;
    // Without this check a code such as RET_INVALID_PARM would be recorded as a refusal and let an
    // n_ case pass.
    EXPECT_TRUE(result == RET_SUCCESS || result == RET_FAILURE) << name << ": " << result;
    // Holds in both directions: a success must deliver a tree, and a refusal must leave the
    // pointer null.
    EXPECT_EQ(result == RET_SUCCESS, tree.p != nullptr) << name;
  }
  hTracer = tracer;
  TJsonReader_close(&reader);

  for (const auto& [name, accepted] : verdicts) {
    auto found = differences.find(name);
    // A table row overrides the prefix rule. For example, n_array_just_comma.json is expected to
    // be accepted, and the continue keeps it from the n branch below.
    if (found != differences.end()) {
      EXPECT_EQ(accepted, found->second->accepted) << name << ": " << found->second->pWhy;
      continue;
    }
    if (name[0] == 'y') {
      EXPECT_TRUE(accepted) << name << " must be accepted";
    } else if (name[0] == 'n') {
      EXPECT_FALSE(accepted) << name << " must be refused";
    }
  }
  // A row whose file was renamed or removed would never be looked up above, so it is reported here
  // instead of going stale unnoticed.
  for (const Difference& d : kDifferences) EXPECT_TRUE(verdicts.count(d.pFile)) << d.pFile << " is not in the suite";

  std::string informative;
  for (const auto& [name, accepted] : verdicts)
    if (name[0] == 'i') informative += (accepted ? "  accepted " : "  refused  ") + name + "\n";
  // Printed whether or not the checks pass. The i_ verdicts are listed for the reader of the log
  // and decide nothing.
  printf("files %zu, deliberate differences %zu; implementation-defined cases:\n%s", verdicts.size(),
         differences.size(), informative.c_str());
}

} // namespace

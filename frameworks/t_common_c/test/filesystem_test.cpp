// Folders, files, path parts, the folder listing, the process name and the clock's texts.
#include <sys/prctl.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "t_common_dqueue.h"
#include "t_common_filesystem.h"
#include "t_common_process.h"
#include "t_common_time.h"
#include "basekit_testing.h"

namespace {

using basekit_test::InFolder;
using basekit_test::modeOf;
using basekit_test::ScratchDir;
using basekit_test::writeFile;

// Runs path, listing, process-name and clock helpers over tables of cases, comparing result code
// and output row by row. Tests that touch the disk work in a ScratchDir, and those with relative
// paths also hold an InFolder for it. In the listing tests every queue entry is a heap text:
// freeText is handed to the queue at open, while namesIn frees what it takes out. Several tables
// include buffers too small for the full text, to pin how the helpers shorten their output.
TEST(Filesystem, MkdirPCreatesEveryFolderOfThePath) {
  ScratchDir dir;
  InFolder inFolder(dir.path());
  writeFile("file", "");
  // The path is 406 characters long, while each part stays at 200, below the 255 bytes Linux
  // allows for one name.
  const std::string longPath = "long/" + std::string(200, 'x') + "/" + std::string(200, 'y');
  struct Case {
    std::string path;
    RESULT result;
    std::vector<std::string> folders;
  } const cases[] = {
      {"a/b/c/", RET_SUCCESS, {"a", "a/b", "a/b/c"}},
      {"a/b/c/", RET_SUCCESS, {"a/b/c"}},
      {dir / "abs/x", RET_SUCCESS, {"abs", "abs/x"}},
      {"d//e", RET_SUCCESS, {"d", "d/e"}},
      {longPath, RET_SUCCESS, {longPath}},
      {".", RET_SUCCESS, {}},
      {"file", RET_FAILURE, {}},
      {"file/below", RET_FAILURE, {}},
      {"", RET_INVALID_PARM, {}},
  };
  // The rows share one scratch folder and run in order. The second "a/b/c/" row finds its folders
  // already there and must still succeed.
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, TCommonFilesystem_mkdirP(c.path.c_str())) << c.path;
    for (const std::string& folder : c.folders) {
      EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
      EXPECT_EQ(0700u, modeOf(folder)) << folder;
    }
  }
  EXPECT_EQ(RET_INVALID_PARM, TCommonFilesystem_mkdirP(nullptr));
  EXPECT_EQ(RET_FAILURE, TCommonSysStat_mkdir("file")) << "a file is no folder";
  // Folder "a" is left from the first row of the loop, so this shows that an existing folder
  // counts as success.
  EXPECT_EQ(RET_SUCCESS, TCommonSysStat_mkdir("a"));
}

TEST(Filesystem, ExtensionIsTheEndOfTheLastPart) {
  struct Case {
    const char* path;
    // Capacity of the buffer with the terminator counted: size 3 leaves room for two characters,
    // so "a.json" gives "js".
    size_t size;
    const char* expected;  // "<unchanged>" when the buffer is left as it was
  } const cases[] = {
      {"archive.tar.gz", 16, "gz"},       {"cfg/a.json", 16, "json"},     {"a.json", 3, "js"},
      {"name.", 16, ""},                  {"README", 16, "<unchanged>"}, {"dir.d/file", 16, "<unchanged>"},
      {".hidden", 16, "hidden"},
  };
  for (const Case& c : cases) {
    // The marker tells two cases apart: "name." has an empty extension and overwrites it with "",
    // while "README" has none and leaves it alone.
    char buffer[16] = "<unchanged>";
    // The buffer comes back even when no extension was found, so the return value alone can't tell
    // a caller whether there was one.
    EXPECT_EQ(buffer, TCommonFilesystem_extension(buffer, c.size, c.path));
    EXPECT_STREQ(c.expected, buffer) << c.path;
  }
  char buffer[16] = {0};
  EXPECT_EQ(nullptr, TCommonFilesystem_extension(nullptr, 16, "a.b"));
  EXPECT_EQ(nullptr, TCommonFilesystem_extension(buffer, 0, "a.b"));
  EXPECT_EQ(nullptr, TCommonFilesystem_extension(buffer, 16, nullptr));
}

TEST(Filesystem, ExistsAndSize) {
  ScratchDir dir;
  writeFile(dir / "ten", "0123456789");
  writeFile(dir / "empty", "");
  struct Case {
    std::string path;
    bool exists;
    RESULT result;
    size_t size;
  } const cases[] = {
      {dir / "ten", true, RET_SUCCESS, 10},
      {dir / "empty", true, RET_SUCCESS, 0},
      {dir.path(), true, RET_FAILURE, 99},
      {dir / "missing", false, RET_FAILURE, 99},
  };
  for (const Case& c : cases) {
    // 99 is a value no row's file has. On failure the output must keep it, as for the folder,
    // which exists but gives no size.
    size_t size = 99;
    EXPECT_EQ(c.exists, TCommonFilesystem_exists(c.path.c_str())) << c.path;
    EXPECT_EQ(c.result, TCommonFilesystem_size(c.path.c_str(), &size)) << c.path;
    EXPECT_EQ(c.size, size) << c.path;
  }
  EXPECT_FALSE(TCommonFilesystem_exists(nullptr));
  size_t size = 0;
  EXPECT_EQ(RET_INVALID_PARM, TCommonFilesystem_size(nullptr, &size));
  EXPECT_EQ(RET_INVALID_PARM, TCommonFilesystem_size((dir / "ten").c_str(), nullptr));
}

// A trailing slash does not count as an empty last part: "a/b/" splits into "a" and "b".
TEST(Filesystem, DirnameAndBasenameArePosix) {
  struct Case {
    const char* path;
    const char* dirname;
    const char* basename;
  } const cases[] = {
      {"a/b/c.json", "a/b", "c.json"}, {"c.json", ".", "c.json"}, {"/x", "/", "x"}, {"a/b/", "a", "b"},
  };
  for (const Case& c : cases) {
    // POSIX lets both functions change their argument and return a pointer into it, so each gets
    // its own copy. If dirname cut a shared "a/b/c.json" down to "a/b", basename would then answer
    // "b".
    std::string copy1 = c.path, copy2 = c.path;
    EXPECT_STREQ(c.dirname, TCommonLibgen_dirname(copy1.data())) << c.path;
    EXPECT_STREQ(c.basename, TCommonLibgen_basename(copy2.data())) << c.path;
  }
}

// Takes the address of the slot rather than the text itself, so that the slot can be cleared after
// the free and holds no dangling pointer.
RESULT freeText(void** ppData) {
  free(*ppData);
  *ppData = nullptr;
  return RET_SUCCESS;
}

// Drains a queue of listed names.
std::vector<std::string> namesIn(TCommonDQueueHandle_t queue) {
  std::vector<std::string> names;
  // The step expression clears pData, so the pointer just freed is not carried into the next pop.
  // The loop ends at the first result other than RET_SUCCESS.
  for (void* pData = nullptr; TCommonDQueue_popFront(queue, &pData) == RET_SUCCESS; pData = nullptr) {
    names.emplace_back(static_cast<char*>(pData));
    // A popped text belongs to the caller. The vector has made its own copy by now.
    free(pData);
  }
  return names;
}

// The order is by character code, so "." and ".." come first and "README" stands before "a.json",
// capitals being lower than small letters in ASCII.
TEST(Filesystem, ListsSortedAndFiltered) {
  ScratchDir dir;
  InFolder inFolder(dir.path());
  std::filesystem::create_directory("cfg");
  // Names are created out of order, so that a listing in creation order would not pass as a sorted
  // one.
  for (const char* name : {"c.json", "README", "b.txt", "a.json", "x.abcdefghij"}) {
    writeFile(std::string("cfg/") + name, "");
  }
  struct Case {
    // Null and "" both mean no filter, and only then do "." and ".." appear. With a filter the
    // case must match: "JSON" finds nothing.
    const char* pExtension;
    // True puts the folder in front of the name just as it was passed, giving "cfg/a.json" and not
    // a path from the root.
    bool isAbsolute;
    std::vector<std::string> expected;
  } const cases[] = {
      {"json", false, {"a.json", "c.json"}},
      {nullptr, false, {".", "..", "README", "a.json", "b.txt", "c.json", "x.abcdefghij"}},
      {"", false, {".", "..", "README", "a.json", "b.txt", "c.json", "x.abcdefghij"}},
      {"json", true, {"cfg/a.json", "cfg/c.json"}},
      {"abcdefghi", false, {"x.abcdefghij"}},  // an extension is compared on its first 9 characters
      {"abcdefghij", false, {}},
      {"JSON", false, {}},
  };
  const TCommonDQueueOpenParam_t param{freeText, false};
  for (const Case& c : cases) {
    TCommonDQueueHandle_t queue = 0;
    ASSERT_EQ(RET_SUCCESS, TCommonDQueue_open(&param, &queue));
    // An entry already in the queue must survive and stay in front, which shows that the listing
    // appends and sorts only its own names. It is a strdup text because namesIn frees what it
    // pops.
    void* pFirst = strdup("kept");
    ASSERT_EQ(RET_SUCCESS, TCommonDQueue_pushBack(queue, &pFirst));
    EXPECT_EQ(RET_SUCCESS, TCommonFilesystem_ls(queue, c.pExtension, "cfg", c.isAbsolute));
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(expected, namesIn(queue)) << (c.pExtension ? c.pExtension : "(none)");
    EXPECT_EQ(RET_SUCCESS, TCommonDQueue_close(&queue));
  }
}

TEST(Filesystem, ListRefusesWhatItCannotList) {
  ScratchDir dir;
  const TCommonDQueueOpenParam_t param{freeText, false};
  TCommonDQueueHandle_t queue = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonDQueue_open(&param, &queue));
  EXPECT_EQ(RET_FAILURE, TCommonFilesystem_ls(queue, nullptr, (dir / "missing").c_str(), false));
  EXPECT_EQ(RET_INVALID_PARM, TCommonFilesystem_ls(queue, nullptr, "", false));
  EXPECT_EQ(RET_INVALID_PARM, TCommonFilesystem_ls(queue, nullptr, nullptr, false));
  EXPECT_EQ(RET_INVALID_PARM, TCommonFilesystem_ls(0, nullptr, dir.path().c_str(), false));
  // None of the refused calls may leave a partial entry behind. A missing folder is RET_FAILURE,
  // whereas an empty or null path is already refused as a parameter.
  EXPECT_EQ(0u, TCommonDQueue_length(queue));
  EXPECT_EQ(RET_SUCCESS, TCommonDQueue_close(&queue));
}

TEST(Process, NameAndCacheFolderFollowTheKernelsName) {
  // Linux writes at most 16 bytes here, the terminator included, so the zeroed array of 17 ends in
  // a zero in any case.
  char kernelName[17] = {0};
  prctl(PR_GET_NAME, kernelName);
  const std::string name = kernelName;
  struct Case {
    size_t size;
    // Shortened texts hold two characters fewer than the size: for a process named "sample", size
    // 5 gives "sam" and ".sa", and size 2 leaves nothing.
    std::string name, cache;
  } const cases[] = {
      {64, name, "." + name + "/v4l2/cache"},
      {5, name.substr(0, 3), ("." + name).substr(0, 3)},
      {2, "", ""},
      {1, "", ""},
  };
  for (const Case& c : cases) {
    char buffer[64];
    // Filling with 'x' ensures that a zero found in the buffer was written by the call and was not
    // there by chance. The second fill does the same for the cache path.
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(buffer, TCommonProcess_name(buffer, c.size));
    EXPECT_EQ(c.name, buffer) << c.size;
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(buffer, TCommonPaths_cache(buffer, c.size));
    EXPECT_EQ(c.cache, buffer) << c.size;
  }
  char buffer[8];
  EXPECT_EQ(nullptr, TCommonPaths_cache(buffer, 0));
  EXPECT_EQ(nullptr, TCommonPaths_cache(nullptr, 8));
}

TEST(Time, TimestampsHaveTheirFormAndKeepToTheBuffer) {
  struct Case {
    TCommonTimeTimestampStyle_t style;
    size_t size;
    // A pattern, since the time itself differs on each run. The full readable text has 26
    // characters. Size 20 holds the 19 up to the seconds, and size 23 adds the point and two
    // digits of the fraction.
    const char* form;
  } const cases[] = {
      {TCommonTimeTimestampStyle_HumanReadable, 100, "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{6}"},
      {TCommonTimeTimestampStyle_HumanReadable, 20, "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"},
      {TCommonTimeTimestampStyle_HumanReadable, 23, "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{2}"},
      {TCommonTimeTimestampStyle_Filename, 100, "\\d{8}_\\d{6}\\.\\d{6}"},
      {TCommonTimeTimestampStyle_HumanReadable, 10, ""},  // too small for the date
  };
  for (const Case& c : cases) {
    char buffer[100];
    memset(buffer, 'x', sizeof buffer);
    ASSERT_EQ(buffer, TCommonTime_timestampWithFormat(buffer, c.size, c.style));
    // regex_match must cover the whole text, so surplus digits or a leftover 'x' fail the case.
    EXPECT_TRUE(std::regex_match(buffer, std::regex(c.form))) << buffer << " for " << c.size;
  }
  char buffer[100] = {0};
  // Rows 0 and 3 are used by index as the full readable and file-name forms, so a row inserted
  // before them changes what these two lines check.
  EXPECT_TRUE(std::regex_match(TCommonTime_timestamp(buffer, sizeof buffer), std::regex(cases[0].form)));
  EXPECT_TRUE(std::regex_match(TCommonTime_timestamp2(buffer, sizeof buffer), std::regex(cases[3].form)));
  EXPECT_EQ(nullptr, TCommonTime_timestamp(nullptr, 100));
  EXPECT_EQ(nullptr, TCommonTime_timestamp(buffer, 0));
}

TEST(Time, MillisecondsAndDifferences) {
  struct Case {
    timespec end, begin;
    // Milliseconds are cut, not rounded: 2 s and 999999999 ns give 2999. The difference is end
    // minus begin and may be negative. The row with 4000000000 seconds exceeds 32 bits, so the
    // arithmetic has to be done in 64.
    int64_t endMs, diffNs;
  } const cases[] = {
      {{2, 999999999}, {0, 0}, 2999, 2999999999},
      {{1, 0}, {0, 999999999}, 1000, 1},
      {{0, 0}, {1, 500000000}, 0, -1500000000},
      {{4000000000, 1000000}, {4000000000, 0}, 4000000000001, 1000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.endMs, TCommonTime_timespecToMs(&c.end));
    EXPECT_EQ(c.diffNs, TCommonTime_timespecDiffNs(&c.end, &c.begin));
  }
  timespec now{};
  TCommonTime_now(&now);
  // The bound is some fifty years of seconds after the epoch, which a clock counting from boot
  // would not reach.
  EXPECT_GT(now.tv_sec, 1600000000) << "the real-time clock";
}

}  // namespace

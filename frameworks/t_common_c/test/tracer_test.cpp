// The tracer's lines, level filter, default tracer and own log file.
#include <sys/prctl.h>
#include <unistd.h>

#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "t_common_tracer.h"
#include "basekit_testing.h"

namespace {

using basekit_test::InFolder;
using basekit_test::modeOf;
using basekit_test::readFile;
using basekit_test::ScratchDir;
using basekit_test::writeFile;

// The timestamp is the one part of a line that changes: it is checked for its form and masked.
std::string masked(const std::string& line) {
  static const std::regex stamp("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{6}");
  return std::regex_replace(line, stamp, "<ts>", std::regex_constants::format_first_only);
}

// The whole output of a tracer that writes to a temporary file.
class FileTracer {
 public:
  explicit FileTracer(TCommonTracerOpenParam_t param) {
    param.pFile = pFile_;
    EXPECT_EQ(RET_SUCCESS, TCommonTracer_open(&param, &handle_));
  }
  ~FileTracer() {
    TCommonTracer_close(&handle_);
    fclose(pFile_);
  }
  TCommonTracerHandle_t handle() const { return handle_; }
  std::string text() {
    fflush(pFile_);
    rewind(pFile_);
    std::string all;
    for (int c; (c = fgetc(pFile_)) != EOF;) {
      all.push_back(static_cast<char>(c));
    }
    return all;
  }

 private:
  FILE* pFile_ = tmpfile();
  TCommonTracerHandle_t handle_ = 0;
};

struct LineCase {
  const char* name;
  bool isColor, isLevel, isTimestamp;
  TCommonTracerLevel_t level;
  const char* pFile;
  const char* expected;
};

TEST(Tracer, WritesTheLineByteForByte) {
  const LineCase cases[] = {
      {"red error", true, true, true, TCommonTracerLevel_Error, "src/a.cpp",
       "<ts> \x1b[0;31mERROR \x1b[0msrc/a.cpp:42: run(): RET_FAILURE(1)\n"},
      {"yellow warning", true, true, true, TCommonTracerLevel_Warning, "src/a.cpp",
       "<ts> \x1b[0;33mWARN  \x1b[0msrc/a.cpp:42: run(): RET_FAILURE(1)\n"},
      {"green info", true, true, true, TCommonTracerLevel_Info, "src/a.cpp",
       "<ts> \x1b[0;32mINFO  \x1b[0msrc/a.cpp:42: run(): RET_FAILURE(1)\n"},
      {"debug never coloured", true, true, true, TCommonTracerLevel_Debug, "src/a.cpp",
       "<ts> DEBUG src/a.cpp:42: run(): RET_FAILURE(1)\n"},
      {"plain words", false, true, true, TCommonTracerLevel_Warning, "src/a.cpp",
       "<ts> WARN  src/a.cpp:42: run(): RET_FAILURE(1)\n"},
      {"no location", true, true, true, TCommonTracerLevel_Error, nullptr,
       "<ts> \x1b[0;31mERROR \x1b[0mRET_FAILURE(1)\n"},
      {"no level word", true, false, true, TCommonTracerLevel_Error, "b.c", "<ts> b.c:42: run(): RET_FAILURE(1)\n"},
      {"no timestamp keeps the blank", false, true, false, TCommonTracerLevel_Info, "b.c",
       " INFO  b.c:42: run(): RET_FAILURE(1)\n"},
      {"nothing but the message", false, false, false, TCommonTracerLevel_Info, nullptr, " RET_FAILURE(1)\n"},
  };
  for (const LineCase& c : cases) {
    FileTracer tracer({TCommonTracerLevel_Debug, c.isColor, nullptr, c.isLevel, c.isTimestamp});
    ASSERT_EQ(RET_SUCCESS, TCommonTracer_prefixSet(tracer.handle(), c.level, c.pFile, 42, "run")) << c.name;
    fprintf(TCommonTracer_file(tracer.handle()), "%s(%d)\n", TCommonError_text(RET_FAILURE), RET_FAILURE);
    EXPECT_EQ(c.expected, masked(tracer.text())) << c.name;
  }
}

TEST(Tracer, FailureMacrosNameTheSiteAndTheSystemError) {
  FileTracer tracer({TCommonTracerLevel_Debug, false, nullptr, true, false});
  TCommonTracerHandle_t previous = hTracer;
  hTracer = tracer.handle();
  const int line = __LINE__ + 1;
  TCOMMON_TRACE_RESULT(RET_OUT_OF_RANGE);
  errno = ENOENT;
  TCOMMON_TRACE_RESULT_ERRNO(-1);
  hTracer = previous;
  const std::string site = std::string(" ERROR ") + __FILE__ + ":";
  EXPECT_EQ(site + std::to_string(line) + ": " + __func__ + "(): RET_OUT_OF_RANGE(6)\n" + site +
                std::to_string(line + 2) + ": " + __func__ + "(): UNKNOWN ERROR(-1); error: 'No such file or directory'\n",
            tracer.text());
}

struct SiteCase {
  const char* name;
  TCommonTracerLevel_t available;
  TCommonTracerSite_t site;
  TCommonTracerLevel_t level;
  const char* expected;
};

TEST(Tracer, FailureLineNamesTheGivenSiteAtItsLevel) {
  const SiteCase cases[] = {
      {"error at the site", TCommonTracerLevel_Debug, {"src/db.cpp", 7, "TDatabase_load"}, TCommonTracerLevel_Error,
       " ERROR src/db.cpp:7: TDatabase_load(): RET_NULL_POINTER(9)\n"},
      {"warning at the site", TCommonTracerLevel_Warning, {"x.cpp", 1, "f"}, TCommonTracerLevel_Warning,
       " WARN  x.cpp:1: f(): RET_NULL_POINTER(9)\n"},
      {"below the tracer's level", TCommonTracerLevel_Error, {"x.cpp", 1, "f"}, TCommonTracerLevel_Warning, ""},
      {"no file: no location", TCommonTracerLevel_Debug, {nullptr, 3, "f"}, TCommonTracerLevel_Info,
       " INFO  RET_NULL_POINTER(9)\n"},
      {"no function: empty name", TCommonTracerLevel_Debug, {"y.c", 3, nullptr}, TCommonTracerLevel_Error,
       " ERROR y.c:3: (): RET_NULL_POINTER(9)\n"},
  };
  for (const SiteCase& c : cases) {
    FileTracer tracer({c.available, false, nullptr, true, false});
    TCommonTracerHandle_t previous = hTracer;
    hTracer = tracer.handle();
    TCommonTracer_resultAt(c.site, RET_NULL_POINTER, c.level);
    hTracer = previous;
    EXPECT_EQ(c.expected, tracer.text()) << c.name;
  }
}

TEST(Tracer, PrintsOnlyFromItsLevelOn) {
  for (int available = TCommonTracerLevel_Debug; available <= TCommonTracerLevel_Sum; ++available) {
    FileTracer tracer({static_cast<TCommonTracerLevel_t>(available), false, nullptr, true, false});
    std::string expected;
    for (int level = TCommonTracerLevel_Debug; level <= TCommonTracerLevel_Error; ++level) {
      RESULT result = TCommonTracer_prefixSet(tracer.handle(), static_cast<TCommonTracerLevel_t>(level), nullptr, 0, nullptr);
      EXPECT_EQ(level >= available ? RET_SUCCESS : RET_NOT_AVAILABLE, result) << available << " " << level;
      if (result == RET_SUCCESS) {
        fprintf(TCommonTracer_file(tracer.handle()), "%d\n", level);
        expected += " " + std::string(&"DEBUG INFO  WARN  ERROR "[level * 6], 6) + std::to_string(level) + "\n";
      }
    }
    EXPECT_EQ(expected, tracer.text()) << available;
  }
}

TEST(Tracer, RefusesWithoutHandle) {
  TCommonTracerConfig_t config{};
  TCommonTracerHandle_t handle = 0;
  EXPECT_EQ(RET_INVALID_PARM, TCommonTracer_prefixSet(0, TCommonTracerLevel_Error, nullptr, 0, nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TCommonTracer_configGet(0, &config));
  EXPECT_EQ(RET_INVALID_PARM, TCommonTracer_configSet(0, &config));
  EXPECT_EQ(RET_INVALID_PARM, TCommonTracer_open(nullptr, nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TCommonTracer_close(nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TCommonTracer_close(&handle));
  handle = hTracer;
  EXPECT_EQ(RET_INVALID_PARM, TCommonTracer_open(nullptr, &handle)) << "a handle in use";
  EXPECT_EQ(nullptr, TCommonTracer_file(0));
}

TEST(Tracer, DefaultTracerWritesColouredLinesToStandardOutput) {
  TCommonTracerConfig_t config{};
  ASSERT_EQ(RET_SUCCESS, TCommonTracer_configGet(hTracer, &config));
  EXPECT_EQ(TCommonTracerLevel_Debug, config.availableLevel);
  EXPECT_TRUE(config.isColor && config.isLevel && config.isTimestamp);
  EXPECT_EQ(stdout, config.pFile);

  testing::internal::CaptureStdout();
  TCOMMON_TRACE_RESULT(RET_WRONG_STATE);
  fflush(stdout);
  const std::string line = testing::internal::GetCapturedStdout();
  EXPECT_EQ(0u, masked(line).find("<ts> \x1b[0;31mERROR \x1b[0m")) << line;
  EXPECT_NE(std::string::npos, line.find("RET_WRONG_STATE(12)\n"));

  TCommonTracerHandle_t handle = hTracer;
  EXPECT_EQ(RET_SUCCESS, TCommonTracer_close(&handle));
  EXPECT_EQ(hTracer, handle) << "the default tracer stays";
}

TEST(Tracer, ErrorMessageKeepsToTheBuffer) {
  struct Case {
    size_t size;
    const char* expected;
  } const cases[] = {{256, "No such file or directory"}, {6, "No s"}, {2, ""}, {1, ""}};
  for (const Case& c : cases) {
    char buffer[256];
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(buffer, TCommonTracer_errorMessage2(ENOENT, buffer, c.size));
    EXPECT_STREQ(c.expected, buffer) << c.size;
  }
  char buffer[256] = {0};
  errno = EACCES;
  EXPECT_STREQ("Permission denied", TCommonTracer_errorMessage(buffer, sizeof buffer));
}

// The own log file: ".NAME/v4l2/NAME.log" below the working folder, NAME the process name.
class TracerLogFile : public testing::Test {
 protected:
  TracerLogFile() : inFolder_(dir_.path()) {
    char name[17] = {0};
    prctl(PR_GET_NAME, name);
    name_ = name;
    folder_ = "." + name_ + "/v4l2";
    path_ = folder_ + "/" + name_ + ".log";
  }
  ScratchDir dir_;
  InFolder inFolder_;
  std::string name_, folder_, path_;
};

TEST_F(TracerLogFile, IsCreatedPrivateWithEveryLevelAndNoDecoration) {
  TCommonTracerHandle_t handle = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonTracer_open(nullptr, &handle));
  ASSERT_EQ(RET_SUCCESS, TCommonTracer_prefixSet(handle, TCommonTracerLevel_Debug, "x.c", 7, "f"));
  fprintf(TCommonTracer_file(handle), "hello\n");
  EXPECT_EQ(" x.c:7: f(): hello\n", readFile(path_)) << "line-buffered";
  EXPECT_EQ(RET_SUCCESS, TCommonTracer_close(&handle));
  EXPECT_EQ(0u, handle);
  EXPECT_EQ(0600u, modeOf(path_));
  EXPECT_EQ(0700u, modeOf(folder_));
  EXPECT_EQ(0700u, modeOf("." + name_));
}

TEST_F(TracerLogFile, IsCreatedAgainEmptyWhenReconfiguredWithoutStream) {
  TCommonTracerHandle_t handle = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonTracer_open(nullptr, &handle));
  ASSERT_EQ(RET_SUCCESS, TCommonTracer_prefixSet(handle, TCommonTracerLevel_Error, nullptr, 0, nullptr));
  fprintf(TCommonTracer_file(handle), "first\n");
  TCommonTracerConfig_t config{};
  ASSERT_EQ(RET_SUCCESS, TCommonTracer_configGet(handle, &config));
  config.pFile = nullptr;
  ASSERT_EQ(RET_SUCCESS, TCommonTracer_configSet(handle, &config));
  EXPECT_EQ("", readFile(path_));
  EXPECT_EQ(RET_SUCCESS, TCommonTracer_close(&handle));
}

TEST_F(TracerLogFile, FollowsNoLinkAndWritesNothingElsewhere) {
  ScratchDir elsewhere;
  writeFile(elsewhere / "victim", "keep");
  struct Case {
    const char* name;
    std::string linkPath, linkTarget, folderToMake;
  } const cases[] = {
      {"the file is a link", path_, elsewhere / "victim", folder_},
      {"a folder is a link", folder_, elsewhere.path(), "." + name_},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all("." + name_);
    std::filesystem::create_directories(c.folderToMake);
    std::filesystem::create_symlink(c.linkTarget, c.linkPath);
    TCommonTracerHandle_t handle = 0;
    EXPECT_EQ(RET_FAILURE, TCommonTracer_open(nullptr, &handle)) << c.name;
    EXPECT_EQ(RET_WRONG_CONFIG, TCommonTracer_prefixSet(handle, TCommonTracerLevel_Error, nullptr, 0, nullptr)) << c.name;
    EXPECT_EQ(RET_SUCCESS, TCommonTracer_close(&handle));
    EXPECT_EQ("keep", readFile(elsewhere / "victim")) << c.name;
    EXPECT_FALSE(std::filesystem::exists(elsewhere / (name_ + ".log"))) << c.name;
  }
}

TEST_F(TracerLogFile, MissingFolderLeavesTheTracerWithoutStream) {
  writeFile("." + name_, "a file where the folder belongs");
  TCommonTracerHandle_t handle = 0;
  EXPECT_EQ(RET_FAILURE, TCommonTracer_open(nullptr, &handle));
  ASSERT_NE(0u, handle);
  EXPECT_EQ(RET_WRONG_CONFIG, TCommonTracer_prefixSet(handle, TCommonTracerLevel_Error, nullptr, 0, nullptr));
  EXPECT_EQ(RET_SUCCESS, TCommonTracer_close(&handle));
}

}  // namespace

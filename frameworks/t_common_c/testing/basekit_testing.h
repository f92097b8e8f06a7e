// Fixtures shared by the library's tests: a scratch folder and a capture of hTracer's lines.
#ifndef BASEKIT_TESTING_H
#define BASEKIT_TESTING_H

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "t_common_tracer.h"

namespace basekit_test {

// A fresh folder under the temporary folder, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "basekit.XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Runs the test body inside the scratch folder and goes back afterwards.
class InFolder {
 public:
  explicit InFolder(const std::string& path) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

inline unsigned modeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(0, lstat(path.c_str(), &status)) << path;
  return status.st_mode & 07777;
}

// A file-size limit makes writes fail as a full disk does (SIGXFSZ ignored: EFBIG instead).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    struct rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previousHandler_);
  }

 private:
  struct rlimit previous_ {};
  void (*previousHandler_)(int) = nullptr;
};

// Points hTracer at a tracer of its own (no colour, no timestamp; lines from level on) while it
// lives.
class TraceCapture {
 public:
  explicit TraceCapture(TCommonTracerLevel_t level = TCommonTracerLevel_Debug) {
    pFile_ = tmpfile();
    TCommonTracerOpenParam_t param{level, false, pFile_, true, false};
    EXPECT_EQ(RET_SUCCESS, TCommonTracer_open(&param, &handle_));
    previous_ = hTracer;
    hTracer = handle_;
  }
  ~TraceCapture() {
    hTracer = previous_;
    TCommonTracer_close(&handle_);
    fclose(pFile_);
  }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  std::string text() const {
    fflush(pFile_);
    std::string all;
    rewind(pFile_);
    for (int c; (c = fgetc(pFile_)) != EOF;) {
      all.push_back(static_cast<char>(c));
    }
    fseek(pFile_, 0, SEEK_END);  // the tracer goes on writing at the end
    return all;
  }

 private:
  FILE* pFile_ = nullptr;
  TCommonTracerHandle_t handle_ = 0;
  TCommonTracerHandle_t previous_ = 0;
};

}  // namespace basekit_test

#endif

// tuning_app's command lines, as read from standard input, on one fresh database. The
// commands name files: an input with a '/' is passed over, so that every file it names lies
// in this process's own scratch folder (emptied after each input).
#include <dirent.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "app.h"
#include "fuzz_support.h"
#include "fuzz_tracer.h"

namespace {

// What the commands print is not looked at.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

std::string &scratch() {
  static std::string dir = [] {
    fuzz_quiet_tracer();
    const char *pTmp = getenv("TMPDIR");
    std::string pattern = std::string(pTmp && *pTmp ? pTmp : "/tmp") + "/talvern_fuzz_tuning_app_XXXXXX";
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    FUZZ_CHECK(chdir(pattern.c_str()) == 0);
    // Never freed: the streams flush into it at exit.
    auto *pNull = new NullBuffer;
    std::cout.rdbuf(pNull);
    std::cerr.rdbuf(pNull);
    atexit([] {
      if (chdir("/") == 0) rmdir(scratch().c_str());
    });
    return pattern;
  }();
  return dir;
}

// The files and folders the commands made (folders of a save among them), removed.
void empty(const std::string &dir) {
  DIR *pDir = opendir(dir.c_str());
  if (pDir == nullptr) return;
  while (dirent *pEntry = readdir(pDir)) {
    const std::string name = pEntry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = dir + "/" + name;
    if (unlink(path.c_str()) != 0) {
      empty(path);
      rmdir(path.c_str());
    }
  }
  closedir(pDir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string &dir = scratch();
  if (memchr(data, '/', size) != nullptr) return 0;
  std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
  tuning_app::runLines(in);
  empty(dir);
  return 0;
}

// Test helpers for code that runs on the SoC model: console capture, scratch SoC memory
// files and firmware core processes.
#ifndef SOC_TESTING_H
#define SOC_TESTING_H

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace soc_testing {

// Collects what is written to standard output (the serial console included) while alive.
class StdoutCapture {
 public:
  StdoutCapture();
  ~StdoutCapture();
  StdoutCapture(const StdoutCapture &) = delete;
  StdoutCapture &operator=(const StdoutCapture &) = delete;
  // Everything written so far.
  std::string text();

 private:
  int saved_ = -1;
  int file_ = -1;
};

// A SoC memory file of its own, removed at the end.
class ScratchMemoryFile {
 public:
  ScratchMemoryFile();
  ~ScratchMemoryFile();
  ScratchMemoryFile(const ScratchMemoryFile &) = delete;
  ScratchMemoryFile &operator=(const ScratchMemoryFile &) = delete;
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

// A folder of its own under /tmp, removed with what it holds at the end.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string &name = "talvern-test");
  ~ScratchDir();
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

// A child process whose standard output is read through a pipe.
class Child {
 public:
  // Runs argv with the extra environment entries ("NAME=value").
  Child(const std::vector<std::string> &argv, const std::vector<std::string> &env);
  // Runs fn in a forked child (its standard output goes to the pipe); fn should not return.
  explicit Child(void (*fn)(void *), void *arg);
  ~Child();
  Child(const Child &) = delete;
  Child &operator=(const Child &) = delete;

  // Reads output until it contains `text` `count` times or the child's output ends; false
  // when the text did not show up within the guard time (a hung child, not a timing check).
  bool wait_for(const std::string &text, unsigned count = 1, int guard_seconds = 60);
  const std::string &output() const { return output_; }
  // Sends sig and waits for the end; returns the raw wait status.
  int stop(int sig);
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

// The lines of a processor dump file: "NAME 0xVALUE" as NAME, "note WHAT: N" as note:WHAT.
std::map<std::string, unsigned long long> read_cpu_dump(const std::string &path);

// Counts the occurrences of needle in text.
unsigned count(const std::string &text, const std::string &needle);

}  // namespace soc_testing

#endif

/*
 * Captures what code under test writes to standard output and hands out scratch paths that go away
 * with their owner. Output from this process is caught by swapping a memory file in for descriptor
 * 1. Output from another process comes through a pipe that Child drains into output_, which
 * wait_for() and stop() both extend. A failed pipe leaves Child's members at -1, which its other
 * methods take as nothing to read or stop.
 */
#include "soc_testing.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "soc_host.h"

extern char **environ;

namespace soc_testing {

StdoutCapture::StdoutCapture() {
  // Emptying both buffers before the swap sends earlier text to the real output instead of the
  // capture.
  soc_uart_flush();
  fflush(stdout);
  saved_ = dup(STDOUT_FILENO);
  file_ = memfd_create("stdout-capture", MFD_CLOEXEC);
  dup2(file_, STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture() {
  // Flushed while descriptor 1 is still the capture file, so late text does not spill onto the
  // restored output.
  soc_uart_flush();
  fflush(stdout);
  dup2(saved_, STDOUT_FILENO);
  close(saved_);
  close(file_);
}

std::string StdoutCapture::text() {
  soc_uart_flush();
  fflush(stdout);
  std::string out;
  char buf[4096];
  off_t at = 0;
  ssize_t n;
  // pread leaves the file offset alone. Descriptor 1 shares that offset, so a plain read from the
  // start would move the place where the next write lands.
  while ((n = pread(file_, buf, sizeof buf, at)) > 0) {
    out.append(buf, static_cast<size_t>(n));
    at += n;
  }
  return out;
}

ScratchMemoryFile::ScratchMemoryFile() {
  static std::atomic<unsigned> serial{0};
  path_ = "/dev/shm/talvern-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  unlink(path_.c_str());
}

ScratchMemoryFile::~ScratchMemoryFile() { unlink(path_.c_str()); }

ScratchDir::ScratchDir(const std::string &name) {
  std::string pattern = "/tmp/" + name + "-XXXXXX";
  // mkdtemp fills in the pattern in place. If it fails, path_ stays empty and the destructor
  // removes nothing.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDir::~ScratchDir() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

Child::Child(const std::vector<std::string> &argv, const std::vector<std::string> &env) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // The given entries replace inherited ones of the same name (getenv takes the first).
  auto overridden = [&](const char *entry) {
    for (const std::string &e : env) {
      // The '=' is part of the comparison, so a given "A=1" replaces "A=2" but leaves "AB=2".
      const size_t name_end = e.find('=') + 1;
      if (strncmp(entry, e.c_str(), name_end) == 0) return true;
    }
    return false;
  };
  std::vector<std::string> envs;
  for (char **e = environ; *e; e++)
    if (!overridden(*e)) envs.emplace_back(*e);
  for (const std::string &e : env) envs.push_back(e);
  std::vector<char *> args, envp;
  for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  // envp points into the strings of envs, so envs must be complete by now; growing it later could
  // move them.
  for (const std::string &e : envs) envp.push_back(const_cast<char *>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end left open, read would never report the end of the child's output.
  close(fds[1]);
  out_ = fds[0];
}

Child::Child(void (*fn)(void *), void *arg) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // Text still buffered at the fork would be written by both processes.
  fflush(stdout);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(fds[1], STDOUT_FILENO);
    fn(arg);
    _exit(127);
  }
  close(fds[1]);
  out_ = fds[0];
}

Child::~Child() {
  if (pid_ > 0) stop(SIGKILL);
  if (out_ >= 0) close(out_);
}

bool Child::wait_for(const std::string &text, unsigned n, int guard_seconds) {
  const time_t give_up = time(nullptr) + guard_seconds;
  // Counts over everything read so far, earlier calls included: to wait for a second occurrence,
  // pass 2.
  while (count(output_, text) < n) {
    if (out_ < 0 || time(nullptr) > give_up) return false;
    pollfd p = {out_, POLLIN, 0};
    // The one second limit lets a silent child still run into the guard time.
    if (poll(&p, 1, 1000) <= 0) continue;
    char buf[4096];
    ssize_t got = read(out_, buf, sizeof buf);
    if (got <= 0) return false;  // the child ended its output
    output_.append(buf, static_cast<size_t>(got));
  }
  return true;
}

int Child::stop(int sig) {
  if (pid_ <= 0) return -1;
  kill(pid_, sig);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  // Keep what was written before the end.
  char buf[4096];
  ssize_t got;
  while (out_ >= 0 && (got = read(out_, buf, sizeof buf)) > 0) output_.append(buf, static_cast<size_t>(got));
  return status;
}

std::map<std::string, unsigned long long> read_cpu_dump(const std::string &path) {
  std::map<std::string, unsigned long long> values;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // "NAME 0xVALUE", or "note WHAT: COUNT" kept as "note:WHAT".
    const bool note = line.rfind("note ", 0) == 0;
    // The last ": " splits a note, so its text may contain one itself: "note a: b: 3" becomes
    // "note:a: b" with value 3.
    const size_t split = note ? line.rfind(": ") : line.find(' ');
    if (split == std::string::npos) continue;
    const std::string name = note ? "note:" + line.substr(5, split - 5) : line.substr(0, split);
    values[name] = strtoull(line.c_str() + split + (note ? 2 : 1), nullptr, 0);
  }
  return values;
}

unsigned count(const std::string &text, const std::string &needle) {
  unsigned n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) n++;
  return n;
}

}  // namespace soc_testing

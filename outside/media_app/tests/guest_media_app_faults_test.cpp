// media_app's V4L2 backend in the guest after the faults a user meets, with the firmware cores
// running: the driver removed after a set-up or unbound while streaming, a listing and a
// compliance run before the application, the application killed mid-stream, core 6 killed
// mid-stream. After each, the next run streams a whole run with every buffer back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/v4l2-subdev.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "compliance_run.h"
#include "guest_env.h"
#include "isp_stack.h"
#include "media_app.h"

namespace {

constexpr unsigned kFrames = 60;  // the run after each fault
// The sub-device's main path and the board: a sensor input with the output to memory on ISP 0,
// served by core 6.
constexpr uint32_t kSourcePad = 1;
const char *const kBoard = "io_mode=te-mem isp_ids=0";
const char *const kDriver = "/sys/bus/platform/drivers/ovra-isp-subdev-tesk/";

media_app::Options options(unsigned frames) {
  media_app::Options o;
  o.backend = "v4l2";
  o.isp = 0;
  o.sensor = "ox03f10";
  o.frames = frames;
  o.every = 0;
  o.width = 320, o.height = 180;
  o.timeout_ms = 20000;
  return o;
}

// media_app's run in a process of its own (as a user starts it), its output read here. The
// test process has no other thread when it forks.
class AppProcess {
 public:
  explicit AppProcess(const media_app::Options &o, const std::vector<std::string> &env = {}) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      dup2(fds[1], STDERR_FILENO);
      for (const std::string &e : env) putenv(const_cast<char *>(e.c_str()));
      setvbuf(stdout, nullptr, _IOLBF, 0);
      media_app::Summary s;
      std::string error;
      const int rc = media_app::run(o, s, error);
      if (rc != 0) fprintf(stderr, "media_app: %s\n", error.c_str());
      fflush(nullptr);
      _exit(rc != 0 ? 1 : 0);
    }
    close(fds[1]);
    out_ = fds[0];
  }
  ~AppProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  // Reads its output until it holds text; false after guard seconds or at its end without it.
  bool wait_for(const std::string &text, int guard_seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(guard_seconds);
    while (output_.find(text) == std::string::npos) {
      if (out_ < 0 || std::chrono::steady_clock::now() > until) return false;
      read_some(200);
    }
    return true;
  }
  // Waits for its end within guard seconds: the raw wait status, or -1 while it still runs.
  int wait(int guard_seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(guard_seconds);
    for (;;) {
      int status = 0;
      const pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        pid_ = -1;
        while (read_some(0)) {
        }
        return status;
      }
      if (std::chrono::steady_clock::now() > until) return -1;
      read_some(100);
    }
  }
  void kill(int sig) { ::kill(pid_, sig); }
  const std::string &output() const { return output_; }
  // Its last line.
  std::string last_line() const {
    std::string s = output_;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    const size_t at = s.rfind('\n');
    return at == std::string::npos ? s : s.substr(at + 1);
  }

 private:
  bool read_some(int ms) {
    pollfd p = {out_, POLLIN, 0};
    if (out_ < 0 || poll(&p, 1, ms) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) {
      close(out_);
      out_ = -1;
      return false;
    }
    output_.append(buf, static_cast<size_t>(n));
    return true;
  }
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

class GuestFaults : public testing::Test {
 protected:
  static void SetUpTestSuite() { cores_ = new guest::Cores; }
  static void TearDownTestSuite() {
    delete cores_;
    cores_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(cores_->running());
    ASSERT_TRUE(up());
  }
  void TearDown() override {
    isp::down();
    if (HasFailure()) {
      const std::string log = cores_->log(6);
      std::cout << "core 6 console (end):\n" << log.substr(log.size() > 8000 ? log.size() - 8000 : 0) << "\n";
    }
  }
  // The stack with the firmware initialised at the mailbox module's load.
  static bool up() {
    guest::KernelLog log;
    isp::StackOptions o;
    o.board = kBoard;
    o.postbox = "init_firmware=1 reply_timeout_ms=30000";
    if (!isp::up(o)) return false;
    return log.wait_for("core 0: firmware initialised");
  }
  // The run after a fault: every frame, every buffer back once.
  static void expectWholeRun() {
    media_app::Summary s;
    std::string error;
    ASSERT_EQ(media_app::run(options(kFrames), s, error), 0) << error;
    EXPECT_EQ(s.streamed, kFrames);
    EXPECT_EQ(s.returned, s.given) << "every buffer given back, each once";
    EXPECT_GE(s.awb_converged, 0) << "AWB from the calibration";
  }
  static std::string device() {
    std::string d = guest::sh_output(std::string("ls ") + kDriver + " | grep -v -e bind -e uevent -e module | head -n 1");
    while (!d.empty() && d.back() == '\n') d.pop_back();
    return d;
  }
  // A run that prints every frame, for the test to see it stream.
  static media_app::Options endless() {
    media_app::Options o = options(100000);
    o.every = 1;
    return o;
  }
  static bool streaming(AppProcess &app) { return app.wait_for("media_app: frame", guest::bound(120)); }

  static inline guest::Cores *cores_ = nullptr;
};

// The set-up a format request makes, then the driver's removal with the node still open: the
// firmware's camera device goes with it, so the reloaded driver's next set-up finds the core free.
TEST_F(GuestFaults, RemoveAfterASetUpThenReloadAndStream) {
  const std::string dev = device();
  ASSERT_NE(dev, "");
  const int fd = open(isp::node(0).c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  v4l2_subdev_format f{};
  f.which = V4L2_SUBDEV_FORMAT_ACTIVE;
  f.pad = kSourcePad;
  ASSERT_EQ(ioctl(fd, VIDIOC_SUBDEV_G_FMT, &f), 0) << strerror(errno);
  guest::KernelLog log;
  EXPECT_EQ(guest::write_file(std::string(kDriver) + "unbind", dev), 0);
  EXPECT_NE(log.since().find("ovra isp driver remove"), std::string::npos);
  EXPECT_NE(ioctl(fd, VIDIOC_SUBDEV_G_FMT, &f), 0);
  EXPECT_EQ(errno, ENODEV);
  EXPECT_EQ(close(fd), 0);
  ASSERT_TRUE(guest::unload_module("ovra_board"));
  ASSERT_TRUE(guest::unload_module("ovra_tesk"));
  ASSERT_TRUE(guest::load_module("ovra_board", kBoard));
  ASSERT_TRUE(guest::load_module("ovra_tesk", "dyndbg=+p"));
  expectWholeRun();
}

// An unbind while media_app streams ends its run (its node answers ENODEV); the stream and the
// camera device end at the firmware, and after the bind the next run streams.
TEST_F(GuestFaults, UnbindWhileStreamingBindAndStream) {
  const std::string dev = device();
  ASSERT_NE(dev, "");
  {
    AppProcess app(endless());
    ASSERT_TRUE(streaming(app)) << app.output();
    EXPECT_EQ(guest::write_file(std::string(kDriver) + "unbind", dev), 0);
    const int status = app.wait(120);
    ASSERT_NE(status, -1) << "media_app still runs after the unbind\n" << app.output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << app.output();
  }
  ASSERT_EQ(guest::write_file(std::string(kDriver) + "bind", dev), 0);
  ASSERT_NE(isp::node(0), "");
  expectWholeRun();
}

// A listing (which asks the sub-device its formats) and a compliance run set the pipeline up
// with no listener; what they leave is taken down at their last close, and media_app's own
// set-up loads the calibration for AWB.
TEST_F(GuestFaults, ListAndComplianceThenStream) {
  int status = 0;
  const std::string graph = guest::sh_output("media-ctl -d /dev/media0 -p 2>&1", &status);
  EXPECT_EQ(status, 0) << graph;
  EXPECT_NE(graph.find(isp::entity(0)), std::string::npos) << graph;
  const isp::ComplianceRun run = isp::run_compliance(isp::node(0));
  EXPECT_TRUE(run.summary) << run.out;
  expectWholeRun();
}

// media_app killed mid-stream: the last close of its handles takes its camera device and
// buffers down, and the next run streams.
TEST_F(GuestFaults, KillMediaAppMidStreamThenStream) {
  {
    AppProcess app(endless());
    ASSERT_TRUE(streaming(app)) << app.output();
    app.kill(SIGKILL);
    const int status = app.wait(60);
    ASSERT_NE(status, -1);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  }
  expectWholeRun();
}

// Core 6 killed mid-stream: media_app ends within the guard, long before a frame, answer or
// reply wait could run out, non-zero, its last line naming the first failure and the core.
// Core 6 started again and the stack reloaded, the next run streams.
TEST_F(GuestFaults, KillCore6MidStreamEndsTheRunWithTheCause) {
  media_app::Options o = endless();
  o.timeout_ms = 600000;
  {
    // Its mailbox waits outlast the guard too.
    AppProcess app(o, {"TALVERN_MAILBOX_WAIT_US=1000", "TALVERN_MAILBOX_WAIT_TRIES=600000"});
    ASSERT_TRUE(streaming(app)) << app.output();
    const auto killed = std::chrono::steady_clock::now();
    cores_->kill(6);
    const int status = app.wait(25);  // within the mailbox module's reply wait of 30 s
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    // The figure for the report, not a check.
    std::cout << "guest media_app: ended " << took << " s after core 6 was killed; its last line: " << app.last_line()
              << "\n";
    ASSERT_NE(status, -1) << "media_app still runs after core 6's death\n" << app.output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << app.output();
    const std::string last = app.last_line();
    EXPECT_EQ(last.rfind("media_app: ", 0), 0u) << app.output();
    EXPECT_NE(last.find(": core 6 does not answer"), std::string::npos) << app.output();
    EXPECT_EQ(last.find("answered"), std::string::npos) << "the first failure is named\n" << app.output();
  }
  isp::down();
  ASSERT_TRUE(cores_->restart(6));
  ASSERT_TRUE(up());
  expectWholeRun();
}

}  // namespace

/*
 * Runs a firmware core as a child process on a scratch memory file and gives the test the Linux
 * end of its mailbox. The console file is the one view of the core's progress: waits poll it for
 * text instead of talking to the child. Attachment to the SoC memory belongs to the whole process,
 * so the destructor undoes it.
 */
#include "core_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "soc_memory.h"

namespace coretest {

CoreProcess::CoreProcess(unsigned core, Mailbox mailbox) : core_(core), mailbox_(mailbox) {
  auto openEnd = [this] {
    // A failed attach leaves box_ null, and box() and init() dereference it unchecked.
    if (soc_memory_attach(memory_.path().c_str(), SOC_MEM_MASK(SOC_MEM_MBOX)) != 0) return;
    std::string error;
    box_ = postbox::Mailbox::open(core_, &error);
  };
  if (mailbox == Mailbox::BeforeStart) {
    openEnd();
    return;
  }
  start();
  if (mailbox == Mailbox::AfterStart && console_has("Waiting for APU_2_RPU_MB_CMB_INIT_FIRMWARE command")) openEnd();
}

void CoreProcess::start() {
  const std::string program = std::string(COREFIRM_DIR) + "/corefirm_" + std::to_string(core_);
  std::vector<std::string> env{"SOC_MEMORY_FILE=" + memory_.path()};
  if (!getenv("TALVERN_TICK_US")) env.push_back("TALVERN_TICK_US=1000");
  // exec puts the core in the shell's place, so the child's pid, which freeze() and thaw() signal,
  // is the core's own.
  child_ = std::make_unique<soc_testing::Child>(
      std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\" >\"$1\" 2>&1", program, log_.path()}, env);
  if (mailbox_ == Mailbox::BeforeStart) console_has("Waiting for APU_2_RPU_MB_CMB_INIT_FIRMWARE command");
}

CoreProcess::~CoreProcess() {
  // The mailbox end goes before the memory it was opened on is detached.
  box_.reset();
  if (soc_memory_attached()) soc_memory_detach();
  stop();
}

int CoreProcess::stop() { return child_ ? child_->stop(SIGKILL) : -1; }

std::string CoreProcess::console() const {
  std::ifstream in(log_.path());
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool CoreProcess::console_has(const std::string &text, unsigned n, int guard_seconds) const {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(guard_seconds);
  // A dead core ends the wait early; n = 0 succeeds at once.
  while (soc_testing::count(console(), text) < n) {
    if (!alive() || std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool CoreProcess::freeze() {
  if (!child_ || child_->pid() <= 0 || kill(child_->pid(), SIGSTOP) != 0) return false;
  // kill() can return before the stop takes effect, so the state is polled. In "41 (corefirm_9) T
  // 1" the parenthesis is at 14 and the state at 16.
  const std::string stat = "/proc/" + std::to_string(child_->pid()) + "/stat";
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < guard) {
    std::ifstream in(stat);
    std::string line;
    std::getline(in, line);
    // "pid (name) STATE ...": the state follows the last parenthesis.
    const size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T') return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void CoreProcess::thaw() {
  if (child_ && child_->pid() > 0) kill(child_->pid(), SIGCONT);
}

bool CoreProcess::alive() const {
  if (!child_ || child_->pid() <= 0) return false;
  int status;
  // Without WUNTRACED a frozen core still yields 0 and counts as alive. An exited one is reaped
  // here, and later calls get -1.
  return waitpid(child_->pid(), &status, WNOHANG) == 0;
}

postbox::Status CoreProcess::init(postbox::Message *reply, uint32_t cookie) {
  postbox::Message r;
  const postbox::Status st =
      box_->call(postbox::Message::command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, cookie), reply ? reply : &r, 20000);
  return st;
}

}  // namespace coretest

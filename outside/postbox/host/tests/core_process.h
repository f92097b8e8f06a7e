// A firmware core program run as a process on a scratch SoC memory file, with this process
// as its Linux end. The core's console goes to a file, so that a chatty core never waits for
// the test to read it. Its kernel tick is ten times the real one (TALVERN_TICK_US=1000) unless
// this process's environment sets one.
#pragma once

#include <signal.h>

#include <memory>
#include <string>

#include "postbox_host.h"
#include "soc_testing.h"

namespace coretest {

class CoreProcess {
 public:
  enum class Mailbox { None, AfterStart, BeforeStart };
  // Starts corefirm_<core> and waits until its mailbox waits for the initialise command. The
  // Linux end is opened then, or before the core starts (what it sends meets a core that is
  // not up yet), or not at all.
  explicit CoreProcess(unsigned core, Mailbox mailbox = Mailbox::AfterStart);
  // With the Linux end opened before the start: starts the core.
  void start();
  ~CoreProcess();
  CoreProcess(const CoreProcess &) = delete;
  CoreProcess &operator=(const CoreProcess &) = delete;

  postbox::Mailbox &box() { return *box_; }
  unsigned core() const { return core_; }
  const std::string &memory() const { return memory_.path(); }
  std::string console() const;
  // Waits (a failure guard, not a timing check) until the console holds text n times.
  bool console_has(const std::string &text, unsigned n = 1, int guard_seconds = 60) const;
  bool alive() const;
  // The initialise handshake; the reply is checked by the caller when given.
  postbox::Status init(postbox::Message *reply = nullptr, uint32_t cookie = 346);
  int stop();
  // Freezes every thread of the core (true once the kernel reports it stopped, within a
  // failure guard) and lets it go on: what the Linux end does meanwhile meets a core that
  // cannot read.
  bool freeze();
  void thaw();

 private:
  unsigned core_;
  Mailbox mailbox_;
  soc_testing::ScratchMemoryFile memory_;
  soc_testing::ScratchMemoryFile log_;
  std::unique_ptr<soc_testing::Child> child_;
  std::unique_ptr<postbox::Mailbox> box_;
};

}  // namespace coretest

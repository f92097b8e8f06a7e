// The user-space mailbox's tests: a node prefix in a scratch folder, the mailbox table reset
// around each case, fast waits.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "mailbox_user.h"
#include "media_outside_stub.h"
#include "soc_testing.h"

namespace mailbox_test {

constexpr int kGuardMs = 20000;  // a failure guard for what must come

// Waits until done holds, within the failure guard; false when it never did.
inline bool until(const std::function<bool()> &done) {
  const auto guard = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > guard) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline std::unique_ptr<Payload_packet> packet(uint32_t cookie, uint32_t instance = 0) {
  auto p = std::make_unique<Payload_packet>();
  memset(p.get(), 0, sizeof *p);
  p->type = CMD;
  p->cookie = cookie;
  p->payload_size = 8;
  memcpy(p->payload_data, &instance, sizeof instance);
  return p;
}

class MailboxFixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    prefix_ = dir_.path() + "/mailbox_dev";
    setenv("TALVERN_MAILBOX_NODE", prefix_.c_str(), 1);
    set_wait(1000, 50000);
    for (int &m : map_media_to_mbox) m = MAILBOX_INVALID_MBOX;
    media_outside::set_rpu_handler(nullptr, nullptr);
  }
  void TearDown() override {
    for (int isp = 0; isp < MAILBOX_ISP_COUNT; isp++)
      if (map_media_to_mbox[isp] < MAILBOX_COUNT && mdevs[map_media_to_mbox[isp]]) MailBoxDeInit(isp);
    for (int &m : map_media_to_mbox) m = MAILBOX_INVALID_MBOX;
    media_outside::set_rpu_handler(nullptr, nullptr);
    unsetenv("TALVERN_MAILBOX_NODE");
  }
  static void set_wait(unsigned stepUs, unsigned tries) {
    setenv("TALVERN_MAILBOX_WAIT_US", std::to_string(stepUs).c_str(), 1);
    setenv("TALVERN_MAILBOX_WAIT_TRIES", std::to_string(tries).c_str(), 1);
  }
  soc_testing::ScratchDir dir_{"postbox_user"};
  std::string prefix_;
};

}  // namespace mailbox_test

// A mailbox node played by the test: the module's packets over a packet socket at
// "<prefix>_<n>", for what no core does on request (a wrong answer, a firmware command of
// either type, a node that stops taking writes, silence).
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "mbox_user_packet.h"

namespace mailbox_test {

class FakeNode {
 public:
  FakeNode(const std::string &prefix, unsigned index);
  ~FakeNode();
  FakeNode(const FakeNode &) = delete;
  FakeNode &operator=(const FakeNode &) = delete;

  // One packet from the opener within ms (accepting it first); false otherwise.
  bool read(Payload_packet *p, int ms);
  // One packet to the opener: cmdid and the packet head, payload as given.
  bool write(uint32_t cmdid, uint32_t type, uint32_t cookie, uint32_t result, const void *payload = nullptr,
             size_t n = 0);
  // The opener's writes fail from now on (its reads go on).
  void stop_reading();
  // Closes the opener's connection, as a node whose core is gone does.
  void hang_up();
  // Answers every command from a thread of its own: MB_CMD_GET_SUCCESS for odd command ids,
  // MB_CMD_RES_SUCCESS for even ones, the result the command carries in resp_field, the
  // payload echoed; every `every`-th command is followed by firmware command 360. RESP
  // packets are counted.
  void auto_answer(unsigned every);
  unsigned responses() const { return responses_.load(); }

 private:
  bool accept_(int ms);
  std::string path_;
  int listen_ = -1, conn_ = -1;
  std::mutex writeLock_;
  std::atomic<bool> stop_{false};
  std::atomic<unsigned> responses_{0};
  std::thread thread_;
};

}  // namespace mailbox_test

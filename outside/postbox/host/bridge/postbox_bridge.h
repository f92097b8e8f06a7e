// The mailbox module's user-space devices on a development machine: each mailbox n (core
// 6 + n) offered as a packet socket at "<prefix>_<n>" with the module's packets, one per
// read and write (Payload_packet in, response_user_packet out), and poll. One opener at a time
// (a second is told who holds the node, MBOX_NODE_HELD, and closed at once); answers to an earlier opener's commands are
// dropped; firmware commands go to the opener of the moment.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace postbox {

class Bridge {
 public:
  // Opens the Linux end of each mailbox on the SoC memory (SOC_MEMORY_FILE) and its socket.
  // answerMs bounds how long a command's answer is waited for. Null with a reason in *error.
  static std::unique_ptr<Bridge> open(const std::string &prefix, const std::vector<unsigned> &mailboxes,
                                      int answerMs, std::string *error);
  ~Bridge();
  Bridge(const Bridge &) = delete;
  Bridge &operator=(const Bridge &) = delete;
  // Stops taking openers, packets and firmware commands; answers still awaited may come.
  void halt();
  // The node paths, in the order of the mailboxes.
  std::vector<std::string> nodes() const;

 private:
  struct Node;
  Bridge() = default;
  std::vector<std::unique_ptr<Node>> nodes_;
};

}  // namespace postbox

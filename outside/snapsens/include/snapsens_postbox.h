// libsnapsens on the postbox host library: a thread that takes the firmware-originated sensor
// commands of one core's mailbox, serves them with snapsens_serve and writes the answers (a
// late answer goes out just before the next one). Other firmware commands are kept for the
// caller.
#ifndef SNAPSENS_POSTBOX_H
#define SNAPSENS_POSTBOX_H

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "postbox_host.h"
#include "snapsens.h"

namespace snapsens_host {

class PostboxServer {
 public:
  PostboxServer(snapsens *lib, postbox::Mailbox &box);
  ~PostboxServer();
  PostboxServer(const PostboxServer &) = delete;
  PostboxServer &operator=(const PostboxServer &) = delete;

  // A sensor command as it came and the answer as it went (data bytes).
  struct Exchange {
    postbox::Message command;
    std::vector<uint8_t> answer;
    uint32_t answerId = 0;
    int outcome = SNAPSENS_ANSWER;
  };
  std::vector<Exchange> exchanges() const;
  void clear();
  // Firmware commands that are not the sensor's, in order.
  std::vector<postbox::Message> others() const;
  // After each command, waits this long for another command of the same instance before it
  // answers: a check of the sender's one-command-at-a-time rule; overlaps() counts breaches.
  void set_hold(int ms) { holdMs_ = ms; }
  unsigned overlaps() const { return overlaps_; }

 private:
  void run();
  void serve(const postbox::Message &m);

  snapsens *lib_;
  postbox::Mailbox &box_;
  std::atomic<bool> stop_{false};
  std::atomic<int> holdMs_{0};
  std::atomic<unsigned> overlaps_{0};
  mutable std::mutex lock_;
  std::vector<Exchange> exchanges_;
  std::vector<postbox::Message> others_;
  std::deque<postbox::Message> early_;  // taken during a hold, served next
  std::vector<postbox::Message> late_;
  std::unique_ptr<payload_template> in_, out_;
  std::thread thread_;
};

}  // namespace snapsens_host

#endif

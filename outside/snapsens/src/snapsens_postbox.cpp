// The postbox transport of libsnapsens.
#include "snapsens_postbox.h"

#include <string.h>

#include <algorithm>

namespace snapsens_host {

namespace {
// Serves mailbox commands on a thread of its own: each goes through snapsens_serve, and the
// outcome decides whether its answer is sent, dropped or held back. run() and serve() use early_
// and late_ without a lock because they stay on that thread, while lock_ guards the two records
// that callers copy out, exchanges_ and others_.
constexpr int kPollMs = 5;
constexpr int kRoomMs = 2000;
}  // namespace

PostboxServer::PostboxServer(snapsens *lib, postbox::Mailbox &box)
    : lib_(lib), box_(box), in_(new payload_template), out_(new payload_template) {
  thread_ = std::thread([this] { run(); });
}

PostboxServer::~PostboxServer() {
  // run() looks at stop_ between polls, so an idle thread ends within about kPollMs. The join
  // keeps it from using members that are being destroyed.
  stop_ = true;
  thread_.join();
}

std::vector<PostboxServer::Exchange> PostboxServer::exchanges() const {
  std::lock_guard g(lock_);
  return exchanges_;
}

void PostboxServer::clear() {
  std::lock_guard g(lock_);
  exchanges_.clear();
}

std::vector<postbox::Message> PostboxServer::others() const {
  std::lock_guard g(lock_);
  return others_;
}

void PostboxServer::run() {
  while (!stop_) {
    postbox::Message m;
    if (!early_.empty()) {
      m = std::move(early_.front());
      early_.pop_front();
    } else if (box_.next_command(&m, kPollMs) != postbox::Status::Ok) {
      continue;
    }
    // With a hold set, a command waits up to that many milliseconds for a second one. A second for
    // the same instance counts as an overlap; whatever its instance, it is served next, so the
    // order is kept.
    if (const int hold = holdMs_; hold > 0) {
      postbox::Message next;
      if (box_.next_command(&next, hold) == postbox::Status::Ok) {
        if (next.instance() == m.instance()) overlaps_++;
        early_.push_back(std::move(next));
      }
    }
    serve(m);
  }
}

void PostboxServer::serve(const postbox::Message &m) {
  payload_template &in = *in_;
  memset(&in, 0, offsetof(payload_template, payload));
  in.type = m.type;
  in.cookie = m.cookie;
  in.payload_size = static_cast<uint32_t>(std::min<size_t>(m.payload.size(), MBOX_MAX_PAYLOAD));
  if (in.payload_size != 0) memcpy(in.payload, m.payload.data(), in.payload_size);
  uint32_t answerId = 0;
  const SnapsensOutcome outcome = snapsens_serve(lib_, m.msgId, &in, out_.get(), &answerId);
  if (outcome == SNAPSENS_REFUSED) {
    std::lock_guard g(lock_);
    others_.push_back(m);
    return;
  }
  postbox::Message a = m;
  a.payload.assign(out_->payload, out_->payload + std::min<uint32_t>(out_->payload_size, MBOX_MAX_PAYLOAD));
  {
    std::lock_guard g(lock_);
    exchanges_.push_back({m, a.payload, answerId, outcome});
  }
  const uint32_t kind = answerId == MB_CMD_GET_SUCCESS ? 1 : 0;
  const uint32_t result = out_->resp_field.error_subcode_t;
  a.result = result;
  a.flag = kind;  // the answer kind travels with a held answer
  if (outcome == SNAPSENS_SILENT) return;
  if (outcome == SNAPSENS_LATE) {
    late_.push_back(a);
    return;
  }
  // Held answers go out just ahead of the next answer that is sent, each with its own kind and
  // result. Silent and refused commands return earlier and leave them waiting.
  for (const postbox::Message &l : late_) box_.answer(l, l.flag, l.result, kRoomMs);
  late_.clear();
  box_.answer(a, kind, result, kRoomMs);
}

}  // namespace snapsens_host

/*
 * Plays the far end of a mailbox node on a listening SOCK_SEQPACKET socket. The opener is accepted
 * by whichever call first needs it, and conn_ then serves reads and writes alike until hang_up()
 * resets it. With auto_answer() a thread runs the read and write calls itself, until the
 * destructor stops it.
 */
#include "fake_node.h"

#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <memory>

namespace mailbox_test {

FakeNode::FakeNode(const std::string &prefix, unsigned index) : path_(prefix + "_" + std::to_string(index)) {
  sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  strncpy(addr.sun_path, path_.c_str(), sizeof addr.sun_path - 1);
  // A socket file left at this path would make bind() fail.
  unlink(path_.c_str());
  listen_ = socket(AF_UNIX, SOCK_SEQPACKET, 0);
  if (bind(listen_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(listen_, 2) != 0) {
    close(listen_);
    listen_ = -1;
  }
}

FakeNode::~FakeNode() {
  stop_ = true;
  // Joined before the descriptors are closed, since the loop still uses conn_.
  if (thread_.joinable()) thread_.join();
  if (conn_ >= 0) close(conn_);
  if (listen_ >= 0) close(listen_);
  unlink(path_.c_str());
}

bool FakeNode::accept_(int ms) {
  if (conn_ >= 0) return true;
  pollfd p = {listen_, POLLIN, 0};
  if (listen_ < 0 || poll(&p, 1, ms) <= 0) return false;
  conn_ = accept(listen_, nullptr, nullptr);
  return conn_ >= 0;
}

// ms bounds the accept and the packet wait separately, so 50 can take about 100.
bool FakeNode::read(Payload_packet *p, int ms) {
  if (!accept_(ms)) return false;
  pollfd pf = {conn_, POLLIN, 0};
  if (poll(&pf, 1, ms) <= 0 || !(pf.revents & POLLIN)) return false;
  return recv(conn_, p, sizeof *p, 0) == static_cast<ssize_t>(sizeof *p);
}

bool FakeNode::write(uint32_t cmdid, uint32_t type, uint32_t cookie, uint32_t result, const void *payload, size_t n) {
  if (!accept_(5000)) return false;
  auto pkt = std::make_unique<response_user_packet>();
  memset(pkt.get(), 0, sizeof *pkt);
  pkt->cmdid = cmdid;
  pkt->payload_pkt.type = type;
  pkt->payload_pkt.cookie = cookie;
  pkt->payload_pkt.resp_field.processed_cmdid = cmdid;
  pkt->payload_pkt.resp_field.error_subcode_t = result;
  if (payload) {
    // An oversized payload is cut, and payload_size tells the cut length; without a payload it
    // stays 0.
    n = std::min<size_t>(n, MBOX_MAX_PAYLOAD);
    memcpy(pkt->payload_pkt.payload, payload, n);
    pkt->payload_pkt.payload_size = static_cast<uint32_t>(n);
  }
  // The answering thread and the test may both send.
  std::lock_guard g(writeLock_);
  return send(conn_, pkt.get(), sizeof *pkt, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof *pkt);
}

void FakeNode::stop_reading() {
  if (accept_(5000)) shutdown(conn_, SHUT_RD);
}

void FakeNode::hang_up() {
  std::lock_guard g(writeLock_);
  if (conn_ >= 0) close(conn_);
  conn_ = -1;
}

void FakeNode::auto_answer(unsigned every) {
  accept_(5000);
  thread_ = std::thread([this, every] {
    auto p = std::make_unique<Payload_packet>();
    unsigned commands = 0;
    while (!stop_) {
      if (!read(p.get(), 50)) continue;
      if (p->type == RESP) {
        responses_++;
        continue;
      }
      write(p->cmd_id & 1 ? MB_CMD_GET_SUCCESS : MB_CMD_RES_SUCCESS, RESP, p->cookie, p->resp_field.error_subcode_t,
            p->payload_data, p->payload_size);
      // Zero turns this off and never reaches the modulo; with 3, the third command's answer is
      // followed by a firmware command with cookie 3.
      if (every && ++commands % every == 0) write(RPU_2_APU_MB_CMD_IsiCreateIss, CMD, commands, 0);
    }
  });
}

}  // namespace mailbox_test

// Each node: an accepting thread, a reader of the opener's packets, waiters for the commands in
// flight (a pool that grows while every waiter is busy, so that a command never answered holds
// up no other), and a thread that hands the core's own commands to the opener.
#include "postbox_bridge.h"

#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "mbox_user_packet.h"
#include "opener_setup.h"
#include "postbox_host.h"
#include "soc/process.h"

namespace postbox {

namespace {

constexpr unsigned kFirstCore = 6, kMailboxes = 4;
constexpr int kLookMs = 100;  // how often the threads look at the stop flag
constexpr size_t kHead = offsetof(Payload_packet, payload_data);

Message toMessage(const Payload_packet &p) {
  Message m;
  m.msgId = p.cmd_id;
  m.type = p.type;
  m.cookie = p.cookie;
  m.processedCmd = p.resp_field.processed_cmdid;
  m.result = p.resp_field.error_subcode_t;
  m.payload.assign(p.payload_data, p.payload_data + p.payload_size);
  return m;
}

void toPacket(const Message &m, response_user_packet *out) {
  memset(out, 0, sizeof *out);
  out->cmdid = m.msgId;
  out->payload_pkt.type = m.type;
  out->payload_pkt.cookie = m.cookie;
  const size_t n = std::min<size_t>(m.payload.size(), MBOX_MAX_PAYLOAD);
  out->payload_pkt.payload_size = static_cast<uint32_t>(n);
  out->payload_pkt.resp_field.processed_cmdid = m.processedCmd;
  out->payload_pkt.resp_field.error_subcode_t = m.result;
  memcpy(out->payload_pkt.payload, m.payload.data(), n);
}

}  // namespace

struct Bridge::Node {
  unsigned index = 0;
  std::string path;
  int answerMs = 0;
  std::unique_ptr<Mailbox> box;
  int listenFd = -1;
  std::atomic<bool> stop{false};

  std::mutex lock;  // the opener and its generation
  int conn = -1;
  uint64_t gen = 0;
  // The core's process as last seen serving its channel, and whether it has ended since:
  // then openers are hung up on, so that their mailbox tells them at once.
  uint32_t coreProcess = 0;
  bool coreGone = false;
  std::thread acceptor, reader, commands;

  std::mutex jobsLock;  // the waiters' queue
  std::condition_variable jobsChanged;
  struct Job {
    Ticket ticket;
    uint64_t gen;
    Message cmd;
  };
  std::deque<Job> jobs;
  unsigned idle = 0, waiters = 0;
  unsigned busy = 0;  // jobs being waited for

  std::mutex setupLock;  // what the opener of the moment set up at the core
  OpenerSetup setup;
  uint64_t setupGen = 0;

  // Ends the node's own threads (each looks at the stop flag within kLookMs); waiters still
  // held by a command go on.
  void halt() {
    stop = true;
    {
      std::lock_guard g(jobsLock);
      jobsChanged.notify_all();
    }
    if (acceptor.joinable()) acceptor.join();
    if (reader.joinable()) reader.join();
    if (commands.joinable()) commands.join();
  }

  ~Node() {
    halt();
    {
      std::unique_lock g(jobsLock);
      jobsChanged.wait(g, [this] { return waiters == 0; });
    }
    if (conn >= 0) close(conn);
    if (listenFd >= 0) close(listenFd);
    unlink(path.c_str());
  }

  // To the opener of generation g (any opener for g 0); false when it is gone.
  bool deliver(const Message &m, uint64_t g) {
    auto pkt = std::make_unique<response_user_packet>();
    toPacket(m, pkt.get());
    std::lock_guard hold(lock);
    if (conn < 0 || (g != 0 && g != gen)) return false;
    return send(conn, pkt.get(), sizeof *pkt, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof *pkt);
  }

  // Whether the core may still answer: the bridge goes on, and the core's process runs or has
  // not come up yet. One that ended or stopped serving answers nothing, however long it is
  // waited for.
  bool answerable() {
    if (stop) return false;
    if (const uint32_t pid = box->core_process(); pid != 0) return soc_process_running(pid);
    std::lock_guard hold(lock);
    return coreProcess == 0;
  }

  // op(kLookMs) again while it finds no room or no answer, for answerMs at most and only while
  // the core may answer.
  template <class Op>
  Status while_answerable(Op op) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerMs);
    Status st;
    while ((st = op(kLookMs)) == Status::Timeout || st == Status::Full)
      if (!answerable() || std::chrono::steady_clock::now() >= deadline) break;
    return st;
  }

  Status await_answer(Ticket t, Message *reply) {
    const Status st = while_answerable([&](int ms) { return box->wait(t, reply, ms, true); });
    if (st == Status::Timeout) box->wait(t, nullptr, 0);  // the ticket ends
    return st;
  }

  void wait_answer(const Job &job) {
    Message reply;
    if (await_answer(job.ticket, &reply) != Status::Ok) return;
    if (reply.result == 0) {
      std::lock_guard hold(setupLock);
      if (setupGen == job.gen) setup.accepted(job.cmd);
    }
    if (!deliver(reply, job.gen))
      fprintf(stderr, "postbox_bridge %u: answer of cookie %u dropped: its opener is gone\n", index, reply.cookie);
  }

  // The opener of generation g went: what it left set up at the core is taken down, once the
  // answers of its last commands are in.
  void take_down(uint64_t g) {
    {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(answerMs);
      std::unique_lock hold(jobsLock);
      auto settled = [&] {
        for (const Job &j : jobs)
          if (j.gen == g) return false;
        return busy == 0;
      };
      while (!jobsChanged.wait_for(hold, std::chrono::milliseconds(kLookMs), settled))
        if (!answerable() || std::chrono::steady_clock::now() >= deadline) break;
    }
    std::vector<Message> undo;
    {
      std::lock_guard hold(setupLock);
      if (setupGen != g) return;
      undo = setup.undo(0x7f000000u);
    }
    if (!undo.empty())
      fprintf(stderr, "postbox_bridge %u: taking down what the gone opener left set up (%zu commands)\n", index,
              undo.size());
    for (const Message &m : undo) {
      const char *name = command_name(m.msgId) ? command_name(m.msgId) : "command";
      Status st = Status::Timeout;
      Message reply;
      Ticket t = 0;
      if (answerable() && (st = while_answerable([&](int ms) { return box->send(m, &t, ms); })) == Status::Ok)
        st = await_answer(t, &reply);
      if (st == Status::Ok) {
        fprintf(stderr, "postbox_bridge %u: the gone opener's %s of instance %u: ok, result %u\n", index, name,
                m.instance(), reply.result);
        continue;
      }
      if (stop)
        fprintf(stderr, "postbox_bridge %u: the gone opener's %s of instance %u: left, the bridge ends\n", index, name,
                m.instance());
      else if (!answerable())
        fprintf(stderr, "postbox_bridge %u: the gone opener's %s of instance %u: left, core %u no longer serves its mailbox\n",
                index, name, m.instance(), box->core());
      else
        fprintf(stderr, "postbox_bridge %u: the gone opener's %s of instance %u: %s\n", index, name, m.instance(),
                status_text(st));
      break;  // nothing more reaches the core
    }
  }

  void waiter() {
    std::unique_lock g(jobsLock);
    for (;;) {
      idle++;
      jobsChanged.wait(g, [this] { return stop || !jobs.empty(); });
      idle--;
      if (jobs.empty()) break;  // stopping
      const Job job = std::move(jobs.front());
      jobs.pop_front();
      busy++;
      g.unlock();
      wait_answer(job);
      g.lock();
      busy--;
      jobsChanged.notify_all();
    }
    waiters--;
    jobsChanged.notify_all();
  }

  void await(Ticket t, uint64_t g, Message cmd) {
    std::lock_guard hold(jobsLock);
    jobs.push_back({t, g, std::move(cmd)});
    if (idle < jobs.size()) {
      waiters++;
      std::thread([this] { waiter(); }).detach();
    }
    jobsChanged.notify_one();
  }

  void serve(int fd, uint64_t g) {
    auto pkt = std::make_unique<Payload_packet>();
    while (!stop) {
      pollfd p = {fd, POLLIN, 0};
      if (poll(&p, 1, kLookMs) <= 0) continue;
      const ssize_t n = recv(fd, pkt.get(), sizeof *pkt, 0);
      if (n <= 0) break;
      // The module's checks on a write.
      if (static_cast<size_t>(n) < kHead || (pkt->type != CMD && pkt->type != RESP) ||
          pkt->payload_size > MBOX_MAX_PAYLOAD || pkt->payload_size > n - kHead) {
        fprintf(stderr, "postbox_bridge %u: packet of %zd bytes with type %u, payload_size %u refused\n", index, n,
                pkt->type, pkt->payload_size);
        continue;
      }
      const Message m = toMessage(*pkt);
      if (m.type == RESP) {
        while_answerable([&](int ms) { return box->post(m, ms); });
        continue;
      }
      Ticket t = 0;
      if (while_answerable([&](int ms) { return box->send(m, &t, ms); }) != Status::Ok) {
        fprintf(stderr, "postbox_bridge %u: command %u not sent\n", index, m.msgId);
        continue;
      }
      await(t, g, m);
    }
    bool gone;
    {
      std::lock_guard hold(lock);
      if (conn == fd) {
        close(conn);
        conn = -1;
      }
      gone = coreGone;
    }
    if (!stop && !gone) take_down(g);
  }

  // Called every look: a core that ended hangs up its opener and every later one, until a
  // process serves its channel again.
  void watch_core() {
    const uint32_t pid = box->core_process();
    const bool alive = soc_process_running(pid);
    std::lock_guard hold(lock);
    if (alive) {
      if (coreGone) fprintf(stderr, "postbox_bridge %u: core %u answers again (process %u)\n", index, box->core(), pid);
      coreProcess = pid;
      coreGone = false;
      return;
    }
    if (coreProcess == 0 || coreGone) return;  // not up yet, or told already
    coreGone = true;
    fprintf(stderr, "postbox_bridge %u: core %u (process %u) ended: its opener is hung up on\n", index, box->core(),
            coreProcess);
    if (conn >= 0) shutdown(conn, SHUT_RDWR);
  }

  // Tells an opener turned away who holds the node (best effort: it may have gone already).
  void refuse(int fd) {
    ucred holder = {}, refused = {};
    socklen_t len = sizeof holder;
    if (getsockopt(conn, SOL_SOCKET, SO_PEERCRED, &holder, &len) != 0) holder.pid = 0;
    len = sizeof refused;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &refused, &len) != 0) refused.pid = 0;
    auto pkt = std::make_unique<response_user_packet>();
    memset(pkt.get(), 0, sizeof *pkt);
    pkt->cmdid = MBOX_NODE_HELD;
    pkt->payload_pkt.payload_size = 4;
    const uint32_t pid = static_cast<uint32_t>(holder.pid);
    memcpy(pkt->payload_pkt.payload, &pid, sizeof pid);
    send(fd, pkt.get(), sizeof *pkt, MSG_NOSIGNAL | MSG_DONTWAIT);
    fprintf(stderr, "postbox_bridge %u: opener (process %d) turned away: the node is held by process %u\n", index,
            static_cast<int>(refused.pid), pid);
  }

  static bool hungUp(int fd) {
    pollfd p = {fd, POLLRDHUP, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP)) != 0;
  }

  void accept_loop() {
    while (!stop) {
      pollfd p = {listenFd, POLLIN, 0};
      if (poll(&p, 1, kLookMs) <= 0) continue;
      const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        break;
      }
      {
        std::lock_guard hold(lock);
        if (coreGone || (conn >= 0 && !hungUp(conn))) {
          if (!coreGone) refuse(fd);
          close(fd);  // one opener at a time, and none for a core that ended
          continue;
        }
      }
      // An opener that hung up is gone even before its reader saw the end: the reader ends
      // at its next look and gives the node back.
      if (reader.joinable()) reader.join();
      uint64_t g;
      {
        std::lock_guard hold(lock);
        conn = fd;
        g = ++gen;
      }
      {
        std::lock_guard hold(setupLock);
        setupGen = g;
        setup = OpenerSetup();
      }
      reader = std::thread([this, fd, g] { serve(fd, g); });
    }
  }

  void command_loop() {
    while (!stop) {
      watch_core();
      Message m;
      if (box->next_command(&m, kLookMs) != Status::Ok) continue;
      if (!deliver(m, 0))
        fprintf(stderr, "postbox_bridge %u: firmware command %u dropped: no opener\n", index, m.msgId);
    }
  }
};

std::unique_ptr<Bridge> Bridge::open(const std::string &prefix, const std::vector<unsigned> &mailboxes, int answerMs,
                                     std::string *error) {
  auto fail = [error](const std::string &why) {
    if (error) *error = why;
    return std::unique_ptr<Bridge>();
  };
  std::unique_ptr<Bridge> b(new Bridge);
  for (unsigned index : mailboxes) {
    if (index >= kMailboxes) return fail("no mailbox " + std::to_string(index));
    auto node = std::make_unique<Node>();
    node->index = index;
    node->answerMs = answerMs;
    node->path = prefix + "_" + std::to_string(index);
    std::string why;
    node->box = Mailbox::open(kFirstCore + index, &why);
    if (!node->box) return fail(why);
    sockaddr_un addr = {};
    if (node->path.size() >= sizeof addr.sun_path) return fail("node path too long: " + node->path);
    addr.sun_family = AF_UNIX;
    memcpy(addr.sun_path, node->path.c_str(), node->path.size());
    node->listenFd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    unlink(node->path.c_str());
    if (node->listenFd < 0 || bind(node->listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
        listen(node->listenFd, 4) != 0)
      return fail(node->path + ": " + strerror(errno));
    Node *n = node.get();
    n->acceptor = std::thread([n] { n->accept_loop(); });
    n->commands = std::thread([n] { n->command_loop(); });
    b->nodes_.push_back(std::move(node));
  }
  return b;
}

Bridge::~Bridge() = default;

void Bridge::halt() {
  for (const auto &n : nodes_) n->halt();
}

std::vector<std::string> Bridge::nodes() const {
  std::vector<std::string> out;
  for (const auto &n : nodes_) out.push_back(n->path);
  return out;
}

}  // namespace postbox

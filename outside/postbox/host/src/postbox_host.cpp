// The Linux end of one core's channels: a writer for commands and answers, and a receiver
// thread that acknowledges the core's IPI and takes everything the core sent. A caller waiting
// for its answer takes the channel itself while nobody else does, so that the core's ring wakes
// the thread the answer is for.
#include "postbox_host.h"

#include <errno.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "mbox_fifo.h"
#include "soc/ipi.h"
#include "soc_memory.h"

namespace postbox {
namespace {

// Header tag of this end's commands: reserved[0] the tag, [1] the request, [2] the opening.
constexpr uint32_t kTag = 0x4852564f;  // "OVRH"
constexpr unsigned kFirstCore = 6, kCores = 4;
constexpr int kReceiverWaitMs = 20;  // the channel is looked at even without a ring
// The receiver leaves the channel to callers for this long after the last one: a caller of a
// series finds it free.
constexpr auto kCallerGrace = std::chrono::milliseconds(2);
constexpr size_t kCommandQueue = 4096;

using Clock = std::chrono::steady_clock;

// Linux's IPI channel: cores 6 and 7 interrupt 0x80, cores 8 and 9 interrupt 0x200.
uint32_t linuxChannel(unsigned core) { return core <= 7 ? 0x80u : 0x200u; }

uint32_t word0(const std::vector<uint8_t> &payload) {
  uint32_t w = ~0u;
  if (payload.size() >= sizeof w) memcpy(&w, payload.data(), sizeof w);
  return w;
}

void toMessage(const MboxPostMsg &m, Message *out) {
  out->msgId = m.msg_id;
  out->flag = m.flag;
  out->type = m.packet.type;
  out->cookie = m.packet.cookie;
  out->processedCmd = m.packet.resp_field.processed_cmdid;
  out->result = m.packet.resp_field.error_subcode_t;
  out->payload.assign(m.packet.payload, m.packet.payload + m.packet.payload_size);
}

uint32_t newSession() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint32_t>(getpid()) * 2654435761u ^ static_cast<uint32_t>(ts.tv_nsec) ^
         static_cast<uint32_t>(ts.tv_sec);
}

}  // namespace

struct Mailbox::State {
  unsigned core = 0;
  uint32_t coreBit = 0, linuxBit = 0;
  uint32_t session = 0;
  bool mapped = false;  // this end mapped the SoC memory and unmaps it at the end
  MboxFifo tx{}, rx{};

  std::mutex txLock;  // one writer at a time
  std::unique_ptr<MboxPostMsg> txMsg = std::make_unique<MboxPostMsg>();
  std::unique_ptr<MboxPostMsg> rxMsg = std::make_unique<MboxPostMsg>();

  std::mutex lock;  // requests, answers and firmware commands
  std::condition_variable answered;  // callers that wait while another thread has the channel
  std::condition_variable commandCame;  // next_command
  std::condition_variable receiverIdle;  // the receiver's pause while callers have the channel
  struct Request {
    uint32_t cmd = 0, cookie = 0;
    bool answered = false;
    Message reply;
  };
  std::map<uint32_t, Request> requests;
  std::deque<Message> commands;
  uint32_t nextSeq = 1;
  uint64_t arrivals = 0;
  std::atomic<uint64_t> discarded{0};

  std::atomic<bool> stop{false};
  std::thread receiver;
  std::mutex channelLock;  // who acknowledges the core's IPI and reads the send channel
  unsigned callers = 0;    // under lock: threads waiting for an answer
  Clock::time_point lastCaller{};

  void route(const MboxPostMsg &m) {
    Message msg;
    toMessage(m, &msg);
    std::lock_guard g(lock);
    msg.arrival = ++arrivals;
    if (m.msg_id != MB_CMD_RES_SUCCESS && m.msg_id != MB_CMD_GET_SUCCESS) {
      if (commands.size() >= kCommandQueue) commands.pop_front();
      commands.push_back(std::move(msg));
      commandCame.notify_all();
      return;
    }
    auto it = m.reserved[0] == kTag && m.reserved[2] == session ? requests.find(m.reserved[1]) : requests.end();
    if (it == requests.end() || it->second.answered || msg.type != RESP || msg.cookie != it->second.cookie ||
        msg.processedCmd != it->second.cmd) {
      discarded++;
      return;
    }
    it->second.answered = true;
    it->second.reply = std::move(msg);
    answered.notify_all();
  }

  void drain() {
    for (unsigned budget = MBOX_ITEM_TOTAL; budget--;) {
      uint32_t claimed = 0;
      const MboxFifoStatus st = mbox_fifo_get(&rx, rxMsg.get(), &claimed);
      if (st == MBOX_FIFO_OK) route(*rxMsg);
      else if (st == MBOX_FIFO_DROPPED) discarded++;
      else if (st != MBOX_FIFO_BAD_INDEX || !restartOwnIndex()) break;
    }
  }

  // Waits up to waitMs for the core's ring, then acknowledges it and takes what the channel
  // holds; false (at once) while another thread has the channel.
  bool take(int waitMs) {
    std::unique_lock owner(channelLock, std::try_to_lock);
    if (!owner.owns_lock()) return false;
    uint32_t status = 0;
    if (soc_ipi_wait_status(linuxBit, coreBit, waitMs, &status) == 0) soc_ipi_ack(linuxBit, coreBit);
    drain();
    return true;
  }

  // This end's read index, overwritten out of range by the core: restarted at the core's
  // write index (the channel empty as this end sees it) rather than receiving nothing ever
  // again. An index of the core's out of range is the core's to mend.
  bool restartOwnIndex() {
    const uint32_t peer = mbox_fifo_load_(&rx.ctrl->write_index);
    if (mbox_fifo_load_(&rx.ctrl->read_index) < rx.item_total || peer >= rx.item_total) return false;
    mbox_fifo_store_(&rx.ctrl->read_index, peer);
    MBOX_FIFO_BARRIER();
    return true;
  }

  // Callers are not told when they leave, which would cost each call a wake-up: the receiver
  // looks again every grace period while they come.
  void receive() {
    std::unique_lock g(lock);
    while (!stop.load()) {
      const auto now = Clock::now();
      if (callers != 0 || now < lastCaller + kCallerGrace) {
        receiverIdle.wait_until(g, callers != 0 ? now + kCallerGrace : lastCaller + kCallerGrace);
        continue;
      }
      g.unlock();
      take(kReceiverWaitMs);
      g.lock();
      // A caller that came meanwhile waits for whoever has the channel: it is free now.
      if (callers != 0) answered.notify_all();
    }
  }

  // Puts the message staged in txMsg; waits up to roomMs for a free slot.
  Status put(int roomMs, bool announce) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(roomMs, 0));
    for (;;) {
      const MboxFifoStatus st = mbox_fifo_put(&tx, txMsg.get());
      if (st == MBOX_FIFO_OK) {
        if (announce) soc_ipi_trigger(linuxBit, coreBit);
        return Status::Ok;
      }
      if (st == MBOX_FIFO_BAD_INDEX) return Status::BadChannel;
      if (st != MBOX_FIFO_FULL) return Status::BadArgument;
      if (Clock::now() >= deadline) return Status::Full;
      // The core frees slots as it reads; ring so that it does.
      if (announce) soc_ipi_trigger(linuxBit, coreBit);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  Status write(const Message &cmd, uint32_t seq, int roomMs, bool announce) {
    if (cmd.payload.size() > MBOX_MAX_PAYLOAD) return Status::BadArgument;
    std::lock_guard g(txLock);
    MboxPostMsg &m = *txMsg;
    memset(&m, 0, MBOX_TRANSFER_OVERHEAD);
    m.flag = cmd.flag;
    m.reserved[0] = kTag;
    m.reserved[1] = seq;
    m.reserved[2] = session;
    m.msg_id = cmd.msgId;
    m.length = static_cast<uint32_t>(cmd.payload.size()) + MBOX_MSG_HEADER_SIZE;
    m.packet.type = cmd.type;
    m.packet.cookie = cmd.cookie;
    m.packet.payload_size = static_cast<uint32_t>(cmd.payload.size());
    m.packet.resp_field.processed_cmdid = cmd.processedCmd;
    m.packet.resp_field.error_subcode_t = cmd.result;
    if (!cmd.payload.empty()) memcpy(m.packet.payload, cmd.payload.data(), cmd.payload.size());
    return put(roomMs, announce);
  }
};

Message Message::command(uint32_t id, uint32_t instance, uint32_t cookie, const std::vector<uint8_t> &args,
                         uint32_t size) {
  Message m;
  m.msgId = id;
  m.cookie = cookie;
  m.payload.resize(std::max<size_t>(sizeof instance + args.size(), size));
  memcpy(m.payload.data(), &instance, sizeof instance);
  std::copy(args.begin(), args.end(), m.payload.begin() + sizeof instance);
  return m;
}

uint32_t Message::instance() const { return word0(payload); }

const char *status_text(Status s) {
  switch (s) {
    case Status::Ok: return "ok";
    case Status::Timeout: return "no answer in time";
    case Status::Full: return "channel full";
    case Status::BadChannel: return "channel indices out of range";
    case Status::BadArgument: return "bad argument";
  }
  return "?";
}

const char *command_name(uint32_t id) {
  switch (id) {
#define POSTBOX_NAME_(name, value) \
  case value: return #name;
    MB_CMD_LIST(POSTBOX_NAME_)
#undef POSTBOX_NAME_
    default: return nullptr;
  }
}

Mailbox::Mailbox(std::unique_ptr<State> state) : s_(std::move(state)) {}

Mailbox::~Mailbox() {
  {
    std::lock_guard g(s_->lock);
    s_->stop = true;
    s_->receiverIdle.notify_all();
  }
  if (s_->receiver.joinable()) s_->receiver.join();
  if (s_->mapped) soc_memory_detach();
}

std::unique_ptr<Mailbox> Mailbox::open(unsigned core, std::string *error) {
  auto fail = [error](const std::string &why) {
    if (error) *error = why;
    return std::unique_ptr<Mailbox>();
  };
  if (core < kFirstCore || core >= kFirstCore + kCores) return fail("no mailbox for core " + std::to_string(core));
  auto s = std::make_unique<State>();
  s->core = core;
  s->coreBit = SOC_IPI_CORE_BIT(core);
  s->linuxBit = linuxChannel(core);
  s->session = newSession();
  if (!(soc_memory_attached() & SOC_MEM_MASK(SOC_MEM_MBOX))) {
    if (soc_memory_attached()) return fail("the SoC memory is mapped without the mailbox area");
    const int rc = soc_memory_attach(nullptr, SOC_MEM_MASK(SOC_MEM_MBOX));
    if (rc != 0) return fail(std::string("cannot map the SoC memory: ") + strerror(-rc));
    s->mapped = true;
  }
  const unsigned n = core - kFirstCore;
  auto *area = reinterpret_cast<uint8_t *>(static_cast<uintptr_t>(soc_memory_region(SOC_MEM_MBOX)->pa));
  s->tx = mbox_fifo_channel(area, MBOX_RECV_CHANNEL(n));
  s->rx = mbox_fifo_channel(area, MBOX_SEND_CHANNEL(n));
  // Each end writes only its own index. What a previous Linux end left stays (the core may
  // still be reading it, or have sent commands for it); an index out of range restarts at the
  // core's one.
  auto own = [](uint32_t *mine, const uint32_t *theirs) {
    const uint32_t peer = mbox_fifo_load_(theirs);
    if (mbox_fifo_load_(mine) >= MBOX_ITEM_TOTAL) mbox_fifo_store_(mine, peer < MBOX_ITEM_TOTAL ? peer : 0);
  };
  own(&s->tx.ctrl->write_index, &s->tx.ctrl->read_index);
  own(&s->rx.ctrl->read_index, &s->rx.ctrl->write_index);
  std::unique_ptr<Mailbox> box(new Mailbox(std::move(s)));
  State *st = box->s_.get();
  st->receiver = std::thread([st] { st->receive(); });
  return box;
}

unsigned Mailbox::core() const { return s_->core; }

Status Mailbox::send(const Message &cmd, Ticket *ticket, int roomMs, bool ring) {
  uint32_t seq;
  {
    std::lock_guard g(s_->lock);
    seq = s_->nextSeq++;
    if (s_->nextSeq == 0) s_->nextSeq = 1;
    // Waiting before it is sent: the answer may come at once.
    State::Request &req = s_->requests[seq];
    req.cmd = cmd.msgId;
    req.cookie = cmd.cookie;
  }
  const Status st = s_->write(cmd, seq, roomMs, ring);
  if (st != Status::Ok) {
    std::lock_guard g(s_->lock);
    s_->requests.erase(seq);
    return st;
  }
  *ticket = seq;
  return Status::Ok;
}

Status Mailbox::wait(Ticket ticket, Message *reply, int timeoutMs, bool keep) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  std::unique_lock g(s_->lock);
  auto it = s_->requests.find(ticket);
  if (it == s_->requests.end()) return Status::BadArgument;
  s_->callers++;
  while (!it->second.answered) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    // The channel is taken here while nobody else has it; otherwise its taker tells.
    g.unlock();
    const bool took = s_->take(static_cast<int>(std::min<long long>(left, kReceiverWaitMs)));
    g.lock();
    if (!took && !it->second.answered)
      s_->answered.wait_until(g, std::min(deadline, Clock::now() + std::chrono::milliseconds(kReceiverWaitMs)));
  }
  // The channel is free again: another caller takes it over at once.
  if (--s_->callers != 0) s_->answered.notify_all();
  else s_->lastCaller = Clock::now();
  const bool answered = it->second.answered;
  if (!answered && keep) return Status::Timeout;
  if (answered && reply) *reply = std::move(it->second.reply);
  s_->requests.erase(it);
  return answered ? Status::Ok : Status::Timeout;
}

Status Mailbox::call(const Message &cmd, Message *reply, int timeoutMs) {
  const auto start = Clock::now();
  Ticket t = 0;
  const Status st = send(cmd, &t, timeoutMs);
  if (st != Status::Ok) return st;
  const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  return wait(t, reply, timeoutMs - static_cast<int>(used));
}

Status Mailbox::post(const Message &cmd, int roomMs, bool ring) { return s_->write(cmd, 0, roomMs, ring); }

Status Mailbox::post_raw(const MboxPostMsg &msg, uint32_t bytes, bool ring) {
  std::lock_guard g(s_->txLock);
  MboxFifo &tx = s_->tx;
  uint32_t r, w;
  if (mbox_fifo_indices(&tx, &r, &w) != MBOX_FIFO_OK) return Status::BadChannel;
  const uint32_t next = (w + 1) % tx.item_total;
  if (next == r) return Status::Full;
  memcpy(tx.slots + size_t{w} * tx.item_size, &msg, std::min<uint32_t>(bytes, MBOX_ITEM_SIZE));
  MBOX_FIFO_BARRIER();
  mbox_fifo_store_(&tx.ctrl->write_index, next);
  MBOX_FIFO_BARRIER();
  if (ring) soc_ipi_trigger(s_->linuxBit, s_->coreBit);
  return Status::Ok;
}

void Mailbox::ring() { soc_ipi_trigger(s_->linuxBit, s_->coreBit); }

Status Mailbox::next_command(Message *out, int timeoutMs) {
  std::unique_lock g(s_->lock);
  if (!s_->commandCame.wait_for(g, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                            [&] { return !s_->commands.empty(); }))
    return Status::Timeout;
  *out = std::move(s_->commands.front());
  s_->commands.pop_front();
  return Status::Ok;
}

Status Mailbox::answer(const Message &fwCommand, uint32_t kind, uint32_t result, int roomMs) {
  Message a = fwCommand;
  a.msgId = kind ? MB_CMD_GET_SUCCESS : MB_CMD_RES_SUCCESS;
  a.flag = 0;
  a.type = RESP;
  a.processedCmd = fwCommand.msgId;
  a.result = result;
  return s_->write(a, 0, roomMs, true);
}

fifo_control &Mailbox::to_core() const { return *s_->tx.ctrl; }
fifo_control &Mailbox::from_core() const { return *s_->rx.ctrl; }
uint64_t Mailbox::discarded() const { return s_->discarded.load(); }
uint32_t Mailbox::core_process() const { return soc_ipi_server(s_->coreBit); }

}  // namespace postbox

// The Linux end of the mailbox (postbox_host) reading what a core sends: this process plays
// core 9 toward a Linux end opened on the SoC memory, and an input is what a hostile core
// leaves in its send channel: raw slots (headers, lengths, answers to requests nobody made,
// firmware commands) and any word of the channel's control block, the indices among them.
// After it the Linux end must still take a well-formed firmware command.
//
// Input: a sequence of operations, each led by one byte:
//   op % 3 == 0  a slot: a 16-bit length n, then up to n bytes written as the slot's first bytes
//   op % 3 == 1  a control word: its number (byte, modulo the block's ten words), a 32-bit value
//   op % 3 == 2  Linux's interrupt raised
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "fuzz_support.h"
#include "mbox_fifo.h"
#include "postbox_host.h"
#include "soc/ipi.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace {

constexpr unsigned kCore = 9;
constexpr uint32_t kLinuxChannel = 0x200;  // cores 8 and 9 interrupt Linux on this channel
constexpr int kGuardMs = 5000;             // failure guard, well below the fuzzer's time-out
constexpr uint32_t kControlWords = sizeof(fifo_control) / sizeof(uint32_t);

struct Peer {
  std::unique_ptr<soc_testing::ScratchMemoryFile> memory;
  std::unique_ptr<postbox::Mailbox> box;
  MboxFifo send{};  // the core's send channel, as the core maps it
  fifo_control geometry{};
  uint32_t cookie = 1;
};

Peer &peer() {
  static Peer p = [] {
    Peer made;
    made.memory = std::make_unique<soc_testing::ScratchMemoryFile>();
    FUZZ_CHECK(soc_memory_attach(made.memory->path().c_str(), SOC_MEM_MASK(SOC_MEM_MBOX)) == 0);
    FUZZ_CHECK(soc_ipi_attach(kCore) == 0);
    auto *area = reinterpret_cast<uint8_t *>(static_cast<uintptr_t>(soc_memory_region(SOC_MEM_MBOX)->pa));
    uint8_t *base = area + MBOX_CHANNEL_OFFSET(MBOX_SEND_CHANNEL(kCore - 6));
    made.send = MboxFifo{reinterpret_cast<fifo_control *>(base), base + MBOX_FIFO_CONTROL_SIZE, MBOX_ITEM_SIZE,
                         MBOX_ITEM_TOTAL};
    std::string error;
    made.box = postbox::Mailbox::open(kCore, &error);
    FUZZ_CHECK(made.box != nullptr);
    made.geometry = *made.send.ctrl;
    return made;
  }();
  return p;
}

class Input {
 public:
  Input(const uint8_t *data, size_t size) : p_(data), end_(data + size) {}
  bool empty() const { return p_ == end_; }
  uint32_t take(size_t bytes) {
    uint32_t v = 0;
    bytes = std::min(bytes, static_cast<size_t>(end_ - p_));
    memcpy(&v, p_, bytes);
    p_ += bytes;
    return v;
  }
  const uint8_t *takeBytes(size_t *pBytes) {
    const uint8_t *p = p_;
    *pBytes = std::min(*pBytes, static_cast<size_t>(end_ - p_));
    p_ += *pBytes;
    return p;
  }

 private:
  const uint8_t *p_;
  const uint8_t *end_;
};

uint32_t load(const uint32_t &word) { return __atomic_load_n(&word, __ATOMIC_ACQUIRE); }
void store(uint32_t &word, uint32_t value) { __atomic_store_n(&word, value, __ATOMIC_RELEASE); }

// The next slot, as the core writes one: its first bytes, the write index moved on.
void postRaw(const MboxFifo &fifo, const uint8_t *p, size_t bytes) {
  const uint32_t r = load(fifo.ctrl->read_index), w = load(fifo.ctrl->write_index);
  if (r >= MBOX_ITEM_TOTAL || w >= MBOX_ITEM_TOTAL || (w + 1) % MBOX_ITEM_TOTAL == r) return;
  uint8_t *slot = fifo.slots + size_t{w} * MBOX_ITEM_SIZE;
  memset(slot, 0, MBOX_TRANSFER_OVERHEAD);
  memcpy(slot, p, std::min<size_t>(bytes, MBOX_ITEM_SIZE));
  store(fifo.ctrl->write_index, (w + 1) % MBOX_ITEM_TOTAL);
}

void waitUntil(const std::function<bool()> &done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs);
  while (!done() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Peer &c = peer();
  fifo_control &channel = *c.send.ctrl;
  auto *pWords = reinterpret_cast<uint32_t *>(&channel);
  Input in(data, size);
  while (!in.empty()) {
    switch (in.take(1) % 3) {
      case 0: {
        size_t bytes = in.take(2);
        const uint8_t *p = in.takeBytes(&bytes);
        postRaw(c.send, p, bytes);
        break;
      }
      case 1: {
        const uint32_t index = in.take(1) % kControlWords;
        store(pWords[index], in.take(4));
        break;
      }
      default:
        soc_ipi_trigger(kLinuxChannel, SOC_IPI_CORE_BIT(kCore));
        break;
    }
  }
  soc_ipi_trigger(kLinuxChannel, SOC_IPI_CORE_BIT(kCore));
  // The Linux end read everything, or stopped at indices it does not take.
  waitUntil([&] {
    const uint32_t r = load(channel.read_index), w = load(channel.write_index);
    return r == w || r >= MBOX_ITEM_TOTAL || w >= MBOX_ITEM_TOTAL;
  });
  // The core mends what is its own: the geometry and its write index. The Linux end's read
  // index, when the hostile core left it out of range, is the Linux end's to restart.
  for (uint32_t i = 0; i + 2 < kControlWords; i++) pWords[i] = reinterpret_cast<const uint32_t *>(&c.geometry)[i];
  const uint32_t r = load(channel.read_index);
  store(channel.write_index, r < MBOX_ITEM_TOTAL ? r : 0u);
  soc_ipi_trigger(kLinuxChannel, SOC_IPI_CORE_BIT(kCore));
  waitUntil([&] { return load(channel.read_index) < MBOX_ITEM_TOTAL; });

  // What the hostile slots delivered is passed over.
  for (postbox::Message stale; c.box->next_command(&stale, 0) == postbox::Status::Ok;) {
  }
  // A well-formed firmware command, which the Linux end must hand out.
  MboxPostMsg msg{};
  msg.msg_id = RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB;
  msg.flag = 1;
  msg.packet.type = CMD;
  msg.packet.cookie = 0x80000000u | c.cookie++;  // no hostile slot's, after the drain above
  msg.packet.payload_size = 8;
  msg.length = msg.packet.payload_size + MBOX_MSG_HEADER_SIZE;
  MboxFifoStatus put = MBOX_FIFO_FULL;
  waitUntil([&] { return (put = mbox_fifo_put(&c.send, &msg)) != MBOX_FIFO_FULL; });
  FUZZ_CHECK(put == MBOX_FIFO_OK);
  soc_ipi_trigger(kLinuxChannel, SOC_IPI_CORE_BIT(kCore));
  bool taken = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardMs);
  while (!taken && std::chrono::steady_clock::now() < deadline) {
    postbox::Message got;
    if (c.box->next_command(&got, kGuardMs) != postbox::Status::Ok) break;
    taken = got.msgId == msg.msg_id && got.cookie == msg.packet.cookie;
  }
  FUZZ_CHECK(taken);
  return 0;
}

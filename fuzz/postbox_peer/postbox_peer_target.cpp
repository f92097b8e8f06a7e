// The Linux end of the mailbox (postbox_host) reading what a core sends: this process plays
// core 9 toward a Linux end opened on the SoC memory, and an input is what a hostile core
// leaves in its send channel: raw slots (headers, lengths, answers to requests nobody made,
// firmware commands) and any word of the channel's control block, the indices among them.
// After it the Linux end must still take a well-formed firmware command. The input's
// operations: channel_input.h.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "channel_input.h"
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
    made.send = mbox_fifo_channel(area, MBOX_SEND_CHANNEL(kCore - 6));
    std::string error;
    made.box = postbox::Mailbox::open(kCore, &error);
    FUZZ_CHECK(made.box != nullptr);
    made.geometry = *made.send.ctrl;
    return made;
  }();
  return p;
}

// The next slot, as the core writes one: its first bytes, the write index moved on.
void postRaw(const MboxFifo &fifo, const uint8_t *p, size_t bytes) {
  const uint32_t r = fuzz_channel::load(fifo.ctrl->read_index), w = fuzz_channel::load(fifo.ctrl->write_index);
  if (r >= MBOX_ITEM_TOTAL || w >= MBOX_ITEM_TOTAL || (w + 1) % MBOX_ITEM_TOTAL == r) return;
  uint8_t *slot = fifo.slots + size_t{w} * MBOX_ITEM_SIZE;
  memset(slot, 0, MBOX_TRANSFER_OVERHEAD);
  memcpy(slot, p, std::min<size_t>(bytes, MBOX_ITEM_SIZE));
  fuzz_channel::store(fifo.ctrl->write_index, (w + 1) % MBOX_ITEM_TOTAL);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Peer &c = peer();
  fifo_control &channel = *c.send.ctrl;
  auto ringLinux = [] { soc_ipi_trigger(kLinuxChannel, SOC_IPI_CORE_BIT(kCore)); };
  fuzz_channel::play(data, size, channel, {[&](const uint8_t *p, size_t bytes) { postRaw(c.send, p, bytes); }, ringLinux});
  ringLinux();
  fuzz_channel::waitUntil([&] { return fuzz_channel::drainedOrStopped(channel); }, kGuardMs);
  // The Linux end's read index, when the hostile core left it out of range, is the Linux
  // end's to restart.
  fuzz_channel::mendSenderWords(channel, c.geometry);
  ringLinux();
  fuzz_channel::waitUntil([&] { return fuzz_channel::load(channel.read_index) < MBOX_ITEM_TOTAL; }, kGuardMs);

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
  fuzz_channel::waitUntil([&] { return (put = mbox_fifo_put(&c.send, &msg)) != MBOX_FIFO_FULL; }, kGuardMs);
  FUZZ_CHECK(put == MBOX_FIFO_OK);
  ringLinux();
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

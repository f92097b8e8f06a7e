// The firmware's mailbox receive path: core 9's mailbox threads with the command server's
// dispatcher, in this process over the SoC memory, and the Linux end (postbox_host) beside
// them. An input is what a hostile Linux end leaves in the core's receive channel: raw slots
// (message headers, lengths, instance words, command identifiers, payloads) and any word of
// the channel's control block, the indices among them. After it the core must still answer
// a valid command.
//
// Input: a sequence of operations, each led by one byte:
//   op % 3 == 0  a slot: a 16-bit length n, then up to n bytes written as the slot's first bytes
//   op % 3 == 1  a control word: its number (byte, modulo the block's ten words), a 32-bit value
//   op % 3 == 2  the core's interrupt raised
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <string>
#include <thread>

#include "fuzz_support.h"
#include "mbox_interface.h"
#include "oslayer.h"
#include "postbox_host.h"
#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/ipi.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "trace.h"

extern "C" int ParseControlCommand(uint32_t id, payload_template *packet, uint32_t length, uint32_t core,
                                   uint32_t srcCpu);

namespace {

constexpr unsigned kCore = 9;
constexpr int kAnswerMs = 10000;  // failure guard, well below the fuzzer's time-out
constexpr int kDrainMs = 2000;    // guard of the wait for the core to empty its channel
constexpr uint32_t kControlWords = sizeof(fifo_control) / sizeof(uint32_t);

struct Core {
  std::unique_ptr<soc_testing::ScratchMemoryFile> memory;
  std::unique_ptr<postbox::Mailbox> box;
  uint32_t cookie = 1;
};

Core &core() {
  static Core c = [] {
    Core made;
    // The firmware's console: every refused message is traced, which only slows the run.
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
    setenv("TALVERN_TICK_US", "1000", 1);
    made.memory = std::make_unique<soc_testing::ScratchMemoryFile>();
    FUZZ_CHECK(soc_memory_attach(made.memory->path().c_str(), SOC_MEM_ALL) == 0);
    cpu_id = kCore;
    uint32_t cluster, cpu;
    soc_cpu_default_affinity(kCore, &cluster, &cpu);
    soc_cpu_set_affinity(cluster, cpu);
    FUZZ_CHECK(soc_gic_attach() == 0);
    FUZZ_CHECK(soc_ttc_attach() == 0);
    FUZZ_CHECK(soc_timestamp_attach() == 0);
    FUZZ_CHECK(soc_ipi_attach(kCore) == 0);
    int rc = -1;
    rtosRunAsTask([&] { rc = mbox_interface_init(kCore - 6, ParseControlCommand); });
    FUZZ_CHECK(rc == 0);
    std::string error;
    made.box = postbox::Mailbox::open(kCore, &error);
    FUZZ_CHECK(made.box != nullptr);
    postbox::Message reply;
    FUZZ_CHECK(made.box->call(postbox::Message::command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, made.cookie++), &reply,
                              kAnswerMs) == postbox::Status::Ok);
    return made;
  }();
  return c;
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

// The core read everything, or stopped at indices it does not take; either within the guard.
void waitForDrain(fifo_control &channel) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainMs);
  while (std::chrono::steady_clock::now() < deadline) {
    const uint32_t r = load(channel.read_index), w = load(channel.write_index);
    if (r == w || r >= MBOX_ITEM_TOTAL || w >= MBOX_ITEM_TOTAL) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The core's read index back in range after the next interrupt, within the guard.
void waitForOwnIndex(fifo_control &channel) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainMs);
  while (load(channel.read_index) >= MBOX_ITEM_TOTAL && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Core &c = core();
  fifo_control &channel = c.box->to_core();
  auto *pWords = reinterpret_cast<uint32_t *>(&channel);
  const fifo_control saved = channel;
  static MboxPostMsg slot;
  Input in(data, size);
  while (!in.empty()) {
    switch (in.take(1) % 3) {
      case 0: {
        size_t bytes = in.take(2);
        const uint8_t *p = in.takeBytes(&bytes);
        memset(&slot, 0, sizeof slot);
        memcpy(&slot, p, std::min(bytes, sizeof slot));
        c.box->post_raw(slot, static_cast<uint32_t>(bytes), false);
        break;
      }
      case 1: {
        const uint32_t index = in.take(1) % kControlWords;
        __atomic_store_n(&pWords[index], in.take(4), __ATOMIC_RELEASE);
        break;
      }
      default:
        c.box->ring();
        break;
    }
  }
  c.box->ring();
  waitForDrain(channel);
  // Linux mends the words that are its own (the control block's geometry and its write index);
  // the core restarts its read index from there when that one is out of range.
  const uint32_t r = load(channel.read_index);
  __atomic_store_n(&channel.write_index, r < MBOX_ITEM_TOTAL ? r : 0u, __ATOMIC_RELEASE);
  for (uint32_t i = 0; i < kControlWords - 2; i++) pWords[i] = reinterpret_cast<const uint32_t *>(&saved)[i];
  if (r >= MBOX_ITEM_TOTAL) {
    c.box->ring();
    waitForOwnIndex(channel);
  }
  postbox::Message reply;
  const auto st = c.box->call(postbox::Message::command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, c.cookie++), &reply,
                              kAnswerMs);
  if (st != postbox::Status::Ok) fprintf(stderr, "the core did not answer: %s\n", postbox::status_text(st));
  FUZZ_CHECK(st == postbox::Status::Ok);
  return 0;
}

// The firmware's mailbox receive path: core 9's mailbox threads with the command server's
// dispatcher, in this process over the SoC memory, and the Linux end (postbox_host) beside
// them. An input is what a hostile Linux end leaves in the core's receive channel: raw slots
// (message headers, lengths, instance words, command identifiers, payloads) and any word of
// the channel's control block, the indices among them. After it the core must still answer
// a valid command. The input's operations: channel_input.h.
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

#include "channel_input.h"
#include "fuzz_support.h"
#include "mbox_interface.h"
#include "oslayer.h"
#include "postbox_host.h"
#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/ipi.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_buffer_adapter.h"
#include "soc_sysctl.h"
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
    // The soft-reset and resizer commands write the system control's words, the buffer
    // adapters' init commands the adapters' windows.
    FUZZ_CHECK(soc_sysctl_attach() == 0);
    FUZZ_CHECK(soc_buffer_adapter_attach() == 0);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Core &c = core();
  fifo_control &channel = c.box->to_core();
  const fifo_control saved = channel;
  static MboxPostMsg slot;
  fuzz_channel::play(data, size, channel,
                     {[&](const uint8_t *p, size_t bytes) {
                        memset(&slot, 0, sizeof slot);
                        memcpy(&slot, p, std::min(bytes, sizeof slot));
                        c.box->post_raw(slot, static_cast<uint32_t>(bytes), false);
                      },
                      [&] { c.box->ring(); }});
  c.box->ring();
  fuzz_channel::waitUntil([&] { return fuzz_channel::drainedOrStopped(channel); }, kDrainMs);
  // Linux mends its own words; the core restarts its read index from there after a ring.
  fuzz_channel::mendSenderWords(channel, saved);
  if (fuzz_channel::load(channel.read_index) >= MBOX_ITEM_TOTAL) {
    c.box->ring();
    fuzz_channel::waitUntil([&] { return fuzz_channel::load(channel.read_index) < MBOX_ITEM_TOTAL; }, kDrainMs);
  }
  postbox::Message reply;
  const auto st = c.box->call(postbox::Message::command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, c.cookie++), &reply,
                              kAnswerMs);
  if (st != postbox::Status::Ok) fprintf(stderr, "the core did not answer: %s\n", postbox::status_text(st));
  FUZZ_CHECK(st == postbox::Status::Ok);
  return 0;
}

// The Linux end against a core this test plays itself on the SoC memory: callers on several
// threads at once each get their own answer while the core also sends commands unasked, and
// every one of those reaches next_command.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "mbox_fifo.h"
#include "postbox_host.h"
#include "soc/ipi.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace {

using postbox::Message;
using postbox::Status;

constexpr unsigned kCore = 9;
constexpr uint32_t kLinuxChannel = 0x200;  // Linux's IPI channel for cores 8 and 9
constexpr int kGuardMs = 20000;            // failure guard for what must come

MboxFifo channelOf(uint32_t channel) {
  return mbox_fifo_channel(reinterpret_cast<uint8_t *>(static_cast<uintptr_t>(soc_memory_region(SOC_MEM_MBOX)->pa)),
                           channel);
}

// Core 9 as a thread: answers every command (its tag words kept, as the firmware keeps them)
// and sends a command of its own before every `unaskedEvery`-th answer.
class ScriptedCore {
 public:
  explicit ScriptedCore(unsigned unaskedEvery)
      : every_(unaskedEvery),
        recv_(channelOf(MBOX_RECV_CHANNEL(kCore - 6))),
        send_(channelOf(MBOX_SEND_CHANNEL(kCore - 6))),
        thread_([this] { run(); }) {}
  ~ScriptedCore() {
    stop_ = true;
    thread_.join();
  }
  uint32_t unasked() const { return unasked_.load(); }

 private:
  void put(const MboxPostMsg &m) {
    while (mbox_fifo_put(&send_, &m) == MBOX_FIFO_FULL && !stop_) std::this_thread::yield();
    soc_ipi_trigger(SOC_IPI_CORE_BIT(kCore), kLinuxChannel);
  }

  void run() {
    auto in = std::make_unique<MboxPostMsg>();
    auto out = std::make_unique<MboxPostMsg>();
    uint32_t served = 0;
    while (!stop_) {
      uint32_t status = 0;
      if (soc_ipi_wait_status(SOC_IPI_CORE_BIT(kCore), kLinuxChannel, 5, &status) == 0)
        soc_ipi_ack(SOC_IPI_CORE_BIT(kCore), kLinuxChannel);
      uint32_t dropped = 0;
      while (mbox_fifo_get(&recv_, in.get(), &dropped) == MBOX_FIFO_OK) {
        if (++served % every_ == 0) {
          memset(out.get(), 0, MBOX_TRANSFER_OVERHEAD);
          out->msg_id = RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB;
          out->flag = 1;
          out->packet.type = CMD;
          out->packet.cookie = 0x80000000u | unasked_.fetch_add(1);
          out->packet.payload_size = 4;
          out->length = out->packet.payload_size + MBOX_MSG_HEADER_SIZE;
          put(*out);
        }
        MboxPostMsg &a = *in;
        a.packet.resp_field.processed_cmdid = a.msg_id;
        a.packet.resp_field.error_subcode_t = a.packet.cookie ^ 0x5a5a;
        a.msg_id = MB_CMD_RES_SUCCESS;
        a.packet.type = RESP;
        put(a);
      }
    }
  }

  const unsigned every_;
  MboxFifo recv_, send_;
  std::atomic<bool> stop_{false};
  std::atomic<uint32_t> unasked_{0};
  std::thread thread_;
};

class PeerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(soc_memory_attach(memory_.path().c_str(), SOC_MEM_MASK(SOC_MEM_MBOX)), 0);
    std::string error;
    box_ = postbox::Mailbox::open(kCore, &error);
    ASSERT_TRUE(box_) << error;
  }
  void TearDown() override {
    box_.reset();
    soc_memory_detach();
  }

  soc_testing::ScratchMemoryFile memory_;
  std::unique_ptr<postbox::Mailbox> box_;
};

// Callers on four threads, each on its instance, while one command in five of the core's is
// unasked: every call answered with its own cookie, instance and command, and every unasked
// command handed out once.
TEST_F(PeerTest, ConcurrentCallersEachGetTheirOwnAnswerAndUnaskedCommandsAllArrive) {
  constexpr unsigned kThreads = 4, kCalls = 300;
  std::atomic<unsigned> wrong{0};
  std::set<uint32_t> unasked;
  {
    ScriptedCore core(5);
    std::thread taker([&] {
      for (unsigned n = 0; n < kThreads * kCalls / 5; n++) {
        Message cmd;
        if (box_->next_command(&cmd, kGuardMs) != Status::Ok) return;
        unasked.insert(cmd.cookie);
      }
    });
    std::vector<std::thread> callers;
    for (uint32_t t = 0; t < kThreads; t++)
      callers.emplace_back([&, t] {
        for (uint32_t i = 0; i < kCalls; i++) {
          const uint32_t cookie = t << 16 | i, id = 100 + t * 7 + i % 3;
          Message reply;
          const Status st = box_->call(Message::command(id, t, cookie), &reply, kGuardMs);
          if (st != Status::Ok || reply.cookie != cookie || reply.instance() != t || reply.processedCmd != id ||
              reply.result != (cookie ^ 0x5a5a))
            wrong++;
        }
      });
    for (std::thread &c : callers) c.join();
    taker.join();
    EXPECT_EQ(core.unasked(), kThreads * kCalls / 5);
  }
  EXPECT_EQ(wrong.load(), 0u);
  EXPECT_EQ(unasked.size(), size_t{kThreads * kCalls / 5});
  EXPECT_EQ(box_->discarded(), 0u);
}

}  // namespace

// The firmware's end of the channels on a scratch SoC memory: set-up, both directions against
// a Linux end that follows the same discipline, the full and empty channel, and a peer that
// writes nonsense into slots and indices.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "fw_console_capture.h"
#include "mbox_fifo.h"
#include "mbox_hal.h"
#include "rtos_host.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace {

std::vector<uint32_t> notified;
}  // namespace

// The interrupt toward Linux is not part of these tests: the notify routine only records.
extern "C" void rpu_postmsg(uint32_t receiver) { notified.push_back(receiver); }

namespace {

const uint32_t kArea = soc_memory_region(SOC_MEM_MBOX)->pa;
const uint32_t kAreaSize = soc_memory_region(SOC_MEM_MBOX)->size;

fifo_control *controlOf(uint32_t channel) {
  return reinterpret_cast<fifo_control *>(static_cast<uintptr_t>(kArea + MBOX_CHANNEL_OFFSET(channel)));
}

// Linux's end of one channel, straight on the shared memory.
MboxFifo linuxEnd(uint32_t channel) {
  fifo_control *c = controlOf(channel);
  return MboxFifo{c, reinterpret_cast<uint8_t *>(c) + MBOX_FIFO_CONTROL_SIZE, MBOX_ITEM_SIZE, MBOX_ITEM_TOTAL};
}

std::unique_ptr<MboxPostMsg> message(uint32_t id, uint32_t cookie, uint32_t payloadSize = 4) {
  auto m = std::make_unique<MboxPostMsg>();
  m->msg_id = id;
  m->length = payloadSize + MBOX_MSG_HEADER_SIZE;
  m->packet.type = CMD;
  m->packet.cookie = cookie;
  m->packet.payload_size = payloadSize;
  return m;
}

class Channel : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(soc_memory_attach(memory_.path().c_str(), SOC_MEM_MASK(SOC_MEM_MBOX)), 0);
    notified.clear();
    fwtest::consoleTake();
  }
  void TearDown() override {
    hal_mbox_teardown();
    soc_memory_detach();
  }
  // Sets up mailbox index `core` and returns its two records.
  void open(uint32_t core) {
    ASSERT_EQ(hal_init_mbox(core), MBOX_HAL_OK);
    send_ = hal_mbox_get_ctrl(core, MBOX_LINUX_PROCESSOR, 0);
    recv_ = hal_mbox_get_ctrl(core, MBOX_LINUX_PROCESSOR, 1);
    ASSERT_TRUE(send_ && recv_);
  }

  soc_testing::ScratchMemoryFile memory_;
  MboxFifoCtrl *send_ = nullptr;
  MboxFifoCtrl *recv_ = nullptr;
};

TEST_F(Channel, SetUpRefusesBadArgumentsAndAllocatesNothing) {
  const MboxCorePairs other[MBOX_CORE_COUNT] = {};
  struct Case {
    const char *what;
    uint32_t total, itemSize, itemTotal;
    const MboxCorePairs *pairs;
    uint32_t core;
  };
  const Case cases[] = {
      {"area too small", MBOX_CHANNELS_SIZE - 1, MBOX_ITEM_SIZE, MBOX_ITEM_TOTAL, default_pairs, 0},
      {"core above 3", kAreaSize, MBOX_ITEM_SIZE, MBOX_ITEM_TOTAL, default_pairs, 4},
      {"other pairs", kAreaSize, MBOX_ITEM_SIZE, MBOX_ITEM_TOTAL, other, 0},
      {"no pairs", kAreaSize, MBOX_ITEM_SIZE, MBOX_ITEM_TOTAL, nullptr, 0},
      {"more slots than a record keeps", kAreaSize, 1024, 31, default_pairs, 0},
      {"one slot", kAreaSize, MBOX_ITEM_SIZE, 1, default_pairs, 0},
      {"no slot", kAreaSize, MBOX_ITEM_SIZE, 0, default_pairs, 0},
      {"slot smaller than the headers", kAreaSize, 47, MBOX_ITEM_TOTAL, default_pairs, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(hal_mbox_setup_memory(kArea, c.total, c.itemSize, c.itemTotal, c.pairs, c.core), MBOX_HAL_ERR_PARAM)
        << c.what;
    for (MboxFifoCtrl *entry : mbox_fifo_control) EXPECT_EQ(entry, nullptr) << c.what;
  }
}

// The heap refusing each allocation of the set-up in turn: the no-memory result, nothing left
// allocated or entered, and the next set-up works.
TEST_F(Channel, EveryAllocationOfTheSetUpFailsCleanly) {
  const size_t before = xPortGetFreeHeapSize();
  uint32_t at = 0;
  for (;; at++) {
    rtos_host_heap_fail(at, 1);
    const int rc = hal_init_mbox(0);
    rtos_host_heap_fail(0, 0);
    if (rc == MBOX_HAL_OK) break;
    EXPECT_EQ(rc, MBOX_HAL_ERR_NOMEM) << "allocation " << at;
    for (MboxFifoCtrl *entry : mbox_fifo_control) EXPECT_EQ(entry, nullptr) << "allocation " << at;
    EXPECT_EQ(xPortGetFreeHeapSize(), before) << "allocation " << at;
    ASSERT_LT(at, 16u);
  }
  EXPECT_EQ(at, 2u);  // the two records of the core's channels
  EXPECT_NE(hal_mbox_get_ctrl(0, MBOX_LINUX_PROCESSOR, 0), nullptr);
  EXPECT_NE(hal_mbox_get_ctrl(0, MBOX_LINUX_PROCESSOR, 1), nullptr);
  hal_mbox_teardown();
  EXPECT_EQ(xPortGetFreeHeapSize(), before);
}

TEST_F(Channel, SetUpFillsOnlyTheCoresTwoEntriesAndItsOwnIndices) {
  for (uint32_t core = 0; core < MBOX_CORE_COUNT; core++) {
    SCOPED_TRACE(core);
    fifo_control *send = controlOf(MBOX_SEND_CHANNEL(core));
    fifo_control *recv = controlOf(MBOX_RECV_CHANNEL(core));
    // Linux's indices as Linux left them; the firmware's own ones out of range.
    send->read_index = 7;
    send->write_index = 30;
    recv->read_index = 0xFFFFFFFFu;
    recv->write_index = 3;
    open(core);
    for (unsigned i = 0; i < std::size(mbox_fifo_control); i++)
      EXPECT_EQ(mbox_fifo_control[i] != nullptr, i == core * 5 + 4 || i == 4 * 5 + core) << i;
    const uint32_t base = kArea + MBOX_CHANNEL_OFFSET(MBOX_SEND_CHANNEL(core));
    EXPECT_EQ(send->buffer, base + 40);
    EXPECT_EQ(send->item_size, 16448u);
    EXPECT_EQ(send->item_total, 30u);
    EXPECT_EQ(send->buffer_size, 493440u);
    EXPECT_EQ(send->write_index, 0u);
    EXPECT_EQ(send->read_index, 7u);
    EXPECT_EQ(recv->read_index, 0u);
    EXPECT_EQ(recv->write_index, 3u);
    EXPECT_EQ(send_->slots[29], base + 40 + 29 * 16448);
    EXPECT_EQ(recv_->sender, MBOX_LINUX_PROCESSOR);
    EXPECT_EQ(recv_->receiver, core);
    hal_mbox_teardown();
  }
  EXPECT_EQ(hal_mbox_get_ctrl(5, 4, 0), nullptr);
  EXPECT_EQ(hal_mbox_get_ctrl(0, 4, 2), nullptr);
}

// A core that starts again on the channels of its previous run (its process killed, the
// shared area kept): it resumes at its own indices, so nothing it read is read again, the
// message Linux wrote meanwhile is read, and Linux finds no stale slot presented as new.
TEST_F(Channel, ARestartedCoreResumesAtItsOwnIndices) {
  open(1);
  const MboxFifo toCore = linuxEnd(MBOX_RECV_CHANNEL(1));
  const MboxFifo fromCore = linuxEnd(MBOX_SEND_CHANNEL(1));
  auto got = message(0, 0);
  for (uint32_t cookie = 1; cookie <= 4; cookie++) {
    auto in = message(APU_2_RPU_MB_CMD_CREATE_INSTANCE, cookie);
    ASSERT_EQ(mbox_fifo_put(&toCore, in.get()), MBOX_FIFO_OK);
    ASSERT_EQ(hal_mbox_read_msg(got.get(), MBOX_LINUX_PROCESSOR), 0);
    ASSERT_EQ(hal_mbox_write_msg(message(MB_CMD_RES_SUCCESS, cookie).get(), MBOX_LINUX_PROCESSOR), 0);
    ASSERT_EQ(mbox_fifo_get(&fromCore, got.get(), nullptr), MBOX_FIFO_OK);
  }
  // One more each way that nobody reads before the core dies.
  ASSERT_EQ(mbox_fifo_put(&toCore, message(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 5).get()), MBOX_FIFO_OK);
  ASSERT_EQ(hal_mbox_write_msg(message(MB_CMD_RES_SUCCESS, 6).get(), MBOX_LINUX_PROCESSOR), 0);
  hal_mbox_teardown();
  open(1);
  ASSERT_EQ(hal_mbox_read_msg(got.get(), MBOX_LINUX_PROCESSOR), 0);
  EXPECT_EQ(got->packet.cookie, 5u) << "the unread message, not a replay of the first";
  EXPECT_EQ(hal_mbox_read_msg(got.get(), MBOX_LINUX_PROCESSOR), -1);
  ASSERT_EQ(mbox_fifo_get(&fromCore, got.get(), nullptr), MBOX_FIFO_OK);
  EXPECT_EQ(got->packet.cookie, 6u);
  EXPECT_EQ(mbox_fifo_get(&fromCore, got.get(), nullptr), MBOX_FIFO_EMPTY) << "no stale slot shown as new";
  ASSERT_EQ(hal_mbox_write_msg(message(MB_CMD_RES_SUCCESS, 7).get(), MBOX_LINUX_PROCESSOR), 0);
  ASSERT_EQ(mbox_fifo_get(&fromCore, got.get(), nullptr), MBOX_FIFO_OK);
  EXPECT_EQ(got->packet.cookie, 7u);
}

TEST_F(Channel, MessagesCrossInBothDirectionsMovingOnlyTheirBytes) {
  open(2);
  // Firmware to Linux, notifying the receiver.
  auto out = message(RPU_2_APU_MB_CMD_FULL_BUFFER_INFORM, 5, 8);
  std::memcpy(out->packet.payload, "\x01\x00\x00\x00\xAA\xBB\xCC\xDD", 8);
  ASSERT_EQ(hal_mbox_write_msg(out.get(), MBOX_LINUX_PROCESSOR), 0);
  EXPECT_EQ(notified, std::vector<uint32_t>{MBOX_LINUX_PROCESSOR});
  const MboxFifo fromCore = linuxEnd(MBOX_SEND_CHANNEL(2));
  auto got = message(0, 0);
  std::memset(got.get(), 0x5A, sizeof(MboxPostMsg));
  ASSERT_EQ(mbox_fifo_get(&fromCore, got.get(), nullptr), MBOX_FIFO_OK);
  EXPECT_EQ(std::memcmp(got.get(), out.get(), MBOX_TRANSFER_SIZE(8)), 0);
  EXPECT_EQ(got->packet.payload[8], 0x5A) << "bytes past the payload size are not copied";

  // Linux to the firmware.
  const MboxFifo toCore = linuxEnd(MBOX_RECV_CHANNEL(2));
  auto in = message(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 77);
  ASSERT_EQ(mbox_fifo_put(&toCore, in.get()), MBOX_FIFO_OK);
  ASSERT_EQ(hal_mbox_read_msg(got.get(), MBOX_LINUX_PROCESSOR), 0);
  EXPECT_EQ(got->msg_id, uint32_t{APU_2_RPU_MB_CMB_INIT_FIRMWARE});
  EXPECT_EQ(got->packet.cookie, 77u);
  EXPECT_EQ(hal_mbox_read_msg(got.get(), MBOX_LINUX_PROCESSOR), -1) << "empty";
  EXPECT_EQ(hal_mbox_write_msg(out.get(), 3), -1) << "no channel toward core 3";
}

TEST_F(Channel, FullChannelHoldsTwentyNineAndRefusesTheThirtieth) {
  open(0);
  for (uint32_t i = 0; i < 29; i++) ASSERT_EQ(hal_mbox_post(send_, message(390, i).get(), nullptr), 0) << i;
  const fifo_control before = *controlOf(0);
  EXPECT_EQ(hal_mbox_post(send_, message(390, 29).get(), nullptr), MBOX_HAL_ERR_FULL);
  EXPECT_EQ(hal_mbox_write_msg(message(390, 29).get(), MBOX_LINUX_PROCESSOR), -2);
  EXPECT_EQ(controlOf(0)->write_index, before.write_index);
  EXPECT_EQ(controlOf(0)->read_index, before.read_index);
  EXPECT_TRUE(notified.empty());

  const MboxFifo fromCore = linuxEnd(0);
  EXPECT_EQ(mbox_fifo_count(&fromCore), 29);
  auto got = message(0, 0);
  for (uint32_t i = 0; i < 29; i++) {
    ASSERT_EQ(mbox_fifo_get(&fromCore, got.get(), nullptr), MBOX_FIFO_OK);
    EXPECT_EQ(got->packet.cookie, i) << "in order";
  }
  EXPECT_EQ(mbox_fifo_get(&fromCore, got.get(), nullptr), MBOX_FIFO_EMPTY);
}

TEST_F(Channel, IndicesWrapAfterTheLastSlot) {
  open(1);
  controlOf(MBOX_RECV_CHANNEL(1))->read_index = 29;
  controlOf(MBOX_RECV_CHANNEL(1))->write_index = 29;
  const MboxFifo toCore = linuxEnd(MBOX_RECV_CHANNEL(1));
  auto got = message(0, 0);
  for (uint32_t cookie : {1u, 2u}) {
    ASSERT_EQ(mbox_fifo_put(&toCore, message(2, cookie).get()), MBOX_FIFO_OK);
    ASSERT_EQ(hal_mbox_read(recv_, got.get()), MBOX_HAL_OK);
    EXPECT_EQ(got->packet.cookie, cookie);
  }
  EXPECT_EQ(controlOf(MBOX_RECV_CHANNEL(1))->read_index, 1u);
  EXPECT_EQ(controlOf(MBOX_RECV_CHANNEL(1))->write_index, 1u);
}

TEST_F(Channel, PayloadSizeLimits) {
  open(3);
  struct Case {
    uint32_t payloadSize;
    int result;
  };
  for (const Case &c : {Case{16400, MBOX_HAL_OK}, Case{16401, MBOX_HAL_ERR_PARAM}, Case{0xFFFFFFF0u, MBOX_HAL_ERR_PARAM}}) {
    EXPECT_EQ(fifo_write(message(390, 1, c.payloadSize).get(), send_), c.result) << c.payloadSize;
  }
  EXPECT_EQ(get_mbox_message_size(message(390, 1, 16400).get()), 16448u);
  EXPECT_EQ(fifo_write(nullptr, send_), MBOX_HAL_ERR_PARAM);
  EXPECT_EQ(hal_mbox_post(nullptr, message(1, 1).get(), nullptr), MBOX_HAL_ERR_NOCTRL);
  const MboxFifo fromCore = linuxEnd(MBOX_SEND_CHANNEL(3));
  EXPECT_EQ(mbox_fifo_count(&fromCore), 1);
}

// What Linux may leave in the receive channel: slots claiming more than they hold are skipped
// (the messages behind them still arrive), indices out of range are refused without a copy.
TEST_F(Channel, HostileReceiveChannelNeverWedgesIt) {
  open(0);
  const MboxFifo toCore = linuxEnd(MBOX_RECV_CHANNEL(0));
  fifo_control *ctrl = controlOf(MBOX_RECV_CHANNEL(0));
  auto got = message(0, 0);

  for (uint32_t claimed : {16401u, 0xFFFFFFD1u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(claimed);
    ASSERT_EQ(mbox_fifo_put(&toCore, message(2, 1).get()), MBOX_FIFO_OK);
    ASSERT_EQ(mbox_fifo_put(&toCore, message(2, 2).get()), MBOX_FIFO_OK);
    // Rewrite the first one's size behind the writer's back.
    auto *slot = reinterpret_cast<MboxPostMsg *>(toCore.slots + (ctrl->write_index + 28) % 30 * MBOX_ITEM_SIZE);
    slot->packet.payload_size = claimed;
    ASSERT_EQ(hal_mbox_read(recv_, got.get()), MBOX_HAL_OK);
    EXPECT_EQ(got->packet.cookie, 2u);
    EXPECT_EQ(hal_mbox_read(recv_, got.get()), MBOX_HAL_ERR_EMPTY);
  }

  // Linux's write index out of range: refused until Linux mends it. The firmware's own read
  // index out of range: it restarts at Linux's write index, the channel empty.
  struct Index {
    uint32_t read, write;
    int result;
    uint32_t readAfter;
  };
  for (const Index &bad : {Index{0, 30, MBOX_HAL_ERR_PARAM, 0}, Index{30, 0, MBOX_HAL_ERR_EMPTY, 0},
                           Index{0, 0xFFFFFFFFu, MBOX_HAL_ERR_PARAM, 0}, Index{0x80000000u, 5, MBOX_HAL_ERR_EMPTY, 5},
                           Index{31, 0xFFFFFFFFu, MBOX_HAL_ERR_PARAM, 31}}) {
    ctrl->read_index = bad.read;
    ctrl->write_index = bad.write;
    std::memset(got.get(), 0, sizeof(MboxPostMsg));
    EXPECT_EQ(hal_mbox_read(recv_, got.get()), bad.result) << bad.read << " " << bad.write;
    EXPECT_EQ(got->msg_id, 0u) << "nothing copied";
    EXPECT_EQ(ctrl->read_index, bad.readAfter) << bad.read << " " << bad.write;
    EXPECT_EQ(ctrl->write_index, bad.write) << "Linux's index is Linux's";
  }
  // The firmware's send channel refuses the same way when Linux corrupts its read index, and
  // restarts its own write index when that one is out of range.
  fifo_control *sendCtrl = controlOf(MBOX_SEND_CHANNEL(0));
  sendCtrl->read_index = 31;
  EXPECT_EQ(fifo_write(message(390, 1).get(), send_), MBOX_HAL_ERR_PARAM);
  sendCtrl->read_index = 7;
  sendCtrl->write_index = 0x40;
  EXPECT_EQ(fifo_write(message(390, 1).get(), send_), MBOX_HAL_OK);
  EXPECT_EQ(sendCtrl->write_index, 8u);

  // Once Linux puts the indices right, the channel works again.
  ctrl->read_index = ctrl->write_index = 4;
  ASSERT_EQ(mbox_fifo_put(&toCore, message(2, 9).get()), MBOX_FIFO_OK);
  ASSERT_EQ(hal_mbox_read(recv_, got.get()), MBOX_HAL_OK);
  EXPECT_EQ(got->packet.cookie, 9u);
}

}  // namespace

namespace {

// Payload access by offset copies whole records or nothing: a range that reaches past the
// payload buffer (or wraps around) is refused and leaves both sides as they were.
TEST(PayloadAccess, RecordsInsideThePayloadOnly) {
  struct Case {
    uint32_t offset, size;
    bool ok;
  };
  const Case cases[] = {
      {0, 4, true},
      {MBOX_MAX_PAYLOAD - 8, 8, true},
      {MBOX_MAX_PAYLOAD, 0, true},
      {MBOX_MAX_PAYLOAD - 7, 8, false},
      {MBOX_MAX_PAYLOAD + 1, 0, false},
      {8, 0xFFFFFFFCu, false},
      {0xFFFFFFFCu, 8, false},
  };
  auto packet = std::make_unique<payload_template>();
  for (const Case &c : cases) {
    std::vector<uint8_t> in(c.ok ? c.size : 8, 0xA5), out(in.size(), 0);
    memset(packet.get(), 0, sizeof *packet);
    EXPECT_EQ(mbox_payload_set(packet.get(), c.offset, in.data(), c.size), c.ok ? 0 : -1) << c.offset;
    EXPECT_EQ(mbox_payload_get(packet.get(), c.offset, out.data(), c.size), c.ok ? 0 : -1) << c.offset;
    if (c.ok) {
      EXPECT_EQ(out, in) << c.offset;
    } else {
      EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0)) << c.offset;
      const payload_template zero{};
      EXPECT_EQ(memcmp(packet.get(), &zero, sizeof zero), 0) << c.offset;
    }
  }
}

TEST(PayloadAccess, TypedRecordsAndTheInstanceWord) {
  struct Record {
    uint32_t a;
    uint16_t b;
    uint8_t c[2];
  };
  auto packet = std::make_unique<payload_template>();
  memset(packet.get(), 0, sizeof *packet);
  ASSERT_TRUE(mbox_payload_set(*packet, MBOX_INSTANCE_WORD_OFFSET, uint32_t{95}));
  ASSERT_TRUE(mbox_payload_set(*packet, 5, Record{0x11223344, 0x5566, {7, 8}}));  // unaligned
  EXPECT_EQ(mbox_instance_of(packet.get()), 95u);
  Record r{};
  ASSERT_TRUE(mbox_payload_get(*packet, 5, &r));
  EXPECT_EQ(r.a, 0x11223344u);
  EXPECT_EQ(r.b, 0x5566u);
  EXPECT_EQ(r.c[1], 8u);
  EXPECT_EQ(packet->payload[5], 0x44u);  // little-endian words, as on the wire
  EXPECT_FALSE(mbox_payload_get(*packet, MBOX_MAX_PAYLOAD - 4, &r));
  EXPECT_FALSE(mbox_payload_set(*packet, MBOX_MAX_PAYLOAD - 4, r));
}

}  // namespace

// The mailbox module in the guest, with the test playing the firmware core on the SoC memory:
// the user-space devices, the kernel clients' commands (through the module's test hook), and
// hostile contents of the shared channels.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fw_end.h"
#include "guest_env.h"
#include "mbox_cmd_list.h"
#include "soc/wait_dev.h"

namespace {

const std::string kHook = "/sys/kernel/debug/ovra_postbox/send";
// Tests write this parameter to shorten the wait for a reply, or to lengthen it again.
const std::string kTimeout = "/sys/module/ovra_postbox/parameters/reply_timeout_ms";

std::string device(unsigned rpu)
{
    return "/dev/mailbox_dev_" + std::to_string(rpu);
}

std::unique_ptr<Payload_packet> user_command(uint32_t cmd_id, uint32_t cookie, uint32_t payload_size)
{
    auto p = std::make_unique<Payload_packet>();
    p->type = CMD;
    p->cmd_id = cmd_id;
    p->cookie = cookie;
    p->payload_size = payload_size;
    for (uint32_t i = 0; i < payload_size; ++i) {
        // Bytes run 0, 3, 6 and wrap past 255, so byte 86 is 2. The pattern differs from the one
        // fw::command writes, which keeps the two directions apart.
        p->payload_data[i] = static_cast<uint8_t>(i * 3);
    }
    return p;
}

class Postbox : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs; that is why it tests
        // fd_ before closing.
        ASSERT_TRUE(end_.mapped());
        ASSERT_TRUE(guest::load_module("ovra_postbox", params()));
    }
    // The test's commands alone: the initialise-firmware command at load has its own test.
    virtual std::string params() const { return "init_firmware=0"; }
    void TearDown() override
    {
        if (fd_ >= 0) {
            // Closed before the unload, because an open file can keep a module in use.
            close(fd_);
        }
        guest::unload_module("ovra_postbox");
    }

    void open_device(unsigned rpu, int flags = 0)
    {
        fd_ = open(device(rpu).c_str(), O_RDWR | flags);
        ASSERT_GE(fd_, 0) << device(rpu) << ": " << strerror(errno);
    }

    // One read of the device: its result, and the packet in `got`.
    ssize_t read_packet(response_user_packet& got) const { return read(fd_, &got, sizeof(got)); }

    // Waits for the next packet of the device; false when none came.
    bool next_packet(response_user_packet& got, int timeout_ms = 10000) const
    {
        pollfd p{fd_, POLLIN, 0};
        // A packet counts only when read whole; a timeout, a poll error and a short read all give
        // false.
        return poll(&p, 1, timeout_ms) == 1 && read_packet(got) == ssize_t(sizeof(got));
    }

    fw::End end_;
    int fd_ = -1;
};

// Loaded as the firmware cores see it: every core that has channels gets the initialise
// command (instance 0) and the module takes its answer; the others get nothing.
TEST(PostboxInit, EachServedCoreIsInitialisedAtLoad)
{
    fw::End end;
    ASSERT_TRUE(end.mapped());
    // chanless_rpus is a bit mask: 2 is bit 1, so core 1 has no channels. With num_rpus=3 core 3
    // is out of range as well, which leaves cores 0 and 2 to be served.
    ASSERT_TRUE(guest::load_module("ovra_postbox", "num_rpus=3 chanless_rpus=2"));
    guest::KernelLog log;
    for (unsigned rpu : {0u, 2u}) {
        fw::Msg cmd = end.take(rpu, 5000);
        ASSERT_TRUE(cmd) << "core " << rpu;
        EXPECT_EQ(cmd->msg_id, uint32_t(APU_2_RPU_MB_CMB_INIT_FIRMWARE));
        EXPECT_EQ(cmd->packet.payload_size, 4u);
        // Starts as all ones, so that the comparison with 0 can only pass on bytes that came from
        // the payload.
        uint32_t instance = ~0u;
        std::memcpy(&instance, cmd->packet.payload, 4);
        EXPECT_EQ(instance, 0u);
        ASSERT_EQ(end.send(rpu, *fw::reply_to(*cmd, MB_CMD_GET_SUCCESS, 0)), MBOX_FIFO_OK);
    }
    // The silent cores are checked after the served ones have answered, with a short wait because
    // null is the expected outcome.
    EXPECT_FALSE(end.take(1, 200));
    EXPECT_FALSE(end.take(3, 200));
    guest::unload_module("ovra_postbox");
    // Both answers were taken by their waits: no late reply, no time-out.
    const std::string text = log.since();
    EXPECT_NE(text.find("core 0: firmware initialised"), std::string::npos) << text;
    EXPECT_NE(text.find("core 2: firmware initialised"), std::string::npos) << text;
    // The bare word "reply" covers the messages for a late reply and for a missing one alike.
    EXPECT_EQ(text.find("reply"), std::string::npos) << text;
}

// Each core's device writes into that core's receive channel and rings its IPI channel on
// Linux's bit.
struct CoreCase {
    const char* name;
    unsigned rpu;
    unsigned channel;   // the core's receive channel
    uint32_t linux_bit; // Linux's bit in the core's IPI status
};

// Runs each test below once per CoreCase, with the module loaded afresh each time.
class PostboxCore : public Postbox, public testing::WithParamInterface<CoreCase> {};

TEST_P(PostboxCore, CommandReachesTheChannelAsTheFirmwareReadsIt)
{
    const CoreCase& c = GetParam();
    open_device(c.rpu);
    // A bit left set from before would hide whether the write sets it. The doorbell is read only
    // afterwards, because clearing the status moves it too.
    end_.ipi_clear_status(fw::core_ipi(c.rpu), c.linux_bit);
    const uint32_t bell = end_.ipi_doorbell(fw::core_ipi(c.rpu));
    auto cmd = user_command(66, 7, 6);
    ASSERT_EQ(write(fd_, cmd.get(), sizeof(*cmd)), ssize_t(sizeof(*cmd)));

    // 0x280 is bits 7 and 9, the two channels Linux answers on, so this also shows that the other
    // one was not raised.
    EXPECT_EQ(end_.ipi_status(fw::core_ipi(c.rpu)) & 0x280u, c.linux_bit);
    EXPECT_NE(end_.ipi_doorbell(fw::core_ipi(c.rpu)), bell);
    const fifo_control& ctrl = end_.control(c.channel);
    // Exactly one message is queued, with the modulo covering a wrap at the last slot. This has to
    // be checked before take() moves the read index.
    ASSERT_EQ(ctrl.write_index, (ctrl.read_index + 1) % MBOX_ITEM_TOTAL);
    fw::Msg msg = end_.take(c.rpu);
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->flag, 0u);
    EXPECT_EQ(msg->msg_id, 66u);
    EXPECT_EQ(msg->length, 6u + MBOX_MSG_HEADER_SIZE);
    EXPECT_EQ(msg->packet.type, uint32_t(CMD));
    EXPECT_EQ(msg->packet.cookie, 7u);
    EXPECT_EQ(msg->packet.payload_size, 6u);
    EXPECT_EQ(fw::hex(msg->packet.payload, 6), fw::hex(cmd->payload_data, 6));
}

TEST_P(PostboxCore, FirmwareTriggerIsAcknowledged)
{
    const CoreCase& c = GetParam();
    const uint32_t bit = 1u << fw::core_ipi(c.rpu);
    // Raises the bit with no message behind it; the module has to clear it even when the channel
    // turns out empty.
    end_.ipi_set_status(fw::linux_ipi(c.rpu), bit);
    EXPECT_TRUE(end_.wait_status_clear(fw::linux_ipi(c.rpu), bit));
}

// A core's receive channel is 2 * rpu + 1, so core 2 has channel 5. Linux's bit is 1 << 7 = 0x80
// for cores 0 and 1, and 1 << 9 = 0x200 for cores 2 and 3.
INSTANTIATE_TEST_SUITE_P(Postbox, PostboxCore,
                         testing::Values(CoreCase{"Core6", 0, 1, 0x80}, CoreCase{"Core8", 2, 5, 0x200},
                                         CoreCase{"Core9", 3, 7, 0x200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Postbox, ReplyReachesTheReaderThatSentTheCommand)
{
    open_device(1);
    auto cmd = user_command(67, 12, 40);
    ASSERT_EQ(write(fd_, cmd.get(), sizeof(*cmd)), ssize_t(sizeof(*cmd)));
    fw::Msg got = end_.take(1);
    ASSERT_TRUE(got);
    fw::Msg reply = fw::reply_to(*got, MB_CMD_GET_SUCCESS, 0);
    // Byte 5 of the command was 0x0f. Changing it makes the reply differ from the command, so
    // handing the command's own payload back would not pass.
    reply->packet.payload[5] = 0x5a;
    ASSERT_EQ(end_.send(1, *reply), MBOX_FIFO_OK);

    response_user_packet packet{};
    ASSERT_TRUE(next_packet(packet));
    EXPECT_EQ(packet.cmdid, uint32_t(MB_CMD_GET_SUCCESS));
    EXPECT_EQ(packet.data, 0u);
    EXPECT_EQ(packet.payload_pkt.type, uint32_t(RESP));
    EXPECT_EQ(packet.payload_pkt.cookie, 12u);
    EXPECT_EQ(packet.payload_pkt.payload_size, 40u);
    EXPECT_EQ(packet.payload_pkt.resp_field.processed_cmdid, 67u);
    EXPECT_EQ(packet.payload_pkt.resp_field.error_subcode_t, 0u);
    EXPECT_EQ(fw::hex(packet.payload_pkt.payload, 40), fw::hex(reply->packet.payload, 40));
    // Nothing of an earlier, longer message shows behind the payload.
    EXPECT_EQ(fw::hex(packet.payload_pkt.payload + 40, 8), std::string(16, '0'));
}

TEST_F(Postbox, FirmwareCommandReachesTheReader)
{
    open_device(0, O_NONBLOCK);
    response_user_packet packet{};
    // With nothing queued, a non-blocking read fails at once instead of waiting.
    EXPECT_EQ(read_packet(packet), -1);
    EXPECT_EQ(errno, EAGAIN);
    fw::Msg cmd = fw::command(392, 9, 20);
    ASSERT_EQ(end_.send(0, *cmd), MBOX_FIFO_OK);

    ASSERT_TRUE(next_packet(packet));
    EXPECT_EQ(packet.cmdid, 392u);
    EXPECT_EQ(packet.payload_pkt.type, uint32_t(CMD));
    EXPECT_EQ(packet.payload_pkt.cookie, 9u);
    EXPECT_EQ(fw::hex(packet.payload_pkt.payload, 20), fw::hex(cmd->packet.payload, 20));
}

TEST_F(Postbox, ReplyToAnEarlierOpenerIsDiscarded)
{
    guest::KernelLog log;
    open_device(0, O_NONBLOCK);
    auto cmd = user_command(40, 3, 8);
    ASSERT_EQ(write(fd_, cmd.get(), sizeof(*cmd)), ssize_t(sizeof(*cmd)));
    // The sender goes away with its command unanswered. It must be closed before the next open,
    // since the device takes one opener at a time, as the refused second open shows.
    close(fd_);
    open_device(0, O_NONBLOCK);
    int second = open(device(0).c_str(), O_RDWR);
    EXPECT_EQ(second, -1);
    EXPECT_EQ(errno, EBUSY);

    fw::Msg got = end_.take(0);
    ASSERT_TRUE(got);
    ASSERT_EQ(end_.send(0, *fw::reply_to(*got, MB_CMD_RES_SUCCESS, 0)), MBOX_FIFO_OK);
    // Sent behind the stale reply. If that reply had been queued for the new opener, it would be
    // read first and the command id would not be 390.
    ASSERT_EQ(end_.send(0, *fw::command(390, 4, 4)), MBOX_FIFO_OK);
    response_user_packet packet{};
    ASSERT_TRUE(next_packet(packet));
    EXPECT_EQ(packet.cmdid, 390u);
    EXPECT_NE(log.since().find("discarded: late reply"), std::string::npos);
}

// Writes the device refuses; nothing reaches the channel.
struct BadWrite {
    const char* name;
    size_t bytes;
    uint32_t type;
    uint32_t payload_size;
};

class PostboxBadWrite : public Postbox, public testing::WithParamInterface<BadWrite> {};

TEST_P(PostboxBadWrite, IsRefused)
{
    const BadWrite& c = GetParam();
    open_device(2);
    // Eight bytes larger than a packet, so that the write of one byte too many still reads from
    // memory the test owns.
    std::vector<uint8_t> buf(sizeof(Payload_packet) + 8, 0);
    auto* p = reinterpret_cast<Payload_packet*>(buf.data());
    p->type = c.type;
    p->cmd_id = 66;
    p->payload_size = c.payload_size;
    // Compared again after the write, to show that the refusal came before anything was published
    // to the core.
    const uint32_t before = end_.control(MBOX_RECV_CHANNEL(2)).write_index;
    EXPECT_EQ(write(fd_, buf.data(), c.bytes), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(end_.control(MBOX_RECV_CHANNEL(2)).write_index, before);
}

// Each case breaks one limit, mostly by the smallest step: 27 bytes is one less than the 28-byte
// head, and a write of 28 + 50 bytes claims a payload of 51.
INSTANTIATE_TEST_SUITE_P(
    Postbox, PostboxBadWrite,
    testing::Values(BadWrite{"ShorterThanTheHead", 27, CMD, 0},
                    BadWrite{"LongerThanAPacket", sizeof(Payload_packet) + 1, CMD, 4},
                    BadWrite{"UnknownType", sizeof(Payload_packet), 2, 4},
                    BadWrite{"PayloadBeyondTheSlot", sizeof(Payload_packet), CMD, MBOX_MAX_PAYLOAD + 1},
                    BadWrite{"PayloadBeyondTheWrite", 28 + 50, CMD, 51}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Postbox, ShortReadIsRefusedAndKeepsThePacket)
{
    open_device(0);
    ASSERT_EQ(end_.send(0, *fw::command(394, 51, 8)), MBOX_FIFO_OK);
    pollfd p{fd_, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 10000), 1);
    // One byte too small for a packet. The read must fail without consuming anything, so the
    // full-size read that follows still gets command 394.
    std::vector<uint8_t> small(sizeof(response_user_packet) - 1);
    EXPECT_EQ(read(fd_, small.data(), small.size()), -1);
    EXPECT_EQ(errno, EINVAL);
    response_user_packet packet{};
    ASSERT_EQ(read_packet(packet), ssize_t(sizeof(packet)));
    EXPECT_EQ(packet.cmdid, 394u);
}

TEST_F(Postbox, FullChannelPushesBackWithoutLoss)
{
    open_device(1, O_NONBLOCK);
    // One slot stays unused, because equal indices mean an empty ring; the ring is therefore full
    // after MBOX_ITEM_TOTAL - 1 messages.
    for (uint32_t i = 0; i < MBOX_ITEM_TOTAL - 1; ++i) {
        auto cmd = user_command(38, i, 13);
        ASSERT_EQ(write(fd_, cmd.get(), sizeof(*cmd)), ssize_t(sizeof(*cmd))) << i;
    }
    // The cookie has to be MBOX_ITEM_TOTAL - 1, since the loop that empties the ring expects
    // cookie i in message i.
    auto last = user_command(38, 29, 13);
    EXPECT_EQ(write(fd_, last.get(), sizeof(*last)), -1);
    EXPECT_EQ(errno, EAGAIN);
    pollfd p{fd_, POLLOUT, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0);

    // A blocking write waits until the core takes a message.
    int blocking = fcntl(fd_, F_GETFL) & ~O_NONBLOCK;
    // Changing the flag on the open descriptor keeps the same opener, so the queued commands still
    // belong to it.
    ASSERT_EQ(fcntl(fd_, F_SETFL, blocking), 0);
    // Runs in a thread of its own, because the write cannot finish until the loop below has taken
    // a message.
    auto writer = std::async(std::launch::async, [&] { return write(fd_, last.get(), sizeof(*last)); });
    // Takes one message more than the ring can hold, the last being the blocked writer's. Cookies
    // in unbroken order show that nothing was lost, doubled or overtaken.
    for (uint32_t i = 0; i < MBOX_ITEM_TOTAL; ++i) {
        fw::Msg msg = end_.take(1);
        ASSERT_TRUE(msg) << i;
        EXPECT_EQ(msg->packet.cookie, i);
    }
    EXPECT_EQ(writer.get(), ssize_t(sizeof(*last)));
}

// Damage the firmware might do to the channels. A damaged message is dropped with a report and
// the channel goes on; a good command of the firmware written afterwards still arrives.
struct Damage {
    const char* name;
    std::function<void(const fw::End&)> apply;
    std::function<void(const fw::End&)> mend;  // may be empty
    // Text that the kernel log must contain once the module has noticed the damage.
    const char* report;
};

// Edits a message in place and passes its ownership on, so that a table entry can build a damaged
// message in a single expression.
fw::Msg with(fw::Msg msg, const std::function<void(MboxPostMsg&)>& change)
{
    change(*msg);
    return msg;
}

// The two index cases need mending, because the module stops reading the channel until its indices
// are valid again; setting the damaged index equal to the intact one leaves the ring empty. The
// other cases damage a single message, which the module skips by itself. Where the claimed size is
// false, send_raw copies a fixed 64 bytes, so the claim never decides how much is copied.
const std::vector<Damage> kDamage = {
    {"WriteIndexOutOfRange", [](const fw::End& e) { e.control(MBOX_SEND_CHANNEL(0)).write_index = 200; },
     [](const fw::End& e) { e.control(MBOX_SEND_CHANNEL(0)).write_index = e.control(MBOX_SEND_CHANNEL(0)).read_index; },
     "has read index"},
    {"ReadIndexOutOfRange", [](const fw::End& e) { e.control(MBOX_SEND_CHANNEL(0)).read_index = 31; },
     [](const fw::End& e) { e.control(MBOX_SEND_CHANNEL(0)).read_index = e.control(MBOX_SEND_CHANNEL(0)).write_index; },
     "not read until its indices are mended"},
    {"PayloadLongerThanASlot",
     [](const fw::End& e) { e.send_raw(0, *with(fw::command(392, 1, 8), [](MboxPostMsg& m) { m.packet.payload_size = 20000; }), 64); },
     nullptr, "claims 20000 payload bytes"},
    {"PayloadSizeAllOnes",
     [](const fw::End& e) { e.send_raw(0, *with(fw::command(392, 1, 8), [](MboxPostMsg& m) { m.packet.payload_size = 0xffffffff; }), 64); },
     nullptr, "claims 4294967295 payload bytes"},
    {"UnknownPacketType",
     [](const fw::End& e) { e.send(0, *with(fw::command(392, 1, 8), [](MboxPostMsg& m) { m.packet.type = 9; })); },
     nullptr, "has packet type 9: dropped"},
    {"ReplyNamingNoSender",
     [](const fw::End& e) { e.send(0, *with(fw::command(0, 1, 8), [](MboxPostMsg& m) { m.packet.type = RESP; })); },
     nullptr, "names no sender: discarded"},
    {"KernelReplyWithUnknownRequest",
     [](const fw::End& e) {
         e.send(0, *with(fw::command(0, 1, 8), [](MboxPostMsg& m) {
             m.packet.type = RESP;
             m.reserved[0] = 0x4b52564f;  // a kernel request's tag
             // Names a request that nobody is waiting for, so the module treats the reply as one
             // that came too late.
             m.reserved[1] = 0xdead;
         }));
     },
     nullptr, "late reply"},
};

class PostboxDamage : public Postbox, public testing::WithParamInterface<Damage> {};

TEST_P(PostboxDamage, IsReportedAndTheChannelGoesOn)
{
    const Damage& c = GetParam();
    guest::KernelLog log;
    open_device(0);
    c.apply(end_);
    bool reported = false;
    // The module reports in its own time, so the log is looked at up to 10000 times with a
    // millisecond between looks. Mending before the report appears could remove the damage before
    // it was ever seen.
    for (int i = 0; i < 10000 && !reported; ++i) {
        reported = log.since().find(c.report) != std::string::npos;
        if (!reported) {
            usleep(1000);
        }
    }
    EXPECT_TRUE(reported) << c.report << "\n" << log.since();
    if (c.mend) {
        c.mend(end_);
    }
    ASSERT_EQ(end_.send(0, *fw::command(391, 77, 12)), MBOX_FIFO_OK);
    response_user_packet packet{};
    // The first packet to arrive must be the good command, which also shows that the damaged
    // message was not passed to the reader.
    ASSERT_TRUE(next_packet(packet));
    EXPECT_EQ(packet.cmdid, 391u);
    EXPECT_EQ(packet.payload_pkt.cookie, 77u);
}

INSTANTIATE_TEST_SUITE_P(Postbox, PostboxDamage, testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Postbox, DamagedReceiveChannelRefusesTheWrite)
{
    guest::KernelLog log;
    open_device(3);
    fifo_control& ctrl = end_.control(MBOX_RECV_CHANNEL(3));
    const uint32_t w = ctrl.write_index;
    // An index outside the ring, so the write fails with EIO, unlike the EAGAIN that a full ring
    // gives a non-blocking writer.
    ctrl.read_index = 30;
    auto cmd = user_command(2, 1, 92);
    EXPECT_EQ(write(fd_, cmd.get(), sizeof(*cmd)), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(ctrl.write_index, w);
    EXPECT_NE(log.since().find("command 2 not sent"), std::string::npos);
    // Equal indices make the ring empty and valid again. The same command then goes through, so
    // the earlier failure left the device usable.
    ctrl.read_index = w;
    EXPECT_EQ(write(fd_, cmd.get(), sizeof(*cmd)), ssize_t(sizeof(*cmd)));
}

// A kernel client's command, made through the test hook while this test answers as the core.
struct Hook {
    // Holds the hook's write, which returns only when the command is answered or times out. The
    // future comes from std::async, so destroying it waits for the call; a test that stops early
    // still does not unload the module under it.
    std::future<int> call;
    static Hook start(const std::string& request)
    {
        // The request is captured by value, because the thread may still need it after the
        // caller's string is gone.
        return Hook{std::async(std::launch::async, [request] { return guest::write_file(kHook, request); })};
    }
    // The report of the finished call: "result <r>" and "payload <hex>".
    std::string report()
    {
        // Waits for the write to end, so that the report read next belongs to this call. A future
        // can be read only once, so report() may be called once per Hook.
        EXPECT_EQ(call.get(), 0);
        return guest::read_file(kHook);
    }
};

struct Exchange {
    const char* name;
    // Replies the core makes of the command, in order.
    std::vector<std::function<fw::Msg(const MboxPostMsg&)>> replies;
    // Compared with the whole first line including its newline, so "result 1" cannot pass for
    // "result 13".
    const char* result;   // the report's result line
    const char* logged;   // a kernel message the exchange leaves, or null
};

fw::Msg ack(const MboxPostMsg& cmd, uint32_t result)
{
    return fw::reply_to(cmd, MB_CMD_RES_SUCCESS, result);
}

// Replies that must be ignored carry result 1, so accepting one by mistake would show in the
// report. The word 0xfffffff4 would read as -12 in an int and look like a kernel error, so it is
// expected to be capped at 2147483647. The result -110 is -ETIMEDOUT.
const std::vector<Exchange> kExchanges = {
    {"Success", {[](const MboxPostMsg& c) { return ack(c, 0); }}, "result 0\n", nullptr},
    {"FirmwareFailure", {[](const MboxPostMsg& c) { return ack(c, 13); }}, "result 13\n", nullptr},
    {"ResultWordBeyondAnInt", {[](const MboxPostMsg& c) { return ack(c, 0xfffffff4); }},
     "result 2147483647\n", nullptr},
    {"OtherCookieThenItsReply",
     {[](const MboxPostMsg& c) { return with(ack(c, 1), [](MboxPostMsg& m) { m.packet.cookie++; }); },
      [](const MboxPostMsg& c) { return ack(c, 0); }},
     "result 0\n", "does not answer command 13 (cookie 41): discarded"},
    {"OtherCommandThenItsReply",
     {[](const MboxPostMsg& c) {
          return with(ack(c, 1), [](MboxPostMsg& m) { m.packet.resp_field.processed_cmdid = 14; });
      },
      [](const MboxPostMsg& c) { return ack(c, 0); }},
     "result 0\n", "(type 1, command 14, cookie 41) does not answer"},
    {"NoReplyTimesOut", {}, "result -110\n", "no reply to command 13 (cookie 41) within 300 ms"},
};

class PostboxKernelClient : public Postbox, public testing::WithParamInterface<Exchange> {};

TEST_P(PostboxKernelClient, AckedCommandWaitsForItsReply)
{
    const Exchange& c = GetParam();
    guest::KernelLog log;
    // Set before the command starts; it keeps the case without a reply short, and its log message
    // quotes the 300 ms.
    ASSERT_EQ(guest::write_file(kTimeout, "300"), 0);
    // The fields are core 1, ISP 5, command 13, cookie 41 and 8 payload bytes.
    Hook hook = Hook::start("acked 1 5 13 41 8");
    fw::Msg cmd = end_.take(1);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->msg_id, 13u);
    EXPECT_EQ(cmd->packet.cookie, 41u);
    // The instance word is 5 * 16 = 80 = 0x50, stored low byte first as 50000000; the bytes 00 01
    // 02 03 follow from offset 4.
    EXPECT_EQ(fw::hex(cmd->packet.payload, 8), "5000000000010203");
    for (const auto& make : c.replies) {
        // Each reply is made from the same received command, so it carries that command's reserved
        // words and differs only where the table changes it.
        ASSERT_EQ(end_.send(1, *make(*cmd)), MBOX_FIFO_OK);
    }
    std::string report = hook.report();
    EXPECT_EQ(report.substr(0, report.find('\n') + 1), c.result);
    if (c.logged != nullptr) {
        EXPECT_NE(log.since().find(c.logged), std::string::npos) << c.logged << "\n" << log.since();
    }
}

INSTANTIATE_TEST_SUITE_P(Postbox, PostboxKernelClient, testing::ValuesIn(kExchanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Postbox, DataCommandReturnsTheAnswerInThePacket)
{
    Hook hook = Hook::start("data 2 0 46 5 12");
    fw::Msg cmd = end_.take(2);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->msg_id, 46u);
    fw::Msg reply = fw::reply_to(*cmd, MB_CMD_GET_SUCCESS, 0);
    // Replaces the eight bytes after the instance word. The hook had sent 00 to 07 there, so
    // finding ee in the report shows that the answer was copied back into the caller's packet.
    std::memset(reply->packet.payload + 4, 0xee, 8);
    ASSERT_EQ(end_.send(2, *reply), MBOX_FIFO_OK);
    EXPECT_EQ(hook.report(), "result 0\npayload 00000000eeeeeeeeeeeeeeee\n");
}

TEST_F(Postbox, LateReplyIsDiscardedAndTheNextCommandGetsItsOwn)
{
    guest::KernelLog log;
    ASSERT_EQ(guest::write_file(kTimeout, "200"), 0);
    // Nobody plays the core here, so the call runs into its 200 ms limit. The first 12 characters
    // are the result line with its newline.
    EXPECT_EQ(Hook::start("data 0 1 20 1 8").report().substr(0, 12), "result -110\n");
    // Raised again before the second command, which must not time out while its two replies are
    // being prepared.
    ASSERT_EQ(guest::write_file(kTimeout, "10000"), 0);
    Hook second = Hook::start("data 0 1 20 2 8");
    // The command that timed out is still in the ring, so it comes out ahead of the new one.
    fw::Msg first = end_.take(0);
    fw::Msg next = end_.take(0);
    ASSERT_TRUE(first && next);
    ASSERT_EQ(first->packet.cookie, 1u);
    ASSERT_EQ(next->packet.cookie, 2u);
    fw::Msg late = fw::reply_to(*first, MB_CMD_GET_SUCCESS, 0);
    std::memset(late->packet.payload + 4, 0x11, 4);
    fw::Msg own = fw::reply_to(*next, MB_CMD_GET_SUCCESS, 0);
    std::memset(own->packet.payload + 4, 0x22, 4);
    // Both replies name command 20 and the late one arrives first. Matching by command alone would
    // return the 0x11 bytes; the report must show 0x22 behind the instance word 1 * 16 = 0x10.
    ASSERT_EQ(end_.send(0, *late), MBOX_FIFO_OK);
    ASSERT_EQ(end_.send(0, *own), MBOX_FIFO_OK);
    EXPECT_EQ(second.report(), "result 0\npayload 1000000022222222\n");
    EXPECT_NE(log.since().find("late reply to command 20 (cookie 1) discarded"), std::string::npos);
}

// The guest's wait device on the words of the IPI state, as the core processes sleep and wake
// on them (their /dev/mem takes no futex).
class SocWait : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(end_.mapped()); }

    // A word of the IPI slice that no channel uses.
    uint32_t* scratch() const { return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(&end_.ipi()) + 0xffc); }

    // Wakes the word every few milliseconds until stopped: a wake that comes before the
    // sleeper is asleep is not lost to the test.
    struct Waker {
        Waker(const fw::End& end, uint32_t* word, bool change)
            : thread([&end, word, change, this] {
                  // The word changes once, before the first wake, so a sleeper woken by this
                  // thread finds the new value.
                  if (change) {
                      __atomic_fetch_add(word, 1, __ATOMIC_SEQ_CST);
                  }
                  while (!stop) {
                      end.wake(word);
                      std::this_thread::sleep_for(std::chrono::milliseconds(20));
                  }
              })
        {
        }
        ~Waker()
        {
            // Stops and joins before the Waker is gone, because the thread uses its stop flag as
            // well as the End and the word passed in.
            stop = true;
            thread.join();
        }
        // Declared before the thread, so it is initialised by the time the thread starts and reads
        // it.
        std::atomic<bool> stop{false};
        std::thread thread;
    };

    fw::End end_;
};

struct SleepCase {
    const char* name;
    int seen_offset;    // seen = the word's value + this
    int timeout_ms;
    bool waker, change; // a waker thread, and whether it changes the word first
    int result;
};

class SocWaitSleep : public SocWait, public testing::WithParamInterface<SleepCase> {};

TEST_P(SocWaitSleep, EndsAsTheWordAndItsWakesSay)
{
    const SleepCase& c = GetParam();
    uint32_t* word = scratch();
    // Read before any waker starts, so a change made by the waker always counts as news against
    // seen.
    const uint32_t seen = __atomic_load_n(word, __ATOMIC_SEQ_CST) + uint32_t(c.seen_offset);
    std::unique_ptr<Waker> waker;
    if (c.waker) {
        waker = std::make_unique<Waker>(end_, word, c.change);
    }
    EXPECT_EQ(end_.sleep(word, seen, c.timeout_ms), c.result);
}

// The first case has no time limit and ends only because seen already differs from the word. The
// last returns 0 although the word never changed, so a return of 0 does not prove a change and a
// caller has to read the word again.
INSTANTIATE_TEST_SUITE_P(SocWait, SocWaitSleep,
                         testing::Values(SleepCase{"WordAlreadyMoved", 1, -1, false, false, 0},
                                         SleepCase{"NothingWithinTheTimeout", 0, 50, false, false, -ETIMEDOUT},
                                         SleepCase{"WakeAfterAChange", 0, 10000, true, true, 0},
                                         SleepCase{"WakeOfAnUnchangedWord", 0, 10000, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SocWait, BadRequestsAreRefused)
{
    const uint64_t state = SOC_DEVICE_STATE_PA, end = state + SOC_DEVICE_STATE_SIZE;
    struct Bad {
        const char* name;
        unsigned long request;
        uint64_t phys;
        uint32_t flags;
        bool null_argument;
        int error;
    };
    // Covers both edges of the state and the far end of the address range: ~0ull - 3 is aligned,
    // but adding the four bytes of a word wraps to 0, so a bounds check made by that addition
    // would let it through.
    const Bad cases[] = {
        {"UnalignedSleep", SOC_WAIT_IOC_SLEEP, state + 2, 0, false, EINVAL},
        {"SleepBelowTheState", SOC_WAIT_IOC_SLEEP, state - 4, 0, false, EINVAL},
        {"SleepAcrossItsEnd", SOC_WAIT_IOC_SLEEP, end - 2, 0, false, EINVAL},
        {"SleepBeyondIt", SOC_WAIT_IOC_SLEEP, end, 0, false, EINVAL},
        {"SleepFarBeyond", SOC_WAIT_IOC_SLEEP, ~0ull - 3, 0, false, EINVAL},
        {"SleepWithFlags", SOC_WAIT_IOC_SLEEP, state, 1, false, EINVAL},
        {"SleepWithoutItsArgument", SOC_WAIT_IOC_SLEEP, 0, 0, true, EFAULT},
        {"UnalignedWake", SOC_WAIT_IOC_WAKE, state + 1, 0, false, EINVAL},
        {"WakeBeyondTheState", SOC_WAIT_IOC_WAKE, end, 0, false, EINVAL},
        {"WakeWithoutItsArgument", SOC_WAIT_IOC_WAKE, 0, 0, true, EFAULT},
        {"UnknownRequest", _IOW('S', 9, uint64_t), state, 0, false, ENOTTY},
    };
    for (const Bad& c : cases) {
        soc_wait_sleep sleep{};
        sleep.phys = c.phys;
        sleep.seen = ~__atomic_load_n(scratch(), __ATOMIC_SEQ_CST);
        sleep.flags = c.flags;
        // A request accepted by mistake would return at once rather than hang the test.
        sleep.timeout_ns = 0;
        uint64_t phys = c.phys;
        void* argument = c.null_argument ? nullptr
                         : c.request == SOC_WAIT_IOC_SLEEP ? static_cast<void*>(&sleep)
                                                           : static_cast<void*>(&phys);
        // Cleared for each case, so that an error left by the previous one cannot satisfy the
        // check.
        errno = 0;
        EXPECT_EQ(ioctl(end_.wait_fd(), c.request, argument), -1) << c.name;
        EXPECT_EQ(errno, c.error) << c.name;
    }
    // The last word of the state is a word of it.
    uint64_t last = end - 4;
    // The counterpart to the refused addresses: end - 4 is the highest aligned word that still
    // fits, so the limit is not one word too strict.
    EXPECT_EQ(ioctl(end_.wait_fd(), SOC_WAIT_IOC_WAKE, &last), 0);
}

// A bounded random run: requests, addresses in, around and far from the state, flags, seen
// values and short time-outs. Nothing may oops (the kernel-log check), and the device serves on.
TEST_F(SocWait, RandomRequestsLeaveTheDeviceServing)
{
    // Besides the two real requests, the list holds encodings with other numbers, directions or
    // argument types.
    const unsigned long requests[] = {SOC_WAIT_IOC_SLEEP, SOC_WAIT_IOC_WAKE, _IOW('S', 3, uint64_t),
                                      _IOR('S', 1, soc_wait_sleep), _IOW('S', 1, uint32_t)};
    // The seed is fixed, so every run makes the same sequence of requests.
    std::mt19937_64 rng(20261219);
    for (int n = 0; n < 2000; ++n) {
        soc_wait_sleep arg{};
        const uint64_t near[] = {SOC_DEVICE_STATE_PA, SOC_DEVICE_STATE_PA + SOC_DEVICE_STATE_SIZE, 0, ~0ull};
        // Moves each address by -32 to 31 bytes. The arithmetic is unsigned and wraps, so going
        // below 0 lands at the top of the range.
        arg.phys = near[rng() % std::size(near)] + (rng() % 64) - 32;
        if (rng() % 4 == 0) {
            arg.phys = rng();
        }
        arg.seen = static_cast<uint32_t>(rng());
        arg.flags = rng() % 8 == 0 ? static_cast<uint32_t>(rng()) : 0;
        // Always under a millisecond and never negative, so no sleep is unlimited and the 2000
        // rounds together ask for less than two seconds of waiting.
        arg.timeout_ns = static_cast<int64_t>(rng() % 1000000);
        const unsigned long req = requests[rng() % std::size(requests)];
        // The result is ignored, since valid and invalid requests are mixed; what counts is that
        // the device still serves the sleep below.
        ioctl(end_.wait_fd(), req, rng() % 16 == 0 ? nullptr : &arg);
    }
    uint32_t* word = scratch();
    const uint32_t seen = __atomic_load_n(word, __ATOMIC_SEQ_CST);
    Waker waker(end_, word, true);
    EXPECT_EQ(end_.sleep(word, seen, 10000), 0);
}

// Our ring of a core wakes the process sleeping on its doorbell.
TEST_F(Postbox, CommandWakesTheCoreSleepingOnItsDoorbell)
{
    open_device(0);
    uint32_t* bell = &end_.ipi().doorbell[fw::core_ipi(0)];
    // Taken before the command is written; a later reading could already include the ring, and the
    // sleep would then wait for another one.
    const uint32_t seen = __atomic_load_n(bell, __ATOMIC_SEQ_CST);
    auto slept = std::async(std::launch::async, [&] { return end_.sleep(bell, seen, 10000); });
    // Asleep before the ring, so that only its wake can end the sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto cmd = user_command(66, 3, 4);
    ASSERT_EQ(write(fd_, cmd.get(), sizeof(*cmd)), ssize_t(sizeof(*cmd)));
    // A lost wake would show here as -ETIMEDOUT after ten seconds.
    EXPECT_EQ(slept.get(), 0);
    EXPECT_NE(__atomic_load_n(bell, __ATOMIC_SEQ_CST), seen);
    EXPECT_TRUE(end_.take(0));
}

// With the poller's own look a hundred seconds away, a core's ring still brings its reply at
// once, and the acknowledgement wakes the core waiting for it.
class PostboxRung : public Postbox {
    // The poll interval of 100 s is far beyond the 10 s limits used below, so a reply that arrives
    // in time must have been brought by the ring.
    std::string params() const override { return "init_firmware=0 poll_ms=100000"; }
};

TEST_F(PostboxRung, CoreRingIsTakenAtOnceAndTheAcknowledgementWakesItsSender)
{
    open_device(1);
    auto cmd = user_command(67, 21, 8);
    ASSERT_EQ(write(fd_, cmd.get(), sizeof(*cmd)), ssize_t(sizeof(*cmd)));
    fw::Msg got = end_.take(1);
    ASSERT_TRUE(got);

    soc_ipi_state& ipi = end_.ipi();
    const unsigned own = fw::core_ipi(1);
    uint32_t* ackbell = &ipi.ackbell[own];
    // Read before the reply is sent, so that the acknowledgement's change to this word cannot be
    // missed.
    const uint32_t seen = __atomic_load_n(ackbell, __ATOMIC_SEQ_CST);
    // Counts this test as a waiter on the acknowledgement before its sleep starts; the count is
    // taken back at the end.
    __atomic_fetch_add(&ipi.ackwaiters[own], 1, __ATOMIC_SEQ_CST);
    auto acked = std::async(std::launch::async, [&] { return end_.sleep(ackbell, seen, 10000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(end_.send(1, *fw::reply_to(*got, MB_CMD_GET_SUCCESS, 0)), MBOX_FIFO_OK);

    response_user_packet packet{};
    // A failure here does not end the test, so the waiter count is still taken back below.
    EXPECT_TRUE(next_packet(packet, 10000));
    EXPECT_EQ(packet.payload_pkt.cookie, 21u);
    EXPECT_EQ(acked.get(), 0);
    __atomic_fetch_sub(&ipi.ackwaiters[own], 1, __ATOMIC_SEQ_CST);
    // The sleeper has been woken by now, and the core's bit in Linux's status word must be clear
    // as well.
    EXPECT_EQ(end_.ipi_status(fw::linux_ipi(1)) & (1u << own), 0u);
}

}  // namespace

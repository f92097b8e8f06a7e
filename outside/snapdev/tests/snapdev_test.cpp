// The camera-device client against a mailbox node the test plays: every call as a table
// {call, command, payload bytes, reply kind, where its record is answered}; the instance word
// and a cookie counted per call; a failing or silent core; injected faults and the call log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "fake_node.h"
#include "mailbox_user.h"
#include "result_codes.h"
#include "snapdev_calls.h"
#include "snapctl.h"
#include "snapdev.h"
#include "snapdev_testing.h"
#include "soc_testing.h"

namespace {

// 20 s in milliseconds, the same bound as the client's own wait of 200000 tries of 100 us. It
// limits a hang and is not a time the tests expect to spend.
constexpr int kGuardMs = 20000;
using snapdev_test::CallCase;
using snapdev_test::Calls;
using snapdev_test::kMarker;

// Fixture in which the test holds the core's end of mailbox 1 and the client the other, in one
// process. The client's context lives in handle_, and ctx_ is the copy it was filled from.
class Snapdev : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir_.path().empty());
        setenv("TALVERN_MAILBOX_NODE", (dir_.path() + "/mailbox_dev").c_str(), 1);
        setenv("TALVERN_MAILBOX_WAIT_US", "100", 1);
        // tries_ is a member so that a derived fixture can shorten the wait in its constructor,
        // before this line reads it.
        setenv("TALVERN_MAILBOX_WAIT_TRIES", tries_, 1);
        // The node is made before MailBoxInit, which opens it, and carries the number that ISP 2
        // is mapped to on the next line.
        node_ = std::make_unique<mailbox_test::FakeNode>(dir_.path() + "/mailbox_dev", 1);
        map_media_to_mbox[2] = 1;
        ASSERT_EQ(MailBoxInit(2), 0);
        // ISP 2, instance 35, cookie counter 100. The four numbers differ, so a client that took
        // the wrong one would be noticed.
        ctx_ = {2, 3, 35, 100};
        std::memcpy(handle_, &ctx_, sizeof ctx_);
        // Faults and the call log are shared by the whole process, so leftovers of an earlier test
        // are dropped.
        snapdev::ClearFaults();
        snapdev::TakeCallLog();
    }
    void TearDown() override
    {
        // The client closes its side before the node goes away, and the global map is put back for
        // the next test.
        MailBoxDeInit(2);
        for (int &m : map_media_to_mbox) {
            m = MAILBOX_INVALID_MBOX;
        }
        node_.reset();
        snapdev::ClearFaults();
        unsetenv("TALVERN_MAILBOX_NODE");
        unsetenv("TALVERN_MAILBOX_WAIT_US");
        unsetenv("TALVERN_MAILBOX_WAIT_TRIES");
    }
    // Looks at the live context: the client counts the cookie in the handle, while ctx_ keeps the
    // starting value.
    const CamDeviceContext_t &Ctx() const { return *reinterpret_cast<const CamDeviceContext_t *>(handle_); }

    // The call made while the node plays the core: the packet it sent, answered by the reply
    // kind given with result and a marker where a record is answered.
    int Serve(const CallCase &c, uint32_t answerResult, bool answerAsData, Payload_packet *sent, uint32_t *first)
    {
        // The call blocks until its reply comes, so it runs on a second thread while this one
        // plays the core. What it writes to first may be read once call.get() has returned, which
        // is also where the thread's work ends.
        auto call = std::async(std::launch::async, [&] { return c.invoke(handle_, first); });
        EXPECT_TRUE(node_->read(sent, kGuardMs)) << c.call;
        std::vector<uint8_t> payload(MBOX_MAX_PAYLOAD, 0);
        // The marker goes where the call takes its record from, or behind the instance word at
        // byte 4 when the table gives no place. The rest of the payload is zero, so a copy from
        // the wrong offset does not yield the marker.
        std::memcpy(payload.data() + (c.answeredAt != 0 ? c.answeredAt : 4), &kMarker, 4);
        // The reply repeats the cookie of the command, by which the client matches it, and its
        // identifier tells a reply with data from a plain acknowledgement.
        node_->write(answerAsData ? MB_CMD_GET_SUCCESS : MB_CMD_RES_SUCCESS, RESP, sent->cookie, answerResult,
                     payload.data(), payload.size());
        return call.get();
    }

    const char *tries_ = "200000";
    soc_testing::ScratchDir dir_{"snapdev"};
    std::unique_ptr<mailbox_test::FakeNode> node_;
    CamDeviceContext_t ctx_{};
    alignas(8) uint8_t handle_[64] = {};
};

TEST_F(Snapdev, EveryCallIsItsCommandWithTheInstanceAndACountedCookie)
{
    auto sent = std::make_unique<Payload_packet>();
    // Starts from the handle's counter and is then counted on its own side, so a skipped or
    // repeated cookie shows at the call that caused it.
    uint32_t cookie = Ctx().cookie;
    for (const CallCase &c : Calls()) {
        SCOPED_TRACE(c.call);
        uint32_t first = 0;
        ASSERT_EQ(Serve(c, 0, c.data, sent.get(), &first), 0);
        EXPECT_EQ(sent->type, uint32_t{CMD});
        EXPECT_EQ(sent->cmd_id, c.command);
        EXPECT_EQ(sent->payload_size, c.payloadBytes);
        uint32_t instance = 0;
        std::memcpy(&instance, sent->payload_data, 4);
        EXPECT_EQ(instance, 35u);
        // The client counts before it sends: from 100, the first call carries 101. The increment
        // here also serves the comparison with the handle below.
        EXPECT_EQ(sent->cookie, ++cookie);
        EXPECT_EQ(Ctx().cookie, cookie) << "counted in the handle";
        if (c.data) {
            // A record shorter than 4 bytes brings back just the marker's low bytes: for 1 byte
            // the mask is (1 << 8) - 1 = 0xFF. From 4 bytes on the full mask is used, which also
            // avoids shifting a 32-bit value by 32.
            const uint32_t mask = c.answeredBytes >= 4 ? ~0u : (1u << (8 * c.answeredBytes)) - 1;
            EXPECT_EQ(first, kMarker & mask) << "the answered record copied back from " << c.answeredAt;
        }
        const auto log = snapdev::TakeCallLog();
        // Taking the log empties it, so one entry is expected per round.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].call, c.call);
        EXPECT_EQ(log[0].command, c.command);
        EXPECT_EQ(log[0].payloadBytes, c.payloadBytes);
        EXPECT_EQ(log[0].data, c.data);
    }
}

TEST_F(Snapdev, SetsCarryTheirRecordAndWordsBehindTheInstance)
{
    auto sent = std::make_unique<Payload_packet>();
    uint32_t first = 0;
    for (const CallCase &c : Calls()) {
        if (c.call == std::string("KvoCamDeviceDgSetConfig")) {
            ASSERT_EQ(Serve(c, 0, false, sent.get(), &first), 0);
            uint32_t word;
            std::memcpy(&word, sent->payload_data + 4, 4);
            // The record follows the instance word directly, with no further word between them.
            EXPECT_EQ(word, kMarker);
        }
        if (c.call == std::string("KvoCamDeviceWriteRegister")) {
            ASSERT_EQ(Serve(c, 0, false, sent.get(), &first), 0);
            uint32_t words[2];
            std::memcpy(words, sent->payload_data + 4, 8);
            // Two plain words behind the instance: the address at byte 4 and the value at byte 8.
            EXPECT_EQ(words[0], 0x1234u);
            EXPECT_EQ(words[1], kMarker);
        }
        if (c.call == std::string("KvoCamDeviceCpdSetConfig")) {
            ASSERT_EQ(Serve(c, 0, false, sent.get(), &first), 0);
            uint32_t type;
            std::memcpy(&type, sent->payload_data + 4, 4);
            // Here a type word comes ahead of the record, unlike in the digital gain's case.
            EXPECT_EQ(type, uint32_t{CAMDEV_CPD_TYPE_EXPAND});
        }
    }
    // A sensor register read sends its address and answers the record in its place.
    const CallCase reg{"KvoCamDeviceSensorGetRegister", APU_2_RPU_MB_CMD_SENSOR_GET_REG, 8, true, 4, 4,
                       [](CamDeviceHandle_t h, uint32_t *out) {
                           // One record is used both ways: it goes out with the address and is
                           // overwritten by the reply. It is 4 bytes long, so with the instance
                           // word the payload is 8 and the whole record fits into out.
                           CamDeviceSensorRegister_t r{0x3000, 0};
                           const int ret = KvoCamDeviceSensorGetRegister(h, &r);
                           std::memcpy(out, &r, sizeof r);
                           return ret;
                       }};
    ASSERT_EQ(Serve(reg, 0, true, sent.get(), &first), 0);
    CamDeviceSensorRegister_t asked{};
    std::memcpy(&asked, sent->payload_data + 4, sizeof asked);
    EXPECT_EQ(asked.addr, 0x3000);
    // The marker replaced the address as well, so the reply was copied over the whole record and
    // not just over its value.
    EXPECT_EQ(first, kMarker);
}

TEST_F(Snapdev, AFailingCoreAnswersItsResultAndAFailedGetCopiesNothing)
{
    auto sent = std::make_unique<Payload_packet>();
    for (const CallCase &c : Calls()) {
        // One call that reads a record and one that is merely acknowledged, so a failure is tried
        // in both reply kinds.
        if (c.call != std::string("KvoCamDeviceAeGetConfig") && c.call != std::string("KvoCamDeviceAeEnable")) {
            continue;
        }
        SCOPED_TRACE(c.call);
        uint32_t first = 0;
        // The core's result comes back unchanged. The reply does carry the marker, so the zero
        // below shows that the client leaves the caller's record alone on failure.
        EXPECT_EQ(Serve(c, 7, c.data, sent.get(), &first), 7);
        EXPECT_EQ(first, 0u);
    }
}

class SnapdevSilent : public Snapdev {
protected:
    // 50 tries of 100 us make a wait of about 5 ms.
    SnapdevSilent() { tries_ = "50"; }
};

TEST_F(SnapdevSilent, ASilentCoreAnswersNoAnswer)
{
    CamDeviceDgConfig_t cfg{};
    // The call can run on the test's own thread, because it ends by itself when the wait runs out.
    // Its command stays at the node and is read afterwards.
    EXPECT_EQ(KvoCamDeviceDgGetConfig(handle_, &cfg), snapdev::kNoAnswer);
    auto sent = std::make_unique<Payload_packet>();
    ASSERT_TRUE(node_->read(sent.get(), kGuardMs)) << "the command went out";
}

TEST_F(Snapdev, InjectedFaultsAnswerWithoutACommandAndAreLogged)
{
    // The first fault fixes the result to 3. The second asks for silence, which answers kNoAnswer
    // whatever result is given with it.
    snapdev::InjectFault("KvoCamDeviceAwbReset", 3);
    snapdev::InjectFault("KvoCamDeviceAwbEnable", 0, true);
    EXPECT_EQ(KvoCamDeviceAwbReset(handle_), 3);
    EXPECT_EQ(KvoCamDeviceAwbEnable(handle_), snapdev::kNoAnswer);
    const auto log = snapdev::TakeCallLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].result, 3);
    EXPECT_EQ(log[1].call, "KvoCamDeviceAwbEnable");
    auto sent = std::make_unique<Payload_packet>();
    // No packet is expected, so this read runs its full 50 ms.
    EXPECT_FALSE(node_->read(sent.get(), 50)) << "nothing sent";
    EXPECT_EQ(KvoCamDeviceAwbReset(nullptr), 9) << "no handle";
}

TEST_F(Snapdev, AnIspBeyondTheMailboxTableSendsNothing)
{
    // The count is the first index past the table. The changed context has to be copied into the
    // handle again, as the client does not see ctx_.
    ctx_.ispHwId = MAILBOX_ISP_COUNT;
    std::memcpy(handle_, &ctx_, sizeof ctx_);
    EXPECT_EQ(KvoCamDeviceDgReset(handle_), snapdev::kNoAnswer);
}

}  // namespace

namespace {

// A sensor server that answers each command with its identifier as result.
int EchoSensor(void *ctx, uint32_t id, const payload_template *cmd, payload_template *answer, uint32_t *answerId)
{
    // ctx is the caller's counter, so the test can tell how often the server was called.
    ++*static_cast<int *>(ctx);
    // Clears the answer's header up to the payload and leaves the payload itself untouched.
    std::memset(answer, 0, offsetof(payload_template, payload));
    answer->type = RESP;
    answer->cookie = cmd->cookie;
    answer->resp_field.processed_cmdid = id;
    // The identifier as result makes the answer recognisable as coming from here.
    answer->resp_field.error_subcode_t = id;
    *answerId = MB_CMD_GET_SUCCESS;
    return 0;
}

}  // namespace

// Firmware commands: each reaches what serves it and is answered with its cookie and its
// instance word.
TEST_F(Snapdev, FirmwareCommandsReachTheirHandlerAndAreAcknowledged)
{
    // The handlers of instance 35: the safety callback and the ISP notification of event 4113.
    auto sent = std::make_unique<Payload_packet>();
    // The handlers are registered through the client's own calls, answered by the node, because
    // the commands below are matched against the instance and event registered here.
    for (const char *name : {"KvoCamDeviceFusaRegisterEventCb", "KvoCamDeviceIspNotifyRegisterEventCb"}) {
        for (const CallCase &c : Calls()) {
            if (c.call == std::string(name)) {
                uint32_t first = 0;
                ASSERT_EQ(Serve(c, 0, false, sent.get(), &first), 0) << name;
            }
        }
    }
    // Starts with no events pending, so the counts below belong to their own case.
    snapdev::TakeSafetyEvents();
    int served = 0;
    struct Case {
        const char *what;
        uint32_t command;
        uint32_t instance, event;
        uint32_t bytes;        // payload bytes sent
        uint32_t answerId;     // the answer's message identifier
        uint32_t result;       // its error sub-code
        bool handled;          // a safety event reached the handler
    };
    // A full payload is the instance and event words and nine values: 8 + 36 = 44 bytes. With 8 +
    // 4 just the first value is sent, and with 4 the event word is missing. Refusals too are
    // answered with MB_CMD_RES_SUCCESS as the message; the refusal itself is in the error
    // sub-code.
    const Case cases[] = {
        {"ISP notification", RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB, 35, 4113, 8 + 36, MB_CMD_RES_SUCCESS, 0, true},
        {"safety callback", RPU_2_APU_MB_CMD_FUSA_EVENT_CB, 35, 4113, 8 + 36, MB_CMD_RES_SUCCESS, 0, true},
        {"values cut short", RPU_2_APU_MB_CMD_FUSA_EVENT_CB, 35, 4113, 8 + 4, MB_CMD_RES_SUCCESS, 0, true},
        {"another instance", RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB, 36, 4113, 44, MB_CMD_RES_SUCCESS, RET_NOT_AVAILABLE,
         false},
        {"another event", RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB, 35, 0x5000, 44, MB_CMD_RES_SUCCESS, RET_NOT_AVAILABLE,
         false},
        {"no event words", RPU_2_APU_MB_CMD_ISP_NOTIFY_EVENT_CB, 35, 4113, 4, MB_CMD_RES_SUCCESS, RET_INVALID_PARM, false},
        {"an unknown command", 500, 35, 0, 8, MB_CMD_RES_SUCCESS, RET_NOT_SUPPORT, false},
        {"a sensor command without a server", RPU_2_APU_MB_CMD_IsiOpenIss, 35, 0, 8, MB_CMD_RES_SUCCESS, RET_NOT_SUPPORT,
         false},
    };
    uint32_t cookie = 900;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> payload(MBOX_MAX_PAYLOAD, 0);
        std::memcpy(payload.data(), &c.instance, 4);
        std::memcpy(payload.data() + 4, &c.event, 4);
        // The values are 100 to 108 in order, so a value's number tells its place. They are filled
        // in for shorter cases as well, where c.bytes decides how much is sent.
        for (uint32_t i = 0; i < 9; i++) {
            const uint32_t v = 100 + i;
            std::memcpy(payload.data() + 8 + 4 * i, &v, 4);
        }
        // The node writes the bytes given as the packet's payload size.
        ASSERT_TRUE(node_->write(c.command, CMD, ++cookie, 0, payload.data(), c.bytes));
        // The test has no call under way at this point, so the answer comes from the client's
        // receiving side on its own.
        ASSERT_TRUE(node_->read(sent.get(), kGuardMs));
        EXPECT_EQ(sent->cmd_id, c.answerId);
        EXPECT_EQ(sent->type, uint32_t{RESP});
        EXPECT_EQ(sent->cookie, cookie);
        EXPECT_EQ(sent->resp_field.processed_cmdid, c.command);
        EXPECT_EQ(sent->resp_field.error_subcode_t, c.result);
        // The instance word the core routes the answer by.
        ASSERT_EQ(sent->payload_size, 4u);
        uint32_t instance = 0;
        std::memcpy(&instance, sent->payload_data, 4);
        EXPECT_EQ(instance, c.instance);
        const auto events = snapdev::TakeSafetyEvents();
        // ASSERT, because the lines below read events[0].
        ASSERT_EQ(events.size(), c.handled ? 1u : 0u);
        if (c.handled) {
            EXPECT_EQ(events[0].event, c.event);
            EXPECT_EQ(events[0].values.fusaEcc1MisVal, 100u);
            // The last of the nine values: 108 when 44 bytes were sent, and zero when just the
            // first value came.
            EXPECT_EQ(events[0].values.fusaLv1MisVal, c.bytes == 44 ? 108u : 0u) << "unsent values read as zero";
        }
    }
    // The same command was refused in the table above for lack of a server; now it reaches
    // EchoSensor, even with an empty payload.
    SnapdevSetSensorServer(EchoSensor, &served);
    ASSERT_TRUE(node_->write(RPU_2_APU_MB_CMD_IsiOpenIss, CMD, 1234, 0, nullptr, 0));
    ASSERT_TRUE(node_->read(sent.get(), kGuardMs));
    // The server is removed before its counter is checked, since served is a local variable that
    // must not be used after the test returns.
    SnapdevSetSensorServer(nullptr, nullptr);
    EXPECT_EQ(served, 1);
    EXPECT_EQ(sent->cmd_id, uint32_t{MB_CMD_GET_SUCCESS});
    EXPECT_EQ(sent->cookie, 1234u);
    // The sub-code is the command's own identifier, so the server's answer went out as it was
    // written.
    EXPECT_EQ(sent->resp_field.error_subcode_t, uint32_t{RPU_2_APU_MB_CMD_IsiOpenIss});
}

// The event channel between the driver and a user-space listener, in the guest: a listener
// process answers the driver's requests through the shared buffer while the test process sets
// and gets controls and posts the load events.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "guest_env.h"
#include "isp_stack.h"
#include "ovra_tesk_uapi.h"

namespace {

// ISP 2 served by core 1, whose calibration area the board gives it.
constexpr int kIsp = 2;
// A non-zero ISP, so a package that always named ISP 0 would be noticed by Listener::check().
const isp::StackOptions kBoard{"isp_ids=2 rpu=1", ""};
// The address and size that a calibration event must carry; the size is 160 KiB.
constexpr uint64_t kCalibBase = 0x1402a000;
constexpr uint64_t kCalibSize = 0x28000;

constexpr uint32_t kSetpoint = 0x982906;      // int 1..254
// 25 * 4 values of two bytes make the 200 bytes sent in ValuesTravelThroughTheListener.
constexpr uint32_t kRoi = 0x98291b;           // u16[25][4]
constexpr uint32_t kAeAllConfig = 0x982941;   // u8[4336]
constexpr uint32_t kAeHist = 0x98291c;        // u32[256]
constexpr uint32_t kDgRedGain = 0x983305;     // the listener fails it
constexpr uint32_t kWbRedGain = 0x984002;     // the listener answers it with too many bytes
constexpr uint32_t kCcmDamping = 0x982f05;    // the listener holds it until told
constexpr uint32_t kCprocHue = 0x98320d;      // the listener acks it stale, then holds it

// What the listener does with a request, chosen by control id: answer it, report failure, claim
// too large a value, or leave it pending, in the last case after acknowledging a wrong sequence
// number.
enum class Reply { Answer, Fail, Oversize, Hold, StaleThenHold };

// Ids not listed here are answered normally. The table exists in both processes, because the
// listener is forked from the test.
const std::map<uint32_t, Reply> kReplies = {
    {kDgRedGain, Reply::Fail},
    {kWbRedGain, Reply::Oversize},
    {kCcmDamping, Reply::Hold},
    {kCprocHue, Reply::StaleThenHold},
};

// Reads a package field by copying its bytes, which works at any offset, whatever alignment the
// type would need.
template <typename T>
T field(const uint8_t* pkg, uint32_t offset)
{
    T v;
    std::memcpy(&v, pkg + offset, sizeof(v));
    return v;
}

// The writing counterpart of field(), free of alignment demands in the same way.
template <typename T>
void put(uint8_t* pkg, uint32_t offset, T v)
{
    std::memcpy(pkg + offset, &v, sizeof(v));
}

// Bytes that both processes can compute without exchanging them. For 0x98291c, whose low byte is
// 28, byte 0 is 28, byte 1 is 35 and byte 33 is 259 & 0xff = 3.
uint8_t pattern(uint32_t cid, size_t i)
{
    return static_cast<uint8_t>((i * 7 + cid) & 0xff);
}

// The listener process: serves the driver's events as the pipeline control service would,
// checks every package it reads and reports each one on a pipe, one line per event.
class Listener {
public:
    // Ends the child even when a test leaves early; after an earlier stop() this does nothing.
    ~Listener() { stop(); }

    // Forks the listener and returns true once it has subscribed to the events, so a request made
    // after that finds a listener. Any other first line, or none within five seconds, means
    // failure.
    bool start(const std::string& node)
    {
        // Reports run from child to parent and commands from parent to child, each through its own
        // pipe.
        int report[2];
        int cmd[2];
        if (pipe(report) != 0 || pipe(cmd) != 0) {
            return false;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // Each side closes the ends it does not use. If the child kept the writing end of the
            // command pipe, it would never see the end of file that tells it the parent is gone.
            close(report[0]);
            close(cmd[1]);
            // The members differ by process: the child writes reports and reads commands, the
            // parent the reverse.
            report_ = report[1];
            cmd_ = cmd[0];
            // The child must never return into gtest, where it would carry on with the parent's
            // tests.
            _exit(serve(node));
        }
        close(report[1]);
        close(cmd[0]);
        report_ = report[0];
        cmd_ = cmd[1];
        return next(5000) == "ready";
    }

    // The next report line, or "" when none came in time.
    std::string next(int timeout_ms)
    {
        while (true) {
            // One read may bring several lines or part of one. Complete lines are handed out one
            // per call and the rest stays buffered for the next.
            auto nl = buffered_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffered_.substr(0, nl);
                buffered_.erase(0, nl + 1);
                return line;
            }
            pollfd p{report_, POLLIN, 0};
            // The timeout applies to each wait for data, not to the call as a whole.
            if (poll(&p, 1, timeout_ms) <= 0) {
                return "";
            }
            char buf[512];
            ssize_t n = read(report_, buf, sizeof(buf));
            // End of file: the listener has exited and will report nothing more.
            if (n <= 0) {
                return "";
            }
            buffered_.append(buf, static_cast<size_t>(n));
        }
    }

    // The newline ends the command for the child's parser. The negation and cast discard the
    // result of write() without a compiler warning.
    void command(const std::string& c) { (void)!write(cmd_, (c + "\n").data(), c.size() + 1); }

    // Asks the child to quit and waits for its exit, so its descriptor on the node is closed when
    // this returns. Resetting pid_ lets both TearDown() and the destructor call it.
    void stop()
    {
        if (pid_ > 0) {
            command("quit");
            waitpid(pid_, nullptr, 0);
            close(report_);
            close(cmd_);
            pid_ = -1;
        }
    }

private:
    void say(const std::string& line) { (void)!write(report_, (line + "\n").data(), line.size() + 1); }

    // Checks one package against its event; "" when it is sound.
    static std::string check(const v4l2_event& ev, const uint8_t* pkg)
    {
        uint32_t eid = field<uint32_t>(pkg, 8);
        uint32_t data_size = field<uint32_t>(pkg, 20);
        // The event itself carries a copy of the package head, and the two must agree byte for
        // byte.
        if (std::memcmp(ev.u.data, pkg, OVRA_PKG_HEAD_SIZE) != 0) {
            return "event payload is not the package head";
        }
        if (eid != ev.id || pkg[4] != kIsp || field<uint32_t>(pkg, 16) != OVRA_EVENT_SHM_SIZE) {
            return "head";
        }
        // An acknowledgement or result left from the previous request could be taken for the
        // answer to this one, so the driver must clear both before posting.
        if (pkg[OVRA_PKG_ACK] != 0 || field<int32_t>(pkg, OVRA_PKG_RESULT) != 0) {
            return "ack or result not cleared";
        }
        switch (eid) {
        case OVRA_EVENT_S_CTRL:
        case OVRA_EVENT_G_CTRL:
            // The data size counts 28 bytes besides the value: 32 for a 4-byte control, 228 for
            // the 200 bytes of kRoi.
            if (field<uint32_t>(pkg, 0) != 1 || field<uint32_t>(pkg, OVRA_PKG_CTRL_PORT) != 0 ||
                data_size != field<uint32_t>(pkg, OVRA_PKG_CTRL_SIZE) + 28) {
                return "control request";
            }
            // A get's value area starts clear: no earlier request's bytes are handed out.
            if (eid == OVRA_EVENT_G_CTRL) {
                const uint8_t* value = pkg + OVRA_PKG_CTRL_VALUE;
                uint32_t size = field<uint32_t>(pkg, OVRA_PKG_CTRL_SIZE);
                for (uint32_t i = 0; i < size; ++i) {
                    if (value[i] != 0) {
                        return "get value area not cleared";
                    }
                }
            }
            return "";
        case OVRA_EVENT_LOAD_CALIB:
            // The area must be the one given to this board. The strings checked are the default
            // sensor name and the path that the test wrote to procfs, each at its fixed place in
            // the block starting at offset 72.
            if (field<uint64_t>(pkg, OVRA_PKG_CALIB_ADDR) != kCalibBase ||
                field<uint64_t>(pkg, OVRA_PKG_CALIB_LEN) != kCalibSize || data_size != 1212 ||
                std::strcmp(reinterpret_cast<const char*>(pkg + 72 + 1), "ox03f10") != 0 ||
                std::strcmp(reinterpret_cast<const char*>(pkg + 72 + 65), "/init") != 0 ||
                field<uint32_t>(pkg, 72 + 1168) != 2) {
                return "calibration request";
            }
            return "";
        case OVRA_EVENT_LOAD_JSON:
            return field<uint32_t>(pkg, OVRA_PKG_JSON_PORT) == 0 && data_size == 4 ? "" : "json";
        case OVRA_EVENT_LOAD_FUSA:
            return std::strcmp(reinterpret_cast<const char*>(pkg + OVRA_PKG_FUSA_PATH), "/init") ==
                               0 && data_size == 256 && field<int32_t>(pkg, 12) == -1
                       ? "" : "safety request";
        // A stop carries no data, and like the other safety event it has -1 in the field at offset
        // 12.
        case OVRA_EVENT_STOP_FUSA:
            return data_size == 0 && field<int32_t>(pkg, 12) == -1 ? "" : "safety stop";
        default:
            return "unexpected event";
        }
    }

    // Tells the driver that the request with this number is answered, and returns the errno so
    // that the caller can report a refusal.
    int ack(uint32_t seq) { return ioctl(fd_, OVRA_EVENT_ACK, &seq) == 0 ? 0 : errno; }

    // Writes the answer of the request in the buffer: the value of a get.
    void answer(uint8_t* pkg, Reply reply)
    {
        uint32_t eid = field<uint32_t>(pkg, 8);
        uint32_t cid = field<uint32_t>(pkg, OVRA_PKG_CTRL_CID);
        uint32_t size = field<uint32_t>(pkg, OVRA_PKG_CTRL_SIZE);
        uint8_t* value = pkg + OVRA_PKG_CTRL_VALUE;
        if (eid == OVRA_EVENT_S_CTRL) {
            // Kept by control id, so a later get returns what was set last.
            stored_[cid].assign(value, value + size);
        } else if (eid == OVRA_EVENT_G_CTRL) {
            auto it = stored_.find(cid);
            for (uint32_t i = 0; i < size; ++i) {
                // A control that was never set, or bytes past the stored length, get the made-up
                // pattern.
                value[i] = it != stored_.end() && i < it->second.size() ? it->second[i]
                                                                        : pattern(cid, i);
            }
            // Oversize only claims four bytes more, 8 for a 4-byte control; nothing is written
            // beyond the value area.
            put<uint32_t>(pkg, OVRA_PKG_CTRL_SIZE, reply == Reply::Oversize ? size + 4 : size);
        }
        // Any failure code would do here; ListenerFailureIsInvalid expects the caller to see
        // EINVAL.
        put<int32_t>(pkg, OVRA_PKG_RESULT, reply == Reply::Fail ? 5 : 0);
        // Set last, after value and result are in place, because it marks the package as answered.
        pkg[OVRA_PKG_ACK] = 1;
    }

    // The child's main loop: it waits for events and commands together, answers or holds each
    // request and returns the exit status. 0 means it was told to quit or its command pipe closed.
    int serve(const std::string& node)
    {
        // The child opens the node itself, since V4L2 event subscriptions belong to an open file.
        // The descriptor inherited from the test stays a non-listener, which
        // OnlyTheListenerAnswers depends on.
        fd_ = open(node.c_str(), O_RDWR);
        uint32_t shm_fd = 0;
        if (fd_ < 0 || ioctl(fd_, OVRA_GET_EVENT_SHM_FD, &shm_fd) != 0) {
            say("open failed");
            return 1;
        }
        // Takes every event id below the maximum, so that any request of the driver finds a
        // subscriber.
        for (uint32_t id = 0; id < OVRA_EVENT_MAX; ++id) {
            v4l2_event_subscription sub{};
            sub.type = OVRA_EVENT_TYPE;
            sub.id = id;
            if (ioctl(fd_, VIDIOC_SUBSCRIBE_EVENT, &sub) != 0) {
                say("subscribe failed");
                return 1;
            }
        }
        say("ready");
        uint8_t* pkg = nullptr;
        // Sequence number of the request left unanswered, 0 for none; the driver's numbers start
        // at 1.
        uint32_t held = 0;
        std::string commands;
        while (true) {
            // V4L2 signals a pending event as priority data, so the node is polled for POLLPRI and
            // not POLLIN.
            pollfd p[2] = {{fd_, POLLPRI, 0}, {cmd_, POLLIN, 0}};
            // The wait ends after a second at the latest, so the child notices when the test
            // process has died and init has become its parent.
            if (poll(p, 2, 1000) < 0 || getppid() == 1) {
                return 1;
            }
            // A hang-up counts as readable: the read then returns 0 and the child ends.
            if (p[1].revents & (POLLIN | POLLHUP)) {
                char buf[64];
                ssize_t n = read(cmd_, buf, sizeof(buf));
                if (n <= 0) {
                    return 0;
                }
                commands.append(buf, static_cast<size_t>(n));
                for (auto nl = commands.find('\n'); nl != std::string::npos;
                     nl = commands.find('\n')) {
                    std::string c = commands.substr(0, nl);
                    commands.erase(0, nl + 1);
                    if (c == "quit") {
                        return 0;
                    }
                    // Answers the held request from the buffer. Its package must still be intact
                    // there, which is why the driver may not write a new one over it meanwhile.
                    if (c == "release" && held != 0 && pkg != nullptr) {
                        answer(pkg, Reply::Answer);
                        say("late ack seq=" + std::to_string(held) + " errno=" +
                            std::to_string(ack(held)));
                        held = 0;
                    }
                }
            }
            if (!(p[0].revents & POLLPRI)) {
                continue;
            }
            v4l2_event ev{};
            if (ioctl(fd_, VIDIOC_DQEVENT, &ev) != 0) {
                continue;
            }
            // Mapped at the first event and kept for all later ones. The size comes from the head
            // copied into the event, so it is known before the buffer can be read.
            if (pkg == nullptr) {
                uint32_t size = field<uint32_t>(ev.u.data, 16);
                void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED,
                                 static_cast<int>(shm_fd), 0);
                if (map == MAP_FAILED) {
                    say("mmap failed errno=" + std::to_string(errno));
                    continue;
                }
                pkg = static_cast<uint8_t*>(map);
            }
            uint32_t eid = field<uint32_t>(pkg, 8);
            uint32_t seq = field<uint32_t>(pkg, OVRA_PKG_SEQ);
            bool control = eid == OVRA_EVENT_S_CTRL || eid == OVRA_EVENT_G_CTRL;
            // Load events have no control id. Reporting 0 also keeps them out of kReplies, so they
            // are answered normally.
            uint32_t cid = control ? field<uint32_t>(pkg, OVRA_PKG_CTRL_CID) : 0;
            std::string problem = check(ev, pkg);
            std::ostringstream line;
            // expect_report() builds the same prefix, so the two formats must change together.
            line << "E eid=" << eid << " seq=" << seq << " cid=0x" << std::hex << cid << std::dec
                 << " check=" << (problem.empty() ? "ok" : problem);
            auto it = kReplies.find(cid);
            Reply reply = it == kReplies.end() ? Reply::Answer : it->second;
            // One past the current number is never the one the driver waits for; the errno of the
            // refusal goes into the report.
            if (reply == Reply::StaleThenHold) {
                line << " stale_ack_errno=" << ack(seq + 1);
            }
            // The request stays pending: nothing is written and the loop goes on, so that a
            // release command can still arrive.
            if (reply == Reply::Hold || reply == Reply::StaleThenHold) {
                held = seq;
                say(line.str() + " held");
                continue;
            }
            // The answer is complete before the acknowledgement, because the driver may read the
            // package as soon as that arrives.
            answer(pkg, reply);
            line << " ack_errno=" << ack(seq);
            // Reported after the acknowledgement, so the line can include its errno. The control
            // request may therefore return before its report is readable, and the tests wait for
            // the line.
            say(line.str());
        }
    }

    pid_t pid_ = -1;
    int report_ = -1;
    int cmd_ = -1;
    int fd_ = -1;
    std::string buffered_;
    std::map<uint32_t, std::vector<uint8_t>> stored_;
};

class GuestEvent : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(isp::up(kBoard));
        node_ = isp::node(kIsp);
        ASSERT_NE(node_, "");
        fd_ = open(node_.c_str(), O_RDWR);
        ASSERT_GE(fd_, 0);
        // Without a started stream, sets would be refused with EBUSY and never reach the listener.
        ASSERT_EQ(isp::set_stream_state(kIsp, 1, 1), 0);
    }

    void TearDown() override
    {
        // The listener goes first, as it has its own descriptor open on the node.
        listener_.stop();
        if (fd_ >= 0) {
            close(fd_);
        }
        isp::down();
    }

    // The flip by 0xa5 makes every byte differ from what the listener makes up, so a get answered
    // from the pattern cannot pass for the stored value. Byte 0 for kRoi is 0x1b ^ 0xa5 = 0xbe.
    isp::CtrlValue bytes(uint32_t cid, size_t size)
    {
        isp::CtrlValue v;
        for (size_t i = 0; i < size; ++i) {
            v.bytes.push_back(static_cast<uint8_t>(pattern(cid, i) ^ 0xa5));
        }
        return v;
    }

    static isp::CtrlValue scalar(int32_t value)
    {
        isp::CtrlValue v;
        v.value = value;
        return v;
    }

    // The next report must tell of this event, checked sound and acknowledged.
    void expect_report(uint32_t eid, uint32_t seq, uint32_t cid)
    {
        std::string line = listener_.next(5000);
        std::ostringstream want;
        want << "E eid=" << eid << " seq=" << seq << " cid=0x" << std::hex << cid << std::dec
             << " check=ok";
        // Finding the text at position 0 means the line starts with it; what follows may vary.
        EXPECT_EQ(line.rfind(want.str(), 0), 0u) << line;
        EXPECT_NE(line.find("ack_errno=0"), std::string::npos) << line;
    }

    // Sets a value through the listener and reads it back: requests `seq` and `seq` + 1.
    void round_trip(uint32_t cid, int32_t value, uint32_t seq)
    {
        ASSERT_EQ(isp::set_ctrl(fd_, cid, scalar(value)), 0);
        expect_report(OVRA_EVENT_S_CTRL, seq, cid);
        isp::CtrlValue got;
        // A get is a request of its own and takes the next sequence number.
        ASSERT_EQ(isp::get_ctrl(fd_, cid, got), 0);
        expect_report(OVRA_EVENT_G_CTRL, seq + 1, cid);
        EXPECT_EQ(got.value, value);
    }

    // Asks the driver to post a load event by writing to its debugfs file. The errno of the write
    // is the outcome of the request.
    int hook(const std::string& request)
    {
        return guest::write_file(isp::debugfs_dir(kIsp) + "/load_event", request);
    }

    int fd_ = -1;
    std::string node_;
    Listener listener_;
};

TEST_F(GuestEvent, ValuesTravelThroughTheListener)
{
    ASSERT_TRUE(listener_.start(node_));
    round_trip(kSetpoint, 100, 1);
    // The round trip used 1 and 2. The two arrays take 3 to 6, and the histogram read is number 7.
    uint32_t seq = 3;
    for (auto [cid, size] : {std::pair{kRoi, size_t{200}}, std::pair{kAeAllConfig, size_t{4336}}}) {
        isp::CtrlValue sent = bytes(cid, size);
        ASSERT_EQ(isp::set_ctrl(fd_, cid, sent), 0);
        expect_report(OVRA_EVENT_S_CTRL, seq++, cid);
        isp::CtrlValue back;
        ASSERT_EQ(isp::get_ctrl(fd_, cid, back, size), 0);
        expect_report(OVRA_EVENT_G_CTRL, seq++, cid);
        EXPECT_EQ(back.bytes, sent.bytes);
    }
    // A value the listener makes up itself.
    isp::CtrlValue hist;
    // 256 values of four bytes. It was never set in this test, so the listener has nothing stored
    // and sends the pattern.
    ASSERT_EQ(isp::get_ctrl(fd_, kAeHist, hist, 1024), 0);
    expect_report(OVRA_EVENT_G_CTRL, seq, kAeHist);
    for (size_t i = 0; i < hist.bytes.size(); ++i) {
        ASSERT_EQ(hist.bytes[i], pattern(kAeHist, i)) << i;
    }
}

TEST_F(GuestEvent, ListenerFailureIsInvalid)
{
    ASSERT_TRUE(listener_.start(node_));
    guest::KernelLog log;
    // The listener still acknowledges the request; the failure travels in the result field, hence
    // the normal report that follows.
    EXPECT_EQ(isp::set_ctrl(fd_, kDgRedGain, scalar(300)), EINVAL);
    expect_report(OVRA_EVENT_S_CTRL, 1, kDgRedGain);
    EXPECT_NE(log.since().find("post event 6 return error"), std::string::npos);
}

TEST_F(GuestEvent, OversizedAnswerIsRefused)
{
    ASSERT_TRUE(listener_.start(node_));
    guest::KernelLog log;
    // A value the answer would not produce, to show below that a refused answer leaves the
    // caller's value untouched.
    isp::CtrlValue got = scalar(1234);
    EXPECT_EQ(isp::get_ctrl(fd_, kWbRedGain, got), EOVERFLOW);
    expect_report(OVRA_EVENT_G_CTRL, 1, kWbRedGain);
    EXPECT_EQ(got.value, 1234);
    EXPECT_NE(log.since().find("returned size 8 exceeds ctrl size 4"), std::string::npos);
}

TEST_F(GuestEvent, NoListenerIsBrokenPipeAndCountsNothing)
{
    guest::KernelLog log;
    EXPECT_EQ(isp::set_ctrl(fd_, kSetpoint, scalar(9)), EPIPE);
    EXPECT_EQ(isp::set_ctrl(fd_, kSetpoint, scalar(9)), EPIPE);
    EXPECT_NE(log.since().find("post event 6 not subscribed"), std::string::npos);
    ASSERT_TRUE(listener_.start(node_));
    ASSERT_EQ(isp::set_ctrl(fd_, kSetpoint, scalar(9)), 0);
    // Number 1 in spite of the two attempts before: a request that could not be posted uses no
    // sequence number.
    expect_report(OVRA_EVENT_S_CTRL, 1, kSetpoint);
}

// A stale acknowledgement is refused and the request times out; until the late answer is
// acknowledged nothing is written over its package; then the channel serves again.
TEST_F(GuestEvent, StaleAckTimeOutAndLateAnswer)
{
    ASSERT_TRUE(listener_.start(node_));
    guest::KernelLog log;
    // Returns only when the driver gives up waiting, so the listener's report has been written by
    // then and a short wait is enough.
    EXPECT_EQ(isp::set_ctrl(fd_, kCprocHue, scalar(10)), EIO);
    std::string held = listener_.next(1000);
    // The event id 6 is a set request, and 22 is EINVAL for the acknowledgement of 2 where 1 was
    // expected.
    EXPECT_EQ(held.rfind("E eid=6 seq=1 cid=0x98320d check=ok stale_ack_errno=22 held", 0), 0u)
        << held;
    std::string messages = log.since();
    EXPECT_NE(messages.find("Stale ack: got seq=2, expected=1"), std::string::npos);
    EXPECT_NE(messages.find("post event 6 time out (seq=1)"), std::string::npos);

    log.mark();
    // The listener may still be working on the old package, so a new request is turned away at
    // once instead of replacing it.
    EXPECT_EQ(isp::set_ctrl(fd_, kSetpoint, scalar(7)), EBUSY);
    EXPECT_NE(log.since().find("timed-out request seq=1 is still unanswered"), std::string::npos);
    // A silence of 300 ms shows that no event was posted.
    EXPECT_EQ(listener_.next(300), "") << "a request reached the listener meanwhile";

    listener_.command("release");
    EXPECT_EQ(listener_.next(5000), "late ack seq=1 errno=0");
    // Continues with 2: the request refused as busy was not counted.
    round_trip(kSetpoint, 7, 2);
}

// While the listener holds a request, another process can neither answer nor map the buffer,
// nor become a second listener.
TEST_F(GuestEvent, OnlyTheListenerAnswers)
{
    ASSERT_TRUE(listener_.start(node_));
    int result = -1;
    // The set blocks until the listener answers, so it runs on a thread while this one plays the
    // intruder.
    std::thread setter([&] { result = isp::set_ctrl(fd_, kCcmDamping, scalar(50)); });
    // Wait for the report first: only then is the request known to be pending.
    std::string held = listener_.next(5000);
    EXPECT_EQ(held.rfind("E eid=6 seq=1 cid=0x982f05 check=ok", 0), 0u) << held;

    guest::KernelLog log;
    // The correct number, so the refusal can only be due to the caller.
    uint32_t seq = 1;
    EXPECT_NE(ioctl(fd_, OVRA_EVENT_ACK, &seq), 0);
    EXPECT_EQ(errno, EPERM);
    EXPECT_NE(log.since().find("Ack seq=1 refused: caller is not the event listener"),
              std::string::npos);
    uint32_t shm_fd = 0;
    // Getting a descriptor is allowed to anyone who has the node open; it is the mapping that is
    // refused.
    ASSERT_EQ(ioctl(fd_, OVRA_GET_EVENT_SHM_FD, &shm_fd), 0);
    void* map = mmap(nullptr, OVRA_EVENT_SHM_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED,
                     static_cast<int>(shm_fd), 0);
    EXPECT_EQ(map, MAP_FAILED);
    EXPECT_EQ(errno, EPERM);
    close(static_cast<int>(shm_fd));
    v4l2_event_subscription sub{};
    sub.type = OVRA_EVENT_TYPE;
    sub.id = OVRA_EVENT_S_CTRL;
    // One subscriber at a time: a second would have to share a buffer that holds a single request.
    EXPECT_NE(ioctl(fd_, VIDIOC_SUBSCRIBE_EVENT, &sub), 0);
    EXPECT_EQ(errno, EBUSY);

    listener_.command("release");
    EXPECT_EQ(listener_.next(5000), "late ack seq=1 errno=0");
    setter.join();
    // Read after the join, which makes the thread's write visible. Success shows that the failed
    // attempts did not disturb the pending request.
    EXPECT_EQ(result, 0);
}

// One load request: the procfs setting it starts from and the outcome expected once a listener is
// present.
struct LoadCase {
    const char* name;
    const char* proc;      // written to the procfs file first, or nullptr
    const char* request;   // written to the load hook
    int error;             // errno of the hook write, 0 when the event was served
    uint32_t eid;
    const char* message;

    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

// A refused case has event id 0, as no event may be posted. JSON loading needs both paths, so each
// is left out in turn. Pad 7 does not exist on this board.
const std::vector<LoadCase> kLoads = {
    {"CalibWithoutPath", nullptr, "calib 0", EINVAL, 0,
     "calib path not set for port 0, aborting calib event"},
    {"Calib", "0 calib=/init", "calib 0", 0, OVRA_EVENT_LOAD_CALIB, nullptr},
    {"CalibOnAPadThatDoesNotExist", "0 calib=/init", "calib 7", EINVAL, 0, "pad 7 does not exist"},
    {"JsonWithoutManual", "0 auto_json=/init", "json 0", EINVAL, 0,
     "manu_json path not set for port 0"},
    {"JsonWithoutAuto", "0 manu_json=/init", "json 0", EINVAL, 0,
     "auto_json path not set for port 0"},
    {"Json", "0 manu_json=/init auto_json=/init", "json 0", 0, OVRA_EVENT_LOAD_JSON, nullptr},
    {"SafetyWithoutPath", nullptr, "fusa 0", EINVAL, 0,
     "fusa_json path not set for port 0, aborting fusa event"},
    {"Safety", "0 fusa_json=/init", "fusa 0", 0, OVRA_EVENT_LOAD_FUSA, nullptr},
    {"SafetyStop", nullptr, "stop 0", 0, OVRA_EVENT_STOP_FUSA, nullptr},
};

class GuestLoadEvent : public GuestEvent, public testing::WithParamInterface<LoadCase> {};

TEST_P(GuestLoadEvent, Request)
{
    const LoadCase& c = GetParam();
    if (c.proc != nullptr) {
        ASSERT_EQ(guest::write_file(isp::proc_file(kIsp), c.proc), 0);
    }
    guest::KernelLog log;
    // Every case ends this way without a listener, even those with a missing path or a wrong pad,
    // so the listener is looked for before the request is examined.
    EXPECT_EQ(hook(c.request), EPIPE) << "served without a listener";
    ASSERT_TRUE(listener_.start(node_));
    // Forget the messages of the first attempt, so the one found below belongs to the second.
    log.mark();
    EXPECT_EQ(hook(c.request), c.error);
    if (c.message != nullptr) {
        EXPECT_NE(log.since().find(c.message), std::string::npos) << c.message;
    }
    if (c.error == 0) {
        // The attempt without a listener was not counted, so this is number 1; load events are
        // reported with control id 0.
        expect_report(c.eid, 1, 0);
    } else {
        EXPECT_EQ(listener_.next(300), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Load, GuestLoadEvent, testing::ValuesIn(kLoads),
                         [](const auto& info) { return std::string(info.param.name); });

// The test process itself is the listener: every descriptor maps the one buffer, and the
// export goes with its last holder and comes back on the next request.
TEST_F(GuestEvent, BufferDescriptorsAndExport)
{
    v4l2_event_subscription sub{};
    // The node accepts only its own event type.
    sub.type = V4L2_EVENT_EOS;
    EXPECT_NE(ioctl(fd_, VIDIOC_SUBSCRIBE_EVENT, &sub), 0);
    EXPECT_EQ(errno, EINVAL);
    sub.type = OVRA_EVENT_TYPE;
    sub.id = OVRA_EVENT_S_CTRL;
    // This makes the test's descriptor the listener, without which the mappings below would be
    // refused with EPERM.
    ASSERT_EQ(ioctl(fd_, VIDIOC_SUBSCRIBE_EVENT, &sub), 0);

    guest::KernelLog log;
    uint32_t fds[2] = {};
    uint8_t* maps[2] = {};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(ioctl(fd_, OVRA_GET_EVENT_SHM_FD, &fds[i]), 0);
        void* map = mmap(nullptr, OVRA_EVENT_SHM_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED,
                         static_cast<int>(fds[i]), 0);
        ASSERT_NE(map, MAP_FAILED) << errno;
        maps[i] = static_cast<uint8_t*>(map);
    }
    EXPECT_NE(fds[0], fds[1]);
    // The last byte is written through one mapping and read through the other: both show the same
    // memory over its full size.
    maps[0][OVRA_EVENT_SHM_SIZE - 1] = 0x3c;
    EXPECT_EQ(maps[1][OVRA_EVENT_SHM_SIZE - 1], 0x3c);
    // The first and last occurrence are at the same place, so the second descriptor reused the
    // existing export.
    std::string exported = log.since();
    EXPECT_EQ(exported.find("DMA-BUF exported on first use"),
              exported.rfind("DMA-BUF exported on first use"));

    log.mark();
    // A mapping holds the buffer just as a descriptor does, so both must go before the export is
    // released.
    for (int i = 0; i < 2; ++i) {
        munmap(maps[i], OVRA_EVENT_SHM_SIZE);
        close(static_cast<int>(fds[i]));
    }
    uint32_t again = 0;
    ASSERT_EQ(ioctl(fd_, OVRA_GET_EVENT_SHM_FD, &again), 0);
    std::string messages = log.since();
    EXPECT_NE(messages.find("DMA-BUF released, will re-export on next use"), std::string::npos);
    EXPECT_NE(messages.find("DMA-BUF exported on first use"), std::string::npos);

    // The device goes while the buffer is still held: the holder keeps a working mapping.
    void* map = mmap(nullptr, OVRA_EVENT_SHM_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED,
                     static_cast<int>(again), 0);
    ASSERT_NE(map, MAP_FAILED);
    close(fd_);
    // Keeps TearDown() from closing the same number again.
    fd_ = -1;
    log.mark();
    // Removes the device while the descriptor and the mapping still hold the buffer; the driver
    // must notice and leave the memory in place.
    guest::unload_module("ovra_board");
    EXPECT_NE(log.since().find("Dmabuf still active during remove - cleaning up"),
              std::string::npos);
    // Would crash the test if the memory had gone with the device.
    static_cast<uint8_t*>(map)[0] = 1;
    // The module has to stay, because the code that releases the buffer later lives in it.
    EXPECT_FALSE(guest::unload_module("ovra_tesk")) << "unloaded under a held buffer";
    log.mark();
    // With the mapping and the descriptor gone the last hold ends. Only now is the memory freed,
    // all 32 KiB, and the module can be unloaded.
    munmap(map, OVRA_EVENT_SHM_SIZE);
    close(static_cast<int>(again));
    EXPECT_TRUE(guest::unload_module("ovra_tesk"));
    EXPECT_NE(log.since().find("Freed DMA coherent memory: 32768 bytes"), std::string::npos);
}

}  // namespace

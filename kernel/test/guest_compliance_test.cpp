// v4l2-compliance against the ISP sub-device, in the guest, with a scripted firmware core
// behind the driver, port 0 streaming and a user-space answerer serving the control requests.
// Its counts are asserted: every failure is one of the behaviours listed here, which the
// driver's interface requires, and no other.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "compliance_run.h"
#include "fw_script.h"
#include "guest_env.h"
#include "isp_stack.h"
#include "ovra_tesk_uapi.h"

namespace {

// Test name as v4l2-compliance prints it, how often, and the behaviour of the driver's
// interface that fails it.
// A request a row does not serve is flagged on the control; the controls refused both ways
// are the control tests' only failures.
const std::map<std::string, isp::Required> kRequiredFailures = isp::required_failures(isp::control_failures(
    "isp_ee_all_curve_enable is registered but refused both ways with EACCES"));

// The user-space end of the control requests, as the pipeline control service answers them:
// a set is kept, a get answers what was set (zeros before), every request succeeds.
class Answerer {
public:
    explicit Answerer(const std::string& node)
    {
        int stop[2];
        int ready[2];
        if (pipe(stop) != 0 || pipe(ready) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(stop[1]);
            close(ready[0]);
            _exit(serve(node, stop[0], ready[1]));
        }
        close(stop[0]);
        close(ready[1]);
        stop_ = stop[1];
        char c = 0;
        ready_ = read(ready[0], &c, 1) == 1;
        close(ready[0]);
    }
    bool ready() const { return ready_; }
    ~Answerer()
    {
        if (pid_ > 0) {
            close(stop_);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    // A control's default in every element, as the service's record holds before a set.
    static std::vector<uint8_t> defaults(const v4l2_query_ext_ctrl& q)
    {
        const uint32_t size = q.elem_size * q.elems;
        std::vector<uint8_t> v(size);
        if (q.elem_size == 0 || q.type == V4L2_CTRL_TYPE_STRING) {
            return v;
        }
        for (uint32_t at = 0; at + q.elem_size <= size; at += q.elem_size) {
            std::memcpy(v.data() + at, &q.default_value, std::min<uint32_t>(q.elem_size, 8));
        }
        return v;
    }

    static int serve(const std::string& node, int stop, int ready)
    {
        int fd = open(node.c_str(), O_RDWR);
        uint32_t shm_fd = 0;
        if (fd < 0 || ioctl(fd, OVRA_GET_EVENT_SHM_FD, &shm_fd) != 0) {
            return 1;
        }
        for (uint32_t id = 0; id < OVRA_EVENT_MAX; ++id) {
            v4l2_event_subscription sub{};
            sub.type = OVRA_EVENT_TYPE;
            sub.id = id;
            if (ioctl(fd, VIDIOC_SUBSCRIBE_EVENT, &sub) != 0) {
                return 1;
            }
        }
        auto* pkg = static_cast<uint8_t*>(
            mmap(nullptr, OVRA_EVENT_SHM_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, static_cast<int>(shm_fd), 0));
        if (pkg == MAP_FAILED) {
            return 1;
        }
        // Every default read now: while a request waits for us the handler is the driver's.
        std::map<uint32_t, std::vector<uint8_t>> stored;
        v4l2_query_ext_ctrl q{};
        q.id = V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;
        while (ioctl(fd, VIDIOC_QUERY_EXT_CTRL, &q) == 0) {
            if (q.type != V4L2_CTRL_TYPE_CTRL_CLASS) {
                stored[q.id] = defaults(q);
            }
            q.id |= V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;
        }
        (void)!write(ready, "r", 1);
        close(ready);
        while (true) {
            pollfd p[2] = {{fd, POLLPRI, 0}, {stop, POLLIN, 0}};
            if (poll(p, 2, 1000) < 0 || (p[1].revents & (POLLIN | POLLHUP))) {
                return 0;
            }
            v4l2_event ev{};
            if (!(p[0].revents & POLLPRI) || ioctl(fd, VIDIOC_DQEVENT, &ev) != 0) {
                continue;
            }
            uint32_t eid = 0, cid = 0, size = 0, seq = 0;
            std::memcpy(&eid, pkg + 8, 4);
            std::memcpy(&cid, pkg + OVRA_PKG_CTRL_CID, 4);
            std::memcpy(&size, pkg + OVRA_PKG_CTRL_SIZE, 4);
            std::memcpy(&seq, pkg + OVRA_PKG_SEQ, 4);
            uint8_t* value = pkg + OVRA_PKG_CTRL_VALUE;
            if (eid == OVRA_EVENT_S_CTRL && size <= OVRA_PKG_CTRL_MAX) {
                stored[cid].assign(value, value + size);
            } else if (eid == OVRA_EVENT_G_CTRL && size <= OVRA_PKG_CTRL_MAX) {
                const auto& v = stored[cid];
                std::memset(value, 0, size);
                std::memcpy(value, v.data(), std::min<size_t>(v.size(), size));
            }
            const int32_t ok = 0;
            std::memcpy(pkg + OVRA_PKG_RESULT, &ok, 4);
            pkg[OVRA_PKG_ACK] = 1;
            ioctl(fd, OVRA_EVENT_ACK, &seq);
        }
    }

    pid_t pid_ = -1;
    int stop_ = -1;
    bool ready_ = false;
};

TEST(GuestCompliance, SubdeviceRun)
{
    fw::End end;
    ASSERT_TRUE(end.mapped());
    fw::Script script(end);
    // The media device below the ISP's device, where v4l2-compliance looks from the node.
    ASSERT_TRUE(isp::up({"media_under_isp=1", "reply_timeout_ms=2000"}));
    std::string node = isp::node(0);
    ASSERT_NE(node, "");
    int fd = open(node.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ovra_pad_stream on{1, 1};
    EXPECT_EQ(ioctl(fd, OVRA_PAD_S_STREAM, &on), 0);
    auto answerer = std::make_unique<Answerer>(node);
    ASSERT_TRUE(answerer->ready());

    const isp::ComplianceRun run = isp::run_compliance(node);
    std::cout << run.out << "v4l2-compliance exit status " << run.status << "\n";
    isp::expect_failures(run, kRequiredFailures);
    // Every control past the first one v4l2-compliance stops at: all answered but those.
    EXPECT_EQ(isp::walk_controls(fd), isp::kRefusedBothWays);
    ovra_pad_stream off{1, 0};
    EXPECT_EQ(ioctl(fd, OVRA_PAD_S_STREAM, &off), 0);
    answerer.reset();
    close(fd);
    isp::down();
}

}  // namespace

// A bounded random-ioctl run against the ISP sub-device in the guest, with a scripted firmware
// core answering: the driver's own requests and the standard sub-device ones with random pads,
// indices, sizes, codes and intervals. Nothing may oops (the kernel-log check), and the driver
// still answers afterwards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/v4l2-subdev.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <vector>

#include "fw_script.h"
#include "guest_env.h"
#include "isp_stack.h"
#include "ovra_tesk_uapi.h"

namespace {

TEST(GuestIoctlFuzz, RandomRequestsLeaveTheDriverServing)
{
    fw::End end;
    ASSERT_TRUE(end.mapped());
    fw::Script script(end);
    ASSERT_TRUE(isp::up({"num_streams=2", "reply_timeout_ms=500"}));
    int fd = open(isp::node(0).c_str(), O_RDWR);
    ASSERT_GE(fd, 0);

    const unsigned long requests[] = {
        VIDIOC_SUBDEV_ENUM_MBUS_CODE, VIDIOC_SUBDEV_G_FMT, VIDIOC_SUBDEV_S_FMT,
        VIDIOC_SUBDEV_G_FRAME_INTERVAL, VIDIOC_SUBDEV_S_FRAME_INTERVAL, OVRA_PAD_S_STREAM,
        OVRA_GET_RPU_ID, OVRA_EVENT_ACK, VIDIOC_QUERYCAP, OVRA_PAD_QUERY_EXT_CTRL,
        OVRA_PAD_G_EXT_CTRLS, OVRA_PAD_S_EXT_CTRLS, OVRA_PAD_TRY_EXT_CTRLS, OVRA_PAD_QUERYMENU,
        VIDIOC_QUERYCTRL, VIDIOC_G_EXT_CTRLS,
    };
    std::mt19937 rng(20261217);
    std::vector<uint8_t> arg(4096);
    std::vector<uint8_t> target(4096);
    for (int n = 0; n < 3000; ++n) {
        for (auto& b : arg) {
            b = static_cast<uint8_t>(rng());
        }
        // Small pads and indices most of the time, so that the requests get past the checks.
        uint32_t small = rng() % 24;
        std::memcpy(arg.data(), &small, 4);
        if (rng() % 2) {
            uint32_t index = rng() % 80;
            std::memcpy(arg.data() + 4, &index, 4);
        }
        const unsigned long req = requests[rng() % std::size(requests)];
        // Pointer-carrying requests point at a buffer of ours, or at nothing.
        if (req == OVRA_PAD_QUERY_EXT_CTRL || req == OVRA_PAD_G_EXT_CTRLS || req == OVRA_PAD_S_EXT_CTRLS ||
            req == OVRA_PAD_TRY_EXT_CTRLS || req == OVRA_PAD_QUERYMENU) {
            for (auto& b : target) {
                b = static_cast<uint8_t>(rng());
            }
            uint32_t count = rng() % 3;
            std::memcpy(target.data() + 4, &count, 4);
            uint64_t ptr = rng() % 4 ? reinterpret_cast<uintptr_t>(target.data()) : rng();
            std::memcpy(arg.data() + 8, &ptr, 8);
        }
        ioctl(fd, req, arg.data());
    }
    v4l2_capability cap{};
    EXPECT_EQ(ioctl(fd, VIDIOC_QUERYCAP, &cap), 0);
    ovra_pad_stream off{1, 0};
    EXPECT_EQ(ioctl(fd, OVRA_PAD_S_STREAM, &off), 0);
    close(fd);
    isp::down();
}

}  // namespace

// v4l2-compliance against the ISP sub-device, in the guest, with a scripted firmware core
// behind the driver and port 0 streaming. Its counts are asserted: every failure is one of the
// behaviours listed here, which the driver's interface requires, and no other.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "fw_script.h"
#include "guest_env.h"
#include "isp_stack.h"
#include "ovra_tesk_uapi.h"

namespace {

// Test name as v4l2-compliance prints it, and why the driver fails it.
const std::map<std::string, std::string> kRequiredFailures = {
    {"test VIDIOC_G/S_CTRL",
     "no listener runs here: while port 0 streams every control is a request to user space, "
     "refused with EPIPE without one"},
    {"test VIDIOC_G/S/TRY_EXT_CTRLS", "the same requests through the extended ioctls"},
};

TEST(GuestCompliance, SubdeviceRun)
{
    fw::End end;
    ASSERT_TRUE(end.mapped());
    fw::Script script(end);
    ASSERT_TRUE(isp::up({"", "reply_timeout_ms=2000"}));
    std::string node = isp::node(0);
    ASSERT_NE(node, "");
    int fd = open(node.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ovra_pad_stream on{1, 1};
    EXPECT_EQ(ioctl(fd, OVRA_PAD_S_STREAM, &on), 0);

    int status = 0;
    // Named through the media device, so that the pads' formats and intervals are tested too.
    std::string out = guest::sh_output(
        "v4l2-compliance -z platform:ovra-board-media -u " + isp::entity(0) + " 2>&1", &status);
    std::cout << out << "v4l2-compliance exit status " << status << "\n";
    std::smatch summary;
    ASSERT_TRUE(std::regex_search(out, summary,
                                  std::regex("Total for [^\n]*" + node + ": (\\d+), Succeeded: (\\d+), Failed: "
                                             "(\\d+), Warnings: (\\d+)")))
        << "v4l2-compliance printed no summary";
    std::set<std::string> failed;
    std::regex fail_line("\\t?(test [^\n:]+): FAIL");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), fail_line); it != std::sregex_iterator(); ++it) {
        failed.insert((*it)[1]);
    }
    for (const auto& name : failed) {
        EXPECT_TRUE(kRequiredFailures.count(name)) << "unexpected failure: " << name;
    }
    for (const auto& [name, why] : kRequiredFailures) {
        EXPECT_TRUE(failed.count(name)) << "listed failure passes now: " << name << " (" << why << ")";
    }
    EXPECT_EQ(std::stoul(summary[3]), kRequiredFailures.size());
    EXPECT_EQ(std::stoul(summary[4]), 0u) << "warnings";
    ovra_pad_stream off{1, 0};
    EXPECT_EQ(ioctl(fd, OVRA_PAD_S_STREAM, &off), 0);
    close(fd);
    isp::down();
}

}  // namespace

// Probe and remove of the ISP driver against board descriptions, in the guest.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "guest_env.h"
#include "isp_stack.h"

namespace {

// Brings the stack up in the guest from a board description and judges the driver from user space,
// by the kernel log, the procfs files, the device nodes and the media graph. A table feeds one
// parameterised test, and plain fixture tests cover the graph, a reload and a removal under an
// open descriptor. The tests call isp::up themselves, while the fixtures call isp::down, so the
// stack goes down even when an ASSERT ends a test early.
struct ProbeCase {
    const char* name;
    isp::StackOptions options;
    std::vector<int> probed;              // ISPs that must come up
    std::vector<int> refused;             // ISPs that must leave nothing behind
    std::vector<std::string> messages;    // kernel messages in this order

    friend void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }
};

// Each message must appear after the one before it.
void expect_in_order(const std::vector<std::string>& log, const std::vector<std::string>& want)
{
    // The index only moves forward, through the whole list of messages. With log lines A, B, C,
    // wanting B then A matches B at 1, searches on from 2 and runs off the end at 3, so A is
    // reported.
    size_t at = 0;
    for (const auto& message : want) {
        while (at < log.size() && log[at].find(message) == std::string::npos) {
            ++at;
        }
        EXPECT_LT(at, log.size()) << "missing, or out of order: \"" << message << "\"";
        // Stopping here reports the first gap only, as the later messages would fail from the end
        // of the log too.
        if (at == log.size()) {
            return;
        }
        // Steps past the matched line, so one line cannot satisfy two entries.
        ++at;
    }
}

const std::vector<ProbeCase>& probe_cases()
{
    // Neighbouring rows pin the limits: ISP ids 0 to 5 come up together and 6 is refused. With
    // five streams the IBA4 message comes first, so the adapters are parsed before the mailbox
    // set-up rejects the count. For an odd ISP the rows end at 4: one stream reads row 4, two read
    // 3 and 4, and three reach for row 5, which does not exist.
    static const std::vector<ProbeCase> cases = {
        {"GoodBoard", {}, {0}, {}, {"ovra isp driver probe success"}},
        {"EveryIspIdUpToFive", {"isp_ids=0,1,2,3,4,5", ""}, {0, 1, 2, 3, 4, 5}, {},
         {"ovra isp driver probe success"}},
        {"MissingIspIdMeansZero", {"isp_ids=3 omit=isp_id", ""}, {0}, {3},
         {"ovra isp driver probe success"}},
        {"IspIdSix", {"isp_ids=6", ""}, {}, {6},
         {"Invalid ISP id 6", "failed to parse params"}},
        {"NoStreams", {"num_streams=0", ""}, {}, {0},
         {"Invalid num_streams=0 (valid 1-4)", "failed to init mbox"}},
        {"FiveStreamsPassAdaptersFailMailbox", {"num_streams=5", ""}, {}, {0},
         {"IBA4: ppc=2, vcid=4,", "Invalid num_streams=5 (valid 1-4)", "failed to init mbox"}},
        {"OddIspOneStreamUsesRowFour", {"isp_ids=1", ""}, {1}, {},
         {"IBA4: ppc=2, vcid=4, frame_rate=30, data_format=48, max_width=1984, max_height=1112",
          "ovra isp driver probe success"}},
        {"OddIspTwoStreamsUseRowsThreeAndFour", {"isp_ids=1 num_streams=2", ""}, {1}, {},
         {"IBA3: ppc=2, vcid=3,", "IBA4: ppc=2, vcid=4,", "ovra isp driver probe success"}},
        {"OddIspRowFourMissing", {"isp_ids=1 omit=zorv,iba4_vcid", ""}, {}, {1},
         {"Failed to read zorv,iba4_vcid", "Failed to parse IBA parameters",
          "failed to parse params"}},
        {"OddIspThreeStreamsNameNoRow", {"isp_ids=1 num_streams=3", ""}, {}, {1},
         {"IBA row 5 does not exist", "Failed to parse IBA parameters", "failed to parse params"}},
        {"StreamOutWithOneStreamReadsOutputAdapter", {"io_mode=mipi-sk", ""}, {0}, {},
         {"OBA0: ppc=2, bpp=12, data_format=yuv420", "OBA1: ppc=2, bpp=12, data_format=RGB888",
          "ovra isp driver probe success"}},
        {"StreamOutWithTwoStreams", {"io_mode=mipi-sk num_streams=2", ""}, {}, {0},
         {"num_streams exceeds maximum allowed (5)", "Failed to parse OBA parameters",
          "failed to parse params"}},
        {"OtherIoModeSkipsOutputAdapter", {"io_mode=mipi-mem omit=zorv,oba0_mp_ppc", ""}, {0}, {},
         {"ovra isp driver probe success"}},
        {"MissingMemoryRegion", {"memory=0", ""}, {}, {0},
         {"pa:0 size :0", "Failed to ioremap reserved memory"}},
        {"MissingIoMode", {"omit=zorv,io_mode", ""}, {}, {0},
         {"Failed to read zorv,io_mode", "failed to parse params"}},
        {"MissingMemInputs", {"omit=zorv,mem_inputs", ""}, {}, {0},
         {"Failed to read zorv,mem_inputs property", "failed to parse params"}},
        {"UnknownCore", {"rpu=7", ""}, {}, {0},
         {"Failed to find or create RPU: 7", "failed to init mbox"}},
        {"CoreWithoutChannels", {"", "chanless_rpus=1"}, {}, {0},
         {"No TX or RX Channel found on RPU: 0", "failed to init mbox"}},
        {"TwoDevicesForOneIsp", {"isp_ids=2,2", ""}, {2}, {2},
         {"ovra isp driver probe success", "ISP slot 2 of RPU 0 is taken", "failed to init mbox"}},
    };
    return cases;
}

class GuestProbe : public testing::TestWithParam<ProbeCase> {
protected:
    void TearDown() override { isp::down(); }
};

TEST_P(GuestProbe, Description)
{
    const ProbeCase& c = GetParam();
    guest::KernelLog log;
    // Rows whose ISPs are all refused must pass this too, so a true result does not show that an
    // ISP came up; the loops below do.
    ASSERT_TRUE(isp::up(c.options));
    auto lines = log.lines();
    expect_in_order(lines, c.messages);

    for (int id : c.probed) {
        EXPECT_TRUE(guest::exists(isp::proc_file(id))) << isp::proc_file(id);
        // The media device makes the nodes once every ISP of the board has come up.
        if (c.refused.empty()) {
            EXPECT_NE(isp::node(id), "") << "ISP " << id << " has no sub-device node";
        }
    }
    // Standard error is merged in, so without a media device this holds the tool's message and the
    // entity searches below find nothing.
    std::string graph = guest::sh_output("media-ctl -d /dev/media0 -p 2>&1");
    for (int id : c.refused) {
        // In TwoDevicesForOneIsp the file and node of ISP 2 belong to the device that came up, so
        // they must not count as leftovers.
        if (std::find(c.probed.begin(), c.probed.end(), id) != c.probed.end()) {
            continue;
        }
        EXPECT_EQ(isp::node(id), "") << "refused ISP " << id << " left a node";
        EXPECT_FALSE(guest::exists(isp::proc_file(id))) << "refused ISP left its procfs file";
        EXPECT_EQ(graph.find(isp::entity(id)), std::string::npos) << "left in the graph";
    }
    // Nothing of a refused probe holds the driver: it unloads once the board is gone.
    guest::unload_module("ovra_board");
    EXPECT_TRUE(guest::unload_module("ovra_tesk"));
}

INSTANTIATE_TEST_SUITE_P(Board, GuestProbe, testing::ValuesIn(probe_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

class GuestDriver : public testing::Test {
protected:
    void TearDown() override { isp::down(); }
};

// The entity with its five pads, the sensor linked to its sink.
TEST_F(GuestDriver, MediaGraphShowsEntityAndPads)
{
    ASSERT_TRUE(isp::up());
    std::string graph = guest::sh_output("media-ctl -d /dev/media0 -p 2>&1");
    std::cout << graph;
    auto at = graph.find("entity");
    // Starting from the first "entity" skips the device header. A failed first search hands npos
    // to this one, which then returns npos as well, so the ASSERT catches both.
    at = graph.find(isp::entity(0), at);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(graph.find("(5 pads,", at), std::string::npos);
    EXPECT_NE(graph.find("pad0: Sink", at), std::string::npos);
    for (int pad = 1; pad < 5; ++pad) {
        EXPECT_NE(graph.find("pad" + std::to_string(pad) + ": Source", at), std::string::npos);
    }
    EXPECT_NE(graph.find("<- \"sensor-isp0-0\":0 [ENABLED]", at), std::string::npos);
    EXPECT_NE(graph.find(isp::node(0)), std::string::npos);
}

TEST_F(GuestDriver, RemoveIsCleanAndReloads)
{
    ASSERT_TRUE(isp::up());
    guest::KernelLog log;
    // Removing the board takes the devices away while the driver is still loaded, which is what
    // runs the driver's remove.
    guest::unload_module("ovra_board");
    EXPECT_NE(log.since().find("ovra isp driver remove"), std::string::npos);
    EXPECT_FALSE(guest::exists(isp::proc_file(0)));
    EXPECT_TRUE(guest::unload_module("ovra_tesk"));
    // The ISP's file goes with its device but the directory only with the module, hence the check
    // after the unload.
    EXPECT_FALSE(guest::exists("/proc/kvo"));

    log.mark();
    ASSERT_TRUE(guest::load_module("ovra_board"));
    ASSERT_TRUE(guest::load_module("ovra_tesk"));
    EXPECT_NE(log.since().find("ovra isp driver probe success"), std::string::npos);
    EXPECT_NE(isp::node(0), "");
    EXPECT_TRUE(guest::exists(isp::proc_file(0)));
}

// A process holds the node open, with control events subscribed, while the device goes; its
// close then still finds the sub-device and its control handler.
TEST_F(GuestDriver, DeviceRemovedWhileOpenThenClosed)
{
    ASSERT_TRUE(isp::up());
    int fd = open(isp::node(0).c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    v4l2_event_subscription sub{};
    sub.type = V4L2_EVENT_CTRL;
    sub.id = 0x984701;
    EXPECT_EQ(ioctl(fd, VIDIOC_SUBSCRIBE_EVENT, &sub), 0) << strerror(errno);
    guest::KernelLog log;
    const std::string driver = "/sys/bus/platform/drivers/ovra-isp-subdev-tesk/";
    // The driver's directory holds links to its bound devices next to its own entries. The pattern
    // "bind" drops unbind as well, which leaves the device names.
    std::string device = guest::sh_output("ls " + driver + " | grep -v -e bind -e uevent -e module | head -n 1");
    while (!device.empty() && device.back() == '\n') {
        device.pop_back();
    }
    ASSERT_NE(device, "");
    EXPECT_EQ(guest::write_file(driver + "unbind", device), 0);
    EXPECT_NE(log.since().find("ovra isp driver remove"), std::string::npos);
    v4l2_query_ext_ctrl q{};
    // With no id beside the flag this asks for the first control, so the request does not depend
    // on a particular one.
    q.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    EXPECT_NE(ioctl(fd, VIDIOC_QUERY_EXT_CTRL, &q), 0);
    EXPECT_EQ(errno, ENODEV);
    EXPECT_EQ(close(fd), 0);
    // The driver is free again once the last user has gone.
    isp::down();
    // A reference still held for the closed file would keep the module loaded here.
    EXPECT_FALSE(guest::module_loaded("ovra_tesk"));
    ASSERT_TRUE(isp::up());
    EXPECT_NE(isp::node(0), "");
}

}  // namespace

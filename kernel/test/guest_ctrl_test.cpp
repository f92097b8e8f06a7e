// The custom controls of the ISP sub-device, in the guest: what the framework reports of each,
// which requests each serves, and the controls the driver serves itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <iterator>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cam_device_api.h"
#include "expected_controls.h"
#include "fw_end.h"
#include "guest_env.h"
#include "isp_stack.h"
#include "ovra_tesk_uapi.h"

namespace {

// A reference, so both names stand for the one table of expected controls and nothing is copied.
const std::vector<ExpectedCtrl>& kExpected = kExpectedControls;

// Flags that every control of the table must report, whatever its kind. Volatile makes a read ask
// the driver instead of returning a cached value, and execute-on-write passes a write on even when
// the value has not changed. Access and payload flags are added per control in
// EveryControlAsTheTableSays.
constexpr uint32_t kFlags = V4L2_CTRL_FLAG_VOLATILE | V4L2_CTRL_FLAG_EXECUTE_ON_WRITE;

// One string per control. access_flags() relies on two positions only: the first word is the id in
// hex and the last but one is the access word.
const char* const kRows[] = {
#include "ctrl_table_rows.inc"
};

// The flag each control's served requests give it, by id, from the rows' access words.
std::map<uint32_t, uint32_t> access_flags()
{
    // NONE gives no flag, the same as RW: the framework then lets requests for such a control
    // through and the driver itself refuses them. That is why the refused-both-ways cases of
    // kAccess expect a kernel message while the read-only and write-only ones expect none.
    const std::map<std::string, uint32_t> by_word = {
        {"RW", 0u},
        {"GET", V4L2_CTRL_FLAG_READ_ONLY},
        {"SET", V4L2_CTRL_FLAG_WRITE_ONLY},
        {"NONE", 0u},
    };
    std::map<uint32_t, uint32_t> flags;
    // A row needs at least two words for the index below to be valid, and an access word that is
    // not in the map makes at() throw, so a misspelt row fails the test instead of passing as RW.
    for (const char* row : kRows) {
        std::istringstream words(row);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        flags[static_cast<uint32_t>(std::stoul(w.front(), nullptr, 16))] = by_word.at(w[w.size() - 2]);
    }
    return flags;
}

// What a kind word of the expected table means in the framework's terms: the type it reports, the
// size of one element and whether values travel through a pointer.
struct KindFacts {
    uint32_t type;
    uint32_t elem_size;  // 0: the string's maximum length plus its terminator
    bool payload;
};

// The key is the kind word of an expected control. An unlisted kind makes at() throw in the test
// that looks it up.
const std::map<std::string, KindFacts> kKinds = {
    {"bool", {V4L2_CTRL_TYPE_BOOLEAN, 4, false}},
    {"int", {V4L2_CTRL_TYPE_INTEGER, 4, false}},
    {"string", {V4L2_CTRL_TYPE_STRING, 0, true}},
    {"u8", {V4L2_CTRL_TYPE_U8, 1, true}},
    {"u16", {V4L2_CTRL_TYPE_U16, 2, true}},
    {"u32", {V4L2_CTRL_TYPE_U32, 4, true}},
};

class GuestCtrl : public testing::Test {
protected:
    // Brings up a stack with default options for each test. A test that needs others calls
    // open_stack() again, which replaces this one.
    void SetUp() override { open_stack({}); }
    void TearDown() override
    {
        // The descriptor stays -1 when the node was never opened. It is closed before the stack
        // goes down, because an open node would still be using the driver.
        if (fd_ >= 0) {
            close(fd_);
        }
        isp::down();
    }

    void open_stack(const isp::StackOptions& options)
    {
        // True only on a second call within a test: the stack from SetUp() must be gone before one
        // with other options can take its place.
        if (fd_ >= 0) {
            close(fd_);
            isp::down();
        }
        ASSERT_TRUE(isp::up(options));
        // An empty string means that ISP 0 has no node; checking it here gives a clearer failure
        // than a failed open would.
        node_ = isp::node(0);
        ASSERT_NE(node_, "");
        fd_ = open(node_.c_str(), O_RDWR);
        ASSERT_GE(fd_, 0);
    }

    // Walks the controls in rising id order by asking for the one after the last found, and
    // returns them by id. The walk ends when the ioctl fails, which it does after the last
    // control.
    std::map<uint32_t, v4l2_query_ext_ctrl> query_all() const
    {
        std::map<uint32_t, v4l2_query_ext_ctrl> all;
        v4l2_query_ext_ctrl q{};
        // Id 0 with the two flags asks for the first control. NEXT_CTRL alone would pass over the
        // arrays and other compound controls.
        q.id = V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;
        while (ioctl(fd_, VIDIOC_QUERY_EXT_CTRL, &q) == 0) {
            // Class headings are enumerated like controls but are not in the expected table, so
            // counting them would upset the total.
            if (q.type != V4L2_CTRL_TYPE_CTRL_CLASS) {
                all[q.id] = q;
            }
            // The ioctl has replaced the id by that of the control found, without the flags. If
            // they were not set again the next call would return the same control and the loop
            // would never end.
            q.id |= V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND;
        }
        return all;
    }

    int fd_ = -1;
    std::string node_;
};

TEST_F(GuestCtrl, EveryControlAsTheTableSays)
{
    auto all = query_all();
    const auto access = access_flags();
    // Equal counts, together with the lookup of each expected id below, also rule out a control
    // that the table does not know.
    EXPECT_EQ(all.size(), 782u);
    ASSERT_EQ(kExpected.size(), 782u);
    for (const auto& want : kExpected) {
        SCOPED_TRACE(want.name);
        auto it = all.find(want.id);
        // Fatal, because the iterator is dereferenced next.
        ASSERT_NE(it, all.end()) << "control missing";
        const v4l2_query_ext_ctrl& q = it->second;
        const KindFacts& kind = kKinds.at(want.kind);
        // The framework keeps the first 31 characters of a name.
        EXPECT_EQ(std::string(q.name), std::string(want.name).substr(0, sizeof(q.name) - 1));
        EXPECT_EQ(q.type, kind.type);
        EXPECT_EQ(q.minimum, want.min);
        EXPECT_EQ(q.maximum, want.max);
        EXPECT_EQ(q.step, 1u);
        EXPECT_EQ(q.default_value, want.def);
        // The whole word is compared, so a surplus flag fails as well. A read-only array, for
        // example, must report volatile, execute-on-write, read-only and has-payload, and nothing
        // else.
        EXPECT_EQ(q.flags, kFlags | access.at(want.id) | (kind.payload ? V4L2_CTRL_FLAG_HAS_PAYLOAD : 0u));
        // Strings have 0 in kKinds and take their size from the table: a maximum of 19 characters
        // gives 20 bytes with the terminator.
        EXPECT_EQ(q.elem_size, kind.elem_size ? kind.elem_size : uint32_t(want.max) + 1);
        // Fatal, since the loop below uses the table's number of dimensions to index the reported
        // ones.
        ASSERT_EQ(q.nr_of_dims, want.dims.size());
        // A control without dimensions keeps 1 element. Dimensions of 25 and 4 give 100.
        uint32_t elems = 1;
        for (size_t d = 0; d < want.dims.size(); ++d) {
            EXPECT_EQ(q.dims[d], want.dims[d]);
            elems *= want.dims[d];
        }
        EXPECT_EQ(q.elems, elems);
    }
}

// v4l2-ctl lists a control once it has read its value, and a write-only (set only) one
// unread: every control but those refused both ways and the two whose read fails while the
// firmware cannot be reached.
const std::set<uint32_t> kUnreadable = {
    0x983742, 0x98392f, 0x983930, 0x983931,  // refused
    0x984702, 0x984703, 0x984704, 0x984705,  // refused
    0x984706, 0x984707,                      // firmware queries
};

TEST_F(GuestCtrl, V4l2CtlListsEveryReadableControl)
{
    int status = 0;
    // Error output is dropped so that only the listing is searched for ids.
    std::string out = guest::sh_output("v4l2-ctl -d " + node_ + " --list-ctrls-menus 2>/dev/null",
                                       &status);
    EXPECT_EQ(status, 0);
    std::set<uint32_t> listed;
    // Matches the id column of a listing line, such as " 0x00982906 (", and captures its eight hex
    // digits.
    std::regex id(" 0x([0-9a-f]{8}) \\(");
    for (std::sregex_iterator it(out.begin(), out.end(), id), end; it != end; ++it) {
        listed.insert(static_cast<uint32_t>(std::stoul((*it)[1], nullptr, 16)));
    }
    std::set<uint32_t> readable;
    for (const auto& c : kExpected) {
        if (kUnreadable.count(c.id) == 0) {
            readable.insert(c.id);
        }
    }
    EXPECT_EQ(listed, readable);
    // Catches an id in kUnreadable that is not in the table. With 782 controls and 10 valid
    // unreadable ids 772 are listed; if one of the ten were unknown, 773 would be listed and the
    // sum would be 783.
    EXPECT_EQ(listed.size() + kUnreadable.size(), 782u);
    // Leaves a sample of the listing in the test log, up to the end of the line that names this
    // control. If the name is not there, both searches yield npos and the whole listing is
    // printed.
    std::cout << out.substr(0, out.find('\n', out.find("isp_ae_sem_mode"))) << "\n...\n";
}

// One request on a freshly opened stack that has neither stream nor listener, with the errno and
// the kernel message it must produce.
struct AccessCase {
    const char* name;
    uint32_t id;
    bool set;           // a set request, else a get
    size_t payload;     // bytes of a payload control, 0 for a 32-bit value
    int32_t value;
    int error;          // errno the request ends with
    const char* message;
    bool flagged = false;  // refused by the framework on the control's flag: the handler logs nothing

    // Makes gtest show the case by name; without it the parameter would be printed as raw bytes.
    friend void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }
};

// Messages carry the id in decimal: 0x982934 is 9972020. Before stream-on a set is refused as busy
// while a get succeeds with zeros. The 22320 bytes of the sensor list are ten records of 2232
// bytes.
const std::vector<AccessCase> kAccess = {
    {"ResultIsGetOnly", 0x982934, true, 0, 0, EACCES, "unknown v4l2 ctrl id 9972020", true},
    {"ResetIsSetOnly", 0x982a01, false, 0, 0, EACCES, "unknown v4l2 ctrl id 9972225", true},
    {"RefusedBothWaysSet", 0x983742, true, 12, 0, EACCES, "unknow v4l2 ctrl id 9975618"},
    {"RefusedBothWaysGet", 0x983742, false, 12, 0, EACCES, "unknow v4l2 ctrl id 9975618"},
    {"HistogramRefused", 0x98392f, false, 4, 0, EACCES, "unknown v4l2 ctrl id 9976111"},
    {"SensorPathControlsRefused", 0x984702, true, 64, 0, EACCES, "unknown v4l2 ctrl id"},
    {"GeStatThresholdIntegerReadOnly", 0x983803, true, 0, 5, EACCES, "unknow v4l2 ctrl id", true},
    {"GeStatThresholdArrayReadOnly", 0x98380b, true, 12, 0, EACCES, "unknow v4l2 ctrl id", true},
    {"SetBeforeStreamOnIsBusy", 0x982906, true, 0, 100, EBUSY,
     "unable to set control prior to streamon"},
    {"ArraySetBeforeStreamOnIsBusy", 0x98291b, true, 200, 0, EBUSY,
     "unable to set control prior to streamon"},
    {"GetBeforeStreamOnReadsZero", 0x982906, false, 0, 0, 0, nullptr},
    {"ArrayGetBeforeStreamOnReadsZero", 0x98291b, false, 200, 0, 0, nullptr},
    // No firmware answers the queries here: they give up with a negative errno.
    {"SensorNumberUnansweredTimesOut", 0x984706, false, 0, 0, ETIMEDOUT,
     "CamDevice get support sensor number failed, ret is -110"},
    {"SensorListUnansweredTimesOut", 0x984707, false, 22320, 0, ETIMEDOUT,
     "CamDevice get support sensor number failed, ret is -110"},
};

class GuestCtrlAccess : public GuestCtrl, public testing::WithParamInterface<AccessCase> {};

TEST_P(GuestCtrlAccess, Request)
{
    const AccessCase& c = GetParam();
    guest::KernelLog log;
    isp::CtrlValue v;
    v.value = c.value;
    // Stays empty for a 32-bit control, whose value travels in v.value instead.
    v.bytes.assign(c.payload, 0);
    // Both helpers return a positive errno, or 0 on success, so the result compares directly with
    // the case.
    int err = c.set ? isp::set_ctrl(fd_, c.id, v) : isp::get_ctrl(fd_, c.id, v, c.payload);
    EXPECT_EQ(err, c.error) << strerror(err);
    // For a flagged control the message must be absent: its presence would mean that the request
    // got as far as the driver's handler.
    if (c.message != nullptr && c.flagged) {
        EXPECT_EQ(log.since().find(c.message), std::string::npos) << c.message;
    } else if (c.message != nullptr) {
        EXPECT_NE(log.since().find(c.message), std::string::npos) << c.message;
    }
    // Only a served get leaves a value worth checking. For a 32-bit control the byte vectors
    // compared are both empty.
    if (!c.set && c.error == 0) {
        EXPECT_EQ(v.value, 0);
        EXPECT_EQ(v.bytes, std::vector<uint8_t>(c.payload, 0));
    }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Ctrl, GuestCtrlAccess, testing::ValuesIn(kAccess),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr uint32_t kSensorName = 0x984700;
constexpr uint32_t kSensorMode = 0x984701;

// Port `port`'s block of the procfs text.
std::string proc_block(int port)
{
    std::string text = guest::read_file(isp::proc_file(0));
    // The block starts at a heading such as "isp0 port1:" and ends before the next "####", or at
    // the end of the text if none follows. A missing port yields an empty string, so searches in
    // it fail.
    auto at = text.find("isp0 port" + std::to_string(port) + ":");
    return at == std::string::npos ? "" : text.substr(at, text.find("####", at) - at);
}

// Neither a listener nor a stream exists here, yet the sets succeed where others end with EBUSY or
// EPIPE: the driver stores these two values itself, and both the control read and procfs show
// them.
TEST_F(GuestCtrl, SensorNameAndModeKeptByTheDriver)
{
    isp::CtrlValue name;
    name.bytes.assign(20, 0);
    // Only the six letters are copied; the zero fill above provides the terminator.
    std::memcpy(name.bytes.data(), "imx728", 6);
    ASSERT_EQ(isp::set_ctrl(fd_, kSensorName, name), 0);
    isp::CtrlValue mode;
    mode.value = 5;
    ASSERT_EQ(isp::set_ctrl(fd_, kSensorMode, mode), 0);

    isp::CtrlValue got;
    ASSERT_EQ(isp::get_ctrl(fd_, kSensorName, got, 20), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(got.bytes.data()), "imx728");
    ASSERT_EQ(isp::get_ctrl(fd_, kSensorMode, got), 0);
    EXPECT_EQ(got.value, 5);
    std::string block = proc_block(0);
    // The closing newline is part of the match, so a longer name that merely starts this way does
    // not pass.
    EXPECT_NE(block.find("sensor      : imx728\n"), std::string::npos) << block;
    EXPECT_NE(block.find("mode        : 5\n"), std::string::npos) << block;
}

// A name longer than the control, set through procfs, reads back cut and terminated.
TEST_F(GuestCtrl, LongSensorNameReadsBackTerminated)
{
    std::string longname(40, 'n');
    // The leading 0 is the port. This route takes all 40 characters, which the 20-byte control
    // could not carry.
    ASSERT_EQ(guest::write_file(isp::proc_file(0), "0 sensor=" + longname + "\n"), 0);
    isp::CtrlValue got;
    ASSERT_EQ(isp::get_ctrl(fd_, kSensorName, got, 20), 0);
    EXPECT_EQ(got.bytes.back(), 0);
    // 20 bytes less the terminator leave 19 characters of the name.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(got.bytes.data())), longname.substr(0, 19));
}

TEST_F(GuestCtrl, PerPadRequestsServeThePortOfThePad)
{
    // The default stack has pads up to 4 only; a second stream adds the port that pads 5 and 9
    // belong to.
    open_stack({"num_streams=2", ""});
    isp::CtrlValue name;
    name.bytes.assign(20, 0);
    std::memcpy(name.bytes.data(), "ox08b40", 7);
    ASSERT_EQ(isp::set_pad_ctrl(fd_, 5, kSensorName, name), 0);
    EXPECT_NE(proc_block(1).find("sensor      : ox08b40\n"), std::string::npos) << proc_block(1);
    // Port 0 must still show the name it had before the request.
    EXPECT_NE(proc_block(0).find("sensor      : ox03f10\n"), std::string::npos) << proc_block(0);
    isp::CtrlValue got;
    // Reads through a different pad than the one used for the set: both lead to port 1, so the
    // name is kept per port and not per pad.
    ASSERT_EQ(isp::get_pad_ctrl(fd_, 9, kSensorName, got, 20), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(got.bytes.data()), "ox08b40");
}

// A per-pad request names its pad for itself only: the standard request after it serves port 0.
TEST_F(GuestCtrl, PerPadRequestLeavesThePadAsFound)
{
    open_stack({"num_streams=2", ""});
    isp::CtrlValue mode;
    mode.value = 3;
    ASSERT_EQ(isp::set_pad_ctrl(fd_, 5, kSensorMode, mode), 0);
    isp::CtrlValue got;
    // Port 0 still has mode 0. A 3 here would mean that the pad of the previous request was still
    // in force.
    ASSERT_EQ(isp::get_ctrl(fd_, kSensorMode, got), 0);
    EXPECT_EQ(got.value, 0);
    // The other direction: a standard set changes port 0 to 7 and leaves the 3 of port 1 alone.
    mode.value = 7;
    ASSERT_EQ(isp::set_ctrl(fd_, kSensorMode, mode), 0);
    ASSERT_EQ(isp::get_pad_ctrl(fd_, 5, kSensorMode, got), 0);
    EXPECT_EQ(got.value, 3);
    EXPECT_NE(proc_block(0).find("mode        : 7\n"), std::string::npos) << proc_block(0);
}

TEST_F(GuestCtrl, PerPadRequestsRefusePadsThatDoNotExist)
{
    // With one stream 5 is the first pad that does not exist; 19 and 20 lie further out.
    for (uint32_t pad : {5u, 19u, 20u}) {
        guest::KernelLog log;
        isp::CtrlValue got;
        EXPECT_EQ(isp::get_pad_ctrl(fd_, pad, kSensorMode, got), EINVAL) << pad;
        EXPECT_EQ(isp::set_pad_ctrl(fd_, pad, kSensorMode, got), EINVAL) << pad;
        EXPECT_NE(log.since().find("pad " + std::to_string(pad) + " does not exist"),
                  std::string::npos);
    }
    isp::CtrlValue got;
    // The last existing pad is served, which places the limit exactly between 4 and 5.
    EXPECT_EQ(isp::get_pad_ctrl(fd_, 4, kSensorMode, got), 0);
}

constexpr uint32_t kBlsBitWidth = 0x982e22;

TEST_F(GuestCtrl, BitWidthRefusedOnAStreamingPad)
{
    // Starts pad 1 of ISP 0. The refusal below depends on the pad named in the request, not merely
    // on some pad streaming.
    ASSERT_EQ(isp::set_stream_state(0, 1, 1), 0);
    isp::CtrlValue width;
    width.bytes = {10};
    guest::KernelLog log;
    EXPECT_EQ(isp::set_pad_ctrl(fd_, 1, kBlsBitWidth, width), EACCES);
    EXPECT_NE(log.since().find("ctrl 0x982e22 can not be set after streamon"), std::string::npos);
    // Named through a pad that does not stream it goes to the listener, which is not there.
    log.mark();
    // EPIPE and not EBUSY: with the stream on, the request passes the stream-on check and is
    // posted as event 6, the set-control event, which nobody has subscribed to.
    EXPECT_EQ(isp::set_pad_ctrl(fd_, 2, kBlsBitWidth, width), EPIPE);
    EXPECT_NE(log.since().find("post event 6 not subscribed"), std::string::npos);
}

// Drops CAP_SYS_ADMIN from the calling process's effective set.
bool drop_sys_admin()
{
    // Pid 0 means the caller itself. Version 3 of the interface spreads the capability bits over
    // two 32-bit data entries, hence the array of two.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) {
        return false;
    }
    // The sets are read first so that the other capabilities stay as they are. CAP_SYS_ADMIN is
    // number 21, which is bit 21 of entry 0.
    data[CAP_TO_INDEX(CAP_SYS_ADMIN)].effective &= ~CAP_TO_MASK(CAP_SYS_ADMIN);
    return syscall(SYS_capset, &header, data) == 0;
}

// A raw register control and the size of its value; each is tried with and without CAP_SYS_ADMIN.
struct RawCase {
    const char* name;
    uint32_t id;
    size_t payload;

    friend void PrintTo(const RawCase& c, std::ostream* os) { *os << c.name; }
};

const std::vector<RawCase> kRaw = {
    {"IspRegisterAddress", 0x984a00, 4},
    {"IspRegisterValue", 0x984a01, 4},
    {"SensorRegisterAddress", 0x984708, 2},
    {"SensorRegisterValue", 0x984709, 2},
};

class GuestRawRegister : public GuestCtrl, public testing::WithParamInterface<RawCase> {};

TEST_P(GuestRawRegister, NeedsSysAdmin)
{
    const RawCase& c = GetParam();
    isp::CtrlValue v;
    v.bytes.assign(c.payload, 1);
    // With the capability the request reaches the event channel: busy before stream-on.
    EXPECT_EQ(isp::set_ctrl(fd_, c.id, v), EBUSY);
    // A get before stream-on succeeds, as for the ordinary controls in kAccess.
    EXPECT_EQ(isp::get_ctrl(fd_, c.id, v, c.payload), 0);

    // The capability is dropped in a child, so the test process keeps it for the tests that
    // follow. The child inherits the open descriptor, which shows that the check looks at the
    // caller and not at who opened the node.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 0;
        if (!drop_sys_admin()) {
            _exit(90);
        }
        isp::CtrlValue w;
        w.bytes.assign(c.payload, 1);
        // Each request that is not refused with EPERM sets its own bit, so a status of 3 means
        // that neither was. 90 stays apart from these values.
        status |= isp::set_ctrl(fd_, c.id, w) == EPERM ? 0 : 1;
        status |= isp::get_ctrl(fd_, c.id, w, c.payload) == EPERM ? 0 : 2;
        // Leaves without running gtest's reporting or flushing output buffers copied from the
        // parent.
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: set not refused, 2: get not refused, 90: capset";
}

INSTANTIATE_TEST_SUITE_P(Ctrl, GuestRawRegister, testing::ValuesIn(kRaw),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr uint32_t kSensorNumber = 0x984706;
constexpr uint32_t kSensorList = 0x984707;
// The list control always carries ten records, however many sensors the firmware reports.
constexpr size_t kSensorListBytes = 10 * sizeof(CamDeviceSensorListInfo_t);

// The sensor queries as core 6 answers them for ISP 0: the number, then a list of as many
// records, each named after its index.
struct SensorCase {
    const char* name;
    uint32_t id;
    uint16_t number;      // the firmware's sensor count
    uint32_t result;      // the firmware's result word
    int commands;         // how many the driver sends
    int error;            // errno of the control read
    const char* message;  // a kernel message of the read, or null
};

// A list read first asks for the number, hence two commands for two sensors. Nine records need 9 *
// 2232 + 6 = 20094 bytes, more than the 16400 a packet holds, so the driver stops after the first
// command. A firmware result of 10 reaches the caller as ENODEV while the message keeps the 10.
const std::vector<SensorCase> kSensorCases = {
    {"NumberFromTheFirmware", kSensorNumber, 3, 0, 1, 0, nullptr},
    {"FirmwareFailureIsAnErrno", kSensorNumber, 3, 10, 1, ENODEV,
     "CamDevice get support sensor number failed, ret is 10"},
    {"ListFromTheFirmware", kSensorList, 2, 0, 2, 0, nullptr},
    {"ListOfMoreThanAPacketHolds", kSensorList, 9, 0, 1, ERANGE,
     "Payload size:20094 is > MAX_ITEM:16400"},
};

class GuestSensorQuery : public GuestCtrl, public testing::WithParamInterface<SensorCase> {
protected:
    // Answers the driver's commands, as many as the case expects.
    static void serve(const fw::End& end, const SensorCase& c)
    {
        // The loop runs on its own thread, and a fatal check in it ends only this function; the
        // control read then has to time out.
        for (int n = 0; n < c.commands; ++n) {
            fw::Msg cmd = end.take(0);
            ASSERT_TRUE(cmd) << "command " << n << " did not come";
            uint32_t instance = 1;
            uint16_t count = 0;
            // A payload starts with a 4-byte instance and a 2-byte count, followed by the records
            // at offset 6.
            std::memcpy(&instance, cmd->packet.payload, 4);
            std::memcpy(&count, cmd->packet.payload + 4, 2);
            EXPECT_EQ(instance, 0u);
            fw::Msg reply = fw::reply_to(*cmd, MB_CMD_GET_SUCCESS, c.result);
            if (cmd->msg_id == APU_2_RPU_MB_CMD_SENSOR_GET_NUMBER) {
                EXPECT_EQ(cmd->packet.cookie, 0u);
                EXPECT_EQ(cmd->packet.payload_size, 6u);
                EXPECT_EQ(count, 0u);
                // The number goes where the command had its count of 0. It is written for a
                // failing result too, which the driver must not hand on.
                std::memcpy(reply->packet.payload + 4, &c.number, 2);
                ASSERT_EQ(end.send(0, *reply), MBOX_FIFO_OK);
                continue;
            }
            ASSERT_EQ(cmd->msg_id, uint32_t(APU_2_RPU_MB_CMD_SENSOR_GET_LIST_INFO));
            // The cookie was 0 for the number query, so the list query is the second command of
            // this freshly opened stack.
            EXPECT_EQ(cmd->packet.cookie, 1u);
            EXPECT_EQ(count, c.number);
            // The command already has the size of the full answer: 2 * 2232 + 6 = 4470 bytes for
            // two sensors.
            EXPECT_EQ(cmd->packet.payload_size, count * sizeof(CamDeviceSensorListInfo_t) + 6);
            for (uint16_t i = 0; i < count; ++i) {
                CamDeviceSensorListInfo_t info{};
                std::snprintf(info.name, sizeof(info.name), "sensor%u", i);
                // Record 1 starts at 6 + 2232 = 2238.
                std::memcpy(reply->packet.payload + 6 + i * sizeof(info), &info, sizeof(info));
            }
            ASSERT_EQ(end.send(0, *reply), MBOX_FIFO_OK);
            return;
        }
    }
};

TEST_P(GuestSensorQuery, AnsweredByTheFirmware)
{
    const SensorCase& c = GetParam();
    fw::End end;
    ASSERT_TRUE(end.mapped());
    // The long reply timeout leaves the answering thread enough time, so an error in the result
    // comes from the answer and not from a late thread.
    open_stack({"", "reply_timeout_ms=10000"});
    guest::KernelLog log;
    // The control read blocks until the firmware replies, so the replies must come from another
    // thread.
    auto firmware = std::async(std::launch::async, [&] { serve(end, c); });
    isp::CtrlValue got;
    const size_t payload = c.id == kSensorList ? kSensorListBytes : 0;
    EXPECT_EQ(isp::get_ctrl(fd_, c.id, got, payload), c.error) << strerror(c.error);
    // Waits for the answering thread, which refers to locals of this test.
    firmware.get();
    if (c.message != nullptr) {
        EXPECT_NE(log.since().find(c.message), std::string::npos) << c.message;
    }
    if (c.error != 0) {
        return;
    }
    if (c.id == kSensorNumber) {
        EXPECT_EQ(got.value, c.number);
        return;
    }
    // All ten records are checked, read 4 bytes into each, where the name is. Those past the
    // reported number must be empty.
    for (uint16_t i = 0; i < 10; ++i) {
        const char* name = reinterpret_cast<const char*>(got.bytes.data() + i * sizeof(CamDeviceSensorListInfo_t) + 4);
        EXPECT_EQ(std::string(name), i < c.number ? "sensor" + std::to_string(i) : "") << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Ctrl, GuestSensorQuery, testing::ValuesIn(kSensorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// While a firmware query waits for its answer, the other controls are served.
TEST_F(GuestCtrl, FirmwareQueryDoesNotHoldTheHandlerWhileItWaits)
{
    fw::End end;
    ASSERT_TRUE(end.mapped());
    open_stack({"", "reply_timeout_ms=10000"});
    isp::CtrlValue number;
    auto query = std::async(std::launch::async, [&] { return isp::get_ctrl(fd_, kSensorNumber, number); });
    // Once the command has been taken, the query is known to be sent and waiting, not just about
    // to start.
    fw::Msg cmd = end.take(0);
    ASSERT_TRUE(cmd);
    // The query is in the firmware's hands and unanswered: another control is read meanwhile.
    int other = open(node_.c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    isp::CtrlValue mode;
    EXPECT_EQ(isp::get_ctrl(other, kSensorMode, mode), 0);
    // The query must still be pending after the other read has returned; otherwise the read could
    // simply have followed it.
    EXPECT_EQ(query.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    close(other);
    fw::Msg reply = fw::reply_to(*cmd, MB_CMD_GET_SUCCESS, 0);
    const uint16_t count = 4;
    std::memcpy(reply->packet.payload + 4, &count, 2);
    ASSERT_EQ(end.send(0, *reply), MBOX_FIFO_OK);
    // get() comes before the value is looked at, because the other thread writes it.
    EXPECT_EQ(query.get(), 0);
    EXPECT_EQ(number.value, 4);
}

}  // namespace

// The camera-device calls, the pipeline set-up, streaming and the pads of the ISP sub-device,
// in the guest, against a scripted firmware core answering on the mailbox channels.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/v4l2-subdev.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cam_device_api.h"
#include "fw_end.h"
#include "fw_script.h"
#include "guest_env.h"
#include "isp_pad_formats.h"
#include "isp_stack.h"
#include "mbox_cmd_list.h"
#include "ovra_tesk_uapi.h"

namespace {

// Every call of the table as the firmware receives it.
struct CallCase {
    const char* name;
    uint32_t cmd;
    uint32_t size;       // payload_size
    bool data;           // the answer comes back
    uint32_t out_offset; // copied-back bytes of a data call
    uint32_t out_len;
    int cookie;          // -1: the handle's next (0x41); else this fixed cookie
    bool no_handle;      // instance isp_id * 16 instead of the handle's
    uint32_t in_len = 0; // for the calls whose size the caller gives
    friend void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }
};

const std::vector<CallCase> kCalls = {
    {"create", APU_2_RPU_MB_CMD_CREATE_INSTANCE, 92, false, 0, 0, 0, false},
    {"destroy", APU_2_RPU_MB_CMD_DESTORY, 4, false, 0, 0, -1, false},
    {"set_out_format", APU_2_RPU_MB_CMD_SET_OUT_FORMAT, 72, false, 0, 0, -1, false},
    {"set_in_format", APU_2_RPU_MB_CMD_SET_IN_FORMAT, 32, false, 0, 0, -1, false},
    {"connect_camera", APU_2_RPU_MB_CMD_CONNECT_CAMERA, 8, false, 0, 0, -1, false},
    {"disconnect_camera", APU_2_RPU_MB_CMD_DISCONNECT_CAMERA, 4, false, 0, 0, -1, false},
    {"start_streaming", APU_2_RPU_MB_CMD_START_STREAMING, 8, false, 0, 0, -1, false},
    {"set_path_streaming", APU_2_RPU_MB_CMD_SET_PATH_STREAMING, 8, false, 0, 0, -1, false},
    {"get_path_streaming", APU_2_RPU_MB_CMD_GET_PATH_STREAMING, 5, true, 4, 1, -1, false},
    {"alloc_res_memory", APU_2_RPU_MB_CMD_ALLOC_RES_MEMORY, 16, true, 8, 4, -1, false},
    {"free_res_memory", APU_2_RPU_MB_CMD_FREE_RES_MEMORY, 8, false, 0, 0, -1, false},
    {"init_buf_chain", APU_2_RPU_MB_CMD_INIT_BUF_CHAIN, 32, false, 0, 0, -1, false},
    {"de_init_buf_chain", APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN, 8, false, 0, 0, -1, false},
    {"get_buffer_size", APU_2_RPU_MB_CMD_GET_BUFFER_SIZE, 12, true, 8, 4, -1, false},
    {"create_buf_pool", APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL, 8 * 2 + 24, false, 0, 0, -1, false, 36},
    {"destroy_buf_pool", APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, 8, false, 0, 0, -1, false},
    {"setup_buf_mgmt", APU_2_RPU_MB_CMD_SETUP_BUF_MGMT, 8, false, 0, 0, -1, false},
    {"release_buf_mgmt", APU_2_RPU_MB_CMD_RELEASE_BUF_MGMT, 8, false, 0, 0, -1, false},
    {"de_que_buffer", APU_2_RPU_MB_CMD_DEQUE_BUFFER, 333, true, 4, 329, -1, false},
    {"en_que_buffer", APU_2_RPU_MB_CMD_ENQUE_BUFFER, 13, false, 0, 0, -1, false},
    {"sensor_open", APU_2_RPU_MB_CMD_SENSOR_OPEN, 8, false, 0, 0, -1, false},
    {"sensor_drv_handle_register", APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG, 24, false, 0, 0, -1, false},
    {"sensor_drv_handle_un_register", APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_UNREG, 4, false, 0, 0, -1, false},
    {"sensor_close", APU_2_RPU_MB_CMD_SENSOR_CLOSE, 4, false, 0, 0, -1, false},
    {"sensor_mapping", APU_2_RPU_MB_CMD_SENSOR_MAPPING, 78, true, 58, 20, -1, false},
    {"sensor_query", APU_2_RPU_MB_CMD_SENSOR_QUERY, 824, true, 4, 820, -1, false},
    {"sensor_set_test_pattern", APU_2_RPU_MB_CMD_SENSOR_SET_TP, 12, false, 0, 0, -1, false},
    {"sensor_set_frame_rate", APU_2_RPU_MB_CMD_SENSOR_SET_FRAMERATE, 8, false, 0, 0, -1, false},
    {"sensor_get_number", APU_2_RPU_MB_CMD_SENSOR_GET_NUMBER, 6, true, 4, 2, 0, true},
    {"sensor_get_list_info", APU_2_RPU_MB_CMD_SENSOR_GET_LIST_INFO, 2232 * 2 + 6, true, 6, 2232 * 2, 1, true, 2232 * 2 + 2},
    {"sensor_get_connect_port_info", APU_2_RPU_MB_CMD_SENSOR_GET_ConnectPortInfo, 32, true, 8, 24, -1, false},
    {"i2c_init", APU_2_RPU_MB_CMD_I2C_INIT, 16, false, 0, 0, -1, false},
    {"fmc_id_select", APU_2_RPU_MB_CMD_FMC_ID_SELECT, 8, false, 0, 0, -1, false},
    {"iba_init", APU_2_RPU_MB_CMD_IBA_INIT, 52, false, 0, 0, 0x99, false},
    {"oba_init", APU_2_RPU_MB_CMD_OBA_INIT, 52, false, 0, 0, 0x11, false},
    {"linux_compat", APU_2_RPU_MB_LINUX_COMPAT, 8, false, 0, 0, 0x99, false},
    {"un_register_ae_lib", APU_2_RPU_MB_CMD_UNREGISTER_AELIB, 4, false, 0, 0, -1, false},
    {"ae_disable", APU_2_RPU_MB_CMD_AE_DISABLE, 4, false, 0, 0, -1, false},
    {"un_register_awb_lib", APU_2_RPU_MB_CMD_UNREGISTER_AWB_LIB, 4, false, 0, 0, -1, false},
    {"awb_disable", APU_2_RPU_MB_CMD_AWB_DISABLE, 4, false, 0, 0, -1, false},
};

// One stack serves every row: each call stands alone at the firmware's end.
class GuestCall : public testing::TestWithParam<CallCase> {
protected:
    static void SetUpTestSuite() { up_ = isp::up({"", "reply_timeout_ms=2000"}); }
    static void TearDownTestSuite() { isp::down(); }
    void SetUp() override
    {
        ASSERT_TRUE(end_.mapped());
        ASSERT_TRUE(up_);
    }

    static inline bool up_ = false;

    // Sends the call through the hook while the firmware end answers with `result`.
    std::vector<uint8_t> run(const CallCase& c, uint32_t result, fw::Msg& got, uint32_t& ret)
    {
        auto fw = std::async(std::launch::async, [&] {
            fw::Msg cmd = end_.take(0, 5000);
            if (cmd) {
                fw::Msg reply = fw::reply_to(*cmd, MB_CMD_GET_SUCCESS, result);
                for (uint32_t i = 0; i < MBOX_MAX_PAYLOAD; ++i) {
                    reply->packet.payload[i] = static_cast<uint8_t>(0xc0 + i);
                }
                end_.send(0, *reply);
            }
            return cmd;
        });
        std::string dir = isp::debugfs_dir(0);
        EXPECT_EQ(guest::write_file(dir + "/camdev", std::string(c.name) + " " + std::to_string(c.in_len)), 0);
        got = fw.get();
        ret = std::stoul(guest::read_file(dir + "/camdev_result"));
        std::string out = guest::read_file(dir + "/camdev_out");
        return std::vector<uint8_t>(out.begin(), out.end());
    }

    fw::End end_;
};

TEST_P(GuestCall, BuiltAsTheFirmwareReadsItAndAnsweredBack)
{
    const CallCase& c = GetParam();
    fw::Msg cmd;
    uint32_t ret = 0;
    std::vector<uint8_t> out = run(c, 0, cmd, ret);
    ASSERT_TRUE(cmd) << "no command reached the firmware";
    EXPECT_EQ(cmd->msg_id, c.cmd);
    EXPECT_EQ(cmd->packet.payload_size, c.size);
    EXPECT_EQ(cmd->packet.cookie, uint32_t(c.cookie < 0 ? 0x41 : c.cookie));
    uint32_t instance = 0;
    std::memcpy(&instance, cmd->packet.payload, 4);
    EXPECT_EQ(instance, c.no_handle ? 0u : 15u);
    for (uint32_t i = 4; i < c.size; ++i) {
        ASSERT_EQ(cmd->packet.payload[i], uint8_t((7 * (i - 4) + 3) & 0xff)) << "payload byte " << i;
    }
    EXPECT_EQ(ret, 0u);
    ASSERT_GE(out.size(), 1024u);
    const uint32_t copied = c.data ? std::min(c.out_len, 1024u) : 0;
    for (uint32_t i = 0; i < 1024; ++i) {
        const uint8_t want = i < copied ? uint8_t(0xc0 + c.out_offset + i) : 0;
        ASSERT_EQ(out[i], want) << "copied-back byte " << i;
    }
}

// A failed command reports the firmware's result and copies nothing back.
TEST_P(GuestCall, FailureCopiesNothingBack)
{
    const CallCase& c = GetParam();
    fw::Msg cmd;
    uint32_t ret = 0;
    std::vector<uint8_t> out = run(c, 7, cmd, ret);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(ret, 7u);
    for (uint8_t b : out) {
        ASSERT_EQ(b, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Camdev, GuestCall, testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

// The driver with a scripted firmware core behind it.
class GuestPipeline : public testing::Test {
protected:
    void SetUp() override { start({}); }
    void TearDown() override
    {
        if (fd_ >= 0) {
            close(fd_);
        }
        script_.reset();
        isp::down();
    }

    // The stack again with other board or mailbox parameters.
    void restart(const isp::StackOptions& options)
    {
        close(fd_);
        fd_ = -1;
        script_.reset();
        isp::down();
        start(options);
    }

    void start(const isp::StackOptions& options)
    {
        ASSERT_TRUE(end_.mapped());
        isp::StackOptions o = options;
        o.postbox += " reply_timeout_ms=2000";
        script_ = std::make_unique<fw::Script>(end_);
        ASSERT_TRUE(isp::up(o));
        std::string node = isp::node(0);
        ASSERT_NE(node, "");
        fd_ = open(node.c_str(), O_RDWR);
        ASSERT_GE(fd_, 0);
    }

    int set_fmt(uint32_t pad, uint32_t w, uint32_t h, uint32_t code, uint32_t fourcc, v4l2_subdev_format* out = nullptr)
    {
        v4l2_subdev_format f{};
        f.which = V4L2_SUBDEV_FORMAT_ACTIVE;
        f.pad = pad;
        f.format.width = w;
        f.format.height = h;
        f.format.code = code;
        std::memcpy(f.format.reserved, &fourcc, 4);
        int ret = ioctl(fd_, VIDIOC_SUBDEV_S_FMT, &f) == 0 ? 0 : errno;
        if (out != nullptr) {
            *out = f;
        }
        return ret;
    }

    // ISP 0 and ISP `other_id` set up their main path at once.
    void set_up_both(int other_id)
    {
        int other = open(isp::node(other_id).c_str(), O_RDWR);
        ASSERT_GE(other, 0);
        auto setup = std::async(std::launch::async, [&] {
            v4l2_subdev_format f{};
            f.which = V4L2_SUBDEV_FORMAT_ACTIVE;
            f.pad = 1;
            f.format.width = 1920;
            f.format.height = 1080;
            f.format.code = 0x100e;
            return ioctl(other, VIDIOC_SUBDEV_S_FMT, &f) == 0 ? 0 : errno;
        });
        EXPECT_EQ(set_fmt(1, 1920, 1080, 0x100e, 0), 0);
        EXPECT_EQ(setup.get(), 0);
        close(other);
    }

    int stream(uint32_t pad, uint32_t enable)
    {
        ovra_pad_stream s{pad, enable};
        return ioctl(fd_, OVRA_PAD_S_STREAM, &s) == 0 ? 0 : errno;
    }

    fw::End end_;
    std::unique_ptr<fw::Script> script_;
    int fd_ = -1;
};

using Ids = std::vector<uint32_t>;

const Ids kCreate = {APU_2_RPU_MB_CMD_CREATE_INSTANCE, APU_2_RPU_MB_CMD_FMC_ID_SELECT,
                     APU_2_RPU_MB_CMD_I2C_INIT, APU_2_RPU_MB_CMD_SENSOR_MAPPING,
                     APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG, APU_2_RPU_MB_CMD_SENSOR_QUERY,
                     APU_2_RPU_MB_CMD_IBA_INIT, APU_2_RPU_MB_LINUX_COMPAT};
const Ids kConnect = {APU_2_RPU_MB_CMD_SENSOR_OPEN, APU_2_RPU_MB_CMD_SENSOR_SET_TP,
                      APU_2_RPU_MB_CMD_CONNECT_CAMERA};
const Ids kDisconnect = {APU_2_RPU_MB_CMD_AE_DISABLE, APU_2_RPU_MB_CMD_UNREGISTER_AELIB,
                         APU_2_RPU_MB_CMD_AWB_DISABLE, APU_2_RPU_MB_CMD_UNREGISTER_AWB_LIB,
                         APU_2_RPU_MB_CMD_DISCONNECT_CAMERA, APU_2_RPU_MB_CMD_SENSOR_CLOSE};
const Ids kDestroy = {APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_UNREG, APU_2_RPU_MB_CMD_DESTORY};

Ids cat(std::initializer_list<Ids> parts)
{
    Ids all;
    for (const auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

TEST_F(GuestPipeline, FirstFormatRequestSetsUpInOrderWithoutAListener)
{
    guest::KernelLog log;
    EXPECT_EQ(set_fmt(1, 1920, 1080, 0x100e, 0), 0);
    EXPECT_EQ(script_->take_ids(), cat({kCreate, kConnect}));
    std::string text = log.since();
    EXPECT_NE(text.find("Proceed without loadcalib isp:0 port:0"), std::string::npos);
    EXPECT_NE(text.find("Proceed without loadJson/3A isp:0 port:0"), std::string::npos);
    // Set up: a second request sends nothing.
    EXPECT_EQ(set_fmt(2, 640, 480, 0x100e, 0), 0);
    EXPECT_TRUE(script_->take_ids().empty());
}

// Tried formats stay with their file handle: adjusted as a set is, against the handle's own
// sink, with nothing sent to the firmware; another handle starts from the active formats.
TEST_F(GuestPipeline, TriedFormatsStayWithTheFileHandle)
{
    auto fmt = [](int fd, uint32_t request, uint32_t pad, uint32_t w, uint32_t h, v4l2_subdev_format& f) {
        f = {};
        f.which = V4L2_SUBDEV_FORMAT_TRY;
        f.pad = pad;
        f.format.width = w;
        f.format.height = h;
        f.format.code = 0x100e;
        return ioctl(fd, request, &f) == 0 ? 0 : errno;
    };
    v4l2_subdev_format f{};
    ASSERT_EQ(fmt(fd_, VIDIOC_SUBDEV_S_FMT, 1, 100, 100, f), 0);
    EXPECT_EQ(std::pair(f.format.width, f.format.height), std::pair(112u, 104u));
    ASSERT_EQ(fmt(fd_, VIDIOC_SUBDEV_S_FMT, 0, 640, 480, f), 0);
    ASSERT_EQ(fmt(fd_, VIDIOC_SUBDEV_S_FMT, 2, 1921, 1081, f), 0);
    EXPECT_EQ(std::pair(f.format.width, f.format.height), std::pair(640u, 480u));
    ASSERT_EQ(fmt(fd_, VIDIOC_SUBDEV_G_FMT, 1, 0, 0, f), 0);
    EXPECT_EQ(std::pair(f.format.width, f.format.height), std::pair(112u, 104u));
    int other = open(isp::node(0).c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(fmt(other, VIDIOC_SUBDEV_G_FMT, 1, 0, 0, f), 0);
    EXPECT_EQ(std::pair(f.format.width, f.format.height), std::pair(1920u, 1080u));
    ASSERT_EQ(fmt(other, VIDIOC_SUBDEV_G_FMT, 0, 0, 0, f), 0);
    EXPECT_EQ(std::pair(f.format.width, f.format.height), std::pair(1920u, 1080u));
    close(other);
    EXPECT_TRUE(script_->take_ids().empty());
    // The active source format is the one the first set request makes.
    v4l2_subdev_format active{};
    EXPECT_EQ(set_fmt(1, 640, 480, 0x100e, 0, &active), 0);
    EXPECT_EQ(std::pair(active.format.width, active.format.height), std::pair(640u, 480u));
}

// The safety settings go to a connected camera: after the calibration and the connect, before
// the tuning; a set-up that stops at the connect posts none.
TEST_F(GuestPipeline, SafetyLoadFollowsTheConnect)
{
    ASSERT_EQ(guest::write_file(isp::proc_file(0), "fusa_json=/init\n"), 0);
    guest::KernelLog log;
    script_->fail(APU_2_RPU_MB_CMD_CONNECT_CAMERA, 9);
    EXPECT_EQ(set_fmt(1, 1920, 1080, 0x100e, 0), EINVAL);
    EXPECT_EQ(log.since().find("loadFuSa"), std::string::npos);
    log.mark();
    EXPECT_EQ(set_fmt(1, 1920, 1080, 0x100e, 0), 0);
    const std::string text = log.since();
    const size_t calib = text.find("Proceed without loadcalib isp:0 port:0");
    const size_t fusa = text.find("Proceed without loadFuSa isp:0 port:0");
    const size_t json = text.find("Proceed without loadJson/3A isp:0 port:0");
    ASSERT_NE(fusa, std::string::npos) << text;
    EXPECT_LT(calib, fusa);
    EXPECT_LT(fusa, json);
    EXPECT_NE(json, std::string::npos);
}

TEST_F(GuestPipeline, CreateConfigurationAndConnectWord)
{
    EXPECT_EQ(set_fmt(1, 1920, 1080, 0x100e, 0), 0);
    auto log = script_->take_log();
    ASSERT_EQ(log.size(), kCreate.size() + kConnect.size());
    const auto& create = log[0].payload;
    auto word = [](const std::vector<uint8_t>& p, size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, p.data() + at, 4);
        return v;
    };
    EXPECT_EQ(log[0].cookie, 0u);
    EXPECT_EQ(word(create, 4 + 0), 0u);   // pipe
    EXPECT_EQ(word(create, 4 + 4), 2u);   // input type of "mipi-mem"
    EXPECT_EQ(word(create, 4 + 28), 1u);  // work mode
    EXPECT_EQ(word(create, 4 + 32), 1u);  // port 1
    EXPECT_EQ(word(create, 4 + 64), 1u);  // output type
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(log[3].payload.data() + 4)), "ox03f10");
    EXPECT_EQ(word(log[3].payload, 54), 2u);  // sensor id of port 0
    EXPECT_EQ(word(log[4].payload, 4), 0x11u);  // the mapping's record registered
    EXPECT_EQ(word(log[4].payload, 20), 0u);  // its last word the instance id
    EXPECT_EQ(word(log.back().payload, 4), 0xf8833e1bu);
    // Cookies grow by one per command of the handle; the fixed ones stay.
    EXPECT_EQ(log[1].cookie, 1u);
    EXPECT_EQ(log[6].cookie, 0x99u);
}

// A sensor Linux serves ("virtual...") needs no FMC board or I2C bus on the core.
TEST_F(GuestPipeline, VirtualSensorSkipsFmcAndI2c)
{
    isp::CtrlValue name;
    name.bytes.assign(20, 0);
    std::memcpy(name.bytes.data(), "virtual0", 8);
    ASSERT_EQ(isp::set_ctrl(fd_, 0x984700, name), 0);
    EXPECT_EQ(set_fmt(1, 1920, 1080, 0x100e, 0), 0);
    Ids want = kCreate;
    want.erase(want.begin() + 1, want.begin() + 3);
    EXPECT_EQ(script_->take_ids(), cat({want, kConnect}));
}

TEST_F(GuestPipeline, StitchingHdrModeConnectsWithItsWord)
{
    script_->sensor_type(1);
    EXPECT_EQ(set_fmt(1, 1920, 1080, 0x100e, 0), 0);
    auto log = script_->take_log();
    ASSERT_FALSE(log.empty());
    uint32_t word = 0;
    std::memcpy(&word, log.back().payload.data() + 4, 4);
    EXPECT_EQ(log.back().cmd, uint32_t(APU_2_RPU_MB_CMD_CONNECT_CAMERA));
    EXPECT_EQ(word, 0xf8833e1fu);
}

CamDeviceSensorModeInfo_t mode(uint32_t w, uint32_t h, uint32_t bits, uint32_t fps)
{
    CamDeviceSensorModeInfo_t m{};
    m.size.width = w;
    m.size.height = h;
    m.bitWidth = bits;
    m.maxFps = fps;
    return m;
}

// Modes scored against the sink: size 1, its raw code 2 more, its rate 4 more.
TEST_F(GuestPipeline, ModeScoringChoosesTheSinksMode)
{
    CamDeviceSensorQuery_t q{};
    q.number = 3;
    q.sensorModeInfo[0] = mode(1920, 1080, 10, 30);  // 1
    q.sensorModeInfo[1] = mode(1920, 1080, 12, 60);  // 3
    q.sensorModeInfo[2] = mode(1920, 1080, 12, 30);  // 7
    script_->query(q);
    ASSERT_EQ(set_fmt(0, 1920, 1080, 0x3012, 0), 0);
    v4l2_subdev_frame_interval fi{};
    fi.pad = 0;
    fi.interval = {1, 30};
    ASSERT_EQ(ioctl(fd_, VIDIOC_SUBDEV_S_FRAME_INTERVAL, &fi), 0);
    EXPECT_TRUE(script_->take_ids().empty());
    guest::KernelLog log;
    EXPECT_EQ(set_fmt(1, 1920, 1080, 0x100e, 0), 0);
    EXPECT_NE(log.since().find("open ox03f10 sensor with mode 2"), std::string::npos);
}

// Whatever number of modes the firmware reports, the record holds 12.
TEST_F(GuestPipeline, ModeNumberBeyondTheRecordIsCut)
{
    CamDeviceSensorQuery_t q{};
    q.number = 1000;
    for (auto& m : q.sensorModeInfo) {
        m = mode(640, 480, 8, 30);
    }
    script_->query(q);
    isp::CtrlValue m;
    m.value = 12;
    ASSERT_EQ(isp::set_ctrl(fd_, 0x984701, m), 0);
    guest::KernelLog log;
    EXPECT_EQ(set_fmt(1, 640, 480, 0x100e, 0), ERANGE);
    EXPECT_NE(log.since().find("sensor mode 12 out of range [0, 11]"), std::string::npos);
    m.value = 11;
    ASSERT_EQ(isp::set_ctrl(fd_, 0x984701, m), 0);
    EXPECT_EQ(set_fmt(1, 640, 480, 0x100e, 0), 0);
}

// A failing firmware step: its errno, what the driver undoes, and a next request that works.
struct FaultCase {
    const char* name;
    uint32_t cmd;
    int error;
    Ids sent;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

const std::vector<FaultCase> kFaults = {
    {"Create", APU_2_RPU_MB_CMD_CREATE_INSTANCE, EIO, {APU_2_RPU_MB_CMD_CREATE_INSTANCE}},
    {"FmcSelect", APU_2_RPU_MB_CMD_FMC_ID_SELECT, EINVAL,
     {APU_2_RPU_MB_CMD_CREATE_INSTANCE, APU_2_RPU_MB_CMD_FMC_ID_SELECT, APU_2_RPU_MB_CMD_DESTORY}},
    {"I2cInit", APU_2_RPU_MB_CMD_I2C_INIT, EINVAL,
     {APU_2_RPU_MB_CMD_CREATE_INSTANCE, APU_2_RPU_MB_CMD_FMC_ID_SELECT, APU_2_RPU_MB_CMD_I2C_INIT,
      APU_2_RPU_MB_CMD_DESTORY}},
    {"Mapping", APU_2_RPU_MB_CMD_SENSOR_MAPPING, EIO,
     {APU_2_RPU_MB_CMD_CREATE_INSTANCE, APU_2_RPU_MB_CMD_FMC_ID_SELECT, APU_2_RPU_MB_CMD_I2C_INIT,
      APU_2_RPU_MB_CMD_SENSOR_MAPPING, APU_2_RPU_MB_CMD_DESTORY}},
    {"Register", APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG, EIO,
     {APU_2_RPU_MB_CMD_CREATE_INSTANCE, APU_2_RPU_MB_CMD_FMC_ID_SELECT, APU_2_RPU_MB_CMD_I2C_INIT,
      APU_2_RPU_MB_CMD_SENSOR_MAPPING, APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG,
      APU_2_RPU_MB_CMD_DESTORY}},
    {"Query", APU_2_RPU_MB_CMD_SENSOR_QUERY, EIO,
     cat({Ids(kCreate.begin(), kCreate.begin() + 6), kDestroy})},
    {"Iba", APU_2_RPU_MB_CMD_IBA_INIT, EINVAL,
     cat({Ids(kCreate.begin(), kCreate.begin() + 7), kDestroy})},
    {"Compat", APU_2_RPU_MB_LINUX_COMPAT, EINVAL, cat({kCreate, kDestroy})},
    {"SensorOpen", APU_2_RPU_MB_CMD_SENSOR_OPEN, EINVAL,
     cat({kCreate, {APU_2_RPU_MB_CMD_SENSOR_OPEN}})},
    {"Connect", APU_2_RPU_MB_CMD_CONNECT_CAMERA, EINVAL,
     cat({kCreate, kConnect, {APU_2_RPU_MB_CMD_SENSOR_CLOSE}})},
};

class GuestPipelineFault : public GuestPipeline, public testing::WithParamInterface<FaultCase> {};

TEST_P(GuestPipelineFault, UnwoundAndTheNextRequestWorks)
{
    const FaultCase& c = GetParam();
    script_->fail(c.cmd, 9);
    EXPECT_EQ(set_fmt(1, 1920, 1080, 0x100e, 0), c.error);
    EXPECT_EQ(script_->take_ids(), c.sent);
    EXPECT_EQ(set_fmt(1, 1920, 1080, 0x100e, 0), 0);
    Ids again = script_->take_ids();
    ASSERT_FALSE(again.empty());
    // The instance kept after a failed open or connect is used again.
    EXPECT_EQ(again.front(), c.cmd == APU_2_RPU_MB_CMD_SENSOR_OPEN || c.cmd == APU_2_RPU_MB_CMD_CONNECT_CAMERA
                                 ? uint32_t(APU_2_RPU_MB_CMD_SENSOR_OPEN)
                                 : uint32_t(APU_2_RPU_MB_CMD_CREATE_INSTANCE));
}

INSTANTIATE_TEST_SUITE_P(Step, GuestPipelineFault, testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuestPipeline, CoreThatNeverAnswersGivesAnErrnoNotAHang)
{
    script_->silence(APU_2_RPU_MB_CMD_SENSOR_MAPPING);
    EXPECT_EQ(set_fmt(1, 1920, 1080, 0x100e, 0), EIO);
    Ids sent = script_->take_ids();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), uint32_t(APU_2_RPU_MB_CMD_DESTORY));
}

TEST_F(GuestPipeline, StreamOnAndOffOverThePorts)
{
    EXPECT_EQ(stream(1, 1), 0);
    EXPECT_EQ(script_->take_ids(),
              cat({kCreate, kConnect,
                   {APU_2_RPU_MB_CMD_SENSOR_SET_FRAMERATE, APU_2_RPU_MB_CMD_SET_OUT_FORMAT,
                    APU_2_RPU_MB_CMD_GET_PATH_STREAMING, APU_2_RPU_MB_CMD_SET_PATH_STREAMING}}));
    EXPECT_EQ(script_->path_mask(), 1u);
    EXPECT_EQ(stream(1, 0), 0);
    EXPECT_EQ(script_->take_ids(),
              cat({{APU_2_RPU_MB_CMD_GET_PATH_STREAMING, APU_2_RPU_MB_CMD_SET_PATH_STREAMING},
                   kDisconnect, kDestroy}));
    EXPECT_EQ(script_->path_mask(), 0u);
    // The next request creates again, in the slot the destroy freed.
    EXPECT_EQ(stream(1, 1), 0);
    auto log = script_->take_log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].cmd, uint32_t(APU_2_RPU_MB_CMD_CREATE_INSTANCE));
    EXPECT_EQ(log[1].instance, 0u);
}

// What the log holds at warning level or worse, but the set-up's events that no listener takes.
std::string warnings_without_listener_events(guest::KernelLog& log)
{
    std::istringstream in(log.warnings());
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.find("not subscribed") == std::string::npos) {
            out += line + "\n";
        }
    }
    return out;
}

// The creation logs the port's configuration as the procfs file holds it, the file's path with
// the ISP's number first, and only then where the sensor is served.
TEST_F(GuestPipeline, CreationLogsThePortsConfigurationFirst)
{
    ASSERT_EQ(guest::write_file(isp::proc_file(0), "0 bufmode=mmap sensor_id=6\n"), 0);
    guest::KernelLog log;
    EXPECT_EQ(set_fmt(1, 1920, 1080, 0x100e, 0), 0);
    const std::string text = log.since();
    const std::string f = "media_isp_calib_load_isp_config: ";
    const std::vector<std::string> in_order = {
        f + "parse /proc/kvo/isp_subdev0 info:", f + "isp : 0", f + "port: 0", f + "name: ox03f10 ",
        "Sensor name : ox03f10", f + "mode: 0", f + "calib: ", f + "manu_json: ", f + "auto_json: ",
        f + "sensor_id: 6", f + "port: 0", f + "buf_mode: mmap", f + "port: 0",
        "isp : 0 Port :0 senosr in  RPU",
    };
    size_t at = 0;
    for (const std::string& line : in_order) {
        size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "'" << line << "' not after what came before it in:\n" << text;
        at = found + line.size();
    }
}

// The disconnect of a camera that no service gave AE and AWB runs every step; of their
// failures only the sensor's close is an error line.
TEST_F(GuestPipeline, DisconnectLogsOnlyACloseFailure)
{
    const std::vector<std::pair<uint32_t, bool>> failing = {
        {APU_2_RPU_MB_CMD_AE_DISABLE, false},        {APU_2_RPU_MB_CMD_UNREGISTER_AELIB, false},
        {APU_2_RPU_MB_CMD_AWB_DISABLE, false},       {APU_2_RPU_MB_CMD_UNREGISTER_AWB_LIB, false},
        {APU_2_RPU_MB_CMD_DISCONNECT_CAMERA, false}, {APU_2_RPU_MB_CMD_SENSOR_CLOSE, true},
    };
    for (const auto& [cmd, logged] : failing) {
        SCOPED_TRACE("failing command " + std::to_string(cmd));
        ASSERT_EQ(stream(1, 1), 0);
        script_->take_ids();
        script_->fail(cmd, 9);
        guest::KernelLog log;
        EXPECT_EQ(stream(1, 0), 0);
        Ids sent = script_->take_ids();
        EXPECT_NE(std::search(sent.begin(), sent.end(), kDisconnect.begin(), kDisconnect.end()), sent.end());
        const std::string warnings = log.warnings();
        if (logged) {
            EXPECT_NE(warnings.find("CamDevice close sensor failed, ret is 9"), std::string::npos) << warnings;
            EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
        } else {
            EXPECT_EQ(warnings, "");
        }
    }
}

// The board as shipped gives every port its reg: a stream on and off warns of nothing. A
// board whose port lacks it is warned of at each walk of the ports, and the others serve.
TEST_F(GuestPipeline, PortsWithTheirRegStreamWithoutAWarning)
{
    guest::KernelLog log;
    EXPECT_EQ(stream(1, 1), 0);
    EXPECT_EQ(script_->path_mask(), 1u);
    EXPECT_EQ(stream(1, 0), 0);
    EXPECT_EQ(warnings_without_listener_events(log), "");

    restart({"no_reg_port=0", ""});
    auto only_no_reg = [&] {
        const std::string warnings = warnings_without_listener_events(log);
        EXPECT_NE(warnings.find(": port port@0 has no reg\n"), std::string::npos) << warnings;
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
        log.mark();
    };
    log.mark();
    EXPECT_EQ(stream(1, 1), 0);
    EXPECT_EQ(script_->path_mask(), 1u);
    only_no_reg();
    EXPECT_EQ(stream(1, 0), 0);
    EXPECT_EQ(script_->path_mask(), 0u);
    only_no_reg();
}

TEST_F(GuestPipeline, StreamSwitchPads)
{
    EXPECT_EQ(stream(5, 1), EINVAL);   // one port: pads 0 to 4
    EXPECT_EQ(stream(20, 1), EINVAL);
    // A port that never streamed stops with nothing to undo.
    EXPECT_EQ(stream(1, 0), 0);
    EXPECT_TRUE(script_->take_ids().empty());
}

TEST_F(GuestPipeline, StreamOnRefusesAPortsEntryBeyondPortZero)
{
    restart({"out_pads=1,6", ""});
    guest::KernelLog log;
    EXPECT_EQ(stream(1, 1), EINVAL);
    EXPECT_NE(log.since().find("names pad 6 beyond port 0's 4 paths"), std::string::npos);
}

TEST_F(GuestPipeline, StreamOnAFailingPathUnwinds)
{
    script_->fail(APU_2_RPU_MB_CMD_SET_PATH_STREAMING, 9);
    EXPECT_EQ(stream(1, 1), EINVAL);
    Ids sent = script_->take_ids();
    ASSERT_GE(sent.size(), kDestroy.size());
    EXPECT_EQ(Ids(sent.end() - 2, sent.end()), kDestroy);
    EXPECT_EQ(stream(1, 1), 0);
}

// The instance table against the firmware's: both take the first free slot of the pipe.
TEST_F(GuestPipeline, InstanceTablesAgree)
{
    const std::string dir = isp::debugfs_dir(0);
    auto instance = [&](const std::string& request) {
        EXPECT_EQ(guest::write_file(dir + "/instance", request), 0) << request;
        return static_cast<uint32_t>(std::stoul(guest::read_file(dir + "/camdev_result")));
    };
    for (uint32_t slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(instance("create 1"), 16 + slot);
    }
    auto log = script_->take_log();
    ASSERT_EQ(log.size(), 16u);
    for (uint32_t slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(log[slot].instance, 16 + slot);
    }
    // One more than the pipe has slots: refused before anything is sent.
    EXPECT_EQ(instance("create 1"), 0x80000001u);
    EXPECT_TRUE(script_->take_ids().empty());
    // Destroy and create again: the same slot, on both sides.
    EXPECT_EQ(instance("destroy 20"), 20u);
    EXPECT_EQ(instance("create 1"), 20u);
    log = script_->take_log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].cmd, uint32_t(APU_2_RPU_MB_CMD_DESTORY));
    EXPECT_EQ(log[1].instance, 20u);
    // A create the firmware refuses leaves the slot free.
    EXPECT_EQ(instance("destroy 20"), 20u);
    script_->fail(APU_2_RPU_MB_CMD_CREATE_INSTANCE, 10);
    EXPECT_EQ(instance("create 1"), 0x80000001u);
    EXPECT_EQ(instance("create 1"), 20u);
    // A pipe that does not exist.
    EXPECT_EQ(instance("create 6"), 0x80000001u);
    for (uint32_t id = 16; id < 32; ++id) {
        EXPECT_EQ(instance("destroy " + std::to_string(id)), id);
    }
    // Hardware pipes are 0 to 5: a handle naming another is refused.
    EXPECT_EQ(instance("hwid 5"), 5u);
    EXPECT_EQ(instance("hwid 6"), 0x80000006u);
}

// Two ISPs of one core: each sets up its own instance, numbered by its pipe.
TEST_F(GuestPipeline, TwoIspsOfOneCore)
{
    restart({"isp_ids=0,1", ""});
    std::vector<uint32_t> created;
    set_up_both(1);
    for (const auto& r : script_->take_log()) {
        if (r.cmd == APU_2_RPU_MB_CMD_CREATE_INSTANCE) {
            created.push_back(r.instance);
        }
    }
    std::sort(created.begin(), created.end());
    EXPECT_EQ(created, (std::vector<uint32_t>{0, 16}));
}

// Streaming out ("tesk"): the output adapter is programmed after the format, and a failed
// programming is undone as a failed format is.
TEST_F(GuestPipeline, OutputAdapterProgrammedAndChecked)
{
    restart({"io_mode=tesk", ""});
    script_->fail(APU_2_RPU_MB_CMD_OBA_INIT, 9);
    EXPECT_EQ(stream(1, 1), EINVAL);
    Ids sent = script_->take_ids();
    auto oba = std::find(sent.begin(), sent.end(), uint32_t(APU_2_RPU_MB_CMD_OBA_INIT));
    ASSERT_NE(oba, sent.end());
    EXPECT_EQ(*(oba - 1), uint32_t(APU_2_RPU_MB_CMD_SET_OUT_FORMAT));
    EXPECT_EQ(Ids(oba + 1, sent.end()), cat({kDisconnect, kDestroy}));
    EXPECT_EQ(stream(1, 1), 0);
    auto log = script_->take_log();
    for (const auto& r : log) {
        if (r.cmd == APU_2_RPU_MB_CMD_OBA_INIT) {
            uint32_t words[12];
            std::memcpy(words, r.payload.data() + 4, sizeof(words));
            EXPECT_EQ(words[0], 0x88540000u);  // ISP 0's main path
            EXPECT_EQ(words[6], 3u);           // YUV 4:2:0
            EXPECT_EQ(words[9], 1u);           // enabled
            EXPECT_EQ(r.cookie, 0x11u);
        }
    }
}

// Two ISPs served by two cores at once: each core sees only its own ISP's set-up, and the
// other ISP's take-down when its only handle closes.
TEST_F(GuestPipeline, TwoIspsOfTwoCores)
{
    restart({"isp_ids=0,2 rpus=0,1", ""});
    fw::Script second(end_, 1);
    set_up_both(2);
    const Ids all = cat({kCreate, kConnect});
    auto first = script_->take_log();
    auto other_core = second.take_log();
    ASSERT_EQ(first.size(), all.size());
    ASSERT_EQ(other_core.size(), all.size() + kDisconnect.size() + kDestroy.size());
    EXPECT_EQ(other_core.back().cmd, uint32_t(APU_2_RPU_MB_CMD_DESTORY));
    EXPECT_EQ(first[0].instance, 0u);
    EXPECT_EQ(other_core[0].instance, 32u);
}

// Pads

struct Fourcc {
    uint32_t v;
    Fourcc(const char* s) : v(ISP_FOURCC(s[0], s[1], s[2], s[3])) {}
};

TEST_F(GuestPipeline, EnumerationEndsAtEachTable)
{
    struct {
        uint32_t pad, count;
    } tables[] = {{0, 0}, {1, 70}, {2, 21}, {3, 21}, {4, 48}};
    for (const auto& t : tables) {
        for (uint32_t index = 0; index <= t.count; ++index) {
            v4l2_subdev_mbus_code_enum e{};
            e.pad = t.pad;
            e.index = index;
            e.which = V4L2_SUBDEV_FORMAT_ACTIVE;
            int ret = ioctl(fd_, VIDIOC_SUBDEV_ENUM_MBUS_CODE, &e);
            EXPECT_EQ(ret == 0, index < t.count) << "pad " << t.pad << " index " << index;
        }
    }
    v4l2_subdev_mbus_code_enum e{};
    e.pad = 1;
    e.index = 1;
    ASSERT_EQ(ioctl(fd_, VIDIOC_SUBDEV_ENUM_MBUS_CODE, &e), 0);
    EXPECT_EQ(e.code, ISP_MBUS_YUV420_2P);
    EXPECT_EQ(e.reserved[0], Fourcc("NV12").v);
}

struct FmtCase {
    const char* name;
    const char* io_mode;
    uint32_t pad, w, h, code;
    const char* fourcc;
    uint32_t want_w, want_h, want_code;
    const char* want_fourcc;
    friend void PrintTo(const FmtCase& c, std::ostream* os) { *os << c.name; }
};

const std::vector<FmtCase> kFmts = {
    {"LargerThanSinkIsSink", "mipi-mem", 1, 1921, 1081, 0x100e, "RGB3", 1920, 1080, 0x100e, "RGB3"},
    {"SmallIsAtLeast32x16", "mipi-mem", 1, 20, 10, 0x100e, "RGB3", 32, 16, 0x100e, "RGB3"},
    {"RoundsUpTo16x8", "mipi-mem", 1, 100, 100, 0x100e, "RGB3", 112, 104, 0x100e, "RGB3"},
    {"Yuv420WithoutTheFlagIsEntryZero", "mipi-mem", 1, 640, 480, ISP_MBUS_YUV420_2P, "NV12", 640, 480, 0x200f, "NV16"},
    // The sub-device core clears a request's reserved words: the code alone chooses.
    {"FirstEntryOfASharedCode", "mipi-mem", 1, 640, 480, 0x200b, "P00D", 640, 480, 0x200b, "P010"},
    {"UnknownIsEntryZero", "mipi-mem", 4, 640, 480, 0x9999, "ZZZZ", 640, 480, 0x3001, "BA81"},
    {"SelfPathTable", "mipi-mem", 2, 640, 480, 0x2011, "YUYV", 640, 480, 0x2011, "YUYV"},
    {"Yuv420FlagTakesNv12", "mipi-sk", 1, 640, 480, 0x100e, "RGB3", 640, 480, ISP_MBUS_YUV420_2P, "NV12"},
    {"Yuv420FlagOnlyOnItsPath", "mipi-sk", 2, 640, 480, 0x100e, "RGB3", 640, 480, 0x100e, "RGB3"},
};

class GuestPadFmt : public GuestPipeline, public testing::WithParamInterface<FmtCase> {
protected:
    void SetUp() override { start({std::string("io_mode=") + GetParam().io_mode, ""}); }
};

TEST_P(GuestPadFmt, RoundingAndEntry)
{
    const FmtCase& c = GetParam();
    v4l2_subdev_format f{};
    ASSERT_EQ(set_fmt(c.pad, c.w, c.h, c.code, Fourcc(c.fourcc).v, &f), 0);
    EXPECT_EQ(f.format.width, c.want_w);
    EXPECT_EQ(f.format.height, c.want_h);
    EXPECT_EQ(f.format.code, c.want_code);
    EXPECT_EQ(f.format.reserved[0] | (uint32_t(f.format.reserved[1]) << 16), Fourcc(c.want_fourcc).v);
    v4l2_subdev_format g{};
    g.which = V4L2_SUBDEV_FORMAT_ACTIVE;
    g.pad = c.pad;
    ASSERT_EQ(ioctl(fd_, VIDIOC_SUBDEV_G_FMT, &g), 0);
    EXPECT_EQ(g.format.code, c.want_code);
    EXPECT_EQ(g.format.width, c.want_w);
}

INSTANTIATE_TEST_SUITE_P(Pad, GuestPadFmt, testing::ValuesIn(kFmts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuestPipeline, FrameIntervals)
{
    v4l2_subdev_frame_interval fi{};
    fi.pad = 1;
    // Before the sink's format: no interval to read.
    EXPECT_NE(ioctl(fd_, VIDIOC_SUBDEV_G_FRAME_INTERVAL, &fi), 0);
    EXPECT_EQ(errno, EINVAL);
    // The set-up sets the sink from the sensor mode: 1/30.
    ASSERT_EQ(set_fmt(1, 1920, 1080, 0x100e, 0), 0);
    ASSERT_EQ(ioctl(fd_, VIDIOC_SUBDEV_G_FRAME_INTERVAL, &fi), 0);
    EXPECT_EQ(fi.interval.numerator, 1u);
    EXPECT_EQ(fi.interval.denominator, 30u);
    // 0/0 on a source pad takes the sink's; a faster one than the sink's too.
    struct {
        uint32_t num, den, want_den;
    } cases[] = {{0, 0, 30}, {1, 60, 30}, {1, 15, 15}};
    for (const auto& c : cases) {
        v4l2_subdev_frame_interval s{};
        s.pad = 1;
        s.interval = {c.num, c.den};
        ASSERT_EQ(ioctl(fd_, VIDIOC_SUBDEV_S_FRAME_INTERVAL, &s), 0);
        EXPECT_EQ(s.interval.denominator, c.want_den) << c.num << "/" << c.den;
        if (c.want_den == 15) {
            // Stored for every pad of the port; the sink's included.
            v4l2_subdev_frame_interval sink{};
            sink.pad = 0;
            ASSERT_EQ(ioctl(fd_, VIDIOC_SUBDEV_G_FRAME_INTERVAL, &sink), 0);
            EXPECT_EQ(sink.interval.denominator, 15u);
        }
    }
    // The rate reaches the sensor at stream start.
    script_->take_log();
    ASSERT_EQ(stream(1, 1), 0);
    for (const auto& r : script_->take_log()) {
        if (r.cmd == APU_2_RPU_MB_CMD_SENSOR_SET_FRAMERATE) {
            uint32_t rate = 0;
            std::memcpy(&rate, r.payload.data() + 4, 4);
            EXPECT_EQ(rate, 15u);
        }
    }
}

}  // namespace

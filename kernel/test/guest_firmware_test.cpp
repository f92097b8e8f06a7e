// The driver against the real firmware: the core processes that init started over the reserved
// SoC memory run for this program. Each request goes driver -> ovra_postbox -> a core's mailbox
// -> the camera device, and what the firmware holds afterwards is read back from the firmware
// itself through the mailbox module's user-space device.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <linux/v4l2-subdev.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cam_device_api.h"
#include "fw_end.h"
#include "guest_env.h"
#include "isp_stack.h"
#include "mbox_cmd_list.h"
#include "ovra_postbox_dev.h"
#include "ovra_tesk_uapi.h"
#include "result_codes.h"
#include "soc/i2c.h"
#include "soc_memory.h"

namespace {

constexpr int kAnswerMs = 30000;

// One command to core `rpu`'s firmware from user space, and its answer.
struct Answer {
    bool came = false;
    uint32_t result = 0;
    std::vector<uint8_t> payload;
    uint32_t word(size_t at) const
    {
        uint32_t v = 0;
        if (at + 4 <= payload.size()) {
            std::memcpy(&v, payload.data() + at, 4);
        }
        return v;
    }
};

// The files a process holds open.
std::multiset<std::string> open_files(int pid)
{
    std::multiset<std::string> files;
    const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    DIR *d = opendir(dir.c_str());
    while (d != nullptr) {
        const dirent *e = readdir(d);
        if (e == nullptr) {
            break;
        }
        char target[256] = {};
        if (e->d_name[0] != '.' && readlink((dir + "/" + e->d_name).c_str(), target, sizeof target - 1) > 0) {
            files.insert(target);
        }
    }
    if (d != nullptr) {
        closedir(d);
    }
    return files;
}

Answer ask(unsigned rpu, uint32_t cmd, uint32_t instance, uint32_t payload_size,
           const std::vector<uint8_t>& args = {})
{
    static uint32_t cookie = 0x5000;
    Answer a;
    int fd = open(("/dev/mailbox_dev_" + std::to_string(rpu)).c_str(), O_RDWR);
    if (fd < 0) {
        return a;
    }
    auto out = std::make_unique<Payload_packet>();
    out->type = CMD;
    out->cmd_id = cmd;
    out->cookie = ++cookie;
    out->payload_size = payload_size;
    std::memcpy(out->payload_data, &instance, 4);
    std::memcpy(out->payload_data + 4, args.data(), std::min<size_t>(args.size(), MBOX_MAX_PAYLOAD - 4));
    auto in = std::make_unique<response_user_packet>();
    if (write(fd, out.get(), sizeof(*out)) == ssize_t(sizeof(*out))) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
        while (!a.came && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 200) != 1 || read(fd, in.get(), sizeof(*in)) != ssize_t(sizeof(*in))) {
                continue;
            }
            // Commands of the firmware to Linux are no answer.
            if (in->payload_pkt.cookie != cookie || in->payload_pkt.resp_field.processed_cmdid != cmd) {
                continue;
            }
            a.came = true;
            a.result = in->payload_pkt.resp_field.error_subcode_t;
            a.payload.assign(in->payload_pkt.payload,
                             in->payload_pkt.payload + std::min<uint32_t>(in->payload_pkt.payload_size, MBOX_MAX_PAYLOAD));
        }
    }
    close(fd);
    return a;
}

// The firmware's path-streaming query of `instance`: refused as a wrong handle where the
// firmware holds no camera device, answered with the mask once its camera is connected.
bool firmware_holds(unsigned rpu, uint32_t instance)
{
    Answer a = ask(rpu, APU_2_RPU_MB_CMD_GET_PATH_STREAMING, instance, 5);
    return a.came && a.result != RET_WRONG_HANDLE;
}

bool firmware_connected(unsigned rpu, uint32_t instance, uint8_t* mask = nullptr)
{
    Answer a = ask(rpu, APU_2_RPU_MB_CMD_GET_PATH_STREAMING, instance, 5);
    if (mask != nullptr) {
        *mask = a.payload.size() > 4 ? a.payload[4] : 0;
    }
    return a.came && a.result == 0;
}

// A create configuration as the driver sends it for port 0 of ISP 0 with a sensor input.
std::vector<uint8_t> create_config()
{
    CamDeviceCreateConfig k{};
    k.inputType = static_cast<CamDeviceInputType_t>(1);
    k.workMode = 1;
    k.mcmPortId = 1;
    k.outputType = 2;
    const auto* b = reinterpret_cast<const uint8_t*>(&k);
    return std::vector<uint8_t>(b, b + sizeof(k));
}

// What the I2C buses saw of the cores since the last clear: the models' transfer log in the
// SoC memory's device state.
struct Buses {
    // Transfers core `core` made, and whether one of them wrote `value` to `reg`.
    static uint32_t transfers(unsigned core, int reg = -1, uint8_t value = 0)
    {
        std::vector<SocI2cLogEntry> log(SOC_I2C_LOG_ENTRIES);
        const uint32_t n = std::min(soc_i2c_log_read(log.data(), 0, SOC_I2C_LOG_ENTRIES), SOC_I2C_LOG_ENTRIES);
        uint32_t count = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const SocI2cLogEntry& e = log[i];
            if (e.core == core && (reg < 0 || (!e.read && e.reg == reg && e.length >= 1 && e.data[0] == value))) {
                ++count;
            }
        }
        return count;
    }
};

class Firmware : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // What earlier programs left in the channels while the cores were stopped goes first.
        fw::End end;
        for (unsigned rpu = 0; rpu < 4 && end.mapped(); ++rpu) {
            while (end.take(rpu, 0)) {
            }
        }
        cores_ = new guest::Cores;
        bus_attached_ = soc_memory_attach("/dev/mem", SOC_MEM_MASK(SOC_MEM_SHM)) == 0;
    }
    static void TearDownTestSuite()
    {
        soc_memory_detach();
        delete cores_;
        cores_ = nullptr;
    }

    // A sensor input ("te..."): the firmware opens sensors only on a device created with
    // one, and "mi..." creates it with the image input.
    static inline const std::string kBoard = "io_mode=tesk";

    void SetUp() override { start({}); }
    void TearDown() override
    {
        stop();
        if (HasFailure()) {
            // What the firmware said about it, for the failure's reader.
            for (unsigned core : {6u}) {
                std::string log = cores_->log(core);
                std::cout << "core " << core << " console (end):\n"
                          << log.substr(log.size() > 12000 ? log.size() - 12000 : 0) << "\n";
            }
        }
    }

    void start(const isp::StackOptions& options)
    {
        ASSERT_TRUE(cores_->running());
        guest::KernelLog log;
        isp::StackOptions o = options;
        o.board = kBoard + " " + o.board;
        // The FMC board's bring-up in the sensor registration takes seconds.
        o.postbox += " init_firmware=1 reply_timeout_ms=30000";
        ASSERT_TRUE(isp::up(o));
        // The module initialises each core before anything else reaches it.
        log.wait_for("core 0: firmware initialised");
        ASSERT_NE(log.since().find("core 0: firmware initialised"), std::string::npos) << log.since();
        // Not inherited by a core the test restarts: it would hold the driver loaded.
        fd_ = open(isp::node(0).c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd_, 0);
    }
    void stop()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = -1;
        isp::down();
    }
    void restart(const isp::StackOptions& options)
    {
        stop();
        start(options);
    }

    static int set_fmt(int fd, uint32_t pad)
    {
        v4l2_subdev_format f{};
        f.which = V4L2_SUBDEV_FORMAT_ACTIVE;
        f.pad = pad;
        f.format.width = 1920;
        f.format.height = 1080;
        f.format.code = 0x100e;
        return ioctl(fd, VIDIOC_SUBDEV_S_FMT, &f) == 0 ? 0 : errno;
    }
    int stream(uint32_t pad, uint32_t enable)
    {
        ovra_pad_stream s{pad, enable};
        return ioctl(fd_, OVRA_PAD_S_STREAM, &s) == 0 ? 0 : errno;
    }

    static inline guest::Cores* cores_ = nullptr;
    static inline bool bus_attached_ = false;
    int fd_ = -1;
};

TEST_F(Firmware, FormatRequestSetsUpAtTheFirmwareAndStreamingFollows)
{
    EXPECT_FALSE(firmware_holds(0, 0));
    ASSERT_TRUE(bus_attached_);
    soc_i2c_log_clear();
    guest::KernelLog log;
    ASSERT_EQ(set_fmt(fd_, 1), 0) << log.since();
    // The mapping, registration and open reached the FMC board and the sensor model.
    EXPECT_GT(Buses::transfers(6), 0u);
    // The created device, its sensor mapped, registered and queried on the sensor model.
    uint8_t mask = 0xff;
    EXPECT_TRUE(firmware_connected(0, 0, &mask));
    EXPECT_EQ(mask, 0u);
    Answer q = ask(0, APU_2_RPU_MB_CMD_SENSOR_QUERY, 0, 824);
    ASSERT_TRUE(q.came);
    EXPECT_EQ(q.result, 0u);
    CamDeviceSensorQuery_t query{};
    ASSERT_GE(q.payload.size(), 4 + sizeof(query));
    std::memcpy(&query, q.payload.data() + 4, sizeof(query));
    EXPECT_GE(query.number, 1u);

    // Stream on: the firmware's path mask has the main path.
    soc_i2c_log_clear();
    ASSERT_EQ(stream(1, 1), 0) << log.since();
    EXPECT_TRUE(firmware_connected(0, 0, &mask));
    EXPECT_EQ(mask & 1u, 1u);
    // The sensor model was switched to streaming (its mode-select register).
    EXPECT_GT(Buses::transfers(6, 0x0100, 1), 0u);
    // Off: disconnected and destroyed at the firmware.
    ASSERT_EQ(stream(1, 0), 0) << log.since();
    EXPECT_FALSE(firmware_holds(0, 0));
    // The next request creates again.
    ASSERT_EQ(set_fmt(fd_, 1), 0) << log.since();
    EXPECT_TRUE(firmware_holds(0, 0));
    ASSERT_EQ(stream(1, 0), 0);
    EXPECT_FALSE(firmware_holds(0, 0));
}

// The kernel's instance table against the firmware's: the same identifiers at every step.
TEST_F(Firmware, InstanceTablesAgree)
{
    const std::string dir = isp::debugfs_dir(0);
    auto instance = [&](const std::string& request) {
        EXPECT_EQ(guest::write_file(dir + "/instance", request), 0) << request;
        return static_cast<uint32_t>(std::stoul(guest::read_file(dir + "/camdev_result")));
    };
    for (uint32_t slot = 0; slot < 4; ++slot) {
        ASSERT_EQ(instance("create 0"), slot);
        EXPECT_TRUE(firmware_holds(0, slot)) << slot;
    }
    EXPECT_FALSE(firmware_holds(0, 4));
    // Destroyed at both ends, then created again in the same slot.
    EXPECT_EQ(instance("destroy 2"), 2u);
    EXPECT_FALSE(firmware_holds(0, 2));
    EXPECT_EQ(instance("create 0"), 2u);
    EXPECT_TRUE(firmware_holds(0, 2));
    // A create the firmware refuses (it holds the slot already) leaves the kernel's slot free.
    Answer made = ask(0, APU_2_RPU_MB_CMD_CREATE_INSTANCE, 4, 92, create_config());
    ASSERT_TRUE(made.came);
    ASSERT_EQ(made.result, 0u);
    EXPECT_EQ(instance("create 0"), 0x80000001u);
    Answer gone = ask(0, APU_2_RPU_MB_CMD_DESTORY, 4, 4);
    ASSERT_TRUE(gone.came);
    EXPECT_FALSE(firmware_holds(0, 4));
    EXPECT_EQ(instance("create 0"), 4u);
    EXPECT_TRUE(firmware_holds(0, 4));
    for (uint32_t id = 0; id <= 4; ++id) {
        EXPECT_EQ(instance("destroy " + std::to_string(id)), id);
        EXPECT_FALSE(firmware_holds(0, id)) << id;
    }
}

// One more create than the pipe's 16 slots: the kernel refuses it before sending, the firmware
// refuses one sent past its slots with its own result, and the core serves all 16 throughout.
TEST_F(Firmware, OneMoreCreateThanThePipeHasSlots)
{
    constexpr uint32_t kSlots = 16;
    const std::string dir = isp::debugfs_dir(0);
    auto instance = [&](const std::string& request) {
        EXPECT_EQ(guest::write_file(dir + "/instance", request), 0) << request;
        return static_cast<uint32_t>(std::stoul(guest::read_file(dir + "/camdev_result")));
    };
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        ASSERT_EQ(instance("create 0"), slot);
        ASSERT_TRUE(firmware_holds(0, slot)) << slot << "\n" << cores_->log(6);
    }
    EXPECT_EQ(instance("create 0"), 0x80000001u);
    EXPECT_FALSE(firmware_holds(0, kSlots));
    Answer past = ask(0, APU_2_RPU_MB_CMD_CREATE_INSTANCE, kSlots, 92, create_config());
    ASSERT_TRUE(past.came);
    EXPECT_EQ(past.result, uint32_t(RET_FAILURE));
    EXPECT_FALSE(firmware_holds(0, kSlots));
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        EXPECT_TRUE(firmware_holds(0, slot)) << slot;
    }
    // A slot freed at both ends is the next create's again.
    EXPECT_EQ(instance("destroy 11"), 11u);
    EXPECT_FALSE(firmware_holds(0, 11));
    EXPECT_EQ(instance("create 0"), 11u);
    EXPECT_TRUE(firmware_holds(0, 11));
    for (uint32_t id = 0; id < kSlots; ++id) {
        EXPECT_EQ(instance("destroy " + std::to_string(id)), id);
        EXPECT_FALSE(firmware_holds(0, id)) << id;
    }
}

// Two ISPs at once, of one core and of two: each instance where its ISP's core holds it.
TEST_F(Firmware, TwoIspsAtOnce)
{
    struct Case {
        const char* board;
        int other;
        unsigned other_rpu;
        uint32_t other_instance;
    };
    for (const Case& c : {Case{"isp_ids=0,1", 1, 0, 16}, Case{"isp_ids=0,2 rpus=0,1", 2, 1, 32}}) {
        SCOPED_TRACE(c.board);
        restart({c.board, ""});
        int other = open(isp::node(c.other).c_str(), O_RDWR);
        ASSERT_GE(other, 0);
        auto second = std::async(std::launch::async, [&] { return set_fmt(other, 1); });
        EXPECT_EQ(set_fmt(fd_, 1), 0);
        EXPECT_EQ(second.get(), 0);
        EXPECT_TRUE(firmware_holds(0, 0));
        EXPECT_TRUE(firmware_holds(c.other_rpu, c.other_instance));
        // Both taken down again at the firmware.
        ovra_pad_stream off{1, 0};
        EXPECT_EQ(ioctl(other, OVRA_PAD_S_STREAM, &off), 0);
        EXPECT_EQ(stream(1, 0), 0);
        EXPECT_FALSE(firmware_holds(c.other_rpu, c.other_instance));
        close(other);
    }
}

// A core that dies in the middle of the set-up (the device created, the FMC board next): a
// clear errno, no hang, and once the core is back the next request sets up. The core comes
// back to its channels as its killed run left them: restarted with the modules unloaded, or
// under the loaded modules and initialised through them (a core that started reading its
// channels from slot 0 again would serve the earlier run's commands once more). Killed
// between two commands: a core killed inside one may hold a lock the cores share, as on the
// chip.
TEST_F(Firmware, CoreKilledDuringSetUp)
{
    for (bool modules_kept : {false, true}) {
        SCOPED_TRACE(modules_kept ? "restarted under the loaded modules" : "restarted with the modules unloaded");
        // Every command after the kill waits out the time-out: a short one keeps the run short.
        ASSERT_EQ(guest::write_file("/sys/module/ovra_postbox/parameters/reply_timeout_ms", "3000"), 0);
        guest::KernelLog log;
        auto setup = std::async(std::launch::async, [&] { return set_fmt(fd_, 1); });
        for (int i = 0; i < 1000 && log.since().find("senosr in  RPU") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        cores_->kill(6);
        ASSERT_EQ(setup.wait_for(std::chrono::seconds(60)), std::future_status::ready);
        const int err = setup.get();
        // A core whose process ended answers EHOSTDOWN at once; one killed with a command of its
        // own in flight may leave that one to time out.
        EXPECT_TRUE(err == EIO || err == ETIMEDOUT || err == EHOSTDOWN) << strerror(err) << "\n" << log.since();
        if (modules_kept) {
            // A descriptor the test holds (a mailbox's, say) stays the test's.
            const std::string held = "/tmp/held-by-the-test";
            const int fd = open(held.c_str(), O_RDWR | O_CREAT, 0600);
            ASSERT_GE(fd, 0);
            ASSERT_TRUE(cores_->restart(6)) << cores_->log(6);
            close(fd);
            EXPECT_EQ(open_files(cores_->pid(6)).count(held), 0u);
            Answer init = ask(0, APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, 4);
            ASSERT_TRUE(init.came) << cores_->log(6);
            EXPECT_EQ(init.result, 0u);
            EXPECT_FALSE(firmware_holds(0, 0));
            // Of the commands the restarted core served, only that query: nothing of the
            // killed run's read again.
            const std::string served = cores_->log(6);
            size_t commands = 0, queries = 0;
            for (size_t at = served.find("APU_2_RPU_MB_CMD_"); at != std::string::npos;
                 at = served.find("APU_2_RPU_MB_CMD_", at + 1)) {
                ++commands;
                queries += served.compare(at, 35, "APU_2_RPU_MB_CMD_GET_PATH_STREAMING") == 0;
            }
            EXPECT_EQ(commands, queries) << served;
            EXPECT_GE(queries, 1u) << served;
            stop();
        } else {
            stop();
            ASSERT_TRUE(cores_->restart(6)) << cores_->log(6);
        }
        start({});
        EXPECT_EQ(set_fmt(fd_, 1), 0) << cores_->log(6);
        EXPECT_TRUE(firmware_holds(0, 0));
        EXPECT_EQ(stream(1, 0), 0);
        EXPECT_FALSE(firmware_holds(0, 0));
    }
}

// A memory-fed board ("mipi-mem") creates its device with the firmware's image input, and the
// firmware opens sensors only on a device created with a sensor input: the set-up stops at the
// sensor open with the firmware's refusal, the device created but never connected.
TEST_F(Firmware, MemoryInputBoardStopsAtTheSensorOpen)
{
    restart({"io_mode=mipi-mem", ""});
    guest::KernelLog log;
    EXPECT_EQ(set_fmt(fd_, 1), EOPNOTSUPP) << log.since();
    EXPECT_NE(log.since().find("port 0 chn 0 open sensor failed, ret is 2"), std::string::npos) << log.since();
    EXPECT_TRUE(firmware_holds(0, 0));
    EXPECT_FALSE(firmware_connected(0, 0));
    // Mapped and registered: the sensor answers its query, and refuses an open as before.
    Answer q = ask(0, APU_2_RPU_MB_CMD_SENSOR_QUERY, 0, 824);
    ASSERT_TRUE(q.came);
    EXPECT_EQ(q.result, 0u);
    Answer open = ask(0, APU_2_RPU_MB_CMD_SENSOR_OPEN, 0, 8);
    ASSERT_TRUE(open.came);
    EXPECT_EQ(open.result, uint32_t(RET_NOT_SUPPORT));
    // The failed set-up leaves the device at the firmware: taken down while the mailbox module
    // still serves, so that the next program finds the slot free.
    if (firmware_holds(0, 0)) {
        (void)ask(0, APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_UNREG, 0, 4);
        EXPECT_TRUE(ask(0, APU_2_RPU_MB_CMD_DESTORY, 0, 4).came);
    }
    EXPECT_FALSE(firmware_holds(0, 0));
    stop();
    start({});
}

}  // namespace

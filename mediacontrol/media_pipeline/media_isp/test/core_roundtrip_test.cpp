// The blocks' controls through libsnapdev, the host bridge and core 6 with a connected
// test-pattern camera: a field set then get answers what was set, a refused set changes nothing
// the firmware holds (read back through the block's whole record), and a whole record written
// back reads back the same. One core serves the whole suite.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core_six.h"
#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "snapdev_testing.h"

namespace {

constexpr uint32_t kInstance = 1;

class CoreRoundTrip : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("ISP_LOG_LEVEL", "0", 1);
        // A reply of the wrong kind would wait out its tries instead of failing slowly.
        setenv("TALVERN_MAILBOX_WAIT_US", "100", 1);
        core_ = new benchcore::CoreSix("pipectl_core");
        up_ = core_->Start(POSTBOX_BRIDGE) && core_->ConnectTestPattern(kInstance);
    }
    static void TearDownTestSuite()
    {
        delete core_;
        core_ = nullptr;
        unsetenv("ISP_LOG_LEVEL");
        unsetenv("TALVERN_MAILBOX_WAIT_US");
        unsetenv("TALVERN_MAILBOX_NODE");
        for (int &m : map_media_to_mbox) {
            m = MAILBOX_INVALID_MBOX;
        }
    }
    void SetUp() override
    {
        ASSERT_TRUE(up_) << "core 6 with a connected camera";
        const CamDeviceContext_t ctx = {0, 0, kInstance, 1000};
        std::memcpy(handle_, &ctx, sizeof ctx);
        port_.CamDeviceHandle = handle_;
        attr_ = std::make_unique<MediaCtrlAttr_s>();
        snapdev::TakeCallLog();
    }
    int Ctrl(uint32_t cid, uint32_t size, int set, const void *data = nullptr)
    {
        attr_->Cid = cid;
        attr_->DataSize = size;
        if (data != nullptr) {
            std::memcpy(attr_->CtrlData, data, size);
        }
        return MediaIspCtrlDispatch(&port_, attr_.get(), set);
    }
    std::vector<uint8_t> Record(uint32_t cid, uint32_t size)
    {
        EXPECT_EQ(Ctrl(cid, size, 0), 0) << std::hex << cid;
        return {attr_->CtrlData, attr_->CtrlData + size};
    }

    static benchcore::CoreSix *core_;
    static bool up_;
    alignas(8) uint8_t handle_[64] = {};
    MediaIspPort_s port_{};
    std::unique_ptr<MediaCtrlAttr_s> attr_;
};

benchcore::CoreSix *CoreRoundTrip::core_ = nullptr;
bool CoreRoundTrip::up_ = false;

struct Field {
    const char *what;
    uint32_t base;
    uint32_t reset;  // index of the block's reset
    uint32_t index;  // the field
    int32_t value;   // within the driver's range, as the control carries it
    uint32_t all;    // index of the whole configuration
    uint32_t allSize;
};

const Field kFields[] = {
    {"gc manual standard value", ISP_CID_GC_BASE, 0x01, 0x07, 180, 0x20, sizeof(CamDeviceGcConfig_t)},
    {"ge manual threshold", ISP_CID_GE_BASE, 0x01, 0x02, 256, 0x0a, sizeof(CamDeviceGeConfig_t)},
    {"wb red gain", ISP_CID_WB_BASE, 0x01, 0x02, 150, 0x10, sizeof(CamDeviceWbConfig_t)},
    {"dpcc mode", ISP_CID_DPCC_BASE, 0x01, 0x02, 0, 0x30, sizeof(CamDeviceDpccConfig_t)},
    {"cproc mode", ISP_CID_CPROC_BASE, 0x01, 0x03, 0, 0x20, sizeof(CamDeviceCprocConfig_t)},
    {"dmsc mode", ISP_CID_DMSC_BASE, 0x07, 0x08, 0, 0x80, sizeof(CamDeviceDmscConfig_t)},
    {"ee mode", ISP_CID_EE_BASE, 0x01, 0x05, 0, 0x40, sizeof(CamDeviceEeConfig_t)},
    {"gtm mode", ISP_CID_GTM_BASE, 0x02, 0x03, 0, 0x50, sizeof(CamDeviceGtmConfig_t)},
    {"wdr mode", ISP_CID_WDR_BASE, 0x01, 0x03, 0, 0xb0, sizeof(CamDeviceWdrConfig_t)},
};

TEST_F(CoreRoundTrip, FieldSetThenGetAndRefusalsChangeNothing)
{
    for (const Field &f : kFields) {
        SCOPED_TRACE(f.what);
        const uint32_t zero = 0;
        ASSERT_EQ(Ctrl(f.base + f.reset, 4, 1, &zero), 0);
        snapdev::TakeCallLog();
        ASSERT_EQ(Ctrl(f.base + f.index, 4, 1, &f.value), 0);
        EXPECT_EQ(snapdev::TakeCallLog().size(), 2u) << "read and write of the whole record";
        ASSERT_EQ(Ctrl(f.base + f.index, 4, 0), 0);
        int32_t got = 0;
        std::memcpy(&got, attr_->CtrlData, 4);
        EXPECT_EQ(got, f.value);

        // Too many bytes: refused after the read, nothing written.
        const std::vector<uint8_t> before = Record(f.base + f.all, f.allSize);
        snapdev::TakeCallLog();
        const int32_t other[2] = {f.value + 1, 0};
        EXPECT_EQ(Ctrl(f.base + f.index, 5, 1, other), KVO_ERR_NOMEM);
        EXPECT_EQ(snapdev::TakeCallLog().size(), 1u);
        EXPECT_EQ(Record(f.base + f.all, f.allSize), before);
        // The whole record written back reads back the same.
        ASSERT_EQ(Ctrl(f.base + f.all, f.allSize, 1, before.data()), 0);
        EXPECT_EQ(Record(f.base + f.all, f.allSize), before);
    }
}

TEST_F(CoreRoundTrip, SwitchesAndARefusedSelector)
{
    struct Case {
        const char *what;
        uint32_t set, get;  // ids
        uint32_t value;
    };
    const Case cases[] = {
        {"gc on", ISP_CID_GC_BASE + 0x00, ISP_CID_GC_BASE + 0x00, 1},
        {"gc off", ISP_CID_GC_BASE + 0x00, ISP_CID_GC_BASE + 0x00, 0},
        {"dpcc on", ISP_CID_DPCC_BASE + 0x00, ISP_CID_DPCC_BASE + 0x00, 1},
        {"dpcc off", ISP_CID_DPCC_BASE + 0x00, ISP_CID_DPCC_BASE + 0x00, 0},
        {"hist256 on", ISP_CID_HIST256_BASE + 0x00, ISP_CID_HIST256_BASE + 0x00, 1},
        {"ge on", ISP_CID_GE_BASE + 0x00, ISP_CID_GE_BASE + 0x00, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Ctrl(c.set, 4, 1, &c.value), 0);
        ASSERT_EQ(Ctrl(c.get, 4, 0), 0);
        uint32_t got = 0;
        std::memcpy(&got, attr_->CtrlData, 4);
        EXPECT_EQ(got, c.value);
    }
    // A selector beyond its range is refused before anything reaches the core.
    const uint32_t far = 1000;
    snapdev::TakeCallLog();
    EXPECT_EQ(Ctrl(ISP_CID_RGBIR_BASE + 0x09, 4, 1, &far), KVO_ERR_ILLEGAL_PARAM);
    EXPECT_TRUE(snapdev::TakeCallLog().empty());
}

}  // namespace

namespace {

// Each block's second switches through the service and the core. A sub-switch get answers the
// sub-block's running state from the block's status, which the camera device fills only while
// the block itself runs: with the block off a set of 1 succeeds and reads back 0 while the
// block's record of requests (where it has one) reads 1, and the switch is kept: it reads 1
// once the block is on; with the block on, 1 and 0 read back as set.
TEST_F(CoreRoundTrip, SubSwitchesReadTheirStateWhileTheBlockRuns)
{
    struct Sub {
        uint32_t index;        // the switch
        uint32_t request = 0;  // the control reading the recorded request, 0: none
        uint32_t size = 4, at = 0;  // its bytes and the flag's place in them
    };
    struct Block {
        const char *what;
        uint32_t base;
        uint32_t reset;  // index of the block's reset
        std::vector<Sub> subs;
    };
    using Subs = CamDeviceDmscSubEnableConfig_t;
    constexpr uint32_t kAll = 0x82, kAllSize = sizeof(Subs);
    const Block blocks[] = {
        {"dmsc",
         ISP_CID_DMSC_BASE,
         0x07,
         {{0x01, kAll, kAllSize, offsetof(Subs, cacEn)},
          {0x02, kAll, kAllSize, offsetof(Subs, demoireEn)},
          {0x03, kAll, kAllSize, offsetof(Subs, depurpleEn)},
          {0x04, kAll, kAllSize, offsetof(Subs, sharpenEn)},
          {0x05, kAll, kAllSize, offsetof(Subs, sharpenLineEn)},
          {0x06, kAll, kAllSize, offsetof(Subs, skinEn)}}},
        {"ee", ISP_CID_EE_BASE, 0x01, {{0x02, 0x3a}, {0x03, 0x3b}, {0x04, 0x3c}}},
        {"2dnr", ISP_CID_2DNR_BASE, 0x01, {{0x02}}},
        {"gtm", ISP_CID_GTM_BASE, 0x02, {{0x01, 0x42}}},
        {"wdr", ISP_CID_WDR_BASE, 0x01, {{0x02}}},
    };
    const uint32_t off = 0, on = 1;
    auto get = [&](uint32_t cid, uint32_t size = 4, uint32_t at = 0) {
        int32_t v = -1;
        EXPECT_EQ(Ctrl(cid, size, 0), 0);
        std::memcpy(&v, attr_->CtrlData + at, 4);
        return v;
    };
    for (const Block &k : blocks) {
        for (const Sub &sub : k.subs) {
            SCOPED_TRACE(std::string(k.what) + ", index " + std::to_string(sub.index));
            const uint32_t id = k.base + sub.index;
            ASSERT_EQ(Ctrl(k.base + k.reset, 4, 1, &off), 0);
            ASSERT_EQ(Ctrl(k.base, 4, 1, &off), 0);
            EXPECT_EQ(Ctrl(id, 4, 1, &on), 0);
            EXPECT_EQ(get(id), 0) << "block off";
            if (sub.request != 0) {
                EXPECT_EQ(get(k.base + sub.request, sub.size, sub.at), 1) << "the request, block off";
            }
            ASSERT_EQ(Ctrl(k.base, 4, 1, &on), 0);
            EXPECT_EQ(get(k.base), 1);
            EXPECT_EQ(get(id), 1) << "set while the block was off";
            for (const uint32_t v : {off, on, off}) {
                EXPECT_EQ(Ctrl(id, 4, 1, &v), 0);
                EXPECT_EQ(get(id), static_cast<int32_t>(v)) << "block on";
                if (sub.request != 0) {
                    EXPECT_EQ(get(k.base + sub.request, sub.size, sub.at), static_cast<int32_t>(v)) << "the request";
                }
            }
            ASSERT_EQ(Ctrl(k.base, 4, 1, &off), 0);
        }
    }
}

}  // namespace

// The sensor block's configuration keys against the driver's procfs file in the guest: each
// key's set appears in the driver's text for the port and a get reads it back; a refused value
// leaves the text as it was.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "guest_env.h"
#include "isp_stack.h"
#include "media_isp.h"
#include "ovra_tesk_uapi.h"

namespace {

// SetUp creates this directory, exports it as TALVERN_TUNING_DIR and fills it; the path values the
// first test sets all lie below it.
const std::string kTuning = "/tmp/pipectl_tuning";

// The value after "<key> ... : " in port 0's block of the driver's text.
std::string Field(const std::string &text, const std::string &key)
{
    // The text must hold the port's header: without it find gives npos and substr throws
    // std::out_of_range.
    std::istringstream in(text.substr(text.find("isp0 port0:")));
    for (std::string line; std::getline(in, line);) {
        // The key has to start the line and end at a space or colon, so a longer key with the same
        // beginning does not match.
        if (line.rfind(key + " ", 0) == 0 || line.rfind(key + ":", 0) == 0) {
            // The value starts two characters after the first colon: in "mode : 3" the colon is at
            // 5 and the value at 7. A line that ends at its colon gives an empty string.
            const size_t colon = line.find(':');
            return colon + 2 <= line.size() ? line.substr(colon + 2) : "";
        }
    }
    // Keeps a missing key apart from a key whose value is empty.
    return "<none>";
}

class GuestSensor : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TALVERN_TUNING_DIR", kTuning.c_str(), 1);
        mkdir("/tmp", 01777);
        mkdir(kTuning.c_str(), 0755);
        // The names start with a slash because they are appended to kTuning directly. A failed
        // assertion here keeps the test body from running.
        for (const char *f : {"/imx623.xml", "/m.json", "/a.json", "/o.json"}) {
            std::ofstream(kTuning + f) << "{}";
            ASSERT_TRUE(guest::exists(kTuning + f)) << f;
        }
        const CamDeviceContext_t ctx = {0, 0, 0, 0};
        std::memcpy(handle_, &ctx, sizeof ctx);
        port_.CamDeviceHandle = handle_;
        attr_ = std::make_unique<MediaCtrlAttr_s>();
    }
    void TearDown() override
    {
        isp::down();
        unsetenv("TALVERN_TUNING_DIR");
    }
    // Clears the whole attribute first, so a get cannot pass on bytes left by the set before it,
    // and a string shorter than the data area stays zero-terminated.
    MediaCtrlAttr_s &Ctrl(uint32_t cid, uint32_t size, const void *data = nullptr, size_t bytes = 0)
    {
        std::memset(attr_.get(), 0, sizeof *attr_);
        attr_->Cid = cid;
        attr_->DataSize = size;
        if (data != nullptr) {
            std::memcpy(attr_->CtrlData, data, bytes);
        }
        return *attr_;
    }

    alignas(8) uint8_t handle_[64] = {};
    MediaIspPort_s port_{};
    std::unique_ptr<MediaCtrlAttr_s> attr_;
};

TEST_F(GuestSensor, EachKeyAppearsInTheDriversTextAndReadsBack)
{
    ASSERT_TRUE(isp::up());
    struct Case {
        uint32_t index, setSize, getSize;
        const char *key;  // in the driver's text
        std::string value;
    };
    // The calibration path is set with 64 bytes but read with 256; at 30 characters it fits both.
    const std::vector<Case> cases = {
        {0x00, 64, 64, "sensor", "imx623"},
        {0x02, 64, 256, "calib", kTuning + "/imx623.xml"},
        {0x03, 256, 256, "manu_json", kTuning + "/m.json"},
        {0x04, 256, 256, "auto_json", kTuning + "/a.json"},
        {0x05, 256, 256, "one_json", kTuning + "/o.json"},
    };
    for (const Case &c : cases) {
        Ctrl(ISP_CID_SENSOR_BASE + c.index, c.setSize, c.value.data(), c.value.size());
        ASSERT_EQ(MediaIspSensorSetCtrl(&port_, 0, attr_.get()), 0) << c.key;
        EXPECT_EQ(Field(guest::read_file(isp::proc_file(0)), c.key), c.value) << c.key;
        Ctrl(ISP_CID_SENSOR_BASE + c.index, c.getSize);
        ASSERT_EQ(MediaIspSensorGetCtrl(&port_, 0, attr_.get()), 0) << c.key;
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(attr_->CtrlData)), c.value) << c.key;
    }

    // The mode is a four-byte integer rather than text, so it is checked apart from the string
    // table.
    const int32_t mode = 3;
    Ctrl(ISP_CID_SENSOR_BASE + 0x01, 4, &mode, 4);
    ASSERT_EQ(MediaIspSensorSetCtrl(&port_, 0, attr_.get()), 0);
    EXPECT_EQ(Field(guest::read_file(isp::proc_file(0)), "mode"), "3");
    Ctrl(ISP_CID_SENSOR_BASE + 0x01, 4);
    ASSERT_EQ(MediaIspSensorGetCtrl(&port_, 0, attr_.get()), 0);
    int32_t got = 0;
    std::memcpy(&got, attr_->CtrlData, 4);
    EXPECT_EQ(got, 3);
}

TEST_F(GuestSensor, RefusedValuesLeaveTheDriversText)
{
    ASSERT_TRUE(isp::up());
    const std::string before = guest::read_file(isp::proc_file(0));
    struct Case {
        uint32_t index, size;
        std::string value;
        int want;
    };
    // The first value carries spaces and a second assignment, the second is a path outside
    // kTuning, and the third, at 71 characters, is refused although it fits the 256-byte control.
    const std::vector<Case> cases = {
        {0x00, 64, "imx623 1 sensor=evil", KVO_ERR_ILLEGAL_PARAM},
        {0x03, 256, "/etc/passwd", KVO_ERR_ILLEGAL_PARAM},
        {0x04, 256, "/" + std::string(70, 'a'), KVO_ERR_NOMEM},
    };
    for (const Case &c : cases) {
        Ctrl(ISP_CID_SENSOR_BASE + c.index, c.size, c.value.data(), c.value.size());
        EXPECT_EQ(MediaIspSensorSetCtrl(&port_, 0, attr_.get()), c.want) << c.value;
    }
    // One comparison after all three sets shows that none of them changed any part of the text.
    EXPECT_EQ(guest::read_file(isp::proc_file(0)), before);
}

}  // namespace

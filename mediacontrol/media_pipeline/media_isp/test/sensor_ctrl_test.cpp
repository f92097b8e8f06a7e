// The sensor block against the recording camera-device client and a driver text in a scratch
// folder: each key's setting as the driver's line (or refused with nothing written), gets answered
// from the reloaded text, the register controls at the stored address, the driver count and list,
// sets refused while the camera is connected, and the dispatch handing on the port number.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "recording_cam_device.h"
#include "soc_testing.h"

namespace {

constexpr uint32_t kName = ISP_CID_SENSOR_BASE + 0x00;
constexpr uint32_t kMode = ISP_CID_SENSOR_BASE + 0x01;
constexpr uint32_t kXml = ISP_CID_SENSOR_BASE + 0x02;
constexpr uint32_t kManuJson = ISP_CID_SENSOR_BASE + 0x03;
constexpr uint32_t kAutoJson = ISP_CID_SENSOR_BASE + 0x04;
constexpr uint32_t kOneJson = ISP_CID_SENSOR_BASE + 0x05;
constexpr uint32_t kNumber = ISP_CID_SENSOR_BASE + 0x06;
constexpr uint32_t kList = ISP_CID_SENSOR_BASE + 0x07;
constexpr uint32_t kRegAddr = ISP_CID_SENSOR_BASE + 0x08;
constexpr uint32_t kRegVal = ISP_CID_SENSOR_BASE + 0x09;
constexpr size_t kEntry = sizeof(CamDeviceSensorListInfo_t);

class SensorCtrl : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir_.path().empty());
        setenv("TALVERN_PROCFS_DIR", dir_.path().c_str(), 1);
        setenv("TALVERN_TUNING_DIR", dir_.path().c_str(), 1);
        g_camDevice.Reset();
        handle_.ctx.ispHwId = 0;
        handle_.ctx.instanceId = 7;
        port_.CamDeviceHandle = &handle_;
        attr_ = std::make_unique<MediaCtrlAttr_s>();
        std::ofstream(dir_.path() + "/m.json") << "{}";
        Text("isp0 port0:\nsensor      : ox03f10\nmode        : 0\n");
    }
    void TearDown() override
    {
        unsetenv("TALVERN_PROCFS_DIR");
        unsetenv("TALVERN_TUNING_DIR");
        unsetenv("ISP_LOG_LEVEL");
    }
    std::string File() const { return dir_.path() + "/isp_subdev0"; }
    void Text(const std::string &text) const { std::ofstream(File(), std::ios::trunc) << text; }
    std::string Written() const
    {
        std::ifstream in(File(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    MediaCtrlAttr_s &Ctrl(uint32_t cid, uint32_t size, const void *data = nullptr, size_t bytes = 0)
    {
        std::memset(attr_.get(), 0xa5, sizeof *attr_);
        attr_->Cid = cid;
        attr_->DataSize = size;
        if (data != nullptr) {
            std::memset(attr_->CtrlData, 0, size);
            std::memcpy(attr_->CtrlData, data, bytes);
        }
        return *attr_;
    }
    int Set(uint8_t portNo = 0) { return MediaIspSensorSetCtrl(&port_, portNo, attr_.get()); }
    int Get(uint8_t portNo = 0) { return MediaIspSensorGetCtrl(&port_, portNo, attr_.get()); }
    void Drivers(size_t n)
    {
        g_camDevice.sensorDrivers.resize(n);
        for (size_t i = 0; i < n; ++i) {
            CamDeviceSensorListInfo_t &e = g_camDevice.sensorDrivers[i];
            std::memset(&e, static_cast<int>(i + 1), sizeof e);
            std::snprintf(e.name, sizeof e.name, "drv%u", static_cast<unsigned>(i));
        }
    }

    soc_testing::ScratchDir dir_{"pipectl_sensor"};
    struct alignas(8) {
        CamDeviceContext_t ctx{};
        uint8_t rest[48] = {};
    } handle_;
    MediaIspPort_s port_{};
    std::unique_ptr<MediaCtrlAttr_s> attr_;
};

struct SetCase {
    const char *what;
    uint32_t cid;
    std::string value;  // the text, or the mode's decimal value
    uint32_t size;
    int want;
    std::string line;  // the setting the driver's text receives; empty: nothing written
};

TEST_F(SensorCtrl, EachKeyIsWrittenAsTheDriversLineOrRefusedWithNothingWritten)
{
    const std::string json = dir_.path() + "/m.json";
    const std::vector<SetCase> cases = {
        {"name", kName, "imx623", 64, 0, "port 0 sensor=imx623"},
        {"mode 3", kMode, "3", 4, 0, "port 0 mode=3"},
        {"mode one byte", kMode, "3", 1, KVO_ERR_NOMEM, ""},
        {"xml takes 64 bytes", kXml, json, 64, 0, "port 0 calib=" + json},
        {"xml with its get size", kXml, json, 256, KVO_ERR_NOMEM, ""},
        {"manual json", kManuJson, json, 256, 0, "port 0 manu_json=" + json},
        {"manual json 255 bytes", kManuJson, json, 255, KVO_ERR_NOMEM, ""},
        {"auto json", kAutoJson, json, 256, 0, "port 0 auto_json=" + json},
        {"one json", kOneJson, json, 256, 0, "port 0 one_json=" + json},
        {"name 63 bytes", kName, "imx623", 63, KVO_ERR_NOMEM, ""},
        {"a blank starts another setting", kName, "imx623 mode=5", 64, KVO_ERR_ILLEGAL_PARAM, ""},
        {"an equals sign", kName, "imx623=1", 64, KVO_ERR_ILLEGAL_PARAM, ""},
        {"a line break", kName, "imx623\nport", 64, KVO_ERR_ILLEGAL_PARAM, ""},
        {"a tab", kName, "imx\t623", 64, KVO_ERR_ILLEGAL_PARAM, ""},
        {"64 name bytes without a terminator", kName, std::string(64, 'a'), 64, KVO_ERR_NOMEM, ""},
        {"path of 64 characters", kManuJson, "/" + std::string(63, 'p'), 256, KVO_ERR_NOMEM, ""},
        {"path outside the tuning folder", kManuJson, "/etc/passwd", 256, KVO_ERR_ILLEGAL_PARAM, ""},
        {"path of no file", kAutoJson, dir_.path() + "/none.json", 256, KVO_ERR_ILLEGAL_PARAM, ""},
        {"path climbing out", kXml, dir_.path() + "/../m.json", 64, KVO_ERR_ILLEGAL_PARAM, ""},
        {"the driver refuses an empty value", kName, "", 64, KVO_ERR_NOTREADY, ""},
    };
    for (const SetCase &c : cases) {
        const std::string before = "isp0 port0:\nsensor      : ox03f10\n" + std::string(200, '#') + "\n";
        Text(before);
        if (c.cid == kMode) {
            const int32_t mode = std::stoi(c.value);
            Ctrl(c.cid, c.size, &mode, c.size < 4 ? c.size : 4);
        } else {
            Ctrl(c.cid, c.size, c.value.data(), std::min<size_t>(c.value.size(), c.size));
        }
        EXPECT_EQ(Set(), c.want) << c.what;
        if (c.line.empty()) {
            EXPECT_EQ(Written(), before) << c.what;
        } else {
            // One setting with its terminator, over the start of the file.
            EXPECT_EQ(Written().substr(0, c.line.size() + 1), c.line + std::string(1, '\0')) << c.what;
        }
    }
    EXPECT_TRUE(g_camDevice.calls.empty()) << "the configuration goes to the driver only";
}

TEST_F(SensorCtrl, GetsReloadTheDriversTextAndAnswerExactlyTheirSize)
{
    const std::string text = "isp0 port0:\nsensor      : ox03f10\nmode        : 0\n"
                             "isp0 port1:\n"
                             "sensor      : imx728\n"
                             "mode        : 5\n"
                             "calib       : /etc/kvo/imx728.xml\n"
                             "manu_json   : /etc/kvo/m1.json\n"
                             "auto_json   : /etc/kvo/a1.json\n"
                             "one_json    : /etc/kvo/o1.json\n";
    Text(text);
    struct Case {
        uint32_t cid;
        uint32_t size;
        std::string want;  // the answer's text, or the mode's decimal value
    };
    const std::vector<Case> cases = {
        {kName, 64, "imx728"},           {kMode, 4, "5"},
        {kXml, 256, "/etc/kvo/imx728.xml"}, {kManuJson, 256, "/etc/kvo/m1.json"},
        {kAutoJson, 256, "/etc/kvo/a1.json"}, {kOneJson, 256, "/etc/kvo/o1.json"},
    };
    for (const Case &c : cases) {
        port_.SensorInfo = {};
        Ctrl(c.cid, c.size);
        ASSERT_EQ(Get(1), 0) << std::hex << c.cid;
        if (c.cid == kMode) {
            uint32_t mode = 0;
            std::memcpy(&mode, attr_->CtrlData, 4);
            EXPECT_EQ(mode, 5u);
            EXPECT_EQ(attr_->CtrlData[4], 0xa5) << "4 bytes answered";
        } else {
            std::string got(reinterpret_cast<const char *>(attr_->CtrlData), c.size);
            EXPECT_EQ(got, c.want + std::string(c.size - c.want.size(), '\0')) << std::hex << c.cid;
            EXPECT_EQ(attr_->CtrlData[c.size], 0xa5) << "bytes behind the answer are left";
        }
        for (uint32_t wrong : {c.size - 1, c.size + 1}) {
            Ctrl(c.cid, wrong);
            EXPECT_EQ(Get(1), KVO_ERR_NOMEM) << std::hex << c.cid << " size " << std::dec << wrong;
            EXPECT_EQ(attr_->CtrlData[0], 0xa5) << "nothing copied";
        }
    }
    // xml is set with 64 bytes and read with 256.
    Ctrl(kXml, 64);
    EXPECT_EQ(Get(1), KVO_ERR_NOMEM);

    // A reload that fails answers 15 from the port's unchanged copy.
    std::remove(File().c_str());
    Ctrl(kName, 64);
    EXPECT_EQ(Get(1), KVO_ERR_NOTREADY);
    EXPECT_STREQ(reinterpret_cast<const char *>(attr_->CtrlData), "imx728");
}

TEST_F(SensorCtrl, RegisterValueUsesTheStoredAddress)
{
    const uint16_t addr = 0x3000, value = 0x12;
    Ctrl(kRegAddr, 2, &addr, 2);
    ASSERT_EQ(Set(), 0);
    EXPECT_EQ(port_.CurSensorAddr, 0x3000);
    Ctrl(kRegVal, 2, &value, 2);
    ASSERT_EQ(Set(), 0);
    EXPECT_EQ(g_camDevice.sensorRegisters[0x3000], 0x12);

    g_camDevice.sensorRegisters[0x3000] = 0xbeef;
    Ctrl(kRegVal, 2);
    ASSERT_EQ(Get(), 0);
    uint16_t got = 0;
    std::memcpy(&got, attr_->CtrlData, 2);
    EXPECT_EQ(got, 0xbeef);
    EXPECT_EQ(attr_->CtrlData[2], 0xa5);
    Ctrl(kRegAddr, 2);
    ASSERT_EQ(Get(), 0);
    std::memcpy(&got, attr_->CtrlData, 2);
    EXPECT_EQ(got, 0x3000);

    // Sizes are exact both ways; nothing reaches the sensor then.
    g_camDevice.calls.clear();
    for (uint32_t cid : {kRegAddr, kRegVal}) {
        for (uint32_t size : {0u, 1u, 3u, 4u}) {
            Ctrl(cid, size, &value, size < 2 ? size : 2);
            EXPECT_EQ(Set(), KVO_ERR_NOMEM) << std::hex << cid << " " << size;
            EXPECT_EQ(Get(), KVO_ERR_NOMEM) << std::hex << cid << " " << size;
        }
    }
    EXPECT_TRUE(g_camDevice.calls.empty());
    EXPECT_EQ(port_.CurSensorAddr, 0x3000);

    // A failed write or read answers 15; the read's answer is the zero it started from.
    g_camDevice.failCall = "KvoCamDeviceSensorSetRegister";
    Ctrl(kRegVal, 2, &value, 2);
    EXPECT_EQ(Set(), KVO_ERR_NOTREADY);
    g_camDevice.failCall = "KvoCamDeviceSensorGetRegister";
    Ctrl(kRegVal, 2);
    EXPECT_EQ(Get(), KVO_ERR_NOTREADY);
    EXPECT_EQ(attr_->CtrlData[0], 0);
    EXPECT_EQ(attr_->CtrlData[1], 0);
}

TEST_F(SensorCtrl, SetsWhileConnectedAnswer9WithTheirOwnLineOnly)
{
    port_.CurSensorAddr = 0x10;
    port_.CameraConnectRefCnt = 1;
    const std::string before = Written();
    const uint16_t addr = 0x3000;
    for (uint32_t cid : {kName, kMode, kManuJson, kRegAddr, kRegVal, uint32_t{ISP_CID_SENSOR_BASE + 0x0a}}) {
        Ctrl(cid, cid == kRegAddr || cid == kRegVal ? 2 : 64, &addr, 2);
        testing::internal::CaptureStdout();
        EXPECT_EQ(Set(2), KVO_ERR_NOT_SUPPORT) << std::hex << cid;
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "\033[1;30;31mERROR  : [MEDIA_ISP_SENSOR_CTRL] MediaIspSensorSetCtrl: Port 2 cannot set sensor "
                  "control while sensor is opened\033[0m\n");
    }
    EXPECT_EQ(port_.CurSensorAddr, 0x10);
    EXPECT_EQ(Written(), before);
    EXPECT_TRUE(g_camDevice.calls.empty());
    Ctrl(kRegAddr, 2);
    EXPECT_EQ(Get(), 0) << "gets are served while connected";
}

TEST_F(SensorCtrl, DriverNumberAndList)
{
    Drivers(3);
    Ctrl(kNumber, 2);
    EXPECT_EQ(Get(), KVO_ERR_NOMEM);
    EXPECT_TRUE(g_camDevice.calls.empty()) << "the size is looked at before the firmware";

    g_instance_id = 0;
    Ctrl(kNumber, 4);
    ASSERT_EQ(Get(), 0);
    uint32_t n = 0;
    std::memcpy(&n, attr_->CtrlData, 4);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(g_instance_id, 7u);

    // The list needs room for every entry; the count is read first.
    g_camDevice.calls.clear();
    Ctrl(kList, 3 * kEntry - 1);
    EXPECT_EQ(Get(), KVO_ERR_NOMEM);
    EXPECT_EQ(g_camDevice.calls, std::vector<std::string>{"KvoCamDeviceSensorGetNumber"});
    EXPECT_EQ(attr_->CtrlData[0], 0xa5);

    Ctrl(kList, 10 * kEntry);
    ASSERT_EQ(Get(), 0);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::memcmp(attr_->CtrlData + i * kEntry, &g_camDevice.sensorDrivers[i], kEntry), 0) << i;
    }
    EXPECT_EQ(attr_->CtrlData[3 * kEntry], 0xa5) << "bytes behind the entries are left";
    EXPECT_EQ(attr_->CtrlData[10 * kEntry - 1], 0xa5);

    // A count whose entries do not fit the record is refused, whatever DataSize claims.
    Drivers(15);
    g_camDevice.calls.clear();
    Ctrl(kList, MEDIA_CTRL_DATA_MAX);
    EXPECT_EQ(Get(), KVO_ERR_NOMEM);
    EXPECT_EQ(g_camDevice.calls, std::vector<std::string>{"KvoCamDeviceSensorGetNumber"});

    Drivers(0);
    Ctrl(kList, 0);
    EXPECT_EQ(Get(), 0) << "no drivers, an empty answer";

    g_camDevice.failCall = "KvoCamDeviceSensorGetNumber";
    for (uint32_t cid : {kNumber, kList}) {
        Ctrl(cid, cid == kNumber ? 4 : kEntry);
        EXPECT_EQ(Get(), KVO_ERR_NOTREADY) << std::hex << cid;
    }
    Drivers(1);
    g_camDevice.failCall = "KvoCamDeviceSensorGetListInfo";
    Ctrl(kList, kEntry);
    EXPECT_EQ(Get(), KVO_ERR_NOTREADY);
}

TEST_F(SensorCtrl, IdsNotServedAndNullArguments)
{
    struct Case {
        uint32_t cid;
        bool set;
    };
    for (const Case c : {Case{kNumber, true}, Case{kList, true}, Case{ISP_CID_SENSOR_BASE + 0x0a, true},
                         Case{ISP_CID_SENSOR_BASE + 0x0a, false}, Case{ISP_CID_SENSOR_BASE + 0xff, false}}) {
        Ctrl(c.cid, 4);
        EXPECT_EQ(c.set ? Set() : Get(), KVO_ERR_NOT_SUPPORT) << std::hex << c.cid;
    }
    EXPECT_EQ(MediaIspSensorSetCtrl(nullptr, 0, attr_.get()), KVO_ERR_NULL_PTR);
    EXPECT_EQ(MediaIspSensorGetCtrl(&port_, 0, nullptr), KVO_ERR_NULL_PTR);
    port_.CamDeviceHandle = nullptr;
    Ctrl(kNumber, 4);
    EXPECT_EQ(Get(), KVO_ERR_NULL_PTR) << "no handle, no instance to ask for";
}

TEST_F(SensorCtrl, TheLinesOfASetAndAFailedGet)
{
    const std::string json = dir_.path() + "/m.json";
    Ctrl(kManuJson, 256, json.data(), json.size());
    testing::internal::CaptureStdout();
    ASSERT_EQ(Set(1), 0);
    const std::string info = "\033[1;30;32mINFO   : [MEDIA_ISP_SENSOR_CTRL] ";
    const std::string error = "\033[1;30;31mERROR  : [MEDIA_ISP_SENSOR_CTRL] ";
    const std::string end = "\033[0m\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              info + "MediaIspSensorSetCtrl: ISP_CID_SENSOR_BASE 0x00984700" + end + info +
                  "MediaIspSensorSetCtrl: Port 1 receive cid 0x00984703" + end + info +
                  "MediaIspSensorSetCtrl: Port 1 ctrl data size is 256" + end + info +
                  "MediaIspSensorSetConfig: Port 1 set sensor manu json: " + json + end);

    const uint16_t addr = 0x3000;
    Ctrl(kRegAddr, 2, &addr, 2);
    ASSERT_EQ(Set(), 0);
    g_camDevice.failCall = "KvoCamDeviceSensorSetRegister";
    g_camDevice.failResult = 6;
    const uint16_t value = 0x12;
    Ctrl(kRegVal, 2, &value, 2);
    // Only error lines at level 1.
    setenv("ISP_LOG_LEVEL", "1", 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Set(3), KVO_ERR_NOTREADY);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              error + "CamDevice write sensor register failed, ret is 6" + end + error +
                  "MediaIspSensorSetCtrl Port 3 process command id 0x00984709 failed, ret is 15" + end);
}

TEST_F(SensorCtrl, TheDeviceDispatchHandsOnThePortNumber)
{
    auto ctx = std::make_unique<MediaIspEventDev_s>();
    ctx->IspPorts[2].CamDeviceHandle = &handle_;
    const std::string name = "imx623";
    Ctrl(kName, 64, name.data(), name.size());
    ASSERT_EQ(MediaIspDeviceSetCtrl(ctx.get(), 2, attr_.get()), 0);
    EXPECT_EQ(Written().substr(0, 21), std::string("port 2 sensor=imx623") + '\0');

    const uint16_t addr = 0x1234;
    Ctrl(kRegAddr, 2, &addr, 2);
    ASSERT_EQ(MediaIspDeviceSetCtrl(ctx.get(), 3, attr_.get()), 0);
    EXPECT_EQ(ctx->IspPorts[3].CurSensorAddr, 0x1234);
    EXPECT_EQ(ctx->IspPorts[2].CurSensorAddr, 0);
    Ctrl(kRegAddr, 2);
    ASSERT_EQ(MediaIspDeviceGetCtrl(ctx.get(), 3, attr_.get()), 0);
    EXPECT_EQ(std::memcmp(attr_->CtrlData, &addr, 2), 0);
}

}  // namespace

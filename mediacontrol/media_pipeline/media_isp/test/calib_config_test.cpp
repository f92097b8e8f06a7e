// The port's configuration in the driver's text: the lines of the port read into the port
// record (the driver's own layout), the output types, whole paths, the setting written as one
// text or refused with nothing written, the path accessors, and the tuning-folder check.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "media_isp.h"
#include "recording_cam_device.h"
#include "soc_testing.h"

namespace {

class CalibConfig : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir_.path().empty());
        setenv("TALVERN_PROCFS_DIR", dir_.path().c_str(), 1);
        handle_[0] = 3;
        port_.CamDeviceHandle = handle_;
    }
    void TearDown() override
    {
        unsetenv("TALVERN_PROCFS_DIR");
        unsetenv("TALVERN_TUNING_DIR");
    }
    std::string File() const { return dir_.path() + "/isp_subdev3"; }
    void Text(const std::string &text) const { std::ofstream(File()) << text; }
    std::string Written() const
    {
        std::ifstream in(File(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    soc_testing::ScratchDir dir_{"pipectl_calib"};
    alignas(8) uint8_t handle_[64] = {};
    MediaIspPort_s port_{};
};

// The driver's text for two ports of ISP 3, as it prints it.
std::string DriverText(const std::string &calib0, const std::string &oneJson0 = "")
{
    std::ostringstream t;
    t << "isp3 port0:\n"
      << "output_type: memory stream stream foo\n"
      << "sensor      : imx623\n"
      << "mode        : 2\n"
      << "calib       : " << calib0 << "\n"
      << "manu_json   : /etc/kvo/manu0.json\n"
      << "auto_json   : /etc/kvo/auto0.json\n"
      << "one_json    : " << oneJson0 << "\n"
      << "vc_id       : 1\n"
      << "sensor_id   : 7\n"
      << "i2c_id      : 2\n"
      << "buffer_type : normal\n"
      << "fusa_json   : /etc/kvo/fusa0.json\n"
      << "isp3 port1:\n"
      << "output_type: stream memory memory memory\n"
      << "sensor      : ox03f10\n"
      << "mode        : 5\n"
      << "calib       : /etc/kvo/ox.xml\n";
    return t.str();
}

TEST_F(CalibConfig, ThePortsLinesFillItsRecordAndOthersAreSkipped)
{
    Text(DriverText("/etc/kvo/imx623.xml"));
    ASSERT_EQ(MediaIspCalibLoadIspConfig(&port_, 0), 0);
    const MediaIspSensorInfo_s &s = port_.SensorInfo;
    EXPECT_STREQ(s.Name, "imx623") << "sensor_id does not touch the name";
    EXPECT_EQ(s.Mode, 2);
    EXPECT_STREQ(s.Calib, "/etc/kvo/imx623.xml");
    EXPECT_STREQ(s.ManuJson, "/etc/kvo/manu0.json");
    EXPECT_STREQ(s.AutoJson, "/etc/kvo/auto0.json");
    EXPECT_STREQ(s.OneJson, "");
    EXPECT_STREQ(port_.FusaJson, "/etc/kvo/fusa0.json");
    EXPECT_EQ(port_.pathOutType[0], 0u);
    EXPECT_EQ(port_.pathOutType[1], 1u);
    EXPECT_EQ(port_.pathOutType[2], 1u);
    EXPECT_EQ(port_.pathOutType[3], 0u) << "an unknown type is memory";
    EXPECT_FALSE(port_.OneJsonMode);

    MediaIspPort_s other{};
    other.CamDeviceHandle = handle_;
    ASSERT_EQ(MediaIspCalibLoadIspConfig(&other, 1), 0);
    EXPECT_STREQ(other.SensorInfo.Name, "ox03f10");
    EXPECT_EQ(other.SensorInfo.Mode, 5);
    EXPECT_STREQ(other.SensorInfo.ManuJson, "") << "a key the port lacks keeps its contents";
    EXPECT_EQ(other.pathOutType[0], 1u);
}

TEST_F(CalibConfig, PathsAreReadWholeAndOneJsonSetsTheMode)
{
    const std::string longPath = "/etc/kvo/" + std::string(200, 'c') + ".xml";  // beyond 64, within 256
    Text(DriverText(longPath, "/etc/kvo/one.json"));
    ASSERT_EQ(MediaIspCalibLoadIspConfig(&port_, 0), 0);
    EXPECT_EQ(std::string(port_.SensorInfo.Calib), longPath);
    EXPECT_TRUE(port_.OneJsonMode);

    // One that does not fit its 256 bytes is kept out whole, not cut into another path.
    Text(DriverText("/etc/kvo/" + std::string(300, 'x')));
    ASSERT_EQ(MediaIspCalibLoadIspConfig(&port_, 0), 0);
    EXPECT_EQ(std::string(port_.SensorInfo.Calib), longPath);
}

TEST_F(CalibConfig, AMissingFileAnswers1AndANullPort7)
{
    EXPECT_EQ(MediaIspCalibLoadIspConfig(&port_, 0), 1);
    EXPECT_EQ(MediaIspCalibLoadIspConfig(nullptr, 0), KVO_ERR_NULL_PTR);
    EXPECT_EQ(MediaIspCalibSetIspConfig(&port_, 0, "calib", "/etc/kvo/a.xml"), 1);
}

TEST_F(CalibConfig, ASettingIsOneTextOrRefusedWithNothingWritten)
{
    struct Case {
        std::string key, value;
        int want;
        std::string text;
    };
    const Case cases[] = {
        {"calib", "/etc/kvo/a.xml", 0, std::string("port 2 calib=/etc/kvo/a.xml") + '\0'},
        {"mode", "3", 0, std::string("port 2 mode=3") + '\0'},
        {"sensor_id", "4", 0, std::string("port 2 sensor_id=4") + '\0'},  // begins with "sensor"
        {"vc_id", "1", KVO_ERR_ILLEGAL_PARAM, ""},
        {"calib", "/etc/kvo/a.xml\nport 0 sensor=evil", KVO_ERR_ILLEGAL_PARAM, ""},
        {"calib", "a b", KVO_ERR_ILLEGAL_PARAM, ""},
        {"calib", "a=b", KVO_ERR_ILLEGAL_PARAM, ""},
        {"calib", "", KVO_ERR_ILLEGAL_PARAM, ""},
        {"calib=x", "y", KVO_ERR_ILLEGAL_PARAM, ""},
        {"calib", std::string(50, 'a'), 0, "port 2 calib=" + std::string(50, 'a') + '\0'},  // 63 chars
        {"calib", std::string(51, 'a'), KVO_ERR_ILLEGAL_PARAM, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key + "=" + c.value);
        Text("");
        EXPECT_EQ(MediaIspCalibSetIspConfig(&port_, 2, c.key.c_str(), c.value.c_str()), c.want);
        EXPECT_EQ(Written(), c.text);
    }
    EXPECT_EQ(MediaIspCalibSetIspConfig(nullptr, 2, "calib", "x"), KVO_ERR_NULL_PTR);
}

TEST_F(CalibConfig, PathAccessorsCopyOrAnswerEmptyAndNull)
{
    std::strcpy(port_.SensorInfo.Calib, "/etc/kvo/c.xml");
    char out[256] = {};
    EXPECT_EQ(MediaIspCalibGetCalib(&port_, 0, out), 0);
    EXPECT_STREQ(out, "/etc/kvo/c.xml");
    EXPECT_EQ(MediaIspCalibGetManuJson(&port_, 0, out), KVO_ERR_ILLEGAL_PARAM);
    EXPECT_EQ(MediaIspCalibGetAutoJson(&port_, 0, out), KVO_ERR_ILLEGAL_PARAM);
    EXPECT_EQ(MediaIspCalibGetOneJson(&port_, 0, out), KVO_ERR_ILLEGAL_PARAM);
    EXPECT_EQ(MediaIspCalibGetCalib(nullptr, 0, out), KVO_ERR_NULL_PTR);
    EXPECT_EQ(MediaIspCalibGetCalib(&port_, 0, nullptr), KVO_ERR_NULL_PTR);
}

TEST_F(CalibConfig, OnlyRegularFilesBelowTheTuningFolderPass)
{
    const std::string tuning = dir_.path() + "/tuning";
    ASSERT_EQ(mkdir(tuning.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((tuning + "/sub").c_str(), 0755), 0);
    std::ofstream(tuning + "/sub/a.json") << "{}";
    std::ofstream(dir_.path() + "/outside.json") << "{}";
    ASSERT_EQ(symlink((dir_.path() + "/outside.json").c_str(), (tuning + "/link.json").c_str()), 0);
    setenv("TALVERN_TUNING_DIR", tuning.c_str(), 1);
    struct Case {
        std::string path;
        int want;
    };
    const Case cases[] = {
        {tuning + "/sub/a.json", 0},
        {tuning + "/sub/../sub/a.json", 0},
        {tuning + "/sub", KVO_ERR_ILLEGAL_PARAM},              // a folder
        {tuning + "/missing.json", KVO_ERR_ILLEGAL_PARAM},
        {tuning + "/../outside.json", KVO_ERR_ILLEGAL_PARAM},  // climbs out
        {tuning + "/link.json", KVO_ERR_ILLEGAL_PARAM},        // leads out
        {"/dev/null", KVO_ERR_ILLEGAL_PARAM},
    };
    char resolved[PATH_MAX];
    for (const Case &c : cases) {
        EXPECT_EQ(MediaIspCalibCheckPath(c.path.c_str(), resolved), c.want) << c.path;
    }
    ASSERT_EQ(MediaIspCalibCheckPath((tuning + "/sub/../sub/a.json").c_str(), resolved), 0);
    char real[PATH_MAX];
    ASSERT_NE(realpath((tuning + "/sub/a.json").c_str(), real), nullptr);
    EXPECT_STREQ(resolved, real);
}

}  // namespace

namespace {

// The sensor query: the mode's record from the modes the firmware reports, checked against
// them and against the record's 12 entries.
TEST(CalibSensor, TheModeIsCheckedAgainstTheReportedAndTheRecordedModes)
{
    struct Case {
        uint8_t mode;
        uint32_t number;
        const char *failing;
        int want;
    };
    const Case cases[] = {
        {2, 3, "", 0},
        {3, 3, "", KVO_ERR_ILLEGAL_PARAM},
        {11, 40, "", 0},                       // the firmware's count beyond the record's 12
        {12, 40, "", KVO_ERR_ILLEGAL_PARAM},   // no entry 12 to read
        {0, 0, "", KVO_ERR_ILLEGAL_PARAM},
        {0, 3, "KvoCamDeviceSensorQuery", KVO_ERR_NOTREADY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " of " + std::to_string(c.number));
        g_camDevice.Reset();
        g_camDevice.failCall = c.failing;
        g_camDevice.sensorQuery.number = c.number;
        for (uint32_t i = 0; i < 12; ++i) {
            g_camDevice.sensorQuery.sensorModeInfo[i].index = i;
            g_camDevice.sensorQuery.sensorModeInfo[i].maxFps = 30 + i;
        }
        auto ctx = std::make_unique<MediaIspEventDev_s>();
        std::memset(ctx.get(), 0, sizeof *ctx);
        alignas(8) uint8_t handle[64] = {};
        ctx->IspPorts[1].CamDeviceHandle = handle;
        ctx->IspPorts[1].SensorInfo.Mode = c.mode;
        ctx->IspPorts[1].SensorInfo.ModeInfo.index = 99;
        EXPECT_EQ(MediaIspCalibQuerySensor(ctx.get(), 1), c.want);
        const MediaIspSensorInfo_s &s = ctx->IspPorts[1].SensorInfo;
        EXPECT_EQ(s.ModeInfo.index, c.want == 0 ? c.mode : 99u);
        EXPECT_EQ(s.FrameRate, c.want == 0 ? 30u + c.mode : 0u);
    }
    EXPECT_EQ(MediaIspCalibQuerySensor(nullptr, 0), KVO_ERR_NULL_PTR);
    MediaIspEventDev_s ctx{};
    EXPECT_EQ(MediaIspCalibQuerySensor(&ctx, 4), KVO_ERR_ILLEGAL_PARAM) << "a port above 3";
}

}  // namespace

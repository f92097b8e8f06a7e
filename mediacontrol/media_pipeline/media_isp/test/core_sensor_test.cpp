// The sensor block and the blocks a test pattern cannot take, through libsnapdev, the host
// bridge and core 6 with the IMX623 model behind the board (the camera model of the core
// process): register sets and gets reach the sensor model's registers and sets while connected
// are refused; on a connected sensor camera the histogram modes, WDR's switch, the RGB-IR out
// pattern and, after a calibration load, the LSC mode round trip.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tunebank_testing.h"
#include "core_six.h"
#include "service_port.h"
#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "snapctl.h"
#include "snapdev.h"
#include "snapdev_testing.h"
#include "soc/i2c.h"
#include "soc_camera.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "t_database.h"
#include "t_database_ext.h"

namespace {

constexpr uint32_t kSensorInstance = 3;
constexpr const char *kSensor = "imx623";
constexpr uint32_t kRegAddr = ISP_CID_SENSOR_BASE + 0x08;
constexpr uint32_t kRegValue = ISP_CID_SENSOR_BASE + 0x09;

// One core with the sensor camera set up (and connected when asked) for the whole suite.
class SensorCore {
public:
    SensorCore(const char *sensor, bool connect)
    {
        setenv("ISP_LOG_LEVEL", "0", 1);
        setenv("TALVERN_MAILBOX_WAIT_US", "100", 1);
        setenv("SOC_CAMERA_SENSOR", sensor, 1);
        core_ = std::make_unique<benchcore::CoreSix>("pipectl_core_sensor");
        up_ = core_->Start(POSTBOX_BRIDGE) &&
              core_->SetUpSensor(kSensorInstance, sensor, connect, connect ? 0xFFFFFFFFu : 0u);
        unsetenv("SOC_CAMERA_SENSOR");
        // The sensor model's registers, where the core's board keeps them, and the core's
        // calibration memory.
        up_ = up_ && soc_memory_attach(core_->Memory().c_str(),
                                       SOC_MEM_MASK(SOC_MEM_SHM) | SOC_MEM_MASK(SOC_MEM_CORE6)) == 0;
    }
    ~SensorCore()
    {
        if (soc_memory_attached() != 0) {
            soc_memory_detach();
        }
        core_.reset();
        for (const char *v : {"ISP_LOG_LEVEL", "TALVERN_MAILBOX_WAIT_US", "TALVERN_MAILBOX_NODE"}) {
            unsetenv(v);
        }
        for (int &m : map_media_to_mbox) {
            m = MAILBOX_INVALID_MBOX;
        }
    }
    bool Up() const { return up_; }
    std::string Console() const { return core_->Console(); }
    bool Connect(uint32_t modules) { return core_->Connect(kSensorInstance, modules); }
    const std::string &Folder() const { return core_->Folder(); }

private:
    std::unique_ptr<benchcore::CoreSix> core_;
    bool up_ = false;
};

struct Case {
    const char *what;
    uint32_t cid;
    std::vector<uint8_t> value;
    int result = 0;
    std::vector<uint8_t> reads = {};  // what a refused set leaves (none: the get is refused too)
};

class SensorFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(core_ != nullptr && core_->Up()) << "core 6 with the sensor camera";
        attr_ = std::make_unique<MediaCtrlAttr_s>();
        snapdev::TakeCallLog();
    }
    MediaIspPort_s &Port() { return camera_.port(); }
    // A control of port 0, set or get; the value's bytes in and out.
    int Ctrl(uint32_t cid, uint32_t size, int set, const void *in = nullptr, void *out = nullptr)
    {
        std::memset(attr_.get(), 0, sizeof *attr_);
        attr_->Cid = cid;
        attr_->DataSize = size;
        if (in != nullptr) {
            std::memcpy(attr_->CtrlData, in, size);
        }
        const int ret = set ? MediaIspDeviceSetCtrl(camera_.dev.get(), 0, attr_.get())
                            : MediaIspDeviceGetCtrl(camera_.dev.get(), 0, attr_.get());
        if (out != nullptr) {
            std::memcpy(out, attr_->CtrlData, size);
        }
        return ret;
    }

    // Each case set, then got: the value set, or for a refusal its result and what stays.
    template <size_t N>
    void RoundTrip(const Case (&cases)[N])
    {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            const uint32_t size = static_cast<uint32_t>(c.value.size());
            snapdev::TakeCallLog();
            const int set = Ctrl(c.cid, size, 1, c.value.data());
            for (const auto &l : snapdev::TakeCallLog()) {
                EXPECT_TRUE(l.result == 0 || c.result != 0) << l.call << " answered " << l.result;
            }
            ASSERT_EQ(set, c.result);
            if (c.result != 0 && c.reads.empty()) {
                EXPECT_NE(Ctrl(c.cid, size, 0), 0);
                continue;
            }
            std::vector<uint8_t> got(size, 0xEE);
            ASSERT_EQ(Ctrl(c.cid, size, 0, nullptr, got.data()), 0);
            EXPECT_EQ(got, c.result == 0 ? c.value : c.reads);
        }
    }

    static SensorCore *core_;
    ServicePort camera_{kSensorInstance, 7000};
    std::unique_ptr<MediaCtrlAttr_s> attr_;
};
SensorCore *SensorFixture::core_ = nullptr;

// The sensor opened, the camera not connected.
class CoreSensorOpen : public SensorFixture {
protected:
    static void SetUpTestSuite() { core_ = new SensorCore(kSensor, false); }
    static void TearDownTestSuite()
    {
        delete core_;
        core_ = nullptr;
    }
};

// The sensor model's device: the only sensor-address device whose register holds value.
int ModelHolding(uint16_t reg, uint8_t value)
{
    const uint8_t addr = soc_camera_sensor_address(static_cast<SocI2cSensorModel>(soc_camera_sensor_of(kSensor)));
    int found = -1;
    for (int d = 0; d < static_cast<int>(SOC_I2C_DEVICES); d++) {
        uint8_t v = 0;
        if (soc_i2c_device_address(d) == addr && soc_i2c_device_peek(d, reg, &v, 1) == 0 && v == value) {
            if (found >= 0) {
                return -2;  // more than one
            }
            found = d;
        }
    }
    return found;
}

// A set then a get of a register reach the model's register; a value put into the model's
// register is what the get answers.
TEST_F(CoreSensorOpen, RegisterSetsAndGetsReachTheSensorModel)
{
    const uint16_t regs[] = {0x3a00, 0x3a01, 0x4c10};
    for (uint16_t reg : regs) {
        SCOPED_TRACE(reg);
        ASSERT_EQ(Ctrl(kRegAddr, 2, 1, &reg), 0);
        uint16_t addr = 0;
        ASSERT_EQ(Ctrl(kRegAddr, 2, 0, nullptr, &addr), 0);
        EXPECT_EQ(addr, reg);
        uint16_t before = 0;
        ASSERT_EQ(Ctrl(kRegValue, 2, 0, nullptr, &before), 0) << core_->Console();
        const uint16_t value = static_cast<uint16_t>((before ^ 0x5a) & 0xff);
        ASSERT_EQ(Ctrl(kRegValue, 2, 1, &value), 0) << core_->Console();
        const int device = ModelHolding(reg, static_cast<uint8_t>(value));
        ASSERT_GE(device, 0) << "one sensor model holds the value";
        uint16_t got = 0;
        ASSERT_EQ(Ctrl(kRegValue, 2, 0, nullptr, &got), 0);
        EXPECT_EQ(got, value);

        const uint8_t put = static_cast<uint8_t>(value ^ 0xff);
        ASSERT_EQ(soc_i2c_device_poke(device, reg, &put, 1), 0);
        ASSERT_EQ(Ctrl(kRegValue, 2, 0, nullptr, &got), 0);
        EXPECT_EQ(got, put);
    }
    for (const auto &c : snapdev::TakeCallLog()) {
        EXPECT_EQ(c.result, 0) << c.call;
    }
}

// While the port's camera is connected every set is refused with 9 before anything reaches the
// core; gets still read the model.
TEST_F(CoreSensorOpen, SetsWhileConnectedAreRefused)
{
    const uint16_t reg = 0x3a02;
    ASSERT_EQ(Ctrl(kRegAddr, 2, 1, &reg), 0);
    const uint16_t value = 0x33;
    ASSERT_EQ(Ctrl(kRegValue, 2, 1, &value), 0);
    const int device = ModelHolding(reg, 0x33);
    ASSERT_GE(device, 0);

    Port().CameraConnectRefCnt = 1;
    snapdev::TakeCallLog();
    const uint16_t other = 0x44, otherReg = 0x3a03;
    EXPECT_EQ(Ctrl(kRegValue, 2, 1, &other), KVO_ERR_NOT_SUPPORT);
    EXPECT_EQ(Ctrl(kRegAddr, 2, 1, &otherReg), KVO_ERR_NOT_SUPPORT);
    EXPECT_TRUE(snapdev::TakeCallLog().empty());
    uint8_t held = 0;
    ASSERT_EQ(soc_i2c_device_peek(device, reg, &held, 1), 0);
    EXPECT_EQ(held, 0x33);
    uint16_t addr = 0, got = 0;
    ASSERT_EQ(Ctrl(kRegAddr, 2, 0, nullptr, &addr), 0);
    EXPECT_EQ(addr, reg);
    ASSERT_EQ(Ctrl(kRegValue, 2, 0, nullptr, &got), 0);
    EXPECT_EQ(got, 0x33);
    Port().CameraConnectRefCnt = 0;
}

// The camera connected with every block.
class CoreSensorConnected : public SensorFixture {
protected:
    static void SetUpTestSuite() { core_ = new SensorCore(kSensor, true); }
    static void TearDownTestSuite()
    {
        delete core_;
        core_ = nullptr;
    }
};

// A control's value from its elements.
template <class T>
std::vector<uint8_t> Bytes(std::initializer_list<T> items)
{
    std::vector<uint8_t> b(items.size() * sizeof(T));
    std::memcpy(b.data(), std::data(items), b.size());
    return b;
}
std::vector<uint8_t> Words(std::initializer_list<uint32_t> w) { return Bytes(w); }
std::vector<uint8_t> Halves(std::initializer_list<uint16_t> h) { return Bytes(h); }

// Sets the test pattern's camera refuses (the histograms' modes, WDR, the RGB-IR out pattern)
// round trip on the sensor camera, within a window inside the sensor's frame.
TEST_F(CoreSensorConnected, ModesAndSwitchesRoundTrip)
{
    const Case cases[] = {
        {"hist64 window", ISP_CID_HIST64_BASE + 0x05, Halves({16, 8, 256, 128})},
        {"hist64 mode R", ISP_CID_HIST64_BASE + 0x02, Words({CAMDEV_HIST64_MODE_R})},
        {"hist64 mode GB", ISP_CID_HIST64_BASE + 0x02, Words({CAMDEV_HIST64_MODE_GB})},
        {"hist64 mode one from YRGB", ISP_CID_HIST64_BASE + 0x02, Words({CAMDEV_HIST64_MODE_ONE_FROM_YRGB})},
        {"hist256 window", ISP_CID_HIST256_BASE + 0x04, Halves({0, 0, 320, 240})},
        {"hist256 mode Y", ISP_CID_HIST256_BASE + 0x02, Words({CAMDEV_HIST256_MODE_Y})},
        {"hist256 mode G", ISP_CID_HIST256_BASE + 0x02, Words({CAMDEV_HIST256_MODE_G})},
        {"hist256 mode combined refused", ISP_CID_HIST256_BASE + 0x02, Words({CAMDEV_HIST256_MODE_RGB_COMBINED}),
         KVO_ERR_NOTREADY, Words({CAMDEV_HIST256_MODE_G})},
        {"hist64 mode beyond the modes refused", ISP_CID_HIST64_BASE + 0x02, Words({6}), KVO_ERR_NOTREADY,
         Words({CAMDEV_HIST64_MODE_ONE_FROM_YRGB})},
        {"wdr on", ISP_CID_WDR_BASE + 0x00, Words({1})},
        {"wdr off", ISP_CID_WDR_BASE + 0x00, Words({0})},
        {"rgbir out pattern on a Bayer sensor refused", ISP_CID_RGBIR_BASE + 0x09, Words({CAMDEV_RGBIR_OUT_PAT_BGGR}),
         KVO_ERR_NOTREADY},
    };
    RoundTrip(cases);
}

// The RGB-IR sensor (the OX05B1S model) connected: its output pattern round trips.
class CoreRgbirSensor : public SensorFixture {
protected:
    static void SetUpTestSuite() { core_ = new SensorCore("ox05b1s", true); }
    static void TearDownTestSuite()
    {
        delete core_;
        core_ = nullptr;
    }
};

TEST_F(CoreRgbirSensor, TheOutPatternRoundTrips)
{
    const Case cases[] = {
        {"rgbir out pattern BGGR", ISP_CID_RGBIR_BASE + 0x09, Words({CAMDEV_RGBIR_OUT_PAT_BGGR})},
        {"rgbir out pattern GRBG", ISP_CID_RGBIR_BASE + 0x09, Words({CAMDEV_RGBIR_OUT_PAT_GRBG})},
        {"rgbir out pattern RGGB", ISP_CID_RGBIR_BASE + 0x09, Words({CAMDEV_RGBIR_OUT_PAT_RGGB})},
        {"rgbir out pattern beyond the patterns refused", ISP_CID_RGBIR_BASE + 0x09, Words({CAMDEV_RGBIR_OUT_PAT_MAX}),
         KVO_ERR_ILLEGAL_PARAM, Words({CAMDEV_RGBIR_OUT_PAT_RGGB})},
    };
    RoundTrip(cases);
}

// The driver's flow at a core, through the event processor: the driver's connect, then the
// tuning load; a sensor set then answers 9 and nothing reaches the core, until the safety stop
// of the driver's disconnect. (The tuning load makes its own handle, as for a memory-fed ISP.)
TEST(CoreSensorDriverFlow, SetsAreRefusedWhileTheDriverHoldsTheCameraConnected)
{
    SensorCore core(kSensor, false);
    ASSERT_TRUE(core.Up());
    soc_testing::ScratchDir dir{"pipectl_core_driver_flow"};
    setenv("TALVERN_TUNING_DIR", dir.path().c_str(), 1);
    const std::string tuning = dir.path() + "/tuning.json";
    TDatabaseOpenParam_t param{};
    TDatabaseHandle_t db = 0;
    ASSERT_EQ(TDatabase_open(&param, &db), 0);
    ASSERT_EQ(TDatabase_save(db, tuning.c_str()), 0);
    TDatabase_close(&db);

    ServicePort camera(kSensorInstance, 12000);
    auto &ctx = camera.dev;
    ctx->io_mode = 1;
    MediaIspPort_s &p = camera.port();
    std::snprintf(p.SensorInfo.ManuJson, sizeof p.SensorInfo.ManuJson, "%s", tuning.c_str());
    std::snprintf(p.SensorInfo.AutoJson, sizeof p.SensorInfo.AutoJson, "%s", tuning.c_str());
    MediaEntityAttr_s entity{};
    std::strcpy(entity.DevName, "/dev/v4l-subdev0");
    entity.EventModule.Private = ctx.get();
    const auto event = [&](int id, void *data) {
        MediaPadAttr_s pad{};
        pad.Index = 1;
        pad.Entity = &entity;
        return MediaIspEventProcess(&pad, id, data);
    };
    auto attr = std::make_unique<MediaCtrlAttr_s>();
    const auto set = [&](uint32_t cid, uint16_t value) {
        std::memset(attr.get(), 0, sizeof *attr);
        attr->Cid = cid;
        attr->DataSize = 2;
        std::memcpy(attr->CtrlData, &value, 2);
        return event(MEDIA_EID_S_CTRL, attr.get());
    };
    const uint16_t reg = 0x3a02;
    ASSERT_EQ(set(kRegAddr, reg), 0);
    ASSERT_EQ(set(kRegValue, 0x21), 0) << core.Console();
    const int device = ModelHolding(reg, 0x21);
    ASSERT_GE(device, 0);

    ASSERT_TRUE(core.Connect(0xFFFFFFFFu)) << core.Console();
    ASSERT_EQ(event(MEDIA_EID_LOAD_JSON, nullptr), 0) << core.Console();
    snapdev::TakeCallLog();
    EXPECT_EQ(set(kRegValue, 0x42), KVO_ERR_NOT_SUPPORT);
    EXPECT_EQ(set(kRegAddr, 0x3a03), KVO_ERR_NOT_SUPPORT);
    EXPECT_TRUE(snapdev::TakeCallLog().empty());
    uint8_t held = 0;
    ASSERT_EQ(soc_i2c_device_peek(device, reg, &held, 1), 0);
    EXPECT_EQ(held, 0x21);

    ASSERT_EQ(event(MEDIA_EID_STOP_FUSA, nullptr), 0);
    EXPECT_EQ(set(kRegValue, 0x42), 0) << core.Console();
    ASSERT_EQ(soc_i2c_device_peek(device, reg, &held, 1), 0);
    EXPECT_EQ(held, 0x42);

    unsetenv("TALVERN_TUNING_DIR");
}

using tunebank_test::query;

// A 2DNR auto record with a linear and an HDR table that differ.
void TwoNoiseTables(TDatabaseHandle_t db)
{
    auto *a = query<TDatabaseAuto2DNoiseReduction_5_2_t>(db, "A2DNR_5_2");
    a->tableNumber = 2;
    for (int t = 0; t < 2; t++) {
        a->tables[t].hdr = t == 1;
        for (int g = 0; g < 4; g++) {
            a->tables[t].gain[g] = static_cast<float>(g + 1);
            a->tables[t].sigma[g] = static_cast<float>(t + 1) * 0.5f + static_cast<float>(g);
            a->tables[t].strength[g] = static_cast<uint8_t>(10 * (t + 1) + g);
        }
    }
}

// The OX08B40 opens in a native HDR mode: the JSON load reads the sensor's mode and applies the
// tuning's HDR tables, which end as the firmware's record.
TEST(CoreHdrSensor, AnHdrModeLoadsTheTuningsHdrTables)
{
    SensorCore core("ox08b40", false);
    ASSERT_TRUE(core.Up());
    soc_testing::ScratchDir dir{"pipectl_core_hdr"};
    setenv("TALVERN_TUNING_DIR", dir.path().c_str(), 1);
    setenv("TALVERN_PROCFS_DIR", dir.path().c_str(), 1);
    cam_load_calib = reinterpret_cast<uint8_t *>(static_cast<uintptr_t>(soc_memory_region(SOC_MEM_CORE6)->pa));

    const std::string calibration = dir.path() + "/calibration.json", tuning = dir.path() + "/tuning.json";
    TDatabaseOpenParam_t param{};
    TDatabaseHandle_t db = 0;
    ASSERT_EQ(TDatabase_open(&param, &db), 0);
    ASSERT_EQ(TDatabase_load(db, TUNEBANK_TEST_DATA "/calibration.json"), 0);
    ASSERT_EQ(TDatabase_save(db, calibration.c_str()), 0);
    TDatabase_close(&db);
    ASSERT_EQ(TDatabase_open(&param, &db), 0);
    TwoNoiseTables(db);
    ASSERT_EQ(TDatabase_save(db, tuning.c_str()), 0);

    ServicePort camera(kSensorInstance, 11000);
    auto &ctx = camera.dev;
    uint8_t *handle = camera.handle;
    MediaIspPort_s &p = camera.port();
    std::snprintf(p.SensorInfo.Calib, sizeof p.SensorInfo.Calib, "%s", calibration.c_str());
    std::snprintf(p.SensorInfo.ManuJson, sizeof p.SensorInfo.ManuJson, "%s", tuning.c_str());
    std::snprintf(p.SensorInfo.AutoJson, sizeof p.SensorInfo.AutoJson, "%s", tuning.c_str());
    EXPECT_EQ(MediaIspDeviceLoadCalib(ctx.get(), 0, nullptr), 0) << core.Console();
    ASSERT_TRUE(core.Connect(0)) << core.Console();
    CamDeviceSensorModeInfo_t mode{};
    ASSERT_EQ(KvoCamDeviceSensorGetModeInfo(handle, &mode), 0);
    EXPECT_EQ(mode.sensorType, CAMDEV_SENSOR_TYPE_NATIVE_HDR);
    snapdev::TakeCallLog();
    EXPECT_EQ(MediaIspDeviceLoadJson(ctx.get(), 0, nullptr), 0) << core.Console();
    const auto log = snapdev::TakeCallLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const auto &l) {
        return l.call == "KvoCamDeviceSensorGetModeInfo" && l.result == 0;
    }));

    bool_t enable = BOOL_FALSE, hdr = BOOL_TRUE, luma = BOOL_FALSE;
    CamDevice2DnrConfig_t want{}, linear{}, got{};
    ASSERT_EQ(TDatabase2DNoiseReduction_5_2_get(db, &enable, &hdr, &luma, &want), 0);
    hdr = BOOL_FALSE;
    ASSERT_EQ(TDatabase2DNoiseReduction_5_2_get(db, &enable, &hdr, &luma, &linear), 0);
    ASSERT_NE(std::memcmp(&want, &linear, sizeof want), 0) << "the tables differ";
    ASSERT_EQ(KvoCamDevice2DnrGetConfig(handle, &got), 0);
    EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0);
    TDatabase_close(&db);

    if (p.CamCommon != 0) {
        KvoCamCommonDestroy(&p.CamCommon);
    }
    cam_load_calib = nullptr;
    unsetenv("TALVERN_TUNING_DIR");
    unsetenv("TALVERN_PROCFS_DIR");
}

}  // namespace

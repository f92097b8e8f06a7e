// A memory-fed ISP's JSON load at core 6 through libsnapdev and the host bridge, with the
// database's full default tuning: every block the load covers is applied without a refusal and
// ends as the firmware's records, equal to what the bridge gives.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <typeinfo>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tunebank_testing.h"
#include "core_six.h"
#include "service_port.h"
#include "media_isp.h"
#include "snapdev.h"
#include "ovra_tesk_uapi.h"
#include "snapctl.h"
#include "snapdev_testing.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "t_database.h"
#include "t_database_calibration.h"
#include "t_database_ext.h"

namespace {

constexpr uint32_t kLoadInstance = 2;

class CoreLoad : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("ISP_LOG_LEVEL", "0", 1);
        setenv("TALVERN_MAILBOX_WAIT_US", "100", 1);
        setenv("TALVERN_TUNING_DIR", tuning_.path().c_str(), 1);
        core_ = std::make_unique<benchcore::CoreSix>("pipectl_core_load");
        ASSERT_TRUE(core_->Start(POSTBOX_BRIDGE) && core_->ConnectTestPattern(kLoadInstance, 0xFFFFFFFFu));
        const CamDeviceContext_t ctx = {0, 0, kLoadInstance, 3000};
        std::memcpy(handle_, &ctx, sizeof ctx);
        TDatabaseOpenParam_t param{};
        ASSERT_EQ(TDatabase_open(&param, &db_), 0);
        snapdev::TakeCallLog();
    }
    void TearDown() override
    {
        TDatabase_close(&db_);
        core_.reset();
        for (const char *v : {"ISP_LOG_LEVEL", "TALVERN_MAILBOX_WAIT_US", "TALVERN_TUNING_DIR", "TALVERN_MAILBOX_NODE"}) {
            unsetenv(v);
        }
        for (int &m : map_media_to_mbox) {
            m = MAILBOX_INVALID_MBOX;
        }
    }
    // The database's tuning saved as the manual and the automatic file, loaded as the driver asks.
    int LoadJson()
    {
        const std::string file = tuning_.path() + "/tuning.json";
        EXPECT_EQ(TDatabase_save(db_, file.c_str()), 0);
        auto ctx = std::make_unique<MediaIspEventDev_s>();
        ctx->io_mode = 1;
        MediaIspPort_s &p = ctx->IspPorts[0];
        p.CamDeviceHandle = handle_;
        std::snprintf(p.SensorInfo.ManuJson, sizeof p.SensorInfo.ManuJson, "%s", file.c_str());
        std::snprintf(p.SensorInfo.AutoJson, sizeof p.SensorInfo.AutoJson, "%s", file.c_str());
        return MediaIspDeviceLoadJson(ctx.get(), 0, nullptr);
    }

    soc_testing::ScratchDir tuning_{"pipectl_core_tuning"};
    std::unique_ptr<benchcore::CoreSix> core_;
    alignas(8) uint8_t handle_[64] = {};
    TDatabaseHandle_t db_ = 0;
};

template <class R>
testing::AssertionResult Same(const char *what, const R &want, const R &got)
{
    if (std::memcmp(&want, &got, sizeof want) == 0) {
        return testing::AssertionSuccess();
    }
    const auto *a = reinterpret_cast<const uint8_t *>(&want), *b = reinterpret_cast<const uint8_t *>(&got);
    size_t at = 0;
    while (a[at] == b[at]) {
        at++;
    }
    return testing::AssertionFailure() << what << " differs first at byte " << at << " of " << sizeof want;
}

using tunebank_test::query;

bool EndsWith(const std::string &s, const std::string &end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A block's record at the firmware against the bridge's, for a block whose configuration the
// load set.
struct Check {
    const char *set;
    testing::AssertionResult (*same)(TDatabaseHandle_t db, CamDeviceHandle_t d);
};

template <class Cfg, int (*Bridge)(TDatabaseHandle_t, bool_t *, bool_t *, Cfg *), int (*Device)(CamDeviceHandle_t, Cfg *)>
testing::AssertionResult SameWithHdr(TDatabaseHandle_t db, CamDeviceHandle_t d)
{
    bool_t enable = BOOL_FALSE, hdr = BOOL_FALSE;
    Cfg want{}, got{};
    if (Bridge(db, &enable, &hdr, &want) != 0 || Device(d, &got) != 0) {
        return testing::AssertionFailure() << "unread";
    }
    return Same(typeid(Cfg).name(), want, got);
}

template <class Cfg, int (*Bridge)(TDatabaseHandle_t, bool_t *, Cfg *), int (*Device)(CamDeviceHandle_t, Cfg *)>
testing::AssertionResult SamePlain(TDatabaseHandle_t db, CamDeviceHandle_t d)
{
    bool_t enable = BOOL_FALSE;
    Cfg want{}, got{};
    if (Bridge(db, &enable, &want) != 0 || Device(d, &got) != 0) {
        return testing::AssertionFailure() << "unread";
    }
    return Same(typeid(Cfg).name(), want, got);
}

const Check kChecks[] = {
    {"KvoCamDeviceDgSetConfig", SamePlain<CamDeviceDgConfig_t, TDatabaseDigitalGain_get, KvoCamDeviceDgGetConfig>},
    {"KvoCamDeviceWbSetConfig", SamePlain<CamDeviceWbConfig_t, TDatabaseWhiteBalance_1_1_get, KvoCamDeviceWbGetConfig>},
    {"KvoCamDeviceGeSetConfig",
     SameWithHdr<CamDeviceGeConfig_t, TDatabaseGreenEquilibration_get, KvoCamDeviceGeGetConfig>},
    {"KvoCamDeviceLscSetConfig",
     SameWithHdr<CamDeviceLscConfig_t, TDatabaseLensShadingCorrection_3_get, KvoCamDeviceLscGetConfig>},
    {"KvoCamDeviceDpccSetConfig",
     SameWithHdr<CamDeviceDpccConfig_t, TDatabaseDefectPixelClusterCorrection_get, KvoCamDeviceDpccGetConfig>},
    {"KvoCamDeviceCprocSetConfig", [](TDatabaseHandle_t db, CamDeviceHandle_t d) {
         bool_t enable = BOOL_FALSE, hdr = BOOL_FALSE;
         CamDeviceCprocConfig_t want{}, got{};
         CamDeviceCprocYuvRangeS_t range{};
         if (TDatabaseColorProcess_1_0_get(db, &enable, &hdr, &want, &range) != 0 ||
             KvoCamDeviceCprocGetConfig(d, &got) != 0) {
             return testing::AssertionFailure() << "unread";
         }
         return Same("CPROC", want, got);
     }},
    {"KvoCamDeviceCpdSetConfig", [](TDatabaseHandle_t db, CamDeviceHandle_t d) {
         bool_t enable = BOOL_FALSE;
         CamDeviceCpdConfig_t want{}, got{};
         if (TDatabaseCompand_1_1_get(db, &enable, &want) != 0 ||
             KvoCamDeviceCpdGetConfig(d, CAMDEV_CPD_TYPE_EXPAND, &got) != 0) {
             return testing::AssertionFailure() << "unread";
         }
         return Same("CPD", want, got);
     }},
};

// Every switch answered; a refused configuration step only where the load then switched that
// block off; the accepted records as the bridge gives them.
void ExpectLoaded(const std::vector<snapdev::LoggedCall> &log, TDatabaseHandle_t db, CamDeviceHandle_t d,
                  std::vector<std::string> mustSet)
{
    for (size_t i = 0; i < log.size(); i++) {
        const std::string &call = log[i].call;
        if (log[i].result == 0) {
            continue;
        }
        const size_t set = call.find("Set");
        ASSERT_NE(set, std::string::npos) << call << " answered " << log[i].result;
        const std::string block = call.substr(0, set);
        size_t next = i + 1;
        while (next < log.size() && !EndsWith(log[next].call, "Disable") && !EndsWith(log[next].call, "Enable")) {
            next++;
        }
        ASSERT_LT(next, log.size()) << call;
        EXPECT_EQ(log[next].call.rfind(block, 0), 0u) << call << " then " << log[next].call;
        EXPECT_TRUE(EndsWith(log[next].call, "Disable")) << call << " refused, its block switched on";
        EXPECT_FALSE(std::find(mustSet.begin(), mustSet.end(), call) != mustSet.end()) << call << " refused";
    }
    for (const Check &c : kChecks) {
        const auto at = std::find_if(log.begin(), log.end(), [&](const auto &l) { return l.call == c.set; });
        ASSERT_NE(at, log.end()) << c.set;
        if (at->result == 0) {
            EXPECT_TRUE(c.same(db, d)) << c.set;
            mustSet.erase(std::remove(mustSet.begin(), mustSet.end(), c.set), mustSet.end());
        }
    }
    EXPECT_TRUE(mustSet.empty()) << mustSet.front() << " not compared";
}

// The database as it opens: every block but the black levels off, most of their records zero.
// The device refuses several of those (zero sector sizes, zero gains and curves); the load
// switches those blocks off and succeeds.
TEST_F(CoreLoad, TheFullDefaultTuningLoads)
{
    ASSERT_EQ(LoadJson(), 0) << core_->Console();
    ExpectLoaded(snapdev::TakeCallLog(), db_, handle_, {"KvoCamDeviceDgSetConfig", "KvoCamDeviceGeSetConfig"});
}

// A tuning that switches DG, WB and LSC on with usable records: they end as the firmware's
// records and switched on.
TEST_F(CoreLoad, ATunedBlockEndsAsTheFirmwaresRecord)
{
    auto *dg = query<TDatabaseDigitalGain_t>(db_, "DG");
    dg->enable = true, dg->digitalGainB = 1.5f, dg->digitalGainGb = 1.25f, dg->digitalGainGr = 1.125f;
    dg->digitalGainR = 2.0f;
    auto *wb = query<TDatabaseWhiteBalance_1_1_t>(db_, "WB_1_1");
    wb->enable = true, wb->gain[0] = 1.75f, wb->gain[1] = 1.0f, wb->gain[2] = 1.0f, wb->gain[3] = 2.5f;
    auto *lsc = query<TDatabaseLensShadingCorrection_3_t>(db_, "LSC_3");
    lsc->enable = true;
    for (auto &x : lsc->xSize) {
        x = 60;
    }
    for (auto &y : lsc->ySize) {
        y = 60;
    }
    for (int t = 0; t < 4; t++) {
        for (int i = 0; i < 1089; i++) {
            lsc->matrix[t][i] = static_cast<uint16_t>(1024 + t * 100 + i % 33);
        }
    }
    ASSERT_EQ(LoadJson(), 0) << core_->Console();
    ExpectLoaded(snapdev::TakeCallLog(), db_, handle_,
                 {"KvoCamDeviceDgSetConfig", "KvoCamDeviceWbSetConfig", "KvoCamDeviceLscSetConfig"});
    CamDeviceDgStatus_t dg_{};
    ASSERT_EQ(KvoCamDeviceDgGetStatus(handle_, &dg_), 0);
    EXPECT_EQ(dg_.enable, BOOL_TRUE);
    CamDeviceLscStatus_t lsc_{};
    ASSERT_EQ(KvoCamDeviceLscGetStatus(handle_, &lsc_), 0);
    EXPECT_EQ(lsc_.enable, BOOL_TRUE);
}

// The LSC mode's control at the camera: a read of the whole record and its write back.
int LscMode(CamDeviceHandle_t handle, uint32_t *mode, int set)
{
    MediaIspPort_s port{};
    port.CamDeviceHandle = handle;
    auto attr = std::make_unique<MediaCtrlAttr_s>();
    attr->Cid = ISP_CID_LSC_BASE + 0x02;
    attr->DataSize = 4;
    std::memcpy(attr->CtrlData, mode, 4);
    const int ret = MediaIspCtrlDispatch(&port, attr.get(), set);
    std::memcpy(mode, attr->CtrlData, 4);
    return ret;
}

int LscReset(CamDeviceHandle_t handle)
{
    MediaIspPort_s port{};
    port.CamDeviceHandle = handle;
    auto attr = std::make_unique<MediaCtrlAttr_s>();
    attr->Cid = ISP_CID_LSC_BASE + 0x01;
    attr->DataSize = 4;
    return MediaIspCtrlDispatch(&port, attr.get(), 1);
}

// Without a calibration the reset leaves no usable lens-shading grid, so the manual mode's write
// is refused.
TEST_F(CoreLoad, WithoutACalibrationTheLscModeIsRefused)
{
    ASSERT_EQ(LscReset(handle_), 0);
    uint32_t mode = CAMDEV_CFG_MODE_MANUAL;
    EXPECT_EQ(LscMode(handle_, &mode, 1), KVO_ERR_NOTREADY);
}

// After a calibration load whose lens-shading profile fits the input, the reset takes the
// profile and the mode's set and get round trip.
TEST(CoreCalibratedLsc, TheLscModeSetsAfterACalibrationLoad)
{
    setenv("ISP_LOG_LEVEL", "0", 1);
    setenv("TALVERN_MAILBOX_WAIT_US", "100", 1);
    soc_testing::ScratchDir dir{"pipectl_core_calib"};
    setenv("TALVERN_TUNING_DIR", dir.path().c_str(), 1);
    setenv("TALVERN_PROCFS_DIR", dir.path().c_str(), 1);
    auto core = std::make_unique<benchcore::CoreSix>("pipectl_core_calib_lsc");
    ASSERT_TRUE(core->Start(POSTBOX_BRIDGE) && core->CreateTestPattern(kLoadInstance));
    ASSERT_EQ(soc_memory_attach(core->Memory().c_str(), SOC_MEM_MASK(SOC_MEM_CORE6)), 0);
    cam_load_calib = reinterpret_cast<uint8_t *>(static_cast<uintptr_t>(soc_memory_region(SOC_MEM_CORE6)->pa));

    TDatabaseOpenParam_t param{};
    TDatabaseHandle_t db = 0;
    ASSERT_EQ(TDatabase_open(&param, &db), 0);
    ASSERT_EQ(TDatabase_load(db, TUNEBANK_TEST_DATA "/calibration.json"), 0);
    auto *calib = query<TDatabaseCalibration_t>(db, "CLB");
    // One resolution, the input's, and its lens-shading profile with a whole grid.
    calib->header.resolutions[0].width = 64;
    calib->header.resolutions[0].height = 64;
    ASSERT_GE(calib->sensor.lscNumber, 1u);
    TDatabaseCalibrationSensorLsc_t &lsc = calib->sensor.lsc[0];
    for (uint16_t &x : lsc.sectSizeX) {
        x = 2;
    }
    for (uint16_t &y : lsc.sectSizeY) {
        y = 4;
    }
    for (auto *t : {lsc.sampleRed, lsc.sampleGreenR, lsc.sampleGreenB, lsc.sampleBlue}) {
        for (int i = 0; i < 33; i++) {
            for (int j = 0; j < 33; j++) {
                t[i][j] = static_cast<uint16_t>(1024 + i + j);
            }
        }
    }
    const std::string file = dir.path() + "/calibration.json";
    ASSERT_EQ(TDatabase_save(db, file.c_str()), 0);
    TDatabase_close(&db);

    ServicePort camera(kLoadInstance, 9000);
    auto &ctx = camera.dev;
    uint8_t *handle = camera.handle;
    MediaIspPort_s &p = camera.port();
    std::snprintf(p.SensorInfo.Calib, sizeof p.SensorInfo.Calib, "%s", file.c_str());
    EXPECT_EQ(MediaIspDeviceLoadCalib(ctx.get(), 0, nullptr), 0) << core->Console();
    ASSERT_TRUE(core->Connect(kLoadInstance, 0xFFFFFFFFu));

    EXPECT_EQ(LscReset(handle), 0) << core->Console();
    uint32_t mode = CAMDEV_CFG_MODE_MANUAL;
    EXPECT_EQ(LscMode(handle, &mode, 1), 0) << core->Console();
    mode = 0xEEEEEEEEu;
    EXPECT_EQ(LscMode(handle, &mode, 0), 0);
    EXPECT_EQ(mode, static_cast<uint32_t>(CAMDEV_CFG_MODE_MANUAL));
    CamDeviceLscConfig_t got{};
    ASSERT_EQ(KvoCamDeviceLscGetConfig(handle, &got), 0);
    EXPECT_EQ(got.manualCfg.xSize[31], 2u) << "the profile's grid";
    EXPECT_EQ(got.manualCfg.matrix[0][1][1], 1026u);

    if (p.CamCommon != 0) {
        KvoCamCommonDestroy(&p.CamCommon);
    }
    cam_load_calib = nullptr;
    soc_memory_detach();
    core.reset();
    for (const char *v : {"ISP_LOG_LEVEL", "TALVERN_MAILBOX_WAIT_US", "TALVERN_TUNING_DIR", "TALVERN_PROCFS_DIR",
                          "TALVERN_MAILBOX_NODE"}) {
        unsetenv(v);
    }
    for (int &m : map_media_to_mbox) {
        m = MAILBOX_INVALID_MBOX;
    }
}

}  // namespace

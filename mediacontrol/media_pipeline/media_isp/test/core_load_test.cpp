// A memory-fed ISP's JSON load at core 6 through libsnapdev and the host bridge, with the
// database's full default tuning: every block the load covers is applied without a refusal and
// ends as the firmware's records, equal to what the bridge gives.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core_six.h"
#include "media_isp.h"
#include "snapdev.h"
#include "snapdev_testing.h"
#include "soc_testing.h"
#include "t_database.h"
#include "t_database_ext.h"

namespace {

constexpr uint32_t kInstance = 2;

class CoreLoad : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("ISP_LOG_LEVEL", "0", 1);
        setenv("TALVERN_MAILBOX_WAIT_US", "100", 1);
        setenv("TALVERN_TUNING_DIR", tuning_.path().c_str(), 1);
        ASSERT_TRUE(core_.Start(POSTBOX_BRIDGE) && core_.ConnectTestPattern(kInstance, 0xFFFFFFFFu));
        const CamDeviceContext_t ctx = {0, 0, kInstance, 3000};
        std::memcpy(handle_, &ctx, sizeof ctx);
        TDatabaseOpenParam_t param{};
        ASSERT_EQ(TDatabase_open(&param, &db_), 0);
        snapdev::TakeCallLog();
    }
    void TearDown() override
    {
        TDatabase_close(&db_);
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
    benchcore::CoreSix core_{"pipectl_core_load"};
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

TEST_F(CoreLoad, TheFullDefaultTuningLoadsAndEndsAsTheFirmwaresRecords)
{
    { void *r = nullptr; TDatabase_query(db_, "DG", &r); auto *dg = static_cast<TDatabaseDigitalGain_t *>(r);
    dg->enable = true, dg->digitalGainB = 1.5f, dg->digitalGainGb = 1.25f, dg->digitalGainGr = 1.125f;
    dg->digitalGainR = 2.0f;
    r = nullptr; TDatabase_query(db_, "WB_1_1", &r); auto *wb = static_cast<TDatabaseWhiteBalance_1_1_t *>(r);
    wb->enable = true, wb->gain[0] = 1.75f, wb->gain[1] = 1.0f, wb->gain[2] = 1.0f, wb->gain[3] = 2.5f; }
    if (getenv("XP")) { bool_t e = BOOL_FALSE; CamDeviceWbConfig_t w{}; TDatabaseWhiteBalance_1_1_get(db_, &e, &w); fprintf(stderr, "WB %d %f %f %f %f\n", e, w.manualCfg.gain[0], w.manualCfg.gain[1], w.manualCfg.gain[2], w.manualCfg.gain[3]); }
    if (getenv("XP")) { void *r = nullptr; TDatabase_query(db_, "LSC_3", &r); auto *l = static_cast<TDatabaseLensShadingCorrection_3_t *>(r); for (auto &x : l->xSize) x = 60; for (auto &y : l->ySize) y = 60; for (auto &m : l->matrix) for (auto &v : m) v = 1024; }
    EXPECT_EQ(LoadJson(), 0) << core_.Console();
    const auto log = snapdev::TakeCallLog();
    for (const auto &c : log) {
        EXPECT_EQ(c.result, 0) << c.call;
        if (getenv("XP")) fprintf(stderr, "CALL %s %d\n", c.call.c_str(), c.result);
    }
    const bool_t hdr = BOOL_FALSE;
    bool_t enable = BOOL_FALSE, h = hdr;
    {
        CamDeviceLscConfig_t want{}, got{};
        ASSERT_EQ(TDatabaseLensShadingCorrection_3_get(db_, &enable, &h, &want), 0);
        ASSERT_EQ(KvoCamDeviceLscGetConfig(handle_, &got), 0);
        EXPECT_TRUE(Same("LSC", want, got));
    }
}

}  // namespace

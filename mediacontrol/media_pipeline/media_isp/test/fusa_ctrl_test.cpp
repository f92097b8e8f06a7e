// The safety load and stop: the settings files as a table of cases, each with the camera-device
// calls in order and the safety state they leave.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "media_isp.h"
#include "recording_cam_device.h"
#include "soc_testing.h"
#include "sub_module/fusa/media_isp_fusa_ctrl.h"

namespace {

using Calls = std::vector<std::string>;

// A load makes these calls first, even when the settings leave safety disabled. Tests compare the
// whole call list, so the order here is part of what they check.
const Calls kOff = {"KvoCamDeviceFusaReset",          "KvoCamDeviceFusaEccDisable",
                    "KvoCamDeviceFusaPixelCountDisable", "KvoCamDeviceFusaTimeoutDisable",
                    "KvoCamDeviceFuSaBistPowerUpDisable", "KvoCamDeviceFusaCrcDisable"};
// These reads follow the enabling calls and come before the time-out monitor is switched on.
const Calls kReadBack = {"KvoCamDeviceFusaCrcGetConfig", "KvoCamDeviceFusaBistGetConfig",
                         "KvoCamDeviceFusaPixelCountGetConfig", "KvoCamDeviceFusaGetVersion"};
// The event callback is registered and deregistered again, and only then is the notify callback
// registered, which is the one a stop has to remove.
const Calls kRegister = {"KvoCamDeviceFusaRegisterEventCb", "KvoCamDeviceFusaDeRegisterEventCb",
                         "KvoCamDeviceIspNotifyRegisterEventCb"};

// Puts the groups together in the order given, so a case can spell out its expected call sequence
// from the shared lists.
Calls Join(std::initializer_list<Calls> parts)
{
    Calls all;
    for (const Calls &p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

class FusaLoad : public testing::Test {
protected:
    void SetUp() override
    {
        // Settings files are accepted only from this folder, so it must be set before the first
        // load.
        setenv("TALVERN_TUNING_DIR", dir_.path().c_str(), 1);
        g_camDevice.Reset();
        ctx_ = std::make_unique<MediaIspEventDev_s>();
        Port().CamDeviceHandle = handle_;
    }
    void TearDown() override
    {
        // The record hangs on the port, so it is released before ctx_ goes. A stop may have freed
        // it already, and the call then finds nothing to do.
        MediaIspFusaFree(&Port());
        unsetenv("TALVERN_TUNING_DIR");
    }
    // The tests work on port 1, and the same 1 is passed to the load and stop functions.
    MediaIspPort_s &Port() { return ctx_->IspPorts[1]; }
    // Null means that no settings record is held, which is how tests tell a refused load from an
    // accepted one.
    const MediaIspFusaCfg_t *Cfg() { return static_cast<const MediaIspFusaCfg_t *>(Port().FusaCfg); }
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // path is returned. A second call with the same name replaces the content.
    std::string File(const std::string &name, const std::string &text)
    {
        const std::string path = dir_.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    int Load(const std::string &path, uint8_t channel)
    {
        // The load takes its path from a text buffer of 256 bytes; snprintf cuts a longer path and
        // keeps the terminator.
        char data[256] = {};
        std::snprintf(data, sizeof data, "%s", path.c_str());
        return MediaIspDeviceLoadFusa(ctx_.get(), 1, channel, data);
    }

    soc_testing::ScratchDir dir_{"pipectl_fusa"};
    std::unique_ptr<MediaIspEventDev_s> ctx_;
    alignas(8) uint8_t handle_[64] = {};
};

TEST_F(FusaLoad, SettingsFilesAsCases)
{
    struct Case {
        const char *what;
        std::string text;  // the file's content
        int result;
        Calls calls;
        uint8_t mask;  // the port's armed channels after the load
        RecordingCamDevice::Fusa state;
    };
    RecordingCamDevice::Fusa registered{};
    // A registered notify callback leaves this event number, so the enabled cases expect it and
    // the disabled or refused ones expect 0.
    registered.notifyEvent = 4113;
    RecordingCamDevice::Fusa timeout = registered;
    // The cases load channel 2, and 1 << 2 = 0x4.
    timeout.timeout = true, timeout.timeoutMask = 0x4;
    RecordingCamDevice::Fusa bist = registered;
    bist.bist = true;
    RecordingCamDevice::Fusa crc = registered;
    crc.crc = true;
    RecordingCamDevice::Fusa all = registered;
    all.ecc = all.pixCount = all.bist = all.bistPowerUp = all.crc = all.timeout = true;
    all.timeoutMask = 0x4;
    // Fractions in the settings are cut to whole numbers: 1.9 becomes 1 and switches its fault on,
    // 0.5 becomes 0 and leaves its fault off.
    all.inject = {BOOL_TRUE, BOOL_FALSE, BOOL_TRUE, BOOL_FALSE};
    // The three pairs are the settings' regions, 10 and 20, 30 and 40, 50 and 60. Level 1 selects
    // the frame level and an input reversal of 2 the byte reversal.
    all.crcConfig = {{10, 20}, {30, 40}, {50, 60}, CAMDEV_FUSA_CRC_FRAME_LEVEL, CAMDEV_FUSA_CRC_BYTE_REVERSE, BOOL_TRUE,
                     BOOL_FALSE};
    // A readable file with fusaInfo arms the channel even when it disables safety, so those rows
    // expect 0x4 after the switch-off calls alone. A file that cannot be used answers -1 with no
    // call and no armed channel. The CRC configuration is written after the self test and again
    // after the CRC enable, so it appears twice when both are on. A refused CRC level does not end
    // the load.
    const Case cases[] = {
        {"enabled with everything off", R"({"fusaInfo": {"enable": true, "eccEn": false, "crcEn": 0}})", 0,
         Join({kOff, {"KvoCamDeviceFusaFaultInjectEnable"}, kReadBack, kRegister}), 0x4, registered},
        {"disabled", R"({"fusaInfo": {"enable": false, "eccEn": 1, "timeOutEn": 1}})", 0, kOff, 0x4, {}},
        {"enable missing: off", R"({"fusaInfo": {"eccEn": 1}})", 0, kOff, 0x4, {}},
        {"the time-out monitor", R"({"fusaInfo": {"enable": 1, "timeOutEn": 1}})", 0,
         Join({kOff, {"KvoCamDeviceFusaFaultInjectEnable"}, kReadBack, {"KvoCamDeviceFusaTimeoutEnable"}, kRegister}),
         0x4, timeout},
        {"power-up test without self test", R"({"fusaInfo": {"enable": 1, "bistPowerUpEn": 1}})", 0,
         Join({kOff, {"KvoCamDeviceFusaFaultInjectEnable"}, kReadBack, kRegister}), 0x4, registered},
        {"self test", R"({"fusaInfo": {"enable": 1, "bistEn": 1}})", 0,
         Join({kOff, {"KvoCamDeviceFusaFaultInjectEnable", "KvoCamDeviceFusaBistEnable", "KvoCamDeviceFusaCrcSetConfig"},
               kReadBack, kRegister}),
         0x4, bist},
        {"a CRC level the device refuses", R"({"fusaInfo": {"enable": 1, "crcEn": 1, "crcLevel": 2}})", 0,
         Join({kOff, {"KvoCamDeviceFusaFaultInjectEnable", "KvoCamDeviceFusaCrcEnable", "KvoCamDeviceFusaCrcSetConfig"},
               kReadBack, kRegister}),
         0x4, crc},
        {"a CRC level outside the device's list", R"({"fusaInfo": {"enable": 1, "crcEn": 1, "crcLevel": 4}})", 0,
         Join({kOff, {"KvoCamDeviceFusaFaultInjectEnable", "KvoCamDeviceFusaCrcEnable", "KvoCamDeviceFusaCrcSetConfig"},
               kReadBack, kRegister}),
         0x4, crc},
        {"every mechanism",
         R"({"fusaInfo": {"enable": 1, "eccEn": 1, "pixCountEn": 1, "timeOutEn": 1, "bistEn": 1, "bistPowerUpEn": 1,
             "crcInRevEn": 2, "crcOutRevEn": 1, "crcXorEn": 0, "crcEn": 1, "crcLevel": 1,
             "faultInjectionAhbTimeOutEn": 1, "faultInjectionEcc2bitEn": 1.9, "faultInjectionEcc1bitEn": 0.5,
             "crcMpRoiH": 10, "crcMpRoiV": 20, "crcSp1RoiH": 30, "crcSp1RoiV": 40, "crcSp2RoiH": 50,
             "crcSp2RoiV": 60}})",
         0,
         Join({kOff,
               {"KvoCamDeviceFusaFaultInjectEnable", "KvoCamDeviceFusaEccEnable", "KvoCamDeviceFusaPixelCountEnable",
                "KvoCamDeviceFusaPixelCountSetConfig", "KvoCamDeviceFusaBistEnable",
                "KvoCamDeviceFuSaBistPowerUpEnable", "KvoCamDeviceFusaCrcSetConfig", "KvoCamDeviceFusaCrcEnable",
                "KvoCamDeviceFusaCrcSetConfig"},
               kReadBack, {"KvoCamDeviceFusaTimeoutEnable"}, kRegister}),
         0x4, all},
        {"wrong types leave their fields off",
         R"({"fusaInfo": {"enable": "yes", "eccEn": [1], "crcLevel": {"v": 1}}})", 0, kOff, 0x4, {}},
        {"empty", "", -1, {}, 0, {}},
        {"without fusaInfo", R"({"info": {"enable": 1}})", -1, {}, 0, {}},
        {"fusaInfo not an object", R"({"fusaInfo": 1})", -1, {}, 0, {}},
        {"no JSON", "enable=1", -1, {}, 0, {}},
    };
    for (const Case &c : cases) {
        g_camDevice.Reset();
        // Record and mask are cleared for each case, because a port that is already armed takes
        // the short path of a second load and would skip the calls expected here.
        MediaIspFusaFree(&Port());
        Port().PathMask = 0;
        EXPECT_EQ(Load(File("fusa.json", c.text), 2), c.result) << c.what;
        EXPECT_EQ(g_camDevice.calls, c.calls) << c.what;
        EXPECT_EQ(Port().PathMask, c.mask) << c.what;
        const auto &s = g_camDevice.fusa;
        const auto &e = c.state;
        EXPECT_EQ(std::make_tuple(s.ecc, s.pixCount, s.timeout, s.timeoutMask, s.bist, s.bistPowerUp, s.crc),
                  std::make_tuple(e.ecc, e.pixCount, e.timeout, e.timeoutMask, e.bist, e.bistPowerUp, e.crc))
            << c.what;
        EXPECT_EQ(std::memcmp(&s.inject, &e.inject, sizeof s.inject), 0) << c.what;
        // The CRC configuration is compared only where the load went past the switch-off calls,
        // and not for the refused level. The level 4 row expects the default configuration.
        if (c.calls.size() > 0 && c.calls != kOff && std::string(c.what) != "a CRC level the device refuses") {
            EXPECT_EQ(std::memcmp(&s.crcConfig, &e.crcConfig, sizeof s.crcConfig), 0) << c.what;
        }
        EXPECT_EQ(s.notifyEvent, e.notifyEvent) << c.what;
        // The port itself is registered as the callback's context, so it has to outlive the
        // registration. Without a registration the context stays null.
        EXPECT_EQ(s.notifyContext, e.notifyEvent ? &Port() : nullptr) << c.what;
    }
}

TEST_F(FusaLoad, UnusablePathsAnswerBeforeAnyCall)
{
    // This file is valid, so the two channel cases can fail only because of their channel.
    const std::string good = File("fusa.json", R"({"fusaInfo": {"enable": 1}})");
    mkdir((dir_.path() + "/folder.json").c_str(), 0700);
    soc_testing::ScratchDir outside{"pipectl_fusa_outside"};
    const std::string elsewhere = outside.path() + "/fusa.json";
    // The content is valid here too, which leaves the location as the only reason to refuse it.
    std::ofstream(elsewhere) << R"({"fusaInfo": {"enable": 1}})";
    // The padding alone reaches the cap, so the document as a whole is above it while still being
    // proper JSON.
    std::string huge = R"({"fusaInfo": {"enable": 1}, "pad": ")" + std::string(MEDIA_ISP_FUSA_FILE_MAX, 'x') + "\"}";
    struct Case {
        const char *what;
        std::string path;
        int channel;
        int result;
    };
    const Case cases[] = {
        {"empty path", "", 0, KVO_ERR_UNEXIST},
        {"missing file", dir_.path() + "/none.json", 0, -1},
        {"a folder", dir_.path() + "/folder.json", 0, -1},
        {"outside the tuning folder", elsewhere, 0, -1},
        {"above the size cap", File("huge.json", huge), 0, -1},
        {"channel 4", good, 4, KVO_ERR_ILLEGAL_PARAM},
        {"channel 255", good, 255, KVO_ERR_ILLEGAL_PARAM},
    };
    for (const Case &c : cases) {
        g_camDevice.Reset();
        EXPECT_EQ(Load(c.path, static_cast<uint8_t>(c.channel)), c.result) << c.what;
        EXPECT_TRUE(g_camDevice.calls.empty()) << c.what;
        EXPECT_EQ(Port().PathMask, 0u) << c.what;
        EXPECT_EQ(Cfg(), nullptr) << c.what;
    }
}

TEST_F(FusaLoad, ASecondLoadKeepsTheRecordAndANewChannelOnlyArmsItsTimeout)
{
    ASSERT_EQ(Load(File("fusa.json", R"({"fusaInfo": {"enable": 1, "timeOutEn": 1, "crcLevel": 1}})"), 0), 0);
    // The address is kept to show later that the second load left this very record in place and
    // did not build an equal one.
    const void *first = Port().FusaCfg;
    g_camDevice.Reset();
    // The second file would disable safety, but the channel is already armed, so its settings have
    // no effect and the load still answers 0.
    EXPECT_EQ(Load(File("other.json", R"({"fusaInfo": {"enable": 0}})"), 0), 0);
    EXPECT_TRUE(g_camDevice.calls.empty()) << "the same channel: no safety call";
    EXPECT_EQ(Port().FusaCfg, first);
    EXPECT_EQ(Load("", 3), 0) << "a new channel takes no path";
    EXPECT_EQ(g_camDevice.calls, Calls{"KvoCamDeviceFusaTimeoutEnable"});
    // Channel 0 gives 0x1 and channel 3 gives 0x8, so the monitor is armed with both bits, 0x9,
    // and not just with the new one.
    EXPECT_EQ(g_camDevice.fusa.timeoutMask, 0x9);
    EXPECT_EQ(Port().PathMask, 0x9);

    // A new parse replaces the record; a document without fusaInfo keeps the old one.
    EXPECT_EQ(MediaIspParseFusaParam(&Port()), 0);
    // The level 1 comes from the first file, so the port still holds that path after the second
    // load.
    EXPECT_EQ(Cfg()->crcLevel, 1u);
    // The path is written into the port directly, because a load on an armed port would not take
    // it over.
    std::snprintf(Port().FusaJson, sizeof Port().FusaJson, "%s", File("bad.json", R"({"x": 1})").c_str());
    EXPECT_EQ(MediaIspParseFusaParam(&Port()), -1);
    EXPECT_NE(Cfg(), nullptr);
    EXPECT_EQ(Cfg()->crcLevel, 1u);
}

TEST_F(FusaLoad, StopSwitchesOffDeregistersAndFreesTheRecord)
{
    EXPECT_EQ(MediaIspDeviceStopFusa(ctx_.get(), 1, 0), 0);
    EXPECT_TRUE(g_camDevice.calls.empty()) << "nothing armed: no call";
    ASSERT_EQ(Load(File("fusa.json", R"({"fusaInfo": {"enable": 1, "eccEn": 1, "timeOutEn": 1}})"), 1), 0);
    g_camDevice.Reset();
    // The recorder makes the named call fail until the next Reset, which also empties the call
    // list.
    g_camDevice.failCall = "KvoCamDeviceIspNotifyDeRegisterEventCb";
    // The stop names channel 0 although channel 1 is armed: it works on the whole port. On this
    // failure mask and record both stay, so the stop can be tried again.
    EXPECT_EQ(MediaIspDeviceStopFusa(ctx_.get(), 1, 0), 1) << "a refused deregistration keeps the port armed";
    EXPECT_EQ(Port().PathMask, 0x2);
    EXPECT_NE(Cfg(), nullptr);
    g_camDevice.Reset();
    g_camDevice.failCall = "KvoCamDeviceFusaEccDisable";
    EXPECT_EQ(MediaIspDeviceStopFusa(ctx_.get(), 1, 0), 0) << "a failed switch-off is only logged";
    // After the failed ECC call the other switch-off calls are skipped, but the deregistration
    // still happens and the port is released.
    EXPECT_EQ(g_camDevice.calls, (Calls{"KvoCamDeviceFusaEccDisable", "KvoCamDeviceIspNotifyDeRegisterEventCb"}));
    EXPECT_EQ(Port().PathMask, 0u);
    EXPECT_EQ(Cfg(), nullptr);

    g_camDevice.Reset();
    ASSERT_EQ(Load(File("fusa.json", R"({"fusaInfo": {"enable": 1}})"), 1), 0);
    g_camDevice.Reset();
    EXPECT_EQ(MediaIspDeviceStopFusa(ctx_.get(), 1, 0), 0);
    // Without a failure all six mechanisms are switched off, whichever the file had enabled, and
    // the deregistration comes last.
    EXPECT_EQ(g_camDevice.calls,
              (Calls{"KvoCamDeviceFusaEccDisable", "KvoCamDeviceFusaPixelCountDisable", "KvoCamDeviceFusaTimeoutDisable",
                     "KvoCamDeviceFusaBistDisable", "KvoCamDeviceFuSaBistPowerUpDisable", "KvoCamDeviceFusaCrcDisable",
                     "KvoCamDeviceIspNotifyDeRegisterEventCb"}));
}

// A failing disabling call or a failed read-back ends the load with -1.
TEST_F(FusaLoad, ARequiredCallThatFailsAnswersMinusOne)
{
    // Both self-test settings are on, because the calls that enable them are among those made to
    // fail below.
    const std::string file = File("fusa.json", R"({"fusaInfo": {"enable": 1, "bistEn": 1, "bistPowerUpEn": 1}})");
    const char *required[] = {"KvoCamDeviceFusaReset",         "KvoCamDeviceFusaCrcDisable",
                              "KvoCamDeviceFusaBistEnable",    "KvoCamDeviceFuSaBistPowerUpEnable",
                              "KvoCamDeviceFusaCrcGetConfig",  "KvoCamDeviceFusaBistGetConfig",
                              "KvoCamDeviceFusaGetVersion"};
    for (const char *call : required) {
        g_camDevice.Reset();
        MediaIspFusaFree(&Port());
        Port().PathMask = 0;
        g_camDevice.failCall = call;
        EXPECT_EQ(Load(file, 0), -1) << call;
        // The failing call has to be the last one recorded, which shows that the load stopped
        // there and registered no callback.
        EXPECT_EQ(g_camDevice.calls.back(), call) << "nothing after it";
        EXPECT_EQ(Port().PathMask, 0u) << call;
    }
    g_camDevice.Reset();
    // The mask needs no reset here, as the last round of the loop has just shown it to be 0.
    MediaIspFusaFree(&Port());
    g_camDevice.failCall = "KvoCamDeviceFusaFaultInjectEnable";
    EXPECT_EQ(Load(file, 0), 0) << "the fault-injection result is ignored";
}

// The event core hands the sink pad's -1 channel over as no channel.
TEST_F(FusaLoad, TheSinkPadHasNoChannel)
{
    MediaEntityAttr_s entity{};
    entity.EventModule.Private = ctx_.get();
    MediaPadAttr_s pad{};
    pad.Entity = &entity;
    // 5 / 5 = 1 selects the port, and 5 % 5 - 1 gives the channel -1.
    pad.Index = 5;  // port 1, its sink pad
    char data[256] = {};
    // The path is empty as well, yet the answer is not KVO_ERR_UNEXIST, so the channel is checked
    // before the path.
    EXPECT_EQ(MediaIspEventProcess(&pad, MEDIA_EID_LOAD_FUSA, data), KVO_ERR_ILLEGAL_PARAM);
    EXPECT_TRUE(g_camDevice.calls.empty());
    pad.Index = 7;  // port 1, channel 1
    std::snprintf(data, sizeof data, "%s", File("fusa.json", R"({"fusaInfo": {"enable": 1}})").c_str());
    EXPECT_EQ(MediaIspEventProcess(&pad, MEDIA_EID_LOAD_FUSA, data), 0);
    // Channel 1 sets bit 1, hence 0x2.
    EXPECT_EQ(Port().PathMask, 0x2);
    // A stop reads no argument, so null is accepted for it.
    EXPECT_EQ(MediaIspEventProcess(&pad, MEDIA_EID_STOP_FUSA, nullptr), 0);
    EXPECT_EQ(Port().PathMask, 0u);
}

}  // namespace

// The camera-device client against a firmware core through the host bridge: every call is
// answered in the reply kind the client waits for (no call waits out its time), with the
// firmware's own result; the handlers reach the core through it and a failing call answers 15.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tunebank_testing.h"
#include "core_process.h"
#include "mailbox_user.h"
#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "result_codes.h"
#include "snapdev_calls.h"
#include "snapdev_testing.h"
#include "snapctl.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "t_database_calibration.h"
#include "sub_module/fusa/media_isp_fusa_ctrl.h"
#include "t_database.h"
#include "t_database_ext.h"

namespace {

// Fixture with three parties: a core 6 process, the postbox bridge as a child process, and the
// device client inside the test itself. They come up in that order because the bridge is given the
// core's memory file and the client opens the node the bridge makes. The handle the tests pass is
// a plain buffer that starts with a CamDeviceContext_t.
class SnapdevCore : public testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT needs a function returning void and leaves just that function, so a failed step
        // skips the rest of the setup and TearDown then meets members that are still null.
        ASSERT_FALSE(dir_.path().empty());
        // The bridge gets this prefix and mailbox number 0 and reports prefix_0 as ready, so the
        // node's path is the prefix with the mailbox number behind it.
        const std::string prefix = dir_.path() + "/mailbox_dev";
        setenv("TALVERN_MAILBOX_NODE", prefix.c_str(), 1);
        // A reply of the wrong kind would wait out 2 s, and show as 255.
        setenv("TALVERN_MAILBOX_WAIT_US", "100", 1);
        // 20000 tries of 100 us each make up the 2 s.
        setenv("TALVERN_MAILBOX_WAIT_TRIES", "20000", 1);
        core_ = std::make_unique<coretest::CoreProcess>(6, coretest::CoreProcess::Mailbox::None);
        // The core prints this once it waits for the init command, which goes out further down
        // when the bridge and the mailbox are up.
        ASSERT_TRUE(core_->console_has("Waiting for APU_2_RPU_MB_CMB_INIT_FIRMWARE command")) << core_->console();
        bridge_ = std::make_unique<soc_testing::Child>(std::vector<std::string>{POSTBOX_BRIDGE, "--node", prefix, "0"},
                                                       std::vector<std::string>{"SOC_MEMORY_FILE=" + core_->memory()});
        ASSERT_TRUE(bridge_->wait_for("ready " + prefix + "_0")) << bridge_->output();
        // ISP 1, the first word of the context below, is routed to mailbox 0, the one the bridge
        // serves. The route has to stand before MailBoxInit(1) uses it.
        map_media_to_mbox[1] = 0;
        ASSERT_EQ(MailBoxInit(1), 0);
        auto p = std::make_unique<Payload_packet>();
        std::memset(p.get(), 0, sizeof *p);
        p->type = CMD;
        p->cookie = 1;
        p->payload_size = 4;
        // The init command carries one zero word, since the packet was cleared and its payload
        // size is 4. Its cookie 1 is what the wait on the next line matches the acknowledgement
        // by.
        ASSERT_EQ(Send_Command(1, APU_2_RPU_MB_CMB_INIT_FIRMWARE, p.get(), sizeof *p, 0, 0), 0);
        ASSERT_EQ(apu_wait_for_ACK(1, 1), 0);
        const CamDeviceContext_t ctx = {1, 0, 16, 100};
        // ISP 1, instance 16, cookie counter 100. The client reads the context from the start of
        // the handle and counts the cookie there, so the handle's copy is the live one and ctx is
        // just its starting value.
        std::memcpy(handle_, &ctx, sizeof ctx);
        port_.CamDeviceHandle = handle_;
        // The call log outlives a test, so it is emptied here and a test finds its own calls at
        // index 0.
        snapdev::TakeCallLog();
    }
    void TearDown() override
    {
        // The client lets go of the node before the bridge that made it stops, and the bridge
        // stops before the core whose memory it works on. The map is a global, so its entries go
        // back to unmapped for the next test.
        MailBoxDeInit(1);
        for (int &m : map_media_to_mbox) {
            m = MAILBOX_INVALID_MBOX;
        }
        // The bridge is null when the setup failed before starting it.
        if (bridge_) {
            bridge_->stop(SIGTERM);
        }
        bridge_.reset();
        core_.reset();
        unsetenv("TALVERN_MAILBOX_NODE");
        unsetenv("TALVERN_MAILBOX_WAIT_US");
        unsetenv("TALVERN_MAILBOX_WAIT_TRIES");
    }

    soc_testing::ScratchDir dir_{"snapdev_core"};
    std::unique_ptr<coretest::CoreProcess> core_;
    std::unique_ptr<soc_testing::Child> bridge_;
    // Aligned to 8 because the buffer's start is read as a CamDeviceContext_t.
    alignas(8) uint8_t handle_[64] = {};
    MediaIspPort_s port_{};
};

TEST_F(SnapdevCore, EveryCallIsAnsweredInItsReplyKind)
{
    // The checks are EXPECT, so one call without a proper reply does not hide the calls after it
    // in the table. The value left in first is not checked, as a refusal brings no record to
    // compare.
    for (const snapdev_test::CallCase &c : snapdev_test::Calls()) {
        uint32_t first = 0;
        const int ret = c.invoke(handle_, &first);
        // The core has no camera instance 16: it answers with its own refusal, never silence.
        EXPECT_NE(ret, 255) << c.call << ": no reply of the kind awaited";
        EXPECT_NE(ret, 254) << c.call;
        EXPECT_NE(ret, -1) << c.call;
    }
    // A command that brought the core down would otherwise show up as missing replies of the calls
    // behind it.
    EXPECT_TRUE(core_->alive());
}

TEST_F(SnapdevCore, AHandlerReachesTheCoreAndItsRefusalAnswers15)
{
    auto attr = std::make_unique<MediaCtrlAttr_s>();
    std::memset(attr.get(), 0, sizeof *attr);
    attr->Cid = ISP_CID_DG_BASE + 0x05;
    attr->DataSize = 4;
    // Setting one gain is a read of the whole configuration, a change of one field and a write of
    // the whole. The core refuses the read for lack of an instance 16, so the handler stops there
    // and the log holds the read alone.
    EXPECT_EQ(MediaIspCtrlDispatch(&port_, attr.get(), 1), KVO_ERR_NOTREADY);
    const auto log = snapdev::TakeCallLog();
    ASSERT_EQ(log.size(), 1u) << "a failed read makes no write";
    EXPECT_EQ(log[0].call, "KvoCamDeviceDgGetConfig");
    EXPECT_NE(log[0].result, 0);
    // Non-zero and not 255 together mean that the core itself refused, and that the wait did not
    // run out.
    EXPECT_NE(log[0].result, 255);
}

TEST_F(SnapdevCore, ASilentCoreReachesTheHandlerAs15)
{
    // A frozen core leaves the bridge and the node in place, so what fails is the wait for the
    // reply and not the opening or sending. The control below therefore takes the full wait of
    // about 2 s.
    ASSERT_TRUE(core_->freeze());
    auto attr = std::make_unique<MediaCtrlAttr_s>();
    std::memset(attr.get(), 0, sizeof *attr);
    attr->Cid = ISP_CID_AE_BASE + 0x00;
    attr->DataSize = 4;
    EXPECT_EQ(MediaIspCtrlDispatch(&port_, attr.get(), 0), KVO_ERR_NOTREADY);
    // Thawed ahead of the ASSERT below, which could leave the test early and hand TearDown a core
    // that is still frozen.
    core_->thaw();
    const auto log = snapdev::TakeCallLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].result, snapdev::kNoAnswer);
}

}  // namespace

namespace {

// A core with camera instance 16: a test-pattern input connected, every block enabled.
class SnapdevConnected : public SnapdevCore {
protected:
    void SetUp() override
    {
        SnapdevCore::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the commands below would go to a core or mailbox that is not there.
        if (HasFatalFailure()) {
            return;
        }
        CamDeviceCreateConfig k{};
        k.ispHwId = 0;
        k.inputType = CAMDEV_INPUT_TYPE_TPG;
        k.workMode = 1;
        k.mcmPortId = 1;
        k.mcmOperation = 1;
        k.outputType = 1;
        // The record does not name the instance: Command puts the word 16 in front of it.
        ASSERT_EQ(Command(APU_2_RPU_MB_CMD_CREATE_INSTANCE, Bytes(k)), 0);
        // The flag is settled by the fixture's constructor, which runs before SetUp.
        if (connectAtStart_) {
            Connect();
        }
        snapdev::TakeCallLog();
    }
    // Sets the input format and then connects the camera with blocks as the mask of enabled
    // blocks; the default sets all 32 bits. The 64 by 64 input is also the size the calibration
    // test writes into its file, and the two have to agree.
    void Connect(uint32_t blocks = 0xFFFFFFFFu)
    {
        CamDevicePipeInFmt_t in{};
        in.width = 64, in.height = 64, in.bitDepth = 2, in.bayerPattern = CAMDEV_RAW_RGB_PAT_RGGB;
        ASSERT_EQ(Command(APU_2_RPU_MB_CMD_SET_IN_FORMAT, Words({2}) + Bytes(in)), 0);
        ASSERT_EQ(Command(APU_2_RPU_MB_CMD_CONNECT_CAMERA, Words({blocks})), 0);
    }
    void TearDown() override
    {
        // The instance is disconnected before it is destroyed, and both happen while the mailbox
        // is still open. A core that has died is skipped, as two commands to it would wait in
        // vain. The results are dropped because a setup that failed early may have left nothing to
        // undo.
        if (core_ && core_->alive()) {
            (void)Command(APU_2_RPU_MB_CMD_DISCONNECT_CAMERA, {});
            (void)Command(APU_2_RPU_MB_CMD_DESTORY, {});
        }
        SnapdevCore::TearDown();
    }
    // Gives the value's bytes as they lie in memory, padding included, so T has to be a plain
    // record without pointers or owned storage.
    template <class T>
    static std::string Bytes(const T &v)
    {
        return std::string(reinterpret_cast<const char *>(&v), sizeof v);
    }
    // Joins the words as 4 bytes each in the machine's byte order, so a list of one word gives 4
    // bytes and an empty list gives an empty string.
    static std::string Words(std::initializer_list<uint32_t> w)
    {
        std::string s;
        for (uint32_t x : w) {
            s += Bytes(x);
        }
        return s;
    }
    // A device command of instance 16, acknowledged.
    int Command(uint32_t id, const std::string &after)
    {
        // Builds the packet by hand and sends it past the client, so these commands do not depend
        // on the calls under test. The instance word takes payload bytes 0 to 3 and after follows
        // from byte 4; after has to fit in what is left of the payload.
        auto p = std::make_unique<Payload_packet>();
        std::memset(p.get(), 0, sizeof *p);
        p->type = CMD;
        // These cookies run from 5001, while the client counts its own in the handle from 100, so
        // an acknowledgement here is not taken for the reply to a client call.
        p->cookie = ++cookie_;
        const uint32_t instance = 16;
        std::memcpy(p->payload_data, &instance, 4);
        std::memcpy(p->payload_data + 4, after.data(), after.size());
        // The size counts the instance word too: the connect command with its single mask word is
        // 4 + 4 = 8 bytes.
        p->payload_size = static_cast<uint32_t>(4 + after.size());
        const int sent = Send_Command(1, static_cast<int>(id), p.get(), sizeof *p, 0, 0);
        // A packet that was not sent gets no acknowledgement, so the send's error is returned
        // without waiting.
        return sent != 0 ? sent : apu_wait_for_ACK(1, cookie_);
    }
    // Runs one control through the dispatcher, with set 1 to write and 0 to read. DataSize takes
    // size unchanged even when it exceeds the data's room, so a test can declare a size that is
    // too large while the copies stay within MEDIA_CTRL_DATA_MAX. Both data and out must cover the
    // smaller of the two.
    int Ctrl(uint32_t cid, uint32_t size, const void *data, int set, void *out = nullptr)
    {
        auto attr = std::make_unique<MediaCtrlAttr_s>();
        std::memset(attr.get(), 0, sizeof *attr);
        attr->Cid = cid;
        attr->DataSize = size;
        // data holds the value's bytes, at most the control data's room.
        const size_t n = std::min<size_t>(size, MEDIA_CTRL_DATA_MAX);
        if (data != nullptr) {
            std::memcpy(attr->CtrlData, data, n);
        }
        const int ret = MediaIspCtrlDispatch(&port_, attr.get(), set);
        // out is filled whatever the dispatcher returned, so the caller has to look at the result
        // before using it.
        if (out != nullptr) {
            std::memcpy(out, attr->CtrlData, n);
        }
        return ret;
    }
    uint32_t cookie_ = 5000;
    bool connectAtStart_ = true;
};

// Instance 16 created; the test connects it (the calibration loads before).
class SnapdevCreated : public SnapdevConnected {
protected:
    // Set in the constructor because SetUp, which reads the flag, runs after it.
    SnapdevCreated() { connectAtStart_ = false; }
};

// Set then get through the handler, libsnapdev, libpostbox, the bridge and the core's device.
TEST_F(SnapdevConnected, ControlsSetThenGetAtTheCore)
{
    struct Case {
        const char *what;
        uint32_t cid;
        uint32_t size;
        std::vector<uint8_t> value;
    };
    auto word = [](uint32_t v) {
        std::vector<uint8_t> b(4);
        std::memcpy(b.data(), &v, 4);
        return b;
    };
    // Twelve 16-bit points, 0, 300, 600 and so on up to 3300, packed into 24 bytes. The points
    // differ from one another, so a shifted or shortened copy shows.
    std::vector<uint8_t> curve(24);
    for (size_t i = 0; i < 12; i++) {
        const uint16_t x = static_cast<uint16_t>(i * 300);
        std::memcpy(curve.data() + 2 * i, &x, 2);
    }
    // The values are in the controls' own scales. The gains count 256 as 1.0, so 1.5 is 384 and
    // 2.0 is 512; the manual sigma counts tenths, so 2.5 is 25; the green equilibration threshold
    // counts 128 as 1.0, so 4.0 is 512. On comes before off for the digital gain, so that the
    // second step changes something.
    const Case cases[] = {
        {"dg on", ISP_CID_DG_BASE + 0x00, 4, word(1)},
        {"dg off", ISP_CID_DG_BASE + 0x00, 4, word(0)},
        {"dg r gain 1.5", ISP_CID_DG_BASE + 0x05, 4, word(384)},
        {"dg b gain 2.0", ISP_CID_DG_BASE + 0x02, 4, word(512)},
        {"2dnr on", ISP_CID_2DNR_BASE + 0x00, 4, word(1)},
        {"2dnr manual strength", ISP_CID_2DNR_BASE + 0x0d, 1, {40}},
        {"2dnr manual sigma 2.5", ISP_CID_2DNR_BASE + 0x0e, 4, word(25)},
        {"2dnr sigma offset", ISP_CID_2DNR_BASE + 0x12, 4, word(300)},
        {"2dnr luma curve x", ISP_CID_2DNR_BASE + 0x10, 24, curve},
        {"ge on", ISP_CID_GE_BASE + 0x00, 4, word(1)},
        {"ge threshold 4.0", ISP_CID_GE_BASE + 0x02, 4, word(512)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Ctrl(c.cid, c.size, c.value.data(), 1), 0);
        std::vector<uint8_t> got(c.size, 0xEE);
        // The read goes out with a new, zeroed attribute, so a match cannot be bytes left over
        // from the set.
        ASSERT_EQ(Ctrl(c.cid, c.size, nullptr, 0, got.data()), 0);
        EXPECT_EQ(got, c.value);
    }
    // The log also holds the reads that a handler makes before it writes, and those have to
    // succeed as well.
    for (const auto &call : snapdev::TakeCallLog()) {
        EXPECT_EQ(call.result, 0) << call.call;
    }
    EXPECT_TRUE(core_->alive());
}

// A refused size or an unregistered id changes nothing at the firmware, read back through its
// own record; a failing device call answers 15.
TEST_F(SnapdevConnected, RefusalsChangeNothingAtTheFirmware)
{
    // The reference is read from the firmware through the client and not through a control, so the
    // comparison does not lean on the handlers being tested.
    CamDeviceDgConfig_t before{};
    ASSERT_EQ(KvoCamDeviceDgGetConfig(handle_, &before), 0);
    // The word 1000 sits at the front of a buffer as long as the control data, so the declared
    // sizes have real bytes behind them. Had a refused set got through, the gain in the record
    // would read 1000.
    std::vector<uint8_t> value(MEDIA_CTRL_DATA_MAX, 0);
    const uint32_t big = 1000;
    std::memcpy(value.data(), &big, 4);
    struct Case {
        const char *what;
        uint32_t cid;
        uint32_t size;
        int result;
    };
    // Two kinds of refusal: a size that does not match the control answers KVO_ERR_NOMEM, as with
    // 5 bytes for a 4-byte word or a record one byte short, and an id that cannot be set answers
    // KVO_ERR_NOT_SUPPORT.
    const Case cases[] = {
        {"a gain of 5 bytes", ISP_CID_DG_BASE + 0x05, 5, KVO_ERR_NOMEM},
        {"a switch of 5 bytes", ISP_CID_DG_BASE + 0x00, 5, KVO_ERR_NOMEM},
        {"whole configuration a byte short", ISP_CID_DG_BASE + 0x10, sizeof(CamDeviceDgConfig_t) - 1, KVO_ERR_NOMEM},
        {"an id the block does not have", ISP_CID_DG_BASE + 0x0c, 4, KVO_ERR_NOT_SUPPORT},
        {"a status field set", ISP_CID_DG_BASE + 0x06, 4, KVO_ERR_NOT_SUPPORT},
        {"beyond the control data", ISP_CID_DG_BASE + 0x05, MEDIA_CTRL_DATA_MAX + 1, KVO_ERR_NOMEM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        snapdev::TakeCallLog();
        EXPECT_EQ(Ctrl(c.cid, c.size, value.data(), 1), c.result);
        CamDeviceDgConfig_t after{};
        ASSERT_EQ(KvoCamDeviceDgGetConfig(handle_, &after), 0);
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
        // The log is not empty here, because the test's own read just above is in it. What must be
        // missing is the write.
        for (const auto &call : snapdev::TakeCallLog()) {
            EXPECT_NE(call.call, "KvoCamDeviceDgSetConfig");
        }
    }
    // The fault answers in place of the write and sends no command. The handler's read still
    // reaches the core and succeeds, so this covers a failure after the read, and the firmware
    // keeps its record.
    snapdev::InjectFault("KvoCamDeviceDgSetConfig", RET_WRONG_STATE);
    EXPECT_EQ(Ctrl(ISP_CID_DG_BASE + 0x05, 4, &big, 1), KVO_ERR_NOTREADY);
    snapdev::ClearFaults();
    CamDeviceDgConfig_t after{};
    // The fault is cleared first, and this read shows that the changed copy stayed on the
    // handler's side.
    ASSERT_EQ(KvoCamDeviceDgGetConfig(handle_, &after), 0);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

}  // namespace

namespace {

using tunebank_test::query;

// A memory-fed ISP's JSON load at the core: the tuning's records end as the firmware's, equal
// to what the bridge gives; blocks whose untuned records the engine refuses are switched off.
TEST_F(SnapdevConnected, TheTuningEndsAsTheFirmwaresRecords)
{
    soc_testing::ScratchDir tuning{"snapdev_tuning"};
    setenv("TALVERN_TUNING_DIR", tuning.path().c_str(), 1);
    const std::string file = tuning.path() + "/tuning.json";
    TDatabaseOpenParam_t param{};
    TDatabaseHandle_t db = 0;
    ASSERT_EQ(TDatabase_open(&param, &db), 0);
    // The gains differ per channel, so swapped channels would show, and they are exact binary
    // fractions, so converting them loses nothing: at 256 to 1.0 they are 384, 320, 288 and 512.
    auto *dg = query<TDatabaseDigitalGain_t>(db, "DG");
    dg->enable = true, dg->digitalGainB = 1.5f, dg->digitalGainGb = 1.25f, dg->digitalGainGr = 1.125f;
    dg->digitalGainR = 2.0f;
    auto *wb = query<TDatabaseWhiteBalance_1_1_t>(db, "WB_1_1");
    wb->enable = true, wb->gain[0] = 1.75f, wb->gain[1] = 1.0f, wb->gain[2] = 1.0f, wb->gain[3] = 2.5f;
    // The database stays open after the save, because the expected records are worked out from it
    // further down.
    ASSERT_EQ(TDatabase_save(db, file.c_str()), 0);

    auto ctx = std::make_unique<MediaIspEventDev_s>();
    ctx->io_mode = 1;
    MediaIspPort_s &p = ctx->IspPorts[0];
    p.CamDeviceHandle = handle_;
    // The manual and the automatic tuning are read from the same file, so both parts of the load
    // see the gains set above.
    std::snprintf(p.SensorInfo.ManuJson, sizeof p.SensorInfo.ManuJson, "%s", file.c_str());
    std::snprintf(p.SensorInfo.AutoJson, sizeof p.SensorInfo.AutoJson, "%s", file.c_str());
    const int ret = MediaIspDeviceLoadJson(ctx.get(), 0, nullptr);
    // The engine refuses several of the database's untuned records (the lens shading's zero
    // sector sizes among them); those blocks are switched off and the load goes on.
    EXPECT_EQ(ret, 0);
    // Taken before the test makes its own reads, so the log holds the load's calls alone.
    const auto log = snapdev::TakeCallLog();
    ASSERT_FALSE(log.empty());
    // The load's closing call, which shows that it ran to its end past the refusals.
    EXPECT_EQ(log.back().call, "KvoCamDeviceModuleAutoCtrlGetConfig");
    // A failed call is acceptable in one shape: a Set followed directly by a Disable, as in
    // KvoCamDeviceLscSetConfig and then KvoCamDeviceLscDisable. A failing read, or a refused Set
    // with another call behind it, fails the test. The ASSERT_LT guards the look at i + 1.
    for (size_t i = 0; i < log.size(); i++) {
        if (log[i].result == 0) {
            continue;
        }
        EXPECT_NE(log[i].call.find("Set"), std::string::npos) << log[i].call;
        ASSERT_LT(i + 1, log.size());
        EXPECT_NE(log[i + 1].call.find("Disable"), std::string::npos) << log[i].call << " then " << log[i + 1].call;
    }
    // The loop above would also pass if nothing had been refused, so this pins one refusal that is
    // known to occur, with its result and the call that follows it.
    const auto lsc = std::find_if(log.begin(), log.end(), [](const auto &c) { return c.call == "KvoCamDeviceLscSetConfig"; });
    ASSERT_NE(lsc, log.end());
    EXPECT_EQ(lsc->result, RET_OUT_OF_RANGE);
    EXPECT_EQ((lsc + 1)->call, "KvoCamDeviceLscDisable");

    bool_t enable = BOOL_FALSE;
    CamDeviceDgConfig_t wantDg{}, gotDg{};
    // The expected record comes from the database's own conversion and the other from the
    // firmware, and both start zeroed, so they can be compared byte for byte.
    ASSERT_EQ(TDatabaseDigitalGain_get(db, &enable, &wantDg), 0);
    ASSERT_EQ(KvoCamDeviceDgGetConfig(handle_, &gotDg), 0);
    EXPECT_EQ(std::memcmp(&wantDg, &gotDg, sizeof gotDg), 0);
    CamDeviceDgStatus_t dgStatus{};
    ASSERT_EQ(KvoCamDeviceDgGetStatus(handle_, &dgStatus), 0);
    EXPECT_EQ(dgStatus.enable, BOOL_TRUE);
    CamDeviceWbConfig_t wantWb{}, gotWb{};
    ASSERT_EQ(TDatabaseWhiteBalance_1_1_get(db, &enable, &wantWb), 0);
    ASSERT_EQ(KvoCamDeviceWbGetConfig(handle_, &gotWb), 0);
    EXPECT_EQ(std::memcmp(&wantWb, &gotWb, sizeof gotWb), 0);
    bool_t hdr = BOOL_FALSE;
    CamDeviceGeConfig_t wantGe{}, gotGe{};
    // This block was not edited above, so it shows that an untuned record the engine accepts
    // arrives unchanged too.
    ASSERT_EQ(TDatabaseGreenEquilibration_get(db, &enable, &hdr, &wantGe), 0);
    ASSERT_EQ(KvoCamDeviceGeGetConfig(handle_, &gotGe), 0);
    EXPECT_EQ(std::memcmp(&wantGe, &gotGe, sizeof gotGe), 0);
    TDatabase_close(&db);
    unsetenv("TALVERN_TUNING_DIR");
}

}  // namespace

namespace {

// The safety load at the core: the calls in the order of the load, each answered by the
// firmware, the ISP notification's registration last, and its CRC configuration read back; the
// load arms the channel it was given.
TEST_F(SnapdevConnected, ASafetyLoadReachesTheFirmware)
{
    soc_testing::ScratchDir dir{"snapdev_fusa"};
    setenv("TALVERN_TUNING_DIR", dir.path().c_str(), 1);
    const std::string file = dir.path() + "/fusa.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the load opens it. ECC, pixel count and BIST are not mentioned in it, and the
    // expected calls switch them off and do not enable them again.
    std::ofstream(file) << R"({"fusaInfo": {"enable": 1, "crcEn": 1, "crcLevel": 1, "crcInRevEn": 2, "crcOutRevEn": 1,
        "timeOutEn": 1}})";
    auto ctx = std::make_unique<MediaIspEventDev_s>();
    MediaIspPort_s &p = ctx->IspPorts[0];
    p.CamDeviceHandle = handle_;
    char data[256] = {};
    std::snprintf(data, sizeof data, "%s", file.c_str());
    // Port 0 and channel 1, with the file's path as the data.
    const int ret = MediaIspDeviceLoadFusa(ctx.get(), 0, 1, data);
    std::vector<std::string> calls;
    const auto log = snapdev::TakeCallLog();
    for (const auto &c : log) {
        calls.push_back(c.call);
    }
    // The whole list is compared, so an extra, missing or moved call fails. Everything is reset
    // and disabled first; then the CRC is enabled, configured and read back, the timeout is
    // enabled, and the callbacks come last.
    const std::vector<std::string> expected = {
        "KvoCamDeviceFusaReset", "KvoCamDeviceFusaEccDisable", "KvoCamDeviceFusaPixelCountDisable",
        "KvoCamDeviceFusaTimeoutDisable", "KvoCamDeviceFuSaBistPowerUpDisable", "KvoCamDeviceFusaCrcDisable",
        "KvoCamDeviceFusaFaultInjectEnable", "KvoCamDeviceFusaCrcEnable", "KvoCamDeviceFusaCrcSetConfig",
        "KvoCamDeviceFusaCrcGetConfig", "KvoCamDeviceFusaBistGetConfig", "KvoCamDeviceFusaPixelCountGetConfig",
        "KvoCamDeviceFusaGetVersion", "KvoCamDeviceFusaTimeoutEnable", "KvoCamDeviceFusaRegisterEventCb",
        "KvoCamDeviceFusaDeRegisterEventCb", "KvoCamDeviceIspNotifyRegisterEventCb"};
    EXPECT_EQ(calls, expected);
    for (const auto &c : log) {
        EXPECT_EQ(c.result, 0) << c.call;
    }
    EXPECT_EQ(ret, 0);
    // Channel 1 is bit 1, so the mask is 2 and no other channel is armed.
    EXPECT_EQ(p.PathMask, 1u << 1);
    // Read after the log was taken, so this call does not disturb the list. The file's crcLevel 1
    // comes back as frame level and its crcInRevEn 2 as byte reverse.
    CamDeviceFusaCrcConfig_t crc{};
    EXPECT_EQ(KvoCamDeviceFusaCrcGetConfig(handle_, &crc), 0);
    EXPECT_EQ(crc.crcLevel, CAMDEV_FUSA_CRC_FRAME_LEVEL);
    EXPECT_EQ(crc.crcInRevEnMode, CAMDEV_FUSA_CRC_BYTE_REVERSE);
    EXPECT_EQ(crc.crcOutRevEn, BOOL_TRUE);
    // Runs while ctx, which holds the port, is still alive.
    MediaIspFusaFree(&p);
    unsetenv("TALVERN_TUNING_DIR");
}

}  // namespace

namespace {

// A calibration database file loaded into the core's calibration store: its default colour
// profile (the default illuminant's, by saturation) is what the white-balance and colour
// Resets take afterwards.
TEST_F(SnapdevCreated, TheCalibrationEndsInTheFirmwaresStore)
{
    // The client writes the calibration into the core's memory, so the test attaches core 6's
    // region of the same memory file and points cam_load_calib at the region's address.
    ASSERT_EQ(soc_memory_attach(core_->memory().c_str(), SOC_MEM_MASK(SOC_MEM_CORE6)), 0);
    cam_load_calib = reinterpret_cast<uint8_t *>(static_cast<uintptr_t>(soc_memory_region(SOC_MEM_CORE6)->pa));
    soc_testing::ScratchDir dir{"snapdev_calib"};
    setenv("TALVERN_TUNING_DIR", dir.path().c_str(), 1);
    setenv("TALVERN_PROCFS_DIR", dir.path().c_str(), 1);
    const std::string file = dir.path() + "/calibration.json";
    TDatabaseOpenParam_t param{};
    TDatabaseHandle_t db = 0;
    ASSERT_EQ(TDatabase_open(&param, &db), 0);
    ASSERT_EQ(TDatabase_load(db, TUNEBANK_TEST_DATA "/calibration.json"), 0);
    auto *calib = query<TDatabaseCalibration_t>(db, "CLB");
    // The test overwrites cc[1], so the base file has to bring two colour profiles or more.
    ASSERT_GE(calib->sensor.ccNumber, 2u);
    TDatabaseCalibrationSensorCc_t &cc = calib->sensor.cc[1];
    std::snprintf(cc.name, sizeof cc.name, "D65_100");
    cc.saturation = 100.0f;
    // These gains and the matrix are exact in binary, so they survive the way through the JSON
    // file and can be compared with memcmp. The rows of the matrix sum to 1, as in 1.5 - 0.25 -
    // 0.25.
    const float wb[4] = {1.25f, 1.0f, 1.0f, 1.75f};
    std::memcpy(cc.wb, wb, sizeof wb);
    const float matrix[9] = {1.5f, -0.25f, -0.25f, -0.125f, 1.25f, -0.125f, 0.0f, -0.5f, 1.5f};
    std::memcpy(cc.ccMatrix, matrix, sizeof matrix);
    calib->sensor.lscNumber = 0;
    // The firmware looks the profile up by the input's size.
    calib->header.resolutions[0].width = 64;
    calib->header.resolutions[0].height = 64;
    ASSERT_EQ(TDatabase_save(db, file.c_str()), 0);
    // The database can be closed here, unlike in the tuning test, because the expected values are
    // the local arrays.
    TDatabase_close(&db);

    auto ctx = std::make_unique<MediaIspEventDev_s>();
    MediaIspPort_s &p = ctx->IspPorts[0];
    p.CamDeviceHandle = handle_;
    std::snprintf(p.SensorInfo.Calib, sizeof p.SensorInfo.Calib, "%s", file.c_str());
    // The instance exists but is not connected yet: the calibration has to be in the store before
    // the blocks are brought up by Connect.
    EXPECT_EQ(MediaIspDeviceLoadCalib(ctx.get(), 0, nullptr), 0);
    EXPECT_EQ(snapdev::TakeCallLog().back().call, "KvoCamDeviceLoadCalibration");
    // The two blocks whose Reset takes the default profile.
    Connect(CAMDEV_MODULE_EN_WB | CAMDEV_MODULE_EN_CCM);

    // A Reset and a read back for each of the two blocks; a match means that the values travelled
    // from the file through the store into the block.
    CamDeviceWbConfig_t after{};
    ASSERT_EQ(KvoCamDeviceWbReset(handle_), 0);
    ASSERT_EQ(KvoCamDeviceWbGetConfig(handle_, &after), 0);
    EXPECT_EQ(std::memcmp(after.manualCfg.gain, wb, sizeof wb), 0) << "the default profile's gains";
    CamDeviceCcmConfig_t ccm{};
    ASSERT_EQ(KvoCamDeviceCcmReset(handle_), 0);
    ASSERT_EQ(KvoCamDeviceCcmGetConfig(handle_, &ccm), 0);
    EXPECT_EQ(std::memcmp(ccm.manualCfg.ccMatrix, matrix, sizeof matrix), 0);

    // The handle is released while the core's memory is still attached. The global pointer is then
    // cleared before the detach, so that it does not outlive the region it points into.
    if (p.CamCommon != 0) {
        KvoCamCommonDestroy(&p.CamCommon);
    }
    cam_load_calib = nullptr;
    soc_memory_detach();
    unsetenv("TALVERN_TUNING_DIR");
    unsetenv("TALVERN_PROCFS_DIR");
}

}  // namespace

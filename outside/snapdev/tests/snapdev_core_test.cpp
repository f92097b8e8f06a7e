// The camera-device client against a firmware core through the host bridge: every call is
// answered in the reply kind the client waits for (no call waits out its time), with the
// firmware's own result; the handlers reach the core through it and a failing call answers 15.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "core_process.h"
#include "mailbox_user.h"
#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "result_codes.h"
#include "snapdev_calls.h"
#include "snapdev_testing.h"
#include "soc_testing.h"

namespace {

class SnapdevCore : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir_.path().empty());
        const std::string prefix = dir_.path() + "/mailbox_dev";
        setenv("TALVERN_MAILBOX_NODE", prefix.c_str(), 1);
        // A reply of the wrong kind would wait out 2 s, and show as 255.
        setenv("TALVERN_MAILBOX_WAIT_US", "100", 1);
        setenv("TALVERN_MAILBOX_WAIT_TRIES", "20000", 1);
        core_ = std::make_unique<coretest::CoreProcess>(6, coretest::CoreProcess::Mailbox::None);
        ASSERT_TRUE(core_->console_has("Waiting for APU_2_RPU_MB_CMB_INIT_FIRMWARE command")) << core_->console();
        bridge_ = std::make_unique<soc_testing::Child>(std::vector<std::string>{POSTBOX_BRIDGE, "--node", prefix, "0"},
                                                       std::vector<std::string>{"SOC_MEMORY_FILE=" + core_->memory()});
        ASSERT_TRUE(bridge_->wait_for("ready " + prefix + "_0")) << bridge_->output();
        map_media_to_mbox[1] = 0;
        ASSERT_EQ(MailBoxInit(1), 0);
        auto p = std::make_unique<Payload_packet>();
        std::memset(p.get(), 0, sizeof *p);
        p->type = CMD;
        p->cookie = 1;
        p->payload_size = 4;
        ASSERT_EQ(Send_Command(1, APU_2_RPU_MB_CMB_INIT_FIRMWARE, p.get(), sizeof *p, 0, 0), 0);
        ASSERT_EQ(apu_wait_for_ACK(1, 1), 0);
        const CamDeviceContext_t ctx = {1, 0, 16, 100};
        std::memcpy(handle_, &ctx, sizeof ctx);
        port_.CamDeviceHandle = handle_;
        snapdev::TakeCallLog();
    }
    void TearDown() override
    {
        MailBoxDeInit(1);
        for (int &m : map_media_to_mbox) {
            m = MAILBOX_INVALID_MBOX;
        }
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
    alignas(8) uint8_t handle_[64] = {};
    MediaIspPort_s port_{};
};

TEST_F(SnapdevCore, EveryCallIsAnsweredInItsReplyKind)
{
    for (const snapdev_test::CallCase &c : snapdev_test::Calls()) {
        uint32_t first = 0;
        const int ret = c.invoke(handle_, &first);
        // The core has no camera instance 16: it answers with its own refusal, never silence.
        EXPECT_NE(ret, 255) << c.call << ": no reply of the kind awaited";
        EXPECT_NE(ret, 254) << c.call;
        EXPECT_NE(ret, -1) << c.call;
    }
    EXPECT_TRUE(core_->alive());
}

TEST_F(SnapdevCore, AHandlerReachesTheCoreAndItsRefusalAnswers15)
{
    auto attr = std::make_unique<MediaCtrlAttr_s>();
    std::memset(attr.get(), 0, sizeof *attr);
    attr->Cid = ISP_CID_DG_BASE + 0x05;
    attr->DataSize = 4;
    EXPECT_EQ(MediaIspCtrlDispatch(&port_, attr.get(), 1), KVO_ERR_NOTREADY);
    const auto log = snapdev::TakeCallLog();
    ASSERT_EQ(log.size(), 1u) << "a failed read makes no write";
    EXPECT_EQ(log[0].call, "KvoCamDeviceDgGetConfig");
    EXPECT_NE(log[0].result, 0);
    EXPECT_NE(log[0].result, 255);
}

TEST_F(SnapdevCore, ASilentCoreReachesTheHandlerAs15)
{
    ASSERT_TRUE(core_->freeze());
    auto attr = std::make_unique<MediaCtrlAttr_s>();
    std::memset(attr.get(), 0, sizeof *attr);
    attr->Cid = ISP_CID_AE_BASE + 0x00;
    attr->DataSize = 4;
    EXPECT_EQ(MediaIspCtrlDispatch(&port_, attr.get(), 0), KVO_ERR_NOTREADY);
    core_->thaw();
    const auto log = snapdev::TakeCallLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].result, snapdev::kNoAnswer);
}

}  // namespace

// The event handler's context on a sub-device the test plays: the ports mask from the links,
// four handle blocks, the listener started and the context published; every listener start
// failure leaves nothing published and nothing hanging; destroy after a failed create; a
// control event from the driver through the listener reaching a block's handler.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "fake_node.h"
#include "fake_subdev.h"
#include "mailbox_user.h"
#include "media_isp.h"
#include "media_outside_stub.h"
#include "ovra_tesk_uapi.h"
#include "recording_cam_device.h"
#include "soc_testing.h"

namespace {

using hal_test::FakeSubdev;

// The pads are four ports of five, so a pad's port is its index divided by five: pads 0 to 4
// belong to port 0 and pad 19 to port 3.
constexpr uint32_t kPads = 20;

class EventCreate : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so
        // TearDown has to cope with a fixture that is only partly built.
        ASSERT_FALSE(dir_.path().empty());
        g_camDevice.Reset();
        // The variable holds the path without a device number, while the fake node gets the same
        // path and its number 2 separately. It is set before any test creates a context, because
        // that is when the mailbox is opened.
        setenv("TALVERN_MAILBOX_NODE", (dir_.path() + "/mailbox_dev").c_str(), 1);
        node_ = std::make_unique<mailbox_test::FakeNode>(dir_.path() + "/mailbox_dev", 2);
        sub_ = std::make_unique<FakeSubdev>("/dev/v4l-subdev3");
        // The first two numbers pair mailbox node 2 with ISP 4. The ISP id agrees with the ".4" at
        // the end of the entity's name, so tests with the default name get 4 from either source.
        sub_->rpu = {2, 4, 0};
        Name("ovra-isp-subdev-tesk.4");
        // The path has to match the one the fake sub-device was built with, otherwise the code
        // under test would not open the fake.
        std::snprintf(entity_.DevName, sizeof entity_.DevName, "/dev/v4l-subdev3");
        entity_.PadsCount = kPads;
        entity_.Pads = pads_;
        // No pad has a remote pad at first, so a pad counts as linked only after a test calls Link
        // on it.
        for (uint32_t i = 0; i < kPads; i++) {
            pads_[i] = {0, i, nullptr, &entity_};
        }
        // The table is global and outlives a test, so pointers left by an earlier test are cleared
        // here.
        std::memset(g_IspEvent, 0, sizeof g_IspEvent);
    }
    void TearDown() override
    {
        // The context goes first, because its listener still uses the sub-device and the mailbox
        // that are taken down below. A test that has already destroyed it loses nothing, as a
        // repeated destroy answers 0.
        MediaIspEventDestroy(&entity_);
        for (int isp = 0; isp < MAILBOX_ISP_COUNT; isp++) {
            // The bound is tested before the map's value is used as an index, since an ISP without
            // a mailbox holds MAILBOX_INVALID_MBOX.
            if (map_media_to_mbox[isp] < MAILBOX_COUNT && mdevs[map_media_to_mbox[isp]]) {
                MailBoxDeInit(isp);
            }
        }
        // The map is reset only after the loop above, which needs it to find the mailboxes still
        // open.
        for (int &m : map_media_to_mbox) {
            m = MAILBOX_INVALID_MBOX;
        }
        sub_.reset();
        node_.reset();
        unsetenv("TALVERN_MAILBOX_NODE");
    }
    void Name(const char *name) { std::snprintf(entity_.Name, sizeof entity_.Name, "%s", name); }
    // Only the presence of a remote pad matters here, so all linked pads share one blank record.
    void Link(uint32_t pad) { pads_[pad].RemotePad = &remote_; }
    // The result is null before a create and after a destroy, so tests check it or assert the
    // create before they read through it.
    MediaIspEventDev_s *Ctx() { return static_cast<MediaIspEventDev_s *>(entity_.EventModule.Private); }

    // A control event as the driver posts it for port 0, the value at its end.
    int PostCtrl(uint32_t event, uint32_t cid, std::vector<uint8_t> value, uint32_t size)
    {
        return PostCtrlTo(*sub_, event, cid, value, size);
    }
    // The OVRA_PKG offsets count from the start of a whole package, while the payload built here
    // starts at OVRA_PKG_DATA, so that base is subtracted from each of them. The announced size is
    // a separate argument from the bytes in value, which lets a test announce 5 bytes and send 4.
    // Being static, it also serves a second sub-device from another thread.
    static int PostCtrlTo(FakeSubdev &sub, uint32_t event, uint32_t cid, std::vector<uint8_t> value, uint32_t size)
    {
        std::vector<uint8_t> p(OVRA_PKG_CTRL_VALUE - OVRA_PKG_DATA + value.size());
        // The 7 is the instanceId that a test later looks for in the port's handle.
        const CamDeviceContext_t cam = {0, 0, 7, 9};
        std::memcpy(&p[OVRA_PKG_CTRL_CAMDEV - OVRA_PKG_DATA], &cam, sizeof cam);
        std::memcpy(&p[OVRA_PKG_CTRL_CID - OVRA_PKG_DATA], &cid, 4);
        std::memcpy(&p[OVRA_PKG_CTRL_SIZE - OVRA_PKG_DATA], &size, 4);
        std::memcpy(&p[OVRA_PKG_CTRL_VALUE - OVRA_PKG_DATA], value.data(), value.size());
        // The result is the answer to the posted event, so callers can compare it with the
        // handler's error codes.
        return sub.post(event, 0, p);
    }

    soc_testing::ScratchDir dir_{"pipectl_event"};
    std::unique_ptr<mailbox_test::FakeNode> node_;
    std::unique_ptr<FakeSubdev> sub_;
    MediaEntityAttr_s entity_ = {};
    MediaPadAttr_s pads_[kPads] = {};
    MediaPadAttr_s remote_ = {};
};

TEST_F(EventCreate, PortZeroLinkedGivesMaskOneFourHandlesAndAPublishedContext)
{
    Link(0);
    Link(3);  // another pad of port 0
    ASSERT_EQ(MediaIspEventCreate(&entity_), 0);
    MediaIspEventDev_s *ctx = Ctx();
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(entity_.EventModule.MediaEventProcess, MediaIspEventProcess);
    // Pads 0 and 3 both divide down to port 0 and set the same bit, so the mask is 1 and not
    // 0b1001.
    EXPECT_EQ(ctx->PortsMask, 1u);
    EXPECT_EQ(ctx->DevId, 4);
    EXPECT_EQ(ctx->MediaEntity, &entity_);
    EXPECT_EQ(MediaThreadStatusGet(ctx), MEDIA_THREAD_RUNNING);
    EXPECT_EQ(g_IspEvent[4], ctx);
    // All four ports get a zeroed handle block, although only port 0 has links.
    for (const MediaIspPort_s &port : ctx->IspPorts) {
        ASSERT_NE(port.CamDeviceHandle, nullptr);
        const auto *b = static_cast<const uint8_t *>(port.CamDeviceHandle);
        EXPECT_EQ(std::vector<uint8_t>(b, b + 64), std::vector<uint8_t>(64, 0));
    }
    EXPECT_EQ(sub_->subscriptions().size(), static_cast<size_t>(OVRA_EVENT_MAX));

    EXPECT_EQ(MediaIspEventDestroy(&entity_), 0);
    EXPECT_EQ(g_IspEvent[4], nullptr);
    EXPECT_EQ(entity_.EventModule.Private, nullptr);
    EXPECT_TRUE(sub_->subscriptions().empty()) << "the listener ended before the release";
    // TearDown depends on this, since it destroys the entity once more.
    EXPECT_EQ(MediaIspEventDestroy(&entity_), 0) << "a second destroy finds nothing";
}

TEST_F(EventCreate, LinksOfEveryPortSetTheirBits)
{
    Link(1);       // port 0, main path
    Link(2 * 5);   // port 2, sink
    Link(3 * 5 + 4);  // port 3, raw path
    ASSERT_EQ(MediaIspEventCreate(&entity_), 0);
    // Pads 1, 10 and 19 fall to ports 0, 2 and 3, which gives 1 + 4 + 8 = 13. Port 1 has no link,
    // so its bit stays clear.
    EXPECT_EQ(Ctx()->PortsMask, 0b1101u);
}

// One way to make the listener's start fail: the knob breaks a single step of the fake before the
// create, and the entity's name shows where the id comes from when the device has not delivered
// one.
struct StartFailure {
    const char *what;
    void (*knob)(FakeSubdev &);
    const char *name;  // the entity's name
    int devId;         // the context's id after the failure
    int result;
};

class EventCreateFails : public EventCreate, public testing::WithParamInterface<StartFailure> {};

TEST_P(EventCreateFails, NothingIsPublishedAndDestroyReleasesTheContext)
{
    const StartFailure &c = GetParam();
    Name(c.name);
    c.knob(*sub_);
    // Only the address of this record matters. It stands for another ISP's context, which neither
    // the failed create nor the later destroy may push out of its slot.
    MediaIspEventDev_s other{};
    g_IspEvent[1] = &other;
    g_IspEvent[5] = &other;  // the failed context's own slot, held by another
    EXPECT_EQ(MediaIspEventCreate(&entity_), c.result);
    ASSERT_NE(Ctx(), nullptr) << "a failed create stays hooked to its entity";
    EXPECT_EQ(Ctx()->DevId, c.devId);
    EXPECT_EQ(MediaThreadStatusGet(Ctx()), MEDIA_THREAD_STOPPED);
    for (int i = 0; i < MEDIA_ISP_EVENT_MAX; i++) {
        EXPECT_EQ(g_IspEvent[i], (i == 1 || i == 5) ? &other : nullptr) << i;
    }
    // The destroy releases a context that was never published, and it must leave slot 5 alone
    // because that slot holds a different pointer.
    EXPECT_EQ(MediaIspEventDestroy(&entity_), 0);
    EXPECT_EQ(entity_.EventModule.Private, nullptr);
    EXPECT_EQ(g_IspEvent[1], &other);
    EXPECT_EQ(g_IspEvent[5], &other);
}

// The ids show how far each start came. With open or rpu failing, the 5 from the name stands; a
// failing subscribe comes after the device has reported its id, so 4 replaces the name's 17. The
// other name prefix and the index 18 both give 0. A failed open answers 1, the remaining steps
// KVO_ERR_NOTREADY.
INSTANTIATE_TEST_SUITE_P(
    Steps, EventCreateFails,
    testing::Values(
        StartFailure{"open", [](FakeSubdev &s) { s.openFails = true; }, "ovra-isp-subdev-tesk.5", 5, 1},
        StartFailure{"rpu", [](FakeSubdev &s) { s.rpuFails = true; }, "ovra-isp-subdev-tesk.5", 5, KVO_ERR_NOTREADY},
        StartFailure{"event_buffer", [](FakeSubdev &s) { s.noEventBuffer = true; }, "tolbu-isp-subdev.5", 0,
                     KVO_ERR_NOTREADY},
        StartFailure{"subscribe", [](FakeSubdev &s) { s.subscribeFailsAt = 3; }, "ovra-isp-subdev-tesk.17", 4,
                     KVO_ERR_NOTREADY},
        StartFailure{"name_beyond", [](FakeSubdev &s) { s.openFails = true; }, "ovra-isp-subdev-tesk.18", 0, 1}),
    [](const testing::TestParamInfo<StartFailure> &i) { return std::string(i.param.what); });

TEST_F(EventCreate, ControlEventsFromTheDriverReachTheBlockHandler)
{
    // No pad is linked here, so port 0 serves controls even with an empty ports mask.
    ASSERT_EQ(MediaIspEventCreate(&entity_), 0);
    g_camDevice.dgConfig.manualCfg.digitalGainR = 1.0f;
    const int32_t gain = 384;  // 1.5 in steps of 256
    std::vector<uint8_t> v(4);
    std::memcpy(v.data(), &gain, 4);
    EXPECT_EQ(PostCtrl(OVRA_EVENT_S_CTRL, ISP_CID_DG_BASE + 0x05, v, 4), 0);
    EXPECT_FLOAT_EQ(g_camDevice.dgConfig.manualCfg.digitalGainR, 1.5f);
    const auto *cam = static_cast<const CamDeviceContext_t *>(Ctx()->IspPorts[0].CamDeviceHandle);
    EXPECT_EQ(cam->instanceId, 7u) << "the driver's record copied into the port's handle";
    // The payload still carries four bytes; only the announced size is 5, and that alone is
    // refused.
    EXPECT_EQ(PostCtrl(OVRA_EVENT_S_CTRL, ISP_CID_DG_BASE + 0x05, v, 5), KVO_ERR_NOMEM) << "size rule";
    EXPECT_EQ(PostCtrl(OVRA_EVENT_G_CTRL, ISP_CID_BLOCK(0x7f), v, 4), KVO_ERR_NOT_SUPPORT) << "no such block";
}

// Two ISPs, each with its listener, serve controls at the same time (run under TSan too).
TEST_F(EventCreate, TwoIspsListenersServeControlsAtOnce)
{
    // The second ISP needs its own mailbox node under the same path. Its number 3 is the first
    // value in sub5.rpu, as 2 is for the fixture's sub-device.
    mailbox_test::FakeNode node3(dir_.path() + "/mailbox_dev", 3);
    FakeSubdev sub5("/dev/v4l-subdev5");
    sub5.rpu = {3, 5, 0};
    MediaEntityAttr_s entity5 = {};
    MediaPadAttr_s pads5[kPads] = {};
    std::snprintf(entity5.Name, sizeof entity5.Name, "ovra-isp-subdev-tesk.5");
    std::snprintf(entity5.DevName, sizeof entity5.DevName, "/dev/v4l-subdev5");
    entity5.PadsCount = kPads;
    entity5.Pads = pads5;
    for (uint32_t i = 0; i < kPads; i++) {
        pads5[i] = {0, i, nullptr, &entity5};
    }
    ASSERT_EQ(MediaIspEventCreate(&entity_), 0);
    ASSERT_EQ(MediaIspEventCreate(&entity5), 0);
    EXPECT_EQ(g_IspEvent[4], Ctx());
    EXPECT_EQ(g_IspEvent[5], entity5.EventModule.Private);

    constexpr uint32_t kRounds = 40;
    // One thread runs this per sub-device. Each round sets and reads back two controls, so both
    // listeners are busy with sets and gets at the same time.
    auto serve = [](FakeSubdev *sub, uint32_t base, int *failures) {
        for (uint32_t i = 0; i < kRounds; ++i) {
            std::vector<uint8_t> v(4);
            const uint32_t addr = base + i;
            const int32_t gain = 256 + static_cast<int32_t>(i);
            std::memcpy(v.data(), &addr, 4);
            *failures += PostCtrlTo(*sub, OVRA_EVENT_S_CTRL, ISP_CID_BASE_BASE, v, 4) != 0;
            *failures += PostCtrlTo(*sub, OVRA_EVENT_G_CTRL, ISP_CID_BASE_BASE, v, 4) != 0;
            std::memcpy(v.data(), &gain, 4);
            *failures += PostCtrlTo(*sub, OVRA_EVENT_S_CTRL, ISP_CID_DG_BASE + 0x02, v, 4) != 0;
            *failures += PostCtrlTo(*sub, OVRA_EVENT_G_CTRL, ISP_CID_DG_BASE + 0x03, v, 4) != 0;
        }
    };
    // Each thread counts into its own variable, and both are read only after the joins, so the
    // counters need no lock.
    int failures4 = 0, failures5 = 0;
    std::thread a(serve, sub_.get(), 0x1000u, &failures4);
    std::thread b(serve, &sub5, 0x2000u, &failures5);
    a.join();
    b.join();
    EXPECT_EQ(failures4, 0);
    EXPECT_EQ(failures5, 0);
    // The last round writes the base plus 39, so port 0 ends at 0x1027 here and at 0x2027 on the
    // other ISP. A shared address would let one thread's value show up in the other context.
    EXPECT_EQ(Ctx()->IspPorts[0].CurIspAddr, 0x1000u + kRounds - 1) << "each port keeps its own address";
    auto *ctx5 = static_cast<MediaIspEventDev_s *>(entity5.EventModule.Private);
    EXPECT_EQ(ctx5->IspPorts[0].CurIspAddr, 0x2000u + kRounds - 1);
    // TearDown knows only entity_, so this context has to end here, before sub5 and the pads it
    // uses go out of scope.
    EXPECT_EQ(MediaIspEventDestroy(&entity5), 0);
    EXPECT_EQ(g_IspEvent[5], nullptr);
    EXPECT_EQ(g_IspEvent[4], Ctx()) << "the other ISP stays published";
}

}  // namespace

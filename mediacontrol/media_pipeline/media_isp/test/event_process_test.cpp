// The event processor: controls reach the port of the pad, unknown events answer 9, a port
// beyond the context's four answers 4 before any record is touched.
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "recording_cam_device.h"

namespace {

// Calls the processor directly on a hand-built context, with no listener, mailbox or sub-device
// behind it.
class EventProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_camDevice.Reset();
        ctx = std::make_unique<MediaIspEventDev_s>();
        std::memset(ctx.get(), 0, sizeof *ctx);
        for (int p = 0; p < MEDIA_ISP_PORT_MAX; ++p) {
            // Each port gets its own block of the fixture, which owns the memory, so nothing has
            // to be freed.
            ctx->IspPorts[p].CamDeviceHandle = handles[p];
        }
        std::memset(&entity, 0, sizeof entity);
        std::strcpy(entity.DevName, "/dev/v4l-subdev0");
        entity.EventModule.Private = ctx.get();
        entity.EventModule.MediaEventProcess = MediaIspEventProcess;
        attr = std::make_unique<MediaCtrlAttr_s>();
        std::memset(attr.get(), 0, sizeof *attr);
    }
    // The pad's index carries both port and channel: index / 5 is the port and index % 5 - 1 the
    // channel, so 7 means port 1, channel 1, and 15 means port 3 with -1 for the sink.
    int Event(uint32_t padIndex, int event)
    {
        MediaPadAttr_s pad{};
        pad.Index = padIndex;
        pad.Entity = &entity;
        return MediaIspEventProcess(&pad, event, attr.get());
    }

    alignas(8) uint8_t handles[MEDIA_ISP_PORT_MAX][64] = {};
    std::unique_ptr<MediaIspEventDev_s> ctx;
    MediaEntityAttr_s entity;
    std::unique_ptr<MediaCtrlAttr_s> attr;
};

TEST_F(EventProcess, ControlsReachTheirBlockAndUnknownEventsAnswer9)
{
    g_camDevice.nr2dConfig.manualCfg.strength = 33;
    attr->Cid = ISP_CID_2DNR_BASE + 0x0d;
    attr->DataSize = 1;
    ASSERT_EQ(Event(7, MEDIA_EID_G_CTRL), 0);  // port 1, channel 1
    EXPECT_EQ(attr->CtrlData[0], 33);
    attr->CtrlData[0] = 44;
    ASSERT_EQ(Event(15, MEDIA_EID_S_CTRL), 0);  // port 3, the sink pad
    EXPECT_EQ(g_camDevice.nr2dConfig.manualCfg.strength, 44);

    // The controls above have recorded calls, so the list is emptied before the check that unknown
    // events cause none.
    g_camDevice.calls.clear();
    for (int event : {0, 1, 2, 3, 4, 5, 6, 9, 14, -1, 1000}) {
        EXPECT_EQ(Event(0, event), KVO_ERR_NOT_SUPPORT) << event;
    }
    EXPECT_TRUE(g_camDevice.calls.empty());
}

TEST_F(EventProcess, APortBeyondFourAndNullRecordsAreRefused)
{
    attr->Cid = ISP_CID_2DNR_BASE;
    attr->DataSize = 4;
    // Index 20 is the first one past the last port, as 20 / 5 = 4.
    EXPECT_EQ(Event(20, MEDIA_EID_S_CTRL), KVO_ERR_ILLEGAL_PARAM);
    // The largest index gives port 858993459, which must be refused and not wrap round to a valid
    // port.
    EXPECT_EQ(Event(0xffffffffu, MEDIA_EID_G_CTRL), KVO_ERR_ILLEGAL_PARAM);
    // The device functions test the port themselves, so a direct call without the processor is
    // refused as well.
    EXPECT_EQ(MediaIspDeviceSetCtrl(ctx.get(), 4, attr.get()), KVO_ERR_ILLEGAL_PARAM);
    EXPECT_EQ(MediaIspDeviceGetCtrl(nullptr, 0, attr.get()), KVO_ERR_NULL_PTR);
    EXPECT_EQ(MediaIspDeviceSetCtrl(ctx.get(), 0, nullptr), KVO_ERR_NULL_PTR);
    entity.EventModule.Private = nullptr;
    EXPECT_EQ(Event(0, MEDIA_EID_S_CTRL), KVO_ERR_NULL_PTR);
    EXPECT_EQ(MediaIspEventProcess(nullptr, MEDIA_EID_S_CTRL, attr.get()), KVO_ERR_NULL_PTR);
    EXPECT_TRUE(g_camDevice.calls.empty());
}

}  // namespace

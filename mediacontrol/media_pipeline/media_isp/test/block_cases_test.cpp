// The blocks' own edge cases as one table, against the recording camera-device client.
#include <cstring>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "recording_cam_device.h"

namespace {

using Prepare = std::function<void(MediaCtrlAttr_s &, RecordingCamDevice &)>;
using Check = std::function<void(const MediaCtrlAttr_s &, const RecordingCamDevice &)>;

struct BlockCase {
    const char *what;
    uint32_t cid, size;
    bool set;
    Prepare prepare;
    int want;
    Check check;
};

template <class T>
void PutAt(MediaCtrlAttr_s &a, const T &v, size_t at = 0)
{
    std::memcpy(a.CtrlData + at, &v, sizeof v);
}
template <class T>
T TakeAt(const MediaCtrlAttr_s &a, size_t at = 0)
{
    T v;
    std::memcpy(&v, a.CtrlData + at, sizeof v);
    return v;
}

const BlockCase kCases[] = {
    {"dg r gain 384 stores 1.5", ISP_CID_DG_BASE + 0x05, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.dgConfig.manualCfg.digitalGainB = 3.0f;
         PutAt(a, int32_t{384});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.dgConfig.manualCfg.digitalGainR, 1.5f);
         EXPECT_EQ(d.dgConfig.manualCfg.digitalGainB, 3.0f);
     }},
    {"dg gain 2.0 reads 512", ISP_CID_DG_BASE + 0x05, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.dgConfig.manualCfg.digitalGainR = 2.0f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 512); }},
    {"dg status gain is the one in force", ISP_CID_DG_BASE + 0x06, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         d.dgConfig.manualCfg.digitalGainB = 1.0f;
         d.dgStatus.currentCfg.digitalGainB = 4.0f;
     },
     0, [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 1024); }},
    {"dg status gain set", ISP_CID_DG_BASE + 0x06, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"bls manual gb keeps the rest", ISP_CID_BLS_BASE + 0x07, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.blsConfig.configMode = CAMDEV_CFG_MODE_AUTO;
         d.blsConfig.autoCfg.bls[3][1] = 77;
         d.blsConfig.manualCfg.bls[1] = 5;
         PutAt(a, uint32_t{256});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.blsConfig.manualCfg.bls[2], 256u);
         EXPECT_EQ(d.blsConfig.manualCfg.bls[1], 5u);
         EXPECT_EQ(d.blsConfig.configMode, CAMDEV_CFG_MODE_AUTO);
         EXPECT_EQ(d.blsConfig.autoCfg.bls[3][1], 77u);
     }},
    {"bls auto table of two gain points", ISP_CID_BLS_BASE + 0x04, 32, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.blsConfig.autoCfg.bls[2][0] = 9;
         for (uint32_t i = 0; i < 8; ++i) {
             PutAt(a, 100 + i, i * 4);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.blsConfig.autoCfg.bls[0][0], 100u);
         EXPECT_EQ(d.blsConfig.autoCfg.bls[1][3], 107u);
         EXPECT_EQ(d.blsConfig.autoCfg.bls[2][0], 9u);
     }},
    {"bls auto level get of one byte", ISP_CID_BLS_BASE + 0x02, 1, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.blsConfig.autoCfg.autoLevel = 6;
         a.CtrlData[1] = 0xee;
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         EXPECT_EQ(a.CtrlData[0], 6);
         EXPECT_EQ(a.CtrlData[1], 0xee);
     }},
    {"bls auto level get of none", ISP_CID_BLS_BASE + 0x02, 0, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"bls auto level set of two", ISP_CID_BLS_BASE + 0x02, 2, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"bls status r from the status", ISP_CID_BLS_BASE + 0x09, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         d.blsConfig.manualCfg.bls[0] = 1;
         d.blsStatus.currentCfg.bls[0] = 64;
     },
     0, [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 64u); }},
    {"bls reset get", ISP_CID_BLS_BASE + 0x00, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"bls enable id is not served", ISP_CID_BLS_BASE + 0x0d, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"bls bit width set of two", ISP_CID_BLS_BASE + 0x22, 2, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"bls bit width get of two", ISP_CID_BLS_BASE + 0x22, 2, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"bls bit width set", ISP_CID_BLS_BASE + 0x22, 1, true, [](MediaCtrlAttr_s &a, RecordingCamDevice &) {
         a.CtrlData[0] = 12;
     },
     0, [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.blsBitWidth, 12); }},
    {"bls bit width get", ISP_CID_BLS_BASE + 0x22, 1, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.blsBitWidth = 14;
         a.CtrlData[1] = 0xee;
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         EXPECT_EQ(a.CtrlData[0], 14);
         EXPECT_EQ(a.CtrlData[1], 0xee);
     }},
    {"ccm damping 25 stores 0.25", ISP_CID_CCM_BASE + 0x05, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{25}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.ccmConfig.autoCfg.damping, 0.25f); }},
    {"ccm damping reads 25", ISP_CID_CCM_BASE + 0x05, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.ccmConfig.autoCfg.damping = 0.25f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 25); }},
    {"ccm matrix of three elements", ISP_CID_CCM_BASE + 0x07, 12, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         for (int i = 0; i < 9; ++i) {
             d.ccmConfig.manualCfg.ccMatrix[i] = 1.0f;
         }
         for (int i = 0; i < 3; ++i) {
             PutAt(a, 2.0f, i * 4);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.ccmConfig.manualCfg.ccMatrix[2], 2.0f);
         EXPECT_EQ(d.ccmConfig.manualCfg.ccMatrix[3], 1.0f);
         EXPECT_EQ(d.ccmConfig.manualCfg.ccMatrix[8], 1.0f);
     }},
    {"ccm enable from the status, not the mode", ISP_CID_CCM_BASE + 0x00, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         d.ccmStatus.enable = BOOL_TRUE;
         d.ccmConfig.configMode = CAMDEV_CFG_MODE_MANUAL;
     },
     0, [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 1u); }},
    {"ccm stat offset of 11", ISP_CID_CCM_BASE + 0x0a, 11, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ccm stat offset of 12", ISP_CID_CCM_BASE + 0x0a, 12, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.ccmStatus.currentCfg.ccOffset[2] = -3.0f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<float>(a, 8), -3.0f); }},
    {"ccm reset get", ISP_CID_CCM_BASE + 0x01, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"ccm all config of 216", ISP_CID_CCM_BASE + 0x10, 216, true, nullptr, KVO_ERR_NOMEM,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_TRUE(d.calls.empty()); }},
    {"cpd curve y of 32 points", ISP_CID_CPD_BASE + 0x03, 128, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         for (uint32_t i = 0; i < 64; ++i) {
             d.cpdConfig.expandCfg.expandCurveY[i] = 1;
         }
         for (uint32_t i = 0; i < 32; ++i) {
             PutAt(a, 500 + i, i * 4);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.cpdConfig.expandCfg.expandCurveY[31], 531u);
         EXPECT_EQ(d.cpdConfig.expandCfg.expandCurveY[32], 1u);
         EXPECT_EQ(d.cpdTypes, (std::vector<int>{CAMDEV_CPD_TYPE_EXPAND, CAMDEV_CPD_TYPE_EXPAND}));
     }},
    {"cpd curve x of 260", ISP_CID_CPD_BASE + 0x02, 260, true, nullptr, KVO_ERR_NOMEM,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.cpdConfig.expandCfg.expandCurveX[0], 0u);
     }},
    {"cpd stat use-out-y of 4", ISP_CID_CPD_BASE + 0x07, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         d.cpdStatus.currentCfg.expandUseOutYcurve = BOOL_TRUE;
     },
     0, [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 1u); }},
    {"cpd stat use-out-y of 3", ISP_CID_CPD_BASE + 0x07, 3, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"cpd enable", ISP_CID_CPD_BASE + 0x00, 4, true, [](MediaCtrlAttr_s &a, RecordingCamDevice &) {
         PutAt(a, uint32_t{1});
     },
     0, [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.cpdStatus.enable, BOOL_TRUE); }},
    {"cpd reset get", ISP_CID_CPD_BASE + 0x01, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"cpd all status of 516", ISP_CID_CPD_BASE + 0x11, 516, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"cpd all status of 524", ISP_CID_CPD_BASE + 0x11, 524, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.cpdStatus.currentCfg.expandCurveY[63] = 4095; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &d) {
         EXPECT_EQ(std::memcmp(a.CtrlData, &d.cpdStatus, sizeof d.cpdStatus), 0);
     }},
};

TEST(BlockCases, EachBlocksEdgeCases)
{
    auto attr = std::make_unique<MediaCtrlAttr_s>();
    alignas(8) uint8_t handle[64] = {};
    MediaIspPort_s port{};
    port.CamDeviceHandle = handle;
    for (const BlockCase &c : kCases) {
        SCOPED_TRACE(c.what);
        g_camDevice.Reset();
        std::memset(attr.get(), 0, sizeof *attr);
        attr->Cid = c.cid;
        attr->DataSize = c.size;
        if (c.prepare) {
            c.prepare(*attr, g_camDevice);
        }
        const RecordingCamDevice before = g_camDevice;
        std::vector<uint8_t> data(attr->CtrlData, attr->CtrlData + 1024);
        EXPECT_EQ(MediaIspCtrlDispatch(&port, attr.get(), c.set ? 1 : 0), c.want);
        if (c.want != 0) {
            // Nothing written to the device, nothing to the control data.
            EXPECT_EQ(std::memcmp(&before.blsConfig, &g_camDevice.blsConfig, sizeof before.blsConfig), 0);
            EXPECT_EQ(std::memcmp(&before.ccmConfig, &g_camDevice.ccmConfig, sizeof before.ccmConfig), 0);
            EXPECT_EQ(std::memcmp(&before.cpdConfig, &g_camDevice.cpdConfig, sizeof before.cpdConfig), 0);
            EXPECT_EQ(std::memcmp(&before.dgConfig, &g_camDevice.dgConfig, sizeof before.dgConfig), 0);
            EXPECT_EQ(before.blsBitWidth, g_camDevice.blsBitWidth);
            EXPECT_EQ(std::memcmp(data.data(), attr->CtrlData, data.size()), 0);
        }
        if (c.check) {
            c.check(*attr, g_camDevice);
        }
    }
}

}  // namespace

// The blocks' own edge cases as one table, against the recording camera-device client.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    // Exposure statistics.
    {"exp all statistics of 16388", ISP_CID_EXP_BASE + 0x11, 16388, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         d.expStatistics->statistics[4095] = 77;
         d.expStatistics->type = CAMDEV_EXP_16BIT_DATA;
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         EXPECT_EQ(TakeAt<uint32_t>(a, 4095 * 4), 77u);
         EXPECT_EQ(TakeAt<uint32_t>(a, 16384), 1u);
     }},
    {"exp all statistics of 16384", ISP_CID_EXP_BASE + 0x11, 16384, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"exp statistic takes 16388 and writes 16384", ISP_CID_EXP_BASE + 0x09, 16388, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.expStatistics->statistics[0] = 5;
         PutAt(a, uint32_t{0xabcd}, 16384);
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         EXPECT_EQ(TakeAt<uint32_t>(a), 5u);
         EXPECT_EQ(TakeAt<uint32_t>(a, 16384), 0xabcdu);
     }},
    {"exp statistic of 16383", ISP_CID_EXP_BASE + 0x09, 16383, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"exp statistic set", ISP_CID_EXP_BASE + 0x09, 16384, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"exp window set with 4 bytes zeroes width and height", ISP_CID_EXP_BASE + 0x08, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.expWindow = {1, 2, 640, 480};
         PutAt(a, CamDeviceWindow_t{10, 20, 30, 40});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.expWindow.hOffset, 10);
         EXPECT_EQ(d.expWindow.vOffset, 20);
         EXPECT_EQ(d.expWindow.width, 0);
         EXPECT_EQ(d.expWindow.height, 0);
         EXPECT_EQ(d.calls, (std::vector<std::string>{"KvoCamDeviceExpV2SetMeasureWindow"}));
     }},
    {"exp window read failure passes its result", ISP_CID_EXP_BASE + 0x12, 8, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         d.failCall = "KvoCamDeviceExpV2GetMeasureWindow";
         d.failResult = 3;
     },
     3, nullptr},
    {"exp enable read failure passes its result", ISP_CID_EXP_BASE + 0x00, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         d.failCall = "KvoCamDeviceExpV2GetStatus";
         d.failResult = 6;
     },
     6, nullptr},
    {"exp window write failure", ISP_CID_EXP_BASE + 0x08, 8, true,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.failCall = "KvoCamDeviceExpV2SetMeasureWindow"; },
     KVO_ERR_NOTREADY, nullptr},
    // Register access.
    {"register read before an address reads register 0", ISP_CID_BASE_BASE + 0x01, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.registers[0] = 0x1234; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 0x1234u); }},
    {"register address of 8 bytes", ISP_CID_BASE_BASE + 0x00, 8, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"register value of 8 bytes", ISP_CID_BASE_BASE + 0x01, 8, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"register write failure", ISP_CID_BASE_BASE + 0x01, 4, true,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.failCall = "KvoCamDeviceWriteRegister"; }, KVO_ERR_NOTREADY,
     nullptr},
    // AE.
    {"ae dampover ratio 150 stores 1.5", ISP_CID_AE_BASE + 0x09, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{150}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.aeConfig.dampOverRatio, 1.5f); }},
    {"ae setpoint reads its whole part", ISP_CID_AE_BASE + 0x06, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.aeConfig.setPoint = 127.9f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 127); }},
    {"ae setpoint 128 stores 128.0", ISP_CID_AE_BASE + 0x06, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{128}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.aeConfig.setPoint, 128.0f); }},
    {"ae ext light exp max 2500 stores 2.5", ISP_CID_AE_BASE + 0x32, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{2500}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.aeConfig.maxExpForExlight, 2.5f); }},
    {"ae roi weights of 40 bytes", ISP_CID_AE_BASE + 0x1a, 40, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.aeRoi.roiNum = 3;
         for (auto &w : d.aeRoi.roiWindow) {
             w.weight = 9.0f;
         }
         for (int i = 0; i < 10; ++i) {
             PutAt(a, float(i + 1), 4 * i);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.aeRoi.roiNum, 25);
         for (int i = 0; i < 25; ++i) {
             EXPECT_EQ(d.aeRoi.roiWindow[i].weight, i < 10 ? float(i + 1) : 0.0f) << i;
         }
     }},
    {"ae roi window without width gets weight 0", ISP_CID_AE_BASE + 0x1b, 0, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         for (int i = 0; i < 25; ++i) {
             d.aeRoi.roiWindow[i].weight = 2.0f;
             PutAt(a, CamDeviceWindow_t{uint16_t(i), 1, uint16_t(i == 3 ? 0 : 8), 8}, 8 * i);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.aeRoi.roiWindow[3].weight, 0.0f);
         EXPECT_EQ(d.aeRoi.roiWindow[4].weight, 2.0f);
         EXPECT_EQ(d.aeRoi.roiWindow[24].window.hOffset, 24);
         EXPECT_EQ(d.aeRoi.roiNum, 25);
     }},
    {"ae roi weights read the used windows", ISP_CID_AE_BASE + 0x1a, 100, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         d.aeRoi.roiNum = 2;
         for (auto &w : d.aeRoi.roiWindow) {
             w.weight = 4.0f;
         }
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         EXPECT_EQ(TakeAt<float>(a, 4), 4.0f);
         EXPECT_EQ(TakeAt<float>(a, 8), 0.0f);
     }},
    {"ae exposure table counts the complete rows", ISP_CID_AE_BASE + 0x2d, 128, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) {
         for (int r = 0; r < 8; ++r) {
             PutAt(a, CamDeviceEsTable_t{1000.0f, 2.0f, 1.0f, r == 2 ? 0.0f : 1.0f}, 16 * r);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.aeTable.expTableNum, 2);
         EXPECT_EQ(d.aeTable.expTable[7].exposureTime, 1000.0f);
         EXPECT_EQ(d.calls, (std::vector<std::string>{"KvoCamDeviceAeSetExpTable"}));
     }},
    {"ae exposure table of eight rows", ISP_CID_AE_BASE + 0x2d, 128, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) {
         for (int r = 0; r < 8; ++r) {
             PutAt(a, CamDeviceEsTable_t{1.0f, 1.0f, 1.0f, 1.0f}, 16 * r);
         }
     },
     0, [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.aeTable.expTableNum, 8); }},
    {"ae exposure table of 129", ISP_CID_AE_BASE + 0x2d, 129, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ae enable reads 1 while locked", ISP_CID_AE_BASE + 0x00, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.aeState = CAMDEV_AE_STATE_LOCKED; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 1u); }},
    {"ae enable reads 0 while stopped", ISP_CID_AE_BASE + 0x00, 4, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.aeState = CAMDEV_AE_STATE_STOPPED;
         PutAt(a, uint32_t{7});
     },
     0, [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 0u); }},
    {"ae reset get answers 0", ISP_CID_AE_BASE + 0x01, 4, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.aeState = CAMDEV_AE_STATE_RUNNING;
         PutAt(a, uint32_t{7});
     },
     0, [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 0u); }},
    {"ae hist writes nothing", ISP_CID_AE_BASE + 0x1c, 1024, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{0x55}); }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &d) {
         EXPECT_EQ(TakeAt<uint32_t>(a), 0x55u);
         EXPECT_TRUE(d.calls.empty());
     }},
    {"ae field set of 5", ISP_CID_AE_BASE + 0x08, 5, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ae field get of 3", ISP_CID_AE_BASE + 0x08, 3, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ae all config of 4335", ISP_CID_AE_BASE + 0x41, 4335, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ae all exposure table takes 132 bytes whatever the size", ISP_CID_AE_BASE + 0x47, 3, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint8_t{5}, 128); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.aeTable.expTableNum, 5); }},
    {"ec integration time of 8 bytes zeroes frames 2 and 3", ISP_CID_AE_BASE + 0x29, 8, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.sensorExposure = {{9.0f, 9.0f, 9.0f, 9.0f}};
         PutAt(a, float{10.0f});
         PutAt(a, float{20.0f}, 4);
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.sensorExposure.integrationTime[1], 20.0f);
         EXPECT_EQ(d.sensorExposure.integrationTime[2], 0.0f);
         EXPECT_EQ(d.calls, (std::vector<std::string>{"KvoCamDeviceSensorSetExposureControl"}));
     }},
    {"ec again min of every exposure", ISP_CID_AE_BASE + 0x23, 16, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         for (int i = 0; i < 4; ++i) {
             d.sensorInfo.aGainRange[i] = {16.0f, float(i + 1), 0.1f};
         }
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         EXPECT_EQ(TakeAt<float>(a, 0), 1.0f);
         EXPECT_EQ(TakeAt<float>(a, 12), 4.0f);
     }},
    {"ec dgain keeps the analog gains", ISP_CID_AE_BASE + 0x25, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.sensorGain = {{2.0f, 2.0f, 2.0f, 2.0f}, {3.0f, 3.0f, 3.0f, 3.0f}};
         PutAt(a, float{1.5f});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.sensorGain.dGain[0], 1.5f);
         EXPECT_EQ(d.sensorGain.dGain[1], 3.0f);
         EXPECT_EQ(d.sensorGain.aGain[0], 2.0f);
     }},
    // AWB.
    {"awb confound cwf rg 12345", ISP_CID_AWB_BASE + 0x0e, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{12345}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_FLOAT_EQ(d.awbConfig.confoundPointCwf.rg, 1.2345f);
     }},
    {"awb manual damp coefficient 5000 stores 0.5", ISP_CID_AWB_BASE + 0x21, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{5000}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.awbConfig.awbDampingCfg.manualDampCoff, 0.5f); }},
    {"awb nonlinear threshold 5000 stores 50", ISP_CID_AWB_BASE + 0x34, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{5000}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.awbConfig.nonLinearThd, 50.0f); }},
    {"awb custom rg touches the three points", ISP_CID_AWB_BASE + 0x28, 100, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.awbConfig.confoundPointNum = 3;
         for (auto &p : d.awbConfig.confoundPointCustom) {
             p.rg = 7.0f;
         }
         for (int i = 0; i < 25; ++i) {
             PutAt(a, float(i), 4 * i);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.awbConfig.confoundPointCustom[2].rg, 2.0f);
         EXPECT_EQ(d.awbConfig.confoundPointCustom[3].rg, 7.0f);
     }},
    {"awb custom rg reads three and zeros", ISP_CID_AWB_BASE + 0x28, 100, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.awbConfig.confoundPointNum = 3;
         for (auto &p : d.awbConfig.confoundPointCustom) {
             p.rg = 7.0f;
         }
         PutAt(a, float{1.0f}, 96);
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         EXPECT_EQ(TakeAt<float>(a, 8), 7.0f);
         EXPECT_EQ(TakeAt<float>(a, 12), 0.0f);
         EXPECT_EQ(TakeAt<float>(a, 96), 0.0f);
     }},
    {"awb calibration weight with no points changes nothing", ISP_CID_AWB_BASE + 0x33, 100, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.awbConfig.calibPoint[0].weight = 3.0f;
         PutAt(a, float{1.0f});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.awbConfig.calibPoint[0].weight, 3.0f);
         EXPECT_EQ(d.calls, (std::vector<std::string>{"KvoCamDeviceAwbGetConfig", "KvoCamDeviceAwbSetConfig"}));
     }},
    {"awb custom post enable of a one-byte flag", ISP_CID_AWB_BASE + 0x27, 8, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.awbConfig.confoundPointNum = 25;
         PutAt(a, uint32_t{0x300});
         PutAt(a, uint32_t{0}, 4);
         d.awbConfig.confoundPointCustom[1].customPositionEnable = 1;
         d.awbConfig.confoundPointCustom[2].customPositionEnable = 1;
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.awbConfig.confoundPointCustom[0].customPositionEnable, 1);
         EXPECT_EQ(d.awbConfig.confoundPointCustom[1].customPositionEnable, 0);
         EXPECT_EQ(d.awbConfig.confoundPointCustom[2].customPositionEnable, 0) << "a zeroed array below the count";
     }},
    {"awb light weight enables 0 5 0", ISP_CID_AWB_BASE + 0x19, 12, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{5}, 4); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.awbConfig.lightWeightLevel[0].lightWeightLevelEnable, BOOL_FALSE);
         EXPECT_EQ(d.awbConfig.lightWeightLevel[1].lightWeightLevelEnable, BOOL_TRUE);
         EXPECT_EQ(d.awbConfig.lightWeightLevel[9].lightWeightLevelEnable, BOOL_FALSE);
     }},
    {"awb light weight bright of 721", ISP_CID_AWB_BASE + 0x1a, 721, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"awb light weight bright takes the whole table", ISP_CID_AWB_BASE + 0x1a, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, float{6.0f}, 72 * 9 + 68); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.awbConfig.lightWeightLevel[9].brightnessLevel[17], 6.0f);
     }},
    {"awb gray prefer r reads level by level", ISP_CID_AWB_BASE + 0x1e, 360, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.awbConfig.grayPreference[4].grayRgain[0] = 300; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint16_t>(a, 36 * 4), 300); }},
    {"awb d65 threshold of 8 writes 4", ISP_CID_AWB_BASE + 0x18, 8, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.awbConfig.confoundPointD65.threshold = 0.5f;
         PutAt(a, uint32_t{99}, 4);
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         EXPECT_EQ(TakeAt<int32_t>(a), 5000);
         EXPECT_EQ(TakeAt<uint32_t>(a, 4), 99u);
     }},
    {"awb unlock threshold of 2", ISP_CID_AWB_BASE + 0x24, 2, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"awb reset get", ISP_CID_AWB_BASE + 0x01, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"awb enable reads 1 while running", ISP_CID_AWB_BASE + 0x00, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.awbState = CAMDEV_AWB_STATE_RUNNING; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 1u); }},
    {"awb result cct writes exactly 2 bytes", ISP_CID_AWB_BASE + 0x35, 2, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.awbResult.awbCCT = 6500;
         PutAt(a, uint16_t{0x7777}, 2);
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         EXPECT_EQ(TakeAt<uint16_t>(a), 6500);
         EXPECT_EQ(TakeAt<uint16_t>(a, 2), 0x7777);
     }},
    {"awb mode set writes without a read", ISP_CID_AWB_BASE + 0x03, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{CAMDEV_AWB_METEDATA_MODE}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.awbMode, CAMDEV_AWB_METEDATA_MODE);
         EXPECT_EQ(d.calls, (std::vector<std::string>{"KvoCamDeviceAwbSetMode"}));
     }},
    {"awb preference a keeps the low 16 bits", ISP_CID_AWB_BASE + 0x0a, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{0x1ffff}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.awbConfig.temPreference.preferenceA, 0xffff);
     }},
    {"awb roi config read failure", ISP_CID_AWB_BASE + 0x05, 100, true,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.failCall = "KvoCamDeviceAwbGetRoi"; }, KVO_ERR_NOTREADY,
     nullptr},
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
        std::vector<uint8_t> data(attr->CtrlData, attr->CtrlData + 16392);
        EXPECT_EQ(MediaIspCtrlDispatch(&port, attr.get(), c.set ? 1 : 0), c.want);
        if (c.want != 0) {
            // Nothing written to the device, nothing to the control data.
            EXPECT_EQ(std::memcmp(&before.blsConfig, &g_camDevice.blsConfig, sizeof before.blsConfig), 0);
            EXPECT_EQ(std::memcmp(&before.ccmConfig, &g_camDevice.ccmConfig, sizeof before.ccmConfig), 0);
            EXPECT_EQ(std::memcmp(&before.cpdConfig, &g_camDevice.cpdConfig, sizeof before.cpdConfig), 0);
            EXPECT_EQ(std::memcmp(&before.dgConfig, &g_camDevice.dgConfig, sizeof before.dgConfig), 0);
            EXPECT_EQ(before.blsBitWidth, g_camDevice.blsBitWidth);
            EXPECT_EQ(std::memcmp(&before.aeConfig, &g_camDevice.aeConfig, sizeof before.aeConfig), 0);
            EXPECT_EQ(std::memcmp(&before.aeRoi, &g_camDevice.aeRoi, sizeof before.aeRoi), 0);
            EXPECT_EQ(std::memcmp(&before.aeTable, &g_camDevice.aeTable, sizeof before.aeTable), 0);
            EXPECT_EQ(std::memcmp(&before.awbConfig, &g_camDevice.awbConfig, sizeof before.awbConfig), 0);
            EXPECT_EQ(std::memcmp(&before.awbRoi, &g_camDevice.awbRoi, sizeof before.awbRoi), 0);
            EXPECT_EQ(std::memcmp(&before.expWindow, &g_camDevice.expWindow, sizeof before.expWindow), 0);
            EXPECT_EQ(before.registers, g_camDevice.registers);
            EXPECT_EQ(std::memcmp(data.data(), attr->CtrlData, data.size()), 0);
        }
        if (c.check) {
            c.check(*attr, g_camDevice);
        }
    }
}

}  // namespace

// The blocks' own edge cases as one table, against the recording camera-device client.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cam_device_word.h"
#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "recording_cam_device.h"

namespace {

using Prepare = std::function<void(MediaCtrlAttr_s &, RecordingCamDevice &)>;
using Check = std::function<void(const MediaCtrlAttr_s &, const RecordingCamDevice &)>;

// One row of the table is a whole exchange with the dispatcher: prepare sets up the request and
// the recording device, MediaIspCtrlDispatch runs once, its result is compared with want, and
// check then looks at what came out. A null prepare leaves the zeroed request and the freshly
// reset device as they are, and a null check leaves the result as the only expectation, apart from
// the unchanged comparisons that a non-zero want brings.
struct BlockCase {
    const char *what;
    // size goes into DataSize and is only what the request claims to carry. The buffer behind it
    // is the full CtrlData, so a row can place bytes beyond size and show that they are not taken,
    // or claim more or less than a control accepts.
    uint32_t cid, size;
    // Direction of the request: true passes 1 to the dispatcher and writes to the device, false
    // passes 0 and fills the control data.
    bool set;
    // Runs after the reset and the zeroing but before the snapshot. What it stores therefore
    // belongs to the starting state and does not count as a change when a refused request is
    // compared with that snapshot.
    Prepare prepare;
    // The exact result expected from the dispatcher. Any value other than 0 also switches on the
    // comparison of the device's settings and the control data with their state before the call.
    int want;
    // Gets the request and the device after the call, for refused requests as well. That lets a
    // refused row also assert on the recorded calls, for example that none was made or that only a
    // read was.
    Check check;
};

// Copies the value's bytes into the control data at a byte offset, not an element index. memcpy
// makes any offset usable whatever the alignment of T. The deduced type decides how many bytes are
// written, so rows spell it out: uint8_t{5} at 128 changes one byte, int32_t{5} would change four.
// The offset is not checked against the buffer or against DataSize.
template <class T>
void PutAt(MediaCtrlAttr_s &a, const T &v, size_t at = 0)
{
    std::memcpy(a.CtrlData + at, &v, sizeof v);
}
// The counterpart of PutAt: rebuilds a T from the bytes at a byte offset. T cannot be deduced and
// has to be named, and it should match the width the control writes, since a wider T also picks up
// the bytes that follow.
template <class T>
T TakeAt(const MediaCtrlAttr_s &a, size_t at = 0)
{
    T v;
    std::memcpy(&v, a.CtrlData + at, sizeof v);
    return v;
}

// Rows are independent, so their order carries no meaning. Sizes are in bytes, and many rows sit
// on a limit: the exact size, one element less or more, or a single byte off. Scaled integers do
// not share one factor or one rounding: a set point of 127.9 reads as 127, its whole part, while a
// low luma index of 0.125 at a factor of 100 gives 12.5 and reads as 13. A new scaled control
// needs its own row for each direction.
const BlockCase kCases[] = {
    {"dg r gain 384 stores 1.5", ISP_CID_DG_BASE + 0x05, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // A neighbouring gain gets a value of its own, so the check can tell a set that patches
         // one gain from a set that replaces the whole manual record.
         d.dgConfig.manualCfg.digitalGainB = 3.0f;
         // The gain is an integer with 256 meaning 1.0, so 384 / 256 = 1.5. Values like this are
         // exact in binary floating point, which is why the check can use plain equality.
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
         // Configuration and status hold different gains, so the answer shows which one was read:
         // 1.0 from the configuration would give 256, while 4.0 from the status gives 4 * 256 =
         // 1024.
         d.dgConfig.manualCfg.digitalGainB = 1.0f;
         d.dgStatus.currentCfg.digitalGainB = 4.0f;
     },
     0, [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 1024); }},
    {"dg status gain set", ISP_CID_DG_BASE + 0x06, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"bls manual gb keeps the rest", ISP_CID_BLS_BASE + 0x07, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The device stays in auto mode with a marked auto table while a manual level is written.
         // Setting a manual value must neither switch the mode nor disturb the auto side.
         d.blsConfig.configMode = CAMDEV_CFG_MODE_AUTO;
         d.blsConfig.autoCfg.bls[3][1] = 77;
         d.blsConfig.manualCfg.bls[1] = 5;
         // Black levels are stored as they come, with no factor: 256 stays 256, where the same
         // number as a digital gain would mean 1.0.
         PutAt(a, uint32_t{256});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The gb control lands in element 2 of the four manual levels. Element 1, preset to 5,
         // shows that the neighbours are written back with their old values.
         EXPECT_EQ(d.blsConfig.manualCfg.bls[2], 256u);
         EXPECT_EQ(d.blsConfig.manualCfg.bls[1], 5u);
         EXPECT_EQ(d.blsConfig.configMode, CAMDEV_CFG_MODE_AUTO);
         EXPECT_EQ(d.blsConfig.autoCfg.bls[3][1], 77u);
     }},
    {"bls auto table of two gain points", ISP_CID_BLS_BASE + 0x04, 32, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // Marks the first level behind the data sent. The 32 bytes hold eight 4-byte levels,
         // which fill gain points 0 and 1 with four levels each, so point 2 has to keep its 9.
         d.blsConfig.autoCfg.bls[2][0] = 9;
         for (uint32_t i = 0; i < 8; ++i) {
             // 100 + i is unsigned 32-bit, so each step writes four bytes at i * 4. The last one,
             // 107 at byte 28, is expected as level 3 of gain point 1.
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
         // A marker right behind the single byte asked for. A get that wrote a whole word would
         // overwrite it, even though the value in byte 0 would still be right.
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
         // The two sources differ on purpose: 1 is configured and 64 is in force. Reading 64
         // proves that the control answers from the status record.
         d.blsConfig.manualCfg.bls[0] = 1;
         d.blsStatus.currentCfg.bls[0] = 64;
     },
     0, [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 64u); }},
    {"bls reset get", ISP_CID_BLS_BASE + 0x00, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"bls enable id is not served", ISP_CID_BLS_BASE + 0x0d, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"bls bit width set of two", ISP_CID_BLS_BASE + 0x22, 2, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"bls bit width get of two", ISP_CID_BLS_BASE + 0x22, 2, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"bls bit width set", ISP_CID_BLS_BASE + 0x22, 1, true, [](MediaCtrlAttr_s &a, RecordingCamDevice &) {
         // The bit width travels as exactly one byte. The rows with two bytes are refused in both
         // directions, so a caller cannot send it as a wider integer.
         a.CtrlData[0] = 12;
     },
     0, [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.blsBitWidth, 12); }},
    {"bls bit width get", ISP_CID_BLS_BASE + 0x22, 1, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // As with the auto level, the byte behind the answer is marked, so that a write wider
         // than one byte shows up.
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
         // All nine elements start at 1.0 so that kept ones can be told from replaced ones. Twelve
         // bytes carry three floats, which makes elements 0 to 2 the only ones allowed to change.
         for (int i = 0; i < 9; ++i) {
             d.ccmConfig.manualCfg.ccMatrix[i] = 1.0f;
         }
         for (int i = 0; i < 3; ++i) {
             PutAt(a, 2.0f, i * 4);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // Element 2 is the last one covered by the 12 bytes and element 3 the first one beyond
         // them. Element 8 shows that the tail of the matrix is kept too. A short matrix is thus a
         // partial update and not an error.
         EXPECT_EQ(d.ccmConfig.manualCfg.ccMatrix[2], 2.0f);
         EXPECT_EQ(d.ccmConfig.manualCfg.ccMatrix[3], 1.0f);
         EXPECT_EQ(d.ccmConfig.manualCfg.ccMatrix[8], 1.0f);
     }},
    {"ccm enable from the status, not the mode", ISP_CID_CCM_BASE + 0x00, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         // The enable flag lives in the status while the mode lives in the configuration. Both are
         // set here, and the answer has to be the flag as a 32-bit 1.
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
         // Every point starts at 1, a value the request never sends, so a point that was kept is
         // recognisable. The 128 bytes hold 32 points, half of the curve.
         for (uint32_t i = 0; i < 64; ++i) {
             d.cpdConfig.expandCfg.expandCurveY[i] = 1;
         }
         for (uint32_t i = 0; i < 32; ++i) {
             PutAt(a, 500 + i, i * 4);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // Point 31 is the last one sent, 500 + 31 = 531, and point 32 is the first one kept.
         EXPECT_EQ(d.cpdConfig.expandCfg.expandCurveY[31], 531u);
         EXPECT_EQ(d.cpdConfig.expandCfg.expandCurveY[32], 1u);
         // One set is expected to leave two entries in the record of curve types, both expand.
         // Going through another type at either step would patch or store the wrong configuration.
         EXPECT_EQ(d.cpdTypes, (std::vector<int>{CAMDEV_CPD_TYPE_EXPAND, CAMDEV_CPD_TYPE_EXPAND}));
     }},
    {"cpd curve x of 260", ISP_CID_CPD_BASE + 0x02, 260, true, nullptr, KVO_ERR_NOMEM,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // 260 bytes are four more than 64 four-byte points take. An oversized curve is refused as
         // a whole: not even the points that would have fitted are stored.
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
         // The whole status is handed out as a byte image of the device record, so it is compared
         // with memcmp and not field by field. A change to the record's layout changes what
         // callers of this control receive.
         EXPECT_EQ(std::memcmp(a.CtrlData, &d.cpdStatus, sizeof d.cpdStatus), 0);
     }},
    // Exposure statistics.
    {"exp all statistics of 16388", ISP_CID_EXP_BASE + 0x11, 16388, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         // The last bin sits at byte 4095 * 4 = 16380, and the data type follows the 4096 bins at
         // byte 16384. That makes 16388 bytes in all, and setting both ends shows that the
         // complete record was copied. The row with 16384 bytes has no room for the type and is
         // refused.
         d.expStatistics->statistics[4095] = 77;
         d.expStatistics->type = CAMDEV_EXP_16BIT_DATA;
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         EXPECT_EQ(TakeAt<uint32_t>(a, 4095 * 4), 77u);
         // The type is read back as a 32-bit word; CAMDEV_EXP_16BIT_DATA is expected to appear as
         // 1.
         EXPECT_EQ(TakeAt<uint32_t>(a, 16384), 1u);
     }},
    {"exp all statistics of 16384", ISP_CID_EXP_BASE + 0x11, 16384, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"exp statistic takes 16388 and writes 16384", ISP_CID_EXP_BASE + 0x09, 16388, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.expStatistics->statistics[0] = 5;
         // This control hands out the bins alone. A request with room for four more bytes is
         // accepted, but the marker at byte 16384 has to survive, in contrast to the control for
         // all statistics, which writes the type there.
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
         // A non-zero old size is needed here, because the point of the row is that width and
         // height end up 0 and are not kept from the device.
         d.expWindow = {1, 2, 640, 480};
         // A complete window is placed although DataSize covers only its first four bytes, the two
         // offsets. Reading past DataSize would give 30 and 40, keeping the old values would give
         // 640 and 480, and the expected result is neither.
         PutAt(a, CamDeviceWindow_t{10, 20, 30, 40});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.expWindow.hOffset, 10);
         EXPECT_EQ(d.expWindow.vOffset, 20);
         EXPECT_EQ(d.expWindow.width, 0);
         EXPECT_EQ(d.expWindow.height, 0);
         // Only the write is recorded. Without a read first there are no old values to merge,
         // which is why the part that was not sent becomes zero. The 64-bin histogram window
         // behaves the other way and keeps its size.
         EXPECT_EQ(d.calls, (std::vector<std::string>{"KvoCamDeviceExpV2SetMeasureWindow"}));
     }},
    {"exp window read failure passes its result", ISP_CID_EXP_BASE + 0x12, 8, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         // failCall names the device call that is to fail, spelled as it appears in the call
         // record, and failResult gives what that call returns. The read of the window must pass
         // this result on unchanged, so 3 is also the expected result. The rows that set failCall
         // alone expect KVO_ERR_NOTREADY.
         d.failCall = "KvoCamDeviceExpV2GetMeasureWindow";
         d.failResult = 3;
     },
     3, nullptr},
    {"exp enable read failure passes its result", ISP_CID_EXP_BASE + 0x00, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         // The same rule for the enable flag, whose get reads the status. A different number from
         // the row above makes sure that the result is passed through and not a constant.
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
         // An old count of 3 that must not survive: setting the weights makes all 25 windows
         // count, whatever number was in use before and however many weights were sent.
         d.aeRoi.roiNum = 3;
         for (auto &w : d.aeRoi.roiWindow) {
             // The weights start at 9.0 so that one left untouched differs both from a sent weight
             // and from the 0.0 expected for a missing one.
             w.weight = 9.0f;
         }
         for (int i = 0; i < 10; ++i) {
             // The 40 bytes hold ten floats, 1.0 to 10.0, for windows 0 to 9.
             PutAt(a, float(i + 1), 4 * i);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.aeRoi.roiNum, 25);
         for (int i = 0; i < 25; ++i) {
             // Windows 10 to 24 got no value and must read 0.0, not their old 9.0. The streamed
             // index is printed with a failure, because all 25 comparisons share this one line.
             EXPECT_EQ(d.aeRoi.roiWindow[i].weight, i < 10 ? float(i + 1) : 0.0f) << i;
         }
     }},
    {"ae roi window without width gets weight 0", ISP_CID_AE_BASE + 0x1b, 200, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // Each window takes 8 bytes, so 25 of them fill the 200 bytes exactly. Window 3 is the
         // one without width. Its horizontal offset equals its index, which lets the check confirm
         // that the last window arrived in the right place.
         for (int i = 0; i < 25; ++i) {
             d.aeRoi.roiWindow[i].weight = 2.0f;
             PutAt(a, CamDeviceWindow_t{uint16_t(i), 1, uint16_t(i == 3 ? 0 : 8), 8}, 8 * i);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The zero width costs window 3 its weight, while its neighbour keeps the 2.0 it had
         // before. Setting windows therefore merges with the stored weights and only clears those
         // of empty windows.
         EXPECT_EQ(d.aeRoi.roiWindow[3].weight, 0.0f);
         EXPECT_EQ(d.aeRoi.roiWindow[4].weight, 2.0f);
         EXPECT_EQ(d.aeRoi.roiWindow[24].window.hOffset, 24);
         // The count includes the empty window 3, so it stays at 25. An empty window is switched
         // off through its weight and not by being left out of the count.
         EXPECT_EQ(d.aeRoi.roiNum, 25);
     }},
    {"ae roi weights read the used windows", ISP_CID_AE_BASE + 0x1a, 100, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         // All 25 windows hold 4.0 but only two are in use. The get must stop at the count: the
         // weight at byte 4 belongs to window 1 and is reported, the one at byte 8 belongs to
         // window 2 and reads 0.0.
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
         // Eight rows of four floats take 8 * 16 = 128 bytes. Row 2 has a zero in its last member
         // and is therefore incomplete, while the five rows behind it are complete again.
         for (int r = 0; r < 8; ++r) {
             PutAt(a, CamDeviceEsTable_t{1000.0f, 2.0f, 1.0f, r == 2 ? 0.0f : 1.0f}, 16 * r);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The count is 2, for rows 0 and 1: counting ends at the first row that is not complete
         // and does not resume with row 3. The later rows are still stored, as row 7 shows; they
         // are just not counted.
         EXPECT_EQ(d.aeTable.expTableNum, 2);
         EXPECT_EQ(d.aeTable.expTable[7].exposureTime, 1000.0f);
         // The table is replaced as a whole, so the write needs no read before it.
         EXPECT_EQ(d.calls, (std::vector<std::string>{"KvoCamDeviceAeSetExpTable"}));
     }},
    {"ae exposure table of eight rows", ISP_CID_AE_BASE + 0x2d, 128, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) {
         for (int r = 0; r < 8; ++r) {
             // With no zero in any row the count reaches its maximum of 8. This is the case in
             // which counting ends with the table and not at an incomplete row.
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
         // The control data is zeroed before every row, so an expected 0 would pass even if
         // nothing were written. The 7 makes the answer visible.
         PutAt(a, uint32_t{7});
     },
     0, [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 0u); }},
    {"ae reset get answers 0", ISP_CID_AE_BASE + 0x01, 4, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The device is running, so a get that answered with the enable state would give 1.
         // Reading the reset control succeeds here with a plain 0, while the same request to the
         // other blocks that have such a row is refused as unsupported. The 7 again proves that
         // the 0 was written.
         d.aeState = CAMDEV_AE_STATE_RUNNING;
         PutAt(a, uint32_t{7});
     },
     0, [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 0u); }},
    {"ae hist writes nothing", ISP_CID_AE_BASE + 0x1c, 1024, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{0x55}); }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &d) {
         // The histogram get succeeds without doing anything: the caller's data stays as it was
         // and the device is not asked. A caller cannot tell from the result 0 that bins were
         // delivered.
         EXPECT_EQ(TakeAt<uint32_t>(a), 0x55u);
         EXPECT_TRUE(d.calls.empty());
     }},
    {"ae field set of 5", ISP_CID_AE_BASE + 0x08, 5, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ae field get of 3", ISP_CID_AE_BASE + 0x08, 3, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ae all config of 4335", ISP_CID_AE_BASE + 0x41, 4335, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ae all exposure table takes its 132 bytes", ISP_CID_AE_BASE + 0x47, 132, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint8_t{5}, 128); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.aeTable.expTableNum, 5); }},
    {"ae all exposure table of more takes its 132 bytes", ISP_CID_AE_BASE + 0x47, 200, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint8_t{5}, 128); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.aeTable.expTableNum, 5); }},
    {"ae all exposure table of 131", ISP_CID_AE_BASE + 0x47, 131, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint8_t{5}, 128); }, KVO_ERR_NOMEM, nullptr},
    {"ae all exposure table of 3", ISP_CID_AE_BASE + 0x47, 3, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ae roi windows of 199", ISP_CID_AE_BASE + 0x1b, 199, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ae roi windows get of 199", ISP_CID_AE_BASE + 0x1b, 199, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ec integration time of 8 bytes zeroes frames 2 and 3", ISP_CID_AE_BASE + 0x29, 8, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The old times of 9.0 must vanish for every frame, including those the request does not
         // mention.
         d.sensorExposure = {{9.0f, 9.0f, 9.0f, 9.0f}};
         PutAt(a, float{10.0f});
         // Two floats fill the 8 bytes, for frames 0 and 1. Frames 2 and 3 have no value in the
         // request and are expected to become 0.0.
         PutAt(a, float{20.0f}, 4);
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.sensorExposure.integrationTime[1], 20.0f);
         EXPECT_EQ(d.sensorExposure.integrationTime[2], 0.0f);
         // A write without a read, which explains the zeroes: the record is built from the request
         // alone. Compare the digital gain row further down, where values that were not sent are
         // kept.
         EXPECT_EQ(d.calls, (std::vector<std::string>{"KvoCamDeviceSensorSetExposureControl"}));
     }},
    {"ec again min of every exposure", ISP_CID_AE_BASE + 0x23, 16, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         // Each exposure gets its own minimum, 1.0 to 4.0, in the second member of the range. The
         // other members hold clearly different values, so picking the wrong member or repeating
         // exposure 0 would be noticed.
         for (int i = 0; i < 4; ++i) {
             d.sensorInfo.aGainRange[i] = {16.0f, float(i + 1), 0.1f};
         }
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         // The 16 bytes are four floats, one per exposure: exposure 0 at byte 0 and exposure 3 at
         // byte 12.
         EXPECT_EQ(TakeAt<float>(a, 0), 1.0f);
         EXPECT_EQ(TakeAt<float>(a, 12), 4.0f);
     }},
    {"ec dgain keeps the analog gains", ISP_CID_AE_BASE + 0x25, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // Analog and digital gains share one device record, filled here with 2.0 and 3.0. A set
         // of the digital gain has to preserve the analog half, or changing one would silently
         // reset the other.
         d.sensorGain = {{2.0f, 2.0f, 2.0f, 2.0f}, {3.0f, 3.0f, 3.0f, 3.0f}};
         PutAt(a, float{1.5f});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // Four bytes carry one gain, so only exposure 0 changes. Exposure 1 keeps its 3.0, unlike
         // the integration times, where the missing ones become zero.
         EXPECT_EQ(d.sensorGain.dGain[0], 1.5f);
         EXPECT_EQ(d.sensorGain.dGain[1], 3.0f);
         EXPECT_EQ(d.sensorGain.aGain[0], 2.0f);
     }},
    // AWB.
    {"awb confound cwf rg 12345", ISP_CID_AWB_BASE + 0x0e, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{12345}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // 12345 / 10000 = 1.2345 has no exact binary form, hence the comparison with a tolerance
         // of a few units in the last place. The factor belongs to the control and not to the
         // block: in the rows that follow, 5000 means 0.5 for the damping coefficient but 50.0 for
         // the nonlinear threshold.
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
         // The count of custom points decides how many of the values are used. The request carries
         // 25 floats, but only points 0 to 2 may take theirs.
         d.awbConfig.confoundPointNum = 3;
         for (auto &p : d.awbConfig.confoundPointCustom) {
             p.rg = 7.0f;
         }
         for (int i = 0; i < 25; ++i) {
             // The value equals the index, so point 2 must become 2.0. Point 3, the first one
             // beyond the count, keeps its 7.0 although the request held a 3.0 for it.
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
         // All 25 points hold 7.0 but three are in use. The answer must show the three and hide
         // the stored values behind them.
         d.awbConfig.confoundPointNum = 3;
         for (auto &p : d.awbConfig.confoundPointCustom) {
             p.rg = 7.0f;
         }
         // Marks the last of the 25 floats, at byte 24 * 4 = 96. The get has to write zeroes up to
         // the end of the table and not merely stop after the third point, or a caller would read
         // leftovers as points.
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
         // The number of calibration points is left as the reset made it, and the row expects the
         // weight of point 0 to stay at 3.0 although the request carries a 1.0 for it.
         d.awbConfig.calibPoint[0].weight = 3.0f;
         PutAt(a, float{1.0f});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.awbConfig.calibPoint[0].weight, 3.0f);
         // Having nothing to change is not a shortcut: the configuration is still read and written
         // back, and the request succeeds.
         EXPECT_EQ(d.calls, (std::vector<std::string>{"KvoCamDeviceAwbGetConfig", "KvoCamDeviceAwbSetConfig"}));
     }},
    {"awb custom post enable of a one-byte flag", ISP_CID_AWB_BASE + 0x27, 8, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // All 25 points are in use, so here the length of the request and not the count is what
         // limits the data.
         d.awbConfig.confoundPointNum = 25;
         // 0x300 is a non-zero word whose lowest byte is 0. Cutting it down to a one-byte flag
         // would store 0, so the control has to test the whole word against zero and store 1.
         PutAt(a, uint32_t{0x300});
         PutAt(a, uint32_t{0}, 4);
         // Points 1 and 2 start enabled, so that their change to 0 is visible: point 1 is cleared
         // by the zero word sent for it, and point 2 although the 8 bytes end before its word.
         d.awbConfig.confoundPointCustom[1].customPositionEnable = 1;
         d.awbConfig.confoundPointCustom[2].customPositionEnable = 1;
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.awbConfig.confoundPointCustom[0].customPositionEnable, 1);
         EXPECT_EQ(d.awbConfig.confoundPointCustom[1].customPositionEnable, 0);
         // Point 2 lies within the count but beyond the request. Flags that were not sent count as
         // 0, so a short request switches the remaining points off and does not leave them alone.
         EXPECT_EQ(d.awbConfig.confoundPointCustom[2].customPositionEnable, 0) << "a zeroed array below the count";
     }},
    {"awb light weight enables of 12", ISP_CID_AWB_BASE + 0x19, 12, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"awb light weight enables 0 5 0", ISP_CID_AWB_BASE + 0x19, 40, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{5}, 4); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // Only the second of the ten words is non-zero. A 5 is stored as BOOL_TRUE and not as 5,
         // and the zero words to either side of it give BOOL_FALSE. The full 40 bytes are needed
         // here, as the row with 12 bytes is refused.
         EXPECT_EQ(d.awbConfig.lightWeightLevel[0].lightWeightLevelEnable, BOOL_FALSE);
         EXPECT_EQ(d.awbConfig.lightWeightLevel[1].lightWeightLevelEnable, BOOL_TRUE);
         EXPECT_EQ(d.awbConfig.lightWeightLevel[9].lightWeightLevelEnable, BOOL_FALSE);
     }},
    {"awb light weight bright of 721", ISP_CID_AWB_BASE + 0x1a, 721, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"awb light weight bright of 4", ISP_CID_AWB_BASE + 0x1a, 4, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"awb light weight bright takes the whole table", ISP_CID_AWB_BASE + 0x1a, 720, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, float{6.0f}, 72 * 9 + 68); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The table has 10 levels of 18 floats, 72 bytes each and 720 in all. The value sent at
         // byte 72 * 9 + 68 = 716 is the last float, so finding it in level 9, element 17 shows
         // that the table is taken to its end and level by level.
         EXPECT_EQ(d.awbConfig.lightWeightLevel[9].brightnessLevel[17], 6.0f);
     }},
    {"awb gray prefer r reads level by level", ISP_CID_AWB_BASE + 0x1e, 360, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.awbConfig.grayPreference[4].grayRgain[0] = 300; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint16_t>(a, 36 * 4), 300); }},
    {"awb d65 threshold of 8 writes 4", ISP_CID_AWB_BASE + 0x18, 8, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // A threshold of 0.5 reads as 0.5 * 10000 = 5000 in one word. Room for 8 bytes is
         // accepted, but the second word belongs to the caller and must keep its 99.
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
         // The colour temperature is a 16-bit value and is answered in exactly two bytes. The
         // marker behind it catches a write widened to a 32-bit word.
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
         // The mode has a device call of its own that takes the complete value, so no
         // configuration is read first. The expected list holds that single write.
         EXPECT_EQ(d.awbMode, CAMDEV_AWB_METEDATA_MODE);
         EXPECT_EQ(d.calls, (std::vector<std::string>{"KvoCamDeviceAwbSetMode"}));
     }},
    {"awb preference a keeps the low 16 bits", ISP_CID_AWB_BASE + 0x0a, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{0x1ffff}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // 0x1ffff does not fit in 16 bits. It is cut to its low half, 0xffff, and not refused or
         // clamped, so a caller gets no error for a value that is too large.
         EXPECT_EQ(d.awbConfig.temPreference.preferenceA, 0xffff);
     }},
    {"awb roi config read failure", ISP_CID_AWB_BASE + 0x05, 100, true,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.failCall = "KvoCamDeviceAwbGetRoi"; }, KVO_ERR_NOTREADY,
     nullptr},
    // Gamma correction: the reference block.
    {"gc enable of 0 bytes disables", ISP_CID_GC_BASE + 0x00, 0, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The block starts enabled and the buffer holds a 1, but DataSize is 0. Bytes that were
         // not sent count as zero, so the request means "off". Taking the 1 from the buffer would
         // leave the block enabled and fail the check.
         d.gcStatus.enable = BOOL_TRUE;
         PutAt(a, uint32_t{1});
     },
     0, [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.gcStatus.enable, BOOL_FALSE); }},
    {"gc enable of 5 bytes", ISP_CID_GC_BASE + 0x00, 5, true, nullptr, KVO_ERR_NOMEM,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_TRUE(d.calls.empty()); }},
    {"gc auto mode raises level 0 to 1", ISP_CID_GC_BASE + 0x02, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{CAMDEV_CFG_MODE_AUTO}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // Switching to auto mode with level 0 also raises the level to 1. Only the mode was sent,
         // so this second change is the control's own rule. Green equilibration and wide dynamic
         // range do not share it, as their rows show.
         EXPECT_EQ(d.gcConfig.mode, CAMDEV_CFG_MODE_AUTO);
         EXPECT_EQ(d.gcConfig.autoCfg.autoLevel, 1);
     }},
    {"gc auto mode keeps level 3", ISP_CID_GC_BASE + 0x02, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The raise applies to level 0 alone. A level that is already set has to survive the
         // switch to auto mode.
         d.gcConfig.autoCfg.autoLevel = 3;
         PutAt(a, uint32_t{CAMDEV_CFG_MODE_AUTO});
     },
     0, [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.gcConfig.autoCfg.autoLevel, 3); }},
    {"gc manual mode leaves level 0", ISP_CID_GC_BASE + 0x02, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{CAMDEV_CFG_MODE_MANUAL}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.gcConfig.autoCfg.autoLevel, 0); }},
    {"gc standard value 220 stores 2.2", ISP_CID_GC_BASE + 0x07, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{220}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // 220 / 100 = 2.2, which a float can only approximate, so this comparison allows a
         // tolerance. The read in the next row starts from that approximation and still has to
         // arrive at exactly 220.
         EXPECT_FLOAT_EQ(d.gcConfig.manualCfg.standardVal, 2.2f);
     }},
    {"gc standard value 2.2 reads 220", ISP_CID_GC_BASE + 0x07, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.gcConfig.manualCfg.standardVal = 2.2f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 220); }},
    {"gc use-standard of 1 byte clears the word", ISP_CID_GC_BASE + 0x06, 1, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The old flag word has bits set in its upper three bytes. They have to go, because the
         // flag is compared as a full word and would otherwise read 0x01010101.
         d.gcConfig.manualCfg.standard = static_cast<bool_t>(0x01010100);
         // One byte is declared, the 01 at the low end; the ff bytes behind it are in the buffer
         // but not part of the request. The result 1 shows both that they were not taken and that
         // the rest of the word was cleared.
         PutAt(a, uint32_t{0xffffff01});
     },
     0, [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.gcConfig.manualCfg.standard, 1u); }},
    {"gc auto curve of 128 bytes replaces row 0", ISP_CID_GC_BASE + 0x05, 128, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // Row 1 begins directly behind the data sent, and row 19 ends the table. Both get marks
         // so that a write past row 0 or a replacement of the whole table is noticed.
         d.gcConfig.autoCfg.curve[1][0] = 11;
         d.gcConfig.autoCfg.curve[19][63] = 19;
         for (uint16_t i = 0; i < 64; ++i) {
             // 64 values of two bytes fill the 128 bytes of one row, running from 500 to 563. The
             // complete table has 20 such rows, 2560 bytes, which is why 2561 is refused on a set
             // and 2559 on a get.
             PutAt(a, static_cast<uint16_t>(500 + i), i * 2u);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.gcConfig.autoCfg.curve[0][0], 500);
         EXPECT_EQ(d.gcConfig.autoCfg.curve[0][63], 563);
         EXPECT_EQ(d.gcConfig.autoCfg.curve[1][0], 11);
         EXPECT_EQ(d.gcConfig.autoCfg.curve[19][63], 19);
     }},
    {"gc auto curve of 2561 reads, writes nothing", ISP_CID_GC_BASE + 0x05, 2561, true, nullptr, KVO_ERR_NOMEM,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The size is checked after the configuration was read but before it is written. The
         // refusal must come between the two, so exactly one call is expected; a set call here
         // would mean that a rejected request had reached the device.
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceGcGetConfig"});
     }},
    {"gc auto curve get of 2559", ISP_CID_GC_BASE + 0x05, 2559, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"gc manual curve get of 200 leaves the rest", ISP_CID_GC_BASE + 0x08, 200, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The last of the 64 points ends at byte 128, which is all the curve needs. The buffer is
         // filled with 0xab so that the 72 spare bytes show whether they were touched.
         d.gcConfig.manualCfg.curve[63] = 1023;
         std::memset(a.CtrlData, 0xab, 200);
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         // Point 63 lies at byte 63 * 2 = 126. A get accepts more room than it needs, but
         // everything from byte 128 on is left to the caller.
         EXPECT_EQ(TakeAt<uint16_t>(a, 126), 1023);
         for (size_t i = 128; i < 200; ++i) {
             EXPECT_EQ(a.CtrlData[i], 0xab) << i;
         }
     }},
    {"gc all config of 3043", ISP_CID_GC_BASE + 0x20, 3043, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"gc all config get of 3045", ISP_CID_GC_BASE + 0x20, 3045, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"gc all status set", ISP_CID_GC_BASE + 0x21, 404, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"gc all status of 404", ISP_CID_GC_BASE + 0x21, 404, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.gcStatus.currentCfg.curvePx[63] = 4095; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &d) {
         // The whole status is a byte image of the device record, so the comparison covers every
         // byte of it, with the last curve point set as a sign that the end was reached.
         EXPECT_EQ(std::memcmp(a.CtrlData, &d.gcStatus, sizeof d.gcStatus), 0);
     }},
    {"gc reset get", ISP_CID_GC_BASE + 0x01, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"gc status set", ISP_CID_GC_BASE + 0x0c, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"gc id 0x10", ISP_CID_GC_BASE + 0x10, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"gc id 0x1f", ISP_CID_GC_BASE + 0x1f, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"gc id 0x22", ISP_CID_GC_BASE + 0x22, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    // Green equilibration.
    {"ge threshold 64 stores 0.5", ISP_CID_GE_BASE + 0x02, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{64}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.geConfig.manualCfg.threshold, 0.5f); }},
    {"ge threshold 0.5 reads 64", ISP_CID_GE_BASE + 0x02, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.geConfig.manualCfg.threshold = 0.5f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 64); }},
    {"ge current threshold", ISP_CID_GE_BASE + 0x03, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.geStatus.currentCfg.threshold = 2.0f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 256); }},
    {"ge auto mode leaves level 0", ISP_CID_GE_BASE + 0x04, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{CAMDEV_CFG_MODE_AUTO}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The same request as for gamma correction, but level 0 stays 0. Raising the level is not
         // a common rule of auto mode, so code shared between the blocks must not add it here.
         EXPECT_EQ(d.geConfig.mode, CAMDEV_CFG_MODE_AUTO);
         EXPECT_EQ(d.geConfig.autoCfg.autoLevel, 0);
     }},
    {"ge whole status at 0x0b", ISP_CID_GE_BASE + 0x0b, 12, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         // Both the flag and the threshold get values, so the compared image is not all zeroes. A
         // zeroed buffer would match an empty status even if nothing had been copied. This control
         // wants exactly 12 bytes and refuses 16.
         d.geStatus.enable = BOOL_TRUE;
         d.geStatus.currentCfg.threshold = 3.0f;
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &d) {
         EXPECT_EQ(std::memcmp(a.CtrlData, &d.geStatus, sizeof d.geStatus), 0);
     }},
    {"ge whole status of 16", ISP_CID_GE_BASE + 0x0b, 16, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ge id 0x08", ISP_CID_GE_BASE + 0x08, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"ge status set", ISP_CID_GE_BASE + 0x03, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"ge whole status set", ISP_CID_GE_BASE + 0x0b, 12, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"ge reset get", ISP_CID_GE_BASE + 0x01, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    // Lens shading.
    {"lsc data table of 2178 replaces channel 0", ISP_CID_LSC_BASE + 0x0a, 2178, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // Marks the first element behind channel 0 and the very last element of channel 3. A
         // channel is a grid of 33 by 33 values, 1089 * 2 = 2178 bytes, and four of them make
         // 8712, one more than the size the status table refuses.
         d.lscConfig.manualCfg.matrix[1][0][0] = 7;
         d.lscConfig.manualCfg.matrix[3][32][32] = 9;
         for (size_t i = 0; i < 1089; ++i) {
             PutAt(a, static_cast<uint16_t>(1024 + i), i * 2);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.lscConfig.manualCfg.matrix[0][0][0], 1024);
         // The last value sent has index 32 * 33 + 32 = 1088 and belongs in the last cell of
         // channel 0. Together with the first cell this confirms that the grid is filled row by
         // row without a gap.
         EXPECT_EQ(d.lscConfig.manualCfg.matrix[0][32][32], 1024 + 1088);
         EXPECT_EQ(d.lscConfig.manualCfg.matrix[1][0][0], 7);
         EXPECT_EQ(d.lscConfig.manualCfg.matrix[3][32][32], 9);
     }},
    {"lsc damping 50 stores 0.5", ISP_CID_LSC_BASE + 0x04, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{50}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.lscConfig.autoCfg.damping, 0.5f); }},
    {"lsc damping 0.5 reads 50", ISP_CID_LSC_BASE + 0x04, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.lscConfig.autoCfg.damping = 0.5f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 50); }},
    {"lsc stat data table of 8711", ISP_CID_LSC_BASE + 0x0d, 8711, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"lsc stat y sizes", ISP_CID_LSC_BASE + 0x0c, 32, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.lscStatus.currentCfg.ySize[15] = 99; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint16_t>(a, 30), 99); }},
    {"lsc all status of 8816", ISP_CID_LSC_BASE + 0x21, 8816, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.lscStatus.currentCfg.ySize[15] = 12; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &d) {
         // The compared image includes the last vertical size, which the row sets to 12, so a copy
         // that stopped after the large table would not match.
         EXPECT_EQ(std::memcmp(a.CtrlData, &d.lscStatus, sizeof d.lscStatus), 0);
     }},
    {"lsc all status set", ISP_CID_LSC_BASE + 0x21, 8816, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    // White balance.
    {"wb r gain 1536 stores 1.5", ISP_CID_WB_BASE + 0x02, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The last of the four gains is preset, to show that a set of the first one writes the
         // others back unchanged.
         d.wbConfig.manualCfg.gain[3] = 2.0f;
         // White balance counts 1024 as 1.0, so 1536 / 1024 = 1.5. The digital gain block uses 256
         // for the same thing, so values cannot be moved between the two.
         PutAt(a, int32_t{1536});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.wbConfig.manualCfg.gain[0], 1.5f);
         EXPECT_EQ(d.wbConfig.manualCfg.gain[3], 2.0f);
     }},
    {"wb r gain 1.5 reads 1536", ISP_CID_WB_BASE + 0x02, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.wbConfig.manualCfg.gain[0] = 1.5f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 1536); }},
    {"wb gb gain of 2 bytes 00 04 stores 1.0", ISP_CID_WB_BASE + 0x04, 2, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{0xffff0400}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.wbConfig.manualCfg.gain[2], 1.0f); }},
    {"wb gb gain of 5 bytes reads once, writes nothing", ISP_CID_WB_BASE + 0x04, 5, true, nullptr, KVO_ERR_NOMEM,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // A value longer than a word is refused after the read and before a write. A shorter one,
         // as in the row above, is taken with the missing bytes as zero: 00 04 makes 1024 and
         // therefore 1.0.
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceWbGetConfig"});
     }},
    {"wb stat b gain of 3", ISP_CID_WB_BASE + 0x09, 3, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"wb stat b gain of 8 writes 4", ISP_CID_WB_BASE + 0x09, 8, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // 0.5 * 1024 = 512 is answered in four bytes. The second word is marked, because the
         // request offers room for eight; three bytes would be refused.
         d.wbStatus.currentCfg.gain[3] = 0.5f;
         PutAt(a, uint64_t{0x5a5a5a5a5a5a5a5a});
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         EXPECT_EQ(TakeAt<int32_t>(a), 512);
         EXPECT_EQ(TakeAt<uint32_t>(a, 4), 0x5a5a5a5au);
     }},
    {"wb enable get reads the status", ISP_CID_WB_BASE + 0x00, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.wbStatus.enable = BOOL_TRUE; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &d) {
         // The flag comes from the status, and one status read is the only call made. Reading the
         // configuration as well would break this expectation.
         EXPECT_EQ(TakeAt<uint32_t>(a), 1u);
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceWbGetStatus"});
     }},
    {"wb all config of 16", ISP_CID_WB_BASE + 0x10, 16, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, 1.25f, 12); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.wbConfig.manualCfg.gain[3], 1.25f); }},
    {"wb all config of 17", ISP_CID_WB_BASE + 0x10, 17, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"wb all status set", ISP_CID_WB_BASE + 0x11, 24, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"wb reset get", ISP_CID_WB_BASE + 0x01, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"wb id 0x0a", ISP_CID_WB_BASE + 0x0a, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"wb id 0x12", ISP_CID_WB_BASE + 0x12, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    // Histograms: the bins are read before the room is checked.
    {"hist64 bins into 64 bytes read, then refused", ISP_CID_HIST64_BASE + 0x09, 64, false, nullptr, KVO_ERR_NOMEM,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The refusal comes after the device was asked. The call shows up in the record even
         // though the caller gets no bins.
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceHist64GetStatistic"});
     }},
    {"hist64 bins", ISP_CID_HIST64_BASE + 0x09, 128, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.hist64Bins.bins[31] = 77; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a, 124), 77u); }},
    {"hist64 bins read failing", ISP_CID_HIST64_BASE + 0x09, 128, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.failCall = "KvoCamDeviceHist64GetStatistic"; },
     KVO_ERR_NOTREADY, nullptr},
    {"hist256 bins into 2048 copy 1024", ISP_CID_HIST256_BASE + 0x05, 2048, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The last bin lies at byte 255 * 4 = 1020, so the bins end at 1024. The upper half of
         // the room is marked and has to stay as it was, up to the last byte at 2047.
         d.hist256Bins.bins[255] = 12345;
         std::memset(a.CtrlData + 1024, 0xcd, 1024);
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         EXPECT_EQ(TakeAt<uint32_t>(a, 1020), 12345u);
         EXPECT_EQ(TakeAt<uint32_t>(a, 1024), 0xcdcdcdcdu);
         EXPECT_EQ(a.CtrlData[2047], 0xcd);
     }},
    {"hist256 bins set", ISP_CID_HIST256_BASE + 0x05, 1024, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"hist64 r coeff 500 stores 0.5", ISP_CID_HIST64_BASE + 0x06, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{500}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.hist64Config.rCoeff, 0.5f); }},
    {"hist64 r coeff 0.5 reads 500", ISP_CID_HIST64_BASE + 0x06, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.hist64Config.rCoeff = 0.5f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 500); }},
    {"hist64 window of 4 bytes replaces the offsets", ISP_CID_HIST64_BASE + 0x05, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The old width and height must survive here. The same four-byte request zeroes them for
         // the exposure window, so the two windows cannot share one way of handling short data.
         d.hist64Config.window = {1, 2, 640, 480};
         PutAt(a, uint16_t{10});
         // The offsets are 16-bit values at bytes 0 and 2, which uses up the four bytes of the
         // request.
         PutAt(a, uint16_t{20}, 2);
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.hist64Config.window.hOffset, 10);
         EXPECT_EQ(d.hist64Config.window.vOffset, 20);
         EXPECT_EQ(d.hist64Config.window.width, 640);
         EXPECT_EQ(d.hist64Config.window.height, 480);
     }},
    {"hist64 all config of 28", ISP_CID_HIST64_BASE + 0x10, 28, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.hist64Config.bCoeff = 0.25f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &d) {
         // The length is written out as 28, the size the control accepts, and not taken from the
         // record. A field added to the record would thus not quietly widen what is compared here.
         EXPECT_EQ(std::memcmp(a.CtrlData, &d.hist64Config, 28), 0);
     }},
    {"hist256 all config of 28", ISP_CID_HIST256_BASE + 0x10, 28, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"hist256 all config of 12", ISP_CID_HIST256_BASE + 0x10, 12, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{CAMDEV_HIST256_MODE_Y}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.hist256Config.mode, CAMDEV_HIST256_MODE_Y); }},
    {"hist256 id 0x03 set", ISP_CID_HIST256_BASE + 0x03, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"hist256 id 0x03 get", ISP_CID_HIST256_BASE + 0x03, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"hist64 id 0x04", ISP_CID_HIST64_BASE + 0x04, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"hist64 reset get", ISP_CID_HIST64_BASE + 0x01, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"hist256 enable", ISP_CID_HIST256_BASE + 0x00, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{1}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.hist256Status.enable, BOOL_TRUE); }},
    // Defect pixel: the enable and the current values need exactly their size.
    {"dpcc enable get of 8", ISP_CID_DPCC_BASE + 0x00, 8, false, nullptr, KVO_ERR_NOMEM,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // Room for eight bytes is too much here, where other enable controls accept it and write
         // four. The status has already been read when the size is refused.
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceDpccGetStatus"});
     }},
    {"dpcc enable get of 4", ISP_CID_DPCC_BASE + 0x00, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.dpccStatus.enable = BOOL_TRUE; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 1u); }},
    {"dpcc manual x positions of 4096", ISP_CID_DPCC_BASE + 0x14, 4096, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The number of defect points is a separate control. Sending all 2048 positions must
         // leave it at 17, so a caller has to set the count itself.
         d.dpccConfig.manualCfg.bptNum = 17;
         for (size_t i = 0; i < 2048; ++i) {
             // Position i gets the value i * 2, which makes the last one 2047 * 2 = 4094. The
             // offset is also i * 2, but that is the byte position of a 16-bit value.
             PutAt(a, static_cast<uint16_t>(i * 2), i * 2);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.dpccConfig.manualCfg.bptPosX[2047], 4094);
         EXPECT_EQ(d.dpccConfig.manualCfg.bptNum, 17);
     }},
    {"dpcc manual x positions of 100 bytes keep the rest", ISP_CID_DPCC_BASE + 0x14, 100, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The 100 bytes cover positions 0 to 49. The marker sits in position 50, the first one
         // that must be kept.
         d.dpccConfig.manualCfg.bptPosX[50] = 999;
         // Byte 98 is position 49, the last one inside the request, so the row tests both sides of
         // the boundary.
         PutAt(a, uint16_t{5}, 98);
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.dpccConfig.manualCfg.bptPosX[49], 5);
         EXPECT_EQ(d.dpccConfig.manualCfg.bptPosX[50], 999);
     }},
    {"dpcc manual x positions of 4098", ISP_CID_DPCC_BASE + 0x14, 4098, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"dpcc manual x positions get of 4095", ISP_CID_DPCC_BASE + 0x14, 4095, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"dpcc manual x positions get of 8192", ISP_CID_DPCC_BASE + 0x14, 8192, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.dpccConfig.manualCfg.bptPosX[2047] = 4095; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint16_t>(a, 4094), 4095); }},
    {"dpcc current y positions of 4096", ISP_CID_DPCC_BASE + 0x24, 4096, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.dpccStatus.currentCfg.bptPosY[3] = 8191; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint16_t>(a, 6), 8191); }},
    {"dpcc current y positions of 8192", ISP_CID_DPCC_BASE + 0x24, 8192, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"dpcc line threshold of 3 replaces the first row", ISP_CID_DPCC_BASE + 0x18, 3, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The thresholds are single bytes in rows of three. Three bytes therefore fill row 0
         // completely, and the first element of row 1 keeps its 40.
         d.dpccConfig.manualCfg.lineThresh[1][0] = 40;
         PutAt(a, uint8_t{1});
         PutAt(a, uint8_t{2}, 1);
         PutAt(a, uint8_t{3}, 2);
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.dpccConfig.manualCfg.lineThresh[0][2], 3);
         EXPECT_EQ(d.dpccConfig.manualCfg.lineThresh[1][0], 40);
     }},
    {"dpcc auto preset of 4", ISP_CID_DPCC_BASE + 0x03, 4, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"dpcc id 0x04", ISP_CID_DPCC_BASE + 0x04, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"dpcc id 0x0e", ISP_CID_DPCC_BASE + 0x0e, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"dpcc id 0x2d", ISP_CID_DPCC_BASE + 0x2d, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"dpcc reset get", ISP_CID_DPCC_BASE + 0x01, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"dpcc current value set", ISP_CID_DPCC_BASE + 0x1f, 2, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    // Colour processing.
    {"cproc manual contrast 128 stores 1.0", ISP_CID_CPROC_BASE + 0x0a, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{128}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.cprocConfig.manualCfg.contrast, 1.0f); }},
    {"cproc current contrast 0.75 reads 96", ISP_CID_CPROC_BASE + 0x11, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.cprocStatus.currentCfg.contrast = 0.75f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 96); }},
    {"cproc manual hue -30 stores -30.0", ISP_CID_CPROC_BASE + 0x0d, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{-30}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.cprocConfig.manualCfg.hue, -30.0f); }},
    {"cproc auto contrast of twenty 1.0", ISP_CID_CPROC_BASE + 0x06, 80, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) {
         // Twenty floats make the 80 bytes that fill the auto table exactly; the next size up, 84,
         // is refused.
         for (size_t i = 0; i < 20; ++i) {
             PutAt(a, 1.0f, i * 4);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         for (float v : d.cprocConfig.autoCfg.contrast) {
             EXPECT_EQ(v, 1.0f);
         }
     }},
    {"cproc auto contrast of 84", ISP_CID_CPROC_BASE + 0x06, 84, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"cproc auto hue of 40 replaces points 0-9", ISP_CID_CPROC_BASE + 0x09, 40, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // 40 bytes hold ten floats for points 0 to 9. Point 10 is marked as the first one to be
         // kept.
         d.cprocConfig.autoCfg.hue[10] = 7.0f;
         // Byte 36 is point 9. Points 0 to 8 are inside the request too and receive the zeroes of
         // the cleared buffer.
         PutAt(a, 3.0f, 36);
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.cprocConfig.autoCfg.hue[9], 3.0f);
         EXPECT_EQ(d.cprocConfig.autoCfg.hue[10], 7.0f);
     }},
    {"cproc chroma out type 2 patches only the range", ISP_CID_CPROC_BASE + 0x02, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The range, the matrix and the gamut share one device record. The gamut and a matrix
         // element get marks, since setting the range alone must not reset them.
         d.cprocRange.gamut = CAMDEV_CPROC_COLOR_GAMUT_BT709;
         d.cprocRange.rgbToyuvMatrix[8] = 0.5f;
         d.cprocRange.yuvRange = CAMDEV_CPROC_YUV_RANGE_LIMIT_RANGE;
         PutAt(a, uint32_t{CAMDEV_CPROC_YUV_RANGE_FULL_RANGE});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.cprocRange.yuvRange, CAMDEV_CPROC_YUV_RANGE_FULL_RANGE);
         EXPECT_EQ(d.cprocRange.gamut, CAMDEV_CPROC_COLOR_GAMUT_BT709);
         EXPECT_EQ(d.cprocRange.rgbToyuvMatrix[8], 0.5f);
         // The read has to come before the write: the record goes to the device as a whole, and
         // only the values read first can fill the parts the request does not carry.
         EXPECT_EQ(d.calls, (std::vector<std::string>{"KvoCamDeviceCprocGetRange", "KvoCamDeviceCprocSetRange"}));
     }},
    {"cproc applied chroma out type", ISP_CID_CPROC_BASE + 0x17, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         // The range asked for and the range in force differ here. The answer must be the one in
         // force, taken from the range status with that single call.
         d.cprocRange.yuvRange = CAMDEV_CPROC_YUV_RANGE_FULL_RANGE;
         d.cprocRangeStatus.yuvRange = CAMDEV_CPROC_YUV_RANGE_LIMIT_RANGE;
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &d) {
         EXPECT_EQ(TakeAt<uint32_t>(a), uint32_t{CAMDEV_CPROC_YUV_RANGE_LIMIT_RANGE});
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceCprocGetRangeStatus"});
     }},
    {"cproc rgb-to-yuv of 40", ISP_CID_CPROC_BASE + 0x0f, 40, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"cproc rgb-to-yuv of 12 replaces three", ISP_CID_CPROC_BASE + 0x0f, 12, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // Twelve bytes replace coefficients 0 to 2. Only the first is given a value, the other
         // two become 0.0 from the cleared buffer, and coefficient 3 is the first to be kept.
         d.cprocRange.rgbToyuvMatrix[3] = 9.0f;
         PutAt(a, 0.299f);
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.cprocRange.rgbToyuvMatrix[0], 0.299f);
         EXPECT_EQ(d.cprocRange.rgbToyuvMatrix[3], 9.0f);
     }},
    {"cproc rgb-to-yuv get of 36", ISP_CID_CPROC_BASE + 0x0f, 36, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.cprocRange.rgbToyuvMatrix[8] = -0.081f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<float>(a, 32), -0.081f); }},
    {"cproc range read failing", ISP_CID_CPROC_BASE + 0x10, 4, true,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.failCall = "KvoCamDeviceCprocGetRange"; }, KVO_ERR_NOTREADY,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // When the read fails, the write must not follow. Writing now would send a record whose
         // other parts never came from the device.
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceCprocGetRange"});
     }},
    {"cproc stat hue set", ISP_CID_CPROC_BASE + 0x14, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"cproc reset get", ISP_CID_CPROC_BASE + 0x01, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"cproc all range set without a read", ISP_CID_CPROC_BASE + 0x22, 48, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{CAMDEV_CPROC_COLOR_GAMUT_BT2020}, 44); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The request carries the complete 48-byte record, with the gamut in its last four bytes
         // at 44. Nothing is left to merge, so there is no read, unlike the controls that patch
         // one part of the same record.
         EXPECT_EQ(d.cprocRange.gamut, CAMDEV_CPROC_COLOR_GAMUT_BT2020);
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceCprocSetRange"});
     }},
    {"cproc all range status set", ISP_CID_CPROC_BASE + 0x23, 48, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"cproc all range status of 48", ISP_CID_CPROC_BASE + 0x23, 48, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.cprocRangeStatus.gamut = CAMDEV_CPROC_COLOR_GAMUT_BT709; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &d) {
         EXPECT_EQ(std::memcmp(a.CtrlData, &d.cprocRangeStatus, 48), 0);
     }},
    {"cproc auto level of 0 writes back unchanged", ISP_CID_CPROC_BASE + 0x04, 0, true,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.cprocConfig.autoCfg.autoLevel = 6; }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // An empty request for a value of this kind means "no bytes to replace": the level stays
         // 6, and the configuration is still read and written back. For the switches, in contrast,
         // an empty request counts as zero and switches off.
         EXPECT_EQ(d.cprocConfig.autoCfg.autoLevel, 6);
         EXPECT_EQ(d.calls, (std::vector<std::string>{"KvoCamDeviceCprocGetConfig", "KvoCamDeviceCprocSetConfig"}));
     }},
    {"cproc id 0x19", ISP_CID_CPROC_BASE + 0x19, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"cproc id 0x24", ISP_CID_CPROC_BASE + 0x24, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    // Demosaic.
    {"dmsc sharpen switch of 0 bytes switches off", ISP_CID_DMSC_BASE + 0x04, 0, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The switch starts on and the buffer holds a 1, so ending up off can only come from the
         // size of 0.
         d.dmscStatus.dmscSharpenEnable = BOOL_TRUE;
         PutAt(a, uint32_t{1});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.dmscStatus.dmscSharpenEnable, BOOL_FALSE);
         // Switches have a device call for each state and need no read. Five bytes are refused
         // before any call is made, as the following row shows.
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceDmscSharpenDisable"});
     }},
    {"dmsc sharpen switch of 5 bytes", ISP_CID_DMSC_BASE + 0x04, 5, true, nullptr, KVO_ERR_NOMEM,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_TRUE(d.calls.empty()); }},
    {"dmsc cac switch on", ISP_CID_DMSC_BASE + 0x01, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{1}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceDmscCacEnable"});
     }},
    {"dmsc enable get of 8 writes 4", ISP_CID_DMSC_BASE + 0x00, 8, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The flag is answered as a 32-bit word. The marker fills all eight bytes, so the second
         // word shows whether the get kept to its four.
         d.dmscStatus.enable = BOOL_TRUE;
         PutAt(a, uint64_t{0x5a5a5a5a5a5a5a5a});
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         EXPECT_EQ(TakeAt<uint32_t>(a), 1u);
         EXPECT_EQ(TakeAt<uint32_t>(a, 4), 0x5a5a5a5au);
     }},
    {"dmsc current threshold of 4", ISP_CID_DMSC_BASE + 0x4d, 4, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"dmsc manual threshold get of 4 writes 1", ISP_CID_DMSC_BASE + 0x1d, 4, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The threshold is a single byte. Four bytes of room are accepted, but only the lowest
         // one changes: 0xa5a5a5a5 becomes 0xa5a5a509. The upper bytes are not cleared, so a
         // caller that reads the answer as a word has to zero it first.
         d.dmscConfig.manualCfg.demosaicThr = 9;
         PutAt(a, uint32_t{0xa5a5a5a5});
     },
     0, [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 0xa5a5a509u); }},
    {"dmsc manual sharpen r1 of 1 byte", ISP_CID_DMSC_BASE + 0x2e, 1, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The old value has its upper byte set. A one-byte set replaces the low byte only, so
         // 0x0100 with 0x20 gives 0x0120. This differs from the gamma flag of one byte, where the
         // rest of the word is cleared.
         d.dmscConfig.manualCfg.sharpenCfg.dmscSharpenR1 = 0x0100;
         PutAt(a, uint8_t{0x20});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.dmscConfig.manualCfg.sharpenCfg.dmscSharpenR1, 0x0120);
     }},
    {"dmsc skin cb min of -100", ISP_CID_DMSC_BASE + 0x3d, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{-100}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The 32-bit -100 is 0xffffff9c, and its low 16 bits, 0xff9c, are again -100 as a signed
         // value. The sign survives the narrowing.
         EXPECT_EQ(d.dmscConfig.manualCfg.skinCfg.dmscSkinCbThrMin, -100);
     }},
    {"dmsc skin cb min of -100 in two bytes", ISP_CID_DMSC_BASE + 0x3d, 2, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int16_t{-100}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The same value sent in two bytes has to give the same result. Widening ff9c without its
         // sign would make it 65436.
         EXPECT_EQ(d.dmscConfig.manualCfg.skinCfg.dmscSkinCbThrMin, -100);
     }},
    {"dmsc skin cb min reads -100 as a word", ISP_CID_DMSC_BASE + 0x3d, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.dmscConfig.manualCfg.skinCfg.dmscSkinCbThrMin = -100; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), -100); }},
    {"dmsc cac a blue 24 stores 1.5", ISP_CID_DMSC_BASE + 0x45, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{24}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.dmscConfig.manualCfg.cacCfg.aBlue, 1.5f); }},
    {"dmsc current cac 1.53 reads 24", ISP_CID_DMSC_BASE + 0x75, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.dmscStatus.currentCfg.cacCfg.aBlue = 1.53f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 24); }},
    {"dmsc current cac -1.53 reads -24", ISP_CID_DMSC_BASE + 0x75, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.dmscStatus.currentCfg.cacCfg.aBlue = -1.53f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), -24); }},
    {"dmsc cac a red of -16 in two bytes stores 4095", ISP_CID_DMSC_BASE + 0x46, 2, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int16_t{-16}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The two bytes f0 ff are widened without a sign, so -16 arrives as 65520, and 65520 / 16
         // = 4095.0. Sent as a full word the value would keep its sign. The reads above use the
         // same factor and drop the fraction: 1.53 * 16 = 24.48 gives 24, and the negative
         // counterpart gives -24.
         EXPECT_EQ(d.dmscConfig.manualCfg.cacCfg.aRed, 4095.0f);
     }},
    {"dmsc auto gain of 40", ISP_CID_DMSC_BASE + 0x0a, 40, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"dmsc auto gain of 80 bit for bit", ISP_CID_DMSC_BASE + 0x0a, 80, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) {
         for (uint32_t i = 0; i < 20; ++i) {
             // 0x3f800000 is the bit pattern of 1.0f, and each step adds one unit in the last
             // place. These neighbours differ so little that any scaling or conversion on the way
             // would change them.
             PutAt(a, 0x3f800000u + i, i * 4);
         }
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         uint32_t bits;
         // The bits are compared and not the float values, so the table has to arrive unconverted.
         // memcpy reads them without breaking the aliasing rules.
         std::memcpy(&bits, &d.dmscConfig.autoCfg.gains[19], 4);
         EXPECT_EQ(bits, 0x3f800000u + 19);
     }},
    {"dmsc auto gain get of 84", ISP_CID_DMSC_BASE + 0x0a, 84, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"dmsc auto level of 4", ISP_CID_DMSC_BASE + 0x09, 4, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"dmsc current sharpen r1 set", ISP_CID_DMSC_BASE + 0x5e, 2, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"dmsc reset get", ISP_CID_DMSC_BASE + 0x07, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"dmsc sub-block switches in their record's order", ISP_CID_DMSC_BASE + 0x82, 24, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         // Two of the switches are on and the others off, which makes their places visible: in the
         // 24 bytes, six words, sharpening has to appear at byte 8 and depurple at byte 20. The
         // word between them at byte 12 has to stay 0.
         d.dmscSubEnable.sharpenEn = BOOL_TRUE;
         d.dmscSubEnable.depurpleEn = BOOL_TRUE;
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &d) {
         EXPECT_EQ(TakeAt<uint32_t>(a, 8), 1u);
         EXPECT_EQ(TakeAt<uint32_t>(a, 20), 1u);
         EXPECT_EQ(TakeAt<uint32_t>(a, 12), 0u);
         // The six switches come from one call that returns them together, and not from the status
         // record that the single switches use.
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceSubEnableGetConfigure"});
     }},
    {"dmsc failing config read on a get of the wrong size", ISP_CID_DMSC_BASE + 0x1d, 0, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.failCall = "KvoCamDeviceDmscGetConfig"; }, KVO_ERR_NOTREADY,
     nullptr},
    {"dmsc failing config read on a set", ISP_CID_DMSC_BASE + 0x09, 1, true,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.failCall = "KvoCamDeviceDmscGetConfig"; }, KVO_ERR_NOTREADY,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // A failed read ends the set before anything is written. On a get the read failure also
         // wins over a wrong size: four bytes for the current threshold are normally refused with
         // KVO_ERR_NOMEM, but give KVO_ERR_NOTREADY when the status cannot be read.
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceDmscGetConfig"});
     }},
    {"dmsc failing status read on a get of the wrong size", ISP_CID_DMSC_BASE + 0x4d, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.failCall = "KvoCamDeviceDmscGetStatus"; }, KVO_ERR_NOTREADY,
     nullptr},
    {"dmsc id 0x7d", ISP_CID_DMSC_BASE + 0x7d, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"dmsc id 0x83", ISP_CID_DMSC_BASE + 0x83, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    // Edge enhancement.
    {"ee dci degamma 250 stores 2.5", ISP_CID_EE_BASE + 0x1b, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{250}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // 250 / 100 = 2.5. The current value of the same curve setting uses the same factor on
         // the way out, so 1.0 reads as 100.
         EXPECT_EQ(d.eeConfig.manualCfg.dciCurveCfg.degamma, 2.5f);
     }},
    {"ee current low luma index 0.125 reads 13", ISP_CID_EE_BASE + 0x31, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.eeStatus.currentCfg.dciCurveCfg.lowlumaIndex = 0.125f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 13); }},
    {"ee current degamma of 8 writes 4", ISP_CID_EE_BASE + 0x2f, 8, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.eeStatus.currentCfg.dciCurveCfg.degamma = 1.0f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 100); }},
    {"ee current edge gain of 8", ISP_CID_EE_BASE + 0x26, 8, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ee manual ca curve get of 128", ISP_CID_EE_BASE + 0x19, 128, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ee manual ca curve get of 140 writes 130", ISP_CID_EE_BASE + 0x19, 140, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The curve has 65 points, 130 bytes, and this is the last one. 128 bytes are refused
         // because point 64 would be missing.
         d.eeConfig.manualCfg.caCfg.caCurve[64] = 1024;
         std::memset(a.CtrlData, 0xee, 140);
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         // Point 64 lies at byte 128, and byte 130 is the first one the get must not touch. Extra
         // room is fine for a get but not for a set, which refuses the same 140 bytes.
         EXPECT_EQ(TakeAt<uint16_t>(a, 128), 1024);
         EXPECT_EQ(a.CtrlData[130], 0xee);
     }},
    {"ee manual ca curve set of 140", ISP_CID_EE_BASE + 0x19, 140, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ee manual dci curve of 64 bytes keeps points 32 on", ISP_CID_EE_BASE + 0x1a, 64, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // 64 bytes replace points 0 to 31, and point 32 is marked as the first to be kept. The
         // auto curves are stricter: they want all 20 curves of 65 points, 2600 bytes, and refuse
         // the 130 bytes of a single one.
         d.eeConfig.manualCfg.dciCfg.dciCurve[32] = 321;
         PutAt(a, uint16_t{31}, 62);
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.eeConfig.manualCfg.dciCfg.dciCurve[31], 31);
         EXPECT_EQ(d.eeConfig.manualCfg.dciCfg.dciCurve[32], 321);
     }},
    {"ee auto dci curves of 2600", ISP_CID_EE_BASE + 0x11, 2600, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint16_t{777}, 2598); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.eeConfig.autoCfg.dciCurve[19][64], 777); }},
    {"ee auto dci curves of 130", ISP_CID_EE_BASE + 0x11, 130, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"ee ca switch on", ISP_CID_EE_BASE + 0x03, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{1}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // Besides the flag, the expected call list shows that the switch works without a read and
         // without writing the configuration.
         EXPECT_EQ(d.eeStatus.caEnable, BOOL_TRUE);
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceEeCaEnable"});
     }},
    {"ee ca switch reads the status flag", ISP_CID_EE_BASE + 0x03, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         // The flag exists in two device records, set here to opposite values. The switch control
         // must answer from the status, so 1 is right and a 0 would mean that the other record was
         // used.
         d.eeStatus.caEnable = BOOL_TRUE;
         d.eeCurveEnable.caEn = BOOL_FALSE;
     },
     0, [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 1u); }},
    {"ee ca enable set", ISP_CID_EE_BASE + 0x3b, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"ee ca enable reads the curve-enable record", ISP_CID_EE_BASE + 0x3b, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) {
         // The same two flags the other way round. This separate, read-only control must answer
         // from the curve-enable record, so confusing the two sources fails one of the two rows.
         d.eeStatus.caEnable = BOOL_FALSE;
         d.eeCurveEnable.caEn = BOOL_TRUE;
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &d) {
         EXPECT_EQ(TakeAt<uint32_t>(a), 1u);
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceEeGetCurveEnableConfig"});
     }},
    {"ee curve-enable read failing", ISP_CID_EE_BASE + 0x3c, 0, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.failCall = "KvoCamDeviceEeGetCurveEnableConfig"; },
     KVO_ERR_NOTREADY, nullptr},
    {"ee whole curve-enable record", ISP_CID_EE_BASE + 0x42, 12, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.eeCurveEnable = {BOOL_TRUE, BOOL_FALSE, BOOL_TRUE}; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         // The three flags are one word each, in the order of the record. The 0 in the middle
         // makes sure that they are not simply all set.
         EXPECT_EQ(TakeAt<uint32_t>(a, 0), 1u);
         EXPECT_EQ(TakeAt<uint32_t>(a, 4), 0u);
         EXPECT_EQ(TakeAt<uint32_t>(a, 8), 1u);
     }},
    {"ee reset get", ISP_CID_EE_BASE + 0x01, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"ee mode of 1 byte changes the low byte", ISP_CID_EE_BASE + 0x05, 1, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         const uint32_t word = 0x0100;  // no mode: set and read as its word
         // The bytes are copied in because the number matches no mode and would not be a proper
         // value to assign. The check reads the field back as a word for the same reason.
         memcpy(&d.eeConfig.mode, &word, sizeof word);
         // One byte replaces the low end of the mode word, so 0x0100 becomes 0x0101. The upper
         // bytes are kept and the combined value is not checked against the known modes.
         PutAt(a, uint8_t{1});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(camdev_word(d.eeConfig.mode), 0x0101u); }},
    {"ee id 0x3d", ISP_CID_EE_BASE + 0x3d, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"ee id 0x43", ISP_CID_EE_BASE + 0x43, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    // Global tone mapping.
    {"gtm auto gain of 40", ISP_CID_GTM_BASE + 0x05, 40, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"gtm curve mode 3 refused", ISP_CID_GTM_BASE + 0x11, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{3}); }, KVO_ERR_ILLEGAL_PARAM,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The highest mode shown to be accepted is 2, and 3 is refused as an illegal value and
         // not as a wrong size. The check happens after the configuration was read, so one read is
         // recorded and no write.
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceGtmGetConfig"});
     }},
    {"gtm curve mode 2 stored", ISP_CID_GTM_BASE + 0x11, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{2}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The number 2 from the request has to arrive as the named interpolation mode, which ties
         // the control's numbering to that of the device.
         EXPECT_EQ(d.gtmConfig.autoCfg.gtmCurveInfo.gtmCurveMode, CAMDEV_GTM_INTERPOLATION_HISTOGRAM_CURVE_MODE);
     }},
    {"gtm bw min log 125 stores 12.5 as a double", ISP_CID_GTM_BASE + 0x23, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The neighbouring limit is preset, to show that setting the minimum does not disturb the
         // maximum.
         d.gtmConfig.manualCfg.blackWhiteCorrectionCfg.bwcorMaxLog = 7.25;
         // The logarithmic limits use a factor of 10, so 125 / 10 = 12.5. The same factor applies
         // on the way out and keeps the sign: a current maximum of -3.5 reads as -35.
         PutAt(a, int32_t{125});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.gtmConfig.manualCfg.blackWhiteCorrectionCfg.bwcorMinLog, 12.5);
         EXPECT_EQ(d.gtmConfig.manualCfg.blackWhiteCorrectionCfg.bwcorMaxLog, 7.25);
     }},
    {"gtm bw min log 12.5 reads 125", ISP_CID_GTM_BASE + 0x23, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.gtmConfig.manualCfg.blackWhiteCorrectionCfg.bwcorMinLog = 12.5; },
     0, [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 125); }},
    {"gtm current pwl max log", ISP_CID_GTM_BASE + 0x3d, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.gtmStatus.currentCfg.curveCfg.pwlMaxLog = -3.5; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), -35); }},
    {"gtm curve max gain 150 stores 1.5", ISP_CID_GTM_BASE + 0x19, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{150}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The gain in the same block uses a factor of 100, not 10: 150 / 100 = 1.5.
         EXPECT_EQ(d.gtmConfig.autoCfg.gtmCurveInfo.histMaxGain, 1.5f);
     }},
    {"gtm current user curve of 520", ISP_CID_GTM_BASE + 0x41, 520, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"gtm manual user curve of 520 writes 516", ISP_CID_GTM_BASE + 0x2e, 520, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The curve has 129 points of four bytes, 516 in all, and this is the last one. The
         // buffer is filled with 0x77 so the four spare bytes are recognisable.
         d.gtmConfig.manualCfg.curveCfg.userCurve[128] = 0xfffff;
         std::memset(a.CtrlData, 0x77, 520);
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         // Point 128 lies at byte 512, and the word at 516 is the caller's. The manual curve
         // accepts the extra room, while the current curve refuses the same 520 bytes, so the two
         // gets differ in how strict they are.
         EXPECT_EQ(TakeAt<uint32_t>(a, 512), 0xfffffu);
         EXPECT_EQ(TakeAt<uint32_t>(a, 516), 0x77777777u);
     }},
    {"gtm histogram data", ISP_CID_GTM_BASE + 0x31, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"gtm bw correction off", ISP_CID_GTM_BASE + 0x01, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The correction starts on, because after a reset an expected "off" could not be told
         // from a request that did nothing.
         d.gtmStatus.bwCorrectEnable = BOOL_TRUE;
         PutAt(a, uint32_t{0});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.gtmStatus.bwCorrectEnable, BOOL_FALSE);
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceGtmBlackWhiteCorrectionDisable"});
     }},
    {"gtm bw correction word of 8", ISP_CID_GTM_BASE + 0x42, 8, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"gtm bw correction word", ISP_CID_GTM_BASE + 0x42, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.gtmBwCorrectionWord = 1; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 1u); }},
    {"gtm bw correction word set", ISP_CID_GTM_BASE + 0x42, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"gtm all status set", ISP_CID_GTM_BASE + 0x51, 624, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"gtm reset get", ISP_CID_GTM_BASE + 0x02, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"gtm manual rgb coefficients of 2 keep the third", ISP_CID_GTM_BASE + 0x1f, 2, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // The coefficients are single bytes. Two bytes replace the first two, and the third has
         // to keep its 9.
         d.gtmConfig.manualCfg.colorWeightCfg.gtmRgbCoef[2] = 9;
         // With the low byte first in memory, 0x0201 sends 1 for the first coefficient and 2 for
         // the second.
         PutAt(a, uint16_t{0x0201});
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.gtmConfig.manualCfg.colorWeightCfg.gtmRgbCoef[1], 2);
         EXPECT_EQ(d.gtmConfig.manualCfg.colorWeightCfg.gtmRgbCoef[2], 9);
     }},
    // RGB-IR: every id but the reset carries exactly its size.
    {"rgbir enable of 2", ISP_CID_RGBIR_BASE + 0x00, 2, true, nullptr, KVO_ERR_NOMEM,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_TRUE(d.calls.empty()); }},
    {"rgbir enable of 7", ISP_CID_RGBIR_BASE + 0x00, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{7}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_EQ(d.rgbirStatus.enable, BOOL_TRUE); }},
    {"rgbir rccc switch of 8", ISP_CID_RGBIR_BASE + 0x01, 8, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"rgbir out pattern 4 refused", ISP_CID_RGBIR_BASE + 0x09, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{4}); }, KVO_ERR_ILLEGAL_PARAM,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) { EXPECT_TRUE(d.calls.empty()); }},
    {"rgbir out pattern 0xffffffff refused", ISP_CID_RGBIR_BASE + 0x09, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{0xffffffff}); }, KVO_ERR_ILLEGAL_PARAM,
     nullptr},
    {"rgbir out pattern 3", ISP_CID_RGBIR_BASE + 0x09, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{3}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // 3 is the last pattern accepted; 4 and 0xffffffff are refused as illegal values. The
         // pattern has its own device call, so unlike the tone mapping curve mode an illegal value
         // is refused before any call is made.
         EXPECT_EQ(d.rgbirOutPattern, CAMDEV_RGBIR_OUT_PAT_BGGR);
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceRgbirSetOutPattern"});
     }},
    {"rgbir out pattern read", ISP_CID_RGBIR_BASE + 0x09, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.rgbirOutPattern = CAMDEV_RGBIR_OUT_PAT_GBRG; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 2u); }},
    {"rgbir ir path 2 refused", ISP_CID_RGBIR_BASE + 0x0a, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{2}); }, KVO_ERR_ILLEGAL_PARAM, nullptr},
    {"rgbir ir path 1 selects self path 1", ISP_CID_RGBIR_BASE + 0x0a, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{1}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The request's 1 selects self path 1, and 2 is already out of range.
         EXPECT_EQ(d.rgbirIrPath, CAMDEV_RGBIR_IR_RAW_SELECT_SELF1);
     }},
    {"rgbir matrix of 44 reads once, writes nothing", ISP_CID_RGBIR_BASE + 0x04, 44, true, nullptr, KVO_ERR_NOMEM,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The matrix needs its exact size. The refusal comes after the configuration was read,
         // which is why one call is recorded, while the enable of a wrong size is refused with no
         // call at all.
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceRgbirGetConfig"});
     }},
    {"rgbir dpcc threshold get of 16", ISP_CID_RGBIR_BASE + 0x06, 16, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"rgbir ir raw out reads lrEnable", ISP_CID_RGBIR_BASE + 0x02, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.rgbirStatus.lrEnable = BOOL_TRUE; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 1u); }},
    {"rgbir reset get", ISP_CID_RGBIR_BASE + 0x03, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"rgbir status set", ISP_CID_RGBIR_BASE + 0x0e, 4, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"rgbir all status set", ISP_CID_RGBIR_BASE + 0x21, 88, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"rgbir id 0x10", ISP_CID_RGBIR_BASE + 0x10, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"rgbir id 0x22", ISP_CID_RGBIR_BASE + 0x22, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"rgbir all config of 72", ISP_CID_RGBIR_BASE + 0x20, 72, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.rgbirConfig.lThreshold = 4000; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a, 68), 4000u); }},
    {"rgbir all status of 88", ISP_CID_RGBIR_BASE + 0x21, 88, false, nullptr, 0, nullptr},
    // Wide dynamic range.
    {"wdr auto mode leaves level 0", ISP_CID_WDR_BASE + 0x03, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{CAMDEV_CFG_MODE_AUTO}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The mode changes but level 0 stays. As with green equilibration, the raise to 1 that
         // gamma correction makes does not apply.
         EXPECT_EQ(d.wdrConfig.configMode, CAMDEV_CFG_MODE_AUTO);
         EXPECT_EQ(d.wdrConfig.autoCfg.autoLevel, 0);
     }},
    {"wdr anchor x log 150 stores 1.5", ISP_CID_WDR_BASE + 0x34, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{150}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // 150 / 100 = 1.5. The value in force uses the same factor in the other direction.
         EXPECT_EQ(d.wdrConfig.manualCfg.gtmCfg.logAnchorXLog, 1.5f);
     }},
    {"wdr current anchor x log reads 150", ISP_CID_WDR_BASE + 0x7f, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.wdrStatus.currentCfg.gtmCfg.logAnchorXLog = 1.5f; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 150); }},
    {"wdr max gain 40960 stores 4096.0 as a double", ISP_CID_WDR_BASE + 0x3d, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{40960}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The maximum gain uses a factor of 10, so 40960 / 10 = 4096.0, and the result is
         // compared as a double.
         EXPECT_EQ(d.wdrConfig.manualCfg.gainLimitationCfg.maxGain, 4096.0);
     }},
    {"wdr max gain 4096.0 reads 40960", ISP_CID_WDR_BASE + 0x3d, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.wdrConfig.manualCfg.gainLimitationCfg.maxGain = 4096.0; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), 40960); }},
    {"wdr contrast -500", ISP_CID_WDR_BASE + 0x28, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, int32_t{-500}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // A contrast can be negative, so the integer is stored with its sign and without a
         // factor.
         EXPECT_EQ(d.wdrConfig.manualCfg.ltmWeightCfg.contrast, -500);
     }},
    {"wdr contrast 0x1fe0c keeps the low 16 bits", ISP_CID_WDR_BASE + 0x28, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{0x1fe0c}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The low 16 bits are 0xfe0c = 65036, which as a signed value is 65036 - 65536 = -500.
         // The bit above them is dropped without an error, the same as for other 16-bit values
         // sent as a word.
         EXPECT_EQ(d.wdrConfig.manualCfg.ltmWeightCfg.contrast, -500);
     }},
    {"wdr contrast reads -500 as a word", ISP_CID_WDR_BASE + 0x28, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.wdrConfig.manualCfg.ltmWeightCfg.contrast = -500; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<int32_t>(a), -500); }},
    {"wdr auto contrast of 40 replaces row 0", ISP_CID_WDR_BASE + 0x1c, 40, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // 40 bytes are 20 values of two bytes and fill row 0. The marker sits at the start of row
         // 1, the first element to be kept.
         d.wdrConfig.autoCfg.contrast[1][0] = 33;
         // Byte 38 is the last value of row 0. The full table has 20 such rows, 800 bytes, so 801
         // is refused.
         PutAt(a, int16_t{-7}, 38);
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.wdrConfig.autoCfg.contrast[0][19], -7);
         EXPECT_EQ(d.wdrConfig.autoCfg.contrast[1][0], 33);
     }},
    {"wdr auto contrast of 801", ISP_CID_WDR_BASE + 0x1c, 801, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"wdr flat level inc get of 67", ISP_CID_WDR_BASE + 0x2f, 67, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"wdr flat level inc get of 68", ISP_CID_WDR_BASE + 0x2f, 68, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.wdrConfig.manualCfg.ltmCfg.flatLevelInc[3][16] = 5; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(a.CtrlData[67], 5); }},
    {"wdr gamma-up y of 8 keeps x", ISP_CID_WDR_BASE + 0x5e, 8, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // Both curves live in one device record. The x curve and the third y point get marks,
         // since the request changes only the first two y points.
         d.wdrGammaUp.gammaUpCurveX[0] = 11;
         d.wdrGammaUp.gammaUpCurveY[2] = 22;
         PutAt(a, uint32_t{100});
         PutAt(a, uint32_t{200}, 4);
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // Eight bytes are two 32-bit points: point 1 takes the 200, point 2 keeps its 22, and the
         // x curve is untouched.
         EXPECT_EQ(d.wdrGammaUp.gammaUpCurveY[1], 200u);
         EXPECT_EQ(d.wdrGammaUp.gammaUpCurveY[2], 22u);
         EXPECT_EQ(d.wdrGammaUp.gammaUpCurveX[0], 11u);
         // The order matters here: the record read first supplies the x curve and the remaining y
         // points that the write then sends back.
         EXPECT_EQ(d.calls,
                   (std::vector<std::string>{"KvoCamDeviceWdrGetGammaUpConfig", "KvoCamDeviceWdrSetGammaUpConfig"}));
     }},
    {"wdr gamma-up y of 264", ISP_CID_WDR_BASE + 0x5e, 264, true, nullptr, KVO_ERR_NOMEM,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // A curve has 65 points of four bytes, 260 in all, so 264 is one point too many. The
         // record has been read by then, but it must not be written back.
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceWdrGetGammaUpConfig"});
     }},
    {"wdr current gamma-up x", ISP_CID_WDR_BASE + 0xa8, 260, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.wdrGammaUpStatus.gammaUpCurveX[64] = 4095; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a, 256), 4095u); }},
    {"wdr halo fading reads lightEn", ISP_CID_WDR_BASE + 0x02, 4, false,
     [](MediaCtrlAttr_s &, RecordingCamDevice &d) { d.wdrStatus.currentCfg.lightEn = BOOL_TRUE; }, 0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) { EXPECT_EQ(TakeAt<uint32_t>(a), 1u); }},
    {"wdr halo fading on", ISP_CID_WDR_BASE + 0x02, 4, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &) { PutAt(a, uint32_t{1}); }, 0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         // The control that is read through lightEn is switched through a call of its own, and
         // that call is the only one expected.
         EXPECT_EQ(d.calls, std::vector<std::string>{"KvoCamDeviceWdrHaloColorFadingEnable"});
     }},
    {"wdr auto max gain of 1600", ISP_CID_WDR_BASE + 0x21, 1600, true,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         // A neighbouring table is marked to show that writing the gains does not spill into it.
         d.wdrConfig.autoCfg.hlcSlope[0][0] = 9;
         PutAt(a, 2.5f, 0);
         // The table is 20 by 20 floats, 400 * 4 = 1600 bytes, so byte 1596 is the last element.
         // The 3200 bytes that 400 doubles would take are refused.
         PutAt(a, 8.0f, 1596);
     },
     0,
     [](const MediaCtrlAttr_s &, const RecordingCamDevice &d) {
         EXPECT_EQ(d.wdrConfig.autoCfg.maxGain[0][0], 2.5);
         EXPECT_EQ(d.wdrConfig.autoCfg.maxGain[19][19], 8.0);
         EXPECT_EQ(d.wdrConfig.autoCfg.hlcSlope[0][0], 9);
     }},
    {"wdr auto max gain of 3200", ISP_CID_WDR_BASE + 0x21, 3200, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"wdr auto max gain get writes 1600 and no more", ISP_CID_WDR_BASE + 0x21, 1600, false,
     [](MediaCtrlAttr_s &a, RecordingCamDevice &d) {
         d.wdrConfig.autoCfg.maxGain[19][19] = 3.0;
         // The 64 bytes behind the table are marked. A get that wrote its values as doubles would
         // run into them.
         std::memset(a.CtrlData + 1600, 0x42, 64);
     },
     0,
     [](const MediaCtrlAttr_s &a, const RecordingCamDevice &) {
         EXPECT_EQ(TakeAt<float>(a, 1596), 3.0f);
         EXPECT_EQ(a.CtrlData[1600], 0x42);
     }},
    {"wdr auto max gain get of 3200", ISP_CID_WDR_BASE + 0x21, 3200, false, nullptr, KVO_ERR_NOMEM, nullptr},
    // 400 u16 would be 800 bytes: the table's values are float32 both ways.
    {"wdr auto max gain of 800", ISP_CID_WDR_BASE + 0x21, 800, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"wdr auto max gain get of 800", ISP_CID_WDR_BASE + 0x21, 800, false, nullptr, KVO_ERR_NOMEM, nullptr},
    {"wdr status set", ISP_CID_WDR_BASE + 0x70, 1, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"wdr current gamma-up set", ISP_CID_WDR_BASE + 0xa9, 260, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"wdr all status set", ISP_CID_WDR_BASE + 0xb1, 328, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"wdr all gamma-up status set", ISP_CID_WDR_BASE + 0xb3, 520, true, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"wdr reset get", ISP_CID_WDR_BASE + 0x01, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"wdr all config of 13800", ISP_CID_WDR_BASE + 0xb0, 13800, false, nullptr, 0, nullptr},
    {"wdr all gamma-up of 519", ISP_CID_WDR_BASE + 0xb2, 519, true, nullptr, KVO_ERR_NOMEM, nullptr},
    {"wdr id 0x5f", ISP_CID_WDR_BASE + 0x5f, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
    {"wdr id 0xaa", ISP_CID_WDR_BASE + 0xaa, 4, false, nullptr, KVO_ERR_NOT_SUPPORT, nullptr},
};

// Runs the rows one after another through the dispatcher. Each starts from a reset device and
// zeroed control data, so no row depends on an earlier one. The expectations do not abort, so a
// failing row is reported and the remaining ones still run.
TEST(BlockCases, EachBlocksEdgeCases)
{
    // One request record serves all rows. With more than 16 KB of control data it is large, so it
    // is kept on the heap, and it has to be cleared again for every row.
    auto attr = std::make_unique<MediaCtrlAttr_s>();
    // Zeroed, aligned memory for the port's handle to point to. The port stores only the address,
    // so the array has to live as long as the loop.
    alignas(8) uint8_t handle[64] = {};
    MediaIspPort_s port{};
    port.CamDeviceHandle = handle;
    for (const BlockCase &c : kCases) {
        // Adds the row's name to any failure inside the loop body. Without it the message would
        // show only the shared line numbers and not which row failed.
        SCOPED_TRACE(c.what);
        // The recording device is a global shared by the tests. The reset also drops the recorded
        // calls and an injected failure of the previous row, and it has to come before prepare,
        // which sets up the device for this one.
        g_camDevice.Reset();
        // Clears leftovers of the previous row. It must come before the id and size are filled in,
        // and rows rely on it: bytes they do not place count as zero, as with the light weight
        // enables, where nine of ten words are never written.
        std::memset(attr.get(), 0, sizeof *attr);
        attr->Cid = c.cid;
        attr->DataSize = c.size;
        if (c.prepare) {
            c.prepare(*attr, g_camDevice);
        }
        // A full copy of the device, taken after prepare and before the dispatch. Taken earlier,
        // it would report the row's own setup as a change; taken later, it would hide a change
        // made by the request.
        const RecordingCamDevice before = g_camDevice;
        // The window compared afterwards. The largest request in the table has 16388 bytes, so
        // 16392 includes one word behind it, where a write past the end would show first. CtrlData
        // has to be at least this long.
        std::vector<uint8_t> data(attr->CtrlData, attr->CtrlData + 16392);
        EXPECT_EQ(MediaIspCtrlDispatch(&port, attr.get(), c.set ? 1 : 0), c.want);
        // Only refused or failed requests are held to "nothing changed". For successful ones each
        // row's own check says what may differ.
        if (c.want != 0) {
            // Nothing written to the device, nothing to the control data.
            EXPECT_EQ(std::memcmp(&before.blsConfig, &g_camDevice.blsConfig, sizeof before.blsConfig), 0);
            // Every settings record is compared with its copy, and not just the one the request
            // addresses, so a control that touches the wrong block is caught as well. Status
            // records, modes and the call list are not covered; a row that cares about them needs
            // its own check. A new block needs a line here for its settings.
            EXPECT_EQ(std::memcmp(&before.ccmConfig, &g_camDevice.ccmConfig, sizeof before.ccmConfig), 0);
            EXPECT_EQ(std::memcmp(&before.cpdConfig, &g_camDevice.cpdConfig, sizeof before.cpdConfig), 0);
            EXPECT_EQ(std::memcmp(&before.dgConfig, &g_camDevice.dgConfig, sizeof before.dgConfig), 0);
            EXPECT_EQ(std::memcmp(&before.gcConfig, &g_camDevice.gcConfig, sizeof before.gcConfig), 0);
            EXPECT_EQ(std::memcmp(&before.geConfig, &g_camDevice.geConfig, sizeof before.geConfig), 0);
            EXPECT_EQ(std::memcmp(&before.lscConfig, &g_camDevice.lscConfig, sizeof before.lscConfig), 0);
            EXPECT_EQ(std::memcmp(&before.wbConfig, &g_camDevice.wbConfig, sizeof before.wbConfig), 0);
            EXPECT_EQ(std::memcmp(&before.hist64Config, &g_camDevice.hist64Config, sizeof before.hist64Config), 0);
            EXPECT_EQ(std::memcmp(&before.hist256Config, &g_camDevice.hist256Config, sizeof before.hist256Config), 0);
            EXPECT_EQ(std::memcmp(&before.dpccConfig, &g_camDevice.dpccConfig, sizeof before.dpccConfig), 0);
            EXPECT_EQ(std::memcmp(&before.cprocConfig, &g_camDevice.cprocConfig, sizeof before.cprocConfig), 0);
            EXPECT_EQ(std::memcmp(&before.cprocRange, &g_camDevice.cprocRange, sizeof before.cprocRange), 0);
            EXPECT_EQ(std::memcmp(&before.dmscConfig, &g_camDevice.dmscConfig, sizeof before.dmscConfig), 0);
            EXPECT_EQ(std::memcmp(&before.eeConfig, &g_camDevice.eeConfig, sizeof before.eeConfig), 0);
            EXPECT_EQ(std::memcmp(&before.gtmConfig, &g_camDevice.gtmConfig, sizeof before.gtmConfig), 0);
            EXPECT_EQ(std::memcmp(&before.rgbirConfig, &g_camDevice.rgbirConfig, sizeof before.rgbirConfig), 0);
            // Single values are compared directly, so a failure prints both of them, where the
            // byte comparison of a record only says that something differs.
            EXPECT_EQ(before.rgbirOutPattern, g_camDevice.rgbirOutPattern);
            EXPECT_EQ(std::memcmp(&before.wdrConfig, &g_camDevice.wdrConfig, sizeof before.wdrConfig), 0);
            EXPECT_EQ(std::memcmp(&before.wdrGammaUp, &g_camDevice.wdrGammaUp, sizeof before.wdrGammaUp), 0);
            EXPECT_EQ(before.blsBitWidth, g_camDevice.blsBitWidth);
            EXPECT_EQ(std::memcmp(&before.aeConfig, &g_camDevice.aeConfig, sizeof before.aeConfig), 0);
            EXPECT_EQ(std::memcmp(&before.aeRoi, &g_camDevice.aeRoi, sizeof before.aeRoi), 0);
            EXPECT_EQ(std::memcmp(&before.aeTable, &g_camDevice.aeTable, sizeof before.aeTable), 0);
            EXPECT_EQ(std::memcmp(&before.awbConfig, &g_camDevice.awbConfig, sizeof before.awbConfig), 0);
            EXPECT_EQ(std::memcmp(&before.awbRoi, &g_camDevice.awbRoi, sizeof before.awbRoi), 0);
            EXPECT_EQ(std::memcmp(&before.expWindow, &g_camDevice.expWindow, sizeof before.expWindow), 0);
            // Catches a failed register write that still changed the recorded registers.
            EXPECT_EQ(before.registers, g_camDevice.registers);
            // Guards the caller's side: a get that fails, for lack of room or because the device
            // read failed, must not leave a partial answer behind.
            EXPECT_EQ(std::memcmp(data.data(), attr->CtrlData, data.size()), 0);
        }
        // Comes last and also runs after a failure, since several refused rows have to confirm
        // which calls were made before the refusal.
        if (c.check) {
            c.check(*attr, g_camDevice);
        }
    }
}

// The controls whose set takes a whole value of fixed size, each sent in an event that holds
// exactly DataSize value bytes (as a short mapping does): one byte short is refused without a
// device write and without reading past the event; the full size is taken.
TEST(BlockCases, ASetTakesOnlyWhatTheEventCarries)
{
    // Each entry gives a control, the full size of its value in bytes, and the device call that
    // has to appear once the value is taken. The call differs per control, because some values are
    // part of a larger configuration.
    const struct {
        const char *what;
        uint32_t cid, size;
        const char *write;
    } kTaking[] = {
        {"ae all exposure table", ISP_CID_AE_BASE + 0x47, 132, "KvoCamDeviceAeSetExpTable"},
        {"ae all config", ISP_CID_AE_BASE + 0x41, 4336, "KvoCamDeviceAeSetConfig"},
        {"ae roi windows", ISP_CID_AE_BASE + 0x1b, 200, "KvoCamDeviceAeSetRoi"},
        {"awb roi windows", ISP_CID_AWB_BASE + 0x06, 200, "KvoCamDeviceAwbSetRoi"},
        {"awb light weight enables", ISP_CID_AWB_BASE + 0x19, 40, "KvoCamDeviceAwbSetConfig"},
        {"awb light weight bright", ISP_CID_AWB_BASE + 0x1a, 720, "KvoCamDeviceAwbSetConfig"},
        {"awb gray prefer r", ISP_CID_AWB_BASE + 0x1e, 360, "KvoCamDeviceAwbSetConfig"},
    };
    alignas(8) uint8_t handle[64] = {};
    MediaIspPort_s port{};
    port.CamDeviceHandle = handle;
    for (const auto &c : kTaking) {
        // Both sides of the limit are tried: one byte short has to be refused and the exact size
        // taken. Starting from the full size keeps the two cases in step when an entry changes.
        for (const uint32_t size : {c.size - 1, c.size}) {
            // The name alone would not tell the two passes of an entry apart, so the size is added
            // to it.
            SCOPED_TRACE(std::string(c.what) + " of " + std::to_string(size));
            // Needed for every size and not just for every control, since the search for the write
            // below would otherwise find a call recorded by an earlier pass.
            g_camDevice.Reset();
            // The event as the listener hands it over: its value ends after DataSize bytes.
            const size_t bytes = offsetof(MediaCtrlAttr_s, CtrlData) + size;
            // The allocation ends exactly where the value does, so a read beyond it leaves the
            // heap block and can be caught by a memory checker such as AddressSanitizer. The empty
            // parentheses zero the bytes, which makes the value sent all zeroes.
            std::unique_ptr<uint8_t[]> event(new uint8_t[bytes]());
            // The record type is larger than the memory behind it. Only the header fields and the
            // first size bytes of CtrlData may be touched; clearing or copying the whole record,
            // as the table test does, would run past the allocation.
            auto *attr = reinterpret_cast<MediaCtrlAttr_s *>(event.get());
            attr->Cid = c.cid;
            attr->DataSize = size;
            // For the 132-byte exposure table, 131 expects KVO_ERR_NOMEM and 132 expects 0. The
            // zeroed value is acceptable to all of these controls, so the size is what decides.
            const int want = size < c.size ? KVO_ERR_NOMEM : 0;
            EXPECT_EQ(MediaIspCtrlDispatch(&port, attr, 1), want);
            // Looks for the write anywhere in the list and does not compare the list as a whole,
            // because a control may read its configuration first and that read is allowed in
            // either case.
            const bool written =
                std::find(g_camDevice.calls.begin(), g_camDevice.calls.end(), c.write) != g_camDevice.calls.end();
            // Works in both directions: a refused request must not have reached the write, and an
            // accepted one must have. The result alone would not show a write made before the
            // refusal.
            EXPECT_EQ(written, want == 0);
        }
    }
}

// A switch get answers whatever DataSize says, but an event that ends after a short DataSize
// gets no byte past it.
TEST(BlockCases, ASwitchGetWritesNoFurtherThanTheEventCarries)
{
    alignas(8) uint8_t handle[64] = {};
    MediaIspPort_s port{};
    port.CamDeviceHandle = handle;
    // One and two bytes are less than the 32-bit word a switch is answered with, and four are
    // exactly that word.
    for (const uint32_t size : {1u, 2u, 4u}) {
        SCOPED_TRACE("2dnr enable of " + std::to_string(size));
        g_camDevice.Reset();
        // The switch is on, so the answer has a non-zero byte that can be told from the zeroed
        // event.
        g_camDevice.nr2dStatus.enable = BOOL_TRUE;
        // The event's value ends after DataSize bytes; what follows is another's, kept marked.
        const size_t bytes = offsetof(MediaCtrlAttr_s, CtrlData) + size;
        // Four bytes more than the event are allocated, so a write that is too long lands in
        // memory the test owns and can inspect. With size 1, a full 32-bit answer would change
        // three of them.
        std::unique_ptr<uint8_t[]> event(new uint8_t[bytes + 4]());
        // The marker differs from the bytes of the answer, 01 and 00, so overwriting it with
        // either is noticed.
        std::memset(event.get() + bytes, 0xA5, 4);
        auto *attr = reinterpret_cast<MediaCtrlAttr_s *>(event.get());
        attr->Cid = ISP_CID_2DNR_BASE + 0x00;
        attr->DataSize = size;
        // A short size is not an error here: the get answers 0 and delivers what fits. Other
        // controls refuse such a request, for example the 3-byte get of an exposure control field
        // in the table.
        EXPECT_EQ(MediaIspCtrlDispatch(&port, attr, 0), 0);
        // With the low byte first in memory, byte 0 holds the whole information of the flag. It is
        // also the only byte present in all three sizes.
        EXPECT_EQ(attr->CtrlData[0], 1);
        // Each byte behind the event is checked by itself, so the message tells how far a write
        // went.
        for (size_t k = 0; k < 4; k++) EXPECT_EQ(event[bytes + k], 0xA5) << "byte " << k << " past the event";
    }
}

}  // namespace

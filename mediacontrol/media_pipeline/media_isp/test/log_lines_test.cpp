// The control handlers' log lines byte for byte: colour and level word, each block's tag and
// entry names, the fields' information messages, and the level read anew for every line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "recording_cam_device.h"

namespace {

// Resets the colour and ends the line. TheLevelIsReadForEveryLine counts lines by counting this
// sequence.
const std::string kEnd = "\033[0m\n";

// Builds the exact bytes of a green information line. The padding after the level word makes it as
// wide as the one in Error, so the tags line up.
std::string Info(const std::string &tag, const std::string &text)
{
    return "\033[1;30;32mINFO   : [" + tag + "] " + text + kEnd;
}

// The same layout as Info, in red.
std::string Error(const std::string &tag, const std::string &text)
{
    return "\033[1;30;31mERROR  : [" + tag + "] " + text + kEnd;
}

// Pads to eight digits, as the handlers print ids: 0x982b00 becomes 0x00982b00, which with its
// terminator takes 11 of the 16 bytes.
std::string Hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", v);
    return text;
}

// Runs controls through the real dispatch against the recording device and compares what they
// print to standard output.
class LogLines : public testing::Test {
protected:
    void SetUp() override
    {
        // A level inherited from the environment would hide lines the tests expect.
        unsetenv("ISP_LOG_LEVEL");
        // The device is one global object, so records and hooks from an earlier test would
        // otherwise carry over.
        g_camDevice.Reset();
        port_.CamDeviceHandle = handle_;
        attr_ = std::make_unique<MediaCtrlAttr_s>();
    }
    void TearDown() override { unsetenv("ISP_LOG_LEVEL"); }
    // The lines of one control through the dispatch.
    std::string Lines(uint32_t cid, uint32_t size, bool set, int want)
    {
        // Only the id and size are written here. CtrlData keeps what the caller put there, which
        // is how a set gets its value.
        attr_->Cid = cid;
        attr_->DataSize = size;
        testing::internal::CaptureStdout();
        const int ret = MediaIspCtrlDispatch(&port_, attr_.get(), set ? 1 : 0);
        std::string out = testing::internal::GetCapturedStdout();
        // Checked after the capture has ended, and with EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_EQ(ret, want) << std::hex << cid;
        return out;
    }

    alignas(8) uint8_t handle_[64] = {};
    MediaIspPort_s port_{};
    std::unique_ptr<MediaCtrlAttr_s> attr_;
};

// The blocks: their log tags, entry names and base lines.
struct BlockCase {
    uint32_t base;
    const char *name;  // of the entry points MediaIsp<name>GetCtrl
    const char *tag;
    const char *baseName;  // null: no base line
};

// The order matters: FieldMessagesOfOtherBlocks picks its blocks by index, 12 for Ge up to 18 for
// Hist64. A new block belongs after those, or the indices there must change with it.
const BlockCase kBlocks[] = {
    {ISP_CID_AE_BASE, "Ae", "MEDIA_ISP_AE_CTRL_V4", "ISP_CID_AE_BASE"},
    {ISP_CID_AWB_BASE, "Awb", "MEDIA_ISP_AWB_CTRL_V4", "ISP_CID_AWB_BASE"},
    {ISP_CID_GC_BASE, "Gc", "MEDIA_ISP_GC_CTRL_V2", "ISP_CID_GC_BASE"},
    {ISP_CID_2DNR_BASE, "2Dnr", "MEDIA_ISP_2DNR_CTRL_V5_2", "ISP_CID_2DNR_BASE"},
    {ISP_CID_BLS_BASE, "Bls", "MEDIA_ISP_BLS_CTRL", "ISP_CID_BLS_BASE"},
    {ISP_CID_CCM_BASE, "Ccm", "MEDIA_ISP_CCM_CTRL_V1_1", "ISP_CID_CCM_BASE"},
    {ISP_CID_CPD_BASE, "Cpd", "MEDIA_ISP_CPD_CTRL_V1", "ISP_CID_CPD_BASE"},
    {ISP_CID_CPROC_BASE, "Cproc", "MEDIA_ISP_CPROC_CTRL", "ISP_CID_CPROC_BASE"},
    {ISP_CID_DG_BASE, "Dg", "MEDIA_ISP_DG_CTRL_V1", "ISP_CID_DG_BASE"},
    {ISP_CID_DMSC_BASE, "Dmsc", "MEDIA_ISP_DMSC_CTRL_V2", "ISP_CID_DMSC_BASE"},
    {ISP_CID_DPCC_BASE, "Dpcc", "MEDIA_ISP_DPCC_CTRL", "ISP_CID_DPCC_BASE"},
    {ISP_CID_EE_BASE, "Ee", "MEDIA_ISP_EE_CTRL_V2", "ISP_CID_EE_BASE"},
    {ISP_CID_GE_BASE, "Ge", "MEDIA_ISP_GE_CTRL_V1", "ISP_CID_GE_BASE"},
    {ISP_CID_GTM_BASE, "Gtm", "MEDIA_ISP_GTM_CTRL_V1", "ISP_CID_GTM_BASE"},
    {ISP_CID_LSC_BASE, "Lsc", "MEDIA_ISP_LSC_CTRL_V3", "ISP_CID_LSC_BASE"},
    {ISP_CID_RGBIR_BASE, "Rgbir", "MEDIA_ISP_RGBIR_CTRL_V2_1", "ISP_CID_RGBIR_BASE"},
    {ISP_CID_WB_BASE, "Wb", "MEDIA_ISP_WB_CTRL_V1_1", "ISP_CID_WB_BASE"},
    {ISP_CID_WDR_BASE, "Wdr", "MEDIA_ISP_WDR_CTRL_V5_2", "ISP_CID_WDR_BASE"},
    {ISP_CID_HIST64_BASE, "Hist64", "MEDIA_ISP_HIST64_CTRL", "ISP_CID_HIST64_BASE"},
    {ISP_CID_HIST256_BASE, "Hist256", "MEDIA_ISP_HIST256_CTRL", "ISP_CID_HIST256_BASE"},
    {ISP_CID_BASE_BASE, "BaseReg", "MEDIA_ISP_BASE_CTRL", nullptr},
};

TEST_F(LogLines, EachBlocksTagEntryNameAndUnservedIdLines)
{
    for (const BlockCase &b : kBlocks) {
        // An id that every block refuses, for both get and set. For the Gc block it is 0x00982b00
        // + 0xfe = 0x00982bfe.
        const uint32_t cid = b.base + 0xfe;
        for (const bool set : {false, true}) {
            const std::string func = std::string("MediaIsp") + b.name + (set ? "SetCtrl" : "GetCtrl");
            std::string want;
            // BaseReg has no base line, so its output starts with the received id.
            if (b.baseName != nullptr) {
                want += Info(b.tag, func + ": " + b.baseName + " " + Hex(b.base));
            }
            // Id and size are logged before the id is looked at, then come two errors: one names
            // the unsupported id, the other gives the result, where 9 is KVO_ERR_NOT_SUPPORT.
            want += Info(b.tag, func + ": receive cid " + Hex(cid)) + Info(b.tag, func + ": ctrl data size is 4") +
                    Error(b.tag, func + ": unsupported cid " + Hex(cid)) +
                    Error(b.tag, func + " process command id " + Hex(cid) + " failed, ret is 9");
            EXPECT_EQ(Lines(cid, 4, set, KVO_ERR_NOT_SUPPORT), want) << b.tag;
        }
    }
}

TEST_F(LogLines, GammaFieldMessages)
{
    const std::string tag = "MEDIA_ISP_GC_CTRL_V2";
    // The base id is written out here instead of built with Hex, which pins its value as well as
    // its format.
    const std::string entry = Info(tag, "MediaIspGcGetCtrl: ISP_CID_GC_BASE 0x00982b00");
    RecordingCamDevice &d = g_camDevice;
    d.gcConfig.mode = CAMDEV_CFG_MODE_AUTO;
    d.gcConfig.manualCfg.standardVal = 2.2f;
    // Each element gets its own value, so a message that picks the wrong index shows: the last
    // manual entry is 10 * 63 = 630 and the last status entry 100 + 63 = 163.
    for (int i = 0; i < 64; ++i) {
        d.gcConfig.manualCfg.curve[i] = static_cast<uint16_t>(10 * i);
        d.gcStatus.currentCfg.curvePx[i] = static_cast<uint32_t>(100 + i);
    }
    // All 20 rows are filled although the messages report only the first ten. For the curves just
    // columns 0 and 63 matter, as only these are printed.
    for (int r = 0; r < 20; ++r) {
        d.gcConfig.autoCfg.curve[r][0] = static_cast<uint16_t>(r);
        d.gcConfig.autoCfg.curve[r][63] = static_cast<uint16_t>(1000 + r);
        d.gcConfig.autoCfg.gain[r] = 0.5f * static_cast<float>(r);
    }
    d.gcStatus.enable = BOOL_TRUE;

    struct Case {
        uint32_t index;
        uint32_t size;
        std::vector<std::string> lines;  // after the entry lines
    };
    // Each configuration get in the table logs this line first, whichever field it serves; status
    // gets do not.
    const std::string mode = "MediaIspGcGetConfig: get gc mode is 1";
    std::vector<std::string> curveRows{mode};
    // Row r shows its two ends, so row 3 reads 3 and 1003.
    for (int r = 0; r < 10; ++r) {
        curveRows.push_back("MediaIspGcGetConfig: get gc auto curve[" + std::to_string(r) + "][0]: " +
                            std::to_string(r) + ", ..., curve[" + std::to_string(r) + "][63]: " +
                            std::to_string(1000 + r));
    }
    // The sizes are those of the whole field: 80 is 20 four-byte gains, 2560 is 20 rows of 64
    // two-byte points, 128 is one such row and 256 is 64 four-byte status points. 127 is one byte
    // short of the manual curve.
    const std::vector<Case> cases = {
        {0x00, 4, {"MediaIspGcGetStatus: get gc enable is 1"}},
        {0x02, 4, {mode, "MediaIspGcGetConfig: get gc mode 1"}},
        {0x04, 80,
         {mode, "MediaIspGcGetConfig: get gc auto gain[0]-[9]: [0.000000,0.500000,1.000000,1.500000,2.000000,"
                "2.500000,3.000000,3.500000,4.000000,4.500000]"}},
        {0x05, 2560, curveRows},
        {0x07, 4, {mode, "MediaIspGcGetConfig: get gc standard value 2.200000"}},
        {0x08, 128, {mode, "MediaIspGcGetConfig: get gc manual curve[0]: 0, ..., curve[63]: 630"}},
        {0x0f, 256, {"MediaIspGcGetStatus: get gc status curvePx[0]: 100, ..., curvePx[63]: 163"}},
        // A refused size still reports the mode it read.
        {0x08, 127, {mode}},
    };
    for (const Case &c : cases) {
        const uint32_t cid = ISP_CID_GC_BASE + c.index;
        std::string want = entry + Info(tag, "MediaIspGcGetCtrl: receive cid " + Hex(cid)) +
                           Info(tag, "MediaIspGcGetCtrl: ctrl data size is " + std::to_string(c.size));
        for (const std::string &line : c.lines) {
            want += Info(tag, line);
        }
        // The size 127 marks the refused case, so no served case may use it.
        const bool refused = c.size == 127;
        if (refused) {
            // The size is refused after the configuration was read, so the error follows the mode
            // line; 11 is KVO_ERR_NOMEM.
            want += Error(tag, "MediaIspGcGetCtrl process command id " + Hex(cid) + " failed, ret is 11");
        }
        EXPECT_EQ(Lines(cid, c.size, false, refused ? KVO_ERR_NOMEM : 0), want) << c.index;
    }

    // A set reports the stored value, a scaled field as its float.
    const int32_t fixed = 250;
    std::memcpy(attr_->CtrlData, &fixed, 4);
    const std::string lines = Lines(ISP_CID_GC_BASE + 0x07, 4, true, 0);
    // Looks for the one line only; the entry lines of a set are covered by the other tests.
    EXPECT_NE(lines.find(Info(tag, "MediaIspGcSetConfig: set gc standard value 2.500000")), std::string::npos) << lines;
}

// Fills a 20-element auto gain table with step multiples; the lines a get of it logs, after the first.
std::vector<std::string> FillGains(float (&table)[20], float step, const char *first, const char *format)
{
    // A configuration get logs the mode before its field, so the caller passes that line as the
    // first.
    std::vector<std::string> lines{first};
    for (int i = 0; i < 20; ++i) {
        table[i] = step * static_cast<float>(i);
        char line[96];
        // The format must take an int and then a double. With a step of 0.25, element 3 ends in
        // "[3] is 0.750000".
        std::snprintf(line, sizeof line, format, i, static_cast<double>(table[i]));
        lines.push_back(line);
    }
    return lines;
}

// The information lines of other blocks' fields, after their entry lines.
TEST_F(LogLines, FieldMessagesOfOtherBlocks)
{
    RecordingCamDevice &d = g_camDevice;
    // The records are set up in one go before any case runs. The distinct values at the ends of
    // each array show whether a message reads the right elements.
    d.wbStatus.currentCfg.gain[0] = 1.5f;
    d.hist64Config.window = {1, 2, 3, 4};
    // The bins message covers 32 entries, one line for each, so the 128-byte get is expected to
    // log 32 lines.
    for (uint32_t i = 0; i < 32; ++i) {
        d.hist64Bins.bins[i] = 100 + i;
    }
    std::vector<std::string> bins;
    for (int i = 0; i < 32; ++i) {
        bins.push_back("MediaIspHist64GetStatistic: get hist64 statistic bins[" + std::to_string(i) + "] is " +
                       std::to_string(100 + i));
    }
    // First and last element of a 4 x 33 x 33 table of two-byte values, which makes the 8712 bytes
    // of its get.
    d.lscConfig.manualCfg.matrix[0][0][0] = 7;
    d.lscConfig.manualCfg.matrix[3][32][32] = 9;
    // The mode 1 in the first line is not set here: it comes from the lsc set in the case table,
    // which runs before the lsc gets.
    const std::vector<std::string> gains =
        FillGains(d.lscConfig.autoCfg.gains, 0.25f, "MediaIspLscGetConfig: get lsc mode is 1",
                  "MediaIspLscGetConfig: get lsc auto gains[%d] is %f");
    // Logged as the number 3.
    d.rgbirOutPattern = CAMDEV_RGBIR_OUT_PAT_BGGR;
    // All twelve elements are filled and the get takes 48 bytes, but the message prints just the
    // first nine, up to 4.0.
    for (int i = 0; i < 12; ++i) {
        d.rgbirConfig.ccMatrix[i] = 0.5f * static_cast<float>(i);
    }
    d.rgbirConfig.dpccTh[0] = 5;
    d.rgbirConfig.dpccTh[3] = 8;
    d.gtmConfig.manualCfg.curveCfg.pwlKneeXLog = 1.5;
    // The two ends of 129 four-byte entries, hence the size 516 in the table.
    d.gtmStatus.currentCfg.curveCfg.userCurve[0] = 1;
    d.gtmStatus.currentCfg.curveCfg.userCurve[128] = 9;
    d.wdrConfig.manualCfg.gainLimitationCfg.maxGain = 2.5;
    d.wdrConfig.autoCfg.maxGain[0][0] = 0.5;
    d.wdrConfig.autoCfg.maxGain[19][19] = 4;
    // These curves have 65 four-byte entries, or 260 bytes. The configuration's x curve and the
    // status's y curve get different last values, 7 and 11, so a mix-up of the two records shows.
    d.wdrGammaUp.gammaUpCurveX[0] = 3;
    d.wdrGammaUp.gammaUpCurveX[64] = 7;
    d.wdrGammaUpStatus.gammaUpCurveY[64] = 11;
    const std::vector<std::string> wdrGains =
        FillGains(d.wdrConfig.autoCfg.gain, 0.5f, "MediaIspWdrGetConfig: get wdr mode is 0",
                  "MediaIspWdrGetConfig: get wdr auto gains[%d] is %f");
    // The block is held by reference to its entry in kBlocks, which lives as long as the program.
    struct Case {
        const BlockCase &block;
        uint32_t index, size;
        bool set;
        int32_t value;  // of a set
        std::vector<std::string> lines;
    };
    // These indices follow the order of kBlocks and go wrong without a compile error if an entry
    // is put in before them.
    const BlockCase &ge = kBlocks[12], &gtm = kBlocks[13], &lsc = kBlocks[14], &rgbir = kBlocks[15];
    const BlockCase &wb = kBlocks[16], &wdr = kBlocks[17], &hist64 = kBlocks[18];
    // The cases share the device records, so their order counts. The ge set of 64 stores the 0.5
    // that the next get reports, the lsc set stores mode 1 for the lsc gets, and the wdr get of
    // 2.5 must come before the set of 35, which stores 3.5. The three-byte gtm set of 0x030201 is
    // read as 1, 2, 3 because the low byte comes first in memory.
    const std::vector<Case> cases = {
        {ge, 0x02, 4, true, 64, {"MediaIspGeSetConfig: set ge threshold 0.500000"}},
        {ge, 0x02, 4, false, 0, {"MediaIspGeGetConfig: get ge threshold is 0.500000"}},
        {ge, 0x06, 80, false, 0, {"MediaIspGeGetConfig: get ge auto gain"}},
        {wb, 0x06, 4, false, 0, {"MediaIspWbGetStatus: get wb rGain is 1.500000"}},
        {wb, 0x00, 4, false, 0, {"MediaIspWbGetStatus: get wb enable is 0"}},
        {hist64, 0x05, 8, false, 0, {"MediaIspHist64GetConfig: get hist64 window [hoff,voff,w,h] is [1,2,3,4]"}},
        {hist64, 0x09, 128, false, 0, bins},
        // The block spells its set routine in lower case, and every configuration get logs the mode first.
        {lsc, 0x02, 4, true, 1, {"MediaIsplscSetConfig: set lsc mode is 1"}},
        {lsc, 0x0a, 8712, false, 0,
         {"MediaIspLscGetConfig: get lsc mode is 1", "MediaIspLscGetConfig: get lsc matrix[0][0][0]: 7, ..., "
                                                     "matrix[3][32][32]: 9"}},
        {lsc, 0x05, 80, false, 0, gains},
        // The mode get reports the mode twice: first as every configuration get does.
        {gtm, 0x03, 4, false, 0, {"MediaIspGtmGetConfig: get gtm mode is 0", "MediaIspGtmGetConfig: get gtm mode is 0"}},
        {gtm, 0x28, 4, false, 0,
         {"MediaIspGtmGetConfig: get gtm mode is 0", "MediaIspGtmGetConfig: get gtm manual PWL knee x log is 1.500000"}},
        {gtm, 0x1f, 3, true, 0x030201, {"MediaIspGtmSetConfig: set gtm manual rgb coefficient is [1 2 3]"}},
        {gtm, 0x41, 516, false, 0, {"MediaIspGtmGetStatus: get gtm current user curve[0]: 1, ..., curve[128]: 9"}},
        // The manual maximum gain's get names it global; its set does not.
        {wdr, 0x3d, 4, false, 0,
         {"MediaIspWdrGetConfig: get wdr mode is 0", "MediaIspWdrGetConfig: get wdr manual global max gain is 2.500000"}},
        {wdr, 0x3d, 4, true, 35, {"MediaIspWdrSetConfig: set wdr manual max gain is 3.500000"}},
        {wdr, 0x05, 80, false, 0, wdrGains},
        {wdr, 0x21, 1600, false, 0,
         {"MediaIspWdrGetConfig: get wdr mode is 0",
          "MediaIspWdrGetConfig: get wdr auto max gain[0][0]: 0.500000, ..., gain[19][19]: 4.000000"}},
        // The gamma-up curves are their own records, read and written by their own routines.
        {wdr, 0x5d, 260, false, 0, {"MediaIspWdrGetGammaUpConfig: get wdr gammaup curve x[0]: 3, ..., curve x[64]: 7"}},
        {wdr, 0xa9, 260, false, 0, {"MediaIspWdrGetGammaUpStatus: get wdr gammaup curve y[0]: 0, ..., curve y[64]: 11"}},
        {rgbir, 0x09, 4, false, 0, {"MediaIspRgbirGetOutPattern: get rgbir out pattern 3"}},
        {rgbir, 0x04, 48, false, 0,
         {"MediaIspRgbirGetConfig: get rgbir ccm matrix [0.000000,0.500000,1.000000,1.500000,2.000000,2.500000,"
          "3.000000,3.500000,4.000000]"}},
        {rgbir, 0x06, 8, false, 0, {"MediaIspRgbirGetConfig: get rgbir dpcc threshold [5,0,0,8]"}},
    };
    for (const Case &c : cases) {
        const BlockCase &b = c.block;
        const uint32_t cid = b.base + c.index;
        const std::string func = std::string("MediaIsp") + b.name + (c.set ? "SetCtrl" : "GetCtrl");
        // Adds the base name without a null check, so BaseReg cannot be used in this table.
        std::string want = Info(b.tag, func + ": " + b.baseName + " " + Hex(b.base)) +
                           Info(b.tag, func + ": receive cid " + Hex(cid)) +
                           Info(b.tag, func + ": ctrl data size is " + std::to_string(c.size));
        for (const std::string &line : c.lines) {
            want += Info(b.tag, line);
        }
        // Also done for gets, where the value is 0 and the call then writes its result over it.
        std::memcpy(attr_->CtrlData, &c.value, 4);
        EXPECT_EQ(Lines(cid, c.size, c.set, 0), want) << b.tag << " " << c.index;
    }
}

TEST_F(LogLines, TheLevelIsReadForEveryLine)
{
    const std::string tag = "MEDIA_ISP_GC_CTRL_V2";
    const uint32_t cid = ISP_CID_GC_BASE + 0x07;
    // The level drops to errors only while the handler reads the device.
    g_camDevice.onCall = [](const std::string &) { setenv("ISP_LOG_LEVEL", "1", 1); };
    // The three entry lines are printed before the device is read and so still appear. The mode
    // line that a refused size logs in GammaFieldMessages is missing, because by then the level is
    // 1; the error still passes.
    EXPECT_EQ(Lines(cid, 3, false, KVO_ERR_NOMEM),
              Info(tag, "MediaIspGcGetCtrl: ISP_CID_GC_BASE 0x00982b00") +
                  Info(tag, "MediaIspGcGetCtrl: receive cid " + Hex(cid)) +
                  Info(tag, "MediaIspGcGetCtrl: ctrl data size is 3") +
                  Error(tag, "MediaIspGcGetCtrl process command id " + Hex(cid) + " failed, ret is 11"));
    // Left in place, the hook would set the level back to 1 at the next device call and spoil the
    // levels tried below.
    g_camDevice.onCall = nullptr;

    // The expected counts give the thresholds: information from 4 up, errors from 1 up, nothing at
    // 0. An unset variable acts like 4, and text that is no number acts like 0.
    struct Level {
        const char *value;  // null: unset
        size_t lines;
    };
    // An unserved id logs three information and two error lines.
    for (const Level l : {Level{nullptr, 5}, Level{"4", 5}, Level{"3", 2}, Level{"1", 2}, Level{"0", 0},
                          Level{"abc", 0}, Level{"8", 5}}) {
        if (l.value == nullptr) {
            unsetenv("ISP_LOG_LEVEL");
        } else {
            setenv("ISP_LOG_LEVEL", l.value, 1);
        }
        // The level changes between calls within one process, so a level kept from the first line
        // would fail here.
        const std::string out = Lines(ISP_CID_GC_BASE + 0xfe, 4, true, KVO_ERR_NOT_SUPPORT);
        size_t n = 0;
        // Each line ends in kEnd exactly once, so the number of matches is the number of lines.
        for (size_t at = out.find(kEnd); at != std::string::npos; at = out.find(kEnd, at + 1)) {
            ++n;
        }
        // A null value must not be streamed as a string, hence the word for it.
        EXPECT_EQ(n, l.lines) << (l.value ? l.value : "unset");
    }
}

}  // namespace

// The control pattern over the 2DNR block against the recording camera-device client, the
// block's table checked whole against the driver's control table, and the dispatch.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <linux/kernel.h>
#include <linux/limits.h>

#include "ovra_ctrl.h"
}
#include "ctrl_map.h"
#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "recording_cam_device.h"

namespace media_isp {
// These block objects are defined outside this file. A namespace-scope const has internal linkage
// by default in C++, so extern is needed for the names to reach those definitions. kBlockTables
// takes the address of each block and pairs it with a typed-out table, and the three CtrlTables
// tests walk those pairs. The CtrlPattern tests name no block object; they reach the 2DNR code
// through MediaIspCtrlDispatch and the two direct 2DNR calls. A new block needs a declaration
// here, an expected table and an entry in kBlockTables before the table tests look at it.
extern const Block k2DnrBlock;
extern const Block kBlsBlock;
extern const Block kCcmBlock;
extern const Block kCpdBlock;
extern const Block kDgBlock;
extern const Block kExpBlock;
extern const Block kBaseRegBlock;
extern const Block kAeBlock;
extern const Block kAwbBlock;
extern const Block kGcBlock;
extern const Block kGeBlock;
extern const Block kHist64Block;
extern const Block kHist256Block;
extern const Block kLscBlock;
extern const Block kWbBlock;
extern const Block kDpccBlock;
extern const Block kCprocBlock;
extern const Block kDmscBlock;
extern const Block kEeBlock;
extern const Block kGtmBlock;
extern const Block kRgbirBlock;
extern const Block kWdrBlock;
}

namespace {

using Calls = std::vector<std::string>;

// Drives one control at a time through the dispatcher and then looks at two places: the control
// buffer in attr and the recording device behind dev. The usual order is Ctrl, then Put for a set,
// then Set or Get, then Take or a look at dev. Ctrl has to come first because it zeroes the whole
// buffer. GoogleTest builds a new fixture object for each test, but the recording device is a
// global and outlives them.
class CtrlPattern : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder is global, so calls, a failure setting or configuration bytes from an
        // earlier test would leak into this one without the reset. Several tests compare the full
        // call list without clearing it first and therefore depend on this line.
        g_camDevice.Reset();
        // The device handle given to the port is the address of the fixture's own zeroed array.
        // The tests need a non-null handle and do not touch the array's bytes themselves.
        port.CamDeviceHandle = handleBlock;
        // make_unique with empty parentheses value-initializes the record, so it starts zeroed. It
        // is kept on the heap because its data area has to carry records of many kilobytes; the
        // largest row in the tables below is 16388 bytes.
        attr = std::make_unique<MediaCtrlAttr_s>();
    }

    // Prepares the shared attribute for one 2DNR control: index is the offset from the block's
    // base id, so 0x0e becomes ISP_CID_2DNR_BASE + 0x0e. The size is stored as given, without
    // being checked against the field, so that tests can pass sizes that are too short or too
    // long. Any payload written before this call is lost.
    MediaCtrlAttr_s &Ctrl(uint32_t index, uint32_t size)
    {
        // Clearing the full record, not just its header, removes the payload of the previous step.
        // A later Get that returns the right non-zero value must then have written it, and bytes
        // beyond a short payload are known to be zero.
        std::memset(attr.get(), 0, sizeof *attr);
        attr->Cid = ISP_CID_2DNR_BASE + index;
        attr->DataSize = size;
        return *attr;
    }
    // The last argument selects the direction: 1 sets and 0 gets. The result is the dispatcher's
    // answer, 0 on success or one of the KVO_ERR codes. Both helpers work on the same attr, so a
    // Get after a Set without Ctrl between them would start with the set's payload still in the
    // buffer.
    int Set() { return MediaIspCtrlDispatch(&port, attr.get(), 1); }
    int Get() { return MediaIspCtrlDispatch(&port, attr.get(), 0); }
    // Copies the bytes of v to the start of the control data, whatever DataSize says. That
    // independence lets a test store a full word while announcing fewer bytes, as the switch cases
    // do with sizes 0 and 1. T must be trivially copyable, since the copy is a plain memcpy, and
    // the value must fit in CtrlData.
    template <class T>
    void Put(const T &v)
    {
        std::memcpy(attr->CtrlData, &v, sizeof v);
    }
    // The reverse of Put: rebuilds a T from the first sizeof(T) bytes of the data. Copying into a
    // local avoids reading the byte buffer through a pointer of another type, which could break
    // alignment and aliasing rules. It does not look at DataSize or the result code, so callers
    // assert that Get returned 0 first.
    template <class T>
    T Take() const
    {
        T v;
        std::memcpy(&v, attr->CtrlData, sizeof v);
        return v;
    }

    // Backing storage for the handle, aligned to 8 bytes so its address would also suit a
    // pointer-aligned object. It lives as long as the fixture, which covers each dispatch made
    // through port.
    alignas(8) uint8_t handleBlock[64] = {};
    MediaIspPort_s port{};
    std::unique_ptr<MediaCtrlAttr_s> attr;
    // A reference to the global recorder, not a copy. Writing dev.nr2dStatus or dev.nr2dConfig
    // therefore changes what the next device read delivers, and dev.calls shows what the handler
    // called.
    RecordingCamDevice &dev = g_camDevice;
};

// A switch set turns its payload into one four-byte word that starts at zero, copies DataSize
// bytes into it, and calls enable for any non-zero result and disable for zero. Sizes under four
// are accepted, and the bytes not sent count as zero. More than four bytes is refused before the
// device is called.
TEST_F(CtrlPattern, SwitchSetsCallTheEnableOrDisableAndRefuseMoreThanFourBytes)
{
    // One step of the table: the control, the announced size, the word placed in the buffer, the
    // expected answer and the exact device calls. size and value are independent, so value can
    // hold bits that the announced size leaves out.
    struct Case {
        uint32_t index, size, value;
        int want;
        Calls calls;
    };
    // Row three shows the partial copy: on a little-endian machine 0x100 is stored as 00 01 00 00,
    // one byte is taken, the word is 0 and the switch turns off. The value 7 in the luma row shows
    // that any non-zero word enables, not just 1. The last row sends a reset with no data at all,
    // and it still runs.
    const Case cases[] = {
        {0x00, 4, 1, 0, {"KvoCamDevice2DnrEnable"}},
        {0x00, 0, 1, 0, {"KvoCamDevice2DnrDisable"}},  // nothing copied: the word stays 0
        {0x00, 1, 0x100, 0, {"KvoCamDevice2DnrDisable"}},
        {0x00, 5, 1, KVO_ERR_NOMEM, {}},
        {0x02, 4, 7, 0, {"KvoCamDevice2DnrLumaEnable"}},
        {0x02, 4, 0, 0, {"KvoCamDevice2DnrLumaDisable"}},
        {0x01, 0, 0, 0, {"KvoCamDevice2DnrReset"}},
    };
    for (const Case &c : cases) {
        // The log grows with each dispatch, and the comparison below is for the complete list.
        // Without clearing it, the second row would also see the first row's call.
        dev.calls.clear();
        Ctrl(c.index, c.size);
        // This must follow Ctrl, which wipes the buffer. It writes four bytes even for the rows
        // that announce 0, 1 or 5, so the handler's own use of DataSize decides the outcome.
        Put(c.value);
        EXPECT_EQ(Set(), c.want) << c.index << " size " << c.size;
        // Comparing whole vectors checks names, order and count together. An extra status read
        // before an enable would fail here just as a missing call would, and the refused row must
        // leave the list empty.
        EXPECT_EQ(dev.calls, c.calls) << c.index << " size " << c.size;
    }
}

// A switch get takes its answer from the device's status record, not from the configuration. The
// two flags are given opposite values so that a handler reading the wrong word would be caught by
// one of the two gets.
TEST_F(CtrlPattern, SwitchGetsReadTheStatusWord)
{
    dev.nr2dStatus.enable = BOOL_TRUE;
    dev.nr2dStatus.lumaEnable = BOOL_FALSE;
    Ctrl(0x00, 4);
    ASSERT_EQ(Get(), 0);
    EXPECT_EQ(Take<uint32_t>(), 1u);
    Ctrl(0x02, 4);
    ASSERT_EQ(Get(), 0);
    EXPECT_EQ(Take<uint32_t>(), 0u);
    // The list was not cleared between the gets, so it holds both. Two entries mean that each get
    // asks the device afresh; a handler that kept the first status record would leave just one.
    EXPECT_EQ(dev.calls, (Calls{"KvoCamDevice2DnrGetStatus", "KvoCamDevice2DnrGetStatus"}));
}

// Covers fields whose wire form differs from the stored form. Sigma travels as an integer ten
// times the stored float, and sigmaOffset travels as a 32-bit integer but is kept in 16 bits. Both
// directions are checked, for the manual configuration and for the current values in the status
// record.
TEST_F(CtrlPattern, FixedPointAndWidenedFieldsConvert)
{
    Ctrl(0x0e, 4);
    // The integer 50 stands for 5.0, that is 50 divided by 10. The result is exactly representable
    // as a float, so the test can compare with == and needs no tolerance.
    Put(int32_t{50});
    ASSERT_EQ(Set(), 0);
    EXPECT_EQ(dev.nr2dConfig.manualCfg.sigma, 5.0f);
    // Setting one field is a read, a change and a write of the whole configuration record. The
    // read comes first so that the other fields go back with the values they had.
    EXPECT_EQ(dev.calls, (Calls{"KvoCamDevice2DnrGetConfig", "KvoCamDevice2DnrSetConfig"}));

    // 0.25 times 10 is 2.5 and the get answers 3, so the half is not cut off and not rounded to
    // the even neighbour 2. 0.25 and 2.5 are exact in binary, which keeps the case a true tie and
    // not one decided by float error.
    dev.nr2dConfig.manualCfg.sigma = 0.25f;
    Ctrl(0x0e, 4);
    ASSERT_EQ(Get(), 0);
    EXPECT_EQ(Take<int32_t>(), 3);

    Ctrl(0x12, 4);
    // 70000 does not fit in 16 bits and keeps its low part: 70000 - 65536 = 4464. The set still
    // answers 0, so an out-of-range value is neither refused nor clamped to 65535.
    Put(int32_t{70000});
    ASSERT_EQ(Set(), 0);
    EXPECT_EQ(dev.nr2dConfig.manualCfg.sigmaOffset, 4464);

    // 0xffff has its top bit set, so it tells the two ways of widening apart. The get must answer
    // 65535; a sign-extending conversion would give -1.
    dev.nr2dStatus.currentCfg.sigmaOffset = 0xffff;
    // The negative tie completes the rounding rule. -1.25 times 10 is -12.5 and the get answers
    // -13, away from zero. Together with 2.5 giving 3, this rules out truncation, rounding to even
    // and always rounding upwards, which would give -12 here.
    dev.nr2dStatus.currentCfg.sigma = -1.25f;
    Ctrl(0x1c, 4);
    ASSERT_EQ(Get(), 0);
    EXPECT_EQ(Take<int32_t>(), 0xffff);
    Ctrl(0x18, 4);
    ASSERT_EQ(Get(), 0);
    EXPECT_EQ(Take<int32_t>(), -13);
}

// A field set may carry fewer bytes than the field holds. The automatic gain table is 20 floats or
// 80 bytes; sending 40 bytes must replace the first ten entries and keep the last ten. This works
// because the handler first reads the current configuration and then copies DataSize bytes over
// the start of the field.
TEST_F(CtrlPattern, AShortFieldSetReplacesOnlyItsBytes)
{
    // Entry i holds the value i, so each of the twenty entries is distinct. An entry moved to the
    // wrong place, or cleared, would show up as well as one that was overwritten.
    for (int i = 0; i < 20; ++i) {
        dev.nr2dConfig.autoCfg.gain[i] = static_cast<float>(i);
    }
    float gains[10];
    for (float &g : gains) {
        // 99 lies outside the seeded range 0 to 19, so a replaced entry cannot be mistaken for an
        // old one.
        g = 99.0f;
    }
    Ctrl(0x05, sizeof gains);
    std::memcpy(attr->CtrlData, gains, sizeof gains);
    ASSERT_EQ(Set(), 0);
    for (int i = 0; i < 20; ++i) {
        // The boundary is between entries 9 and 10, since 40 bytes divided by 4 is 10. Small whole
        // numbers are exact in a float, so plain equality is enough here.
        EXPECT_EQ(dev.nr2dConfig.autoCfg.gain[i], i < 10 ? 99.0f : static_cast<float>(i)) << i;
    }
}

// Sets out which sizes and directions a row accepts. A field get needs room for the field and
// tolerates more; a field set tolerates less and refuses more; a whole record needs its exact size
// both ways. A direction that the row does not offer, or an index without a row, answers
// KVO_ERR_NOT_SUPPORT without a device call.
TEST_F(CtrlPattern, SizeRulesAndDirections)
{
    // set chooses the direction for the step, and calls lists the device traffic expected even
    // when the answer is an error. That is how the table tells a refusal before the device read
    // from one after it.
    struct Case {
        uint32_t index, size;
        bool set;
        int want;
        Calls calls;
    };
    // The luma curve at 0x0a is 480 bytes, so 479 is too small for a get and 481 is fine, while a
    // set of 481 is refused. Field refusals come after KvoCamDevice2DnrGetConfig, whole-record
    // ones before any call: compare the 0x0a rows with 1227 and 1229 against the 1228-byte record
    // at 0x30. Indexes 0x09, 0x13 and 0x2f have no row in k2DnrExpected; 0x17 and 0x31 are
    // read-only and 0x01 is set-only.
    const Case cases[] = {
        {0x0a, 479, false, KVO_ERR_NOMEM, {"KvoCamDevice2DnrGetConfig"}},  // a field get reads, then looks
        {0x0a, 481, false, 0, {"KvoCamDevice2DnrGetConfig"}},
        {0x0a, 481, true, KVO_ERR_NOMEM, {"KvoCamDevice2DnrGetConfig"}},
        {0x04, 2, true, KVO_ERR_NOMEM, {"KvoCamDevice2DnrGetConfig"}},
        {0x30, 1228, true, 0, {"KvoCamDevice2DnrSetConfig"}},
        {0x30, 1227, true, KVO_ERR_NOMEM, {}},
        {0x30, 1229, false, KVO_ERR_NOMEM, {}},
        {0x31, 72, false, 0, {"KvoCamDevice2DnrGetStatus"}},
        {0x31, 72, true, KVO_ERR_NOT_SUPPORT, {}},
        {0x17, 1, true, KVO_ERR_NOT_SUPPORT, {}},
        {0x01, 4, false, KVO_ERR_NOT_SUPPORT, {}},
        {0x09, 4, true, KVO_ERR_NOT_SUPPORT, {}},
        {0x13, 4, false, KVO_ERR_NOT_SUPPORT, {}},
        {0x2f, 4, false, KVO_ERR_NOT_SUPPORT, {}},
    };
    for (const Case &c : cases) {
        dev.calls.clear();
        // Taken anew on each pass, because the accepted 0x30 set in the middle of the table really
        // does replace the recorder's configuration. One snapshot made before the loop would make
        // the later refusals look like changes.
        const CamDevice2DnrConfig_t before = dev.nr2dConfig;
        Ctrl(c.index, c.size);
        // A marker in the first payload byte. Ctrl has just zeroed the buffer, so 0x5a can be
        // there afterwards only if the handler left that byte alone or wrote the same value back.
        attr->CtrlData[0] = 0x5a;
        EXPECT_EQ(c.set ? Set() : Get(), c.want) << c.index << " size " << c.size;
        EXPECT_EQ(dev.calls, c.calls) << c.index << " size " << c.size;
        // On a refusal neither side may change: the device configuration must equal the snapshot
        // and the marker must survive. An accepted get is expected to overwrite the marker and an
        // accepted set to change the configuration, so these checks are limited to the error rows.
        if (c.want != 0) {
            EXPECT_EQ(std::memcmp(&before, &dev.nr2dConfig, sizeof before), 0) << c.index;
            EXPECT_EQ(attr->CtrlData[0], 0x5a) << c.index;
        }
    }
}

// The caller's buffer may be larger than the field. Strength is one byte and the buffer announces
// 8, so the get writes byte 0 and must not pad or clear what follows.
TEST_F(CtrlPattern, AGetWritesExactlyTheFieldAndLeavesTheRest)
{
    dev.nr2dConfig.manualCfg.strength = 42;
    Ctrl(0x0d, 8);
    // 0xee differs from both zero and 42, so clearing the tail and copying too much would both be
    // noticed at byte 1.
    std::memset(attr->CtrlData, 0xee, 8);
    ASSERT_EQ(Get(), 0);
    EXPECT_EQ(attr->CtrlData[0], 42);
    EXPECT_EQ(attr->CtrlData[1], 0xee);
    // DataSize stays at the 8 the caller announced and is not cut down to the 1 byte delivered. A
    // caller therefore cannot learn the field's length from it.
    EXPECT_EQ(attr->DataSize, 8u);
}

// The whole-record control moves the structure as raw bytes in both directions. The fixed-point
// and widening rules of the single-field controls do not apply to it: sigma goes in as the float
// 7.5 and is stored as 7.5, whereas control 0x0e would carry it as 75.
TEST_F(CtrlPattern, WholeRecordsTravelUnchanged)
{
    CamDevice2DnrConfig_t cfg;
    // The comparison below uses memcmp, which also looks at padding. Clearing the structure first
    // gives any padding bytes a known value; an uninitialized local could make the comparison
    // meaningless.
    std::memset(&cfg, 0, sizeof cfg);
    cfg.configMode = CAMDEV_CFG_MODE_AUTO;
    // This is the last element of a 20 by 12 table, so a copy that stopped early inside the curve
    // would lose it. The mode and the manual sigma mark other places in the record.
    cfg.autoCfg.lumaCurveY[19][11] = 16383;
    cfg.manualCfg.sigma = 7.5f;
    Ctrl(0x30, sizeof cfg);
    Put(cfg);
    ASSERT_EQ(Set(), 0);
    EXPECT_EQ(std::memcmp(&dev.nr2dConfig, &cfg, sizeof cfg), 0);
    // Ctrl clears the buffer that still holds the bytes just sent. Without this call the second
    // comparison could pass even if the get had copied nothing.
    Ctrl(0x30, sizeof cfg);
    ASSERT_EQ(Get(), 0);
    EXPECT_EQ(std::memcmp(attr->CtrlData, &cfg, sizeof cfg), 0);
}

// Makes one named device call fail at a time and follows what the handler does. It stops at the
// failing call, answers KVO_ERR_NOTREADY whatever number the device gave, and leaves the
// recorder's configuration as it was. The rows cover field, switch, reset and whole-record
// controls.
TEST_F(CtrlPattern, AFailedDeviceCallAnswers15AndWritesNothing)
{
    struct Case {
        uint32_t index, size;
        bool set;
        const char *fail;
        Calls calls;
    };
    // The first two rows split one field set into its halves: when the read fails the write must
    // not be tried, and when the write fails the read has already happened. The 0x02 row announces
    // 0 bytes, so its word stays zero and the disable call is the one that runs and fails.
    const Case cases[] = {
        {0x0d, 1, true, "KvoCamDevice2DnrGetConfig", {"KvoCamDevice2DnrGetConfig"}},
        {0x0d, 1, true, "KvoCamDevice2DnrSetConfig", {"KvoCamDevice2DnrGetConfig", "KvoCamDevice2DnrSetConfig"}},
        {0x0d, 4, false, "KvoCamDevice2DnrGetConfig", {"KvoCamDevice2DnrGetConfig"}},
        {0x17, 4, false, "KvoCamDevice2DnrGetStatus", {"KvoCamDevice2DnrGetStatus"}},
        {0x00, 4, false, "KvoCamDevice2DnrGetStatus", {"KvoCamDevice2DnrGetStatus"}},
        {0x00, 4, true, "KvoCamDevice2DnrEnable", {"KvoCamDevice2DnrEnable"}},
        {0x02, 0, true, "KvoCamDevice2DnrLumaDisable", {"KvoCamDevice2DnrLumaDisable"}},
        {0x01, 0, true, "KvoCamDevice2DnrReset", {"KvoCamDevice2DnrReset"}},
        {0x30, sizeof(CamDevice2DnrConfig_t), true, "KvoCamDevice2DnrSetConfig", {"KvoCamDevice2DnrSetConfig"}},
    };
    for (const Case &c : cases) {
        dev.calls.clear();
        // The recorder fails the call whose name matches and lets the others succeed. Both
        // settings are assigned again on each pass, so a name from the previous row does not
        // linger.
        dev.failCall = c.fail;
        dev.failResult = 13;
        const CamDevice2DnrConfig_t before = dev.nr2dConfig;
        Ctrl(c.index, c.size);
        // One value serves the whole table: with four bytes announced it reads as the word 1 on a
        // little-endian machine, which steers the 0x00 set to enable. For the strength field it is
        // simply the new byte, and for the gets it is leftover content.
        attr->CtrlData[0] = 1;
        EXPECT_EQ(c.set ? Set() : Get(), KVO_ERR_NOTREADY) << c.fail;
        EXPECT_EQ(dev.calls, c.calls) << c.fail;
        EXPECT_EQ(std::memcmp(&before, &dev.nr2dConfig, sizeof before), 0) << c.fail;
    }
}

// Checks the dispatcher's own refusals, in front of any block: a payload size above
// MEDIA_CTRL_DATA_MAX, an id that leads to no row, and null arguments. None of the dispatched
// cases may reach the device. Size and id refusals are tried in both directions.
TEST_F(CtrlPattern, DispatchRefusesOversizeDataAndAnswersUnservedBlocks)
{
    // One byte over the limit is the smallest oversize value. The buffer is not really that long,
    // so the handler has to answer from DataSize alone and must not copy first.
    Ctrl(0x30, MEDIA_CTRL_DATA_MAX + 1);
    EXPECT_EQ(Set(), KVO_ERR_NOMEM);
    EXPECT_EQ(Get(), KVO_ERR_NOMEM);
    EXPECT_TRUE(dev.calls.empty());

    // The ids probe the edges of the lookup. kWdrExpected ends at 0xb3, so 0xb4 is the first index
    // after it, and kBaseRegExpected holds 0 and 1, so 2 is the next. 0 and 0xffffffff are the
    // ends of the 32-bit range, where arithmetic on a base offset could wrap around.
    for (uint32_t cid : std::initializer_list<uint32_t>{ISP_CID_GC_BASE + 0xff, ISP_CID_WDR_BASE + 0xb4, ISP_CID_BASE_BASE + 2,
                         ISP_CID_SENSOR_BASE, 0x00980900u, 0u, 0xffffffffu}) {
        // Cid is written directly because Ctrl can form only ids relative to the 2DNR base. The
        // size of 4 is an ordinary one, so the refusal has to come from the id and not from the
        // size check.
        attr->Cid = cid;
        attr->DataSize = 4;
        EXPECT_EQ(Set(), KVO_ERR_NOT_SUPPORT) << std::hex << cid;
        EXPECT_EQ(Get(), KVO_ERR_NOT_SUPPORT) << std::hex << cid;
    }
    EXPECT_TRUE(dev.calls.empty());
    // After the loop attr still holds the id 0xffffffff, for which a good port gets
    // KVO_ERR_NOT_SUPPORT. The different answer here shows that the port is checked before the id
    // is looked up. The two block functions below make their own null checks, as they can be
    // called without the dispatcher.
    EXPECT_EQ(MediaIspCtrlDispatch(nullptr, attr.get(), 1), KVO_ERR_NULL_PTR);
    EXPECT_EQ(MediaIsp2DnrSetCtrl(&port, nullptr), KVO_ERR_NULL_PTR);
    EXPECT_EQ(MediaIsp2DnrGetCtrl(nullptr, attr.get()), KVO_ERR_NULL_PTR);
}

using media_isp::Rule;

// The block's rows as the table of the block's description gives them:
// {index, name, bytes carried, set, get, size rule where it departs}; 0 bytes for the reset.
struct ExpectedRow {
    // The offset from the block's base id. It identifies the row; a name cannot, since two rows of
    // kGeExpected share one.
    uint16_t index;
    const char *name;
    // Total bytes on the wire, for arrays the whole array. It can exceed what the device stores:
    // the 2DNR sigma offset is 4 bytes here although the device keeps 16 bits of it.
    uint32_t size;
    bool set, get;
    // Auto, the default, means that this table makes no statement about the size rule, and the
    // comparison is skipped. Only the AE, AWB, EXP and base-register tables name rules row by row.
    Rule rule = Rule::Auto;
};

// Rows are compared by position, so the order here must be the block's own. The gaps matter too:
// 0x09 and 0x13 to 0x15 have no row, and SizeRulesAndDirections relies on 0x09 and 0x13 being
// refused. The automatic tables have twenty entries, for example 20 x 4 = 80 bytes for the gains
// and 20 x 12 x 2 = 480 for each luma curve.
const ExpectedRow k2DnrExpected[] = {
    {0x00, "isp_2dnr_enable", 4, true, true},
    {0x01, "isp_2dnr_reset", 0, true, false},
    {0x02, "isp_2dnr_enable_luma", 4, true, true},
    {0x03, "isp_2dnr_mode", 4, true, true},
    {0x04, "isp_2dnr_auto_level", 1, true, true},
    {0x05, "isp_2dnr_auto_gain", 80, true, true},
    {0x06, "isp_2dnr_auto_sigma", 80, true, true},
    {0x07, "isp_2dnr_auto_strength", 20, true, true},
    {0x08, "isp_2dnr_auto_pre_gc_strength", 20, true, true},
    {0x0a, "isp_2dnr_auto_luma_curve_x", 480, true, true},
    {0x0b, "isp_2dnr_auto_luma_curve_y", 480, true, true},
    {0x0c, "isp_2dnr_manu_pre_gc_strength", 1, true, true},
    {0x0d, "isp_2dnr_manu_strength", 1, true, true},
    {0x0e, "isp_2dnr_manu_sigma", 4, true, true},
    {0x0f, "isp_2dnr_manu_sigma_range", 1, true, true},
    {0x10, "isp_2dnr_manu_luma_curve_x", 24, true, true},
    {0x11, "isp_2dnr_manu_luma_curve_y", 24, true, true},
    {0x12, "isp_2dnr_sigma_offset", 4, true, true},
    {0x16, "isp_2dnr_stat_pre_gc_strength", 1, false, true},
    {0x17, "isp_2dnr_stat_strength", 1, false, true},
    {0x18, "isp_2dnr_stat_sigma", 4, false, true},
    {0x19, "isp_2dnr_stat_sigma_range", 1, false, true},
    {0x1a, "isp_2dnr_stat_luma_curve_x", 24, false, true},
    {0x1b, "isp_2dnr_stat_luma_curve_y", 24, false, true},
    {0x1c, "isp_2dnr_stat_sigma_offset", 4, false, true},
    {0x30, "isp_2dnr_all_config", 1228, true, true},
    {0x31, "isp_2dnr_all_status", 72, false, true},
};

// This block has no enable row and its reset sits at index 0, where most other tables have the
// switch. The four manual values at 0x05 to 0x08 return as read-only rows at 0x09 to 0x0c, in the
// same order. Index 0x22 is a one-byte control placed after the two whole records, so the records
// are not always the end of a table.
const ExpectedRow kBlsExpected[] = {
    {0x00, "isp_bls_reset", 0, true, false},
    {0x01, "isp_bls_mode", 4, true, true},
    {0x02, "isp_bls_auto_level", 1, true, true},
    {0x03, "isp_bls_auto_gain", 80, true, true},
    {0x04, "isp_bls_auto_table", 320, true, true},
    {0x05, "isp_bls_manu_r_value", 4, true, true},
    {0x06, "isp_bls_manu_gr_value", 4, true, true},
    {0x07, "isp_bls_manu_gb_value", 4, true, true},
    {0x08, "isp_bls_manu_b_value", 4, true, true},
    {0x09, "isp_bls_stat_r_value", 4, false, true},
    {0x0a, "isp_bls_stat_gr_value", 4, false, true},
    {0x0b, "isp_bls_stat_gb_value", 4, false, true},
    {0x0c, "isp_bls_stat_b_value", 4, false, true},
    {0x20, "isp_bls_all_config", 424, true, true},
    {0x21, "isp_bls_all_status", 24, false, true},
    {0x22, "isp_bls_all_bit_width", 1, true, true},
};

// The manual matrix and offset have read-only twins of the same size, 36 and 12 bytes. The
// configuration fields add up to 4 + 1 + 80 + 4 + 80 + 36 + 12 = 217, and the record is 220, which
// fits a one-byte level padded to four. Changing a field's size therefore has to show up in row
// 0x10 as well.
const ExpectedRow kCcmExpected[] = {
    {0x00, "isp_ccm_enable", 4, true, true},
    {0x01, "isp_ccm_reset", 0, true, false},
    {0x02, "isp_ccm_mode", 4, true, true},
    {0x03, "isp_ccm_auto_level", 1, true, true},
    {0x04, "isp_ccm_auto_gain", 80, true, true},
    {0x05, "isp_ccm_auto_damping", 4, true, true},
    {0x06, "isp_ccm_auto_strength", 80, true, true},
    {0x07, "isp_ccm_manu_matrix", 36, true, true},
    {0x08, "isp_ccm_manu_offset", 12, true, true},
    {0x09, "isp_ccm_stat_matrix", 36, false, true},
    {0x0a, "isp_ccm_stat_offset", 12, false, true},
    {0x10, "isp_ccm_all_config", 220, true, true},
    {0x11, "isp_ccm_all_status", 56, false, true},
};

// The configuration record is exactly its three fields, 256 + 256 + 4 = 516 bytes. The status
// record is 8 bytes longer at 524, so the two whole-record sizes are not interchangeable.
const ExpectedRow kCpdExpected[] = {
    {0x00, "isp_cpd_enable", 4, true, true},
    {0x01, "isp_cpd_reset", 0, true, false},
    {0x02, "isp_cpd_curve_x", 256, true, true},
    {0x03, "isp_cpd_curve_y", 256, true, true},
    {0x04, "isp_cpd_use_out_y_curve", 4, true, true},
    {0x05, "isp_cpd_stat_curve_x", 256, false, true},
    {0x06, "isp_cpd_stat_curve_y", 256, false, true},
    {0x07, "isp_cpd_stat_use_out_y_curve", 4, false, true},
    {0x10, "isp_cpd_all_config", 516, true, true},
    {0x11, "isp_cpd_all_status", 524, false, true},
};

// The gains run b, gb, gr, r here, while kWbExpected runs r, gr, gb, b. Copying rows from one
// table to the other would swap channels without changing a single size. Four gains of 4 bytes
// make the 16-byte configuration record.
const ExpectedRow kDgExpected[] = {
    {0x00, "isp_dg_enable", 4, true, true},
    {0x01, "isp_dg_reset", 0, true, false},
    {0x02, "isp_dg_manu_b_gain", 4, true, true},
    {0x03, "isp_dg_manu_gb_gain", 4, true, true},
    {0x04, "isp_dg_manu_gr_gain", 4, true, true},
    {0x05, "isp_dg_manu_r_gain", 4, true, true},
    {0x06, "isp_dg_stat_b_gain", 4, false, true},
    {0x07, "isp_dg_stat_gb_gain", 4, false, true},
    {0x08, "isp_dg_stat_gr_gain", 4, false, true},
    {0x09, "isp_dg_stat_r_gain", 4, false, true},
    {0x10, "isp_dg_all_config", 16, true, true},
    {0x11, "isp_dg_all_status", 24, false, true},
};

// The rules are spelled out here because they differ within the table: ordinary fields are Plain,
// most whole records are Exact, and the region list, the three 1024-byte statistics and the whole
// exposure table are None. The reset at 0x01 is the one reset in these tables marked as readable
// too. Index 0x03 has no row. The whole gain record of 32 bytes equals the 16 bytes each of again
// and dgain.
const ExpectedRow kAeExpected[] = {
    {0x00, "isp_ae_enable", 4, true, true, Rule::Plain},
    {0x01, "isp_ae_reset", 0, true, true, Rule::Auto},
    {0x02, "isp_ae_state", 4, false, true, Rule::Plain},
    {0x04, "isp_ae_sem_mode", 4, true, true, Rule::Plain},
    {0x05, "isp_ae_flicker_period", 4, true, true, Rule::Plain},
    {0x06, "isp_ae_setpoint", 4, true, true, Rule::Plain},
    {0x07, "isp_ae_tolerence", 4, true, true, Rule::Plain},
    {0x08, "isp_ae_dampover", 4, true, true, Rule::Plain},
    {0x09, "isp_ae_dampover_ratio", 4, true, true, Rule::Plain},
    {0x0a, "isp_ae_dampover_gain", 4, true, true, Rule::Plain},
    {0x0b, "isp_ae_dampunder", 4, true, true, Rule::Plain},
    {0x0c, "isp_ae_dampunder_ratio", 4, true, true, Rule::Plain},
    {0x0d, "isp_ae_dampunder_gain", 4, true, true, Rule::Plain},
    {0x0e, "isp_ae_motion_filter", 4, true, true, Rule::Plain},
    {0x0f, "isp_ae_motion_threshold", 4, true, true, Rule::Plain},
    {0x10, "isp_ae_target_filter", 4, true, true, Rule::Plain},
    {0x11, "isp_ae_lowlight_linear_repress", 32, true, true, Rule::Plain},
    {0x12, "isp_ae_lowlight_linear_gain", 32, true, true, Rule::Plain},
    {0x13, "isp_ae_lowlight_linear_level", 4, true, true, Rule::Plain},
    {0x14, "isp_ae_lowlight_hdr_repress", 32, true, true, Rule::Plain},
    {0x15, "isp_ae_lowlight_hdr_gain", 32, true, true, Rule::Plain},
    {0x16, "isp_ae_lowlight_hdr_level", 4, true, true, Rule::Plain},
    {0x17, "isp_ae_wdr_contrast_min", 4, true, true, Rule::Plain},
    {0x18, "isp_ae_wdr_contrast_max", 4, true, true, Rule::Plain},
    {0x19, "isp_ae_roi_num", 4, true, true, Rule::Plain},
    {0x1a, "isp_ae_roi_weight", 100, true, true, Rule::Plain},
    {0x1b, "isp_ae_roi", 200, true, true, Rule::None},
    {0x1c, "isp_ae_hist", 1024, false, true, Rule::None},
    {0x1d, "isp_ae_luma", 1024, false, true, Rule::None},
    {0x1e, "isp_ae_object_region", 1024, false, true, Rule::None},
    {0x1f, "isp_ae_frame_calc_enable", 4, true, true, Rule::Plain},
    {0x20, "isp_ae_exp_v2_window_weight", 4096, true, true, Rule::Plain},
    {0x21, "isp_ec_again", 16, true, true, Rule::Plain},
    {0x22, "isp_ec_again_max", 16, false, true, Rule::Plain},
    {0x23, "isp_ec_again_min", 16, false, true, Rule::Plain},
    {0x24, "isp_ec_again_step", 16, false, true, Rule::Plain},
    {0x25, "isp_ec_dgain", 16, true, true, Rule::Plain},
    {0x26, "isp_ec_dgain_max", 16, false, true, Rule::Plain},
    {0x27, "isp_ec_dgain_min", 16, false, true, Rule::Plain},
    {0x28, "isp_ec_dgain_step", 16, false, true, Rule::Plain},
    {0x29, "isp_ec_integration_time", 16, true, true, Rule::Plain},
    {0x2a, "isp_ec_integration_time_max", 16, false, true, Rule::Plain},
    {0x2b, "isp_ec_integration_time_min", 16, false, true, Rule::Plain},
    {0x2c, "isp_ec_integration_time_step", 16, false, true, Rule::Plain},
    {0x2d, "isp_ae_exp_table", 128, true, true, Rule::Plain},
    {0x2e, "isp_ae_exp_decomp_custom", 4, true, true, Rule::Plain},
    {0x2f, "isp_ae_performance_opti_mode", 4, true, true, Rule::Plain},
    {0x30, "isp_ae_ext_light_enable", 4, true, true, Rule::Plain},
    {0x31, "isp_ae_ext_light_type", 4, true, true, Rule::Plain},
    {0x32, "isp_ae_ext_light_exp_max", 4, true, true, Rule::Plain},
    {0x33, "isp_ae_ext_light_exp_min", 4, true, true, Rule::Plain},
    {0x34, "isp_ae_result_mean_luma", 4, false, true, Rule::Plain},
    {0x35, "isp_ae_result_luma_index", 4, false, true, Rule::Plain},
    {0x36, "isp_ae_strategy_mode", 4, true, true, Rule::Plain},
    {0x37, "isp_ae_highlight_luma_thr", 4, true, true, Rule::Plain},
    {0x38, "isp_ae_hist_ratio_slope", 4, true, true, Rule::Plain},
    {0x39, "isp_ae_max_hist_offset", 4, true, true, Rule::Plain},
    {0x3a, "isp_ae_lowlight_luma_thr", 4, true, true, Rule::Plain},
    {0x3b, "isp_ae_lowlight_lumaindex_calib", 4, true, true, Rule::Plain},
    {0x40, "isp_ae_all_mode", 12, true, true, Rule::Exact},
    {0x41, "isp_ae_all_config", 4336, true, true, Rule::Exact},
    {0x42, "isp_ae_all_roi", 308, true, true, Rule::Exact},
    {0x43, "isp_ae_all_status", 4, false, true, Rule::Exact},
    {0x44, "isp_ec_all_gain", 32, true, true, Rule::Exact},
    {0x45, "isp_ec_all_range", 184, false, true, Rule::Exact},
    {0x46, "isp_ae_all_result", 8, false, true, Rule::Exact},
    {0x47, "isp_ae_all_exp_table", 132, true, true, Rule::None},
    {0x48, "isp_ec_all_exp_control", 16, true, true, Rule::Exact},
};

// The custom confound group at 0x26 to 0x2b and the custom calibration group at 0x2e to 0x33 have
// the same shape: a one-byte number followed by five arrays of 100 bytes. The region list is again
// the None row, as in the AE table. The result at 0x35 is 2 bytes wide, so it does not follow the
// 4-byte habit of the other scalar results.
const ExpectedRow kAwbExpected[] = {
    {0x00, "isp_awb_enable", 4, true, true, Rule::Plain},
    {0x01, "isp_awb_reset", 0, true, false, Rule::Auto},
    {0x02, "isp_awb_state", 4, false, true, Rule::Plain},
    {0x03, "isp_awb_mode", 4, true, true, Rule::Plain},
    {0x04, "isp_awb_use_damping", 4, true, true, Rule::Plain},
    {0x05, "isp_awb_roi_weight", 100, true, true, Rule::Plain},
    {0x06, "isp_awb_roi", 200, true, true, Rule::None},
    {0x07, "isp_awb_color_temp_weight", 40, false, true, Rule::Plain},
    {0x08, "isp_awb_confidence_thresh", 40, true, true, Rule::Plain},
    {0x09, "isp_awb_temp_prefer_enable", 4, true, true, Rule::Plain},
    {0x0a, "isp_awb_temp_prefer_a", 4, true, true, Rule::Plain},
    {0x0b, "isp_awb_temp_prefer_cwf", 4, true, true, Rule::Plain},
    {0x0c, "isp_awb_temp_prefer_d65", 4, true, true, Rule::Plain},
    {0x0d, "isp_awb_confound_cwf_enable", 4, true, true, Rule::Plain},
    {0x0e, "isp_awb_confound_cwf_rg", 4, true, true, Rule::Plain},
    {0x0f, "isp_awb_confound_cwf_bg", 4, true, true, Rule::Plain},
    {0x10, "isp_awb_confound_cwf_thresh", 4, true, true, Rule::Plain},
    {0x11, "isp_awb_confound_tl84_enable", 4, true, true, Rule::Plain},
    {0x12, "isp_awb_confound_tl84_rg", 4, true, true, Rule::Plain},
    {0x13, "isp_awb_confound_tl84_bg", 4, true, true, Rule::Plain},
    {0x14, "isp_awb_confound_tl84_thresh", 4, true, true, Rule::Plain},
    {0x15, "isp_awb_confound_d65_enable", 4, true, true, Rule::Plain},
    {0x16, "isp_awb_confound_d65_rg", 4, true, true, Rule::Plain},
    {0x17, "isp_awb_confound_d65_bg", 4, true, true, Rule::Plain},
    {0x18, "isp_awb_confound_d65_thresh", 4, true, true, Rule::Plain},
    {0x19, "isp_awb_light_weight_enable", 40, true, true, Rule::Plain},
    {0x1a, "isp_awb_light_weight_bright", 720, true, true, Rule::Plain},
    {0x1b, "isp_awb_light_weight", 720, true, true, Rule::Plain},
    {0x1c, "isp_awb_gray_prefer_enable", 40, true, true, Rule::Plain},
    {0x1d, "isp_awb_gray_prefer_bright", 720, true, true, Rule::Plain},
    {0x1e, "isp_awb_gray_prefer_r", 360, true, true, Rule::Plain},
    {0x1f, "isp_awb_gray_prefer_b", 360, true, true, Rule::Plain},
    {0x20, "isp_awb_use_manu_damp_coeff", 4, true, true, Rule::Plain},
    {0x21, "isp_awb_manu_damp_coeff", 4, true, true, Rule::Plain},
    {0x22, "isp_awb_performance_opti_mode", 4, true, true, Rule::Plain},
    {0x23, "isp_awb_lock_thresh", 4, true, true, Rule::Plain},
    {0x24, "isp_awb_unlock_thresh", 4, true, true, Rule::Plain},
    {0x25, "isp_awb_confound_custom_enable", 4, true, true, Rule::Plain},
    {0x26, "isp_awb_confound_custom_num", 1, true, true, Rule::Plain},
    {0x27, "isp_awb_confound_custom_post_en", 100, true, true, Rule::Plain},
    {0x28, "isp_awb_confound_custom_rg", 100, true, true, Rule::Plain},
    {0x29, "isp_awb_confound_custom_bg", 100, true, true, Rule::Plain},
    {0x2a, "isp_awb_confound_custom_thresh", 100, true, true, Rule::Plain},
    {0x2b, "isp_awb_confound_custom_weight", 100, true, true, Rule::Plain},
    {0x2c, "isp_awb_frame_cal", 4, true, true, Rule::Plain},
    {0x2d, "isp_awb_calib_custom_enable", 4, true, true, Rule::Plain},
    {0x2e, "isp_awb_calib_custom_num", 1, true, true, Rule::Plain},
    {0x2f, "isp_awb_calib_custom_post_en", 100, true, true, Rule::Plain},
    {0x30, "isp_awb_calib_custom_rg", 100, true, true, Rule::Plain},
    {0x31, "isp_awb_calib_custom_bg", 100, true, true, Rule::Plain},
    {0x32, "isp_awb_calib_custom_thresh", 100, true, true, Rule::Plain},
    {0x33, "isp_awb_calib_custom_weight", 100, true, true, Rule::Plain},
    {0x34, "isp_awb_nonlinear_thresh", 4, true, true, Rule::Plain},
    {0x35, "isp_awb_result_cct", 2, false, true, Rule::Plain},
    {0x40, "isp_awb_all_config", 4108, true, true, Rule::Exact},
    {0x41, "isp_awb_all_roi", 308, true, true, Rule::Exact},
    {0x42, "isp_awb_all_status", 4, false, true, Rule::Exact},
    {0x43, "isp_awb_all_temp_weight", 40, false, true, Rule::Exact},
};

// The statistics record at 0x11 is the largest size in these tables, 16384 + 4 = 16388 bytes, and
// so sets the least that MEDIA_CTRL_DATA_MAX has to allow. Rows 0x08, 0x10 and 0x12 all carry 8
// bytes but differ in rule: the whole configuration is Exact, the other two are Plain.
const ExpectedRow kExpExpected[] = {
    {0x00, "isp_exp_enable", 4, true, true, Rule::Plain},
    {0x01, "isp_exp_reset", 0, true, false, Rule::Auto},
    {0x07, "isp_exp_input_select", 4, true, true, Rule::Plain},
    {0x08, "isp_exp_measure_window", 8, true, true, Rule::Plain},
    {0x09, "isp_exp_statistic", 16384, false, true, Rule::Plain},
    {0x0a, "isp_exp_statistic_type", 4, false, true, Rule::Plain},
    {0x0b, "isp_exp_window_custom_en", 4, true, true, Rule::Plain},
    {0x10, "isp_exp_all_config", 8, true, true, Rule::Exact},
    {0x11, "isp_exp_all_statistics", 16388, false, true, Rule::Exact},
    {0x12, "isp_exp_all_measure_win", 8, true, true, Rule::Plain},
};

// The smallest table: an address and a value, each exactly 4 bytes, with no switch, reset or whole
// record. Index 2 is the first one without a row, and the dispatch test expects it to be refused.
const ExpectedRow kBaseRegExpected[] = {
    {0x00, "isp_base_reg_addr", 4, true, true, Rule::Exact},
    {0x01, "isp_base_reg_val", 4, true, true, Rule::Exact},
};

// The automatic curves are twenty manual ones, 20 x 128 = 2560 bytes. The configuration record
// agrees with its fields once the one-byte level takes four: 4 + 4 + 80 + 2560 + 4 + 4 + 128 + 4 +
// 256 = 3044. The status fields give 396, and the status record is 8 bytes more.
const ExpectedRow kGcExpected[] = {
    {0x00, "isp_gc_enable", 4, true, true},
    {0x01, "isp_gc_reset", 0, true, false},
    {0x02, "isp_gc_mode", 4, true, true},
    {0x03, "isp_gc_auto_level", 1, true, true},
    {0x04, "isp_gc_auto_gain", 80, true, true},
    {0x05, "isp_gc_auto_curve", 2560, true, true},
    {0x06, "isp_gc_manu_use_std", 4, true, true},
    {0x07, "isp_gc_manu_std_val", 4, true, true},
    {0x08, "isp_gc_manu_curve", 128, true, true},
    {0x09, "isp_gc_manu_use_user_x", 4, true, true},
    {0x0a, "isp_gc_manu_curve_x", 256, true, true},
    {0x0b, "isp_gc_stat_use_std", 4, false, true},
    {0x0c, "isp_gc_stat_std_val", 4, false, true},
    {0x0d, "isp_gc_stat_curve", 128, false, true},
    {0x0e, "isp_gc_stat_use_user_x", 4, false, true},
    {0x0f, "isp_gc_stat_curve_x", 256, false, true},
    {0x20, "isp_gc_all_config", 3044, true, true},
    {0x21, "isp_gc_all_status", 404, false, true},
};

// Indexes 0x03 and 0x0b carry the same name with different sizes: 4 bytes for the single threshold
// and 12 for the whole status record. Lookups therefore have to go by index; a search by name
// would stop at the wrong row for one of them.
const ExpectedRow kGeExpected[] = {
    {0x00, "isp_ge_enable", 4, true, true},
    {0x01, "isp_ge_reset", 0, true, false},
    {0x02, "isp_ge_manu_threshold", 4, true, true},
    {0x03, "isp_ge_stat_threshold", 4, false, true},
    {0x04, "isp_ge_mode", 4, true, true},
    {0x05, "isp_ge_auto_level", 1, true, true},
    {0x06, "isp_ge_auto_gain", 80, true, true},
    {0x07, "isp_ge_auto_threshold", 80, true, true},
    {0x0a, "isp_ge_all_config", 172, true, true},
    {0x0b, "isp_ge_stat_threshold", 12, false, true},
};

// The three manual tables, 64, 32 and 8712 bytes, come back with the same sizes as status rows.
// They make up nearly all of both records: 64 + 32 + 8712 = 8808, and the status record is 8816.
// The 8712-byte table is the largest single field in this block.
const ExpectedRow kLscExpected[] = {
    {0x00, "isp_lsc_enable", 4, true, true},
    {0x01, "isp_lsc_reset", 0, true, false},
    {0x02, "isp_lsc_mode", 4, true, true},
    {0x03, "isp_lsc_auto_level", 1, true, true},
    {0x04, "isp_lsc_auto_damping", 4, true, true},
    {0x05, "isp_lsc_auto_gain", 80, true, true},
    {0x06, "isp_lsc_auto_strength", 80, true, true},
    {0x07, "isp_lsc_auto_inter_mode", 4, true, true},
    {0x08, "isp_lsc_manu_x_size_tbl", 64, true, true},
    {0x09, "isp_lsc_manu_y_size_tbl", 32, true, true},
    {0x0a, "isp_lsc_manu_data_tbl", 8712, true, true},
    {0x0b, "isp_lsc_stat_x_size_tbl", 64, false, true},
    {0x0c, "isp_lsc_stat_y_size_tbl", 32, false, true},
    {0x0d, "isp_lsc_stat_data_tbl", 8712, false, true},
    {0x20, "isp_lsc_all_config", 8984, true, true},
    {0x21, "isp_lsc_all_status", 8816, false, true},
};

// The four gains appear twice in the same order, writable at 0x02 to 0x05 and read-only at 0x06 to
// 0x09, so each status row is four above its manual one. The configuration record is the four
// gains, 16 bytes, and the status record adds 8.
const ExpectedRow kWbExpected[] = {
    {0x00, "isp_wb_enable", 4, true, true},
    {0x01, "isp_wb_reset", 0, true, false},
    {0x02, "isp_wb_r_gain", 4, true, true},
    {0x03, "isp_wb_gr_gain", 4, true, true},
    {0x04, "isp_wb_gb_gain", 4, true, true},
    {0x05, "isp_wb_b_gain", 4, true, true},
    {0x06, "isp_wb_stat_r_gain", 4, false, true},
    {0x07, "isp_wb_stat_gr_gain", 4, false, true},
    {0x08, "isp_wb_stat_gb_gain", 4, false, true},
    {0x09, "isp_wb_stat_b_gain", 4, false, true},
    {0x10, "isp_wb_all_config", 16, true, true},
    {0x11, "isp_wb_all_status", 24, false, true},
};

// The histograms' controls have no names of their own; the log lines call them so.
const ExpectedRow kHist64Expected[] = {
    {0x00, "isp_hist64_enable", 4, true, true},
    {0x01, "isp_hist64_reset", 0, true, false},
    {0x02, "isp_hist64_mode", 4, true, true},
    {0x03, "isp_hist64_channel", 4, true, true},
    {0x05, "isp_hist64_window", 8, true, true},
    {0x06, "isp_hist64_r_coeff", 4, true, true},
    {0x07, "isp_hist64_g_coeff", 4, true, true},
    {0x08, "isp_hist64_b_coeff", 4, true, true},
    {0x09, "isp_hist64_statistic", 128, false, true},
    {0x10, "isp_hist64_all_config", 28, true, true},
};

// Compared with the 64 table, the channel and the three coefficients are absent, and the window
// and statistic sit one or more indexes lower. Mode and window make the 12-byte record, 4 + 8.
// Neither histogram table has a whole-status row.
const ExpectedRow kHist256Expected[] = {
    {0x00, "isp_hist256_enable", 4, true, true},
    {0x01, "isp_hist256_reset", 0, true, false},
    {0x02, "isp_hist256_mode", 4, true, true},
    {0x04, "isp_hist256_window", 8, true, true},
    {0x05, "isp_hist256_statistic", 1024, false, true},
    {0x10, "isp_hist256_all_config", 12, true, true},
};

// The defect-pixel table in the block's order: each manual parameter beside its current value.
const ExpectedRow kDpccExpected[] = {
    {0x00, "isp_dpcc_enable", 4, true, true},
    {0x01, "isp_dpcc_reset", 0, true, false},
    {0x02, "isp_dpcc_mode", 4, true, true},
    {0x03, "isp_dpcc_auto_mode_select", 1, true, true},
    {0x0f, "isp_dpcc_manu_bpt_enable", 4, true, true},
    {0x1e, "isp_dpcc_stat_bpt_enable", 4, false, true},
    {0x10, "isp_dpcc_manu_bpt_num", 2, true, true},
    {0x1f, "isp_dpcc_stat_bpt_num", 2, false, true},
    {0x11, "isp_dpcc_manu_bpt_out_mode", 1, true, true},
    {0x20, "isp_dpcc_stat_bpt_out_mode", 1, false, true},
    {0x12, "isp_dpcc_manu_out_mode", 1, true, true},
    {0x21, "isp_dpcc_stat_out_mode", 1, false, true},
    {0x13, "isp_dpcc_manu_set_use", 1, true, true},
    {0x22, "isp_dpcc_stat_set_use", 1, false, true},
    {0x14, "isp_dpcc_manu_bpt_pos_x", 4096, true, true},
    {0x23, "isp_dpcc_stat_bpt_pos_x", 4096, false, true},
    {0x15, "isp_dpcc_manu_bpt_pos_y", 4096, true, true},
    {0x24, "isp_dpcc_stat_bpt_pos_y", 4096, false, true},
    {0x16, "isp_dpcc_manu_methods_set", 6, true, true},
    {0x25, "isp_dpcc_stat_methods_set", 6, false, true},
    {0x17, "isp_dpcc_manu_line_mad_factor", 6, true, true},
    {0x26, "isp_dpcc_stat_line_mad_factor", 6, false, true},
    {0x18, "isp_dpcc_manu_line_threshold", 6, true, true},
    {0x27, "isp_dpcc_stat_line_threshold", 6, false, true},
    {0x19, "isp_dpcc_manu_pg_factor", 6, true, true},
    {0x28, "isp_dpcc_stat_pg_factor", 6, false, true},
    {0x1a, "isp_dpcc_manu_rg_factor", 6, true, true},
    {0x29, "isp_dpcc_stat_rg_factor", 6, false, true},
    {0x1b, "isp_dpcc_manu_rnd_offsets", 6, true, true},
    {0x2a, "isp_dpcc_stat_rnd_offsets", 6, false, true},
    {0x1c, "isp_dpcc_manu_rnd_threshold", 6, true, true},
    {0x2b, "isp_dpcc_stat_rnd_threshold", 6, false, true},
    {0x1d, "isp_dpcc_manu_ro_limits", 6, true, true},
    {0x2c, "isp_dpcc_stat_ro_limits", 6, false, true},
    {0x30, "isp_dpcc_all_config", 8260, true, true},
    {0x31, "isp_dpcc_all_status", 8260, false, true},
};

// The status matrix at 0x16 is 36 bytes while the whole status record at 0x21 is 24, so that row
// cannot be a field inside the record and has to get its data another way. The range controls at
// 0x22 and 0x23 are a second pair of whole records, 48 bytes each. Rows with a record of their own
// are allowed for in the layout test below.
const ExpectedRow kCprocExpected[] = {
    {0x00, "isp_cproc_enable", 4, true, true},
    {0x01, "isp_cproc_reset", 0, true, false},
    {0x02, "isp_cproc_chroma_out_type", 4, true, true},
    {0x03, "isp_cproc_mode", 4, true, true},
    {0x04, "isp_cproc_auto_level", 1, true, true},
    {0x05, "isp_cproc_auto_gain", 80, true, true},
    {0x06, "isp_cproc_auto_contrast", 80, true, true},
    {0x07, "isp_cproc_auto_bright", 80, true, true},
    {0x08, "isp_cproc_auto_saturation", 80, true, true},
    {0x09, "isp_cproc_auto_hue", 80, true, true},
    {0x0a, "isp_cproc_manu_contrast", 4, true, true},
    {0x0b, "isp_cproc_manu_bright", 4, true, true},
    {0x0c, "isp_cproc_manu_saturation", 4, true, true},
    {0x0d, "isp_cproc_manu_hue", 4, true, true},
    {0x0e, "isp_cproc_conv_matrix", 4, true, true},
    {0x0f, "isp_cproc_rgb_to_yuv", 36, true, true},
    {0x10, "isp_cproc_gamut", 4, true, true},
    {0x11, "isp_cproc_stat_contrast", 4, false, true},
    {0x12, "isp_cproc_stat_bright", 4, false, true},
    {0x13, "isp_cproc_stat_saturation", 4, false, true},
    {0x14, "isp_cproc_stat_hue", 4, false, true},
    {0x15, "isp_cproc_stat_conv_matrix", 4, false, true},
    {0x16, "isp_cproc_stat_rgb_to_yuv", 36, false, true},
    {0x17, "isp_cproc_stat_chroma_ot", 4, false, true},
    {0x18, "isp_cproc_stat_gamut", 4, false, true},
    {0x20, "isp_cproc_all_config", 424, true, true},
    {0x21, "isp_cproc_all_status", 24, false, true},
    {0x22, "isp_cproc_all_range", 48, true, true},
    {0x23, "isp_cproc_all_range_status", 48, false, true},
};

// Demosaic and edge enhancement in the blocks' order: each manual parameter beside its current value.
const ExpectedRow kDmscExpected[] = {
    {0x00, "isp_dmsc_enable", 4, true, true},
    {0x01, "isp_dmsc_cac_enable", 4, true, true},
    {0x02, "isp_dmsc_demoire_enable", 4, true, true},
    {0x03, "isp_dmsc_dpl_enable", 4, true, true},
    {0x04, "isp_dmsc_sharpen_enable", 4, true, true},
    {0x05, "isp_dmsc_sharpen_line_enable", 4, true, true},
    {0x06, "isp_dmsc_skin_enable", 4, true, true},
    {0x07, "isp_dmsc_reset", 0, true, false},
    {0x08, "isp_dmsc_mode", 4, true, true},
    {0x09, "isp_dmsc_auto_level", 1, true, true},
    {0x0a, "isp_dmsc_auto_gain", 80, true, true},
    {0x0b, "isp_dmsc_auto_sharpen_enable", 80, true, true},
    {0x0c, "isp_dmsc_auto_dpl_enable", 80, true, true},
    {0x0d, "isp_dmsc_auto_sharpen_fac_blk", 40, true, true},
    {0x0e, "isp_dmsc_auto_sharpen_fac_wht", 40, true, true},
    {0x0f, "isp_dmsc_auto_sharpen_clip_blk", 40, true, true},
    {0x10, "isp_dmsc_auto_sharpen_clip_wht", 40, true, true},
    {0x11, "isp_dmsc_auto_sharpen_t1", 40, true, true},
    {0x12, "isp_dmsc_auto_sharpen_t2_shift", 20, true, true},
    {0x13, "isp_dmsc_auto_sharpen_t3", 40, true, true},
    {0x14, "isp_dmsc_auto_sharpen_t4_shift", 20, true, true},
    {0x15, "isp_dmsc_auto_denoise_str", 20, true, true},
    {0x16, "isp_dmsc_auto_sharpen_size", 20, true, true},
    {0x17, "isp_dmsc_auto_sharpen_r1", 40, true, true},
    {0x18, "isp_dmsc_auto_sharpen_r2", 40, true, true},
    {0x19, "isp_dmsc_auto_sharpen_r3", 40, true, true},
    {0x1a, "isp_dmsc_auto_dpl_sat_shrink", 20, true, true},
    {0x1b, "isp_dmsc_auto_dpl_cbcr_mode", 20, true, true},
    {0x1c, "isp_dmsc_auto_dpl_threshold", 20, true, true},
    {0x1d, "isp_dmsc_manu_threshold", 1, true, true},
    {0x4d, "isp_dmsc_stat_threshold", 1, false, true},
    {0x1e, "isp_dmsc_manu_dir_thr_max", 2, true, true},
    {0x4e, "isp_dmsc_stat_dir_thr_max", 2, false, true},
    {0x1f, "isp_dmsc_manu_dir_thr_min", 2, true, true},
    {0x4f, "isp_dmsc_stat_dir_thr_min", 2, false, true},
    {0x20, "isp_dmsc_manu_dmr_t1", 1, true, true},
    {0x50, "isp_dmsc_stat_dmr_t1", 1, false, true},
    {0x21, "isp_dmsc_manu_dmr_t2_shift", 1, true, true},
    {0x51, "isp_dmsc_stat_dmr_t2_shift", 1, false, true},
    {0x22, "isp_dmsc_manu_dmr_r1", 2, true, true},
    {0x52, "isp_dmsc_stat_dmr_r1", 2, false, true},
    {0x23, "isp_dmsc_manu_dmr_r2", 2, true, true},
    {0x53, "isp_dmsc_stat_dmr_r2", 2, false, true},
    {0x24, "isp_dmsc_manu_dmr_edge_r1", 2, true, true},
    {0x54, "isp_dmsc_stat_dmr_edge_r1", 2, false, true},
    {0x25, "isp_dmsc_manu_dmr_edge_r2", 2, true, true},
    {0x55, "isp_dmsc_stat_dmr_edge_r2", 2, false, true},
    {0x26, "isp_dmsc_manu_dmr_edge_t1", 2, true, true},
    {0x56, "isp_dmsc_stat_dmr_edge_t1", 2, false, true},
    {0x27, "isp_dmsc_manu_dmr_edge_t2_shift", 1, true, true},
    {0x57, "isp_dmsc_stat_dmr_edge_t2_shift", 1, false, true},
    {0x28, "isp_dmsc_manu_dmr_area_thr", 1, true, true},
    {0x58, "isp_dmsc_stat_dmr_area_thr", 1, false, true},
    {0x29, "isp_dmsc_manu_dmr_sat_shrink", 1, true, true},
    {0x59, "isp_dmsc_stat_dmr_sat_shrink", 1, false, true},
    {0x2a, "isp_dmsc_manu_sharpen_clip_blk", 2, true, true},
    {0x5a, "isp_dmsc_stat_sharpen_clip_blk", 2, false, true},
    {0x2b, "isp_dmsc_manu_sharpen_clip_wht", 2, true, true},
    {0x5b, "isp_dmsc_stat_sharpen_clip_wht", 2, false, true},
    {0x2c, "isp_dmsc_manu_sharpen_fac_blk", 2, true, true},
    {0x5c, "isp_dmsc_stat_sharpen_fac_blk", 2, false, true},
    {0x2d, "isp_dmsc_manu_sharpen_fac_wht", 2, true, true},
    {0x5d, "isp_dmsc_stat_sharpen_fac_wht", 2, false, true},
    {0x2e, "isp_dmsc_manu_sharpen_r1", 2, true, true},
    {0x5e, "isp_dmsc_stat_sharpen_r1", 2, false, true},
    {0x2f, "isp_dmsc_manu_sharpen_r2", 2, true, true},
    {0x5f, "isp_dmsc_stat_sharpen_r2", 2, false, true},
    {0x30, "isp_dmsc_manu_sharpen_r3", 2, true, true},
    {0x60, "isp_dmsc_stat_sharpen_r3", 2, false, true},
    {0x31, "isp_dmsc_manu_sharpen_t1", 2, true, true},
    {0x61, "isp_dmsc_stat_sharpen_t1", 2, false, true},
    {0x32, "isp_dmsc_manu_sharpen_t3", 2, true, true},
    {0x62, "isp_dmsc_stat_sharpen_t3", 2, false, true},
    {0x33, "isp_dmsc_manu_sharpen_size", 1, true, true},
    {0x63, "isp_dmsc_stat_sharpen_size", 1, false, true},
    {0x34, "isp_dmsc_manu_sharpen_t2_shift", 1, true, true},
    {0x64, "isp_dmsc_stat_sharpen_t2_shift", 1, false, true},
    {0x35, "isp_dmsc_manu_sharpen_t4_shift", 1, true, true},
    {0x65, "isp_dmsc_stat_sharpen_t4_shift", 1, false, true},
    {0x36, "isp_dmsc_manu_denoise_str", 1, true, true},
    {0x66, "isp_dmsc_stat_denoise_str", 1, false, true},
    {0x37, "isp_dmsc_manu_sharpen_line_r1", 2, true, true},
    {0x67, "isp_dmsc_stat_sharpen_line_r1", 2, false, true},
    {0x38, "isp_dmsc_manu_sharpen_line_r2", 2, true, true},
    {0x68, "isp_dmsc_stat_sharpen_line_r2", 2, false, true},
    {0x39, "isp_dmsc_manu_sharpen_line_str", 2, true, true},
    {0x69, "isp_dmsc_stat_sharpen_line_str", 2, false, true},
    {0x3a, "isp_dmsc_manu_sharpen_line_thr", 2, true, true},
    {0x6a, "isp_dmsc_stat_sharpen_line_thr", 2, false, true},
    {0x3b, "isp_dmsc_manu_sharpen_line_t_t1", 1, true, true},
    {0x6b, "isp_dmsc_stat_sharpen_line_t_t1", 1, false, true},
    {0x3c, "isp_dmsc_manu_skin_cb_thr_max", 4, true, true},
    {0x6c, "isp_dmsc_stat_skin_cb_thr_max", 4, false, true},
    {0x3d, "isp_dmsc_manu_skin_cb_thr_min", 4, true, true},
    {0x6d, "isp_dmsc_stat_skin_cb_thr_min", 4, false, true},
    {0x3e, "isp_dmsc_manu_skin_cr_thr_max", 4, true, true},
    {0x6e, "isp_dmsc_stat_skin_cr_thr_max", 4, false, true},
    {0x3f, "isp_dmsc_manu_skin_cr_thr_min", 4, true, true},
    {0x6f, "isp_dmsc_stat_skin_cr_thr_min", 4, false, true},
    {0x40, "isp_dmsc_manu_skin_y_thr_max", 2, true, true},
    {0x70, "isp_dmsc_stat_skin_y_thr_max", 2, false, true},
    {0x41, "isp_dmsc_manu_skin_y_thr_min", 2, true, true},
    {0x71, "isp_dmsc_stat_skin_y_thr_min", 2, false, true},
    {0x42, "isp_dmsc_manu_dpl_cbcr_mode", 4, true, true},
    {0x72, "isp_dmsc_stat_dpl_cbcr_mode", 4, false, true},
    {0x43, "isp_dmsc_manu_dpl_sat_shrink", 1, true, true},
    {0x73, "isp_dmsc_stat_dpl_sat_shrink", 1, false, true},
    {0x44, "isp_dmsc_manu_dpl_thr", 1, true, true},
    {0x74, "isp_dmsc_stat_dpl_thr", 1, false, true},
    {0x45, "isp_dmsc_manu_cac_a_blue", 4, true, true},
    {0x75, "isp_dmsc_stat_cac_a_blue", 4, false, true},
    {0x46, "isp_dmsc_manu_cac_a_red", 4, true, true},
    {0x76, "isp_dmsc_stat_cac_a_red", 4, false, true},
    {0x47, "isp_dmsc_manu_cac_b_blue", 4, true, true},
    {0x77, "isp_dmsc_stat_cac_b_blue", 4, false, true},
    {0x48, "isp_dmsc_manu_cac_b_red", 4, true, true},
    {0x78, "isp_dmsc_stat_cac_b_red", 4, false, true},
    {0x49, "isp_dmsc_manu_cac_c_blue", 4, true, true},
    {0x79, "isp_dmsc_stat_cac_c_blue", 4, false, true},
    {0x4a, "isp_dmsc_manu_cac_c_red", 4, true, true},
    {0x7a, "isp_dmsc_stat_cac_c_red", 4, false, true},
    {0x4b, "isp_dmsc_manu_cac_ctr_h_offset", 4, true, true},
    {0x7b, "isp_dmsc_stat_cac_ctr_h_offset", 4, false, true},
    {0x4c, "isp_dmsc_manu_cac_ctr_v_offset", 4, true, true},
    {0x7c, "isp_dmsc_stat_cac_ctr_v_offset", 4, false, true},
    {0x80, "isp_dmsc_all_config", 852, true, true},
    {0x81, "isp_dmsc_all_status", 136, false, true},
    {0x82, "isp_dmsc_all_sub_enable", 24, false, true},
};

// Paired rows lie 0x14 apart: 0x12 and 0x26 for the edge gain, up to 0x25 and 0x39. The automatic
// curves are twenty manual ones, 20 x 130 = 2600 bytes. The switches at 0x02 to 0x04 can already
// be read back, and 0x3a to 0x3c give read-only words as well; row 0x42 carries 12 bytes, three
// such words.
const ExpectedRow kEeExpected[] = {
    {0x00, "isp_ee_enable", 4, true, true},
    {0x01, "isp_ee_reset", 0, true, false},
    {0x02, "isp_ee_enable_curve", 4, true, true},
    {0x03, "isp_ee_enable_ca", 4, true, true},
    {0x04, "isp_ee_enable_dci", 4, true, true},
    {0x05, "isp_ee_mode", 4, true, true},
    {0x06, "isp_ee_auto_level", 1, true, true},
    {0x07, "isp_ee_auto_gain", 80, true, true},
    {0x08, "isp_ee_auto_strength", 20, true, true},
    {0x09, "isp_ee_auto_src_strength", 20, true, true},
    {0x0a, "isp_ee_auto_y_gain_up", 80, true, true},
    {0x0b, "isp_ee_auto_y_gain_down", 80, true, true},
    {0x0c, "isp_ee_auto_uv_gain", 40, true, true},
    {0x0d, "isp_ee_auto_edge_gain", 80, true, true},
    {0x0e, "isp_ee_auto_ca_enable_tbl", 80, true, true},
    {0x0f, "isp_ee_auto_ca_curve", 2600, true, true},
    {0x10, "isp_ee_auto_dci_enable_tbl", 80, true, true},
    {0x11, "isp_ee_auto_dci_curve", 2600, true, true},
    {0x12, "isp_ee_manu_edge_gain", 4, true, true},
    {0x26, "isp_ee_stat_edge_gain", 4, false, true},
    {0x13, "isp_ee_manu_strength", 1, true, true},
    {0x27, "isp_ee_stat_strength", 1, false, true},
    {0x14, "isp_ee_manu_src_strength", 1, true, true},
    {0x28, "isp_ee_stat_src_strength", 1, false, true},
    {0x15, "isp_ee_manu_uv_gain", 2, true, true},
    {0x29, "isp_ee_stat_uv_gain", 2, false, true},
    {0x16, "isp_ee_manu_y_gain_up", 4, true, true},
    {0x2a, "isp_ee_stat_y_gain_up", 4, false, true},
    {0x17, "isp_ee_manu_y_gain_down", 4, true, true},
    {0x2b, "isp_ee_stat_y_gain_down", 4, false, true},
    {0x18, "isp_ee_manu_ca_mode", 4, true, true},
    {0x2c, "isp_ee_stat_ca_mode", 4, false, true},
    {0x19, "isp_ee_manu_ca_curve", 130, true, true},
    {0x2d, "isp_ee_stat_ca_curve", 130, false, true},
    {0x1a, "isp_ee_manu_dci_curve", 130, true, true},
    {0x2e, "isp_ee_stat_dci_curve", 130, false, true},
    {0x1b, "isp_ee_manu_dci_degamma", 4, true, true},
    {0x2f, "isp_ee_stat_dci_degamma", 4, false, true},
    {0x1c, "isp_ee_manu_dci_mode", 4, true, true},
    {0x30, "isp_ee_stat_dci_mode", 4, false, true},
    {0x1d, "isp_ee_manu_dci_l_luma_index", 4, true, true},
    {0x31, "isp_ee_stat_dci_l_luma_index", 4, false, true},
    {0x1e, "isp_ee_manu_dci_m_luma_index", 4, true, true},
    {0x32, "isp_ee_stat_dci_m_luma_index", 4, false, true},
    {0x1f, "isp_ee_manu_dci_h_luma_index", 4, true, true},
    {0x33, "isp_ee_stat_dci_h_luma_index", 4, false, true},
    {0x20, "isp_ee_manu_dci_inflct_start_y", 2, true, true},
    {0x34, "isp_ee_stat_dci_inflct_start_y", 2, false, true},
    {0x21, "isp_ee_manu_dci_inflct_1_x", 2, true, true},
    {0x35, "isp_ee_stat_dci_inflct_1_x", 2, false, true},
    {0x22, "isp_ee_manu_dci_inflct_1_y", 2, true, true},
    {0x36, "isp_ee_stat_dci_inflct_1_y", 2, false, true},
    {0x23, "isp_ee_manu_dci_inflct_2_x", 2, true, true},
    {0x37, "isp_ee_stat_dci_inflct_2_x", 2, false, true},
    {0x24, "isp_ee_manu_dci_inflct_2_y", 2, true, true},
    {0x38, "isp_ee_stat_dci_inflct_2_y", 2, false, true},
    {0x25, "isp_ee_manu_dci_inflct_stop_y", 2, true, true},
    {0x39, "isp_ee_stat_dci_inflct_stop_y", 2, false, true},
    {0x3a, "isp_ee_curve_enable", 4, false, true},
    {0x3b, "isp_ee_ca_enable", 4, false, true},
    {0x3c, "isp_ee_dci_enable", 4, false, true},
    {0x40, "isp_ee_all_config", 6084, true, true},
    {0x41, "isp_ee_all_status", 336, false, true},
    {0x42, "isp_ee_all_curve_enable", 12, false, true},
};

// Tone mapping in the block's order: each manual value beside its current value.
const ExpectedRow kGtmExpected[] = {
    {0x00, "isp_gtm_enable", 4, true, true},
    {0x01, "isp_gtm_bw_cor_enable", 4, true, true},
    {0x02, "isp_gtm_reset", 0, true, false},
    {0x03, "isp_gtm_mode", 4, true, true},
    {0x04, "isp_gtm_auto_level", 1, true, true},
    {0x05, "isp_gtm_auto_gain", 80, true, true},
    {0x06, "isp_gtm_auto_bw_cor_min_log", 20, true, true},
    {0x07, "isp_gtm_auto_bw_cor_max_log", 20, true, true},
    {0x08, "isp_gtm_auto_hist_con_lmt_lvl", 20, true, true},
    {0x09, "isp_gtm_auto_hist_hlc_fac", 80, true, true},
    {0x0a, "isp_gtm_auto_hist_luma_pres_wt", 80, true, true},
    {0x0b, "isp_gtm_auto_hist_max_gain", 80, true, true},
    {0x0c, "isp_gtm_auto_hist_min_gain", 80, true, true},
    {0x0d, "isp_gtm_auto_hist_str", 1600, true, true},
    {0x0e, "isp_gtm_auto_color_weight", 60, true, true},
    {0x0f, "isp_gtm_auto_hist_luma_weight", 160, true, true},
    {0x10, "isp_gtm_auto_user_curve", 10320, true, true},
    {0x11, "isp_gtm_auto_curve_mode", 4, true, true},
    {0x12, "isp_gtm_auto_user_curve_enable", 4, true, true},
    {0x13, "isp_gtm_auto_curve_hist_cll", 1, true, true},
    {0x14, "isp_gtm_auto_curve_hist_ltl", 4, true, true},
    {0x15, "isp_gtm_auto_curve_hist_luma_wt", 8, true, true},
    {0x16, "isp_gtm_auto_curve_hist_hlc_fac", 4, true, true},
    {0x17, "isp_gtm_auto_curve_hist_lpw", 4, true, true},
    {0x18, "isp_gtm_auto_curve_hist_comp_wt", 4, true, true},
    {0x19, "isp_gtm_auto_curve_hist_max_g", 4, true, true},
    {0x1a, "isp_gtm_auto_curve_hist_min_g", 4, true, true},
    {0x1b, "isp_gtm_auto_curve_hist_str", 4, true, true},
    {0x1c, "isp_gtm_auto_curve_hist_damp_c", 4, true, true},
    {0x1d, "isp_gtm_auto_edr_level", 1, true, true},
    {0x1e, "isp_gtm_auto_edr", 80, true, true},
    {0x1f, "isp_gtm_manu_rgb_coef", 3, true, true},
    {0x32, "isp_gtm_stat_rgb_coef", 3, false, true},
    {0x20, "isp_gtm_manu_lightness_weight", 1, true, true},
    {0x33, "isp_gtm_stat_lightness_weight", 1, false, true},
    {0x21, "isp_gtm_manu_color_weight", 3, true, true},
    {0x34, "isp_gtm_stat_color_weight", 3, false, true},
    {0x22, "isp_gtm_manu_bw_cor_mode", 4, true, true},
    {0x35, "isp_gtm_stat_bw_cor_mode", 4, false, true},
    {0x23, "isp_gtm_manu_bw_cor_min_log", 4, true, true},
    {0x36, "isp_gtm_stat_bw_cor_min_log", 4, false, true},
    {0x24, "isp_gtm_manu_bw_cor_max_log", 4, true, true},
    {0x37, "isp_gtm_stat_bw_cor_max_log", 4, false, true},
    {0x25, "isp_gtm_manu_bw_cor_damp_coef", 4, true, true},
    {0x38, "isp_gtm_stat_bw_cor_damp_coef", 4, false, true},
    {0x26, "isp_gtm_manu_curve_select", 4, true, true},
    {0x39, "isp_gtm_stat_curve_select", 4, false, true},
    {0x27, "isp_gtm_manu_curve_shift_bit", 4, true, true},
    {0x3a, "isp_gtm_stat_curve_shift_bit", 4, false, true},
    {0x28, "isp_gtm_manu_pwl_knee_x_log", 4, true, true},
    {0x3b, "isp_gtm_stat_pwl_knee_x_log", 4, false, true},
    {0x29, "isp_gtm_manu_pwl_knee_y_log", 4, true, true},
    {0x3c, "isp_gtm_stat_pwl_knee_y_log", 4, false, true},
    {0x2a, "isp_gtm_manu_pwl_max_log", 4, true, true},
    {0x3d, "isp_gtm_stat_pwl_max_log", 4, false, true},
    {0x2b, "isp_gtm_manu_pwl_min_log", 4, true, true},
    {0x3e, "isp_gtm_stat_pwl_min_log", 4, false, true},
    {0x2c, "isp_gtm_manu_log_knee_x_log", 4, true, true},
    {0x3f, "isp_gtm_stat_log_knee_x_log", 4, false, true},
    {0x2d, "isp_gtm_manu_log_knee_slope", 4, true, true},
    {0x40, "isp_gtm_stat_log_knee_slope", 4, false, true},
    {0x2e, "isp_gtm_manu_user_curve", 516, true, true},
    {0x41, "isp_gtm_stat_user_curve", 516, false, true},
    {0x42, "isp_gtm_bw_correction_enable", 4, false, true},
    {0x50, "isp_gtm_all_config", 13352, true, true},
    {0x51, "isp_gtm_all_status", 624, false, true},
};

// The five status fields at 0x0b to 0x0f repeat the manual ones at 0x04 to 0x08 in size and order,
// seven indexes higher. The output pattern and the path selection at 0x09 and 0x0a have no status
// row. Three switches come before the reset, so the reset is at index 3 here.
const ExpectedRow kRgbirExpected[] = {
    {0x00, "isp_rgbir_enable", 4, true, true},
    {0x01, "isp_rgbir_rccc_enable", 4, true, true},
    {0x02, "isp_rgbir_ir_raw_out_enable", 4, true, true},
    {0x03, "isp_rgbir_reset", 0, true, false},
    {0x04, "isp_rgbir_cc_matrix", 48, true, true},
    {0x05, "isp_rgbir_dpcc_middle_threshold", 8, true, true},
    {0x06, "isp_rgbir_dpcc_threshold", 8, true, true},
    {0x07, "isp_rgbir_ir_threshold", 4, true, true},
    {0x08, "isp_rgbir_l_threshold", 4, true, true},
    {0x09, "isp_rgbir_out_pattern", 4, true, true},
    {0x0a, "isp_rgbir_ir_path_select", 4, true, true},
    {0x0b, "isp_rgbir_stat_cc_matrix", 48, false, true},
    {0x0c, "isp_rgbir_stat_dpcc_middle_threshold", 8, false, true},
    {0x0d, "isp_rgbir_stat_dpcc_threshold", 8, false, true},
    {0x0e, "isp_rgbir_stat_ir_threshold", 4, false, true},
    {0x0f, "isp_rgbir_stat_l_threshold", 4, false, true},
    {0x20, "isp_rgbir_all_config", 72, true, true},
    {0x21, "isp_rgbir_all_status", 88, false, true},
};

// Wide dynamic range in the block's order: each manual field beside its current value.
const ExpectedRow kWdrExpected[] = {
    {0x00, "isp_wdr_enable", 4, true, true},
    {0x01, "isp_wdr_reset", 0, true, false},
    {0x02, "isp_wdr_halo_color_fading_en", 4, true, true},
    {0x03, "isp_wdr_mode", 4, true, true},
    {0x04, "isp_wdr_auto_level", 1, true, true},
    {0x05, "isp_wdr_auto_gain", 80, true, true},
    {0x06, "isp_wdr_auto_high_strength", 20, true, true},
    {0x07, "isp_wdr_auto_low_strength", 40, true, true},
    {0x08, "isp_wdr_auto_entropy_base", 40, true, true},
    {0x09, "isp_wdr_auto_luma_threshold", 40, true, true},
    {0x0a, "isp_wdr_auto_entropy_slope", 40, true, true},
    {0x0b, "isp_wdr_auto_flat_level", 20, true, true},
    {0x0c, "isp_wdr_auto_global_flat_lv", 20, true, true},
    {0x0d, "isp_wdr_auto_sat_range", 80, true, true},
    {0x0e, "isp_wdr_auto_sat_thr_gain_down", 40, true, true},
    {0x0f, "isp_wdr_auto_sat_thr_gain_up", 40, true, true},
    {0x10, "isp_wdr_auto_degamma", 80, true, true},
    {0x11, "isp_wdr_auto_hlc_base_log", 80, true, true},
    {0x12, "isp_wdr_auto_light_sat_low_thr", 20, true, true},
    {0x13, "isp_wdr_auto_light_sat_high_thr", 20, true, true},
    {0x14, "isp_wdr_auto_light_r_thr_log", 320, true, true},
    {0x15, "isp_wdr_auto_light_g_thr_log", 320, true, true},
    {0x16, "isp_wdr_auto_light_b_thr_log", 320, true, true},
    {0x17, "isp_wdr_auto_light_y_thr_log", 320, true, true},
    {0x18, "isp_wdr_auto_light_c_thr_log", 320, true, true},
    {0x19, "isp_wdr_auto_light_m_thr_log", 320, true, true},
    {0x1a, "isp_wdr_auto_edr_level", 1, true, true},
    {0x1b, "isp_wdr_auto_edr", 80, true, true},
    {0x1c, "isp_wdr_auto_contrast", 800, true, true},
    {0x1d, "isp_wdr_auto_fixed_weight", 800, true, true},
    {0x1e, "isp_wdr_auto_log_weight", 400, true, true},
    {0x1f, "isp_wdr_auto_anchor_x_log", 1600, true, true},
    {0x20, "isp_wdr_auto_anchor_slope", 800, true, true},
    {0x21, "isp_wdr_auto_max_gain", 1600, true, true},
    {0x22, "isp_wdr_auto_hlc_slope", 400, true, true},
    {0x23, "isp_wdr_auto_light_enable_tbl", 1600, true, true},
    {0x24, "isp_wdr_auto_color_weight", 1200, true, true},
    {0x25, "isp_wdr_manu_strength", 1, true, true},
    {0x70, "isp_wdr_stat_strength", 1, false, true},
    {0x26, "isp_wdr_manu_high_strength", 1, true, true},
    {0x71, "isp_wdr_stat_high_strength", 1, false, true},
    {0x27, "isp_wdr_manu_low_strength", 2, true, true},
    {0x72, "isp_wdr_stat_low_strength", 2, false, true},
    {0x28, "isp_wdr_manu_contrast", 4, true, true},
    {0x73, "isp_wdr_stat_contrast", 4, false, true},
    {0x29, "isp_wdr_manu_entropy_enable", 4, true, true},
    {0x74, "isp_wdr_stat_entropy_enable", 4, false, true},
    {0x2a, "isp_wdr_manu_entropy_base", 2, true, true},
    {0x75, "isp_wdr_stat_entropy_base", 2, false, true},
    {0x2b, "isp_wdr_manu_entropy_slope", 2, true, true},
    {0x76, "isp_wdr_stat_entropy_slope", 2, false, true},
    {0x2c, "isp_wdr_manu_luma_thr", 2, true, true},
    {0x77, "isp_wdr_stat_luma_thr", 2, false, true},
    {0x2d, "isp_wdr_manu_flat_mode", 4, true, true},
    {0x78, "isp_wdr_stat_flat_mode", 4, false, true},
    {0x2e, "isp_wdr_manu_flat_level", 1, true, true},
    {0x79, "isp_wdr_stat_flat_level", 1, false, true},
    {0x2f, "isp_wdr_manu_flat_level_inc", 68, true, true},
    {0x7a, "isp_wdr_stat_flat_level_inc", 68, false, true},
    {0x30, "isp_wdr_manu_dark_atten_level", 1, true, true},
    {0x7b, "isp_wdr_stat_dark_atten_level", 1, false, true},
    {0x31, "isp_wdr_manu_fixed_weight", 2, true, true},
    {0x7c, "isp_wdr_stat_fixed_weight", 2, false, true},
    {0x32, "isp_wdr_manu_curve_select", 1, true, true},
    {0x7d, "isp_wdr_stat_curve_select", 1, false, true},
    {0x33, "isp_wdr_manu_log_weight", 1, true, true},
    {0x7e, "isp_wdr_stat_log_weight", 1, false, true},
    {0x34, "isp_wdr_manu_anchor_x_log", 4, true, true},
    {0x7f, "isp_wdr_stat_anchor_x_log", 4, false, true},
    {0x35, "isp_wdr_manu_anchor_slope", 2, true, true},
    {0x80, "isp_wdr_stat_anchor_slope", 2, false, true},
    {0x36, "isp_wdr_manu_actual_ratio", 4, true, true},
    {0x81, "isp_wdr_stat_actual_ratio", 4, false, true},
    {0x37, "isp_wdr_manu_curve2_threshold", 4, true, true},
    {0x82, "isp_wdr_stat_curve2_threshold", 4, false, true},
    {0x38, "isp_wdr_manu_curve2_low_sat", 4, true, true},
    {0x83, "isp_wdr_stat_curve2_low_sat", 4, false, true},
    {0x39, "isp_wdr_manu_curve2_low_fac", 4, true, true},
    {0x84, "isp_wdr_stat_curve2_low_fac", 4, false, true},
    {0x3a, "isp_wdr_manu_curve2_high_fac", 4, true, true},
    {0x85, "isp_wdr_stat_curve2_high_fac", 4, false, true},
    {0x3b, "isp_wdr_manu_global_flat_lv", 1, true, true},
    {0x86, "isp_wdr_stat_global_flat_lv", 1, false, true},
    {0x3c, "isp_wdr_manu_degamma", 4, true, true},
    {0x87, "isp_wdr_stat_degamma", 4, false, true},
    {0x3d, "isp_wdr_manu_max_gain", 4, true, true},
    {0x88, "isp_wdr_stat_max_gain", 4, false, true},
    {0x3e, "isp_wdr_manu_min_gain", 4, true, true},
    {0x89, "isp_wdr_stat_min_gain", 4, false, true},
    {0x3f, "isp_wdr_manu_high_diff", 4, true, true},
    {0x8a, "isp_wdr_stat_high_diff", 4, false, true},
    {0x40, "isp_wdr_manu_low_diff", 4, true, true},
    {0x8b, "isp_wdr_stat_low_diff", 4, false, true},
    {0x41, "isp_wdr_manu_sat_range", 4, true, true},
    {0x8c, "isp_wdr_stat_sat_range", 4, false, true},
    {0x42, "isp_wdr_manu_sat_thr_gain_down", 2, true, true},
    {0x8d, "isp_wdr_stat_sat_thr_gain_down", 2, false, true},
    {0x43, "isp_wdr_manu_sat_thr_gain_up", 2, true, true},
    {0x8e, "isp_wdr_stat_sat_thr_gain_up", 2, false, true},
    {0x44, "isp_wdr_manu_light_sat_l_thr", 1, true, true},
    {0x8f, "isp_wdr_stat_light_sat_l_thr", 1, false, true},
    {0x45, "isp_wdr_manu_light_sat_h_thr", 1, true, true},
    {0x90, "isp_wdr_stat_light_sat_h_thr", 1, false, true},
    {0x46, "isp_wdr_manu_light_r_thr_log", 16, true, true},
    {0x91, "isp_wdr_stat_light_r_thr_log", 16, false, true},
    {0x47, "isp_wdr_manu_light_g_thr_log", 16, true, true},
    {0x92, "isp_wdr_stat_light_g_thr_log", 16, false, true},
    {0x48, "isp_wdr_manu_light_b_thr_log", 16, true, true},
    {0x93, "isp_wdr_stat_light_b_thr_log", 16, false, true},
    {0x49, "isp_wdr_manu_light_y_thr_log", 16, true, true},
    {0x94, "isp_wdr_stat_light_y_thr_log", 16, false, true},
    {0x4a, "isp_wdr_manu_light_c_thr_log", 16, true, true},
    {0x95, "isp_wdr_stat_light_c_thr_log", 16, false, true},
    {0x4b, "isp_wdr_manu_light_m_thr_log", 16, true, true},
    {0x96, "isp_wdr_stat_light_m_thr_log", 16, false, true},
    {0x4c, "isp_wdr_manu_hlc_base_log", 4, true, true},
    {0x97, "isp_wdr_stat_hlc_base_log", 4, false, true},
    {0x4d, "isp_wdr_manu_hlc_slope", 1, true, true},
    {0x98, "isp_wdr_stat_hlc_slope", 1, false, true},
    {0x4e, "isp_wdr_manu_damp_mode", 1, true, true},
    {0x99, "isp_wdr_stat_damp_mode", 1, false, true},
    {0x4f, "isp_wdr_manu_damp_curve_coef", 1, true, true},
    {0x9a, "isp_wdr_stat_damp_curve_coef", 1, false, true},
    {0x50, "isp_wdr_manu_damp_curve_max", 1, true, true},
    {0x9b, "isp_wdr_stat_damp_curve_max", 1, false, true},
    {0x51, "isp_wdr_manu_damp_curve_min", 1, true, true},
    {0x9c, "isp_wdr_stat_damp_curve_min", 1, false, true},
    {0x52, "isp_wdr_manu_damp_avg_coef", 1, true, true},
    {0x9d, "isp_wdr_stat_damp_avg_coef", 1, false, true},
    {0x53, "isp_wdr_manu_damp_avg_max", 1, true, true},
    {0x9e, "isp_wdr_stat_damp_avg_max", 1, false, true},
    {0x54, "isp_wdr_manu_damp_avg_min", 1, true, true},
    {0x9f, "isp_wdr_stat_damp_avg_min", 1, false, true},
    {0x55, "isp_wdr_manu_damp_coef_dec_lt", 1, true, true},
    {0xa0, "isp_wdr_stat_damp_coef_dec_lt", 1, false, true},
    {0x56, "isp_wdr_manu_damp_coef_inc_lt", 1, true, true},
    {0xa1, "isp_wdr_stat_damp_coef_inc_lt", 1, false, true},
    {0x57, "isp_wdr_manu_damp_filter_size", 1, true, true},
    {0xa2, "isp_wdr_stat_damp_filter_size", 1, false, true},
    {0x58, "isp_wdr_manu_damp_h_thr_log", 4, true, true},
    {0xa3, "isp_wdr_stat_damp_h_thr_log", 4, false, true},
    {0x59, "isp_wdr_manu_damp_l_thr_log", 4, true, true},
    {0xa4, "isp_wdr_stat_damp_l_thr_log", 4, false, true},
    {0x5a, "isp_wdr_manu_rgb_coef", 3, true, true},
    {0xa5, "isp_wdr_stat_rgb_coef", 3, false, true},
    {0x5b, "isp_wdr_manu_lightness_weight", 1, true, true},
    {0xa6, "isp_wdr_stat_lightness_weight", 1, false, true},
    {0x5c, "isp_wdr_manu_color_weight", 3, true, true},
    {0xa7, "isp_wdr_stat_color_weight", 3, false, true},
    {0x5d, "isp_wdr_manu_gamma_up_curve_x", 260, true, true},
    {0x5e, "isp_wdr_manu_gamma_up_curve_y", 260, true, true},
    {0xa8, "isp_wdr_stat_gamma_up_curve_x", 260, false, true},
    {0xa9, "isp_wdr_stat_gamma_up_curve_y", 260, false, true},
    {0xb0, "isp_wdr_all_config", 13800, true, true},
    {0xb1, "isp_wdr_all_status", 328, false, true},
    {0xb2, "isp_wdr_all_gamma_up_config", 520, true, true},
    {0xb3, "isp_wdr_all_gamma_up_status", 520, false, true},
};

// Joins a block's real rows with the table typed above. Both members only refer to data with
// static lifetime: the pointer does not own the block, and the span takes its length from the
// array, so adding a row needs no separate count.
struct BlockTable {
    const media_isp::Block *block;
    std::span<const ExpectedRow> expected;
};

// The list that the three CtrlTables tests iterate over, one entry for each block declared at the
// top. Only addresses are stored here, and the blocks' contents are first read inside the tests,
// so it does not matter in which order the source files initialize their globals.
const BlockTable kBlockTables[] = {
    {&media_isp::k2DnrBlock, k2DnrExpected},
    {&media_isp::kBlsBlock, kBlsExpected},
    {&media_isp::kCcmBlock, kCcmExpected},
    {&media_isp::kCpdBlock, kCpdExpected},
    {&media_isp::kDgBlock, kDgExpected},
    {&media_isp::kExpBlock, kExpExpected},
    {&media_isp::kBaseRegBlock, kBaseRegExpected},
    {&media_isp::kAeBlock, kAeExpected},
    {&media_isp::kAwbBlock, kAwbExpected},
    {&media_isp::kGcBlock, kGcExpected},
    {&media_isp::kGeBlock, kGeExpected},
    {&media_isp::kLscBlock, kLscExpected},
    {&media_isp::kWbBlock, kWbExpected},
    {&media_isp::kHist64Block, kHist64Expected},
    {&media_isp::kHist256Block, kHist256Expected},
    {&media_isp::kDpccBlock, kDpccExpected},
    {&media_isp::kCprocBlock, kCprocExpected},
    {&media_isp::kDmscBlock, kDmscExpected},
    {&media_isp::kEeBlock, kEeExpected},
    {&media_isp::kGtmBlock, kGtmExpected},
    {&media_isp::kRgbirBlock, kRgbirExpected},
    {&media_isp::kWdrBlock, kWdrExpected},
};

// Controls the driver offers in both directions whose set the block answers 9, and ids the
// block serves though the driver registers no control there.
const char *const kSetRefused[] = {
    "isp_ae_state", "isp_ae_hist", "isp_ae_luma", "isp_ae_object_region", "isp_ec_again_max", "isp_ec_again_min",
    "isp_ec_again_step", "isp_ec_dgain_max", "isp_ec_dgain_min", "isp_ec_dgain_step", "isp_ec_integration_time_max",
    "isp_ec_integration_time_min", "isp_ec_integration_time_step", "isp_awb_state", "isp_exp_statistic",
    "isp_exp_statistic_type",
};
// Served rows that the driver's table lacks. The last test adds them to its count; without this
// entry the AE block's 68 rows would be compared with 67 matched driver controls and fail.
const char *const kNotRegistered[] = {"isp_ae_roi_num"};

// A linear search by exact, case-sensitive text. strcmp is needed because the names come from
// different tables and equal text need not share an address. Neither the list entries nor name may
// be null.
bool Listed(std::span<const char *const> names, const char *name)
{
    for (const char *n : names) {
        if (std::strcmp(n, name) == 0) {
            return true;
        }
    }
    return false;
}

// Gives a block's row in the same terms as the size column of ExpectedRow. A reset carries no
// data, so it counts as 0 and Size() is not consulted for it.
uint32_t RowBytes(const media_isp::Row &r)
{
    return r.kind == media_isp::Kind::Reset ? 0 : r.Size();
}

// Compares each block row by row with its expected table: index, name, bytes, both directions and,
// where stated, the size rule. The match is by position, so a swapped pair of rows fails even if
// the set of controls is the same. That makes an accidental change of an id or a size visible.
TEST(CtrlTables, TheBlockRowsEqualTheTypedTables)
{
    for (const BlockTable &t : kBlockTables) {
        const media_isp::Block &b = *t.block;
        // This has to be an ASSERT, since the loop below uses one index for both tables and would
        // run past the end of the shorter one. A failure ends the whole test, so later blocks are
        // not compared until the counts agree.
        ASSERT_EQ(b.rows.size(), t.expected.size()) << b.word;
        for (size_t i = 0; i < b.rows.size(); ++i) {
            const media_isp::Row &r = b.rows[i];
            const ExpectedRow &e = t.expected[i];
            EXPECT_EQ(r.index, e.index) << e.name;
            EXPECT_STREQ(r.name, e.name);
            EXPECT_EQ(RowBytes(r), e.size) << e.name;
            // dirs is a set of bits, and each direction is tested on its own. A row that gained an
            // unwanted direction fails as surely as one that lost a needed one.
            EXPECT_EQ((r.dirs & media_isp::kSet) != 0, e.set) << e.name;
            EXPECT_EQ((r.dirs & media_isp::kGet) != 0, e.get) << e.name;
            // Tables that leave the rule at Auto are not held to one here. For the tables that do
            // state it, the reset rows still say Auto and are passed over in the same way.
            if (e.rule != Rule::Auto) {
                EXPECT_EQ(r.SizeRule(), e.rule) << e.name;
            }
        }
    }
}

// Each row's kind finds the calls it makes, and a field lies within its record.
TEST(CtrlTables, EveryRowHasItsCallsAndItsFieldInsideTheRecord)
{
    using media_isp::Kind;
    // Looks at the rows themselves, without running a control: each kind of row needs certain
    // function pointers in its block, and each field must end inside the record it is cut from. A
    // row that breaks this would fail only when someone used that control, so the check covers the
    // full list up front.
    for (const BlockTable &t : kBlockTables) {
        const media_isp::Block &b = *t.block;
        // A whole record travels in the control's data area, so neither of the block's two records
        // may be larger than what the dispatcher accepts.
        EXPECT_LE(b.cfgSize, MEDIA_CTRL_DATA_MAX);
        EXPECT_LE(b.statusSize, MEDIA_CTRL_DATA_MAX);
        for (const media_isp::Row &r : b.rows) {
            if (r.setHook != nullptr || r.getHook != nullptr) {
                // A hook serves the direction it is given for; the other keeps the pattern.
                if ((r.dirs & media_isp::kSet) != 0) {
                    // A settable row that has some hook needs a way to be set: either its own set
                    // hook or the ordinary field path of a configuration field. A status row with
                    // nothing but a get hook, yet marked as settable, would fail here.
                    EXPECT_TRUE(r.setHook != nullptr || r.kind == Kind::CfgField) << r.name;
                }
                if (r.getHook != nullptr) {
                    // With a get hook the row's offset and record need not describe where the data
                    // comes from, so the remaining checks do not apply. A row with only a set hook
                    // goes on, because its get still uses the ordinary path.
                    continue;
                }
            }
            const bool cfg = r.kind == Kind::CfgField || r.kind == Kind::AllConfig;
            // Finds the record the row is cut from, in this order: the row's own record if it has
            // one, else the block's configuration for configuration kinds, else the block's
            // status. The bounds checks for fields and whole records below use this size.
            const uint32_t recordSize = r.record != nullptr ? r.record->size : cfg ? b.cfgSize : b.statusSize;
            EXPECT_LE(recordSize, MEDIA_CTRL_DATA_MAX) << r.name;
            if (r.record != nullptr) {
                EXPECT_NE(r.record->get, nullptr) << r.name;
                EXPECT_NE(r.record->getWord, nullptr) << r.name;
                // A setter is required just when the ordinary path would use it. A read-only
                // record, or a row whose set hook takes over, may leave it empty.
                if ((r.dirs & media_isp::kSet) != 0 && r.setHook == nullptr) {
                    EXPECT_TRUE(r.record->set && r.record->setWord) << r.name;
                }
            } else if (cfg) {
                // Both calls are needed even for one field, because a field set reads the
                // configuration before writing it back, as the 2DNR tests show. Only a Value row
                // is excused from having the block's status call; switch and reset rows are
                // included in that demand.
                EXPECT_TRUE(b.getConfig && b.setConfig) << r.name;
            } else if (r.kind != Kind::Value) {
                EXPECT_TRUE(b.getStatus) << r.name;
            }
            // A stride of 0 means that the elements are packed, so the element size is used. A
            // non-zero stride describes elements spread through the record, for example one member
            // taken from an array of structures.
            const uint32_t stride = r.stride != 0 ? r.stride : r.elemSize;
            // One past the last byte the field touches. With offset 16, 20 elements of 4 bytes and
            // no stride this is 16 + 19 x 4 + 4 = 96; with a stride of 12 it is 16 + 19 x 12 + 4 =
            // 248. The last element counts with its own size, not a full stride. A count of 0 is
            // handled apart, because count - 1u would wrap to a huge number.
            const uint32_t end = r.count == 0 ? r.offset : r.offset + (r.count - 1u) * stride + r.elemSize;
            switch (r.kind) {
            case Kind::Switch:
                // A switch sets through enable or disable and reads back a four-byte word from the
                // status record, so it needs both calls and four bytes of room at its offset. The
                // bound is the block's own status size, not recordSize.
                EXPECT_TRUE(b.enable && b.disable) << r.name;
                EXPECT_LE(r.offset + 4, b.statusSize) << r.name;
                break;
            case Kind::SubSwitch:
                // A sub-switch may bring its own set of calls, which lets one block have several,
                // such as the luma switch beside the main one. Without its own set it falls back
                // on the block's single sub-switch calls, and then those must be present.
                if (r.sub != nullptr) {
                    EXPECT_TRUE(r.sub->enable && r.sub->disable && r.sub->word) << r.name;
                } else {
                    EXPECT_TRUE(b.subEnable && b.subDisable && b.subWord) << r.name;
                }
                EXPECT_LE(r.offset + 4, b.statusSize) << r.name;
                break;
            case Kind::Reset:
                EXPECT_NE(b.reset, nullptr) << r.name;
                break;
            case Kind::CfgField:
            case Kind::StatusField:
                EXPECT_LE(end, recordSize) << r.name;
                // A negative countAt means that the row does not use it. Otherwise it is an offset
                // into the same record and has to lie inside it. The sign is tested first, since
                // the cast would turn a negative value into a very large one.
                if (r.countAt >= 0) {
                    EXPECT_LT(static_cast<uint32_t>(r.countAt), recordSize) << r.name;
                }
                break;
            case Kind::AllConfig:
            case Kind::AllStatus:
                // Equality, not just an upper bound: a whole-record row hands over the complete
                // structure. If the structure grows and the row's size does not follow, this line
                // reports it.
                EXPECT_EQ(r.Size(), recordSize) << r.name;
                break;
            case Kind::Value:
                // A Value row goes through its own accessor functions and not through a record, so
                // it needs one for each direction it offers. A read-only value may lack setValue
                // and a write-only one may lack getValue.
                EXPECT_TRUE(((r.dirs & media_isp::kSet) == 0 || r.setValue) &&
                            ((r.dirs & media_isp::kGet) == 0 || r.getValue) && r.valueWord)
                    << r.name;
                EXPECT_LE(r.Size(), 8u) << r.name;
                break;
            }
            if (r.enc == media_isp::Enc::Whole) {
                EXPECT_EQ(r.elemSize, 4u) << r.name;
            }
            // These two encodings convert between an integer on the wire and a floating-point
            // number in the record, as the sigma control does with 50 and 5.0. The stored element
            // must therefore have the size of a float or a double.
            if (r.enc == media_isp::Enc::Fixed || r.enc == media_isp::Enc::Narrowed) {
                EXPECT_TRUE(r.elemSize == 4 || r.elemSize == 8) << r.name;  // float32 or float64
            }
            if (r.enc == media_isp::Enc::Fixed) {
                EXPECT_GT(r.step, 0) << r.name;
            }
        }
    }
}

// Every control the driver registers in these blocks has a row of its size and direction.
TEST(CtrlTables, EveryDriverControlOfTheBlocksHasItsRow)
{
    // Indexed by the driver's kind number, so the order of the entries must follow that
    // enumeration. A string counts one byte for each character, and its length comes from the
    // dimensions.
    static const uint32_t kKindBytes[] = {4, 4, 1, 1, 2, 4};  // bool int string u8 u16 u32
    for (const BlockTable &t : kBlockTables) {
        const media_isp::Block &b = *t.block;
        size_t seen = 0;
        for (unsigned i = 0; i < ovra_ctrl_table_len; ++i) {
            const ovra_ctrl_row &k = ovra_ctrl_table[i];
            // The driver keeps the controls of all modules in one table. The module's base id
            // tells which block a control belongs to, and the others are left for their own pass
            // through the outer loop.
            if (ovra_ctrl_modules[k.module].base != b.base) {
                continue;
            }
            const media_isp::Row *row = nullptr;
            for (const media_isp::Row &r : b.rows) {
                // The match goes by offset, because the name is what is checked afterwards.
                // Searching by name would also confuse the two threshold rows of the GE table,
                // which share theirs.
                if (r.index == k.offset) {
                    row = &r;
                }
            }
            // The tone-mapping histogram controls are registered but not served here.
            static const char *const kUnserved[] = {"isp_gtm_hist_statistic_min", "isp_gtm_hist_statistic_max",
                                                    "isp_gtm_hist_statistic_data"};
            // For the three listed controls the expectation is turned round: there must be no row.
            // They leave before seen is raised, so they do not disturb the count at the end.
            // Serving one of them later means removing its name here.
            if (std::find_if(std::begin(kUnserved), std::end(kUnserved),
                             [&](const char *n) { return std::strcmp(n, k.name) == 0; }) != std::end(kUnserved)) {
                EXPECT_EQ(row, nullptr) << k.name;
                continue;
            }
            ++seen;
            // An ASSERT, since the lines below dereference row. seen has already been raised, but
            // that does not matter once the test has ended.
            ASSERT_NE(row, nullptr) << k.name;
            EXPECT_STREQ(row->name, k.name);
            // Bytes are the element size times each dimension, where a dimension of 0 is unused
            // and counts as 1. A u16 control with dimensions 20 and 12 gives 2 x 20 x 12 = 480,
            // and a plain u32 stays at 4.
            uint32_t bytes = kKindBytes[k.kind];
            for (uint32_t dim : k.dims) {
                bytes *= dim != 0 ? dim : 1;
            }
            if (k.access == OVRA_CTRL_NONE) {
                // Registered but refused by the driver both ways; the handler serves other senders.
                EXPECT_EQ(row->Size(), bytes) << k.name;
                continue;
            }
            // Reset rows are excused from the size and read comparisons, since they carry no data
            // here whatever type the driver gives them. The set direction is still checked for
            // them further down.
            if (row->kind != media_isp::Kind::Reset) {
                EXPECT_EQ(row->Size(), bytes) << k.name;
                EXPECT_EQ((row->dirs & media_isp::kGet) != 0, (k.access & OVRA_CTRL_GET) != 0) << k.name;
            }
            // The reset is write-only here; a driver's read of it is answered 9.
            const bool driverSets = (k.access & OVRA_CTRL_SET) != 0 && !Listed(kSetRefused, k.name);
            // The block must accept a set exactly when the driver offers one and the name is not
            // in kSetRefused. This works both ways: a row that started to accept a refused control
            // fails until its name is taken off that list.
            EXPECT_EQ((row->dirs & media_isp::kSet) != 0, driverSets) << k.name;
        }
        // The histograms are not registered by the driver; any sender reaches them.
        const bool histogram = b.base == ISP_CID_HIST64_BASE || b.base == ISP_CID_HIST256_BASE;
        // Counts the rows that are expected to have no driver control: each row of the two
        // histogram blocks, and the named exceptions elsewhere. The conditional covers the whole
        // || expression, so each row adds 0 or 1.
        size_t unregistered = 0;
        for (const media_isp::Row &r : b.rows) {
            unregistered += histogram || Listed(kNotRegistered, r.name) ? 1 : 0;
        }
        // The loop above finds driver controls without a row; this sum finds rows without a driver
        // control. For 2DNR, 27 matched controls and 0 exceptions must equal 27 rows. For the 64
        // histogram, 0 matched and 10 exceptions equal 10 rows, so a driver that began to register
        // one would raise the sum and fail here.
        EXPECT_EQ(seen + unregistered, b.rows.size()) << b.word;
    }
}

}  // namespace

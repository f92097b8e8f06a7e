// The engine interface and the engine's records on the real engine: the completion table,
// the synchronous commands, the conversions and the start records as the engine received
// them.
#include <string.h>

#include "cam_device_fixture.h"
#include "cam_engine_ctx.h"
#include "soc_testing.h"
#include "video_in.h"

namespace {

using camdevtest::createConfig;
using camdevtest::Device;
using camdevtest::inTask;
using camdevtest::tpgFormat;

using EventSlot = osEvent CamDeviceEngItfCtx_t::*;

// One row of the table: the state forced before the call, the state expected after it, and the
// event the completion must set. The event is a pointer to member, so a row can name it without a
// device; the test applies it to its own context with the pointer-to-member operator.
struct CompletionCase {
  CamEngineCmdId cmd;
  uint32_t from, to;
  EventSlot released;  // null: none
};

// The four events are polled after each completion, so a row also proves that the events it does
// not name stayed unset.
constexpr EventSlot kAllEvents[] = {&CamDeviceEngItfCtx_t::eventStart, &CamDeviceEngItfCtx_t::eventStop,
                                    &CamDeviceEngItfCtx_t::eventStartStreaming,
                                    &CamDeviceEngItfCtx_t::eventStopStreaming};

// The states are plain numbers here: 1 is idle, 2 is running and 3 is streaming, as the
// synchronous commands below show. Rows with equal from and to are commands that must leave the
// state alone, and those with a null event have no waiter to release.
const CompletionCase kCompletionCases[] = {
    {CAM_ENGINE_CMD_START, 1, 2, &CamDeviceEngItfCtx_t::eventStart},
    {CAM_ENGINE_CMD_STOP, 2, 1, &CamDeviceEngItfCtx_t::eventStop},
    {CAM_ENGINE_CMD_START_STREAMING, 2, 3, &CamDeviceEngItfCtx_t::eventStartStreaming},
    {CAM_ENGINE_CMD_STOP_STREAMING, 3, 2, &CamDeviceEngItfCtx_t::eventStopStreaming},
    {CAM_ENGINE_CMD_SHUTDOWN, 2, 2, nullptr},
    {CAM_ENGINE_CMD_HW_DMA_FINISHED, 3, 3, nullptr},
    {CAM_ENGINE_CMD_DROP_FRAME, 1, 1, nullptr},
};

// Every command of the table, with a success and a failure result: the state it leaves and
// exactly the one event that releases its waiter.
TEST_F(Device, CompletionTable) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  for (const CompletionCase &k : kCompletionCases) {
    // Both results must give the same state and the same event. A waiter blocked on a command that
    // failed still has to be released, or it would hang.
    for (RESULT rc : {RET_SUCCESS, RET_FAILURE}) {
      // The state is written directly, so a row does not depend on the one before it and the real
      // engine never has to be driven into streaming.
      c->engItf.engineState.store(k.from);
      // The callback is called by hand with the device as its user context, in the same form as
      // the engine is given it at creation.
      CamDeviceEngineCbCompletion(k.cmd, rc, c);
      EXPECT_EQ(c->engItf.engineState.load(), k.to) << k.cmd;
      inTask([&] {
        // A wait of zero only polls. A successful one must also consume the event: START sets
        // eventStart, and the next round for STOP expects that event to be unset again.
        for (EventSlot e : kAllEvents)
          EXPECT_EQ(osEventTimedWait(&(c->engItf.*e), 0) == OSLAYER_OK, e == k.released) << k.cmd;
        return 0;
      });
    }
  }
  CamDeviceEngineCbCompletion(CAM_ENGINE_CMD_START, RET_SUCCESS, nullptr);  // traced, nothing else
  // The real engine was never started, so the forced state goes back to idle whatever row ran
  // last.
  c->engItf.engineState.store(1);
}

// The synchronous calls on the engine: each returns once its completion ran.
TEST_F(Device, EngineCommandsWaitForTheirCompletion) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(inTask([&] { return CamDeviceEngineStop(c); }), RET_WRONG_STATE);  // idle: the engine is not asked
  EXPECT_EQ(inTask([&] { return CamDeviceEngineStopStreaming(c); }), RET_WRONG_STATE);
  // The device is idle here, the state from which a start is allowed, so the result can only come
  // from the missing record.
  EXPECT_EQ(inTask([&] { return CamDeviceEngineStart(c, nullptr); }), RET_NULL_POINTER);
  const CamDevicePipeInFmt_t in = tpgFormat();
  // The test pattern takes its format from input path 2. Setting it opens the input, and without
  // that CamDeviceConfigEngineTpg answers RET_WRONG_STATE.
  ASSERT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(c, 2, &in); }), RET_SUCCESS);
  CamEngineStartConfig_t k;
  ASSERT_EQ(inTask([&] { return CamDeviceConfigEngineTpg(c, &k); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return CamDeviceEngineStart(c, &k); }), RET_SUCCESS);
  // The device's own state word is written by the completion callback, so reading 2 straight after
  // the call shows that the call waited for it. The next line asks the engine itself.
  EXPECT_EQ(c->engItf.engineState.load(), 2u);
  EXPECT_EQ(CamEngineGetState(c->hCamEngine), CAM_ENGINE_STATE_RUNNING);
  // A second start is refused from state 2 and does no harm to the running engine, since streaming
  // still starts on the next line.
  EXPECT_EQ(inTask([&] { return CamDeviceEngineStart(c, &k); }), RET_WRONG_STATE);
  ASSERT_EQ(inTask([&] { return CamDeviceEngineStartStreaming(c, 0); }), RET_SUCCESS);
  EXPECT_EQ(c->engItf.engineState.load(), 3u);
  // The way back goes through the same states in reverse, 3 to 2 by stopping the stream and 2 to 1
  // by stopping the engine.
  ASSERT_EQ(inTask([&] { return CamDeviceEngineStopStreaming(c); }), RET_SUCCESS);
  EXPECT_EQ(c->engItf.engineState.load(), 2u);
  ASSERT_EQ(inTask([&] { return CamDeviceEngineStop(c); }), RET_SUCCESS);
  EXPECT_EQ(c->engItf.engineState.load(), 1u);
  EXPECT_EQ(CamEngineGetState(c->hCamEngine), CAM_ENGINE_STATE_INITIALIZED);
}

// ---- Conversions ----

struct ConvCase {
  const char *name;
  // The converters in the table share this signature, which lets one test body run them.
  // CamDeviceConvertBayerPattern reads the device context instead and has its own test below.
  RESULT (*fn)(uint32_t, uint32_t *);
  uint32_t in;
  RESULT result;
  uint32_t out;  // written when result is 0
};

// The mappings are not plain offsets, so check a row before assuming one. Image and test pattern
// both become 2, work modes 2 and 3 change places, and VIN types 1 and 4 both become 4. The
// refusal code also differs by converter: RET_WRONG_CONFIG, RET_OUT_OF_RANGE or
// RET_UNSUPPORTED_ID. In refused rows the last column is not compared.
const ConvCase kConversions[] = {
    {"InputSensor", CamDeviceConvertInputType, 1, RET_SUCCESS, 1},
    {"InputImage", CamDeviceConvertInputType, 2, RET_SUCCESS, 2},
    {"InputTpg", CamDeviceConvertInputType, 3, RET_SUCCESS, 2},
    {"InputFour", CamDeviceConvertInputType, 4, RET_WRONG_CONFIG, 0},
    {"WorkStream", CamDeviceConvertWorkMode, 1, RET_SUCCESS, 1},
    {"WorkMcm", CamDeviceConvertWorkMode, 2, RET_SUCCESS, 3},
    {"WorkMemory", CamDeviceConvertWorkMode, 3, RET_SUCCESS, 2},
    {"WorkZero", CamDeviceConvertWorkMode, 0, RET_WRONG_CONFIG, 0},
    {"PortFour", CamDeviceConvertMcmPortId, 4, RET_SUCCESS, 4},
    {"PortFive", CamDeviceConvertMcmPortId, 5, RET_OUT_OF_RANGE, 0},
    {"OutputThree", CamDeviceConvertOutputType, 3, RET_SUCCESS, 3},
    {"OutputZero", CamDeviceConvertOutputType, 0, RET_OUT_OF_RANGE, 0},
    {"PathThree", CamDeviceConvertPath, 3, RET_SUCCESS, 3},
    {"PathFour", CamDeviceConvertPath, 4, RET_OUT_OF_RANGE, 0},
    {"InputSel8", CamDeviceConvertAcqInputSelection, 8, RET_SUCCESS, 5},
    {"InputSel10", CamDeviceConvertAcqInputSelection, 10, RET_SUCCESS, 3},
    {"InputSel12", CamDeviceConvertAcqInputSelection, 12, RET_SUCCESS, 1},
    {"Ccir0", CamDeviceConvertAcqCCIRSequence, 0, RET_SUCCESS, 1},
    {"Ccir3", CamDeviceConvertAcqCCIRSequence, 3, RET_SUCCESS, 4},
    {"Ccir4", CamDeviceConvertAcqCCIRSequence, 4, RET_UNSUPPORTED_ID, 0},
    {"Polarity0", CamDeviceConvertAcqSignalPolarity, 0, RET_SUCCESS, 1},
    {"Polarity1", CamDeviceConvertAcqSignalPolarity, 1, RET_SUCCESS, 2},
    {"Edge1", CamDeviceConvertAcqSampleEdge, 1, RET_SUCCESS, 2},
    {"Edge0", CamDeviceConvertAcqSampleEdge, 0, RET_SUCCESS, 1},
    {"VinMipi", CamDeviceConvertVinType, 1, RET_SUCCESS, 4},
    {"VinFour", CamDeviceConvertVinType, 4, RET_SUCCESS, 4},
    {"VinEight", CamDeviceConvertVinType, 8, RET_SUCCESS, 3},
    {"VinTwo", CamDeviceConvertVinType, 2, RET_UNSUPPORTED_ID, 0},
};

class Conversion : public testing::TestWithParam<ConvCase> {};

TEST_P(Conversion, Maps) {
  const ConvCase &k = GetParam();
  // No row produces 0xabcd, so finding it again after a refusal proves that the converter did not
  // touch the output.
  uint32_t out = 0xabcd;
  EXPECT_EQ(k.fn(k.in, &out), k.result);
  EXPECT_EQ(out, k.result == RET_SUCCESS ? k.out : 0xabcdu);
}

// The row name becomes part of the test name, so it must be unique within the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Conversion, testing::ValuesIn(kConversions),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(BayerConversion, RgbIrPatternGivesCodeOneAndClearsTheOutputPattern) {
  // A zeroed context on the stack is enough here: the converter is given only the input type, the
  // input formats and the running flag of chain 7, and no engine is created.
  CamDeviceCtx_t c = {};
  c.inputType = CAMDEV_INPUT_TYPE_IMAGE;
  // Starts from a value other than RGGB, otherwise the reset that an RGB-IR pattern causes could
  // not be seen.
  c.rgbirOutPattern = CAMDEV_RGBIR_OUT_PAT_BGGR;
  uint32_t code = 0;
  c.inFmt[0].bayerPattern = CAMDEV_RAW_RGBIR_PAT_GRBIR;
  EXPECT_EQ(CamDeviceConvertBayerPattern(&c, &code), RET_SUCCESS);
  EXPECT_EQ(code, 1u);
  EXPECT_EQ(c.rgbirOutPattern, CAMDEV_RGBIR_OUT_PAT_RGGB);
  c.inFmt[1].bayerPattern = CAMDEV_RAW_RGB_PAT_BGGR;  // chain 7 running: the second input path
  // Path 0 still holds the RGB-IR pattern, which gives 1. The 4 expected below can therefore only
  // come from path 1.
  c.bufCtrl.chainRunning[7] = 1;
  EXPECT_EQ(CamDeviceConvertBayerPattern(&c, &code), RET_SUCCESS);
  EXPECT_EQ(code, 4u);
  c.inFmt[1].bayerPattern = CAMDEV_RAW_PAT_MAX;
  EXPECT_EQ(CamDeviceConvertBayerPattern(&c, &code), RET_INVALID_PARM);
  // Unlike the converters in the table above, this one does write on a refusal: the 4 from the
  // previous call is replaced by 0.
  EXPECT_EQ(code, 0u);
  // The invalid pattern is still in path 1, yet the result changes from RET_INVALID_PARM to
  // RET_UNSUPPORTED_ID, so the input type is judged before the pattern.
  c.inputType = CAMDEV_INPUT_TYPE_TPG;
  EXPECT_EQ(CamDeviceConvertBayerPattern(&c, &code), RET_UNSUPPORTED_ID);
}

// ---- Creation and start records ----

// The engine's creation record as it keeps it: one row per field.
struct EngineField {
  const char *name;
  // A getter is used instead of a member pointer because the fields need not share one type; each
  // lambda widens its field to uint32_t.
  uint32_t (*get)(const CamEngineContext_t *);
  uint32_t want;
};
// The member name is used twice, as the text shown on failure and as the field read. The braces in
// uint32_t{...} forbid narrowing, so a field that may not fit stops the build instead of being
// cut.
#define FIELD_(member, want) {#member, [](const CamEngineContext_t *e) { return uint32_t{e->member}; }, want}
// Expected values for the device that mcmConfig describes, after conversion. Work mode 2 arrives
// as 3, the image input as 2, and priority 7 as 8, one higher. Port 3 stays 3 in this record,
// although the video-in unit later counts it as path 2.
const EngineField kCreationFields[] = {
    FIELD_(cmdQueueDepth, 4), FIELD_(ispHwId, 0),       FIELD_(instanceId, 0),    FIELD_(inputType, 2),
    FIELD_(workMode, 3),      FIELD_(portId, 3),        FIELD_(mcmOption, 2),     FIELD_(mcmSelection, 1),
    FIELD_(mcmRegCfgMode, 1), FIELD_(outputType, 2),    FIELD_(seqPriority, 8),   FIELD_(tileProcess, 0),
    FIELD_(xPieces, 4),       FIELD_(yPieces, 3),       FIELD_(cascade, 0),
    FIELD_(tileJointMode, 0),  // no tile operation: the joint mode is not used
};
#undef FIELD_

// A multi-camera image configuration that create accepts. With tileNum 3 both piece counts must be
// nonzero, and an xPices of 5 would be refused by the engine, so 4 and 3 stay inside the limits.
// The two counts differ, so swapping them would show.
CamDeviceCreateConfig mcmConfig() {
  CamDeviceCreateConfig k = createConfig(CAMDEV_INPUT_TYPE_IMAGE, 2);
  k.mcmPortId = 3, k.mcmOperation = 2, k.mcmSelection = 1, k.mcmRegCfgMode = 1;
  k.tileOp = 0, k.tileNum = 3, k.xPices = 4, k.yPices = 3;
  k.outputType = 2, k.seqPriority = 7;
  return k;
}

TEST_F(Device, CreationRecordAsTheEngineKeepsIt) {
  CamDeviceCtx_t *c = make(mcmConfig());
  ASSERT_NE(c, nullptr);
  const CamEngineContext_t *e = c->hCamEngine;
  for (const EngineField &f : kCreationFields) EXPECT_EQ(f.get(e), f.want) << f.name;
  // These pointers close the loop between engine and device: the engine calls this callback with
  // pUserContext, which must be the device itself for the completion to find its state and events.
  EXPECT_EQ(e->completionCb, CamDeviceEngineCbCompletion);
  EXPECT_EQ(e->pUserContext, c);
  EXPECT_EQ(e->mmbHandle, c->hHalHolder);
}

// The multi-camera input path at the engine's video-in unit and the ISP: port 3 is engine
// port 2; in multi-camera mode each input format's write format and alignment (the engine
// codes are one above and one below the device's), the first input path's size.
TEST_F(Device, McmInputPathAtTheVideoInUnit) {
  CamDeviceCtx_t *c = make(mcmConfig());
  ASSERT_NE(c, nullptr);
  // The engine holds its video-in unit behind an untyped handle, so the test casts it to read the
  // unit's stored configuration.
  const auto *vin = static_cast<const VideoInContext_t *>(c->hCamEngine->hVideoIn);
  ASSERT_NE(vin, nullptr);
  // Indexed by input format, with the values CamDeviceMcmWrFormat returns; McmWriteTable below
  // checks the same numbers without an engine.
  const uint32_t format[] = {1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 6, 7, 8};
  const uint32_t align[] = {1, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 1, 1, 1};
  for (uint32_t i = 0; i < 14; i++) {
    // The size changes in each round, from 320x240 down to 333x227, so a value left over from the
    // previous round cannot pass. The format is written straight into the context, past the checks
    // of KvoCamDeviceSetInFormat.
    c->inFmt[0] = tpgFormat(320 + i, 240 - i);
    c->inFmt[0].inFormat = i;
    ASSERT_EQ(inTask([&] { return CamDeviceMcmDrvInitConfig(c); }), RET_SUCCESS) << i;
    EXPECT_EQ(vin->path, 2u);
    EXPECT_EQ(vin->activePath, 2u);
    // For input format 6 the device's codes are 3 and 3, so the unit must hold format 4 and
    // alignment 2.
    EXPECT_EQ(vin->format, format[i] + 1) << i;
    EXPECT_EQ(vin->alignMode, align[i] - 1) << i;
    EXPECT_EQ(vin->width, 320u + i);
    EXPECT_EQ(vin->height, 240u - i);
    // The height is in the upper 16 bits and the width in the lower, so 320x240 reads 0x00F00140.
    // Each path has one 32-bit register, which puts path 2 at 0x120C.
    EXPECT_EQ(soc_isp_peek(0, 0x1204 + 4 * 2), ((240u - i) << 16) | (320u + i)) << "the path's size register";
  }
  // A format without a write format: refused, the unit keeps the last configuration.
  c->inFmt[0].inFormat = 14;
  EXPECT_EQ(inTask([&] { return CamDeviceMcmDrvInitConfig(c); }), RET_WRONG_CONFIG);
  // Both values are those of the last good round, i = 13: format 8 + 1 = 9 and width 320 + 13 =
  // 333.
  EXPECT_EQ(vin->format, 9u);
  EXPECT_EQ(vin->width, 333u);
}

// Stream mode selects the path only; a port the conversion refuses reaches nothing.
TEST_F(Device, StreamModeSelectsThePathOnly) {
  CamDeviceCreateConfig k = createConfig(CAMDEV_INPUT_TYPE_TPG, 1);
  // Port 4 is the highest one the conversion takes and becomes path 3 at the unit.
  k.mcmPortId = 4;
  CamDeviceCtx_t *c = make(k);
  ASSERT_NE(c, nullptr);
  const auto *vin = static_cast<const VideoInContext_t *>(c->hCamEngine->hVideoIn);
  ASSERT_NE(vin, nullptr);
  // The input format is valid on purpose, so the disabled write format checked below comes from
  // the work mode and not from a missing picture.
  c->inFmt[0] = tpgFormat();
  ASSERT_EQ(inTask([&] { return CamDeviceMcmDrvInitConfig(c); }), RET_SUCCESS);
  EXPECT_EQ(vin->path, 3u);
  EXPECT_EQ(vin->format, uint32_t{VIDEO_IN_FORMAT_DISABLED}) << "no write configuration";
  // Create refuses port 5 in this mode, so the only way to reach the conversion's own check is to
  // change the context afterwards. The path must still read 3.
  c->mcmPortId = 5;
  EXPECT_EQ(inTask([&] { return CamDeviceMcmDrvInitConfig(c); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(vin->path, 3u);
}

// Input formats 1 to 3, 4 to 6 and 7 to 9 each share one write format and differ only in alignment
// 1, 2 or 3. The other formats have a write format of their own with alignment 1.
TEST(McmWriteTable, EveryInputFormat) {
  const uint32_t format[] = {1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 6, 7, 8};
  const uint32_t align[] = {1, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 1, 1, 1};
  for (uint32_t i = 0; i < 14; i++) {
    uint32_t f = 0, a = 0;
    ASSERT_EQ(CamDeviceMcmWrFormat(i, &f, &a), RET_SUCCESS);
    EXPECT_EQ(f, format[i]) << i;
    EXPECT_EQ(a, align[i]) << i;
  }
  uint32_t f = 0, a = 0;
  // 14 is the first input format past the end of the table.
  EXPECT_EQ(CamDeviceMcmWrFormat(14, &f, &a), RET_WRONG_CONFIG);
}

// The same depth in three codings: bitDepth is the caller's code, bitWidth the number of bits, and
// inputSelection the engine's code. They agree with the InputSel rows above, for example 10 bits
// with selection 3.
struct TpgDepthCase {
  uint32_t bitDepth;
  uint8_t bitWidth;
  uint32_t inputSelection;
};

// The test-pattern start record for each bit depth, and what the started engine holds.
TEST_F(Device, TestPatternStartRecordAtTheEngine) {
  const TpgDepthCase cases[] = {{0, 8, 5}, {1, 10, 3}, {2, 12, 1}};
  for (const TpgDepthCase &d : cases) {
    // Each depth needs a new device, because the input description is taken from the first format
    // set and later sets do not change it.
    CamDeviceCtx_t *c = make();
    ASSERT_NE(c, nullptr);
    CamEngineStartConfig_t k;
    EXPECT_EQ(inTask([&] { return CamDeviceConfigEngineTpg(c, &k); }), RET_WRONG_STATE);  // input not open
    CamDevicePipeInFmt_t in = tpgFormat(128, 96);
    in.bitDepth = d.bitDepth;
    in.bayerPattern = CAMDEV_RAW_RGB_PAT_GBRG;
    ASSERT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(c, 2, &in); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return CamDeviceConfigEngineTpg(c, &k); }), RET_SUCCESS);
    EXPECT_EQ(k.type, uint32_t{CAM_ENGINE_INPUT_TPG});
    EXPECT_EQ(k.inputBitWidth, d.bitWidth);
    EXPECT_EQ(k.bayerPattern, 19u);
    // A test pattern has neither a sensor nor calibration data behind it, so both handles must be
    // null and not merely unset.
    EXPECT_EQ(k.hSensor, nullptr);
    EXPECT_EQ(k.hCamCalibDb, nullptr);
    EXPECT_EQ(k.mem.imageWidth, 128u);
    EXPECT_EQ(k.mem.imageHeight, 96u);
    EXPECT_EQ(k.mem.inputSelection, d.inputSelection);
    EXPECT_EQ(k.mem.ifSelect, 1u);
    const uint32_t none = 0;
    // Connecting starts the engine. The local record k is not passed in, so the values read from
    // the engine below come from the record that connecting builds by itself.
    ASSERT_EQ(inTask([&] { return KvoCamDeviceConnectCamera(c, &none); }), RET_SUCCESS);
    const CamEngineContext_t *e = c->hCamEngine;
    EXPECT_EQ(e->inputBitWidth, d.bitWidth);
    EXPECT_EQ(e->acqWindow.width, 128u);
    EXPECT_EQ(e->isWindow.height, 96u);
    EXPECT_EQ(e->inMode, 4u);
    EXPECT_EQ(inTask([&] { return KvoCamDeviceDisconnectCamera(c); }), RET_SUCCESS);
    EXPECT_EQ(destroy(c), RET_SUCCESS);
  }
}

TEST_F(Device, TestPatternRecordRefusals) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  CamEngineStartConfig_t k;
  EXPECT_EQ(inTask([&] { return CamDeviceConfigEngineTpg(c, nullptr); }), RET_NULL_POINTER);
  // Marks the input as open without setting a format. That gets past the state check, and the
  // missing picture size becomes the reason for the refusal.
  c->inputState = 1;
  EXPECT_EQ(inTask([&] { return CamDeviceConfigEngineTpg(c, &k); }), RET_WRONG_CONFIG);  // no size
  c->inFmt[2] = tpgFormat();
  // The depth codes run from 0 to 2. The 3 is put into the context directly because the builder
  // has to refuse it by itself, whatever the setter would have done.
  c->inFmt[2].bitDepth = 3;
  EXPECT_EQ(inTask([&] { return CamDeviceConfigEngineTpg(c, &k); }), RET_WRONG_STATE);
  c->inputState = 2;
  EXPECT_EQ(inTask([&] { return CamDeviceConfigEngineTpg(c, &k); }), RET_WRONG_STATE);
}

// An image from memory: the record from the first input path, or from the second while
// chain 7 runs; the first as the connected engine received it.
TEST_F(Device, ImageStartRecord) {
  CamDeviceCtx_t *c = make(createConfig(CAMDEV_INPUT_TYPE_IMAGE, 3));
  ASSERT_NE(c, nullptr);
  // Width and height differ, so a record that mixes them up fails.
  CamDevicePipeInFmt_t in = tpgFormat(320, 240);
  in.inFormat = 2;  // 10-bit
  in.bayerPattern = CAMDEV_RAW_RGB_PAT_GRBG;
  ASSERT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(c, 0, &in); }), RET_SUCCESS);
  CamEngineStartConfig_t k;
  ASSERT_EQ(inTask([&] { return CamDeviceConfigEngineImage(c, &k); }), RET_SUCCESS);
  EXPECT_EQ(k.type, uint32_t{CAM_ENGINE_INPUT_IMAGE});
  EXPECT_EQ(k.inputBitWidth, 10u);
  EXPECT_EQ(k.sensorType, 0u);
  EXPECT_EQ(k.sensor.ifSelect, 1u);
  // This and the next values are engine codes from the converters tested above: edge 1 gives 2,
  // polarity 0 gives 1 and polarity 1 gives 2.
  EXPECT_EQ(k.sensor.sampleEdge, 2u);
  EXPECT_EQ(k.sensor.hSyncPolarity, 1u);
  EXPECT_EQ(k.sensor.vSyncPolarity, 2u);
  EXPECT_EQ(k.sensor.acqBayerPattern, 2u);
  // Follows the bit width: 10 bits select 3, as in the InputSel10 row.
  EXPECT_EQ(k.sensor.inputSelection, 3u);
  EXPECT_EQ(k.sensor.inMode, 4u);
  EXPECT_EQ(k.sensor.acqExtra, 56u);
  EXPECT_EQ(k.sensor.acqWindow.width, 320u);
  EXPECT_EQ(k.sensor.outFormWindow.height, 240u);
  EXPECT_EQ(k.sensor.subSampling, 1u);
  EXPECT_EQ(k.sensor.ccirSequence, 1u);
  EXPECT_EQ(k.sensor.fieldSelection, 1u);
  // The record as the connected engine and its ISP driver hold it.
  const uint32_t none = 0;
  ASSERT_EQ(inTask([&] { return KvoCamDeviceConnectCamera(c, &none); }), RET_SUCCESS);
  const CamEngineContext_t *e = c->hCamEngine;
  EXPECT_EQ(e->inputBitWidth, 10u);
  EXPECT_EQ(e->sensorType, 0u);
  EXPECT_EQ(e->hSensor.load(), nullptr);
  EXPECT_EQ(e->inMode, 4u);
  // An image from memory is not cropped on its way in, so the three windows must each cover the
  // full 320x240.
  for (const CamEngineWindow_t *w : {&e->acqWindow, &e->outFormWindow, &e->isWindow}) {
    EXPECT_EQ(w->width, 320u);
    EXPECT_EQ(w->height, 240u);
  }
  const LumicIspInputCfg_t &hw = e->hLumic->ic_dev.input;
  // The driver counts these codes from zero, one below the record: mode 4 becomes 3, sample edge 2
  // becomes 1, the polarities 1 and 2 become 0 and 1, and pattern 2 becomes 1.
  EXPECT_EQ(hw.mode, 3u);
  EXPECT_EQ(hw.acqWindow.width, 320u);
  EXPECT_EQ(hw.isWindow.height, 240u);
  EXPECT_EQ(hw.sampleEdge, 1u);
  EXPECT_EQ(hw.hSyncPol, 0u);
  EXPECT_EQ(hw.vSyncPol, 1u);
  EXPECT_EQ(hw.bayerPattern, 1u) << "GRBG";
  ASSERT_EQ(inTask([&] { return KvoCamDeviceDisconnectCamera(c); }), RET_SUCCESS);
  // inFormat 11 has no bit width: 12 while chain 7 is not running.
  c->inFmt[0].inFormat = 11;
  EXPECT_EQ(inTask([&] { return CamDeviceConfigEngineImage(c, &k); }), RET_WRONG_STATE);
  // Chain 7 running: the second input path, 12 bits, HDR for formats 14 and up.
  c->bufCtrl.chainRunning[7] = 1;
  // Path 0 still holds format 11, which was just refused, so the success below shows that the
  // builder now reads path 1.
  c->inFmt[1] = tpgFormat(640, 480);
  c->inFmt[1].inFormat = 15;
  ASSERT_EQ(inTask([&] { return CamDeviceConfigEngineImage(c, &k); }), RET_SUCCESS);
  EXPECT_EQ(k.inputBitWidth, 12u);
  // Format 15 is an HDR format, which changes the sensor type from the 0 seen above to 1.
  EXPECT_EQ(k.sensorType, 1u);
  EXPECT_EQ(k.sensor.acqWindow.width, 640u);
  // The flag was set by hand and no chain stands behind it, so it is cleared before the device is
  // taken down.
  c->bufCtrl.chainRunning[7] = 0;
}

TEST_F(Device, BufferSettingsRefuseChainsFourAndFive) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  // Chains are numbered 0 to 7, so 8 is the first index outside the range.
  EXPECT_EQ(inTask([&] { return CamDeviceEngineConfigBufMgmt(c, 8); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(inTask([&] { return CamDeviceEngineConfigBufMgmt(c, 0); }), RET_FAILURE);  // no chain
  const CamDeviceBufChainConfig_t chain = {0, 2, 0, 0, 0, 0};
  ASSERT_EQ(inTask([&] { return KvoCamDeviceInitBufChain(c, 4, &chain); }), RET_SUCCESS);
  // Chain 4 was initialised just before, so this refusal is about the chain number; a chain that
  // is merely absent gives RET_FAILURE, as chain 0 did.
  EXPECT_EQ(inTask([&] { return CamDeviceEngineConfigBufMgmt(c, 4); }), RET_OUT_OF_RANGE);
}

// The test-pattern acquisition of the module set.
TEST_F(Device, TestPatternAcquisition) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  // Each bad record has a single bad field: first a 4 in the first field, then a 3 in the second.
  // Both are answered with RET_WRONG_STATE, not with a range error. The accepted record uses 2 and
  // 1 in those places.
  CamDeviceTpgAcq_t t = {4, 0, 64, 64};
  EXPECT_EQ(inTask([&] { return CamDeviceConfigEngineAcq(c, nullptr); }), RET_NULL_POINTER);
  EXPECT_EQ(inTask([&] { return CamDeviceConfigEngineAcq(c, &t); }), RET_WRONG_STATE);
  t = {0, 3, 64, 64};
  EXPECT_EQ(inTask([&] { return CamDeviceConfigEngineAcq(c, &t); }), RET_WRONG_STATE);
  t = {2, 1, 64, 48};
  EXPECT_EQ(inTask([&] { return CamDeviceConfigEngineAcq(c, &t); }), RET_SUCCESS);
}

}  // namespace

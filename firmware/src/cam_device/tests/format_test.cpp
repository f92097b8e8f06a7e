// Path formats and ISP windows against the engine's path configuration at the ISP driver.
#include <string.h>

#include "cam_device_fixture.h"
#include "cam_device_formats.h"
#include "cam_engine_ctx.h"
#include "lumic_mi_internal.h"

namespace {

using camdevtest::Device;
using camdevtest::inTask;
using camdevtest::tpgFormat;
using camdevtest::yuvFormat;

// Returns a reference into the live driver context, not a copy, so it shows whatever the last
// accepted set left there and must not be used once the device is destroyed.
const LumicMiPathCtx_t &driverPath(const CamDeviceCtx_t *c, uint32_t path) {
  return static_cast<const LumicMiContext_t *>(c->hCamEngine->hLumic->miCtx)->path[path];
}

// Every output format with every output type on the main path: refused with 2 where the
// table says so, else the data mode, layout and alignment at the driver are the row's.
TEST_F(Device, EveryOutputFormatWithEveryOutputType) {
  // A connected device is needed, since KvoCamDeviceSetOutFormat answers RET_WRONG_STATE before
  // that.
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_NE(c, nullptr);
  // Acceptance and expected values are both read from the device's own format table, so this test
  // is about the way from the table through the engine to the driver. A format added to the table
  // is covered without a change here.
  for (uint32_t format = 0; format < camdev::kOutFormatCount; format++) {
    const camdev::OutFormatRow &row = camdev::kOutFormats[format];
    // Output type 2 has no column in the table and must be refused for each format.
    for (uint32_t outType = 0; outType <= 2; outType++) {
      CamDevicePipeOutFmt_t f = yuvFormat();
      f.format = format, f.outType = outType;
      const bool accepted = outType == 0 ? row.type0 : outType == 1 ? row.type1 : false;
      const RESULT rc = inTask([&] { return KvoCamDeviceSetOutFormat(c, 0, &f); });
      EXPECT_EQ(rc, accepted ? RET_SUCCESS : RET_NOT_SUPPORT) << format << "/" << outType;
      // After a refusal the driver may still hold an earlier round's path, so there is nothing to
      // compare.
      if (rc != RET_SUCCESS) continue;
      const LumicMiPathCtx_t &p = driverPath(c, 0);
      EXPECT_EQ(p.dataMode, row.dataMode) << format;
      EXPECT_EQ(p.layout, row.layout) << format;
      EXPECT_EQ(p.alignMode, row.align) << format;
      EXPECT_EQ(p.outputType, outType) << format;
    }
  }
}

// edit changes a valid YUV format and check looks only at the fields that change should affect, so
// a row stays readable without listing the whole configuration.
struct PathCase {
  const char *name;
  void (*edit)(CamDevicePipeOutFmt_t &);
  void (*check)(const CamEnginePathConfig_t &);
};

// Alpha depends on format and depth. For format 12 at 10 bits the value 200 is reduced to its top
// two bits, 200 >> 6 = 3; for format 17 only the low byte counts, so 0x1c8 gives 0xc8. The other
// alpha rows give 255 whatever the caller asked for. Swap, order and depth values that are not
// accepted do not fail the conversion: swap 3 and order 6 become 0, and depth 9 is treated as 8
// bits.
const PathCase kPathCases[] = {
    {"Alpha10Bit", [](CamDevicePipeOutFmt_t &f) { f.format = 12, f.bitDepth = 10, f.alpha = 200; },
     [](const CamEnginePathConfig_t &p) { EXPECT_EQ(p.alpha, 3u); EXPECT_EQ(p.yuvBit, 1u); }},
    {"Alpha8Bit", [](CamDevicePipeOutFmt_t &f) { f.format = 17, f.alpha = 0x1c8; },
     [](const CamEnginePathConfig_t &p) { EXPECT_EQ(p.alpha, 0xc8u); }},
    {"Alpha12Bit", [](CamDevicePipeOutFmt_t &f) { f.format = 12, f.bitDepth = 12, f.alpha = 7; },
     [](const CamEnginePathConfig_t &p) { EXPECT_EQ(p.alpha, 255u); }},
    {"OtherFormatsAlpha255", [](CamDevicePipeOutFmt_t &f) { f.alpha = 7; },
     [](const CamEnginePathConfig_t &p) { EXPECT_EQ(p.alpha, 255u); }},
    {"RawHandsOnlyTheFirstSwap", [](CamDevicePipeOutFmt_t &f) { f.format = 23, f.swap = {4, 8, 2}; },
     [](const CamEnginePathConfig_t &p) { EXPECT_EQ(p.swap[0], 4u); EXPECT_EQ(p.swap[1] + p.swap[2], 0u); }},
    {"YuvHandsAllSwapsBadOnesZero", [](CamDevicePipeOutFmt_t &f) { f.swap = {1, 3, 8}; },
     [](const CamEnginePathConfig_t &p) { EXPECT_EQ(p.swap[0], 1u); EXPECT_EQ(p.swap[1], 0u); EXPECT_EQ(p.swap[2], 8u); }},
    {"BadOrderZero", [](CamDevicePipeOutFmt_t &f) { f.yuvOrder = 6; },
     [](const CamEnginePathConfig_t &p) { EXPECT_EQ(p.yuvOrder, 0u); }},
    {"OddBitDepthAsEight", [](CamDevicePipeOutFmt_t &f) { f.bitDepth = 9, f.yuvOrder = 5; },
     [](const CamEnginePathConfig_t &p) { EXPECT_EQ(p.yuvBit, 0u); EXPECT_EQ(p.yuvOrder, 5u); }},
    {"OffsetsStridesAndStreamOut",
     [](CamDevicePipeOutFmt_t &f) {
       // Entries away from index 0 are used, so a conversion that copies only the first plane's
       // offset or stride would fail.
       f.outType = 1, f.bufOffset[3] = 0x40, f.bufStride[1] = 0x80;
     },
     [](const CamEnginePathConfig_t &p) {
       EXPECT_EQ(p.outType, 1u); EXPECT_EQ(p.bufOffset[3], 0x40u); EXPECT_EQ(p.stride[1], 0x80u);
     }},
};

class PathConversion : public testing::TestWithParam<PathCase> {};

TEST_P(PathConversion, Gives) {
  CamDevicePipeOutFmt_t f = yuvFormat();
  GetParam().edit(f);
  // Left uninitialised, so a field that a row checks must have been written by the conversion
  // itself.
  CamEnginePathConfig_t p;
  CamDeviceOutFmtToPathConfig(0, &f, &p);
  GetParam().check(p);
}

INSTANTIATE_TEST_SUITE_P(Examples, PathConversion, testing::ValuesIn(kPathCases),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(Device, OutputFormatChecksAndTheHdrRawPath) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  CamDevicePipeOutFmt_t f = yuvFormat(), got = {};
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetOutFormat(c, 0, &f); }), RET_WRONG_STATE);  // not connected
  EXPECT_EQ(inTask([&] { return KvoCamDeviceGetOutFormat(c, 0, &got); }), RET_WRONG_STATE);
  // Here a null device and a null format both give RET_WRONG_HANDLE. The input side differs:
  // KvoCamDeviceSetInFormat gives RET_NULL_POINTER for a null format.
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetOutFormat(nullptr, 0, &f); }), RET_WRONG_HANDLE);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetOutFormat(c, 0, nullptr); }), RET_WRONG_HANDLE);
  EXPECT_EQ(destroy(c), RET_SUCCESS);
  c = connectedTpg();
  ASSERT_NE(c, nullptr);
  // Output paths run from 0 to 4. The connected device gives RET_OUT_OF_RANGE, so the path number
  // and not the state is the reason.
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetOutFormat(c, 5, &f); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceGetOutFormat(c, 5, &got); }), RET_OUT_OF_RANGE);
  // Path 4 takes the input size and format 23 whatever the caller says.
  f.width = 1, f.height = 2, f.format = 3;
  // The caller's 1x2 picture in format 3 is accepted without complaint but not kept. Reading it
  // back gives the 64x64 input size and format 23, so a caller must read path 4 back to learn what
  // it really delivers.
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetOutFormat(c, 4, &f); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceGetOutFormat(c, 4, &got); }), RET_SUCCESS);
  EXPECT_EQ(got.width, 64u);
  EXPECT_EQ(got.height, 64u);
  EXPECT_EQ(got.format, 23u);
  // A refused format on paths 0..3 stays stored.
  f = yuvFormat();
  f.format = 4, f.outType = 1;
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetOutFormat(c, 1, &f); }), RET_NOT_SUPPORT);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceGetOutFormat(c, 1, &got); }), RET_SUCCESS);
  // Reading a format back therefore does not prove that the engine accepted it; only the result of
  // the set does. A refused input format behaves the other way and leaves the old one in place.
  EXPECT_EQ(got.format, 4u);
  // f still holds the refused pair of format 4 and type 1. Path 5 fails on its number, while path
  // 4 passes because the pair is not judged there.
  EXPECT_EQ(CamDeviceCheckOutputTypeWithFormat(5, &f), RET_OUT_OF_RANGE);
  EXPECT_EQ(CamDeviceCheckOutputTypeWithFormat(4, &f), RET_SUCCESS);
  EXPECT_EQ(CamDeviceCheckOutputTypeWithFormat(0, nullptr), RET_NULL_POINTER);
}

// Every input format on the first input path: the read format the table gives.
TEST_F(Device, EveryInputFormatGivesItsReadFormat) {
  CamDeviceCtx_t *c = make(camdevtest::createConfig(CAMDEV_INPUT_TYPE_IMAGE, 3));
  ASSERT_NE(c, nullptr);
  // The same path is set again in each round. This works because only the first set opens the
  // input, and later ones still update the path and its read format.
  for (uint32_t in = 0; in < camdev::kInFormatCount; in++) {
    CamDevicePipeInFmt_t f = tpgFormat(100, 50);
    f.inFormat = in;
    ASSERT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(c, 0, &f); }), RET_SUCCESS) << in;
    EXPECT_EQ(c->inMiFmt[0].dataFormat, camdev::kInFormats[in].dataFormat) << in;
    EXPECT_EQ(c->inMiFmt[0].miAlign, camdev::kInFormats[in].miAlign) << in;
    // The Bayer code comes from the pattern and not from the input format, so it stays 17
    // throughout the loop.
    EXPECT_EQ(c->inMiFmt[0].bayer, 17u);
    EXPECT_EQ(c->inMiFmt[0].width, 100u);
  }
}

// One refused call: edit spoils a valid format, and path is the input path it is given to, since
// some formats are wrong on one path only.
struct InRefusal {
  const char *name;
  uint32_t path;
  void (*edit)(CamDevicePipeInFmt_t &);
  RESULT result;
};

// Copies the bits in with memcpy, because converting a number that the enumeration cannot
// represent is not defined in C++. It writes four bytes, so the field must be at least that large.
void putWord(void *field, uint32_t w) { memcpy(field, &w, sizeof w); }

// Input paths run from 0 to 2, and path 1 is the HDR path, which refuses a linear format such as 2
// and checks the stitching mode. The words with bit 31 set matter because they are negative when
// read as a signed int and would slip past a check that only compares with the upper limit.
const InRefusal kInRefusals[] = {
    {"PathThree", 3, [](CamDevicePipeInFmt_t &) {}, RET_WRONG_CONFIG},
    {"BayerAbove22", 0, [](CamDevicePipeInFmt_t &f) { f.bayerPattern = CAMDEV_RAW_PAT_MAX; }, RET_WRONG_CONFIG},
    {"FormatAbove16", 0, [](CamDevicePipeInFmt_t &f) { f.inFormat = 17; }, RET_WRONG_CONFIG},
    {"BayerRccc", 0, [](CamDevicePipeInFmt_t &f) { f.bayerPattern = CAMDEV_RAW_RGBIR_PAT_RCCC; }, RET_NOT_SUPPORT},
    {"BitDepthThree", 0, [](CamDevicePipeInFmt_t &f) { f.bitDepth = 3; }, RET_NOT_SUPPORT},
    {"HdrPathLinearFormat", 1, [](CamDevicePipeInFmt_t &f) { f.inFormat = 2; }, RET_NOT_SUPPORT},
    {"HdrPathStitchEight", 1,
     [](CamDevicePipeInFmt_t &f) { f.inFormat = 14, f.stitchingMode = CAMDEV_STITCHING_MAX; }, RET_WRONG_CONFIG},
    // Words no value of their enumeration holds, as the caller's record may carry them.
    {"BayerWordOfBit31", 0, [](CamDevicePipeInFmt_t &f) { putWord(&f.bayerPattern, 0x80000000u); }, RET_WRONG_CONFIG},
    {"BayerWordAllOnes", 0, [](CamDevicePipeInFmt_t &f) { putWord(&f.bayerPattern, 0xffffffffu); }, RET_WRONG_CONFIG},
    {"HdrPathStitchWordOfBit31", 1,
     [](CamDevicePipeInFmt_t &f) { f.inFormat = 14, putWord(&f.stitchingMode, 0x80000000u); }, RET_WRONG_CONFIG},
};

// The device fixture is not itself parameterised, so the parameter comes in through the second
// base class.
class InputFormatRefusal : public Device, public testing::WithParamInterface<InRefusal> {};

// A refused set leaves the stored format, its read format and the input description as they
// were.
TEST_P(InputFormatRefusal, ChangesNothing) {
  CamDeviceCtx_t *c = make(camdevtest::createConfig(CAMDEV_INPUT_TYPE_IMAGE, 3));
  ASSERT_NE(c, nullptr);
  CamDevicePipeInFmt_t before[3], f = tpgFormat(200, 100);
  CamDeviceInMiFmt_t mi[3];
  // Copies whole arrays of raw bytes, padding included, so the memcmp below also notices a change
  // on a path other than the one that was called.
  memcpy(before, c->inFmt, sizeof before);
  memcpy(mi, c->inMiFmt, sizeof mi);
  GetParam().edit(f);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(c, GetParam().path, &f); }), GetParam().result);
  EXPECT_EQ(memcmp(before, c->inFmt, sizeof before), 0);
  EXPECT_EQ(memcmp(mi, c->inMiFmt, sizeof mi), 0);
  EXPECT_EQ(c->inputWidth, 0u);
  // The input must still count as closed; otherwise the next valid set would update its path but
  // no longer fill in the input description.
  EXPECT_EQ(c->inputState, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputFormatRefusal, testing::ValuesIn(kInRefusals),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(Device, InputFormatDescriptionAndStates) {
  CamDeviceCtx_t *sensor = make(camdevtest::createConfig(CAMDEV_INPUT_TYPE_SENSOR, 1));
  ASSERT_NE(sensor, nullptr);
  CamDevicePipeInFmt_t f = tpgFormat(), got = {};
  // A sensor device takes its picture from the sensor, so even a valid memory format is not
  // available to it.
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(sensor, 0, &f); }), RET_NOT_AVAILABLE);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(nullptr, 0, &f); }), RET_WRONG_HANDLE);
  CamDeviceCtx_t *c = make(camdevtest::createConfig(CAMDEV_INPUT_TYPE_IMAGE, 3));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(c, 0, nullptr); }), RET_NULL_POINTER);
  // The HDR input path with an HDR format: HDR input description.
  f = tpgFormat(640, 480);
  f.inFormat = 15, f.bitDepth = 1, f.bayerPattern = CAMDEV_RAW_RGB_PAT_BGGR, f.stitchingMode = CAMDEV_STITCHING_4DOL;
  ASSERT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(c, 1, &f); }), RET_SUCCESS);
  // The input description is filled from this first accepted set, including values that were
  // converted on the way: format 15 turns HDR on and depth code 1 becomes 10 bits.
  EXPECT_EQ(c->inputHdrMode, 1u);
  EXPECT_EQ(c->inputWidth, 640u);
  EXPECT_EQ(c->inputBitWidth, 10u);
  EXPECT_EQ(c->inputBayerPattern, CAMDEV_RAW_RGB_PAT_BGGR);
  EXPECT_EQ(c->inputState, 1u);
  EXPECT_EQ(c->inMiFmt[1].bayer, 20u);
  // A second set after the input is open updates the path, not the description.
  f = tpgFormat(320, 240);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(c, 0, &f); }), RET_SUCCESS);
  // The description keeps the 640 of the first set, while the path itself reads back 320. Code
  // that needs a path's current size has to use the path's format.
  EXPECT_EQ(c->inputWidth, 640u);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceGetInFormat(c, 0, &got); }), RET_SUCCESS);
  EXPECT_EQ(got.width, 320u);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceGetInFormat(c, 3, &got); }), RET_WRONG_CONFIG);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceGetInFormat(c, 0, nullptr); }), RET_NULL_POINTER);
  // An RGB-IR pattern keeps the read format's bayer code.
  f.bayerPattern = CAMDEV_RAW_RGBIR_PAT_BGGIR;
  ASSERT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(c, 0, &f); }), RET_SUCCESS);
  // The 17 was written by the set before this one; an RGB-IR pattern has no read code of its own
  // here, so the old one stays.
  EXPECT_EQ(c->inMiFmt[0].bayer, 17u);
}

TEST_F(Device, IspWindows) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  CamDeviceWindow_t w = {8, 4, 32, 32}, got = {};
  // The window is a valid record, so only the missing connection can cause this result. The same
  // window is used again on the connected device to test the path checks.
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetIspWindow(c, 0, &w); }), RET_WRONG_STATE);
  EXPECT_EQ(destroy(c), RET_SUCCESS);
  c = connectedTpg();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetIspWindow(c, 0, nullptr); }), RET_NULL_POINTER);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetIspWindow(c, 5, &w); }), RET_WRONG_CONFIG);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetIspWindow(c, 3, &w); }), RET_WRONG_CONFIG);  // passes the first check
  // The whole picture as the window: stored, and the engine keeps its full-picture crop.
  w = {0, 0, 64, 64};
  // 64x64 is the input size of the connected test pattern, so this window crops nothing.
  ASSERT_EQ(inTask([&] { return KvoCamDeviceSetIspWindow(c, 0, &w); }), RET_SUCCESS);
  EXPECT_EQ(c->ispWindow[0].width, 64u);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceGetIspWindow(c, 0, &got); }), RET_SUCCESS);
  EXPECT_EQ(got.hOffset, 0u);
  EXPECT_EQ(got.width, 64u);
  // The other paths at the full picture too.
  ASSERT_EQ(inTask([&] { return KvoCamDeviceGetIspWindow(c, 2, &got); }), RET_SUCCESS);
  // Path 2 was never set in this test, so its full-picture window was already in place when the
  // device was connected.
  EXPECT_EQ(got.width, 64u);
  EXPECT_EQ(c->ispWindow[2].width, 64u);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceGetIspWindow(c, 3, &got); }), RET_WRONG_CONFIG);
}

}  // namespace

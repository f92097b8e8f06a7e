// The sensor emulator driver on the emulator's window model: the window words of Open, the
// register window and its refusals, streaming, the context's exposure and gains with their
// quantisation, the linear modes' integration time, the expand curve and the catalogue row.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include "isi.h"
#include "oslayer.h"
#include "sensor_drv.h"
#include "sensor_emu.h"
#include "soc_semu.h"
#include "virtual_sensor.h"

namespace {

// Each test starts with the window model attached and reset, and owns at most one handle, which
// TearDown releases. The tests call the driver functions directly, so `table_` only has to exist
// and is never filled.
class Semu : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs without the
    // window model behind the register accesses.
    ASSERT_EQ(soc_semu_attach(), 0);
    soc_semu_reset();
  }
  void TearDown() override {
    // A test that releases the handle itself must set `handle_` to nullptr, or the context would
    // be freed a second time here.
    if (handle_ != nullptr) {
      EXPECT_EQ(Semu_IsiReleaseIss(handle_), RET_SUCCESS);
    }
  }
  // Overwrites `handle_`, so an earlier handle has to be released first or it leaks. The sensor is
  // created but not opened, which is the state that the RET_WRONG_STATE checks need.
  IsiSensorHandle_t create(uint32_t id) {
    IsiSensorInstanceConfig_t c = {};
    c.sensorDevId = id;
    c.pSensor = &table_;
    EXPECT_EQ(Semu_IsiCreateIss(&c, &handle_), RET_SUCCESS);
    return handle_;
  }
  IsiSensorHandle_t opened(uint32_t id, uint32_t mode = 0) {
    create(id);
    EXPECT_EQ(Semu_IsiOpenIss(handle_, mode), RET_SUCCESS);
    return handle_;
  }
  // Gives direct access to the driver's context, for state that no getter reports and for modes
  // that the table does not offer. Needs a handle from `create` or `opened`.
  SemuCtx_t &ctx() { return *static_cast<SemuCtx_t *>(handle_); }

  IsiSensor_t table_ = {};
  IsiSensorHandle_t handle_ = nullptr;
};

TEST_F(Semu, ModeTableHoldsNineLinearModes) {
  // The sizes are spelled out again instead of being taken from the driver, so a changed or
  // reordered row shows up as a failure.
  const uint32_t sizes[SEMU_MODES][3] = {{1920, 1080, 12}, {1920, 1080, 10}, {1920, 1080, 16},
                                         {1280, 720, 12},  {1280, 720, 10},  {1280, 720, 16},
                                         {640, 480, 12},   {640, 480, 10},   {640, 480, 16}};
  for (uint32_t i = 0; i < SEMU_MODES; i++) {
    const IsiSensorMode_t &m = psemu_mode_info[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(m.index, i);
    EXPECT_EQ(m.width, sizes[i][0]);
    EXPECT_EQ(m.boundsWidth, sizes[i][0]);
    EXPECT_EQ(m.height, sizes[i][1]);
    EXPECT_EQ(m.boundsHeight, sizes[i][1]);
    EXPECT_EQ(m.bitWidth, sizes[i][2]);
    EXPECT_EQ(m.hdrMode, ISI_SENSOR_MODE_LINEAR);
    EXPECT_EQ(m.nativeMode, ISI_SENSOR_NATIVE_DCG_SPD_VS);
    EXPECT_EQ(m.bayerPattern, ISI_BPAT_GRBG);
    EXPECT_EQ(m.compress.enable, 0u);
    EXPECT_EQ(m.compress.xBit, 12u);
    EXPECT_EQ(m.aeInfo.intTimeDelayFrame, 2u);
    EXPECT_EQ(m.aeInfo.gainDelayFrame, 2u);
    EXPECT_EQ(m.fps, 10000u);
    // The driver never sets this field; the check holds because each mode starts out zeroed.
    EXPECT_EQ(m.dataType, 0u);
  }
}

TEST_F(Semu, OpenProgramsTheWindowOfItsId) {
  struct Case {
    uint32_t id, mode, base;
    uint32_t width, height, bits;
  };
  // Both windows are covered, and modes 0, 4 and 8 together bring in each frame size and each bit
  // depth once.
  const Case cases[] = {{0, 0, 0xb1020000, 1920, 1080, 12}, {1, 0, 0xb1080000, 1920, 1080, 12},
                        {0, 4, 0xb1020000, 1280, 720, 10},  {1, 8, 0xb1080000, 640, 480, 16}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " mode " << c.mode);
    // Clears the words of the previous case. Without it the check on the other emulator would
    // still find what the case before had programmed there.
    soc_semu_reset();
    EXPECT_EQ(soc_semu_base(c.id), c.base);
    opened(c.id, c.mode);
    // The values are computed from the case, so they also check how two fields share a word: mode
    // 8 expects 16 * 65536 + 4 = 1048580 at 0x1010 and 640 * 65536 + 480 = 41943520 at 0x100c.
    const struct {
      uint32_t offset, value;
    } words[] = {{0x010, c.height}, {0x018, c.width}, {0x020, 11},
                 {0x028, 0},        {0x038, 2},       {0x078, 80},
                 {0x1008, 1},       {0x1010, c.bits * 65536 + 4}, {0x100c, c.width * 65536 + c.height},
                 {0x1020, 15000000}};
    for (const auto &w : words) EXPECT_EQ(soc_semu_peek(c.id, w.offset), w.value) << std::hex << w.offset;
    // `1 - c.id` names the other emulator, which works because the cases use ids 0 and 1 only.
    // Offset 0x1020 suits the check since Open writes a nonzero value there in every mode.
    EXPECT_EQ(soc_semu_peek(1 - c.id, 0x1020), 0u) << "the other emulator untouched";
    IsiSensorMode_t m = {};
    EXPECT_EQ(Semu_IsiGetModeIss(handle_, &m), RET_SUCCESS);
    EXPECT_EQ(m.index, c.mode);
    IsiSensorCaps_t caps = {};
    EXPECT_EQ(Semu_IsiGetCapsIss(handle_, &caps), RET_SUCCESS);
    EXPECT_EQ(caps.width, c.width);
    // The format follows the bit width of the opened mode: 9 for 10 bits, 10 for 12 bits and
    // 0x80000000 for 16 bits.
    EXPECT_EQ(caps.dataFormat, c.bits == 10 ? 9u : c.bits == 12 ? 10u : 0x80000000u);
    EXPECT_EQ(Semu_IsiReleaseIss(handle_), RET_SUCCESS);
    handle_ = nullptr;
  }
}

TEST_F(Semu, RegisterAccessStaysInsideTheWindow) {
  opened(1);
  struct Case {
    uint16_t reg;
    RESULT expect;
  };
  // 0x0ffc is the last word inside the window and 0x1000 the first one past it. 0x0002 and 0x0ffe
  // are not aligned, and 0xfffc is the largest aligned register that 16 bits can express, which
  // would show a sum that wraps.
  const Case cases[] = {{0x0010, RET_SUCCESS}, {0x0ffc, RET_SUCCESS},   {0x0002, RET_INVALID_PARM},
                        {0x0ffe, RET_INVALID_PARM}, {0x1000, RET_INVALID_PARM}, {0xfffc, RET_INVALID_PARM}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.reg);
    // Taken anew for each case, because Open and the accepted writes have already raised the
    // count.
    const uint32_t writes = soc_semu_write_count();
    EXPECT_EQ(Semu_IsiWriteRegIss(handle_, c.reg, 0xbeef), c.expect);
    // A recognisable start value: finding it again after a refused read proves that the driver did
    // not write to the output.
    uint16_t v = 0x1234;
    EXPECT_EQ(Semu_IsiReadRegIss(handle_, c.reg, &v), c.expect);
    if (c.expect == RET_SUCCESS) {
      EXPECT_EQ(v, 0xbeef);
      EXPECT_EQ(soc_semu_peek(1, SOC_SEMU_REG_BASE + c.reg), 0xbeefu);
    } else {
      EXPECT_EQ(v, 0x1234) << "nothing read";
      EXPECT_EQ(soc_semu_write_count(), writes) << "nothing written";
    }
  }
  uint16_t v = 0;
  EXPECT_EQ(Semu_IsiReadRegIss(nullptr, 0x10, &v), RET_NULL_POINTER);
  EXPECT_EQ(Semu_IsiReadRegIss(handle_, 0x10, nullptr), RET_NULL_POINTER);
  EXPECT_EQ(Semu_IsiWriteRegIss(nullptr, 0x10, 1), RET_NULL_POINTER);
}

TEST_F(Semu, AnIdWithoutAWindowIsRefusedBeforeAnyAccess) {
  // 2 and 4 are inside the table but have base 0, 5 is the first id past its end, and 0xffffffff
  // would index far outside if the range were not checked first.
  for (uint32_t id : {2u, 4u, 5u, 0xffffffffu}) {
    SCOPED_TRACE(id);
    opened(id);  // Create and Open succeed
    uint16_t v = 0;
    EXPECT_EQ(Semu_IsiReadRegIss(handle_, 0x10, &v), RET_NOT_SUPPORT);
    EXPECT_EQ(Semu_IsiWriteRegIss(handle_, 0x10, 1), RET_NOT_SUPPORT);
    // SetStreaming turns any failure of its register write into RET_FAILURE, so the
    // RET_NOT_SUPPORT seen in the two lines before does not come through.
    EXPECT_EQ(Semu_IsiSetStreamingIss(handle_, 1), RET_FAILURE);
    EXPECT_EQ(ctx().header.streaming, 0u);
    EXPECT_EQ(semu_config(&ctx()), RET_NOT_SUPPORT);
    // Covers Open as well as the calls above. Streaming would otherwise have written to the window
    // base before its register write was refused.
    EXPECT_EQ(soc_semu_write_count(), 0u);
    EXPECT_EQ(Semu_IsiReleaseIss(handle_), RET_SUCCESS);
    handle_ = nullptr;
  }
  // Id 4 is valid although it has no window: this function checks the table range only.
  EXPECT_EQ(Semu_IsValidSemuId(4), RET_SUCCESS);
  EXPECT_EQ(Semu_IsValidSemuId(5), RET_NOT_SUPPORT);
}

TEST_F(Semu, StreamingFollowsOpenSetStreamingAndClose) {
  create(0);
  // The zeroed context counts as not configured, so the call is refused before any register is
  // written.
  EXPECT_EQ(Semu_IsiSetStreamingIss(handle_, 1), RET_WRONG_STATE) << "not opened";
  // 9 is the first index past the table; the driver reports it with the code for a NULL pointer,
  // and this line pins that choice.
  EXPECT_EQ(Semu_IsiOpenIss(handle_, 9), RET_NULL_POINTER) << "no such mode";
  EXPECT_EQ(ctx().header.configured, 0u);
  EXPECT_EQ(ctx().header.sensorMode.index, 0u) << "a refused Open keeps the mode";
  ASSERT_EQ(Semu_IsiOpenIss(handle_, 3), RET_SUCCESS);
  EXPECT_EQ(Semu_IsiSetStreamingIss(handle_, 1), RET_SUCCESS);
  // The word at the window base is 0x80 with the streaming flag or-ed in, hence 0x81 while running
  // and 0x80 after Close. Emulator register 4, at window offset 0x1004, carries the bare flag.
  EXPECT_EQ(soc_semu_peek(0, 0), 0x81u);
  EXPECT_EQ(soc_semu_peek(0, 0x1004), 1u);
  EXPECT_EQ(soc_semu_streaming(0), 1);
  // Open would reprogram the window under a running stream, so Close has to come before the next
  // Open.
  EXPECT_EQ(Semu_IsiOpenIss(handle_, 0), RET_WRONG_STATE) << "streaming";
  EXPECT_EQ(Semu_IsiCloseIss(handle_), RET_SUCCESS);
  EXPECT_EQ(soc_semu_peek(0, 0), 0x80u);
  EXPECT_EQ(soc_semu_peek(0, 0x1004), 0u);
  EXPECT_EQ(soc_semu_streaming(0), 0);
  EXPECT_EQ(ctx().header.streaming, 0u);
  EXPECT_EQ(Semu_IsiCloseIss(nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(Semu_IsiSetStreamingIss(nullptr, 1), RET_NULL_POINTER);
}

// The caller's element 0 comes back clamped (not quantised); the other entries are left alone.
TEST_F(Semu, GainsAreClampedAndQuantised) {
  opened(0);
  // NaN has to end at the minimum and the infinities at the limit on their side; a value that got
  // past the clamp would reach a float to integer conversion that is undefined for it.
  const float inf = INFINITY, nan = NAN;
  struct Case {
    float again, dgain;
    float curAgain[4], total[4];
    float appliedA, appliedD;
  };
  // Each row lists the request, the expected analog and total gains, and the values handed back.
  // In the second row 1.03 * 16 = 16.48 is cut to 16, so the analog gains are 1, 0.5, 1 and 0.25,
  // and a digital gain of 2 doubles each of them; the caller still gets 1.03 back.
  const Case cases[] = {
      {20.0f, 1.0f, {15.5f, 7.75f, 15.5f, 3.875f}, {15.5f, 7.75f, 15.5f, 3.875f}, 15.5f, 1.0f},
      {1.03f, 2.0f, {1.0f, 0.5f, 1.0f, 0.25f}, {2.0f, 1.0f, 2.0f, 0.5f}, 1.03f, 2.0f},
      {0.2f, 20.0f, {1.0f, 0.5f, 1.0f, 0.25f}, {15.99f * 1, 15.99f * 0.5f, 15.99f, 15.99f * 0.25f}, 1.0f, 15.99f},
      {nan, nan, {1.0f, 0.5f, 1.0f, 0.25f}, {1.0f, 0.5f, 1.0f, 0.25f}, 1.0f, 1.0f},
      {inf, -inf, {15.5f, 7.75f, 15.5f, 3.875f}, {15.5f, 7.75f, 15.5f, 3.875f}, 15.5f, 1.0f},
      {3.3f, 1.5f, {3.25f, 1.625f, 3.25f, 0.8125f}, {4.875f, 2.4375f, 4.875f, 1.21875f}, 3.3f, 1.5f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.again << " " << c.dgain);
    float a[4] = {c.again, 9, 9, 9}, d[4] = {c.dgain, 9, 9, 9};
    // Analog before digital, because the total gain is computed when the digital gain is set.
    ASSERT_EQ(Semu_IsiSetAGainIss(handle_, a), RET_SUCCESS);
    ASSERT_EQ(Semu_IsiSetDGainIss(handle_, d), RET_SUCCESS);
    EXPECT_EQ(a[0], c.appliedA);
    EXPECT_EQ(d[0], c.appliedD);
    // Entries 1 to 3 started as 9 in both arrays, so a sum of 18 means that neither call touched
    // them.
    for (int i = 1; i < 4; i++) EXPECT_EQ(a[i] + d[i], 18.0f) << i;
    float got[4] = {};
    ASSERT_EQ(Semu_IsiGetAGainIss(handle_, got), RET_SUCCESS);
    for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(got[i], c.curAgain[i]) << i;
    // The tolerance covers the digital step of 1/1024: 15.99 is kept as about 15.9893, some 0.0007
    // below the value in the table.
    for (int i = 0; i < 4; i++) EXPECT_NEAR(ctx().curTotalGain[i], c.total[i], 2e-3) << i;
    ASSERT_EQ(Semu_IsiGetDGainIss(handle_, got), RET_SUCCESS);
    EXPECT_EQ(got[0], got[3]);
  }
  float g[4] = {1, 1, 1, 1};
  EXPECT_EQ(Semu_IsiSetAGainIss(nullptr, g), RET_NULL_POINTER);
  EXPECT_EQ(Semu_IsiSetDGainIss(handle_, nullptr), RET_NULL_POINTER);
  float out[4];
  EXPECT_EQ(Semu_IsiGetAGainIss(nullptr, out), RET_WRONG_HANDLE);
  EXPECT_EQ(Semu_IsiGetDGainIss(handle_, nullptr), RET_NULL_POINTER);
}

TEST_F(Semu, LinearModesTakeAnIntegrationTimeInEntryZero) {
  create(0);
  float request[4] = {0.01f, 0, 0, 0};
  EXPECT_EQ(Semu_IsiSetIntTimeIss(handle_, request), RET_WRONG_STATE) << "line times come with Open";
  ASSERT_EQ(Semu_IsiOpenIss(handle_, 0), RET_SUCCESS);
  constexpr float kLine = 0.0000319f;
  struct Case {
    float seconds;
    uint16_t dcgLines;
  };
  // 0.01 s is 313.48 lines and is cut to 313. NaN, negative and zero requests end at the minimum
  // of 2 lines, while infinity and 0.2 s, which would be over 6000 lines, end at the maximum of
  // 1569.
  const Case cases[] = {{0.01f, 313}, {NAN, 2}, {-1.0f, 2}, {0.0f, 2}, {INFINITY, 1569}, {0.2f, 1569}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.seconds);
    // Setting a time lowers the DCG line limit for the next call, so without a new Open the last
    // two cases would not reach 1569 lines.
    ASSERT_EQ(Semu_IsiOpenIss(handle_, 0), RET_SUCCESS);  // limits as Open sets them
    float t[4] = {c.seconds, 1, 1, 1};
    ASSERT_EQ(Semu_IsiSetIntTimeIss(handle_, t), RET_SUCCESS);
    float got[4] = {-1, -1, -1, -1};
    ASSERT_EQ(Semu_IsiGetIntTimeIss(handle_, got), RET_SUCCESS);
    EXPECT_FLOAT_EQ(got[0], c.dcgLines * kLine);
    // The array was filled with -1 beforehand; a linear mode reports entry 0 and leaves the rest.
    EXPECT_EQ(got[1], -1) << "entry 0 only";
    // 751 lines is the lowest limit that can result, reached when the VS exposure uses its maximum
    // of 52 lines.
    EXPECT_GE(ctx().maxDcgExpLine, 816 - 52 - 13);
    IsiSensorAeBaseInfo_t info = {};
    ASSERT_EQ(Semu_pIsiGetAeBaseInfoIss(handle_, &info), RET_SUCCESS);
    EXPECT_FLOAT_EQ(info.curIntTime, c.dcgLines * kLine);
    EXPECT_FLOAT_EQ(info.intTimeRange[4].min, 2 * kLine);
    // 1569 lines of 0.0000319 s. The range is computed at Open and does not follow the line limit
    // that the integration time call has just changed.
    EXPECT_FLOAT_EQ(info.intTimeRange[4].max, 0.0500511f);
    EXPECT_FLOAT_EQ(info.gainRange[4].max, 240.0f);
    EXPECT_FLOAT_EQ(info.aGainRange[4].step, 0.0625f);
    EXPECT_FLOAT_EQ(info.dGainRange[4].max, 15.99f);
    EXPECT_FLOAT_EQ(info.intTimeIncrement, kLine);
    EXPECT_FLOAT_EQ(info.gainIncrement, 1.0f / 1024);
    EXPECT_FLOAT_EQ(info.convGainRatio, 7.2f);
    EXPECT_EQ(info.nativeMode, ISI_SENSOR_NATIVE_DCG_SPD_VS);
  }
  // A stitching mode carries no single time.
  ctx().header.sensorMode.hdrMode = ISI_SENSOR_MODE_HDR_STITCH;
  float got[4];
  // The sensor is open at this point, so the refusal can only come from the mode that was written
  // into the context above.
  EXPECT_EQ(Semu_IsiSetIntTimeIss(handle_, request), RET_NOT_SUPPORT);
  EXPECT_EQ(Semu_IsiGetIntTimeIss(handle_, got), RET_NOT_SUPPORT);
  EXPECT_EQ(Semu_IsiSetIntTimeIss(nullptr, request), RET_WRONG_HANDLE);
  EXPECT_EQ(Semu_pIsiGetAeBaseInfoIss(handle_, nullptr), RET_NULL_POINTER);
}

TEST_F(Semu, StatusRecordsAndFrameRate) {
  opened(0);
  // 29970 is cut to whole frames per second, 29 * 1000.
  EXPECT_EQ(Semu_IsiSetFpsIss(handle_, 29970), RET_SUCCESS);
  uint32_t fps = 0;
  EXPECT_EQ(Semu_IsiGetFpsIss(handle_, &fps), RET_SUCCESS);
  EXPECT_EQ(fps, 29000u);
  // Nothing has set a white balance yet, so these are the gains that Open stores.
  IsiSensorWb_t wb = {};
  EXPECT_EQ(Semu_IsiGetWBIss(handle_, &wb), RET_SUCCESS);
  EXPECT_FLOAT_EQ(wb.rGain, 1.8f);
  EXPECT_FLOAT_EQ(wb.bGain, 1.65f);
  const IsiSensorBlc_t blc = {{64, 65, 66, 67}};
  IsiSensorBlc_t back = {};
  EXPECT_EQ(Semu_IsiSetBlcIss(handle_, &blc), RET_SUCCESS);
  EXPECT_EQ(Semu_IsiGetBlcIss(handle_, &back), RET_SUCCESS);
  EXPECT_EQ(memcmp(&blc, &back, sizeof blc), 0);
  // Each field starts with a value other than the expected one, so a field that the driver failed
  // to write would be noticed.
  IsiSensorIspStatus_t st = {9, 9, ISI_USE_SENSOR_WB_GAIN};
  EXPECT_EQ(Semu_IsiGetIspStatusIss(handle_, &st), RET_SUCCESS);
  EXPECT_EQ(st.reserved, 0u);
  EXPECT_EQ(st.useSensorBLC, 1u);
  EXPECT_EQ(st.useAWBMode, ISI_USE_ISP_WB_GAIN);
  IsiSensorTpg_t tpg = {1, 7};
  EXPECT_EQ(Semu_IsiSetTpgIss(handle_, tpg), RET_SUCCESS);
  EXPECT_EQ(ctx().tpgEnable, 1u);
  EXPECT_EQ(Semu_IsiGetTpgIss(handle_, &tpg), RET_SUCCESS);
  EXPECT_EQ(tpg.enable, 0u);
  // The getter writes the enable flag only, so the pattern is still the caller's own 7.
  EXPECT_EQ(tpg.pattern, 7u);
  EXPECT_EQ(Semu_IsiCheckConnectionIss(handle_), RET_SUCCESS);
  uint32_t rev = 0;
  EXPECT_EQ(Semu_IsiGetRevisionIss(handle_, &rev), RET_SUCCESS);
  EXPECT_EQ(rev, 0x5801u);
  IsiSensorEnumMode_t e = {};
  e.index = 9;
  EXPECT_EQ(Semu_IsiEnumModeIss(handle_, &e), RET_OUT_OF_RANGE);
  e.index = 4;
  EXPECT_EQ(Semu_IsiEnumModeIss(handle_, &e), RET_SUCCESS);
  EXPECT_EQ(e.mode.width, 1280u);
  EXPECT_EQ(e.mode.bitWidth, 10u);
  // The NULL-handle codes that differ from slot to slot.
  EXPECT_EQ(Semu_IsiGetModeIss(handle_, nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(Semu_IsiEnumModeIss(nullptr, &e), RET_NULL_POINTER);
  EXPECT_EQ(Semu_IsiSetWBIss(nullptr, &wb), RET_WRONG_HANDLE);
  EXPECT_EQ(Semu_IsiSetTpgIss(nullptr, tpg), RET_NULL_POINTER);
  EXPECT_EQ(Semu_IsiCheckConnectionIss(nullptr), RET_NULL_POINTER);
  EXPECT_EQ(Semu_IsiGetFpsIss(nullptr, &fps), RET_WRONG_HANDLE);
  EXPECT_EQ(Semu_IsiReleaseIss(nullptr), RET_WRONG_HANDLE);
}

TEST_F(Semu, TestPatternNeedsOpen) {
  create(0);
  IsiSensorTpg_t tpg = {1, 0};
  EXPECT_EQ(Semu_IsiSetTpgIss(handle_, tpg), RET_WRONG_STATE);
  EXPECT_EQ(Semu_IsiGetTpgIss(handle_, &tpg), RET_WRONG_STATE);
}

TEST_F(Semu, ExpandCurveKneesAndTheCallersY) {
  opened(0);
  IsiSensorExpandCurve_t curve;
  // Marks every byte, so that fields the driver does not write can be told from those it sets to
  // zero.
  memset(&curve, 0xa5, sizeof curve);
  ASSERT_EQ(Semu_IsiGetExpandCurveIss(handle_, &curve), RET_SUCCESS);
  EXPECT_EQ(curve.reserved[0], 0xa5) << "bytes 0 to 7 not written";
  const uint8_t head[] = {22, 20, 12, 20, 20, 20, 20, 19, 19, 19, 19, 19};
  EXPECT_EQ(memcmp(curve.pxlog2, head, sizeof head), 0);
  EXPECT_EQ(curve.pxlog2[12], 18);
  EXPECT_EQ(curve.pxlog2[27], 18);
  EXPECT_EQ(curve.pxlog2[28], 17);
  EXPECT_EQ(curve.pxlog2[32], 12);
  // The first entry past the 33 listed widths. The zeros from here on are what keeps X constant
  // from index 34 to 64.
  EXPECT_EQ(curve.pxlog2[33], 0);
  EXPECT_EQ(curve.x[0], 0u);
  // The first point is one less than 2^22 = 4194304; each later one adds the full width of its
  // segment.
  EXPECT_EQ(curve.x[1], (1u << 22) - 1);
  EXPECT_EQ(curve.x[2], (1u << 22) - 1 + (1u << 20));
  EXPECT_EQ(curve.x[3], (1u << 22) - 1 + (1u << 20) + (1u << 12));
  for (int i = 34; i <= 64; i++) EXPECT_EQ(curve.x[i], curve.x[33]) << i;
  EXPECT_EQ(curve.y[0], 0u);
  // Even the smallest point, 4194303, lies past the base curve's last X of 4095, so all 64 values
  // still hold the marker bytes.
  for (int i = 1; i <= 64; i++) EXPECT_EQ(curve.y[i], 0xa5a5a5a5u) << "no segment holds x[" << i << "]";
  EXPECT_EQ(Semu_IsiGetExpandCurveIss(nullptr, &curve), RET_NULL_POINTER);
}

TEST_F(Semu, CatalogueRowRegistersTheEmulator) {
  SensorDrvMappingReq_t req = {};
  strcpy(req.name, "semu");
  req.sensorDevId = 1;
  IsiCamDrvConfig_t *cfg = nullptr;
  ASSERT_EQ(KvoCamDeviceSensorMapping(&req, &cfg), RET_SUCCESS);
  // The mapping hands out the driver's own global record and not a copy, and it has stored the
  // requested device id there.
  ASSERT_EQ(cfg, &Semu_IsiCamDrvConfig);
  EXPECT_EQ(cfg->cameraDriverID, 0x5801u);
  EXPECT_EQ(cfg->sensorDevId, 1u);
  IsiSensorHandle_t h = nullptr;
  ASSERT_EQ(IsiSensorDrvHandleRegisterIss(cfg, &h), RET_SUCCESS);
  // The handle points at the context, whose first member must be the pointer to the function
  // table. Moving `header`, or `pSensor` within it, would break this read.
  const IsiSensor_t *t = *static_cast<IsiSensor_t **>(h);
  EXPECT_STREQ(t->pszName, "semu");
  EXPECT_EQ(t->pIsiExcuteExpControlIss, nullptr);
  EXPECT_EQ(IsiOpenIss(h, 2), RET_SUCCESS);
  // Mode 2 has 16 bits. The word appears in emulator 1, which shows that the device id of the
  // request reached the context.
  EXPECT_EQ(soc_semu_peek(1, 0x1010), 16u * 65536 + 4);
  // The driver leaves the focus and exposure control slots empty, and the interface answers for an
  // empty slot instead of calling it.
  EXPECT_EQ(IsiFocusCreateIss(h), RET_NOT_SUPPORT);
  IsiSensorExpParam_t in = {}, out = {};
  EXPECT_EQ(IsiSensorExecuteExposureControl(h, &in, &out), RET_NOT_SUPPORT);
  EXPECT_EQ(IsiSensorDrvHandleUnRegisterIss(h), RET_SUCCESS);
  // Not offered in the sensor list.
  SensorDrvListEntry_t list[SENSOR_DRV_LIST_SIZE] = {};
  ASSERT_EQ(SensorDrvGetConfigList(SENSOR_DRV_LIST_SIZE, list), RET_SUCCESS);
  for (const auto &e : list) EXPECT_STRNE(e.name, "semu");
}

}  // namespace

namespace {

// The virtual prefix against the firmware's catalogue: a separator of any value, and a known
// name after it (the names themselves: catalogue_test.cpp).
TEST(VirtualPrefix, NeedsASeparatorAndAKnownNameAfterIt) {
  struct Case {
    const char *name;
    RESULT expect;
    const IsiCamDrvConfig_t *record;
    uint32_t driverId;
  };
  // Any single character may separate the prefix from the name, as `virtualXsemu` shows, but the
  // rest must be a full catalogue name: nothing at all, a second prefix, other letter case, a
  // shortened name and a trailing blank are each refused.
  const Case cases[] = {
      {"virtual_imx623", RET_SUCCESS, &virtualSensor_IsiCamDrvConfig, 0x00831101},
      {"virtualXsemu", RET_SUCCESS, &virtualSensor_IsiCamDrvConfig, 0x00005801},
      {"virtual_", RET_NOT_SUPPORT, nullptr, 0},
      {"virtual", RET_NOT_SUPPORT, nullptr, 0},
      {"virtual_virtual_imx623", RET_NOT_SUPPORT, nullptr, 0},
      {"IMX623", RET_NOT_SUPPORT, nullptr, 0},
      {"imx62", RET_NOT_SUPPORT, nullptr, 0},
      {"semu ", RET_NOT_SUPPORT, nullptr, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SensorDrvMappingReq_t req = {};
    // Copies at most one byte less than the field holds; the zeroed request supplies the
    // terminator.
    strncpy(req.name, c.name, sizeof req.name - 1);
    req.sensorDevId = 7;
    IsiCamDrvConfig_t *cfg = nullptr;
    EXPECT_EQ(KvoCamDeviceSensorMapping(&req, &cfg), c.expect);
    if (c.expect != RET_SUCCESS) continue;
    ASSERT_EQ(cfg, c.record);
    // The virtual record takes over the driver id of the sensor named after the separator, so the
    // `semu` row expects the same 0x5801 that the emulator's own record carries.
    EXPECT_EQ(cfg->cameraDriverID, c.driverId);
    EXPECT_EQ(cfg->sensorDevId, 7u);
  }
  // The virtual record names its own get-sensor function, which the registration accepts.
  EXPECT_NE(SensorDrvFindByGetSensor(virtualSensor_IsiCamDrvConfig.pIsiGetSensorIss), nullptr);
  IsiSensor_t table = {};
  EXPECT_EQ(virtualSensor_IsiGetSensorIss(&table), RET_SUCCESS);
  EXPECT_STREQ(table.pszName, "virtualSensor");
  EXPECT_EQ(virtualSensor_IsiGetSensorIss(nullptr), RET_NULL_POINTER);
}

}  // namespace

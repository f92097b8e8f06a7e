// The IMX623 driver on its sensor model: start-up, configuration, exposure, gains, white
// balance, black level and frame rate, checked on the model's registers.
#include <math.h>

#include "driver_fixture.h"
#include "imx623.h"

namespace {

using driver_test::Driver;

// Drives the IMX623 driver's slot functions against a register model of the sensor and compares
// registers, return codes and handed-back values with fixed expectations. A test sets up the
// board, obtains a handle by way of the create, connect and open steps, and runs its body in a
// kernel task. Inside it, le and peek look at the model's registers without going through the
// driver, and poke changes them behind the driver's back. Several tests depend on the order of
// their steps, because closing register access or leaving the start-up state changes what later
// calls answer.
const Driver kImx623 = {"IMX623", &imx623::kFacts, SOC_I2C_SENSOR_IMX623, IMX623_IsiCreateIss, IMX623_IsiReleaseIss,
                        IMX623_IsiReadRegIss, IMX623_IsiWriteRegIss, IMX623_IsiWriteRegGroupIss,
                        imx623_sensor_framecount};

// Both helpers set up the board before they run the driver's steps, since those steps talk to the
// model the board holds. They differ in the Open step: opened passes it with a mode, while
// connected passes nullptr in its place, so that body meets a handle that has no mode yet.
class Imx623 : public driver_test::Drivers {
 protected:
  // A created, connected and opened sensor on pipe 0; the body runs as a kernel task.
  template <class Fn>
  void opened(uint32_t mode, Fn body) {
    board_with(kImx623);
    run_opened({IMX623_IsiCreateIss, IMX623_IsiCheckConnectionIss, IMX623_IsiOpenIss, IMX623_IsiReleaseIss},
               mode, body);
  }
  // Created and connected, not opened.
  template <class Fn>
  void connected(Fn body) {
    board_with(kImx623);
    run_opened({IMX623_IsiCreateIss, IMX623_IsiCheckConnectionIss, nullptr, IMX623_IsiReleaseIss}, 0, body);
  }
};

TEST_F(Imx623, OpenProgramsTheModeAndItsCrop) {
  opened(0, [&](IsiSensorHandle_t h) {
    // The four bytes form one number: 24000000 is 0x016e3600. The same clock value must stand in
    // both registers.
    EXPECT_EQ(le(0, 0xbfd1, 4), 24000000u);
    EXPECT_EQ(le(0, 0x1004, 4), 24000000u);
    EXPECT_EQ(peek(0, 0x8a00, 1)[0], 0x1d);
    EXPECT_EQ(peek(0, 0xbef0, 1)[0], 0x53);
    EXPECT_EQ(peek(0, 0xb488, 2), (std::vector<uint8_t>{2, 1}));
    EXPECT_EQ(peek(0, 0xabc0, 1)[0], 3);
    EXPECT_EQ(peek(0, 0xb0f0, 1)[0], 3);
    EXPECT_EQ(peek(0, 0x8a7a, 1)[0], 1);
    // The crop window is held in two register blocks, and both must agree. The 236 rows above the
    // window centre it in the 1552 rows that mode 1 reports: (1552 - 1080) / 2 = 236.
    for (uint32_t reg : {0x8aacu, 0xbf08u}) EXPECT_EQ(le(0, reg, 2), 8u) << reg;
    for (uint32_t reg : {0x8ab0u, 0xbf0cu}) EXPECT_EQ(le(0, reg, 2), 236u) << reg;
    for (uint32_t reg : {0x8aaau, 0xbf06u}) EXPECT_EQ(le(0, reg, 2), 1920u) << reg;
    for (uint32_t reg : {0x8aaeu, 0xbf0au}) EXPECT_EQ(le(0, reg, 2), 1080u) << reg;
    EXPECT_EQ(peek(0, 0x8ada, 1)[0], 3);  // the start-up list's 2 and the custom-crop bit
    // The HDR curve: 14 points, the last one twice more.
    const uint32_t points[16][2] = {{0, 0},           {1, 1023},        {14, 1279},       {129, 1535},
                                    {822, 1791},      {4084, 2047},     {16796, 2303},    {59500, 2559},
                                    {186816, 2815},   {530922, 3071},   {1387735, 3327},  {3377806, 3583},
                                    {7731973, 3839},  {16777215, 4095}, {16777215, 4095}, {16777215, 4095}};
    // Each point takes 8 bytes, the input at 0x9f88 and the output 4 bytes later, so point 2 sits
    // at 0x9f98 and 0x9f9c. All 16 slots are checked because the unused ones must repeat the end
    // point; 16777215 is the largest input three bytes can hold.
    for (unsigned n = 0; n < 16; n++) {
      EXPECT_EQ(le(0, 0x9f88 + 8 * n, 3), points[n][0]) << n;
      EXPECT_EQ(le(0, 0x9f8c + 8 * n, 3), points[n][1]) << n;
    }
    IsiSensorMode_t m = {};
    // Reading the mode back shows that Open also stored the record in the handle, besides
    // programming the registers.
    ASSERT_EQ(IMX623_IsiGetModeIss(h, &m), RET_SUCCESS);
    EXPECT_EQ(m.width, 1920u);
  });
}

TEST_F(Imx623, FullFrameModeWritesNoCropAndUnknownModeIsRefused) {
  opened(1, [&](IsiSensorHandle_t h) {
    EXPECT_EQ(peek(0, 0x8aa8, 1)[0], 0);
    EXPECT_EQ(peek(0, 0x8ada, 1)[0], 2);
    // Open answers an unknown index with the null-pointer code, whereas the enumeration below
    // answers RET_OUT_OF_RANGE. Callers that tell the two apart rely on these exact codes.
    EXPECT_EQ(IMX623_IsiOpenIss(h, 2), RET_NULL_POINTER);
    IsiSensorEnumMode_t e = {};
    e.index = 5;
    EXPECT_EQ(IMX623_IsiEnumModeIss(h, &e), RET_OUT_OF_RANGE);
    e.index = 1;
    ASSERT_EQ(IMX623_IsiEnumModeIss(h, &e), RET_SUCCESS);
    EXPECT_EQ(e.mode.height, 1552u);
    IsiSensorCaps_t caps = {};
    ASSERT_EQ(IMX623_IsiGetCapsIss(h, &caps), RET_SUCCESS);
    EXPECT_EQ(caps.dataFormat, 10u);
  });
}

TEST_F(Imx623, WrongChipIdFailsTheConnectionCheck) {
  board_with(kImx623);
  // The id byte is changed after the board exists and before the driver first reads it. The steps
  // are spelled out in this test because the connection check has to fail here.
  poke(0, 0x7e80, {0x02});
  rtosRunAsTask([&] {
    IsiSensorInstanceConfig_t c = config(0);
    IsiSensorHandle_t h = nullptr;
    ASSERT_EQ(IMX623_IsiCreateIss(&c, &h), RET_SUCCESS);
    EXPECT_EQ(IMX623_IsiCheckConnectionIss(h), RET_FAILURE);
    EXPECT_EQ(le(0, 0xbfd1, 4), 24000000u);  // the clock was set first
    uint32_t id = 0;
    EXPECT_EQ(IMX623_IsiGetRevisionIss(h, &id), RET_SUCCESS);
    // Reading the revision succeeds whatever the id is; comparing it is the connection check's
    // work. The poked 0x02 shows up as the lowest byte.
    EXPECT_EQ(id, 0x831102u);
    EXPECT_EQ(IMX623_IsiReleaseIss(h), RET_SUCCESS);
  });
}

// The caller's element 0 comes back clamped; the codes are those of the clamped gain.
TEST_F(Imx623, AnalogGainCodes) {
  // Requests are clamped to 7.94..9.76, with NaN and minus infinity landing on the minimum. The
  // first code is 200 * log10(gain) cut to a whole number: 8.5 gives 185.88, so 185. The third
  // code lies 88 above the first at 7.94 but 87 above it at 8.5, so it cannot be had by adding a
  // constant to the first.
  const float nan = NAN, inf = INFINITY;
  struct Case {
    float gain;
    uint32_t codes[4];
    float applied;
  } cases[] = {
      {5.0f, {179, 41, 267, 41}, 7.94f},  {9.76f, {197, 59, 284, 59}, 9.76f}, {20.0f, {197, 59, 284, 59}, 9.76f},
      {nan, {179, 41, 267, 41}, 7.94f},   {inf, {197, 59, 284, 59}, 9.76f},   {-inf, {179, 41, 267, 41}, 7.94f},
      {8.5f, {185, 47, 272, 47}, 8.5f},
  };
  opened(0, [&](IsiSensorHandle_t h) {
    for (const Case &c : cases) {
      float request[4] = {c.gain, 2.0f, 3.0f, 4.0f};
      ASSERT_EQ(IMX623_IsiSetAGainIss(h, request), RET_SUCCESS) << c.gain;
      // Exact comparison works here because the driver hands back either the limit itself or the
      // untouched request.
      EXPECT_EQ(request[0], c.applied) << c.gain;
      EXPECT_EQ(request[1], 2.0f) << "only element 0 is the request";
      // Four two-byte codes fill 0x9c18 to 0x9c1f; the digital gain's register, 0x9c20, follows
      // directly.
      for (unsigned i = 0; i < 4; i++) EXPECT_EQ(le(0, 0x9c18 + 2 * i, 2), c.codes[i]) << c.gain << " " << i;
      float got[4] = {};
      ASSERT_EQ(IMX623_IsiGetAGainIss(h, got), RET_SUCCESS);
      EXPECT_EQ(got[0], c.applied) << c.gain;
    }
  });
}

TEST_F(Imx623, DigitalGainAndIntegrationTime) {
  // A digital gain of 1.01 is in range and is kept as 1.01, yet its code is 0: 200 * log10(1.01)
  // is about 0.86 and the fraction is dropped. The upper limit 1.0233 just reaches code 2.
  const float nan = NAN, inf = INFINITY;
  struct Gain {
    float gain;
    uint32_t code;
    float applied;
  } gains[] = {{1.0233f, 2, 1.0233f}, {1.0f, 0, 1.0f}, {0.5f, 0, 1.0f}, {nan, 0, 1.0f}, {inf, 2, 1.0233f},
               {1.01f, 0, 1.01f}};
  // Times are requested in seconds and written in microseconds, clamped to 10000..31000. So 0.5 s
  // becomes 31000, and NaN goes to the lower limit.
  struct Time {
    float seconds;
    uint32_t us;
  } times[] = {{0.02f, 20000}, {0.5f, 31000}, {0.001f, 10000}, {nan, 10000}, {inf, 31000}, {-inf, 10000}};
  opened(0, [&](IsiSensorHandle_t h) {
    for (const Gain &g : gains) {
      float request = g.gain;
      ASSERT_EQ(IMX623_IsiSetDGainIss(h, &request), RET_SUCCESS) << g.gain;
      EXPECT_EQ(request, g.applied) << g.gain;
      EXPECT_EQ(le(0, 0x9c20, 2), g.code) << g.gain;
    }
    for (const Time &t : times) {
      float request = t.seconds;
      ASSERT_EQ(IMX623_IsiSetIntTimeIss(h, &request), RET_SUCCESS) << t.seconds;
      // NaN never equals itself, so an untouched NaN request needs the second half of this test.
      EXPECT_TRUE(request == t.seconds || (isnan(request) && isnan(t.seconds))) << "a time is not handed back";
      // Both exposure registers must carry the same time after one call.
      EXPECT_EQ(le(0, 0x9c08, 4), t.us) << t.seconds;
      EXPECT_EQ(le(0, 0x9c10, 4), t.us) << t.seconds;
      float got[4] = {};
      ASSERT_EQ(IMX623_IsiGetIntTimeIss(h, got), RET_SUCCESS);
      EXPECT_FLOAT_EQ(got[3], static_cast<float>(t.us) / 1e6f);
    }
    IsiSensorAeBaseInfo_t info = {};
    ASSERT_EQ(IMX623_pIsiGetAeBaseInfoIss(h, &info), RET_SUCCESS);
    // The limits reported to the exposure control must match the ones the setters clamp to, here
    // 31000 microseconds and a gain of 7.94.
    EXPECT_FLOAT_EQ(info.intTimeRange[0].max, 0.031f);
    EXPECT_FLOAT_EQ(info.aGainRange[0].min, 7.94f);
    EXPECT_EQ(info.nativeMode, ISI_SENSOR_NATIVE_DCG_SPD_VS);
  });
}

// A refused write keeps the stored gains, and the caller still sees the clamped request.
TEST_F(Imx623, AFailedGainWriteStillHandsTheClampBack) {
  opened(0, [&](IsiSensorHandle_t h) {
    // The stored gain starts at 8.5, apart from both limits. If a refused write stored its clamped
    // value, 7.94 or 9.76, the comparison below would show it.
    float first = 8.5f;
    ASSERT_EQ(IMX623_IsiSetAGainIss(h, &first), RET_SUCCESS);
    ASSERT_EQ(IMX623_IsiWriteRegIss(h, 0x8a01, 0), RET_SUCCESS);  // closes register access
    struct Case {
      RESULT (*set)(IsiSensorHandle_t, float32_t *);
      RESULT (*get)(IsiSensorHandle_t, float32_t *);
      float request, applied;
    } cases[] = {{IMX623_IsiSetAGainIss, IMX623_IsiGetAGainIss, 5.0f, 7.94f},
                 {IMX623_IsiSetAGainIss, IMX623_IsiGetAGainIss, 20.0f, 9.76f},
                 {IMX623_IsiSetDGainIss, IMX623_IsiGetDGainIss, 2.0f, 1.0233f}};
    for (const Case &c : cases) {
      float before[4] = {}, after[4] = {};
      ASSERT_EQ(c.get(h, before), RET_SUCCESS);
      float request = c.request;
      // Clamping happens before the write, so the request changes even though the call fails; only
      // the stored gains wait for the write to succeed.
      EXPECT_EQ(c.set(h, &request), RET_FAILURE) << c.request;
      EXPECT_EQ(request, c.applied) << c.request;
      ASSERT_EQ(c.get(h, after), RET_SUCCESS);
      for (unsigned i = 0; i < 4; i++) EXPECT_EQ(after[i], before[i]) << c.request << " " << i;
    }
  });
}

// Gain limits come with a mode: a gain before one (or after an Open that set up none) is
// refused and writes nothing, instead of coding the log of 0.
TEST_F(Imx623, GainBeforeAModeIsRefused) {
  connected([&](IsiSensorHandle_t h) {
    struct Case {
      const char *what;
      RESULT (*set)(IsiSensorHandle_t, float32_t *);
      uint32_t reg;
    } cases[] = {{"analog", IMX623_IsiSetAGainIss, 0x9c18}, {"digital", IMX623_IsiSetDGainIss, 0x9c20}};
    // The second round repeats the checks after an Open with an unknown mode, which must not leave
    // gain limits behind.
    for (bool failedOpen : {false, true}) {
      if (failedOpen) {
        ASSERT_EQ(IMX623_IsiOpenIss(h, 2), RET_NULL_POINTER);
      }
      for (const Case &c : cases)
        for (float g : {2.0f, 0.0f, -1.0f, NAN}) {
          // The register's content is taken just before the call, so the test needs no assumption
          // about what the model holds at that point.
          const uint32_t before = le(0, c.reg, 2);
          float request = g;
          EXPECT_EQ(c.set(h, &request), RET_WRONG_STATE) << c.what << " " << g;
          EXPECT_TRUE(request == g || (isnan(request) && isnan(g))) << c.what << " " << g;
          EXPECT_EQ(le(0, c.reg, 2), before) << c.what << " " << g;
        }
    }
    // The same handle must work once a real mode is opened, which shows that the refusals left
    // nothing blocking. The request 2.0 is then clamped to 1.0233.
    ASSERT_EQ(IMX623_IsiOpenIss(h, 0), RET_SUCCESS);
    float g = 2.0f;
    EXPECT_EQ(IMX623_IsiSetDGainIss(h, &g), RET_SUCCESS);
    EXPECT_EQ(g, 1.0233f);
  });
}

TEST_F(Imx623, WhiteBalanceAndBlackLevel) {
  // A code is the gain times 256, held within 1..4095. So 0.5 gives 128 and 20 would give 5120,
  // which is cut to 4095; zero, negative and NaN gains give 1, not 0.
  const float nan = NAN;
  struct Case {
    IsiSensorWb_t wb;
    uint32_t codes[4];
  } cases[] = {
      {{1.0f, 1.0f, 1.0f, 1.0f}, {256, 256, 256, 256}},
      {{20.0f, 0.0f, 2.0f, 1000.0f}, {4095, 1, 512, 4095}},
      {{nan, -1.0f, INFINITY, 0.5f}, {1, 1, 4095, 128}},
  };
  opened(0, [&](IsiSensorHandle_t h) {
    for (const Case &c : cases) {
      ASSERT_EQ(IMX623_IsiSetWBIss(h, &c.wb), RET_SUCCESS);
      for (unsigned i = 0; i < 4; i++) EXPECT_EQ(le(0, 0x9c28 + 2 * i, 2), c.codes[i]) << i;
    }
    const IsiSensorBlc_t blc = {{64, 64, 64, 64}};
    ASSERT_EQ(IMX623_IsiSetBlcIss(h, &blc), RET_SUCCESS);
    // A request of 64 per channel leaves 2048 in all 16 registers, and the getter reports 2048
    // too, so it does not hand the requested number back.
    for (unsigned i = 0; i < 16; i++) EXPECT_EQ(le(0, 0xb45e + 2 * i, 2), 2048u) << i;
    IsiSensorBlc_t got = {};
    ASSERT_EQ(IMX623_IsiGetBlcIss(h, &got), RET_SUCCESS);
    for (uint32_t l : got.level) EXPECT_EQ(l, 2048u);
  });
}

TEST_F(Imx623, FrameRate) {
  // Rates are in thousandths of a frame per second. The offset lengthens a base frame of 1750
  // lines: 25 frames per second need 1750 * 30 / 25 = 2100 lines, hence 350. Refused rates must
  // leave the last accepted offset, 3500, in place.
  struct Set {
    uint32_t fps;
    RESULT result;
    uint32_t offset;  // VMAX_OFFSET after the call
  } sets[] = {{30000, RET_SUCCESS, 0}, {25000, RET_SUCCESS, 350}, {10000, RET_SUCCESS, 3500},
              {31000, RET_FAILURE, 3500}, {500, RET_FAILURE, 3500}, {249, RET_FAILURE, 3500},
              // 250..999 pass the mode's minimum but hold no whole frame per second.
              {250, RET_FAILURE, 3500}, {999, RET_FAILURE, 3500}, {1000, RET_SUCCESS, 50750}};
  // The rate is worked out from the registers: 30000 * 1750 / (1750 + 350) = 25000. A base length
  // of 0 is refused and the output keeps its 0.
  struct Get {
    uint32_t vmax, offset;
    RESULT result;
    uint32_t fps;
  } gets[] = {{1750, 350, RET_SUCCESS, 25000}, {1750, 0, RET_SUCCESS, 30000}, {0, 0, RET_FAILURE, 0}};
  opened(0, [&](IsiSensorHandle_t h) {
    // The sensor's own frame length: the mode's rate before any set, then each set rate back.
    uint32_t fps = 0;
    ASSERT_EQ(IMX623_IsiGetFpsIss(h, &fps), RET_SUCCESS);
    EXPECT_EQ(fps, 30000u);
    // Ending on 30000 brings the offset back to 0 before the table of sets begins.
    for (uint32_t want : {25000u, 10000u, 30000u}) {
      ASSERT_EQ(IMX623_IsiSetFpsIss(h, want), RET_SUCCESS);
      ASSERT_EQ(IMX623_IsiGetFpsIss(h, &fps), RET_SUCCESS) << want;
      EXPECT_EQ(fps, want);
    }
    for (const Set &s : sets) {
      EXPECT_EQ(IMX623_IsiSetFpsIss(h, s.fps), s.result) << s.fps;
      EXPECT_EQ(le(0, 0x8a70, 3), s.offset) << s.fps;
    }
    for (const Get &g : gets) {
      // The registers are poked low byte first, past the driver, so the getter cannot pass by
      // returning the rate it set last.
      poke(0, 0x8a74, {static_cast<uint8_t>(g.vmax), static_cast<uint8_t>(g.vmax >> 8), 0});
      poke(0, 0x8a70, {static_cast<uint8_t>(g.offset), static_cast<uint8_t>(g.offset >> 8), 0});
      uint32_t fps = 0;
      EXPECT_EQ(IMX623_IsiGetFpsIss(h, &fps), g.result) << g.vmax;
      EXPECT_EQ(fps, g.fps) << g.vmax;
    }
    // This stays last, since each accepted set above needs the start-up state.
    poke(0, 0x6005, {0});  // out of the start-up state
    EXPECT_EQ(IMX623_IsiSetFpsIss(h, 25000), RET_WRONG_STATE);
  });
}

TEST_F(Imx623, StreamingMovesTheCounterAndAStopClosesAccess) {
  opened(0, [&](IsiSensorHandle_t h) {
    const int sensor = devices_.sensor[0];
    // A frame that passes before streaming must not count.
    ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
    EXPECT_EQ(le(0, 0x7dc8, 4), 0u);
    ASSERT_EQ(IMX623_IsiSetStreamingIss(h, 1), RET_SUCCESS);
    EXPECT_EQ(peek(0, 0x8a01, 1)[0] & 0x80, 0x80);
    for (int i = 0; i < 3; i++) ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
    // The driver call copies the sensor's counter into the global g_Sensor_frame_count, which is
    // what the next line reads.
    ASSERT_EQ(imx623_sensor_framecount(h), RET_SUCCESS);
    EXPECT_EQ(g_Sensor_frame_count, 3u);
    ASSERT_EQ(IMX623_IsiSetStreamingIss(h, 2), RET_SUCCESS);  // any value but 1 stops
    // The stop clears the whole register, including what keeps register access open. That is why
    // the driver's reads are refused below while le still reaches the model.
    EXPECT_EQ(peek(0, 0x8a01, 1)[0], 0);
    ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
    EXPECT_EQ(le(0, 0x7dc8, 4), 3u);
    uint16_t v = 0;
    EXPECT_EQ(IMX623_IsiReadRegIss(h, 0x7dc8, &v), RET_WRONG_STATE);
    EXPECT_EQ(IMX623_IsiOpenIss(h, 0), RET_WRONG_STATE);  // streaming holds 2
    // Streaming restarts from the stopped state without another Open, and Close then has to stop
    // it and shut access again.
    ASSERT_EQ(IMX623_IsiSetStreamingIss(h, 1), RET_SUCCESS);
    ASSERT_EQ(IMX623_IsiCloseIss(h), RET_SUCCESS);
    EXPECT_EQ(IMX623_IsiReadRegIss(h, 0x7dc8, &v), RET_WRONG_STATE);
  });
}

// Over 100 frames every exposure written applies exactly the mode's delay later.
TEST_F(Imx623, WrittenExposureAppliesItsDelayLater) {
  opened(0, [&](IsiSensorHandle_t h) {
    const int sensor = devices_.sensor[0];
    IsiSensorMode_t m = {};
    ASSERT_EQ(IMX623_IsiGetModeIss(h, &m), RET_SUCCESS);
    const uint32_t delay = m.aeInfo.intTimeDelayFrame;
    // One delay serves both comparisons below, so the exposure and gain delays must be equal.
    ASSERT_EQ(delay, m.aeInfo.gainDelayFrame);
    ASSERT_EQ(IMX623_IsiSetStreamingIss(h, 1), RET_SUCCESS);
    std::vector<uint32_t> written;  // microseconds written before frame n
    std::vector<float> gains;
    for (uint32_t n = 0; n < 100; n++) {
      // Times run from 10 to 29.8 ms and gains from 7.94 to about 9.72, inside the limits, so
      // nothing is clamped. The time changes by 200 microseconds every frame, which makes a shift
      // of even one frame visible; neighbouring gains can share a code.
      float t = 0.010f + 0.0002f * static_cast<float>(n % 100);
      float g = 7.94f + 0.018f * static_cast<float>(n % 100);
      ASSERT_EQ(IMX623_IsiSetIntTimeIss(h, &t), RET_SUCCESS);
      ASSERT_EQ(IMX623_IsiSetAGainIss(h, &g), RET_SUCCESS);
      written.push_back(le(0, 0x9c08, 4));
      // Expected values come from the registers and not from the requests, so the rounding of the
      // codes does not disturb the comparison. Code 179 stands for 10^(179/200), about 7.85.
      gains.push_back(powf(10.0f, static_cast<float>(le(0, 0x9c18, 2)) / 200.0f));
      ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
      SocI2cSensorExposure e = {};
      ASSERT_EQ(soc_i2c_sensor_exposure(sensor, &e), 0);
      // The first frames still run on exposures from before the loop and have no entry to compare
      // with.
      if (n < delay) continue;
      EXPECT_FLOAT_EQ(e.int_time_s[0], static_cast<float>(written[n - delay]) / 1e6f) << n;
      EXPECT_FLOAT_EQ(e.int_time_s[1], static_cast<float>(written[n - delay]) / 1e6f) << n;
      EXPECT_NEAR(e.again[0], gains[n - delay], 1e-4f) << n;
    }
  });
}

}  // namespace

namespace {

// A sensor that refuses its address during Open: the start-up list goes on past refused
// writes, a refused configuration step fails Open with 1 and leaves it unconfigured; a held
// bus fails the transfer, never hangs.
TEST_F(Imx623, OpenAnswersAFaultOnItsTransfers) {
  struct Case {
    const char *where;
    uint32_t times;  // transfers refused from the start of Open (0: all)
    RESULT result;
  } cases[] = {{"the first list entries", 3, RET_SUCCESS}, {"every transfer", 0, RET_FAILURE}};
  for (const Case &c : cases) {
    board_with(kImx623);
    rtosRunAsTask([&] {
      IsiSensorInstanceConfig_t cfg = config(0);
      IsiSensorHandle_t h = nullptr;
      ASSERT_EQ(IMX623_IsiCreateIss(&cfg, &h), RET_SUCCESS);
      ASSERT_EQ(IMX623_IsiCheckConnectionIss(h), RET_SUCCESS);
      const SensorLink_t *l = get_active_fmc()->sensor[0];
      const unsigned bus = link_test::kModelBus[GetI2cBusIdForDes(0)];
      // The fault is armed only after the connection check, so that it meets Open's transfers and
      // no earlier ones.
      ASSERT_EQ(soc_i2c_fault(bus, l->aliasAddr >> 1, SOC_I2C_FAULT_NACK_ADDRESS, 0, c.times), 0);
      EXPECT_EQ(IMX623_IsiOpenIss(h, 0), c.result) << c.where;
      // The fault is lifted before streaming is tried, so a refusal there can only come from the
      // state Open left.
      ASSERT_EQ(soc_i2c_fault(bus, l->aliasAddr >> 1, SOC_I2C_FAULT_NONE, 0, 0), 0);
      EXPECT_EQ(IMX623_IsiSetStreamingIss(h, 1), c.result == RET_SUCCESS ? RET_SUCCESS : RET_WRONG_STATE) << c.where;
      EXPECT_EQ(IMX623_IsiReleaseIss(h), RET_SUCCESS);
    });
  }
  board_with(kImx623);
  rtosRunAsTask([&] {
    IsiSensorInstanceConfig_t cfg = config(0);
    IsiSensorHandle_t h = nullptr;
    ASSERT_EQ(IMX623_IsiCreateIss(&cfg, &h), RET_SUCCESS);
    const SensorLink_t *l = get_active_fmc()->sensor[0];
    const unsigned bus = link_test::kModelBus[GetI2cBusIdForDes(0)];
    ASSERT_EQ(soc_i2c_fault(bus, l->aliasAddr >> 1, SOC_I2C_FAULT_HOLD, 0, 1), 0);
    uint16_t v = 0;
    // Called only to discard earlier output, so that the search below sees the text of the one
    // failing read.
    console();
    EXPECT_EQ(IMX623_IsiReadRegIss(h, 0x6005, &v), RET_FAILURE);
    EXPECT_NE(console().find("(err=16)"), std::string::npos) << "the bus layer's time-out";
    // The hold covers a single transfer, so the next read must get through and finds the start-up
    // state, 1.
    EXPECT_EQ(IMX623_IsiReadRegIss(h, 0x6005, &v), RET_SUCCESS);
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(IMX623_IsiReleaseIss(h), RET_SUCCESS);
  });
}

}  // namespace

// The IMX728 driver on its sensor model: the sleep-to-standby start-up, the fixed exposure and
// companding set-up, the exposure split, the integration time and the frame rate.
#include <math.h>

#include <vector>

#include "driver_fixture.h"
#include "imx728.h"

namespace {

using driver_test::Driver;

// One record ties together the name, the facts table, the sensor model id and the driver entry
// points, and every test below hands it to board_with before touching a register.
const Driver kImx728 = {"IMX728", &imx728::kFacts, SOC_I2C_SENSOR_IMX728, IMX728_IsiCreateIss, IMX728_IsiReleaseIss,
                        IMX728_IsiReadRegIss, IMX728_IsiWriteRegIss, IMX728_IsiWriteRegGroupIss,
                        imx728_sensor_framecount};

class Imx728 : public driver_test::Drivers {
 protected:
  // Body runs with a handle that has already been through create, connection check and open, so
  // the values a test finds at its start are those that sequence left in the model. A test that
  // needs an earlier step to fail can't use this and has to drive the calls itself.
  template <class Fn>
  void opened(Fn body) {
    board_with(kImx728);
    run_opened({IMX728_IsiCreateIss, IMX728_IsiCheckConnectionIss, IMX728_IsiOpenIss, IMX728_IsiReleaseIss},
               0, body);
  }
};

TEST_F(Imx728, ConnectionWakesTheSensorAndOpenSetsItUp) {
  opened([&](IsiSensorHandle_t h) {
    EXPECT_EQ(peek(0, 0x2cac, 1)[0], 4);  // standby after the clock writes
    EXPECT_EQ(peek(0, 0x1b20, 1)[0], 0x18);
    EXPECT_EQ(peek(0, 0xffff, 1)[0], 0);
    EXPECT_EQ(peek(0, 0x0070, 4), (std::vector<uint8_t>{0x76, 0x04, 0x99, 0x04}));
    EXPECT_EQ(peek(0, 0x98ac, 1)[0], 3);
    EXPECT_EQ(le(0, 0x9c60, 4), 0x3000u);
    EXPECT_EQ(le(0, 0x9c70, 4), 0x5000u);
    EXPECT_EQ(le(0, 0x9c76, 2), 0xe000u);
    // Knee point 10 and the fixed gain 240 (bit 16 cleared at +2).
    EXPECT_EQ(peek(0, 0xa1e8, 7), (std::vector<uint8_t>{0xd7, 0xcf, 0x02, 0, 0xce, 0x07, 0x00}));
    EXPECT_EQ(peek(0, 0x98f8, 2), (std::vector<uint8_t>{0xf0, 0x00}));
    EXPECT_EQ(peek(0, 0x98fa, 1)[0] & 1, 0);
    // These registers count microseconds: 10000 and 56 here are the 0.01 s and 0.000056 s that the
    // driver reports below as t[0] and t[3].
    EXPECT_EQ(le(0, 0x98dc, 4), 10000u);
    EXPECT_EQ(le(0, 0x98ec, 4), 56u);
    EXPECT_EQ((peek(0, 0xec7e, 1)[0] & 7), 2);
    float t[4] = {};
    ASSERT_EQ(IMX728_IsiGetIntTimeIss(h, t), RET_SUCCESS);
    EXPECT_FLOAT_EQ(t[0], 0.01f);
    EXPECT_FLOAT_EQ(t[3], 0.000056f);
    IsiSensorEnumMode_t e = {};
    e.index = 1;
    EXPECT_EQ(IMX728_IsiEnumModeIss(h, &e), RET_OUT_OF_RANGE);
    // A sensor already in standby fails the wake-up and is still accepted.
    EXPECT_EQ(IMX728_IsiCheckConnectionIss(h), RET_SUCCESS);
  });
}

TEST_F(Imx728, WrongChipIdFailsTheConnectionCheck) {
  board_with(kImx728);
  // The ID byte has to be changed after the board exists and before the connection check reads it.
  // Open is never reached, and the handle must still be releasable after the failed check.
  poke(0, 0x8385, {0x19});
  rtosRunAsTask([&] {
    IsiSensorInstanceConfig_t c = config(0);
    IsiSensorHandle_t h = nullptr;
    ASSERT_EQ(IMX728_IsiCreateIss(&c, &h), RET_SUCCESS);
    EXPECT_EQ(IMX728_IsiCheckConnectionIss(h), RET_FAILURE);
    EXPECT_EQ(IMX728_IsiReleaseIss(h), RET_SUCCESS);
    EXPECT_EQ(IMX728_IsiReleaseIss(nullptr), RET_WRONG_HANDLE);
  });
}

TEST_F(Imx728, ExposureSplitAndIntegrationTime) {
  // The analogue gain of 4 sent with each request is not passed on: all four outputs come back
  // with gain 1. Zero, negative, NaN and infinite requests all end at 0.01 s, so infinity does not
  // give the longest time here.
  struct Split {
    float in, out;
  } splits[] = {{0.0399f, 0.03f}, {0.004f, 0.01f}, {0.0f, 0.01f}, {NAN, 0.01f}, {-1.0f, 0.01f}, {INFINITY, 0.01f}};
  // Unlike the split above, infinity gives the upper limit of 30000, the same as 0.5 s. Zero gives
  // 10000 rather than the shortest time, while NaN and minus infinity give 13.
  struct Time {
    float seconds;
    uint32_t us;
  } times[] = {{0.5f, 30000}, {0.0f, 10000}, {0.02f, 20000}, {NAN, 13}, {-INFINITY, 13}, {INFINITY, 30000}};
  opened([&](IsiSensorHandle_t h) {
    for (const Split &s : splits) {
      IsiSensorExpParam_t in = {}, out = {};
      in.intTime[0] = s.in;
      in.aGain[0] = 4.0f;
      ASSERT_EQ(IMX728_IsiExcuteExpControlIss(h, &in, &out), RET_SUCCESS);
      for (unsigned i = 0; i < 4; i++) {
        EXPECT_FLOAT_EQ(out.intTime[i], s.out) << s.in;
        EXPECT_FLOAT_EQ(out.aGain[i], 1.0f);
        EXPECT_FLOAT_EQ(out.dGain[i], 1.0f);
      }
    }
    for (const Time &t : times) {
      float v[4] = {t.seconds, 0, 0, 0};
      ASSERT_EQ(IMX728_IsiSetIntTimeIss(h, v), RET_SUCCESS) << t.seconds;
      // Only v[0] is set, yet all four registers must carry its value, so an update that misses
      // one of them fails here.
      for (uint32_t reg : {0x98dcu, 0xc198u, 0x98e4u, 0xc1a0u}) EXPECT_EQ(le(0, reg, 4), t.us) << t.seconds;
    }
    float g[4] = {8, 8, 8, 8};
    // Clearing the low gain byte first proves that the set call itself writes 240, since open had
    // already left that value there. The requested gain of 8 has no effect on it.
    poke(0, 0x98f8, {0});
    ASSERT_EQ(IMX728_IsiSetAGainIss(h, g), RET_SUCCESS);
    EXPECT_EQ(peek(0, 0x98f8, 1)[0], 240);
    ASSERT_EQ(IMX728_IsiSetDGainIss(h, g), RET_SUCCESS);
    // Low byte first this is 0x4000, or 16384, and 16384 / 32768 gives the expected 0.5.
    poke(0, 0x67e0, {0x00, 0x40});
    IsiSensorAeBaseInfo_t info = {};
    ASSERT_EQ(IMX728_IsiGetAeBaseInfoIss(h, &info), RET_SUCCESS);
    EXPECT_FLOAT_EQ(info.normalGain, 0.5f);
    EXPECT_EQ(info.normalGainValid, 1u);
    EXPECT_FLOAT_EQ(info.curGainHdr[0], 1.0f);
  });
}

TEST_F(Imx728, FrameRate) {
  // Rates are in thousandths of a frame per second, and rate times register value is constant:
  // 25000 * 7200 = 30000 * 6000 = 180000000. The order of the cases matters, because the three
  // rejected ones must leave the 7200 of the first in place.
  struct Case {
    uint32_t state, fps;
    RESULT result;
    uint32_t value;  // 0x9630/0x9631 after the call
  } cases[] = {{4, 25000, RET_SUCCESS, 7200}, {4, 30001, RET_FAILURE, 7200}, {4, 999, RET_FAILURE, 7200},
               {2, 30000, RET_WRONG_STATE, 7200}, {4, 30000, RET_SUCCESS, 6000}};
  opened([&](IsiSensorHandle_t h) {
    for (const Case &c : cases) {
      // The state is forced for each case because a rate is accepted in state 4 but refused in
      // state 2, even when the rate itself is valid.
      poke(0, 0x2cac, {static_cast<uint8_t>(c.state)});
      EXPECT_EQ(IMX728_IsiSetFpsIss(h, c.fps), c.result) << c.fps;
      EXPECT_EQ(le(0, 0xec08, 2), c.value) << c.fps;
      EXPECT_EQ(le(0, 0x9630, 2), c.value) << c.fps;
    }
    uint32_t fps = 0;
    // The bytes 0x20, 0x1c are 0x1c20 = 7200, which reads back as 25000. A zero register must give
    // a rate of 0 with success, not a division by zero.
    poke(0, 0x9630, {0x20, 0x1c});
    ASSERT_EQ(IMX728_IsiGetFpsIss(h, &fps), RET_SUCCESS);
    EXPECT_EQ(fps, 25000u);
    poke(0, 0x9630, {0, 0});
    ASSERT_EQ(IMX728_IsiGetFpsIss(h, &fps), RET_SUCCESS);
    EXPECT_EQ(fps, 0u);
  });
}

TEST_F(Imx728, StreamingTestPatternAndAccess) {
  opened([&](IsiSensorHandle_t h) {
    const int sensor = devices_.sensor[0];
    ASSERT_EQ(IMX728_IsiSetTpgIss(h, IsiSensorTpg_t{0, 5}), RET_SUCCESS);
    EXPECT_EQ(peek(0, 0x1a28, 1)[0], 0);
    ASSERT_EQ(IMX728_IsiSetTpgIss(h, IsiSensorTpg_t{1, 0}), RET_SUCCESS);
    EXPECT_EQ(peek(0, 0xb6c5, 1)[0], 2);
    IsiSensorTpg_t tpg = {};
    ASSERT_EQ(IMX728_IsiGetTpgIss(h, &tpg), RET_SUCCESS);
    EXPECT_EQ(tpg.enable, 1u);
    ASSERT_EQ(IMX728_IsiSetStreamingIss(h, 1), RET_SUCCESS);
    EXPECT_EQ(peek(0, 0x1b04, 1)[0], 0xa3);
    for (int i = 0; i < 5; i++) ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
    EXPECT_EQ(le(0, 0x8280, 4), 5u);
    ASSERT_EQ(IMX728_IsiSetStreamingIss(h, 0), RET_SUCCESS);
    // The model still accepts a frame while stopped, but the counter at 0x8280 must stay at 5.
    ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
    EXPECT_EQ(le(0, 0x8280, 4), 5u);
    uint16_t v = 0;
    // Register reads through the driver depend on streaming and return RET_WRONG_STATE once it is
    // off, whereas peek still reaches the model. Starting the stream again restores access.
    EXPECT_EQ(IMX728_IsiReadRegIss(h, 0x8280, &v), RET_WRONG_STATE);
    ASSERT_EQ(IMX728_IsiSetStreamingIss(h, 1), RET_SUCCESS);
    EXPECT_EQ(IMX728_IsiReadRegIss(h, 0x8280, &v), RET_SUCCESS);
    // A group write whose first byte stops the stream also closes access.
    const uint8_t stop[1] = {0xff};
    ASSERT_EQ(IMX728_IsiWriteRegGroupIss(h, 0x1b04, stop, 1), RET_SUCCESS);
    EXPECT_EQ(IMX728_IsiReadRegIss(h, 0x8280, &v), RET_WRONG_STATE);
    EXPECT_EQ(IMX728_IsiCloseIss(h), RET_SUCCESS);
  });
}

// Over 100 frames every written integration time applies exactly the mode's delay later.
TEST_F(Imx728, WrittenExposureAppliesItsDelayLater) {
  opened([&](IsiSensorHandle_t h) {
    const int sensor = devices_.sensor[0];
    IsiSensorMode_t m = {};
    ASSERT_EQ(IMX728_IsiGetModeIss(h, &m), RET_SUCCESS);
    const uint32_t delay = m.aeInfo.intTimeDelayFrame;
    ASSERT_EQ(delay, 2u);
    ASSERT_EQ(IMX728_IsiSetStreamingIss(h, 1), RET_SUCCESS);
    std::vector<uint32_t> written;  // microseconds written before frame n
    for (uint32_t n = 0; n < 100; n++) {
      // Requests climb from 1 ms to 10 ms in 0.25 ms steps and wrap after 37 frames, so
      // consecutive frames always ask for different times.
      float t[4] = {0.001f + 0.00025f * static_cast<float>(n % 37), 0, 0, 0};
      ASSERT_EQ(IMX728_IsiSetIntTimeIss(h, t), RET_SUCCESS);
      // The register is read back instead of keeping t[0], so the comparison uses the whole
      // microseconds actually written.
      written.push_back(le(0, 0x98dc, 4));
      ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
      SocI2cSensorExposure e = {};
      ASSERT_EQ(soc_i2c_sensor_exposure(sensor, &e), 0);
      EXPECT_TRUE(e.streaming);
      // The first two frames have no matching entry, and n - delay would wrap around as unsigned.
      // From then on frame 5, for example, is checked against written[3].
      if (n < delay) continue;
      for (unsigned i : {0u, 1u, 2u}) EXPECT_FLOAT_EQ(e.int_time_s[i], written[n - delay] / 1e6f) << n << " " << i;
    }
  });
}

}  // namespace

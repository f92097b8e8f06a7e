// The OX05B1S driver on its sensor model behind a MAX96716 board (its infrared-light device at
// 0x4a clashes with a deserializer of the other board): the linear mode's registers, the A/B
// pair's buffered commits and group brackets, the pair from two threads, the lock through
// either Close order, the infrared light and strobe.
#include <math.h>

#include "driver_fixture.h"
#include "ox05b1s.h"

namespace {

// Builds a simulated board, drives the sensor driver through its handle-based calls inside an RTOS
// task, and compares the results with the sensor model's registers, the I2C transfer log and the
// exposures the model applied. Several cases run in a wrapper that creates, opens, closes and
// releases one instance around a body; cases with two instances or a refused Open do these steps
// themselves. The transfer log is shared state, so a case clears it just before the calls it wants
// to observe. Order matters: the board is built before the task starts, and frames are ticked by
// hand, because a written exposure shows up some frames later.
constexpr float kLineLinear = 2.7e-05f;

class Ox05b1s : public driver_test::Drivers {
 protected:
  void board() { board_at(0x20, SOC_I2C_SENSOR_OX05B1S); }
  // Uses EXPECT and not ASSERT because a fatal assertion can't be used in a function that returns
  // a value. After a failed Create the handle may still be null, so callers that go on to use it
  // check it themselves.
  static IsiSensorHandle_t create(uint32_t pipe) {
    IsiSensorInstanceConfig_t c = config(pipe);
    IsiSensorHandle_t h = nullptr;
    EXPECT_EQ(Ox05b1s_IsiCreateIss(&c, &h), RET_SUCCESS);
    return h;
  }
  // Runs the body on a handle that is connected and opened in the given mode. An ASSERT inside the
  // body returns from the body alone, so Close and Release below still run and the next case
  // doesn't inherit an open instance. The body has to return void for ASSERT to compile in it.
  template <class Fn>
  void opened(uint32_t mode, Fn body) {
    board();
    rtosRunAsTask([&] {
      IsiSensorHandle_t h = create(0);
      ASSERT_NE(h, nullptr);
      ASSERT_EQ(Ox05b1s_IsiCheckConnectionIss(h), RET_SUCCESS);
      ASSERT_EQ(Ox05b1s_IsiOpenIss(h, mode), RET_SUCCESS);
      body(h);
      EXPECT_EQ(Ox05b1s_IsiCloseIss(h), RET_SUCCESS);
      EXPECT_EQ(Ox05b1s_IsiReleaseIss(h), RET_SUCCESS);
    });
  }
  // Takes a fresh snapshot on each call, so a case calls it again after a setter and doesn't keep
  // an old copy. The record starts zeroed, which makes a field the driver leaves alone read as 0.
  static IsiSensorAeBaseInfo_t info(IsiSensorHandle_t h) {
    IsiSensorAeBaseInfo_t i = {};
    EXPECT_EQ(Ox05b1s_pIsiGetAeBaseInfoIss(h, &i), RET_SUCCESS);
    return i;
  }
  // The sensor's transfers since the last clear, as {register, first data byte, length}.
  struct Transfer {
    uint16_t reg;
    uint8_t first, length;
    bool operator==(const Transfer &) const = default;
  };
  // Keeps the log's order, which the group-bracket checks rely on. Reads are dropped, and so are
  // transfers to other devices on the bus such as the infrared light.
  static std::vector<Transfer> sensor_writes() {
    // The driver keeps the alias in 8-bit form with the read/write bit, while the log holds 7-bit
    // addresses, hence the shift by one.
    const uint8_t alias = static_cast<uint8_t>(get_active_fmc()->sensor[0]->aliasAddr >> 1);
    std::vector<Transfer> out;
    for (const SocI2cLogEntry &e : log())
      if (e.addr == alias && !e.read) out.push_back({e.reg, e.data[0], e.length});
    return out;
  }
};

// Pins the rows whose position matters: the reset and sleep at the head, the end marker or its
// absence, and the closing group block. The bulk of each list is not compared.
TEST_F(Ox05b1s, ListsKeepTheirStructure) {
  const IsiRegTableEntry_t *lin = Ox05b1s_mipi4lane_2592_1944_linear_init;
  const IsiRegTableEntry_t *ab = Ox05b1s_mipi4lane_2592_1944_linear_ABmode_init;
  EXPECT_EQ(lin[0].reg, 0x3000);
  EXPECT_EQ(lin[1].reg, ISI_REG_SLEEP);
  EXPECT_EQ(lin[1].value, 100);
  EXPECT_EQ(lin[OX05B1S_INIT_ENTRIES_LINEAR - 1].reg, ISI_REG_END);
  EXPECT_EQ(ab[0].reg, 0x0107);
  EXPECT_EQ(ab[2].reg, ISI_REG_SLEEP);
  EXPECT_EQ(ab[2].value, 10);
  // The A/B list must hold no end marker, so its length comes from the entry count alone. A marker
  // slipped in would make this count non-zero.
  unsigned ends = 0;
  for (uint32_t i = 0; i < OX05B1S_INIT_ENTRIES_AB; i++) ends += ab[i].reg == ISI_REG_END;
  EXPECT_EQ(ends, 0u);
  // The closing group block, in its order.
  const IsiRegTableEntry_t tail[] = {{0x3208, 0x00}, {0x3501, 0x02}, {0x3502, 0x70}, {0x3508, 0x01}, {0x3509, 0x00},
                                     {0x4813, 0x00}, {0x3208, 0x10}, {0x3208, 0x01}, {0x3501, 0x02}, {0x3502, 0x70},
                                     {0x3508, 0x02}, {0x3509, 0x50}, {0x4813, 0x01}, {0x3208, 0x11}, {0x320a, 0x01},
                                     {0x320b, 0x01}, {0x320c, 0x00}, {0x320d, 0x00}, {0x3211, 0xf1}, {0x3212, 0x21},
                                     {0x3208, 0xa0}};
  // Indexes from the back of the list: with 21 rows in the tail, row i is compared with entry
  // OX05B1S_INIT_ENTRIES_AB - 21 + i, so the last row, {0x3208, 0xa0}, must be the list's very
  // last entry.
  const size_t n = sizeof tail / sizeof tail[0];
  for (size_t i = 0; i < n; i++) {
    EXPECT_EQ(ab[OX05B1S_INIT_ENTRIES_AB - n + i].reg, tail[i].reg) << i;
    EXPECT_EQ(ab[OX05B1S_INIT_ENTRIES_AB - n + i].value, tail[i].value) << i;
  }
  // The infrared-frame list is empty: its first row is already the end marker. The start-up rows
  // of the pair are in the A/B list.
  EXPECT_EQ(Ox05b1s_mipi4lane_2592_1944_linear_ABmode_IRframe_init[0].reg, ISI_REG_END);
}

TEST_F(Ox05b1s, LinearModeRegisters) {
  const float nan = NAN;
  // Requested time and the line count expected in the register. 0.01 s / 2.7e-05 s is 370.4, so
  // 370 lines. 1 s would be 37037 lines and is held at 2098, the 2128-line frame less 30. A
  // negative or not-a-number time lands on the minimum of 4, infinity on the maximum.
  struct Time {
    float t;
    uint32_t lines;
  } times[] = {{0.01f, 370}, {1.0f, 2098}, {nan, 4}, {-1.0f, 4}, {INFINITY, 2098}};
  // The first register byte is the whole part of the gain and the following ones its fraction. 2.5
  // gives 0x02 and 0x80 in both formats, as 0x80 is half of 256. The caller column is the value
  // the setter must write back; the two ranges end at different gains, 15.5 analogue and 15
  // digital, so one number can't serve for the clamped row.
  struct Gain {
    float g;
    std::vector<uint8_t> again, dgain;
    float caller;
  } gains[] = {{2.5f, {0x02, 0x80}, {0x02, 0x80, 0x00}, 2.5f},
               {20.0f, {0x0f, 0x80}, {0x0f, 0x00, 0x00}, -1.0f},  // -1: the range's end
               {1.5f, {0x01, 0x80}, {0x01, 0x80, 0x00}, 1.5f},
               {nan, {0x01, 0x00}, {0x01, 0x00, 0x00}, 1.0f}};
  opened(0, [&](IsiSensorHandle_t h) {
    // Before any gain is set the getters answer 0 while the base information has the sensor's.
    float got[4] = {};
    ASSERT_EQ(Ox05b1s_IsiGetAGainIss(h, got), RET_SUCCESS);
    EXPECT_FLOAT_EQ(got[0], 0.0f);
    EXPECT_FLOAT_EQ(info(h).curGain, 1.0f);
    // Each row is copied because the setter takes a pointer to a value it may change, and the
    // table is to stay as written.
    for (Time c : times) {
      ASSERT_EQ(Ox05b1s_IsiSetIntTimeIss(h, &c.t), RET_SUCCESS) << c.t;
      EXPECT_EQ(be(0, 0x3500, 3), c.lines) << c.t;
      ASSERT_EQ(Ox05b1s_IsiGetIntTimeIss(h, got), RET_SUCCESS);
      EXPECT_FLOAT_EQ(got[0], static_cast<float>(c.lines) * kLineLinear) << c.t;
    }
    // Both gains are set before the total is checked, because curGain is their product. For the
    // request of 20 that is 15.5 * 15 = 232.5.
    for (const Gain &c : gains) {
      float a = c.g, d = c.g;
      ASSERT_EQ(Ox05b1s_IsiSetAGainIss(h, &a), RET_SUCCESS) << c.g;
      ASSERT_EQ(Ox05b1s_IsiSetDGainIss(h, &d), RET_SUCCESS) << c.g;
      EXPECT_EQ(peek(0, 0x3508, 2), c.again) << c.g;
      EXPECT_EQ(peek(0, 0x350a, 3), c.dgain) << c.g;
      EXPECT_FLOAT_EQ(a, c.caller < 0 ? 15.5f : c.caller) << c.g;
      EXPECT_FLOAT_EQ(d, c.caller < 0 ? 15.0f : c.caller) << c.g;
      EXPECT_FLOAT_EQ(info(h).curGain, a * d) << c.g;
    }
    IsiSensorTpg_t tpg = {};
    // Pattern 0 is asked for, yet the getter reports 0x80: it hands back the register's value, not
    // the number the caller passed.
    ASSERT_EQ(Ox05b1s_IsiSetTpgIss(h, IsiSensorTpg_t{1, 0}), RET_SUCCESS);
    EXPECT_EQ(peek(0, 0x5100, 1)[0], 0x80);
    ASSERT_EQ(Ox05b1s_IsiGetTpgIss(h, &tpg), RET_SUCCESS);
    EXPECT_EQ(tpg.enable, 1u);
    EXPECT_EQ(tpg.pattern, 0x80u);
    IsiSensorCaps_t caps = {};
    ASSERT_EQ(Ox05b1s_IsiGetCapsIss(h, &caps), RET_SUCCESS);
    EXPECT_EQ(caps.dataFormat, 9u);
    EXPECT_EQ(caps.bayerPattern, ISI_BPAT_BGGIR);
  });
}

TEST_F(Ox05b1s, FrameRate) {
  // The rate is changed through the frame length: 2128 lines at 30000, so 15000 needs 2128 * 30000
  // / 15000 = 4256. Requests outside 1000 to 30000 are clamped first, which is why 500 gives 2128
  // * 30 = 63840 and reads back as 1000.
  struct Case {
    uint32_t asked, fps, length;
  } cases[] = {{30000, 30000, 2128}, {15000, 15000, 4256}, {60000, 30000, 2128}, {500, 1000, 63840}};
  opened(0, [&](IsiSensorHandle_t h) {
    for (const Case &c : cases) {
      ASSERT_EQ(Ox05b1s_IsiSetFpsIss(h, c.asked), RET_SUCCESS) << c.asked;
      EXPECT_EQ(be(0, 0x380e, 2), c.length) << c.asked;
      uint32_t fps = 0;
      ASSERT_EQ(Ox05b1s_IsiGetFpsIss(h, &fps), RET_SUCCESS);
      EXPECT_EQ(fps, c.fps);
      // The longest exposure has to follow the frame length, always 30 lines short of it: 4226
      // lines at 15000. In linear mode it is read from entry 4 of the range array.
      EXPECT_FLOAT_EQ(info(h).intTimeRange[4].max, static_cast<float>(c.length - 30) * kLineLinear) << c.asked;
    }
  });
}

TEST_F(Ox05b1s, ModesIdentityAndSlots) {
  board();
  // Changes one chip ID register before the driver looks at it, so that the connection check has a
  // mismatch to report.
  poke(0, 0x300b, {0x06});
  rtosRunAsTask([&] {
    IsiSensorHandle_t h = create(0);
    EXPECT_EQ(Ox05b1s_IsiCheckConnectionIss(h), RET_FAILURE);
    EXPECT_EQ(Ox05b1s_IsiSetStreamingIss(h, 1), RET_WRONG_STATE);
    // No frame-rate range before Open: refused, nothing divided by it, nothing written.
    EXPECT_EQ(Ox05b1s_IsiSetFpsIss(h, 30000), RET_WRONG_STATE);
    EXPECT_EQ(be(0, 0x380e, 2), 0u);
    // Modes run from 0 to 2. The refused index is still stored, as the GetMode call below shows by
    // returning 3.
    EXPECT_EQ(Ox05b1s_IsiOpenIss(h, 3), RET_NULL_POINTER);
    IsiSensorMode_t m = {};
    ASSERT_EQ(Ox05b1s_IsiGetModeIss(h, &m), RET_SUCCESS);
    EXPECT_EQ(m.index, 3u);
    IsiSensorEnumMode_t e = {};
    e.index = 3;
    EXPECT_EQ(Ox05b1s_IsiEnumModeIss(h, &e), RET_OUT_OF_RANGE);
    EXPECT_EQ(Ox05b1s_IsiReleaseIss(nullptr), RET_WRONG_HANDLE);
    IsiSensor_t t = {};
    ASSERT_EQ(Ox05b1s_IsiGetSensorIss(&t), RET_SUCCESS);
    EXPECT_STREQ(t.pszName, "Ox05b1s");
    EXPECT_EQ(t.pIsiSetWBIss, nullptr);
    EXPECT_EQ(t.pIsiGetBlcIss, nullptr);
    EXPECT_EQ(t.pIsiGetExpandCurveIss, nullptr);
    EXPECT_EQ(t.pIsiExcuteExpControlIss, nullptr);
    EXPECT_NE(t.pIsiSetIRLightExpIss, nullptr);
    EXPECT_EQ(Ox05b1s_IsiReleaseIss(h), RET_SUCCESS);
  });
}

// Streaming powers the infrared light (modes 0 and 1) before the streaming register.
TEST_F(Ox05b1s, StreamingPowersTheInfraredLight) {
  // Mode 0 is used; Open alone leaves the streaming register at 0, which is checked first so that
  // the later 1 must come from SetStreaming.
  opened(0, [&](IsiSensorHandle_t h) {
    const int light = devices_.ir_light[0];
    ASSERT_GE(light, 0);
    EXPECT_EQ(peek(0, 0x0100, 1)[0], 0);
    ASSERT_EQ(Ox05b1s_IsiSetStreamingIss(h, 1), RET_SUCCESS);
    uint8_t regs[6] = {};
    ASSERT_EQ(soc_i2c_device_peek(light, 0, regs, 6), 0);
    EXPECT_EQ(regs[4], 0x0f);
    EXPECT_EQ(regs[2], 0xe1);
    EXPECT_EQ(regs[5], 0x00);
    EXPECT_EQ(peek(0, 0x0100, 1)[0], 1);
    // A streaming instance refuses to be opened again.
    EXPECT_EQ(Ox05b1s_IsiOpenIss(h, 0), RET_WRONG_STATE);
    // The counter is a 32-bit register value, so the check is relative to its start: three ticked
    // frames must move it by exactly three, and the driver must publish the result in
    // g_Sensor_frame_count.
    const uint32_t start = be(0, 0x4610, 4);
    for (int i = 0; i < 3; i++) ASSERT_EQ(soc_i2c_sensor_frame(devices_.sensor[0]), 0);
    ASSERT_EQ(sensor_framecount_ox05b1s(h), RET_SUCCESS);
    EXPECT_EQ(g_Sensor_frame_count, start + 3);
  });
}

// On the MAX9296 board deserializer 3 answers at the light's address on the same bus: the
// light is still written, and the model counts the clash.
TEST_F(Ox05b1s, TheLightClashesWithADeserializerOnTheMax9296Board) {
  SocI2cBoardConfig c = Drivers::board(SOC_I2C_BOARD_MAX9296);
  // The board description takes the 7-bit address: 0x20 >> 1 is 0x10.
  c.sensor_addr = 0x20 >> 1;
  c.sensor_model = SOC_I2C_SENSOR_OX05B1S + 1;
  build(c);
  rtosRunAsTask([&] {
    IsiSensorHandle_t h = create(0);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(Ox05b1s_IsiOpenIss(h, 0), RET_SUCCESS);
    // Taken after Open, so that the increase can be put down to SetStreaming and not to collisions
    // while the links were brought up.
    const uint32_t before = soc_i2c_collisions();
    ASSERT_EQ(Ox05b1s_IsiSetStreamingIss(h, 1), RET_SUCCESS);
    EXPECT_GT(soc_i2c_collisions(), before);
    uint8_t reg = 0;
    ASSERT_EQ(soc_i2c_device_peek(devices_.ir_light[0], 0x04, &reg, 1), 0);
    EXPECT_EQ(reg, 0x0f);
    EXPECT_EQ(Ox05b1s_IsiCloseIss(h), RET_SUCCESS);
    EXPECT_EQ(Ox05b1s_IsiReleaseIss(h), RET_SUCCESS);
  });
}

TEST_F(Ox05b1s, InfraredStrobe) {
  // The order of the rows matters. 40 and 2 are clamped to the limits 26 and 4. A row with the
  // light off must leave the width register as the previous row set it, so {0, 9} still shows 4
  // and {0, 250} still shows 17, and the getter reports that kept width too.
  struct Set {
    IsiInfraredLightExpParam_t ir;
    uint8_t width;
  } sets[] = {{{1, 40, {}}, 26}, {{1, 2, {}}, 4}, {{0, 9, {}}, 4}, {{1, 17, {}}, 17}, {{0, 250, {}}, 17}};
  opened(0, [&](IsiSensorHandle_t h) {
    for (const Set &s : sets) {
      ASSERT_EQ(Ox05b1s_IsiSetIRLightExpIss(h, &s.ir), RET_SUCCESS) << int{s.ir.irStrobeLine};
      EXPECT_EQ(peek(0, 0x3b25, 4), (std::vector<uint8_t>{0, 0, 0, s.width})) << int{s.ir.irStrobeLine};
      IsiInfraredLightExpParam_t got = {};
      ASSERT_EQ(Ox05b1s_IsiGetIRLightExpIss(h, &got), RET_SUCCESS);
      EXPECT_EQ(got.irLightOn, s.ir.irLightOn);
      EXPECT_EQ(got.irStrobeLine, s.width);
    }
  });
  // The infrared-frame instance takes its strobe from the sensor at Open, clamped.
  struct Open {
    // The strobe width is four bytes, most significant first. {0, 0, 1, 0} is 256 and must come
    // out as 26; reading the last byte alone would give 0 and end at the minimum of 4.
    std::vector<uint8_t> regs;
    uint8_t width;
  } opens[] = {{{0, 0, 0, 0x1a}, 26}, {{0, 0, 1, 0}, 26}, {{0, 0, 0, 2}, 4}};
  for (const Open &o : opens) {
    // A new board for every row, since the registers have to be poked before Open reads them.
    board();
    poke(0, 0x3b25, o.regs);
    rtosRunAsTask([&] {
      IsiSensorHandle_t h = create(0);
      ASSERT_EQ(Ox05b1s_IsiOpenIss(h, 2), RET_SUCCESS);
      const IsiSensorAeBaseInfo_t i = info(h);
      EXPECT_EQ(i.curIrLight.irLightOn, 1u);
      EXPECT_EQ(i.curIrLight.irStrobeLine, o.width);
      EXPECT_EQ(i.irFrame, 1u);
      EXPECT_EQ(i.maxStrobeLine, 26);
      EXPECT_EQ(i.irDelayFrame, 2);
      EXPECT_EQ(Ox05b1s_IsiCloseIss(h), RET_SUCCESS);
      EXPECT_EQ(Ox05b1s_IsiReleaseIss(h), RET_SUCCESS);
    });
  }
}

// Linear mode: over 100 frames every written exposure applies exactly the mode's delay later.
TEST_F(Ox05b1s, WrittenExposureAppliesItsDelayLater) {
  opened(0, [&](IsiSensorHandle_t h) {
    const int sensor = devices_.sensor[0];
    IsiSensorMode_t m = {};
    ASSERT_EQ(Ox05b1s_IsiGetModeIss(h, &m), RET_SUCCESS);
    // The delay is taken from the mode record and not written as a number here; time and gain must
    // share it because the loop below compares all three values at one offset.
    const uint32_t delay = m.aeInfo.intTimeDelayFrame;
    ASSERT_EQ(delay, m.aeInfo.gainDelayFrame);
    ASSERT_EQ(Ox05b1s_IsiSetStreamingIss(h, 1), RET_SUCCESS);
    std::vector<float> times, again, dgain;
    // The steps are chosen so that neighbouring frames differ: 0.0003 s is about 11 lines, so a
    // delay wrong by one frame would show. The gains move in sixteenths and eighths, which the
    // registers hold exactly, and the time stays below the 2098-line limit even at frame 99
    // (0.0307 s).
    for (uint32_t n = 0; n < 100; n++) {
      float t = 0.001f + 0.0003f * static_cast<float>(n), a = 1.0f + 0.0625f * static_cast<float>(n % 64),
            d = 1.0f + static_cast<float>(n % 8) / 8.0f;
      ASSERT_EQ(Ox05b1s_IsiSetIntTimeIss(h, &t), RET_SUCCESS);
      ASSERT_EQ(Ox05b1s_IsiSetAGainIss(h, &a), RET_SUCCESS);
      ASSERT_EQ(Ox05b1s_IsiSetDGainIss(h, &d), RET_SUCCESS);
      // The time read back is the one rounded to whole lines, and that is what the model will
      // apply. Comparing with the requested time would fail by up to half a line.
      float got = 0;
      ASSERT_EQ(Ox05b1s_IsiGetIntTimeIss(h, &got), RET_SUCCESS);
      times.push_back(got);
      again.push_back(a);
      dgain.push_back(d);
      ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
      SocI2cSensorExposure e = {};
      ASSERT_EQ(soc_i2c_sensor_exposure(sensor, &e), 0);
      EXPECT_EQ(e.ab_group, -1);
      // The first frames still show settings from before the loop. From then on frame n must carry
      // the values set in round n - delay.
      if (n < delay) continue;
      EXPECT_FLOAT_EQ(e.int_time_s[0], times[n - delay]) << n;
      EXPECT_FLOAT_EQ(e.again[0], again[n - delay]) << n;
      EXPECT_FLOAT_EQ(e.dgain[0], dgain[n - delay]) << n;
    }
  });
}

// The pair on pipe 0: the second Create leaves the link up; SetIntTime and SetAGain only
// buffer; SetDGain commits the set into the instance's group, which the sensor applies whole
// to its own frames after the delay.
TEST_F(Ox05b1s, ABPairCommitsIntoItsGroup) {
  board();
  rtosRunAsTask([&] {
    soc_i2c_log_clear();
    IsiSensorHandle_t rgb = create(0);
    // The first Create on a pipe brings the link up, and its transfer count is the yardstick: the
    // second must produce fewer.
    const size_t first = log().size();
    soc_i2c_log_clear();
    IsiSensorHandle_t ir = create(0);
    EXPECT_LT(log().size(), first);
    ASSERT_EQ(Ox05b1s_IsiOpenIss(rgb, 1), RET_SUCCESS);
    ASSERT_EQ(Ox05b1s_IsiOpenIss(ir, 2), RET_SUCCESS);
    ASSERT_EQ(Ox05b1s_IsiSetStreamingIss(rgb, 1), RET_SUCCESS);
    soc_i2c_log_clear();
    ASSERT_EQ(Ox05b1s_IsiSetStreamingIss(ir, 1), RET_SUCCESS);
    EXPECT_TRUE(log().empty());  // the infrared instance leaves the sensor to its partner
    // The RGB instance owns group 1 and the infrared instance group 0. The line counts use the A/B
    // mode's own line time: 0.01 / 1.601562e-05 is 624.4, so 624, and 0.005 gives 312.
    struct Commit {
      IsiSensorHandle_t h;
      uint8_t group;
      float t, a, d;
      uint32_t lines;
    } commits[] = {{rgb, 1, 0.01f, 4.0f, 1.5f, 624}, {ir, 0, 0.005f, 2.0f, 1.0f, 312}};
    for (const Commit &c : commits) {
      soc_i2c_log_clear();
      float t = c.t, a = c.a, d = c.d;
      ASSERT_EQ(Ox05b1s_IsiSetIntTimeIss(c.h, &t), RET_SUCCESS);
      ASSERT_EQ(Ox05b1s_IsiSetAGainIss(c.h, &a), RET_SUCCESS);
      // Nothing may reach the sensor yet. A time or analogue gain written outside a group could
      // take effect in the partner's frame.
      EXPECT_TRUE(sensor_writes().empty());
      ASSERT_EQ(Ox05b1s_IsiSetDGainIss(c.h, &d), RET_SUCCESS);
      // One commit is a bracket: open the group, mark it in 0x4813, write time and both gains,
      // then close with 0x10 added to the group number. The first byte of the time is 0 because
      // 624 and 312 fit in the lower two bytes; the first byte of a gain is its whole part, so 1.5
      // shows as 1.
      const std::vector<Transfer> want = {{0x3208, c.group, 1},
                                          {0x4813, c.group, 1},
                                          {0x3500, 0, 3},
                                          {0x3508, static_cast<uint8_t>(c.a), 2},
                                          {0x350a, static_cast<uint8_t>(c.d), 3},
                                          {0x3208, static_cast<uint8_t>(0x10 | c.group), 1}};
      EXPECT_EQ(sensor_writes(), want) << int{c.group};
      EXPECT_EQ(be(0, 0x3500, 3), c.lines);
    }
    // Frames alternate the groups; each carries its own set from the delay on.
    const int sensor = devices_.sensor[0];
    for (int n = 0; n < 6; n++) {
      ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
      SocI2cSensorExposure e = {};
      ASSERT_EQ(soc_i2c_sensor_exposure(sensor, &e), 0);
      ASSERT_GE(e.ab_group, 0);
      // The two frames before the delay has passed are ticked but not compared.
      if (n < 2) continue;
      const Commit &c = e.ab_group == 1 ? commits[0] : commits[1];
      // Compared with whole lines times the line time, so 624 lines, or 0.009994 s, and not the
      // 0.01 s asked for.
      EXPECT_FLOAT_EQ(e.int_time_s[0], static_cast<float>(c.lines) * 1.601562e-05f) << n;
      EXPECT_FLOAT_EQ(e.again[0], c.a) << n;
      EXPECT_FLOAT_EQ(e.dgain[0], c.d) << n;
    }
    for (IsiSensorHandle_t h : {rgb, ir}) {
      EXPECT_EQ(Ox05b1s_IsiCloseIss(h), RET_SUCCESS);
      EXPECT_EQ(Ox05b1s_IsiReleaseIss(h), RET_SUCCESS);
    }
  });
}

// The lock outlives the first Close in either order; the last Close destroys it.
TEST_F(Ox05b1s, ClosingThePairInEitherOrder) {
  for (bool rgbFirst : {true, false}) {
    board();
    rtosRunAsTask([&] {
      IsiSensorHandle_t rgb = create(0), ir = create(0);
      ASSERT_EQ(Ox05b1s_IsiOpenIss(rgb, 1), RET_SUCCESS);
      ASSERT_EQ(Ox05b1s_IsiOpenIss(ir, 2), RET_SUCCESS);
      EXPECT_EQ(ox05b1sABmodeMutex[0].initialised, 1);
      // Both orders share the same steps; the pair is only renamed into first and second to be
      // closed.
      IsiSensorHandle_t first = rgbFirst ? rgb : ir, second = rgbFirst ? ir : rgb;
      ASSERT_EQ(Ox05b1s_IsiCloseIss(first), RET_SUCCESS);
      EXPECT_EQ(ox05b1sABmodeMutex[0].initialised, 1) << rgbFirst;
      float d = 1.0f;
      EXPECT_EQ(Ox05b1s_IsiSetDGainIss(second, &d), RET_SUCCESS) << rgbFirst;
      EXPECT_NE(Ox05b1s_IsiSetDGainIss(first, &d), RET_SUCCESS) << rgbFirst;  // closed: no lock to take
      ASSERT_EQ(Ox05b1s_IsiCloseIss(second), RET_SUCCESS);
      EXPECT_EQ(ox05b1sABmodeMutex[0].initialised, 0) << rgbFirst;
      // A later Open makes it anew.
      ASSERT_EQ(Ox05b1s_IsiOpenIss(second, rgbFirst ? 2 : 1), RET_SUCCESS);
      EXPECT_EQ(ox05b1sABmodeMutex[0].initialised, 1);
      EXPECT_EQ(Ox05b1s_IsiReleaseIss(first), RET_SUCCESS);
      EXPECT_EQ(Ox05b1s_IsiReleaseIss(second), RET_SUCCESS);  // released open: the lock goes too
      EXPECT_EQ(ox05b1sABmodeMutex[0].initialised, 0);
    });
  }
}

// Each pipe keeps its own link state: instances on other pipes bring their links up, however
// many were created before, and a pipe whose instances were all released brings it up again.
TEST_F(Ox05b1s, EveryPipeBringsItsLinkUp) {
  board();
  rtosRunAsTask([&] {
    std::vector<IsiSensorHandle_t> handles;
    // Pipe 0 comes twice, so the list holds both a shared link and links of their own. Every
    // handle is then read through, which a link left down would not survive.
    for (uint32_t pipe : {0u, 0u, 1u, 2u, 3u}) handles.push_back(create(pipe));
    uint16_t v = 0;
    for (IsiSensorHandle_t h : handles) {
      ASSERT_NE(h, nullptr);
      EXPECT_EQ(Ox05b1s_IsiReadRegIss(h, 0x300a, &v), RET_SUCCESS);
      EXPECT_EQ(v, 0x58);
    }
    for (IsiSensorHandle_t h : handles) EXPECT_EQ(Ox05b1s_IsiReleaseIss(h), RET_SUCCESS);
    // Cleared after the releases: any transfer seen next must come from the new Create on pipe 3,
    // which shows that the pipe forgot its earlier link.
    soc_i2c_log_clear();
    IsiSensorHandle_t again = create(3);
    EXPECT_FALSE(log().empty());
    EXPECT_EQ(Ox05b1s_IsiReadRegIss(again, 0x300a, &v), RET_SUCCESS);
    EXPECT_EQ(Ox05b1s_IsiReleaseIss(again), RET_SUCCESS);
  });
}

// The pair committing from two threads: one instance's group brackets never interleave with
// the other's.
TEST_F(Ox05b1s, ABPairFromTwoThreads) {
  board();
  rtosRunAsTask([&] {
    struct Worker {
      IsiSensorHandle_t h;
      RESULT failed;
      osEvent done;
    } workers[2] = {{create(0), RET_SUCCESS, {}}, {create(0), RET_SUCCESS, {}}};
    ASSERT_EQ(Ox05b1s_IsiOpenIss(workers[0].h, 1), RET_SUCCESS);
    ASSERT_EQ(Ox05b1s_IsiOpenIss(workers[1].h, 2), RET_SUCCESS);
    // Open writes group brackets of its own from the start-up list, so the log is emptied before
    // the threads begin and holds nothing but their commits.
    soc_i2c_log_clear();
    osThread threads[2] = {};
    for (int i = 0; i < 2; i++) {
      ASSERT_EQ(osEventInit(&workers[i].done, 0, 0), OSLAYER_OK);
      threads[i].name = "commits";
      threads[i].stackSize = 4096;
      ASSERT_EQ(osThreadCreate(&threads[i],
                               [](void *arg) {
                                 auto *w = static_cast<Worker *>(arg);
                                 for (int n = 0; n < 40; n++) {
                                   float t = 0.001f * static_cast<float>(n + 1), a = 2.0f, d = 1.0f;
                                   // Results are gathered with OR and checked after the join, so
                                   // the worker finishes all 40 rounds and signals its event even
                                   // if a call fails.
                                   w->failed |= Ox05b1s_IsiSetIntTimeIss(w->h, &t);
                                   w->failed |= Ox05b1s_IsiSetAGainIss(w->h, &a);
                                   w->failed |= Ox05b1s_IsiSetDGainIss(w->h, &d);
                                 }
                                 osEventSignal(&w->done);
                               },
                               &workers[i]),
                OSLAYER_OK);
    }
    for (Worker &w : workers) ASSERT_EQ(osEventTimedWait(&w.done, 60000), OSLAYER_OK);
    // The signal is the worker's last statement, but the thread may still be inside that call.
    // Waiting for the thread itself comes before the event is destroyed.
    for (osThread &t : threads) osThreadWait(&t);
    for (Worker &w : workers) osEventDestroy(&w.done);
    EXPECT_EQ(workers[0].failed, RET_SUCCESS);
    EXPECT_EQ(workers[1].failed, RET_SUCCESS);
    // Replays the log as a small state machine: open holds the group now open, or -1 between
    // brackets.
    int open = -1;
    unsigned brackets = 0;
    for (const Transfer &t : sensor_writes()) {
      // Values 0 and 1 open a group. The closing values are 0x10 and 0x11, whose lowest bit is the
      // group number, so they can be matched with the one open.
      if (t.reg == 0x3208 && t.first < 2) {
        EXPECT_EQ(open, -1) << "a group opened inside another";
        open = t.first;
      } else if (t.reg == 0x3208) {
        EXPECT_EQ(open, t.first & 1) << "a group closed that was not open";
        open = -1;
        brackets++;
      } else {
        // A write between brackets, or a 0x4813 marker naming the other group, would mean that the
        // two threads' commits got mixed.
        EXPECT_NE(open, -1) << "an exposure write outside a group";
        if (t.reg == 0x4813) {
          EXPECT_EQ(t.first, open);
        }
      }
    }
    // Two threads with 40 commits each. The count also catches commits that went missing, which
    // the replay alone would not notice.
    EXPECT_EQ(brackets, 80u);
    for (Worker &w : workers) {
      EXPECT_EQ(Ox05b1s_IsiCloseIss(w.h), RET_SUCCESS);
      EXPECT_EQ(Ox05b1s_IsiReleaseIss(w.h), RET_SUCCESS);
    }
  });
}

}  // namespace

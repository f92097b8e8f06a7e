// The OX08B40 driver on its sensor model: start-up lists, the exposure split at the held
// ratios, gains, frame rate, white balance, black level and test pattern, checked on the
// model's registers.
#include <math.h>

#include "driver_fixture.h"
#include "ox08b40.h"

namespace {

// Seconds per line in mode 0. Index 0 serves exposures 0 and 1, index 1 serves exposure 2 and
// index 2 serves exposure 3, so the index is not the exposure number. Mode 1 has its own line
// time, 9.664e-05 s for exposure 0.
constexpr float kLine0[3] = {4.48e-05f, 2.16e-05f, 2.14e-05f};

class Ox08b40 : public driver_test::Drivers {
 protected:
  void board() { board_at(0x6c, SOC_I2C_SENSOR_OX08B40); }
  // Calls board() before each run, so a test that loops over modes sets up the model again for
  // each one. A failed ASSERT inside body returns from body alone, and the loop around it still
  // goes on to its next case.
  template <class Fn>
  void opened(uint32_t mode, Fn body) {
    board();
    run_opened({Ox08b40_IsiCreateIss, Ox08b40_IsiCheckConnectionIss, Ox08b40_IsiOpenIss, Ox08b40_IsiReleaseIss},
               mode, body);
  }
  // Uses EXPECT because ASSERT needs a function returning void. A failed call is reported, and the
  // test goes on with whatever i holds.
  static IsiSensorAeBaseInfo_t info(IsiSensorHandle_t h) {
    IsiSensorAeBaseInfo_t i = {};
    EXPECT_EQ(Ox08b40_pIsiGetAeBaseInfoIss(h, &i), RET_SUCCESS);
    return i;
  }
};

// Counts the sleep and end entries within each list's stated length. The 8M list has no end
// marker, so anything walking it must stop on the entry count.
TEST_F(Ox08b40, ListsKeepTheirStructure) {
  struct Case {
    const IsiRegTableEntry_t *list;
    uint32_t entries;
    unsigned sleeps, ends;
  } cases[] = {{Ox08b40_mipi4lane_8M_native4dol_init, OX08B40_INIT_ENTRIES_8M, 1, 0},
               {Ox08b40_mipi4lane_binning1080p_native4dol_init, OX08B40_INIT_ENTRIES_BINNING, 0, 1}};
  for (const Case &c : cases) {
    unsigned sleeps = 0, ends = 0;
    for (uint32_t i = 0; i < c.entries; i++) {
      sleeps += c.list[i].reg == ISI_REG_SLEEP;
      ends += c.list[i].reg == ISI_REG_END;
    }
    EXPECT_EQ(sleeps, c.sleeps);
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(c.list[0].reg, 0x0103);
  }
  // The 8M list ends on a register write, at the last index. The binning list's count includes its
  // end marker, so its register write is looked for one entry earlier.
  EXPECT_EQ(Ox08b40_mipi4lane_8M_native4dol_init[OX08B40_INIT_ENTRIES_8M - 1].reg, 0x040e);
  EXPECT_EQ(Ox08b40_mipi4lane_binning1080p_native4dol_init[OX08B40_INIT_ENTRIES_BINNING - 2].reg, 0x507b);
}

// No setter runs here, so every value read back is what opening the mode left behind. In mode 0,
// exposure 0 is 0x0174 = 372 lines of 4.48e-05 s, about 16.7 ms.
TEST_F(Ox08b40, OpenReadsTheExposuresRatiosAndWhiteBalanceBack) {
  struct Case {
    uint32_t mode, lineLength, frameLength, t0, t3;
    float lt0, again0;
  } cases[] = {{0, 0x0600, 0x0466, 0x0174, 2, 4.48e-05f, 15.5f}, {1, 0x0970, 0x046a, 0x00bb, 1, 9.664e-05f, 1.0f}};
  for (const Case &c : cases)
    opened(c.mode, [&](IsiSensorHandle_t h) {
      EXPECT_EQ(be(0, 0x380c, 2), c.lineLength);
      EXPECT_EQ(be(0, 0x380e, 2), c.frameLength);
      float t[4] = {}, a[4] = {};
      ASSERT_EQ(Ox08b40_IsiGetIntTimeIss(h, t), RET_SUCCESS);
      ASSERT_EQ(Ox08b40_IsiGetAGainIss(h, a), RET_SUCCESS);
      EXPECT_FLOAT_EQ(t[0], static_cast<float>(c.t0) * c.lt0);
      EXPECT_FLOAT_EQ(t[1], t[0]);
      EXPECT_FLOAT_EQ(a[0], c.again0);
      const IsiSensorAeBaseInfo_t i = info(h);
      EXPECT_FLOAT_EQ(i.convGainRatio, 3.3f);
      EXPECT_EQ(i.nativeMode, ISI_SENSOR_NATIVE_DCG_SPD_VS);
      // The top of the range is the analogue limit times the digital limit: 15.5 * 15.99 =
      // 247.845.
      EXPECT_FLOAT_EQ(i.gainRange[0].max, 15.5f * 15.99f);
      // Exposures 0 and 1 last equally long, so time cancels out of their ratio and leaves the
      // gains and the conversion gain. The next two ratios include the times and weight exposures
      // 1 and 3 by 10.
      EXPECT_FLOAT_EQ(i.curRatio[0], i.curGainHdr[0] * 3.3f / i.curGainHdr[1]);
      EXPECT_FLOAT_EQ(i.curRatio[1], t[1] * 10 * i.curGainHdr[1] / (t[2] * i.curGainHdr[2]));
      EXPECT_FLOAT_EQ(i.curRatio[2], t[2] * i.curGainHdr[2] / (t[3] * 10 * i.curGainHdr[3]));
      IsiSensorWb_t wb = {};
      ASSERT_EQ(Ox08b40_IsiGetWBIss(h, &wb), RET_SUCCESS);
      EXPECT_FLOAT_EQ(wb.bGain, 1.0f);
      IsiSensorTpg_t tpg = {};
      ASSERT_EQ(Ox08b40_IsiGetTpgIss(h, &tpg), RET_SUCCESS);
      EXPECT_EQ(tpg.enable, 1u);
      EXPECT_EQ(tpg.pattern, 0x0fu);
      IsiSensorCaps_t caps = {};
      ASSERT_EQ(Ox08b40_IsiGetCapsIss(h, &caps), RET_SUCCESS);
      EXPECT_EQ(caps.bayerPattern, ISI_BPAT_BGGR);
      EXPECT_EQ(caps.dataFormat, 10u);
    });
}

TEST_F(Ox08b40, ModesIdentityAndState) {
  board();
  // Altered before the driver is created, so that the connection check below has to fail.
  poke(0, 0x300b, {0x09});
  // Runs by hand instead of through opened(), because these checks need a handle that has not been
  // opened.
  rtosRunAsTask([&] {
    IsiSensorHandle_t h = nullptr;
    EXPECT_EQ(Ox08b40_IsiCreateIss(nullptr, &h), RET_NULL_POINTER);
    IsiSensorInstanceConfig_t c = config(0);
    ASSERT_EQ(Ox08b40_IsiCreateIss(&c, &h), RET_SUCCESS);
    EXPECT_EQ(Ox08b40_IsiCheckConnectionIss(h), RET_FAILURE);
    // Streaming and the test pattern are refused until a mode is open.
    EXPECT_EQ(Ox08b40_IsiSetStreamingIss(h, 1), RET_WRONG_STATE);
    EXPECT_EQ(Ox08b40_IsiSetTpgIss(h, IsiSensorTpg_t{1, 0}), RET_WRONG_STATE);
    EXPECT_EQ(Ox08b40_IsiOpenIss(nullptr, 0), RET_WRONG_HANDLE);
    // Modes 0 and 1 exist. Opening index 2 reports a null pointer, while enumerating the same
    // index reports out of range, so callers can't expect one code for both.
    EXPECT_EQ(Ox08b40_IsiOpenIss(h, 2), RET_NULL_POINTER);
    IsiSensorEnumMode_t e = {};
    e.index = 2;
    EXPECT_EQ(Ox08b40_IsiEnumModeIss(h, &e), RET_OUT_OF_RANGE);
    e.index = 1;
    ASSERT_EQ(Ox08b40_IsiEnumModeIss(h, &e), RET_SUCCESS);
    EXPECT_EQ(e.mode.width, 1920u);
    EXPECT_EQ(Ox08b40_IsiGetModeIss(h, nullptr), RET_WRONG_HANDLE);
    IsiSensorExpandCurve_t curve = {};
    // A marker value: it must survive the call, which shows that success here does not mean this
    // entry was filled in.
    curve.x[3] = 7;
    EXPECT_EQ(Ox08b40_IsiGetExpandCurveIss(h, &curve), RET_SUCCESS);
    EXPECT_EQ(curve.x[3], 7u);
    IsiSensorIspStatus_t s = {};
    ASSERT_EQ(Ox08b40_IsiGetIspStatusIss(h, &s), RET_SUCCESS);
    EXPECT_EQ(s.useSensorBLC, 1u);
    EXPECT_EQ(s.useAWBMode, ISI_USE_ISP_WB_GAIN);
    EXPECT_EQ(Ox08b40_IsiReleaseIss(h), RET_SUCCESS);
  });
}

// Exposures 2 and 3 follow exposure 0 at the ratios held; exposure 3 keeps at least one line
// and no ratio turns into a division by zero.
TEST_F(Ox08b40, IntegrationTimeSplit) {
  const float nan = NAN;
  struct Case {
    float t;
    // Lines expected for exposure 0, rounded to nearest: 0.005 / 4.48e-05 = 111.6 gives 112. Zero,
    // NaN and minus infinity give the minimum of 2. Too long a request gives 1112, which is the
    // frame of 1126 lines less 13 and less one line for exposure 3.
    uint32_t lines;
  } cases[] = {{0.01f, 223}, {0.005f, 112}, {1.0f, 1112}, {nan, 2}, {-INFINITY, 2}, {INFINITY, 1112}, {0.0f, 2}};
  opened(0, [&](IsiSensorHandle_t h) {
    for (Case c : cases) {
      // Taken before the write, because the split uses the ratios held until then; rounding to
      // whole lines changes them afterwards.
      const IsiSensorAeBaseInfo_t before = info(h);
      ASSERT_EQ(Ox08b40_IsiSetIntTimeIss(h, &c.t), RET_SUCCESS) << c.t;
      EXPECT_EQ(be(0, 0x3501, 2), c.lines) << c.t;
      float t[4] = {};
      ASSERT_EQ(Ox08b40_IsiGetIntTimeIss(h, t), RET_SUCCESS);
      EXPECT_FLOAT_EQ(t[0], static_cast<float>(c.lines) * kLine0[0]) << c.t;
      const uint32_t lines2 = be(0, 0x3541, 2), lines3 = be(0, 0x35c1, 2);
      EXPECT_FLOAT_EQ(t[2], static_cast<float>(lines2) * kLine0[1]) << c.t;
      EXPECT_FLOAT_EQ(t[3], static_cast<float>(lines3) * kLine0[2]) << c.t;
      EXPECT_GE(lines3, 1u) << c.t;
      EXPECT_LE(lines3, 35u) << c.t;
      // Exposure 2 is where the held ratio puts it, within a line.
      const float g1 = before.curGainHdr[1], g2 = before.curGainHdr[2];
      // The formula for ratio 1 solved for exposure 2's time.
      const float want2 = t[1] * 10 * g1 / before.curRatio[1] / g2;
      // At either limit the line count is clamped and no longer follows the ratio, so only values
      // strictly between are compared.
      if (lines2 > 2 && lines2 < 1113) {
        EXPECT_NEAR(t[2], want2, kLine0[1]) << c.t;
      }
      const IsiSensorAeBaseInfo_t after = info(h);
      for (float r : after.curRatio) {
        EXPECT_TRUE(isfinite(r)) << c.t;
        EXPECT_GT(r, 0.0f) << c.t;
      }
      // The new ratio comes from the times really applied after rounding, not from the one
      // requested. The gains taken before still hold, since only the time was set.
      EXPECT_FLOAT_EQ(after.curRatio[2], t[2] * g2 / (t[3] * 10 * before.curGainHdr[3])) << c.t;
    }
  });
}

TEST_F(Ox08b40, GainRegisters) {
  const float nan = NAN;
  // The two bytes hold the gain in 1/256 steps: 2.5 is 0x0280, and the limit 15.5 is 0x0f80. NaN
  // falls back to 1.0.
  struct AGain {
    float g;
    std::vector<uint8_t> bytes;
    float applied;
  } agains[] = {{2.5f, {0x02, 0x80}, 2.5f}, {20.0f, {0x0f, 0x80}, 15.5f}, {nan, {0x01, 0x00}, 1.0f}};
  // The gain is held in 1/1024 steps: whole part, eight bits, then two bits at the top of the
  // third byte. 15.99 * 1024 = 16373.76 rounds to 16374 = 15 * 1024 + 0xfd * 4 + 2, hence 0x0f,
  // 0xfd, 0x80. Unlike the analogue setter, this one hands the limited value back to the caller.
  struct DGain {
    float g;
    std::vector<uint8_t> bytes;
    float caller;
  } dgains[] = {{1.5f, {0x01, 0x80, 0x00}, 1.5f},
                {20.0f, {0x0f, 0xfd, 0x80}, 15.99f},
                {0.5f, {0x01, 0x00, 0x00}, 1.0f},
                {nan, {0x01, 0x00, 0x00}, 1.0f}};
  // In exposure order, not address order: 0x3548 belongs to exposure 2, whose time is at 0x3541.
  // Each digital gain starts two bytes after the analogue one.
  const uint32_t regs[4] = {0x3508, 0x3588, 0x3548, 0x35c8};
  opened(0, [&](IsiSensorHandle_t h) {
    for (const AGain &c : agains) {
      float g = c.g;
      ASSERT_EQ(Ox08b40_IsiSetAGainIss(h, &g), RET_SUCCESS) << c.g;
      EXPECT_TRUE(g == c.g || isnan(c.g)) << "the analogue request is not handed back";
      for (uint32_t reg : regs) EXPECT_EQ(peek(0, reg, 2), c.bytes) << c.g << " " << reg;
      float got[4] = {};
      ASSERT_EQ(Ox08b40_IsiGetAGainIss(h, got), RET_SUCCESS);
      for (float v : got) EXPECT_FLOAT_EQ(v, c.applied) << c.g;
    }
    // Must follow the analogue loop, whose last row leaves that gain at 1.0; the total gain
    // checked below relies on it.
    for (const DGain &c : dgains) {
      float g = c.g;
      ASSERT_EQ(Ox08b40_IsiSetDGainIss(h, &g), RET_SUCCESS) << c.g;
      EXPECT_FLOAT_EQ(g, c.caller) << c.g;
      for (uint32_t reg : regs) EXPECT_EQ(peek(0, reg + 2, 3), c.bytes) << c.g << " " << reg;
      const IsiSensorAeBaseInfo_t i = info(h);
      // Compared with the value in the registers, which can differ slightly from the caller's:
      // 16374 / 1024 is 15.99023, not 15.99.
      EXPECT_FLOAT_EQ(i.curGainHdr[0], 1.0f * static_cast<float>(be(0, 0x350a, 1) * 1024 + be(0, 0x350b, 1) * 4 +
                                                                  (be(0, 0x350c, 1) >> 6)) /
                                           1024.0f)
          << c.g;
    }
  });
}

// The timing value within its 16 bits: lower rates write its largest value.
TEST_F(Ox08b40, FrameRate) {
  // Rates are in thousandths of a frame per second. The mode 0 rows within range fit value = 71910
  // / fps - 1178: at 15 fps, 4794 - 1178 = 3616. At the 1 fps floor this would be 70732, more than
  // 16 bits hold, so 0xffff is written while the rate reads back as 1000.
  struct Case {
    uint32_t mode, asked, fps, value;
  } cases[] = {{0, 30000, 30000, 1219}, {0, 15000, 15000, 3616}, {0, 60000, 30000, 1219},
               {0, 1200, 1200, 58747},  {0, 500, 1000, 0xffff},  {1, 30000, 1000, 1219},
               {1, 500, 1000, 1219}};
  for (const Case &c : cases)
    opened(c.mode, [&](IsiSensorHandle_t h) {
      ASSERT_EQ(Ox08b40_IsiSetFpsIss(h, c.asked), RET_SUCCESS) << c.asked;
      EXPECT_EQ(be(0, 0x380c, 2), c.value) << c.asked;
      uint32_t fps = 0;
      ASSERT_EQ(Ox08b40_IsiGetFpsIss(h, &fps), RET_SUCCESS);
      EXPECT_EQ(fps, c.fps);
      // The longest exposure 0 follows the frame less exposure 3's lines.
      const IsiSensorAeBaseInfo_t i = info(h);
      // These are the frame lengths 0x0466 and 0x046a seen after opening. The rate changes the
      // value at 0x380c, yet the limit is still expected in the mode's original line time.
      const uint32_t frame = c.mode == 0 ? 1126 : 1130, vs = be(0, 0x35c1, 2);
      EXPECT_FLOAT_EQ(i.intTimeRange[0].max,
                      static_cast<float>(frame - vs - 13) * (c.mode == 0 ? kLine0[0] : 9.664e-05f));
    });
}

TEST_F(Ox08b40, WhiteBalanceBlackLevelAndTestPattern) {
  const float nan = NAN;
  // Gains are in 1/1024 steps and stored in reverse order of the struct: the last member, 2.0,
  // comes first as 0x0800. NaN, negative and zero gains become 0 rather than 1.0, and infinity
  // becomes 0x7fff.
  struct Case {
    IsiSensorWb_t wb;
    std::vector<uint8_t> block;
  } cases[] = {{{1.0f, 1.5f, 1.75f, 2.0f}, {0x08, 0x00, 0x07, 0x00, 0x06, 0x00, 0x04, 0x00}},
               {{40.0f, 1.0f, 1.0f, 1.0f}, {0x04, 0x00, 0x04, 0x00, 0x04, 0x00, 0x20, 0x00}},
               {{nan, -1.0f, INFINITY, 0.0f}, {0x00, 0x00, 0x7f, 0xff, 0x00, 0x00, 0x00, 0x00}}};
  opened(0, [&](IsiSensorHandle_t h) {
    for (const Case &c : cases) {
      ASSERT_EQ(Ox08b40_IsiSetWBIss(h, &c.wb), RET_SUCCESS);
      for (uint32_t block : {0x5280u, 0x5480u, 0x5680u, 0x5880u}) EXPECT_EQ(peek(0, block, 8), c.block) << block;
    }
    IsiSensorWb_t got = {};
    // Written again because the loop ended on the row of non-finite gains.
    const IsiSensorWb_t wb = {1.0f, 1.5f, 1.75f, 2.0f};
    ASSERT_EQ(Ox08b40_IsiSetWBIss(h, &wb), RET_SUCCESS);
    ASSERT_EQ(Ox08b40_IsiGetWBIss(h, &got), RET_SUCCESS);
    EXPECT_FLOAT_EQ(got.grGain, 1.5f);
    // Only the first level, 64 = 0x0040, reaches the registers, in all four places. The 300 read
    // back below therefore can't come from them; the driver returns the levels it was given.
    const IsiSensorBlc_t blc = {{64, 100, 200, 300}};
    ASSERT_EQ(Ox08b40_IsiSetBlcIss(h, &blc), RET_SUCCESS);
    EXPECT_EQ(peek(0, 0x4026, 8), (std::vector<uint8_t>{0x00, 0x40, 0x00, 0x40, 0x00, 0x40, 0x00, 0x40}));
    IsiSensorBlc_t back = {};
    ASSERT_EQ(Ox08b40_IsiGetBlcIss(h, &back), RET_SUCCESS);
    EXPECT_EQ(back.level[3], 300u);
    ASSERT_EQ(Ox08b40_IsiSetTpgIss(h, IsiSensorTpg_t{1, 3}), RET_SUCCESS);
    EXPECT_EQ(peek(0, 0x5004, 4), (std::vector<uint8_t>{0x1f, 0x1f, 0x1f, 0x1f}));
    for (uint32_t reg : {0x5240u, 0x5440u, 0x5640u, 0x5840u}) EXPECT_EQ(peek(0, reg, 1)[0], 1) << reg;
    ASSERT_EQ(Ox08b40_IsiSetTpgIss(h, IsiSensorTpg_t{0, 0}), RET_SUCCESS);
    IsiSensorTpg_t tpg = {};
    ASSERT_EQ(Ox08b40_IsiGetTpgIss(h, &tpg), RET_SUCCESS);
    EXPECT_EQ(tpg.enable, 0u);
  });
}

// Over 100 frames every written exposure applies exactly the mode's delay later; the counter
// moves only while streaming.
TEST_F(Ox08b40, WrittenExposureAppliesItsDelayLater) {
  opened(0, [&](IsiSensorHandle_t h) {
    const int sensor = devices_.sensor[0];
    IsiSensorMode_t m = {};
    ASSERT_EQ(Ox08b40_IsiGetModeIss(h, &m), RET_SUCCESS);
    const uint32_t delay = m.aeInfo.intTimeDelayFrame;
    ASSERT_EQ(delay, 2u);
    const uint32_t start = be(0, 0x4620, 4);
    // A frame before streaming starts must leave the counter where it was.
    ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
    EXPECT_EQ(be(0, 0x4620, 4), start);
    ASSERT_EQ(Ox08b40_IsiSetStreamingIss(h, 1), RET_SUCCESS);
    std::vector<std::array<float, 4>> times;
    std::vector<float> gains;
    for (uint32_t n = 0; n < 100; n++) {
      // Neighbouring frames differ by more than four lines of exposure 0, and all 100 gains are
      // distinct, so a delay wrong by one frame can't pass. The values stay within limits: at most
      // 0.0118 s and a gain of 13.375, and steps of 0.125 are exact in the registers.
      float t = 0.002f + 0.0002f * static_cast<float>(n % 50);
      float a = 1.0f + 0.125f * static_cast<float>(n % 100), d = 1.0f;
      ASSERT_EQ(Ox08b40_IsiSetIntTimeIss(h, &t), RET_SUCCESS);
      ASSERT_EQ(Ox08b40_IsiSetAGainIss(h, &a), RET_SUCCESS);
      ASSERT_EQ(Ox08b40_IsiSetDGainIss(h, &d), RET_SUCCESS);
      // The getter reports the time just written, rounded to lines, not the one the sensor is
      // applying. That rounded time is what must turn up later.
      std::array<float, 4> got = {};
      ASSERT_EQ(Ox08b40_IsiGetIntTimeIss(h, got.data()), RET_SUCCESS);
      times.push_back(got);
      gains.push_back(a);
      ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
      SocI2cSensorExposure e = {};
      ASSERT_EQ(soc_i2c_sensor_exposure(sensor, &e), 0);
      // With a delay of 2, frames 0 and 1 still run on exposures from before the loop; frame 2 is
      // the first to show write 0.
      if (n < delay) continue;
      EXPECT_FLOAT_EQ(e.int_time_s[0], times[n - delay][0]) << n;
      EXPECT_FLOAT_EQ(e.int_time_s[2], times[n - delay][2]) << n;
      EXPECT_FLOAT_EQ(e.int_time_s[3], times[n - delay][3]) << n;
      // Gains are held to the same delay as the times, so both parts of one write take effect in
      // the same frame.
      EXPECT_FLOAT_EQ(e.again[0], gains[n - delay]) << n;
      EXPECT_FLOAT_EQ(e.again[3], gains[n - delay]) << n;
    }
    ASSERT_EQ(Ox08b40_sensor_framecount(h), RET_SUCCESS);
    EXPECT_EQ(g_Sensor_frame_count, start + 100);
    // Closing also stops the stream, so the next frame must not advance the counter.
    ASSERT_EQ(Ox08b40_IsiCloseIss(h), RET_SUCCESS);
    ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
    EXPECT_EQ(be(0, 0x4620, 4), start + 100);
  });
}

}  // namespace

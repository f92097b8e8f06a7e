// The OX03F10 driver on its sensor model: start-up lists, the four-exposure split, exposure and
// gain registers, frame rate, white balance, black level, test pattern and expand curve,
// checked on the model's registers.
#include <math.h>

#include "driver_fixture.h"
#include "ox03f10.h"

namespace {

// Duration of one sensor line in seconds. Expected times are written as a line count times this,
// so 496 lines come to about 0.0200 s.
constexpr float kLine = 4.035e-05f;

class Ox03f10 : public driver_test::Drivers {
 protected:
  // Kept apart from opened() so that a test can change the model's registers before the driver
  // first talks to it, as ModesIdentityAndState does.
  void board() { board_at(0x6c, SOC_I2C_SENSOR_OX03F10); }
  // A created, connected and opened sensor on pipe 0; the body runs as a kernel task.
  template <class Fn>
  void opened(uint32_t mode, Fn body) {
    board();
    run_opened({Ox03f10_IsiCreateIss, Ox03f10_IsiCheckConnectionIss, Ox03f10_IsiOpenIss, Ox03f10_IsiReleaseIss},
               mode, body);
  }
};

// Walks the raw register tables without a sensor. The entry counts come from the header constants,
// so a table that grows or shrinks without its constant fails here on the position of the end
// marker.
TEST_F(Ox03f10, ListsKeepTheirStructure) {
  struct Case {
    const IsiRegTableEntry_t *list;
    uint32_t entries;
  } cases[] = {{Ox03f10_mipi4lane_1080p_native4dol_init, OX03F10_INIT_ENTRIES_1080P},
               {Ox03f10_mipi4lane_1080p_native4dol_1280_720_init, OX03F10_INIT_ENTRIES_SMALL},
               {Ox03f10_mipi4lane_1080p_native4dol_640_480_init, OX03F10_INIT_ENTRIES_SMALL}};
  for (const Case &c : cases) {
    unsigned sleeps = 0, ends = 0;
    for (uint32_t i = 0; i < c.entries; i++) {
      // A sleep counts only with the value 100, so a changed delay fails the test just as a
      // missing one does.
      sleeps += c.list[i].reg == ISI_REG_SLEEP && c.list[i].value == 100;
      ends += c.list[i].reg == ISI_REG_END;
    }
    EXPECT_EQ(sleeps, 3u);
    // Together with the check on the last entry this rules out an end marker in the middle of a
    // list.
    EXPECT_EQ(ends, 1u);
    EXPECT_EQ(c.list[c.entries - 1].reg, ISI_REG_END);
    EXPECT_EQ(c.list[0].reg, 0x0103);
    EXPECT_EQ(c.list[c.entries - 3].reg, 0x3820);
  }
}

// Opens each mode in turn and compares the geometry and timing registers with the row, then checks
// that the driver's getters agree with what the start-up list left in the exposure and gain
// registers.
TEST_F(Ox03f10, OpenWritesTheModeAndReadsItsExposuresBack) {
  struct Case {
    uint32_t mode;
    uint32_t xStart, yStart, yEnd, width, height, lineLength;
    uint8_t hcgGain, mipi;
    uint32_t spdLines;
  } cases[] = {{0, 0, 4, 0x060b, 1920, 1080, 0x064e, 0x01, 0x1b, 0x0440},
               {1, 0x0140, 0x0190, 0x0488, 1280, 720, 0x1080, 0x02, 0x50, 0x0040},
               {2, 0x0280, 0x021c, 0x0438, 640, 480, 0x1080, 0x02, 0x50, 0x0040}};
  // A failing ASSERT_ returns from the lambda only, so the loop still goes on to the next mode.
  for (const Case &c : cases)
    opened(c.mode, [&](IsiSensorHandle_t h) {
      EXPECT_EQ(be(0, 0x3800, 2), c.xStart);
      EXPECT_EQ(be(0, 0x3802, 2), c.yStart);
      EXPECT_EQ(be(0, 0x3806, 2), c.yEnd);
      EXPECT_EQ(be(0, 0x3808, 2), c.width);
      EXPECT_EQ(be(0, 0x380a, 2), c.height);
      EXPECT_EQ(be(0, 0x380c, 2), c.lineLength);
      // The frame length is the same 816 lines in all three modes, although the line length
      // register differs.
      EXPECT_EQ(be(0, 0x380e, 2), 816u);
      EXPECT_EQ(peek(0, 0x4837, 1)[0], c.mipi);
      // Four 16-bit black levels, each 0x0040 after opening.
      EXPECT_EQ(peek(0, 0x4026, 8), (std::vector<uint8_t>{0, 0x40, 0, 0x40, 0, 0x40, 0, 0x40}));
      EXPECT_EQ(peek(0, 0x5004, 4), (std::vector<uint8_t>{0x1e, 0x1e, 0x1e, 0x1e}));
      float t[4] = {}, a[4] = {}, d[4] = {};
      ASSERT_EQ(Ox03f10_IsiGetIntTimeIss(h, t), RET_SUCCESS);
      ASSERT_EQ(Ox03f10_IsiGetAGainIss(h, a), RET_SUCCESS);
      ASSERT_EQ(Ox03f10_IsiGetDGainIss(h, d), RET_SUCCESS);
      EXPECT_FLOAT_EQ(t[0], 256 * kLine);
      EXPECT_FLOAT_EQ(t[1], 256 * kLine);
      // The start-up value is reported as it stands: in mode 0 it is 0x0440, or 1088 lines, which
      // is above the 496 lines that the setter allows for this exposure.
      EXPECT_FLOAT_EQ(t[2], static_cast<float>(c.spdLines) * kLine);
      EXPECT_FLOAT_EQ(t[3], 2 * kLine);
      EXPECT_FLOAT_EQ(a[0], static_cast<float>(c.hcgGain));
      EXPECT_FLOAT_EQ(d[0], 1.0f);
      IsiSensorAeBaseInfo_t info = {};
      ASSERT_EQ(Ox03f10_pIsiGetAeBaseInfoIss(h, &info), RET_SUCCESS);
      EXPECT_FLOAT_EQ(info.intTimeRange[0].min, 2 * kLine);
      EXPECT_FLOAT_EQ(info.intTimeRange[0].max, 496 * kLine);
      EXPECT_FLOAT_EQ(info.gainRange[0].max, 240.0f);
      EXPECT_FLOAT_EQ(info.curGainHdr[0], static_cast<float>(c.hcgGain));
      IsiSensorMode_t m = {};
      ASSERT_EQ(Ox03f10_IsiGetModeIss(h, &m), RET_SUCCESS);
      EXPECT_EQ(m.width, c.width);
      IsiSensorCaps_t caps = {};
      ASSERT_EQ(Ox03f10_IsiGetCapsIss(h, &caps), RET_SUCCESS);
      EXPECT_EQ(caps.dataFormat, 10u);
      EXPECT_EQ(caps.bayerPattern, ISI_BPAT_GRBG);
    });
}

// Covers the calls that must be refused and the state that survives a refusal. It creates the
// sensor itself instead of using opened(), because the wrong identity and the calls before opening
// are the point.
TEST_F(Ox03f10, ModesIdentityAndState) {
  board();
  // Changes the lowest byte of the identity, which is read back below as 0x580347. Creation still
  // succeeds, the connection check fails, and the revision getter reports whatever the registers
  // hold.
  poke(0, 0x300c, {0x47});
  rtosRunAsTask([&] {
    IsiSensorHandle_t h = nullptr;
    EXPECT_EQ(Ox03f10_IsiCreateIss(nullptr, &h), RET_NULL_POINTER);
    IsiSensorInstanceConfig_t c = config(0);
    EXPECT_EQ(Ox03f10_IsiCreateIss(&c, nullptr), RET_NULL_POINTER);
    ASSERT_EQ(Ox03f10_IsiCreateIss(&c, &h), RET_SUCCESS);
    EXPECT_EQ(Ox03f10_IsiCheckConnectionIss(h), RET_FAILURE);
    uint32_t id = 0;
    EXPECT_EQ(Ox03f10_IsiGetRevisionIss(h, &id), RET_SUCCESS);
    EXPECT_EQ(id, 0x580347u);
    // The sensor is created but not yet opened, so streaming and the test pattern are both
    // refused.
    EXPECT_EQ(Ox03f10_IsiSetStreamingIss(h, 1), RET_WRONG_STATE);
    EXPECT_EQ(Ox03f10_IsiSetTpgIss(h, IsiSensorTpg_t{1, 0}), RET_WRONG_STATE);
    IsiSensorEnumMode_t e = {};
    for (uint32_t i : {0u, 1u, 2u}) {
      e.index = i;
      ASSERT_EQ(Ox03f10_IsiEnumModeIss(h, &e), RET_SUCCESS);
      EXPECT_EQ(e.mode.index, i);
    }
    e.index = 3;
    EXPECT_EQ(Ox03f10_IsiEnumModeIss(h, &e), RET_OUT_OF_RANGE);
    // An unknown mode gives RET_NULL_POINTER here, unlike RET_OUT_OF_RANGE from the enumeration.
    // The requested index is stored all the same, as the mode getter then shows.
    EXPECT_EQ(Ox03f10_IsiOpenIss(h, 3), RET_NULL_POINTER);
    IsiSensorMode_t m = {};
    ASSERT_EQ(Ox03f10_IsiGetModeIss(h, &m), RET_SUCCESS);
    EXPECT_EQ(m.index, 3u);
    IsiSensor_t table = {};
    EXPECT_EQ(Ox03f10_IsiGetSensorIss(nullptr), RET_NULL_POINTER);
    ASSERT_EQ(Ox03f10_IsiGetSensorIss(&table), RET_SUCCESS);
    EXPECT_STREQ(table.pszName, "Ox03f10");
    EXPECT_NE(table.pIsiExcuteExpControlIss, nullptr);
    // The table leaves these two entries null, so a caller has to test them before calling through
    // them.
    EXPECT_EQ(table.pIsiSetIRLightExpIss, nullptr);
    EXPECT_EQ(table.pIsiGetOtpDataIss, nullptr);
    EXPECT_EQ(Ox03f10_IsiReleaseIss(h), RET_SUCCESS);
  });
}

// Feeds one time and one gain to the exposure control and checks the four exposures it derives.
// Below the limits, exposure 1 gets a third of the gain, exposure 2 gets 4.25 times that and
// exposure 3 the same as exposure 1: a gain of 6 gives 6, 2, 8.5 and 2.
TEST_F(Ox03f10, ExposureSplit) {
  const float nan = NAN;
  // The first three times are capped at 496 lines, while the fourth is the request divided by
  // 240.964. The division uses the uncapped request: 0.030 s gives about 0.000125 s even though
  // the other three stop at about 0.0200 s. The fourth has its own range of 1 to 31 lines, and
  // each analog gain stops at 15.5.
  struct Case {
    float time, gain;
    float times[4], again[4];
  } cases[] = {
      {0.010f, 6.0f, {0.010f, 0.010f, 0.010f, 0.010f / 240.964f}, {6.0f, 2.0f, 8.5f, 2.0f}},
      {0.015f, 3.0f, {0.015f, 0.015f, 0.015f, 0.015f / 240.964f}, {3.0f, 1.0f, 4.25f, 1.0f}},
      {0.030f, 60.0f, {496 * kLine, 496 * kLine, 496 * kLine, 0.030f / 240.964f}, {15.5f, 15.5f, 15.5f, 15.5f}},
      // Not a number: the shortest exposure at the lowest gains.
      {nan, nan, {2 * kLine, 2 * kLine, 2 * kLine, kLine}, {1.0f, 1.0f, 4.25f, 1.0f}},
      {INFINITY, INFINITY, {496 * kLine, 496 * kLine, 496 * kLine, 31 * kLine}, {15.5f, 15.5f, 15.5f, 15.5f}},
  };
  opened(0, [&](IsiSensorHandle_t h) {
    for (const Case &c : cases) {
      IsiSensorExpParam_t in = {}, out = {};
      in.intTime[0] = c.time;
      in.aGain[0] = c.gain;
      in.dGain[0] = 1.0f;
      ASSERT_EQ(Ox03f10_IsiExcuteExpControlIss(h, &in, &out), RET_SUCCESS) << c.time;
      for (unsigned e = 0; e < 4; e++) {
        // The tolerance is a small fraction of one line, so an error of a whole line cannot pass.
        EXPECT_NEAR(out.intTime[e], c.times[e], 1e-7f) << c.time << " exposure " << e;
        EXPECT_FLOAT_EQ(out.aGain[e], c.again[e]) << c.time << " exposure " << e;
        EXPECT_FLOAT_EQ(out.dGain[e], 1.0f) << c.time << " exposure " << e;
      }
      EXPECT_FLOAT_EQ(out.ispDGain, 1.0f);
    }
    IsiSensorExpParam_t p = {};
    EXPECT_EQ(Ox03f10_IsiExcuteExpControlIss(h, nullptr, &p), RET_NULL_POINTER);
  });
}

// Checks how requested times and gains turn into register codes, and that the getters report the
// quantised value and not the request.
TEST_F(Ox03f10, IntegrationTimeAndGainRegisters) {
  const float nan = NAN;
  // Times are cut down to whole lines: 0.010 s / 4.035e-05 s is 247.8, so 247 is written. The
  // longest DCG time is the frame length less the VS lines less 13: 816 - 1 - 13 = 802, or 816 -
  // 31 - 13 = 772 after a VS exposure of 31 lines. NaN and negative infinity fall to the minimum.
  struct Time {
    float t[4];
    uint32_t dcg, spd, vs, maxDcg;
  } times[] = {
      {{0.010f, 0.010f, 0.010f, 0.0001f}, 247, 247, 1, 802},
      {{0.010f, 0, 0.005f, 0.0}, 247, 123, 1, 802},
      {{1.0f, 0, 1.0f, 1.0f}, 802, 496, 31, 772},  // the maximum follows the last VS lines
      {{nan, nan, -INFINITY, nan}, 2, 2, 1, 802},
  };
  // Gain codes count sixteenths and are cut down: 2.03 * 16 = 32.48 gives 32, reported as 2.0. The
  // range is 1.0 to 15.5 (codes 16 to 248), except that the third exposure starts at 4.25 (code
  // 68). NaN gives the minimum.
  struct AGain {
    float g[4];
    uint32_t codes[4];
    float reported[4];
  } agains[] = {{{20.0f, 0.5f, 1.0f, 2.03f}, {248, 16, 68, 32}, {15.5f, 1.0f, 4.25f, 2.0f}},
                {{nan, INFINITY, 5.0f, 1.5f}, {16, 248, 80, 24}, {1.0f, 15.5f, 5.0f, 1.5f}}};
  // Indexed by exposure number, which is not address order: exposure 1 is at 0x3588 and exposure 2
  // at 0x3548.
  const uint16_t gainReg[4] = {0x3508, 0x3588, 0x3548, 0x35c8};
  opened(0, [&](IsiSensorHandle_t h) {
    // The rows depend on order, because the DCG limit comes from the VS lines written by the call
    // before. The second request in each pass sets a short VS time again, so the next row starts
    // from the limit of 802.
    for (Time c : times) {
      ASSERT_EQ(Ox03f10_IsiSetIntTimeIss(h, c.t), RET_SUCCESS) << c.t[0];
      EXPECT_EQ(be(0, 0x3501, 2), c.dcg) << c.t[0];
      EXPECT_EQ(be(0, 0x3541, 2), c.spd) << c.t[0];
      EXPECT_EQ(be(0, 0x35c1, 2), c.vs) << c.t[0];
      float got[4] = {};
      ASSERT_EQ(Ox03f10_IsiGetIntTimeIss(h, got), RET_SUCCESS);
      EXPECT_FLOAT_EQ(got[0], static_cast<float>(c.dcg) * kLine);
      EXPECT_FLOAT_EQ(got[3], static_cast<float>(c.vs) * kLine);
      // The next DCG request above the new maximum is held at it.
      float longest[4] = {1.0f, 0, 0.001f, 0.0001f};
      ASSERT_EQ(Ox03f10_IsiSetIntTimeIss(h, longest), RET_SUCCESS);
      EXPECT_EQ(be(0, 0x3501, 2), c.maxDcg) << c.t[0];
    }
    for (const AGain &row : agains) {
      // The driver gets a copy, so the comparison with the untouched row shows whether it wrote
      // into its argument.
      AGain c = row;
      ASSERT_EQ(Ox03f10_IsiSetAGainIss(h, c.g), RET_SUCCESS);
      EXPECT_EQ(memcmp(c.g, row.g, sizeof c.g), 0) << "the request is not handed back";
      float got[4] = {};
      ASSERT_EQ(Ox03f10_IsiGetAGainIss(h, got), RET_SUCCESS);
      for (unsigned e = 0; e < 4; e++) {
        const auto b = peek(0, gainReg[e], 2);
        // The code straddles two bytes: its high four bits are the low nibble of the first byte
        // and its low four bits the high nibble of the second. Code 248 (0xf8) is stored as 0x0f,
        // 0x80.
        EXPECT_EQ(static_cast<uint32_t>((b[0] & 0x0f) << 4 | b[1] >> 4), c.codes[e]) << e;
        EXPECT_EQ(b[1] & 0x0f, 0) << e;
        EXPECT_FLOAT_EQ(got[e], c.reported[e]) << e;
      }
    }
    float dgain[4] = {2.0f, 2.0f, nan, 0.5f};
    ASSERT_EQ(Ox03f10_IsiSetDGainIss(h, dgain), RET_SUCCESS);
    // The digital gain follows two bytes after each analog gain. It stays at 1.0 whatever is
    // requested, including 2.0 and NaN.
    for (uint16_t reg : gainReg) EXPECT_EQ(peek(0, reg + 2, 3), (std::vector<uint8_t>{0x01, 0x00, 0x00})) << reg;
    float d[4] = {};
    ASSERT_EQ(Ox03f10_IsiGetDGainIss(h, d), RET_SUCCESS);
    for (float v : d) EXPECT_FLOAT_EQ(v, 1.0f);
  });
}

// The frame length within its 16 bits: rates below the floor are corrected to it.
TEST_F(Ox03f10, FrameRate) {
  // The length is 816 * 30000 / rate, cut down, so 15000 gives 1632. A rate of 373 would need
  // 65630 lines, which does not fit in 16 bits, so 374 with 65454 lines is the floor. Rates above
  // 30000 are held at 30000.
  struct Case {
    uint32_t asked, fps, length;
  } cases[] = {{30000, 30000, 816},  {15000, 15000, 1632}, {40000, 30000, 816},
               {100, 374, 65454},    {374, 374, 65454},    {373, 374, 65454}};
  opened(0, [&](IsiSensorHandle_t h) {
    for (const Case &c : cases) {
      ASSERT_EQ(Ox03f10_IsiSetFpsIss(h, c.asked), RET_SUCCESS) << c.asked;
      EXPECT_EQ(be(0, 0x380e, 2), c.length) << c.asked;
      uint32_t fps = 0;
      ASSERT_EQ(Ox03f10_IsiGetFpsIss(h, &fps), RET_SUCCESS);
      EXPECT_EQ(fps, c.fps) << c.asked;
      // The DCG limit follows the frame: its length less the VS lines less 13, never wrapped.
      float t[4] = {100.0f, 0, 0, 0};
      // Set twice on purpose: the first call brings the VS exposure down to one line, and only the
      // second computes the DCG limit from it.
      ASSERT_EQ(Ox03f10_IsiSetIntTimeIss(h, t), RET_SUCCESS);
      ASSERT_EQ(Ox03f10_IsiSetIntTimeIss(h, t), RET_SUCCESS);
      EXPECT_EQ(be(0, 0x3501, 2), c.length - 1 - 13) << c.asked;
    }
    EXPECT_EQ(Ox03f10_IsiSetFpsIss(nullptr, 30000), RET_NULL_POINTER);
  });
}

TEST_F(Ox03f10, WhiteBalanceBlackLevelTestPatternAndStatus) {
  const float nan = NAN;
  // LPD gains are divided by the smallest gain and scaled so that 1.0 is 1024: red 0.5, green 1.0
  // and blue 2.0 become 1024, 2048 and 4096. With unequal greens the LPD blocks take the first
  // (1.0, so 1024) and the SPD block the second (1.2, so 1228). SPD red and blue differ from the
  // LPD values by a ratio that changes with the gains, so they are listed separately.
  struct Case {
    IsiSensorWb_t wb;
    RESULT result;
    uint32_t lpd[4], spd[4];  // blue, green, green, red as written
  } cases[] = {
      {{1.5f, 1.0f, 1.0f, 1.5f}, RET_SUCCESS, {1536, 1024, 1024, 1536}, {1587, 1024, 1024, 1467}},
      {{0.5f, 1.0f, 1.0f, 2.0f}, RET_SUCCESS, {4096, 2048, 2048, 1024}, {3130, 1989, 1989, 1024}},
      {{2.0f, 1.0f, 1.2f, 1.0f}, RET_SUCCESS, {1024, 1024, 1024, 2048}, {1060, 1228, 1228, 1930}},
      {{40.0f, 1.0f, 1.0f, 40.0f}, RET_SUCCESS, {40960 & 0x7fff, 1024, 1024, 40960 & 0x7fff}, {0, 0, 0, 0}},
      // Refused, nothing written: the registers keep the case before.
      {{0.0f, 1.0f, 1.0f, 1.0f}, RET_INVALID_PARM, {}, {}},
      {{1.0f, nan, 1.0f, 1.0f}, RET_INVALID_PARM, {}, {}},
      {{1.0f, 1.0f, 1.0f, -INFINITY}, RET_INVALID_PARM, {}, {}},
  };
  opened(0, [&](IsiSensorHandle_t h) {
    for (const Case &c : cases) {
      // The span runs from the first block to the last byte of the fourth (0x5280 to 0x5887), so a
      // partial write to any block by a refused call is noticed.
      const auto before = peek(0, 0x5280, 0x600 + 8);
      EXPECT_EQ(Ox03f10_IsiSetWBIss(h, &c.wb), c.result) << c.wb.rGain;
      if (c.result != RET_SUCCESS) {
        EXPECT_EQ(peek(0, 0x5280, 0x600 + 8), before);
        continue;
      }
      for (uint32_t block : {0x5280u, 0x5480u, 0x5680u, 0x5880u}) {
        const uint32_t *want = block == 0x5680 ? c.spd : c.lpd;
        // The SPD values of this row are placeholders and are not compared.
        if (block == 0x5680 && c.wb.rGain == 40.0f) continue;
        for (unsigned i = 0; i < 4; i++) EXPECT_EQ(be(0, block + 2 * i, 2), want[i]) << block << " " << i;
      }
      IsiSensorWb_t got = {};
      ASSERT_EQ(Ox03f10_IsiGetWBIss(h, &got), RET_SUCCESS);
      // The getter returns the request and not a value decoded from the registers: 40.0 comes back
      // although the register holds 40960 & 0x7fff = 8192.
      EXPECT_FLOAT_EQ(got.rGain, c.wb.rGain);
    }
    // Four different levels show which one reaches the sensor: the first is written to all four
    // registers, while the getter still returns the fourth as it was given.
    const IsiSensorBlc_t blc = {{0x140, 7, 8, 9}};
    ASSERT_EQ(Ox03f10_IsiSetBlcIss(h, &blc), RET_SUCCESS);
    EXPECT_EQ(peek(0, 0x4026, 8), (std::vector<uint8_t>{0x01, 0x40, 0x01, 0x40, 0x01, 0x40, 0x01, 0x40}));
    IsiSensorBlc_t got = {};
    ASSERT_EQ(Ox03f10_IsiGetBlcIss(h, &got), RET_SUCCESS);
    EXPECT_EQ(got.level[3], 9u);
    // Pattern 7 is accepted but reads back as pattern 1. Enabling sets bit 0 in the four bytes at
    // 0x5004 (0x1e to 0x1f) and writes 1 to a register in each of the four blocks.
    ASSERT_EQ(Ox03f10_IsiSetTpgIss(h, IsiSensorTpg_t{1, 7}), RET_SUCCESS);
    EXPECT_EQ(peek(0, 0x5004, 4), (std::vector<uint8_t>{0x1f, 0x1f, 0x1f, 0x1f}));
    for (uint32_t reg : {0x5240u, 0x5440u, 0x5640u, 0x5840u}) EXPECT_EQ(peek(0, reg, 1)[0], 1) << reg;
    IsiSensorTpg_t tpg = {};
    ASSERT_EQ(Ox03f10_IsiGetTpgIss(h, &tpg), RET_SUCCESS);
    EXPECT_EQ(tpg.enable, 1u);
    EXPECT_EQ(tpg.pattern, 1u);
    // Clears one block behind the driver's back. The getter then reports the pattern as off, so it
    // looks at the registers and not at a remembered setting.
    poke(0, 0x5640, {0});
    ASSERT_EQ(Ox03f10_IsiGetTpgIss(h, &tpg), RET_SUCCESS);
    EXPECT_EQ(tpg.enable, 0u);
    ASSERT_EQ(Ox03f10_IsiSetTpgIss(h, IsiSensorTpg_t{0, 0}), RET_SUCCESS);
    EXPECT_EQ(peek(0, 0x5004, 4), (std::vector<uint8_t>{0x1e, 0x1e, 0x1e, 0x1e}));
    IsiSensorIspStatus_t status = {};
    ASSERT_EQ(Ox03f10_IsiGetIspStatusIss(h, &status), RET_SUCCESS);
    EXPECT_EQ(status.useSensorBLC, 1u);
    EXPECT_EQ(status.useAWBMode, ISI_USE_ISP_AND_SENSOR_WB_GAIN);
  });
}

// Rebuilds the x axis of the curve from its segment widths and compares it point by point, then
// checks which parts of the structure the driver leaves alone.
TEST_F(Ox03f10, ExpandCurvePoints) {
  opened(0, [&](IsiSensorHandle_t h) {
    IsiSensorExpandCurve_t curve;
    // A fill that is not zero makes untouched bytes distinguishable from zeros the driver wrote.
    memset(&curve, 0xab, sizeof curve);
    ASSERT_EQ(Ox03f10_IsiGetExpandCurveIss(h, &curve), RET_SUCCESS);
    EXPECT_EQ(curve.reserved[0], 0xab);  // bytes 0-7 are not the driver's
    EXPECT_EQ(curve.pxlog2[0], 22);
    EXPECT_EQ(curve.pxlog2[32], 12);
    EXPECT_EQ(curve.pxlog2[33], 0);
    uint32_t x = (1u << 22) - 1;
    EXPECT_EQ(curve.x[1], x);
    // Segment widths as powers of two, run-length coded. The 32 segments lead from x[1] to x[33],
    // and the last one matches pxlog2[32] = 12.
    const struct {
      unsigned steps, log2;
    } runs[] = {{1, 20}, {1, 12}, {4, 20}, {5, 19}, {16, 18}, {4, 17}, {1, 12}};
    unsigned i = 1;
    for (const auto &r : runs)
      for (unsigned s = 0; s < r.steps; s++) {
        x += 1u << r.log2;
        EXPECT_EQ(curve.x[++i], x) << i;
      }
    EXPECT_EQ(i, 33u);
    // The points after the last segment repeat its end value, so the axis stays flat and never
    // falls back to zero.
    for (unsigned j = 34; j <= 64; j++) EXPECT_EQ(curve.x[j], x) << j;
    // Every x point lies above the knee table: only y[0] is the driver's.
    EXPECT_EQ(curve.y[0], 0u);
    for (unsigned j = 1; j <= 64; j++) EXPECT_EQ(curve.y[j], 0xababababu) << j;
  });
}

// Writes apply from the next frame (delay 0) over 100 frames; the counter moves only while
// streaming.
TEST_F(Ox03f10, WrittenExposureAppliesItsDelayLater) {
  // Each pass writes a new exposure, records what the getters report, advances the model by one
  // frame and compares the exposure the model used with the record from the delay before.
  opened(0, [&](IsiSensorHandle_t h) {
    const int sensor = devices_.sensor[0];
    IsiSensorMode_t m = {};
    ASSERT_EQ(Ox03f10_IsiGetModeIss(h, &m), RET_SUCCESS);
    const uint32_t delay = m.aeInfo.intTimeDelayFrame;
    const uint32_t start = be(0, 0x4620, 4);
    ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
    // A frame step before streaming must leave the counter alone, which makes start the base for
    // the final count.
    EXPECT_EQ(be(0, 0x4620, 4), start);
    ASSERT_EQ(Ox03f10_IsiSetStreamingIss(h, 1), RET_SUCCESS);
    std::vector<float> times, gains;
    for (uint32_t n = 0; n < 100; n++) {
      // Each step is about 3.7 lines, so neighbouring frames have different line counts and a
      // wrong delay shows. The longest request, about 0.0169 s, stays below the limits, as does
      // the highest gain, 13.375.
      float t[4] = {0.002f + 0.00015f * static_cast<float>(n), 0, 0.001f, 0.0001f};
      float g[4] = {1.0f + 0.125f * static_cast<float>(n % 100), 1.0f, 4.25f, 1.0f};
      ASSERT_EQ(Ox03f10_IsiSetIntTimeIss(h, t), RET_SUCCESS);
      ASSERT_EQ(Ox03f10_IsiSetAGainIss(h, g), RET_SUCCESS);
      float got[4] = {};
      ASSERT_EQ(Ox03f10_IsiGetIntTimeIss(h, got), RET_SUCCESS);
      // The reported value is recorded and not the request, because the model can only show times
      // cut to whole lines.
      times.push_back(got[0]);
      ASSERT_EQ(Ox03f10_IsiGetAGainIss(h, got), RET_SUCCESS);
      gains.push_back(got[0]);
      ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
      SocI2cSensorExposure e = {};
      ASSERT_EQ(soc_i2c_sensor_exposure(sensor, &e), 0);
      EXPECT_TRUE(e.streaming);
      EXPECT_EQ(e.ab_group, -1);
      // Earlier frames have no recorded exposure to compare with, and the unsigned n - delay would
      // wrap.
      if (n < delay) continue;
      EXPECT_FLOAT_EQ(e.int_time_s[0], times[n - delay]) << n;
      // Exposures 0 and 1 share one time, so the zero passed as the second request has no effect.
      EXPECT_FLOAT_EQ(e.int_time_s[1], times[n - delay]) << n;
      EXPECT_FLOAT_EQ(e.again[0], gains[n - delay]) << n;
      EXPECT_FLOAT_EQ(e.dgain[0], 1.0f) << n;
    }
    ASSERT_EQ(sensor_framecount(h), RET_SUCCESS);
    EXPECT_EQ(g_Sensor_frame_count, start + 100);
    ASSERT_EQ(Ox03f10_IsiCloseIss(h), RET_SUCCESS);
    // Closing has to stop streaming: a further frame step no longer moves the counter.
    ASSERT_EQ(soc_i2c_sensor_frame(sensor), 0);
    EXPECT_EQ(be(0, 0x4620, 4), start + 100);
  });
}

}  // namespace

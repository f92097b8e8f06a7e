// The interpolation forms, the axis test, the power-of-two helper and the check family, with
// the values a table may hold by mistake (NaN, infinities, unsorted axes).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "fw_console_capture.h"
#include "tuning_param.h"
#include "tuning_param_rows.h"

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Lies far from the table values used here, so any write to the output shows.
constexpr float kUnset = -12345.0f;  // an output the call must not write

// One row of a lookup table shared by the single-value and the row form. Unlisted axis entries are
// zero, and n tells how many points the call may use.
struct Lookup {
  const char *what;
  float axis[4];
  // May exceed the four entries of axis: 21 is there to be refused on the count alone.
  uint8_t n;
  float x;
  RESULT rc;
  float want;  // kUnset: the output stays unwritten
};

// Position 3 lies halfway from 2 to 4 and gives 20 + 20 * 0.5 = 30. On the unsorted axis the
// interval from 1 to 8 is taken, giving 10 + 10 * 0.5 / 7 = 10.714286. An infinite position clamps
// to an end, while an infinite axis point is refused.
TEST(Interpolate, SingleValueForms) {
  // The rows use at most three points, so a result of 80 would show a read past n.
  const float values[4] = {10, 20, 40, 80};
  const Lookup cases[] = {
      {"below the first point", {1, 2, 4}, 3, 0.5f, RET_SUCCESS, 10},
      {"within 1e-6 of the first", {1, 2, 4}, 3, 1.0000005f, RET_SUCCESS, 10},
      {"between points", {1, 2, 4}, 3, 3, RET_SUCCESS, 30},
      {"exact hit", {1, 2, 4}, 3, 2, RET_SUCCESS, 20},
      {"within 1e-6 of the last", {1, 2, 4}, 3, 4.0000005f, RET_SUCCESS, 40},
      {"above the last", {1, 2, 4}, 3, 9, RET_SUCCESS, 40},
      {"one point", {5}, 1, 100, RET_SUCCESS, 10},
      {"minus infinity clamps", {1, 2, 4}, 3, -kInf, RET_SUCCESS, 10},
      {"plus infinity clamps", {1, 2, 4}, 3, kInf, RET_SUCCESS, 40},
      {"unsorted axis stays inside the first n", {1, 8, 2, 4}, 3, 1.5f, RET_SUCCESS, 10.714286f},
      {"NaN position", {1, 2, 4}, 3, kNan, RET_OUT_OF_RANGE, kUnset},
      {"NaN axis point", {1, kNan, 4}, 3, 3, RET_OUT_OF_RANGE, kUnset},
      {"infinite axis point", {1, 2, kInf}, 3, 3, RET_OUT_OF_RANGE, kUnset},
      {"no points", {1, 2, 4}, 0, 3, RET_INVALID_PARM, kUnset},
      {"more than 20 points", {1, 2, 4}, 21, 3, RET_INVALID_PARM, kUnset},
  };
  for (const Lookup &c : cases) {
    float out = kUnset;
    EXPECT_EQ(paramInterpolate(c.axis, values, c.n, &out, c.x), c.rc) << c.what;
    // On a refused row this compares with kUnset, so a failing call must leave the output as it
    // was.
    EXPECT_FLOAT_EQ(out, c.want) << c.what;
  }
  float out = 0;
  EXPECT_EQ(paramInterpolate(nullptr, values, 3, &out, 1), RET_INVALID_PARM);
  // The values 10, 20, 40, 80 also serve as a valid axis here, which leaves the null pointer as
  // the one fault in the call.
  EXPECT_EQ(paramInterpolate(values, nullptr, 3, &out, 1), RET_INVALID_PARM);
  EXPECT_EQ(paramInterpolate(values, values, 3, nullptr, 1), RET_INVALID_PARM);
}

// The table is stored row by row, column j of point i at i * 2 + j. At 2.5 the first column runs
// from 10 to 20 and gives 15.
TEST(Interpolate, RowForm) {
  // Two columns per point; column 1 equal at points 1 and 2.
  const float rows[8] = {0, 5, 10, 7, 20, 7, 40, 9};
  // On the unsorted axis 1, 5, 2, 6 the position 5.5 is first held by the interval from 2 to 6,
  // giving 20 + 20 * 3.5 / 4 = 37.5. Points closer than 1e-6 leave nothing to divide by, so that
  // row is refused with the output untouched.
  const Lookup cases[] = {
      {"below: row 0", {1, 2, 3, 5}, 4, 0, RET_SUCCESS, 0},
      {"between", {1, 2, 3, 5}, 4, 2.5f, RET_SUCCESS, 15},
      {"above: last row", {1, 2, 3, 5}, 4, 6, RET_SUCCESS, 40},
      {"zero-width interval", {1, 3, 3.0000005f, 5}, 4, 3, RET_OUT_OF_RANGE, kUnset},
      {"unsorted: the first interval that holds x", {1, 5, 2, 6}, 4, 5.5f, RET_SUCCESS, 37.5f},
      {"NaN position", {1, 2, 3, 5}, 4, kNan, RET_OUT_OF_RANGE, kUnset},
      {"NaN axis point", {1, 2, kNan, 5}, 4, 2.5f, RET_OUT_OF_RANGE, kUnset},
  };
  for (const Lookup &c : cases) {
    float out[2] = {kUnset, kUnset};
    EXPECT_EQ(paramInterpolateMatrix(c.axis, rows, 2, c.n, c.x, out), c.rc) << c.what;
    EXPECT_FLOAT_EQ(out[0], c.want) << c.what;
  }
  // Equal neighbours in a column are copied, not divided.
  const float axis[4] = {1, 2, 3, 5};
  float out[2];
  ASSERT_EQ(paramInterpolateMatrix(axis, rows, 2, 4, 2.5f, out), RET_SUCCESS);
  // Column 1 holds 7 at both neighbours of 2.5, so the comparison can be exact.
  EXPECT_EQ(out[1], 7.0f);
  EXPECT_EQ(paramInterpolateMatrix(axis, rows, 0, 4, 2.5f, out), RET_INVALID_PARM);
}

// Integer tables read in place and one axis position shared by several tables give what the
// float entry points give on the converted tables: values and result codes, at the points,
// between them, clamped, on a NaN position or axis, a bad count and a null table.
TEST(Interpolate, TypedTablesAndASharedPositionAsTheFloatForms) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float axis[4] = {1, 2, 4, 8}, badAxis[4] = {1, nan, 4, 8};
  // Four points by three columns. The columns rise and fall across the 16-bit range, column 1
  // dropping from 65535 to 0 between the first two points.
  const uint16_t u16s[4 * 3] = {10, 65535, 7, 300, 0, 9, 1024, 17, 8, 40000, 3, 3};
  float asFloat[4 * 3];
  // Float holds every 16-bit integer exactly, so the converted table loses nothing and exact
  // comparisons are fair.
  for (int i = 0; i < 12; i++) asFloat[i] = u16s[i];
  const struct {
    const float *axis;
    uint8_t n;
    float x;
  } cases[] = {{axis, 4, 0.5f}, {axis, 4, 1}, {axis, 4, 1.5f}, {axis, 4, 4}, {axis, 4, 5.25f}, {axis, 4, 9},
               {axis, 4, nan},  {badAxis, 4, 3}, {axis, 0, 3},  {axis, 21, 3}, {nullptr, 4, 3}, {axis, 1, 3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << int{c.n} << " x " << c.x);
    // Worked out once for all three columns. A bad axis, count or position does not stop the test
    // here; the result is carried in pos and has to come out of interpolateAt as the same code.
    const tuning_param::AxisPosition pos = tuning_param::position(c.axis, c.n, c.x);
    for (int col = 0; col < 3; col++) {
      float column[4], want = -1, got = -1, shared = -1;
      for (int i = 0; i < 4; i++) column[i] = asFloat[i * 3 + col];
      // Gathers one column from the rows, three entries apart, because the single-value forms want
      // one value per point.
      const uint16_t ints[4] = {u16s[col], u16s[3 + col], u16s[6 + col], u16s[9 + col]};
      // The float form's own answer, failures included, is the expectation for the two typed
      // calls. Values are compared after success alone.
      const RESULT rc = paramInterpolate(c.axis, column, c.n, &want, c.x);
      EXPECT_EQ(tuning_param::interpolate(c.axis, ints, c.n, &got, c.x), rc);
      EXPECT_EQ(tuning_param::interpolateAt(pos, ints, &shared), rc);
      if (rc == RET_SUCCESS) {
        EXPECT_EQ(got, want) << col;
        EXPECT_EQ(shared, want) << col;
      }
    }
    float want[3] = {}, got[3] = {};
    const RESULT rc = paramInterpolateMatrix(c.axis, asFloat, 3, c.n, c.x, want);
    // Reads the integer table directly, while the call above it reads the converted copy.
    EXPECT_EQ(tuning_param::interpolateMatrix(c.axis, u16s, 3, c.n, c.x, got), rc);
    if (rc == RET_SUCCESS) {
      for (int j = 0; j < 3; j++) EXPECT_EQ(got[j], want[j]) << j;
    }
  }
  float out = 0;
  // The position is valid, so the null table has to be caught by interpolateAt itself. The cast
  // gives the template its element type.
  EXPECT_EQ(tuning_param::interpolateAt(tuning_param::position(axis, 4, 3), static_cast<const uint16_t *>(nullptr), &out),
            RET_INVALID_PARM);
}

// With the axis at 0 and 20 the output moves from row A to row B between -72.25 and 10, the latter
// being the midpoint of the two points. Position -31.125 is halfway, 41.125 of 82.25, and gives
// 150. Beyond either end the nearer row is returned unchanged.
TEST(Interpolate, EdrSwitchesAtMidpoints) {
  const float axis[2] = {0, 20};
  float table[2 * TUNING_MAX_POINTS] = {};
  table[0] = 100;                      // row A
  // Rows are TUNING_MAX_POINTS apart however few columns are used, so row B does not start at
  // index 2.
  table[TUNING_MAX_POINTS] = 200;      // row B
  table[1] = table[TUNING_MAX_POINTS + 1] = 3;  // equal in both rows
  const struct {
    float x, want;
  } cases[] = {{-80, 100}, {-72.25f, 100}, {-31.125f, 150}, {10, 200}, {15, 200}, {kInf, 200}};
  for (const auto &c : cases) {
    float out[2] = {};
    ASSERT_EQ(paramInterpolateEdr(axis, table, 2, 2, c.x, out), RET_SUCCESS) << c.x;
    EXPECT_FLOAT_EQ(out[0], c.want) << c.x;
    EXPECT_EQ(out[1], 3.0f) << c.x;
  }
  // The block form applies the same switching to every element.
  float block[2 * TUNING_MAX_POINTS * 2] = {};
  block[0] = 100;
  // In the block form each point owns TUNING_MAX_POINTS rows of two values, which doubles the
  // distance to the second point.
  block[TUNING_MAX_POINTS * 2] = 200;
  float out[4] = {};
  ASSERT_EQ(paramInterpolateEdrMatrix(axis, block, 2, 2, -31.125f, 2, out), RET_SUCCESS);
  EXPECT_FLOAT_EQ(out[0], 150);
  float one[1];
  // NaN is refused both as the position and as an axis point, although an infinite position was
  // accepted above.
  EXPECT_EQ(paramInterpolateEdr(axis, table, 2, 2, kNan, one), RET_OUT_OF_RANGE);
  const float nanAxis[2] = {kNan, 20};
  EXPECT_EQ(paramInterpolateEdrMatrix(nanAxis, block, 2, 2, 0, 2, out), RET_OUT_OF_RANGE);
  EXPECT_EQ(paramInterpolateEdr(axis, table, 0, 2, 0, one), RET_INVALID_PARM);
  EXPECT_EQ(paramInterpolateEdr(axis, table, 2, 0, 0, one), RET_INVALID_PARM);
  EXPECT_EQ(paramInterpolateEdr(axis, table, 21, 2, 0, one), RET_INVALID_PARM);
  EXPECT_EQ(paramInterpolateEdrMatrix(axis, block, 2, 0, 0, 2, out), RET_INVALID_PARM);
}

// The axis test wants each step to exceed 1e-6, so 2 and 2.0000005 count as equal. An empty axis
// and a single number pass, a single NaN does not, and more than 20 points fail.
TEST(Axis, IncreaseNearEqualityAndPowerOfTwo) {
  const struct {
    float axis[3];
    uint8_t n;
    uint32_t want;
  } axes[] = {{{1, 2, 2}, 3, 0}, {{1, 2, 2.0000005f}, 3, 0}, {{1, 2, 3}, 3, 1}, {{3, 2, 1}, 3, 0},
              {{1, 2, 3}, 21, 0}, {{1, kNan, 3}, 3, 0}, {{kNan}, 1, 0}, {{7}, 1, 1}, {{}, 0, 1}};
  for (const auto &a : axes) EXPECT_EQ(isIncrease(a.axis, a.n), a.want) << a.axis[0] << " " << a.axis[1];
  // Despite its name this compares two values for equality within 1e-6; there are no bounds. NaN
  // does not equal itself.
  EXPECT_EQ(isFloatParamInRange(1.0f, 1.0000005f), 1u);
  EXPECT_EQ(isFloatParamInRange(1.0f, 1.00001f), 0u);
  EXPECT_EQ(isFloatParamInRange(kNan, kNan), 0u);
  EXPECT_EQ(isDoubleParamInRange(2.0, 2.0000009), 1u);

  // The value is rounded up to a power of two and written back with its exponent: 1000 becomes
  // 1024 and 10. Zero and negatives give 0 and stay. 0x40000001 gives 31 but also stays, as 2^31
  // does not fit an int32_t.
  const struct {
    int32_t v;
    uint32_t log;
    int32_t after;
  } logs[] = {{1, 0, 1}, {3, 2, 4}, {4, 2, 4}, {1000, 10, 1024}, {0, 0, 0}, {-5, 0, -5}, {0x40000001, 31, 0x40000001}};
  for (const auto &l : logs) {
    // The helper writes through its pointer, so it gets a copy of the table's value.
    int32_t v = l.v;
    EXPECT_EQ(find_log_base_2(&v), l.log) << l.v;
    EXPECT_EQ(v, l.after) << l.v;
  }
}

// The check switch and the console text are shared between tests, so the fixture cleans up both
// around each one.
class Check : public testing::Test {
 protected:
  // Discards text left by earlier tests, which would otherwise show up in the first comparison.
  void SetUp() override { fwtest::consoleTake(); }
  // Runs after a failed assertion too, so a test that turns the checks off cannot leave them off.
  void TearDown() override { paramCheckSetSwitch(1); }
};

TEST_F(Check, CodesAndMessages) {
  // The offending entry is the last one in this and the next two arrays, so a check that stopped
  // early would miss it.
  const uint16_t u16[3] = {1, 2, 5000};
  const uint32_t u32[2][2] = {{1, 2}, {3, 0x80000000u}};
  const float f[2] = {0.5f, kNan};
  const double d[2] = {1.0, 1.0};
  const struct {
    const char *what;
    RESULT rc;
    // The whole console text the call may produce. Empty means silence, which also covers reversed
    // bounds and null data.
    std::string printed;
    // Lambdas without captures convert to this one pointer type. All get the same four arrays, and
    // each uses at most one, so scalar and array checks fit one table.
    RESULT (*call)(const void *, const void *, const void *, const void *);
  } cases[] = {
      {"float 1e-6 over the top", RET_SUCCESS, "",
       [](const void *, const void *, const void *, const void *) { return paramCheck("fn", "v", PARAM_FLOAT, -128.0, 127.0, 127.0000005); }},
      {"float out of range", RET_OUT_OF_RANGE, "ERROR :fn v value :127.10 out of range [-128.00, 127.00]\n",
       [](const void *, const void *, const void *, const void *) { return paramCheck("fn", "v", PARAM_FLOAT, -128.0, 127.0, 127.1); }},
      {"float NaN", RET_OUT_OF_RANGE, "ERROR :fn v value :nan out of range [0.00, 1.00]\n",
       [](const void *, const void *, const void *, const void *) { return paramCheck("fn", "v", PARAM_FLOAT, 0.0, 1.0, double(kNan)); }},
      {"float infinity", RET_OUT_OF_RANGE, "ERROR :fn v value :inf out of range [0.00, 1.00]\n",
       [](const void *, const void *, const void *, const void *) { return paramCheck("fn", "v", PARAM_DOUBLE, 0.0, 1.0, double(kInf)); }},
      {"uint8 scalar", RET_OUT_OF_RANGE, "ERROR :fn v value :129 out of range [0, 128]\n",
       [](const void *, const void *, const void *, const void *) { return paramCheck("fn", "v", PARAM_UINT8, 0, 128, 129); }},
      {"int32 reversed bounds", RET_INVALID_PARM, "",
       [](const void *, const void *, const void *, const void *) { return paramCheck("fn", "v", PARAM_INT32, 5, 1, 3); }},
      {"uint32 unsigned compare", RET_SUCCESS, "",
       [](const void *, const void *, const void *, const void *) { return paramCheck("fn", "v", PARAM_UINT32, 0u, 0xffffffffu, 0x90000000u); }},
      {"uint16 array", RET_OUT_OF_RANGE, "ERROR :fn curve[2] value :5000 out of range [0, 4095]\n",
       [](const void *a, const void *, const void *, const void *) {
         // The bounds come before the data and the count. The message names the failing element,
         // here index 2 with 5000.
         return paramCheck("fn", "curve", PARAM_UINT16_ARRAY1D, 0, 4095, a, 3u);
       }},
      {"uint32 2-D array", RET_OUT_OF_RANGE, "ERROR :fn m[1][1] value :-2147483648 out of range [0, 100]\n",
       [](const void *, const void *b, const void *, const void *) {
         // Takes the row count and then the column count. The entry 0x80000000 is refused as above
         // 100, yet the message prints it as a signed number, -2147483648.
         return paramCheck("fn", "m", PARAM_UINT32_ARRAY2D, 0u, 100u, b, 2u, 2u);
       }},
      {"float array NaN", RET_OUT_OF_RANGE, "ERROR :fn f[1] value :nan out of range [0.00, 1.00]\n",
       [](const void *, const void *, const void *c, const void *) { return paramCheck("fn", "f", PARAM_FLOAT_ARRAY1D, 0.0, 1.0, c, 2u); }},
      {"double array", RET_SUCCESS, "",
       [](const void *, const void *, const void *, const void *e) { return paramCheck("fn", "d", PARAM_DOUBLE_ARRAY1D, 0.0, 1.0, e, 2u); }},
      {"null array data", RET_NULL_POINTER, "",
       [](const void *, const void *, const void *, const void *) {
         return paramCheck("fn", "a", PARAM_UINT8_ARRAY1D, 0, 1, static_cast<const void *>(nullptr), 1u);
       }},
      {"no check", RET_SUCCESS, "",
       [](const void *, const void *, const void *, const void *) { return paramCheck("fn", "v", PARAM_NO_CHECK); }},
      {"bad type code", RET_INVALID_PARM, "ERROR :param type invalid",
       [](const void *, const void *, const void *, const void *) { return paramCheck("fn", "v", 25u); }},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.call(u16, u32, f, d), c.rc) << c.what;
    // Taking the text also empties the console, so each row sees its own output.
    EXPECT_EQ(fwtest::consoleTake(), c.printed) << c.what;
  }
  // The switch off: every check passes, none prints.
  paramCheckSetSwitch(0);
  EXPECT_EQ(paramCheck("fn", "v", PARAM_FLOAT, 0.0, 1.0, 5.0), RET_SUCCESS);
  // Type code 25, refused above, passes with the switch off, so the switch is looked at before the
  // type.
  EXPECT_EQ(paramCheck("fn", "v", 25u), RET_SUCCESS);
  EXPECT_EQ(fwtest::consoleTake(), "");
}

TEST_F(Check, ArrayFormsAndWithinRange) {
  const int8_t i8[3] = {-5, 0, 5};
  // Both bounds belong to the range: -5 and 5 pass here, and raising the lower one to -4 makes
  // element 0 fail.
  EXPECT_EQ(isInt8Array1DInRange("fn", "a", i8, -5, 5, 3), RET_SUCCESS);
  EXPECT_EQ(isInt8Array1DInRange("fn", "a", i8, -4, 5, 3), RET_OUT_OF_RANGE);
  EXPECT_EQ(fwtest::consoleTake(), "ERROR :fn a[0] value :-5 out of range [-4, 5]\n");
  // Reads the single element 0 as unsigned, where the -5 before it would have been 251.
  EXPECT_EQ(isUint8Array2DInRange("fn", "a", reinterpret_cast<const uint8_t *>(i8 + 1), 0, 10, 1, 1), RET_SUCCESS);
  EXPECT_EQ(isInt16Array2DInRange("fn", "a", nullptr, 0, 1, 1, 1), RET_NULL_POINTER);
  EXPECT_EQ(isInt32Array1DInRange("fn", "a", nullptr, 0, 1, 1), RET_NULL_POINTER);
  const int32_t i32[1] = {3};
  // A lower bound above the upper one is an error in the call and not in the data, hence
  // RET_INVALID_PARM and not RET_OUT_OF_RANGE.
  EXPECT_EQ(isInt32Array1DInRange("fn", "a", i32, 4, 1, 1), RET_INVALID_PARM);
  const float f[2] = {1.0000005f, -kInf};
  // A count of 1 stops before the infinity, and 1.0000005 passes by the 1e-6 tolerance. The 2-D
  // call below covers both entries and fails on the second.
  EXPECT_EQ(isFloatArray1DInRange("fn", "f", f, 0.0, 1.0, 1), RET_SUCCESS);
  EXPECT_EQ(isFloatArray2DInRange("fn", "f", f, 0.0, 1.0, 1, 2), RET_OUT_OF_RANGE);
  EXPECT_EQ(fwtest::consoleTake(), "ERROR :fn f[0][1] value :-inf out of range [0.00, 1.00]\n");
  EXPECT_EQ(isFloatWithinRange(-0.0000005f, 0, 1), 1u);
  EXPECT_EQ(isFloatWithinRange(kNan, 0, 1), 0u);
  // An infinite value is refused even when the upper bound is itself infinite.
  EXPECT_EQ(isDoubleWithinRange(HUGE_VAL, 0, HUGE_VAL), 0u);
}

}  // namespace

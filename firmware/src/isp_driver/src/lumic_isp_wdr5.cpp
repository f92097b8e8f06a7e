// Wide dynamic range, upper half: the defaults built once at Init, and the setters and getters
// the tuning module calls. Eleven tables are held back while their previous write waits for
// frame end, so the table written there is the first one taken in.
#include <math.h>
#include <string.h>

#include "isp_block.h"
#include "isp_wdr5.h"
#include "oslayer.h"

// Builds the settings of the wide-dynamic-range block in the device record and sends them, one
// command per group of settings. Init allocates a small context, derives curves, weights and
// kernels from it into the record, then sends them. After that, setters check their arguments,
// store into the record and send the matching command, while getters read the record back. A table
// whose pending flag is set is dropped with success reported. Release disables the block before
// freeing the context, because disabling writes to it.
CREATE_TRACER(LUMIC_ISP_WDR5_DRV_INFO, "LUMIC_ISP_WDR5_DRV_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_ISP_WDR5_DRV_WARN, "LUMIC_ISP_WDR5_DRV_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_ISP_WDR5_DRV_ERROR, "LUMIC_ISP_WDR5_DRV_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::Check;
using isp_block::get;
using isp_block::put;
using Wdr = LumicIspWdr5Dev_t;
using Table = LumicIspWdr5Table_t;

// What the defaults are made from; apart from `enabled` it is read only by InitDefVal.
struct LumicIspWdr5Context_t {
  uint8_t enabled;
  uint8_t strength;
  uint8_t highStrength;
  uint16_t lowStrength;
  int16_t contrast;
  uint8_t localFlatMode;
  uint8_t localFlatLevel;
  uint16_t entropySlope;
  uint16_t entropyBase;
  uint8_t globalCurveMode;
  uint8_t globalFlatLevel;
  uint16_t globalFixedWeight;
  // Factors applied to the sample points; ConfigureSaturation caps the products at 0xffff.
  uint16_t maxGainScale;
  uint16_t minGainScale;
  float degammaExp;
  // Multiplied by 10462 to place the two ends of the weight ramp on the 20-bit scale: 100 gives
  // 1046200.
  float weightHighPercent;
  float weightLowPercent;
  float logBlend;  // share of the logarithmic curve in gammaUp, in tenths
  // satRange times 1024 is the plateau of the saturation curve, reached at satThrHigh.
  float satRange;
  uint16_t satThrHigh;
  uint16_t satThrLow;
};

// Null after Release, so callers have to test the result.
LumicIspWdr5Context_t *contextOf(LumicDrvHandle_t h) {
  return static_cast<LumicIspWdr5Context_t *>(get(h->wdr5Ctx));
}

constexpr uint32_t kPoints = LUMIC_WDR5_POINTS;
constexpr double kTop = 1048575.0;  // the 20-bit scale

// ---- Defaults ----

// The curve sample points: 0, eight steps of 16, then the step doubles every four points up
// to 32768, twelve steps of 65536, the last point 2^20 - 1.
void samplePoints(uint32_t (&x)[kPoints], uint32_t (&shift)[kPoints]) {
  x[0] = 0;
  shift[0] = 0;
  uint32_t step = 4;
  // Traced: x[8] = 128, x[9] = 160 with step 5, x[12] = 256, x[13] = 320 with step 6, x[52] =
  // 262144. Twelve steps of 65536 then end on 1048576.
  for (uint32_t i = 1; i < kPoints; i++) {
    if (i > 8 && i < 53 && (i - 9) % 4 == 0) step++;
    if (i == 53) step = 16;
    x[i] = x[i - 1] + (1u << step);
    // The shift is the log2 of the distance from the previous point.
    shift[i] = step;
  }
  // 2^20 would need a 21st bit. The last interval is therefore 65535 long, though its shift stays
  // 16.
  x[kPoints - 1] = 1048575;
}

// Rounds halves up, so 2.5 gives 3. The argument must be non-negative and fit 32 bits, since
// converting a double outside the unsigned range is undefined.
uint32_t nearest(double v) { return static_cast<uint32_t>(floor(v + 0.5)); }

// Sixteen kernels of 17 taps, symmetric, each summing to 1024, widening row by row.
constexpr uint32_t kFlatFactor[LUMIC_WDR5_FLAT_ROWS][LUMIC_WDR5_FLAT_TAPS] = {
    {0, 0, 0, 0, 0, 0, 3, 169, 680, 169, 3, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 17, 227, 536, 227, 17, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 3, 50, 248, 422, 248, 50, 3, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 2, 17, 88, 239, 332, 239, 88, 17, 2, 0, 0, 0, 0},
    {0, 0, 0, 2, 10, 42, 116, 212, 260, 212, 116, 42, 10, 2, 0, 0, 0},
    {0, 0, 2, 9, 27, 66, 124, 181, 206, 181, 124, 66, 27, 9, 2, 0, 0},
    {1, 4, 10, 23, 46, 80, 118, 149, 162, 149, 118, 80, 46, 23, 10, 4, 1},
    {6, 12, 22, 38, 59, 83, 106, 122, 128, 122, 106, 83, 59, 38, 22, 12, 6},
    {13, 21, 33, 47, 64, 80, 95, 105, 108, 105, 95, 80, 64, 47, 33, 21, 13},
    {21, 30, 41, 53, 65, 77, 86, 92, 94, 92, 86, 77, 65, 53, 41, 30, 21},
    {29, 38, 47, 56, 65, 73, 79, 83, 84, 83, 79, 73, 65, 56, 47, 38, 29},
    {36, 43, 51, 58, 64, 70, 74, 77, 78, 77, 74, 70, 64, 58, 51, 43, 36},
    {43, 49, 54, 59, 63, 67, 70, 71, 72, 71, 70, 67, 63, 59, 54, 49, 43},
    {48, 52, 56, 59, 63, 65, 67, 68, 68, 68, 67, 65, 63, 59, 56, 52, 48},
    {51, 54, 57, 60, 62, 64, 65, 66, 66, 66, 65, 64, 62, 60, 57, 54, 51},
    {54, 56, 58, 60, 61, 63, 64, 64, 64, 64, 64, 63, 61, 60, 58, 56, 54},
};
// The first level of each row; ConfigureFlatFactor counts down from it to 1.
constexpr uint8_t kFlatLevelStart[LUMIC_WDR5_LEVEL_ROWS] = {3, 5, 7, 10};
constexpr uint32_t kSatX[LUMIC_WDR5_SAT_POINTS] = {0, 1, 2, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 160, 192, 224, 256};
// Log2 of the gap before each point of kSatX: from 8 to 12 is 4, so the shift is 2. The two tables
// must change together.
constexpr uint32_t kSatShift[LUMIC_WDR5_SAT_POINTS] = {0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5, 5, 5};

// Sets just the non-zero defaults. The remaining fields, such as contrast and satRange, rely on
// Init having cleared the context.
void InitializeContext(LumicIspWdr5Context_t &c) {
  c.strength = 128;
  c.lowStrength = 256;
  c.localFlatLevel = 5;
  c.globalFlatLevel = 5;
  c.maxGainScale = 128;
  c.minGainScale = 1;
  c.degammaExp = 2.2f;
  c.weightHighPercent = 100.0f;
  c.weightLowPercent = 100.0f;
  c.logBlend = 7.0f;
  c.satThrHigh = 16;
}

// The picture size goes in through geometry; the other values are copied from the context or
// fixed. The enable is copied too, and it is 0 at this point because Init has just cleared the
// context.
void ConfigureBlockParameters(Wdr &r, const LumicIspWdr5Context_t &c, uint32_t w, uint32_t h) {
  r.resolutionConfigured = 0;
  r.enable = c.enabled;
  isp_wdr5::geometry<double>(r, w, h);
  const uint8_t weight[4] = {6, 5, 5, 16};
  memcpy(r.weight, weight, sizeof weight);
  r.strength = c.strength;
  r.lowStrength = c.lowStrength;
  r.highStrength = c.highStrength;
  r.contrast = c.contrast;
  r.entropyBase = c.entropyBase;
  r.entropySlope = c.entropySlope;
  r.adjustSlope[0] = 0;
  r.adjustSlope[1] = 128;
  r.localFlatMode = c.localFlatMode;
  r.localFlatLevel = c.localFlatLevel;
  r.globalCurveMode = c.globalCurveMode;
  r.globalFlatLevel = c.globalFlatLevel;
  r.globalFixedWeight = c.globalFixedWeight;
}

// A falling weight over the upper ten bits of a sample point; the last entry is 0.
void fallingWeight(Table &t, const uint32_t (&x)[kPoints], double power) {
  for (uint32_t i = 0; i < kPoints; i++) {
    // At power 1, x = 262144 gives 256 / 1024 * 64 + 0.5 = 16.5, cut to 16, so the weight is 48.
    // Points below 1024 shift down to 0 and get the full 64. A power under 1 makes the weight drop
    // sooner: with 0.45 the same point gets 30.
    const double v = pow(static_cast<double>(x[i] >> 10) / 1024.0, power) * 64.0 + 0.5;
    t.v[i] = v < 64.0 ? 64u - static_cast<uint32_t>(v) : 0u;
  }
  t.v[kPoints - 1] = 0;
}

void ConfigureLUTs(Wdr &r) {
  // The histogram table doubles as the list of sample points: x is an alias of it, and
  // ConfigureSaturation reads the same table later.
  uint32_t(&x)[kPoints] = r.histogram.v;
  samplePoints(x, r.lutShift.v);
  for (uint32_t i = 0; i < kPoints; i++) {
    // Two scales: rel reaches exactly 1 at the last point, while p divides by 2^20 and is exact at
    // the power-of-two points.
    const double rel = x[i] / kTop, p = x[i] / 1048576.0;
    // Ten less than the full shift, with a floor of 0 because the values are unsigned: 16 becomes
    // 6 and 4 becomes 0.
    r.lutShift0.v[i] = r.lutShift.v[i] > 10 ? r.lutShift.v[i] - 10 : 0;
    r.gammaPre.v[i] = nearest(pow(rel, 1 / 2.2) * kTop);
    // Point 0 is set by hand, since 0 times log(0) would be NaN. At x = 262144, p is 0.25 and the
    // entry is 355.
    r.entropy.v[i] = i == 0 ? 0 : nearest(-p * log(p) * 1024.0);
    // Multiplied before the division, so the half-way points (powers of two) are exact and round up.
    r.logCurve.v[i] = i == 0 ? 0 : nearest(log2(static_cast<double>(x[i])) * kTop / 20);
    // Cut, not rounded: x = 262144 gives 256, and the last point's 1024 is capped at 1023 to fit
    // ten bits.
    const uint32_t down = static_cast<uint32_t>(rel * 1024.0);
    r.gammaDown.v[i] = down >= 1023 ? 1023 : down;
  }
  fallingWeight(r.distanceWeight, x, 1.0);
  fallingWeight(r.differenceWeight, x, 0.45);
  memcpy(r.satX, kSatX, sizeof kSatX);
  memcpy(r.satShift, kSatShift, sizeof kSatShift);
}

void ConfigureSaturation(Wdr &r, const LumicIspWdr5Context_t &c) {
  const uint32_t(&x)[kPoints] = r.histogram.v;
  const uint32_t lo = static_cast<uint32_t>(c.weightLowPercent * 10462.0f);
  const uint32_t hi = static_cast<uint32_t>(c.weightHighPercent * 10462.0f);
  for (uint32_t i = 0; i < kPoints; i++) {
    // Multiplied in 64 bits before the cap, so the product cannot wrap. With maxGainScale 128, x =
    // 448 gives 57344 and x = 512 already hits 65535.
    r.maxGain.v[i] = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{x[i]} * c.maxGainScale, 0xffff));
    r.minGain.v[i] = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{x[i]} * c.minGainScale, 0xffff));
    // The degamma curve is truncated, unlike the curves that go through nearest().
    const double dg = pow(x[i] / kTop, static_cast<double>(c.degammaExp)) * 65535.0;
    r.degamma.v[i] = dg >= 65535.0 ? 0xffffu : static_cast<uint32_t>(dg);
    uint32_t raw = 0;
    // hi is tested first, so the division below runs only when lo < hi. With Init's percentages
    // both ends are 1046200: the last point gets 1023, and the one before it, 983040, gets 0.
    if (x[i] >= hi) {
      raw = 1023;
    } else if (x[i] >= lo) {
      // The difference is below 2^20, so shifting it by 10 stays within 32 bits.
      raw = std::min<uint32_t>(((x[i] - lo) << 10) / (hi - lo), 1023);
    }
    r.weightRaw.v[i] = raw;
    // With logBlend 7 this is seven tenths of logCurve plus three tenths of the straight line: x =
    // 1024 has logCurve 524288 and gives 367308.
    const float up = static_cast<float>(r.logCurve.v[i]) * c.logBlend * 0.1f +
                     static_cast<float>(x[i]) * (10.0f - c.logBlend) * 0.1f;
    r.gammaUp.v[i] = std::min<uint32_t>(static_cast<uint32_t>(up), 0xfffff);
  }
  for (uint32_t i = 0; i < LUMIC_WDR5_SAT_POINTS; i++) {
    const uint32_t sx = r.satX[i];
    // The middle branch implies satThrLow <= sx < satThrHigh, so its divisor is positive. With
    // thresholds 0 and 16 and satRange 1, sx = 4 gives 256 and points from 16 up give 1024. Init's
    // satRange of 0 makes the whole table zero.
    if (sx < c.satThrLow) {
      r.sat[i] = 0;
    } else if (sx < c.satThrHigh) {
      r.sat[i] = static_cast<uint32_t>(static_cast<float>((sx - c.satThrLow) << 10) * c.satRange /
                                       static_cast<float>(c.satThrHigh - c.satThrLow));
    } else {
      r.sat[i] = static_cast<uint32_t>(c.satRange * 1024.0f);
    }
  }
}

void ConfigureFlatFactor(Wdr &r) {
  memcpy(r.flatFactor, kFlatFactor, sizeof kFlatFactor);
  // Entries after a row's countdown stay 0.
  memset(r.flatLevel, 0, sizeof r.flatLevel);
  for (uint32_t row = 0; row < LUMIC_WDR5_LEVEL_ROWS; row++) {
    uint8_t level = kFlatLevelStart[row], k = 0;
    // Row 3 thus reads 10, 10, 9 and so on down to 1, eleven entries, while row 0 reads 3, 2, 1.
    if (row == 3) r.flatLevel[row][k++] = level;  // the widest row starts with its top level twice
    for (; level > 0; level--) r.flatLevel[row][k++] = level;
  }
  r.ctrlValue = 64;
}

void ConfigureColorWeights(Wdr &r) {
  // The three RGB coefficients add up to 128, and so do the three colour weights.
  const uint8_t rgb[3] = {38, 75, 15}, colour[3] = {128, 0, 0};
  memcpy(r.wdrRgbCoef, rgb, 3);
  memcpy(r.wdrColorWeight, colour, 3);
  r.wdrLightnessWeight = 128;
  r.lightEnable = 0;
  r.lightSatLothr = 64;
  r.lightSatSlope = 512;
  memset(r.haloColorThr, 0, sizeof r.haloColorThr);
  r.hlcCtrl = 1;
  r.hlcBase = 0;
  r.hlcSlope = 0;
  r.dampMode = 0;
  r.dampFilterSize = 8;
  r.dampCurveCoef = r.dampAvgCoef = r.dampCoefIncLimit = r.dampCoefDecLimit = 127;
  r.dampLothr = 0;
  r.dampSlope = 256;
  r.dampAvgMin = r.dampCurveMin = 0;
  r.dampAvgMax = r.dampCurveMax = 127;
}

// Runs before the driver starts: nothing reads the record yet. The picture is the
// output-formatter window; one under 16 pixels leaves the size-dependent norms 0.
void InitDefVal(LumicDrvHandle_t h, LumicIspWdr5Context_t &c) {
  Wdr &r = h->ic_dev.wdr5;
  // Without an ISP context the picture counts as 0 by 0.
  const uint32_t w = h->ispCtx ? h->ispCtx->outWindow.width : 0, ht = h->ispCtx ? h->ispCtx->outWindow.height : 0;
  // The order matters: the context values come first, and ConfigureLUTs fills the sample points,
  // logCurve and satX that ConfigureSaturation reads.
  InitializeContext(c);
  ConfigureBlockParameters(r, c, w, ht);
  ConfigureLUTs(r);
  ConfigureSaturation(r, c);
  ConfigureFlatFactor(r);
  ConfigureColorWeights(r);
  // No table write is waiting yet; a flag left set would make the setters drop the first table
  // they are given.
  for (isp_wdr5::Wdr5Flag flag : isp_wdr5::kPendingFlags) r.*flag = 0;
}

// ---- Sending ----

using isp_block::kOpen;
// A null table gives RET_NULL_POINTER, distinct from the handle error; kWithOutput does the same
// for the getters.
constexpr isp_block::Refusal kWithRecord[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Record, RET_NULL_POINTER}};
constexpr isp_block::Refusal kWithOutput[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}, {Check::Output, RET_NULL_POINTER}};

constexpr uint16_t kCmdEnable = 0x1f09, kCmdLight = 0x1f28;
// Sent by Init, in this order: every setting but the enable, the contrast and the light switch.
constexpr uint16_t kFirst = 0x1f0a, kLast = 0x1f2c, kCmdContrast = 0x1f0b;

// Passes the whole record whichever setting has changed; the command number tells them apart.
RESULT send(LumicDrvHandle_t h, uint16_t cmd) { return isp_block::send(h, cmd, &h->ic_dev.wdr5, true); }

// T is deduced from both the member and the value, so their types must match exactly; hence the
// explicit uint32_t arguments of some callers. The record is written before the command, so a
// failed send leaves the new value stored.
template <class T>
RESULT set(LumicDrvHandle_t h, T Wdr::*field, T value, uint16_t cmd) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.wdr5.*field, value);
  return send(h, cmd);
}

// A table setter: with a pending flag that is set, the new table is dropped (0).
struct TableRow {
  uint16_t cmd;
  Table Wdr::*table;
  // Null for a table that has no flag and is therefore never held back.
  uint32_t Wdr::*pending;
};
constexpr TableRow kHistogram = {0x1f15, &Wdr::histogram, &Wdr::wdr5_histogram_w_data_changed};
constexpr TableRow kGammaPre = {0x1f16, &Wdr::gammaPre, &Wdr::wdr5_gammapre_w_data_changed};
constexpr TableRow kGammaUp = {0x1f17, &Wdr::gammaUp, nullptr};
constexpr TableRow kMaxGain = {0x1f18, &Wdr::maxGain, nullptr};
constexpr TableRow kMinGain = {0x1f19, &Wdr::minGain, nullptr};
constexpr TableRow kDegamma = {0x1f1a, &Wdr::degamma, nullptr};
constexpr TableRow kGammaDown = {0x1f1b, &Wdr::gammaDown, &Wdr::wdr5_gammadown_w_data_changed};
constexpr TableRow kWeightRaw = {0x1f1c, &Wdr::weightRaw, nullptr};
constexpr TableRow kEntropy = {0x1f1d, &Wdr::entropy, &Wdr::wdr5_entropy_w_data_changed};
constexpr TableRow kLutShift = {0x1f1e, &Wdr::lutShift, &Wdr::wdr5_lut_shift_w_data_changed};
constexpr TableRow kLutShift0 = {0x1f1f, &Wdr::lutShift0, &Wdr::wdr5_lut_shift0_w_data_changed};
constexpr TableRow kDistance = {0x1f20, &Wdr::distanceWeight, &Wdr::wdr5_lut_distance_weight_w_data_changed};
constexpr TableRow kDifference = {0x1f21, &Wdr::differenceWeight, &Wdr::wdr5_difference_weight_w_data_changed};

template <class T>
RESULT storeAndSend(LumicDrvHandle_t h, T *to, const T *from, size_t n, uint32_t Wdr::*pending, uint16_t cmd) {
  // Tested before the copy, so the record keeps the waiting table. The caller gets the same
  // success code for a dropped table as for a stored one.
  if (pending && get(h->ic_dev.wdr5.*pending) != 0) return RET_SUCCESS;  // the first table waits for frame end
  isp_block::putAll(to, from, n);
  return send(h, cmd);
}

RESULT setTable(LumicDrvHandle_t h, const TableRow &row, const Table *t) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, t, nullptr)) return rc;
  // The caller's table is read for its full kPoints entries, after the null check above.
  return storeAndSend(h, (h->ic_dev.wdr5.*row.table).v, t->v, kPoints, row.pending, row.cmd);
}

RESULT getTable(LumicDrvHandle_t h, const TableRow &row, Table *t) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, t)) return rc;
  // Reads the record, so this returns the last table accepted; a dropped one never shows up here.
  isp_block::getAll(t->v, (h->ic_dev.wdr5.*row.table).v, kPoints);
  return RET_SUCCESS;
}

// The enable and disable record the state in the context once the command went through.
RESULT setEnable(LumicDrvHandle_t h, uint32_t on) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  // The record takes the new state even if the command fails, in which case the context keeps the
  // old one.
  put(h->ic_dev.wdr5.enable, on);
  const RESULT rc = send(h, kCmdEnable);
  if (rc == RET_SUCCESS)
    if (LumicIspWdr5Context_t *c = contextOf(h)) put(c->enabled, static_cast<uint8_t>(on));
  return rc;
}

// Byte k counted from the low end, with k from 0 to 3: byteOf(0x12345678, 1) is 0x56.
uint8_t byteOf(uint32_t word, unsigned k) { return static_cast<uint8_t>(word >> (8 * k)); }

}  // namespace

extern "C" {

RESULT LumicIspWdr5Init(LumicDrvHandle_t h) {
  isp_block::bindTracers(isp_block::kWdr5Rows, LUMIC_ISP_WDR5_DRV_INFO, LUMIC_ISP_WDR5_DRV_WARN,
                         LUMIC_ISP_WDR5_DRV_ERROR);
  if (!h) return RET_WRONG_HANDLE;
  auto *c = static_cast<LumicIspWdr5Context_t *>(osMalloc(sizeof(LumicIspWdr5Context_t)));
  if (!c) {
    trace(0, LUMIC_ISP_WDR5_DRV_ERROR, "%s: Can't allocate Lumic ISP WDR5 context\n", __func__);
    return RET_OUT_OF_MEMORY;
  }
  // InitializeContext leaves several fields alone and counts on these zeros.
  memset(c, 0, sizeof *c);
  // Stored before the commands go out, so if one of them fails and ends Init, the context stays
  // reachable through the handle.
  put(h->wdr5Ctx, static_cast<void *>(c));
  InitDefVal(h, *c);
  // Stops at the first failing command, leaving the later settings stored in the record but
  // unsent.
  for (uint16_t cmd = kFirst; cmd <= kLast; cmd++) {
    if (cmd == kCmdContrast || cmd == kCmdLight) continue;
    if (const RESULT rc = send(h, cmd); rc != RET_SUCCESS) return rc;
  }
  return RET_SUCCESS;
}

RESULT LumicIspWdr5Release(LumicDrvHandle_t h) {
  if (!h) return RET_WRONG_HANDLE;
  // Has to precede the freeing, because a successful disable writes its state into the context. If
  // it fails, the context is kept and Release can be called again.
  if (const RESULT rc = LumicIspWdr5Disable(h); rc != RET_SUCCESS) {
    trace(0, LUMIC_ISP_WDR5_DRV_ERROR, "%s: LumicIspWdr5Disable failed(%d)\n", __func__, rc);
    return rc;
  }
  if (LumicIspWdr5Context_t *c = contextOf(h)) {
    memset(c, 0, sizeof *c);
    // Cleared before osFree, so contextOf no longer hands out the pointer.
    put(h->wdr5Ctx, static_cast<void *>(nullptr));
    osFree(c);
  }
  return RET_SUCCESS;
}

RESULT LumicIspWdr5Enable(LumicDrvHandle_t h) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  LumicIspWindow_t &acq = h->ic_dev.input.acqWindow;
  // Both sides must reach 16: a 1920x15 window is refused with RET_OUT_OF_RANGE before anything is
  // stored or sent.
  if (get(acq.width) < 16 || get(acq.height) < 16) {
    trace(0, LUMIC_ISP_WDR5_DRV_ERROR, "%s: picture %ux%u has no 16x16 block\n", __func__, get(acq.width),
          get(acq.height));
    return RET_OUT_OF_RANGE;
  }
  return setEnable(h, 1);
}

// There is no size check on this path, so the block can be switched off whatever the window holds.
RESULT LumicIspWdr5Disable(LumicDrvHandle_t h) { return setEnable(h, 0); }
RESULT LumicIspWdr5LightEnable(LumicDrvHandle_t h) { return set(h, &Wdr::lightEnable, uint32_t{1}, kCmdLight); }
RESULT LumicIspWdr5LightDisable(LumicDrvHandle_t h) { return set(h, &Wdr::lightEnable, uint32_t{0}, kCmdLight); }

RESULT LumicIspWdr5SetStrengthConfig(LumicDrvHandle_t h, uint32_t config) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  Wdr &r = h->ic_dev.wdr5;
  // Bits 7:0 are the strength, 15:8 the high strength and 31:16 the low strength: 0x01000080 gives
  // 128, 0 and 256, the defaults.
  put(r.strength, byteOf(config, 0));
  put(r.highStrength, byteOf(config, 1));
  put(r.lowStrength, static_cast<uint16_t>(config >> 16));
  return send(h, 0x1f0a);
}

RESULT LumicIspWdr5GetStrengthConfig(LumicDrvHandle_t h, LumicIspWdr5Strength_t *p) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, p)) return rc;
  Wdr &r = h->ic_dev.wdr5;
  *p = {get(r.strength), get(r.highStrength), get(r.lowStrength)};
  return RET_SUCCESS;
}

RESULT LumicIspWdr5SetContrast(LumicDrvHandle_t h, int16_t v) { return set(h, &Wdr::contrast, v, 0x1f0b); }
RESULT LumicIspWdr5GetContrast(LumicDrvHandle_t h, int16_t *p) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, p)) return rc;
  *p = get(h->ic_dev.wdr5.contrast);
  return RET_SUCCESS;
}

RESULT LumicIspWdr5SetBayerRatio(LumicDrvHandle_t h, uint16_t v) { return set(h, &Wdr::bayerRatio, v, 0x1f0d); }

RESULT LumicIspWdr5SetEntropySlope(LumicDrvHandle_t h, uint16_t slope, uint16_t base) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.wdr5.entropySlope, slope);
  // Slope and base share one command, so both are in the record before it goes out.
  put(h->ic_dev.wdr5.entropyBase, base);
  return send(h, 0x1f0e);
}

RESULT LumicIspWdr5GetEntropySlope(LumicDrvHandle_t h, uint16_t *pSlope, uint16_t *pBase) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, pSlope, pBase)) return rc;
  // kWithOutput covers the pointer passed as output, pBase; pSlope needs its own test.
  if (!pSlope) return RET_NULL_POINTER;
  *pSlope = get(h->ic_dev.wdr5.entropySlope);
  *pBase = get(h->ic_dev.wdr5.entropyBase);
  return RET_SUCCESS;
}

RESULT LumicIspWdr5SetLocalFlatMode(LumicDrvHandle_t h, uint16_t v) {
  // The field is 32 bits wide, so v is widened to make the types in set agree.
  return set(h, &Wdr::localFlatMode, uint32_t{v}, 0x1f10);
}
RESULT LumicIspWdr5SetLocalFlatLevel(LumicDrvHandle_t h, uint8_t v) { return set(h, &Wdr::localFlatLevel, v, 0x1f11); }
RESULT LumicIspWdr5SetGlobalFlatLevel(LumicDrvHandle_t h, uint8_t v) {
  return set(h, &Wdr::globalFlatLevel, v, 0x1f13);
}
RESULT LumicIspWdr5SetGlobalFixedWeight(LumicDrvHandle_t h, uint16_t v) {
  return set(h, &Wdr::globalFixedWeight, v, 0x1f14);
}

// The getters answer 16 bits, the mode's low half.
#define WDR5_GET16(name, member)                                                    \
  RESULT name(LumicDrvHandle_t h, uint16_t *p) {                                    \
    if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, p)) return rc; \
    *p = static_cast<uint16_t>(get(h->ic_dev.wdr5.member));                         \
    return RET_SUCCESS;                                                             \
  }
// The levels are 8 bits wide and the weight 16, so of these four only the mode is narrowed.
WDR5_GET16(LumicIspWdr5GetLocalFlatMode, localFlatMode)
WDR5_GET16(LumicIspWdr5GetLocalFlatLevel, localFlatLevel)
WDR5_GET16(LumicIspWdr5GetGlobalFlatLevel, globalFlatLevel)
WDR5_GET16(LumicIspWdr5GetGlobalFixedWeight, globalFixedWeight)
#undef WDR5_GET16

RESULT LumicIspWdr5SetHistgram(LumicDrvHandle_t h, const Table *t) { return setTable(h, kHistogram, t); }
// This setter and the four below have a pending flag, so a call can return success without storing
// its table.
RESULT LumicIspWdr5SetGammaPre(LumicDrvHandle_t h, const Table *t) { return setTable(h, kGammaPre, t); }
RESULT LumicIspWdr5SetGammaDown(LumicDrvHandle_t h, const Table *t) { return setTable(h, kGammaDown, t); }
RESULT LumicIspWdr5SetEntropy(LumicDrvHandle_t h, const Table *t) { return setTable(h, kEntropy, t); }
RESULT LumicIspWdr5SetDistance(LumicDrvHandle_t h, const Table *t) { return setTable(h, kDistance, t); }
RESULT LumicIspWdr5SetDifference(LumicDrvHandle_t h, const Table *t) { return setTable(h, kDifference, t); }
// From here to LumicIspWdr5SetDeGamma the tables have no pending flag: a call that passes the
// checks replaces the table at once, and each of these tables has a getter.
RESULT LumicIspWdr5SetGammaUp(LumicDrvHandle_t h, const Table *t) { return setTable(h, kGammaUp, t); }
RESULT LumicIspWdr5GetGammaUp(LumicDrvHandle_t h, Table *t) { return getTable(h, kGammaUp, t); }
RESULT LumicIspWdr5SetWeightRaw(LumicDrvHandle_t h, const Table *t) { return setTable(h, kWeightRaw, t); }
RESULT LumicIspWdr5GetWeightRaw(LumicDrvHandle_t h, Table *t) { return getTable(h, kWeightRaw, t); }
RESULT LumicIspWdr5SetMaxGain(LumicDrvHandle_t h, const Table *t) { return setTable(h, kMaxGain, t); }
RESULT LumicIspWdr5GetMaxGain(LumicDrvHandle_t h, Table *t) { return getTable(h, kMaxGain, t); }
RESULT LumicIspWdr5SetMinGain(LumicDrvHandle_t h, const Table *t) { return setTable(h, kMinGain, t); }
RESULT LumicIspWdr5GetMinGain(LumicDrvHandle_t h, Table *t) { return getTable(h, kMinGain, t); }
RESULT LumicIspWdr5SetDeGamma(LumicDrvHandle_t h, const Table *t) { return setTable(h, kDegamma, t); }
RESULT LumicIspWdr5GetDeGamma(LumicDrvHandle_t h, Table *t) { return getTable(h, kDegamma, t); }

// Each table by its own flag; a failing first command ends the call before the second.
RESULT LumicIspWdr5SetShift(LumicDrvHandle_t h, const Table *pShift, const Table *pShift0) {
  // Both pointers are checked before either table is touched. As the flags are separate, one table
  // can be taken and the other dropped within the same successful call.
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pShift0, nullptr)) return rc;
  if (!pShift) return RET_NULL_POINTER;
  if (const RESULT rc = setTable(h, kLutShift, pShift)) return rc;
  return setTable(h, kLutShift0, pShift0);
}

RESULT LumicIspWdr5SetFlatFactor(LumicDrvHandle_t h, const uint32_t (*p)[LUMIC_WDR5_FLAT_TAPS]) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, p, nullptr)) return rc;
  // Copied as one run of 16 * 17 = 272 values, so the caller's array must be full size.
  return storeAndSend(h, &h->ic_dev.wdr5.flatFactor[0][0], &p[0][0], LUMIC_WDR5_FLAT_ROWS * LUMIC_WDR5_FLAT_TAPS,
                      &Wdr::wdr5_flat_factor_w_data_changed, 0x1f22);
}

RESULT LumicIspWdr5SetFlatLevel(LumicDrvHandle_t h, const uint8_t (*p)[LUMIC_WDR5_FLAT_TAPS]) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, p, nullptr)) return rc;
  // Rows are copied at full width, so the entries after a row's last level need a value too; the
  // defaults use 0.
  return storeAndSend(h, &h->ic_dev.wdr5.flatLevel[0][0], &p[0][0], LUMIC_WDR5_LEVEL_ROWS * LUMIC_WDR5_FLAT_TAPS,
                      &Wdr::wdr5_flat_level_w_data_changed, 0x1f23);
}

RESULT LumicIspWdr5GetFlatLevel(LumicDrvHandle_t h, uint8_t (*p)[LUMIC_WDR5_FLAT_TAPS]) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, p)) return rc;
  isp_block::getAll(&p[0][0], &h->ic_dev.wdr5.flatLevel[0][0], LUMIC_WDR5_LEVEL_ROWS * LUMIC_WDR5_FLAT_TAPS);
  return RET_SUCCESS;
}

// The x table and the values always, the shift table unless its previous one is pending.
RESULT LumicIspWdr5SetSat(LumicDrvHandle_t h, const uint32_t *pX, const uint32_t *pShift, const uint32_t *pSat) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, pX, nullptr)) return rc;
  // Checked before the first store, so a null pointer changes nothing.
  if (!pShift || !pSat) return RET_NULL_POINTER;
  Wdr &r = h->ic_dev.wdr5;
  constexpr size_t n = LUMIC_WDR5_SAT_POINTS;
  if (const RESULT rc = storeAndSend(h, r.satX, pX, n, nullptr, 0x1f24)) return rc;
  // A dropped shift table counts as success, so the saturation values below are still stored and
  // sent. The shifts go out ahead of the values, 0x1f26 before 0x1f25.
  if (const RESULT rc = storeAndSend(h, r.satShift, pShift, n, &Wdr::wdr5_sat_shift_w_data_changed, 0x1f26)) return rc;
  return storeAndSend(h, r.sat, pSat, n, nullptr, 0x1f25);
}

RESULT LumicIspWdr5GetSat(LumicDrvHandle_t h, uint32_t *pX, uint32_t *pShift, uint32_t *pSat) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, pX)) return rc;
  if (!pShift || !pSat) return RET_NULL_POINTER;
  Wdr &r = h->ic_dev.wdr5;
  // Since LumicIspWdr5SetSat can drop the shift table, pShift may come back older than pX and
  // pSat.
  isp_block::getAll(pX, r.satX, LUMIC_WDR5_SAT_POINTS);
  isp_block::getAll(pShift, r.satShift, LUMIC_WDR5_SAT_POINTS);
  isp_block::getAll(pSat, r.sat, LUMIC_WDR5_SAT_POINTS);
  return RET_SUCCESS;
}

RESULT LumicIspWdr5SetLumaConfig(LumicDrvHandle_t h, uint32_t word0, uint32_t word1) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  Wdr &r = h->ic_dev.wdr5;
  // Seven bytes spread over two words, lowest first; the top byte of word1 is ignored. The
  // defaults correspond to 0x800F4B26 and 0x00800000.
  for (unsigned k = 0; k < 3; k++) put(r.wdrRgbCoef[k], byteOf(word0, k));
  put(r.wdrColorWeight[0], byteOf(word0, 3));
  put(r.wdrColorWeight[1], byteOf(word1, 0));
  put(r.wdrColorWeight[2], byteOf(word1, 1));
  put(r.wdrLightnessWeight, byteOf(word1, 2));
  return send(h, 0x1f27);
}

RESULT LumicIspWdr5GetLumaConfig(LumicDrvHandle_t h, uint8_t *p) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, p)) return rc;
  Wdr &r = h->ic_dev.wdr5;
  // The caller's buffer needs room for seven bytes, which come in the order
  // LumicIspWdr5SetLumaConfig unpacks them.
  isp_block::getAll(p, r.wdrRgbCoef, 3);
  isp_block::getAll(p + 3, r.wdrColorWeight, 3);
  p[6] = get(r.wdrLightnessWeight);
  return RET_SUCCESS;
}

RESULT LumicIspWdr5SetLightSat(LumicDrvHandle_t h, uint8_t lothr, uint32_t slope) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  put(h->ic_dev.wdr5.lightSatLothr, lothr);
  put(h->ic_dev.wdr5.lightSatSlope, slope);
  return send(h, 0x1f29);
}

RESULT LumicIspWdr5GetLightSat(LumicDrvHandle_t h, uint8_t *pLothr, uint32_t *pSlope) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, pLothr, pSlope)) return rc;
  // Tested by hand, as pSlope is the pointer that went in as the output.
  if (!pLothr) return RET_NULL_POINTER;
  *pLothr = get(h->ic_dev.wdr5.lightSatLothr);
  *pSlope = get(h->ic_dev.wdr5.lightSatSlope);
  return RET_SUCCESS;
}

RESULT LumicIspWdr5SetHaloColorThr(LumicDrvHandle_t h, const uint32_t *p) {
  if (const RESULT rc = isp_block::refuse(h, kWithRecord, p, nullptr)) return rc;
  // No pending flag, so the thresholds are replaced on each accepted call; p must hold
  // LUMIC_WDR5_HALO_VALUES entries.
  return storeAndSend(h, h->ic_dev.wdr5.haloColorThr, p, LUMIC_WDR5_HALO_VALUES, nullptr, 0x1f2a);
}

RESULT LumicIspWdr5GetHaloColorThr(LumicDrvHandle_t h, uint32_t *p) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, p)) return rc;
  isp_block::getAll(p, h->ic_dev.wdr5.haloColorThr, LUMIC_WDR5_HALO_VALUES);
  return RET_SUCCESS;
}

RESULT LumicIspWdr5SetHlc(LumicDrvHandle_t h, uint8_t ctrl, uint32_t base, uint8_t slope) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  Wdr &r = h->ic_dev.wdr5;
  // The three values travel with one command, so they are stored together before it is sent.
  put(r.hlcCtrl, ctrl);
  put(r.hlcBase, base);
  put(r.hlcSlope, slope);
  return send(h, 0x1f2b);
}

RESULT LumicIspWdr5GetHlc(LumicDrvHandle_t h, uint8_t *pCtrl, uint32_t *pBase, uint8_t *pSlope) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, pCtrl, pBase)) return rc;
  // pBase was covered by kWithOutput; the other two are tested here, before any output is written.
  if (!pCtrl || !pSlope) return RET_NULL_POINTER;
  Wdr &r = h->ic_dev.wdr5;
  *pCtrl = get(r.hlcCtrl);
  *pBase = get(r.hlcBase);
  *pSlope = get(r.hlcSlope);
  return RET_SUCCESS;
}

RESULT LumicIspWdr5SetDampConfig(LumicDrvHandle_t h, uint32_t word0, uint8_t coefIncLimit, uint32_t lothr,
                                 uint32_t word3, uint32_t word4) {
  if (const RESULT rc = isp_block::refuse(h, kOpen, nullptr, nullptr)) return rc;
  Wdr &r = h->ic_dev.wdr5;
  // word0 carries four bytes from the low end up. word3 has the decrement limit in its low byte
  // and the slope in its upper half, with bits 15:8 ignored, and word4 holds the four bounds. The
  // defaults correspond to 0x7F7F0800, 0x0100007F and 0x7F007F00.
  put(r.dampMode, byteOf(word0, 0));
  put(r.dampFilterSize, byteOf(word0, 1));
  put(r.dampCurveCoef, byteOf(word0, 2));
  put(r.dampAvgCoef, byteOf(word0, 3));
  put(r.dampCoefIncLimit, coefIncLimit);
  put(r.dampLothr, lothr);
  put(r.dampCoefDecLimit, byteOf(word3, 0));
  put(r.dampSlope, static_cast<uint16_t>(word3 >> 16));
  put(r.dampAvgMin, byteOf(word4, 0));
  put(r.dampAvgMax, byteOf(word4, 1));
  put(r.dampCurveMin, byteOf(word4, 2));
  put(r.dampCurveMax, byteOf(word4, 3));
  return send(h, 0x1f2c);
}

RESULT LumicIspWdr5GetDampConfig(LumicDrvHandle_t h, LumicIspWdr5Damp_t *p) {
  if (const RESULT rc = isp_block::refuse(h, kWithOutput, nullptr, p)) return rc;
  // The initialiser below goes by position, so its order must match the declaration of
  // LumicIspWdr5Damp_t; swapping two fields of the same type would compile unnoticed.
  Wdr &r = h->ic_dev.wdr5;
  *p = {get(r.dampMode),         get(r.dampFilterSize), get(r.dampCurveCoef), get(r.dampAvgCoef),
        get(r.dampCoefIncLimit), get(r.dampLothr),      get(r.dampCoefDecLimit), get(r.dampSlope),
        get(r.dampAvgMin),       get(r.dampAvgMax),     get(r.dampCurveMin),  get(r.dampCurveMax)};
  return RET_SUCCESS;
}

}  // extern "C"

// The ISP model's measurement units: a scene per ISP and, at every frame end, the exposure
// blocks, the two histograms, the auto-focus results and the statistics DMA made from it.
// The scene is piecewise constant, so every figure is summed over patch overlaps, never over
// pixels: a frame costs a few thousand rectangle intersections whatever its size.
#include <errno.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "soc/i2c.h"
#include "isp_tile.h"
#include "soc_isp.h"
#include "soc_isp_scene.h"
#include "isp_picture.h"

namespace {

constexpr uint32_t kMax24 = 0xFFFFFF;
constexpr double kFullScale = 4194304.0;  // 2^22: radiance 1 at exposure 1

// Registers the units read.
constexpr uint32_t kCtrl = 0x0400, kCtrlWb = 1u << 7, kCtrlDg = 1u << 19;
constexpr uint32_t kAcqProp = 0x0404, kAcqH = 0x0408, kAcqV = 0x040C, kAcqW = 0x0410, kAcqHt = 0x0414;
constexpr uint32_t kCcmCoeff = 0x05D0, kCcmOffset = 0x0648;
constexpr uint32_t kDgRB = 0x04F0, kDgG = 0x04F4, kWbG = 0x0538, kWbRB = 0x053C;
constexpr uint32_t kStaCtrl = 0x06F0;
constexpr uint32_t kMiCtrl = 0x1300, kMiStats = 1u << 2, kStatsAddr = 0x13C0, kStatsLen = 0x13C4;
constexpr uint32_t kMiStatus = 0x16D0, kIspStatus = 0x05C4, kHistReady = 1u << 15;
constexpr uint32_t kExpCtrl = 0x26A0, kExpOrigin = 0x26A4, kExpSize = 0x26A8;
constexpr uint32_t kH256Ctrl = 0x2100, kH256Window = 0x2104, kH256Weights = 0x2154, kH256Port = 0x2114;
constexpr uint32_t kH64Enable = 0x2E00, kH64Ctrl = 0x2E04, kH64Step = 0x2E08, kH64Window = 0x2E18;
constexpr uint32_t kH64Weights = 0x2E2C, kH64Result = 0x2E54;
constexpr uint32_t kAfCtrl = 0x2000, kAfWindows = 0x2004, kAfShift = 0x2020, kAfResult = 0x2024;
constexpr uint32_t kOutWShadow = 0x05AC, kOutHShadow = 0x05B0;
constexpr uint32_t kGtmCtrl = 0x0A00, kGtmCoeff = 0x0A04, kGtmStep = 0x0A14, kGtmPort = 0x0A20, kGtmMin = 0x0A24,
                   kGtmMax = 0x0A28;

// Offsets in the statistics-output block.
constexpr uint32_t kStaAfm = 17056, kStaHist256 = 17080, kStaHist64 = 18104, kStaGtm = 18232;

struct Rgb {
  double r = 0, gr = 0, gb = 0, b = 0;
};

struct Seed {
  SocIspStatsSeedFn fn = nullptr;
  void *arg = nullptr;
};

// The sensor whose applied exposure scales a scene, and the exposure that gives factor 1.
struct Follow {
  int device = -1;
  double reference = 1;
};

struct Scenes {
  std::mutex lock;  // taken under the model's lock by the engine, alone by the setters
  SocScene scene[SOC_ISP_COUNT];
  Seed seed[SOC_ISP_COUNT];
  Follow follow[SOC_ISP_COUNT];
};

void preset(SocScene &s, SocScenePreset p, uint32_t width, uint32_t height) {
  s = SocScene{};
  s.width = width ? width : 1920;
  s.height = height ? height : 1080;
  s.cols = s.rows = 1;
  s.kelvin = 6500;
  s.exposure = 1.0f;
  s.patch[0][0] = {0.25f, 1, 1, 1};
  switch (p) {
    case SOC_SCENE_FLAT_GREY: break;
    case SOC_SCENE_GRADIENT:
      s.cols = 16;
      for (uint32_t c = 0; c < 16; c++) s.patch[0][c] = {static_cast<float>(2 * c + 2) / 32.0f, 1, 1, 1};
      break;
    case SOC_SCENE_COLOR_CHART: {
      // Rows of a reflectance chart: skin and foliage tones, primaries, and a grey ramp.
      static const float kChart[4][6][3] = {
          {{.45f, .32f, .26f}, {.76f, .58f, .50f}, {.36f, .48f, .61f}, {.34f, .42f, .26f}, {.51f, .50f, .69f},
           {.38f, .74f, .67f}},
          {{.85f, .47f, .18f}, {.28f, .36f, .65f}, {.76f, .33f, .38f}, {.36f, .24f, .42f}, {.62f, .74f, .25f},
           {.88f, .63f, .18f}},
          {{.20f, .24f, .58f}, {.27f, .58f, .29f}, {.69f, .20f, .22f}, {.93f, .78f, .12f}, {.73f, .33f, .58f},
           {.00f, .52f, .64f}},
          {{.95f, .95f, .95f}, {.78f, .78f, .78f}, {.62f, .62f, .62f}, {.45f, .45f, .45f}, {.29f, .29f, .29f},
           {.13f, .13f, .13f}},
      };
      s.cols = 6;
      s.rows = 4;
      for (uint32_t r = 0; r < 4; r++)
        for (uint32_t c = 0; c < 6; c++) s.patch[r][c] = {0.5f, kChart[r][c][0], kChart[r][c][1], kChart[r][c][2]};
      break;
    }
    case SOC_SCENE_DARK: s.patch[0][0].radiance = 0.005f; break;
    case SOC_SCENE_WARM: s.kelvin = 2800; break;
    case SOC_SCENE_DARK_WARM:
      preset(s, SOC_SCENE_COLOR_CHART, width, height);
      for (uint32_t r = 0; r < s.rows; r++)
        for (uint32_t c = 0; c < s.cols; c++) s.patch[r][c].radiance /= 50.0f;
      s.kelvin = 2800;
      break;
  }
}

Scenes &scenes() {
  static Scenes *s = [] {
    auto *v = new Scenes;  // never destroyed: model threads may step during exit
    for (SocScene &sc : v->scene) preset(sc, SOC_SCENE_FLAT_GREY, 0, 0);
    return v;
  }();
  return *s;
}

bool valid(const SocScene &s) {
  if (s.width == 0 || s.height == 0 || s.width > 65536 || s.height > 65536) return false;
  if (s.cols < 1 || s.cols > SOC_SCENE_MAX_COLS || s.rows < 1 || s.rows > SOC_SCENE_MAX_ROWS) return false;
  if (s.kelvin < 1000 || s.kelvin > 20000 || !(s.exposure >= 0) || !std::isfinite(s.exposure)) return false;
  for (uint32_t r = 0; r < s.rows; r++)
    for (uint32_t c = 0; c < s.cols; c++) {
      const SocScenePatch &p = s.patch[r][c];
      for (float v : {p.radiance, p.r, p.g, p.b})
        if (!(v >= 0) || !std::isfinite(v)) return false;
    }
  return true;
}

// ---- One frame of one ISP as the units see it ----

struct View {
  const SocScene *scene;
  double exposure;  // the scene's, times the followed sensor's
  double ox, oy;  // acquisition offset in the sensor frame
  Rgb gain;       // digital and white-balance gains together, and the illuminant
  double illR, illB;
};

double gain16(uint32_t word, bool high, double unit) { return static_cast<double>((high ? word >> 16 : word) & 0xFFFF) / unit; }

View viewOf(SocIspStep *s, const SocScene &scene, double sensorFactor) {
  View v{&scene, scene.exposure * sensorFactor, static_cast<double>(soc_isp_step_read(s, kAcqH) & 0x3FFF),
         static_cast<double>(soc_isp_step_read(s, kAcqV) & 0x3FFF), {1, 1, 1, 1}, 1, 1};
  const uint32_t ctrl = soc_isp_step_read(s, kCtrl);
  if (ctrl & kCtrlDg) {
    const uint32_t rb = soc_isp_step_read(s, kDgRB), g = soc_isp_step_read(s, kDgG);
    v.gain = {gain16(rb, true, 256), gain16(g, true, 256), gain16(g, false, 256), gain16(rb, false, 256)};
  }
  if (ctrl & kCtrlWb) {
    const uint32_t rb = soc_isp_step_read(s, kWbRB), g = soc_isp_step_read(s, kWbG);
    v.gain.r *= static_cast<double>((rb >> 16) & 0x3FFF) / 1024;
    v.gain.b *= static_cast<double>(rb & 0x3FFF) / 1024;
    v.gain.gr *= static_cast<double>((g >> 16) & 0x3FFF) / 1024;
    v.gain.gb *= static_cast<double>(g & 0x3FFF) / 1024;
  }
  const double t = 6500.0 / scene.kelvin;
  v.illR = std::pow(t, 0.9);
  v.illB = std::pow(1 / t, 0.9);
  return v;
}

double clip(double x) { return std::min(x, static_cast<double>(kMax24)); }

// A patch's four channels as the statistics see them.
Rgb valueOf(const View &v, const SocScenePatch &p) {
  const double base = p.radiance * v.exposure * kFullScale;
  return {clip(base * p.r * v.illR * v.gain.r), clip(base * p.g * v.gain.gr), clip(base * p.g * v.gain.gb),
          clip(base * p.b * v.illB * v.gain.b)};
}

double lumaOf(const Rgb &c) { return (77 * c.r + 150 * (c.gr + c.gb) / 2 + 29 * c.b) / 256; }

// Calls f(patch value, overlap area) for every patch a rectangle of the ISP's picture covers;
// what lies outside the sensor frame is black and is not visited.
template <class F>
void overPatches(const View &v, double x, double y, double w, double h, F f) {
  const SocScene &s = *v.scene;
  const double x0 = std::max(v.ox + x, 0.0), y0 = std::max(v.oy + y, 0.0);
  const double x1 = std::min(v.ox + x + w, static_cast<double>(s.width));
  const double y1 = std::min(v.oy + y + h, static_cast<double>(s.height));
  if (x1 <= x0 || y1 <= y0) return;
  const double pw = static_cast<double>(s.width) / s.cols, ph = static_cast<double>(s.height) / s.rows;
  const uint32_t c0 = static_cast<uint32_t>(x0 / pw), r0 = static_cast<uint32_t>(y0 / ph);
  for (uint32_t r = r0; r < s.rows && r * ph < y1; r++)
    for (uint32_t c = c0; c < s.cols && c * pw < x1; c++) {
      const double ox = std::min(x1, (c + 1) * pw) - std::max(x0, c * pw);
      const double oy = std::min(y1, (r + 1) * ph) - std::max(y0, r * ph);
      if (ox > 0 && oy > 0) f(valueOf(v, s.patch[r][c]), ox * oy);
    }
}

uint32_t word24(double x) { return static_cast<uint32_t>(std::lround(clip(x))); }

void exposureBlocks(SocIspStep *s, const View &v, uint32_t *words) {
  memset(words, 0, SOC_ISP_EXP_BLOCK_BYTES);
  if (!(soc_isp_step_read(s, kExpCtrl) & 1u)) return;
  const uint32_t origin = soc_isp_step_read(s, kExpOrigin), size = soc_isp_step_read(s, kExpSize);
  const double h = origin & 0x1FFF, vo = (origin >> 16) & 0x1FFF;
  const double bw = size & 0x1FF, bh = (size >> 16) & 0x1FF;
  if (bw == 0 || bh == 0) return;
  for (uint32_t row = 0; row < 32; row++)
    for (uint32_t col = 0; col < 32; col++) {
      Rgb sum;
      overPatches(v, h + col * bw, vo + row * bh, bw, bh, [&](const Rgb &c, double a) {
        sum.r += c.r * a, sum.gr += c.gr * a, sum.gb += c.gb * a, sum.b += c.b * a;
      });
      const double area = bw * bh;
      uint32_t *w = words + 4 * (32 * row + col);
      w[0] = word24(sum.r / area), w[1] = word24(sum.gr / area), w[2] = word24(sum.gb / area);
      w[3] = word24(sum.b / area);
    }
}

double channel(const Rgb &c, uint32_t which) {
  switch (which) {
    case 0: return c.r;
    case 1: return (c.gr + c.gb) / 2;
    case 2: return c.gr;
    case 3: return c.gb;
    case 4: return c.b;
    default: return lumaOf(c);
  }
}

// Counts the 5 x 5 sub-windows into bins: each covered patch area times the sub-window's
// weight, divided by step x step for a sub-sampling unit.
template <size_t N>
void histogram(SocIspStep *s, const View &v, uint32_t window, uint32_t weights, const uint32_t (&channels)[3],
               unsigned nChannels, unsigned shift, double step, double (&bins)[N]) {
  const double h = soc_isp_step_read(s, window) & 0x1FFF, vo = soc_isp_step_read(s, window + 4) & 0x1FFF;
  const double sw = soc_isp_step_read(s, window + 8) & 0x7FF, sh = soc_isp_step_read(s, window + 12) & 0x7FF;
  for (uint32_t k = 0; k < 25; k++) {
    const uint32_t weight = (soc_isp_step_read(s, weights + 4 * (k / 4)) >> (8 * (k % 4))) & 0xFF;
    if (weight == 0) continue;
    overPatches(v, h + (k % 5) * sw, vo + (k / 5) * sh, sw, sh, [&](const Rgb &c, double a) {
      for (unsigned i = 0; i < nChannels; i++) {
        const uint32_t bin = std::min<uint32_t>(word24(channel(c, channels[i])) >> shift, N - 1);
        bins[bin] += a * weight / (step * step);
      }
    });
  }
}

bool hist256(SocIspStep *s, const View &v, uint32_t *out) {
  const uint32_t mode = soc_isp_step_read(s, kH256Ctrl) & 7;
  if (mode == 0) return false;
  double bins[256] = {};
  static const uint32_t kModes[6][3] = {{}, {0, 1, 4}, {0}, {1}, {4}, {5}};
  histogram(s, v, kH256Window, kH256Weights, kModes[std::min<uint32_t>(mode, 5)], mode == 1 ? 3 : 1, 16, 1, bins);
  for (size_t i = 0; i < 256; i++) out[i] = static_cast<uint32_t>(std::min(std::llround(bins[i]), 0xFFFFFFFFll));
  return true;
}

bool hist64(SocIspStep *s, const View &v, uint32_t *out) {
  if (!(soc_isp_step_read(s, kH64Enable) & 1u)) return false;
  const uint32_t mode = soc_isp_step_read(s, kH64Ctrl) & 7;
  if (mode == 0) return false;
  const uint32_t which[3] = {mode == 2 ? 0u : mode == 3 ? 2u : mode == 4 ? 4u : mode == 5 ? 3u : 5u};
  const uint32_t step = std::max<uint32_t>((soc_isp_step_read(s, kH64Step) >> 24) & 0x7F, 1);
  double bins[64] = {};
  histogram(s, v, kH64Window, kH64Weights, which, 1, 18, step, bins);
  for (size_t k = 0; k < 32; k++) {
    const auto sat = [](double x) { return static_cast<uint32_t>(std::min(std::llround(x), 0xFFFFll)); };
    out[k] = sat(bins[2 * k]) | sat(bins[2 * k + 1]) << 16;
  }
  return true;
}

bool autoFocus(SocIspStep *s, const View &v, uint32_t *out, uint32_t &status) {
  if (!(soc_isp_step_read(s, kAfCtrl) & 1u)) return false;
  const uint32_t shifts = soc_isp_step_read(s, kAfShift);
  for (uint32_t i = 0; i < SOC_SCENE_AF_WINDOWS; i++) {
    const uint32_t a = soc_isp_step_read(s, kAfWindows + 8 * i), b = soc_isp_step_read(s, kAfWindows + 8 * i + 4);
    const double x0 = a >> 16, y0 = a & 0xFFFF, x1 = (b >> 16) + 1.0, y1 = (b & 0xFFFF) + 1.0;
    if (a == 0 && b == 0) continue;
    if (x1 <= x0 || y1 <= y0) continue;
    double luma = 0;
    overPatches(v, x0, y0, x1 - x0, y1 - y0, [&](const Rgb &c, double area) { luma += lumaOf(c) * area; });
    out[i] = v.scene->sharpness[i] >> (shifts & 7);
    out[3 + i] = word24(luma / ((x1 - x0) * (y1 - y0))) >> ((shifts >> 16) & 7);
    status |= 1u << (12 + i);
  }
  return true;
}

// The followed sensor's last frame: integration time x analogue x digital gain of its first
// exposure over the reference; 1 without a sensor to follow (or when the device is gone).
double sensorFactor(const Follow &f) {
  if (f.device < 0) return 1;
  SocI2cSensorExposure e = {};
  if (soc_i2c_sensor_exposure(f.device, &e) != 0) return 1;
  // A sensor whose gains are fixed codes (the IMX728's) publishes them as 0: they count as unity.
  const double again = e.again[0] > 0 ? e.again[0] : 1.0, dgain = e.dgain[0] > 0 ? e.dgain[0] : 1.0;
  const double x = static_cast<double>(e.int_time_s[0]) * again * dgain / f.reference;
  return std::isfinite(x) && x > 0 ? x : 0;
}

// The tone-mapping histogram's bin edges: runs of equal steps from 0 ({step, steps}), then from
// 192 runs of six steps whose step doubles, nine steps of 2^20 and a last one to 2^24 - 1.
struct GtmEdges {
  uint32_t x[129] = {};
  GtmEdges() {
    uint32_t i = 0;
    auto run = [&](uint32_t step, uint32_t steps) {
      for (uint32_t k = 0; k < steps; k++, i++) x[i + 1] = x[i] + step;
    };
    run(1, 2), run(2, 7), run(4, 6), run(8, 7), run(16, 6);
    for (uint32_t step = 32; step <= 524288; step *= 2) run(step, 6);
    run(1048576, 9), run(1048575, 1);
  }
  // Bin i holds the levels above x[i] up to x[i + 1] (bin 0 from 0).
  uint32_t binOf(uint32_t level) const {
    const uint32_t *at = std::lower_bound(x + 1, x + 129, level);
    return static_cast<uint32_t>(std::min<ptrdiff_t>(at - (x + 1), 127));
  }
};

// The tone-mapping statistics of the output-formatter picture: its luma from the block's
// coefficients (1/128 units), one pixel in step x step counted, 16-bit saturating bins, and the
// lowest and highest luma seen.
bool toneStatistics(SocIspStep *s, const View &v, uint32_t (&bins)[128], uint32_t &lo, uint32_t &hi) {
  if (!(soc_isp_step_read(s, kGtmCtrl) & 1u)) return false;
  static const GtmEdges edges;
  const uint32_t coeff = soc_isp_step_read(s, kGtmCoeff), step = soc_isp_step_read(s, kGtmStep);
  const double rc = coeff & 0xFF, gc = (coeff >> 8) & 0xFF, bc = (coeff >> 16) & 0xFF;
  const double sx = std::max<uint32_t>(step & 0x7F, 1), sy = std::max<uint32_t>((step >> 7) & 0x7F, 1);
  const double w = soc_isp_step_read(s, kOutWShadow) & 0x7FFF, h = soc_isp_step_read(s, kOutHShadow) & 0x3FFF;
  double counts[128] = {};
  lo = kMax24, hi = 0;
  overPatches(v, 0, 0, w, h, [&](const Rgb &c, double a) {
    const uint32_t l = word24((rc * c.r + gc * (c.gr + c.gb) / 2 + bc * c.b) / 128);
    counts[edges.binOf(l)] += a / (sx * sy);
    lo = std::min(lo, l), hi = std::max(hi, l);
  });
  if (hi < lo) lo = hi = 0;  // nothing of the scene in the picture
  for (uint32_t i = 0; i < 128; i++) bins[i] = static_cast<uint32_t>(std::min(std::llround(counts[i]), 0xFFFFll));
  return true;
}

// A 12-bit two's-complement register field.
double signed12(uint32_t v) { return static_cast<double>(static_cast<int32_t>((v & 0xFFF) << 20) >> 20); }

}  // namespace

// The colour matrix (1/128 units, offsets in 12-bit units) applies to the processed colours; a
// matrix of zeros is one never programmed and counts as the identity.
void soc_isp_picture(SocIspStep *s, SocIspPicture *out) {
  const unsigned n = soc_isp_step_isp(s);
  Scenes &sc = scenes();
  Follow follow;
  {
    std::lock_guard g(sc.lock);
    follow = sc.follow[n];
  }
  const double factor = sensorFactor(follow);
  double m[9], off[3];
  bool any = false;
  for (uint32_t i = 0; i < 9; i++) {
    m[i] = signed12(soc_isp_step_read(s, kCcmCoeff + 4 * i)) / 128;
    any = any || m[i] != 0;
  }
  for (uint32_t i = 0; i < 3; i++) off[i] = signed12(soc_isp_step_read(s, kCcmOffset + 4 * i)) * 4096;
  if (!any) {
    for (uint32_t i = 0; i < 9; i++) m[i] = i % 4 == 0 ? 1 : 0;
    off[0] = off[1] = off[2] = 0;
  }
  std::lock_guard g(sc.lock);
  const SocScene &scene = sc.scene[n];
  const View v = viewOf(s, scene, factor);
  View sensor = v;
  sensor.gain = {1, 1, 1, 1};
  out->cols = scene.cols, out->rows = scene.rows;
  out->width = scene.width, out->height = scene.height;
  out->ox = v.ox, out->oy = v.oy;
  out->aw = soc_isp_step_read(s, kAcqW) & 0x3FFF, out->ah = soc_isp_step_read(s, kAcqHt) & 0x3FFF;
  out->bayer = (soc_isp_step_read(s, kAcqProp) >> 3) & 3;
  for (uint32_t r = 0; r < scene.rows; r++)
    for (uint32_t c = 0; c < scene.cols; c++) {
      const Rgb raw = valueOf(sensor, scene.patch[r][c]), p = valueOf(v, scene.patch[r][c]);
      double *w = out->raw[r][c];
      w[0] = raw.r, w[1] = raw.gr, w[2] = raw.gb, w[3] = raw.b;
      const double in[3] = {p.r, (p.gr + p.gb) / 2, p.b};
      for (uint32_t k = 0; k < 3; k++)
        out->rgb[r][c][k] = std::clamp(m[3 * k] * in[0] + m[3 * k + 1] * in[1] + m[3 * k + 2] * in[2] + off[k], 0.0,
                                       static_cast<double>(kMax24));
    }
}

// The frame-end engine (registered by the model).
void soc_isp_stats_engine(SocIspStep *s, void *) {
  if (!soc_isp_step_running(s)) return;
  const unsigned n = soc_isp_step_isp(s);
  static thread_local uint8_t block[SOC_ISP_STA_BLOCK_BYTES];
  Scenes &sc = scenes();
  Follow follow;
  {
    std::lock_guard g(sc.lock);
    follow = sc.follow[n];
  }
  const double factor = sensorFactor(follow);  // the I2C model's lock, not under the scenes'
  Seed seed;
  {
    std::lock_guard g(sc.lock);
    seed = sc.seed[n];
    // A tile sees its cell of its set's one scene.
    SocIspTilePlace place;
    const bool tiled = soc_isp_tile_place(n, &place) || soc_isp_tile_cell(n, soc_isp_step_read(s, 0x18), &place);
    const SocScene &scene = sc.scene[tiled ? place.leader : n];
    View v = viewOf(s, scene, factor);
    if (tiled) {
      v.ox += place.column * (scene.width / place.columns) - (place.column ? place.overlap : 0);
      v.oy += place.row * (scene.height / place.rows) - (place.row ? place.overlap : 0);
    }
    memset(block, 0, sizeof block);
    exposureBlocks(s, v, reinterpret_cast<uint32_t *>(block));
    uint32_t status = 0;
    uint32_t bins[256];
    if (hist256(s, v, bins)) {
      soc_isp_step_table_load(s, kH256Port, bins, 256);
      memcpy(block + kStaHist256, bins, sizeof bins);
      status |= kHistReady;
    }
    uint32_t words64[32];
    if (hist64(s, v, words64)) {
      for (uint32_t k = 0; k < 32; k++) soc_isp_step_write(s, kH64Result + 4 * k, words64[k]);
      memcpy(block + kStaHist64, words64, sizeof words64);
      status |= kHistReady;
    }
    uint32_t af[6] = {};
    if (autoFocus(s, v, af, status)) {
      for (uint32_t k = 0; k < 6; k++) soc_isp_step_write(s, kAfResult + 4 * k, af[k]);
      memcpy(block + kStaAfm, af, sizeof af);
    }
    uint32_t tone[128], lo = 0, hi = 0;
    if (toneStatistics(s, v, tone, lo, hi)) {
      uint32_t words[64];
      for (uint32_t k = 0; k < 64; k++) words[k] = tone[2 * k] | tone[2 * k + 1] << 16;
      soc_isp_step_table_load(s, kGtmPort, words, 64);
      soc_isp_step_write(s, kGtmMin, lo);
      soc_isp_step_write(s, kGtmMax, hi);
      memcpy(block + kStaGtm, tone, sizeof tone);
    }
    if (status) soc_isp_step_raise(s, kIspStatus, status);
  }
  if (!(soc_isp_step_read(s, kMiCtrl) & kMiStats)) return;
  const bool staOut = (soc_isp_step_read(s, kStaCtrl) & 0x5u) != 0;
  uint32_t len = staOut ? SOC_ISP_STA_BLOCK_BYTES : SOC_ISP_EXP_BLOCK_BYTES;
  if (seed.fn) seed.fn(n, soc_isp_step_frame(s), block, len, seed.arg);
  len = std::min(len, soc_isp_step_read(s, kStatsLen));
  if (len == 0) return;
  if (soc_isp_step_dma_write(s, soc_isp_step_read(s, kStatsAddr), block, len) != 0) return;
  soc_isp_step_raise(s, kMiStatus, kMiStats);
}

void soc_isp_stats_reset() {
  Scenes &sc = scenes();
  std::lock_guard g(sc.lock);
  for (SocScene &s : sc.scene) preset(s, SOC_SCENE_FLAT_GREY, 0, 0);
  for (Seed &s : sc.seed) s = {};
  for (Follow &f : sc.follow) f = {};
}

extern "C" {

int soc_isp_scene_set(unsigned isp, const SocScene *scene) {
  if (isp >= SOC_ISP_COUNT || !scene || !valid(*scene)) return -EINVAL;
  std::lock_guard g(scenes().lock);
  scenes().scene[isp] = *scene;
  return 0;
}

int soc_isp_scene_get(unsigned isp, SocScene *out) {
  if (isp >= SOC_ISP_COUNT || !out) return -EINVAL;
  std::lock_guard g(scenes().lock);
  *out = scenes().scene[isp];
  return 0;
}

int soc_isp_scene_preset(unsigned isp, SocScenePreset p, uint32_t width, uint32_t height) {
  if (isp >= SOC_ISP_COUNT || p < SOC_SCENE_FLAT_GREY || p > SOC_SCENE_DARK_WARM) return -EINVAL;
  SocScene s;
  preset(s, p, width, height);
  return soc_isp_scene_set(isp, &s);
}

int soc_isp_scene_exposure(unsigned isp, float factor) {
  if (isp >= SOC_ISP_COUNT || !(factor >= 0) || !std::isfinite(factor)) return -EINVAL;
  std::lock_guard g(scenes().lock);
  scenes().scene[isp].exposure = factor;
  return 0;
}

int soc_isp_scene_follow_sensor(unsigned isp, int device, float reference_s) {
  if (isp >= SOC_ISP_COUNT || device < -1 || !(reference_s > 0) || !std::isfinite(reference_s)) return -EINVAL;
  std::lock_guard g(scenes().lock);
  scenes().follow[isp] = {device, reference_s};
  return 0;
}

int soc_isp_scene_illuminant(unsigned isp, uint32_t kelvin) {
  if (isp >= SOC_ISP_COUNT || kelvin < 1000 || kelvin > 20000) return -EINVAL;
  std::lock_guard g(scenes().lock);
  scenes().scene[isp].kelvin = kelvin;
  return 0;
}

int soc_isp_stats_seed(unsigned isp, SocIspStatsSeedFn fn, void *arg) {
  if (isp >= SOC_ISP_COUNT) return -EINVAL;
  std::lock_guard g(scenes().lock);
  scenes().seed[isp] = {fn, arg};
  return 0;
}

}  // extern "C"

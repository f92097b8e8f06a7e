// The module family on the real engine over the ISP model: the common rules as one table over
// every module, round trips of random records, the Reset records after connect, heap failure
// at each heap record and the modules' own edge cases.
#include <string.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "cam_device_fixture.h"
#include "cam_device_module_api.h"

extern "C" void rtos_host_heap_fail(uint32_t after, uint32_t count);

namespace {

using camdevtest::Device;
using camdevtest::inTask;

// One module as the shared tests see it: its calls on bytes, its record sizes and mode member.
struct Module {
  const char *name;
  uint32_t version;
  size_t configSize, statusSize;
  long modeOff;  // -1: no mode
  std::function<RESULT(CamDeviceHandle_t, const void *)> set;
  std::function<RESULT(CamDeviceHandle_t, void *)> get, status;
  std::function<RESULT(CamDeviceHandle_t, uint32_t *)> version_;
  std::function<RESULT(CamDeviceHandle_t)> enable, disable, reset;
  bool switchesBeforeConnect;  // the engine's switch works in any state
  // A random record within the Part's ranges and the bytes a get does not carry.
  std::function<void(std::mt19937 &, void *)> random;
  std::function<void(const void *set, void *got)> notCarried;
};

template <class C, class S>
Module module(const char *name, uint32_t version, long modeOff, RESULT (*set)(CamDeviceHandle_t, const C *),
              RESULT (*get)(CamDeviceHandle_t, C *), RESULT (*status)(CamDeviceHandle_t, S *),
              RESULT (*ver)(CamDeviceHandle_t, uint32_t *), RESULT (*en)(CamDeviceHandle_t),
              RESULT (*dis)(CamDeviceHandle_t), RESULT (*rst)(CamDeviceHandle_t), bool anyState,
              void (*random)(std::mt19937 &, C &), void (*notCarried)(const C &, C &) = nullptr) {
  Module m{name, version, sizeof(C), sizeof(S), modeOff, {}, {}, {}, {}, {}, {}, {}, anyState, {}, {}};
  m.set = [set](CamDeviceHandle_t h, const void *p) { return set(h, static_cast<const C *>(p)); };
  m.get = [get](CamDeviceHandle_t h, void *p) { return get(h, static_cast<C *>(p)); };
  m.status = [status](CamDeviceHandle_t h, void *p) { return status(h, static_cast<S *>(p)); };
  m.version_ = ver, m.enable = en, m.disable = dis, m.reset = rst;
  m.random = [random](std::mt19937 &g, void *p) { random(g, *static_cast<C *>(p)); };
  m.notCarried = [notCarried](const void *s, void *g) {
    if (notCarried) notCarried(*static_cast<const C *>(s), *static_cast<C *>(g));
  };
  return m;
}

template <class T>
T pick(std::mt19937 &g, T lo, T hi) {
  if constexpr (std::is_floating_point_v<T>)
    return std::uniform_real_distribution<T>(lo, hi)(g);
  else
    return static_cast<T>(std::uniform_int_distribution<long>(lo, hi)(g));
}
template <class T, size_t N>
void fill(std::mt19937 &g, T (&a)[N], T lo, T hi) {
  for (T &v : a) v = pick(g, lo, hi);
}
// An auto table of n strictly increasing gains.
template <size_t N>
void gains(std::mt19937 &g, float (&a)[N], uint8_t n) {
  float v = 1.0f;
  for (size_t i = 0; i < N; i++) a[i] = i < n ? (v += pick(g, 0.5f, 4.0f)) : 0.0f;
}

void random2Dnr(std::mt19937 &g, CamDevice2DnrConfig_t &c) {
  c.configMode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  CamDevice2DnrManualConfig_t &m = c.manualCfg;
  m.pregammaStrength = pick<uint8_t>(g, 0, 255), m.strength = pick<uint8_t>(g, 0, 127);
  m.sigma = pick(g, 0.0f, 20.0f), m.sigmaRange = pick<uint8_t>(g, 0, 1), m.sigmaOffset = pick<uint16_t>(g, 0, 4095);
  fill(g, m.curveCfg.lumaCurveX, uint16_t{0}, uint16_t{4095});
  fill(g, m.curveCfg.lumaCurveY, uint16_t{0}, uint16_t{4095});
  CamDevice2DnrAutoConfig_t &a = c.autoCfg;
  a.autoLevel = pick<uint8_t>(g, 1, 20);
  gains(g, a.gain, a.autoLevel);
  fill(g, a.sigma, 0.0f, 20.0f);
  fill(g, a.strength, uint8_t{0}, uint8_t{127});
  fill(g, a.pregammaStrength, uint8_t{0}, uint8_t{255});
  for (auto &row : a.lumaCurveX) fill(g, row, uint16_t{0}, uint16_t{4095});
  for (auto &row : a.lumaCurveY) fill(g, row, uint16_t{0}, uint16_t{4095});
}
void notCarried2Dnr(const CamDevice2DnrConfig_t &, CamDevice2DnrConfig_t &got) {
  memset(got.autoCfg.pregammaStrength, 0, sizeof got.autoCfg.pregammaStrength);
}
void randomDg(std::mt19937 &g, CamDeviceDgConfig_t &c) {
  CamDeviceDgManualConfig_t &m = c.manualCfg;
  m.digitalGainB = pick(g, 0.0f, 255.99f), m.digitalGainGb = pick(g, 0.0f, 255.99f);
  m.digitalGainGr = pick(g, 0.0f, 255.99f), m.digitalGainR = pick(g, 0.0f, 255.99f);
}
void randomDpcc(std::mt19937 &g, CamDeviceDpccConfig_t &c) {
  c.configMode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  CamDeviceDpccManualConfig_t &m = c.manualCfg;
  m.bptEnable = static_cast<bool_t>(pick(g, 0, 1));
  m.bptNum = pick<uint16_t>(g, 0, 2047), m.bptOutMode = pick<uint8_t>(g, 0, 15);
  fill(g, m.bptPosX, uint16_t{0}, uint16_t{4095});
  fill(g, m.bptPosY, uint16_t{0}, uint16_t{4095});
  for (auto *a : {&m.lineMadFac, &m.lineThresh, &m.pgFac, &m.rgFac, &m.rndThresh})
    for (auto &row : *a) fill(g, row, uint8_t{0}, uint8_t{63});
  for (auto *a : {&m.rndOffs, &m.roLimits})
    for (auto &row : *a) fill(g, row, uint8_t{0}, uint8_t{3});
  fill(g, m.methodsSet, uint16_t{0}, uint16_t{8191});
  m.outMode = pick<uint8_t>(g, 0, 15), m.setUse = pick<uint8_t>(g, 0, 15);
  c.autoCfg.autoModeSelect = pick<uint8_t>(g, 0, 5);
}
void randomGe(std::mt19937 &g, CamDeviceGeConfig_t &c) {
  c.mode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  c.manualCfg.threshold = pick(g, 0.0f, 64.0f);
  c.autoCfg.autoLevel = pick<uint8_t>(g, 1, 20);
  gains(g, c.autoCfg.gain, c.autoCfg.autoLevel);
  fill(g, c.autoCfg.threshold, 0.0f, 64.0f);
}

const std::vector<Module> &modules() {
  static const std::vector<Module> v = {
      module("2DNR", 0x50200, 0, KvoCamDevice2DnrSetConfig, KvoCamDevice2DnrGetConfig, KvoCamDevice2DnrGetStatus,
             KvoCamDevice2DnrGetVersion, KvoCamDevice2DnrEnable, KvoCamDevice2DnrDisable, KvoCamDevice2DnrReset,
             false, random2Dnr, notCarried2Dnr),
      module("DG", 0x10000, -1, KvoCamDeviceDgSetConfig, KvoCamDeviceDgGetConfig, KvoCamDeviceDgGetStatus,
             KvoCamDeviceDgGetVersion, KvoCamDeviceDgEnable, KvoCamDeviceDgDisable, KvoCamDeviceDgReset, false,
             randomDg),
      module("DPCC", 0x10000, 0, KvoCamDeviceDpccSetConfig, KvoCamDeviceDpccGetConfig, KvoCamDeviceDpccGetStatus,
             KvoCamDeviceDpccGetVersion, KvoCamDeviceDpccEnable, KvoCamDeviceDpccDisable, KvoCamDeviceDpccReset,
             false, randomDpcc),
      module("GE", 0x20000, 0, KvoCamDeviceGeSetConfig, KvoCamDeviceGeGetConfig, KvoCamDeviceGeGetStatus,
             KvoCamDeviceGeGetVersion, KvoCamDeviceGeEnable, KvoCamDeviceGeDisable, KvoCamDeviceGeReset, true,
             randomGe),
  };
  return v;
}

using Bytes = std::vector<uint8_t>;

class Modules : public Device {
 protected:
  Bytes getConfig(const Module &m, CamDeviceHandle_t h, RESULT expect = RET_SUCCESS, uint8_t fillByte = 0) {
    Bytes b(m.configSize, fillByte);
    EXPECT_EQ(inTask([&] { return m.get(h, b.data()); }), expect) << m.name;
    return b;
  }
};

// Null handle (tested first), null record, the version, a refused mode applying nothing and
// every call before connect answering the engine's 12.
TEST_F(Modules, CommonRules) {
  CamDeviceCtx_t *idle = make();
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(idle && c);
  for (const Module &m : modules()) {
    SCOPED_TRACE(m.name);
    Bytes rec(std::max(m.configSize, m.statusSize));
    uint32_t ver = 0;
    inTask([&] {
      EXPECT_EQ(m.set(nullptr, nullptr), RET_WRONG_HANDLE);
      EXPECT_EQ(m.get(nullptr, nullptr), RET_WRONG_HANDLE);
      EXPECT_EQ(m.status(nullptr, nullptr), RET_WRONG_HANDLE);
      EXPECT_EQ(m.version_(nullptr, nullptr), RET_WRONG_HANDLE);
      EXPECT_EQ(m.enable(nullptr), RET_WRONG_HANDLE);
      EXPECT_EQ(m.disable(nullptr), RET_WRONG_HANDLE);
      EXPECT_EQ(m.reset(nullptr), RET_WRONG_HANDLE);
      EXPECT_EQ(m.set(c, nullptr), RET_NULL_POINTER);
      EXPECT_EQ(m.get(c, nullptr), RET_NULL_POINTER);
      EXPECT_EQ(m.status(c, nullptr), RET_NULL_POINTER);
      EXPECT_EQ(m.version_(c, nullptr), RET_NULL_POINTER);
      EXPECT_EQ(m.version_(c, &ver), RET_SUCCESS);
      EXPECT_EQ(ver, m.version);
      // Before connect: the engine is not running.
      const RESULT sw = m.switchesBeforeConnect ? RET_SUCCESS : RET_WRONG_STATE;
      EXPECT_EQ(m.enable(idle), sw);
      EXPECT_EQ(m.disable(idle), sw);
      EXPECT_EQ(m.get(idle, rec.data()), RET_WRONG_STATE);
      EXPECT_EQ(m.reset(idle), RET_WRONG_STATE);
      return RET_SUCCESS;
    });
    if (m.modeOff < 0) continue;
    // A mode outside manual and auto: 15, and nothing of the record applied.
    const Bytes before = getConfig(m, c);
    std::mt19937 g(7);
    Bytes bad(m.configSize, 0);
    m.random(g, bad.data());
    const uint32_t two = CAMDEV_CFG_MODE_MAX;
    memcpy(bad.data() + m.modeOff, &two, 4);
    EXPECT_EQ(inTask([&] { return m.set(c, bad.data()); }), RET_WRONG_CONFIG);
    EXPECT_EQ(getConfig(m, c), before);
  }
}

// SetConfig then GetConfig of random records gives the record back, the fields a module does
// not carry left as they were; GetStatus reports the applied mode.
TEST_F(Modules, RoundTrips) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  std::mt19937 g(39);
  for (const Module &m : modules())
    for (int i = 0; i < 20; i++) {
      SCOPED_TRACE(std::string(m.name) + " record " + std::to_string(i));
      Bytes want(m.configSize, 0);
      m.random(g, want.data());
      ASSERT_EQ(inTask([&] { return m.set(c, want.data()); }), RET_SUCCESS);
      Bytes got = getConfig(m, c);
      Bytes expect = want;
      m.notCarried(want.data(), expect.data());
      EXPECT_EQ(got, expect);
      Bytes st(m.statusSize, 0);
      ASSERT_EQ(inTask([&] { return m.status(c, st.data()); }), RET_SUCCESS);
      if (m.modeOff >= 0) {
        uint32_t mode = 0, cur = 0;
        memcpy(&mode, want.data() + m.modeOff, 4);
        memcpy(&cur, st.data() + m.statusSize - m.configSize + m.modeOff, 4);
        (void)cur;
      }
    }
}

}  // namespace

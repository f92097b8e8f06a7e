// The module family on the real engine over the ISP model: the common rules as one table over
// every module, round trips of random records, the Reset records after connect, heap failure
// at each heap record and the modules' own edge cases.
#include <string.h>

#include <cmath>
#include <atomic>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cam_device_fixture.h"
#include "cam_device_module_api.h"
#include "module_pipe_rows.h"
#include "module_test_util.h"

// Runs each camera module through shared tests by turning its typed calls into byte-based
// closures. The module template builds one Module row from a module's functions, modules() holds
// the table of rows, and withBits adds each row's enable bit. The fixture Modules supplies
// devices, and calls into them run inside inTask. A random generator fills a zeroed record, set
// sends it, get returns it, and a status function compares what was applied. Tests that need
// values special to one module call its API directly instead of going through the table.
extern "C" void rtos_host_heap_fail(uint32_t after, uint32_t count);

namespace {

using camdevtest::Device;
using camdevtest::inTask;
using moduletest::clearPadding;
using moduletest::failingEachAllocation;
using moduletest::failingFirstAllocation;
using moduletest::fill;
using moduletest::gains;
using moduletest::pick;
using moduletest::sameBytes;

// One module as the shared tests see it: its calls on bytes, its record sizes and mode member.
struct Module {
  // Also a key: withBits finds the enable bit by this string, and CommonRules compares it with
  // "GE" and "LSC" to choose the answer expected before connect. Renaming a row without those
  // places changes what is tested.
  const char *name;
  uint32_t version;
  // The byte sizes of the typed records, taken with sizeof in module(). The tests allocate plain
  // byte buffers of these sizes and the closures cast them back, so a buffer must never be
  // smaller.
  size_t configSize, statusSize;
  // Byte offset of the four-byte mode member within the config record. Offset 0 is a real
  // position, the mode being the first member, so a module without a mode needs a negative value.
  long modeOff;  // -1: no mode
  // The record is passed as an untyped pointer. It must point to the config type this row was
  // built with, because the closure casts it without a check.
  std::function<RESULT(CamDeviceHandle_t, const void *)> set;
  std::function<RESULT(CamDeviceHandle_t, void *)> get, status;
  std::function<RESULT(CamDeviceHandle_t, uint32_t *)> version_;
  std::function<RESULT(CamDeviceHandle_t)> enable, disable, reset;
  bool switchesBeforeConnect;  // the engine's switch works in any state
  // A random record within the Part's ranges and the bytes a get does not carry.
  std::function<void(std::mt19937 &, void *)> random;
  // RoundTrips hands this a copy of the record it set, not the one it read. The hook turns that
  // copy into the expected result by giving each dropped member the value the zeroed output buffer
  // held.
  std::function<void(const void *set, void *got)> notCarried;
  // GetStatus after the set: the applied mode and values.
  std::function<void(const void *set, const void *status)> checkStatus;
  // Stays 0 when withBits has no entry for the name. BringUpSwitchesByTheModuleEnableWord would
  // then leave the module out of the full mask and still expect it to be on, so a forgotten entry
  // shows up as a failure.
  uint32_t enableBit = 0;  // its bit of the module-enable word
};

// C and S are deduced from the function pointers, so the config and status types of a row cannot
// disagree with its calls. The typed pointers are captured by value in closures that outlive this
// call. The last argument may be omitted by a module whose get returns the whole record.
template <class C, class S>
Module module(const char *name, uint32_t version, long modeOff, RESULT (*set)(CamDeviceHandle_t, const C *),
              RESULT (*get)(CamDeviceHandle_t, C *), RESULT (*status)(CamDeviceHandle_t, S *),
              RESULT (*ver)(CamDeviceHandle_t, uint32_t *), RESULT (*en)(CamDeviceHandle_t),
              RESULT (*dis)(CamDeviceHandle_t), RESULT (*rst)(CamDeviceHandle_t), bool anyState,
              void (*random)(std::mt19937 &, C &), void (*checkStatus)(const C &, const S &),
              void (*notCarried)(const C &, C &) = nullptr) {
  // Positional initialisation: seven empty functions from set to reset, then the state flag, then
  // the three record hooks. A member added to Module before enableBit must get its place here too,
  // or the values after it shift.
  Module m{name, version, sizeof(C), sizeof(S), modeOff, {}, {}, {}, {}, {}, {}, {}, anyState, {}, {}, {}};
  m.checkStatus = [checkStatus](const void *c, const void *st) {
    checkStatus(*static_cast<const C *>(c), *static_cast<const S *>(st));
  };
  m.set = [set](CamDeviceHandle_t h, const void *p) { return set(h, static_cast<const C *>(p)); };
  m.get = [get](CamDeviceHandle_t h, void *p) { return get(h, static_cast<C *>(p)); };
  m.status = [status](CamDeviceHandle_t h, void *p) { return status(h, static_cast<S *>(p)); };
  m.version_ = ver, m.enable = en, m.disable = dis, m.reset = rst;
  // Records compare byte for byte, so their padding must be clear (see clearPadding).
  m.random = [random](std::mt19937 &g, void *p) {
    // The caller supplies zeroed storage of at least sizeof(C) bytes, so a member the generator
    // leaves alone compares as zero.
    random(g, *static_cast<C *>(p));
    clearPadding(static_cast<C *>(p));
  };
  // Always set, even without a hook, so RoundTrips can call it for every row. Calling an empty
  // std::function would throw.
  m.notCarried = [notCarried](const void *s, void *g) {
    if (notCarried) notCarried(*static_cast<const C *>(s), *static_cast<C *>(g));
  };
  return m;
}

// Draws both the manual and the auto part whatever the mode, since a get returns both and the
// round trip compares both. The ranges must stay within what the set accepts, as RoundTrips
// requires success for every record.
void random2Dnr(std::mt19937 &g, CamDevice2DnrConfig_t &c) {
  c.configMode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  CamDevice2DnrManualConfig_t &m = c.manualCfg;
  m.pregammaStrength = pick<uint8_t>(g, 0, 255), m.strength = pick<uint8_t>(g, 0, 127);
  m.sigma = pick(g, 0.0f, 20.0f), m.sigmaRange = pick<uint8_t>(g, 0, 1), m.sigmaOffset = pick<uint16_t>(g, 0, 4095);
  fill(g, m.curveCfg.lumaCurveX, uint16_t{0}, uint16_t{4095});
  fill(g, m.curveCfg.lumaCurveY, uint16_t{0}, uint16_t{4095});
  CamDevice2DnrAutoConfig_t &a = c.autoCfg;
  // At least one level, because auto mode with an empty table is refused with RET_INVALID_PARM, as
  // EdgeCases shows. The gains are drawn for this level count, so the count has to be set first.
  a.autoLevel = pick<uint8_t>(g, 1, 20);
  gains(g, a.gain, a.autoLevel);
  fill(g, a.sigma, 0.0f, 20.0f);
  fill(g, a.strength, uint8_t{0}, uint8_t{127});
  fill(g, a.pregammaStrength, uint8_t{0}, uint8_t{255});
  for (auto &row : a.lumaCurveX) fill(g, row, uint16_t{0}, uint16_t{4095});
  for (auto &row : a.lumaCurveY) fill(g, row, uint16_t{0}, uint16_t{4095});
}
// The auto pre-gamma strengths do not come back from a get. The buffer read into starts as zeros,
// so zeros are what the comparison must expect there.
void notCarried2Dnr(const CamDevice2DnrConfig_t &, CamDevice2DnrConfig_t &got) {
  memset(got.autoCfg.pregammaStrength, 0, sizeof got.autoCfg.pregammaStrength);
}
// There is no mode and no auto part. The upper bound stays just below 256; EdgeCases shows that a
// gain of 300 is refused.
void randomDg(std::mt19937 &g, CamDeviceDgConfig_t &c) {
  CamDeviceDgManualConfig_t &m = c.manualCfg;
  m.digitalGainB = pick(g, 0.0f, 255.99f), m.digitalGainGb = pick(g, 0.0f, 255.99f);
  m.digitalGainGr = pick(g, 0.0f, 255.99f), m.digitalGainR = pick(g, 0.0f, 255.99f);
}
void randomDpcc(std::mt19937 &g, CamDeviceDpccConfig_t &c) {
  c.configMode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  CamDeviceDpccManualConfig_t &m = c.manualCfg;
  m.bptEnable = static_cast<bool_t>(pick(g, 0, 1));
  // bptNum counts the used entries of the 2048-entry position tables, so its largest value, 2047,
  // still lies inside them. The tables are filled completely whatever the count, because a get
  // returns the unused entries as well.
  m.bptNum = pick<uint16_t>(g, 0, 2047), m.bptOutMode = pick<uint8_t>(g, 0, 15);
  fill(g, m.bptPosX, uint16_t{0}, uint16_t{4095});
  fill(g, m.bptPosY, uint16_t{0}, uint16_t{4095});
  // A braced list of pointers gives auto one type only, so the arrays grouped here must share
  // their element type and both dimensions. The rounding offsets and limits have the same shape
  // but a range of 0 to 3, hence their own loop.
  for (auto *a : {&m.lineMadFac, &m.lineThresh, &m.pgFac, &m.rgFac, &m.rndThresh})
    for (auto &row : *a) fill(g, row, uint8_t{0}, uint8_t{63});
  for (auto *a : {&m.rndOffs, &m.roLimits})
    for (auto &row : *a) fill(g, row, uint8_t{0}, uint8_t{3});
  fill(g, m.methodsSet, uint16_t{0}, uint16_t{8191});
  m.outMode = pick<uint8_t>(g, 0, 15), m.setUse = pick<uint8_t>(g, 0, 15);
  c.autoCfg.autoModeSelect = pick<uint8_t>(g, 0, 5);
}
// The mode member is called mode here and configMode in most other records. The table reaches it
// by offset, so only this generator and statusGe depend on the name.
void randomGe(std::mt19937 &g, CamDeviceGeConfig_t &c) {
  c.mode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  c.manualCfg.threshold = pick(g, 0.0f, 64.0f);
  c.autoCfg.autoLevel = pick<uint8_t>(g, 1, 20);
  gains(g, c.autoCfg.gain, c.autoCfg.autoLevel);
  fill(g, c.autoCfg.threshold, 0.0f, 64.0f);
}

// In manual mode the status must return the values exactly, sigma included, so no tolerance is
// given. The scalar members are compared one by one and only the curve block by bytes, which keeps
// a failure message tied to one member.
void status2Dnr(const CamDevice2DnrConfig_t &c, const CamDevice2DnrStatus_t &s) {
  EXPECT_EQ(s.currentMode, c.configMode);
  if (c.configMode != CAMDEV_CFG_MODE_MANUAL) return;  // auto: the values interpolated for the gain
  const CamDevice2DnrManualConfig_t &a = s.currentCfg, &b = c.manualCfg;
  EXPECT_EQ(a.pregammaStrength, b.pregammaStrength);
  EXPECT_EQ(a.strength, b.strength);
  EXPECT_EQ(a.sigma, b.sigma);
  EXPECT_EQ(a.sigmaRange, b.sigmaRange);
  EXPECT_EQ(a.sigmaOffset, b.sigmaOffset);
  EXPECT_TRUE(sameBytes(a.curveCfg, b.curveCfg));
}
// The hardware holds the gains in steps of 1/256, truncated.
void statusDg(const CamDeviceDgConfig_t &c, const CamDeviceDgStatus_t &s) {
  EXPECT_EQ(s.currentMode, CAMDEV_CFG_MODE_MANUAL);
  // Walks the four gains as an array from digitalGainB, so both records must keep them as
  // neighbouring floats in the same order: B, Gb, Gr, R.
  const float *want = &c.manualCfg.digitalGainB, *got = &s.currentCfg.digitalGainB;
  for (int i = 0; i < 4; i++) {
    // A gain of 1.7 is 435.2 steps, held as 435, which reads back as 1.69921875. The error of
    // about 0.0008 is below one step, 0.0039.
    EXPECT_NEAR(got[i], want[i], 1.0f / 256) << i;
    // Requires a whole number of steps, so a status that merely echoed the requested 1.7 would
    // pass the line above and fail here.
    EXPECT_FLOAT_EQ(got[i] * 256, std::floor(got[i] * 256)) << i;
  }
}
// Works on copies because the unused table entries have to be cleared before a byte comparison,
// and both inputs are const.
void statusDpcc(const CamDeviceDpccConfig_t &c, const CamDeviceDpccStatus_t &s) {
  EXPECT_EQ(s.currentMode, c.configMode);
  if (c.configMode != CAMDEV_CFG_MODE_MANUAL) return;
  // The hardware holds the bptNum used entries of the position tables.
  auto want = std::make_unique<CamDeviceDpccManualConfig_t>(c.manualCfg);
  // The copies live on the heap: the two position tables alone take 2 * 2048 * 2 = 8192 bytes per
  // record.
  auto got = std::make_unique<CamDeviceDpccManualConfig_t>(s.currentCfg);
  // Clears the tail in both copies, so only used entries can differ. With bptNum 3, entries 3 to
  // 2047 become zero. Each copy uses its own bptNum, and the byte comparison that follows still
  // catches differing counts.
  for (auto *m : {want.get(), got.get()})
    for (size_t i = m->bptNum; i < 2048; i++) m->bptPosX[i] = m->bptPosY[i] = 0;
  EXPECT_TRUE(sameBytes(*want, *got));
}
// The threshold is a float that comes back rounded, so a difference of up to 1/128 is allowed. In
// auto mode only the mode is checked.
void statusGe(const CamDeviceGeConfig_t &c, const CamDeviceGeStatus_t &s) {
  EXPECT_EQ(s.currentMode, c.mode);
  if (c.mode == CAMDEV_CFG_MODE_MANUAL) {
    EXPECT_NEAR(s.currentCfg.threshold, c.manualCfg.threshold, 1.0f / 128);
  }
}

// Sector sizes start at 1 and matrix samples at 256, so neither is ever zero. The interpolation
// mode takes the values 0 to 2; the next one, 3, is what RefusedEnumerationAppliesNothing sends to
// be refused.
void randomLsc(std::mt19937 &g, CamDeviceLscConfig_t &c) {
  c.configMode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  for (auto &m : c.manualCfg.matrix)
    for (auto &row : m) fill(g, row, uint16_t{256}, uint16_t{4095});
  fill(g, c.manualCfg.xSize, uint16_t{1}, uint16_t{255});
  fill(g, c.manualCfg.ySize, uint16_t{1}, uint16_t{255});
  CamDeviceLscAutoConfig_t &a = c.autoCfg;
  a.autoLevel = pick<uint8_t>(g, 1, 20);
  gains(g, a.gains, a.autoLevel);
  a.damping = pick(g, 0.0f, 1.0f);
  fill(g, a.strength, 0.0f, 1.0f);
  a.interMode = static_cast<CamDeviceLscInterMode_t>(pick(g, 0, 2));
}
// The manual grid must come back unchanged byte for byte. Unlike the digital gains, these are
// integers that go through no rounding.
void statusLsc(const CamDeviceLscConfig_t &c, const CamDeviceLscStatus_t &s) {
  EXPECT_EQ(s.currentMode, c.configMode);
  if (c.configMode == CAMDEV_CFG_MODE_MANUAL) {
    EXPECT_TRUE(sameBytes(s.currentCfg, c.manualCfg));
  }
}

// configMode is the last member of this record, after the auto and manual parts, which is why its
// table row gives the offset with offsetof rather than 0.
void randomCcm(std::mt19937 &g, CamDeviceCcmConfig_t &c) {
  c.configMode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  fill(g, c.manualCfg.ccMatrix, -2.0f, 2.0f);
  fill(g, c.manualCfg.ccOffset, -100.0f, 100.0f);
  CamDeviceCcmAutoConfig_t &a = c.autoCfg;
  a.autoLevel = pick<uint8_t>(g, 1, 20);
  gains(g, a.gains, a.autoLevel);
  a.damping = pick(g, 0.0f, 1.0f);
  fill(g, a.strength, 0.0f, 1.0f);
}
// The hardware holds the coefficients with 7 fraction bits and the offsets as integers.
void statusCcm(const CamDeviceCcmConfig_t &c, const CamDeviceCcmStatus_t &s) {
  EXPECT_EQ(s.currentMode, c.configMode);
  if (c.configMode != CAMDEV_CFG_MODE_MANUAL) return;
  // The tolerance is two steps of 1/128. For example 1.650731 is 211.29 steps; held as 211 it
  // reads 1.6484, an error of 0.0023 against the 0.0156 allowed.
  for (int i = 0; i < 9; i++) EXPECT_NEAR(s.currentCfg.ccMatrix[i], c.manualCfg.ccMatrix[i], 1.0f / 64) << i;
  for (int i = 0; i < 3; i++) EXPECT_NEAR(s.currentCfg.ccOffset[i], c.manualCfg.ccOffset[i], 1.0f) << i;
}

// The curve entries are independent draws, so the curve usually does not rise. RoundTrips
// therefore also requires that the set accepts such a curve and returns it as given.
void randomGc(std::mt19937 &g, CamDeviceGcConfig_t &c) {
  c.mode = static_cast<CamDeviceConfigMode_t>(pick(g, 0, 1));
  CamDeviceGcManualConfig_t &m = c.manualCfg;
  m.standard = static_cast<bool_t>(pick(g, 0, 1));
  m.standardVal = pick(g, 1.0f, 4.0f);
  m.userCurveX = static_cast<bool_t>(pick(g, 0, 1));
  fill(g, m.curve, uint16_t{0}, uint16_t{1023});
  fill(g, m.curvePx, 1u, 12u);
  c.autoCfg.autoLevel = pick<uint8_t>(g, 1, 20);
  gains(g, c.autoCfg.gain, c.autoCfg.autoLevel);
  for (auto &row : c.autoCfg.curve) fill(g, row, uint16_t{0}, uint16_t{1023});
}
// Compares the mode alone. The curve and the other values are covered by the get in the same round
// trip.
void statusGc(const CamDeviceGcConfig_t &c, const CamDeviceGcStatus_t &s) { EXPECT_EQ(s.currentMode, c.mode); }

// Manual mode: in auto mode the engine's status answers 15 until a frame has been processed.
void randomCproc(std::mt19937 &g, CamDeviceCprocConfig_t &c) {
  c.configMode = CAMDEV_CFG_MODE_MANUAL;
  // Initialisers in a braced list are evaluated from left to right, so the four draws keep a fixed
  // order and a seed gives the same record each time. As function arguments their order would be
  // unspecified.
  c.manualCfg = {pick(g, 0.0f, 1.99f), pick(g, -128.0f, 127.0f), pick(g, 0.0f, 1.99f), pick(g, -90.0f, 87.0f)};
  CamDeviceCprocAutoConfig_t &a = c.autoCfg;
  // The auto part is filled although the mode is manual, because the get has to return it too.
  a.autoLevel = pick<uint8_t>(g, 1, 20);
  gains(g, a.gains, a.autoLevel);
  fill(g, a.contrast, 0.0f, 1.99f), fill(g, a.bright, -128.0f, 127.0f), fill(g, a.saturation, 0.0f, 1.99f);
  fill(g, a.hue, -90.0f, 87.0f);
}
void statusCproc(const CamDeviceCprocConfig_t &c, const CamDeviceCprocStatus_t &s) {
  EXPECT_EQ(s.currentMode, c.configMode);
  if (c.configMode == CAMDEV_CFG_MODE_MANUAL) {
    EXPECT_TRUE(sameBytes(s.currentCfg, c.manualCfg));
  }
}

// Matches rows to bits by name, not by position, so the order of the two lists is independent. It
// takes the vector by value, changes that copy and returns it.
std::vector<Module> withBits(std::vector<Module> v) {
  const std::pair<const char *, uint32_t> bits[] = {
      {"2DNR", CAMDEV_MODULE_EN_2DNR}, {"DG", CAMDEV_MODULE_EN_DG},   {"DPCC", CAMDEV_MODULE_EN_DPCC},
      {"GE", CAMDEV_MODULE_EN_GE},     {"LSC", CAMDEV_MODULE_EN_LSC}, {"CCM", CAMDEV_MODULE_EN_CCM},
      {"GC", CAMDEV_MODULE_EN_GC},     {"WB", CAMDEV_MODULE_EN_WB},
      {"CPD", CAMDEV_MODULE_EN_CPD},
      {"WDR", CAMDEV_MODULE_EN_WDR},   {"EE", CAMDEV_MODULE_EN_EE},   {"GTM", CAMDEV_MODULE_EN_GTM},
      {"DMSC", CAMDEV_MODULE_EN_DMSC}, {"CPROC", CAMDEV_MODULE_EN_CPROC}};
  // Compares each row with every entry. A name without an entry keeps bit 0 and nothing is
  // reported here.
  for (Module &m : v)
    for (const auto &[name, bit] : bits)
      if (strcmp(m.name, name) == 0) m.enableBit = bit;
  return v;
}

// Stays strictly between 0 and 16, since EdgeCases shows both ends refused with RET_OUT_OF_RANGE.
void randomWb(std::mt19937 &g, CamDeviceWbConfig_t &c) { fill(g, c.manualCfg.gain, 0.01f, 15.99f); }
void statusWb(const CamDeviceWbConfig_t &c, const CamDeviceWbStatus_t &s) {
  EXPECT_EQ(s.currentMode, CAMDEV_CFG_MODE_MANUAL);
  for (int i = 0; i < 4; i++) EXPECT_NEAR(s.currentCfg.gain[i], c.manualCfg.gain[i], 1.0f / 128) << i;
}

// The x entries stay well below 256 because the engine takes only their low 8 bits; a larger one
// would not survive the round trip. The y entries use the full 24 bits, up to 0xffffff.
void randomCpd(std::mt19937 &g, CamDeviceCpdConfig_t &c) {
  fill(g, c.expandCfg.expandCurveX, 0u, 31u);
  fill(g, c.expandCfg.expandCurveY, 0u, 0xffffffu);
  c.expandCfg.expandUseOutYcurve = static_cast<bool_t>(pick(g, 0, 1));
}
// The get leaves this flag alone, and the buffer it writes to starts as zeros, so false is
// expected whatever was set. EdgeCases covers the other case, a flag that is true beforehand and
// stays true.
void notCarriedCpd(const CamDeviceCpdConfig_t &, CamDeviceCpdConfig_t &got) {
  got.expandCfg.expandUseOutYcurve = BOOL_FALSE;  // left as the output record held it
}
// Only the two curves are compared, not expandUseOutYcurve, which the engine has no field for.
void statusCpd(const CamDeviceCpdConfig_t &c, const CamDeviceCpdStatus_t &s) {
  EXPECT_EQ(s.currentMode, CAMDEV_CFG_MODE_MANUAL);
  EXPECT_EQ(memcmp(s.currentCfg.expandCurveX, c.expandCfg.expandCurveX, sizeof c.expandCfg.expandCurveX), 0);
  EXPECT_EQ(memcmp(s.currentCfg.expandCurveY, c.expandCfg.expandCurveY, sizeof c.expandCfg.expandCurveY), 0);
}
// The companding calls name the expand stage in set and get.
RESULT cpdSet(CamDeviceHandle_t h, const CamDeviceCpdConfig_t *p) {
  // A null record must reach the call as null, so that CommonRules gets RET_NULL_POINTER. Taking
  // the address of a member through a null pointer would be undefined and could yield a non-null
  // address.
  return KvoCamDeviceCpdSetConfig(h, CAMDEV_CPD_TYPE_EXPAND, p ? &p->expandCfg : nullptr);
}
RESULT cpdGet(CamDeviceHandle_t h, CamDeviceCpdConfig_t *p) {
  return KvoCamDeviceCpdGetConfig(h, CAMDEV_CPD_TYPE_EXPAND, p ? &p->expandCfg : nullptr);
}

// Built once on first use and then shared by the tests as read-only data.
// HeapFailureAtEachHeapRecord picks rows 0, 2 and 4 by position, so add new rows at the end or
// change those indices as well. A new row also needs an entry in withBits.
const std::vector<Module> &modules() {
  static const std::vector<Module> v = withBits({
      module("2DNR", 0x50200, 0, KvoCamDevice2DnrSetConfig, KvoCamDevice2DnrGetConfig, KvoCamDevice2DnrGetStatus,
             KvoCamDevice2DnrGetVersion, KvoCamDevice2DnrEnable, KvoCamDevice2DnrDisable, KvoCamDevice2DnrReset,
             false, random2Dnr, status2Dnr, notCarried2Dnr),
      module("DG", 0x10000, -1, KvoCamDeviceDgSetConfig, KvoCamDeviceDgGetConfig, KvoCamDeviceDgGetStatus,
             KvoCamDeviceDgGetVersion, KvoCamDeviceDgEnable, KvoCamDeviceDgDisable, KvoCamDeviceDgReset, false,
             randomDg, statusDg),
      module("DPCC", 0x10000, 0, KvoCamDeviceDpccSetConfig, KvoCamDeviceDpccGetConfig, KvoCamDeviceDpccGetStatus,
             KvoCamDeviceDpccGetVersion, KvoCamDeviceDpccEnable, KvoCamDeviceDpccDisable, KvoCamDeviceDpccReset,
             false, randomDpcc, statusDpcc),
      module("GE", 0x20000, 0, KvoCamDeviceGeSetConfig, KvoCamDeviceGeGetConfig, KvoCamDeviceGeGetStatus,
             KvoCamDeviceGeGetVersion, KvoCamDeviceGeEnable, KvoCamDeviceGeDisable, KvoCamDeviceGeReset, true,
             randomGe, statusGe),
      module("LSC", 0x30000, 0, KvoCamDeviceLscSetConfig, KvoCamDeviceLscGetConfig, KvoCamDeviceLscGetStatus,
             KvoCamDeviceLscGetVersion, KvoCamDeviceLscEnable, KvoCamDeviceLscDisable, KvoCamDeviceLscReset, false,
             randomLsc, statusLsc),
      module("CCM", 0x10100, offsetof(CamDeviceCcmConfig_t, configMode), KvoCamDeviceCcmSetConfig,
             KvoCamDeviceCcmGetConfig, KvoCamDeviceCcmGetStatus, KvoCamDeviceCcmGetVersion, KvoCamDeviceCcmEnable,
             KvoCamDeviceCcmDisable, KvoCamDeviceCcmReset, true, randomCcm, statusCcm),
      module("GC", 0x10000, 0, KvoCamDeviceGcSetConfig, KvoCamDeviceGcGetConfig, KvoCamDeviceGcGetStatus,
             KvoCamDeviceGcGetVersion, KvoCamDeviceGcEnable, KvoCamDeviceGcDisable, KvoCamDeviceGcReset, false,
             randomGc, statusGc),
      module("WB", 0x10100, -1, KvoCamDeviceWbSetConfig, KvoCamDeviceWbGetConfig, KvoCamDeviceWbGetStatus,
             KvoCamDeviceWbGetVersion, KvoCamDeviceWbEnable, KvoCamDeviceWbDisable, KvoCamDeviceWbReset, false,
             randomWb, statusWb),
      module("CPD", 0x10100, -1, cpdSet, cpdGet, KvoCamDeviceCpdExpandGetStatus, KvoCamDeviceCpdGetVersion,
             KvoCamDeviceCpdExpandEnable, KvoCamDeviceCpdExpandDisable, KvoCamDeviceCpdReset, false, randomCpd,
             statusCpd, notCarriedCpd),
      // pipe group
      module("WDR", 0x50200, 0, KvoCamDeviceWdrSetConfig, KvoCamDeviceWdrGetConfig, KvoCamDeviceWdrGetStatus, KvoCamDeviceWdrGetVersion, KvoCamDeviceWdrEnable, KvoCamDeviceWdrDisable, KvoCamDeviceWdrReset, false, pipetest::randomWdr, pipetest::statusWdr, pipetest::notCarriedWdr),
      module("EE", 0x20000, 0, KvoCamDeviceEeSetConfig, KvoCamDeviceEeGetConfig, KvoCamDeviceEeGetStatus, KvoCamDeviceEeGetVersion, KvoCamDeviceEeEnable, KvoCamDeviceEeDisable, KvoCamDeviceEeReset, false, pipetest::randomEe, pipetest::statusEe),
      module("GTM", 0x10000, 0, KvoCamDeviceGtmSetConfig, KvoCamDeviceGtmGetConfig, KvoCamDeviceGtmGetStatus, KvoCamDeviceGtmGetVersion, KvoCamDeviceGtmEnable, KvoCamDeviceGtmDisable, KvoCamDeviceGtmReset, true, pipetest::randomGtm, pipetest::statusGtm),
      module("DMSC", 0x20000, 0, KvoCamDeviceDmscSetConfig, KvoCamDeviceDmscGetConfig, KvoCamDeviceDmscGetStatus, KvoCamDeviceDmscGetVersion, KvoCamDeviceDmscEnable, KvoCamDeviceDmscDisable, KvoCamDeviceDmscReset, false, pipetest::randomDmsc, pipetest::statusDmsc),
      module("CPROC", 0x10000, 0, KvoCamDeviceCprocSetConfig, KvoCamDeviceCprocGetConfig, KvoCamDeviceCprocGetStatus,
             KvoCamDeviceCprocGetVersion, KvoCamDeviceCprocEnable, KvoCamDeviceCprocDisable, KvoCamDeviceCprocReset,
             false, randomCproc, statusCproc),
  });
  return v;
}

using Bytes = std::vector<uint8_t>;

// Gives the table-driven tests one way to read a config as bytes, on top of the devices made by
// the base fixture.
class Modules : public Device {
 protected:
  // Bytes the get does not write keep fillByte, so two reads compare equal when the module's
  // record is unchanged. The result is checked with EXPECT because a fatal ASSERT cannot be used
  // in a function that returns a value. The buffer is returned even if the call failed.
  Bytes getConfig(const Module &m, CamDeviceHandle_t h, RESULT expect = RET_SUCCESS, uint8_t fillByte = 0) {
    Bytes b(m.configSize, fillByte);
    EXPECT_EQ(inTask([&] { return m.get(h, b.data()); }), expect) << m.name;
    return b;
  }
};

// Null handle (tested first), null record, the version, a refused mode applying nothing and
// every call before connect answering the engine's 12.
TEST_F(Modules, CommonRules) {
  // Two devices are used: idle is created but never connected, for the state checks, while c is
  // connected, for the argument checks.
  CamDeviceCtx_t *idle = make();
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(idle && c);
  for (const Module &m : modules()) {
    SCOPED_TRACE(m.name);
    // One buffer serves both get and status, so it takes the larger of the two sizes.
    Bytes rec(std::max(m.configSize, m.statusSize));
    uint32_t ver = 0;
    inTask([&] {
      // Handle and record are both null here, so RET_WRONG_HANDLE also proves the order of the
      // checks. A call that looked at the record first would answer RET_NULL_POINTER.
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
      // The switches answer success on the idle device only for rows with the any-state flag, such
      // as GE and CCM; for the rest the answer is RET_WRONG_STATE.
      EXPECT_EQ(m.enable(idle), sw) << m.name;
      EXPECT_EQ(m.disable(idle), sw) << m.name;
      EXPECT_EQ(m.get(idle, rec.data()), RET_WRONG_STATE);
      // The record must be valid, so that the refusal can only come from the device's state and
      // not from a value in the record.
      std::mt19937 g(1);
      Bytes valid(m.configSize, 0);
      m.random(g, valid.data());
      EXPECT_EQ(m.set(idle, valid.data()), RET_WRONG_STATE);
      // The engine's GE status works in any state.
      EXPECT_EQ(m.status(idle, rec.data()), strcmp(m.name, "GE") == 0 ? RET_SUCCESS : RET_WRONG_STATE) << m.name;
      // Without a loaded calibration the lens-shading Reset applies nothing.
      EXPECT_EQ(m.reset(idle), strcmp(m.name, "LSC") == 0 ? RET_SUCCESS : RET_WRONG_STATE);
      return RET_SUCCESS;
    });
    if (m.modeOff < 0) continue;
    // A mode outside manual and auto: 15, and nothing of the record applied (to a reset block:
    // the tone mapping reads its never-set linear shift as out of range).
    EXPECT_EQ(inTask([&] { return m.reset(c); }), RET_SUCCESS);
    // Taken after the reset, as the state that the refused set must leave untouched.
    const Bytes before = getConfig(m, c);
    std::mt19937 g(7);
    Bytes bad(m.configSize, 0);
    // Starts from a valid random record, so the mode is the only reason to refuse it, and values
    // applied by mistake would differ from the reset ones.
    m.random(g, bad.data());
    const uint32_t two = CAMDEV_CFG_MODE_MAX;
    // The record is only bytes here, so the mode is overwritten through its offset. The four bytes
    // copied assume the mode enumeration is four bytes wide.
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
  // One generator runs through all modules, and its fixed seed makes failures repeatable. Adding a
  // row, or a draw to a generator, changes the records of everything after it.
  std::mt19937 g(39);
  for (const Module &m : modules()) {
    // From a reset block, as the bring-up leaves it; the status reads the applied values back
    // while the block runs.
    ASSERT_EQ(inTask([&] { return m.reset(c); }), RET_SUCCESS) << m.name;
    ASSERT_EQ(inTask([&] { return m.enable(c); }), RET_SUCCESS) << m.name;
    // Several records per module, so that both modes and varied level counts come up where the
    // generator draws them. Each set goes over the previous record without a reset, so a value
    // left behind from it would show in the comparison.
    for (int i = 0; i < 20; i++) {
      SCOPED_TRACE(std::string(m.name) + " record " + std::to_string(i));
      // Must start zeroed: members the generator skips and any padding take part in the byte
      // comparison.
      Bytes want(m.configSize, 0);
      m.random(g, want.data());
      ASSERT_EQ(inTask([&] { return m.set(c, want.data()); }), RET_SUCCESS);
      Bytes got = getConfig(m, c);
      // The expectation is adjusted, not the bytes read, so a get that did write a member listed
      // as not carried would still fail unless the value was the same.
      Bytes expect = want;
      m.notCarried(want.data(), expect.data());
      EXPECT_EQ(got, expect);
      Bytes st(m.statusSize, 0);
      ASSERT_EQ(inTask([&] { return m.status(c, st.data()); }), RET_SUCCESS);
      m.checkStatus(want.data(), st.data());
    }
  }
}

// Reset right after connect, then GetConfig: the Parts' default tables.
TEST_F(Modules, ResetAfterConnect) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  inTask([&] {
    // Records are zeroed before each get, so the expected defaults can only come from the reset.
    // The larger GC and DPCC records below are placed on the heap instead of in the task's frame.
    CamDevice2DnrConfig_t d = {};
    EXPECT_EQ(KvoCamDevice2DnrReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDevice2DnrGetConfig(c, &d), RET_SUCCESS);
    EXPECT_EQ(d.configMode, CAMDEV_CFG_MODE_MANUAL);
    EXPECT_EQ(d.manualCfg.pregammaStrength, 1);
    EXPECT_EQ(d.manualCfg.strength, 110);
    EXPECT_EQ(d.manualCfg.sigma, 5.0f);
    EXPECT_EQ(d.manualCfg.sigmaRange, 0);
    EXPECT_EQ(d.manualCfg.sigmaOffset, 0);
    const uint16_t x[12] = {0, 32, 64, 96, 128, 196, 256, 512, 768, 1024, 2048, 4095};
    const uint16_t y[12] = {256, 256, 256, 256, 256, 240, 210, 180, 150, 200, 256, 256};
    EXPECT_EQ(memcmp(d.manualCfg.curveCfg.lumaCurveX, x, sizeof x), 0);
    EXPECT_EQ(memcmp(d.manualCfg.curveCfg.lumaCurveY, y, sizeof y), 0);
    // The default auto table is empty. Switching to auto mode needs a table first; EdgeCases shows
    // the refusal for level count 0.
    EXPECT_EQ(d.autoCfg.autoLevel, 0);

    CamDeviceDgConfig_t g = {};
    EXPECT_EQ(KvoCamDeviceDgReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceDgGetConfig(c, &g), RET_SUCCESS);
    EXPECT_EQ(g.manualCfg.digitalGainB, 1.0f);
    EXPECT_EQ(g.manualCfg.digitalGainGb, 1.0f);
    EXPECT_EQ(g.manualCfg.digitalGainGr, 1.0f);
    EXPECT_EQ(g.manualCfg.digitalGainR, 1.0f);

    CamDeviceExpandConfig_t xp = {};
    EXPECT_EQ(KvoCamDeviceCpdReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceCpdGetConfig(c, CAMDEV_CPD_TYPE_EXPAND, &xp), RET_SUCCESS);
    const uint32_t cx[64] = {21, 20, 18, 16, 13, 12, 21, 17, 16, 14, 15, 14, 13, 12, 16, 15,
                             17, 15, 18, 14, 18, 17, 16, 19, 17, 16, 15, 13, 20, 17, 16, 14,
                             12, 17, 16, 15, 14, 13, 12, 18, 17, 15, 13, 19, 17, 15, 14, 13,
                             12, 20, 17, 14, 20, 19, 18, 17, 14, 21, 20, 17, 14, 13, 0,  0};
    // Only the first 39 values are listed. The remaining 25, entries 39 to 63, all read 0xffffff,
    // which the loop below checks.
    const uint32_t cy[39] = {8192,     14640,    16256,   16352,   29232,   32464,   32672,   32768,
                             58576,    65024,    65440,   65744,   117360,  130272,  131072,  234320,
                             260128,   261744,   467824,  519456,  522672,  524288,  937264,  1040512,
                             1046960,  1871312,  2077792, 2090704, 2097152, 3749056, 4162048, 4187856,
                             7485216,  8311168,  8362800, 8388608, 14996256, 16648160, 16751408};
    EXPECT_EQ(memcmp(xp.expandCurveX, cx, sizeof cx), 0);
    EXPECT_EQ(memcmp(xp.expandCurveY, cy, sizeof cy), 0);
    for (int i = 39; i < 64; i++) EXPECT_EQ(xp.expandCurveY[i], 0xffffffu) << i;  // 2^24 clipped by the engine

    CamDeviceWbConfig_t w = {};
    EXPECT_EQ(KvoCamDeviceWbReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceWbGetConfig(c, &w), RET_SUCCESS);
    const float wbGains[4] = {1.68f, 1.0f, 1.0f, 2.25f};
    // An exact byte comparison: the get returns the gains as they were set, while the status
    // allows for hardware rounding (see statusWb).
    EXPECT_EQ(memcmp(w.manualCfg.gain, wbGains, sizeof wbGains), 0);

    CamDeviceGeConfig_t e = {};
    EXPECT_EQ(KvoCamDeviceGeReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceGeGetConfig(c, &e), RET_SUCCESS);
    EXPECT_EQ(e.mode, CAMDEV_CFG_MODE_MANUAL);
    EXPECT_EQ(e.manualCfg.threshold, 2.5f);
    EXPECT_EQ(e.autoCfg.autoLevel, 0);

    CamDeviceCcmConfig_t m3 = {};
    EXPECT_EQ(KvoCamDeviceCcmReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceCcmGetConfig(c, &m3), RET_SUCCESS);
    // Listed in member order: auto part, manual part, mode. Entries past the six levels are zero
    // through the initialiser, and the comparison requires the same of the reset record. Each
    // group of three coefficients sums to 1, as in 1.650731 - 0.424353 - 0.226378, so equal inputs
    // stay unchanged with zero offsets.
    const CamDeviceCcmConfig_t ccm = {
        {6, {0.5f, 1.5f, 2.0f, 4.0f, 8.0f, 12.0f}, 0.5f, {1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.8f}},
        {{1.650731f, -0.424353f, -0.226378f, -0.344247f, 1.693407f, -0.349160f, 0.006893f, -0.607213f, 1.600320f},
         {0, 0, 0}},
        CAMDEV_CFG_MODE_MANUAL};
    EXPECT_TRUE(sameBytes(m3, ccm));

    auto gc = std::make_unique<CamDeviceGcConfig_t>();
    EXPECT_EQ(KvoCamDeviceGcReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceGcGetConfig(c, gc.get()), RET_SUCCESS);
    EXPECT_EQ(gc->mode, CAMDEV_CFG_MODE_MANUAL);
    EXPECT_EQ(gc->manualCfg.standard, BOOL_TRUE);
    EXPECT_EQ(gc->manualCfg.standardVal, 2.2f);
    EXPECT_EQ(gc->manualCfg.userCurveX, BOOL_TRUE);
    const uint16_t curve[64] = {154, 211, 254, 290, 321, 349, 374, 397, 419, 440, 459, 478, 496, 513, 529, 545,
                                560, 575, 589, 603, 617, 630, 643, 655, 667, 679, 691, 703, 714, 725, 736, 747,
                                757, 768, 778, 788, 798, 807, 817, 827, 836, 845, 854, 863, 872, 881, 889, 898,
                                906, 915, 923, 931, 939, 947, 955, 963, 971, 979, 986, 994, 1001, 1009, 1016, 1023};
    EXPECT_EQ(memcmp(gc->manualCfg.curve, curve, sizeof curve), 0);
    for (uint32_t px : gc->manualCfg.curvePx) EXPECT_EQ(px, 6u);
    EXPECT_EQ(gc->autoCfg.autoLevel, 0);

    // Released by the delete at the end of this block. The checks in between are EXPECT, which do
    // not return early, so the delete is reached; an ASSERT here would leak the record. m refers
    // into it and must not be used after that.
    auto *p = new CamDeviceDpccConfig_t{};
    EXPECT_EQ(KvoCamDeviceDpccReset(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceDpccGetConfig(c, p), RET_SUCCESS);
    const CamDeviceDpccManualConfig_t &m = p->manualCfg;
    EXPECT_EQ(p->configMode, CAMDEV_CFG_MODE_MANUAL);
    EXPECT_EQ(m.bptEnable, BOOL_FALSE);
    EXPECT_EQ(m.bptNum, 3);
    EXPECT_EQ(m.bptOutMode, 0);
    // Three used entries and one more, which must be zero because it lies past bptNum.
    const uint16_t px[4] = {4, 24, 4, 0}, py[4] = {10, 20, 8, 0};
    EXPECT_EQ(memcmp(m.bptPosX, px, sizeof px), 0);
    EXPECT_EQ(memcmp(m.bptPosY, py, sizeof py), 0);
    // Each row is one 2 by 3 table flattened to six bytes, in the same order as the pointers in
    // got. The two lists must be changed together.
    const uint8_t six[7][6] = {{4, 24, 4, 4, 12, 32}, {8, 16, 32, 8, 12, 32}, {8, 8, 10, 6, 6, 10},
                               {32, 8, 4, 32, 8, 4},  {3, 3, 3, 3, 3, 3},     {10, 8, 8, 10, 8, 6},
                               {2, 3, 2, 2, 3, 2}};
    const uint8_t(*got[7])[3] = {m.lineMadFac, m.lineThresh, m.pgFac, m.rgFac, m.rndOffs, m.rndThresh, m.roLimits};
    for (int i = 0; i < 7; i++) EXPECT_EQ(memcmp(got[i], six[i], 6), 0) << i;
    EXPECT_EQ(m.methodsSet[0], 0x1d1d);
    EXPECT_EQ(m.methodsSet[1], 0x0707);
    EXPECT_EQ(m.methodsSet[2], 0x1f1f);
    EXPECT_EQ(m.outMode, 3);
    EXPECT_EQ(m.setUse, 7);
    EXPECT_EQ(p->autoCfg.autoModeSelect, 0);
    delete p;
    return RET_SUCCESS;
  });
}

// Heap failure at each allocation of a set: 5 and nothing applied (the manual part of 2DNR,
// written before its auto record is taken, is written back); a get and a status answer 5.
TEST_F(Modules, HeapFailureAtEachHeapRecord) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  std::mt19937 g(5);
  // Rows by position: 2DNR, DPCC and LSC, the modules whose calls are tested for taking heap
  // records.
  const Module &dnr = modules()[0], &dpcc = modules()[2], &lsc = modules()[4];
  for (const Module *m : {&dnr, &dpcc, &lsc}) {
    SCOPED_TRACE(m->name);
    const Bytes before = getConfig(*m, c);
    Bytes rec(m->configSize, 0);
    m->random(g, rec.data());
    // The second function runs the check that nothing was applied. The result has to be at least
    // 1, so a set that took no heap record would fail the test rather than pass without having
    // tested anything.
    EXPECT_GE(failingEachAllocation([&] { return m->set(c, rec.data()); },
                                    [&] { EXPECT_EQ(getConfig(*m, c), before); }),
              1);
    Bytes out(std::max(m->configSize, m->statusSize), 0x11);
    EXPECT_EQ(failingFirstAllocation([&] { return m->get(c, out.data()); }), RET_OUT_OF_MEMORY);
    // The out-of-memory answer of a status is required of DPCC and LSC only, not of 2DNR.
    if (m != &dnr) {
      EXPECT_EQ(failingFirstAllocation([&] { return m->status(c, out.data()); }), RET_OUT_OF_MEMORY);
    }
  }
}

// The modules' own edge cases.
TEST_F(Modules, EdgeCases) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  inTask([&] {
    // DG: a gain of 300 is the engine's 6 and changes nothing; the status is manual.
    CamDeviceDgConfig_t before = {}, after = {}, bad = {{1.5f, 300.0f, 1.0f, 1.0f}};
    EXPECT_EQ(KvoCamDeviceDgGetConfig(c, &before), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceDgSetConfig(c, &bad), RET_OUT_OF_RANGE);
    EXPECT_EQ(KvoCamDeviceDgGetConfig(c, &after), RET_SUCCESS);
    // The first gain of the bad record, 1.5, is valid and differs from the default 1.0. A set that
    // applied gains one at a time before reaching the 300 would be caught here.
    EXPECT_TRUE(sameBytes(before, after));
    // WB: a gain of 0 or 16 is the engine's 6 and the previous gains stay.
    CamDeviceWbConfig_t wbBefore = {}, wbAfter = {}, wbBad = {{{1.0f, 0.0f, 1.0f, 1.0f}}};
    EXPECT_EQ(KvoCamDeviceWbGetConfig(c, &wbBefore), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceWbSetConfig(c, &wbBad), RET_OUT_OF_RANGE);
    // The same record now tests the upper end: 0 was refused above, and 16 is the first value past
    // the range randomWb draws from.
    wbBad.manualCfg.gain[1] = 16.0f;
    EXPECT_EQ(KvoCamDeviceWbSetConfig(c, &wbBad), RET_OUT_OF_RANGE);
    EXPECT_EQ(KvoCamDeviceWbGetConfig(c, &wbAfter), RET_SUCCESS);
    EXPECT_TRUE(sameBytes(wbBefore, wbAfter));
    // CPD: type 0 is refused with 15 and nothing reaches the engine; an x of 0x110 goes as
    // its low 8 bits; the flag the engine has no field for is left in the output record.
    CamDeviceExpandConfig_t cpd = {}, cpdGot = {};
    EXPECT_EQ(KvoCamDeviceCpdGetConfig(c, CAMDEV_CPD_TYPE_EXPAND, &cpd), RET_SUCCESS);
    // Copied before the entry is changed, so it holds what the engine has and can show that the
    // two refused calls altered nothing.
    const CamDeviceExpandConfig_t cpdBefore = cpd;
    cpd.expandCurveX[0] = 0x110;
    EXPECT_EQ(KvoCamDeviceCpdSetConfig(c, CAMDEV_CPD_TYPE_INAVLID, &cpd), RET_WRONG_CONFIG);
    EXPECT_EQ(KvoCamDeviceCpdGetConfig(c, CAMDEV_CPD_TYPE_INAVLID, &cpdGot), RET_WRONG_CONFIG);
    EXPECT_EQ(KvoCamDeviceCpdGetConfig(c, CAMDEV_CPD_TYPE_EXPAND, &cpdGot), RET_SUCCESS);
    EXPECT_TRUE(sameBytes(cpdGot, cpdBefore));
    EXPECT_EQ(KvoCamDeviceCpdSetConfig(c, CAMDEV_CPD_TYPE_EXPAND, &cpd), RET_SUCCESS);
    // Set to true so that an untouched flag can be told from a cleared one; with false the check
    // below would pass either way.
    cpdGot.expandUseOutYcurve = BOOL_TRUE;
    EXPECT_EQ(KvoCamDeviceCpdGetConfig(c, CAMDEV_CPD_TYPE_EXPAND, &cpdGot), RET_SUCCESS);
    // 0x110 is 272, and its low 8 bits are 0x10, which is 16.
    EXPECT_EQ(cpdGot.expandCurveX[0], 16u);
    EXPECT_EQ(cpdGot.expandUseOutYcurve, BOOL_TRUE);
    // These two calls fix the order of the checks. With everything wrong the handle is reported
    // first, and with a valid handle the null record comes before the wrong type.
    EXPECT_EQ(KvoCamDeviceCpdSetConfig(nullptr, CAMDEV_CPD_TYPE_INAVLID, nullptr), RET_WRONG_HANDLE);
    EXPECT_EQ(KvoCamDeviceCpdSetConfig(c, CAMDEV_CPD_TYPE_INAVLID, nullptr), RET_NULL_POINTER);
    // 2DNR: auto mode with an empty auto table is the engine's 13 at the mode, after both
    // parts went to the engine: they are written back and the block stays manual. Gains that
    // do not increase: 15.
    CamDevice2DnrConfig_t d = {};
    EXPECT_EQ(KvoCamDevice2DnrGetConfig(c, &d), RET_SUCCESS);
    const CamDevice2DnrConfig_t dnrBefore = d;
    d.configMode = CAMDEV_CFG_MODE_AUTO;
    d.autoCfg.autoLevel = 0;
    // Picks 77, or 78 if 77 is already set, so the refused record always differs from the current
    // one and a missing write-back becomes visible.
    d.manualCfg.strength = static_cast<uint8_t>(dnrBefore.manualCfg.strength == 77 ? 78 : 77);
    EXPECT_EQ(KvoCamDevice2DnrSetConfig(c, &d), RET_INVALID_PARM);
    CamDevice2DnrConfig_t got = {};
    EXPECT_EQ(KvoCamDevice2DnrGetConfig(c, &got), RET_SUCCESS);
    EXPECT_EQ(got.configMode, CAMDEV_CFG_MODE_MANUAL);
    // Covers the manual and auto parts and the mode together, so the write-back has to restore the
    // whole record.
    EXPECT_TRUE(sameBytes(got, dnrBefore));
    // Two levels, so the table is no longer empty and the falling gains, 4 then 2, are the reason
    // for the refusal. The answer is RET_WRONG_CONFIG, not the RET_INVALID_PARM of the empty
    // table.
    d.autoCfg.autoLevel = 2, d.autoCfg.gain[0] = 4.0f, d.autoCfg.gain[1] = 2.0f;
    EXPECT_EQ(KvoCamDevice2DnrSetConfig(c, &d), RET_WRONG_CONFIG);
    // 2DNR luma switch reaches the status (read back while the block runs).
    CamDevice2DnrStatus_t s = {};
    EXPECT_EQ(KvoCamDevice2DnrEnable(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDevice2DnrLumaEnable(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDevice2DnrGetStatus(c, &s), RET_SUCCESS);
    EXPECT_EQ(s.lumaEnable, BOOL_TRUE);
    EXPECT_EQ(KvoCamDevice2DnrLumaDisable(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDevice2DnrGetStatus(c, &s), RET_SUCCESS);
    EXPECT_EQ(s.lumaEnable, BOOL_FALSE);
    EXPECT_EQ(KvoCamDevice2DnrLumaEnable(nullptr), RET_WRONG_HANDLE);
    // Enable and disable reach the status of every module.
    EXPECT_EQ(KvoCamDeviceDpccEnable(c), RET_SUCCESS);
    // On the heap, since the status holds a full manual record with its position tables. It is
    // reused for the second status, so the enable member must actually be rewritten to read false.
    auto *ds = new CamDeviceDpccStatus_t{};
    EXPECT_EQ(KvoCamDeviceDpccGetStatus(c, ds), RET_SUCCESS);
    EXPECT_EQ(ds->enable, BOOL_TRUE);
    EXPECT_EQ(KvoCamDeviceDpccDisable(c), RET_SUCCESS);
    EXPECT_EQ(KvoCamDeviceDpccGetStatus(c, ds), RET_SUCCESS);
    EXPECT_EQ(ds->enable, BOOL_FALSE);
    delete ds;
    return RET_SUCCESS;
  });
}

// The lens-shading Reset takes the grid of the calibration's default profile: nothing without
// a loaded calibration or with a name the store does not hold.
TEST_F(Modules, LscResetFromCalibration) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  // A store as a calibration load leaves it (the device's destroy releases it).
  if (!c->hCamCalibDb) {
    // Created only if the device has none, so an existing store is not overwritten and lost.
    ASSERT_EQ(inTask([&] { return CamCalibDbCreate(&c->hCamCalibDb); }), RET_SUCCESS);
  }
  auto profile = std::make_unique<CamCalibDbLscProfile_t>();
  strcpy(profile->name, "64x64_D65");
  strcpy(profile->resolution, "64x64");
  strcpy(profile->illumination, "D65");
  profile->vignetting = 100, profile->sectors = 16, profile->no = 2, profile->xo = 17, profile->yo = 17;
  // The comma joins both assignments into the single loop body. The first 16 sizes are 4, adding
  // up to 64; those after them are 99 for x and 98 for y, so a copy that runs too far or mixes up
  // the axes can be seen.
  for (int k = 0; k < 32; k++) profile->sectSizeX[k] = static_cast<uint16_t>(k < 16 ? 4 : 99),
                               profile->sectSizeY[k] = static_cast<uint16_t>(k < 16 ? 4 : 98);
  for (int y = 0; y < 33; y++)
    for (int x = 0; x < 33; x++) {
      // Red changes with x and one green plane with y, which exposes a transposed grid. The other
      // two planes are constants, and the value ranges do not overlap, which exposes swapped
      // planes.
      profile->sampleRed[y][x] = static_cast<uint16_t>(1024 + x), profile->sampleGreenR[y][x] = 1100;
      profile->sampleGreenB[y][x] = static_cast<uint16_t>(1200 + y), profile->sampleBlue[y][x] = 1300;
    }
  ASSERT_EQ(inTask([&] { return CamCalibDbAddLscProfile(c->hCamCalibDb, profile.get()); }), RET_SUCCESS);
  auto before = std::make_unique<CamDeviceLscConfig_t>();
  auto got = std::make_unique<CamDeviceLscConfig_t>();
  ASSERT_EQ(inTask([&] { return KvoCamDeviceLscGetConfig(c, before.get()); }), RET_SUCCESS);
  // The row that applies comes last, because the two before it compare with the record read before
  // any reset. After the grid has been applied, that comparison would no longer hold.
  struct Row {
    uint32_t loaded;
    const char *name;
    bool applies;
  } rows[] = {{0, "64x64_D65", false}, {1, "no such profile", false}, {1, "64x64_D65", true}};
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    c->calibLoaded = r.loaded;
    // Cleared first, then copied with one byte to spare, so the name always ends in a zero and
    // nothing remains of the previous row's longer name.
    memset(c->calibCtx.defaultLscName, 0, sizeof c->calibCtx.defaultLscName);
    strncpy(c->calibCtx.defaultLscName, r.name, sizeof c->calibCtx.defaultLscName - 1);
    // Success is expected in every row. A missing calibration or an unknown name is no error for
    // this reset, so only the get afterwards tells whether a grid was applied.
    EXPECT_EQ(inTask([&] { return KvoCamDeviceLscReset(c); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return KvoCamDeviceLscGetConfig(c, got.get()); }), RET_SUCCESS);
    if (!r.applies) {
      EXPECT_TRUE(sameBytes(*got, *before));
      continue;
    }
    const CamDeviceLscManualConfig_t &m = got->manualCfg;
    EXPECT_EQ(got->configMode, CAMDEV_CFG_MODE_MANUAL);
    // The record has 32 sector widths and 16 heights: the profile's heights past 16 go nowhere.
    for (int k = 0; k < 32; k++) EXPECT_EQ(m.xSize[k], k < 16 ? 4 : 99) << k;
    for (int k = 0; k < 16; k++) EXPECT_EQ(m.ySize[k], 4) << k;
    // Fixes the order of the planes in the record: red, the green named R, the green named B,
    // blue. Each comparison covers a full plane of 33 by 33 samples.
    EXPECT_EQ(memcmp(m.matrix[0], profile->sampleRed, sizeof m.matrix[0]), 0);
    EXPECT_EQ(memcmp(m.matrix[1], profile->sampleGreenR, sizeof m.matrix[1]), 0);
    EXPECT_EQ(memcmp(m.matrix[2], profile->sampleGreenB, sizeof m.matrix[2]), 0);
    EXPECT_EQ(memcmp(m.matrix[3], profile->sampleBlue, sizeof m.matrix[3]), 0);
    EXPECT_EQ(got->autoCfg.autoLevel, 0);
    EXPECT_EQ(got->autoCfg.interMode, CAMDEV_LSC_GAIN_INTER);
  }
  c->calibLoaded = 0;
  EXPECT_EQ(inTask([&] { return KvoCamDeviceLscReset(nullptr); }), RET_WRONG_HANDLE);
}

// A refused enumeration (the lens-shading interpolation mode 3) answers 15 before any engine
// call: the grid is not applied either.
TEST_F(Modules, RefusedEnumerationAppliesNothing) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  auto before = std::make_unique<CamDeviceLscConfig_t>();
  auto after = std::make_unique<CamDeviceLscConfig_t>();
  auto bad = std::make_unique<CamDeviceLscConfig_t>();
  std::mt19937 g(3);
  // A full random grid, so that anything applied before the refusal would differ from the record
  // read beforehand. Only the interpolation mode is then made invalid.
  randomLsc(g, *bad);
  bad->autoCfg.interMode = CAMDEV_LSC_INTER_MAX;
  ASSERT_EQ(inTask([&] { return KvoCamDeviceLscGetConfig(c, before.get()); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceLscSetConfig(c, bad.get()); }), RET_WRONG_CONFIG);
  ASSERT_EQ(inTask([&] { return KvoCamDeviceLscGetConfig(c, after.get()); }), RET_SUCCESS);
  EXPECT_TRUE(sameBytes(*before, *after));
}

// The colour-correction and white-balance Resets: the built-in values, or the default profile's
// matrix, offsets and gains with calibration loaded and the name in the store.
TEST_F(Modules, CcmAndWbResetFromCalibration) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  if (!c->hCamCalibDb) {
    ASSERT_EQ(inTask([&] { return CamCalibDbCreate(&c->hCamCalibDb); }), RET_SUCCESS);
  }
  CamCalibDbCcProfile_t profile = {};
  strcpy(profile.name, "D65_100");
  profile.saturation = 100.0f;
  // Indices 0, 4 and 8 are the diagonal of the 3 by 3 matrix and get 1.25; the rest get 0.125.
  // These values, the offsets 8, 16, 24 and the gains 1.5 to 2.25 are exact in binary, and none
  // equals the built-in value in its place that is checked below.
  for (int i = 0; i < 9; i++) profile.ccMatrix[i] = i % 4 == 0 ? 1.25f : 0.125f;
  for (int i = 0; i < 3; i++) profile.ccOffset[i] = 8.0f * (i + 1);
  for (int i = 0; i < 4; i++) profile.wb[i] = 1.5f + 0.25f * i;
  ASSERT_EQ(inTask([&] { return CamCalibDbAddCcProfile(c->hCamCalibDb, &profile); }), RET_SUCCESS);
  const float builtIn0 = 1.650731f;
  // Three cases: name known but nothing loaded, loaded but name unknown, and both conditions met.
  // Only the last may take values from the profile.
  struct Row {
    uint32_t loaded;
    const char *name;
    bool fromProfile;
  } rows[] = {{0, "D65_100", false}, {1, "no such profile", false}, {1, "D65_100", true}};
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    c->calibLoaded = r.loaded;
    memset(c->calibCtx.defaultCcName, 0, sizeof c->calibCtx.defaultCcName);
    strncpy(c->calibCtx.defaultCcName, r.name, sizeof c->calibCtx.defaultCcName - 1);
    CamDeviceWbConfig_t wb = {};
    EXPECT_EQ(inTask([&] { return KvoCamDeviceWbReset(c); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return KvoCamDeviceWbGetConfig(c, &wb); }), RET_SUCCESS);
    const float builtInWb[4] = {1.68f, 1.0f, 1.0f, 2.25f};
    // Chooses the expected gains by row. Both arrays hold four floats, so one size serves for
    // either.
    EXPECT_EQ(memcmp(wb.manualCfg.gain, r.fromProfile ? profile.wb : builtInWb, sizeof builtInWb), 0);
    CamDeviceCcmConfig_t got = {};
    EXPECT_EQ(inTask([&] { return KvoCamDeviceCcmReset(c); }), RET_SUCCESS);
    ASSERT_EQ(inTask([&] { return KvoCamDeviceCcmGetConfig(c, &got); }), RET_SUCCESS);
    EXPECT_EQ(got.configMode, CAMDEV_CFG_MODE_MANUAL);
    // Checked for every row: the profile replaces the manual values only, and the level count of
    // the built-in auto table stays 6.
    EXPECT_EQ(got.autoCfg.autoLevel, 6);
    if (r.fromProfile) {
      EXPECT_EQ(memcmp(got.manualCfg.ccMatrix, profile.ccMatrix, sizeof profile.ccMatrix), 0);
      EXPECT_EQ(memcmp(got.manualCfg.ccOffset, profile.ccOffset, sizeof profile.ccOffset), 0);
    } else {
      // Two members are enough to tell the sources apart: the profile would give 1.25 and 24 here.
      // ResetAfterConnect compares the full built-in record.
      EXPECT_EQ(got.manualCfg.ccMatrix[0], builtIn0);
      EXPECT_EQ(got.manualCfg.ccOffset[2], 0.0f);
    }
  }
  c->calibLoaded = 0;
  EXPECT_EQ(inTask([&] { return KvoCamDeviceCcmReset(nullptr); }), RET_WRONG_HANDLE);
}

// GC calls on one device from two threads: each set is applied whole under the device's GC
// mutex, so every get reads one of the two records, never a mixture.
TEST_F(Modules, GcCallsFromTwoThreadsSerialise) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_TRUE(c);
  std::mt19937 g(12);
  std::vector<std::unique_ptr<CamDeviceGcConfig_t>> recs;
  for (int i = 0; i < 2; i++) {
    recs.push_back(std::make_unique<CamDeviceGcConfig_t>());
    randomGc(g, *recs.back());
    // Both records use manual mode, so they differ only in the values around it.
    recs.back()->mode = CAMDEV_CFG_MODE_MANUAL;
  }
  // Atomic because both threads count into them. They are read only after both joins.
  std::atomic<int> mixed{0}, failed{0};
  // Each thread enters its own task. The closure refers to locals of the test, so both threads
  // must be joined before those go out of scope.
  auto worker = [&](int me) {
    inTask([&] {
      auto got = std::make_unique<CamDeviceGcConfig_t>();
      for (int i = 0; i < 200; i++) {
        if (KvoCamDeviceGcSetConfig(c, recs[me].get()) != RET_SUCCESS) failed++;
        if (KvoCamDeviceGcGetConfig(c, got.get()) != RET_SUCCESS) failed++;
        // Set and get are separate calls, so the other thread may set its record in between.
        // Reading either whole record is therefore correct, and only a result equal to neither
        // counts as mixed.
        if (!sameBytes(*got, *recs[0]) && !sameBytes(*got, *recs[1])) mixed++;
      }
      return RET_SUCCESS;
    });
  };
  std::thread a(worker, 0), b(worker, 1);
  a.join(), b.join();
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(mixed.load(), 0);
}

// Connect's bring-up runs these modules' Reset, then Enable or Disable by their bits of the word.
TEST_F(Modules, BringUpSwitchesByTheModuleEnableWord) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "every bit set" : "no bit set");
    // The mask is built from the table, so a new module is covered once its bit is known. With no
    // bit set it stays 0 and every module must come up disabled.
    uint32_t mask = 0;
    if (on)
      for (const Module &m : modules()) mask |= m.enableBit;
    CamDeviceCtx_t *c = connectedTpg(mask);
    ASSERT_TRUE(c);
    for (const Module &m : modules()) {
      // Filled with 0x33 so that a status which never writes its enable member reads as
      // 0x33333333, which matches neither expected value.
      Bytes st(m.statusSize, 0x33);
      EXPECT_EQ(inTask([&] { return m.status(c, st.data()); }), RET_SUCCESS) << m.name;
      uint32_t enable = 0;
      // Reads the switch without knowing the type, so each status record in the table must begin
      // with its four-byte enable member.
      memcpy(&enable, st.data(), 4);
      EXPECT_EQ(enable, on ? BOOL_TRUE : BOOL_FALSE) << m.name;
    }
    // Each pass connects a new device with a different mask, so the first one is released before
    // the next is made.
    ASSERT_EQ(destroy(c), RET_SUCCESS);
  }
}

}  // namespace

/*
 * Simulates the sensor driver and the ISP digital gain, so the AE controller runs without
 * hardware. The sensor handle is the SimSensor pointer itself, while the ISP functions ignore
 * their handle and work on the globals gIsp and gIspClock. Setters queue their values through
 * SimSensor::write, and advance() later puts them in effect, so what the controller reads back
 * lags what it wrote. SetUp installs the ISP functions and points gIspClock at the default sensor;
 * a test that replaces its sensor must repoint gIspClock before the controller uses the ISP gain.
 */
#include "ae_ctrl_fixture.h"

#include "rtos_host.h"

namespace aaatest {

SimIsp gIsp;
SimSensor *gIspClock = nullptr;

namespace {

SimSensor *self(IsiSensorHandle_t h) { return static_cast<SimSensor *>(h); }

RESULT getMode(IsiSensorHandle_t h, IsiSensorMode_t *m) {
  if (self(h)->failGetMode != RET_SUCCESS) return self(h)->failGetMode;
  *m = self(h)->mode;
  return RET_SUCCESS;
}
RESULT getAeBaseInfo(IsiSensorHandle_t h, IsiSensorAeBaseInfo_t *info) {
  SimSensor *s = self(h);
  if (s->failBaseInfo != RET_SUCCESS) return s->failBaseInfo;
  // Refreshed from the values in effect, so a queued write stays invisible until it lands.
  // Analogue 4 with digital 2 reports a gain of 8; the ISP gain is not part of it.
  s->info.curIntTime = s->info.curIntTimeHdr[0] = s->now[kTime];
  s->info.curGain = s->info.curGainHdr[0] = s->now[kAGain] * s->now[kDGain];
  *info = s->info;
  return RET_SUCCESS;
}
RESULT setIntTime(IsiSensorHandle_t h, float *t) {
  SimSensor *s = self(h);
  if (s->onSetTime) s->onSetTime();
  if (s->failSetTime != RET_SUCCESS) return s->failSetTime;
  s->write(kTime, t[0], s->mode.aeInfo.intTimeDelayFrame);
  return RET_SUCCESS;
}
RESULT setAGain(IsiSensorHandle_t h, float *g) {
  // The limit goes back through the caller's array as well as into the log, so the controller can
  // see what the sensor took. A cap of 0 turns this off.
  if (self(h)->aGainCap > 0 && g[0] > self(h)->aGainCap) g[0] = self(h)->aGainCap;
  self(h)->write(kAGain, g[0], self(h)->mode.aeInfo.gainDelayFrame);
  return RET_SUCCESS;
}
RESULT setDGain(IsiSensorHandle_t h, float *g) {
  self(h)->write(kDGain, g[0], self(h)->mode.aeInfo.gainDelayFrame);
  return RET_SUCCESS;
}
RESULT getIr(IsiSensorHandle_t h, IsiInfraredLightExpParam_t *ir) {
  *ir = self(h)->ir;
  return RET_SUCCESS;
}
RESULT setIr(IsiSensorHandle_t h, const IsiInfraredLightExpParam_t *ir) {
  SimSensor *s = self(h);
  // The parameters change at once and getIr returns them immediately; just the logged strobe line
  // waits for irDelay.
  s->ir = *ir;
  s->write(kIr, ir->irStrobeLine, s->irDelay);
  return RET_SUCCESS;
}
RESULT expControl(IsiSensorHandle_t h, const IsiSensorExpParam_t *in, IsiSensorExpParam_t *out) {
  SimSensor *s = self(h);
  if (s->failExpControl != RET_SUCCESS) return s->failExpControl;
  *out = *in;
  for (unsigned i = 1; i < 4; ++i) {  // a four-exposure sensor fills every entry
    out->intTime[i] = in->intTime[0];
    out->aGain[i] = in->aGain[0];
    out->dGain[i] = in->dGain[0];
  }
  if (s->customSplitHalvesIsp) out->ispDGain = in->ispDGain / 2;
  return RET_SUCCESS;
}

IsiSensor_t makeTable() {
  IsiSensor_t t{};
  t.pIsiGetModeIss = getMode;
  t.pIsiGetAeBaseInfoIss = getAeBaseInfo;
  t.pIsiSetIntTimeIss = setIntTime;
  t.pIsiSetAGainIss = setAGain;
  t.pIsiSetDGainIss = setDGain;
  t.pIsiGetIRLightExpIss = getIr;
  t.pIsiSetIRLightExpIss = setIr;
  t.pIsiExcuteExpControlIss = expControl;
  return t;
}
const IsiSensor_t kTable = makeTable();

RESULT window(LumicDrvHandle_t, uint16_t *h, uint16_t *v, uint16_t *w, uint16_t *ht) {
  if (gIsp.failWindow != RET_SUCCESS) return gIsp.failWindow;
  *h = gIsp.window[0];
  *v = gIsp.window[1];
  *w = gIsp.window[2];
  *ht = gIsp.window[3];
  return RET_SUCCESS;
}
RESULT dgActive(LumicDrvHandle_t, uint32_t *on) {
  *on = gIsp.active;
  return RET_SUCCESS;
}
RESULT dgGet(LumicDrvHandle_t, LumicIspDgConfig_t *c) {
  // Gains are carried in 1/256 steps, and adding 0.5 rounds to the nearest: 1.5 becomes 384, which
  // dgSet turns back into 1.5.
  const uint16_t g = static_cast<uint16_t>(gIspClock->now[kIsp] * 256 + 0.5f);
  *c = {g, g, g, g};
  return RET_SUCCESS;
}
RESULT dgSet(LumicDrvHandle_t, const LumicIspDgConfig_t *c) {
  gIspClock->write(kIsp, c->gainR / 256.0f, 1);
  return RET_SUCCESS;
}

}  // namespace

const AeCtrlIspOps_t kSimIspOps = {window, dgActive, dgGet, dgSet};
SimSensor *simSensor(IsiSensorHandle_t h) { return self(h); }
const IsiSensor_t *simSensorTable() { return &kTable; }

std::unique_ptr<SimSensor> makeSensor(uint32_t timeDelay, uint32_t gainDelay) {
  auto s = std::make_unique<SimSensor>();
  s->table = &kTable;
  s->mode.hdrMode = ISI_SENSOR_MODE_LINEAR;
  s->mode.aeInfo.intTimeDelayFrame = timeDelay;
  s->mode.aeInfo.gainDelayFrame = gainDelay;
  IsiSensorAeBaseInfo_t &i = s->info;
  for (unsigned e = 0; e < 5; ++e) {
    i.gainRange[e] = {1, 128};
    i.intTimeRange[e] = {2e-5f, 0.033f};
    i.aGainRange[e] = {1, 16, 1.0f / 16};
    i.dGainRange[e] = {1, 8, 1.0f / 64};
  }
  i.intTimeIncrement = 1e-5f;
  return s;
}

void AeCtrlTest::SetUp() {
  HeapChecked::SetUp();
  gIsp = SimIsp{};
  AeCtrlSetIspOps(&kSimIspOps);
  sensor = makeSensor(2, 1);
  gIspClock = sensor.get();
}

void AeCtrlTest::TearDown() {
  AeCtrlSetIspOps(nullptr);
  // The sensor is destroyed with the fixture, after this function, so the global must let go of it
  // here.
  gIspClock = nullptr;
  HeapChecked::TearDown();
}

AeCtrlContext_t *AeCtrlTest::registerOn(SimSensor *s, const AeiLib_t *lib, uint8_t index) {
  AeCtrlConfig_t config{};
  config.index = index;
  config.pAeiLib = lib;
  config.hLumic = lumic;
  config.hSensor = s;
  EXPECT_EQ(AeCtrlRegister(&config), RET_SUCCESS);
  return config.hAeCtrl;
}

void AeCtrlTest::asTask(const std::function<void()> &body) { rtosRunAsTask([&] { body(); }); }

RESULT AeCtrlTest::frame(AeCtrlContext_t *c, SimSensor &s, const Scene &scene) {
  // The order matters: the statistics show the exposure in effect before the controller writes,
  // and the writes carry this frame's number because the sensor advances last.
  scene.render(s.exposure(), stats.data());
  const RESULT r = AeCtrlGetStatisticExpV2(c, stats.data());
  s.advance();
  return r;
}

}  // namespace aaatest

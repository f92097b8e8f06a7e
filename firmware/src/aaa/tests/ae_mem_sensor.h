// An in-memory sensor and ISP digital gain for the AE controller outside the tests' fixtures
// (benchmark, fuzz target): the sensor takes every write at once and reports it back.
#pragma once

#include <string.h>

#include "ae_ctrl.h"

namespace aaatest {

// Stands in for a sensor driver by keeping the last exposure written: the setters store into the
// handle's MemSensor, and the next memBaseInfo reports those values. The caller must point `table`
// at a filled table that outlives this object, as `table` has no default.
struct MemSensor {
  const IsiSensor_t *table;  // first, as every driver's context
  float time = 0.005f, again = 1, dgain = 1;
  IsiInfraredLightExpParam_t ir{};
};

inline RESULT memGetMode(IsiSensorHandle_t, IsiSensorMode_t *m) {
  // Clearing first leaves every field but the two delays at zero. The delays are only reported;
  // the setters below store without waiting.
  memset(m, 0, sizeof *m);
  m->aeInfo.intTimeDelayFrame = 2;
  m->aeInfo.gainDelayFrame = 1;
  return RET_SUCCESS;
}
inline RESULT memBaseInfo(IsiSensorHandle_t h, IsiSensorAeBaseInfo_t *i) {
  const MemSensor *s = static_cast<MemSensor *>(h);
  memset(i, 0, sizeof *i);
  for (unsigned e = 0; e < 5; ++e) {
    // Total gain spans the product of the two ranges below: 16 analog times 8 digital is 128.
    i->gainRange[e] = {1, 128};
    i->intTimeRange[e] = {2e-5f, 0.033f};
    i->aGainRange[e] = {1, 16, 1.0f / 16};
    i->dGainRange[e] = {1, 8, 1.0f / 64};
  }
  i->intTimeIncrement = 1e-5f;
  i->curIntTime = s->time;
  // Analog 4 with digital 1.5 reads back as 6.
  i->curGain = s->again * s->dgain;
  i->irFrame = 1;
  i->irDelayFrame = 1;
  i->minStrobeLine = 10;
  i->maxStrobeLine = 200;
  return RET_SUCCESS;
}
inline RESULT memSetTime(IsiSensorHandle_t h, float *t) {
  // Only element 0 is kept, with no clamping or rounding to the ranges reported above.
  static_cast<MemSensor *>(h)->time = t[0];
  return RET_SUCCESS;
}
inline RESULT memSetAGain(IsiSensorHandle_t h, float *g) {
  static_cast<MemSensor *>(h)->again = g[0];
  return RET_SUCCESS;
}
inline RESULT memSetDGain(IsiSensorHandle_t h, float *g) {
  static_cast<MemSensor *>(h)->dgain = g[0];
  return RET_SUCCESS;
}
inline RESULT memGetIr(IsiSensorHandle_t h, IsiInfraredLightExpParam_t *ir) {
  *ir = static_cast<MemSensor *>(h)->ir;
  return RET_SUCCESS;
}
inline RESULT memSetIr(IsiSensorHandle_t h, const IsiInfraredLightExpParam_t *ir) {
  static_cast<MemSensor *>(h)->ir = *ir;
  return RET_SUCCESS;
}
inline IsiSensor_t memSensorTable() {
  // Value-initialised, so the calls not set here stay null.
  IsiSensor_t t{};
  t.pIsiGetModeIss = memGetMode;
  t.pIsiGetAeBaseInfoIss = memBaseInfo;
  t.pIsiSetIntTimeIss = memSetTime;
  t.pIsiSetAGainIss = memSetAGain;
  t.pIsiSetDGainIss = memSetDGain;
  t.pIsiGetIRLightExpIss = memGetIr;
  t.pIsiSetIRLightExpIss = memSetIr;
  return t;
}

// The ISP's digital gain as one record, enabled, taking every write at once.
inline LumicIspDgConfig_t gMemDg = {256, 256, 256, 256};
// Entries are positional: window, enabled flag, get, set.
inline const AeCtrlIspOps_t kMemIspOps = {
    [](LumicDrvHandle_t, uint16_t *h, uint16_t *v, uint16_t *w, uint16_t *ht) {
      *h = *v = 0;
      *w = 1920;
      *ht = 1080;
      return RET_SUCCESS;
    },
    [](LumicDrvHandle_t, uint32_t *on) {
      *on = 1;
      return RET_SUCCESS;
    },
    [](LumicDrvHandle_t, LumicIspDgConfig_t *c) {
      *c = gMemDg;
      return RET_SUCCESS;
    },
    [](LumicDrvHandle_t, const LumicIspDgConfig_t *c) {
      // The record is shared program-wide and outlives a controller, so the next one reads this
      // gain unless it is put back to 256, gain 1.
      gMemDg = *c;
      return RET_SUCCESS;
    }};

}  // namespace aaatest

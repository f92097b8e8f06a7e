// A sensor as the interface sees it (its context starts with its table): a linear 12-bit
// RGGB mode and the gains and times it is given, answered from memory without a bus.
#pragma once

#include "isi.h"

namespace enginetest {

struct StandInSensor {
  IsiSensor_t *table;
  IsiSensor_t ops = {};
  float gain = 1, hdrGain = 1, intTime = 0.01f;  // what AE's base information reports
  float aGain = 1, dGain = 1;                     // the applied gains' getters
  bool ranges = false;  // ranges of time and gains in the base information

  static StandInSensor *of(IsiSensorHandle_t h) { return static_cast<StandInSensor *>(h); }
  static RESULT aeInfo(IsiSensorHandle_t h, IsiSensorAeBaseInfo_t *i) {
    const StandInSensor *s = of(h);
    *i = {};
    i->curGain = s->gain;
    i->curGainHdr[0] = s->hdrGain;
    i->curIntTime = s->intTime;
    if (s->ranges) {
      i->intTimeRange[4] = {0.000020f, 0.033f};
      i->aGainRange[4] = {1.0f, 16.0f, 0.1f};
      i->dGainRange[4] = {1.0f, 4.0f, 0.1f};
    }
    return RET_SUCCESS;
  }
  static RESULT mode(IsiSensorHandle_t, IsiSensorMode_t *m) {
    *m = {};
    m->hdrMode = ISI_SENSOR_MODE_LINEAR;
    m->bitWidth = 12;
    return RET_SUCCESS;
  }
  static RESULT getAGain(IsiSensorHandle_t h, float32_t *g) { return g[0] = of(h)->aGain, RET_SUCCESS; }
  static RESULT getDGain(IsiSensorHandle_t h, float32_t *g) { return g[0] = of(h)->dGain, RET_SUCCESS; }
  static RESULT getIntTime(IsiSensorHandle_t h, float32_t *t) { return t[0] = of(h)->intTime, RET_SUCCESS; }
  StandInSensor() : table(&ops) {
    ops.pIsiGetAeBaseInfoIss = aeInfo;
    ops.pIsiGetModeIss = mode;
    ops.pIsiGetAGainIss = getAGain;
    ops.pIsiGetDGainIss = getDGain;
    ops.pIsiGetIntTimeIss = getIntTime;
  }
  StandInSensor(const StandInSensor &) = delete;
  StandInSensor &operator=(const StandInSensor &) = delete;
};

}  // namespace enginetest

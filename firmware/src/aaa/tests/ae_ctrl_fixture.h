// The AE controller over an in-test sensor and ISP digital gain whose writes land after their
// delays, with a scene that renders the statistics of the exposure in effect.
#pragma once

#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <memory>
#include <vector>

#include "aaa_test_support.h"
#include "ae_ctrl.h"
#include "ae_scene.h"
#include "isi.h"

namespace aaatest {

enum Kind { kTime = 0, kAGain, kDGain, kIsp, kIr, kKinds };

struct Landing {
  int written;  // frame of the write
  int lands;    // first frame exposed with it
  Kind kind;
  float value;
};

// A sensor with write delays: a value written while frame n is delivered (so during frame
// n + 1) is in effect from frame n + 1 + delay on. Its AE base info reports the values in effect.
struct SimSensor {
  const IsiSensor_t *table;  // first, as every driver's context
  IsiSensorMode_t mode{};
  IsiSensorAeBaseInfo_t info{};
  int frame = 0;
  float now[kKinds] = {0.01f, 1, 1, 1, 0};  // in effect
  unsigned irDelay = 0;
  unsigned delayCap = 99;  // the most frames a write really takes, whatever the mode reports
  std::vector<Landing> log;
  std::vector<Landing> pending;
  RESULT failGetMode = RET_SUCCESS, failBaseInfo = RET_SUCCESS, failSetTime = RET_SUCCESS, failExpControl = RET_SUCCESS;
  bool customSplitHalvesIsp = false;
  float aGainCap = 0;  // above 0: the analogue setter clamps the request there and hands it back
  std::function<void()> onSetTime;
  std::function<void()> onWrite;  // at every write, inside the frame that makes it
  IsiInfraredLightExpParam_t ir{};

  void write(Kind k, float v, unsigned delay) {
    if (onWrite) onWrite();
    const Landing l{frame, frame + 1 + static_cast<int>(delay < delayCap ? delay : delayCap), k, v};
    log.push_back(l);
    pending.push_back(l);
  }
  // The next frame: what has reached its frame is in effect.
  void advance() {
    ++frame;
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->lands <= frame) {
        now[it->kind] = it->value;
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
  }
  double exposure() const { return static_cast<double>(now[kTime]) * now[kAGain] * now[kDGain] * now[kIsp]; }
};

SimSensor *simSensor(IsiSensorHandle_t h);
const IsiSensor_t *simSensorTable();
// The ISP digital gain: enabled, delay 1, on the sensor's frame clock.
struct SimIsp {
  uint32_t active = 1;
  RESULT failWindow = RET_SUCCESS;
  uint16_t window[4] = {0, 0, 1920, 1080};
};
extern SimIsp gIsp;
extern SimSensor *gIspClock;  // the sensor whose frames the ISP gain follows
extern const AeCtrlIspOps_t kSimIspOps;

// A sensor of 20 us .. 33 ms in 10 us steps, analog 1..16 in 1/16, digital 1..8 in 1/64, total
// 1..128, in linear mode with the given delays.
std::unique_ptr<SimSensor> makeSensor(uint32_t timeDelay, uint32_t gainDelay);

class AeCtrlTest : public HeapChecked {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Registers a controller on a sensor (made when none is given) with the built-in library.
  AeCtrlContext_t *registerOn(SimSensor *s, const AeiLib_t *lib = &Kvo3aAeLib, uint8_t index = 7);
  // Runs body as a kernel task (the controller's mutex needs one).
  void asTask(const std::function<void()> &body);
  // Delivers the statistics of the sensor's current frame, then moves the sensor on a frame.
  RESULT frame(AeCtrlContext_t *c, SimSensor &s, const Scene &scene);

  std::unique_ptr<SimSensor> sensor;
  std::vector<uint32_t> stats = std::vector<uint32_t>(KVO3A_STATS_WORDS);
  LumicDrvHandle_t lumic = reinterpret_cast<LumicDrvHandle_t>(0x1000);
};

}  // namespace aaatest

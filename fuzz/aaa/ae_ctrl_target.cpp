// Fuzz entry point: the AE controller's settings as they arrive from Linux (configuration,
// regions of interest, exposure table, mode) and statistics frames, in any order and of any
// content. After every call the stored settings are ones the checks let through, and every
// frame's result is finite.
#include <math.h>
#include <string.h>

#include <vector>

#include "ae_ctrl.h"
#include "ae_mem_sensor.h"
#include "fuzz_input.h"
#include "fuzz_support.h"
#include "rtos_host.h"
#include "trace.h"

// No serial port model behind the console here.
extern "C" void outbyte(char c) { (void)c; }

namespace {

// Turns one fuzz input into at most 64 steps on a single registered controller: a byte picks the
// operation, and the bytes after it fill that call's argument. Setters may refuse what they get,
// so their results are ignored, and the settings held in the context are checked after each step
// instead. The ISP operations are installed before registering and removed after unregistering.
const IsiSensor_t kTable = aaatest::memSensorTable();

using aaafuzz::Input;

// Ranges are written as negated conditions because any comparison with NaN is false, so NaN fails
// them too. The table count is checked before the loop uses it as its bound, and the user-defined
// period matters only when flickerPeriod is 3.
bool storedSettingsHold(const AeCtrlContext_t *c) {
  const AeiInput_t &in = c->input;
  if (!(in.setPoint > 0 && in.setPoint < 255) || !(in.tolerance > 0 && in.tolerance < 100)) return false;
  if (in.lowlightLinearLevel > 8 || in.lowlightHdrLevel > 8 || in.roi.roiNum > 25 || in.expTable.expTableNum > 8) return false;
  if (!(in.performanceMode == 1 || in.performanceMode == 2 || in.performanceMode == 4) || in.aeStrategyMode > 2) return false;
  if (in.semMode > 2 || in.flickerPeriod > 3) return false;
  if (in.flickerPeriod == 3 && !(isfinite(in.userDefinedPeriodus) && in.userDefinedPeriodus > 0)) return false;
  for (uint32_t i = 0; i < in.expTable.expTableNum; ++i) {
    const CamDeviceEsTable_t &r = in.expTable.expTable[i];
    if (!isfinite(r.exposureTime) || !isfinite(r.aGain) || !isfinite(r.dGain) || !isfinite(r.ispGain)) return false;
  }
  return true;
}

void run(Input in) {
  // The controller is given this local's address, so it must live until the unregister at the end.
  aaatest::MemSensor sensor{&kTable};
  AeCtrlSetIspOps(&aaatest::kMemIspOps);
  AeCtrlConfig_t config{};
  config.index = 3;
  config.pAeiLib = &Kvo3aAeLib;
  config.hLumic = reinterpret_cast<LumicDrvHandle_t>(0x1000);
  config.hSensor = &sensor;
  FUZZ_CHECK(AeCtrlRegister(&config) == RET_SUCCESS);
  AeCtrlContext_t *c = config.hAeCtrl;
  std::vector<uint32_t> stats(KVO3A_STATS_WORDS);
  for (int step = 0; step < 64 && in.left > 0; ++step) {
    uint8_t op = 0;
    in.take(&op, 1);
    // Remainder 7 reaches the default branch, which runs the getters.
    switch (op % 8) {
      case 0: {
        AeCtrlSettings_t s;
        // take zeroes the whole struct before copying, so a step at the end of the input still
        // passes defined bytes.
        in.take(&s, sizeof s);
        (void)AeCtrlSetConfig(c, &s);
        break;
      }
      case 1: {
        CamDeviceRoi_t roi;
        in.take(&roi, sizeof roi);
        (void)AeCtrlSetRoi(c, &roi);
        break;
      }
      case 2: {
        CamDeviceExpTable_t t;
        in.take(&t, sizeof t);
        (void)AeCtrlSetExpTable(c, &t);
        break;
      }
      case 3: {
        CamDeviceAeMode_t m;
        in.take(&m, sizeof m);
        (void)AeCtrlSetMode(c, &m);
        break;
      }
      case 4: {
        // A frame: a few words of statistics repeated over the whole block.
        uint32_t seed[8];
        in.take(seed, sizeof seed);
        // Eight words are enough for a full block, so short inputs reach the frame code. Each is
        // cut to 24 bits: 0xff123456 becomes 0x123456.
        for (size_t i = 0; i < stats.size(); ++i) stats[i] = seed[i % 8] & 0xffffff;
        // A refused frame is a valid answer; only an accepted one must have a result, with finite
        // numbers there and in the sensor.
        if (AeCtrlGetStatisticExpV2(c, stats.data()) == RET_SUCCESS) {
          AeCtrlResult_t r{};
          FUZZ_CHECK(AeCtrlGetResult(c, &r) == RET_SUCCESS);
          FUZZ_CHECK(isfinite(r.totalGain) && isfinite(r.lumaIndex) && isfinite(r.meanLuma));
          FUZZ_CHECK(isfinite(sensor.time) && isfinite(sensor.again) && isfinite(sensor.dgain));
        }
        break;
      }
      case 5:
        (void)AeCtrlStart(c);
        break;
      case 6:
        (void)AeCtrlStop(c);
        break;
      default: {
        AeCtrlSettings_t s;
        CamDeviceRoi_t roi;
        CamDeviceExpTable_t t;
        CamDeviceAeMode_t m;
        (void)AeCtrlGetConfig(c, &s);
        (void)AeCtrlGetRoi(c, &roi);
        (void)AeCtrlGetExpTable(c, &t);
        (void)AeCtrlGetMode(c, &m);
        break;
      }
    }
    FUZZ_CHECK(storedSettingsHold(c));
  }
  // The index must be the one registered above.
  FUZZ_CHECK(AeCtrlUnRegister(c, 3) == RET_SUCCESS);
  AeCtrlSetIspOps(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  glb_level = 0;
  rtosRunAsTask([&] { run(Input{data, size}); });
  return 0;
}

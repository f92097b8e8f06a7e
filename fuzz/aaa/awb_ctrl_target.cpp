// Fuzz entry point: the AWB controller's settings as they arrive from Linux (configuration,
// whole or the stored one with a few words changed, calibration record, regions of interest,
// mode, memory-input values), the sensor's mode and
// ISP status words, and statistics frames, in any order and of any content. After every call
// the stored settings are ones the checks let through, and every valid result is finite.
#include <math.h>
#include <string.h>

#include <vector>

#include "awb_ctrl.h"
#include "awb_sim.h"
#include "fuzz_input.h"
#include "fuzz_support.h"
#include "rtos_host.h"
#include "trace.h"

// No serial port model behind the console here.
extern "C" void outbyte(char c) { (void)c; }

namespace {

using aaafuzz::Input;

bool storedSettingsHold(const AwbCtrlContext_t *c) {
  const AwbiInput_t &in = c->input;
  if (in.mode > 1 || in.roi.roiNum > 25 || in.confoundPointNum > 25 || in.calibPointNum > 25) return false;
  if (!(in.performanceMode == 1 || in.performanceMode == 2 || in.performanceMode == 4)) return false;
  for (float t : in.confidenceThreshold) {
    if (!(t >= 0 && t <= 3)) return false;
  }
  return in.nonLinearThd > 0 && in.nonLinearThd < 256 && c->wbDelay < AWB_CTRL_HISTORY;
}

void run(Input in) {
  aaatest::AwbSimSensor sensor;
  aaatest::awbSimIsp() = aaatest::AwbSimIsp{};
  AwbCtrlSetIspOps(aaatest::awbSimIspOps());
  AwbCtrlConfig_t config{};
  config.index = 3;
  config.pAwbiLib = &Kvo3aAwbLib;
  config.hLumic = reinterpret_cast<LumicDrvHandle_t>(0x1000);
  config.hSensor = &sensor;
  in.take(&config.memoryInput, 1);
  config.memoryInput &= 1;
  FUZZ_CHECK(AwbCtrlRegister(&config) == RET_SUCCESS);
  AwbCtrlContext_t *c = config.hAwbCtrl;
  std::vector<uint32_t> stats(KVO3A_STATS_WORDS);
  for (int step = 0; step < 64 && in.left > 0; ++step) {
    uint8_t op = 0;
    in.take(&op, 1);
    switch (op % 11) {
      case 0: {
        CamDeviceAwbConfig_t s;
        in.take(&s, sizeof s);
        (void)AwbCtrlSetConfig(c, &s);
        break;
      }
      case 1: {
        AwbCtrlCalibData_t k;
        in.take(&k, sizeof k);
        (void)AwbCtrlSetCalibData(c, &k);
        break;
      }
      case 2: {
        CamDeviceRoi_t roi;
        in.take(&roi, sizeof roi);
        (void)AwbCtrlSetRoi(c, &roi);
        break;
      }
      case 3: {
        CamDeviceAwbMode_t m;
        in.take(&m, sizeof m);
        (void)AwbCtrlSetMode(c, &m);
        AwbCtrlImageMode_t image;
        in.take(&image, sizeof image);
        (void)AwbCtrlImageModeSetConfig(c, &image);
        break;
      }
      case 4: {
        // The sensor's words as any driver might report them.
        in.take(&sensor.mode.hdrMode, sizeof sensor.mode.hdrMode);
        in.take(&sensor.status.useAWBMode, sizeof sensor.status.useAWBMode);
        in.take(&sensor.info, sizeof sensor.info);
        break;
      }
      case 5: {
        // A frame: a few words of statistics repeated over the whole block.
        uint32_t seed[8];
        in.take(seed, sizeof seed);
        for (size_t i = 0; i < stats.size(); ++i) stats[i] = seed[i % 8] & 0xffffff;
        if (AwbCtrlGetStatisticExpV2(c, stats.data()) == RET_SUCCESS) {
          AwbCtrlResult_t r{};
          if (AwbCtrlGetResult(c, &r) == RET_SUCCESS && r.gainsValid) {
            for (float g : r.wbGain) FUZZ_CHECK(isfinite(g));
          }
        }
        break;
      }
      case 6: {
        AwbCtrlMetaDataInput_t m;
        in.take(&m, sizeof m);
        AwbiMetaDataOutput_t out;
        if (AwbCtrlMetaDataExcute(c, &m, &out) == RET_SUCCESS) {
          for (float v : out.ccMatrix) FUZZ_CHECK(isfinite(v));
        }
        break;
      }
      case 7:
        (void)AwbCtrlStart(c);
        break;
      case 10: {
        // The stored configuration with a few words changed: the checks near their bounds.
        CamDeviceAwbConfig_t s;
        if (AwbCtrlGetConfig(c, &s) != RET_SUCCESS) break;
        for (int k = 0; k < 4; ++k) {
          uint16_t at = 0;
          uint32_t v = 0;
          in.take(&at, sizeof at);
          in.take(&v, sizeof v);
          const size_t offset = (at % (sizeof s / 4)) * 4;
          memcpy(reinterpret_cast<uint8_t *>(&s) + offset, &v, sizeof v);
        }
        (void)AwbCtrlSetConfig(c, &s);
        break;
      }
      case 8:
        (void)AwbCtrlStop(c);
        break;
      default: {
        CamDeviceAwbConfig_t s;
        CamDeviceRoi_t roi;
        CamDeviceAwbMode_t m;
        (void)AwbCtrlGetConfig(c, &s);
        (void)AwbCtrlGetRoi(c, &roi);
        (void)AwbCtrlGetMode(c, &m);
        break;
      }
    }
    FUZZ_CHECK(storedSettingsHold(c));
  }
  FUZZ_CHECK(AwbCtrlUnRegister(c, 3) == RET_SUCCESS);
  AwbCtrlSetIspOps(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  glb_level = 0;
  rtosRunAsTask([&] { run(Input{data, size}); });
  return 0;
}

// The ISP model's digital-gain block as the AE controller's ISP calls, for the tests that run
// the controller on a sensor model: a gain set while frame n is delivered is in the model's
// registers from frame n + 2 on (delay 1), as the driver's shadowed write would have it.
#pragma once

#include <stdint.h>

#include <vector>

#include "ae_ctrl.h"
#include "soc_bus.h"
#include "soc_isp.h"

namespace aaatest {

constexpr unsigned kModelIsp = 2;

inline uint32_t ispRead(uint32_t off) { return soc_reg_read32(soc_isp_base(kModelIsp) + off); }
inline void ispWrite(uint32_t off, uint32_t v) { soc_reg_write32(soc_isp_base(kModelIsp) + off, v); }

// A gain set on frame `written`, in the registers from frame `lands` on (8.8 code).
struct IspGainLanding {
  int written;
  int lands;
  uint32_t code;
};

// The gains set, each with the frame it reaches the registers (`log`), on the test's frame clock.
struct ModelIspGain {
  int frame = 0;
  std::vector<IspGainLanding> log, pending;
  // The next frame: the gains due are written into the model's registers.
  void advance() {
    ++frame;
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->lands <= frame) {
        const uint32_t g = it->code;
        ispWrite(0x4F0, g | g << 16);
        ispWrite(0x4F4, g | g << 16);
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The gain the registers hold now.
  static double gain() { return (ispRead(0x4F0) & 0xFFFF) / 256.0; }
};
inline ModelIspGain gModelIspGain;

inline RESULT modelWindow(LumicDrvHandle_t, uint16_t *h, uint16_t *v, uint16_t *w, uint16_t *ht) {
  *h = *v = 0;
  *w = 1920;
  *ht = 1080;
  return RET_SUCCESS;
}
inline RESULT modelDgActive(LumicDrvHandle_t, uint32_t *on) {
  *on = (ispRead(0x400) >> 19) & 1;
  return RET_SUCCESS;
}
inline RESULT modelDgGet(LumicDrvHandle_t, LumicIspDgConfig_t *c) {
  const uint16_t g = static_cast<uint16_t>(ispRead(0x4F0) & 0xFFFF);
  *c = {g, g, g, g};
  return RET_SUCCESS;
}
inline RESULT modelDgSet(LumicDrvHandle_t, const LumicIspDgConfig_t *c) {
  const IspGainLanding l{gModelIspGain.frame, gModelIspGain.frame + 2, c->gainR};
  gModelIspGain.log.push_back(l);
  gModelIspGain.pending.push_back(l);
  return RET_SUCCESS;
}
inline const AeCtrlIspOps_t kModelIspOps = {modelWindow, modelDgActive, modelDgGet, modelDgSet};

}  // namespace aaatest

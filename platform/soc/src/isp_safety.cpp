// The ISP model's safety monitors: a fault armed for a frame raises its group's status at
// that frame's end, through the group's own fault knob, so it reaches the safety line like
// a real monitor's.
#include <errno.h>

#include <mutex>

#include "soc_isp.h"

namespace {

// The masked status registers of the nine safety groups, in the HAL's source order.
constexpr uint32_t kSafetyStatus[] = {0x5B5C, 0x5B70, 0x5B84, 0x5B98, 0x5BAC, 0x5C4C, 0x5BC0, 0x5BD4, 0x5B48};
constexpr unsigned kMonitors = sizeof kSafetyStatus / sizeof kSafetyStatus[0];

struct Fault {
  bool armed = false;
  uint32_t frame = 0, bits = 0;
};
struct Faults {
  std::mutex m;  // taken under the model's lock, never the other way round
  Fault at[SOC_ISP_COUNT][kMonitors];
};
Faults &faults() {
  static Faults f;
  return f;
}

int monitorOf(uint32_t statusOffset) {
  for (unsigned i = 0; i < kMonitors; i++)
    if (kSafetyStatus[i] == statusOffset) return static_cast<int>(i);
  return -1;
}

}  // namespace

void soc_isp_safety_engine(SocIspStep *s, void *) {
  if (!soc_isp_step_running(s)) return;
  const unsigned isp = soc_isp_step_isp(s);
  const uint32_t frame = soc_isp_step_frame(s);
  std::lock_guard g(faults().m);
  for (unsigned i = 0; i < kMonitors; i++) {
    Fault &f = faults().at[isp][i];
    if (!f.armed || f.frame != frame) continue;
    f.armed = false;
    soc_isp_step_raise(s, kSafetyStatus[i], f.bits);
  }
}

void soc_isp_safety_reset() {
  std::lock_guard g(faults().m);
  for (auto &perIsp : faults().at)
    for (Fault &f : perIsp) f = Fault{};
}

extern "C" int soc_isp_fault_safety(unsigned isp, uint32_t status_offset, uint32_t frame, uint32_t bits) {
  const int i = monitorOf(status_offset);
  if (isp >= SOC_ISP_COUNT || i < 0 || bits == 0) return -EINVAL;
  std::lock_guard g(faults().m);
  faults().at[isp][i] = {true, frame, bits};
  return 0;
}

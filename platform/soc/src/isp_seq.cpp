// The ISP model's multi-camera sequencer: run lists started in the slots' buffers are fetched
// in start order, one a frame step at frame in, and their start bits end with that frame.
// Called under the model's lock (the start from a register write, the rest as engines).
#include <deque>

#include "soc_isp.h"

namespace {

constexpr uint32_t kEnable = 0x1;
constexpr uint32_t kNone = 0;

struct Seq {
  std::deque<uint32_t> started;  // count registers in start order
  uint32_t running = kNone;      // the count register of this step's list
};

Seq &seq(unsigned isp) {
  static Seq s[SOC_ISP_COUNT];
  return s[isp];
}

}  // namespace

void soc_isp_seq_started(unsigned isp, uint32_t offset) {
  if (isp < SOC_ISP_COUNT) seq(isp).started.push_back(offset);
}

void soc_isp_seq_reset() {
  for (unsigned i = 0; i < SOC_ISP_COUNT; i++) seq(i) = Seq{};
}

void soc_isp_seq_fetch(SocIspStep *s, void *) {
  Seq &q = seq(soc_isp_step_isp(s));
  q.running = kNone;
  if (q.started.empty() || !(soc_isp_step_read(s, SOC_ISP_SEQ_CTRL) & kEnable)) return;
  const uint32_t count = q.started.front();
  q.started.pop_front();
  q.running = count;
  // The address register of a buffer lies 8 bytes below its count register.
  soc_isp_step_fetch_list(s, soc_isp_step_read(s, count - 8), soc_isp_step_read(s, count) & 0xFFFF);
}

void soc_isp_seq_frame_end(SocIspStep *s, void *) {
  Seq &q = seq(soc_isp_step_isp(s));
  if (q.running == kNone) return;
  soc_isp_step_busy_done(s, q.running, SOC_ISP_SEQ_START);
  q.running = kNone;
}

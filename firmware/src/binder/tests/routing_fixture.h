// Shared by the register-routing and driver tests: traces on and captured, the heap figure,
// and the access log of the ISP model.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FreeRTOS.h"
#include "fw_console_capture.h"
#include "hal_fixture.h"
#include "soc_bus.h"
#include "soc_isp.h"
#include "trace.h"

namespace routingtest {

// Every level on for the scope; what was printed is collected.
class Traces {
 public:
  // The handler threads of a test may still trace while the level changes.
  Traces() : saved_(__atomic_load_n(&glb_level, __ATOMIC_RELAXED)) {
    __atomic_store_n(&glb_level, TRACE_LEVEL_INFO | TRACE_LEVEL_WARN | TRACE_LEVEL_ERROR, __ATOMIC_RELAXED);
    fwtest::consoleTake();
  }
  ~Traces() { __atomic_store_n(&glb_level, saved_, __ATOMIC_RELAXED); }
  // True when text was printed since the last call of has() or take().
  bool has(const std::string &text) {
    seen_ += fwtest::consoleTake();
    return seen_.find(text) != std::string::npos;
  }
  std::string take() {
    seen_ += fwtest::consoleTake();
    std::string s;
    s.swap(seen_);
    return s;
  }

 private:
  uint32_t saved_;
  std::string seen_;
};

// The accesses of one ISP recorded since the log was last cleared.
inline std::vector<SocIspAccess> accesses(unsigned isp) {
  std::vector<SocIspAccess> v;
  for (size_t i = 0; i < soc_isp_access_count(); i++) {
    SocIspAccess a = {};
    soc_isp_access_entry(i, &a);
    if (a.isp == isp) v.push_back(a);
  }
  return v;
}

// The writes of one ISP as {offset, value}.
struct Write {
  uint32_t offset, value;
  bool operator==(const Write &o) const { return offset == o.offset && value == o.value; }
};
inline std::ostream &operator<<(std::ostream &os, const Write &w) {
  return os << std::hex << "{0x" << w.offset << ", 0x" << w.value << "}" << std::dec;
}
inline std::vector<Write> writes(unsigned isp) {
  std::vector<Write> v;
  for (const SocIspAccess &a : accesses(isp))
    if (a.write) v.push_back({a.offset, a.value});
  return v;
}

inline size_t freeHeap() { return xPortGetFreeHeapSize(); }

}  // namespace routingtest

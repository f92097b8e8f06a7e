// The Linux end of core 9 beside the engine in one process: the memory file with the mailbox
// area and the engine's regions, the core's models, the mailbox threads over the real
// dispatcher; and the byte helpers that build command arguments.
#pragma once

#include <errno.h>
#include <string.h>

#include <initializer_list>
#include <vector>

#include "control.h"
#include "mbox_interface.h"
#include "postbox_host.h"
#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/ipi.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_isp.h"
#include "soc_memory.h"
#include "soc_sysctl.h"
#include "soc_testing.h"

namespace linuxend {

// The core the program's configuration is built for (9 unless it links another).
#ifdef TALVERN_CORE
constexpr unsigned kCore = TALVERN_CORE;
#else
constexpr unsigned kCore = 9;
#endif

inline int dispatch(uint32_t id, payload_template *packet, uint32_t length, uint32_t core, uint32_t src) {
  return ParseControlCommand(id, packet, length, core, src);
}

// Once per process, before the engine's fixture: false when a step fails. Core 9's memory is
// mapped whatever the core, as the engine's fixture expects it.
inline bool attachCore() {
  static soc_testing::ScratchMemoryFile file;
  const uint32_t own = SOC_MEM_MASK(SOC_MEM_CORE6 + (kCore - 6));
  if (soc_memory_attach(file.path().c_str(), SOC_MEM_MASK(SOC_MEM_SHM) | SOC_MEM_MASK(SOC_MEM_CORE9) |
                                                 SOC_MEM_MASK(SOC_MEM_MBOX) | own) != 0)
    return false;
  cpu_id = static_cast<uint8_t>(kCore);
  uint32_t cluster, cpu;
  soc_cpu_default_affinity(kCore, &cluster, &cpu);
  soc_cpu_set_affinity(cluster, cpu);
  // The tests' environment may have claimed some of them already.
  for (int rc : {soc_gic_attach(), soc_ttc_attach(), soc_timestamp_attach(), soc_isp_attach(), soc_sysctl_attach(),
                 soc_ipi_attach(kCore)})
    if (rc != 0 && rc != -EEXIST) return false;
  int rc = -1;
  rtosRunAsTask([&] { rc = mbox_interface_init(kCore - 6, dispatch); });
  return rc == 0;
}

template <class T>
std::vector<uint8_t> bytes(const T &v) {
  std::vector<uint8_t> b(sizeof v);
  memcpy(b.data(), &v, sizeof v);
  return b;
}
inline std::vector<uint8_t> words(std::initializer_list<uint32_t> w) {
  std::vector<uint8_t> b(4 * w.size());
  memcpy(b.data(), w.begin(), b.size());
  return b;
}
inline std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline uint32_t wordAt(const postbox::Message &m, uint32_t off) {
  uint32_t w = 0;
  if (m.payload.size() >= off + 4) memcpy(&w, m.payload.data() + off, 4);
  return w;
}
// The enqueue record after the instance: the chain, then the long form (cookie at 29) or, in
// compatibility mode with a sensor-side input, the short form (cookie at 9).
inline std::vector<uint8_t> enqueueRecord(bool shortForm, uint32_t cookie, uint32_t chain = 0) {
  return words({chain}) + std::vector<uint8_t>(shortForm ? 1 : 21) + words({cookie});
}

}  // namespace linuxend

// The ISP model's command fetch over run lists of any content: the input's first word is the
// entry count (bits 15:0), its second an offset from the list area (a list may lie outside
// SoC memory or run past its end), the rest the list. Whatever the list holds, one step ends
// the fetch: the busy bit clears and exactly one of fetch done and fetch error is raised.
#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "fuzz_support.h"
#include "soc_bus.h"
#include "soc_isp.h"
#include "soc_memory.h"

namespace {

constexpr unsigned kIsp = 0;

// SoC memory of its own, mapped once; the file goes at once, the mapping stays.
const SocMemRegion *area() {
  static const SocMemRegion *r = [] {
    const std::string path = "/dev/shm/talvern-fuzz-isp-fetch-" + std::to_string(getpid());
    FUZZ_CHECK(soc_memory_attach(path.c_str(), SOC_MEM_MASK(SOC_MEM_SHM)) == 0);
    unlink(path.c_str());
    FUZZ_CHECK(soc_isp_attach() == 0);
    return soc_memory_region(SOC_MEM_SHM);
  }();
  return r;
}

uint32_t word(const uint8_t *p) {
  uint32_t v;
  memcpy(&v, p, 4);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const SocMemRegion *shm = area();
  if (size < 8) return 0;
  const uint32_t count = word(data) & 0xFFFF;
  const uint32_t offset = word(data + 4);
  const size_t listBytes = size - 8 < shm->size ? size - 8 : shm->size;
  auto *list = reinterpret_cast<uint8_t *>(uintptr_t{shm->pa});
  memcpy(list, data + 8, listBytes);
  soc_isp_reset();
  const uint32_t base = soc_isp_base(kIsp);
  soc_reg_write32(base + SOC_ISP_FETCH_ADDR, shm->pa + offset);
  soc_reg_write32(base + SOC_ISP_FETCH_COUNT, 0x10000 | count);
  FUZZ_CHECK(soc_isp_frame(kIsp, 1) == 0);
  FUZZ_CHECK((soc_reg_read32(base + SOC_ISP_FETCH_COUNT) & 0x10000) == 0);
  const uint32_t raw = soc_reg_read32(base + 0x3D70) & (SOC_ISP_FETCH_DONE | SOC_ISP_FETCH_ERROR);
  FUZZ_CHECK(raw == SOC_ISP_FETCH_DONE || raw == SOC_ISP_FETCH_ERROR);
  FUZZ_CHECK((raw == SOC_ISP_FETCH_ERROR) == (soc_isp_engine_errors(kIsp) != 0));
  memset(list, 0, listBytes);  // the next input starts from clean memory
  return 0;
}

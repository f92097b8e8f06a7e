// Input: the calibration memory, as long as the input (at most the area's size). Whatever the
// counts, the walk stays inside the area; with no device the command is refused and the packet
// stays as sent.
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "calib_memory.h"
#include "control_device.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const size_t n = size < CALIB_MEMORY_SIZE ? size : CALIB_MEMORY_SIZE;
  // An area of exactly the input's size, so a read past it is a read past the allocation.
  std::vector<uint8_t> area(data, data + n);
  area.reserve(1);  // never null: a null area means the core's own
  for (CamDeviceHandle_t &h : gInst) h = nullptr;
  cam_load_calib = area.data();
  cam_load_calib_size = static_cast<uint32_t>(n);
  auto p = std::make_unique<payload_template>();
  memset(p.get(), 0, sizeof *p);
  p->payload_size = 4;
  auto before = std::make_unique<payload_template>(*p);
  const RESULT rc = ControlKvoCamDeviceLoadCalibration(p.get());
  FUZZ_CHECK(rc == RET_WRONG_CONFIG || rc == RET_INVALID_PARM || rc == RET_WRONG_HANDLE);
  FUZZ_CHECK(memcmp(p.get(), before.get(), sizeof *p) == 0);
  cam_load_calib = nullptr;
  return 0;
}

// Input: as control_input.h reads it.
// Any device, buffer, sensor or system row on any payload with no device: a payload short of
// the row's words is refused with nothing written, a failure writes nothing, a success writes
// only its answer.
#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "control_device.h"
#include "control_device_rows.h"
#include "control_sensor_rows.h"
#include "control_input.h"
#include "fuzz_support.h"

namespace {
// Rows that make a device or reach registers no model claims here.
bool skipped(uint32_t id) {
  return id == APU_2_RPU_MB_CMD_CREATE_INSTANCE || id == APU_2_RPU_MB_CMD_CONFIG_RESIZER ||
         id == APU_2_RPU_MB_CMD_SOFT_RESET;
}
const std::vector<control::rows::Row> &rows() {
  static const std::vector<control::rows::Row> v = [] {
    std::vector<control::rows::Row> r;
    for (const auto &x : control::device::kRows)
      if (!skipped(x.id)) r.push_back(x);
    for (const auto &x : control::sensor::kRows) r.push_back(x);
    return r;
  }();
  return v;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::ControlInput in;
  if (!fuzz::controlInput(data, size, rows().size(), &in)) return 0;
  const control::rows::Row &r = rows()[in.row];
  const uint32_t payloadSize = in.payloadSize, instance = in.instance;
  const auto &p = in.packet, &before = in.sent;

  const RESULT rc = control::runRow(p.get(), r.id);
  LinuxCompatFlag = 0;
  if (instance >= MBOX_INSTANCE_COUNT) FUZZ_CHECK(rc == RET_INVALID_PARM);
  else if (payloadSize < r.need) FUZZ_CHECK(rc == RET_WRONG_CONFIG);
  // The list answer lies past the row's fixed words.
  const bool list = r.id == APU_2_RPU_MB_CMD_SENSOR_GET_LIST_INFO;
  for (uint32_t i = 0; i < MBOX_MAX_PAYLOAD; i++) {
    const bool answer = rc == RET_SUCCESS && (list ? i >= 6 && i < payloadSize : i >= r.outOff && i < r.outOff + r.outSize);
    if (!answer) FUZZ_CHECK(p->payload[i] == before->payload[i]);
  }
  FUZZ_CHECK(memcmp(p.get(), before.get(), MBOX_PACKET_HEADER_SIZE) == 0);
  return 0;
}

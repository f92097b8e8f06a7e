// Input: as control_input.h reads it.
// Sequences of device, buffer, sensor and system rows on any payload against a live camera
// device (control_input.h, live_device.h): a payload short of the row's words is refused with
// nothing written, a failure writes nothing, a success writes only its answer; whatever the
// sequence, the device comes down afterwards and gives the heap back.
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
// Rows that make or take down the device (the harness does), or reach registers no model claims here.
bool skipped(uint32_t id) {
  return id == APU_2_RPU_MB_CMD_CREATE_INSTANCE || id == APU_2_RPU_MB_CMD_DESTORY ||
         id == APU_2_RPU_MB_CMD_CONFIG_RESIZER || id == APU_2_RPU_MB_CMD_SOFT_RESET;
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

void check(const control::rows::Row &r, const fuzz::ControlCommand &c, RESULT rc) {
  const auto &p = c.packet, &before = c.sent;
  if (c.instance >= MBOX_INSTANCE_COUNT) FUZZ_CHECK(rc == RET_INVALID_PARM);
  else if (c.payloadSize < r.need) FUZZ_CHECK(rc == RET_WRONG_CONFIG);
  // The list answer lies past the row's fixed words.
  const bool list = r.id == APU_2_RPU_MB_CMD_SENSOR_GET_LIST_INFO;
  for (uint32_t i = 0; i < MBOX_MAX_PAYLOAD; i++) {
    const bool answer = rc == RET_SUCCESS && (list ? i >= 6 && i < c.payloadSize : i >= r.outOff && i < r.outOff + r.outSize);
    if (!answer) FUZZ_CHECK(p->payload[i] == before->payload[i]);
  }
  FUZZ_CHECK(memcmp(p.get(), before.get(), MBOX_PACKET_HEADER_SIZE) == 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz::runCommands(data, size, rows().size(), [](const fuzz::ControlCommand &c) {
    const control::rows::Row &r = rows()[c.row];
    const RESULT rc = control::runRow(c.packet.get(), r.id);
    LinuxCompatFlag = 0;
    check(r, c, rc);
  });
  return 0;
}

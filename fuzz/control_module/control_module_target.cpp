// Input: as control_input.h reads it.
// Sequences of module rows on any payload against a live camera device (control_input.h,
// live_device.h): the result is the row's or a refusal, nothing past the record is written, a
// refused record or instance writes nothing, and a set writes nothing; whatever the sequence,
// the device comes down afterwards and gives the heap back.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <memory>

#include "control_cmd_table.h"
#include "control_module_rows.h"
#include "control_input.h"
#include "fuzz_support.h"

namespace {

void check(const control::module::Row &r, const fuzz::ControlCommand &c, RESULT rc) {
  using namespace control::module;
  const auto &p = c.packet, &before = c.sent;
  const bool record = copiesIn(r.copy) || copiesOut(r.copy);
  const bool refusedInstance = r.copy != Copy::Zero && r.checksInstance && c.instance >= MBOX_INSTANCE_COUNT;
  // The auto-focus placeholders and the FuSa reset answer 0 whatever the handle.
  const IspBlockId_t block = control::cmdEntry(r.id).block;
  const bool placeholder = block == ISP_BLOCK_AF || block == ISP_BLOCK_AFM || r.id == APU_2_RPU_MB_CMD_Fusa_RESET;
  const bool live = c.instance == 0;
  const bool shortRecord = record && r.offset + r.size > c.payloadSize;
  if (r.copy == Copy::Zero) FUZZ_CHECK(rc == RET_SUCCESS);
  else if (refusedInstance) FUZZ_CHECK(rc == RET_OUT_OF_RANGE);
  else if (shortRecord) FUZZ_CHECK(rc == RET_WRONG_CONFIG);
  else if (!live) FUZZ_CHECK(rc == (placeholder ? RET_SUCCESS : RET_WRONG_HANDLE));
  // A short record is refused before the call; a status row answers its record whatever the
  // call's result, the device's own RET_WRONG_CONFIG too.
  const bool wrote = !shortRecord && !refusedInstance && (copiesOut(r.copy) || r.copy == Copy::Version);
  for (uint32_t i = 0; i < MBOX_MAX_PAYLOAD; i++) {
    const bool inRecord = i >= r.offset && i < r.offset + r.size;
    if (!(wrote && inRecord) && p->payload[i] != before->payload[i]) {
      fprintf(stderr, "command %u (result %d) wrote byte %u of its payload\n", r.id, rc, i);
      FUZZ_CHECK(p->payload[i] == before->payload[i]);
    }
  }
  FUZZ_CHECK(memcmp(p.get(), before.get(), MBOX_PACKET_HEADER_SIZE) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace control::module;
  fuzz::runCommands(data, size, sizeof kRows / sizeof kRows[0], [](const fuzz::ControlCommand &c) {
    const Row &r = kRows[c.row];
    check(r, c, control::ControlModuleCommand(c.packet.get(), r.id));
  });
  return 0;
}

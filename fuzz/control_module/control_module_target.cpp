// Input: as control_input.h reads it.
// Any row on any payload: the result is the row's or a refusal, nothing past the record is
// written, and a refused record or instance writes nothing.
#include <stdint.h>
#include <string.h>

#include <memory>

#include "control_cmd_table.h"
#include "control_module_rows.h"
#include "control_input.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace control::module;
  fuzz::ControlInput in;
  if (!fuzz::controlInput(data, size, sizeof kRows / sizeof kRows[0], &in)) return 0;
  const Row &r = kRows[in.row];
  const uint32_t payloadSize = in.payloadSize, instance = in.instance;
  const auto &p = in.packet, &before = in.sent;

  const RESULT rc = control::ControlModuleCommand(p.get(), r.id);
  const bool record = copiesIn(r.copy) || copiesOut(r.copy);
  const bool refusedInstance = r.copy != Copy::Zero && r.checksInstance && instance >= MBOX_INSTANCE_COUNT;
  // The auto-focus placeholders and the FuSa reset answer 0 whatever the handle.
  const IspBlockId_t block = control::cmdEntry(r.id).block;
  const bool placeholder = block == ISP_BLOCK_AF || block == ISP_BLOCK_AFM || r.id == APU_2_RPU_MB_CMD_Fusa_RESET;
  if (r.copy == Copy::Zero) FUZZ_CHECK(rc == RET_SUCCESS);
  else if (refusedInstance) FUZZ_CHECK(rc == RET_OUT_OF_RANGE);
  else if (record && r.offset + r.size > payloadSize) FUZZ_CHECK(rc == RET_WRONG_CONFIG);
  else FUZZ_CHECK(rc == (placeholder ? RET_SUCCESS : RET_WRONG_HANDLE));
  const bool wrote = rc != RET_WRONG_CONFIG && !refusedInstance &&
                     (r.copy == Copy::Get || r.copy == Copy::Status || (placeholder && r.copy == Copy::Version));
  for (uint32_t i = 0; i < MBOX_MAX_PAYLOAD; i++) {
    const bool inRecord = i >= r.offset && i < r.offset + r.size;
    if (!(wrote && inRecord)) FUZZ_CHECK(p->payload[i] == before->payload[i]);
  }
  FUZZ_CHECK(memcmp(p.get(), before.get(), MBOX_PACKET_HEADER_SIZE) == 0);
  return 0;
}

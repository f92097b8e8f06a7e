// Input: row index (1 byte), payload size (2 bytes, little-endian), then the payload bytes.
// Any row on any payload: the result is the row's or a refusal, nothing past the record is
// written, and a refused record or instance writes nothing.
#include <stdint.h>
#include <string.h>

#include <memory>

#include "control_cmd_table.h"
#include "control_module_rows.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace control::module;
  if (size < 3) return 0;
  constexpr size_t kRowCount = sizeof kRows / sizeof kRows[0];
  const Row &r = kRows[data[0] % kRowCount];
  const uint32_t payloadSize = uint32_t(data[1] | data[2] << 8) % (MBOX_MAX_PAYLOAD + 1);
  data += 3, size -= 3;
  auto p = std::make_unique<payload_template>();
  memset(p.get(), 0, sizeof *p);
  memcpy(p->payload, data, size < MBOX_MAX_PAYLOAD ? size : MBOX_MAX_PAYLOAD);
  p->payload_size = payloadSize;
  auto before = std::make_unique<payload_template>(*p);
  // Only slots the table leaves empty: the wrappers meet the null handle of an absent device.
  const uint32_t instance = mbox_instance_of(p.get());
  if (instance < MBOX_INSTANCE_COUNT) gInst[instance] = nullptr;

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

// The virtual sensor taking Linux's answer: an input is a command byte (360 + value - 2, so a
// few identifiers around the sensor commands) and the answer packet's first bytes as they came
// (header and payload, the rest 0). Whatever the answer says, the caller's record receives
// at most the command's copy-back bytes, and only on success.
#include <stdint.h>
#include <string.h>

#include "fuzz_support.h"
#include "isi_virtual_cmds.h"
#include "virtual_sensor.h"

namespace {

constexpr uint32_t kCopyLength[] = {
#define COPY_LENGTH(op, request, payload, kind, from, length) length,
    ISI_VIRTUAL_CMD_LIST(COPY_LENGTH)
#undef COPY_LENGTH
};
constexpr uint8_t kFill = 0xa5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  static payload_template answer;
  static uint8_t out[1024];
  memset(&answer, 0, sizeof answer);
  const size_t n = size - 1 < sizeof answer ? size - 1 : sizeof answer;
  if (n != 0) memcpy(&answer, data + 1, n);
  const uint32_t command = ISI_VIRTUAL_CMD_FIRST + data[0] % (ISI_VIRTUAL_CMD_COUNT + 4) - 2;
  memset(out, kFill, sizeof out);
  const RESULT r = virtualSensor_TakeAnswer(command, &answer, out);
  const bool known = command >= ISI_VIRTUAL_CMD_FIRST && command < ISI_VIRTUAL_CMD_FIRST + ISI_VIRTUAL_CMD_COUNT;
  FUZZ_CHECK(known || r == RET_INVALID_PARM);
  const uint32_t copied = known && r == RET_SUCCESS ? kCopyLength[command - ISI_VIRTUAL_CMD_FIRST] : 0;
  if (known && answer.resp_field.error_subcode_t != 0) FUZZ_CHECK(r == static_cast<RESULT>(answer.resp_field.error_subcode_t));
  for (size_t i = copied; i < sizeof out; i++) FUZZ_CHECK(out[i] == kFill);
  return 0;
}

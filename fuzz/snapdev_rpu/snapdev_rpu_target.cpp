// libsnapdev's handler of the firmware's own commands over any packet a core may send: input
// [1 byte: ISP id and the sensor server's outcome][the packet's head and payload as written]. A
// command is answered or refused, never read past its payload; a full buffer kept is taken
// back whole and no larger than a payload.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

#include "fuzz_support.h"
#include "mailbox_user.h"
#include "result_codes.h"
#include "snapdev.h"

namespace {
struct Quiet {
  Quiet() { setenv("ISP_LOG_LEVEL", "0", 1); }
} quiet;

int outcome = 0;

// Answers with the command's own bytes and size word, whatever it claims (0), stays silent (1)
// or refuses (-1).
int Serve(void *, uint32_t, const payload_template *command, payload_template *answer, uint32_t *) {
  memcpy(answer, command, sizeof *answer);
  return outcome;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const int isp = data[0] & 7;
  outcome = (data[0] >> 3) % 3 - 1;
  SnapdevSetSensorServer((data[0] & 0x80) ? Serve : nullptr, nullptr);
  auto packet = std::make_unique<Payload_packet>();
  memset(packet.get(), 0, sizeof *packet);
  memcpy(packet.get(), data + 1, size - 1 < sizeof *packet ? size - 1 : sizeof *packet);
  (void)ParseAndProcessRpuCmd(isp, packet.get());
  FUZZ_CHECK(ParseAndProcessRpuCmd(isp, nullptr) == RET_NULL_POINTER);

  uint32_t instance = 0;
  memcpy(&instance, packet->payload_data, sizeof instance);
  auto out = std::make_unique<uint8_t[]>(MBOX_MAX_PAYLOAD);
  uint32_t got = 0;
  while (SnapdevTakeFullBuffer(static_cast<uint32_t>(isp), instance, out.get(), MBOX_MAX_PAYLOAD, &got) == RET_SUCCESS)
    FUZZ_CHECK(got >= 4 && got <= MBOX_MAX_PAYLOAD);
  SnapdevSetSensorServer(nullptr, nullptr);
  return 0;
}

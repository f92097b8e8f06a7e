// libsnapsens serving a hostile core: an input is a run of packets, each
//   u8 command (360 + value - 4: a few identifiers on either side of the sensor commands),
//   u32 payload_size as the packet states it, u16 n, n payload bytes (the rest of the packet 0),
// and after each packet the instance of its first word makes a frame. Every answer must stay
// inside its packet, be of one of the two kinds, and carry the command's cookie; the library
// must keep serving a well-formed command afterwards.
#include <stdint.h>
#include <string.h>

#include <memory>

#include "fuzz_support.h"
#include "isi_virtual_cmds.h"
#include "snapsens.h"

namespace {

struct Reader {
  const uint8_t *p;
  size_t left;
  bool take(void *out, size_t n) {
    if (left < n) return false;
    if (n == 0) return true;
    memcpy(out, p, n);
    p += n;
    left -= n;
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::unique_ptr<snapsens, void (*)(snapsens *)> lib(snapsens_open(), snapsens_close);
  for (uint32_t pipe = 0; pipe < 12; pipe += 2) snapsens_map_pipe(lib.get(), pipe, pipe == 4 ? 0x5801u : 0x00831101u);
  static payload_template command, answer;
  Reader in{data, size};
  uint32_t cookie = 0;
  for (;;) {
    uint8_t cmd;
    uint32_t declared;
    uint16_t n;
    if (!in.take(&cmd, 1) || !in.take(&declared, 4) || !in.take(&n, 2)) break;
    memset(&command, 0, sizeof command);
    command.cookie = ++cookie;
    command.payload_size = declared;
    if (!in.take(command.payload, n < MBOX_MAX_PAYLOAD ? n : MBOX_MAX_PAYLOAD)) break;
    const uint32_t id = ISI_VIRTUAL_CMD_FIRST + cmd % (ISI_VIRTUAL_CMD_COUNT + 8) - 4;
    uint32_t answerId = 99;
    const SnapsensOutcome o = snapsens_serve(lib.get(), id, &command, &answer, &answerId);
    if (o != SNAPSENS_REFUSED) {
      FUZZ_CHECK(answer.payload_size >= 4 && answer.payload_size <= MBOX_MAX_PAYLOAD);
      FUZZ_CHECK(answerId == MB_CMD_RES_SUCCESS || answerId == MB_CMD_GET_SUCCESS);
      FUZZ_CHECK(answer.cookie == command.cookie && answer.resp_field.processed_cmdid == id);
    }
    uint32_t instance;
    memcpy(&instance, command.payload, 4);
    snapsens_frame(lib.get(), instance);
    SnapsensExposure e;
    snapsens_exposure(lib.get(), instance, &e);
  }
  // Still serving: a Create and a read-back on a fresh instance.
  memset(&command, 0, sizeof command);
  const uint32_t fresh = 0xf00d;
  memcpy(command.payload, &fresh, 4);
  command.payload_size = 32;
  uint32_t answerId = 0;
  FUZZ_CHECK(snapsens_serve(lib.get(), RPU_2_APU_MB_CMD_IsiCreateIss, &command, &answer, &answerId) == SNAPSENS_ANSWER);
  FUZZ_CHECK(answer.resp_field.error_subcode_t == 0);
  command.payload_size = 8;
  FUZZ_CHECK(snapsens_serve(lib.get(), RPU_2_APU_MB_CMD_IsiGetRevisionIss, &command, &answer, &answerId) ==
             SNAPSENS_ANSWER);
  uint32_t revision;
  memcpy(&revision, answer.payload + 4, 4);
  FUZZ_CHECK(answer.resp_field.error_subcode_t == 0 && revision == 0x00831101u);
  return 0;
}

// The user-space mailbox's reader over what the node delivers: chunks of [1 byte state][2 bytes
// length][bytes], each one read. The state byte sets the record as a command in flight would
// (bit 0: an answer awaited, bit 1: a given-up cookie 7 pending, bit 2: the node is the
// bridge's socket). Firmware commands reach the outside handler, answers only the awaited
// record; the bridge's word that the node is held ends the reading, and the node stays held.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

#include "fuzz_support.h"
#include "mailbox_internal.h"
#include "media_outside_stub.h"

namespace {
struct Quiet {
  Quiet() { setenv("ISP_LOG_LEVEL", "0", 1); }
} quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  auto dev = std::make_unique<mailbox_dev_s>();
  memset(dev.get(), 0, sizeof *dev);
  os_create_mutex(&dev->mlock);
  dev->isp_id = 3;
  const unsigned before = media_outside::rpu_commands();
  size_t at = 0;
  while (at + 3 <= size) {
    const uint8_t state = data[at];
    uint16_t n;
    memcpy(&n, data + at + 1, 2);
    at += 3;
    const size_t len = std::min<size_t>(n, size - at);
    mailbox::set_flag(dev->waiting_response, state & 1);
    dev->late_pending = state & 2;
    dev->late_cookie = 7;
    mailbox::set_flag(dev->back, false);
    mailbox::set_flag(dev->back_data, false);
    dev->socket_node = state & 4;
    const bool held = dev->held;
    std::unique_ptr<uint8_t[]> buf(new uint8_t[len ? len : 1]);
    memcpy(buf.get(), data + at, len);
    const bool goOn = mailbox::take_packet(dev.get(), buf.get(), static_cast<long>(len));
    FUZZ_CHECK(goOn == (len != 0) || (dev->socket_node && dev->held));
    FUZZ_CHECK(!held || dev->held);
    if (dev->held) FUZZ_CHECK(dev->silent);
    // An answer is taken only when one was awaited.
    if (!(state & 1)) FUZZ_CHECK(!dev->back && !dev->back_data);
    if (dev->back || dev->back_data) FUZZ_CHECK(!dev->waiting_response);
    at += len;
  }
  FUZZ_CHECK(media_outside::rpu_commands() >= before);
  os_destroy_mutex(&dev->mlock);
  return 0;
}

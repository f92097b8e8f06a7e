// The command packet of a fuzz input for the command wrappers' targets: row index (1 byte),
// payload size (2 bytes, little-endian), then the payload bytes. The packet as sent is kept to
// compare against, and the instance's slot is emptied so the wrappers meet the null handle of
// an absent device.
#pragma once

#include <stdint.h>
#include <string.h>

#include <memory>

#include "control.h"
#include "mbox_msg.h"

namespace fuzz {

struct ControlInput {
  size_t row;
  uint32_t payloadSize, instance;
  std::unique_ptr<payload_template> packet, sent;
};

// False when the input is too short to name a row and a size.
inline bool controlInput(const uint8_t *data, size_t size, size_t rowCount, ControlInput *in) {
  if (size < 3) return false;
  in->row = data[0] % rowCount;
  in->payloadSize = uint32_t(data[1] | data[2] << 8) % (MBOX_MAX_PAYLOAD + 1);
  data += 3, size -= 3;
  in->packet = std::make_unique<payload_template>();
  memset(in->packet.get(), 0, sizeof *in->packet);
  memcpy(in->packet->payload, data, size < MBOX_MAX_PAYLOAD ? size : MBOX_MAX_PAYLOAD);
  in->packet->payload_size = in->payloadSize;
  in->sent = std::make_unique<payload_template>(*in->packet);
  in->instance = mbox_instance_of(in->packet.get());
  if (in->instance < MBOX_INSTANCE_COUNT) gInst[in->instance] = nullptr;
  return true;
}

}  // namespace fuzz

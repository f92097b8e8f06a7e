// The command sequence of a fuzz input for the command wrappers' targets. Byte 0 picks the
// device's variant (bit 0: with buffers and frames); then up to kMaxCommands commands, each a
// row index (1 byte; kFrameRow steps a model frame instead), the payload size (2 bytes,
// little-endian), the instance (1 byte: below 0xc0 the live device's instance 0, 0xff one past
// the table, else that instance, whose slot is empty), the count n (2 bytes) of payload bytes
// that follow the instance word (the rest zero), then those n bytes. Each packet as sent is
// kept to compare against.
#pragma once

#include <stdint.h>
#include <string.h>

#include <memory>

#include "control.h"
#include "control_device.h"
#include "live_device.h"
#include "mbox_msg.h"
#include "soc_sysctl.h"

// The bus monitor's per-ISP start counts (hal_atm_slcr.h, whose device record the camera
// device's own would clash with here).
extern "C" uint32_t AtmInitFlag[6];

namespace fuzz {

inline constexpr unsigned kMaxCommands = 32;
inline constexpr uint8_t kFrameRow = 0xff;

struct ControlCommand {
  bool frame;  // a model frame, no command
  size_t row;
  uint32_t payloadSize, instance;
  std::unique_ptr<payload_template> packet, sent;
};

class ControlInput {
 public:
  ControlInput(const uint8_t *data, size_t size) : data_(data), size_(size) {}
  // The variant byte; false for an empty input.
  bool variant(bool *buffers) {
    if (size_ == 0) return false;
    *buffers = data_[at_++] & 1;
    return true;
  }
  // The next command; false once the input or the count is spent.
  bool next(size_t rowCount, ControlCommand *c) {
    if (taken_ == kMaxCommands || at_ >= size_) return false;
    taken_++;
    const uint8_t row = byte();
    c->frame = row == kFrameRow;
    if (c->frame) return true;
    c->row = row % rowCount;
    c->payloadSize = uint32_t(byte() | byte() << 8) % (MBOX_MAX_PAYLOAD + 1);
    const uint8_t slot = byte();
    c->instance = slot < 0xc0 ? 0 : slot == 0xff ? MBOX_INSTANCE_COUNT : slot - 0xbfu;
    size_t n = byte();
    n |= size_t{byte()} << 8;
    if (n > size_ - at_) n = size_ - at_;
    if (n > MBOX_MAX_PAYLOAD - 4) n = MBOX_MAX_PAYLOAD - 4;
    c->packet = std::make_unique<payload_template>();
    memset(c->packet.get(), 0, sizeof *c->packet);
    memcpy(c->packet->payload, &c->instance, 4);
    memcpy(c->packet->payload + 4, data_ + at_, n);
    at_ += n;
    c->packet->payload_size = c->payloadSize;
    c->sent = std::make_unique<payload_template>(*c->packet);
    return true;
  }

 private:
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  const uint8_t *data_;
  size_t size_, at_ = 0;
  unsigned taken_ = 0;
};

// The live device in instance 0 and no other for the length of an input.
class LiveSlot {
 public:
  explicit LiveSlot(CamDeviceHandle_t h) {
    for (auto &slot : gInst) slot = nullptr;
    gInst[0] = h;
  }
  ~LiveSlot() {
    for (auto &slot : gInst) slot = nullptr;
  }
  LiveSlot(const LiveSlot &) = delete;
  LiveSlot &operator=(const LiveSlot &) = delete;
};

// The device taken down as Linux does, with the destroy command of instance 0.
inline RESULT destroyByCommand(CamDeviceHandle_t h) {
  auto p = std::make_unique<payload_template>();
  memset(p.get(), 0, sizeof *p);
  p->payload_size = 4;
  gInst[0] = h;
  return control::runRow(p.get(), APU_2_RPU_MB_CMD_DESTORY);
}

// The bus monitor as at power-up: the command layer's words of the last set command (that
// command with all words 0), the per-ISP start counts and the system-control registers. A
// set command of one input would otherwise program the next input's streaming start.
inline void resetBusMonitor() {
  auto p = std::make_unique<payload_template>();
  memset(p.get(), 0, sizeof *p);
  p->payload_size = 12;
  RESULT rc = RET_FAILURE;
  rtosRunAsTask([&] { rc = control::runRow(p.get(), APU_2_RPU_MB_CMD_SET_ATM); });
  FUZZ_CHECK(rc == RET_SUCCESS);
  const ControlAtmData_t d = control::atmData();
  FUZZ_CHECK(d.routing == 0 && d.highAddr == 0 && d.is64Bit == 0);
  for (uint32_t &count : AtmInitFlag) count = 0;
  soc_sysctl_reset();
}

// The whole of an input: the live device of its variant in instance 0, each command given to
// run (in a kernel task), the frames stepped, the device taken down at the end. Every input
// starts from the same state.
template <class Run>
void runCommands(const uint8_t *data, size_t size, size_t rowCount, Run run) {
  ControlInput in(data, size);
  bool buffers = false;
  if (!in.variant(&buffers)) return;
  LiveDevice::setUp();
  resetBusMonitor();
  LiveDevice device(buffers, destroyByCommand);
  LiveSlot slot(device.handle());
  ControlCommand c;
  while (in.next(rowCount, &c)) {
    if (!c.frame) rtosRunAsTask([&] { run(c); });
    else if (buffers) LiveDevice::frame();
  }
}

}  // namespace fuzz

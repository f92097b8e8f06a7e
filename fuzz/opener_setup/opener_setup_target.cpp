// What the host bridge keeps of an opener's set-up: the input is the commands an opener had
// accepted, each a command byte (an index into the set-up and undo commands, or any identifier),
// a length byte and that many payload bytes. The take-down then names only instances that were
// set up, at most one command per row each, and leaves nothing held.
#include <stdint.h>

#include <set>
#include <vector>

#include "fuzz_support.h"
#include "mbox_cmd_list.h"
#include "opener_setup.h"

namespace {

constexpr uint32_t kCommands[] = {
    APU_2_RPU_MB_CMD_START_STREAMING,   APU_2_RPU_MB_CMD_STOP_STREAMING,      APU_2_RPU_MB_CMD_SETUP_BUF_MGMT,
    APU_2_RPU_MB_CMD_RELEASE_BUF_MGMT,  APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL,  APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL,
    APU_2_RPU_MB_CMD_INIT_BUF_CHAIN,    APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN,    APU_2_RPU_MB_CMD_REGISTER_AWB_LIB,
    APU_2_RPU_MB_CMD_UNREGISTER_AWB_LIB, APU_2_RPU_MB_CMD_REGISTER_AELIB,     APU_2_RPU_MB_CMD_UNREGISTER_AELIB,
    APU_2_RPU_MB_CMD_CONNECT_CAMERA,    APU_2_RPU_MB_CMD_DISCONNECT_CAMERA,   APU_2_RPU_MB_CMD_SENSOR_OPEN,
    APU_2_RPU_MB_CMD_SENSOR_CLOSE,      APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG, APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_UNREG,
    APU_2_RPU_MB_CMD_CREATE_INSTANCE,   APU_2_RPU_MB_CMD_DESTORY,
};
constexpr size_t kCount = sizeof kCommands / sizeof kCommands[0];
constexpr size_t kRows = kCount / 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  postbox::OpenerSetup setup;
  std::set<uint32_t> instances;
  size_t at = 0;
  while (at + 2 <= size) {
    postbox::Message m;
    m.msgId = data[at] < kCount ? kCommands[data[at]] : data[at];
    const size_t n = data[at + 1] < size - at - 2 ? data[at + 1] : size - at - 2;
    m.payload.assign(data + at + 2, data + at + 2 + n);
    at += 2 + n;
    if (m.payload.size() >= 4) instances.insert(m.instance());
    setup.accepted(m);
  }
  const std::vector<postbox::Message> undo = setup.undo(1);
  FUZZ_CHECK(setup.empty());
  FUZZ_CHECK(undo.size() <= instances.size() * kRows);
  for (const postbox::Message &m : undo) {
    FUZZ_CHECK(instances.count(m.instance()) == 1);
    FUZZ_CHECK(m.payload.size() >= 4 && m.payload.size() <= 8);
  }
  FUZZ_CHECK(setup.undo(1).empty());
  return 0;
}

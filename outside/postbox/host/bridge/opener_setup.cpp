/*
 * Keeps, for each instance, a bit mask of the set-up commands the core accepted, and turns it into
 * the commands that undo them. One table drives both directions: accepted() sets or clears the bit
 * of a matching row, and undo() walks the rows in table order. Neither method locks, so callers
 * must serialise them, as the bridge does with setupLock.
 */
#include "opener_setup.h"

#include <cstring>

#include "mbox_cmd_list.h"

namespace postbox {
namespace {

enum class Arg { None, Chain, NoPath };

// Each set-up command with the one that undoes it, in the order of a take-down.
struct Row {
  uint32_t setup, undo;
  Arg arg;
};
// A row's index is also its bit in Held::rows, so reordering changes the take-down order and more
// than 32 rows would not fit.
constexpr Row kRows[] = {
    {APU_2_RPU_MB_CMD_START_STREAMING, APU_2_RPU_MB_CMD_STOP_STREAMING, Arg::NoPath},
    {APU_2_RPU_MB_CMD_SETUP_BUF_MGMT, APU_2_RPU_MB_CMD_RELEASE_BUF_MGMT, Arg::Chain},
    {APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL, APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, Arg::Chain},
    {APU_2_RPU_MB_CMD_INIT_BUF_CHAIN, APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN, Arg::Chain},
    {APU_2_RPU_MB_CMD_REGISTER_AWB_LIB, APU_2_RPU_MB_CMD_UNREGISTER_AWB_LIB, Arg::None},
    {APU_2_RPU_MB_CMD_REGISTER_AELIB, APU_2_RPU_MB_CMD_UNREGISTER_AELIB, Arg::None},
    {APU_2_RPU_MB_CMD_CONNECT_CAMERA, APU_2_RPU_MB_CMD_DISCONNECT_CAMERA, Arg::None},
    {APU_2_RPU_MB_CMD_SENSOR_OPEN, APU_2_RPU_MB_CMD_SENSOR_CLOSE, Arg::None},
    {APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_REG, APU_2_RPU_MB_CMD_SENSOR_DRV_HANDLE_UNREG, Arg::None},
    {APU_2_RPU_MB_CMD_CREATE_INSTANCE, APU_2_RPU_MB_CMD_DESTORY, Arg::None},
};
constexpr uint32_t kRowCount = sizeof kRows / sizeof kRows[0];

uint32_t word(const std::vector<uint8_t> &payload, size_t i) {
  uint32_t w = 0;
  // A payload too short for word i yields 0; word 1 needs 8 bytes.
  if (payload.size() >= (i + 1) * sizeof w) memcpy(&w, payload.data() + i * sizeof w, sizeof w);
  return w;
}

}  // namespace

void OpenerSetup::accepted(const Message &cmd) {
  if (cmd.payload.size() < 4) return;
  const uint32_t instance = cmd.instance();
  for (uint32_t r = 0; r < kRowCount; r++) {
    const Row &row = kRows[r];
    if (cmd.msgId == row.setup) {
      Held &h = held_[instance];
      h.rows |= 1u << r;
      if (row.arg == Arg::Chain) h.chain = word(cmd.payload, 1);
    } else if (cmd.msgId == row.undo) {
      // Looked up without inserting, so undoing something on an unknown instance leaves no empty
      // entry behind.
      auto it = held_.find(instance);
      if (it == held_.end()) continue;
      it->second.rows &= ~(1u << r);
      // A destroyed device holds nothing more.
      if (row.setup == APU_2_RPU_MB_CMD_CREATE_INSTANCE || it->second.rows == 0) held_.erase(it);
    }
  }
}

std::vector<Message> OpenerSetup::undo(uint32_t firstCookie) {
  std::vector<Message> out;
  for (const auto &[instance, h] : held_) {
    for (uint32_t r = 0; r < kRowCount; r++) {
      if (!(h.rows & (1u << r))) continue;
      std::vector<uint8_t> args;
      // The chain follows the instance word, making an 8-byte payload; NoPath adds one zero byte,
      // making 5.
      if (kRows[r].arg == Arg::Chain) args.assign(reinterpret_cast<const uint8_t *>(&h.chain),
                                                  reinterpret_cast<const uint8_t *>(&h.chain) + 4);
      else if (kRows[r].arg == Arg::NoPath) args.push_back(0);
      // Cookies run on across instances: from 0x7f000000, the second command gets 0x7f000001.
      out.push_back(Message::command(kRows[r].undo, instance, firstCookie++, args));
    }
  }
  held_.clear();
  return out;
}

}  // namespace postbox

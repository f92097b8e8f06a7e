// The command set as the dispatcher serves it: per identifier the reply kind, the way the
// dispatcher runs it, its trace line, its handler (none yet: not served) and, for a block's
// command, the block and operation, by which the module wrappers pick their call.
#ifndef CONTROL_CMD_TABLE_H
#define CONTROL_CMD_TABLE_H

#include <stdint.h>

#include "control.h"
#include "isp_block_list.h"

namespace control {

enum class Reply : uint8_t { None, Res, Get };

enum class Pattern : uint8_t {
  Invalid,        // traced as invalid, no reply
  Silent,         // no trace, no reply
  Standard,       // handler, result word, cookie restored, reply of the row's kind
  DuplicateInit,  // a further initialise-firmware command: result 0, acknowledged
  ReplyIfZero,    // system command: acknowledged only when its handler answers 0
  MapLoad,        // buffer-adapter record: handler's outcome ignored, result word kept
  TraceOnly,      // traced, no reply
};

// What the trace line's format takes.
enum class LineArgs : uint8_t { Name, Text, Id, IdCore, Core, NameId, Length };

struct CmdEntry {
  Reply reply;
  Pattern pattern;
  const char *line;  // null: the command's name and "\r\n"; "": no line
  LineArgs args;
  ControlCmdHandler handler;  // null: not served yet
  const char *after;          // traced after the reply, or null
  // A block's command: the block and the operation it asks for; others have ISP_BLOCK_COUNT.
  IspBlockId_t block = ISP_BLOCK_COUNT;
  IspBlockOp_t op = ISP_OP_COUNT;
};

inline constexpr uint32_t kCmdCount = APU_2_RPU_MB_CMD_SWITCH_TO_LLP + 1;

// The row of id; identifiers beyond the set are invalid.
const CmdEntry &cmdEntry(uint32_t id);
// The enumeration name of id, or null.
const char *cmdName(uint32_t id);

}  // namespace control

#endif

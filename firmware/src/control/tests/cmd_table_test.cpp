// The command set as the dispatcher serves it: every identifier's row, and the block list it
// is made from.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "control_cmd_table.h"
#include "isp_block_list.h"

namespace {

using control::CmdEntry;
using control::LineArgs;
using control::Pattern;
using control::Reply;

// Names of the enumerators, in their order.
const char *const kReplies[] = {"None", "Res", "Get"};
const char *const kPatterns[] = {"Invalid",     "Silent",  "Standard", "DuplicateInit",
                                 "ReplyIfZero", "MapLoad", "TraceOnly"};
const char *const kArgs[] = {"Name", "Text", "Id", "IdCore", "Core", "NameId", "Length"};
static_assert(std::size(kPatterns) == size_t(Pattern::TraceOnly) + 1 &&
              std::size(kArgs) == size_t(LineArgs::Length) + 1);

std::string quoted(const char *s) {
  if (!s) return "null";
  std::string out = "\"";
  for (const char *p = s; *p; p++) {
    if (*p == '\r') out += "\\r";
    else if (*p == '\n') out += "\\n";
    else out += *p;
  }
  return out + "\"";
}

// One row as text: what the dispatcher does with the identifier.
std::string describe(uint32_t id) {
  const CmdEntry &e = control::cmdEntry(id);
  const char *name = control::cmdName(id);
  return std::to_string(id) + " " + (name ? name : "-") + " " + kReplies[size_t(e.reply)] + " " +
         kPatterns[size_t(e.pattern)] + " " + kArgs[size_t(e.args)] + " " + (e.handler ? "handler" : "-") + " " +
         quoted(e.line) + " " + quoted(e.after);
}

// The table as it was before it was made from the block list, one row per identifier.
const char *const kExpectedRows[] = {
#include "cmd_table_rows.inc"
};

TEST(CmdTable, EveryRowAsBefore) {
  ASSERT_EQ(std::size(kExpectedRows), size_t{control::kCmdCount});
  for (uint32_t id = 0; id < control::kCmdCount; id++) EXPECT_EQ(describe(id), kExpectedRows[id]);
}

TEST(CmdTable, IdentifiersBeyondTheSetAreInvalid) {
  for (uint32_t id : {control::kCmdCount, control::kCmdCount + 1, 0xDEADFEEDu, 0xFFFFFFFFu}) {
    EXPECT_EQ(control::cmdEntry(id).pattern, Pattern::Invalid) << id;
    EXPECT_EQ(control::cmdName(id), nullptr) << id;
  }
}

struct BlockCmd {
  IspBlockId_t block;
  IspBlockOp_t op;
  uint32_t cmd;
};

constexpr BlockCmd kBlockCmds[] = {
#define BLOCK_CMD_(block, op, cmd) {ISP_BLOCK_##block, ISP_OP_##op, cmd},
    ISP_BLOCK_CMD_LIST(BLOCK_CMD_)
#undef BLOCK_CMD_
};

constexpr uint32_t kOpReply[] = {
#define OP_REPLY_(op, reply) reply,
    ISP_BLOCK_OP_LIST(OP_REPLY_)
#undef OP_REPLY_
};

// The blocks and their identifiers as the peers number them.
TEST(BlockList, IdentifiersAsBefore) {
  const std::vector<std::string> expected = {"FUSA", "TPG", "2DNR", "AE", "AF", "AFM", "AWB", "BLS", "CCM", "CPD",
                                             "CPROC", "DG", "DMSC", "DPCC", "EE", "EXPV2", "GC", "GE", "GTM",
                                             "HIST256", "HIST64", "LSC", "RGBIR", "WB", "WDR", "3DNR", "CNR", "HDR"};
  std::vector<std::string> names;
#define BLOCK_NAME_(block, Name, word, config, status, enableBit, ctrlBlock, version) \
  EXPECT_EQ(ISP_BLOCK_##block, names.size()) << #block;                              \
  names.push_back(#block);
  ISP_BLOCK_LIST(BLOCK_NAME_)
#undef BLOCK_NAME_
  EXPECT_EQ(names, expected);
  EXPECT_EQ(ISP_BLOCK_COUNT, expected.size());
}

// Every command of a block appears once, in identifier order, and the command table answers
// it with its operation's reply kind, naming the block and the operation.
TEST(BlockList, CommandsOnceInOrderWithTheirOperationsReply) {
  std::set<uint32_t> seen;
  uint32_t previous = 0;
  for (const BlockCmd &c : kBlockCmds) {
    EXPECT_TRUE(seen.insert(c.cmd).second) << c.cmd;
    EXPECT_GT(c.cmd, previous) << control::cmdName(c.cmd);
    previous = c.cmd;
    const CmdEntry &e = control::cmdEntry(c.cmd);
    EXPECT_EQ(e.pattern, Pattern::Standard) << control::cmdName(c.cmd);
    const Reply want = kOpReply[c.op] == MB_CMD_GET_SUCCESS ? Reply::Get : Reply::Res;
    EXPECT_EQ(e.reply, want) << control::cmdName(c.cmd);
    EXPECT_EQ(e.block, c.block) << control::cmdName(c.cmd);
    EXPECT_EQ(e.op, c.op) << control::cmdName(c.cmd);
  }
  EXPECT_EQ(seen.size(), 260u);
  // The other commands name no block.
  for (uint32_t id = 0; id < control::kCmdCount; id++) {
    if (seen.count(id)) continue;
    EXPECT_EQ(control::cmdEntry(id).block, ISP_BLOCK_COUNT) << id;
    EXPECT_EQ(control::cmdEntry(id).op, ISP_OP_COUNT) << id;
  }
}

// The facts other tables key by the block: control blocks and enable bits are each one
// block's, and the blocks with the generic operations have their records.
TEST(BlockList, PerBlockFactsAreDistinct) {
  std::set<unsigned> ctrl;
  uint32_t bits = 0;
#define BLOCK_FACTS_(block, Name, word, config, status, enableBit, ctrlBlock, version) \
  if ((ctrlBlock) != ISP_BLOCK_NO_CTRL) {                                                \
    EXPECT_TRUE(ctrl.insert(ctrlBlock).second) << #block;                                 \
  }                                                                                       \
  EXPECT_EQ(bits & (enableBit), 0u) << #block;                                          \
  bits |= (enableBit);                                                                   \
  EXPECT_EQ((version) & 0xffu, 0u) << #block;                                           \
  EXPECT_GT(sizeof(config), 0u);                                                         \
  EXPECT_GT(sizeof(status), 0u);
  ISP_BLOCK_LIST(BLOCK_FACTS_)
#undef BLOCK_FACTS_
  EXPECT_EQ(ctrl.size(), 21u);
}

}  // namespace

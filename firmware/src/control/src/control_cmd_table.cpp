// Every identifier of the command set with its reply kind and trace line. The blocks' commands
// come from the block list, each with its operation's reply kind and line; the other commands
// are listed here. Handlers are filled in as their layers are built (a block's command by its
// module row); a row without one is answered with RET_NOT_SUPPORT.
#include <array>

#include "control_cmd_table.h"
#include "control_device.h"
#include "control_device_rows.h"
#include "control_module_rows.h"
#include "control_sensor_rows.h"
#include "iba_drv.h"
#include "oba_drv.h"

namespace control {
namespace {

// The adapters learn an instance's input from this server's device table.
RESULT ibaInput(uint32_t instance, uint32_t *inputType, uint32_t *hwPipe, uint32_t *mcmPortId) {
  // The bound comes first because the instance number indexes gInst on the next line.
  if (instance >= MBOX_INSTANCE_COUNT) return RET_INVALID_PARM;
  // The slot is read once, so the null test and the three reads below work on one pointer even if
  // another thread changes the slot meanwhile. The acquire order keeps those reads from moving
  // ahead of the load.
  const auto *d = static_cast<const CamDeviceCtx_t *>(__atomic_load_n(&gInst[instance], __ATOMIC_ACQUIRE));
  // An empty slot leaves the three outputs unwritten, so a caller may use them only after
  // RET_SUCCESS.
  if (!d) return RET_WRONG_HANDLE;
  *inputType = d->inputType;
  *hwPipe = d->ispHwId;
  *mcmPortId = d->mcmPortId;
  return RET_SUCCESS;
}
// Static storage: the address handed over in ibaInit stays valid after that handler returns.
constexpr IbaDeviceOps kIbaDevices = {ibaInput};

// The handler of the IBA map load. The device operations are installed before the map is loaded,
// on every call, and the result is that of the load alone. The command identifier is ignored
// because a single table row uses this handler.
RESULT ibaInit(payload_template *p, uint32_t) {
  iba_set_device_ops(&kIbaDevices);
  return iba_Map_Load(p);
}

// Used twice: it fills the table before the lists are applied, and cmdEntry returns it for
// identifiers beyond the table.
constexpr CmdEntry kInvalid{Reply::None, Pattern::Invalid, "", LineArgs::Text, nullptr, nullptr};
constexpr CmdEntry kSilent{Reply::None, Pattern::Silent, "", LineArgs::Text, nullptr, nullptr};

// A trace line: its format (null: the command's name and "\r\n"; "": none) and what it takes.
struct Line {
  const char *fmt;
  LineArgs args;
};

// The null format selects the command's own name, so one constant can serve every command without
// a special line.
constexpr Line kNameLine{nullptr, LineArgs::Name};
// Shared by the notifier's deregister command and the Fusa one, so both trace the Fusa text. A
// change here changes both.
constexpr Line kDeregisterLine{"APU_2_RPU_MB_CMD_Fusa_Deregister_EventCb coreid %d\r\n", LineArgs::Core};

// A command of the standard pattern, with a line after the reply or none.
constexpr CmdEntry standard(Reply r, Line l, const char *after = nullptr) {
  // The handler stays null at this point. blockEntry sets it for a block's command, and the last
  // steps of kTable set it for the rows of the device and sensor layers.
  return {r, Pattern::Standard, l.fmt, l.args, nullptr, after};
}
constexpr CmdEntry named(Reply r, const char *after = nullptr) { return standard(r, kNameLine, after); }
// A system command: its own pattern, its line traced with the data length.
constexpr CmdEntry systemCommand(Pattern p, const char *fmt, ControlCmdHandler handler = nullptr) {
  // The reply kind is fixed to Reply::Res, and the pattern decides how the command is handled.
  // With the default null handler the entry depends on a later step of kTable to get one.
  return {Reply::Res, p, fmt, LineArgs::Length, handler, nullptr};
}

constexpr CmdEntry kRes = named(Reply::Res);
constexpr CmdEntry kGet = named(Reply::Get);

// The generic module wrappers trace their group's line, not the command's.
constexpr Line kSetConfigLine{"APU_2_RPU_MB_CMD submodule SET_CONFIG\r\n", LineArgs::Text};
constexpr Line kGetConfigLine{"APU_2_RPU_MB_CMD submodule GET_CONFIG\r\n", LineArgs::Text};

// For the sensor's black level and white balance, which are listed as spans and so never pass
// through opLine. Using the same Line constants keeps their trace equal to that of a block's
// SET_CONFIG or GET_CONFIG.
constexpr CmdEntry kSetConfigEntry = standard(Reply::Res, kSetConfigLine);
constexpr CmdEntry kGetConfigEntry = standard(Reply::Get, kGetConfigLine);
constexpr CmdEntry kDeregisterEntry = standard(Reply::Res, kDeregisterLine);

// The sub-block switches: the blocks with a sub-function wrapper trace its line; the others
// switch through wrappers of their own.
constexpr Line subSwitchLine(IspBlockId_t block) {
  // Enable and disable of one block share a format, so only the printed identifier, or the name
  // for GTM and WDR, tells them apart in the trace. The argument kind must match the conversions:
  // NameId supplies a string and then a number.
  switch (block) {
    case ISP_BLOCK_FUSA: return {"APU_2_RPU_MB_CMD FUSA sub function enable disable, cmd id:%d\r\n", LineArgs::Id};
    case ISP_BLOCK_DMSC: return {"APU_2_RPU_MB_CMD enable/disable dmsc subfunc, cmd id:%d\r\n", LineArgs::Id};
    case ISP_BLOCK_EE: return {"APU_2_RPU_MB_CMD enable/disable EE subfunc, cmd id:%d\r\n", LineArgs::Id};
    case ISP_BLOCK_RGBIR: return {"APU_2_RPU_MB_CMD enable/disable RGBIR subfunc, cmd id:%d\r\n", LineArgs::Id};
    case ISP_BLOCK_GTM:
    case ISP_BLOCK_WDR: return {"%s, cmd id:%d\r\n", LineArgs::NameId};
    default: return kNameLine;
  }
}

// The block matters only for the two sub-switch operations; every other operation has one line for
// all blocks. kLineOverrides can still replace the result for a single identifier.
constexpr Line opLine(IspBlockId_t block, IspBlockOp_t op) {
  switch (op) {
    case ISP_OP_ENABLE: return {"APU_2_RPU_MB_CMD submodule enable, cmd id:%d\r\n", LineArgs::Id};
    case ISP_OP_DISABLE: return {"APU_2_RPU_MB_CMD submodule disable, cmd id:%d\r\n", LineArgs::Id};
    case ISP_OP_SET_CONFIG: return kSetConfigLine;
    case ISP_OP_GET_CONFIG: return kGetConfigLine;
    case ISP_OP_GET_STATUS: return {"APU_2_RPU_MB_CMD GET_STATUS\r\n", LineArgs::Text};
    case ISP_OP_RESET: return {"APU_2_RPU_MB_CMD reset submodule\r\n", LineArgs::Text};
    case ISP_OP_GET_VERSION: return {"APU_2_RPU_MB_CMD submodule get version cmd id: %d\r\n", LineArgs::Id};
    case ISP_OP_SUB_ENABLE:
    case ISP_OP_SUB_DISABLE: return subSwitchLine(block);
    default: return kNameLine;  // the block's own commands
  }
}

// The switch is generated from the operation list. An operation listed with MB_CMD_GET_SUCCESS
// gives Reply::Get, and one listed with any other reply gives Reply::Res. Reply::None is left for
// a value that is not in the list.
constexpr Reply opReply(IspBlockOp_t op) {
  switch (op) {
#define CONTROL_OP_REPLY_(op, reply) \
  case ISP_OP_##op: return (reply) == MB_CMD_GET_SUCCESS ? Reply::Get : Reply::Res;
    ISP_BLOCK_OP_LIST(CONTROL_OP_REPLY_)
#undef CONTROL_OP_REPLY_
    default: return Reply::None;
  }
}

struct BlockCmd {
  IspBlockId_t block;
  IspBlockOp_t op;
  uint32_t id;
};

// Expanded from the block list, so a command added there gets a table entry with no edit here. Its
// handler still depends on a module row.
constexpr BlockCmd kBlockCmds[] = {
#define CONTROL_BLOCK_CMD_(block, op, cmd) {ISP_BLOCK_##block, ISP_OP_##op, cmd},
    ISP_BLOCK_CMD_LIST(CONTROL_BLOCK_CMD_)
#undef CONTROL_BLOCK_CMD_
};

// Blocks' commands whose line is their own.
struct LineOverride {
  // Matched against BlockCmd::id. Only the line and its arguments are replaced; the reply kind
  // still follows the operation.
  uint32_t id;
  Line line;
};

// Differs from the plain name line only by the blank before the line end, which is why it needs a
// format of its own.
constexpr Line kBlankLine{"%s \r\n", LineArgs::Name};
constexpr Line kIndexLine{"%s INDEX\r\n", LineArgs::Name};

constexpr LineOverride kLineOverrides[] = {
    {APU_2_RPU_MB_CMD_Fusa_Timeout_Enable,
     {"APU_2_RPU_MB_CMD_Fusa_Timeout_Enable, cmd id:%d,  coreid %d\r\n", LineArgs::IdCore}},
    {APU_2_RPU_MB_CMD_Fusa_Deregister_EventCb, kDeregisterLine},
    {APU_2_RPU_MB_CMD_AE_GET_ROI, kBlankLine},
    {APU_2_RPU_MB_CMD_AFM_SET_THRESHOLD, kIndexLine},
    {APU_2_RPU_MB_CMD_AFM_GET_THRESHOLD, kIndexLine},
    {APU_2_RPU_MB_CMD_AFM_GET_STATISTICS, kIndexLine},
    {APU_2_RPU_MB_CMD_AFM_SET_MEASURE_WINDOW, kIndexLine},
    {APU_2_RPU_MB_CMD_AFM_GET_MEASURE_WINDOW, kIndexLine},
    {APU_2_RPU_MB_CMD_AWB_GET_ROI, kBlankLine},
    {APU_2_RPU_MB_CMD_AWB_GET_ColorTempWeight, kBlankLine},
    {APU_2_RPU_MB_CMD_AWB_GET_RES, kBlankLine},
    {APU_2_RPU_MB_CMD_CPROC_GET_RANGE, kBlankLine},
    {APU_2_RPU_MB_CMD_EXP_V2_SET_MEASURE_WINDOW, kIndexLine},
    {APU_2_RPU_MB_CMD_EXP_V2_GET_MEASURE_WINDOW, kIndexLine},
    {APU_2_RPU_MB_CMD_EXP_V2_GET_STATISTICS, kIndexLine},
};

// The device, buffer, sensor, notification and system commands, by first and last identifier;
// identifiers in no span and in no block are invalid.
struct Span {
  // Both ends are included, and the entry is copied to each identifier between them.
  uint32_t first, last;
  CmdEntry entry;
};

constexpr Span one(uint32_t id, CmdEntry entry) { return {id, id, entry}; }

// Spans rest on the numeric order of the identifiers. A command newly numbered between a span's
// first and last takes that span's entry, so check its reply kind here. The order of the spans
// themselves is free, since servedOnce refuses overlaps.
constexpr Span kSpans[] = {
    // Device
    {APU_2_RPU_MB_CMD_CREATE_INSTANCE, APU_2_RPU_MB_CMD_SET_IN_FORMAT, kRes},
    {APU_2_RPU_MB_CMD_GET_OUT_FORMAT, APU_2_RPU_MB_CMD_GET_IN_FORMAT, kGet},
    one(APU_2_RPU_MB_CMD_SET_ISP_WINDOW, kRes),
    one(APU_2_RPU_MB_CMD_GET_ISP_WINDOW, kGet),
    {APU_2_RPU_MB_CMD_CONNECT_CAMERA, APU_2_RPU_MB_CMD_STOP_STREAMING, kRes},
    one(APU_2_RPU_MB_CMD_SET_PATH_STREAMING, named(Reply::Res, "APU_2_RPU_MB_CMD_SET_PATH_STREAMING DONE\r\n")),
    one(APU_2_RPU_MB_CMD_GET_PATH_STREAMING, named(Reply::Get, "APU_2_RPU_MB_CMD_GET_PATH_STREAMING res sent ..\r\n")),
    one(APU_2_RPU_MB_CMD_ALLOC_RES_MEMORY, kGet),
    {APU_2_RPU_MB_CMD_FREE_RES_MEMORY, APU_2_RPU_MB_CMD_WRITE_REGISTER, kRes},
    one(APU_2_RPU_MB_CMD_READ_REGISTER, kGet),
    {APU_2_RPU_MB_CMD_IMAGE_SET_METADATA, APU_2_RPU_MB_CMD_ModuleAutoCtrlSetConfig, kRes},
    one(APU_2_RPU_MB_CMD_ModuleAutoCtrlGetConfig, kGet),
    // Buffers
    {APU_2_RPU_MB_CMD_INIT_BUF_CHAIN, APU_2_RPU_MB_CMD_DEINIT_BUF_CHAIN, kRes},
    one(APU_2_RPU_MB_CMD_GET_BUFFER_SIZE, kGet),
    one(APU_2_RPU_MB_CMD_CREATE_BUFFER_POOL,
        standard(Reply::Res, {"APU_2_RPU_MB_CMD_SETUP_BUFFER_POOL\r\n", LineArgs::Text})),
    {APU_2_RPU_MB_CMD_DESTORY_BUFFER_POOL, APU_2_RPU_MB_CMD_RELEASE_BUF_MGMT, kRes},
    one(APU_2_RPU_MB_CMD_DEQUE_BUFFER, kGet),
    one(APU_2_RPU_MB_CMD_ENQUE_BUFFER, standard(Reply::Res, {"", LineArgs::Text})),
    one(APU_2_RPU_MB_CMD_GET_BUFFER_MGMT, kGet),
    // Sensor
    {APU_2_RPU_MB_CMD_SENSOR_OPEN, APU_2_RPU_MB_CMD_SENSOR_CLOSE, kRes},
    one(APU_2_RPU_MB_CMD_SENSOR_MAPPING, kGet),
    one(APU_2_RPU_MB_CMD_FMC_ID_SELECT, kRes),
    one(APU_2_RPU_MB_CMD_SENSOR_QUERY, named(Reply::Get, "end - APU_2_RPU_MB_CMD_SENSOR_QUERY\r\n")),
    one(APU_2_RPU_MB_CMD_SENSOR_GET_INFO, kGet),
    {APU_2_RPU_MB_CMD_SENSOR_SET_TP, APU_2_RPU_MB_CMD_SENSOR_SET_REG, kRes},
    one(APU_2_RPU_MB_CMD_SENSOR_GET_REG, kGet),
    one(APU_2_RPU_MB_CMD_SENSOR_SET_FRAMERATE, kRes),
    {APU_2_RPU_MB_CMD_SENSOR_GET_FRAMERATE, APU_2_RPU_MB_CMD_SENSOR_GET_STATUS, kGet},
    one(APU_2_RPU_MB_CMD_SENSOR_SET_GAIN, kRes),
    one(APU_2_RPU_MB_CMD_SENSOR_GET_GAIN, kGet),
    one(APU_2_RPU_MB_CMD_SENSOR_SET_EXP_CTL, kRes),
    one(APU_2_RPU_MB_CMD_SENSOR_GET_EXP_CTL, kGet),
    one(APU_2_RPU_MB_CMD_SENSOR_SetFocusPositon, kRes),
    one(APU_2_RPU_MB_CMD_SENSOR_GetFocusPositon, kGet),
    one(APU_2_RPU_MB_CMD_SENSOR_SET_STREAMING, kRes),
    {APU_2_RPU_MB_CMD_SENSOR_GET_OPT_INFO, APU_2_RPU_MB_CMD_SENSOR_GET_METADATA_ATTR, kGet},
    one(APU_2_RPU_MB_CMD_SENSOR_SET_METADATA_ATTR, kRes),
    {APU_2_RPU_MB_CMD_SENSOR_GET_METADATA_WIN, APU_2_RPU_MB_CMD_SENSOR_GET_ConnectPortInfo, kGet},
    // The sensor's black level and white balance, through the generic module wrappers
    one(APU_2_RPU_MB_CMD_SENSOR_SET_BLS, kSetConfigEntry),
    one(APU_2_RPU_MB_CMD_SENSOR_GET_BLS, kGetConfigEntry),
    one(APU_2_RPU_MB_CMD_SENSOR_SET_WB, kSetConfigEntry),
    one(APU_2_RPU_MB_CMD_SENSOR_GET_WB, kGetConfigEntry),
    // Notifications
    one(APU_2_RPU_MB_CMD_Isp_Notifer_Register_EventCb, kRes),
    one(APU_2_RPU_MB_CMD_Isp_Notifer_Deregister_EventCb, kDeregisterEntry),
    // System (the delay test, the test command and the end marker are invalid)
    one(APU_2_RPU_MB_CMB_INIT_FIRMWARE, {Reply::Res, Pattern::DuplicateInit, "", LineArgs::Text, nullptr, nullptr}),
    {APU_2_RPU_MB_CMD_LOADCFG_STREAMING, APU_2_RPU_MB_CMD_DEINIT_STREAMING, kSilent},
    one(APU_2_RPU_MB_CMD_I2C_INIT, systemCommand(Pattern::ReplyIfZero, "")),
    one(APU_2_RPU_MB_CMD_SLCR_INIT,
        {Reply::None, Pattern::TraceOnly, "\n \n RPU:SLCR INIT triggered , sizeof data %d !!!!!!!!! \n \n",
         LineArgs::Length, nullptr, nullptr}),
    one(APU_2_RPU_MB_CMD_IBA_INIT,
        systemCommand(Pattern::MapLoad, "\n \n RPU:IBA INIT triggered , sizeof data %d !!!!!!!!! \n \n",
                      ibaInit)),
    one(APU_2_RPU_MB_CMD_OBA_INIT,
        systemCommand(Pattern::MapLoad, "\n \n RPU:OBA INIT triggered , sizeof data %d !!!!!!!!! \n \n",
                      [](payload_template *p, uint32_t) { return oba_Map_Load(p); })),
    one(APU_2_RPU_MB_CMD_SET_ATM,
        systemCommand(Pattern::ReplyIfZero, "\n \n RPU: Configure ATM triggered , sizeof data %d !!!!!!!!! \n \n")),
    one(APU_2_RPU_MB_CMD_CONFIG_RESIZER,
        systemCommand(Pattern::ReplyIfZero, "\n \n RPU:Resizer Config triggered , sizeof data %d !!!!!!!!! \n \n")),
    one(APU_2_RPU_MB_CMD_SOFT_RESET, kRes),
    one(APU_2_RPU_MB_LINUX_COMPAT,
        systemCommand(Pattern::ReplyIfZero,
                      "\n \n RPU:Linux compatability triggered , sizeof data %d !!!!!!!!! \n \n")),
    // Firmware to Linux: reports and markers that Linux echoes are dropped silently
    one(RPU_2_APU_MB_CMD_REPORT_INTERNAL_FAILURE, kSilent),
    {MB_CMD_RES_ERR, MB_CMD_END, kSilent},
};

// One handler serves all device and sensor rows; the identifier passed on tells runRow which row
// is meant.
RESULT ControlRowCommand(payload_template *p, uint32_t id) { return runRow(p, id); }

// Builds an entry in layers: the operation's reply and line, then an override for this identifier,
// then the handler.
constexpr CmdEntry blockEntry(const BlockCmd &c) {
  CmdEntry e = standard(opReply(c.op), opLine(c.block, c.op));
  for (const LineOverride &o : kLineOverrides)
    if (o.id == c.id) {
      // Format and argument kind change together. For Fusa_Timeout_Enable the override prints two
      // numbers and needs IdCore; keeping the switch's Id would leave the second conversion
      // without its value.
      e.line = o.line.fmt;
      e.args = o.line.args;
    }
  // Entries made from spans do not set these two, so they have meaning only for a block's command.
  e.block = c.block;
  e.op = c.op;
  // Without a module row the handler stays null, while the reply kind and trace line are already
  // in place.
  if (module::hasRow(c.id)) e.handler = ControlModuleCommand;
  return e;
}

// Each identifier is served once: no span covers a block's command, no span is empty, every
// override names a block's command.
constexpr bool servedOnce() {
  // Counts how often each identifier is claimed. With a span from 5 to 7 and a block command 6,
  // uses[6] becomes 2 and the build stops.
  std::array<int, kCmdCount> uses{};
  for (const Span &s : kSpans) {
    // A reversed span would cover nothing in the loop below and go unnoticed, so it is refused
    // here. The bound on last also bounds first, which keeps the index inside uses.
    if (s.first > s.last || s.last >= kCmdCount) return false;
    for (uint32_t id = s.first; id <= s.last; id++) uses[id]++;
  }
  for (const BlockCmd &c : kBlockCmds) {
    if (c.id >= kCmdCount) return false;
    uses[c.id]++;
  }
  // Zero is allowed: an identifier nobody claims keeps the invalid entry.
  for (int n : uses)
    if (n > 1) return false;
  // An override whose identifier is missing from the block list would never be applied, because
  // only blockEntry reads the overrides.
  for (const LineOverride &o : kLineOverrides) {
    bool found = false;
    for (const BlockCmd &c : kBlockCmds) found = found || c.id == o.id;
    if (!found) return false;
  }
  return true;
}
static_assert(servedOnce());

// The order matters. Spans and block commands assign whole entries, which would wipe a handler set
// earlier, so the handlers of the rows come after both.
constexpr std::array<CmdEntry, kCmdCount> kTable = [] {
  std::array<CmdEntry, kCmdCount> t{};
  // Whatever the steps below do not overwrite remains Pattern::Invalid.
  t.fill(kInvalid);
  for (const Span &s : kSpans)
    for (uint32_t id = s.first; id <= s.last; id++) t[id] = s.entry;
  for (const BlockCmd &c : kBlockCmds) t[c.id] = blockEntry(c);
  // Only the handler is touched; reply kind, pattern and line stay as the span gave them. A row
  // for an identifier in no span would therefore get a handler but keep the invalid pattern.
  for (const rows::Row &r : device::kRows) t[r.id].handler = ControlRowCommand;
  for (const rows::Row &r : sensor::kRows) t[r.id].handler = ControlRowCommand;
  // The lambda drops the identifier, which loadCalibration does not take. Coming last, it holds
  // even if a device row names the same command.
  t[APU_2_RPU_MB_CMD_LOAD_CALIBRATION].handler = [](payload_template *p, uint32_t) { return loadCalibration(p); };
  return t;
}();

// Indexed by the command's value. Identifiers without a name stay null, and a listed value outside
// the array stops the build, since the initializer runs at compile time.
constexpr std::array<const char *, kCmdCount> kNames = [] {
  std::array<const char *, kCmdCount> n{};
#define CONTROL_CMD_NAME_(name, value) n[value] = #name;
  MB_CMD_LIST(CONTROL_CMD_NAME_)
#undef CONTROL_CMD_NAME_
  return n;
}();

// The reply kinds the command set fixes, checked where they are easy to get wrong.
static_assert(kTable[APU_2_RPU_MB_CMD_GET_PATH_STREAMING].reply == Reply::Get &&
              kTable[APU_2_RPU_MB_CMD_ALLOC_RES_MEMORY].reply == Reply::Get &&
              kTable[APU_2_RPU_MB_CMD_FREE_RES_MEMORY].reply == Reply::Res);
// The disable command keeps its block's switch line while the enable command has an override. The
// first comparison is of pointers, not of text, so it expects the very literal that subSwitchLine
// returns.
static_assert(kTable[APU_2_RPU_MB_CMD_Fusa_Timeout_Disable].line == subSwitchLine(ISP_BLOCK_FUSA).fmt &&
              kTable[APU_2_RPU_MB_CMD_Fusa_Timeout_Enable].args == LineArgs::IdCore);
static_assert(kTable[APU_2_RPU_MB_CMD_CPROC_GET_RANGE_STATUS].reply == Reply::Get &&
              kTable[APU_2_RPU_MB_CMD_HIST256_GET_STATISTIC].reply == Reply::Get &&
              kTable[APU_2_RPU_MB_CMD_HIST64_GET_STATISTIC].reply == Reply::Get);
// These must stay out of both lists. Adding one, or widening a span across it, fails here.
static_assert(kTable[APU_2_RPU_MB_CMD_RGBIR_SET_INTERNAL_CONFIG].pattern == Pattern::Invalid &&
              kTable[APU_2_RPU_MB_CMD_AE_SET_EXPV3_ROI].pattern == Pattern::Invalid &&
              kTable[APU_2_RPU_MB_CMD_AF_GET_AFM_V3_WEIGHT].pattern == Pattern::Invalid &&
              kTable[APU_2_RPU_MB_TIME_DELAY_TEST_CMD].pattern == Pattern::Invalid);
// Only identifiers listed as silent are dropped. The full-buffer message is one this core sends,
// and receiving it counts as invalid.
static_assert(kTable[RPU_2_APU_MB_CMD_REPORT_INTERNAL_FAILURE].pattern == Pattern::Silent &&
              kTable[RPU_2_APU_MB_CMD_FULL_BUFFER_INFORM].pattern == Pattern::Invalid &&
              kTable[MB_CMD_BUF_RET].pattern == Pattern::Invalid);

}  // namespace

// Callers need no range check: kCmdCount - 1 is the last table row, and kCmdCount or above gives
// the invalid entry. The reference is to static data and does not expire.
const CmdEntry &cmdEntry(uint32_t id) { return id < kCmdCount ? kTable[id] : kInvalid; }

// Null has two causes, an identifier beyond the table or one without a name, so test the result
// before printing it as a string.
const char *cmdName(uint32_t id) { return id < kCmdCount ? kNames[id] : nullptr; }

}  // namespace control

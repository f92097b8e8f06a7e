// Every identifier of the command set with its reply kind and trace line. Handlers are filled
// in as their layers are built; a row without one is answered with RET_NOT_SUPPORT.
#include <array>

#include "control_cmd_table.h"
#include "iba_drv.h"
#include "oba_drv.h"

namespace control {
namespace {

constexpr CmdEntry kInvalid{Reply::None, Pattern::Invalid, "", LineArgs::Text, nullptr, nullptr};
constexpr CmdEntry kSilent{Reply::None, Pattern::Silent, "", LineArgs::Text, nullptr, nullptr};

constexpr CmdEntry named(Reply r, const char *after = nullptr) {
  return {r, Pattern::Standard, nullptr, LineArgs::Name, nullptr, after};
}
constexpr CmdEntry line(Reply r, const char *fmt, LineArgs args) {
  return {r, Pattern::Standard, fmt, args, nullptr, nullptr};
}
constexpr CmdEntry system(Pattern p, const char *fmt, ControlCmdHandler handler = nullptr) {
  return {Reply::Res, p, fmt, LineArgs::Length, handler, nullptr};
}

constexpr CmdEntry RES = named(Reply::Res);
constexpr CmdEntry GET = named(Reply::Get);
constexpr CmdEntry RES_BLANK = line(Reply::Res, "%s \r\n", LineArgs::Name);
constexpr CmdEntry GET_BLANK = line(Reply::Get, "%s \r\n", LineArgs::Name);
constexpr CmdEntry RES_INDEX = line(Reply::Res, "%s INDEX\r\n", LineArgs::Name);
constexpr CmdEntry GET_INDEX = line(Reply::Get, "%s INDEX\r\n", LineArgs::Name);
constexpr CmdEntry RES_ID = line(Reply::Res, "%s, cmd id:%d\r\n", LineArgs::NameId);
// The generic module handlers and their group lines.
constexpr CmdEntry SET = line(Reply::Res, "APU_2_RPU_MB_CMD submodule SET_CONFIG\r\n", LineArgs::Text);
constexpr CmdEntry CFG = line(Reply::Get, "APU_2_RPU_MB_CMD submodule GET_CONFIG\r\n", LineArgs::Text);
constexpr CmdEntry ENA = line(Reply::Res, "APU_2_RPU_MB_CMD submodule enable, cmd id:%d\r\n", LineArgs::Id);
constexpr CmdEntry DIS = line(Reply::Res, "APU_2_RPU_MB_CMD submodule disable, cmd id:%d\r\n", LineArgs::Id);
constexpr CmdEntry STA = line(Reply::Get, "APU_2_RPU_MB_CMD GET_STATUS\r\n", LineArgs::Text);
constexpr CmdEntry VER = line(Reply::Get, "APU_2_RPU_MB_CMD submodule get version cmd id: %d\r\n", LineArgs::Id);
constexpr CmdEntry RST = line(Reply::Res, "APU_2_RPU_MB_CMD reset submodule\r\n", LineArgs::Text);
// Sub-function switches.
constexpr CmdEntry FUSA_SUB =
    line(Reply::Res, "APU_2_RPU_MB_CMD FUSA sub function enable disable, cmd id:%d\r\n", LineArgs::Id);
constexpr CmdEntry DMSC_SUB = line(Reply::Res, "APU_2_RPU_MB_CMD enable/disable dmsc subfunc, cmd id:%d\r\n", LineArgs::Id);
constexpr CmdEntry EE_SUB = line(Reply::Res, "APU_2_RPU_MB_CMD enable/disable EE subfunc, cmd id:%d\r\n", LineArgs::Id);
constexpr CmdEntry RGBIR_SUB =
    line(Reply::Res, "APU_2_RPU_MB_CMD enable/disable RGBIR subfunc, cmd id:%d\r\n", LineArgs::Id);
constexpr CmdEntry FUSA_DEREG = line(Reply::Res, "APU_2_RPU_MB_CMD_Fusa_Deregister_EventCb coreid %d\r\n", LineArgs::Core);

struct Span {
  uint16_t first, last;
  CmdEntry entry;
};

// Identifiers not listed are invalid.
constexpr Span kSpans[] = {
    // Device
    {2, 6, RES}, {7, 8, GET}, {9, 9, RES}, {10, 10, GET}, {11, 14, RES},
    {15, 15, named(Reply::Res, "APU_2_RPU_MB_CMD_SET_PATH_STREAMING DONE\r\n")},
    {16, 16, named(Reply::Get, "APU_2_RPU_MB_CMD_GET_PATH_STREAMING res sent ..\r\n")},
    {17, 17, GET}, {18, 19, RES}, {20, 20, GET}, {21, 28, RES}, {29, 29, GET},
    // Buffers
    {30, 31, RES}, {32, 32, GET}, {33, 33, line(Reply::Res, "APU_2_RPU_MB_CMD_SETUP_BUFFER_POOL\r\n", LineArgs::Text)},
    {34, 36, RES}, {37, 37, GET}, {38, 38, line(Reply::Res, "", LineArgs::Text)}, {39, 39, GET},
    // Sensor
    {40, 43, RES}, {44, 44, GET}, {45, 45, RES}, {46, 46, named(Reply::Get, "end - APU_2_RPU_MB_CMD_SENSOR_QUERY\r\n")},
    {47, 47, GET}, {48, 49, RES}, {50, 50, GET}, {51, 51, RES}, {52, 54, GET}, {55, 55, RES}, {56, 56, GET},
    {57, 57, RES}, {58, 58, GET}, {59, 59, RES}, {60, 60, GET}, {61, 61, RES}, {62, 63, GET}, {64, 64, RES},
    {65, 68, GET},
    // Sensor black level and white balance, functional safety, notifications
    {69, 69, SET}, {70, 70, CFG}, {71, 71, SET}, {72, 72, CFG}, {73, 73, SET}, {74, 77, FUSA_SUB}, {78, 78, SET},
    {79, 79, CFG}, {80, 80, line(Reply::Res, "APU_2_RPU_MB_CMD_Fusa_Timeout_Enable, cmd id:%d,  coreid %d\r\n", LineArgs::IdCore)},
    {81, 87, FUSA_SUB}, {88, 88, SET}, {89, 90, CFG}, {91, 91, RES}, {92, 92, FUSA_DEREG}, {93, 93, RES},
    {94, 94, FUSA_DEREG}, {95, 95, RST}, {96, 96, VER},
    // TPG
    {97, 97, SET}, {98, 98, CFG}, {99, 99, ENA}, {100, 100, DIS}, {101, 101, VER},
    // 2DNR
    {102, 102, ENA}, {103, 103, DIS}, {104, 104, SET}, {105, 105, CFG}, {106, 107, RES}, {108, 108, STA},
    {109, 109, VER}, {110, 110, RST},
    // AE (119 to 122 invalid)
    {111, 112, RES}, {113, 113, SET}, {114, 114, CFG}, {115, 115, RES}, {116, 116, GET}, {117, 117, RES},
    {118, 118, GET_BLANK}, {123, 123, ENA}, {124, 124, DIS}, {125, 125, RST}, {126, 126, STA}, {127, 127, RES},
    {128, 128, GET}, {129, 129, VER}, {130, 130, GET},
    // AF (137 to 142 invalid)
    {131, 133, RES}, {134, 134, GET}, {135, 135, SET}, {136, 136, CFG}, {143, 143, ENA}, {144, 144, DIS},
    {145, 145, STA}, {146, 146, VER}, {147, 147, RST},
    // AFM
    {148, 148, RES_INDEX}, {149, 150, GET_INDEX}, {151, 151, RES_INDEX}, {152, 152, GET_INDEX}, {153, 153, ENA},
    {154, 154, DIS}, {155, 155, STA}, {156, 156, VER}, {157, 157, RST},
    // AWB
    {158, 159, RES}, {160, 160, SET}, {161, 161, CFG}, {162, 162, RES}, {163, 163, GET}, {164, 164, RES},
    {165, 165, GET_BLANK}, {166, 166, ENA}, {167, 167, DIS}, {168, 168, STA}, {169, 169, VER}, {170, 170, GET_BLANK},
    {171, 171, RST}, {172, 172, GET_BLANK}, {173, 173, SET}, {174, 174, CFG},
    // BLS
    {175, 175, SET}, {176, 176, CFG}, {177, 177, SET}, {178, 178, CFG}, {179, 179, STA}, {180, 180, RST},
    {181, 181, VER},
    // CCM
    {182, 182, ENA}, {183, 183, DIS}, {184, 184, SET}, {185, 185, CFG}, {186, 186, STA}, {187, 187, RST},
    {188, 188, VER},
    // CPD
    {189, 189, SET}, {190, 190, CFG}, {191, 191, ENA}, {192, 192, DIS}, {193, 193, STA}, {194, 194, RST},
    {195, 195, VER},
    // CPROC
    {196, 196, SET}, {197, 197, CFG}, {198, 198, RES}, {199, 199, GET_BLANK}, {200, 200, ENA}, {201, 201, DIS},
    {202, 203, STA}, {204, 204, RST}, {205, 205, VER},
    // DG
    {206, 206, SET}, {207, 207, CFG}, {208, 208, ENA}, {209, 209, DIS}, {210, 210, STA}, {211, 211, RST},
    {212, 212, VER},
    // DMSC
    {213, 213, SET}, {214, 214, CFG}, {215, 215, ENA}, {216, 216, DIS}, {217, 228, DMSC_SUB}, {229, 229, STA},
    {230, 230, RST}, {231, 231, VER}, {232, 232, CFG},
    // DPCC
    {233, 233, SET}, {234, 234, CFG}, {235, 235, ENA}, {236, 236, DIS}, {237, 237, STA}, {238, 238, RST},
    {239, 239, VER},
    // EE
    {240, 240, SET}, {241, 242, CFG}, {243, 243, ENA}, {244, 244, DIS}, {245, 250, EE_SUB}, {251, 251, STA},
    {252, 252, RST}, {253, 253, VER},
    // EXP_V2
    {254, 254, SET}, {255, 255, CFG}, {256, 256, ENA}, {257, 257, DIS}, {258, 258, RES_INDEX},
    {259, 260, GET_INDEX}, {261, 261, STA}, {262, 262, VER}, {263, 263, RST},
    // GC
    {264, 264, SET}, {265, 265, CFG}, {266, 266, ENA}, {267, 267, DIS}, {268, 268, STA}, {269, 269, RST},
    {270, 270, VER},
    // GE
    {271, 271, SET}, {272, 272, CFG}, {273, 273, ENA}, {274, 274, DIS}, {275, 275, STA}, {276, 276, RST},
    {277, 277, VER},
    // GTM
    {278, 278, SET}, {279, 279, CFG}, {280, 280, ENA}, {281, 281, DIS}, {282, 283, RES_ID}, {284, 284, CFG},
    {285, 285, STA}, {286, 286, VER}, {287, 287, RST},
    // HIST256, HIST64
    {288, 288, SET}, {289, 289, CFG}, {290, 290, ENA}, {291, 291, DIS}, {292, 293, STA}, {294, 294, VER},
    {295, 295, RST}, {296, 296, SET}, {297, 297, CFG}, {298, 298, ENA}, {299, 299, DIS}, {300, 301, STA},
    {302, 302, VER}, {303, 303, RST},
    // LSC
    {304, 304, SET}, {305, 305, CFG}, {306, 306, ENA}, {307, 307, DIS}, {308, 308, RST}, {309, 309, STA},
    {310, 310, VER},
    // RGBIR (311 invalid)
    {312, 312, SET}, {313, 313, CFG}, {314, 314, ENA}, {315, 315, DIS}, {316, 319, RGBIR_SUB}, {320, 320, SET},
    {321, 321, CFG}, {322, 322, SET}, {323, 323, CFG}, {324, 324, STA}, {325, 325, VER}, {326, 326, RST},
    // WB
    {327, 327, ENA}, {328, 328, DIS}, {329, 329, SET}, {330, 330, CFG}, {331, 331, STA}, {332, 332, RST},
    {333, 333, VER},
    // WDR
    {334, 334, SET}, {335, 335, CFG}, {336, 336, ENA}, {337, 337, DIS}, {338, 339, RES_ID}, {340, 340, STA},
    {341, 341, VER}, {342, 342, RST}, {343, 343, SET}, {344, 344, CFG}, {345, 345, STA},
    // System (356, 358, 359 invalid)
    {346, 346, {Reply::Res, Pattern::DuplicateInit, "", LineArgs::Text, nullptr, nullptr}},
    {347, 348, kSilent},
    {349, 349, system(Pattern::ReplyIfZero, "")},
    {350, 350, {Reply::None, Pattern::TraceOnly, "\n \n RPU:SLCR INIT triggered , sizeof data %d !!!!!!!!! \n \n",
                LineArgs::Length, nullptr, nullptr}},
    {351, 351, system(Pattern::MapLoad, "\n \n RPU:IBA INIT triggered , sizeof data %d !!!!!!!!! \n \n",
                      [](payload_template *p, uint32_t) { return iba_Map_Load(p); })},
    {352, 352, system(Pattern::MapLoad, "\n \n RPU:OBA INIT triggered , sizeof data %d !!!!!!!!! \n \n",
                      [](payload_template *p, uint32_t) { return oba_Map_Load(p); })},
    {353, 353, system(Pattern::ReplyIfZero, "\n \n RPU: Configure ATM triggered , sizeof data %d !!!!!!!!! \n \n")},
    {354, 354, system(Pattern::ReplyIfZero, "\n \n RPU:Resizer Config triggered , sizeof data %d !!!!!!!!! \n \n")},
    {355, 355, RES},
    {357, 357, system(Pattern::ReplyIfZero, "\n \n RPU:Linux compatability triggered , sizeof data %d !!!!!!!!! \n \n")},
    // Firmware to Linux: reports and markers that Linux echoes are dropped silently
    {389, 389, kSilent}, {396, 398, kSilent},
};

constexpr std::array<CmdEntry, kCmdCount> kTable = [] {
  std::array<CmdEntry, kCmdCount> t{};
  t.fill(kInvalid);
  for (const Span &s : kSpans)
    for (uint32_t id = s.first; id <= s.last; id++) t[id] = s.entry;
  return t;
}();

constexpr std::array<const char *, kCmdCount> kNames = [] {
  std::array<const char *, kCmdCount> n{};
#define CONTROL_CMD_NAME_(name, value) n[value] = #name;
  MB_CMD_LIST(CONTROL_CMD_NAME_)
#undef CONTROL_CMD_NAME_
  return n;
}();

// The reply kinds the command set fixes, checked where they are easy to get wrong.
static_assert(kTable[16].reply == Reply::Get && kTable[17].reply == Reply::Get && kTable[18].reply == Reply::Res);
static_assert(kTable[81].line == FUSA_SUB.line && kTable[80].args == LineArgs::IdCore);
static_assert(kTable[203].reply == Reply::Get && kTable[292].reply == Reply::Get && kTable[300].reply == Reply::Get);
static_assert(kTable[311].pattern == Pattern::Invalid && kTable[119].pattern == Pattern::Invalid &&
              kTable[142].pattern == Pattern::Invalid && kTable[356].pattern == Pattern::Invalid);
static_assert(kTable[389].pattern == Pattern::Silent && kTable[390].pattern == Pattern::Invalid &&
              kTable[399].pattern == Pattern::Invalid);

}  // namespace

const CmdEntry &cmdEntry(uint32_t id) { return id < kCmdCount ? kTable[id] : kInvalid; }

const char *cmdName(uint32_t id) { return id < kCmdCount ? kNames[id] : nullptr; }

}  // namespace control

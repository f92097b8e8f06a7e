// The command buffer's register families as data: the default map (row order is run-list
// order), the control and update-control registers, the 36 tables, and the direct-write and
// CPU-read lists.
#include "isp_cmd_buffer_api.h"
#include "isp_cmd_buffer_regs.h"

// 1,183 rows ascending by offset. The rows that fix positions in every run list (0x0, 0x10,
// 0x18, 0x400, 0x538, 0x53c, 0x700, 0x92c, 0xc00, the sequencer 0xd00-0xd1c, 0x1300, 0x2960,
// 0x5700, 0x5b00, 0x5b04, 0x5b40, 0x72f8) stand at their rows; between them come the
// registers the lower drivers program, the 36 control and 9 update-control registers and
// both registers of every table, then their neighbours until each span has its rows.
extern "C" constexpr IspCmdBufferDevReg_t ispCmdBufferDevReg[ISP_CMD_DEV_REG_NUM] = {
#include "isp_cmd_buffer_map.inc"
};

extern "C" const uint16_t ctrlRegs[ISP_CMD_CTRL_REG_NUM] = {
    0x538,  0x53c,  0x700,  0x750,  0x800,  0xc6c,  0x106c, 0x116c, 0x2000, 0x2200, 0x2300, 0x26a0,
    0x295c, 0x2e00, 0x3200, 0x3700, 0x3900, 0x391c, 0x3a00, 0x3e00, 0x4000, 0x5a00, 0x5b00, 0x5b04,
    0x5b08, 0x5b0c, 0x5b10, 0x5b14, 0x5b18, 0x5b1c, 0x5b20, 0x5b40, 0x5bf4, 0x5f00, 0x6000, 0x6100,
};

// Position i takes control-area slot 8 - i.
extern "C" const uint16_t updateCtrlRegs[ISP_CMD_UPDATE_CTRL_REG_NUM] = {
    0x400, 0x1310, 0x1600, 0x14e4, 0x1000, 0x1100, 0x142c, 0x1300, 0xc00,
};

// The defect-pixel table (10) is written through its data port 0x2974, its word count in
// 0x296c; 0x2968 is its control register, an ordinary one.
extern "C" constexpr IspCmdBufferTableDef_t ispCmdBufferTables[ISP_CMD_TABLE_NUM] = {
    {0x930, 0x92c, 64},    {0x938, 0x934, 63},    {0x970, 0x96c, 64},    {0x978, 0x974, 63},
    {0x9b0, 0x9ac, 64},    {0x9b8, 0x9b4, 63},    {0x2214, 0x2204, 561}, {0x2218, 0x2208, 561},
    {0x221c, 0x220c, 561}, {0x2220, 0x2210, 561}, {0x2974, 0x296c, 2048}, {0x3270, 0x326c, 64},
    {0x3280, 0x327c, 63},  {0x3924, 0x3920, 65},  {0x392c, 0x3928, 65},  {0x3934, 0x3930, 65},
    {0x393c, 0x3938, 65},  {0x6154, 0x6150, 44},  {0x615c, 0x6158, 11},  {0x6164, 0x6160, 9},
    {0x616c, 0x6168, 44},  {0x6174, 0x6170, 44},  {0x617c, 0x6178, 22},  {0x6184, 0x6180, 22},
    {0x618c, 0x6188, 17},  {0x6194, 0x6190, 17},  {0x619c, 0x6198, 22},  {0x61a4, 0x61a0, 33},
    {0x61ac, 0x61a8, 33},  {0x61b4, 0x61b0, 91},  {0x61bc, 0x61b8, 9},   {0x61c4, 0x61c0, 6},
    {0x61cc, 0x61c8, 3},   {0x61d4, 0x61d0, 6},   {0x61dc, 0x61d8, 33},  {0xa1c, 0xa18, 129},
};

namespace cmdbuf {

namespace {

constexpr uint32_t tableWords() {
  uint32_t n = 0;
  for (const IspCmdBufferTableDef_t &t : ispCmdBufferTables) n += t.words;
  return n;
}
static_assert(tableWords() == ISP_CMD_TABLE_WORDS, "the tables add up to tblTotalParamsNum");

constexpr bool ascending() {
  for (uint32_t i = 1; i < ISP_CMD_DEV_REG_NUM; i++)
    if (ispCmdBufferDevReg[i].offset <= ispCmdBufferDevReg[i - 1].offset) return false;
  return ispCmdBufferDevReg[ISP_CMD_DEV_REG_NUM - 1].offset == 0x72f8;
}
static_assert(ascending(), "the default map ascends from 0x0 to 0x72f8");

}  // namespace

// Single offsets and inclusive ranges of each list.
const Span kDirectSel0[] = {{0x3d78, 0x3d78}, {0x5c8, 0x5c8},   {0x16d8, 0x16d8}, {0x16dc, 0x16dc},
                            {0x16f4, 0x16f4}, {0x56dc, 0x56dc}, {0x33f0, 0x33f0}, {0x3d60, 0x3d60},
                            {0x1c14, 0x1c14}, {0x1610, 0x1668}, {0x3300, 0x33fc}, {0x3800, 0x38fc},
                            {0x5000, 0x5060}, {0x5700, 0x58fc}, {0x5900, 0x5928}, {0x5980, 0x59a8},
                            {0x7000, 0x704c}, {0x7100, 0x72d0}};
const Span kDirectAlways[] = {{0xb00, 0xb60},   {0x5b00, 0x5b0c}, {0x5b20, 0x5b2c}, {0x5b40, 0x5bdc},
                              {0x5bf4, 0x5c28}, {0x5c44, 0x5c58}, {0x5cb4, 0x5cec}};
const Span kCpuRead[] = {{0x5c4, 0x5c4},   {0x3d74, 0x3d74}, {0x16d0, 0x16d0}, {0x33ec, 0x33ec}, {0x1c10, 0x1c10},
                         {0x1610, 0x1668}, {0x3300, 0x33fc}, {0x3800, 0x38fc}, {0x500c, 0x5060}, {0x5700, 0x58fc},
                         {0x5900, 0x5928}, {0x5980, 0x59a8}, {0x7000, 0x704c}, {0x7100, 0x72d0}};
const size_t kDirectSel0Count = sizeof kDirectSel0 / sizeof kDirectSel0[0];
const size_t kDirectAlwaysCount = sizeof kDirectAlways / sizeof kDirectAlways[0];
const size_t kCpuReadCount = sizeof kCpuRead / sizeof kCpuRead[0];

// Values rewritten on the way into the image.
uint32_t rewrite(uint32_t offset, uint32_t v) {
  switch (offset) {
    case 0x400:
      if (v & 0x500) v = (v & ~0x500u) | 0x200u;
      return v;
    case 0x5600:
    case 0x3700:
      if (v & 0x2) v = (v & ~0x2u) | 0x8u;
      if (v & 0x100) v = (v & ~0x100u) | 0x200u;
      return v;
    case 0x14e4:
    case 0x142c:
    case 0x1310:
      if (v & 0x2) v |= 0x8u;
      return v;
    default: return v;
  }
}

}  // namespace cmdbuf

namespace {
bool in(const cmdbuf::Span *s, size_t n, uint32_t offset) {
  for (size_t i = 0; i < n; i++)
    if (offset >= s[i].lo && offset <= s[i].hi) return true;
  return false;
}
}  // namespace

extern "C" int IspCmdBufferIsDirectWrite(uint32_t selMode, uint32_t offset) {
  using namespace cmdbuf;
  return (selMode == ISP_CMD_SEL_MODE_0 && in(kDirectSel0, kDirectSel0Count, offset)) ||
         in(kDirectAlways, kDirectAlwaysCount, offset);
}

extern "C" int IspCmdBufferIsCpuRead(uint32_t offset) { return in(cmdbuf::kCpuRead, cmdbuf::kCpuReadCount, offset); }

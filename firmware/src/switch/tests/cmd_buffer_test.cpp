// The command buffer on the models of core 9: the image after creation, the classes, the
// direct writes and rewrites, the 0x1300 forms, tables, the read-back ring, run lists and
// their patches, and run lists that keep their shape under random traffic.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "isp_cmd_buffer_api.h"
#include "routing_fixture.h"
#include "switch_fixture.h"
#include "soc_memory.h"
#include "soc_testing.h"

// Both operators stand outside the unnamed namespace so that argument-dependent look-up can find
// them from inside gtest. Equality takes both words, so a right value under a wrong opcode still
// fails.
inline bool operator==(const IspCmdBufferEntry_t &a, const IspCmdBufferEntry_t &b) {
  return a.cmd == b.cmd && a.value == b.value;
}
// Prints a failed entry in hex and then sets the stream back to decimal, because std::hex would
// otherwise stay on for whatever is printed next.
inline std::ostream &operator<<(std::ostream &os, const IspCmdBufferEntry_t &e) {
  return os << std::hex << "{0x" << e.cmd << ", 0x" << e.value << "}" << std::dec;
}

namespace {

using haltest::inTask;
using routingtest::Traces;


IspCmdBufferEntry_t wr(uint32_t offset, uint32_t value) { return {ISP_CMD_WRITE(offset), value}; }

// Opens the allocator for each test but leaves the command buffer to the test body, since the
// selection mode and the virtual id are given at creation and differ between tests.
class CmdBuffer : public switchtest::OnIsp<3, SOC_MEM_MASK(SOC_MEM_SHM) | SOC_MEM_MASK(SOC_MEM_CORE9)> {
 protected:
  // A fatal assertion in SetUp keeps gtest from running the test body, so the tests can use mmb_
  // without a check.
  void SetUp() override {
    OnIsp::SetUp();
    mmb_ = inTask([] { return KvoMmbOpen(); });
    ASSERT_NE(mmb_, nullptr);
  }
  // The buffer goes before the allocator it was configured with. A test that releases h_ itself
  // must set it to null, or it would be released a second time here.
  void TearDown() override {
    if (h_) {
      EXPECT_EQ(inTask([&] { return IspCmdBufferDeinit(h_); }), RET_SUCCESS);
    }
    EXPECT_EQ(inTask([&] { return KvoMmbClose(mmb_); }), RET_SUCCESS);
    OnIsp::TearDown();
  }
  // Hands back the result instead of asserting, so that refusals can be tested too. h_ is
  // overwritten in either case: release an earlier buffer first, and expect null after a refused
  // creation.
  RESULT init(uint32_t selMode = ISP_CMD_SEL_MODE_0, uint8_t vid = 2) {
    IspCmdBufferConfig_t cfg = {nullptr, mmb_, hal_, vid, kIsp, selMode};
    const RESULT rc = inTask([&] { return IspCmdBufferInit(&cfg); });
    h_ = cfg.handle;
    return rc;
  }
  CmdBuffer_t *buf() const { return h_->pCmdBuffer; }
  // Gives a reference into the live image, as ctrl() and image() do. A test that needs the state
  // from before a write has to copy the entry.
  const IspCmdBufferEntry_t &row(uint32_t r) const { return buf()->refreshFullRegs.regCmdBuffer[r]; }
  const IspCmdBufferEntry_t &ctrl(uint32_t s) const { return buf()->refreshCtrlRegs[s]; }
  // The image entry of an offset, wherever its class keeps it.
  const IspCmdBufferEntry_t &image(uint32_t offset) const {
    // The map has one slot per 32-bit register, hence the division by 4. The index counts control
    // slots or rows depending on the class: 0x400 gives slot 8, 0x700 gives row 46. For a table's
    // data register it is the table number and for an unlisted offset it means nothing, so image()
    // does not serve those two classes.
    const IspCmdBufferMapSlot_t &s = h_->map[offset / 4];
    return s.cls == ISP_CMD_CLASS_UPDATE_CTRL ? ctrl(s.index) : row(s.index);
  }
  // The fatal assertion leaves just this helper, as it sits in a void function of its own; the
  // calling test goes on after a failed write.
  void put(uint32_t offset, uint32_t value) {
    ASSERT_EQ(inTask([&] { return IspCmdBufferWriteReg(h_, offset, value); }), RET_SUCCESS);
  }
  uint32_t get(uint32_t offset) {
    // The preset value shows up in the comparison if a read reports success without storing
    // anything.
    uint32_t v = 0xdeadbeef;
    EXPECT_EQ(inTask([&] { return IspCmdBufferReadReg(h_, offset, &v); }), RET_SUCCESS);
    return v;
  }
  // Builds a new run list from the image. The returned pointer leads into the buffer's own
  // storage, so a list seen through it shows later patches and is replaced by the next build.
  IspCmdBufferRunInfo_t run() {
    IspCmdBufferRunInfo_t info = {};
    EXPECT_EQ(inTask([&] { return IspCmdBufferGetRunBuffer(h_, &info, 1); }), RET_SUCCESS);
    return info;
  }
  KvoMmbHandle_t *mmb_ = nullptr;
  IspCmdBufferHandle_t h_ = nullptr;
};

TEST_F(CmdBuffer, TheImageAfterCreationHoldsTheDefaultsInRunListOrder) {
  ASSERT_EQ(init(), RET_SUCCESS);
  // The count is the sum of the three parts of a list: 1183 fixed rows (0 to 1182), 5655 table
  // words and 11 control slots make 6849. The maximum leaves two more entries; the random traffic
  // test finds the end command in the first of them.
  EXPECT_EQ(buf()->refreshFullRegs.currCmdNum, 6849u);
  EXPECT_EQ(buf()->refreshFullRegs.cmdNumMax, 6851u);
  EXPECT_EQ(buf()->tblTotalParamsNum, 5655u);
  // A sample of the fixed rows. A no-op that carries an offset belongs to that register but writes
  // nothing until the register is recorded, as row 3 does for 0x18 in the patch test. 0x5b40
  // appears twice, in rows 4 and 998; the map leads to row 998, so look-ups by offset do not reach
  // row 4.
  struct {
    uint32_t row;
    IspCmdBufferEntry_t entry;
  } const rows[] = {
      {0, {ISP_CMD_NOP, 0}},           {1, {ISP_CMD_NOP | 0x10, 0x1fff7b}}, {3, {ISP_CMD_NOP | 0x18, 0}},
      {4, wr(0x5b40, 0)},              {13, wr(0x538, 0x5000500)},          {14, wr(0x53c, 0x5000500)},
      {46, wr(0x700, 0)},              {79, {ISP_CMD_NOP | 0x92c, 0}},      {158, {ISP_CMD_NOP, 0}},
      {177, {ISP_CMD_NOP | 0xd00, 0}}, {178, {ISP_CMD_NOP | 0xd10, 0x31211101}},
      {181, {ISP_CMD_NOP | 0xd1c, 0xf1e1d1c1}},
      {297, {ISP_CMD_NOP, 0}}, {570, {ISP_CMD_NOP | 0x2960, 0}}, {883, {ISP_CMD_NOP | 0x5700, 0}},
      {988, wr(0x5b00, 0)},            {989, wr(0x5b04, 0)},                {998, wr(0x5b40, 0)},
      {1182, {ISP_CMD_NOP | 0x72f8, 0}},
  };
  for (const auto &r : rows) EXPECT_EQ(row(r.row), r.entry) << "row " << r.row;
  // Every control register is an active write from creation on; table data rows are plain no-ops.
  for (uint16_t off : ctrlRegs) EXPECT_EQ(image(off).cmd, ISP_CMD_WRITE(off)) << std::hex << off;
  for (const IspCmdBufferTableDef_t &t : ispCmdBufferTables) EXPECT_EQ(IspCmdBufferClassOf(h_, t.dataReg), ISP_CMD_CLASS_TABLE);
  // The slots run against the order of updateCtrlRegs, which puts 0x400 last among the nine active
  // writes. The two no-ops behind them are the extra forms of 0x1300, which stay inactive until a
  // frame is requested.
  const IspCmdBufferEntry_t slots[] = {wr(0xc00, 0x200), wr(0x1300, 0),   wr(0x142c, 0), wr(0x1100, 0),
                                       wr(0x1000, 0),    wr(0x14e4, 0),   wr(0x1600, 0), wr(0x1310, 0),
                                       wr(0x400, 0x80000000), {ISP_CMD_NOP, 0}, {ISP_CMD_NOP, 0}};
  for (uint32_t s = 0; s < ISP_CMD_CTRL_AREA; s++) EXPECT_EQ(ctrl(s), slots[s]) << "slot " << s;
}

TEST_F(CmdBuffer, ClassesAreOneLookUpPerOffset) {
  ASSERT_EQ(init(), RET_SUCCESS);
  // The meaning of the index depends on the class: a slot for control registers that update, a
  // table number for data registers, a row for the rest. The value 0xffff marks a case whose index
  // is not compared.
  struct {
    uint32_t offset, cls, index;
  } const cases[] = {
      {0x400, ISP_CMD_CLASS_UPDATE_CTRL, 8}, {0xc00, ISP_CMD_CLASS_UPDATE_CTRL, 0}, {0x1300, ISP_CMD_CLASS_UPDATE_CTRL, 1},
      {0x2974, ISP_CMD_CLASS_TABLE, 10},     {0x930, ISP_CMD_CLASS_TABLE, 0},       {0xa1c, ISP_CMD_CLASS_TABLE, 35},
      {0x92c, ISP_CMD_CLASS_FIXED, 79},      {0x2968, ISP_CMD_CLASS_FIXED, 0xffff}, {0x700, ISP_CMD_CLASS_CTRL, 46},
      {0x5b40, ISP_CMD_CLASS_CTRL, 998},     {0x8, ISP_CMD_CLASS_UNLISTED, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.offset);
    EXPECT_EQ(IspCmdBufferClassOf(h_, c.offset), c.cls);
    if (c.index != 0xffff && c.cls != ISP_CMD_CLASS_UNLISTED) {
      EXPECT_EQ(h_->map[c.offset / 4].index, c.index);
    }
  }
  Traces t;
  EXPECT_EQ(IspCmdBufferClassOf(h_, 0x8000), ISP_CMD_CLASS_UNLISTED);
}

TEST_F(CmdBuffer, TheVirtualIdIsBounded) {
  // Measured after the allocator was opened and before the buffer is created, so the later
  // comparisons see the buffer's own memory and nothing else.
  const size_t heap = routingtest::freeHeap();
  ASSERT_EQ(init(ISP_CMD_SEL_MODE_0, 16), RET_SUCCESS);
  // Changes the id inside a live handle to reach the check in the release. The refused call must
  // leave the buffer whole, because the next one, with the id put back, has to succeed and return
  // all the memory.
  h_->vid = 17;
  EXPECT_EQ(inTask([&] { return IspCmdBufferDeinit(h_); }), RET_INVALID_PARM);
  h_->vid = 16;
  EXPECT_EQ(inTask([&] { return IspCmdBufferDeinit(h_); }), RET_SUCCESS);
  h_ = nullptr;
  EXPECT_EQ(routingtest::freeHeap(), heap);
  Traces t;
  // A refused creation must give no handle and keep no memory; the last heap comparison covers
  // this call and the two calls with null.
  EXPECT_EQ(init(ISP_CMD_SEL_MODE_0, 17), RET_FAILURE);
  EXPECT_EQ(h_, nullptr);
  EXPECT_EQ(IspCmdBufferInit(nullptr), RET_FAILURE);
  EXPECT_EQ(IspCmdBufferDeinit(nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(routingtest::freeHeap(), heap);
}

TEST_F(CmdBuffer, DirectWritesReachTheHardwareAndLeaveTheImage) {
  // The route depends on the offset and the mode together: 0x1610 goes straight to the hardware in
  // mode 0 but is recorded in mode 2, while 0x5b44 is direct in both.
  struct {
    uint32_t selMode, offset;
    bool direct;
  } const cases[] = {
      {ISP_CMD_SEL_MODE_0, 0x1610, true},  {ISP_CMD_SEL_MODE_2, 0x1610, false}, {ISP_CMD_SEL_MODE_0, 0x5b44, true},
      {ISP_CMD_SEL_MODE_2, 0x5b44, true},  {ISP_CMD_SEL_MODE_2, 0x5b40, true},  {ISP_CMD_SEL_MODE_0, 0x5000, true},
      {ISP_CMD_SEL_MODE_2, 0x5004, false}, {ISP_CMD_SEL_MODE_2, 0x1620, false}, {ISP_CMD_SEL_MODE_0, 0x1620, true},  {ISP_CMD_SEL_MODE_0, 0x1604, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.offset << " mode " << c.selMode);
    ASSERT_EQ(init(c.selMode), RET_SUCCESS);
    const IspCmdBufferEntry_t before = image(c.offset);
    // Cleared after the creation and right before the write, so that the log holds the accesses of
    // this one write.
    soc_isp_log_clear();
    put(c.offset, 0x5a5a);
    const auto w = routingtest::writes(kIsp);
    if (c.direct) {
      EXPECT_EQ(w, (std::vector<routingtest::Write>{{c.offset, 0x5a5a}}));
      // An unlisted offset has no entry of its own in the image, so there is nothing to compare
      // for it.
      if (IspCmdBufferClassOf(h_, c.offset) != ISP_CMD_CLASS_UNLISTED) {
        EXPECT_EQ(image(c.offset), before);
      }
    } else {
      EXPECT_TRUE(w.empty());
      EXPECT_EQ(image(c.offset), wr(c.offset, 0x5a5a));
    }
    // The mode is given at creation, so each case needs a buffer of its own, and the old one must
    // be gone before init() overwrites h_.
    EXPECT_EQ(inTask([&] { return IspCmdBufferDeinit(h_); }), RET_SUCCESS);
    h_ = nullptr;
  }
}

TEST_F(CmdBuffer, ValuesAreRewrittenOnTheWayIn) {
  ASSERT_EQ(init(ISP_CMD_SEL_MODE_2), RET_SUCCESS);
  // Some bits move and some are added before the value is recorded. For 0x400, 0x1401 becomes
  // 0x1201: bit 10 moves to bit 9 and the others stay. For 0x5600, 0x102 becomes 0x208: bit 1
  // moves to 3 and bit 8 to 9. For 0x14e4, 0x2 becomes 0xa: bit 1 stays and bit 3 joins it.
  // Repeated offsets also show that a write replaces the earlier value and does not add to it.
  struct {
    uint32_t offset, value, recorded;
  } const cases[] = {
      {0x400, 0x500, 0x200},   {0x400, 0x1401, 0x1201}, {0x400, 0x81, 0x81},    {0x5600, 0x102, 0x208},
      {0x3700, 0x3, 0x9},      {0x3700, 0x100, 0x200}, {0x14e4, 0x2, 0xa},    {0x142c, 0x3, 0xb},
      {0x1310, 0x1, 0x1},      {0x1000, 0x2, 0x2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.offset << " " << c.value);
    put(c.offset, c.value);
    EXPECT_EQ(image(c.offset), wr(c.offset, c.recorded));
    // A read returns the rewritten value, not the one passed in, so a caller that reads, changes
    // and writes starts from the moved bits.
    EXPECT_EQ(get(c.offset), c.recorded);
  }
}

TEST_F(CmdBuffer, AFrameRequestLeavesUpToThreeFormsOf0x1300) {
  ASSERT_EQ(init(), RET_SUCCESS);
  // 0x9000 is bit 15, the request, with bit 12. The plain form gets neither, the update form gets
  // both and the request form gets bit 15 alone.
  put(0x1300, 0x9000);
  EXPECT_EQ(ctrl(1), wr(0x1300, 0));
  EXPECT_EQ(ctrl(ISP_CMD_SLOT_MI_UPDATE), wr(0x1300, 0x9000));
  EXPECT_EQ(ctrl(ISP_CMD_SLOT_MI_REQUEST), wr(0x1300, 0x8000));
  put(0x1300, 0x1802041);  // bits 13 and 24 never reach the image; 12 and 23 only the update form
  EXPECT_EQ(ctrl(1), wr(0x1300, 0x41));
  EXPECT_EQ(ctrl(ISP_CMD_SLOT_MI_UPDATE), wr(0x1300, 0x800041));
  // The second value has no bit 15, yet the request form stays as it was: a later write does not
  // take back a pending request. The update form, in contrast, is rebuilt and has lost bits 12 and
  // 15.
  EXPECT_EQ(ctrl(ISP_CMD_SLOT_MI_REQUEST), wr(0x1300, 0x8000));
  // The run list reads the request bit back with its own 0x1300.
  run();
  uint32_t v = 0;
  EXPECT_EQ(inTask([&] { return IspCmdBufferReadRunReg(h_, 0x1300, &v); }), RET_SUCCESS);
  // The value is put together from two slots: 0x41 from the plain form and 0x8000 from the request
  // form. Bit 23 of the update form is not reported.
  EXPECT_EQ(v, 0x8041u);
}

TEST_F(CmdBuffer, WriteOnceBitsGoOutInExactlyOneRunList) {
  ASSERT_EQ(init(ISP_CMD_SEL_MODE_2), RET_SUCCESS);
  // Of 0xff, bits 1, 5 and 7 are write-once, which leaves 0x5d in the image. Of 0x200241, bits 9
  // and 21 are, which leaves 0x41.
  put(0x5700, 0xff);
  put(0x1300, 0x200241);
  const IspCmdBufferRunInfo_t first = run();
  const IspCmdBufferEntry_t *list = first.regCmdBuffer;
  EXPECT_EQ(list[h_->map[0x5700 / 4].index], wr(0x5700, 0xff));
  EXPECT_EQ(buf()->runningFullRegs.ctrlArea[1], wr(0x1300, 0x200241));
  // The build itself drops the bits from the image once they are in the list. If they stayed, the
  // next list would trigger them again.
  EXPECT_EQ(image(0x5700), wr(0x5700, 0x5d));
  EXPECT_EQ(ctrl(1), wr(0x1300, 0x41));
  // The second build fills the same storage, so the old pointer now shows the new list. The checks
  // of the first list have to come before this call.
  run();
  EXPECT_EQ(list[h_->map[0x5700 / 4].index], wr(0x5700, 0x5d));
  EXPECT_EQ(buf()->runningFullRegs.ctrlArea[1], wr(0x1300, 0x41));
}

TEST_F(CmdBuffer, TablesAreWrittenWholeAndBuiltNewestFirst) {
  ASSERT_EQ(init(), RET_SUCCESS);
  const IspCmdBufferTableDef_t &t0 = ispCmdBufferTables[0];
  std::vector<uint32_t> a(t0.words), b(t0.words);
  // The two fills share no value at the same index, so each word of the list tells which write it
  // came from.
  for (uint32_t i = 0; i < t0.words; i++) a[i] = 100 + i, b[i] = 200 + i;
  Traces t;
  // A count that is not the table's: nothing moves.
  const IspCmdBufferTable_t before = buf()->tables[0];
  EXPECT_EQ(inTask([&] { return IspCmdBufferWriteTblAll(h_, t0.dataReg, a.data(), 63); }), RET_FAILURE);
  EXPECT_TRUE(t.has("regCount number mismatch"));
  // A refused write must not switch the selector, mark the table dirty or touch its entries, or
  // the next build would pick up a table that was never delivered in full.
  EXPECT_EQ(buf()->tables[0].selector, before.selector);
  EXPECT_EQ(buf()->tables[0].dirty, 0);
  EXPECT_EQ(buf()->tables[0].bufA[0], (IspCmdBufferEntry_t{ISP_CMD_NOP, 0}));
  // A single word through a data register is refused and leaves the image.
  EXPECT_EQ(inTask([&] { return IspCmdBufferWriteReg(h_, t0.dataReg, 7); }), RET_NOT_SUPPORT);
  EXPECT_TRUE(t.has("takes whole tables only"));
  for (uint32_t r = 0; r < ISP_CMD_DEV_REG_NUM; r++) ASSERT_NE(row(r).cmd, ISP_CMD_WRITE(t0.dataReg));
  // Two writes: the build sends the second, and a table read starts at its first word.
  for (auto *v : {&a, &b})
    ASSERT_EQ(inTask([&] { return IspCmdBufferWriteTblAll(h_, t0.dataReg, v->data(), t0.words); }), RET_SUCCESS);
  const IspCmdBufferRunInfo_t info = run();
  // The first table's slice starts right behind the fixed rows. All its entries name the same data
  // register, as the words of a table go through one port.
  for (uint32_t i = 0; i < t0.words; i++) ASSERT_EQ(info.regCmdBuffer[ISP_CMD_DEV_REG_NUM + i], wr(t0.dataReg, b[i]));
  uint32_t v = 0;
  EXPECT_EQ(inTask([&] { return IspCmdBufferReadTbl(h_, t0.dataReg, &v); }), RET_SUCCESS);
  EXPECT_EQ(v, 200u);
  // Reading advances a position kept with the table, so the same call gives 200 first and then
  // 201.
  EXPECT_EQ(inTask([&] { return IspCmdBufferReadTbl(h_, t0.dataReg, &v); }), RET_SUCCESS);
  EXPECT_EQ(v, 201u);
}

TEST_F(CmdBuffer, TheDefectPixelTableFollowsItsCountRegister) {
  ASSERT_EQ(init(), RET_SUCCESS);
  const uint32_t data = ispCmdBufferTables[ISP_CMD_VAR_TABLE].dataReg;
  uint32_t at = ISP_CMD_DEV_REG_NUM;
  // Each slice takes the full room of its table, however many words are in use, so the start of a
  // later slice does not depend on the counts.
  for (uint32_t i = 0; i < ISP_CMD_VAR_TABLE; i++) at += ispCmdBufferTables[i].words;
  std::vector<uint32_t> words(2048);
  for (uint32_t i = 0; i < 2048; i++) words[i] = 0x10000 + i;
  // Long, then short: the short one's list carries no word of the long one.
  for (uint16_t n : {uint16_t{40}, uint16_t{5}, uint16_t{40}, uint16_t{3}}) {
    SCOPED_TRACE(n);
    // The count register goes first, because it sets the length that a whole-table write is
    // checked against.
    put(ISP_CMD_VAR_TABLE_COUNT_REG, n);
    ASSERT_EQ(inTask([&] { return IspCmdBufferWriteTblAll(h_, data, words.data(), n); }), RET_SUCCESS);
    const IspCmdBufferRunInfo_t info = run();
    // 48 entries reach past the longest count of 40. After 40 words followed by 5, entries 5 to 39
    // must have turned back into no-ops.
    for (uint32_t i = 0; i < 48; i++)
      EXPECT_EQ(info.regCmdBuffer[at + i], (i < n ? wr(data, 0x10000 + i) : IspCmdBufferEntry_t{ISP_CMD_NOP, 0})) << i;
  }
  // A count beyond the table's room cannot open a write past it.
  Traces t;
  put(ISP_CMD_VAR_TABLE_COUNT_REG, 0xffff);
  // The count is cut to the table's 2048 words, so the write below fails as a mismatch of 65535
  // against 2048 before its data is used.
  EXPECT_EQ(buf()->tables[ISP_CMD_VAR_TABLE].realUsedNum, 2048u);
  std::vector<uint32_t> big(0xffff);
  EXPECT_EQ(inTask([&] { return IspCmdBufferWriteTblAll(h_, data, big.data(), 0xffff); }), RET_FAILURE);
}

TEST_F(CmdBuffer, TheReadBackRingGivesTheDevicesOwnBins) {
  ASSERT_EQ(init(), RET_SUCCESS);
  // Bins the ISP's port holds at this device's frame end.
  std::vector<uint32_t> bins(256);
  for (uint32_t i = 0; i < 256; i++) bins[i] = 7 * i + 1;
  for (uint32_t i = 0; i < 256; i++) buf()->fixedRegBuffer[i] = bins[i];
  for (uint32_t i = 0; i < 256; i++) ASSERT_EQ(get(0x2114), bins[i]);
  // This leaves the read position at 1, so the zero expected after the fill shows that the fill
  // resets it.
  EXPECT_EQ(get(0x2114), bins[0]);  // the 257th read wraps
  // Each of the bins set above is nonzero, so none of them can be mistaken for this cleared state.
  for (uint32_t i = 0; i < 256; i++) buf()->fixedRegBuffer[i] = 0;
  // Filled from the hardware port: 256 reads of 0x2114 of the device's ISP, position back to 0.
  soc_isp_log_clear();
  ASSERT_EQ(inTask([&] { return IspCmdBufferFillReadBack(h_); }), RET_SUCCESS);
  size_t portReads = 0;
  for (const SocIspAccess &a : routingtest::accesses(kIsp)) portReads += !a.write && a.offset == 0x2114;
  EXPECT_EQ(portReads, 256u);
  EXPECT_EQ(buf()->fixedRegPos, 0u);
}

TEST_F(CmdBuffer, ReadsComeFromTheImageOrTheHardware) {
  ASSERT_EQ(init(), RET_SUCCESS);
  // Goes past the command buffer, so the image cannot know the value until a read fetches it.
  HalWriteReg(hal_, 0x1620, 0x41);
  EXPECT_EQ(get(0x1620), 0x41u);  // CPU-read: the hardware, kept in the image with its opcode
  // The row stays a no-op: a read brings the value in but does not make the next run list write it
  // back.
  EXPECT_EQ(image(0x1620), (IspCmdBufferEntry_t{ISP_CMD_NOP | 0x1620, 0x41}));
  put(0x1604, 0x33);
  EXPECT_EQ(get(0x1604), 0x33u);  // imaged
  // The hardware still holds 0, which proves that the 0x33 came from the image.
  EXPECT_EQ(soc_isp_peek(kIsp, 0x1604), 0u);
  HalWriteReg(hal_, 0x8, 0x77);
  EXPECT_EQ(get(0x8), 0x77u);  // unlisted: the hardware
}

TEST_F(CmdBuffer, PatchesChangeOnlyTheRunList) {
  ASSERT_EQ(init(), RET_SUCCESS);
  put(0x18, 0x3);
  put(0x1300, 0x41);
  const IspCmdBufferRunInfo_t info = run();
  uint32_t v = 0;
  ASSERT_EQ(inTask([&] { return IspCmdBufferReadRunReg(h_, 0x18, &v); }), RET_SUCCESS);
  EXPECT_EQ(v, 0x3u);
  ASSERT_EQ(inTask([&] { return IspCmdBufferWriteRunReg(h_, 0x18, 0x100003); }), RET_SUCCESS);
  // info still points at the built list, so the patch shows without another build. Row 3 is the
  // row of 0x18.
  EXPECT_EQ(info.regCmdBuffer[3], wr(0x18, 0x100003));
  // The image keeps 0x3, and the next build starts from the image, so a patch lasts for one list.
  EXPECT_EQ(image(0x18), wr(0x18, 0x3));
  // 0x1300: only the value words of its two extra slots change.
  ASSERT_EQ(inTask([&] { return IspCmdBufferWriteRunReg(h_, 0x1300, 0x8041); }), RET_SUCCESS);
  // No request was recorded before this build, so both extra slots are no-ops. The patch gives
  // them a value but does not turn them into writes.
  const IspCmdBufferEntry_t *ctl = buf()->runningFullRegs.ctrlArea;
  EXPECT_EQ(ctl[1], wr(0x1300, 0x41));
  EXPECT_EQ(ctl[ISP_CMD_SLOT_MI_UPDATE], (IspCmdBufferEntry_t{ISP_CMD_NOP, 0x8041}));
  EXPECT_EQ(ctl[ISP_CMD_SLOT_MI_REQUEST], (IspCmdBufferEntry_t{ISP_CMD_NOP, 0x8041}));
  // Bits of 0x18 that must reach the hardware at once do, and the image keeps them too.
  soc_isp_log_clear();
  put(0x18, 0x80);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x18) & 0x80, 0x80u);
  EXPECT_EQ(image(0x18).value, 0x80u);
}

TEST_F(CmdBuffer, RunListsKeepTheirShapeUnderRandomTraffic) {
  ASSERT_EQ(init(ISP_CMD_SEL_MODE_2), RET_SUCCESS);
  // A fixed seed gives the same sequence in every run, so a failure can be repeated.
  std::mt19937 rng(27);
  std::vector<uint32_t> words(2048);
  uint32_t endAt = 0;
  inTask([&] {
    for (int round = 0; round < 60; round++) {
      for (int i = 0; i < 200; i++) {
        // Word-aligned offsets from 0 to 0x83fc, listed or not. The results of the writes are
        // ignored, as data registers refuse single words.
        const uint32_t offset = (rng() % 0x8400) & ~3u;
        IspCmdBufferWriteReg(h_, offset, rng());
      }
      const uint32_t t = rng() % ISP_CMD_TABLE_NUM;
      for (uint32_t &w : words) w = rng();
      // The length is read back from the table because one of the random writes may have hit the
      // count register.
      IspCmdBufferWriteTblAll(h_, ispCmdBufferTables[t].dataReg, words.data(), h_->pCmdBuffer->tables[t].realUsedNum);
      IspCmdBufferRunInfo_t info = {};
      if (IspCmdBufferGetRunBuffer(h_, &info, 0) != RET_SUCCESS) return 0;
      // The count includes the end command, which must be the last entry of an even-sized list.
      EXPECT_EQ(info.currCmdNum % 2, 0u);
      EXPECT_EQ(info.regCmdBuffer[info.currCmdNum - 1], (IspCmdBufferEntry_t{ISP_CMD_END, 0}));
      if (endAt == 0) endAt = info.currCmdNum;
      // The length must not depend on the traffic: words a table does not use are sent as no-ops
      // instead of being left out.
      EXPECT_EQ(info.currCmdNum, endAt);
      // Each fixed row holds its own register or nothing; each table slice its table.
      for (uint32_t r = 0; r < ISP_CMD_DEV_REG_NUM; r++) {
        const IspCmdBufferEntry_t &e = info.regCmdBuffer[r];
        // The opcode sits in the top five bits. Row 4 is exempt because it holds a second write of
        // 0x5b40, whose own row is 998.
        if (r != 4 && (e.cmd >> 27) != ISP_CMD_OP_NOP) {
          EXPECT_EQ(e.cmd, ISP_CMD_WRITE(ispCmdBufferDevReg[r].offset)) << r;
        }
      }
      uint32_t at = ISP_CMD_DEV_REG_NUM;
      for (const IspCmdBufferTableDef_t &td : ispCmdBufferTables)
        for (uint32_t i = 0; i < td.words; i++, at++) {
          const uint32_t cmd = info.regCmdBuffer[at].cmd;
          EXPECT_TRUE(cmd == ISP_CMD_NOP || cmd == ISP_CMD_WRITE(td.dataReg)) << at;
        }
      // Unlike the fixed rows, these slots must be active writes in every list, in the reverse of
      // the order of updateCtrlRegs.
      for (uint32_t s = 0; s < ISP_CMD_UPDATE_CTRL_REG_NUM; s++)
        EXPECT_EQ(info.regCmdBuffer[at + s].cmd, ISP_CMD_WRITE(updateCtrlRegs[ISP_CMD_UPDATE_CTRL_REG_NUM - 1 - s]));
    }
    return 0;
  });
  // The 6849 entries of the image and the end command; the sum is even already.
  EXPECT_EQ(endAt, 6850u);
}

}  // namespace

// The lower half on a device structure whose register path is a direct virtual HAL of ISP 1:
// dispatch of every group, the configuration update, register bounds, the base group's
// programming, the scaler and the two blocks' group handlers.
#include <gtest/gtest.h>

#include <string>

#include "isp_block.h"
#include "isp_drv_priv.h"
#include "lumic_fusa_api.h"
#include "routing_fixture.h"
#include "virtual_hal_api.h"

USE_TRACER(LUMIC_ISP_DG_INFO);
USE_TRACER(LUMIC_ISP_DG_ERROR);
USE_TRACER(LUMIC_ISP_WB_WARN);
USE_TRACER(LUMIC_ISP_TPG_ERROR);
USE_TRACER(LUMIC_ISP_CPROC_INFO);
USE_TRACER(LUMIC_ISP_WDR5_DRV_WARN);
USE_TRACER(LUMIC_ISP_GTM_ERROR);
USE_TRACER(LUMIC_ISP_GE_WARN);
USE_TRACER(LUMIC_ISP_FUSA_ERROR);
USE_TRACER(LUMIC_ISP_LSC_ERROR);

namespace {

using haltest::inTask;
using routingtest::Traces;
using routingtest::Write;

constexpr uint8_t kLowerIsp = 1;
constexpr uint32_t kCtrl = 0x400;

// One virtual HAL is opened for the whole suite, while the register model and the device structure
// start afresh for each test. Tests may therefore change dev_ freely but must leave the shared HAL
// open.
class Lower : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    vhal_ = inTask([] { return VirtualHalOpen(kLowerIsp, VIRTUAL_HAL_TYPE_GENERAL, nullptr); });
  }
  static void TearDownTestSuite() { inTask([] { return VirtualHalClose(vhal_); }); }
  void SetUp() override {
    // A failed open in the suite set-up shows up here; the fatal failure keeps the test body from
    // running on a null HAL.
    ASSERT_NE(vhal_, nullptr);
    soc_isp_reset();
    dev_ = {};
    // The handle has to be set after dev_ is cleared, or the clearing would wipe it and the device
    // would have no register path.
    dev_.hVirtualHal = vhal_;
  }
  // Writes straight to the model and bypasses the device structure. Tests that check the write log
  // or access count clear the log after their last poke.
  static void poke(uint32_t off, uint32_t v) { soc_reg_write32(soc_isp_base(kLowerIsp) + off, v); }
  static uint32_t peek(uint32_t off) { return soc_isp_peek(kLowerIsp, off); }
  static std::vector<Write> writes() { return routingtest::writes(kLowerIsp); }
  // Searches the log for a control write with bit 10 set. The request bit clears itself, so
  // reading the register afterwards would miss it.
  static bool cfgUpdateWritten() {
    for (const Write &w : writes())
      if (w.offset == kCtrl && (w.value & 0x400)) return true;
    return false;
  }
  static inline VirtualHalContext_t *vhal_ = nullptr;
  LumicIspDev_t dev_ = {};
};

// Every group reaches its handler or is refused; either way the configuration update is
// requested unless the command is exempt.
TEST_F(Lower, EveryGroupIsRoutedOrRefused) {
  const uint8_t routed[] = {0x00, 0x01, 0x02, 0x04, 0x07, 0x0a, 0x0c, 0x0e, 0x11, 0x12, 0x15, 0x17, 0x1c, 0x1d, 0x1f, 0x23, 0x24, 0x26, 0x28, 0x29, 0x2a, 0x2c, 0x2e, 0x2f, 0x30, 0x31, 0x34};
  for (uint32_t g = 0; g < 256; g++) {
    SCOPED_TRACE(g);
    bool isRouted = false;
    for (uint8_t r : routed) isRouted = isRouted || r == g;
    Traces t;
    soc_isp_log_clear();
    // The group is the high byte and the sub-command the low one: group 0x0a gives 0x0aff.
    const uint32_t cmd = g << 8 | 0xFF;  // no handler knows sub-command 0xff
    // Both outcomes return -1, so only the trace tells a group whose handler refused the
    // sub-command from a group that has no handler.
    EXPECT_EQ(isp_drv_priv_cmd(&dev_, cmd, nullptr), -1);
    const std::string out = t.take();
    EXPECT_EQ(out.find("Command is wrong") != std::string::npos, isRouted);
    EXPECT_EQ(out.find("unsupported command: 0x" + [&] {
      char b[8];
      // The trace prints the command as four upper-case hex digits, so group 3 must read 0x03FF.
      snprintf(b, sizeof b, "%04X", cmd);
      return std::string(b);
    }()) != std::string::npos, !isRouted);
    EXPECT_TRUE(cfgUpdateWritten());
  }
  EXPECT_EQ(isp_drv_priv_cmd(nullptr, 0x0006, nullptr), -1);
}

TEST_F(Lower, ExemptCommandsRequestNoConfigurationUpdate) {
  for (uint32_t cmd : {0x0010u, 0x0011u, 0x0013u, 0x0014u, 0x0401u, 0x1502u, 0x1700u, 0x2801u}) {
    SCOPED_TRACE(cmd);
    soc_isp_log_clear();
    // The result is ignored because a null argument may be refused by some of these commands; only
    // the absence of the update request counts here.
    isp_drv_priv_cmd(&dev_, cmd, nullptr);
    EXPECT_FALSE(cfgUpdateWritten());
  }
  soc_isp_log_clear();
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x0014, nullptr), RET_SUCCESS);  // the safety reset still runs
  EXPECT_EQ(writes(), (std::vector<Write>{{0x14, 1}, {0x14, 0}}));
}

TEST_F(Lower, OffsetsBeyondTheWindowAreNotAccessed) {
  Traces t;
  isp_write_reg(&dev_, 0x10000, 1);
  isp_raw_write_reg(&dev_, 0x10004, 1);
  const uint32_t words[2] = {1, 2};
  // The table write is held to the same limit as the single accesses, so neither of its two words
  // may reach the model.
  isp_write_tbl_all(&dev_, 0x20000, words, 2);
  EXPECT_EQ(isp_read_reg(&dev_, 0x10000), 0u);
  EXPECT_EQ(isp_raw_read_reg(&dev_, 0x10000), 0u);
  // Refused reads return 0 without touching the hardware, so this count covers the reads as well
  // as the writes.
  EXPECT_EQ(soc_isp_access_count(), 0u);
  EXPECT_TRUE(t.has("isp_write_reg ISP register address 0x00010000 out of range. \n"));
  EXPECT_TRUE(t.has("isp_read_reg ISP register address 0x00010000 out of range. \n"));
}

TEST_F(Lower, InputSetUpProgramsTheWindowsAndProperties) {
  LumicIspInputCfg_t &in = dev_.input;
  in.mode = 5;
  in.sampleEdge = 1;
  in.vSyncPol = 1;
  in.bayerPattern = 2;
  in.ccirSeq = 3;
  in.latencyFifo = 1;
  in.acqWindow = {1, 2, 1920, 1080};
  // Both horizontal values carry one bit above their register field: 0x4003 must be cut to 3 and
  // 0x8000 | 1280 to 1280, so stray bits cannot reach the neighbouring bits.
  in.outWindow = {0x4003, 4, 0x8000 | 1280, 720};
  in.isWindow = {5, 6, 640, 480};
  // Bits the command does not own are set beforehand. They must survive, which a plain overwrite
  // instead of a read, modify and write would fail.
  poke(kCtrl, 0x80000000);
  poke(0x404, 0xFFFF0000);
  soc_isp_log_clear();
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x0003, &in), RET_SUCCESS);
  // The horizontal polarity was left at 0, so bit 1 stays clear and the low half is 0x8195.
  EXPECT_EQ(peek(0x404), 0xFFFF0000u | 1u | 4u | (2u << 3) | (3u << 7) | (1u << 15));
  EXPECT_EQ(peek(0x408), 1u);
  EXPECT_EQ(peek(0x410), 1920u);
  EXPECT_EQ(peek(0x414), 1080u);
  EXPECT_EQ(peek(0x594), 3u);     // 14 bits
  EXPECT_EQ(peek(0x59C), 1280u);  // 15 bits
  EXPECT_EQ(peek(0x2310), 640u);
  EXPECT_EQ(peek(0x3E60), 0x039C0000u | 1920u);
  // Mode 5 sits from bit 1 upwards, which gives 0x8000000A together with the preserved bit 31.
  EXPECT_EQ(peek(kCtrl), 0x80000000u | (5u << 1) | 0x0u);  // mode; the update request self-clears
}

TEST_F(Lower, StreamStartAndStop) {
  poke(0x5BC, 0x100);
  poke(kCtrl, 0x80000000);
  uint32_t frames = 0x401;  // only the low 10 bits reach the count register
  soc_isp_log_clear();
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x0008, &frames), RET_SUCCESS);
  EXPECT_EQ(peek(0x418), 1u);
  EXPECT_EQ(peek(0x5BC), 0x67F1012Fu);
  const auto w = writes();
  ASSERT_GE(w.size(), 4u);
  // The order matters here: bits 0 and 4 are set in one write, and bits 9 and 10 follow in a
  // second one on top of them.
  EXPECT_EQ(w[2], (Write{kCtrl, 0x80000011}));
  EXPECT_EQ(w[3], (Write{kCtrl, 0x80000611}));
  EXPECT_EQ(is_isp_enable(&dev_), 1u);
  soc_isp_log_clear();
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x0007, nullptr), RET_SUCCESS);
  // Stopping clears bit 0 first and bit 4 in a separate write, then requests the update. The last
  // two writes are equal because the handler and the dispatcher each make a request.
  EXPECT_EQ(writes(), (std::vector<Write>{{0x5BC, 0},
                                          {kCtrl, 0x80000010},
                                          {kCtrl, 0x80000000},
                                          {kCtrl, 0x80000400},
                                          {kCtrl, 0x80000400}}));  // the dispatcher's update request
  poke(0x5BC, 0xFF);
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x0009, nullptr), RET_SUCCESS);
  // This command clears bit 0 alone; the other bits keep their values.
  EXPECT_EQ(peek(0x5BC), 0xFEu);
}

TEST_F(Lower, TheMultiplexerFollowsItsRecord) {
  struct Case {
    const char *what;
    LumicIspMuxCfg_t mux;
    uint32_t pixelCount;
    uint32_t want;
  } cases[] = {
      {"paths and interface", {2, 1, 5, 0, 0, 3, 1, 0, 1}, 0, 2u | (1u << 11) | (5u << 12) | (3u << 8) | (1u << 29) | (1u << 18) | (1u << 19)},
      {"pixel counter forces every path", {1, 0, 1, 0, 0, 0, 0, 0, 0}, 1, 1u | (7u << 12) | (1u << 19)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The register is zeroed between cases so that no bit left by the previous record can make the
    // next comparison pass or fail.
    poke(0x18, 0);
    dev_.mux = c.mux;
    // The pixel counter switch lives in the safety record, not in the multiplexer's, yet it
    // changes the result: path value 1 becomes 7 at bit 12.
    dev_.fusa.pixelCountEnable = c.pixelCount;
    EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x000a, &dev_.mux), RET_SUCCESS);
    EXPECT_EQ(peek(0x18), c.want);
  }
}

TEST_F(Lower, ScaleFactors) {
  // Factors are 16-bit fractions with 0x10000 as 1.0. Shrinking 1920 to 1280 gives 1280 * 65536 /
  // 1920, cut to 43690. Enlarging 1280 to 1920 works on the sizes less one, 1279 * 65536 / 1919,
  // cut to 43679, so the two directions are not interchangeable.
  struct Case {
    uint32_t in, out, want;
  } cases[] = {{1920, 1280, 43690}, {1000, 999, 65471}, {1280, 1920, 1279u * 65536u / 1919u}, {640, 640, 0x10000}};
  for (const Case &c : cases) EXPECT_EQ(getScaleFactor(c.in, c.out), c.want) << c.in << " to " << c.out;
}

TEST_F(Lower, TheScalerProgramsFactorsAndControl) {
  LumicMiPathConfig_t &p = dev_.miCfg.path[0];
  p.hScale = 1;
  p.inWidth = 1920;
  p.inHeight = 1080;
  p.outWidth = 1280;
  p.outHeight = 1080;
  poke(0xC00, 0x600);
  EXPECT_EQ(isp_set_scaling(0, &dev_, 0, 0), 0);
  const uint32_t ctrl = peek(0xC00);
  EXPECT_EQ(ctrl & 1u, 1u);          // luma horizontal scaling
  EXPECT_EQ(ctrl & (1u << 4), 0u);   // down, not up
  EXPECT_EQ(ctrl & (1u << 9), 1u << 9);
  EXPECT_EQ(peek(0xC04), 43690u);
  // The factor 1.0 is 0x10000, whose low 16 bits are 0, so an unscaled direction reads back as 0.
  EXPECT_EQ(peek(0xC10), 0x10000u & 0xFFFF);  // equal heights: 1.0, low 16 bits
  // Equal sizes, no scaling asked, no crop or stabilisation source: nothing written.
  LumicMiPathConfig_t &q = dev_.miCfg.path[1];
  q.inWidth = q.outWidth = 640;
  q.inHeight = q.outHeight = 480;
  soc_isp_log_clear();
  EXPECT_EQ(isp_set_scaling(1, &dev_, 0, 0), 0);
  // Path 3 is refused with -22 before any register access, which the count below checks for this
  // call and the one above together.
  EXPECT_EQ(isp_set_scaling(3, &dev_, 0, 0), -22);
  EXPECT_EQ(soc_isp_access_count(), 0u);
}

TEST_F(Lower, DigitalGainDefersItsEnableWhileTheIspRuns) {
  dev_.dgain.enable = 1;
  poke(kCtrl, 0);
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x0a01, &dev_.dgain), RET_SUCCESS);  // ISP off: at once
  EXPECT_EQ(peek(kCtrl) & (1u << 19), 1u << 19);
  EXPECT_EQ(dev_.dgain.changed, 0u);
  dev_.dgain.enable = 0;
  // Bit 0 marks the ISP as running and bit 19 has the gain switched on, so this part checks that
  // switching off is deferred just like switching on.
  poke(kCtrl, 1u | (1u << 19));
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x0a01, &dev_.dgain), RET_SUCCESS);  // running: deferred
  EXPECT_EQ(peek(kCtrl) & (1u << 19), 1u << 19);
  EXPECT_EQ(dev_.dgain.changed, 1u);
  // The same command behaves differently the second time: it finds the changed flag set, writes
  // the enable even though the ISP still runs, and clears the flag. Sending it twice within a
  // frame would thus defeat the deferral.
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x0a01, &dev_.dgain), RET_SUCCESS);  // the frame end's re-send
  EXPECT_EQ(peek(kCtrl) & (1u << 19), 0u);
  EXPECT_EQ(dev_.dgain.changed, 0u);
  dev_.dgain.gains = {0x0102, 0x0304, 0x0506, 0x0708};
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x0a00, &dev_.dgain), RET_SUCCESS);  // gains: at once
  // Two 16-bit gains share a register, the first of each pair in the upper half.
  EXPECT_EQ(peek(0x4F0), 0x01020304u);
  EXPECT_EQ(peek(0x4F4), 0x05060708u);
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x0a02, &dev_.dgain), -1);
}

TEST_F(Lower, WhiteBalanceGainsAndEnableAreWrittenAtOnce) {
  // Gains are 14 bits wide, so 0x7FFF is cut to 0x3FFF. The first and fourth gains share 0x53C,
  // the second and third share 0x538.
  dev_.wb.gains = {0x7FFF, 0x0400, 0x0401, 0x0123};
  // The ISP is marked as running to show that, unlike the digital gain, neither the gains nor the
  // enable in bit 7 wait for a frame end.
  poke(kCtrl, 1);
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x1d02, &dev_.wb), RET_SUCCESS);
  EXPECT_EQ(peek(0x53C), 0x3FFFu << 16 | 0x0123u);
  EXPECT_EQ(peek(0x538), 0x0400u << 16 | 0x0401u);
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x1d05, &dev_.wb), RET_SUCCESS);
  EXPECT_EQ(peek(kCtrl), 0x81u);
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x1d06, &dev_.wb), RET_SUCCESS);
  EXPECT_EQ(peek(kCtrl), 0x1u);
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x1d03, &dev_.wb), -1);
}

TEST_F(Lower, TheReadDmaPortSetUp) {
  uint8_t port = 2;
  soc_isp_log_clear();
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x3400, &port), RET_SUCCESS);
  const auto w = writes();
  // Four writes set up the port; the fifth is the dispatcher's update request, which is why the
  // comparison below stops after four.
  ASSERT_EQ(w.size(), 5u);
  EXPECT_EQ(std::vector<Write>(w.begin(), w.begin() + 4),
            (std::vector<Write>{{0x1284, 0x20001}, {0x1288, 0x20001}, {0x1610, 1}, {0x1200, 1}}));
  EXPECT_EQ(isp_drv_priv_cmd(&dev_, 0x3401, nullptr), -1);  // not this driver's yet
}

// Each block is a row set keyed by its identifier: its sub-commands reach its routines
// through the dispatcher, and its Init binds its tracers to its module.
TEST_F(Lower, BlocksAreRowSetsKeyedByTheBlockList) {
  LumicIspGtmStatBlock_t gtmStat = {};
  struct Case {
    IspBlockId_t block;
    uint8_t group;
    uint8_t module;
    RESULT (*init)(LumicDrvHandle_t);
    Tracer *tracer;
    bool pending;
    void *arg = nullptr;  // what the block's commands take, for those that read it
  } cases[] = {
      {ISP_BLOCK_DG, 0x0a, 7, LumicIspDgInit, LUMIC_ISP_DG_INFO, true},
      {ISP_BLOCK_WB, 0x1d, 25, LumicIspWbInit, LUMIC_ISP_WB_WARN, false},
      {ISP_BLOCK_TPG, 0x01, 42, LumicIspTpgInit, LUMIC_ISP_TPG_ERROR, false},
      {ISP_BLOCK_CPROC, 0x2c, 31, LumicIspCprocInit, LUMIC_ISP_CPROC_INFO, false},
      {ISP_BLOCK_GE, 0x2e, 38, LumicIspGeInit, LUMIC_ISP_GE_WARN, false},
      {ISP_BLOCK_FUSA, 0x31, 12, LumicIspFuSaMechanismInit, LUMIC_ISP_FUSA_ERROR, false},
      {ISP_BLOCK_WDR, 0x1f, 26, LumicIspWdr5Init, LUMIC_ISP_WDR5_DRV_WARN, true},
      {ISP_BLOCK_LSC, 0x15, 17, LumicIspLscInit, LUMIC_ISP_LSC_ERROR, true},
      {ISP_BLOCK_GTM, 0x12, 14, LumicIspGtmInit, LUMIC_ISP_GTM_ERROR, false, &gtmStat},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.group);
    const isp_block::Rows *rows = isp_block::rowsOf(c.block);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->group, c.group);
    EXPECT_EQ(rows->traceModule, c.module);
    // Only the digital gain, WDR and LSC rows carry a pending entry; for the others it must be
    // null.
    EXPECT_EQ(rows->pending != nullptr, c.pending);
    for (uint8_t i = 0; i < rows->subCount; i++) {
      Traces t;
      // The dispatcher picks a block by the high byte of the command, so a row with another
      // group's byte would never be reached through this block.
      EXPECT_EQ(rows->subs[i].cmd >> 8, c.group);
      EXPECT_EQ(isp_drv_priv_cmd(&dev_, rows->subs[i].cmd, c.arg), RET_SUCCESS);
      EXPECT_FALSE(t.has("Command is wrong"));
    }
    EXPECT_EQ(c.init(nullptr), RET_WRONG_HANDLE);  // binds the tracers before any check
    // The mask holds one bit for each module, and the shift must be done in 64 bits because module
    // 42 lies beyond a 32-bit value.
    EXPECT_EQ(c.tracer->moduleMask, uint64_t{1} << c.module);
  }
  // The table checks one tracer per block; this one shows that the digital gain's Init binds its
  // others too, with module 7 giving 0x80.
  EXPECT_EQ(LUMIC_ISP_DG_ERROR->moduleMask, uint64_t{1} << 7);
  // A block identifier may exist without a row set, so callers of rowsOf have to expect null.
  EXPECT_EQ(isp_block::rowsOf(ISP_BLOCK_CNR), nullptr);  // no driver of its own
}

}  // namespace

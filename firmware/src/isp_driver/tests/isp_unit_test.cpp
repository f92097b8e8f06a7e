// The ISP main unit: its setters, the interrupt routine's status cases, and frames on the
// model with the deferred digital-gain enable landing at frame end.
#include <gtest/gtest.h>

#include "driver_fixture.h"
#include "isp_drv_priv.h"

namespace {

using drvtest::Completions;
using drvtest::Driver;
using drvtest::IspEvents;
using haltest::eventually;
using haltest::inTask;
using routingtest::Traces;

// Mode 3 stores and programs twice the requested width, so 1920 becomes 3840. The doubling must
// happen once per requested width: repeating mode 3 may not give 7680, and going back to mode 1
// does not halve it again.
TEST_F(Driver, ModeThreeDoublesTheAcquisitionWidthOnce) {
  ASSERT_EQ(create(), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicIspSetAcqResolution(h_, 0, 0, 1920, 1080); }), RET_SUCCESS);
  struct Case {
    uint32_t mode;
    RESULT want;
    uint16_t width;
  } cases[] = {{3, RET_SUCCESS, 3840}, {3, RET_SUCCESS, 3840}, {1, RET_SUCCESS, 3840}, {8, RET_NOT_SUPPORT, 3840},
               {0, RET_NOT_SUPPORT, 3840}};
  // The cases share one handle and run in order, so each starts from the state the one before it
  // left. The second entry is a repeat only because the first already doubled the width.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(inTask([&] { return LumicIspSetMode(h_, c.mode); }), c.want);
    EXPECT_EQ(h_->ic_dev.input.acqWindow.width, c.width);
  }
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x410), 3840u);
  // Modes 8 and 0 came last but were refused, so the recorded mode is still the 1 accepted before
  // them.
  EXPECT_EQ(h_->ispCtx->mode, 1u);
  // A new width is doubled afresh.
  ASSERT_EQ(inTask([&] { return LumicIspSetAcqResolution(h_, 0, 0, 1280, 720); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return LumicIspSetMode(h_, 3); }), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.input.acqWindow.width, 2560);
  // Once streaming has started, mode and Bayer pattern are locked, even for values that were
  // accepted before.
  start();
  EXPECT_EQ(inTask([&] { return LumicIspSetMode(h_, 1); }), RET_WRONG_STATE);
  EXPECT_EQ(inTask([&] { return LumicIspSetAcqBayerPattern(h_, 2); }), RET_WRONG_STATE);
}

TEST_F(Driver, AcquisitionPropertiesStopAtTheFirstRefusedValue) {
  ASSERT_EQ(create(), RET_SUCCESS);
  Traces t;
  soc_isp_log_clear();
  // The values are taken in argument order. Edge 2 is accepted and hsync polarity 3 is refused,
  // which ends the call before the later arguments are looked at.
  EXPECT_EQ(LumicIspSetAcqProperties(h_, 2, 3, 1, 1, 1, 1, 1, 0, 1, 9), RET_NOT_SUPPORT);
  EXPECT_TRUE(t.has("unsupported hsync-polarity (3)\n"));
  // There is no rollback: the edge accepted before the refusal stays in the record, stored one
  // below its argument (2 becomes 1).
  EXPECT_EQ(h_->ic_dev.input.sampleEdge, 1u);
  EXPECT_EQ(soc_isp_access_count(), 0u);  // nothing sent
  EXPECT_EQ(inTask([&] { return LumicIspSetAcqProperties(h_, 2, 2, 2, 4, 3, 4, 3, 9, 2, 5); }), RET_SUCCESS);
  EXPECT_EQ(h_->ic_dev.input.bayerPattern, 3u);
  EXPECT_EQ(h_->ic_dev.input.acqExtra, 5u);
  EXPECT_EQ(h_->ispCtx->ninth, 9u);
  // The enumerated arguments count from 1 and land in the register less one: pattern 4 gives 3 at
  // bit 3, and sequence 4 gives 3 at bit 7. The whole value is 0x5DF. The mask leaves out bit 15,
  // where the latency FIFO setting goes.
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x404) & 0x7FFF, 1u | 2u | 4u | (3u << 3) | (2u << 5) | (3u << 7) | (2u << 9));
  struct Setter {
    RESULT (*set)(LumicDrvHandle_t, uint32_t);
    uint32_t bad;
    const char *message;
  } setters[] = {
      {LumicIspSetSampleEdge, 3, "unsupported trigger edge (3)"},
      {LumicIspSetVsyncPol, 0, "unsupported vsync-polarity (0)"},
      {LumicIspSetBayerPattern, 5, "unsupported bayer pattern (5)"},
      {LumicIspSetSubSampling, 4, "ulConv422 not supported (4)"},
      {LumicIspSetSeqCcr, 5, "CCIR sequence not supported (5)"},
      {LumicIspSetFieldSelection, 4, "Field Selection not supported (4)"},
      {LumicIspSetLatencyFifo, 3, "Latency fifo setting not supported (3)"},
  };
  for (const Setter &s : setters) {
    EXPECT_EQ(s.set(h_, s.bad), RET_NOT_SUPPORT) << s.message;
    EXPECT_TRUE(t.has(s.message)) << s.message;
    // The value 1 keeps the argument out of question, so the null handle alone decides the result.
    EXPECT_EQ(s.set(nullptr, 1), RET_WRONG_HANDLE);
  }
}

TEST_F(Driver, WindowsResolutionAndQueries) {
  ASSERT_EQ(create(), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return LumicIspSetOutputFormatterResolution(h_, 8, 4, 1280, 720); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return LumicIspSetImageStabilizationResolution(h_, 2, 2, 640, 480); }), RET_SUCCESS);
  uint32_t w = 0, ht = 0;
  // The image resolution is the output formatter's 1280 by 720, not the smaller stabilisation
  // window set after it.
  EXPECT_EQ(LumicDriverGetImageResolution(h_, &w, &ht), RET_SUCCESS);
  EXPECT_EQ(w, 1280u);
  EXPECT_EQ(ht, 720u);
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x2310), 640u);
  // A marker value: both stitching queries report success yet leave the caller's variable as it
  // was, so a caller has to initialise it.
  uint32_t untouched = 0xAB;
  EXPECT_EQ(LumicIspStitchingIsEnabled(h_, &untouched), RET_SUCCESS);
  EXPECT_EQ(LumicIspStitchingGetLSRatio(h_, &untouched), RET_SUCCESS);
  EXPECT_EQ(untouched, 0xABu);
  EXPECT_EQ(LumicSafetyReset(h_), RET_SUCCESS);
  EXPECT_EQ(LumicIsIspEnable(h_), 0u);
  EXPECT_EQ(inTask([&] { return LumicIspNrRelocEnable(h_); }), RET_SUCCESS);
  EXPECT_EQ(h_->nrRelocEnabled, 1u);
  // The request is only noted in the handle at this point; bit 28 of the control register stays
  // clear.
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x400) & (1u << 28), 0u);
  // Raw register writes are refused until the driver is started; the same offset is accepted after
  // start().
  EXPECT_EQ(LumicIspWriteReg(h_, 0x100, 1), RET_WRONG_STATE);
  start();
  EXPECT_EQ(inTask([&] { return LumicIspWriteReg(h_, 0x100, 5); }), RET_SUCCESS);
  uint32_t v = 0;
  EXPECT_EQ(LumicIspReadReg(h_, 0x100, &v), RET_SUCCESS);
  EXPECT_EQ(v, 5u);
  // 0x10000 is the first offset past the register window, so the limit itself is already out of
  // range.
  EXPECT_EQ(LumicIspWriteReg(h_, 0x10000, 5), RET_OUT_OF_RANGE);
  EXPECT_EQ(LumicIspReadReg(h_, 0x100, nullptr), RET_WRONG_HANDLE);
  EXPECT_EQ(inTask([&] { return LumicIspStartCapturing(h_, 2048); }), RET_OUT_OF_RANGE);
  // 1023 fills the ten bits of the frame count register and must arrive there unchanged.
  EXPECT_EQ(inTask([&] { return LumicIspStartCapturing(h_, 1023); }), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x418), 1023u);
  uint32_t frames = 9;
  EXPECT_EQ(LumicIspGetFrameCnt(h_, &frames), RET_SUCCESS);
  EXPECT_EQ(frames, 0u);
}

// The interrupt routine's status cases, called as the HAL would with the driver as context.
TEST_F(Driver, InterruptStatusCases) {
  ASSERT_EQ(create(), RET_SUCCESS);
  IspEvents ev;
  ASSERT_EQ(LumicIspRegisterEventCb(h_, IspEvents::cb, &ev), RET_SUCCESS);
  // A second registration is refused even with the same callback and context; the first has to be
  // deregistered before another can be made.
  EXPECT_EQ(LumicIspRegisterEventCb(h_, IspEvents::cb, &ev), RET_BUSY);
  HalIrqCtx_t irq = {};
  irq.isrThread.userCtx = h_;
  // The routine clears the status bits it has served in irq itself, so the cases read irq.misValue
  // after the call to see what was left.
  auto run = [&](uint32_t mis) {
    irq.misValue = mis;
    return inTask([&] { return LumicIspIrq(&irq); });
  };
  {
    SCOPED_TRACE("ISP off and frame end with both records");
    Completions capture, stop;
    h_->pCaptureCmd = &capture.record;
    h_->pStopInputCmd = &stop.record;
    // Bit 0 is ISP off and bit 1 is frame end. ISP off completes the stop record and drops its
    // pointer, while the capture record stays pending without an event.
    EXPECT_EQ(run(0x3), 0);
    EXPECT_EQ(stop.seen(), std::vector<uint32_t>{LUMIC_DRV_EVENT_INPUT_STOPPED});
    EXPECT_EQ(capture.count(), 0u);
    EXPECT_EQ(h_->pStopInputCmd, nullptr);
    EXPECT_EQ(h_->pCaptureCmd, &capture.record);
    EXPECT_EQ(ev.frameEnd.load(), 1u);
    EXPECT_EQ(irq.misValue, 0u);
    // The record belongs to this block's local object, so the handle must let go of it before the
    // scope ends and the next case runs the routine.
    h_->pCaptureCmd = nullptr;
  }
  {
    SCOPED_TRACE("picture size violation");
    Traces t;
    Completions capture;
    h_->pCaptureCmd = &capture.record;
    EXPECT_EQ(run((1u << 23) | (1u << 8)), 0);
    EXPECT_EQ(capture.seen(), std::vector<uint32_t>{LUMIC_DRV_EVENT_PICTURE_SIZE_ERROR});
    EXPECT_EQ(h_->pCaptureCmd, &capture.record);  // kept
    EXPECT_EQ(irq.misValue, 1u << 8);            // other bits stay
    EXPECT_TRUE(t.has("Picture size violation occurred"));
    h_->pCaptureCmd = nullptr;
  }
  {
    // A failing path update costs the frame its shadow update, not the handler thread.
    SCOPED_TRACE("frame end with a failing path update");
    Traces t;
    // A YUV data mode on the main raw path, which has no YUV line registers, is refused.
    h_->ic_dev.miCfg.path[3].enable = 1;
    h_->ic_dev.miCfg.path[3].dataMode = 3;
    h_->ic_dev.miCfg.path[3].updatePending = 1;
    // Stands for a digital-gain enable that was deferred and waits for a frame end to be sent.
    h_->ic_dev.dgain.changed = 1;
    soc_isp_log_clear();
    EXPECT_EQ(run(0x2), 0);
    EXPECT_TRUE(t.has("frame-end path update failed (-1)"));
    EXPECT_EQ(h_->ic_dev.dgain.changed, 1u);  // not re-sent
    // The client still gets its frame-end event although the path update failed.
    EXPECT_EQ(ev.frameEnd.load(), 2u);
    h_->ic_dev.miCfg.path[3].updatePending = 0;
    h_->ic_dev.miCfg.path[3].enable = 0;
    EXPECT_EQ(run(0x2), 0);
    EXPECT_EQ(h_->ic_dev.dgain.changed, 0u);  // the next frame end serves it
  }
  {
    SCOPED_TRACE("frame in");
    EXPECT_EQ(run(0x20), 0);
    EXPECT_EQ(ev.frameIn.load(), 1u);
  }
  EXPECT_EQ(LumicIspIrq(nullptr), RET_NULL_POINTER);
  // A zeroed context has a null userCtx, so there is no driver to work on and the result is the
  // same as for a null context.
  HalIrqCtx_t orphan = {};
  EXPECT_EQ(LumicIspIrq(&orphan), RET_NULL_POINTER);
  EXPECT_EQ(LumicIspDeRegisterEventCb(h_), RET_SUCCESS);
}

TEST_F(Driver, HundredFramesGiveHundredFrameEnds) {
  // A fatal assertion inside stream() only returns from that helper, so the wrapper is needed to
  // stop the test when the set-up fails.
  ASSERT_NO_FATAL_FAILURE(stream());
  IspEvents &ev = ev_;
  for (int i = 0; i < 100; i++) frame(ev);
  EXPECT_EQ(ev.frameEnd.load(), 100u);
  // frame() waits for the frame end; the last frame's frame-in event may come after it.
  EXPECT_TRUE(eventually([&] { return ev.frameIn.load() == 100u; })) << ev.frameIn.load();
  // The driver's own counter and the model's must agree, which shows that no frame end was lost or
  // served twice.
  EXPECT_EQ(h_->frameCount, 100u);
  EXPECT_EQ(soc_isp_frame_count(drvtest::kIsp), 100u);
}

// Enabled while the ISP runs, the digital gain lands at the next frame end.
TEST_F(Driver, DigitalGainEnabledWhileRunningLandsAtFrameEnd) {
  ASSERT_NO_FATAL_FAILURE(stream());
  IspEvents &ev = ev_;
  frame(ev);
  EXPECT_EQ(inTask([&] { return LumicIspDgEnable(h_); }), RET_SUCCESS);
  // Bit 19 of the control register enables the gain. It stays clear while the request waits in
  // dgain.changed, and the next frame end sets the bit and clears the flag.
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x400) & (1u << 19), 0u);
  EXPECT_EQ(h_->ic_dev.dgain.changed, 1u);
  frame(ev);
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x400) & (1u << 19), 1u << 19);
  EXPECT_EQ(h_->ic_dev.dgain.changed, 0u);
}

}  // namespace

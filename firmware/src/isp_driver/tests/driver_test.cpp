// The driver context's life cycle on the models: creation configurations and the binder
// records they make, a failure at each chain step, the state machine, capture and input stop
// completing on model frames, the interface selection.
#include <gtest/gtest.h>

#include <string>

#include "driver_fixture.h"
#include "lumic_driver_internal.h"
#include "rtos_host.h"

namespace {

using drvtest::Completions;
using drvtest::config;
using drvtest::Driver;
using drvtest::IspEvents;
using haltest::eventually;
using haltest::inTask;
using routingtest::Traces;

// Configurations the creation refuses before the handle is delivered: nothing stays
// allocated and the record keeps the handle the caller put there.
TEST_F(Driver, RefusedConfigurationsLeaveNothing) {
  // Each edit changes a fresh copy of config(), so a row names just what differs from the plain
  // work mode 1 record. A null message means that the row checks no trace.
  struct Case {
    const char *what;
    void (*edit)(LumicDrvConfig_t &);
    RESULT want;
    const char *message;  // null: none
  } cases[] = {
      {"tile process 3", [](LumicDrvConfig_t &c) { c.tileProcess = 3; }, RET_UNSUPPORTED_ID,
       "unsupported tile process (3)\n"},
      {"tile process 1, joint mode 4", [](LumicDrvConfig_t &c) { c.tileProcess = 1, c.tileJointMode = 4; },
       RET_UNSUPPORTED_ID, "unsupported tile joint mode (4)\n"},
      // A 2 x 1 set has tiles 0 and 1: the tile binder opens no third.
      {"tile process 1 on ISP 2 of a 2 x 1 set",
       [](LumicDrvConfig_t &c) { c.tileProcess = 1, c.tileJointMode = 1, c.ispIndex = 2; }, RET_FAILURE,
       "isp binder handle is NULL!\n"},
      {"work mode 3, priority 0", [](LumicDrvConfig_t &c) { c.workMode = 3, c.mcmOption = 1, c.priority = 0; },
       RET_NOT_SUPPORT, "unsupported switch priority\n"},
      {"work mode 3, priority 17", [](LumicDrvConfig_t &c) { c.workMode = 3, c.mcmOption = 1, c.priority = 17; },
       RET_NOT_SUPPORT, "unsupported switch priority\n"},
      {"work mode 3, option 3", [](LumicDrvConfig_t &c) { c.workMode = 3, c.mcmOption = 3; }, RET_FAILURE, nullptr},
      {"work mode 3, selection 2", [](LumicDrvConfig_t &c) { c.workMode = 3, c.mcmOption = 1, c.mcmSelection = 2; },
       RET_FAILURE, nullptr},
      // Joint mode 2 forces the multi-camera set-up, whose virtual HAL is not there yet.
      {"joint mode 2", [](LumicDrvConfig_t &c) { c.tileJointMode = 2, c.priority = 5; }, RET_FAILURE,
       "Can't open isp device (1)\n"},
  };
  // Only its address is used. It goes into the record as the caller's handle, and finding the same
  // address there after the refusal shows that the creation wrote neither a handle nor null.
  LumicDrvContext_t sentinel;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Traces t;
    LumicDrvConfig_t cfg = config();
    c.edit(cfg);
    cfg.drvHandle = &sentinel;
    // The lambda captures the record by reference, so the checks below see whatever the creation
    // wrote into it from the task.
    EXPECT_EQ(inTask([&] { return LumicDriverInit(&cfg); }), c.want);
    EXPECT_EQ(cfg.drvHandle, &sentinel);
    if (c.message) {
      EXPECT_TRUE(t.has(c.message)) << c.message;
    }
    // Compared after each row instead of once at the end, so a leak is reported under the
    // configuration that caused it.
    EXPECT_EQ(routingtest::freeHeap(), heap_);
  }
}

// The multi-camera and tile records the creation builds from the context's words.
TEST(DriverRecords, TheBinderRecordsFollowTheConfiguration) {
  // The first row gives option 2, selection 1, priority 9, cascade 77 and joint mode 4 and still
  // expects zeros: with work mode 1 and tile process 0 none of them may reach the records. The
  // cascade follows work mode 3, as 77 arrives in the second row while the 5 of the last row
  // becomes 0. The pair {4, 3} is passed in every row but comes out for joint mode 3 alone.
  struct Case {
    const char *what;
    uint32_t workMode, mcmOption, mcmSelection, priority, cascade, tileProcess, jointMode;
    BinderWorkModeConfig_t mcm;
    BinderTileConfig_t tile;
  } cases[] = {
      {"single ISP", 1, 2, 1, 9, 77, 0, 4, {0, 0, 0, 0, 0}, {0, 0, {0, 0}, nullptr, 0}},
      {"multi-camera", 3, 2, 1, 16, 77, 0, 0, {1, 16, 0, 1, 1}, {0, 0, {0, 0}, nullptr, 77}},
      {"joint mode 2 as forced", 3, 1, 0, 1, 0, 1, 2, {1, 1, 0, 0, 0}, {1, 2, {0, 0}, nullptr, 0}},
      {"joint mode 3", 1, 0, 0, 1, 5, 2, 3, {0, 0, 0, 0, 0}, {2, 3, {4, 3}, nullptr, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A zeroed context is enough, because the two builders are called directly: no driver is
    // created here, and just the five words set below differ from zero.
    LumicDrvContext_t ctx = {};
    ctx.workMode = c.workMode;
    ctx.mcmOption = c.mcmOption;
    ctx.mcmSelection = c.mcmSelection;
    ctx.priority = c.priority;
    ctx.cascade = c.cascade;
    // Both records start uninitialised, so a member that a builder forgot to write would hold an
    // arbitrary value instead of a convenient zero.
    BinderWorkModeConfig_t mcm;
    BinderTileConfig_t tile;
    const uint8_t pices[2] = {4, 3};
    ASSERT_EQ(lumic_drv::SetWorkMode(&ctx, &mcm), RET_SUCCESS);
    ASSERT_EQ(lumic_drv::SetTileConfiguration(&ctx, nullptr, c.tileProcess, c.jointMode, pices, &tile), RET_SUCCESS);
    // The work mode record is compared as raw bytes, so all of it has to be written. The tile
    // record holds a pointer and is compared member by member without it.
    EXPECT_EQ(memcmp(&mcm, &c.mcm, sizeof mcm), 0);
    EXPECT_EQ(tile.binderType, c.tile.binderType);
    EXPECT_EQ(tile.jointMode, c.tile.jointMode);
    EXPECT_EQ(tile.jointParam[0], c.tile.jointParam[0]);
    EXPECT_EQ(tile.jointParam[1], c.tile.jointParam[1]);
    EXPECT_EQ(tile.cascade, c.tile.cascade);
  }
}

TEST_F(Driver, ACreatedDriverIsInitialisedAndHandsOverItsDevice) {
  LumicDrvConfig_t cfg = config();
  cfg.tileJointMode = 4;  // not looked at for a single ISP
  ASSERT_EQ(create(cfg), RET_SUCCESS);
  ASSERT_NE(h_, nullptr);
  EXPECT_EQ(h_->state, LUMIC_DRV_STATE_INIT);
  EXPECT_EQ(h_->instanceId, 7u);
  EXPECT_EQ(h_->word2, 0x600000u);
  EXPECT_NE(h_->ic_dev.hVirtualHal, nullptr);
  // The handle in the device record must be the one the binder itself gives out for this driver,
  // not merely some non-null pointer.
  EXPECT_EQ(h_->ic_dev.hVirtualHal, BinderHalGetVirtualHandler(h_->hBinder));
  EXPECT_NE(h_->hHal, nullptr);
  EXPECT_NE(h_->ispCtx, nullptr);
  EXPECT_EQ(h_->ic_dev.miIrqInfoSet[0], 1u);
  EXPECT_EQ(h_->nrRelocEnabled, 0u);
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x400) & (1u << 28), 1u << 28);  // relocation off
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x1200), 1u);                    // the read-DMA port set up
  HalIspContext_t *hal = nullptr;
  // The context comes back through the second argument. A null there is refused with the same code
  // as a wrong handle, unlike the safety getters, which answer RET_NULL_POINTER.
  EXPECT_EQ(LumicGetHalCtx(h_, &hal), RET_SUCCESS);
  EXPECT_EQ(hal, h_->hHal);
  EXPECT_EQ(LumicGetHalCtx(h_, nullptr), RET_WRONG_HANDLE);
}

// A failure at any step after the handle was delivered undoes the creation whole.
TEST_F(Driver, AFailingChainStepUndoesTheCreation) {
  // The number in brackets is the result the step returned. It is 13 in every row because every
  // row injects the same RET_INVALID_PARM.
  struct Case {
    uint8_t step;
    const char *message;
  } cases[] = {
      {1, "Can't setup ISP driver module (13)\n"},
      {2, "Can't Set ISP driver Mis Irq Addr (13)\n"},
      {4, "Can't setup ISP fusa driver module (13)\n"},
      {21, "Can't setup ISP digital gain driver module (13)\n"},
      {27, "Can't setup wb driver module (13)\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.step);
    Traces t;
    // Armed before the creation, which has to hand this very result back to the caller and not
    // replace it with a code of its own.
    lumic_drv::injectChainFailure(c.step, RET_INVALID_PARM);
    LumicDrvConfig_t cfg = config();
    EXPECT_EQ(inTask([&] { return LumicDriverInit(&cfg); }), RET_INVALID_PARM);
    // A refused configuration leaves the caller's handle alone, but here the handle had already
    // been delivered, so undoing the creation has to leave null and not a pointer to freed memory.
    EXPECT_EQ(cfg.drvHandle, nullptr);
    EXPECT_TRUE(t.has(c.message));
    EXPECT_EQ(routingtest::freeHeap(), heap_);
  }
}

// No memory for the context: 5, and the record keeps no handle.
TEST_F(Driver, NoMemoryForTheContext) {
  Traces t;
  LumicDrvConfig_t c = config();
  const RESULT r = inTask([&] {
    rtos_host_heap_fail(0, 1);  // armed inside the task: its own creation allocates too
    const RESULT rc = LumicDriverInit(&c);
    // Switched off inside the same task, before it ends, so that an armed failure cannot hit an
    // allocation made after the creation returned.
    rtos_host_heap_fail(0, 0);
    return rc;
  });
  EXPECT_EQ(r, RET_OUT_OF_MEMORY);
  EXPECT_EQ(c.drvHandle, nullptr);
  EXPECT_TRUE(t.has("Can't allocate Lumic context\n"));
  EXPECT_EQ(routingtest::freeHeap(), heap_);
}

// The rows share one driver and depend on their order: each starts in the state the row before it
// left. The path is INIT, RUNNING, STOPPED, RUNNING, STOPPED, with the refused calls placed in
// between to show that they move nothing.
TEST_F(Driver, TheStateMachine) {
  ASSERT_EQ(create(), RET_SUCCESS);
  Completions c;
  struct Step {
    const char *what;
    // The handle is passed by reference because the release takes its address and may clear it.
    RESULT (*call)(LumicDrvHandle_t &, Completions &);
    RESULT want;
    LumicDrvState_t after;
  } steps[] = {
      {"capture before start", [](LumicDrvHandle_t &h, Completions &r) { return LumicDriverCaptureFrames(h, 1, &r.record); },
       RET_WRONG_STATE, LUMIC_DRV_STATE_INIT},
      {"stop before start", [](LumicDrvHandle_t &h, Completions &) { return LumicDriverStop(h); }, RET_WRONG_STATE,
       LUMIC_DRV_STATE_INIT},
      {"start", [](LumicDrvHandle_t &h, Completions &) { return LumicDriverStart(h); }, RET_SUCCESS,
       LUMIC_DRV_STATE_RUNNING},
      {"start again", [](LumicDrvHandle_t &h, Completions &) { return LumicDriverStart(h); }, RET_WRONG_STATE,
       LUMIC_DRV_STATE_RUNNING},
      {"release while running", [](LumicDrvHandle_t &h, Completions &) { return LumicDriverRelease(&h); },
       RET_WRONG_STATE, LUMIC_DRV_STATE_RUNNING},
      {"capture 1024", [](LumicDrvHandle_t &h, Completions &r) { return LumicDriverCaptureFrames(h, 1024, &r.record); },
       RET_OUT_OF_RANGE, LUMIC_DRV_STATE_RUNNING},
      {"capture 1025", [](LumicDrvHandle_t &h, Completions &r) { return LumicDriverCaptureFrames(h, 1025, &r.record); },
       RET_OUT_OF_RANGE, LUMIC_DRV_STATE_RUNNING},
      {"capture null record", [](LumicDrvHandle_t &h, Completions &) { return LumicDriverCaptureFrames(h, 1, nullptr); },
       RET_INVALID_PARM, LUMIC_DRV_STATE_RUNNING},
      {"dma callback", [](LumicDrvHandle_t &h, Completions &) { return LumicDriverDmaCb(h, 0x200); }, RET_SUCCESS,
       LUMIC_DRV_STATE_RUNNING},
      {"stop", [](LumicDrvHandle_t &h, Completions &) { return LumicDriverStop(h); }, RET_SUCCESS,
       LUMIC_DRV_STATE_STOPPED},
      {"stop again", [](LumicDrvHandle_t &h, Completions &) { return LumicDriverStop(h); }, RET_WRONG_STATE,
       LUMIC_DRV_STATE_STOPPED},
      {"restart", [](LumicDrvHandle_t &h, Completions &) { return LumicDriverStart(h); }, RET_SUCCESS,
       LUMIC_DRV_STATE_RUNNING},
      {"stop", [](LumicDrvHandle_t &h, Completions &) { return LumicDriverStop(h); }, RET_SUCCESS,
       LUMIC_DRV_STATE_STOPPED},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(inTask([&] { return s.call(h_, c); }), s.want);
    // Checked after refused calls too. The handle can still be read after the release row, since a
    // release while running is refused and frees nothing.
    EXPECT_EQ(h_->state, s.after);
  }
  // The refused captures kept their record; the first stop fired it, once.
  EXPECT_EQ(c.seen(), std::vector<uint32_t>{LUMIC_DRV_EVENT_CAPTURE_END});
  // The last row left the driver stopped, which is a state the release accepts. It clears the
  // caller's handle, so the second release finds a null handle, and a null pointer to the handle
  // gets the same answer.
  EXPECT_EQ(inTask([&] { return LumicDriverRelease(&h_); }), RET_SUCCESS);
  EXPECT_EQ(h_, nullptr);
  EXPECT_EQ(LumicDriverRelease(&h_), RET_WRONG_HANDLE);
  EXPECT_EQ(LumicDriverRelease(nullptr), RET_WRONG_HANDLE);
  // The calls run while the array is being initialised, and the loop below merely compares the
  // stored results.
  struct Null {
    RESULT got;
  } nulls[] = {{LumicDriverStart(nullptr)},
               {LumicDriverStop(nullptr)},
               {LumicDriverReleaseCmd(nullptr)},
               {LumicDriverSetIfSelect(nullptr, 1)},
               {LumicSetSensorMode(nullptr, 1)},
               {LumicSafetyReset(nullptr)},
               {LumicCfgStatusEnable(nullptr, 1)}};
  for (const Null &n : nulls) EXPECT_EQ(n.got, RET_WRONG_HANDLE);
  // These two accept a null handle and report success, in contrast to the calls in the table
  // above.
  EXPECT_EQ(LumicFastStart(nullptr), RET_SUCCESS);
  EXPECT_EQ(LumicSystemInit(nullptr), RET_SUCCESS);
}

// capture(n) ends in ISP off after n frames, which fires the capture record once.
TEST_F(Driver, CaptureEndsAfterItsFramesAndFiresOnce) {
  ASSERT_EQ(create(), RET_SUCCESS);
  IspEvents &ev = ev_;  // outlives the driver
  // Registered between creation and start, so that no frame end can be missed and the count of 3
  // below is exact.
  ASSERT_EQ(LumicIspRegisterEventCb(h_, IspEvents::cb, &ev), RET_SUCCESS);
  start();
  Completions c;
  // The capture returns at once with RET_PENDING, and the record reports its end later. The record
  // must therefore live until it has fired, which the wait below makes sure of.
  EXPECT_EQ(inTask([&] { return LumicDriverCaptureFrames(h_, 3, &c.record); }), RET_PENDING);
  for (int i = 0; i < 3; i++) frame(ev);
  // frame() waits for the frame end, while the record fires on ISP off, so its arrival has to be
  // polled for even after the third frame.
  ASSERT_TRUE(eventually([&] { return c.count() == 1; }));
  ASSERT_EQ(soc_isp_frame(drvtest::kIsp, 2), 0);  // the ISP is off: nothing more
  EXPECT_EQ(c.seen(), std::vector<uint32_t>{LUMIC_DRV_EVENT_CAPTURE_END});
  // Five frames were stepped, 3 and then 2, but the last two must not be counted by the callback
  // or by the driver.
  EXPECT_EQ(ev.frameEnd.load(), 3u);
  EXPECT_EQ(h_->frameCount, 3u);
}

// The camera engine's stop: stop-input, then release-cmd at once; the record fires once.
TEST_F(Driver, StopInputThenReleaseCmdFiresOnce) {
  ASSERT_EQ(create(), RET_SUCCESS);
  IspEvents &ev = ev_;  // outlives the driver
  ASSERT_EQ(LumicIspRegisterEventCb(h_, IspEvents::cb, &ev), RET_SUCCESS);
  start();
  Completions capture, stop;
  // A count of 0 sets no end for the capture: its record stays silent until the driver is stopped
  // at the end of this test.
  EXPECT_EQ(inTask([&] { return LumicDriverCaptureFrames(h_, 0, &capture.record); }), RET_PENDING);
  frame(ev);
  EXPECT_EQ(inTask([&] { return LumicDriverStopInput(h_, &stop.record); }), RET_PENDING);
  EXPECT_EQ(inTask([&] { return LumicDriverReleaseCmd(h_); }), RET_PENDING);
  // Checked without waiting and with no frame stepped since the stop request, so the record must
  // have fired by the time the release command returned.
  EXPECT_EQ(stop.seen(), std::vector<uint32_t>{LUMIC_DRV_EVENT_INPUT_STOPPED});
  ASSERT_EQ(soc_isp_frame(drvtest::kIsp, 2), 0);  // ISP off comes, masked
  // A second release command is accepted in the same way but finds nothing left to report, so the
  // count stays at 1.
  EXPECT_EQ(inTask([&] { return LumicDriverReleaseCmd(h_); }), RET_PENDING);
  EXPECT_EQ(stop.count(), 1u);
  EXPECT_EQ(soc_isp_peek(drvtest::kIsp, 0x5BC) & 1u, 0u);
  EXPECT_EQ(inTask([&] { return LumicDriverStop(h_); }), RET_SUCCESS);
  EXPECT_EQ(capture.seen(), std::vector<uint32_t>{LUMIC_DRV_EVENT_CAPTURE_END});  // fired by the unit's stop
  EXPECT_EQ(stop.count(), 1u);
}

TEST_F(Driver, InterfaceSelection) {
  ASSERT_EQ(create(), RET_SUCCESS);
  // Selections 1 to 4 program their value minus one. The outsiders 7 and 0 are not refused: they
  // program 2, the same as selection 3, and the call still succeeds.
  struct Case {
    uint32_t ifSelect, muxValue;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {7, 2}, {0, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ifSelect);
    Traces t;
    EXPECT_EQ(inTask([&] { return LumicDriverSetIfSelect(h_, c.ifSelect); }), RET_SUCCESS);
    // The context keeps the value as requested, so after selection 7 it holds 7 while the register
    // field holds 2.
    EXPECT_EQ(h_->ifSelect, c.ifSelect);
    // The selection sits in bits 9:8. Selection 4, for example, puts 3 there, which reads as 0x300
    // in the register.
    EXPECT_EQ((soc_isp_peek(drvtest::kIsp, 0x18) >> 8) & 3u, c.muxValue);
    // One comparison checks both directions: the message must appear for 0 and 7 and must be
    // absent for 1 to 4.
    EXPECT_EQ(t.has("Invalid Interface selected"), c.ifSelect < 1 || c.ifSelect > 4);
  }
}

}  // namespace

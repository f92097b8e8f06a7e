/*
 * Prepares the state the driver tests start from and checks that they hand it back. SetUp resets
 * the model, makes the process-long mask lock and notes the free heap. A test then calls create
 * and start, or stream for both plus event callback and capture, and frame steps one frame and
 * waits for its end event. TearDown stops and releases the driver and expects the same heap
 * figure.
 */
#include "driver_fixture.h"

#include "soc_memory.h"
#include "soc_testing.h"

#include "isp_drv_priv.h"
#include "lumic_mi_internal.h"

namespace drvtest {

using haltest::eventually;
using haltest::inTask;

void attachMemory() {
  constexpr uint32_t kRegions = SOC_MEM_MASK(SOC_MEM_SHM) | SOC_MEM_MASK(SOC_MEM_CORE9);
  // Static, so the file object outlives this call; later calls find the memory attached and only
  // check the regions.
  static soc_testing::ScratchMemoryFile file;
  if (soc_memory_attached() == 0) {
    ASSERT_EQ(soc_memory_attach(file.path().c_str(), kRegions), 0);
  }
  ASSERT_EQ(soc_memory_attached() & kRegions, kRegions);
}

void settlePaths(LumicDrvHandle_t h) {
  // The paths' mutexes are held until the next buffer is programmed.
  auto *mc = static_cast<LumicMiContext_t *>(h->miCtx);
  inTask([&] {
    for (LumicMiPathCtx_t &p : mc->path) {
      osMutexGuard g(&p.mutex);
    }
    return 0;
  });
}

LumicDrvConfig_t config() {
  LumicDrvConfig_t c = {};
  c.word2 = 0x600000;
  c.instanceId = 7;
  c.inputType = 1;
  c.outputType = 1;
  c.workMode = 1;
  c.portId = 1;
  c.priority = 1;
  c.ispIndex = kIsp;
  return c;
}

// The binder creates its safety-mask lock of an ISP on the first write of a mask register and
// keeps it for the process: made once here, before any heap figure is taken.
void warmMaskLock() {
  static const bool done = [] {
    LumicDrvConfig_t cfg = config();
    if (inTask([&] { return LumicDriverInit(&cfg); }) != RET_SUCCESS) return false;
    inTask([&] {
      // Writes back the value just read: the write creates the lock, the contents stay.
      isp_write_reg(&cfg.drvHandle->ic_dev, 0x5bcc, isp_read_reg(&cfg.drvHandle->ic_dev, 0x5bcc));
      return LumicDriverRelease(&cfg.drvHandle);
    });
    return true;
  }();
  (void)done;
}

void Driver::SetUp() {
  soc_isp_reset();
  warmMaskLock();
  // Clears what the warm-up driver left in the model.
  soc_isp_reset();
  heap_ = routingtest::freeHeap();
}

void Driver::TearDown() {
  if (!h_) return;
  inTask([&] {
    if (h_->state == LUMIC_DRV_STATE_RUNNING) LumicDriverStop(h_);
    return LumicDriverRelease(&h_);
  });
  EXPECT_EQ(h_, nullptr);
  EXPECT_EQ(routingtest::freeHeap(), heap_);
}

RESULT Driver::create(LumicDrvConfig_t cfg) {
  const RESULT rc = inTask([&] { return LumicDriverInit(&cfg); });
  // Taken even when init fails, so TearDown releases whatever handle was returned.
  h_ = cfg.drvHandle;
  return rc;
}

void Driver::start() { ASSERT_EQ(inTask([&] { return LumicDriverStart(h_); }), RET_SUCCESS); }

void Driver::stream() {
  ASSERT_EQ(create(), RET_SUCCESS);
  ASSERT_EQ(LumicIspRegisterEventCb(h_, IspEvents::cb, &ev_), RET_SUCCESS);
  start();
  ASSERT_EQ(inTask([&] { return LumicDriverCaptureFrames(h_, 0, &capture_.record); }), RET_PENDING);
}

void Driver::frame(IspEvents &ev) {
  // Read before the frame is triggered; read afterwards, it could already include the event
  // awaited.
  const uint32_t before = ev.frameEnd.load();
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  ASSERT_TRUE(eventually([&] { return ev.frameEnd.load() > before; }));
}

}  // namespace drvtest

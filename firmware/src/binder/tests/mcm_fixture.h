// Virtual devices of the multi-camera virtual HAL on one model ISP of core 9: opening them,
// connecting counting handlers, requesting frames and stepping the model frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "isp_switch_api.h"
#include "kvo_mmb.h"
#include "routing_fixture.h"
#include "memory_suite.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "virtual_hal_api.h"
#include "virtual_mcm_api.h"

namespace mcmtest {

using haltest::eventually;
using haltest::inTask;

// What one connected source of a device saw, in order.
struct Seen {
  std::mutex m;
  std::vector<SwitchIrqRecord_t> records;
  std::atomic<int> count{0};
  static int isr(HalIrqCtx_t *irq) {
    auto *s = static_cast<Seen *>(irq->isrThread.userCtx);
    {
      std::lock_guard<std::mutex> g(s->m);
      s->records.push_back({irq->lastMsg.eventId, irq->misValue});
    }
    s->count.fetch_add(1);
    return 0;
  }
  std::vector<SwitchIrqRecord_t> take() {
    std::lock_guard<std::mutex> g(m);
    std::vector<SwitchIrqRecord_t> r;
    r.swap(records);
    count.store(0);
    return r;
  }
};

struct Device {
  VirtualHalContext_t *v = nullptr;
  HalIrqCtx_t irq[SWITCH_IRQ_SRC_COUNT] = {};
  Seen seen[SWITCH_IRQ_SRC_COUNT];
  VirtualMcmContext_t *mcm() const { return static_cast<VirtualMcmContext_t *>(v->hPrivate); }
  uint32_t slot() const { return mcm()->vid - 1; }
  SwitchContext_t *sw() const { return mcm()->hSwitch; }
  SwitchDevInfo_t &info() const { return sw()->devInfo[slot()]; }
  // The frame-end bits still awaited (0xff: no frame outstanding), under the switch's lock.
  uint32_t pendingMis() const {
    return inTask([&] {
      osMutexGuard g(&sw()->irqThreadLock);
      return info().pendingMis;
    });
  }
  // The switch's state, read in a task: the read takes the switch's mutex, which a host
  // thread must not wait for when the worker holds it.
  uint32_t state() const {
    return inTask([&] { return SwitchGetState(sw()); });
  }
  void write(uint32_t offset, uint32_t value) { inTask([&] { return VirtualHalWriteReg(v, offset, value); }); }
  RESULT connect(uint32_t source, uint32_t mis = 0, uint32_t icr = 0) {
    HalIrqCtx_t &c = irq[source];
    c = HalIrqCtx_t{};
    c.isrSrc = source;
    c.misReg = mis;
    c.icrReg = icr;
    return inTask([&] { return VirtualHalConnectIrq(v, &c, 0, 0, Seen::isr, &seen[source]); });
  }
  RESULT disconnect(uint32_t source) {
    const RESULT rc = inTask([&] { return VirtualHalDisconnectIrq(v, &irq[source]); });
    if (rc == RET_SUCCESS) irq[source].halHandle = nullptr;  // the fixture's own mark of connected records
    return rc;
  }
  // The request: bit 15 of 0x1300 with the device's own bits.
  void request(uint32_t mi = 0) { write(0x1300, mi | 0x8000); }
};

template <uint8_t Isp>
class OnMcmIsp : public soc_testing::MemorySuite<OnMcmIsp<Isp>, SOC_MEM_MASK(SOC_MEM_SHM) | SOC_MEM_MASK(SOC_MEM_CORE9)> {
 protected:
  static constexpr uint8_t kIsp = Isp;
  void SetUp() override {
    soc_isp_reset();
    mmb_ = inTask([] { return KvoMmbOpen(); });
    ASSERT_NE(mmb_, nullptr);
    heap_ = routingtest::freeHeap();
  }
  void TearDown() override {
    for (Device *d : devices_) close(*d);
    devices_.clear();
    owned_.clear();
    EXPECT_EQ(inTask([] { return SwitchGetHandle(Isp); }), nullptr);
    EXPECT_EQ(routingtest::freeHeap(), heap_) << "everything given back";
    EXPECT_EQ(inTask([&] { return KvoMmbClose(mmb_); }), RET_SUCCESS);
  }
  VirtualHalOpenConfig_t config(uint32_t priority, uint32_t option = 0, uint32_t selection = 0) {
    return {priority, mmb_, 0, option, selection};
  }
  // Opens a device, ISP on in its image with the core frame bits unmasked, and connects its
  // ISP interrupt.
  bool open(Device &d, uint32_t priority, uint32_t option = 0, uint32_t ctrl = 0x3) {
    VirtualHalOpenConfig_t cfg = config(priority, option);
    d.v = inTask([&] { return VirtualHalOpen(kIsp, VIRTUAL_HAL_TYPE_MCM, &cfg); });
    if (!d.v) return false;
    devices_.push_back(&d);
    d.write(0x400, ctrl);
    d.write(0x5bc, 0x22);
    return d.connect(0, 0x5c4, 0x5c8) == RET_SUCCESS;
  }
  void close(Device &d) {
    if (!d.v) return;
    for (uint32_t s = 0; s < SWITCH_IRQ_SRC_COUNT; s++)
      if (d.irq[s].halHandle) { EXPECT_EQ(d.disconnect(s), RET_SUCCESS); }
    EXPECT_EQ(inTask([&] { return VirtualHalClose(d.v); }), RET_SUCCESS);
    d.v = nullptr;
  }
  // Closes every device now (before a test's trace capture ends, while nothing else traces).
  void closeAll() {
    for (Device *d : devices_) close(*d);
    devices_.clear();
  }
  void forget(Device &d) {
    for (size_t i = 0; i < devices_.size(); i++)
      if (devices_[i] == &d) devices_.erase(devices_.begin() + static_cast<long>(i));
  }
  // The software engine's fetch has been started and waits for a frame.
  bool fetchArmed() {
    return eventually([] { return (soc_isp_peek(Isp, SOC_ISP_FETCH_COUNT) & 0x10000) != 0; });
  }
  // The marker values of register `reg` as the fetched lists wrote them, in order.
  std::vector<uint32_t> fetchedValues(uint32_t reg) {
    std::vector<uint32_t> v;
    for (const SocIspAccess &a : routingtest::accesses(kIsp))
      if (a.write && a.source == SOC_ISP_BY_FETCH && a.offset == reg) v.push_back(a.value);
    return v;
  }
  // A device that outlives the test body, so that its handlers have somewhere to count
  // until the teardown has closed it.
  Device &dev() {
    owned_.push_back(std::make_unique<Device>());
    return *owned_.back();
  }
  KvoMmbHandle_t *mmb_ = nullptr;
  size_t heap_ = 0;
  std::vector<Device *> devices_;
  std::vector<std::unique_ptr<Device>> owned_;
};

}  // namespace mcmtest

// The multi-camera virtual HAL with the ISP switch on one model ISP of core 9: devices
// sharing a switch, writes that reach the ISP only through the device's own fetched list,
// interrupts routed to the device whose frame runs, priorities, both start-engine options.
#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fw_console_capture.h"
#include "mcm_fixture.h"
#include "rtos_host.h"

namespace {

using haltest::eventually;
using haltest::inTask;
using mcmtest::Device;
using routingtest::Traces;

class Mcm : public mcmtest::OnMcmIsp<4> {
 protected:
  // Sequencer starts of the first device's slot, from the access log.
  static int sequencerStarts() {
    int n = 0;
    for (const SocIspAccess &w : routingtest::accesses(kIsp))
      n += w.write && (w.offset == SOC_ISP_SEQ_COUNT(0, 0) || w.offset == SOC_ISP_SEQ_COUNT(0, 1)) &&
           (w.value & SOC_ISP_SEQ_START);
    return n;
  }
};

TEST_F(Mcm, DevicesOfOneIspShareOneSwitchAndItGoesWithTheLast) {
  Traces t;
  Device &a = dev(), &b = dev();
  ASSERT_TRUE(open(a, 1));
  ASSERT_TRUE(open(b, 2));
  EXPECT_EQ(a.mcm()->vid, 1u);
  EXPECT_EQ(b.mcm()->vid, 2u);
  EXPECT_EQ(a.sw(), b.sw());
  EXPECT_EQ(inTask([] { return SwitchGetHandle(kIsp); }), a.sw());
  EXPECT_EQ(a.sw()->refCount, 2u);
  EXPECT_EQ(a.info().priority, 0u);
  EXPECT_EQ(b.info().priority, 1u);
  EXPECT_EQ(a.state(), static_cast<uint32_t>(SWITCH_STATE_READY));
  uint32_t mode = 9;
  EXPECT_EQ(VirtualHalGetVirtualMode(a.v, &mode), RET_SUCCESS);
  EXPECT_EQ(mode, VIRTUAL_HAL_TYPE_MCM);
  // The switch holds the HAL reference: the device's reference calls change nothing.
  EXPECT_EQ(inTask([&] { return VirtualHalAddRef(a.v); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return VirtualHalDelRef(a.v); }), RET_SUCCESS);
  EXPECT_EQ(VirtualHalGetHalHandler(a.v), SwitchGetHalHandle(a.sw()));

  // A priority outside 1..16 reaches the switch as 16, which it refuses; the open unwinds.
  for (uint32_t p : {0u, 17u}) {
    VirtualHalOpenConfig_t cfg = config(p);
    EXPECT_EQ(inTask([&] { return VirtualHalOpen(kIsp, VIRTUAL_HAL_TYPE_MCM, &cfg); }), nullptr) << p;
    EXPECT_TRUE(t.has("priority is out of range!"));
    EXPECT_EQ(a.sw()->refCount, 2u) << p;
  }
  close(a);
  EXPECT_EQ(inTask([] { return SwitchGetHandle(kIsp); }), b.sw()) << "one device left";
  close(b);
  EXPECT_EQ(inTask([] { return SwitchGetHandle(kIsp); }), nullptr);
}

TEST_F(Mcm, ASeventeenthDeviceFindsNoSlot) {
  Traces t;
  Device *d[17];
  for (auto &x : d) x = &dev();
  for (int i = 0; i < 16; i++) {
    VirtualHalOpenConfig_t cfg = config(1);
    d[i]->v = inTask([&] { return VirtualHalOpen(kIsp, VIRTUAL_HAL_TYPE_MCM, &cfg); });
    ASSERT_NE(d[i]->v, nullptr) << i;
    devices_.push_back(d[i]);
    EXPECT_EQ(d[i]->mcm()->vid, static_cast<uint32_t>(i + 1));
  }
  VirtualHalOpenConfig_t cfg = config(1);
  EXPECT_EQ(inTask([&] { return VirtualHalOpen(kIsp, VIRTUAL_HAL_TYPE_MCM, &cfg); }), nullptr);
  EXPECT_TRUE(t.has("bind the Vid failed,without more vitual ID"));
  // A freed slot is the lowest one taken next.
  close(*d[3]);
  forget(*d[3]);
  d[16]->v = inTask([&] { return VirtualHalOpen(kIsp, VIRTUAL_HAL_TYPE_MCM, &cfg); });
  ASSERT_NE(d[16]->v, nullptr);
  devices_.push_back(d[16]);
  EXPECT_EQ(d[16]->mcm()->vid, 4u);
  closeAll();
}

// A device's image starts from the default map: a read before any write answers the
// register's default, among them the colour space matrix's BT.601 limited-range coefficients.
TEST_F(Mcm, ReadsBeforeAnyWriteAnswerTheDefaults) {
  Device &d = dev();
  VirtualHalOpenConfig_t cfg = config(1);
  d.v = inTask([&] { return VirtualHalOpen(kIsp, VIRTUAL_HAL_TYPE_MCM, &cfg); });
  ASSERT_NE(d.v, nullptr);
  devices_.push_back(&d);
  const struct {
    uint32_t offset, value;
  } defaults[] = {
      {0x10, 0x1fff7b},    {0x18, 0},           {0x538, 0x5000500},  {0x53c, 0x5000500},
      {0x570, 0x021},      {0x574, 0x040},      {0x578, 0x00d},      {0x57c, 0x1ed},
      {0x580, 0x1db},      {0x584, 0x038},      {0x588, 0x038},      {0x58c, 0x1d1},
      {0x590, 0x1f7},      {0x594, 0},          {0xc00, 0x200},      {0xd10, 0x31211101},
      {0xd14, 0x71615141}, {0xd18, 0xb1a19181}, {0xd1c, 0xf1e1d1c1}, {0x1300, 0},
  };
  for (const auto &r : defaults)
    EXPECT_EQ(inTask([&] { return VirtualHalReadReg(d.v, r.offset); }), r.value) << std::hex << "0x" << r.offset;
}

TEST_F(Mcm, WritesReachTheIspOnlyThroughTheDevicesFetchedList) {
  Device &a = dev(), &b = dev();
  ASSERT_TRUE(open(a, 1));
  ASSERT_TRUE(open(b, 1));
  soc_isp_log_clear();
  a.write(0x404, 0xA1);
  b.write(0x404, 0xB2);
  a.write(0x1304, 0x8000);  // bit 15 of another register requests nothing
  a.write(0x1300, 0x0004);  // nor 0x1300 without it
  EXPECT_EQ(a.sw()->requestQueue.head, nullptr);
  EXPECT_EQ(inTask([&] { return VirtualHalReadReg(a.v, 0x404); }), 0xA1u) << "read from the image";
  EXPECT_EQ(inTask([&] { return VirtualHalReadReg(b.v, 0x404); }), 0xB2u);
  for (const SocIspAccess &w : routingtest::accesses(kIsp)) EXPECT_NE(w.offset, 0x404u) << "nothing reached the ISP";

  a.request();
  ASSERT_TRUE(fetchArmed());
  EXPECT_TRUE(fetchedValues(0x404).empty());
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  // A's frame: its list configured the ISP and its interrupt thread alone saw the frame.
  ASSERT_TRUE(eventually([&] { return a.seen[0].count.load() > 0; }));
  EXPECT_EQ(fetchedValues(0x404), std::vector<uint32_t>{0xA1});
  EXPECT_EQ(soc_isp_peek(kIsp, 0x404), 0xA1u);
  EXPECT_EQ(b.seen[0].count.load(), 0);
  ASSERT_TRUE(eventually([&] { return a.pendingMis() == 0xffu; })) << "A's frame completed";
  a.seen[0].take();

  b.request();
  ASSERT_TRUE(fetchArmed());
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  ASSERT_TRUE(eventually([&] { return b.seen[0].count.load() > 0; }));
  EXPECT_EQ(fetchedValues(0x404), (std::vector<uint32_t>{0xA1, 0xB2}));
  EXPECT_EQ(a.seen[0].count.load(), 0) << "B's frame reached only B";
  for (const SocIspAccess &w : routingtest::accesses(kIsp))
    if (w.write && w.offset == 0x404) { EXPECT_EQ(w.source, SOC_ISP_BY_FETCH); }
  // Each list carried its device number in 0x18 bits 20-21 and 2-3.
  std::vector<uint32_t> r18 = fetchedValues(0x18);
  ASSERT_EQ(r18.size(), 2u);
  EXPECT_EQ(r18[0] & 0xf0000c, 0u);
  EXPECT_EQ(r18[1] & 0xf0000c, 1u << 20);
}

// The last device closed while its fetch still runs (its frame never came, or its end is
// not yet handled): the close succeeds and the teardown gives everything back (checked by
// the fixture), the fetch interrupt disconnected before the switch goes.
TEST_F(Mcm, TheLastDeviceClosedWhileItsFetchRunsGivesEverythingBack) {
  for (uint32_t devices : {1u, 2u}) {
    SCOPED_TRACE(devices);
    const size_t heap = routingtest::freeHeap();
    Device &a = dev(), &b = dev();
    ASSERT_TRUE(open(a, 1));
    if (devices == 2) {
      ASSERT_TRUE(open(b, 1));
    }
    (devices == 2 ? b : a).request();
    ASSERT_TRUE(fetchArmed());
    closeAll();
    EXPECT_EQ(inTask([] { return SwitchGetHandle(kIsp); }), nullptr);
    EXPECT_EQ(routingtest::freeHeap(), heap);
    soc_isp_reset();
  }
}

TEST_F(Mcm, TheDeviceNumberIsPatchedIntoEveryRunList) {
  struct {
    uint32_t id, bits;
  } const cases[] = {{0, 0}, {1, 1u << 20}, {2, 2u << 20}, {3, 3u << 20}, {4, 1u << 2}, {5, (1u << 20) | (1u << 2)},
                     {6, (2u << 20) | (1u << 2)}, {7, (3u << 20) | (1u << 2)}, {8, 2u << 2}, {9, (1u << 20) | (2u << 2)},
                     {10, (2u << 20) | (2u << 2)}, {11, (3u << 20) | (2u << 2)}, {12, 3u << 2},
                     {13, (1u << 20) | (3u << 2)}, {14, (2u << 20) | (3u << 2)}, {15, (3u << 20) | (3u << 2)}};
  Device *d[16];
  for (auto &x : d) x = &dev();
  for (auto *x : d) ASSERT_TRUE(open(*x, 1, 0, 0x1));
  // Bits 22-23 set in every image are cleared by the patch; the others stay.
  for (auto *x : d) x->write(0x18, 0xc00001);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    d[c.id]->request();
    ASSERT_TRUE(fetchArmed());
    uint32_t r18 = 0;
    EXPECT_EQ(IspCmdBufferReadRunReg(d[c.id]->mcm()->hCmdBuffer, 0x18, &r18), RET_SUCCESS);
    EXPECT_EQ(r18 & 0xf0000c, c.bits);
    EXPECT_EQ(r18 & 0x1, 1u);
    ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
    ASSERT_TRUE(eventually([&] { return d[c.id]->pendingMis() == 0xffu; }));
  }
}

TEST_F(Mcm, RequestsAreServedByPriorityThenInRequestOrder) {
  Device &z = dev(), &p = dev(), &q = dev(), &r = dev(), &s = dev();
  ASSERT_TRUE(open(z, 1));
  ASSERT_TRUE(open(p, 2));
  ASSERT_TRUE(open(q, 3));
  ASSERT_TRUE(open(r, 1));
  ASSERT_TRUE(open(s, 2));
  Device *all[] = {&z, &p, &q, &r, &s};
  for (uint32_t i = 0; i < 5; i++) all[i]->write(0x404, 0x100 + i);
  soc_isp_log_clear();
  z.request();  // started at once; the others wait behind its frame
  ASSERT_TRUE(fetchArmed());
  q.request();
  p.request();
  s.request();
  r.request();
  p.request();  // before p's list was fetched: a re-request, both queued
  EXPECT_EQ(p.info().reRequest, 1u);
  for (int frame = 0; frame < 6; frame++) {
    ASSERT_TRUE(fetchArmed()) << frame;
    ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
    ASSERT_TRUE(eventually([&] { return fetchedValues(0x404).size() == static_cast<size_t>(frame + 1); }));
    ASSERT_TRUE(eventually([&] {
      return (soc_isp_peek(kIsp, SOC_ISP_FETCH_COUNT) & 0x10000) != 0 || frame == 5;
    }));
  }
  EXPECT_EQ(fetchedValues(0x404), (std::vector<uint32_t>{0x100, 0x103, 0x101, 0x104, 0x101, 0x102}));
}

TEST_F(Mcm, Option1HoldsFiveFramesInFlightAndASixthWaits) {
  Device *d[7];
  for (auto &x : d) x = &dev();
  for (auto *x : d) ASSERT_TRUE(open(*x, 1, SWITCH_MCM_OPT_HW));
  SwitchContext_t *sw = d[0]->sw();
  EXPECT_EQ(soc_isp_peek(kIsp, SOC_ISP_SEQ_CTRL) & 0x1, 1u) << "the sequencer is on";
  for (int i = 0; i < 6; i++) d[i]->request();
  auto started = [&] {
    int n = 0;
    for (uint32_t s = 0; s < 16; s++) n += (soc_isp_peek(kIsp, SOC_ISP_SEQ_COUNT(s, 0)) & SOC_ISP_SEQ_START) != 0;
    return n;
  };
  ASSERT_TRUE(eventually([&] { return started() == 5; }));
  EXPECT_EQ(std::atomic_ref<int8_t>(sw->hwInFlight).load(), 5);
  EXPECT_EQ(soc_isp_peek(kIsp, SOC_ISP_SEQ_COUNT(5, 0)) & SOC_ISP_SEQ_START, 0u) << "the sixth waits";
  EXPECT_NE(sw->requestQueue.head, nullptr);
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  // The first frame ended: the sixth goes in, five in flight again.
  ASSERT_TRUE(eventually([&] { return (soc_isp_peek(kIsp, SOC_ISP_SEQ_COUNT(5, 0)) & SOC_ISP_SEQ_START) != 0; }));
  ASSERT_TRUE(eventually([&] { return std::atomic_ref<int8_t>(sw->hwInFlight).load() == 5; }));
  EXPECT_TRUE(eventually([&] { return d[0]->seen[0].count.load() > 0; }));
  for (int f = 0; f < 5; f++) {
    ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
    ASSERT_TRUE(eventually([&, f] { return std::atomic_ref<int8_t>(sw->hwInFlight).load() == 4 - f; })) << f;
  }
  for (int i = 0; i < 6; i++) EXPECT_TRUE(eventually([&] { return d[i]->seen[0].count.load() > 0; })) << i;
  EXPECT_EQ(d[6]->seen[0].count.load(), 0);
}

TEST_F(Mcm, Option1ABusySlotKeepsTheRequestUntilAFrameEnds) {
  Traces t;
  Device &a = dev();
  ASSERT_TRUE(open(a, 1, SWITCH_MCM_OPT_HW));
  SwitchContext_t *sw = a.sw();
  auto starts = sequencerStarts;
  soc_isp_log_clear();
  // Three frames of one device: its two buffers take two, the third waits for one to end.
  for (int i = 0; i < 3; i++) a.request();
  ASSERT_TRUE(eventually([&] { return t.has("slot busy, request kept"); }));
  EXPECT_EQ(std::atomic_ref<int8_t>(sw->hwInFlight).load(), 2);
  EXPECT_EQ(starts(), 2);
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  ASSERT_TRUE(eventually([&] { return starts() == 3; })) << "the kept request started once a buffer was free";
  ASSERT_TRUE(eventually([&] { return std::atomic_ref<int8_t>(sw->hwInFlight).load() == 2; }));
  // One frame at a time: frame ends that come together raise one interrupt.
  for (int f = 0; f < 2; f++) {
    ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
    ASSERT_TRUE(eventually([&, f] { return std::atomic_ref<int8_t>(sw->hwInFlight).load() == 1 - f; }))
        << f;
  }
  EXPECT_EQ(sw->requestQueue.head, nullptr);
  // The switch counts a frame out before the device's interrupt thread has run its handler.
  EXPECT_TRUE(eventually([&] { return a.seen[0].count.load() > 0; }));
  closeAll();
}

// The frame end that frees a buffer may come right after the worker found the slot busy:
// it still starts the request kept there. The frame ends on the worker's thread, inside the
// trace of the refusal, before the worker goes on.
TEST_F(Mcm, Option1AFrameEndRightAfterTheRefusalStartsTheKeptRequest) {
  Traces t;
  Device &a = dev();
  ASSERT_TRUE(open(a, 1, SWITCH_MCM_OPT_HW));
  SwitchContext_t *sw = a.sw();
  auto inFlight = [sw] { return std::atomic_ref<int8_t>(sw->hwInFlight).load(); };
  std::atomic<int> ended{0};
  fwtest::consoleOnLine([&](const std::string &line) {
    if (line.find("slot busy, request kept") == std::string::npos || ended.load() != 0) return;
    const bool ok = soc_isp_frame(kIsp, 1) == 0 && eventually([&] { return inFlight() == 1; });
    ended.store(ok ? 1 : 2);
  });
  soc_isp_log_clear();
  for (int i = 0; i < 3; i++) a.request();
  const bool refused = eventually([&] { return ended.load() != 0; });
  fwtest::consoleOnLine(nullptr);
  ASSERT_TRUE(refused);
  ASSERT_EQ(ended.load(), 1) << "the frame end in the window was handled";
  ASSERT_TRUE(eventually([&] { return sequencerStarts() == 3; })) << "the kept request started";
  ASSERT_TRUE(eventually([&] { return inFlight() == 2; }));
  for (int f = 0; f < 2; f++) {
    ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
    ASSERT_TRUE(eventually([&, f] { return inFlight() == 1 - f; })) << f;
  }
  EXPECT_EQ(sw->requestQueue.head, nullptr);
  closeAll();
}

TEST_F(Mcm, Option0AListWithoutIspFrameBitsCompletesAtItsFetchEnd) {
  Device &a = dev(), &b = dev();
  ASSERT_TRUE(open(a, 1, 0, 0x1));  // 0x400 bits 1-3 clear
  ASSERT_TRUE(open(b, 1, 0, 0x1));
  a.write(0x404, 1);
  b.write(0x404, 2);
  soc_isp_log_clear();
  a.request();
  b.request();
  ASSERT_TRUE(fetchArmed());
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  ASSERT_TRUE(eventually([&] { return a.pendingMis() == 0xffu; }));
  ASSERT_TRUE(fetchArmed()) << "B started after A's fetch end";
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  ASSERT_TRUE(eventually([&] { return b.pendingMis() == 0xffu; }));
  EXPECT_EQ(fetchedValues(0x404), (std::vector<uint32_t>{1, 2}));
}

TEST_F(Mcm, InterruptsAreRoutedToTheQueueOfTheirSource) {
  Device &a = dev(), &b = dev();
  ASSERT_TRUE(open(a, 1));
  ASSERT_TRUE(open(b, 1));
  for (uint32_t s : {3u, 6u, 19u}) ASSERT_EQ(a.connect(s), RET_SUCCESS) << s;
  ASSERT_EQ(b.connect(14), RET_SUCCESS);
  SwitchContext_t *sw = a.sw();
  EXPECT_EQ(sw->currDevID, 0u);
  struct {
    uint32_t delivered, queue;
    Device *to;
  } const cases[] = {
      {0, 0, &a},   {3, 3, &a},   {4, 3, &a},   {5, 3, &a},   {6, 6, &a},   {19, 19, &a}, {20, 19, &a},
      {21, 19, &a}, {22, 19, &a}, {23, 19, &a}, {24, 19, &a}, {25, 19, &a}, {26, 19, &a}, {27, 19, &a},
      {29, 19, &a}, {14, 14, &b},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.delivered);
    // The switch's routine on its connection of the source (4, 5: of 3; the safety sources:
    // of 19), as the HAL's handler thread calls it with the source as delivered.
    HalIrqCtx_t irq = sw->irqSrc[c.queue].irqCtx;
    ASSERT_NE(irq.halHandle, nullptr);
    const uint32_t mis = 0x10000 | (c.delivered << 8);  // no frame-end bit
    irq.lastMsg = {mis, c.delivered};
    irq.misValue = mis;
    ASSERT_EQ(inTask([&] { return SwitchSchduleIrq(&irq); }), 0);
    ASSERT_TRUE(eventually([&] { return c.to->seen[c.queue].count.load() == 1; }));
    std::vector<SwitchIrqRecord_t> got = c.to->seen[c.queue].take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].source, c.delivered) << "the record keeps the source as delivered";
    EXPECT_EQ(got[0].value, mis);
  }
  // Memory-interface frame-end bits are held back until the frame completes; others go at once.
  HalIrqCtx_t mi = sw->irqSrc[3].irqCtx;
  mi.lastMsg = {0x1b | 0x100, 3};
  mi.misValue = 0x1b | 0x100;
  ASSERT_EQ(inTask([&] { return SwitchSchduleIrq(&mi); }), 0);
  ASSERT_TRUE(eventually([&] { return a.seen[3].count.load() == 1; }));
  EXPECT_EQ(a.seen[3].take()[0].value, 0x100u);
  EXPECT_EQ(a.info().accMis, 0x1bu);
  // Two devices registered source 0: one HAL connection, counted; the last one disconnects.
  EXPECT_EQ(sw->irqSrc[0].refCount, 2u);
  EXPECT_EQ(b.disconnect(0), RET_SUCCESS);
  EXPECT_EQ(sw->irqSrc[0].refCount, 1u);
  EXPECT_EQ(sw->irqSrc[0].connected, 1u);
  EXPECT_EQ(a.disconnect(0), RET_SUCCESS);
  EXPECT_EQ(sw->irqSrc[0].connected, 0u);
}

TEST_F(Mcm, ConnectionsAreCheckedPerSource) {
  Traces t;
  Device &a = dev();
  ASSERT_TRUE(open(a, 1));
  EXPECT_EQ(a.connect(8), RET_NOT_SUPPORT);
  EXPECT_TRUE(t.has("irqSrc is not supported, 8"));
  HalIrqCtx_t again = {};
  again.isrSrc = 0;
  EXPECT_EQ(inTask([&] { return VirtualHalConnectIrq(a.v, &again, 0, 0, mcmtest::Seen::isr, &a.seen[0]); }), RET_BUSY)
      << "a source is connected once";
  EXPECT_EQ(again.halHandle, nullptr);
  EXPECT_EQ(a.irq[8].halHandle, nullptr) << "a refused connection leaves the record";
  // Sources the switch feeds itself are never connected at the HAL.
  ASSERT_EQ(a.connect(7), RET_SUCCESS);
  EXPECT_EQ(a.sw()->irqSrc[7].irqCtx.halHandle, nullptr);
  EXPECT_EQ(a.sw()->irqSrc[7].refCount, 1u);
  // The thread of a source carries its number.
  EXPECT_STREQ(a.mcm()->irqNotifier[7].name, "McmIrqThd7");
  ASSERT_EQ(a.connect(19), RET_SUCCESS);
  EXPECT_STREQ(a.mcm()->irqNotifier[19].name, "McmIrqThd19");
  // The event generator runs the connected handler at once; unconnectable sources are refused.
  HalIrqCtx_t probe = a.irq[19];
  probe.isrSrc = 29;
  EXPECT_EQ(inTask([&] { return VirtualHalEventGenerator(a.v, &probe, 29, 0x5); }), RET_SUCCESS);
  EXPECT_EQ(a.seen[19].count.load(), 1);
  for (uint32_t s : {1u, 2u, 12u, 13u, 17u}) {
    probe.isrSrc = s;
    EXPECT_EQ(inTask([&] { return VirtualHalEventGenerator(a.v, &probe, s, 0); }), RET_NOT_SUPPORT) << s;
  }
  // A flush record ends the thread without calling the handler.
  const SwitchIrqRecord_t flush = {SWITCH_IRQ_SRC_FLUSH, 0};
  ASSERT_EQ(inTask([&] { return osQueueWrite(&a.mcm()->irqNotifier[7].irqQueue, &flush); }), OSLAYER_OK);
  ASSERT_TRUE(eventually([&] { return t.has("get flush irq"); }));
  EXPECT_EQ(a.seen[7].count.load(), 0);
  closeAll();
}

TEST_F(Mcm, TrackedConfigurationLetsOneRequestThroughPerMark) {
  Device &a = dev();
  ASSERT_TRUE(open(a, 1));
  SwitchContext_t *sw = a.sw();
  EXPECT_EQ(inTask([&] { return VirtualHalCfgStatusEnable(a.v, 1); }), RET_SUCCESS);
  // Registration left the mark set: the first request passes and takes it.
  EXPECT_EQ(inTask([&] { return SwitchSendRequest(sw, a.mcm()); }), RET_SUCCESS);
  EXPECT_EQ(a.info().cfgReady, 0u);
  // Without a new mark the wait is bounded and answers 16; nothing is queued for it.
  ASSERT_TRUE(fetchArmed());
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  ASSERT_TRUE(eventually([&] { return a.pendingMis() == 0xffu; }));
  EXPECT_EQ(inTask([&] { return SwitchSendRequest(sw, a.mcm()); }), RET_TIMEOUT);
  EXPECT_EQ(sw->requestQueue.head, nullptr);
  EXPECT_EQ(inTask([&] { return VirtualHalUpdateCfgStatus(a.v); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return SwitchSendRequest(sw, a.mcm()); }), RET_SUCCESS);
  ASSERT_TRUE(fetchArmed());
  EXPECT_EQ(inTask([&] { return VirtualHalCfgStatusEnable(a.v, 0); }), RET_SUCCESS);
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  ASSERT_TRUE(eventually([&] { return a.pendingMis() == 0xffu; }));
}

TEST_F(Mcm, AFailedRequestNodeAnswers5AndUndoesThePreparedMark) {
  Device &a = dev();
  ASSERT_TRUE(open(a, 1));
  SwitchContext_t *sw = a.sw();
  const RESULT rc = inTask([&] {
    rtos_host_heap_fail(0, 1);
    const RESULT r = SwitchSendRequest(sw, a.mcm());
    rtos_host_heap_fail(0, 0);
    return r;
  });
  EXPECT_EQ(rc, RET_OUT_OF_MEMORY);
  EXPECT_EQ(a.info().runListPrepared, 0u);
  EXPECT_EQ(sw->requestQueue.head, nullptr);
  // The device can ask again and is served.
  a.request();
  ASSERT_TRUE(fetchArmed());
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  ASSERT_TRUE(eventually([&] { return a.pendingMis() == 0xffu; }));
}

TEST_F(Mcm, CommonRegistersAreRecordedAndMergedIntoEveryRunList) {
  Device &a = dev(), &b = dev();
  ASSERT_TRUE(open(a, 1, 0, 0x1));
  ASSERT_TRUE(open(b, 1, 0, 0x1));
  SwitchContext_t *sw = a.sw();
  struct {
    uint32_t reg, value, shadow;
  } const cases[] = {
      {0x1300, 0x8000, 0},      {0x1300, 0x40, 0x40},      {0x1300, 0x60000, 0x60040}, {0x1600, 0xff, 0x1b},
      {0x1604, 0xffffffff, 0x3cff0}, {0x1608, 0xffff, 0xff33}, {0x160c, 0x080001ff, 0x080001ff},
      {0x16c0, 0xff, 0xc0},     {0x1200, 0x1ffff, 0x1ffe0}, {0x1610, 0xff, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.reg);
    EXPECT_EQ(inTask([&] { return SwitchUpdateCommonRegister(sw, c.reg, c.value); }), RET_SUCCESS);
    EXPECT_EQ(SwitchCommonShadow(sw, c.reg), c.shadow);
  }
  // Every later run list carries the union; 0x1600 loses bit 5, 0x5bc bit 2, 0x16e8 is 0.
  a.write(0x1600, 0x20);
  a.write(0x16e8, 0x7);
  a.write(0x5bc, 0x26);
  a.request();
  ASSERT_TRUE(fetchArmed());
  IspCmdBufferHandle_t cb = a.mcm()->hCmdBuffer;
  auto run = [&](uint32_t reg) {
    uint32_t v = 0;
    EXPECT_EQ(IspCmdBufferReadRunReg(cb, reg, &v), RET_SUCCESS);
    return v;
  };
  EXPECT_EQ(run(0x1600) & 0x3f, 0x1bu);
  EXPECT_EQ(run(0x1604) & 0x3cff0, 0x3cff0u);
  EXPECT_EQ(run(0x160c), 0x080001ffu);
  EXPECT_EQ(run(0x16c0) & 0xc0, 0xc0u);
  EXPECT_EQ(run(0x16e8), 0u);
  EXPECT_EQ(run(0x5bc), 0x22u);
  EXPECT_EQ(run(0x1300) & 0x600c0, 0x60040u);
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  ASSERT_TRUE(eventually([&] { return a.pendingMis() == 0xffu; }));
  // The start carried the shadow of 0x160c to the ISP.
  EXPECT_EQ(soc_isp_peek(kIsp, 0x160c), 0x080001ffu);
}

// One device handle binds once: a second SwitchInit with it answers 13 and binds nothing.
TEST_F(Mcm, TheSameDeviceHandleBindsOnce) {
  int dummy = 0;
  SwitchInitConfig_t cfg = {nullptr, &dummy, mmb_, kIsp, 0, 0, 1};
  ASSERT_EQ(inTask([&] { return SwitchInit(&cfg); }), RET_SUCCESS);
  SwitchContext_t *sw = cfg.hSwitch;
  ASSERT_NE(sw, nullptr);
  SwitchInitConfig_t again = {nullptr, &dummy, mmb_, kIsp, 0, 0, 1};
  EXPECT_EQ(inTask([&] { return SwitchInit(&again); }), RET_INVALID_PARM);
  EXPECT_EQ(again.hSwitch, nullptr);
  EXPECT_EQ(sw->refCount, 1u);
  EXPECT_EQ(inTask([&] { return SwitchDeInit(sw, &dummy); }), RET_SUCCESS);
  EXPECT_EQ(inTask([] { return SwitchGetHandle(kIsp); }), nullptr);
}

TEST_F(Mcm, AFailedWdrBufferIsNeverProgrammedAndCreationFailsWith5) {
  // Region 1 nearly full: the switch's 1 MiB cannot be had.
  const uint32_t size = KvoMmbRegionConfig.privSize - 0x80000;
  const uint32_t hog = inTask([&] { return KvoMmbAlloc(mmb_, size, nullptr, 1); });
  ASSERT_NE(hog, KVO_MMB_ALLOC_FAILED);
  soc_isp_log_clear();
  int dummy = 0;
  SwitchInitConfig_t cfg = {nullptr, &dummy, mmb_, kIsp, 0, 0, 1};
  EXPECT_EQ(inTask([&] { return SwitchInit(&cfg); }), RET_OUT_OF_MEMORY);
  EXPECT_EQ(cfg.hSwitch, nullptr);
  EXPECT_EQ(inTask([] { return SwitchGetHandle(kIsp); }), nullptr) << "the slot stays empty";
  for (const SocIspAccess &w : routingtest::accesses(kIsp))
    if (w.write) { EXPECT_NE(w.offset, 0x72f4u) << "the failure value is never programmed"; }
  EXPECT_EQ(inTask([&] { return KvoMmbFree(mmb_, hog); }), RET_SUCCESS);
  // With room the next creation succeeds.
  EXPECT_EQ(inTask([&] { return SwitchInit(&cfg); }), RET_SUCCESS);
  EXPECT_NE(soc_isp_peek(kIsp, 0x72f4), 0u);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x72f8), 0x10000u);
  EXPECT_EQ(inTask([&] { return SwitchDeInit(cfg.hSwitch, &dummy); }), RET_SUCCESS);
}

// Two callers at once: the one that finds the other's creation running waits for its end and
// answers its failure, without a creation of its own. The memory's lock, held here, keeps the
// first creation from its buffer until the other caller waits for it.
TEST_F(Mcm, ACallerWaitingForAFailedCreationAnswersItsFailure) {
  const uint32_t size = KvoMmbRegionConfig.privSize - 0x80000;
  const uint32_t hog = inTask([&] { return KvoMmbAlloc(mmb_, size, nullptr, 1); });
  ASSERT_NE(hog, KVO_MMB_ALLOC_FAILED);
  Traces t;
  int devA = 0, devB = 0;
  SwitchInitConfig_t a = {nullptr, &devA, mmb_, kIsp, 0, 0, 1};
  SwitchInitConfig_t b = {nullptr, &devB, mmb_, kIsp, 0, 0, 1};
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    rtosRunAsTask([&] {
      osMutexGuard g(&mmb_->mutex);
      held.store(true);
      while (!release.load()) vTaskDelay(1);
    });
  });
  const bool holding = eventually([&] { return held.load(); });
  RESULT rcA = RET_SUCCESS, rcB = RET_SUCCESS;
  std::thread callerA([&] { rtosRunAsTask([&] { rcA = SwitchInit(&a); }); });
  std::thread callerB([&] { rtosRunAsTask([&] { rcB = SwitchInit(&b); }); });
  std::string text;
  const auto count = [&](const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
  };
  const bool bothIn = eventually([&] {
    text += t.take();
    return count("SwitchInit (enter)") == 2 && count("waiting for the creation of the switch") == 1;
  });
  release.store(true);
  holder.join();
  callerA.join();
  callerB.join();
  ASSERT_TRUE(holding);
  ASSERT_TRUE(bothIn) << text;
  EXPECT_EQ(rcA, RET_OUT_OF_MEMORY);
  EXPECT_EQ(rcB, RET_OUT_OF_MEMORY);
  EXPECT_EQ(a.hSwitch, nullptr);
  EXPECT_EQ(b.hSwitch, nullptr);
  EXPECT_EQ(inTask([] { return SwitchGetHandle(kIsp); }), nullptr);
  text += t.take();
  EXPECT_EQ(count("Switch Set WDR Buffer failed"), 1u) << "one creation only: the other caller waited for it";
  EXPECT_EQ(inTask([&] { return KvoMmbFree(mmb_, hog); }), RET_SUCCESS);
  // The slot is free for the next caller, whose creation succeeds.
  EXPECT_EQ(inTask([&] { return SwitchInit(&b); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return SwitchDeInit(b.hSwitch, &devB); }), RET_SUCCESS);
}

}  // namespace

namespace {

TEST_F(Mcm, AFailedStartDropsTheRequestAndTheWorkerServesOn) {
  Traces t;
  Device &a = dev();
  ASSERT_TRUE(open(a, 1));
  SwitchContext_t *sw = a.sw();
  // The engine refuses the start (no private handle): traced, dropped, the marks cleared.
  void *engine = sw->hStartEngine->hPrivate;
  sw->hStartEngine->hPrivate = nullptr;
  a.request();
  ASSERT_TRUE(eventually([&] { return t.has("request of device 0 dropped (9)"); }));
  ASSERT_TRUE(eventually([&] { return a.state() == static_cast<uint32_t>(SWITCH_STATE_READY); }));
  sw->hStartEngine->hPrivate = engine;
  EXPECT_EQ(inTask([&] {
              osMutexGuard g(&sw->commonMutex);
              return a.info().runListPrepared;
            }),
            0u);
  // A schedule command with nothing queued is nothing to do.
  const SwitchCmd_t cmd = {SWITCH_CMD_SCHEDULE, 0};
  EXPECT_EQ(inTask([&] { return SwitchSendCommand(sw, &cmd); }), RET_SUCCESS);
  // The worker is alive: the next request is started and its frame completes.
  a.request();
  ASSERT_TRUE(fetchArmed());
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  ASSERT_TRUE(eventually([&] { return a.pendingMis() == 0xffu; }));
  closeAll();
}

}  // namespace

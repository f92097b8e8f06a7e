// The interrupt chain on the models: status words set in the ISP model reach the handler
// threads of their sources through the ISP's handler and notifier; connection, queue
// overflow, failing handlers, the synthetic event and teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "hal_api.h"
#include "hal_fixture.h"
#include "soc_isp.h"

namespace {

using haltest::eventually;
using haltest::gicView;
using haltest::inTask;

// The masked status registers the interrupt handler reads: core, the four memory-interface words,
// front end, then the nine safety groups. Fixtures unmask them here and checks expect them at 0
// afterwards.
constexpr uint32_t kStatusRegs[] = {0x05C4, 0x16D0, 0x16D4, 0x16F0, 0x56D8, 0x3D74, 0x5B5C, 0x5B70,
                                    0x5B84, 0x5B98, 0x5BAC, 0x5C4C, 0x5BC0, 0x5BD4, 0x5B48};

// One call of a handler. The slot is the source that was connected, while eventId is the source
// that was posted; they differ where sources share a thread, as with 4 in slot 3 or 21 in slot 19.
struct Delivery {
  uint32_t slot, eventId, mis;
  std::string thread;
  // Order leaves the thread out, but equality includes it, so a delivery on the wrong thread fails
  // the comparison.
  bool operator<(const Delivery &o) const { return std::tie(slot, eventId, mis) < std::tie(o.slot, o.eventId, o.mis); }
  bool operator==(const Delivery &o) const {
    return slot == o.slot && eventId == o.eventId && mis == o.mis && thread == o.thread;
  }
};
std::ostream &operator<<(std::ostream &os, const Delivery &d) {
  return os << "{slot " << d.slot << ", event " << d.eventId << ", 0x" << std::hex << d.mis << std::dec << ", "
            << d.thread << "}";
}

// What the connected handlers saw; a closed gate holds a handler until it opens.
struct Recorder {
  std::mutex m;
  std::condition_variable cv;
  std::vector<Delivery> seen;
  bool gateOpen = true;
  bool inGate = false;
  int result = 0;

  // Called by the source's handler thread, or by the caller in the event generator. It records the
  // delivery before it waits at the gate, so count() rises while the handler is still held. The
  // wait gives up the mutex, which lets a test look at inGate or open the gate meanwhile.
  static int isr(HalIrqCtx_t *ctx) {
    auto *r = static_cast<Recorder *>(ctx->isrThread.userCtx);
    std::unique_lock lk(r->m);
    r->seen.push_back({ctx->isrSrc, ctx->lastMsg.eventId, ctx->misValue, pcTaskGetName(nullptr)});
    r->inGate = true;
    r->cv.wait(lk, [&] { return r->gateOpen; });
    r->inGate = false;
    return r->result;
  }
  size_t count() {
    std::lock_guard g(m);
    return seen.size();
  }
  // Empties the record as it reads it, so the next case starts from nothing.
  std::vector<Delivery> take() {
    std::lock_guard g(m);
    std::vector<Delivery> v;
    v.swap(seen);
    return v;
  }
  void open() {
    std::lock_guard g(m);
    gateOpen = true;
    cv.notify_all();
  }
};

std::string threadOf(uint32_t slot) { return "halIsrHandler" + std::to_string(slot); }

// The notifier's drop count, read under the mutex its thread writes it under.
uint32_t dropped(HalIrqNotifierCtx_t *nt) {
  return inTask([&] {
    osMutexLock(&nt->mutex);
    const uint32_t n = nt->droppedMsgs;
    osMutexUnlock(&nt->mutex);
    return n;
  });
}

class HalIrq : public testing::Test {
 protected:
  static constexpr uint8_t kIsp = 3;
  // Tests pick entries by position: irq[0] is source 0, irq[4] is source 8 and irq[9] is source
  // 16. Sources 4 and 20 to 27 are missing because they arrive through 3 and 19.
  static constexpr uint32_t kSources[] = {0, 3, 6, 7, 8, 9, 10, 11, 14, 16, 18, 19};
  HalIspContext_t *hal = nullptr;
  Recorder rec;
  HalIrqCtx_t irq[std::size(kSources)] = {};

  void SetUp() override {
    soc_isp_reset();
    hal = inTask([] { return HalIspOpen(kIsp); });
    ASSERT_NE(hal, nullptr);
    // With all bits unmasked, a raw bit set by a test shows up in the masked status the handler
    // reads.
    for (uint32_t status : kStatusRegs) ASSERT_EQ(soc_isp_set_mask(kIsp, status, 0xFFFFFFFF), 0);
    for (size_t i = 0; i < std::size(kSources); i++) {
      irq[i].isrSrc = kSources[i];
      ASSERT_EQ(inTask([&] { return HalConnectIrq(hal, &irq[i], 0, 0, Recorder::isr, &rec); }), RET_SUCCESS);
    }
    // One reference from the open and one for each of the twelve connections make 13.
    EXPECT_EQ(hal->refCount, 1u + std::size(kSources));
  }
  void TearDown() override {
    // A handler still held at the gate would keep its disconnect from returning, so the gate opens
    // first.
    rec.open();
    for (HalIrqCtx_t &c : irq) {
      // A test may have disconnected a source already, which leaves its handle null.
      if (c.halHandle) {
        EXPECT_EQ(inTask([&] { return HalDisconnectIrq(&c); }), RET_SUCCESS);
      }
    }
    // The close below does its work just at a count of 1; with more it would report success and
    // leave the ISP open.
    EXPECT_EQ(hal->refCount, 1u);
    EXPECT_EQ(inTask([&] { return HalIspClose(hal); }), RET_SUCCESS);
  }

  // Waits until n deliveries came and nothing more is on its way, then takes them.
  std::vector<Delivery> settle(size_t n) {
    // Follows a message along its way: deliveries recorded, notifier queue empty, notifier past
    // its current routing, source queues empty. An empty notifier queue alone is not enough, since
    // a message may be taken out but not yet routed. With n = 0 the first wait passes at once and
    // the later ones show that nothing came.
    EXPECT_TRUE(eventually([&] { return rec.count() >= n; })) << rec.count() << " of " << n;
    HalIrqNotifierCtx_t *nt = hal->pIrqNotifier;
    EXPECT_TRUE(eventually([&] { return inTask([&] { return osQueueEmpty(&nt->irqQueue); }) == 1; }));
    HalIrqNotifierCmd_t sync = {HAL_IRQ_CMD_REGISTER(1), nullptr};  // runs after the routing in progress
    inTask([&] { return HalIrqNotifierSendCommand(nt, &sync); });
    for (HalIrqCtx_t &c : irq)
      EXPECT_TRUE(eventually([&] { return inTask([&] { return osQueueEmpty(&c.isrThread.irqQueue); }) == 1; }));
    std::vector<Delivery> v = rec.take();
    // The handler threads run independently, so arrival order between sources is not fixed;
    // sorting makes the list comparable.
    std::sort(v.begin(), v.end());
    return v;
  }
};

// A status word set in the model reaches exactly the sources (and their handler threads) it
// belongs to, each once, with its event id, and the status is cleared.
TEST_F(HalIrq, StatusWordsReachTheirSourcesOnce) {
  // Expected values follow the handler's bit masks. For mi0 0x41, bit 6 goes to source 8 as 0x40
  // and is taken out of the word; bit 0 goes to sources 14 and 7 and, still being in the word, to
  // 3. The lists are sorted by slot to match settle().
  struct Case {
    const char *what;
    uint32_t status, bits;
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> want;  // slot, event id, value
  } cases[] = {
      {"core", 0x05C4, 0x10, {{0, 0, 0x10}}},
      {"mi0 0x41", 0x16D0, 0x41, {{3, 3, 0x01}, {7, 7, 0x01}, {8, 8, 0x40}, {14, 14, 0x01}}},
      {"mi0 read-DMA idle", 0x16D0, 0x01000000, {{7, 7, 0x01000000}}},
      {"mi0 statistics path", 0x16D0, 0x04, {{14, 14, 0x04}, {18, 18, 0x04}}},
      {"mi0 path 1", 0x16D0, 0x80, {{9, 9, 0x80}}},
      {"mi1 to source 3's thread", 0x16D4, 0x3, {{3, 4, 0x3}}},
      {"mi2", 0x16F0, 0x20000100, {{14, 14, 0x20000100}}},
      {"mi3 0xC001", 0x56D8, 0xC001, {{6, 6, 0x1}, {10, 10, 0x4000}, {11, 11, 0x8000}}},
      {"front end", 0x3D74, 0x1, {{16, 16, 0x1}}},
      {"ECC 1", 0x5B5C, 0x8, {{19, 19, 0x8}}},
      {"ECC 3", 0x5B84, 0x2, {{19, 21, 0x2}}},
      {"ECC 6", 0x5C4C, 0x2, {{19, 24, 0x2}}},
      {"duplication", 0x5BC0, 0x5, {{19, 25, 0x5}}},
      {"level 1", 0x5B48, 0x20, {{19, 27, 0x20}}},
      {"mi2 bits no source takes", 0x16F0, 0x1, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Either line may bring the interrupt, so the two counts are added and their sum must grow by
    // exactly one.
    const unsigned before = gicView(54).delivered + gicView(53).delivered;
    ASSERT_EQ(soc_isp_set_raw(kIsp, c.status, c.bits), 0);
    std::vector<Delivery> want;
    for (auto [slot, ev, mis] : c.want) want.push_back({slot, ev, mis, threadOf(slot)});
    EXPECT_EQ(settle(want.size()), want);
    // Lets interrupts already queued finish, so a repeated one would be in the count below.
    haltest::flush();
    EXPECT_EQ(gicView(54).delivered + gicView(53).delivered, before + 1);  // taken once, no storm
    // Holds for bits without a source as well: nothing is delivered, but the status must still be
    // cleared or the level line would stay up.
    EXPECT_EQ(soc_isp_peek(kIsp, c.status), 0u);
    EXPECT_FALSE(gicView(54).line);
    EXPECT_FALSE(gicView(53).line);
  }
  EXPECT_EQ(dropped(hal->pIrqNotifier), 0u);
  // lostMsgs counts posts that failed in interrupt context; droppedMsgs is the notifier's own
  // count, for messages a source queue could not take.
  EXPECT_EQ(hal->pIrqNotifier->lostMsgs, 0u);
}

// With the handler busy, 80 further messages wait in the source's queue; the 81st is dropped
// and counted, the 80 arrive in order.
TEST_F(HalIrq, TheEightyFirstWaitingMessageIsDropped) {
  HalIrqNotifierCtx_t *nt = hal->pIrqNotifier;
  // Writes straight to the notifier's queue for source 8, bypassing the ISP model and the
  // interrupt handler.
  auto post = [&](uint32_t mis) {
    const HalIrqRawMsg_t m = {8, mis};
    inTask([&] { return osQueueWrite(&nt->irqQueue, &m); });
  };
  {
    std::lock_guard g(rec.m);
    rec.gateOpen = false;
  }
  post(1000);
  // Message 1000 must have left the queue and be inside the handler before the filling starts;
  // otherwise it would take one of the 80 places and change the drop count.
  ASSERT_TRUE(eventually([&] {
    std::lock_guard g(rec.m);
    return rec.inGate;
  }));
  for (uint32_t i = 1; i <= 81; i++) post(i);
  // Message 81 finds the queue full. Waiting for the drop shows that the notifier has worked
  // through all the posts before the gate opens.
  ASSERT_TRUE(eventually([&] { return dropped(nt) == 1; }));
  rec.open();
  const std::vector<Delivery> seen = [&] {
    EXPECT_TRUE(eventually([&] { return rec.count() >= 81; }));
    return rec.take();
  }();
  // Message 1000 plus 1 to 80 makes 81 deliveries; 81 itself is missing.
  ASSERT_EQ(seen.size(), 81u);
  EXPECT_EQ(seen[0].mis, 1000u);
  for (uint32_t i = 1; i <= 80; i++) EXPECT_EQ(seen[i].mis, i);
  EXPECT_EQ(dropped(nt), 1u);
}

TEST_F(HalIrq, ConnectionTakesOnlyConnectableSources) {
  // holdsRef tells whether the connect keeps a reference. Source 12 does so although its connect
  // fails, and needs a disconnect to give it back.
  struct Case {
    uint32_t src;
    RESULT want, wantDisconnect;
    bool holdsRef;
  } cases[] = {
      {1, RET_SUCCESS, RET_SUCCESS, true},  // accepted, thread created, never fed
      // The notifier refuses it both ways; the thread waits for the disconnect, which ends it.
      {12, RET_FAILURE, RET_FAILURE, true},
      {4, RET_WRONG_STATE, RET_WRONG_STATE, false},
      {5, RET_WRONG_STATE, RET_WRONG_STATE, false},
      {13, RET_WRONG_STATE, RET_WRONG_STATE, false},
      {20, RET_WRONG_STATE, RET_WRONG_STATE, false},
      {27, RET_WRONG_STATE, RET_WRONG_STATE, false},
      {29, RET_WRONG_STATE, RET_WRONG_STATE, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.src);
    HalIrqCtx_t ctx = {};
    ctx.isrSrc = c.src;
    const uint32_t refs = hal->refCount;
    EXPECT_EQ(inTask([&] { return HalConnectIrq(hal, &ctx, 0, 0, Recorder::isr, &rec); }), c.want);
    EXPECT_EQ(hal->refCount, refs + (c.holdsRef ? 1 : 0));
    // The notifier accepts a registration for source 1 but routes no message to it, so 0x55 must
    // vanish without a delivery.
    if (c.src == 1) {
      const HalIrqRawMsg_t m = {1, 0x55};
      inTask([&] { return osQueueWrite(&hal->pIrqNotifier->irqQueue, &m); });
      EXPECT_TRUE(settle(0).empty());
    }
    EXPECT_EQ(inTask([&] { return HalDisconnectIrq(&ctx); }), c.wantDisconnect);
    // Whatever the connect returned, the count is back where it was after the disconnect.
    EXPECT_EQ(hal->refCount, refs);
  }
  HalIrqCtx_t ctx = {};
  EXPECT_EQ(inTask([&] { return HalConnectIrq(nullptr, &ctx, 0, 0, Recorder::isr, &rec); }), RET_NULL_POINTER);
  EXPECT_EQ(inTask([&] { return HalConnectIrq(hal, nullptr, 0, 0, Recorder::isr, &rec); }), RET_NULL_POINTER);
  // A zeroed context has a reference count of 0, which counts as closed.
  HalIspContext_t closed = {};
  EXPECT_EQ(inTask([&] { return HalConnectIrq(&closed, &ctx, 0, 0, Recorder::isr, &rec); }), RET_WRONG_STATE);
  EXPECT_EQ(HalDisconnectIrq(nullptr), RET_NULL_POINTER);
}

// A failing handler ends its thread; later messages fill its queue and are dropped; the
// disconnect still completes and gives the reference back.
TEST_F(HalIrq, AFailingHandlerEndsItsThreadAndStillDisconnects) {
  {
    // A result other than 0 makes the handler thread end after this delivery.
    std::lock_guard g(rec.m);
    rec.result = 1;
  }
  ASSERT_EQ(soc_isp_set_raw(kIsp, 0x05C4, 0x1), 0);
  ASSERT_TRUE(eventually([&] { return rec.count() == 1; }));
  HalIrqCtx_t &core = irq[0];
  ASSERT_EQ(core.isrSrc, 0u);
  // With no thread reading, 80 messages fill the source's queue and the 81st is dropped.
  for (uint32_t i = 0; i < 81; i++) {
    const HalIrqRawMsg_t m = {0, i};
    inTask([&] { return osQueueWrite(&hal->pIrqNotifier->irqQueue, &m); });
  }
  EXPECT_TRUE(eventually([&] { return dropped(hal->pIrqNotifier) == 1; }));
  const uint32_t refs = hal->refCount;
  EXPECT_EQ(inTask([&] { return HalDisconnectIrq(&core); }), RET_SUCCESS);
  EXPECT_EQ(hal->refCount, refs - 1);
  // The 80 queued messages were never delivered; the single record is from the core interrupt.
  EXPECT_EQ(rec.count(), 1u);
}

// The disconnect returns only after the source's thread has left its handler.
TEST_F(HalIrq, DisconnectWaitsForTheHandlerThread) {
  {
    std::lock_guard g(rec.m);
    rec.gateOpen = false;
  }
  ASSERT_EQ(soc_isp_set_raw(kIsp, 0x3D74, 0x1), 0);
  // Without this wait the disconnect could start before the handler is running, and the test would
  // prove nothing.
  ASSERT_TRUE(eventually([&] {
    std::lock_guard g(rec.m);
    return rec.inGate;
  }));
  HalIrqCtx_t &fe = irq[9];
  ASSERT_EQ(fe.isrSrc, 16u);
  std::atomic<bool> returned{false};
  // Runs on its own thread because the disconnect blocks until this test opens the gate.
  std::thread disconnecting([&] {
    EXPECT_EQ(inTask([&] { return HalDisconnectIrq(&fe); }), RET_SUCCESS);
    returned = true;
  });
  // The handler still holds its thread: the disconnect cannot have finished.
  for (int i = 0; i < 100; i++) std::this_thread::yield();
  EXPECT_FALSE(returned);
  rec.open();
  disconnecting.join();
  EXPECT_TRUE(returned);
  {
    std::lock_guard g(rec.m);
    EXPECT_FALSE(rec.inGate);  // the handler had returned
  }
  // The null handle also makes TearDown skip this source.
  EXPECT_EQ(fe.halHandle, nullptr);
}

TEST_F(HalIrq, TheEventGeneratorCallsTheConnectedHandlerInTheCaller) {
  HalIrqCtx_t &path0 = irq[4];
  ASSERT_EQ(path0.isrSrc, 8u);
  // The call is synchronous, so the record is read right after it without settle(). The event id
  // 77 is passed on unchanged and need not match source 8.
  EXPECT_EQ(inTask([&] { return HalEventGenerator(&path0, 77, 0x40); }), RET_SUCCESS);
  std::vector<Delivery> seen = rec.take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].eventId, 77u);
  EXPECT_EQ(seen[0].mis, 0x40u);
  EXPECT_NE(seen[0].thread, "halIsrHandler8");
  {
    std::lock_guard g(rec.m);
    rec.result = 3;
  }
  // A handler's result other than 0 comes back as RET_WRONG_STATE, not as the value 3.
  EXPECT_EQ(inTask([&] { return HalEventGenerator(&path0, 0, 0); }), RET_WRONG_STATE);
  HalIrqCtx_t wrong = {};
  wrong.isrSrc = 17;
  wrong.halHandle = hal;
  EXPECT_EQ(inTask([&] { return HalEventGenerator(&wrong, 0, 0); }), RET_WRONG_STATE);
  HalIrqCtx_t unconnected = {};
  // Source 12 has no handler connected in this fixture, so there is nothing to call.
  unconnected.isrSrc = 12;
  unconnected.halHandle = hal;
  EXPECT_EQ(inTask([&] { return HalEventGenerator(&unconnected, 0, 0); }), RET_WRONG_STATE);
  EXPECT_EQ(HalEventGenerator(nullptr, 0, 0), RET_WRONG_STATE);
}

TEST_F(HalIrq, ConnectedSourcesHoldTheIspOpen) {
  // At a count of 13 the close reports success but keeps notifier, threads and lines, as the
  // delivery at the end confirms.
  EXPECT_EQ(inTask([&] { return HalIspClose(hal); }), RET_SUCCESS);
  EXPECT_EQ(hal->refCount, 1u + std::size(kSources));
  EXPECT_NE(hal->pIrqNotifier, nullptr);
  ASSERT_EQ(soc_isp_set_raw(kIsp, 0x05C4, 0x2), 0);
  EXPECT_EQ(settle(1).size(), 1u);
}

TEST(HalIrqEventId, EachSourceCarriesItsEventId) {
  for (uint32_t s = 0; s < 64; s++) {
    // Ids 3 to 11, 14 to 16 and 18 to 27 map to themselves. The others give 0, for example 12, 13,
    // 17 and 28, and so does any of the larger values tried.
    const bool own = (s >= 3 && s <= 11) || (s >= 14 && s <= 16) || (s >= 18 && s <= 27);
    EXPECT_EQ(HalIspEventId2IsrSrcId(s), own ? s : 0u) << s;
  }
  EXPECT_EQ(HalIspEventId2IsrSrcId(0xFFFFFFFF), 0u);
}

// The handler alone, with a notifier queue of its own: what it posts, in order, and IspId.
TEST(HalIspHandler, PostsEachSourceInOrderAndNamesItsIsp) {
  // Here want is in posting order and is not sorted. Safety groups come first, then front end,
  // core, source 14, mi0, mi1 and mi3, whatever order raw lists them in. Bits from mi0 and mi2 for
  // source 14 share one message: 0x01 and 0x20000700 give 0x20000701.
  struct Case {
    const char *what;
    std::vector<std::pair<uint32_t, uint32_t>> raw;  // status register, bits
    std::vector<std::pair<uint32_t, uint32_t>> want; // source, value
  } cases[] = {
      {"mi0 0x41", {{0x16D0, 0x41}}, {{14, 0x01}, {8, 0x40}, {7, 0x01}, {3, 0x01}}},
      {"mi0 0x41 and mi2", {{0x16D0, 0x41}, {0x16F0, 0x20000700}}, {{14, 0x20000701}, {8, 0x40}, {7, 0x01}, {3, 0x01}}},
      {"mi0 0x01000000", {{0x16D0, 0x01000000}}, {{7, 0x01000000}}},
      {"mi0 0x04", {{0x16D0, 0x04}}, {{14, 0x04}, {18, 0x04}}},
      {"mi3 0xC001", {{0x56D8, 0xC001}}, {{10, 0x4000}, {11, 0x8000}, {6, 0x0001}}},
      {"duplication", {{0x5BC0, 0x9}}, {{25, 0x9}}},
      {"every group", {{0x5C4, 1}, {0x16D0, 0x100}, {0x16D4, 2}, {0x56D8, 4}, {0x3D74, 1}, {0x5B48, 1}, {0x5B5C, 1}},
       {{19, 1}, {27, 1}, {16, 1}, {0, 1}, {3, 0x100}, {4, 2}, {6, 4}}},
      {"mi2 bits no source takes", {{0x16F0, 0x1}}, {}},
  };
  for (uint8_t isp : {uint8_t{0}, uint8_t{3}}) {
    void (*handler)(void *) = isp == 0 ? IspIrqhandle : Isp3Irqhandle;
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "ISP " << int(isp) << ": " << c.what);
      soc_isp_reset();
      // No ISP is opened: the handler needs just a notifier with a working queue, and without a
      // notifier thread the messages stay there to be read.
      HalIrqNotifierCtx_t n = {};
      ASSERT_EQ(inTask([&] { return osQueueInit(&n.irqQueue, HAL_IRQ_QUEUE_DEPTH, sizeof(HalIrqRawMsg_t)); }),
                OSLAYER_OK);
      for (auto [status, bits] : c.raw) {
        ASSERT_EQ(soc_isp_set_mask(isp, status, 0xFFFFFFFF), 0);
        ASSERT_EQ(soc_isp_set_raw(isp, status, bits), 0);
      }
      // A value no ISP has, so that finding 0 for ISP 0 proves the handler wrote it.
      IspId = 9;
      rtosRunAsIsr([&] { handler(&n); });
      EXPECT_EQ(IspId, isp);
      std::vector<std::pair<uint32_t, uint32_t>> got;
      // Drains the queue until a read fails, then destroys it, as each case makes a new one.
      inTask([&] {
        HalIrqRawMsg_t m;
        while (osQueueTryRead(&n.irqQueue, &m) == OSLAYER_OK) got.emplace_back(m.source, m.misValue);
        return osQueueDestroy(&n.irqQueue);
      });
      EXPECT_EQ(got, c.want);
      for (uint32_t status : kStatusRegs) EXPECT_EQ(soc_isp_peek(isp, status), 0u) << std::hex << status;
    }
  }
}

// A handler without its notifier posts nothing and touches no register.
TEST(HalIspHandler, WithoutANotifierItOnlyTraces) {
  soc_isp_reset();
  // Puts a status bit up, so there would be something to read and clear if the handler went on.
  ASSERT_EQ(soc_isp_set_mask(1, 0x5C4, 1), 0);
  ASSERT_EQ(soc_isp_set_raw(1, 0x5C4, 1), 0);
  rtosRunAsIsr([] { Isp1Irqhandle(nullptr); });
  EXPECT_EQ(soc_isp_access_count(), 0u);
  // IspId is written before the notifier is tested, so it changes even on this early return.
  EXPECT_EQ(IspId, 1u);
  // Takes the pending status away so that it does not reach a later test.
  soc_isp_reset();
}

}  // namespace

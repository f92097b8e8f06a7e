// The request list, the sequencer operations and the hardware start engine on the models of
// core 9: request order, sequence and slot registers, refusals, and run lists started in the
// model's sequencer, fetched in start order and busy until their frame has ended.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "isp_start_engine_api.h"
#include "priority_queue.h"
#include "routing_fixture.h"
#include "switch_fixture.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace {

using haltest::inTask;
using routingtest::Traces;
using routingtest::Write;


TEST(RequestList, IsServedByPriorityThenInRequestOrder) {
  const size_t heap = routingtest::freeHeap();
  // The lower number is served first, and equal priorities keep their request order: of {2,5},
  // {1,7}, {2,3}, {1,9} the devices come out as 7, 9, 5, 3. A device requested twice is served
  // twice. 255 is the answer of an empty list.
  struct {
    std::vector<std::pair<uint8_t, uint8_t>> in;  // {priority, device}
    std::vector<uint8_t> out;
  } const cases[] = {
      {{{2, 5}, {1, 7}, {2, 3}, {1, 9}}, {7, 9, 5, 3, 255}},
      {{}, {255}},
      {{{4, 1}, {4, 1}, {0, 2}}, {2, 1, 1, 255}},
      {{{15, 0}, {0, 15}, {7, 8}, {0, 3}}, {15, 3, 8, 0, 255}},
  };
  for (const auto &c : cases) {
    inTask([&] {
      PriorityQueue_t q;
      PriorityQueueInit(&q);
      for (auto [p, d] : c.in) EXPECT_EQ(PriorityQueueEnqueue(&q, p, d), RET_SUCCESS);
      std::vector<uint8_t> got;
      // Takes one more than was put in, so the last answer is the empty one. No release follows,
      // so the heap check at the end also proves that taking a request frees its node.
      for (size_t i = 0; i < c.out.size(); i++) got.push_back(PriorityQueueDequeue(&q));
      EXPECT_EQ(got, c.out);
      return 0;
    });
  }
  // Deinit frees every node and leaves an empty list.
  inTask([] {
    PriorityQueue_t q;
    PriorityQueueInit(&q);
    for (uint8_t d = 0; d < 3; d++) PriorityQueueEnqueue(&q, d, d);
    PriorityQueueDeinit(&q);
    EXPECT_EQ(q.head, nullptr);
    EXPECT_EQ(PriorityQueueDequeue(&q), 255);
    return 0;
  });
  EXPECT_EQ(routingtest::freeHeap(), heap);
}

class Sequencer : public switchtest::OnIsp<2, SOC_MEM_MASK(SOC_MEM_SHM)> {
 protected:
  IspStartEngineHandle_t *init() {
    // Mode 2 is set here, which shows as 0x35 in register 0xd00 after creation.
    IspStartEngineConfig_t cfg = {nullptr, kIsp, hal_, ISP_START_ENGINE_HW, 2, 0};
    EXPECT_EQ(inTask([&] { return IspStartEngineInit(&cfg); }), RET_SUCCESS);
    return cfg.handle;
  }
  // A run list of writes {offset, value} at slot n of the shared memory.
  static uint32_t list(unsigned n, const std::vector<Write> &w) {
    std::vector<uint32_t> words;
    // Each entry is two words, the command with the register offset in its low bits and then the
    // value. One closing pair ends the list.
    for (const Write &x : w) words.insert(words.end(), {0x08010000u | x.offset, x.value});
    words.insert(words.end(), {0x1000011au, 0});
    // The slots are 0x400 bytes apart, which is room for 128 entries including the closing one.
    const uint32_t pa = soc_memory_region(SOC_MEM_SHM)->pa + 0x4000 + 0x400 * n;
    memcpy(reinterpret_cast<void *>(uintptr_t{pa}), words.data(), words.size() * 4);
    return pa;
  }
  // Keeps only the writes that the fetch made, so the register writes that start a list do not
  // count.
  std::vector<Write> fetched() {
    std::vector<Write> v;
    for (const SocIspAccess &a : routingtest::accesses(kIsp))
      if (a.write && a.source == SOC_ISP_BY_FETCH) v.push_back({a.offset, a.value});
    return v;
  }
};

TEST_F(Sequencer, OperationsWriteTheirRegisters) {
  // Presets all bits, so that a write reaching beyond the device's own byte would be seen.
  HalWriteReg(hal_, 0xd14, 0x12345678);
  soc_isp_log_clear();
  EXPECT_EQ(IspHwMCMUpdSeq(hal_, 5, 1), RET_SUCCESS);
  // Each device has a byte holding its number in the upper half and the ratio in the lower half,
  // four devices to a register from 0xd10 on. Device 5 with ratio 1 is 0x51 in the second byte of
  // 0xd14.
  EXPECT_EQ(soc_isp_peek(kIsp, 0xd14), 0x12345178u);  // only bits 8-15, to 0x51
  EXPECT_EQ(soc_isp_peek(kIsp, 0xd00) & 0x20, 0x20u);
  // Id 16 passes the range check of the ids but has no byte in the sequence registers, so it gets
  // an error of its own. None of the refusals may write anything.
  struct {
    uint8_t dev, ratio;
    RESULT rc;
  } const seqCases[] = {{16, 1, RET_OUT_OF_RANGE}, {17, 1, RET_INVALID_PARM}, {3, 17, RET_INVALID_PARM}};
  for (const auto &c : seqCases) {
    soc_isp_log_clear();
    EXPECT_EQ(IspHwMCMUpdSeq(hal_, c.dev, c.ratio), c.rc) << int(c.dev);
    EXPECT_TRUE(routingtest::writes(kIsp).empty());
  }
  EXPECT_EQ(IspHwMCMUpdMode(hal_, 3), RET_INVALID_PARM);
  EXPECT_EQ(soc_isp_peek(kIsp, 0xd00), 0x20u);
  EXPECT_EQ(IspHwMCMUpdMode(hal_, 2), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(kIsp, 0xd00), 0x24u);
  EXPECT_EQ(IspHwMCMEnable(hal_), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(kIsp, 0xd00), 0x35u);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x3d60), 0x2u);
  // Takes back bit 0 only; bit 4, which the enable had set too, stays.
  EXPECT_EQ(IspHwMCMDisable(hal_), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(kIsp, 0xd00), 0x34u);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x3d60), 0x0u);
  // Device 2, buffer 1: address 0xd44, count and start 0xd4c, after the common value.
  soc_isp_log_clear();
  StartEngineBuffer_t b = {2, 6, 0x1000, 0x55, 1};
  EXPECT_EQ(IspHwMCMDMAStart(hal_, b), RET_SUCCESS);
  // The start register must come last, since its bit 16 starts the fetch with the address and the
  // common value already in place. 0x10006 is that bit with the count of 6. Start registers lie at
  // 0xd28 plus 0x10 per device and 4 per buffer, so device 2, buffer 1 has 0xd4c.
  const std::vector<Write> expect = {{0x160c, 0x55}, {0xd44, 0x1000}, {0xd4c, 0x10006}};
  EXPECT_EQ(routingtest::writes(kIsp), expect);
  soc_isp_log_clear();
  // The busy check comes before the first write, so a refused start leaves the common value alone
  // as well.
  EXPECT_EQ(IspHwMCMDMAStart(hal_, b), RET_BUSY);  // bit 16 of 0xd4c reads 1
  EXPECT_TRUE(routingtest::writes(kIsp).empty());
  b.devID = 16;
  EXPECT_EQ(IspHwMCMDMAStart(hal_, b), RET_INVALID_PARM);  // slot 16 has no registers
  for (auto fn : {IspHwMCMEnable, IspHwMCMDisable}) EXPECT_EQ(fn(nullptr), RET_INVALID_PARM);
}

TEST_F(Sequencer, TheEngineRefusesAndKeepsItsCallbackState) {
  const size_t heap = routingtest::freeHeap();
  IspStartEngineHandle_t *h = init();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(soc_isp_peek(kIsp, 0xd00), 0x35u);  // mode 2, enabled
  Traces t;
  soc_isp_log_clear();
  // Device 16 and address 0 are turned down before any register is read or written, as the empty
  // access log shows.
  EXPECT_EQ(inTask([&] { return IspStartEngineStart(h, {16, 6, 0x1000, 0, 0}); }), RET_INVALID_PARM);
  EXPECT_EQ(inTask([&] { return IspStartEngineStart(h, {1, 6, 0, 0, 0}); }), RET_INVALID_PARM);
  EXPECT_TRUE(routingtest::accesses(kIsp).empty());
  EXPECT_EQ(inTask([&] { return IspStartEngineRegisterDev(h, 17, 1); }), RET_INVALID_PARM);
  EXPECT_EQ(inTask([&] { return IspStartEngineRegisterDev(h, 1, 17); }), RET_INVALID_PARM);
  EXPECT_EQ(inTask([&] { return IspStartEngineRegisterDev(h, 16, 1); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(inTask([&] { return IspStartEngineRegisterDev(h, 9, 1); }), RET_SUCCESS);
  // Device 9 has the second byte of 0xd18. Removing it clears the ratio half and leaves the device
  // number, hence 0x90 below.
  EXPECT_EQ(soc_isp_peek(kIsp, 0xd18) >> 8 & 0xff, 0x91u);
  EXPECT_EQ(inTask([&] { return IspStartEngineDeregisterDev(h, 9); }), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(kIsp, 0xd18) >> 8 & 0xff, 0x90u);
  auto cb = [](int, void *) {};
  // One callback at most: removing needs one in place, a null one is refused without taking the
  // place, and a second is refused until the first is removed.
  EXPECT_EQ(inTask([&] { return IspStartEngineDeregisterEventCb(h); }), RET_WRONG_STATE);
  EXPECT_EQ(inTask([&] { return IspStartEngineRegisterEventCb(h, nullptr, this); }), RET_INVALID_PARM);
  EXPECT_EQ(inTask([&] { return IspStartEngineRegisterEventCb(h, cb, this); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return IspStartEngineRegisterEventCb(h, cb, this); }), RET_BUSY);
  EXPECT_EQ(inTask([&] { return IspStartEngineDeregisterEventCb(h); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return IspStartEngineDeinit(h); }), RET_SUCCESS);
  EXPECT_EQ(soc_isp_peek(kIsp, 0xd00) & 0x1, 0u);
  EXPECT_EQ(routingtest::freeHeap(), heap);
}

TEST_F(Sequencer, StartedListsRunInStartOrderAndStayBusyUntilTheirFrameEnds) {
  IspStartEngineHandle_t *h = init();
  ASSERT_NE(h, nullptr);
  // The lists differ in the value for 0x1604, which tells in each frame which list has run.
  const uint32_t a = list(0, {{0x400, 0x1}, {0x1604, 0xa}});
  const uint32_t b = list(1, {{0x400, 0x1}, {0x1604, 0xb}});
  const uint32_t c = list(2, {{0x400, 0x1}, {0x1604, 0xc}});
  soc_isp_log_clear();
  // Device 3 first, then device 1, then device 3 again in its other buffer.
  ASSERT_EQ(inTask([&] { return IspStartEngineStart(h, {3, 3, a, 0x100, 0}); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return IspStartEngineStart(h, {1, 3, b, 0x100, 0}); }), RET_SUCCESS);
  // Accepted although device 3 has a list waiting, because each of its two buffers has its own
  // busy bit. The next start names the first buffer again and is refused.
  ASSERT_EQ(inTask([&] { return IspStartEngineStart(h, {3, 3, c, 0x100, 1}); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return IspStartEngineStart(h, {3, 3, c, 0x100, 0}); }), RET_BUSY);
  EXPECT_TRUE(fetched().empty());
  const uint32_t frames = soc_isp_frame_count(kIsp);
  // One list per frame, in the order of the starts: device 1 comes between the two lists of device
  // 3, so neither device numbers nor buffers decide.
  for (uint32_t expectA : {0xau, 0xbu, 0xcu}) {
    soc_isp_log_clear();
    ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
    const std::vector<Write> expect = {{0x400, 0x1}, {0x1604, expectA}};
    EXPECT_EQ(fetched(), expect);
  }
  EXPECT_EQ(soc_isp_frame_count(kIsp), frames + 3);
  // The start registers of device 3 buffer 0, device 1 buffer 0 and device 3 buffer 1. Their bit
  // 16 must have dropped, or the next start would be refused as busy.
  for (uint32_t reg : {0xd58u, 0xd38u, 0xd5cu}) EXPECT_EQ(soc_isp_peek(kIsp, reg) & 0x10000, 0u) << std::hex << reg;
  // Free again: a start in the first slot runs once more.
  ASSERT_EQ(inTask([&] { return IspStartEngineStart(h, {3, 3, a, 0x100, 0}); }), RET_SUCCESS);
  soc_isp_log_clear();
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  // Two writes: the closing pair ends the fetch and writes no register.
  EXPECT_EQ(fetched().size(), 2u);
  soc_isp_log_clear();
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  // A start is good for one run; a frame without a new start fetches nothing.
  EXPECT_TRUE(fetched().empty());
  EXPECT_EQ(inTask([&] { return IspStartEngineDeinit(h); }), RET_SUCCESS);
}

}  // namespace

// The ISP model's behaviour table, frame step, engines, command fetch, fault knobs and log
// filter, seen through the register bus as firmware would see them.
#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "soc/gic.h"
#include "soc_bus.h"
#include "soc_isp.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "isp_suite.h"

namespace {

constexpr unsigned kFrameIsp = 2;
constexpr uint32_t kRaw = 0x5C0, kMask = 0x5BC, kFetchRaw = 0x3D70;

class IspFrames : public IspSuite<kFrameIsp> {
 protected:
  void SetUp() override { soc_isp_reset(); }

  static uint32_t reg(uint32_t off) { return soc_isp_base(kFrameIsp) + off; }
  static bool line() {
    SocGicIrqView v = {};
    soc_gic_irq_view(soc_isp_irq_line(kFrameIsp, 0), &v);
    return v.line;
  }
  // Raw core status, then cleared.
  static uint32_t takeCore() {
    const uint32_t raw = rd(kRaw);
    wr(0x5C8, raw);
    return raw;
  }
};

// Each row kind as firmware sees it.
TEST_F(IspFrames, RowKindsBehaveAsTheirTableSays) {
  struct Case {
    const char *what;
    uint32_t offset, write, readBack;
  } cases[] = {
      {"read-back", 0x04F0, 0x12345678, 0x12345678},
      {"raw status is read only", 0x05C0, 0xFFFF, 0},
      {"masked status is read only", 0x05C4, 0xFFFF, 0},
      {"clear reads 0", 0x05C8, 0xFFFF, 0},
      {"trigger bits read back as 0", 0x0400, 0x701, 0x1},
      {"shadow copy is read only", 0x05A4, 7, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    wr(c.offset, c.write);
    EXPECT_EQ(rd(c.offset), c.readBack);
  }
}

TEST_F(IspFrames, ABusyBitStaysUntilItsEngineIsDone) {
  wr(SOC_ISP_FETCH_ADDR, shmPa(0));
  memset(shm(0), 0, 8);
  const uint32_t end[2] = {0x1000011A, 0};
  memcpy(shm(0), end, 8);
  wr(SOC_ISP_FETCH_COUNT, 0x10001);
  EXPECT_EQ(rd(SOC_ISP_FETCH_COUNT), 0x10001u);
  wr(SOC_ISP_FETCH_COUNT, 0);  // a write cannot end it
  EXPECT_EQ(rd(SOC_ISP_FETCH_COUNT) & 0x10000, 0x10000u);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_EQ(rd(SOC_ISP_FETCH_COUNT) & 0x10000, 0u);
}

TEST_F(IspFrames, EveryTableMemoryHasItsPortAndSize) {
  struct Case {
    uint32_t index, data, words;
  } cases[] = {{0x092c, 0x0930, 64},  {0x0934, 0x0938, 63}, {0x09b4, 0x09b8, 63},  {0x0a18, 0x0a1c, 129},
               {0x2970, 0x2974, 2048}, {0x326c, 0x3270, 64}, {0x327c, 0x3280, 63},  {0x3938, 0x393c, 65},
               {0x6150, 0x6154, 44},  {0x61b0, 0x61b4, 91}, {0x61d8, 0x61dc, 33},  {0x2204, 0x2214, 1122},
               {0x2208, 0x2218, 1122}, {0x2210, 0x2220, 1122}, {0x220c, 0x221c, 1122}};
  uint32_t out = 0;
  for (const Case &c : cases) {
    wr(c.index, c.words - 1);
    wr(c.data, 0xabc);
    wr(c.data, 0xdef);  // past the end: dropped
    ASSERT_EQ(soc_isp_table_read(kFrameIsp, c.data, c.words - 1, &out), 0) << std::hex << c.data;
    EXPECT_EQ(out, 0xabcu) << std::hex << c.data;
    EXPECT_EQ(soc_isp_table_read(kFrameIsp, c.data, c.words, &out), -EINVAL) << std::hex << c.data;
  }
  wr(0x2968, 0x0a02);  // the defect-pixel control is a plain register
  EXPECT_EQ(rd(0x2968), 0x0a02u);
}

TEST_F(IspFrames, ADataPortWalksItsTableMemory) {
  wr(0x2970, 5);
  for (uint32_t v : {11u, 22u, 33u}) wr(0x2974, v);
  uint32_t out = 0;
  for (uint32_t i = 0; i < 3; i++) {
    ASSERT_EQ(soc_isp_table_read(kFrameIsp, 0x2974, 5 + i, &out), 0);
    EXPECT_EQ(out, 11u * (i + 1));
  }
  ASSERT_EQ(soc_isp_table_read(kFrameIsp, 0x2974, 4, &out), 0);
  EXPECT_EQ(out, 0u);
  wr(0x2970, 6);
  EXPECT_EQ(rd(0x2974), 22u);  // reads move the index on as well
  EXPECT_EQ(rd(0x2974), 33u);
  EXPECT_EQ(soc_isp_peek(kFrameIsp, 0x2974), 0u);  // a peek does not
  EXPECT_EQ(soc_isp_table_read(kFrameIsp, 0x2974, 2048, &out), -EINVAL);
  EXPECT_EQ(soc_isp_table_read(kFrameIsp, 0x2970, 0, &out), -EINVAL);
  wr(0x2970, 2047);
  wr(0x2974, 1);
  wr(0x2974, 2);  // past the end: dropped
  ASSERT_EQ(soc_isp_table_read(kFrameIsp, 0x2974, 2047, &out), 0);
  EXPECT_EQ(out, 1u);
}

// A shadowed register follows at once while the ISP is off; while it runs, at the next frame
// start or on the immediate-update trigger.
TEST_F(IspFrames, ShadowsLatchAtTheirLatch) {
  wr(0x059C, 1920);
  EXPECT_EQ(rd(0x05AC), 1920u);  // ISP off: at once
  wr(SOC_ISP_CTRL, SOC_ISP_CTRL_ENABLE);
  wr(0x059C, 1280);
  EXPECT_EQ(rd(0x059C), 1280u);
  EXPECT_EQ(rd(0x05AC), 1920u);  // running: held
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_EQ(rd(0x05AC), 1280u);  // frame
  wr(0x059C, 640);
  EXPECT_EQ(rd(0x05AC), 1280u);
  wr(SOC_ISP_CTRL, SOC_ISP_CTRL_ENABLE | SOC_ISP_CTRL_CFG_UPD_NOW);
  EXPECT_EQ(rd(0x05AC), 640u);  // trigger
  EXPECT_EQ(rd(SOC_ISP_CTRL), SOC_ISP_CTRL_ENABLE);
}

// The lens-shading select: the half in use (status bit 1) follows at once while the ISP is
// off and at the end of the next frame while it runs, whatever the other bits written.
TEST_F(IspFrames, TheTableSelectReachesTheHalfInUseAtFrameEnd) {
  constexpr uint32_t kSelect = 0x2264, kStatus = 0x2268;
  EXPECT_EQ(rd(kStatus), 0u);
  wr(kSelect, 1);
  EXPECT_EQ(rd(kStatus), 2u);  // off: at once
  wr(kStatus, 0);
  EXPECT_EQ(rd(kStatus), 2u);  // read only
  wr(SOC_ISP_CTRL, SOC_ISP_CTRL_ENABLE);
  wr(kSelect, 0xfffffffe);
  EXPECT_EQ(rd(kSelect), 0xfffffffeu);
  EXPECT_EQ(rd(kStatus), 2u);  // running: held until the frame ends
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_EQ(rd(kStatus), 0u);
  wr(kSelect, 1);
  ASSERT_EQ(soc_isp_fault_no_frame_end(kFrameIsp, 1), 0);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_EQ(rd(kStatus), 0u);  // a frame without frame end switches nothing
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_EQ(rd(kStatus), 2u);
  // A capture count ending the ISP with this frame still switches at its end.
  wr(SOC_ISP_CAPTURE_COUNT, 1);
  wr(kSelect, 0);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_EQ(rd(SOC_ISP_CTRL) & SOC_ISP_CTRL_ENABLE, 0u);
  EXPECT_EQ(rd(kStatus), 0u);
}

// The two halves of a lens-shading port: a start word of 561 writes the second.
TEST_F(IspFrames, ALensShadingPortHoldsTwoHalves) {
  wr(0x2210, 0);
  wr(0x2220, 7);
  wr(0x2210, 561);
  wr(0x2220, 8);
  uint32_t out = 0;
  ASSERT_EQ(soc_isp_table_read(kFrameIsp, 0x2220, 0, &out), 0);
  EXPECT_EQ(out, 7u);
  ASSERT_EQ(soc_isp_table_read(kFrameIsp, 0x2220, 561, &out), 0);
  EXPECT_EQ(out, 8u);
  ASSERT_EQ(soc_isp_table_read(kFrameIsp, 0x221c, 561, &out), 0);
  EXPECT_EQ(out, 0u);  // table 3's port is its own
}

TEST_F(IspFrames, RunningFramesRaiseFrameInAndFrameEndOnTheLine) {
  wr(kMask, 0x23);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 3), 0);  // ISP off: no frames
  EXPECT_EQ(rd(kRaw), 0u);
  EXPECT_EQ(soc_isp_frame_count(kFrameIsp), 0u);
  wr(SOC_ISP_CTRL, SOC_ISP_CTRL_ENABLE);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_EQ(rd(kRaw), SOC_ISP_IRQ_FRAME_IN | SOC_ISP_IRQ_FRAME_END);
  EXPECT_TRUE(line());
  takeCore();
  EXPECT_FALSE(line());
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 99), 0);
  EXPECT_EQ(soc_isp_frame_count(kFrameIsp), 100u);
  EXPECT_EQ(soc_isp_frame(SOC_ISP_COUNT, 1), -EINVAL);
}

TEST_F(IspFrames, ACaptureCountEndsInIspOff) {
  wr(SOC_ISP_CAPTURE_COUNT, 3);
  wr(SOC_ISP_CTRL, SOC_ISP_CTRL_ENABLE | 0x10);
  std::vector<uint32_t> raws;
  for (int i = 0; i < 5; i++) {
    ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
    raws.push_back(takeCore());
  }
  const std::vector<uint32_t> want = {0x22, 0x22, 0x23, 0, 0};
  EXPECT_EQ(raws, want);
  EXPECT_EQ(soc_isp_frame_count(kFrameIsp), 3u);
  EXPECT_EQ(rd(SOC_ISP_CTRL), 0x10u);  // only the enable bit goes
}

TEST_F(IspFrames, ClearingTheEnableGivesIspOffAtTheNextStep) {
  wr(SOC_ISP_CTRL, SOC_ISP_CTRL_ENABLE);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 2), 0);
  takeCore();
  wr(SOC_ISP_CTRL, 0);
  EXPECT_EQ(rd(kRaw), 0u);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_EQ(takeCore(), SOC_ISP_IRQ_OFF);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_EQ(rd(kRaw), 0u);
  EXPECT_EQ(soc_isp_frame_count(kFrameIsp), 2u);
}

// Engines run per phase, in phase order, every step; removed engines no longer run.
struct Trail {
  std::vector<std::string> seen;
};
template <int Phase>
void note(SocIspStep *s, void *arg) {
  static const char *names[] = {"in", "latch", "engines", "end", "irq"};
  static_cast<Trail *>(arg)->seen.push_back(std::string(names[Phase]) + ":" + std::to_string(soc_isp_step_isp(s)) +
                                            ":" + std::to_string(soc_isp_step_frame(s)) + ":" +
                                            std::to_string(soc_isp_step_running(s)));
}

TEST_F(IspFrames, EnginesRunInPhaseOrder) {
  Trail t;
  const int ids[] = {
      soc_isp_engine_add(SOC_ISP_PHASE_INTERRUPTS, note<4>, &t), soc_isp_engine_add(SOC_ISP_PHASE_FRAME_END, note<3>, &t),
      soc_isp_engine_add(SOC_ISP_PHASE_ENGINES, note<2>, &t), soc_isp_engine_add(SOC_ISP_PHASE_SHADOW_LATCH, note<1>, &t),
      soc_isp_engine_add(SOC_ISP_PHASE_FRAME_IN, note<0>, &t)};
  for (int id : ids) ASSERT_GE(id, 0);
  wr(SOC_ISP_CTRL, SOC_ISP_CTRL_ENABLE);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  const std::vector<std::string> want = {"in:2:0:0", "latch:2:0:1", "engines:2:0:1", "end:2:1:1", "irq:2:1:1"};
  EXPECT_EQ(t.seen, want);
  for (int id : ids) EXPECT_EQ(soc_isp_engine_remove(id), 0);
  EXPECT_EQ(soc_isp_engine_remove(ids[0]), -ENOENT);
  t.seen.clear();
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_TRUE(t.seen.empty());
  EXPECT_EQ(soc_isp_engine_add(SOC_ISP_PHASE_COUNT, note<0>, &t), -EINVAL);
  EXPECT_EQ(soc_isp_engine_add(SOC_ISP_PHASE_FRAME_IN, nullptr, &t), -EINVAL);
}

// An engine's DMA goes through the checked accessor: outside SoC memory nothing is copied.
void dmaProbe(SocIspStep *s, void *arg) {
  auto *r = static_cast<std::vector<int> *>(arg);
  uint32_t v = 0xA5A5A5A5;
  r->push_back(soc_isp_step_dma_write(s, soc_memory_region(SOC_MEM_SHM)->pa + 64, &v, 4));
  r->push_back(soc_isp_step_dma_write(s, 0x10, &v, 4));
  r->push_back(soc_isp_step_dma_read(s, 0xFFFFFFF0u, &v, 32));
  const SocMemRegion *shm = soc_memory_region(SOC_MEM_SHM);
  r->push_back(soc_isp_step_dma_read(s, shm->pa + shm->size - 4, &v, 8));  // runs past the end
}

TEST_F(IspFrames, EngineDmaIsChecked) {
  std::vector<int> results;
  const int id = soc_isp_engine_add(SOC_ISP_PHASE_ENGINES, dmaProbe, &results);
  ASSERT_GE(id, 0);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  soc_isp_engine_remove(id);
  const std::vector<int> want = {0, -EFAULT, -EFAULT, -EFAULT};
  EXPECT_EQ(results, want);
  uint32_t v = 0;
  memcpy(&v, shm(64), 4);
  EXPECT_EQ(v, 0xA5A5A5A5u);
  EXPECT_EQ(soc_isp_engine_errors(kFrameIsp), 3u);
}

// ---- Command fetch ----

uint32_t writeEntry(uint32_t off) { return 0x08010000u | off; }

class IspFetch : public IspFrames {
 protected:
  void put(const std::vector<uint32_t> &words) {
    if (!words.empty()) memcpy(shm(0x100), words.data(), words.size() * 4);
  }
  void start(uint32_t count, uint32_t pa = 0) {
    wr(0x3D6C, 3);
    wr(SOC_ISP_FETCH_ADDR, pa ? pa : shmPa(0x100));
    wr(SOC_ISP_FETCH_COUNT, 0x10000 | count);
  }
  std::vector<SocIspAccess> fetched() {
    std::vector<SocIspAccess> v;
    for (size_t i = 0; i < soc_isp_access_count(); i++) {
      SocIspAccess a = {};
      soc_isp_access_entry(i, &a);
      if (a.source == SOC_ISP_BY_FETCH) v.push_back(a);
    }
    return v;
  }
};

TEST_F(IspFetch, ARunListIsAppliedInOrderThenFetchDone) {
  put({writeEntry(0x04F0), 1, 0x18000000, 0, writeEntry(0x04F0), 2, writeEntry(0x0538), 3, 0x1000011A, 0,
       writeEntry(0x053C), 4});
  start(6);
  EXPECT_EQ(rd(0x04F0), 0u);  // nothing before the step
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  const auto f = fetched();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].offset, 0x04F0u);
  EXPECT_EQ(f[0].value, 1u);
  EXPECT_EQ(f[1].value, 2u);
  EXPECT_EQ(f[2].offset, 0x0538u);
  EXPECT_EQ(rd(0x04F0), 2u);
  EXPECT_EQ(rd(0x053C), 0u);  // after the end entry
  EXPECT_EQ(rd(kFetchRaw), SOC_ISP_FETCH_DONE);
  EXPECT_TRUE(line());
  EXPECT_EQ(soc_isp_engine_errors(kFrameIsp), 0u);
}

TEST_F(IspFetch, AFetchedListConfiguresTheFrameItPrecedes) {
  wr(kMask, 0x2);
  put({writeEntry(0x059C), 800, writeEntry(SOC_ISP_CTRL), SOC_ISP_CTRL_ENABLE});
  start(2);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_EQ(rd(kRaw) & SOC_ISP_IRQ_FRAME_END, SOC_ISP_IRQ_FRAME_END);
  EXPECT_EQ(rd(0x05AC), 800u);
}

TEST_F(IspFetch, ABadEntryOrAddressStopsTheListWithAnError) {
  struct Case {
    const char *what;
    std::vector<uint32_t> list;
    uint32_t pa;  // 0: the list in SoC memory
    uint32_t applied;
  } cases[] = {
      {"unknown opcode", {writeEntry(0x04F0), 1, 0x28000000 | 0x04F4, 5, writeEntry(0x0538), 3}, 0, 1},
      {"word count 2", {writeEntry(0x04F0), 1, 0x08020000 | 0x04F4, 5}, 0, 1},
      {"unaligned offset", {0x08010000 | 0x04F2, 5}, 0, 0},
      {"outside SoC memory", {}, 0x1000, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    soc_isp_reset();
    put(c.list);
    start(static_cast<uint32_t>(c.list.size() / 2 + (c.list.empty() ? 4 : 0)), c.pa);
    ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
    EXPECT_EQ(fetched().size(), c.applied);
    EXPECT_EQ(rd(kFetchRaw), SOC_ISP_FETCH_ERROR);
    EXPECT_EQ(rd(SOC_ISP_FETCH_COUNT) & 0x10000, 0u);
    EXPECT_EQ(soc_isp_engine_errors(kFrameIsp), 1u);
  }
}

// A list whose count runs past the end of the memory: what lies inside is applied, up to an end
// entry or to the first entry outside.
TEST_F(IspFetch, AListRunningPastTheMemorysEndIsAppliedUpToItsEndOrTheEdge) {
  struct Case {
    const char *what;
    std::vector<uint32_t> list;  // the last words of the shared memory
    uint32_t applied, raw;
    unsigned errors;
  } cases[] = {
      {"end entry inside", {writeEntry(0x04F0), 7, 0x10000000, 0}, 1, SOC_ISP_FETCH_DONE, 0},
      {"no end entry", {writeEntry(0x04F0), 7, writeEntry(0x0538), 3}, 2, SOC_ISP_FETCH_ERROR, 1},
  };
  const SocMemRegion *mem = soc_memory_region(SOC_MEM_SHM);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    soc_isp_reset();
    const uint32_t at = mem->size - static_cast<uint32_t>(c.list.size() * 4);
    memcpy(shm(at), c.list.data(), c.list.size() * 4);
    start(6, shmPa(at));
    ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
    EXPECT_EQ(fetched().size(), c.applied);
    EXPECT_EQ(rd(0x04F0), 7u);
    EXPECT_EQ(rd(kFetchRaw), c.raw);
    EXPECT_EQ(soc_isp_engine_errors(kFrameIsp), c.errors);
  }
}

// ---- Fault knobs ----

TEST_F(IspFrames, GroupKnobsDropDelayAndRepeat) {
  struct Case {
    const char *what;
    SocIspFault fault;
    unsigned count, running;   // knob count; steps with the ISP on, of four
    std::vector<uint32_t> ends;  // frame-end bit after each step
  } cases[] = {
      {"drop two", SOC_ISP_FAULT_DROP, 2, 3, {0, 0, 2, 0}},
      {"delay two", SOC_ISP_FAULT_DELAY, 2, 1, {0, 0, 2, 0}},
      {"repeat", SOC_ISP_FAULT_REPEAT, 0, 1, {2, 2, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    soc_isp_reset();
    ASSERT_EQ(soc_isp_fault_group(kFrameIsp, SOC_ISP_STATUS, c.fault, SOC_ISP_IRQ_FRAME_END, c.count), 0);
    wr(SOC_ISP_CTRL, SOC_ISP_CTRL_ENABLE);
    std::vector<uint32_t> ends;
    for (unsigned i = 0; i < 4; i++) {
      if (i == c.running) wr(SOC_ISP_CTRL, 0);
      ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
      ends.push_back(takeCore() & SOC_ISP_IRQ_FRAME_END);
    }
    EXPECT_EQ(ends, c.ends);
  }
  EXPECT_EQ(soc_isp_fault_group(kFrameIsp, 0x5C0, SOC_ISP_FAULT_DROP, 1, 1), -EINVAL);
  EXPECT_EQ(soc_isp_fault_group(kFrameIsp, SOC_ISP_STATUS, SOC_ISP_FAULT_DROP, 1, 0), -EINVAL);
}

TEST_F(IspFrames, AStuckBitAndAFrameWithoutFrameEnd) {
  ASSERT_EQ(soc_isp_fault_stuck(kFrameIsp, 0x04F0, 0x1, 0x1), 0);
  wr(0x04F0, 0x10);
  EXPECT_EQ(rd(0x04F0), 0x11u);
  ASSERT_EQ(soc_isp_fault_stuck(kFrameIsp, 0x04F0, 0, 0), 0);
  EXPECT_EQ(rd(0x04F0), 0x10u);
  ASSERT_EQ(soc_isp_fault_stuck(kFrameIsp, SOC_ISP_CTRL, SOC_ISP_CTRL_ENABLE, 0), 0);  // cannot start
  wr(SOC_ISP_CTRL, SOC_ISP_CTRL_ENABLE);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_EQ(soc_isp_frame_count(kFrameIsp), 0u);
  ASSERT_EQ(soc_isp_fault_stuck(kFrameIsp, SOC_ISP_CTRL, 0, 0), 0);
  ASSERT_EQ(soc_isp_fault_no_frame_end(kFrameIsp, 1), 0);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_EQ(takeCore(), SOC_ISP_IRQ_FRAME_IN);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_EQ(takeCore(), SOC_ISP_IRQ_FRAME_IN | SOC_ISP_IRQ_FRAME_END);
  EXPECT_EQ(soc_isp_frame_count(kFrameIsp), 1u);
  EXPECT_EQ(soc_isp_fault_stuck(kFrameIsp, 0x04F2, 1, 1), -EINVAL);
}

// A safety fault comes at the end of its frame on the safety line; a stalled path writes
// nothing and raises its time-out only while both time-outs are on.
TEST_F(IspFrames, SafetyFaultsAndAStalledPath) {
  auto safetyLine = [] {
    SocGicIrqView v = {};
    soc_gic_irq_view(soc_isp_irq_line(kFrameIsp, 1), &v);
    return v.line;
  };
  wr(0x5BB8, ~0u);  // duplication mask
  wr(SOC_ISP_CTRL, SOC_ISP_CTRL_ENABLE);
  ASSERT_EQ(soc_isp_fault_safety(kFrameIsp, 0x5BC0, 2, 0x9), 0);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_EQ(rd(0x5BC0), 0u);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  EXPECT_EQ(rd(0x5BC0), 0x9u);
  EXPECT_TRUE(safetyLine());
  wr(0x5BC8, 0x9);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);  // once only
  EXPECT_EQ(rd(0x5BC0), 0u);
  EXPECT_FALSE(safetyLine());
  // Injected through each group's register, at once and without a frame; only unmasked bits show.
  struct Inject {
    uint32_t mask, status, bits;
  };
  const Inject injects[] = {{0x5B54, 0x5B5C, 0x1},  {0x5B68, 0x5B70, 0x80000000}, {0x5B7C, 0x5B84, 0x2},
                            {0x5B90, 0x5B98, 0x4},  {0x5BA4, 0x5BAC, 0x8},        {0x5C44, 0x5C4C, 0x10},
                            {0x5BB8, 0x5BC0, 0x20}, {0x5BCC, 0x5BD4, 0x40},       {0x5B40, 0x5B48, 0x4}};
  for (const Inject &i : injects) {
    SCOPED_TRACE(i.status);
    wr(i.mask, i.bits);
    wr(SOC_ISP_SAFETY_INJECT(i.status), i.bits | 0x100);
    EXPECT_EQ(rd(SOC_ISP_SAFETY_INJECT(i.status)), 0u);
    EXPECT_EQ(rd(i.status), i.bits);
    EXPECT_TRUE(safetyLine());
    wr(i.status + 8, ~0u);  // its clear register
    EXPECT_EQ(rd(i.status), 0u);
    EXPECT_FALSE(safetyLine());
  }
  for (uint32_t status : {0x5C4u, 0x16D0u, 0x5B5Du}) EXPECT_EQ(soc_isp_fault_safety(kFrameIsp, status, 1, 1), -EINVAL);
  EXPECT_EQ(soc_isp_fault_safety(kFrameIsp, 0x5B48, 1, 0), -EINVAL);
  EXPECT_EQ(soc_isp_fault_safety(SOC_ISP_COUNT, 0x5B48, 1, 1), -EINVAL);

  // Self path 1 into one plane; its time-out, then the global one.
  memset(shm(0x1000), 0, 64);
  wr(0x1440, shmPa(0x1000));
  wr(0x1444, 64);
  wr(0x144C, 16);
  wr(0x1454, 4);
  wr(0x1300, 0x8);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
  ASSERT_NE(rd(0x16C8) & 0x8, 0u);
  wr(0x16D8, ~0u);
  memset(shm(0x1000), 0, 64);
  wr(0x143C, 0xfffffffe);
  struct Case {
    uint32_t global;
    uint32_t fault;
  } cases[] = {{0, 0}, {0x800fffff, SOC_ISP_LEVEL1_TIMEOUT(1)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.global);
    wr(0x5B20, c.global);
    ASSERT_EQ(soc_isp_fault_mi_stall(kFrameIsp, 0x8, 1), 0);
    ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);
    EXPECT_EQ(rd(0x16C8) & 0x8, 0u);
    EXPECT_EQ(rd(0x5B44), c.fault);
    EXPECT_EQ(*reinterpret_cast<uint32_t *>(shm(0x1000)), 0u);
  }
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 1), 0);  // the stall is over
  EXPECT_NE(rd(0x16C8) & 0x8, 0u);
  EXPECT_EQ(soc_isp_fault_mi_stall(kFrameIsp, 0x4, 1), -EINVAL);
  EXPECT_EQ(soc_isp_fault_mi_stall(SOC_ISP_COUNT, 0x8, 1), -EINVAL);
}

TEST_F(IspFrames, TheLogFiltersByOffsetAndPauses) {
  soc_isp_log_filter(0x0400, 0x0500);
  wr(0x0100, 1);
  wr(0x0400, 0);
  wr(0x04FC, 2);
  wr(0x0500, 3);
  soc_isp_log_pause(1);
  wr(0x0404, 4);
  soc_isp_log_pause(0);
  (void)rd(0x0408);
  ASSERT_EQ(soc_isp_access_count(), 3u);
  SocIspAccess a = {};
  const uint32_t want[] = {0x0400, 0x04FC, 0x0408};
  for (size_t i = 0; i < 3; i++) {
    ASSERT_EQ(soc_isp_access_entry(i, &a), 0);
    EXPECT_EQ(a.offset, want[i]);
  }
  soc_isp_log_clear();
  EXPECT_EQ(soc_isp_access_count(), 0u);
  soc_isp_log_filter(0, 0);
  wr(0x0100, 1);
  EXPECT_EQ(soc_isp_access_count(), 1u);
}

// Timed mode steps frames on simulated time until stopped; the guard only bounds a hang.
TEST_F(IspFrames, TimedModeStepsFramesUntilStopped) {
  wr(SOC_ISP_CTRL, SOC_ISP_CTRL_ENABLE);
  ASSERT_EQ(soc_isp_run(kFrameIsp, 1000), 0);
  for (int i = 0; i < 20000 && soc_isp_frame_count(kFrameIsp) < 5; i++)
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  ASSERT_EQ(soc_isp_run(kFrameIsp, 0), 0);
  const uint32_t frames = soc_isp_frame_count(kFrameIsp);
  EXPECT_GE(frames, 5u);
  ASSERT_EQ(soc_isp_frame(kFrameIsp, 0), 0);
  EXPECT_EQ(soc_isp_frame_count(kFrameIsp), frames);
  EXPECT_EQ(soc_isp_run(SOC_ISP_COUNT, 10), -EINVAL);
}

}  // namespace

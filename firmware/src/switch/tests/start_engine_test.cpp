// The start-engine facade and the software engine on the models of core 9: binding, the
// refusals, the command-fetch start in its register order, and a run list fetched by the
// ISP model whose end comes back as event 1 through the HAL's interrupt chain.
#include <gtest/gtest.h>

#include <string.h>

#include <atomic>

#include "isp_start_engine_api.h"
#include "routing_fixture.h"
#include "switch_fixture.h"
#include "soc_memory.h"
#include "soc_testing.h"

namespace {

using haltest::eventually;
using haltest::inTask;
using routingtest::Traces;
using routingtest::Write;


struct Events {
  std::atomic<int> count{0};
  std::atomic<int> last{0};
  static void cb(int event, void *user) {
    auto *e = static_cast<Events *>(user);
    e->last.store(event);
    e->count.fetch_add(1);
  }
};

class StartEngine : public switchtest::OnIsp<4, SOC_MEM_MASK(SOC_MEM_SHM)> {
 protected:
  IspStartEngineHandle_t *init() {
    IspStartEngineConfig_t cfg = {nullptr, kIsp, hal_, ISP_START_ENGINE_SW, 2, 0};
    EXPECT_EQ(inTask([&] { return IspStartEngineInit(&cfg); }), RET_SUCCESS);
    return cfg.handle;
  }
  static SwIspStartEngineContext_t *sw(IspStartEngineHandle_t *h) {
    return static_cast<SwIspStartEngineContext_t *>(h->hPrivate);
  }
  // A run list in SoC memory.
  static uint32_t list(const std::vector<uint32_t> &words) {
    const uint32_t pa = soc_memory_region(SOC_MEM_SHM)->pa + 0x2000;
    memcpy(reinterpret_cast<void *>(uintptr_t{pa}), words.data(), words.size() * 4);
    return pa;
  }
};

TEST_F(StartEngine, TypesWithoutAnEngineFailAndLeaveNothing) {
  const size_t heap = routingtest::freeHeap();
  for (uint32_t type : {2u, 7u}) {
    SCOPED_TRACE(type);
    Traces t;
    IspStartEngineConfig_t cfg = {nullptr, kIsp, hal_, type, 2, 0};
    EXPECT_EQ(inTask([&] { return IspStartEngineInit(&cfg); }), RET_FAILURE);
    EXPECT_EQ(cfg.handle, nullptr);
    EXPECT_TRUE(t.has("The bind ops type is not supported"));
    EXPECT_EQ(routingtest::freeHeap(), heap);
  }
  EXPECT_EQ(IspStartEngineInit(nullptr), RET_NULL_POINTER);
}

TEST_F(StartEngine, RefusalsOfTheFacadeAndTheSoftwareEngine) {
  IspStartEngineHandle_t *h = init();
  ASSERT_NE(h, nullptr);
  IspStartEngineHandle_t noPrivate = {SwStartEngineGetOps(), nullptr};
  Events ev;
  soc_isp_log_clear();
  struct Case {
    const char *what;
    RESULT got, want;
  } cases[] = {
      {"register dev null", IspStartEngineRegisterDev(nullptr, 0, 1), RET_WRONG_HANDLE},
      {"register dev no private", IspStartEngineRegisterDev(&noPrivate, 0, 1), RET_NULL_POINTER},
      {"register dev 16", IspStartEngineRegisterDev(h, 16, 1), RET_SUCCESS},
      {"register dev 17", IspStartEngineRegisterDev(h, 17, 1), RET_INVALID_PARM},
      {"ratio 17", IspStartEngineRegisterDev(h, 1, 17), RET_INVALID_PARM},
      {"deregister dev 17", IspStartEngineDeregisterDev(h, 17), RET_INVALID_PARM},
      {"deregister callback in state 0", IspStartEngineDeregisterEventCb(h), RET_WRONG_STATE},
      {"null callback", IspStartEngineRegisterEventCb(h, nullptr, &ev), RET_INVALID_PARM},
      {"register callback", IspStartEngineRegisterEventCb(h, Events::cb, &ev), RET_SUCCESS},
      {"second callback", IspStartEngineRegisterEventCb(h, Events::cb, &ev), RET_BUSY},
      {"start dev 16", IspStartEngineStart(h, {16, 1, 0x1000, 0, 0}), RET_INVALID_PARM},
      {"start address 0", IspStartEngineStart(h, {1, 1, 0, 0, 0}), RET_INVALID_PARM},
      {"start no private", IspStartEngineStart(&noPrivate, {1, 1, 0x1000, 0, 0}), RET_NULL_POINTER},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(soc_isp_access_count(), 0u);  // no refusal touched the ISP
  EXPECT_EQ(sw(h)->state, SW_START_ENGINE_READY);
  // The fetch start's own limit is 16: the direct call takes what Start refuses.
  EXPECT_EQ(IspFeDMAStart(nullptr, {1, 1, 0x1000, 0, 0}), RET_WRONG_HANDLE);
  EXPECT_EQ(IspFeDMAStart(sw(h), {17, 1, 0x1000, 0, 0}), RET_INVALID_PARM);
  EXPECT_EQ(IspStartEngineDeregisterEventCb(h), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return IspStartEngineDeinit(h); }), RET_SUCCESS);
  EXPECT_EQ(IspStartEngineDeinit(nullptr), RET_WRONG_HANDLE);
}

// Start programs the fetch (0x3d64 last), the model fetches the list, and its end reaches the
// callback once with event 1; the engine is ready again.
TEST_F(StartEngine, ARunListIsFetchedAndItsEndReported) {
  const size_t heap = routingtest::freeHeap();
  IspStartEngineHandle_t *h = init();
  ASSERT_NE(h, nullptr);
  Events ev;
  ASSERT_EQ(IspStartEngineRegisterEventCb(h, Events::cb, &ev), RET_SUCCESS);
  const uint32_t pa = list({0x08010000 | 0x04F0, 0x1111, 0x08010000 | 0x04F4, 0x2222, 0x1000011A, 0});
  soc_reg_write32(soc_isp_base(kIsp) + 0x400, 0x80000000);
  soc_isp_log_clear();
  EXPECT_EQ(inTask([&] { return IspStartEngineStart(h, {3, 3, pa, 0xC000000, 1}); }), RET_SUCCESS);
  EXPECT_EQ(sw(h)->state, SW_START_ENGINE_RUNNING);
  EXPECT_EQ(routingtest::writes(kIsp), (std::vector<Write>{{0x0400, 0x80000006},
                                                           {0x3D60, 2},
                                                           {0x160C, 0xC000000},
                                                           {0x3D60, 3},
                                                           {0x3D6C, 1},
                                                           {0x3D68, pa},
                                                           {0x3D64, 0x10003}}));
  EXPECT_EQ(ev.count.load(), 0);
  ASSERT_EQ(soc_isp_frame(kIsp, 1), 0);
  ASSERT_TRUE(eventually([&] { return ev.count.load() == 1; }));
  EXPECT_EQ(ev.last.load(), ISP_START_ENGINE_EVENT_FETCH_DONE);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x04F0), 0x1111u);
  EXPECT_EQ(soc_isp_peek(kIsp, 0x04F4), 0x2222u);
  ASSERT_TRUE(eventually([&] { return inTask([&] { return sw(h)->state; }) == SW_START_ENGINE_READY; }));
  ASSERT_EQ(soc_isp_frame(kIsp, 3), 0);  // nothing more to fetch
  EXPECT_EQ(ev.count.load(), 1);
  // In a task: the fetch end's handler may still hold the engine's lock a moment after its
  // state was seen ready, and a host thread must not wait for it.
  EXPECT_EQ(inTask([&] { return IspStartEngineDeregisterEventCb(h); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return IspStartEngineDeinit(h); }), RET_SUCCESS);
  EXPECT_EQ(routingtest::freeHeap(), heap);
}

TEST_F(StartEngine, AnInterruptWithoutFetchDoneCallsNothing) {
  IspStartEngineHandle_t *h = init();
  ASSERT_NE(h, nullptr);
  Events ev;
  ASSERT_EQ(IspStartEngineRegisterEventCb(h, Events::cb, &ev), RET_SUCCESS);
  sw(h)->state = SW_START_ENGINE_RUNNING;
  EXPECT_EQ(inTask([&] { return HalEventGenerator(&sw(h)->irqCtx, 16, 0x2); }), RET_SUCCESS);
  EXPECT_EQ(ev.count.load(), 0);
  EXPECT_EQ(sw(h)->state, SW_START_ENGINE_RUNNING);
  EXPECT_EQ(SwStartEngineIrq(nullptr), RET_FAILURE);
  sw(h)->state = SW_START_ENGINE_READY;
  EXPECT_EQ(IspStartEngineDeregisterEventCb(h), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return IspStartEngineDeinit(h); }), RET_SUCCESS);
}

}  // namespace

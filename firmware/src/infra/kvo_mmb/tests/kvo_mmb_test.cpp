// The memory-block allocator over core 9's two regions, mapped from a scratch SoC memory
// file: best fit, splitting and merging, refusals, copies, maps and reference counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core_build_table.h"
#include "fw_addr.h"
#include "fw_console_capture.h"
#include "fw_death_test.h"
#include "kvo_mmb.h"
#include "rtos_host.h"
#include "soc_memory.h"
#include "soc_testing.h"
#include "trace.h"

namespace {

// Drives the allocator through its handle and reads the block lists directly to check splitting
// and merging. The SoC memory is attached once before the tests, so the fixed addresses can be
// accessed. Calls that reach the mutex run as a task through inTask; those refused earlier are
// made straight from the test. The fixture opens before each of its tests and expects a successful
// last close afterwards, so such a test must release every block it takes.
constexpr uint32_t kPriv = 0x1D0A6000, kPrivSize = 0xFFF000, kOpen = 0x1E0A5000, kOpenSize = 0x2000;

class CoreNineMemory : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_EQ(soc_memory_attach(file_.path().c_str(), SOC_MEM_MASK(SOC_MEM_CORE9)), 0); }

 private:
  soc_testing::ScratchMemoryFile file_;
};
// Registering during static initialisation puts the environment in place before the tests run.
// GoogleTest takes ownership of the object, so nothing here deletes it.
const auto *const kEnvironment = ::testing::AddGlobalTestEnvironment(new CoreNineMemory);

// Carries the result out through a captured local, so the callable must return a value whose type
// can be value-initialised. The captures are references, which relies on the task being finished
// when rtosRunAsTask returns.
template <class F>
auto inTask(F f) {
  decltype(f()) r{};
  rtosRunAsTask([&] { r = f(); });
  return r;
}

// Keeps the list order, so comparing the result also checks the sorting.
std::vector<std::pair<uint32_t, uint32_t>> blocks(const KvoMmbBlock_t *b) {
  std::vector<std::pair<uint32_t, uint32_t>> v;
  for (; b; b = b->next) v.emplace_back(b->address, b->size);
  return v;
}

class Mmb : public testing::Test {
 protected:
  KvoMmbHandle_t *h = nullptr;
  void SetUp() override {
    h = inTask([] { return KvoMmbOpen(); });
    ASSERT_NE(h, nullptr);
  }
  // Success from the close proves that both regions were whole again, and the null gMemCtx that no
  // reference was left over. A test that leaves a block in use therefore cannot use this fixture.
  void TearDown() override {
    if (h) {
      EXPECT_EQ(inTask([&] { return KvoMmbClose(h); }), RET_SUCCESS);
    }
    EXPECT_EQ(gMemCtx, nullptr);
  }
  // Passes no pAddress; tests that check the output variable call KvoMmbAlloc themselves.
  uint32_t alloc(uint32_t size, uint32_t type = KVO_MMB_MEM_PRIV) {
    return inTask([&] { return KvoMmbAlloc(h, size, nullptr, type); });
  }
  RESULT release(uint32_t address) {
    return inTask([&] { return KvoMmbFree(h, address); });
  }
  KvoMmbExt_t *priv() { return h->priv->ext; }
};

// Every core's regions lie in its part of the SoC memory file; the private allocator ends
// where the open region begins.
TEST_F(Mmb, TheRegionsLieInTheSocMemoryFileAndApart) {
  // The same index steps through the build table and the region ids from SOC_MEM_CORE6 on, so both
  // must keep the same core order.
  for (unsigned i = 0; i < 4; i++) {
    const corefirm::CoreBuildValues &v = corefirm::kCoreBuildTable[i];
    const SocMemRegion *r = soc_memory_region(static_cast<SocMemRegionId>(SOC_MEM_CORE6 + i));
    EXPECT_GE(v.priv_mem, r->pa);
    EXPECT_LE(uint64_t{v.priv_mem} + corefirm::kPrivMemSize, uint64_t{r->pa} + r->size) << v.core;
    // Both spans end at the same address, so the configured private span contains the open region
    // and the allocator has to cut it.
    EXPECT_EQ(v.open_region + corefirm::kOpenRegionSize, v.priv_mem + corefirm::kPrivMemSize) << v.core;
  }
  EXPECT_EQ(h->open->start, kOpen);
  EXPECT_EQ(h->open->size, kOpenSize);
  EXPECT_EQ(h->priv->start, kPriv);
  EXPECT_EQ(h->priv->size, kPrivSize);
  // The cut in numbers: 0x1D0A6000 + 0xFFF000 is 0x1E0A5000, the start of the open region.
  EXPECT_EQ(h->priv->start + h->priv->size, h->open->start);
  EXPECT_TRUE(soc_memory_contains(kPriv, kPrivSize + kOpenSize));
  // The whole private region can be had, and not a granule more: the open region is apart.
  EXPECT_EQ(alloc(kPrivSize), kPriv);
  // With private memory used up the request fails, although the open region still has 0x2000 free
  // bytes: there is no fallback between memory types.
  EXPECT_EQ(alloc(1), KVO_MMB_ALLOC_FAILED);
  EXPECT_EQ(alloc(1, KVO_MMB_MEM_OPEN), kOpen);
  EXPECT_EQ(release(kPriv), RET_SUCCESS);
  EXPECT_EQ(release(kOpen), RET_SUCCESS);
}

TEST_F(Mmb, SmallBlocksTakeWholeGranulesFromTheAlignedBase) {
  uint32_t out = 0;
  EXPECT_EQ(inTask([&] { return KvoMmbAlloc(h, 1, &out, KVO_MMB_MEM_PRIV); }), kPriv);
  EXPECT_EQ(out, kPriv);
  // The first byte took a whole granule, so the next block starts 4096 further on.
  EXPECT_EQ(alloc(1), kPriv + 4096);
  EXPECT_EQ(blocks(priv()->usedList), (std::vector<std::pair<uint32_t, uint32_t>>{{kPriv, 4096}, {kPriv + 4096, 4096}}));
  EXPECT_EQ(release(kPriv), RET_SUCCESS);
  EXPECT_EQ(release(kPriv + 4096), RET_SUCCESS);
}

// 4096, 8192 and 4096 bytes; the middle one freed; 4096 more come from the hole it left (the
// best fit, not the large tail), and the rest of the hole stays free.
TEST_F(Mmb, BestFitTakesTheSmallestHoleThatFits) {
  // From the region's start the blocks lie at 0, 0x1000 and 0x3000, and the free tail begins at
  // 0x4000.
  const uint32_t a = alloc(4096), b = alloc(8192), c = alloc(4096);
  EXPECT_EQ(b, a + 4096);
  EXPECT_EQ(c, b + 8192);
  EXPECT_EQ(release(b), RET_SUCCESS);
  // Two free blocks could serve this: the 8192-byte hole at b and the tail. The hole is smaller
  // and is split.
  EXPECT_EQ(alloc(4096), b);
  const auto freeBlocks = blocks(priv()->freeList);
  ASSERT_EQ(freeBlocks.size(), 2u);
  // The remaining 4096 bytes come first because the free list ascends by size.
  EXPECT_EQ(freeBlocks[0], std::make_pair(b + 4096, 4096u));
  EXPECT_EQ(freeBlocks[1].first, c + 4096);
  for (uint32_t x : {a, b, c}) EXPECT_EQ(release(x), RET_SUCCESS);
}

// Freeing the blocks in any order merges everything back into one free block, so the last
// close reports no block in use.
TEST(MmbMerge, EveryOrderOfFreesMergesBackIntoOneBlock) {
  // Starts sorted, which next_permutation needs to go through all six orders.
  std::array<int, 3> order = {0, 1, 2};
  do {
    SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
    // Each order gets a freshly created allocator, as the close at the end of the round drops the
    // last reference.
    KvoMmbHandle_t *h = inTask([] { return KvoMmbOpen(); });
    ASSERT_NE(h, nullptr);
    uint32_t addr[3];
    const uint32_t sizes[3] = {4096, 8192, 4096};
    for (int i = 0; i < 3; i++) addr[i] = inTask([&] { return KvoMmbAlloc(h, sizes[i], nullptr, KVO_MMB_MEM_PRIV); });
    for (int i : order) EXPECT_EQ(inTask([&] { return KvoMmbFree(h, addr[i]); }), RET_SUCCESS);
    // Looked at before the close, which frees the lists.
    EXPECT_EQ(blocks(h->priv->ext->freeList), (std::vector<std::pair<uint32_t, uint32_t>>{{kPriv, kPrivSize}}));
    EXPECT_EQ(h->priv->ext->usedList, nullptr);
    EXPECT_EQ(inTask([&] { return KvoMmbClose(h); }), RET_SUCCESS);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(MmbMerge, TheLastCloseWithABlockInUseReportsIt) {
  KvoMmbHandle_t *h = inTask([] { return KvoMmbOpen(); });
  ASSERT_NE(h, nullptr);
  // The 100 bytes occupy one granule of the open region and are left allocated on purpose.
  ASSERT_NE(inTask([&] { return KvoMmbAlloc(h, 100, nullptr, KVO_MMB_MEM_OPEN); }), KVO_MMB_ALLOC_FAILED);
  EXPECT_EQ(inTask([&] { return KvoMmbClose(h); }), RET_FAILURE);
  // The close reported a failure and still took the handle down.
  EXPECT_EQ(gMemCtx, nullptr);
}

TEST_F(Mmb, AllocationsTheRegionsCannotServeAreRefused) {
  const uint32_t saved = glb_level;
  // Lets error traces through so that the message can be checked; the old level is put back right
  // after.
  glb_level = TRACE_LEVEL_ERROR;
  // Discards earlier output, so the search below sees only what this refusal prints.
  fwtest::consoleTake();
  EXPECT_EQ(alloc(4096, 2), KVO_MMB_ALLOC_FAILED);
  EXPECT_NE(fwtest::consoleTake().find("Wrong memType: 2\n"), std::string::npos);
  glb_level = saved;
  EXPECT_EQ(alloc(0), KVO_MMB_ALLOC_FAILED);
  // One byte more than the region holds is refused by the size test, before any list is searched.
  EXPECT_EQ(alloc(kPrivSize + 1), KVO_MMB_ALLOC_FAILED);
  EXPECT_EQ(alloc(4097, KVO_MMB_MEM_OPEN), kOpen);  // two granules: the whole open region
  // A recognisable value, to show that a failed allocation leaves the output variable alone.
  uint32_t out = 0x1234;
  EXPECT_EQ(inTask([&] { return KvoMmbAlloc(h, 1, &out, KVO_MMB_MEM_OPEN); }), KVO_MMB_ALLOC_FAILED);
  EXPECT_EQ(out, 0x1234u);
  EXPECT_EQ(blocks(h->open->ext->freeList).size(), 0u);
  EXPECT_EQ(KvoMmbAlloc(nullptr, 1, nullptr, 0), KVO_MMB_ALLOC_FAILED);
  EXPECT_EQ(release(kOpen), RET_SUCCESS);
  EXPECT_EQ(release(0x1000), RET_FAILURE);  // in neither region
  EXPECT_EQ(release(kPriv + 4096), RET_INVALID_PARM);  // not a block
  // Address 0 lies in neither region, so the lookup refuses it before KvoMmbExtFree, which would
  // accept it, is reached.
  EXPECT_EQ(release(0), RET_FAILURE);
  EXPECT_EQ(KvoMmbFree(nullptr, kPriv), RET_NULL_POINTER);
}

// A copy may end exactly at the region's end; beyond it, or empty, it is refused.
TEST_F(Mmb, CopiesStayInsideTheirRegion) {
  // Reading and writing share their range check, so one expected result serves both.
  struct Case {
    uint32_t address, length;
    RESULT want;
  } cases[] = {
      {kPriv, 64, RET_SUCCESS},
      {kOpen + kOpenSize - 16, 16, RET_SUCCESS},
      {kPriv + kPrivSize - 8, 8, RET_SUCCESS},
      {kOpen + kOpenSize - 8, 16, RET_OUT_OF_RANGE},
      {kPriv + kPrivSize - 8, 16, RET_OUT_OF_RANGE},  // would run into the open region
      {kPriv, 0, RET_OUT_OF_RANGE},
      {kOpen + kOpenSize, 8, RET_FAILURE},
      {0x1000, 8, RET_FAILURE},
  };
  std::vector<uint8_t> in(64), out(64);
  // The 64 values all differ and none is 0, so a shifted or missing copy shows up against the
  // cleared output buffer.
  for (size_t i = 0; i < in.size(); i++) in[i] = static_cast<uint8_t>(i * 7 + 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.address << " " << c.length);
    std::fill(out.begin(), out.end(), 0);
    EXPECT_EQ(inTask([&] { return KvoMmbWrite(h, c.address, in.data(), c.length); }), c.want);
    EXPECT_EQ(inTask([&] { return KvoMmbRead(h, c.address, out.data(), c.length); }), c.want);
    if (c.want == RET_SUCCESS) {
      EXPECT_EQ(std::memcmp(out.data(), in.data(), c.length), 0);
      // Looks at the memory directly, since a write and a read that were wrong in the same way
      // would still agree with each other.
      EXPECT_EQ(std::memcmp(fw_ptr_from_addr(c.address), in.data(), c.length), 0);  // in SoC memory
    }
  }
  EXPECT_EQ(KvoMmbRead(nullptr, kPriv, out.data(), 8), RET_NULL_POINTER);
  EXPECT_EQ(KvoMmbWrite(h, kPriv, nullptr, 8), RET_NULL_POINTER);
}

TEST_F(Mmb, ALengthThatIsNotAMultipleOfEightIsFatal) {
  uint8_t buf[16];
  // The length test comes before any locking, so no task is needed here.
  EXPECT_FW_ASSERT(KvoMmbRead(h, kPriv, buf, 12), ".*kvo_mmb\\.cpp", "[0-9]+");
  EXPECT_FW_ASSERT(KvoMmbWrite(h, kPriv, buf, 12), ".*kvo_mmb\\.cpp", "[0-9]+");
}

TEST_F(Mmb, MapsCopyInAndWriteBackByMode) {
  constexpr uint32_t kAt = kPriv + 0x2000;
  auto fill = [&](uint8_t v) { std::memset(fw_ptr_from_addr(kAt), v, 100); };
  auto region = [&](size_t i) { return static_cast<uint8_t *>(fw_ptr_from_addr(kAt))[i]; };
  struct Case {
    uint32_t mode;
    bool readsIn, writesBack;
  } cases[] = {{KVO_MMB_MAP_READ_WRITE, true, true}, {KVO_MMB_MAP_READ, true, false}, {KVO_MMB_MAP_WRITE, false, true}};
  // Each round puts 0x11 in the region before mapping, 0x22 in the copy and 0x33 in the region
  // while mapped. After unmapping, 0x22 means the copy was written back and 0x33 that it was not.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode);
    fill(0x11);
    void *local = nullptr;
    ASSERT_EQ(inTask([&] { return KvoMmbMap(h, kAt, 99, c.mode, &local); }), RET_SUCCESS);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(fw_addr_from_ptr(local) % 512, 0u);
    auto *bytes = static_cast<uint8_t *>(local);
    if (c.readsIn) {
      // Index 98 is the last of the 99 bytes asked for.
      EXPECT_EQ(bytes[98], 0x11);
    }
    std::memset(bytes, 0x22, 104);  // the length rounded up to 8
    fill(0x33);
    EXPECT_EQ(inTask([&] { return KvoMmbUnMap(h, 0, local); }), RET_SUCCESS);
    EXPECT_EQ(region(0), c.writesBack ? 0x22 : 0x33);
    // Byte 99 lies past the requested length but inside the 104 bytes it rounds up to, so it is
    // written back as well.
    EXPECT_EQ(region(99), c.writesBack ? 0x22 : 0x33);
  }
  void *local = nullptr;
  // The mode is judged after the range, so the range has to be valid to get this result.
  EXPECT_EQ(inTask([&] { return KvoMmbMap(h, kAt, 8, 3, &local); }), RET_INVALID_PARM);
  EXPECT_EQ(inTask([&] { return KvoMmbMap(h, kAt, 0, 0, &local); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(inTask([&] { return KvoMmbMap(h, kOpen + kOpenSize - 8, 9, 0, &local); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(inTask([&] { return KvoMmbMap(h, 0x1000, 8, 0, &local); }), RET_FAILURE);
  EXPECT_EQ(KvoMmbMap(h, kAt, 8, 0, nullptr), RET_NULL_POINTER);
  EXPECT_EQ(KvoMmbUnMap(h, 0, nullptr), RET_NULL_POINTER);
  // None of the refused maps stored a pointer.
  EXPECT_EQ(local, nullptr);
  EXPECT_EQ(KvoMmbFlushCache(h, kAt, 64), RET_SUCCESS);
}

TEST_F(Mmb, OpensShareOneHandleAndTheLastCloseFreesIt) {
  KvoMmbHandle_t *again = inTask([] { return KvoMmbOpen(); });
  EXPECT_EQ(again, h);
  // One reference from the fixture and one from this test, counted in both regions.
  EXPECT_EQ(h->open->refCount, 2u);
  EXPECT_EQ(h->priv->refCount, 2u);
  EXPECT_EQ(inTask([&] { return KvoMmbClose(again); }), RET_SUCCESS);
  // The handle outlives the first close because the fixture's reference remains.
  EXPECT_EQ(gMemCtx, h);
  EXPECT_EQ(h->open->refCount, 1u);
  EXPECT_EQ(alloc(1), kPriv);  // still usable
  EXPECT_EQ(release(kPriv), RET_SUCCESS);
  EXPECT_EQ(KvoMmbClose(nullptr), RET_NULL_POINTER);
}

// Threads allocate and free at once; the lists stay whole.
TEST_F(Mmb, ConcurrentUsersLeaveTheListsWhole) {
  std::vector<std::thread> users;
  for (int t = 0; t < 4; t++) {
    users.emplace_back([&, t] {
      for (int i = 0; i < 20; i++) {
        // Sizes cycle through one, two and three granules, shifted per thread, so blocks of
        // different sizes are split and merged at the same time. Four threads hold at most 48 KiB
        // together, far below the region's size, so no allocation should fail.
        const uint32_t a = alloc(4096 * static_cast<uint32_t>(1 + (i + t) % 3));
        EXPECT_NE(a, KVO_MMB_ALLOC_FAILED);
        EXPECT_EQ(release(a), RET_SUCCESS);
      }
    });
  }
  for (std::thread &u : users) u.join();
  // Read without the mutex, which is fine once all threads have been joined. A single block of
  // full size shows that no record was lost or left unmerged.
  EXPECT_EQ(blocks(priv()->freeList), (std::vector<std::pair<uint32_t, uint32_t>>{{kPriv, kPrivSize}}));
}

}  // namespace

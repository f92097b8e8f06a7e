#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/personality.h>
#include <sys/wait.h>
#include <unistd.h>

#include "soc_memory.h"
#include "soc_testing.h"

namespace {

volatile uint32_t *word_at(uint32_t pa) { return reinterpret_cast<volatile uint32_t *>(static_cast<uintptr_t>(pa)); }

class SocMemory : public ::testing::Test {
 protected:
  void TearDown() override { soc_memory_detach(); }
  soc_testing::ScratchMemoryFile file_;
};

// Whether anything is mapped at pa (a no-replace probe that is undone at once).
bool mapped(uint32_t pa) {
  void *want = reinterpret_cast<void *>(static_cast<uintptr_t>(pa));
  void *got = mmap(want, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (got == want) munmap(got, 4096);
  return got != want;
}

TEST_F(SocMemory, CoresMapTheirOwnRegionsAndTheCommonOnes) {
  struct Case {
    unsigned core;
    uint32_t mask;
  };
  const uint32_t common = SOC_MEM_MASK(SOC_MEM_MBOX) | SOC_MEM_MASK(SOC_MEM_SHM);
  for (const Case &c : {Case{6, SOC_MEM_MASK(SOC_MEM_CORE6) | common}, Case{7, SOC_MEM_MASK(SOC_MEM_CORE7) | common},
                        Case{8, SOC_MEM_MASK(SOC_MEM_CORE8) | common}, Case{9, SOC_MEM_MASK(SOC_MEM_CORE9) | common},
                        Case{5, 0}, Case{10, 0}})
    EXPECT_EQ(soc_memory_regions_of_core(c.core), c.mask) << "core " << c.core;
  EXPECT_EQ(soc_memory_region(SOC_MEM_MBOX)->pa, 0x1E0A8000u);
  EXPECT_EQ(soc_memory_region(SOC_MEM_SHM)->pa + soc_memory_region(SOC_MEM_SHM)->size, 0x1E4E8000u);
  EXPECT_EQ(soc_memory_region(SOC_MEM_REGION_COUNT), nullptr);
}

// A second process maps the file on its own and sees and changes the same bytes, each
// region at its own place in the file.
TEST_F(SocMemory, TwoProcessesShareEveryRegion) {
  ASSERT_EQ(soc_memory_attach(file_.path().c_str(), SOC_MEM_ALL), 0);
  for (unsigned i = 0; i < SOC_MEM_REGION_COUNT; i++) *word_at(soc_memory_region(SocMemRegionId(i))->pa) = 0x100 + i;

  pid_t pid = fork();
  if (pid == 0) {
    soc_memory_detach();
    if (soc_memory_attach(file_.path().c_str(), SOC_MEM_ALL) != 0) _exit(2);
    for (unsigned i = 0; i < SOC_MEM_REGION_COUNT; i++) {
      const SocMemRegion *r = soc_memory_region(SocMemRegionId(i));
      if (*word_at(r->pa) != 0x100 + i) _exit(3);
      *word_at(r->pa + r->size - 4) = 0x200 + i;
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  for (unsigned i = 0; i < SOC_MEM_REGION_COUNT; i++) {
    const SocMemRegion *r = soc_memory_region(SocMemRegionId(i));
    EXPECT_EQ(*word_at(r->pa + r->size - 4), 0x200 + i) << r->name;
  }
}

// The device-state area is part of the same file: a second process sees what the first
// wrote; slices that do not fit, or an area never mapped, give nothing.
TEST_F(SocMemory, DeviceStateIsSharedToo) {
  EXPECT_EQ(soc_memory_device_state(0, 4), nullptr);
  ASSERT_EQ(soc_memory_attach(file_.path().c_str(), SOC_MEM_MASK(SOC_MEM_SHM)), 0);
  auto *word = static_cast<volatile uint32_t *>(soc_memory_device_state(SOC_DEVICE_STATE_SIZE - 4, 4));
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(soc_memory_device_state(SOC_DEVICE_STATE_SIZE - 4, 8), nullptr);
  EXPECT_EQ(soc_memory_device_state(0xFFFFFFFFu, 2), nullptr);
  *word = 0xC0FFEE;
  pid_t pid = fork();
  if (pid == 0) {
    soc_memory_detach();
    if (soc_memory_attach(file_.path().c_str(), SOC_MEM_MASK(SOC_MEM_MBOX)) != 0) _exit(2);
    auto *again = static_cast<volatile uint32_t *>(soc_memory_device_state(SOC_DEVICE_STATE_SIZE - 4, 4));
    if (*again != 0xC0FFEE) _exit(3);
    *again = 0xBEEF;
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(*word, 0xBEEFu);
}

TEST_F(SocMemory, AClashingMappingFailsAndLeavesNothingMapped) {
  const uint32_t shm = soc_memory_region(SOC_MEM_SHM)->pa;
  void *blocker = mmap(reinterpret_cast<void *>(uintptr_t{shm}), 4096, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  ASSERT_EQ(blocker, reinterpret_cast<void *>(uintptr_t{shm}));
  EXPECT_EQ(soc_memory_attach(file_.path().c_str(), SOC_MEM_ALL), -EEXIST);
  EXPECT_EQ(soc_memory_attached(), 0u);
  EXPECT_FALSE(mapped(soc_memory_region(SOC_MEM_CORE6)->pa));
  EXPECT_FALSE(mapped(soc_memory_region(SOC_MEM_MBOX)->pa));
  munmap(blocker, 4096);
}

// A memory device in place of the file (the guest maps /dev/mem): nothing is sized, every
// region still lands at its physical address, the device state is there; a device that
// cannot be mapped leaves nothing mapped. (/dev/zero maps at any offset but backs none of
// them, so its pages are not touched.)
TEST_F(SocMemory, MemoryDeviceInPlaceOfTheFile) {
  ASSERT_EQ(soc_memory_attach("/dev/zero", SOC_MEM_ALL), 0);
  EXPECT_EQ(soc_memory_attached(), uint32_t{SOC_MEM_ALL});
  for (unsigned i = 0; i < SOC_MEM_REGION_COUNT; i++)
    EXPECT_TRUE(mapped(soc_memory_region(SocMemRegionId(i))->pa)) << soc_memory_region(SocMemRegionId(i))->name;
  EXPECT_NE(soc_memory_device_state(SOC_DEVICE_STATE_IPI, 0x1000), nullptr);
  soc_memory_detach();
  EXPECT_EQ(soc_memory_attach("/dev/null", SOC_MEM_ALL), -ENODEV);
  EXPECT_EQ(soc_memory_attached(), 0u);
  EXPECT_FALSE(mapped(soc_memory_region(SOC_MEM_CORE6)->pa));
}

TEST_F(SocMemory, RefusesBadRequests) {
  EXPECT_EQ(soc_memory_attach("/dev/shm", SOC_MEM_ALL), -EISDIR);
  EXPECT_EQ(soc_memory_attach(file_.path().c_str(), 0), -EINVAL);
  EXPECT_EQ(soc_memory_attach(file_.path().c_str(), SOC_MEM_ALL + 1), -EINVAL);
  ASSERT_EQ(soc_memory_attach(file_.path().c_str(), soc_memory_regions_of_core(7)), 0);
  EXPECT_EQ(soc_memory_attach(file_.path().c_str(), SOC_MEM_ALL), -EBUSY);
  EXPECT_EQ(soc_memory_attached(), soc_memory_regions_of_core(7));
}

TEST_F(SocMemory, ContainsOnlyMappedRanges) {
  ASSERT_EQ(soc_memory_attach(file_.path().c_str(), soc_memory_regions_of_core(9)), 0);
  const SocMemRegion *own = soc_memory_region(SOC_MEM_CORE9);
  const SocMemRegion *mbox = soc_memory_region(SOC_MEM_MBOX);
  EXPECT_TRUE(soc_memory_contains(own->pa, own->size));
  EXPECT_TRUE(soc_memory_contains(mbox->pa + mbox->size - 4, 4));
  EXPECT_FALSE(soc_memory_contains(mbox->pa + mbox->size - 4, 8));  // runs past the region
  EXPECT_FALSE(soc_memory_contains(soc_memory_region(SOC_MEM_CORE6)->pa, 4));
}

// A program started with address randomisation runs itself again with the fixed layout and
// keeps the name it was started under (here a link's, neither "exe" nor the file's own).
TEST(SocProgramName, SurvivesTheRunWithTheFixedLayout) {
  soc_testing::ScratchDir dir;
  const std::string link = dir.path() + "/renamed_probe";
  ASSERT_EQ(symlink(SOC_NAME_PROBE, link.c_str()), 0) << strerror(errno);
  soc_testing::Child child(
      [](void *path) {
        // This test program runs with the fixed layout already, which its children inherit.
        const int persona = personality(0xFFFFFFFF);
        personality(static_cast<unsigned long>(persona) & ~static_cast<unsigned long>(ADDR_NO_RANDOMIZE));
        execl(static_cast<const char *>(path), "probe", nullptr);
      },
      const_cast<char *>(link.c_str()));
  ASSERT_TRUE(child.wait_for("\n")) << child.output();
  EXPECT_EQ(child.output(), "fixed 1 name renamed_probe\n");
  EXPECT_EQ(child.stop(0), 0);
}

}  // namespace

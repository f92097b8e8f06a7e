// The SoC memory file and its fixed mapping at the regions' physical addresses.
#include "soc_memory.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/personality.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace {

// Each core's calibration load area (0x28000) is followed by its private DMA memory
// (0x1001000); the mailbox area and the cores' shared area are common to all.
constexpr uint32_t kCorePrivateSpan = 0x28000 + 0x1001000;

constexpr SocMemRegion kRegions[SOC_MEM_REGION_COUNT] = {
    {"core6", 0x0F800000, kCorePrivateSpan, 0},
    {"core7", 0x1402A000, kCorePrivateSpan, 1ull * kCorePrivateSpan},
    {"core8", 0x18854000, kCorePrivateSpan, 2ull * kCorePrivateSpan},
    {"core9", 0x1D07E000, kCorePrivateSpan, 3ull * kCorePrivateSpan},
    {"mailbox", 0x1E0A8000, 0x400000, 4ull * kCorePrivateSpan},
    {"shared", 0x1E4A8000, 0x40000, 4ull * kCorePrivateSpan + 0x400000},
};

constexpr uint64_t kDeviceStateOffset = kRegions[SOC_MEM_SHM].file_offset + kRegions[SOC_MEM_SHM].size;
constexpr uint64_t kFileSize = kDeviceStateOffset + SOC_DEVICE_STATE_SIZE;
// In the guest the device state lies right after the shared area in physical memory, where
// the mailbox module looks for the IPI block's state.
constexpr uint64_t kDeviceStatePhys = uint64_t{kRegions[SOC_MEM_SHM].pa} + kRegions[SOC_MEM_SHM].size;
static_assert(kDeviceStatePhys == SOC_DEVICE_STATE_PA, "the device state follows the shared area");

constexpr bool regions_consistent() {
  uint64_t offset = 0;
  for (unsigned i = 0; i < SOC_MEM_REGION_COUNT; i++) {
    const SocMemRegion &r = kRegions[i];
    if (r.pa % 4096 || r.size % 4096 || r.file_offset != offset) return false;
    if (i > 0 && kRegions[i - 1].pa + uint64_t{kRegions[i - 1].size} > r.pa) return false;
    offset += r.size;
  }
  return true;
}
static_assert(regions_consistent(), "regions must be page aligned, ascending, disjoint and packed in the file");

// The kernel places the heap of a program linked without PIE anywhere in the gigabyte above
// the program, which takes in the SoC addresses. A process that maps SoC memory therefore
// runs with the fixed layout: the heap right after the program's data. Runs before the
// process's own initialisation; without the fixed layout, a clash is reported at mapping.
// The kernel names a process after the file it runs, "exe" here: the name the program was
// started under goes across the exec and is set again, so that ps, pgrep and top find it.
constexpr char kNameEnv[] = "TALVERN_SOC_PROGRAM_NAME";

__attribute__((constructor(101))) void run_with_fixed_layout(int, char **argv, char **) {
  const int persona = personality(0xFFFFFFFF);
  if (persona == -1 || !argv) return;
  if (persona & ADDR_NO_RANDOMIZE) {
    if (const char *name = getenv(kNameEnv)) {
      prctl(PR_SET_NAME, name);
      unsetenv(kNameEnv);  // not for the programs this one starts
    }
    return;
  }
  char name[16] = {};
  if (prctl(PR_GET_NAME, name) != 0 || setenv(kNameEnv, name, 1) != 0) return;
  if (personality(static_cast<unsigned long>(persona) | ADDR_NO_RANDOMIZE) != -1) {
    execv("/proc/self/exe", argv);
    personality(static_cast<unsigned long>(persona));  // exec failed: carry on as we are
  }
  unsetenv(kNameEnv);
}

// Attach and detach change these under the lock; readers take them without it, as every
// register access and DMA check does (a lock there is a contended one between a core's threads).
std::mutex attach_lock;
std::atomic<uint32_t> attached_mask{0};
std::atomic<void *> device_state{nullptr};

void unmap_all(uint32_t mask) {
  for (unsigned i = 0; i < SOC_MEM_REGION_COUNT; i++)
    if (mask & SOC_MEM_MASK(i))
      munmap(reinterpret_cast<void *>(static_cast<uintptr_t>(kRegions[i].pa)), kRegions[i].size);
}

int fail(const char *what, const char *path, int err) {
  fprintf(stderr, "soc: %s %s: %s\n", what, path, strerror(err));
  return -err;
}

}  // namespace

extern "C" const SocMemRegion *soc_memory_region(SocMemRegionId id) {
  return static_cast<unsigned>(id) < SOC_MEM_REGION_COUNT ? &kRegions[id] : nullptr;
}

extern "C" uint64_t soc_memory_file_size(void) { return kFileSize; }

extern "C" uint32_t soc_memory_regions_of_core(unsigned core) {
  if (core < 6 || core > 9) return 0;
  return SOC_MEM_MASK(SOC_MEM_CORE6 + (core - 6)) | SOC_MEM_MASK(SOC_MEM_MBOX) | SOC_MEM_MASK(SOC_MEM_SHM);
}

extern "C" int soc_memory_attach(const char *path, uint32_t region_mask) {
  std::lock_guard guard(attach_lock);
  if (!path) path = getenv(SOC_MEMORY_FILE_ENV);
  if (!path || !*path) path = SOC_MEMORY_FILE_DEFAULT;
  if (attached_mask) return fail("memory already mapped, cannot map", path, EBUSY);
  if (region_mask == 0 || (region_mask & ~SOC_MEM_ALL)) return fail("no valid regions to map from", path, EINVAL);

  int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return fail("cannot open", path, errno);
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int err = errno;
    close(fd);
    return fail("cannot stat", path, err);
  }
  // A memory device (the guest's /dev/mem) holds each region at its physical address; a
  // regular file holds them packed, as the table says.
  const bool physical = S_ISCHR(st.st_mode);
  if (!physical && !S_ISREG(st.st_mode)) {
    close(fd);
    return fail("neither a regular file nor a memory device:", path, EINVAL);
  }
  if (physical) {
    // Uncached: the guest kernel maps parts of the same memory write-combined (the ISP
    // driver's calibration area) or cached (the mailbox module), and a cached mapping here
    // would make its cache type conflict with the write-combined one.
    const int uncached = open(path, O_RDWR | O_CLOEXEC | O_DSYNC);
    if (uncached < 0) {
      int err = errno;
      close(fd);
      return fail("cannot open", path, err);
    }
    close(fd);
    fd = uncached;
  }
  // Processes starting together may all size a fresh file; they agree on the size.
  if (!physical && static_cast<uint64_t>(st.st_size) < kFileSize && ftruncate(fd, static_cast<off_t>(kFileSize)) != 0) {
    int err = errno;
    close(fd);
    return fail("cannot size", path, err);
  }

  uint32_t mapped = 0;
  for (unsigned i = 0; i < SOC_MEM_REGION_COUNT; i++) {
    if (!(region_mask & SOC_MEM_MASK(i))) continue;
    const SocMemRegion &r = kRegions[i];
    void *want = reinterpret_cast<void *>(static_cast<uintptr_t>(r.pa));
    void *got = mmap(want, r.size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED_NOREPLACE, fd,
                     static_cast<off_t>(physical ? uint64_t{r.pa} : r.file_offset));
    if (got != want) {
      // An old kernel ignores the no-replace flag and maps elsewhere: as bad as a clash.
      int err = got == MAP_FAILED ? errno : EEXIST;
      if (got != MAP_FAILED) munmap(got, r.size);
      unmap_all(mapped);
      close(fd);
      fprintf(stderr, "soc: cannot map region %s at 0x%08X (0x%X bytes) of %s: %s\n", r.name, r.pa, r.size, path,
              strerror(err));
      return -err;
    }
    mapped |= SOC_MEM_MASK(i);
  }
  void *state = mmap(nullptr, SOC_DEVICE_STATE_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd,
                     static_cast<off_t>(physical ? kDeviceStatePhys : kDeviceStateOffset));
  if (state == MAP_FAILED) {
    int err = errno;
    unmap_all(mapped);
    close(fd);
    return fail("cannot map the device state of", path, err);
  }
  close(fd);
  attached_mask = mapped;
  device_state = state;
  return 0;
}

extern "C" void soc_memory_detach(void) {
  std::lock_guard guard(attach_lock);
  const uint32_t mask = attached_mask.exchange(0);
  void *state = device_state.exchange(nullptr);
  unmap_all(mask);
  if (state) munmap(state, SOC_DEVICE_STATE_SIZE);
}

extern "C" void *soc_memory_device_state(uint32_t offset, uint32_t size) {
  void *state = device_state.load(std::memory_order_acquire);
  if (!state || uint64_t{offset} + size > SOC_DEVICE_STATE_SIZE) return nullptr;
  return static_cast<uint8_t *>(state) + offset;
}

extern "C" uint32_t soc_memory_attached(void) {
  return attached_mask.load(std::memory_order_acquire);
}

extern "C" bool soc_memory_contains(uint32_t pa, uint32_t len) {
  const uint32_t mask = soc_memory_attached();
  for (unsigned i = 0; i < SOC_MEM_REGION_COUNT; i++) {
    const SocMemRegion &r = kRegions[i];
    if ((mask & SOC_MEM_MASK(i)) && pa >= r.pa && uint64_t{pa} + len <= uint64_t{r.pa} + r.size) return true;
  }
  return false;
}

// Boot-status words of the system controller, one per cluster and core: bit 0 set means
// the core was started again with its memory kept. Clusters 0 to 4 have two cores each; the
// words of cores that do not exist (up to cluster 7, core 3) read 0, as a processor set to
// such an identity in a test still reads its word at start-up.
#include <errno.h>

#include <atomic>

#include "soc_bus.h"
#include "soc_host.h"

namespace {

constexpr uint32_t kBase = 0xEB588200;
constexpr uint32_t kClusterStride = 0x10000;
constexpr uint32_t kCoreStride = 0x4000;
constexpr uint32_t kClusters = 8;
constexpr uint32_t kCoresPerCluster = 4;

std::atomic<uint32_t> words[kClusters][kCoresPerCluster];

bool status_read(void *ctx, uint32_t offset, unsigned width, uint32_t *value) {
  if (offset != 0 || width != 4) return false;
  *value = static_cast<std::atomic<uint32_t> *>(ctx)->load();
  return true;
}

const SocDeviceOps kOps = {status_read, nullptr};

}  // namespace

extern "C" void soc_boot_status_set(uint32_t cluster, uint32_t core, uint32_t value) {
  if (cluster < kClusters && core < kCoresPerCluster) words[cluster][core] = value;
}

extern "C" int soc_boot_status_attach(void) {
  for (uint32_t cluster = 0; cluster < kClusters; cluster++)
    for (uint32_t core = 0; core < kCoresPerCluster; core++) {
      const SocDevice dev = {"boot-status", kBase + cluster * kClusterStride + core * kCoreStride, 4, &kOps,
                             &words[cluster][core]};
      int rc = soc_bus_attach(&dev);
      if (rc != 0 && rc != -EEXIST) return rc;
    }
  return 0;
}

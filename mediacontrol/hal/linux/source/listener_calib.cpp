// The calibration load. cam_load_calib is one pointer for the whole process, so loads of
// different ISPs are held apart by one lock from the mapping to the unmapping. The region is
// the one the driver exports for its ISP's core: a package naming any other range maps
// nothing.
#include <errno.h>
#include <string.h>
#include <sys/mman.h>

#include <mutex>

#include "hal_sys.h"
#include "listener.h"
#include "ovra_tesk_uapi.h"

namespace media_hal {

namespace {
std::mutex calibLock;
}

int load_calibration(MediaEntityAttr_s *entity, MediaPadAttr_s *pad, uint64_t addr, uint32_t len) {
  auto *ctx = static_cast<MediaIspEventDev_s *>(entity->EventModule.Private);
  const SysOps &os = sys();
  std::lock_guard hold(calibLock);
  ovra_calib_region region = {};
  region.fd = -1;
  if (os.ioctl(ctx->HalHandle.IspFd, OVRA_GET_CALIB_FD, &region) != 0 || region.fd < 0) {
    HAL_LOGE("%s calibration area not exported: %d %s", entity->DevName, errno, strerror(errno));
    return KVO_ERR_BADADDR;
  }
  int d = KVO_ERR_ILLEGAL_PARAM;
  if (region.addr != addr || region.size != len || len == 0) {
    HAL_LOGE("%s calibration at 0x%llx (%u bytes) is not the exported area 0x%llx (%llu bytes)", entity->DevName,
             static_cast<unsigned long long>(addr), len, static_cast<unsigned long long>(region.addr),
             static_cast<unsigned long long>(region.size));
  } else {
    void *map = os.mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_SHARED, region.fd, 0);
    if (map == MAP_FAILED) {
      HAL_LOGE("map failed %d %s\n", errno, strerror(errno));
      d = KVO_ERR_BADADDR;
    } else {
      cam_load_calib = static_cast<uint8_t *>(map);
      d = entity->EventModule.MediaEventProcess(pad, MEDIA_EID_LOAD_CALIB, nullptr);
      cam_load_calib = nullptr;
      os.munmap(map, len);
      if (d == 0)
        HAL_LOGI("%s load calib success\n", entity->DevName);
      else
        HAL_LOGI("%s load calibration failed\n", entity->DevName);
    }
  }
  os.close(region.fd);
  return d;
}

}  // namespace media_hal

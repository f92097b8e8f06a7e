// The sub-device's descriptors and the access routines offered to applications.
#include <errno.h>
#include <fcntl.h>
#include <linux/v4l2-subdev.h>
#include <string.h>
#include <sys/mman.h>

#include "hal_sys.h"
#include "listener.h"

namespace media_hal {
namespace {

// The exported routines find the HAL handle in the entity's event context, answer KVO_ERR_NULL_PTR
// without one, and turn their arguments into a driver request on IspFd. MediaIspHalCreate opens
// that descriptor; MediaIspHalDestroy gives it back together with the event buffer that the
// listener thread obtained and mapped. Of the ioctl calls here, only the allocation passes a
// failure on to the caller; the others answer 0 once the request has been issued.
struct ovra_plane {
  uint32_t dma_addr;
  uint32_t size;
};
struct ovra_buf {
  uint32_t pad;
  uint32_t index;
  uint32_t num_planes;
  ovra_plane planes[8];
};
struct ovra_ext_buf_info {
  uint8_t port;
  ovra_plane plane;
};
// The sizes are part of the request numbers below: three words and eight 8-byte planes make 76,
// the 0x4c in 0xc04c49c0, and 12 is the 0x0c in 0xc00c49c1. The plane sits at 4 because three
// padding bytes follow the port byte.
static_assert(sizeof(ovra_buf) == 76 && sizeof(ovra_ext_buf_info) == 12 && offsetof(ovra_ext_buf_info, plane) == 4);

constexpr unsigned long kBufDone = 0xc04c49c0;  // _IOWR('I', 0xc0, struct ovra_buf)
constexpr unsigned long kAllocBuf = 0xc00c49c1;  // _IOWR('I', 0xc1, struct ovra_ext_buf_info)
constexpr unsigned long kFreeBuf = 0xc00c49c2;  // _IOWR('I', 0xc2, struct ovra_ext_buf_info)

// Points into the context, so the result lives as long as the context does. Null stands for a
// missing entity as well as a missing context.
McIspHalHandle *hal_of(MediaEntityAttr_s *e) {
  auto *c = e ? static_cast<MediaIspEventDev_s *>(e->EventModule.Private) : nullptr;
  return c ? &c->HalHandle : nullptr;
}

}  // namespace
}  // namespace media_hal

using namespace media_hal;

extern "C" int MediaIspHalCreate(MediaEntityAttr_s *MediaEntity) {
  McIspHalHandle *h = hal_of(MediaEntity);
  if (!h) return KVO_ERR_NULL_PTR;
  h->IspFd = sys().open(MediaEntity->DevName, O_RDWR);
  // The failed value stays in the handle, and the listener's start then tries the open itself.
  if (h->IspFd < 1) {
    HAL_LOGE("open %s failed", MediaEntity->DevName);
    return 1;
  }
  HAL_LOGI("open %s DONE..!", MediaEntity->DevName);
  return 0;
}

// Each part is reset once released, so a second call finds nothing to do. The listener loop must
// have ended before, since it uses both the mapping and the descriptor.
extern "C" int MediaIspHalDestroy(MediaEntityAttr_s *MediaEntity) {
  McIspHalHandle *h = hal_of(MediaEntity);
  if (!h) return KVO_ERR_NULL_PTR;
  const SysOps &os = sys();
  HAL_LOGI("MediaIspHalDestroy called for %s", MediaEntity->DevName);
  if (h->EventShmPtr) {
    os.munmap(h->EventShmPtr, h->EventShmSize);
    h->EventShmPtr = nullptr;
    h->EventShmSize = 0;
  }
  // A zeroed handle holds 0 here, which must not be taken for an open descriptor and closed.
  if (h->EventShmFd > 0) {
    HAL_LOGI("Closing EventShmFd=%d for %s", h->EventShmFd, MediaEntity->DevName);
    os.close(h->EventShmFd);
    h->EventShmFd = -1;
    HAL_LOGI("EventShmFd closed successfully");
  }
  if (h->IspFd > 0) {
    HAL_LOGI("Closing IspFd=%d for %s", h->IspFd, MediaEntity->DevName);
    os.close(h->IspFd);
    h->IspFd = -1;
    HAL_LOGI("IspFd closed successfully");
  }
  return 0;
}

extern "C" int MediaIspHalSetFmt(MediaEntityAttr_s *MediaEntity, int Pad, MediaFmt *Format) {
  McIspHalHandle *h = hal_of(MediaEntity);
  if (!h || !Format) return KVO_ERR_NULL_PTR;
  v4l2_subdev_format f = {};
  // ACTIVE addresses the format the device works with, not a TRY format kept for the file handle.
  f.which = V4L2_SUBDEV_FORMAT_ACTIVE;
  f.pad = static_cast<uint32_t>(Pad);
  f.format.width = Format->Width;
  f.format.height = Format->Height;
  f.format.colorspace = Format->ColorSpace;
  f.format.quantization = static_cast<uint16_t>(Format->Quantization);
  // A fourcc without a code leaves the 0 from the initialiser in place.
  MediaHalFourccToCode(Format->PixelFormat, &f.format.code);
  // The exact fourcc beside the code, which several fourccs share.
  memcpy(reinterpret_cast<uint8_t *>(&f.format) + 28, &Format->PixelFormat, sizeof Format->PixelFormat);
  sys().ioctl(h->IspFd, VIDIOC_SUBDEV_S_FMT, &f);
  return 0;
}

extern "C" int MediaIspHalSetFrameRate(MediaEntityAttr_s *MediaEntity, int Pad, float *FrameRate) {
  McIspHalHandle *h = hal_of(MediaEntity);
  if (!h || !FrameRate) return KVO_ERR_NULL_PTR;
  v4l2_subdev_frame_interval fi = {};
  fi.pad = static_cast<uint32_t>(Pad);
  fi.interval.numerator = 1;
  // V4L2 wants seconds per frame, so 30.0 is sent as 1/30. The cast keeps whole frames only: 29.97
  // goes out as 1/29.
  fi.interval.denominator = static_cast<uint32_t>(*FrameRate);
  sys().ioctl(h->IspFd, VIDIOC_SUBDEV_S_FRAME_INTERVAL, &fi);
  return 0;
}

extern "C" int MediaIspHalBufDone(MediaEntityAttr_s *MediaEntity, int pad, MediaBuf *Buf) {
  McIspHalHandle *h = hal_of(MediaEntity);
  if (!h || !Buf) return KVO_ERR_NULL_PTR;
  ovra_buf b = {};
  b.pad = static_cast<uint32_t>(pad);
  b.index = Buf->Index;
  // The count also bounds the copy loop, so a record claiming 1000 planes cannot run past either
  // array.
  b.num_planes = Buf->NumPlanes < MEDIA_BUF_PLANES ? Buf->NumPlanes : MEDIA_BUF_PLANES;
  for (uint32_t i = 0; i < b.num_planes; i++) b.planes[i] = {Buf->Planes[i].DmaAddr, Buf->Planes[i].DmaSize};
  HAL_LOGI("%s Pad %d BufDone[%d] Dma 0x%x Size %d", MediaEntity->DevName, pad, Buf->Index, Buf->Planes[0].DmaAddr,
           Buf->Planes[0].DmaSize);
  sys().ioctl(h->IspFd, kBufDone, &b);
  return 0;
}

extern "C" int MediaIspHalAllocBuf(MediaEntityAttr_s *MediaEntity, int Port, MediaBuf *BufInfo) {
  McIspHalHandle *h = hal_of(MediaEntity);
  if (!h || !BufInfo) return KVO_ERR_NULL_PTR;
  ovra_ext_buf_info info = {};
  info.port = static_cast<uint8_t>(Port);
  // Only the size goes in; the driver puts the address into the same structure, which is why the
  // request is of the read-write kind. Plane 0 alone is used.
  info.plane.size = BufInfo->Planes[0].DmaSize;
  if (sys().ioctl(h->IspFd, kAllocBuf, &info) != 0) {
    HAL_LOGE("Port %d alloc dma buffer failed: %d %s\n", Port, errno, strerror(errno));
    return KVO_ERR_ILLEGAL_PARAM;
  }
  BufInfo->Planes[0].DmaAddr = info.plane.dma_addr;
  return 0;
}

extern "C" int MediaIspHalFreeBuf(MediaEntityAttr_s *MediaEntity, int Port, MediaBuf *BufInfo) {
  McIspHalHandle *h = hal_of(MediaEntity);
  if (!h || !BufInfo) return KVO_ERR_NULL_PTR;
  ovra_ext_buf_info info = {};
  info.port = static_cast<uint8_t>(Port);
  // The buffer is named by its address; the size field is sent as 0.
  info.plane.dma_addr = BufInfo->Planes[0].DmaAddr;
  HAL_LOGI("%s Port %d buffer free: Dma 0x%x Size %d", MediaEntity->DevName, Port, BufInfo->Planes[0].DmaAddr,
           BufInfo->Planes[0].DmaSize);
  sys().ioctl(h->IspFd, kFreeBuf, &info);
  return 0;
}

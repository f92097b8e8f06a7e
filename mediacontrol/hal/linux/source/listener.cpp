// The listener thread of one ISP sub-device: start (descriptors, the serving core's mailbox,
// subscriptions), then one event at a time until the creator's destroy stops it.
#include <errno.h>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <mutex>

#include "hal_sys.h"
#include "listener.h"
#include "mailbox_user.h"
#include "ovra_tesk_uapi.h"

namespace media_hal {
namespace {

// The thread entry takes the event context out of the entity and lets start fill its handle step
// by step: device descriptor, event buffer descriptor, ISP and RPU numbers, mailbox,
// subscriptions. After that serve polls for one V4L2 event at a time, maps the shared package at
// the first one, has dispatch work on it, and writes the result and the ack flag back into the
// same package before the ack ioctl. The status in the context ties the two together: a failed
// start leaves EXCEPTION there, and serve runs only while it reads RUNNING.
constexpr int kPollMs = 100;  // bounds how long a stop request waits

MediaIspEventDev_s *context_of(MediaEntityAttr_s *e) {
  return e ? static_cast<MediaIspEventDev_s *>(e->EventModule.Private) : nullptr;
}

void unsubscribe(int fd, uint32_t id) {
  v4l2_event_subscription sub = {};
  sub.type = OVRA_EVENT_TYPE;
  sub.id = id;
  sys().ioctl(fd, VIDIOC_UNSUBSCRIBE_EVENT, &sub);
}

// Descriptors gained before a failure stay in the handle, where MediaIspHalDestroy finds them;
// only the mailbox step calls it from here.
bool start(MediaEntityAttr_s *e, MediaIspEventDev_s *c) {
  const SysOps &os = sys();
  McIspHalHandle &h = c->HalHandle;
  // The descriptor MediaIspHalCreate opened serves; another would leak it.
  if (h.IspFd < 1) h.IspFd = os.open(e->DevName, O_RDWR);
  // A zeroed handle and a failed open (-1) must both count as not open, hence the test against 1
  // and not 0.
  if (h.IspFd < 1) {
    HAL_LOGE("open %s failed: %s", e->DevName, strerror(errno));
    return false;
  }
  uint32_t shmFd = 0;
  const int rc = os.ioctl(h.IspFd, OVRA_GET_EVENT_SHM_FD, &shmFd);
  h.EventShmFd = static_cast<int>(shmFd);
  if (rc != 0 || h.EventShmFd < 0) {
    HAL_LOGE("OVRA_GET_EVENT_SHM_FD failed: %d, fd=%d", errno, h.EventShmFd);
    return false;
  }
  HAL_LOGD("Got DMA-BUF EventShmFd = %d", h.EventShmFd);
  // The null pointer is what makes serve map the buffer at its first event; the size is known only
  // once that event names it.
  h.EventShmPtr = nullptr;
  h.EventShmSize = 0;
  isp_rpu rpu = {};
  if (os.ioctl(h.IspFd, OVRA_GET_RPU_ID, &rpu) != 0) {
    HAL_LOGE("get RPU ID failed %d %s\n", errno, strerror(errno));
    return false;
  }
  // The number comes from the driver and indexes map_media_to_mbox below, so it is checked first.
  if (rpu.isp >= MAILBOX_ISP_COUNT) {
    HAL_LOGE("%s: isp %u beyond the %d ISPs of the mailbox table", e->Name, rpu.isp, MAILBOX_ISP_COUNT);
    return false;
  }
  c->DevId = static_cast<int>(rpu.isp);
  // dispatch reads this: a non-zero mode makes the stream, interval and calibration events answer
  // 0 without the hook.
  c->io_mode = rpu.io_mode;
  HAL_LOGI("%s recevied RPU-ID %d for isp:%d, \n", "MediaIspHalEventListenThread", rpu.rpu, rpu.isp);
  map_media_to_mbox[c->DevId] = static_cast<int>(rpu.rpu);
  const int mb = MailBoxInit(c->DevId);
  if (mb != 0) {
    HAL_LOGE("%s init mailbox for isp %s failed %d", "MediaIspHalEventListenThread", e->Name, mb);
    MediaIspHalDestroy(e);
    return false;
  }
  for (uint32_t id = 0; id < OVRA_EVENT_MAX; id++) {
    v4l2_event_subscription sub = {};
    sub.type = OVRA_EVENT_TYPE;
    sub.id = id;
    if (os.ioctl(h.IspFd, VIDIOC_SUBSCRIBE_EVENT, &sub) < 0) {
      HAL_LOGE("Subscribe ovra event %d failed", id);
      return false;
    }
  }
  return true;
}

// The package mapped at the first event; false when this event cannot be served at all.
bool map_package(McIspHalHandle &h, uint32_t shmSize) {
  const SysOps &os = sys();
  // The size the event names must fit the exported buffer: a larger mapping would reach past it.
  const off_t exported = os.lseek(h.EventShmFd, 0, SEEK_END);
  // With 65536 bytes exported, a named size of 65536 passes and 65537 is dropped. A negative
  // answer from lseek leaves only the lower bound.
  if (shmSize < OVRA_PKG_DATA || (exported >= 0 && shmSize > static_cast<uint64_t>(exported))) {
    HAL_LOGE("event buffer of %u bytes named, %lld exported: event dropped", shmSize, static_cast<long long>(exported));
    return false;
  }
  void *p = os.mmap(nullptr, shmSize, PROT_READ | PROT_WRITE, MAP_SHARED, h.EventShmFd, 0);
  if (p == MAP_FAILED) {
    HAL_LOGE("Failed to mmap event_shm: %d %s, fd=%d, size=%u", errno, strerror(errno), h.EventShmFd, shmSize);
    return false;
  }
  // Set only after a successful mapping, so a failed one is tried again at the next event.
  h.EventShmPtr = p;
  h.EventShmSize = shmSize;
  HAL_LOGD("event_shm mapped once at %p, size=%u", p, shmSize);
  return true;
}

void serve(MediaEntityAttr_s *e, MediaIspEventDev_s *c, std::mutex &eventLock) {
  const SysOps &os = sys();
  McIspHalHandle &h = c->HalHandle;
  while (MediaThreadStatusGet(c) == MEDIA_THREAD_RUNNING) {
    pollfd p = {h.IspFd, POLLIN | POLLPRI, 0};
    // A timeout (0) and an error (-1) both go back to the status check.
    if (os.poll(&p, 1, kPollMs) <= 0) continue;
    v4l2_event ev = {};
    if (os.ioctl(h.IspFd, VIDIOC_DQEVENT, &ev) < 0 || ev.type != OVRA_EVENT_TYPE) continue;
    EventHead head = {ev.id, get_u32(ev.u.data, 0), get_u32(ev.u.data, 16)};
    if (!h.EventShmPtr && !map_package(h, head.shmSize)) continue;  // unanswered: the driver times out
    auto *pkg = static_cast<uint8_t *>(h.EventShmPtr);
    int d;
    {
      std::lock_guard hold(eventLock);
      // The mapping keeps the size of the first event. If that was 4096, a later event naming 8192
      // is refused but still answered, while a smaller one is served with the mapped size as its
      // limit.
      if (head.shmSize > h.EventShmSize) {
        HAL_LOGE("event %u names a buffer of %u bytes, %u mapped", head.id, head.shmSize, h.EventShmSize);
        d = KVO_ERR_ILLEGAL_PARAM;
      } else {
        d = dispatch(e, head, pkg, h.EventShmSize);
      }
    }
    const int32_t result = d;
    // Result and flag go in before the ioctl, which tells the driver that the package is answered
    // and points it at the package's own sequence field.
    memcpy(pkg + OVRA_PKG_RESULT, &result, sizeof result);
    pkg[OVRA_PKG_ACK] = 1;
    os.ioctl(h.IspFd, OVRA_EVENT_ACK, pkg + OVRA_PKG_SEQ);
  }
  for (uint32_t id = 0; id < OVRA_EVENT_MAX; id++) unsubscribe(h.IspFd, id);
}

}  // namespace
}  // namespace media_hal

using namespace media_hal;

extern "C" void *MediaIspHalEventListenThread(void *Param) {
  pthread_setname_np(pthread_self(), "Media_Thread");
  auto *e = static_cast<MediaEntityAttr_s *>(Param);
  MediaIspEventDev_s *c = context_of(e);
  if (!c) return nullptr;
  std::mutex eventLock;  // around every dispatch
  if (!start(e, c)) {
    MediaThreadStatusSet(c, MEDIA_THREAD_EXCEPTION);
    return nullptr;
  }
  // Must come before serve, whose loop would otherwise end at once.
  MediaThreadStatusSet(c, MEDIA_THREAD_RUNNING);
  serve(e, c, eventLock);
  return nullptr;
}

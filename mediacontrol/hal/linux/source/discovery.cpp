// Media-controller discovery: the media device node, its entities with their device nodes,
// pads and links.
#include "discovery.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/media.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "hal_sys.h"
#include "media_hal.h"

#define MDEV_TAG "MEDIA_DEVICE_HAL"
#define MDEV_LOGE(...) MEDIA_LOGE(MDEV_TAG, __VA_ARGS__)

namespace media_hal {

// Only the part after the last slash counts, so "dvb" in a directory name has no effect.
// "../../video4linux/v4l-subdev3" gives "/dev/v4l-subdev3". For "../dvb0.frontend0" the dot
// becomes a slash and the leading "dvb" is cut, giving "/dev/dvb/adapter0/frontend0". *node is
// written only on success.
bool node_from_link(const std::string &link, std::string *node) {
  const size_t slash = link.rfind('/');
  if (slash == std::string::npos) return false;
  std::string name = link.substr(slash + 1);
  if (name.find("dvb") == std::string::npos) {
    *node = "/dev/" + name;
    return true;
  }
  if (name.compare(0, 3, "dvb") != 0) return false;
  const size_t dot = name.find('.', 3);
  if (dot == std::string::npos) return false;
  name[dot] = '/';
  *node = "/dev/dvb/adapter" + name.substr(3);
  return true;
}

std::string sysfs_root() {
  const char *v = getenv("TALVERN_SYSFS_ROOT");
  // A variable that is set but empty counts as unset.
  return v && *v ? v : "/sys";
}

namespace {

using Hold = OsMutexHold;

// Steps back from the embedded List member to the entity holding it. The pool's own head is not
// inside an entity, so loops must stop before passing it here.
MediaEntityAttr_s *entity_of(ListHead_s *node) {
  return reinterpret_cast<MediaEntityAttr_s *>(reinterpret_cast<char *>(node) - offsetof(MediaEntityAttr_s, List));
}

void free_entity(MediaEntityAttr_s *e) {
  os_free(e->Pads);
  os_free(e);
}

// A request for 0 bytes is raised to 1, so an entity without pads still gets a non-null Pads and
// null can only mean that memory ran out.
void *zalloc(size_t n) {
  void *p = os_malloc(static_cast<unsigned>(n ? n : 1));
  if (p) os_memset(p, 0, static_cast<unsigned>(n ? n : 1));
  return p;
}

// The entity's device node, checked against its device number; 0, or 9 when unresolved.
int resolve_node(MediaEntityAttr_s *e, const media_entity_desc &d) {
  const std::string link = sysfs_root() + "/dev/char/" + std::to_string(d.dev.major) + ":" + std::to_string(d.dev.minor);
  char text[1024];
  const ssize_t n = readlink(link.c_str(), text, sizeof text - 1);
  if (n < 0) return KVO_ERR_NOT_SUPPORT;
  // readlink writes no terminator, which is why it was offered one byte less than the buffer
  // holds.
  text[n] = '\0';
  std::string node;
  if (!node_from_link(text, &node)) return KVO_ERR_NOT_SUPPORT;
  struct stat st;
  if (stat(node.c_str(), &st) != 0) return KVO_ERR_NOT_SUPPORT;
  // The path was built from a name alone, so the node there may belong to another device. On a
  // mismatch DevName stays empty, as zalloc left it, and the entity is still kept.
  if (major(st.st_rdev) == d.dev.major && minor(st.st_rdev) == d.dev.minor) {
    memcpy(e->DevName, node.c_str(), std::min(node.size(), sizeof e->DevName - 1));
  }
  return 0;
}

// Takes no lock itself; the caller holds the device mutex while the list is walked.
MediaEntityAttr_s *find(MediaDeviceAttr_s *d, uint32_t id) {
  for (ListHead_s *n = d->EntitiesPool.Next; n != &d->EntitiesPool; n = n->Next)
    if (entity_of(n)->Id == id) return entity_of(n);
  return nullptr;
}

}  // namespace
}  // namespace media_hal

using namespace media_hal;

// DevId must be set beforehand: 2 opens "/dev/media2". The info query only proves that the node
// answers as a media device, its result being dropped. HalHandle is set as the last step, so a
// failed call leaves no descriptor open and the old handle value in place.
extern "C" int MediaDeviceHalCreate(MediaDeviceAttr_s *MediaDev) {
  if (!MediaDev) return KVO_ERR_NULL_PTR;
  const SysOps &os = sys();
  snprintf(MediaDev->DevName, sizeof MediaDev->DevName, "/dev/media%d", MediaDev->DevId);
  const int fd = os.open(MediaDev->DevName, O_RDWR);
  if (fd < 0) {
    MDEV_LOGE("open %s error", MediaDev->DevName);
    return 1;
  }
  media_device_info info = {};
  if (os.ioctl(fd, MEDIA_IOC_DEVICE_INFO, &info) < 0) {
    MDEV_LOGE("Get media device info error %s!", strerror(errno));
    os.close(fd);
    return KVO_ERR_ILLEGAL_PARAM;
  }
  auto *h = static_cast<McMediaHalHandle *>(os_malloc(sizeof(McMediaHalHandle)));
  if (!h) {
    MDEV_LOGE("%s alloc media hal handle error", MediaDev->DevName);
    os.close(fd);
    return KVO_ERR_NOMEM;
  }
  h->MediaFd = fd;
  MediaDev->HalHandle = h;
  return 0;
}

extern "C" int MediaDeviceHalRelease(MediaDeviceAttr_s *MediaDev) {
  // A second release finds the handle null and does nothing.
  if (!MediaDev || !MediaDev->HalHandle) return 0;
  if (MediaDev->HalHandle->MediaFd > 0) sys().close(MediaDev->HalHandle->MediaFd);
  os_free(MediaDev->HalHandle);
  MediaDev->HalHandle = nullptr;
  return 0;
}

// EntitiesPool must already be a circular list, an empty one pointing at itself. On an error the
// entities linked so far stay in the pool, for MediaDeviceHalDestroyEntities to free.
extern "C" int MediaDeviceHalCreateEntities(MediaDeviceAttr_s *MediaDev) {
  if (!MediaDev || !MediaDev->HalHandle) return KVO_ERR_NULL_PTR;
  uint32_t next = 0;
  for (;;) {
    media_entity_desc d = {};
    // The flag asks for the first entity whose id is above next. With ids 1 and 5, asking from 0
    // gives 1, from 1 gives 5, and from 5 fails, which is the normal end of the loop.
    d.id = next | MEDIA_ENT_ID_FLAG_NEXT;
    if (sys().ioctl(MediaDev->HalHandle->MediaFd, MEDIA_IOC_ENUM_ENTITIES, &d) < 0) return 0;
    auto *e = static_cast<MediaEntityAttr_s *>(zalloc(sizeof(MediaEntityAttr_s)));
    if (!e) return KVO_ERR_NOMEM;
    e->MediaDev = MediaDev;
    memcpy(e->Name, d.name, strnlen(d.name, sizeof e->Name - 1));
    const int rc = resolve_node(e, d);
    if (rc) {
      os_free(e);
      return rc;
    }
    e->Id = d.id;
    e->LinksCount = d.links;
    e->PadsCount = d.pads;
    e->Pads = static_cast<MediaPadAttr_s *>(zalloc(sizeof(MediaPadAttr_s) * e->PadsCount));
    if (!e->Pads) {
      os_free(e);
      return KVO_ERR_NOMEM;
    }
    {
      // The entity is filled in before it is linked at the tail, so a holder of the mutex sees
      // only complete entries, in the order the kernel listed them.
      Hold g(MediaDev->mutex);
      ListHead_s &head = MediaDev->EntitiesPool;
      e->List.Prev = head.Prev;
      e->List.Next = &head;
      head.Prev->Next = &e->List;
      head.Prev = &e->List;
    }
    // An id that does not grow would enumerate for ever.
    if (d.id <= next && next != 0) return 0;
    next = d.id;
  }
}

extern "C" int MediaDeviceHalDestroyEntities(MediaDeviceAttr_s *MediaDev) {
  if (!MediaDev) return KVO_ERR_NULL_PTR;
  Hold g(MediaDev->mutex);
  ListHead_s &head = MediaDev->EntitiesPool;
  while (head.Next != &head) {
    ListHead_s *n = head.Next;
    // The node is unlinked before it is freed, so the head stays a valid list at each step and
    // ends up pointing at itself.
    head.Next = n->Next;
    n->Next->Prev = &head;
    n->Next = n->Prev = n;
    free_entity(entity_of(n));
  }
  return 0;
}

// Needs the entities created first; an empty pool is a success with nothing to do.
extern "C" int MediaDeviceHalCreateLinks(MediaDeviceAttr_s *MediaDev) {
  if (!MediaDev) return KVO_ERR_NULL_PTR;
  ListHead_s &head = MediaDev->EntitiesPool;
  if (head.Next == &head) return 0;
  if (!MediaDev->HalHandle) return KVO_ERR_NULL_PTR;
  Hold g(MediaDev->mutex);
  for (ListHead_s *n = head.Next; n != &head; n = n->Next) {
    MediaEntityAttr_s *e = entity_of(n);
    // The kernel fills both arrays without being told their length, so they are sized from the
    // counts it reported for this entity.
    std::vector<media_pad_desc> pads(e->PadsCount);
    std::vector<media_link_desc> links(e->LinksCount);
    media_links_enum en = {};
    en.entity = e->Id;
    en.pads = pads.data();
    en.links = links.data();
    if (sys().ioctl(MediaDev->HalHandle->MediaFd, MEDIA_IOC_ENUM_LINKS, &en) < 0) {
      MDEV_LOGE("Unable to enum pads and links %s", strerror(errno));
      return KVO_ERR_ILLEGAL_PARAM;
    }
    // RemotePad is carried over because an entity earlier in the list may already have linked to
    // this pad; clearing it would lose that link.
    for (uint32_t i = 0; i < e->PadsCount; i++) e->Pads[i] = {pads[i].flags, i, e->Pads[i].RemotePad, e};
    for (const media_link_desc &l : links) {
      MediaEntityAttr_s *src = find(MediaDev, l.source.entity);
      MediaEntityAttr_s *sink = find(MediaDev, l.sink.entity);
      // Pad indices from the kernel are checked against the pads each entity has.
      if (!src || !sink || l.source.index >= src->PadsCount || l.sink.index >= sink->PadsCount) continue;
      // The link is recorded at both ends, so either pad leads to the other. A pad with several
      // links keeps the one handled last.
      src->Pads[l.source.index].RemotePad = &sink->Pads[l.sink.index];
      sink->Pads[l.sink.index].RemotePad = &src->Pads[l.source.index];
    }
  }
  return 0;
}

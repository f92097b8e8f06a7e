// The slot table of media devices: created with their entities, pads and links, and an event
// handler for every ISP sub-device; released handlers first, since they point at the entities.
#include <string.h>

#include "media_device.h"

// Keeps up to 18 media devices in a global slot table and drives the HAL through their setup and
// teardown. Creation allocates and registers the device, then has the HAL open it, list its
// entities and connect their links; only when all three succeed do the ISP sub-devices get event
// handlers. Release undoes this in reverse, and the slot index, not DevId, selects the device.
#define PIPE_TAG "ISP_PIPE_HOST"
#define PIPE_LOGE(...) MEDIA_LOGE(PIPE_TAG, __VA_ARGS__)

extern "C" {
MediaDeviceAttr_s *MediaDevs[MEDIA_DEVICE_SLOTS];
}

namespace {

// ISP sub-devices are named by the driver's pattern; its video nodes share the prefix.
bool is_isp(const MediaEntityAttr_s *e) {
  // "ovra-isp-subdev.0" passes; "ovra-video0" matches the first test but is dropped by the second,
  // which compares ten characters.
  return strncmp(e->Name, "ovra", 4) == 0 && strncmp(e->Name, "ovra-video", 10) != 0;
}

template <class Fn>
void for_each_isp(MediaDeviceAttr_s *d, Fn fn) {
  // Held for the whole walk, so fn runs under the device's mutex. It must not unlink or free the
  // entity, because n->Next is read after it returns.
  OsMutexHold hold(d->mutex);
  for (ListHead_s *n = d->EntitiesPool.Next; n != &d->EntitiesPool; n = n->Next) {
    // The list node is embedded in the entity, so subtracting the member's offset gives the
    // entity's address.
    auto *e = reinterpret_cast<MediaEntityAttr_s *>(reinterpret_cast<char *>(n) - offsetof(MediaEntityAttr_s, List));
    if (is_isp(e)) fn(e);
  }
}

}  // namespace

extern "C" int MediaDeviceCreate(int DevId, int Idx) {
  if (Idx < 0 || Idx >= MEDIA_DEVICE_SLOTS) {
    PIPE_LOGE("%s:Not suppot media device %d\n", "MediaDeviceCreate", DevId);
    return KVO_ERR_INVALID_DEVID;
  }
  if (MediaDevs[Idx]) {
    PIPE_LOGE("%s:media device %d exist\n", "MediaDeviceCreate", DevId);
    return KVO_ERR_EXIST;
  }
  auto *d = static_cast<MediaDeviceAttr_s *>(os_malloc(sizeof(MediaDeviceAttr_s)));
  if (!d) {
    PIPE_LOGE("%s:media device %d malloc failed\n", "MediaDeviceCreate", DevId);
    return KVO_ERR_NOMEM;
  }
  os_memset(d, 0, sizeof *d);
  // An empty circular list points at itself. Zeroed pointers would send a walk, which stops only
  // at the head, through null.
  d->EntitiesPool.Prev = d->EntitiesPool.Next = &d->EntitiesPool;
  os_create_mutex(&d->mutex);
  d->DevId = DevId;
  MediaDevs[Idx] = d;

  // Cleanup follows how far creation got: a failed HAL create needs only the mutex, memory and
  // slot undone, while later failures first destroy the entities and then release the HAL.
  int rc = MediaDeviceHalCreate(d);
  if (rc) {
    PIPE_LOGE("%s:media %d hal create error, ret is %d", "MediaDeviceCreate", DevId, rc);
  } else if ((rc = MediaDeviceHalCreateEntities(d)) != 0) {
    PIPE_LOGE("%s:media %d entities create error, ret is %d", "MediaDeviceCreate", DevId, rc);
    MediaDeviceHalDestroyEntities(d);
    MediaDeviceHalRelease(d);
  } else if ((rc = MediaDeviceHalCreateLinks(d)) != 0) {
    PIPE_LOGE("%s:media %d links create error, ret is %d", "MediaDeviceCreate", DevId, rc);
    MediaDeviceHalDestroyEntities(d);
    MediaDeviceHalRelease(d);
  }
  if (rc) {
    os_destroy_mutex(&d->mutex);
    os_free(d);
    MediaDevs[Idx] = nullptr;
    return rc;
  }
  // A handler that fails does not fail the device.
  for_each_isp(d, [](MediaEntityAttr_s *e) { MediaIspEventCreate(e); });
  return 0;
}

extern "C" int MediaDeviceRelease(int DevId, int Idx) {
  if (Idx < 0 || Idx >= MEDIA_DEVICE_SLOTS) {
    PIPE_LOGE("%s:Not suppot media device %d", "MediaDeviceRelease", DevId);
    return KVO_ERR_INVALID_DEVID;
  }
  MediaDeviceAttr_s *d = MediaDevs[Idx];
  if (!d) return 0;
  for_each_isp(d, [](MediaEntityAttr_s *e) { MediaIspEventDestroy(e); });
  const int entities = MediaDeviceHalDestroyEntities(d);
  if (entities) PIPE_LOGE("%s:media device %d destroy entities failed, ret is %d", "MediaDeviceRelease", DevId, entities);
  const int hal = MediaDeviceHalRelease(d);
  if (hal) PIPE_LOGE("%s:media device %d release hal failed, ret is %d", "MediaDeviceRelease", DevId, hal);
  os_destroy_mutex(&d->mutex);
  os_free(d);
  MediaDevs[Idx] = nullptr;
  // Teardown continues past a failing step, so the slot is free again whatever is returned; zero
  // means both HAL steps succeeded.
  return entities | hal;
}

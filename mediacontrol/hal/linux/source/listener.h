// Inside the listener: serving one event of the package, and the calibration load.
#pragma once

#include <stdint.h>

#include "media_hal.h"

#define HAL_TAG "ISP_DEVICE_HAL"
#define HAL_LOGE(...) MEDIA_LOGE(HAL_TAG, __VA_ARGS__)
#define HAL_LOGI(...) MEDIA_LOGI(HAL_TAG, __VA_ARGS__)
#define HAL_LOGD(...) MEDIA_LOGD(HAL_TAG, __VA_ARGS__)

namespace media_hal {

// What the announcing V4L2 event says: its id and the copy of the package head.
struct EventHead {
  uint32_t id;
  uint32_t pad;
  uint32_t shmSize;
};

// Serves one event on the package (size bytes mapped): the result to write into it.
int dispatch(MediaEntityAttr_s *entity, const EventHead &event, uint8_t *pkg, uint32_t size);

// The calibration load of a port, after its records are copied: maps the region the driver
// exported for the ISP (which must be the one the package names) into cam_load_calib around
// the hook, under one process-wide lock, and always unmaps it.
int load_calibration(MediaEntityAttr_s *entity, MediaPadAttr_s *pad, uint64_t addr, uint32_t len);

uint32_t get_u32(const uint8_t *p, uint32_t offset);

}  // namespace media_hal

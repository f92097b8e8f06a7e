/* The media device library (libpipedev): opens a media-controller device into one of 18
 * slots, lists its entities, pads and links, and gives every ISP sub-device an event handler of
 * the pipeline control service. Results are ErrCode_E values: 1 slot index outside 0..17 or
 * the media node cannot be opened, 5 slot in use, 11 no memory, 4 device information or link
 * enumeration failed, 9 an entity's device node not resolved. */
#ifndef MEDIA_DEVICE_H
#define MEDIA_DEVICE_H

#include "media_hal.h"

#ifdef __cplusplus
extern "C" {
#endif

#define MEDIA_DEVICE_SLOTS 18

MEDIA_HAL_API extern MediaDeviceAttr_s *MediaDevs[MEDIA_DEVICE_SLOTS];

MEDIA_HAL_API int MediaDeviceCreate(int DevId, int Idx);
MEDIA_HAL_API int MediaDeviceRelease(int DevId, int Idx);

/* The pipeline control service's event handler of one ISP sub-device. */
int MediaIspEventCreate(MediaEntityAttr_s *MediaEntity);
int MediaIspEventDestroy(MediaEntityAttr_s *MediaEntity);

#ifdef __cplusplus
}
#endif

#endif

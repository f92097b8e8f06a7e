// The picture formats media_app decodes from a buffer without a picture description (the
// short notice): each pixel format's place in the buffer, as the firmware's output paths
// write it.
#pragma once

#include <stdint.h>

#include "lumic_mi_api.h"

namespace media_app {

struct PictureFormat {
  uint32_t fourcc;
  uint32_t dataMode;     // LUMIC_MI_DATAMODE_*
  uint32_t chromaRows;   // chroma plane rows per luma row: 2 for 4:2:0 (every other row), 1 for 4:2:2
  const char *name;
};

// The row of a pixel format (ISP_FOURCC), or null for one media_app does not decode.
const PictureFormat *pictureFormatOf(uint32_t fourcc);
// The firmware's output-format id of a pixel format (the driver's table), or -1.
int firmwareFormatOf(uint32_t fourcc);
// The two semi-planar planes of a width x height picture at address, one after the other.
void describePicture(const PictureFormat &f, uint32_t width, uint32_t height, uint32_t address, PicBufInfo_t &p);

}  // namespace media_app

/*
 * Looks up pixel formats by their code, in the local table for decoding and in the driver's table
 * for the firmware's id, and lays out the two planes of a picture that came without a description.
 */
#include "picture_format.h"

#include "isp_pad_formats.h"

namespace media_app {
namespace {

constexpr PictureFormat kFormats[] = {
    {ISP_FOURCC('N', 'V', '1', '2'), LUMIC_MI_DATAMODE_YUV420, 2, "NV12 (YUV 4:2:0, two planes)"},
    {ISP_FOURCC('N', 'V', '1', '6'), LUMIC_MI_DATAMODE_YUV422, 1, "NV16 (YUV 4:2:2, two planes)"},
};

}  // namespace

const PictureFormat *pictureFormatOf(uint32_t fourcc) {
  for (const PictureFormat &f : kFormats)
    if (f.fourcc == fourcc) return &f;
  return nullptr;
}

int firmwareFormatOf(uint32_t fourcc) {
  for (const IspOutFmt_t &f : isp_out_fmts)
    if (f.fourcc == fourcc) return static_cast<int>(f.id);
  return -1;
}

void describePicture(const PictureFormat &f, uint32_t width, uint32_t height, uint32_t address, PicBufInfo_t &p) {
  p = PicBufInfo_t{};
  p.type = f.dataMode;
  p.layout = 0x20;
  p.alignment = 16;
  for (unsigned i = 0; i < 2; i++) {
    // For 640x360 the second plane starts 230400 bytes after the first, with 180 rows in NV12 and
    // 360 in NV16.
    p.plane[i].baseAddr = address + (i ? width * height : 0);
    p.plane[i].width = width;
    p.plane[i].lineLength = static_cast<int32_t>(width);
    p.plane[i].height = i ? height / f.chromaRows : height;
  }
  p.planeOffset[1] = width * height;
}

}  // namespace media_app

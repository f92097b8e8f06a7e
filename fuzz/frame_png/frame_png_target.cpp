// A received frame from a hostile peer: the PicBufInfo_t bytes, then the buffer. Decoding
// reads nothing outside the buffer and gives a picture of the described size or an error.
#include <errno.h>
#include <string.h>

#include "frame_png.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < sizeof(PicBufInfo_t)) return 0;
  PicBufInfo_t info;
  memcpy(&info, data, sizeof info);
  frame_png::Rgb8 out;
  const int rc = frame_png::decode(info, data + sizeof info, size - sizeof info, out);
  FUZZ_CHECK(rc == 0 || rc == -EINVAL);
  if (rc == 0) FUZZ_CHECK(out.pixels.size() == size_t{out.width} * out.height * 3);
  return 0;
}

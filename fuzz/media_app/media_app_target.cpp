// A hostile peer's full-buffer notice (long, or the compatibility mode's short one), or a
// command line: byte 0 chooses. A notice shorter than its record is refused, a long one's
// metadata record gives the frame's row; a command line gives options inside their ranges,
// help, or an error.
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host_records.h"
#include "media_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1) {
    std::vector<uint8_t> notice(data + 1, data + size);
    media_app::Buffer b;
    if (data[0] & 2) {
      uint32_t instance = 0;
      const bool ok = media_app::parseShortNotice(notice.data(), static_cast<uint32_t>(notice.size()), instance, b);
      FUZZ_CHECK(ok == (notice.size() >= 29) && (!ok || b.shortForm));
      return 0;
    }
    const bool ok = media_app::parseBufferNotice(notice.data(), static_cast<uint32_t>(notice.size()), b);
    FUZZ_CHECK(ok == (notice.size() >= 1057));
    if (!ok) return 0;
    // The frame's row from the record whatever its words hold; the gaps of frame numbers
    // that the peer chose stay within what they span.
    media_app::FrameRecord r;
    FUZZ_CHECK(b.metadata.size() == media_app::kMetadataBytes && media_app::fromMetadata(b.metadata, r));
    std::vector<media_app::FrameRecord> rows;
    for (size_t at = 0; at + 4 <= notice.size() && rows.size() < 64; at += 37) {
      rows.push_back({});
      memcpy(&rows.back().frame, &notice[at], 4);
    }
    const uint32_t dropped = media_app::droppedFrames(rows);
    uint32_t lo = UINT32_MAX, hi = 0;
    for (const media_app::FrameRecord &r : rows) lo = std::min(lo, r.frame), hi = std::max(hi, r.frame);
    FUZZ_CHECK(rows.empty() || dropped <= hi - lo);
    FUZZ_CHECK(media_app::misnumberedFrames(rows) < std::max<size_t>(rows.size(), 1));
    return 0;
  }
  // Arguments split at NUL bytes.
  std::vector<std::string> args = {"media_app"};
  std::string cur;
  for (size_t i = 1; i < size; i++) {
    if (data[i] == 0) {
      args.push_back(cur);
      cur.clear();
    } else {
      cur += static_cast<char>(data[i]);
    }
  }
  if (!cur.empty()) args.push_back(cur);
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  media_app::Options o;
  std::string error;
  const int rc = media_app::parse(static_cast<int>(argv.size()), argv.data(), o, error);
  if (rc == 0) {
    FUZZ_CHECK(o.isp <= 5 && o.vdev <= 15 && o.frames >= 1 && o.width % 2 == 0 && o.height % 2 == 0);
    FUZZ_CHECK(media_app::backend_of(o.backend) != nullptr && o.sensor != "emulator");
  } else if (rc == 1) {
    FUZZ_CHECK(error.empty());  // help: nothing else read
  } else {
    FUZZ_CHECK(!error.empty());
  }
  return 0;
}

// The Linux backend's place: the media devices (libpipedev) and the ISP's V4L2 nodes, once the
// cores run in the guest. Until then it says so instead of pretending to stream.
#include <errno.h>

#include "media_app.h"

namespace media_app {
namespace {

int notYet(Session &s) {
  s.error = "the V4L2 backend needs the cores in the guest; use --backend=host";
  return -ENOSYS;
}
int notYetTake(Session &s, Buffer &, bool, unsigned) { return notYet(s); }
int notYetGive(Session &s, const Buffer &) { return notYet(s); }
int notYetRead(Session &s, FrameRecord &) { return notYet(s); }
void nothing(Session &) {}

}  // namespace

extern const Backend kV4l2Backend = {"v4l2", notYet, notYet, notYetTake, notYetGive, notYetRead, notYet, nothing};

}  // namespace media_app

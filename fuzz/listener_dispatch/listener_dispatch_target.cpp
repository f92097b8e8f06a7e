// The listener's dispatch over a package as the driver's event announces it: 4 bytes event
// id, 4 bytes pad, 1 byte memory input, the rest the event buffer as mapped (its length the
// mapping's). The hook touches what it is handed the way the pipeline control service does,
// so a record reaching past the package shows.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "fuzz_support.h"
#include "listener.h"
#include "ovra_tesk_uapi.h"

namespace {

const uint8_t *pkgBegin, *pkgEnd;

bool inside(const void *p, size_t n) {
  auto *b = static_cast<const uint8_t *>(p);
  return b >= pkgBegin && b + n <= pkgEnd;
}

int hook(MediaPadAttr_s *pad, int event, void *data) {
  FUZZ_CHECK(pad != nullptr);
  volatile uint8_t sink = 0;
  switch (event) {
    case MEDIA_EID_S_CTRL:
    case MEDIA_EID_G_CTRL: {
      auto *ctrl = static_cast<MediaCtrlAttr_s *>(data);
      FUZZ_CHECK(inside(ctrl, 8) && inside(ctrl->CtrlData, ctrl->DataSize));
      for (uint32_t i = 0; i < ctrl->DataSize; i++) sink = sink ^ ctrl->CtrlData[i];
      break;
    }
    case MEDIA_EID_LOAD_FUSA:
      FUZZ_CHECK(inside(data, 256));
      sink = static_cast<uint8_t>(strnlen(static_cast<const char *>(data), 256));
      break;
    case MEDIA_EID_QBUF:
      FUZZ_CHECK(static_cast<MediaBuf *>(data)->NumPlanes <= MEDIA_BUF_PLANES);
      break;
    default: break;
  }
  (void)sink;
  return 0;
}

struct Quiet {
  Quiet() { setenv("ISP_LOG_LEVEL", "0", 1); }
} quiet;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 9) return 0;
  media_hal::EventHead head = {};
  memcpy(&head.id, data, 4);
  memcpy(&head.pad, data + 4, 4);
  std::vector<uint8_t> pkg(data + 9, data + std::min<size_t>(size, 9 + OVRA_EVENT_SHM_SIZE));
  head.shmSize = static_cast<uint32_t>(pkg.size());
  pkgBegin = pkg.data();
  pkgEnd = pkg.data() + pkg.size();

  MediaEntityAttr_s entity = {};
  MediaIspEventDev_s ctx = {};
  std::vector<MediaPadAttr_s> pads(20);
  uint8_t handles[4][64] = {};
  entity.PadsCount = static_cast<uint32_t>(pads.size());
  entity.Pads = pads.data();
  for (auto &p : pads) p.Entity = &entity;
  entity.EventModule = {hook, &ctx};
  for (int p = 0; p < 4; p++) ctx.IspPorts[p].CamDeviceHandle = handles[p];
  ctx.io_mode = data[8] & 1;
  ctx.HalHandle.IspFd = -1;  // no calibration area exported
  media_hal::dispatch(&entity, head, pkg.data(), static_cast<uint32_t>(pkg.size()));
  FUZZ_CHECK(cam_load_calib == nullptr);
  return 0;
}

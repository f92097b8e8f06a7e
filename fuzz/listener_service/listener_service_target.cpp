// A package as the driver's event announces it, through the listener's dispatch into the
// pipeline control service's event handler (MediaIspEventProcess) on four ports whose camera
// device is a recording client. Input: 4 bytes event id, 4 bytes pad, 1 byte memory input and
// the ports' camera state, the rest the event buffer as mapped (its length the mapping's).
// Whatever the package, the handler answers and the service's context keeps its ports.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "listener.h"
#include "media_isp.h"
#include "ovra_tesk_uapi.h"
#include "recording_cam_device.h"

namespace {

struct Quiet {
  Quiet() {
    setenv("ISP_LOG_LEVEL", "0", 1);
    setenv("TALVERN_PROCFS_DIR", "/nonexistent/talvern-fuzz", 1);
  }
} quiet;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 9) return 0;
  g_camDevice.Reset();
  media_hal::EventHead head = {};
  memcpy(&head.id, data, 4);
  memcpy(&head.pad, data + 4, 4);
  std::vector<uint8_t> pkg(data + 9, data + std::min<size_t>(size, 9 + OVRA_EVENT_SHM_SIZE));
  head.shmSize = static_cast<uint32_t>(pkg.size());

  MediaEntityAttr_s entity = {};
  auto ctx = std::make_unique<MediaIspEventDev_s>();
  std::vector<MediaPadAttr_s> pads(20);
  alignas(8) uint8_t handles[MEDIA_ISP_PORT_MAX][64] = {};
  entity.PadsCount = static_cast<uint32_t>(pads.size());
  entity.Pads = pads.data();
  for (uint32_t i = 0; i < pads.size(); i++) pads[i].Entity = &entity, pads[i].Index = i;
  entity.EventModule = {MediaIspEventProcess, ctx.get()};
  for (int p = 0; p < MEDIA_ISP_PORT_MAX; p++) {
    ctx->IspPorts[p].CamDeviceHandle = handles[p];
    ctx->IspPorts[p].CameraConnectRefCnt = (data[8] >> (1 + p)) & 1;
  }
  ctx->io_mode = data[8] & 1;
  ctx->HalHandle.IspFd = -1;  // no calibration area exported
  ctx->MediaEntity = &entity;
  media_hal::dispatch(&entity, head, pkg.data(), static_cast<uint32_t>(pkg.size()));
  for (int p = 0; p < MEDIA_ISP_PORT_MAX; p++) FUZZ_CHECK(ctx->IspPorts[p].CamDeviceHandle == handles[p]);
  return 0;
}

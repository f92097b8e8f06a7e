// The listener's dispatch: one row per driver event {media event, data record, port check,
// memory-input rule, package bytes it reads}, walked by one routine that checks what the
// package says before it is used.
#include <string.h>

#include "listener.h"
#include "ovra_tesk_uapi.h"

namespace media_hal {

uint32_t get_u32(const uint8_t *p, uint32_t offset) {
  uint32_t v;
  memcpy(&v, p + offset, sizeof v);
  return v;
}

namespace {

enum class Data { None, Fmt, Count, Buf, Ctrl, Calib, Interval, FusaPath };

struct Rule {
  int media;        // the media event, -1: answered 9 without the hook
  Data data;        // the record built for the hook
  bool port;        // the port word at 36 must name one of the four ports
  bool memoryZero;  // an ISP fed from memory answers 0 without the hook
  uint32_t needs;   // package bytes the row reads
};

constexpr Rule kRules[OVRA_EVENT_MAX] = {
    /* SET_FMT */ {MEDIA_EID_SET_FMT, Data::Fmt, false, false, 68},
    /* REQBUFS */ {MEDIA_EID_REQBUFS, Data::Count, false, false, 40},
    /* QBUF */ {MEDIA_EID_QBUF, Data::Buf, false, false, 48},
    /* BUF_DONE */ {-1, Data::None, false, false, OVRA_PKG_DATA},
    /* STREAMON */ {MEDIA_EID_STREAMON, Data::None, false, true, OVRA_PKG_DATA},
    /* STREAMOFF */ {MEDIA_EID_STREAMOFF, Data::None, false, true, OVRA_PKG_DATA},
    /* S_CTRL */ {MEDIA_EID_S_CTRL, Data::Ctrl, true, false, OVRA_PKG_CTRL_VALUE},
    /* G_CTRL */ {MEDIA_EID_G_CTRL, Data::Ctrl, true, false, OVRA_PKG_CTRL_VALUE},
    /* LOAD_CALIB */ {MEDIA_EID_LOAD_CALIB, Data::Calib, true, true, OVRA_PKG_CALIB_END},
    /* LOAD_JSON */ {MEDIA_EID_LOAD_JSON, Data::None, true, false, OVRA_PKG_JSON_PORT + 4},
    /* S_INTERVAL */ {MEDIA_EID_S_INTERVAL, Data::Interval, false, true, 44},
    /* LOAD_FUSA */ {MEDIA_EID_LOAD_FUSA, Data::FusaPath, false, false, OVRA_PKG_FUSA_END},
    /* STOP_FUSA */ {MEDIA_EID_STOP_FUSA, Data::None, false, false, OVRA_PKG_DATA},
};

constexpr uint32_t kSensorInfoCopied = sizeof(MediaIspSensorInfo_s);  // of the driver's 1176
static_assert(sizeof(MediaIspSensorInfo_s) == 1164, "the sensor record as the driver lays it");
static_assert(sizeof(MediaCtrlAttr_s) == OVRA_EVENT_SHM_SIZE - 56, "the control record ends with the buffer");

struct Records {
  MediaFmt fmt;
  uint32_t count;
  MediaBuf buf;
  float rate;
};

// The port's handle block gets the driver's camera-device record.
int copy_context(MediaIspEventDev_s *ctx, uint32_t port, const uint8_t *from) {
  void *handle = ctx->IspPorts[port].CamDeviceHandle;
  if (!handle) return KVO_ERR_NULL_PTR;
  memcpy(handle, from, sizeof(CamDeviceContext_t));
  return 0;
}

// Builds the row's record; 0, or the result to answer.
int build(Data data, MediaIspEventDev_s *ctx, uint32_t port, uint8_t *pkg, uint32_t size, Records &r, void **out) {
  switch (data) {
    case Data::None: return 0;
    case Data::Fmt:
      r.fmt = {};
      r.fmt.Width = get_u32(pkg, 36);
      r.fmt.Height = get_u32(pkg, 40);
      r.fmt.ColorSpace = get_u32(pkg, 52);
      {
        uint16_t q;
        memcpy(&q, pkg + 58, sizeof q);
        r.fmt.Quantization = q;
      }
      r.fmt.PixelFormat = MediaHalCodeToFourcc(get_u32(pkg, 44), get_u32(pkg, 64));
      *out = &r.fmt;
      return 0;
    case Data::Count:
      r.count = get_u32(pkg, 36);
      *out = &r.count;
      return 0;
    case Data::Buf: {
      r.buf = {};
      r.buf.Index = get_u32(pkg, 40);
      const uint32_t planes = get_u32(pkg, 44);
      r.buf.NumPlanes = planes < MEDIA_BUF_PLANES ? planes : MEDIA_BUF_PLANES;
      if (48 + 8 * r.buf.NumPlanes > size) return KVO_ERR_ILLEGAL_PARAM;
      for (uint32_t i = 0; i < r.buf.NumPlanes; i++)
        r.buf.Planes[i] = {get_u32(pkg, 48 + 8 * i), get_u32(pkg, 52 + 8 * i)};
      *out = &r.buf;
      return 0;
    }
    case Data::Ctrl: {
      // The hook reads and writes DataSize value bytes in place.
      if (get_u32(pkg, OVRA_PKG_CTRL_SIZE) > size - OVRA_PKG_CTRL_VALUE) return KVO_ERR_ILLEGAL_PARAM;
      const int rc = copy_context(ctx, port, pkg + OVRA_PKG_CTRL_CAMDEV);
      *out = pkg + OVRA_PKG_CTRL_CID;
      return rc;
    }
    case Data::Calib: {
      const int rc = copy_context(ctx, port, pkg + OVRA_PKG_CALIB_CAMDEV);
      if (rc) return rc;
      memcpy(&ctx->IspPorts[port].SensorInfo, pkg + OVRA_PKG_CALIB_SENSOR, kSensorInfoCopied);
      return 0;
    }
    case Data::Interval:
      r.rate = static_cast<float>(get_u32(pkg, 40)) / static_cast<float>(get_u32(pkg, 36));
      *out = &r.rate;
      return 0;
    case Data::FusaPath:
      *out = pkg + OVRA_PKG_FUSA_PATH;
      return 0;
  }
  return KVO_ERR_NOT_SUPPORT;
}

}  // namespace

int dispatch(MediaEntityAttr_s *entity, const EventHead &event, uint8_t *pkg, uint32_t size) {
  auto *ctx = static_cast<MediaIspEventDev_s *>(entity->EventModule.Private);
  if (event.id >= OVRA_EVENT_MAX) return KVO_ERR_NOT_SUPPORT;
  const Rule &rule = kRules[event.id];
  if (rule.media < 0) return KVO_ERR_NOT_SUPPORT;
  if (!ctx || !entity->EventModule.MediaEventProcess) return KVO_ERR_NULL_PTR;
  if (!entity->Pads || event.pad >= entity->PadsCount) {
    HAL_LOGE("Pad %u of event %u beyond the %u pads of %s", event.pad, event.id, entity->PadsCount, entity->Name);
    return KVO_ERR_ILLEGAL_PARAM;
  }
  if (rule.needs > size) {
    HAL_LOGE("event %u needs %u package bytes, the buffer has %u", event.id, rule.needs, size);
    return KVO_ERR_ILLEGAL_PARAM;
  }
  MediaPadAttr_s *pad = &entity->Pads[event.pad];
  const uint32_t port = rule.port ? get_u32(pkg, 36) : 0;
  if (rule.port && port >= MEDIA_ISP_PORT_MAX) {
    HAL_LOGE("Port %d large than Max Port %d", static_cast<int>(port), MEDIA_ISP_PORT_MAX);
    return KVO_ERR_ILLEGAL_PARAM;
  }
  Records records;
  void *data = nullptr;
  const int built = build(rule.data, ctx, port, pkg, size, records, &data);
  if (built) return built;
  if (rule.memoryZero && ctx->io_mode != 0) return 0;
  if (rule.data == Data::Calib) {
    uint64_t addr;
    memcpy(&addr, pkg + OVRA_PKG_CALIB_ADDR, sizeof addr);
    return load_calibration(entity, pad, addr, get_u32(pkg, OVRA_PKG_CALIB_LEN));
  }
  return entity->EventModule.MediaEventProcess(pad, rule.media, data);
}

}  // namespace media_hal

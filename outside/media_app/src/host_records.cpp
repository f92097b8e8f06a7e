/*
 * Turns the firmware's raw notices and libsnapdev's answers into the Buffer and FrameRecord the
 * application works with. A full notice becomes a Buffer that carries its metadata, from which
 * fromMetadata later fills the frame's values. A short notice brings no metadata, so for such a
 * buffer the values come from readResults, which asks the device for its present state. The
 * functions share no state, and the parsers report a record that is too short by returning false,
 * leaving their outputs untouched.
 */
#include "host_records.h"

#include "cam_engine_metadata.h"
#include "snapdev.h"

namespace media_app {
namespace {

// The notice's record: instance, chain, address, size, in use, full, index (byte), mode
// (word at 25), the firmware's cookie at 29, then the buffer's metadata.
constexpr uint32_t kAddressAt = 8, kSizeAt = 12, kCookieAt = 29, kMetadataAt = 33;
// Keeps the picture's copy in parseBufferNotice within the bytes its size check covers.
static_assert(sizeof(PicBufInfo_t) <= kMetadataBytes, "the picture description leads the metadata");
static_assert(sizeof(PicBufMetaData_t) == kMetadataBytes, "the firmware's metadata record");
static_assert(offsetof(PicBufInfo_t, frameCount) == offsetof(PicBufMetaData_t, frameCount), "one frame number");

// Copied byte by byte because the cookie offsets, 29 and 25, are not aligned for a word.
uint32_t wordAt(const uint8_t *p, uint32_t at) {
  uint32_t w;
  memcpy(&w, p + at, 4);
  return w;
}

}  // namespace

bool parseBufferNotice(const uint8_t *payload, uint32_t size, Buffer &out) {
  if (!payload || size < kMetadataAt + kMetadataBytes) return false;
  out = Buffer{};
  out.address = wordAt(payload, kAddressAt);
  out.size = wordAt(payload, kSizeAt);
  out.cookie = wordAt(payload, kCookieAt);
  memcpy(&out.picture, payload + kMetadataAt, sizeof out.picture);
  out.metadata.assign(payload + kMetadataAt, payload + kMetadataAt + kMetadataBytes);
  return true;
}

// The integration time arrives in microseconds: 10000 becomes 0.01 s. The target and the picture's
// mean colour are not in the record and stay as the caller left them.
bool fromMetadata(const std::vector<uint8_t> &metadata, FrameRecord &r) {
  if (metadata.size() < kMetadataBytes) return false;
  PicBufMetaData_t m;
  memcpy(&m, metadata.data(), sizeof m);
  r.frame = m.frameCount;
  r.int_time_s = static_cast<float>(m.integrationTime[0]) / 1e6f;
  r.again = m.analogGain[0];
  r.dgain = m.digitalGain[0];
  for (unsigned i = 0; i < 4; i++) r.wb[i] = m.ispWbGain[i];
  r.mean_luma = m.aeMeanLuma;
  r.ae_state = m.aeState;
  r.awb_state = m.awbState;
  r.cct = m.awbCct;
  return true;
}

// The cookie's four bytes at 25 end the 29-byte record. Size, picture and metadata stay empty, and
// shortForm marks the buffer to be given back in the same form.
bool parseShortNotice(const uint8_t *payload, uint32_t size, uint32_t &instance, Buffer &out) {
  constexpr uint32_t kAddressAt = 20, kCookieAt = 25, kBytes = 29;
  if (!payload || size < kBytes) return false;
  out = Buffer{};
  instance = wordAt(payload, 0);
  out.address = wordAt(payload, kAddressAt);
  out.cookie = wordAt(payload, kCookieAt);
  out.shortForm = true;
  return true;
}

void fillControls(FrameRecord &r, const CamDeviceSensorGain_t &gain, const CamDeviceSensorExposureControl_t &exposure,
                  const CamDeviceWbStatus_t &wb) {
  r.again = gain.aGain[0];
  r.dgain = gain.dGain[0];
  r.int_time_s = exposure.integrationTime[0] / 1e6f;
  for (unsigned i = 0; i < 4; i++) r.wb[i] = wb.currentCfg.gain[i];
}

// All the calls run while the table is built, even after one fails; the first failure in table
// order is then reported. Until every call has succeeded r is not written, and its frame number is
// never set here.
int readResults(void *d, FrameRecord &r, const char *&failed) {
  CamDeviceAeResult_t ae{};
  CamDeviceAwbResult_t awb{};
  CamDeviceAeState_t aeState{};
  CamDeviceAwbState_t awbState{};
  CamDeviceSensorGain_t gain{};
  CamDeviceSensorExposureControl_t exposure{};
  CamDeviceWbStatus_t wb{};
  const struct {
    const char *what;
    int rc;
  } calls[] = {
      {"AE result", KvoCamDeviceAeGetResult(d, &ae)},
      {"AWB result", KvoCamDeviceAwbGetResult(d, &awb)},
      {"AE state", KvoCamDeviceAeGetStatus(d, &aeState)},
      {"AWB state", KvoCamDeviceAwbGetStatus(d, &awbState)},
      {"sensor gain", KvoCamDeviceSensorGetGain(d, &gain)},
      {"sensor exposure", KvoCamDeviceSensorGetExposureControl(d, &exposure)},
      {"white-balance status", KvoCamDeviceWbGetStatus(d, &wb)},
  };
  for (const auto &c : calls)
    if (c.rc != 0) {
      failed = c.what;
      return c.rc;
    }
  r.mean_luma = ae.meanluma;
  r.cct = awb.awbCCT;
  r.ae_state = aeState;
  r.awb_state = awbState;
  fillControls(r, gain, exposure, wb);
  return 0;
}

}  // namespace media_app

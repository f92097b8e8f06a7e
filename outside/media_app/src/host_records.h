// The byte records of the host backend: command arguments, the firmware's full-buffer notice
// and the controls as the application shows them.
#pragma once

#include <stdint.h>
#include <string.h>

#include <initializer_list>
#include <vector>

#include "cam_device_api.h"
#include "media_app.h"

namespace media_app {

// The firmware's open region at the top of a core's private memory (its build table's).
constexpr uint32_t kOpenRegionBytes = 0x2000;

template <class T>
std::vector<uint8_t> bytesOf(const T &v) {
  std::vector<uint8_t> b(sizeof v);
  memcpy(b.data(), &v, sizeof v);
  return b;
}
inline std::vector<uint8_t> wordsOf(const std::vector<uint32_t> &w) {
  std::vector<uint8_t> b(4 * w.size());
  if (!w.empty()) memcpy(b.data(), w.data(), b.size());
  return b;
}
inline std::vector<uint8_t> words(std::initializer_list<uint32_t> w) { return wordsOf(std::vector<uint32_t>(w)); }
inline std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A full-buffer notice of size bytes, with the buffer's metadata record: false when it is too
// short to hold the record.
bool parseBufferNotice(const uint8_t *payload, uint32_t size, Buffer &out);

// The compatibility mode's short display notice (instance, pipe, work mode, port, chain, buffer
// address, index byte, the firmware's cookie): its instance, and the address and cookie in out;
// false when size bytes cannot hold it.
bool parseShortNotice(const uint8_t *payload, uint32_t size, uint32_t &instance, Buffer &out);

// What one frame showed at the camera device `handle`, through libsnapdev: the AE and AWB
// results and states, the sensor's gains and integration time and the white-balance gains.
// 0, or the failing call's result with its name in failed.
int readResults(void *handle, FrameRecord &r, const char *&failed);

// The frame's values from its buffer's metadata record (kMetadataBytes): the firmware's frame
// number, the sensor's integration time and gains, the ISP's white-balance gains, the AE and
// AWB results and states. False when the record is missing or short.
constexpr uint32_t kMetadataBytes = 1024;
bool fromMetadata(const std::vector<uint8_t> &metadata, FrameRecord &r);

// The sensor's gains and integration time (microseconds) and the white-balance gains in force.
void fillControls(FrameRecord &r, const CamDeviceSensorGain_t &gain, const CamDeviceSensorExposureControl_t &exposure,
                  const CamDeviceWbStatus_t &wb);

}  // namespace media_app

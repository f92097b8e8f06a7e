// Fuzz entry point: a calibration record as Linux's calibration memory can make it (strings
// without a terminator, any counts up to a few records, any numbers) loaded into a created
// device; the load answers one of its results, the default names stay terminated, and the
// store once released gives the heap back.
#include <stdio.h>
#include <string.h>

#include <memory>
#include <vector>

#include "FreeRTOS.h"
#include "cam_device.h"
#include "fuzz_support.h"

// The console is not wanted here, and there is no serial port model behind it.
extern "C" void outbyte(char c) { (void)c; }

namespace {

// The input read front to back; past its end it reads zeros.
class Input {
 public:
  Input(const uint8_t *d, size_t n) : d_(d), n_(n) {}
  uint8_t byte() { return at_ < n_ ? d_[at_++] : 0; }
  void fill(void *to, size_t n) {
    auto *p = static_cast<uint8_t *>(to);
    for (size_t i = 0; i < n; i++) p[i] = byte();
  }

 private:
  const uint8_t *d_;
  size_t n_;
  size_t at_ = 0;
};

template <class T>
std::vector<T> records(Input &in, uint32_t n) {
  std::vector<T> v(n);
  for (T &r : v) in.fill(&r, sizeof r);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Input in(data, size);
  const uint32_t illum = in.byte();
  const uint8_t counts[6] = {in.byte(), in.byte(), in.byte(), in.byte(), in.byte(), in.byte()};
  CamDeviceCalibRecord_t rec = {};
  in.fill(rec.date, sizeof rec.date);
  in.fill(rec.creator, sizeof rec.creator);
  in.fill(rec.sensorName, sizeof rec.sensorName);
  in.fill(rec.sampleName, sizeof rec.sampleName);
  in.fill(rec.generatorVersion, sizeof rec.generatorVersion);
  in.fill(rec.afpsDefault, sizeof rec.afpsDefault);
  // Counts as the memory gives them, records behind them bounded to a few (the command
  // wrapper checks the area); a count with no records behind it tests the null pointers.
  CamDeviceCalibFramerate_t fps = {};
  in.fill(&fps, sizeof fps);
  auto res = records<CamDeviceCalibResolution_t>(in, 1);
  res[0].pFramerate = (counts[0] & 0x80) ? nullptr : &fps;
  auto awb = records<CamDeviceCalibAwbGlobal_t>(in, 1);
  auto ill = records<CamDeviceCalibIllumination_t>(in, counts[2] & 3);
  auto lsc = records<CamDeviceCalibLsc_t>(in, counts[3] & 1);
  auto cc = records<CamDeviceCalibCc_t>(in, counts[4] & 3);
  auto bls = records<CamDeviceCalibBls_t>(in, 1);
  rec.pResolution = (counts[0] & 0x40) ? nullptr : res.data();
  rec.resolutionNumber = static_cast<uint8_t>(counts[0] & 3);
  if (rec.resolutionNumber > 1) rec.resolutionNumber = rec.pResolution ? 2 : 1;  // 2: refused before use
  rec.pAwbGlobal = awb.data(), rec.awbGlobalNumber = counts[1] & 3;
  rec.pIllumination = ill.empty() ? nullptr : ill.data(), rec.illuminationNumber = static_cast<uint16_t>(ill.size());
  rec.pLsc = lsc.empty() ? nullptr : lsc.data(), rec.lscNumber = static_cast<uint16_t>(lsc.size());
  rec.pCc = cc.empty() ? nullptr : cc.data(), rec.ccNumber = static_cast<uint16_t>(cc.size());
  rec.pBls = bls.data(), rec.blsNumber = counts[5] & 3;
  if (rec.awbGlobalNumber > 1) rec.awbGlobalNumber = 2;  // only 1 is read
  if (rec.blsNumber > 1) rec.blsNumber = 2;

  const size_t heap = xPortGetFreeHeapSize();
  auto c = std::make_unique<CamDeviceCtx_t>();
  c->devState = CAMDEV_STATE_CREATED;
  const RESULT rc = KvoCamDeviceLoadCalibration(c.get(), illum, &rec);
  FUZZ_CHECK(rc == RET_SUCCESS || rc == RET_FAILURE || rc == RET_OUT_OF_MEMORY || rc == RET_INVALID_PARM ||
             rc == RET_OUT_OF_RANGE || rc == RET_NULL_POINTER);
  FUZZ_CHECK(c->calibLoaded == (rc == RET_SUCCESS ? 1u : 0u));
  FUZZ_CHECK(memchr(c->calibCtx.defaultIllum, 0, sizeof c->calibCtx.defaultIllum) != nullptr);
  if (c->hCamCalibDb) FUZZ_CHECK(CamCalibDbRelease(&c->hCamCalibDb) == RET_SUCCESS);
  FUZZ_CHECK(xPortGetFreeHeapSize() == heap);
  return 0;
}

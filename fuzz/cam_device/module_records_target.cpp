// Fuzz entry point: any module call on any record content, on a test-pattern device connected
// on the real engine over the ISP model. Input: block (1 byte), call (1 byte), sub-block
// (1 byte), then the record bytes (zeros past the input's end).
//  - every descriptor of the family's table: SetConfig, GetConfig, GetStatus, Enable, Disable,
//    the sub-block switches;
//  - the record calls outside the family's shape (test pattern, exposure window and input,
//    safety CRC and fault injection, YUV range, BLS bit width).
// What must hold: nothing is written past the public record, a refused set (15) leaves the
// module's configuration as it was, and the device once destroyed gives the heap back.
#include <string.h>

#include <functional>
#include <memory>
#include <vector>

#include "FreeRTOS.h"
#include "cam_device.h"
#include "cam_device_module.h"
#include "cam_device_module_api.h"
#include "fuzz_support.h"
#include "live_device.h"
#include "rtos_host.h"
#include "trace.h"

extern "C" void outbyte(char c) { (void)c; }

namespace {

namespace m = camdev::module;

constexpr size_t kRecord = 32 * 1024;  // above every public record
constexpr uint8_t kGuard = 0xa5;

using RecordCall = std::function<RESULT(CamDeviceHandle_t, uint8_t *)>;
template <class T>
RecordCall recordCall(RESULT (*f)(CamDeviceHandle_t, const T *)) {
  return [f](CamDeviceHandle_t h, uint8_t *p) { return f(h, reinterpret_cast<const T *>(p)); };
}
const std::vector<RecordCall> &otherCalls() {
  static const std::vector<RecordCall> v = {
      recordCall(KvoCamDeviceTpgSetConfig),
      recordCall(KvoCamDeviceExpV2SetConfig),
      recordCall(KvoCamDeviceExpV2SetMeasureWindow),
      recordCall(KvoCamDeviceFusaCrcSetConfig),
      recordCall(KvoCamDeviceFusaFaultInjectEnable),
      recordCall(KvoCamDeviceCprocSetRange),
      [](CamDeviceHandle_t h, uint8_t *p) { return KvoCamDeviceBlsSetBitWidth(h, p[0]); },
      [](CamDeviceHandle_t h, uint8_t *p) { return KvoCamDeviceFusaTimeoutEnable(h, p[0]); },
  };
  return v;
}

bool guarded(const uint8_t *p, size_t from) {
  for (size_t i = from; i < kRecord; i++)
    if (p[i] != kGuard) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 3) return 0;
  fuzz::LiveDevice::setUp();
  const uint8_t block = data[0], call = data[1], sub = data[2];
  data += 3, size -= 3;
  auto rec = std::make_unique<uint8_t[]>(kRecord);
  memset(rec.get(), kGuard, kRecord);

  {  // the device comes down, the heap as before, at the end of the scope
    fuzz::LiveDevice device(false);
    CamDeviceHandle_t h = device.handle();
    constexpr uint8_t kFamilyCalls = 6;
    const m::Descriptor *d = m::gDescriptors[block % ISP_BLOCK_COUNT];
    if (call % 2 == 0 && d) {
      const size_t n = m::configExtent(*d);
      memset(rec.get(), 0, n);
      memcpy(rec.get(), data, size < n ? size : n);
      auto before = std::make_unique<uint8_t[]>(n), after = std::make_unique<uint8_t[]>(n);
      memset(before.get(), 0, n), memset(after.get(), 0, n);
      rtosRunAsTask([&] {
        const bool readable = m::getConfig(*d, "fuzz", h, before.get()) == RET_SUCCESS;
        RESULT rc = RET_SUCCESS;
        switch ((call / 2) % kFamilyCalls) {
          case 0:
            rc = m::setConfig(*d, "fuzz", h, rec.get());
            if (rc == RET_WRONG_CONFIG && readable) {
              FUZZ_CHECK(m::getConfig(*d, "fuzz", h, after.get()) == RET_SUCCESS);
              FUZZ_CHECK(memcmp(before.get(), after.get(), n) == 0);
            }
            break;
          case 1:
            memset(rec.get(), kGuard, kRecord);
            (void)m::getConfig(*d, "fuzz", h, rec.get());
            FUZZ_CHECK(guarded(rec.get(), n));
            break;
          case 2:
            if (d->status) (void)m::getStatus(*d, "fuzz", h, rec.get());
            break;
          case 3:
            if (d->enable) (void)m::enable(*d, "fuzz", h);
            break;
          case 4:
            if (d->disable) (void)m::disable(*d, "fuzz", h);
            break;
          default:
            if (d->subCount) (void)m::subSwitch(*d, static_cast<uint8_t>(sub % d->subCount), sub & 0x80, "fuzz", h);
            break;
        }
        (void)rc;
      });
    } else if (call % 2 == 1) {
      memset(rec.get(), 0, kRecord);
      memcpy(rec.get(), data, size < kRecord ? size : kRecord);
      const RecordCall &f = otherCalls()[(call / 2) % otherCalls().size()];
      rtosRunAsTask([&] { (void)f(h, rec.get()); });
    }
  }
  return 0;
}

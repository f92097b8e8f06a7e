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
#include "isp_models.h"
#include "rtos_host.h"
#include "trace.h"

extern "C" void outbyte(char c) { (void)c; }

namespace {

namespace m = camdev::module;

constexpr size_t kRecord = 32 * 1024;  // above every public record
constexpr uint8_t kGuard = 0xa5;

// A test-pattern device with a 64 by 64 input and main path, connected with no block bit.
CamDeviceHandle_t connect() {
  CamDeviceCreateConfig k = {};
  k.inputType = CAMDEV_INPUT_TYPE_TPG, k.workMode = 1, k.mcmPortId = 1, k.mcmOperation = 1, k.outputType = 1;
  CamDevicePipeInFmt_t in = {};
  in.width = in.height = 64, in.bitDepth = 2, in.bayerPattern = CAMDEV_RAW_RGB_PAT_RGGB;
  CamDevicePipeOutFmt_t out = {};
  out.width = out.height = 64, out.bitDepth = 8;
  CamDeviceHandle_t h = nullptr;
  RESULT rc = RET_FAILURE;
  rtosRunAsTask([&] {
    uint32_t mask = 0;
    if ((rc = KvoCamDeviceCreate(&k, &h)) != RET_SUCCESS) return;
    if ((rc = KvoCamDeviceSetInFormat(h, 2, &in)) != RET_SUCCESS) return;
    if ((rc = KvoCamDeviceConnectCamera(h, &mask)) != RET_SUCCESS) return;
    rc = KvoCamDeviceSetOutFormat(h, 0, &out);
  });
  FUZZ_CHECK(rc == RET_SUCCESS);
  return h;
}
void destroy(CamDeviceHandle_t h) {
  RESULT rc = RET_FAILURE;
  rtosRunAsTask([&] { rc = KvoCamDeviceDestroy(h); });
  FUZZ_CHECK(rc == RET_SUCCESS);
}

// The models once, and one device made and destroyed so that what stays allocated for the
// program's life is allocated before the first input's heap is measured.
void setUp() {
  static const bool done = [] {
    glb_level = 0;
    fuzz_attach_isp_models();
    destroy(connect());
    return true;
  }();
  (void)done;
}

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
  setUp();
  const uint8_t block = data[0], call = data[1], sub = data[2];
  data += 3, size -= 3;
  auto rec = std::make_unique<uint8_t[]>(kRecord);
  memset(rec.get(), kGuard, kRecord);

  const size_t heap = xPortGetFreeHeapSize();
  CamDeviceHandle_t h = connect();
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
  destroy(h);
  FUZZ_CHECK(xPortGetFreeHeapSize() == heap);
  return 0;
}

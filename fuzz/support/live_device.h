// A live camera device for the targets of what reaches one: a test-pattern device on the real
// engine over the ISP model (created, connected, its input and main path set), in the variant
// with buffers a chain on buffers of the shared memory and the path streaming, model frames
// stepped on request. Every call runs in a kernel task. Once taken down the heap is as before
// the device was made, so no input leaves anything to the next.
#pragma once

#include <stdint.h>

#include "FreeRTOS.h"
#include "cam_device.h"
#include "fuzz_support.h"
#include "isp_models.h"
#include "rtos_host.h"
#include "trace.h"

namespace fuzz {

class LiveDevice {
 public:
  static constexpr uint32_t kBuffers = 6, kBufSize = 0x2000;

  // The models once, and one device made and taken down so that what stays allocated for the
  // program's life is allocated before the first input's heap is measured.
  static void setUp() {
    static const bool done = [] {
      glb_level = 0;
      fuzz_attach_isp_models();
      LiveDevice warm(true, KvoCamDeviceDestroy, false);
      return true;
    }();
    (void)done;
  }

  // destroy takes the device down at the end (in a kernel task): the camera device's own call,
  // or the command Linux sends, which also forgets what the command layer kept of it.
  using Destroy = RESULT (*)(CamDeviceHandle_t);
  explicit LiveDevice(bool buffers, Destroy destroy = KvoCamDeviceDestroy, bool checkHeap = true)
      : buffers_(buffers), checkHeap_(checkHeap), destroy_(destroy), heap_(xPortGetFreeHeapSize()) {
    CamDeviceCreateConfig k = {};
    k.inputType = CAMDEV_INPUT_TYPE_TPG, k.workMode = 1, k.mcmPortId = 1, k.mcmOperation = 1, k.outputType = 1;
    CamDevicePipeInFmt_t in = {};
    in.width = in.height = 64, in.bitDepth = 2, in.bayerPattern = CAMDEV_RAW_RGB_PAT_RGGB;
    CamDevicePipeOutFmt_t out = {};
    out.width = out.height = 64, out.bitDepth = 8;
    const uint32_t base = soc_memory_region(SOC_MEM_SHM)->pa + 0x10000;
    for (uint32_t i = 0; i < kBuffers; i++) addr_[i] = base + i * kBufSize, ipl_[i] = 0x60000000 + i * kBufSize;
    RESULT rc = RET_FAILURE;
    rtosRunAsTask([&] {
      uint32_t mask = 0;
      if ((rc = KvoCamDeviceCreate(&k, &h_)) != RET_SUCCESS) return;
      if ((rc = KvoCamDeviceSetInFormat(h_, 2, &in)) != RET_SUCCESS) return;
      if ((rc = KvoCamDeviceConnectCamera(h_, &mask)) != RET_SUCCESS) return;
      if ((rc = KvoCamDeviceSetOutFormat(h_, 0, &out)) != RET_SUCCESS || !buffers_) return;
      const CamDeviceBufChainConfig_t chain = {7, kBuffers, 0, 0, 0, 0};
      if ((rc = KvoCamDeviceInitBufChain(h_, 0, &chain)) != RET_SUCCESS) return;
      CamDeviceBufPoolConfig_t pool = {1, kBuffers, kBufSize, addr_, 1, ipl_};
      if ((rc = KvoCamDeviceCreateBufPool(h_, 0, &pool)) != RET_SUCCESS) return;
      if ((rc = KvoCamDeviceSetupBufMgmt(h_, 0)) != RET_SUCCESS) return;
      const uint8_t paths = 1;
      rc = KvoCamDeviceSetPathStreaming(h_, &paths);
    });
    FUZZ_CHECK(rc == RET_SUCCESS);
  }

  // Whatever the input did to the device, it comes down and gives the heap back.
  ~LiveDevice() {
    RESULT rc = RET_FAILURE;
    rtosRunAsTask([&] {
      if (buffers_) {
        const uint8_t none = 0;
        (void)KvoCamDeviceSetPathStreaming(h_, &none);
        (void)KvoCamDeviceReleaseBufMgmt(h_, 0);
        (void)KvoCamDeviceDestroyBufPool(h_, 0);
        (void)KvoCamDeviceDeInitBufChain(h_, 0);
      }
      rc = destroy_(h_);
    });
    FUZZ_CHECK(rc == RET_SUCCESS);
    if (checkHeap_) FUZZ_CHECK(xPortGetFreeHeapSize() == heap_);
  }
  LiveDevice(const LiveDevice &) = delete;
  LiveDevice &operator=(const LiveDevice &) = delete;

  CamDeviceHandle_t handle() const { return h_; }
  // One model frame of the test pattern; the engine takes it on its own threads.
  static void frame() { FUZZ_CHECK(soc_isp_frame(0, 1) == 0); }

 private:
  bool buffers_, checkHeap_;
  Destroy destroy_;
  size_t heap_;
  CamDeviceHandle_t h_ = nullptr;
  uint32_t addr_[kBuffers], ipl_[kBuffers];
};

}  // namespace fuzz

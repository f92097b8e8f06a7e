// The memory interface under path settings of any content, as the camera engine passes on what
// Linux asks for: per path the sizes, data mode, layout, alignment, bit width, strides and output
// type, then an enable mask and a few frames. Whatever the settings, every buffer handed to the
// driver comes back exactly once by the end of the stop, and the model writes nothing outside
// the buffers.
#include <stdint.h>
#include <string.h>

#include <atomic>

#include "isp_driver.h"

namespace {

// Eight 4 KB buffers, each followed by a guard the model must never write.
constexpr uint32_t kBuffers = 8, kSize = 0x1000, kGuard = 0x100, kStride = kSize + kGuard;
constexpr uint8_t kGuardByte = 0xa5;

struct Pool {
  BufMgmtBuffer_t buf[kBuffers] = {};
  PicBufInfo_t info[kBuffers] = {};
  std::atomic<int> held[kBuffers] = {};
  std::atomic<int> doubleReturns{0};
  uint8_t *base = nullptr;
};
Pool g_pool;
std::atomic<uint32_t> g_frameEnds{0};

int request(uint32_t, BufMgmtBuffer_t **out, void *) {
  for (uint32_t i = 0; i < kBuffers; i++) {
    int zero = 0;
    if (g_pool.held[i].compare_exchange_strong(zero, 1)) {
      *out = &g_pool.buf[i];
      return 0;
    }
  }
  return RET_NOT_AVAILABLE;
}
void event(uint32_t, BufMgmtBuffer_t *b, void *) {
  if (!b) return;
  const ptrdiff_t i = b - g_pool.buf;
  FUZZ_CHECK(i >= 0 && i < static_cast<ptrdiff_t>(kBuffers));
  if (g_pool.held[i].fetch_sub(1) != 1) g_pool.doubleReturns.fetch_add(1);
}
void ispEvent(uint32_t id, void *, void *) {
  if (id == LUMIC_ISP_EVENT_FRAME_END) g_frameEnds.fetch_add(1);
}

LumicDrvHandle_t driver() {
  static LumicDrvHandle_t h = [] {
    LumicDrvConfig_t cfg = {};
    cfg.workMode = 1;
    cfg.inputType = 1;
    cfg.outputType = 1;
    cfg.portId = 1;
    cfg.priority = 1;
    return fuzz::initIspDriver(cfg, [](LumicDrvHandle_t d) {
      const uint32_t pa = soc_memory_region(SOC_MEM_SHM)->pa + 0x10000;
      g_pool.base = reinterpret_cast<uint8_t *>(uintptr_t{pa});
      for (uint32_t i = 0; i < kBuffers; i++) {
        g_pool.buf[i].bufAddr = pa + i * kStride;
        g_pool.buf[i].bufSize = kSize;
        g_pool.buf[i].pMetaData = &g_pool.info[i];
      }
      FUZZ_CHECK(LumicMiRegisterRequestCb(d, request, nullptr) == RET_SUCCESS);
      FUZZ_CHECK(LumicMiRegisterEventCb(d, event, nullptr) == RET_SUCCESS);
      FUZZ_CHECK(LumicIspRegisterEventCb(d, ispEvent, nullptr) == RET_SUCCESS);
    });
  }();
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 4) return 0;
  LumicDrvHandle_t h = driver();
  const uint8_t *p = data, *end = data + size;
  const uint8_t mask = fuzz::take<uint8_t>(p, end) & 0xf, frames = fuzz::take<uint8_t>(p, end) % 4;
  memset(g_pool.base, kGuardByte, kBuffers * kStride);
  for (auto &held : g_pool.held) held.store(0);
  g_pool.doubleReturns.store(0);
  soc_isp_reset();
  RESULT rc = RET_SUCCESS;
  rtosRunAsTask([&] {
    // Every setting of every path each time, so that no input inherits another's.
    for (uint32_t path = 0; path < 4; path++) {
      const uint16_t w = fuzz::take<uint16_t>(p, end), ht = fuzz::take<uint16_t>(p, end);
      const uint8_t mode = fuzz::take<uint8_t>(p, end), layout = fuzz::take<uint8_t>(p, end), align = fuzz::take<uint8_t>(p, end);
      const uint8_t bits = fuzz::take<uint8_t>(p, end), out = fuzz::take<uint8_t>(p, end);
      const uint16_t yuvStride = fuzz::take<uint16_t>(p, end), rawStride = fuzz::take<uint16_t>(p, end);
      LumicMiSetResolution(h, path, w, ht, w, ht, 4);
      LumicMiSetDataMode(h, path, mode);
      LumicMiSetDataLayout(h, path, layout);
      LumicMiSetDataAlignMode(h, path, align);
      LumicMiSetDataYUVMode(h, path, bits);
      LumicMiSetPathOutType(h, path, out & 1);
      LumicMiSetBufferStride(h, path, yuvStride, rawStride);
    }
    LumicMiPathEnable(h, mask);  // refused settings are no failure here
    rc = LumicDriverStart(h);
  });
  FUZZ_CHECK(rc == RET_SUCCESS);
  static LumicDrvCmdCompletion_t capture = {[](uint32_t, uint32_t, uint32_t, void *) {}, nullptr, 0};
  rtosRunAsTask([&] { LumicDriverCaptureFrames(h, 0, &capture); });
  for (uint32_t f = 0; f < frames; f++) {
    const uint32_t before = g_frameEnds.load();
    FUZZ_CHECK(soc_isp_frame(0, 1) == 0);
    fuzz::waitUntil([&] { return g_frameEnds.load() != before; }, std::chrono::seconds(2));
  }
  rtosRunAsTask([&] {
    rc = LumicDriverStop(h);
    LumicMiPathDisable(h, 0xf);  // the next input enables what it asks for
  });
  FUZZ_CHECK(rc == RET_SUCCESS);
  FUZZ_CHECK(g_pool.doubleReturns.load() == 0);
  for (auto &held : g_pool.held) FUZZ_CHECK(held.load() == 0);
  for (uint32_t i = 0; i < kBuffers; i++)
    for (uint32_t g = 0; g < kGuard; g++) FUZZ_CHECK(g_pool.base[i * kStride + kSize + g] == kGuardByte);
  return 0;
}

// The read DMA under input pictures of any description, as Linux hands them in work mode 2:
// the buffer's address and size, where the picture starts in it, its size, data mode,
// alignment and swap. A driver in work mode 2 takes the input from its request callback.
// Whatever the description, the input comes back exactly once, and what the model's read
// channel read lies inside the buffer.
#include <stdint.h>
#include <string.h>

#include <atomic>

#include "isp_driver.h"

namespace {

struct Input {
  BufMgmtBuffer_t buf = {};
  PicBufInfo_t info = {};
  std::atomic<int> handedOut{0}, returned{0};
};
Input g_in;

int request(uint32_t, BufMgmtBuffer_t **out, void *) {
  if (g_in.handedOut.exchange(1) != 0) return RET_NOT_AVAILABLE;
  *out = &g_in.buf;
  return 0;
}
void event(uint32_t id, BufMgmtBuffer_t *b, void *) {
  FUZZ_CHECK(id == LUMIC_MI_EVENT_RDMA_FLUSHED && b == &g_in.buf);
  g_in.returned.fetch_add(1);
}

LumicDrvHandle_t driver() {
  static LumicDrvHandle_t h = [] {
    LumicDrvConfig_t cfg = {};
    cfg.workMode = 2;
    cfg.priority = 1;
    return fuzz::initIspDriver(cfg, [](LumicDrvHandle_t d) {
      FUZZ_CHECK(LumicMiRdmaRegisterRequestCb(d, request, nullptr) == RET_SUCCESS);
      FUZZ_CHECK(LumicMiRdmaRegisterEventCb(d, event, nullptr) == RET_SUCCESS);
    });
  }();
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 8) return 0;
  LumicDrvHandle_t h = driver();
  const uint8_t *p = data, *end = data + size;
  const uint32_t shm = soc_memory_region(SOC_MEM_SHM)->pa;
  const uint32_t bufOffset = fuzz::take<uint32_t>(p, end), bufSize = fuzz::take<uint32_t>(p, end);
  const int32_t start = fuzz::take<int32_t>(p, end);
  const uint16_t width = fuzz::take<uint16_t>(p, end), height = fuzz::take<uint16_t>(p, end);
  const uint8_t type = fuzz::take<uint8_t>(p, end), align = fuzz::take<uint8_t>(p, end), swap = fuzz::take<uint8_t>(p, end);

  g_in.buf = {};
  g_in.info = {};
  g_in.buf.bufAddr = shm + bufOffset;  // wraps to anywhere at all now and then
  g_in.buf.bufSize = bufSize;
  g_in.buf.pMetaData = &g_in.info;
  g_in.info.type = type;
  g_in.info.swaps[0] = swap;
  g_in.info.plane[0].baseAddr = g_in.buf.bufAddr + static_cast<uint32_t>(start);
  g_in.info.plane[0].width = width;
  g_in.info.plane[0].height = height;
  g_in.info.plane[0].alignMode = align;
  g_in.handedOut.store(0);
  g_in.returned.store(0);
  soc_isp_reset();  // the read log of this input only; the start programs what the reads need

  RESULT rc = RET_FAILURE;
  rtosRunAsTask([&] { rc = LumicDriverStart(h); });
  FUZZ_CHECK(rc == RET_SUCCESS);
  // The input is taken at once and comes back from the read's idle interrupt or unread; the
  // guard only bounds a hang.
  fuzz::waitUntil([] { return g_in.returned.load() != 0; }, std::chrono::seconds(5));
  rtosRunAsTask([&] { rc = LumicDriverStop(h); });
  FUZZ_CHECK(rc == RET_SUCCESS);
  FUZZ_CHECK(g_in.handedOut.load() == 1 && g_in.returned.load() == 1);

  SocIspRdmaRead reads[4];
  const size_t n = soc_isp_rdma_reads(0, reads, 4);
  FUZZ_CHECK(n <= 1);
  for (size_t i = 0; i < n; i++) {
    if (!reads[i].ok) continue;
    const uint64_t from = reads[i].addr, to = from + reads[i].len;
    FUZZ_CHECK(from >= g_in.buf.bufAddr && to <= uint64_t{g_in.buf.bufAddr} + g_in.buf.bufSize);
  }
  return 0;
}

// What the measurement and small block drivers share beyond the block template: the crop
// window bound by binder mode, the measurement-callback registration, the statistics DMA
// set-up, the histograms' window rule and weight registers, and the unit contexts.
#pragma once

#include <stdint.h>

#include "isp_block.h"

namespace isp_crop {
// Every crop window value must stay below this in the binder mode.
uint32_t limitOf(uint32_t binderMode);
}  // namespace isp_crop

namespace isp_meas {

// One callback and its user context per unit.
struct Callback {
  LumicMeasureEventCb_t fn;
  void *user;
};
// While the driver is initialised or stopped (else 12): 3 when one is held, 13 for null.
RESULT registerCb(LumicDrvHandle_t h, Callback &cb, LumicMeasureEventCb_t fn, void *user);
RESULT deregisterCb(LumicDrvHandle_t h, Callback &cb);
void fire(Callback &cb, uint32_t event, void *result);

// The statistics DMA for a block of `length` bytes at `address`; the port set-up when the
// memory interface had no path on; `staOutput` also sets the statistics-output port bit.
void programStatsDma(LumicIspDev_t *dev, uint32_t address, uint32_t length, uint8_t axiPort, bool staOutput);

// The histograms' window rule: an offset that is a non-zero multiple of 8192 or a sub-window
// (a fifth of the size) with its low 11 bits zero is refused with 6.
RESULT histWindow(Tracer *t, const char *who, uint16_t hOffset, uint16_t vOffset, uint16_t width, uint16_t height);
// The 25 grid weights, four to a register from `first`, weight 24 alone in the seventh.
void writeWeights(LumicIspDev_t *dev, uint32_t first, const uint8_t (&weights)[25]);

// The statistics-output block: one slice per ISP of the binder in tile mode.
uint32_t staBlockBytes(uint32_t binderMode, uint8_t ispCount);
// A histogram's bins from the statistics-output block (tile mode: command cmd to the binder).
void binsFromBlock(LumicDrvHandle_t h, uint32_t cmd, uint32_t offset, void *bins, uint32_t bytes, const char *who);
// Returns a statistics block to the allocator and clears its address (none held: 0).
RESULT freeBlock(LumicDrvHandle_t h, uint64_t &address, Tracer *t, const char *who);
// Statistics output takes the exposure unit's own block away for good.
RESULT dropExposureBlock(LumicDrvHandle_t h, const char *who);

// The all-ones address of a refused allocation.
inline bool allocated(uint32_t address) { return address != KVO_MMB_ALLOC_FAILED; }

struct ExpContext {
  uint32_t enabled;
  LumicIspExpV2Statistics_t statistics;
  Callback cb;
  LumicIspWindow_t window;
};
struct HistContext {
  uint32_t enabled;
  uint32_t mode;
  uint16_t stepSize;
  Callback cb;
  LumicIspWindow_t window;
  uint8_t gridWeights[25];
  LumicIspHistBins_t bins;
};
struct Hist64Context {
  uint32_t enabled;
  float coeff[3];
  Callback cb;
  LumicIspHist64Bins_t bins;
};

inline ExpContext *expOf(LumicDrvHandle_t h) { return h ? isp_block::get(reinterpret_cast<ExpContext *&>(h->expV2Ctx)) : nullptr; }
inline HistContext *histOf(LumicDrvHandle_t h) {
  return h ? isp_block::get(reinterpret_cast<HistContext *&>(h->hist256Ctx)) : nullptr;
}
inline Hist64Context *hist64Of(LumicDrvHandle_t h) {
  return h ? isp_block::get(reinterpret_cast<Hist64Context *&>(h->hist64Ctx)) : nullptr;
}

// Statistics output or stitching statistics output is on.
inline bool staOn(LumicIspDev_t &dev) {
  return isp_block::get(dev.sta.staEnable) == 1 || isp_block::get(dev.sta.stitchEnable) == 1;
}

}  // namespace isp_meas

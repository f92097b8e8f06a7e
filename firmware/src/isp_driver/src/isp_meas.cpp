// The pieces the measurement units share, written once.
#include "isp_meas.h"

namespace isp_meas {

using isp_block::get;
using isp_block::put;

RESULT registerCb(LumicDrvHandle_t h, Callback &cb, LumicMeasureEventCb_t fn, void *user) {
  const LumicDrvState_t s = get(h->state);
  if (s != LUMIC_DRV_STATE_INIT && s != LUMIC_DRV_STATE_STOPPED) return RET_WRONG_STATE;
  // Busy is tested before the null function, so while a callback is held even a null fn gets
  // RET_BUSY. The held one has to be deregistered first.
  if (get(cb.fn)) return RET_BUSY;
  if (!fn) return RET_INVALID_PARM;
  // The context goes in before the release store of the function. fire() loads the function with
  // acquire, so once it sees fn it also sees this user and not an earlier one.
  put(cb.user, user);
  std::atomic_ref<LumicMeasureEventCb_t>(cb.fn).store(fn, std::memory_order_release);
  return RET_SUCCESS;
}

RESULT deregisterCb(LumicDrvHandle_t h, Callback &cb) {
  const LumicDrvState_t s = get(h->state);
  if (s != LUMIC_DRV_STATE_INIT && s != LUMIC_DRV_STATE_STOPPED) return RET_WRONG_STATE;
  put(cb.fn, LumicMeasureEventCb_t{});
  put(cb.user, static_cast<void *>(nullptr));
  return RET_SUCCESS;
}

void fire(Callback &cb, uint32_t event, void *result) {
  if (LumicMeasureEventCb_t fn = std::atomic_ref<LumicMeasureEventCb_t>(cb.fn).load(std::memory_order_acquire))
    fn(event, result, get(cb.user));
}

RESULT freeBlock(LumicDrvHandle_t h, uint64_t &address, Tracer *t, const char *who) {
  const uint64_t a = get(address);
  if (a == 0) return RET_SUCCESS;
  if (const RESULT rc = KvoMmbFree(h->hMmb, static_cast<uint32_t>(a)); rc != RET_SUCCESS) {
    trace(0, t, "%s: Call KvoMmbFree failed\n", who);
    return rc;
  }
  // Cleared only after the allocator took the block back: on a failed free the address stays, and
  // the call can be repeated.
  put(address, uint64_t{0});
  return RET_SUCCESS;
}

void programStatsDma(LumicIspDev_t *dev, uint32_t address, uint32_t length, uint8_t axiPort, bool staOutput) {
  const uint32_t mi = isp_read_reg(dev, 0x1300);
  isp_write_reg(dev, 0x1300, mi | 1u << 2);
  isp_write_reg(dev, 0x13c0, address);
  isp_write_reg(dev, 0x13c4, length);
  isp_write_reg(dev, 0x13c8, 0);
  isp_write_reg(dev, 0x13cc, length);
  isp_write_reg(dev, 0x13d0, length / 8);
  isp_write_reg(dev, 0x13d4, 1);
  isp_write_reg(dev, 0x13d8, length);
  // With bit 0 or 1 already on, the port set-up below is skipped. Bit 2, set above, doesn't count,
  // so a repeat call with no path on writes the port registers again.
  if (mi & 3u) return;
  isp_write_reg(dev, 0x1314, (isp_read_reg(dev, 0x1314) | 1u << 17) & ~1u);
  isp_write_reg(dev, 0x131c, (isp_read_reg(dev, 0x131c) & ~0xffu) | axiPort | 1u << 8 | 1u << 25);
  isp_write_reg(dev, 0x1310, isp_read_reg(dev, 0x1310) | 0x38u);
  if (staOutput) isp_write_reg(dev, 0x1320, isp_read_reg(dev, 0x1320) | 1u);
}

RESULT histWindow(Tracer *t, const char *who, uint16_t hOffset, uint16_t vOffset, uint16_t width, uint16_t height) {
  for (uint16_t off : {hOffset, vOffset})
    if (off != 0 && (off & 0x1fff) == 0) {
      trace(0, t, "%s: offset %d out of range\n", who, off);
      return RET_OUT_OF_RANGE;
    }
  // Integer division: a height of 4 gives 0 and is refused, 1080 gives 216 and passes, 10240 gives
  // 2048, whose low 11 bits are zero, and is refused.
  for (uint16_t sub : {static_cast<uint16_t>(height / 5), static_cast<uint16_t>(width / 5)})
    if ((sub & 0x7ff) == 0) {
      trace(0, t, "%s: sub-window %d out of range\n", who, sub);
      return RET_OUT_OF_RANGE;
    }
  return RET_SUCCESS;
}

// The weights are set at init only, before any frame.
void writeWeights(LumicIspDev_t *dev, uint32_t first, const uint8_t (&w)[25]) {
  // The lowest index goes in the low byte: k = 5 packs weights 20 to 23 into first + 20.
  for (uint32_t k = 0; k < 6; k++)
    isp_write_reg(dev, first + 4 * k,
                  uint32_t{w[4 * k]} | uint32_t{w[4 * k + 1]} << 8 | uint32_t{w[4 * k + 2]} << 16 |
                      uint32_t{w[4 * k + 3]} << 24);
  isp_write_reg(dev, first + 24, w[24]);
}

}  // namespace isp_meas

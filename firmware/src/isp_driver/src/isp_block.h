// The module-driver pattern, once: a block is a row set (its group, tracer module,
// sub-commands with their routines, pending flag and the flag's policy), keyed by the
// block's identifier in the shared block list. The lower template routes a group's
// sub-commands; the upper template runs a block operation's checks in the block's order and
// sends its command.
#pragma once

#include <atomic>
#include <initializer_list>
#include <type_traits>

#include "isp_block_list.h"
#include "isp_drv_priv.h"
#include "lumic_drv_api.h"
#include "trace.h"

namespace isp_block {

// ---- Lower half ----

using Routine = RESULT (*)(LumicIspDev_t *dev, void *arg);
struct SubCmd {
  uint16_t cmd;
  Routine routine;
};

// What a set pending flag means for the next value of the same kind.
enum class Policy : uint8_t {
  None,            // the block writes at once; it has no pending flag
  Resend,          // the frame end sends the block's command again, which writes the member
  NewestWins,      // a new value replaces the waiting one; the frame end writes the newest
  FirstTableWins,  // while the flag is set the upper half drops new tables
};

// Driver blocks the camera-device block list does not name (crop, statistics output).
constexpr IspBlockId_t kUnlisted = ISP_BLOCK_COUNT;

struct Rows {
  IspBlockId_t block;
  uint8_t group;
  uint8_t traceModule;
  const char *handlerName;
  const SubCmd *subs;
  uint8_t subCount;
  uint32_t *(*pending)(LumicIspDev_t *dev);  // null for Policy::None
  Policy policy;
};

// The blocks driven so far, by their identifier in the block list; null for the others.
const Rows *rowsOf(IspBlockId_t block);
extern const Rows kDgRows;
extern const Rows kWbRows;
extern const Rows kCropRows;
extern const Rows kTpgRows;
extern const Rows kCprocRows;
extern const Rows kGeRows;
extern const Rows kGcRows;
extern const Rows kLscRows;
extern const Rows kCcmRows;
extern const Rows kCsmRows;
extern const Rows kDpccRows;
extern const Rows kCpdRows;
extern const Rows kDmscRows;
extern const Rows kEeRows;
extern const Rows k2DnrRows;
extern const Rows kRgbirRows;
extern const Rows kExpRows;
extern const Rows kStaRows;
extern const Rows kHistRows;
extern const Rows kHist64Rows;
extern const Rows kAfmRows;
extern const Rows kFusaRows;
extern const Rows kWdr5Rows;
extern const Rows kGtmRows;

// The group handler of a block: -1 for a null device or a sub-command it has no row for.
RESULT lower(const Rows &rows, Tracer *info, Tracer *error, LumicIspDev_t *dev, uint32_t cmd, void *arg);

// The deferral rule of a register write that must not land inside a frame: with the ISP
// enabled and the flag not yet 1, set the flag and write nothing; otherwise write and clear
// the flag. The frame end re-sends the command, which then writes.
// A block whose setters store while a write waits (Resend) has the flag taken before the
// write: a value stored while the write runs defers again and the next frame end writes it,
// where clearing after the write would leave the older value in the registers. A block whose
// upper half holds new tables back while the flag is set (FirstTableWins) clears it after the
// write, so the table is never changed while it is written.
template <class Write>
RESULT deferToFrameEnd(LumicIspDev_t *dev, uint32_t &flag, Write write, Policy policy = Policy::Resend) {
  std::atomic_ref<uint32_t> pending(flag);
  if (is_isp_enable(dev) && pending.load() != 1) {
    pending.store(1);
    return RET_SUCCESS;
  }
  if (policy == Policy::FirstTableWins) {
    write();
    pending.store(0);
  } else {
    pending.store(0);
    write();
  }
  return RET_SUCCESS;
}

// The same rule for a write that a setter may raise again while the frame end runs it: the
// flag is taken before the write, so a value stored meanwhile defers again instead of being
// cleared with the old one. True: write now.
inline bool writeNowOrDefer(LumicIspDev_t *dev, uint32_t &flag) {
  std::atomic_ref<uint32_t> pending(flag);
  if (is_isp_enable(dev) && pending.load() != 1) {
    pending.store(1);
    return false;
  }
  pending.store(0);
  return true;
}

// A member word shared between the setters' threads and the lower half's.
template <class T>
void put(T &word, std::type_identity_t<T> value) {
  std::atomic_ref<T>(word).store(value);
}
template <class T>
T get(T &word) {
  return std::atomic_ref<T>(word).load();
}

// Tables shared between the setters' threads and the lower half, copied word by word (the
// loops unrolled: an atomic word is never merged into a wider copy, so the loop is the cost).
template <class T>
void putAll(T *to, const T *from, size_t n) {
#pragma GCC unroll 8
  for (size_t i = 0; i < n; i++) put(to[i], from[i]);
}
template <class T>
void getAll(T *to, T *from, size_t n) {
#pragma GCC unroll 8
  for (size_t i = 0; i < n; i++) to[i] = get(from[i]);
}

// Packs values of `bits` bits each, `perWord` to a word from bit 0 upward, into `words`
// registers from `first`; the values are not masked, so a wide one spills into the next field.
template <class T>
void writePacked(LumicIspDev_t *dev, uint32_t first, T *values, uint32_t count, uint32_t bits, uint32_t perWord) {
  for (uint32_t w = 0; w * perWord < count; w++) {
    uint32_t word = 0;
    for (uint32_t k = 0; k < perWord && w * perWord + k < count; k++)
      word |= static_cast<uint32_t>(get(values[w * perWord + k])) << (bits * k);
    isp_write_reg(dev, first + 4 * w, word);
  }
}

// The device's register path, which the binder refreshes before every command.
inline VirtualHalContext_t *regPath(LumicIspDev_t *dev) {
  return std::atomic_ref<VirtualHalContext_t *>(dev->hVirtualHal).load(std::memory_order_relaxed);
}

// ---- Upper half ----

enum class Check : uint8_t {
  Handle,      // the handle
  Binder,      // the driver context's binder
  IspUnit,     // the ISP unit's context
  Initialised, // state not LUMIC_DRV_STATE_INVALID
  Record,      // the caller's input record
  Output,      // the caller's output pointer
};
struct Refusal {
  Check check;
  RESULT code;
};

// The first refusal that applies, in the block's order, or 0.
template <size_t N>
RESULT refuse(LumicDrvContext_t *ctx, const Refusal (&order)[N], const void *record, const void *output) {
  for (const Refusal &r : order) {
    bool bad = false;
    switch (r.check) {
      case Check::Handle: bad = ctx == nullptr; break;
      case Check::Binder: bad = !ctx || !ctx->hBinder; break;
      case Check::IspUnit: bad = !ctx || !ctx->ispCtx; break;
      case Check::Initialised: bad = !ctx || ctx->state == LUMIC_DRV_STATE_INVALID; break;
      case Check::Record: bad = record == nullptr; break;
      case Check::Output: bad = output == nullptr; break;
    }
    if (bad) return r.code;
  }
  return RET_SUCCESS;
}

// Orders every block shares: the handle alone, or the handle and the driver context's binder
// (8 each).
constexpr Refusal kHandle[] = {{Check::Handle, RET_WRONG_HANDLE}};
constexpr Refusal kOpen[] = {{Check::Handle, RET_WRONG_HANDLE}, {Check::Binder, RET_WRONG_HANDLE}};

// Orders several blocks share: the handle and the ISP unit's context (8), the driver's state
// (12), then the caller's record or output (13).
constexpr Refusal kUnitState[] = {
    {Check::Handle, RET_WRONG_HANDLE}, {Check::IspUnit, RET_WRONG_HANDLE}, {Check::Initialised, RET_WRONG_STATE}};
constexpr Refusal kUnitStateRecord[] = {{Check::Handle, RET_WRONG_HANDLE},
                                        {Check::IspUnit, RET_WRONG_HANDLE},
                                        {Check::Initialised, RET_WRONG_STATE},
                                        {Check::Record, RET_INVALID_PARM}};
constexpr Refusal kUnitStateOutput[] = {{Check::Handle, RET_WRONG_HANDLE},
                                        {Check::IspUnit, RET_WRONG_HANDLE},
                                        {Check::Initialised, RET_WRONG_STATE},
                                        {Check::Output, RET_INVALID_PARM}};

// Sends one private command of a block; the result goes to lastResult when the block says so.
inline RESULT send(LumicDrvContext_t *ctx, uint32_t cmd, void *arg, bool storeResult) {
  const RESULT rc = lumic_ioctl(ctx, cmd, arg);
  if (storeResult) std::atomic_ref<int>(ctx->lastResult).store(rc);
  return rc;
}

// A range check as data: a value outside [min, max] is traced with the message (which
// takes the caller's name and the value) and answers the code.
struct Range {
  uint32_t min, max;
  const char *message;
  RESULT code;
};
inline RESULT outOfRange(Tracer *t, const char *who, const Range &r, uint32_t value) {
  if (value >= r.min && value <= r.max) return RET_SUCCESS;
  trace(0, t, r.message, who, value);
  return r.code;
}

// Binds the block's tracer records to its module number.
inline void bindTracers(const Rows &rows, Tracer *info, Tracer *warn, Tracer *error) {
  for (Tracer *t : {info, warn, error})
    if (t) setTraceModule(t, rows.traceModule);
}

}  // namespace isp_block

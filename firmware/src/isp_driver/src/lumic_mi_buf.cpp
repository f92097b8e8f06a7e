// The memory interface's buffers: requesting them, describing the picture each will hold,
// programming their planes, handing them back, and the path set-up calls.
#include <string.h>

#include "isp_block.h"
#include "lumic_mi_internal.h"
#include "trace.h"

// Path settings travel from the engine to the memory interface in stages here. The set-up calls
// check a value and store it in the path's context under that path's mutex, marking the path as
// having an update pending. When a buffer is requested, LumicSetupPictureBuffer turns those stored
// settings into plane addresses and sizes in the buffer's metadata block, and LumicMiSetBuffer
// later builds a command from that block alone. The format therefore has to be set before buffers
// are requested. Requested buffers sit in the path's shadow and next slots until a flush hands
// them back through the event callback.
CREATE_TRACER(LUMIC_MI_DRV_INFO, "LUMIC_MI_DRV_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(LUMIC_MI_DRV_WARN, "LUMIC_MI_DRV_WARN: ", TRACE_LEVEL_WARN, 1);
CREATE_TRACER(LUMIC_MI_DRV_ERROR, "LUMIC_MI_DRV_ERROR: ", TRACE_LEVEL_ERROR, 1);

namespace {

using isp_block::get;
using isp_block::put;
using mi::round16;

constexpr uint32_t kCmdSetBuffer = 0x1700;

// The start is a byte offset from the beginning of the buffer, not an address. The fields are 64
// bits wide so that fits can add and multiply them before anything is narrowed for the hardware
// description.
struct Plane {
  uint64_t start, lineLength, height;
};

// Call it after fits has accepted the planes: that check is what makes the narrowing casts and the
// 32-bit address sum lossless. The width stays in pixels, while the line length is in bytes and
// includes padding.
void fillPlane(PicBufPlaneInfo_t &pl, const BufMgmtBuffer_t &b, const LumicMiPathCtx_t &p, const Plane &g) {
  pl.baseAddr = b.bufAddr + static_cast<uint32_t>(g.start);
  pl.secondAddr = b.secondAddr + static_cast<uint32_t>(g.start);
  pl.width = p.outWidth;
  pl.lineLength = static_cast<int32_t>(g.lineLength);
  pl.height = static_cast<uint32_t>(g.height);
  pl.alignMode = static_cast<uint8_t>(p.alignMode);
  pl.bitWidth = static_cast<uint8_t>(p.yuvBitWidth);
}

// The size register of plane i that a buffer command programs for a picture of the type and
// layout (0: the plane is not programmed). The semi-planar chroma plane takes whole 16-byte
// line lengths.
uint64_t planeBytes(uint32_t type, uint32_t layout, int i, uint32_t lineLength, uint32_t height) {
  // Widening one operand first makes this a 64-bit product; 65536 by 65536 would come out as 0 in
  // 32 bits.
  const uint64_t lines = uint64_t{lineLength} * height;
  if (mi::isYuv(type) || mi::isRgb(type)) {
    switch (layout) {
      case 0x30: return i < 3 ? lines : 0;
      case 0x20: return i == 0 ? lines : i == 1 ? uint64_t{round16(lineLength)} * height : 0;
      case 0x10: return i == 0 ? lines : 0;
      default: return 0;
    }
  }
  // These raw types use one plane, and the layouts 0x10 to 0x14 are the range rawPlanes produces
  // from the Bayer pattern. Type 12 falls through to 0.
  if (type == 10 || type == 11 || (type >= 13 && type <= 19))
    return i == 0 && layout >= 0x10 && layout <= 0x14 ? lines : 0;
  return 0;
}

// The picture the path writes must lie inside its buffer: each plane's start plus its line
// length times lines and plus the size its command programs, computed without 32-bit wrap.
bool fits(const Plane *planes, int count, uint32_t type, uint32_t layout, const BufMgmtBuffer_t &b) {
  for (int i = 0; i < count; i++) {
    const Plane &p = planes[i];
    // This has to come before the casts below and the signed 32-bit line length in fillPlane. It
    // also keeps the product on the next line within 64 bits, as the height comes from a 32-bit
    // field.
    if (p.lineLength > 0x7fffffff) return false;
    const uint64_t lines = p.lineLength * p.height;
    const uint64_t programmed =
        planeBytes(type, layout, i, static_cast<uint32_t>(p.lineLength), static_cast<uint32_t>(p.height));
    // The programmed size can exceed the written lines because of the chroma rounding in
    // planeBytes, so the larger of the two counts. Semi-planar 4:2:0 with 1920-byte lines and 1080
    // rows has chroma starting at 2073600 and taking 1920 * 540 = 1036800 bytes, so it needs a
    // buffer of at least 3110400 bytes.
    if (p.start + (lines > programmed ? lines : programmed) > b.bufSize) return false;
  }
  // The end may equal 4 GiB exactly, because the last byte is then still at 0xffffffff. Past that,
  // the addresses fillPlane computes would wrap to low memory.
  return uint64_t{b.bufAddr} + b.bufSize <= 0x100000000ull;
}

RESULT yuvPlanes(const LumicMiPathCtx_t &p, PicBufInfo_t &pi, Plane *pl, int &n) {
  // Refused before anything is written to the description, since the packed case below has no line
  // length for 4:2:0.
  if (p.dataMode == 5 && p.layout == LUMIC_MI_LAYOUT_INTERLEAVED) {
    trace(0, LUMIC_MI_DRV_ERROR, "%s: handshake: yuv420 does not support interleaved layout, error and exit\n",
          __func__);
    return RET_NOT_SUPPORT;
  }
  // L is the byte length of one line of one plane; the packed layout multiplies it further down.
  const uint64_t L = mi::yuvLineLength(p.outWidth, p.yuvBitWidth, p.alignMode, p.dataMode, p.yuvStride);
  const uint64_t H = p.outHeight;
  switch (p.layout) {
    case LUMIC_MI_LAYOUT_PLANAR:
      // The codes 0x30, 0x20 and 0x10 are what planeBytes and LumicMiSetBuffer switch on, so a new
      // layout has to be added in all of these places.
      pi.layout = 0x30;
      pl[0] = {0, L, H};
      n = 1;
      // Mode 6 describes just the first plane. LumicMiSetBuffer still programs three planes for
      // 0x30, and the other two then go out with address 0 and size 0 because
      // LumicSetupPictureBuffer clears them.
      if (p.dataMode != 6) {
        // The cast can lose high bits only when L * H exceeds 32 bits, and fits then refuses the
        // picture on plane 0, whose 64-bit size is that same product.
        pl[1] = {round16(static_cast<uint32_t>(L * H)), L, H};
        pl[2] = {round16(static_cast<uint32_t>(pl[1].start + L * H)), L, H};
        n = 3;
      }
      return RET_SUCCESS;
    case LUMIC_MI_LAYOUT_SEMIPLANAR:
      pi.layout = 0x20;
      pl[0] = {0, L, H};
      // Mode 5 has half as many chroma lines as luma lines: with L = 1920 and H = 1080, this plane
      // starts at 2073600 and has 540 lines. The other modes keep all H lines.
      pl[1] = {round16(static_cast<uint32_t>(L * H)), L, p.dataMode == 5 ? H / 2 : H};
      n = 2;
      return RET_SUCCESS;
    case LUMIC_MI_LAYOUT_INTERLEAVED:
      pi.layout = 0x10;
      // All components share one line, three units per pixel in mode 3 and two otherwise. With L =
      // 1920 that gives 5760 or 3840 bytes.
      pl[0] = {0, (p.dataMode == 3 ? 3 : 2) * L, H};
      n = 1;
      return RET_SUCCESS;
    default:
      trace(0, LUMIC_MI_DRV_ERROR, "%s: unknown data-layout (%p, %d)\n", __func__, static_cast<const void *>(&p),
            p.layout);
      return RET_NOT_SUPPORT;
  }
}

// Two kinds of failure leave here. RET_NOT_SUPPORT means the planes were not worked out, while
// RET_OUT_OF_RANGE reports a bad channel order alongside a complete set of planes.
RESULT rgbPlanes(const LumicMiPathCtx_t &p, PicBufInfo_t &pi, Plane *pl, int &n) {
  const uint64_t H = p.outHeight;
  RESULT rc = RET_SUCCESS;
  if (p.dataMode == 9) {
    if (p.yuvStride != 0) {
      trace(0, LUMIC_MI_DRV_ERROR, "%s: not supported stride for RGB565\n", __func__);
      return RET_NOT_SUPPORT;
    }
    pi.layout = 0x10;
    // Two bytes per pixel, so a width of 1920 gives 3840-byte lines. This mode ignores the
    // configured layout and channel order.
    pl[0] = {0, 2ull * p.outWidth, H};
    n = 1;
    return RET_SUCCESS;
  }
  if (p.yuvChannelOrder > 5) {
    trace(0, LUMIC_MI_DRV_ERROR, "%s: Invalid yuvOrder (%d) selected\n", __func__, p.yuvChannelOrder);
    // The error is remembered rather than returned, and the description keeps whatever channel
    // order it had before.
    rc = RET_OUT_OF_RANGE;
  } else {
    pi.rgbOrder = static_cast<int32_t>(p.yuvChannelOrder);
  }
  // A stride of 0 means none was set, and the lines are then as long as the picture is wide.
  const uint64_t u = p.yuvStride != 0 ? p.yuvStride : p.outWidth;
  if (p.layout == LUMIC_MI_LAYOUT_PLANAR) {
    pi.layout = 0x30;
    pl[0] = {0, u, H};
    pl[1] = {round16(static_cast<uint32_t>(u * H)), u, H};
    pl[2] = {round16(static_cast<uint32_t>(pl[1].start + u * H)), u, H};
    n = 3;
    return rc;
  }
  pi.layout = 0x10;
  const bool a13 = p.alignMode == 1 || p.alignMode == 3;
  // Align modes 1 and 3 derive their line length from the width alone, so a configured stride
  // cannot be honoured with them.
  if (a13 && p.yuvStride != 0) {
    trace(0, LUMIC_MI_DRV_ERROR,
          "%s: rgb combined don't support align double word and align 128bit if need stride\n", __func__);
    return RET_NOT_SUPPORT;
  }
  // A unit is a third of the line, multiplied back by 3 below. Align modes 1 and 3 spend four
  // bytes on a pixel: a width of 1920 gives 4 * 1920 / 3 = 2560 units and 7680 bytes. The other
  // modes pack three bytes per pixel, so 1920 units make 5760 bytes.
  const uint64_t units = a13 ? round16(static_cast<uint32_t>(4 * u / 3)) : round16(static_cast<uint32_t>(u));
  // An unknown align mode or bit width is reported but not refused; the line length has already
  // been computed as for the tightly packed modes.
  if (p.alignMode > 4) trace(0, LUMIC_MI_DRV_WARN, "%s: not supported alignMode\n", __func__);
  if (p.yuvBitWidth > 2) trace(0, LUMIC_MI_DRV_WARN, "%s: not supported yuv_bit\n", __func__);
  pl[0] = {0, 3 * units, H};
  n = 1;
  return rc;
}

RESULT rawPlanes(LumicDrvHandle_t h, const LumicMiPathCtx_t &p, PicBufInfo_t &pi, Plane *pl, int &n) {
  const uint32_t bayer = h->ispCtx->bayerPattern;
  // The Bayer pattern goes into the low digit of the layout: patterns 1 to 4 give 0x11 to 0x14,
  // and anything else gives plain 0x10.
  pi.layout = 0x10 + (bayer >= 1 && bayer <= 4 ? bayer : 0);
  pl[0] = {0, mi::rawLineLength(p.outWidth, p.dataMode, p.alignMode, p.rawStride), p.outHeight};
  n = 1;
  return RET_SUCCESS;
}

// Success guarantees a non-null buffer. The caller must have checked that the request callback is
// set, since it is called here without a test.
RESULT request(LumicDrvHandle_t h, uint32_t path, BufMgmtBuffer_t **out) {
  LumicMiContext_t *mc = mi::context(h);
  *out = nullptr;
  const int rc = mc->requestCb(path, out, mc->requestUser);
  // A callback that reports success but delivers nothing counts as a failure, so that callers need
  // not test the pointer themselves.
  if (rc != 0 || !*out) return rc == 0 ? RET_FAILURE : rc;
  return RET_SUCCESS;
}

}  // namespace

namespace mi {

PicBufInfo_t *info(BufMgmtBuffer_t *buf) { return buf ? static_cast<PicBufInfo_t *>(buf->pMetaData) : nullptr; }

}  // namespace mi

extern "C" {

// Describes the path's current picture in the buffer's metadata block. The block is filled as the
// checks proceed, so after an error it may be partly updated and must not be programmed. No mutex
// is taken here, because the frame-done handling reaches this function with the path's mutex
// already held.
RESULT LumicSetupPictureBuffer(LumicDrvHandle_t h, uint32_t path, BufMgmtBuffer_t *buf) {
  LumicMiContext_t *mc = mi::context(h);
  if (!mc || !h->ispCtx || !buf || !buf->pMetaData) return RET_NULL_POINTER;
  if (path >= mi::kPaths) return RET_OUT_OF_RANGE;
  const LumicMiPathCtx_t &p = mc->path[path];
  PicBufInfo_t &pi = *mi::info(buf);
  pi.alignment = 16;
  for (int i = 0; i < 3; i++) {
    const uint32_t s = p.swaps[i];
    // LumicMiSetDataSwap stores anything up to 8, but just 0 and the single-bit values pass here.
    // A swap of 3 is thus accepted by the setter and refused when the next buffer is described.
    if (s != 0 && s != 1 && s != 2 && s != 4 && s != 8) {
      trace(0, LUMIC_MI_DRV_ERROR, i == 0 ? "%s: not supported rawSwap type\n" : "%s: not supported yuvSwap type\n",
            __func__);
      return RET_NOT_SUPPORT;
    }
    pi.swaps[i] = static_cast<int32_t>(s);
  }
  for (int i = 0; i < 4; i++) pi.planeOffset[i] = p.planeOffset[i];
  Plane pl[3] = {};
  int n = 0;
  RESULT rc = RET_SUCCESS;
  const uint32_t m = p.dataMode;
  if (m == LUMIC_MI_DATAMODE_BYTE) {
    pi.layout = 0x10;
    // One byte per pixel with no padding or stride, which makes the width the line length.
    pl[0] = {0, p.outWidth, p.outHeight};
    n = 1;
  } else if (mi::isYuv(m)) {
    rc = yuvPlanes(p, pi, pl, n);
  } else if (mi::isRgb(m)) {
    rc = rgbPlanes(p, pi, pl, n);
  } else if (m == 10 || m == 11 || m == 13 || m == 14 || m == 15 || m == 16 || m == 18) {
    rc = rawPlanes(h, p, pi, pl, n);
  } else {
    return RET_NOT_SUPPORT;
  }
  // RET_OUT_OF_RANGE from rgbPlanes goes on from here: its planes are valid, so the picture is
  // still described and the code is returned at the end.
  if (rc == RET_NOT_SUPPORT) return rc;
  pi.type = m;
  // Must run before fillPlane narrows the values. It depends on the layout the plane helpers have
  // just stored, because that selects the size to be programmed.
  if (!fits(pl, n, m, pi.layout, *buf)) {
    trace(0, LUMIC_MI_DRV_ERROR, "%s: path %d picture does not fit buffer 0x%x of %u bytes\n", __func__, path,
          buf->bufAddr, buf->bufSize);
    return RET_OUT_OF_RANGE;
  }
  // Metadata blocks come back with recycled buffers, so planes of an earlier format could remain.
  // A three-plane picture becoming a one-plane one would otherwise keep two old addresses.
  memset(pi.plane, 0, sizeof pi.plane);
  for (int i = 0; i < n; i++) fillPlane(pi.plane[i], *buf, p, pl[i]);
  return rc;
}

// Everything programmed comes from the description, not from the path's settings, so a format
// change after the buffer was described does not alter this command. A null description, as
// mi::info gives for a buffer without metadata, is refused.
RESULT LumicMiSetBuffer(LumicDrvHandle_t h, uint32_t path, const PicBufInfo_t *pi) {
  if (!h) return RET_NULL_POINTER;
  if (!pi || path >= mi::kPaths) return RET_INVALID_PARM;
  trace(0, LUMIC_MI_DRV_INFO, "%s: path:%d\n", __func__, path);
  trace(0, LUMIC_MI_DRV_INFO, "%s: pic_buffer:0x%x\n", __func__, pi->type);
  LumicMiBufferCmd_t cmd = {};
  const uint32_t t = pi->type;
  // The size comes from the same planeBytes that fits used, so the amount programmed is the amount
  // that was checked against the buffer.
  auto plane = [&](int i) {
    cmd.baseAddr[i] = pi->plane[i].baseAddr;
    cmd.size[i] = static_cast<uint32_t>(
        planeBytes(t, pi->layout, i, static_cast<uint32_t>(pi->plane[i].lineLength), pi->plane[i].height));
  };
  bool ok = true;
  if (mi::isYuv(t) || mi::isRgb(t)) {
    switch (pi->layout) {
      case 0x30:
        for (int i = 0; i < 3; i++) plane(i);
        break;
      case 0x20:
        plane(0);
        plane(1);
        break;
      case 0x10: plane(0); break;
      default: ok = false; break;
    }
    // The switch above also serves YUV, where 0x20 is valid. The planes already copied do no harm,
    // as the local command is discarded on failure.
    if (mi::isRgb(t) && pi->layout == 0x20) ok = false;
    if (!ok) trace(0, LUMIC_MI_DRV_ERROR, "%s: invalid buffer layout\n", __func__);
  } else if (t == 10 || t == 11 || (t >= 13 && t <= 19)) {
    if (pi->layout >= 0x10 && pi->layout <= 0x14) {
      plane(0);
    } else {
      ok = false;
      trace(0, LUMIC_MI_DRV_ERROR, "%s: invalid buffer layout\n", __func__);
    }
  } else {
    ok = false;
    trace(0, LUMIC_MI_DRV_ERROR, "%s: invalid buffer type\n", __func__);
  }
  // Nothing has been sent up to this point, so a refused description leaves the previously
  // programmed buffer in force.
  if (!ok) {
    trace(0, LUMIC_MI_DRV_ERROR, "%s:failed to process buffer \n", __func__);
    return RET_FAILURE;
  }
  cmd.type = t;
  cmd.path = path;
  // The order is luma, Cb, Cr, raw, as LumicMiSetBufferOffset stores it.
  for (int i = 0; i < 4; i++) cmd.offset[i] = pi->planeOffset[i];
  return isp_block::send(h, kCmdSetBuffer, &cmd, true);
}

// One buffer serves both slots, the arrangement for which LumicFlushAllBuffers compares them
// before handing anything back.
RESULT LumicRequestAndSetupOneBuffer(LumicDrvHandle_t h, uint32_t path, uint32_t) {
  LumicMiContext_t *mc = mi::context(h);
  if (!mc || !mc->requestCb) return RET_NULL_POINTER;
  BufMgmtBuffer_t *b = nullptr;
  if (request(h, path, &b) != RET_SUCCESS) {
    trace(0, LUMIC_MI_DRV_ERROR, "%s: (request buf failed!)\n", __func__);
    return RET_FAILURE;
  }
  // The slot takes the buffer before set-up can fail, so that LumicFlushAllBuffers can still find
  // it and hand it back.
  mc->path[path].shadow = b;
  if (const RESULT rc = LumicSetupPictureBuffer(h, path, b)) {
    trace(0, LUMIC_MI_DRV_ERROR, "LumicSetupPictureBuffer failed !\n");
    return rc;
  }
  mc->path[path].next = b;
  trace(0, LUMIC_MI_DRV_INFO, "%s: (got empty Buffer 0x%x)\n", __func__, b->bufAddr);
  return RET_SUCCESS;
}

// Fills the two slots the frame-done handling rotates: the first buffer received is for the
// current frame, the second for the following one. If the second request fails, the first buffer
// stays in the shadow slot and has to be flushed by the caller.
RESULT LumicRequestAndSetupBuffers(LumicDrvHandle_t h, uint32_t path, uint32_t) {
  LumicMiContext_t *mc = mi::context(h);
  if (!mc || !mc->requestCb) return RET_NULL_POINTER;
  LumicMiPathCtx_t &p = mc->path[path];
  BufMgmtBuffer_t *b = nullptr;
  if (request(h, path, &b) != RET_SUCCESS) {
    trace(0, LUMIC_MI_DRV_ERROR, "request buf failed !\n");
    return RET_FAILURE;
  }
  p.shadow = b;
  if (const RESULT rc = LumicSetupPictureBuffer(h, path, b)) return rc;
  trace(0, LUMIC_MI_DRV_INFO, "%s: (got empty shadow Buffer [0x%x])\n", __func__, b->bufAddr);
  const RESULT rc = request(h, path, &b);
  trace(0, LUMIC_MI_DRV_INFO, "%s: (got empty Buffer: %d)\n", __func__, rc);
  if (rc != RET_SUCCESS) return RET_FAILURE;
  // Stored ahead of the set-up for the same reason as the shadow slot: a failing set-up must not
  // lose track of the buffer.
  p.next = b;
  if (const RESULT setup = LumicSetupPictureBuffer(h, path, b)) return setup;
  trace(0, LUMIC_MI_DRV_INFO, "%s: (got empty Buffer [0x%x])\n", __func__, b->bufAddr);
  return RET_SUCCESS;
}

// The flush events go out only with an event callback and a path that has a data mode.
static bool flushes(uint32_t path, LumicMiContext_t *mc) {
  return mc->eventCb && mc->path[path].dataMode != LUMIC_MI_DATAMODE_DISABLED;
}

RESULT LumicFlushFullBuffers(uint32_t path, LumicMiContext_t *mc) {
  if (!mc) return RET_NULL_POINTER;
  if (path >= mi::kPaths) {
    trace(0, LUMIC_MI_DRV_ERROR, "path out of range !\n");
    return RET_OUT_OF_RANGE;
  }
  // The path number is added to the event code, so the range check above has to come first. The
  // null buffer makes this a closing marker, sent after the individual buffers.
  if (flushes(path, mc)) mc->eventCb(LUMIC_MI_EVENT_FULL_FLUSHED + path, nullptr, mc->eventUser);
  return RET_SUCCESS;
}

// Every held buffer goes back once: both slots, or the one a lone slot holds.
RESULT LumicFlushAllBuffers(uint32_t path, LumicMiContext_t *mc) {
  if (!mc) return RET_NULL_POINTER;
  if (path >= mi::kPaths) {
    trace(0, LUMIC_MI_DRV_ERROR, "path out of range !\n");
    return RET_OUT_OF_RANGE;
  }
  LumicMiPathCtx_t &p = mc->path[path];
  // When both slots hold the same buffer A, the list becomes A and null and the engine gets A back
  // once. With A and B it gets both, the shadow slot's first.
  BufMgmtBuffer_t *held[2] = {p.shadow, p.next != p.shadow ? p.next : nullptr};
  // Emptying the slots before the callbacks means that a repeated flush finds nothing to hand back
  // a second time.
  p.shadow = p.next = nullptr;
  // The buffers leave the slots even without a callback to take them: nothing writes them any more.
  if (flushes(path, mc))
    for (BufMgmtBuffer_t *b : held)
      if (b) mc->eventCb(LUMIC_MI_EVENT_BUFFER_FLUSHED + path, b, mc->eventUser);
  if (const RESULT rc = LumicFlushFullBuffers(path, mc)) {
    trace(0, LUMIC_MI_DRV_ERROR, "%s: LumicFlushFullBuffers is failed!, result = %d\n", __func__, rc);
    return rc;
  }
  return RET_SUCCESS;
}

// Work mode 3: the path's one buffer, unless it was reported done already (then only the
// slot in flight is handed back).
RESULT LumicFlushBuffer(uint32_t path, LumicMiContext_t *mc) {
  if (!mc) return RET_NULL_POINTER;
  if (path >= mi::kPaths) {
    trace(0, LUMIC_MI_DRV_ERROR, "path out of range !\n");
    return RET_OUT_OF_RANGE;
  }
  LumicMiPathCtx_t &p = mc->path[path];
  // In work mode 3 the finished frame is looked up in the next slot too, so this is the slot whose
  // buffer is still owed to the engine.
  BufMgmtBuffer_t *held = p.next;
  p.shadow = p.next = nullptr;
  if (held && flushes(path, mc)) mc->eventCb(LUMIC_MI_EVENT_BUFFER_FLUSHED + path, held, mc->eventUser);
  return LumicFlushFullBuffers(path, mc);
}

}  // extern "C"

// ---- Path set-up calls ----

namespace {

constexpr uint32_t kMaxSpWidth = 1920, kMaxSpHeight = 1080;

enum class Value : uint8_t { Ok, Refused };

// The checks every set-up call makes in its order (handle, path, value, state), then the
// store and the update-pending mark under the path mutex.
template <class Store>
RESULT setPath(LumicDrvHandle_t h, uint32_t path, bool valueOk, const char *refusal, uint32_t refused, Store store) {
  // Because the value is checked before the driver state, a bad value in a wrong state returns
  // RET_OUT_OF_RANGE and not RET_WRONG_STATE.
  LumicMiContext_t *mc = mi::context(h);
  if (!mc) return RET_WRONG_HANDLE;
  if (path >= mi::kPaths) return RET_INVALID_PARM;
  if (!valueOk) {
    // A refusal text must take a string and an integer, in that order. Callers pass null to refuse
    // silently.
    if (refusal) trace(0, LUMIC_MI_DRV_ERROR, refusal, __func__, refused);
    return RET_OUT_OF_RANGE;
  }
  const LumicDrvState_t s = get(h->state);
  if (s != LUMIC_DRV_STATE_INIT && s != LUMIC_DRV_STATE_RUNNING && s != LUMIC_DRV_STATE_STOPPED)
    return RET_WRONG_STATE;
  osMutexGuard g(&mc->path[path].mutex);
  if (!g.ok()) {
    trace(0, LUMIC_MI_DRV_ERROR, "%s: osMutexLock failed.\n", __func__);
    return RET_FAILURE;
  }
  // The store and the pending mark share one hold of the mutex, so another holder sees both or
  // neither.
  store(mc->path[path]);
  put(h->ic_dev.miCfg.path[path].updatePending, 1u);
  // Unlocking by hand makes the result available. If it fails, the setting is already stored and
  // marked, so this RET_FAILURE does not mean that nothing changed.
  if (g.unlock() != OSLAYER_OK) {
    trace(0, LUMIC_MI_DRV_ERROR, "%s: osMutexUnlock failed.\n", __func__);
    return RET_FAILURE;
  }
  return RET_SUCCESS;
}

bool swapOk(uint32_t s) { return s <= 8; }

}  // namespace

extern "C" {

RESULT LumicMiSetResolution(LumicDrvHandle_t h, uint32_t path, uint32_t inW, uint32_t inH, uint32_t outW,
                            uint32_t outH, uint32_t scalerMode) {
  LumicMiContext_t *mc = mi::context(h);
  if (!mc) return RET_WRONG_HANDLE;
  if (path >= mi::kPaths) return RET_INVALID_PARM;
  const LumicDrvState_t s = get(h->state);
  if (s != LUMIC_DRV_STATE_INIT && s != LUMIC_DRV_STATE_RUNNING && s != LUMIC_DRV_STATE_STOPPED)
    return RET_WRONG_STATE;
  LumicMiPathCtx_t &p = mc->path[path];
  osMutexGuard g(&p.mutex);
  if (!g.ok()) return RET_FAILURE;
  p.inWidth = inW;
  p.inHeight = inH;
  p.outWidth = outW;
  p.outHeight = outH;
  p.hScale = inW != outW;
  // Scaler mode 5 counts as vertical scaling even at equal heights: 1920x1080 to 1920x1080 gives
  // hScale 0 and vScale 1.
  p.vScale = inH != outH || scalerMode == 5;
  p.scalerDataMode = scalerMode;
  // The limit applies to paths 1 and 2 while scaling. A 2560x1440 picture passes through unscaled,
  // but is refused when it is enlarged from 1920x1080 or when scaler mode 5 sets vScale.
  if ((path == 1 || path == 2) && (p.hScale || p.vScale) && (outW > kMaxSpWidth || outH > kMaxSpHeight)) {
    trace(0, LUMIC_MI_DRV_ERROR, "%s:SP path cannot more that 1920x1080 when scale is enabled\n", __func__);
    return RET_OUT_OF_RANGE;
  }
  put(h->ic_dev.miCfg.path[path].updatePending, 1u);
  return RET_SUCCESS;
}

RESULT LumicMiSetPathOutType(LumicDrvHandle_t h, uint32_t path, uint32_t type) {
  // Type 1 makes the frame-done handling clear the path's status bit without completing a buffer.
  return setPath(h, path, type <= 1, nullptr, type, [&](LumicMiPathCtx_t &p) { p.outputType = type; });
}

// A new mode shapes the buffers described from now on; those already in the slots keep the planes
// worked out for the old one.
RESULT LumicMiSetDataMode(LumicDrvHandle_t h, uint32_t path, uint32_t mode) {
  return setPath(h, path, mode != 0 && mode <= LUMIC_MI_DATAMODE_MAX, nullptr, mode,
                 [&](LumicMiPathCtx_t &p) { p.dataMode = mode; });
}

RESULT LumicMiSetDataAlignMode(LumicDrvHandle_t h, uint32_t path, uint32_t mode) {
  return setPath(h, path, mode <= 4, "%s Align out of range  %d\n", mode,
                 [&](LumicMiPathCtx_t &p) { p.alignMode = mode; });
}

RESULT LumicMiSetDataYUVMode(LumicDrvHandle_t h, uint32_t path, uint32_t bitWidth) {
  return setPath(h, path, true, nullptr, 0, [&](LumicMiPathCtx_t &p) { p.yuvBitWidth = bitWidth; });
}

RESULT LumicMiSetDataLayout(LumicDrvHandle_t h, uint32_t path, uint32_t layout) {
  return setPath(h, path, layout >= 1 && layout <= 3, nullptr, layout,
                 [&](LumicMiPathCtx_t &p) { p.layout = layout; });
}

RESULT LumicMiSetDataSwap(LumicDrvHandle_t h, uint32_t path, uint32_t s1, uint32_t s2, uint32_t s3) {
  return setPath(h, path, swapOk(s1) && swapOk(s2) && swapOk(s3), nullptr, 0, [&](LumicMiPathCtx_t &p) {
    p.swaps[0] = s1;
    p.swaps[1] = s2;
    p.swaps[2] = s3;
  });
}

RESULT LumicMiSetDataYuvChannelOrder(LumicDrvHandle_t h, uint32_t path, uint32_t order) {
  return setPath(h, path, order <= 5, "%s yuv order out of range  %d\n", order,
                 [&](LumicMiPathCtx_t &p) { p.yuvChannelOrder = order; });
}

RESULT LumicMiSetDataAlpha(LumicDrvHandle_t h, uint32_t path, uint32_t alpha) {
  // Only the low eight bits are kept, so 0x1ff is stored as 0xff.
  return setPath(h, path, true, nullptr, 0, [&](LumicMiPathCtx_t &p) { p.alpha = static_cast<uint8_t>(alpha); });
}

RESULT LumicMiSetBufferOffset(LumicDrvHandle_t h, uint32_t path, const LumicMiBufferOffset_t *o) {
  // Tested here because the store below dereferences the pointer. Looking at the context first
  // keeps the usual precedence, in which a bad handle outranks a bad argument.
  if (!o) return mi::context(h) ? RET_INVALID_PARM : RET_WRONG_HANDLE;
  return setPath(h, path, true, nullptr, 0, [&](LumicMiPathCtx_t &p) {
    p.planeOffset[0] = o->y;
    p.planeOffset[1] = o->cb;
    p.planeOffset[2] = o->cr;
    p.planeOffset[3] = o->raw;
  });
}

// Strides are not checked here. RGB565, and packed RGB with align mode 1 or 3, refuse a non-zero
// YUV stride later, when a buffer is described.
RESULT LumicMiSetBufferStride(LumicDrvHandle_t h, uint32_t path, uint32_t yuvStride, uint32_t rawStride) {
  return setPath(h, path, true, nullptr, 0, [&](LumicMiPathCtx_t &p) {
    p.yuvStride = yuvStride;
    p.rawStride = rawStride;
  });
}

RESULT LumicIspFormatConvSetYuvRange(LumicDrvHandle_t h, uint32_t path, const LumicIspYuvRange_t *r) {
  LumicMiContext_t *mc = mi::context(h);
  // A null range pointer is reported as RET_WRONG_HANDLE too, unlike the null argument in
  // LumicMiSetBufferOffset.
  if (!mc || !r) {
    trace(0, LUMIC_MI_DRV_ERROR, "Invalid handle or context");
    return RET_WRONG_HANDLE;
  }
  if (path >= mi::kPaths) {
    trace(0, LUMIC_MI_DRV_ERROR, "Path value out of valid range");
    return RET_INVALID_PARM;
  }
  if (r->yRange > 1 || r->cbCrRange > 1) {
    trace(0, LUMIC_MI_DRV_ERROR, r->yRange > 1 ? "Invalid yRange" : "Invalid cbCrRange");
    return RET_OUT_OF_RANGE;
  }
  const LumicDrvState_t s = get(h->state);
  if (s != LUMIC_DRV_STATE_INIT && s != LUMIC_DRV_STATE_RUNNING && s != LUMIC_DRV_STATE_STOPPED) {
    trace(0, LUMIC_MI_DRV_ERROR, "Driver state invalid for this operation");
    return RET_WRONG_STATE;
  }
  LumicMiPathCtx_t &p = mc->path[path];
  osMutexGuard g(&p.mutex);
  if (!g.ok()) {
    trace(0, LUMIC_MI_DRV_ERROR, "%s: osMutexLock failed \n", __func__);
    return RET_FAILURE;
  }
  p.yRange = r->yRange;
  p.cbCrRange = r->cbCrRange;
  // The range goes both into the path's context and into the driver's configuration, which is why
  // setPath is not used. The pending mark comes last, after the values it announces.
  LumicMiPathConfig_t &c = h->ic_dev.miCfg.path[path];
  put(c.yRange, r->yRange != 0 ? 1u : 0u);
  put(c.cbcrRange, r->cbCrRange != 0 ? 1u : 0u);
  put(c.updatePending, 1u);
  return RET_SUCCESS;
}

}  // extern "C"

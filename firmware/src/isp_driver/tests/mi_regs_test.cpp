// The memory interface's picture descriptions per format, its register commands (group
// 0x17) and the data-path programming, and which status bit completes which path.
#include <string.h>

#include "isp_drv_priv.h"
#include "lumic_mi_internal.h"
#include "mi_fixture.h"

extern "C" void mi_set_slice(uint32_t *value, uint32_t mask, uint32_t field);

namespace drvtest {
namespace {

using haltest::inTask;
using routingtest::Traces;

using drvtest::peek;

class MiRegs : public MiDriver {
 protected:
  void SetUp() override {
    MiDriver::SetUp();
    createWith({});
  }
  LumicMiPathCtx_t &path(uint32_t p) { return static_cast<LumicMiContext_t *>(h_->miCtx)->path[p]; }
  LumicMiPathConfig_t &lower(uint32_t p) { return h_->ic_dev.miCfg.path[p]; }
  // A path enabled for a YUV picture of the data mode and layout, in the lower driver's record.
  LumicMiPathConfig_t &yuvPath(uint32_t p, uint32_t mode, uint32_t w, uint32_t h) {
    LumicMiPathConfig_t &c = lower(p);
    c = {};
    c.enable = 1;
    c.dataMode = mode;
    c.layout = 2;
    c.outWidth = w;
    c.outHeight = h;
    return c;
  }
  RESULT cmd(uint32_t c, void *arg) { return inTask([&] { return lumic_ioctl(h_, c, arg); }); }
  RESULT mask(uint32_t c, uint8_t m) { return cmd(c, &m); }
  void ispOn(bool on) {
    isp_write_reg(&h_->ic_dev, 0x400, (isp_read_reg(&h_->ic_dev, 0x400) & ~1u) | (on ? 1u : 0u));
  }
};

struct PictureCase {
  const char *name;
  uint32_t path, mode, layout, align, bitWidth, width, height, yuvStride, rawStride;
  RESULT result;
  uint32_t layoutCode;
  int32_t line0;
  uint32_t plane1Start, plane1Height;
  int32_t line1;
};

// The description states the line length the hardware writes (the data-path registers' value),
// and the picture must fit its buffer.
TEST_F(MiRegs, PictureSetUpPerFormat) {
  const PictureCase cases[] = {
      {"NV12 1280x720", 0, 5, 2, 0, 0, 1280, 720, 0, 0, RET_SUCCESS, 0x20, 1280, 921600, 360, 1280},
      {"YUV 4:2:2 interleaved 1000", 0, 4, 3, 0, 0, 1000, 16, 0, 0, RET_SUCCESS, 0x10, 2016, 0, 0, 0},
      {"YUV 4:4:4 planar 640", 1, 3, 1, 0, 0, 640, 16, 0, 0, RET_SUCCESS, 0x30, 640, 10240, 16, 640},
      {"8-bit YUV at alignment 1: round16(w)", 0, 5, 2, 1, 0, 1000, 16, 0, 0, RET_SUCCESS, 0x20, 1008, 16128, 8, 1008},
      {"10-bit YUV 4:2:0 at alignment 1", 0, 5, 2, 1, 1, 1000, 16, 0, 0, RET_SUCCESS, 0x20, 1344, 21504, 8, 1344},
      {"10-bit YUV 4:4:4 at alignment 3: round16(w)", 0, 3, 3, 3, 1, 1000, 16, 0, 0, RET_SUCCESS, 0x10, 3024, 0, 0, 0},
      {"raw 10 at alignment 0", 3, 13, 3, 0, 0, 1920, 16, 0, 0, RET_SUCCESS, 0x10, 2400, 0, 0, 0},
      {"raw 10 at alignment 1", 3, 13, 3, 1, 0, 1920, 16, 0, 0, RET_SUCCESS, 0x10, 2560, 0, 0, 0},
      {"raw 12 at alignment 0", 3, 11, 3, 0, 0, 4000, 8, 0, 0, RET_SUCCESS, 0x10, 6000, 0, 0, 0},
      {"raw 16 at alignment 2", 3, 15, 3, 2, 0, 1920, 8, 0, 0, RET_SUCCESS, 0x10, 3840, 0, 0, 0},
      {"raw 20 at alignment 1", 3, 16, 3, 1, 0, 1920, 8, 0, 0, RET_SUCCESS, 0x10, 240, 0, 0, 0},
      {"raw 8 with a stride", 3, 10, 3, 0, 0, 1000, 8, 0, 2048, RET_SUCCESS, 0x10, 2048, 0, 0, 0},
      {"RGB 5:6:5 with a YUV stride", 1, 9, 3, 0, 0, 640, 16, 1280, 0, RET_NOT_SUPPORT, 0, 0, 0, 0, 0},
      {"YUV 4:2:0 interleaved", 0, 5, 3, 0, 0, 640, 16, 0, 0, RET_NOT_SUPPORT, 0, 0, 0, 0, 0},
      {"larger than its buffer", 0, 5, 2, 0, 0, 4096, 4096, 0, 0, RET_OUT_OF_RANGE, 0, 0, 0, 0, 0},
      {"line length x lines past 32 bits", 0, 4, 3, 0, 0, 0x40000000, 16, 0, 0, RET_OUT_OF_RANGE, 0, 0, 0, 0, 0},
      // Its chroma plane's 21-byte lines fit, the size its command programs (32-byte lines) not.
      {"NV12 chroma size past its buffer", 0, 5, 2, 0, 0, 16, 240000, 21, 0, RET_OUT_OF_RANGE, 0, 0, 0, 0, 0},
  };
  PicBufInfo_t meta = {};
  BufMgmtBuffer_t buf = {};
  buf.bufAddr = 0x20000000;
  buf.secondAddr = 0x30000000;
  buf.bufSize = 8u << 20;
  buf.pMetaData = &meta;
  for (const PictureCase &c : cases) {
    SCOPED_TRACE(c.name);
    LumicMiPathCtx_t &p = path(c.path);
    p.dataMode = c.mode;
    p.layout = c.layout;
    p.alignMode = c.align;
    p.yuvBitWidth = c.bitWidth;
    p.outWidth = c.width;
    p.outHeight = c.height;
    p.yuvStride = c.yuvStride;
    p.rawStride = c.rawStride;
    meta = {};
    ASSERT_EQ(LumicSetupPictureBuffer(h_, c.path, &buf), c.result);
    if (c.result != RET_SUCCESS) {
      EXPECT_EQ(meta.plane[0].baseAddr, 0u);  // nothing described
      continue;
    }
    EXPECT_EQ(meta.type, c.mode);
    EXPECT_EQ(meta.layout, c.layoutCode);
    EXPECT_EQ(meta.alignment, 16u);
    EXPECT_EQ(meta.plane[0].lineLength, c.line0);
    EXPECT_EQ(meta.plane[0].baseAddr, buf.bufAddr);
    EXPECT_EQ(meta.plane[0].secondAddr, buf.secondAddr);
    EXPECT_EQ(meta.plane[1].baseAddr, c.plane1Start ? buf.bufAddr + c.plane1Start : 0u);
    EXPECT_EQ(meta.plane[1].height, c.plane1Height);
    EXPECT_EQ(meta.plane[1].lineLength, c.line1);
  }
  // The NV12 picture's buffer command: plane sizes 921600 and 460800 into the main path's block.
  LumicMiPathCtx_t &nv12 = path(0);
  nv12.dataMode = 5;
  nv12.layout = 2;
  nv12.alignMode = 0;
  nv12.yuvBitWidth = 0;
  nv12.yuvStride = 0;
  nv12.outWidth = 1280;
  nv12.outHeight = 720;
  meta = {};
  ASSERT_EQ(LumicSetupPictureBuffer(h_, 0, &buf), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return LumicMiSetBuffer(h_, 0, &meta); }), RET_SUCCESS);
  EXPECT_EQ(peek(0x1328), 921600u);
  EXPECT_EQ(peek(0x1344), 460800u);
  EXPECT_EQ(peek(0x1340), buf.bufAddr + 921600);
}

// The set-up calls refuse values out of range and leave the setting as it was; the
// resolution is stored before its check.
TEST_F(MiRegs, SetUpCallsRefuseOutOfRange) {
  struct Case {
    const char *name;
    RESULT (*call)(LumicDrvHandle_t);
    RESULT result;
  };
  const Case cases[] = {
      {"data mode 0", [](LumicDrvHandle_t h) { return LumicMiSetDataMode(h, 0, 0); }, RET_OUT_OF_RANGE},
      {"data mode 21", [](LumicDrvHandle_t h) { return LumicMiSetDataMode(h, 0, 21); }, RET_OUT_OF_RANGE},
      {"path 5", [](LumicDrvHandle_t h) { return LumicMiSetDataMode(h, 5, 4); }, RET_INVALID_PARM},
      {"alignment 5", [](LumicDrvHandle_t h) { return LumicMiSetDataAlignMode(h, 0, 5); }, RET_OUT_OF_RANGE},
      {"layout 4", [](LumicDrvHandle_t h) { return LumicMiSetDataLayout(h, 0, 4); }, RET_OUT_OF_RANGE},
      {"swap 9", [](LumicDrvHandle_t h) { return LumicMiSetDataSwap(h, 0, 0, 9, 0); }, RET_OUT_OF_RANGE},
      {"channel order 6", [](LumicDrvHandle_t h) { return LumicMiSetDataYuvChannelOrder(h, 0, 6); }, RET_OUT_OF_RANGE},
      {"output type 2", [](LumicDrvHandle_t h) { return LumicMiSetPathOutType(h, 0, 2); }, RET_OUT_OF_RANGE},
      {"null handle", [](LumicDrvHandle_t) { return LumicMiSetDataMode(nullptr, 0, 4); }, RET_WRONG_HANDLE},
      {"null offsets", [](LumicDrvHandle_t h) { return LumicMiSetBufferOffset(h, 0, nullptr); }, RET_INVALID_PARM},
  };
  const LumicMiPathCtx_t before = path(0);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inTask([&] { return c.call(h_); }), c.result);
    EXPECT_EQ(memcmp(&path(0), &before, sizeof before), 0);
    EXPECT_EQ(lower(0).updatePending, 0u);
  }
  EXPECT_EQ(inTask([&] { return LumicMiSetResolution(h_, 1, 2560, 1440, 2560, 1440, 5); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(path(1).outWidth, 2560u);
  EXPECT_EQ(path(1).vScale, 1u);
  EXPECT_EQ(lower(1).updatePending, 0u);
  const LumicIspYuvRange_t bad = {2, 0}, good = {1, 0};
  EXPECT_EQ(LumicIspFormatConvSetYuvRange(h_, 0, &bad), RET_OUT_OF_RANGE);
  EXPECT_EQ(inTask([&] { return LumicIspFormatConvSetYuvRange(h_, 0, &good); }), RET_SUCCESS);
  EXPECT_EQ(lower(0).yRange, 1u);
  EXPECT_EQ(lower(0).updatePending, 1u);
}

// Group 0x17 with the ISP off and running.
TEST_F(MiRegs, RegisterCommands) {
  uint32_t v = 0xff;
  mi_set_slice(&v, 0x30, 1);
  EXPECT_EQ(v, 0xdfu);
  mi_set_slice(&v, 0, 7);
  EXPECT_EQ(v, 0xdfu);
  EXPECT_EQ(mask(0x170c, 4), RET_NOT_SUPPORT);
  EXPECT_EQ(mask(0x170c, 3), RET_SUCCESS);
  EXPECT_EQ(cmd(0x1799, nullptr), -1);
  {
    SCOPED_TRACE("a raw picture for self path 1 writes no register");
    LumicMiBufferCmd_t b = {11, 1, {0x20000000}, {0x1000}, {}};
    soc_isp_log_clear();
    EXPECT_EQ(cmd(0x1700, &b), RET_SUCCESS);
    EXPECT_TRUE(routingtest::writes(kIsp).empty());
  }
  {
    SCOPED_TRACE("mask 0x9 programs main and main raw, the multiplexer sets bit 0x1 once");
    yuvPath(0, 4, 1920, 1080);
    lower(3) = {};
    lower(3).enable = 1;
    lower(3).dataMode = 11;
    lower(3).outWidth = 4000;
    lower(3).outHeight = 8;
    EXPECT_EQ(mask(0x170a, 0x9), RET_SUCCESS);
    EXPECT_EQ(h_->ic_dev.mux.pathEnableMask, 0x1u);
    EXPECT_EQ(peek(0x1300) & 0x3, 0x3u);
    // Main path, YUV 4:2:2 semi-planar, 8-bit, alignment 0, 1920 x 1080.
    EXPECT_EQ(peek(0x1314) & 0x30, 0u);        // layout: semi-planar
    EXPECT_EQ((peek(0x1314) & 0xc) >> 2, 1u);  // YUV format 4:2:2
    EXPECT_EQ(peek(0x1314) & 0x2, 0u);         // not 10-bit
    EXPECT_EQ(peek(0x1330), 1920u);
    EXPECT_EQ(peek(0x1334), 1920u);
    EXPECT_EQ(peek(0x1338), 1080u);
    EXPECT_EQ(peek(0x133c), 1920u * 1080u);
    EXPECT_EQ(peek(0xc6c) & 0x1f, 0x0au);
    EXPECT_NE(peek(0xc6c) & 0x400, 0u);
    // Main raw path, raw 12 at alignment 0, width 4000.
    EXPECT_EQ(peek(0x13a0), 6000u);
    EXPECT_EQ((peek(0x1314) & 0x1c0) >> 6, 2u);
  }
  {
    SCOPED_TRACE("a disable while the ISP runs waits for the second command");
    yuvPath(2, 4, 64, 16);
    EXPECT_EQ(mask(0x170a, 0x4), RET_SUCCESS);
    ASSERT_NE(peek(0x1300) & 0x10, 0u);
    ispOn(true);
    lower(2).enable = 0;
    EXPECT_EQ(mask(0x170b, 0x4), RET_SUCCESS);
    EXPECT_NE(peek(0x1300) & 0x10, 0u);
    EXPECT_EQ(lower(2).disablePending, 1u);
    EXPECT_EQ(mask(0x170b, 0x4), RET_SUCCESS);
    EXPECT_EQ(peek(0x1300) & 0x10, 0u);
    EXPECT_EQ(lower(2).disablePending, 0u);
    ispOn(false);
  }
  {
    SCOPED_TRACE("a refused data path writes nothing");
    lower(1) = {};
    lower(1).enable = 1;
    lower(1).dataMode = 13;  // raw on self path 1
    lower(1).outWidth = 64;
    soc_isp_log_clear();
    EXPECT_EQ(mask(0x170a, 0x2), -1);
    for (const routingtest::Write &w : routingtest::writes(kIsp))
      EXPECT_TRUE(w.offset == 0x18 || w.offset == 0x400) << w;  // the multiplexer and the update only
  }
  {
    SCOPED_TRACE("start and stop");
    lower(4) = {};
    lower(4).enable = 1;
    lower(4).dataMode = 15;
    lower(4).rawStride = 3000;
    lower(4).outWidth = 1500;
    lower(4).outHeight = 4;
    uint16_t line = 8;
    EXPECT_EQ(cmd(0x1706, &line), RET_SUCCESS);
    EXPECT_EQ(cmd(0x1703, nullptr), RET_SUCCESS);
    EXPECT_EQ(peek(0x552c), 3072u);  // rounded up to 256 with the ping-pong line set
    EXPECT_EQ(peek(0x5538), 3072u * 4);
    EXPECT_EQ(peek(0x16c0) & 0x3f, 0x3fu);
    EXPECT_EQ(peek(0x16e8), 0x2800171cu);
    EXPECT_EQ(peek(0x56d0), 0xc000u);
    EXPECT_NE(peek(0x160c) & (1u << 27), 0u);
    EXPECT_EQ(cmd(0x1704, nullptr), RET_SUCCESS);
    for (uint32_t r : {0x16e8u, 0x56d0u, 0x16c0u, 0x16c4u, 0x1300u}) EXPECT_EQ(peek(r), 0u) << std::hex << r;
    lower(4).enable = 0;
  }
}

// Which status bit completes which path: the main path on 0x1 with a YUV mode and on 0x2 with
// a raw one; bit 0x20 only counts the reference frames; 0x800000 runs self path 2's step,
// which finds no 0x10. What no step takes is left over and traced.
// The statistics path (0x1300 bit 2) is the exposure and statistics-output drivers': a data
// path set up after them keeps it while one of them holds its enabled block, and clears it
// otherwise.
TEST_F(MiRegs, APathSetUpKeepsTheStatisticsPathOfAHeldBlock) {
  struct Case {
    const char *name;
    uint32_t expOn;
    uint64_t expBlock;
    uint32_t staOn;
    uint64_t staBlock;
    bool kept;
  } const kCases[] = {
      {"neither", 0, 0, 0, 0, false},
      {"exposure on with its block", 1, 0x10000000, 0, 0, true},
      {"exposure on without a block", 1, 0, 0, 0, false},
      {"exposure off holding a block", 0, 0x10000000, 0, 0, false},
      {"statistics output on with its block", 0, 0, 1, 0x10010000, true},
      {"statistics output on without a block", 0, 0, 1, 0, false},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    h_->ic_dev.exp.enable = c.expOn;
    h_->ic_dev.exp.statisticsAddress = c.expBlock;
    h_->ic_dev.sta.staEnable = c.staOn;
    h_->ic_dev.sta.statisticsAddress = c.staBlock;
    isp_write_reg(&h_->ic_dev, 0x1300, isp_read_reg(&h_->ic_dev, 0x1300) | 0x4);  // as the statistics DMA set-up leaves it
    yuvPath(0, 5, 64, 32);
    ASSERT_EQ(mask(0x170a, 0x1), RET_SUCCESS);
    EXPECT_EQ((peek(0x1300) & 0x4) != 0, c.kept);
    if (c.kept) {
      EXPECT_NE(peek(0x1314) & 0x20000, 0u) << "the main path's statistics bit";
    }
    ASSERT_EQ(mask(0x170a, 0x0), RET_SUCCESS);
  }
  h_->ic_dev.exp = {};
  h_->ic_dev.sta = {};
}

TEST_F(MiRegs, StatusBitsToPaths) {
  struct Case {
    const char *name;
    uint32_t mode, status;
    uint32_t event;  // 0: none
    uint32_t left;
  };
  const Case cases[] = {
      {"YUV on 0x1", 5, 0x1, LUMIC_MI_EVENT_FRAME_DONE, 0},
      {"raw on 0x2", 10, 0x2, LUMIC_MI_EVENT_FRAME_DONE, 0},
      {"raw leaves 0x1", 10, 0x1, 0, 0x1},
      {"reference bit", 5, 0x20, 0, 0},
      {"self path 2 position without its bit", 5, 0x800000, 0, 0x800000},
  };
  inTask([&] { return LumicDriverRelease(&h_); });
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    createWith({{0, c.mode, c.mode == 10 ? 3u : 2u, 64, 32}});
    ASSERT_EQ(inTask([&] { return LumicMiPathEnable(h_, 0x1); }), RET_SUCCESS);
    run();
    const uint32_t shadow = c.mode == 10 ? 0x13b4 : 0x1370;
    const PicBufInfo_t *next = static_cast<const PicBufInfo_t *>(path(0).next->pMetaData);
    ASSERT_EQ(soc_isp_fault_stuck(kIsp, shadow, 0xffffffff, next->plane[0].baseAddr), 0);  // switched
    const size_t before = events().size();
    const uint32_t refs = static_cast<LumicMiContext_t *>(h_->miCtx)->refFrames;
    HalIrqCtx_t irq = {};
    irq.isrThread.userCtx = h_;
    irq.isrSrc = 3;
    irq.misValue = c.status;
    EXPECT_EQ(inTask([&] { return LumicMiIrq(&irq); }), RET_SUCCESS);
    const std::vector<MiEvent> seen = events();
    if (c.event) {
      ASSERT_EQ(seen.size(), before + 1);
      EXPECT_EQ(seen.back().id, c.event);
    } else {
      EXPECT_EQ(seen.size(), before);
    }
    EXPECT_EQ(irq.misValue, c.left);
    EXPECT_EQ(static_cast<LumicMiContext_t *>(h_->miCtx)->refFrames, refs + (c.status == 0x20 ? 1 : 0));
    soc_isp_fault_stuck(kIsp, shadow, 0, 0);
    stop();
    inTask([&] { return LumicDriverRelease(&h_); });
  }
}

// The handler of source 3 always answers 0 and clears what it was given, so its thread keeps
// serving: a failing step, the error source, an unknown source.
TEST_F(MiRegs, InterruptRoutineKeepsItsThread) {
  HalIrqCtx_t irq = {};
  irq.isrThread.userCtx = h_;
  irq.isrSrc = 3;
  for (uint32_t source : {3u, 4u, 5u, 9u}) {
    SCOPED_TRACE(source);
    Traces t;
    irq.lastMsg.eventId = source;
    irq.misValue = 0x8000001;  // a wrap bit and a frame end without a path
    EXPECT_EQ(LumicMiIrqProcess(&irq), 0);
    EXPECT_EQ(irq.misValue, 0u);
  }
  HalIrqCtx_t orphan = {};
  orphan.lastMsg.eventId = 3;
  orphan.misValue = 0x1;
  EXPECT_EQ(LumicMiIrqProcess(&orphan), 0);  // no driver: traced, still 0
  EXPECT_EQ(LumicMiIrqProcess(nullptr), RET_NULL_POINTER);
}

}  // namespace
}  // namespace drvtest

// Buffer chains: the state table, firmware-memory pools, the enqueue's descriptor check, the
// input metadata, the buffer size and the memory input's wait on the read DMA.
#include <string.h>

#include "cam_device_fixture.h"
#include "cam_device_formats.h"
#include "cam_engine_ctx.h"
#include "FreeRTOS.h"
#include "pic_buf.h"
#include "rtos_host.h"
#include "soc_isp.h"
#include "soc_memory.h"
#include "task.h"

namespace {

using camdevtest::createConfig;
using camdevtest::Device;
using camdevtest::inTask;
using camdevtest::tpgFormat;
using camdevtest::yuvFormat;

constexpr CamDeviceBufChainConfig_t kChain = {5, 2, 0, 0, 0, 0};

class Chains : public Device {
 protected:
  void SetUp() override {
    Device::SetUp();
    const uint32_t base = soc_memory_region(SOC_MEM_SHM)->pa + 0x40000;
    for (uint32_t i = 0; i < 4; i++) addr_[i] = base + i * 0x4000, ipl_[i] = 0x70000000 + i * 0x4000;
  }
  RESULT init(CamDeviceCtx_t *c, uint32_t id, CamDeviceBufChainConfig_t k = kChain) {
    return inTask([&] { return KvoCamDeviceInitBufChain(c, id, &k); });
  }
  RESULT pool(CamDeviceCtx_t *c, uint32_t id, CamDeviceBufPoolConfig_t p) {
    return inTask([&] { return KvoCamDeviceCreateBufPool(c, id, &p); });
  }
  CamDeviceBufPoolConfig_t callerPool(uint32_t n = 2) { return {1, n, 0x4000, addr_, 1, ipl_}; }
  template <class F>
  RESULT call(F f) {
    return inTask(f);
  }
  uint32_t state(CamDeviceCtx_t *c, uint32_t id) {
    const CamDeviceBufChainCtx_t *ch = c->bufCtrl.pBufChainCtx[id];
    return ch ? ch->state : 0;
  }
  uint32_t addr_[4], ipl_[4];
};

// The chain states: each command from the state it needs, wrong state 12, absent 1.
TEST_F(Chains, StateTable) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  BufMgmtBuffer_t *b = nullptr;
  EXPECT_EQ(call([&] { return KvoCamDeviceDeInitBufChain(c, 1); }), RET_FAILURE);
  EXPECT_EQ(call([&] { return KvoCamDeviceSetupBufMgmt(c, 1); }), RET_FAILURE);
  EXPECT_EQ(init(c, 1), RET_SUCCESS);
  EXPECT_EQ(state(c, 1), 1u);
  EXPECT_EQ(init(c, 1), RET_WRONG_STATE);  // twice: the first stays
  EXPECT_EQ(state(c, 1), 1u);
  EXPECT_EQ(call([&] { return KvoCamDeviceSetupBufMgmt(c, 1); }), RET_WRONG_STATE);
  EXPECT_EQ(call([&] { return KvoCamDeviceDestroyBufPool(c, 1); }), RET_WRONG_STATE);
  EXPECT_EQ(pool(c, 1, {1, 2, 0x4000, nullptr, 0, nullptr}), RET_WRONG_CONFIG);  // no list
  EXPECT_EQ(pool(c, 1, {3, 2, 0x4000, addr_, 0, nullptr}), RET_WRONG_CONFIG);    // mode 3
  EXPECT_EQ(state(c, 1), 1u);
  EXPECT_EQ(pool(c, 1, callerPool()), RET_SUCCESS);
  EXPECT_EQ(state(c, 1), 2u);
  EXPECT_EQ(call([&] { return KvoCamDeviceEnQueBuffer(c, 1, c->bufCtrl.pBufChainCtx[1]->bufMgmtHandle->bufPool.pBufArray); }),
            RET_WRONG_STATE);
  EXPECT_EQ(call([&] { return KvoCamDeviceDeQueBuffer(c, 1, &b); }), RET_WRONG_STATE);
  EXPECT_EQ(call([&] { return KvoCamDeviceDeInitBufChain(c, 1); }), RET_WRONG_STATE);
  EXPECT_EQ(call([&] { return KvoCamDeviceSetupBufMgmt(c, 1); }), RET_SUCCESS);
  EXPECT_EQ(state(c, 1), 3u);
  EXPECT_EQ(c->bufCtrl.chainRunning[1], 1u);
  EXPECT_EQ(c->hCamEngine->bufMgmtCfg[1].hBufMgmt.load(), c->bufCtrl.pBufChainCtx[1]->bufMgmtHandle);
  EXPECT_EQ(c->hCamEngine->bufMgmtCfg[1].active.load(), 1u);
  EXPECT_EQ(call([&] { return KvoCamDeviceReleaseBufMgmt(c, 1); }), RET_SUCCESS);
  EXPECT_EQ(state(c, 1), 2u);
  EXPECT_EQ(c->hCamEngine->bufMgmtCfg[1].active.load(), 0u);
  EXPECT_EQ(call([&] { return KvoCamDeviceEnQueBuffer(c, 1, c->bufCtrl.pBufChainCtx[1]->bufMgmtHandle->bufPool.pBufArray); }),
            RET_WRONG_STATE);
  EXPECT_EQ(call([&] { return KvoCamDeviceDestroyBufPool(c, 1); }), RET_SUCCESS);
  EXPECT_EQ(call([&] { return KvoCamDeviceDeInitBufChain(c, 1); }), RET_SUCCESS);
  EXPECT_EQ(c->bufCtrl.pBufChainCtx[1], nullptr);
  // Identifiers above 7, null records, bad block types.
  EXPECT_EQ(init(c, 8), RET_WRONG_CONFIG);
  EXPECT_EQ(call([&] { return KvoCamDeviceInitBufChain(c, 0, nullptr); }), RET_NULL_POINTER);
  EXPECT_EQ(init(c, 0, {0, 2, 3, 0, 0, 0}), RET_WRONG_CONFIG);
  EXPECT_EQ(init(c, 0, {0, 2, 0, 0, 7, 0}), RET_WRONG_CONFIG);
  EXPECT_EQ(call([&] { return KvoCamDeviceInitBufChain(nullptr, 0, &kChain); }), RET_WRONG_HANDLE);
  // Set-up of chain 4: the manager starts, the engine refuses the chain.
  ASSERT_EQ(init(c, 4), RET_SUCCESS);
  ASSERT_EQ(pool(c, 4, callerPool()), RET_SUCCESS);
  EXPECT_EQ(call([&] { return KvoCamDeviceSetupBufMgmt(c, 4); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(state(c, 4), 3u);
  EXPECT_EQ(call([&] { return KvoCamDeviceReleaseBufMgmt(c, 4); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(state(c, 4), 2u);
}

// Firmware-memory pools return exactly their blocks; a shortage midway returns the blocks
// taken and leaves the chain created without lists.
TEST_F(Chains, FirmwareMemoryPools) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(init(c, 2), RET_SUCCESS);
  for (int round = 0; round < 2; round++) {
    CamDeviceBufPoolConfig_t p = {2, 2, 100, nullptr, 0, nullptr};
    ASSERT_EQ(inTask([&] { return KvoCamDeviceCreateBufPool(c, 2, &p); }), RET_SUCCESS);
    EXPECT_EQ(p.isMapped, 1u);
    const CamDeviceBufChainCtx_t *ch = c->bufCtrl.pBufChainCtx[2];
    EXPECT_EQ(ch->blockNum, 2u);
    for (uint32_t i = 0; i < 2; i++) EXPECT_EQ(ch->pBufBaseList[i] % 1024, 0u);
    // The region is full: a further block cannot be had until the pool goes.
    uint32_t a = 0, a2 = 0;
    EXPECT_EQ(inTask([&] { return KvoCamDeviceAllocResMemory(c, 100, &a, &a2); }), RET_FAILURE);
    ASSERT_EQ(inTask([&] { return KvoCamDeviceDestroyBufPool(c, 2); }), RET_SUCCESS);
    EXPECT_EQ(ch->blockNum, 0u);
    EXPECT_EQ(ch->pBufBaseList, nullptr);
  }
  // Three blocks do not fit: the two taken are returned.
  CamDeviceBufPoolConfig_t p = {2, 3, 100, nullptr, 0, nullptr};
  EXPECT_EQ(inTask([&] { return KvoCamDeviceCreateBufPool(c, 2, &p); }), RET_FAILURE);
  EXPECT_EQ(state(c, 2), 1u);
  EXPECT_EQ(c->bufCtrl.pBufChainCtx[2]->pBufBaseList, nullptr);
  uint32_t a = 0, a2 = 0;
  ASSERT_EQ(inTask([&] { return KvoCamDeviceAllocResMemory(c, 100, &a, &a2); }), RET_SUCCESS);
  EXPECT_EQ(a, a2);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceFreeResMemory(c, a); }), RET_SUCCESS);
  EXPECT_EQ(inTask([&] { return KvoCamDeviceAllocResMemory(c, 0, &a, &a2); }), RET_WRONG_CONFIG);
}

// The enqueue takes only a descriptor of the chain's pool, on a descriptor boundary, that
// Linux holds; anything else gives 15 before a byte is written through it.
TEST_F(Chains, EnqueueTakesOnlyTheChainsHeldDescriptors) {
  CamDeviceCtx_t *c = make();
  ASSERT_NE(c, nullptr);
  for (uint32_t id : {0u, 1u}) {
    ASSERT_EQ(init(c, id), RET_SUCCESS);
    ASSERT_EQ(pool(c, id, callerPool()), RET_SUCCESS);
    ASSERT_EQ(call([&] { return KvoCamDeviceSetupBufMgmt(c, id); }), RET_SUCCESS);
  }
  BufMgmtCtx_t *m0 = c->bufCtrl.pBufChainCtx[0]->bufMgmtHandle;
  BufMgmtBuffer_t *other = c->bufCtrl.pBufChainCtx[1]->bufMgmtHandle->bufPool.pBufArray;
  EXPECT_EQ(call([&] { return KvoCamDeviceEnQueBuffer(c, 0, nullptr); }), RET_NULL_POINTER);
  EXPECT_EQ(call([&] { return KvoCamDeviceEnQueBuffer(c, 0, other); }), RET_WRONG_CONFIG);  // another chain's
  // Off a descriptor boundary, and a stand-in descriptor outside the pool.
  auto *odd = reinterpret_cast<BufMgmtBuffer_t *>(reinterpret_cast<uint8_t *>(m0->bufPool.pBufArray) + 4);
  EXPECT_EQ(call([&] { return KvoCamDeviceEnQueBuffer(c, 0, odd); }), RET_WRONG_CONFIG);
  BufMgmtBuffer_t fake = {};
  EXPECT_EQ(call([&] { return KvoCamDeviceEnQueBuffer(c, 0, &fake); }), RET_WRONG_CONFIG);
  // A descriptor of the pool sitting in the empty queue (not Linux's).
  EXPECT_EQ(call([&] { return KvoCamDeviceEnQueBuffer(c, 0, m0->bufPool.pBufArray); }), RET_WRONG_CONFIG);
  // Linux holds a buffer once the engine filled it and Linux took it.
  BufMgmtBuffer_t *b = nullptr;
  ASSERT_EQ(inTask([&] { return BufMgmtRequestEmptyBuffer(m0, &b); }), RET_SUCCESS);
  ASSERT_EQ(inTask([&] { return BufMgmtPutFullBuffer(m0, b); }), RET_SUCCESS);
  BufMgmtBuffer_t *got = nullptr;
  ASSERT_EQ(call([&] { return KvoCamDeviceDeQueBuffer(c, 0, &got); }), RET_SUCCESS);
  EXPECT_EQ(got, b);
  EXPECT_EQ(call([&] { return KvoCamDeviceEnQueBuffer(c, 1, got); }), RET_WRONG_CONFIG);
  EXPECT_EQ(call([&] { return KvoCamDeviceEnQueBuffer(c, 0, got); }), RET_SUCCESS);
  EXPECT_EQ(call([&] { return KvoCamDeviceEnQueBuffer(c, 0, got); }), RET_WRONG_CONFIG);  // already queued
  EXPECT_EQ(call([&] { return KvoCamDeviceDeQueBuffer(c, 0, nullptr); }), RET_NULL_POINTER);
  EXPECT_EQ(call([&] { return KvoCamDeviceDeQueBuffer(c, 0, &got); }), RET_TIMEOUT);  // nothing full
}

// The read-done notification: only event 0 on an input chain signals.
TEST(ReadDoneNotice, Events) {
  CamDeviceBufChainCtx_t ch = {};
  ch.chainId = 6;
  EXPECT_EQ(CamDeviceBufferQueNotifyCb(0, nullptr), RET_NULL_POINTER);
  EXPECT_EQ(CamDeviceBufferQueNotifyCb(4, &ch), RET_NOT_SUPPORT);
  EXPECT_EQ(CamDeviceBufferQueNotifyCb(2, &ch), RET_NOT_SUPPORT);
  ch.chainId = 3;
  EXPECT_EQ(CamDeviceBufferQueNotifyCb(0, &ch), RET_INVALID_PARM);
}

TEST(ReadDoneBound, Examples) {
  EXPECT_EQ(CamDeviceRdmaTimeoutMs(1920, 1080), 82908u);
  EXPECT_EQ(CamDeviceRdmaTimeoutMs(640, 480), 18326u);
}

// ---- Buffer size ----

TEST_F(Chains, BufferSizeExamples) {
  CamDeviceCtx_t *c = connectedTpg();
  ASSERT_NE(c, nullptr);
  uint32_t size = 0;
  EXPECT_EQ(call([&] { return KvoCamDeviceGetBufferSize(c, 8, &size); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(call([&] { return KvoCamDeviceGetBufferSize(c, 5, &size); }), RET_OUT_OF_RANGE);
  EXPECT_EQ(call([&] { return KvoCamDeviceGetBufferSize(c, 0, nullptr); }), RET_NULL_POINTER);
  EXPECT_EQ(call([&] { return KvoCamDeviceGetBufferSize(nullptr, 0, &size); }), RET_WRONG_HANDLE);
  // Every sizable output format of path 0 against the size routine's own answer.
  for (uint32_t format = 0; format < 31; format++) {
    CamDevicePipeOutFmt_t f = yuvFormat(128, 64);
    f.format = format, f.bitDepth = 10, f.bufStride[0] = 0, f.bufStride[1] = 0;
    c->outFmt[0] = f;
    const RESULT rc = call([&] { return KvoCamDeviceGetBufferSize(c, 0, &size); });
    if (format == 1 || format == 7) {
      EXPECT_EQ(rc, RET_NOT_SUPPORT) << format;
      continue;
    }
    const camdev::OutFormatRow &r = camdev::kOutFormats[format];
    const PicBufSizeParam_t p = {128, 64, r.picType, r.containerBits, r.packing, 1, 0, 0};
    uint32_t want = 0;
    const RESULT wantRc = PicBufCalcSize(&p, &want);
    EXPECT_EQ(rc, wantRc) << format;
    if (rc == RET_SUCCESS) {
      EXPECT_EQ(size, want) << format;
    }
  }
  // The HDR raw path needs two exposures or more.
  c->outFmt[4] = yuvFormat(128, 64);
  EXPECT_EQ(call([&] { return KvoCamDeviceGetBufferSize(c, 4, &size); }), RET_WRONG_CONFIG);
  // Chain 7: width x height x the retiming factor x 2, or 0 for a format without one.
  c->inMiFmt[1] = {1920, 1080, 11, 0, 0};
  c->inFmt[1].inFormat = 15;
  ASSERT_EQ(call([&] { return KvoCamDeviceGetBufferSize(c, 7, &size); }), RET_SUCCESS);
  EXPECT_EQ(size, 1920u * 1080u * 3u * 2u);
  c->inFmt[1].inFormat = 5;
  ASSERT_EQ(call([&] { return KvoCamDeviceGetBufferSize(c, 7, &size); }), RET_SUCCESS);
  EXPECT_EQ(size, 0u);
  // Chain 6 from the first input path's read format.
  c->inMiFmt[0] = {64, 48, 13, 17, 2};
  ASSERT_EQ(call([&] { return KvoCamDeviceGetBufferSize(c, 6, &size); }), RET_SUCCESS);
  const PicBufSizeParam_t p6 = {64, 48, 13, 17, 2, 0, 0, 0};
  uint32_t want = 0;
  ASSERT_EQ(PicBufCalcSize(&p6, &want), RET_SUCCESS);
  EXPECT_EQ(size, want);
}

// ---- Memory input ----

class MemoryInput : public Chains {
 protected:
  // An image device reading 64 x 64 raw pictures from memory into the main path.
  CamDeviceCtx_t *ready() {
    CamDeviceCtx_t *c = make(createConfig(CAMDEV_INPUT_TYPE_IMAGE, 3));
    if (!c) return nullptr;
    CamDevicePipeInFmt_t in = tpgFormat(64, 64);
    in.inFormat = 3;  // 10-bit in 16-bit containers
    EXPECT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(c, 0, &in); }), RET_SUCCESS);
    const uint32_t none = 0;
    EXPECT_EQ(inTask([&] { return KvoCamDeviceConnectCamera(c, &none); }), RET_SUCCESS);
    const CamDevicePipeOutFmt_t out = yuvFormat(64, 64);
    EXPECT_EQ(inTask([&] { return KvoCamDeviceSetOutFormat(c, 0, &out); }), RET_SUCCESS);
    for (uint32_t id : {0u, 6u}) {
      EXPECT_EQ(init(c, id), RET_SUCCESS);
      CamDeviceBufPoolConfig_t p = {1, 2, 0x4000, id == 0 ? addr_ : addr_ + 2, 1, id == 0 ? ipl_ : ipl_ + 2};
      EXPECT_EQ(pool(c, id, p), RET_SUCCESS);
      EXPECT_EQ(call([&] { return KvoCamDeviceSetupBufMgmt(c, id); }), RET_SUCCESS);
    }
    const uint8_t mask = 1;
    EXPECT_EQ(inTask([&] { return KvoCamDeviceSetPathStreaming(c, &mask); }), RET_SUCCESS);
    return c;
  }
};

// The input metadata as the enqueue writes it, with its refusals.
TEST_F(MemoryInput, MetadataOfAnInputBuffer) {
  CamDeviceCtx_t *c = ready();
  ASSERT_NE(c, nullptr);
  // A bad raw swap of output path 0: 15, the picture fields already written.
  c->outFmt[0].swap.rawSwap = 3;
  BufMgmtBuffer_t *b = nullptr;
  ASSERT_EQ(call([&] { return KvoCamDeviceDeQueBuffer(c, 6, &b); }), RET_SUCCESS);
  auto *m = static_cast<uint8_t *>(b->pMetaData);
  memset(m, 0xa5, 1024);
  EXPECT_EQ(call([&] { return KvoCamDeviceEnQueBuffer(c, 6, b); }), RET_WRONG_CONFIG);
  auto u32 = [&](size_t off) {
    uint32_t v;
    memcpy(&v, m + off, 4);
    return v;
  };
  EXPECT_EQ(u32(0), 13u);  // read format of input path 0 (format 3)
  EXPECT_EQ(u32(4), 17u);
  EXPECT_EQ(u32(900), b->bufAddr);
  EXPECT_EQ(u32(896), b->secondAddr);
  EXPECT_EQ(u32(904), 64u);
  EXPECT_EQ(u32(908), 128u);
  EXPECT_EQ(u32(912), 64u);
  EXPECT_EQ(u32(860), 0xa5a5a5a5u);  // refused: not written
  EXPECT_EQ(m[916], 0xa5);
  // A bad alignment code.
  c->outFmt[0].swap.rawSwap = 8;
  c->inMiFmt[0].miAlign = 5;
  EXPECT_EQ(call([&] { return KvoCamDeviceEnQueBuffer(c, 6, b); }), RET_WRONG_CONFIG);
  EXPECT_EQ(u32(860), 8u);
  c->inMiFmt[0].miAlign = 2;
  c->outFmt[0].swap.rawSwap = 0;
  // A descriptor without metadata.
  void *meta = b->pMetaData;
  b->pMetaData = nullptr;
  EXPECT_EQ(call([&] { return KvoCamDeviceEnQueBuffer(c, 6, b); }), RET_NULL_POINTER);
  b->pMetaData = meta;
  // Accepted: the read DMA reads the picture and hands the buffer back, ending the wait.
  EXPECT_EQ(call([&] { return KvoCamDeviceEnQueBuffer(c, 6, b); }), RET_SUCCESS);
  EXPECT_EQ(m[916], 2u);
  EXPECT_GE(soc_isp_rdma_reads(drvtest::kIsp, nullptr, 0), 1u);
  const uint8_t none = 0;
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetPathStreaming(c, &none); }), RET_SUCCESS);
}

// The read-DMA thread kept off the processor past the wait's bound (a busy host) when its next
// look for an input comes: no kernel time passes until it is back, so the enqueue still ends
// with the picture read, as on the core, where the thread runs when its time comes.
TEST_F(MemoryInput, AReadDmaThreadKeptOffTheProcessorStillEndsTheWait) {
  CamDeviceCtx_t *c = ready();
  ASSERT_NE(c, nullptr);
  BufMgmtBuffer_t *b = nullptr;
  ASSERT_EQ(call([&] { return KvoCamDeviceDeQueBuffer(c, 6, &b); }), RET_SUCCESS);
  TaskHandle_t reader = xTaskGetHandle("RdmaThread");
  ASSERT_NE(reader, nullptr);
  rtos_host_hold_wake(reader, (CamDeviceRdmaTimeoutMs(64, 64) + 1000) * 1000 / 10000 * rtos_host_tick_us());
  EXPECT_EQ(call([&] { return KvoCamDeviceEnQueBuffer(c, 6, b); }), RET_SUCCESS);
  EXPECT_GE(soc_isp_rdma_reads(drvtest::kIsp, nullptr, 0), 1u);
  const uint8_t none = 0;
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetPathStreaming(c, &none); }), RET_SUCCESS);
}

// With the read DMA stalled (its idle interrupt lost), the enqueue of an input answers 16
// once the bound for the picture size has passed, and not before.
TEST_F(MemoryInput, StalledReadDmaTimesOutAfterTheBound) {
  CamDeviceCtx_t *c = ready();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(soc_isp_fault_group(drvtest::kIsp, 0x16d0, SOC_ISP_FAULT_DROP, 1u << 24, 100), 0);
  BufMgmtBuffer_t *b = nullptr;
  ASSERT_EQ(call([&] { return KvoCamDeviceDeQueBuffer(c, 6, &b); }), RET_SUCCESS);
  const uint32_t bound = CamDeviceRdmaTimeoutMs(64, 64);
  // The kernel's own time: the wait must not end before its bound.
  uint64_t ticks = 0;
  EXPECT_EQ(call([&] {
              const TickType_t t0 = xTaskGetTickCount();
              const RESULT rc = KvoCamDeviceEnQueBuffer(c, 6, b);
              ticks = xTaskGetTickCount() - t0;
              return rc;
            }),
            RET_TIMEOUT);
  EXPECT_GE((ticks + 1) * 1000 / configTICK_RATE_HZ, bound);  // one tick of rounding
  EXPECT_GE(soc_isp_rdma_reads(drvtest::kIsp, nullptr, 0), 1u);  // the read was started
  const uint8_t none = 0;
  EXPECT_EQ(inTask([&] { return KvoCamDeviceSetPathStreaming(c, &none); }), RET_SUCCESS);
}

}  // namespace

// Camera devices on the real engine over the ISP model: a fixture that creates them as the
// command server would, every call in a kernel task, and checks that each test gives the heap
// back.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "cam_device.h"
#include "cam_device_module_ops.h"
#include "engine_fixture.h"
#include "rtos_host.h"
#include "soc_memory.h"
#include "trace.h"

namespace camdevtest {

using haltest::eventually;
using haltest::inTask;

inline CamDeviceCreateConfig createConfig(uint32_t inputType = CAMDEV_INPUT_TYPE_TPG, uint32_t workMode = 1) {
  CamDeviceCreateConfig k = {};
  k.ispHwId = 0;
  k.inputType = static_cast<CamDeviceInputType_t>(inputType);
  k.workMode = workMode;
  k.mcmPortId = 1;
  k.mcmOperation = 1;
  k.outputType = 1;
  return k;
}

// A test-pattern input path of the given size (12-bit RGGB).
inline CamDevicePipeInFmt_t tpgFormat(uint32_t w = 64, uint32_t h = 64) {
  CamDevicePipeInFmt_t f = {};
  f.width = w, f.height = h, f.inFormat = 0, f.bitDepth = 2, f.bayerPattern = CAMDEV_RAW_RGB_PAT_RGGB;
  return f;
}

// A main-path YUV 4:2:0 semi-planar output.
inline CamDevicePipeOutFmt_t yuvFormat(uint32_t w = 64, uint32_t h = 64) {
  CamDevicePipeOutFmt_t f = {};
  f.width = w, f.height = h, f.outType = 0, f.format = 0, f.bitDepth = 8;
  return f;
}

class Device : public enginetest::Engine {
 protected:
  void TearDown() override {
    // destroy() takes the device off the list: never walk the list it changes.
    while (!devices_.empty()) EXPECT_EQ(destroy(devices_.front()), RET_SUCCESS);
    Engine::TearDown();
  }
  RESULT create(const CamDeviceCreateConfig &k, CamDeviceHandle_t *out) {
    return inTask([&] { return KvoCamDeviceCreate(&k, out); });
  }
  // A created device the tear-down destroys.
  CamDeviceCtx_t *make(const CamDeviceCreateConfig &k = createConfig()) {
    CamDeviceHandle_t h = nullptr;
    EXPECT_EQ(create(k, &h), RET_SUCCESS);
    if (h) devices_.push_back(h);
    return static_cast<CamDeviceCtx_t *>(h);
  }
  RESULT destroy(CamDeviceHandle_t h) {
    std::erase(devices_, h);
    return inTask([&] { return KvoCamDeviceDestroy(h); });
  }
  // A test-pattern device with its input and main path set, connected with the word.
  CamDeviceCtx_t *connectedTpg(uint32_t mask = 0, CamDeviceCreateConfig k = createConfig()) {
    CamDeviceCtx_t *c = make(k);
    if (!c) return nullptr;
    const CamDevicePipeInFmt_t in = tpgFormat();
    EXPECT_EQ(inTask([&] { return KvoCamDeviceSetInFormat(c, 2, &in); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return KvoCamDeviceConnectCamera(c, &mask); }), RET_SUCCESS);
    const CamDevicePipeOutFmt_t out = yuvFormat();
    EXPECT_EQ(inTask([&] { return KvoCamDeviceSetOutFormat(c, 0, &out); }), RET_SUCCESS);
    return c;
  }
  std::vector<CamDeviceHandle_t> devices_;
};

// The bring-up as it calls the blocks: every Reset, Enable and Disable recorded in order.
struct Call {
  IspBlockId_t block;
  char op;  // 'R', 'E', 'D'
  bool operator==(const Call &) const = default;
};

class Recorder {
 public:
  Recorder() {
    fill(std::make_index_sequence<ISP_BLOCK_COUNT>{});
    calls().clear();
    fail() = {{ISP_BLOCK_COUNT, 0}, RET_SUCCESS};
    CamDeviceSetModuleOps(ops_);
  }
  ~Recorder() { CamDeviceSetModuleOps(nullptr); }
  Recorder(const Recorder &) = delete;
  Recorder &operator=(const Recorder &) = delete;
  static std::vector<Call> &calls() {
    static std::vector<Call> v;
    return v;
  }
  // The block's operation answers rc from now on.
  static void failAt(Call c, RESULT rc) { fail() = {c, rc}; }

 private:
  static std::pair<Call, RESULT> &fail() {
    static std::pair<Call, RESULT> f{{ISP_BLOCK_COUNT, 0}, RET_SUCCESS};
    return f;
  }
  template <uint32_t B, char Op>
  static RESULT record(CamDeviceHandle_t) {
    const Call c{static_cast<IspBlockId_t>(B), Op};
    calls().push_back(c);
    return fail().first == c ? fail().second : RET_SUCCESS;
  }
  template <size_t... B>
  void fill(std::index_sequence<B...>) {
    ((ops_[B] = {record<B, 'R'>, record<B, 'E'>, record<B, 'D'>}), ...);
  }
  CamDeviceModuleOps_t ops_[ISP_BLOCK_COUNT];
};

// Devices whose paths stream test-pattern frames into caller buffers.
class Streaming : public Device {
 protected:
  static constexpr uint32_t kBuffers = 6, kBufSize = 0x2000;
  static constexpr uint32_t kRawFormat = 20;
  void SetUp() override {
    Device::SetUp();
    const uint32_t base = soc_memory_region(SOC_MEM_SHM)->pa + 0x10000;
    for (uint32_t i = 0; i < kBuffers; i++) addr_[i] = base + i * kBufSize, ipl_[i] = 0x60000000 + i * kBufSize;
  }
  // A connected test-pattern device with a chain running on caller buffers, its path's
  // format set.
  CamDeviceCtx_t *ready(uint32_t id = 0) {
    CamDeviceCtx_t *c = connectedTpg();
    if (!c) return nullptr;
    CamDevicePipeOutFmt_t f = yuvFormat();
    if (id == 3) f.format = kRawFormat, f.bitDepth = 10;  // the raw path takes raw only
    if (id != 0) {
      EXPECT_EQ(inTask([&] { return KvoCamDeviceSetOutFormat(c, id, &f); }), RET_SUCCESS);
    }
    const CamDeviceBufChainConfig_t chain = {7, kBuffers, 0, 0, 0, 0};
    EXPECT_EQ(inTask([&] { return KvoCamDeviceInitBufChain(c, id, &chain); }), RET_SUCCESS);
    CamDeviceBufPoolConfig_t pool = {1, kBuffers, kBufSize, addr_, 1, ipl_};
    EXPECT_EQ(inTask([&] { return KvoCamDeviceCreateBufPool(c, id, &pool); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return KvoCamDeviceSetupBufMgmt(c, id); }), RET_SUCCESS);
    return c;
  }
  RESULT paths(CamDeviceCtx_t *c, uint8_t mask) { return inTask([&] { return KvoCamDeviceSetPathStreaming(c, &mask); }); }
  void takeDown(CamDeviceCtx_t *c, uint32_t id = 0) {
    EXPECT_EQ(inTask([&] { return KvoCamDeviceReleaseBufMgmt(c, id); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return KvoCamDeviceDestroyBufPool(c, id); }), RET_SUCCESS);
    EXPECT_EQ(inTask([&] { return KvoCamDeviceDeInitBufChain(c, id); }), RET_SUCCESS);
  }
  uint32_t addr_[kBuffers], ipl_[kBuffers];
};

}  // namespace camdevtest

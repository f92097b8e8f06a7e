// One full buffer through the buffer glue on the models of core 9: the memory interface's
// frame-done event, the time stamp, the metadata fill (sensor reads, the ISP's digital-gain,
// white-balance and colour-correction status) and the full queue, then Linux's return.
//   build/host/firmware/src/cam_engine/engine/engine_buffer_benchmark
// Instruction counts: `TALVERN_STACK_POOL_MB=64 setarch -R valgrind --tool=callgrind
// --collect-atstart=no --toggle-collect=CamEngineCtrlLumicDrvEventCb engine_buffer_benchmark
// --benchmark_filter=B`, divided by the event's calls.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "accm.h"
#include "assembled_path.h"
#include "cam_engine_ctx.h"
#include "isi.h"
#include "stand_in_sensor.h"

extern "C" void CamEngineCtrlLumicDrvEventCb(uint32_t event, BufMgmtBuffer_t *pBuffer, void *pContext);

namespace {

// A linear sensor whose interface answers from memory: the fill's sensor reads without a bus.
enginetest::StandInSensor &standInSensor() {
  static enginetest::StandInSensor s;
  s.gain = 2.0f;
  return s;
}
enginetest::StandInSensor &gSensor = standInSensor();
alignas(CamEngineContext_t) unsigned char gEngineMem[sizeof(CamEngineContext_t)];
CamEngineContext_t *gEngine = nullptr;
BufMgmtCtx_t *gManager = nullptr;
uint32_t gAddr = 0x20000000;

bool setUp() {
  LumicDrvHandle_t driver = bench::createDriver("engine_buffer_benchmark");
  if (!driver) return false;
  gEngine = new (gEngineMem) CamEngineContext_t{};
  gEngine->hLumic = driver;
  bool ok = true;
  rtosRunAsTask([&] {
    AModuleInstConfig_t inst = {driver, nullptr, 0};
    ok = ACcmInit(&inst) == RET_SUCCESS;
    gEngine->modules.hACcm = inst.hModule;
    const BufMgmtConfig_t cfg = {1, BUF_MGMT_QUE_NONBLOCKING, 0, BUF_MGMT_QUE_NONBLOCKING, 0, nullptr, nullptr, nullptr, nullptr};
    const BufMgmtPoolConfig_t pool = {1, 1, 0x1000, 16, &gAddr, sizeof(PicBufMetaData_t), 0, nullptr};
    ok = ok && BufMgmtInit(&cfg, &gManager) == RET_SUCCESS && BufMgmtCreatePool(&pool, gManager) == RET_SUCCESS &&
         BufMgmtStart(gManager) == RET_SUCCESS;
  });
  if (!ok) {
    std::fprintf(stderr, "engine_buffer_benchmark: set-up failed\n");
    return false;
  }
  gEngine->bufMgmtCfg[0].path.store(0);
  gEngine->bufMgmtCfg[0].hBufMgmt.store(gManager);
  gEngine->pathEnable[0].store(1);
  gEngine->pathWidth[0].store(1920);
  gEngine->pathHeight[0].store(1080);
  return true;
}

// state.range(0): 1 with the stand-in sensor, 0 without a sensor (memory input).
void BM_FullBuffer(benchmark::State &state) {
  gEngine->hSensor.store(state.range(0) ? &gSensor : nullptr);
  rtosRunAsTask([&] {
    BufMgmtBuffer_t *b = nullptr;
    BufMgmtRequestEmptyBuffer(gManager, &b);
    for (auto _ : state) {
      CamEngineCtrlLumicDrvEventCb(LUMIC_MI_EVENT_FRAME_DONE, b, gEngine);
      BufMgmtGetFullBuffer(gManager, &b);
    }
    BufMgmtReturnEmptyBuffer(gManager, b);
  });
}
BENCHMARK(BM_FullBuffer)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (!bench::attachModels("engine_buffer_benchmark") || !setUp()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// One full buffer through the buffer glue on the models: the memory interface's frame-done
// event, the time stamp, the metadata fill (sensor reads, the ISP's digital-gain,
// white-balance and colour-correction status) and the full queue, then Linux's return. The
// sensor is absent (memory input), answers from memory, is the IMX623 driver on its sensor
// model behind a board (I2C at 400 kHz), or, with --virtual, the virtual sensor answered by
// libsnapsens over core 9's mailbox. Counters per buffer: I2C transfers and bus time, mailbox
// exchanges. The fill caches nothing: every buffer reads the sensor again.
//   build/host/firmware/src/cam_engine/engine/engine_buffer_benchmark [--virtual]
// Instruction counts per buffer: scripts/callgrind-budget --engine CASE BUFFERS (CASE no_sensor,
// sensor_in_memory, imx623_on_i2c or virtual_sensor), which runs `--frames CASE BUFFERS`.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "accm.h"
#include "assembled_path.h"
#include "bus_traffic.h"
#include "cam_engine_ctx.h"
#include "imx623.h"
#include "isi.h"
#include "stand_in_sensor.h"
#include "virtual_rig.h"

extern "C" void CamEngineCtrlLumicDrvEventCb(uint32_t event, BufMgmtBuffer_t *pBuffer, void *pContext);

namespace {

enum Sensor { kNoSensor, kInMemory, kOnI2c, kVirtual };

// A linear sensor whose interface answers from memory: the fill's sensor reads without a bus.
enginetest::StandInSensor &standInSensor() {
  static enginetest::StandInSensor s;
  s.gain = 2.0f;
  return s;
}
enginetest::StandInSensor &gStandIn = standInSensor();
IsiSensor_t gImx623Table = {};
IsiSensorHandle_t gImx623 = nullptr;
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

// The IMX623 created, connected, opened and streaming on pipe 0 of a fresh MAX96716 board.
bool openImx623() {
  bench::fresh_board(SOC_I2C_BOARD_MAX96716, 0x36 >> 1, static_cast<uint32_t>(SOC_I2C_SENSOR_IMX623) + 1);
  RESULT rc = RET_FAILURE;
  rtosRunAsTask([&] {
    IsiSensorInstanceConfig_t config = {};
    config.pSensor = &gImx623Table;
    rc = IMX623_IsiGetSensorIss(&gImx623Table);
    if (rc == RET_SUCCESS) rc = gImx623Table.pIsiCreateIss(&config, &gImx623);
    if (rc == RET_SUCCESS) rc = gImx623Table.pIsiCheckConnectionIss(gImx623);
    if (rc == RET_SUCCESS) rc = gImx623Table.pIsiOpenIss(gImx623, 0);
    if (rc == RET_SUCCESS) rc = gImx623Table.pIsiSetStreamingIss(gImx623, 1);
  });
  if (rc != RET_SUCCESS) std::fprintf(stderr, "engine_buffer_benchmark: no IMX623 (%d)\n", static_cast<int>(rc));
  return rc == RET_SUCCESS;
}

void *sensorOf(Sensor s) {
  switch (s) {
    case kInMemory:
      return &gStandIn;
    case kOnI2c:
      return gImx623;
    case kVirtual:
      return bench::virtualRig().sensor;
    default:
      return nullptr;
  }
}

// One buffer through the event and back to the empty queue.
void oneBuffer(BufMgmtBuffer_t *&b) {
  CamEngineCtrlLumicDrvEventCb(LUMIC_MI_EVENT_FRAME_DONE, b, gEngine);
  BufMgmtGetFullBuffer(gManager, &b);
}

// The engine's sensor and the sensor type a start would carry for its mode (1: native HDR).
void useSensor(Sensor kind) {
  gEngine->hSensor.store(sensorOf(kind));
  IsiSensorMode_t mode{};
  gEngine->sensorType = kind != kNoSensor && IsiGetModeIss(gEngine->hSensor.load(), &mode) == RET_SUCCESS &&
                                mode.hdrMode == ISI_SENSOR_MODE_HDR_NATIVE
                            ? 1
                            : 0;
}

// I2C transfers, bus time and mailbox exchanges per buffer over n buffers.
struct PerBuffer {
  bench::Traffic bus;
  double exchanges = 0;
};
PerBuffer countedBuffers(Sensor kind, BufMgmtBuffer_t *&b, int n) {
  soc_i2c_log_clear();
  if (kind == kVirtual) bench::virtualRig().server->clear();
  for (int i = 0; i < n; i++) oneBuffer(b);
  PerBuffer p;
  if (kind == kOnI2c) p.bus = bench::traffic();
  if (kind == kVirtual) {
    p.exchanges = static_cast<double>(bench::virtualRig().server->exchanges().size()) / n;
    bench::virtualRig().server->clear();
  }
  return p;
}

// state.range(0): the Sensor. The traffic is counted over a few buffers apart from the timed loop.
void BM_FullBuffer(benchmark::State &state) {
  constexpr int kCounted = 16;
  const auto kind = static_cast<Sensor>(state.range(0));
  rtosRunAsTask([&] {
    useSensor(kind);
    BufMgmtBuffer_t *b = nullptr;
    BufMgmtRequestEmptyBuffer(gManager, &b);
    const PerBuffer p = countedBuffers(kind, b, kCounted);
    if (kind == kOnI2c) bench::report(state, p.bus, kCounted);
    if (kind == kVirtual) state.counters["mailbox_exchanges"] = p.exchanges;
    for (auto _ : state) oneBuffer(b);
    BufMgmtReturnEmptyBuffer(gManager, b);
  });
}

const char *const kCaseNames[] = {"no_sensor", "sensor_in_memory", "imx623_on_i2c", "virtual_sensor"};

// The buffers of one case and nothing else, the entry callgrind's collection is toggled on.
__attribute__((noinline)) void measuredFrames(BufMgmtBuffer_t *&b, int n) {
  for (int i = 0; i < n; i++) oneBuffer(b);
}

// --frames CASE N: N buffers of one case after one buffer unmeasured; prints the traffic per
// buffer for scripts/callgrind-budget.
int fixedFrames(Sensor kind, int n) {
  rtosRunAsTask([&] {
    useSensor(kind);
    BufMgmtBuffer_t *b = nullptr;
    BufMgmtRequestEmptyBuffer(gManager, &b);
    oneBuffer(b);
    const PerBuffer p = countedBuffers(kind, b, n);
    measuredFrames(b, n);
    BufMgmtReturnEmptyBuffer(gManager, b);
    std::printf("frames %d\n", n);
    if (kind == kOnI2c) std::printf("i2c transfers/frame %.2f\ni2c bus ms/frame %.3f\n", p.bus.transfers / n, p.bus.busMs / n);
    if (kind == kVirtual) std::printf("mailbox exchanges/frame %.2f\n", p.exchanges);
  });
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  int frames = 0;
  int kind = -1;
  if (argc == 4 && std::strcmp(argv[1], "--frames") == 0) {
    for (int k = 0; k < 4; k++)
      if (std::strcmp(argv[2], kCaseNames[k]) == 0) kind = k;
    frames = std::atoi(argv[3]);
    if (kind < 0 || frames <= 0) {
      std::fprintf(stderr, "engine_buffer_benchmark: no case %s or no frame count\n", argv[2]);
      return 2;
    }
  } else {
    benchmark::Initialize(&argc, argv);
  }
  const bool virtualSensor = kind == kVirtual || (argc > 1 && std::strcmp(argv[1], "--virtual") == 0);
  if (virtualSensor) {
    bench::virtualRig();  // core 9's mailbox and the models it needs
  } else {
    link_test::attach_models(6);  // the buses and the board's models
  }
  if (soc_isp_attach() || soc_sysctl_attach()) {
    std::fprintf(stderr, "engine_buffer_benchmark: the ISP models did not attach\n");
    return 1;
  }
  if (!setUp() || (!virtualSensor && !openImx623())) return 1;
  if (frames > 0) return fixedFrames(static_cast<Sensor>(kind), frames);
  for (int k = virtualSensor ? kVirtual : kNoSensor; k <= (virtualSensor ? kVirtual : kOnI2c); k++)
    benchmark::RegisterBenchmark((std::string("BM_FullBuffer/") + kCaseNames[k]).c_str(), BM_FullBuffer)->Arg(k);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

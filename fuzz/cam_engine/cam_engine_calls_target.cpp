// Fuzz entry point: one engine per input on core 9's ISP model, driven by a sequence of engine
// calls whose records (start, path format, crop windows, buffer settings, acquisition) carry
// any content. Pointers inside the records are the harness's own (the device core passes its
// own too); every other byte comes from the input. Every command the engine accepts completes
// exactly once, and the engine always shuts down. The module calls come from their call
// table, a row chosen and its records filled by the input, with the AE and AWB controllers
// registered or not.
#include <stdint.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ae_ctrl.h"
#include "awb_ctrl.h"
#include "cam_calibdb_api.h"
#include "cam_engine_api.h"
#include "cam_engine_calls.h"
#include "cam_engine_ctx.h"
#include "fuzz_support.h"
#include "kvo_mmb.h"
#include "rtos_host.h"
#include "soc/gic.h"
#include "soc/timestamp.h"
#include "soc/ttc.h"
#include "soc_cpu.h"
#include "soc_isp.h"
#include "soc_memory.h"
#include "soc_sysctl.h"
#include "soc_testing.h"
#include "trace.h"

namespace {

CamCalibDbHandle_t gStore;  // an empty store: the calls that read it find nothing

void attach() {
  static const bool done = [] {
    glb_level = 0;
    static soc_testing::ScratchMemoryFile memory;
    FUZZ_CHECK(soc_memory_attach(memory.path().c_str(), SOC_MEM_MASK(SOC_MEM_SHM) | SOC_MEM_MASK(SOC_MEM_CORE9)) == 0);
    soc_cpu_set_affinity(4, 1);  // core 9
    FUZZ_CHECK(soc_gic_attach() == 0 && soc_ttc_attach() == 0 && soc_timestamp_attach() == 0);
    FUZZ_CHECK(soc_isp_attach() == 0 && soc_sysctl_attach() == 0);
    rtosRunAsTask([] { FUZZ_CHECK(CamCalibDbCreate(&gStore) == RET_SUCCESS); });
    return true;
  }();
  (void)done;
}

struct Input {
  const uint8_t *p;
  size_t n;
  uint8_t byte() {
    if (!n) return 0;
    n--;
    return *p++;
  }
  template <class T>
  void fill(T &out) {
    uint8_t raw[sizeof(T)] = {};
    for (uint8_t &b : raw) b = byte();
    memcpy(&out, raw, sizeof raw);
  }
};

// One call in a kernel task, as the device core's instance thread makes it.
template <class F>
RESULT task(F f) {
  RESULT rc = RET_FAILURE;
  rtosRunAsTask([&] { rc = f(); });
  return rc;
}

std::atomic<uint32_t> gCompleted{0};
void completed(CamEngineCmdId, RESULT, void *) { gCompleted.fetch_add(1); }

bool waitFor(uint32_t n) {
  for (int i = 0; i < 2000; i++) {
    if (gCompleted.load() >= n) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

float gGains[4];
CamEngineCcmConfig_t gCcm;
int gDmaInput;

// Every module-call row of the table.
struct Rows {
  std::vector<cam_engine::calls::Entry> all;
  Rows() {
    using namespace cam_engine::calls;
    for (const Entries g : {tuningEntries(), driverEntries(), aaaEntries(), ispEntries(), ownEntries()})
      all.insert(all.end(), g.e, g.e + g.n);
  }
};
const Rows &rows() {
  static const Rows r;
  return r;
}

// One module call: the row, which pointers are null, then the records' bytes.
void moduleCall(CamEngineHandle_t e, Input &in) {
  const auto &all = rows().all;
  const auto &row = all[(uint32_t{in.byte()} << 8 | in.byte()) % all.size()];
  const uint8_t nulls = in.byte();
  std::vector<uint8_t> a(row.recordSize < 64 ? 64 : row.recordSize), b(64), c(a.size());
  for (size_t i = 0; i < row.recordSize; i++) a[i] = in.byte();
  for (size_t i = 0; i < 8; i++) b[i] = in.byte();
  void *pa = nulls & 1 ? nullptr : a.data(), *pb = nulls & 2 ? nullptr : b.data(), *pc = nulls & 4 ? nullptr : c.data();
  const RESULT rc = task([&] { return row.invoke(e, pa, pb, pc); });
  FUZZ_CHECK(rc < 32);
}

// The controllers are taken and given back only while no frame runs.
void controllers(CamEngineHandle_t e, bool on) {
  if (on && !e->hAeCtrlHandle.load()) {
    AeCtrlConfig_t c{};
    c.pAeiLib = &Kvo3aAeLib;
    c.hLumic = e->hLumic;
    if (task([&] { return AeCtrlRegister(&c); }) == RET_SUCCESS) e->hAeCtrlHandle = c.hAeCtrl;
  }
  if (on && !e->hAwbCtrlHandle.load()) {
    AwbCtrlConfig_t c{};
    c.pAwbiLib = &Kvo3aAwbLib;
    c.hLumic = e->hLumic;
    c.memoryInput = 1;
    if (task([&] { return AwbCtrlRegister(&c); }) == RET_SUCCESS) e->hAwbCtrlHandle = c.hAwbCtrl;
  }
  if (on) return;
  if (auto *ae = static_cast<AeCtrlContext_t *>(e->hAeCtrlHandle.load())) {
    FUZZ_CHECK(task([&] { return AeCtrlUnRegister(ae, 0); }) == RET_SUCCESS);
    e->hAeCtrlHandle = nullptr;
  }
  if (auto *awb = static_cast<AwbCtrlContext_t *>(e->hAwbCtrlHandle.load())) {
    FUZZ_CHECK(task([&] { return AwbCtrlUnRegister(awb, 0); }) == RET_SUCCESS);
    e->hAwbCtrlHandle = nullptr;
  }
}

// Ends the engine: back to a state the shutdown accepts, then shut down.
void finish(CamEngineHandle_t e, uint32_t &accepted) {
  FUZZ_CHECK(waitFor(accepted));
  if (CamEngineGetState(e) == CAM_ENGINE_STATE_STREAMING) {
    if (task([&] { return CamEngineStopStreaming(e); }) == RET_PENDING) accepted++;
    FUZZ_CHECK(waitFor(accepted));
  }
  controllers(e, false);
  FUZZ_CHECK(task([&] { return CamEngineShutDown(e); }) == RET_SUCCESS);
  FUZZ_CHECK(gCompleted.load() == accepted);
}

void run(const uint8_t *data, size_t size) {
  Input in{data, size};
  KvoMmbHandle_t *mmb = nullptr;
  rtosRunAsTask([&] { mmb = KvoMmbOpen(); });
  FUZZ_CHECK(mmb != nullptr);
  gCompleted.store(0);
  CamEngineConfig_t cfg = {};
  cfg.cmdQueueDepth = 1 + in.byte() % 4;
  cfg.completionCb = completed;
  cfg.mmbHandle = mmb;
  cfg.inputType = 1 + in.byte() % 2;
  cfg.outputType = 1;
  cfg.workMode = cfg.inputType == 2 ? 2 : 1;
  cfg.portId = 1;
  cfg.seqPriority = 1;
  if (task([&] { return CamEngineInit(&cfg); }) != RET_SUCCESS) {
    task([&] { return KvoMmbClose(mmb); });
    return;
  }
  CamEngineHandle_t e = cfg.hCamEngine;
  uint32_t accepted = 0;
  for (int step = 0; step < 64 && in.n; step++) {
    const uint8_t op = in.byte() % 15;
    RESULT rc = RET_SUCCESS;
    switch (op) {
      case 0: {
        CamEngineStartConfig_t k;
        in.fill(k);
        const uint8_t pointers = in.byte();
        k.hSensor = nullptr;  // no sensor on this harness
        k.hCamCalibDb = pointers & 1 ? gStore : nullptr;
        if (k.type == CAM_ENGINE_INPUT_DMA || k.type == CAM_ENGINE_INPUT_TPG) {
          in.fill(gGains);
          in.fill(gCcm);
          k.mem.pWbGains = pointers & 2 ? gGains : nullptr;
          k.mem.pCcmConfig = pointers & 4 ? &gCcm : nullptr;
          k.mem.pDmaInput = pointers & 8 ? &gDmaInput : nullptr;
        }
        rc = task([&] { return CamEngineStart(e, &k); });
        break;
      }
      case 1: rc = task([&] { return CamEngineStop(e); }); break;
      case 2: {
        const uint32_t frames = in.byte();
        rc = task([&] { return CamEngineStartStreaming(e, frames); });
        break;
      }
      case 3: rc = task([&] { return CamEngineStopStreaming(e); }); break;
      case 4: {
        CamEnginePathConfig_t p;
        in.fill(p);
        const uint32_t path = in.byte() % 8;
        (void)task([&] { return CamEngineSetPathConfig(e, path, &p); });
        break;
      }
      case 5: {
        const uint32_t mask = in.byte();
        (void)task([&] { return CamEnginePathEnable(e, mask); });
        break;
      }
      case 6: {
        const uint32_t mask = in.byte();
        (void)task([&] { return CamEnginePathDisable(e, mask); });
        break;
      }
      case 7: {
        CamEngineWindow_t w[3];
        in.fill(w);
        (void)task([&] { return CamEngineSetPathCropWindows(e, w); });
        break;
      }
      case 8: {
        CamEngineBufMgmtConfig_t b;
        in.fill(b);
        b.hBufMgmt = nullptr;  // no buffer manager on this harness
        b.hDmaBufMgmt = nullptr;
        (void)task([&] { return CamEngineSetBufMgmtConfig(e, &b); });
        break;
      }
      case 9: {
        CamEngineAcqConfig_t a;
        in.fill(a);
        (void)task([&] { return CamEngineSetupAcqConfig(e, &a); });
        break;
      }
      case 10: (void)task([&] { return CamEngineFastStart(e); }); break;
      case 11: FUZZ_CHECK(waitFor(accepted)); break;  // let the engine catch up
      case 12:
      case 13: moduleCall(e, in); break;
      case 14:
        if (CamEngineGetState(e) != CAM_ENGINE_STATE_STREAMING) controllers(e, in.byte() & 1);
        break;
    }
    if (op <= 3 && rc == RET_PENDING) accepted++;
  }
  finish(e, accepted);
  FUZZ_CHECK(task([&] { return KvoMmbClose(mmb); }) == RET_SUCCESS);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  attach();
  soc_isp_reset();
  run(data, size);
  return 0;
}

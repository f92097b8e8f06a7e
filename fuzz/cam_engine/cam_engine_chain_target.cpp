// Fuzz entry point: the per-frame metadata record from Linux and the frame's statistics, any
// content, through the chain of one engine on core 9's ISP model with the AE and AWB
// controllers of the built-in libraries registered (memory input, so neither needs a sensor).
// Input: the 540-byte record, one byte of switches (bit 0 lux-index mode, bit 1 no AE, bit 2
// no AWB, bits 3..4 the sensor type), one byte of frame count (1..8), then the statistics
// words, repeated. Every frame steps the twelve modules, or none when the control value cannot
// be had; the engine always shuts down.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "cam_calibdb_api.h"
#include "cam_engine_chain.h"
#include "cam_engine_ctx.h"
#include "fuzz_support.h"
#include "isp_models.h"
#include "kvo_mmb.h"
#include "rtos_host.h"
#include "trace.h"

namespace {

void attach() {
  static const bool done = [] {
    glb_level = 0;
    fuzz_attach_isp_models();
    return true;
  }();
  (void)done;
}

unsigned gModuleSteps = 0;
void observe(const char *step, RESULT, const CamEngineChainView_t *view, void *) {
  if (view) gModuleSteps++;
  (void)step;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  attach();
  CamEngineFrameMetadata_t meta{};
  memcpy(&meta, data, size < sizeof meta ? size : sizeof meta);
  size_t at = sizeof meta;
  const uint8_t switches = at < size ? data[at] : 0;
  const unsigned frames = 1 + (at + 1 < size ? data[at + 1] % 8 : 0);
  at += 2;
  LumicIspExpV2Statistics_t stats{};
  if (at < size) {
    auto *bytes = reinterpret_cast<uint8_t *>(stats.data);
    for (size_t i = 0; i < sizeof stats; i++) bytes[i] = data[at + i % (size - at)];
  }

  rtosRunAsTask([&] {
    KvoMmbHandle_t *mmb = KvoMmbOpen();
    FUZZ_CHECK(mmb != nullptr);
    CamCalibDbHandle_t store = nullptr;
    FUZZ_CHECK(CamCalibDbCreate(&store) == RET_SUCCESS);
    CamEngineConfig_t cfg{};
    cfg.cmdQueueDepth = 2;
    cfg.mmbHandle = mmb;
    cfg.instanceId = 3;
    cfg.inputType = 2;
    cfg.outputType = 1;
    cfg.workMode = 1;
    cfg.portId = 1;
    cfg.seqPriority = 1;
    FUZZ_CHECK(CamEngineInit(&cfg) == RET_SUCCESS);
    CamEngineHandle_t e = cfg.hCamEngine;
    e->sensorType = (switches >> 3) & 3;  // as a start record may leave it
    e->autoWorkMode = switches & 1;
    e->hCamCalibDb.store(store);
    const LumicIspDgConfig_t unity = {256, 256, 256, 256};
    FUZZ_CHECK(LumicIspDgSetConfig(e->hLumic, &unity) == RET_SUCCESS && LumicIspDgEnable(e->hLumic) == RET_SUCCESS);
    if (!(switches & 2)) FUZZ_CHECK(CamEngineAeRegister(e, &Kvo3aAeLib) == RET_SUCCESS);
    if (!(switches & 4)) FUZZ_CHECK(CamEngineAwbRegister(e, &Kvo3aAwbLib) == RET_SUCCESS);
    FUZZ_CHECK(CamEngineStoreFrameMetadata(e, &meta) == RET_SUCCESS);
    CamEngineSetChainObserver(e, observe, nullptr);
    for (unsigned f = 0; f < frames; f++) {
      gModuleSteps = 0;
      CamEngineLumicDrvMeasureCb(LUMIC_ISP_EVENT_EXPV2, &stats, e);
      FUZZ_CHECK(gModuleSteps == 12 || gModuleSteps == 0);
    }
    if (e->hAwbCtrlHandle.load()) FUZZ_CHECK(CamEngineAwbUnRegister(e) == RET_SUCCESS);
    if (e->hAeCtrlHandle.load()) FUZZ_CHECK(CamEngineAeUnRegister(e) == RET_SUCCESS);
    e->hCamCalibDb.store(nullptr);
    FUZZ_CHECK(CamEngineShutDown(e) == RET_SUCCESS);
    FUZZ_CHECK(CamCalibDbRelease(&store) == RET_SUCCESS);
    FUZZ_CHECK(KvoMmbClose(mmb) == RET_SUCCESS);
  });
  return 0;
}

// One camera instance's per-frame chain as the chain benchmarks set it up: an engine context
// on a driver handle with the AE tests' in-memory sensor (its white balance in the ISP), every
// chain step's module from the tuning benchmarks' AUTO set-ups, AE and AWB on the built-in
// libraries, started and configured, exception events counted.
#pragma once

#include <atomic>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "ae_ctrl.h"
#include "ae_mem_sensor.h"
#include "awb_ctrl.h"
#include "awb_store.h"
#include "cam_engine_chain.h"
#include "cam_engine_ctx.h"
#include "tuning_bench_modules.h"

namespace chain_bench {

// Exception events of every engine: a module that failed did not do its frame's work.
// The first one's module name and result byte are kept.
inline std::atomic<uint64_t> gExceptions{0};
inline CamEngineExceptionInfo_t gFirstException{};
inline void countException(uint32_t, void *data, void *) {
  if (gExceptions.fetch_add(1, std::memory_order_relaxed) == 0 && data)
    gFirstException = *static_cast<const CamEngineExceptionInfo_t *>(data);
}

inline IsiSensor_t sensorTable() {
  IsiSensor_t t = aaatest::memSensorTable();
  t.pIsiGetIspStatusIss = [](IsiSensorHandle_t, IsiSensorIspStatus_t *s) {
    *s = {};
    s->useAWBMode = ISI_USE_ISP_WB_GAIN;
    return RET_SUCCESS;
  };
  return t;
}
inline const IsiSensor_t kSensorTable = sensorTable();

// Each chain step's module from the tuning benchmarks' AUTO set-ups.
struct ModuleOf {
  void *CamEngineModules_t::*member;
  const char *bench;
};
inline const ModuleOf kModules[] = {
    {&CamEngineModules_t::hACcm, "CCM"},       {&CamEngineModules_t::hABls, "BLS"},
    {&CamEngineModules_t::hACproc, "CPROC"},   {&CamEngineModules_t::hADpcc, "DPCC"},
    {&CamEngineModules_t::hADemosaic2, "DMSC"}, {&CamEngineModules_t::hALsc, "LSC-both"},
    {&CamEngineModules_t::hAEe, "EE"},         {&CamEngineModules_t::hAGc, "GC"},
    {&CamEngineModules_t::hAGe, "GE"},         {&CamEngineModules_t::hA2Dnr, "2DNR"},
    {&CamEngineModules_t::hAGtm, "GTM-EDR"},   {&CamEngineModules_t::hAWdr52, "WDR-EDR"},
};

inline void *makeModule(LumicDrvHandle_t driver, const char *name) {
  for (const tuning_bench::Bench &b : tuning_bench::kBenches)
    if (std::string(b.name) == name) return b.make(driver);
  return nullptr;
}

inline const std::vector<aaatest::AwbStoreIlluminant> kIlluminants = {
    {"A", 0.6f, 1.6f}, {"TL84", 0.8f, 1.2f}, {"D65", 1.0f, 0.9f}};

// One engine as the chain sees it: its context, sensor, modules and controllers. Set up in a
// task.
struct BenchEngine {
  alignas(CamEngineContext_t) unsigned char mem[sizeof(CamEngineContext_t)];
  CamEngineContext_t *c = nullptr;
  aaatest::MemSensor sensor{&kSensorTable};

  bool setUp(LumicDrvHandle_t driver, uint32_t index, CamCalibDbHandle_t store) {
    c = new (mem) CamEngineContext_t{};
    c->hLumic = driver;
    c->instanceId = index;
    c->inputType = 1;
    c->hSensor.store(&sensor);
    c->hCamCalibDb.store(store);
    if (cam_engine::chainInit(c) != RET_SUCCESS ||
        CamEngineAutoCtrlRegisterExceptionCb(c, countException, nullptr) != RET_SUCCESS)
      return false;
    for (const ModuleOf &m : kModules) c->modules.*m.member = makeModule(driver, m.bench);
    if (CamEngineAeRegister(c, &Kvo3aAeLib) != RET_SUCCESS || CamEngineAwbRegister(c, &Kvo3aAwbLib) != RET_SUCCESS)
      return false;
    auto *awb = static_cast<AwbCtrlContext_t *>(c->hAwbCtrlHandle.load());
    const AwbCtrlResolution_t size = {1920, 1080};
    AwbCtrlCalibData_t calib{};
    CamDeviceAwbConfig_t settings{};
    return AwbCtrlGetCalibData(awb, store, &size, &calib) == RET_SUCCESS &&
           AwbCtrlSetCalibData(awb, &calib) == RET_SUCCESS && AwbCtrlGetConfig(awb, &settings) == RET_SUCCESS &&
           AwbCtrlSetConfig(awb, &settings) == RET_SUCCESS &&
           AeCtrlStart(static_cast<AeCtrlContext_t *>(c->hAeCtrlHandle.load())) == RET_SUCCESS &&
           AwbCtrlStart(awb) == RET_SUCCESS;
  }
};

// The digital gain and white balance at unity and on and the exposure window over the frame,
// as the device core leaves them for AE and AWB. In a task.
inline bool unityGains(LumicDrvHandle_t d) {
  const LumicIspDgConfig_t unity = {256, 256, 256, 256};
  const LumicIspWbGains_t wb = {1024, 1024, 1024, 1024};
  return LumicIspDgSetConfig(d, &unity) == RET_SUCCESS && LumicIspDgEnable(d) == RET_SUCCESS &&
         LumicIspWbSetGains(d, &wb) == RET_SUCCESS && LumicIspWbEnable(d) == RET_SUCCESS &&
         LumicIspExpV2SetMeasuringWindow(d, 0, 0, 1920, 1080) == RET_SUCCESS;
}

}  // namespace chain_bench
